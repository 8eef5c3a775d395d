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
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GroupedStorage.h"

namespace engine {

class RoutineRunner;
class Routine;

namespace detail {

// What a suspended routine waits for, besides a new frame (`needsNewFrame`). The common waits
// are plain data, so testing them costs no call through a function object.
enum class WaitKind : std::uint8_t {
  NextTick,  // goes on at the next tick
  GameTime,  // until the game time reaches `deadline`
  RealTime,  // until the real time since start reaches `deadline`
  Until,     // until the state's `predicate` holds
  While,     // while the state's `predicate` holds
};

// A wait as an awaiter describes it while the routine suspends; its runner keeps it beside the
// routine's place in the list, so the test before each resumption reads nothing else.
struct Wait {
  // Kind, new-frame flag and "described" flag in one word, written and read whole: the runner
  // reads it right after the awaiter wrote it, and a read that spans several small writes stalls.
  static constexpr std::uint32_t kNewFrame = 1u << 8;
  static constexpr std::uint32_t kDescribed = 1u << 16;
  // The commonest wait whole: the next tick, in a new frame.
  static constexpr std::uint32_t kFrameWait = static_cast<std::uint32_t>(WaitKind::NextTick) | kNewFrame | kDescribed;
  std::uint32_t bits = 0;
  double deadline = 0.0;

  void Describe(WaitKind kind, bool needsNewFrame, double until) {
    bits = static_cast<std::uint32_t>(kind) | (needsNewFrame ? kNewFrame : 0u) | kDescribed;
    deadline = until;
  }
  bool described() const { return (bits & kDescribed) != 0; }
  WaitKind kind() const { return static_cast<WaitKind>(bits & 0xffu); }
  bool needsNewFrame() const { return (bits & kNewFrame) != 0; }
};

struct RoutineState : std::enable_shared_from_this<RoutineState> {
  std::coroutine_handle<> handle;  // null once the frame is released
  RoutineRunner* runner = nullptr;
  std::uint64_t sequence = 0;  // start order in the runner
  bool done = false;
  bool stopRequested = false;
  std::function<bool()> predicate;  // of an Until or While wait
  std::exception_ptr error;
  const void* owner = nullptr;      // the component (or other owner) the routine ends with
  std::string tag;
  int segment = 0;
  std::function<bool()> bindingAlive;  // the bound object still exists
  std::shared_ptr<RoutineState> child;  // routine started by awaiting a Routine
  // Run when the routine finishes: a routine awaiting this one goes on in the same tick.
  std::vector<std::function<void()>> onDone;

  ~RoutineState();
};

// Set while a runner resumes a routine, so awaiters can reach it.
inline RoutineState*& CurrentRoutine() {
  thread_local RoutineState* current = nullptr;
  return current;
}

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
    // Owned by the Routine, then by the runner, both of which outlive the frame: a frame that
    // held its own reference would release it on every path out of the body.
    detail::RoutineState* state = nullptr;
    // Where an awaiter describes its wait: in the frame, which the resumption has at hand.
    detail::Wait wait;
    Routine get_return_object() {
      auto made = std::make_shared<detail::RoutineState>();
      made->handle = std::coroutine_handle<promise_type>::from_promise(*this);
      state = made.get();
      return Routine(std::move(made));
    }
    // Frames are stored together (GroupedStorage.h): a tick walks them in start order.
    static void* operator new(std::size_t size) { return GroupedStorage::RoutineFrames().Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      GroupedStorage::RoutineFrames().Release(frame, size);
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    // A finished routine waits for nothing: a described wait always means a suspended routine.
    std::suspend_always final_suspend() noexcept {
      wait.bits = 0;
      return {};
    }
    void return_void() noexcept {}
    void unhandled_exception() noexcept {
      state->error = std::current_exception();
      wait.bits = 0;  // a wait described just before the throw is not one the routine suspends in
    }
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
  // Describes the wait of the routine being suspended; throws outside a routine.
  static detail::RoutineState& Suspend(detail::WaitKind kind, bool needsNewFrame, double deadline = 0.0);
};

// The commonest wait, awaited once per frame by many routines: a routine describes it straight
// into its own frame; any other coroutine goes through the routine being resumed, if any.
struct NextFrame : WaitBase {
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    h.promise().wait.bits = detail::Wait::kFrameWait;  // a next-tick wait has no deadline to keep
  }
  void await_suspend(std::coroutine_handle<>) const { Suspend(detail::WaitKind::NextTick, true); }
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
  void await_suspend(std::coroutine_handle<>) const;
};

struct WaitWhile : WaitBase {
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  void await_suspend(std::coroutine_handle<>) const { Suspend(detail::WaitKind::While, true).predicate = predicate; }
};

// Wait with a caller-made readiness test, or until a clock reaches a deadline (used by the
// scheduler package for its own clocks).
struct WaitFor : WaitBase {
  WaitFor(std::function<bool()> r, bool newFrame) : ready(std::move(r)), needsNewFrame(newFrame) {}
  // Until Time::timeAsDouble() (or the real time since start) reaches `deadline`; a new frame first.
  static WaitFor GameTimeReached(double deadline) { return WaitFor(detail::WaitKind::GameTime, deadline); }
  static WaitFor RealTimeReached(double deadline) { return WaitFor(detail::WaitKind::RealTime, deadline); }
  std::function<bool()> ready;
  bool needsNewFrame;
  void await_suspend(std::coroutine_handle<>) const;

