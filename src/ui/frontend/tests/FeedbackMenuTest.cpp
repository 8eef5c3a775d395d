// The main menu's feedback dialog as the menu scene lays it out: opened with its button, typed in
// and sent, the report reaches a loopback mail server the test starts; without mail settings the
// send fails and the dialog keeps what was typed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Selectable.h"
#include "foundation/BuildSettings.h"
#include "online/services/CustomEmailSender.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/RemoteConfigService.h"
#include "ui/framework/ScreenRects.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/services/PlatformBridge.h"
#include "platform/net/SmtpClient.h"
#include "ui/frontend/FrontEndScenes.h"
#include "platform/net/tests/LoopbackSmtpServer.h"
#include "platform/scheduler/Scheduler.h"
#include "ui/framework/UINavigationWidgets.h"
#include "ui/framework/tests/LogOpenerPress.h"
#include "ui/frontend/tests/FrontEndFixture.h"

namespace game {
namespace {

using frontend_test::FrontEnd;

struct FeedbackMenu {
  explicit FeedbackMenu(bool withMail) : f(platform::PlatformProfile::Android, false, DUNGEON_ASSETS) {
    if (withMail) {
      server = std::make_unique<testing_smtp::LoopbackSmtpServer>(f.scratch.persistent.path() + "/authority.pem",
                                                                  "reports@game.test", "s3cret");
      BuildSettings::Override("mail_smtp_server", "localhost");
      BuildSettings::Override("mail_smtp_port", std::to_string(server->port()));
      BuildSettings::Override("mail_account", "reports@game.test");
      BuildSettings::Override("mail_password", "s3cret");
      BuildSettings::Override("mail_recipient", "bugs@game.test");
      BuildSettings::Override("mail_ca_file", server->caFile());
    }
    f.Boot();
  }
  UINavigationInputField& Field(const char* name) {
    return *f.Find(name)->GetComponent<UINavigationInputField>();
  }
  // Frames until the report has ended; a send in flight is waited for before the next frame.
  void RunReport() {
    CustomEmailSender& sender = CustomEmailSender::Instance();
    for (int i = 0; i < 600; ++i) {
      f.Frames(1);
      sender.SmtpClient().WaitForPendingSends();
      if (!sender.emailSendingInProgress && platform::Scheduler::Count() == 0) return;
    }
    FAIL() << "the report did not end";
  }

