#pragma once
// The Ranger's skill tree and the Ranger skills whose values other subsystems read so far.
#include <cstdint>

#include "combat/PlayerSkills.h"
#include "types/SkillRankTable.h"

namespace game {

class EasyPreySkill : public CustomSkill {
 public:
  // Critical chance bonus against rooted targets.
  std::int32_t PercentChance() const { return RankValue(kChance, rank); }

 private:
  static constexpr std::int32_t kChance[] = {10, 10, 15, 20, 25, 30};
};

class AdrenalineRushSkill : public CustomSkill {
 public:
  // Percent of a critical power attack's energy regained.
  std::int32_t EnergyRegainedPercentage() const { return RankValue(kPercentage, rank); }

 private:
  static constexpr std::int32_t kPercentage[] = {20, 20, 25, 30, 35, 40};
};

class SpikyFurSkill : public ReturnedDamageSkill {
 public:
  std::int32_t DamagePercentage() const { return RankValue(kPercentage, rank); }
  // Fraction of the incoming amount returned to the attacker.
  float DamageModifier() const { return RankValue(kModifier, rank); }

 private:
  static constexpr std::int32_t kPercentage[] = {15, 15, 20, 25, 30, 35};
  static constexpr float kModifier[] = {0.15f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f};
};

class CombatRecoverySkill : public CustomSkill {
 public:
  // The divisor of the hero's full health by rank: 90 at rank 1 and outside, 80 to 50 at 2 to 5.
  static float HitPointRegenerationValue(std::int32_t rank);
  // Hit points per regeneration step: the hero's full health over the rank's divisor, for
  // ranks 1 to 5; 0 otherwise.
  std::int32_t HitPointRegeneration(std::int32_t rank);
  std::int32_t HitPointRegeneration() { return HitPointRegeneration(this->rank); }
};

class RangerSkills : public PlayerSkills {
 public:
  class EasyPreySkill* EasyPreySkill() const { return GetSkillAs<class EasyPreySkill>(Skill::RANGER__EASY_PREY); }
  class AdrenalineRushSkill* AdrenalineRushSkill() const {
    return GetSkillAs<class AdrenalineRushSkill>(Skill::RANGER__ADRENALINE_RUSH);
  }
  class SpikyFurSkill* SpikyFurSkill() const { return GetSkillAs<class SpikyFurSkill>(Skill::RANGER__SPIKY_FUR); }
  class CombatRecoverySkill* CombatRecoverySkill() const {
    return GetSkillAs<class CombatRecoverySkill>(Skill::RANGER__COMBAT_RECOVERY);
  }
};

}  // namespace game
