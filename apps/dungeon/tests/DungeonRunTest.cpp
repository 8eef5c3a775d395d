// Whole runs of the executable's logic in this process: the headless floor visit on the game's
// own clock, its frame bound, the exit status of a visit whose save fails, bad cipher settings,
// and a quit asked for by a signal.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "apps/dungeon/DungeonRun.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/StoreClient.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/DateTime.h"
#include "engine/services/Files.h"
#include "engine/services/FolderLock.h"
#include "engine/services/Json.h"
#include "engine/services/Utf.h"
#include "engine/services/tests/FolderLockedElsewhere.h"
#include "engine/services/tests/ScratchFolder.h"
#include "foundation/BuildSettings.h"
#include "session/EncryptionUtils.h"
#include "session/GameData.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "session/GameSave.h"
#include "session/GameManager.h"
#include "session/SaveIoWorker.h"
#include "session/StartupWorkCoordinator.h"

namespace dungeon_app {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  if (fs::is_directory(folder, ec))
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

// One data folder for every run of this process: the game keeps the save folder paths it resolved
// first for the rest of the process. Each test starts with it absent.
class ProcessScratch {
 public:
  static const ProcessScratch& Get() {
    static const ProcessScratch scratch;
    return scratch;
  }
  std::string operator/(const std::string& name) const { return folder_ / name; }
  void Clear() const {
    for (const auto& entry : fs::directory_iterator(folder_.path())) fs::remove_all(entry.path());
  }

 private:
  engine::testing::ScratchFolder folder_;
};

class DungeonRun : public ::testing::Test {
 protected:
  const ProcessScratch& scratch = ProcessScratch::Get();
  void SetUp() override { scratch.Clear(); }
  engine::LogCapture log;
  std::ostringstream out, err;
  // Frames the run asked about, and what it ran on.
  int framesAsked = 0;
  bool onManualClock = true;

  Options Headless() const {
    Options o;
    o.headless = true;
    o.dataDir = scratch / "data";
    o.assetsDir = DUNGEON_ASSETS;
    o.seed = 7;
    return o;
  }
  Options Visit(const std::string& name) const {
    Options o = Headless();
    o.newCharacterName = name;
    o.newCharacterClass = game::CharacterClass::WARDEN;
    return o;
  }
  // A visit on a copy of the shipped assets whose file `file` holds `text`; standard error afresh.
  int VisitWithAssetFile(const std::string& file, const std::string& text) {
    err.str("");
    fs::remove_all(scratch / "assets");
    fs::copy(DUNGEON_ASSETS, scratch / "assets", fs::copy_options::recursive);
    std::ofstream(scratch / "assets/" + file, std::ios::trunc | std::ios::binary) << text;
    Options o = Visit("Hero");
    o.assetsDir = scratch / "assets";
    return Run(o);
  }
  // `quitWhen` is asked before every frame, inside the run's runtime.
  int Run(const Options& o, std::function<bool()> quitWhen = [] { return false; }) {
    return RunGame(o, {out, err, [this, quitWhen] {
                         ++framesAsked;
                         onManualClock = onManualClock && engine::Runtime::Current().manualClock() != nullptr;
                         return quitWhen();
                       }});
  }
  void TearDown() override {
    game::BuildSettings::Reset();
    std::string details;
    bool critical = false;
    while (game::SaveIoWorker::TryConsumeFailure(details, critical)) {
    }
  }
};

TEST_F(DungeonRun, AHeadlessVisitRunsOnTheGameClockAndSaves) {
  ASSERT_EQ(Run(Visit("Hero")), kExitOk) << err.str();
  EXPECT_TRUE(onManualClock);
  EXPECT_NE(out.str().find("the floor visit ended on UI_LEVEL_COMPLETE"), std::string::npos) << out.str();
  EXPECT_EQ(FilesIn(scratch / "data/Saves"), std::vector<std::string>{"Hero_3_1_1_1_24_1_0.save"});
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "PHASE: Shut-down after "));
}

TEST_F(DungeonRun, AskedForItTheVisitWritesWhatAnalyticsWouldReceiveAsJsonLines) {
  Options o = Visit("Hero");
  o.analyticsLog = true;
  ASSERT_EQ(Run(o), kExitOk) << err.str();
  std::ifstream in(scratch / "data/analytics.jsonl");
  std::vector<std::string> events;
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json record = nlohmann::json::parse(line);
    if (record.contains("event")) events.push_back(record["event"]);
  }
  // The class picked, the floor's first tip shown as it begins, the tutorial floor started and
  // completed (gems earned in play send no event of their own).
  EXPECT_EQ(events, (std::vector<std::string>{"select_content", "qf_tutorial_step", "level_start", "tutorial_begin",
                                              "level_end", "tutorial_complete"}));
}

TEST_F(DungeonRun, TheVisitBuildsItsFloorThroughTheLevelBuilderAndASeedRepeatsIt) {
  std::vector<std::string> layouts;
  for (const char* name : {"Hero", "Heroine"}) {
    log.Clear();
    ASSERT_EQ(Run(Visit(name)), kExitOk) << err.str();
    std::string layout;
    for (const std::string& line : log.Texts(engine::LogLevel::Info))
      if (line.rfind("Level layout seed: ", 0) == 0) layout = line;
    EXPECT_FALSE(layout.empty());
    layouts.push_back(layout);
    EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "[StartupTiming startup] tileCreation="));
    EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "PHASE: Dungeon startup preparation finished in "));
  }
  EXPECT_EQ(layouts[0], layouts[1]);
}

TEST_F(DungeonRun, FramesBoundTheVisit) {
  Options o = Visit("Hero");
  o.frames = 30;
  EXPECT_EQ(Run(o), kExitFailure);
  EXPECT_NE(err.str().find("the floor visit did not complete"), std::string::npos) << err.str();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "PHASE: Shut-down after 30 frames"));
  EXPECT_EQ(out.str(), "");
}

TEST_F(DungeonRun, AVisitWhoseSaveFailsExitsWithTheReason) {
  fs::create_directories(scratch / "data");
  std::ofstream(scratch / "data/Saves") << "a file where the save folder belongs";
  EXPECT_EQ(Run(Visit("Hero")), kExitFailure);
  EXPECT_NE(err.str().find("the save \"TUTORIAL_LEVEL_STARTED_FIRST_TIME\" failed"), std::string::npos) << err.str();
  EXPECT_EQ(out.str().find("ended"), std::string::npos) << out.str();
}

