// The save file name table: building, parsing (with its older six- and seven-field forms),
// character names of save and backup names, and the checks of names that become paths.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "session/GameSave.h"
#include "session/tests/SaveTestWorld.h"
#include "types/Difficulty.h"

namespace game {
namespace {

using Parsed = GameSave::SaveFilenameData;

struct ParseCase {
  const char* fileName;
  bool parses;
  Parsed expected;
};

Parsed P(const char* name, CharacterClass c, int level, Difficulty d, int floor, int version, CustomLocation location,
         bool hardcore) {
  return Parsed{name, c, level, d, static_cast<DungeonFloor>(floor), version, location, hardcore};
}

const ParseCase kParseCases[] = {
    {"Hero_2_12_1_5_24_2_0.save", true,
     P("Hero", CharacterClass::MAGE, 12, Difficulty::NORMAL, 5, 24, CustomLocation::DUNGEON, false)},
    {"Saves/sub/Hero_2_12_1_5_24_2_0.save", true,  // the file-name part of a path
     P("Hero", CharacterClass::MAGE, 12, Difficulty::NORMAL, 5, 24, CustomLocation::DUNGEON, false)},
    {"Hero_2_12_1_5_24", true,  // six fields: in the dungeon, not hardcore
     P("Hero", CharacterClass::MAGE, 12, Difficulty::NORMAL, 5, 24, CustomLocation::DUNGEON, false)},
    {"Hero_2_12_1_5_24_3", true,  // seven fields: the location
     P("Hero", CharacterClass::MAGE, 12, Difficulty::NORMAL, 5, 24, CustomLocation::DUNGEON_BOSS, false)},
    {"Sir_Hero_2_12_1_5_24_2_1.save", true,  // nine parts: a name with "_"
     P("Sir_Hero", CharacterClass::MAGE, 12, Difficulty::NORMAL, 5, 24, CustomLocation::DUNGEON, true)},
    {"A_B_C_3_99_15_23_24_1_0.save", true,
     P("A_B_C", CharacterClass::WARDEN, 99, Difficulty::HELL_10, 23, 24, CustomLocation::CITY, false)},
    {"Hero_2_12_1_5_24_2_2.save", true,  // a hardcore number other than 1 reads as not hardcore
     P("Hero", CharacterClass::MAGE, 12, Difficulty::NORMAL, 5, 24, CustomLocation::DUNGEON, false)},
    {"Hero_2_12_1_5_24_2_0.save.old", true,
     P("Hero", CharacterClass::MAGE, 12, Difficulty::NORMAL, 5, 24, CustomLocation::DUNGEON, false)},
    {"Hero_2_12_1_5_24_2_0.OLD.SAVE", true,  // extensions compared ignoring case
     P("Hero", CharacterClass::MAGE, 12, Difficulty::NORMAL, 5, 24, CustomLocation::DUNGEON, false)},
    {"Hero_ 2_+12_1_5_24_2_0", true,  // the standard integer form: white space and a sign
     P("Hero", CharacterClass::MAGE, 12, Difficulty::NORMAL, 5, 24, CustomLocation::DUNGEON, false)},
    {"Ærïn_1_1_1_0_24_2_0.save", true,
     P("Ærïn", CharacterClass::RANGER, 1, Difficulty::NORMAL, 0, 24, CustomLocation::DUNGEON, false)},
    {"Hero_2_12_1_5_24_2_0.save.tmp", false, {}},  // another extension stays and breaks a number
    {"Sir_Hero_2_12_1_5_24.save", false, {}},  // seven parts: the name is Sir and Hero no number
    {"Hero_2_12_1_5.save", false, {}},         // five fields
    {"_2_12_1_5_24_2_0.save", false, {}},      // blank name
    {" _2_12_1_5_24_2_0.save", false, {}},     // white-space name
    {"Sir__2_12_1_5_24_2_0_x.save", false, {}},  // blank inner name part
    {"Hero_x_12_1_5_24_2_0.save", false, {}},
    {"Hero_2_12_1_5_24_2_yes.save", false, {}},
    {"Hero_2_99999999999_1_5_24_2_0.save", false, {}},  // beyond 32 bits
    {"Hero_2_12_1_5_24_2_0_7_7.save", true,  // ten parts: a three-part name
     P("Hero_2_12", CharacterClass::RANGER, 5, static_cast<Difficulty>(24), 2, 0, static_cast<CustomLocation>(7),
       false)},
    {"", false, {}},
    {"   ", false, {}},
};

TEST(SaveFileName, ParsesTheNameTableAndItsOlderForms) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.fileName);
    std::optional<Parsed> parsed;
    ASSERT_EQ(GameSave::TryParseFileName(c.fileName, parsed), c.parses);
    if (!c.parses) {
      EXPECT_FALSE(parsed.has_value());
      continue;
    }
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->characterName, c.expected.characterName);
    EXPECT_EQ(parsed->characterClass, c.expected.characterClass);
    EXPECT_EQ(parsed->characterLevel, c.expected.characterLevel);
    EXPECT_EQ(parsed->difficulty, c.expected.difficulty);
    EXPECT_EQ(parsed->floorLevel, c.expected.floorLevel);
    EXPECT_EQ(parsed->dataVersion, c.expected.dataVersion);
    EXPECT_EQ(parsed->location, c.expected.location);
    EXPECT_EQ(parsed->hardcore, c.expected.hardcore);
  }
}

