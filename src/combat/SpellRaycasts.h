#pragma once
// Beam-like spell effects find what they touch with a ray along their forward and place impact
// effects where it meets level geometry: the plain form for effect assets, one ray of the chain
// lightning (stretched to its target point, it also applies the strike), and the enemies' beam
// that passes through every character on its line up to the first wall.
#include <memory>
#include <string>
#include <vector>

#include "combat/CustomAttack.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Collider;
class SceneObject;
struct RaycastHit;
}  // namespace engine

namespace game {

class CustomCharacter;

// What the three share: the ray's length, the impact effects and when the ray runs.
class SpellRaycastBase : public engine::Component {
 public:
  float RaycastDistance = 100.0f;
  std::vector<engine::Ref<engine::SceneObject>> Effects;
  // How far from the hit point, along its normal, the effects stand.
  float Offset = 0.0f;
  // The first ray runs this long after start or enable.
  float TimeDelay = 0.0f;
  // Lifetime of the created effects; none at 0.0001 or less.
  float DestroyTime = 3.0f;
  bool UsePivotPosition = false;
  bool UseNormalRotation = true;
  bool IsWorldSpace = true;
  bool RealTimeUpdateRaycast = false;
  bool DestroyAfterDisabling = false;
  // The created effects take this hue when it is above -0.9.
  float HUE = -1.0f;
  std::vector<engine::Ref<engine::SceneObject>> CollidedInstances;
  bool isInitialized = false;
  bool canUpdate = false;

  virtual void UpdateRaycast() = 0;
  // The delayed first ray.
  void LateEnable() { UpdateRaycast(); }

 protected:
  // Enabled again: the effects of before are forgotten and, once started, the first ray runs
  // again; each frame the ray repeats once asked to; disabled, the effects may go with it.
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  // Creates the impact effects at the first hit, moves them to each later one.
  void PlaceImpactEffects(const engine::RaycastHit& hit);
  // At once for a delay under 0.001 s, else after the delay.
  void ScheduleFirstRay();
  void DestroyCreatedInstances();
};

class CustomRaycastCollision : public SpellRaycastBase {
 public:
  void UpdateRaycast() override;

 protected:
  void Start() override;
};

class ChainLightningRaycast : public SpellRaycastBase {
 public:
  engine::Vec3 targetPosition{};
  engine::Vec3 targetScale{1, 1, 1};
  engine::Ref<CustomCharacter> sourceCharacter;
  std::shared_ptr<CustomAttack> attack;
  std::string spellSound;
  std::string hitSound;
  engine::Ref<engine::SceneObject> hitEffectTemplate;
  bool doDamage = true;

  // Starts the ray once its fields are set.
  void Init();
  // Turns and stretches itself to the target point, then casts over that distance.
  void UpdateRaycast() override;
  // A strike at a point: the impact alert with the target, the damage, the hit effects.
  bool OnCharacterHit(CustomCharacter* targetCharacter, engine::Vec3 hitPosition, CustomAttack* usedAttack);
  virtual bool OnCharacterHit(CustomCharacter* targetCharacter, engine::Collider* collider, CustomAttack* usedAttack);
  virtual void OnEnvironmentHit(engine::Collider* collider);
  virtual void PlayHitEffects(engine::Vec3 hitPosition, const std::string& sound);
};

class SpellBeamRaycast : public SpellRaycastBase {
 public:
  // The caster's attack, applied to every hostile character on the line.
  std::shared_ptr<CustomAttack> attack;
  engine::Ref<CustomCharacter> sourceCharacter;

  void UpdateRaycast() override;

 protected:
  void Start() override;
  void OnEnable() override;
  // The casters call the ray at their hit moments; it never repeats by itself.
  void Update() override {}
  void OnDisable() override;
  void ApplyHit(CustomCharacter* target);
};

}  // namespace game
