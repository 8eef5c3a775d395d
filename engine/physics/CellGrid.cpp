#include "engine/physics/CellGrid.h"

#include <algorithm>
#include <cmath>

namespace engine::geom {

namespace {

// Cell numbers stay well inside 32 bits (the key keeps 32 per axis); farther boxes go to the
// list every query visits.
constexpr double kFarthestCell = 1e9;

}  // namespace

bool CellGrid::RangeOf(const Aabb& box, Range& out) {
  // Cells are centred on the corners of the block raster: a block grown by a margin then lies
  // in 2 by 2 cells, not 3 by 3, and a cast over the middle of a block in one.
  constexpr double kShift = kCellSize / 2;
  const double x0 = std::floor((box.lo.x + kShift) / kCellSize), x1 = std::floor((box.hi.x + kShift) / kCellSize);
  const double z0 = std::floor((box.lo.z + kShift) / kCellSize), z1 = std::floor((box.hi.z + kShift) / kCellSize);
  for (double v : {x0, x1, z0, z1})
    if (!(std::abs(v) <= kFarthestCell)) return false;  // also NaN
  if (x1 < x0 || z1 < z0) return false;
  out = {static_cast<std::int64_t>(x0), static_cast<std::int64_t>(x1), static_cast<std::int64_t>(z0),
         static_cast<std::int64_t>(z1)};
  return true;
}

void CellGrid::Set(int user, const Aabb& box) {
  if (user < 0) return;
  if (static_cast<std::size_t>(user) >= users_.size()) users_.resize(static_cast<std::size_t>(user) + 1);
  Range r;
  const bool large = !RangeOf(box, r) || r.Cells() > kMaxCellsPerEntry;
  User& u = users_[static_cast<std::size_t>(user)];
  if (u.indexed && u.large == large && (large || u.range == r)) return;  // still in the same cells
  Unlink(user);
  User& v = users_[static_cast<std::size_t>(user)];
  v.indexed = true;
  v.large = large;
  ++count_;
  if (large) {
    large_.push_back(user);
    return;
  }
  v.range = r;
  for (std::int64_t x = r.x0; x <= r.x1; ++x)
    for (std::int64_t z = r.z0; z <= r.z1; ++z) {
      const int cell = FindOrAdd(Key(x, z));
      Push(cells_[static_cast<std::size_t>(cell)], user);
    }
}

void CellGrid::SetMany(const std::vector<std::pair<int, Aabb>>& items) {
  // At most the cells the boxes cover one by one, and at most those of the rectangle around them
  // all (boxes on a raster share most cells).
  std::int64_t covered = 0;
  Range around{0, -1, 0, -1};
  int last = -1;
  for (const auto& [user, box] : items) {
    last = std::max(last, user);
    Range r;
    if (!RangeOf(box, r) || r.Cells() > kMaxCellsPerEntry) continue;
    covered += r.Cells();
    if (around.x1 < around.x0) {
      around = r;
    } else {
      around.x0 = std::min(around.x0, r.x0);
      around.x1 = std::max(around.x1, r.x1);
      around.z0 = std::min(around.z0, r.z0);
      around.z1 = std::max(around.z1, r.z1);
    }
  }
  const std::int64_t cells = std::min(covered, around.Cells());
  if (cells > 0) {
    Grow(cells_.size() + static_cast<std::size_t>(cells));
    cells_.reserve(cells_.size() + static_cast<std::size_t>(cells));
    const std::size_t pool = poolUsed_ + static_cast<std::size_t>(cells) * kInitialCellRoom;
    if (pool > pool_.size()) pool_.resize(pool);
  }
  if (static_cast<std::size_t>(last) >= users_.size()) users_.resize(static_cast<std::size_t>(last) + 1);
  for (const auto& [user, box] : items) Set(user, box);
}
void CellGrid::Remove(int user) {
  if (user < 0 || static_cast<std::size_t>(user) >= users_.size()) return;
  Unlink(user);
}

void CellGrid::Unlink(int user) {
  User& u = users_[static_cast<std::size_t>(user)];
  if (!u.indexed) return;
  // Moves the last of [first, end) into the user's place; false when it is not there.
  auto drop = [user](int* first, int* end) {
    int* it = std::find(first, end, user);
    if (it == end) return false;
    *it = *(end - 1);
    return true;
  };
  if (u.large) {
    if (drop(large_.data(), large_.data() + large_.size())) large_.pop_back();
  } else {
    for (std::int64_t x = u.range.x0; x <= u.range.x1; ++x)
      for (std::int64_t z = u.range.z0; z <= u.range.z1; ++z)
        if (int cell = Find(Key(x, z)); cell >= 0) {
          List& list = cells_[static_cast<std::size_t>(cell)];
          int* first = pool_.data() + list.begin;
          if (drop(first, first + list.size)) --list.size;
        }
  }
  u.indexed = false;
  u.large = false;
  --count_;
}

int CellGrid::GrowAndAdd(std::uint64_t key) {
  if (int cell = Find(key); cell >= 0) return cell;
  Grow(cells_.size() + 1);
  return FindOrAdd(key);
}

void CellGrid::MoveToRoomier(List& list) {
  const std::uint32_t room = std::max(kInitialCellRoom, list.room * 2);
  if (poolUsed_ + room > pool_.size()) pool_.resize(std::max<std::size_t>(pool_.size() * 2, poolUsed_ + room));
  std::copy_n(pool_.begin() + list.begin, list.size, pool_.begin() + poolUsed_);
  list.begin = poolUsed_;
  list.room = room;
  poolUsed_ += room;
}

void CellGrid::Grow(std::size_t cells) {
  std::size_t size = std::max<std::size_t>(64, slots_.size());
  while (cells * 2 > size) size *= 2;
  if (size == slots_.size()) return;
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.assign(size, Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.cell < 0) continue;
    std::size_t i = Hash(s.key) & mask;
    while (slots_[i].cell >= 0) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

std::uint32_t CellGrid::NextStamp() {
  if (++stamp_ == 0) {
    // Wrapped: no user may keep a stamp that a later query reuses.
    for (User& u : users_) u.stamp = 0;
    stamp_ = 1;
  }
  return stamp_;
}

}  // namespace engine::geom
