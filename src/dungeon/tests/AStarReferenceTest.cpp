// The grid's search against a plain one written straight from the rules: the open list a list in
// insertion order scanned for the lowest F (or G), the closed list a set of indices, nodes made
// anew for every search. On thousands of random grids, with occupants, blocked cells, link bits,
// step reservations and node limits, both must give the same path, the same chosen cell, the same
// node count and the same calls of the callers' predicates in the same order (so the same nodes
// are expanded in the same order, ties included).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dungeon/AsciiGrid.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "engine/Engine.h"

namespace {

using game::AsciiGrid;
using game::CardinalSearch;
using game::Cell;
using game::DataModel;
using game::Orientation;
using Path = CardinalSearch::Path;

// Nodes are only appended during a search and are named by their index, which stays valid when the
// vector grows. The open list holds such indices, while the closed set holds cell coordinates. A
// straight step costs 1 in four-way mode; eight-way mode uses 10 and 14.
class PlainSearch {
 public:
  explicit PlainSearch(DataModel& grid) : grid(grid) {}

  // Returns a reference to the member path, which the next search overwrites. The start is left
  // out of the path, so a start that is also the goal gives an empty one, just like a failed
  // search.
  const Path& FindPath(Cell* start, Cell* endCell, bool occupied, int limit, bool eightWay,
                       const CardinalSearch::TraversePredicate& traverse, const CardinalSearch::CellPredicate& enter) {
    Reset(endCell, eightWay, occupied, &traverse, &enter, nullptr);
    if (!start) return path;
    Add(start, -1);
    while (true) {
      const int n = LowestF();
      if (n < 0) return path;
      Close(n);
      if (IsEnd(nodes[n].cell)) return Build(n, false);
      Expand(n);
      // Counted after the expansion, and the goal is tested before it, so the goal itself is not
      // counted. With a limit of 3 the third expansion ends the search, even if it has just put
      // the goal on the open list.
      if (++searched >= limit) {
        path.clear();
        return path;
      }
    }
  }

  const Path& FindClosestReachablePath(Cell* start, engine::Vec3 target, int limit,
                                       const CardinalSearch::TraversePredicate& traverse,
                                       const CardinalSearch::CellPredicate& enter) {
    // Without an end cell H is 0 for every node, so LowestF takes the nodes in order of cost
    // alone. This search is eight-way and respects occupants in every case.
    Reset(nullptr, true, true, &traverse, &enter, nullptr);
    if (!start) return path;
    int best = Add(start, -1);
    auto distance = [&](int n) {
      const float dx = nodes[n].cell->position.x - target.x, dz = nodes[n].cell->position.z - target.z;
      return dx * dx + dz * dz;
    };
    float bestDistance = distance(best);
    auto consider = [&](int n) {
      if (const float d = distance(n); Beats(d, n, bestDistance, best)) {
        best = n;
        bestDistance = d;
      }
    };
    // Running into the limit only ends the gathering here; unlike in FindPath, the best node so
    // far still yields a path.
    while (searched < limit) {
      const int n = LowestF();
      if (n < 0) break;
      consider(n);
      Close(n);
      Expand(n);
      ++searched;
    }
    // Nodes left on the open list have been reached, though not expanded, so they may still be the
    // closest.
    for (int n : open) consider(n);
    return Build(best, false);
  }

  // Sorts the reached cells into preferred, secondary and scored ones. The cheapest cell of the
  // first two kinds counts, and the score matters only when neither kind was found. The start is
  // the first fallback, so a search that finds nothing better selects the start and returns an
  // empty path.
  const Path& FindBestReachablePath(Cell* start, int limit, const CardinalSearch::CellPredicate& isPreferred,
                                    const CardinalSearch::CellPredicate& isSecondary, int extra,
                                    const CardinalSearch::ScoreFunction& score,
                                    const CardinalSearch::TraversePredicate& traverse, Cell*& selected,
                                    bool& usedSecondary, bool occupied, const CardinalSearch::CellPredicate& enter,
                                    const CardinalSearch::SidePredicate& side) {
    Reset(nullptr, true, occupied, &traverse, &enter, &side);
    selected = start;
    usedSecondary = false;
    if (!start) return path;
    const int first = Add(start, -1);
    int preferred = -1, secondary = -1, fallback = first;
    float fallbackScore = score ? score(start) : 0.0f;
    // Added in 64 bits because extra may be the largest int, where a plain int sum would overflow.
    auto below = [](int a, int b, int c) { return static_cast<std::int64_t>(a) + b < c; };
    auto consider = [&](int n) {
      const Cell* c = nodes[n].cell;
      // The order of the questions is part of the comparison: a preferred cell is not asked about
      // as secondary, and the score is no longer called once either kind has been found.
      if (isPreferred && isPreferred(c)) {
        // A strict comparison, so among equally cheap cells the one considered first stays.
        if (preferred < 0 || nodes[n].g < nodes[preferred].g) preferred = n;
      } else if (isSecondary && isSecondary(c)) {
        if (secondary < 0 || nodes[n].g < nodes[secondary].g) secondary = n;
      } else if (preferred < 0 && secondary < 0 && score) {
        if (const float s = score(c); Beats(s, n, fallbackScore, fallback)) {
          fallback = n;
          fallbackScore = s;
        }
      }
    };
    while (searched < limit) {
      const int n = LowestG();
      if (n < 0) break;
      // Nodes come in rising cost, so once the cheapest open one costs more than the preferred
      // cell, no better preferred cell can follow. Nodes of equal cost are still expanded.
      if (preferred >= 0 && nodes[preferred].g < nodes[n].g) break;
      // A secondary cell lets the search go on for extra more cost in the hope of a preferred one.
      // With a secondary at 20 and extra 5, an open node at 24 is still expanded and one at 28
      // ends the loop.
      if (preferred < 0 && secondary >= 0 && below(nodes[secondary].g, extra, nodes[n].g)) break;
      Close(n);
      consider(n);
      Expand(n);
      ++searched;
    }
    for (int n : open) consider(n);
    int chosen = fallback;
    if (preferred >= 0 && secondary >= 0)
      chosen = below(nodes[secondary].g, extra, nodes[preferred].g) ? secondary : preferred;
    else if (preferred >= 0)
      chosen = preferred;
    else if (secondary >= 0)
      chosen = secondary;
    usedSecondary = secondary >= 0 && chosen == secondary;
    selected = nodes[chosen].cell;
    return Build(chosen, false);
  }

