#pragma once
// Runs an action after a delay on the scheduler's slow segment (real time). It cannot be
// cancelled.
#include <functional>

namespace game {

struct DelayedExecutor {
  DelayedExecutor() = delete;
  // Waits `delaySeconds`, then one more step of the slow segment, then calls the action (if any).
  static void Run(std::function<void()> action, float delaySeconds);
};

}  // namespace game
