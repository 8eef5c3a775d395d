#pragma once
// The faults of a laid-out screen, read through the engine's rectangles: a control (a selectable)
// without a rectangle, an empty one, one outside the screen, two on one page lying over each other
// (a control and its own parts excepted, and a select button and the widget it stands in for). A
// page is a dialog, a window, a form, a settings page, one of the bags' panels, a navigation
// dialog or a scroll view; the controls in a scroll view's content may run past the screen.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/framework/UINavigationSelectable.h"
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
         n.rfind("Panel ", 0) == 0 ||  // one bag's slots: the bags' panels take turns at one place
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

// A select button and the widget it stands in for take turns at one place: one is usable at a time.
inline bool PairedAtOnePlace(const engine::SceneObject& a, const engine::SceneObject& b) {
  for (const auto& [widget, other] : {std::pair{&a, &b}, std::pair{&b, &a}})
    if (const auto* pair = widget->GetComponent<UINavigationControllable>())
      if (pair->selectButton && &pair->selectButton->sceneObject() == other) return true;
  return false;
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
      if (c.page != d.page || Below(*d.object, *c.object) || Below(*c.object, *d.object) ||
          PairedAtOnePlace(*c.object, *d.object))
        continue;
      if (Overlap(r, d.rect)) faults += "  overlap: " + PathOf(*c.object) + " " + Str(r) + " and " + PathOf(*d.object) + " " + Str(d.rect) + "\n";
    }
  }
  return faults;
}

// The faults of a page laid out inside its parent (a tab's page, a window): the controls' faults
// above, measured against the page's own rectangle, and every text and picture below it that
// neither has a rectangle of its own nor is a part of a control (a button's label lies over the
// button) or lies outside the page. A row a list makes from its template is the list's.
inline void CollectParts(const engine::SceneObject& page, const engine::SceneObject& o, const engine::Rect& bounds,
                         std::string& faults) {
  for (const auto& child : o.childObjects()) {
    const engine::SceneObject& c = *child;
    if (c.GetComponent<engine::ui::ScrollRect>()) continue;  // its content scrolls past its rectangle
    const bool part = c.GetComponent<engine::ui::Text>() || c.GetComponent<engine::ui::Image>() ||
                      c.GetComponent<engine::ui::Selectable>();
    const bool ofAControl = o.GetComponentInParent<engine::ui::Selectable>(true) != nullptr && &o != &page;
    const auto* rect = c.GetComponent<engine::ui::RectTransform>();
    if (part && !ofAControl) {
      if (!rect) {
        faults += "  not laid out: " + PathOf(c) + "\n";
      } else {
        const engine::Rect r = engine::ui::RectTransformUtility::CanvasRect(*rect);
        if (r.width < 1 || r.height < 1) faults += "  empty: " + PathOf(c) + " " + Str(r) + "\n";
        if (r.x < bounds.x - 0.5f || r.y < bounds.y - 0.5f || r.x + r.width > bounds.x + bounds.width + 0.5f ||
            r.y + r.height > bounds.y + bounds.height + 0.5f)
          faults += "  outside its page: " + PathOf(c) + " " + Str(r) + "\n";
      }
    }
    CollectParts(page, c, bounds, faults);
  }
}

inline std::string PageFaults(const engine::SceneObject& page) {
  std::string faults = LayoutFaults(page);
  const auto* rect = page.GetComponent<engine::ui::RectTransform>();
  if (!rect) return faults;
  CollectParts(page, page, engine::ui::RectTransformUtility::CanvasRect(*rect), faults);
  return faults;
}

}  // namespace game::layout_test
