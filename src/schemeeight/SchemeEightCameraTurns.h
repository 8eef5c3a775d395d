#pragma once
// The hero's scheme-eight camera turns: the gate and start of the automatic turns with their band
// and centre searches, the stop recentre, the in-combat stop turn and the run follow, the attack
// turns with the ranged commitment and the action sequence, and the combat-entry, new-target and
// ambush turns. One lives in each hero's scheme-eight state beside the turn driver it starts; its
// memories stay in that state, and the controller it works for is bound on every access.
#include <functional>

#include "engine/core/Math.h"
#include "schemeeight/SchemeEightHeroBound.h"

namespace engine {
class Camera;
class Component;
}  // namespace engine

namespace game {

class EnemyCharacter;
class PlayerController;
struct SchemeEightState;

class SchemeEightCameraTurns : public SchemeEightHeroBound<SchemeEightCameraTurns> {
 public:
  // The once-per-frame camera upkeep after the manual rotation (cancels, stop tracking, the
  // driver's tick, pending turns, the action sequence).
  void UpdateSchemeEightCameraTurns();
  bool IsSchemeEightCombatAutoRotateEnabled() const;
  bool IsSchemeEightIdleAutoRotateEnabled() const;
  static bool SchemeEightCenterAutomaticTurns();
  static float SchemeEightFlowMargin();
  static bool SchemeEightStopTurnEnabled();
  static bool SchemeEightStopTurnInCombatWithoutTarget();
  static bool SchemeEightTurnToNewTargetEnabled();
  static bool SchemeEightCombatEntryTurnEnabled();
  static float GetSchemeEightAutoSettleHalfWidth();
  static float GetSchemeEightAttackSettleHalfWidth();
  static float SchemeEightBandTurnAccelFraction();
  static bool IsSchemeEightAutoTurnGateOpen(bool flag, bool forAimedAttack, bool cameraAim, bool zoneHeld,
                                            float secondsSinceManual);
  bool CanStartSchemeEightAutoTurn(bool forAimedAttack, bool forOutOfViewShot, bool idleTurn);
  bool StartSchemeEightAutoTurn(float delta, float minimumDegrees, float fallbackDuration, float fallbackAccelFraction,
                                std::function<float()> retarget, bool toCenter);
  bool StartSchemeEightAutoTurnToTarget(engine::Camera* playerCamera, engine::Component* target, const char* source);
  float GetSchemeEightLiveYawToTarget(engine::Camera* playerCamera, engine::Component* target, bool toCenter);
  engine::Vec3 GetSchemeEightTurnPoint(engine::Component* target) const;
  engine::Vec3 GetSchemeEightTurnPoint(engine::Component* target, bool destructibleCenter) const;
  // Where `point` would appear in the view if the rig were turned by the yaw, about the rig's pivot.
  std::function<engine::Vec3(float)> SchemeEightRigProjection(engine::Camera* playerCamera, engine::Vec3 point) const;
  float GetSchemeEightAutoYawToBand(engine::Camera* playerCamera, engine::Vec3 point, float fullDelta);
  float GetSchemeEightYawToBandPoint(engine::Camera* playerCamera, engine::Vec3 point, float fullDelta,
                                     float halfWidth);
  float GetSchemeEightCenterYaw(engine::Camera* playerCamera, engine::Vec3 point, float fullDelta);
  float GetSchemeEightYawToBand(engine::Camera* playerCamera, engine::Component* target, float fullDelta,
                                float bandWidth = 0.6f);
  static float GetSchemeEightTapTurnBandWidth(float distance);
  float AdjustSchemeEightYawForVisibleEnemy(engine::Camera* playerCamera, engine::Component* target, float bandYaw,
                                            float fullDelta, bool& found);
  bool IsSchemeEightEnemyTurnBlocked(engine::Component* target) const;
  bool IsSchemeEightAutoTurnTargetHidden(engine::Camera* playerCamera, engine::Component* target) const;
  bool IsSchemeEightHiddenTargetAttackable(engine::Component* target) const;
  bool IsSchemeEightEnemyCenterInView(engine::Camera* playerCamera, const EnemyCharacter* enemy) const;
  bool IsSchemeEightEnemyHiddenFromCamera(engine::Camera* playerCamera, engine::Component* target) const;
  bool IsSchemeEightDestructibleInViewForTurn(engine::Camera* playerCamera, engine::Component* target) const;
  // Stop recentre, in-combat stop turn and run follow.
  void UpdateSchemeEightStopTurn();
  void TryStartPendingSchemeEightStopTurn();
  void TryStartPendingSchemeEightCombatStopTurn();
  void UpdateSchemeEightRunFollow();
  float GetSchemeEightRunFollowYaw() const;
  // A hostile enemy died, counted as one of the hero's kills.
  void OnSchemeEightEnemyDefeated();
  bool HasSchemeEightStopTurnThreat();
  bool HasSchemeEightStopTurnThreatCached();
  bool IsSchemeEightReachableHunter(EnemyCharacter* enemy) const;
  bool IsSchemeEightStopTurnQuietAfterCombat() const;
  bool IsSchemeEightCombatBlockingStopTurn();
  bool IsSchemeEightStopTurnBlockedByTarget(bool afterFinalKill);
  bool IsSchemeEightStopTurnPostponed(bool afterFinalKill) const;
  bool IsSchemeEightBusyForStopTurn(bool afterFinalKill);
  bool IsSchemeEightAutoTurnWaitingForManualGrace() const;
  // Attack turns, the ranged commitment and the action sequence.
  bool StartSchemeEightAttackTurnTo(engine::Camera* playerCamera, engine::Component* target, bool cameraAim,
                                    bool unified, bool allowLock);
  void OnSchemeEightPowerShotStarted();
  bool IsSchemeEightPowerShotCharging() const;
  bool IsSchemeEightCommittableRangedAttack() const;
  void CancelSchemeEightDeadAttackTurn();
  void UpdateSchemeEightRangedLeaveViewTurn();
  bool BeginSchemeEightActionSequence(bool isSkill);
  void CaptureSchemeEightActionTarget();
  void TickSchemeEightActionSequence();
  void ResetSchemeEightActionSequence();
  void RememberSchemeEightActionDirection();
  static bool IsSchemeEightActionTargetGone(const engine::Component* target);
  bool IsSchemeEightAttackButtonHeld() const;
  bool TryGetSchemeEightHoldAfterKillDirection(engine::Vec3& direction);
  engine::Component* SchemeEightCommittedRangedTarget() const;
  // Combat-entry, new-target and ambush turns.
  void UpdateSchemeEightCombatEntryTurn(bool moving);
  void OnSchemeEightCombatEntered(EnemyCharacter* enemy);
  bool IsSchemeEightCombatEntryTargetValid(const EnemyCharacter* enemy) const;
  bool ShouldSchemeEightCombatEntryTurnYield(const EnemyCharacter* enemy) const;
  bool IsSchemeEightCombatEntryTurning() const;
  void UpdateSchemeEightNewTargetTurn(bool moving);
  void OnSchemeEightEnemyAttackStarted(EnemyCharacter* enemy);
  static bool ShouldSchemeEightAmbushTurnYield(bool onlyWithoutTarget, const EnemyCharacter* focused,
                                               const EnemyCharacter* attacker);
  // The hero's current target when it is an enemy.
  EnemyCharacter* SchemeEightCurrentEnemyTarget() const;
  void OnSchemeEightAttackStarted(bool isSkill, engine::Component* skillFacingTarget, bool hasSkillFacingTarget);
  // Manual camera turns: every one cancels the automatic turns and, with unified targeting, opens
  // the camera-aim window unless the stick is held (then it ends the window). Held movement ends
  // an open window for good.
  void CancelSchemeEightQuickTurn(bool aims);
  void CancelSchemeEightStopTurn();
  void CancelSchemeEightCombatEntryTurn();
  void EndSchemeEightCameraAim();
  bool IsSchemeEightCameraAimActive();
  bool IsSchemeEightCameraTurnedByHand() const;
  // An own action of the hero: attack start, skill facing, tap on a target, ground tap.
  void OnSchemeEightPlayerAction();
  // Forgets the stop, combat-entry and new-target turns and the walk's start.
  void ResetSchemeEightStopTracking();
  // The drag zone is held (a held zone ends a pending stop turn).
  void SetSchemeEightCameraZoneHeld(bool held);
  // Whether an attack keeps its target while the player aims with the camera: with all three
  // set, only a target in front within 0.15 of the screen centre.
  static bool ShouldSchemeEightAttackLockWhileAiming(bool flag, bool unified, bool cameraAim, engine::Vec3 viewport);

 private:
  SchemeEightState& state() const;
};

}  // namespace game
