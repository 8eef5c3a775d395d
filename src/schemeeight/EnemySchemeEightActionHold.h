#pragma once
// A monster's free-movement combat step (control scheme 8): it stands still for a cast or a shot
// (the action hold), keeps or drops its route meanwhile, waits for an approaching pet or while its
// only shot cools, and hands the approach over to the melee routes. Bound to one controller; its
// memory is the controller's (EnemySchemeEightHoldMemory).
#include "enemies/EnemySchemeEightMemory.h"

namespace game {

class CustomCharacter;
class EnemyAIController;

class EnemySchemeEightActionHold {
 public:
  using Kind = EnemySchemeEightHoldMemory::SchemeEightActionHoldKind;

  explicit EnemySchemeEightActionHold(EnemyAIController& ai) : ai_(&ai) {}
  // For the controller's const queries: only the const members are called through it.
  explicit EnemySchemeEightActionHold(const EnemyAIController& ai) : ai_(const_cast<EnemyAIController*>(&ai)) {}

  // Asked by the attack choice before a free-movement shot of a monster that is not only ranged.
  bool IsSchemeEightRangedAllowed() const;
  void StartSchemeEightActionHold(Kind kind, CustomCharacter* target);
  void EndSchemeEightActionHold(bool coolDown);
  bool IsSchemeEightActionHoldValid() const;
  void ValidateSchemeEightActionHold();
  // True while the monster holds.
  bool UpdateSchemeEightActionHold();
  void EndSchemeEightWalkForHold();
  bool ShouldHoldWhileShotCools();
  bool ShouldHoldForApproachingPet();
  bool IsPetWithinHoldDistance() const;
  void ResolveSchemeEightRouteKeep();
  bool IsSchemeEightRouteStillValid();
  // The free-movement combat step of the ATTACKING state (monsters that are not only ranged).
  bool DecideSchemeEightAttacking();
  // AttackCharacter's hand-over to the free-movement approach.
  void ApproachSchemeEight(CustomCharacter* target);

 private:
  EnemyAIController* ai_;
};

}  // namespace game
