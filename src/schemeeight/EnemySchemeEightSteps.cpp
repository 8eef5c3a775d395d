// Free movement (control scheme 8): one step of a monster from cell centre to cell centre in eight
// directions, the table of cells the steps hold, and the routine that turns, moves and either
// completes the step or gives it up and walks back.
#include "schemeeight/EnemySchemeEightSteps.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/scheduler/Scheduler.h"
#include "player/PlayerController.h"
#include "schemeeight/EnemySchemeEightStepSafety.h"
#include "types/CustomConstants.h"

namespace game {

namespace {

// Step duration is distance divided by speed, so a monster whose speed works out to zero needs
// this floor. A step of length 1 at the floor takes 100 seconds instead of dividing by zero.
constexpr float kMinimumStepSpeed = 0.01f;

// Null when no runtime is current or the service is not found. Removal goes through here, so
// letting go of a cell also works while the runtime is shutting down.
SchemeEightStepReservations* Table() {
  return engine::Runtime::HasCurrent() ? engine::Runtime::Current().FindService<SchemeEightStepReservations>()
                                       : nullptr;
}

// The reference is tested before isAlive because the character can disappear between two frames.
// The step routine asks this again after each frame it waits.
bool IsLiving(const engine::Ref<CustomCharacter>& self) { return self && self->isAlive; }

// Without a character there is no occupancy of its own to remove (a null entity would clear
// whoever stands there).
void RemoveOccupancy(DataModel* grid, CellPtr cell, const CustomCharacter* c) {
  if (grid && cell && c) grid->RemoveOccupiedCell(cell, c);
}

}  // namespace

// ---- The reservation table ----

EnemyAIController* EnemySchemeEightSteps::GetSchemeEightCellReservationOwner(const Cell* cell) {
  // The owner is a raw pointer, so it is returned only while the entry's life reference still
  // holds. An entry whose controller is gone reads as no owner, and this query leaves it in the
  // table.
  const SchemeEightStepReservations* r = SchemeEightStepReservations::Find();
  if (!r || r->cells.empty() || !cell) return nullptr;
  auto it = r->cells.find(EnemyAIController::SchemeEightCellKey(*cell));
  if (it == r->cells.end() || !it->second.owner || !it->second.life) return nullptr;
  return it->second.owner;
}

// A cell the monster holds itself does not count as reserved, so its own claims never refuse its
// step.
bool EnemySchemeEightSteps::IsSchemeEightReserved(const Cell* cell) const {
  const EnemyAIController* owner = GetSchemeEightCellReservationOwner(cell);
  return owner && owner != ai_;
}

// Answers for the table first and the grid second. The cell may already carry this monster's own
// reservation or its own character, which is why the origin it stands on passes.
bool EnemySchemeEightSteps::CanReserveSchemeEightCell(const Cell* cell) const {
  if (!cell) return false;
  if (const SchemeEightStepReservations* r = SchemeEightStepReservations::Find(); r && !r->cells.empty()) {
    auto it = r->cells.find(ai_->SchemeEightCellKey(*cell));
    if (it != r->cells.end()) {
      const SchemeEightStepReservations::Holder& h = it->second;
      // Stricter than the owner query: an entry whose holder is gone also refuses here, although
      // GetSchemeEightCellReservationOwner reports null for it.
      if (!h.owner || (h.hasLife && !h.life) || h.owner != ai_) return false;
    }
  }
  return !cell->IsOccupiedByAnotherEntity(ai_->character.Get());
}

// Writes over whatever entry the cell has, so callers must ask CanReserveSchemeEightCell first.
// The life reference is stored beside the raw owner so that readers can tell when that pointer is
// no longer usable.
void EnemySchemeEightSteps::ReserveSchemeEightCell(const Cell* cell) {
  if (!cell) return;
  SchemeEightStepReservations::Holder holder;
  holder.character = ai_->character.Get();
  holder.life = engine::Ref<engine::Object>(ai_);
  holder.hasLife = true;
  holder.owner = ai_;
  engine::Runtime::Current().Service<SchemeEightStepReservations>().cells[ai_->SchemeEightCellKey(*cell)] = holder;
}

void EnemySchemeEightSteps::RemoveSchemeEightReservation(const Cell* cell) {
  SchemeEightStepReservations* r = Table();
  if (!r || !cell) return;
  auto it = r->cells.find(ai_->SchemeEightCellKey(*cell));
  // Only the monster's own entry is erased. A release with an outdated cell therefore cannot drop
  // a claim that another monster has made since.
  if (it != r->cells.end() && it->second.owner == ai_) r->cells.erase(it);
}

bool EnemySchemeEightSteps::OwnsSchemeEightStepCell(const Cell* cell) const {
  return cell && ai_->hasSchemeEightStepReservation && GetSchemeEightCellReservationOwner(cell) == ai_;
}

// Claims all the cells of a step or none: every check runs before the first write, so a refusal
// needs no undoing. A straight step claims origin and destination. A diagonal adds both sides,
// less the accepted one: with acceptedSide equal to sideB it claims origin, destination and sideA,
// and reservedSideB stays null.
bool EnemySchemeEightSteps::TryReserveSchemeEightStep(CellPtr origin, CellPtr destination, CellPtr sideA, CellPtr sideB,
                                                      bool diagonal, const Cell* acceptedSide) {
  // The reserved fields have room for a single step. A second claim on top would overwrite them,
  // and the first step's cells could no longer be released.
  if (ai_->hasSchemeEightStepReservation || IsSchemeEightSceneUnloading()) return false;
  // A side holding a standing enemy the step passes is left to that enemy.
  const auto claims = [&](CellPtr side) { return diagonal && !(acceptedSide && Cell::Same(side, acceptedSide)); };
  CellPtr claimA = claims(sideA) ? sideA : nullptr;
  CellPtr claimB = claims(sideB) ? sideB : nullptr;
  if (!CanReserveSchemeEightCell(origin) || !CanReserveSchemeEightCell(destination)) return false;
  // This tests claims() and not claimA and claimB, because a missing side of a diagonal must
  // refuse. With no accepted side, a null side reaches CanReserveSchemeEightCell, which rejects
  // null, whereas the loop below would just skip it.
  if ((claims(sideA) && !CanReserveSchemeEightCell(sideA)) || (claims(sideB) && !CanReserveSchemeEightCell(sideB)))
    return false;
  for (CellPtr cell : {origin, destination, claimA, claimB})
    if (cell) ReserveSchemeEightCell(cell);
  ai_->reservedOrigin = origin;
  ai_->reservedDestination = destination;
  ai_->reservedSideA = claimA;
  ai_->reservedSideB = claimB;
  ai_->hasSchemeEightStepReservation = true;
  return true;
}

// Can be called repeatedly, since null cells are skipped and the fields end up null. It clears the
// reservation table only; occupancy in the grid is separate and has to be removed or restored by
// the caller.
void EnemySchemeEightSteps::ReleaseSchemeEightReservations() {
  for (CellPtr cell : {ai_->reservedOrigin, ai_->reservedDestination, ai_->reservedSideA, ai_->reservedSideB})
    RemoveSchemeEightReservation(cell);
  ai_->reservedOrigin = ai_->reservedDestination = ai_->reservedSideA = ai_->reservedSideB = nullptr;
  ai_->hasSchemeEightStepReservation = false;
}

bool EnemySchemeEightSteps::IsSchemeEightSceneUnloading() const {
  const EnemyAIController::RuntimeState& s = EnemyAIController::Shared();
  return !s.unloadingScenes.empty() && s.unloadingScenes.contains(ai_->sceneObject().scene().handle());
}

// ---- Steps ----

bool EnemySchemeEightSteps::IsDiagonal(Orientation direction) {
  const int value = static_cast<int>(direction);
  // Depends on the numbering of Orientation: the values 4 to 7 are the diagonals, so reordering
  // the enum would change which steps claim side cells.
  return value >= 4 && value <= 7;
}

// Finds the two cells a diagonal squeezes between: NORTHEAST gives the north and the east
// neighbour. For a straight direction the result has no meaning (NORTH yields south and east), so
// callers must look at the sides only when the step is diagonal.
void EnemySchemeEightSteps::GetSchemeEightSideCells(const Cell* origin, Orientation direction, CellPtr& sideA,
                                                    CellPtr& sideB) {
  const DataModel* grid = DataModel::InstanceIfSet();
  if (!grid || !origin) {
    sideA = sideB = nullptr;
    return;
  }
  const bool north = direction == Orientation::NORTHWEST || direction == Orientation::NORTHEAST;
  const bool west = direction == Orientation::SOUTHWEST || direction == Orientation::NORTHWEST;
  sideA = grid->GetNeighbourCell(origin, north ? Orientation::NORTH : Orientation::SOUTH);
  sideB = grid->GetNeighbourCell(origin, west ? Orientation::WEST : Orientation::EAST);
}

// The refusal covers one ordered pair of cells until the retry time. After a blocked step from A
// to B, the step from B to A or from A to another cell is still allowed.
bool EnemySchemeEightSteps::IsRecentSchemeEightBlockedStep(const Cell* from, const Cell* to) const {
  return ai_->Now() < ai_->schemeEightBlockedStepRetryTime && from && to &&
         Cell::Same(from, ai_->schemeEightBlockedStepOrigin) && Cell::Same(to, ai_->schemeEightBlockedStepDestination);
}

float EnemySchemeEightSteps::SchemeEightTurnAngle(engine::Quat from, engine::Quat to) {
  // A quaternion and its negative describe the same rotation, so the absolute value gives the
  // shorter turn. A dot of 0.7071 comes out as about 90 degrees, and anything under roughly 0.16
  // degrees is returned as exactly zero.
  const float dot = std::fabs(engine::Quat::Dot(from, to));
  if (dot > 0.999999f) return 0.0f;
  return 2.0f * std::acos(std::min(dot, 1.0f)) * engine::Mathf::Rad2Deg;
}

float EnemySchemeEightSteps::SchemeEightStepSpeed(const EnemyAIController& ai) {
  return std::max(ai.movementDistance * ai.forwardMovementSpeed, kMinimumStepSpeed);
}

// Returns true only once the step routine has been started. A plain false leaves the route for
// another try, while giveUp clears it and asks for a new one. Checks that change nothing come
// first; the reservation and the occupancy come last because they must be undone on failure.
bool EnemySchemeEightSteps::MoveSchemeEightStep(CellPtr destination, Orientation direction) {
  CustomCharacter* c = ai_->character.Get();
  CellPtr origin = c ? c->GetCellPosition() : nullptr;
  // Refusals about the hero, roots and missing cells keep the route.
  if (!destination || !origin || c->rooted) return false;
  if (!ai_->retreatActive && ai_->ShouldHoldForApproachingPlayer()) return false;
  if (ai_->SchemeEightStepSafety().IsSchemeEightBeingCharged()) return false;
  const auto giveUp = [this] {
    ai_->path.clear();
    ai_->lastTargetPosition = nullptr;
    ai_->recalculatePath = true;
    return false;
  };
  if (!destination->walkable || destination->blocked || destination->IsOccupiedByAnotherEntity(c)) return giveUp();
  if (IsRecentSchemeEightBlockedStep(origin, destination)) return giveUp();

  CellPtr sideA = nullptr, sideB = nullptr;
  GetSchemeEightSideCells(origin, direction, sideA, sideB);
  const engine::Vec3 p = c->transform().position();
  // The height is the character's own, so the step stays level whatever height the cell is stored
  // with.
  const engine::Vec3 e{destination->position.x, p.y, destination->position.z};
  const engine::Quat r = engine::Quat::Euler(0.0f, OrientationMethods::GetRotationDegree(direction), 0.0f);
  const bool diagonal = IsDiagonal(direction);

  if (!origin->HasSchemeEightConnection(direction)) return giveUp();
  CellPtr acceptedSide = nullptr;
  if (diagonal) {
    if (!ai_->AreDiagonalSidesPassable(sideA, sideB, acceptedSide)) return giveUp();
    // Both sides are tested, including the accepted one: a standing enemy may be passed, but not a
    // cell another monster has claimed for its own step.
    if (IsSchemeEightReserved(destination) || IsSchemeEightReserved(sideA) || IsSchemeEightReserved(sideB))
      return giveUp();
  } else if (IsSchemeEightReserved(destination)) {
    return giveUp();
  }
  if (!ai_->IsSchemeEightStepSegmentClear(p, e, true, r, nullptr, nullptr)) return giveUp();

  // The hero goes on moving while the monster turns on the spot, so the contact prediction needs
  // the time that passes before the body leaves its cell.
  const float turnSeconds = SchemeEightTurnAngle(c->transform().rotation(), r) /
                            CustomConstants::SCHEME_EIGHT_ENEMY_STEP_TURN_DEGREES_PER_SECOND;
  if (ai_->SchemeEightStepSafety().PredictsSchemeEightPlayerContact(e, r, turnSeconds, -1.0f)) return false;

  DataModel* grid = DataModel::InstanceIfSet();
  // A refused reservation claimed nothing; releasing then would drop a step (or charge step)
  // already held.
  if (!TryReserveSchemeEightStep(origin, destination, sideA, sideB, diagonal, acceptedSide)) return giveUp();
  // During the step the character occupies both cells, which keeps others out of the one it leaves
  // as well as the one it enters. On failure only the reservations are released; an origin mark
  // already set still fits, as the monster has not moved.
  if (!grid || !grid->TrySetCellOccupied(origin, c) || !grid->TrySetCellOccupied(destination, c)) {
    ReleaseSchemeEightReservations();
    return giveUp();
  }

  c->targetCellPosition = destination;
  c->lastOccupiedCell = origin;
  // The start pose has to be stored before the routine is launched, because the routine reads its
  // start position from here.
  ai_->schemeEightStepStart = p;
  ai_->schemeEightStepStartRotation = c->transform().rotation();
  c->movementStarted = true;
  c->movingForward = true;
  c->SetIdle(false);
  if (CharacterModel* model = c->model.Get())
    model->AnimationStart(ai_->WALK_FORWARD_LOGGING_NAME, model->A__WALK_FORWARD);
  // The handle is kept so that disabling or destroying the controller can kill the routine in
  // mid-step.
  ai_->schemeEightStepHandle = platform::Scheduler::RunBound(
      SchemeEightDiagonalStep(ai_, origin, destination, sideA, sideB, diagonal, r, acceptedSide), ai_->sceneObject());
  return true;
}

namespace {

// A step that arrived: the character takes the destination cell and faces the nearest of eight ways.
void SettleCompletedSchemeEightStep(EnemyAIController& ai, CustomCharacter* c, DataModel* grid, CellPtr origin,
                                    CellPtr destination, engine::Vec3 endPosition) {
  // Expects the destination to be marked as occupied already, which the completion test does. Only
  // then is the origin given up, so the character is never without a cell.
  c->transform().SetPosition(endPosition);
  RemoveOccupancy(grid, origin, c);
  c->lastOccupiedCell = c->targetCellPosition = c->lastCellPosition = destination;
  c->lastVectorPosition = endPosition;
  const float yaw = c->transform().eulerAngles().y;
  c->orientation = c->targetOrientation = EnemyAIController::GetClosestEightWayOrientation(yaw);
  // The control scheme can be switched off while a step is running. The monster then has to leave
  // its eight-way heading, and the pending flag is up only for the duration of that call.
  if (!ai.IsSchemeEightActive()) {
    ai.schemeEightAlignmentPending = true;
    ai.RestoreCardinalAlignment();
    ai.schemeEightAlignmentPending = false;
  }
}

// A blocked step: its cells are remembered for the retry and the route is planned anew.
void MarkSchemeEightBlockedStep(EnemyAIController& ai, float now, CellPtr origin, CellPtr destination,
                                bool delayedRetry) {
  ai.schemeEightBlockedStepOrigin = origin;
  ai.schemeEightBlockedStepDestination = destination;
  // With a delayed retry the timer is started after the walk back instead. Started here, part or
  // all of it would run out before the monster stands on its origin again.
  if (!delayedRetry)
    ai.schemeEightBlockedStepRetryTime = now + CustomConstants::SCHEME_EIGHT_ENEMY_BLOCKED_STEP_RETRY_SECONDS;
  ai.schemeEightMeleeApproachDestination = nullptr;
  ai.schemeEightNextMeleeRepathTime = now;
  ai.path.clear();
  ai.lastTargetPosition = nullptr;
  ai.recalculatePath = true;
}

// The walk animation ends with the step, or hands over to the next step under scheme eight.
void EndSchemeEightStepWalk(EnemyAIController& ai, float now, CustomCharacter* c, bool completed) {
  constexpr const char* walk = EnemyAIController::WALK_FORWARD_LOGGING_NAME;
  CharacterModel* model = c->model.Get();
  if (completed) {
    ai.schemeEightNextMeleeRepathTime = now;
    // Under scheme eight the walk animation is left running so that consecutive steps do not
    // restart it. The pending flag records that it still has to be ended, which the disable and
    // destroy handlers do if no step follows.
    ai.schemeEightWalkAnimationHandoffPending = ai.IsSchemeEightActive();
    if (!ai.schemeEightWalkAnimationHandoffPending && model) model->AnimationEnd(walk, model->A__WALK_FORWARD);
  } else {
    ai.schemeEightWalkAnimationHandoffPending = false;
    if (!c->isAlive && model) model->AnimationEnd(walk, model->A__WALK_FORWARD);
  }
  c->SetIdle();
}

}  // namespace

engine::Routine EnemySchemeEightSteps::SchemeEightDiagonalStep(EnemyAIController* ai, CellPtr origin,
                                                               CellPtr destination, CellPtr sideA, CellPtr sideB,
                                                               bool diagonal, engine::Quat finalRotation,
                                                               CellPtr acceptedSide) {
  // The raw pointer taken from this reference may be used only while the reference holds, so it
  // must be tested again after every wait.
  engine::Ref<CustomCharacter> self = ai->character;
  if (!self) {
    ai->ReleaseSchemeEightReservations();
    co_return;
  }
  CustomCharacter* c = self.Get();
  const engine::Vec3 startPosition = ai->schemeEightStepStart;
  const engine::Vec3 endPosition{destination->position.x, startPosition.y, destination->position.z};
  bool commitAgainstPlayer = false, smoothReturn = false, delayedRetry = false;
  // Friendly monsters, and any monster once scheme eight is off, keep all three flags false: they
  // may yield to the hero, return the plain way and start the retry time at once.
  if (!c->friendly && ai->IsSchemeEightActive()) {
    commitAgainstPlayer = CustomConstants::SCHEME_EIGHT_ENEMY_STEP_COMMITS_AGAINST_PLAYER;
    smoothReturn = CustomConstants::SCHEME_EIGHT_ENEMY_SMOOTH_RETURN;
    delayedRetry = smoothReturn || CustomConstants::SCHEME_EIGHT_ENEMY_STEP_ANTICIPATION;
  }
  bool anticipatedAbort = false;
  float abortForwardSpeed = 0.0f;
  constexpr float turnSpeed = CustomConstants::SCHEME_EIGHT_ENEMY_STEP_TURN_DEGREES_PER_SECOND;
  const float turnDuration = SchemeEightTurnAngle(c->transform().rotation(), finalRotation) / turnSpeed;
  float elapsed = 0.0f;

  // Turn on the spot.
  while (elapsed < turnDuration && IsLiving(self)) {
    // Frozen or stunned frames do not add to elapsed, so the turn pauses and later resumes with
    // its full remaining time.
    if (c->frozen || c->stunned) {
      co_await engine::NextFrame{};
      continue;
    }
    // The prediction gets only the turn time still left. It is skipped while the hero charges, so
    // a charge does not make the monster abandon the turn.
    if (!ai->SchemeEightStepSafety().IsSchemeEightBeingCharged() &&
        ai->SchemeEightStepSafety().PredictsSchemeEightPlayerContact(endPosition, finalRotation, turnDuration - elapsed,
                                                                     -1.0f)) {
      anticipatedAbort = true;
      break;
    }
    const float dt = engine::Time::deltaTime();
    const engine::Quat current = c->transform().rotation();
    const float angle = SchemeEightTurnAngle(current, finalRotation);
    // The angle left is measured anew each frame, which keeps the turn rate constant. At 360
    // degrees per second, a 0.02 second frame covers 7.2 degrees, a fraction of 0.08 when 90
    // remain. The cap at 1 prevents overshooting, and the zero case avoids a division by zero.
    c->transform().SetRotation(angle != 0.0f
                                   ? engine::Quat::Slerp(current, finalRotation, std::min(dt * turnSpeed / angle, 1.0f))
                                   : finalRotation);
    elapsed += dt;
    co_await engine::NextFrame{};
  }

  // Move.
  const float stepSpeed = SchemeEightStepSpeed(*ai);
  // A step of length 2 at speed 4 lasts 0.5 seconds. If start and end coincide the duration is 0,
  // the loop is skipped and the step counts as arrived.
  const float duration = engine::Vec3::Distance(startPosition, endPosition) / stepSpeed;
  elapsed = 0.0f;
  const auto sideLost = [&](CellPtr side) {
    return !(acceptedSide && Cell::Same(side, acceptedSide)) && !ai->IsDiagonalSideFree(side);
  };
  while (!anticipatedAbort && elapsed < duration && IsLiving(self)) {
    if (c->frozen || c->stunned) {
      co_await engine::NextFrame{};
      continue;
    }
    // Leaving the loop by a plain break keeps elapsed below duration, and that is how the code
    // after the loop knows the step was blocked.
    if (destination->IsOccupiedByAnotherEntity(c)) break;
    if (diagonal && (sideLost(sideA) || sideLost(sideB))) break;
    const float dt = engine::Time::deltaTime();
    // The position is computed from the start rather than added up, so frame times cause no drift.
    // With a duration of 0.5, elapsed 0.48 and a frame of 0.04, the ratio 1.04 is clamped to 1 and
    // the body lands exactly on the end position.
    const float t = std::clamp((elapsed + dt) / duration, 0.0f, 1.0f);
    const engine::Vec3 next = startPosition + (endPosition - startPosition) * t;
    const bool charged = ai->SchemeEightStepSafety().IsSchemeEightBeingCharged();
    PlayerController* charger = charged ? ai->schemeEightIncomingCharge.Get() : nullptr;
    // The body of a charging hero is left out of the sweep, as is the hero's body when steps
    // commit against the player. Otherwise that contact would count as an obstacle and break off
    // the step.
    const engine::Collider* ignore = charger ? charger->GetActiveCharacterCollider() : nullptr;
    if (commitAgainstPlayer && !ignore) ignore = ai->SchemeEightStepSafety().GetSchemeEightStepPlayerBody();
    if (!ai->IsSchemeEightStepSegmentClear(c->transform().position(), next, true, std::nullopt, nullptr, ignore)) break;
    // A predicted contact alone does not stop the step: it is abandoned only if the monster can
    // also yield back to its start. Otherwise it keeps walking.
    if (!charged && !commitAgainstPlayer &&
        ai->SchemeEightStepSafety().PredictsSchemeEightPlayerContact(endPosition, finalRotation, 0.0f, stepSpeed) &&
        ai->CanYieldSchemeEightStep(startPosition, stepSpeed)) {
      anticipatedAbort = true;
      // Zero if the body has not left its start yet. The smooth return takes this as the forward
      // speed the monster still has.
      abortForwardSpeed = elapsed > 0.0f ? stepSpeed : 0.0f;
      break;
    }
    c->transform().SetPosition(next);
    elapsed += dt;
    co_await engine::NextFrame{};
  }

  if (!self) {
    // The character is gone: nothing of it is left to move or to put back.
    ai->ReleaseSchemeEightReservations();
    co_return;
  }
  DataModel* grid = DataModel::InstanceIfSet();
  // The order matters: the destination is confirmed in the grid only after a living monster has
  // arrived. If the grid refuses, the step is treated as blocked and the monster walks back even
  // from the far end.
  const bool completed =
      !anticipatedAbort && IsLiving(self) && elapsed >= duration && grid && grid->TrySetCellOccupied(destination, c);
  if (completed) {
    SettleCompletedSchemeEightStep(*ai, c, grid, origin, destination, endPosition);
  } else if (IsLiving(self)) {
    MarkSchemeEightBlockedStep(*ai, ai->Now(), origin, destination, delayedRetry);
    // Stays true during the walk back, since OnSchemeEightStepEnable restores the origin only for
    // a character whose movement has started.
    c->movementStarted = true;
    if (smoothReturn) {
      c->movingForward = abortForwardSpeed > 0.0f;
      co_await SchemeEightSmoothReturnToOrigin(ai, abortForwardSpeed, endPosition);
    } else {
      c->movingForward = false;
      co_await SchemeEightReturnToOrigin(ai);
    }
    if (!self) {
      ai->ReleaseSchemeEightReservations();
      co_return;
    }
    // The walk back took several frames, so the grid fetched before it may no longer be the
    // current one.
    grid = DataModel::InstanceIfSet();
    // A monster that died on the way back gives up both cells, because a body no longer moving
    // must not keep either of them occupied.
    if (!c->isAlive) {
      RemoveOccupancy(grid, origin, c);
      RemoveOccupancy(grid, destination, c);
      c->movementStarted = false;
      c->movingForward = false;
      ai->ReleaseSchemeEightReservations();
      co_return;
    }
    if (!ai->SchemeEightSteps().RestoreSchemeEightStepOriginWithRotation(true)) {
      // Holding the step on would keep the monster out of every decision for the rest of the
      // floor: it lets go and settles where it stands instead.
      ai->SchemeEightSteps().SettleAfterUnrestorableSchemeEightStep();
      co_return;
    }
    // The retry time counts from the moment the monster is back on its origin.
    if (delayedRetry)
      ai->schemeEightBlockedStepRetryTime = ai->Now() + CustomConstants::SCHEME_EIGHT_ENEMY_BLOCKED_STEP_RETRY_SECONDS;
    c->orientation = c->targetOrientation = ai->GetClosestEightWayOrientation(c->transform().eulerAngles().y);
  } else {
    // Reached when the monster died while turning or moving: nothing is walked back, and both
    // cells are freed.
    RemoveOccupancy(grid, origin, c);
    RemoveOccupancy(grid, destination, c);
    c->movementStarted = false;
    c->movingForward = false;
  }

  c->movementStarted = false;
  c->movingForward = false;
  ai->ReleaseSchemeEightReservations();
  EndSchemeEightStepWalk(*ai, ai->Now(), c, completed);
}

// While a step is held this is the centre of its destination at the current height, not where the
// body is. That also applies during a walk back, because the reservation lasts until the return is
// over. Without a character the controller's own position is used.
engine::Vec3 EnemySchemeEightSteps::GetSchemeEightRestPosition() {
  if (!ai_->character.Get()) ai_->character = ai_->GetComponentInParent<CustomCharacter>();
  const CustomCharacter* c = ai_->character.Get();
  if (!c) return ai_->transform().position();
  const engine::Vec3 here = c->transform().position();
  if (ai_->hasSchemeEightStepReservation && ai_->reservedDestination)
    return {ai_->reservedDestination->position.x, here.y, ai_->reservedDestination->position.z};
  return here;
}

std::string EnemySchemeEightSteps::DescribeSchemeEightOwner(const CustomCharacter* owner) {
  if (!owner) return "none";
  return owner->name + "@" + engine::ToString(owner->transform().position());
}

// ---- The step's share of the controller's life cycle ----

void EnemySchemeEightSteps::OnSchemeEightStepEnable() {
  // A step can outlast a disable: when the origin could not be restored then, the reservations
  // were kept, and this is the second attempt. They are released only if the restore succeeds.
  if (!ai_->hasSchemeEightStepReservation) return;
  // With the scene unloading or no grid set there is no occupancy worth repairing, so only the
  // claims are dropped.
  if (IsSchemeEightSceneUnloading() || !DataModel::IsInstanceSet()) {
    ReleaseSchemeEightReservations();
    return;
  }
  CustomCharacter* c = ai_->character.Get();
  if (c && c->isAlive && c->movementStarted && RestoreSchemeEightStepOriginWithRotation(false))
    ReleaseSchemeEightReservations();
}

void EnemySchemeEightSteps::OnSchemeEightStepDisable() {
  CustomCharacter* c = ai_->character.Get();
  // The walk animation may still be playing after a finished step that was waiting to hand over to
  // the next, so the pending flag is checked as well as the reservation.
  if (ai_->schemeEightWalkAnimationHandoffPending || ai_->hasSchemeEightStepReservation) {
    ai_->schemeEightWalkAnimationHandoffPending = false;
    if (CharacterModel* model = c ? c->model.Get() : nullptr) {
      model->AnimationEnd(ai_->WALK_FORWARD_LOGGING_NAME, model->A__WALK_FORWARD);
      if (ai_->schemeEightReturningBackwardAnimation) model->AnimationEnd(model->A__WALK_BACKWARD);
    }
    ai_->schemeEightReturningBackwardAnimation = false;
  }
  if (ai_->hasSchemeEightStepReservation) {
    // The routine is killed before anything is put back; otherwise it could resume later and move
    // the character out of the restored pose.
    platform::Scheduler::Kill(ai_->schemeEightStepHandle);
    DataModel* grid = DataModel::InstanceIfSet();
    if (!IsSchemeEightSceneUnloading() && grid) {
      if (c && c->isAlive) {
        // A living monster is put back on its origin without waiting. If that fails the claims
        // stay in place, and OnSchemeEightStepEnable tries again.
        if (RestoreSchemeEightStepOriginWithRotation(false)) ReleaseSchemeEightReservations();
      } else {
        // The character may be null here, in which case RemoveOccupancy does nothing and only the
        // reservations go.
        RemoveOccupancy(grid, ai_->reservedOrigin, c);
        RemoveOccupancy(grid, ai_->reservedDestination, c);
        ReleaseSchemeEightReservations();
      }
    } else {
      ReleaseSchemeEightReservations();
    }
  }
  ai_->schemeEightStepHandle = {};
}

void EnemySchemeEightSteps::OnSchemeEightStepDestroy() {
  CustomCharacter* c = ai_->character.Get();
  if (ai_->schemeEightWalkAnimationHandoffPending || ai_->hasSchemeEightStepReservation) {
    ai_->schemeEightWalkAnimationHandoffPending = false;
    if (CharacterModel* model = c ? c->model.Get() : nullptr)
      model->AnimationEnd(ai_->WALK_FORWARD_LOGGING_NAME, model->A__WALK_FORWARD);
    ai_->schemeEightReturningBackwardAnimation = false;
  }
  // Nothing is left to do if disabling has already released the step. Otherwise, unlike on
  // disable, the origin is not restored even for a living monster: both cells are simply freed.
  if (!ai_->hasSchemeEightStepReservation) return;
  platform::Scheduler::Kill(ai_->schemeEightStepHandle);
  if (DataModel* grid = DataModel::InstanceIfSet(); grid && c) {
    RemoveOccupancy(grid, ai_->reservedOrigin, c);
    RemoveOccupancy(grid, ai_->reservedDestination, c);
  }
  ReleaseSchemeEightReservations();
}

// ---- The controller's side: the collaborator bound to it, and the forwards other folders call ----

EnemySchemeEightSteps EnemyAIController::SchemeEightSteps() { return EnemySchemeEightSteps(*this); }
EnemyAIController* EnemyAIController::GetSchemeEightCellReservationOwner(const Cell* cell) {
  return EnemySchemeEightSteps::GetSchemeEightCellReservationOwner(cell);
}
// SchemeEightSteps() is not const, so the const queries build their own collaborator. One is made
// per call, which works because the step's state lives in the controller and not in the
// collaborator.
bool EnemyAIController::IsSchemeEightReserved(const Cell* cell) const {
  return EnemySchemeEightSteps(*this).IsSchemeEightReserved(cell);
}
bool EnemyAIController::CanReserveSchemeEightCell(const Cell* cell) const {
  return EnemySchemeEightSteps(*this).CanReserveSchemeEightCell(cell);
}
void EnemyAIController::ReserveSchemeEightCell(const Cell* cell) { SchemeEightSteps().ReserveSchemeEightCell(cell); }
void EnemyAIController::RemoveSchemeEightReservation(const Cell* cell) {
  SchemeEightSteps().RemoveSchemeEightReservation(cell);
}
void EnemyAIController::ReleaseSchemeEightReservations() { SchemeEightSteps().ReleaseSchemeEightReservations(); }
bool EnemyAIController::IsSchemeEightSceneUnloading() const {
  return EnemySchemeEightSteps(*this).IsSchemeEightSceneUnloading();
}
bool EnemyAIController::IsDiagonal(Orientation direction) { return EnemySchemeEightSteps::IsDiagonal(direction); }
bool EnemyAIController::MoveSchemeEightStep(CellPtr destination, Orientation direction) {
  return SchemeEightSteps().MoveSchemeEightStep(destination, direction);
}
engine::Vec3 EnemyAIController::GetSchemeEightRestPosition() { return SchemeEightSteps().GetSchemeEightRestPosition(); }

}  // namespace game
