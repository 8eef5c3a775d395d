// Finding and loading a character's save: the choice among candidates, the fallback to the
// backup folder, and the recovery chain for damaged and hostile files (companions, then backups,
// then a re-save), with the fixtures under data/saves.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/services/Crypto.h"
#include "foundation/CustomUtils.h"
#include "records/PlayerDataVersions.h"
#include "session/EncryptionUtils.h"
#include "session/GamePrefs.h"
#include "session/tests/SaveTestWorld.h"
#include "types/Difficulty.h"

namespace game {
namespace {

using engine::LogLevel;
using save_test::Hero;
using session_test::Exists;
using session_test::ReadText;

// The tests place files in the save and backup folders of a save_test::World, load them through
// GameData or GameSave, and compare the record, the log and the text left on disk. In the loading
// tests the amount of money marks the source: each competing file holds a different sum, so the
// loaded sum tells which one was used. RecoveryCases is a table of damaged files that one loop
// runs through in a single world, clearing the folders between rows. The name below is the one a
// level 12 Hero is saved under, with the level as its third field.
const char* kHeroFile = "Hero_2_12_1_5_24_2_0.save";

// The result of the read is dereferenced unchecked, so the named fixture has to exist under the
// test data's saves folder.
std::string Fixture(const std::string& name) {
  return *session_test::Read(std::string(DUNGEON_TEST_DATA) + "/saves/" + name);
}

// Serves both as file content and as the expected text on disk, which works because the same
// record gives the same stored text each time.
std::string Stored(int money) { return save_test::World::StoredText(Hero("Hero", 12, money)); }
// Takes any text, not just a record's JSON, so a file can decipher without trouble and still hold
// something that does not parse.
std::string Encipher(const std::string& json) { return GamePrefs::encryptionUtils().EncryptToString(json); }

// An absent record gives no value instead of 0, because 0 is a real result here: the save with
// numbers out of range loads with no money.
std::optional<int> Money(const std::shared_ptr<IPlayerData>& record) {
  if (!record) return std::nullopt;
  return record->GetMoney();
}

void ClearSaveFolders(save_test::World& world) {
  // Comes before the removal, so a save still waiting to be written does not bring a file back
  // into a folder that was just emptied.
  save_test::World::Drain();
  std::filesystem::remove_all(world.SaveFolder());
  std::filesystem::remove_all(std::string(CustomConstants::BACKUP_FOLDER_PATH));
}

// Negative seconds lie in the past, so -10 is newer than -20. Files written one right after the
// other say little by their own times, hence the explicit ones.
void SetWriteTime(const std::string& path, std::int64_t secondsFromNow) {
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() +
                                             std::chrono::seconds(secondsFromNow));
}

TEST(FindSave, NewestByWriteTimeThenByPath) {
  save_test::World world;
  const std::string a = world.PlaceSave(Hero("Hero", 12));
  const std::string b = world.PlaceSave(Hero("Hero", 13));
  // Newer than both of the others and beginning with the same four letters, so it would win if
  // names were matched by their beginning.
  const std::string other = world.PlaceSave(Hero("Heroine", 40));
  SetWriteTime(a, -10);
  SetWriteTime(b, -20);
  SetWriteTime(other, 0);
  EXPECT_EQ(GameData::FindNewestSavePathForPlayer("Hero"), a);
  SetWriteTime(b, -10);  // equal times: the ordinally greater path
  engine::LogCapture log;
  EXPECT_EQ(GameData::FindNewestSavePathForPlayer("Hero"), b);
  // The count is 2 because Heroine's file is not a candidate at all; it is not merely outranked.
  EXPECT_TRUE(log.Contains(LogLevel::Info, "LoadPlayerData selected newest save. character: Hero candidates: 2 savePath: " + b));
  EXPECT_EQ(GameData::FindNewestSavePathForPlayer("hERO"), b);  // case ignored
  EXPECT_EQ(GameData::FindNewestSavePathForPlayer("  "), "");
  EXPECT_EQ(GameData::FindNewestSavePathForPlayer("Nobody"), "");
}

// The write time is made equal in each case so that the later criteria show. The last two cases
// swap which spelling was played longer: ordinally "hero" sorts after "Hero", so a choice by path
// alone would get the first of the two wrong, and a choice by position in the list would get one
// of them wrong as well.
TEST(FindSave, AtEqualTimesTheNameFieldsAsNumbersThenTheRecordsCountersDecide) {
  struct File {
    std::string name;
    int level;
    std::int64_t timePlayed;
  };
  const struct Case {
    const char* name;
    std::vector<File> files;
    std::size_t newest;  // index into files
  } cases[] = {
      // As text "_9_" sorts after "_10_".
      {"level 9 and level 10", {{"Hero", 9, 10}, {"Hero", 10, 20}}, 1},
      {"level 99 and level 100", {{"Hero", 100, 20}, {"Hero", 99, 10}}, 0},
      // Names that differ only in letter case tie: the record that has been played longer.
      {"the record played longer, named first", {{"Hero", 10, 50}, {"hero", 10, 40}}, 0},
      {"the record played longer, named last", {{"Hero", 10, 40}, {"hero", 10, 50}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    save_test::World world;
    std::vector<std::string> paths;
    // One time point is taken and given to all files of the case. SetWriteTime reads the clock
    // anew on each call and could not promise the very same time.
    const auto written = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(10);
    for (const File& file : c.files) {
      auto record = Hero(file.name, file.level);
      record->charTimePlayedInSeconds = file.timePlayed;
      paths.push_back(world.PlaceSave(record));
      std::filesystem::last_write_time(paths.back(), written);  // the very same time
    }
    EXPECT_EQ(GameData::FindNewestSavePathForPlayer("Hero"), paths[c.newest]);
  }
}

// An unusable file is still returned when there is nothing else, because an empty path would end
// the load before any recovery could start from it.
TEST(FindSave, ATooSmallOnlyCandidateIsReturnedForItsRecovery) {
  save_test::World world;
  const std::string path = world.PlaceFile(world.SavePath(kHeroFile), Fixture("ten-bytes.save"));
  engine::LogCapture log;
  EXPECT_EQ(GameData::FindNewestSavePathForPlayer("Hero"), path);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Skipping too-small save candidate: " + path + " (10 bytes)"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Primary save for Hero is corrupt/too-small; returning it so LoadFile "
                                              "can trigger backup recovery: " + path));
  // A valid candidate wins over a small newer one.
  const std::string valid = world.PlaceSave(Hero("Hero", 11));
  // The valid file is now about 100 seconds older than the small one and still wins, so usability
  // counts before age.
  SetWriteTime(valid, -100);
  EXPECT_EQ(GameData::FindNewestSavePathForPlayer("Hero"), valid);
}

TEST(LoadSave, FillsTheSelectionAndPlacesABossRoomWithoutBossInTheDungeon) {
  save_test::World world;
  auto hero = Hero("Hero", 20, 700);
  // The floor and the location contradict each other on purpose. The load keeps the floor and
  // changes the location to DUNGEON.
  hero->gameLevel = DungeonFloor::MINES_1;  // no boss level
  hero->location = CustomLocation::DUNGEON_BOSS;
  hero->hardcore = true;
  world.PlaceSave(hero);
  // Set to something other than -1, so the check below shows that loading resets it.
  world.data().loadEnemyPowerLevelIndex = 5;
  // Asked for in lower case, while loadedCharacterName below has the spelling of the record.
  auto record = world.data().LoadPlayerData("hero", false);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetMoney(), 700);
  // The same object, not an equal copy: a change made through the returned record is seen in the
  // current player data too.
  EXPECT_EQ(world.data().GetCurrentPlayerData(), record.get());
  EXPECT_EQ(world.data().loadedCharacterName, "Hero");
  EXPECT_EQ(world.data().loadCharacterClass, CharacterClass::MAGE);
  EXPECT_EQ(world.data().loadFloorNumber, DungeonFloor::MINES_1);
  EXPECT_EQ(world.data().loadLocation, CustomLocation::DUNGEON);
  EXPECT_EQ(world.data().loadDifficulty, Difficulty::NORMAL);
  EXPECT_TRUE(world.data().loadHardcore);
  EXPECT_EQ(world.data().loadEnemyPowerLevelIndex, -1);
  EXPECT_TRUE(world.data().skipPlayerSave);
}

