#pragma once
// Debug markers over the doors and chests that need or give a key: a copy of the interface
// owner's marker template in the key's colour, while its marker switch is on.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "types/CustomItemType.h"

namespace game {

struct KeyMarkers {
  // The marker colour of a key type; false for a type that is no key.
  static bool ColorOf(CustomItemType keyType, engine::Color& color);
  // Under `parent`, the model at `height` and scaled by `scale`; nothing without a key colour,
  // a parent, the owner, its switch or its template.
  static void Add(engine::Transform* parent, CustomItemType keyType, float height, float scale);
};

}  // namespace game
