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

// How far around a cell's centre the charge looks for a destructible to break.
constexpr float kDestructibleProbeRadius = 0.35f;

void Release(CellPtr cell, const CustomCharacter* c) {
  if (DataModel* grid = DataModel::InstanceIfSet(); grid && cell) grid->RemoveOccupiedCell(cell, c);
}

bool IsGridScheme(ControlScheme scheme) {
  const auto n = static_cast<int>(scheme);
  return n >= 1 && n <= 6;
}

bool SpinsInWhirlwind(const CustomCharacter* c) {
  return c && c->attackStarted && c->usedAttack && c->usedAttack->skill == Skill::WARDEN__WHIRLWIND;
}

}  // namespace

// ---- Charge ----

CustomDestructable* PlayerController::GetDestructableAtCell(const Cell* cell) {
  if (!cell) return nullptr;
  CustomUtils::ColliderBuffer buffer = CustomUtils::RentColliders();
  const int count = CustomUtils::OverlapSphereBuffered(cell->GetPos(), kDestructibleProbeRadius,
                                                       CustomUtils::GetCharacterMask(), buffer,
                                                       engine::QueryTriggerInteraction::UseGlobal);
  CustomDestructable* found = nullptr;
  for (int i = 0; i < count && !found; ++i) {
    CustomDestructable* d = CustomUtils::GetDestructable(buffer[i]);
    if (d && d->IsDestructable()) found = d;
  }
  CustomUtils::ReturnColliders(std::move(buffer));
  return found;
}


bool PlayerController::ChargeForward(bool turnOffChargeAnimationAtTheEnd) {
  if (!schemeEightChargePrepared) return CustomController::ChargeForward(turnOffChargeAnimationAtTheEnd);
  CustomCharacter* c = character.Get();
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
    const engine::Vec3 offset = GetSchemeEightChargeRestPosition(target) - transform().position();
    const float along = offset.x * schemeEightChargeDirection.x + offset.z * schemeEightChargeDirection.z;
    schemeEightChargeStopDistance =
        std::max(0.0f, GetSchemeEightChargeStopDistance(target, GetSchemeEightMovementCollider(), along));
  }
  schemeEightAttackWasActive = false;
  c->chargeRequested = false;
  c->attackStarted = false;
  c->rangedAttackStarted = false;
  c->SetIdle(false);
  c->movementStarted = true;
  c->movingForward = true;
  if (PlayerControls* ctl = controls.Get()) ctl->ClearAttackQueued();
  schemeEightChargeRoutine = platform::Scheduler::RunBound(SchemeEightChargeCoroutine(), sceneObject());
  return true;
}

void PlayerController::CancelCharge() {
  ClearSchemeEightCharge(true);
  CustomController::CancelCharge();
  if (auto* warden = WardenCharacter::Of(character.Get()))
    if (WardenSkills* skills = warden->Skills())
      if (ChargeSkill* charge = skills->ChargeSkill(); charge && charge->reloadingInProgress) charge->CancelCast();
}

