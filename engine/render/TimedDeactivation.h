#pragma once
// Switches an effect off a set time after it comes on: hit effects and impact particles are made
// (or taken from a pool) active and go away by themselves. The time is game time (it stands still
// while the time scale is 0) and starts again each time the component is enabled, so a pooled
// effect that is activated again runs its full time again.
#include "engine/core/Component.h"

namespace engine {

class TimedDeactivation : public Component {
 public:
  enum class Action { Deactivate = 0, Destroy = 1 };

  TimedDeactivation() = default;
  explicit TimedDeactivation(float seconds, Action action = Action::Deactivate) : seconds(seconds), action(action) {}

  float seconds = 1.0f;
  // Deactivate the object (it can be activated again) or destroy it (at the end of the frame).
  Action action = Action::Deactivate;

  // Game seconds left before the object goes off, from the last enable.
  float RemainingTime() const;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  double enabledAt_ = 0;
};

}  // namespace engine
