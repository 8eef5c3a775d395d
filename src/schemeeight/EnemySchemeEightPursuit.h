#pragma once
// A hostile monster's hunt after it lost sight of the hero under free movement: it tracks the
// hero's cell for a moment, walks to the free cell nearest the last known place, searches a few
// cells around it, and gives up. The route searches of all hunting monsters share one queue,
// served once per frame. Bound to one controller; its memory is the controller's
// (EnemySchemeEightPursuitMemory).
#include <list>

#include "dungeon/Cell.h"

namespace game {

class CustomCharacter;
class EnemyAIController;

class EnemySchemeEightPursuit {
 public:
  using Route = std::list<CellPtr>;

  explicit EnemySchemeEightPursuit(EnemyAIController& ai) : ai_(&ai) {}
  // For the controller's const queries: only the const members are called through it.
  explicit EnemySchemeEightPursuit(const EnemyAIController& ai) : ai_(const_cast<EnemyAIController*>(&ai)) {}

  bool IsSchemeEightHostilePursuer(const CustomCharacter* target) const;
  void RememberSchemeEightPlayer(CustomCharacter* target);
  void UpdateSchemeEightPursuitMemory();
  bool TryHandleSchemeEightLostSight(CustomCharacter* visibleOpponent);
  CellPtr GetSchemeEightPlayerMemoryCell(const CustomCharacter* target) const;
  void ClearSchemeEightPursuit();
  void CancelSchemeEightPursuit();
  void BeginSchemeEightSearch();
  void EndSchemeEightSearch();
  bool TryRunQueuedSchemeEightLostSightReplan();
  bool IsSchemeEightLostSightReplanEligible();
  bool TryFindSchemeEightPursuitRoute(CellPtr memoryCell, CellPtr& destinationCell, Route& bestPath);
  bool TryChooseSchemeEightSearchRoute();

 private:
  EnemyAIController* ai_;
};

}  // namespace game
