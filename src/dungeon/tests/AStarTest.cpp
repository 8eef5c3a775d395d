// A* and its flood searches on small grids drawn as text. Each fixture in data/astar is one
// search: a header line with the query and its options, the map, and the expected picture with
// the found path drawn on it ('*' steps, the last step keeps its letter or shows '@').
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "dungeon/AsciiGrid.h"
#include "dungeon/DataModel.h"
#include "engine/Engine.h"

namespace {

using game::AsciiGrid;
using game::Cell;
using game::DataModel;

struct Fixture {
  std::string query;
  std::map<std::string, std::string> options;
  std::string map, expect;
};

Fixture Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  Fixture f;
  std::string line, *section = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(';', 0) == 0) continue;
    if (line == "map") {
      section = &f.map;
    } else if (line == "expect") {
      section = &f.expect;
    } else if (section) {
      *section += line + "\n";
    } else if (f.query.empty() && !line.empty()) {
      std::istringstream words(line);
      words >> f.query;
      for (std::string word; words >> word;) {
        const auto eq = word.find('=');
        f.options[word.substr(0, eq)] = eq == std::string::npos ? "1" : word.substr(eq + 1);
      }
    }
  }
  return f;
}

class AStarFixture : public testing::TestWithParam<std::string> {};

TEST_P(AStarFixture, FindsThePathDrawn) {
  const Fixture f = Read(std::filesystem::path(DUNGEON_TEST_DATA) / "astar" / GetParam());
  ASSERT_FALSE(f.query.empty()) << GetParam();
  engine::Runtime rt;
  auto& grid = rt.CreateObject("grid").AddComponent<DataModel>();
  AsciiGrid::Blocker blocker;
  const AsciiGrid::Marks marks = AsciiGrid::Load(grid, f.map, &blocker);
  auto option = [&](const std::string& key, const std::string& fallback) {
    auto it = f.options.find(key);
    return it == f.options.end() ? fallback : it->second;
  };
  const std::string links = option("links", "none");
  if (links == "open") AsciiGrid::LinkOpenNeighbours(grid);
  if (links == "all")
    for (auto& column : grid.data)
      for (auto& cell : column)
        if (cell) cell->schemeEightConnections = 0xFF;
  // A goal held by a character (the hero an enemy chases).
  if (option("occupy", "").size() == 1) grid.SetCellOccupied(marks.First(option("occupy", "")[0]), &blocker);
  Cell* start = marks.First('S');
  Cell* goal = marks.First('G');
  const int limit = std::stoi(option("limit", "50"));
  const bool blocking = option("blocking", "0") == "1";
  const bool diagonal = option("diagonal", "0") == "1";
  ASSERT_TRUE(start) << GetParam();
  const game::CardinalSearch::Path* path = nullptr;
  Cell* selected = nullptr;
  game::CardinalSearch::Path copy;
  if (f.query == "FindPath") {
    ASSERT_TRUE(goal);
    path = &grid.FindPath(start, goal, blocking, limit, diagonal);
  } else if (f.query == "FindClosestReachablePath") {
    path = &grid.FindClosestReachablePath(start, marks.First(option("target", "T")[0])->position, limit, nullptr, nullptr);
  } else if (f.query == "FindBestReachablePath") {
    const char preferred = option("preferred", "P")[0], secondary = option("secondary", "Q")[0];
    const Cell* target = marks.First(option("target", "T")[0]);
    auto mark = [&](char letter) {
      return [&marks, letter](const Cell* c) {
        auto it = marks.cells.find(letter);
        return it != marks.cells.end() && std::find(it->second.begin(), it->second.end(), c) != it->second.end();
      };
    };
    const game::CardinalSearch::SidePredicate passSide =
        option("pass-side", "0") == "1" ? game::CardinalSearch::SidePredicate([](const Cell*, const Cell*, const Cell*) { return true; })
                                        : nullptr;
    bool usedSecondary = false;
    copy = grid.FindBestReachablePath(
        start, limit, mark(preferred), option("secondary", "") .empty() ? nullptr : game::CardinalSearch::CellPredicate(mark(secondary)),
        std::stoi(option("extra", "2147483647")),
        [target](const Cell* c) { return target ? (c->position - target->position).SqrMagnitude() : 0.0f; }, nullptr, selected,
        usedSecondary, blocking, nullptr, passSide);
    path = &copy;
    EXPECT_EQ(usedSecondary, option("used-secondary", "0") == "1") << GetParam();
  } else if (f.query == "FindPathOrPathToSpawn") {
    if (auto it = marks.cells.find('K'); it != marks.cells.end())
      for (Cell* c : it->second) c->hasPathToSpawn = true;
    path = &grid.FindPathOrPathToSpawn(start, goal, blocking, limit);
  } else {
    FAIL() << "unknown query " << f.query << " in " << GetParam();
  }
  EXPECT_EQ("\n" + AsciiGrid::Draw(f.map, *path), "\n" + f.expect) << GetParam();
}

