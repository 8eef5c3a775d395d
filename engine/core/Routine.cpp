#include "engine/core/Routine.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace detail {

RoutineState::~RoutineState() = default;

namespace {
// A routine that awaits `awaited` continues as soon as it finishes, as if its body were inlined.
void ContinueWhenDone(RoutineState& awaited, RoutineState& waiter) {
  std::weak_ptr<RoutineState> weak = waiter.weak_from_this();
  awaited.onDone.push_back([weak] {
    auto w = weak.lock();
    if (!w || w->done || w->stopRequested || !w->runner) return;
    w->runner->ContinueAfterAwaited(*w);
  });
}

void DestroyFrame(RoutineState& s) {
  if (!s.handle) return;
  auto h = s.handle;
  s.handle = nullptr;
  h.destroy();  // releases the promise's reference to the state; callers hold their own
}

// The routine being suspended; throws outside a routine.
RoutineState& Suspending(const char* what) {
  RoutineState* current = CurrentRoutine();
  if (!current) throw std::logic_error(std::string(what) + " awaited outside a routine");
  return *current;
}

Wait& WaitOf(RoutineState& state) {
  return std::coroutine_handle<Routine::promise_type>::from_address(state.handle.address()).promise().wait;
}
}  // namespace
}  // namespace detail

using detail::RoutineState;
using detail::WaitKind;

const std::string& RoutineHandle::Tag() const {
  static const std::string none;
  return state_ ? state_->tag : none;
}

void RoutineHandle::await_suspend(std::coroutine_handle<>) const {
  auto s = state_;
  RoutineState& self = detail::Suspending("routine handle");
  detail::WaitOf(self).Describe(WaitKind::Until, false, 0.0);
  self.predicate = [s] { return s->done; };
  detail::ContinueWhenDone(*s, self);
}

Routine::~Routine() {
  // Never started: the coroutine frame is still ours.
  if (state_ && !state_->runner && state_->handle) {
    auto keep = state_;
    detail::DestroyFrame(*keep);
  }
}

bool Routine::await_suspend(std::coroutine_handle<>) {
  RoutineState& self = detail::Suspending("routine");
  RoutineRunner* runner = self.runner;
  RoutineRunner::StartOptions options{self.owner, self.tag, self.segment, self.bindingAlive};
  RoutineHandle child = runner->Start(std::move(*this), options);
  if (!child.IsRunning()) return false;  // finished synchronously: go straight on
  auto s = child.State();
  self.child = s;
  detail::WaitOf(self).Describe(WaitKind::Until, false, 0.0);
  self.predicate = [s] { return s->done; };
  detail::ContinueWhenDone(*s, self);
  return true;
}

RoutineState& WaitBase::Suspend(WaitKind kind, bool needsNewFrame, double deadline) {
  RoutineState& self = detail::Suspending("wait");
  detail::WaitOf(self).Describe(kind, needsNewFrame, deadline);
  return self;
}

void WaitForSeconds::await_suspend(std::coroutine_handle<>) const {
  Suspend(WaitKind::GameTime, true, Time::timeAsDouble() + seconds);
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<>) const {
  Suspend(WaitKind::RealTime, true, Time::realtimeSinceStartupAsDouble() + seconds);
}

namespace {
// An empty test means "at the next tick".
void SuspendUntil(RoutineState& self, const std::function<bool()>& test) {
  if (!test) detail::WaitOf(self).Describe(WaitKind::NextTick, detail::WaitOf(self).needsNewFrame(), 0.0);
  else self.predicate = test;
}
}  // namespace

void WaitUntil::await_suspend(std::coroutine_handle<>) const {
  SuspendUntil(Suspend(WaitKind::Until, true), predicate);
}

void WaitFor::await_suspend(std::coroutine_handle<>) const {
  RoutineState& self = Suspend(kind_, needsNewFrame, deadline_);
  if (kind_ == WaitKind::Until) SuspendUntil(self, ready);
}

RoutineRunner::RoutineRunner(const int& frameCounter) : frame_(&frameCounter) {}

RoutineRunner::~RoutineRunner() {
  tickDepth_ = 1;  // no purge while tearing down
  StopAll();
  tickDepth_ = 0;
  routines_.clear();
}

inline void RoutineRunner::Entry::Open() {
  lane = Has(kBound) || kind != WaitKind::NextTick ? kTested : segment;
  gate = Has(kBound) ? kAnyFrame : earliestFrame;
}

RoutineHandle RoutineRunner::Start(Routine routine, StartOptions options) {
  if (!routine.state_ || !routine.state_->handle) return {};
  std::shared_ptr<RoutineState> s = std::move(routine.state_);
  s->runner = this;
  s->owner = options.owner;
  s->tag = std::move(options.tag);
  s->segment = options.segment;
  s->bindingAlive = std::move(options.bindingAlive);
  s->sequence = nextSequence_++;
  Entry& e = routines_.emplace_back();
  e.segment = s->segment;
  e.flags = s->bindingAlive ? Entry::kBound : 0;
  e.kind = WaitKind::NextTick;
  e.earliestFrame = Entry::kAnyFrame;
  e.deadline = 0.0;
  e.state = s;
  e.handle = s->handle;
  e.sequence = s->sequence;
  e.Open();
  Resume(routines_.size() - 1);  // `s` keeps the state alive, whatever the routine does
  return RoutineHandle(s);
}

