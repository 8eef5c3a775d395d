// Bug reports end to end: errors logged in a running scene, the report routine frame by frame, and
// the mail as a loopback SMTP server (STARTTLS, a certificate authority made by the test) receives it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "engine/Engine.h"
#include "engine/render/Display.h"
#include "engine/render/ScreenCapture.h"
#include "engine/services/Files.h"
#include "foundation/BuildSettings.h"
#include "online/services/CustomEmailSender.h"
#include "online/services/LogViewer.h"
#include "online/services/tests/ServicesTestRuntime.h"
#include "platform/net/SmtpClient.h"
#include "platform/net/tests/LoopbackSmtpServer.h"
#include "platform/scheduler/Scheduler.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/MobileServices.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/RemoteConfigService.h"
#include "records/PlayerData_24.h"
#include "session/GamePrefs.h"
#include "session/GameData.h"
#include "types/CustomScene.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/hud/InfoPanelScript.h"

namespace {

namespace fs = std::filesystem;
using game::CustomEmailSender;
using game::LogType;
using game::LogViewer;
using testing_smtp::ReceivedMail;

// One simulated frame at 60 per second, so the default limit of 400 frames in RunReports covers
// about 6.7 simulated seconds and a loop of 600 frames covers 10.
constexpr float kDelta = 1.0f / 60.0f;

// A runtime with the log viewer, the sender and the game data, and unless told otherwise a mail
// server with settings that match it. The raw pointers refer to components living in the runtime.
// Member order matters: rt refers into fresh, and the server keeps its authority file in the
// scratch folder, so fresh is built first and destroyed last.
struct ReportScene {
  services_testing::FreshRuntime fresh;
  engine::Runtime& rt = fresh.rt;
  std::unique_ptr<testing_smtp::LoopbackSmtpServer> server;
  LogViewer* viewer = nullptr;
  CustomEmailSender* sender = nullptr;
  game::GameData* data = nullptr;

  explicit ReportScene(bool withSettings = true, bool badCertificate = false) {
    // The size is part of what is tested: the screenshot warnings spell it out as 64x48, and a
    // texture limit of 32 is too small for it.
    engine::Screen::Current().width = 64;
    engine::Screen::Current().height = 48;
    data = &rt.CreateObject("GameData").AddComponent<game::GameData>();
    viewer = &rt.CreateObject("Reporter").AddComponent<LogViewer>();
    sender = &rt.CreateObject("CustomEmailSender").AddComponent<CustomEmailSender>();
    // The reports' subjects carry this name. It also passes the check for automatic reports
    // without the remote switch being set, so tests about ordinary players sign in again under
    // another name.
    platform::MobileServices::StandIn().SignIn("player-1", "3Tyrel");
    // Without settings the server stays null and no mail value is overridden, so a report has
    // nowhere to go and must fail by itself.
    if (!withSettings) return;
    // Account and password must equal the two overrides below, since the sender logs in with
    // those. The server comes first because its port and certificate file are known once it
    // exists.
    server = std::make_unique<testing_smtp::LoopbackSmtpServer>(fresh.scratch / "authority.pem", "reports@game.test",
                                                                "s3cret", badCertificate);
    game::BuildSettings::Override("mail_smtp_server", "localhost");
    game::BuildSettings::Override("mail_smtp_port", std::to_string(server->port()));
    game::BuildSettings::Override("mail_account", "reports@game.test");
    game::BuildSettings::Override("mail_password", "s3cret");
    game::BuildSettings::Override("mail_recipient", "bugs@game.test");
    game::BuildSettings::Override("mail_ca_file", server->caFile());
  }