// Three backups with rising times, the newest of them damaged. 400 from the middle one is right;
// 300 would mean that a newer usable backup was skipped.
TEST(LoadSave, AMissingPrimaryIsRestoredFromTheNewestUsableBackup) {
  save_test::World world;
  const std::string folder = world.BackupFolder("Hero");
  world.PlaceFile(folder + "/" + kHeroFile + "__1766050000", Stored(300));
  world.PlaceFile(folder + "/" + kHeroFile + "__1766050001", Stored(400));
  const std::string damaged = world.PlaceFile(folder + "/" + kHeroFile + "__1766050002", Fixture("repeated.save"));
  SetWriteTime(folder + "/" + kHeroFile + "__1766050000", -30);
  SetWriteTime(folder + "/" + kHeroFile + "__1766050001", -20);
  SetWriteTime(damaged, -10);
  // The finder itself passes over the damaged file, so what it returns can be restored without a
  // further choice.
  EXPECT_EQ(GameData::FindNewestBackupSavePathForPlayer("Hero"), folder + "/" + kHeroFile + "__1766050001");

  engine::LogCapture log;
  auto record = world.data().LoadPlayerData("Hero", false);
  EXPECT_EQ(Money(record), 400);
  const std::string primary = world.SavePath(kHeroFile);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Primary save missing for Hero; restored from backup: " + folder + "/" +
                                                  kHeroFile + "__1766050001 -> " + primary));
  // The restored file has the backup's name without the stamp, and its text is carried over
  // unchanged.
  EXPECT_EQ(ReadText(primary), Stored(400));
}

