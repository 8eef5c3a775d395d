#pragma once
// The Mage's skill tree and the Mage skills whose values other subsystems read so far.
#include <cstdint>

#include "combat/PlayerSkills.h"
#include "types/SkillRankTable.h"

namespace game {

class ElementalMasterySkill : public CustomSkill {
 public:
  std::int32_t BonusDamagePercentage() const { return RankValue(kPercentage, rank); }
  // Fraction added to weakness and resistance multipliers of Mage hits.
  float BonusDamageModifier() const { return RankValue(kModifier, rank); }

 private:
  static constexpr std::int32_t kPercentage[] = {5, 5, 8, 10, 12, 15};
  static constexpr float kModifier[] = {0.05f, 0.05f, 0.08f, 0.10f, 0.12f, 0.15f};
};

class FasterRefreshSkill : public CustomSkill {
 public:
  std::int32_t LowerCooldownPercentage() const { return RankValue(kPercentage, rank); }

 private:
  static constexpr std::int32_t kPercentage[] = {9, 9, 17, 25, 34, 42};
};

class EnergyBoostSkill : public CustomSkill {
 public:
  std::int32_t ApplyPercentChance() const { return RankValue(kChance, rank); }
  std::int32_t EnergyRegenerationBonusPercentage() const { return RankValue(kBonus, rank); }

 private:
  static constexpr std::int32_t kChance[] = {5, 5, 5, 10, 10, 15};
  static constexpr std::int32_t kBonus[] = {50, 50, 65, 65, 80, 80};
};

class FrostArmorSkill : public CustomSkill {
 public:
  std::int32_t FreezeChance() const { return RankValue(kChance, rank); }

 private:
  static constexpr std::int32_t kChance[] = {8, 8, 8, 10, 10, 12};
};

class MageSkills : public PlayerSkills {
 public:
  class ElementalMasterySkill* ElementalMasterySkill() const {
    return GetSkillAs<class ElementalMasterySkill>(Skill::MAGE__ELEMENTAL_MASTERY);
  }
  class FasterRefreshSkill* FasterRefreshSkill() const {
    return GetSkillAs<class FasterRefreshSkill>(Skill::MAGE__FASTER_REFRESH);
  }
  class EnergyBoostSkill* EnergyBoostSkill() const {
    return GetSkillAs<class EnergyBoostSkill>(Skill::MAGE__ENERGY_BOOST);
  }
  class FrostArmorSkill* FrostArmorSkill() const {
    return GetSkillAs<class FrostArmorSkill>(Skill::MAGE__FROST_ARMOR);
  }
};

}  // namespace game
