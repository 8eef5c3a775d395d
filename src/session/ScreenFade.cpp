/*
 * Moves the runtime's one shared layer colour from a start to an end colour, with a routine that
 * runs on a component made on demand. The other fade methods end in the nine-argument Fade, which
 * cancels the running fade, sets both colours and starts FadeRoutine. The fade generation ties
 * these together: a new fade or the component's destruction raises it, and a routine that finds a
 * number other than its own stops.
 */
#include "session/ScreenFade.h"

#include <utility>

namespace game {

using engine::Color;

namespace {

// The engine's colour equality: nearly equal components count as the same colour.
bool SameColor(Color a, Color b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 9.9999994e-11f;
}

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

}  // namespace

ScreenFade::RuntimeState& ScreenFade::State() { return engine::Runtime::Current().Service<RuntimeState>(); }

void ScreenFade::Fade(Color color, float startAlpha, float endAlpha, float duration, float delay,
                      bool jumpToStartAlpha, Callback onComplete, ProgressCallback onUpdate, Callback onCancel) {
  RuntimeState& s = State();
  // Raised before the cancel callback runs: a fade started inside that callback then gets a higher
  // number, which the check below notices.
  const int generation = ++s.fadeGeneration;
  if (startAlpha > endAlpha) {
    engine::Log::Info("Screen FADE_IN: From Black to Transparent");
  } else if (startAlpha < endAlpha) {
    engine::Log::Info("Screen FADE_OUT: From Transparent to Black");
  }

  // The slot is emptied before the call, or a fade started by the callback would find the same
  // callback and call it again.
  if (std::shared_ptr<Callback> superseded = std::exchange(s.activeOnCancel, nullptr)) (*superseded)();
  if (s.fadeGeneration != generation) return;  // the cancel callback started a newer fade

  CheckInstance();
  ChangeColor(color, false);
  s.startColor = WithAlpha(s.baseColor, startAlpha);
  s.endColor = WithAlpha(s.baseColor, endAlpha);
  // Without the jump the layer keeps its present alpha through the delay and takes the start
  // colour with the routine's first step.
  if (jumpToStartAlpha) s.currentColor.a = startAlpha;
  s.activeOnCancel = onCancel ? std::make_shared<Callback>(std::move(onCancel)) : nullptr;

  ScreenFade& instance = *s.instance.Get();
  instance.StopAllRoutines();
  instance.StartRoutine(
      FadeRoutine(duration, delay, std::move(onComplete), std::move(onUpdate), s.activeOnCancel, generation));
}

void ScreenFade::Fade(float startAlpha, float endAlpha, float duration, float delay, bool jumpToStartAlpha) {
  Fade(State().baseColor, startAlpha, endAlpha, duration, delay, jumpToStartAlpha, {}, {}, {});
}

void ScreenFade::Fade(float startAlpha, float endAlpha, float duration, float delay, bool jumpToStartAlpha,
                      Callback onComplete, ProgressCallback onUpdate) {
  Fade(State().baseColor, startAlpha, endAlpha, duration, delay, jumpToStartAlpha, std::move(onComplete),
       std::move(onUpdate), {});
}

void ScreenFade::FadeUp(float duration, float delay, Callback onComplete, ProgressCallback onUpdate) {
  const RuntimeState& s = State();
  Fade(s.baseColor, s.currentColor.a, 1.0f, duration, delay, false, std::move(onComplete), std::move(onUpdate), {});
}

void ScreenFade::FadeDown(float duration, float delay, Callback onComplete, ProgressCallback onUpdate) {
  const RuntimeState& s = State();
  Fade(s.baseColor, s.currentColor.a, 0.0f, duration, delay, false, std::move(onComplete), std::move(onUpdate), {});
}

void ScreenFade::ChangeColor(Color color, bool retainCurrentAlpha) {
  CheckInstance();
  RuntimeState& s = State();
  s.baseColor = retainCurrentAlpha ? WithAlpha(color, s.currentColor.a) : color;
}

void ScreenFade::CheckInstance() {
  RuntimeState& s = State();
  if (s.instance) return;
  engine::SceneObject& object = engine::Runtime::Current().CreateObject("Screen Fade");
  s.instance = engine::Ref<ScreenFade>(object.AddComponent<ScreenFade>());
  ChangeColor(s.currentColor, false);
}

void ScreenFade::OnDestroy() {
  RuntimeState& s = State();
  std::shared_ptr<Callback> cancel = std::exchange(s.activeOnCancel, nullptr);
  // Instance and generation are settled before the callback, so a fade started there gets a new
  // component and a number that stays current.
  s.instance.Reset();
  ++s.fadeGeneration;
  if (cancel) (*cancel)();
}

engine::Routine ScreenFade::FadeRoutine(float duration, float delay, Callback onComplete, ProgressCallback onUpdate,
                                        std::shared_ptr<Callback> onCancel, int generation) {
  // The routine runs on the fade's component, which the runtime destroys before its state.
  RuntimeState& s = State();
  auto finish = [&] {
    // Cleared before onComplete, so that a fade started there does not report this finished one as
    // cancelled.
    if (s.activeOnCancel == onCancel) s.activeOnCancel = nullptr;
    if (onComplete) onComplete();
  };
  // Equal ends complete at once, without the delay and without the begin, update and end events.
  if (SameColor(s.startColor, s.endColor)) {
    finish();
    co_return;
  }
  if (delay > 0.0f) co_await engine::WaitForSeconds(delay);

  s.isFadingUp = s.currentColor.a < s.endColor.a;
  const double start = engine::Time::realtimeSinceStartupAsDouble();
  s.onFadeBegin.Raise();
  // The handlers just raised may have started another fade, whose colours this routine must not
  // animate.
  if (s.fadeGeneration != generation) co_return;

  while (true) {
    const float progress = static_cast<float>((engine::Time::realtimeSinceStartupAsDouble() - start) / duration);
    s.onFadeUpdate.Raise(progress);
    if (s.fadeGeneration != generation) co_return;
    if (onUpdate) onUpdate(progress);
    if (s.fadeGeneration != generation) co_return;
    const float t = engine::Mathf::Clamp01(progress);
    const Color& a = s.startColor;
    const Color& b = s.endColor;
    s.currentColor = {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    if (!(progress < 1.0f)) break;  // also ends a zero-length fade (0 / 0) in its first frame
    co_await engine::NextFrame{};
  }

  // Sets the exact end colour, also after a zero-length fade, where the interpolation had no
  // usable progress.
  s.currentColor = s.endColor;
  s.onFadeEnd.Raise();
  // An end handler that started a newer fade has already triggered this one's cancel callback;
  // completing too would report both outcomes.
  if (s.fadeGeneration == generation) finish();
}

}  // namespace game