  // Frames until every report has ended; a send in flight is waited for before the next frame,
  // which then delivers its completion.
  void RunReports(int maxFrames = 400, const std::function<void()>& eachFrame = {}) {
    // The check comes after the step, so at least one frame runs even when no report was started.
    // That first frame is also what gives an error logged just before the call its chance to start
    // a report.
    for (int i = 0; i < maxFrames; ++i) {
      rt.Step(kDelta);
      // Called before the exit check, so the callback sees the last frame as well, the one that
      // delivers the completion.
      if (eachFrame) eachFrame();
      // Waiting here in real time keeps the number of frames independent of how fast the loopback
      // connection is; otherwise a slow send could use up the frame limit.
      sender->SmtpClient().WaitForPendingSends();
      // Both conditions are needed: between two overlapping reports the sender can be free while
      // the second one is still a scheduled routine waiting for it.
      if (!sender->emailSendingInProgress && platform::Scheduler::Count() == 0) return;
    }
    // FAIL leaves this helper but not the test that called it, so that test's later checks still
    // run and may fail too.
    FAIL() << "the reports did not end";
  }
  // A scene without a server gives an empty list, so callers need no null check of their own.
  std::vector<ReceivedMail> Mails() const { return server ? server->Mails() : std::vector<ReceivedMail>{}; }
  // Lists folders as well as files at any depth, so even an empty report folder left behind makes
  // the cleanup checks fail. A missing Tmp folder counts as empty.
  std::vector<std::string> TemporaryEntries() const {
    std::vector<std::string> names;
    const fs::path tmp = fs::path(fresh.scratch.path()) / "Tmp";
    if (fs::exists(tmp))
      for (const auto& entry : fs::recursive_directory_iterator(tmp)) names.push_back(entry.path().filename().string());
    return names;
  }
  // Creates the parent folders first, as opening a stream does not. Binary mode keeps the content
  // byte for byte, and the temporary stream closes at the end of the statement, so the file is
  // complete on return.
  void WriteFile(const std::string& relative, const std::string& content) const {
    const fs::path path = fs::path(fresh.scratch.path()) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
};

// A missing label is recorded as a failure but does not stop the test. The result is then npos,
// the largest value, which would still pass on the right of a less-than check; the failure
// recorded here is what reports it.
std::size_t At(const std::string& body, const std::string& label) {
  const std::size_t at = body.find(label);
  EXPECT_NE(at, std::string::npos) << label;
  return at;
}

// Searching backwards from position 0 can match at the very start and nowhere else, so a long body
// is not scanned. An empty prefix matches any text.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Returns the first match. With none it returns a readable text such as "(no screenshot_bug_)",
// which shows up in failure output and which the screenshot test compares with to prove that the
// attachment is absent.
std::string Named(const std::vector<std::string>& names, const std::string& prefix) {
  for (const std::string& name : names)
    if (StartsWith(name, prefix)) return name;
  return "(no " + prefix + ")";
}

// Nothing here calls the sender directly: the logged error alone has to set off the report.
TEST(BugReportMail, ALoggedErrorSendsOneMailWithItsSubjectBlocksAndAttachments) {
  ReportScene scene;
  // Has to exist before the report runs, or the warning counted below would not be captured.
  engine::LogCapture log;
  engine::Log::Error("Null reference in the shop");
  scene.RunReports();
  // No backup folder yet: one warning, and the report goes on.
  EXPECT_EQ(std::count_if(log.Entries().begin(), log.Entries().end(),
                          [](const engine::LogEntry& e) {
                            return e.level == engine::LogLevel::Warning && e.text.starts_with("Cannot list the backups: ");
                          }),
            1);

  const auto mails = scene.Mails();
  // A fatal check, because the next line would read past the end of an empty list.
  ASSERT_EQ(mails.size(), 1u);
  const ReceivedMail& mail = mails[0];
  EXPECT_TRUE(mail.overTls);
  EXPECT_EQ(mail.recipients, std::vector<std::string>{"bugs@game.test"});
  // An automatic subject starts with "A" and has one blank after the player's name; the manual
  // subjects in the later tests have two.
  EXPECT_EQ(mail.headers.at("subject"), "A[BUGREPORT] QF 3Tyrel v100663 - Phone - Generic Phone");
  const std::string body = mail.Body();
  EXPECT_TRUE(StartsWith(body, "\n[ERROR_LOG] Count 1\n\nERROR nr.1\n---------------------------\n"
                               "Null reference in the shop\nCount:1\n\nStacktrace: \n"))
      << body;
  // Four comparisons chain five labels, which fixes the order of the blocks without fixing their
  // content.
  EXPECT_LT(At(body, "[ERROR_LOG]"), At(body, "\n[SYSTEM_INFO]"));
  EXPECT_LT(At(body, "\n[SYSTEM_INFO]"), At(body, "[CONTROL_SETTINGS]\n"));
  EXPECT_LT(At(body, "[CONTROL_SETTINGS]\n"), At(body, "\n[TOTAL_STATISTICS]"));
  EXPECT_LT(At(body, "\n[TOTAL_STATISTICS]"), At(body, "\n[MONETIZATION_STATISTICS]"));
  EXPECT_EQ(body.find("[LAST_SAVE_INFO]"), std::string::npos) << "no save was opened";
  // The mail password from the settings must not leak into the system or settings blocks of the
  // body.
  EXPECT_EQ(body.find("s3cret"), std::string::npos);

  // The current record's JSON (written before the report took the sender, with the counter at 0),
  // the two log files and the screenshot (after, with the counter at 1).
  const std::vector<std::string> names = mail.AttachmentNames();
  ASSERT_EQ(names.size(), 4u) << testing::PrintToString(names);
  EXPECT_TRUE(StartsWith(names[0], "current_save_plaintext_") && names[0].ends_with("_0.txt")) << names[0];
  EXPECT_TRUE(StartsWith(names[1], "fullLogs_") && names[1].ends_with("_1.txt")) << names[1];
  EXPECT_TRUE(StartsWith(names[2], "collapsedLogs_") && names[2].ends_with("_1.txt")) << names[2];
  EXPECT_TRUE(StartsWith(names[3], "screenshot_bug_") && names[3].ends_with("_1.jpg")) << names[3];
  // The three bytes are the UTF-8 byte order mark, which the text attachments start with; the
  // JSON's opening brace follows directly.
  EXPECT_TRUE(StartsWith(mail.Attachment(names[0])->content, "\xEF\xBB\xBF{"));
  const std::string fullLog = mail.Attachment(names[1])->content;
  EXPECT_TRUE(StartsWith(fullLog, "\xEF\xBB\xBF[] "));
  // The line break in front demands that the error has its own line after the first one, with its
  // level and its text split by a tab.
  EXPECT_NE(fullLog.find("\n[] Error\tNull reference in the shop\n"), std::string::npos) << fullLog;
  // FF D8 opens any JPEG stream, so this shows that picture data was attached and not just a file
  // with the right name.
  EXPECT_TRUE(StartsWith(mail.Attachment(names[3])->content, "\xFF\xD8"));

  EXPECT_FALSE(scene.sender->lastManualSendFailed);
  EXPECT_FALSE(scene.sender->emailSendingInProgress);
  EXPECT_EQ(scene.sender->automaticBugReportCounter, 1);
  EXPECT_TRUE(scene.TemporaryEntries().empty()) << "the report's files go with its completion: "
                                                << testing::PrintToString(scene.TemporaryEntries());
}

TEST(BugReportMail, RepeatedErrorsAreSuppressedAndAtMostThreeAutomaticReportsGoOutPerRun) {
  ReportScene scene;
  // Each report ends before the next error is logged, so none overlap here. The counter goes 1, 1,
  // 2, 2, 3, 3 over the six messages.
  for (const char* message : {"first", "first", "second", "first", "third", "fourth"}) {
    engine::Log::Error(message);
    scene.RunReports();
  }
  // "first" twice in a row starts one report. The newest error is the newest distinct one, so
  // "first" a third time reads as "second" again and starts nothing; "third" goes, and "fourth"
  // is over the limit, even for the developer account.
  const auto mails = scene.Mails();
  ASSERT_EQ(mails.size(), 3u);
  EXPECT_EQ(scene.sender->automaticBugReportCounter, 3);
  // A refused error leaves no trace here: "fourth" was logged last, yet the remembered text is
  // still that of the last report that started.
  EXPECT_EQ(scene.sender->autoLastErrorMessageText, std::optional<std::string>("third"));
  // The line breaks on both sides require the message as a whole line, and the index pairs each
  // mail with its error, so the sending order is checked too.
  const std::string mentions[] = {"\nfirst\n", "\nsecond\n", "\nthird\n"};
  for (std::size_t i = 0; i < mails.size(); ++i) EXPECT_NE(mails[i].Body().find(mentions[i]), std::string::npos) << i;
  for (const ReceivedMail& mail : mails) EXPECT_TRUE(StartsWith(mail.headers.at("subject"), "A[BUGREPORT] QF 3Tyrel"));
}

TEST(BugReportMail, HarmlessErrorsAndClosedGatesSendNothingAndLeaveTheSenderFree) {
  // setUp runs after the scene is built and before the error is logged. The last field is the
  // expected report counter, which tells how far a report got before it was stopped.
  struct Case {
    const char* name;
    std::function<void(ReportScene&)> setUp;
    const char* error;
    int counted;
  };
  // The first row ends with the counter at 1: that report took the sender and was dropped later,
  // so it also has to release the sender and clear its files. The rows with 0 are stopped before a
  // report takes the sender.
  const Case cases[] = {
      {"harmless text in the body", [](ReportScene&) {}, "Curl error 56: connection reset", 1},
      {"render target too large", [](ReportScene&) {}, "RenderTexture.Create failed: requested size is too large", 0},
      {"desktop device",
       [](ReportScene&) { platform::DeviceFacts::StandIn().deviceType = platform::DeviceType::Desktop; }, "broken", 0},
      {"remote switch off for a player",
       [](ReportScene&) { platform::MobileServices::StandIn().SignIn("player-2", "Someone"); }, "broken", 0},
      {"developer only", [](ReportScene& s) {
         // The signed-in name is "3Tyrel" while the developer setting says "Nobody", so the
         // restriction to the developer must hold this report back.
         s.sender->limitAutomaticSendingToMeOnly = true;
         s.sender->disableAutomaticErrorForDesktop = false;
         game::BuildSettings::Override(CustomEmailSender::DEVELOPER_ACCOUNT_SETTING, "Nobody");
       }, "broken", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportScene scene;
    c.setUp(scene);
    engine::Log::Error(c.error);
    scene.RunReports();
    EXPECT_TRUE(scene.Mails().empty());
    EXPECT_EQ(scene.sender->automaticBugReportCounter, c.counted);
    EXPECT_FALSE(scene.sender->emailSendingInProgress);
    EXPECT_TRUE(scene.TemporaryEntries().empty());
  }
}

TEST(BugReportMail, APlayersAutomaticReportsNeedTheRemoteSwitchAndABuildThatIsNotBehind) {
  // One row per reason, for a build numbered 100663. A release of 100665 is two ahead and still
  // sends; 100666 is three ahead and does not. The last row has a release equal to the build, so
  // the switch alone stops it.
  struct Case {
    bool remoteSwitch;
    std::int64_t releasedVersionCode;
    std::size_t mails;
  };
  // This build (100663, with purchases) counts as current up to two numbers below the release.
  for (const Case c : {Case{true, 100665, 1}, Case{true, 100666, 0}, Case{false, 100663, 0}}) {
    SCOPED_TRACE(testing::Message() << "switch " << c.remoteSwitch << ", release " << c.releasedVersionCode);
    ReportScene scene;
    // The fixture's own account sends without the switch, so these rules show only for another
    // player.
    platform::MobileServices::StandIn().SignIn("player-2", "Someone");
    // Switch and release number are in place before the manager is added, so it cannot start out
    // with other values.
    game::GamePrefs::SaveBool("SETTINGS__AUTOSEND_BUGREPORTS", c.remoteSwitch);
    platform::RemoteConfig::StandIn().SetApplied("SETTINGS__APP_BUNDLE_VERSION_CODE", c.releasedVersionCode);
    scene.rt.CreateObject("RemoteConfigManager").AddComponent<game::RemoteConfigManager>();
    engine::Log::Error("broken");
    scene.RunReports();
    ASSERT_EQ(scene.Mails().size(), c.mails);
    if (c.mails) {
      EXPECT_EQ(scene.Mails()[0].headers.at("subject"), "A[BUGREPORT] QF Someone v100663 - Phone - Generic Phone");
    }
  }
}

TEST(BugReportMail, WithoutMailSettingsNothingIsSentAndNothingIsLeftBehind) {
  ReportScene scene(/*withSettings=*/false);
  engine::LogCapture log;
  // A report asked for by hand, so its failure must show in lastManualSendFailed; automatic
  // reports in these tests are followed through the counter instead.
  scene.sender->SendBugReport("The door is stuck", true, "me@example.test");
  scene.RunReports();
  EXPECT_TRUE(scene.sender->lastManualSendFailed);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Warning, "Email not sent: "));
  EXPECT_FALSE(scene.sender->emailSendingInProgress);
  EXPECT_TRUE(scene.TemporaryEntries().empty());
  EXPECT_EQ(scene.sender->SmtpClient().PendingSends(), 0);
}

// A report still being mailed when the game quit leaves its folder (a deciphered save, logs, a
// screenshot); the next run's sender removes it at its start, and only the report folders.
TEST(BugReportMail, AReportLeftBehindByAQuitIsClearedAtTheNextStart) {
  // ReportScene does not fit here, because the leftovers must be on disk before a sender exists.
  // The folder is declared before the runtime and so outlives it.
  engine::testing::ScratchFolder device;
  const fs::path tmp = fs::path(device.path()) / "Tmp";
  // One report folder has files at two levels and the other is empty, so the removal must handle
  // both a nested tree and a bare folder.
  fs::create_directories(tmp / "report_2" / "nested");
  std::ofstream(tmp / "report_2" / "current_save_plaintext_1.txt") << "the hero's deciphered save";
  std::ofstream(tmp / "report_2" / "nested" / "screenshot_bug_1.jpg") << "jpg";
  fs::create_directories(tmp / "report_17");
  // Lies beside the report folders, so the test fails if the cleanup simply empties Tmp.
  std::ofstream(tmp / "unrelated.txt") << "not a report";
  engine::Runtime rt{services_testing::InFolder(device.path())};
  engine::LogCapture log;
  rt.CreateObject("Reporter").AddComponent<LogViewer>();
  rt.CreateObject("CustomEmailSender").AddComponent<CustomEmailSender>();
  // A single frame is enough for the sender's start to run, and the leftovers must be gone by the
  // end of it.
  rt.Step(kDelta);
  EXPECT_FALSE(fs::exists(tmp / "report_2"));
  EXPECT_FALSE(fs::exists(tmp / "report_17"));
  EXPECT_TRUE(fs::exists(tmp / "unrelated.txt"));
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "Removed the leftovers of an unfinished report: report_2"));
}

