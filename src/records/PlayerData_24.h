/*
 * Holds one character as plain values between the JSON text and the live game. Reading fills the
 * fields; LoadPlayerFromData then pushes them into the hero and the managers, and SavePlayerToData
 * pulls the live state back before the record is written. The small getters and setters work on
 * the stored fields alone, so they need no live hero and can differ from it until the next
 * transfer. Absent texts and odd numbers may stand in the fields; the transfer decides what they
 * mean.
 */
#pragma once
// The newest player record layout: what every save file holds today. A plain record of public
// fields; its JSON has one member per field in this order, named like the field, so the order of
// the declarations below is the key order of a save file and must never change.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/JsonFields.h"
#include "records/IPlayerData.h"

namespace game {

// Forward declarations are enough, since these types appear here only as references and pointers.
class PlayerCharacter;
class PlayerEquipment;
class PlayerSkills;
class PlayerStats;

// Hold it in a shared_ptr: ConvertToNextVersion and the refund save go through
// weak_from_this().lock(), which gives null for a record that no shared_ptr owns.
class PlayerData_24 : public IPlayerData {
 public:
  static constexpr std::int32_t VERSION = 24;

  using Text = std::optional<std::string>;
  using TextList = std::optional<std::vector<std::string>>;

  // SavePlayerToData replaces only a 0, so another number read from the JSON stays as it was.
  std::int32_t dataVersion = 0;  // 0 until the first fill stamps 24
  // Saved from the LevelManager, or from GameData's load fields when there is none.
  // LoadPlayerFromData does not use it; callers read it through GetLocation.
  CustomLocation location = CustomLocation::NONE;
  // Saved only while a LevelManager is set; without one the earlier value stays.
  CustomLocation lastDungeonLocation = CustomLocation::NONE;
  DungeonFloor gameLevel = DungeonFloor::TUTORIAL;
  // A save turns a remaining 0 into NORMAL.
  Difficulty difficulty = static_cast<Difficulty>(0);  // 0 is no member: not set
  // Absent leaves the live hero's name as it is, while an empty text replaces it.
  Text playerName;
  // NONE on load keeps the class the hero already has.
  CharacterClass playerClass = CharacterClass::NONE;
  // At 0 or below, a load leaves the hero's level and experience alone. The bags' level check
  // reads this field too.
  std::int32_t currentLevel = 0;
  std::int32_t currentExp = 0;
  // Read as 0 to 100000; a value outside is pulled to the nearer end.
  std::int32_t statPointsToSpent = 0;
  // This and the other stat base values pass through one table for load and save, without a range
  // check.
  std::int32_t maxHealth = 0;
  std::int32_t armor = 0;
  // Copied straight to and from the Health stat instead of going through the base value table.
  std::int32_t healthRegeneration = 0;
  std::int32_t minMeleeDamage = 0;
  std::int32_t maxMeleeDamage = 0;
  std::int32_t minRangedDamage = 0;
  std::int32_t maxRangedDamage = 0;
  std::int32_t criticalChance = 0;
  std::int32_t magicResistance = 0;
  std::int32_t dodge = 0;
  // Neither direction of the transfer touches it, so it keeps the value read from the JSON.
  std::int32_t parry = 0;
  std::int32_t strength = 0;
  std::int32_t dexterity = 0;
  std::int32_t vitality = 0;
  std::int32_t intelligence = 0;
  // The four elixir bonuses are handed to the stats together, apart from the base values above.
  std::int32_t permanentStrengthElixirBonus = 0;
  std::int32_t permanentDexterityElixirBonus = 0;
  std::int32_t permanentVitalityElixirBonus = 0;
  std::int32_t permanentIntelligenceElixirBonus = 0;
  std::int32_t skillPointsToSpent = 0;
  // Points spent per skill block; each counter is limited to 0 to 100000 on its own, and their sum
  // is not checked.
  std::int32_t skill1pointsSpent = 0;
  std::int32_t skill2pointsSpent = 0;
  std::int32_t skill3pointsSpent = 0;
  std::int32_t skill4pointsSpent = 0;
  std::int32_t skill5pointsSpent = 0;
  // The sixteen tree skills; position 4 of each block has no selection flag.
  bool skill1_1_unlocked = false;
  // The selection flags are passed over by LoadSkills and SaveSkills, so they keep what the JSON
  // gave them.
  bool skill1_1_selected = false;
  // 1 to 5 is a HUD slot, 0 and -1 are none. Two tree skills cannot share a HUD slot after a load:
  // the later one gets -1.
  std::int32_t skill1_1_slot = 0;
  // Limited on load to 0 up to the maxRank of the live skill, so the upper end can differ between
  // skills.
  std::int32_t skill1_1_rank = 0;
  bool skill1_2_unlocked = false;
  bool skill1_2_selected = false;
  std::int32_t skill1_2_slot = 0;
  std::int32_t skill1_2_rank = 0;
  bool skill1_3_unlocked = false;
  bool skill1_3_selected = false;
  std::int32_t skill1_3_slot = 0;
  std::int32_t skill1_3_rank = 0;
  bool skill1_4_unlocked = false;
  std::int32_t skill1_4_slot = 0;
  std::int32_t skill1_4_rank = 0;
  bool skill2_1_unlocked = false;
  bool skill2_1_selected = false;
  std::int32_t skill2_1_slot = 0;
  std::int32_t skill2_1_rank = 0;
  bool skill2_2_unlocked = false;
  bool skill2_2_selected = false;
  std::int32_t skill2_2_slot = 0;
  std::int32_t skill2_2_rank = 0;
  bool skill2_3_unlocked = false;
  bool skill2_3_selected = false;
  std::int32_t skill2_3_slot = 0;
  std::int32_t skill2_3_rank = 0;
  bool skill2_4_unlocked = false;
  std::int32_t skill2_4_slot = 0;
  std::int32_t skill2_4_rank = 0;
  bool skill3_1_unlocked = false;
  bool skill3_1_selected = false;
  std::int32_t skill3_1_slot = 0;
  std::int32_t skill3_1_rank = 0;
  bool skill3_2_unlocked = false;
  bool skill3_2_selected = false;
  std::int32_t skill3_2_slot = 0;
  std::int32_t skill3_2_rank = 0;
  bool skill3_3_unlocked = false;
  bool skill3_3_selected = false;
  std::int32_t skill3_3_slot = 0;
  std::int32_t skill3_3_rank = 0;
  bool skill3_4_unlocked = false;
  std::int32_t skill3_4_slot = 0;
  std::int32_t skill3_4_rank = 0;
  bool skill4_1_unlocked = false;
  bool skill4_1_selected = false;
  std::int32_t skill4_1_slot = 0;
  std::int32_t skill4_1_rank = 0;
  bool skill4_2_unlocked = false;
  bool skill4_2_selected = false;
  std::int32_t skill4_2_slot = 0;
  std::int32_t skill4_2_rank = 0;
  bool skill4_3_unlocked = false;
  bool skill4_3_selected = false;
  std::int32_t skill4_3_slot = 0;
  std::int32_t skill4_3_rank = 0;
  bool skill4_4_unlocked = false;
  std::int32_t skill4_4_slot = 0;
  std::int32_t skill4_4_rank = 0;
  // The fifth skill stands outside the block table, has no stored rank, and accepts other slots
  // than the tree skills.
  bool skill5_unlocked = false;
  bool skill5_selected = false;
  // Accepts -1, 0 and 6; another number is read as 6.
  std::int32_t skill5_slot = 0;
  // Read as 0 to 100,000,000; a negative purse becomes empty.
  std::int32_t money = 0;
  std::int32_t reloadShopItemCount = 0;
  // Item save strings of the equipment slots and bag positions; absent for an empty one.
  Text rangedWeaponSeed;
  Text helmetSeed;
  Text amuletSeed;
  Text mainWeaponSeed;
  Text armorSeed;
  Text offHandSeed;
  Text glovesSeed;
  Text bootsSeed;
  Text beltSeed;
  Text shouldersSeed;
  Text ringSeed;
  Text potionSeed;
  Text bag1Seed;
  Text bag2Seed;
  Text bag3Seed;
  // Once true it stays enough to open the bag position, whatever the level; a high enough level
  // opens it without the flag.
  bool bag1Unlocked = false;
  bool bag2Unlocked = false;
  bool bag3Unlocked = false;
  // Starts as a present, empty list. An absent one is read as empty, and a save makes it present
  // again.
  TextList lootedItemsSeeds = std::vector<std::string>{};
  TextList inventoryItemsSeeds = std::vector<std::string>{};
  // The four shop lists below are what the transfer reads and writes; this one passes through
  // unchanged.
  TextList shopItemsSeeds = std::vector<std::string>{};
  // For the shops, absent and empty differ: an absent list is stocked anew on load, while an empty
  // one from the same build leaves the shop empty.
  TextList shopWeaponOrShieldSeeds = std::vector<std::string>{};
  TextList shopArmorSeeds = std::vector<std::string>{};
  TextList shopAccessoryOrPotionSeeds = std::vector<std::string>{};
  TextList shopScrollsOrOtherSeeds = std::vector<std::string>{};
  // May be shorter or longer than the live array; missing levels become 0 and surplus ones are
  // dropped.
  std::optional<std::vector<std::int32_t>> enemyLevelSeeds = std::vector<std::int32_t>{};
  // Absent leaves the live tips untouched, whereas an empty list is handed to the TipManager.
  std::optional<std::vector<bool>> tipCompletedSeeds = std::vector<bool>{};
  std::int32_t activeQuestId = 0;
  TextList questSeeds = std::vector<std::string>{};
  // Two entries per quest; an absent entry where the quest has no such reward item.
  std::optional<std::vector<Text>> questRewardItemSeeds = std::vector<Text>{};
  // These two flags are taken from the QuestManager at save time, so they can be asked for without
  // any live quests.
  bool hasAvailableQuests = false;
  bool hasFinishedQuests = false;
  // Mirrors GameData's isBossDefeated in both directions.
  bool bossDefeated = false;
  // The counters below load as 0 when negative and are otherwise copied without an upper limit.
  std::int64_t charKills = 0;
  std::int64_t charBossKills = 0;
  std::int64_t charLevelsFinished = 0;
  std::int64_t charPlaythroughsFinished = 0;
  // Kept out of the common counter copy, because a save asks the hero for a fresh total.
  std::int64_t charTimePlayedInSeconds = 0;
  // The one 32-bit counter among 64-bit ones; the generic copy takes each field's own type.
  std::int32_t charDeaths = 0;
  std::int64_t charGemsFromAds = 0;
  std::int64_t charGemsFromNoAds = 0;
  std::int64_t charGemsFromDaily = 0;
  std::int64_t charGemsBought = 0;
  std::int64_t charGemsSpent = 0;
  std::int64_t charWatchAds = 0;
  std::int64_t charConsumableBuys = 0;
  std::int64_t charLongTermConsumableBuys = 0;
  std::int64_t charPermanentBuys = 0;
  // Absent leaves the hero's own id in place on load.
  Text playerId;
  bool hardcore = false;
  // For a hardcore character both load and save raise it to the default index at least; other
  // characters keep it as stored.
  std::int32_t enemyPowerLevelIndex = RPGConst::POWER_LEVEL_DEFAULT_INDEX;
  // The build that last completed a save. A different number on load makes all four shops restock.
  std::int64_t appVersion = 0;

