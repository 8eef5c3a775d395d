#pragma once
// Balances the dungeon against a model hero: for every hero level from 1 to 99 a hero in a full
// set of the rarity expected at that level, with its effective health and average damage per
// attack. Enemy health and damage follow from hit counts against that model. It also hands out
// each floor's experience and spreads each floor's gold over the boss, an elite, a few common
// enemies and the chests.
#include <array>
#include <cstdint>

#include "types/CustomLocation.h"
#include "types/DifficultyFwd.h"
#include "types/DungeonFloor.h"
#include "engine/core/Component.h"
#include "types/CustomRarity.h"

namespace game {

class EnemyCharacter;

class RPGEnemyStatCalculator : public engine::Component {
 public:
  static constexpr std::int32_t PLAYER_HAS_FULL_COMMON_EQUIPMENT_ON_LEVEL = 2;
  static constexpr std::int32_t PLAYER_HAS_FULL_UNCOMMON_EQUIPMENT_ON_LEVEL = 7;
  static constexpr std::int32_t PLAYER_HAS_FULL_RARE_EQUIPMENT_ON_LEVEL = 11;
  static constexpr std::int32_t PLAYER_HAS_FULL_OUTSTANDING_EQUIPMENT_ON_LEVEL = 16;
  static constexpr std::int32_t PLAYER_HAS_FULL_EXCEPTIONAL_EQUIPMENT_ON_LEVEL = 22;
  static constexpr std::int32_t PLAYER_HAS_FULL_MASTER_EQUIPMENT_ON_LEVEL = 28;
  static constexpr std::int32_t PLAYER_HAS_FULL_ELITE_EQUIPMENT_ON_LEVEL = 34;
  static constexpr std::int32_t PLAYER_HAS_FULL_EPIC_EQUIPMENT_ON_LEVEL = 40;
  static constexpr std::int32_t PLAYER_HAS_FULL_LEGENDARY_EQUIPMENT_ON_LEVEL = 46;
  static constexpr std::int32_t PLAYER_HAS_FULL_HEROIC_EQUIPMENT_ON_LEVEL = 52;
  static constexpr std::int32_t PLAYER_HAS_FULL_DIVINE_EQUIPMENT_ON_LEVEL = 60;
  static constexpr std::int32_t AVERAGE_WEAPON_DAMAGE = 15;
  static constexpr float AVERAGE_STAT_PER_SLOT = 0.3f;
  static constexpr std::int32_t STR_DEX_INT_EQUIPMENT_SLOT_COUNT = 3;
  static constexpr std::int32_t VITALITY_EQUIPMENT_SLOT_COUNT = 6;
  static constexpr float PLAYER_ARMOR_CALCULATION_COEFFICEINT = 0.7f;
  static constexpr std::int32_t PLAYER_ARMOR_WITH_BASIC_EQUIPMENT = 150;
  static constexpr std::int32_t PLAYER_ARMOR_WITH_DIVINE_5_EQUIPMENT = 900;
  static constexpr std::int32_t SKILL_CHANCE_PERCENT = 15;
  static constexpr std::int32_t MIN_VISIBLE_DROP = 10;
  static constexpr std::int32_t COIN_MULTIPLE = 10;
  static constexpr std::int32_t ELITE_MARGIN = 10;
  static constexpr float ELITE_WEIGHT = 3.0f;
  static constexpr float COMMON_WEIGHT = 1.0f;
  static constexpr float COMMON_PICK_RATIO = 0.25f;
  static constexpr std::int32_t MODEL_LEVEL_COUNT = 99;

  // The model hero's effective health and average damage for level L at index L - 1.
  std::array<std::int32_t, MODEL_LEVEL_COUNT> playerModifiedHealthBasedOnLevel{};
  std::array<std::int32_t, MODEL_LEVEL_COUNT> playerModifiedDamageBasedOnLevel{};
  bool configured = false;

  // Results read by level objects; they last for the runtime (a new one starts from zero).
  struct RuntimeState {
    std::int32_t summonedEnemyExperience = 0;
    std::int32_t moneyToDropFromChests = 0;
    std::int32_t moneyToDropFromEnemies = 0;
    std::int32_t moneyToDropFromDungeonLevel = 0;
  };
  // The current runtime's; raises std::logic_error while none is current.
  static RuntimeState& State();

  void PrecalculatePLayerAverageStats();
  // The rarity of the model hero's equipment at a level.
  static CustomRarity ModelRarity(std::int32_t playerLevel);

  // Effective health / hits, rounded up.
  std::int32_t CalculateDamage(std::int32_t playerLevel, float numberOfHitsToKillPlayer) const;
  // Average damage x hits, rounded up.
  std::int32_t CalculateHealth(std::int32_t playerLevel, float numberOfHitsToBeKilledByPlayer) const;
  // 0 for a level above 99; a level below 1 (a corrupt record) is logged as an error and gives 0.
  std::int32_t GetPlayerModifiedHealth(std::int32_t playerLevel) const;
  std::int32_t GetPlayerModifiedDamage(std::int32_t playerLevel) const;

  static std::int32_t CalculateTotalExperienceForFloor(Difficulty difficulty, DungeonFloor floor, std::int32_t playerLevel);
  static std::int32_t CalculateBossExperience(Difficulty difficulty, DungeonFloor floor, std::int32_t playerLevel);
  static std::int32_t CalculateEliteExperience(Difficulty difficulty, DungeonFloor floor, std::int32_t playerLevel);
  static std::int32_t CalculateCommonEnemyTotalExperienceForWholeFloorIncludingBossRoom(Difficulty difficulty,
                                                                                       DungeonFloor floor,
                                                                                       std::int32_t playerLevel);
  static std::int32_t CalculateSingleQuestExperience(Difficulty difficulty, DungeonFloor floor, std::int32_t playerLevel,
                                                     bool isFinishedByInteraction);
  static void SetSingleEnemyExperience(EnemyCharacter* enemy, Difficulty difficulty, DungeonFloor floor,
                                       std::int32_t playerLevel);
  // Spreads the floor's gold; the difficulty is not used.
  void CalculateCommonEnemyTotalMoneyForWholeFloorIncludingBossRoom(Difficulty difficulty, CustomLocation location,
                                                                    DungeonFloor floor);
  static std::int32_t CalculateTotalExperienceForDifficulty(Difficulty difficulty, DungeonFloor floor,
                                                            std::int32_t playerLevel);

 protected:
  void Awake() override { PrecalculatePLayerAverageStats(); }

 private:
  std::int32_t ModelEntry(const std::array<std::int32_t, MODEL_LEVEL_COUNT>& table, std::int32_t playerLevel) const;
};

}  // namespace game
