// The start-up repair of what interrupted writes leave behind, and a save stopped at every step
// of the writer's protocol followed by a restart that must find the newest complete save.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "types/GamePrefKey.h"
#include "engine/core/Threads.h"
#include "engine/services/Crypto.h"
#include "session/GamePrefs.h"
#include "session/SaveOrderNote.h"
#include "session/tests/SaveTestWorld.h"

namespace game {
namespace {

using engine::LogLevel;
using save_test::Hero;
using session_test::Exists;
using session_test::ReadText;

const char* kHeroFile = "Hero_2_12_1_5_24_2_0.save";

TEST(StartupRepair, ALoneRollbackGoesBackAndLeftoverTmpFilesGo) {
  session_test::Scratch dir;
  const std::string saves = dir / "Saves";
  const std::string target = saves + "/" + kHeroFile;
  const std::string keptTarget = saves + "/Other_1_3_1_2_24_2_0.save";
  const std::string backups = dir / "backup_saves/Hero";
  session_test::Write(target + ".rollback", "previous content");
  session_test::Write(keptTarget, "current");
  session_test::Write(keptTarget + ".rollback", "older");
  session_test::Write(saves + "/" + kHeroFile + ".tmp", "half");
  session_test::Write(backups + "/" + kHeroFile + "__1766050000.tmp", "half");
  session_test::Write(backups + "/deeper/x.tmp", "not touched");
  session_test::Write(dir / "Recovery/RecoveryFile.tmp", "half");
  session_test::Write(dir / "Recovery/RecoveryFile.rollback", "shared");

  engine::LogCapture log;
  save_test::World world(dir.path());
  EXPECT_EQ(ReadText(target), "previous content");
  EXPECT_FALSE(Exists(target + ".rollback"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Recovered save from rollback: " + target + ".rollback -> " + target));
  // A rollback whose target exists stays for the load recovery.
  EXPECT_EQ(ReadText(keptTarget), "current");
  EXPECT_EQ(ReadText(keptTarget + ".rollback"), "older");
  EXPECT_FALSE(Exists(saves + "/" + kHeroFile + ".tmp"));
  EXPECT_FALSE(Exists(backups + "/" + kHeroFile + "__1766050000.tmp"));
  EXPECT_TRUE(Exists(backups + "/deeper/x.tmp"));
  EXPECT_FALSE(Exists(dir / "Recovery/RecoveryFile.tmp"));
  EXPECT_EQ(ReadText(dir / "Recovery/RecoveryFile"), "shared");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Cleaned up stale tmp file: " + saves + "/" + kHeroFile + ".tmp"));
}

TEST(StartupRepair, OnlyTheGamesOwnNamesAreRepairedAndNothingThroughALinkOutOfTheDataFolder) {
  session_test::Scratch dir;
  session_test::Scratch outside;
  const std::string saves = dir / "Saves";
  const std::string ownTmp = saves + "/" + kHeroFile + ".tmp";
  session_test::Write(ownTmp, "half");
  // Files the game did not write, in the game's folders.
  const std::vector<std::string> foreign = {
      saves + "/notes.tmp",
      saves + "/Hero_notes.save.tmp",
      saves + "/Hero_2_12_1_5_24_2_0.save.old.tmp",
      saves + "/photo.jpg.rollback",
      dir / "Recovery/other.tmp",
      dir / "backup_saves/Hero/readme.tmp",
      dir / "backup_saves/Hero/Hero_2_12_1_5_24_2_0.save__later.tmp",
  };
  for (const std::string& path : foreign) session_test::Write(path, "mine");
  // A character folder linked to somebody else's folder, holding names the game would repair.
  const std::string theirTmp = outside / (std::string(kHeroFile) + "__1766050000.tmp");
  const std::string theirRollback = outside / (std::string(kHeroFile) + "__1766050000.rollback");
  session_test::Write(theirTmp, "theirs");
  session_test::Write(theirRollback, "theirs");
  std::filesystem::create_directory_symlink(outside.path(), dir / "backup_saves/Linked");
  // A link that stays inside the data folder is followed.
  const std::string insideTmp = dir / ("Elsewhere/" + std::string(kHeroFile) + "__1766050000.tmp");
  session_test::Write(insideTmp, "half");
  std::filesystem::create_directory_symlink(dir / "Elsewhere", dir / "backup_saves/Inside");

  engine::LogCapture log;
  save_test::World world(dir.path());
  EXPECT_FALSE(Exists(ownTmp));
  for (const std::string& path : foreign) EXPECT_EQ(ReadText(path), "mine") << path;
  EXPECT_FALSE(Exists(saves + "/photo.jpg"));
  EXPECT_EQ(ReadText(theirTmp), "theirs");
  EXPECT_EQ(ReadText(theirRollback), "theirs");
  EXPECT_FALSE(Exists(outside / (std::string(kHeroFile) + "__1766050000")));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Start-up repair skipped a folder that leads out of the data folder: " +
                                                  dir / "backup_saves/Linked"));
  EXPECT_FALSE(Exists(insideTmp));
}

TEST(StartupRepair, NothingIsRepairedThroughASaveFolderLinkedOutOfTheDataFolder) {
  session_test::Scratch dir;
  session_test::Scratch outside;
  const std::string theirTmp = outside / (std::string(kHeroFile) + ".tmp");
  const std::string theirRollback = outside / (std::string(kHeroFile) + ".rollback");
  session_test::Write(theirTmp, "theirs");
  session_test::Write(theirRollback, "theirs");
  std::filesystem::create_directory_symlink(outside.path(), dir / "Saves");
  save_test::World world(dir.path());
  EXPECT_EQ(ReadText(theirTmp), "theirs");
  EXPECT_EQ(ReadText(theirRollback), "theirs");
  EXPECT_FALSE(Exists(outside / kHeroFile));
}

TEST(StartupRepair, ABakBesideASaveThatLoadsGoesAndOneWithoutStaysForTheLoadingChain) {
  session_test::Scratch dir;
  std::string current, previous, other;
  {
    // Resolves the folders and makes the stored texts; the game then starts again.
    save_test::World setup(dir.path());
    current = save_test::World::StoredText(Hero("Hero", 12, 200));
    previous = save_test::World::StoredText(Hero("Hero", 12, 100));
    other = save_test::World::StoredText(Hero("Other", 12, 300));
  }
  const std::string saves = dir / "Saves";
  const std::string hero = saves + "/" + kHeroFile;
  session_test::Write(hero, current);
  session_test::Write(hero + ".bak", previous);
  const std::string heroBackup = dir / ("backup_saves/Hero/" + std::string(kHeroFile) + "__1766050000");
  session_test::Write(heroBackup, current);
  session_test::Write(heroBackup + ".bak", previous);
  // Stopped before its new content was complete: the primary is empty, the ".bak" the save.
  const std::string damaged = saves + "/Other_2_12_1_5_24_2_0.save";
  session_test::Write(damaged, "");
  session_test::Write(damaged + ".bak", other);
  // Not deciphered, and no primary at all.
  const std::string unreadable = saves + "/Third_2_12_1_5_24_2_0.save";
  session_test::Write(unreadable, "1234567890 9876543210 1357924680");
  session_test::Write(unreadable + ".bak", other);
  const std::string lone = saves + "/Lone_2_12_1_5_24_2_0.save.bak";
  session_test::Write(lone, other);

  engine::LogCapture log;
  save_test::World world(dir.path());
  EXPECT_FALSE(Exists(hero + ".bak"));
  EXPECT_EQ(ReadText(hero), current);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Cleaned up settled bak file: " + hero + ".bak"));
  EXPECT_FALSE(Exists(heroBackup + ".bak"));
  EXPECT_EQ(ReadText(damaged + ".bak"), other);
  EXPECT_EQ(ReadText(unreadable + ".bak"), other);
  EXPECT_EQ(ReadText(lone), other);
  // The loading chain still finds the save in the kept ".bak".
  const std::shared_ptr<IPlayerData> loaded = world.data().LoadPlayerData("Other", false);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetMoney(), 300);
}

TEST(StartupRepair, MissingFoldersAreNoErrorAndStartUpSetsItsDefaults) {
  engine::LogCapture log;
  save_test::World world;
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_FALSE(log.ContainsSubstring(LogLevel::Info, "stale"));
  EXPECT_EQ(world.data().loadedCharacterName, "Test");
  EXPECT_EQ(world.data().loadPlayerDataVersion, 24);
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS_SAVED_TIME, -1), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "PHASE: Build number: 100663"));
  EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "PHASE: INAPPS enabled: "));
  EXPECT_EQ(world.data().GetEncryptionUtils(), &GamePrefs::encryptionUtils());
  ASSERT_NE(world.data().GetCurrentPlayerData(), nullptr);
  EXPECT_EQ(world.data().GetCurrentPlayerData()->GetRealDataVersion(), 0);  // an empty newest record
  EXPECT_EQ(GameData::MaxPlayerLevel(), 99);
}

