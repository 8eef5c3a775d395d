#include "engine/draw/UiPlacement.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "engine/draw/CanvasOrder.h"
#include "engine/draw/DrawHint.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::draw {

namespace {

// The rectangles this placement made, laid out again at every call (a resized screen, a sibling
// added); the layouts' own are left alone.
struct PlacedRects {
  std::vector<Ref<ui::RectTransform>> list;
  std::unordered_set<const ui::RectTransform*> set;
  void Prune() {
    std::erase_if(list, [](const Ref<ui::RectTransform>& r) { return !r.Get(); });
    set.clear();
    for (const auto& r : list) set.insert(r.Get());
  }
  bool Ours(const ui::RectTransform* r) const { return set.count(r) != 0; }
  void Add(ui::RectTransform& r) {
    list.emplace_back(&r);
    set.insert(&r);
  }
};

bool IsUiRoot(const SceneObject& o) {
  if (o.GetComponent<ui::Canvas>() || o.GetComponent<CanvasOrder>()) return true;
  const std::string& n = o.GetName();
  return n.size() >= 6 && n.compare(n.size() - 6, 6, "Canvas") == 0;
}

// A widget, a text, or an image with nothing below it (a bar, an icon) takes a row.
bool HoldsRow(const SceneObject& o) {
  return o.GetComponent<ui::Selectable>() || o.GetComponent<ui::Text>() ||
         (o.GetComponent<ui::Image>() && o.childObjects().empty());
}

// A dialog or a window lies over its parent's whole rectangle with a column of its own.
bool IsModal(const SceneObject& o) {
  const std::string& n = o.GetName();
  return n.find("Dialog") != std::string::npos || n.find("Window") != std::string::npos;
}

// The height an object takes in its parent's column: a row, or its shown content's rows (a
// container); nothing for a dialog (it lies over the column) or a rectangle the layout set.
float FlowHeight(const PlacedRects& placed, const SceneObject& o) {
  const auto* existing = o.GetComponent<ui::RectTransform>();
  if ((existing && !placed.Ours(existing)) || IsModal(o)) return 0;
  if (HoldsRow(o)) return kRowHeight;
  float height = 0;
  int rows = 0;
  for (const auto& child : o.childObjects()) {
    if (!child->activeInHierarchy()) continue;
    const float h = FlowHeight(placed, *child);
    if (h <= 0) continue;
    height += h;
    ++rows;
  }
  return rows ? height + static_cast<float>(rows - 1) * kRowGap : 0;
}

void SetRect(ui::RectTransform& rect, float left, float bottom, float right, float top) {
  rect.offsetMin = {left, bottom};
  rect.offsetMax = {right, top};
}

// Lays out the children of `object` (whose rectangle is `parentRect`) from `margin` below its top,
// centred at `columnX` (from its centre).
void Place(PlacedRects& placed, SceneObject& object, ui::RectTransform& parentRect, bool parentIsWidget, float margin,
           float columnX) {
  const Vec2 size = parentRect.size();
  const float width = std::min(kRowWidth, size.x);
  float cursor = margin;
  for (const auto& child : object.childObjects()) {
    SceneObject& c = *child;
    if (!c.activeInHierarchy()) continue;
    auto* rect = c.GetComponent<ui::RectTransform>();
    const bool ours = !rect || placed.Ours(rect);
    if (ours) {
      if (!rect) placed.Add(*(rect = &c.AddComponent<ui::RectTransform>()));
      if (parentIsWidget || IsModal(c)) {
        SetRect(*rect, -size.x * 0.5f, -size.y * 0.5f, size.x * 0.5f, size.y * 0.5f);
      } else {
        const float h = FlowHeight(placed, c);
        const float top = size.y * 0.5f - cursor;
        SetRect(*rect, columnX - width * 0.5f, top - h, columnX + width * 0.5f, top);
        if (h > 0) cursor += h + kRowGap;
      }
    }
    const bool widget = parentIsWidget || c.GetComponent<ui::Selectable>() != nullptr;
    Place(placed, c, *rect, widget, ours && IsModal(c) ? kColumnTop : 0, 0);
  }
}

}  // namespace

