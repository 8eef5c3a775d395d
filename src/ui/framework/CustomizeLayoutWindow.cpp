/*
 * Runs an editor in which the controls of a scheme are moved about on a scaled mock HUD. Opening
 * loads the stored positions into a draft, and BuildView then derives zones, entries and views
 * from the catalog, the screen and that draft. One edit runs at a time, marked by `editing`:
 * BeginEdit starts it from a drag or a submit press, MoveEditingTo moves the entry, and EndEdit
 * either stores the new place in the draft or puts the entry back. CommitForClose hands the draft
 * to ControlSettingsService, and an outside change to the scheme is loaded by a later Update.
 */
#include "ui/framework/CustomizeLayoutWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/TomeLocalization.h"
#include "platform/input/InputMapping.h"
#include "platform/services/DeviceFacts.h"
#include "player/InputManager.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "ui/framework/ControlSchemeRuntime.h"
#include "ui/framework/ControlSettingsMerge.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/framework/CustomizeLayoutArt.h"
#include "ui/framework/CustomizeLayoutIcons.h"
#include "ui/framework/CustomizeLayoutSprites.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/framework/UINavigationWidgets.h"

namespace game {

using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;
using Geometry = ControlLayoutGeometry;

namespace {

RectTransform& AddRectChild(RectTransform& parent, const std::string& name) {
  engine::SceneObject& object = engine::Runtime::Current().CreateObject(name);
  object.transform().SetParent(&parent.transform(), false);
  return object.AddComponent<RectTransform>();
}

// An offset on the canvas in the units of the mock HUD: undone by the HUD's scale to the window
// and by the scales of the pages it stands on (the desktop edition draws them smaller).
Vec2 FromCanvasUnits(const RectTransform& hud, Vec2 offset) {
  const Vec2 scale = engine::ui::RectTransformUtility::ScaleInCanvas(hud);
  // A scale of zero leaves that component as it is instead of dividing by it. At a scale of 0.5 an
  // offset of (100, 50) becomes (200, 100).
  return {scale.x != 0 ? offset.x / scale.x : offset.x, scale.y != 0 ? offset.y / scale.y : offset.y};
}

// Anchored at the parent's bottom-left corner with the pivot at the centre: the anchored position
// is a point of HUD space.
void PlaceAtHudPoint(RectTransform& rect, Vec2 center, Vec2 size) {
  rect.anchorMin = rect.anchorMax = {0, 0};
  rect.offsetMin = rect.offsetMax = {};
  rect.SetSize(size);
  rect.SetAnchoredPosition(center);
}

void DestroyChildren(RectTransform* layer) {
  if (!layer) return;
  engine::Transform& parent = layer->transform();
  // Counting down keeps the remaining indices right even if a child leaves the parent at once.
  // Each child is switched off first, so it is out of use whenever its destruction takes effect.
  for (int i = parent.childCount() - 1; i >= 0; --i) {
    engine::SceneObject& child = parent.GetChild(i)->sceneObject();
    child.SetActive(false);
    engine::Runtime::Current().Destroy(&child);
  }
}

std::string Phrase(const char* key) { return TomeLocalization::GetTranslationText(key); }

bool NearlyEqual(float a, float b) {
  // The tolerance is a millionth of the larger value: 1000 and 1000.0005 count as equal, 1000 and
  // 1000.01 do not. The tiny second term keeps it above zero, because the comparison is strict and
  // 0 would otherwise differ from 0.
  const float tolerance =
      std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::denorm_min());
  return std::fabs(a - b) < tolerance;
}

}  // namespace

void CustomizeLayoutWindow::Open(CustomizeLayoutWindow& window, int schemeToEdit, const std::string& label) {
  // Has to come first, since both branches lead to the private Open, which reads the prepared
  // values: directly, or through OnEnable when the object becomes active.
  window.Prepare(schemeToEdit, label);
  engine::SceneObject& object = window.sceneObject();
  // Already open: opening again edits the prepared scheme from its stored state.
  if (object.activeInHierarchy() && window.enabled())
    window.Open();
  else
    object.SetActive(true);
}

void CustomizeLayoutWindow::Prepare(int schemeToEdit, const std::string& label) {
  preparedScheme = schemeToEdit;
  preparedLabel = label;
}

// ---- Opening and the view ----