  const Path& FindPathOrPathToSpawn(Cell* start, Cell* endCell, bool occupied, int limit) {
    Reset(endCell, false, occupied, nullptr, nullptr, nullptr);
    if (!start) return path;
    Add(start, -1);
    while (true) {
      const int n = LowestF();
      if (n < 0) return path;
      // Tested before the node is closed and counted, so neither the count nor the neighbour flags
      // include this cell. A start that already has the mark gives a path of just itself.
      if (nodes[n].cell->hasPathToSpawn) return Build(n, true);
      Close(n);
      if (IsEnd(nodes[n].cell)) {
        // The end is recognised by its indices, but a path is built only for the very same object.
        // A copy of the goal cell therefore stops the search with an empty path.
        if (nodes[n].cell == endCell) Build(n, true);
        return path;
      }
      Expand(n);
      if (++searched >= limit) {
        path.clear();
        return path;
      }
    }
  }

  int searched = 0;
  // Describes the latest expansion only; the tests read it together with the count before the next
  // search resets both.
  CardinalSearch::CheckNeighbourResult result;

 private:
  // A parent of -1 marks the start, which is where Build stops walking back.
  struct Node {
    int parent;
    Cell* cell;
    int g, h;
  };

  void Reset(Cell* endCell, bool eightWay, bool occupied, const CardinalSearch::TraversePredicate* traverse,
             const CardinalSearch::CellPredicate* enter, const CardinalSearch::SidePredicate* side) {
    end = endCell;
    diagonal = eightWay;
    testOccupied = occupied;
    // The predicates are copied, so the search does not depend on the caller's objects staying
    // alive. A missing one becomes an empty function, which is tested before each call.
    canTraverse = traverse ? *traverse : nullptr;
    canEnterOccupied = enter ? *enter : nullptr;
    canPassSide = side ? *side : nullptr;
    nodes.clear();
    open.clear();
    closed.clear();
    path.clear();
    searched = 0;
    result.Clear();
  }

  // Lower by more than the margin, or within it and cheaper to reach.
  bool Beats(float value, int n, float best, int bestNode) const {
    // With a best value of 4, a value of 4.00005 wins if its node is cheaper to reach, while
    // 3.99995 at equal cost does not.
    return value < best - 0.0001f || (std::abs(value - best) <= 0.0001f && nodes[n].g < nodes[bestNode].g);
  }
  int H(const Cell* c) const {
    if (!end) return 0;
    const int dx = std::abs(c->dataX - end->dataX), dy = std::abs(c->dataY - end->dataY);
    // The extra 5 applies while the cell shares neither row nor column with the end: offsets 2 and
    // 3 give 10, offsets 0 and 3 give 3. This can exceed the true remaining cost, so the path
    // found need not be the shortest, and both searches must agree on it all the same.
    if (!diagonal) return dx + dy + (dx != 0 && dy != 0 ? 5 : 0);
    // Diagonal steps for the shorter offset and straight ones for the rest: offsets 3 and 1 give
    // 14 + 20 = 34.
    return 14 * std::min(dx, dy) + 10 * (std::max(dx, dy) - std::min(dx, dy));
  }
  int Step(const Cell* a, const Cell* b) const {
    if (!diagonal) return 1;
    return a->dataX == b->dataX || a->dataY == b->dataY ? 10 : 14;
  }
  // Also used to give an open node a cheaper parent. An open node has not been expanded and so has
  // no children whose costs would need correcting.
  void SetParent(int n, int parent) {
    nodes[n].parent = parent;
    nodes[n].g = parent < 0 ? 0 : nodes[parent].g + Step(nodes[parent].cell, nodes[n].cell);
    nodes[n].h = H(nodes[n].cell);
  }
  int Add(Cell* c, int parent) {
    nodes.push_back({parent, c, 0, 0});
    const int n = static_cast<int>(nodes.size()) - 1;
    SetParent(n, parent);
    open.push_back(n);
    return n;
  }
  int LowestF() const {
    int best = -1;
    // The strict comparison makes the node that was put in first win a tie. The order of the open
    // list is thus part of the result and must not be disturbed.
    for (int n : open)
      if (best < 0 || nodes[n].g + nodes[n].h < nodes[best].g + nodes[best].h) best = n;
    return best;
  }
  int LowestG() const {
    int best = -1;
    for (int n : open)
      if (best < 0 || nodes[n].g < nodes[best].g) best = n;
    return best;
  }
  int OpenNodeOf(const Cell* c) const {
    // Cells are matched by their indices and not by address, so a copy of a grid cell counts as
    // the same cell.
    for (int n : open)
      if (nodes[n].cell->dataX == c->dataX && nodes[n].cell->dataY == c->dataY) return n;
    return -1;
  }
  void Close(int n) {
    // Erasing keeps the remaining nodes in order, which swapping with the last one would not. The
    // node must be on the open list, since erasing at the end iterator is undefined.
    open.erase(std::find(open.begin(), open.end(), n));
    closed.insert({nodes[n].cell->dataX, nodes[n].cell->dataY});
  }
  bool IsClosed(const Cell* c) const { return closed.count({c->dataX, c->dataY}) > 0; }
  bool IsEnd(const Cell* c) const { return end && c->dataX == end->dataX && c->dataY == end->dataY; }
  // Stricter than Floor: when occupants are tested, an occupied cell counts as shut here, with no
  // exception for the goal.
  bool OpenDiagonal(const Cell* c) const { return c && c->walkable && !c->blocked && !(testOccupied && c->IsOccupied()); }
  static bool Floor(const Cell* c) { return c && c->walkable && !c->blocked; }

