#pragma once
// The Ranger's bow: the shared draw, power shot and release, an arrow flown by the physics with
// gravity, a random tilt and an upward push, and the lightning arrow's burst of five damage
// pulses along its beam instead of a flight.
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "combat/ShootRangedAction.h"
#include "engine/core/Routine.h"
#include "types/CustomConstants.h"

namespace engine {
class Transform;
}

namespace game {

class LightningArrowProjectile;

class ShootBowAction : public ShootRangedAction {
 public:
  // One lightning release: the beam effect's placement at the release, its line and the burst's
  // own attack copy.
  struct LightningBurstState {
    engine::Ref<engine::Transform> effect;
    engine::Ref<engine::Transform> parent;
    bool hadParent = false;
    engine::Vec3 localPosition{};
    engine::Quat localRotation{};
    engine::Vec3 localScale{1, 1, 1};
    engine::Vec3 origin{};
    engine::Vec3 direction{};
    engine::Vec3 damageRayOrigin{};
    float damageRayDistance = 0.0f;
    std::shared_ptr<CustomAttack> attack;
    bool lockLine = false;
    bool suppressAutoTurn = false;
    bool blockedAtSpawn = false;
  };

  // The force given to an arrow along its flight direction, from the constants table.
  static constexpr int ARROW_SPEED = CustomConstants::ARROW_SPEED;
  // A projectile left during the current draw.
  bool projectileLaunched = false;
  engine::RoutineHandle lightningBurstRoutine;
  // The current locking or suppressing burst, and a finished one whose detached effect still shows.
  std::shared_ptr<LightningBurstState> lightningBurst, lightningVisualTail;

  // ---- Animation events and the class controller ----
  void StartShootArrow() { StartDraw(); }
  void ShootArrow() { Release(); }
  engine::SceneObject* ShootArrow(engine::SceneObject* arrowInHand, std::int32_t damageBonus,
                                  AttackDamageType attackDamageType, std::optional<engine::Vec3> untargetedAim);
  void EndShootArrow();
  void StartPutBowDown();
  void EndPutBowDown();

  // ---- The lightning arrow ----
  void ShootLightningArrow(engine::SceneObject* arrowInHand, AttackDamageType attackDamageType,
                           std::optional<engine::Vec3> untargetedAim);
  float LightningBeamReach() const;
  bool IsSchemeEightLightningBurstActive() const;
  void EndLightningBurst(const std::shared_ptr<LightningBurstState>& burst, bool cancelled);
  void CancelLightningBurst(bool stopVisualTail);
  void RestoreLightningVisual(const std::shared_ptr<LightningBurstState>& burst, bool deactivate);

 protected:
  bool OnOwnAnimationEvent(const std::string& name) override;
  void Update() override;
  void OnDisable() override;

  void OnDrawStart() override;
  float FirstHoldWait() const override;
  std::int32_t DrainStep(const Energy& energy) const override;
  const char* HoldSound() const override { return "BOW_DRAW_POWER"; }
  const char* ReleaseSound(bool power) const override { return power ? "BOW_SHOOT_POWER" : "BOW_SHOOT"; }
  void ShiftModelAtDraw() override;
  void ZoomAtDraw(float distance) override;
  void ShiftModelBack() override;
  bool ResetsZoomAtPutDown() const override;
  void HideInHand(engine::SceneObject* object) const override;
  engine::SceneObject* LaunchCopy(engine::SceneObject* inHand, std::int32_t damageBonus,
                                  AttackDamageType attackDamageType,
                                  std::optional<engine::Vec3> untargetedAim) override {
    return ShootArrow(inHand, damageBonus, attackDamageType, untargetedAim);
  }
  void LaunchLightning(engine::SceneObject* inHand, AttackDamageType attackDamageType,
                       std::optional<engine::Vec3> untargetedAim) override {
    ShootLightningArrow(inHand, attackDamageType, untargetedAim);
  }
  bool LocksLightningLine() const override;

  engine::Routine LightningPulseRoutine(engine::Ref<LightningArrowProjectile> projectile,
                                        engine::Ref<engine::Transform> targetingTransform,
                                        std::shared_ptr<LightningBurstState> burst,
                                        std::optional<engine::Vec3> untargetedAim);
  // When no projectile left during the draw, a Warden's reserved stance bonus is settled.
  void ResolveUnlaunchedStanceBonus();
};

}  // namespace game
