#pragma once
// The stats of every enemy and pet: health from the hero hits it takes to die and damage from the
// hits it needs to kill the hero, both at the hero's level when the kind is first met on the
// level, then scaled by difficulty and the chosen power level; plus the experience and gold the
// level hands the enemy. Without an enemy stat calculator (a scene that has none) the base numbers
// below stand as they are set.
#include <cstdint>
#include <memory>

#include "types/AttackDamageType.h"
#include "types/DifficultyFwd.h"
#include "types/EnemyId.h"
#include "stats/CharacterStats.h"

namespace game {

class CharacterManager;
class PlayerCharacter;
class SummonedMinionSkill;

class EnemyCharacter;

class EnemyStats : public CharacterStats {
 public:
  float hitsToBeKilled = 4.0f;
  float hitsToKillPlayer = 10.0f;
  AttackDamageType magicWeaknessAgainst = AttackDamageType::NONE;
  AttackDamageType magicResistantAgainst = AttackDamageType::NONE;
  std::int32_t health = 50;
  std::int32_t damage = 10;
  std::int32_t armor = 0;
  std::int32_t magicResistance = 25;
  std::int32_t magicWeakness = 25;
  // Experience the hero gains for the kill; 0 for summoned and raised creatures.
  std::int32_t experience = 0;
  // Base gold of the drop.
  std::int32_t money = 0;
  bool dropForbidden = false;
  bool limitDamageRange = false;

  static constexpr float RANGE = 0.25f;

  std::int32_t Money() const { return money; }
  void SetMoney(std::int32_t value) { money = value; }
  std::int32_t Experience() const { return experience; }
  void SetExperience(std::int32_t value) { experience = value; }

  float MagicResistanceDamageReductionMultiplier(AttackDamageType damageType) override;
  float MagicWeaknessDamageIncreaseMultiplier(AttackDamageType damageType) override;

  void ConfigureStats() override;
  // The health stat from health, the difficulty's health factor and the power level; heals to
  // full. Nothing for a missing or dead enemy.
  void ReloadHealth();
  // The power level changed: the health follows it. A summoned creature keeps the health its
  // summon gave it.
  void OnEnemyPowerLevelChange(CharacterManager* sender) override;

  // The remote hits for the five bosses ("BOSS_n_" + what, the difficulty's form first); the
  // fallback for every other enemy and when the keys are absent.
  static float RemoteBossHits(EnemyId id, const char* what, Difficulty difficulty, float fallback);
  // The remote per-difficulty factor ("HEALTH" or "RESIST"); the fallback outside the difficulties.
  static float RemoteDifficultyFactor(const char* what, Difficulty difficulty, float fallback);

 protected:
  EnemyCharacter* Enemy();

 private:
  engine::Ref<EnemyCharacter> enemy;
  // The power level's change reaches these stats while this is held: it goes with them.
  std::shared_ptr<void> powerLevelSubscription_;
};

// A creature the hero summons. Summoned by its own class's skill it takes the skill's health and
// damage; otherwise the settings below with the difficulty's scaling. Either way it copies the
// hero's armour and magic resistance and takes the better of its own and the hero's dodge and
// critical chance (two thirds of the hero's). It drops nothing and gives no experience.
class SummonedCreatureStats : public EnemyStats {
 public:
  std::int32_t meleeDamage = 10;
  std::int32_t rangedDamage = 10;
  std::int32_t criticalChance = 10;
  std::int32_t dodge = 25;

  void ConfigureStats() override;

 protected:
  // The summoning skill when the hero is of the creature's class; none otherwise.
  virtual SummonedMinionSkill* SummonSkillOf(PlayerCharacter& hero) const = 0;
  virtual const char* SummonLogPrefix() const = 0;
};

class ElementalStats : public SummonedCreatureStats {
 protected:
  SummonedMinionSkill* SummonSkillOf(PlayerCharacter& hero) const override;
  const char* SummonLogPrefix() const override { return "Mage's elemental: "; }
};

class WolfStats : public SummonedCreatureStats {
 protected:
  SummonedMinionSkill* SummonSkillOf(PlayerCharacter& hero) const override;
  const char* SummonLogPrefix() const override { return "Rangers wolf: "; }
};

}  // namespace game