  void Expand(int n) {
    Cell* current = nodes[n].cell;
    // This order decides which neighbour enters the open list first, and with it the ties and the
    // order of the predicate calls.
    const Orientation sides[4] = {Orientation::NORTH, Orientation::SOUTH, Orientation::WEST, Orientation::EAST};
    Cell* neighbour[4];
    bool isClosed[4];
    for (int i = 0; i < 4; ++i) {
      neighbour[i] = grid.GetNeighbourCell(current, sides[i]);
      isClosed[i] = neighbour[i] && IsClosed(neighbour[i]);
    }
    // Despite their names the flags tell whether the neighbour is already closed. A missing
    // neighbour gives false, and all four are read before anything is offered.
    result.northExists = isClosed[0];
    result.southExists = isClosed[1];
    result.westExists = isClosed[2];
    result.eastExists = isClosed[3];
    for (int i = 0; i < 4; ++i)
      if (!isClosed[i]) Straight(n, neighbour[i], sides[i]);
    if (!diagonal) return;
    Diagonal(n, Orientation::NORTHWEST, Orientation::NORTH, Orientation::WEST);
    Diagonal(n, Orientation::NORTHEAST, Orientation::NORTH, Orientation::EAST);
    Diagonal(n, Orientation::SOUTHWEST, Orientation::SOUTH, Orientation::WEST);
    Diagonal(n, Orientation::SOUTHEAST, Orientation::SOUTH, Orientation::EAST);
  }
  void Straight(int n, Cell* next, Orientation direction) {
    if (!Floor(next)) return;
    Cell* current = nodes[n].cell;
    // The link bits bind only eight-way searches; a four-way search steps between neighbouring
    // floor cells without looking at them.
    if (diagonal && !current->HasSchemeEightConnection(direction)) return;
    // The goal may be occupied and still be entered. The predicate is asked only about occupied
    // cells other than the goal, and without one such cells are shut.
    if (!IsEnd(next) && testOccupied && next->IsOccupied() && !(canEnterOccupied && canEnterOccupied(next))) return;
    Offer(n, next, nodes[n].g + (diagonal ? 10 : 1));
  }
  void Diagonal(int n, Orientation direction, Orientation sideA, Orientation sideB) {
    Cell* current = nodes[n].cell;
    if (!current->HasSchemeEightConnection(direction)) return;
    Cell* next = grid.GetNeighbourCell(current, direction);
    // The goal gets no exemption on a diagonal: if it is occupied and occupants are tested, it can
    // be reached by a straight step only.
    if (!OpenDiagonal(next) || IsClosed(next)) return;
    const Cell* a = grid.GetNeighbourCell(current, sideA);
    const Cell* b = grid.GetNeighbourCell(current, sideB);
    const bool openA = OpenDiagonal(a), openB = OpenDiagonal(b);
    if (!(openA && openB)) {
      // One shut side is acceptable when it is floor that is merely occupied and the predicate
      // agrees; walls, blocked cells and two shut sides are refused without asking. The predicate
      // receives the shut side as its last argument.
      const bool pass = canPassSide && testOccupied && openA != openB && Floor(a) && Floor(b) &&
                        canPassSide(current, next, openA ? b : a);
      if (!pass) return;
    }
    Offer(n, next, nodes[n].g + 14);
  }
  void Offer(int n, Cell* next, int g) {
    const int existing = OpenNodeOf(next);
    // An equal cost keeps the older parent. The test comes before the traverse predicate, so a
    // step that brings no gain is not asked about and leaves no entry in the call log.
    if (existing >= 0 && g >= nodes[existing].g) return;
    if (canTraverse && !canTraverse(nodes[n].cell, next)) return;
    // A re-parented node keeps its place in the open list, so it still wins ties against nodes
    // added after it.
    if (existing >= 0)
      SetParent(existing, n);
    else
      Add(next, n);
  }
  const Path& Build(int n, bool includeStart) {
    path.clear();
    for (int i = n; i >= 0; i = nodes[i].parent) {
      // Only the start has no parent, so stopping here leaves out exactly that cell.
      if (!includeStart && nodes[i].parent < 0) break;
      path.insert(path.begin(), nodes[i].cell);
    }
    return path;
  }

