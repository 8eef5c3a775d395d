#pragma once
// The hero controller's scheme-eight face: the hero's scheme-eight state, the collaborators in it
// (src/schemeeight/) and a one-line forward for each of their members that other code and the
// tests call on the controller. Each forward is defined beside the collaborator it forwards to;
// under the grid schemes they are inert. Only PlayerController derives from it, so the
// collaborators are bound to that controller by a plain cast, without a look-up or a virtual call.
#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "player/PlayerSchemeEightMemory.h"
#include "player/SchemeEightStateHolder.h"
#include "types/Orientation.h"
#include "types/Skill.h"

namespace engine {
class Camera;
class CapsuleCollider;
class Collider;
}  // namespace engine

namespace engine::ui {
struct PointerEventData;
}

namespace game {

class AbstractInteractable;
class CustomCharacter;
class CustomInteractable;
class CustomProjectile;
class EnemyCharacter;
class PlayerController;
class SchemeEightBlink;
class SchemeEightCameraTurns;
class SchemeEightCharge;
class SchemeEightFacing;
class SchemeEightFreeMovement;
class SchemeEightInteraction;
class SchemeEightMovementResolver;
class SchemeEightQuickTurn;
class SchemeEightTargetMemory;
class SchemeEightTouches;
struct SchemeEightState;

class PlayerSchemeEightCalls {
 public:
  // The free-movement state of this hero (memories, buffers, corner assist, the collaborators);
  // created with the controller, never replaced.
  SchemeEightState& schemeEightState() { return schemeEightState_.Get(); }
  const SchemeEightState& schemeEightState() const { return schemeEightState_.Get(); }

  // ---- The collaborators, bound to this hero on each access ----
  SchemeEightMovementResolver& movementResolver();
  SchemeEightCameraTurns& cameraTurns();
  const SchemeEightCameraTurns& cameraTurns() const;
  SchemeEightQuickTurn& quickTurn();
  const SchemeEightQuickTurn& quickTurn() const;
  SchemeEightBlink& blink() const;
  SchemeEightFreeMovement& freeMovement() const;
  SchemeEightFacing& facing() const;
  SchemeEightInteraction& interaction() const;
  SchemeEightTouches& touches() const;
  SchemeEightCharge& charge() const;
  SchemeEightTargetMemory& targetMemory() const;

  // ---- Free movement: the walk's orientation and mouse turning ----
  static Orientation GetClosestFreeMovementOrientation(float rotationDegrees);
  float GetSchemeEightMouseLookDegrees();

  // ---- Movement resolver: capsule casts, spacing, overlap recovery, dungeon clip, corner assist ----
  engine::Vec3 ResolveSchemeEightMovementCollisions(engine::Vec3 movement, engine::CapsuleCollider* capsule,
                                                    int layerMask, bool& collided, bool relaxInitialSpacing,
                                                    bool useGapSpacing);
  engine::Vec3 ResolveSchemeEightMovementWithSpacingFallback(engine::Vec3 movement, engine::CapsuleCollider* capsule,
                                                             int layerMask, bool& collided);
  engine::Vec3 ResolveSchemeEightEnemySpacingOverlaps(engine::Vec3 movement, engine::CapsuleCollider* capsule,
                                                      engine::Vec3 offset, bool& collided, bool captureInitialOverlaps,
                                                      bool relaxInitialSpacing, bool useGapSpacing);
  bool TryGetSchemeEightOverlapRecovery(engine::CapsuleCollider* capsule, int layerMask, bool allowHazardRecovery,
                                        engine::Vec3 requestedMovement, engine::Vec3& recovery);
  bool TryGetSchemeEightCornerAssistMovement(engine::Vec3 requested, engine::Vec3 resolved,
                                             engine::CapsuleCollider* capsule, int layerMask, bool blocked,
                                             engine::Vec3& assisted);
  engine::Vec3 ClipSchemeEightMovementToDungeon(engine::Vec3 movement);
  engine::CapsuleCollider* GetSchemeEightMovementCollider();
  int GetSchemeEightOverlaps(const engine::CapsuleCollider* capsule, engine::Vec3 offset, int layerMask);
  const std::vector<engine::Collider*>& SchemeEightOverlapHits() const;
  static bool ShouldUseSchemeEightEnemyCapsule(const EnemyCharacter* enemy);

