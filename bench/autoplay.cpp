// The autoplay frame loop on a seeded floor: the game booted headless on its own clock, a new
// Warden on the first floor, and the autoplay driver playing it frame by frame to its end (seed 1:
// the floor fought through and left by its exit, or the frame cap). Each frame's game cost is the runtime's step alone (every game component, routine,
// physics and animation of the frame); the driver's own decisions before the frame are left out.
// Reported: the mean and the 99th percentile of the frame cost (goal: at most 0.3 ms and 1 ms),
// and the frames per second of the whole headless loop, driver included; beside the wall time
// of each frame its processor time (the thread's own clock), which a busy machine's waits off the
// processor leave out. The whole first act below.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/BudgetClock.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Random.h"
#include "dungeon/DungeonCreator.h"
#include "foundation/BuildSettings.h"
#include "selfchecks/AutoPlay.h"
#include "session/GameBoot.h"
#include "session/GameContent.h"
#include "session/GameData.h"
#include "session/SaveIoWorker.h"
#include "session/StartupWorkCoordinator.h"
#include "ui/frontend/FrontEndDriver.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The calling thread's processor time in milliseconds.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The mean and the 99th percentile of the samples, as counters `name`_mean_ms and `name`_p99_ms.
void ReportFrameCosts(benchmark::State& state, const std::string& name, const std::vector<double>& costs) {
  if (costs.empty()) return;
  std::vector<double> sorted = costs;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0.0;
  for (double c : costs) sum += c;
  state.counters[name + "_mean_ms"] = sum / static_cast<double>(costs.size());
  state.counters[name + "_p99_ms"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
  state.counters[name + "_max_ms"] = sorted.back();
}

constexpr int kFrames = 8000;

// One frame as the headless game steps it: a fixed delta of one over the target frame rate, 60
// until the settings have set it (144 from the first frames of start-up on).
void GameStep(engine::Runtime& runtime) {
  const int rate = runtime.targetFrameRate > 0 ? runtime.targetFrameRate : 60;
  runtime.Step(1.0f / static_cast<float>(rate));
}

// One data folder for the process: the game keeps the save folder it resolved first.
const fs::path& DataFolder() {
  static const fs::path folder = fs::temp_directory_path() / ("bench-autoplay-" + std::to_string(::getpid()));
  return folder;
}

// The first seed on which an unarmed Warden completes the tutorial floor.
constexpr int kSeed = 1;
// Frames start-up gets to settle, as the game gives it (the front end ten times as many).
constexpr int kStartupFrames = 600;

// A fresh data folder, and the game booted as `dungeon --headless --seed 1 --new-character Hero
// --class Warden --autoplay` boots it: its content read, the seed given to the random state and to
// the floors' layouts, start-up settled on the game's own clock, and the new Warden made on the
// front end's screens through the virtual input source, up to the loading screen. None (the
// benchmark failed) when a step is refused. (A character selected straight into its load fields
// plays another act: the floors' layouts unseeded, the front end's frames and draws of the random
// state left out.)
std::unique_ptr<engine::Runtime> BootWithNewWarden(benchmark::State& state) {
  fs::remove_all(DataFolder());
  fs::create_directories(DataFolder());
  engine::RuntimeOptions options;
  options.clock = std::make_unique<engine::ManualClock>(engine::SystemClock().UtcNowTicks());
  options.persistentDataPath = DataFolder().string();
  options.dataPath = DUNGEON_BENCH_ASSETS;
  auto runtime = std::make_unique<engine::Runtime>(std::move(options));
  engine::SetBudgetsOnGameTime(*runtime, true);  // as the headless game runs
  engine::Log::SetLevel(engine::LogLevel::Error);
  if (const std::optional<std::string> problem = game::ReadGameContent()) {
    state.SkipWithError(problem->c_str());
    return nullptr;
  }
  game::BuildSettings::UseFile(game::BuildSettings::DefaultFilePath());
  engine::Random::InitState(kSeed);
  game::DungeonCreator::SeedLayouts(kSeed);
  game::BootGame(*runtime);
  engine::Runtime& r = *runtime;
  const auto step = [&r] { GameStep(r); };
  for (int i = 0; i < kStartupFrames && !game::StartupWorkCoordinator::IsReady(); ++i) step();
  const game::FrontEndEntryResult entered = game::EnterNewCharacterThroughFrontEnd(
      r, step, kStartupFrames * 10, [] { return false; }, {"Hero", game::CharacterClass::WARDEN, false, false});
  if (entered.failure) {
    state.SkipWithError(("the front end was not passed: " + *entered.failure).c_str());
    return nullptr;
  }
  return runtime;
}

void BM_AutoplayFloorFrame(benchmark::State& state) {
  std::vector<double> costs, cpuCosts;
  double wallSeconds = 0.0;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::unique_ptr<engine::Runtime> booted = BootWithNewWarden(state);
    if (!booted) return;
    engine::Runtime& runtime = *booted;
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    const game::AutoPlayResult result = game::RunAutoPlay(
        runtime,
        [&] {
          const double cpuBefore = ThreadCpuMs();
          const Clock::time_point before = Clock::now();
          GameStep(runtime);
          costs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
          cpuCosts.push_back(ThreadCpuMs() - cpuBefore);
        },
        kFrames, {}, {});
    wallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    frames += result.frames;
    state.PauseTiming();
    runtime.SendQuit();
    game::SaveIoWorker::Shutdown(game::SaveIoWorker::kExitDrainTimeoutMs);
    state.ResumeTiming();
  }
  fs::remove_all(DataFolder());
  if (costs.empty()) return;
  ReportFrameCosts(state, "frame", costs);
  ReportFrameCosts(state, "frame_cpu", cpuCosts);
  state.counters["loop_fps"] = wallSeconds > 0.0 ? frames / wallSeconds : 0.0;
}

