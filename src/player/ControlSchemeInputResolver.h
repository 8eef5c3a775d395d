#pragma once
// Pure rules of the eight control schemes: which exist and may be chosen, which move the hero
// freely, the settings window's toggle order, how the grid inputs of every source combine, the
// free-movement stick and its world direction, turning towards it, sliding along a wall, scheme-
// eight mouse look and when a mouse click counts as an action.
#include <array>
#include <cstddef>

#include "engine/core/Math.h"
#include "types/ControlScheme.h"

namespace engine {
class Transform;
}

namespace game {

// Which grid directions are held.
struct MovementDirectionPressState {
  bool forward = false;
  bool backward = false;
  bool strafeLeft = false;
  bool strafeRight = false;
  bool operator==(const MovementDirectionPressState&) const = default;
};

// Every grid-movement source of one frame, filled by the input wrapper.
struct ControlSchemeMovementInputs {
  bool screenForward = false, screenBackward = false, screenStrafeLeft = false, screenStrafeRight = false;
  bool actionForward = false, actionBackward = false, actionStrafeLeft = false, actionStrafeRight = false;
  bool movementJoystickActive = false, movementJoystickForward = false, movementJoystickBackward = false,
       movementJoystickLeft = false, movementJoystickRight = false;
  bool strafeZoneJoystickActive = false, strafeZoneJoystickLeft = false, strafeZoneJoystickRight = false;
  bool physicalJoystickActive = false, activeControllerIsJoystick = false, physicalJoystickForward = false,
       physicalJoystickBackward = false, physicalJoystickLeft = false, physicalJoystickRight = false;
};

class ControlSchemeInputResolver {
 public:
  ControlSchemeInputResolver() = delete;

  static constexpr float freeMovementDeadZone = 0.1f;
  // Toggle i of the controls settings window stands for this scheme.
  static constexpr std::array<ControlScheme, 8> settingsSelectionOrder{
      ControlScheme::BUTTONS_STRAFING_RIGHT,  ControlScheme::BUTTONS_STRAFING_BOTTOM,
      ControlScheme::BUTTONS_STRAFING_TOP,    ControlScheme::BUTTONS_STRAFING_LEFT,
      ControlScheme::JOYSTICK_STRAFING_LEFT,  ControlScheme::JOYSTICK_STRAFING_RIGHT,
      ControlScheme::JOYSTICK_STRAFING_LEFT_FREE, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE};

  static bool IsFreeMovementScheme(ControlScheme scheme);
  static bool IsGridScheme(ControlScheme scheme);
  static bool IsSchemeAvailable(ControlScheme scheme, bool allowFreeMovementSchemes);
  // The requested scheme when available, else the default when available, else 2.
  static ControlScheme ResolveAvailableScheme(ControlScheme requested, ControlScheme defaultScheme,
                                              bool allowFreeMovementSchemes);
  static bool AreFreeMovementSchemesEnabledInCurrentBuild() { return true; }
  // The first selected toggle whose scheme may be chosen; scheme 0 and false for none.
  static bool TryResolveSettingsSelection(const bool* selected, std::size_t count, ControlScheme& scheme);
  static bool TryResolveSettingsSelection(const bool* selected, std::size_t count, bool allowFreeMovementSchemes,
                                          ControlScheme& scheme);

  static MovementDirectionPressState ResolveMovement(ControlScheme scheme, const ControlSchemeMovementInputs& inputs);
  // Up to the dead zone 0, 1 stays 1, linear in between.
  static float NormalizeFreeMovementMagnitude(float magnitude);
  // Stick, keys and gamepad summed, clamped to length 1, zero inside the dead zone.
  static engine::Vec2 ResolveFreeMovementAxes(ControlScheme scheme, engine::Vec2 joystickAxes, bool moveForward,
                                              bool moveBackward, bool strafeLeft, bool strafeRight,
                                              engine::Vec2 controllerAxes);
  // Relative to the hero's forward (scheme 7) or the camera's (scheme 8), flat.
  static engine::Vec3 ResolveFreeMovementDirection(ControlScheme scheme, engine::Vec2 axes, engine::Vec3 playerForward,
                                                   engine::Vec3 cameraForward);
  static void RotateFreeMovementCharacter(engine::Transform* characterTransform, engine::Transform* cameraTransform,
                                          engine::Vec3 movementDirection, float maximumDegreesDelta,
                                          ControlScheme scheme);
  // The part of the movement along the hit surface.
  static engine::Vec3 ProjectFreeMovementAlongCollision(engine::Vec3 movement, engine::Vec3 hitNormal);
  // Camera-centred automatic targeting: scheme 8 only.
  static bool ShouldUseCameraCenteredAutoTarget(ControlScheme scheme) {
    return scheme == ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  }
  // Computed once per frame number.
  static bool IsSchemeEightMouseLookActive();
  static bool ComputeSchemeEightMouseLookActive();
  static bool ShouldAcceptMouseAction(bool isMouseSource, bool isPointerOverUI, bool isPCVersion,
                                      bool isCursorVisible) {
    return isMouseSource && !isPointerOverUI && isPCVersion && isCursorVisible;
  }
};

}  // namespace game
