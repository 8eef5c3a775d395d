// The older record layouts and their climb to the newest: each layout's fields, the fix-up of
// every step, and enciphered save files of old versions read through the save store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "engine/services/Json.h"
#include "foundation/BuildSettings.h"
#include "foundation/CustomPlatformUtils.h"
#include "items/CustomItemGenerator.h"
#include "items/ItemManager.h"
#include "platform/services/MobileServices.h"
#include "records/PlayerDataLayouts.h"
#include "records/PlayerDataVersions.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "session/GameSave.h"
#include "types/Difficulty.h"
#include "types/GamePrefKey.h"
#include "world/TipManager.h"

namespace game {
namespace {

std::vector<std::string> MemberNames(const std::string& json) {
  std::vector<std::string> names;
  const engine::JsonValue object = engine::JsonRecords::ParseObject(json);
  for (const auto& [key, value] : object.items()) names.push_back(key);
  return names;
}

std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(DUNGEON_TEST_DATA) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Climbs a record to the newest layout as the save store does.
std::shared_ptr<IPlayerData> Climb(std::shared_ptr<IPlayerData> record) {
  for (int steps = 0; record && record->GetDataVersion() < PlayerData_24::VERSION && steps < 30; ++steps)
    record = record->ConvertToNextVersion();
  return record;
}

PlayerData_24& Newest(const std::shared_ptr<IPlayerData>& record) { return static_cast<PlayerData_24&>(*record); }

// The scene an old save is read in: the game data, the item manager with its generator and the
// tip manager with the game's tips.
struct ReadingScene {
  engine::Runtime rt;
  engine::LogCapture log;
  GameData& data = rt.CreateObject("GameData").AddComponent<GameData>();
  ItemManager& items = rt.CreateObject("ItemManager").AddComponent<ItemManager>();
  CustomItemGenerator& generator = items.sceneObject().AddComponent<CustomItemGenerator>();
  TipManager& tips = rt.CreateObject("TipManager").AddComponent<TipManager>();
  ReadingScene() {
    items.generator = engine::Ref<CustomItemGenerator>(&generator);
    data.loadCharacterClass = CharacterClass::WARDEN;
    ItemManager::Instance();
    TipManager::Instance();
  }
};

TEST(RecordVersions, EachLayoutHasItsFieldsInSaveOrder) {
  const int counts[] = {0,  67,  68,  69,  70,  82,  83,  88,  88,  93,  106, 107, 109,
                        109, 122, 123, 140, 140, 140, 141, 147, 148, 148, 152, 152};
  const std::vector<std::string> newest = MemberNames(PlayerData_24().ToJson(false));
  for (int version = 1; version <= 24; ++version) {
    auto record = PlayerDataVersions::Parse(version, "{}");
    ASSERT_NE(record, nullptr) << version;
    const std::vector<std::string> names = MemberNames(record->ToJson(false));
    EXPECT_EQ(names.size(), static_cast<std::size_t>(counts[version])) << version;
    // Each layout's fields stand in the newest layout's order.
    std::size_t at = 0;
    for (const std::string& name : names) {
      while (at < newest.size() && newest[at] != name) ++at;
      EXPECT_LT(at, newest.size()) << version << " " << name;
    }
  }
  EXPECT_EQ(MemberNames(PlayerData_23().ToJson(false)), newest);
  const std::vector<std::string> first = MemberNames(PlayerData_1().ToJson(false));
  EXPECT_EQ(first.front(), "dataVersion");
  EXPECT_EQ(first[1], "gameLevel");
  EXPECT_EQ(first.back(), "inventoryItemsSeeds");
  for (int version : {-1, 0, 25}) EXPECT_EQ(PlayerDataVersions::Find(version), nullptr) << version;
}

TEST(RecordVersions, EveryStepLogsItsVersionsAndStampsTheNextOne) {
  ReadingScene scene;
  for (int version = 1; version <= 23; ++version) {
    for (const char* stored : {"{}", "{\"dataVersion\": 0}"}) {
      auto record = PlayerDataVersions::Parse(version, stored);
      auto next = record->ConvertToNextVersion();
      ASSERT_NE(next, nullptr) << version;
      EXPECT_EQ(next->GetDataVersion(), version + 1) << version;
      EXPECT_EQ(next->GetRealDataVersion(), version == 19 ? 0 : version + 1) << version;
      EXPECT_TRUE(scene.log.Contains(engine::LogLevel::Info, "Converting older save from version " +
                                                                 std::to_string(version) + " to " +
                                                                 std::to_string(version + 1)));
    }
  }
  // A stored number other than the layout's own is logged as stored.
  auto odd = PlayerDataVersions::Parse(12, R"({"dataVersion": 30})");
  EXPECT_EQ(odd->ConvertToNextVersion()->GetRealDataVersion(), 13);
  EXPECT_TRUE(scene.log.Contains(engine::LogLevel::Info, "Converting older save from version 30 to 31"));
}

// A version-1 record through the whole chain: ranks, floors, the shop lists, the slots, the
// boss floor, the new id and the counters.
TEST(RecordVersions, AVersionOneRecordClimbsTheWholeChainWithEachFixUp) {
  ReadingScene scene;
  auto record = PlayerDataVersions::Parse(1, R"({
      "dataVersion": 1, "gameLevel": 12, "playerName": "Oldtimer", "playerClass": 3, "currentLevel": 27,
      "strength": 40, "skill2_3_unlocked": true, "skill2_3_selected": true, "skill1_1_unlocked": true,
      "skill4_2_selected": true, "skill5_selected": true, "money": 900, "helmetSeed": "0200012",
      "lootedItemsSeeds": ["a"], "inventoryItemsSeeds": ["b", "c"], "retiredMember": 7})");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetLocation(), CustomLocation::DUNGEON);
  EXPECT_EQ(record->GetDifficulty(), Difficulty::NORMAL);
  auto newest = Climb(record);
  ASSERT_NE(newest, nullptr);
  PlayerData_24& hero = Newest(newest);
  EXPECT_EQ(hero.dataVersion, 24);
  EXPECT_EQ(hero.playerName, "Oldtimer");
  EXPECT_EQ(hero.strength, 40);
  EXPECT_EQ(hero.money, 900);
  EXPECT_EQ(hero.helmetSeed, "0200012");
  EXPECT_EQ(hero.inventoryItemsSeeds, (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(hero.lootedItemsSeeds, (std::vector<std::string>{"a"}));
  EXPECT_EQ(hero.difficulty, Difficulty::NORMAL);
  EXPECT_EQ(hero.location, CustomLocation::DUNGEON);
  EXPECT_EQ(hero.lastDungeonLocation, CustomLocation::DUNGEON);
  EXPECT_EQ(static_cast<int>(hero.gameLevel), 13);  // floors were counted from 0
  // Learned skills came with rank 3; a selected one sits on its row's button.
  EXPECT_EQ(hero.skill2_3_rank, 3);
  EXPECT_EQ(hero.skill1_1_rank, 3);
  EXPECT_EQ(hero.skill4_2_rank, 0);
  EXPECT_EQ(hero.skill2_3_slot, 2);
  EXPECT_EQ(hero.skill4_2_slot, 4);
  EXPECT_EQ(hero.skill1_1_slot, -1);
  EXPECT_EQ(hero.skill5_slot, 5);
  EXPECT_FALSE(hero.skill2_3_selected);
  EXPECT_FALSE(hero.skill5_selected);
  EXPECT_EQ(hero.skill1_4_slot, -1);
  EXPECT_FALSE(hero.skill1_4_unlocked);
  EXPECT_EQ(hero.magicResistance, 0);
  EXPECT_EQ(hero.intelligence, 10);
  // The single shop list was left behind; the per-kind lists are for the restore to stock.
  ASSERT_TRUE(hero.shopItemsSeeds.has_value());
  EXPECT_TRUE(hero.shopItemsSeeds->empty());
  for (const auto* shop :
       {&hero.shopWeaponOrShieldSeeds, &hero.shopArmorSeeds, &hero.shopAccessoryOrPotionSeeds,
        &hero.shopScrollsOrOtherSeeds})
    EXPECT_FALSE(shop->has_value());
  EXPECT_EQ(hero.enemyLevelSeeds, std::vector<std::int32_t>(200, 0));
  EXPECT_EQ(hero.tipCompletedSeeds, std::vector<bool>(scene.tips.tips.size(), true));
  EXPECT_EQ(hero.activeQuestId, 0);
  EXPECT_TRUE(hero.questSeeds.has_value() && hero.questSeeds->empty());
  EXPECT_FALSE(hero.bossDefeated);
  EXPECT_FALSE(hero.hardcore);
  EXPECT_EQ(hero.charKills, 0);
  EXPECT_TRUE(std::regex_match(*hero.playerId, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
  EXPECT_EQ(hero.enemyPowerLevelIndex, 2);
  EXPECT_TRUE(hero.bag1Unlocked && hero.bag2Unlocked);
  EXPECT_FALSE(hero.bag3Unlocked);
  EXPECT_FALSE(hero.bag1Seed.has_value());
  EXPECT_EQ(hero.appVersion, 1);  // the first restore restocks
}

// The step from 1 asks the item generator for a weapon shop; the step from 6 counts the tips.
TEST(RecordVersions, TheFirstStepsNeedTheItemAndTipManagers) {
  {
    ReadingScene scene;
    auto two = PlayerDataVersions::Parse(1, R"({"currentLevel": 8})")->ConvertToNextVersion();
    const PlayerData_2::TextList shop = static_cast<PlayerData_2&>(*two).shopItemsSeeds;
    ASSERT_TRUE(shop.has_value());
    EXPECT_FALSE(shop->empty());
    std::shared_ptr<IPlayerData> seven = two;
    while (seven->GetDataVersion() < 7) seven = seven->ConvertToNextVersion();
    EXPECT_EQ(static_cast<PlayerData_7&>(*seven).shopItemsSeeds, shop);  // carried as far as version 7
  }

  engine::Runtime bare;
  EXPECT_THROW(
      {
        try {
          PlayerDataVersions::Parse(1, "{}")->ConvertToNextVersion();
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "No ItemManager found in the scene!");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_NE(PlayerDataVersions::Parse(5, "{}")->ConvertToNextVersion(), nullptr);
  EXPECT_THROW(PlayerDataVersions::Parse(6, "{}")->ConvertToNextVersion(), std::runtime_error);
}

TEST(RecordVersions, AVersionFifteenRecordGetsItsIdCountersBagsAndTheFirstPlayedBuild) {
  ReadingScene scene;
  GamePrefs::SaveLong(GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER, 100700);
  const char* json = R"({"dataVersion": 15, "playerName": "Fifteen", "playerClass": 2, "currentLevel": 26,
      "skill1_4_unlocked": true, "skill1_4_rank": 7, "skillPointsToSpent": 3, "bossDefeated": true,
      "shopArmorSeeds": null, "shopScrollsOrOtherSeeds": ["s"]})";
  auto first = Climb(PlayerDataVersions::Parse(15, json));
  auto second = Climb(PlayerDataVersions::Parse(15, json));
  PlayerData_24& hero = Newest(first);
  EXPECT_EQ(hero.playerId->size(), 36u);
  EXPECT_NE(hero.playerId, Newest(second).playerId);  // drawn anew each time
  EXPECT_EQ(hero.charTimePlayedInSeconds, 0);
  EXPECT_EQ(hero.enemyPowerLevelIndex, 2);
  EXPECT_TRUE(hero.bag1Unlocked && hero.bag2Unlocked);
  EXPECT_FALSE(hero.bag3Unlocked);
  EXPECT_EQ(hero.appVersion, 1);
  EXPECT_TRUE(hero.bossDefeated);
  EXPECT_FALSE(hero.shopArmorSeeds.has_value());  // absent stays absent
  EXPECT_EQ(hero.shopScrollsOrOtherSeeds, (std::vector<std::string>{"s"}));
  // The Mage's ranks above 5 in the first fourth skill went back to the points.
  EXPECT_EQ(hero.skill1_4_rank, 5);
  EXPECT_EQ(hero.skillPointsToSpent, 5);
  EXPECT_TRUE(hero.skill1_4_unlocked);
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER), 100363);
  EXPECT_TRUE(scene.log.Contains(engine::LogLevel::Info, "Setting FIRST_PLAYED_GAME_BUILD_NUMBER to : 100363"));
}

// Each upgrade from version 21 stores the first played build again, except on the developer's
// own account, where only the conversion is logged.
TEST(RecordVersions, TheFirstPlayedBuildIsStoredUnlessTheDeveloperAccountIsSignedIn) {
  {
    ReadingScene scene;
    for (std::int64_t before : {1LL, 200000LL}) {
      GamePrefs::SaveLong(GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER, before);
      auto record = std::make_shared<PlayerData_21>();
      record->appVersion = 100400;
      auto next = record->ConvertToNextVersion();
      EXPECT_EQ(static_cast<PlayerData_22&>(*next).appVersion, 100400);
      EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER), 100363);
    }
  }
  ReadingScene scene;
  platform::MobileServices::StandIn().SignIn("dev-1", "Developer");
  BuildSettings::Override(CustomPlatformUtils::DEVELOPER_ACCOUNT_IDS_SETTING, "dev-1");
  GamePrefs::SaveLong(GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER, 5);
  std::make_shared<PlayerData_21>()->ConvertToNextVersion();
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER), 5);
  EXPECT_FALSE(scene.log.ContainsSubstring(engine::LogLevel::Info, "Setting FIRST_PLAYED_GAME_BUILD_NUMBER"));
  EXPECT_TRUE(scene.log.Contains(engine::LogLevel::Info, "Converting older save from version 21 to 22"));
}

