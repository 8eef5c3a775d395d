#pragma once
// One full-screen coloured layer over everything else whose transparency is animated: fades to
// black when a floor is left, back in when play starts. One fade runs at a time; a new fade
// supersedes the running one and tells its owner through the cancel callback. Fades run on real
// time, so they also play while the game is paused (only a delay waits on game time).
// The state is process-wide; the drawing component is made on demand in the current scene.
#include <functional>
#include <memory>

#include "engine/Engine.h"

namespace game {

class ScreenFade : public engine::Component {
 public:
  using Callback = std::function<void()>;
  using ProgressCallback = std::function<void(float)>;

  static inline engine::Event<> OnFadeBegin;
  static inline engine::Event<float> OnFadeUpdate;  // unclamped progress, every frame of a fade
  static inline engine::Event<> OnFadeEnd;

  static engine::Color CurrentColor() { return _currentColor; }
  static float CurrentAlpha() { return _currentColor.a; }
  static bool IsFadingUp() { return _isFadingUp; }

  static void Fade(engine::Color color, float startAlpha, float endAlpha, float duration, float delay,
                   bool jumpToStartAlpha, Callback onComplete, ProgressCallback onUpdate, Callback onCancel);
  static void Fade(float startAlpha, float endAlpha, float duration, float delay, bool jumpToStartAlpha);
  static void Fade(float startAlpha, float endAlpha, float duration, float delay, bool jumpToStartAlpha,
                   Callback onComplete, ProgressCallback onUpdate);
  // From the current alpha to 1 (up) or 0 (down) in the base colour.
  static void FadeUp(float duration, float delay, Callback onComplete = {}, ProgressCallback onUpdate = {});
  static void FadeDown(float duration, float delay, Callback onComplete = {}, ProgressCallback onUpdate = {});
  // Sets the layer's colour (keeping the current alpha on request); leaves the drawn colour alone.
  static void ChangeColor(engine::Color color, bool retainCurrentAlpha);

 protected:
  void OnDestroy() override;

 private:
  static void CheckInstance();
  static engine::Routine FadeRoutine(float duration, float delay, Callback onComplete, ProgressCallback onUpdate,
                                     std::shared_ptr<Callback> onCancel, int generation);

  static inline engine::Ref<ScreenFade> _instance;
  static inline engine::Color _baseColor{0, 0, 0, 1};
  static inline engine::Color _startColor{0, 0, 0, 0};
  static inline engine::Color _endColor{0, 0, 0, 0};
  static inline engine::Color _currentColor{0, 0, 0, 0};
  static inline bool _isFadingUp = false;
  static inline std::shared_ptr<Callback> _activeOnCancel;  // identity tells whose callback it is
  static inline int _fadeGeneration = 0;
};

}  // namespace game