TEST(BugReportMail, AServerWithAnUntrustedCertificateIsRefusedAndTheFilesAreCleared) {
  // Account, password, port and authority file are set as in the good case, so the certificate is
  // the one thing that can make this send fail.
  ReportScene scene(/*withSettings=*/true, /*badCertificate=*/true);
  engine::LogCapture log;
  scene.sender->SendBugReport("", false, "");
  scene.RunReports();
  EXPECT_TRUE(scene.Mails().empty());
  EXPECT_TRUE(scene.sender->lastManualSendFailed);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Warning, "Email not sent: "));
  EXPECT_TRUE(scene.TemporaryEntries().empty());
}

TEST(BugReportMail, TwoOverlappingReportsEachKeepTheirOwnSnapshots) {
  ReportScene scene;
  scene.data->lastSaveEncryptedContent = game::SharedText(std::string("123045067089"));
  // Both errors are logged with no frame in between, so the second report begins while the first
  // is unfinished.
  engine::Log::Error("first failure");
  engine::Log::Error("second failure");  // its report starts in the same frame and waits
  scene.RunReports();

  const auto mails = scene.Mails();
  ASSERT_EQ(mails.size(), 2u);
  // The names follow from the counter. Report 0 writes its snapshot at 0, takes the sender and
  // names its logs with 1. Report 1 writes its snapshot while the counter is 1, then raises it and
  // names its logs with 2. Hence i for snapshots and i + 1 for logs.
  for (std::size_t i = 0; i < mails.size(); ++i) {
    SCOPED_TRACE(i);
    const std::vector<std::string> names = mails[i].AttachmentNames();
    // A snapshot is written before its report takes the sender: the second one's while the first
    // report holds it, with the counter the first one raised.
    const std::string snapshot = Named(names, "previous_save_encrypted_");
    EXPECT_TRUE(snapshot.ends_with("_" + std::to_string(i) + ".txt")) << snapshot;
    ASSERT_NE(mails[i].Attachment(snapshot), nullptr) << "the earlier completion must not take it away";
    // The literal is split because a hex escape takes in all hex digits that follow: joined, the
    // digits of the save would become part of the last escape.
    EXPECT_EQ(mails[i].Attachment(snapshot)->content, "\xEF\xBB\xBF" "123045067089");
    // The log files carry the counter each report raised when it took the sender.
    const std::string fullLog = Named(names, "fullLogs_");
    EXPECT_TRUE(fullLog.ends_with("_" + std::to_string(i + 1) + ".txt")) << fullLog;
  }
  EXPECT_TRUE(scene.TemporaryEntries().empty());
}

