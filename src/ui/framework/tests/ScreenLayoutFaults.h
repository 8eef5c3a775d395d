#pragma once
// The faults of a laid-out screen, read through the engine's rectangles: a control (a selectable)
// without a rectangle, an empty one, one outside the screen, two on one page lying over each other
// (a control and its own parts excepted). A page is a dialog, a window, a form, a settings
// page, a navigation dialog or a scroll view; the controls in a scroll view's content may run past the
// screen.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "ui/framework/UINavigationWidgets.h"

namespace game::layout_test {

inline std::string PathOf(const engine::SceneObject& o) {
  std::string path = o.GetName();
  for (const engine::SceneObject* p = o.parentObject(); p; p = p->parentObject()) path = p->GetName() + "/" + path;
  return path;
}

inline bool IsPage(const engine::SceneObject& o) {
  const std::string& n = o.GetName();
  return n.find("Dialog") != std::string::npos || n.find("Window") != std::string::npos ||
         n.find("Form") != std::string::npos || n.find("Settings") != std::string::npos ||
         o.GetComponent<UINavigationDialogParent>() ||
         o.GetComponent<engine::ui::ScrollRect>();
}

inline const engine::SceneObject* PageOf(const engine::SceneObject& o) {
  const engine::SceneObject* p = o.parentObject();
  while (p && p->parentObject() && !IsPage(*p)) p = p->parentObject();
  return p;
}

inline bool Below(const engine::SceneObject& o, const engine::SceneObject& ancestor) {
  for (const engine::SceneObject* p = o.parentObject(); p; p = p->parentObject())
    if (p == &ancestor) return true;
  return false;
}

struct Control {
  const engine::SceneObject* object;
  const engine::SceneObject* page;
  engine::Rect rect;
  bool scrolled;  // in a scroll view's content: it may run past the screen
};

inline void Collect(const engine::SceneObject& o, bool scrolled, std::vector<Control>& out, std::string& faults) {
  bool inContent = scrolled;
  if (o.parentObject())
    if (const auto* view = o.GetComponentInParent<engine::ui::ScrollRect>(true))
      if (view->content.Get() && (&view->content->sceneObject() == &o || Below(o, view->content->sceneObject())))
        inContent = true;
  if (o.GetComponent<engine::ui::Selectable>()) {
    const auto* rect = o.GetComponent<engine::ui::RectTransform>();
    if (!rect) {
      faults += "  no rectangle: " + PathOf(o) + "\n";
    } else {
      out.push_back({&o, PageOf(o), engine::ui::RectTransformUtility::CanvasRect(*rect), inContent});
    }
  }
  for (const auto& child : o.childObjects()) Collect(*child, inContent, out, faults);
}

inline bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0.5f && h > 0.5f;
}

inline std::string Str(const engine::Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
         std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + ")";
}

// The faults of the screen under `canvas`: a control without a rectangle, an empty one, one
// outside the screen, two on one page overlapping (a control and its own parts excepted).
inline std::string LayoutFaults(const engine::SceneObject& canvas) {
  std::string faults;
  std::vector<Control> controls;
  Collect(canvas, false, controls, faults);
  const auto* rootRect = canvas.GetComponent<engine::ui::RectTransform>();
  if (!rootRect) return "  no rectangle on the screen's root " + canvas.GetName() + "\n" + faults;
  const engine::Rect screen = engine::ui::RectTransformUtility::CanvasRect(*rootRect);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const Control& c = controls[i];
    const engine::Rect& r = c.rect;
    if (r.width < 1 || r.height < 1) faults += "  empty: " + PathOf(*c.object) + " " + Str(r) + "\n";
    if (!c.scrolled && (r.x < screen.x - 0.5f || r.y < screen.y - 0.5f || r.x + r.width > screen.x + screen.width + 0.5f ||
                        r.y + r.height > screen.y + screen.height + 0.5f))
      faults += "  off the screen: " + PathOf(*c.object) + " " + Str(r) + "\n";
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const Control& d = controls[j];
      if (c.page != d.page || Below(*d.object, *c.object) || Below(*c.object, *d.object)) continue;
      if (Overlap(r, d.rect)) faults += "  overlap: " + PathOf(*c.object) + " " + Str(r) + " and " + PathOf(*d.object) + " " + Str(d.rect) + "\n";
    }
  }
  return faults;
}

}  // namespace game::layout_test