  // ---- Target memory: the enemies the hero fought, was hit by, was attacked by or saw ----
  void RecordSchemeEightPlayerHit(CustomCharacter* enemy);
  void RecordSchemeEightFoughtAttacker(EnemyCharacter* enemy);
  void RecordSchemeEightEnemyAttack(EnemyCharacter* enemy);
  void MarkSchemeEightTargetSeen(engine::Component* target);
  EnemyCharacter* SchemeEightFoughtEnemy() const;
  bool IsSchemeEightRecentAttacker(const EnemyCharacter* enemy) const;

  // ---- Camera turns: automatic, stop, attack and combat-entry turns, manual use, the camera aim ----
  void CancelSchemeEightQuickTurn() { CancelSchemeEightQuickTurn(true); }
  void CancelSchemeEightQuickTurn(bool aims);
  void CancelSchemeEightStopTurn();
  void CancelSchemeEightCombatEntryTurn();
  void EndSchemeEightCameraAim();
  void OnSchemeEightPlayerAction();
  void OnSchemeEightEnemyDefeated();
  void OnSchemeEightPowerShotStarted();
  void OnSchemeEightCombatEntered(EnemyCharacter* enemy);
  void OnSchemeEightEnemyAttackStarted(EnemyCharacter* enemy);
  void OnSchemeEightAttackStarted(bool isSkill, engine::Component* skillFacingTarget, bool hasSkillFacingTarget);
  bool IsSchemeEightCameraTurnedByHand() const;
  bool IsSchemeEightCameraAimActive();
  bool CanStartSchemeEightAutoTurn(bool forAimedAttack, bool forOutOfViewShot, bool idleTurn);
  bool IsSchemeEightPowerShotCharging() const;
  bool IsSchemeEightCombatEntryTurning() const;
  bool StartSchemeEightAutoTurnToTarget(engine::Camera* playerCamera, engine::Component* target, const char* source);
  bool StartSchemeEightAttackTurnTo(engine::Camera* camera, engine::Component* target, bool cameraAim, bool unified,
                                    bool allowLock);
  engine::Vec3 GetSchemeEightTurnPoint(engine::Component* target) const;
  engine::Vec3 GetSchemeEightTurnPoint(engine::Component* target, bool destructibleCenter) const;

  // ---- Touches: touch records, taps and holds, the player's quick turn, tap targeting, hover ----
  void BeginTargetTouch(engine::ui::PointerEventData* event, bool fromTurnZone);
  void MoveTargetTouch(engine::ui::PointerEventData* event);
  void EndTargetTouch(engine::ui::PointerEventData* event);
  void CancelAllTargetTouches();
  float SchemeEightTargetTouchDuration() const;
  void HandleSchemeEightPointerClick(bool pointerOverUI);
  void TurnSchemeEightTowardTappedTarget(const PlayerSchemeEightTouchMemory::TargetTouch& touch,
                                         engine::Component* target);
  void BeginSchemeEightOffscreenTapTarget(const PlayerSchemeEightTouchMemory::TargetTouch& touch);
  bool StartSchemeEightQuickTurn(bool fromTap);
  bool StartSchemeEightTurnToward(engine::Component* target, bool turnCamera);
  bool ProcessSchemeEightScreenTarget(engine::Vec2 screenPosition, engine::Component*& targeted);
  static bool TryGetSchemeEightEnemyScreenRect(const engine::Camera* camera, const EnemyCharacter* enemy,
                                               engine::Rect& rect);
  PlayerSchemeEightTouchMemory::SchemeEightHoverKind GetSchemeEightPointerHoverKind(bool pointerOverUI);
  PlayerSchemeEightTouchMemory::SchemeEightHoverKind ComputeSchemeEightPointerHoverKind(engine::Camera* camera,
                                                                                        engine::Vec2 screenPosition);

  // ---- Interaction: the offered interactable, its prompt, highlight and point, the combat ladder ----
  bool CanShowSchemeEightInteractionPrompt() const;
  bool TryTapSchemeEightInteractableBox(engine::Camera* camera, engine::Vec2 screenPosition, float blockerDistance);
  bool PrepareSchemeEightInteraction(CustomInteractable* target);
  void RefreshSchemeEightCameraFacingInteractable() { RefreshSchemeEightCameraFacingInteractable(true); }
  void RefreshSchemeEightCameraFacingInteractable(bool force);
  void UpdateSchemeEightCombatLadderVisit();
  void SetSchemeEightInteractionHighlightTarget(engine::Component* target);
  void FaceCharacterTowardsInteractable(CustomInteractable* target);
  engine::Vec3 GetSchemeEightInteractionPosition(const AbstractInteractable* interactable);
  engine::Vec3 GetSchemeEightInteractionPosition(const AbstractInteractable* interactable,
                                                 std::vector<engine::Collider*>& colliderBuffer,
                                                 engine::Collider*& nearestCollider, engine::Vec3 origin) const;