TEST_F(DungeonRun, BadCipherSettingsEndTheRunBeforeAnythingIsWritten) {
  struct Case {
    const char* setting;
    std::string value;
  };
  const Case cases[] = {{"pref_shift", "abc"},
                        {"pref_shift", "99999"},
                        {"save_cipher_key", "d39e2433"},
                        {"save_cipher_vector", std::string(31, '0') + "z"}};
  for (const Case& c : cases) {
    err.str("");
    game::BuildSettings::Reset();
    game::BuildSettings::Override(c.setting, c.value);
    EXPECT_EQ(Run(Headless()), kExitFailure) << c.setting;
    EXPECT_NE(err.str().find(std::string("\"") + c.setting + "\""), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find(c.value), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(scratch / "data")) << c.setting;
  }
}

// The assets folder is checked before anything else: a missing or incomplete one is named with
// what it lacks (not with the first setting that the missing settings file would have held).
TEST_F(DungeonRun, AMissingOrIncompleteAssetsFolderIsNamedWithWhatItLacks) {
  fs::create_directories(scratch / "partial/settings");
  fs::copy_file(std::string(DUNGEON_ASSETS) + "/settings/build.settings", scratch / "partial/settings/build.settings");
  fs::create_directories(scratch / "partial/dungeon");
  fs::copy_file(std::string(DUNGEON_ASSETS) + "/dungeon/tiles.txt", scratch / "partial/dungeon/tiles.txt");
  std::ofstream(scratch / "a-file") << "not a folder";
  struct Case {
    std::string folder;
    std::string message;
  };
  const Case cases[] = {
      {scratch / "absent", "dungeon: the assets folder " + scratch / "absent" + " does not exist\n"},
      {scratch / "a-file", "dungeon: the assets folder " + scratch / "a-file" + " is not a folder\n"},
      {scratch / "partial", "dungeon: the assets folder " + scratch / "partial" +
                                " is incomplete: it lacks localization/English.txt, audio/clips.txt, audio/music.txt, dungeon/themes.txt, "
                                "dungeon/levels.txt, animation/characters.txt, animation/interactables.txt, "
                                "enemies/enemies.txt, skills/skilltrees.txt, quests/quests.txt, quests/tips.txt, "
                                "items/looks.txt\n"},
  };
  for (const Case& c : cases) {
    err.str("");
    Options o = Headless();
    o.assetsDir = c.folder;
    EXPECT_EQ(Run(o), kExitFailure) << c.folder;
    EXPECT_EQ(err.str(), c.message);
    EXPECT_FALSE(fs::exists(scratch / "data")) << c.folder;
  }
  EXPECT_EQ(AssetsProblem(DUNGEON_ASSETS), std::nullopt);
}

std::string TextOf(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The number of the line a text ending in a line end would append.
std::string LineAfter(const std::string& text) {
  return std::to_string(std::count(text.begin(), text.end(), '\n') + 1);
}

// Every content file is read before anything is written: a missing, empty, short or broken one is
// named with its line, and the run ends before the preferences or a folder are made (before, the
// visit saved a new character on a floor without enemies or skills, or timed out unnamed).
TEST_F(DungeonRun, ABrokenContentFileIsNamedWithItsLineAndNothingIsWritten) {
  struct Case {
    const char* file;
    std::function<std::string(const std::string&)> edit;  // the new text from the shipped one
    std::function<std::string(const std::string&)> where;  // what follows the path in the message
  };
  const auto empty = [](const std::string&) { return std::string(); };
  const auto fixed = [](const char* text) { return [text](const std::string&) { return std::string(text); }; };
  const auto appended = [](const char* line, const char* message) {
    return std::pair{[line](const std::string& text) { return text + line + "\n"; },
                     [message](const std::string& text) { return ":" + LineAfter(text) + ": " + message; }};
  };
  const auto badSetting = appended("  canFly on", "unknown enemy setting \"canFly\"");
  const auto badTip = appended("tip 18 18 tip__18", "tip 18 is no tip of the game (0 to 17)");
  const auto badLook = appended("swrod basic icon_sword 0 item__name__sword -", "unknown item look holder \"swrod\"");
  const Case cases[] = {
      {"enemies/enemies.txt", empty, fixed(": holds no enemy template")},
      {"enemies/enemies.txt", badSetting.first, badSetting.second},
      {"skills/skilltrees.txt", empty, fixed(": holds no skill tree")},
      {"skills/skilltrees.txt", [](const std::string& text) { return text.substr(0, text.find("tree WARDEN")); },
       fixed(": no tree of WARDEN")},
      {"dungeon/levels.txt",
       [](const std::string& text) {
         std::string edited = text;
         edited.replace(edited.find("chests 10 11 12 13"), 18, "chests 10 11 12 99");
         return edited;
       },
       fixed(":13: unknown chest loot \"99\"")},
      {"dungeon/levels.txt", [](const std::string& text) { return text.substr(0, text.find("level DUNGEON_MINES_1")); },
       fixed(": no level \"")},
      {"quests/quests.txt", [](const std::string& text) { return text.substr(0, text.find("quest 5 ")); },
       [](const std::string& text) {
         return ":" + std::to_string(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(text.find("quest 5 ")), '\n')) +
                ": holds 4 of the 27 quests";
       }},
      {"quests/tips.txt", badTip.first, badTip.second},
      {"items/looks.txt", empty, fixed(": no basic look of \"sword\"")},
      {"items/looks.txt", badLook.first, badLook.second},
      {"animation/characters.txt", fixed("controller Broken\n  nonsense\n"), fixed(":2: ")},
      // The audio clip table and the phrase tables are read with the rest, and strictly.
      {"audio/clips.txt", empty, fixed(": holds no clip")},
      {"audio/clips.txt", appended("STEP_04 = fast", "bad length \"fast\" for STEP_04").first,
       appended("STEP_04 = fast", "bad length \"fast\" for STEP_04").second},
      {"audio/clips.txt", appended("FOOTSTEP_01 = 0.5", "clip FOOTSTEP_01 is already defined").first,
       appended("FOOTSTEP_01 = 0.5", "clip FOOTSTEP_01 is already defined").second},
      {"audio/clips.txt", fixed("AMBIENT_01 = 1\n\xC3\x28\x01 = 2\n"), fixed(":2: is not UTF-8 text: \"\\xC3(\\x01 = 2\"")},
      {"audio/music.txt", fixed("stone_theme = NO_SUCH_01\n"), fixed(":1: no clip \"NO_SUCH_01\" in audio/clips.txt")},
      {"audio/music.txt", fixed("a = AMBIENT_01\na = COMBAT_01\n"), fixed(":2: music \"a\" is named twice")},
      {"localization/English.txt", empty, fixed(": holds no phrase")},
      {"localization/English.txt", fixed("\x9F\x80 = \x01\xFF\n"), fixed(":1: is not UTF-8 text: \"\\x9F\\x80 = \\x01\\xFF\"")},
      {"localization/English.txt", appended(" = no name", "a phrase without a name: \" = no name\"").first,
       appended(" = no name", "a phrase without a name: \" = no name\"").second},
      {"localization/English.txt", fixed("a = b\r\nc = d\x1B[2J\r\n"), fixed(":2: holds a control character: \"c = d\\x1B[2J\"")},
  };
  // The animator reader names its file without the folder.
  const auto shown = [&](const std::string& file) {
    return file.starts_with("animation/") ? file.substr(10) : scratch / "assets/" + file;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string shipped = TextOf(std::string(DUNGEON_ASSETS) + "/" + c.file);
    EXPECT_EQ(VisitWithAssetFile(c.file, c.edit(shipped)), kExitFailure);
    const std::string expected = "dungeon: " + shown(c.file) + c.where(shipped);
    EXPECT_EQ(err.str().rfind(expected, 0), 0u) << err.str() << "\nexpected: " << expected;
    EXPECT_FALSE(fs::exists(scratch / "data"));
  }
}

