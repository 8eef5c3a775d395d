// Path search on four maps with their time goals, side by side with a plain breadth-first flood of
// the same map as the raw baseline; and a 30-step layout generated and turned into a grid.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BareFloor.h"
#include "dungeon/AsciiGrid.h"
#include "dungeon/DataModel.h"
#include "dungeon/DungeonGenerator.h"
#include "SideBySide.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "foundation/Probability.h"
#include "world/AbstractInteractable.h"

// Every allocation of the program is counted, so a benchmark can show that a search allocates
// nothing once its buffers exist.
namespace {
std::atomic<long long> g_allocations{0};
}
// Neither side is inlined into the callers: the compiler would then see a free() of what operator
// new gave, or a malloc() result reach operator delete, and warn of a mismatch, though both sides
// are this program's malloc and free.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

std::string ReadMap(const std::string& name) {
  std::ifstream in(std::string(DUNGEON_BENCH_DATA) + "/dungeon/" + name);
  std::stringstream text;
  text << in.rdbuf();
  if (text.str().empty()) std::abort();
  return text.str();
}

// The raw baseline: a breadth-first flood over a wall mask from S until G, with its buffers made
// once.
struct Flood {
  int width = 0, height = 0, start = 0, goal = 0;
  std::vector<char> open;
  std::vector<int> queue, seen;
  int stamp = 0;
  explicit Flood(const std::string& map) {
    std::istringstream in(map);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    height = static_cast<int>(lines.size());
    width = static_cast<int>(lines[0].size());
    for (int x = 0; x < height; ++x)
      for (int y = 0; y < width; ++y) {
        const char c = lines[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
        open.push_back(c != '#');
        if (c == 'S') start = x * width + y;
        if (c == 'G') goal = x * width + y;
      }
    queue.resize(open.size());
    seen.assign(open.size(), 0);
  }
  bool Run() {
    ++stamp;
    int head = 0, tail = 0;
    queue[tail++] = start;
    seen[static_cast<std::size_t>(start)] = stamp;
    const int steps[] = {-width, width, -1, 1};
    while (head < tail) {
      const int c = queue[static_cast<std::size_t>(head++)];
      if (c == goal) return true;
      for (int s : steps) {
        const int n = c + s;
        if (!open[static_cast<std::size_t>(n)] || seen[static_cast<std::size_t>(n)] == stamp) continue;
        seen[static_cast<std::size_t>(n)] = stamp;
        queue[static_cast<std::size_t>(tail++)] = n;
      }
    }
    return false;
  }
};

constexpr int kSearchesPerRound = 8;

// A* from S to G with occupancy tested, free to expand every cell of the map, timed in rounds
// alternating with the flood of the same map (the ratio is A* over the flood).
void AStar(benchmark::State& state, const char* mapName, double goalMicroseconds, bool expectPath) {
  engine::Log::SetConsoleEcho(false);
  const std::string map = ReadMap(mapName);
  engine::Runtime rt;
  auto& grid = rt.CreateObject("grid").AddComponent<game::DataModel>();
  game::AsciiGrid::Blocker blocker;
  const game::AsciiGrid::Marks marks = game::AsciiGrid::Load(grid, map, &blocker);
  game::Cell* start = marks.First('S');
  game::Cell* goal = marks.First('G');
  const int limit = grid.rows * grid.columns;
  // The first search sizes the buffers; none after it allocates.
  const std::size_t length = grid.FindPath(start, goal, true, limit).size();
  if ((length > 0) != expectPath) state.SkipWithError("unexpected search result");
  Flood flood(map);
  long long searches = 0, allocations = 0;
  bench::SideBySide sides;
  for (auto _ : state) {
    sides.Round(
        state,
        [&] {
          const long long before = g_allocations.load(std::memory_order_relaxed);
          for (int i = 0; i < kSearchesPerRound; ++i) benchmark::DoNotOptimize(grid.FindPath(start, goal, true, limit).data());
          allocations += g_allocations.load(std::memory_order_relaxed) - before;
        },
        [&] {
          for (int i = 0; i < kSearchesPerRound; ++i) benchmark::DoNotOptimize(flood.Run());
        });
    searches += kSearchesPerRound;
  }
  sides.Report(state, "us", 0, kSearchesPerRound);
  state.counters.erase("goal_ratio");
  const double us = state.counters["project_us"];
  state.counters["path_length"] = static_cast<double>(length);
  state.counters["nodes"] = grid.search->SearchedNodesCount();
  state.counters["allocs_per_search"] = static_cast<double>(allocations) / static_cast<double>(searches);
  state.counters["goal_us"] = goalMicroseconds;
  state.counters["vs_goal"] = us / goalMicroseconds;  // below 1 meets the goal
}

BENCHMARK_CAPTURE(AStar, maze_15x15_one_route, "maze_15x15.txt", 1.5, true)->UseManualTime();
BENCHMARK_CAPTURE(AStar, sealed_15x15_no_route, "sealed_15x15.txt", 15.0, false)->UseManualTime();
BENCHMARK_CAPTURE(AStar, sealed_30x30_no_route, "sealed_30x30.txt", 40.0, false)->UseManualTime();
BENCHMARK_CAPTURE(AStar, open_30x30_two_gaps, "open_30x30_two_gaps.txt", 10.0, true)->UseManualTime();

// A tile of a layout is 24 by 24 world units (12 by 12 cells); layout rows run along world x.
constexpr float kTileSize = 24.0f;

// The walk of 30 steps, then the grid over one floor box per tile (the tile factory's geometry
// stand-in) with the start point in the entry tile.
void GenerateLayoutAndGrid(benchmark::State& state) {
  engine::Log::SetConsoleEcho(false);
  engine::Log::SetEnabled(false);
  int seed = 0;
  long long cells = 0;
  for (auto _ : state) {
    engine::Runtime rt;
    game::Probability::rnd().SetSeed(++seed);
    game::DungeonGenerator generator;
    const game::GeneratedLevel level = generator.Generate(30);
    bench::PlaceBareFloor(rt, level, kTileSize);
    auto& grid = rt.CreateObject("grid").AddComponent<game::DataModel>();
    grid.MapStartPosition = {0, 0};
    grid.MapEndPosition = {static_cast<float>(level.GetRows()) * kTileSize, static_cast<float>(level.GetColumns()) * kTileSize};
    grid.CreateDataModel();
    for (const auto& column : grid.data)
      for (const auto& cell : column) cells += cell != nullptr;
  }
  engine::Log::SetEnabled(true);
  state.counters["cells_per_floor"] = static_cast<double>(cells) / static_cast<double>(state.iterations());
}
BENCHMARK(GenerateLayoutAndGrid)->Unit(benchmark::kMillisecond);

// The walk alone, with its printouts switched off.
void GenerateLayout(benchmark::State& state) {
  engine::Log::SetConsoleEcho(false);
  engine::Log::SetEnabled(false);
  int seed = 0;
  game::DungeonGenerator generator;
  for (auto _ : state) {
    game::Probability::rnd().SetSeed(++seed);
    benchmark::DoNotOptimize(generator.Generate(30).GetRows());
  }
  engine::Log::SetEnabled(true);
}
BENCHMARK(GenerateLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
