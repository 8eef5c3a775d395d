#pragma once
// The hero's scheme-eight facing: a snap when an action starts and a follow of at most 720
// degrees per second while it runs (only the hero's yaw turns, never the camera rig), the skill
// facings (direct melee, Shockwave, Lightning Hands, the lightning-arrow burst), the block facing
// toward threats and incoming trap projectiles, the aim memory and the ranged aim. One lives in
// each hero's scheme-eight state with the scans' memories; the controller it works for is bound on
// every access.
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "schemeeight/SchemeEightHeroBound.h"
#include "types/Skill.h"

namespace engine {
class Collider;
class Component;
class Transform;
}  // namespace engine

namespace game {

class CustomCharacter;
class CustomProjectile;
class CustomStateBehavior;
class CustomStateMachine;
class EnemyCharacter;
class PlayerController;

class SchemeEightFacing : public SchemeEightHeroBound<SchemeEightFacing> {
 public:
  // Facing modes.
  bool schemeEightOffensiveSkillFacing = false;
  engine::Ref<engine::Component> schemeEightShockwaveFacingAction;
  engine::Vec3 schemeEightBlockFallbackDirection{};
  engine::Ref<engine::Component> schemeEightLightningHandsAction;
  float schemeEightLightningHandsNextTargetScan = 0.0f;
  engine::Vec3 schemeEightLightningHandsFallbackDirection{};
  // ---- Action facing: a snap when an action starts, a follow of at most 720 degrees per second
  // while it runs; only the hero's yaw turns, never the camera rig ----
  static constexpr float SchemeEightTargetRotationSpeed = 720.0f;
  static constexpr float SchemeEightActionSteeringActivationAngle = 3.0f;
  static constexpr float SchemeEightActionTargetScanInterval = 0.1f;
  static constexpr float SchemeEightActionTargetCone = 30.0f;
  static constexpr float SchemeEightActionTargetSwitchMargin = 5.0f;
  // The turning primitive every facing ends in; no target and no fallback keep the facing under
  // unified targeting unless the camera-aim window is open.
  void RotateSchemeEightTowardsTargetOrCamera(const engine::Transform* target, float maxDegreesDelta,
                                              engine::Vec3 fallbackDirection = {});
  float GetSchemeEightCameraHeading() const;
  static engine::Vec3 GetSchemeEightHeadingDirection(float heading);
  float GetSchemeEightFacingAngle(const engine::Component* target, engine::Vec3 desiredDirection) const;
  bool IsSchemeEightShockwaveTargetReachable(const CustomCharacter* target, const engine::Collider* c1,
                                             const engine::Collider* c2, const engine::Collider* c3) const;
  bool IsSchemeEightShockwaveFallbackTargetValid(const engine::Component* pick) const;
  void OnSchemeEightDirectMeleeAnimationEntered(const CustomStateBehavior* entered);
  void OnSchemeEightDirectMeleeStateChanged(const CustomCharacter* sender);
  void RefreshSchemeEightSkillTarget(bool rangedSkill);
  void UpdateSchemeEightLightningHandsFacing();
  bool IsSchemeEightLightningHandsTargetReachable(engine::Component* target);
  // Whether an automatic quick turn is turning the camera rig now.
  bool IsSchemeEightQuickTurnTurning() const;
  CustomStateMachine* schemeEightDirectMeleeSkillStateMachine = nullptr;
  bool schemeEightLightningHandsReachResult = false;
  float schemeEightLightningHandsReachTime = 0.0f;
  // ---- Block facing and incoming trap projectiles ----
  static constexpr float SchemeEightBlockProjectilePredictionWindow = 1.0f;
  static constexpr float SchemeEightBlockTargetRange = 40.0f;
  static constexpr float SchemeEightBlockRangeTierSplit = 18.1f;
  float schemeEightBlockInitialCameraHeading = 0.0f;
  bool TryFaceIncomingTrapProjectile();
  void BeginSchemeEightBlockFacing();
  void UpdateSchemeEightBlockFacing();
  EnemyCharacter* SelectSchemeEightBlockThreat() const;
  bool IsSchemeEightValidFacingEnemy(const EnemyCharacter* enemy) const;
  EnemyCharacter* SelectSchemeEightEnemyForHeading(engine::Vec3 desiredDirection, EnemyCharacter* current) const;
  int GetSchemeEightBlockRangeTier(const EnemyCharacter* enemy) const;
  CustomProjectile* SelectSchemeEightIncomingProjectile(engine::Vec3 desiredDirection, engine::Vec3 alternateDirection);
  bool TryGetSchemeEightBlockProjectileImpact(const CustomProjectile* projectile, engine::Vec3 desiredDirection,
                                              engine::Vec3 alternateDirection, float& timeToImpact);
  void EndSchemeEightActionFacing();
  void EndSchemeEightDirectMeleeSkillFacing();
  void ClearSchemeEightMeleeFacing();
  void EndSchemeEightShockwaveFacing();
  // Skill facings under free movement; outside it they change nothing.
  void BeginSchemeEightShockwaveFacing(engine::Component* action, engine::Collider* zone1, engine::Collider* zone2,
                                       engine::Collider* zone3);
  void BeginSchemeEightLightningHandsFacing(engine::Component* action);
  // Holds the hero's facing along the direction while an action lasts.
  void BeginSchemeEightActionFacing(engine::Vec3 direction);
  // Only the facing the same action began.
  void EndSchemeEightLightningHandsFacing(engine::Component* action);
  void ClearSchemeEightSteering();
  void ClearSchemeEightLightningHandsFacing();
  // The lightning-arrow burst of a bow: while it lasts it may hold the facing along its line and
  // keep the automatic turns off; it ends when the burst of `owner` ends.
  bool IsSchemeEightLightningArrowActive() const;
  void BeginSchemeEightLightningArrowBurst(engine::Component* owner, engine::Vec3 direction, bool lockFacing,
                                           bool suppressAutoTurn);
  void EndSchemeEightLightningArrowBurst(engine::Component* owner);
  // Turns the hero toward `rotation` by at most `maxDegreesDelta`, the camera rig staying put.
  void ApplySchemeEightPlayerRotation(engine::Quat rotation, float maxDegreesDelta);
  // ---- Scheme-eight services the frame and the actions call (inert under the grid schemes) ----
  void UpdateSchemeEightMeleeFacingLifecycle();
  void UpdateSchemeEightHeldActionFacingLifecycle();
  // The frame's facing step: which facing turns the hero this frame (lightning-arrow burst, charge,
  // Lightning Hands, block, fixed direction, Shockwave, melee target, any other attack).
  void UpdateSchemeEightTargetFacing();
  void BeginSchemeEightOffensiveSkillFacing();
  void BeginSchemeEightDirectMeleeSkillFacing(Skill skill);
  void BeginSchemeEightRangedActionFacing();
  engine::Vec3 GetSchemeEightMeleeCameraDirection() const;
  // The melee facing's fallback: the flat movement direction, else the camera's, unless a valid
  // melee target is missing and an aim is remembered.
  void CaptureSchemeEightMeleeFallback(engine::Vec3 movementDirection);
  // A thrown skill is in its attack; any skill facing, targeting, charge or skill attack runs.
  static bool IsSchemeEightThrownSkill(Skill skill) { return skill == Skill::WARDEN__HAMMER_THROW; }
  bool IsSchemeEightThrowSkillActive() const, IsSchemeEightSkillActive() const;
  engine::Component* GetValidSchemeEightMeleeFacingTarget();
  // ---- Aim memory and ranged aim ----
  static constexpr float SchemeEightRememberedAimCheckHeight = 1.6f;
  static bool CanUseSchemeEightAimMemory();
  void RecordSchemeEightAim(const engine::Transform* target);
  bool TryGetSchemeEightRememberedAim(engine::Vec3& direction);
  std::optional<float> GetSchemeEightAimStickYaw() const;
  static float GetSchemeEightYawDegrees(engine::Vec3 direction);
  engine::Vec3 GetSchemeEightUntargetedRangedAim();
  bool IsSchemeEightRememberedAimBlocked(engine::Vec3 remembered, engine::Vec3 cameraDirection);
  float GetSchemeEightClearShotDistance(engine::Vec3 origin, engine::Vec3 direction, float limit);
  void FaceSchemeEightRangedAim(const engine::Transform* target, float maxDegreesDelta);
  // Under scheme 8 with retargeting: the direction to shoot along when no target is left (the
  // hero is snapped to it); empty when the bow or wand aims at a target.
  std::optional<engine::Vec3> PrepareSchemeEightRangedRelease(const engine::Transform* firingTransform);
};

}  // namespace game
