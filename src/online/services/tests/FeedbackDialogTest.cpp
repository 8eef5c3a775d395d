// The feedback dialog in front of the report pipeline, and the long press that opens the log viewer.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "online/services/CustomEmailSender.h"
#include "online/services/LogViewer.h"
#include "online/services/RemoteConfigManager.h"
#include "online/services/SendEmailScript.h"
#include "online/services/tests/ServicesTestRuntime.h"
#include "platform/scheduler/Scheduler.h"
#include "session/ApplicationManager.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"
#include "ui/framework/UINavigationWidgets.h"

namespace {

using game::GamePrefKey;
using game::GamePrefs;

// These tests work the feedback dialog through its widgets and check what reaches the report
// sender, then time the long press that opens the log viewer. Dialog wires the script to its
// widgets while the root is inactive, and Open activates it. SendBugreport closes the dialog and
// starts a report that runs on the scheduler, which RunReports steps until it is empty. On
// reopening, the sender's failure flag decides whether the typed text is kept.
constexpr float kDelta = 1.0f / 60.0f;

// Members are initialised in the order they are declared, and the widgets are created in the
// runtime, so the runtime has to stay first.
struct Dialog {
  services_testing::FreshRuntime fresh;
  engine::Runtime& rt = fresh.rt;
  game::CustomEmailSender* sender = nullptr;
  engine::SceneObject& root = rt.CreateObject("FeedbackDialog");
  game::UINavigationInputField& feedback = rt.CreateObject("Feedback").AddComponent<game::UINavigationInputField>();
  game::UINavigationInputField& email = rt.CreateObject("Email").AddComponent<game::UINavigationInputField>();
  engine::ui::Button& send = rt.CreateObject("Send").AddComponent<engine::ui::Button>();
  engine::ui::Toggle& saves = rt.CreateObject("Saves").AddComponent<engine::ui::Toggle>();
  engine::SceneObject& border = rt.CreateObject("EmailBorder");
  game::SendEmailScript* script = nullptr;

