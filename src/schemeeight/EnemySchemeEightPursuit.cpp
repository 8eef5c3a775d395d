// Free movement (control scheme 8): a hostile monster that loses sight of the hero keeps a memory
// of it and hunts in phases: it tracks the hero's cell for a moment as if it could hear it, walks
// to the free cell nearest the last known place, searches a few cells around it in the direction
// the hero went, and gives up and goes home. The route searches of all hunting monsters share one
// queue, served once per frame.
#include "schemeeight/EnemySchemeEightPursuit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/physics/Physics.h"
#include "schemeeight/SchemeEightGeometry.h"
#include "session/GameManager.h"
#include "types/CustomConstants.h"
#include "types/Orientation.h"

namespace game {

namespace {

using schemeeight::kDegenerateSqrLength;
// Squared distances closer than this count as equal, so that the route length decides between them
// and not rounding.
constexpr float kScoreTolerance = 1e-4f;

// Removes the height, so distance and direction of the hunted hero are judged on the ground plane.
engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

// Counts cells with a diagonal step as one: from (2, 3) to (4, 2) it is max(2, 1) = 2.
int RingDistance(const Cell* a, const Cell* b) {
  return std::max(std::abs(a->dataX - b->dataX), std::abs(a->dataY - b->dataY));
}

}  // namespace

// The condition for the whole hunt: a living, hostile, unconfused monster after a living hero
// under this control scheme. It is checked again at each stage, so a monster that turns friendly
// or confused drops out.
bool EnemySchemeEightPursuit::IsSchemeEightHostilePursuer(const CustomCharacter* target) const {
  const EnemyCharacter* self = ai_->Character();
  return self && self->isAlive && ai_->IsSchemeEightActive() && !self->friendly && !self->confused &&
         CustomCharacter::HeroOf(target) && target->isAlive;
}

// Looks up the cell from the hero's actual position, as a freely moving hero need not stand at a
// cell centre. Null when there is no target or no grid.
CellPtr EnemySchemeEightPursuit::GetSchemeEightPlayerMemoryCell(const CustomCharacter* target) const {
  const DataModel* grid = DataModel::InstanceIfSet();
  if (!target || !grid) return nullptr;
  return grid->GetCellAtPosition(CustomCharacter::GetFreeMovementCellLookupPosition(target->transform().position()));
}

// Refreshes the memory while the hero is seen and puts the hunt back to its beginning: no lost
// sight, no transitions, no searched cells. If no cell can be found for the hero, the old memory
// stays untouched.
void EnemySchemeEightPursuit::RememberSchemeEightPlayer(CustomCharacter* target) {
  if (!target) return;
  CellPtr memory = GetSchemeEightPlayerMemoryCell(target);
  if (!memory) memory = target->targetCellPosition;
  if (!memory) memory = target->GetCellPosition();
  if (!memory) return;
  // A different hero starts from an empty memory; otherwise the direction below would be measured
  // from the place of the former one.
  if (ai_->schemeEightPursuitTarget.Get() != target) {
    ClearSchemeEightPursuit();
    ai_->schemeEightPursuitTarget = target;
    ai_->schemeEightPursuitStartedTime = ai_->Now();
  }
  const engine::Vec3 position = target->transform().position();
  const engine::Vec3 moved = Flat(position - ai_->schemeEightLastKnownPlayerPosition);
  // The direction needs an earlier sighting. After a clear the stored position is zero, and
  // without the cell check the way from the world origin would pass for the hero's movement. A
  // hero standing still keeps the last direction.
  if (ai_->schemeEightLastKnownPlayerCell && moved.SqrMagnitude() > kDegenerateSqrLength)
    ai_->schemeEightLastPlayerDirection = moved.Normalized();
  ai_->schemeEightLastKnownPlayerPosition = position;
  ai_->schemeEightLastKnownPlayerCell = memory;
  ai_->schemeEightLostSightTime = 0.0f;
  ai_->schemeEightTrackedCellTransitions = 0;
  ai_->schemeEightSearchCellsVisited = 0;
  ai_->schemeEightLostSight = false;
  ai_->schemeEightTrackingEnded = false;
  ai_->schemeEightSearchStarted = false;
  ai_->schemeEightSearchedCells.clear();
  // With no destination and no waiting time left, the first replan after the next loss of sight is
  // due at once.
  ai_->schemeEightPursuitRouteDestination = nullptr;
  ai_->schemeEightNextPursuitRepathTime = 0.0f;
}

// Erases the memory but leaves the controller's target, path and state to the caller. An entry in
// the shared replan queue may remain; without a pursuit target it is no longer eligible and is
// dropped when it reaches the front.
void EnemySchemeEightPursuit::ClearSchemeEightPursuit() {
  ai_->schemeEightPursuitTarget = nullptr;
  ai_->schemeEightLastKnownPlayerCell = nullptr;
  ai_->schemeEightPursuitRouteDestination = nullptr;
  ai_->schemeEightLastKnownPlayerPosition = {};
  ai_->schemeEightLastPlayerDirection = {};
  ai_->schemeEightLostSight = false;
  ai_->schemeEightTrackingEnded = false;
  ai_->schemeEightSearchStarted = false;
  ai_->schemeEightTrackedCellTransitions = 0;
  ai_->schemeEightSearchCellsVisited = 0;
  ai_->schemeEightSearchedCells.clear();
  ai_->schemeEightSearchStartedTime = 0.0f;
  ai_->schemeEightLostSightTime = 0.0f;
  ai_->schemeEightPursuitStartedTime = 0.0f;
}

// Advances the memory: a visible hero refreshes it, a hidden one is tracked for a limited time and
// number of cells, and after that the remembered place stands fixed. The walking itself is decided
// in TryHandleSchemeEightLostSight.
void EnemySchemeEightPursuit::UpdateSchemeEightPursuitMemory() {
  CustomCharacter* target = ai_->schemeEightPursuitTarget.Get();
  if (!target) return;
  // The memory is valid only for the current target and while the monster attacks or searches. A
  // change made elsewhere ends the hunt here.
  if (target != ai_->targetCharacter.Get() || !IsSchemeEightHostilePursuer(target) ||
      (ai_->currentState != EnemyAIController::State::ATTACKING &&
       ai_->currentState != EnemyAIController::State::SEARCHING)) {
    ClearSchemeEightPursuit();
    return;
  }
  if (GameManager::IsGamePaused()) return;
  CustomCharacter* c = ai_->character.Get();
  // Being provoked counts like seeing, so the memory is renewed although the hero may be out of
  // sight.
  if (c->CanSee(target) || ai_->IsProvokedBy(target)) {
    RememberSchemeEightPlayer(target);
    return;
  }
  const float now = ai_->Now();
  // Runs once per loss of sight. It starts the tracking clock and drops the old destination, so
  // that the route is planned anew from the memory.
  if (!ai_->schemeEightLostSight) {
    ai_->schemeEightLostSight = true;
    ai_->schemeEightLostSightTime = now;
    ai_->schemeEightTrackingEnded = false;
    ai_->schemeEightNextPursuitRepathTime = 0.0f;
    ai_->schemeEightPursuitRouteDestination = nullptr;
  }
  if (ai_->schemeEightTrackingEnded) return;
  if (now - ai_->schemeEightLostSightTime < CustomConstants::SCHEME_EIGHT_ENEMY_TRACKING_SECONDS) {
    const engine::Vec3 position = target->transform().position();
    // A jump farther than the limit between two updates is no walk the monster could follow, so
    // the hunt ends at once instead of leading it to the new place.
    if (Flat(position - ai_->schemeEightLastKnownPlayerPosition).Magnitude() >
        CustomConstants::SCHEME_EIGHT_ENEMY_TRACKING_JUMP_DISTANCE) {
      CancelSchemeEightPursuit();
      return;
    }
    CellPtr cell = GetSchemeEightPlayerMemoryCell(target);
    if (cell && ai_->schemeEightLastKnownPlayerCell && !cell->IsSameCell(ai_->schemeEightLastKnownPlayerCell)) {
      const int moved = RingDistance(cell, ai_->schemeEightLastKnownPlayerCell);
      constexpr int maxTransitions = CustomConstants::SCHEME_EIGHT_ENEMY_MAX_TRACKED_TRANSITIONS;
      // Moves are counted in cells, not in updates: with 2 counted, a move of two cells gives 4.
      // If that passes the maximum, the count is set to the maximum and the remembered cell stays
      // where it was.
      if (ai_->schemeEightTrackedCellTransitions + moved > maxTransitions) {
        // A jump of several cells is not followed.
        ai_->schemeEightTrackedCellTransitions = maxTransitions;
      } else {
        // Measured from cell centre to cell centre, so small sideways movement inside a cell does
        // not turn the direction used by the search.
        const engine::Vec3 offset = Flat(cell->position - ai_->schemeEightLastKnownPlayerCell->position);
        if (offset.SqrMagnitude() > kDegenerateSqrLength) ai_->schemeEightLastPlayerDirection = offset.Normalized();
        ai_->schemeEightLastKnownPlayerCell = cell;
        // The old destination no longer fits the new cell. Were it kept, reaching it would count
        // as arrival and the monster would stop there.
        ai_->schemeEightPursuitRouteDestination = nullptr;
        ai_->schemeEightTrackedCellTransitions =
            std::min(ai_->schemeEightTrackedCellTransitions + moved, maxTransitions);
        ai_->schemeEightLastKnownPlayerPosition = position;
      }
    } else if (cell) {
      // Within the same cell only the exact position is updated; it decides later which free cell
      // is nearest.
      ai_->schemeEightLastKnownPlayerPosition = position;
    }
  }
  // Time or distance ends the tracking, whichever comes first. This stands outside the tracking
  // block, so it also works on an update that comes after the time has run out.
  if (now - ai_->schemeEightLostSightTime >= CustomConstants::SCHEME_EIGHT_ENEMY_TRACKING_SECONDS ||
      ai_->schemeEightTrackedCellTransitions > CustomConstants::SCHEME_EIGHT_ENEMY_TRACKING_END_TRANSITIONS) {
    ai_->schemeEightTrackingEnded = true;
    // The start time is set again here, so the time allowed for walking to the last known place
    // counts from the end of tracking and not from the first sighting.
    ai_->schemeEightPursuitStartedTime = now;
  }
}

// Decides the step of a monster whose hero is out of sight. True means the hunt has taken charge
// of state and path; false leaves the step to the caller, because there is no valid hunt, the hero
// is visible or provoking, or another opponent is in view.
bool EnemySchemeEightPursuit::TryHandleSchemeEightLostSight(CustomCharacter* visibleOpponent) {
  CustomCharacter* target = ai_->schemeEightPursuitTarget.Get();
  if (!target || target != ai_->targetCharacter.Get() || !IsSchemeEightHostilePursuer(target)) return false;
  // Another opponent in sight is worth more than a remembered one, so the memory is given up.
  if (visibleOpponent && visibleOpponent != target) {
    ClearSchemeEightPursuit();
    return false;
  }
  CustomCharacter* c = ai_->character.Get();
  if (c->CanSee(target) || ai_->IsProvokedBy(target)) return false;
  // Both sides are kept in combat during the hunt, although neither may see the other.
  ai_->MarkTargetInCombat(target, ai_->Character());
  c->SetInCombat(true);
  ai_->targetCharacter = target;
  const float now = ai_->Now();
  CellPtr own = ai_->OwnCell();
  // Compared with the chosen destination and not with the hero's cell, which may be occupied or
  // unreachable.
  const bool onDestination = own && Cell::Same(own, ai_->schemeEightPursuitRouteDestination);

  if (ai_->schemeEightSearchStarted) {
    // The time limit is tested first, so it also ends a search whose last route is still being
    // walked.
    if (now - ai_->schemeEightSearchStartedTime >= CustomConstants::SCHEME_EIGHT_ENEMY_SEARCH_SECONDS) {
      EndSchemeEightSearch();
      return true;
    }
    if (ai_->schemeEightPursuitRouteDestination && !onDestination) {
      if (!ai_->path.empty()) {
        ai_->currentState = EnemyAIController::State::SEARCHING;
        return true;
      }
      // The path ran out before the cell was reached. The destination is dropped so that a further
      // cell can be chosen; the failed one stays in the searched set.
      ai_->schemeEightPursuitRouteDestination = nullptr;
      ai_->path.clear();
    }
    if (ai_->schemeEightSearchCellsVisited >= CustomConstants::SCHEME_EIGHT_ENEMY_SEARCH_CELLS) {
      // Every search cell has been chosen: it stands until the search time is over.
      ai_->schemeEightPursuitRouteDestination = nullptr;
      ai_->path.clear();
      ai_->currentState = EnemyAIController::State::SEARCHING;
      return true;
    }
    // The order matters: before the time is due the queue is not even asked. Then the monster may
    // have to wait its turn, and if a cell was chosen the new path must be kept. Only a turn that
    // found no cell gets past this test.
    if (now < ai_->schemeEightNextPursuitRepathTime || !TryRunQueuedSchemeEightLostSightReplan() ||
        ai_->schemeEightPursuitRouteDestination) {
      ai_->currentState = EnemyAIController::State::SEARCHING;
      return true;
    }
    ai_->path.clear();
    ai_->currentState = EnemyAIController::State::SEARCHING;
    return true;
  }

  // Arrived at the remembered place. While tracking goes on the monster waits there, since the
  // hero's next cell change clears the destination and sets it moving again; after tracking the
  // search begins.
  if (onDestination) {
    ai_->path.clear();
    if (ai_->schemeEightTrackingEnded)
      BeginSchemeEightSearch();
    else
      ai_->currentState = EnemyAIController::State::SEARCHING;
    return true;
  }
  // A used-up path without arrival would leave the monster standing with a destination it does not
  // approach. Clearing it makes room for the next replan.
  if (ai_->schemeEightPursuitRouteDestination && ai_->path.empty()) {
    ai_->schemeEightPursuitRouteDestination = nullptr;
    ai_->lastTargetPosition = nullptr;
  }
  // The place could not be reached in time, so the search starts from wherever the monster is now.
  if (ai_->schemeEightTrackingEnded &&
      now - ai_->schemeEightPursuitStartedTime >= CustomConstants::SCHEME_EIGHT_ENEMY_PURSUIT_SECONDS) {
    BeginSchemeEightSearch();
    return true;
  }
  // The result is ignored on purpose of the flow: refused or not yet due, the monster goes on
  // along the path it has.
  if (now >= ai_->schemeEightNextPursuitRepathTime) TryRunQueuedSchemeEightLostSightReplan();
  ai_->currentState = EnemyAIController::State::SEARCHING;
  return true;
}

// Switches from walking to searching. The remembered cell and direction are kept, as they give the
// search its centre and its preferred side. The replan time is set to now, so the first cell can
// be chosen without delay.
void EnemySchemeEightPursuit::BeginSchemeEightSearch() {
  const float now = ai_->Now();
  ai_->schemeEightSearchStarted = true;
  ai_->schemeEightSearchStartedTime = now;
  ai_->schemeEightSearchCellsVisited = 0;
  ai_->schemeEightSearchedCells.clear();
  ai_->schemeEightPursuitRouteDestination = nullptr;
  ai_->schemeEightNextPursuitRepathTime = now;
  ai_->path.clear();
  ai_->currentState = EnemyAIController::State::SEARCHING;
}

namespace {

// The hunted hero leaves combat once no monster fights or searches any more.
void ReleaseHuntedFromCombat(CustomCharacter* hunted) {
  // Must come after the monster has given up its own target and state, because the manager's
  // question covers the enemies as a group and this monster could otherwise still count as
  // searching. Without a manager the hero is released directly.
  if (!hunted) return;
  if (!CharacterManager::IsInstanceSet() || !CharacterManager::Instance().AreEnemiesAttackingOrSearchingForPlayer())
    hunted->SetInCombat(false);
}

}  // namespace

// Ends an unsuccessful search and sends the monster to its spawn cell. The hero is read before the
// memory is cleared, since clearing removes the one reference needed for the release at the end.
void EnemySchemeEightPursuit::EndSchemeEightSearch() {
  CustomCharacter* hunted = ai_->schemeEightPursuitTarget.Get();
  ClearSchemeEightPursuit();
  ai_->lastTargetPosition = nullptr;
  ai_->targetCharacter = nullptr;
  CustomCharacter* c = ai_->character.Get();
  CellPtr own = ai_->OwnCell();
  CellPtr spawn = c ? c->spawnPosition : nullptr;
  if (c && c->isAlive && spawn && own && !Cell::Same(own, spawn)) {
    ai_->FindPath(spawn, true, false);
    // A second attempt with the first option turned off. The monster enters the returning state
    // even if this path is empty as well.
    if (ai_->path.empty()) ai_->FindPath(spawn, false, false);
    ai_->setCurrentState(EnemyAIController::State::RETURNING);
  } else {
    // Already at the spawn cell, dead, or without a usable cell: there is no way to walk, so the
    // default state is taken directly.
    ai_->path.clear();
    ai_->doorOpeningProvoked = false;
    ai_->currentState = ai_->defaultState;
  }
  ReleaseHuntedFromCombat(hunted);
}

// Breaks the hunt off without a search, as when the hero jumps away. No way home is computed here:
// the path is left empty and a living monster is put into the returning state.
void EnemySchemeEightPursuit::CancelSchemeEightPursuit() {
  CustomCharacter* hunted = ai_->schemeEightPursuitTarget.Get();
  ClearSchemeEightPursuit();
  ai_->targetCharacter = nullptr;
  ai_->lastTargetPosition = nullptr;
  ai_->path.clear();
  if (CustomCharacter* c = ai_->character.Get(); c && c->isAlive)
    ai_->setCurrentState(EnemyAIController::State::RETURNING);
  ReleaseHuntedFromCombat(hunted);
}

// ---- The shared replan queue ----

bool EnemySchemeEightPursuit::IsSchemeEightLostSightReplanEligible() {
  // Asked about the monster at the front of the queue, by whichever monster is calling. It repeats
  // the conditions of the hunt, as they may have changed since the request was made.
  CustomCharacter* c = ai_->character.Get();
  CustomCharacter* target = ai_->schemeEightPursuitTarget.Get();
  return ai_->isActiveAndEnabled() && c && c->isAlive && !c->frozen && !c->stunned && c->spawned && target &&
         target == ai_->targetCharacter.Get() && IsSchemeEightHostilePursuer(target) && !c->CanSee(target) &&
         !ai_->IsProvokedBy(target);
}

// Lines monsters up so that one hunting route is searched per frame. If A, B and C ask in frame
// 100, A is served, B and C stay queued; in frame 101 B is served even if C asks first. True means
// that this monster had its turn, not that a route was found.
bool EnemySchemeEightPursuit::TryRunQueuedSchemeEightLostSightReplan() {
  EnemyAIController::RuntimeState& shared = ai_->Shared();
  auto& queue = shared.schemeEightLostSightReplanQueue;
  const float now = ai_->Now();
  // Renewed with each call while waiting. A monster that stops asking grows stale and loses its
  // place.
  ai_->schemeEightLostSightReplanRequestTime = now;
  if (!ai_->schemeEightLostSightReplanQueued) {
    ai_->schemeEightLostSightReplanQueued = true;
    queue.emplace_back(ai_);
  }
  // Clears out entries at the front that are gone, no longer hunting or stale. Without this, one
  // monster that never asks again would block all those behind it.
  while (!queue.empty()) {
    EnemyAIController* head = queue.front().Get();
    if (head && head->SchemeEightPursuit().IsSchemeEightLostSightReplanEligible() &&
        now - head->schemeEightLostSightReplanRequestTime <=
            CustomConstants::SCHEME_EIGHT_LOST_SIGHT_REPLAN_STALE_SECONDS)
      break;
    // The flag must follow the removal, or this monster could not enter the queue again.
    if (head) head->schemeEightLostSightReplanQueued = false;
    queue.pop_front();
  }
  const int frame = engine::Runtime::Current().frameCount();
  // Three reasons to wait: this frame's search is spent, the queue is empty because the caller
  // itself was ineligible, or another monster is in front.
  if (shared.schemeEightLostSightReplanFrame == frame || queue.empty() || queue.front().Get() != ai_) return false;
  queue.pop_front();
  ai_->schemeEightLostSightReplanQueued = false;
  // The frame is claimed by the served monster alone, before its search, so a search without
  // result uses up the turn too.
  shared.schemeEightLostSightReplanFrame = frame;
  ai_->schemeEightNextPursuitRepathTime = now + CustomConstants::SCHEME_EIGHT_ENEMY_PURSUIT_REPLAN_SECONDS;
  if (!ai_->schemeEightSearchStarted) {
    CellPtr destination = nullptr;
    Route route;
    // On failure the path is not touched, which is why the results go into local variables first.
    if (TryFindSchemeEightPursuitRoute(ai_->schemeEightLastKnownPlayerCell, destination, route)) {
      ai_->schemeEightPursuitRouteDestination = destination;
      ai_->path = std::move(route);
      ai_->lastTargetPosition = destination;
    } else if (ai_->schemeEightTrackingEnded) {
      // While tracking, the old route stays.
      ai_->schemeEightPursuitRouteDestination = nullptr;
    }
  } else if (!TryChooseSchemeEightSearchRoute()) {
    // No search cell is left or reachable, so the monster stands until its next try or the end of
    // the search time.
    ai_->path.clear();
    ai_->schemeEightPursuitRouteDestination = nullptr;
  }
  return true;
}

// ---- Routes of the pursuit and the search ----

bool EnemySchemeEightPursuit::TryFindSchemeEightPursuitRoute(CellPtr memoryCell, CellPtr& destinationCell,
                                                             Route& bestPath) {
  // Tests the square of cells around the memory, 3 x 3 = 9 for a ring of 1, and takes the
  // reachable free one nearest the hero's last exact position, with the shorter route deciding a
  // tie. If the monster's own cell wins, the result is true with an empty path.
  destinationCell = nullptr;
  bestPath.clear();
  DataModel* grid = DataModel::InstanceIfSet();
  CellPtr own = ai_->OwnCell();
  if (!memoryCell || !grid || !own) return false;
  ai_->schemeEightTraversalCache.clear();  // edge answers live for one search
  engine::Physics::SyncTransforms();
  CustomCharacter* self = ai_->character.Get();
  float bestScore = std::numeric_limits<float>::max();
  constexpr int around = CustomConstants::SCHEME_EIGHT_ENEMY_SEARCH_CANDIDATE_RING;
  for (int i = -around; i <= around; ++i) {
    for (int j = -around; j <= around; ++j) {
      CellPtr candidate = grid->GetCellAtPosition(memoryCell->position +
                                                  engine::Vec3{DataModel::CellSize * i, 0.0f, DataModel::CellSize * j});
      if (!candidate || !candidate->walkable || candidate->blocked || candidate->IsOccupiedByAnotherEntity(self) ||
          ai_->IsSchemeEightReserved(candidate))
        continue;
      // Measured to the remembered position and not to the cell centre, so a hero near an edge
      // draws the monster to the cell on that side.
      const float score = Flat(candidate->position - ai_->schemeEightLastKnownPlayerPosition).SqrMagnitude();
      // Clearly worse cells are left out before the costly path search.
      if (score > bestScore + kScoreTolerance) continue;
      Route route;
      if (!candidate->IsSameCell(own)) {
        const CardinalSearch::Path& found = grid->FindPath(own, candidate, true, CardinalSearch::NODE_SEARCH_LIMIT,
                                                           true, ai_->schemeEightTraversalCheck, ai_->DoorPass());
        if (found.empty()) continue;
        // The search returns a reference, so the path is copied before the next candidate is
        // searched.
        route.assign(found.begin(), found.end());
      }
      // With a best score of 4.0, a cell at 3.9 wins outright, while one at 4.00005 is a tie and
      // wins only by a shorter route.
      const bool better =
          score < bestScore - kScoreTolerance ||
          (destinationCell && std::fabs(score - bestScore) <= kScoreTolerance && route.size() < bestPath.size());
      if (!destinationCell || better) {
        destinationCell = candidate;
        bestScore = score;
        bestPath = std::move(route);
      }
    }
  }
  return destinationCell != nullptr;
}

// Picks the next cell to search: the reachable one lying most in the direction the hero went,
// nearer rings first among equals. Only on success are destination, path and counter changed.
bool EnemySchemeEightPursuit::TryChooseSchemeEightSearchRoute() {
  DataModel* grid = DataModel::InstanceIfSet();
  CellPtr own = ai_->OwnCell();
  CellPtr memory = ai_->schemeEightLastKnownPlayerCell;
  if (!grid || !own || !memory) return false;
  ai_->schemeEightTraversalCache.clear();
  engine::Physics::SyncTransforms();
  CustomCharacter* self = ai_->character.Get();
  // Without a known direction all scores are 0 and the ring alone decides, so the search grows
  // outwards from the remembered cell.
  const bool hasDirection = ai_->schemeEightLastPlayerDirection.SqrMagnitude() > kDegenerateSqrLength;
  const engine::Vec3 lastDirection = hasDirection ? ai_->schemeEightLastPlayerDirection.Normalized() : engine::Vec3{};
  CellPtr chosen = nullptr;
  Route chosenRoute;
  float bestScore = 0.0f;
  int bestRing = 0;
  constexpr int around = CustomConstants::SCHEME_EIGHT_ENEMY_SEARCH_CANDIDATE_RING;
  for (int i = -around; i <= around; ++i) {
    for (int j = -around; j <= around; ++j) {
      CellPtr candidate = grid->GetCellAtPosition(memory->position +
                                                  engine::Vec3{DataModel::CellSize * i, 0.0f, DataModel::CellSize * j});
      if (!candidate || !candidate->walkable || candidate->blocked || candidate->IsOccupiedByAnotherEntity(self) ||
          ai_->IsSchemeEightReserved(candidate) || candidate->IsSameCell(own) ||
          ai_->schemeEightSearchedCells.contains({candidate->dataX, candidate->dataY}))
        continue;
      float score = 0.0f;
      if (hasDirection) {
        const engine::Vec3 offset = Flat(candidate->position - memory->position);
        // The cosine of the angle to the hero's direction: 1 straight ahead, 0 sideways, -1
        // behind. The remembered cell has no offset and keeps 0.
        if (offset.SqrMagnitude() > 0.0f) score = engine::Vec3::Dot(offset.Normalized(), lastDirection);
      }
      const int ring = std::max(std::abs(i), std::abs(j));
      if (chosen) {
        // The tolerance grows with the scores, about 0.000001 for a score of 1. The tiny lower
        // bound keeps it above zero when both scores are 0.
        const float tolerance = std::max(1e-6f * std::max(std::fabs(score), std::fabs(bestScore)),
                                         8.0f * std::numeric_limits<float>::denorm_min());
        if (score < bestScore) continue;
        // Two cells straight ahead both score 1; the one in ring 1 is kept against the one in ring
        // 2, so the monster does not skip the nearer place.
        if (std::fabs(score - bestScore) <= tolerance && ring >= bestRing) continue;
      }
      // Searched only for a cell that would beat the present choice. If it cannot be reached, the
      // earlier choice stands.
      const CardinalSearch::Path& found = grid->FindPath(own, candidate, true, CardinalSearch::NODE_SEARCH_LIMIT, true,
                                                         ai_->schemeEightTraversalCheck, ai_->DoorPass());
      if (found.empty()) continue;
      chosen = candidate;
      chosenRoute.assign(found.begin(), found.end());
      bestScore = score;
      bestRing = ring;
    }
  }
  if (!chosen) return false;
  ai_->schemeEightPursuitRouteDestination = chosen;
  // Marked when chosen, not when reached, so a cell whose route fails is not tried again in this
  // search.
  ai_->schemeEightSearchedCells.insert({chosen->dataX, chosen->dataY});
  ai_->path = std::move(chosenRoute);
  ++ai_->schemeEightSearchCellsVisited;
  ai_->lastTargetPosition = chosen;
  CustomCharacter* c = ai_->character.Get();
  const engine::Vec3 toward = Flat(chosen->position - c->transform().position());
  // Turns the monster towards the chosen cell at once, but not during a step. The minimum length
  // avoids a direction from an almost zero vector.
  if (toward.Magnitude() > 0.01f && !c->movementStarted) {
    const engine::Quat facing = engine::Quat::LookRotation(toward.Normalized(), engine::Vec3::up());
    c->transform().SetRotation(facing);
    const Orientation o = OrientationMethods::GetOrientationByRotationDegree(facing.EulerAngles().y);
    // Current and target orientation are set alike, so no turn is left pending that would undo the
    // new facing.
    c->orientation = o;
    c->targetOrientation = o;
  }
  return true;
}

// ---- The controller's side: the collaborator bound to it, and the forwards other folders call ----

EnemySchemeEightPursuit EnemyAIController::SchemeEightPursuit() { return EnemySchemeEightPursuit(*this); }
void EnemyAIController::RememberSchemeEightPlayer(CustomCharacter* target) {
  SchemeEightPursuit().RememberSchemeEightPlayer(target);
}
// Delivers the route through its parameters and leaves the controller's own path unchanged.
bool EnemyAIController::TryFindSchemeEightPursuitRoute(CellPtr memoryCell, CellPtr& destinationCell, Route& bestPath) {
  return SchemeEightPursuit().TryFindSchemeEightPursuitRoute(memoryCell, destinationCell, bestPath);
}
// Unlike the call above, success here changes the controller: path, destination, searched cells
// and possibly the facing.
bool EnemyAIController::TryChooseSchemeEightSearchRoute() {
  return SchemeEightPursuit().TryChooseSchemeEightSearchRoute();
}

}  // namespace game