// A refused content line's bytes never reach the message as they stand, whichever reader refuses
// it: control characters and invalid bytes are escaped, a long word is cut with an ellipsis, and
// nothing is written (before, the raw bytes went to standard error, a terminal's escapes among them).
TEST_F(DungeonRun, ARefusedContentLineIsShownEscapedAndCut) {
  const std::string junk = "\x1B[2J\x07" "bad\xFF" + std::string(200, 'x');
  const std::string shownJunk = "\\x1B[2J\\x07bad\\xFF" + std::string(70, 'x') + "\u2026";
  struct Case {
    const char* file;
    std::string line;
    std::string message;  // what follows the line number, when the message is known
  };
  const Case cases[] = {
      {"quests/tips.txt", junk + " 1", "unknown tip setting \"" + shownJunk + "\n"},
      {"skills/skilltrees.txt", junk + " 1", ""},
      {"quests/quests.txt", junk + " on", ""},
      {"enemies/enemies.txt", "  " + junk + " on", "unknown enemy setting \"" + shownJunk + "\n"},
      {"dungeon/levels.txt", junk, ""},
      {"dungeon/themes.txt", junk, ""},
      {"animation/characters.txt", junk, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string shipped = TextOf(std::string(DUNGEON_ASSETS) + "/" + c.file);
    EXPECT_EQ(VisitWithAssetFile(c.file, shipped + c.line + "\n"), kExitFailure);
    const std::string message = err.str();
    EXPECT_EQ(message.rfind("dungeon: ", 0), 0u) << message;
    ASSERT_FALSE(message.empty());
    EXPECT_EQ(message.back(), '\n');
    for (std::size_t i = 0; i + 1 < message.size(); ++i)
      EXPECT_FALSE(static_cast<unsigned char>(message[i]) < 0x20 || message[i] == 0x7F) << "a control byte at " << i;
    EXPECT_TRUE(engine::IsValidUtf8(message)) << message;
    EXPECT_NE(message.find(shownJunk), std::string::npos) << message;
    EXPECT_EQ(message.find(std::string(71, 'x')), std::string::npos) << message;
    if (!c.message.empty()) {
      const std::string where = ":" + LineAfter(shipped) + ": " + c.message;
      EXPECT_TRUE(message.ends_with(where)) << message << "\nexpected the end: " << where;
    }
    EXPECT_FALSE(fs::exists(scratch / "data"));
  }
}

// The level start-up's diagnostics (layout printouts, the builder's steps, the grid's extent) are
// written at the debug level only; the game's own lines stay at the information level.
TEST_F(DungeonRun, TheLevelStartUpDiagnosticsAreWrittenAtTheDebugLevelOnly) {
  for (engine::LogLevel level : {engine::LogLevel::Info, engine::LogLevel::Debug}) {
    SCOPED_TRACE(engine::Log::LevelName(level));
    scratch.Clear();
    log.Clear();
    Options o = Visit("Hero");
    o.logLevel = level;
    ASSERT_EQ(Run(o), kExitOk) << err.str();
    const bool debug = level == engine::LogLevel::Debug;
    EXPECT_EQ(log.ContainsSubstring(engine::LogLevel::Debug, "\nDungeonCreator1\n"), debug);
    EXPECT_EQ(log.ContainsSubstring(engine::LogLevel::Debug, "\nWIDTH: "), debug);
    EXPECT_EQ(log.ContainsSubstring(engine::LogLevel::Debug, "finished seed: "), debug);
    for (const engine::LogEntry& entry : log.Entries())
      if (entry.level != engine::LogLevel::Debug) {
        EXPECT_EQ(entry.text.find("DungeonCreator1"), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find("WIDTH: "), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find(" r[0]: "), std::string::npos) << entry.text;
      }
    EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "[StartupTiming startup] tileCreation="));
    EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "Level layout seed: "));
    EXPECT_EQ(engine::Log::Level(), engine::LogLevel::Info);  // the setting ended with the run
  }
}

TEST_F(DungeonRun, AQuitRequestEndsTheMenuWithItsShutDownLine) {
  Options o = Headless();
  EXPECT_EQ(Run(o, [this] { return framesAsked > 5; }), kExitOk);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "PHASE: Shut-down requested"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "PHASE: Shut-down after 5 frames"));
}