  // Without a sender the pointer stays null, so such a test must not read it.
  explicit Dialog(bool withSender = true) {
    if (withSender) sender = &rt.CreateObject("Mail").AddComponent<game::CustomEmailSender>();
    // The root is switched off before the script is added, so the script first becomes active in
    // Open, when its references are set.
    root.SetActive(false);
    script = &root.AddComponent<game::SendEmailScript>();
    script->inputText = engine::Ref<game::UINavigationInputField>(&feedback);
    script->contactEmail = engine::Ref<game::UINavigationInputField>(&email);
    script->sendButton = engine::Ref<engine::ui::Button>(&send);
    script->sendSavedGames = engine::Ref<engine::ui::Toggle>(&saves);
    script->parent = engine::Ref<engine::SceneObject>(&root);
    script->emailFocusBorder = engine::Ref<engine::SceneObject>(&border);
    border.SetActive(false);
  }
  void Open() { root.SetActive(true); }
  void RunReports() {
    // The limit of 200 frames, about 3.3 seconds, keeps a report that never finishes from hanging
    // the test. The loop then ends quietly, so the caller has to check the outcome itself.
    for (int i = 0; i < 200 && platform::Scheduler::Count() > 0; ++i) rt.Step(kDelta);
  }
};

TEST(FeedbackDialog, TheSendButtonAndTheAddressHighlightFollowBothTexts) {
  Dialog d;
  d.Open();
  EXPECT_FALSE(d.send.interactable);
  d.feedback.SetText("The shop is empty");
  EXPECT_FALSE(d.send.interactable);
  EXPECT_TRUE(d.border.activeSelf()) << "feedback without an address";
  d.email.SetText("me@example.test");
  EXPECT_TRUE(d.send.interactable);
  EXPECT_FALSE(d.border.activeSelf());
  // Blanks alone do not count as an address: the button goes off and the highlight returns.
  d.email.SetText("   ");
  EXPECT_FALSE(d.send.interactable);
  EXPECT_TRUE(d.border.activeSelf());
  // With no feedback there is nothing to send, so the missing address is no longer highlighted,
  // although the field still holds only blanks.
  d.feedback.SetText("");
  EXPECT_FALSE(d.border.activeSelf());
  // Hidden, the dialog no longer listens.
  d.root.SetActive(false);
  // Text without a usable address would light the border if the dialog were still listening.
  d.feedback.SetText("typed while hidden");
  EXPECT_FALSE(d.border.activeSelf());
}

TEST(FeedbackDialog, SendingStoresTheAddressClosesTheDialogAndStartsAManualReport) {
  Dialog d;
  // Saved before the dialog opens, because opening is what copies the stored address into the
  // field.
  GamePrefs::SaveString(GamePrefKey::EMAIL_SENDER_PREFILLED_EMAIL, "old@example.test");
  d.Open();
  EXPECT_EQ(d.email.text, "old@example.test");
  d.feedback.SetText("The door is stuck");
  d.email.SetText("new@example.test");
  d.saves.SetIsOn(true);
  // Set to true so that the later check shows the manual send clearing it.
  d.sender->automaticEmailSend = true;
  engine::LogCapture log;
  d.script->SendBugreport();
  EXPECT_EQ(GamePrefs::LoadString(GamePrefKey::EMAIL_SENDER_PREFILLED_EMAIL, ""), "new@example.test");
  EXPECT_FALSE(d.root.activeSelf());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Feedback text: The door is stuck"));
  EXPECT_FALSE(d.sender->automaticEmailSend);
  // No frame has been stepped yet, so the sender must be claimed within the SendBugreport call
  // itself.
  EXPECT_TRUE(d.sender->emailSendingInProgress) << "the report took the sender";
  d.RunReports();
  // No mail server is named here: the send fails, and reopening keeps text and toggle.
  ASSERT_TRUE(d.sender->lastManualSendFailed);
  d.Open();
  EXPECT_EQ(d.feedback.text, "The door is stuck");
  EXPECT_TRUE(d.saves.isOn());
  EXPECT_TRUE(d.send.interactable);
  // After a successful send the next dialog starts empty.
  d.root.SetActive(false);
  // Clearing the flag by hand puts the sender in the state of a successful send, which is all the
  // next opening goes by.
  d.sender->lastManualSendFailed = false;
  d.Open();
  EXPECT_EQ(d.feedback.text, "");
  EXPECT_FALSE(d.saves.isOn());
  EXPECT_FALSE(d.send.interactable);
}

TEST(FeedbackDialog, OnAPreLaunchTestDeviceTheFieldsAreDisabledAndWithoutASenderNothingIsSent) {
  Dialog d(/*withSender=*/false);
  // Set before Open, because the fields are disabled when the dialog opens.
  game::ApplicationManager::State().isPreLaunchReportDevice = true;
  d.Open();
  EXPECT_FALSE(d.email.interactable);
  EXPECT_FALSE(d.feedback.interactable);
  d.script->SendBugreport();
  // An empty scheduler shows that no report was started. The dialog still closes, so the player is
  // not left in front of it.
  EXPECT_EQ(platform::Scheduler::Count(), 0);
  EXPECT_FALSE(d.root.activeSelf());
}

TEST(ShowLogging, OnlyAPressOfASecondOpensTheViewerAndOnlyWithTheRemoteSwitchOn) {
  struct Case {
    float held;
    bool switchOn;
    bool opens;
  };
  // The limit is inclusive: 0.99 s is too short and 1.0 s is enough. The third case repeats the
  // long press with the switch off, so only the switch can keep the viewer closed.
  for (const Case c : {Case{0.99f, true, false}, Case{1.0f, true, true}, Case{1.0f, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.held << " s, switch " << c.switchOn);
    services_testing::FreshRuntime fresh;
    // The switch is stored before the configuration manager is created, so the value is there when
    // the manager starts.
    GamePrefs::SaveBool("SETTINGS__DEBUG_CONSOLE_ENABLED", c.switchOn);
    fresh.rt.CreateObject("RemoteConfigManager").AddComponent<game::RemoteConfigManager>();
    auto& viewer = fresh.rt.CreateObject("Reporter").AddComponent<game::LogViewer>();
    auto& press = fresh.rt.CreateObject("Area").AddComponent<game::ShowLoggingScript>();
    engine::LogCapture log;
    press.PointerDown();
    // Real time goes on while the game is paused.
    fresh.rt.SetTimeScale(0.0f);
    // One step covers the whole press. With the time scale at 0, a press measured in scaled time
    // would last 0 s and the 1.0 s case would never open the viewer.
    fresh.rt.Step(c.held);
    press.PointerUp();
    EXPECT_EQ(viewer.show, c.opens);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "ShowLoggingScript PointerDown"));
    EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "ShowLoggingScript PointerUp: "));
  }
}

}  // namespace
