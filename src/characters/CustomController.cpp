/*
 * Moves a character over the grid by steps and turns that run as routines spread over frames. A
 * public move checks that the character is at rest, marks it as moving and starts a routine, which
 * tests the way, reserves the target cell, frees the origin and glides across. The flags idle,
 * movementStarted and turning on the character are shared by all of them and keep two moves from
 * overlapping. Cell reservations must follow the character through arrival, repetition and death,
 * or cells stay blocked. For the hero, the grid alignment runs before steps and repairs a position
 * that has drifted.
 */
#include "characters/CustomController.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "foundation/VectorUtils.h"
#include "platform/scheduler/Scheduler.h"
#include "player/PlayerController.h"
#include "session/GameData.h"

namespace game {

namespace {

float Yaw(const engine::Transform& t) {
  // fmod keeps the sign, so -90 stays -90 and only the addition below turns it into 270.
  float yaw = std::fmod(t.eulerAngles().y, 360.0f);
  return yaw < 0 ? yaw + 360.0f : yaw;
}

void RemoveOccupied(CellPtr cell, const CustomCharacter* c) {
  if (DataModel* grid = DataModel::InstanceIfSet(); grid && cell) grid->RemoveOccupiedCell(cell, c);
}

// The origin of a step is freed as soon as the step moves, and only once: from then on the step
// holds only its target.
class OriginRelease {
 public:
  explicit OriginRelease(CustomCharacter* c) : c_(c) {}
  // Reads lastOccupiedCell when called, not when constructed. It therefore has to run before
  // arrival stores the new cell there, or it would free the cell the character has just reached.
  void operator()() {
    if (done_) return;
    done_ = true;
    RemoveOccupied(c_->lastOccupiedCell, c_);
  }

