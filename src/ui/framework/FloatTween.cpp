/*
 * Eases a float between two values and reports each step to listeners through shared events. The
 * runner copies a record's numbers into a platform tween and captures its events, so the record
 * itself may go away while the tween plays. It keeps one handle, which StopTween cancels and
 * clears.
 */
#include "ui/framework/FloatTween.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace game {

void FloatTween::AddOnChangedCallback(std::function<void(float)> callback) {
  if (!m_Target) m_Target = std::make_shared<engine::Event<float>>();
  m_Target->Add(std::move(callback));
}

void FloatTween::AddOnFinishCallback(std::function<void()> callback) {
  if (!m_Finish) m_Finish = std::make_shared<engine::Event<>>();
  m_Finish->Add(std::move(callback));
}

// From 2 to 10, a percentage of 0.25 raises 4. Nothing is clamped, so values outside 0 to 1
// overshoot.
void FloatTween::TweenValue(float percentage) const {
  if (m_Target) m_Target->Raise(m_StartFloat + (m_TargetFloat - m_StartFloat) * percentage);
}

void FloatTween::OnFinish() const {
  if (m_Finish) m_Finish->Raise();
}

void FloatTweenRunner::StartTween(const FloatTween& info) {
  engine::Component* container = container_.Get();
  if (!container) {
    engine::Log::Warning("Tween runner has no container; call Init first");
    return;
  }
  // Stopped before the checks below, so an older tween cannot overwrite the value raised at once
  // for an inactive object.
  StopTween();
  if (!container->sceneObject().activeInHierarchy()) {
    info.TweenValue(1.0f);
    return;
  }
  // Without value listeners no tween starts, so the finish callbacks are not called either.
  if (!info.ValidTarget()) return;
  platform::FloatTween tween;
  tween.from = info.m_StartFloat;
  tween.to = info.m_TargetFloat;
  tween.duration = info.m_Duration;
  tween.easing = info.m_Easing;
  tween.unscaledTime = info.m_IgnoreTimeScale;
  tween.owner = container;
  // A routine of the container: it stops when the container's object goes inactive.
  engine::Ref<engine::Component> owner(container);
  // The update captures this, which is why the destructor stops the tween.
  tween.onUpdate = [this, owner, target = info.m_Target](float value) {
    if (!owner || !owner->sceneObject().activeInHierarchy()) {
      StopTween();
      return;
    }
    target->Raise(value);
  };
  tween.onComplete = [finish = info.m_Finish] {
    if (finish) finish->Raise();
  };
  handle_ = platform::TweenRunner::Float(std::move(tween));
}

namespace {

// The platform's runner when one exists: a runner going away with its runtime makes none.
bool HasTweens() {
  return engine::Runtime::HasCurrent() && engine::Runtime::Current().FindService<platform::TweenRunner>() != nullptr;
}

}  // namespace

void FloatTweenRunner::StopTween() {
  if (!handle_) return;
  if (HasTweens()) platform::TweenRunner::Cancel(handle_);
  handle_ = {};
}

bool FloatTweenRunner::IsRunning() const { return handle_ && HasTweens() && platform::TweenRunner::IsRunning(handle_); }

}  // namespace game