  // The fields are named a second time here, so a new one has to be added to this list as well as
  // declared, at the same place in the order. A field that also lives on the hero needs its step
  // in the transfer too.
  JSON_FIELDS(PlayerData_24, dataVersion, location, lastDungeonLocation, gameLevel, difficulty, playerName,
              playerClass, currentLevel, currentExp, statPointsToSpent, maxHealth, armor, healthRegeneration,
              minMeleeDamage, maxMeleeDamage, minRangedDamage, maxRangedDamage, criticalChance, magicResistance,
              dodge, parry, strength, dexterity, vitality, intelligence, permanentStrengthElixirBonus,
              permanentDexterityElixirBonus, permanentVitalityElixirBonus, permanentIntelligenceElixirBonus,
              skillPointsToSpent, skill1pointsSpent, skill2pointsSpent, skill3pointsSpent, skill4pointsSpent,
              skill5pointsSpent, skill1_1_unlocked, skill1_1_selected, skill1_1_slot, skill1_1_rank,
              skill1_2_unlocked, skill1_2_selected, skill1_2_slot, skill1_2_rank, skill1_3_unlocked,
              skill1_3_selected, skill1_3_slot, skill1_3_rank, skill1_4_unlocked, skill1_4_slot, skill1_4_rank,
              skill2_1_unlocked, skill2_1_selected, skill2_1_slot, skill2_1_rank, skill2_2_unlocked,
              skill2_2_selected, skill2_2_slot, skill2_2_rank, skill2_3_unlocked, skill2_3_selected,
              skill2_3_slot, skill2_3_rank, skill2_4_unlocked, skill2_4_slot, skill2_4_rank, skill3_1_unlocked,
              skill3_1_selected, skill3_1_slot, skill3_1_rank, skill3_2_unlocked, skill3_2_selected,
              skill3_2_slot, skill3_2_rank, skill3_3_unlocked, skill3_3_selected, skill3_3_slot, skill3_3_rank,
              skill3_4_unlocked, skill3_4_slot, skill3_4_rank, skill4_1_unlocked, skill4_1_selected,
              skill4_1_slot, skill4_1_rank, skill4_2_unlocked, skill4_2_selected, skill4_2_slot, skill4_2_rank,
              skill4_3_unlocked, skill4_3_selected, skill4_3_slot, skill4_3_rank, skill4_4_unlocked,
              skill4_4_slot, skill4_4_rank, skill5_unlocked, skill5_selected, skill5_slot, money,
              reloadShopItemCount, rangedWeaponSeed, helmetSeed, amuletSeed, mainWeaponSeed, armorSeed,
              offHandSeed, glovesSeed, bootsSeed, beltSeed, shouldersSeed, ringSeed, potionSeed, bag1Seed,
              bag2Seed, bag3Seed, bag1Unlocked, bag2Unlocked, bag3Unlocked, lootedItemsSeeds,
              inventoryItemsSeeds, shopItemsSeeds, shopWeaponOrShieldSeeds, shopArmorSeeds,
              shopAccessoryOrPotionSeeds, shopScrollsOrOtherSeeds, enemyLevelSeeds, tipCompletedSeeds,
              activeQuestId, questSeeds, questRewardItemSeeds, hasAvailableQuests, hasFinishedQuests,
              bossDefeated, charKills, charBossKills, charLevelsFinished, charPlaythroughsFinished,
              charTimePlayedInSeconds, charDeaths, charGemsFromAds, charGemsFromNoAds, charGemsFromDaily,
              charGemsBought, charGemsSpent, charWatchAds, charConsumableBuys, charLongTermConsumableBuys,
              charPermanentBuys, playerId, hardcore, enemyPowerLevelIndex, appVersion)