std::vector<std::string> FixtureNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(DUNGEON_TEST_DATA) / "astar"))
    if (entry.path().extension() == ".txt") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Maps, AStarFixture, testing::ValuesIn(FixtureNames()), [](const auto& info) {
  std::string name = info.param.substr(0, info.param.size() - 4);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

}  // namespace

namespace {

// A grid drawn as text, with free-movement links between its floor cells.
struct LinkedTextGrid {
  engine::Runtime rt;
  DataModel& grid = rt.CreateObject("grid").AddComponent<DataModel>();
  AsciiGrid::Blocker blocker;
  AsciiGrid::Marks marks;
  explicit LinkedTextGrid(const std::string& picture) : marks(AsciiGrid::Load(grid, picture, &blocker)) {
    AsciiGrid::LinkOpenNeighbours(grid);
  }
};

TEST(AStar, SharedPathStartEqualsGoalAndNoSearchObject) {
  engine::Runtime rt;
  auto& grid = rt.CreateObject("grid").AddComponent<DataModel>();
  Cell* none = nullptr;
  // Before the build there is no search: every front-end answers an empty path.
  EXPECT_TRUE(grid.FindPath(none, none, false, 50).empty());
  EXPECT_FALSE(grid.ExistsPath(none, none, false, 50));
  AsciiGrid::Blocker blocker;
  const AsciiGrid::Marks marks = AsciiGrid::Load(grid, "#####\n#S.A#\n#..B#\n#####\n", &blocker);
  Cell* s = marks.First('S');
  Cell* a = marks.First('A');
  Cell* b = marks.First('B');
  EXPECT_TRUE(grid.FindPath(s, s, false, 50).empty());
  // The search's own list is overwritten by the next search; a kept path is copied.
  const game::CardinalSearch::Path& shared = grid.FindPath(s, a, false, 50);
  const game::CardinalSearch::Path kept = shared;
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept.back(), a);
  grid.FindPath(s, b, false, 50);
  EXPECT_EQ(shared.back(), b);
  EXPECT_EQ(kept.back(), a);
  EXPECT_TRUE(grid.ExistsPath(s, b, false, 50));
  // Already reachable from the start points: the path is the start alone.
  s->hasPathToSpawn = true;
  EXPECT_EQ(grid.FindPathOrPathToSpawn(s, b, false, 50), (game::CardinalSearch::Path{s}));
  // The goal by indices but not the grid's own object is not reached.
  s->hasPathToSpawn = false;
  Cell copy = *b;
  EXPECT_TRUE(grid.FindPathOrPathToSpawn(s, &copy, false, 50).empty());
  EXPECT_EQ(grid.FindPath(s, &copy, false, 50).back(), b);  // FindPath goes by indices
}

// A wall a search passed over is remembered for that search only: opened (a door) or closed
// again between two searches, the next search sees the cell as it is now, straight and diagonal.
TEST(AStar, WallsSeenByOneSearchAreReadAgainByTheNext) {
  LinkedTextGrid text("#######\n#S.d..#\n#####G#\n#######\n");
  DataModel& grid = text.grid;
  Cell* s = text.marks.First('S');
  Cell* g = text.marks.First('G');
  Cell* door = text.marks.First('d');
  for (bool diagonal : {false, true}) {
    door->walkable = false;
    EXPECT_TRUE(grid.FindPath(s, g, false, 50, diagonal).empty()) << diagonal;
    grid.SetCellWalkable(door);
    AsciiGrid::LinkOpenNeighbours(grid);
    EXPECT_EQ(grid.FindPath(s, g, false, 50, diagonal).size(), 5u) << diagonal;
    door->blocked = true;
    EXPECT_TRUE(grid.FindPath(s, g, false, 50, diagonal).empty()) << diagonal;
    door->blocked = false;
  }
}

