// Charges: the plan along the grid, the start, the cancel and the run cell by cell that ends with
// a blow on whoever stands in front. The hero's controller plans and starts the same way but runs
// its own glide.
#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomAttack.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/DataModel.h"
#include "dungeon/LevelManager.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/NumberFormat.h"
#include "foundation/CustomUtils.h"
#include "platform/scheduler/Scheduler.h"
#include "player/PlayerController.h"
#include "types/CustomConstants.h"
#include "world/CustomCameraShaker.h"
#include "world/CustomDestructable.h"

namespace game {

namespace {

// An enemy's free-movement charge reaches as far as the hero's.
constexpr float kSchemeEightEnemyChargeRangeSquared =
    CustomConstants::SCHEME_EIGHT_CHARGE_RANGE * CustomConstants::SCHEME_EIGHT_CHARGE_RANGE;
// Upper bound on the passes of the run loop, so a charger that never reaches its next cell cannot
// keep the routine alive for good.
constexpr int kFrameLimit = 10000001;

// Accepts a null cell and does nothing when no grid exists, so callers can release cells they may
// never have held.
void Release(CellPtr cell, const CustomCharacter* c) {
  if (DataModel* grid = DataModel::InstanceIfSet(); grid && cell) grid->RemoveOccupiedCell(cell, c);
}

// Clears both triggers so that one left over from an earlier charge cannot start or cancel an
// animation later. Triggers without a name are skipped.
void ResetChargeTriggers(CustomCharacter* c) {
  CharacterModel* model = c->model.Get();
  engine::Animator* animator = model ? model->animator.Get() : nullptr;
  if (!animator) return;
  if (!model->A__CHARGE_START.empty()) animator->ResetTrigger(model->A__CHARGE_START);
  if (!model->A__CHARGE_CANCEL.empty()) animator->ResetTrigger(model->A__CHARGE_CANCEL);
}

engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

std::string TwoDecimals(float value) { return engine::ToStringInvariant(value, "F2"); }

// Within this distance of a cell's position the body has entered the cell.
constexpr float kCellArrivalDistance = 0.02f;

// std::fmod keeps the sign of its input, so negative angles need the extra turn: -90 stays -90 and
// becomes 270, while 360 becomes 0.
float Wrap360(float degrees) {
  degrees = std::fmod(degrees, 360.0f);
  return degrees < 0.0f ? degrees + 360.0f : degrees;
}

// The nearest of the eight compass headings toward `to`; false when the two points coincide.
bool SchemeEightChargeHeading(engine::Vec3 from, engine::Vec3 to, float& heading) {
  const engine::Vec3 d = Flat(to - from);
  // The limit is a squared distance, about 0.03 units. Closer than that there is no dependable
  // direction to charge in.
  if (d.x * d.x + d.z * d.z <= 0.001f) return false;
  const float yaw = Wrap360(std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg);
  // An offset of (-1, 1) in x and z gives -45, wrapped to 315, which is step 7 and stays 315. A
  // yaw of 350 rounds up to step 8, or 360, and the outer wrap turns that into 0.
  heading = Wrap360(CustomUtils::Round(yaw / 45.0f) * 45.0f);
  return true;
}

}  // namespace

// There are two fixed durations instead of a fixed speed, so within each class a longer charge
// moves faster. A distance exactly on the limit still gets the short duration.
float CustomController::ChargeDuration(float distance) {
  return distance > CustomConstants::CHARACTER_LONG_CHARGE_DISTANCE ? CustomConstants::CHARACTER_LONG_CHARGE_SECONDS
                                                                    : CustomConstants::CHARACTER_CHARGE_SECONDS;
}

bool CustomController::IsFreeMovementEnemyCharge() const {
  const auto* enemy = AsEnemyAI();
  const CustomCharacter* c = character.Get();
  return enemy && c && enemy->UsesSchemeEightCombat() && !c->friendly &&
         CustomUtils::IsFreeMovement(CharacterManager::GetPlayerCharacter());
}

// Under free movement this plans nothing and only hands out a plan committed earlier. On the grid
// it walks ahead until somebody blocks the way and returns the last free cell before them. With
// two free cells A and B and an occupied C, chargePath holds A and B, and B is the end.
CellPtr CustomController::CalculateChargePath() {
  if (IsFreeMovementEnemyCharge())
    return schemeEightEnemyChargeCommitted && schemeEightEnemyChargeDestination && !chargePath.empty()
               ? schemeEightEnemyChargeDestination
               : nullptr;
  chargePath.clear();
  schemeEightEnemyChargeDestination = nullptr;
  CustomCharacter* c = character.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  CellPtr cell = c && grid ? c->GetCellPosition() : nullptr;
  if (!cell) return nullptr;
  CellPtr next = grid->GetNeighbourCell(cell, c->orientation);
  // Somebody directly in front leaves no cell to run through, so there is no end cell and
  // chargePath stays empty.
  if (!next || !next->walkable || next->IsOccupied()) return nullptr;
  chargePath.push_back(next);
  while (true) {
    next = grid->GetNeighbourCell(next, c->orientation);
    // A wall before anybody to hit: no end cell, the free cells stay planned.
    if (!next || !next->walkable) return nullptr;
    if (next->IsOccupied()) return chargePath.back();
    chargePath.push_back(next);
  }
}

// Starts the run if an end cell can be found and returns at once; the routine does the moving.
// False means that the character was missing or already moving, or that the charge was cancelled.
bool CustomController::ChargeForward(bool turnOffChargeAnimationAtTheEnd) {
  CustomCharacter* c = character.Get();
  if (!c || c->movementStarted) return false;
  CellPtr end = CalculateChargePath();
  if (!end) {
    DataModel* grid = DataModel::InstanceIfSet();
    // On the grid a missing end cell is replaced by the cell ahead, so a charge toward a wall
    // still starts. Under free movement there is no such substitute: without a committed plan the
    // charge is cancelled.
    CellPtr cell = IsFreeMovementEnemyCharge() || !grid ? nullptr : c->GetCellPosition();
    end = cell ? grid->GetNeighbourCell(cell, c->orientation) : nullptr;
    if (!end) {
      CancelCharge();
      return false;
    }
  }
  c->chargeRequested = false;
  c->SetIdle(false);
  c->attackStarted = false;
  c->rangedAttackStarted = false;
  // Set before the routine starts, so a second call is refused from here on. The routine takes it
  // back if it cannot begin.
  c->movementStarted = true;
  platform::Scheduler::RunBound(ChargeForwardRoutine(end->GetPos(), turnOffChargeAnimationAtTheEnd), sceneObject());
  return true;
}

void CustomController::CancelCharge() {
  CustomCharacter* c = character.Get();
  if (!c) return;
  c->chargeRequested = false;
  if (auto* enemy = AsEnemyAI(); enemy && enemy->UsesSchemeEightCombat())
    ClearSchemeEightEnemyChargePlan();
  // For a hero only the request is withdrawn. The triggers, the cancel animation and the return to
  // idle below are for the other characters.
  if (CustomCharacter::HeroOf(c)) return;
  ResetChargeTriggers(c);
  CharacterModel* model = c->model.Get();
  if (model && !model->A__CHARGE_START.empty()) model->ResetTriggers(model->A__CHARGE_START, false);
  // Must come after the resets above, which clear this same trigger and would swallow the cancel
  // animation if they ran later.
  if (model && model->animator && !model->A__CHARGE_CANCEL.empty()) model->animator->SetTrigger(model->A__CHARGE_CANCEL);
  if (CustomStateBehavior* state = c->state ? c->state->currentState : nullptr) state->skipIdleSetOnExit = false;
  c->SetIdle();
}

// The destination, target, commitment and path form one plan and are dropped together.
// CalculateChargePath and CanPlanSchemeEightEnemyCharge check several of them at once, so a
// partial reset would leave a plan they misjudge.
void CustomController::ClearSchemeEightEnemyChargePlan() {
  schemeEightEnemyChargeDestination = nullptr;
  schemeEightEnemyChargeTarget = nullptr;
  schemeEightEnemyChargeCommitted = false;
  chargePath.clear();
}

// Drops the request, the plan and the pending triggers, but unlike CancelCharge it plays no cancel
// animation and does not return the character to idle.
void CustomController::ClearStaleSchemeEightEnemyCharge() {
  if (CustomCharacter* c = character.Get()) {
    c->chargeRequested = false;
    ClearSchemeEightEnemyChargePlan();
    ResetChargeTriggers(c);
  } else {
    ClearSchemeEightEnemyChargePlan();
  }
}

bool CustomController::IsSchemeEightEnemyChargeTargetInRange(const CustomCharacter* target) const {
  // With the range limit switched off, every target passes, a null one included.
  if (!CustomConstants::SCHEME_EIGHT_ENEMY_CHARGE_MATCH_PLAYER_RANGE) return true;
  const CustomCharacter* c = character.Get();
  if (!c || !target) return false;
  const engine::Vec3 offset = Flat(target->transform().position() - c->transform().position());
  return offset.x * offset.x + offset.z * offset.z <= kSchemeEightEnemyChargeRangeSquared;
}

bool CustomController::CanPlanSchemeEightEnemyCharge(CustomCharacter* target) {
  // A committed plan is only compared, never calculated again, because the calculation begins by
  // clearing the plan and would take it away from the charge that relies on it.
  if (schemeEightEnemyChargeCommitted)
    return schemeEightEnemyChargeTarget.Get() == target && schemeEightEnemyChargeDestination && !chargePath.empty();
  CellPtr destination = nullptr;
  return TryCalculateSchemeEightEnemyChargePath(target, destination);
}

// Plans the shortest charge from which the target can be struck, along the compass heading nearest
// to it. On success chargePath ends with the destination, but the plan is not yet committed. On
// failure the plan is left empty.
bool CustomController::TryCalculateSchemeEightEnemyChargePath(CustomCharacter* target, CellPtr& destination) {
  ClearSchemeEightEnemyChargePlan();
  destination = nullptr;
  EnemyAIController* enemy = AsEnemyAI();
  EnemyCharacter* self = enemy ? enemy->Character() : nullptr;
  DataModel* grid = DataModel::InstanceIfSet();
  if (!enemy || !self || !grid || !enemy->UsesSchemeEightCombat() || self->friendly) return false;
  const PlayerCharacter* hero = CustomCharacter::HeroOf(target);
  if (!hero || !hero->isAlive || !CustomUtils::IsFreeMovement(hero) || !IsSchemeEightEnemyChargeTargetInRange(target))
    return false;
  float heading = 0.0f;
  if (!SchemeEightChargeHeading(self->transform().position(), target->transform().position(), heading)) return false;
  const Orientation direction = OrientationMethods::GetOrientationByRotationDegree(heading);
  const engine::Quat facing = engine::Quat::AngleAxis(heading, engine::Vec3::up());
  // Diagonal and straight charges have separate step limits.
  const int steps = EnemyAIController::IsDiagonal(direction) ? CustomConstants::SCHEME_EIGHT_ENEMY_CHARGE_DIAGONAL_STEPS
                                                             : CustomConstants::SCHEME_EIGHT_ENEMY_CHARGE_AXIS_STEPS;
  CellPtr from = self->GetCellPosition();
  for (int i = 0; from && i < steps; ++i) {
    CellPtr next = grid->GetNeighbourCell(from, direction);
    // The first cell that cannot be entered ends the search. The charge never passes over an
    // obstacle, so cells behind it do not matter.
    if (!next || !next->walkable || next->blocked || next->IsOccupiedByAnotherEntity(self) ||
        !enemy->IsSchemeEightChargeStepClear(from, next, facing))
      break;
    chargePath.push_back(next);
    // Tested after each added cell, so the run ends on the first one that brings the target into a
    // forward cell and into range. The starting cell is not tested, which gives a successful plan
    // at least one step.
    if (IsSchemeEightChargeTargetInForwardCells(next, direction, target) &&
        EnemyAIController::IsSchemeEightMeleeCellInRange(self, target, enemy->GetSchemeEightCellPosition(next),
                                                        std::nullopt)) {
      destination = schemeEightEnemyChargeDestination = next;
      return true;
    }
    from = next;
  }
  chargePath.clear();
  return false;
}

// Calculates the plan afresh, turns the enemy onto the charge heading and marks the plan as
// binding. Until the mark is set, CalculateChargePath returns no destination for a free-movement
// enemy.
bool CustomController::CommitSchemeEightEnemyCharge(CustomCharacter* target) {
  schemeEightEnemyChargeCommitted = false;
  CellPtr destination = nullptr;
  CustomCharacter* c = character.Get();
  float heading = 0.0f;
  if (!TryCalculateSchemeEightEnemyChargePath(target, destination) ||
      !SchemeEightChargeHeading(c->transform().position(), target->transform().position(), heading))
    return false;
  heading = std::clamp(heading, 0.0f, 360.0f);
  c->transform().SetRotation(engine::Quat::AngleAxis(heading, engine::Vec3::up()));
  // Both orientations are set along with the rotation, because the run picks its cells by
  // orientation and would otherwise leave the planned line.
  c->orientation = c->targetOrientation = OrientationMethods::GetOrientationByRotationDegree(heading);
  schemeEightEnemyChargeTarget = target;
  // Kept separately because the strike is judged by the direction of the charge, while the
  // character's own orientation may still change.
  schemeEightEnemyChargeDirection = c->orientation;
  schemeEightEnemyChargeCommitted = destination != nullptr;
  return schemeEightEnemyChargeCommitted;
}

bool CustomController::IsSchemeEightChargeTargetInForwardCells(const Cell* origin, Orientation direction,
                                                               const CustomCharacter* target) const {
  DataModel* grid = DataModel::InstanceIfSet();
  if (!origin || !target || !grid) return false;
  const Cell* targetCell =
      grid->GetCellAtPosition(CustomCharacter::GetFreeMovementCellLookupPosition(target->transform().position()));
  if (!targetCell) return false;
  const float degree = OrientationMethods::GetRotationDegree(direction);
  // The straight cell is tried first, then its two diagonal neighbours: a direction of 90 degrees
  // checks 90, 45 and 135. The sums are not wrapped, so 0 yields -45 for the lookup.
  for (float side : {0.0f, -45.0f, 45.0f}) {
    const Orientation o = side == 0.0f ? direction : OrientationMethods::GetOrientationByRotationDegree(degree + side);
    const Cell* cell = grid->GetNeighbourCell(origin, o);
    if (Cell::Same(cell, targetCell)) return true;
  }
  return false;
}

bool CustomController::IsSchemeEightChargeTargetAheadOfTravel(engine::Vec3 enemyPosition, Orientation chargeDirection,
                                                              const CustomCharacter* target) const {
  if (!target) return false;
  const engine::Vec3 offset = Flat(target->transform().position() - enemyPosition);
  const engine::Vec3 travel = engine::Quat::AngleAxis(OrientationMethods::GetRotationDegree(chargeDirection),
                                                      engine::Vec3::up()) *
                              engine::Vec3::forward();
  // A target exactly beside the charger or behind it gives zero or less and is no longer ahead.
  if (engine::Vec3::Dot(offset, travel) <= 0.0f) return false;
  // The right-hand side of the travel direction.
  const engine::Vec3 across{travel.z, 0.0f, -travel.x};
  // Sideways distance from the line of travel. Moving along z with the target at an offset of
  // (0.8, 0, 2), the target is 2 ahead and 0.8 to the side.
  const float lateral = std::fabs(engine::Vec3::Dot(offset, across));
  float lane = 1.0f;
  const CustomController* other = target->controller.Get();
  const engine::Collider* own = GetActiveCharacterCollider();
  const engine::Collider* theirs = other ? other->GetActiveCharacterCollider() : nullptr;
  // The lane is as wide as both bodies' half widths together, but at least 1. Half widths of 0.4
  // and 0.9 give 1.3, while 0.3 and 0.4 still give 1. If a collider is missing, 1 is used.
  if (own && theirs) lane = std::max(1.0f, GetHalfWidthAlong(own, across) + GetHalfWidthAlong(theirs, across));
  if (lateral <= lane) return true;
  engine::Log::Info("Charge lane miss: lateral " + TwoDecimals(lateral) + " > lane " + TwoDecimals(lane));
  return false;
}

// Gives how far a body extends from its centre along a direction, in world units. The direction
// must have length one, or the result is scaled by its length. Null gives zero.
float CustomController::GetHalfWidthAlong(const engine::Collider* body, engine::Vec3 direction) {
  if (!body) return 0.0f;
  const engine::Transform& t = body->transform();
  const engine::Vec3 scale = t.lossyScale();
  const engine::Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(body)) {
    const engine::Vec3 size = box->size();
    // Each half side counts by how far it points along the direction. A box of 2 by 1 on the
    // ground, turned 45 degrees, gives 0.71 plus 0.35, about 1.06.
    return 0.5f * size.x * s.x * std::fabs(engine::Vec3::Dot(direction, t.right())) +
           0.5f * size.y * s.y * std::fabs(engine::Vec3::Dot(direction, t.up())) +
           0.5f * size.z * s.z * std::fabs(engine::Vec3::Dot(direction, t.forward()));
  }
  if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(body)) {
    const int axis = capsule->direction();
    const float axes[3] = {s.x, s.y, s.z};
    // The radius follows the larger scale of the two axes across the capsule. For axis 1 these are
    // indices 2 and 0.
    const float across = std::max(axes[(axis + 1) % 3], axes[(axis + 2) % 3]);
    const float radius = capsule->radius() * across;
    // The height includes the round ends. Height 2 and radius 0.5 leave a half segment of 0.5; a
    // height below the diameter would go negative, so it is held at zero and the capsule is
    // treated as a sphere.
    const float halfSegment = std::max(axes[axis] * capsule->height() * 0.5f - radius, 0.0f);
    const engine::Vec3 local = axis == 0 ? engine::Vec3::right() : axis == 1 ? engine::Vec3::up() : engine::Vec3::forward();
    engine::Vec3 world = t.TransformDirection(local);
    const float length = world.Magnitude();
    // An upright capsule measured along the ground gives zero here, leaving just the radius. The
    // length test avoids a division by zero.
    const float along = length > 0.0f ? std::fabs(engine::Vec3::Dot(direction, world * (1.0f / length))) : 0.0f;
    return radius + halfSegment * along;
  }
  // Other collider shapes are measured by their world bounds, and the direction is ignored.
  const engine::Bounds bounds = body->bounds();
  return std::max(bounds.extents.x, bounds.extents.z);
}

