#include "engine/draw/UiPlacement.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "engine/draw/CanvasOrder.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"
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
  if (o.GetComponent<ui::Canvas>()) return true;
  const std::string& n = o.GetName();
  return n.size() >= 6 && n.compare(n.size() - 6, 6, "Canvas") == 0;
}

bool HoldsRow(const SceneObject& o) { return o.GetComponent<ui::Selectable>() || o.GetComponent<ui::Text>(); }

void Place(PlacedRects& placed, SceneObject& object, ui::RectTransform& parentRect, bool parentIsWidget) {
  const Vec2 parentSize = parentRect.size();
  int row = 0;
  for (const auto& child : object.childObjects()) {
    SceneObject& c = *child;
    const bool rowHolder = HoldsRow(c);
    auto* existing = c.GetComponent<ui::RectTransform>();
    if (c.activeInHierarchy() && (!existing || placed.Ours(existing))) {
      if (!existing) placed.Add(*(existing = &c.AddComponent<ui::RectTransform>()));
      ui::RectTransform& rect = *existing;
      if (rowHolder && !parentIsWidget) {
        const float w = std::min(kRowWidth, parentSize.x * 0.9f);
        const float top = parentSize.y * 0.5f - kColumnTop - static_cast<float>(row) * (kRowHeight + kRowGap);
        rect.offsetMin = {-w * 0.5f, top - kRowHeight};
        rect.offsetMax = {w * 0.5f, top};
      } else {
        rect.offsetMin = parentSize * -0.5f;
        rect.offsetMax = parentSize * 0.5f;
      }
    }
    if (rowHolder) ++row;
    if (c.activeInHierarchy())
      if (auto* r = c.GetComponent<ui::RectTransform>())
        Place(placed, c, *r, parentIsWidget || c.GetComponent<ui::Selectable>() != nullptr);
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
    Place(placed, *root, *rect, false);
  }
}

}  // namespace engine::draw