TEST(BugReportMail, AManualFeedbackFromTheMenuCarriesEverySaveAndBackup) {
  ReportScene scene;
  scene.WriteFile("Saves/Hero_1_5_1_3_24_2_0.save", "save of Hero");
  scene.WriteFile("Saves/Mira_2_9_1_4_24_2_0.save", "save of Mira");
  scene.WriteFile("backup_saves/Hero/Hero_1_5_1_3_24_2_0.save__1700000000", "backup of Hero");
  scene.sender->SendBugReport("The shop is empty", true, "me@example.test");
  scene.RunReports();

  const auto mails = scene.Mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].headers.at("subject"), "[FEEDBACK]- QF 3Tyrel  v100663 - Phone - Generic Phone");
  const std::string body = mails[0].Body();
  // The player's text comes before the error block, which is still present with a count of 0
  // because nothing was logged as an error.
  EXPECT_TRUE(StartsWith(body, "\n[FEEDBACK]\nThe shop is empty\n\n\n[ERROR_LOG] Count 0\n")) << body;
  EXPECT_NE(body.find("\nContact email: me@example.test"), std::string::npos);
  EXPECT_NE(body.find("\n[LAST_SAVE_PATH]\n"), std::string::npos);
  EXPECT_NE(body.find("\n[LAST_SAVE_INFO]"), std::string::npos);
  std::vector<std::string> names = mails[0].AttachmentNames();
  // Two logs, one screenshot, two saves and one backup. Unlike the automatic reports, this manual
  // one has no file of the current record.
  ASSERT_EQ(names.size(), 6u) << testing::PrintToString(names);
  EXPECT_TRUE(StartsWith(names[0], "fullLogs_"));
  EXPECT_TRUE(StartsWith(names[1], "collapsedLogs_"));
  EXPECT_TRUE(StartsWith(names[2], "screenshot_bug_"));
  EXPECT_EQ(std::vector<std::string>(names.begin() + 3, names.end()),
            (std::vector<std::string>{"Hero_1_5_1_3_24_2_0.save", "Mira_2_9_1_4_24_2_0.save",
                                      "Hero_1_5_1_3_24_2_0.save__1700000000"}));
  EXPECT_EQ(mails[0].Attachment("Mira_2_9_1_4_24_2_0.save")->content, "save of Mira");
  // The saves are attached from where they lie, so the cleanup after the report must not take the
  // player's own files with it.
  EXPECT_EQ(fs::exists(fs::path(scene.fresh.scratch.path()) / "Saves/Mira_2_9_1_4_24_2_0.save"), true);
}

