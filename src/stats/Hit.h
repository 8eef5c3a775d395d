#pragma once
// One hit while Health::ReceiveDamage resolves it: the request, who strikes whom, and what the
// phases have found so far. Hit resolution makes it; the class hooks of the characters
// (CustomCharacter) read and change it, which is how a hero class's skills take part.
#include <cstdint>

#include "types/AttackResult.h"
#include "types/Skill.h"
#include "stats/CriticalChance.h"
#include "stats/Health.h"

namespace engine {
class Transform;
}

namespace game {

class CustomCharacter;
class EnemyCharacter;
class PlayerCharacter;

struct Hit : DamageRequest {
  Hit(Health& health, engine::Transform* sourceTransform, const DamageRequest& request)
      : DamageRequest(request), health(health), sourceTransform(sourceTransform) {}

  Health& health;  // the target's vital
  engine::Transform* sourceTransform;
  PlayerCharacter* hero = nullptr;  // the one hero, Health::player
  bool sourcePresent = false;
  bool targetPresent = false;
  PlayerCharacter* sourceHero = nullptr;
  PlayerCharacter* targetHero = nullptr;
  EnemyCharacter* sourceEnemy = nullptr;
  EnemyCharacter* targetEnemy = nullptr;
  bool twoHanded = false;  // the target hero's main weapon is two-handed
  AttackResult result = AttackResult::NONE;
  std::int32_t dmg = 0;  // the damage the hit deals so far
  std::int32_t powerLevelBonus = 0;
  float applied = CriticalChance::NO_CRIT_MODIFIER;
  float rolled = CriticalChance::NO_CRIT_MODIFIER;
  bool weak = false;
  bool strong = false;

  bool TwoHandedVersusRanged() const;
  bool Critical() const { return result == AttackResult::CRITICAL_HIT; }
  // The attacker's current or last attack is of this skill.
  bool SourceUses(Skill skill) const;
  // The energy the attacking hero put into its power attack; 0 for a plain attack or no hero.
  std::int32_t SourceEnergyUsed() const;
  // x less the power-level reduction of reflected damage against enemies (the target hero's).
  float ReducedForPowerLevel(float x) const;
  // The attacker takes x back as damage over time of the hit's damage type, struck in the name
  // of `striker`.
  void ReturnDamage(CustomCharacter* striker, float x) const;
};

}  // namespace game
