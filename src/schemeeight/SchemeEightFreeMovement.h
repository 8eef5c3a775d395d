#pragma once
// The hero's free movement under schemes 7 and 8 and its upkeep: the frame's move (camera-relative
// walking that speeds up to a run, the capsule resolved against walls, enemies and the level's
// edge), the ownership of the hero's non-idle state and its hand-back to idle or to an action, the
// walk animation, the post-attack walk limit, the collider modes of the hero and the enemies, the
// camera turning by mouse and stick, and the orientation read from the facing. One lives in each
// hero's scheme-eight state; the controller it works for is bound on every access.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightHeroBound.h"
#include "types/InputEntryType.h"
#include "types/Skill.h"

namespace engine {
class CapsuleCollider;
class Collider;
class Component;
}  // namespace engine

namespace game {

class CustomCharacter;
class PlayerController;

class SchemeEightFreeMovement : public SchemeEightHeroBound<SchemeEightFreeMovement> {
 public:
  engine::Ref<engine::Collider> movementDiagnosticBlocker;
  engine::Ref<engine::CapsuleCollider> movementDiagnosticBody;
  void UpdateSchemeEightPostAttackWalkLimit();
  void UpdateSchemeEightCharacterColliderModes();
  bool TryGetSchemeEightHeldMovementDirection(engine::Vec3& direction) const;
  engine::Vec3 GetSchemeEightHeldMovementDirection() const;
  // The held movement direction, else the hero's forward, flat and unit; world forward when it
  // has no horizontal part.
  engine::Vec3 GetSchemeEightAimDirection() const;
  // The movement stick is off centre.
  bool IsSchemeEightMovementHeld() const;
  // Dead, stepping, attacking, shooting, starting a block or teleporting.
  bool HasFreeMovementExternalActionState() const;
  // The run direction of the last 0.15 s, while it has a length.
  bool TryGetSchemeEightRunDirection(engine::Vec3& direction) const;
  static float FreeMovementFastRunScale();
  void PrepareFreeMovementStateForAction(bool actionRequested);
  bool HealingRequiresFreeMovementStop(bool requested) const;
  bool IsSchemeEightMeleeTargetSelectionFrozen() const;
  void StopFreeMovementAnimationIfActionOwnsPlayer(bool actionDone);
  // One frame of free movement under schemes 7 and 8; true when the hero moved.
  bool ApplyFreeMovement();
  static constexpr float SchemeEightRunDirectionFreshSeconds = 0.15f;
  static constexpr float SchemeEightRunAccelerationDuration = 0.7f;
  static constexpr float SchemeEightPostAttackWalkDuration = 1.0f;
  static constexpr float freeMovementRaycastLength = 0.3f;
  static constexpr float freeMovementRaycastHeight = 0.35f;
  static constexpr float freeMovementPlayerWidth = 0.3f;
  static Orientation GetClosestFreeMovementOrientation(float rotationDegrees);
  // The hero's grid orientation from its yaw (the nearest of eight under scheme 8).
  void UpdateFreeMovementOrientation();
  void StartFreeMovementAnimation(float movementPercent);
  float GetSchemeEightMouseLookDegrees();
  void SetFreeMovementNonIdleOwnership(bool owns, const std::string& reason);
  void ReleaseFreeMovementNonIdleState();
  void EndFreeMovementAnimation(bool animationOwnedByWhirlwind);
  static bool ShouldReleaseFreeMovementIdleForExpiry(ControlScheme controlScheme, bool ownsNonIdleState,
                                                     const CustomCharacter* character);
  void ReleaseFreeMovementIdleForExpiryIfSafe();
  static bool ShouldReleaseFreeMovementForRoot(bool enabled, ControlScheme controlScheme, bool ownsNonIdleState,
                                               const CustomCharacter* character);
  void ReleaseFreeMovementForRootIfNeeded();
  void TurnSchemeEightRootedTowardsStick();
  std::string DescribeFreeMovementActionRequest(bool interact, bool attack, bool ranged, bool defend, bool healing,
                                                bool slot1, bool slot2, bool slot3, bool slot4, bool slot5) const;
  // Direct melee skills under scheme 8 are asked for by their button or a queued attack.
  bool IsDirectMeleeSkillRequested(const engine::Component* button, Skill skill, bool requested,
                                   InputEntryType entry) const;
  // Rotates the camera rig by the mouse and the turn stick.
  void UpdateSchemeEightCameraRotation();
};

}  // namespace game