 private:
  CustomCharacter* c_;
  bool done_ = false;
};

}  // namespace

void CustomController::Awake() {
  if (AudioManager::IsInstanceSet()) audioManager = &AudioManager::Instance();
}

void CustomController::Start() {
  // Fills in only what has not been set yet; the character may sit on a parent object.
  if (!animator) animator = GetComponent<engine::Animator>();
  if (!character) character = GetComponentInParent<CustomCharacter>();
  EnsureSchemeEightCharacterCollider();
}

bool CustomController::IsHeroController() const { return AsHeroController() != nullptr; }

float CustomController::StepDuration(float duration) const {
  // For the hero with fastRun set, a duration of 0.6 seconds becomes 0.2; for others it comes back
  // unchanged.
  const bool fastRun = IsHeroController() && GameData::IsInstanceSet() && GameData::Instance().fastRun;
  return fastRun ? duration / 3.0f : duration;
}

void CustomController::SnapYaw(float step) {
  engine::Vec3 euler = transform().eulerAngles();
  // With a step of 90, a yaw of 93 becomes 90 and one of 268 becomes 270, so small rotation errors
  // do not add up over many moves.
  euler.y = CustomUtils::Round(euler.y / step) * step;
  transform().SetEulerAngles(euler);
}

void CustomController::RequestHeroTileRefresh() const {
  if (auto* hero = CustomCharacter::HeroOf(character.Get())) hero->tileRefreshRequired = true;
}

void CustomController::RecalculateEnemyPaths() const {
  if (CharacterManager::IsInstanceSet()) CharacterManager::Instance().RecalculateAIPathfinding();
}

// ---- Step tests ----

bool CustomController::CanStep(engine::Collider* zone, bool forward, int turn) {
  CustomCharacter* c = character.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  if (!c || !grid) return false;
  // More than a query: the alignment can move an idle hero and change its cell reservations, so
  // even asking whether a step is possible may have this effect.
  if (IsPlayerTeleportTransitionLocked() || c->teleportRequested || !EnsureLegacyPlayerGridAlignment()) return false;
  if (forward && !grid->GetForwardCell(c)) return false;
  if (anyAttackOrSkillQueued && !c->isAlive) return false;
  if (c->frozen || c->stunned || c->rooted || c->attackStarted || c->rangedAttackStarted || c->idleNeeded)
    return false;
  // The colliders are asked besides the grid, since a character's body can reach into the way
  // while its cell lies elsewhere.
  if (zone && CustomUtils::HasCollisionWithOtherChars(zone)) return false;
  Orientation direction = c->orientation;
  // The turn code is relative to the facing: 2 is backward, -1 left, 1 right and 0 straight on.
  // The value 2 has to be tested first, as it would also pass as greater than 0.
  if (turn == 2) direction = OrientationMethods::GetOpposite(direction);
  else if (turn < 0) direction = OrientationMethods::GetPrevious(direction);
  else if (turn > 0) direction = OrientationMethods::GetNext(direction);
  return grid->CanMove(c, c->GetCellPosition(), direction);
}

bool CustomController::CanMoveForward() { return CanStep(forwardCollider.Get(), true, 0); }
bool CustomController::CanMoveBackward() { return CanStep(backwardCollider.Get(), false, 2); }
bool CustomController::CanStrafeLeft() { return CanStep(leftCollider.Get(), false, -1); }
bool CustomController::CanStrafeRight() { return CanStep(rightCollider.Get(), false, 1); }

// ---- Step and turn starts ----

bool CustomController::MayStartStep() {
  // Checks only whether the character is free to begin. Whether the way is open is decided by the
  // routine through CanStep.
  CustomCharacter* c = character.Get();
  if (!c || IsPlayerTeleportTransitionLocked() || c->teleportRequested || !c->idle || c->movementStarted) return false;
  return EnsureLegacyPlayerGridAlignment();
}

bool CustomController::StartStep(engine::Routine (CustomController::*make)(float, float), float speed,
                                 bool leaveIdle) {
  if (!MayStartStep()) return false;
  if (leaveIdle) character->SetIdle(false);
  // Set before the routine starts, so a second request is turned down by MayStartStep.
  character->movementStarted = true;
  // The speed counts steps per second: a speed of 2 gives a step of 0.5 seconds.
  StartInterruptibleMovement((this->*make)(movementDistance, 1.0f / speed));
  // True means that a routine was started; the routine itself can still refuse the step.
  return true;
}

bool CustomController::MoveForward() {
  return StartStep(&CustomController::WalkForwardCourutine, forwardMovementSpeed, true);
}
bool CustomController::MoveBackward() {
  return StartStep(&CustomController::WalkBackwardCourutine, backwardMovementSpeed, true);
}
bool CustomController::StrafeLeft() { return StartStep(&CustomController::StrafeLeftCourutine, strafeSpeed, false); }
bool CustomController::StrafeRight() { return StartStep(&CustomController::StrafeRightCourutine, strafeSpeed, false); }

bool CustomController::StartTurn(float angle) {
  CustomCharacter* c = character.Get();
  if (!c || !c->idle || c->movementStarted || c->teleportRequested || IsPlayerTeleportTransitionLocked()) return false;
  // Turns do not go through StartInterruptibleMovement, which is why TurnCourutine never calls
  // CompleteInterruptibleMovement.
  platform::Scheduler::RunBound(TurnCourutine(angle, 1.0f / rotationSpeed), sceneObject());
  return true;
}

// A negative angle turns left; TurnCourutine picks the new orientation by this sign.
bool CustomController::TurnLeft() { return StartTurn(-rotationDegree); }
bool CustomController::TurnRight() { return StartTurn(rotationDegree); }

// ---- Step routines ----

engine::Routine CustomController::WalkForwardCourutine(float distance, float duration) {
  duration = StepDuration(duration);
  CustomCharacter* c = character.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  if (!c || !grid) co_return;
  if (!CanMoveForward()) {
    c->movementStarted = false;
    CompleteInterruptibleMovement();
    co_return;
  }
  CharacterModel* model = c->model.Get();
  auto endWalk = [&] {
    if (model) model->AnimationEnd(WALK_FORWARD_LOGGING_NAME, model->A__WALK_FORWARD);
  };
  c->SetIdle(false);
  auto* hero = CustomCharacter::HeroOf(c);
  if (auto* pc = AsHeroController(); pc && pc->controls) pc->controls->ClearAttackQueued();
  c->movementStarted = true;
  c->movingForward = true;
  if (model) model->AnimationStart(WALK_FORWARD_LOGGING_NAME, model->A__WALK_FORWARD);

  // The origin has to be noted before the target is reserved, because OriginRelease frees whatever
  // is stored here.
  c->lastOccupiedCell = c->GetCellPosition();
  Cell* target = nullptr;
  if (c->isAlive) {
    target = grid->GetForwardCell(c);
    if (!target) {
      c->movementStarted = false;
      c->movingForward = false;
      endWalk();
      c->SetIdle(true);
      CompleteInterruptibleMovement();
      co_return;
    }
    c->targetCellPosition = target;
    // Reserved before the first movement, so no other character can choose the same cell while
    // this one is on its way.
    grid->SetCellOccupied(target, c);
  } else {
    // A dead character gets no target, so the loop below ends on its first pass.
    c->RemoveLastOccupiedCell();
  }
  if (hero) {
    hero->tileRefreshRequired = true;
    hero->SetNextFacingObjects();
  }
  SnapYaw(rotationDegree);
  const engine::Vec3 start = transform().position();
  float elapsed = 0.0f;
  OriginRelease releaseOrigin(c);
  while (elapsed < duration) {
    // Tested every frame, since Death clears isAlive while the step is still under way.
    if (!c->isAlive || !target) {
      c->RemoveLastOccupiedCell();
      c->targetCellPosition = nullptr;
      co_return;
    }
    // While frozen neither position nor time advances, so the step later goes on from the same
    // point. With a duration of 0.5, an elapsed time of 0.125 puts the character a quarter of the
    // way along.
    if (!c->frozen) transform().SetPosition(engine::Vec3::Lerp(start, target->GetPos(), elapsed / duration));
    releaseOrigin();
    // The cap keeps one long frame from carrying the character across most of the cell at once.
    if (!c->frozen) elapsed += std::min(engine::Time::deltaTime(), MAX_STEP_FRAME_TIME);
    co_await engine::NextFrame{};
  }
  // Takes effect only when the loop body never reached its own release, as with a duration of
  // zero. It must stay ahead of the new lastOccupiedCell below.
  releaseOrigin();
  if (!c->isAlive || !target) {
    c->movementStarted = false;
    c->movingForward = false;
  } else {
    // The last interpolated position falls short of the target, because the loop ends once elapsed
    // reaches the duration.
    transform().SetPosition(target->GetPos());
    c->lastOccupiedCell = c->GetCellPosition();
    c->orientation = VectorUtils::getOrientation(Yaw(transform()));
    RecalculateEnemyPaths();
    // A repeated step starts from here with movementStarted still set and the walk animation still
    // running, so a longer walk does not drop into idle between cells.
    if (RepeatMoveForward()) {
      engine::RoutineHandle next = StartInterruptibleMovement(WalkForwardCourutine(distance, duration));
      co_await next;
      CompleteInterruptibleMovement();
      co_return;
    }
    if (turnOffWalkAtEnd) endWalk();
    c->movementStarted = false;
    c->movingForward = false;
  }
  while (c->frozen || c->stunned) co_await engine::NextFrame{};
  if (!turnOffWalkAtEnd) c->SetIdle(true);
  CompleteInterruptibleMovement();
}

engine::Routine CustomController::WalkBackwardCourutine(float distance, float duration) {
  return SideStepCourutine(StepKind::Backward, distance, duration);
}
engine::Routine CustomController::StrafeLeftCourutine(float distance, float duration) {
  return SideStepCourutine(StepKind::StrafeLeft, distance, duration);
}
engine::Routine CustomController::StrafeRightCourutine(float distance, float duration) {
  return SideStepCourutine(StepKind::StrafeRight, distance, duration);
}

// One routine for the three steps that keep the facing; kind chooses the test, the animation, the
// target cell and the direction.
engine::Routine CustomController::SideStepCourutine(StepKind kind, float distance, float duration) {
  duration = StepDuration(duration);
  CustomCharacter* c = character.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  if (!c || !grid) co_return;
  const bool backward = kind == StepKind::Backward;
  const bool allowed = backward ? CanMoveBackward() : kind == StepKind::StrafeLeft ? CanStrafeLeft() : CanStrafeRight();
  if (!allowed) {
    // StartStep has already set movementStarted. Unless it is cleared and idle restored,
    // MayStartStep would refuse all later steps.
    c->movementStarted = false;
    c->SetIdle(true);
    CompleteInterruptibleMovement();
    co_return;
  }
  CharacterModel* model = c->model.Get();
  const std::string animation = !model                        ? std::string()
                                : backward                    ? model->A__WALK_BACKWARD
                                : kind == StepKind::StrafeLeft ? model->A__STRAFE_LEFT
                                                               : model->A__STRAFE_RIGHT;
  c->SetIdle(false);
  auto* hero = CustomCharacter::HeroOf(c);
  if (auto* pc = AsHeroController(); pc && pc->controls) pc->controls->ClearAttackQueued();
  c->movementStarted = true;
  if (model) model->AnimationStart(animation);

  c->lastOccupiedCell = c->GetCellPosition();
  if (c->isAlive) {
    Cell* target = backward                     ? grid->GetBackwardCell(c)
                   : kind == StepKind::StrafeLeft ? grid->GetLeftCell(c)
                                                  : grid->GetRightCell(c);
    c->targetCellPosition = target;
    if (target) grid->SetCellOccupied(target, c);
  } else {
    c->RemoveLastOccupiedCell();
  }
  if (hero) {
    hero->tileRefreshRequired = true;
    hero->SetNextFacingObjects();
  }
  // A sideways step keeps to the quarter turns whatever the turn step is.
  SnapYaw(backward ? rotationDegree : 90.0f);
  const engine::Vec3 start = VectorUtils::Round(transform().position());
  const engine::Vec3 offset = (backward ? transform().forward() * -1.0f
                               : kind == StepKind::StrafeLeft ? transform().right() * -1.0f
                                                              : transform().right())
                                  .Normalized() *
                              distance;
  // The end is computed from the position, not taken from the target cell. From (4, 0, 6), a
  // distance of 2 to the right along +x ends at (6, 0, 6). Rounding both ends keeps small errors
  // from growing with each step.
  const engine::Vec3 end = VectorUtils::Round(start + offset);
  float elapsed = 0.0f;
  OriginRelease releaseOrigin(c);
  while (elapsed < duration) {
    if (!c->isAlive) {
      if (backward) {
        c->RemoveLastOccupiedCell();
      } else {
        RemoveOccupied(c->lastOccupiedCell, c);
        // The target was reserved at the start, so a death on the way has to give it back or the
        // cell would stay occupied.
        RemoveOccupied(c->targetCellPosition, c);
      }
      c->targetCellPosition = nullptr;
      co_return;
    }
    if (!c->frozen) transform().SetPosition(engine::Vec3::Lerp(start, end, elapsed / duration));
    releaseOrigin();
    if (!c->frozen) elapsed += std::min(engine::Time::deltaTime(), MAX_STEP_FRAME_TIME);
    co_await engine::NextFrame{};
  }
  releaseOrigin();
  if (!c->isAlive) {
    c->movementStarted = false;
  } else {
    transform().SetPosition(end);
    // From here on the reached cell is the one to free, both for the next step's origin and for a
    // later death.
    c->lastOccupiedCell = c->GetCellPosition();
    RecalculateEnemyPaths();
    const bool repeat = backward ? RepeatMoveBackward() : kind == StepKind::StrafeLeft ? RepeatStrafeLeft() : RepeatStrafeRight();
    // As in the forward walk, a repeat keeps movementStarted and the animation going, and this
    // routine waits until the whole chain is over.
    if (repeat) {
      engine::RoutineHandle next = StartInterruptibleMovement(SideStepCourutine(kind, distance, duration));
      co_await next;
      CompleteInterruptibleMovement();
      co_return;
    }
    if (model) model->AnimationEnd(animation);
    c->movementStarted = false;
    c->SetIdle(true);
  }
  CompleteInterruptibleMovement();
}

// Turns on the spot without touching cell reservations, except on death. movementStarted is set
// too, so no step or second turn can begin meanwhile.
engine::Routine CustomController::TurnCourutine(float angle, float duration) {
  duration = StepDuration(duration);
  CustomCharacter* c = character.Get();
  if (!c) co_return;
  auto* hero = CustomCharacter::HeroOf(c);
  c->movementStarted = true;
  c->turning = true;
  // The orientation itself changes only at the end. Until then the new direction is kept here, and
  // it must be set before SetNextFacingObjects reads it.
  c->targetOrientation =
      angle > 0 ? OrientationMethods::GetNext(c->orientation) : OrientationMethods::GetPrevious(c->orientation);
  if (hero) hero->SetNextFacingObjects();
  const engine::Quat start = transform().rotation();
  // The turn is applied about the world's up axis, so a tilted character still turns level.
  const engine::Quat end = engine::Quat::AngleAxis(angle, engine::Vec3::up()) * start;
  float elapsed = 0.0f;
  bool tileRefreshed = false;
  while (elapsed < duration) {
    // Time is added before the rotation, so the first frame already shows some movement. It is not
    // capped as in steps; a long frame merely ends the turn sooner, as t is clamped.
    if (!c->frozen) elapsed += engine::Time::deltaTime();
    if (!c->isAlive) {
      RemoveOccupied(c->lastOccupiedCell, c);
      co_return;
    }
    if (!c->frozen) {
      float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
      if (useTurnEasing) t = Ease(turnEasing, t);
      transform().SetRotation(engine::Quat::Slerp(start, end, t));
    }
    // The distant tiles follow the new view before the turn is over.
    if (hero && !tileRefreshed && elapsed > duration / 5.0f) {
      hero->tileRefreshRequired = true;
      // Makes the request once per turn. With a duration of 0.5 seconds it comes after the first
      // 0.1.
      tileRefreshed = true;
    }
    co_await engine::NextFrame{};
  }
  transform().SetRotation(end);
  SnapYaw(rotationDegree);
  // Has to come before SetFacingObjects, which looks along orientation. The turn flags are still
  // set then, so the upcoming interactable is kept.
  c->orientation = c->targetOrientation;
  if (!IsHeroController()) {
    if (angle > 0) EndTurnRight();
    else EndTurnLeft();
  }
  c->SetFacingObjects();
  // Read back from the actual yaw, so the stored orientation agrees with the transform even if an
  // end handler has rotated it.
  c->orientation = VectorUtils::getOrientation(Yaw(transform()));
  if (hero) hero->tileRefreshRequired = true;
  // A character frozen or stunned at the end of its turn keeps its movement flags until that is
  // over, unless it is attacking or blocking.
  if (!c->rangedAttackStarted && !c->attackStarted && !c->blocking)
    while (c->frozen || c->stunned) co_await engine::NextFrame{};
  c->movementStarted = false;
  c->turning = false;
}

// ---- Hero alignment ----

bool CustomController::EnsureLegacyPlayerGridAlignment() {
  auto* hero = CustomCharacter::HeroOf(character.Get());
  auto* pc = AsHeroController();
  DataModel* grid = DataModel::InstanceIfSet();
  // True means that nothing stands in the way of a step, which includes every case the alignment
  // does not cover. False is kept for a hero that cannot be put onto a usable cell.
  if (!hero || !pc || !pc->controls) return true;
  const auto scheme = static_cast<int>(pc->controls->controlScheme);
  if (scheme < 1 || scheme > 6) return true;
  // A hero in motion is off the grid points by nature, so only one at rest is checked.
  if (!hero->idle || hero->movementStarted || hero->turning || hero->teleportInProgress || !hero->isAlive || !grid)
    return true;
  const engine::Vec3 position = transform().position();
  // Cell centres lie on even coordinates: x 4.05 and z 7.9 give 4 and 8, a distance of about 0.11.
  // The height is kept, so it does not count.
  const engine::Vec3 aligned{CustomUtils::ClosestDivisibleByTwo(position.x), position.y,
                             CustomUtils::ClosestDivisibleByTwo(position.z)};
  const float d = (position - aligned).Magnitude();
  const bool onPoint = d <= GRID_ALIGNMENT_TOLERANCE;
  // Near a grid point the cell there is taken, even if the records name another one. Farther off,
  // the hero is drawn back to the cell it last held.
  Cell* candidate = onPoint ? grid->GetCellAtPosition(aligned) : hero->lastOccupiedCell;
  if (!candidate || !candidate->walkable || candidate->blocked || candidate->IsOccupiedByAnotherEntity(hero))
    return false;
  // The usual case: all three records already agree, so nothing is written and no tile refresh is
  // requested.
  if (onPoint && candidate->IsSameCell(hero->lastCellPosition) && candidate->IsSameCell(hero->lastOccupiedCell) &&
      candidate->IsSameCell(hero->targetCellPosition))
    return true;
  if (!onPoint) {
    // A correction is limited to a short pull, so the hero is not visibly thrown across the level.
    if ((position - candidate->GetPos()).Magnitude() > GRID_ALIGNMENT_MAX_PULL) return false;
    const engine::Vec3 lift = engine::Vec3::up() * 0.5f;
    // The line runs half a unit above the two points, so the floor does not count as an obstacle
    // but a wall between them does.
    if (engine::Physics::Linecast(position + lift, candidate->GetPos() + lift, CustomUtils::GetDungeonMask(),
                                  engine::QueryTriggerInteraction::Ignore))
      return false;
  }
  // The new cell is taken before the old ones are released. If that fails, the hero's earlier
  // reservations remain as they were.
  if (!grid->TrySetCellOccupied(candidate, hero)) return false;
  // Cells equal to the candidate are skipped, or the reservation just made would be undone.
  for (CellPtr held : {hero->lastOccupiedCell, hero->targetCellPosition})
    if (held && !held->IsSameCell(candidate)) grid->RemoveOccupiedCell(held, hero);
  if (!onPoint) transform().SetPosition(candidate->GetPos());
  // With all three records equal, the next call leaves at the quick exit above. SetFacingObjects
  // reads lastCellPosition and so has to follow.
  hero->lastCellPosition = hero->lastOccupiedCell = hero->targetCellPosition = candidate;
  hero->lastVectorPosition = transform().position();
  hero->tileRefreshRequired = true;
  hero->SetFacingObjects();
  return true;
}

// ---- Easing ----

float CustomController::Ease(TweenEasing easing, float t) {
  // Turns know only the polynomial curves; every other curve turns linearly.
  const int value = static_cast<int>(easing);
  // The range test relies on the polynomial curves standing together in the enum, from InQuad to
  // InOutQuint; reordering it would change which turns are eased.
  if (value < static_cast<int>(TweenEasing::InQuad) || value > static_cast<int>(TweenEasing::InOutQuint))
    return std::clamp(t, 0.0f, 1.0f);
  return engine::Ease(easing, t);
}

// ---- Sounds ----

void CustomController::Play(const std::string& soundName) {
  const CustomCharacter* c = character.Get();
  // A character that swings no weapon drops the swing sound before it is recorded, so it does not
  // appear in playedSounds_ either.
  if (c && c->SwingsNoWeapon() && soundName == CharacterSound::SOUND__WEAPON_SWING) return;
  // Recorded even when no audio manager exists, so the list tells what was requested, not what was
  // heard.
  playedSounds_.push_back(soundName);
  if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play(soundName, &transform());
}

void CustomController::PlayFootstepRun(const std::string& soundName) {
  // An empty name means no footstep and is neither recorded nor played.
  if (!soundName.empty()) Play(soundName);
}

void CustomController::PlayFootstepWalk(const std::string& soundName) {
  if (!soundName.empty()) Play(soundName);
}

void CustomController::BlockStarted() {
  CustomCharacter* c = character.Get();
  if (!c) return;
  // The weapon is brought out before the block state changes; a missing model skips only this
  // part.
  if (CharacterModel* model = c->model.Get()) model->ShowMainWeapon();
  c->SetBlockStarted(true);
}

void CustomController::BlockEnded() {
  CustomCharacter* c = character.Get();
  if (!c) return;
  c->SetBlockStarted(false);
  // Clears blocking as well, which BlockStarted does not set itself. TurnCourutine reads that flag
  // when it decides whether to wait out a freeze.
  c->SetBlocking(false);
}

}  // namespace game
