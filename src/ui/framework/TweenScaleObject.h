#pragma once
// An attention pulse: the element grows to a multiple of its size and shrinks back, started by
// one of several events and optionally repeated. It runs on unscaled time, so it also plays while
// the game is paused.
#include <string>
#include <vector>

#include "engine/animation/TweenEasing.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "platform/tween/TweenRunner.h"

namespace game {

class TweenScaleObject : public engine::Component {
 public:
  enum class StartMode { NotSet = 0, OnStart = 1, OnEnabled = 2, OnVisible = 3, OnTextChange = 4, OnButtonClick = 5,
                         OnButtonInteractable = 6 };

  StartMode startMode = StartMode::OnEnabled;
  float startDelayTime = 0.2f;
  float scalePercentage = 1.2f;
  float animationDuration = 0.5f;
  engine::TweenEasing easeType = engine::TweenEasing::InOutQuad;
  bool loop = false;
  float loopDelay = 0.2f;
  int loopCount = -1;  // pulses in all; -1 endless
  bool startInvisible = false;
  engine::Ref<engine::ui::Button> buttonComponent;

  engine::Vec3 originalScale{1, 1, 1};
  engine::Ref<engine::ui::Text> textComponent;
  std::string previousText;
  bool animationStarted = false;
  bool loopActive = false;
  bool previousInteractableState = false;
  int currentLoopCount = 0;
  int tweenId = -1;
  bool isTweening = false;
  // Pulses begun so far (visible for testing).
  int pulsesStarted = 0;

  void ScaleToTargetAndBack(engine::Vec3 target, bool endAtZero);
  void OnButtonClick();
  bool IsInteractable() const;
  // Stops the pulse: every tween and pending start of the object.
  void CancelAll();
  // The element became visible on screen.
  void OnBecameVisible();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Pulse(bool endAtZero);
  engine::Routine PulseAfter(float seconds, bool endAtZero, int reason);
  void Track(platform::TweenHandle handle);
  void Schedule(engine::Routine routine);
  platform::TweenHandle TweenScale(engine::Vec3 from, engine::Vec3 to, std::function<void()> done);
  std::vector<platform::TweenHandle> tweens_;
  platform::TweenHandle growing_;  // the last growing tween, paused while the element is disabled
  std::vector<engine::RoutineHandle> starts_;
  bool textPulsePending_ = false;
  engine::EventToken clickToken_ = 0;
};

}  // namespace game
