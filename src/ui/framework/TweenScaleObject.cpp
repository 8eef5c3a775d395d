/*
 * Plays a grow-and-shrink pulse as a chain of tweens, each completion starting the next step. The
 * start events lead to Pulse, either directly or through a delayed routine, and a finished pulse
 * may schedule the next one. Start has to read the base scale before any pulse changes it, since
 * targets and the way back are computed from it. Tween and routine handles are kept so that
 * CancelAll can stop the chain at whatever step it has reached.
 */
#include "ui/framework/TweenScaleObject.h"

#include "engine/core/SceneObject.h"
#include "ui/framework/UIPlatformScaler.h"

namespace game {

namespace {
// Tells PulseAfter which flag to release once its pulse has begun.
constexpr int kPlainStart = 0, kTextStart = 1, kInteractableStart = 2;
}

void TweenScaleObject::Start() {
  // Initialised first, so that a scale it may set is already part of the base read next.
  if (UIPlatformScaler* scaler = sceneObject().GetComponent<UIPlatformScaler>()) scaler->Initialize();
  originalScale = transform().localScale();
  // Must follow the reading of the base scale, which would otherwise be zero and leave nothing to
  // grow to.
  if (startInvisible) transform().SetLocalScale({0, 0, 0});
  textComponent = sceneObject().GetComponent<engine::ui::Text>();
  // Text present from the beginning is not a change and starts no pulse.
  if (startMode == StartMode::OnTextChange && textComponent && !textComponent->text.empty())
    previousText = textComponent->text;
  if (startMode == StartMode::OnButtonClick)
    if (engine::ui::Button* button = buttonComponent.Get())
      clickToken_ = button->onClick.Add([this] { OnButtonClick(); }, this);
  if (startMode == StartMode::OnStart) Schedule(PulseAfter(startDelayTime, false, kPlainStart));
}

void TweenScaleObject::OnEnable() {
  // The first enable comes before Start, which reads the base scale before the delay is over.
  if (startMode == StartMode::OnEnabled) Schedule(PulseAfter(startDelayTime, false, kPlainStart));
  // tweenId leaves -1 with the first growing tween; before that there is nothing to resume.
  if (tweenId != -1) platform::TweenRunner::SetPaused(growing_, false);
}

void TweenScaleObject::OnDisable() { platform::TweenRunner::SetPaused(growing_, true); }

void TweenScaleObject::OnBecameVisible() {
  if (startMode == StartMode::OnVisible) Pulse(false);
}

void TweenScaleObject::Update() {
  // No comparison takes place while a pulse is pending. If the text goes from 10 to 11 and on to
  // 12 during the delay, the first pulse starts for 11, and the next Update then sees 12 and
  // schedules another.
  if (startMode == StartMode::OnTextChange && !textPulsePending_) {
    engine::ui::Text* text = textComponent.Get();
    if (text && !text->text.empty() && text->text != previousText) {
      textPulsePending_ = true;
      previousText = text->text;
      Schedule(PulseAfter(startDelayTime, false, kTextStart));
    }
  }
  if (startMode == StartMode::OnButtonInteractable) {
    const bool now = IsInteractable();
    // Only a change of state acts. The remembered state begins as false, so a button that is
    // interactable from the outset pulses too.
    if (now != previousInteractableState) {
      if (!now) {
        animationStarted = false;
        loopActive = false;
        CancelAll();
      } else if (!animationStarted) {
        animationStarted = true;
        loopActive = false;
        CancelAll();
        Schedule(PulseAfter(startDelayTime, false, kInteractableStart));
      }
      previousInteractableState = now;
    }
  }
}

engine::Routine TweenScaleObject::PulseAfter(float seconds, bool endAtZero, int reason) {
  co_await engine::WaitForSecondsRealtime(seconds);
  Pulse(endAtZero);
  if (reason == kTextStart) textPulsePending_ = false;
  if (reason == kInteractableStart) animationStarted = false;
}

// Passing true makes the element shrink to nothing after growing, instead of returning to its base
// scale.
void TweenScaleObject::OnButtonClick() { Pulse(true); }

void TweenScaleObject::Schedule(engine::Routine routine) {
  // Finished handles are dropped here, so the list does not grow with every pulse.
  std::erase_if(starts_, [](const engine::RoutineHandle& h) { return !h.IsRunning(); });
  if (sceneObject().activeInHierarchy()) starts_.push_back(StartRoutine(std::move(routine)));
}

bool TweenScaleObject::IsInteractable() const {
  const engine::ui::Button* button = buttonComponent.Get();
  return button && button->enabled() && button->interactable && button->sceneObject().activeInHierarchy();
}

void TweenScaleObject::Track(platform::TweenHandle handle) {
  std::erase_if(tweens_, [](platform::TweenHandle h) { return !platform::TweenRunner::IsRunning(h); });
  tweens_.push_back(handle);
}

platform::TweenHandle TweenScaleObject::TweenScale(engine::Vec3 from, engine::Vec3 to, std::function<void()> done) {
  platform::FloatTween tween;
  tween.from = 0.0f;
  tween.to = 1.0f;
  tween.duration = animationDuration;
  tween.easing = easeType;
  tween.unscaledTime = true;
  tween.owner = this;
  tween.onUpdate = [this, from, to](float t) {
    transform().SetLocalScale({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t});
  };
  tween.onComplete = [this, done = std::move(done)] {
    // Cleared before `done`, because `done` may start the next tween, which sets it to true again.
    isTweening = false;
    if (done) done();
  };
  isTweening = true;
  const platform::TweenHandle handle = platform::TweenRunner::Float(std::move(tween));
  Track(handle);
  return handle;
}

void TweenScaleObject::Pulse(bool endAtZero) {
  ++pulsesStarted;
  const engine::Vec3 target = originalScale * scalePercentage;
  if (!startInvisible) {
    ScaleToTargetAndBack(target, endAtZero);
    return;
  }
  // This adds a stage from zero to the base scale. With a duration of 0.5 s the pulse takes 1.5 s
  // instead of 1 s.
  transform().SetLocalScale({0, 0, 0});
  TweenScale({0, 0, 0}, originalScale, [this, target, endAtZero] { ScaleToTargetAndBack(target, endAtZero); });
}

void TweenScaleObject::ScaleToTargetAndBack(engine::Vec3 target, bool endAtZero) {
  if (!sceneObject().activeInHierarchy()) return;
  // Growth begins at the current scale, so a pulse started during another does not jump.
  const engine::Vec3 from = transform().localScale();
  growing_ = TweenScale(from, target, [this, target, endAtZero] {
    const engine::Vec3 back = endAtZero ? engine::Vec3{0, 0, 0} : originalScale;
    TweenScale(target, back, [this, endAtZero] {
      // With loopCount 3 the counter passes at 0 and 1 and fails at 2, which makes three pulses;
      // it is then reset for the next run.
      if (loop && (loopCount == -1 || currentLoopCount < loopCount - 1)) {
        ++currentLoopCount;
        loopActive = true;
        if (sceneObject().activeInHierarchy()) {
          // The values are parameters, not captures: a coroutine keeps its parameters in its own
          // frame, whereas captures would vanish with this lambda object before the delay ends.
          auto again = [](TweenScaleObject* self, float delay, bool zero) -> engine::Routine {
            co_await engine::WaitForSecondsRealtime(delay);
            self->Pulse(zero);
          };
          Schedule(again(this, loopDelay, endAtZero));
        }
      } else {
        loopActive = false;
        currentLoopCount = 0;
      }
    });
  });
  ++tweenId;
}

void TweenScaleObject::CancelAll() {
  for (platform::TweenHandle h : tweens_) platform::TweenRunner::Cancel(h);
  tweens_.clear();
  // Delayed starts must go as well, or a pulse would still begin after the cancel.
  for (const engine::RoutineHandle& r : starts_) StopRoutine(r);
  starts_.clear();
  isTweening = false;
  // A stopped routine can no longer clear this flag, and text changes would stay ignored.
  textPulsePending_ = false;
}

}  // namespace game