// A copied folder: the file times are those of the copy, which wrote the newer backup first.
TEST(LoadSave, ACopiedFolderRestoresTheNewerBackupAndKeepsIt) {
  enum class Damage { RandomBytes, Missing, HugeCompanion, HugeNewestBackup };
  const struct Case {
    const char* name;
    Damage damage;
  } cases[] = {{"random bytes in place", Damage::RandomBytes},
               {"no primary", Damage::Missing},
               {"random bytes and a gigabyte companion beside", Damage::HugeCompanion},
               {"random bytes and a gigabyte backup of the newest stamp", Damage::HugeNewestBackup}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    save_test::World world;
    const std::string folder = world.BackupFolder("Hero");
    const std::string older = folder + "/" + kHeroFile + "__1766050000";
    const std::string newer = folder + "/" + kHeroFile + "__1766050100";
    world.PlaceFile(newer, Stored(160));
    world.PlaceFile(older, Stored(0));
    // Stamp and write time disagree: the file stamped 100 higher was written 10 seconds earlier.
    // The stamp has to decide, since going by the write time would load 0 instead of 160.
    SetWriteTime(newer, -20);
    SetWriteTime(older, -10);
    const std::string primary = world.SavePath(kHeroFile);
    // The length is given because the text has a zero byte in third place, where a plain C string
    // would end after two characters. All 20 bytes have to reach the file.
    if (c.damage != Damage::Missing) world.PlaceFile(primary, std::string("\x13\x9f\x00\xfe random \x01\x02 bytes", 20));
    // The oversized file sits where it would be tried early: as the companion it comes ahead of
    // the backups, and as a backup it has the highest stamp, 200 against 100 and 0. In the other
    // two cases the path stays empty and no such file is made.
    const std::string huge = c.damage == Damage::HugeCompanion ? primary + ".bak"
                             : c.damage == Damage::HugeNewestBackup ? folder + "/" + kHeroFile + "__1766050200"
                                                                    : std::string();
    if (!huge.empty()) {
      world.PlaceFile(huge, "");
      std::filesystem::resize_file(huge, 1ull << 30);  // sparse: no disk
    }
    auto record = world.data().LoadPlayerData("Hero", false);
    EXPECT_EQ(Money(record), 160);
    ASSERT_TRUE(save_test::World::Drain());
    EXPECT_EQ(ReadText(primary), Stored(160));
    // The backup that saved the day must still be there with its text intact, after the restored
    // primary has been written.
    EXPECT_EQ(ReadText(newer), Stored(160));
    if (!huge.empty()) std::filesystem::remove(huge);
  }
}

