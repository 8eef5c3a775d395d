// Which way the free-moving hero faces for its attacks and skills: the turning primitive, the
// camera heading, the start of each skill's facing and the frame's facing step that keeps it.
#include <cmath>
#include <limits>

#include "characters/CustomStateMachine.h"
#include "characters/PlayerCharacter.h"
#include "combat/AreaSpellActions.h"
#include "combat/CustomAttack.h"
#include "combat/LightningHandsAction.h"
#include "combat/WardenCharacter.h"
#include "enemies/EnemyCharacter.h"
#include "engine/render/Camera.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightAimMemory.h"
#include "schemeeight/SchemeEightCameraTurns.h"
#include "schemeeight/SchemeEightQuickTurn.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/SchemeEightTargetAccess.h"
#include "world/AbstractDestructable.h"

namespace game {

namespace {

// Facing is split between starting and keeping it. The Begin methods clear competing facings,
// raise a flag of their own and pick a target or direction, most of them turning the hero at once.
// UpdateSchemeEightTargetFacing then reads those flags in a fixed order of priority and turns the
// hero by a limited step, so the first branch that applies decides the frame. These turns go
// mainly through RotateSchemeEightTowardsTargetOrCamera, which does nothing while a charge is
// prepared or active. Directions are used without their height, and headings are degrees from +z
// towards +x.
constexpr float kSnap = std::numeric_limits<float>::max();

engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

// The target comes first, then the fallback direction, then the view. A zero fallbackDirection
// means that the caller has none, which is also what leaving the argument out does in the calls
// here.
void PlayerController::RotateSchemeEightTowardsTargetOrCamera(const engine::Transform* target, float maxDegreesDelta,
                                                              engine::Vec3 fallbackDirection) {
  PlayerCharacter* hero = player.Get();
  engine::SceneObject* rig = hero ? hero->cameraBack.Get() : nullptr;
  if (!CustomUtils::IsFreeMovement(hero) || !rig || schemeEightChargePrepared || schemeEightChargeActive) return;
  const bool noFallback = fallbackDirection.SqrMagnitude() <= engine::Mathf::Epsilon;
  // Under unified targeting the camera alone does not turn the hero: without target, fallback or
  // active camera aim it keeps its heading.
  if (!target && noFallback && CustomConstants::SCHEME_EIGHT_UNIFIED_TARGETING && !IsSchemeEightCameraAimActive())
    return;
  engine::Vec3 wanted;
  if (target) {
    wanted = target->position() - hero->transform().position();
  } else if (!noFallback) {
    wanted = fallbackDirection;
  } else {
    const engine::Camera* camera = GetPlayerViewCamera();
    wanted = camera ? camera->transform().forward() : rig->transform().forward();
  }
  // A direction straight up or down, or a target exactly on the hero's position, holds no heading
  // to turn to.
  if (wanted.x == 0.0f && wanted.z == 0.0f) return;
  // Only the horizontal part is used, so a higher or lower target does not tilt the hero.
  ApplySchemeEightPlayerRotation(engine::Quat::LookRotation({wanted.x, 0.0f, wanted.z}), maxDegreesDelta);
}

// Falls back in steps: the rig's flattened forward, the rig's yaw when it looks straight up or
// down, the hero's yaw without a rig, and 0 without a hero.
float PlayerController::GetSchemeEightCameraHeading() const {
  const PlayerCharacter* hero = player.Get();
  if (!hero) return 0.0f;
  const engine::SceneObject* rig = hero->cameraBack.Get();
  if (!rig) return hero->transform().eulerAngles().y;
  const engine::Vec3 forward = Flat(rig->transform().forward());
  if (forward.SqrMagnitude() > 0.0f) {
    // With x before z, +z is 0 degrees and +x is 90. The arctangent gives negative angles for the
    // other half, so a view along -x comes out as -90 and is stored as 270.
    float heading = std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg;
    if (heading < 0.0f) heading += 360.0f;
    return heading;
  }
  return rig->transform().eulerAngles().y;
}

// The reverse of GetSchemeEightCameraHeading: 0 gives (0, 0, 1) and 90 gives (1, 0, 0), already of
// unit length.
engine::Vec3 PlayerController::GetSchemeEightHeadingDirection(float heading) {
  const float radians = heading * engine::Mathf::Deg2Rad;
  return {std::sin(radians), 0.0f, std::cos(radians)};
}

float PlayerController::GetSchemeEightFacingAngle(const engine::Component* target, engine::Vec3 desiredDirection) const {
  const PlayerCharacter* hero = player.Get();
  // Infinity makes a missing target fail a cone test, since it is larger than any limit.
  if (!engine::IsAlive(target) || !hero) return std::numeric_limits<float>::infinity();
  const engine::Vec3 offset = Flat(target->transform().position() - hero->transform().position());
  const float lengths = offset.Magnitude() * desiredDirection.Magnitude();
  // A target on the hero's position, or an empty direction, has no angle. It counts as faced
  // already, and the division by zero is avoided.
  if (lengths < 1e-15f) return 0.0f;
  // Rounding can push the cosine slightly past 1, for which the arc cosine is not a number. An
  // offset of (1, 0, 1) against (0, 0, 1) gives about 0.707 and so 45 degrees.
  const float cosine = std::clamp(engine::Vec3::Dot(offset, desiredDirection) / lengths, -1.0f, 1.0f);
  return std::acos(cosine) * engine::Mathf::Rad2Deg;
}

// Gives a unit vector, or zero when there is no view or it points almost straight up or down. The
// facing step passes the result on as a fallback direction, where zero again means none.
engine::Vec3 PlayerController::GetSchemeEightMeleeCameraDirection() const {
  const PlayerCharacter* hero = player.Get();
  const engine::Transform* t = nullptr;
  const engine::SceneObject* rig = hero ? hero->cameraBack.Get() : nullptr;
  if (rig) {
    const engine::Camera* camera = const_cast<PlayerController*>(this)->GetPlayerViewCamera();
    t = camera ? &camera->transform() : &rig->transform();
  } else if (const engine::Camera* main = engine::Camera::main()) {
    t = &main->transform();
  }
  if (!t) return {};
  const engine::Vec3 forward = Flat(t->forward());
  const float length = forward.Magnitude();
  return length > 1e-5f ? forward / length : engine::Vec3{};
}

// Each kind of target has its own test: enemies, other characters and destructibles. Null means
// that there is nothing to face, and the callers then turn to a remembered or fallback direction.
engine::Component* PlayerController::GetValidSchemeEightMeleeFacingTarget() {
  // After a kill the hero keeps the killing blow's heading instead of turning to the next target.
  engine::Vec3 holdAfterKill;
  if (cameraTurns().TryGetSchemeEightHoldAfterKillDirection(holdAfterKill)) return nullptr;
  const PlayerCharacter* hero = player.Get();
  engine::Component* target = hero ? hero->targetCharacter.Get() : nullptr;
  if (!target) return nullptr;
  if (auto* enemy = CustomCharacter::EnemyOf(target))
    return CustomUtils::IsValidSchemeEightMeleeEnemyTarget(hero, enemy) ? enemy : nullptr;
  if (auto* other = dynamic_cast<CustomCharacter*>(target))
    return IsSchemeEightDirectMeleeTargetEligible(other) ? other : nullptr;
  return CustomUtils::IsValidSchemeEightMeleeDestructibleTarget(hero, schemeeight::AsDestructable(target)) ? target
                                                                                                     : nullptr;
}

// The flag goes up before the target is refreshed and the attack start is reported.
// UpdateSchemeEightTargetFacing lowers it once neither a melee nor a ranged attack is running.
void PlayerController::BeginSchemeEightOffensiveSkillFacing() {
  if (!CustomUtils::IsFreeMovement(player.Get())) return;
  EndSchemeEightDirectMeleeSkillFacing();
  EndSchemeEightShockwaveFacing();
  schemeEightOffensiveSkillFacing = true;
  RefreshSchemeEightSkillTarget(false);
  OnSchemeEightAttackStarted(true, nullptr, false);
}

// Answers whether the zones would hit the target if the hero already faced it, without turning the
// hero. One overlapping zone is enough; null zones are skipped, so with no zones the answer is
// false.
bool PlayerController::IsSchemeEightShockwaveTargetReachable(const CustomCharacter* target, const engine::Collider* c1,
                                                             const engine::Collider* c2,
                                                             const engine::Collider* c3) const {
  const PlayerCharacter* hero = player.Get();
  if (!hero || !target || !target->isAlive || target->deathStarted || !CustomUtils::IsCharacterAttackable(hero, target))
    return false;
  const engine::Vec3 offset = Flat(target->transform().position() - hero->transform().position());
  // A target right on the hero's position gives no heading to turn the zones to, so it counts as
  // out of reach.
  if (offset.x == 0.0f && offset.z == 0.0f) return false;
  // The turn from the hero's present rotation to the one facing the target. With the hero facing
  // +z and the target along +x it is a quarter turn, which carries a zone from 2 units ahead on +z
  // to 2 units along +x.
  const engine::Quat relative = engine::Quat::LookRotation(offset) * hero->transform().rotation().Inverse();
  const engine::Vec3 pivot = hero->transform().position();
  for (const engine::Collider* zone : {c1, c2, c3}) {
    if (!zone) continue;
    const engine::Vec3 position = pivot + relative * (zone->transform().position() - pivot);
    const engine::Quat rotation = relative * zone->transform().rotation();
    if (CustomUtils::IsCharacterBodyOverlappingAttackColliderAtPose(zone, position, rotation, target)) return true;
  }
  return false;
}

// Used for targets the zones cannot reach, so distance is not looked at here. A component that is
// neither a character nor a destructible is refused.
bool PlayerController::IsSchemeEightShockwaveFallbackTargetValid(const engine::Component* pick) const {
  if (!engine::IsAlive(pick)) return false;
  if (const auto* c = dynamic_cast<const CustomCharacter*>(pick))
    return c->isAlive && !c->deathStarted && CustomUtils::IsCharacterAttackable(character.Get(), c);
  // Destructibles may be struck by skills while intact.
  const auto* d = dynamic_cast<const AbstractDestructable*>(pick);
  return d && d->IsDestructable();
}

void PlayerController::BeginSchemeEightShockwaveFacing(engine::Component* action, engine::Collider* zone1,
                                                       engine::Collider* zone2, engine::Collider* zone3) {
  PlayerCharacter* hero = player.Get();
  if (!CustomUtils::IsFreeMovement(hero)) return;
  EndSchemeEightDirectMeleeSkillFacing();
  schemeEightOffensiveSkillFacing = false;
  IsSchemeEightSkillTargeting = true;
  // Lowers the targeting flag on leaving the method, by whichever way, so that it is up only while
  // this facing is being set up.
  struct Lower {
    bool& flag;
    ~Lower() { flag = false; }
  } lower{IsSchemeEightSkillTargeting};
  engine::Component* current = hero->targetCharacter.Get();
  engine::Component* target = current;
  PlayerControls* c = controls.Get();
  // An explicitly chosen target is kept as it is, without a reach test. Otherwise the current
  // target is preferred while a zone would reach it, and only then is the best reachable enemy
  // looked up.
  if (!c || !c->HasExplicitSchemeEightTarget()) {
    engine::Component* pick = nullptr;
    if (auto* ch = dynamic_cast<CustomCharacter*>(current); ch && IsSchemeEightShockwaveTargetReachable(ch, zone1, zone2, zone3))
      pick = ch;
    if (!pick)
      pick = CustomUtils::GetBestSchemeEightMeleeTarget(hero, [&](const EnemyCharacter* e) {
        return IsSchemeEightShockwaveTargetReachable(e, zone1, zone2, zone3);
      });
    // When nothing is in reach, the setting lets the hero still face its current target if that
    // one can be struck at all. With the setting off, pick is null and so is the target.
    if (!pick && CustomConstants::SCHEME_EIGHT_SHOCKWAVE_FACE_OUT_OF_REACH_TARGET)
      target = IsSchemeEightShockwaveFallbackTargetValid(current) ? current : nullptr;
    else
      target = pick;
  }
  schemeEightShockwaveFacingTarget = target;
  schemeEightShockwaveFacingAction = action;
  schemeEightShockwaveFacing = true;
  // The limit kSnap is the largest float, so no turn is cut short and the hero faces the target at
  // the start of the skill rather than over several frames.
  RotateSchemeEightTowardsTargetOrCamera(target ? &target->transform() : nullptr, kSnap);
  OnSchemeEightAttackStarted(true, target, true);
}

// Sets up the facing for three melee skills and ties its end to the hero's animation and state
// events.
void PlayerController::BeginSchemeEightDirectMeleeSkillFacing(Skill skill) {
  PlayerCharacter* hero = player.Get();
  if (!CustomUtils::IsFreeMovement(hero) || !hero->state) return;
  EndSchemeEightDirectMeleeSkillFacing();
  EndSchemeEightShockwaveFacing();
  const char* name = skill == Skill::WARDEN__CRUSHING_BLOW ? "CrushingBlow"
                     : skill == Skill::WARDEN__ASSAULT     ? "Assault"
                     : skill == Skill::WARDEN__SHIELD_BASH ? "ShieldBash"
                                                           : nullptr;
  // For any other skill the call stops here, but the earlier direct melee and shockwave facings
  // have already been ended.
  if (!name) return;
  schemeEightDirectMeleeSkillAnimationName = name;
  OnSchemeEightPlayerAction();
  schemeEightDirectMeleeSkillFacing = true;
  schemeEightOffensiveSkillFacing = false;
  CustomStateMachine* machine = hero->state.get();
  // The machine is remembered together with the subscription, because the handler belongs to this
  // very object and the hero's state is reached through an owning pointer.
  schemeEightDirectMeleeSkillStateMachine = machine;
  machine->OnAnimationStateEntered.Add([this](CustomStateBehavior* s) { OnSchemeEightDirectMeleeAnimationEntered(s); },
                                       this);
  hero->OnStateChange.Add([this](CustomCharacter* sender) { OnSchemeEightDirectMeleeStateChanged(sender); }, this);
  // The held movement direction is read once and used for both the target search and the fallback,
  // so the two agree.
  const engine::Vec3 direction = GetSchemeEightHeldMovementDirection();
  const auto* warden = WardenCharacter::Of(hero);
  CustomUtils::RefreshCameraCenteredMeleeTarget(hero, direction, warden && warden->CanUseUnarmedSkill(skill));
  CaptureSchemeEightMeleeFallback(direction);
  // This must follow the refresh and the capture above: it reads the target chosen by the one and
  // the fallback direction kept for the other.
  if (engine::Component* target = GetValidSchemeEightMeleeFacingTarget())
    RotateSchemeEightTowardsTargetOrCamera(&target->transform(), kSnap);
  else
    RotateSchemeEightTowardsTargetOrCamera(nullptr, kSnap, schemeEightMeleeFallbackDirection);
}

// Entering the skill's own state keeps the facing; a state with any other name means the skill's
// animation has been left. A null state is ignored.
void PlayerController::OnSchemeEightDirectMeleeAnimationEntered(const CustomStateBehavior* entered) {
  if (entered && entered->animationStateName != schemeEightDirectMeleeSkillAnimationName)
    EndSchemeEightDirectMeleeSkillFacing();
}

// Death and interruption end the facing without waiting for another animation state. Other state
// changes leave it alone.
void PlayerController::OnSchemeEightDirectMeleeStateChanged(const CustomCharacter* sender) {
  if (sender && (!sender->isAlive || sender->deathStarted || sender->interrupted)) EndSchemeEightDirectMeleeSkillFacing();
}

// A direction with a horizontal part is locked and faced at once. An empty one means aiming at a
// target, which is then refreshed here and followed by the last branch of
// UpdateSchemeEightTargetFacing.
void PlayerController::BeginSchemeEightActionFacing(engine::Vec3 direction) {
  PlayerCharacter* hero = player.Get();
  if (!CustomUtils::IsFreeMovement(hero)) return;
  EndSchemeEightShockwaveFacing();
  schemeEightActionFacingDirection = Flat(direction);
  if (schemeEightActionFacingDirection.SqrMagnitude() <= engine::Mathf::Epsilon) {
    // A tiny remainder is set to exact zero, so that later steps see no direction instead of a
    // heading made of rounding noise.
    schemeEightActionFacingDirection = {};
    // Raised here as well as in RefreshSchemeEightSkillTarget, which puts back the value it found.
    // So the flag is still up when the attack start is reported.
    IsSchemeEightSkillTargeting = true;
    struct Lower {
      bool& flag;
      ~Lower() { flag = false; }
    } lower{IsSchemeEightSkillTargeting};
    RefreshSchemeEightSkillTarget(false);
    OnSchemeEightAttackStarted(true, nullptr, false);
  } else {
    OnSchemeEightPlayerAction();
    ApplySchemeEightPlayerRotation(engine::Quat::LookRotation(schemeEightActionFacingDirection), kSnap);
    UpdateFreeMovementOrientation();
  }
  schemeEightActionFacing = true;
}

// Marks the resolving as ranged for the length of the call, then puts the earlier value back, so a
// nested call does not lower a flag that an outer one raised.
void PlayerController::BeginSchemeEightRangedActionFacing() {
  const bool earlier = IsSchemeEightRangedSkillResolving;
  IsSchemeEightRangedSkillResolving = true;
  struct Restore {
    bool& flag;
    bool value;
    ~Restore() { flag = value; }
  } restore{IsSchemeEightRangedSkillResolving, earlier};
  BeginSchemeEightActionFacing({});
}

void PlayerController::RefreshSchemeEightSkillTarget(bool rangedSkill) {
  // Holds both the references and the values from before the call; it is filled before the flags
  // change, and its destructor writes them back.
  struct Restore {
    bool& skill;
    bool& ranged;
    bool skillValue, rangedValue;
    ~Restore() {
      skill = skillValue;
      ranged = rangedValue;
    }
  } restore{IsSchemeEightSkillTargeting, IsSchemeEightRangedSkillResolving, IsSchemeEightSkillTargeting,
            IsSchemeEightRangedSkillResolving};
  IsSchemeEightSkillTargeting = true;
  // The argument can raise the ranged flag but not lower it. Thus
  // BeginSchemeEightRangedActionFacing keeps its mark although the call on the way passes false.
  IsSchemeEightRangedSkillResolving = IsSchemeEightRangedSkillResolving || rangedSkill;
  CustomUtils::RefreshCameraCenteredBowTarget(player.Get(), false);
}

// Picks the first target and the reference values but does not turn the hero;
// UpdateSchemeEightLightningHandsFacing does that in steps.
void PlayerController::BeginSchemeEightLightningHandsFacing(engine::Component* action) {
  PlayerCharacter* hero = player.Get();
  auto* hands = dynamic_cast<LightningHandsAction*>(action);
  if (!CustomUtils::IsFreeMovement(hero) || !hands) return;
  OnSchemeEightPlayerAction();
  ClearSchemeEightSteering();
  EndSchemeEightDirectMeleeSkillFacing();
  EndSchemeEightShockwaveFacing();
  schemeEightOffensiveSkillFacing = false;
  schemeEightLightningHandsFacing = true;
  schemeEightLightningHandsAction = action;
  schemeEightLightningHandsCameraSteeringActive = false;
  // This heading is the reference for later frames: the player counts as steering once the camera
  // has moved far enough from it. The fallback direction is made from the same heading.
  schemeEightLightningHandsInitialCameraHeading = GetSchemeEightCameraHeading();
  // A scan time of 0 lets the first scan run as soon as it is wanted, and clearing the reach
  // target discards an answer left from an earlier cast.
  schemeEightLightningHandsNextTargetScan = 0.0f;
  schemeEightLightningHandsReachTarget = nullptr;
  schemeEightLightningHandsFallbackDirection = GetSchemeEightHeadingDirection(schemeEightLightningHandsInitialCameraHeading);
  engine::Component* target = hero->targetCharacter.Get();
  const SchemeEightState& s = schemeEightState();
  // After the player has turned the camera by hand, or while camera aim is active, a target out of
  // view is dropped, so the hero does not turn back to something the player has looked away from.
  if (target && CustomConstants::SCHEME_EIGHT_RANGED_BEHIND_AFTER_MANUAL_TURN &&
      (s.schemeEightCameraZoneHeld ||
       engine::Time::time() - s.schemeEightLastManualCameraTime < CustomConstants::SCHEME_EIGHT_MANUAL_CAMERA_TURN_ACTIVE_SECONDS ||
       IsSchemeEightCameraAimActive()) &&
      !CustomUtils::IsSchemeEightComponentInView(hero, target))
    target = nullptr;
  if (target && !dynamic_cast<CustomCharacter*>(target) && !IsSchemeEightShockwaveFallbackTargetValid(target))
    target = nullptr;
  // If the kept target is not reachable, the action is asked for one along the camera heading.
  // That may also give none, and then the fallback direction is faced.
  if (!hands->IsSchemeEightFacingTargetReachable(target))
    target = hands->GetSchemeEightReachableTarget(schemeEightLightningHandsFallbackDirection, nullptr);
  schemeEightLightningHandsFacingTarget = target;
}

// Remembers the last answer for a short interval so that the reach test does not run in each
// frame. A negative answer is kept just like a positive one.
bool PlayerController::IsSchemeEightLightningHandsTargetReachable(engine::Component* target) {
  auto* hands = dynamic_cast<LightningHandsAction*>(schemeEightLightningHandsAction.Get());
  if (!hands) return false;
  if (!CustomConstants::SCHEME_EIGHT_LIGHTNING_HANDS_REACH_THROTTLE || !target) {
    schemeEightLightningHandsReachTarget = nullptr;
    return hands->IsSchemeEightFacingTargetReachable(target);
  }
  const float now = engine::Time::time();
  const auto* enemy = dynamic_cast<const CustomCharacter*>(target);
  const auto* destructible = dynamic_cast<const AbstractDestructable*>(target);
  // The stored answer holds only for the same target and while that target is active, alive and
  // not destroyed; otherwise the hero could go on facing something that is gone until the interval
  // ends.
  if (schemeEightLightningHandsReachTarget.Get() == target &&
      now - schemeEightLightningHandsReachTime < CustomConstants::SCHEME_EIGHT_LIGHTNING_HANDS_REACH_INTERVAL &&
      target->sceneObject().activeInHierarchy() && (!enemy || enemy->isAlive) &&
      (!destructible || !destructible->IsDestroyed()))
    return schemeEightLightningHandsReachResult;
  schemeEightLightningHandsReachResult = hands->IsSchemeEightFacingTargetReachable(target);
  schemeEightLightningHandsReachTarget = target;
  schemeEightLightningHandsReachTime = now;
  return schemeEightLightningHandsReachResult;
}

bool PlayerController::IsSchemeEightQuickTurnTurning() const { return quickTurn().IsAutomaticTurning(); }

void PlayerController::UpdateSchemeEightLightningHandsFacing() {
  auto* hands = dynamic_cast<LightningHandsAction*>(schemeEightLightningHandsAction.Get());
  PlayerCharacter* hero = player.Get();
  if (!hands || !hero) return;
  const float heading = GetSchemeEightCameraHeading();
  // While a quick turn moves the camera by itself, the reference moves along with it, so that the
  // automatic turn is not taken for steering by the player.
  if (CustomConstants::SCHEME_EIGHT_LIGHTNING_HANDS_NO_MID_CAST_TURN && IsSchemeEightQuickTurnTurning())
    schemeEightLightningHandsInitialCameraHeading = heading;
  const bool turned = std::fabs(SchemeEightAimMemory::DeltaAngle(schemeEightLightningHandsInitialCameraHeading, heading)) >=
                      SchemeEightActionSteeringActivationAngle;
  // Steering stays on once reached, even if the camera returns to its first heading; starting the
  // facing anew resets it.
  if (turned) schemeEightLightningHandsCameraSteeringActive = true;
  const bool steering = schemeEightLightningHandsCameraSteeringActive;
  engine::Vec3 direction = steering ? GetSchemeEightHeadingDirection(heading) : schemeEightLightningHandsFallbackDirection;
  // With this setting, steering gives up the target altogether, and the hero follows the camera
  // heading from this frame on.
  if (steering && CustomConstants::SCHEME_EIGHT_LIGHTNING_HANDS_CAMERA_STEER_RELEASES_TARGET)
    schemeEightLightningHandsFacingTarget = nullptr;
  engine::Component* target = schemeEightLightningHandsFacingTarget.Get();
  const bool reachable = target && IsSchemeEightLightningHandsTargetReachable(target);
  if (CustomConstants::SCHEME_EIGHT_LIGHTNING_HANDS_NO_MID_CAST_TURN) {
    if (target && !reachable) {
      // The hero keeps facing where it faces; it does not swing to another enemy.
      schemeEightLightningHandsFacingTarget = nullptr;
      const engine::Vec3 forward = Flat(hero->transform().forward()).Normalized();
      // The present heading becomes the fallback, so later frames hold it too. While the player
      // steers, the camera heading still decides the direction.
      schemeEightLightningHandsFallbackDirection = forward;
      if (!steering) direction = forward;
    }
  } else {
    // Without the setting against turning during the cast, a target is dropped when out of reach,
    // or, while steering, when it lies outside the cone around the camera heading.
    if (target && (!reachable || (steering && GetSchemeEightFacingAngle(target, direction) > SchemeEightActionTargetCone)))
      schemeEightLightningHandsFacingTarget = nullptr;
    const float now = engine::Time::time();
    // New targets are sought only while steering and at most once per interval. The present target
    // is handed to the search as well.
    if (steering && now >= schemeEightLightningHandsNextTargetScan) {
      schemeEightLightningHandsNextTargetScan = now + SchemeEightActionTargetScanInterval;
      schemeEightLightningHandsFacingTarget =
          hands->GetSchemeEightReachableTarget(direction, schemeEightLightningHandsFacingTarget.Get());
    }
  }
  const float step = SchemeEightTargetRotationSpeed * engine::Time::deltaTime();
  // The target is read again because the code above may have cleared or replaced it.
  if (engine::Component* t = schemeEightLightningHandsFacingTarget.Get())
    RotateSchemeEightTowardsTargetOrCamera(&t->transform(), step);
  else
    RotateSchemeEightTowardsTargetOrCamera(nullptr, step, direction);
}

// ---- The frame's facing step ----

void PlayerController::UpdateSchemeEightTargetFacing() {
  // The order of the branches below is their priority. Several flags can be up at once, and most
  // branches return, so moving one changes which facing wins.
  PlayerCharacter* hero = player.Get();
  CustomCharacter* ch = character.Get();
  // Outside free movement the facings are ended here, so that none is resumed by accident when
  // free movement returns.
  if (!CustomUtils::IsFreeMovement(hero) || !ch) {
    EndSchemeEightActionFacing();
    EndSchemeEightShockwaveFacing();
    schemeEightOffensiveSkillFacing = false;
    ClearSchemeEightSteering();
    ClearSchemeEightLightningHandsFacing();
    return;
  }
  // The turn limit in degrees for this frame, scaled by its duration so that the speed does not
  // depend on the frame rate. A speed of 600 would give 10 degrees in a frame of a sixtieth of a
  // second.
  const float step = SchemeEightTargetRotationSpeed * engine::Time::deltaTime();
  // A stunned or frozen hero does not turn in the branches that test this, yet they still return,
  // so no lower branch turns it instead.
  const bool held = ch->stunned || ch->frozen;
  if (IsSchemeEightLightningArrowActive() && schemeEightLightningArrowLocksFacing) {
    const engine::Vec3 d = schemeEightLightningArrowDirection;
    if (d.SqrMagnitude() > 0.0f) RotateSchemeEightTowardsTargetOrCamera(nullptr, step, d);
    return;
  }
  if (schemeEightChargePrepared || schemeEightChargeActive) return;
  if (schemeEightLightningHandsFacing) {
    if (!held) UpdateSchemeEightLightningHandsFacing();
    return;
  }
  if (ch->blockStarted || ch->blocking) {
    if (!held) UpdateSchemeEightBlockFacing();
    return;
  }
  // Reached only when neither lightning hands nor a block is facing. Those two return earlier, so
  // their steering lasts from frame to frame.
  ClearSchemeEightSteering();
  if (schemeEightActionFacing && schemeEightActionFacingDirection.SqrMagnitude() > engine::Mathf::Epsilon) {
    if (!held) RotateSchemeEightTowardsTargetOrCamera(nullptr, step, schemeEightActionFacingDirection);
    return;
  }
  if (schemeEightShockwaveFacing) {
    const auto* shockwave = dynamic_cast<const ShockwaveAction*>(schemeEightShockwaveFacingAction.Get());
    const bool running = ch->attackStarted || ch->rangedAttackStarted;
    // The attack flags may drop while the shockwave still has hits to deliver, so pending hits
    // keep the facing alive. Once it ends, control goes on to the branches below in the same
    // frame.
    if (!ch->usedAttack || ch->usedAttack->skill != Skill::WARDEN__SHOCKWAVE || (!running && !(shockwave && shockwave->HasPendingHits()))) {
      EndSchemeEightShockwaveFacing();
    } else {
      engine::Component* target = schemeEightShockwaveFacingTarget.Get();
      // A target killed by the skill is no longer followed. Null is passed instead, and the
      // turning primitive then decides by camera and settings.
      if (const auto* c = dynamic_cast<const CustomCharacter*>(target); c && !c->isAlive) target = nullptr;
      RotateSchemeEightTowardsTargetOrCamera(target ? &target->transform() : nullptr, step);
      return;
    }
  }
  if (schemeEightDirectMeleeSkillFacing || (schemeEightBasicMeleeFacing && ch->attackStarted)) {
    engine::Vec3 remembered;
    // The sources in order are a valid target, the remembered aim, the held stick or else the
    // camera while the attack input is latched, and the fallback captured earlier. Recording the
    // aim while there is a target is done here, ahead of the branch that asks for a remembered
    // one.
    if (engine::Component* target = GetValidSchemeEightMeleeFacingTarget()) {
      RecordSchemeEightAim(&target->transform());
      RotateSchemeEightTowardsTargetOrCamera(&target->transform(), step);
    } else if (TryGetSchemeEightRememberedAim(remembered)) {
      RotateSchemeEightTowardsTargetOrCamera(nullptr, step, remembered);
    } else if (const PlayerControls* c = controls.Get(); c && c->IsSchemeEightMeleeAttackInputLatched()) {
      engine::Vec3 stick = GetSchemeEightHeldMovementDirection();
      if (stick.SqrMagnitude() <= engine::Mathf::Epsilon) stick = GetSchemeEightMeleeCameraDirection();
      RotateSchemeEightTowardsTargetOrCamera(nullptr, step, Flat(stick));
    } else {
      RotateSchemeEightTowardsTargetOrCamera(nullptr, step, schemeEightMeleeFallbackDirection);
    }
    return;
  }
  const bool running = ch->attackStarted || ch->rangedAttackStarted;
  // This has to come before the test below, or a finished skill would keep the hero turning to its
  // target as if it were still attacking.
  if (schemeEightOffensiveSkillFacing && !running) schemeEightOffensiveSkillFacing = false;
  engine::Component* target = hero->targetCharacter.Get();
  if (schemeEightOffensiveSkillFacing || ch->rangedAttackStarted) {
    if (CanUseSchemeEightAimMemory())
      FaceSchemeEightRangedAim(target ? &target->transform() : nullptr, step);
    else
      RotateSchemeEightTowardsTargetOrCamera(target ? &target->transform() : nullptr, step);
    return;
  }
  // What remains is a plain attack, or an action facing that was begun without a direction. With
  // neither, the hero is not turned here.
  if (running || schemeEightActionFacing)
    RotateSchemeEightTowardsTargetOrCamera(target ? &target->transform() : nullptr, step);
}

}  // namespace game