engine::Routine PlayerController::ChargeForwardCoroutine(engine::Vec3 toPosition, bool turnOffChargeAnimationAtTheEnd) {
  engine::Ref<CustomCharacter> self = character;
  CustomCharacter* c = self.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  if (!c || !grid) co_return;
  CharacterModel* model = c->model.Get();
  if (!CustomController::CanMoveForward()) {
    c->movementStarted = false;
  } else {
    Play("CHARGE");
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
    c->lastOccupiedCell = c->GetCellPosition();
    if (c->isAlive) {
      c->targetCellPosition = grid->GetCellAtPosition(to);
      if (c->targetCellPosition) grid->SetCellOccupied(c->targetCellPosition, c);
    }
    engine::Vec3 euler = transform().eulerAngles();
    euler.y = CustomUtils::Round(euler.y / rotationDegree) * rotationDegree;
    transform().SetEulerAngles(euler);
    bool removed = false;
    float elapsed = 0.0f;
    while (elapsed < duration) {
      if (!self) co_return;
      if (!c->isAlive) {
        Release(c->lastOccupiedCell, c);
        Release(c->targetCellPosition, c);
        c->targetCellPosition = nullptr;
        co_return;
      }
      if (!c->frozen) transform().SetPosition(from + (to - from) * std::clamp(elapsed / duration, 0.0f, 1.0f));
      // From the first frame on: the cell left behind is free at once.
      if (!removed && (transform().position() - to).Magnitude() >= distance / 3.0f) {
        Release(c->lastOccupiedCell, c);
        removed = true;
      }
      if (!c->frozen) elapsed += std::min(engine::Time::deltaTime(), MAX_STEP_FRAME_TIME);
      co_await engine::NextFrame{};
    }
    if (!self) co_return;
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
        charge->ResetCooldown();
        CharacterStats* stats = warden->Stats();
        if (Energy* energy = stats ? stats->EnergyStat() : nullptr) energy->RegainEnergy(charge->energyRequired);
      }
    }
  }
  c->movementStarted = false;
  c->movingForward = false;
  while (self && (c->frozen || c->stunned)) co_await engine::NextFrame{};
  if (self) c->SetIdle();
}

void PlayerController::ClearSchemeEightCharge(bool restoreIdle) {
  const bool wasPrepared = schemeEightChargePrepared;
  const bool wasActive = schemeEightChargeActive;
  schemeEightChargePrepared = false;
  schemeEightChargeActive = false;
  schemeEightChargeDestructible = nullptr;
  schemeEightChargeTarget = nullptr;
  CustomCharacter* c = character.Get();
  if ((!wasPrepared && !wasActive) || !c) return;
  c->chargeRequested = false;
  c->attackStarted = false;
  c->rangedAttackStarted = false;
  if (wasActive) {
    c->movementStarted = false;
    c->movingForward = false;
    if (CharacterModel* model = c->model.Get()) model->AnimationEnd(model->A__CHARGE);
    if (restoreIdle && c->isAlive && DataModel::IsInstanceSet()) {
      c->GetCellPosition();
      if (CharacterManager::IsInstanceSet()) CharacterManager::Instance().RecalculateAIPathfinding();
    }
  }
  schemeEightAttackWasActive = false;
  if (restoreIdle && c->isAlive && !c->frozen && !c->stunned && !c->teleportRequested && !c->teleportInProgress)
    c->SetIdle();
}

// ---- Scheme-eight dash ----

namespace {

// Ends a dash however its routine ends: put back where the capsule was last clear, then cleared.
class DashFinish {
 public:
  explicit DashFinish(PlayerController* controller) : controller_(controller) {}
  DashFinish(const DashFinish&) = delete;
  DashFinish& operator=(const DashFinish&) = delete;
  ~DashFinish() {
    PlayerController* c = controller_.Get();
    if (!c) return;
    CustomCharacter* hero = c->character.Get();
    engine::CapsuleCollider* capsule = hero ? c->GetSchemeEightMovementCollider() : nullptr;
    if (CustomConstants::SCHEME_EIGHT_CHARGE_SAFE_DASH && hero && capsule) {
      engine::Physics::SyncTransforms();
      if (!c->IsSchemeEightChargePositionClear(capsule)) {
        c->transform().SetPosition(c->schemeEightChargeSafePosition);
        hero->GetCellPosition();
      }
    }
    c->ClearSchemeEightCharge(true);
  }

 private:
  engine::Ref<PlayerController> controller_;
};

bool DashGoesOn(const CustomCharacter* c) { return c && c->isAlive && !c->rooted && !c->interrupted; }

}  // namespace