void CustomizeLayoutWindow::Open() {
  // A second opening arrives here without a disable in between, so the earlier subscription must
  // go first or the handler would be registered twice.
  Unsubscribe();
  enabledFrame = engine::Time::frameCount();
  // The prepared values are used up here. A scheme below 1 means the preferred one, and clearing
  // both values makes a later plain enable open the preferred scheme under its default label, not
  // the one edited last.
  scheme = preparedScheme >= 1 ? preparedScheme : static_cast<int>(ControlSchemeRuntime::ResolvePreferred());
  label_ = !preparedLabel.empty() ? preparedLabel : "Scheme " + std::to_string(scheme);
  preparedScheme = 0;
  preparedLabel.clear();
  if (engine::ui::Text* name = schemeNameText.Get()) name->text = label_;
  restorePending = false;
  // Both are indices into the entries of the previous opening. The size target is dropped before
  // BuildView, which would otherwise carry it over by its id.
  editing = -1;
  sizeTarget = -1;
  schemeData = catalog ? catalog->FindScheme(scheme) : nullptr;
  if (!schemeData) engine::Log::Warning("CustomizeLayout: no catalog data for scheme " + std::to_string(scheme));
  LoadDraft();
  BuildView();
  Subscribe();
}

void CustomizeLayoutWindow::LoadDraft() {
  const std::optional<std::vector<SettingPosition>> stored =
      ControlSettingsService::Instance().GetCustomPositions(scheme);
  draft.emplace(scheme, stored ? &*stored : nullptr);
  // Taken from the draft's own list and not from the stored one, so a difference in form between
  // the two does not count as a change by the player.
  baseline = Canon(draft->ToList());
}

// Sorting by id makes the text independent of the list's order, so two lists with the same
// positions give the same text. IsDirty rests on that. The sort works on a copy and leaves the
// caller's list alone.
std::string CustomizeLayoutWindow::Canon(const std::vector<SettingPosition>& positions) {
  std::vector<SettingPosition> sorted = positions;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const SettingPosition& a, const SettingPosition& b) { return a.id < b.id; });
  std::string canon;
  for (const SettingPosition& position : sorted) canon += ControlSettingsMerge::Canon(position) + ";";
  return canon;
}

bool CustomizeLayoutWindow::IsDirty() const { return draft && Canon(draft->ToList()) != baseline; }

// Throws away the zones, entries and views and builds them again, also while the window is in use.
// The selected item and the size target are therefore remembered by id and looked up again
// afterwards. Pointers and indices into `entries` do not survive this call, so a running edit must
// be ended before it.
void CustomizeLayoutWindow::BuildView() {
  std::string selectedId, targetId;
  if (engine::ui::EventSystem* events = engine::ui::EventSystem::current())
    if (engine::SceneObject* selected = events->currentSelectedGameObject())
      if (auto* view = selected->GetComponent<CustomizeLayoutItem>(); view && view->owner.Get() == this)
        selectedId = view->itemId;
  if (sizeTarget >= 0 && sizeTarget < static_cast<int>(entries.size())) targetId = entries[sizeTarget].item->id;
  sizeTarget = -1;
  DestroyChildren(zoneArtLayer.Get());
  DestroyChildren(zoneOverlayLayer.Get());
  DestroyChildren(itemLayer.Get());
  entries.clear();
  zones.clear();
  zoneOverlays.clear();
  if (!catalog || !schemeData || !hudSpace) return;

  pc = CustomPlatformUtils::IsPCVersion();
  // The order matters: ApplyViewport sets the logical size, insets and usable area by which zones
  // and items are placed, and the items must exist before the size target can be found again and
  // validity can be judged.
  ApplyViewport();
  zones = Geometry::ResolveZones(catalog, logical);
  BuildZones();
  BuildItems();
  if (!targetId.empty()) SetSizeTarget(Find(targetId));
  PositionButtons();
  RefreshVisuals();
  RefreshHint();
  if (UINavigationDialogParent* dialog = dialogParent.Get(); dialog && !entries.empty())
    dialog->initialSelection = entries.front().view.Get();
  if (!selectedId.empty())
    if (Entry* entry = Find(selectedId); entry && entry->view)
      UINavigationManager::SetEventSystemSelectedObject(&entry->view->sceneObject());
}