  DataModel& grid;
  Cell* end = nullptr;
  bool diagonal = false, testOccupied = false;
  CardinalSearch::TraversePredicate canTraverse;
  CardinalSearch::CellPredicate canEnterOccupied;
  CardinalSearch::SidePredicate canPassSide;
  std::vector<Node> nodes;
  std::vector<int> open;
  // Coordinates instead of cell pointers, so that a stray copy and the grid's own cell close each
  // other.
  std::set<std::pair<int, int>> closed;
  Path path;
};

// A random map: walls, floor, blocked floor, held floor and missing cells.
std::string RandomPicture(std::mt19937& rng, int width, int height) {
  std::string picture;
  // Drawn once per picture, so some maps are nearly open and others are broken up into many
  // pockets.
  const int wallPercent = std::uniform_int_distribution<int>(0, 40)(rng);
  std::uniform_int_distribution<int> roll(0, 99);
  for (int x = 0; x < height; ++x) {
    for (int y = 0; y < width; ++y) {
      const int r = roll(rng);
      char c = '.';
      // The limits add up. With 20 percent walls, rolls 0 to 19 are walls, 20 to 22 missing cells,
      // 23 to 25 blocked floor, 26 to 33 held floor, and the rest is open floor.
      if (r < wallPercent)
        c = '#';
      else if (r < wallPercent + 3)
        c = ' ';
      else if (r < wallPercent + 6)
        c = 'x';
      else if (r < wallPercent + 14)
        c = 'o';
      picture += c;
    }
    picture += '\n';
  }
  return picture;
}

// Predicates answering from a hash of the cells they are asked about, each call written down.
std::uint32_t Mix(int a, int b, int c, int d, std::uint32_t salt) {
  std::uint32_t h = salt * 2654435761u;
  // The values go in one after another, so a step from one cell to another and the step back
  // usually get different answers. Unsigned arithmetic wraps, so large products are well defined.
  for (int v : {a, b, c, d}) h = (h ^ static_cast<std::uint32_t>(v + 1000)) * 16777619u;
  // Brings high bits down, since the predicates use only the remainder by 8 or by 2.
  return h ^ (h >> 15);
}

// The predicates share one object of this kind, and the test points log at the list of the search
// about to run. It has to be set before the first call, because Note does not check it.
struct Calls {
  std::vector<std::string>* log = nullptr;
  void Note(const char* what, const Cell* a, const Cell* b = nullptr, const Cell* c = nullptr) const {
    std::ostringstream s;
    s << what;
    for (const Cell* cell : {a, b, c})
      if (cell) s << ' ' << cell->dataX << ',' << cell->dataY;
    log->push_back(s.str());
  }
};

// The pointers belong to the grid and are good only while it keeps those cells. Empty slots are
// left out, so a picture of nothing but missing cells gives an empty list.
std::vector<Cell*> CellsOf(DataModel& grid) {
  std::vector<Cell*> cells;
  for (auto& column : grid.data)
    for (auto& cell : column)
      if (cell) cells.push_back(cell.get());
  return cells;
}

std::string Describe(const Path& path) {
  std::string text;
  for (const Cell* c : path) text += "(" + std::to_string(c->dataX) + "," + std::to_string(c->dataY) + ")";
  return text;
}

// The parameter picks the operation under test, from 0 to 3, in the order of the switch in the
// test body.
class AStarReference : public testing::TestWithParam<int> {};

TEST_P(AStarReference, SameResultsAndExpansionOrderAsThePlainSearch) {
  const int query = GetParam();
  // Seeded from the query alone, so a failing round comes back on every run. Adding or removing a
  // draw changes all the rounds after it.
  std::mt19937 rng(static_cast<std::uint32_t>(7919 * (query + 1)));
  for (int round = 0; round < 600; ++round) {
    engine::Runtime rt;
    auto& grid = rt.CreateObject("grid").AddComponent<DataModel>();
    AsciiGrid::Blocker blocker, reserver;
    const int width = std::uniform_int_distribution<int>(2, 14)(rng);
    const int height = std::uniform_int_distribution<int>(2, 14)(rng);
    const std::string picture = RandomPicture(rng, width, height);
    AsciiGrid::Load(grid, picture, &blocker);
    const std::vector<Cell*> cells = CellsOf(grid);
    if (cells.empty()) continue;
    auto any = [&] { return cells[std::uniform_int_distribution<std::size_t>(0, cells.size() - 1)(rng)]; };
    // No call to the link helper for 0, links between open neighbours for 1, and random bits for
    // 2. The random bits may allow a step one way but not the way back.
    const int links = std::uniform_int_distribution<int>(0, 2)(rng);
    if (links == 1) AsciiGrid::LinkOpenNeighbours(grid);
    if (links == 2)
      for (Cell* c : cells) c->schemeEightConnections = static_cast<std::uint8_t>(rng() & 0xFF);
    if (rng() % 4 == 0)
      for (int i = 0; i < 3; ++i) game::EnemyAIController::ReserveSchemeEightCell(*any(), &reserver);
    for (Cell* c : cells) c->hasPathToSpawn = rng() % 12 == 0;
    std::set<const Cell*> preferredCells, secondaryCells;
    for (Cell* c : cells) {
      const auto r = rng() % 16;
      if (r == 0) preferredCells.insert(c);
      if (r == 1) secondaryCells.insert(c);
    }

    Cell* start = any();
    Cell* goal = any();
    Cell goalCopy = *goal;  // the goal by indices, not the grid's own object
    // Used for the spawn query alone, where reaching the goal's indices and reaching the goal's
    // own object have different outcomes.
    if (query == 3 && rng() % 4 == 0) goal = &goalCopy;
    // The small limits stop many searches half way, which shows differences in expansion order
    // that a finished search could hide.
    const int limits[] = {1, 3, 10, 50, 200, 1000};
    const int limit = limits[rng() % 6];
    const bool occupied = rng() % 2 == 0, diagonal = rng() % 2 == 0;
    // The largest int checks that adding the allowance to a cost does not overflow.
    const int extraChoices[] = {0, 5, 20, 60, std::numeric_limits<int>::max()};
    const int extra = extraChoices[rng() % 5];
    const std::uint32_t salt = rng();
    const bool withTraverse = rng() % 3 != 0, withEnter = rng() % 2 == 0, withSide = rng() % 2 == 0,
               withSecondary = rng() % 2 == 0;
    const engine::Vec3 target = any()->position + engine::Vec3{static_cast<float>(rng() % 3), 0, static_cast<float>(rng() % 3)};

    std::vector<std::string> fastCalls, plainCalls;
    Calls calls;
    const CardinalSearch::TraversePredicate traverse =
        withTraverse ? CardinalSearch::TraversePredicate([&](const Cell* a, const Cell* b) {
          calls.Note("traverse", a, b);
          // Refuses about one step in eight. The answer depends only on the cells and the round's
          // salt, so both searches get the same reply to the same question.
          return Mix(a->dataX, a->dataY, b->dataX, b->dataY, salt) % 8 != 0;
        })
                     : nullptr;
    const CardinalSearch::CellPredicate enter = withEnter ? CardinalSearch::CellPredicate([&](const Cell* c) {
      calls.Note("enter", c);
      return Mix(c->dataX, c->dataY, 0, 0, salt) % 2 == 0;
    })
                                                          : nullptr;
    const CardinalSearch::SidePredicate side =
        withSide ? CardinalSearch::SidePredicate([&](const Cell* a, const Cell* b, const Cell* c) {
          calls.Note("side", a, b, c);
          return Mix(a->dataX, b->dataY, c->dataX, c->dataY, salt) % 2 == 0;
        })
                 : nullptr;
    const CardinalSearch::CellPredicate preferred = [&](const Cell* c) {
      calls.Note("preferred", c);
      return preferredCells.count(grid.GetCell(c)) > 0;
    };
    const CardinalSearch::CellPredicate secondary =
        withSecondary ? CardinalSearch::CellPredicate([&](const Cell* c) {
          calls.Note("secondary", c);
          return secondaryCells.count(grid.GetCell(c)) > 0;
        })
                      : nullptr;
    const CardinalSearch::ScoreFunction score = [&](const Cell* c) {
      calls.Note("score", c);
      // A squared distance, where lower is better; cells equally far from the target then tie and
      // are decided by their cost.
      return (c->position - target).SqrMagnitude();
    };

    PlainSearch plain(grid);
    CardinalSearch& fast = *grid.search;
    Path fastPath, plainPath;
    Cell *fastSelected = nullptr, *plainSelected = nullptr;
    bool fastSecondary = false, plainSecondary = false;
    // Twice, so the second search of the grid's object runs on the buffers the first left.
    for (int repeat = 0; repeat < 2; ++repeat) {
      // Emptied for each repeat, so that a difference in the second run is not mixed with calls
      // from the first.
      fastCalls.clear();
      plainCalls.clear();
      // Both searches have the same operations.
      auto run = [&](auto& search, Cell*& selected, bool& usedSecondary) -> Path {
        // Only query 2 writes selected and usedSecondary. For the others both sides keep their
        // starting values, and the comparisons further down hold trivially.
        switch (query) {
          case 0: return search.FindPath(start, goal, occupied, limit, diagonal, traverse, enter);
          case 1: return search.FindClosestReachablePath(start, target, limit, traverse, enter);
          case 2:
            return search.FindBestReachablePath(start, limit, preferred, secondary, extra, score, traverse, selected,
                                                usedSecondary, occupied, enter, side);
          default: return search.FindPathOrPathToSpawn(start, goal, occupied, limit);
        }
      };
      // The log is switched before each run, because the same predicate objects serve both
      // searches.
      calls.log = &fastCalls;
      fastPath = run(fast, fastSelected, fastSecondary);
      calls.log = &plainCalls;
      plainPath = run(plain, plainSelected, plainSecondary);
      const std::string where = "round " + std::to_string(round) + " limit " + std::to_string(limit) +
                                " occupied " + std::to_string(occupied) + " diagonal " + std::to_string(diagonal) +
                                " links " + std::to_string(links) + " from " + start->ToString() + " to " +
                                goal->ToString() + "\n" + picture;
      // The text comparison comes first because its failure message shows the two routes, which
      // bare cell pointers would not.
      ASSERT_EQ(Describe(fastPath), Describe(plainPath)) << where;
      ASSERT_EQ(fastPath, plainPath) << where;  // the very cell objects
      ASSERT_EQ(fast.SearchedNodesCount(), plain.searched) << where;
      ASSERT_EQ(fastSelected, plainSelected) << where;
      ASSERT_EQ(fastSecondary, plainSecondary) << where;
      // The strictest check: a search that finds the right path but asks one question more, or in
      // another order, fails here.
      ASSERT_EQ(fastCalls, plainCalls) << where;
      const CardinalSearch::CheckNeighbourResult& r = fast.Result();
      ASSERT_EQ((std::vector<bool>{r.northExists, r.southExists, r.westExists, r.eastExists}),
                (std::vector<bool>{plain.result.northExists, plain.result.southExists, plain.result.westExists,
                                   plain.result.eastExists}))
          << where;
    }
  }
}

// The eight-way search without caller predicates or step reservations takes its own step loop,
// which remembers occupied cells as walls and reads side cells from the search's state: on grids
// thick with occupants (the goal and the start among them) it must still match the plain search.
TEST(AStarReferenceEightWay, WithoutPredicatesSameResultsAsThePlainSearch) {
  std::mt19937 rng(4099);
  for (int round = 0; round < 1500; ++round) {
    engine::Runtime rt;
    auto& grid = rt.CreateObject("grid").AddComponent<DataModel>();
    AsciiGrid::Blocker blocker;
    const int width = std::uniform_int_distribution<int>(2, 16)(rng);
    const int height = std::uniform_int_distribution<int>(2, 16)(rng);
    const std::string picture = RandomPicture(rng, width, height);
    AsciiGrid::Load(grid, picture, &blocker);
    const std::vector<Cell*> cells = CellsOf(grid);
    if (cells.empty()) continue;
    auto any = [&] { return cells[std::uniform_int_distribution<std::size_t>(0, cells.size() - 1)(rng)]; };
    // The other half of the rounds joins two draws, which sets each link bit with a chance of
    // three in four and so leaves plenty of diagonals, including ones that lead into walls.
    if (rng() % 2 == 0)
      AsciiGrid::LinkOpenNeighbours(grid);
    else
      for (Cell* c : cells) c->schemeEightConnections = static_cast<std::uint8_t>(rng() | rng());
    Cell* start = any();
    Cell* goal = any();
    const int limits[] = {1, 5, 40, 1000};
    const int limit = limits[rng() % 4];
    // Occupants count in about three rounds out of four; the remaining ones check that they are
    // ignored when the caller says so.
    const bool occupied = rng() % 4 != 0;
    const engine::Vec3 target = any()->position;
    PlainSearch plain(grid);
    CardinalSearch& fast = *grid.search;
    const std::string where = "round " + std::to_string(round) + " limit " + std::to_string(limit) + " occupied " +
                              std::to_string(occupied) + " from " + start->ToString() + " to " + goal->ToString() +
                              "\n" + picture;
    for (int repeat = 0; repeat < 2; ++repeat) {
      const Path fastPath = fast.FindPath(start, goal, occupied, limit, true, nullptr, nullptr);
      ASSERT_EQ(Describe(fastPath), Describe(plain.FindPath(start, goal, occupied, limit, true, nullptr, nullptr)))
          << where;
      // Compared before the next search starts, since each search resets its own count.
      ASSERT_EQ(fast.SearchedNodesCount(), plain.searched) << where;
      const CardinalSearch::CheckNeighbourResult& r = fast.Result();
      ASSERT_EQ((std::vector<bool>{r.northExists, r.southExists, r.westExists, r.eastExists}),
                (std::vector<bool>{plain.result.northExists, plain.result.southExists, plain.result.westExists,
                                   plain.result.eastExists}))
          << where;
      const Path closest = fast.FindClosestReachablePath(start, target, limit, nullptr, nullptr);
      ASSERT_EQ(Describe(closest), Describe(plain.FindClosestReachablePath(start, target, limit, nullptr, nullptr)))
          << where;
      ASSERT_EQ(fast.SearchedNodesCount(), plain.searched) << where;
    }
  }
}

// The grid's search object outlives changes of the grid's shape (a rebuilt or resized grid) and
// searches off-grid cells (stray copies) without reading outside its buffers.
TEST(AStarReferenceReuse, GridShapeChangesAndCellsOffTheGrid) {
  engine::Runtime rt;
  auto& grid = rt.CreateObject("grid").AddComponent<DataModel>();
  AsciiGrid::Blocker blocker;
  const std::string wide = "##########\n#S.......#\n#.######.#\n#.......G#\n##########\n";
  const std::string narrow = "#####\n#S..#\n#.#.#\n#.#.#\n#.#.#\n#..G#\n#####\n";
  AsciiGrid::Load(grid, wide, &blocker);
  CardinalSearch& search = *grid.search;
  PlainSearch plain(grid);
  // The grid starts as the wide picture of 5 by 10, so this order shrinks one side while the other
  // grows, and then goes back and forth again.
  for (const std::string& picture : {narrow, wide, narrow}) {
    // Rebuilt in place: the search object stays, the stride changes.
    std::vector<std::string> lines;
    std::istringstream in(picture);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The line number is x and the place within the line is y, which makes the narrow picture 7 by
    // 5.
    grid.ResizeGrid(static_cast<int>(lines.size()), static_cast<int>(lines[0].size()));
    Cell *start = nullptr, *goal = nullptr;
    for (int x = 0; x < static_cast<int>(lines.size()); ++x)
      for (int y = 0; y < static_cast<int>(lines[0].size()); ++y) {
        const char c = lines[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
        Cell& cell = grid.PutCell(x, y, c != '#');
        if (c == 'S') start = &cell;
        if (c == 'G') goal = &cell;
      }
    // The longer search first: a short one after it leaves some of its buckets behind.
    for (int limit : {50, 3}) {
      const Path fast = search.FindPath(start, goal, true, limit);
      EXPECT_EQ(Describe(fast), Describe(plain.FindPath(start, goal, true, limit, false, nullptr, nullptr))) << picture;
      EXPECT_EQ(search.SearchedNodesCount(), plain.searched) << picture;
      // The goal is 9 steps away in the wide picture and 6 in the narrow one, so three expansions
      // cannot reach it while 50 can.
      EXPECT_EQ(fast.empty(), limit == 3) << picture;
    }
  }
  // A copy of a cell with indices beyond the grid finds nothing and changes nothing.
  Cell stray = *grid.CellAt(1, 1);
  // Each pair breaks one index in one direction, below zero or past the end. The narrow picture
  // was loaded last, so (1,1) and (5,3) are its start and goal.
  for (auto [x, y] : {std::pair{-1, 1}, std::pair{1, -1}, std::pair{100, 1}, std::pair{1, 100}}) {
    stray.dataX = x;
    stray.dataY = y;
    EXPECT_TRUE(search.FindPath(&stray, grid.CellAt(5, 3), true, 50).empty());
    EXPECT_TRUE(search.FindClosestReachablePath(&stray, {}, 50, nullptr, nullptr).empty());
    Cell* selected = nullptr;
    EXPECT_TRUE(search.FindBestReachablePath(&stray, 50, nullptr, nullptr, nullptr, selected, nullptr).empty());
    // With no predicates and no score nothing can replace the starting fallback, so the stray cell
    // itself is handed back.
    EXPECT_EQ(selected, &stray);
    EXPECT_TRUE(search.FindPathOrPathToSpawn(&stray, grid.CellAt(5, 3), false, 50).empty());
    // As a goal it is never reached.
    EXPECT_TRUE(search.FindPath(grid.CellAt(1, 1), &stray, false, 50).empty());
  }
}

// Columns of different lengths, some cells missing, and a stray start past a shorter column's end
// but within the longest: every search gives what the plain search gives, including the searches
// that follow the stray start's.
TEST(AStarReferenceReuse, ColumnsOfDifferentLengths) {
  engine::Runtime rt;
  auto& grid = rt.CreateObject("grid").AddComponent<DataModel>();
  grid.ResizeGrid(5, 6);
  const int lengths[5] = {6, 3, 6, 1, 4};
  for (int x = 0; x < 5; ++x) {
    // Cuts the columns directly, so the grid's longest column has 6 slots while column 3 has a
    // single one.
    grid.data[static_cast<std::size_t>(x)].resize(static_cast<std::size_t>(lengths[x]));
    for (int y = 0; y < lengths[x]; ++y)
      if (x != 2 || y != 2) grid.PutCell(x, y, !(x == 2 && y == 4));
  }
  AsciiGrid::LinkOpenNeighbours(grid);
  // The old search object is released here, so the reference may only be taken afterwards.
  grid.search = std::make_unique<CardinalSearch>(grid);
  CardinalSearch& search = *grid.search;
  PlainSearch plain(grid);
  Cell stray = *grid.CellAt(1, 2);
  // Column 1 has slots 0 to 2, so index 4 lies past its end but still inside the longest column of
  // 6.
  stray.dataY = 4;
  std::vector<Cell*> starts = CellsOf(grid);
  // Placed among the ordinary starts, so that searches run both before and after it on the same
  // buffers.
  starts.insert(starts.begin() + 3, &stray);
  for (bool diagonal : {false, true})
    for (Cell* start : starts)
      for (Cell* goal : CellsOf(grid)) {
        const Path fast = search.FindPath(start, goal, true, 50, diagonal);
        const std::string where = std::to_string(start->dataX) + "," + std::to_string(start->dataY) + " to " +
                                  std::to_string(goal->dataX) + "," + std::to_string(goal->dataY);
        EXPECT_EQ(Describe(fast), Describe(plain.FindPath(start, goal, true, 50, diagonal, nullptr, nullptr))) << where;
        EXPECT_EQ(search.SearchedNodesCount(), plain.searched) << where;
      }
}

// Columns a page of records long with every link set, the ones off the grid too: an eight-way
// step from a corner looks one slot past the column in front of the first, which must still be
// a border record and not memory before the records.
TEST(AStarReferenceReuse, ColumnsAPageOfRecordsLongWithEveryLink) {
  engine::Runtime rt;
  auto& grid = rt.CreateObject("grid").AddComponent<DataModel>();
  constexpr int kColumns = 3, kRows = 255;  // with the spare row, 256 records of 16 bytes a column
  grid.ResizeGrid(kColumns, kRows);
  for (int x = 0; x < kColumns; ++x)
    for (int y = 0; y < kRows; ++y) grid.PutCell(x, y, true).schemeEightConnections = 0xFF;
  grid.search = std::make_unique<CardinalSearch>(grid);
  CardinalSearch& search = *grid.search;
  PlainSearch plain(grid);
  // The four corners and one inner cell. The pairs include a cell with itself, where both searches
  // must return an empty path.
  const std::pair<int, int> ends[] = {{0, 0}, {0, kRows - 1}, {kColumns - 1, 0}, {kColumns - 1, kRows - 1}, {1, 7}};
  for (auto [sx, sy] : ends)
    for (auto [gx, gy] : ends) {
      Cell* start = grid.CellAt(sx, sy);
      Cell* goal = grid.CellAt(gx, gy);
      const std::string where = start->ToString() + " to " + goal->ToString();
      // Going from one end of a column to the other takes 254 steps, so the limit of 50 ends those
      // searches with an empty path; the node count still has to agree.
      const Path fast = search.FindPath(start, goal, true, 50, true);
      EXPECT_EQ(Describe(fast), Describe(plain.FindPath(start, goal, true, 50, true, nullptr, nullptr))) << where;
      EXPECT_EQ(search.SearchedNodesCount(), plain.searched) << where;
    }
}

// Rooms of 15 and 30 a side as tests and the path search's benchmark draw them, from corner to
// corner: open, with the goal walled into its corner (the search floods the room; straight, the
// off-axis penalty re-parents a node at about every fourth expansion, eight-way at most of them),
// crossed by a wall with two gaps, and with held cells strewn over the floor; and the mazes of
// the benchmark, a perfect one and one with loops (other routes open, so a few nodes are
// re-parented early and most are then taken from the buckets). Both modes, with and without a
// node limit, give what the plain search gives: path, node count and closed neighbours.
std::string DrawnRoom(int size, const std::string& kind) {
  if (kind == "maze") return AsciiGrid::Maze(size, 1, 0);
  if (kind == "maze_loops") return AsciiGrid::Maze(size, 3, size == 15 ? 8 : 40);
  std::vector<std::string> rows(static_cast<std::size_t>(size), std::string(static_cast<std::size_t>(size), '.'));
  auto at = [&](int x, int y) -> char& { return rows[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]; };
  // Frames the room in walls; "open" has no branch of its own below and stays at this.
  for (int i = 0; i < size; ++i) at(0, i) = at(size - 1, i) = at(i, 0) = at(i, size - 1) = '#';
  // The last floor index inside the frame: 13 for a side of 15.
  const int last = size - 2;
  // With a side of 15 the walls go to (12,13), (13,12) and (12,12), which together with the frame
  // shut in the goal at (13,13), diagonals included.
  if (kind == "sealed") at(last - 1, last) = at(last, last - 1) = at(last - 1, last - 1) = '#';
  if (kind == "two_gaps")
    for (int y = 1; y <= last; ++y)
      if (y != size / 4 && y != size * 3 / 4) at(size / 2, y) = '#';
  if (kind == "held")
    for (int x = 2; x < last; x += 3)
      for (int y = 1 + x % 4; y < last; y += 4) at(x, y) = 'o';
  // The marks are set last, so no pattern drawn above can cover them.
  at(1, 1) = 'S';
  at(last, last) = 'G';
  std::string picture;
  for (const std::string& row : rows) picture += row + "\n";
  return picture;
}

TEST(AStarReferenceDrawnRooms, SameResultsAsThePlainSearch) {
  for (int size : {15, 30})
    for (const char* kind : {"open", "sealed", "two_gaps", "held", "maze", "maze_loops"})
      for (bool diagonal : {false, true}) {
        engine::Runtime rt;
        auto& grid = rt.CreateObject("grid").AddComponent<DataModel>();
        AsciiGrid::Blocker blocker;
        const std::string picture = DrawnRoom(size, kind);
        const AsciiGrid::Marks marks = AsciiGrid::Load(grid, picture, &blocker);
        // Only eight-way steps read the links, so the four-way runs leave them alone.
        if (diagonal) AsciiGrid::LinkOpenNeighbours(grid);
        Cell* start = marks.First('S');
        PlainSearch plain(grid);
        CardinalSearch& fast = *grid.search;
        // The drawn goal, and then goals over the whole room: the ties between equal paths, and
        // where a search stops, follow the order nodes are taken in.
        std::vector<Cell*> goals{marks.First('G')};
        // The stride is 1 for a side of 15 and 2 for 30, which keeps the number of goals about
        // equal. Walls are taken as goals too, and such a search has to end without reaching its
        // goal.
        for (int x = 1; x < size - 1; x += size / 15)
          for (int y = 1; y < size - 1; y += size / 15) goals.push_back(grid.CellAt(x, y));
        for (Cell* goal : goals)
          for (int limit : {size * size, 50}) {
            const bool occupied = limit == 50;
            const std::string where = std::to_string(size) + " " + kind + " diagonal " + std::to_string(diagonal) +
                                      " limit " + std::to_string(limit) + " to " + goal->ToString();
            const Path fastPath = fast.FindPath(start, goal, occupied, limit, diagonal);
            ASSERT_EQ(Describe(fastPath),
                      Describe(plain.FindPath(start, goal, occupied, limit, diagonal, nullptr, nullptr)))
                << where;
            ASSERT_EQ(fast.SearchedNodesCount(), plain.searched) << where;
            const CardinalSearch::CheckNeighbourResult& r = fast.Result();
            ASSERT_EQ((std::vector<bool>{r.northExists, r.southExists, r.westExists, r.eastExists}),
                      (std::vector<bool>{plain.result.northExists, plain.result.southExists,
                                         plain.result.westExists, plain.result.eastExists}))
                << where;
          }
      }
}

std::string QueryName(const testing::TestParamInfo<int>& info) {
  // The order must match the switch in the test. The parameter is used as an index without a
  // check, so a new query value needs a name here, made of letters, digits or underscores as the
  // test library requires.
  static constexpr const char* kNames[] = {"FindPath", "FindClosestReachablePath", "FindBestReachablePath",
                                           "FindPathOrPathToSpawn"};
  return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Queries, AStarReference, testing::Values(0, 1, 2, 3), QueryName);

}  // namespace