TEST_F(DungeonRun, AQuitRequestDuringTheVisitDrainsItsSavesAndFails) {
  // The quit comes right after the first save was handed to the writer.
  game::SaveIoWorker::RequestState queued;
  auto saveQueued = [&queued] {
    if (game::GameData::IsInstanceSet() && game::GameData::Instance().lastSaveOutcome)
      queued = game::GameData::Instance().lastSaveOutcome->commit;
    return queued != nullptr;
  };
  EXPECT_EQ(Run(Visit("Hero"), saveQueued), kExitFailure);
  EXPECT_NE(err.str().find("it was interrupted"), std::string::npos) << err.str();
  // Written, and the writer idle, before the run returns.
  ASSERT_NE(queued, nullptr);
  EXPECT_TRUE(queued->Succeeded());
  EXPECT_TRUE(game::SaveIoWorker::IsIdle());
  EXPECT_FALSE(FilesIn(scratch / "data/Saves").empty());
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "PHASE: Shut-down after "));
}

// One game per data folder: while another process holds the folder's lock (the engine's lock, as
// a running game holds it), a game started on it is refused with the folder named and writes
// nothing; once that process is killed, the lock it held is gone with it and the next game starts.
TEST_F(DungeonRun, ASecondGameOnTheSameDataFolderIsRefusedUntilTheFirstEnds) {
  fs::create_directories(scratch / "data");
  engine::testing::FolderLockedElsewhere first(scratch / "data");
  ASSERT_TRUE(first.held());
  Options o = Visit("Hero");
  EXPECT_EQ(Run(o), kExitFailure);
  EXPECT_EQ(err.str(), "dungeon: the data folder " + scratch / "data" +
                           " is in use by another game; quit that one or give another folder (--data-dir)\n");
  EXPECT_EQ(FilesIn(scratch / "data"), std::vector<std::string>{engine::FolderLock::kFileName});
  EXPECT_TRUE(first.Kill());
  err.str("");
  EXPECT_EQ(Run(o), kExitOk) << err.str();
  EXPECT_FALSE(FilesIn(scratch / "data/Saves").empty());
}

// A data folder that refuses every write (read-only, or full): a run of the menu alone still ends
// well, as nothing needed saving.
TEST_F(DungeonRun, AMenuRunOnAFolderThatRefusesEveryWriteStillEndsWell) {
  fs::create_directories(scratch / "data");
  for (engine::FileOp op : {engine::FileOp::CreateDirectory, engine::FileOp::WriteText, engine::FileOp::WriteBytes,
                            engine::FileOp::Open, engine::FileOp::Copy, engine::FileOp::Move, engine::FileOp::Rename,
                            engine::FileOp::Replace, engine::FileOp::WriteAtomic, engine::FileOp::Delete})
    engine::FileFaults::Add({.op = op, .path = scratch / "data", .kind = engine::FileFailure::AccessDenied, .count = -1,
                             .message = "Read-only file system"});
  Options o = Headless();
  o.frames = 120;
  EXPECT_EQ(Run(o), kExitOk) << err.str();
  engine::FileFaults::Reset();
}

// ---- Autoplay: the floor played through the virtual input source ----

// Every file under the folder, relative to it, in name order.
std::vector<std::string> FilesUnder(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  if (fs::is_directory(folder, ec))
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (!entry.is_directory()) names.push_back(fs::relative(entry.path(), folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

class Autoplay : public DungeonRun {
 protected:
  Options Play(game::CharacterClass cls, std::uint32_t seed) const {
    Options o = Visit("Hero");
    o.newCharacterClass = cls;
    o.seed = seed;
    o.autoplay = true;
    return o;
  }
  // The summary line of one run in a fresh data folder, with its exit status.
  std::pair<int, std::string> Summary(const Options& o) {
    scratch.Clear();
    out.str("");
    err.str("");
    const int code = Run(o);
    return {code, out.str()};
  }
};

TEST_F(Autoplay, ASeedGivesOneRunAndItsSummaryLine) {
  Options o = Play(game::CharacterClass::WARDEN, 7);
  o.frames = 3000;
  const auto first = Summary(o);
  const auto second = Summary(o);
  EXPECT_EQ(first, second);
  const std::string& line = first.second;
  EXPECT_EQ(line.rfind("autoplay: seed 7, layout ", 0), 0u) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
  for (const char* part : {" frames, ", " cells walked, ", " kill", " damage dealt, ", " damage taken, ",
                           " items picked up: "})  // "1 kill" or "N kills"
    EXPECT_NE(line.find(part), std::string::npos) << line << " lacks " << part;
  // The hero walked: the driver's presses reached the hero controller.
  EXPECT_EQ(line.find(" 0 cells walked"), std::string::npos) << line;
  EXPECT_TRUE(onManualClock);
}

// Seed 1 is completed by every class under the default scheme, scheme eight, whose driver holds
// the movement stick and rests a hurt hero between fights (the Ranger and the Mage die there
// without the rests); under a grid scheme chosen for the run, whose driver taps steps and turns,
// the run ends on the floor (completed or dead, never at the frame cap) after walking it. Each run
// is the same twice over, and the two schemes walk the floor differently.
TEST_F(Autoplay, SeedOneCompletesForEveryClassUnderSchemeEightAndEndsUnderAGridScheme) {
#ifdef DUNGEON_SANITIZED
  // A floor takes seconds under the sanitizers: one class there, every class in the optimised build.
  const game::CharacterClass classes[] = {game::CharacterClass::WARDEN};
#else
  const game::CharacterClass classes[] = {game::CharacterClass::WARDEN, game::CharacterClass::RANGER,
                                          game::CharacterClass::MAGE};
#endif
  for (const game::CharacterClass cls : classes) {
    std::string lines[2];
    for (const bool grid : {false, true}) {
      SCOPED_TRACE(std::string(game::ToString(cls)) + (grid ? " under scheme 2" : " under the default"));
      Options o = Play(cls, 1);
      if (grid) o.controlScheme = game::ControlScheme::BUTTONS_STRAFING_BOTTOM;
      log.Clear();
      const auto first = Summary(o);
      EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info,
                               grid ? "ANALYTICS: SetControlsUserProperty: BUTTONS_STRAFING_BOTTOM"
                                    : "ANALYTICS: SetControlsUserProperty: JOYSTICK_MOVEMENT_LEFT_FREE"))
          << "the scheme the hero played";
      EXPECT_EQ(first.first, kExitOk) << err.str();
      if (grid)
        EXPECT_TRUE(first.second.find(": completed\n") != std::string::npos ||
                    first.second.find(": died\n") != std::string::npos)
            << first.second;
      else
        EXPECT_NE(first.second.find(": completed\n"), std::string::npos) << first.second;
      EXPECT_EQ(first.second.find(" 0 cells walked"), std::string::npos) << first.second;
      EXPECT_EQ(Summary(o), first);
      lines[grid ? 1 : 0] = first.second;
    }
    EXPECT_NE(lines[0], lines[1]) << "both runs played the same scheme";
  }
}

// More floors than one: after the tutorial the driver takes the level-end screen's reward and the
// loading screen's Continue by focus and submit, as a player goes on, and plays what loads next:
// the city, where it uses the gate and presses its dialog's next-floor button, then the first
// floor. A second line tells the whole run, the same twice over.
TEST_F(Autoplay, AfterACompletedFloorTheRunGoesOnThroughTheScreensAndTellsTheWholeRun) {
  Options o = Play(game::CharacterClass::WARDEN, 1);
  o.floors = 2;
  // Against the balance model's enemies seed 1's tutorial with its four chests opened takes 16,533
  // frames and the first floor starts between 18,500 and 19,000 (measured); 21,000 leaves a margin
  // and still ends before the first floor's first kill.
  o.frames = 21000;
  log.Clear();
  const auto first = Summary(o);
  EXPECT_EQ(first.first, kExitFailure);  // the frames ran out before the second floor
  for (const char* phase : {"PHASE: Complete level dialog shown", "PHASE: Loading screen - activate",
                            "PHASE: Level started: STONEFORGE, next floor (MINES_1) - on NORMAL", "PHASE: Show ingame menu",
                            "PHASE: Saving player data finished : CITY_TO_DUNGEON",
                            "PHASE: Level started: MINES_1 - DUNGEON on NORMAL"})
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, phase)) << phase;
  const std::string& lines = first.second;
  ASSERT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
  const std::string run = lines.substr(lines.find('\n') + 1);
  EXPECT_EQ(run.rfind("autoplay run: 1 of 2 floors completed, hero level 2, 3 kills, 0 deaths, ", 0), 0u) << run;
  EXPECT_NE(run.find(" quests completed, 21000 frames: frame cap\n"), std::string::npos) << run;
  EXPECT_EQ(Summary(o), first);
}