BENCHMARK(BM_AutoplayFloorFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole first act headless: the same new Warden from the tutorial through the city's gate,
// every floor and boss room of act 1 to the act's end picture. Reported: the frames played and
// their game time (at 144 frames a second), the wall time, and the loop's frames per second,
// beside a bare runtime stepped as many frames in the same process (the engine's own frame cost
// without a scene).
constexpr int kActFrameCap = 99 * 144 * 600;

void BM_AutoplayAct1(benchmark::State& state) {
  double wallSeconds = 0.0, bareSeconds = 0.0, cpuMs = 0.0;
  int frames = 0, runFrames = 0;
  bool completed = true;
  for (auto _ : state) {
    state.PauseTiming();
    int played = 0;
    {
      const std::unique_ptr<engine::Runtime> booted = BootWithNewWarden(state);
      if (!booted) return;
      engine::Runtime& runtime = *booted;
      state.ResumeTiming();
      game::AutoPlaySettings settings;
      settings.floors = 99;
      settings.levelFrameCap = 2 * 144 * 600;
      const double cpuStart = ThreadCpuMs();
      const Clock::time_point start = Clock::now();
      const game::AutoPlayResult result =
          game::RunAutoPlay(runtime, [&] { GameStep(runtime); }, kActFrameCap, {}, settings);
      wallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
      cpuMs += ThreadCpuMs() - cpuStart;
      played = result.frames;
      runFrames = result.runFrames;
      // The game's own summary lines, to hold against the game's run of the same seed.
      std::fprintf(stderr, "%s\n%s\n", game::AutoPlaySummary(kSeed, result).c_str(),
                   game::AutoPlayRunSummary(settings.floors, result).c_str());
      completed = completed && result.outcome == game::AutoPlayOutcome::ActCompleted;
      state.PauseTiming();
      runtime.SendQuit();
      game::SaveIoWorker::Shutdown(game::SaveIoWorker::kExitDrainTimeoutMs);
    }
    frames += played;
    {
      engine::RuntimeOptions bareOptions;
      bareOptions.clock = std::make_unique<engine::ManualClock>(engine::SystemClock().UtcNowTicks());
      bareOptions.persistentDataPath = DataFolder().string();
      engine::Runtime bare(std::move(bareOptions));
      const Clock::time_point bareStart = Clock::now();
      for (int i = 0; i < played; ++i) bare.Step(1.0f / 144.0f);
      bareSeconds += std::chrono::duration<double>(Clock::now() - bareStart).count();
    }
    state.ResumeTiming();
  }
  fs::remove_all(DataFolder());
  if (!completed) state.SkipWithError("the act was not completed");
  const double runs = static_cast<double>(state.iterations());
  state.counters["frames"] = frames / runs;
  // The runtime's frames, start-up and front end included: the count the game's summary gives.
  state.counters["run_frames"] = runFrames;
  state.counters["game_s"] = frames / runs / 144.0;
  state.counters["wall_s"] = wallSeconds / runs;
  state.counters["loop_fps"] = wallSeconds > 0.0 ? frames / wallSeconds : 0.0;
  // Frames a second of the loop's own thread's processor time (the game's save writer aside).
  state.counters["loop_cpu_fps"] = cpuMs > 0.0 ? frames / (cpuMs / 1e3) : 0.0;
  state.counters["bare_runtime_fps"] = bareSeconds > 0.0 ? frames / bareSeconds : 0.0;
}

BENCHMARK(BM_AutoplayAct1)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
