#pragma once
// Whether a monster's free-movement step (control scheme 8) is safe: body sweeps along the step,
// passing enemies that stand still, the route searches' edge test, and the hero's predicted
// contact with a yield or a hold when it comes closer. Bound to one controller; its buffers and
// caches are the controller's (EnemySchemeEightStepMemory).
#include <optional>

#include "dungeon/Cell.h"
#include "engine/core/Math.h"

namespace engine {
class Collider;
}  // namespace engine

namespace game {

class CustomController;
class EnemyAIController;
class EnemyCharacter;
class SweepRegion;

class EnemySchemeEightStepSafety {
 public:
  explicit EnemySchemeEightStepSafety(EnemyAIController& ai) : ai_(&ai) {}
  // For the controller's const queries: only the const members are called through it.
  explicit EnemySchemeEightStepSafety(const EnemyAIController& ai) : ai_(const_cast<EnemyAIController*>(&ai)) {}

  // `region`, where given, answers the sweeps that surely meet nothing without casting them (the
  // same answers).
  bool IsSchemeEightStepSegmentClear(engine::Vec3 from, engine::Vec3 to, bool synchronizeTransforms,
                                     std::optional<engine::Quat> plannedRotation, const engine::Collider* onlyObstacle,
                                     const engine::Collider* ignoreObstacle, SweepRegion* region = nullptr);
  bool IsSchemeEightBodySegmentClear(const engine::Collider* body, engine::Vec3 from, engine::Vec3 to,
                                     std::optional<engine::Quat> plannedRotation, const engine::Collider* onlyObstacle,
                                     const engine::Collider* ignoreObstacle, SweepRegion* region = nullptr);
  static float GetSchemeEightLargestBodyRadius(const CustomController* body);
  bool CanBypassStandingEnemies() const;
  EnemyCharacter* GetPassableStandingEnemy(const Cell* cell) const;
  bool FitsPastStandingEnemy(const EnemyCharacter* occupant) const;
  bool CanPassStandingEnemySide(const Cell* from, const Cell* to, const Cell* side) const;
  bool AreDiagonalSidesPassable(CellPtr cellA, CellPtr cellB, CellPtr& acceptedSide) const;
  // The route searches' edge: the step memory, reservations next to the monster, doors, the
  // wall-corner rule and the cached body sweep.
  bool CanTraverseSchemeEightPathStep(const Cell* from, const Cell* to);
  bool PredictsSchemeEightPlayerContact(engine::Vec3 endPosition, engine::Quat finalRotation, float turnSeconds,
                                        float plannedSpeed);
  bool IsSchemeEightPredictedPlayerSegmentClear(engine::Vec3 from, engine::Vec3 to, float fromTime, float toTime,
                                                engine::Vec3 playerVelocity, engine::Quat facing,
                                                const engine::Collider* playerBody);
  bool IsSchemeEightPredictedPlayerPoseClear(engine::Vec3 position, engine::Quat facing,
                                             const engine::Collider* playerBody);
  bool IsSchemeEightPredictedBodyPoseClear(const engine::Collider* body, engine::Vec3 position, engine::Quat facing,
                                           const engine::Collider* playerBody) const;
  engine::Collider* GetSchemeEightStepPlayerBody();
  bool ShouldHoldForApproachingPlayer();
  static bool IsPlayerClosingIn(engine::Vec3 enemyPos, engine::Vec3 playerPos, engine::Vec3 playerVelocity,
                                float radius);
  bool IsSchemeEightBeingCharged() const;
  bool CanYieldSchemeEightStep(engine::Vec3 originPosition, float stepSpeed);

 private:
  EnemyAIController* ai_;
};

}  // namespace game
