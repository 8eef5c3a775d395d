// The number-parsing and save-upgrade checks: thirteen PASS lines in their order, every embedded
// save climbing to the newest version, a malformed name failing, and a check that leaves the
// preferences and the session's record exactly as it found them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "items/CustomItemGenerator.h"
#include "items/ItemManager.h"
#include "selfchecks/GameDataTest.h"
#include "selfchecks/SelfCheckIsolation.h"
#include "session/GamePrefs.h"
#include "session/tests/SaveTestWorld.h"
#include "types/GamePrefKey.h"
#include "world/QuestContent.h"
#include "world/QuestManager.h"
#include "world/TipManager.h"

namespace game {
namespace {

using engine::LogLevel;

// Every file under the folder with its size.
std::map<std::string, std::uintmax_t> FilesUnder(const std::string& folder) {
  std::map<std::string, std::uintmax_t> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().string()] = entry.file_size();
  return files;
}

std::vector<std::string> LinesStartingWith(const engine::LogCapture& log, const std::string& start) {
  std::vector<std::string> lines;
  for (const engine::LogEntry& entry : log.Entries())
    if (entry.text.rfind(start, 0) == 0) lines.push_back(entry.text);
  return lines;
}

// A device with a scratch data folder, the game data, and the managers an old record's upgrade
// asks: the item manager with its generator and the tip manager with the game's tips.
struct UpgradeScene {
  save_test::World world;
  GameDataTest& host = world.rt().CreateObject("GameDataTest").AddComponent<GameDataTest>();
  UpgradeScene() {
    ItemManager& items = world.rt().CreateObject("ItemManager").AddComponent<ItemManager>();
    items.generator = engine::Ref<CustomItemGenerator>(&items.sceneObject().AddComponent<CustomItemGenerator>());
    QuestManager& quests = world.rt().CreateObject("QuestManager").AddComponent<QuestManager>();
    TipManager& tips = world.rt().CreateObject("TipManager").AddComponent<TipManager>();
    QuestContent::Fill(&quests, &tips);
    world.StepFrames(1);
  }
};

TEST(FloatParseCheck, ThirteenRiskyFormsPassInTableOrder) {
  engine::Runtime rt;
  GameDataTest& host = rt.CreateObject("GameDataTest").AddComponent<GameDataTest>();
  engine::LogCapture log;
  host.RunFloatParseHighRiskRegressionTests();
  const std::vector<std::string> sources = {"0.125",        "0,125",        "1.234",           "12.345",
                                            "123.456",      "1234.567",     "1234,567",        "1,000,000.00",
                                            "1.000.000,00", "4,294,967,295.00", "4.294.967.295,000", "2,000",
                                            "3.000"};
  const std::vector<std::string> lines = LinesStartingWith(log, "[FLOAT_PARSE_TEST] ");
  ASSERT_EQ(lines.size(), sources.size());
  for (std::size_t i = 0; i < sources.size(); ++i)
    EXPECT_EQ(lines[i].rfind("[FLOAT_PARSE_TEST] PASS source: " + sources[i] + " parsed: ", 0), 0u) << lines[i];
  EXPECT_EQ(lines[0], "[FLOAT_PARSE_TEST] PASS source: 0.125 parsed: 0.125");
  EXPECT_EQ(lines[11], "[FLOAT_PARSE_TEST] PASS source: 2,000 parsed: 2");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(FloatParseCheck, AValueOutsideTheToleranceFails) {
  engine::Runtime rt;
  GameDataTest& host = rt.CreateObject("GameDataTest").AddComponent<GameDataTest>();
  engine::LogCapture log;
  host.AssertParsedFloatEquals("2,000", 2000.0f);  // a lone separator is the decimal mark
  host.AssertParsedFloatEquals("1000.05", 1000.0f);  // 0.05 is beyond 0.01 (1e-5 of the value)
  host.AssertParsedFloatEquals("1000.005", 1000.0f);  // within it
  EXPECT_EQ(log.Texts(LogLevel::Error),
            (std::vector<std::string>{"[FLOAT_PARSE_TEST] FAIL source: 2,000 expected: 2000 parsed: 2",
                                      "[FLOAT_PARSE_TEST] FAIL source: 1000.05 expected: 1000 parsed: 1000.05"}));
  EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{"[FLOAT_PARSE_TEST] PASS source: 1000.005 parsed: 1000.005"});
  // A text the parser refuses is not caught: the error reaches whoever started the check.
  EXPECT_ANY_THROW(host.AssertParsedFloatEquals("abc", 1.0f));
}

TEST(SaveUpgradeCheck, EveryEmbeddedSaveClimbsToTheNewestVersion) {
  UpgradeScene scene;
  engine::LogCapture log;
  scene.host.TestEverySaveFixture();
  std::vector<std::string> expected;
  for (const GameDataTest::SaveFixture& fixture : scene.host.saveFixtures()) {
    expected.push_back("GAME SAVE TEST VERSION STARTED for save: " + fixture.fileName);
    expected.push_back("GAME SAVE TEST VERSION FINISHED for save: " + fixture.fileName + " New version: 24");
  }
  EXPECT_EQ(LinesStartingWith(log, "GAME SAVE TEST VERSION "), expected);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Texts(LogLevel::Error).empty() ? "" : log.Texts(LogLevel::Error)[0]);
}

