#pragma once
// The Ranger's hero character: its class, its typed skill tree and its skills' part in hit
// resolution and regeneration (easy prey, adrenaline rush, spiky fur, combat recovery).
#include <cstdint>
#include <optional>

#include "characters/PlayerCharacter.h"
#include "combat/RangerSkills.h"

namespace game {

class CharacterModel;
class PlayerController;

class RangerCharacter : public PlayerCharacter {
 public:
  RangerCharacter() { characterClass = CharacterClass::RANGER; }

  // The human and the werewolf form's models and controllers, swapped by the werewolf buff.
  engine::Ref<CharacterModel> humanModel;
  engine::Ref<PlayerController> humanController;
  engine::Ref<CharacterModel> werewolfModel;
  engine::Ref<PlayerController> werewolfController;

  RangerSkills* Skills() const { return dynamic_cast<RangerSkills*>(skills.Get()); }
  // The Ranger among any characters, or none.
  static RangerCharacter* Of(CustomCharacter* c);
  static const RangerCharacter* Of(const CustomCharacter* c);
  // The attack's triggers, then the weapon procs: poisoned arrows, bleeding blades.
  void OnAttackHit(AttackType attackType, AttackResult result, CustomCharacter* targetCharacter,
                   const CustomAttack* attack) override;

  // The skills' part in hit resolution and the vitals (CustomCharacter's class hooks).
  std::int32_t CriticalChanceBonusOfHitDealt(const Hit& hit) override;
  void RewardHitDealt(Hit& hit) override;
  void OnHitTaken(Hit& hit) override;
  void OnWolfHitTaken(Hit& hit) override;
  std::int32_t HealthPerLevel() const override;
  std::optional<std::int32_t> CombatHealthRegeneration() override;
  std::int32_t DamageBonusAgainst(const CustomCharacter& target) override;
  class PierceSkill* LearnedPierceSkill() const override;
  std::int32_t ExplosiveShotDotTargets() const override;
  // The bear trap hits with its skill's percentage.
  void PrepareSkillAttack(CustomAttack& attack, CustomSkill* skill) override;
};

}  // namespace game