// A second autoplay run of a saved character on its data folder loads it through the load window
// and plays on from its save; a class other than the saved one is refused before anything is
// played or written.
TEST_F(Autoplay, ASavedCharacterIsLoadedAndPlayedOnUnlessItsClassDiffers) {
  Options o = Play(game::CharacterClass::WARDEN, 1);
  o.frames = 3000;
  Summary(o);  // the hero's first save is on its tutorial floor
  const auto saves = FilesUnder(scratch / "data/Saves");
  ASSERT_EQ(saves.size(), 1u);

  Options other = o;
  other.newCharacterClass = game::CharacterClass::MAGE;
  out.str("");
  err.str("");
  EXPECT_EQ(Run(other), kExitFailure);
  EXPECT_NE(err.str().find("the character \"Hero\" is a WARDEN, not a MAGE"), std::string::npos) << err.str();
  EXPECT_EQ(FilesUnder(scratch / "data/Saves"), saves);

  out.str("");
  err.str("");
  log.Clear();
  Run(o);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "PHASE: Load character clicked: Hero"));
  EXPECT_FALSE(log.ContainsSubstring(engine::LogLevel::Error, "Refused new character name"));
  EXPECT_EQ(out.str().rfind("autoplay: seed 1, layout ", 0), 0u) << out.str();
  EXPECT_EQ(FilesUnder(scratch / "data/Saves"), saves) << "no second character";
}

// Under scheme eight a chest is opened once the game offers it from beside: on seed 2 the Warden
// opens the floor's open chest and picks up what it gives.
TEST_F(Autoplay, UnderSchemeEightTheChestTheGameOffersIsOpened) {
  const auto [code, line] = Summary(Play(game::CharacterClass::WARDEN, 2));
  EXPECT_EQ(code, kExitOk) << err.str();
  EXPECT_NE(line.find(": completed\n"), std::string::npos) << line;
  EXPECT_EQ(line.find(" 0 items picked up"), std::string::npos) << line;
}

// The class's set-up draws before the floor is built; the floor's layout comes from the seed alone.
TEST_F(Autoplay, ASeedGivesOneFloorWhateverTheClass) {
  for (const std::uint32_t seed : {1u, 2u}) {
    std::vector<std::string> layouts;
    for (const game::CharacterClass cls :
         {game::CharacterClass::WARDEN, game::CharacterClass::RANGER, game::CharacterClass::MAGE}) {
      Options o = Play(cls, seed);
      o.frames = 1500;
      const std::string line = Summary(o).second;
      const std::size_t from = line.find(", layout ") + 9, to = line.find(", ", from);
      ASSERT_NE(to, std::string::npos) << line;
      layouts.push_back(line.substr(from, to - from));
    }
    EXPECT_NE(layouts[0], "-") << "seed " << seed << ": no floor was built";
    EXPECT_EQ(layouts, std::vector<std::string>(3, layouts[0])) << "seed " << seed;
  }
}

TEST_F(Autoplay, AFrameCapEndsTheRunWithFailure) {
  Options o = Play(game::CharacterClass::RANGER, 3);
  o.frames = 1800;  // the front end takes about 1,155 frames: the cap falls on the floor
  const auto [code, line] = Summary(o);
  EXPECT_EQ(code, kExitFailure);
  EXPECT_NE(line.find(": frame cap\n"), std::string::npos) << line;
  EXPECT_NE(err.str().find("the autoplay did not end the floor: frame cap after "), std::string::npos) << err.str();
  // The quit save's end is in the log, which the quit has switched off by then; the first save's
  // upload, deferred until the write is on disk as always, is no warning.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "PHASE: Saving player data finished : ON_APPLICATION_QUIT"));
  EXPECT_FALSE(log.ContainsSubstring(engine::LogLevel::Warning, "Cloud upload deferred"));
}