TEST(SaveUpgradeCheck, MalformedNamesAndContentsFail) {
  UpgradeScene scene;
  const std::string stored = scene.host.saveFixtures()[2].content;
  struct Row {
    std::string name, content, storeError;
  };
  const Row rows[] = {
      {"Wendell_3_2.save", stored, "Cannot load game, format of fileName is not correct: Wendell_3_2.save"},
      {"Wendell_3_2_1_1_16_1_0.save", "123456789", ""},        // no whole cipher text
      {"Wendell_3_2_1_1_16_1_0.save", stored.substr(0, 48), ""},  // a block of another text
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name + " / " + row.content.substr(0, 12));
    engine::LogCapture log;
    scene.host.TestGameSave(row.name, row.content);
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    if (!row.storeError.empty()) {
      EXPECT_EQ(errors.front(), row.storeError);
    }
    EXPECT_EQ(errors.back(), "GAME SAVE TEST VERSION FAILED for save: " + row.name);
    EXPECT_TRUE(LinesStartingWith(log, "GAME SAVE TEST VERSION FINISHED").empty());
  }
}

// The upgrade of a record older than version 22 stores the first-played build (which turns
// forced ads off) and replaces the session's record; the check runs isolated from both.
TEST(SaveUpgradeCheck, LeavesThePreferencesAndTheSessionAsItFoundThem) {
  UpgradeScene scene;
  GameData& data = scene.world.data();
  const std::shared_ptr<IPlayerData> current = save_test::Hero("Current");
  data.playerData = current;
  data.skipPlayerSave = true;
  data.lastSaveJsonContent = SharedText("{\"last\":1}");
  data.lastSaveEncryptedContent = SharedText("123");
  GamePrefs::SaveLong(GamePrefKey::TOTAL_KILLS, 41);
  scene.world.StepFrames(1);  // flushed to the disk
  const engine::PreferenceStore::Entries before = SelfCheckIsolation::PreferenceEntries();
  const int diskSaves = engine::Prefs::SaveCount();
  const auto files = FilesUnder(scene.world.path());
  ASSERT_FALSE(GamePrefs::HasKey(GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER));

  engine::LogCapture log;
  scene.host.TestEverySaveFixture();
  ASSERT_TRUE(log.ContainsSubstring(LogLevel::Info, "Setting FIRST_PLAYED_GAME_BUILD_NUMBER"));
  scene.world.StepFrames(2);

  EXPECT_EQ(SelfCheckIsolation::PreferenceEntries(), before);
  EXPECT_FALSE(GamePrefs::HasKey(GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER));
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::TOTAL_KILLS, 0), 41);
  EXPECT_EQ(engine::Prefs::SaveCount(), diskSaves);  // nothing to write
  EXPECT_EQ(data.playerData, current);
  EXPECT_TRUE(data.skipPlayerSave);
  EXPECT_EQ(std::string(data.lastSaveJsonContent), "{\"last\":1}");
  EXPECT_EQ(std::string(data.lastSaveEncryptedContent), "123");
  EXPECT_EQ(FilesUnder(scene.world.path()), files);  // no file written
}

// Outside the frames a preference write reaches the disk at once; the file goes back too.
TEST(SaveUpgradeCheck, OutsideTheFramesThePreferenceFileGoesBackToo) {
  UpgradeScene scene;
  engine::Prefs::SetGameRunning(false);
  const engine::PreferenceStore::Entries before = SelfCheckIsolation::PreferenceEntries();
  scene.host.TestGameSave(scene.host.saveFixtures()[0].fileName, scene.host.saveFixtures()[0].content);
  engine::Prefs::ResetGameRunning();
  engine::PreferenceStore reread(scene.world.rt());
  EXPECT_EQ(SelfCheckIsolation::PreferenceEntries(), before);
  EXPECT_FALSE(reread.HasKey(u"FIRST_PLAYED_GAME_BUILD_NUMBER"));
  for (const std::u16string& key : reread.Keys())
    EXPECT_TRUE(before.contains(key));
}

}  // namespace
}  // namespace game
