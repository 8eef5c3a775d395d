#pragma once
// The hero's basic ranged attack, from the draw to the put-down: what the bow (ShootBowAction)
// and the wand (ShootWandAction) share. At the draw it copies the hero's current attack and
// shows the projectile of that attack's skill in hand; a basic attack held long enough drains
// energy into a power shot; an attack with a cast time holds the draw; the camera is pulled in
// and the model shifted aside meanwhile. At the release the projectile of the attack's kind is
// created and launched; at the put-down camera and model go back.
//
// The animation calls in by name: the draw start, the shown arrow, the release (through the
// class controller once the draw is complete) and the put-down.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "combat/CustomAttack.h"
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "platform/camerashake/CameraShaker.h"
#include "types/AttackDamageType.h"

namespace engine {
class Collider;
class Rigidbody;
class SceneObject;
}  // namespace engine

namespace game {

class CustomCharacter;
class Energy;
class PlayerCharacter;
class PlayerController;
class ProtectCameraFromWallClip;

class ShootRangedAction : public engine::Component, public engine::AnimationEventReceiver {
 public:
  engine::Ref<engine::SceneObject> characterModel;
  engine::Ref<PlayerCharacter> player;
  engine::Ref<engine::SceneObject> thirdPersonCamera;
  // The projectiles held in hand, one per kind; each is copied when shot.
  engine::Ref<engine::SceneObject> basicArrow, comboArrow, fireArrow, lightningArrow, frostArrow, confusionArrow;
  // The camera shake of the power-shot hold.
  float magnitude = 0.3f;
  float roughness = 1.0f;
  float fadeInTime = 0.0f;
  std::int32_t arrowUpPush = 67;
  std::int32_t arrowLeftPush = 1200;
  std::int32_t arrowMass = 1;
  // Sideways shift of the model during the draw (local x).
  float moveModelToCenter = 0.25f;
  // The camera's local z after the zoom is -zoomCamera; also the guard's largest zoom.
  float zoomCamera = 0.9f;
  float zoomMoveCamera = 0.0f;
  bool schemeEightLongRangeSpreadEnabled = true;
  float schemeEightReliableRange = 16.0f;
  float schemeEightMaximumSpreadAngle = 2.0f;
  float lastZoomIn = 1.0f;
  engine::Ref<ProtectCameraFromWallClip> protectCameraScript;
  // A copy of the hero's current attack taken at the draw.
  std::shared_ptr<CustomAttack> attack;
  // The ranged input was released since the last draw.
  bool holdCancelled = false;
  bool tutorialFloor = false;
  // The current press already charged a power shot.
  bool powerShotPerformed = false;
  bool autoTargetRotationRoutineStarted = false;
  // Reach of the lightning beam outside the range falloff.
  float RaycastDistance = 150.0f;

  static constexpr float kHoldDelay = 0.3f;
  static constexpr float kDrainInterval = 0.03f;
  static constexpr float kDrawShiftSeconds = 0.3f;
  static constexpr float kPutDownSeconds = 0.4f;

  // False only after a lightning-arrow draw while the hero walks without a ranged weapon.
  bool CanShoot() const;
  // Free movement only: re-picks the target and keeps the hero turned toward it.
  void BeginAutoTargetRotation();
  void ShowBasicArrow();
  void HideAllArrows();
  // Enables the projectile's box colliders and makes it ignore the hero's side.
  void EnableBoxCollider(engine::SceneObject* arrow);
  void OnRangedAttackPressChanged(PlayerController* sender);
  // A destructible hit by the lightning.
  virtual void OnDestructableHit(engine::Collider* collider);
  bool OnAnimationEvent(const engine::AnimationEvent& animationEvent) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // ---- The draw, the release and the put-down, shared by both ----
  void StartDraw();
  void Release();
  void StartPutDown();
  // The in-hand object of the attack's skill, started with its power-shot hold for the basic
  // attack; none for other skills.
  engine::SceneObject* ArrowOfSkill(Skill skill) const;
  void CastTimeHoldBow(float castTime);
  engine::Routine CastTimeRoutine(float castTime, bool lightning);
  engine::Routine HoldingBow();
  engine::Routine ZoomCameraRoutine(float distance, float move, float duration);
  engine::Routine RotateTowardsAutoTargetDuringRangedAttack();
  // Interpolates the model's local x to `targetX` over the duration.
  static engine::Routine MoveModelRoutine(engine::Ref<engine::SceneObject> model, float targetX, float duration);
  void Unsubscribe();
  // The copy of an in-hand object, detached, active, with a rigid body of its own.
  engine::Rigidbody& AddFlightBody(engine::SceneObject& copy, bool useGravity) const;
  // The projectile component P of a launched copy, given the hero, the bonus and a copy of the
  // drawn attack with the damage type; none when the copy has no such component.
  template <class P>
  P* ArmCopy(engine::SceneObject& copy, std::int32_t damageBonus, AttackDamageType attackDamageType) const {
    P* projectile = copy.GetComponent<P>();
    if (!projectile) return nullptr;
    projectile->SetEnabled(true);
    projectile->sourceCharacter = player.Get();
    projectile->damageBonus = damageBonus;
    projectile->attack = attack ? attack->Clone() : nullptr;
    if (projectile->attack) projectile->attack->attackDamageType = attackDamageType;
    return projectile;
  }
  // The flight direction of a shot that has no untargeted aim.
  engine::Vec3 ShotDirection(std::optional<engine::Vec3> untargetedAim) const;
  Energy* HeroEnergy() const;
  PlayerController* HeroController() const;
  bool FreeMovement() const;
  bool RangedInputHeld() const;

  // ---- Where the bow and the wand differ ----
  // The animation events of the one or the other (false: not its own).
  virtual bool OnOwnAnimationEvent(const std::string& name) = 0;
  virtual void OnDrawStart() {}
  virtual float FirstHoldWait() const = 0;
  virtual std::int32_t DrainStep(const Energy& energy) const = 0;
  virtual const char* HoldSound() const = 0;
  virtual const char* ReleaseSound(bool power) const = 0;
  virtual void ShiftModelAtDraw() = 0;
  virtual void ZoomAtDraw(float distance) = 0;
  virtual void ShiftModelBack() = 0;
  virtual bool ResetsZoomAtPutDown() const = 0;
  virtual void HideInHand(engine::SceneObject* object) const = 0;
  virtual engine::SceneObject* LaunchCopy(engine::SceneObject* inHand, std::int32_t damageBonus,
                                          AttackDamageType attackDamageType,
                                          std::optional<engine::Vec3> untargetedAim) = 0;
  virtual void LaunchLightning(engine::SceneObject* inHand, AttackDamageType attackDamageType,
                               std::optional<engine::Vec3> untargetedAim) = 0;
  virtual bool LocksLightningLine() const { return false; }
  // The wand re-picks and faces the camera-centred enemy at each drain step of its power hold.
  virtual bool AutoTargetsWhileHolding() const { return false; }

 private:
  engine::EventToken pressToken_ = 0;
  engine::Ref<PlayerController> subscribed_;
  platform::ShakeHandle holdShake_;
};

}  // namespace game
