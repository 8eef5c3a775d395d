// Path search on five maps, straight and eight-way, side by side with a plain textbook A* of the
// same map and move rule as the raw baseline; and a 30-step layout generated and turned into a grid.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <utility>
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

// The raw baseline: a plain textbook A* over flat arrays of the same grid (the cells a step may
// enter, and in the eight-way mode each cell's free-movement links), with a binary heap of
// (F, slot), lazy deletion of stale entries, the Manhattan estimate for straight steps of cost 1
// and the octile one for straight and diagonal steps of 10 and 14, and the path built back from
// the goal. The move rule is the game's: a straight step in the eight-way mode and every diagonal
// follow a link, and a diagonal needs both side cells open. Its buffers are made once.
struct TextbookAStar {
  int columns = 0, rows = 0, start = 0, goal = 0;
  bool diagonal = false;
  std::vector<unsigned char> open;  // walkable, not blocked, not held by an occupant
  std::vector<std::uint8_t> links;
  std::vector<int> g, parent, path;
  std::vector<std::uint32_t> seen, closed;
  std::vector<std::pair<int, int>> heap;
  std::uint32_t stamp = 0;

  TextbookAStar(const game::DataModel& grid, const game::Cell* from, const game::Cell* to, bool eightWay)
      : columns(static_cast<int>(grid.data.size())), rows(grid.rows), diagonal(eightWay) {
    const std::size_t slots = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    open.assign(slots, 0);
    links.assign(slots, 0);
    for (int x = 0; x < columns; ++x)
      for (int y = 0; y < rows; ++y)
        if (const game::Cell* c = grid.CellAt(x, y)) {
          open[Slot(x, y)] = c->walkable && !c->blocked && !c->IsOccupantBlocking();
          links[Slot(x, y)] = c->schemeEightConnections;
        }
    start = Slot(from->dataX, from->dataY);
    goal = Slot(to->dataX, to->dataY);
    open[static_cast<std::size_t>(goal)] = 1;  // the goal may always be entered
    g.assign(slots, 0);
    parent.assign(slots, -1);
    seen.assign(slots, 0);
    closed.assign(slots, 0);
    heap.reserve(slots * 8);
    path.reserve(slots);
  }
  std::size_t Slot(int x, int y) const { return static_cast<std::size_t>(x) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(y); }
  template <bool kDiagonal>
  int Estimate(int slot) const {
    const int dx = std::abs(slot / rows - goal / rows), dy = std::abs(slot % rows - goal % rows);
    if (!kDiagonal) return dx + dy;
    return 14 * std::min(dx, dy) + 10 * (std::max(dx, dy) - std::min(dx, dy));
  }
  bool Open(int x, int y) const { return x >= 0 && x < columns && y >= 0 && y < rows && open[Slot(x, y)]; }
  // The path's length (the start not counted), 0 when the goal cannot be reached. Each mode has
  // its own loop: the straight one over the four straight directions only, the eight-way one over
  // all eight, so neither pays for the other's tests.
  std::size_t Run() { return diagonal ? Search<true>() : Search<false>(); }

