/*
 * Keeps a list of position entries, looked up by id in a linear search. Place and SetScale both go
 * through Store, which decides whether an entry is updated, added or dropped. Entries are copied
 * on the way in and out, so edits here don't reach the caller's list.
 */
#include "ui/framework/CustomizeLayoutDraft.h"

#include <cmath>

#include "ui/framework/ControlLayoutGeometry.h"

namespace game {

CustomizeLayoutDraft::CustomizeLayoutDraft(int scheme, const std::vector<SettingPosition>* stored) : Scheme(scheme) {
  if (!stored) return;
  for (const SettingPosition& position : *stored) entries.push_back(position.Clone());
}

// The pointer is into `entries`, so it must not be kept across Store, Remove or Clear.
const SettingPosition* CustomizeLayoutDraft::Find(const std::string& id) const {
  for (const SettingPosition& position : entries)
    if (position.id == id) return &position;
  return nullptr;
}

bool CustomizeLayoutDraft::TryGet(const std::string& id, SettingPosition& position) const {
  const SettingPosition* found = Find(id);
  if (!found) return false;
  position = *found;
  return true;
}

float CustomizeLayoutDraft::ScaleOf(const std::string& id) const {
  const SettingPosition* found = Find(id);
  return found ? found->Scale() : 1.0f;
}

void CustomizeLayoutDraft::Store(const std::string& id, int side, engine::Vec2 offset, float scale, int defaultSide,
                                 engine::Vec2 defaultOffset) {
  // Rounding comes before the comparison, so the value tested is the value that would be stored.
  const engine::Vec2 rounded = ControlLayoutGeometry::Round(offset);
  const float normalized = SettingPosition::NormalizeScale(scale);
  // Side, size and both offsets must all match the default; a normalised scale of 0 stands for the
  // default size.
  if (side == defaultSide && normalized == 0.0f &&
      std::fabs(rounded.x - defaultOffset.x) <= ControlLayoutGeometry::DefaultTolerance &&
      std::fabs(rounded.y - defaultOffset.y) <= ControlLayoutGeometry::DefaultTolerance) {
    Remove(id);
    return;
  }
  // An existing entry is changed where it stands, which keeps the order.
  for (SettingPosition& position : entries)
    if (position.id == id) {
      position.side = side;
      position.x = rounded.x;
      position.y = rounded.y;
      position.scale = normalized;
      return;
    }
  entries.emplace_back(id, side, rounded.x, rounded.y, normalized);
}

void CustomizeLayoutDraft::Remove(const std::string& id) {
  std::erase_if(entries, [&id](const SettingPosition& position) { return position.id == id; });
}

std::vector<SettingPosition> CustomizeLayoutDraft::ToList() const {
  std::vector<SettingPosition> copies;
  copies.reserve(entries.size());
  for (const SettingPosition& position : entries) copies.push_back(position.Clone());
  return copies;
}

}  // namespace game
