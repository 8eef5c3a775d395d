// Free movement (control scheme 8): the patrol among the eight neighbour cells, and the way back
// after a given-up step (constant speed or braking then backing up smoothly) with the restore of
// the step's origin on the grid.
#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "foundation/Probability.h"
#include "schemeeight/EnemySchemeEightStepSafety.h"
#include "schemeeight/EnemySchemeEightSteps.h"
#include "types/CustomConstants.h"

namespace game {

namespace {

// A squared length, compared with SqrMagnitude: 1e-10 is the square of 0.00001, so arrival means
// within the same tiny distance as the minimum move below.
constexpr float kArrivedSqrDistance = 1e-10f;
constexpr float kMinimumMove = 0.00001f;

// The reference is tested before the life flag because the character may be gone by the time a
// routine resumes on a later frame.
bool IsLiving(const engine::Ref<CustomCharacter>& self) { return self && self->isAlive; }

// Compares cells with Cell::Same, not by pointer, and erases the first match. The flag is reset
// first, so afterwards it tells the caller whether this cell had been an open candidate.
void RemoveOne(std::vector<CellPtr>& cells, const Cell* cell, bool& removed) {
  removed = false;
  if (!cell) return;
  auto it = std::find_if(cells.begin(), cells.end(), [&](const Cell* c) { return Cell::Same(c, cell); });
  if (it == cells.end()) return;
  cells.erase(it);
  removed = true;
}

// Accepts null and answers false, so the results of grid lookups can be passed straight in.
bool IsFreeFor(const Cell* cell, const CustomCharacter* c) {
  return cell && cell->walkable && !cell->blocked && !cell->IsOccupiedByAnotherEntity(c);
}

}  // namespace

// ---- Patrol ----

bool EnemySchemeEightSteps::PatrolSchemeEight() {
  CustomCharacter* c = ai_->character.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  // These refusals come before any change, so a busy or disabled monster keeps its destination and
  // path as they were.
  if (!c || !grid || !c->idle || !c->isAlive || c->frozen || c->stunned || c->rooted || c->idleNeeded ||
      c->movementStarted || c->attackStarted || c->rangedAttackStarted || c->blockStarted)
    return false;
  CellPtr origin = c->GetCellPosition();
  if (!origin) return false;

  // On arrival the old goal is dropped, which lets the selection below pick a new one in the same
  // call.
  if (ai_->destination && Cell::Same(ai_->destination, origin)) {
    ai_->destination = nullptr;
    ai_->path.clear();
  } else if (!ai_->path.empty()) {
    // A patrol path is exactly one cell, the destination itself. A path of another shape, or one
    // whose step has since become unusable, is thrown away. The test synchronizes transforms
    // itself because nothing in this call has done so yet.
    const bool keep = ai_->destination && ai_->path.size() == 1 && Cell::Same(ai_->path.front(), ai_->destination) &&
                      CanUseSchemeEightPatrolStep(origin, ai_->destination,
                                                  DataModel::GetCellDirection(origin, ai_->destination), true);
    if (!keep) {
      ai_->destination = nullptr;
      ai_->path.clear();
    }
  }
  if (ai_->destination && !ai_->path.empty()) return ai_->FollowPath();

  ai_->destination = nullptr;
  ai_->path.clear();
  ai_->schemeEightPatrolCandidates.clear();
  const Cell* spawn = c->spawnPosition;
  const Orientation facing = c->orientation;
  // One synchronization serves all the neighbour tests in the loop below, which is why they pass
  // false.
  engine::Physics::SyncTransforms();
  // The limit applies to each axis separately and forms a square around the spawn: with a
  // patrolDistance of 3, a cell 3 away on both axes is allowed, while 4 on either one strays. A
  // confused monster, one in combat or one without a spawn cell has no limit.
  const auto strays = [&](const Cell* cell) {
    return !c->confused && spawn && !c->inCombat &&
           (std::fabs(spawn->GetPosX() - cell->GetPosX()) > static_cast<float>(ai_->patrolDistance) ||
            std::fabs(spawn->GetPosZ() - cell->GetPosZ()) > static_cast<float>(ai_->patrolDistance));
  };
  for (Orientation direction : SchemeEightPatrolDirections) {
    CellPtr cell = grid->GetNeighbourCell(origin, direction);
    if (!cell || strays(cell) || !CanUseSchemeEightPatrolStep(origin, cell, direction, false)) continue;
    ai_->schemeEightPatrolCandidates.push_back(cell);
  }
  // Going on ahead is preferred; turning back only when nothing else is open.
  CellPtr back = grid->GetNeighbourCell(origin, OrientationMethods::GetOpposite(facing));
  bool backWasCandidate = false, forwardWasCandidate = false;
  // The cell behind is taken out of the draw, but the flag remembers that it was open so that it
  // can serve as the last resort.
  RemoveOne(ai_->schemeEightPatrolCandidates, back, backWasCandidate);
  CellPtr forward = grid->GetNeighbourCell(origin, facing);
  CellPtr chosen = nullptr;
  const bool forwardOpen =
      forward && std::any_of(ai_->schemeEightPatrolCandidates.begin(), ai_->schemeEightPatrolCandidates.end(),
                             [&](const Cell* cell) { return Cell::Same(cell, forward); });
  if (forwardOpen) {
    // Going ahead is rolled for only when there is an alternative. With north and northeast open
    // and the monster facing north, a successful roll takes north; a failed one removes it and the
    // draw is left with northeast. If north is the only candidate it is removed without a roll,
    // the list becomes empty and the flag brings it back below.
    if (ai_->schemeEightPatrolCandidates.size() > 1 && Probability::Roll(ai_->FORWARD_CHANCE_PERCENT))
      chosen = forward;
    else
      RemoveOne(ai_->schemeEightPatrolCandidates, forward, forwardWasCandidate);
  }
  if (!chosen) {
    // The fallback order is a random remaining candidate, then the cell ahead, then the cell
    // behind. Subtracting 1 keeps the index inside the list, and the emptiness test guards against
    // a range that ends at -1.
    if (!ai_->schemeEightPatrolCandidates.empty())
      chosen = ai_->schemeEightPatrolCandidates[static_cast<std::size_t>(
          Probability::RandomFromRange(0, static_cast<int>(ai_->schemeEightPatrolCandidates.size()) - 1))];
    else if (forwardWasCandidate)
      chosen = forward;
    else if (backWasCandidate)
      chosen = back;
  }
  if (chosen) {
    ai_->destination = chosen;
    ai_->path.push_back(chosen);
  } else {
    // Reached when no neighbour qualifies, for example when all of them lie beyond the patrol
    // limit. FollowPath is still called below, now with an empty path.
    ai_->setCurrentState(EnemyAIController::State::RETURNING);
    if (CharacterManager::IsInstanceSet() && !CharacterManager::Instance().AreEnemiesAttackingOrSearchingForPlayer())
      if (PlayerCharacter* hero = ai_->Player()) hero->SetInCombat(false);
  }
  return ai_->FollowPath();
}

// Tests a single step without reserving anything. The caller chooses whether transforms are
// synchronized, so that a loop over several directions need not repeat it.
bool EnemySchemeEightSteps::CanUseSchemeEightPatrolStep(CellPtr origin, CellPtr destination, Orientation direction,
                                                        bool synchronizeTransforms) {
  CustomCharacter* c = ai_->character.Get();
  if (!c || !origin || !destination) return false;
  CellPtr sideA = nullptr, sideB = nullptr;
  GetSchemeEightSideCells(origin, direction, sideA, sideB);
  const engine::Vec3 p = c->transform().position();
  // The end point keeps the body's own height, so the tested segment is level whatever height the
  // cell has. The rotation is that of the step's direction, not the one the body has now.
  const engine::Vec3 e{destination->position.x, p.y, destination->position.z};
  const engine::Quat r = engine::Quat::Euler(0.0f, OrientationMethods::GetRotationDegree(direction), 0.0f);
  if (!origin->HasSchemeEightConnection(direction) || !IsFreeFor(destination, c)) return false;
  // Skipping a recently blocked step keeps the patrol from choosing the same obstructed cell again
  // at once.
  if (IsRecentSchemeEightBlockedStep(origin, destination) || IsSchemeEightReserved(destination)) return false;
  if (const EnemyCharacter* enemy = ai_->Character();
      enemy && !enemy->CanUseBatchedTileForGridMovement(destination->GetPos()))
    return false;
  // A patrol never squeezes past a standing enemy.
  if (IsDiagonal(direction) && (!ai_->IsDiagonalSideFree(sideA) || !ai_->IsDiagonalSideFree(sideB) ||
                                IsSchemeEightReserved(sideA) || IsSchemeEightReserved(sideB)))
    return false;
  return ai_->IsSchemeEightStepSegmentClear(p, e, synchronizeTransforms, r, nullptr, nullptr);
}

// ---- Back onto the origin ----

bool EnemySchemeEightSteps::RestoreSchemeEightStepOriginWithRotation(bool preserveCurrentRotation) {
  CustomCharacter* c = ai_->character.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  // Nothing is changed until this controller is known to own the origin and the grid has accepted
  // the occupancy. When any part fails, body, cells and movement flags stay as they are and the
  // caller gets false.
  if (c && grid && ai_->reservedOrigin && OwnsSchemeEightStepCell(ai_->reservedOrigin) &&
      grid->TrySetCellOccupied(ai_->reservedOrigin, c)) {
    // If both ends are the same cell, removing the destination would free the origin that was
    // occupied just above.
    if (ai_->reservedDestination && !ai_->reservedDestination->IsSameCell(ai_->reservedOrigin))
      grid->RemoveOccupiedCell(ai_->reservedDestination, c);
    c->transform().SetPositionAndRotation(ai_->schemeEightStepStart, preserveCurrentRotation
                                                                         ? c->transform().rotation()
                                                                         : ai_->schemeEightStepStartRotation);
    // All cell fields must name the origin again; otherwise later movement would start from the
    // cell of the given-up step.
    c->lastOccupiedCell = c->targetCellPosition = c->lastCellPosition = ai_->reservedOrigin;
    c->movementStarted = false;
    c->movingForward = false;
    c->lastVectorPosition = ai_->schemeEightStepStart;
    // The target is set to the present orientation, so no turn from the given-up step is left to
    // finish.
    c->targetOrientation = c->orientation;
    return true;
  }
  // An occupant that is not a character yields null here, just like an empty or absent cell.
  const auto owner = [](const Cell* cell) {
    return cell ? dynamic_cast<const CustomCharacter*>(cell->GetOccupiedEntity()) : nullptr;
  };
  // The owner is reported twice, once from the held cell and once from the cell the grid returns
  // for it. A difference between the two shows that the held pointer and the grid disagree.
  engine::Log::Error(
      "Scheme 8 movement for " + (c ? c->name : ai_->sceneObject().GetName()) +
      " could not restore its reserved origin cell. origin=" +
      (ai_->reservedOrigin ? ai_->reservedOrigin->ToString() : "") +
      " destination=" + (ai_->reservedDestination ? ai_->reservedDestination->ToString() : "") +
      " position=" + engine::ToString(ai_->transform().position()) +
      " originOwner=" + DescribeSchemeEightOwner(owner(ai_->reservedOrigin)) + " canonicalOriginOwner=" +
      DescribeSchemeEightOwner(grid && ai_->reservedOrigin ? owner(grid->GetCell(ai_->reservedOrigin)) : nullptr));
  return false;
}

void EnemySchemeEightSteps::SettleAfterUnrestorableSchemeEightStep() {
  CustomCharacter* c = ai_->character.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  if (c && grid) {
    // Occupancy is cleared while the reserved cells are still known, hence before the release. It
    // also lets the monster's own former cells count as free in the search below.
    for (CellPtr held : {ai_->reservedOrigin, ai_->reservedDestination})
      if (held) grid->RemoveOccupiedCell(held, c);
  }
  ReleaseSchemeEightReservations();
  // The reservations are released even when the character is gone; only the rest needs it.
  if (!c) return;
  c->movementStarted = false;
  c->movingForward = false;
  ai_->schemeEightWalkAnimationHandoffPending = false;
  if (CharacterModel* model = c->model.Get())
    model->AnimationEnd(ai_->WALK_FORWARD_LOGGING_NAME, model->A__WALK_FORWARD);
  const engine::Vec3 here = c->transform().position();
  CellPtr standing = grid ? grid->GetCellAtPosition(CustomCharacter::GetFreeMovementCellLookupPosition(here)) : nullptr;
  // The cell under the body is the first choice, and the ring search runs only if it is taken.
  // Without a cell under the body there is no centre to search around, so no new cell is looked
  // for.
  CellPtr settle = IsFreeFor(standing, c) ? standing : nullptr;
  // The nearest free cell, ring by ring around the cell it stands on.
  for (int ring = 1; !settle && standing && ring <= CustomConstants::SCHEME_EIGHT_ENEMY_SETTLE_SEARCH_RINGS; ++ring) {
    // Distances are compared within one ring only. The search ends with the first ring that has a
    // free cell, and on a tie the cell found first stays.
    float best = 0.0f;
    for (int dx = -ring; dx <= ring; ++dx)
      for (int dy = -ring; dy <= ring; ++dy) {
        // Keeps just the border of the square. For ring 2, offset (1, -1) has a maximum of 1 and
        // was covered by ring 1, while (2, 0) is examined; 16 of the 25 offsets remain.
        if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
        CellPtr cell = grid->CellAt(standing->dataX + dx, standing->dataY + dy);
        if (!IsFreeFor(cell, c)) continue;
        const float distance = engine::Vec3::Distance(cell->GetPos(), here);
        if (!settle || distance < best) {
          settle = cell;
          best = distance;
        }
      }
  }
  // When no cell was found or the grid refuses it, the body stays where it is and still becomes
  // idle below.
  if (settle && grid->TrySetCellOccupied(settle, c)) {
    c->transform().SetPosition({settle->position.x, here.y, settle->position.z});
    c->lastOccupiedCell = c->targetCellPosition = c->lastCellPosition = settle;
    c->lastVectorPosition = c->transform().position();
  }
  // A step can be given up in the middle of a turn, so the orientation is taken anew from the
  // body's actual yaw.
  c->orientation = c->targetOrientation = ai_->GetClosestEightWayOrientation(c->transform().eulerAngles().y);
  c->SetIdle();
}

// ---- The way back ----

void EnemySchemeEightSteps::StartSchemeEightBackwardReturnAnimation() {
  CustomCharacter* c = ai_->character.Get();
  if (!c) return;
  c->movingForward = false;
  CharacterModel* model = c->model.Get();
  if (!model) return;
  // This flag tells the end of the return which animation to stop. It stays false when the
  // animator lacks the backward parameter, and in that case the forward walk is not ended here.
  ai_->schemeEightReturningBackwardAnimation = false;
  const engine::Animator* animator = model->animator.Get();
  if (!animator || !animator->HasParameter(model->A__WALK_BACKWARD, engine::AnimatorControllerParameterType::Bool))
    return;
  ai_->schemeEightReturningBackwardAnimation = true;
  model->AnimationEnd(ai_->WALK_FORWARD_LOGGING_NAME, model->A__WALK_FORWARD);
  model->AnimationStart(model->A__WALK_BACKWARD);
}

namespace {

// Ends whichever animation the return was using. The flag is cleared last because the choice above
// depends on it.
void EndReturnAnimation(EnemyAIController& ai, CustomCharacter* c) {
  if (CharacterModel* model = c ? c->model.Get() : nullptr) {
    if (ai.schemeEightReturningBackwardAnimation)
      model->AnimationEnd(model->A__WALK_BACKWARD);
    else
      model->AnimationEnd(CustomController::WALK_FORWARD_LOGGING_NAME, model->A__WALK_FORWARD);
  }
  ai.schemeEightReturningBackwardAnimation = false;
}

}  // namespace

// Moves the body back at constant speed and touches neither cells nor reservations; restoring
// those is a separate operation.
engine::Routine EnemySchemeEightSteps::SchemeEightReturnToOrigin(EnemyAIController* ai) {
  // The reference is held across frames, and the plain pointer is used only after it has been
  // found valid.
  engine::Ref<CustomCharacter> self = ai->character;
  CustomCharacter* c = self.Get();
  if (!c) co_return;
  ai->SchemeEightSteps().StartSchemeEightBackwardReturnAnimation();
  const engine::Vec3 originPosition = ai->schemeEightStepStart;
  const float speed = SchemeEightStepSpeed(*ai);
  while (IsLiving(self) && c->transform().position() != originPosition) {
    // Frozen, stunned or blocked, the monster just waits a frame and tries again. There is no time
    // limit: the loop ends on arrival, death or loss of the character.
    if (!c->frozen && !c->stunned) {
      const engine::Vec3 here = c->transform().position();
      const engine::Vec3 next = engine::Vec3::MoveTowards(here, originPosition, speed * engine::Time::deltaTime());
      if (ai->IsSchemeEightStepSegmentClear(here, next, true, std::nullopt, nullptr, nullptr))
        c->transform().SetPosition(next);
    }
    co_await engine::NextFrame{};
  }
  // Tests existence, not life, so the animation is ended for a monster that died on the way too.
  if (self) EndReturnAnimation(*ai, c);
}

engine::Routine EnemySchemeEightSteps::SchemeEightSmoothReturnToOrigin(EnemyAIController* ai, float forwardSpeed,
                                                                       engine::Vec3 endPosition) {
  engine::Ref<CustomCharacter> self = ai->character;
  CustomCharacter* c = self.Get();
  if (!c) co_return;
  const float walkSpeed = SchemeEightStepSpeed(*ai);
  // Chosen so that full walking speed falls to zero in the brake time; half that speed needs half
  // the time.
  const float brakeAcceleration = walkSpeed / CustomConstants::SCHEME_EIGHT_ENEMY_RETURN_BRAKE_SECONDS;

  // Braking: it slides on towards the step's end while it slows down.
  while (IsLiving(self) && forwardSpeed > 0.0f) {
    if (c->frozen || c->stunned) {
      // Being frozen or stunned takes away all momentum: after this frame the braking ends and
      // does not resume.
      forwardSpeed = 0.0f;
      co_await engine::NextFrame{};
      continue;
    }
    // The time is capped at what is left until standstill, and the distance uses the mean of old
    // and new speed. At speed 2 with a brake of 4, standstill is 0.5 seconds away; a frame of 0.1
    // lowers the speed to 1.6 and covers 0.1 * 3.6 / 2 = 0.18.
    const float dt = std::min(engine::Time::deltaTime(), forwardSpeed / brakeAcceleration);
    const float slower = std::max(forwardSpeed - brakeAcceleration * dt, 0.0f);
    const engine::Vec3 here = c->transform().position();
    const engine::Vec3 next = engine::Vec3::MoveTowards(here, endPosition, dt * (forwardSpeed + slower) / 2.0f);
    const auto sideLost = [&](const Cell* side) { return side && !ai->IsDiagonalSideFree(side); };
    // An obstacle ahead ends the braking instead of pausing it, since the way back leads in the
    // other direction.
    if (!ai->reservedDestination || !IsFreeFor(ai->reservedDestination, c) || sideLost(ai->reservedSideA) ||
        sideLost(ai->reservedSideB) ||
        !ai->IsSchemeEightStepSegmentClear(here, next, true, std::nullopt, nullptr, nullptr))
      break;
    c->transform().SetPosition(next);
    // On reaching the step's end the remaining speed is dropped, so the backing up starts from
    // rest there.
    forwardSpeed = (next - endPosition).SqrMagnitude() < kArrivedSqrDistance ? 0.0f : slower;
    co_await engine::NextFrame{};
  }

  // Backing up: accelerate, cruise, decelerate onto the origin.
  if (!self) co_return;
  c->movingForward = false;
  const engine::Vec3 originPosition = ai->schemeEightStepStart;
  const float maxSpeed = walkSpeed * CustomConstants::SCHEME_EIGHT_ENEMY_RETURN_SPEED_RATIO;
  const float acceleration = maxSpeed / CustomConstants::SCHEME_EIGHT_ENEMY_RETURN_ACCEL_SECONDS;
  // The motion is computed from this start point and the time since then, not from the previous
  // frame. Both must be reset together whenever the movement is interrupted.
  engine::Vec3 returnStart = c->transform().position();
  float returnElapsed = 0.0f;
  bool backwardAnimationStarted = false;
  while (IsLiving(self) && c->transform().position() != originPosition) {
    if (c->frozen || c->stunned) {
      returnStart = c->transform().position();
      returnElapsed = 0.0f;
      co_await engine::NextFrame{};
      continue;
    }
    const float d = engine::Vec3::Distance(returnStart, originPosition);
    // On a short way the peak speed is the one reached at the midpoint, sqrt(d * acceleration); on
    // a longer one the maximum caps it. With distance 3, acceleration 4 and maximum 2, the root of
    // 12 is capped to 2, ta is 0.5, tc is 3 / 2 - 0.5 = 1 and the total is 2 seconds.
    const float v = std::min(std::sqrt(d * acceleration), maxSpeed);
    const float ta = v > 0.0f ? v / acceleration : 0.0f;
    const float tc = v > 0.0f ? std::max(d / v - ta, 0.0f) : 0.0f;
    const float total = 2.0f * ta + tc;
    // Kept apart from returnElapsed until the move has succeeded, so a blocked frame uses up no
    // time.
    const float t = std::min(returnElapsed + engine::Time::deltaTime(), total);
    float covered = 0.0f;
    // In the same example the three phases cover 0.5, 2 and 0.5. At t = 1 the result is 0.5 + 2 *
    // 0.5 = 1.5, half the way; the last phase is counted back from the end.
    if (t < ta)
      covered = acceleration * t * t / 2.0f;
    else if (t < ta + tc)
      covered = v * ta / 2.0f + v * (t - ta);
    else
      covered = d - acceleration * (total - t) * (total - t) / 2.0f;
    // At the end the origin itself is assigned, so rounding in the covered distance cannot keep
    // the exact comparison of the loop from ending it.
    const engine::Vec3 target =
        t >= total ? originPosition : engine::Vec3::MoveTowards(returnStart, originPosition, std::max(covered, 0.0f));
    const engine::Vec3 here = c->transform().position();
    if (!ai->IsSchemeEightStepSegmentClear(here, target, true, std::nullopt, nullptr, nullptr)) {
      // A blocked monster has stopped, so it accelerates again from rest at its present place and
      // over the distance that remains.
      returnElapsed = 0.0f;
      returnStart = here;
      co_await engine::NextFrame{};
      continue;
    }
    // The backward animation waits for the first noticeable move, so a monster blocked from the
    // outset does not walk on the spot.
    if (!backwardAnimationStarted && engine::Vec3::Distance(here, target) >= kMinimumMove) {
      ai->SchemeEightSteps().StartSchemeEightBackwardReturnAnimation();
      backwardAnimationStarted = true;
    }
    c->transform().SetPosition(target);
    returnElapsed = t;
    co_await engine::NextFrame{};
  }
  if (self) EndReturnAnimation(*ai, c);
}

// ---- The controller's forwards ----

bool EnemyAIController::PatrolSchemeEight() { return SchemeEightSteps().PatrolSchemeEight(); }
engine::Routine EnemyAIController::SchemeEightSmoothReturnToOrigin(float forwardSpeed, engine::Vec3 endPosition) {
  return EnemySchemeEightSteps::SchemeEightSmoothReturnToOrigin(this, forwardSpeed, endPosition);
}

}  // namespace game
