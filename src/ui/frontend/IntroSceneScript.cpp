/*
 * Runs the story window while the next scene loads behind it, and types out the story text. Start
 * queues a background load whose activation is held back. LateUpdate polls the shared operation
 * and, once it is nearly complete, starts the single routine that reveals Continue. ActivateScene
 * then fades to black and only afterwards releases the load. The typing components run on their
 * own routine and share no state with the load.
 */
#include "ui/frontend/IntroSceneScript.h"

#include <algorithm>
#include <cmath>

#include "engine/services/Text.h"
#include "engine/services/Utf.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "foundation/EnumUtils.h"
#include "online/monetization/MultiAdManager.h"
#include "online/services/RemoteConfigManager.h"
#include "session/GameData.h"
#include "types/CustomConstants.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/screens/ScreenSeams.h"

namespace game {

namespace {

// With no session object the game counts as being in the foreground, so the load does not wait on
// a flag that does not exist.
bool InForeground() { return !GameData::IsInstanceSet() || GameData::Instance().isInForeground; }

}  // namespace

void IntroSceneScript::Start() {
  if (started_) return;
  started_ = true;
  CustomUtils::Deactivate(continueButton ? &continueButton->sceneObject() : nullptr);
  backButtonCalled = false;
  // Reset before any routine starts: a time scale left at zero would stall the scaled
  // WaitForSeconds delays, beginning with the one in StartLoadSoon.
  engine::Time::SetTimeScale(CustomConstants::DEFAULT_TIME_SCALE);
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  GameData* data = GameData::IsInstanceSet() ? &GameData::Instance() : nullptr;
  MultiAdManager* ads = MultiAdManager::InstanceIfSet();
  // The session flag makes this a once-only step shared with the loading screen: after one of them
  // has set it, the other takes the log branch.
  if (remote && remote->GetInterstitialForced() && data && !data->interstitialRequestLoadingSetCalled && ads) {
    ads->SetIntestitialAdLoaidingAllowed(true);
    data->interstitialRequestLoadingSetCalled = true;
  } else {
    engine::Log::Info("SetIntestitialAdLoaidingAllowed skippedIntro");
  }
  StartRoutine(StartLoadSoon());
}

engine::Routine IntroSceneScript::StartLoadSoon() {
  co_await engine::WaitForSeconds(0.01f);
  StartRoutine(LoadInBackground());
  ScreenSeams::Get().ads->RequestAllAdsIfNotLoaded();
}

void IntroSceneScript::OnEnable() {
  CustomUtils::ScreenFadeInToTransparent(1.0f);
  if (UINavigationManager* navigation = UINavigationManager::InstanceIfSet()) navigation->preventCursorVisible = false;
}

engine::Routine IntroSceneScript::LoadInBackground() {
  CustomUtils::Activate(loadingCircle.Get());
  CustomUtils::LogFormatImportantProgramPhase("Intro screen - load async: {0} inForeground: {1} mode:  Single",
                                              loadGameScene, InForeground() ? "True" : "False");
  while (!InForeground()) co_await engine::NextFrame{};
  operation = engine::Runtime::Current().LoadSceneAsync(loadGameScene, engine::LoadSceneMode::Single);
  // Keeps this window on screen after the load is done; Activate lifts the hold.
  if (operation) operation->allowSceneActivation = false;
}

// Polls each frame until the held load reaches 0.9, which counts as ready here. The started flag
// is set before the routine, so the frames that pass during its delay cannot start a second one.
void IntroSceneScript::LateUpdate() {
  if (showContinueStarted || !operation || !continueButton || continueButton->sceneObject().activeSelf() ||
      operation->allowSceneActivation || operation->progress() < 0.9f)
    return;
  showContinueStarted = true;
  StartRoutine(ShowContinue());
}

engine::Routine IntroSceneScript::ShowContinue() {
  co_await engine::WaitForSeconds(CONTINUE_DELAY_SECONDS);
  engine::ui::Button* button = continueButton.Get();
  // Checked again because the button may have gone or been shown during the delay.
  if (!button || button->sceneObject().activeSelf()) co_return;
  button->sceneObject().SetActive(true);
  CustomUtils::Deactivate(loadingCircle.Get());
  UINavigationManager* navigation = UINavigationManager::InstanceIfSet();
  if (!navigation) co_return;
  navigation->UpdateNavigationAndVisibleElements(button, false);
  navigation->ScheduleUpdateAllNavigationNextFrame();
  if (navigation->IsSelectableActive()) co_return;
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  // Reached only when nothing selectable was active. The two frames let the update scheduled for
  // the next frame run first, and the manager is looked up again because it may be gone by then.
  if (UINavigationManager* still = UINavigationManager::InstanceIfSet()) still->SetCurrentSelection(button, false);
}

void IntroSceneScript::ActivateScene() {
  if (operation) StartRoutine(Activate());
  CustomUtils::Deactivate(backButton.Get());
}

engine::Routine IntroSceneScript::Activate() {
  CustomUtils::LogImportantProgramPhase("Intro screen - activate");
  CustomUtils::Deactivate(continueButton ? &continueButton->sceneObject() : nullptr);
  if (UINavigationManager* navigation = UINavigationManager::InstanceIfSet()) navigation->preventCursorVisible = true;
  CustomPlatformUtils::SetCursorVisible(false);
  CustomUtils::ScreenFadeOutToBlack(ACTIVATE_FADE_SECONDS);
  // Waits in real time for the length of the fade. Releasing the load earlier would let the new
  // scene cut in before the screen is black.
  co_await engine::WaitForSecondsRealtime(ACTIVATE_FADE_SECONDS);
  if (operation) operation->allowSceneActivation = true;
}

void IntroSceneScript::BackFromStory() {
  backButtonCalled = true;
  engine::Runtime::Current().UnloadSceneAsync(loadGameScene);
  CustomUtils::Deactivate(introLoadingWindow.Get());
  CustomUtils::Activate(newCharacterWindow.Get());
}

// ---- Typed text ----

std::string TextTyping::ToHexRGBA(engine::Color color) {
  // Clamping first keeps a channel outside 0 to 1 within two hex digits. For example 0.5 becomes
  // 127.5, rounds to 128 and is written as 80.
  const auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (float channel : {color.r, color.g, color.b, color.a}) {
    const int b = byte(channel);
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

void TextTyping::CreateMessage() {
  message = TomeLocalization::GetTranslationText(localizationKey, LocalizationArguments());
  // Getting the key itself back is taken as a missing translation.
  if (message == localizationKey) message = falbackText;
}

// Returns the whole message every time, split into two colour spans, so that the layout does not
// shift while typing. With "abc" and 2 typed, "ab" has the text colour and "c" the background
// colour, which is transparent by default.
std::string TextTyping::TypedText(std::size_t typed) const {
  // Typed by characters: a cut inside a character's bytes would show half of it.
  std::size_t cut = 0;
  for (std::size_t n = 0; n < typed && cut < message.size(); ++n) (void)engine::DecodeUtf8(message, cut);
  return "<color=#" + textColorHex + ">" + message.substr(0, cut) + "</color><color=#" + backgroundColorHex + ">" +
         message.substr(cut) + "</color>";
}

void TextTyping::Start() {
  if (!textObject) textObject = GetComponent<engine::ui::Text>();
  if (textObject) textColorHex = ToHexRGBA(textObject->color);
  backgroundColorHex = ToHexRGBA(backgroundColor);
  CreateMessage();
  if (textObject) textObject->text.clear();
  StartRoutine(Type());
}

engine::Routine TextTyping::Type() {
  const std::size_t characters = engine::CodePointCount(message);
  // Takes one step more than there are characters: step 0 has nothing typed and the last step has
  // everything. At the default pause, 100 characters take 101 waits, about 3 seconds.
  for (std::size_t i = 0; i <= characters; ++i) {
    if (!engine::Text::IsNullOrWhiteSpace(typingSound) && AudioManager::IsInstanceSet())
      AudioManager::Instance().Play(typingSound);
    co_await engine::WaitForSeconds(letterPause);
    if (textObject) textObject->text = TypedText(i);
  }
}

TextArgs IntroTextTyping::LocalizationArguments() const {
  const CharacterClass cls = GameData::IsInstanceSet() ? GameData::Instance().loadCharacterClass : CharacterClass::NONE;
  return {engine::Text::ToLowerInvariant(EnumUtils::GetClassName(cls))};
}

}  // namespace game
