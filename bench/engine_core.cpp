// Costs of the engine core's hot paths: a frame over many updating components, resuming many
// waiting routines, and the registered-manager lookup that gameplay code calls all the time.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "foundation/Singleton.h"

namespace {

constexpr float kDelta = 0.02f;

class Ticker : public engine::Component {
 public:
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

class Host : public engine::Component {};

class BenchManager : public game::Singleton<BenchManager> {};

engine::Routine WaitEveryFrame(int& resumes) {
  for (;;) {
    co_await engine::NextFrame{};
    ++resumes;
  }
}

// The frame loop itself, for reading the two figures below.
void BM_EmptyFrame(benchmark::State& state) {
  engine::Runtime rt;
  rt.Step(kDelta);
  for (auto _ : state) rt.Step(kDelta);
}
BENCHMARK(BM_EmptyFrame);

// One frame with N active objects, each with one component that updates every frame.
void BM_FrameWithUpdatingComponents(benchmark::State& state) {
  engine::Runtime rt;
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) rt.CreateObject("Ticker").AddComponent<Ticker>();
  rt.Step(kDelta);  // Start runs once
  for (auto _ : state) rt.Step(kDelta);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10000);

// One frame that resumes N engine-runner routines, each waiting a frame in a loop.
void BM_ResumeWaitingRoutines(benchmark::State& state) {
  engine::Runtime rt;
  auto& host = rt.CreateObject("Host").AddComponent<Host>();
  const auto n = static_cast<int>(state.range(0));
  int resumes = 0;
  for (int i = 0; i < n; ++i) host.StartRoutine(WaitEveryFrame(resumes));
  rt.Step(kDelta);
  for (auto _ : state) rt.Step(kDelta);
  if (resumes < n) state.SkipWithError("routines were not resumed");
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(10000);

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