TEST(BugReportMail, AScreenThatCannotBeReadGoesOnWithoutAScreenshot) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    const char* warning;
  };
  const Case cases[] = {
      {"failed read", [] { engine::ScreenCapture::Current().readFailure = "context lost"; },
       "CaptureScreenshotCoroutine failed to read pixels: context lost"},
      {"no width", [] { engine::Screen::Current().width = 0; },
       "CaptureScreenshotCoroutine skipped screenshot because screen size is invalid: 0x48 (maxTextureSize: 16384, "
       "device: Generic Phone)"},
      {"wider than the largest texture", [] { engine::DeviceInfo::Current().maxTextureSize = 32; },
       "CaptureScreenshotCoroutine skipped screenshot because screen size is invalid: 64x48 (maxTextureSize: 32, "
       "device: Generic Phone)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportScene scene;
    // Has to follow the scene's construction, which sets the screen to 64 by 48 and would undo a
    // width of 0.
    c.setUp();
    engine::LogCapture log;
    scene.sender->SendBugReport("", true, "");
    scene.RunReports();
    // The mail must still go out: a failed screenshot costs the attachment and a warning, not the
    // report.
    ASSERT_EQ(scene.Mails().size(), 1u);
    EXPECT_EQ(Named(scene.Mails()[0].AttachmentNames(), "screenshot_bug_"), "(no screenshot_bug_)");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning)) << testing::PrintToString(log.Texts(engine::LogLevel::Warning));
    // The flag means that the attempt is over, not that it worked; the empty path is what tells
    // that there is no picture.
    EXPECT_TRUE(scene.sender->screenshotFinished);
    EXPECT_EQ(scene.sender->screenshotPath, std::nullopt);
  }
}

