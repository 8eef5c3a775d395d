#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/HeroSkillTrees.h"
#include "combat/MageCharacter.h"
#include "combat/MageSkills.h"
#include "combat/PlayerSkills.h"
#include "engine/Engine.h"
#include "engine/services/Json.h"
#include "engine/services/JsonDiff.h"
#include "foundation/CustomPlatformUtils.h"
#include "items/PlayerEquipment.h"
#include "records/PlayerData_24.h"
#include "records/PlayerDataVersions.h"
#include "stats/PlayerStats.h"
#include "types/Difficulty.h"

namespace game {
namespace {

std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(DUNGEON_TEST_DATA) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The member names of a record's JSON, in order.
std::vector<std::string> MemberNames(const std::string& json) {
  std::vector<std::string> names;
  const engine::JsonValue object = engine::JsonRecords::ParseObject(json);
  for (const auto& [key, value] : object.items()) names.push_back(key);
  return names;
}

// The hero the character registry finds: a mage on its tagged object.
MageCharacter& AddMage(engine::Runtime& rt) {
  rt.CreateObject("CharacterManager").AddComponent<CharacterManager>();
  engine::SceneObject& object = rt.CreateObject("Player");
  object.SetTag("Player");
  return object.AddComponent<MageCharacter>();
}

TEST(PlayerData24, NewRecordWritesTheSaveLayoutMemberForMember) {
  PlayerData_24 record;
  const std::string json = record.ToJson(true);
  // The fixture is the save file layout: 152 members in field order, lists as empty arrays, the
  // power level at its default and absent texts as null; indented with four spaces.
  EXPECT_EQ(engine::JsonDiff(ReadFixture("PlayerData_24-new.json"), json), "");
  const auto names = MemberNames(json);
  ASSERT_EQ(names.size(), 152u);
  EXPECT_EQ(names.front(), "dataVersion");
  EXPECT_EQ(names[35], "skill1_1_unlocked");
  EXPECT_EQ(names[47], "skill1_4_unlocked");
  EXPECT_EQ(names[48], "skill1_4_slot");
  EXPECT_EQ(names[95], "skill5_unlocked");
  EXPECT_EQ(names[118], "lootedItemsSeeds");
  EXPECT_EQ(names[129], "questRewardItemSeeds");
  EXPECT_EQ(names[148], "playerId");
  EXPECT_EQ(names.back(), "appVersion");
}

TEST(PlayerData24, VersionNumbersFollowTheStamp) {
  struct Row {
    const char* json;
    int dataVersion;
    int realDataVersion;
  };
  const Row rows[] = {
      {"{}", 24, 0},                    // never stamped: the layout's own number
      {R"({"dataVersion": 24})", 24, 24},
      {R"({"dataVersion": 0})", 24, 0},
      {R"({"dataVersion": 23})", 23, 23},  // an embedded older number is reported as stored
      {R"({"dataVersion": 31})", 31, 31},
  };
  for (const Row& row : rows) {
    auto record = PlayerDataVersions::Parse(24, row.json);
    ASSERT_NE(record, nullptr) << row.json;
    EXPECT_EQ(record->GetDataVersion(), row.dataVersion) << row.json;
    EXPECT_EQ(record->GetRealDataVersion(), row.realDataVersion) << row.json;
  }
}

TEST(PlayerData24, NewestLayoutHandsOnItselfAndResetsRewardsToAnEmptyList) {
  auto record = std::make_shared<PlayerData_24>();
  EXPECT_EQ(record->ConvertToNextVersion().get(), record.get());
  PlayerData_24 unshared;  // not held by a shared pointer: nothing to hand on
  EXPECT_EQ(unshared.ConvertToNextVersion(), nullptr);

  record->questRewardItemSeeds = std::vector<PlayerData_24::Text>{"a", std::nullopt};
  record->ResetForNextDifficulty();
  ASSERT_TRUE(record->questRewardItemSeeds.has_value());
  EXPECT_TRUE(record->questRewardItemSeeds->empty());

  record->SetLocation(CustomLocation::CITY);
  record->SetMoney(77);
  record->IncrementWatchAds();
  EXPECT_EQ(record->GetLocation(), CustomLocation::CITY);
  EXPECT_EQ(record->GetMoney(), 77);
  EXPECT_EQ(record->GetCharWatchAds(), 1);
}

TEST(PlayerData24, FilledRecordRoundTripsThroughItsJson) {
  auto filled = std::make_shared<PlayerData_24>();
  PlayerData_24& record = *filled;
  record.dataVersion = 24;
  record.playerName = "Sir_Ærïn";
  record.playerClass = CharacterClass::WARDEN;
  record.currentLevel = 99;
  record.difficulty = Difficulty::HELL_10;
  record.gameLevel = DungeonFloor::TEMPLE_3;
  record.location = CustomLocation::DUNGEON_BOSS;
  record.helmetSeed = "0100012";
  record.inventoryItemsSeeds = std::vector<std::string>{"a", "b"};
  record.shopArmorSeeds.reset();  // absent lists stay absent
  record.enemyLevelSeeds = std::vector<std::int32_t>(200, 7);
  record.tipCompletedSeeds = std::vector<bool>{true, false, true};
  record.questRewardItemSeeds = std::vector<PlayerData_24::Text>{"r1", std::nullopt};
  record.charTimePlayedInSeconds = 9'000'000'000LL;  // beyond 32 bits
  record.playerId = "2f0c6a9e-0000-4000-8000-000000000001";
  record.hardcore = true;
  record.appVersion = 100663;

  const std::string json = record.ToJson(true);
  auto back = PlayerDataVersions::Parse(24, json);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(engine::JsonDiff(json, back->ToJson(true)), "");
  auto& typed = static_cast<PlayerData_24&>(*back);
  EXPECT_FALSE(typed.shopArmorSeeds.has_value());
  EXPECT_FALSE(typed.bootsSeed.has_value());
  ASSERT_TRUE(typed.questRewardItemSeeds.has_value());
  EXPECT_EQ((*typed.questRewardItemSeeds)[1], std::nullopt);
  EXPECT_EQ(back->GetPlayerName(), "Sir_Ærïn");
  EXPECT_EQ(back->GetCharTimePlayedInSeconds(), 9'000'000'000LL);
}

TEST(PlayerData24, ReadsByNameIgnoringUnknownMembersAndKeepingDefaults) {
  // A record written by an older layout: no elixir bonuses, no playerId, an unknown member.
  auto record = PlayerDataVersions::Parse(
      24, R"({"playerName": "Hero", "currentLevel": 12, "retiredField": 5, "strength": 30, "money": 1500})");
  ASSERT_NE(record, nullptr);
  auto& typed = static_cast<PlayerData_24&>(*record);
  EXPECT_EQ(typed.currentLevel, 12);
  EXPECT_EQ(typed.strength, 30);
  EXPECT_EQ(typed.permanentStrengthElixirBonus, 0);
  EXPECT_EQ(typed.enemyPowerLevelIndex, 2);
  EXPECT_EQ(typed.GetPlayerId(), std::nullopt);
  ASSERT_TRUE(typed.questSeeds.has_value());  // lists without a member stay present and empty
  EXPECT_TRUE(typed.questSeeds->empty());
}

TEST(PlayerDataVersions, EveryLayoutFromOneTo24IsRead) {
  for (int version : {-1, 0, 25, 2147483647}) {
    EXPECT_EQ(PlayerDataVersions::Find(version), nullptr) << version;
    EXPECT_EQ(PlayerDataVersions::Parse(version, "{}"), nullptr) << version;
  }
  for (int version = 1; version <= 24; ++version) EXPECT_NE(PlayerDataVersions::Find(version), nullptr) << version;
  EXPECT_THROW(PlayerDataVersions::Parse(24, "not json"), engine::JsonException);
  EXPECT_THROW(PlayerDataVersions::Parse(24, "[1, 2]"), engine::JsonException);
  EXPECT_THROW(PlayerDataVersions::Parse(7, "[1, 2]"), engine::JsonException);
}

// The character's counters go into the record when it is saved and come back to the hero when it
// is loaded: a death, a kill or a purchase outlives the session.
TEST(PlayerData24, TheCharactersCountersTravelBetweenTheHeroAndTheRecord) {
  engine::Runtime rt;
  rt.CreateObject("CharacterManager").AddComponent<CharacterManager>();
  engine::SceneObject& object = rt.CreateObject("Player");
  object.SetTag("Player");
  PlayerCharacter& hero = object.AddComponent<PlayerCharacter>();
  object.AddComponent<PlayerStats>();  // a hero without stats saves no more than its identity
  hero.charKills = 12;
  hero.charBossKills = 2;
  hero.charDeaths = 3;
  hero.charGemsFromAds = 5;
  hero.charGemsBought = 40;
  hero.charGemsSpent = 25;
  hero.charWatchAds = 7;
  hero.charPermanentBuys = 1;
  hero.charTimePlayedInSeconds = 100;
  PlayerData_24 record;
  record.SavePlayerToData();
  EXPECT_EQ(record.charKills, 12);
  EXPECT_EQ(record.charBossKills, 2);
  EXPECT_EQ(record.charDeaths, 3);
  EXPECT_EQ(record.charGemsFromAds, 5);
  EXPECT_EQ(record.charGemsBought, 40);
  EXPECT_EQ(record.charGemsSpent, 25);
  EXPECT_EQ(record.charWatchAds, 7);
  EXPECT_EQ(record.charPermanentBuys, 1);
  EXPECT_GE(record.charTimePlayedInSeconds, 100);

  // A fresh session's hero before its record is loaded.
  hero.charKills = hero.charBossKills = hero.charGemsFromAds = hero.charGemsBought = hero.charGemsSpent = 0;
  hero.charWatchAds = hero.charPermanentBuys = hero.charTimePlayedInSeconds = 0;
  hero.charDeaths = 0;
  record.LoadPlayerFromData();
  EXPECT_EQ(hero.charKills, 12);
  EXPECT_EQ(hero.charDeaths, 3);
  EXPECT_EQ(hero.charGemsSpent, 25);
  EXPECT_EQ(hero.charPermanentBuys, 1);
  EXPECT_EQ(hero.charTimePlayedInSeconds, record.charTimePlayedInSeconds);
}

// A damaged or edited record's skill learning is read as the nearest state the game plays with,
// each healed field warned by name, so the next save writes it whole; a sound record is read as it
// stands (before, every value below was played and written back unchanged).
TEST(PlayerData24, ADamagedSkillRecordIsHealedOnLoadWithAWarningNamingEachField) {
  engine::Runtime rt;
  engine::LogCapture log;
  MageCharacter& hero = AddMage(rt);
  engine::SceneObject& object = hero.sceneObject();
  hero.skills = &object.AddComponent<MageSkills>();
  HeroSkillTrees::ForRuntime().Build(hero, *hero.skills, CharacterClass::MAGE);
  PlayerSkills& tree = *hero.skills;
  ASSERT_TRUE(tree.BlockSkill(1, 1)->Get() && tree.skill5);
  const std::int32_t maxRank = tree.BlockSkill(1, 1)->Get()->maxRank;

  PlayerData_24 record;
  record.skill1_1_unlocked = record.skill1_2_unlocked = record.skill1_3_unlocked = true;
  struct Case {
    std::int32_t PlayerData_24::*field;
    std::int32_t stored, read;
    const char* name;
  };
  const Case cases[] = {
      {&PlayerData_24::skill1_1_rank, 2147483647, maxRank, "skill1_1_rank"},
      {&PlayerData_24::skill1_2_rank, -5, 0, "skill1_2_rank"},
      {&PlayerData_24::skill1_3_rank, 2, 2, nullptr},
      {&PlayerData_24::skill1_1_slot, 99, -1, "skill1_1_slot"},
      {&PlayerData_24::skill1_2_slot, -7, -1, "skill1_2_slot"},
      {&PlayerData_24::skill1_3_slot, 2, 2, nullptr},
      {&PlayerData_24::skill1_4_slot, 2, -1, "skill1_4_slot"},  // the slot of skill 1_3 already
      {&PlayerData_24::skill2_1_slot, 0, 0, nullptr},
      {&PlayerData_24::skill5_slot, 1000, 6, "skill5_slot"},
      {&PlayerData_24::skillPointsToSpent, -2147483647 - 1, 0, "skillPointsToSpent"},
      {&PlayerData_24::skill3pointsSpent, -1, 0, "skill3pointsSpent"},
      {&PlayerData_24::skill2pointsSpent, 4, 4, nullptr},
  };
  for (const Case& c : cases) record.*c.field = c.stored;
  record.LoadSkills(tree);
  record.SaveSkills(tree);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : std::to_string(c.stored));
    EXPECT_EQ(record.*c.field, c.read);
    if (c.name) {
      EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Warning,
                                        std::string("Saved ") + c.name + " " + std::to_string(c.stored) + " is "));
    }
  }
  EXPECT_EQ(tree.GetSelectedSkill(2), tree.BlockSkill(1, 3)->Get());
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 8u);
}

