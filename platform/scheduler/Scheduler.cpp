/*
 * Steps two routine runners from a single hook in the engine's frame. Tick advances the game's
 * runner, then the deliveries, then the slow segment once enough real time has passed. The static
 * functions find the current runtime's instance through Get and start or stop routines on its
 * runners; killing by tag or killing everything touches the game's runner alone.
 */
#include "platform/scheduler/Scheduler.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace platform {

Scheduler::Scheduler(engine::Runtime& runtime)
    : runtime_(runtime), runner_(runtime.routines().FrameCounter()), deliveries_(runtime.routines().FrameCounter()) {
  // The hook captures this, so the destructor has to remove it.
  hookId_ = runtime_.AddPhaseHook(engine::FramePhase::SchedulerUpdate, [this] { Tick(); });
  lastSlowUpdate_ = runtime_.realtimeSinceStartup();
}

Scheduler::~Scheduler() { runtime_.RemovePhaseHook(hookId_); }

Scheduler& Scheduler::Get() { return engine::Runtime::Current().Service<Scheduler>(); }

void Scheduler::Tick() {
  runner_.Tick(static_cast<int>(Segment::Update));
  deliveries_.Tick(static_cast<int>(Segment::Update));
  double now = runtime_.realtimeSinceStartup();
  // The mark moves to now and not by one interval, so a long frame yields one slow step with no
  // catching up. At 0.05 s per frame the step falls on the third frame, as 0.15 s is the first
  // time past 1/7 s.
  if (now - lastSlowUpdate_ >= kSlowUpdateInterval) {
    lastSlowUpdate_ = now;
    runner_.Tick(static_cast<int>(Segment::SlowUpdate));
  }
}

engine::RoutineHandle Scheduler::Run(engine::Routine routine, Segment segment, const std::string& tag) {
  return Get().runner_.Start(std::move(routine), {nullptr, tag, static_cast<int>(segment), {}});
}

engine::RoutineHandle Scheduler::RunBound(engine::Routine routine, const engine::SceneObject& boundTo,
                                          Segment segment, const std::string& tag) {
  // Once destruction has begun, the routine is dropped unstarted and the caller gets an empty
  // handle.
  if (!boundTo.IsAlive()) return {};
  engine::Ref<const engine::Object> bound(&boundTo);
  return Get().runner_.Start(std::move(routine),
                             {&boundTo, tag, static_cast<int>(segment), [bound] { return bound.Get() != nullptr; }});
}

engine::RoutineHandle Scheduler::Deliver(engine::Routine routine) {
  return Get().deliveries_.Start(std::move(routine), {nullptr, {}, static_cast<int>(Segment::Update), {}});
}

// The handle does not tell which runner owns it, so both are asked.
void Scheduler::Kill(const engine::RoutineHandle& handle) {
  Scheduler& scheduler = Get();
  scheduler.runner_.Stop(handle);
  scheduler.deliveries_.Stop(handle);
}
int Scheduler::KillTag(const std::string& tag) { return Get().runner_.StopTagged(tag); }
int Scheduler::KillAll() { return Get().runner_.StopAll(); }
int Scheduler::Count() {
  const Scheduler& scheduler = Get();
  return scheduler.runner_.Count() + scheduler.deliveries_.Count();
}

engine::WaitFor Scheduler::WaitForSeconds(float seconds) {
  // The segment decides the clock; it is read when the wait begins.
  auto* current = engine::detail::CurrentRoutine();
  // Outside any routine current is null and the wait falls back to game time.
  bool realTime = current && current->segment == static_cast<int>(Segment::SlowUpdate);
  if (realTime) return engine::WaitFor::RealTimeReached(engine::Time::realtimeSinceStartupAsDouble() + seconds);
  return engine::WaitFor::GameTimeReached(engine::Time::timeAsDouble() + seconds);
}

}  // namespace platform
