#pragma once
// The Warden's skill tree and the Warden skills whose values other subsystems read so far.
#include <cstdint>

#include "combat/PlayerSkills.h"
#include "types/SkillRankTable.h"

namespace game {

class OverpowerSkill : public CustomSkill {
 public:
  // Health percent at or below which a power attack is multiplied.
  std::int32_t HitPointPercentage() const { return 40; }
  std::int32_t DamagePercentage() const { return RankValue(kPercentage, rank); }
  // 1 + DamagePercentage / 100; 1 outside the table.
  float DamageModifier() const;

 private:
  static constexpr std::int32_t kPercentage[] = {10, 10, 15, 20, 25, 30};
};

class BloodLustSkill : public CustomSkill {
 public:
  // Lifesteal percent added to a critical hit.
  std::int32_t DamagePercentage() const { return RankValue(kPercentage, rank); }

 private:
  static constexpr std::int32_t kPercentage[] = {5, 5, 6, 7, 8, 9};
};

class RetaliationSkill : public ReturnedDamageSkill {
 public:
  static constexpr std::int32_t INCOMING_DAMAGE_CAP_PERCENT = 15;
  static constexpr std::int32_t INCOMING_DAMAGE_CAP_MIN_RANK = 5;

  std::int32_t DamagePercentage() const { return RankValue(kPercentage, rank); }
  // Fraction of the incoming amount returned to the attacker.
  float DamageModifier() const { return RankValue(kModifier, rank); }
  // From rank 5, and when enabled, one incoming hit takes at most 15 % of the full health.
  static std::int32_t ApplyIncomingDamageCap(std::int32_t receivedAmount, std::int32_t maxHealth, std::int32_t rank,
                                             bool enabled);

 private:
  static constexpr std::int32_t kPercentage[] = {90, 90, 95, 100, 105, 110, 110, 110};
  static constexpr float kModifier[] = {0.9f, 0.9f, 0.95f, 1.0f, 1.05f, 1.1f, 1.1f, 1.1f};
};

class WardenSkills : public PlayerSkills {
 public:
  class OverpowerSkill* OverpowerSkill() const { return GetSkillAs<class OverpowerSkill>(Skill::WARDEN__OVERPOWER); }
  class BloodLustSkill* BloodLustSkill() const { return GetSkillAs<class BloodLustSkill>(Skill::WARDEN__BLOOD_LUST); }
  class RetaliationSkill* RetaliationSkill() const {
    return GetSkillAs<class RetaliationSkill>(Skill::WARDEN__RETALIATION);
  }
};

}  // namespace game