TEST(BugReportMail, AnAutomaticReportInPlayCarriesTheSnapshotsAndTheLoadedCharactersFirstBackup) {
  ReportScene scene;
  // This puts the report in play. The backups are then narrowed to the loaded character's, where
  // the feedback from the menu attached the saves and the backup it found.
  scene.viewer->currentScene = game::CustomScene::GAME_MAIN;
  scene.data->loadedCharacterName = "Hero";
  scene.data->lastSaveJsonContent = game::SharedText(std::string("{\"playerName\": \"Hero\"}"));
  scene.data->lastSaveEncryptedContent = game::SharedText(std::string("123045067089"));
  scene.WriteFile("Saves/Hero_1_5_1_3_24_2_0.save", "save of Hero");
  scene.WriteFile("Saves/Mira_2_9_1_4_24_2_0.save", "save of Mira");
  scene.WriteFile("backup_saves/Hero/Hero_1_5_1_3_24_2_0.save__1700000000", "first backup of Hero");
  scene.WriteFile("backup_saves/Hero/Hero_1_5_1_3_24_2_0.save__1700000500", "second backup of Hero");
  scene.WriteFile("backup_saves/Mira/Mira_2_9_1_4_24_2_0.save__1700000000", "backup of Mira");
  engine::Log::Error("The boss did not spawn");
  scene.RunReports();

  const auto mails = scene.Mails();
  ASSERT_EQ(mails.size(), 1u);
  const std::vector<std::string> names = mails[0].AttachmentNames();
  // Three snapshots, two logs, one screenshot and one backup. Hero's second backup, Mira's backup
  // and both plain saves stay out. The fatal check also keeps the loop below within the seven
  // expected prefixes.
  ASSERT_EQ(names.size(), 7u) << testing::PrintToString(names);
  const char* order[] = {"current_save_plaintext_", "previous_save_plaintext_", "previous_save_encrypted_",
                         "fullLogs_", "collapsedLogs_", "screenshot_bug_", "Hero_1_5_1_3_24_2_0.save__1700000000"};
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_TRUE(StartsWith(names[i], order[i])) << names[i];
  EXPECT_EQ(mails[0].Attachment(names[1])->content, "\xEF\xBB\xBF{\"playerName\": \"Hero\"}");
  const std::string body = mails[0].Body();
  const std::size_t path = body.find("\n[LAST_SAVE_PATH]\n");
  ASSERT_NE(path, std::string::npos);
  // The search starts at the heading, and the line break after the name keeps a backup, whose name
  // goes on after ".save", from matching.
  EXPECT_NE(body.find("Hero_1_5_1_3_24_2_0.save\n", path), std::string::npos) << "the loaded character's save";
  EXPECT_NE(body.find("\n[LAST_SAVE_INFO]\nName: Hero\n"), std::string::npos);
}