TEST(StartupRepair, FocusQuitAndSmallQueries) {
  save_test::World world;
  engine::LogCapture log;
  world.rt().SendFocus(false);
  EXPECT_FALSE(world.data().isInForeground);
  world.rt().SendFocus(true);
  EXPECT_TRUE(world.data().isInForeground);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "PHASE: Application went to background"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "PHASE: Application went to foreground"));
  world.rt().SendQuit();
  EXPECT_FALSE(world.data().isInForeground);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "PHASE: Application quit - GameData"));

  EXPECT_EQ(GameData::GetLastActiveControllerTypeName(), "Mouse");
  GameData::State().lastActiveControllerType = platform::ControllerType::Joystick;
  EXPECT_EQ(GameData::GetLastActiveControllerTypeName(), "Joystick");
  GameData::State().lastActiveControllerType = static_cast<platform::ControllerType>(7);
  EXPECT_EQ(GameData::GetLastActiveControllerTypeName(), "Unknown");

  world.data().SetShowReviewDialog(true);  // this build is the mobile one
  EXPECT_TRUE(world.data().showReviewDialog);
  world.data().ClearPlayerData();
  EXPECT_EQ(world.data().GetCurrentPlayerData()->GetDataVersion(), 24);
  world.data().loadCharacterClass = CharacterClass::WARDEN;
  EXPECT_TRUE(GameData::IsCharacterClass(CharacterClass::WARDEN));
  world.data().levelRepeated = true;
  EXPECT_TRUE(GameData::IsLevelRepeated());
}

