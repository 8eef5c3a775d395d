/*
 * Works out the numbers an enemy fights with and the multipliers for resisted and weak hits. A
 * plain enemy first turns hit counts into its health and damage fields, then builds the stats from
 * those fields, so the calculator has to run before ReloadHealth and the damage spread. A summoned
 * creature replaces that whole path with its skill's or its own numbers and borrows from the
 * hero's stats. The two multipliers are worked out per call, with the enemy's frozen state
 * overriding its configured resistance and weakness. Remote values replace local ones where they
 * are asked for, and missing managers lead to fallbacks.
 */
#include "enemies/EnemyStats.h"

#include <string>
#include <string_view>

#include <algorithm>
#include <cmath>
#include <optional>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/MageCharacter.h"
#include "combat/MageSkills.h"
#include "combat/RangerCharacter.h"
#include "combat/RangerSkills.h"
#include "stats/PlayerStats.h"
#include "dungeon/LevelManager.h"
#include "online/services/RemoteConfigManager.h"
#include "session/GameData.h"
#include "stats/RPGConst.h"
#include "stats/RPGEnemyStatCalculator.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Log.h"
#include "stats/StatMath.h"
#include "types/Difficulty.h"
#include "ui/screens/dialogs/UIEnemyPowerLevelDialog.h"

