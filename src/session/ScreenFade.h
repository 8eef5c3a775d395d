#pragma once
// One full-screen coloured layer over everything else whose transparency is animated: fades to
// black when a floor is left, back in when play starts. One fade runs at a time; a new fade
// supersedes the running one and tells its owner through the cancel callback. Fades run on real
// time, so they also play while the game is paused (only a delay waits on game time).
// The state belongs to the runtime; the drawing component is made on demand in the current scene.
#include <functional>
#include <memory>

#include "engine/Engine.h"

namespace game {

class ScreenFade : public engine::Component {
 public:
  using Callback = std::function<void()>;
  using ProgressCallback = std::function<void(float)>;

  static engine::Event<>& OnFadeBegin() { return State().onFadeBegin; }
  static engine::Event<float>& OnFadeUpdate() { return State().onFadeUpdate; }  // unclamped progress, every frame
  static engine::Event<>& OnFadeEnd() { return State().onFadeEnd; }

  static engine::Color CurrentColor() { return State().currentColor; }
  static float CurrentAlpha() { return State().currentColor.a; }
  static bool IsFadingUp() { return State().isFadingUp; }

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

  // The fade of one runtime.
  struct RuntimeState {
    engine::Event<> onFadeBegin;
    engine::Event<float> onFadeUpdate;
    engine::Event<> onFadeEnd;
    engine::Ref<ScreenFade> instance;
    engine::Color baseColor{0, 0, 0, 1};
    engine::Color startColor{0, 0, 0, 0};
    engine::Color endColor{0, 0, 0, 0};
    engine::Color currentColor{0, 0, 0, 0};
    bool isFadingUp = false;
    std::shared_ptr<Callback> activeOnCancel;  // identity tells whose callback it is
    int fadeGeneration = 0;
  };
  // The current runtime's; raises std::logic_error while none is current.
  static RuntimeState& State();
};

}  // namespace game