// Versions 22 and 23 leave the single shop list and the selection flags behind and carry the rest.
TEST(RecordVersions, TheNewestStepsLeaveTheRetiredFieldsBehind) {
  auto record = std::make_shared<PlayerData_22>();
  record->shopItemsSeeds = std::vector<std::string>{"old"};
  record->skill3_2_selected = record->skill5_selected = true;
  record->skill3_2_slot = 4;
  record->shopArmorSeeds.reset();
  record->charGemsSpent = 77;
  auto newest = Climb(record);
  const PlayerData_24& hero = Newest(newest);
  EXPECT_TRUE(hero.shopItemsSeeds->empty());
  EXPECT_FALSE(hero.skill3_2_selected || hero.skill5_selected);
  EXPECT_EQ(hero.skill3_2_slot, 4);
  EXPECT_FALSE(hero.shopArmorSeeds.has_value());
  EXPECT_EQ(hero.charGemsSpent, 77);
  EXPECT_EQ(hero.permanentStrengthElixirBonus, 0);
}

TEST(RecordVersions, OnlyTheMagesFirstFourthSkillLosesRanksAboveFive) {
  struct Row {
    CharacterClass cls;
    int rank, points, wantRank, wantPoints;
  };
  for (const Row row : {Row{CharacterClass::MAGE, 7, 3, 5, 5}, Row{CharacterClass::MAGE, 5, 3, 5, 3},
                        Row{CharacterClass::WARDEN, 7, 3, 7, 3}, Row{CharacterClass::RANGER, 9, 0, 9, 0}}) {
    auto record = std::make_shared<PlayerData_23>();
    record->playerClass = row.cls;
    record->skill1_4_rank = row.rank;
    record->skillPointsToSpent = row.points;
    record->permanentVitalityElixirBonus = 4;
    auto newest = record->ConvertToNextVersion();
    EXPECT_EQ(Newest(newest).skill1_4_rank, row.wantRank);
    EXPECT_EQ(Newest(newest).skillPointsToSpent, row.wantPoints);
    EXPECT_EQ(Newest(newest).permanentVitalityElixirBonus, 4);
  }
}

