/*
 * Shows one message at a time from three queues ordered by priority. ShowMessage only queues;
 * Update puts the next message on screen, starts its fade-out when its time is up, clears it and
 * fetches another. ReplaceMessageImmediately, RemoveMessage and HideText change the screen
 * directly. All of them share lastMessage, displaying, hideCalled and elapsedTime, which have to
 * be set together because Update derives its next step from their combination.
 */
#include "ui/screens/hud/InfoPanelScript.h"

#include <algorithm>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "session/GameData.h"

namespace game {

namespace {

constexpr float kButtonGuardSeconds = 0.5f;

// Characters of UTF-8 text: every byte but the continuation bytes.
std::size_t CharacterCount(const std::string& text) {
  // Continuation bytes have 10 as their top two bits. The two bytes C3 A9 of "é" mask to C0 and
  // 80, so only the first counts and the result is 1.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Takes the Ref by value so the waiting routine owns its copy; a button destroyed in the meantime
// is skipped. Waiting in real time lets it come back while the game is paused.
engine::Routine ReenableAfterGuard(engine::Ref<engine::ui::Button> button) {
  co_await engine::WaitForSecondsRealtime(kButtonGuardSeconds);
  if (engine::ui::Button* b = button.Get()) b->interactable = true;
}

}  // namespace

bool InfoPanelScript::Silenced() {
  const GameData* data = GameData::InstanceIfSet();
  return data && (data->videoRecordingMode || data->screenshotRecordingMode);
}

float InfoPanelScript::GetDuration(const std::string& text, InfoPanelMessageDuration messageDuration) {
  switch (messageDuration) {
    case InfoPanelMessageDuration::SHORT: return 2.0f;
    case InfoPanelMessageDuration::NORMAL: return 3.0f;
    case InfoPanelMessageDuration::LONG: return 5.0f;
    case InfoPanelMessageDuration::VERY_LONG: return 8.0f;
    case InfoPanelMessageDuration::ULTRA_LONG: return 10.0f;
    // Finite after all: the message ends by itself after 999 s, between 16 and 17 minutes.
    case InfoPanelMessageDuration::INDEFINITE: return 999.0f;
    // Integer division gives one second plus one per full ten characters: 45 characters last 5 s,
    // an empty text 1 s.
    default: return static_cast<float>(CharacterCount(text) / 10 + 1);  // DYNAMIC and unknown values
  }
}

void InfoPanelScript::SetTrigger(const std::string& trigger) {
  if (engine::Animator* animator = textAnimator.Get()) animator->SetTrigger(trigger);
}

void InfoPanelScript::SetLabel(const std::string& text) {
  if (engine::ui::Text* label = textPanel.Get()) label->text = text;
}

void InfoPanelScript::ShowMessage(const std::string& textKey, InfoPanelMessageDuration messageDuration,
                                  InfoPanelMessagePriority priority, bool hidePreviousMessage,
                                  const TextArgs& arguments) {
  // While recording, messages are dropped, not kept for later.
  if (Silenced()) return;
  // Also empties the queues, so waiting messages are lost; it must run before the new one is
  // queued.
  if (hidePreviousMessage) HideText();
  InfoPanelMessage message{TomeLocalization::GetTranslationText(textKey, arguments), 0.0f, priority};
  // Needs the translated text, since a dynamic duration depends on its length.
  message.duration = GetDuration(message.text, messageDuration);
  switch (priority) {
    case InfoPanelMessagePriority::LOW: lowPrioMessageQueue.push_back(std::move(message)); break;
    case InfoPanelMessagePriority::HIGH: highPrioMessageQueue.push_back(std::move(message)); break;
    default: normalPrioMessageQueue.push_back(std::move(message)); break;
  }
}

void InfoPanelScript::ReplaceMessageImmediately(const std::string& textKey, InfoPanelMessageDuration messageDuration,
                                                InfoPanelMessagePriority priority, const TextArgs& arguments) {
  if (Silenced()) return;
  InfoPanelMessage message{TomeLocalization::GetTranslationText(textKey, arguments), 0.0f, priority};
  highPrioMessageQueue.clear();
  normalPrioMessageQueue.clear();
  lowPrioMessageQueue.clear();
  message.duration = GetDuration(message.text, messageDuration);
  // Skips the queues and becomes the current message at once; the state below is what Update would
  // have set for a queued one.
  lastMessage = std::move(message);
  SetLabel(lastMessage->text);
  elapsedTime = 0.0f;
  displaying = true;
  hideCalled = false;
  if (engine::Animator* animator = textAnimator.Get()) {
    // Shown at the end of its fade-in, in this frame.
    animator->Rebind();
    // A trigger still pending from an earlier call could otherwise lead straight out of the state
    // played next.
    animator->ResetTrigger(SHOW_TRIGGER);
    animator->ResetTrigger(HIDE_TRIGGER);
    animator->Play(SHOW_STATE, 0, 1.0f);
    animator->Update(0.0f);
  }
}

void InfoPanelScript::RemoveMessage(const std::string& textKey) {
  const std::string text = TomeLocalization::GetTranslationText(textKey);
  // Queued messages do not hold their key, so the translated text is compared, and different keys
  // with the same text all match.
  const auto same = [&](const InfoPanelMessage& m) { return m.text == text; };
  std::erase_if(highPrioMessageQueue, same);
  std::erase_if(normalPrioMessageQueue, same);
  std::erase_if(lowPrioMessageQueue, same);
  if (!displaying || !lastMessage || lastMessage->text != text) return;
  SetTrigger(HIDE_TRIGGER);
  SetLabel({});
  lastMessage.reset();
  displaying = false;
  // With no lastMessage, Update would otherwise send a second hide trigger in the next frame.
  hideCalled = true;
  elapsedTime = 0.0f;
}

void InfoPanelScript::HideText() {
  if (displaying) SetTrigger(HIDE_TRIGGER);
  SetLabel({});
  highPrioMessageQueue.clear();
  normalPrioMessageQueue.clear();
  lowPrioMessageQueue.clear();
  // lastMessage stays set here; together with displaying being false this makes Update skip its
  // clearing step and the OnLastTextHide event.
  displaying = false;
  hideCalled = true;
  elapsedTime = 0.0f;
}

bool InfoPanelScript::IsDisplayingMessage(const std::string& text) const {
  if (!displaying) return false;
  // An empty argument asks whether anything is on screen; otherwise part of the displayed text is
  // enough, not its key.
  return text.empty() || (lastMessage && lastMessage->text.find(text) != std::string::npos);
}

bool InfoPanelScript::HasNextMessage() const {
  return !highPrioMessageQueue.empty() || !normalPrioMessageQueue.empty() || !lowPrioMessageQueue.empty();
}

std::optional<InfoPanelScript::InfoPanelMessage> InfoPanelScript::GetNextMessage() {
  // A lower queue is served only when those above it are empty; within a queue the oldest message
  // goes first.
  for (auto* queue : {&highPrioMessageQueue, &normalPrioMessageQueue, &lowPrioMessageQueue}) {
    if (queue->empty()) continue;
    // Moved out before pop_front destroys the element.
    InfoPanelMessage next = std::move(queue->front());
    queue->pop_front();
    return next;
  }
  return std::nullopt;
}

void InfoPanelScript::DisableButtonAndReenable(engine::ui::Button* button) {
  if (!button) return;
  button->interactable = false;
  StartRoutine(ReenableAfterGuard(engine::Ref<engine::ui::Button>(button)));
}

void InfoPanelScript::Start() {
  // Keeps the animation state across a disable, so it still agrees with the message state held
  // here.
  if (engine::Animator* animator = textAnimator.Get()) animator->keepAnimatorStateOnDisable = true;
}

void InfoPanelScript::Update() {
  if (displaying) elapsedTime += unscaledDeltaTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  // hideCalled makes the trigger fire once per message, not in each frame of the fade-out.
  if (!hideCalled && (!lastMessage || elapsedTime > lastMessage->duration)) {
    SetTrigger(HIDE_TRIGGER);
    hideCalled = true;
  }
  // False once a message has been cleared, because lastMessage is kept; this is why the event
  // below is raised once per message and not every frame.
  if (!(lastMessage && !displaying)) {
    // A 3 s message starts fading after 3 s but keeps its label for HIDE_SECONDS more, so the text
    // does not vanish in mid-fade.
    if (displaying && lastMessage && elapsedTime <= lastMessage->duration + HIDE_SECONDS) return;
    // Clearing.
    SetLabel({});
    displaying = false;
    elapsedTime = 0.0f;
    if (lastMessage && !OnLastTextHide.Empty()) {
      OnLastTextHide.Raise(this);
      // Fetching from the queue now would overwrite that message. One the listener merely queued
      // is picked up below in this same frame.
      if (displaying) return;  // a listener put a message on screen
    }
  }
  if (std::optional<InfoPanelMessage> next = GetNextMessage()) {
    lastMessage = std::move(next);
    SetTrigger(SHOW_TRIGGER);
    SetLabel(lastMessage->text);
    displaying = true;
    hideCalled = false;
    elapsedTime = 0.0f;
  }
}

}  // namespace game