void CustomizeLayoutWindow::ApplyViewport() {
  const platform::IDeviceFacts& facts = platform::DeviceFacts::Get();
  // The screen size, safe area and window width are recorded together with the layout derived from
  // them, because ViewportChanged compares against them to tell when that layout is out of date.
  lastScreen = {static_cast<float>(facts.NativeWidth()), static_cast<float>(facts.NativeHeight())};
  const platform::SafeAreaRect safe = facts.SafeArea();
  lastSafeArea = {safe.x, safe.y, safe.width, safe.height};
  const RectTransform* own = GetComponent<RectTransform>();
  lastWindowWidth = own ? own->rectSize().x : 0.0f;
  logical = catalog->hud.LogicalSize(pc, lastScreen);
  RectTransform& hud = *hudSpace;
  hud.anchorMin = hud.anchorMax = {0.5f, 0.5f};
  hud.offsetMin = hud.offsetMax = {};
  hud.SetSize(logical);
  // The HUD keeps its logical size and is scaled evenly to the window's width: a window 800 wide
  // for a logical width of 1600 gives 0.5. A logical width of 0 falls back to 1.
  const float k = logical.x > 0 ? lastWindowWidth / logical.x : 1.0f;
  hud.transform().SetLocalScale({k, k, 1});
  insets = ControlSafeArea::Insets(logical.x, lastScreen, lastSafeArea, true);
  usable = ControlSafeArea::Usable({0, 0, logical.x, logical.y}, lastScreen, lastSafeArea);
}

// Screen size and safe area are compared exactly, while the window's width gets a small tolerance
// so that rounding alone does not cause a rebuild, which would also break off an edit.
bool CustomizeLayoutWindow::ViewportChanged() const {
  const platform::IDeviceFacts& facts = platform::DeviceFacts::Get();
  if (static_cast<float>(facts.NativeWidth()) != lastScreen.x ||
      static_cast<float>(facts.NativeHeight()) != lastScreen.y)
    return true;
  const platform::SafeAreaRect safe = facts.SafeArea();
  if (engine::Rect{safe.x, safe.y, safe.width, safe.height} != lastSafeArea) return true;
  const RectTransform* own = GetComponent<RectTransform>();
  return !NearlyEqual(own ? own->rectSize().x : 0.0f, lastWindowWidth);
}

void CustomizeLayoutWindow::BuildZones() {
  for (const CatalogZone& zone : catalog->zones) {
    const LayoutZoneInstance instance = Geometry::ResolveZone(zone, logical);
    // A circle uses its width for both sides, so the height given in the catalog has no effect on
    // it.
    const Vec2 size = zone.kind == LayoutZoneKind::Circle ? Vec2{zone.size.x, zone.size.x} : zone.size;
    if (!zone.layers.empty() && zoneArtLayer) {
      RectTransform& art = AddRectChild(*zoneArtLayer, "Art " + zone.name);
      PlaceAtHudPoint(art, instance.center, size);
      auto& image = art.sceneObject().AddComponent<Image>();
      image.color = engine::Color::clear();
      // Neither this image nor the overlay below is a raycast target, so zones do not take presses
      // meant for the items.
      image.raycastTarget = false;
      CustomizeLayoutArt::Build(art, zone.layers, nullptr);
    }
    if (zoneOverlayLayer) {
      RectTransform& overlay = AddRectChild(*zoneOverlayLayer, "Zone " + zone.name);
      PlaceAtHudPoint(overlay, instance.center, size);
      auto& image = overlay.sceneObject().AddComponent<Image>();
      image.sprite = zone.kind == LayoutZoneKind::Circle ? CustomizeLayoutSprites::FilledCircle()
                                                         : CustomizeLayoutSprites::FilledBox();
      image.color = ZoneOverlayColor;
      image.raycastTarget = false;
      zoneOverlays.emplace_back(&overlay.sceneObject());
    }
  }
  // Hidden until RefreshVisuals shows the layer for the length of an edit.
  if (zoneOverlayLayer) zoneOverlayLayer->sceneObject().SetActive(false);
}