TEST(LoadSave, NoSaveAnywhereIsReported) {
  save_test::World world;
  engine::LogCapture log;
  EXPECT_EQ(world.data().LoadPlayerData("Hero", false), nullptr);
  // Nothing was found, so the message ends with an empty path.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot load game, save path does not exist for character: Hero path: "));
}

TEST(LoadSave, RestoringFromABackupRefusesNamesOfOtherShapes) {
  save_test::World world;
  EXPECT_EQ(GameData::RestorePrimarySaveFromBackupFile(""), "");
  // It has a stamp, but what stands before the stamp is not the name of a save, so there is no
  // primary to restore it to.
  const std::string odd = world.PlaceFile(world.BackupFolder("Hero") + "/notes.txt__1", Stored(1));
  engine::LogCapture log;
  EXPECT_EQ(GameData::RestorePrimarySaveFromBackupFile(odd), "");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "RestorePrimarySaveFromBackupFile - unexpected backup filename shape: notes.txt__1"));
  EXPECT_EQ(GameData::FindNewestBackupSavePathForPlayer("../Hero"), "");  // never a path outside its folder
}

// ---- The recovery chain ----

struct Placed {
  // The first character tells the two kinds apart: a dot means a file beside the primary, anything
  // else a file in the backup folder.
  std::string suffixOrBackup;  // ".rollback", ".bak", or a backup stamp ("__1766050000")
  std::string text;
};

// One row of the recovery table. The expected money names the file that was used, and resaved
// tells whether the primary on disk must have changed afterwards.
struct RecoveryCase {
  const char* name;
  std::string primary;
  std::vector<Placed> others;  // in the order they were written (older backups first)
  std::optional<int> money;    // of the loaded record; none when the load fails
  // False covers two outcomes, a load that failed and a primary that could be read after all. In
  // both, the file must be left exactly as it was.
  bool resaved;                // the primary is written again from the recovered text
  std::vector<std::pair<LogLevel, std::string>> logs;  // "{P}" stands for the primary's path
};

