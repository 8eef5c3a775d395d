#pragma once
// The Mage's wand: the shared draw, power shot and release, a bolt flown straight by the physics
// without gravity, and a plain five-pulse lightning beam. Unlike the bow it shifts the model and
// zooms under every control scheme.
#include <optional>
#include <string>

#include "combat/ShootRangedAction.h"

namespace engine {
class Transform;
}

namespace game {

class LightningArrowProjectile;

class ShootWandAction : public ShootRangedAction {
 public:
  int PROJECTILE_SPEED = 6700;

  // The Mage's controller starts the draw right after the ranged attack started.
  void StartShootWand() { StartDraw(); }
  void ShootWandProjectile() { Release(); }
  engine::SceneObject* ShootWandProjectile(engine::SceneObject* projectileInHand, std::int32_t damageBonus,
                                           AttackDamageType attackDamageType,
                                           std::optional<engine::Vec3> untargetedAim);
  void EndShootWand() { HideAllArrows(); }
  void StartPutWandDown() { StartPutDown(); }
  void EndPutWandDown();
  void ShootLightningArrow(engine::SceneObject* arrowInHand, AttackDamageType attackDamageType,
                           std::optional<engine::Vec3> untargetedAim);

 protected:
  bool OnOwnAnimationEvent(const std::string& name) override;
  float FirstHoldWait() const override { return kHoldDelay; }
  std::int32_t DrainStep(const Energy& energy) const override;
  const char* HoldSound() const override { return "WAND_DRAW"; }
  bool AutoTargetsWhileHolding() const override { return true; }
  const char* ReleaseSound(bool /*power*/) const override { return "WAND_SHOOT"; }
  void ShiftModelAtDraw() override;
  void ZoomAtDraw(float distance) override;
  void ShiftModelBack() override;
  bool ResetsZoomAtPutDown() const override { return true; }
  void HideInHand(engine::SceneObject* object) const override;
  engine::SceneObject* LaunchCopy(engine::SceneObject* inHand, std::int32_t damageBonus,
                                  AttackDamageType attackDamageType,
                                  std::optional<engine::Vec3> untargetedAim) override {
    return ShootWandProjectile(inHand, damageBonus, attackDamageType, untargetedAim);
  }
  void LaunchLightning(engine::SceneObject* inHand, AttackDamageType attackDamageType,
                       std::optional<engine::Vec3> untargetedAim) override {
    ShootLightningArrow(inHand, attackDamageType, untargetedAim);
  }

  engine::Routine LightningPulseRoutine(engine::Ref<LightningArrowProjectile> projectile,
                                        engine::Ref<engine::Transform> targetingTransform,
                                        std::optional<engine::Vec3> untargetedAim);
};

}  // namespace game
