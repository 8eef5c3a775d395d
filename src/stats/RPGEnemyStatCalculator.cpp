/*
 * Turns hero levels into enemy health and damage, and divides a floor's experience and gold among
 * enemies, quests and chests. PrecalculatePLayerAverageStats works out a model hero for each level
 * once, and has to run before CalculateDamage and CalculateHealth are used. Experience starts from
 * a budget per difficulty and floor, from which boss, elite, common and quest shares are cut. Gold
 * starts from RPGConst::GetStaticMoneyCount and is written into the stats of enemies already
 * registered with CharacterManager, so they must be placed first. Gold pools and the experience
 * kept for summoned enemies are shared through State().
 */
#include "stats/RPGEnemyStatCalculator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "enemies/EnemyCharacter.h"
#include "enemies/EnemyStats.h"
#include "engine/core/Log.h"
#include "foundation/CustomUtils.h"
#include "foundation/EnumUtils.h"
#include "foundation/RandomNonRepeatingList.h"
#include "items/CustomItemGenerator.h"
#include "records/IPlayerData.h"
#include "session/GameData.h"
#include "stats/PlayerLevel.h"
#include "stats/PlayerStats.h"
#include "stats/RPGConst.h"
#include "stats/StatMath.h"
#include "types/Difficulty.h"
#include "world/QuestManager.h"

