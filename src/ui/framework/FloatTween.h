#pragma once
// The UI kit's value tween: a record of a float eased from a start to a target value, and the
// runner that plays one such record at a time for a component, on the platform's tween runner.
// The callbacks are shared by copies of a record, so a copy handed to the runner calls them too.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/tween/TweenRunner.h"
#include "types/TweenEasing.h"

namespace game {

struct FloatTween {
  float m_StartFloat = 0.0f;
  float m_TargetFloat = 0.0f;
  float m_Duration = 0.0f;  // seconds
  bool m_IgnoreTimeScale = false;
  TweenEasing m_Easing = TweenEasing::Linear;
  std::shared_ptr<engine::Event<float>> m_Target;  // made on first use
  std::shared_ptr<engine::Event<>> m_Finish;       // made on first use

  void AddOnChangedCallback(std::function<void(float)> callback);
  void AddOnFinishCallback(std::function<void()> callback);
  // Someone listens to the values.
  bool ValidTarget() const { return m_Target != nullptr; }
  // Hands the listeners the value `percentage` (0 to 1, not eased) of the way to the target.
  void TweenValue(float percentage) const;
  void OnFinish() const;
};

// Plays the records for one component: a new tween stops the one running. While the component's
// object is inactive nothing can run, so the listeners get the target value at once and no finish.
class FloatTweenRunner {
 public:
  FloatTweenRunner() = default;
  FloatTweenRunner(const FloatTweenRunner&) = delete;
  FloatTweenRunner& operator=(const FloatTweenRunner&) = delete;
  ~FloatTweenRunner() { StopTween(); }

  void Init(engine::Component* container) { container_ = container; }
  void StartTween(const FloatTween& info);
  void StopTween();
  bool IsRunning() const;

 private:
  engine::Ref<engine::Component> container_;
  platform::TweenHandle handle_;
};

}  // namespace game
