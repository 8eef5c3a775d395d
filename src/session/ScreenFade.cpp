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

void ScreenFade::Fade(Color color, float startAlpha, float endAlpha, float duration, float delay,
                      bool jumpToStartAlpha, Callback onComplete, ProgressCallback onUpdate, Callback onCancel) {
  const int generation = ++_fadeGeneration;
  if (startAlpha > endAlpha) {
    engine::Log::Info("Screen FADE_IN: From Black to Transparent");
  } else if (startAlpha < endAlpha) {
    engine::Log::Info("Screen FADE_OUT: From Transparent to Black");
  }

  if (std::shared_ptr<Callback> superseded = std::exchange(_activeOnCancel, nullptr)) (*superseded)();
  if (_fadeGeneration != generation) return;  // the cancel callback started a newer fade

  CheckInstance();
  ChangeColor(color, false);
  _startColor = WithAlpha(_baseColor, startAlpha);
  _endColor = WithAlpha(_baseColor, endAlpha);
  if (jumpToStartAlpha) _currentColor.a = startAlpha;
  _activeOnCancel = onCancel ? std::make_shared<Callback>(std::move(onCancel)) : nullptr;

  ScreenFade& instance = *_instance.Get();
  instance.StopAllRoutines();
  instance.StartRoutine(
      FadeRoutine(duration, delay, std::move(onComplete), std::move(onUpdate), _activeOnCancel, generation));
}

void ScreenFade::Fade(float startAlpha, float endAlpha, float duration, float delay, bool jumpToStartAlpha) {
  Fade(_baseColor, startAlpha, endAlpha, duration, delay, jumpToStartAlpha, {}, {}, {});
}

void ScreenFade::Fade(float startAlpha, float endAlpha, float duration, float delay, bool jumpToStartAlpha,
                      Callback onComplete, ProgressCallback onUpdate) {
  Fade(_baseColor, startAlpha, endAlpha, duration, delay, jumpToStartAlpha, std::move(onComplete),
       std::move(onUpdate), {});
}

void ScreenFade::FadeUp(float duration, float delay, Callback onComplete, ProgressCallback onUpdate) {
  Fade(_baseColor, _currentColor.a, 1.0f, duration, delay, false, std::move(onComplete), std::move(onUpdate), {});
}

void ScreenFade::FadeDown(float duration, float delay, Callback onComplete, ProgressCallback onUpdate) {
  Fade(_baseColor, _currentColor.a, 0.0f, duration, delay, false, std::move(onComplete), std::move(onUpdate), {});
}

void ScreenFade::ChangeColor(Color color, bool retainCurrentAlpha) {
  CheckInstance();
  _baseColor = retainCurrentAlpha ? WithAlpha(color, _currentColor.a) : color;
}

void ScreenFade::CheckInstance() {
  if (_instance) return;
  engine::SceneObject& object = engine::Runtime::Current().CreateObject("Screen Fade");
  _instance = engine::Ref<ScreenFade>(object.AddComponent<ScreenFade>());
  ChangeColor(_currentColor, false);
}

void ScreenFade::OnDestroy() {
  std::shared_ptr<Callback> cancel = std::exchange(_activeOnCancel, nullptr);
  _instance.Reset();
  ++_fadeGeneration;
  if (cancel) (*cancel)();
}

engine::Routine ScreenFade::FadeRoutine(float duration, float delay, Callback onComplete, ProgressCallback onUpdate,
                                        std::shared_ptr<Callback> onCancel, int generation) {
  auto finish = [&] {
    if (_activeOnCancel == onCancel) _activeOnCancel = nullptr;
    if (onComplete) onComplete();
  };
  if (SameColor(_startColor, _endColor)) {
    finish();
    co_return;
  }
  if (delay > 0.0f) co_await engine::WaitForSeconds(delay);

  _isFadingUp = _currentColor.a < _endColor.a;
  const double start = engine::Time::realtimeSinceStartupAsDouble();
  OnFadeBegin.Raise();
  if (_fadeGeneration != generation) co_return;

  while (true) {
    const float progress = static_cast<float>((engine::Time::realtimeSinceStartupAsDouble() - start) / duration);
    OnFadeUpdate.Raise(progress);
    if (_fadeGeneration != generation) co_return;
    if (onUpdate) onUpdate(progress);
    if (_fadeGeneration != generation) co_return;
    const float t = engine::Mathf::Clamp01(progress);
    _currentColor = {_startColor.r + (_endColor.r - _startColor.r) * t, _startColor.g + (_endColor.g - _startColor.g) * t,
                     _startColor.b + (_endColor.b - _startColor.b) * t, _startColor.a + (_endColor.a - _startColor.a) * t};
    if (!(progress < 1.0f)) break;  // also ends a zero-length fade (0 / 0) in its first frame
    co_await engine::NextFrame{};
  }

  _currentColor = _endColor;
  OnFadeEnd.Raise();
  if (_fadeGeneration == generation) finish();
}

}  // namespace game
