#pragma once
// The stats of every enemy and pet: derived when the component is created, plus the experience
// and gold the level hands the enemy. So far the stats are made from the base numbers below;
// their derivation from the model hero, the difficulty and the power level joins later.
#include <cstdint>

#include "types/AttackDamageType.h"
#include "stats/CharacterStats.h"

namespace game {

class CharacterManager;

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
  // The hero changed the power level during combat: the stats follow it.
  void OnEnemyPowerLevelChange(CharacterManager* /*sender*/) { ReconfigureStats(); }

 private:
  EnemyCharacter* Enemy();
  engine::Ref<EnemyCharacter> enemy;
};

}  // namespace game
