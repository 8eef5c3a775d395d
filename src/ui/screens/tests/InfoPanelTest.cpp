// The HUD's message line: priorities wait for the shown message and its hide time, durations by
// class or by the text's length, hiding, removal, instant replacement, the two clocks and the
// recording modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "session/GameData.h"
#include "ui/screens/hud/InfoPanelScript.h"

namespace {

using game::InfoPanelScript;
using Duration = InfoPanelScript::InfoPanelMessageDuration;
using Priority = InfoPanelScript::InfoPanelMessagePriority;
using Call = engine::Animator::TriggerCall;

constexpr float kFrame = 0.25f;  // exact in binary: display times add up exactly

struct Panel {
  engine::Runtime rt;
  engine::SceneObject& o = rt.CreateObject("InfoPanel");
  engine::ui::Text& label = o.AddComponent<engine::ui::Text>();
  engine::Animator& animator = o.AddComponent<engine::Animator>();
  InfoPanelScript& panel = o.AddComponent<InfoPanelScript>();
  Panel() {
    panel.textPanel = &label;
    panel.textAnimator = &animator;
  }
  // Frames until the label shows something else than it does now; -1 when it never does.
  int FramesUntilChange(int limit) {
    const std::string now = label.text;
    for (int i = 1; i <= limit; ++i) {
      rt.Step(kFrame);
      if (label.text != now) return i;
    }
    return -1;
  }
};

TEST(InfoPanel, DurationsByClassAndByTheTextsLength) {
  const std::string text47(47, 'x');
  EXPECT_EQ(InfoPanelScript::GetDuration(text47, Duration::SHORT), 2.0f);
  EXPECT_EQ(InfoPanelScript::GetDuration(text47, Duration::NORMAL), 3.0f);
  EXPECT_EQ(InfoPanelScript::GetDuration(text47, Duration::LONG), 5.0f);
  EXPECT_EQ(InfoPanelScript::GetDuration(text47, Duration::VERY_LONG), 8.0f);
  EXPECT_EQ(InfoPanelScript::GetDuration(text47, Duration::ULTRA_LONG), 10.0f);
  EXPECT_EQ(InfoPanelScript::GetDuration(text47, Duration::INDEFINITE), 999.0f);
  EXPECT_EQ(InfoPanelScript::GetDuration(text47, Duration::DYNAMIC), 5.0f);
  EXPECT_EQ(InfoPanelScript::GetDuration("", Duration::DYNAMIC), 1.0f);
  EXPECT_EQ(InfoPanelScript::GetDuration(std::string(10, 'x'), Duration::DYNAMIC), 2.0f);
  EXPECT_EQ(InfoPanelScript::GetDuration(text47, static_cast<Duration>(9)), 5.0f);  // unknown: as DYNAMIC
  // Characters, not bytes: nine two-byte letters and a space are ten characters.
  std::string accented;
  for (int i = 0; i < 9; ++i) accented += "\xC3\xA9";
  EXPECT_EQ(InfoPanelScript::GetDuration(accented + " ", Duration::DYNAMIC), 2.0f);
  EXPECT_EQ(InfoPanelScript::GetDuration(accented, Duration::DYNAMIC), 1.0f);
}

TEST(InfoPanel, AHighMessageQueuedDuringALowOneWaitsForItsDurationAndTheHideTime) {
  Panel p;
  p.panel.ShowMessage("Low news", Duration::SHORT, Priority::LOW, false);
  p.rt.Step(kFrame);
  EXPECT_EQ(p.label.text, "Low news");
  EXPECT_EQ(p.animator.triggerLog(), (std::vector<Call>{{"ShowText", true}}));
  p.panel.ShowMessage("Normal news", Duration::SHORT, Priority::NORMAL, false);
  p.panel.ShowMessage("Low again", Duration::SHORT, Priority::LOW, false);
  p.panel.ShowMessage("High news", Duration::SHORT, Priority::HIGH, false);
  // 2 s on screen, the hide animation starts after them, the text goes after 0.3 s more: the
  // frame at 2.5 s clears it and shows the next message at once.
  for (int i = 1; i <= 9; ++i) {
    p.rt.Step(kFrame);
    EXPECT_EQ(p.label.text, "Low news") << i;
    EXPECT_TRUE(p.panel.IsDisplayingMessage());  // the hide phase counts as shown
  }
  EXPECT_EQ(p.animator.triggerLog().back(), (Call{"HideText", true}));
  p.rt.Step(kFrame);
  EXPECT_EQ(p.label.text, "High news");
  EXPECT_EQ(p.FramesUntilChange(20), 10);
  EXPECT_EQ(p.label.text, "Normal news");  // same priority order after that: normal, then low
  EXPECT_EQ(p.FramesUntilChange(20), 10);
  EXPECT_EQ(p.label.text, "Low again");
  EXPECT_EQ(p.FramesUntilChange(20), 10);
  EXPECT_EQ(p.label.text, "");
  EXPECT_FALSE(p.panel.IsDisplayingMessage());
  EXPECT_EQ(p.panel.lastMessage->text, "Low again");  // kept after its display
}

TEST(InfoPanel, ALongDynamicTextLastsItsComputedTime) {
  Panel p;
  const std::string text(125, 'y');  // 125 / 10 + 1 = 13 s
  p.panel.ShowMessage(text, Duration::DYNAMIC, Priority::NORMAL, false);
  p.rt.Step(kFrame);
  ASSERT_EQ(p.label.text, text);
  EXPECT_EQ(p.panel.lastMessage->duration, 13.0f);
  // Cleared in the frame that passes 13.3 s: 13.5 s after it was shown.
  EXPECT_EQ(p.FramesUntilChange(100), 54);
}

TEST(InfoPanel, HidingRemovingAndQueuingAfterAHide) {
  Panel p;
  p.panel.ShowMessage("First", Duration::INDEFINITE, Priority::NORMAL, false);
  p.rt.Step(kFrame);
  p.panel.ShowMessage("Twice", Duration::SHORT, Priority::NORMAL, false);
  p.panel.ShowMessage("Other", Duration::SHORT, Priority::LOW, false);
  p.panel.ShowMessage("Twice", Duration::SHORT, Priority::HIGH, false);
  p.panel.RemoveMessage("Twice");  // both copies go, the others keep their order
  EXPECT_TRUE(p.panel.highPrioMessageQueue.empty());
  EXPECT_TRUE(p.panel.normalPrioMessageQueue.empty());
  EXPECT_EQ(p.panel.lowPrioMessageQueue.size(), 1u);
  p.rt.StepFrames(40, kFrame);  // indefinite: still there after 10 s
  EXPECT_EQ(p.label.text, "First");
  p.panel.RemoveMessage("First");  // the shown one: gone now, the next one shows a frame later
  EXPECT_EQ(p.label.text, "");
  EXPECT_FALSE(p.panel.IsDisplayingMessage());
  p.rt.Step(kFrame);
  EXPECT_EQ(p.label.text, "Other");
  EXPECT_TRUE(p.panel.IsDisplayingMessage("the"));
  EXPECT_FALSE(p.panel.IsDisplayingMessage("First"));

  // Hiding the previous one empties the queues: only the new message shows, one frame later.
  p.panel.ShowMessage("Queued", Duration::SHORT, Priority::HIGH, false);
  p.animator.ClearTriggerLog();
  p.panel.ShowMessage("Alone", Duration::SHORT, Priority::LOW, true);
  EXPECT_EQ(p.animator.triggerLog(), (std::vector<Call>{{"HideText", true}}));
  EXPECT_EQ(p.label.text, "");
  EXPECT_TRUE(p.panel.highPrioMessageQueue.empty());
  p.rt.Step(kFrame);
  EXPECT_EQ(p.label.text, "Alone");
  EXPECT_EQ(p.FramesUntilChange(20), 10);
  EXPECT_FALSE(p.panel.HasNextMessage());
}

TEST(InfoPanel, ReplacingShowsAtOnceFullyFadedInAndDropsWhatWaits) {
  Panel p;
  p.panel.ShowMessage("Old", Duration::LONG, Priority::NORMAL, false);
  p.rt.Step(kFrame);
  p.panel.ShowMessage("Waiting", Duration::LONG, Priority::HIGH, false);
  p.animator.ClearTriggerLog();
  p.panel.ReplaceMessageImmediately("New", Duration::SHORT, Priority::LOW);
  EXPECT_EQ(p.label.text, "New");
  EXPECT_TRUE(p.panel.IsDisplayingMessage("New"));
  EXPECT_FALSE(p.panel.HasNextMessage());
  EXPECT_EQ(p.animator.triggerLog(), (std::vector<Call>{{"ShowText", false}, {"HideText", false}}));
  EXPECT_EQ(p.FramesUntilChange(20), 10);  // its own 2 s and the hide time
}

TEST(InfoPanel, TheLastTextEventFollowsARunOutNotAHideAndAListenerMayShowTheNext) {
  Panel p;
  std::vector<InfoPanelScript*> senders;
  p.panel.OnLastTextHide.Add([&](InfoPanelScript* sender) {
    senders.push_back(sender);
    if (senders.size() == 1) sender->ReplaceMessageImmediately("Follow-up", Duration::SHORT, Priority::NORMAL);
  });
  p.panel.ShowMessage("Quest", Duration::SHORT, Priority::NORMAL, false);
  p.panel.ShowMessage("Queued", Duration::SHORT, Priority::NORMAL, false);
  p.rt.Step(kFrame);
  EXPECT_EQ(p.FramesUntilChange(20), 10);
  ASSERT_EQ(senders, (std::vector<InfoPanelScript*>{&p.panel}));
  EXPECT_EQ(p.label.text, "Follow-up");  // the listener's message stays; the queue was dropped
  p.panel.HideText();
  p.rt.StepFrames(5, kFrame);
  EXPECT_EQ(senders.size(), 1u);
}

TEST(InfoPanel, GameTimeStopsWhilePausedAndRealTimeDoesNot) {
  for (bool unscaled : {false, true}) {
    Panel p;
    p.panel.unscaledDeltaTime = unscaled;
    p.rt.SetTimeScale(0.0f);
    p.panel.ShowMessage("Paused", Duration::SHORT, Priority::NORMAL, false);
    p.rt.StepFrames(40, kFrame);
    EXPECT_EQ(p.panel.IsDisplayingMessage("Paused"), !unscaled) << unscaled;
    p.rt.SetTimeScale(1.0f);
    p.rt.StepFrames(10, kFrame);
    EXPECT_FALSE(p.panel.IsDisplayingMessage()) << unscaled;
  }
}

TEST(InfoPanel, RecordingModesDropMessages) {
  Panel p;
  auto& data = p.rt.CreateObject("GameData").AddComponent<game::GameData>();
  for (bool* mode : {&data.videoRecordingMode, &data.screenshotRecordingMode}) {
    *mode = true;
    p.panel.ShowMessage("Hidden", Duration::SHORT, Priority::NORMAL, false);
    p.panel.ReplaceMessageImmediately("Hidden", Duration::SHORT, Priority::NORMAL);
    p.rt.Step(kFrame);
    EXPECT_FALSE(p.panel.IsDisplayingMessage());
    *mode = false;
  }
}

TEST(InfoPanel, AButtonIsOffForHalfASecondOfRealTime) {
  Panel p;
  auto& button = p.rt.CreateObject("Button").AddComponent<engine::ui::Button>();
  p.panel.DisableButtonAndReenable(nullptr);  // nothing
  p.rt.SetTimeScale(0.0f);                    // real time runs on
  p.panel.DisableButtonAndReenable(&button);
  EXPECT_FALSE(button.interactable);
  p.rt.Step(kFrame);
  EXPECT_FALSE(button.interactable);
  p.rt.StepFrames(2, kFrame);
  EXPECT_TRUE(button.interactable);
}

}  // namespace