TEST(RecordVersions, SmallStepsFixWhatTheirVersionChanged) {
  ReadingScene scene;
  // The boss of act 1 moved to floor 14.
  struct Floor {
    int location, floor, want;
  };
  for (const Floor f : {Floor{3, 13, 14}, Floor{3, 12, 12}, Floor{3, 14, 14}, Floor{2, 13, 13}, Floor{1, 13, 13}}) {
    auto r = std::make_shared<PlayerData_12>();
    r->location = static_cast<CustomLocation>(f.location);
    r->gameLevel = static_cast<DungeonFloor>(f.floor);
    EXPECT_EQ(static_cast<int>(static_cast<PlayerData_13&>(*r->ConvertToNextVersion()).gameLevel), f.want);
  }
  // Bag positions open by level.
  for (auto [level, one, two, three] : {std::tuple{9, false, false, false}, {10, true, false, false},
                                        {24, true, false, false}, {25, true, true, false}, {40, true, true, true}}) {
    auto r = std::make_shared<PlayerData_19>();
    r->currentLevel = level;
    const std::shared_ptr<IPlayerData> converted = r->ConvertToNextVersion();
    auto& next = static_cast<PlayerData_20&>(*converted);
    EXPECT_EQ(next.bag1Unlocked, one) << level;
    EXPECT_EQ(next.bag2Unlocked, two) << level;
    EXPECT_EQ(next.bag3Unlocked, three) << level;
  }
  // From 20 the flags are copied, not worked out again.
  auto twenty = std::make_shared<PlayerData_20>();
  twenty->currentLevel = 50;
  EXPECT_FALSE(static_cast<PlayerData_21&>(*twenty->ConvertToNextVersion()).bag3Unlocked);
  // An absent list stays absent, a present one is handed over.
  auto three = std::make_shared<PlayerData_3>();
  three->lootedItemsSeeds.reset();
  EXPECT_FALSE(Newest(Climb(three)).lootedItemsSeeds.has_value());
}

