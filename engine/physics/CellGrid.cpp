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
    for (std::int64_t z = r.z0; z <= r.z1; ++z) cells_[static_cast<std::size_t>(FindOrAdd(Key(x, z)))].push_back(user);
}

void CellGrid::Remove(int user) {
  if (user < 0 || static_cast<std::size_t>(user) >= users_.size()) return;
  Unlink(user);
}

void CellGrid::Unlink(int user) {
  User& u = users_[static_cast<std::size_t>(user)];
  if (!u.indexed) return;
  auto drop = [user](std::vector<int>& list) {
    auto it = std::find(list.begin(), list.end(), user);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
  };
  if (u.large) {
    drop(large_);
  } else {
    for (std::int64_t x = u.range.x0; x <= u.range.x1; ++x)
      for (std::int64_t z = u.range.z0; z <= u.range.z1; ++z)
        if (int cell = Find(Key(x, z)); cell >= 0) drop(cells_[static_cast<std::size_t>(cell)]);
  }
  u.indexed = false;
  u.large = false;
  --count_;
}

int CellGrid::FindOrAdd(std::uint64_t key) {
  if (int cell = Find(key); cell >= 0) return cell;
  // Kept at most half full so probes stay short.
  if ((cells_.size() + 1) * 2 > slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = Hash(key) & mask;
  while (slots_[i].cell >= 0) i = (i + 1) & mask;
  slots_[i] = {key, static_cast<int>(cells_.size())};
  // A level's cell holds a few boxes: room for them at once, not by doubling from one.
  cells_.emplace_back().reserve(kInitialCellRoom);
  return slots_[i].cell;
}

void CellGrid::Grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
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
