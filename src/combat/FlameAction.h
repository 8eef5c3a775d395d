#pragma once
// Fire breath of a character whose attack breathes flames. Animation events start the flame and
// land its hits; the flame keeps the heading it started with, shakes the camera while it burns
// and goes out as soon as the breather can no longer breathe, or after a ten-second guard.
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "platform/camerashake/CameraShaker.h"

namespace engine {
class AudioSource;
class BoxCollider;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class CustomCharacter;

// The control script of a flame effect: whether it still burns, its sound and its stop.
class FlameThrowerScript : public engine::Component {
 public:
  bool running = true;
  engine::Ref<engine::AudioSource> audioSource;

  virtual void Stop() { running = false; }

 protected:
  void OnEnable() override;
};

class FlameAction : public engine::Component, public engine::AnimationEventReceiver {
 public:
  static constexpr float kGuardSeconds = 10.0f;

  engine::Ref<engine::Transform> flameBreatheTransform;
  engine::Ref<engine::SceneObject> flameThrowerTemplate;
  engine::Ref<engine::SceneObject> flameThrowerTemplate2;
  engine::Ref<engine::BoxCollider> flameCollider;
  // The point the emitter follows, when set.
  engine::Ref<engine::Transform> flameOriginTransform;
  engine::Ref<CustomCharacter> character;
  engine::Ref<FlameThrowerScript> activeFireScript;
  platform::ShakeHandle flameShakeInstance;
  engine::Quat flameAttackRotation{};
  bool flameActive = false;

  // Animation events.
  void FlameThrower1();
  void FlameThrower2();
  void FlameHit();
  // The three events above, by name, from the breather's clips on the component's own object.
  bool OnAnimationEvent(const engine::AnimationEvent& animationEvent) override;

  void StopFlameBreath(bool destroyEffect);
  bool CanStartFlame(const engine::SceneObject* flameTemplate) const;
  bool CanContinueFlame() const;
  void AlignFlameEmitter();
  void StopFlameShake();

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void StartFlameBreath(engine::SceneObject* flameTemplate);
  engine::Routine Guard(FlameThrowerScript* script);
  // Counts the flames started, so that a guard knows whether its flame is still the last one.
  int flamesStarted_ = 0;
};

}  // namespace game
