#pragma once
// The resumable-routine scheduler package: routines run in a segment (every frame, or the slower
// real-time segment), may carry a tag and may be bound to a scene object (they end when it no
// longer exists). Routines that are not bound survive scene loads. The platform services' answers
// to calls in flight (the stand-ins' deliveries) run beside the game's routines but are not the
// game's: its kills leave them running, as a real service's callback comes whatever the game stops.
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"

namespace platform {

enum class Segment {
  Update = 0,      // once per frame, after the engine's own routines; waits use game time
  SlowUpdate = 1,  // a few times per second; waits use real time since start
};

class Scheduler {
 public:
  explicit Scheduler(engine::Runtime& runtime);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;

  // The scheduler of the current runtime (installed into its frame on first use).
  static Scheduler& Get();

  static engine::RoutineHandle Run(engine::Routine routine, Segment segment = Segment::Update,
                                   const std::string& tag = {});
  static engine::RoutineHandle RunBound(engine::Routine routine, const engine::SceneObject& boundTo,
                                        Segment segment = Segment::Update, const std::string& tag = {});
  // A platform service's answer to a call in flight, in the update segment after the game's
  // routines of the frame. KillTag and KillAll leave it running (a call made just before the game
  // stops its routines for a scene load still ends, and its caller is told), Count counts it.
  static engine::RoutineHandle Deliver(engine::Routine routine);
  static void Kill(const engine::RoutineHandle& handle);
  static int KillTag(const std::string& tag);
  // Routines started after the kill (even by a routine it stopped) keep running; so do deliveries.
  static int KillAll();
  static bool IsRunning(const engine::RoutineHandle& handle) { return handle.IsRunning(); }
  static int Count();

  // The scheduler's own wait: game time in the update segment, real time in the slow one.
  static engine::WaitFor WaitForSeconds(float seconds);
  static engine::NextFrame WaitForOneFrame() { return {}; }

  // Seconds of real time between slow-update steps.
  static constexpr double kSlowUpdateInterval = 1.0 / 7.0;

  engine::RoutineRunner& runner() { return runner_; }

 private:
  void Tick();

  engine::Runtime& runtime_;
  engine::RoutineRunner runner_;
  engine::RoutineRunner deliveries_;
  int hookId_ = 0;
  double lastSlowUpdate_ = 0.0;
};

}  // namespace platform