// A forged or damaged record's purse, level, points and counters are read as the nearest value a
// hero can reach, each healed field warned by name, as the skill records are.
TEST(PlayerData24, ForgedCountersAreHealedOnLoadToWhatAHeroCanReach) {
  struct Case {
    const char* name;
    std::int32_t money, level, exp, statPoints;
    std::int64_t kills, played;
    std::int32_t readMoney, readLevel, readExp, readStatPoints;
    std::int64_t readKills, readPlayed;
    std::vector<std::string> warned;
  };
  const Case cases[] = {
      {"a sound record", 160, 12, 300, 5, 40, 3600, 160, 12, 300, 5, 40, 3600, {}},
      {"a billion in the purse", 1'000'000'000, 12, 300, 5, 40, 3600, 100'000'000, 12, 300, 5, 40, 3600, {"money"}},
      {"a debt", -5, 12, 300, 5, 40, 3600, 0, 12, 300, 5, 40, 3600, {"money"}},
      {"beyond the last level", 160, 150, -3, -1, 40, 3600, 160, 99, 0, 0, 40, 3600,
       {"currentLevel", "currentExp", "statPointsToSpent"}},
      {"counters below zero", 160, 12, 300, 5, -4, -4, 160, 12, 300, 5, 0, 0, {"charTimePlayedInSeconds"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Runtime rt;
    engine::LogCapture log;
    MageCharacter& hero = AddMage(rt);
    engine::SceneObject& object = hero.sceneObject();
    PlayerStats& stats = object.AddComponent<PlayerStats>();
    PlayerEquipment& equipment = object.AddComponent<PlayerEquipment>();
    hero.equipment = &equipment;
    PlayerData_24 record;
    record.appVersion = CustomPlatformUtils::GetGameBuildNumberVersion();  // the shops keep their lists
    record.money = c.money;
    record.currentLevel = c.level;
    record.currentExp = c.exp;
    record.statPointsToSpent = c.statPoints;
    record.charKills = c.kills;
    record.charTimePlayedInSeconds = c.played;
    record.LoadPlayerFromData();
    EXPECT_EQ(equipment.money, c.readMoney);
    EXPECT_EQ(stats.CurrentLevel(), c.readLevel);
    EXPECT_EQ(stats.pointsToSpent, c.readStatPoints);
    EXPECT_EQ(hero.charKills, c.readKills);
    EXPECT_EQ(hero.charTimePlayedInSeconds, c.readPlayed);
    for (const std::string& field : c.warned)
      EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Warning, "Saved " + field + " ")) << field;
    if (c.warned.empty()) {
      EXPECT_FALSE(log.ContainsSubstring(engine::LogLevel::Warning, "is out of range"));
    }
  }
}

}  // namespace
}  // namespace game