// The list is in start order and purges keep that order, so a routine is found by its number.
std::size_t RoutineRunner::IndexOf(const RoutineState& state) const {
  auto it = std::lower_bound(routines_.begin(), routines_.end(), state.sequence,
                             [](const Entry& e, std::uint64_t sequence) { return e.sequence < sequence; });
  if (it == routines_.end() || it->state.get() != &state) throw std::logic_error("routine is not in its runner");
  return static_cast<std::size_t>(it - routines_.begin());
}

bool RoutineRunner::WaitOver(const Entry& e) const {
  switch (e.kind) {
    case WaitKind::NextTick:
      return true;
    case WaitKind::GameTime:
      return Time::timeAsDouble() >= e.deadline;
    case WaitKind::RealTime:
      return Time::realtimeSinceStartupAsDouble() >= e.deadline;
    case WaitKind::Until:
      return e.state->predicate();
    case WaitKind::While:
      return !e.state->predicate();
  }
  return true;
}

// Inlined into the tick, which resumes most routines. `frame` is the current frame. After the
// routine ran, the thread's current routine is left as it is on the commonest end (the tick sets
// it back before anything else can read it); any other end sets it back to `outer` here.
template <bool kInTick>
[[gnu::always_inline]] inline void RoutineRunner::Resume(std::size_t index, RoutineState* outer, int frame) {
  Entry* e = &routines_[index];
  if (!kInTick) ReleaseWaitTest(*e);  // the tick does it on its slow path, the only one with a test
  auto h = std::coroutine_handle<Routine::promise_type>::from_address(e->handle.address());
  h.promise().wait.bits = 0;
  e->gate = Entry::kClosed;  // running
  detail::CurrentRoutine() = h.promise().state;
  const unsigned purges = purges_;
  h.resume();
  if (!kInTick) detail::CurrentRoutine() = outer;
  // The routine may have started others (the list grew and moved) or, outside a tick, stopped
  // some and had the list purged (it shifted): find its place again.
  if (!kInTick && purges != purges_) index = IndexOf(*h.promise().state);
  e = &routines_[index];
  h = std::coroutine_handle<Routine::promise_type>::from_address(e->handle.address());
  // The commonest end by far: a frame wait, in a routine with no binding to test and no stop
  // asked for. Only the frame it may go on in changes.
  if (h.promise().wait.bits == detail::Wait::kFrameWait && !e->Has(Entry::kStopRequested | Entry::kBound))
      [[likely]] {
    e->kind = WaitKind::NextTick;
    e->lane = e->segment;
    e->earliestFrame = frame + 1;
    e->gate = frame + 1;
  } else {
    detail::CurrentRoutine() = outer;
    AfterResume(*e->state, *e, h.promise().wait, frame);
  }
}

void RoutineRunner::Resume(std::size_t index) { Resume<false>(index, detail::CurrentRoutine(), *frame_); }

// The finished wait's test goes (with what it holds) as the routine goes on.
void RoutineRunner::ReleaseWaitTest(Entry& e) {
  if (e.kind >= WaitKind::Until) e.state->predicate = nullptr;
}

void RoutineRunner::AfterResume(RoutineState& state, Entry& e, const detail::Wait& wait, int frame) {
  const std::uint32_t bits = wait.bits;
  // A described wait means a suspended routine (a finished one clears it).
  if ((bits & detail::Wait::kDescribed) && !e.Has(Entry::kStopRequested)) {
    e.kind = static_cast<WaitKind>(bits & 0xffu);
    e.deadline = wait.deadline;
    // Frames do not advance during a resumption: this one is the frame the wait began in.
    e.earliestFrame = (bits & detail::Wait::kNewFrame) ? frame + 1 : Entry::kAnyFrame;
    e.Open();
  } else if (state.handle.done()) {
    Finish(state, e);
  } else if (e.Has(Entry::kStopRequested)) {
    state.done = true;
    e.flags |= Entry::kDone;
    anyDone_ = true;
    detail::DestroyFrame(state);
  } else if (!wait.described()) {
    // An outside awaitable: the next tick, once the frame of the last wait allows.
    e.kind = WaitKind::NextTick;
    e.Open();
  }
}

void RoutineRunner::Finish(RoutineState& state, Entry& entry) {
  state.done = true;
  entry.flags |= Entry::kDone;  // the entry may move from here on (frame destructors can start routines)
  anyDone_ = true;
  std::exception_ptr error = state.error;
  detail::DestroyFrame(state);
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in routine: ") + e.what());
    } catch (...) {
      Log::Error("Exception in routine");
    }
  }
  auto waiters = std::move(state.onDone);
  state.onDone.clear();
  for (auto& w : waiters) w();
}