TEST(StartupRepair, RecordingModesMakeTheHeroImmortal) {
  session_test::Scratch dir;
  engine::Runtime rt(save_test::OptionsFor(dir.path()));
  engine::SceneObject& holder = rt.CreateObject("GameData");
  holder.SetActive(false);
  auto& data = holder.AddComponent<GameData>();
  data.videoRecordingMode = true;
  holder.SetActive(true);  // registered on waking up, with the editor's switches already set
  EXPECT_TRUE(GameData::Instance().immortal);
}

// The save order note decides only what it can account for: every primary of the character is
// the newest listed write that holds its text, or older than that by the note.
TEST(StartupRepair, TheSaveOrderNoteRemovesOnlyFilesItKnowsToBeOlder) {
  session_test::Scratch dir;
  std::string oldText, newText, otherText;
  {
    save_test::World setup(dir.path());
    oldText = save_test::World::StoredText(Hero("Hero", 12, 100));
    newText = save_test::World::StoredText(Hero("Hero", 13, 200));
    otherText = save_test::World::StoredText(Hero("Hero", 13, 300));
  }
  const std::string saves = dir / "Saves";
  const std::string oldName = kHeroFile;
  const std::string newName = "Hero_2_13_1_5_24_2_0.save";
  const std::string foreignName = "hero_2_14_1_5_24_2_0.save";
  auto write = [](const std::string& text, const std::string& name) {
    return SaveOrderNote::Contents::Write{engine::Sha256::Hex(text), name};
  };
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;  // save file name -> text
    std::optional<SaveOrderNote::Contents> note;  // none: a note cut short
    std::set<std::string> left;
  };
  const Case cases[] = {
      {"the new file committed, the old one was there before",
       {{oldName, oldText}, {newName, newText}},
       SaveOrderNote::Contents{{write(newText, newName)}, {oldName}},
       {newName}},
      {"the old file holds an earlier noted write",
       {{oldName, oldText}, {newName, newText}},
       SaveOrderNote::Contents{{write(newText, newName), write(oldText, oldName)}, {}},
       {newName}},
      {"the newest noted write never reached its file",
       {{oldName, oldText}, {newName, newText}},
       SaveOrderNote::Contents{{write(otherText, oldName), write(newText, newName)}, {oldName}},
       {newName}},
      {"a file the note does not know",
       {{oldName, oldText}, {newName, newText}, {foreignName, otherText}},
       SaveOrderNote::Contents{{write(newText, newName)}, {oldName}},
       {oldName, newName, foreignName}},
      {"no noted write holds its text",
       {{oldName, oldText}, {newName, otherText}},
       SaveOrderNote::Contents{{write(newText, newName)}, {oldName}},
       {oldName, newName}},
      {"a note cut short", {{oldName, oldText}, {newName, newText}}, std::nullopt, {oldName, newName}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(saves);
    for (const auto& [name, text] : c.files) session_test::Write(saves + "/" + name, text);
    const std::string note = c.note ? SaveOrderNote::Format(*c.note) : "dungeon save order 1\nwrite 12";
    session_test::Write(saves + "/hero" + std::string(SaveOrderNote::kSuffix), note);
    engine::LogCapture log;
    save_test::World world(dir.path());
    EXPECT_EQ(session_test::FilesIn(saves), c.left);
    if (c.left.size() > 1 && c.note) {
      EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "the loading rule chooses among them"));
    }
    if (c.left.size() == 1) {
      EXPECT_TRUE(log.Contains(LogLevel::Info, "Start-up repair finished an interrupted save: kept " + newName +
                                                   ", removed " + oldName));
    }
  }
}

