// Making a new character: its name must be one that a save can store and read back, and must not
// be an existing character's (compared as save names are: ignoring letter case), whose files the
// new character would otherwise take over and delete.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/Utf.h"
#include "session/GameBoot.h"
#include "session/GameData.h"
#include "session/GameSave.h"
#include "session/HeadlessSession.h"
#include "session/SaveIoWorker.h"
#include "session/tests/SaveTestWorld.h"

namespace game {
namespace {

using engine::LogLevel;
using session_test::ReadText;

constexpr float kDelta = 0.02f;

using session_test::FilesIn;

// The game booted into its menu, with the characters already saved in its data folder.
struct Menu {
  session_test::Scratch scratch;
  engine::Runtime rt{save_test::OptionsFor(scratch.path())};
  engine::LogCapture log;

  Menu() {
    BootGame(rt);
    rt.StepFrames(3, kDelta);
  }
  std::string Saves() const { return scratch / "Saves"; }
  std::string Backups(const std::string& name) const { return scratch / ("backup_saves/" + name); }
};

TEST(NewCharacter, TheNameOfAnExistingCharacterInAnyCaseIsRefusedAndNothingIsDeleted) {
  Menu menu;
  const GameSave hero(save_test::Hero("Hero", 12));
  session_test::Write(hero.filePath, hero.encryptedFileContent);
  const std::string heroBackup = menu.Backups("Hero") + "/" + hero.fileName + "__1766050000";
  session_test::Write(heroBackup, hero.encryptedFileContent);
  // Its save lost, a character still lives in its backups (the load restores it from there).
  const GameSave ghost(save_test::Hero("Ghost", 3));
  const std::string ghostBackup = menu.Backups("Ghost") + "/" + ghost.fileName + "__1766050000";
  session_test::Write(ghostBackup, ghost.encryptedFileContent);

  struct Case {
    const char* name;
    const char* existing;
  };
  const Case cases[] = {{"Hero", "Hero"}, {"hero", "Hero"}, {"HERO", "Hero"}, {"hErO", "Hero"}, {"ghost", "Ghost"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> refused =
        SelectNewCharacter(GameData::Instance(), c.name, CharacterClass::WARDEN, false);
    // What the app went on to do with a name it was given.
    if (!refused) RunFloorVisit(menu.rt, kDelta, 3000);
    ASSERT_TRUE(SaveIoWorker::Flush(30000));

    EXPECT_EQ(FilesIn(menu.Saves()), std::set<std::string>{hero.fileName});
    EXPECT_TRUE(ReadText(hero.filePath) == hero.encryptedFileContent);
    EXPECT_TRUE(ReadText(heroBackup) == hero.encryptedFileContent);
    EXPECT_TRUE(ReadText(ghostBackup) == ghost.encryptedFileContent);
    EXPECT_EQ(FilesIn(menu.scratch / "backup_saves"), (std::set<std::string>{"Ghost", "Hero"}));
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(*refused, std::string("Refused new character name \"") + c.name + "\": the character \"" + c.existing +
                            "\" already exists (names are compared ignoring letter case); nothing was changed");
    EXPECT_TRUE(menu.log.Contains(LogLevel::Error, *refused));
    EXPECT_EQ(GameData::Instance().loadedCharacterName, "Test");  // the selection is as it was
  }

  // Another name is a new character.
  EXPECT_EQ(SelectNewCharacter(GameData::Instance(), "Heroine", CharacterClass::WARDEN, false), std::nullopt);
  EXPECT_EQ(GameData::Instance().loadedCharacterName, "Heroine");
}

// A hardcore hero's death sets its save aside as ".deleted" and keeps its backups, so its name
// stays taken: the refusal says it is dead rather than that it exists, which the load list no
// longer shows. A save set aside by the load window's delete, or a live save beside the dead
// one, is a character that exists.
TEST(NewCharacter, ADeadHardcoreHerosNameIsRefusedAsDeadWithItsSaveSetAside) {
  struct Case {
    const char* trace;
    std::vector<std::string> saves;  // in the save folder
    const char* dead;                // the set-aside file named in the refusal; none: "already exists"
  };
  const Case cases[] = {
      {"dead hardcore", {"Hero_2_12_1_5_24_2_1.deleted"}, "Hero_2_12_1_5_24_2_1.deleted"},
      {"deleted from the load list", {"Hero_2_12_1_5_24_2_0.deleted"}, nullptr},
      {"live save beside the dead one", {"Hero_2_12_1_5_24_2_1.deleted", "Hero_2_3_1_2_24_2_0.save"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trace);
    Menu menu;
    const GameSave hero(save_test::Hero("Hero", 12));
    const std::string backup = menu.Backups("Hero") + "/" + hero.fileName + "__1766050000";
    session_test::Write(backup, hero.encryptedFileContent);
    for (const std::string& name : c.saves) session_test::Write(menu.Saves() + "/" + name, hero.encryptedFileContent);

    const std::optional<std::string> refused =
        SelectNewCharacter(GameData::Instance(), "hero", CharacterClass::WARDEN, true);
    ASSERT_TRUE(refused.has_value());
    const std::string expected =
        c.dead ? std::string("Refused new character name \"hero\": the hardcore hero \"Hero\" is dead and its save is "
                             "set aside as \"") +
                     c.dead + "\"; its name stays taken (names are compared ignoring letter case); nothing was changed"
               : std::string("Refused new character name \"hero\": the character \"Hero\" already exists (names are "
                             "compared ignoring letter case); nothing was changed");
    EXPECT_EQ(*refused, expected);
    EXPECT_EQ(FilesIn(menu.Saves()), std::set<std::string>(c.saves.begin(), c.saves.end()));
    EXPECT_TRUE(ReadText(backup) == hero.encryptedFileContent);
    EXPECT_EQ(GameData::Instance().loadedCharacterName, "Test");
  }
}

// Saved and loaded again under its name, as the game does.
bool SavesAndReadsBack(save_test::World& world, const std::string& name) {
  world.data().SavePlayerData(save_test::Hero(name, 13), false, false, SaveReason::EXIT_GAME);
  const std::shared_ptr<IPlayerData> record = world.data().LoadPlayerData(name, false);
  return record && record->GetPlayerName() == name;
}

TEST(NewCharacter, ANameASaveCannotStoreAndReadBackIsRefusedAtCreation) {
  save_test::World world;
  struct Row {
    std::string name;
    const char* problem;  // none: the name is taken
  };
  std::string accents;
  for (int i = 0; i < 50; ++i) accents += "\xC3\xA9";  // 100 bytes, 50 characters
  const Row rows[] = {
      {std::string(100, 'a'), "a save cannot hold it (the save's content check refuses a run of 100 equal characters)"},
      {std::string(99, 'a'), nullptr},
      {std::string(50, 'a') + "b" + std::string(49, 'a'), nullptr},
      {"\xFF\xFEHero", "a save cannot hold it (not valid UTF-8 text)"},
      {"Hero\xC3", "a save cannot hold it (not valid UTF-8 text)"},
      {"\xED\xA0\x80Hero", "a save cannot hold it (not valid UTF-8 text)"},  // an encoded surrogate
      {"Hero_", "a save cannot hold it (its save file name reads back as another name)"},
      {"_Hero", "a save cannot hold it (its save file name reads back as another name)"},
      {"Sir__Hero", "a save cannot hold it (its save file name reads back as another name)"},
      {"Sir_Hero", nullptr},
      {"a/b", "a save cannot hold it (path separator in name)"},
      {"   ", "a save cannot hold it (blank name)"},
      {std::string(101, 'b'), "a save cannot hold it (longer than 100 bytes)"},
      {"\xC3\x86r\xC3\xAFn", nullptr},
      {accents, nullptr},
      {"Hero the 2nd", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(engine::SanitizeUtf8(row.name));
    const std::optional<std::string> refused = SelectNewCharacter(world.data(), row.name, CharacterClass::MAGE, false);
    if (row.problem) {
      ASSERT_TRUE(refused.has_value());
      EXPECT_TRUE(refused->starts_with("Refused new character name \"")) << *refused;
      EXPECT_NE(refused->find(row.problem), std::string::npos) << *refused;
    } else {
      EXPECT_EQ(refused, std::nullopt);
    }
    // Exactly the names refused are those a save cannot give back.
    EXPECT_EQ(SavesAndReadsBack(world, row.name), row.problem == nullptr);
  }
}

}  // namespace
}  // namespace game
