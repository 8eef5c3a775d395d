#pragma once
// The Warden's hero character: its class, its typed skill tree and its skills' part in hit
// resolution (overpower, blood lust, retaliation).
#include <cstdint>
#include <string>

#include "characters/PlayerCharacter.h"
#include "combat/WardenSkills.h"

namespace game {

class WardenCharacter : public PlayerCharacter {
 public:
  WardenCharacter() { characterClass = CharacterClass::WARDEN; }

  WardenSkills* Skills() const { return dynamic_cast<WardenSkills*>(skills.Get()); }
  // The defensive stance's bonus on an attack about to be used; the stance skill brings it, until
  // then the attack stays as it is.
  void PrepareDefensiveStanceAttack(const std::shared_ptr<CustomAttack>& /*attack*/, bool /*ranged*/) {}
  // The attack in use is one of the skills the Warden may use without a weapon, and none is worn.
  bool IsUsingUnarmedSkill() const;

  // The skills' part in hit resolution and the vitals (CustomCharacter's class hooks).
  void AdjustHitDealt(Hit& hit) override;
  std::int32_t LifestealBonusOfHitDealt(const Hit& hit) override;
  void CapHitTaken(Hit& hit) override;
  float RetaliationDamage(const Hit& hit) override;
  std::int32_t HealthPerLevel() const override;
  bool SwingsNoWeapon() const override { return IsUsingUnarmedSkill(); }
  std::int32_t PreparedDamageBonus(const CustomAttack* attack) override;
  void PrepareRangedAttack(const std::shared_ptr<CustomAttack>& attack) override { PrepareDefensiveStanceAttack(attack, true); }
  void PrepareThrownHammerHit(CustomAttack& attack, std::int32_t& bonusPercentage) override;
  std::int32_t ReflectedSpellBonusPercentage() override;
};

}  // namespace game