engine::Routine PlayerController::SchemeEightChargeCoroutine() {
  engine::Ref<CustomCharacter> self = character;
  CustomCharacter* c = self.Get();
  if (!c) co_return;
  DashFinish finish(this);
  Play("CHARGE");
  c->ClearNextFacingInteractable();
  CharacterModel* model = c->model.Get();
  if (model) model->AnimationStart(model->A__CHARGE);
  const bool stopsAtSpacing = CustomConstants::SCHEME_EIGHT_CHARGE_STOPS_AT_ENEMY_SPACING;
  float remaining = stopsAtSpacing && schemeEightChargeTarget ? schemeEightChargeStopDistance : schemeEightChargeDistance;
  const float speed = remaining / ChargeDuration(remaining);
  const float fixedY = transform().position().y;
  engine::Collider* impact = nullptr;
  const bool safeDash = CustomConstants::SCHEME_EIGHT_CHARGE_SAFE_DASH;
  engine::CapsuleCollider* dashCapsule = GetSchemeEightMovementCollider();
  schemeEightChargeSafePosition = transform().position();
  const engine::Vec3 direction = schemeEightChargeDirection;

  while (self && remaining > 0.02f && DashGoesOn(c)) {
    if (GameManager::IsGamePaused() || c->frozen || c->stunned) {
      co_await engine::NextFrame{};
      continue;
    }
    engine::Physics::SyncTransforms();
    if (safeDash && dashCapsule) {
      if (!IsSchemeEightChargePositionClear(dashCapsule)) {
        transform().SetPosition(schemeEightChargeSafePosition);
        c->GetCellPosition();
        break;
      }
      schemeEightChargeSafePosition = transform().position();
    }
    float step = std::min(remaining, speed * std::min(engine::Time::deltaTime(), MAX_STEP_FRAME_TIME));
    bool blocked = false;
    engine::Collider* ring = nullptr;
    if (stopsAtSpacing && dashCapsule &&
        movementResolver().TryGetSchemeEightChargeRingOverlap(dashCapsule, direction, ring)) {
      impact = ring;
      movementDiagnosticBlocker = ring;
      movementDiagnosticGate = "charge ring overlap";
      break;
    }
    engine::RaycastHit hit;
    if (movementResolver().TryGetSchemeEightMovementCollision(direction * step, dashCapsule,
                                                              CustomUtils::GetDungeonOrCharacterMask(), hit, {})) {
      impact = hit.collider.Get();
      step = std::min(step, std::max(hit.distance - 0.02f, 0.0f));
      blocked = true;
    }
    float distance = 0.0f;
    engine::RaycastHit spacing;
    if (stopsAtSpacing && dashCapsule && step > 0.0f &&
        movementResolver().TryGetSchemeEightEnemySpacingCollision(direction * step, dashCapsule, {}, false, false,
                                                                  spacing) &&
        spacing.distance < step + 0.02f) {
      impact = spacing.collider.Get();
      blocked = true;
      step = std::max(spacing.distance - 0.02f, 0.0f);
    }
    if (safeDash && dashCapsule && TryGetSchemeEightChargeHazard(dashCapsule, direction * step, distance) &&
        distance < step + 0.02f) {
      impact = nullptr;
      blocked = true;
      step = std::max(distance - 0.02f, 0.0f);
    }
    const engine::Vec3 wanted = direction * step;
    const engine::Vec3 move = ClipSchemeEightMovementToDungeon(wanted);
    const engine::Vec3 at = transform().position();
    transform().SetPosition({at.x + move.x, fixedY, at.z + move.z});
    remaining -= move.Magnitude();
    c->GetCellPosition();
    if (move.Magnitude() + 1e-5f < wanted.Magnitude() || blocked) break;
    co_await engine::NextFrame{};
  }
  if (!self || !DashGoesOn(c)) co_return;

  auto* hero = CustomCharacter::HeroOf(c);
  CustomCharacter* target = schemeEightChargeTarget.Get();
  if (!impact && stopsAtSpacing && target && target->isAlive && !target->deathStarted &&
      CustomUtils::IsWithinBasicMeleeReach(c, target, 0.0f))
    if (CustomController* tc = target->controller.Get()) impact = tc->GetActiveCharacterCollider();
  engine::Component* destructible = schemeEightChargeDestructible.Get();
  if (!impact && destructible && CustomUtils::IsSchemeEightMeleeTargetInRange(hero, destructible)) {
    impact = schemeEightChargeDestructibleBodyOwner.Get() == destructible && schemeEightChargeDestructibleBody
                 ? schemeEightChargeDestructibleBody.Get()
                 : CustomUtils::GetSchemeEightMeleeBody(destructible);
  }
  CustomCharacter* struck = impact ? impact->GetComponentInParent<CustomCharacter>(true) : nullptr;
  CustomDestructable* broken = impact && !struck ? CustomUtils::GetDestructable(impact) : nullptr;
  if (struck && struck != c && struck->isAlive && !struck->deathStarted && struck->friendly != c->friendly) {
    if (c->usedAttack) {
      std::shared_ptr<CustomAttack> attack = c->usedAttack->Clone();
      attack->interrupts = true;
      struck->ReceiveDamage(c, attack.get(), c->ComboPercentageDamageBonus(), c->ComboCriticalChanceBonus(),
                            attack->hitType);
    }
    struck->ShowHitEffect(c, HitEffectType::WHITE);
    CustomCameraShaker::BigExplosion();
  } else if (broken && broken->IsDestructable() && !broken->IsDestroyed()) {
    broken->Damage(&transform(), c, HitEffectType::WHITE);
    CustomCameraShaker::BigExplosion();
  } else if (schemeEightChargeHadTarget) {
    if (auto* warden = WardenCharacter::Of(c); warden && warden->Skills())
      if (ChargeSkill* charge = warden->Skills()->ChargeSkill()) charge->CancelCast();
  }
}

