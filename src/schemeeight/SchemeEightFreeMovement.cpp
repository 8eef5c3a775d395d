// Free movement under schemes 7 and 8: the movement stick moves the hero continuously. Scheme 7
// walks along the hero's own facing and sideways without turning it; scheme 8 moves relative to
// the camera, turns the hero toward the move, accelerates from walk to run and resolves its
// capsule against walls, enemies and the level's edge. While free movement walks it owns the
// hero's non-idle state; the ownership operations hand the hero back to idle or to an action.
#include "schemeeight/SchemeEightFreeMovement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "characters/PlayerIdleDiagnosticHistory.h"
#include "combat/CustomSkill.h"
#include "dungeon/DataModel.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "foundation/CustomUtils.h"
#include "player/ControlSchemeInputResolver.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightGeometry.h"
#include "schemeeight/SchemeEightMovementResolver.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/SchemeEightTouches.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "ui/screens/hud/UIButtonAction.h"

namespace game {

using engine::Vec3;

namespace {

// Turns the movement stick into one frame's displacement, then walks the hero by what the
// obstacles leave of it. ApplyFreeMovement runs the gates, fills a frame record and passes it
// through speed, blocking, slowing and commit in that order, since each step edits the movement
// the next one reads. Speed, blocked state and run direction persist between frames on the scheme
// state. An ownership flag on the controller tells whether walking put the hero into its non-idle
// state, and the release methods use it to decide between returning to idle and leaving an action
// undisturbed.
Vec3 FlatUnit(Vec3 v) { return schemeeight::FlatUnitOrZero(v); }

// Any one of the three stops walking; the root release further down treats a plain root separately
// from stun and freeze.
bool CrowdControlled(const CustomCharacter& c) { return c.rooted || c.stunned || c.frozen; }

// The blend of walking (0.5) to running (0.9).
float RunBlend(float speed, float walk, float run) {
  // Equal speeds count as a full run, which also avoids dividing by zero. With walk 2, run 6 and
  // speed 3 the fraction is 0.25 and the blend 0.6.
  const float fraction = run <= walk ? 1.0f : std::clamp((speed - walk) / (run - walk), 0.0f, 1.0f);
  return 0.5f + 0.4f * fraction;
}

}  // namespace

namespace {

// What one frame of free movement shares between its steps.
struct FreeMovementFrame {
  ControlScheme scheme;
  bool s8 = false;
  bool diagnostics = false;
  // Set while the whirlwind moves the hero: the speed stays at walking pace, and the walk
  // animation, the turning and the idle state are left alone.
  bool glide = false;
  engine::Vec2 axes;
  int mask = 0;
  engine::Transform* body = nullptr;
  engine::SceneObject* rig = nullptr;
  Vec3 playerForward;
  Vec3 playerRight;
  Vec3 direction;
  float dt = 0.0f;
  // Walk and run are distances per second, whereas the movement below is the displacement for this
  // frame.
  float walk = 0.0f;
  float run = 0.0f;
  Vec3 movement;
  float percent = 0.0f;
  bool blocked = false;
  // Filled only by the scheme 7 rays; scheme 8 resolves its movement without it.
  Vec3 hitNormal{};
  // Stays null under scheme 7.
  engine::CapsuleCollider* capsule = nullptr;
};

// The frame's intended movement and run blend: scheme 8 accelerates toward the stick's speed and
// turns the hero; scheme 7 walks along the hero's facing and strafes.
void StepFreeMovementSpeed(PlayerController& pc, FreeMovementFrame& f) {
  SchemeEightState& s = pc.schemeEightState();
  f.dt = engine::Time::deltaTime();
  const float dt = f.dt;
  const float scale = SchemeEightFreeMovement::FreeMovementFastRunScale();
  f.walk = pc.movementDistance * pc.forwardMovementSpeed * scale;
  f.run = pc.movementDistance * CustomConstants::PLAYER_FORWARD_RUN_SPEED * scale;
  const float walk = f.walk;
  const float run = f.run;
  if (f.s8) {
    const float m = ControlSchemeInputResolver::NormalizeFreeMovementMagnitude(f.axes.Magnitude());
    // The stick picks a speed between walk and run: with walk 2, run 6 and a half push the target
    // is 4. Even a light push aims for walking speed.
    float target = walk + std::clamp(m, 0.0f, 1.0f) * (run - walk);
    if (engine::Time::time() < pc.schemeEightPostAttackWalkUntil || f.glide) target = walk;
    // The wall is looked for only when the hero would go faster than a walk; otherwise the flag is
    // cleared so that it does not linger.
    if (target > walk && CustomConstants::SCHEME_EIGHT_NEAR_WALL_WALK) {
      s.schemeEightNearWallWalkActive = pc.movementResolver().IsSchemeEightHeadingIntoNearWall(f.direction);
      if (s.schemeEightNearWallWalkActive) target = walk;
    } else {
      s.schemeEightNearWallWalkActive = false;
    }
    // The largest speed change this frame. With run 6, a duration of 0.3 and a frame of 0.02 it is
    // 0.4. When the frame is longer than the duration, the divisor becomes the frame time and the
    // change is limited to the run speed.
    const float rate = run / std::max(SchemeEightFreeMovement::SchemeEightRunAccelerationDuration, dt) * dt;
    float& speed = s.schemeEightCurrentMoveSpeed;
    // Moves toward the target from either side without passing it, so slowing down is as gradual
    // as speeding up.
    speed = speed < target ? std::min(target, speed + rate) : std::max(target, speed - rate);
    if (f.glide) {
      // A glide begun at a run drops to walking pace at once instead of slowing by steps.
      speed = std::min(speed, walk);
    } else {
      ControlSchemeInputResolver::RotateFreeMovementCharacter(f.body, f.rig ? &f.rig->transform() : nullptr,
                                                              f.direction, 500.0f * dt, f.scheme);
    }
    pc.freeMovement().UpdateFreeMovementOrientation();
    f.movement = f.direction.Normalized() * (speed * dt);
    f.percent = RunBlend(speed, walk, run);
  } else {
    const float backward = pc.movementDistance * pc.backwardMovementSpeed * scale;
    const float strafe = pc.movementDistance * pc.strafeSpeed * scale;
    Vec3 forwardPart;
    float runFraction;
    if (f.axes.y > 0.0f) {
      // The stick's y sets the speed and also scales the step. With walk 2, run 6 and y 0.5 the
      // speed is 4 and the advance is 2 per second.
      const float speed = walk + std::clamp(f.axes.y, 0.0f, 1.0f) * (run - walk);
      forwardPart = f.playerForward * (dt * f.axes.y * speed);
      runFraction = run == walk ? 0.0f : std::clamp((speed - walk) / (run - walk), 0.0f, 1.0f);
    } else {
      // A negative y makes this step point backward; at zero only the sideways part remains.
      forwardPart = f.playerForward * (dt * backward * f.axes.y);
      runFraction = std::fabs(f.axes.y);
    }
    f.movement = forwardPart + f.playerRight * (dt * strafe * f.axes.x);
    // The stronger of the forward and sideways parts drives the animation, so a pure strafe still
    // animates.
    f.percent = std::max(runFraction, std::fabs(f.axes.x));
  }
}

// Scheme 8 resolves its capsule against enemies, corners, overlaps and the level's edge; scheme 7
// casts three rays ahead of the hero.
void ResolveFreeMovementBlocking(PlayerController& pc, FreeMovementFrame& f) {
  engine::Transform& body = *f.body;
  const int mask = f.mask;
  f.capsule = f.s8 ? pc.GetSchemeEightMovementCollider() : nullptr;
  if (f.s8) {
    if (f.diagnostics) pc.freeMovement().movementDiagnosticBody = f.capsule;
    // The hero may just have been turned, so the physics side is brought up to date before the
    // capsule is resolved.
    engine::Physics::SyncTransforms();
    Vec3 resolved = pc.ResolveSchemeEightMovementWithSpacingFallback(f.movement, f.capsule, mask, f.blocked);
    Vec3 assisted;
    if (pc.TryGetSchemeEightCornerAssistMovement(f.movement, resolved, f.capsule, mask, f.blocked, assisted)) {
      resolved = assisted;
      // An assisted step counts as blocked, which keeps it to walking pace in the next stage.
      f.blocked = true;
    }
    // True when the hero is blocked and 5 percent or less of the intended length is left, as
    // 0.0025 is 0.05 squared. A step of 0.1 must shrink to 0.005 or below.
    const bool allowHazard = f.blocked && resolved.SqrMagnitude() <= 0.0025f * f.movement.SqrMagnitude();
    Vec3 recovery;
    if (pc.TryGetSchemeEightOverlapRecovery(f.capsule, mask, allowHazard, f.movement, recovery)) {
      // The recovery is applied to the body at once, apart from the frame's movement. The
      // transforms are synced again and the rest of the movement is resolved anew, because the
      // earlier result belonged to the old position.
      body.SetPosition(body.position() + pc.ClipSchemeEightMovementToDungeon(recovery));
      engine::Physics::SyncTransforms();
      bool again = false;
      resolved = pc.ResolveSchemeEightMovementWithSpacingFallback(resolved, f.capsule, mask, again);
      // Combines both results, so a free second pass does not erase the first block.
      f.blocked = f.blocked || again;
    }
    const Vec3 clipped = pc.ClipSchemeEightMovementToDungeon(resolved);
    // A shorter result means the level's edge took part of the movement, and that counts as
    // blocked too.
    if (clipped.SqrMagnitude() < resolved.SqrMagnitude()) {
      if (f.diagnostics) pc.movementDiagnosticGate = "dungeon boundary";
      f.blocked = true;
    }
    f.movement = clipped;
  } else {
    const Vec3 along = f.movement.SqrMagnitude() > 0.0f ? f.movement.Normalized() : Vec3{};
    const Vec3 origin = body.position() + Vec3{0.0f, SchemeEightFreeMovement::freeMovementRaycastHeight, 0.0f};
    // Side rays start one width to either side of the centre and run parallel to the movement, so
    // an obstacle that would catch only a shoulder is still found. The first hit ends the search,
    // with the centre ray tried first.
    const Vec3 left = -f.playerRight * SchemeEightFreeMovement::freeMovementPlayerWidth;
    for (const Vec3 from : {origin, origin + left, origin - left}) {
      engine::RaycastHit hit;
      if (engine::Physics::Raycast(from, along, hit, SchemeEightFreeMovement::freeMovementRaycastLength, mask)) {
        f.blocked = true;
        f.hitNormal = hit.normal;
        break;
      }
    }
  }
}

// A blocked frame walks at most a walking step along what is left; the frame after it comes back
// to speed gradually.
void SlowBlockedFreeMovement(PlayerController& pc, FreeMovementFrame& f) {
  SchemeEightState& s = pc.schemeEightState();
  const float dt = f.dt;
  if (f.blocked) {
    if (pc.movementDiagnosticGate != "dungeon boundary" && pc.movementDiagnosticGate != "enemy spacing" &&
        pc.movementDiagnosticGate != "physical collision" && pc.movementDiagnosticGate != "enemy spacing fallback" &&
        pc.movementDiagnosticGate != "enemy spacing gap" && f.diagnostics)
      pc.movementDiagnosticGate = "collision";
    if (f.s8) {
      const float walkStep = f.walk * dt;
      const float length = f.movement.Magnitude();
      // With 0.12 left and a walking step of 0.04, the movement is scaled to a third. It is then
      // resolved and clipped again for its new length; the new blocked flag is ignored, as the
      // frame is already blocked.
      if (length > walkStep && length > 0.0f) {
        bool ignored = false;
        f.movement = pc.ClipSchemeEightMovementToDungeon(pc.ResolveSchemeEightMovementWithSpacingFallback(
            f.movement * (walkStep / length), f.capsule, f.mask, ignored));
      }
      // A fifth of a walking step or less shows no walk at all. A ratio of 0.6 gives 0.25 and a
      // full step gives 0.5, the value at which the unblocked blend starts.
      const float ratio = walkStep == 0.0f ? 0.0f : f.movement.Magnitude() / walkStep;
      f.percent = ratio < 0.2f ? 0.0f : 0.5f * std::clamp((ratio - 0.2f) / 0.8f, 0.0f, 1.0f);
      s.schemeEightMovementWasBlocked = true;
      // Remembers the horizontal speed actually left, from which the next free frame starts.
      s.schemeEightLastBlockedMoveSpeed = dt == 0.0f ? 0.0f : Vec3{f.movement.x, 0.0f, f.movement.z}.Magnitude() / dt;
    } else {
      // Scheme 7 slides along the hit surface and uses a fixed animation blend.
      f.movement = ControlSchemeInputResolver::ProjectFreeMovementAlongCollision(f.movement, f.hitNormal);
      f.percent = 0.3f;
    }
  } else if (f.s8 && s.schemeEightMovementWasBlocked && dt > 0.0f) {
    float& speed = s.schemeEightCurrentMoveSpeed;
    // While blocked, the stored speed could keep rising toward the stick's target. Here it is cut
    // to the last blocked speed plus one acceleration step: 0.5 and a step of 0.4 give 0.9.
    // Without this the hero would leap to full speed on leaving a wall.
    speed = std::min(speed, s.schemeEightLastBlockedMoveSpeed +
                                f.run / std::max(SchemeEightFreeMovement::SchemeEightRunAccelerationDuration, dt) * dt);
    const Vec3 flat{f.movement.x, 0.0f, f.movement.z};
    if (flat.Magnitude() > speed * dt) f.movement = flat.Normalized() * (speed * dt);
    f.percent = RunBlend(speed, f.walk, f.run);
    // Cleared after one free frame; from then on the ordinary acceleration continues from the
    // reduced speed.
    s.schemeEightMovementWasBlocked = false;
  }
}

// Moves the hero by what is left of the frame's movement; false when nothing is.
bool CommitFreeMovement(PlayerController& pc, FreeMovementFrame& f) {
  if (f.movement.SqrMagnitude() <= 0.0f) return false;
  SchemeEightState& s = pc.schemeEightState();
  CustomCharacter* ch = pc.character.Get();
  if (!f.glide) {
    // Also covers a hero that was set idle while the ownership flag stayed on. The non-idle state
    // is set before the walk animation starts.
    if (!pc.freeMovementOwnsNonIdleState || ch->idle) {
      ch->SetIdle(false);
      pc.freeMovement().SetFreeMovementNonIdleOwnership(true, "free movement started");
    }
    pc.freeMovement().StartFreeMovementAnimation(f.percent);
  }
  engine::Transform& body = *f.body;
  const Vec3 at = body.position();
  Vec3 next = at + f.movement;
  // Scheme 8 keeps the hero's height, so a vertical part left by the resolving steps is discarded.
  if (f.s8) next.y = at.y;
  body.SetPosition(next);
  if (f.s8 && f.dt > 0.0f) {
    const Vec3 velocity = Vec3{f.movement.x, 0.0f, f.movement.z} / f.dt;
    // Publishes the velocity really walked, after blocking. EndFreeMovementAnimation resets it
    // when walking stops.
    pc.schemeEightMotion = PlayerController::SchemeEightMotionSnapshot::Take(velocity);
    if (f.movement.SqrMagnitude() > 0.0000001f && !f.glide) s.schemeEightWalkMoved = true;
  }
  ch->GetCellPosition();
  return true;
}

}  // namespace

// Returns true only if the hero was moved this frame. The gates run from the most binding to the
// least, and each one leaves the animation and ownership in a state that suits its reason for
// stopping.
bool SchemeEightFreeMovement::ApplyFreeMovement() {
  PlayerControls* c = hero_->controls.Get();
  PlayerCharacter* hero = hero_->player.Get();
  CustomCharacter* ch = hero_->character.Get();
  if (!c || !ControlSchemeInputResolver::IsFreeMovementScheme(c->controlScheme) || !hero || !ch) return false;
  FreeMovementFrame f;
  f.scheme = c->controlScheme;
  f.s8 = f.scheme == ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  f.diagnostics = PlayerIdleDiagnosticHistory::IsEnabled();
  auto gate = [&](const char* text) {
    if (f.diagnostics) hero_->movementDiagnosticGate = text;
  };
  gate("movement evaluation");
  f.glide = hero_->IsSchemeEightWhirlwindGlide();
  // Shared exit for frames with nothing to walk. During a glide it leaves the ownership and the
  // idle state untouched.
  auto end = [&] {
    EndFreeMovementAnimation(f.glide);
    if (!f.glide) ReleaseFreeMovementNonIdleState();
    return false;
  };
  UpdateSchemeEightPostAttackWalkLimit();
  // A pending idle request comes before the action and crowd control gates and can hand the hero
  // back to idle.
  if (ch->idleNeeded) {
    gate("idle required");
    EndFreeMovementAnimation(false);
    ReleaseFreeMovementIdleForExpiryIfSafe();
    return false;
  }
  // A glide passes this gate, so the hero can still be steered while an action's flags are set.
  if (!f.glide && HasFreeMovementExternalActionState()) {
    gate("external action or blocking");
    EndFreeMovementAnimation(false);
    // Ownership is dropped without asking for idle, because the hero's state now belongs to the
    // action.
    SetFreeMovementNonIdleOwnership(false, "external action started");
    hero_->movementResolver().RecoverSchemeEightOverlapsDuringAction();
    return false;
  }
  if (CrowdControlled(*ch)) {
    gate("crowd control");
    EndFreeMovementAnimation(false);
    // Releasing comes before turning, since the turn on the next line requires the hero to be
    // idle.
    ReleaseFreeMovementForRootIfNeeded();
    TurnSchemeEightRootedTowardsStick();
    return false;
  }
  UpdateFreeMovementOrientation();
  f.axes = c->GetFreeMovementAxes();
  if (hero_->interaction().IsSchemeEightInteractionMovementBlocked()) {
    gate("interaction in progress");
    return end();
  }
  SchemeEightState& s = hero_->schemeEightState();
  f.mask = CustomUtils::GetDungeonOrCharacterMask();
  if (f.s8) {
    engine::Physics::SyncTransforms();
    // Runs before the stick is tested, so a hero standing still is also freed from overlaps.
    hero_->movementResolver().RecoverSchemeEightCharacterOverlaps(f.axes, f.mask);
  }
  if (f.axes.SqrMagnitude() <= 0.0f) {
    // Within this file the spent flag is cleared only here, when the stick is released.
    s.schemeEightCornerAssistSpent = false;
    return end();
  }

  f.body = &hero->transform();
  f.playerForward = FlatUnit(f.body->forward());
  f.playerRight = FlatUnit(f.body->right());
  f.rig = hero->cameraBack.Get();
  const Vec3 cameraForward =
      f.rig ? hero_->touches().GetSchemeEightMovementForward(f.rig->transform().forward(), f.axes) : f.playerForward;
  f.direction =
      ControlSchemeInputResolver::ResolveFreeMovementDirection(f.scheme, f.axes, f.playerForward, cameraForward);
  if (f.direction.SqrMagnitude() <= 0.0f) return end();
  if (const Vec3 flat = FlatUnit(f.direction); flat.SqrMagnitude() > 0.0f) {
    // Stored before obstacles are considered, so it is the direction the player asked for even
    // when the hero is held by a wall.
    s.schemeEightRunDirection = flat;
    s.schemeEightRunDirectionTime = engine::Time::time();
  }

  StepFreeMovementSpeed(*hero_, f);
  ResolveFreeMovementBlocking(*hero_, f);
  SlowBlockedFreeMovement(*hero_, f);
  if (CommitFreeMovement(*hero_, f)) return true;
  if (f.s8) {
    // A scheme 8 frame with no movement left starts again from zero speed, including during a
    // glide.
    s.schemeEightCurrentMoveSpeed = 0.0f;
    s.schemeEightNearWallWalkActive = false;
  }
  return end();
}

// Leaves the direction zero on failure. It resolves with the scheme 8 rule whichever free scheme
// is active, so the result is relative to the camera even under scheme 7.
bool SchemeEightFreeMovement::TryGetSchemeEightHeldMovementDirection(Vec3& direction) const {
  direction = {};
  const PlayerControls* c = hero_->controls.Get();
  const PlayerCharacter* hero = hero_->player.Get();
  if (!c || !hero || !CustomUtils::IsFreeMovement(hero)) return false;
  const engine::Vec2 axes = c->GetFreeMovementAxes();
  if (axes.SqrMagnitude() <= 0.0f) return false;
  const engine::SceneObject* rig = hero->cameraBack.Get();
  Vec3 cameraForward;
  if (rig) {
    // With a rig the direction comes from the rig's forward; the view camera is only required to
    // exist.
    if (!const_cast<PlayerController*>(hero_)->GetPlayerViewCamera()) return false;
    cameraForward = hero_->touches().GetSchemeEightMovementForward(rig->transform().forward(), axes);
  } else {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    cameraForward = FlatUnit(camera->transform().forward());
  }
  direction = FlatUnit(ControlSchemeInputResolver::ResolveFreeMovementDirection(
      ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, axes, hero->transform().forward(), cameraForward));
  return direction.SqrMagnitude() > 0.0f;
}

// A zero vector means no held direction, which lets callers test its length instead of a separate
// flag.
Vec3 SchemeEightFreeMovement::GetSchemeEightHeldMovementDirection() const {
  Vec3 direction;
  return TryGetSchemeEightHeldMovementDirection(direction) ? direction : Vec3{};
}

// Uses the held stick direction if there is one, else the controller's forward, flattened to the
// ground. A forward that is exactly vertical gives +z, while a tiny remainder gives a zero vector,
// so callers cannot rely on unit length.
Vec3 SchemeEightFreeMovement::GetSchemeEightAimDirection() const {
  Vec3 direction{};
  if (!TryGetSchemeEightHeldMovementDirection(direction)) direction = hero_->transform().forward();
  direction.y = 0.0f;
  const float length = direction.Magnitude();
  if (length <= 0.0f) return {0.0f, 0.0f, 1.0f};
  if (length <= 1e-5f) return {};
  return direction / length;
}

// Looks at the raw axes only, without the scheme and camera conditions of
// TryGetSchemeEightHeldMovementDirection, so the two can disagree.
bool SchemeEightFreeMovement::IsSchemeEightMovementHeld() const {
  const PlayerControls* c = hero_->controls.Get();
  if (!c) return false;
  const engine::Vec2 a = c->GetFreeMovementAxes();
  return a.x * a.x + a.y * a.y > std::numeric_limits<float>::denorm_min();
}

// A missing or dead character counts as busy, so walking stops in those cases too. Turning and a
// requested charge are not part of this test, although Busy includes both.
bool SchemeEightFreeMovement::HasFreeMovementExternalActionState() const {
  const CustomCharacter* ch = hero_->character.Get();
  return !ch || !ch->isAlive || ch->movementStarted || ch->attackStarted || ch->rangedAttackStarted ||
         ch->blockStarted || ch->teleportRequested || ch->teleportInProgress;
}

// The direction is written even when it is too old, so callers must check the result.
bool SchemeEightFreeMovement::TryGetSchemeEightRunDirection(Vec3& direction) const {
  const SchemeEightState& s = hero_->schemeEightState();
  direction = s.schemeEightRunDirection;
  return engine::Time::time() - s.schemeEightRunDirectionTime < SchemeEightRunDirectionFreshSeconds &&
         direction.SqrMagnitude() > 0.0f;
}

float SchemeEightFreeMovement::FreeMovementFastRunScale() {
  return GameData::IsInstanceSet() && GameData::Instance().fastRun ? 3.0f : 1.0f;
}

// Outside scheme 8 every healing request stops the walk. Under scheme 8 it stops only for a skill
// that needs idle or forbids movement, and only if the button could perform it once idle, so a
// heal that cannot start does not interrupt walking.
bool SchemeEightFreeMovement::HealingRequiresFreeMovementStop(bool requested) const {
  if (!requested) return false;
  if (!hero_->IsSchemeEightActive()) return true;
  const PlayerControls* c = hero_->controls.Get();
  const UIButtonAction* button = c ? c->healingButton.Get() : nullptr;
  const CustomSkill* skill = button ? button->skill.Get() : nullptr;
  return skill && (skill->idleRequired || !skill->movementPossible) && button->CanPeformIfIdle();
}

std::string SchemeEightFreeMovement::DescribeFreeMovementActionRequest(bool interact, bool attack, bool ranged,
                                                                       bool defend, bool healing, bool slot1,
                                                                       bool slot2, bool slot3, bool slot4,
                                                                       bool slot5) const {
  const PlayerControls* c = hero_->controls.Get();
  const CustomCharacter* ch = hero_->character.Get();
  std::string text = "action requested:";
  // Each word carries its own leading space, so attack and ranged together give "action requested:
  // attack ranged".
  auto add = [&](bool on, const char* word) {
    if (on) text += word;
  };
  add(interact, " interact");
  add(c && c->interactQueued, " interactQueued");
  add(attack, " attack");
  add(ranged, " ranged");
  add(defend, " defend");
  add(slot1, " skill1");
  add(slot2, " skill2");
  add(slot3, " skill3");
  add(slot4, " skill4");
  add(slot5, " skill5");
  // Healing is listed only if it would stop the walk, not for each request.
  add(HealingRequiresFreeMovementStop(healing), " healing");
  add(c && c->AnyAttackSkillQueued(), " attackOrSkillQueued");
  add(ch && ch->teleportRequested, " teleport");
  add(ch && ch->chargeRequested, " charge");
  return text;
}

// ---- Ownership ----

void SchemeEightFreeMovement::PrepareFreeMovementStateForAction(bool actionRequested) {
  // Acts only while free movement owns the non-idle state. A running action takes the hero over
  // without an idle request, crowd control goes through the root rules, and otherwise the hero
  // returns to idle so that a requested action can begin from there.
  PlayerControls* c = hero_->controls.Get();
  CustomCharacter* ch = hero_->character.Get();
  if (!hero_->player || !ch || !hero_->freeMovementOwnsNonIdleState) return;
  if (HasFreeMovementExternalActionState()) {
    EndFreeMovementAnimation(false);
    SetFreeMovementNonIdleOwnership(false, "external action started");
    return;
  }
  if (CrowdControlled(*ch) || ch->idleNeeded) {
    EndFreeMovementAnimation(false);
    ReleaseFreeMovementForRootIfNeeded();
    return;
  }
  // With no action requested and the stick still held, walking simply continues.
  if (c && ControlSchemeInputResolver::IsFreeMovementScheme(c->controlScheme) && !actionRequested &&
      c->GetFreeMovementAxes().SqrMagnitude() > 0.0f)
    return;
  EndFreeMovementAnimation(false);
  ReleaseFreeMovementNonIdleState();
}

void SchemeEightFreeMovement::StopFreeMovementAnimationIfActionOwnsPlayer(bool actionCompletedThisFrame) {
  const PlayerControls* c = hero_->controls.Get();
  CustomCharacter* ch = hero_->character.Get();
  const bool freeScheme = c && ControlSchemeInputResolver::IsFreeMovementScheme(c->controlScheme);
  if (!(freeScheme || hero_->freeMovementOwnsNonIdleState) || !hero_->freeMovementAnimationActive || !hero_->player ||
      !ch) {
    // Clears a leftover animation flag once neither the scheme nor the ownership supports it; the
    // model itself is not touched here.
    if (!freeScheme && !hero_->freeMovementOwnsNonIdleState) hero_->freeMovementAnimationActive = false;
    return;
  }
  if (CrowdControlled(*ch) || ch->idleNeeded) {
    EndFreeMovementAnimation(false);
    ReleaseFreeMovementForRootIfNeeded();
    return;
  }
  const bool external = HasFreeMovementExternalActionState();
  // The walk goes on unless an action finished this frame, the game is paused or another action
  // has the hero.
  if (!actionCompletedThisFrame && !GameManager::IsGamePaused() && !external) return;
  EndFreeMovementAnimation(false);
  if (external)
    SetFreeMovementNonIdleOwnership(false, "external action owns player");
  else
    ReleaseFreeMovementNonIdleState();
}

void SchemeEightFreeMovement::SetFreeMovementNonIdleOwnership(bool owns, const std::string& reason) {
  // Repeated calls with the same value return here, so the history holds changes only.
  if (hero_->freeMovementOwnsNonIdleState == owns) return;
  hero_->freeMovementOwnsNonIdleState = owns;
  PlayerIdleDiagnosticHistory::Record(
      hero_->player.Get(), std::string("Free movement ownership=") + (owns ? "True" : "False") + " reason=" + reason);
}

// May ask for idle even if ownership was already gone. The conditions keep that request from
// cutting into an action, crowd control or a pending idle request.
void SchemeEightFreeMovement::ReleaseFreeMovementNonIdleState() {
  if (hero_->freeMovementOwnsNonIdleState) SetFreeMovementNonIdleOwnership(false, "free movement released");
  CustomCharacter* ch = hero_->character.Get();
  if (ch && ch->isAlive && !HasFreeMovementExternalActionState() && !CrowdControlled(*ch) && !ch->idleNeeded)
    ch->SetIdle();
}

// The motion, corner and speed state is reset first, before the early return, so it is cleared
// even when the whirlwind keeps the animation. A second call in the same frame finds the animation
// flag off and leaves the model alone.
void SchemeEightFreeMovement::EndFreeMovementAnimation(bool animationOwnedByWhirlwind) {
  SchemeEightState& s = hero_->schemeEightState();
  hero_->schemeEightMotion = {};
  s.schemeEightCornerAssistActive = false;
  s.schemeEightMovementWasBlocked = false;
  if (hero_->IsSchemeEightActive()) {
    s.schemeEightCurrentMoveSpeed = 0.0f;
    s.schemeEightNearWallWalkActive = false;
  }
  if (animationOwnedByWhirlwind || !hero_->freeMovementAnimationActive) return;
  hero_->freeMovementAnimationActive = false;
  PlayerIdleDiagnosticHistory::Record(hero_->player.Get(), "Free movement animation ended");
  CustomCharacter* ch = hero_->character.Get();
  CharacterModel* model = ch ? ch->model.Get() : nullptr;
  if (!model) return;
  model->AnimationEnd(CharacterModel::WALK_FORWARD_NAME, model->A__WALK_FORWARD);
  if (model->animator) model->animator->SetFloat("movementPercent", 0.0f);
}

namespace {

// Stepping, turning, attacking, shooting, blocking, teleporting or charging.
bool Busy(const CustomCharacter& c) {
  return c.movementStarted || c.turning || c.attackStarted || c.rangedAttackStarted || c.blockStarted ||
         c.teleportRequested || c.teleportInProgress || c.chargeRequested;
}

}  // namespace

// Decides from its arguments alone and changes nothing. It applies to scheme 8 only, and a busy or
// crowd-controlled hero has to wait.
bool SchemeEightFreeMovement::ShouldReleaseFreeMovementIdleForExpiry(ControlScheme controlScheme, bool ownsNonIdleState,
                                                                     const CustomCharacter* c) {
  return controlScheme == ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE && ownsNonIdleState && c && c->isAlive &&
         c->idleNeeded && !Busy(*c) && !CrowdControlled(*c);
}

void SchemeEightFreeMovement::ReleaseFreeMovementIdleForExpiryIfSafe() {
  const PlayerControls* c = hero_->controls.Get();
  CustomCharacter* ch = hero_->character.Get();
  if (!c || hero_->interaction().IsSchemeEightInteractionMovementBlocked() ||
      !ShouldReleaseFreeMovementIdleForExpiry(c->controlScheme, hero_->freeMovementOwnsNonIdleState, ch))
    return;
  // Ownership is dropped before idle is requested, so the flag no longer claims a hero that is
  // going idle. The animation is ended by the caller beforehand.
  SetFreeMovementNonIdleOwnership(false, "werewolf expiry idle request");
  ch->SetIdle();
}

// Applies to a plain root: a stun, a freeze, a pending idle request or a running action each
// prevent the release.
bool SchemeEightFreeMovement::ShouldReleaseFreeMovementForRoot(bool enabled, ControlScheme controlScheme,
                                                               bool ownsNonIdleState, const CustomCharacter* c) {
  return enabled && ControlSchemeInputResolver::IsFreeMovementScheme(controlScheme) && ownsNonIdleState && c &&
         c->isAlive && !c->deathStarted && c->rooted && !c->stunned && !c->frozen && !c->idleNeeded && !Busy(*c);
}

// When the conditions fail nothing changes, so a stunned walker keeps its ownership flag and is
// not sent to idle here.
void SchemeEightFreeMovement::ReleaseFreeMovementForRootIfNeeded() {
  const PlayerControls* c = hero_->controls.Get();
  CustomCharacter* ch = hero_->character.Get();
  if (!c || !ShouldReleaseFreeMovementForRoot(CustomConstants::FREE_MOVEMENT_ROOT_RELEASES_WALK, c->controlScheme,
                                              hero_->freeMovementOwnsNonIdleState, ch))
    return;
  EndFreeMovementAnimation(false);
  SetFreeMovementNonIdleOwnership(false, "rooted while walking");
  ch->SetIdle();
}

void SchemeEightFreeMovement::TurnSchemeEightRootedTowardsStick() {
  const PlayerControls* c = hero_->controls.Get();
  PlayerCharacter* hero = hero_->player.Get();
  CustomCharacter* ch = hero_->character.Get();
  // Turning in place needs a rooted hero that is already idle, with no stun, freeze, turn, block,
  // teleport, charge or interaction under way. Each of those either controls the facing or should
  // not be disturbed by the stick.
  if (!CustomConstants::SCHEME_EIGHT_ROOTED_STICK_TURN || !hero_->IsSchemeEightActive() || !hero || !ch ||
      !ch->rooted || !ch->idle || ch->stunned || ch->frozen || ch->idleNeeded || ch->turning || ch->blockStarted ||
      ch->teleportRequested || ch->teleportInProgress || hero_->ladderTeleportTransitionActive ||
      hero_->schemeEightChargePrepared || hero_->schemeEightChargeActive ||
      hero_->interaction().IsSchemeEightInteractionMovementBlocked())
    return;
  const engine::Vec2 axes = c->GetFreeMovementAxes();
  if (axes.SqrMagnitude() <= 0.0f) return;
  engine::SceneObject* rig = hero->cameraBack.Get();
  const Vec3 playerForward = FlatUnit(hero->transform().forward());
  const Vec3 cameraForward =
      rig ? hero_->touches().GetSchemeEightMovementForward(rig->transform().forward(), axes) : playerForward;
  const Vec3 direction =
      ControlSchemeInputResolver::ResolveFreeMovementDirection(c->controlScheme, axes, playerForward, cameraForward);
  if (direction.SqrMagnitude() <= 0.0f) return;
  // At most 500 degrees per second, the same rate as while walking: 10 degrees in a frame of 0.02
  // seconds.
  ControlSchemeInputResolver::RotateFreeMovementCharacter(&hero->transform(), rig ? &rig->transform() : nullptr,
                                                          direction, 500.0f * engine::Time::deltaTime(),
                                                          c->controlScheme);
  // The stored orientation is brought into line after the turn, since the caller returns without
  // another update.
  UpdateFreeMovementOrientation();
}

void SchemeEightFreeMovement::UpdateFreeMovementOrientation() {
  CustomCharacter* ch = hero_->character.Get();
  if (!ch) return;
  const bool s8 = hero_->IsSchemeEightActive();
  const float yaw = ch->transform().eulerAngles().y;
  // Scheme 8 rounds the yaw with its own closest-orientation rule, scheme 7 with the general one.
  const Orientation o =
      s8 ? GetClosestFreeMovementOrientation(yaw) : OrientationMethods::GetOrientationByRotationDegree(yaw);
  if (o != ch->orientation) {
    ch->orientation = o;
    ch->targetOrientation = o;
  } else {
    // With an unchanged orientation only scheme 8 goes on, to pull a differing target orientation
    // back into line. Scheme 7 leaves that target as it is.
    if (!s8 || ch->targetOrientation == o) return;
    ch->targetOrientation = o;
  }
  // Reached only after something above changed, and skipped until the data model exists and the
  // hero has a known cell.
  if (DataModel::IsInstanceSet() && ch->lastCellPosition) ch->SetFacingObjects();
}

// ---- The controller's forwards ----

// The state is reachable from a const controller already; the collaborator's const members change
// nothing.
SchemeEightFreeMovement& PlayerSchemeEightCalls::freeMovement() const {
  return schemeEightState_.Get().freeMovement.For(Hero());
}
Orientation PlayerSchemeEightCalls::GetClosestFreeMovementOrientation(float rotationDegrees) {
  return SchemeEightFreeMovement::GetClosestFreeMovementOrientation(rotationDegrees);
}
float PlayerSchemeEightCalls::GetSchemeEightMouseLookDegrees() {
  return freeMovement().GetSchemeEightMouseLookDegrees();
}

}  // namespace game