// A note is never read whole beyond its size limit: a larger one counts as damaged, however well
// formed, goes, and leaves the files to the loading rule.
TEST(StartupRepair, ASaveOrderNoteAboveItsSizeLimitCountsAsDamaged) {
  session_test::Scratch dir;
  std::string oldText, newText;
  {
    save_test::World setup(dir.path());
    oldText = save_test::World::StoredText(Hero("Hero", 12, 100));
    newText = save_test::World::StoredText(Hero("Hero", 13, 200));
  }
  const std::string saves = dir / "Saves";
  const std::string oldName = kHeroFile;
  const std::string newName = "Hero_2_13_1_5_24_2_0.save";
  const std::string notePath = saves + "/hero" + std::string(SaveOrderNote::kSuffix);
  // A note that orders the two files, lengthened by lines that repeat what it says.
  std::string note = SaveOrderNote::Format({{{engine::Sha256::Hex(newText), newName}}, {oldName}});
  const std::string line = "found " + oldName + "\n";
  while (note.size() + line.size() <= SaveOrderNote::kMaxNoteBytes) note += line;
  for (const bool above : {false, true}) {
    SCOPED_TRACE(above ? "above the limit" : "at most the limit");
    std::filesystem::remove_all(saves);
    session_test::Write(saves + "/" + oldName, oldText);
    session_test::Write(saves + "/" + newName, newText);
    session_test::Write(notePath, above ? note + line : note);
    engine::LogCapture log;
    save_test::World world(dir.path());
    const std::set<std::string> left = above ? std::set<std::string>{oldName, newName} : std::set<std::string>{newName};
    EXPECT_EQ(session_test::FilesIn(saves), left);
    EXPECT_EQ(log.Contains(LogLevel::Warning,
                           "The save order note is too large to be one, it counts as damaged: " + notePath),
              above);
  }
}

// ---- A save stopped at every step of the protocol ----

enum class Kind { SameFileQueued, SameFileSync, SameFileFallback, LevelUpQueued, LevelUpSync, ToTheCityQueued };

// A save under a new name: committed first, the older file and the surplus backup removed after.
bool Renames(Kind kind) { return kind == Kind::LevelUpQueued || kind == Kind::LevelUpSync || kind == Kind::ToTheCityQueued; }

struct Scenario {
  const char* name;
  Kind kind;
};

