#pragma once
// What the hero's controller remembers between frames under free movement (control scheme 8),
// one part per concern its scheme-eight collaborators share with the HUD and the tests: touches
// and the pointer, interaction, facing with the block and Lightning Hands steering, and the charge
// with the aim memories. The controller derives from each part, so the fields stay its own:
// copied with it, inert under the grid schemes. The collaborators' own state lives in
// schemeeight/SchemeEightState.h.
#include <limits>
#include <map>
#include <string>

#include "engine/Engine.h"

namespace engine {
class Camera;
}

namespace game {

class AbstractInteractable;
class CustomCharacter;
class EnemyCharacter;
class LadderInteractable;

// Touches: presses on the drag zone, the on-screen joysticks and (on desktop) the left mouse
// button outside the interface, and what the mouse points at.
struct PlayerSchemeEightTouchMemory {
  // A press released within the slop before 0.3 s is a tap; one kept down 0.3 s is a hold that
  // attacks what lies under it. At most one touch is active (the hold, or the tap until the next
  // frame's upkeep); under the grid schemes nothing is recorded.
  struct TargetTouch {
    engine::Vec2 start{};  // screen pixels at the press
    float time = 0.0f;     // game time at the press
    bool held = false;
    bool fromTurnZone = false;
    bool isTouch = false;  // a finger, not the mouse
  };
  static constexpr int NoTargetTouch = std::numeric_limits<int>::min();
  std::map<int, TargetTouch> targetTouches;
  int activeTargetTouch = NoTargetTouch;
  bool schemeEightMouseWorldGesture = false;
  // A target a turn is heading for, selected once the camera shows it; an enemy a tap meant that
  // lies off screen, recorded for the turn toward it.
  engine::Ref<EnemyCharacter> schemeEightPendingTapTarget, schemeEightOffscreenTapCandidate;
  bool schemeEightPendingTapAttacks = true;
  // What the mouse points at: what the cursor shows.
  enum class SchemeEightHoverKind { None = 0, Attack = 1, Interact = 2 };
  SchemeEightHoverKind schemeEightHoverKindCache = SchemeEightHoverKind::None;
  float schemeEightHoverCheckTime = -1.0f;
  engine::Vec2 schemeEightHoverCheckPosition{};
};

// The interactable the camera faces or the pointer rests on, the one that holds movement, the
// highlighted one, and the combat visit of a ladder.
struct PlayerSchemeEightInteractionMemory {
  engine::Ref<AbstractInteractable> schemeEightCameraFacingInteractable, schemeEightPointerInteractable,
      schemeEightMovementBlockingInteraction;
  engine::Ref<engine::Component> schemeEightInteractionHighlightTarget;
  int schemeEightInteractionStartFrame = -1;
  engine::Ref<LadderInteractable> schemeEightCombatLadderVisit;
  bool schemeEightCombatLadderAllowed = false, schemeEightCombatLadderSpent = false, whirlwindInteractionQueued = false;
};

// Facing modes, the block and Lightning Hands steering and the lightning-arrow burst.
struct PlayerSchemeEightFacingMemory {
  bool IsSchemeEightSkillTargeting = false, IsSchemeEightRangedSkillResolving = false, schemeEightActionFacing = false,
       schemeEightDirectMeleeSkillFacing = false, schemeEightBasicMeleeFacing = false,
       schemeEightMeleeFallbackCaptured = false, schemeEightShockwaveFacing = false;
  engine::Vec3 schemeEightActionFacingDirection{}, schemeEightMeleeFallbackDirection{};
  std::string schemeEightDirectMeleeSkillAnimationName;
  engine::Ref<engine::Component> schemeEightShockwaveFacingTarget, schemeEightBlockProjectileTarget,
      schemeEightBlockFacingTarget, schemeEightLightningHandsFacingTarget, schemeEightLightningHandsReachTarget,
      schemeEightLightningArrowOwner;
  bool schemeEightBlockSteeringActive = false, schemeEightBlockCameraSteeringActive = false,
       schemeEightLightningHandsFacing = false, schemeEightLightningHandsCameraSteeringActive = false;
  float schemeEightBlockNextTargetScan = 0.0f, schemeEightLightningHandsInitialCameraHeading = 0.0f;
  engine::Vec3 schemeEightLightningArrowDirection{};
  bool schemeEightLightningArrowLocksFacing = false, schemeEightLightningArrowSuppressesAutoTurn = false;
};

// The charge, movement after a ranged attack, the last free-movement velocity, the far aim and the
// view camera looked up once per frame.
struct PlayerSchemeEightMotionMemory {
  // The velocity of the last free-movement step, with the time and frame it was taken.
  struct SchemeEightMotionSnapshot {
    engine::Vec3 Velocity{};
    float SampleTime = 0.0f;
    int Frame = 0;
    static SchemeEightMotionSnapshot Take(engine::Vec3 velocity);
    bool operator==(const SchemeEightMotionSnapshot&) const = default;
  };
  SchemeEightMotionSnapshot schemeEightMotion{};
  engine::Vec3 schemeEightChargeDirection{};
  float schemeEightChargeDistance = 0.0f, schemeEightChargeStopDistance = 0.0f;
  engine::Ref<CustomCharacter> schemeEightChargeTarget;
  bool schemeEightChargeHadTarget = false, schemeEightChargePrepared = false, schemeEightChargeActive = false,
       schemeEightAttackWasActive = false;
  float schemeEightPostAttackWalkUntil = 0.0f, schemeEightFoughtEnemyPathTime = -100.0f;
  engine::Ref<engine::Component> schemeEightFarAimTarget;
  engine::Ref<engine::Camera> cachedPlayerViewCamera;
  int cachedPlayerViewCameraFrame = -1;
};

}  // namespace game