  // ---- Facing: action, skill, block and lightning facings, the hero's rotation, ranged aim ----
  bool TryFaceIncomingTrapProjectile();
  void BeginSchemeEightActionFacing(engine::Vec3 direction);
  void EndSchemeEightActionFacing();
  void BeginSchemeEightOffensiveSkillFacing();
  void BeginSchemeEightDirectMeleeSkillFacing(Skill skill);
  void EndSchemeEightDirectMeleeSkillFacing();
  void BeginSchemeEightRangedActionFacing();
  void BeginSchemeEightBlockFacing();
  EnemyCharacter* SelectSchemeEightBlockThreat() const;
  CustomProjectile* SelectSchemeEightIncomingProjectile(engine::Vec3 desiredDirection, engine::Vec3 alternateDirection);
  void BeginSchemeEightShockwaveFacing(engine::Component* action, engine::Collider* zone1, engine::Collider* zone2,
                                       engine::Collider* zone3);
  bool IsSchemeEightShockwaveTargetReachable(const CustomCharacter* target, const engine::Collider* c1,
                                             const engine::Collider* c2, const engine::Collider* c3) const;
  void BeginSchemeEightLightningHandsFacing(engine::Component* action);
  void EndSchemeEightLightningHandsFacing(engine::Component* action);
  void BeginSchemeEightLightningArrowBurst(engine::Component* owner, engine::Vec3 direction, bool lockFacing,
                                           bool suppressAutoTurn);
  void EndSchemeEightLightningArrowBurst(engine::Component* owner);
  bool IsSchemeEightLightningArrowActive() const;
  void ApplySchemeEightPlayerRotation(engine::Quat rotation, float maxDegreesDelta);
  void RotateSchemeEightTowardsTargetOrCamera(const engine::Transform* target, float maxDegreesDelta,
                                              engine::Vec3 fallbackDirection = {});
  static engine::Vec3 GetSchemeEightHeadingDirection(float heading);
  bool IsSchemeEightRememberedAimBlocked(engine::Vec3 remembered, engine::Vec3 cameraDirection);
  float GetSchemeEightClearShotDistance(engine::Vec3 origin, engine::Vec3 direction, float limit);
  void FaceSchemeEightRangedAim(const engine::Transform* target, float maxDegreesDelta);
  std::optional<engine::Vec3> PrepareSchemeEightRangedRelease(const engine::Transform* firingTransform);

  // ---- Charge: preparation, aim, hazards and where the dash stops ----
  bool TryPrepareSchemeEightCharge();
  bool CanStartSchemeEightCharge();
  bool TryGetSchemeEightChargeAim(engine::Vec3& direction, float& distance, EnemyCharacter*& target, bool syncPhysics);
  bool TryGetSchemeEightChargeHazard(engine::CapsuleCollider* capsule, engine::Vec3 movement, float& hazardDistance);
  static bool IsSchemeEightChargeHazardCollider(const engine::Collider* collider);
  float GetSchemeEightChargeStopDistance(const CustomCharacter* target, engine::CapsuleCollider* capsule,
                                         float centerDistance) const;

  // ---- Blink: its destination and the warp ----
  bool TryGetSchemeEightBlinkDestination(engine::Vec3& destination, bool& usesCameraDirection);
  void RestoreSchemeEightBlinkCollision();
  bool TryPerformSchemeEightBlink(engine::Vec3 destination, bool faceBlinkDirection);
  bool IsSchemeEightLocomotionActive() const;

 private:
  // Constructed and copied by the controller alone, so this object is always part of one.
  friend class PlayerController;
  PlayerSchemeEightCalls() = default;
  PlayerSchemeEightCalls(const PlayerSchemeEightCalls&) = default;
  PlayerSchemeEightCalls& operator=(const PlayerSchemeEightCalls&) = default;
  // The controller this object is part of (defined in PlayerController.h); not const, as the
  // collaborators the const accessors hand out are not.
  PlayerController& Hero() const;
  SchemeEightStateHolder schemeEightState_;
};

}  // namespace game
