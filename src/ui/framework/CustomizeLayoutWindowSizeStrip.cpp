// The layout editor's size strip: minus, the size in percent, plus and a reset of the size target
// (the item selected last), or a hint without a target. A step is 10 percentage points within the
// item's catalogue range; a size that does not fit where the item stands moves it to the nearest
// valid place, and without one the press is refused and the percentage flashes red.
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "foundation/TomeLocalization.h"
#include "ui/framework/CustomizeLayoutSprites.h"
#include "ui/framework/CustomizeLayoutWindow.h"

namespace game {

using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using Geometry = ControlLayoutGeometry;

namespace {

// Makes a new object in the current runtime on every call, without looking for a child of that
// name; EnsureSizeStrip guards against building twice.
RectTransform& AddRectChild(engine::SceneObject& parent, const std::string& name) {
  engine::SceneObject& object = engine::Runtime::Current().CreateObject(name);
  object.transform().SetParent(&parent.transform(), false);
  return object.AddComponent<RectTransform>();
}

// Anchors the rect to its parent's corners, so it follows the parent's size. The insets are added
// at the lower left and upper right: {2, 0} and {-2, 0} narrow it by 2 on each side, while {-3,
// -3} and {3, 3} let it stand out by 3 all round.
void Stretch(RectTransform& rect, Vec2 insetMin, Vec2 insetMax) {
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.offsetMin = insetMin;
  rect.offsetMax = insetMax;
}

// The label takes no raycasts, so a press on the text goes to the button image behind it.
Text& AddLabel(engine::SceneObject& parent, const std::string& name, const engine::ui::FontPtr& font, int size,
               Vec2 insetMin, Vec2 insetMax) {
  RectTransform& rect = AddRectChild(parent, name);
  Stretch(rect, insetMin, insetMax);
  auto& text = rect.sceneObject().AddComponent<Text>();
  text.font = font;
  text.fontSize = size;
  text.alignment = engine::ui::TextAnchor::MiddleCenter;
  text.color = engine::Color::white();
  text.raycastTarget = false;
  return text;
}

engine::Color Faded(bool enabled) { return {1, 1, 1, enabled ? 1.0f : 0.35f}; }

// Repeated steps of 0.1 gather float error; rounding after each step keeps the scale on whole
// percents.
float RoundToHundredths(float value) { return std::nearbyint(value * 100.0f) / 100.0f; }

}  // namespace

// Builds the strip once; later calls return at once. Without a RectTransform on the window nothing
// is made, and a later call can try again.
void CustomizeLayoutWindow::EnsureSizeStrip() {
  if (sizeStrip) return;
  auto* own = GetComponent<RectTransform>();
  if (!own) return;
  const engine::ui::FontPtr font =
      hintText && hintText->font ? hintText->font : engine::ui::Font::Create("Built-in default");
  RectTransform& strip = AddRectChild(own->sceneObject(), "Size Strip");
  sizeStrip = &strip;
  RectTransform& controls = AddRectChild(strip.sceneObject(), "Controls");
  Stretch(controls, {}, {});
  sizeControls = &controls;

  // The direction is both the step passed on by the button and the key that sorts the parts below:
  // -1 and +1 resize, 0 resets, and NoDirection marks the percentage, which is no button.
  struct Element {
    const char* name;
    float x, width;
    std::string label;
    int direction;
  };
  // With centred pivots the four spans are -118 to -82, -76 to -26, -22 to 14 and 20 to 116. They
  // stay clear of each other by 4 to 6 units, so a wider element means moving its neighbours.
  const Element elements[] = {{"Minus", -100, 36, "-", -1},
                              {"Percent", -51, 50, "", NoDirection},
                              {"Plus", -4, 36, "+", +1},
                              {"Reset Button", 68, 96, TomeLocalization::GetTranslationText(ResetButtonKey), 0}};
  for (const Element& element : elements) {
    RectTransform& rect = AddRectChild(controls.sceneObject(), element.name);
    rect.SetSize({element.width, 34});
    rect.SetAnchoredPosition({element.x, 0});
    auto& image = rect.sceneObject().AddComponent<Image>();
    image.color = StripButtonColor;
    if (element.direction == NoDirection) {
      image.raycastTarget = false;
    } else {
      auto& button = rect.sceneObject().AddComponent<CustomizeLayoutSizeButton>();
      button.owner = this;
      button.direction = element.direction;
      // The focus frame is made before the label, so the label is the later sibling. It starts
      // hidden, and the button keeps the object to show it.
      RectTransform& frameRect = AddRectChild(rect.sceneObject(), "Focus");
      Stretch(frameRect, {-3, -3}, {3, 3});
      auto& frame = frameRect.sceneObject().AddComponent<Image>();
      frame.sprite = CustomizeLayoutSprites::OutlineBox();
      frame.type = Image::Type::Sliced;
      frame.color = CustomizeLayoutItem::FocusColor;
      frame.raycastTarget = false;
      frameRect.sceneObject().SetActive(false);
      button.focus = &frameRect.sceneObject();
      sizeButtons.emplace_back(&button);
    }
    Text& label = AddLabel(rect.sceneObject(), "Label", font, 24, {2, 0}, {-2, 0});
    label.horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
    label.text = element.label;
    // Keeps the image and label of each part for RefreshSizeStrip, which recolours them.
    switch (element.direction) {
      case -1:
        sizeMinus = &image, sizeMinusLabel = &label;
        break;
      case +1:
        sizePlus = &image, sizePlusLabel = &label;
        break;
      case 0:
        sizeReset = &image, sizeResetLabel = &label;
        break;
      default:
        sizeLabelButton = &image, sizeLabel = &label;
        break;
    }
  }
  // These lines use the pointers without a test, so the table above has to keep its Percent and
  // Reset rows.
  sizeLabelButton->color = engine::Color::clear();
  sizeLabel->fontSize = 18;
  // The reset text is translated and its length varies, so it wraps and shrinks between sizes 8
  // and 13 instead of overflowing as the other labels do.
  sizeResetLabel->horizontalOverflow = engine::ui::HorizontalWrapMode::Wrap;
  sizeResetLabel->resizeTextForBestFit = true;
  sizeResetLabel->resizeTextMinSize = 8;
  sizeResetLabel->resizeTextMaxSize = 13;
  // The hint fills the same area as the controls. RefreshSizeStrip sets its text and shows just
  // one of the two.
  Text& hint = AddLabel(strip.sceneObject(), "Hint", font, 14, {}, {});
  hint.resizeTextForBestFit = true;
  hint.resizeTextMinSize = 8;
  hint.resizeTextMaxSize = 14;
  sizeHint = &hint;
}

// The target is kept as an index, found by pointer distance, so it must point into entries. Null
// gives -1, which matches no entry and so clears every highlight.
void CustomizeLayoutWindow::SetSizeTarget(Entry* target) {
  sizeTarget = target ? static_cast<int>(target - entries.data()) : -1;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (CustomizeLayoutItem* view = entries[i].view.Get()) view->SetHighlighted(static_cast<int>(i) == sizeTarget);
  RefreshSizeStrip();
}

bool CustomizeLayoutWindow::StepSize(int direction) {
  // The stored index is checked against the present size of entries, which may have changed since
  // it was set.
  if (sizeTarget < 0 || sizeTarget >= static_cast<int>(entries.size())) return false;
  Entry& target = entries[static_cast<std::size_t>(sizeTarget)];
  return direction == 0 ? ResetEntry(target) : ResizeEntry(target, direction);
}

// Tries the new scale on the entry, looks for a valid centre, and writes to the draft only when
// one is found. The early return gives no flash; a press at the end of the range or without room
// does.
bool CustomizeLayoutWindow::ResizeEntry(Entry& entry, int direction) {
  if (editing >= 0 || !draft || !schemeData || !entry.item->CanResize()) return false;
  const CatalogItem& item = *entry.item;
  const float scale = entry.scale;
  // From 1.0 a plus gives 1.1; with a maximum of 1.05 it is clamped to 1.05, so the last step may
  // be shorter than the rest.
  const float wanted =
      std::clamp(RoundToHundredths(static_cast<float>(direction) * 0.1f + scale), item.MinScale(), item.MaxScale());
  // At the end of the range the clamp gives back the present scale, which counts as a refused
  // press.
  if (std::fabs(wanted - scale) < 0.001f) {
    Refuse();
    return false;
  }
  const int index = static_cast<int>(&entry - entries.data());
  const Vec2 oldCenter = entry.center;
  // The entry carries the new scale while the states are built and the place is searched. Only the
  // scale has changed by then, so putting it back is all a refusal has to undo.
  entry.scale = wanted;
  const int sideNow = Geometry::SideFor(entry.center.x, logical.x, entry.side);
  const Geometry::PlaceFunction place = PlaceFor(entry, wanted, sideNow);
  const std::vector<LayoutItemState> states = BuildStates();
  // The present centre, passed through place for the new size, is tried first; the wider search
  // runs only if that is not valid.
  Vec2 c = place(entry.center);
  if (!Geometry::IsValid(index, c, states, zones)) {
    Vec2 settled;
    if (!Geometry::TryFindSettledCenter(index, c, oldCenter, place, states, zones, settled)) {
      entry.scale = scale;
      Refuse();
      return false;
    }
    c = settled;
  }
  // Settling may have carried the item across the screen, so the side is worked out again from the
  // final centre. The stored offset is measured from that side, so the side must be known first.
  const int side = Geometry::SideFor(c.x, logical.x, sideNow);
  draft->Store(item.id, side, Geometry::ToOffset(side, c, logical.x), wanted, entry.defaultSide,
               Geometry::ToOffset(entry.defaultSide, entry.resolvedDefault, logical.x));
  // The entry is read back from the draft instead of being set here, so the two agree before the
  // visuals are refreshed.
  SyncEntryFromDraft(entry);
  RefreshVisuals();
  return true;
}

// Resetting means dropping the item's record from the draft and syncing the entry again. An item
// without a record gives false, with no flash.
bool CustomizeLayoutWindow::ResetEntry(Entry& entry) {
  if (editing >= 0 || !draft || !draft->Has(entry.item->id)) return false;
  draft->Remove(entry.item->id);
  SyncEntryFromDraft(entry);
  RefreshVisuals();
  return true;
}

// The deadline runs on unscaled time, so the flash also ends while the game's time scale is zero.
void CustomizeLayoutWindow::Refuse() {
  refusedUntil = engine::Time::unscaledTime() + RefusedSeconds;
  RefreshRefusedFlash();
}

// Picks the colour from the deadline alone and starts no timer, so it has to be called again after
// the deadline for the label to turn white.
void CustomizeLayoutWindow::RefreshRefusedFlash() {
  if (!sizeStrip || !sizeLabel) return;
  sizeLabel->color = engine::Time::unscaledTime() < refusedUntil ? InvalidTint : engine::Color::white();
}

// Derives the strip's whole look from the editing state, the target and the draft, so it can be
// called after any change to them.
void CustomizeLayoutWindow::RefreshSizeStrip() {
  if (!sizeStrip) return;
  const bool shown = editing < 0 && schemeData;
  sizeStrip->sceneObject().SetActive(shown);
  if (!shown) return;
  const Entry* target = sizeTarget >= 0 && sizeTarget < static_cast<int>(entries.size())
                            ? &entries[static_cast<std::size_t>(sizeTarget)]
                            : nullptr;
  if (sizeControls) sizeControls->sceneObject().SetActive(target != nullptr);
  if (sizeHint) sizeHint->sceneObject().SetActive(target == nullptr);
  if (!target) {
    if (sizeHint) sizeHint->text = TomeLocalization::GetTranslationText(SizeHintKey);
    RefreshRefusedFlash();
    return;
  }
  const CatalogItem& item = *target->item;
  const float s = target->scale;
  // The tolerance of 0.001 matches the one in ResizeEntry, so float error at a limit does not
  // leave a button looking active. An item that cannot be resized dims both minus and plus.
  const bool canGrow = item.CanResize() && s < item.MaxScale() - 0.001f;
  const bool atMinimum = !item.CanResize() || s <= item.MinScale() + 0.001f;
  const bool canReset = draft && draft->Has(item.id);
  // The buttons stay pressable in every case; only their look tells.
  if (sizeMinus) sizeMinus->color = atMinimum ? StripDisabledColor : StripButtonColor;
  if (sizePlus) sizePlus->color = canGrow ? StripButtonColor : StripDisabledColor;
  if (sizeReset) sizeReset->color = canReset ? StripButtonColor : StripDisabledColor;
  if (sizeMinusLabel) sizeMinusLabel->color = Faded(!atMinimum);
  if (sizePlusLabel) sizePlusLabel->color = Faded(canGrow);
  if (sizeResetLabel) {
    sizeResetLabel->color = Faded(canReset);
    sizeResetLabel->text = TomeLocalization::GetTranslationText(ResetButtonKey);
  }
  // Rounded, not cut off: 1.1 shows as 110%, even if the product falls a hair short.
  if (sizeLabel) sizeLabel->text = std::to_string(static_cast<int>(std::nearbyint(s * 100.0f))) + "%";
  RefreshRefusedFlash();
}

// Reads the strip's own flag, so it can be true while a parent is hidden.
bool CustomizeLayoutWindow::SizeStripVisible() const { return sizeStrip && sizeStrip->sceneObject().activeSelf(); }

// An unknown id gives false and leaves the present target as it was.
bool CustomizeLayoutWindow::SelectForResize(const std::string& id) {
  Entry* entry = Find(id);
  if (!entry) return false;
  SetSizeTarget(entry);
  return true;
}

// Acts on the named item directly; the size target and its highlight stay where they are.
bool CustomizeLayoutWindow::ResizeItem(const std::string& id, int direction) {
  Entry* entry = Find(id);
  if (!entry) return false;
  return direction == 0 ? ResetEntry(*entry) : ResizeEntry(*entry, direction);
}

// An unknown id reads as 1.0, so the result does not tell whether the item exists.
float CustomizeLayoutWindow::ScaleOfItem(const std::string& id) const {
  const Entry* entry = Find(id);
  return entry ? entry->scale : 1.0f;
}

bool CustomizeLayoutWindow::IsHighlighted(const std::string& id) const {
  const Entry* entry = Find(id);
  return entry && entry->view && entry->view->IsHighlighted();
}

bool CustomizeLayoutWindow::CanResetItem(const std::string& id) const { return draft && draft->Has(id); }

}  // namespace game