// ---- The run (enemies; the hero's controller glides its own way) ----

namespace {

// The charger's state at the start of the run.
void StartChargeRunState(CustomController& self, CustomCharacter* c) {
  c->SetIdle(false);
  if (auto* hero = self.AsHeroController(); hero && hero->controls) hero->controls->ClearAttackQueued();
  c->interruptable = false;
  c->movementStarted = true;
  c->movingForward = true;
  if (CharacterModel* model = c->model.Get()) {
    engine::Log::Info("Start animation " + model->A__CHARGE);
    model->AnimationStart(model->A__CHARGE);
  }
}

// The charger lands on its last cell and takes it on the grid.
void SettleChargeEndCell(CustomController& self, CustomCharacter* c, DataModel* grid) {
  // The old cell must be released before the field is overwritten below, or it would stay marked
  // as occupied by this character.
  Release(c->lastOccupiedCell, c);
  engine::Log::Info("Charge after remove");
  // Null when the run never took a step; the body then stays where it is.
  if (c->targetCellPosition) self.transform().SetPosition(c->targetCellPosition->GetPos());
  c->lastOccupiedCell = c->GetCellPosition();
  // A cell that somebody else holds is not claimed, so their entry on the grid is not overwritten.
  if (c->lastOccupiedCell && !c->lastOccupiedCell->IsOccupiedByAnotherEntity(c))
    grid->SetCellOccupied(c->lastOccupiedCell, c);
  engine::Log::Info("Charge after occupied");
}

// Why a step of the run cannot go on.
void LogChargeStepBreak(const CellPtr forward, const Cell* destination, bool cancel, bool walkable,
                                          bool occupied) {
  const std::string where = forward->ToString();
  if (cancel) engine::Log::Info("Break cancelCharge: " + where);
  if (destination && Cell::Same(forward, destination)) engine::Log::Info("Break sameCell: " + where);
  if (!walkable) engine::Log::Info("Break not walkable: " + where);
  if (occupied) engine::Log::Info("Break occupied: " + where);
}

// The strike at the end of the run: the planned target under free movement, else whoever or
// whatever stands on the cell ahead; true when a character was struck.
bool StrikeAtChargeEnd(CustomController& self, CustomCharacter* c, DataModel* grid, bool free, bool rootInterrupted,
                       const Cell* reachedDestination) {
  CellPtr ahead = c->lastOccupiedCell ? grid->GetNeighbourCell(c->lastOccupiedCell, c->orientation) : nullptr;
  // The planned target is only a candidate here. IsSchemeEightEnemyChargeStrikeAllowed still has
  // to confirm that the charge really reached it.
  CustomCharacter* struck = free ? self.schemeEightEnemyChargeTarget.Get()
                            : ahead && CharacterManager::IsInstanceSet()
                                ? CharacterManager::Instance().GetCharacterAtPosition(ahead)
                                : nullptr;
  engine::Log::Info("Charge after forward cell");
  const bool strikeAllowed =
      !free || (!rootInterrupted && self.IsSchemeEightEnemyChargeStrikeAllowed(struck, reachedDestination));
  if (!rootInterrupted && struck && struck->isAlive && !struck->deathStarted && struck != c && strikeAllowed &&
      c->usedAttack) {
    engine::Log::Info("Charge in interrupt");
    const bool hero = CustomCharacter::HeroOf(struck) != nullptr;
    // The interrupt is added when the one struck is not a hero, and it is removed after the blow
    // so that it does not carry over to later uses of the attack.
    if (!hero) c->usedAttack->interrupts = true;
    struck->ReceiveDamage(c, c->usedAttack.get(), c->ComboPercentageDamageBonus(), c->ComboCriticalChanceBonus(),
                          c->usedAttack->hitType);
    CustomCameraShaker::BigExplosion();
    struck->ShowHitEffect(c, HitEffectType::WHITE);
    c->usedAttack->interrupts = false;
    return true;
  }
  // Only a grid run that struck no character and was not stopped by a root damages a destructible.
  // It still returns false, because the pause after the run is meant for struck characters.
  if (!rootInterrupted && !free && ahead && LevelManager::IsInstanceSet()) {
    const CustomLevel* level = LevelManager::Instance().GetCurrentLevel();
    if (CustomDestructable* destructible = level ? level->GetDestructableCell(ahead) : nullptr;
        destructible && destructible->IsDestructable()) {
      destructible->Damage(&self.transform(), c, HitEffectType::WHITE);
      CustomCameraShaker::BigExplosion();
    }
  }
  return false;
}

}  // namespace

