#pragma once
// The tween package: a float eased from a start value to an end value over a duration, with an
// optional delay, on game time (or unscaled time). Each frame after the start hands the current
// value to the update callback; the last update gives exactly the end value, then the completion
// callback runs. A tween may be tied to an owner object: once the owner is destroyed the tween stops
// without calling back. One runner per runtime; tweens survive scene loads.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/animation/TweenEasing.h"
#include "engine/core/Object.h"

namespace engine {
class Runtime;
}

namespace platform {

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const TweenHandle&) const = default;

 private:
  friend class TweenRunner;
  explicit TweenHandle(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

struct FloatTween {
  float from = 0.0f;
  float to = 1.0f;
  float duration = 1.0f;  // seconds; 0 or less gives the end value on the first frame
  engine::TweenEasing easing = engine::TweenEasing::Linear;
  float delay = 0.0f;  // seconds before the first update
  bool unscaledTime = false;
  std::function<void(float)> onUpdate;
  std::function<void()> onComplete;
  // Optional: the tween ends silently once this object is destroyed.
  const engine::Object* owner = nullptr;
};

class TweenRunner {
 public:
  explicit TweenRunner(engine::Runtime& runtime);
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // The runner of the current runtime (installed into its frame on first use).
  static TweenRunner& Get();

  // Starts a tween; it advances from the next frame step on. An owner already destroyed starts
  // nothing (empty handle).
  static TweenHandle Float(FloatTween tween);
  static TweenHandle Float(float from, float to, float duration, std::function<void(float)> onUpdate,
                           engine::TweenEasing easing = engine::TweenEasing::Linear);
  // Stops the tween without its completion call; a finished or empty handle is ignored.
  static void Cancel(TweenHandle handle);
  // A paused tween keeps its place and does not advance until resumed.
  static void SetPaused(TweenHandle handle, bool paused);
  // Running or waiting out its delay; false once completed, cancelled or its owner is gone.
  static bool IsRunning(TweenHandle handle);
  static int Count();

  // Time left over after the end by float rounding of the frame steps (an end reached within it
  // counts as reached), so a whole number of fixed steps ends exactly on its last step.
  static constexpr double kTimeTolerance = 1e-5;

 private:
  struct Entry {
    std::uint64_t id;
    FloatTween settings;
    engine::Ref<const engine::Object> owner;
    bool owned = false;
    int startFrame = 0;
    double elapsed = 0.0;  // seconds since the start, delay included
    bool done = false;
    bool paused = false;
    bool Alive() const { return !done && (!owned || owner.Get() != nullptr); }
  };

  void Tick();
  Entry* Find(TweenHandle handle);

  engine::Runtime& runtime_;
  int hookId_ = 0;
  std::uint64_t nextId_ = 1;
  // Stable addresses: callbacks may start tweens while the list is walked.
  std::vector<std::unique_ptr<Entry>> tweens_;
};

}  // namespace platform
