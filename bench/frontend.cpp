// The front end's cost in processor time: the headless start-up until the main menu runs (start-up
// settled, the menu's Play button up), and Play until the first floor's first frame (the scripted
// player through the age check, the consent dialog, character creation, the intro and the loading
// screen, then the gameplay scene and its level start-up). Goals: 50 ms and 100 ms. Beside them the
// raw baseline: a runtime booted into one empty scene and stepped the same number of frames.
#include <benchmark/benchmark.h>

#include <memory>

#include "ScratchFolder.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/services/Random.h"
#include "foundation/BuildSettings.h"
#include "session/CustomSceneManager.h"
#include "session/GameBoot.h"
#include "session/GameManager.h"
#include "session/SaveIoWorker.h"
#include "session/StartupWorkCoordinator.h"
#include "types/CustomScene.h"
#include "ui/frontend/FrontEndDriver.h"

namespace {

constexpr float kStep = 1.0f / 144.0f;
constexpr int kFrameLimit = 4000;

std::unique_ptr<engine::Runtime> NewRuntime(const std::string& folder) {
  engine::RuntimeOptions options;
  options.clock = std::make_unique<engine::ManualClock>(engine::SystemClock().UtcNowTicks());
  options.persistentDataPath = folder;
  options.dataPath = DUNGEON_BENCH_ASSETS;
  auto runtime = std::make_unique<engine::Runtime>(std::move(options));
  engine::Log::SetLevel(engine::LogLevel::Error);
  game::BuildSettings::UseFile(game::BuildSettings::DefaultFilePath());
  engine::Random::InitState(1);
  return runtime;
}

bool MenuRuns(const engine::Runtime& runtime) {
  return game::StartupWorkCoordinator::IsReady() && runtime.FindByName("PlayButton");
}

int BootToMenu(engine::Runtime& runtime) {
  game::BootGame(runtime);
  int frames = 0;
  while (frames < kFrameLimit && !MenuRuns(runtime)) {
    runtime.Step(kStep);
    ++frames;
  }
  return frames;
}

void End(engine::Runtime& runtime) {
  runtime.SendQuit();
  game::SaveIoWorker::Shutdown(game::SaveIoWorker::kExitDrainTimeoutMs);
}

void BM_HeadlessStartUpToRunningMenu(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::ScratchFolder folder;
    auto runtime = NewRuntime(folder.path());
    state.ResumeTiming();
    frames = BootToMenu(*runtime);
    state.PauseTiming();
    if (!MenuRuns(*runtime)) state.SkipWithError("the menu did not come up");
    End(*runtime);
    runtime.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_HeadlessStartUpToRunningMenu)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(5);

void BM_PlayToFirstFloorFrame(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::ScratchFolder folder;
    auto runtime = NewRuntime(folder.path());
    BootToMenu(*runtime);
    engine::Runtime& rt = *runtime;
    const auto step = [&rt, &frames] {
      rt.Step(kStep);
      ++frames;
    };
    frames = 0;
    state.ResumeTiming();
    const game::FrontEndEntryResult entered = game::EnterNewCharacterThroughFrontEnd(
        rt, step, kFrameLimit, {}, {"Hero", game::CharacterClass::WARDEN, false});
    game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
    while (frames < kFrameLimit && !(game::GameManager::IsInstanceSet() && game::GameManager::Instance().levelLoaded))
      step();
    step();  // the floor's first frame
    state.PauseTiming();
    if (entered.failure || !game::GameManager::IsInstanceSet()) state.SkipWithError("the floor did not start");
    End(rt);
    runtime.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_PlayToFirstFloorFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(5);

// The raw baseline: a bare runtime with one empty scene, stepped as many frames as the front end.
void BM_BareRuntimeFrames(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    bench::ScratchFolder folder;
    engine::SceneRegistry::Register("BenchEmpty", [] {});
    auto runtime = NewRuntime(folder.path());
    runtime->SetBuildScenes({"BenchEmpty"});
    state.ResumeTiming();
    runtime->Boot();
    for (int i = 0; i < frames; ++i) runtime->Step(kStep);
    state.PauseTiming();
    runtime.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BareRuntimeFrames)->Arg(3)->Arg(1200)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(5);

}  // namespace
