/*
 * Places one HUD group's controls and keeps repeated runs from adding up. Apply takes each entry
 * through a fixed order: choose the marker, look up the stored position, scale, set the look, then
 * place. PlaceAtSaved handles a stored position, and PlaceAtMarker takes over when there is none
 * or it cannot be used. Both move a control into the container above a group and shift it by the
 * difference between canvas points. Authored scales are shared by all layouts through a runtime
 * service. ArrangeTouchOrder reads the parents that placement assigns, so it belongs after Apply.
 */
#include "ui/framework/ControlSchemeButtonLayout.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "foundation/CustomPlatformUtils.h"
#include "player/Joystick.h"
#include "platform/services/DeviceFacts.h"
#include "ui/framework/ControlLayoutCatalog.h"
#include "ui/framework/ControlSafeArea.h"
#include "ui/framework/SettingPosition.h"

namespace game {

using engine::Vec2;
using engine::Vec3;
using engine::ui::RectTransform;

namespace {

// Authored local scales by object, recorded on first scaling for the rest of the run.
struct AuthoredScales {
  std::map<int, Vec3> byObject;
};

// Null at the root and also when the parent object has no RectTransform; upward walks end at
// either.
RectTransform* ParentRect(const RectTransform& rect) {
  engine::Transform* parent = rect.transform().parent();
  return parent ? parent->sceneObject().GetComponent<RectTransform>() : nullptr;
}

// Moves `control` under `parent` keeping its local values, and takes `anchorsOf`'s anchors while
// keeping its size.
void Reparent(RectTransform& control, RectTransform& parent, const RectTransform& anchorsOf) {
  if (control.transform().parent() != &parent.transform()) control.transform().SetParent(&parent.transform(), false);
  // Read before the anchors change and written back afterwards: with anchors that stand apart, the
  // same stored values would otherwise give another size.
  const Vec2 size = control.size();
  control.anchorMin = anchorsOf.anchorMin;
  control.anchorMax = anchorsOf.anchorMax;
  control.SetSize(size);
}

// Schemes 1 to 6 add an entry's customizedShift at a stored position; 0 and anything from 7 up do
// not.
bool SchemeUsesShift(ControlScheme scheme) { return static_cast<int>(scheme) >= 1 && static_cast<int>(scheme) <= 6; }

}  // namespace

std::string ControlSchemeButtonLayout::ButtonPosition::Id() const {
  if (!positionId.empty()) return positionId;
  return marker ? marker->sceneObject().GetName() : std::string();
}

Vec2 ControlSchemeButtonLayout::CanvasPoint(const RectTransform& rect) {
  return engine::ui::RectTransformUtility::CanvasPoint(rect);
}

// Adding the difference to the rectangle's own anchored position moves its canvas point by exactly
// that much, whatever its parents contribute. With canvas point x 300, anchored x 50 and target x
// 320, the anchored x becomes 70.
void ControlSchemeButtonLayout::SetCanvasPoint(RectTransform& rect, Vec2 point) {
  rect.SetAnchoredPosition(rect.anchoredPosition() + (point - CanvasPoint(rect)));
}

// Must run before the control's scale is first changed, because the first value seen is the one
// kept. With an authored 0.8 and a stored 1.5, every Apply yields 1.2; reading the live scale
// instead would give 1.8 on the second run.
Vec3 ControlSchemeButtonLayout::AuthoredScaleOf(RectTransform& control) {
  auto& scales = engine::Runtime::Current().Service<AuthoredScales>().byObject;
  const int id = control.sceneObject().GetInstanceID();
  auto found = scales.find(id);
  if (found == scales.end()) found = scales.emplace(id, control.transform().localScale()).first;
  return found->second;
}

// Without a catalogue item the stored scale is used unclamped. With one, MinScale must not exceed
// MaxScale, as std::clamp requires.
float ControlSchemeButtonLayout::EffectiveScale(const SettingPosition* saved, const CatalogItem* item) {
  if (!saved) return 1.0f;
  if (!item) return saved->Scale();
  return std::clamp(saved->Scale(), item->MinScale(), item->MaxScale());
}

bool ControlSchemeButtonLayout::UsesClassicLook(ControlScheme scheme, bool customized) {
  return static_cast<int>(scheme) < 7 && !customized;
}

// Stored movement on the right leaves the left side for swiping. Without a stored movement
// position the answer is false.
bool ControlSchemeButtonLayout::SwipesOnTheLeft(ControlScheme scheme, const SettingPosition* movement) {
  return static_cast<int>(scheme) <= 6 && movement && movement->side == SideRight;
}

// Searches every layout of the scheme, inactive objects included, since an inactive marker still
// matters: Apply reads its state to hide the controls. The first match in layout order wins.
RectTransform* ControlSchemeButtonLayout::FindOverride(const std::string& name, ControlScheme scheme,
                                                       const Layouts& layouts) {
  for (ControlSchemeButtonLayout* layout : layouts) {
    if (!layout || layout->controlScheme != scheme) continue;
    for (RectTransform* rect : layout->GetComponentsInChildren<RectTransform>(true))
      if (&rect->sceneObject() != &layout->sceneObject() && rect->sceneObject().GetName() == name) return rect;
  }
  return nullptr;
}

RectTransform* ControlSchemeButtonLayout::FindSideAlignment(ControlScheme scheme, const Layouts& layouts, int side) {
  for (ControlSchemeButtonLayout* layout : layouts) {
    if (!layout || layout->controlScheme != scheme) continue;
    RectTransform* rect = layout->GetComponent<RectTransform>();
    if (!rect) continue;
    // A group's side is judged by the midpoint of its horizontal anchors: 0 and 0 is left, while 0
    // and 1 gives 0.5 and counts as right. Any side value other than SideLeft asks for the right.
    const float middle = (rect->anchorMin.x + rect->anchorMax.x) / 2.0f;
    if ((side == SideLeft && middle < 0.5f) || (side != SideLeft && middle >= 0.5f)) return rect;
  }
  return nullptr;
}

// Returns `from` itself when no rectangle lies directly above it, and null only for a null `from`.
RectTransform* ControlSchemeButtonLayout::FindCanvasRect(RectTransform* from) {
  RectTransform* canvas = from;
  for (RectTransform* r = from; r; r = ParentRect(*r)) canvas = r;
  return canvas;
}

// Both looks write absolute values, so switching back and forth leaves no remainder. The position
// is touched only where setPosition asks for it.
void ControlSchemeButtonLayout::SetLook(const ButtonPosition& entry, bool classic) {
  for (const LookTransform& look : entry.looks) {
    RectTransform* target = look.target.Get();
    if (!target) continue;
    target->SetSize(classic ? look.classicSize : look.newSize);
    if (look.setPosition) target->SetAnchoredPosition(classic ? look.classicPosition : look.newPosition);
  }
}

void ControlSchemeButtonLayout::SetDefaultOnlyTouchAreas(const ButtonPosition& entry, bool active) {
  for (const auto& control : entry.controls) {
    if (!control) continue;
    if (engine::Transform* area = control->transform().Find(DefaultOnlyTouchAreaName))
      if (area->sceneObject().activeSelf() != active) area->sceneObject().SetActive(active);
  }
}

void ControlSchemeButtonLayout::Apply(ControlScheme scheme, const Layouts& layouts, const HideCallback& setHidden,
                                      const SavedLookup& savedLookup, const CatalogScheme* catalogScheme) {
  if (scheme != controlScheme) return;
  for (const ButtonPosition& entry : positions) {
    RectTransform* marker = entry.marker.Get();
    if (!marker) continue;
    if (CustomPlatformUtils::IsPCVersion())
      if (RectTransform* pc = FindOverride(marker->sceneObject().GetName() + PcSuffix, scheme, layouts)) marker = pc;
    // Only the marker's own active flag counts, not that of its parents. An inactive marker hides
    // the controls and also makes a stored position be ignored.
    const bool present = marker->sceneObject().activeSelf();
    for (const auto& control : entry.controls)
      if (control && setHidden) setHidden(control.Get(), !present);
    // The id comes from the entry, not from the marker chosen above, so a PC override shares the
    // stored position and catalogue item of its base entry.
    const std::string id = entry.Id();
    const SettingPosition* saved = present && savedLookup ? savedLookup(id) : nullptr;
    const CatalogItem* item = catalogScheme ? catalogScheme->Find(id) : nullptr;

    // Scale and look come before placement because ClampToUsableArea measures the control's size
    // and local scale when there is no catalogue item.
    const float scale = EffectiveScale(saved, item);
    for (const auto& control : entry.controls) {
      if (!control) continue;
      const Vec3 authored = AuthoredScaleOf(*control);
      control->transform().SetLocalScale({authored.x * scale, authored.y * scale, authored.z});
      for (Joystick* joystick : control->GetComponentsInChildren<Joystick>(true)) joystick->userScale = scale;
    }
    SetLook(entry, UsesClassicLook(scheme, saved != nullptr));
    SetDefaultOnlyTouchAreas(entry, saved == nullptr);
    if (!saved) {
      PlaceAtMarker(*marker, entry);
    } else if (!PlaceAtSaved(scheme, layouts, *saved, entry, item, scale)) {
      // The customised look was set in advance, so a failed placement has to restore the default
      // look and touch areas before falling back to the marker.
      SetLook(entry, UsesClassicLook(scheme, false));
      SetDefaultOnlyTouchAreas(entry, true);
      PlaceAtMarker(*marker, entry);
    }
  }
}

void ControlSchemeButtonLayout::PlaceAtMarker(RectTransform& marker, const ButtonPosition& entry) {
  // The group is taken from the marker rather than from this layout, so an override found in
  // another group brings that group's container and anchors with it.
  auto* group = marker.GetComponentInParent<ControlSchemeButtonLayout>(true);
  RectTransform* groupRect = group ? group->GetComponent<RectTransform>() : nullptr;
  RectTransform* container = groupRect ? ParentRect(*groupRect) : nullptr;
  if (!container) return;
  const Vec2 target = CanvasPoint(marker);
  for (const auto& control : entry.controls) {
    if (!control) continue;
    Reparent(*control, *container, *groupRect);
    SetCanvasPoint(*control, target);
  }
}

// The first test covers both a span that is too long and one that starts too low. In an area of 0
// to 100, 90 to 110 gives -10, -20 to 10 gives 20, and 30 to 180 gives -30.
float ControlSchemeButtonLayout::ClampShift(float min, float max, float areaMin, float areaMax) {
  if (max - min >= areaMax - areaMin || min < areaMin) return areaMin - min;
  if (max > areaMax) return areaMax - max;
  return 0.0f;
}

void ControlSchemeButtonLayout::ClampToUsableArea(RectTransform& control, RectTransform& canvasRect,
                                                  const CatalogItem* item, float scale) {
  const platform::IDeviceFacts& facts = platform::DeviceFacts::Get();
  const platform::SafeAreaRect safe = facts.SafeArea();
  const Vec2 canvasCentre = CanvasPoint(canvasRect);
  const Vec2 canvasSize = canvasRect.size();
  const engine::Rect canvas{canvasCentre.x - canvasSize.x / 2.0f, canvasCentre.y - canvasSize.y / 2.0f, canvasSize.x,
                            canvasSize.y};
  const engine::Rect usable =
      ControlSafeArea::Usable(canvas, {static_cast<float>(facts.NativeWidth()), static_cast<float>(facts.NativeHeight())},
                              {safe.x, safe.y, safe.width, safe.height});
  Vec2 centre = CanvasPoint(control), size;
  if (item) {
    // The clamp box is relative to the control's point, so its offset grows with the scale: a box
    // centre 10 to the right lies 15 to the right at scale 1.5.
    centre = centre + item->clampBox.center * scale;
    size = item->clampBox.size * scale;
  } else {
    // A mirrored control has a negative x scale, hence the absolute values; a negative size would
    // swap the ends of the span.
    const Vec3 s = control.transform().localScale();
    size = {control.size().x * std::fabs(s.x), control.size().y * std::fabs(s.y)};
  }
  const Vec2 shift{ClampShift(centre.x - size.x / 2.0f, centre.x + size.x / 2.0f, usable.x, usable.x + usable.width),
                   ClampShift(centre.y - size.y / 2.0f, centre.y + size.y / 2.0f, usable.y, usable.y + usable.height)};
  if (shift.x != 0.0f || shift.y != 0.0f) control.SetAnchoredPosition(control.anchoredPosition() + shift);
}

// The checks for a missing side group, container or control list come before any move, so those
// failures leave the controls where they were.
bool ControlSchemeButtonLayout::PlaceAtSaved(ControlScheme scheme, const Layouts& layouts, const SettingPosition& saved,
                                             const ButtonPosition& entry, const CatalogItem* item, float scale) {
  RectTransform* alignment = FindSideAlignment(scheme, layouts, saved.side);
  RectTransform* container = alignment ? ParentRect(*alignment) : nullptr;
  if (!container) return false;
  RectTransform* canvas = FindCanvasRect(container);
  if (!canvas || entry.controls.empty()) return false;
  // The canvas rectangle in its own space, its pivot at the centre.
  const Vec2 half = canvas->size() * 0.5f;
  // Stored x runs inward from the stored side and y upward from the bottom. On a 1000 by 500
  // canvas, right side with x 120 and y 80 gives (380, -170) from the centre.
  const Vec2 local{saved.side == SideLeft ? -half.x + saved.x : half.x - saved.x, -half.y + saved.y};
  const Vec2 target = CanvasPoint(*canvas) + local;
  bool placed = false;
  for (const auto& control : entry.controls) {
    if (!control) continue;
    Reparent(*control, *container, *alignment);
    SetCanvasPoint(*control, target);
    ClampToUsableArea(*control, *canvas, item, scale);
    // Added after clamping, so the clamp cannot cancel it at an edge. The test compares squared
    // length, so shifts shorter than 0.00001 are skipped.
    const Vec2 shift = entry.customizedShift;
    if (SchemeUsesShift(scheme) && shift.x * shift.x + shift.y * shift.y >= 1e-10f)
      control->SetAnchoredPosition(control->anchoredPosition() + shift * scale);
    placed = true;
  }
  return placed;
}

void ControlSchemeButtonLayout::ArrangeTouchOrder(ControlScheme scheme, const Layouts& layouts) {
  // Each control is put at index 0 in turn, so several controls of one entry under one parent end
  // up in reverse order.
  const auto firstAmongSiblings = [](const ButtonPosition& entry) {
    for (const auto& control : entry.controls)
      if (control && control->transform().parent()) control->transform().SetSiblingIndex(0);
  };
  // The attack/interact entries go first so that the movement controls, moved to index 0 later,
  // end up in front of them under a shared parent.
  for (ControlSchemeButtonLayout* layout : layouts) {
    if (!layout || layout->controlScheme != scheme) continue;
    for (const ButtonPosition& entry : layout->positions)
      if (entry.Id() == AttackInteractId && !entry.controls.empty()) firstAmongSiblings(entry);
  }
  std::vector<engine::Transform*> groups;
  engine::Transform* movementGroup = nullptr;
  for (ControlSchemeButtonLayout* layout : layouts) {
    if (!layout || layout->controlScheme != scheme || layout->positions.empty()) continue;
    if (engine::Transform* parent = layout->transform().parent())
      if (std::find(groups.begin(), groups.end(), parent) == groups.end()) groups.push_back(parent);
    for (const ButtonPosition& entry : layout->positions) {
      if (entry.Id() != MovementId) continue;
      for (const auto& control : entry.controls) {
        if (!control || !control->transform().parent()) continue;
        control->transform().SetSiblingIndex(0);
        movementGroup = control->transform().parent();
      }
    }
  }
  // Takes the last group that does not hold the movement control, which suits a scheme with two
  // groups.
  engine::Transform* other = nullptr;
  for (engine::Transform* group : groups)
    if (group != movementGroup) other = group;
  // Sibling indices compare only under one parent. With the other group at 2 and movement at 5,
  // movement takes 2 and the other slides to 3.
  if (movementGroup && other && movementGroup->parent() == other->parent() &&
      other->GetSiblingIndex() < movementGroup->GetSiblingIndex())
    movementGroup->SetSiblingIndex(other->GetSiblingIndex());
}

void ControlSchemeButtonLayout::PlaceMirrored(RectTransform& rect, Vec2 authored, bool mirrored, bool flip,
                                              RectTransform& area) {
  // Starting from the authored position each time keeps a repeated mirrored call from reflecting
  // the rectangle back.
  rect.SetAnchoredPosition(authored);
  if (flip) {
    Vec3 scale = rect.transform().localScale();
    scale.x = mirrored ? -std::fabs(scale.x) : std::fabs(scale.x);
    rect.transform().SetLocalScale(scale);
  }
  if (!mirrored) return;
  // The area's centre line is its pivot: reflect the rectangle's centre across it.
  const float centre = CanvasPoint(rect).x - CanvasPoint(area).x;
  // A centre 200 right of the line moves by -400 and ends 200 left of it.
  rect.SetAnchoredPosition(rect.anchoredPosition() + Vec2{-2.0f * centre, 0});
}

}  // namespace game
