/*
 * Copies the constructor arguments of the two larger event records into their fields. Nothing is
 * computed or checked here, so the raiser must pass final values.
 */
#include "stats/StatEventArgs.h"

#include "characters/CustomCharacter.h"

namespace game {

// The type is written game::AttackType because inside the struct the plain name means the field.
DamageReceivedEventArgs::DamageReceivedEventArgs(CustomCharacter* attacker, std::int32_t damageReceived,
                                                 float criticalHitModifier, float rolledCriticalHitModifier,
                                                 bool isAlive, bool weak, bool strong, game::AttackType attackType)
    : DamageReceived(damageReceived),
      CriticalHitModifier(criticalHitModifier),
      RolledCriticalHitModifier(rolledCriticalHitModifier),
      Attacker(attacker),
      IsAlive(isAlive),
      AttackType(attackType),
      Weak(weak),
      Strong(strong) {}

AvoidDamageEventArgs::AvoidDamageEventArgs(CustomCharacter* sourceCharacter, CustomCharacter* targetCharacter,
                                           game::AvoidType avoidType)
    : AvoidType(avoidType), SourceCharacter(sourceCharacter), TargetCharacter(targetCharacter) {}

}  // namespace game
