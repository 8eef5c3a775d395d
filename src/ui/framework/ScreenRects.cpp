/*
 * Turns top-left, y-down design boxes into centre-anchored engine rectangles and keeps the root
 * canvas scaled to the real screen. ScreenCanvas prepares the root, and its fit component
 * recomputes scale and size on every frame. Place does the coordinate conversion that the lists,
 * columns, rows and dialogs build on. It reads the parent's size at the moment of the call, so a
 * parent has to be placed before its children. Paths that name no object are logged and skipped.
 */
#include "ui/framework/ScreenRects.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/render/Display.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "ui/framework/UIPlatformScaler.h"

namespace game::layout {

namespace {

// Looks at direct children only; among children of the same name the first one wins.
engine::SceneObject* ChildNamed(engine::SceneObject& parent, std::string_view name) {
  for (const auto& child : parent.childObjects())
    if (child->GetName() == name) return child.get();
  return nullptr;
}

}  // namespace

// Does nothing until canvas and rectangle are set and the screen has a positive size, since the
// logarithms below need positive ratios. Without a scaler the reference size and an even blend are
// used.
void ScreenCanvasFit::Fit(int width, int height) {
  engine::ui::RectTransform* r = rect.Get();
  engine::ui::Canvas* c = canvas.Get();
  if (!r || !c || width <= 0 || height <= 0) return;
  const engine::ui::CanvasScaler* s = scaler.Get();
  const engine::Vec2 reference = s ? s->referenceResolution : engine::Vec2{kReferenceWidth, kReferenceHeight};
  const float match = s ? s->matchWidthOrHeight : 0.5f;
  if (reference.x <= 0 || reference.y <= 0) return;
  // The blend of the width's and the height's scale in log space, as a canvas scaler does.
  const float byWidth = std::log2(static_cast<float>(width) / reference.x);
  const float byHeight = std::log2(static_cast<float>(height) / reference.y);
  // For a 3840 x 1080 screen and a 1920 x 1080 reference the logs are 1 and 0. An even blend gives
  // a scale of about 1.414 and a root of about 2715 x 764; with `expand` the smaller log gives
  // scale 1 and a root of 3840 x 1080.
  const float scale = expand ? std::exp2(std::min(byWidth, byHeight)) : std::exp2(byWidth + (byHeight - byWidth) * match);
  c->scaleFactor = scale;
  // Read before the resize, because the comparison below needs the old size to tell whether
  // anything changed.
  const engine::Vec2 before = r->size();
  r->SetSize({static_cast<float>(width) / scale, static_cast<float>(height) / scale});
  // What follows the canvas's width hears of a change, as a canvas scaler's resize tells it.
  if (before.x != r->size().x || before.y != r->size().y)
    if (auto* adjuster = GetComponent<WidescreenCanvasAdjuster>()) adjuster->OnRectTransformDimensionsChange();
}

void ScreenCanvasFit::Awake() {
  const engine::Screen& screen = engine::Screen::Current();
  Fit(screen.width, screen.height);
}

void ScreenCanvasFit::Update() {
  const engine::Screen& screen = engine::Screen::Current();
  Fit(screen.width, screen.height);
}

// Reuses components that are already there, so it can be called again on the same root: that
// resets the scaler and the size to the reference and leaves `expand` alone. The root keeps the
// reference size until the next Fit.
engine::ui::RectTransform& ScreenCanvas(engine::SceneObject& root) {
  engine::ui::Canvas* canvas = root.GetComponent<engine::ui::Canvas>();
  if (!canvas) canvas = &root.AddComponent<engine::ui::Canvas>();
  engine::ui::CanvasScaler* scaler = root.GetComponent<engine::ui::CanvasScaler>();
  if (!scaler) scaler = &root.AddComponent<engine::ui::CanvasScaler>();
  scaler->uiScaleMode = engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {kReferenceWidth, kReferenceHeight};
  scaler->matchWidthOrHeight = 0.5f;
  engine::ui::RectTransform* rect = root.GetComponent<engine::ui::RectTransform>();
  if (!rect) rect = &root.AddComponent<engine::ui::RectTransform>();
  rect->SetSize({kReferenceWidth, kReferenceHeight});
  ScreenCanvasFit* fit = root.GetComponent<ScreenCanvasFit>();
  if (!fit) fit = &root.AddComponent<ScreenCanvasFit>();
  // These references are set only after the component was added, so an Awake that runs during the
  // adding finds them empty and Fit returns; the next Update then does the sizing.
  fit->canvas = canvas;
  fit->scaler = scaler;
  fit->rect = rect;
  return *rect;
}

engine::Vec2 SizeOf(engine::SceneObject& object) {
  const auto* rect = object.GetComponent<engine::ui::RectTransform>();
  // An object without a rectangle measures zero, which is why the callers here run RectOf on a
  // parent before asking for its size.
  if (!rect) return {0, 0};
  const engine::Vec2 size = rect->rectSize();
  // A root stretched over nothing (its size comes with the screen) counts as the reference one.
  const engine::SceneObject* parent = object.parentObject();
  if ((!parent || !parent->GetComponent<engine::ui::RectTransform>()) && (size.x <= 0 || size.y <= 0))
    return {kReferenceWidth, kReferenceHeight};
  return size;
}

engine::ui::RectTransform& RectOf(engine::SceneObject& object) {
  if (auto* rect = object.GetComponent<engine::ui::RectTransform>()) return *rect;
  engine::SceneObject* parent = object.parentObject();
  // Climbs until an ancestor has a rectangle, then fills in the missing ones from the top down, so
  // that each new one can copy a size that already exists.
  if (parent) RectOf(*parent);
  engine::ui::RectTransform& rect = object.AddComponent<engine::ui::RectTransform>();
  rect.SetSize(parent ? SizeOf(*parent) : engine::Vec2{kReferenceWidth, kReferenceHeight});
  return rect;
}

engine::ui::RectTransform& Place(engine::SceneObject& object, Box box) {
  engine::SceneObject* parent = object.parentObject();
  if (parent) RectOf(*parent);
  const engine::Vec2 size = parent ? SizeOf(*parent) : engine::Vec2{kReferenceWidth, kReferenceHeight};
  engine::ui::RectTransform* rect = object.GetComponent<engine::ui::RectTransform>();
  if (!rect) rect = &object.AddComponent<engine::ui::RectTransform>();
  rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
  // Moves the origin from the top-left corner to the centre and flips y. In a 1920 x 1080 parent
  // the box {100, 50, 400, 200} gets offsets from (-860, 290) to (-460, 490).
  rect->offsetMin = {box.x - size.x * 0.5f, size.y * 0.5f - (box.y + box.h)};
  rect->offsetMax = {box.x + box.w - size.x * 0.5f, size.y * 0.5f - box.y};
  return *rect;
}

engine::ui::RectTransform& PinToSide(engine::SceneObject& object, int side) {
  engine::ui::RectTransform& rect = RectOf(object);
  engine::SceneObject* parent = object.parentObject();
  const float width = parent ? SizeOf(*parent).x : kReferenceWidth;
  const float anchor = side == 0 ? 0.0f : 1.0f;
  // The same place measured from the edge.
  const float shift = width * (anchor - rect.anchorMin.x);
  rect.anchorMin.x = rect.anchorMax.x = anchor;
  rect.offsetMin.x -= shift;
  rect.offsetMax.x -= shift;
  return rect;
}

// Walks one name per slash and gives null as soon as a step finds no child. An empty path names
// the root itself.
engine::SceneObject* FindPath(engine::SceneObject& root, const char* path) {
  engine::SceneObject* at = &root;
  std::string_view rest(path);
  while (at && !rest.empty()) {
    const std::size_t slash = rest.find('/');
    at = ChildNamed(*at, rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  return at;
}

// Spots are placed in list order, so a parent belongs before its children: a child's offsets come
// from the size its parent has at that moment.
void PlaceAll(engine::SceneObject& root, std::initializer_list<Spot> spots) {
  for (const Spot& spot : spots) {
    if (engine::SceneObject* o = FindPath(root, spot.path)) {
      Place(*o, spot.box);
    } else {
      engine::Log::Error(std::string("Layout: no ") + spot.path + " below " + root.GetName());
    }
  }
}

void Column(engine::SceneObject& parent, std::initializer_list<const char*> paths, float top, float w, float h,
            float gap) {
  RectOf(parent);
  const float width = SizeOf(parent).x;
  float y = top;
  for (const char* path : paths) {
    if (engine::SceneObject* o = FindPath(parent, path)) {
      Place(*o, Centred(width, y, w, h));
    } else {
      engine::Log::Error(std::string("Layout: no ") + path + " below " + parent.GetName());
    }
    // Advances for a missing row too, so the others keep their places: with top 100, height 80 and
    // gap 10 the rows start at 100, 190 and 280 whichever of them exist.
    y += h + gap;
  }
}

void GroupColumn(engine::SceneObject& parent, std::initializer_list<const char*> paths, float top, float w, float h,
                 float gap) {
  engine::ui::RectTransform& rect = RectOf(parent);
  auto* group = parent.GetComponent<engine::ui::VerticalLayoutGroup>();
  if (!group) group = &parent.AddComponent<engine::ui::VerticalLayoutGroup>();
  group->padding.top = top;
  // Centres the rows through the left padding: a parent 600 wide with rows of 400 gets 100. It is
  // computed once, from the parent's size at this call.
  group->padding.left = (SizeOf(parent).x - w) * 0.5f;
  group->spacing = gap;
  group->childScaleWidth = group->childScaleHeight = true;
  for (const char* path : paths) {
    engine::SceneObject* o = FindPath(parent, path);
    // A layout group arranges its own children only, so an object found deeper down is refused as
    // well.
    if (!o || o->parentObject() != &parent) {
      engine::Log::Error(std::string("Layout: no ") + path + " in " + parent.GetName());
      continue;
    }
    RectOf(*o);
    auto* element = o->GetComponent<engine::ui::LayoutElement>();
    if (!element) element = &o->AddComponent<engine::ui::LayoutElement>();
    element->preferredWidth = w;
    element->preferredHeight = h;
  }
  // Runs after every row has its preferred size, so that the first layout already uses them.
  engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void Row(engine::SceneObject& parent, const std::vector<std::string>& paths, Box first, float gap) {
  Box box = first;
  for (const std::string& path : paths) {
    if (engine::SceneObject* o = FindPath(parent, path.c_str())) {
      Place(*o, box);
    } else {
      engine::Log::Error("Layout: no " + path + " below " + parent.GetName());
    }
    // A missing entry still takes up its width and gap, so the rest of the row stays where it
    // would be.
    box.x += box.w + gap;
  }
}

namespace {
constexpr float kDialogMargin = 32.0f, kDialogClose = 80.0f, kDialogButtonH = 96.0f, kDialogGap = 16.0f;
}  // namespace

// Uses only the box's size, as the result is in the dialog's own units. An 800 x 600 dialog gives
// {32, 72, 656, 384}.
Box DialogTextRoom(Box box) {
  const float top = kDialogMargin + kDialogClose * 0.5f;
  return {kDialogMargin, top, box.w - 2 * kDialogMargin - kDialogClose,
          box.h - kDialogMargin - kDialogButtonH - kDialogGap - top};
}

void Dialog(engine::SceneObject& dialog, Box box, std::initializer_list<const char*> texts,
            std::initializer_list<const char*> buttons) {
  constexpr float kMargin = kDialogMargin, kClose = kDialogClose, kButtonH = kDialogButtonH, kGap = kDialogGap;
  // Comes first because everything below is converted with the dialog's new size.
  Place(dialog, box);
  // The button is optional, so it is looked up first to keep PlaceAll from logging an error. In an
  // 800 wide dialog it starts at x 708 and reaches down to y 92, past the texts' top at 72; the
  // texts are narrowed to end at 688 and so stay clear of it.
  if (FindPath(dialog, "CloseButton")) PlaceAll(dialog, {{"CloseButton", {box.w - kClose - 12, 12, kClose, kClose}}});
  // The texts share the room between the close button's row and the buttons.
  const Box room = DialogTextRoom(box);
  const float top = room.y, bottom = room.y + room.h;
  const float count = static_cast<float>(texts.size());
  // In a 600 high dialog two texts would get 184 each and are capped at 120, while three get about
  // 117. No texts means no division by zero.
  const float h = texts.size() ? std::min(120.0f, (bottom - top - kGap * (count - 1)) / count) : 0;
  float y = top;
  for (const char* text : texts) {
    PlaceAll(dialog, {{text, {kMargin, y, box.w - 2 * kMargin - kClose, h}}});
    y += h + kGap;
  }
  if (buttons.size() == 0) return;
  const float n = static_cast<float>(buttons.size());
  // In an 800 wide dialog one button is capped at 360 and starts at 220; three share the room at
  // about 235 each and start at the margin, 32.
  const float w = std::min(360.0f, (box.w - 2 * kMargin - kGap * (n - 1)) / n);
  const float rowW = w * n + kGap * (n - 1);
  std::vector<std::string> row(buttons.begin(), buttons.end());
  Row(dialog, row, {(box.w - rowW) * 0.5f, box.h - kMargin - kButtonH, w, kButtonH}, kGap);
}

}  // namespace game::layout
