#include "engine/core/Routine.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace detail {

RoutineState::~RoutineState() = default;

RoutineState*& CurrentRoutine() {
  thread_local RoutineState* current = nullptr;
  return current;
}

namespace {
// A routine that awaits `awaited` continues as soon as it finishes, as if its body were inlined.
void ContinueWhenDone(RoutineState& awaited, RoutineState& waiter) {
  std::weak_ptr<RoutineState> weak = waiter.weak_from_this();
  awaited.onDone.push_back([weak] {
    auto w = weak.lock();
    if (!w || w->done || w->running || w->stopRequested || !w->runner) return;
    if (w->bindingAlive && !w->bindingAlive()) return;  // the next tick stops it
    if (w->ready && !w->ready()) return;
    w->runner->ResumeNow(*w);
  });
}

void DestroyFrame(RoutineState& s) {
  if (!s.handle) return;
  auto h = s.handle;
  s.handle = nullptr;
  h.destroy();  // releases the promise's reference to the state; callers hold their own
}
}  // namespace
}  // namespace detail

using detail::RoutineState;

const std::string& RoutineHandle::Tag() const {
  static const std::string none;
  return state_ ? state_->tag : none;
}

void RoutineHandle::await_suspend(std::coroutine_handle<>) const {
  auto s = state_;
  RoutineState* self = detail::CurrentRoutine();
  if (!self) throw std::logic_error("routine handle awaited outside a routine");
  self->ready = [s] { return s->done; };
  self->needsNewFrame = false;
  self->suspendFrame = self->runner->CurrentFrame();
  detail::ContinueWhenDone(*s, *self);
}

Routine::~Routine() {
  // Never started: the coroutine frame is still ours.
  if (state_ && !state_->runner && state_->handle) {
    auto keep = state_;
    detail::DestroyFrame(*keep);
  }
}

bool Routine::await_suspend(std::coroutine_handle<>) {
  RoutineState* self = detail::CurrentRoutine();
  if (!self) throw std::logic_error("routine awaited outside a routine");
  RoutineRunner* runner = self->runner;
  RoutineRunner::StartOptions options{self->owner, self->tag, self->segment, self->bindingAlive};
  RoutineHandle child = runner->Start(std::move(*this), options);
  if (!child.IsRunning()) return false;  // finished synchronously: go straight on
  auto s = child.State();
  self->child = s;
  self->ready = [s] { return s->done; };
  self->needsNewFrame = false;
  self->suspendFrame = runner->CurrentFrame();
  detail::ContinueWhenDone(*s, *self);
  return true;
}

void WaitBase::Suspend(std::function<bool()> ready, bool needsNewFrame) {
  RoutineState* self = detail::CurrentRoutine();
  if (!self) throw std::logic_error("wait awaited outside a routine");
  self->ready = std::move(ready);
  self->needsNewFrame = needsNewFrame;
  self->suspendFrame = self->runner->CurrentFrame();
}

void WaitForSeconds::await_suspend(std::coroutine_handle<>) const {
  double deadline = Time::timeAsDouble() + seconds;
  Suspend([deadline] { return Time::timeAsDouble() >= deadline; }, true);
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<>) const {
  double deadline = Time::realtimeSinceStartupAsDouble() + seconds;
  Suspend([deadline] { return Time::realtimeSinceStartupAsDouble() >= deadline; }, true);
}

RoutineRunner::RoutineRunner(FrameSource frame) : frame_(std::move(frame)) {}

RoutineRunner::~RoutineRunner() {
  tickDepth_ = 1;  // no purge while tearing down
  StopAll();
  tickDepth_ = 0;
  routines_.clear();
}

RoutineHandle RoutineRunner::Start(Routine routine, StartOptions options) {
  if (!routine.state_ || !routine.state_->handle) return {};
  std::shared_ptr<RoutineState> s = std::move(routine.state_);
  s->runner = this;
  s->owner = options.owner;
  s->tag = std::move(options.tag);
  s->segment = options.segment;
  s->bindingAlive = std::move(options.bindingAlive);
  routines_.push_back(s);
  Resume(*s);
  return RoutineHandle(s);
}

void RoutineRunner::Resume(RoutineState& state) {
  auto keep = state.handle;  // the state stays alive: routines_ or the caller holds it
  RoutineState*& current = detail::CurrentRoutine();
  RoutineState* previous = current;
  current = &state;
  state.ready = nullptr;
  state.running = true;
  keep.resume();
  state.running = false;
  current = previous;
  if (keep.done()) {
    Finish(state);
  } else if (state.stopRequested) {
    state.done = true;
    anyDone_ = true;
    detail::DestroyFrame(state);
  }
}

void RoutineRunner::Finish(RoutineState& state) {
  state.done = true;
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
  Resume(state);
  --tickDepth_;
  if (tickDepth_ == 0) Purge();
}

void RoutineRunner::Tick(int segment) {
  ++tickDepth_;
  const std::size_t n = routines_.size();
  const int frame = frame_();
  for (std::size_t i = 0; i < n; ++i) {
    // No copy of the shared state: nothing leaves routines_ before the purge after the tick.
    RoutineState* s = routines_[i].get();
    if (s->done || s->running) continue;
    if (segment >= 0 && s->segment != segment) continue;
    if (s->bindingAlive && !s->bindingAlive()) {
      auto keep = routines_[i];  // stopping may start routines and grow the list
      StopState(keep);
      continue;
    }
    if (s->needsNewFrame && frame <= s->suspendFrame) continue;
    if (s->ready && !s->ready()) continue;
    Resume(*s);
  }
  --tickDepth_;
  if (tickDepth_ == 0) Purge();
}

void RoutineRunner::StopState(const std::shared_ptr<RoutineState>& s) {
  if (s->done) return;
  if (s->running) {
    s->stopRequested = true;
    return;
  }
  s->done = true;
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
    std::shared_ptr<RoutineState> s = routines_[i];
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
  for (auto& s : routines_) n += (!s->done && !s->stopRequested) ? 1 : 0;
  return n;
}

int RoutineRunner::CountOwnedBy(const void* owner) const {
  int n = 0;
  for (auto& s : routines_) n += (!s->done && !s->stopRequested && s->owner == owner) ? 1 : 0;
  return n;
}

void RoutineRunner::Purge() {
  if (!anyDone_) return;  // most ticks end no routine: skip the scan
  anyDone_ = false;
  std::erase_if(routines_, [](const auto& s) { return s->done; });
}

}  // namespace engine
