#include "dungeon/Cell.h"

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

#include "enemies/EnemyAIController.h"
#include "foundation/CustomUtils.h"
#include "world/MinimapObjectScript.h"

namespace game {

namespace {

// Cell-sized blocks, each thread with its own free list so that no lock is taken. The chunks
// are never returned (a floor's peak of cells, reused by every later floor); a block freed on
// another thread joins that thread's list. The address checker's builds use the heap, so that
// it sees each cell's own lifetime.
class CellBlocks {
 public:
  static constexpr std::size_t kSize =
      (sizeof(Cell) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

  static void* Take() {
    Local& local = Mine();
    if (Block* block = local.free) {
      local.free = block->next;
      return block;
    }
    if (local.next == local.end) Refill(local);
    void* block = local.next;
    local.next += kSize;
    return block;
  }
  static void Give(void* block) noexcept {
    Local& local = Mine();
    auto* b = static_cast<Block*>(block);
    b->next = local.free;
    local.free = b;
  }

 private:
  struct Block {
    Block* next;
  };
  struct Local {
    Block* free = nullptr;
    char* next = nullptr;
    char* end = nullptr;
  };
  static constexpr std::size_t kPerChunk = 1024;

  static Local& Mine() {
    static thread_local Local local;
    return local;
  }
  static void Refill(Local& local) {
    char* chunk = static_cast<char*>(::operator new(kSize * kPerChunk));
    {
      // Kept reachable for the leak checkers; never freed, since cells may outlive any owner.
      static std::mutex lock;
      static auto* chunks = new std::vector<char*>();
      const std::lock_guard<std::mutex> hold(lock);
      chunks->push_back(chunk);
    }
    local.next = chunk;
    local.end = chunk + kSize * kPerChunk;
  }
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooledCells = false;
#else
constexpr bool kPooledCells = true;
#endif

}  // namespace

void* Cell::operator new(std::size_t size) {
  if (!kPooledCells || size != sizeof(Cell)) return ::operator new(size);
  return CellBlocks::Take();
}

void Cell::operator delete(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!kPooledCells || size != sizeof(Cell)) {
    ::operator delete(block, size);
    return;
  }
  CellBlocks::Give(block);
}

Cell::Cell(int x, int y, float wx, float wy, float wz, bool isWalkable) : dataX(x), dataY(y), walkable(isWalkable) {
  position = {CustomUtils::Round(wx), CustomUtils::Round(wy), CustomUtils::Round(wz)};
  // RoundToInt is the truncated Round.
  posX = engine::Mathf::TruncToInt(position.x);
  posY = engine::Mathf::TruncToInt(position.y);
  posZ = engine::Mathf::TruncToInt(position.z);
}

std::uint8_t Cell::SchemeEightDirectionBit(Orientation direction) {
  switch (direction) {
    case Orientation::NORTH: return 1;
    case Orientation::NORTHEAST: return 2;
    case Orientation::EAST: return 4;
    case Orientation::SOUTHEAST: return 8;
    case Orientation::SOUTH: return 16;
    case Orientation::SOUTHWEST: return 32;
    case Orientation::WEST: return 64;
    case Orientation::NORTHWEST: return 128;
    default: return 0;
  }
}

bool Cell::HasSchemeEightConnection(Orientation direction) const {
  return (schemeEightConnections & SchemeEightDirectionBit(direction)) != 0;
}

void Cell::SetSchemeEightConnection(Orientation direction, bool connected) {
  const std::uint8_t bit = SchemeEightDirectionBit(direction);
  schemeEightConnections = connected ? schemeEightConnections | bit : schemeEightConnections & ~bit;
}

void Cell::SetCellOccupied(ICellOccupied* entity) {
  occupiedEntity = entity;
  auto* object = dynamic_cast<engine::Object*>(entity);
  occupantLife = object ? engine::Ref<engine::Object>(object) : engine::Ref<engine::Object>();
  occupantIsObject = object != nullptr;
}

bool Cell::IsOccupied() const {
  return EnemyAIController::IsSchemeEightCellReserved(this) || IsOccupantBlocking();
}

bool Cell::IsOccupiedByAnotherEntity(const ICellOccupied* entity) const {
  if (EnemyAIController::IsSchemeEightCellReservedByAnother(this, entity)) return true;
  if (!entity) return false;
  ICellOccupied* occupant = GetOccupiedEntity();
  return occupant && occupant != entity && occupant->IsCellOccupied(this);
}

std::string Cell::ToString() const {
  const MinimapObjectScript* marker = minimapObject.Get();
  return "Cell[" + std::to_string(dataX) + ", " + std::to_string(dataY) + "] - pos(" + std::to_string(posX) + ", " +
         std::to_string(posY) + ", " + std::to_string(posZ) +
         ") minimap: " + (marker ? (marker->visible ? "True" : "False") : "null");
}

}  // namespace game