void CustomizeLayoutWindow::BuildItems() {
  const std::map<std::string, std::string> icons = CustomizeLayoutIcons::ForPlayer();
  if (!itemLayer) return;
  for (const CatalogItem& item : schemeData->items) {
    const CatalogPlacement& placement = item.PlacementFor(pc);
    if (placement.hidden) continue;
    Entry entry;
    entry.item = &item;
    entry.defaultSide = placement.side;
    entry.resolvedDefault =
        Geometry::ResolveDefault(placement, insets, catalog->leftSafeAreaShift, catalog->rightSafeAreaShift, logical.x);
    RectTransform& rect = AddRectChild(*itemLayer, "Item " + item.id);
    PlaceAtHudPoint(rect, entry.resolvedDefault, item.extent);
    auto& hitArea = rect.sceneObject().AddComponent<Image>();
    hitArea.color = {1, 1, 1, 0};
    auto& view = rect.sceneObject().AddComponent<CustomizeLayoutItem>();
    const auto icon = icons.find(item.id);
    const engine::SpritePtr sprite =
        icon != icons.end() && !icon->second.empty() ? engine::Sprite::Create(icon->second, nullptr) : nullptr;
    // The index passed is the one this entry gets from the push_back below. Hidden placements were
    // skipped earlier and leave no gap, so IndexOf can go from the view back to its entry.
    view.Setup(*this, static_cast<int>(entries.size()), item, hitArea, sprite);
    // The movement stick is drawn under the others.
    if (item.isMovement) rect.transform().SetSiblingIndex(0);
    entry.view = &view;
    entries.push_back(entry);
  }
  for (Entry& entry : entries) SyncEntryFromDraft(entry);
}

// Derives the entry's scale, centre and side from the draft, or from the catalog default at scale
// 1 if the draft has nothing for the item. The draft itself is not changed, so a place that has to
// be pulled into the current usable area stays stored as it was.
void CustomizeLayoutWindow::SyncEntryFromDraft(Entry& entry) {
  SettingPosition position;
  if (draft && draft->TryGet(entry.item->id, position)) {
    // The scale is settled first because the box used for clamping the centre grows and shrinks
    // with it.
    entry.scale = std::clamp(position.Scale(), entry.item->MinScale(), entry.item->MaxScale());
    entry.center = Geometry::Clamp(Geometry::ToHud(position.side, {position.x, position.y}, logical.x),
                                   Geometry::Scaled(entry.item->clampBox, entry.scale), usable);
    entry.side = position.side;
  } else {
    entry.scale = 1;
    entry.center = entry.resolvedDefault;
    entry.side = entry.defaultSide;
  }
  PlaceView(entry);
}

void CustomizeLayoutWindow::PlaceView(Entry& entry) {
  CustomizeLayoutItem* view = entry.view.Get();
  if (!view) return;
  if (auto* rect = view->GetComponent<RectTransform>()) rect->SetAnchoredPosition(entry.center);
  view->transform().SetLocalScale({entry.scale, entry.scale, 1});
}

void CustomizeLayoutWindow::PlaceOnZone(RectTransform& rect, const std::string& zoneName, bool resize) {
  const CatalogZone* zone = catalog ? catalog->FindZone(zoneName) : nullptr;
  if (!zone) return;
  // With both anchors on one point, the offset is measured from that point and the size is the
  // real size, not a margin to the parent.
  rect.anchorMin = rect.anchorMax = zone->anchor;
  rect.SetAnchoredPosition(zone->offset);
  if (resize) rect.SetSize(zone->size);
}

void CustomizeLayoutWindow::PositionButtons() {
  // The toolbar and the size strip take the size of their zones, while the close button is only
  // moved and keeps its own.
  if (RectTransform* bar = toolbar.Get()) PlaceOnZone(*bar, ControlLayoutCatalog::ToolbarZone, true);
  if (engine::ui::Button* close = closeButton.Get())
    if (auto* rect = close->GetComponent<RectTransform>()) PlaceOnZone(*rect, ControlLayoutCatalog::CloseZone, false);
  if (catalog->FindZone(ControlLayoutCatalog::SizeStripZone)) {
    EnsureSizeStrip();
    if (sizeStrip) PlaceOnZone(*sizeStrip, ControlLayoutCatalog::SizeStripZone, true);
  }
}

// The states stand in the same order as `entries`, which IsEntryValid needs because it uses one
// index for both. Shape and extent are multiplied by the scale, so an enlarged item takes up more
// room.
std::vector<LayoutItemState> CustomizeLayoutWindow::BuildStates() const {
  std::vector<LayoutItemState> states;
  states.reserve(entries.size());
  for (const Entry& entry : entries)
    states.push_back({entry.item->id, entry.item->isMovement, false, Geometry::Scaled(entry.item->shape, entry.scale),
                      entry.item->extent * entry.scale, entry.center, entry.resolvedDefault, entry.scale});
  return states;
}

bool CustomizeLayoutWindow::IsEntryValid(int index, const std::vector<LayoutItemState>& states) const {
  return Geometry::IsValid(index, entries[static_cast<std::size_t>(index)].center, states, zones);
}