// Moves the character cell by cell, settles it on the grid and then strikes. The character can
// disappear during each wait, so the reference is checked after each one before the plain pointer
// is used again.
engine::Routine CustomController::ChargeForwardRoutine(engine::Vec3 to, bool turnOffChargeAnimationAtTheEnd) {
  engine::Ref<CustomCharacter> self = character;
  CustomCharacter* c = self.Get();
  DataModel* grid = DataModel::InstanceIfSet();
  if (!c || !grid || !CanMoveForward()) {
    // ChargeForward has already set this. Left standing, it would block later attacks and charges.
    if (c) c->movementStarted = false;
    co_return;
  }
  bool turnOff = turnOffChargeAnimationAtTheEnd;
  Play("CHARGE");
  engine::Vec3 startPoint = transform().position();
  // On the grid the end point sets only the duration. The run itself goes on until something stops
  // it, even past that point.
  const float runDuration = ChargeDuration((to - startPoint).Magnitude());
  StartChargeRunState(*this, c);
  const CellPtr destination = grid->GetCellAtPosition(to);
  // Under free movement each cell of the run is a reserved step of the enemy controller, and the
  // run stops on the planned destination.
  EnemyAIController* enemy = AsEnemyAI();
  // Decided once for the whole run, so clearing the plan on the way does not switch the rules. It
  // also implies that the enemy controller exists, which the helpers below rely on.
  const bool free = enemy && enemy->UsesSchemeEightCombat() && schemeEightEnemyChargeDestination;
  c->lastOccupiedCell = c->GetCellPosition();
  c->targetCellPosition = nullptr;
  SnapYaw(free ? 45.0f : rotationDegree);
  // The duration is shared out over the planned cells: 0.8 seconds for four cells gives 0.2 each.
  // An empty path counts as one cell to avoid dividing by zero.
  const float cellDuration = runDuration / static_cast<float>(std::max<std::size_t>(chargePath.size(), 1));

  CellPtr forward = nullptr;
  bool cancel = false;
  bool rootInterrupted = false;
  bool destinationReached = false;
  bool undoFailed = false;
  // Used only under free movement. A failed rollback is remembered, because the code after the
  // loop must then leave the body alone.
  const auto undo = [&] {
    if (!enemy->RollbackSchemeEightChargeStep()) undoFailed = true;
  };
  // During a grid step both the cell being left and the one being entered are marked, so both have
  // to be freed.
  const auto releaseCells = [&] {
    Release(c->lastOccupiedCell, c);
    Release(c->targetCellPosition, c);
  };
  // A step that cannot go on: free movement undoes its reservation, the grid run frees its cells.
  const auto abandonStep = [&] { free ? undo() : releaseCells(); };
  const auto arrived = [&](const Cell* cell) {
    return (transform().position() - enemy->GetSchemeEightCellPosition(cell)).Magnitude() <= kCellArrivalDistance;
  };
  float elapsed = 0.0f;
  int frames = 0;
  while (self) {
    // Checked before the other reasons to stop, so a charger that has arrived counts as arrived.
    // The last step is completed here, since the code for reached cells is not run again after the
    // break.
    if (free && c->isAlive && !c->deathStarted && destination && arrived(destination)) {
      destinationReached = true;
      if (forward && Cell::Same(forward, destination) && !enemy->CompleteSchemeEightChargeStep()) undo();
      break;
    }
    if (++frames >= kFrameLimit) {
      abandonStep();
      engine::Log::Info("Break 100000 ");
      break;
    }
    // Death ends the routine at once: cells and reservation are given back, and neither the
    // settling nor the strike takes place.
    if (!c->isAlive || (free && c->deathStarted)) {
      if (free) enemy->RollbackSchemeEightChargeStep();
      releaseCells();
      c->targetCellPosition = nullptr;
      if (free) ClearSchemeEightEnemyChargePlan();
      co_return;
    }
    // A root does not halt the body between two cells. The step under way is finished, and the run
    // is cancelled once the next cell is reached.
    if (c->rooted) {
      rootInterrupted = true;
      turnOff = true;
    }
    const bool reached = forward && (free ? arrived(forward) : Cell::Same(c->GetCellPosition(), forward));
    if (!forward || reached) {
      // A reached cell is taken even when the run must stop there: undoing the step would carry
      // the body back a whole cell.
      if (free && reached && !enemy->CompleteSchemeEightChargeStep()) {
        undo();
        cancel = true;
        break;
      }
      // Freezing and stunning cancel the run only at a cell boundary. Between cells they merely
      // hold the body still, and the step goes on when they end.
      if (c->frozen || c->stunned || rootInterrupted) {
        cancel = true;
        turnOff = true;
      } else if (reached && !free) {
        // lastOccupiedCell still names the cell just left, because it is updated further down. A
        // cancelled run skips this and leaves both cells to abandonStep.
        Release(c->lastOccupiedCell, c);
      }
      CellPtr current = c->GetCellPosition();
      // The next cell follows from the current cell and orientation, not from chargePath, whose
      // length only sets the pace.
      forward = current ? grid->GetNeighbourCell(current, c->orientation) : nullptr;
      // The step is reserved before the body moves. If that is refused, the run is cancelled and
      // ends in this same pass.
      if (free && !cancel && forward && !enemy->BeginSchemeEightChargeStep(current, forward, transform().rotation()))
        cancel = true;
      startPoint = transform().position();
      elapsed = 0.0f;
    }
    if (!cancel && forward && LevelManager::IsInstanceSet()) {
      const CustomLevel* level = LevelManager::Instance().GetCurrentLevel();
      const CustomDestructable* destructible = level ? level->GetDestructableCell(forward) : nullptr;
      // A destructible in the next cell stops the run in front of it. On the grid the strike
      // afterwards damages it.
      if (destructible && destructible->IsDestructable()) cancel = true;
    }
    if (!forward) break;
    const bool walkable = forward->walkable;
    // Checked again in each frame and not just at the start of a step, since someone else may take
    // the cell while the charger is on its way.
    const bool occupied = forward->IsOccupiedByAnotherEntity(c);
    if (walkable && !occupied && !cancel) {
      c->targetCellPosition = forward;
      c->lastOccupiedCell = c->GetCellPosition();
      // A free-movement run has already reserved the cell through its enemy controller, so only
      // the grid run marks it here.
      if (!free) grid->SetCellOccupied(forward, c);
    } else {
      abandonStep();
      LogChargeStepBreak(forward, destination, cancel, walkable, occupied);
      break;
    }
    // Moves in a straight line at the height where the step began. With 0.05 of 0.2 seconds gone,
    // t is 0.25, and a step from x 2 to x 3 stands at 2.25.
    const float t = std::clamp(elapsed / cellDuration, 0.0f, 1.0f);
    const engine::Vec3 aim = forward->GetPos();
    const engine::Vec3 next{startPoint.x + (aim.x - startPoint.x) * t, startPoint.y,
                            startPoint.z + (aim.z - startPoint.z) * t};
    // Tested before the position is written, so a blocked movement leaves the body at its last
    // clear place.
    if (free && !enemy->IsSchemeEightChargeMotionClear(next)) {
      undo();
      cancel = true;
      break;
    }
    transform().SetPosition(next);
    // The cap keeps one long frame from carrying the body far along the step. While frozen or
    // stunned no time is added, so the position holds.
    if (!c->frozen && !c->stunned) elapsed += std::min(engine::Time::deltaTime(), MAX_STEP_FRAME_TIME);
    co_await engine::NextFrame{};
  }
  engine::Log::Info("Charge after while loop");

  if (!self) co_return;
  CharacterModel* model = c->model.Get();
  // The step could not be undone: the enemy controller settles the reserved step itself.
  if (free && undoFailed && enemy->hasSchemeEightStepReservation) {
    c->movingForward = false;
    if (model) model->AnimationEnd(model->A__CHARGE);
    co_return;
  }
  // The order matters: the paths of other enemies are recalculated from the final occupancy, and
  // the strike looks for the cell ahead of the one taken here.
  SettleChargeEndCell(*this, c, grid);
  RecalculateEnemyPaths();
  if (turnOff && model) model->AnimationEnd(model->A__CHARGE);

  const bool hitCharacter =
      StrikeAtChargeEnd(*this, c, grid, free, rootInterrupted, destinationReached ? destination : nullptr);
  engine::Log::Info("Charge before ai controller");
  // A path found before the charge starts from a cell the enemy has since left.
  if (enemy) enemy->path.clear();
  c->movementStarted = false;
  c->movingForward = false;

  while (self && (c->frozen || c->stunned)) co_await engine::NextFrame{};
  if (!self) co_return;
  // Only a strike on a character holds the charger for another second before it becomes idle.
  if (hitCharacter) co_await platform::Scheduler::WaitForSeconds(1.0f);
  if (!self) co_return;
  c->SetIdle();
  // Cleared last because the strike still needs the planned target and direction.
  ClearSchemeEightEnemyChargePlan();
  engine::Log::Info("Charge end");
}

