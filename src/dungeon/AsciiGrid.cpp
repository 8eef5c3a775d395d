#include "dungeon/AsciiGrid.h"

#include <algorithm>
#include <sstream>

#include "dungeon/DataModel.h"

namespace game {

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool Floor(const Cell* c) { return c && c->walkable && !c->blocked; }

}  // namespace

AsciiGrid::Marks AsciiGrid::Load(DataModel& grid, const std::string& picture, ICellOccupied* blocker) {
  const std::vector<std::string> lines = Lines(picture);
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
      const bool wall = c == '#' || (c >= 'a' && c <= 'z' && c != 'o' && c != 'x');
      Cell& cell = grid.PutCell(x, y, !wall);
      cell.blocked = c == 'x';
      if (c == 'o') grid.SetCellOccupied(&cell, blocker);
      if (c != '.' && c != '#' && c != 'x' && c != 'o') marks.cells[c].push_back(&cell);
    }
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
      if (!Floor(cell.get())) continue;
      for (Orientation o : all) {
        const Cell* n = grid.GetNeighbourCell(cell.get(), o);
        bool linked = Floor(n);
        if (linked && o != Orientation::NORTH && o != Orientation::EAST && o != Orientation::SOUTH && o != Orientation::WEST) {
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
    if (line.size() <= static_cast<std::size_t>(c->dataY)) line.resize(static_cast<std::size_t>(c->dataY) + 1, ' ');
    return line[static_cast<std::size_t>(c->dataY)];
  };
  for (std::size_t i = 0; i + 1 < path.size(); ++i) at(path[i]) = '*';
  if (!path.empty()) {
    char& last = at(path.back());
    if (last == '.' || last == 'o') last = '@';
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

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
