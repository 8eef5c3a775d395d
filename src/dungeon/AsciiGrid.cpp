/*
 * Turns text pictures into grid cells and back, and generates square rooms and mazes in the same
 * notation. A picture is split into lines, each character becomes a cell, and the marked cells are
 * handed back by letter. Links for free movement are a separate pass, to be run once the cells are
 * in place. Drawing a path works on a copy of the text and uses the cells' indices alone, so it
 * needs the picture the grid was loaded from.
 */
#include "dungeon/AsciiGrid.h"

#include <algorithm>
#include <random>
#include <sstream>
#include <utility>

#include "dungeon/DataModel.h"

namespace game {

namespace {

// A final newline adds no extra line, but an empty line inside the text is kept and still counts
// as a column. A carriage return at a line's end is dropped so it does not become a cell.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Occupants are not considered, so a held cell counts as floor. A missing cell does not.
bool Floor(const Cell* c) { return c && c->walkable && !c->blocked; }

// The character of cell (x, y) in a square picture of `size` a side.
char& At(std::string& map, int size, int x, int y) {
  // Each line takes size + 1 characters with its newline: for size 7, cell (2, 3) is at 2 * 8 + 3
  // = 19.
  return map[static_cast<std::size_t>(x) * static_cast<std::size_t>(size + 1) + static_cast<std::size_t>(y)];
}

}  // namespace

// `size` includes the wall: 5 gives a 3 by 3 floor.
std::string AsciiGrid::WalledSquare(int size) {
  std::string map;
  for (int x = 0; x < size; ++x)
    for (int y = 0; y <= size; ++y)
      map += y == size ? '\n' : x == 0 || y == 0 || x == size - 1 || y == size - 1 ? '#' : '.';
  return map;
}

// Needs a size of at least 3. At exactly 3 both marks fall on cell (1, 1) and 'G' replaces 'S'.
std::string AsciiGrid::Maze(int size, unsigned seed, int loops) {
  std::string map(WalledSquare(size));
  // Sizes 7 and 8 both give 5.
  const int last = (size - 2) % 2 == 1 ? size - 2 : size - 3;  // the last odd index
  for (int x = 1; x <= last; ++x)
    for (int y = 1; y <= last; ++y) At(map, size, x, y) = '#';
  std::mt19937 random(seed);
  std::vector<std::pair<int, int>> walk{{1, 1}};
  At(map, size, 1, 1) = '.';
  // A '#' two cells away has not been visited yet. The walk opens it together with the wall
  // between, and steps back when no such cell is left: going from (1, 1) by (0, 2) opens (1, 2)
  // and (1, 3).
  while (!walk.empty()) {
    // Copied by value, because emplace_back below may move the vector's storage.
    const auto [x, y] = walk.back();
    std::pair<int, int> ways[4];
    int count = 0;
    for (const auto& [dx, dy] : {std::pair{-2, 0}, std::pair{2, 0}, std::pair{0, -2}, std::pair{0, 2}})
      if (x + dx >= 1 && x + dx <= last && y + dy >= 1 && y + dy <= last && At(map, size, x + dx, y + dy) == '#')
        ways[count++] = {dx, dy};
    if (count == 0) {
      walk.pop_back();
      continue;
    }
    const auto [dx, dy] = ways[std::uniform_int_distribution<int>(0, count - 1)(random)];
    At(map, size, x + dx / 2, y + dy / 2) = '.';
    At(map, size, x + dx, y + dy) = '.';
    walk.emplace_back(x + dx, y + dy);
  }
  // Rejected draws do not count towards `loops`. Size 7 has 12 walls that qualify, 8 of them
  // opened by the walk, which leaves 4.
  for (int opened = 0; opened < loops;) {
    const int x = std::uniform_int_distribution<int>(1, last)(random);
    const int y = std::uniform_int_distribution<int>(1, last)(random);
    // A wall between two corridor cells in a line.
    if (At(map, size, x, y) != '#' || (x % 2 == 1) == (y % 2 == 1)) continue;
    At(map, size, x, y) = '.';
    ++opened;
  }
  At(map, size, 1, 1) = 'S';
  At(map, size, last, last) = 'G';
  return map;
}

AsciiGrid::Marks AsciiGrid::Load(DataModel& grid, const std::string& picture, ICellOccupied* blocker) {
  const std::vector<std::string> lines = Lines(picture);
  // The longest line sets the width; shorter lines simply have no cells past their end.
  std::size_t width = 0;
  for (const std::string& line : lines) width = std::max(width, line.size());
  grid.moveByHalfCell = false;
  grid.MapStartPosition = {0, 0};
  grid.ResizeGrid(static_cast<int>(lines.size()), static_cast<int>(width));
  grid.MapEndPosition = {2.0f * static_cast<float>(lines.size()), 2.0f * static_cast<float>(width)};
  Marks marks;
  for (int x = 0; x < static_cast<int>(lines.size()); ++x)
    for (int y = 0; y < static_cast<int>(lines[static_cast<std::size_t>(x)].size()); ++y) {
      const char c = lines[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
      if (c == ' ') continue;
      // 'o' and 'x' are small letters but stand for floor, hence the exceptions.
      const bool wall = c == '#' || (c >= 'a' && c <= 'z' && c != 'o' && c != 'x');
      Cell& cell = grid.PutCell(x, y, !wall);
      cell.blocked = c == 'x';
      if (c == 'o') grid.SetCellOccupied(&cell, blocker);
      if (c != '.' && c != '#' && c != 'x' && c != 'o') marks.cells[c].push_back(&cell);
    }
  // Runs after the loop so that the table covers all the cells just put.
  grid.IndexPositions();
  grid.search = std::make_unique<CardinalSearch>(grid);
  return marks;
}

void AsciiGrid::LinkOpenNeighbours(DataModel& grid) {
  static constexpr Orientation all[] = {Orientation::NORTH,     Orientation::NORTHEAST, Orientation::EAST,
                                        Orientation::SOUTHEAST, Orientation::SOUTH,     Orientation::SOUTHWEST,
                                        Orientation::WEST,      Orientation::NORTHWEST};
  for (auto& column : grid.data)
    for (auto& cell : column) {
      // Cells that are not floor are skipped and keep whatever links they had. Each floor cell
      // sets its own side of a link; the neighbour's side is set on its own turn.
      if (!Floor(cell.get())) continue;
      for (Orientation o : all) {
        const Cell* n = grid.GetNeighbourCell(cell.get(), o);
        bool linked = Floor(n);
        if (linked && o != Orientation::NORTH && o != Orientation::EAST && o != Orientation::SOUTH && o != Orientation::WEST) {
          // From (2, 2) to (1, 3) the steps are -1 and 1, so the side cells tested are (1, 2) and
          // (2, 3).
          const int dx = n->dataX - cell->dataX, dy = n->dataY - cell->dataY;
          linked = Floor(grid.CellAt(cell->dataX + dx, cell->dataY)) && Floor(grid.CellAt(cell->dataX, cell->dataY + dy));
        }
        cell->SetSchemeEightConnection(o, linked);
      }
    }
}

std::string AsciiGrid::Draw(const std::string& picture, const std::vector<Cell*>& path) {
  std::vector<std::string> lines = Lines(picture);
  auto at = [&](const Cell* c) -> char& {
    std::string& line = lines.at(static_cast<std::size_t>(c->dataX));
    // A step beyond a short line's end pads it with spaces first.
    if (line.size() <= static_cast<std::size_t>(c->dataY)) line.resize(static_cast<std::size_t>(c->dataY) + 1, ' ');
    return line[static_cast<std::size_t>(c->dataY)];
  };
  // Written as i + 1 so that an empty path does not wrap the unsigned size.
  for (std::size_t i = 0; i + 1 < path.size(); ++i) at(path[i]) = '*';
  if (!path.empty()) {
    char& last = at(path.back());
    if (last == '.' || last == 'o') last = '@';
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Letter walls are left out. Spaces still advance the position, so later walls stay in place.
std::vector<engine::Vec3> AsciiGrid::WallCentres(const std::string& picture) {
  std::vector<engine::Vec3> centres;
  int x = 0, y = 0;
  for (char c : picture) {
    if (c == '\n') {
      ++x, y = 0;
      continue;
    }
    if (c == '#') centres.push_back({DataModel::CellSize * x, 0.0f, DataModel::CellSize * y});
    ++y;
  }
  return centres;
}

}  // namespace game