std::vector<SceneObject*> UiRoots(const Runtime& runtime) {
  std::vector<Scene> scenes = runtime.LoadedScenes();
  scenes.push_back(runtime.PersistentScene());
  std::vector<SceneObject*> roots;
  for (const Scene& s : scenes)
    for (SceneObject* o : s.GetRootObjects())
      if (o->activeInHierarchy() && IsUiRoot(*o)) roots.push_back(o);
  // An outermost canvas below another object (the HUD under its owner) is a root of its own; one
  // on a drawn thing (a character's bar) belongs to the top view, not the screen.
  const std::size_t topLevel = roots.size();
  // So is an object below another that holds a drawing order (the pause menu under its owner).
  const auto outermost = [&](SceneObject& o) {
    if (!o.parentObject() || o.GetComponentInParent<DrawHint>()) return;
    bool inside = false;
    for (SceneObject* p = o.parentObject(); p && !inside; p = p->parentObject())
      inside = p->GetComponent<ui::Canvas>() || p->GetComponent<CanvasOrder>() ||
               std::find(roots.begin(), roots.begin() + static_cast<std::ptrdiff_t>(topLevel), p) !=
                   roots.begin() + static_cast<std::ptrdiff_t>(topLevel);
    if (!inside && std::find(roots.begin(), roots.end(), &o) == roots.end()) roots.push_back(&o);
  };
  for (ui::Canvas* canvas : runtime.FindAll<ui::Canvas>(false))
    if (canvas->enabled()) outermost(canvas->sceneObject());
  for (CanvasOrder* order : runtime.FindAll<CanvasOrder>(false)) outermost(order->sceneObject());
  std::stable_sort(roots.begin(), roots.end(), [](SceneObject* a, SceneObject* b) {
    const auto* ca = a->GetComponent<CanvasOrder>();
    const auto* cb = b->GetComponent<CanvasOrder>();
    return (ca ? ca->sortingOrder : 0) < (cb ? cb->sortingOrder : 0);
  });
  return roots;
}

void PlaceUnplacedWidgets(Runtime& runtime) {
  const Screen& screen = runtime.Service<Screen>();
  PlacedRects& placed = runtime.Service<PlacedRects>();
  placed.Prune();
  for (SceneObject* root : UiRoots(runtime)) {
    auto* rect = root->GetComponent<ui::RectTransform>();
    if (!rect || placed.Ours(rect)) {
      const auto* canvas = root->GetComponent<ui::Canvas>();
      const float scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
      if (!rect) placed.Add(*(rect = &root->AddComponent<ui::RectTransform>()));
      rect->offsetMin = rect->offsetMax = {0, 0};
      rect->SetSize({static_cast<float>(screen.width) / scale, static_cast<float>(screen.height) / scale});
    }
    const auto* order = root->GetComponent<CanvasOrder>();
    // The column stays on the screen however narrow it is.
    const float room = std::max(0.0f, (rect->size().x - std::min(kRowWidth, rect->size().x)) * 0.5f - 8.0f);
    const float columnX = std::clamp(((order ? order->columnX : 0.5f) - 0.5f) * rect->size().x, -room, room);
    Place(placed, *root, *rect, false, kColumnTop, columnX);
  }
}

std::vector<SceneObject*> ChildrenInDrawOrder(const SceneObject& o) {
  std::vector<SceneObject*> children;
  for (const auto& child : o.childObjects()) children.push_back(child.get());
  std::stable_partition(children.begin(), children.end(), [](const SceneObject* c) { return !IsModal(*c); });
  return children;
}

namespace {

void AddInDrawOrder(SceneObject& o, std::vector<SceneObject*>& out) {
  if (!o.activeInHierarchy()) return;
  out.push_back(&o);
  for (SceneObject* child : ChildrenInDrawOrder(o)) AddInDrawOrder(*child, out);
}

}  // namespace

std::vector<SceneObject*> ObjectsInDrawOrder(const Runtime& runtime) {
  std::vector<SceneObject*> out;
  for (SceneObject* root : UiRoots(runtime)) AddInDrawOrder(*root, out);
  return out;
}

}  // namespace engine::draw
