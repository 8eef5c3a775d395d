// The blocks of a report's body for a fake device, and the sender's small file operations.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/render/Display.h"
#include "foundation/BuildSettings.h"
#include "engine/services/Files.h"
#include "online/services/CustomEmailSender.h"
#include "online/services/LogViewer.h"
#include "online/services/tests/ServicesTestRuntime.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/MobileServices.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "session/GameSave.h"
#include "types/GamePrefKey.h"
#include "ui/framework/ControlSchemeRuntime.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/hud/HudReadouts.h"
#include "engine/ui/Text.h"

namespace {

namespace fs = std::filesystem;
using game::CustomEmailSender;
using game::GamePrefKey;
using game::GamePrefs;

// A sender with what its reports draw on. The runtime is declared first because the later members
// create their objects in it; the pointers do not own anything and are valid only while it lives.
struct Sender {
  services_testing::FreshRuntime fresh;
  game::GameData* data = &fresh.rt.CreateObject("GameData").AddComponent<game::GameData>();
  game::LogViewer* viewer = &fresh.rt.CreateObject("Reporter").AddComponent<game::LogViewer>();
  CustomEmailSender& sender = fresh.rt.CreateObject("Mail").AddComponent<CustomEmailSender>();
  // Makes the parent folders first, since opening a stream does not create them. The stream is a
  // temporary, so the file is flushed and closed when the statement ends, and binary mode keeps
  // the bytes unchanged.
  void Write(const std::string& relative, const std::string& content) const {
    const fs::path path = fs::path(fresh.scratch.path()) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
};

// Keeps empty lines, including the one after a final line break: "a\n" gives "a" and "". The
// checks for blank entries in a report depend on that.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  for (std::size_t end; (end = text.find('\n', pos)) != std::string::npos; pos = end + 1)
    lines.push_back(text.substr(pos, end - pos));
  // The rest after the last line break, or the whole text if it has none.
  lines.push_back(text.substr(pos));
  return lines;
}

// Compares whole lines, so a value that merely begins alike does not pass: "RAM: 1638" is not
// found in "RAM: 16384".
bool HasLine(const std::string& text, const std::string& line) {
  const std::vector<std::string> lines = Lines(text);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(BugReportContents, TheSystemInformationOfAFakeDevice) {
  Sender s;
  // Called before the report is built, so the user name line shows a loaded value. On this fake
  // device the name is empty, and the line is still written.
  s.sender.LoadCurrentUserName();
  const std::string info = s.sender.GetSystemInfo(std::nullopt);
  // rfind with position 0 can match only at the start, so this tests a prefix. With no address
  // typed or stored, the contact line shows a dash.
  ASSERT_TRUE(info.rfind("\n[SYSTEM_INFO]\nContact email: -\n", 0) == 0) << info;
  for (const char* line : {"Google play/Game Center username: ", "Build Version: v100663", "Build number: 100663",
                           "INAPPS enabled: True", "First played build version number: 100663", "InForeground: True",
                           "IsMobile: True", "IsAndroid: True", "Device Name: Phone", "Device Model: Generic Phone",
                           "Device Type: Handheld", "RAM: 16384", "Graphics Memory Size: 8192",
                           "Max Texture Size: 16384", "Screen Width/Height: 1920x1080", "Current locale: en-US",
                           "Texture resolution: full", "IsKeyboardEnabled:False"})
    EXPECT_TRUE(HasLine(info, line)) << line << "\n" << info;
  // Flags that are false write an empty line; no forced-ads line before remote values arrived.
  EXPECT_FALSE(HasLine(info, "IsIOS: False"));
  EXPECT_EQ(info.find("ForcedAds: "), std::string::npos);
  EXPECT_TRUE(info.ends_with("\n"));
  // Fixes the order of the blocks: the device facts come before the running time.
  EXPECT_LT(info.find("\nDevice Name: "), info.find("\nTime Since Startup: "));

  // A typed address wins over the stored one, which wins over none.
  GamePrefs::SaveString(GamePrefKey::EMAIL_SENDER_PREFILLED_EMAIL, "stored@example.test");
  // Two spaces count as nothing typed, so the stored address is used instead of a blank one.
  EXPECT_TRUE(HasLine(s.sender.GetSystemInfo(std::string("  ")), "Contact email: stored@example.test"));
  EXPECT_TRUE(HasLine(s.sender.GetSystemInfo(std::string("typed@example.test")), "Contact email: typed@example.test"));
}

TEST(BugReportContents, TheFrameRateComesFromTheHudReadOutWhenThereIsOne) {
  Sender s;
  // The log viewer's own reading is the fallback while there is no HUD read-out.
  s.viewer->fpsText = "59.940";
  EXPECT_TRUE(HasLine(s.sender.GetSystemInfo(std::nullopt), "Current FPS: 59.940"));
  auto& gui = s.fresh.rt.CreateObject("Gui").AddComponent<game::GuiManager>();
  auto& readOut = s.fresh.rt.CreateObject("Fps").AddComponent<game::HUDFPS>();
  auto& current = s.fresh.rt.CreateObject("Current").AddComponent<engine::ui::Text>();
  auto& minimum = s.fresh.rt.CreateObject("Minimum").AddComponent<engine::ui::Text>();
  readOut.currentFPS = engine::Ref<engine::ui::Text>(&current);
  readOut.minFPS = engine::Ref<engine::ui::Text>(&minimum);
  current.text = "60";
  minimum.text = "41";
  // From here the read-out is reachable through the GUI manager, and its texts replace the
  // viewer's value. It also knows a minimum, which adds a second line.
  gui.fpsCounter = engine::Ref<game::HUDFPS>(&readOut);
  const std::string info = s.sender.GetSystemInfo(std::nullopt);
  // Searched as one piece, so the two lines must stand directly after each other.
  EXPECT_NE(info.find("\nCurrent FPS: 60\nMinimum FPS: 41\n"), std::string::npos) << info;
}

TEST(BugReportContents, WithoutALogViewerTheSystemInformationIsEmpty) {
  // Uses the bare runtime because the Sender fixture always creates a log viewer. Without one,
  // both calls must return an empty text, even with an address given.
  services_testing::FreshRuntime fresh;
  auto& sender = fresh.rt.CreateObject("Mail").AddComponent<CustomEmailSender>();
  EXPECT_EQ(sender.GetSystemInfo(std::string("a@b.c")), "");
  EXPECT_EQ(sender.GetErrorLogsWithStackTrace(), "");
}

TEST(BugReportContents, TimeSinceStartupKeepsWholeDays) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Fractions are cut off, not rounded: 3723.9 is 1 hour, 2 minutes and 3 seconds. The day part
  // appears from 86400 seconds on, so 93784 gives "1.02:03:04", and hours never pass 23.
  for (const Case c : {Case{0, "00:00:00"}, Case{3723.9, "01:02:03"}, Case{86399, "23:59:59"},
                       Case{86400 + 3600 * 2 + 60 * 3 + 4, "1.02:03:04"}, Case{3 * 86400.0, "3.00:00:00"}})
    EXPECT_EQ(CustomEmailSender::FormatTimeSinceStartup(c.seconds), c.text) << c.seconds;
}

TEST(BugReportContents, ControlSchemesAreNamedByNumber) {
  // The number of a scheme and the number in its title differ, for example 1 is "Split 2" and 4 is
  // "Split 1", so the table must not be put in order by title. Numbers outside 1 to 8, here 0 and
  // 9, keep their digit and are called Unknown.
  const std::pair<int, const char*> cases[] = {{1, "1 (Old School - Split 2)"},    {2, "2 (Old School - Grouped 2)"},
                                               {3, "3 (Old School - Grouped 1)"},  {4, "4 (Old School - Split 1)"},
                                               {5, "5 (Old School - Joystick 2)"}, {6, "6 (Old School - Joystick 1)"},
                                               {7, "7 (Old School - Joystick 3)"}, {8, "8 (Modern - Joystick 4 (free))"},
                                               {0, "0 (Unknown)"},                 {9, "9 (Unknown)"}};
  for (const auto& [scheme, text] : cases)
    EXPECT_EQ(CustomEmailSender::FormatControlScheme(static_cast<game::ControlScheme>(scheme)), text);
}

TEST(BugReportContents, TheControlSettingsBlock) {
  Sender s;
  game::ControlSettingsService& settings = game::ControlSettingsService::Instance();
  // The settings are committed through the shared service and not handed to the sender, so the
  // report must read them from there.
  settings.CommitSensitivity(7);
  settings.CommitAutoRotateCombat(false);
  settings.CommitAutoRotateIdle(true);
  // Read at run time, so the expected text does not depend on which scheme is the default.
  const game::ControlScheme active = game::ControlSchemeRuntime::GetActive();
  EXPECT_EQ(s.sender.GetControlSettingsInfo(),
            "[CONTROL_SETTINGS]\nControl scheme: " + CustomEmailSender::FormatControlScheme(active) +
                "\nAuto-rotate camera (in combat): Off\nAuto-rotate camera (when idle): On\n"
                "Camera sensitivity slider: 7 (range -5 to 15)\n\n");
}

TEST(BugReportContents, TheLastSaveBlockComesFromTheSaveFileName) {
  Sender s;
  EXPECT_EQ(s.sender.GetLastSaveInfo(nullptr), "");
  // The block is derived from the name alone: Hero, class 3 (WARDEN), level 12, difficulty 7
  // (HELL_2), floor 5 (HALLS_3), data version 24, location 2 (DUNGEON) and hardcore 1. The test
  // writes no such file. Changing the order of the name's parts would change the report.
  game::GameSave save(std::string("Saves/Hero_3_12_7_5_24_2_1.save"));
  EXPECT_EQ(s.sender.GetLastSaveInfo(&save),
            "\n[LAST_SAVE_INFO]\nName: Hero\nClass: WARDEN\nLevel: 12\nDifficulty: HELL_2\nHardcore: True"
            "\nFloor Level: HALLS_3\nLocation: DUNGEON\nControl Scheme: " +
                ToString(game::ControlSchemeRuntime::GetActive()) + "\nSave Data Version: 24\n");
}

TEST(BugReportContents, TheTotalsAndTheMonetizationBlocks) {
  Sender s;
  // Different numbers are stored for each counter, so two swapped lines would show up. Counters
  // that were not stored are reported as 0, apart from the highest character level, which starts
  // at 1.
  GamePrefs::SaveLong(GamePrefKey::TOTAL_KILLS, 321);
  GamePrefs::SaveLong(GamePrefKey::TOTAL_BOSS_KILLS, 4);
  GamePrefs::SaveInt(GamePrefKey::TOTAL_DEATHS, 9);
  GamePrefs::SaveLong(GamePrefKey::TOTAL_GEMS_BOUGHT, 500);
  const std::string totals = s.sender.GetStatistics();
  // Only the label of the play time is checked, and its value is left open.
  EXPECT_TRUE(totals.rfind("\n[TOTAL_STATISTICS]\nTotal Playtime: ", 0) == 0) << totals;
  EXPECT_NE(totals.find("\nTotal Enemies Killed: 321\nTotal Bosses Killed: 4\nTotal Deaths: 9\n"
                        "Total Dungeons Finished: 0\nTotal Acts Finished: 0\nTotal Max Character Level: 1\n"),
            std::string::npos)
      << totals;
  // The whole block is compared, so adding, removing or reordering a counter needs a change here
  // too.
  EXPECT_EQ(s.sender.GetTotalMonetizationStatistics(),
            "\n[MONETIZATION_STATISTICS]\nTOTAL_GEMS_FROM_PLAY: 0\nTOTAL_GEMS_FROM_ADS: 0\nTOTAL_GEMS_FROM_NO_ADS: 0"
            "\nTOTAL_GEMS_FROM_DAILY_GEMS: 0\nTOTAL_GEMS_BOUGHT: 500\nTOTAL_GEMS_SPENT: 0\nTOTAL_WATCH_ADS: 0"
            "\nTOTAL_WATCH_REWARDED_ADS: 0\nTOTAL_WATCH_FORCED_INTERSTITIAL_ADS: 0"
            "\nTOTAL_WATCH_OPTIONAL_INTERSTITIAL_ADS: 0\nTOTAL_CONSUMABLE_BUYS: 0\nTOTAL_LONG_TERM_CONSUMABLE_BUYS: 0"
            "\nTOTAL_PERMANENT_BUYS: 0\nTOTAL_LOW_PACKAGE_BUYS: 0\n");
}

TEST(BugReportContents, TheNewestSaveOfAnyCharacterOrOnlyOfTheLoadedOne) {
  Sender s;
  // With no save on disk the answer is empty and not an error.
  EXPECT_EQ(s.sender.GetLastSavedGame(false), std::nullopt);
  s.Write("Saves/Mira_2_9_1_4_24_2_0.save", "m");
  s.data->loadedCharacterName = "Hero";
  // The argument true limits the search to the loaded character. Mira's save exists, but it must
  // not be sent in place of Hero's.
  EXPECT_EQ(s.sender.GetLastSavedGame(true), std::nullopt) << "no save of the loaded character";
  const std::optional<std::string> any = s.sender.GetLastSavedGame(false);
  ASSERT_TRUE(any);
  EXPECT_TRUE(fs::path(*any).is_absolute());
  EXPECT_EQ(fs::path(*any).filename(), "Mira_2_9_1_4_24_2_0.save");
  s.Write("Saves/Hero_1_5_1_3_24_2_0.save", "h");
  // The extra ending keeps this file from being taken for a save, although it belongs to the right
  // character and is written last.
  s.Write("Saves/Hero_1_5_1_3_24_2_0.save.tmp", "not a save");
  // value_or turns a missing result into an empty file name, so the check fails cleanly where
  // reading an empty optional would be undefined.
  EXPECT_EQ(fs::path(s.sender.GetLastSavedGame(true).value_or("")).filename(), "Hero_1_5_1_3_24_2_0.save");
}

TEST(BugReportContents, CharacterNamesOfSaveAndBackupPaths) {
  struct Case {
    std::optional<std::string> path;
    std::optional<std::string> name;
  };
  // The name is the part of the file name before its first underscore, with both kinds of slash
  // accepted as separators. An underscore in a folder does not count, so "odd_dir/plain" has no
  // name, and neither has a file name without one.
  const Case cases[] = {
      {std::nullopt, std::nullopt},
      {std::string("Saves/NoUnderscore.save"), std::nullopt},
      {std::string("backup_saves/Hero/Hero_1_5_1_3_24_2_0.save__1700000000"), std::string("Hero")},
      {std::string("C:\\data\\backup_saves\\Mira_2_9_1_4_24_2_0.save__12"), std::string("Mira")},
      {std::string("odd_dir/plain"), std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CustomEmailSender::GetCharacterNameFromSavePath(c.path), c.name) << c.path.value_or("(none)");
}

TEST(BugReportContents, TemporaryFilesAreNamedByMillisecondAndCounterAndABlankJsonWritesNone) {
  Sender s;
  // The counter is the second part of the name and keeps files made within the same millisecond
  // apart.
  s.sender.fileNameCounter = 3;
  const std::string name = s.sender.TemporaryFileName("fullLogs_{0}.txt");
  ASSERT_TRUE(name.rfind("fullLogs_", 0) == 0 && name.ends_with("_3.txt")) << name;
  // Removes the 9 characters of "fullLogs_" and the 6 of "_3.txt", which leaves the millisecond.
  const std::string millisecond = name.substr(9, name.size() - 9 - 6);
  EXPECT_FALSE(millisecond.empty());
  EXPECT_TRUE(millisecond.size() == 1 || millisecond[0] != '0') << "no leading zeros: " << name;
  // The value is the millisecond within a second, so 999 is the highest.
  EXPECT_LE(std::stoi(millisecond), 999);

  const std::string path = s.sender.WriteToTemporaryFile("notes_{0}.txt", std::string("caf\xC3\xA9"));
  // The file starts with the three-byte UTF-8 mark, and the accented letter stays two bytes.
  EXPECT_EQ(engine::Files::ReadAllBytes(path), (std::vector<std::uint8_t>{0xEF, 0xBB, 0xBF, 'c', 'a', 'f', 0xC3, 0xA9}));
  // Text of nothing but white space gives no path, so no blank attachment is made.
  EXPECT_EQ(s.sender.GetDecryptedJson(CustomEmailSender::TemporaryFolder(), "blank_{0}.txt", " \n "), std::nullopt);
  // Clearing a missing folder makes it, empty.
  fs::remove_all(fs::path(s.fresh.scratch.path()) / "Tmp");
  s.sender.ClearTempDir();
  EXPECT_TRUE(fs::is_directory(fs::path(s.fresh.scratch.path()) / "Tmp"));
  EXPECT_TRUE(fs::is_empty(fs::path(s.fresh.scratch.path()) / "Tmp"));
}

TEST(BugReportContents, MailSettingsFilesAndTheirGaps) {
  // Covers the format's rules: lines starting with # are skipped, spaces around names and values
  // and a carriage return at the end are removed, and unknown names and lines without an equals
  // sign are ignored. Only the first equals sign splits, so "pa=ss word" survives whole.
  const game::MailSettings full = game::MailSettings::Parse(
      "# the support mailbox\n mail_smtp_server = smtp.example.test \nmail_smtp_port=2525\r\n"
      "mail_account = reports@example.test\nmail_password = pa=ss word\nmail_recipient=bugs@example.test\n"
      "unknown = 1\nno equals sign\n");
  EXPECT_TRUE(full.IsComplete());
  EXPECT_EQ(full.server, "smtp.example.test");
  EXPECT_EQ(full.port, 2525);
  EXPECT_EQ(full.password, "pa=ss word");
  // A missing password makes the settings incomplete, and so does a port above 65535, even when
  // all else is there.
  for (const char* broken : {"mail_smtp_server = a\nmail_account = b\nmail_recipient = d\n",  // no password
                             "mail_smtp_server = a\nmail_account = b\nmail_password = c\nmail_recipient = d\n"
                             "mail_smtp_port = 70000\n"})
    EXPECT_FALSE(game::MailSettings::Parse(broken).IsComplete()) << broken;
  // The port is the one value with a default, so a file may leave it out and still be complete.
  EXPECT_EQ(game::MailSettings::Parse("").port, 587);
}

TEST(BugReportContents, TheMailSettingsFileIsReadOnlyWhenSmallAndRegular) {
  services_testing::FreshRuntime fresh;
  const std::string folder = fresh.scratch.path();
  const std::string complete =
      "mail_smtp_server = smtp.example.test\nmail_account = a@example.test\nmail_password = p\n"
      "mail_recipient = b@example.test\n";
  std::ofstream(folder + "/mail.settings") << complete;
  // The padding alone is as long as the limit, so the settings before it push the file over. The
  // content is otherwise valid, so only its size can be the reason for the refusal.
  std::ofstream(folder + "/padded.settings") << complete << std::string(game::MailSettings::kMaxSettingsFileBytes, '#');
  // Asserted, because without the FIFO its row would test a missing file instead.
  ASSERT_EQ(::mkfifo((folder + "/fifo").c_str(), 0600), 0);
  struct Case {
    std::string file;
    bool loaded;
    std::string warning;
  } cases[] = {
      {folder + "/mail.settings", true, ""},
      // A FIFO would block the main thread until a writer came; /dev/zero never ends.
      {folder + "/fifo", false, "The mail settings file cannot be read (not a regular file)"},
      {"/dev/zero", false, "The mail settings file cannot be read (not a regular file)"},
      {folder + "/padded.settings", false, "The mail settings file cannot be read (larger than 65536 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Each row replaces the path set by the one before, and Load reads it anew on every call.
    game::BuildSettings::Override("mail_settings_file", c.file);
    // A new capture for each row, so a warning from an earlier file cannot satisfy a later check.
    engine::LogCapture log;
    const std::optional<game::MailSettings> settings = game::MailSettings::Load();
    EXPECT_EQ(settings.has_value(), c.loaded);
    if (c.loaded) {
      EXPECT_EQ(settings->server, "smtp.example.test");
    }
    if (!c.warning.empty()) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning));
    }
  }
}

}  // namespace