// A function and not a constant table, since the rows are put together from fixtures and
// enciphered text when the test runs.
std::vector<RecoveryCase> RecoveryCases() {
  const std::string backup = "__1766050000";
  const std::string olderBackup = "__1766049000";
  // Companions are tried before backups, .rollback before .bak, so the first row gives 200 and not
  // 300. Stored text has three digits for a byte: cutting 4 characters breaks a digit group, while
  // cutting 3 takes off one whole byte and leaves an incomplete cipher block. The rows expecting
  // 100 and 0 read the primary itself although a sound backup of 400 lies ready, and the save of a
  // newer build fails in spite of one.
  return {
      {"empty primary, whole rollback",
       "",
       {{".rollback", Stored(200)}, {".bak", Stored(300)}},
       200,
       true,
       {{LogLevel::Error, "Save file is corrupted or empty! Trying to restore: {P}"},
        {LogLevel::Info, "Restored from sibling artifact .rollback: {P}.rollback"},
        {LogLevel::Info, "RESAVE necessary"}}},
      {"a 10-byte rollback gives way to the bak",
       Fixture("whitespace.save"),
       {{".rollback", Fixture("ten-bytes.save")}, {".bak", Stored(300)}},
       300,
       true,
       {{LogLevel::Info, "Restored from sibling artifact .bak: {P}.bak"}}},
      {"zero-filled primary, backup", Fixture("zero-filled.save"), {{backup, Stored(400)}}, 400, true, {}},
      {"repeated characters, backup", Fixture("repeated.save"), {{backup, Stored(400)}}, 400, true, {}},
      {"bad digits, backup",
       Fixture("bad-digits.save"),
       {{backup, Stored(400)}},
       400,
       true,
       {{LogLevel::Warning, "Decryption failed. Encrypted file content is invalid, trying to restore from backup. "
                            "Encrypted file content: " + Fixture("bad-digits.save")}}},
      {"truncated digit text, backup", Stored(100).substr(0, Stored(100).size() - 4), {{backup, Stored(400)}}, 400,
       true, {}},
      {"cut at a whole byte but not a block, backup", Stored(100).substr(0, Stored(100).size() - 3),
       {{backup, Stored(400)}}, 400, true, {}},
      {"short block, backup", Fixture("short-block.save"), {{backup, Stored(400)}}, 400, true, {}},
      {"enciphered with another key, backup", Fixture("wrong-key.save"), {{backup, Stored(400)}}, 400, true, {}},
      {"not JSON, backup", Encipher(Fixture("not-json.json")), {{backup, Stored(400)}}, 400, true, {}},
      {"corrupted newest backup, older one used",
       Fixture("bad-digits.save"),
       {{olderBackup, Stored(500)}, {backup, Fixture("zero-filled.save")}},
       500,
       true,
       {}},
      {"invalid escapes are repaired in place",
       Encipher(Fixture("bad-escape.json")),
       {{backup, Stored(400)}},
       100,
       false,
       {{LogLevel::Warning, "JSON sanitized. Retrying deserialization..."}}},
      {"numbers out of range are skipped", Encipher(Fixture("huge-numbers.json")), {{backup, Stored(400)}}, 0, false,
       {}},
      {"a newer build's save is refused, not replaced by a backup",
       Encipher(Fixture("newer-version.json")),
       {{backup, Stored(400)}},
       std::nullopt,
       false,
       {{LogLevel::Error, "Save file was written by a newer build, it is not replaced by a backup: {P}"}}},
      {"damaged, nothing to recover from",
       Fixture("wrong-key.save"),
       {},
       std::nullopt,
       false,
       {{LogLevel::Error, "Error restoring backup file! {P} (Save file cannot be decrypted! {P})"}}},
      {"empty, nothing to recover from", "", {}, std::nullopt, false, {{LogLevel::Error, "Save file is empty! {P}"}}},
      {"damaged, and its backup damaged too",
       Fixture("bad-digits.save"),
       {{backup, Fixture("short-block.save")}},
       std::nullopt,
       false,
       {}},
      {"damaged companion text is not used either",
       "",
       {{".rollback", Fixture("bad-digits.save")}},
       std::nullopt,
       false,
       {{LogLevel::Info, "Restored from sibling artifact .rollback: {P}.rollback"}}},
  };
}

std::string Expand(std::string text, const std::string& primary) {
  // The search goes on behind the inserted path, so a path that itself contained the mark would
  // not be expanded again and again. The 3 below is the length of the mark.
  for (std::size_t at = text.find("{P}"); at != std::string::npos; at = text.find("{P}", at + primary.size()))
    text.replace(at, 3, primary);
  return text;
}