// Confirms that the hero is still where the charge can hit: in a forward cell, ahead in the lane,
// attackable and in reach. It also turns the charger toward the hero, even when the final reach
// test then fails.
bool CustomController::IsSchemeEightEnemyChargeStrikeAllowed(CustomCharacter* hero, const Cell* reachedDestination) {
  CustomCharacter* c = character.Get();
  if (!c || !c->isAlive || c->deathStarted || c->rooted || c->stunned || c->frozen) return false;
  if (!CustomCharacter::HeroOf(hero) || !hero->isAlive || hero->deathStarted) return false;
  // A run that ended early is judged from the cell the charger actually stands on, not from the
  // planned destination.
  const Cell* origin = reachedDestination ? reachedDestination : c->GetCellPosition();
  if (!IsSchemeEightChargeTargetInForwardCells(origin, schemeEightEnemyChargeDirection, hero) ||
      !IsSchemeEightChargeTargetAheadOfTravel(transform().position(), schemeEightEnemyChargeDirection, hero) ||
      !CustomUtils::IsCharacterAttackable(c, hero))
    return false;
  const engine::Vec3 toHero = Flat(hero->transform().position() - c->transform().position());
  // Almost on top of each other there is no usable direction to normalise, so the charger keeps
  // its facing.
  if (toHero.Magnitude() > 0.01f) {
    c->transform().SetRotation(engine::Quat::LookRotation(toHero.Normalized(), engine::Vec3::up()));
    SnapYaw(45.0f);
    // Read after the snap so that the orientation matches the heading the body finally has.
    c->orientation = OrientationMethods::GetOrientationByRotationDegree(Wrap360(c->transform().eulerAngles().y));
    c->targetOrientation = c->orientation;
  }
  return CustomUtils::IsWithinSchemeEightEnemyBasicMeleeReach(c, hero);
}

}  // namespace game