// ---- Whirlwind ----

bool PlayerController::UsesGridWhirlwindMovement() const {
  const PlayerControls* ctl = controls.Get();
  return CustomConstants::GRID_WHIRLWIND_MOVEMENT && ctl && IsGridScheme(ctl->controlScheme);
}

bool PlayerController::CanMoveDuringWhirlwind(const CustomCharacter* c) {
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
  if (WhirlwindGridStepActive()) return true;
  if (!SpinsInWhirlwind(character.Get())) return false;
  const PlayerControls* ctl = controls.Get();
  return UsesGridWhirlwindMovement() ||
         (CustomConstants::SCHEME_EIGHT_WHIRLWIND_MOVEMENT && ctl && ctl->IsSchemeEight());
}

bool PlayerController::DeferWhirlwindInteractionIfNeeded() {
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
    engine::Collider* zone;
    float speed;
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
  for (const Move& m : moves)
    if (m.requested && (!chosen || m.lastPressed >= chosen->lastPressed)) chosen = &m;
  if (!chosen) return false;
  CellPtr cell = c->GetCellPosition();
  if (!cell || !grid->CanMove(c, cell, chosen->direction)) return false;
  if (chosen->zone && CustomUtils::HasCollisionWithOtherChars(chosen->zone)) return false;
  Cell* neighbour = grid->GetNeighbourCell(cell, chosen->direction);
  if (!neighbour) return false;
  *chosen->memory = 0.0f;
  c->movementStarted = true;
  whirlwindGridStepInProgress = true;
  StartInterruptibleMovement(WhirlwindGridStepCoroutine(neighbour, 1.0f / std::max(chosen->speed, 0.01f)));
  return true;
}

engine::Routine PlayerController::WhirlwindGridStepCoroutine(Cell* targetCell, float duration) {
  engine::Ref<CustomCharacter> self = character;
  CustomCharacter* c = self.Get();
  DataModel* grid = DataModel::InstanceIfSet();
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
  grid->SetCellOccupied(targetCell, c);
  if (hero) hero->tileRefreshRequired = true;
  c->SetNextFacingObjects();
  const engine::Vec3 from = transform().position();
  const engine::Vec3 to = targetCell->GetPos();
  bool removed = false;
  float elapsed = 0.0f;
  while (elapsed < animationDuration) {
    if (!self) co_return;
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
  c->movementStarted = false;
  whirlwindGridStepInProgress = false;
  if (c->isAlive) c->SetFacingObjects();
  CompleteInterruptibleMovement();
}

}  // namespace game
