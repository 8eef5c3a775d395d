// Staying close when several monsters chase one target: a free cell beside a taken target cell,
// queueing behind the monster in front instead of walking around, and walking as close as it
// gets to a provoker it cannot reach.
#include <cstdlib>

#include "characters/CustomCharacter.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "engine/core/Time.h"
#include "types/CustomConstants.h"

namespace game {

// A missing character gives false, so callers that passed this test may use the character without
// a null check, as TryQueueInsteadOfClassicDetour does. Monsters that shoot by preference are left
// out, since closing in is not their aim.
bool EnemyAIController::IsDetourQueueCandidate() const {
  const CustomCharacter* c = character.Get();
  return c && !c->friendly && !onlyRanged && !(hasRangedAttack && rangedPreffered);
}

// True while the path still leads to a substitute cell that was chosen for this same target
// standing on this same cell. If the target steps to another cell, or is swapped, the stored pair
// no longer matches and the answer is false. The last position must differ from the target's cell,
// which tells a walk to a substitute from a walk to the target itself.
bool EnemyAIController::IsFollowingLegacyMeleeApproach(const Cell* targetCell) const {
  if (IsSchemeEightActive()) return false;
  const CustomCharacter* target = targetCharacter.Get();
  if (!targetCell || !target || legacyMeleeApproachTarget.Get() != target || !legacyMeleeApproachTargetCell ||
      !legacyMeleeApproachTargetCell->IsSameCell(targetCell))
    return false;
  return lastTargetPosition && !lastTargetPosition->IsSameCell(targetCell) && PathEndsWithPosition(lastTargetPosition);
}

// Searches a route to each of the four straight neighbours of the target's cell and keeps the
// shortest. Both outputs are reset first, so a false result leaves a null destination and an empty
// path.
bool EnemyAIController::TryFindLegacyMeleeApproach(CellPtr& bestDestination, Route& bestPath) {
  bestDestination = nullptr;
  bestPath.clear();
  CustomCharacter* c = character.Get();
  CustomCharacter* target = targetCharacter.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  if (IsSchemeEightActive() || onlyRanged || (c && !c->friendly && hasRangedAttack && rangedPreffered) || !target ||
      !target->isAlive || !grid || !c)
    return false;
  CellPtr own = c->GetCellPosition();
  CellPtr targetCell = target->GetCellPosition();
  if (!own || !targetCell) return false;
  static constexpr Orientation kOrder[] = {Orientation::NORTH, Orientation::SOUTH, Orientation::WEST, Orientation::EAST};
  for (Orientation direction : kOrder) {
    CellPtr beside = grid->GetNeighbourCell(targetCell, direction);
    if (!beside || !beside->walkable || beside->blocked || beside->IsOccupiedByAnotherEntity(c)) continue;
    const CardinalSearch::Path& route =
        grid->FindPath(own, beside, true, CardinalSearch::NODE_SEARCH_LIMIT + 10, false, nullptr, DoorPass());
    // An equal length does not replace the earlier find, so ties go by kOrder: with 6 steps to
    // both the north and the west cell, north stays.
    if (route.empty() || (bestDestination && route.size() >= bestPath.size())) continue;
    bestDestination = beside;
    bestPath.assign(route.begin(), route.end());
  }
  return bestDestination != nullptr;
}

// Swaps a long walk around other monsters for a short wait in line behind them. Until the final
// block nothing is changed, so on false the caller still has its detour path.
bool EnemyAIController::TryQueueInsteadOfClassicDetour(CellPtr targetCell) {
  CustomCharacter* c = character.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  if (!IsDetourQueueCandidate() || !targetCell || path.empty() || !grid) return false;
  CellPtr own = c->GetCellPosition();
  if (!own) return false;
  const int n = static_cast<int>(path.size());
  // A path may end on the target's cell or beside it; taking off this one cell makes both kinds
  // comparable as n - a.
  const int a = Cell::Same(path.back(), targetCell) ? 1 : 0;
  const int manhattan = std::abs(own->dataX - targetCell->dataX) + std::abs(own->dataY - targetCell->dataY);
  // A cheap test before the search. At distance 4 with a 9 cell path ending on the target, 4 + 3 <
  // 8 and the search goes on; with 8 cells, 7 >= 7 and the detour stays. It agrees with the later
  // test for a direct route of 4 cells, where 3 + 4 is 7 as well.
  if (manhattan + 3 >= n - a) return false;
  const CardinalSearch::Path& found = grid->FindPath(own, grid->GetCell(targetCell), false, CardinalSearch::NODE_SEARCH_LIMIT);
  if (found.empty() || !Cell::Same(found.back(), targetCell)) return false;
  // The target's own cell is dropped, because the target standing there must not count as an
  // obstacle. The empty test above is what makes std::prev valid here.
  Route direct(found.begin(), std::prev(found.end()));
  if (static_cast<int>(direct.size()) + 4 >= n - a) return false;
  CellPtr blocked = nullptr;
  Route queue = TruncateBeforeOccupied(
      *grid, own, direct, [this, targetCell](const Cell* cell) { return IsHeldByAnotherMonster(cell, targetCell); }, blocked);
  // With no monster in the way there is nobody to queue behind, so the detour is kept.
  if (!blocked) return false;
  // The new path can be empty when the very first step is taken; the monster then has no step to
  // make while it queues.
  path = std::move(queue);
  approachQueueTargetCell = targetCell;
  approachQueueUntil = Now() + APPROACH_QUEUE_SECONDS;
  return true;
}

// Forgetting the substitute target makes IsFollowingLegacyMeleeApproach answer false from here on,
// so the queue is not mistaken for a walk to a substitute cell.
void EnemyAIController::EnterClassicApproachQueue(CellPtr targetCell) {
  legacyMeleeApproachTarget = nullptr;
  legacyMeleeApproachTargetCell = nullptr;
  lastTargetPosition = targetCell;
  currentState = State::ATTACKING;
  if (CustomCharacter* c = character.Get()) c->SetInCombat(true);
  MarkTargetInCombat(targetCharacter.Get(), Character());
}

// True means the approach is in charge, not that a route exists: it is also returned in the middle
// of a step and after a search that found nothing.
bool EnemyAIController::TryApproachProvoker() {
  CustomCharacter* c = character.Get();
  CustomCharacter* target = targetCharacter.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  if (!IsProvokedBy(target) || !c || !grid || c->rooted) return false;
  CellPtr own = c->GetCellPosition();
  if (!own) return false;
  // A step in progress is left to finish, with the path and the repath time untouched.
  if (c->movementStarted) return true;
  nextProvokedRepathTime = Now() + CustomConstants::ENEMY_PROVOKED_REPATH_SECONDS;
  provokedApproach = true;
  // On the grid only straight steps.
  static const CardinalSearch::TraversePredicate straight = [](const Cell* from, const Cell* to) {
    return !from || from->dataX == to->dataX || from->dataY == to->dataY;
  };
  const CardinalSearch::TraversePredicate& canTraverse = IsSchemeEightActive() ? schemeEightTraversalCheck : straight;
  // Edge answers live for one search.
  schemeEightTraversalCache.clear();
  const CardinalSearch::Path& found = grid->FindClosestReachablePath(
      own, target->transform().position(), CustomConstants::ENEMY_PROVOKED_SEARCH_LIMIT, canTraverse, DoorPass());
  // An empty result clears the old path, while lastTargetPosition keeps its former value.
  path.assign(found.begin(), found.end());
  if (!path.empty()) lastTargetPosition = path.back();
  return true;
}

// The target itself is no obstacle, whether on targetCell or on another cell that names it as
// occupant, and neither is the asking monster.
bool EnemyAIController::IsHeldByAnotherMonster(const Cell* cell, const Cell* targetCell) const {
  if (!cell || cell->IsSameCell(targetCell)) return false;
  const CustomCharacter* target = targetCharacter.Get();
  if (target && cell->GetOccupiedEntity() == static_cast<const ICellOccupied*>(target)) return false;
  return cell->IsOccupiedByAnotherEntity(character.Get());
}

// Returns the part of the route that can be walked before the first taken cell. The blocked cell
// stays null if the route is clear, and also if a null cell cuts it short.
EnemyAIController::Route EnemyAIController::TruncateBeforeOccupied(const DataModel& model, const Cell* origin,
                                                                   const Route& route,
                                                                   const std::function<bool(const Cell*)>& occupied,
                                                                   CellPtr& blockedCell) {
  Route result;
  blockedCell = nullptr;
  // Starting from the origin lets the first step be tested as a diagonal too; with a null origin
  // that one test is skipped.
  const Cell* prev = origin;
  for (CellPtr cell : route) {
    if (!cell) break;
    if (occupied(cell)) {
      blockedCell = cell;
      break;
    }
    // A diagonal step also needs both cells at its corner: from (2,2) to (3,3) these are (2,3) and
    // (3,2). If one is taken, the route ends at (2,2) and that side cell is reported, though it is
    // not on the route.
    if (prev && prev->dataX != cell->dataX && prev->dataY != cell->dataY) {
      CellPtr sides[] = {model.CellAt(prev->dataX, cell->dataY), model.CellAt(cell->dataX, prev->dataY)};
      for (CellPtr side : sides)
        if (side && occupied(side)) {
          blockedCell = side;
          break;
        }
      if (blockedCell) break;
    }
    result.push_back(cell);
    prev = cell;
  }
  return result;
}

EnemyAIController::Route EnemyAIController::TruncateBeforeOccupied(const DataModel& model, const Cell* origin,
                                                                   const Route& route,
                                                                   const std::function<bool(const Cell*)>& occupied) {
  CellPtr ignored = nullptr;
  return TruncateBeforeOccupied(model, origin, route, occupied, ignored);
}

bool EnemyAIController::PathEndsWithPosition(const Cell* targetPosition) const {
  return targetPosition && !path.empty() && path.back() && path.back()->IsSameCell(targetPosition);
}

// A missing cell counts as not free, and the monster's own presence on the cell does not block it.
bool EnemyAIController::IsDiagonalSideFree(const Cell* cell) const {
  return cell && cell->walkable && !cell->blocked && !cell->IsOccupiedByAnotherEntity(character.Get());
}

}  // namespace game