// Enciphered save files of old versions, made with the game's cipher (base64 below version 8,
// digit text above), read through the save store and upgraded to the newest layout.
TEST(RecordVersions, OldSaveFilesClimbToTheNewestThroughTheSaveStore) {
  ReadingScene scene;
  struct File {
    const char* name;
    const char* player;
    int level;
  };
  // Files of the oldest versions carry no location and hardcore flag in their names.
  for (const File f : {File{"Ada_1_6_1_2_1.save", "Ada", 6}, File{"Bryn_1_7_2_2_2.save", "Bryn", 7},
                       File{"Cato_3_1_1_1_5.save", "Cato", 1}, File{"Dara_3_2_1_1_16_1_0.save", "Dara", 2},
                       File{"Eske_2_60_3_17_23_1_0.save", "Eske", 60}}) {
    GameSave save(f.name, ReadFixture(f.name));
    ASSERT_TRUE(save.loadedSuccessfully) << f.name;
    ASSERT_NE(save.playerData, nullptr) << f.name;
    EXPECT_EQ(save.playerData->GetDataVersion(), 24) << f.name;
    EXPECT_EQ(save.playerData->GetPlayerName(), f.player);
    EXPECT_EQ(save.playerData->GetPlayerLevel(), f.level);
    EXPECT_EQ(MemberNames(save.playerData->ToJson(true)).size(), 152u);
    const PlayerData_24& hero = Newest(save.playerData);
    if (f.player == std::string("Dara")) {
      EXPECT_EQ(hero.charKills, 812);  // counted since version 16
      EXPECT_EQ(hero.playerId, "5b9e3c1a-7d42-4f10-9a6e-0c2d8e4f1b37");
      EXPECT_FALSE(hero.shopScrollsOrOtherSeeds.has_value());
    }
    if (f.player == std::string("Eske")) {
      EXPECT_EQ(hero.skill1_4_rank, 5);  // the Mage's excess rank became a point
      EXPECT_EQ(hero.skillPointsToSpent, 3);
      EXPECT_EQ(hero.permanentIntelligenceElixirBonus, 3);
      EXPECT_EQ(hero.appVersion, 100520);
    }
    if (f.player == std::string("Cato")) {
      EXPECT_EQ(static_cast<int>(hero.gameLevel), 1);  // floors were counted from 0
    }
  }
}

}  // namespace
}  // namespace game