const Scenario kScenarios[] = {
    {"same file, queued", Kind::SameFileQueued},
    {"same file, synchronous", Kind::SameFileSync},
    {"same file, rename fallback", Kind::SameFileFallback},
    {"level up, queued", Kind::LevelUpQueued},
    {"level up, synchronous", Kind::LevelUpSync},
    // The new name sorts before the old one: equal write times must not bring the old one back.
    {"to the city, queued", Kind::ToTheCityQueued},
};

// Every operation that changes what is on disk, and the verification read.
const engine::FileOp kSteps[] = {engine::FileOp::CreateDirectory, engine::FileOp::Open,   engine::FileOp::Write,
                                 engine::FileOp::Sync,            engine::FileOp::Close,  engine::FileOp::Replace,
                                 engine::FileOp::Rename,          engine::FileOp::Move,   engine::FileOp::Delete,
                                 engine::FileOp::Length};

std::shared_ptr<PlayerData_24> OldHero() { return Hero("Hero", 12, 100); }
std::shared_ptr<PlayerData_24> NewHero(Kind kind) {
  if (kind == Kind::LevelUpQueued || kind == Kind::LevelUpSync) return Hero("Hero", 13, 200);
  auto hero = Hero("Hero", 12, 200);
  if (kind == Kind::ToTheCityQueued) hero->location = CustomLocation::CITY;
  return hero;
}

// Runs in a child: start the game, save the new record and drain the writer. Ends with
// FileFaults::kStoppedExitCode when the process stopped at the step, 0 when the save finished.
[[noreturn]] void SaveAndStop(const std::string& persistent, Kind kind, engine::FileFault stop) {
  {
    save_test::World world(persistent);
    if (kind == Kind::SameFileFallback)
      engine::FileFaults::Inject(engine::FileOp::Replace, "Saves/", engine::FileFailure::NotSupported, -1);
    engine::FileFaults::Add(stop);
    const bool sync = kind == Kind::SameFileSync || kind == Kind::LevelUpSync;
    const SaveReason reason = sync ? SaveReason::EXIT_GAME : SaveReason::LEVEL_COMPLETED;
    world.data().SavePlayerData(NewHero(kind), true, true, reason);
    save_test::World::Drain();
  }
  std::_Exit(0);
}

// Runs in a child: start the game again (its repair runs) and load the hero. The exit code tells
// what was found: level x 10 + money / 100, or 1 when nothing loaded.
[[noreturn]] void RestartAndLoad(const std::string& persistent) {
  int code = 1;
  {
    save_test::World world(persistent);
    auto record = world.data().LoadPlayerData("Hero", false);
    save_test::World::Drain();
    if (record) code = record->GetPlayerLevel() * 10 + record->GetMoney() / 100;
  }
  std::_Exit(code);
}

