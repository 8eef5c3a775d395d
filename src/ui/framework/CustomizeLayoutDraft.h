#pragma once
// The layout editor's working copy of one scheme's stored HUD positions. Moves, resizes and
// resets change only the draft; the editor commits its list when it is left. A control back at
// its default place at the default size loses its entry, so that only real changes are stored.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "ui/framework/SettingPosition.h"

namespace game {

class CustomizeLayoutDraft {
 public:
  CustomizeLayoutDraft(int scheme, const std::vector<SettingPosition>* stored);

  int Scheme = 0;

  int Count() const { return static_cast<int>(entries.size()); }
  bool TryGet(const std::string& id, SettingPosition& position) const;
  bool Has(const std::string& id) const { return Find(id) != nullptr; }
  // 1 for an unscaled entry and for no entry.
  float ScaleOf(const std::string& id) const;
  // `offset` and `defaultOffset` are stored offsets: distance from the side's edge, height.
  void Store(const std::string& id, int side, engine::Vec2 offset, float scale, int defaultSide,
             engine::Vec2 defaultOffset);
  void Place(const std::string& id, int side, engine::Vec2 offset, int defaultSide, engine::Vec2 defaultOffset) {
    Store(id, side, offset, ScaleOf(id), defaultSide, defaultOffset);
  }
  void SetScale(const std::string& id, float scale, int side, engine::Vec2 offset, int defaultSide,
                engine::Vec2 defaultOffset) {
    Store(id, side, offset, scale, defaultSide, defaultOffset);
  }
  void Remove(const std::string& id);
  void Clear() { entries.clear(); }
  std::vector<SettingPosition> ToList() const;

 private:
  const SettingPosition* Find(const std::string& id) const;
  std::vector<SettingPosition> entries;  // insertion order
};

}  // namespace game
