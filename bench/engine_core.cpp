// Costs of the engine core's hot paths: a frame over many updating components, resuming many
// waiting routines, and the registered-manager lookup that gameplay code calls all the time.
//
// The frame and routine figures run side by side with their raw baseline in the same benchmark:
// each iteration times one round of the engine's work and one round of the baseline, alternating,
// and the counters give the median of each per item and their ratio (read the ratio: the times
// move with the machine's load, the ratio much less).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <coroutine>
#include <memory>
#include <string>
#include <vector>

#include "SideBySide.h"
#include "engine/Engine.h"
#include "foundation/Singleton.h"
#include "platform/scheduler/Scheduler.h"

namespace {

constexpr float kDelta = 0.02f;
constexpr int kItems = 10000;

class Ticker : public engine::Component {
 public:
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

// A second updating type: a frame calls more than one override, as a game's does.
class Counter : public Ticker {
 protected:
  void Update() override { updates += 1; }
};

class Host : public engine::Component {};

class BenchManager : public game::Singleton<BenchManager> {};

engine::Routine WaitEveryFrame(int& resumes) {
  for (;;) {
    co_await engine::NextFrame{};
    ++resumes;
  }
}

engine::Routine WaitEveryFrameOnScheduler(int& resumes) {
  for (;;) {
    co_await platform::Scheduler::WaitForOneFrame();
    ++resumes;
  }
}

// ---- Raw baselines ---------------------------------------------------------------------------

}  // namespace

// A plain virtual-call loop: objects on the heap, one by one, called through their base. Outside
// the anonymous namespace, so the compiler cannot prove there is one override and drop the call.
namespace enginebench {
struct RawBehaviour {
  virtual ~RawBehaviour() = default;
  virtual void Update() = 0;
};
struct RawTicker : RawBehaviour {
  int updates = 0;
  void Update() override;
};
void RawTicker::Update() { ++updates; }
struct RawCounter : RawTicker {
  void Update() override;
};
void RawCounter::Update() { updates += 1; }

// A real indirect call each time, as the engine makes: no guess of the one override.
[[gnu::noinline, gnu::optimize("no-devirtualize-speculatively")]] void RawUpdateLoop(const std::vector<std::unique_ptr<RawBehaviour>>& objects) {
  for (const auto& o : objects) o->Update();
}
}  // namespace enginebench

namespace {

using enginebench::RawBehaviour;
using enginebench::RawCounter;
using enginebench::RawTicker;
using enginebench::RawUpdateLoop;

// The least coroutine there is: suspends at every await, resumed by hand.
struct BareTask {
  struct promise_type {
    BareTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept {}
  };
  std::coroutine_handle<promise_type> handle;
};

BareTask BareWaitEveryFrame(int& resumes) {
  for (;;) {
    co_await std::suspend_always{};
    ++resumes;
  }
}

[[gnu::noinline]] void BareResumeAll(const std::vector<std::coroutine_handle<>>& handles) {
  for (auto h : handles) h.resume();
}

struct BareRoutines {
  std::vector<std::coroutine_handle<>> handles;
  explicit BareRoutines(int n, int& resumes) {
    handles.reserve(n);
    for (int i = 0; i < n; ++i) {
      auto h = BareWaitEveryFrame(resumes).handle;
      h.resume();  // up to its first wait, as a started routine
      handles.push_back(h);
    }
  }
  ~BareRoutines() {
    for (auto h : handles) h.destroy();
  }
};

// ---- Side by side ----------------------------------------------------------------------------

// The engine's work beside its raw baseline in alternating rounds; the benchmark's own time is
// the engine's, and the counters hold the medians per item, their ratio and its goal.
template <class Project, class Raw>
void SideBySide(benchmark::State& state, int items, double ratioGoal, Project&& project, Raw&& raw) {
  bench::SideBySide::Compare(state, project, raw, "ns", ratioGoal, items);
}

// ---- Benchmarks ------------------------------------------------------------------------------

// The frame loop itself, for reading the figures below.
void BM_EmptyFrame(benchmark::State& state) {
  engine::Runtime rt;
  rt.Step(kDelta);
  for (auto _ : state) rt.Step(kDelta);
}
BENCHMARK(BM_EmptyFrame);

// One frame with N active objects, each with one component that updates every frame (the first
// half of one type, the second of another), against a plain virtual-call loop over N heap objects
// of two types laid out the same way. (Types taken in turn would time the processor's guesses of
// the call's target, which miss every other call on both sides alike.)
void BM_FrameWithUpdatingComponents(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  // The baseline's objects first, on a tidied heap: one after another in memory, as a fresh
  // program would have them, whatever earlier runs left behind.
  malloc_trim(0);
  std::vector<std::unique_ptr<RawBehaviour>> raw;
  for (int i = 0; i < n; ++i) {
    if (i < n / 2) raw.push_back(std::make_unique<RawTicker>());
    else raw.push_back(std::make_unique<RawCounter>());
  }
  engine::Runtime rt;
  std::vector<Ticker*> tickers;
  for (int i = 0; i < n; ++i) {
    engine::SceneObject& object = rt.CreateObject("Ticker");
    if (i < n / 2) tickers.push_back(&object.AddComponent<Ticker>());
    else tickers.push_back(&object.AddComponent<Counter>());
  }
  rt.Step(kDelta);  // Start runs once
  SideBySide(state, n, 1.5, [&] { rt.Step(kDelta); }, [&] { RawUpdateLoop(raw); });
  if (tickers.front()->updates != tickers.back()->updates || tickers.back()->updates < 2)
    state.SkipWithError("components were not updated");
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(kItems)->UseManualTime();

// One frame that resumes N routines, each waiting a frame in a loop, against a bare resume of N
// coroutine handles. `start(resumes)` starts one routine that counts its resumptions.
// The bare frames are made first, on a tidied heap (as for the plain loop above).
template <class Start>
void ResumeSideBySide(benchmark::State& state, engine::Runtime& rt, Start&& start) {
  const auto n = static_cast<int>(state.range(0));
  malloc_trim(0);
  int bareResumes = 0;
  BareRoutines bare(n, bareResumes);
  int resumes = 0;
  for (int i = 0; i < n; ++i) start(resumes);
  rt.Step(kDelta);
  SideBySide(state, n, 2.5, [&] { rt.Step(kDelta); }, [&] { BareResumeAll(bare.handles); });
  if (resumes < n || resumes != bareResumes + n) state.SkipWithError("routines were not resumed");
}

// Engine-runner routines of one component.
void BM_ResumeWaitingRoutines(benchmark::State& state) {
  engine::Runtime rt;
  auto& host = rt.CreateObject("Host").AddComponent<Host>();
  ResumeSideBySide(state, rt, [&host](int& resumes) { host.StartRoutine(WaitEveryFrame(resumes)); });
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(kItems)->UseManualTime();

// The same through the scheduler package's update segment.
void BM_ResumeWaitingSchedulerRoutines(benchmark::State& state) {
  engine::Runtime rt;
  ResumeSideBySide(state, rt, [](int& resumes) { platform::Scheduler::Run(WaitEveryFrameOnScheduler(resumes)); });
}
BENCHMARK(BM_ResumeWaitingSchedulerRoutines)->Arg(kItems)->UseManualTime();

// The registered instance: one existence test, no search.
void BM_SingletonInstanceRegistered(benchmark::State& state) {
  engine::Runtime rt;
  for (int i = 0; i < 1000; ++i) rt.CreateObject("Crowd").AddComponent<Ticker>();  // a search would show
  rt.CreateObject("Manager").AddComponent<BenchManager>();
  for (auto _ : state) benchmark::DoNotOptimize(&BenchManager::Instance());
}
BENCHMARK(BM_SingletonInstanceRegistered);

void BM_SingletonIsInstanceSet(benchmark::State& state) {
  engine::Runtime rt;
  rt.CreateObject("Manager").AddComponent<BenchManager>();
  for (auto _ : state) benchmark::DoNotOptimize(BenchManager::IsInstanceSet());
}
BENCHMARK(BM_SingletonIsInstanceSet);

}  // namespace