// What a run leaves in the data folder: the preferences, the character's save and its backups under
// the game's names, enciphered, and each one deciphers to the character's record.
// A save of the run that does not reach the disk (the save folder refuses its writes, as a
// read-only or full folder does, from the second save on) ends the autoplay with the save's reason
// in its summary, long before the frame cap, instead of going round the city until the cap; the
// log says the save failed.
TEST_F(Autoplay, ASaveThatFailsEndsTheRunWithItsReason) {
  Options o = Play(game::CharacterClass::WARDEN, 1);
  o.floors = 3;
  o.frames = 60000;
  engine::FileFaults::Add({.op = engine::FileOp::Open,
                           .path = "/Saves/",
                           .kind = engine::FileFailure::AccessDenied,
                           .count = -1,
                           .skip = 1,
                           .message = "Read-only file system"});
  log.Clear();
  const auto [code, lines] = Summary(o);
  engine::FileFaults::Reset();
  EXPECT_EQ(code, kExitFailure);
  const std::string first = lines.substr(0, lines.find('\n'));
  EXPECT_NE(first.find(": save failed: "), std::string::npos) << lines;
  EXPECT_NE(first.find("Read-only file system"), std::string::npos) << lines;
  const std::size_t framesAt = first.find(" frames, ");
  ASSERT_NE(framesAt, std::string::npos);
  const std::size_t start = first.rfind(", ", framesAt) + 2;
  EXPECT_LT(std::stoi(first.substr(start, framesAt - start)), *o.frames / 2) << first;
  EXPECT_NE(err.str().find("save failed"), std::string::npos) << err.str();
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "PHASE: Saving player data failed : "));
}

TEST_F(Autoplay, TheDataFolderHoldsOnlyTheGamesEncipheredFiles) {
  Options o = Play(game::CharacterClass::MAGE, 11);
  o.frames = 1500;
  Summary(o);
  const std::vector<std::string> files = FilesUnder(scratch / "data");
  ASSERT_FALSE(files.empty());
  game::BuildSettings::UseFile(game::BuildSettings::DefaultFilePath());
  const game::EncryptionUtils cipher;
  int saves = 0;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const fs::path path(file);
    const std::string name = path.filename().string();
    if (file == "prefs.dat" || file == engine::FolderLock::kFileName) continue;
    const std::string folder = path.parent_path().string();
    if (folder == "Saves") {
      EXPECT_TRUE(game::GameSave::IsSaveFileName(name));
      EXPECT_EQ(game::GameSave::GetCharacterName(name), "Hero");
    } else if (folder == "backup_saves/Hero") {
      EXPECT_TRUE(game::GameSave::BackupSaveName(name));
    } else {
      ADD_FAILURE() << "not a file the game writes";
      continue;
    }
    ++saves;
    std::ifstream in(scratch / ("data/" + file), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a backup may start with the UTF-8 mark
    EXPECT_EQ(text.find("Hero"), std::string::npos) << "stored in the clear";
    const std::string record = cipher.DecryptString(text);
    EXPECT_EQ(record.front(), '{');
    EXPECT_NE(record.find("\"Hero\""), std::string::npos);
  }
  EXPECT_GE(saves, 2);
}

// A hero held at 1 health dies on its floor; what its death leaves follows the death rules. A
// hero keeps its save, which counts the deaths: each restarts the floor and the run plays on
// until the third; a hardcore hero's first death ends the run, its save is renamed out of the
// game's saves and its id joins the dead list, so that it cannot be loaded again.
TEST_F(Autoplay, AWeakenedHeroDiesAndItsSavesFollowTheDeathRules) {
  for (const bool hardcore : {false, true}) {
    SCOPED_TRACE(hardcore ? "hardcore" : "not hardcore");
    log.Clear();
    Options o = Play(game::CharacterClass::WARDEN, 5);
    o.hardcore = hardcore;
    o.testHeroHealth = 1;
    o.frames = 20000;
    const auto [code, line] = Summary(o);
    EXPECT_EQ(code, kExitOk) << err.str();
    EXPECT_NE(line.find(": died\n"), std::string::npos) << line;
    EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "PHASE: Hero died: Hero, killed by "));

    game::BuildSettings::UseFile(game::BuildSettings::DefaultFilePath());
    const game::EncryptionUtils cipher;
    std::vector<std::string> saves, deleted;
    for (const std::string& name : FilesIn(scratch / "data/Saves"))
      (name.ends_with(".deleted") ? deleted : saves).push_back(name);
    ASSERT_EQ(saves.size() + deleted.size(), 1u) << "one file of the character";
    const std::string file = hardcore ? (deleted.empty() ? "" : deleted[0]) : (saves.empty() ? "" : saves[0]);
    ASSERT_FALSE(file.empty()) << (hardcore ? "the save is not renamed" : "the save is gone");
    EXPECT_EQ(game::GameSave::GetCharacterName(file), "Hero");
    std::ifstream in(scratch / ("data/Saves/" + file), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // the renamed save may start with the UTF-8 mark
    const auto record = nlohmann::json::parse(cipher.DecryptString(text));
    EXPECT_EQ(record.at("hardcore"), hardcore);
    const std::string id = record.at("playerId");
    ASSERT_FALSE(id.empty());
    if (!hardcore) {
      EXPECT_EQ(record.at("charDeaths"), 3);
    } else {
      // Its backups keep the name taken; a new hero of that name is told why.
      err.str("");
      Options again = Visit("Hero");
      again.hardcore = true;
      EXPECT_EQ(Run(again), kExitFailure);
      EXPECT_NE(err.str().find("the hardcore hero \"Hero\" is dead and its save is set aside as \"" + file + "\""),
                std::string::npos)
          << err.str();
      EXPECT_EQ(FilesIn(scratch / "data/Saves"), std::vector<std::string>{file});
    }
    EXPECT_EQ(log.Contains(engine::LogLevel::Info, "PHASE: Restart level"), !hardcore);

    // The preferences of the data folder, read as the game's next start would.
    engine::RuntimeOptions ro;
    ro.persistentDataPath = scratch / "data";
    engine::Runtime next(std::move(ro));
    const std::vector<std::string> dead = game::GamePrefs::LoadStringList(game::GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST);
    EXPECT_EQ(std::count(dead.begin(), dead.end(), id), hardcore ? 1 : 0);
  }
}

