// The minimap's model on the grid: revealed cells and boundary walls, hint distances around
// revealed floor, and the main path from entry to exit with the hero's progress along it.
#include <algorithm>
#include <cstdlib>

#include "dungeon/DataModel.h"
#include "types/CustomConstants.h"
#include "world/AbstractInteractable.h"
#include "world/MinimapObjectScript.h"

namespace game {

namespace {

constexpr int kWiden = CustomConstants::MINIMAP_MAIN_PATH_WIDEN_CELLS;
constexpr int kFrontierSteps = CustomConstants::MINIMAP_MAIN_PATH_FRONTIER_STEPS;

}  // namespace

// ---- Reveal, boundary and hints ----

void DataModel::MarkMinimapCellRevealed(Cell* cell, bool updateHints) {
  if (!cell) return;
  const bool wasRevealed = cell->minimapRevealed;
  cell->minimapRevealed = true;
  IncludeMinimapDiscoveredCell(cell);
  cell->minimapHintDistance = 0;
  if (MinimapObjectScript* marker = cell->minimapObject.Get()) marker->ClearMinimapHint();
  UpdateMinimapMainPathProgress(cell);
  if (wasRevealed || !cell->walkable || cell->blockVisibility || !updateHints) return;
  RevealMinimapBoundary(cell);
  UpdateMinimapHintsAroundCell(cell);
  if (CustomConstants::MINIMAP_MAIN_PATH_HINT && CustomConstants::MINIMAP_MAIN_PATH_FRONTIER_ONLY)
    RefreshMinimapAheadHintsNear(cell);
}

void DataModel::IncludeMinimapDiscoveredCell(const Cell* cell) {
  if (!cell) return;
  const float x = cell->position.x, z = cell->position.z;
  if (!minimapDiscoveredBoundsInitialized) {
    minimapDiscoveredBoundsInitialized = true;
    minimapDiscoveredStartPosition = minimapDiscoveredEndPosition = {x, z};
    return;
  }
  minimapDiscoveredStartPosition = {std::min(minimapDiscoveredStartPosition.x, x), std::min(minimapDiscoveredStartPosition.y, z)};
  minimapDiscoveredEndPosition = {std::max(minimapDiscoveredEndPosition.x, x), std::max(minimapDiscoveredEndPosition.y, z)};
}

bool DataModel::TryGetMinimapDiscoveredBounds(engine::Vec2& startPosition, engine::Vec2& endPosition) const {
  startPosition = minimapDiscoveredStartPosition;
  endPosition = minimapDiscoveredEndPosition;
  return minimapDiscoveredBoundsInitialized;
}

void DataModel::RevealMinimapBoundary(const Cell* revealedFloorCell) {
  if (!revealedFloorCell || data.empty()) return;
  for (int i = 0; i < 8; ++i) {
    Cell* n = CellAt(revealedFloorCell->dataX + MINIMAP_HINT_COLUMN_OFFSETS[i],
                     revealedFloorCell->dataY + MINIMAP_HINT_ROW_OFFSETS[i]);
    if (!n || n->blockVisibility) continue;
    MinimapObjectScript* marker = n->minimapObject.Get();
    if (marker && (!marker->isWall || marker->hidden)) continue;
    n->minimapBoundaryRevealed = true;
    IncludeMinimapDiscoveredCell(n);
    if (marker) marker->SetBoundaryVisible();
  }
}

bool DataModel::WasMinimapHintCellVisited(int column, int row, int visitedCount) const {
  for (int i = 0; i < visitedCount; ++i)
    if (minimapHintVisitedColumns[static_cast<std::size_t>(i)] == column && minimapHintVisitedRows[static_cast<std::size_t>(i)] == row)
      return true;
  return false;
}

bool DataModel::CanPropagateDiagonalHint(int column, int row, int columnOffset, int rowOffset) const {
  const Cell* a = CellAt(column + columnOffset, row);
  const Cell* b = CellAt(column, row + rowOffset);
  return a && a->walkable && !a->blockVisibility && b && b->walkable && !b->blockVisibility;
}

void DataModel::UpdateMinimapHintsAroundCell(Cell* revealedCell) {
  if (!revealedCell || data.empty()) return;
  int head = 0, tail = 0, visited = 0;
  minimapHintQueue[0] = revealedCell;
  minimapHintQueueDistances[0] = 0;
  tail = 1;
  minimapHintVisitedColumns[0] = revealedCell->dataX;
  minimapHintVisitedRows[0] = revealedCell->dataY;
  visited = 1;
  while (head < tail) {
    const Cell* cell = minimapHintQueue[static_cast<std::size_t>(head)];
    const int distance = minimapHintQueueDistances[static_cast<std::size_t>(head)];
    ++head;
    if (distance >= 2) continue;
    for (int i = 0; i < 8; ++i) {
      const int dc = MINIMAP_HINT_COLUMN_OFFSETS[i], dr = MINIMAP_HINT_ROW_OFFSETS[i];
      const int column = cell->dataX + dc, row = cell->dataY + dr;
      if (column < 0 || column >= static_cast<int>(data.size()) || row < 0 || row >= rows) continue;
      if (WasMinimapHintCellVisited(column, row, visited)) continue;
      // A hint crosses a corner only between two open sides.
      if (dc != 0 && dr != 0 && !CanPropagateDiagonalHint(cell->dataX, cell->dataY, dc, dr)) continue;
      Cell* n = CellAt(column, row);
      if (!n || !n->walkable || n->blockVisibility) continue;
      if (visited < MINIMAP_HINT_QUEUE_SIZE) {
        minimapHintVisitedColumns[static_cast<std::size_t>(visited)] = column;
        minimapHintVisitedRows[static_cast<std::size_t>(visited)] = row;
        ++visited;
      }
      const int hint = distance + 1;
      if (!n->minimapRevealed && (n->minimapHintDistance == 0 || n->minimapHintDistance > hint)) {
        n->minimapHintDistance = static_cast<std::uint8_t>(hint);
        if (MinimapObjectScript* marker = n->minimapObject.Get()) marker->SetMinimapHint(hint);
      }
      if (distance == 0 && tail < MINIMAP_HINT_QUEUE_SIZE) {
        minimapHintQueue[static_cast<std::size_t>(tail)] = n;
        minimapHintQueueDistances[static_cast<std::size_t>(tail)] = 1;
        ++tail;
      }
    }
  }
}

// ---- Main path ----

bool DataModel::IsMinimapPathTraversable(const Cell* cell) const {
  if (!cell) return false;
  switch (cell->cellType) {
    case CellType::EXIT_DOOR:
    case CellType::ENTRY_DOOR:
    case CellType::ENTRY_CITY_DOOR:
    case CellType::DOOR:
    case CellType::LADDER: return true;  // closed doors and ladders do not cut the path
    default: return cell->walkable;
  }
}

int DataModel::GetMinimapPathNeighbourIndex(int index, int direction) const {
  int column = index / rows, row = index % rows;
  switch (direction) {
    case 0: --column; break;
    case 1: ++column; break;
    case 2: --row; break;
    case 3: ++row; break;
    default: return -1;
  }
  if (column < 0 || column >= static_cast<int>(data.size()) || row < 0 || row >= rows) return -1;
  return IsMinimapPathTraversable(CellAt(column, row)) ? row + rows * column : -1;
}

void DataModel::AddMinimapLink(LinkMap& links, int from, int to) { links[from].push_back(to); }

Cell* DataModel::GetMinimapLinkCell(const engine::Transform* linkTransform) const {
  if (!linkTransform) return nullptr;
  const engine::Vec3 at = linkTransform->position();
  if (Cell* cell = GetCellAtPositionForInitable(at)) return cell;
  return GetCellAtPositionForInitable({at.x, 0.0f, at.z});
}

std::vector<engine::Renderer*> DataModel::GetMinimapLinkIconRenderers(const engine::Component* link) {
  if (!link) return {};
  const engine::SceneObject& object = link->sceneObject();
  MinimapObjectScript* marker = object.GetComponentInChildren<MinimapObjectScript>(true);
  if (!marker) {
    if (const engine::SceneObject* parent = object.parentObject()) {
      const bool ladder = dynamic_cast<const LadderInteractable*>(link) != nullptr;
      const std::size_t kin = ladder ? parent->GetComponentsInChildren<LadderInteractable>(true).size()
                                     : parent->GetComponentsInChildren<Teleporter>(true).size();
      // Only a parent that holds this one link may lend it its marker.
      if (kin == 1) marker = parent->GetComponentInChildren<MinimapObjectScript>(true);
    }
  }
  if (!marker) return {};
  std::vector<engine::Renderer*> renderers;
  for (engine::MeshRenderer* r : marker->sceneObject().GetComponentsInChildren<engine::MeshRenderer>(true)) renderers.push_back(r);
  return renderers;
}

void DataModel::CollectMinimapTeleportLinks(LinkMap& forwardLinks, LinkMap& backwardLinks) {
  const std::size_t count = std::min({minimapTeleportSources.size(), minimapTeleportDestinations.size(), minimapTeleportIcons.size()});
  for (std::size_t i = 0; i < count; ++i) {
    Cell* source = GetMinimapLinkCell(minimapTeleportSources[i].Get());
    Cell* destination = GetMinimapLinkCell(minimapTeleportDestinations[i].Get());
    if (!source || !destination) continue;
    AddMinimapLink(forwardLinks, GetMinimapPathIndex(source), GetMinimapPathIndex(destination));
    AddMinimapLink(backwardLinks, GetMinimapPathIndex(destination), GetMinimapPathIndex(source));
    if (!minimapTeleportIcons[i].empty())
      minimapLinkHints.push_back(MinimapLinkHint{source, destination, minimapTeleportIcons[i], false});
  }
  minimapTeleportSources.clear();
  minimapTeleportDestinations.clear();
  minimapTeleportIcons.clear();
}

std::vector<int> DataModel::MeasureMinimapPathDistances(const Cell* startCell, const LinkMap& links,
                                                        std::vector<int>& queue) const {
  const int total = rows * static_cast<int>(data.size());
  std::vector<int> distance(static_cast<std::size_t>(total), -1);
  if (!startCell || total == 0) return distance;
  queue.resize(static_cast<std::size_t>(total));
  int head = 0, tail = 0;
  const int start = GetMinimapPathIndex(startCell);
  distance[static_cast<std::size_t>(start)] = 0;
  queue[static_cast<std::size_t>(tail++)] = start;
  auto reach = [&](int next, int from) {
    if (next < 0 || distance[static_cast<std::size_t>(next)] >= 0 || tail >= total) return;
    distance[static_cast<std::size_t>(next)] = distance[static_cast<std::size_t>(from)] + 1;
    queue[static_cast<std::size_t>(tail++)] = next;
  };
  while (head < tail) {
    const int index = queue[static_cast<std::size_t>(head++)];
    for (int direction = 0; direction < 4; ++direction) reach(GetMinimapPathNeighbourIndex(index, direction), index);
    // Ladders and teleporters lead on whether or not their destination is walkable.
    if (auto it = links.find(index); it != links.end())
      for (int target : it->second) reach(target, index);
  }
  return distance;
}

void DataModel::WidenMinimapMainPath(std::vector<bool>& onPath, std::vector<int>& depth, std::vector<int>& queue) const {
  const int total = static_cast<int>(onPath.size());
  depth.assign(static_cast<std::size_t>(total), -1);
  queue.resize(static_cast<std::size_t>(total));
  int head = 0, tail = 0;
  for (int i = 0; i < total; ++i)
    if (onPath[static_cast<std::size_t>(i)]) {
      depth[static_cast<std::size_t>(i)] = 0;
      queue[static_cast<std::size_t>(tail++)] = i;
    }
  while (head < tail) {
    const int index = queue[static_cast<std::size_t>(head++)];
    if (depth[static_cast<std::size_t>(index)] > kWiden) continue;
    for (int direction = 0; direction < 4; ++direction) {
      const int n = GetMinimapPathNeighbourIndex(index, direction);
      if (n < 0 || depth[static_cast<std::size_t>(n)] >= 0) continue;
      depth[static_cast<std::size_t>(n)] = depth[static_cast<std::size_t>(index)] + 1;
      queue[static_cast<std::size_t>(tail++)] = n;
    }
  }
  // A pocket of cells one or two steps off the route joins it unless it leads further away.
  auto near = [&](int i) { return depth[static_cast<std::size_t>(i)] >= 1 && depth[static_cast<std::size_t>(i)] <= kWiden; };
  std::vector<bool> taken(static_cast<std::size_t>(total), false);
  std::vector<int> pocket;
  for (int i = 0; i < total; ++i) {
    if (!near(i) || taken[static_cast<std::size_t>(i)]) continue;
    pocket.assign(1, i);
    taken[static_cast<std::size_t>(i)] = true;
    bool leadsAway = false;
    for (std::size_t next = 0; next < pocket.size(); ++next)
      for (int direction = 0; direction < 4; ++direction) {
        const int n = GetMinimapPathNeighbourIndex(pocket[next], direction);
        if (n < 0) continue;
        if (depth[static_cast<std::size_t>(n)] > kWiden) leadsAway = true;
        if (near(n) && !taken[static_cast<std::size_t>(n)]) {
          taken[static_cast<std::size_t>(n)] = true;
          pocket.push_back(n);
        }
      }
    if (!leadsAway)
      for (int cell : pocket) onPath[static_cast<std::size_t>(cell)] = true;
  }
}

void DataModel::MarkMinimapMainPath(Cell* entryCell, Cell* exitCell) {
  if (!entryCell || !exitCell || data.empty() || rows <= 0) return;
  LinkMap forward, backward;
  CollectMinimapTeleportLinks(forward, backward);
  const int total = rows * static_cast<int>(data.size());
  std::vector<int> queue(static_cast<std::size_t>(total));
  const std::vector<int> fromEntry = MeasureMinimapPathDistances(entryCell, forward, queue);
  const std::vector<int> fromExit = MeasureMinimapPathDistances(exitCell, backward, queue);
  const int length = fromEntry[static_cast<std::size_t>(GetMinimapPathIndex(exitCell))];
  if (length < 0) return;
  // Every cell of some shortest route.
  std::vector<bool> onPath(static_cast<std::size_t>(total), false);
  for (int i = 0; i < total; ++i) {
    const int a = fromEntry[static_cast<std::size_t>(i)], b = fromExit[static_cast<std::size_t>(i)];
    onPath[static_cast<std::size_t>(i)] = a >= 0 && b >= 0 && a + b == length;
  }
  std::vector<int> depth;
  WidenMinimapMainPath(onPath, depth, queue);
  for (int i = 0; i < total; ++i)
    if (Cell* cell = GridCellAt(i)) {
      cell->minimapMainPath = onPath[static_cast<std::size_t>(i)];
      cell->minimapExitDistance = fromExit[static_cast<std::size_t>(i)];
    }
  minimapProgressConnected.assign(static_cast<std::size_t>(total), false);
  minimapProgressQueue = std::move(queue);
  RefreshMinimapLinkHints();
}

// ---- Progress ----

void DataModel::AnchorMinimapProgressAt(engine::Vec3 playerCellPosition) {
  if (minimapProgressConnected.empty() || !CustomConstants::MINIMAP_MAIN_PATH_HINT) return;
  ConnectMinimapProgressFrom(GetCellAtPosition(playerCellPosition));
}

void DataModel::UpdateMinimapMainPathProgress(const Cell* revealedCell) {
  if (!revealedCell || minimapProgressConnected.empty() || !CustomConstants::MINIMAP_MAIN_PATH_HINT) return;
  static constexpr int dc[] = {-1, 1, 0, 0}, dr[] = {0, 0, -1, 1};
  for (int i = 0; i < 4; ++i) {
    const int column = revealedCell->dataX + dc[i], row = revealedCell->dataY + dr[i];
    if (column < 0 || column >= static_cast<int>(data.size()) || row < 0 || row >= rows) continue;
    if (minimapProgressConnected[static_cast<std::size_t>(row + rows * column)]) {
      ConnectMinimapProgressFrom(revealedCell);
      return;
    }
  }
}

void DataModel::ConnectMinimapProgressFrom(const Cell* startCell) {
  if (!startCell || !startCell->minimapRevealed || minimapProgressConnected.empty()) return;
  const int start = GetMinimapPathIndex(startCell);
  if (minimapProgressConnected[static_cast<std::size_t>(start)]) return;
  std::vector<int>& queue = minimapProgressQueue;
  int head = 0, tail = 0;
  minimapProgressConnected[static_cast<std::size_t>(start)] = true;
  queue[static_cast<std::size_t>(tail++)] = start;
  int progress = minimapMainPathProgress;
  while (head < tail) {
    const int index = queue[static_cast<std::size_t>(head++)];
    const Cell* cell = GridCellAt(index);
    if (cell && cell->minimapExitDistance >= 0 && cell->minimapExitDistance < progress) progress = cell->minimapExitDistance;
    const int column = index / rows, row = index % rows;
    static constexpr int dc[] = {-1, 1, 0, 0}, dr[] = {0, 0, -1, 1};
    for (int i = 0; i < 4; ++i) {
      const Cell* n = CellAt(column + dc[i], row + dr[i]);
      if (!n || !n->minimapRevealed) continue;
      const int ni = GetMinimapPathIndex(n);
      if (minimapProgressConnected[static_cast<std::size_t>(ni)]) continue;
      minimapProgressConnected[static_cast<std::size_t>(ni)] = true;
      queue[static_cast<std::size_t>(tail++)] = ni;
    }
  }
  if (progress >= minimapMainPathProgress) return;
  minimapMainPathProgress = progress;
  RefreshMinimapLinkHints();
  RefreshMinimapAheadHints(nullptr, 0);
}

// ---- Ahead hints ----

bool DataModel::IsMinimapHintAheadOnMainPath(const Cell* cell) {
  if (!cell || !CustomConstants::MINIMAP_MAIN_PATH_HINT || !cell->minimapMainPath) return false;
  if (cell->minimapExitDistance < 0 || cell->minimapExitDistance >= minimapMainPathProgress) return false;
  return CustomConstants::MINIMAP_MAIN_PATH_FRONTIER_ONLY ? MinimapHintLeadsIntoUndiscovered(cell) : true;
}

bool DataModel::MinimapHintLeadsIntoUndiscovered(const Cell* startCell) {
  if (!startCell || rows <= 0) return false;
  int head = 0, tail = 0;
  minimapFrontierQueue[static_cast<std::size_t>(tail)] = GetMinimapPathIndex(startCell);
  minimapFrontierSteps[static_cast<std::size_t>(tail++)] = 0;
  while (head < tail) {
    const int index = minimapFrontierQueue[static_cast<std::size_t>(head)];
    const int step = minimapFrontierSteps[static_cast<std::size_t>(head++)];
    const Cell* cell = GridCellAt(index);
    if (!cell) continue;
    if (cell->minimapExitDistance == 0 && !cell->minimapRevealed) return true;
    if (step >= kFrontierSteps) continue;
    for (int direction = 0; direction < 4; ++direction) {
      const int n = GetMinimapPathNeighbourIndex(index, direction);
      if (n < 0) continue;
      const Cell* next = GridCellAt(n);
      if (next->minimapExitDistance != cell->minimapExitDistance - 1 || next->minimapRevealed) continue;
      // Nothing near it is discovered yet: the hint leads into the unknown.
      if (next->minimapHintDistance == 0) return true;
      if (tail < MINIMAP_FRONTIER_QUEUE_SIZE) {
        minimapFrontierQueue[static_cast<std::size_t>(tail)] = n;
        minimapFrontierSteps[static_cast<std::size_t>(tail++)] = step + 1;
      }
    }
  }
  return false;
}

void DataModel::RegisterMinimapAheadHint(MinimapObjectScript* minimapObject) {
  if (!minimapObject) return;
  for (const auto& hint : minimapAheadHints)
    if (hint.Get() == minimapObject) return;
  minimapAheadHints.emplace_back(minimapObject);
}

void DataModel::RefreshMinimapAheadHints(const Cell* centre, int range) {
  minimapAheadHintsBuffer.clear();
  for (int i = static_cast<int>(minimapAheadHints.size()) - 1; i >= 0; --i) {
    MinimapObjectScript* marker = minimapAheadHints[static_cast<std::size_t>(i)].Get();
    const bool inRange = marker && (!centre || (marker->cell && std::abs(marker->cell->dataX - centre->dataX) <= range &&
                                                std::abs(marker->cell->dataY - centre->dataY) <= range));
    if (marker && !inRange) continue;
    if (marker) minimapAheadHintsBuffer.push_back(minimapAheadHints[static_cast<std::size_t>(i)]);
    minimapAheadHints.erase(minimapAheadHints.begin() + i);
  }
  // Each marker registers again only while it is still ahead.
  for (const auto& hint : minimapAheadHintsBuffer)
    if (MinimapObjectScript* marker = hint.Get()) marker->RefreshMinimapHint();
  minimapAheadHintsBuffer.clear();
}

// ---- Link icons ----

void DataModel::RefreshMinimapLinkHints() {
  for (MinimapLinkHint& hint : minimapLinkHints) {
    const int d = hint.destinationCell ? hint.destinationCell->minimapExitDistance : -1;
    const bool tint = CustomConstants::MINIMAP_MAIN_PATH_LINK_HINT && d >= 0 && hint.sourceCell &&
                      hint.sourceCell->minimapMainPath && hint.sourceCell->minimapExitDistance == d + 1 &&
                      d < minimapMainPathProgress;
    if (tint == hint.tinted) continue;
    hint.tinted = tint;
    SetMinimapLinkIconTint(hint.iconRenderers, tint);
  }
}

void DataModel::SetMinimapLinkIconTint(const std::vector<engine::Renderer*>& iconRenderers, bool tint) {
  for (engine::Renderer* renderer : iconRenderers) {
    if (!engine::IsAlive(renderer)) continue;
    if (!tint) {
      minimapLinkTintedRenderers.erase(renderer);
      continue;
    }
    const auto material = renderer->sharedMaterial();
    if (material && material->HasProperty(MINIMAP_LINK_COLOR_PROPERTY)) minimapLinkTintedRenderers.insert(renderer);
  }
}

}  // namespace game
