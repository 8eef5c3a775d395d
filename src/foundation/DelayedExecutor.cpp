/*
 * Wraps an action in a coroutine that waits and then calls it, and hands this to the scheduler.
 */
#include "foundation/DelayedExecutor.h"

#include "platform/scheduler/Scheduler.h"

namespace game {

namespace {

// Taking the action by value lets the coroutine own it after Run has returned.
engine::Routine RunAfter(std::function<void()> action, float delaySeconds) {
  co_await platform::Scheduler::WaitForSeconds(delaySeconds);
  co_await platform::Scheduler::WaitForOneFrame();
  if (action) action();
}

}  // namespace

void DelayedExecutor::Run(std::function<void()> action, float delaySeconds) {
  platform::Scheduler::Run(RunAfter(std::move(action), delaySeconds), platform::Segment::SlowUpdate);
}

}  // namespace game
