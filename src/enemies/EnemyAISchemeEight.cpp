// Free movement (control scheme 8): whether a monster runs those branches, its smooth turn and
// facing lock, and which reach or clearance query decides its melee and ranged attacks.
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/ThrownProjectiles.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Time.h"
#include "foundation/CustomUtils.h"
#include "schemeeight/EnemySchemeEightPursuit.h"
#include "schemeeight/SchemeEightGeometry.h"

namespace game {

namespace {

using schemeeight::kDegenerateSqrLength;

engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

float WrapDegrees(float degrees) {
  // fmod keeps the sign, so -90 stays -90 and becomes 270 with the next line.
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  return wrapped;
}

// Shots of rocks and spells without their own clearance shape look from head to head.
bool HasRaisedSightLine(const CustomCharacter& monster, const CustomCharacter& target) {
  const engine::Vec3 up{0.0f, schemeeight::kHeadHeight, 0.0f};
  return CustomUtils::HasSchemeEightCombatLineOfSight(monster.transform().position() + up,
                                                      target.transform().position() + up, &target.transform());
}

// Decides which pairs use the special enemy reach: a hostile monster against a hero, or a pet
// pairing. Other pairs use the general melee reach.
bool IsSchemeEightMeleePair(const CustomCharacter* attacker, const CustomCharacter* target) {
  const auto* enemy = CustomCharacter::EnemyOf(attacker);
  if (!enemy || !target) return false;
  return (!enemy->friendly && CustomCharacter::HeroOf(target)) ||
         CustomUtils::IsSchemeEightPetMeleePair(attacker, target);
}

bool IsUsable(const engine::Component* component) { return component && component->isActiveAndEnabled(); }

}  // namespace

bool EnemyAIController::IsSchemeEightActive() const {
  RuntimeState& shared = Shared();
  const int frame = engine::Runtime::Current().frameCount();
  // The first caller in a frame asks for the control scheme and the others reuse its answer, so
  // they agree within a frame.
  if (shared.schemeEightPlayerStateFrame != frame) {
    shared.schemeEightPlayerStateForFrame = CustomUtils::IsSchemeEightControlSchemeActive();
    shared.schemeEightPlayerStateFrame = frame;
  }
  const CustomCharacter* c = character.Get();
  // Hostile monsters follow the player's control scheme; friendly ones need the extra permission
  // as well.
  return c && (!c->friendly || schemeEightMovementEnabledForFriendly) && shared.schemeEightPlayerStateForFrame;
}

// Looks up the character itself, since it may be called before that reference is set. On a hostile
// monster it has no effect.
void EnemyAIController::EnableSchemeEightMovementForFriendly() {
  if (!character.Get()) character = GetComponentInParent<CustomCharacter>();
  if (const CustomCharacter* c = character.Get(); c && c->friendly) schemeEightMovementEnabledForFriendly = true;
}

void EnemyAIController::HandleSchemeEightTransition(bool schemeEightActive) {
  // Reacts only to the change from on to off, so it must compare before the stored value is
  // updated.
  if (wasSchemeEightActive && !schemeEightActive) {
    schemeEightAlignmentPending = true;
    SchemeEightPursuit().ClearSchemeEightPursuit();
  }
  wasSchemeEightActive = schemeEightActive;
  const CustomCharacter* c = character.Get();
  // A step under way finishes first; the snap waits for it.
  const bool stepping = c && c->movementStarted;
  // The pending flag outlives this call, so a step that delays the snap does not cancel it. If
  // free movement returns first, the snap is held back.
  if (!schemeEightActive && schemeEightAlignmentPending && !stepping) {
    RestoreCardinalAlignment();
    schemeEightAlignmentPending = false;
  }
}

void EnemyAIController::RestoreCardinalAlignment() {
  CustomCharacter* c = character.Get();
  if (!c || !c->isAlive) return;
  static constexpr Orientation kQuarters[] = {Orientation::EAST, Orientation::SOUTH, Orientation::WEST,
                                              Orientation::NORTH};
  // Rounds to the nearest quarter, with yaw 0 as EAST: 130 gives floor(1.44 + 0.5) = 1, SOUTH; 320
  // gives floor(3.56 + 0.5) = 4, which the remainder turns into 0, EAST.
  const float yaw = WrapDegrees(c->transform().eulerAngles().y);
  const Orientation snapped = kQuarters[static_cast<int>(std::floor(yaw / 90.0f + 0.5f)) % 4];
  c->transform().SetRotation(engine::Quat::Euler(0.0f, OrientationMethods::GetRotationDegree(snapped), 0.0f));
  // Both fields must match the new rotation, because the grid code finds forward, left and right
  // from the orientation.
  c->orientation = snapped;
  c->targetOrientation = snapped;
  // The old route was made for free movement and may contain diagonal steps. A living target gets
  // a new one at once, outside the rate limit.
  path.clear();
  if (CustomCharacter* target = targetCharacter.Get(); target && target->isAlive)
    FindPath(target->GetCellPosition(), true, false);
}

Orientation EnemyAIController::GetClosestEightWayOrientation(float degrees) {
  static constexpr Orientation kEighths[] = {Orientation::EAST,  Orientation::SOUTHEAST, Orientation::SOUTH,
                                             Orientation::SOUTHWEST, Orientation::WEST, Orientation::NORTHWEST,
                                             Orientation::NORTH, Orientation::NORTHEAST};
  // The same rounding in steps of 45: 100 gives floor(2.22 + 0.5) = 2, SOUTH, and 350 gives 8,
  // which wraps to 0, EAST.
  return kEighths[static_cast<int>(std::floor(WrapDegrees(degrees) / 45.0f + 0.5f)) % 8];
}

bool EnemyAIController::IsSchemeEightCornerSafeStep(const Cell* from, const Cell* to) {
  // Only diagonal steps can cut a corner. Missing cells also give true, so callers must check for
  // them on their own.
  if (!from || !to || !CustomUtils::AreSchemeEightCellsDiagonal(from, to)) return true;
  return !CustomUtils::IsSchemeEightCornerBlockedDiagonal(DataModel::InstanceIfSet(), from, to);
}

void EnemyAIController::LockSchemeEightFacing() {
  if (IsSchemeEightActive()) facingLocked = true;
}

// Unlocks the facing if it can, then turns the monster toward its target by this frame's share.
// The lock is tested first so that turning resumes in the very call that releases it.
void EnemyAIController::UpdateSchemeEightCombatFacing() {
  CustomCharacter* c = character.Get();
  if (facingLocked && c && c->idle && !c->attackStarted && !c->rangedAttackStarted && !c->blockStarted &&
      !c->blocking && !c->chargeRequested)
    facingLocked = false;
  // A requested charge with nothing under way is cleared before the test below, which would
  // otherwise keep the monster from turning.
  if (c && c->chargeRequested && c->idle && !c->movementStarted && !c->attackStarted && !c->rangedAttackStarted)
    ClearStaleSchemeEightEnemyCharge();
  CustomCharacter* target = targetCharacter.Get();
  if (!c || !c->isAlive || c->frozen || c->stunned || c->movementStarted || c->chargeRequested || facingLocked ||
      !target || !target->isAlive)
    return;
  // An unseen hunted hero is looked for where the hunt leads, not where it really is.
  engine::Vec3 aim = target->transform().position();
  // The end of the hunt's route is preferred, then the last cell where the hero was known to be.
  // With neither, the monster keeps its facing and does not give away that it knows more.
  if (target == schemeEightPursuitTarget.Get() && !c->CanSee(target)) {
    if (const Cell* remembered = schemeEightPursuitRouteDestination ? schemeEightPursuitRouteDestination
                                                                     : schemeEightLastKnownPlayerCell)
      aim = remembered->position;
    else
      return;
  }
  const engine::Vec3 direction = Flat(aim - c->transform().position());
  // Standing practically on the aim point leaves no direction to normalize.
  if (direction.SqrMagnitude() < kDegenerateSqrLength) return;
  const engine::Quat desired = engine::Quat::LookRotation(direction.Normalized(), engine::Vec3::up());
  // The dot product is taken as an absolute value because a quaternion and its negative are the
  // same rotation. Nearly aligned, it snaps; otherwise the turn is capped by time: at 180 degrees
  // per second, a frame of 0.02 seconds allows 3.6 degrees.
  const engine::Quat current = c->transform().rotation();
  const engine::Quat turned =
      std::fabs(engine::Quat::Dot(current, desired)) > 0.999999f
          ? desired
          : engine::Quat::RotateTowards(current, desired, schemeEightTurnDegreesPerSecond * engine::Time::deltaTime());
  c->transform().SetRotation(turned);
  // Taken from the rotation actually reached, not the desired one, so the grid orientation follows
  // the visible facing through the turn.
  const Orientation eightWay = GetClosestEightWayOrientation(turned.EulerAngles().y);
  c->orientation = eightWay;
  c->targetOrientation = eightWay;
}

// Gives the full rotation toward the target at once, regardless of how far the monster has turned.
// Without a target or a usable direction it returns the present rotation.
engine::Quat EnemyAIController::GetSchemeEightAimRotation(const CustomCharacter* target) const {
  const CustomCharacter* c = character.Get();
  if (!c) return transform().rotation();
  if (!target) return c->transform().rotation();
  const engine::Vec3 direction = Flat(target->transform().position() - c->transform().position());
  if (direction.SqrMagnitude() <= kDegenerateSqrLength) return c->transform().rotation();
  return engine::Quat::LookRotation(direction.Normalized(), engine::Vec3::up());
}

// ---- Melee reach ----

bool EnemyAIController::IsSchemeEightEnemyBasicMeleeRange(const CustomCharacter* target) const {
  const CustomCharacter* c = character.Get();
  if (!IsSchemeEightActive() || !IsSchemeEightMeleePair(c, target) || !target->isAlive) return false;
  return CustomUtils::IsWithinSchemeEightEnemyBasicMeleeReach(c, target);
}

bool EnemyAIController::IsSchemeEightMeleeRange(const CustomCharacter* target) const {
  const CustomCharacter* c = character.Get();
  // Special pairs get the enemy reach, which is false outside free movement. The general test
  // below also needs a forward collider.
  if (IsSchemeEightMeleePair(c, target)) return IsSchemeEightEnemyBasicMeleeRange(target);
  return target && target->isAlive && forwardCollider.Get() && CustomUtils::IsWithinBasicMeleeReach(c, target, 0.0f);
}

bool EnemyAIController::IsSchemeEightMeleeCellInRange(const CustomCharacter* attacker, const CustomCharacter* target,
                                                      engine::Vec3 cellCenter, std::optional<bool> allowCorner) {
  if (!attacker || !target || !target->isAlive) return false;
  // Judges an imagined pose: the attacker at the cell centre, already facing the target. With the
  // target on that centre there is no direction, so the present rotation is used.
  const engine::Vec3 offset = Flat(target->transform().position() - cellCenter);
  const engine::Quat facing = offset.SqrMagnitude() <= kDegenerateSqrLength
                                  ? attacker->transform().rotation()
                                  : engine::Quat::LookRotation(offset.Normalized(), engine::Vec3::up());
  if (IsSchemeEightMeleePair(attacker, target))
    return CustomUtils::IsWithinSchemeEightEnemyBasicMeleeReachAtPose(attacker, target, cellCenter, facing,
                                                                      allowCorner);
  return CustomUtils::IsWithinBasicMeleeReachAtPose(attacker, target, cellCenter, facing);
}

// Uses the cell's centre but the monster's own height, so the imagined pose is not raised or
// lowered. The cell must not be null.
engine::Vec3 EnemyAIController::GetSchemeEightCellPosition(const Cell* cell) const {
  const CustomCharacter* c = character.Get();
  const float height = c ? c->transform().position().y : transform().position().y;
  return {cell->position.x, height, cell->position.z};
}

bool EnemyAIController::CanAttackFromCurrentSchemeEightCell() const {
  CustomCharacter* c = character.Get();
  const CustomCharacter* target = targetCharacter.Get();
  // Tries the true position first, then the centre of its own cell, since a freely moving monster
  // may stand off-centre. The empty option gives the reach query no corner choice.
  if (IsSchemeEightMeleeRange(target)) return true;
  const Cell* own = c ? c->GetCellPosition() : nullptr;
  return own && IsSchemeEightMeleeCellInRange(c, target, GetSchemeEightCellPosition(own), std::nullopt);
}

bool EnemyAIController::CanAttackTargetInSchemeEight(const CustomCharacter* target) const {
  if (!IsSchemeEightActive() || !target || !target->isAlive) return false;
  if (IsSchemeEightEnemyBasicMeleeRange(target)) return true;
  // The ranged half ignores cooldowns, so true can mean a clear shot that is not ready yet.
  return hasRangedAttack && CanShootSchemeEightAware(const_cast<CustomCharacter*>(target));
}

// Allows a corner attack on the current target in one cell for two seconds: set at 10, it holds
// until just before 12. A null cell withdraws it.
void EnemyAIController::SetSchemeEightCornerAttackAllowance(const Cell* targetCell) {
  if (!targetCell) {
    schemeEightCornerAttackTarget = nullptr;
    return;
  }
  schemeEightCornerAttackTarget = targetCharacter;
  schemeEightCornerAttackCellX = targetCell->dataX;
  schemeEightCornerAttackCellY = targetCell->dataY;
  schemeEightCornerAttackUntil = Now() + 2.0f;
}

bool EnemyAIController::IsSchemeEightCornerAttackAllowed(const CustomCharacter* target) const {
  // The null test matters: a withdrawn allowance stores no target, which a null argument would
  // otherwise match.
  if (!target || target != schemeEightCornerAttackTarget.Get() || Now() >= schemeEightCornerAttackUntil) return false;
  const DataModel* grid = DataModel::InstanceIfSet();
  if (!grid) return false;
  // The cell is looked up from where the target is now, so the allowance stops applying as soon as
  // it leaves that cell.
  const Cell* cell =
      grid->GetCellAtPosition(CustomCharacter::GetFreeMovementCellLookupPosition(target->transform().position()));
  return cell && cell->dataX == schemeEightCornerAttackCellX && cell->dataY == schemeEightCornerAttackCellY;
}

// ---- Ranged reach ----

bool EnemyAIController::IsSchemeEightRangedInRange(const CustomCharacter* target) const {
  // Measures the full distance, height included, and the limit itself still counts as in range.
  // Callers rely on true to mean that both characters exist.
  const CustomCharacter* c = character.Get();
  return c && target && target->isAlive &&
         engine::Vec3::Distance(c->transform().position(), target->transform().position()) <=
             SCHEME_EIGHT_RANGED_MAX_DISTANCE;
}

bool EnemyAIController::HasSchemeEightShotClearance(const engine::SceneObject* projectileTemplate,
                                                    const engine::Transform* spawn, const CustomCharacter* target,
                                                    engine::Quat aim) const {
  const CustomCharacter* c = character.Get();
  if (!c || !target || !projectileTemplate) return false;
  // Rocks are judged by the line from head to head; other shots by their template's clearance
  // along the aim.
  if (projectileTemplate->GetComponent<RockProjectile>()) return HasRaisedSightLine(*c, *target);
  return CustomUtils::HasSchemeEightProjectileClearance(
      c, target, projectileTemplate, CustomUtils::GetSchemeEightEnemyProjectileOrigin(c, spawn), aim);
}

bool EnemyAIController::IsSchemeEightProjectileActionUsable(EnemyShootProjectileAction* action,
                                                            const CustomCharacter* target, engine::Quat aim) const {
  // IsUsable also rejects null, so it has to come before the calls on the action. Shockwaves are a
  // kind of projectile action but are left out, and CanUse makes this a test of shots that are
  // ready now.
  if (!IsUsable(action) || dynamic_cast<EnemyShockwaveAction*>(action) || !action->CanUse() ||
      !IsSchemeEightRangedInRange(target))
    return false;
  if (!action->projectileTemplate.Get() || !action->spawnTransform.Get()) return false;
  return HasSchemeEightShotClearance(action->projectileTemplate.Get(), action->spawnTransform.Get(), target, aim);
}

bool EnemyAIController::IsSchemeEightSpellActionUsable(EnemyShootSpellAction* action, const CustomCharacter* target,
                                                       engine::Quat aim) const {
  if (!IsUsable(action) || !action->CanUse() || !IsSchemeEightRangedInRange(target)) return false;
  // A nova, or a spell without a template, has no shot to measure and needs only the raised line
  // of sight below. The dereferences there rest on the range test above.
  if (!dynamic_cast<EnemyShootSpellNovaAction*>(action) && action->spellTemplate.Get()) {
    if (!action->spawnTransform.Get()) return false;
    return HasSchemeEightShotClearance(action->spellTemplate.Get(), action->spawnTransform.Get(), target, aim);
  }
  return HasRaisedSightLine(*character.Get(), *target);
}

// Asks whether a projectile or spell can be used at this moment; CanShootSchemeEightAware leaves
// readiness out.
bool EnemyAIController::TryFindSchemeEightRangedCandidate(const CustomCharacter* target, engine::Quat aim) const {
  for (const auto& action : projectileActions)
    if (IsSchemeEightProjectileActionUsable(action.Get(), target, aim)) return true;
  for (const auto& action : spellActions)
    if (IsSchemeEightSpellActionUsable(action.Get(), target, aim)) return true;
  return false;
}

// Looks at readiness alone: neither a target nor range or sight is considered.
bool EnemyAIController::HasReadyDistantCast() const {
  for (const auto& action : castActions)
    if (EnemyCastSpellAction* cast = action.Get(); cast && cast->CanUse(false)) return true;
  return false;
}

bool EnemyAIController::CanShootSchemeEightAware(CustomCharacter* target) const {
  CustomCharacter* c = character.Get();
  if (!c) return false;
  // On the grid, the character's own test decides and none of the clearance code runs.
  if (!IsSchemeEightActive()) return c->CanShoot(target);
  // Also rejects a null or dead target before it is dereferenced below.
  if (!IsSchemeEightRangedInRange(target)) return false;
  const engine::Quat aim = GetSchemeEightAimRotation(target);
  // Tells a monster with no measurable shot from one whose shots are all blocked.
  bool tried = false;
  // Cooldowns do not count here: only whether some shot of the monster could get through.
  const auto clear = [&](const engine::SceneObject* shot, const engine::Transform* spawn) {
    tried = true;
    return CustomUtils::HasSchemeEightProjectileClearance(
        c, target, shot, CustomUtils::GetSchemeEightEnemyProjectileOrigin(c, spawn), aim);
  };
  for (const auto& ref : projectileActions) {
    EnemyShootProjectileAction* action = ref.Get();
    if (!IsUsable(action) || dynamic_cast<EnemyShockwaveAction*>(action) || !action->projectileTemplate.Get() ||
        !action->spawnTransform.Get())
      continue;
    if (clear(action->projectileTemplate.Get(), action->spawnTransform.Get())) return true;
  }
  for (const auto& ref : spellActions) {
    EnemyShootSpellAction* action = ref.Get();
    // Novas are passed over without setting tried, so a monster that has nothing else is judged by
    // the line of sight at the end.
    if (!IsUsable(action) || dynamic_cast<EnemyShootSpellNovaAction*>(action) || !action->spellTemplate.Get() ||
        !action->spawnTransform.Get())
      continue;
    if (clear(action->spellTemplate.Get(), action->spawnTransform.Get())) return true;
  }
  // One blocked shot is enough to make this false, even with a free line between the heads; the
  // line decides only when no shot was measured.
  return !tried && HasRaisedSightLine(*c, *target);
}

}  // namespace game
