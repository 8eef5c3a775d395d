#pragma once
// What the hero's target choice remembers of the enemies under free movement: the enemy it fights
// (taken by its own hit or by an attacker) with the time it last had a clear path to it, the
// chaser it last had a clear path to, the target last seen (its hidden grace), the enemies that
// attacked it lately and the far enemy the camera aims at for a ranged hero. One lives in each
// hero's scheme-eight state; the controller it works for is bound on every access.
#include "schemeeight/SchemeEightHeroBound.h"

namespace engine {
class Component;
}  // namespace engine

namespace game {

class CustomCharacter;
class EnemyCharacter;

class SchemeEightTargetMemory : public SchemeEightHeroBound<SchemeEightTargetMemory> {
 public:
  // The fought enemy: taken by the hero's own hit unless it keeps fighting another living target,
  // or by an attacker while the slot is free or not held by an own hit.
  void RecordSchemeEightPlayerHit(CustomCharacter* enemy);
  void RecordSchemeEightFoughtAttacker(EnemyCharacter* enemy);
  void TakeSchemeEightFoughtSlot(EnemyCharacter* enemy, bool ownHit);
  void ClearSchemeEightFoughtEnemy();
  // Within the fought-enemy time and still counting (alive, hostile, enabled, in the scene).
  EnemyCharacter* SchemeEightFoughtEnemy() const;
  void MarkSchemeEightFoughtEnemyPath();
  bool WasSchemeEightFoughtEnemyPathRecent() const;
  void MarkSchemeEightMarkedClearPath(engine::Component* enemy);
  bool WasSchemeEightClearPathRecently(const engine::Component* enemy) const;
  engine::Component* SchemeEightRecentChaser() const;
  void MarkSchemeEightTargetSeen(engine::Component* target);
  bool IsSchemeEightTargetInHiddenGrace(const engine::Component* target) const;
  // An enemy's attack start: remembered by instance id, and the attacker may take the slot.
  void RecordSchemeEightEnemyAttack(EnemyCharacter* enemy);
  bool IsSchemeEightRecentAttacker(const EnemyCharacter* enemy) const;
  // A Corpse Explosion is in its attack: target choice passes over the fought enemy.
  bool IsSchemeEightIgnoringFoughtEnemy() const;
  // The far enemy the camera aims at for a ranged hero, forgotten once it no longer counts.
  engine::Component* SchemeEightFarAimTarget();
  void SetSchemeEightFarAimTarget(engine::Component* enemy);
  // The hero's marked target is a living enemy.
  bool HasSchemeEightMarkedEnemy() const;
  static bool IsSchemeEightEnemyLiving(const CustomCharacter* enemy);
};

}  // namespace game
