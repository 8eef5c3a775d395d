#pragma once
// The layout editor's widgets: one movable HUD control on the mock HUD (its art, a focus frame
// while selected or chosen for resizing, dimming and tints, drags passed to the window) and one
// button of the size strip (a press steps the size, a held pointer repeats). Both ask the window
// for their gamepad neighbours.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

namespace engine {
class SceneObject;
}

namespace game {

class CustomizeLayoutWindow;
struct CatalogItem;

class CustomizeLayoutItem : public engine::ui::Selectable,
                            public engine::ui::IBeginDragHandler,
                            public engine::ui::IDragHandler,
                            public engine::ui::IEndDragHandler,
                            public engine::ui::IPointerEnterHandler,
                            public engine::ui::IPointerExitHandler,
                            public engine::ui::ICanvasRaycastFilter {
 public:
  static constexpr engine::Color FocusColor{0.357f, 0.961f, 0, 1};
  // The focus frame reaches this far beyond the shape.
  static constexpr float FocusMargin = 6;

  engine::Ref<CustomizeLayoutWindow> owner;
  int index = -1;
  std::string itemId;
  std::vector<engine::Ref<engine::Component>> layerGraphics;
  std::vector<engine::Color> baseColors;
  engine::Ref<engine::ui::CanvasGroup> group;
  engine::Ref<engine::SceneObject> focus;
  bool selected = false;
  // Hit-test insets from the rectangle's left, bottom, right and top edges.
  float hitInsetLeft = 0, hitInsetBottom = 0, hitInsetRight = 0, hitInsetTop = 0;

  void Setup(CustomizeLayoutWindow& window, int itemIndex, const CatalogItem& item, engine::ui::Image& hitArea,
             const engine::SpritePtr& icon);
  // Each layer keeps its own alpha; the tint's alpha has no effect.
  void SetVisual(engine::Color tint, float alpha);
  void SetInputEnabled(bool enabled);
  void RefreshFocus();
  // The item is the size strip's target (not the pointer's hover).
  bool IsHighlighted() const { return sizeTarget_; }
  void SetHighlighted(bool value);

  void OnSelect() override;
  void OnDeselect() override;
  engine::ui::Selectable* FindSelectableOnUp() override;
  engine::ui::Selectable* FindSelectableOnDown() override;
  engine::ui::Selectable* FindSelectableOnLeft() override;
  engine::ui::Selectable* FindSelectableOnRight() override;
  void OnPointerEnter(engine::ui::PointerEventData* eventData) override;
  void OnPointerExit(engine::ui::PointerEventData* eventData) override;
  void OnBeginDrag(engine::ui::PointerEventData* eventData) override;
  void OnDrag(engine::ui::PointerEventData* eventData) override;
  void OnEndDrag(engine::ui::PointerEventData* eventData) override;
  bool IsRaycastLocationValid(engine::Vec2 screenPoint, const engine::Camera* cam) override;

 private:
  engine::ui::Selectable* Neighbour(engine::Vec2 direction);
  bool sizeTarget_ = false;
};

class CustomizeLayoutSizeButton : public engine::ui::Selectable,
                                  public engine::ui::IPointerDownHandler,
                                  public engine::ui::IPointerUpHandler,
                                  public engine::ui::IPointerExitHandler {
 public:
  static constexpr float RepeatDelay = 0.45f;
  static constexpr float RepeatInterval = 0.12f;

  engine::Ref<CustomizeLayoutWindow> owner;
  int direction = 0;  // -1 smaller, +1 larger, 0 reset
  engine::Ref<engine::SceneObject> focus;
  bool held = false;
  float nextRepeat = 0;

  engine::ui::Selectable* FindSelectableOnUp() override;
  engine::ui::Selectable* FindSelectableOnDown() override;
  engine::ui::Selectable* FindSelectableOnLeft() override;
  engine::ui::Selectable* FindSelectableOnRight() override;
  void OnPointerDown(engine::ui::PointerEventData* eventData) override;
  void OnPointerUp(engine::ui::PointerEventData* eventData) override;
  void OnPointerExit(engine::ui::PointerEventData* eventData) override;
  void OnSelect() override;
  void OnDeselect() override;
  // A gamepad or keyboard submit: one step, never repeated.
  void OnSubmit() override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  engine::ui::Selectable* Neighbour(engine::Vec2 direction);
  void ShowFocus(bool shown);
};

}  // namespace game
