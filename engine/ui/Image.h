#pragma once
// UI image widget: a sprite drawn with a tint; a filled image draws only `fillAmount` (0 to 1) of
// itself, growing from its fill origin along its fill method. Headless: all are plain state that
// tests read.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine::ui {

class Image : public Component {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  // The origins of a vertical fill.
  enum class OriginVertical { Bottom = 0, Top = 1 };

  SpritePtr sprite;
  Color color = Color::white();
  float fillAmount = 1.0f;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  OriginVertical fillOrigin = OriginVertical::Bottom;
  bool preserveAspect = false;
  // Whether the image takes pointer hits (headless: only remembered).
  bool raycastTarget = true;
  // Drawn with this material instead of the default one when set.
  std::shared_ptr<Material> material;
};

}  // namespace engine::ui