TEST(BugReportMail, AManualReportInPlayWithoutSavesCarriesTheLastSaveAndTheLogsAndTellsThePlayer) {
  ReportScene scene;
  auto& gui = scene.rt.CreateObject("Gui").AddComponent<game::GuiManager>();
  auto& important = scene.rt.CreateObject("ImportantInfoPanel").AddComponent<game::InfoPanelScript>();
  gui.importantInfoPanel = engine::Ref<game::InfoPanelScript>(&important);
  scene.viewer->currentScene = game::CustomScene::GAME_MAIN;
  scene.data->lastSaveJsonContent = game::SharedText(std::string("{\"playerName\": \"Hero\"}"));
  platform::MobileServices::StandIn().SetUserNameFails(true);
  std::vector<std::string> shown;
  // Adds a text only when it differs from the last one noted, so a message that stays up for many
  // frames counts once while a change of message is kept in order.
  auto watch = [&] {
    if (important.lastMessage && (shown.empty() || shown.back() != important.lastMessage->text))
      shown.push_back(important.lastMessage->text);
  };
  // The second argument is false here and the mail has no screenshot; the feedback from the menu
  // passes true and gets one.
  scene.sender->SendBugReport("", false, "");
  scene.RunReports(400, watch);
  // RunReports returns as soon as the report is over, but the panel may still change. Ten more
  // simulated seconds would catch a late or second message.
  for (int i = 0; i < 600; ++i) {
    scene.rt.Step(kDelta);
    watch();
  }

  const auto mails = scene.Mails();
  ASSERT_EQ(mails.size(), 1u);
  // The user name could not be read: an empty name between the prefix's blank and the two blanks
  // of a manual subject.
  EXPECT_EQ(mails[0].headers.at("subject"), "M[BUGREPORT]- QF   v100663 - Phone - Generic Phone");
  const std::vector<std::string> names = mails[0].AttachmentNames();
  // Just the JSON of the last save was set, so there is a plaintext snapshot and no encrypted one,
  // followed by the two logs.
  ASSERT_EQ(names.size(), 3u) << testing::PrintToString(names);
  EXPECT_TRUE(StartsWith(names[0], "previous_save_plaintext_"));
  EXPECT_TRUE(StartsWith(names[1], "fullLogs_"));
  EXPECT_TRUE(StartsWith(names[2], "collapsedLogs_"));
  EXPECT_EQ(shown, std::vector<std::string>{"main__menu__bugreport_sent__success"});
}