TEST(LoadRecovery, DamagedAndHostileSavesAreRecoveredOrRefusedByTheChain) {
  save_test::World world;
  const std::string primary = world.SavePath(kHeroFile);
  const std::string backups = world.BackupFolder("Hero");
  for (const RecoveryCase& c : RecoveryCases()) {
    SCOPED_TRACE(c.name);
    // The world is shared by all rows, so without this a backup or companion of one row could
    // rescue the next.
    ClearSaveFolders(world);
    world.PlaceFile(primary, c.primary);
    // Lowered by 10 before each use: the first backup of a row is set 90 seconds back and the
    // second 80, which makes the later entry the newer one. Companions keep the time at which they
    // were written.
    int age = 100;
    for (const Placed& other : c.others) {
      const bool companion = other.suffixOrBackup[0] == '.';
      const std::string path = companion ? primary + other.suffixOrBackup
                                         : backups + "/" + kHeroFile + other.suffixOrBackup;
      world.PlaceFile(path, other.text);
      if (!companion) SetWriteTime(path, -(age -= 10));
    }

    // Opened after the files are placed, so it holds only what the load and its writes report.
    engine::LogCapture log;
    auto record = world.data().LoadPlayerData("Hero", false);
    // Has to succeed before the primary is read back, or the comparison could meet the file as it
    // was before the save.
    ASSERT_TRUE(save_test::World::Drain());
    EXPECT_EQ(Money(record), c.money);
    for (const auto& [level, text] : c.logs) EXPECT_TRUE(log.Contains(level, Expand(text, primary))) << text;
    const auto onDisk = ReadText(primary);
    if (c.resaved) {
      EXPECT_TRUE(log.Contains(LogLevel::Info, "RESAVE necessary"));
      EXPECT_NE(onDisk, c.primary);
      // The repaired primary now loads without any recovery.
      engine::LogCapture again;
      // Loads a second time from the same folders. Without the two log checks below, a primary
      // that was still damaged could pass here by being recovered once more.
      EXPECT_EQ(Money(world.data().LoadPlayerData("Hero", false)), c.money);
      EXPECT_FALSE(again.ContainsSubstring(LogLevel::Error, "Save file is corrupted"));
      EXPECT_FALSE(again.ContainsSubstring(LogLevel::Warning, "Decryption failed"));
    } else {
      EXPECT_FALSE(log.Contains(LogLevel::Info, "RESAVE necessary"));
      EXPECT_EQ(onDisk, c.primary);  // nothing written over it
    }
  }
}

TEST(LoadRecovery, OutOfRangeNumbersLeaveTheirFieldsAtTheDefaults) {
  save_test::World world;
  world.PlaceFile(world.SavePath(kHeroFile), Encipher(Fixture("huge-numbers.json")));
  // The cast is needed to reach the fields themselves, which the IPlayerData interface does not
  // offer as members.
  auto record = std::dynamic_pointer_cast<PlayerData_24>(world.data().LoadPlayerData("Hero", false));
  ASSERT_NE(record, nullptr);
  // A number within range is read as usual, so one bad field does not cost the others their
  // values.
  EXPECT_EQ(record->currentLevel, 12);
  EXPECT_EQ(record->money, 0);
  EXPECT_EQ(record->activeQuestId, 0);
  EXPECT_EQ(record->charKills, 0);
  EXPECT_EQ(record->statPointsToSpent, 0);
  // Inside a list an unusable number also turns into the default and keeps its place: the 7 is
  // still fourth and does not move up.
  EXPECT_EQ(record->enemyLevelSeeds, (std::vector<std::int32_t>{1, 0, 0, 7}));
  EXPECT_EQ(record->tipCompletedSeeds, (std::vector<bool>{true, false, false}));
}