void RoutineRunner::ResumeNow(RoutineState& state) {
  ++tickDepth_;  // no purge while a finishing routine's caller goes on
  Resume(IndexOf(state));
  --tickDepth_;
  if (tickDepth_ == 0) Purge();
}

void RoutineRunner::ContinueAfterAwaited(RoutineState& state) {
  const Entry& e = routines_[IndexOf(state)];
  if (e.running()) return;
  if (e.Has(Entry::kBound) && !state.bindingAlive()) return;  // the next tick stops it
  if (!WaitOver(routines_[IndexOf(state)])) return;  // the binding test may have grown the list
  ResumeNow(state);
}

void RoutineRunner::Tick(int segment) {
  ++tickDepth_;
  // Between resumptions the thread's current routine is what it was before the tick.
  RoutineState* const outer = detail::CurrentRoutine();
  if (segment < 0) TickEntries<true>(segment, outer);
  else TickEntries<false>(segment, outer);
  detail::CurrentRoutine() = outer;
  --tickDepth_;
  if (tickDepth_ == 0) Purge();
}

template <bool kAllSegments>
void RoutineRunner::TickEntries(int segment, RoutineState* outer) {
  const std::size_t n = routines_.size();
  const int frame = *frame_;
  for (std::size_t i = 0; i < n; ++i) {
    // Tests may start routines and so move the list: `e` is read before any of them runs.
    // Nothing leaves the list before the purge after the tick, so `i` stays this routine's place.
    const Entry& e = routines_[i];
    if (frame < e.gate) continue;  // running, done, or its new frame has not come
    if (kAllSegments ? e.tested() : e.lane != segment) [[unlikely]] {
      if (!kAllSegments && e.segment != segment) continue;
      detail::CurrentRoutine() = outer;  // the tests below run outside any routine
      if (e.Has(Entry::kBound) && !e.state->bindingAlive()) {
        auto keep = routines_[i].state;  // stopping may start routines and grow the list
        StopState(keep);
        continue;
      }
      Entry& ready = routines_[i];
      if (frame < ready.earliestFrame) continue;
      if (ready.kind != WaitKind::NextTick && !WaitOver(ready)) continue;
      ReleaseWaitTest(routines_[i]);  // the test may have grown the list
    }
    Resume<true>(i, outer, frame);
  }
}

void RoutineRunner::StopState(const std::shared_ptr<RoutineState>& s) {
  if (s->done) return;
  Entry& e = routines_[IndexOf(*s)];
  if (e.running()) {
    s->stopRequested = true;
    e.flags |= Entry::kStopRequested;
    return;
  }
  s->done = true;
  e.flags |= Entry::kDone;
  e.gate = Entry::kClosed;
  anyDone_ = true;
  auto child = s->child;
  detail::DestroyFrame(*s);
  if (child && child->runner) child->runner->StopState(child);
}

void RoutineRunner::Stop(const RoutineHandle& handle) {
  if (!handle.IsValid() || handle.State()->runner != this) return;
  StopState(handle.State());
  if (tickDepth_ == 0) Purge();
}

int RoutineRunner::StopIf(const std::function<bool(const RoutineState&)>& predicate) {
  int stopped = 0;
  ++tickDepth_;
  // Routines started while stopping (from destructors of stopped frames) are not touched.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::shared_ptr<RoutineState> s = routines_[i].state;
    if (!s->done && !s->stopRequested && predicate(*s)) {
      StopState(s);
      ++stopped;
    }
  }
  --tickDepth_;
  if (tickDepth_ == 0) Purge();
  return stopped;
}

int RoutineRunner::StopOwnedBy(const void* owner) {
  return StopIf([owner](const RoutineState& s) { return s.owner == owner; });
}
int RoutineRunner::StopTagged(const std::string& tag) {
  return StopIf([&tag](const RoutineState& s) { return s.tag == tag; });
}
int RoutineRunner::StopAll() {
  return StopIf([](const RoutineState&) { return true; });
}

int RoutineRunner::Count() const {
  int n = 0;
  for (const Entry& e : routines_) n += e.Has(Entry::kDone | Entry::kStopRequested) ? 0 : 1;
  return n;
}

int RoutineRunner::CountOwnedBy(const void* owner) const {
  int n = 0;
  for (const Entry& e : routines_)
    n += (!e.Has(Entry::kDone | Entry::kStopRequested) && e.state->owner == owner) ? 1 : 0;
  return n;
}

void RoutineRunner::Purge() {
  if (!anyDone_) return;  // most ticks end no routine: skip the scan
  anyDone_ = false;
  std::erase_if(routines_, [](const Entry& e) { return e.Has(Entry::kDone); });
  ++purges_;
}

}  // namespace engine