// A grid built again under the same search object (another shape, or the same shape with new
// cells) is searched as it is now, never through the columns that went.
TEST(AStar, AGridBuiltAgainIsSearchedAsItIsNow) {
  engine::Runtime rt;
  auto& grid = rt.CreateObject("grid").AddComponent<DataModel>();
  AsciiGrid::Blocker blocker;
  const AsciiGrid::Marks marks = AsciiGrid::Load(grid, "#####\n#S.G#\n#####\n", &blocker);
  ASSERT_EQ(grid.FindPath(marks.First('S'), marks.First('G'), false, 50).size(), 2u);
  const game::CardinalSearch* search = grid.search.get();
  struct Shape {
    int columns, rows;
  };
  for (const Shape shape : {Shape{3, 6}, Shape{3, 6}, Shape{6, 3}, Shape{1, 2}}) {
    grid.ResizeGrid(shape.columns, shape.rows);
    for (int x = 0; x < shape.columns; ++x)
      for (int y = 0; y < shape.rows; ++y) grid.PutCell(x, y, true);
    Cell* from = grid.CellAt(0, 0);
    Cell* to = grid.CellAt(shape.columns - 1, shape.rows - 1);
    ASSERT_EQ(grid.search.get(), search);
    for (bool diagonal : {false, true}) {
      if (diagonal) AsciiGrid::LinkOpenNeighbours(grid);
      const game::CardinalSearch::Path& path = grid.FindPath(from, to, false, 100, diagonal);
      const int straight = shape.columns - 1 + shape.rows - 1;
      const int eightWay = std::max(shape.columns, shape.rows) - 1;
      EXPECT_EQ(static_cast<int>(path.size()), diagonal ? eightWay : straight) << shape.columns << "x" << shape.rows;
      ASSERT_FALSE(path.empty());
      EXPECT_EQ(path.back(), to);
    }
  }
}

// Which straight neighbours of the last node expanded were closed is read from what the search
// left, when asked: the same whether asked at once, twice, or after the grid was reshaped, and
// nothing once a later search expanded nothing.
TEST(AStar, TheClosedNeighboursOfTheLastSearchStayWhatTheSearchLeft) {
  const std::string picture = "#####\n#S..#\n#.#.#\n#...#\n#.#G#\n#####\n";
  LinkedTextGrid text(picture);
  using Flags = std::vector<bool>;
  auto flags = [&] {
    const game::CardinalSearch::CheckNeighbourResult& r = text.grid.search->Result();
    return Flags{r.northExists, r.southExists, r.westExists, r.eastExists};
  };
  for (bool diagonal : {false, true}) {
    const AsciiGrid::Marks marks = AsciiGrid::Load(text.grid, picture, &text.blocker);
    AsciiGrid::LinkOpenNeighbours(text.grid);
    Cell* start = marks.First('S');
    Cell* goal = marks.First('G');
    // Cut short after four nodes, the last of them beside one closed before it.
    ASSERT_TRUE(text.grid.FindPath(start, goal, false, 4, diagonal).empty());
    const Flags atOnce = flags();
    EXPECT_NE(atOnce, Flags(4, false)) << diagonal;
    EXPECT_EQ(flags(), atOnce) << diagonal;
    ASSERT_TRUE(text.grid.FindPath(start, goal, false, 4, diagonal).empty());
    Cell stray = *start;
    text.grid.ResizeGrid(1, 1);  // the cells above are gone
    EXPECT_EQ(flags(), atOnce) << diagonal;
    // A search from a cell off the grid expands nothing and leaves nothing closed.
    EXPECT_TRUE(text.grid.FindPath(&stray, &stray, false, 4, diagonal).empty());
    EXPECT_EQ(flags(), Flags(4, false)) << diagonal;
  }
}

// The stamps that tell this search's slot states from older ones start again after about a
// billion searches of one grid; the slots keep their indices.
TEST(AStar, SearchesAcrossTheStampsStartingAgainFindTheSamePaths) {
  LinkedTextGrid text("######\n#S...#\n###.##\n#G...#\n######\n");
  DataModel& grid = text.grid;
  Cell* from = text.marks.First('S');
  Cell* to = text.marks.First('G');
  for (bool diagonal : {false, true}) {
    const game::CardinalSearch::Path expected = grid.FindPath(from, to, true, 100, diagonal);
    ASSERT_FALSE(expected.empty());
    grid.search->Debug_WrapStampsOnNextSearchForTest();
    for (int search = 0; search < 3; ++search)  // the first starts the stamps again
      EXPECT_EQ(grid.FindPath(from, to, true, 100, diagonal), expected) << diagonal << " " << search;
  }
}

}  // namespace