TEST(QuitSignals, SigintAndSigtermAreCaught) {
  for (int signal : {SIGINT, SIGTERM}) {
    ResetQuitSignal();
    InstallQuitSignalHandlers();
    EXPECT_FALSE(QuitSignalled());
    std::raise(signal);  // delivered to this thread before raise returns
    EXPECT_TRUE(QuitSignalled()) << signal;
  }
  ResetQuitSignal();
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

}  // namespace
}  // namespace dungeon_app

namespace dungeon_app {
namespace {

// Two devices of one account: a character played and saved on one data folder reaches the cloud
// folder, and a fresh data folder on the same cloud folder restores it at start-up, ready to load.
TEST_F(DungeonRun, AFreshDataFolderOnTheSameCloudFolderRestoresTheCharacterAndItLoads) {
  Options first = Visit("Hero");
  first.cloudDir = scratch / "cloud";
  ASSERT_EQ(Run(first), kExitOk) << err.str();
  std::vector<std::string> cloudFiles = FilesIn(scratch / "cloud");
  std::sort(cloudFiles.begin(), cloudFiles.end());
  EXPECT_EQ(cloudFiles, (std::vector<std::string>{"4865726f.data", "4865726f.desc"}));  // the saved game "Hero"

  Options fresh = Headless();
  fresh.dataDir = scratch / "fresh";
  fresh.cloudDir = first.cloudDir;
  fresh.frames = 300;
  ASSERT_EQ(Run(fresh), kExitOk) << err.str();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                           "PHASE: Cloud recovery offer taken: restoring the characters from the cloud"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "PHASE: Restore saves - count: 1"));
  EXPECT_EQ(FilesIn(scratch / "fresh/Saves"), std::vector<std::string>{"Hero_3_1_1_1_24_1_0.save"});

  // The game's own load of the character on the fresh folder.
  engine::RuntimeOptions ro;
  ro.persistentDataPath = scratch / "fresh";
  ro.dataPath = DUNGEON_ASSETS;
  engine::Runtime rt(std::move(ro));
  game::BuildSettings::UseFile(game::BuildSettings::DefaultFilePath());
  auto& data = rt.CreateObject("GameData").AddComponent<game::GameData>();
  const std::shared_ptr<game::IPlayerData> loaded = data.LoadPlayerData("Hero", false);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetPlayerName(), std::optional<std::string>("Hero"));
}

// The main menu of a device with the game services' account: the services' start-up holds the
// platform ticket through the silent sign-in, the login kicks the leaderboard (a raw report of 0,
// then the sync of the points earned before), the shared restore cycle runs with its two retries
// of an empty cloud, and start-up settles only after the ticket was released.
TEST_F(DungeonRun, WithACloudFolderTheMenuSignsInReportsSyncsAndRunsTheRestoreCycle) {
  {
    // A level finished earlier, signed out: its points wait for the next sign-in.
    engine::RuntimeOptions ro;
    ro.persistentDataPath = scratch / "data";
    engine::Runtime earlier(std::move(ro));
    game::GamePrefs::SaveBool(game::GamePrefKey::LEADERBOARD_SEASON_2_FIRST_VISIT_DONE, true);
    game::GamePrefs::SaveLong(game::GamePrefKey::USER_SCORE_BONUS, 40);
  }
  Options o = Headless();
  o.cloudDir = scratch / "cloud";
  o.frames = 3400;  // past the second retry, 20 s after the first restore
  std::vector<int> heldFrames;
  ASSERT_EQ(Run(o,
                [&] {
                  if (game::StartupWorkCoordinator::HasPending("platform-services"))
                    heldFrames.push_back(engine::Runtime::Current().frameCount());
                  return false;
                }),
            kExitOk)
      << err.str();

  const std::string board = "LEADERBOARD_SEASON_2";
  const std::vector<std::string> steps = {
      "MobileServicesInitializer - startup routine begins",
      "MobileServicesInitializer - firstTimeSignIn: True autoSignIn: False",
      "PHASE: Google play games login success",
      "LSR|LOGIN_KICK leaderboard=" + board,
      "LSR|RAW_REPORT score=0 leaderboard=" + board,
      "LSR|SYNC_START leaderboard=" + board + " bonus=40",
      "RestoreSharedDataFromCloud - Calling cloud save to google play for restore all shared data and save local "
      "saves to cloud",
      "MobileServicesInitializer - startup routine ended",
      "LSR|LOGIN_RAW_CALLBACK success=true leaderboard=" + board,
      "LSR|3 REPORT_RESULT: success=true reportedScore=40",
      "CUR|4 FINAL SCORE: 40 rank=1",
      "BES|10 Going trough user profile: Player id: local-player",
      "Start-up: settled in frame ",
      "PHASE: Retrying 1st. RestoreSharedDataFromCloud after 10 seconds",
      "PHASE: Retrying 2nd. RestoreSharedDataFromCloud after 20 seconds",
  };
  // The restore's fetch of the empty cloud: once at first and once for each retry.
  const std::string fetched = "PHASE: FetchOpenReadRestoreSharedDataCloudSavesCallbackAndSaveLocalSavesToCloud "
                              "cloudSaves: 0";
  std::size_t next = 0;
  int settledFrame = -1, fetches = 0;
  for (const std::string& text : log.Texts(engine::LogLevel::Info)) {
    if (next < steps.size() && text.rfind(steps[next], 0) == 0) ++next;
    if (text.rfind("Start-up: settled in frame ", 0) == 0) settledFrame = std::stoi(text.substr(27));
    fetches += text.rfind(fetched, 0) == 0;
  }
  EXPECT_EQ(next, steps.size()) << "missing or out of order: " << (next < steps.size() ? steps[next] : "");
  EXPECT_EQ(fetches, 3);
  ASSERT_FALSE(heldFrames.empty());
  EXPECT_LT(heldFrames.back(), settledFrame);
  EXPECT_EQ(heldFrames.back() - heldFrames.front() + 1, static_cast<int>(heldFrames.size())) << "held once";
}

