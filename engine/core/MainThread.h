#pragma once
// Continuations from background threads, run on the main thread at the start of the next frame.
#include <functional>

namespace engine {

class MainThread {
 public:
  // Thread-safe.
  static void Post(std::function<void()> work);
  // Runs everything posted so far (the frame driver calls this each frame).
  static void RunPending();
  static void Discard();
  static bool IsMainThread();
  // The thread that calls this becomes the main thread (the runtime's constructor thread).
  static void MarkCurrentAsMain();
};

}  // namespace engine