void CustomizeLayoutWindow::RefreshVisuals() {
  const std::vector<LayoutItemState> states = BuildStates();
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    CustomizeLayoutItem* view = entries[static_cast<std::size_t>(i)].view.Get();
    if (!view) continue;
    const bool valid = IsEntryValid(i, states);
    // During an edit the other items are dimmed and take no input, whatever their own validity.
    // With no edit running, an item on an invalid place still shows the invalid tint.
    if (editing >= 0 && editing != i) {
      view->SetVisual(engine::Color::white(), DimmedAlpha);
      view->SetInputEnabled(false);
      continue;
    }
    const engine::Color tint = !valid ? InvalidTint : editing == i ? ValidTint : engine::Color::white();
    view->SetVisual(tint, 1);
    view->SetInputEnabled(true);
  }
  if (RectTransform* overlays = zoneOverlayLayer.Get()) overlays->sceneObject().SetActive(editing >= 0);
  RefreshSizeStrip();
}

void CustomizeLayoutWindow::RefreshHint() {
  RefreshSizeStrip();
  engine::ui::Text* hint = hintText.Get();
  if (!hint) return;
  hint->text = Phrase(UINavigationManager::IsMenuNavigationPossible() ? HintControllerKey : HintTouchKey);
  hint->sceneObject().SetActive(editing < 0);
}

// ---- Editing ----

void CustomizeLayoutWindow::SetEditButtonsInteractable(bool interactable) {
  if (engine::ui::Button* reset = resetButton.Get()) reset->interactable = interactable;
  if (engine::ui::Button* close = closeButton.Get()) close->interactable = interactable;
}

bool CustomizeLayoutWindow::BeginEdit(int index, bool byPointer) {
  // A second edit is refused, since it would overwrite the start place to which EndEdit returns
  // the first item.
  if (editing >= 0 || index < 0 || index >= static_cast<int>(entries.size())) return false;
  const Entry& entry = entries[static_cast<std::size_t>(index)];
  editing = index;
  editingByPointer = byPointer;
  // Lets ReadInput give up the edit once no joystick is left. Edits begun by pointer, or while
  // menu navigation was not possible, are not tied to a joystick.
  editStartedWithJoystick = !byPointer && UINavigationManager::IsMenuNavigationPossible();
  startCenter = entry.center;
  startSide = entry.side;
  // During an edit, cancel is meant for the edit and not for the dialog. EndEdit lifts the ban, so
  // each edit has to finish there.
  if (UINavigationManager::IsInstanceSet()) UINavigationManager::Instance().SetDialogCancelForbidden(true);
  SetEditButtonsInteractable(false);
  RefreshVisuals();
  RefreshHint();
  return true;
}

ControlLayoutGeometry::PlaceFunction CustomizeLayoutWindow::PlaceFor(const Entry& entry, float scale, int side) const {
  const LayoutBox box = Geometry::Scaled(entry.item->clampBox, scale);
  const engine::Rect area = usable;
  const float width = logical.x;
  // Everything is captured by value, so the function depends on neither the entry nor the window.
  // It takes the same steps as MoveEditingTo, so a settled centre is clamped and snapped just like
  // a dragged one.
  return [box, area, width, side](Vec2 point) {
    const Vec2 c = Geometry::Clamp(point, box, area);
    return Geometry::Snap(Geometry::SideFor(c.x, width, side), c, width);
  };
}

void CustomizeLayoutWindow::MoveEditingTo(Vec2 candidate) {
  if (editing < 0) return;
  Entry& entry = entries[static_cast<std::size_t>(editing)];
  // Clamping comes first so that side and snapping are worked out from a place the item can really
  // have. `entry.side` keeps its old value until EndEdit, so TryGetItem reports the side from
  // before the move during an edit.
  const Vec2 c = Geometry::Clamp(candidate, Geometry::Scaled(entry.item->clampBox, entry.scale), usable);
  entry.center = Geometry::Snap(Geometry::SideFor(c.x, logical.x, startSide), c, logical.x);
  PlaceView(entry);
  RefreshVisuals();
}