namespace game {

namespace {
// A value outside the listed ones falls out of the switch and is shown as its number, so the log
// line stays readable.
std::string DamageTypeName(AttackDamageType type) {
  switch (type) {
    case AttackDamageType::NONE: return "NONE";
    case AttackDamageType::PHYSICAL: return "PHYSICAL";
    case AttackDamageType::BLEED: return "BLEED";
    case AttackDamageType::FIRE: return "FIRE";
    case AttackDamageType::LIGHTNING: return "LIGHTNING";
    case AttackDamageType::WATER: return "WATER";
    case AttackDamageType::ARCANE: return "ARCANE";
    case AttackDamageType::HEAL: return "HEAL";
    case AttackDamageType::POISON: return "POISON";
  }
  return std::to_string(static_cast<std::int32_t>(type));
}

RemoteConfigManager* Remote() { return RemoteConfigManager::InstanceIfSet(); }

// Single precision product truncated; an infinite or undefined one becomes the lowest whole number.
std::int32_t TruncProduct(float value) {
  // The limits are exact powers of two in single precision, and casting anything at or past the
  // upper one is undefined. A finite product of 3e9 therefore becomes 2147483647 and one of -3e9
  // the lowest whole number.
  if (!std::isfinite(value) || value <= -2147483648.0f || value >= 2147483648.0f)
    return std::isfinite(value) && value > 0 ? 2147483647 : -2147483647 - 1;
  return static_cast<std::int32_t>(value);
}
}  // namespace

float EnemyStats::RemoteBossHits(EnemyId id, const char* what, Difficulty difficulty, float fallback) {
  RemoteConfigManager* remote = Remote();
  if (!remote) return fallback;
  // The text is compared by content, not by pointer. Any wording other than the first key reads
  // the hits needed to kill the player.
  return std::string_view(what) == "HITS_TO_BE_KILLED" ? remote->GetEnemyHitsToBeKilled(id, difficulty, fallback)
                                                       : remote->GetEnemyHitsToKillPlayer(id, difficulty, fallback);
}

float EnemyStats::RemoteDifficultyFactor(const char* what, Difficulty difficulty, float fallback) {
  RemoteConfigManager* remote = Remote();
  if (!remote) return fallback;
  // Anything but "HEALTH" selects the resistance factor, so a misspelt key is not reported.
  return std::string_view(what) == "HEALTH" ? remote->GetDifficultyHealthModifier(difficulty, fallback)
                                            : remote->GetDifficultyResistModifier(difficulty, fallback);
}

// The component is looked up on first use and then kept; while none is found, each call looks
// again.
EnemyCharacter* EnemyStats::Enemy() {
  if (!enemy) enemy = GetComponent<EnemyCharacter>();
  return enemy.Get();
}

void EnemyStats::ConfigureStats() {
  EnemyCharacter* character = Enemy();
  CharacterManager* characters = CharacterManager::InstanceIfSet();
  // Without a character manager the calculator is null and the health and damage fields keep their
  // set values.
  if (RPGEnemyStatCalculator* calculator = characters ? characters->GetEnemyStatCalculator() : nullptr;
      calculator && character) {
    // The hit counts go by the difficulty in the game data, while ReloadHealth scales by the level
    // manager's current one.
    const Difficulty difficulty = GameData::IsInstanceSet() ? GameData::Instance().loadDifficulty : Difficulty::NORMAL;
    const std::int32_t level = characters->CalculateEnemyLevel(character->id);
    const float h = RemoteBossHits(character->id, "HITS_TO_BE_KILLED", difficulty, hitsToBeKilled);
    const float k = RemoteBossHits(character->id, "HITS_TO_KILL_PLAYER", difficulty, hitsToKillPlayer);
    // The results overwrite the fields, because ReloadHealth and the spread below read them from
    // there. The hit counts stay untouched, so configuring again starts from the same input.
    health = calculator->CalculateHealth(level, h);
    damage = calculator->CalculateDamage(level, k);
  }
  // ReloadHealth returns early for a missing or dead enemy, so the stat is created here to exist
  // in that case too.
  CreateOrGetStat<Health>(RPGStatType::Health);
  ReloadHealth();
  // Assigning over the member releases the handle of an earlier call.
  powerLevelSubscription_ = UIEnemyPowerLevelDialog::SubscribeEnemyStats(*this);
  CreateOrGetStat<Absorb>(RPGStatType::Absorb);
  CreateOrGetStat<Armor>(RPGStatType::Armor)->SetRealBaseValue(armor * 10);
  // A damage of 20 gives a spread of 5, so hits range from 15 to 25 before difficulty scaling.
  const std::int32_t spread = TruncToInt(static_cast<float>(damage) * RANGE);
  // Outside a level (no level manager) there is no difficulty to scale by.
  const auto scaled = [](std::int32_t value) {
    return LevelManager::IsInstanceSet() ? LevelManager::GetDifficultyScaledDamage(value) : value;
  };
  const std::int32_t low = scaled(damage - spread);
  // The limit cuts only the upper end: with a damage of 20 the range becomes 15 to 20.
  const std::int32_t high = scaled(limitDamageRange ? damage : damage + spread);
  CreateOrGetStat<Damage>(RPGStatType::MinMeleeDamage)->SetRealBaseValue(low);
  CreateOrGetStat<Damage>(RPGStatType::MaxMeleeDamage)->SetRealBaseValue(high);
  CreateOrGetStat<Damage>(RPGStatType::MinRangedDamage)->SetRealBaseValue(low);
  CreateOrGetStat<Damage>(RPGStatType::MaxRangedDamage)->SetRealBaseValue(high);
  CreateOrGetStat<CriticalChance>(RPGStatType::CriticalChance)->SetRealBaseValue(0);
  CreateOrGetStat<Dodge>(RPGStatType::Dodge)->SetRealBaseValue(0);
  // The word class makes the name mean the stat type even where a member of the same name would
  // hide it.
  CreateOrGetStat<class MagicResistance>(RPGStatType::MagicResistance)->SetRealBaseValue(magicResistance);
}

void EnemyStats::ReloadHealth() {
  const EnemyCharacter* character = Enemy();
  // Refilling a dead enemy would leave it dead with full health.
  if (!character || !character->isAlive) return;
  const DifficultySetting* setting = LevelManager::GetCurrentDifficulty();
  const Difficulty difficulty = LevelManager::IsInstanceSet() ? LevelManager::Instance().currentDifficulty : Difficulty::NORMAL;
  const float f = RemoteDifficultyFactor("HEALTH", difficulty, setting ? setting->healthModifier : 1.0f);
  const PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
  const std::int32_t b =
      RPGConst::GetPowerLevelEnemyHealthBonusPercentage(hero ? hero->enemyPowerLevelIndex : RPGConst::POWER_LEVEL_DEFAULT_INDEX);
  Health* healthStat = CreateOrGetStat<Health>(RPGStatType::Health);
  // The power level bonus is added in percentage points, not multiplied in. A factor of 1.5, a
  // bonus of 50 and a health of 50 give (150 + 50) * 0.01 * 50 = 100, where multiplying would give
  // 112.
  healthStat->SetStatBaseValue(TruncProduct((f * 100.0f + static_cast<float>(b)) * 0.01f * static_cast<float>(health)));
  // This must follow the new base value, or the enemy would be filled to its old maximum.
  healthStat->SetCurrentValueToMax();
}

// A wounded living enemy is back at full health after the change, since ReloadHealth also refills
// it.
void EnemyStats::OnEnemyPowerLevelChange(CharacterManager* /*sender*/) {
  const EnemyCharacter* character = Enemy();
  if (character && character->summonOwner.Get()) return;
  ReloadHealth();
}

// The base version is not called, so neither the stat calculator nor the power level subscription
// plays a part here.
void SummonedCreatureStats::ConfigureStats() {
  // Called only to fill the cached reference, which the resistance multiplier reads without a
  // lookup of its own.
  Enemy();
  PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
  dropForbidden = true;
  experience = 0;
  Health* healthStat = CreateOrGetStat<Health>(RPGStatType::Health);
  CreateOrGetStat<Absorb>(RPGStatType::Absorb);
  Damage* minMelee = CreateOrGetStat<Damage>(RPGStatType::MinMeleeDamage);
  Damage* maxMelee = CreateOrGetStat<Damage>(RPGStatType::MaxMeleeDamage);
  Damage* minRanged = CreateOrGetStat<Damage>(RPGStatType::MinRangedDamage);
  Damage* maxRanged = CreateOrGetStat<Damage>(RPGStatType::MaxRangedDamage);
  // The skill's numbers are used as they come, with no difficulty scaling on top.
  if (SummonedMinionSkill* skill = hero ? SummonSkillOf(*hero) : nullptr) {
    healthStat->SetStatBaseValue(skill->HitPointsValue());
    healthStat->SetCurrentValueToMax();
    const std::int32_t min = skill->MinDamage(), max = skill->MaxDamage();
    engine::Log::Info(std::string(SummonLogPrefix()) + std::to_string(healthStat->StatBaseValue()) + " damage: " +
                      std::to_string(min) + "-" + std::to_string(max));
    minMelee->SetRealBaseValue(min);
    minRanged->SetRealBaseValue(min);
    maxMelee->SetRealBaseValue(max);
    maxRanged->SetRealBaseValue(max);
  } else {
    // Only the level's own difficulty setting scales this health; the remote factor and the power
    // level bonus are left out.
    const DifficultySetting* setting = LevelManager::GetCurrentDifficulty();
    healthStat->SetStatBaseValue(
        TruncProduct((setting ? setting->healthModifier : 1.0f) * static_cast<float>(health)));
    healthStat->SetCurrentValueToMax();
    const auto spread = [](std::int32_t value) { return TruncToInt(static_cast<float>(value) * RANGE); };
    minMelee->SetRealBaseValue(LevelManager::GetDifficultyScaledDamage(meleeDamage - spread(meleeDamage)));
    maxMelee->SetRealBaseValue(LevelManager::GetDifficultyScaledDamage(meleeDamage + spread(meleeDamage)));
    minRanged->SetRealBaseValue(LevelManager::GetDifficultyScaledDamage(rangedDamage - spread(rangedDamage)));
    maxRanged->SetRealBaseValue(LevelManager::GetDifficultyScaledDamage(rangedDamage + spread(rangedDamage)));
  }
  CharacterStats* heroStats = hero ? hero->Stats() : nullptr;
  if (!heroStats) engine::Log::Error("A summoned creature was configured without the hero: its defences are its own");
  // Reads one hero stat through its getter. A missing hero or stat counts as 0, which leaves
  // armour and magic resistance at 0 while critical chance and dodge fall back on the creature's
  // own values.
  const auto heroValue = [heroStats](auto* (CharacterStats::*stat)()) {
    auto* found = heroStats ? (heroStats->*stat)() : nullptr;
    return found ? found->StatValue() : 0;
  };
  // The hero's values are copied at this moment; later changes to the hero reach the creature only
  // if it is configured again.
  CreateOrGetStat<Armor>(RPGStatType::Armor)->SetRealBaseValue(heroValue(&CharacterStats::ArmorStat));
  // Multiplying before dividing keeps the whole-number loss small: a hero's 20 gives 40 / 3 = 13,
  // which beats the default 10.
  CreateOrGetStat<CriticalChance>(RPGStatType::CriticalChance)
      ->SetRealBaseValue(std::max(criticalChance, heroValue(&CharacterStats::CriticalChanceStat) * 2 / 3));
  CreateOrGetStat<class MagicResistance>(RPGStatType::MagicResistance)
      ->SetRealBaseValue(heroValue(&CharacterStats::MagicResistanceStat));
  CreateOrGetStat<Dodge>(RPGStatType::Dodge)->SetRealBaseValue(std::max(dodge, heroValue(&CharacterStats::DodgeStat)));
}

// A null at any step means no skill, which sends ConfigureStats to the creature's own settings.
SummonedMinionSkill* ElementalStats::SummonSkillOf(PlayerCharacter& hero) const {
  const MageCharacter* mage = MageCharacter::Of(&hero);
  MageSkills* skills = mage ? mage->Skills() : nullptr;
  return skills ? skills->SummonElementalSkill() : nullptr;
}

// Follows the same chain as the elemental, through the ranger's skills.
SummonedMinionSkill* WolfStats::SummonSkillOf(PlayerCharacter& hero) const {
  const RangerCharacter* ranger = RangerCharacter::Of(&hero);
  RangerSkills* skills = ranger ? ranger->Skills() : nullptr;
  return skills ? skills->SummonWolfSkill() : nullptr;
}

float EnemyStats::MagicResistanceDamageReductionMultiplier(AttackDamageType damageType) {
  const EnemyCharacter* character = enemy.Get();
  if (!character) return 1.0f;
  // A frozen enemy resists fire only, whatever it resists otherwise.
  const bool resisted = character->frozen ? damageType == AttackDamageType::FIRE
                                          : magicResistantAgainst != AttackDamageType::NONE &&
                                                magicResistantAgainst == damageType;
  if (!resisted) return 1.0f;
  const DifficultySetting* setting = LevelManager::GetCurrentDifficulty();
  const Difficulty difficulty = LevelManager::IsInstanceSet() ? LevelManager::Instance().currentDifficulty : Difficulty::NORMAL;
  const float r = RemoteDifficultyFactor("RESIST", difficulty, setting ? setting->magicRessistModifier : 1.0f);
  class MagicResistance* resistance = MagicResistanceStat();
  const auto value = static_cast<float>(resistance ? resistance->Value() : 0);
  // A remote factor can push the reduction past the whole hit (or below none): a resisted hit
  // neither heals nor grows.
  float result = 1.0f - r * value / 100.0f;
  // With a resistance of 25, a factor of 1 gives 0.75 and a factor of 5 gives -0.25, held at 0. An
  // undefined result is caught first because clamp would let it through; it counts as a full hit.
  result = std::isnan(result) ? 1.0f : std::clamp(result, 0.0f, 1.0f);
  engine::Log::Info("Damage type " + DamageTypeName(damageType) + " resisted, multiplier: " + std::to_string(result));
  return result;
}

float EnemyStats::MagicWeaknessDamageIncreaseMultiplier(AttackDamageType damageType) {
  const EnemyCharacter* character = Enemy();
  // Physical and untyped hits never gain from weakness, even if the enemy is set as weak to
  // physical.
  if (damageType == AttackDamageType::NONE || damageType == AttackDamageType::PHYSICAL || !character) return 1.0f;
  // A frozen enemy is weak to lightning only.
  const bool weak = character->frozen ? damageType == AttackDamageType::LIGHTNING
                                      : magicWeaknessAgainst != AttackDamageType::NONE && magicWeaknessAgainst == damageType;
  if (!weak) return 1.0f;
  // The default weakness of 25 gives 1.25. The same figure serves a frozen enemy's lightning
  // weakness, and no difficulty factor applies, unlike for resistance.
  const float result = 1.0f + static_cast<float>(magicWeakness) / 100.0f;
  engine::Log::Info("Damage type " + DamageTypeName(damageType) + " is more damaging because of weakness, multiplier: " +
                    std::to_string(result));
  return result;
}

}  // namespace game