 private:
  WaitFor(detail::WaitKind kind, double deadline) : needsNewFrame(true), kind_(kind), deadline_(deadline) {}
  detail::WaitKind kind_ = detail::WaitKind::Until;
  double deadline_ = 0.0;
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
  // Reads the frame number from `frameCounter`, which outlives the runner.
  explicit RoutineRunner(const int& frameCounter);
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

  // Resumes one waiting routine at once.
  void ResumeNow(detail::RoutineState& state);
  // A routine that `state` awaited has just finished: it goes on at once if its wait is over.
  void ContinueAfterAwaited(detail::RoutineState& state);

  int Count() const;
  int CountOwnedBy(const void* owner) const;
  int CurrentFrame() const { return *frame_; }
  const int& FrameCounter() const { return *frame_; }

 private:
  friend class Routine;
  // Per started routine, in start order: what the tick tests, without reaching into the state.
  // One cache line each, the fields a tick reads first: a tick walks the list in order.
  struct alignas(64) Entry {
    static constexpr std::uint8_t kDone = 1;           // as the state's
    static constexpr std::uint8_t kStopRequested = 2;  // as the state's
    static constexpr std::uint8_t kBound = 4;          // the state has a binding to test
    static constexpr int kAnyFrame = std::numeric_limits<int>::min();
    static constexpr int kClosed = std::numeric_limits<int>::max();

    // The tick passes by while the frame is below `gate`: kClosed while the routine runs or once
    // it is done, else its earliest frame, or kAnyFrame when the full test below must run first
    // (a binding to test before the frame, per the engine's order).
    int gate;
    // The segment, while the routine needs no test but its frame; kTested while it is bound or
    // waits for something else, so one comparison tells the tick's common case.
    int lane;
    static constexpr int kTested = std::numeric_limits<int>::min();
    int segment;
    std::uint8_t flags;
    detail::WaitKind kind;
    // First frame in which the current wait may end: the one after it began, if it needs a new
    // frame; otherwise any.
    int earliestFrame;
    std::coroutine_handle<> handle;
    double deadline;
    std::shared_ptr<detail::RoutineState> state;
    std::uint64_t sequence;

    bool Has(std::uint8_t flag) const { return (flags & flag) != 0; }
    bool running() const { return gate == kClosed && !Has(kDone); }
    bool tested() const { return lane == kTested; }
    void Open();  // gate and lane from the wait and the flags, once the routine is not running
  };

  std::size_t IndexOf(const detail::RoutineState& state) const;
  bool WaitOver(const Entry& entry) const;
  // `outer` is what the thread's current routine was before (and is after). Inside a tick the
  // list never shifts (no purge), so the routine's place need not be looked up again.
  template <bool kInTick>
  void Resume(std::size_t index, detail::RoutineState* outer, int frame);
  void Resume(std::size_t index);
  template <bool kAllSegments>
  void TickEntries(int segment, detail::RoutineState* outer);
  // Every end of a resumption but the commonest; `frame` is the one the routine ran in.
  void AfterResume(detail::RoutineState& state, Entry& entry, const detail::Wait& wait, int frame);
  static void ReleaseWaitTest(Entry& entry);
  void Finish(detail::RoutineState& state, Entry& entry);
  void StopState(const std::shared_ptr<detail::RoutineState>& state);
  void Purge();

  const int* frame_;
  std::vector<Entry> routines_;
  std::uint64_t nextSequence_ = 1;
  int tickDepth_ = 0;
  bool anyDone_ = false;  // a routine ended since the last purge
  unsigned purges_ = 0;   // purges so far: a resumption outside a tick may see the list shift
};

}  // namespace engine
