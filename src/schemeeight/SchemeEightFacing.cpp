// Which way the free-moving hero faces for its attacks and skills: the turning primitive, the
// camera heading, the start of each skill's facing and the frame's facing step that keeps it.
#include "schemeeight/SchemeEightFacing.h"

#include <cmath>
#include <limits>

#include "characters/CustomStateMachine.h"
#include "characters/PlayerCharacter.h"
#include "combat/AreaSpellActions.h"
#include "combat/CustomAttack.h"
#include "combat/LightningHandsAction.h"
#include "combat/ShootBowAction.h"
#include "combat/WardenCharacter.h"
#include "enemies/EnemyCharacter.h"
#include "engine/render/Camera.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightAimMemory.h"
#include "schemeeight/SchemeEightBowTarget.h"
#include "schemeeight/SchemeEightCameraTurns.h"
#include "schemeeight/SchemeEightFreeMovement.h"
#include "schemeeight/SchemeEightQuickTurn.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/SchemeEightTargetAccess.h"
#include "schemeeight/SchemeEightTargetCandidates.h"
#include "world/AbstractDestructable.h"

namespace game {

namespace {

// A controller without controls counts as outside scheme eight, so both lifecycle updates below
// then drop the facings they look after.
bool IsSchemeEight(const PlayerController& controller) {
  const PlayerControls* c = controller.controls.Get();
  return c && c->IsSchemeEight();
}

// As a turn limit this makes the clamped ratio in ApplySchemeEightPlayerRotation 1 for any angle,
// so the whole turn happens within the one call instead of over several frames.
constexpr float kSnap = std::numeric_limits<float>::max();

// The result keeps its horizontal length and is not normalised; a vertical vector becomes zero,
// which callers have to test before building a rotation from it.
engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

// Turns the hero by at most maxDegreesDelta towards the first of three things that exists: the
// target, the fallback direction, the camera's forward. A prepared or running charge owns the
// heading, so nothing is turned then.
void SchemeEightFacing::RotateSchemeEightTowardsTargetOrCamera(const engine::Transform* target, float maxDegreesDelta,
                                                               engine::Vec3 fallbackDirection) {
  PlayerCharacter* hero = hero_->player.Get();
  engine::SceneObject* rig = hero ? hero->cameraBack.Get() : nullptr;
  if (!CustomUtils::IsFreeMovement(hero) || !rig || hero_->schemeEightChargePrepared || hero_->schemeEightChargeActive)
    return;
  // A zero fallback stands for "none given"; a direction this short would not yield a usable
  // heading either.
  const bool noFallback = fallbackDirection.SqrMagnitude() <= engine::Mathf::Epsilon;
  // Under unified targeting the hero follows the bare camera only while camera aim is active.
  // Otherwise a call with neither target nor fallback leaves the heading alone.
  if (!target && noFallback && CustomConstants::SCHEME_EIGHT_UNIFIED_TARGETING &&
      !hero_->IsSchemeEightCameraAimActive())
    return;
  engine::Vec3 wanted;
  if (target) {
    wanted = target->position() - hero->transform().position();
  } else if (!noFallback) {
    wanted = fallbackDirection;
  } else {
    const engine::Camera* camera = hero_->GetPlayerViewCamera();
    wanted = camera ? camera->transform().forward() : rig->transform().forward();
  }
  // A target straight above or below, or a camera looking vertically, has no horizontal heading,
  // and LookRotation needs a direction that is not zero. The height is dropped on the next line so
  // the hero stays upright.
  if (wanted.x == 0.0f && wanted.z == 0.0f) return;
  ApplySchemeEightPlayerRotation(engine::Quat::LookRotation({wanted.x, 0.0f, wanted.z}), maxDegreesDelta);
}

// Yields the rig's heading in degrees from 0 up to 360, measured from +z towards +x. A forward of
// (1, 0, 0) gives 90; (-1, 0, 0) gives -90 from atan2 and so 270. Without a rig the hero's own yaw
// stands in, and without a hero the answer is 0.
float SchemeEightFacing::GetSchemeEightCameraHeading() const {
  const PlayerCharacter* hero = hero_->player.Get();
  if (!hero) return 0.0f;
  const engine::SceneObject* rig = hero->cameraBack.Get();
  if (!rig) return hero->transform().eulerAngles().y;
  const engine::Vec3 forward = Flat(rig->transform().forward());
  if (forward.SqrMagnitude() > 0.0f) {
    float heading = std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg;
    if (heading < 0.0f) heading += 360.0f;
    return heading;
  }
  // Reached only when the rig looks straight up or down and its flat forward has no length; the
  // yaw angle still tells a heading then.
  return rig->transform().eulerAngles().y;
}

// The inverse of GetSchemeEightCameraHeading: 0 gives (0, 0, 1) and 90 gives (1, 0, 0), a unit
// vector on the ground plane up to rounding.
engine::Vec3 SchemeEightFacing::GetSchemeEightHeadingDirection(float heading) {
  const float radians = heading * engine::Mathf::Deg2Rad;
  return {std::sin(radians), 0.0f, std::cos(radians)};
}

// The angle in degrees between the flat offset to the target and the desired direction, regardless
// of side. With the target at (0, 0, 2) from the hero and a desired direction of (1, 0, 0) it is
// 90. A missing hero or dead target gives infinity, which exceeds every finite cone.
float SchemeEightFacing::GetSchemeEightFacingAngle(const engine::Component* target,
                                                   engine::Vec3 desiredDirection) const {
  const PlayerCharacter* hero = hero_->player.Get();
  if (!engine::IsAlive(target) || !hero) return std::numeric_limits<float>::infinity();
  const engine::Vec3 offset = Flat(target->transform().position() - hero->transform().position());
  const float lengths = offset.Magnitude() * desiredDirection.Magnitude();
  // A target on the hero's own spot, or a zero desired direction, counts as straight ahead; this
  // also keeps the division below from dividing by zero.
  if (lengths < 1e-15f) return 0.0f;
  // Rounding can push the quotient slightly past 1, where acos would return NaN and every later
  // comparison with a cone would be false.
  const float cosine = std::clamp(engine::Vec3::Dot(offset, desiredDirection) / lengths, -1.0f, 1.0f);
  return std::acos(cosine) * engine::Mathf::Rad2Deg;
}

// Returns a unit direction on the ground plane, or zero when there is no view to read or it is
// nearly vertical. The view camera comes first, then the rig; the scene's main camera is asked
// only when there is no rig.
engine::Vec3 SchemeEightFacing::GetSchemeEightMeleeCameraDirection() const {
  const PlayerCharacter* hero = hero_->player.Get();
  const engine::Transform* t = nullptr;
  const engine::SceneObject* rig = hero ? hero->cameraBack.Get() : nullptr;
  if (rig) {
    const engine::Camera* camera = const_cast<PlayerController*>(hero_)->GetPlayerViewCamera();
    t = camera ? &camera->transform() : &rig->transform();
  } else if (const engine::Camera* main = engine::Camera::main()) {
    t = &main->transform();
  }
  if (!t) return {};
  const engine::Vec3 forward = Flat(t->forward());
  const float length = forward.Magnitude();
  // Below this length the flat part is mostly rounding noise, and dividing by it would blow that
  // noise up into an arbitrary heading. Callers must therefore cope with a zero vector.
  return length > 1e-5f ? forward / length : engine::Vec3{};
}

// Tests the hero's current target by the rule of its kind and returns it unchanged or null; it
// does not look for another one. Callers treat null as a cue to use the remembered aim or the
// fallback direction.
engine::Component* SchemeEightFacing::GetValidSchemeEightMeleeFacingTarget() {
  // After a kill the hero keeps the killing blow's heading instead of turning to the next target.
  engine::Vec3 holdAfterKill;
  if (hero_->cameraTurns().TryGetSchemeEightHoldAfterKillDirection(holdAfterKill)) return nullptr;
  const PlayerCharacter* hero = hero_->player.Get();
  engine::Component* target = hero ? hero->targetCharacter.Get() : nullptr;
  if (!target) return nullptr;
  // Enemies are characters too, so they are sorted out first: one that fails the enemy test ends
  // here with null and does not get a second chance under the rule for other characters.
  if (auto* enemy = CustomCharacter::EnemyOf(target))
    return s8bow::IsValidSchemeEightMeleeEnemyTarget(hero, enemy) ? enemy : nullptr;
  if (auto* other = dynamic_cast<CustomCharacter*>(target))
    return hero_->IsSchemeEightDirectMeleeTargetEligible(other) ? other : nullptr;
  return s8bow::IsValidSchemeEightMeleeDestructibleTarget(hero, schemeeight::AsDestructable(target)) ? target
                                                                                                           : nullptr;
}

// Switches to the offensive-skill facing by ending the two competing kinds first, then picks a
// target. It makes no turn itself: UpdateSchemeEightTargetFacing turns the hero step by step while
// the flag is up and lowers it once no melee or ranged attack is running.
void SchemeEightFacing::BeginSchemeEightOffensiveSkillFacing() {
  if (!CustomUtils::IsFreeMovement(hero_->player.Get())) return;
  EndSchemeEightDirectMeleeSkillFacing();
  EndSchemeEightShockwaveFacing();
  schemeEightOffensiveSkillFacing = true;
  RefreshSchemeEightSkillTarget(false);
  hero_->OnSchemeEightAttackStarted(true, nullptr, false);
}

// Answers whether any of the shockwave's zones would touch the target if the hero already faced
// it. The zones are tested at computed poses, so neither the hero nor the colliders move.
bool SchemeEightFacing::IsSchemeEightShockwaveTargetReachable(const CustomCharacter* target, const engine::Collider* c1,
                                                              const engine::Collider* c2,
                                                              const engine::Collider* c3) const {
  const PlayerCharacter* hero = hero_->player.Get();
  if (!hero || !target || !target->isAlive || target->deathStarted || !CustomUtils::IsCharacterAttackable(hero, target))
    return false;
  const engine::Vec3 offset = Flat(target->transform().position() - hero->transform().position());
  // A target directly above or below gives no heading to turn to, so it counts as out of reach.
  if (offset.x == 0.0f && offset.z == 0.0f) return false;
  // The world rotation that carries the hero's present rotation onto the one facing the target.
  // Applied to both the position and the rotation of a zone, it swings the zone around the hero's
  // position. With the hero at the origin facing +z and a zone at (0, 0, 2), a target towards +x
  // has that zone tested at (2, 0, 0).
  const engine::Quat relative = engine::Quat::LookRotation(offset) * hero->transform().rotation().Inverse();
  const engine::Vec3 pivot = hero->transform().position();
  for (const engine::Collider* zone : {c1, c2, c3}) {
    // An action may pass fewer than three zones; the absent ones are skipped, and with none at all
    // nothing is reachable.
    if (!zone) continue;
    const engine::Vec3 position = pivot + relative * (zone->transform().position() - pivot);
    const engine::Quat rotation = relative * zone->transform().rotation();
    if (CustomUtils::IsCharacterBodyOverlappingAttackColliderAtPose(zone, position, rotation, target)) return true;
  }
  return false;
}

// The test for a target that is only faced and need not be reached: alive and attackable for a
// character, intact for a destructible. Distance plays no part, and a component of any other kind
// fails.
bool SchemeEightFacing::IsSchemeEightShockwaveFallbackTargetValid(const engine::Component* pick) const {
  if (!engine::IsAlive(pick)) return false;
  if (const auto* c = dynamic_cast<const CustomCharacter*>(pick))
    return c->isAlive && !c->deathStarted && CustomUtils::IsCharacterAttackable(hero_->character.Get(), c);
  // Destructibles may be struck by skills while intact.
  const auto* d = dynamic_cast<const AbstractDestructable*>(pick);
  return d && d->IsDestructable();
}

// Picks what the shockwave will face, snaps the hero to it and stores the target with its action,
// so that the frame's facing step can keep following it until the hits are done.
void SchemeEightFacing::BeginSchemeEightShockwaveFacing(engine::Component* action, engine::Collider* zone1,
                                                        engine::Collider* zone2, engine::Collider* zone3) {
  PlayerCharacter* hero = hero_->player.Get();
  if (!CustomUtils::IsFreeMovement(hero)) return;
  EndSchemeEightDirectMeleeSkillFacing();
  schemeEightOffensiveSkillFacing = false;
  // The flag stays up through target choice, turn and notification, and the guard's destructor
  // lowers it on every way out. It is set to false, not back to an earlier value, so it does not
  // nest.
  hero_->IsSchemeEightSkillTargeting = true;
  struct Lower {
    bool& flag;
    ~Lower() { flag = false; }
  } lower{hero_->IsSchemeEightSkillTargeting};
  engine::Component* current = hero->targetCharacter.Get();
  engine::Component* target = current;
  PlayerControls* c = hero_->controls.Get();
  // A target the player chose explicitly is kept as it is, even out of reach. Only an automatic
  // one goes through the reach test and may be replaced.
  if (!c || !c->HasExplicitSchemeEightTarget()) {
    engine::Component* pick = nullptr;
    // The current target wins if the zones reach it, which avoids a needless swing; only then is
    // the best reachable enemy searched for.
    if (auto* ch = dynamic_cast<CustomCharacter*>(current);
        ch && IsSchemeEightShockwaveTargetReachable(ch, zone1, zone2, zone3))
      pick = ch;
    if (!pick)
      pick = CustomUtils::GetBestSchemeEightMeleeTarget(
          hero, [&](const EnemyCharacter* e) { return IsSchemeEightShockwaveTargetReachable(e, zone1, zone2, zone3); });
    // With nothing in reach, the setting decides whether the hero still faces its current target,
    // provided that one is alive or intact. Otherwise the target is empty and the turn below falls
    // to the camera rules.
    if (!pick && CustomConstants::SCHEME_EIGHT_SHOCKWAVE_FACE_OUT_OF_REACH_TARGET)
      target = IsSchemeEightShockwaveFallbackTargetValid(current) ? current : nullptr;
    else
      target = pick;
  }
  hero_->schemeEightShockwaveFacingTarget = target;
  schemeEightShockwaveFacingAction = action;
  hero_->schemeEightShockwaveFacing = true;
  RotateSchemeEightTowardsTargetOrCamera(target ? &target->transform() : nullptr, kSnap);
  hero_->OnSchemeEightAttackStarted(true, target, true);
}

// Starts the facing of one of three melee skills: the hero snaps to the target or the fallback at
// once, and the facing lasts until another animation begins, the hero dies or is interrupted, or
// the lifecycle update ends it.
void SchemeEightFacing::BeginSchemeEightDirectMeleeSkillFacing(Skill skill) {
  PlayerCharacter* hero = hero_->player.Get();
  if (!CustomUtils::IsFreeMovement(hero) || !hero->state) return;
  // Ending an earlier facing first also takes its hooks off, so a skill started twice in a row
  // does not leave two sets of callbacks behind. It also clears the animation name, which is why
  // the name is stored only afterwards.
  EndSchemeEightDirectMeleeSkillFacing();
  EndSchemeEightShockwaveFacing();
  // These strings are compared with animationStateName in
  // OnSchemeEightDirectMeleeAnimationEntered. If they differ from the state's real name, the
  // facing ends as soon as the skill's own animation is entered.
  const char* name = skill == Skill::WARDEN__CRUSHING_BLOW ? "CrushingBlow"
                     : skill == Skill::WARDEN__ASSAULT     ? "Assault"
                     : skill == Skill::WARDEN__SHIELD_BASH ? "ShieldBash"
                                                           : nullptr;
  // Any other skill has still ended the earlier facings by now, but starts none of its own.
  if (!name) return;
  hero_->schemeEightDirectMeleeSkillAnimationName = name;
  hero_->OnSchemeEightPlayerAction();
  hero_->schemeEightDirectMeleeSkillFacing = true;
  schemeEightOffensiveSkillFacing = false;
  CustomStateMachine* machine = hero->state.get();
  // Kept so that the end of the facing can tell whether the character still has the machine the
  // hook was added to.
  schemeEightDirectMeleeSkillStateMachine = machine;
  // Both hooks are registered with the controller as owner, the key by which
  // EndSchemeEightDirectMeleeSkillFacing removes them again.
  machine->OnAnimationStateEntered.Add([this](CustomStateBehavior* s) { OnSchemeEightDirectMeleeAnimationEntered(s); },
                                       hero_);
  hero->OnStateChange.Add([this](CustomCharacter* sender) { OnSchemeEightDirectMeleeStateChanged(sender); }, hero_);
  const engine::Vec3 direction = hero_->freeMovement().GetSchemeEightHeldMovementDirection();
  const auto* warden = WardenCharacter::Of(hero);
  // The target has to be refreshed before the fallback is captured, because the capture prefers
  // the remembered aim only when the refreshed target is not valid.
  CustomUtils::RefreshCameraCenteredMeleeTarget(hero, direction, warden && warden->CanUseUnarmedSkill(skill));
  CaptureSchemeEightMeleeFallback(direction);
  if (engine::Component* target = GetValidSchemeEightMeleeFacingTarget())
    RotateSchemeEightTowardsTargetOrCamera(&target->transform(), kSnap);
  else
    RotateSchemeEightTowardsTargetOrCamera(nullptr, kSnap, hero_->schemeEightMeleeFallbackDirection);
}

// Entering the skill's own animation, even again, keeps the facing; any other named state ends it.
// A null state is ignored.
void SchemeEightFacing::OnSchemeEightDirectMeleeAnimationEntered(const CustomStateBehavior* entered) {
  if (entered && entered->animationStateName != hero_->schemeEightDirectMeleeSkillAnimationName)
    EndSchemeEightDirectMeleeSkillFacing();
}

void SchemeEightFacing::OnSchemeEightDirectMeleeStateChanged(const CustomCharacter* sender) {
  if (sender && (!sender->isAlive || sender->deathStarted || sender->interrupted))
    EndSchemeEightDirectMeleeSkillFacing();
}

// A direction with horizontal length fixes the heading for the whole action and snaps to it now. A
// zero or vertical one means "aim at a target": the target is refreshed and later frames turn the
// hero towards it.
void SchemeEightFacing::BeginSchemeEightActionFacing(engine::Vec3 direction) {
  PlayerCharacter* hero = hero_->player.Get();
  if (!CustomUtils::IsFreeMovement(hero)) return;
  EndSchemeEightShockwaveFacing();
  hero_->schemeEightActionFacingDirection = Flat(direction);
  if (hero_->schemeEightActionFacingDirection.SqrMagnitude() <= engine::Mathf::Epsilon) {
    // The tiny remainder is wiped so that the action counts as target-led; the facing step
    // distinguishes the two forms by this vector's length alone.
    hero_->schemeEightActionFacingDirection = {};
    hero_->IsSchemeEightSkillTargeting = true;
    struct Lower {
      bool& flag;
      ~Lower() { flag = false; }
    } lower{hero_->IsSchemeEightSkillTargeting};
    RefreshSchemeEightSkillTarget(false);
    hero_->OnSchemeEightAttackStarted(true, nullptr, false);
  } else {
    hero_->OnSchemeEightPlayerAction();
    ApplySchemeEightPlayerRotation(engine::Quat::LookRotation(hero_->schemeEightActionFacingDirection), kSnap);
    // The snap above changed the hero's rotation outside the movement code, so its orientation is
    // updated straight after.
    hero_->freeMovement().UpdateFreeMovementOrientation();
  }
  hero_->schemeEightActionFacing = true;
}

// The zero direction selects the target-led form. The ranged flag raised around the call survives
// the inner RefreshSchemeEightSkillTarget(false), since that one only adds to it. The earlier
// value comes back at the end, so calls may nest.
void SchemeEightFacing::BeginSchemeEightRangedActionFacing() {
  const bool earlier = hero_->IsSchemeEightRangedSkillResolving;
  hero_->IsSchemeEightRangedSkillResolving = true;
  struct Restore {
    bool& flag;
    bool value;
    ~Restore() { flag = value; }
  } restore{hero_->IsSchemeEightRangedSkillResolving, earlier};
  BeginSchemeEightActionFacing({});
}

// Refreshes the hero's target with the skill flags raised for just that call. The guard copies
// both values before they change and puts them back afterwards, so a flag the caller raised is
// still up on return.
void SchemeEightFacing::RefreshSchemeEightSkillTarget(bool rangedSkill) {
  struct Restore {
    bool& skill;
    bool& ranged;
    bool skillValue, rangedValue;
    ~Restore() {
      skill = skillValue;
      ranged = rangedValue;
    }
  } restore{hero_->IsSchemeEightSkillTargeting, hero_->IsSchemeEightRangedSkillResolving,
            hero_->IsSchemeEightSkillTargeting, hero_->IsSchemeEightRangedSkillResolving};
  hero_->IsSchemeEightSkillTargeting = true;
  // The "or" matters: passing false must not lower a flag that BeginSchemeEightRangedActionFacing
  // has already raised.
  hero_->IsSchemeEightRangedSkillResolving = hero_->IsSchemeEightRangedSkillResolving || rangedSkill;
  CustomUtils::RefreshCameraCenteredBowTarget(hero_->player.Get(), false);
}

// Sets up the facing for the channelled action: the camera's heading now serves as the reference
// for later steering and as the direction to face without a target. No turn is made here;
// UpdateSchemeEightLightningHandsFacing does that each frame.
void SchemeEightFacing::BeginSchemeEightLightningHandsFacing(engine::Component* action) {
  PlayerCharacter* hero = hero_->player.Get();
  auto* hands = dynamic_cast<LightningHandsAction*>(action);
  if (!CustomUtils::IsFreeMovement(hero) || !hands) return;
  hero_->OnSchemeEightPlayerAction();
  ClearSchemeEightSteering();
  EndSchemeEightDirectMeleeSkillFacing();
  EndSchemeEightShockwaveFacing();
  schemeEightOffensiveSkillFacing = false;
  hero_->schemeEightLightningHandsFacing = true;
  schemeEightLightningHandsAction = action;
  hero_->schemeEightLightningHandsCameraSteeringActive = false;
  hero_->schemeEightLightningHandsInitialCameraHeading = GetSchemeEightCameraHeading();
  // Zero lets the first target scan run as soon as steering begins, without waiting for an
  // interval.
  schemeEightLightningHandsNextTargetScan = 0.0f;
  // Forgetting the target of the stored reach answer forces a fresh test for the new cast, even
  // against the same enemy.
  hero_->schemeEightLightningHandsReachTarget = nullptr;
  schemeEightLightningHandsFallbackDirection =
      GetSchemeEightHeadingDirection(hero_->schemeEightLightningHandsInitialCameraHeading);
  engine::Component* target = hero->targetCharacter.Get();
  const SchemeEightState& s = hero_->schemeEightState();
  // When the player is turning the camera by hand, did so a moment ago or is aiming with it, a
  // target outside the view is dropped, so the cast does not pull the hero back to something
  // behind the new view.
  if (target && CustomConstants::SCHEME_EIGHT_RANGED_BEHIND_AFTER_MANUAL_TURN &&
      (s.schemeEightCameraZoneHeld ||
       engine::Time::time() - s.schemeEightLastManualCameraTime <
           CustomConstants::SCHEME_EIGHT_MANUAL_CAMERA_TURN_ACTIVE_SECONDS ||
       hero_->IsSchemeEightCameraAimActive()) &&
      !s8candidates::IsSchemeEightComponentInView(hero, target))
    target = nullptr;
  if (target && !dynamic_cast<CustomCharacter*>(target) && !IsSchemeEightShockwaveFallbackTargetValid(target))
    target = nullptr;
  // An unreachable target is exchanged for a reachable one sought along the camera's heading. If
  // none turns up the facing has no target and follows the fallback direction.
  if (!hands->IsSchemeEightFacingTargetReachable(target))
    target = hands->GetSchemeEightReachableTarget(schemeEightLightningHandsFallbackDirection, nullptr);
  hero_->schemeEightLightningHandsFacingTarget = target;
}

// Repeats the action's reach test only once per interval for the same target and hands back the
// stored answer in between, whether it was yes or no. A target that has been deactivated, killed
// or destroyed is tested again at once.
bool SchemeEightFacing::IsSchemeEightLightningHandsTargetReachable(engine::Component* target) {
  auto* hands = dynamic_cast<LightningHandsAction*>(schemeEightLightningHandsAction.Get());
  if (!hands) return false;
  if (!CustomConstants::SCHEME_EIGHT_LIGHTNING_HANDS_REACH_THROTTLE || !target) {
    // Without throttling, or without a target, the stored answer is forgotten so that it cannot be
    // taken for a current one later.
    hero_->schemeEightLightningHandsReachTarget = nullptr;
    return hands->IsSchemeEightFacingTargetReachable(target);
  }
  const float now = engine::Time::time();
  const auto* enemy = dynamic_cast<const CustomCharacter*>(target);
  const auto* destructible = dynamic_cast<const AbstractDestructable*>(target);
  if (hero_->schemeEightLightningHandsReachTarget.Get() == target &&
      now - schemeEightLightningHandsReachTime < CustomConstants::SCHEME_EIGHT_LIGHTNING_HANDS_REACH_INTERVAL &&
      target->sceneObject().activeInHierarchy() && (!enemy || enemy->isAlive) &&
      (!destructible || !destructible->IsDestroyed()))
    return schemeEightLightningHandsReachResult;
  schemeEightLightningHandsReachResult = hands->IsSchemeEightFacingTargetReachable(target);
  hero_->schemeEightLightningHandsReachTarget = target;
  schemeEightLightningHandsReachTime = now;
  return schemeEightLightningHandsReachResult;
}

bool SchemeEightFacing::IsSchemeEightQuickTurnTurning() const { return hero_->quickTurn().IsAutomaticTurning(); }

// One frame of the channelled facing: decide whether the player is steering, keep or release the
// target accordingly, then turn by this frame's step towards the target or else the chosen
// direction.
void SchemeEightFacing::UpdateSchemeEightLightningHandsFacing() {
  auto* hands = dynamic_cast<LightningHandsAction*>(schemeEightLightningHandsAction.Get());
  PlayerCharacter* hero = hero_->player.Get();
  if (!hands || !hero) return;
  const float heading = GetSchemeEightCameraHeading();
  // During an automatic quick turn the reference follows the camera, so the difference below stays
  // zero and that turn is not mistaken for the player's steering.
  if (CustomConstants::SCHEME_EIGHT_LIGHTNING_HANDS_NO_MID_CAST_TURN && IsSchemeEightQuickTurnTurning())
    hero_->schemeEightLightningHandsInitialCameraHeading = heading;
  const bool turned = std::fabs(SchemeEightAimMemory::DeltaAngle(hero_->schemeEightLightningHandsInitialCameraHeading,
                                                                 heading)) >= SchemeEightActionSteeringActivationAngle;
  // Steering latches: once the camera has moved by the activation angle it stays on for this cast,
  // even if the camera swings back to where it started.
  if (turned) hero_->schemeEightLightningHandsCameraSteeringActive = true;
  const bool steering = hero_->schemeEightLightningHandsCameraSteeringActive;
  engine::Vec3 direction =
      steering ? GetSchemeEightHeadingDirection(heading) : schemeEightLightningHandsFallbackDirection;
  // With this setting a steering player takes over fully: the target is released every frame and
  // the hero follows the camera's heading.
  if (steering && CustomConstants::SCHEME_EIGHT_LIGHTNING_HANDS_CAMERA_STEER_RELEASES_TARGET)
    hero_->schemeEightLightningHandsFacingTarget = nullptr;
  engine::Component* target = hero_->schemeEightLightningHandsFacingTarget.Get();
  const bool reachable = target && IsSchemeEightLightningHandsTargetReachable(target);
  if (CustomConstants::SCHEME_EIGHT_LIGHTNING_HANDS_NO_MID_CAST_TURN) {
    // A lost target is not replaced here. The hero's present forward becomes the fallback, so it
    // also holds in the frames that follow; while steering, the camera's heading still goes first.
    if (target && !reachable) {
      // The hero keeps facing where it faces; it does not swing to another enemy.
      hero_->schemeEightLightningHandsFacingTarget = nullptr;
      const engine::Vec3 forward = Flat(hero->transform().forward()).Normalized();
      schemeEightLightningHandsFallbackDirection = forward;
      if (!steering) direction = forward;
    }
  } else {
    // In this mode a target is let go when it is out of reach or, while steering, lies outside the
    // cone around the camera's heading. Replacements are sought only while steering and no more
    // often than the scan interval allows.
    if (target &&
        (!reachable || (steering && GetSchemeEightFacingAngle(target, direction) > SchemeEightActionTargetCone)))
      hero_->schemeEightLightningHandsFacingTarget = nullptr;
    const float now = engine::Time::time();
    if (steering && now >= schemeEightLightningHandsNextTargetScan) {
      schemeEightLightningHandsNextTargetScan = now + SchemeEightActionTargetScanInterval;
      hero_->schemeEightLightningHandsFacingTarget =
          hands->GetSchemeEightReachableTarget(direction, hero_->schemeEightLightningHandsFacingTarget.Get());
    }
  }
  // Degrees per second times the frame's length, so the turning speed does not depend on the frame
  // rate.
  const float step = SchemeEightTargetRotationSpeed * engine::Time::deltaTime();
  // Read again, not taken from the local above, because the target may have been released or
  // exchanged since.
  if (engine::Component* t = hero_->schemeEightLightningHandsFacingTarget.Get())
    RotateSchemeEightTowardsTargetOrCamera(&t->transform(), step);
  else
    RotateSchemeEightTowardsTargetOrCamera(nullptr, step, direction);
}

// ---- The frame's facing step ----

void SchemeEightFacing::UpdateSchemeEightTargetFacing() {
  // The order of the branches below is their priority, and most of them return, so at most one
  // facing turns the hero per frame: locked lightning arrow, charge, lightning hands, block, fixed
  // action direction, shockwave, melee, ranged or offensive skill, and last any other attack or
  // action.
  PlayerCharacter* hero = hero_->player.Get();
  CustomCharacter* ch = hero_->character.Get();
  // Outside free movement the facings are dropped, not paused. Direct and basic melee facings are
  // missing here because UpdateSchemeEightMeleeFacingLifecycle ends them.
  if (!CustomUtils::IsFreeMovement(hero) || !ch) {
    EndSchemeEightActionFacing();
    EndSchemeEightShockwaveFacing();
    schemeEightOffensiveSkillFacing = false;
    ClearSchemeEightSteering();
    ClearSchemeEightLightningHandsFacing();
    return;
  }
  const float step = SchemeEightTargetRotationSpeed * engine::Time::deltaTime();
  // While stunned or frozen the hero makes no turn for lightning hands, block or a fixed action
  // direction, but those facings stay set and resume when the hold is over.
  const bool held = ch->stunned || ch->frozen;
  if (IsSchemeEightLightningArrowActive() && hero_->schemeEightLightningArrowLocksFacing) {
    const engine::Vec3 d = hero_->schemeEightLightningArrowDirection;
    if (d.SqrMagnitude() > 0.0f) RotateSchemeEightTowardsTargetOrCamera(nullptr, step, d);
    return;
  }
  // The charge keeps its prepared heading. Returning here also leaves all the other facing state
  // as it is for when the charge ends.
  if (hero_->schemeEightChargePrepared || hero_->schemeEightChargeActive) return;
  if (hero_->schemeEightLightningHandsFacing) {
    if (!held) UpdateSchemeEightLightningHandsFacing();
    return;
  }
  if (ch->blockStarted || ch->blocking) {
    if (!held) UpdateSchemeEightBlockFacing();
    return;
  }
  // Only reached when not blocking, so steering left over from an earlier block cannot leak into
  // the next one.
  ClearSchemeEightSteering();
  if (hero_->schemeEightActionFacing &&
      hero_->schemeEightActionFacingDirection.SqrMagnitude() > engine::Mathf::Epsilon) {
    if (!held) RotateSchemeEightTowardsTargetOrCamera(nullptr, step, hero_->schemeEightActionFacingDirection);
    return;
  }
  if (hero_->schemeEightShockwaveFacing) {
    const auto* shockwave = dynamic_cast<const ShockwaveAction*>(schemeEightShockwaveFacingAction.Get());
    const bool running = ch->attackStarted || ch->rangedAttackStarted;
    // The shockwave's facing outlasts the attack itself while hits are still pending. When another
    // attack has taken over, or nothing runs and no hits are left, it ends and the branches below
    // get their turn in the same frame.
    if (!ch->usedAttack || ch->usedAttack->skill != Skill::WARDEN__SHOCKWAVE ||
        (!running && !(shockwave && shockwave->HasPendingHits()))) {
      EndSchemeEightShockwaveFacing();
    } else {
      engine::Component* target = hero_->schemeEightShockwaveFacingTarget.Get();
      // A dead character is no longer followed, though it stays stored; the turn then falls to the
      // camera rules.
      if (const auto* c = dynamic_cast<const CustomCharacter*>(target); c && !c->isAlive) target = nullptr;
      RotateSchemeEightTowardsTargetOrCamera(target ? &target->transform() : nullptr, step);
      return;
    }
  }
  // The heading is sought in this order: valid target, remembered aim, the stick or the camera
  // while the attack input is latched, and finally the direction captured at the start. The aim is
  // recorded only while a valid target is there.
  if (hero_->schemeEightDirectMeleeSkillFacing || (hero_->schemeEightBasicMeleeFacing && ch->attackStarted)) {
    engine::Vec3 remembered;
    if (engine::Component* target = GetValidSchemeEightMeleeFacingTarget()) {
      RecordSchemeEightAim(&target->transform());
      RotateSchemeEightTowardsTargetOrCamera(&target->transform(), step);
    } else if (TryGetSchemeEightRememberedAim(remembered)) {
      RotateSchemeEightTowardsTargetOrCamera(nullptr, step, remembered);
    } else if (const PlayerControls* c = hero_->controls.Get(); c && c->IsSchemeEightMeleeAttackInputLatched()) {
      engine::Vec3 stick = hero_->freeMovement().GetSchemeEightHeldMovementDirection();
      // With the stick at rest the camera's direction stands in. It may be zero for a vertical
      // view, and the turning primitive then treats it as no fallback.
      if (stick.SqrMagnitude() <= engine::Mathf::Epsilon) stick = GetSchemeEightMeleeCameraDirection();
      RotateSchemeEightTowardsTargetOrCamera(nullptr, step, Flat(stick));
    } else {
      RotateSchemeEightTowardsTargetOrCamera(nullptr, step, hero_->schemeEightMeleeFallbackDirection);
    }
    return;
  }
  const bool running = ch->attackStarted || ch->rangedAttackStarted;
  // The offensive-skill facing has no end call of its own for a finished skill; it expires here
  // once neither attack flag is up.
  if (schemeEightOffensiveSkillFacing && !running) schemeEightOffensiveSkillFacing = false;
  engine::Component* target = hero->targetCharacter.Get();
  if (schemeEightOffensiveSkillFacing || ch->rangedAttackStarted) {
    if (CanUseSchemeEightAimMemory())
      FaceSchemeEightRangedAim(target ? &target->transform() : nullptr, step);
    else
      RotateSchemeEightTowardsTargetOrCamera(target ? &target->transform() : nullptr, step);
    return;
  }
  // What remains is a plain attack or a target-led action: turn to the current target, or by the
  // camera rules without one.
  if (running || hero_->schemeEightActionFacing)
    RotateSchemeEightTowardsTargetOrCamera(target ? &target->transform() : nullptr, step);
}

void SchemeEightFacing::EndSchemeEightActionFacing() {
  hero_->schemeEightActionFacing = false;
  hero_->schemeEightActionFacingDirection = {};
}

void SchemeEightFacing::EndSchemeEightDirectMeleeSkillFacing() {
  // The hooks go with the facing; the machine lives only as long as its character.
  if (CustomCharacter* c = hero_->character.Get()) {
    // The remembered machine is only touched if the character still owns that very one. After a
    // change of machine the old pointer may dangle, so it is compared but not followed.
    if (schemeEightDirectMeleeSkillStateMachine && c->state.get() == schemeEightDirectMeleeSkillStateMachine)
      schemeEightDirectMeleeSkillStateMachine->OnAnimationStateEntered.RemoveOwner(hero_);
    c->OnStateChange.RemoveOwner(hero_);
  }
  schemeEightDirectMeleeSkillStateMachine = nullptr;
  hero_->schemeEightDirectMeleeSkillFacing = false;
  hero_->schemeEightDirectMeleeSkillAnimationName.clear();
  // Basic melee facing may still need the captured fallback.
  if (!hero_->schemeEightBasicMeleeFacing) ClearSchemeEightMeleeFacing();
}

// Flag, captured mark and direction go together, so a later melee cannot pick up the direction of
// an earlier one.
void SchemeEightFacing::ClearSchemeEightMeleeFacing() {
  hero_->schemeEightBasicMeleeFacing = false;
  hero_->schemeEightMeleeFallbackCaptured = false;
  hero_->schemeEightMeleeFallbackDirection = {};
}

void SchemeEightFacing::EndSchemeEightShockwaveFacing() {
  hero_->schemeEightShockwaveFacing = false;
  hero_->schemeEightShockwaveFacingTarget = nullptr;
  schemeEightShockwaveFacingAction = nullptr;
}

// Runs on every frame without a block, so it must stay a plain reset that can be repeated without
// effect. The zero scan time lets the next block look for a target immediately.
void SchemeEightFacing::ClearSchemeEightSteering() {
  hero_->schemeEightBlockProjectileTarget = nullptr;
  hero_->schemeEightBlockSteeringActive = false;
  hero_->schemeEightBlockCameraSteeringActive = false;
  hero_->schemeEightBlockFacingTarget = nullptr;
  hero_->schemeEightBlockNextTargetScan = 0.0f;
  schemeEightBlockFallbackDirection = {};
}

void SchemeEightFacing::ClearSchemeEightLightningHandsFacing() {
  schemeEightLightningHandsAction = nullptr;
  hero_->schemeEightLightningHandsFacing = false;
  hero_->schemeEightLightningHandsCameraSteeringActive = false;
  hero_->schemeEightLightningHandsFacingTarget = nullptr;
  hero_->schemeEightLightningHandsReachTarget = nullptr;
  schemeEightLightningHandsNextTargetScan = 0.0f;
  schemeEightLightningHandsFallbackDirection = {};
}

// Only the owner that began the burst can end it. A late call from an earlier owner, or one with
// null, leaves a newer burst untouched.
void SchemeEightFacing::EndSchemeEightLightningArrowBurst(engine::Component* owner) {
  if (!owner || hero_->schemeEightLightningArrowOwner.Get() != owner) return;
  hero_->schemeEightLightningArrowOwner = nullptr;
  hero_->schemeEightLightningArrowDirection = {};
  hero_->schemeEightLightningArrowLocksFacing = false;
  hero_->schemeEightLightningArrowSuppressesAutoTurn = false;
}

// Ends melee facings whose reason is gone. The direct skill's facing needs scheme eight and a hero
// that is alive, not interrupted and not teleporting; the basic one additionally needs free
// movement and an attack that runs or is still held.
void SchemeEightFacing::UpdateSchemeEightMeleeFacingLifecycle() {
  const bool s8 = IsSchemeEight(*hero_);
  const CustomCharacter* ch = hero_->character.Get();
  auto gone = [](const CustomCharacter* c) {
    return !c || !c->isAlive || c->deathStarted || c->interrupted || c->teleportRequested || c->teleportInProgress;
  };
  if (hero_->schemeEightDirectMeleeSkillFacing) {
    if (!s8 || gone(ch)) EndSchemeEightDirectMeleeSkillFacing();
    // Ending the direct skill's facing spares a basic melee facing and its fallback, so leaving
    // scheme eight has to clear those separately.
    if (!s8 && (hero_->schemeEightBasicMeleeFacing || hero_->schemeEightMeleeFallbackCaptured))
      ClearSchemeEightMeleeFacing();
  }
  const bool free = CustomUtils::IsFreeMovement(hero_->player.Get());
  if (hero_->schemeEightBasicMeleeFacing) {
    const PlayerControls* c = hero_->controls.Get();
    // The latched input bridges the gap between two swings, when attackStarted is briefly down, so
    // a held attack does not lose its facing.
    const bool held = ch && (ch->attackStarted || (c && c->IsSchemeEightMeleeAttackInputLatched()));
    if (!free || gone(ch) || !held) ClearSchemeEightMeleeFacing();
  }
  // Covers a fallback that was captured without a basic melee facing, which the branch above would
  // not see.
  if (!free && hero_->schemeEightMeleeFallbackCaptured) ClearSchemeEightMeleeFacing();
}

// Clears block steering and lightning-hands facing when the hero can no longer act, leaves scheme
// eight or has ended the action. An action that no longer exists reads as null here and counts as
// ended.
void SchemeEightFacing::UpdateSchemeEightHeldActionFacingLifecycle() {
  const CustomCharacter* ch = hero_->character.Get();
  if (!IsSchemeEight(*hero_) || !ch || !ch->isAlive || ch->deathStarted || ch->interrupted || ch->teleportRequested ||
      ch->teleportInProgress) {
    ClearSchemeEightSteering();
    ClearSchemeEightLightningHandsFacing();
    return;
  }
  if (!ch->blockStarted) ClearSchemeEightSteering();
  if (hero_->schemeEightLightningHandsFacing) {
    const auto* action = dynamic_cast<const LightningHandsAction*>(schemeEightLightningHandsAction.Get());
    if (!action || !action->IsSchemeEightFacingActive()) ClearSchemeEightLightningHandsFacing();
  }
}

bool SchemeEightFacing::IsSchemeEightThrowSkillActive() const {
  const CustomCharacter* ch = hero_->character.Get();
  return ch && ch->attackStarted && ch->usedAttack && IsSchemeEightThrownSkill(ch->usedAttack->skill);
}

// True if any skill facing, targeting, throw or charge is under way, or else if a running attack
// is something other than a basic attack or an instant healing potion.
bool SchemeEightFacing::IsSchemeEightSkillActive() const {
  if (schemeEightOffensiveSkillFacing || hero_->schemeEightDirectMeleeSkillFacing || hero_->schemeEightShockwaveFacing ||
      hero_->schemeEightLightningHandsFacing || hero_->IsSchemeEightSkillTargeting || IsSchemeEightThrowSkillActive() ||
      hero_->schemeEightChargePrepared || hero_->schemeEightChargeActive)
    return true;
  const CustomCharacter* ch = hero_->character.Get();
  if (!ch || !(ch->attackStarted || ch->rangedAttackStarted) || !ch->usedAttack) return false;
  const Skill s = ch->usedAttack->skill;
  return s != Skill::HEALING_POTION_INSTANT && s != Skill::BASIC_ATTACK;
}

// Stores the heading a melee attack uses without a target: the held movement direction made flat
// and unit length, so (3, 0, 4) becomes (0.6, 0, 0.8), or the camera's direction when nothing is
// held. The remembered aim replaces either one if the current target is not valid.
void SchemeEightFacing::CaptureSchemeEightMeleeFallback(engine::Vec3 movementDirection) {
  engine::Vec3 direction;
  if (movementDirection.Magnitude() > 0.0f) {
    const engine::Vec3 flat{movementDirection.x, 0.0f, movementDirection.z};
    const float length = flat.Magnitude();
    direction = length > 0.00001f ? flat * (1.0f / length) : engine::Vec3{};
  } else {
    direction = GetSchemeEightMeleeCameraDirection();
  }
  engine::Vec3 remembered;
  if (!GetValidSchemeEightMeleeFacingTarget() && TryGetSchemeEightRememberedAim(remembered))
    direction = remembered;
  hero_->schemeEightMeleeFallbackDirection = direction;
  // A zero direction does not count as captured.
  hero_->schemeEightMeleeFallbackCaptured = direction.Magnitude() > 0.0f;
}

// An owner that is gone, or is not a bow action, reads as inactive, so a stale lock cannot hold
// the hero's heading.
bool SchemeEightFacing::IsSchemeEightLightningArrowActive() const {
  const auto* bow = dynamic_cast<const ShootBowAction*>(hero_->schemeEightLightningArrowOwner.Get());
  return bow && bow->IsSchemeEightLightningBurstActive();
}

// Records the burst for its owner, replacing any earlier one. The direction is flattened but not
// normalised; with lockFacing the frame's facing step turns the hero along it ahead of every other
// facing.
void SchemeEightFacing::BeginSchemeEightLightningArrowBurst(engine::Component* owner, engine::Vec3 direction,
                                                            bool lockFacing, bool suppressAutoTurn) {
  hero_->schemeEightLightningArrowOwner = owner;
  direction.y = 0.0f;
  hero_->schemeEightLightningArrowDirection = direction;
  hero_->schemeEightLightningArrowLocksFacing = lockFacing;
  hero_->schemeEightLightningArrowSuppressesAutoTurn = suppressAutoTurn;
  // A quick turn already under way would go on moving the camera, so it is cancelled here as the
  // burst starts.
  if (suppressAutoTurn && hero_->quickTurn().IsAutomaticTurning()) hero_->quickTurn().Cancel();
}

// The primitive behind the turns in this class: rotates the hero towards the given rotation by at
// most maxDegreesDelta and leaves the camera rig where it was. Without a rig nothing is turned.
void SchemeEightFacing::ApplySchemeEightPlayerRotation(engine::Quat rotation, float maxDegreesDelta) {
  PlayerCharacter* hero = hero_->player.Get();
  engine::SceneObject* rig = hero ? hero->cameraBack.Get() : nullptr;
  if (!hero || !rig) return;
  // The rig's world pose is saved before the hero turns and written back after it. Without that
  // order a rig carried by the hero would swing round with every turn.
  const engine::Vec3 rigPosition = rig->transform().position();
  const engine::Quat rigRotation = rig->transform().rotation();
  const engine::Quat c = hero->transform().rotation();
  // A quaternion and its negative describe the same rotation, so the sign is dropped to measure
  // the shorter way; the cap keeps rounding from handing acos a value above 1.
  const float a = std::min(std::fabs(engine::Quat::Dot(c, rotation)), 1.0f);
  engine::Quat next = c;
  // Within about 0.16 degrees the wanted rotation is taken as it is, which ends the approach
  // exactly and avoids dividing by a tiny angle.
  if (a > 0.999999f) {
    next = rotation;
  } else {
    const float angle = 2.0f * std::acos(a) * engine::Mathf::Rad2Deg;
    // The share of the way covered this time: with 90 degrees to go and a limit of 9 the hero
    // moves a tenth of it, and a limit above the remaining angle is capped at the full way.
    if (angle != 0.0f) next = engine::Quat::Slerp(c, rotation, std::min(1.0f, maxDegreesDelta / angle));
  }
  hero->transform().SetRotation(next);
  rig->transform().SetPositionAndRotation(rigPosition, rigRotation);
}

// ---- The controller's forwards ----

// The state is reachable from a const controller already; the collaborator's const members change
// nothing.
SchemeEightFacing& PlayerSchemeEightCalls::facing() const { return schemeEightState_.Get().facing.For(Hero()); }
// This and the following forwards reach the hero's facing object through facing(), which binds it
// to this controller on each call; no reference to it needs to be kept.
bool PlayerSchemeEightCalls::IsSchemeEightLightningArrowActive() const {
  return facing().IsSchemeEightLightningArrowActive();
}
void PlayerSchemeEightCalls::BeginSchemeEightLightningArrowBurst(engine::Component* owner, engine::Vec3 direction,
                                                                 bool lockFacing, bool suppressAutoTurn) {
  facing().BeginSchemeEightLightningArrowBurst(owner, direction, lockFacing, suppressAutoTurn);
}
void PlayerSchemeEightCalls::ApplySchemeEightPlayerRotation(engine::Quat rotation, float maxDegreesDelta) {
  facing().ApplySchemeEightPlayerRotation(rotation, maxDegreesDelta);
}
void PlayerSchemeEightCalls::RotateSchemeEightTowardsTargetOrCamera(const engine::Transform* target,
                                                                    float maxDegreesDelta,
                                                                    engine::Vec3 fallbackDirection) {
  facing().RotateSchemeEightTowardsTargetOrCamera(target, maxDegreesDelta, fallbackDirection);
}
// Needs no hero or state, so it calls the static function without binding the facing object.
engine::Vec3 PlayerSchemeEightCalls::GetSchemeEightHeadingDirection(float heading) {
  return SchemeEightFacing::GetSchemeEightHeadingDirection(heading);
}
bool PlayerSchemeEightCalls::IsSchemeEightShockwaveTargetReachable(const CustomCharacter* target,
                                                                   const engine::Collider* c1,
                                                                   const engine::Collider* c2,
                                                                   const engine::Collider* c3) const {
  return facing().IsSchemeEightShockwaveTargetReachable(target, c1, c2, c3);
}
bool PlayerSchemeEightCalls::TryFaceIncomingTrapProjectile() { return facing().TryFaceIncomingTrapProjectile(); }
void PlayerSchemeEightCalls::BeginSchemeEightBlockFacing() { facing().BeginSchemeEightBlockFacing(); }
EnemyCharacter* PlayerSchemeEightCalls::SelectSchemeEightBlockThreat() const {
  return facing().SelectSchemeEightBlockThreat();
}
CustomProjectile* PlayerSchemeEightCalls::SelectSchemeEightIncomingProjectile(engine::Vec3 desiredDirection,
                                                                              engine::Vec3 alternateDirection) {
  return facing().SelectSchemeEightIncomingProjectile(desiredDirection, alternateDirection);
}
void PlayerSchemeEightCalls::EndSchemeEightActionFacing() { facing().EndSchemeEightActionFacing(); }
void PlayerSchemeEightCalls::EndSchemeEightDirectMeleeSkillFacing() { facing().EndSchemeEightDirectMeleeSkillFacing(); }
void PlayerSchemeEightCalls::BeginSchemeEightShockwaveFacing(engine::Component* action, engine::Collider* zone1,
                                                             engine::Collider* zone2, engine::Collider* zone3) {
  facing().BeginSchemeEightShockwaveFacing(action, zone1, zone2, zone3);
}
void PlayerSchemeEightCalls::BeginSchemeEightLightningHandsFacing(engine::Component* action) {
  facing().BeginSchemeEightLightningHandsFacing(action);
}
void PlayerSchemeEightCalls::BeginSchemeEightActionFacing(engine::Vec3 direction) {
  facing().BeginSchemeEightActionFacing(direction);
}
void PlayerSchemeEightCalls::EndSchemeEightLightningHandsFacing(engine::Component* action) {
  facing().EndSchemeEightLightningHandsFacing(action);
}
// Safe to call late only in the sense of ownership: an owner other than the burst's current one
// changes nothing.
void PlayerSchemeEightCalls::EndSchemeEightLightningArrowBurst(engine::Component* owner) {
  facing().EndSchemeEightLightningArrowBurst(owner);
}
void PlayerSchemeEightCalls::BeginSchemeEightOffensiveSkillFacing() { facing().BeginSchemeEightOffensiveSkillFacing(); }
void PlayerSchemeEightCalls::BeginSchemeEightDirectMeleeSkillFacing(Skill skill) {
  facing().BeginSchemeEightDirectMeleeSkillFacing(skill);
}
void PlayerSchemeEightCalls::BeginSchemeEightRangedActionFacing() { facing().BeginSchemeEightRangedActionFacing(); }
bool PlayerSchemeEightCalls::IsSchemeEightRememberedAimBlocked(engine::Vec3 remembered, engine::Vec3 cameraDirection) {
  return facing().IsSchemeEightRememberedAimBlocked(remembered, cameraDirection);
}
float PlayerSchemeEightCalls::GetSchemeEightClearShotDistance(engine::Vec3 origin, engine::Vec3 direction,
                                                              float limit) {
  return facing().GetSchemeEightClearShotDistance(origin, direction, limit);
}
void PlayerSchemeEightCalls::FaceSchemeEightRangedAim(const engine::Transform* target, float maxDegreesDelta) {
  facing().FaceSchemeEightRangedAim(target, maxDegreesDelta);
}
// The result is optional, so callers have to handle the case where no direction comes back.
std::optional<engine::Vec3> PlayerSchemeEightCalls::PrepareSchemeEightRangedRelease(
    const engine::Transform* firingTransform) {
  return facing().PrepareSchemeEightRangedRelease(firingTransform);
}

}  // namespace game
