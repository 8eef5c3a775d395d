// Free movement (control scheme 8): a hostile monster that loses sight of the hero keeps a memory
// of it and hunts in phases: it tracks the hero's cell for a moment as if it could hear it, walks
// to the free cell nearest the last known place, searches a few cells around it in the direction
// the hero went, and gives up and goes home. The route searches of all hunting monsters share one
// queue, served once per frame.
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
#include "types/Orientation.h"
#include "session/GameManager.h"

namespace game {

namespace {

// Tracking follows the hero's cell this long after sight was lost.
constexpr float kTrackingSeconds = 2.0f;
// A hero farther than this from where it was last tracked has jumped away: the hunt ends.
constexpr float kTrackingJumpDistance = 6.0f;
// Cells the hero may move through while tracked; more than two transitions end tracking.
constexpr int kMaxTrackedTransitions = 3;
// The count has to pass this value, so two followed cell changes keep tracking alive and the
// third, which brings the count to 3, ends it.
constexpr int kTrackingEndTransitions = 2;
// Tracking over, the monster searches at the latest this long after it.
constexpr float kPursuitSeconds = 10.0f;
// Measured from the start of the search, whether or not all search cells were reached by then.
constexpr float kSearchSeconds = 5.0f;
// Cells chosen during one search.
constexpr int kSearchCells = 3;
// Counted from the moment a replan is served, not from when it was requested, so waiting in the
// queue does not use it up.
constexpr float kReplanIntervalSeconds = 0.5f;
// A queued replan request older than this is dropped when it reaches the head.
constexpr float kReplanRequestLifeSeconds = 1.0f;
// Candidates lie this many cells around the memory cell on each axis.
constexpr int kCandidateRing = 2;
// World units between neighbouring candidate lookups. With a ring of 2 the offsets run from -4 to
// 4 on each axis.
constexpr float kCellSize = 2.0f;
// Compared with squared distances, so it is in squared world units.
constexpr float kScoreTolerance = 1e-4f;
// A squared length: movement shorter than 0.01 units gives no usable direction.
constexpr float kDegenerateSqrLength = 1e-4f;

// Drops the height, so that slopes and steps change neither distances nor directions of the hunt.
engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

// Counts a diagonal step as one: from (0,0) to (2,1) the result is 2. Neither cell may be null.
int RingDistance(const Cell* a, const Cell* b) {
  return std::max(std::abs(a->dataX - b->dataX), std::abs(a->dataY - b->dataY));
}

}  // namespace

// Used both to continue a hunt and to admit a monster to the replan queue. A monster that turns
// friendly or confused midway fails here, and its memory is cleared on the next update.
bool EnemyAIController::IsSchemeEightHostilePursuer(const CustomCharacter* target) const {
  const EnemyCharacter* self = Character();
  return self && self->isAlive && IsSchemeEightActive() && !self->friendly && !self->confused &&
         CustomCharacter::HeroOf(target) && target->isAlive;
}

// Returns null without a target or a grid, and callers also have to expect that no cell lies at
// the looked-up position.
CellPtr EnemyAIController::GetSchemeEightPlayerMemoryCell(const CustomCharacter* target) const {
  const DataModel* grid = DataModel::InstanceIfSet();
  if (!target || !grid) return nullptr;
  return grid->GetCellAtPosition(CustomCharacter::GetFreeMovementCellLookupPosition(target->transform().position()));
}

// Each sighting restarts the hunt from its first phase: tracking, search and visited cells are all
// reset here. The memory cell falls back from the grid lookup to the target's own cell fields, and
// if none is known the old memory stays untouched.
void EnemyAIController::RememberSchemeEightPlayer(CustomCharacter* target) {
  if (!target) return;
  CellPtr memory = GetSchemeEightPlayerMemoryCell(target);
  if (!memory) memory = target->targetCellPosition;
  if (!memory) memory = target->GetCellPosition();
  if (!memory) return;
  // Clearing has to come before the assignment, because it also empties the target. It removes the
  // last known cell too, so no direction is computed between the positions of two different
  // heroes.
  if (schemeEightPursuitTarget.Get() != target) {
    ClearSchemeEightPursuit();
    schemeEightPursuitTarget = target;
    schemeEightPursuitStartedTime = Now();
  }
  const engine::Vec3 position = target->transform().position();
  // Must be taken before the stored position is overwritten below, since the direction is the
  // difference between two successive sightings.
  const engine::Vec3 moved = Flat(position - schemeEightLastKnownPlayerPosition);
  // A hero that moved 0.05 units has a squared length of 0.0025 and updates the direction. One
  // that stands still keeps the direction it last walked in.
  if (schemeEightLastKnownPlayerCell && moved.SqrMagnitude() > kDegenerateSqrLength)
    schemeEightLastPlayerDirection = moved.Normalized();
  schemeEightLastKnownPlayerPosition = position;
  schemeEightLastKnownPlayerCell = memory;
  schemeEightLostSightTime = 0.0f;
  schemeEightTrackedCellTransitions = 0;
  schemeEightSearchCellsVisited = 0;
  schemeEightLostSight = false;
  schemeEightTrackingEnded = false;
  schemeEightSearchStarted = false;
  schemeEightSearchedCells.clear();
  schemeEightPursuitRouteDestination = nullptr;
  // Zero lets the first replan after losing sight be requested without waiting.
  schemeEightNextPursuitRepathTime = 0.0f;
}

// Leaves the path, the controller's target and the queued flag alone. The flag must stay true to
// the queue: an entry may still lie there, and only the code that removes it resets the flag.
void EnemyAIController::ClearSchemeEightPursuit() {
  schemeEightPursuitTarget = nullptr;
  schemeEightLastKnownPlayerCell = nullptr;
  schemeEightPursuitRouteDestination = nullptr;
  schemeEightLastKnownPlayerPosition = {};
  schemeEightLastPlayerDirection = {};
  schemeEightLostSight = false;
  schemeEightTrackingEnded = false;
  schemeEightSearchStarted = false;
  schemeEightTrackedCellTransitions = 0;
  schemeEightSearchCellsVisited = 0;
  schemeEightSearchedCells.clear();
  schemeEightSearchStartedTime = 0.0f;
  schemeEightLostSightTime = 0.0f;
  schemeEightPursuitStartedTime = 0.0f;
}

// Keeps the memory current but moves nothing; TryHandleSchemeEightLostSight acts on the phase
// flags set here. The validity check stands before the pause check, so an invalid hunt is dropped
// even while the game is paused.
void EnemyAIController::UpdateSchemeEightPursuitMemory() {
  CustomCharacter* target = schemeEightPursuitTarget.Get();
  if (!target) return;
  if (target != targetCharacter.Get() || !IsSchemeEightHostilePursuer(target) ||
      (currentState != State::ATTACKING && currentState != State::SEARCHING)) {
    ClearSchemeEightPursuit();
    return;
  }
  if (GameManager::IsGamePaused()) return;
  CustomCharacter* c = character.Get();
  // A provoking hero counts as seen, even behind a wall.
  if (c->CanSee(target) || IsProvokedBy(target)) {
    RememberSchemeEightPlayer(target);
    return;
  }
  const float now = Now();
  // Runs once per loss of sight. The old destination is dropped so that the route is planned anew
  // towards the memory cell.
  if (!schemeEightLostSight) {
    schemeEightLostSight = true;
    schemeEightLostSightTime = now;
    schemeEightTrackingEnded = false;
    schemeEightNextPursuitRepathTime = 0.0f;
    schemeEightPursuitRouteDestination = nullptr;
  }
  // From here on the remembered cell and direction stay fixed until the hero is seen again.
  if (schemeEightTrackingEnded) return;
  if (now - schemeEightLostSightTime < kTrackingSeconds) {
    const engine::Vec3 position = target->transform().position();
    // The stored position follows the hero while it is tracked, so this measures the jump since
    // the last followed position, not the whole way since sight was lost.
    if (Flat(position - schemeEightLastKnownPlayerPosition).Magnitude() > kTrackingJumpDistance) {
      CancelSchemeEightPursuit();
      return;
    }
    CellPtr cell = GetSchemeEightPlayerMemoryCell(target);
    if (cell && schemeEightLastKnownPlayerCell && !cell->IsSameCell(schemeEightLastKnownPlayerCell)) {
      // With two transitions counted, a move of two cells would give 4, above the limit of 3. The
      // count is then set to 3 and the old cell kept, which ends tracking further down in the same
      // call.
      const int moved = RingDistance(cell, schemeEightLastKnownPlayerCell);
      if (schemeEightTrackedCellTransitions + moved > kMaxTrackedTransitions) {
        // A jump of several cells is not followed.
        schemeEightTrackedCellTransitions = kMaxTrackedTransitions;
      } else {
        // Taken between cell centres, so the direction reflects the cell change and not small
        // movements inside a cell.
        const engine::Vec3 offset = Flat(cell->position - schemeEightLastKnownPlayerCell->position);
        if (offset.SqrMagnitude() > kDegenerateSqrLength) schemeEightLastPlayerDirection = offset.Normalized();
        schemeEightLastKnownPlayerCell = cell;
        // The memory cell has moved, so a route to the former one no longer counts as the
        // destination.
        schemeEightPursuitRouteDestination = nullptr;
        schemeEightTrackedCellTransitions = std::min(schemeEightTrackedCellTransitions + moved, kMaxTrackedTransitions);
        schemeEightLastKnownPlayerPosition = position;
      }
    } else if (cell) {
      // Within the same cell only the position moves on, which keeps the jump check relative to
      // the last update.
      schemeEightLastKnownPlayerPosition = position;
    }
  }
  // Checked outside the tracking branch, so a long frame that skips past the two seconds still
  // ends tracking.
  if (now - schemeEightLostSightTime >= kTrackingSeconds || schemeEightTrackedCellTransitions > kTrackingEndTransitions) {
    schemeEightTrackingEnded = true;
    // Restarts the clock: the ten seconds of pursuit count from the end of tracking, not from the
    // first sighting.
    schemeEightPursuitStartedTime = now;
  }
}

// True means the hunt has settled this monster's state for now; false hands the decision back to
// the caller. With the default times, sight lost at 0 s ends tracking by about 2 s, starts the
// search by about 12 s and ends it by about 17 s.
bool EnemyAIController::TryHandleSchemeEightLostSight(CustomCharacter* visibleOpponent) {
  CustomCharacter* target = schemeEightPursuitTarget.Get();
  if (!target || target != targetCharacter.Get() || !IsSchemeEightHostilePursuer(target)) return false;
  // Another opponent in view takes precedence over a remembered one.
  if (visibleOpponent && visibleOpponent != target) {
    ClearSchemeEightPursuit();
    return false;
  }
  CustomCharacter* c = character.Get();
  if (c->CanSee(target) || IsProvokedBy(target)) return false;
  MarkTargetInCombat(target, Character());
  c->SetInCombat(true);
  targetCharacter = target;
  const float now = Now();
  CellPtr own = OwnCell();
  const bool onDestination = own && Cell::Same(own, schemeEightPursuitRouteDestination);

  if (schemeEightSearchStarted) {
    if (now - schemeEightSearchStartedTime >= kSearchSeconds) {
      EndSchemeEightSearch();
      return true;
    }
    // A leg under way is followed to its end. If the path has run out short of the destination,
    // the leg is given up and another cell may be chosen.
    if (schemeEightPursuitRouteDestination && !onDestination) {
      if (!path.empty()) {
        currentState = State::SEARCHING;
        return true;
      }
      schemeEightPursuitRouteDestination = nullptr;
      path.clear();
    }
    // Tested after the leg above, so the third cell is still walked to before the monster stands.
    if (schemeEightSearchCellsVisited >= kSearchCells) {
      // Every search cell has been chosen: it stands until the search time is over.
      schemeEightPursuitRouteDestination = nullptr;
      path.clear();
      currentState = State::SEARCHING;
      return true;
    }
    // The order of the tests matters: TryRunQueuedSchemeEightLostSightReplan enters the queue as a
    // side effect and must not be called before the interval is over. A destination present after
    // a served replan is the next leg, so its path is kept.
    if (now < schemeEightNextPursuitRepathTime || !TryRunQueuedSchemeEightLostSightReplan() ||
        schemeEightPursuitRouteDestination) {
      currentState = State::SEARCHING;
      return true;
    }
    path.clear();
    currentState = State::SEARCHING;
    return true;
  }

  // While tracking, the monster waits here, because the remembered cell may still move on.
  // Afterwards arrival starts the search.
  if (onDestination) {
    path.clear();
    if (schemeEightTrackingEnded)
      BeginSchemeEightSearch();
    else
      currentState = State::SEARCHING;
    return true;
  }
  // The route ended before the destination was reached; forgetting it keeps a stale goal from
  // passing for a current one.
  if (schemeEightPursuitRouteDestination && path.empty()) {
    schemeEightPursuitRouteDestination = nullptr;
    lastTargetPosition = nullptr;
  }
  // Bounds the walk, so a place that cannot be reached does not hold the monster in pursuit.
  if (schemeEightTrackingEnded && now - schemeEightPursuitStartedTime >= kPursuitSeconds) {
    BeginSchemeEightSearch();
    return true;
  }
  if (now >= schemeEightNextPursuitRepathTime) TryRunQueuedSchemeEightLostSightReplan();
  currentState = State::SEARCHING;
  return true;
}

// The remembered cell and direction are kept, as they steer the choice of search cells. Setting
// the repath time to now allows the first choice at the next call.
void EnemyAIController::BeginSchemeEightSearch() {
  const float now = Now();
  schemeEightSearchStarted = true;
  schemeEightSearchStartedTime = now;
  schemeEightSearchCellsVisited = 0;
  schemeEightSearchedCells.clear();
  schemeEightPursuitRouteDestination = nullptr;
  schemeEightNextPursuitRepathTime = now;
  path.clear();
  currentState = State::SEARCHING;
}

namespace {

// The hunted hero leaves combat once no monster fights or searches any more.
void ReleaseHuntedFromCombat(CustomCharacter* hunted) {
  if (!hunted) return;
  if (!CharacterManager::IsInstanceSet() || !CharacterManager::Instance().AreEnemiesAttackingOrSearchingForPlayer())
    hunted->SetInCombat(false);
}

}  // namespace

void EnemyAIController::EndSchemeEightSearch() {
  // Read before the clearing, which would lose the hero that has to be released below.
  CustomCharacter* hunted = schemeEightPursuitTarget.Get();
  ClearSchemeEightPursuit();
  lastTargetPosition = nullptr;
  targetCharacter = nullptr;
  CustomCharacter* c = character.Get();
  CellPtr own = OwnCell();
  CellPtr spawn = c ? c->spawnPosition : nullptr;
  if (c && c->isAlive && spawn && own && !Cell::Same(own, spawn)) {
    // Tries a second search with the first flag off when the first yields no path. The monster
    // changes to RETURNING even if both fail.
    FindPath(spawn, true, false);
    if (path.empty()) FindPath(spawn, false, false);
    setCurrentState(State::RETURNING);
  } else {
    path.clear();
    doorOpeningProvoked = false;
    currentState = defaultState;
  }
  // Comes last, so that this monster has already left SEARCHING when the remaining fighters are
  // asked for.
  ReleaseHuntedFromCombat(hunted);
}

// Ends the hunt at once after a jump. Unlike EndSchemeEightSearch it looks for no route home
// itself, and it leaves the state of a dead monster as it is.
void EnemyAIController::CancelSchemeEightPursuit() {
  CustomCharacter* hunted = schemeEightPursuitTarget.Get();
  ClearSchemeEightPursuit();
  targetCharacter = nullptr;
  lastTargetPosition = nullptr;
  path.clear();
  if (CustomCharacter* c = character.Get(); c && c->isAlive) setCurrentState(State::RETURNING);
  ReleaseHuntedFromCombat(hunted);
}

// ---- The shared replan queue ----

bool EnemyAIController::IsSchemeEightLostSightReplanEligible() {
  // Asked of the queue's head by whichever monster is requesting, so that one which is stunned,
  // frozen or sees its target again cannot hold up the others.
  CustomCharacter* c = character.Get();
  CustomCharacter* target = schemeEightPursuitTarget.Get();
  return isActiveAndEnabled() && c && c->isAlive && !c->frozen && !c->stunned && c->spawned && target &&
         target == targetCharacter.Get() && IsSchemeEightHostilePursuer(target) && !c->CanSee(target) &&
         !IsProvokedBy(target);
}

// Serves one request per frame in order of arrival. If A and B first ask in the same frame, A is
// served and B gets false; B then stands at the head and is served when it asks in the next frame.
// True means the turn was used, not that a route was found.
bool EnemyAIController::TryRunQueuedSchemeEightLostSightReplan() {
  RuntimeState& shared = Shared();
  auto& queue = shared.schemeEightLostSightReplanQueue;
  const float now = Now();
  // Renewed on each call, so a monster that keeps asking does not expire, while one that stopped
  // asking is dropped after a second.
  schemeEightLostSightReplanRequestTime = now;
  // The flag keeps each controller to one entry in the queue.
  if (!schemeEightLostSightReplanQueued) {
    schemeEightLostSightReplanQueued = true;
    queue.emplace_back(this);
  }
  // Removes heads that are gone, ineligible or expired until a valid one stands in front.
  // Resetting the flag lets a dropped monster queue again later.
  while (!queue.empty()) {
    EnemyAIController* head = queue.front().Get();
    if (head && head->IsSchemeEightLostSightReplanEligible() &&
        now - head->schemeEightLostSightReplanRequestTime <= kReplanRequestLifeSeconds)
      break;
    if (head) head->schemeEightLostSightReplanQueued = false;
    queue.pop_front();
  }
  const int frame = engine::Runtime::Current().frameCount();
  if (shared.schemeEightLostSightReplanFrame == frame || queue.empty() || queue.front().Get() != this) return false;
  queue.pop_front();
  schemeEightLostSightReplanQueued = false;
  shared.schemeEightLostSightReplanFrame = frame;
  schemeEightNextPursuitRepathTime = now + kReplanIntervalSeconds;
  if (!schemeEightSearchStarted) {
    CellPtr destination = nullptr;
    Route route;
    // The route is built in a local, so a failed search does not damage the path being walked.
    if (TryFindSchemeEightPursuitRoute(schemeEightLastKnownPlayerCell, destination, route)) {
      schemeEightPursuitRouteDestination = destination;
      path = std::move(route);
      lastTargetPosition = destination;
    } else if (schemeEightTrackingEnded) {
      // While tracking, the old route stays.
      schemeEightPursuitRouteDestination = nullptr;
    }
  } else if (!TryChooseSchemeEightSearchRoute()) {
    // Without a cell to search the monster stands. The count of visited cells does not rise, and
    // the next try comes after the replan interval.
    path.clear();
    schemeEightPursuitRouteDestination = nullptr;
  }
  return true;
}

// ---- Routes of the pursuit and the search ----

bool EnemyAIController::TryFindSchemeEightPursuitRoute(CellPtr memoryCell, CellPtr& destinationCell, Route& bestPath) {
  destinationCell = nullptr;
  bestPath.clear();
  DataModel* grid = DataModel::InstanceIfSet();
  CellPtr own = OwnCell();
  if (!memoryCell || !grid || !own) return false;
  schemeEightTraversalCache.clear();  // edge answers live for one search
  engine::Physics::SyncTransforms();
  CustomCharacter* self = character.Get();
  float bestScore = std::numeric_limits<float>::max();
  // Covers a square of 5 by 5 cells, 25 lookups, centred on the memory cell.
  for (int i = -kCandidateRing; i <= kCandidateRing; ++i) {
    for (int j = -kCandidateRing; j <= kCandidateRing; ++j) {
      CellPtr candidate =
          grid->GetCellAtPosition(memoryCell->position + engine::Vec3{kCellSize * i, 0.0f, kCellSize * j});
      if (!candidate || !candidate->walkable || candidate->blocked || candidate->IsOccupiedByAnotherEntity(self) ||
          IsSchemeEightReserved(candidate))
        continue;
      // Measured to the hero's exact last position, not to the centre of its cell. With the hero
      // 0.6 units right of the centre, the right neighbour scores 1.4² = 1.96 and the left one
      // 2.6² = 6.76.
      const float score = Flat(candidate->position - schemeEightLastKnownPlayerPosition).SqrMagnitude();
      // Rejects a farther cell before the costly route search. Near-equal ones pass, because a
      // shorter route can still win.
      if (score > bestScore + kScoreTolerance) continue;
      Route route;
      // Standing on the candidate already is a valid result with an empty route; for any other
      // cell an empty route means it cannot be reached.
      if (!candidate->IsSameCell(own)) {
        const CardinalSearch::Path& found = grid->FindPath(own, candidate, true, CardinalSearch::NODE_SEARCH_LIMIT,
                                                           true, schemeEightTraversalCheck, DoorPass());
        if (found.empty()) continue;
        route.assign(found.begin(), found.end());
      }
      // Of two cells both 1.0 away, the one with a route of 3 cells replaces the one with 5.
      const bool better = score < bestScore - kScoreTolerance ||
                          (destinationCell && std::fabs(score - bestScore) <= kScoreTolerance &&
                           route.size() < bestPath.size());
      if (!destinationCell || better) {
        destinationCell = candidate;
        bestScore = score;
        bestPath = std::move(route);
      }
    }
  }
  return destinationCell != nullptr;
}

bool EnemyAIController::TryChooseSchemeEightSearchRoute() {
  DataModel* grid = DataModel::InstanceIfSet();
  CellPtr own = OwnCell();
  CellPtr memory = schemeEightLastKnownPlayerCell;
  if (!grid || !own || !memory) return false;
  schemeEightTraversalCache.clear();
  engine::Physics::SyncTransforms();
  CustomCharacter* self = character.Get();
  // Without a known direction all candidates score 0, and the smaller ring alone decides.
  const bool hasDirection = schemeEightLastPlayerDirection.SqrMagnitude() > kDegenerateSqrLength;
  const engine::Vec3 lastDirection = hasDirection ? schemeEightLastPlayerDirection.Normalized() : engine::Vec3{};
  CellPtr chosen = nullptr;
  Route chosenRoute;
  float bestScore = 0.0f;
  int bestRing = 0;
  for (int i = -kCandidateRing; i <= kCandidateRing; ++i) {
    for (int j = -kCandidateRing; j <= kCandidateRing; ++j) {
      CellPtr candidate = grid->GetCellAtPosition(memory->position + engine::Vec3{kCellSize * i, 0.0f, kCellSize * j});
      // Beyond the filters of the pursuit route, this leaves out the monster's own cell and those
      // already chosen, so each choice leads somewhere new.
      if (!candidate || !candidate->walkable || candidate->blocked || candidate->IsOccupiedByAnotherEntity(self) ||
          IsSchemeEightReserved(candidate) || candidate->IsSameCell(own) ||
          schemeEightSearchedCells.contains({candidate->dataX, candidate->dataY}))
        continue;
      float score = 0.0f;
      if (hasDirection) {
        // The cosine of the angle to the hero's direction: 1 straight ahead, 0 to the side, -1
        // behind. The memory cell itself has no offset and keeps 0.
        const engine::Vec3 offset = Flat(candidate->position - memory->position);
        if (offset.SqrMagnitude() > 0.0f) score = engine::Vec3::Dot(offset.Normalized(), lastDirection);
      }
      const int ring = std::max(std::abs(i), std::abs(j));
      if (chosen) {
        // The tolerance scales with the scores, and its tiny floor covers scores of 0. Two cells
        // straight ahead both score 1, so the one in ring 1 stays ahead of the one in ring 2.
        const float tolerance = std::max(1e-6f * std::max(std::fabs(score), std::fabs(bestScore)),
                                         8.0f * std::numeric_limits<float>::denorm_min());
        if (score < bestScore) continue;
        if (std::fabs(score - bestScore) <= tolerance && ring >= bestRing) continue;
      }
      // Routes are sought only for cells that would win, and an unreachable one leaves the best so
      // far in place.
      const CardinalSearch::Path& found = grid->FindPath(own, candidate, true, CardinalSearch::NODE_SEARCH_LIMIT, true,
                                                         schemeEightTraversalCheck, DoorPass());
      if (found.empty()) continue;
      chosen = candidate;
      chosenRoute.assign(found.begin(), found.end());
      bestScore = score;
      bestRing = ring;
    }
  }
  if (!chosen) return false;
  schemeEightPursuitRouteDestination = chosen;
  // Recorded when chosen, not when reached: a cell whose walk breaks off still counts and is not
  // tried again in this search.
  schemeEightSearchedCells.insert({chosen->dataX, chosen->dataY});
  path = std::move(chosenRoute);
  ++schemeEightSearchCellsVisited;
  lastTargetPosition = chosen;
  CustomCharacter* c = character.Get();
  const engine::Vec3 toward = Flat(chosen->position - c->transform().position());
  // Turns the monster at once, but not during a step. The minimum length avoids a rotation without
  // direction, and both orientation fields are set so they agree with the transform.
  if (toward.Magnitude() > 0.01f && !c->movementStarted) {
    const engine::Quat facing = engine::Quat::LookRotation(toward.Normalized(), engine::Vec3::up());
    c->transform().SetRotation(facing);
    const Orientation o = OrientationMethods::GetOrientationByRotationDegree(facing.EulerAngles().y);
    c->orientation = o;
    c->targetOrientation = o;
  }
  return true;
}

}  // namespace game
