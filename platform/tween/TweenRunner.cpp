/*
 * Advances the running tweens once per frame from a hook in the runtime's scheduler phase. Float
 * appends an entry and returns its id as a handle; the other static calls look the entry up by
 * that id in the current runtime's runner. Callbacks may call back into the runner during the
 * walk, so Cancel just marks an entry and Tick removes dead ones after its loop.
 */
#include "platform/tween/TweenRunner.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace platform {

TweenRunner::TweenRunner(engine::Runtime& runtime) : runtime_(runtime) {
  // The hook holds this runner's address, so the destructor must remove it.
  hookId_ = runtime_.AddPhaseHook(engine::FramePhase::SchedulerUpdate, [this] { Tick(); });
}

TweenRunner::~TweenRunner() { runtime_.RemovePhaseHook(hookId_); }

TweenRunner& TweenRunner::Get() { return engine::Runtime::Current().Service<TweenRunner>(); }

TweenHandle TweenRunner::Float(FloatTween tween) {
  TweenRunner& runner = Get();
  auto entry = std::make_unique<Entry>();
  if (tween.owner) {
    // Returns before an id is taken, so the caller gets the empty handle.
    if (!tween.owner->IsAlive()) return {};
    entry->owner = engine::Ref<const engine::Object>(tween.owner);
    entry->owned = true;
  }
  tween.duration = std::max(tween.duration, 0.0f);
  // A negative delay would start the tween partway through.
  tween.delay = std::max(tween.delay, 0.0f);
  entry->id = runner.nextId_++;
  entry->settings = std::move(tween);
  // Time of the frame it starts in has already passed (or passes before it existed).
  entry->startFrame = runner.runtime_.frameCount();
  runner.tweens_.push_back(std::move(entry));
  return TweenHandle(runner.tweens_.back()->id);
}

TweenHandle TweenRunner::Float(float from, float to, float duration, std::function<void(float)> onUpdate,
                               engine::TweenEasing easing) {
  FloatTween tween;
  tween.from = from;
  tween.to = to;
  tween.duration = duration;
  tween.easing = easing;
  tween.onUpdate = std::move(onUpdate);
  return Float(std::move(tween));
}

TweenRunner::Entry* TweenRunner::Find(TweenHandle handle) {
  if (!handle) return nullptr;
  for (auto& entry : tweens_)
    if (entry->id == handle.id_) return entry.get();
  return nullptr;
}

void TweenRunner::Cancel(TweenHandle handle) {
  if (Entry* entry = Get().Find(handle)) entry->done = true;
}

bool TweenRunner::IsRunning(TweenHandle handle) {
  const Entry* entry = Get().Find(handle);
  return entry && entry->Alive();
}

void TweenRunner::SetPaused(TweenHandle handle, bool paused) {
  if (Entry* entry = Get().Find(handle); entry && entry->Alive()) entry->paused = paused;
}

int TweenRunner::Count() {
  const auto& tweens = Get().tweens_;
  return static_cast<int>(std::count_if(tweens.begin(), tweens.end(), [](const auto& e) { return e->Alive(); }));
}

void TweenRunner::Tick() {
  const int frame = runtime_.frameCount();
  // Tweens that callbacks start below are past this count and wait for the next frame.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = *tweens_[i];
    if (!e.Alive()) {
      e.done = true;
      continue;
    }
    if (e.startFrame == frame || e.paused) continue;
    e.elapsed += e.settings.unscaledTime ? runtime_.unscaledDeltaTime() : runtime_.deltaTime();
    const double active = e.elapsed - e.settings.delay;
    // With a 0.3 s delay and 0.1 s steps, the third frame counts as the end of the delay even if
    // the sum falls just short.
    if (active < -kTimeTolerance) continue;
    const bool last = active >= e.settings.duration - kTimeTolerance;
    float value = e.settings.to;  // exactly, whatever the curve gives at 1
    // A zero duration is always the last update, so the division below never divides by zero.
    if (!last) {
      // Within the tolerance active can be slightly negative, hence the clamp.
      const float t = static_cast<float>(std::max(active, 0.0) / e.settings.duration);
      value = e.settings.from + (e.settings.to - e.settings.from) * engine::Ease(e.settings.easing, t);
    }
    if (e.settings.onUpdate) e.settings.onUpdate(value);
    if (!last || !e.Alive()) continue;  // a cancel or the owner's end inside the update: no completion
    e.done = true;
    if (e.settings.onComplete) e.settings.onComplete();
  }
  // Removing entries inside the loop would shift the indexes it still has to visit.
  std::erase_if(tweens_, [](const auto& e) { return !e->Alive(); });
}

}  // namespace platform
