/*
 * Turns a list of art layers into scene objects under one parent and lists the colours they start
 * with. Build walks the layers in order, creates an object with an image or a text for each, and
 * hands it to Place. Layers marked as masks are remembered so that later ones can be parented to
 * them. BaseColors applies the same filter as Build, so index i in both results means the same
 * layer.
 */
#include "ui/framework/CustomizeLayoutArt.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

using engine::Vec2;
using engine::Vec3;
using engine::ui::RectTransform;

// Layer values are in item space. Without a holder they are applied as they are; with one they are
// converted first, because the parent's transform will be applied on top.
void CustomizeLayoutArt::Place(RectTransform& rect, const LayoutArtLayer& layer, const LayoutArtLayer* holder) {
  rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
  if (!holder) {
    rect.offsetMin = rect.offsetMax = {};
    rect.SetSize(layer.size);
    rect.SetAnchoredPosition(layer.center);
    rect.transform().SetLocalRotation(engine::Quat::Euler(layer.rotation));
    rect.transform().SetLocalScale(layer.scale);
    return;
  }
  // Undo the holder's rotation and scale, so the layer keeps its place in the item's space.
  const engine::Quat holderInverse = engine::Quat::Euler(holder->rotation).Inverse();
  // The offset between the centres, turned into the holder's unrotated axes.
  const Vec3 local = holderInverse * Vec3{layer.center.x - holder->center.x, layer.center.y - holder->center.y, 0};
  // A zero scale can't be undone, so the value is then kept undivided.
  const auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
  rect.offsetMin = rect.offsetMax = {};
  rect.SetSize(layer.size);
  // With an unrotated holder at x 100 and scale 2, a layer at x 120 gets 20 / 2 = 10, and a layer
  // scale of 1 becomes 0.5.
  rect.SetAnchoredPosition({divide(local.x, holder->scale.x), divide(local.y, holder->scale.y)});
  rect.transform().SetLocalScale({divide(layer.scale.x, holder->scale.x), divide(layer.scale.y, holder->scale.y), 1});
  rect.transform().SetLocalRotation(holderInverse * engine::Quat::Euler(layer.rotation));
}

std::vector<engine::Component*> CustomizeLayoutArt::Build(RectTransform& parent, const std::vector<LayoutArtLayer>& layers,
                                                          const engine::SpritePtr& icon) {
  std::vector<engine::Component*> drawn;
  // Indexed like `layers`. An entry stays null for a layer that is no mask or was skipped, and
  // layers that name it then go straight under `parent`.
  std::vector<RectTransform*> holders(layers.size(), nullptr);
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const LayoutArtLayer& layer = layers[i];
    if (!layer.HasContent()) continue;
    // Only an earlier mask layer can clip.
    const bool clipped = layer.maskIndex >= 0 && static_cast<std::size_t>(layer.maskIndex) < i &&
                         holders[static_cast<std::size_t>(layer.maskIndex)];
    RectTransform& container = clipped ? *holders[static_cast<std::size_t>(layer.maskIndex)] : parent;
    const std::string name = (layer.isMask ? "Mask " : "Layer ") + std::to_string(i);
    engine::SceneObject& object = engine::Runtime::Current().CreateObject(name);
    object.transform().SetParent(&container.transform(), false);
    auto& rect = object.AddComponent<RectTransform>();
    // A layer that isn't drawn still gets its object, because it may be a holder, but its graphic
    // is white and left out of the result.
    const engine::Color color = layer.IsDrawn() ? layer.color : engine::Color::white();
    engine::Component* graphic = nullptr;
    if (layer.sprite || layer.texture) {
      auto& image = object.AddComponent<engine::ui::Image>();
      // A raw texture is drawn whole, as a sprite of all of it.
      const bool useIcon = layer.iconRole != LayoutIconRole::None && icon;
      // The hero's icon wins over the layer's sprite, and the sprite over the texture. A text
      // layer is not affected by the icon.
      image.sprite = useIcon ? icon : layer.sprite ? layer.sprite : engine::Sprite::Create(name, layer.texture);
      image.color = color;
      graphic = &image;
    } else {
      auto& text = object.AddComponent<engine::ui::Text>();
      text.text = layer.text;
      text.font = layer.font;
      text.color = color;
      graphic = &text;
    }
    // The holder passed here must be the layer of the object chosen as container, or the
    // conversion would undo the wrong transform.
    Place(rect, layer, clipped ? &layers[static_cast<std::size_t>(layer.maskIndex)] : nullptr);
    if (layer.isMask) holders[i] = &rect;
    if (layer.IsDrawn()) drawn.push_back(graphic);
  }
  return drawn;
}

// Keep this condition equal to Build's, or tints would be mixed with the wrong layer's colour.
std::vector<engine::Color> CustomizeLayoutArt::BaseColors(const std::vector<LayoutArtLayer>& layers) {
  std::vector<engine::Color> colors;
  for (const LayoutArtLayer& layer : layers)
    if (layer.HasContent() && layer.IsDrawn()) colors.push_back(layer.color);
  return colors;
}

}  // namespace game