namespace game {

namespace {

using ROUNDING = CustomUtils::ROUNDING;

// Experience uses this, so small shares do not shrink to nothing, at the price that the rounded
// parts can add up to slightly more than the budget.
std::int32_t RoundUp10(std::int32_t value) { return CustomUtils::ToNearestMultiple(value, 10, ROUNDING::UP); }
// Gold given to enemies uses this, so the payouts cannot exceed the pool; what is cut off in the
// elite and common split goes to the chests.
std::int32_t RoundDown10(std::int32_t value) { return CustomUtils::ToNearestMultiple(value, 10, ROUNDING::DOWN); }

// Attribute points one bonus multiplier adds per rarity of the model equipment.
float StatMultiplier(CustomRarity rarity) {
  // The caller multiplies this by the number of bonuses the rarity gets, so the values alone do
  // not rank the rarities: ELITE has 3 after MASTER's 4. A rarity without a case counts as 0 and
  // adds no attributes.
  switch (rarity) {
    case CustomRarity::UNCOMMON: return 1.0f;
    case CustomRarity::RARE: return 1.0f;
    case CustomRarity::OUTSTANDING: return 2.0f;
    case CustomRarity::EXCEPTIONAL: return 3.0f;
    case CustomRarity::MASTER: return 4.0f;
    case CustomRarity::ELITE: return 3.0f;
    case CustomRarity::EPIC: return 4.0f;
    case CustomRarity::LEGENDARY: return 5.0f;
    case CustomRarity::HEROIC: return 4.0f;
    case CustomRarity::DIVINE: return 5.0f;
    case CustomRarity::DIVINE_2: return 4.0f;
    case CustomRarity::DIVINE_3: return 5.0f;
    case CustomRarity::DIVINE_4: return 5.0f;
    case CustomRarity::DIVINE_5: return 6.0f;
    case CustomRarity::UNIQUE: return 6.0f;
    default: return 0.0f;
  }
}

// A full set's armour times the model's share: 0.7 x (150 + 50 x R).
std::int32_t ModelArmor(CustomRarity rarity) {
  // Relies on the numeric order of the enum: 0 to 15 go through the formula, from 105 up to 35 x
  // 15 + 105 = 630. UNIQUE gets the same 630 by name, and other values fall back to the lowest
  // armour.
  const auto r = static_cast<std::int32_t>(rarity);
  if (r >= 0 && r <= 15) return 35 * r + 105;
  return rarity == CustomRarity::UNIQUE ? 630 : 105;
}

// The experience of the level step that ends at level n.
std::int32_t E(std::int32_t n) { return PlayerLevel::GetExpRequiredForLevel(n); }

// A budget share of E(n): single precision, truncated, rounded up to 10.
std::int32_t Budget(std::int32_t n, float divisor) {
  // With an E(n) of 1000 and a divisor of 3, 333.33 is cut to 333 and rounded up to 340.
  return RoundUp10(TruncToInt(static_cast<float>(E(n)) / divisor));
}

bool FloorKnown(DungeonFloor floor) {
  const auto f = static_cast<std::int32_t>(floor);
  return f >= 0 && f <= 23;
}

// Logs and returns 0, so an unknown floor grants no experience instead of stopping the game.
std::int32_t UnknownFloor(DungeonFloor floor) {
  engine::Log::Error("Floor number unknown: " + ToString(floor));
  return 0;
}

// The floor budget of each difficulty, as a table of (last floor of the range, E index, divisor).
struct Band {
  // Inclusive. FromBands takes the first band that reaches the floor, so bands must be listed with
  // rising last floors, and the last one should end at 23, the highest floor FloorKnown accepts.
  std::int32_t lastFloor;
  std::int32_t level;
  float divisor;
};

// For HARD and floor 4, the bands ending at 1 and 3 are passed over and the one ending at 5 gives
// half of E(18). The final error return is reached only if a table stops short of the requested
// floor.
std::int32_t FromBands(const std::vector<Band>& bands, DungeonFloor floor) {
  if (!FloorKnown(floor)) return UnknownFloor(floor);
  const auto f = static_cast<std::int32_t>(floor);
  for (const Band& band : bands)
    if (f <= band.lastFloor) return Budget(band.level, band.divisor);
  return UnknownFloor(floor);
}

// Floors 0 to 13 walk through the level steps 2 to 15: floors 1 and 2 pay two steps each, floors 3
// to 9 one step each (floor 3 pays E(7)), and from floor 10 two floors share a step. Floors 14 and
// up each pay half of E(16).
std::int32_t NormalBudget(DungeonFloor floor) {
  if (!FloorKnown(floor)) return UnknownFloor(floor);
  const auto f = static_cast<std::int32_t>(floor);
  if (f == 0) return Budget(2, 1.0f);
  if (f == 1) return RoundUp10(E(3) + E(4));
  if (f == 2) return RoundUp10(E(5) + E(6));
  if (f <= 9) return Budget(f + 4, 1.0f);
  if (f <= 11) return Budget(14, 2.0f);
  if (f <= 13) return Budget(15, 2.0f);
  return Budget(16, 2.0f);
}

// From level 40 the hero's level alone sets the budget and the floor plays no part; below that,
// floor bands apply. The growing divisor means more floors per level later on: about 4 at level 40
// and 12 at level 98.
std::int32_t HellBudget(DungeonFloor floor, std::int32_t playerLevel) {
  struct LevelBand {
    std::int32_t fromLevel;
    std::int32_t level;
    float divisor;
  };
  // Must stay sorted from the highest level down because the first match wins. Level 72 skips 98
  // to 75 and takes a sixth of E(70); in ascending order, each hero from level 40 would stop at
  // the 40 entry.
  static const LevelBand kByLevel[] = {{98, 99, 12.0f}, {95, 95, 11.0f}, {90, 90, 10.0f}, {85, 85, 9.0f},
                                       {80, 80, 8.0f},  {75, 75, 7.0f},  {70, 70, 6.0f},  {65, 65, 5.0f},
                                       {60, 60, 5.0f},  {55, 55, 5.0f},  {50, 50, 5.0f},  {45, 45, 4.0f},
                                       {40, 40, 4.0f}};
  for (const LevelBand& band : kByLevel)
    if (playerLevel >= band.fromLevel) return Budget(band.level, band.divisor);
  return FromBands({{3, 37, 4.0f}, {7, 38, 4.0f}, {11, 39, 4.0f}, {23, 40, 4.0f}}, floor);
}

}  // namespace

// Tests run from the highest threshold down, so the first one reached is the best equipment for
// that level. The model goes from HEROIC straight to DIVINE_5, without the DIVINE grades between
// them.
CustomRarity RPGEnemyStatCalculator::ModelRarity(std::int32_t level) {
  if (level >= PLAYER_HAS_FULL_DIVINE_EQUIPMENT_ON_LEVEL) return CustomRarity::DIVINE_5;
  if (level >= PLAYER_HAS_FULL_HEROIC_EQUIPMENT_ON_LEVEL) return CustomRarity::HEROIC;
  if (level >= PLAYER_HAS_FULL_LEGENDARY_EQUIPMENT_ON_LEVEL) return CustomRarity::LEGENDARY;
  if (level >= PLAYER_HAS_FULL_EPIC_EQUIPMENT_ON_LEVEL) return CustomRarity::EPIC;
  if (level >= PLAYER_HAS_FULL_ELITE_EQUIPMENT_ON_LEVEL) return CustomRarity::ELITE;
  if (level >= PLAYER_HAS_FULL_MASTER_EQUIPMENT_ON_LEVEL) return CustomRarity::MASTER;
  if (level >= PLAYER_HAS_FULL_EXCEPTIONAL_EQUIPMENT_ON_LEVEL) return CustomRarity::EXCEPTIONAL;
  if (level >= PLAYER_HAS_FULL_OUTSTANDING_EQUIPMENT_ON_LEVEL) return CustomRarity::OUTSTANDING;
  if (level >= PLAYER_HAS_FULL_RARE_EQUIPMENT_ON_LEVEL) return CustomRarity::RARE;
  if (level >= PLAYER_HAS_FULL_UNCOMMON_EQUIPMENT_ON_LEVEL) return CustomRarity::UNCOMMON;
  if (level >= PLAYER_HAS_FULL_COMMON_EQUIPMENT_ON_LEVEL) return CustomRarity::COMMON;
  return CustomRarity::BASIC;
}

// For each level, this picks the assumed equipment, derives attributes from bonuses and spent
// points, and stores two numbers: health stretched by armour, and average damage per hit. Level n
// is stored at index n - 1.
void RPGEnemyStatCalculator::PrecalculatePLayerAverageStats() {
  // The tables are filled only once, so later calls cost nothing, and changes to the item
  // generator's values after the first call do not enter the model.
  if (configured) return;
  for (std::int32_t level = 1; level <= MODEL_LEVEL_COUNT; ++level) {
    const CustomRarity rarity = ModelRarity(level);
    float perSlot = 0.0f;
    // BASIC and COMMON leave perSlot at 0, so a model hero in such equipment has only the
    // attributes that come from the level.
    if (rarity != CustomRarity::BASIC && rarity != CustomRarity::COMMON)
      perSlot = static_cast<float>(CustomItemGenerator::GenerateBonusCount(rarity, CustomSlotType::NONE)) *
                AVERAGE_STAT_PER_SLOT * StatMultiplier(rarity);
    // Equipment bonuses are weighted 3 to strength, 3 to dexterity and 6 to vitality. From levels,
    // strength grows by 2 and the others by 1. At level 10 without bonuses this gives strength 29,
    // dexterity 19 and vitality 19.
    const std::int32_t strength = TruncToInt(perSlot * 3.0f) + 2 * level + 9;
    const std::int32_t dexterity = TruncToInt(perSlot * 3.0f) + level + 9;
    const std::int32_t vitality = TruncToInt(perSlot * 6.0f) + level + 9;
    // Level 10 without bonuses gives 19 x 3 + 80 + 62 = 199. The literals 3, 8 and 62 are not tied
    // to the health constants in RPGConst.
    const std::int32_t health = vitality * 3 + 8 * level + 62;
    const auto armor = static_cast<float>(ModelArmor(rarity));
    // Armour counts as extra health, with 1000 points doubling it. An armour of 105 on 199 health
    // gives 219.895, stored as 219.
    playerModifiedHealthBasedOnLevel[level - 1] =
        TruncToInt(armor / 1000.0f * static_cast<float>(health) + static_cast<float>(health));
    const float weaponDamage = CustomItemGenerator::GetRarityModifier(rarity) * static_cast<float>(AVERAGE_WEAPON_DAMAGE);
    // The weapon share plus half a point per strength is cut to a whole number here, before the
    // critical and skill parts are added, so the fraction does not carry into them.
    const std::int32_t a = TruncToInt(weaponDamage + static_cast<float>(strength) * 0.5f);
    // With a base hit of 100 and 40 dexterity, the skill part is 100 x 2 x 0.15 = 30 and the
    // critical part is 0.1 x 200 = 20, so the stored damage is 150.
    const auto fa = static_cast<float>(a);
    // A plain hit, plus the critical chance of a doubled hit, plus skills doing double damage.
    playerModifiedDamageBasedOnLevel[level - 1] = TruncToInt(
        fa * 2.0f * 0.15f + (static_cast<float>(dexterity) * 0.25f / 100.0f * static_cast<float>(2 * a) + fa));
  }
  configured = true;
}

std::int32_t RPGEnemyStatCalculator::ModelEntry(const std::array<std::int32_t, MODEL_LEVEL_COUNT>& table,
                                                std::int32_t playerLevel) const {
  // The two ends differ: a level above the model gives 0 without a log entry, while one below 1 is
  // logged. Either way, CalculateDamage and CalculateHealth then return 0. The lower check also
  // keeps a negative index from becoming a huge unsigned one.
  if (playerLevel > MODEL_LEVEL_COUNT) return 0;
  if (playerLevel < 1) {
    engine::Log::Error("Hero level outside the balance model: " + std::to_string(playerLevel));
    return 0;
  }
  return table[static_cast<std::size_t>(playerLevel - 1)];
}

std::int32_t RPGEnemyStatCalculator::GetPlayerModifiedHealth(std::int32_t playerLevel) const {
  return ModelEntry(playerModifiedHealthBasedOnLevel, playerLevel);
}

std::int32_t RPGEnemyStatCalculator::GetPlayerModifiedDamage(std::int32_t playerLevel) const {
  return ModelEntry(playerModifiedDamageBasedOnLevel, playerLevel);
}

// Damage per enemy hit so that the model hero falls after the given number of hits. Rounding up
// makes sure that number is enough: 219 health over 4 hits gives 55, and 4 x 55 is 220. The hits
// value must be above zero because it is the divisor.
std::int32_t RPGEnemyStatCalculator::CalculateDamage(std::int32_t playerLevel, float hits) const {
  return TruncToInt(std::ceil(static_cast<float>(GetPlayerModifiedHealth(playerLevel)) / hits));
}

// The mirror of CalculateDamage: enemy health that lasts the given number of model hits. A damage
// of 150 and 2.5 hits give 375.
std::int32_t RPGEnemyStatCalculator::CalculateHealth(std::int32_t playerLevel, float hits) const {
  return TruncToInt(std::ceil(static_cast<float>(GetPlayerModifiedDamage(playerLevel)) * hits));
}

std::int32_t RPGEnemyStatCalculator::CalculateTotalExperienceForFloor(Difficulty difficulty, DungeonFloor floor,
                                                                      std::int32_t playerLevel) {
  // The test level pays a flat 1000 before difficulty and floor are looked at, so even an unknown
  // floor is not logged there.
  if (GameData::IsInstanceSet() && GameData::Instance().useTestLevel) return 1000;
  switch (difficulty) {
    case Difficulty::NORMAL: return NormalBudget(floor);
    case Difficulty::HARD:
      // The bands continue across difficulties: floor 14 on NORMAL and floor 1 here each pay half
      // of E(16), and floor 14 here pays the same third of E(23) as floors 1 and 2 on INSANE.
      // Changing a divisor at one end leaves that level step uneven.
      return FromBands({{1, 16, 2.0f}, {3, 17, 2.0f}, {5, 18, 2.0f}, {7, 19, 2.0f}, {9, 20, 2.0f}, {11, 21, 2.0f},
                        {13, 22, 2.0f}, {23, 23, 3.0f}},
                       floor);
    case Difficulty::INSANE:
      return FromBands({{2, 23, 3.0f}, {5, 24, 3.0f}, {8, 25, 3.0f}, {11, 26, 3.0f}, {23, 27, 3.0f}}, floor);
    case Difficulty::IMPOSSIBLE:
      return FromBands({{3, 28, 3.0f}, {6, 29, 3.0f}, {9, 30, 3.0f}, {12, 31, 3.0f}, {23, 32, 3.0f}}, floor);
    case Difficulty::NIGHTMARE:
      return FromBands({{1, 32, 3.0f}, {4, 33, 3.0f}, {7, 34, 3.0f}, {10, 35, 3.0f}, {13, 36, 3.0f}, {23, 37, 4.0f}},
                       floor);
    case Difficulty::HELL:
    case Difficulty::HELL_2:
    case Difficulty::HELL_3:
    case Difficulty::HELL_4:
    case Difficulty::HELL_5:
    case Difficulty::HELL_6:
    case Difficulty::HELL_7:
    case Difficulty::HELL_8:
    case Difficulty::HELL_9:
    case Difficulty::HELL_10: return HellBudget(floor, playerLevel);
  }
  // Reached only for a value outside the cases above, since each of them returns. The result 0
  // means no experience.
  engine::Log::Error("Difficulty unknown: " + ToString(difficulty));
  return 0;
}

namespace {
// A quarter of 1010 is 252.5, cut to 252 and rounded up to 260.
std::int32_t Share(std::int32_t total, float fraction) {
  return RoundUp10(TruncToInt(static_cast<float>(total) * fraction));
}
}  // namespace

// The values live as a service of the current engine runtime, not in the calculator object, so the
// static-style calls below share them without needing the precalculated model.
RPGEnemyStatCalculator::RuntimeState& RPGEnemyStatCalculator::State() {
  return engine::Runtime::Current().Service<RuntimeState>();
}

std::int32_t RPGEnemyStatCalculator::CalculateBossExperience(Difficulty difficulty, DungeonFloor floor,
                                                             std::int32_t playerLevel) {
  return Share(CalculateTotalExperienceForFloor(difficulty, floor, playerLevel), 0.25f);
}

std::int32_t RPGEnemyStatCalculator::CalculateEliteExperience(Difficulty difficulty, DungeonFloor floor,
                                                              std::int32_t playerLevel) {
  return Share(CalculateTotalExperienceForFloor(difficulty, floor, playerLevel), 0.15f);
}

std::int32_t RPGEnemyStatCalculator::CalculateCommonEnemyTotalExperienceForWholeFloorIncludingBossRoom(
    Difficulty difficulty, DungeonFloor floor, std::int32_t playerLevel) {
  const std::int32_t total = CalculateTotalExperienceForFloor(difficulty, floor, playerLevel);
  // The tutorial is not split: its common enemies get the full budget. Elsewhere they get 0.4 when
  // the floor has a boss level and 0.6 when it has none.
  if (floor == DungeonFloor::TUTORIAL) return total;
  return Share(total, EnumUtils::HasBossLevel(floor) ? 0.4f : 0.6f);
}

std::int32_t RPGEnemyStatCalculator::CalculateSingleQuestExperience(Difficulty difficulty, DungeonFloor floor,
                                                                    std::int32_t playerLevel,
                                                                    bool isFinishedByInteraction) {
  // For a floor of 1000 the quests share 200. With 5 quests, 2 of them finished by interaction,
  // those two get 40 / 2 = 20 each and the other three 160 / 3, cut to 53 and rounded up to 60.
  const std::int32_t q = TruncToInt(static_cast<float>(CalculateTotalExperienceForFloor(difficulty, floor, playerLevel)) * 0.2f);
  std::int32_t n = 0;
  std::int32_t k = 0;
  // Without a quest manager both counts stay 0, so the single quest asked about receives the whole
  // share. The tests on k, n and n - k below also keep the divisions away from zero.
  if (QuestManager::IsInstanceSet()) {
    n = QuestManager::Instance().GetNumberOfQuestsAtFloor(floor);
    k = QuestManager::Instance().GetNumberOfQuestsFinishByInteractionAtFloor(floor);
  }
  std::int32_t value = q;
  if (k >= 1) {
    // A fifth of the share goes to the quests finished by interaction, the rest to the others.
    if (isFinishedByInteraction)
      value = TruncToInt(static_cast<float>(TruncToInt(static_cast<float>(q) * 0.2f)) / static_cast<float>(k));
    else
      value = n - k > 0 ? TruncToInt(static_cast<float>(TruncToInt(static_cast<float>(q) * 0.8f)) /
                                     static_cast<float>(n - k))
                        : TruncToInt(static_cast<float>(q) * 0.8f);
  } else if (n > 0) {
    value = TruncToInt(static_cast<float>(q) / static_cast<float>(n));
  }
  return RoundUp10(value);
}

// Picks the enemy's share by an ordered chain of cases and writes it into its stats. The arguments
// are only fallbacks: the level manager and the player character replace them when they exist.
void RPGEnemyStatCalculator::SetSingleEnemyExperience(EnemyCharacter* enemy, Difficulty difficulty, DungeonFloor floor,
                                                      std::int32_t playerLevel) {
  if (!enemy) return;
  // The live values; the one caller passes the same.
  CustomLocation location = CustomLocation::NONE;
  if (LevelManager::IsInstanceSet()) {
    difficulty = LevelManager::Instance().currentDifficulty;
    floor = LevelManager::Instance().currentFloor;
    location = LevelManager::Instance().currentLocation;
  }
  if (CharacterManager::GetPlayerCharacter()) playerLevel = CharacterManager::GetPlayerCharacterLevel();
  const std::int32_t common = CalculateCommonEnemyTotalExperienceForWholeFloorIncludingBossRoom(difficulty, floor, playerLevel);
  std::int32_t value;
  // Tested first, so on the start level a boss or elite also gets this third of the common budget
  // rather than its own share.
  if (LevelManager::IsStartLevel()) {
    value = TruncToInt(static_cast<float>(common) / 3.0f);
  } else if (enemy->IsBossEnemy()) {
    value = CalculateBossExperience(difficulty, floor, playerLevel);
  } else if (enemy->IsEliteEnemy()) {
    value = CalculateEliteExperience(difficulty, floor, playerLevel);
  } else if (location == CustomLocation::DUNGEON_BOSS) {
    // In the boss room each common enemy gets a fixed 5 percent, however many there are: a common
    // budget of 400 gives 20 apiece.
    value = TruncToInt(static_cast<float>(common) * 0.05f);
  } else {
    // The count is taken at the moment of the call, so the common enemies should be registered
    // before experience is assigned; otherwise early ones get too large a share. At least 1 is
    // used to avoid dividing by zero. A budget of 400 over 7 enemies gives 57, rounded up to 60.
    const std::int32_t count = CharacterManager::IsInstanceSet() ? CharacterManager::Instance().GetNumberOfCommonEnemies() : 0;
    value = TruncToInt(static_cast<float>(common) / static_cast<float>(count > 0 ? count : 1));
  }
  value = RoundUp10(value);
  if (EnemyStats* stats = enemy->Stats()) stats->experience = value;
  // The first positive share of a common enemy is kept for summoned ones, and later enemies do not
  // overwrite it until the field is 0 again. Boss and elite shares are left out, as they would be
  // far too high.
  if (value >= 1 && !enemy->IsBossEnemy() && !enemy->IsEliteEnemy() && State().summonedEnemyExperience == 0)
    State().summonedEnemyExperience = value;
}

// Works out the enemies' gold pool and pays it to a boss, or to one elite and some random common
// enemies, passing the rest to the chests. Outside the tutorial, the enemy pool is 0 when this
// returns, since the gold has then been handed out or moved.
void RPGEnemyStatCalculator::CalculateCommonEnemyTotalMoneyForWholeFloorIncludingBossRoom(Difficulty,
                                                                                          CustomLocation location,
                                                                                          DungeonFloor floor) {
  const IPlayerData* record = GameData::IsInstanceSet() ? GameData::Instance().GetCurrentPlayerData() : nullptr;
  const std::int32_t budget = RPGConst::GetStaticMoneyCount(record);
  State().moneyToDropFromDungeonLevel = budget;
  State().moneyToDropFromChests = 0;
  // A hero below level 3, or no record at all, puts the whole budget into the enemy pool; later
  // only half goes in.
  const bool lowLevel = !record || record->GetPlayerLevel() < 3;
  std::int32_t p = lowLevel ? budget : TruncToInt(static_cast<float>(budget) * 0.5f);
  if (p < 0) p = 0;
  State().moneyToDropFromEnemies = p;
  // The tutorial stops here with its pool still set and no enemy paid.
  if (floor == DungeonFloor::TUTORIAL) return;

  // Adds to the chest pool and closes the enemy pool in one step, so the same gold cannot be
  // counted in both.
  auto toChests = [](std::int32_t amount) {
    State().moneyToDropFromChests += amount;
    State().moneyToDropFromEnemies = 0;
  };
  // A floor with a boss level is paid in two visits: of a pool of 250, the dungeon gets 150 and
  // the boss room 100.
  if (EnumUtils::HasBossLevel(floor))
    p = RoundUp10(TruncToInt(static_cast<float>(p) * (location == CustomLocation::DUNGEON_BOSS ? 0.4f : 0.6f)));

  // Only an enemy with stats carries gold: a kind the enemy content lacks stands as a bare enemy
  // without them.
  std::vector<EnemyCharacter*> enemies;
  if (CharacterManager::IsInstanceSet())
    for (const auto& ref : CharacterManager::Instance().enemyCharacters)
      if (EnemyCharacter* enemy = ref.Get(); enemy && enemy->Stats()) enemies.push_back(enemy);

  // The first boss found takes the whole pool. Without a boss, or with less than a visible drop,
  // the gold goes to the chests instead of being lost.
  if (location == CustomLocation::DUNGEON_BOSS) {
    auto boss = std::find_if(enemies.begin(), enemies.end(), [](EnemyCharacter* e) { return e->IsBossEnemy(); });
    const std::int32_t r = RoundDown10(p);
    if (boss != enemies.end() && r >= MIN_VISIBLE_DROP)
      (*boss)->Stats()->SetMoney(r);
    else
      toChests(p);
    State().moneyToDropFromEnemies = 0;
    return;
  }
  if (p < 1) {
    State().moneyToDropFromEnemies = 0;
    return;
  }
  std::vector<EnemyCharacter*> commons;
  EnemyCharacter* elite = nullptr;
  // Only the first elite found is paid; further elites are left out of both lists and get nothing
  // here.
  for (EnemyCharacter* enemy : enemies) {
    if (enemy->IsEliteEnemy()) {
      if (!elite) elite = enemy;
    } else if (!enemy->IsBossEnemy()) {
      commons.push_back(enemy);
    }
  }
  // Half of 19 is 9, which rounds down to 0, so smaller pools could not give an enemy a single
  // drop of 10.
  if (p <= 19) return toChests(p);

  // Enemies share this half and the chests get the other, including the odd coin of an uneven
  // pool.
  const std::int32_t half = p / 2;
  const auto commonCount = static_cast<std::int32_t>(commons.size());
  // Only a part of the common enemies carries gold: the ratio sets how many, at least one if there
  // are any, and never more than there are.
  const std::int32_t m =
      commonCount == 0 ? 0 : std::min(std::max(1, TruncToInt(static_cast<float>(commonCount) * COMMON_PICK_RATIO)), commonCount);
  // Draws from a list that does not repeat, so no enemy is paid twice. The number k must not
  // exceed the list; both callers stay within m, which is capped at its size.
  auto payCommons = [&commons](std::int32_t k, std::int32_t each) {
    RandomNonRepeatingList<EnemyCharacter*> picks(commons);
    for (std::int32_t i = 0; i < k; ++i) picks.RandomItem()->Stats()->SetMoney(each);
  };

  if (elite) {
    // Tries the most common enemies first and drops one per round until the shares are large
    // enough to be visible. The elite counts as 3 shares and a common enemy as 1: with half at 300
    // and k at 3, there are 6 shares, so 50 for each common enemy and 150 for the elite, before
    // the limits below.
    for (std::int32_t k = m; k >= 0; --k) {
      const auto shares = static_cast<float>(k + 3);
      std::int32_t c = RoundDown10(TruncToInt(std::floor(static_cast<float>(half) * 1.0f / shares)));
      const std::int32_t d = RoundDown10(TruncToInt(std::floor(static_cast<float>(half) * 3.0f / shares)));
      if ((k > 0 && c < MIN_VISIBLE_DROP) || d < MIN_VISIBLE_DROP) continue;
      // The elite always gets at least ELITE_MARGIN more than a common enemy.
      const std::int32_t e = RoundDown10(d - ELITE_MARGIN);
      if (k > 0) {
        // Lowering the common share to the cap may push it below a visible drop; the next round
        // with fewer enemies then has larger shares.
        c = std::min(c, e);
        if (c < MIN_VISIBLE_DROP) continue;
      }
      if (k * c + d > half) {
        c = std::min(RoundDown10((half - d) / std::max(1, k)), e);
        if (k > 0 && c < MIN_VISIBLE_DROP) continue;
      }
      if (k == 0) c = 0;
      elite->Stats()->SetMoney(d);
      if (k >= 1 && c >= MIN_VISIBLE_DROP) payCommons(k, c);
      // The chests get their own half plus whatever rounding or the cap left unpaid, so the pool
      // is used up in full.
      return toChests((p - half) + std::max(0, half - d));
    }
    // Even the elite alone would get too little, so nobody is paid and the chests take the pool.
    return toChests(p);
  }

  // The limit of p / 20 leaves each picked enemy at least 10. With p at 130 and m at 8, k is 6,
  // half is 65 and each gets 10; the chests receive 65 + 5 = 70. Without common enemies k is 0 and
  // the chests take it all.
  const std::int32_t k = std::min(m, p / 20);
  if (k <= 0) return toChests(p);
  const std::int32_t a = RoundDown10(half / k);
  if (a < MIN_VISIBLE_DROP) return toChests(p);
  payCommons(k, a);
  toChests((p - half) + std::max(0, half - a * k));
}

// Sums the budgets of the floors before the given one, which is itself not included. For HARD and
// floor 3 that is NORMAL floors 0 to 13 plus HARD floors 1 and 2.
std::int32_t RPGEnemyStatCalculator::CalculateTotalExperienceForDifficulty(Difficulty difficulty, DungeonFloor floor,
                                                                           std::int32_t playerLevel) {
  std::int32_t total = 0;
  const auto lastFloor = static_cast<std::int32_t>(floor);
  // The same hero level is used for each floor, so earlier Hell floors are priced at the level
  // passed in, not at the one the hero had then.
  auto floors = [&](Difficulty d, std::int32_t from, std::int32_t toExclusive) {
    for (std::int32_t f = from; f < toExclusive; ++f)
      total += CalculateTotalExperienceForFloor(d, static_cast<DungeonFloor>(f), playerLevel);
  };
  if (difficulty == Difficulty::NORMAL) {
    floors(Difficulty::NORMAL, 0, lastFloor);
    return total;
  }
  floors(Difficulty::NORMAL, 0, 14);
  // Steps through the enum by number, so the difficulties must stay consecutive and in playing
  // order from HARD on. These start at floor 1; floor 0 is counted once, under NORMAL.
  for (auto d = static_cast<std::int32_t>(Difficulty::HARD); d < static_cast<std::int32_t>(difficulty); ++d)
    floors(static_cast<Difficulty>(d), 1, 14);
  floors(difficulty, 1, lastFloor);
  return total;
}

}  // namespace game
