#pragma once
// Builds an item's or a zone's editor picture from the catalogue's art layers: images, raw images
// and texts, each placed in the item's space; a mask layer holds the later layers it clips, and
// those keep their authored place although they sit below it.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "ui/framework/ControlLayoutCatalog.h"

namespace engine {
class Component;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace game {

class CustomizeLayoutArt {
 public:
  CustomizeLayoutArt() = delete;

  // The drawn graphics (images or texts) under `parent`, in layer order; `icon` replaces the
  // sprite of layers with an icon role.
  static std::vector<engine::Component*> Build(engine::ui::RectTransform& parent,
                                               const std::vector<LayoutArtLayer>& layers,
                                               const engine::SpritePtr& icon);
  // The colour of every layer that has content and is drawn, in the order of Build's result.
  static std::vector<engine::Color> BaseColors(const std::vector<LayoutArtLayer>& layers);
  // Places a graphic for its layer; inside a mask holder relative to the holder's layer.
  static void Place(engine::ui::RectTransform& rect, const LayoutArtLayer& layer, const LayoutArtLayer* holder);
};

}  // namespace game