  // The search and its push start on a cache line each, so the baseline's time does not move with
  // where unrelated edits happen to place its loops (it did, by about a seventh).
  template <bool kDiagonal>
  [[gnu::aligned(64), gnu::noinline]] std::size_t Search() {
    ++stamp;
    heap.clear();
    path.clear();
    auto push = [&](int slot, int cost, int from) __attribute__((aligned(64))) {
      const std::size_t s = static_cast<std::size_t>(slot);
      if (seen[s] == stamp && cost >= g[s]) return;
      seen[s] = stamp;
      g[s] = cost;
      parent[s] = from;
      heap.emplace_back(cost + Estimate<kDiagonal>(slot), slot);
      std::push_heap(heap.begin(), heap.end(), std::greater<>());
    };
    push(start, 0, -1);
    // N, NE, E, SE, S, SW, W, NW: the link bits 1, 2, 4, ... 128; straight: N, E, S, W.
    constexpr int kDirections = kDiagonal ? 8 : 4;
    constexpr int dx8[8] = {-1, -1, 0, 1, 1, 1, 0, -1}, dy8[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    constexpr int dx4[4] = {-1, 0, 1, 0}, dy4[4] = {0, 1, 0, -1};
    const int* const dx = kDiagonal ? dx8 : dx4;
    const int* const dy = kDiagonal ? dy8 : dy4;
    while (!heap.empty()) {
      std::pop_heap(heap.begin(), heap.end(), std::greater<>());
      const int slot = heap.back().second;
      heap.pop_back();
      const std::size_t s = static_cast<std::size_t>(slot);
      if (closed[s] == stamp) continue;  // a stale entry
      closed[s] = stamp;
      if (slot == goal) {
        for (int n = slot; n != start; n = parent[static_cast<std::size_t>(n)]) path.push_back(n);
        std::reverse(path.begin(), path.end());
        return path.size();
      }
      const int x = slot / rows, y = slot % rows;
      for (int i = 0; i < kDirections; ++i) {
        const bool straight = !kDiagonal || i % 2 == 0;
        if (kDiagonal && !(links[s] & (1u << i))) continue;
        const int nx = x + dx[i], ny = y + dy[i];
        if (!Open(nx, ny)) continue;
        if (!straight && (!Open(x + dx[i], y) || !Open(x, y + dy[i]))) continue;
        const int n = static_cast<int>(Slot(nx, ny));
        if (closed[static_cast<std::size_t>(n)] == stamp) continue;
        push(n, g[s] + (kDiagonal ? (straight ? 10 : 14) : 1), slot);
      }
    }
    return 0;
  }
};

constexpr int kSearchesPerRound = 8;

// A* from S to G with occupancy tested, free to expand every cell of the map, straight or eight-way
// (the free-movement links of every floor cell made first), timed in rounds alternating with the
// textbook A* of the same map and mode. `speedup` is the textbook's time over the game's.
void AStar(benchmark::State& state, const std::string& map, bool eightWay, bool expectPath) {
  engine::Log::SetConsoleEcho(false);
  engine::Runtime rt;
  auto& grid = rt.CreateObject("grid").AddComponent<game::DataModel>();
  game::AsciiGrid::Blocker blocker;
  const game::AsciiGrid::Marks marks = game::AsciiGrid::Load(grid, map, &blocker);
  if (eightWay) game::AsciiGrid::LinkOpenNeighbours(grid);
  game::Cell* start = marks.First('S');
  game::Cell* goal = marks.First('G');
  const int limit = grid.rows * grid.columns;
  // The first search sizes the buffers; none after it allocates.
  const std::size_t length = grid.FindPath(start, goal, true, limit, eightWay).size();
  if ((length > 0) != expectPath) state.SkipWithError("unexpected search result");
  TextbookAStar textbook(grid, start, goal, eightWay);
  const std::size_t textbookLength = textbook.Run();
  if ((textbookLength > 0) != expectPath) state.SkipWithError("unexpected textbook result");
  long long searches = 0, allocations = 0;
  bench::SideBySide sides;
  for (auto _ : state) {
    sides.Round(
        state,
        [&] {
          const long long before = g_allocations.load(std::memory_order_relaxed);
          for (int i = 0; i < kSearchesPerRound; ++i)
            benchmark::DoNotOptimize(grid.FindPath(start, goal, true, limit, eightWay).data());
          allocations += g_allocations.load(std::memory_order_relaxed) - before;
        },
        [&] {
          for (int i = 0; i < kSearchesPerRound; ++i) benchmark::DoNotOptimize(textbook.Run());
        });
    searches += kSearchesPerRound;
  }
  sides.Report(state, "us", 0, kSearchesPerRound);
  state.counters.erase("goal_ratio");
  const double ratio = state.counters["ratio"];
  state.counters["speedup"] = ratio > 0 ? 1.0 / ratio : 0;  // goal: 1.5 or more
  state.counters["path_length"] = static_cast<double>(length);
  state.counters["textbook_path_length"] = static_cast<double>(textbookLength);
  state.counters["nodes"] = grid.search->SearchedNodesCount();
  state.counters["allocs_per_search"] = static_cast<double>(allocations) / static_cast<double>(searches);
}

BENCHMARK_CAPTURE(AStar, maze_15x15_one_route, ReadMap("maze_15x15.txt"), false, true)->UseManualTime();
BENCHMARK_CAPTURE(AStar, maze_15x15_detours, ReadMap("maze_15x15_detours.txt"), false, true)->UseManualTime();
BENCHMARK_CAPTURE(AStar, open_30x30_two_gaps, ReadMap("open_30x30_two_gaps.txt"), false, true)->UseManualTime();
BENCHMARK_CAPTURE(AStar, sealed_15x15_no_route, ReadMap("sealed_15x15.txt"), false, false)->UseManualTime();
BENCHMARK_CAPTURE(AStar, sealed_30x30_no_route, ReadMap("sealed_30x30.txt"), false, false)->UseManualTime();
BENCHMARK_CAPTURE(AStar, maze_15x15_one_route_eight_way, ReadMap("maze_15x15.txt"), true, true)->UseManualTime();
BENCHMARK_CAPTURE(AStar, maze_15x15_detours_eight_way, ReadMap("maze_15x15_detours.txt"), true, true)->UseManualTime();
BENCHMARK_CAPTURE(AStar, open_30x30_two_gaps_eight_way, ReadMap("open_30x30_two_gaps.txt"), true, true)->UseManualTime();
BENCHMARK_CAPTURE(AStar, sealed_15x15_no_route_eight_way, ReadMap("sealed_15x15.txt"), true, false)->UseManualTime();
BENCHMARK_CAPTURE(AStar, sealed_30x30_no_route_eight_way, ReadMap("sealed_30x30.txt"), true, false)->UseManualTime();

// Shapes a test may draw, made here rather than read: square maps of `size` by `size` cells with
// a wall around, the start in the first corner and the goal in the far one; the mazes are
// AsciiGrid's.
char& At(std::string& map, int size, int x, int y) {
  return map[static_cast<std::size_t>(x) * static_cast<std::size_t>(size + 1) + static_cast<std::size_t>(y)];
}
// One open room.
std::string OpenRoom(int size) {
  std::string map(game::AsciiGrid::WalledSquare(size));
  At(map, size, 1, 1) = 'S';
  At(map, size, size - 2, size - 2) = 'G';
  return map;
}
// The same room with the goal walled into its corner: every search floods the room.
std::string SealedRoom(int size) {
  std::string map(OpenRoom(size));
  At(map, size, size - 3, size - 2) = At(map, size, size - 2, size - 3) = At(map, size, size - 3, size - 3) = '#';
  return map;
}

// Each drawn shape in both modes, after the maps read from files.
const bool g_drawnShapesRegistered = [] {
  struct Shape {
    const char* name;
    std::string map;
    bool reachable;
  };
  const Shape shapes[] = {
      {"maze_15x15_seed_1", game::AsciiGrid::Maze(15, 1, 0), true},  {"maze_15x15_seed_2", game::AsciiGrid::Maze(15, 2, 0), true},
      {"maze_15x15_loops", game::AsciiGrid::Maze(15, 3, 8), true},   {"maze_30x30_seed_1", game::AsciiGrid::Maze(30, 1, 0), true},
      {"maze_30x30_seed_2", game::AsciiGrid::Maze(30, 2, 0), true},  {"maze_30x30_loops", game::AsciiGrid::Maze(30, 3, 40), true},
      {"open_15x15", OpenRoom(15), true},           {"open_30x30", OpenRoom(30), true},
      {"sealed_15x15", SealedRoom(15), false},      {"sealed_30x30", SealedRoom(30), false},
  };
  for (bool eightWay : {false, true})
    for (const Shape& shape : shapes) {
      const std::string name = std::string("AStar/drawn_") + shape.name + (eightWay ? "_eight_way" : "");
      benchmark::RegisterBenchmark(name.c_str(), [map = shape.map, eightWay, reachable = shape.reachable](
                                                     benchmark::State& state) { AStar(state, map, eightWay, reachable); })
          ->UseManualTime();
    }
  return true;
}();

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
