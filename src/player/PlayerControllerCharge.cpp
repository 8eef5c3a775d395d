// The hero's charge and whirlwind: the grid charge glide with its blow on the cell ahead, the
// end of a scheme-eight charge, and the rules and grid steps of whirlwind movement.
#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomAttack.h"
#include "combat/WardenCharacter.h"
#include "combat/WardenSkills.h"
#include "dungeon/DataModel.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "foundation/CustomUtils.h"
#include "foundation/VectorUtils.h"
#include "platform/scheduler/Scheduler.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightCharge.h"
#include "schemeeight/SchemeEightMovementResolver.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "types/CustomConstants.h"
#include "world/CustomCameraShaker.h"
#include "world/CustomDestructable.h"

namespace game {

namespace {

// Drops the claim of c on a cell. A null cell or an absent grid is skipped, so the coroutines
// below can call this on any exit path without checking first.
void Release(CellPtr cell, const CustomCharacter* c) {
  if (DataModel* grid = DataModel::InstanceIfSet(); grid && cell) grid->RemoveOccupiedCell(cell, c);
}

// Compares the numeric value of the enum, 1 to 6 inclusive, so reordering the ControlScheme
// enumerators would silently change which schemes step by cell.
bool IsGridScheme(ControlScheme scheme) {
  const auto n = static_cast<int>(scheme);
  return n >= 1 && n <= 6;
}

// Needs both the running attack and its skill: usedAttack alone can't tell whether the spin is
// still going, so attackStarted is tested with it.
bool SpinsInWhirlwind(const CustomCharacter* c) {
  return c && c->attackStarted && c->usedAttack && c->usedAttack->skill == Skill::WARDEN__WHIRLWIND;
}

}  // namespace

// ---- Charge ----

CustomDestructable* PlayerController::GetDestructableAtCell(const Cell* cell) {
  // A null cell means no destructible. The blow in ChargeForwardCoroutine relies on this when
  // there is no neighbouring cell ahead.
  if (!cell) return nullptr;
  CustomUtils::ColliderBuffer buffer = CustomUtils::RentColliders();
  const int count = CustomUtils::OverlapSphereBuffered(
      cell->GetPos(), CustomConstants::PLAYER_CHARGE_DESTRUCTIBLE_PROBE_RADIUS, CustomUtils::GetCharacterMask(), buffer,
      engine::QueryTriggerInteraction::UseGlobal);
  CustomDestructable* found = nullptr;
  // Stops at the first collider that yields something still destructible; the order of the overlap
  // results decides between several.
  for (int i = 0; i < count && !found; ++i) {
    CustomDestructable* d = CustomUtils::GetDestructable(buffer[i]);
    if (d && d->IsDestructable()) found = d;
  }
  // The rented buffer has to go back on every path after the rent, which is why the loop ends
  // through its condition and not through a return inside it.
  CustomUtils::ReturnColliders(std::move(buffer));
  return found;
}

bool PlayerController::ChargeForward(bool turnOffChargeAnimationAtTheEnd) {
  // Without a prepared scheme-eight aim the base class handles the charge. Everything below is the
  // free glide, which starts its own coroutine and not ChargeForwardCoroutine.
  if (!schemeEightChargePrepared) return CustomController::ChargeForward(turnOffChargeAnimationAtTheEnd);
  CustomCharacter* c = character.Get();
  // A refusal here leaves the prepared aim untouched, whereas the check that follows drops it
  // through CancelCharge because the hero can no longer act on it.
  if (!c || schemeEightChargeActive || c->movementStarted) return false;
  if (!c->isAlive || c->rooted || c->stunned || c->frozen) {
    CancelCharge();
    return false;
  }
  schemeEightChargePrepared = false;
  schemeEightChargeActive = true;
  // The enemy may have stepped since the aim: stop at its ring as it stands now.
  CustomCharacter* target = schemeEightChargeTarget.Get();
  if (CustomConstants::SCHEME_EIGHT_CHARGE_STOPS_AT_ENEMY_SPACING && target && target->isAlive) {
    // Projects the way to the rest position onto the charge direction, so sideways offset doesn't
    // count. With direction (0, 0, 1) and offset (0.5, 0, 3), along is 3. The later clamp to zero
    // keeps a hero already at or past the ring from getting a negative distance.
    const engine::Vec3 offset = SchemeEightCharge::GetSchemeEightChargeRestPosition(target) - transform().position();
    const float along = offset.x * schemeEightChargeDirection.x + offset.z * schemeEightChargeDirection.z;
    schemeEightChargeStopDistance =
        std::max(0.0f, GetSchemeEightChargeStopDistance(target, GetSchemeEightMovementCollider(), along));
  }
  schemeEightAttackWasActive = false;
  // Clearing attackStarted also makes SpinsInWhirlwind false, so whirlwind movement can't run
  // beside the glide.
  c->chargeRequested = false;
  c->attackStarted = false;
  c->rangedAttackStarted = false;
  c->SetIdle(false);
  c->movementStarted = true;
  c->movingForward = true;
  if (PlayerControls* ctl = controls.Get()) ctl->ClearAttackQueued();
  charge().schemeEightChargeRoutine =
      platform::Scheduler::RunBound(charge().SchemeEightChargeCoroutine(), sceneObject());
  return true;
}

void PlayerController::CancelCharge() {
  // The scheme-eight state is cleared first, then the base charge, and last the cast of the skill
  // if it is still in progress. In the innermost condition the local charge is the ChargeSkill and
  // hides the charge() accessor used here.
  charge().ClearSchemeEightCharge(true);
  CustomController::CancelCharge();
  if (auto* warden = WardenCharacter::Of(character.Get()))
    if (WardenSkills* skills = warden->Skills())
      if (ChargeSkill* charge = skills->ChargeSkill(); charge && charge->reloadingInProgress) charge->CancelCast();
}

engine::Routine PlayerController::ChargeForwardCoroutine(engine::Vec3 toPosition, bool turnOffChargeAnimationAtTheEnd) {
  // The coroutine outlives single frames, so self is tested after each wait before the raw pointer
  // c is used again; the character may have been destroyed meanwhile.
  engine::Ref<CustomCharacter> self = character;
  CustomCharacter* c = self.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  if (!c || !grid) co_return;
  CharacterModel* model = c->model.Get();
  // When the way is blocked the glide is skipped but the blow below still runs, so a charge
  // against an adjacent target can hit without moving. The qualified call uses the base class
  // check, not an override.
  if (!CustomController::CanMoveForward()) {
    c->movementStarted = false;
  } else {
    Play("CHARGE");
    // Both ends are rounded before the distance is taken, because that one distance drives the
    // duration as well as the threshold for freeing the old cell.
    const engine::Vec3 from = VectorUtils::Round(transform().position());
    const engine::Vec3 to = VectorUtils::Round(toPosition);
    const float distance = (to - from).Magnitude();
    const float duration = ChargeDuration(distance);
    c->SetIdle(false);
    c->ClearNextFacingInteractable();
    if (PlayerControls* ctl = controls.Get()) ctl->ClearAttackQueued();
    c->movementStarted = true;
    c->movingForward = true;
    if (model) model->AnimationStart(model->A__CHARGE);
    // Remembers the cell to release later. The destination is claimed before the glide begins, so
    // the hero briefly holds both cells.
    c->lastOccupiedCell = c->GetCellPosition();
    if (c->isAlive) {
      c->targetCellPosition = grid->GetCellAtPosition(to);
      if (c->targetCellPosition) grid->SetCellOccupied(c->targetCellPosition, c);
    }
    engine::Vec3 euler = transform().eulerAngles();
    // Snaps the yaw to the nearest multiple of rotationDegree. If that is 90, a yaw of 268 gives
    // 2.98, rounds to 3 and becomes 270.
    euler.y = CustomUtils::Round(euler.y / rotationDegree) * rotationDegree;
    transform().SetEulerAngles(euler);
    bool removed = false;
    float elapsed = 0.0f;
    while (elapsed < duration) {
      if (!self) co_return;
      // Death in mid-glide gives up both cells; otherwise the grid would go on treating them as
      // occupied by the hero.
      if (!c->isAlive) {
        Release(c->lastOccupiedCell, c);
        Release(c->targetCellPosition, c);
        c->targetCellPosition = nullptr;
        co_return;
      }
      // Position and elapsed time both stand still while frozen, so the glide resumes where it
      // paused instead of jumping ahead.
      if (!c->frozen) transform().SetPosition(from + (to - from) * std::clamp(elapsed / duration, 0.0f, 1.0f));
      // From the first frame on: the cell left behind is free at once.
      if (!removed && (transform().position() - to).Magnitude() >= distance / 3.0f) {
        Release(c->lastOccupiedCell, c);
        removed = true;
      }
      // Capping the frame time keeps one long frame from swallowing most of the glide.
      if (!c->frozen) elapsed += std::min(engine::Time::deltaTime(), MAX_STEP_FRAME_TIME);
      co_await engine::NextFrame{};
    }
    if (!self) co_return;
    // Covers a loop whose body never ran, as with a zero duration. The exact destination is then
    // set because the last interpolated position falls short of it.
    if (!removed) Release(c->lastOccupiedCell, c);
    transform().SetPosition(to);
    c->lastOccupiedCell = c->GetCellPosition();
    if (CharacterManager::IsInstanceSet()) CharacterManager::Instance().RecalculateAIPathfinding();
    if (turnOffChargeAnimationAtTheEnd && model) model->AnimationEnd(model->A__CHARGE);
  }

  // The blow on the cell ahead.
  const Cell* landing = c->targetCellPosition ? c->targetCellPosition : c->GetCellPosition();
  const Cell* ahead = landing ? grid->GetNeighbourCell(landing, c->orientation) : nullptr;
  CustomCharacter* struck =
      ahead && CharacterManager::IsInstanceSet() ? CharacterManager::Instance().GetCharacterAtPosition(ahead) : nullptr;
  bool hit = false;
  if (struck && struck->isAlive && !struck->deathStarted) {
    hit = true;
    if (CustomAttack* attack = c->usedAttack.get()) {
      // The attack object is held by the character, so interrupts is raised just for this hit and
      // lowered again afterwards. It stays false if the character found ahead is the hero himself.
      attack->interrupts = struck != c;
      struck->ReceiveDamage(c, attack, c->ComboPercentageDamageBonus(), c->ComboCriticalChanceBonus(), attack->hitType);
      CustomCameraShaker::BigExplosion();
      struck->ShowHitEffect(c, HitEffectType::WHITE);
      attack->interrupts = false;
    }
  } else if (CustomDestructable* destructible = GetDestructableAtCell(ahead)) {
    hit = true;
    destructible->Damage(&transform(), c, HitEffectType::WHITE);
    CustomCameraShaker::BigExplosion();
  }
  if (!hit) {
    // A charge that meets nothing costs nothing.
    if (auto* warden = WardenCharacter::Of(c); warden && warden->Skills()) {
      if (ChargeSkill* charge = warden->Skills()->ChargeSkill()) {
        // Undoes both costs: the cooldown is reset and the skill's energyRequired is credited
        // back. Striking a character or a destructible sets hit and skips this.
        charge->ResetCooldown();
        CharacterStats* stats = warden->Stats();
        if (Energy* energy = stats ? stats->EnergyStat() : nullptr) energy->RegainEnergy(charge->energyRequired);
      }
    }
  }
  // The movement flags drop at once, but idle waits until freeze and stun are over, since idle is
  // what lets the next action begin.
  c->movementStarted = false;
  c->movingForward = false;
  while (self && (c->frozen || c->stunned)) co_await engine::NextFrame{};
  if (self) c->SetIdle();
}

// ---- Whirlwind ----

bool PlayerController::UsesGridWhirlwindMovement() const {
  const PlayerControls* ctl = controls.Get();
  return CustomConstants::GRID_WHIRLWIND_MOVEMENT && ctl && IsGridScheme(ctl->controlScheme);
}

bool PlayerController::CanMoveDuringWhirlwind(const CustomCharacter* c) {
  // Lists the states that forbid moving while spinning. It leaves out movementStarted, which
  // IsSchemeEightWhirlwindGlide tests for itself.
  return engine::IsAlive(c) && c->isAlive && SpinsInWhirlwind(c) && !c->rangedAttackStarted && !c->frozen &&
         !c->stunned && !c->rooted && !c->idleNeeded && !c->teleportRequested && !c->teleportInProgress &&
         !c->chargeRequested && !c->turning && !c->blockStarted && !c->blocking;
}

bool PlayerController::IsGridWhirlwindStepAllowed() const {
  return UsesGridWhirlwindMovement() && !ladderTeleportTransitionActive && DataModel::IsInstanceSet() &&
         CanMoveDuringWhirlwind(character.Get());
}

bool PlayerController::IsSchemeEightWhirlwindGlide() const {
  const PlayerControls* ctl = controls.Get();
  const CustomCharacter* c = character.Get();
  return ctl && ctl->IsSchemeEight() && CustomConstants::SCHEME_EIGHT_WHIRLWIND_MOVEMENT && !schemeEightChargePrepared &&
         !schemeEightChargeActive && !ladderTeleportTransitionActive && CanMoveDuringWhirlwind(c) &&
         !c->movementStarted;
}

bool PlayerController::WhirlwindOwnsActionState() const {
  // A step under way counts even if the spin has ended meanwhile, so other actions keep waiting
  // until the hero has arrived in a cell.
  if (WhirlwindGridStepActive()) return true;
  if (!SpinsInWhirlwind(character.Get())) return false;
  const PlayerControls* ctl = controls.Get();
  return UsesGridWhirlwindMovement() ||
         (CustomConstants::SCHEME_EIGHT_WHIRLWIND_MOVEMENT && ctl && ctl->IsSchemeEight());
}

bool PlayerController::DeferWhirlwindInteractionIfNeeded() {
  // True tells the caller to hold the interaction back: it is queued on the controller and on the
  // controls. Otherwise the controller's flag is cleared, so an old request doesn't linger.
  if (WhirlwindOwnsActionState()) {
    whirlwindInteractionQueued = true;
    if (PlayerControls* ctl = controls.Get()) ctl->interactQueued = true;
    return true;
  }
  whirlwindInteractionQueued = false;
  return false;
}

bool PlayerController::TryStartWhirlwindGridStep(bool forward, bool backward, bool strafeLeft, bool strafeRight) {
  PlayerControls* ctl = controls.Get();
  CustomCharacter* c = character.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  if (!ctl || !c || !grid) return false;
  struct Move {
    bool requested;
    float lastPressed;
    Orientation direction;
    // A null zone skips the overlap test for that side, leaving the grid check to decide.
    engine::Collider* zone;
    float speed;
    // Points at the press memory of this direction, so a successful step consumes that press and
    // leaves the other directions' memories alone.
    float* memory;
  };
  const Move moves[] = {
      {forward, ctl->moveForwardLastTimePressed, c->orientation, forwardCollider.Get(), forwardMovementSpeed,
       &ctl->moveForwardPressRemember},
      {backward, ctl->moveBackwardLastTimePressed, OrientationMethods::GetOpposite(c->orientation),
       backwardCollider.Get(), backwardMovementSpeed, &ctl->moveBackwardPressRemember},
      {strafeLeft, ctl->strafeLeftLastTimePressed, OrientationMethods::GetPrevious(c->orientation),
       leftCollider.Get(), strafeSpeed, &ctl->strafeLeftPressRemember},
      {strafeRight, ctl->strafeRightLastTimePressed, OrientationMethods::GetNext(c->orientation),
       rightCollider.Get(), strafeSpeed, &ctl->strafeRightPressRemember},
  };
  // The latest press wins; a later entry wins a tie.
  const Move* chosen = nullptr;
  // Directions not requested are ignored however recent their time. With forward pressed at 3.1
  // and left at 3.4, both requested, left is chosen.
  for (const Move& m : moves)
    if (m.requested && (!chosen || m.lastPressed >= chosen->lastPressed)) chosen = &m;
  if (!chosen) return false;
  // All refusals come before any state changes, so a blocked step keeps its press memory and can
  // be tried again.
  CellPtr cell = c->GetCellPosition();
  if (!cell || !grid->CanMove(c, cell, chosen->direction)) return false;
  if (chosen->zone && CustomUtils::HasCollisionWithOtherChars(chosen->zone)) return false;
  Cell* neighbour = grid->GetNeighbourCell(cell, chosen->direction);
  if (!neighbour) return false;
  *chosen->memory = 0.0f;
  // Both flags are set before the coroutine starts, because the coroutine clears them when it
  // finishes; setting them afterwards could leave them stuck. A speed of 4 gives 0.25 seconds a
  // cell, and the floor of 0.01 avoids division by zero.
  c->movementStarted = true;
  whirlwindGridStepInProgress = true;
  StartInterruptibleMovement(WhirlwindGridStepCoroutine(neighbour, 1.0f / std::max(chosen->speed, 0.01f)));
  return true;
}

engine::Routine PlayerController::WhirlwindGridStepCoroutine(Cell* targetCell, float duration) {
  engine::Ref<CustomCharacter> self = character;
  CustomCharacter* c = self.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  // Even a step that can't begin has to undo the flags set by TryStartWhirlwindGridStep and report
  // completion, or the controller would seem to be moving for good.
  if (!c || !grid || !targetCell) {
    whirlwindGridStepInProgress = false;
    if (c) c->movementStarted = false;
    CompleteInterruptibleMovement();
    co_return;
  }
  const bool fastRun = GameData::IsInstanceSet() && GameData::Instance().fastRun;
  const float animationDuration = fastRun ? duration / 3.0f : duration;
  auto* hero = CustomCharacter::HeroOf(c);
  c->lastOccupiedCell = c->GetCellPosition();
  c->targetCellPosition = targetCell;
  // The spin does not change the facing.
  c->targetOrientation = c->orientation;
  // Claims the destination while the old cell is still held, so the hero isn't without a cell
  // during the crossing.
  grid->SetCellOccupied(targetCell, c);
  if (hero) hero->tileRefreshRequired = true;
  c->SetNextFacingObjects();
  const engine::Vec3 from = transform().position();
  const engine::Vec3 to = targetCell->GetPos();
  bool removed = false;
  float elapsed = 0.0f;
  while (elapsed < animationDuration) {
    if (!self) co_return;
    // Besides releasing both cells, death must clear the step flags and complete the movement, as
    // a normal arrival does.
    if (!c->isAlive) {
      Release(c->lastOccupiedCell, c);
      Release(targetCell, c);
      c->targetCellPosition = nullptr;
      c->movementStarted = false;
      whirlwindGridStepInProgress = false;
      CompleteInterruptibleMovement();
      co_return;
    }
    if (!c->frozen) {
      transform().SetPosition(engine::Vec3::Lerp(from, to, std::clamp(elapsed / animationDuration, 0.0f, 1.0f)));
      elapsed += std::min(engine::Time::deltaTime(), MAX_STEP_FRAME_TIME);
    }
    // The cell left behind is free once a third of a cell has been crossed.
    if (!removed && (transform().position() - from).Magnitude() >= movementDistance / 3.0f) {
      Release(c->lastOccupiedCell, c);
      removed = true;
    }
    co_await engine::NextFrame{};
  }
  if (!self) co_return;
  if (!removed) Release(c->lastOccupiedCell, c);
  // The hero may have died during the last wait, after the check in the loop, so arrival is
  // confirmed again before the cell is kept.
  if (c->isAlive) {
    transform().SetPosition(to);
    c->lastOccupiedCell = c->GetCellPosition();
    c->orientation = VectorUtils::getOrientation(transform().eulerAngles().y);
    if (hero) hero->tileRefreshRequired = true;
    if (CharacterManager::IsInstanceSet()) CharacterManager::Instance().RecalculateAIPathfinding();
  } else {
    Release(targetCell, c);
    c->targetCellPosition = nullptr;
  }
  // The flags go down before the facing objects are refreshed and the movement is reported
  // complete, so both see a hero who has stopped.
  c->movementStarted = false;
  whirlwindGridStepInProgress = false;
  if (c->isAlive) c->SetFacingObjects();
  CompleteInterruptibleMovement();
}

}  // namespace game
