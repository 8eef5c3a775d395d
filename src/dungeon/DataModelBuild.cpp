// The grid build: one downward box cast per slot, the level objects' own set-up, the
// reachability flood from the start points, the removal of unreachable cells and, under control
// scheme 8, the measurement of the free-movement links.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

#include "dungeon/DataModel.h"
#include "dungeon/DungeonStartupDiagnostics.h"
#include "dungeon/LevelManager.h"
#include "dungeon/PlayerSpawner.h"
#include "dungeon/TileInfo.h"
#include "engine/physics/BoxColumnCasts.h"
#include "foundation/CustomUtils.h"
#include "session/GameData.h"
#include "types/CustomConstants.h"
#include "ui/framework/ControlSchemeRuntime.h"
#include "world/AbstractDestructable.h"
#include "world/AbstractInteractable.h"
#include "world/MinimapSpawner.h"
#include "world/StepTriggers.h"

namespace game {

namespace {

int Trunc(float value) { return static_cast<int>(value); }

bool HasTag(const std::vector<std::string>& tags, const std::string& tag) {
  for (const std::string& t : tags)
    if (t == tag) return true;
  return false;
}

// Vec3::Min and Max for the cells' positions, which are finite: plain compares rather than the
// library calls of fmin and fmax, made eight times a cell.
engine::Vec3 Lower(engine::Vec3 a, engine::Vec3 b) {
  return {b.x < a.x ? b.x : a.x, b.y < a.y ? b.y : a.y, b.z < a.z ? b.z : a.z};
}
engine::Vec3 Higher(engine::Vec3 a, engine::Vec3 b) {
  return {b.x > a.x ? b.x : a.x, b.y > a.y ? b.y : a.y, b.z > a.z ? b.z : a.z};
}

bool IsStaticSchemeEightObstacle(const engine::Collider* collider) {
  return !DataModel::IsMutableSchemeEightObstacle(collider);
}

}  // namespace

void DataModel::ResetMinimapModel() {
  minimapDiscoveredBoundsInitialized = false;
  minimapDiscoveredStartPosition = {};
  minimapDiscoveredEndPosition = {};
  minimapMainPathProgress = std::numeric_limits<int>::max();
  minimapProgressConnected.clear();
  minimapProgressQueue.clear();
  minimapAheadHints.clear();
  minimapLinkHints.clear();
}

void DataModel::CreateDataModel() {
  if (GameData::IsInstanceSet()) {
    const GameData& game = GameData::Instance();
    DrawMapInEditor = game.drawMapInEditor;
    DrawDataModelInEditor = game.drawDataModelInEditor;
    DrawPathfinding = game.drawPathfinding;
  }
  ResetMinimapModel();
  MinimapSpawner* spawner = LevelManager::GetMinimapSpawner();
  if (spawner) spawner->ResetForNewDungeon();
  actualTileSize = CheckFullTileSize ? fullTileSize : smallTileSize;
  search = std::make_unique<CardinalSearch>(*this);
  CreateMap();
  if (ControlSchemeRuntime::GetActive() == ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE) {
    hasSchemeEightConnections = !data.empty();
    BuildSchemeEightConnections();
  } else {
    hasSchemeEightConnections = false;
  }
  if (!spawner) return;
  Cell* entryDoor = FindFirstCellOfType(CellType::ENTRY_DOOR);
  Cell* exitDoor = FindFirstCellOfType(CellType::EXIT_DOOR);
  if (entryDoor) spawner->CreatePersistentEntryMarker(entryDoor);
  if (exitDoor) spawner->CreateExitMarker(exitDoor);
  if (CustomConstants::MINIMAP_MAIN_PATH_HINT) MarkMinimapMainPath(MainPathEntryCell(), exitDoor);
}

Cell* DataModel::MainPathEntryCell() const {
  if (Cell* entry = FindFirstCellOfType(CellType::ENTRY_DOOR)) return entry;
  if (Cell* city = FindFirstCellOfType(CellType::ENTRY_CITY_DOOR)) return city;
  if (!LevelManager::IsInstanceSet() || LevelManager::Instance().currentFloor != DungeonFloor::TUTORIAL) return nullptr;
  if (!engine::Runtime::HasCurrent()) return nullptr;
  PlayerSpawner* spawner = engine::Runtime::Current().FindFirst<PlayerSpawner>();
  return spawner ? GetCellAtPositionForInitable(spawner->GetCheckPathPosition()) : nullptr;
}

void DataModel::CreateMap() {
  const int startX = Trunc(MapStartPosition.x), startZ = Trunc(MapStartPosition.y);
  const int endX = Trunc(MapEndPosition.x), endZ = Trunc(MapEndPosition.y);
  const int columnCount = Trunc(static_cast<float>(endX - startX) * 0.5f);
  const int rowCount = Trunc(static_cast<float>(endZ - startZ) * 0.5f);
  ResizeGrid(columnCount, rowCount);
  DungeonStartupDiagnostics::Log("startX: " + std::to_string(startX) + " endX: " + std::to_string(endX));
  DungeonStartupDiagnostics::Log("startZ: " + std::to_string(startZ) + " endZ: " + std::to_string(endZ));
  DungeonStartupDiagnostics::Log("WIDTH: " + std::to_string(columns));
  DungeonStartupDiagnostics::Log("HEIGHT: " + std::to_string(rows));
  const int mask = CustomUtils::GetDungeonMask();
  slotTagMemo.fill({});
  // The colliders under each slot are listed once for all of the grid's casts. The debug view's
  // markers change the world as they are placed: it casts one by one.
  std::optional<engine::BoxColumnCasts> casts;
  if (!DrawMapInEditor && columns > 0 && rows > 0) {
    const engine::Vec3 first = SlotCentre(0, 0);
    const float half = actualTileSize / 2.0f;
    casts.emplace(engine::Vec2{first.x - CellSize / 2, first.z - CellSize / 2},
                  engine::Vec2{first.x + CellSize * static_cast<float>(columns) - CellSize / 2,
                               first.z + CellSize * static_cast<float>(rows) - CellSize / 2},
                  CellSize, HighestPoint, engine::Vec3{half, half, half}, engine::Vec3::down(),
                  std::abs(HighestPoint) + std::abs(LowestPoint), mask);
  }
  if (!casts || !ScanSlotsFromProbes(mask, *casts))
    for (int column = 0; column < columns; ++column)
      for (int row = 0; row < rows; ++row) ScanSlot(column, row, mask, casts ? &*casts : nullptr);
  std::vector<Cell*> floodQueue;
  // The level objects' set-up looks up cells by position while every cell still sits at its
  // slot's centre.
  cellsAtSlotCentres = true;
  try {
    PassLevelObjects(floodQueue);
  } catch (...) {
    cellsAtSlotCentres = false;
    throw;
  }
  cellsAtSlotCentres = false;
  // The reach passes read every cell's neighbours: they read packed flags, the cells lie apart.
  std::vector<std::uint8_t> flags = ReachFlags();
  FloodFromStartPoints(floodQueue, flags);
  RemoveIsolatedCells(flags);
}

void DataModel::ScanSlot(int column, int row, int mask, engine::BoxColumnCasts* casts) {
  const engine::Vec3 centre = SlotCentre(column, row);
  // Most slots lie clearly inside the top of a floor or wall box: the colliders alone tell the
  // cell, without the casts' contact points (the larger part of the grid build's time).
  if (casts) {
    const int known = casts->Probe(centre.x, centre.z, createMapProbeBuffer);
    if (known >= 0 && known < static_cast<int>(createMapCastBuffer.size()) &&
        ScanSlotFromColliders(column, row, centre, createMapProbeBuffer))
      return;
  }
  CastSlot(column, row, centre, mask, casts);
}

bool DataModel::ScanSlotsFromProbes(int mask, engine::BoxColumnCasts& casts) {
  // The slots' centres by column and by row, as SlotCentre gives them.
  std::vector<float> xs(static_cast<std::size_t>(columns)), zs(static_cast<std::size_t>(rows));
  for (int column = 0; column < columns; ++column) xs[static_cast<std::size_t>(column)] = SlotCentre(column, 0).x;
  for (int row = 0; row < rows; ++row) zs[static_cast<std::size_t>(row)] = SlotCentre(0, row).z;
  if (!casts.ProbeAll(xs, zs)) return false;
  // ScanSlot's steps for each slot in its order, the probe's answer read rather than made.
  std::size_t point = 0;
  for (int column = 0; column < columns; ++column)
    for (int row = 0; row < rows; ++row, ++point) {
      const int known = casts.ProbedCount(point);
      if (known == 0) continue;  // nothing under the slot, and no cell
      const engine::Vec3 centre{xs[static_cast<std::size_t>(column)], 0.0f, zs[static_cast<std::size_t>(row)]};
      if (known > 0 && known < static_cast<int>(createMapCastBuffer.size()) &&
          ScanSlotFromColliders(column, row, centre, casts.Probed(point)))
        continue;
      CastSlot(column, row, centre, mask, &casts);
    }
  return true;
}

void DataModel::CastSlot(int column, int row, engine::Vec3 centre, int mask, engine::BoxColumnCasts* casts) {
  const float half = actualTileSize / 2.0f;
  const float distance = std::abs(HighestPoint) + std::abs(LowestPoint);
  int hits = 0;
  while (true) {
    hits = casts ? casts->Cast(centre.x, centre.z, createMapCastBuffer)
                 : engine::Physics::BoxCastNonAlloc({centre.x, HighestPoint, centre.z}, {half, half, half},
                                                    engine::Vec3::down(), createMapCastBuffer, engine::Quat::identity(),
                                                    distance, mask);
    if (hits < static_cast<int>(createMapCastBuffer.size())) break;
    // A full buffer may have dropped hits: grow it and cast again.
    if (createMapCastBuffer.size() > static_cast<std::size_t>(MAX_CAST_HITS) / 2)
      throw std::logic_error("DataModel map cast hit buffer exceeded the supported size.");
    createMapCastBuffer.resize(createMapCastBuffer.size() * 2);
  }
  if (hits == 0) return;
  if (DrawMapInEditor) CreateYellowCube(centre.x, centre.z, 0.1f);
  auto& slot = data[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
  float accepted = -std::numeric_limits<float>::infinity();
  for (int i = 0; i < hits; ++i) {
    const engine::RaycastHit& hit = createMapCastBuffer[static_cast<std::size_t>(i)];
    const engine::Collider* collider = hit.collider.Get();
    if (!collider) continue;
    if (hit.point.y <= accepted) continue;
    // The debug view's markers are placed between casts: it reads every tag afresh.
    const SlotTag tag = casts ? RememberedSlotTag(*collider) : SlotTagOf(*collider);
    if (tag == SlotTag::Disallowed) {
      if (slot)
        slot->walkable = false;
      else
        slot = std::make_unique<Cell>(column, row, centre.x, 0.0f, centre.z, false);
      return;
    }
    if (tag != SlotTag::Ignored && !slot) {
      slot = std::make_unique<Cell>(column, row, centre.x, 0.0f, centre.z, true);
      accepted = hit.point.y;
    }
  }
}

bool DataModel::ScanSlotFromColliders(int column, int row, engine::Vec3 centre,
                                      std::span<engine::Collider* const> colliders) {
  // The loop of ScanSlot over the same hits in the same order. Until a hit is accepted no height
  // is compared (every hit lies above minus infinity); after it, a hit that is not disallowed
  // changes nothing, and a disallowed one counts only if it lies higher: the casts tell that. A
  // first pass finds whether heights are needed, so nothing is changed when they are.
  auto& slot = data[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
  auto run = [&](bool apply) {
    bool exists = slot != nullptr, accepted = false;
    for (const engine::Collider* collider : colliders) {
      const SlotTag tag = RememberedSlotTag(*collider);
      const bool disallowed = tag == SlotTag::Disallowed;
      if (accepted) {
        if (disallowed) return false;
        continue;
      }
      if (disallowed) {
        if (apply && slot)
          slot->walkable = false;
        else if (apply)
          slot = std::make_unique<Cell>(column, row, centre.x, 0.0f, centre.z, false);
        return true;
      }
      if (tag != SlotTag::Ignored && !exists) {
        if (apply) slot = std::make_unique<Cell>(column, row, centre.x, 0.0f, centre.z, true);
        exists = accepted = true;
      }
    }
    return true;
  };
  // A slot outside every box (between tiles, say): nothing to make.
  if (colliders.empty()) return true;
  // One hit never needs a height.
  if (colliders.size() > 1 && !run(false)) return false;
  run(true);
  return true;
}

DataModel::SlotTag DataModel::SlotTagOf(const engine::Collider& collider) const {
  const std::string& tag = collider.sceneObject().tag();
  if (HasTag(DisallowedTags, tag)) return SlotTag::Disallowed;
  return HasTag(IgnoreTags, tag) ? SlotTag::Ignored : SlotTag::Kept;
}

DataModel::SlotTag DataModel::RememberedSlotTag(const engine::Collider& collider) {
  SlotTagMemo& memo = slotTagMemo[(reinterpret_cast<std::uintptr_t>(&collider) >> 4) % slotTagMemo.size()];
  if (memo.collider != &collider) memo = {&collider, SlotTagOf(collider)};
  return memo.tag;
}

void DataModel::PassLevelObjects(std::vector<Cell*>& floodQueue) {
  minimapTeleportSources.clear();
  minimapTeleportDestinations.clear();
  minimapTeleportIcons.clear();
  teleportLinkCells.clear();
  if (!engine::Runtime::HasCurrent()) return;
  const std::vector<engine::Component*> found = engine::Runtime::Current().FindAll<engine::Component>(true);
  // What the doors' pass below needs, noted on this pass (each type test once per component).
  std::vector<ActivatorInteractable*> levers;
  std::vector<TrapStepTrigger*> steps;
  for (engine::Component* component : found) {
    if (auto* step = engine::ComponentCast<TrapStepTrigger>(component)) steps.push_back(step);
    auto* initable = engine::ComponentCast<Initable>(component);
    if (!initable) continue;
    // A lever is an interactable, hence initable.
    if (auto* lever = engine::ComponentCast<ActivatorInteractable>(component)) levers.push_back(lever);
    initable->Init();
    engine::Transform* destination = nullptr;
    auto* ladder = engine::ComponentCast<LadderInteractable>(component);
    auto* teleporter = engine::ComponentCast<Teleporter>(component);
    if (ladder) destination = ladder->destinationTransform.Get();
    if (teleporter) destination = teleporter->destinationTransform.Get();
    if (ladder || teleporter) {
      if (Cell* linkCell = GetMinimapLinkCell(&component->transform())) teleportLinkCells.insert(TeleportLinkKey(*linkCell));
      if (destination) {
        minimapTeleportSources.emplace_back(&component->transform());
        minimapTeleportDestinations.emplace_back(destination);
        minimapTeleportIcons.push_back(GetMinimapLinkIconRenderers(component));
      }
    }
    if (initable->CheckPathOnDataModelCreation()) {
      engine::Vec3 at = initable->GetCheckPathPosition();
      at = {CustomUtils::Round(at.x), 0.0f, CustomUtils::Round(at.z)};
      if (Cell* start = Instance().GetCellAtPositionForInitable(at)) {
        start->hasPathToSpawn = true;
        floodQueue.push_back(start);
      }
    }
  }
  // Doors that a lever or a floor trigger opens are not opened by the hero.
  for (ActivatorInteractable* lever : levers)
    if (auto* door = dynamic_cast<DoorInteractable*>(lever->linkedInteractable.Get())) door->externallyOperated = true;
  for (TrapStepTrigger* step : steps)
    if (engine::SceneObject* target = step->trigger.Get())
      if (auto* door = target->GetComponent<DoorInteractable>()) door->externallyOperated = true;
}

Cell* DataModel::BuiltCellAt(engine::Vec3 position) const {
  // Every cell of the build sits at its own slot's centre, so the slot follows from the position
  // (the scan of GetCellAtPositionForInitable finds the same cell).
  const int x = CustomUtils::RoundToInt(position.x), y = CustomUtils::RoundToInt(position.y),
            z = CustomUtils::RoundToInt(position.z);
  const int h = moveByHalfCell ? 1 : 0;
  const int dx = x - Trunc(MapStartPosition.x) - h, dz = z - Trunc(MapStartPosition.y) - h;
  if (dx < 0 || dz < 0 || dx % 2 != 0 || dz % 2 != 0) return nullptr;
  Cell* cell = CellAt(dx / 2, dz / 2);
  return cell && cell->IsSameCellPosition(x, y, z) ? cell : nullptr;
}

std::vector<std::uint8_t> DataModel::ReachFlags() const {
  std::vector<std::uint8_t> flags(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
  std::size_t i = 0;
  for (const auto& column : data)
    for (const auto& cell : column) {
      if (cell)
        flags[i] = static_cast<std::uint8_t>(kSlotCell | (cell->walkable ? kSlotWalkable : 0) |
                                             (cell->hasPathToSpawn ? kSlotReached : 0));
      ++i;
    }
  return flags;
}

void DataModel::FloodFromStartPoints(const std::vector<Cell*>& starts, std::vector<std::uint8_t>& flags) const {
  // North, south, west, east: GetNeighbourCell's steps, taken here without its switch.
  static constexpr int stepX[] = {-1, 1, 0, 0}, stepY[] = {0, 0, -1, 1};
  std::vector<std::pair<int, int>> queue;
  queue.reserve(starts.size());
  for (const Cell* start : starts) queue.emplace_back(start->dataX, start->dataY);
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const auto [x, y] = queue[next];
    for (int o = 0; o < 4; ++o) {
      const int nx = x + stepX[o], ny = y + stepY[o];
      if (nx < 0 || nx >= columns || ny < 0 || ny >= rows) continue;
      std::uint8_t& n = flags[static_cast<std::size_t>(nx) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(ny)];
      if ((n & (kSlotCell | kSlotWalkable | kSlotReached)) != (kSlotCell | kSlotWalkable)) continue;
      n |= kSlotReached;
      queue.emplace_back(nx, ny);
    }
  }
}

void DataModel::RemoveIsolatedCells(const std::vector<std::uint8_t>& flags) {
  // Room for every cell at once: the index is only searched, never walked, so its order is free.
  std::size_t cellCount = dataPositions.Size();
  for (std::uint8_t f : flags) cellCount += (f & kSlotCell) ? 1 : 0;
  dataPositions.Reserve(cellCount);
  // A wall stays where it borders reachable floor, diagonals included. Reached cells keep their
  // walkable flag, so the flags read here stay true while walls are marked below.
  auto reachedFloor = [&](int column, int row) {
    const std::uint8_t f = flags[static_cast<std::size_t>(column) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(row)];
    return (f & (kSlotWalkable | kSlotReached)) == (kSlotWalkable | kSlotReached);
  };
  auto bordersReachedFloor = [&](int column, int row) {
    for (int i = 0; i < 8; ++i) {
      const int x = column + MINIMAP_HINT_COLUMN_OFFSETS[i], y = row + MINIMAP_HINT_ROW_OFFSETS[i];
      if (x >= 0 && x < columns && y >= 0 && y < rows && reachedFloor(x, y)) return true;
    }
    return false;
  };
  // Column by column, as the cells are stored. The order is free: only cells off every path are
  // changed here, and the neighbour test reads only cells on one.
  std::size_t i = 0;
  for (int column = 0; column < columns; ++column)
    for (int row = 0; row < rows; ++row, ++i) {
      if (!(flags[i] & kSlotCell)) continue;
      auto& slot = data[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
      if (flags[i] & kSlotReached) {
        slot->hasPathToSpawn = true;
        dataPositions.Set(slot.get());
        continue;
      }
      if (bordersReachedFloor(column, row)) {
        slot->walkable = false;
        dataPositions.Set(slot.get());
      } else {
        slot.reset();
      }
    }
}

bool DataModel::IsMutableSchemeEightObstacle(const engine::Collider* collider) {
  if (!collider) return false;
  const engine::SceneObject& object = collider->sceneObject();
  return object.GetComponentInParent<AbstractInteractable>(true) ||
         object.GetComponentInParent<AbstractDestructable>(true);
}

void DataModel::BuildSchemeEightConnections() {
  // A body of radius 0.5 between 0.53 and 1.33 above the floor; the sweep stops 0.03 short.
  constexpr float kRadius = 0.5f, kLow = 0.53f, kHigh = 1.33f, kShort = 0.03f, kSame = 0.001f, kSameFar = 1e-4f;
  static constexpr Orientation order[] = {Orientation::NORTH,     Orientation::NORTHEAST, Orientation::EAST,
                                          Orientation::SOUTHEAST, Orientation::SOUTH,     Orientation::SOUTHWEST,
                                          Orientation::WEST,      Orientation::NORTHWEST};
  engine::Physics::SyncTransforms();
  const int mask = CustomUtils::GetDungeonMask();
  const engine::Vec3 up = engine::Vec3::up();
  // The colliders near one cell are listed once for its eight sweeps and its neighbours' standing
  // tests: on open floor none are near the body's height, and no exact test runs at all.
  engine::Physics::CapsuleQueries queries(mask, engine::QueryTriggerInteraction::Ignore, IsStaticSchemeEightObstacle);
  // Whether the body fits standing on a cell depends on that cell alone: asked once a cell rather
  // than once for each of its up to eight neighbours (0 unknown, 1 fits, 2 blocked).
  const int columnCount = static_cast<int>(data.size());
  if (columnCount == 0 || rows <= 0) return;
  const std::size_t slotCount = static_cast<std::size_t>(columnCount) * static_cast<std::size_t>(rows);
  // Each slot's cell as the loop reads it, packed: a cell is read for itself and for up to eight
  // neighbours, and the cells lie far apart in memory (open: there, walkable and not blocked).
  struct Slot {
    engine::Vec3 position;
    bool open = false;
    // The link bits measured from this cell, and those of them found open.
    std::uint8_t measured = 0, connected = 0;
  };
  std::vector<Slot> slots(slotCount);
  engine::Vec3 lowest{}, highest{};
  bool anyOpen = false;
  for (int column = 0; column < columnCount; ++column)
    for (int row = 0; row < rows; ++row)
      if (const Cell* cell = CellAt(column, row); cell && cell->walkable && !cell->blocked) {
        // Field by field: a whole new Slot went through the stack, its flag read back unaligned
        // before its store had landed.
        Slot& slot = slots[static_cast<std::size_t>(column) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(row)];
        slot.position = cell->position;
        slot.open = true;
        lowest = anyOpen ? Lower(lowest, cell->position) : cell->position;
        highest = anyOpen ? Higher(highest, cell->position) : cell->position;
        anyOpen = true;
      }
  if (!anyOpen) return;
  // The space every cell's region below lies in: its colliders are gathered once for them all.
  queries.Gather({lowest.x - kRadius, lowest.y + kLow - kRadius, lowest.z - kRadius},
                 {highest.x + kRadius, highest.y + kHigh + kRadius, highest.z + kRadius});
  // Whether the body fits standing on a cell depends on that cell alone: asked once a cell rather
  // than once for each of its up to eight neighbours (0 unknown, 1 fits, 2 blocked).
  std::vector<std::uint8_t> standing(slotCount, 0);
  const auto blockedOn = [&](std::size_t slot) {
    std::uint8_t& known = standing[slot];
    if (known) return known == 2;
    const engine::Vec3 at = slots[slot].position;
    const bool blocked = queries.Check(at + up * kLow, at + up * kHigh, kRadius);
    known = blocked ? 2 : 1;
    return blocked;
  };
  // GetNeighbourCell's steps for each orientation of `order`.
  static constexpr int stepX[] = {-1, -1, 0, 1, 1, 1, 0, -1}, stepY[] = {0, 1, 1, 1, 0, -1, -1, -1};
  std::uint8_t bits[8];
  for (int i = 0; i < 8; ++i) bits[i] = Cell::SchemeEightDirectionBit(order[i]);
  std::size_t neighbours[8];
  for (int column = 0; column < columnCount; ++column)
    for (int row = 0; row < rows; ++row) {
      const std::size_t here =
          static_cast<std::size_t>(column) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(row);
      if (!slots[here].open) continue;
      const engine::Vec3 position = slots[here].position;
      // The neighbours a link is measured to, and the space their sweeps and standing bodies take.
      engine::Vec3 lo = position, hi = position;
      bool any = false;
      for (int i = 0; i < 8; ++i) {
        const int x = column + stepX[i], y = row + stepY[i];
        neighbours[i] = slotCount;
        if (x < 0 || x >= columnCount || y < 0 || y >= rows) continue;
        const std::size_t n =
            static_cast<std::size_t>(x) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(y);
        if (!slots[n].open) continue;
        neighbours[i] = n;
        any = true;
        lo = Lower(lo, slots[n].position);
        hi = Higher(hi, slots[n].position);
      }
      if (!any) continue;
      std::uint8_t measured = 0, connected = 0;
      const auto link = [&](int i, bool open) {
        measured |= bits[i];
        if (open) connected |= bits[i];
      };
      queries.Focus({lo.x - kRadius, lo.y + kLow - kRadius, lo.z - kRadius},
                    {hi.x + kRadius, hi.y + kHigh + kRadius, hi.z + kRadius});
      // Nothing near: every body standing and moving here is free (what the queries would answer).
      const bool empty = queries.Empty();
      for (int i = 0; i < 8; ++i) {
        const std::size_t n = neighbours[i];
        if (n == slotCount) continue;
        const engine::Vec3 to = slots[n].position;
        const float dx = to.x - position.x, dz = to.z - position.z;
        const float d2 = dx * dx + dz * dz;
        // Neighbours lie a cell apart: the root is taken for the sweep, or to tell two cells that
        // nearly coincide (a square above kSameFar has a root far above kSame).
        if (d2 <= kSameFar && std::sqrt(d2) <= kSame) continue;
        if (empty) {
          if (!standing[n]) standing[n] = 1;
          link(i, standing[n] != 2);
          continue;
        }
        if (blockedOn(n)) {
          link(i, false);
          continue;
        }
        const float d = std::sqrt(d2);
        const bool hit =
            queries.CastMeets(position + up * kLow, position + up * kHigh, kRadius, {dx / d, 0.0f, dz / d}, d - kShort);
        link(i, !hit);
      }
      slots[here].measured = measured;
      slots[here].connected = connected;
    }
  // The cells' links written in a pass of their own, not bit by bit as they are measured: the
  // cells lie apart in memory, and between the queries each write waited for its cell. The bits
  // measured are replaced, the others kept.
  std::size_t i = 0;
  for (int column = 0; column < columnCount; ++column)
    for (int row = 0; row < rows; ++row, ++i) {
      const Slot& slot = slots[i];
      if (!slot.measured) continue;
      Cell* cell = CellAt(column, row);
      cell->schemeEightConnections =
          static_cast<std::uint8_t>((cell->schemeEightConnections & ~slot.measured) | slot.connected);
    }
}

bool DataModel::GetTileCellRect(const TileInfo* tile, int& c0, int& c1, int& r0, int& r1) const {
  if (!engine::IsAlive(tile) || data.empty() || rows <= 0 || columns <= 0) return false;
  const float h = moveByHalfCell ? 1.0f : 0.0f;
  const float ox = static_cast<float>(Trunc(MapStartPosition.x)) + h;
  const float oz = static_cast<float>(Trunc(MapStartPosition.y)) + h;
  const int lastColumn = static_cast<int>(data.size()) - 1, lastRow = rows - 1;
  c0 = std::max(0, static_cast<int>(std::ceil((tile->startPosition.x - ox) / 2.0f)));
  c1 = std::min(lastColumn, static_cast<int>(std::floor((tile->endPosition.x - ox) / 2.0f)));
  r0 = std::max(0, static_cast<int>(std::ceil((tile->startPosition.z - oz) / 2.0f)));
  r1 = std::min(lastRow, static_cast<int>(std::floor((tile->endPosition.z - oz) / 2.0f)));
  return true;
}

void DataModel::ReserveMinimapCellOwnership(const std::vector<TileInfo*>& tiles) {
  for (const TileInfo* tile : tiles) {
    int c0, c1, r0, r1;
    if (!GetTileCellRect(tile, c0, c1, r0, r1)) continue;
    // Column by column, as the cells are stored; within one tile the order is free.
    for (int column = c0; column <= c1; ++column)
      for (int row = r0; row <= r1; ++row) {
        Cell* cell = CellAt(column, row);
        // The first tile in the list keeps a cell two tiles claim.
        if (cell && cell->tileNumber == -1 && tile->IsPositionInTile(cell->position)) cell->tileNumber = tile->tileNumber;
      }
  }
}

}  // namespace game
