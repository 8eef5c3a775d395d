/*
 * Decides which control schemes may be used and turns raw screen, joystick and controller input
 * into movement for the active one. Grid schemes go through ResolveMovement, which yields pressed
 * directions. The two free schemes go from ResolveFreeMovementAxes to
 * ResolveFreeMovementDirection, whose world-space result suits RotateFreeMovementCharacter and
 * ProjectFreeMovementAlongCollision. Each path gives an empty or zero result for the other's
 * schemes. Apart from the mouse look answer, cached for the frame, the functions here keep no
 * state between calls.
 */
#include "player/ControlSchemeInputResolver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "foundation/CustomPlatformUtils.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "types/CustomConstants.h"
#include "ui/framework/ControlSchemeRuntime.h"
#include "ui/framework/UINavigationManager.h"

namespace game {

namespace {

// The smallest normal positive float, not a tolerance: the tests written as !(x > kEpsilon) refuse
// zero vectors and, because of the negation, NaN too.
constexpr float kEpsilon = std::numeric_limits<float>::min();

// The per-frame answer of mouse look, kept per runtime.
struct MouseLookCache {
  explicit MouseLookCache(engine::Runtime&) {}
  // Matches no non-negative frame count, so the first query computes its answer.
  int mouseLookCacheFrame = -1;
  bool mouseLookCacheValue = false;
};

}  // namespace

bool ControlSchemeInputResolver::IsFreeMovementScheme(ControlScheme scheme) {
  return scheme == ControlScheme::JOYSTICK_STRAFING_LEFT_FREE || scheme == ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
}

// Rests on the numeric enum values 1 to 6. Zero is not a grid scheme, which lets
// TryResolveSettingsSelection use it for no selection.
bool ControlSchemeInputResolver::IsGridScheme(ControlScheme scheme) {
  const int v = static_cast<int>(scheme);
  return v >= 1 && v <= 6;
}

bool ControlSchemeInputResolver::IsSchemeAvailable(ControlScheme scheme, bool allowFreeMovementSchemes) {
  return IsGridScheme(scheme) || (allowFreeMovementSchemes && IsFreeMovementScheme(scheme));
}

// The requested scheme wins, then the default, each only if available. With free movement
// disallowed, a free request and a grid default give the default; if both are free, the last
// line's grid scheme is returned.
ControlScheme ControlSchemeInputResolver::ResolveAvailableScheme(ControlScheme requested, ControlScheme defaultScheme,
                                                                 bool allowFreeMovementSchemes) {
  if (IsSchemeAvailable(requested, allowFreeMovementSchemes)) return requested;
  if (IsSchemeAvailable(defaultScheme, allowFreeMovementSchemes)) return defaultScheme;
  return ControlScheme::BUTTONS_STRAFING_BOTTOM;
}

bool ControlSchemeInputResolver::TryResolveSettingsSelection(const bool* selected, std::size_t count,
                                                             ControlScheme& scheme) {
  return TryResolveSettingsSelection(selected, count, true, scheme);
}

// Flag i belongs to settingsSelectionOrder[i], not to enum value i, so the flags must follow that
// order. The first permitted flag wins when several are set. A null array counts as empty, and
// flags beyond the order's length are ignored.
bool ControlSchemeInputResolver::TryResolveSettingsSelection(const bool* selected, std::size_t count,
                                                             bool allowFreeMovementSchemes, ControlScheme& scheme) {
  const std::size_t n = selected ? std::min(count, settingsSelectionOrder.size()) : 0;
  for (std::size_t i = 0; i < n; ++i) {
    const ControlScheme candidate = settingsSelectionOrder[i];
    if (selected[i] && (IsGridScheme(candidate) || allowFreeMovementSchemes)) {
      scheme = candidate;
      return true;
    }
  }
  // Failure overwrites the caller's value too, so a previous scheme must be kept elsewhere.
  scheme = static_cast<ControlScheme>(0);
  return false;
}

// Sources are only ever OR-ed together: none can release a direction another one holds, and
// opposite directions can both be set in the result.
MovementDirectionPressState ControlSchemeInputResolver::ResolveMovement(ControlScheme scheme,
                                                                        const ControlSchemeMovementInputs& in) {
  MovementDirectionPressState s;
  if (IsFreeMovementScheme(scheme)) return s;
  s.forward = in.screenForward || in.actionForward;
  s.backward = in.screenBackward || in.actionBackward;
  s.strafeLeft = in.screenStrafeLeft || in.actionStrafeLeft;
  s.strafeRight = in.screenStrafeRight || in.actionStrafeRight;
  const bool five = scheme == ControlScheme::JOYSTICK_STRAFING_LEFT;
  const bool six = scheme == ControlScheme::JOYSTICK_STRAFING_RIGHT;
  if ((five || six) && in.movementJoystickActive) {
    s.forward |= in.movementJoystickForward;
    s.backward |= in.movementJoystickBackward;
    // Under scheme 6 the main joystick's sideways push turns.
    if (five) {
      s.strafeLeft |= in.movementJoystickLeft;
      s.strafeRight |= in.movementJoystickRight;
    }
  }
  // The strafe zone is a second joystick under scheme 6, so one thumb can strafe while the other
  // moves and turns.
  if ((scheme == ControlScheme::BUTTONS_STRAFING_RIGHT || six) && in.strafeZoneJoystickActive) {
    s.strafeLeft |= in.strafeZoneJoystickLeft;
    s.strafeRight |= in.strafeZoneJoystickRight;
  }
  // Applies to whichever grid scheme is active; unlike the screen joystick, its sideways push
  // strafes under scheme 6 as well.
  if (in.physicalJoystickActive && in.activeControllerIsJoystick) {
    s.forward |= in.physicalJoystickForward;
    s.backward |= in.physicalJoystickBackward;
    s.strafeLeft |= in.physicalJoystickLeft;
    s.strafeRight |= in.physicalJoystickRight;
  }
  return s;
}

// Rescales what lies beyond the dead zone so that speed grows from zero instead of jumping at its
// edge. With a dead zone of 0.2, for example, an input of 0.6 would give 0.4 / 0.8 = 0.5.
float ControlSchemeInputResolver::NormalizeFreeMovementMagnitude(float magnitude) {
  const float m = std::clamp(magnitude, 0.0f, 1.0f);
  return std::clamp((m - freeMovementDeadZone) / (1.0f - freeMovementDeadZone), 0.0f, 1.0f);
}

engine::Vec2 ControlSchemeInputResolver::ResolveFreeMovementAxes(ControlScheme scheme, engine::Vec2 joystickAxes,
                                                                 bool moveForward, bool moveBackward, bool strafeLeft,
                                                                 bool strafeRight, engine::Vec2 controllerAxes) {
  float x = joystickAxes.x + controllerAxes.x + (strafeRight ? 1.0f : 0.0f) - (strafeLeft ? 1.0f : 0.0f);
  float y = joystickAxes.y + controllerAxes.y + (moveForward ? 1.0f : 0.0f) - (moveBackward ? 1.0f : 0.0f);
  engine::Vec2 v{x, y};
  // Keeps diagonals no faster than straight movement: forward plus strafe right is (1, 1) and
  // becomes about (0.71, 0.71). Shorter vectors keep their length, so a half-pushed stick stays at
  // half.
  if (v.SqrMagnitude() > 1.0f) v = v / v.Magnitude();
  if (!IsFreeMovementScheme(scheme)) return {};
  // Tests the summed input, so opposite pushes that nearly cancel out count as no movement.
  if (v.SqrMagnitude() < freeMovementDeadZone * freeMovementDeadZone) return {};
  return v;
}

engine::Vec3 ControlSchemeInputResolver::ResolveFreeMovementDirection(ControlScheme scheme, engine::Vec2 axes,
                                                                      engine::Vec3 playerForward,
                                                                      engine::Vec3 cameraForward) {
  if (!IsFreeMovementScheme(scheme)) return {};
  engine::Vec3 reference = scheme == ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE ? cameraForward : playerForward;
  // Flattened before normalising, so a camera pitched down does not slow the movement. A reference
  // pointing straight up or down leaves no heading and gives a zero direction.
  reference.y = 0.0f;
  if (!(reference.SqrMagnitude() > kEpsilon) || !(reference.Magnitude() > 1e-5f)) return {};
  const engine::Vec3 f = reference / reference.Magnitude();
  const engine::Vec3 r{f.z, 0.0f, -f.x};  // right-hand side of the facing
  // The two unit vectors are perpendicular, so the result is as long as the axes and an analogue
  // push keeps its strength. Facing +z, axes (1, 0) give (1, 0, 0).
  engine::Vec3 out = f * axes.y + r * axes.x;
  out.y = 0.0f;
  return out;
}

void ControlSchemeInputResolver::RotateFreeMovementCharacter(engine::Transform* characterTransform,
                                                             engine::Transform* cameraTransform,
                                                             engine::Vec3 movementDirection,
                                                             float maximumDegreesDelta, ControlScheme scheme) {
  if (!characterTransform || !(movementDirection.SqrMagnitude() > kEpsilon)) return;
  const bool keepCamera = scheme == ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE && cameraTransform;
  // Must be read before the hero turns, since a camera attached to the hero would turn along.
  const engine::Quat cameraRotation = keepCamera ? cameraTransform->rotation() : engine::Quat::identity();
  const engine::Quat current = characterTransform->rotation();
  const engine::Quat target = engine::Quat::LookRotation(movementDirection);
  // A quaternion and its negation are the same rotation; the absolute value makes the angle that
  // of the shorter turn.
  const float dot = std::fabs(engine::Quat::Dot(current, target));
  const float angle = 2.0f * std::acos(std::min(dot, 1.0f)) * 57.29578f;
  // Snaps the last fraction of a degree and keeps a zero angle out of the division below.
  // Otherwise the step is a share of the turn: 9 degrees allowed out of 90 gives a Slerp factor of
  // 0.1.
  if (dot > 0.999999f || angle == 0.0f)
    characterTransform->SetRotation(target);
  else
    characterTransform->SetRotation(engine::Quat::Slerp(current, target, std::min(1.0f, maximumDegreesDelta / angle)));
  // The camera keeps its world heading while the hero turns under it.
  if (keepCamera) cameraTransform->SetRotation(cameraRotation);
}

// Removes the part of the movement along the normal, leaving a slide along the surface. The normal
// must have unit length. Movement (3, 0, 4) against normal (0, 0, -1) becomes (3, 0, 0).
engine::Vec3 ControlSchemeInputResolver::ProjectFreeMovementAlongCollision(engine::Vec3 movement,
                                                                          engine::Vec3 hitNormal) {
  return movement - hitNormal * engine::Vec3::Dot(movement, hitNormal);
}

// Computed once per frame, so every caller in a frame gets the same answer; a pause or death after
// the first query shows in the next frame.
bool ControlSchemeInputResolver::IsSchemeEightMouseLookActive() {
  if (!engine::Runtime::HasCurrent()) return ComputeSchemeEightMouseLookActive();
  engine::Runtime& runtime = engine::Runtime::Current();
  MouseLookCache& cache = runtime.Service<MouseLookCache>();
  if (cache.mouseLookCacheFrame != runtime.frameCount()) {
    cache.mouseLookCacheFrame = runtime.frameCount();
    cache.mouseLookCacheValue = ComputeSchemeEightMouseLookActive();
  }
  return cache.mouseLookCacheValue;
}

bool ControlSchemeInputResolver::ComputeSchemeEightMouseLookActive() {
  if (!CustomConstants::SCHEME_EIGHT_MOUSE_LOOK || AutoTestVirtualActions::IsEnabled()) return false;
  if (!engine::Runtime::HasCurrent() || !engine::Runtime::Current().isFocused()) return false;
  if (!CustomPlatformUtils::IsPCVersion()) return false;
  // These checks must precede the calls below, which reach into the managers' instances.
  if (!GameManager::IsInstanceSet() || !LevelManager::IsInstanceSet() || !CharacterManager::IsInstanceSet() ||
      !GameData::IsInstanceSet())
    return false;
  if (GameManager::IsGamePaused() || GameManager::Instance().completeLevelCalled) return false;
  if (LevelManager::InCity() || UINavigationManager::IsMenuNavigationPossible()) return false;
  if (ControlSchemeRuntime::GetActive() != ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE) return false;
  const PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  return hero && hero->isAlive;
}

}  // namespace game