// A record forged with the shipped cipher settings: its enumerations name no member.
TEST(LoadRecovery, ARecordWhoseEnumerationNamesNoMemberIsRefusedOnEveryWayIn) {
  // The field text does double duty, as the trace of the case and as the part of the log line that
  // names the refused value, as in "its playerClass 99 names no member". Each function changes one
  // enumeration and leaves the rest of the record sound.
  const struct Case {
    const char* field;
    void (*forge)(PlayerData_24&);
  } cases[] = {
      {"playerClass 99", [](PlayerData_24& r) { r.playerClass = static_cast<CharacterClass>(99); }},
      {"difficulty 77", [](PlayerData_24& r) { r.difficulty = static_cast<Difficulty>(77); }},
      {"gameLevel 55", [](PlayerData_24& r) { r.gameLevel = static_cast<DungeonFloor>(55); }},
      {"location 42", [](PlayerData_24& r) { r.location = static_cast<CustomLocation>(42); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // The sum of 999 differs from the sound backup's 400, so a forged record that got through
    // would show in the money.
    auto forged = Hero("Hero", 12, 999);
    c.forge(*forged);
    const std::string refusal = std::string("Refused a player record: its ") + c.field + " names no member";
    save_test::World world;
    const std::string backup = world.BackupFolder("Hero") + "/" + kHeroFile + "__1766050000";
    {  // a local save: the sound backup beside it is loaded instead
      world.PlaceFile(world.SavePath(kHeroFile), save_test::World::StoredText(forged));
      world.PlaceFile(backup, Stored(400));
      engine::LogCapture log;
      EXPECT_EQ(Money(world.data().LoadPlayerData("Hero", false)), 400);
      EXPECT_TRUE(log.Contains(LogLevel::Warning, refusal));
    }
    {  // a backup, the only copy left
      ClearSaveFolders(world);
      // The finder's choice alone does not settle it: the enumerations are checked for a record
      // that comes from a backup as well.
      world.PlaceFile(backup, save_test::World::StoredText(forged));
      engine::LogCapture log;
      EXPECT_EQ(world.data().LoadPlayerData("Hero", false), nullptr);
      EXPECT_TRUE(log.Contains(LogLevel::Warning, refusal));
    }
    {  // a cloud copy: nothing is named or written after it
      ClearSaveFolders(world);
      const CloudSavedGame named{"Hero"};
      engine::LogCapture log;
      // The constructor does the whole reading, so the outcome is in loadedSuccessfully at once.
      // The folders were emptied before, so any file found below would have been written by it.
      GameSave save(&named, GamePrefs::encryptionUtils().Encrypt(forged->ToJson(true)));
      EXPECT_FALSE(save.loadedSuccessfully);
      EXPECT_TRUE(log.Contains(LogLevel::Warning, refusal));
      EXPECT_TRUE(session_test::FilesIn(world.SaveFolder()).empty());
    }
  }
}

// ---- Saves from stored text and from cloud copies ----

TEST(CloudCopy, ReadAsTheNewestFormThenAsItsOwnVersion) {
  save_test::World world;
  EncryptionUtils& cipher = GamePrefs::encryptionUtils();
  const CloudSavedGame named{"Hero"};
  {
    engine::LogCapture log;
    auto hero = Hero("Hero", 30, 900);
    GameSave save(&named, cipher.Encrypt(hero->ToJson(true)));
    EXPECT_TRUE(save.loadedSuccessfully);
    EXPECT_EQ(Money(save.playerData), 900);
    // Built from the record and not from the cloud entry, which holds just the name: the third
    // field is 30, the level of this hero.
    EXPECT_EQ(save.fileName, "Hero_2_30_1_5_24_2_0.save");
    EXPECT_EQ(save.encryptedFileContent, save_test::World::StoredText(hero));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Real data version: 24"));
  }
  {
    engine::LogCapture log;
    // One version above the 24 that this build supports. It is turned away before a record is
    // made, so playerData stays null.
    GameSave save(&named, cipher.Encrypt(R"({"dataVersion": 25, "playerName": "Hero"})"));
    EXPECT_FALSE(save.loadedSuccessfully);
    EXPECT_EQ(save.playerData, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "PHASE: Restore game save skipped: Hero has data version 25, this build supports 24."));
  }
  {
    engine::LogCapture log;
    // Deciphers well but is not JSON, so both readings fail in turn, as the newest form and as its
    // own version, and each leaves its own message.
    GameSave save(&named, cipher.Encrypt("no json"));
    EXPECT_FALSE(save.loadedSuccessfully);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "PHASE: Restore game save failed1 : Hero message: "));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "PHASE: Restore game save failed2 : Hero encryptedContent bytes:"));
  }
  {
    // A damaged copy is logged by its size, the reason and a short prefix, never in full: the
    // logs go into bug reports.
    engine::LogCapture log;
    const std::string secret = "SECRET-PLAYER-TEXT";
    // The marker stands at the very end, behind 3000 filler characters, where a short prefix
    // cannot reach it. The checks for 100 fillers and for 64 printed bytes catch a prefix that is
    // too long but stops short of the marker.
    const std::vector<std::uint8_t> bytes = cipher.Encrypt("no json " + std::string(3000, 'x') + secret);
    GameSave save(&named, bytes);
    EXPECT_FALSE(save.loadedSuccessfully);
    const std::string size = std::to_string(bytes.size());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "size: " + size + " bytes"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Info, "encryptedContent bytes: " + size + ", first 16: "));
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Info, secret));
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Info, std::string(100, 'x')));
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Info, CustomUtils::PrintBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 64))));
  }
  {
    engine::LogCapture log;
    // Without a cloud entry the name is logged as null, and the reading goes on. The text has no
    // dataVersion, so it is taken as version 21 and brought up to 24 with its level of 3 kept.
    GameSave save(nullptr, cipher.Encrypt(R"({"playerName": "Hero", "currentLevel": 3})"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Creating a GameSave from cloudSave for :null"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Older data version than 22, setting it as 21"));
    ASSERT_TRUE(save.loadedSuccessfully);  // read as version 21 and upgraded
    EXPECT_EQ(save.playerData->GetDataVersion(), 24);
    EXPECT_EQ(save.playerData->GetPlayerLevel(), 3);
  }
}

