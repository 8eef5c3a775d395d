#pragma once
// The record every class skill shares: rank, learning state and cooldown. So far what hit
// resolution and regeneration read of it.
#include <cstdint>

#include "types/Skill.h"
#include "engine/core/Component.h"

namespace game {

class CustomCharacter;
class PlayerCharacter;

class CustomSkill : public engine::Component {
 public:
  Skill id = Skill::NONE;
  std::int32_t maxRank = 5;
  bool unlocked = false;
  std::int32_t rank = 0;
  float cooldown = 0.0f;
  float duration = 0.0f;
  float elapsedCooldownTime = 0.0f;
  bool reloadingInProgress = false;
  bool cooldownDecreaseApplied = false;
  // The skill's home HUD button: 1-5 the skill slots, 6 the healing button.
  std::int32_t tier = 1;

  // Unlocked with a rank above 0.
  bool IsLearned() const { return unlocked && rank > 0; }
  // Once per running cooldown: advances it by the cooldown x percentage / 100 seconds.
  void LowerCooldownByPercent(float percentage);

  // The hero, looked up on first use.
  PlayerCharacter* Player();

 protected:
  // Damage a skill returns to an attacker, at most the enemy's full health divided by the
  // skill's divisor for bosses, elites or other enemies; unlimited without an enemy.
  static std::int32_t LimitDamageAsPercentageOfMaxHp(std::int32_t damageReturned, CustomCharacter* enemy,
                                                     float bossDivisor, float eliteDivisor, float normalDivisor);

 private:
  engine::Ref<PlayerCharacter> player;
};

// A passive skill that returns part of a received hit to the attacker, at most a share of the
// attacker's full health: a fifth for bosses, a tenth for elites, a twentieth for other enemies.
class ReturnedDamageSkill : public CustomSkill {
 public:
  static constexpr float MAX_DAMAGE_RETURN_PERCENT_OF_MAX_HP__BOSS = 5.0f;
  static constexpr float MAX_DAMAGE_RETURN_PERCENT_OF_MAX_HP__ELITE = 10.0f;
  static constexpr float MAX_DAMAGE_RETURN_PERCENT_OF_MAX_HP__NORMAL = 20.0f;

  std::int32_t LimitDamageAsPercentageOfMaxHp(std::int32_t damageReturned, CustomCharacter* enemy) const {
    return CustomSkill::LimitDamageAsPercentageOfMaxHp(damageReturned, enemy, MAX_DAMAGE_RETURN_PERCENT_OF_MAX_HP__BOSS,
                                                       MAX_DAMAGE_RETURN_PERCENT_OF_MAX_HP__ELITE,
                                                       MAX_DAMAGE_RETURN_PERCENT_OF_MAX_HP__NORMAL);
  }
};

}  // namespace game
