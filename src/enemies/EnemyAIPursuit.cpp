// The pursuit on the grid: engaging a target and judging its route, the rate-limited path
// searches, one step or quarter turn per decision along the route, doors on the way, and the
// reachability test of melee pets.
#include <cmath>

#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "foundation/CustomUtils.h"
#include "foundation/Probability.h"
#include "schemeeight/EnemySchemeEightActionHold.h"
#include "types/CustomConstants.h"
#include "world/AbstractInteractable.h"

namespace game {

namespace {

// The compass direction from one cell toward another of any distance, by the signs of the index
// differences (column - 1 is NORTH, row + 1 is EAST).
Orientation DirectionToward(const Cell* from, const Cell* to) {
  // Only the signs count, not the distances: from column 5, row 5 to column 2, row 9 gives dx = -1
  // and dy = 1, so NORTHEAST. The same cell, like a missing one, gives CENTER.
  if (!from || !to) return Orientation::CENTER;
  const int dx = (to->dataX > from->dataX) - (to->dataX < from->dataX);
  const int dy = (to->dataY > from->dataY) - (to->dataY < from->dataY);
  if (dx < 0) return dy > 0 ? Orientation::NORTHEAST : dy < 0 ? Orientation::NORTHWEST : Orientation::NORTH;
  if (dx > 0) return dy > 0 ? Orientation::SOUTHEAST : dy < 0 ? Orientation::SOUTHWEST : Orientation::SOUTH;
  return dy > 0 ? Orientation::EAST : dy < 0 ? Orientation::WEST : Orientation::CENTER;
}

// DoorPass returns this by reference, so it has to outlive the calls; a local would dangle.
const CardinalSearch::CellPredicate kNoPredicate;

}  // namespace

// Marks both sides as fighting and sets the state, but leaves the route alone. Callers must have
// settled path and lastTargetPosition before.
void EnemyAIController::Engage(CustomCharacter* target) {
  if (CustomCharacter* c = character.Get()) c->SetInCombat(true);
  MarkTargetInCombat(target, Character());
  currentState = State::ATTACKING;
}

// Takes the target and settles how to get to it: first the cases that need no search, then the
// direct route, then ever weaker substitutes, and home when all fail. With checkDetourDistance
// false, a direct or corner route of any length is accepted.
void EnemyAIController::AttackCharacter(CustomCharacter* enemyCharacter, bool checkDetourDistance) {
  CustomCharacter* c = character.Get();
  if (!c || !enemyCharacter) return;
  // A retreat belongs to one opponent. Its route is useless against another, so both end together.
  if (retreatActive && enemyCharacter != retreatTarget.Get()) {
    retreatActive = false;
    retreatTarget = nullptr;
    path.clear();
  }
  // The keeper's notes describe the old target and go back to their starting values. This must run
  // before targetCharacter is overwritten, or the change could not be noticed.
  if (enemyCharacter != targetCharacter.Get()) {
    retreatLastPlayerCell = nullptr;
    playerApproachedTime = -100.0f;
    rangedHoldStartTime = -1.0f;
  }
  targetCharacter = enemyCharacter;
  CustomCharacter* target = enemyCharacter;
  // During a retreat, path holds the way out; a search below would overwrite it.
  if (retreatActive) {
    Engage(target);
    return;
  }
  // The first aggro takes the whole call. No route is searched until the next one.
  if (IsFirstAggro(target)) {
    Aggro();
    currentState = State::ATTACKING;
    return;
  }
  if (IsSchemeEightActive()) {
    // An archer that can shoot the hero from here does not walk.
    if (onlyRanged && CustomCharacter::HeroOf(target) && target->isAlive &&
        CustomUtils::IsCharacterAttackable(c, target) && CanShootSchemeEightAware(target)) {
      Engage(target);
      path.clear();
      // With no remembered cell, the next call that reaches the grid search is sure to search
      // anew.
      lastTargetPosition = nullptr;
      return;
    }
    // Other monsters leave the grid pursuit here. Only a purely ranged one without a shot goes on
    // to the search below.
    if (!onlyRanged) {
      SchemeEightActionHold().ApproachSchemeEight(target);
      return;
    }
  }
  const float now = Now();
  CellPtr targetCell = target->GetCellPosition();
  // Keep a running provoker approach or queue without searching.
  if ((provokedApproach && now < nextProvokedRepathTime && IsProvokedBy(target)) ||
      (approachQueueTargetCell && now < approachQueueUntil && IsDetourQueueCandidate() &&
       Cell::Same(approachQueueTargetCell, targetCell))) {
    Engage(target);
    return;
  }
  // Any queue still noted has run out, lost its candidate or belongs to a cell the target has
  // left.
  approachQueueTargetCell = nullptr;
  // Has to be read before the approach fields are cleared further down.
  const bool followingApproach = IsFollowingLegacyMeleeApproach(targetCell);

  bool search;
  if (!lastTargetPosition) {
    search = true;
  } else if (recalculatePath) {
    // After a board change, a distant target does not trigger a search. The flag then stays set,
    // so the distance is tested again on the next call.
    search = CustomUtils::InDistance(target->transform().position(), c->transform().position(), RECALCULATE_PATH_DISTANCE);
  } else {
    // The target has moved if its cell is no longer the one headed for. An approach cell differs
    // from the target's cell on purpose and is exempt. An attacker also searches when its route no
    // longer ends at the remembered cell.
    search = (!followingApproach && !Cell::Same(lastTargetPosition, targetCell)) ||
             (currentState == State::ATTACKING && !PathEndsWithPosition(lastTargetPosition));
  }
  if (!search) {
    Engage(target);
    return;
  }

  recalculatePath = false;
  legacyMeleeApproachTarget = nullptr;
  legacyMeleeApproachTargetCell = nullptr;
  // targetCellPosition wins over the present cell when set. While the two differ, the test above
  // keeps asking for a new search.
  lastTargetPosition = target->targetCellPosition ? target->targetCellPosition : targetCell;
  // This search bypasses the rate limit and does not move its clock.
  FindPath(lastTargetPosition, true, false);

  bool approachFailed = false;
  const bool rangedShooter = hasRangedAttack && rangedPreffered;
  // For a hostile melee monster still out of reach, a route that ends in an occupied cell cannot
  // be finished, so a cell from which to attack is looked for instead.
  if (targetCell && path.size() >= 2 && !c->friendly && !onlyRanged && !rangedShooter &&
      Cell::Same(path.back(), targetCell) && targetCell->IsOccupiedByAnotherEntity(c) && !c->InMeleeRange(target)) {
    CellPtr best = nullptr;
    Route bestPath;
    if (TryFindLegacyMeleeApproach(best, bestPath)) {
      lastTargetPosition = best;
      path = std::move(bestPath);
      // Noted because lastTargetPosition is now the approach cell; otherwise the difference would
      // look like a target that moved.
      legacyMeleeApproachTarget = target;
      legacyMeleeApproachTargetCell = targetCell;
      if (TryQueueInsteadOfClassicDetour(targetCell))
        EnterClassicApproachQueue(targetCell);
      else
        Engage(target);
      return;
    }
    // Bars the direct route below, however short it is, because it ends in the occupied cell.
    approachFailed = true;
  }
  if (TryQueueInsteadOfClassicDetour(targetCell)) {
    EnterClassicApproachQueue(targetCell);
    return;
  }
  const int length = static_cast<int>(path.size());
  // A direct route must be shorter than the limit; one of exactly MAX_DETOUR_DISTANCE cells counts
  // as a detour. An empty route is never accepted.
  if (!approachFailed && length >= 1 && (length < MAX_DETOUR_DISTANCE || !checkDetourDistance)) {
    Engage(target);
    return;
  }

  // A detour: a corner beside the target, a search that ignores occupants, or giving up.
  if (!(!c->friendly && rangedShooter)) {
    DataModel* grid = DataModel::InstanceIfSet();
    if (CellPtr corner = grid && targetCell ? grid->GetClosestAvailableCornerCell(c, targetCell) : nullptr) {
      // The search empties path first, so the direct route is gone even if the corner turns out
      // too far. The corner limit, unlike the direct one, includes its own value.
      FindPath(corner, true, false, CardinalSearch::NODE_SEARCH_LIMIT + 10);
      const int cornerLength = static_cast<int>(path.size());
      if (cornerLength >= 1 && (cornerLength <= MAX_CORNER_ROUTE || !checkDetourDistance)) {
        if (TryQueueInsteadOfClassicDetour(targetCell)) {
          EnterClassicApproachQueue(targetCell);
        } else {
          lastTargetPosition = corner;
          legacyMeleeApproachTarget = target;
          legacyMeleeApproachTargetCell = targetCell;
          Engage(target);
        }
        return;
      }
    }
  }
  // Occupants are ignored here and the node limit is doubled, which is why this search is
  // rate-limited. If it comes too soon, path stays as the previous search left it, and that is
  // what the next test judges.
  FindPath(lastTargetPosition, false, true, CardinalSearch::NODE_SEARCH_LIMIT * 2);
  if (!path.empty()) {
    currentState = State::SEARCHING;
    c->SetInCombat(true);
    MarkTargetInCombat(target, Character());
    return;
  }
  if (TryReplanSchemeEightMeleePosition() || TryApproachProvoker()) {
    Engage(target);
    return;
  }
  // Without any route, a monster that sees its target and can shoot it stays and attacks from
  // where it is.
  if (c->CanSee(target, true) && hasRangedAttack && c->CanShoot(target)) {
    currentState = State::ATTACKING;
    return;
  }
  // Forgetting the cell makes a later attempt start with a search.
  lastTargetPosition = nullptr;
  GoHome();
}

void EnemyAIController::FindPath(CellPtr targetCell, bool blocking, bool checkBlockingTime) {
  FindPath(targetCell, blocking, checkBlockingTime, CardinalSearch::NODE_SEARCH_LIMIT);
}

// Replaces path with the cells found, or leaves it empty when there is no way, grid or own cell. A
// null target cell changes nothing.
void EnemyAIController::FindPath(CellPtr targetCell, bool blocking, bool checkBlockingTime, int searchLimit) {
  if (!targetCell) return;
  const float now = Now();
  // Searches that respect occupants and those that ignore them have separate clocks. The reference
  // lets the last line write to the right one.
  float& last = blocking ? lastBlockingSearchTime : lastNonBlockingSearchTime;
  // Leaves before path is emptied, so a refused search costs the monster nothing of its current
  // route.
  if (checkBlockingTime && now - last < SEARCH_RATE_LIMIT_SECONDS) return;
  path.clear();
  DataModel* grid = DataModel::InstanceIfSet();
  CellPtr own = OwnCell();
  if (grid && own) {
    const CardinalSearch::Path& found =
        grid->FindPath(own, grid->GetCell(targetCell), blocking, searchLimit, IsSchemeEightActive(), nullptr, DoorPass());
    path.assign(found.begin(), found.end());
  }
  // Only limited searches move the clock, even when they find nothing; a hopeless search is thus
  // not repeated at once.
  if (checkBlockingTime) last = now;
}

// Does at most one step or quarter turn per call. True means that the decision is used up, which
// includes waiting at a door or for a protected step; false means that nothing was started.
bool EnemyAIController::FollowPath() {
  CustomCharacter* c = character.Get();
  if (!c) return false;
  CustomCharacter* target = targetCharacter.Get();
  if (c->confused && !target) return false;
  // A step, blow, shot or block under way finishes first. The route is kept for afterwards.
  if (!c->idle || c->attackStarted || c->rangedAttackStarted || c->blockStarted || c->blocking) return false;
  DataModel* grid = DataModel::InstanceIfSet();
  EnemyCharacter* enemy = Character();
  CellPtr own = c->GetCellPosition();
  const Orientation facing = c->orientation;
  const Orientation right = OrientationMethods::GetNext(facing);
  const Orientation left = OrientationMethods::GetPrevious(facing);
  const Orientation back = OrientationMethods::GetOpposite(facing);

  if (!path.empty()) {
    CellPtr next = path.front();
    // The cell entered by the last step is dropped here, which keeps the first entry the next cell
    // to enter.
    if (next && Cell::Same(own, next)) {
      path.pop_front();
      if (path.empty()) return false;
      next = path.front();
    }
    if (!next) {
      path.clear();
      lastTargetPosition = nullptr;
      return false;
    }
    const Orientation direction = DataModel::GetCellDirection(own, next);
    // Doors come before the movement tests, because a closed door ahead would fail them and the
    // route would be thrown away.
    if (TryHandleDoorInPath(next, direction)) return true;
    // A refusal counts as a used decision, so the route survives and the step is tried again.
    if (enemy && !enemy->PrepareProtectedStep(next)) return true;
    if (IsSchemeEightActive()) return MoveSchemeEightStep(next, direction);
    if (facing == direction) {
      if (CanMoveForward()) return MoveForward();
      // A pet's way may be barred by a web it can break; the web joins with the level objects.
      path.clear();
      return false;
    }
    if (OrientationMethods::IsCharacterTowards(facing, direction) && CanMoveForward()) return MoveForward();
    const bool onRight = OrientationMethods::IsCharacterTowards(right, direction);
    const bool onLeft = OrientationMethods::IsCharacterTowards(left, direction);
    // An open side is preferred when the direction counts as both right and left. Only if neither
    // is open does it turn toward a blocked one.
    if (onRight && CanStrafeRight()) return TurnRight();
    if (onLeft && CanStrafeLeft()) return TurnLeft();
    if (onRight) return TurnRight();
    if (onLeft) return TurnLeft();
    // The cell lies behind: a coin picks the side of the first quarter turn, and the next call
    // finds the cell beside it.
    if (OrientationMethods::IsCharacterTowards(back, direction)) return Probability::RollFifty() ? TurnRight() : TurnLeft();
    path.clear();
    return false;
  }

  // A hunt that lost sight walks only the routes of its memory.
  if (!target || (schemeEightLostSight && target == schemeEightPursuitTarget.Get() && IsSchemeEightActive())) {
    path.clear();
    lastTargetPosition = nullptr;
    return false;
  }
  // No route: head straight for the target.
  const Orientation toward = DirectionToward(own, target->GetCellPosition());
  // Here every move needs an open neighbour, and a turn toward a blocked side is not made. If
  // nothing is open, the remembered cell is dropped so that a search follows.
  const bool ahead = OrientationMethods::IsCharacterTowards(facing, toward);
  if (ahead && enemy && grid && !enemy->PrepareProtectedStep(grid->GetForwardCell(c))) return true;
  if (ahead && CanMoveForward()) return MoveForward();
  if (OrientationMethods::IsCharacterTowards(right, toward) && CanStrafeRight()) return TurnRight();
  if (OrientationMethods::IsCharacterTowards(left, toward) && CanStrafeLeft()) return TurnLeft();
  if (OrientationMethods::IsCharacterTowards(back, toward) && CanMoveBackward()) return TurnRight();
  path.clear();
  lastTargetPosition = nullptr;
  return false;
}

// ---- Doors ----

bool EnemyAIController::CanOpenDoorsNow() const {
  const CustomCharacter* c = character.Get();
  return canOpenDoors && doorOpeningProvoked && Now() >= doorRetryTime && c && c->isAlive && !c->friendly &&
         !c->confused;
}

const CardinalSearch::CellPredicate& EnemyAIController::DoorPass() {
  // Without permission the search gets an empty predicate, so routes count on closed doors only
  // while the monster may open them. The filled one is a member because a reference to it is
  // returned.
  if (!CanOpenDoorsNow()) return kNoPredicate;
  if (!enemyDoorPass) enemyDoorPass = &EnemyAIController::IsEnemyPassableDoorCell;
  return enemyDoorPass;
}

bool EnemyAIController::IsEnemyPassableDoorCell(const Cell* cell) {
  auto* door = cell ? dynamic_cast<DoorInteractable*>(cell->GetOccupiedEntity()) : nullptr;
  // A door already opening counts as passable too, matching the wait in TryHandleDoorInPath.
  return door && (door->CanBeOpenedByEnemy() || (door->interactionInProgress && !door->activated));
}

// True means that the decision went into turning, asking or waiting at the door; false lets
// FollowPath walk on. The wait is forgotten whenever no usable door lies straight ahead.
bool EnemyAIController::TryHandleDoorInPath(CellPtr next, Orientation direction) {
  auto* door = next && CanOpenDoorsNow() ? dynamic_cast<DoorInteractable*>(next->GetOccupiedEntity()) : nullptr;
  if (!door || !door->IsCellOccupied(next)) {
    doorWaitCell = nullptr;
    return false;
  }
  // A door already opening for someone is waited for, not asked again.
  const bool mayAsk = !(door->interactionInProgress && !door->activated);
  if (mayAsk && !door->CanBeOpenedByEnemy()) {
    doorWaitCell = nullptr;
    return false;
  }
  // Doors are handled only straight on; a diagonal step goes through the ordinary movement tests.
  if (IsDiagonal(direction)) {
    doorWaitCell = nullptr;
    return false;
  }
  const float now = Now();
  if (Cell::Same(doorWaitCell, next)) {
    // Giving up bars doors for twice the timeout: if that were 4 seconds, a wait abandoned at 100
    // would bar them until 108. The search forced here therefore looks for a way without them.
    if (now - doorWaitStart > CustomConstants::ENEMY_DOOR_WAIT_TIMEOUT_SECONDS) {
      doorWaitCell = nullptr;
      doorRetryTime = now + 2.0f * CustomConstants::ENEMY_DOOR_WAIT_TIMEOUT_SECONDS;
      path.clear();
      lastTargetPosition = nullptr;
      recalculatePath = true;
      return false;
    }
  } else {
    doorWaitCell = next;
    doorWaitStart = now;
  }
  CustomCharacter* c = character.Get();
  // On the grid it must face the door before asking, one quarter turn per call. A door behind is
  // reached by two left turns. The wait already runs meanwhile.
  if (!IsSchemeEightActive() && c->orientation != direction) {
    if (OrientationMethods::IsCharacterTowards(OrientationMethods::GetNext(c->orientation), direction))
      TurnRight();
    else
      TurnLeft();
    return true;
  }
  // A successful request restarts the wait, so the time spent turning is not charged to the
  // opening door.
  if (mayAsk && door->OpenByEnemy(c)) doorWaitStart = now;
  return true;
}

// ---- Reachability of melee pets ----

namespace {

// A cell the route may enter: empty, or held by a character rather than a solid object.
bool CanPassSolidObstacles(const Cell* /*from*/, const Cell* to) {
  if (!to) return false;
  ICellOccupied* occupant = to->GetOccupiedEntity();
  return !occupant || dynamic_cast<CustomCharacter*>(occupant) || !occupant->IsCellOccupied(to);
}

}  // namespace

// Asks a real question only for friendly monsters without a ranged attack. All others, and cases
// with no cell to measure from, get true so that a target is not ruled out for lack of data.
bool EnemyAIController::CanReachOpponent(const CustomCharacter* target) {
  const CustomCharacter* c = character.Get();
  if (!c || !c->friendly || onlyRanged || hasRangedAttack || !target) return true;
  DataModel* grid = DataModel::InstanceIfSet();
  CellPtr own = OwnCell();
  CellPtr targetCell = const_cast<CustomCharacter*>(target)->GetCellPosition();
  if (!grid || !own || !targetCell || Cell::Same(own, targetCell)) return true;
  const float now = Now();
  if (now >= opponentRouteCacheExpiry) {
    opponentRouteCache.clear();
    opponentRouteCacheExpiry = now + OPPONENT_ROUTE_CACHE_SECONDS;
  }
  // The key is the target alone, not the cells. An answer stands until the cache expires even if
  // either of them moves.
  if (auto it = opponentRouteCache.find(target); it != opponentRouteCache.end()) return it->second;
  // Characters in the way do not count as a barrier, and no door is assumed to open. An empty
  // route means unreachable.
  static const CardinalSearch::TraversePredicate solid = &CanPassSolidObstacles;
  const bool answer =
      !grid->FindPath(own, targetCell, false, CardinalSearch::NODE_SEARCH_LIMIT * 2, false, solid, kNoPredicate).empty();
  opponentRouteCache[target] = answer;
  return answer;
}

}  // namespace game
