#pragma once
// Resumable routines as C++20 coroutines.
//
// Compiler caution (g++ 12): a temporary with a destructor that is made inside a co_await
// operand, such as a lambda capturing a shared_ptr or a string by value, can be destroyed twice.
// Name such a lambda first (`auto ready = [op] {...}; co_await WaitUntil(ready);`) or capture
// only pointers and plain values. The engine's tests hold this rule.
// A function returning `Routine` may `co_await` a wait
// (NextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitUntil, WaitWhile, another routine's
// handle or a not-yet-started Routine). A RoutineRunner owns started routines and resumes those
// whose wait is over; the engine's per-component runner and the scheduler package share it.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class RoutineRunner;
class Routine;

namespace detail {

struct RoutineState : std::enable_shared_from_this<RoutineState> {
  std::coroutine_handle<> handle;
  // Decides when a suspended routine may go on; empty means "at the next tick".
  std::function<bool()> ready;
  int suspendFrame = -1;   // frame in which the current wait began
  bool needsNewFrame = false;
  bool done = false;
  bool running = false;
  bool stopRequested = false;
  std::exception_ptr error;
  RoutineRunner* runner = nullptr;
  const void* owner = nullptr;      // the component (or other owner) the routine ends with
  std::string tag;
  int segment = 0;
  std::function<bool()> bindingAlive;  // the bound object still exists
  std::shared_ptr<RoutineState> child;  // routine started by awaiting a Routine
  // Run when the routine finishes: a routine awaiting this one goes on in the same tick.
  std::vector<std::function<void()>> onDone;

  ~RoutineState();
};

// Set while a runner resumes a routine, so awaiters can reach their runner.
RoutineState*& CurrentRoutine();

}  // namespace detail

// Handle of a started routine; empty when the start was refused.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
  bool IsValid() const { return state_ != nullptr; }
  bool IsRunning() const { return state_ && !state_->done; }
  const std::string& Tag() const;
  bool operator==(const RoutineHandle& o) const { return state_ == o.state_; }
  const std::shared_ptr<detail::RoutineState>& State() const { return state_; }

  // Awaiting a handle waits until that routine has ended (finished or stopped).
  bool await_ready() const noexcept { return !state_ || state_->done; }
  void await_suspend(std::coroutine_handle<>) const;
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<detail::RoutineState> state_;
};

class Routine {
 public:
  struct promise_type {
    std::shared_ptr<detail::RoutineState> state = std::make_shared<detail::RoutineState>();
    Routine get_return_object() {
      state->handle = std::coroutine_handle<promise_type>::from_promise(*this);
      return Routine(state);
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { state->error = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&&) noexcept = default;
  Routine& operator=(Routine&&) noexcept = default;
  Routine(const Routine&) = delete;
  ~Routine();

  bool IsValid() const { return state_ != nullptr; }

  // Awaiting an unstarted routine starts it on the current runner and waits for its end.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<>);
  void await_resume() const noexcept {}

 private:
  friend class RoutineRunner;
  explicit Routine(std::shared_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::RoutineState> state_;
};

// ---- Waits --------------------------------------------------------------------------------
// All time-based waits end no earlier than the next frame, like a frame wait.
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
 protected:
  static void Suspend(std::function<bool()> ready, bool needsNewFrame);
};

struct NextFrame : WaitBase {
  void await_suspend(std::coroutine_handle<>) const { Suspend(nullptr, true); }
};

// Game time: frozen while the time scale is 0.
struct WaitForSeconds : WaitBase {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  void await_suspend(std::coroutine_handle<>) const;
};

// Real time since start, unaffected by the time scale.
struct WaitForSecondsRealtime : WaitBase {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  void await_suspend(std::coroutine_handle<>) const;
};

struct WaitUntil : WaitBase {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  void await_suspend(std::coroutine_handle<>) const { Suspend(predicate, true); }
};

struct WaitWhile : WaitBase {
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  void await_suspend(std::coroutine_handle<>) const {
    auto p = predicate;
    Suspend([p] { return !p(); }, true);
  }
};

// Wait with a caller-made readiness test (used by the scheduler package for its own clocks).
struct WaitFor : WaitBase {
  WaitFor(std::function<bool()> r, bool newFrame) : ready(std::move(r)), needsNewFrame(newFrame) {}
  std::function<bool()> ready;
  bool needsNewFrame;
  void await_suspend(std::coroutine_handle<>) const { Suspend(ready, needsNewFrame); }
};

// ---- Runner -------------------------------------------------------------------------------
struct RoutineStartOptions {
  const void* owner = nullptr;  // the routine ends with its owner (StopOwnedBy)
  std::string tag;
  int segment = 0;
  std::function<bool()> bindingAlive;  // checked before each resumption
};

class RoutineRunner {
 public:
  using FrameSource = std::function<int()>;

  explicit RoutineRunner(FrameSource frame);
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  using StartOptions = RoutineStartOptions;

  // Runs the routine synchronously up to its first wait and returns its handle.
  RoutineHandle Start(Routine routine, StartOptions options = StartOptions());

  // Resumes every routine (of the segment, or all when segment < 0) whose wait is over.
  // Routines started during a tick first run at their start, then from the next tick.
  void Tick(int segment = -1);

  void Stop(const RoutineHandle& handle);
  // Returns how many routines were stopped.
  int StopOwnedBy(const void* owner);
  int StopTagged(const std::string& tag);
  int StopAll();
  int StopIf(const std::function<bool(const detail::RoutineState&)>& predicate);

  // Resumes one waiting routine at once (a routine it awaited has just finished).
  void ResumeNow(detail::RoutineState& state);

  int Count() const;
  int CountOwnedBy(const void* owner) const;
  int CurrentFrame() const { return frame_(); }

 private:
  friend class Routine;
  void Resume(detail::RoutineState& state);
  void Finish(detail::RoutineState& state);
  void StopState(const std::shared_ptr<detail::RoutineState>& state);
  void Purge();

  FrameSource frame_;
  std::vector<std::shared_ptr<detail::RoutineState>> routines_;
  int tickDepth_ = 0;
  bool anyDone_ = false;  // a routine ended since the last purge
};

}  // namespace engine