TEST(BugReportMail, AFailedManualSendShowsTheTwoFailureMessagesInTurn) {
  ReportScene failing(/*withSettings=*/false);
  auto& gui2 = failing.rt.CreateObject("Gui").AddComponent<game::GuiManager>();
  auto& panel = failing.rt.CreateObject("ImportantInfoPanel").AddComponent<game::InfoPanelScript>();
  gui2.importantInfoPanel = engine::Ref<game::InfoPanelScript>(&panel);
  std::vector<std::string> failureShown;
  auto watchFailure = [&] {
    if (panel.lastMessage && (failureShown.empty() || failureShown.back() != panel.lastMessage->text))
      failureShown.push_back(panel.lastMessage->text);
  };
  failing.sender->SendBugReport("It froze", false, "");
  failing.RunReports(400, watchFailure);
  // The second message may come after the report has ended, so the panel is watched for another
  // ten simulated seconds.
  for (int i = 0; i < 600; ++i) {
    failing.rt.Step(kDelta);
    watchFailure();
  }
  EXPECT_EQ(failureShown, (std::vector<std::string>{"main__menu__bugreport_sent__failure",
                                                    "main__menu__bugreport_sent__failure_check_internet"}));
}

TEST(BugReportMail, TheRoutineWorksWithTheSenderRegisteredWhenItRuns) {
  // Uses the bare runtime because ReportScene registers a sender in its constructor, and here the
  // routine must be created before there is one.
  services_testing::FreshRuntime fresh;
  // Creating the routine must not look up the sender yet; it may do so once the scheduler runs it,
  // after the next line has registered one.
  engine::Routine early = CustomEmailSender::SendBugReportCoroutine(false, "It froze", true, "a@b.c", false);
  auto& sender = fresh.rt.CreateObject("Mail").AddComponent<CustomEmailSender>();
  platform::Scheduler::Run(std::move(early));
  // No frame has been stepped, so the routine must have run up to taking the sender inside the
  // call to Run.
  EXPECT_TRUE(sender.emailSendingInProgress);
  // No mail settings exist, so there is no send to wait for and stepping frames is enough. The
  // limit of 100 keeps a stuck routine from hanging the test; the checks below would then fail
  // instead.
  for (int i = 0; i < 100 && platform::Scheduler::Count() > 0; ++i) fresh.rt.Step(kDelta);
  EXPECT_TRUE(sender.lastManualSendFailed) << "no mail settings: the report fails";
  EXPECT_FALSE(sender.emailSendingInProgress);
}

}  // namespace