  // ---- IPlayerData ----
  std::optional<std::string> GetPlayerId() const override { return playerId; }
  // A record that was not stamped yet answers 24; a stored 23 would still answer 23.
  std::int32_t GetDataVersion() const override { return dataVersion == 0 ? VERSION : dataVersion; }
  // The raw number, so 0 here tells a fresh record from a stamped one.
  std::int32_t GetRealDataVersion() const override { return dataVersion; }
  // The newest layout hands on itself.
  std::shared_ptr<IPlayerData> ConvertToNextVersion() override { return weak_from_this().lock(); }
  // The whole persistent hero, once per load: identity, stats, skills, worn and carried items,
  // shops (restocked for another build or a missing list), tips, enemy levels, quests, counters
  // and bags. Effect-less enchant scrolls leave the bags for gems.
  void LoadPlayerFromData() override;
  // The live hero into the record before every save; a missing shop list is stocked first.
  void SavePlayerToData() override;
  // The skill points and the tree skills' learning state, between the record and a hero's tree.
  void LoadSkills(PlayerSkills& tree);
  // The reverse of LoadSkills, without limits: it trusts the live tree and overwrites the stored
  // state.
  void SaveSkills(PlayerSkills& tree);
  std::optional<std::string> GetPlayerName() const override { return playerName; }
  CharacterClass GetPlayerClass() const override { return playerClass; }
  // The stored level as it is, which can be 0 before the first save.
  std::int32_t GetPlayerLevel() const override { return currentLevel; }
  // Replaces the fixed NORMAL of the base class; 0 comes back unchanged when no difficulty was
  // set.
  Difficulty GetDifficulty() const override { return difficulty; }
  CustomLocation GetLocation() const override { return location; }
  // Changes the record alone; the next save takes the place from the LevelManager or GameData when
  // one is set.
  void SetLocation(CustomLocation value) override { location = value; }
  DungeonFloor GetFloorLevel() const override { return gameLevel; }
  bool GetHardcore() const override { return hardcore; }
  std::int32_t GetMoney() const override { return money; }
  // Does not reach the live purse. A later save with a hero's equipment overwrites it with that
  // purse.
  void SetMoney(std::int32_t value) override { money = value; }
  // Leaves an empty list rather than an absent one; the quest strings themselves stay.
  void ResetForNextDifficulty() override { questRewardItemSeeds = std::vector<Text>{}; }
  bool HasAvailableQuests() const override { return hasAvailableQuests; }
  bool HasFinishedQuests() const override { return hasFinishedQuests; }
  std::int64_t GetCharKills() const override { return charKills; }
  std::int64_t GetCharBossKills() const override { return charBossKills; }
  std::int64_t GetCharLevelsFinished() const override { return charLevelsFinished; }
  std::int64_t GetCharPlaythroughsFinished() const override { return charPlaythroughsFinished; }
  std::int64_t GetCharTimePlayedInSeconds() const override { return charTimePlayedInSeconds; }
  std::int32_t GetCharDeaths() const override { return charDeaths; }
  std::int64_t GetCharGemsFromAds() const override { return charGemsFromAds; }
  std::int64_t GetCharGemsFromNoAds() const override { return charGemsFromNoAds; }
  std::int64_t GetCharGemsFromDaily() const override { return charGemsFromDaily; }
  std::int64_t GetCharGemsBought() const override { return charGemsBought; }
  std::int64_t GetCharGemsSpent() const override { return charGemsSpent; }
  std::int64_t GetCharWatchAds() const override { return charWatchAds; }
  std::int64_t GetCharConsumableBuys() const override { return charConsumableBuys; }
  std::int64_t GetCharLongTermConsumableBuys() const override { return charLongTermConsumableBuys; }
  std::int64_t GetCharPermanentBuys() const override { return charPermanentBuys; }
  // Counts on the record alone; a later save with a live hero puts the hero's own counter here.
  void IncrementWatchAds() override { ++charWatchAds; }
  std::int32_t GetEnemyPowerLevelIndex() const override { return enemyPowerLevelIndex; }
  std::string ToJson(bool prettyPrint) const override;

 private:
  // Needs to run before the items and bags, as LoadPlayerFromData does, so the hero's level is
  // restored when missing shops are stocked.
  void LoadStats(PlayerStats& stats, PlayerCharacter& hero);
  // Gold, worn items, loot, inventory and shops; the gem prices of dropped scrolls are collected.
  void LoadItems(PlayerEquipment& equipment, std::vector<std::int32_t>& scrollRefunds);
  // Runs after LoadItems, which replaces the loot list first.
  void LoadBags(PlayerEquipment& equipment);
  // Must come after the whole restore, since it saves the live hero back into this record.
  void CreditScrollRefunds(const std::vector<std::int32_t>& gems);
  // Overwrites the worn item strings, the lists and the purse; the bags are saved separately by
  // the caller.
  void SaveItems(PlayerEquipment& equipment);
  // Tips and quests, then the hero's counters, play time and id.
  void SaveWorld(PlayerCharacter* hero);
};

}  // namespace game