int RunChild(const std::function<void()>& body) {
  const pid_t child = ::fork();
  if (child == 0) body();
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Code(const std::shared_ptr<PlayerData_24>& record) { return record->currentLevel * 10 + record->money / 100; }

// The backups the character already has: as many as a save keeps, so that the next one trims.
void PlaceFullBackupFolder(const std::string& backups, const std::string& text) {
  for (int i = 1; i <= CustomConstants::BACKUP_FILE_COUNT_PER_CHARACTER; ++i)
    session_test::Write(backups + "/" + kHeroFile + "__176605000" + std::to_string(i), text);
}

// Every primary the same write time: the start-up repair may not lean on the times.
void EqualWriteTimes(const std::vector<std::string>& paths) {
  const auto when = std::filesystem::file_time_type::clock::now();
  for (const std::string& path : paths)
    if (Exists(path)) std::filesystem::last_write_time(path, when);
}

// Holds the writer on a work item until opened, so that what is queued meanwhile waits behind it.
class HeldWriter {
 public:
  HeldWriter() {
    EXPECT_TRUE(SaveIoWorker::Enqueue({.work =
                                           [state = state_] {
                                             state->held.Set();
                                             state->open.Wait();
                                           },
                                       .tag = "test-hold"}));
  }
  ~HeldWriter() { Open(); }
  bool WaitUntilHeld() { return state_->held.Wait(30000); }
  void Open() { state_->open.Set(); }

 private:
  struct State {
    engine::ManualResetEvent held;
    engine::ManualResetEvent open;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// A save's clean-up settles the note late: after the save's own settling took the note, and after
// a save under a new name was queued. That save is noted all the same, so that a stop before its
// older file goes leaves the note to decide: the names sort against the levels (9 after 10) and
// the write times are equal, so the loading rule alone would bring the older record back.
TEST(StartupRepair, ASaveUnderANewNameIsNotedHoweverLateAnEarlierSaveSettles) {
  session_test::Scratch dir;
  const std::string saves = dir / "Saves";
  const std::string level9 = "Hero_2_9_1_5_24_2_0.save";
  const std::string level10 = "Hero_2_10_1_5_24_2_0.save";
  const std::string note = saves + "/hero" + std::string(SaveOrderNote::kSuffix);
  {
    save_test::World world(dir.path());
    world.data().SavePlayerData(Hero("Hero", 9, 100), true, true, SaveReason::LEVEL_COMPLETED);
    ASSERT_TRUE(world.Drain());
    {
      HeldWriter first;
      GameSave again(Hero("Hero", 9, 200));
      ASSERT_TRUE(again.SaveFile(true, true, SaveReason::LEVEL_COMPLETED));
      HeldWriter second;  // between the save's own settling and its clean-up's
      again.ScheduleDeleteOlderSavesAfterCommit(GameData::GetCurrentSaves("Hero"));
      first.Open();
      ASSERT_TRUE(second.WaitUntilHeld());
      EXPECT_FALSE(Exists(note));  // the level-9 save is settled
      // The older file stays: the game stops before its removal.
      engine::FileFaults::Inject(engine::FileOp::Delete, level9, engine::FileFailure::Io, -1);
      world.data().SavePlayerData(Hero("Hero", 10, 300), true, true, SaveReason::LEVEL_COMPLETED);
      second.Open();
      ASSERT_TRUE(world.Drain());
      engine::FileFaults::Reset();
    }
    std::string details;
    bool critical = false;
    while (SaveIoWorker::TryConsumeFailure(details, critical))
      EXPECT_EQ(details.find("save-order-note"), std::string::npos) << details;
    EXPECT_EQ(session_test::FilesIn(saves), (std::set<std::string>{level9, level10, "hero.saveorder"}));
  }
  EqualWriteTimes({saves + "/" + level9, saves + "/" + level10});
  save_test::World world(dir.path());
  const auto record = world.data().LoadPlayerData("Hero", false);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->GetPlayerLevel(), 10);
  EXPECT_EQ(session_test::FilesIn(saves), (std::set<std::string>{level10}));
}

// Saves that only ever write the character's one primary make no note (no stop can leave two
// files to order); the first save under a new name does, beside the older file it replaces.
TEST(StartupRepair, OnlyASaveThatCanLeaveTwoPrimariesMakesANote) {
  session_test::Scratch dir;
  const std::string saves = dir / "Saves";
  save_test::World world(dir.path());
  // A note write fails where it starts, and the failure is counted.
  engine::FileFaults::Inject(engine::FileOp::WriteText, std::string(SaveOrderNote::kSuffix), engine::FileFailure::Io, -1);
  struct Save {
    int level, money;
    int notes;  // note writes tried by this save
  };
  for (const Save& save : {Save{9, 100, 0}, Save{9, 200, 0}, Save{9, 300, 0}, Save{10, 400, 1}}) {
    SCOPED_TRACE("level " + std::to_string(save.level) + ", money " + std::to_string(save.money));
    const int before = engine::FileFaults::TriggeredCount(engine::FileOp::WriteText);
    world.data().SavePlayerData(Hero("Hero", save.level, save.money), true, true, SaveReason::LEVEL_COMPLETED);
    ASSERT_TRUE(world.Drain());
    EXPECT_EQ(engine::FileFaults::TriggeredCount(engine::FileOp::WriteText) - before, save.notes);
  }
  engine::FileFaults::Reset();
  EXPECT_EQ(session_test::FilesIn(saves), (std::set<std::string>{"Hero_2_10_1_5_24_2_0.save"}));
  const auto record = world.data().LoadPlayerData("Hero", false);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->GetMoney(), 400);
}

TEST(StoppedSave, EveryStepOfTheProtocolLeavesTheNewestCompleteSaveToFind) {
  session_test::Scratch dir;
  const std::string saves = dir / "Saves";
  const std::string oldPath = saves + "/" + kHeroFile;
  std::string oldText;
  std::map<Kind, std::string> newTexts;
  {
    // Resolves the folders and the stored texts, then goes: the children start games of their own.
    save_test::World setup(dir.path());
    oldText = save_test::World::StoredText(OldHero());
    for (const Scenario& scenario : kScenarios)
      newTexts[scenario.kind] = save_test::World::StoredText(NewHero(scenario.kind));
  }
  const std::string backups = dir / "backup_saves/Hero";
  int stops = 0;
  int twoPrimaries = 0;  // stops between a new file's commit and the older one's removal
  for (const Scenario& scenario : kScenarios) {
    const std::string& newText = newTexts[scenario.kind];
    const std::string newName = GameSave::CreateFileName(*NewHero(scenario.kind));
    const std::string newPath = saves + "/" + newName;
    // A save under a new name is cut in its backup and its clean-up too.
    std::vector<std::string> folders{"Saves/"};
    if (Renames(scenario.kind)) folders.push_back("backup_saves/");
    for (const std::string& folder : folders)
    for (engine::FileOp step : kSteps) {
      for (int skip = 0;; ++skip) {
        SCOPED_TRACE(std::string(scenario.name) + ", " + folder + ", step " + std::to_string(static_cast<int>(step)) +
                     ", skip " + std::to_string(skip));
        std::filesystem::remove_all(saves);
        std::filesystem::remove_all(dir / "backup_saves");
        session_test::Write(oldPath, oldText);
        PlaceFullBackupFolder(backups, oldText);

        engine::FileFault stop;
        stop.op = step;
        stop.path = folder;
        stop.skip = skip;
        stop.stopProcess = true;
        const int saved = RunChild([&] { SaveAndStop(dir.path(), scenario.kind, stop); });
        ASSERT_TRUE(saved == 0 || saved == engine::FileFaults::kStoppedExitCode) << saved;

        // The newest complete save on disk: the new file once it is in place, else the old one
        // (in place, or moved aside as the rollback companion).
        const bool newInPlace = ReadText(newPath) == newText;
        const int expected = newInPlace ? Code(NewHero(scenario.kind)) : Code(OldHero());
        // A second primary never stays without the note that orders the two.
        if (Renames(scenario.kind) && Exists(oldPath) && Exists(newPath)) {
          EXPECT_TRUE(Exists(saves + "/hero" + std::string(SaveOrderNote::kSuffix)));
          ++twoPrimaries;
        }
        if (!newInPlace) {
          ASSERT_TRUE(ReadText(oldPath) == oldText || ReadText(oldPath + ".rollback") == oldText);
        }
        EqualWriteTimes({oldPath, newPath});
        const int found = RunChild([&] { RestartAndLoad(dir.path()); });
        EXPECT_EQ(found, expected);
        if (Renames(scenario.kind)) {
          // What the cut save left undone is finished: one primary, no more backups than a save
          // keeps, nothing else.
          EXPECT_EQ(session_test::FilesIn(saves), (std::set<std::string>{newInPlace ? newName : kHeroFile}));
          const std::set<std::string> kept = session_test::FilesIn(backups);
          EXPECT_LE(kept.size(), static_cast<std::size_t>(CustomConstants::BACKUP_FILE_COUNT_PER_CHARACTER));
          for (const std::string& name : kept) EXPECT_TRUE(GameSave::BackupSaveName(name)) << name;
        }
        if (saved == 0) {
          EXPECT_EQ(found, Code(NewHero(scenario.kind)));  // not stopped: the save went through
          break;
        }
        ++stops;
      }
    }
  }
  RecordProperty("stops", stops);
  RecordProperty("two_primaries", twoPrimaries);
  EXPECT_GT(stops, 20);
  EXPECT_GT(twoPrimaries, 0);
}

}  // namespace
}  // namespace game