void CustomizeLayoutWindow::EndEdit(bool accept) {
  // Without an edit this does nothing, so callers can use it as a cancel without asking first.
  if (editing < 0) return;
  const int index = editing;
  Entry& entry = entries[static_cast<std::size_t>(index)];
  bool valid = IsEntryValid(index, BuildStates());
  // A drop on an invalid place looks for a valid centre, given both the drop point and the start.
  // If none is found, the item goes back to its start as if the edit had not been accepted.
  if (accept && !valid) {
    const std::vector<LayoutItemState> states = BuildStates();
    Vec2 settled;
    if (Geometry::TryFindSettledCenter(index, entry.center, startCenter, PlaceFor(entry, entry.scale, startSide),
                                       states, zones, settled)) {
      entry.center = settled;
      PlaceView(entry);
      valid = IsEntryValid(index, BuildStates());
    }
  }
  // The limit is on the squared distance, so a move of up to 0.01 units counts as none. Picking an
  // item up and putting it straight back therefore writes nothing to the draft.
  if (accept && valid && (entry.center - startCenter).SqrMagnitude() > 0.0001f) {
    const std::string& id = entry.item->id;
    const int side = Geometry::SideFor(entry.center.x, logical.x, startSide);
    draft->Store(id, side, Geometry::ToOffset(side, entry.center, logical.x), draft->ScaleOf(id), entry.defaultSide,
                 Geometry::ToOffset(entry.defaultSide, entry.resolvedDefault, logical.x));
    // Reads the entry back from the draft, so that the view shows what was kept and `entry.side`
    // catches up with the move.
    SyncEntryFromDraft(entry);
  } else {
    entry.center = startCenter;
    entry.side = startSide;
    PlaceView(entry);
  }
  // Cleared before the refresh calls below, which read it to decide on dimming, zone overlays and
  // the hint.
  editing = -1;
  if (UINavigationManager::IsInstanceSet()) UINavigationManager::Instance().SetDialogCancelForbidden(false);
  SetEditButtonsInteractable(true);
  RefreshVisuals();
  RefreshHint();
}

bool CustomizeLayoutWindow::BeginEditing(const std::string& id) {
  const Entry* entry = Find(id);
  // Find returns a pointer into `entries`, so its distance from the start of the vector is the
  // index.
  return entry && BeginEdit(static_cast<int>(entry - entries.data()), false);
}

bool CustomizeLayoutWindow::TryGetItem(const std::string& id, Vec2& hudCenter, int& side, bool& valid) const {
  const Entry* entry = Find(id);
  if (!entry) {
    hudCenter = {};
    side = 0;
    valid = false;
    return false;
  }
  hudCenter = entry->center;
  side = entry->side;
  valid = IsEntryValid(static_cast<int>(entry - entries.data()), BuildStates());
  return true;
}

int CustomizeLayoutWindow::IndexOf(const CustomizeLayoutItem* view) const {
  if (!view || view->owner.Get() != this || view->index < 0 || view->index >= static_cast<int>(entries.size()))
    return -1;
  // A view from an earlier build may still carry an index that is in range, so the entry must also
  // point back at this very view. Otherwise a stale view would move some other item.
  return entries[static_cast<std::size_t>(view->index)].view.Get() == view ? view->index : -1;
}

Vec2 CustomizeLayoutWindow::PointerToHud(const engine::Camera* camera, Vec2 screenPoint) const {
  const RectTransform* hud = hudSpace.Get();
  if (!hud) return {};
  Vec2 local;
  engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*hud, screenPoint, camera, local);
  // The local point is measured from the HUD's middle, and half the logical size moves the origin
  // to the bottom-left corner. At scale 0.5 and a logical size of 1600 by 900, (100, 50) becomes
  // (200, 100) and then (1000, 550).
  return FromCanvasUnits(*hud, local) + logical * 0.5f;
}

void CustomizeLayoutWindow::OnItemBeginDrag(CustomizeLayoutItem& view, const engine::ui::PointerEventData& eventData) {
  const int index = IndexOf(&view);
  if (editing >= 0 || index < 0 || !BeginEdit(index, true)) return;
  pointerId = eventData.pointerId;
  // Measured from where the press began, so the item does not jump under the pointer. With the
  // centre at (500, 300) and the press at (490, 310) the offset is (10, -10), and a pointer at
  // (600, 310) asks for a centre at (610, 300).
  grabOffset = entries[static_cast<std::size_t>(index)].center -
               PointerToHud(eventData.pressEventCamera, eventData.pressPosition);
}

void CustomizeLayoutWindow::OnItemDrag(CustomizeLayoutItem& view, const engine::ui::PointerEventData& eventData) {
  // Only the pointer that began the drag moves the item. Events of a second finger are dropped, as
  // are drags during an edit begun by submit.
  if (editing < 0 || !editingByPointer || IndexOf(&view) != editing || eventData.pointerId != pointerId) return;
  MoveEditingTo(PointerToHud(eventData.pressEventCamera, eventData.position) + grabOffset);
}

