#pragma once
// The HUD layout catalogue: per control scheme the movable controls the layout editor offers,
// with their size limits and the part that must stay on screen. So far only what placing a
// stored layout reads.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "types/ControlScheme.h"

namespace game {

// A box of the layout: centre relative to a control's reference point, full width and height.
struct LayoutBox {
  engine::Vec2 center{};
  engine::Vec2 size{};
};

struct CatalogItem {
  std::string id;
  float minScale = 1.0f;
  float maxScale = 1.0f;
  // The part of the control that must stay inside the usable screen area; scaled with it.
  LayoutBox clampBox{};
  // Only a factor strictly between 0 and 1 (above 1 for the maximum) counts; anything else is 1.
  float MinScale() const { return minScale > 0.0f && minScale < 1.0f ? minScale : 1.0f; }
  float MaxScale() const { return maxScale > 1.0f ? maxScale : 1.0f; }
};

struct CatalogScheme {
  int scheme = 0;
  std::vector<CatalogItem> items;
  const CatalogItem* Find(const std::string& id) const {
    for (const CatalogItem& item : items)
      if (item.id == id) return &item;
    return nullptr;
  }
};

struct ControlLayoutCatalog {
  std::vector<CatalogScheme> schemes;
  const CatalogScheme* FindScheme(ControlScheme scheme) const {
    for (const CatalogScheme& entry : schemes)
      if (entry.scheme == static_cast<int>(scheme)) return &entry;
    return nullptr;
  }
};

}  // namespace game