// A file of scripted answers reaches the running game: the menu's start-up fetch applies a
// remote-values file (a key the file names reads its value, one it does not keeps its default),
// the start-up restore brings back what a store-outcomes file says the account owns. A malformed,
// unreadable or absent file ends the run before it starts, naming the file and its line.
TEST_F(DungeonRun, AFileOfAnswersScriptsTheRunAndARefusedOneEndsItBeforeItStarts) {
  struct Refused {
    std::string name;  // in the case's folder; none written for "absent.txt"
    std::string text;
    std::string message;  // standard error, whole (`exact`) or its start
    bool exact;
  };
  struct Case {
    std::string flag;
    std::string folder;
    std::string Options::*file;
    std::string good;
    // Read before every frame of the good run, inside its runtime.
    std::function<void()> read;
    // After the good run: what it read, and its log.
    std::function<void()> check;
    std::vector<Refused> refused;
  };
  int number = 0, restores = 0;
  bool switched = false, fallback = false;
  const Case cases[] = {
      {"--remote-values",
       "values",
       &Options::remoteValuesFile,
       "# switched for this run\nTEST_REMOTE_NUMBER = 7\nTEST_REMOTE_SWITCH = true\n",
       [&] {
         const platform::IRemoteConfigService& remote = platform::RemoteConfig::Get();
         number = remote.GetInt("TEST_REMOTE_NUMBER", 0);
         switched = remote.GetBool("TEST_REMOTE_SWITCH", false);
         fallback = remote.GetInt("TEST_REMOTE_UNNAMED", 3) == 3;
       },
       [&] {
         EXPECT_EQ(number, 7);
         EXPECT_TRUE(switched);
         EXPECT_TRUE(fallback);
         EXPECT_TRUE(
             log.Contains(engine::LogLevel::Info, "Start-up: remote values " + scratch / "values/good.txt" + " (2 keys)"));
       },
       {{"bad.txt", "TEST_REMOTE_NUMBER = 7\nno equals sign\n",
         "dungeon: --remote-values " + scratch / "values/bad.txt" + ": line 2: \"key = value\" expected\n", true},
        {"absent.txt", "", "dungeon: --remote-values " + scratch / "values/absent.txt" + ": ", false}}},
      {"--store-outcomes",
       "store",
       &Options::storeOutcomesFile,
       "# this run's answers\ncompleted\ncancelled\nowned No Ads\n",
       [&] { restores = platform::StoreClient::StandIn().RestoreCalls(); },
       [&] {
         EXPECT_EQ(restores, 1);
         EXPECT_TRUE(
             log.Contains(engine::LogLevel::Info, "Start-up: store outcomes " + scratch / "store/good.txt" + " (2 purchases)"));
         EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "PHASE: Restore purchases: completed"));
         EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "Product_No_Ads was purchased"));
       },
       {{"bad.txt", "completed\nbought\n", "dungeon: --store-outcomes " + scratch / "store/bad.txt" + ": line 2: ", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    fs::create_directories(scratch / c.folder);
    std::ofstream(scratch / (c.folder + "/good.txt")) << c.good;
    Options o = Headless();
    o.frames = 600;
    o.*c.file = scratch / (c.folder + "/good.txt");
    ASSERT_EQ(Run(o,
                  [&c] {
                    c.read();
                    return false;
                  }),
              kExitOk);
    c.check();
    for (const Refused& r : c.refused) {
      SCOPED_TRACE(r.name);
      const std::string path = scratch / (c.folder + "/" + r.name);
      if (r.name != "absent.txt") std::ofstream(path) << r.text;
      err.str("");
      o.*c.file = path;
      EXPECT_EQ(Run(o), kExitFailure);
      if (r.exact) {
        EXPECT_EQ(err.str(), r.message);
      } else {
        EXPECT_EQ(err.str().rfind(r.message, 0), 0u) << err.str();
      }
    }
  }
}

// Without a cloud folder the menu has no game services: signed out, no start-up of theirs and no
// leaderboard; offline, the remote configuration's start-up attempt gives up before its fetch, and
// start-up settles after it.
TEST_F(DungeonRun, WithoutACloudFolderTheMenuStaysSignedOut) {
  Options o = Headless();
  o.frames = 600;
  bool held = false;
  ASSERT_EQ(Run(o,
                [&] {
                  held = held || game::StartupWorkCoordinator::HasPending("platform-services") ||
                         game::StartupWorkCoordinator::HasPending("leaderboard-initial-load");
                  return false;
                }),
            kExitOk);
  EXPECT_FALSE(held);
  const std::vector<std::string> texts = log.Texts(engine::LogLevel::Info);
  const auto fetched =
      std::find(texts.begin(), texts.end(), "[RemoteConfigManager] attempt_failed reason=offline_before_fetch attempt=1");
  const auto settled = std::find_if(texts.begin(), texts.end(), [](const std::string& text) {
    return text.rfind("Start-up: settled in frame ", 0) == 0;
  });
  ASSERT_NE(fetched, texts.end()) << "the start-up attempt of remote configuration";
  ASSERT_NE(settled, texts.end());
  EXPECT_LT(fetched - texts.begin(), settled - texts.begin()) << "start-up settles after the attempt";
  for (const char* part : {"MobileServicesInitializer", "LSR|LOGIN", "BES|", "CUR|", "RestoreSharedDataFromCloud"})
    EXPECT_FALSE(log.ContainsSubstring(engine::LogLevel::Info, part)) << part;
}

// A seeded self-check must play one run whenever it starts: its clock starts at noon of the wall
// clock's day, so a two-hour act never meets the shops' midnight change; other headless runs keep
// the wall clock's time.
TEST(HeadlessClock, ASelfCheckStartsAtNoonOfTheDayAndAPlainRunAtTheWallClock) {
  constexpr std::int64_t kDay = engine::TimeSpan::TicksPerDay, kHour = kDay / 24;
  const std::int64_t midnight = engine::DateTime(2027, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc).Ticks();
  struct Case {
    const char* what;
    bool autoplay, tour;
    std::int64_t wall, expected;
  };
  const Case cases[] = {
      {"the autoplay a minute before midnight", true, false, midnight + kDay - kHour / 60, midnight + kDay / 2},
      {"the autoplay just after midnight", true, false, midnight + 1, midnight + kDay / 2},
      {"the tour in the afternoon", false, true, midnight + 15 * kHour, midnight + kDay / 2},
      {"a plain headless run", false, false, midnight + 23 * kHour, midnight + 23 * kHour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Options o;
    o.headless = true;
    o.autoplay = c.autoplay;
    o.tour = c.tour;
    EXPECT_EQ(HeadlessClockStart(c.wall, o), c.expected);
  }
}

}  // namespace
}  // namespace dungeon_app