TEST(CloudCopy, ANameFromAnotherDeviceThatCannotBeAPathIsRefused) {
  save_test::World world;
  // The entry's own name is harmless here. What gets refused is the name inside the record, from
  // which the file path would be made.
  const CloudSavedGame named{"x"};
  for (const char* name : {"../../../etc/passwd", "..", "a/b"}) {
    SCOPED_TRACE(name);
    engine::LogCapture log;
    GameSave save(&named, GamePrefs::encryptionUtils().Encrypt(Hero(name, 3)->ToJson(true)));
    EXPECT_FALSE(save.loadedSuccessfully);
    EXPECT_TRUE(save.filePath.empty());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Refused unsafe save path: "));
    // A refused save keeps an empty path, and a later attempt to write it reports failure instead
    // of choosing some other place.
    EXPECT_FALSE(save.SaveFile(false, false, SaveReason::RESTORE_CLOUD_SAVE_PLAYER));
  }
  // Not even the folder was created by the three attempts.
  EXPECT_FALSE(std::filesystem::exists(world.SaveFolder()));
}

TEST(StoredTextSave, DecodesAndUpgradesAtOnce) {
  save_test::World world;
  // No file is placed: the text is handed over directly, and the name only decides the path under
  // which the record would be saved. The record also becomes the current player data without a
  // call to LoadPlayerData.
  GameSave save(kHeroFile, Stored(250));
  EXPECT_TRUE(save.loadedSuccessfully);
  EXPECT_EQ(Money(save.playerData), 250);
  EXPECT_EQ(save.filePath, world.SavePath(kHeroFile));
  EXPECT_EQ(world.data().GetCurrentPlayerData(), save.playerData.get());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A save that cannot be read is logged by its length and a short digest, never by its text.
TEST(LoadSave, AnUnreadableSaveIsLoggedByLengthAndDigestOnly) {
  save_test::World world;
  const std::string stored = "918273645918273645";  // whole digit groups that decipher to nothing
  GameSave save(world.PlaceFile(world.SavePath(kHeroFile), stored));
  // Opened after the save has been constructed, so the entries are those of DecodeFileToJson
  // alone.
  engine::LogCapture log;
  EXPECT_EQ(save.DecodeFileToJson(), "");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "GameSave.DecodeFileToJson - Encrypted file content length: 18, sha256: " +
                                               engine::Sha256::Hex(stored).substr(0, 12)));
  // Goes through all entries of all levels, since the text must not slip out through some other
  // message either.
  for (const auto& entry : log.Entries()) EXPECT_EQ(entry.text.find(stored), std::string::npos) << entry.text;
  EXPECT_EQ(DescribeSaveContent(""), "0, sha256: e3b0c44298fc");
}

}  // namespace
}  // namespace game