TEST(SaveFileName, CharacterAndVersionOfSaveAndBackupNames) {
  struct Row {
    const char* fileName;
    std::optional<std::string> character;
    std::optional<std::string> version;
  };
  const Row rows[] = {
      {"Hero_2_12_1_5_24_2_0.save", "Hero", "24"},
      {"Hero_2_12_1_5_24_2_0.save__1766050000", "Hero", "24"},  // a backup gives its save name
      {"Saves/Sir_Hero_2_12_1_5_23_2_1.save__1766050000", "Sir_Hero", "23"},
      {"Hero_x", "Hero", std::nullopt},         // not a save name: the text before the first "_"
      {"Sir_Hero_2_12_1_5_24", "Sir", std::nullopt},  // seven parts never parse
      {"Hero", "Hero", std::nullopt},
      {"Hero_2_12_1_5_24_2_0.save__x", "Hero", "24"},  // no seconds after "__": not a backup stamp
      {"", std::nullopt, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fileName);
    EXPECT_EQ(GameSave::GetCharacterName(row.fileName), row.character);
    EXPECT_EQ(GameSave::GetDataVersion(row.fileName), row.version);
  }
}

TEST(SaveFileName, BuiltFromTheRecordAndReadBack) {
  save_test::World world;
  struct Row {
    std::shared_ptr<PlayerData_24> record;
    const char* fileName;
  };
  auto hardcoreBoss = save_test::Hero("Sir_Hero", 99);
  hardcoreBoss->playerClass = CharacterClass::WARDEN;
  hardcoreBoss->difficulty = Difficulty::HELL_10;
  hardcoreBoss->gameLevel = DungeonFloor::TEMPLE_3;
  hardcoreBoss->location = CustomLocation::DUNGEON_BOSS;
  hardcoreBoss->hardcore = true;
  auto unstamped = save_test::Hero();
  unstamped->dataVersion = 0;  // a record never stamped is named with its layout's version
  const Row rows[] = {
      {save_test::Hero(), "Hero_2_12_1_5_24_2_0.save"},
      {hardcoreBoss, "Sir_Hero_3_99_15_23_24_3_1.save"},
      {unstamped, "Hero_2_12_1_5_24_2_0.save"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fileName);
    EXPECT_EQ(GameSave::CreateFileName(*row.record), row.fileName);
    GameSave save(row.record);
    EXPECT_TRUE(save.loadedSuccessfully);
    EXPECT_EQ(save.fileName, row.fileName);
    EXPECT_EQ(save.filePath, world.SavePath(row.fileName));
    EXPECT_EQ(save.CreateFileName(), row.fileName);
    GameSave reread(save.filePath);
    EXPECT_EQ(reread.filenameData.characterName, *row.record->playerName);
    EXPECT_EQ(reread.filenameData.hardcore, row.record->hardcore);
    EXPECT_EQ(reread.filenameData.location, row.record->location);
  }
}

TEST(SaveFileName, MalformedNameOfAFileToLoadIsReported) {
  save_test::World world;
  engine::LogCapture log;
  GameSave save(world.SavePath("Hero_2_12.save"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cannot load game, format of fileName is not correct: Hero_2_12.save"));
  EXPECT_FALSE(save.loadedSuccessfully);
}

// Character names reach file and folder paths (also from cloud copies made elsewhere).
TEST(SaveFileName, NamesThatCannotBePathsAreRefused) {
  struct Row {
    std::string name;
    bool safe;
  };
  const Row rows[] = {
      {"Hero", true},
      {"Sir Hero", true},
      {"Ærïn 竜", true},
      {std::string(100, 'x'), true},
      {std::string(101, 'x'), false},  // the length cap
      {"", false},
      {"   ", false},
      {".", false},
      {"..", false},
      {"../Hero", false},
      {"a/b", false},
      {"a\\b", false},
      {std::string("a\nb"), false},
      {std::string("a\x7f" "b"), false},
      {std::string("a\0b", 3), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(GameSave::IsSafeCharacterName(row.name), row.safe);
    engine::LogCapture log;
    EXPECT_EQ(GameSave::CheckCharacterNameForPath(row.name), row.safe);
    EXPECT_EQ(log.ContainsSubstring(engine::LogLevel::Error, "Refused unsafe save path: "), !row.safe);
  }
  EXPECT_EQ(GameSave::SafeChildPath("root/Saves", "Hero_2_12_1_5_24_2_0.save"), "root/Saves/Hero_2_12_1_5_24_2_0.save");
  EXPECT_EQ(GameSave::SafeChildPath("root/Saves/", "a.save"), "root/Saves/a.save");
  EXPECT_EQ(GameSave::SafeChildPath("root/Saves", "../x.save"), std::nullopt);
  EXPECT_EQ(GameSave::SafeChildPath("root/Saves", ".."), std::nullopt);
}

TEST(SaveFileName, ARecordWithAnUnsafeNameGetsNoPath) {
  save_test::World world;
  for (const char* name : {"../../escape", "a/b", "..", ""}) {
    SCOPED_TRACE(name);
    engine::LogCapture log;
    GameSave save(save_test::Hero(name));
    EXPECT_FALSE(save.loadedSuccessfully);
    EXPECT_TRUE(save.filePath.empty());
    EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "Refused unsafe save path: "));
  }
}

}  // namespace
}  // namespace game