void CustomizeLayoutWindow::OnItemEndDrag(CustomizeLayoutItem& view, const engine::ui::PointerEventData& eventData) {
  if (editing < 0 || !editingByPointer || IndexOf(&view) != editing || eventData.pointerId != pointerId) return;
  EndEdit(true);
}

void CustomizeLayoutWindow::OnItemSelected(CustomizeLayoutItem& view) {
  const int index = IndexOf(&view);
  if (index >= 0) SetSizeTarget(&entries[static_cast<std::size_t>(index)]);
}

// ---- Frames ----

void CustomizeLayoutWindow::Update() {
  if (!catalog || !schemeData) return;
  if (ViewportChanged()) {
    // Must come before the rebuild: `editing` and the start centre belong to the old entries and
    // the old logical size.
    EndEdit(false);
    BuildView();
  }
  if (SizeStripVisible()) RefreshRefusedFlash();
  if (restorePending && editing < 0) ApplyRestore();
  // No input is read in the frame of opening or the one after it: opened in frame 100, the window
  // first reads in frame 102. A press that opened it is thus not also taken as picking up an item.
  if (engine::Time::frameCount() <= enabledFrame + 1) return;
  if (!input) {
    platform::InputSystem* system = platform::InputSystem::Find();
    if (system && system->isReady()) input = system->GetPlayer(0);
  }
  if (input) ReadInput();
}

void CustomizeLayoutWindow::ReadInput() {
  if (editing < 0) {
    if (!InputManager::WasSubmitActionDown(input)) return;
    engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    engine::SceneObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    const int index = IndexOf(selected ? selected->GetComponent<CustomizeLayoutItem>() : nullptr);
    if (index >= 0) BeginEdit(index, false);
    // Returning here keeps the submit press that starts an edit from accepting it in the same
    // frame.
    return;
  }
  // Checked before the pointer test below, so cancel also breaks off a drag.
  if (InputManager::WasCancelActionDown(input)) {
    EndEdit(false);
    return;
  }
  if (editingByPointer) return;
  if (editStartedWithJoystick && input->joystickCount() == 0) {
    EndEdit(false);
    return;
  }
  Vec2 v{AutoTestVirtualActions::GetAxis(input, "UIHorizontal"), AutoTestVirtualActions::GetAxis(input, "UIVertical")};
  const float length = v.Magnitude();
  // Below the dead zone the stick counts as still. Above a length of 1 it is shortened, so a
  // diagonal is no faster: (0.8, 0.8) has length 1.13 and becomes about (0.71, 0.71).
  if (length < DeadZone)
    v = {};
  else if (length > 1)
    v = v * (1.0f / length);
  if (v.x != 0 || v.y != 0) {
    const Entry& entry = entries[static_cast<std::size_t>(editing)];
    // Full deflection at the default speed of 300 moves the item 5 units in a frame of 1/60
    // second. Unscaled time keeps it moving while game time is slowed or stopped.
    MoveEditingTo(entry.center + v * (controllerSpeed * engine::Time::unscaledDeltaTime()));
  }
  // An invalid place cannot be accepted by submit.
  if (InputManager::WasSubmitActionDown(input) && IsEntryValid(editing, BuildStates())) EndEdit(true);
}

void CustomizeLayoutWindow::OnDisable() {
  Unsubscribe();
  EndEdit(false);
  // EndEdit returns early when no edit runs, so the buttons are released here in either case.
  SetEditButtonsInteractable(true);
}

void CustomizeLayoutWindow::OnApplicationFocus(bool focused) {
  if (!focused) EndEdit(false);
}

void CustomizeLayoutWindow::OnApplicationPause(bool paused) {
  if (paused) CommitForClose();
}

// ---- Reset, commit and restore ----

void CustomizeLayoutWindow::OnResetClicked() {
  if (editing >= 0 || !draft) return;
  // Only the draft is emptied; the stored positions stay until the next commit. With nothing in
  // the draft, each entry falls back to its default place and scale 1.
  draft->Clear();
  for (Entry& entry : entries) SyncEntryFromDraft(entry);
  RefreshVisuals();
}

bool CustomizeLayoutWindow::CommitForClose() {
  // The order matters. A pending restore replaces the draft, which must not happen during an edit,
  // and it has to come before the commit, or the old draft would be written over the positions
  // that were changed elsewhere.
  EndEdit(false);
  if (restorePending) ApplyRestore();
  CommitDraft();
  return true;
}