  FrontEnd f;
  std::unique_ptr<testing_smtp::LoopbackSmtpServer> server;
};

TEST(FeedbackMenu, TheMenusFeedbackDialogSendsThroughTheMailOrKeepsTheTextWhenItCannot) {
  for (const bool withMail : {true, false}) {
    SCOPED_TRACE(withMail ? "with mail settings" : "without mail settings");
    FeedbackMenu m(withMail);
    m.f.Frames(4);
    ASSERT_FALSE(m.f.Shown("SendButton"));
    ASSERT_TRUE(m.f.Press("FeedbackButton"));
    ASSERT_TRUE(m.f.Shown("SendButton"));
    auto* send = m.f.Find("SendButton")->GetComponent<engine::ui::Selectable>();
    EXPECT_FALSE(send->interactable);
    m.Field("FeedbackText").SetText("The door in the crypt is stuck");
    m.Field("ContactEmail").SetText("player@example.test");
    EXPECT_TRUE(send->interactable);
    ASSERT_TRUE(m.f.Press("SendButton"));
    EXPECT_FALSE(m.f.Shown("SendButton")) << "sending closes the dialog";
    m.RunReport();
    EXPECT_EQ(CustomEmailSender::Instance().lastManualSendFailed, !withMail);
    if (withMail) {
      const std::vector<testing_smtp::ReceivedMail> mails = m.server->Mails();
      ASSERT_EQ(mails.size(), 1u);
      bool carriesMessage = false;
      for (const testing_smtp::ReceivedPart& part : mails[0].parts)
        carriesMessage = carriesMessage || part.content.find("The door in the crypt is stuck") != std::string::npos;
      EXPECT_TRUE(carriesMessage);
      EXPECT_TRUE(mails[0].overTls);
    } else {
      // Opened again, the dialog still holds the message to send later.
      ASSERT_TRUE(m.f.Press("FeedbackButton"));
      EXPECT_EQ(m.Field("FeedbackText").text, "The door in the crypt is stuck");
    }
  }
}

// The menu's Feedback button counts each opening with where it came from; on a store's
// pre-launch test device the button is not there at all (such a device sends no mail).
TEST(FeedbackMenu, TheButtonCountsItsOpeningsAndAPreLaunchTestDeviceHasNone) {
  for (const bool testDevice : {false, true}) {
    SCOPED_TRACE(testDevice ? "test device" : "player's device");
    FrontEnd f(platform::PlatformProfile::Android, false, DUNGEON_ASSETS);
    if (testDevice) platform::PlatformBridge::StandIn().systemSettings["firebase.test.lab"] = "true";
    f.Boot();
    engine::SceneObject* button = f.Find("FeedbackButton");
    if (testDevice) {
      EXPECT_TRUE(button == nullptr || !button->activeInHierarchy());
      continue;
    }
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy());
    auto& sink = platform::AnalyticsService::StandIn();
    const auto opened = [&sink] {
      int n = 0;
      for (const auto& event : sink.events) {
        if (event.name != FEEDBACK_OPENED_EVENT) continue;
        const platform::AnalyticsParameter* origin = event.Find("dialog_origin");
        const std::string* text = origin ? std::get_if<std::string>(&origin->value) : nullptr;
        EXPECT_TRUE(text && *text == "main_menu");
        ++n;
      }
      return n;
    };
    EXPECT_EQ(opened(), 0);
    ASSERT_TRUE(f.Press("FeedbackButton"));
    EXPECT_TRUE(f.Find("FeedbackDialog")->activeSelf());
    EXPECT_EQ(opened(), 1);
  }
}

// The menu's log opener: a press of a second or longer at the top of the menu opens the log
// viewer's window with the run's records, only while the remote debug-console switch is on; its
// button closes it.
TEST(FeedbackMenu, ALongPressAtTheTopOpensTheLogWindowOnlyWithTheRemoteSwitchOn) {
  for (const layout_test::LogOpenerCase& c : layout_test::kLogOpenerCases) {
    SCOPED_TRACE(c.name);
    FrontEnd f(platform::PlatformProfile::Android, false, DUNGEON_ASSETS);
    platform::RemoteConfig::StandIn().serverValues = {{"SETTINGS__DEBUG_CONSOLE_ENABLED", c.switchOn}};
    f.Boot();
    f.SetOnline(true);
    for (int i = 0; i < 3000 && !RemoteConfigManager::Instance().initialized; ++i) f.Frames(1);
    ASSERT_TRUE(RemoteConfigManager::Instance().initialized);
    engine::SceneObject* canvas = f.Find("MainMenuCanvas");
    ASSERT_NE(canvas, nullptr);
    engine::SceneObject* area = layout::FindPath(*canvas, "LogOpener");
    engine::SceneObject* window = layout::FindPath(*canvas, "LogViewerDialog");
    ASSERT_TRUE(area && window);
    EXPECT_FALSE(window->activeSelf());
    layout_test::HoldPointerOn(*area, c.heldSeconds, frontend_test::kDelta, [&f](int n) { f.Frames(n); });
    EXPECT_EQ(f.Count("ShowLoggingScript PointerDown"), 1);
    EXPECT_EQ(window->activeSelf(), c.opens);
    if (c.opens) layout_test::ExpectRecordsThenClose(*window, "ShowLoggingScript PointerDown");
  }
}

}  // namespace
}  // namespace game
