// The linking rules of the navigation manager: which registered widgets take part in gamepad
// navigation, and how each is linked to its neighbours.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/framework/UINavigationWidgets.h"
#include "ui/framework/UITab.h"

namespace game {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::ui::NavigationMode;
using engine::ui::Selectable;

namespace {

// Null and liveness are tested first, since the later tests read the widget.
bool Usable(Selectable* w) {
  return w && w->IsAlive() && w->sceneObject().activeInHierarchy() && w->interactable && w->enabled();
}

// These widgets get explicit neighbours in a full relink; the others are left to automatic
// navigation.
bool IsValueWidget(Selectable* w) {
  return dynamic_cast<engine::ui::Slider*>(w) || dynamic_cast<engine::ui::Scrollbar*>(w) ||
         dynamic_cast<engine::ui::InputField*>(w);
}

// The walk starts at the object itself, so a root counts as below itself.
bool IsBelow(const SceneObject& o, const SceneObject& root) {
  for (const SceneObject* p = &o; p; p = p->parentObject())
    if (p == &root) return true;
  return false;
}

bool Contains(const std::vector<engine::Ref<Selectable>>& list, const Selectable* w) {
  return std::any_of(list.begin(), list.end(), [w](const engine::Ref<Selectable>& r) { return r.Get() == w; });
}

// Degrees per radian as the search has always counted them.
constexpr float kDegreesPerRadian = 57.29578f;
// Measured to either side of the direction. Cones of neighbouring directions overlap: a widget at
// 45 degrees can be reached by both up and right, one at 90 degrees to a direction not by that
// direction.
constexpr float kMaxConeAngle = 75.0f;

}  // namespace

bool UINavigationManager::IsSelectableOnHUDView(Selectable* widget) {
  if (!Usable(widget)) return false;
  // The tag may sit on the widget or on any ancestor.
  for (const SceneObject* o = &widget->sceneObject(); o; o = o->parentObject())
    if (o->CompareTag("HUD")) return true;
  return false;
}

bool UINavigationManager::IsSelectable(Selectable* widget, bool checkVisibility) {
  if (!Usable(widget)) return false;
  // Without a current dialog, being usable is enough. With one, the dialog found for the widget
  // must be exactly the current one.
  if (!checkVisibility || !currentNavigationDialog.Get()) return true;
  UINavigationDialogParent* root = GetClosestUINavigationInitialSelection(widget);
  return root && root == currentNavigationDialog.Get();
}

// Applies only while the current dialog restricts navigation to its children; tabs may be exempted
// by the dialog's own flag.
bool UINavigationManager::IsRestricted(Selectable* widget) {
  UINavigationDialogParent* dialog = currentNavigationDialog.Get();
  if (!widget || !widget->IsAlive() || !dialog || !dialog->navigationRestrictToChildren) return false;
  if (dynamic_cast<UITab*>(widget) && dialog->navigationRestrictionAllowTab) return false;
  return !IsBelow(widget->sceneObject(), dialog->sceneObject());
}

void UINavigationManager::SetNoneNavigation(Selectable* widget) {
  if (widget && widget->IsAlive() && widget->navigation.mode != NavigationMode::None)
    widget->navigation.mode = NavigationMode::None;
}

void UINavigationManager::SetAutomaticNavigation(Selectable* widget) {
  if (widget && widget->IsAlive() && widget->navigation.mode != NavigationMode::Automatic)
    widget->navigation.mode = NavigationMode::Automatic;
}

void UINavigationManager::SetExplicitNavigation(Selectable* widget, bool automatic) {
  if (!widget || !widget->IsAlive()) return;
  // A fresh record replaces the old one whole, so no earlier link survives a switch to automatic.
  engine::ui::Navigation record;
  if (automatic) {
    record.mode = NavigationMode::Automatic;
  } else {
    record.mode = NavigationMode::Explicit;
    record.selectOnUp = GetClosestElementInDirection(widget, {0, 1});
    record.selectOnDown = GetClosestElementInDirection(widget, {0, -1});
    record.selectOnLeft = GetClosestElementInDirection(widget, {-1, 0});
    record.selectOnRight = GetClosestElementInDirection(widget, {1, 0});
  }
  widget->navigation = record;
}

// Rebuilds the visible list from the registry in one pass and links in a second. They cannot be
// merged: the neighbour search reads the visible list, and a slider linked early would miss
// widgets listed after it.
void UINavigationManager::UpdateAllNavigations() {
  ++relinkCount;
  visibleUiElements.clear();
  for (const auto& ref : allUiElements) {
    Selectable* widget = ref.Get();
    if (!widget) continue;  // destroyed: left in the registry, skipped
    // HUD widgets are taken out before the dialog tests, so they are never linked, nor offered as
    // neighbours.
    if (IsSelectableOnHUDView(widget)) {
      SetNoneNavigation(widget);
      continue;
    }
    // A tab's dialog membership is never checked: the sheet's tab bar lies outside its pages.
    if (!IsSelectable(widget, dynamic_cast<UITab*>(widget) == nullptr) || IsRestricted(widget)) {
      SetNoneNavigation(widget);
      continue;
    }
    visibleUiElements.emplace_back(widget);
  }
  for (const auto& ref : visibleUiElements) {
    Selectable* widget = ref.Get();
    if (IsValueWidget(widget)) SetExplicitNavigation(widget, false);
    else SetAutomaticNavigation(widget);
  }
  isUpdateScheduled = false;
}

// Brings a single widget up to date and registers it if it is new. Links of other widgets are not
// recomputed here, so an explicit link elsewhere changes only when its own widget is updated.
// `automatic` matters for value widgets alone.
void UINavigationManager::UpdateNavigationAndVisibleElements(Selectable* widget, bool automatic, bool checkSameDialog) {
  if (!widget || !widget->IsAlive()) return;
  if (!Contains(allUiElements, widget)) {
    allUiElements.emplace_back(widget);
    Register(widget);
  }
  const bool hidden = !IsSelectable(widget, checkSameDialog) || IsRestricted(widget);
  if (!Contains(visibleUiElements, widget)) {
    if (hidden) {
      SetNoneNavigation(widget);
      return;
    }
    visibleUiElements.emplace_back(widget);
  } else if (hidden) {
    // Leaving the list also keeps the widget from being found as a neighbour in later searches.
    std::erase_if(visibleUiElements, [widget](const engine::Ref<Selectable>& r) { return r.Get() == widget; });
    SetNoneNavigation(widget);
    return;
  }
  if (IsValueWidget(widget)) SetExplicitNavigation(widget, automatic);
  else SetAutomaticNavigation(widget);
}

// Scores the visible widgets inside the cone and returns the lowest score. With no candidate it
// returns the widget itself, so the explicit link points back and the selection stays put.
Selectable* UINavigationManager::GetClosestElementInDirection(Selectable* widget, Vec2 direction) {
  const auto* rect = widget->sceneObject().GetComponent<engine::ui::RectTransform>();
  const Vec3 start = rect ? GetEdgePosition(*rect, direction, true) : widget->transform().position();
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const auto& ref : visibleUiElements) {
    Selectable* candidate = ref.Get();
    if (!candidate || candidate == widget) continue;
    const Vec3 centre = candidate->transform().position();
    const Vec2 offset{centre.x - start.x, centre.y - start.y};
    const float d = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // A candidate lying on the start point has no direction. The zero vector gives a dot product
    // of 0, hence 90 degrees, and the cone test drops it.
    const Vec2 unit = d > 0.00001f ? Vec2{offset.x / d, offset.y / d} : Vec2{0, 0};
    // Rounding can push the product slightly past 1, where acos would return NaN.
    const float dot = std::clamp(direction.x * unit.x + direction.y * unit.y, -1.0f, 1.0f);
    const float angle = std::acos(dot) * kDegreesPerRadian;
    if (angle > kMaxConeAngle) continue;
    // Nearness counts four times as much as straightness (squared distance against degrees).
    const float score = 2.0f * d * d + 0.5f * angle;
    // A candidate at distance 2 and 60 degrees scores 8 + 30 = 38 and beats one straight ahead at
    // distance 5, which scores 50. On a tie the earlier one in the list stays.
    if (score < bestScore) {
      bestScore = score;
      best = candidate;
    }
  }
  return best ? best : widget;
}

// Gives a point from the centre towards an edge, in world units through the accumulated scale. A
// 200 by 100 rectangle at scale 1 facing right yields 100 units from the centre, or 50 with
// `offsetFromEdge`, which halves the reach. A zero direction yields the centre.
Vec3 UINavigationManager::GetEdgePosition(const engine::ui::RectTransform& rect, Vec2 direction, bool offsetFromEdge) {
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  const Vec2 dir = length > 0.00001f ? Vec2{direction.x / length, direction.y / length} : Vec2{0, 0};
  const Vec3 centre = rect.transform().position();
  const Vec3 scale = rect.transform().lossyScale();
  const Vec2 size = rect.rectSize();
  float halfWidth = size.x * scale.x * 0.5f;
  float halfHeight = size.y * scale.y * 0.5f;
  if (offsetFromEdge) {
    halfWidth *= 0.5f;
    halfHeight *= 0.5f;
  }
  return {centre.x + dir.x * halfWidth, centre.y + dir.y * halfHeight, centre.z};
}

}  // namespace game