void CustomizeLayoutWindow::CommitDraft() {
  if (!draft || !schemeData) return;
  const std::vector<SettingPosition> positions = draft->ToList();
  ControlSettingsService::Instance().CommitLayout(scheme, positions);
  // The committed state becomes the new baseline, so a window that stays open after a pause is no
  // longer dirty and can take over outside changes again.
  baseline = Canon(positions);
}

void CustomizeLayoutWindow::ApplyRestore() {
  restorePending = false;
  LoadDraft();
  // Positions affect neither the zones nor the set of items, so bringing the entries up to date is
  // enough and the views can stay.
  for (Entry& entry : entries) SyncEntryFromDraft(entry);
  RefreshVisuals();
}

void CustomizeLayoutWindow::Subscribe() {
  // The handler only raises a flag; the restore itself waits for a frame without an edit.
  changedToken_ = ControlSettingsService::Instance().ChangedExternally.Add(
      [this](const ControlSettingsService::ReconcileResult& result) {
        const auto& schemes = result.layoutSchemes;
        // A draft with uncommitted changes is kept, and the outside change is then not loaded.
        // Changes to other schemes are ignored.
        if (std::find(schemes.begin(), schemes.end(), scheme) != schemes.end() && !IsDirty()) restorePending = true;
      });
}

void CustomizeLayoutWindow::Unsubscribe() {
  // A token of 0 stands for no subscription, so repeated calls do no harm. The handler holds a
  // pointer to this window and must be removed before the window goes away.
  if (changedToken_ != 0 && ControlSettingsService::IsInstanceSet())
    ControlSettingsService::Instance().ChangedExternally.Remove(changedToken_);
  changedToken_ = 0;
}

// ---- Navigation ----

engine::ui::Selectable* CustomizeLayoutWindow::FindNeighbourOf(engine::ui::Selectable* from, Vec2 direction) {
  // During an edit there is no neighbour, so the directions move the item and not the selection.
  if (editing >= 0 || !from) return nullptr;
  // These three lists run in parallel, one slot for each candidate. An entry without a view keeps
  // its slot but is marked as not enabled.
  std::vector<engine::ui::Selectable*> candidates;
  std::vector<Vec2> centers;
  std::vector<bool> enabled;
  for (const Entry& entry : entries) {
    CustomizeLayoutItem* view = entry.view.Get();
    candidates.push_back(view);
    centers.push_back(entry.center);
    enabled.push_back(view && view->sceneObject().activeInHierarchy() && view->enabled());
  }
  const RectTransform* hud = hudSpace.Get();
  const auto addButton = [&](engine::ui::Selectable* button) {
    if (!button || !hud) return;
    const auto* rect = button->GetComponent<RectTransform>();
    if (!rect) return;
    // Buttons lie outside the item layer, so their centres are converted from canvas to HUD space.
    // Only then can their distances be compared with those of the items.
    const Vec2 local =
        engine::ui::RectTransformUtility::CanvasPoint(*rect) - engine::ui::RectTransformUtility::CanvasPoint(*hud);
    candidates.push_back(button);
    centers.push_back(FromCanvasUnits(*hud, local) + logical * 0.5f);
    enabled.push_back(button->sceneObject().activeInHierarchy() && button->enabled() && button->IsInteractable());
  };
  addButton(resetButton.Get());
  addButton(closeButton.Get());
  for (const auto& button : sizeButtons) addButton(button.Get());
  const auto found = std::find(candidates.begin(), candidates.end(), from);
  // A selectable that is neither an item nor one of the added buttons has no position to search
  // from.
  if (found == candidates.end()) return nullptr;
  const int target =
      Geometry::FindNeighbour(static_cast<int>(found - candidates.begin()), centers, &enabled, direction);
  return target >= 0 ? candidates[static_cast<std::size_t>(target)] : nullptr;
}

CustomizeLayoutWindow::Entry* CustomizeLayoutWindow::Find(const std::string& id) {
  for (Entry& entry : entries)
    if (entry.item->id == id) return &entry;
  return nullptr;
}

const CustomizeLayoutWindow::Entry* CustomizeLayoutWindow::Find(const std::string& id) const {
  for (const Entry& entry : entries)
    if (entry.item->id == id) return &entry;
  return nullptr;
}

}  // namespace game
