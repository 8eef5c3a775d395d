#pragma once
// A monster's free-movement melee routes (control scheme 8): the search for a cell it can strike
// from, the queue behind another monster instead of a long detour, giving up the queue behind a
// shooter, and the replan and improvement of a route while it walks. Bound to one controller; its
// memory is the controller's (EnemySchemeEightRouteMemory).
#include <functional>
#include <list>

#include "dungeon/Cell.h"
#include "engine/core/Math.h"

namespace game {

class CustomCharacter;
class DataModel;
class EnemyAIController;

class EnemySchemeEightMeleeRoutes {
 public:
  using Route = std::list<CellPtr>;
  using AttackCellTest = std::function<bool(const Cell* cell, bool allowCorner)>;

  explicit EnemySchemeEightMeleeRoutes(EnemyAIController& ai) : ai_(&ai) {}
  // For the controller's const queries: only the const members are called through it.
  explicit EnemySchemeEightMeleeRoutes(const EnemyAIController& ai) : ai_(const_cast<EnemyAIController*>(&ai)) {}

  CellPtr GetSchemeEightMeleePathTarget();
  bool TryReplanSchemeEightMeleePosition();
  bool TryImproveSchemeEightMeleeRoute();
  Route SearchSchemeEightMeleeRoute(DataModel& dataModel, CellPtr origin, engine::Vec3 targetPosition,
                                    CellPtr& bestDestination, bool& usedCornerCell, CellPtr& geometryTargetCell);
  Route QueueInsteadOfSchemeEightDetour(DataModel& dataModel, CellPtr origin, engine::Vec3 targetPosition, Route route,
                                        CellPtr& destination, bool& usedCornerCell,
                                        const AttackCellTest& canAttackFromCell);
  // 10 per straight step, 14 per diagonal one between cells of one height.
  static int SchemeEightRouteCost(const Cell* origin, const Route& route);
  bool ShouldGiveUpQueueBehindShooter(const Cell* blockedCell, bool routeAttacks);
  void ResetQueueLimit();
  static CustomCharacter* GetSchemeEightCellBlocker(const Cell* cell);
  bool IsSchemeEightRangedHolder() const;
  void RecordSchemeEightApproachSearch(CellPtr targetCell, engine::Vec3 targetPosition, CellPtr destination);
  bool IsSchemeEightApproachBlocked() const;

 private:
  EnemyAIController* ai_;
};

}  // namespace game
