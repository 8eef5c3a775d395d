// A whole floor built by the level builder from the game's content (layout, tiles through the
// tile factory, shrines and containers, the grid, the enemy spawns of every tile) for 5, 15 and
// 30 steps, beside the raw baseline of the same run: the same layout with one bare floor box per
// tile and the grid built over it. Under control scheme eight (the default) the grid also
// measures the free-movement links of every cell; BuildFloorGridScheme builds the same floors
// under a grid scheme, without them, and BuildFloorSchemeEightVsGridScheme both in alternating
// rounds of one benchmark. The start-up's deliberate waits (its slices) are not part of
// it: no scene manager selects the level, so every tile prepares itself in the first frame.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/BareFloor.h"
#include "bench/ScratchFolder.h"
#include "bench/SideBySide.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "dungeon/DungeonCreator.h"
#include "dungeon/DungeonGenerator.h"
#include "dungeon/LevelContent.h"
#include "dungeon/LevelScene.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/services/Random.h"
#include "foundation/Probability.h"
#include "ui/framework/ControlSettingsService.h"
#include "world/AbstractInteractable.h"

namespace {

namespace fs = std::filesystem;

constexpr float kTileSize = 36.0f;  // 9 cells of 4 world units

// The game's themes and tiles with one generated level per step count, in a folder of this
// process's own (processes run side by side; one shared name let one overwrite another's files
// while it read them), removed at exit.
std::string BenchAssets() {
  static const bench::ScratchFolder scratch;
  static const std::string folder = [] {
    if (scratch.path().empty()) throw std::runtime_error("bench_level: no scratch folder could be made");
    const fs::path root = scratch.path();
    fs::create_directories(root / "dungeon");
    for (const char* name : {"themes.txt", "tiles.txt"})
      fs::copy_file(game::LevelContent::DefaultFolder() + "/" + name, root / "dungeon" / name,
                    fs::copy_options::overwrite_existing);
    // The animation the interactables play (each one placed without it would log and go on).
    fs::create_directories(root / "animation");
    fs::copy_file(game::LevelContent::DefaultFolder() + "/../animation/interactables.txt",
                  root / "animation/interactables.txt", fs::copy_options::overwrite_existing);
    fs::create_directories(root / "settings");
    fs::copy_file(game::LevelContent::DefaultFolder() + "/../settings/build.settings", root / "settings/build.settings",
                  fs::copy_options::overwrite_existing);
    std::ofstream levels(root / "dungeon/levels.txt", std::ios::trunc);
    for (int steps : {5, 15, 30})
      levels << "level BENCH_" << steps << "\n  floor 3\n  theme Stone\n  tiles keep\n  size " << steps
             << "\n  normal 0 1\n  strong 5\n  elite 5\n  shrine on\n  breakables barrel crate urn\n\n";
    return root.string();
  }();
  return folder;
}

// The raw baseline's work inside a fresh runtime.
void Raw(engine::Runtime& rt, int steps) {
  game::DungeonGenerator generator;
  const game::GeneratedLevel level = generator.Generate(steps);
  bench::PlaceBareFloor(rt, level, kTileSize);
  auto& grid = rt.CreateObject("grid").AddComponent<game::DataModel>();
  grid.MapStartPosition = {1, 1};
  grid.MapEndPosition = {static_cast<float>(level.GetRows()) * kTileSize - 1,
                         static_cast<float>(level.GetColumns()) * kTileSize - 1};
  grid.CreateDataModel();
}

// The game builds a floor beside its base scene's character registry and hero, so that each
// interactable finds the hero through the registry rather than by walking the scene for it.
// Both start before the floor, as they do in the game.
void AddRegistryAndHero(engine::Runtime& rt) {
  engine::SceneObject& hero = rt.CreateObject("Player");
  hero.SetTag("Player");
  auto& character = hero.AddComponent<game::PlayerCharacter>();
  character.model = &hero.AddComponent<game::CharacterModel>();
  rt.KeepAliveAcrossLoads(hero);
  // The registry takes the hero it finds when it starts.
  engine::SceneObject& registry = rt.CreateObject("CharacterManager");
  registry.AddComponent<game::CharacterManager>();
  rt.KeepAliveAcrossLoads(registry);
  rt.Step(0.02f);
}

// Runtimes are made and ended outside the timed work, and the content is read before it (a game
// run reads it once, not per floor). Both sides run under `scheme`.
void BuildFloorUnder(benchmark::State& state, int scheme) {
  engine::Log::SetConsoleEcho(false);
  engine::Log::SetEnabled(false);
  const int steps = static_cast<int>(state.range(0));
  const std::string scene = "BENCH_" + std::to_string(steps);
  if (!engine::SceneRegistry::Has(scene)) engine::SceneRegistry::Register(scene, [scene] { game::BuildLevelScene(scene); });
  bench::SideBySide sides;
  int seed = 0;
  for (auto _ : state) {
    ++seed;
    double seconds = 0;
    {
      engine::RuntimeOptions options;
      options.dataPath = BenchAssets();
      engine::Runtime rt(std::move(options));
      game::ControlSettingsService::Instance().CommitScheme(scheme);
      AddRegistryAndHero(rt);
      game::Probability::rnd().SetSeed(seed);  // the same layout as the raw side's
      game::LevelContent::ForRuntime();
      seconds = sides.Project([&] {
        rt.LoadScene(scene);
        rt.Step(0.02f);  // builds the scene; its tiles start and spawn their enemies
      });
    }
    {
      engine::Runtime rt;
      game::ControlSettingsService::Instance().CommitScheme(scheme);
      game::Probability::rnd().SetSeed(seed);
      sides.Raw([&] { Raw(rt, steps); });
    }
    state.SetIterationTime(seconds);
  }
  engine::Log::SetEnabled(true);
  sides.Report(state, "ms", 0.0);
  if (steps == 15) state.counters["goal_ms"] = 3.0;
}

constexpr int kSchemeEight = 8, kGridScheme = 1;
void BuildFloor(benchmark::State& state) { BuildFloorUnder(state, kSchemeEight); }
void BuildFloorGridScheme(benchmark::State& state) { BuildFloorUnder(state, kGridScheme); }
BENCHMARK(BuildFloor)->Arg(5)->Arg(15)->Arg(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BuildFloorGridScheme)->Arg(5)->Arg(15)->Arg(30)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole floor under scheme eight (its free-movement links measured) beside the same floor,
// same seed, under a grid scheme, in alternating rounds: the links' cost as a ratio that the
// machine's load does not move (goal: at most 2, and 3 ms for 15 steps).
void BuildFloorSchemeEightVsGridScheme(benchmark::State& state) {
  engine::Log::SetConsoleEcho(false);
  engine::Log::SetEnabled(false);
  const int steps = static_cast<int>(state.range(0));
  const std::string scene = "BENCH_" + std::to_string(steps);
  if (!engine::SceneRegistry::Has(scene)) engine::SceneRegistry::Register(scene, [scene] { game::BuildLevelScene(scene); });
  int seed = 0;
  // The thread's processor time as well as the wall time: on a loaded machine a build of several
  // milliseconds is often descheduled, a short one less often, which moves the wall times' ratio.
  auto cpu = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  std::vector<double> eightCpu, gridCpu;
  // One build of the floor under `scheme`, its runtime made and ended outside the timed part.
  auto build = [&](int scheme, double& seconds) {
    engine::RuntimeOptions options;
    options.dataPath = BenchAssets();
    engine::Runtime rt(std::move(options));
    game::ControlSettingsService::Instance().CommitScheme(scheme);
    AddRegistryAndHero(rt);
    game::Probability::rnd().SetSeed(seed);
    game::LevelContent::ForRuntime();
    auto work = [&] {
      rt.LoadScene(scene);
      rt.Step(0.02f);
    };
    const double before = cpu();
    seconds = bench::SideBySide::Time(work);
    (scheme == kSchemeEight ? eightCpu : gridCpu).push_back(cpu() - before);
  };
  std::vector<double> eight, grid;
  for (auto _ : state) {
    ++seed;
    double e = 0, g = 0;
    if (seed % 2) {
      build(kSchemeEight, e);
      build(kGridScheme, g);
    } else {
      build(kGridScheme, g);
      build(kSchemeEight, e);
    }
    eight.push_back(e);
    grid.push_back(g);
    state.SetIterationTime(e);
  }
  engine::Log::SetEnabled(true);
  const double e = bench::SideBySide::Median(eight), g = bench::SideBySide::Median(grid);
  state.counters["scheme_eight_ms"] = e * 1e3;
  state.counters["grid_scheme_ms"] = g * 1e3;
  state.counters["ratio"] = g > 0 ? e / g : 0;
  const double ec = bench::SideBySide::Median(eightCpu), gc = bench::SideBySide::Median(gridCpu);
  state.counters["scheme_eight_cpu_ms"] = ec * 1e3;
  state.counters["grid_scheme_cpu_ms"] = gc * 1e3;
  state.counters["cpu_ratio"] = gc > 0 ? ec / gc : 0;
  state.counters["goal_ratio"] = 2.0;
  if (steps == 15) state.counters["goal_ms"] = 3.0;
}
BENCHMARK(BuildFloorSchemeEightVsGridScheme)->Arg(15)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
