#pragma once
// One attack definition, carried from the attacker to the target with every blow, shot and spell.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "types/AttackDamageType.h"
#include "types/AttackType.h"
#include "types/HitEffectType.h"
#include "types/Skill.h"

namespace game {

class CustomAttackTrigger;
class PooledAudioSource;

class CustomAttack {
 public:
  // The skill the attack belongs to: BASIC_ATTACK and SPECIAL_ATTACK tag weapon attacks.
  Skill skill = Skill::HEALING_POTION_INSTANT;
  // Identity of the attack: a hero's basic attacks are recognised by this name.
  std::string name = "Basic Attack";
  std::string animationTrigger = "Attack";
  std::int32_t damagePercentage = 100;
  float duration = 0.0f;
  float castTime = 0.0f;
  bool canCrit = false;
  bool interrupts = false;
  AttackType attackType = AttackType::MELEE_ATTACK;
  AttackDamageType attackDamageType = AttackDamageType::PHYSICAL;
  HitEffectType hitType = HitEffectType::RED;
  std::string soundAtStart;
  // The pooled source that plays soundAtStart, kept on the definition (not on its copies' use).
  engine::Ref<PooledAudioSource> pooledAudioSource;
  std::int32_t nextAttackDamageBonusPercentage = 0;
  std::int32_t defensiveStanceDamageBonusReservationId = 0;

  // A member-wise copy: it shares the audio source and the trigger list with this record.
  std::shared_ptr<CustomAttack> Clone() const { return std::make_shared<CustomAttack>(*this); }
  // Only the three ranged types count here (a damage-over-time tick does not).
  bool IsRanged() const;
  // Stops the start sound on its channel when the channel still plays it.
  void StopSound();
  // Run by the attacker after the attack touched its target.
  std::vector<engine::Ref<CustomAttackTrigger>> attackTriggers;
};

}  // namespace game
