/*
 * Connects the editor's controls and size buttons to the window that owns them. Setup builds an
 * item's art, focus frame and hit area once; afterwards events change small flags and are passed
 * on to the window, which does the moving, resizing and neighbour search. The focus frame follows
 * two flags, selection and size target. A size button steps once on a press and then repeats from
 * Update while held. Calls to the window are guarded, so a widget without one does nothing or
 * falls back to a default.
 */
#include "ui/framework/CustomizeLayoutItem.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/CustomPlatformUtils.h"
#include "ui/framework/ControlLayoutGeometry.h"
#include "ui/framework/CustomizeLayoutArt.h"
#include "ui/framework/CustomizeLayoutSprites.h"
#include "ui/framework/CustomizeLayoutWindow.h"

namespace game {

using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;

namespace {

// Y grows upwards, as in the hit test below.
constexpr Vec2 Up{0, 1}, Down{0, -1}, Left{-1, 0}, Right{1, 0};

// A child that is drawn over its parent but never takes a touch.
engine::ui::Image& AddFrame(engine::SceneObject& parent, const std::string& name) {
  engine::SceneObject& object = engine::Runtime::Current().CreateObject(name);
  object.transform().SetParent(&parent.transform(), false);
  object.AddComponent<RectTransform>();
  auto& image = object.AddComponent<Image>();
  image.raycastTarget = false;
  return image;
}

}  // namespace

// ---- Item ----

void CustomizeLayoutItem::Setup(CustomizeLayoutWindow& window, int itemIndex, const CatalogItem& item, Image& hitArea,
                                const engine::SpritePtr& icon) {
  owner = &window;
  index = itemIndex;
  itemId = item.id;
  navigation.mode = engine::ui::NavigationMode::Automatic;
  hitArea.raycastTarget = true;
  const LayoutBox bounds = ControlLayoutGeometry::BoundsOf(item.shape);
  if (item.isMovement) {
    // Only touches inside the stick's shape hit it, not the whole editor frame.
    const Vec2 e = item.extent;
    // Each inset is the gap between an edge of the extent and the same edge of the shape's bounds.
    // With extent 200 wide and bounds 100 wide centred at x 10, left is 100 + (10 - 50) = 60 and
    // right is 100 - 10 - 50 = 40, which leaves the 100 in between.
    hitInsetLeft = e.x / 2 + (bounds.center.x - bounds.size.x / 2);
    hitInsetBottom = e.y / 2 + (bounds.center.y - bounds.size.y / 2);
    hitInsetRight = e.x / 2 - bounds.center.x - bounds.size.x / 2;
    hitInsetTop = e.y / 2 - bounds.center.y - bounds.size.y / 2;
  }
  // A group already on the object is reused, so there is no second one.
  engine::ui::CanvasGroup* canvasGroup = GetComponent<engine::ui::CanvasGroup>();
  group = canvasGroup ? canvasGroup : &sceneObject().AddComponent<engine::ui::CanvasGroup>();
  layerGraphics.clear();
  if (auto* rect = GetComponent<RectTransform>())
    for (engine::Component* graphic : CustomizeLayoutArt::Build(*rect, item.layers, icon))
      layerGraphics.emplace_back(graphic);
  // Must come from the same layers as the graphics, since SetVisual pairs the two lists by index.
  baseColors = CustomizeLayoutArt::BaseColors(item.layers);

  // Added after the art, so the frame is the later child and lies over it.
  Image& frame = AddFrame(sceneObject(), "Focus");
  frame.color = FocusColor;
  auto& frameRect = *frame.GetComponent<RectTransform>();
  // A shape of exactly one circle gets a ring; everything else gets a box around its bounds. A
  // radius of 40 gives a ring 2 * 40 + 6 = 86 across, so the margin is shared between the two
  // sides.
  if (item.shape.circles.size() == 1 && item.shape.boxes.empty()) {
    const LayoutCircle& circle = item.shape.circles.front();
    frame.sprite = CustomizeLayoutSprites::Ring();
    frameRect.SetSize({2 * circle.radius + FocusMargin, 2 * circle.radius + FocusMargin});
    frameRect.SetAnchoredPosition(circle.center);
  } else {
    frame.sprite = CustomizeLayoutSprites::OutlineBox();
    frame.type = Image::Type::Sliced;
    frameRect.SetSize(bounds.size + Vec2{FocusMargin, FocusMargin});
    frameRect.SetAnchoredPosition(bounds.center);
  }
  focus = &frame.sceneObject();
  // Hidden until RefreshFocus finds a reason to show it.
  frame.sceneObject().SetActive(false);
}

// Colours are computed from the base colours, not from the current ones, so repeated calls don't
// darken the art step by step. A tint of 0.5 on a base of 0.8 gives 0.4 each time. Dimming goes
// through the group's alpha instead.
void CustomizeLayoutItem::SetVisual(engine::Color tint, float alpha) {
  for (std::size_t i = 0; i < layerGraphics.size(); ++i) {
    engine::Component* graphic = layerGraphics[i].Get();
    // A graphic that is gone is skipped but keeps its index, so the others still match their
    // colours.
    if (!graphic) continue;
    const engine::Color base = i < baseColors.size() ? baseColors[i] : engine::Color::white();
    const engine::Color color{tint.r * base.r, tint.g * base.g, tint.b * base.b, base.a};
    if (auto* image = dynamic_cast<Image*>(graphic))
      image->color = color;
    else if (auto* text = dynamic_cast<engine::ui::Text*>(graphic))
      text->color = color;
  }
  if (group) group->alpha = alpha;
}

void CustomizeLayoutItem::SetInputEnabled(bool enabled) {
  if (!group) return;
  group->blocksRaycasts = enabled;
  group->interactable = enabled;
}

void CustomizeLayoutItem::RefreshFocus() {
  // Either flag is enough: an item that loses selection while it is the size target keeps its
  // frame.
  if (engine::SceneObject* frame = focus.Get()) frame->SetActive(selected || sizeTarget_);
}

void CustomizeLayoutItem::SetHighlighted(bool value) {
  sizeTarget_ = value;
  RefreshFocus();
}

void CustomizeLayoutItem::OnSelect() {
  // The flag and frame are up to date before the window is told, so its handler sees the new
  // state.
  selected = true;
  RefreshFocus();
  if (CustomizeLayoutWindow* window = owner.Get()) window->OnItemSelected(*this);
}

void CustomizeLayoutItem::OnDeselect() {
  selected = false;
  RefreshFocus();
}

// Replaces the search of the base class with the window's. Null means there is no neighbour to go
// to.
engine::ui::Selectable* CustomizeLayoutItem::Neighbour(Vec2 direction) {
  CustomizeLayoutWindow* window = owner.Get();
  return window ? window->FindNeighbourOf(this, direction) : nullptr;
}
engine::ui::Selectable* CustomizeLayoutItem::FindSelectableOnUp() { return Neighbour(Up); }
engine::ui::Selectable* CustomizeLayoutItem::FindSelectableOnDown() { return Neighbour(Down); }
engine::ui::Selectable* CustomizeLayoutItem::FindSelectableOnLeft() { return Neighbour(Left); }
engine::ui::Selectable* CustomizeLayoutItem::FindSelectableOnRight() { return Neighbour(Right); }

// A hidden cursor resting on an item (touch play) must not light it up.
void CustomizeLayoutItem::OnPointerEnter(engine::ui::PointerEventData*) {
  if (CustomPlatformUtils::IsCursorVisible()) highlighted = true;
}
// Cleared whether or not the cursor shows, since it may have been hidden after it entered.
void CustomizeLayoutItem::OnPointerExit(engine::ui::PointerEventData*) { highlighted = false; }

void CustomizeLayoutItem::OnBeginDrag(engine::ui::PointerEventData* eventData) {
  if (CustomizeLayoutWindow* window = owner.Get(); window && eventData) window->OnItemBeginDrag(*this, *eventData);
}
void CustomizeLayoutItem::OnDrag(engine::ui::PointerEventData* eventData) {
  if (CustomizeLayoutWindow* window = owner.Get(); window && eventData) window->OnItemDrag(*this, *eventData);
}
void CustomizeLayoutItem::OnEndDrag(engine::ui::PointerEventData* eventData) {
  if (CustomizeLayoutWindow* window = owner.Get(); window && eventData) window->OnItemEndDrag(*this, *eventData);
}

// Narrows the rectangle to the insets from Setup; for items other than the movement stick they
// stay 0 and the full rectangle counts. Without a window or rectangle nothing is filtered.
bool CustomizeLayoutItem::IsRaycastLocationValid(Vec2 screenPoint, const engine::Camera* cam) {
  CustomizeLayoutWindow* window = owner.Get();
  auto* rect = GetComponent<RectTransform>();
  if (!window || !rect) return true;
  // In the item's own space: the point in HUD space less the item's centre, undone by its scale.
  const engine::Vec3 scale = transform().localScale();
  const Vec2 offset = window->PointerToHud(cam, screenPoint) - rect->anchoredPosition();
  // At scale 2, a point 60 from the centre becomes 30 and hits a rectangle of half width 50. A
  // zero scale leaves the offset undivided.
  const Vec2 local{scale.x != 0 ? offset.x / scale.x : offset.x, scale.y != 0 ? offset.y / scale.y : offset.y};
  const Vec2 half = rect->size() * 0.5f;
  return local.x >= -half.x + hitInsetLeft && local.x <= half.x - hitInsetRight &&
         local.y >= -half.y + hitInsetBottom && local.y <= half.y - hitInsetTop;
}

// ---- Size button ----

void CustomizeLayoutSizeButton::Awake() { navigation.mode = engine::ui::NavigationMode::Automatic; }

// Unscaled time keeps the repeat going when game time is slowed or stopped.
void CustomizeLayoutSizeButton::Update() {
  CustomizeLayoutWindow* window = owner.Get();
  if (!held || !window || engine::Time::unscaledTime() < nextRepeat) return;
  // Counted from now, not from the missed moment, so a long frame gives one step and no burst
  // afterwards.
  nextRepeat = engine::Time::unscaledTime() + RepeatInterval;
  // The hold ends when the window refuses a step, and a new press is needed to go on.
  if (!window->StepSize(direction)) held = false;
}

// Otherwise a button disabled while held would go on stepping once it is enabled again.
void CustomizeLayoutSizeButton::OnDisable() { held = false; }

// The first step comes at once. A press at second 10 repeats at 10.45 at the earliest, then from
// 10.57 on.
void CustomizeLayoutSizeButton::OnPointerDown(engine::ui::PointerEventData*) {
  CustomizeLayoutWindow* window = owner.Get();
  if (!window) return;
  window->StepSize(direction);
  // Reset has direction 0 and is done once, so it isn't held.
  held = direction != 0;
  nextRepeat = engine::Time::unscaledTime() + RepeatDelay;
}

void CustomizeLayoutSizeButton::OnPointerUp(engine::ui::PointerEventData*) { held = false; }
// Sliding off the button ends the hold, and sliding back doesn't resume it.
void CustomizeLayoutSizeButton::OnPointerExit(engine::ui::PointerEventData*) { held = false; }

// Leaves `held` alone, so Update has nothing to repeat.
void CustomizeLayoutSizeButton::OnSubmit() {
  if (CustomizeLayoutWindow* window = owner.Get()) window->StepSize(direction);
}

void CustomizeLayoutSizeButton::ShowFocus(bool shown) {
  if (engine::SceneObject* frame = focus.Get()) frame->SetActive(shown);
}
void CustomizeLayoutSizeButton::OnSelect() { ShowFocus(true); }
// Moving the selection elsewhere also stops a running repeat.
void CustomizeLayoutSizeButton::OnDeselect() {
  ShowFocus(false);
  held = false;
}

// The same window search as for the items, so the selection can move between the strip and the HUD
// controls.
engine::ui::Selectable* CustomizeLayoutSizeButton::Neighbour(Vec2 dir) {
  CustomizeLayoutWindow* window = owner.Get();
  return window ? window->FindNeighbourOf(this, dir) : nullptr;
}
engine::ui::Selectable* CustomizeLayoutSizeButton::FindSelectableOnUp() { return Neighbour(Up); }
engine::ui::Selectable* CustomizeLayoutSizeButton::FindSelectableOnDown() { return Neighbour(Down); }
engine::ui::Selectable* CustomizeLayoutSizeButton::FindSelectableOnLeft() { return Neighbour(Left); }
engine::ui::Selectable* CustomizeLayoutSizeButton::FindSelectableOnRight() { return Neighbour(Right); }

}  // namespace game
