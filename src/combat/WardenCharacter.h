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
  // The character is a Warden using an unarmed skill.
  static bool IsUnarmedSkillInUse(const CustomCharacter* character);
  // An unarmed skill swings no weapon, so it makes no weapon swing sound.
  static bool SilencesSound(const CustomCharacter* character, const std::string& soundName);

  // The skills' part in hit resolution and the vitals (CustomCharacter's class hooks).
  void AdjustHitDealt(Hit& hit) override;
  std::int32_t LifestealBonusOfHitDealt(const Hit& hit) override;
  void CapHitTaken(Hit& hit) override;
  float RetaliationDamage(const Hit& hit) override;
  std::int32_t HealthPerLevel() const override;
};

}  // namespace game
