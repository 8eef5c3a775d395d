#pragma once
// Places the UI the layouts left unplaced, so that it can be drawn and clicked: the editor would
// have given every widget its rectangle. A UI root (a root object with a Canvas or a CanvasOrder,
// or named "...Canvas", or an outermost enabled canvas elsewhere that is not on a drawn thing)
// without a rectangle covers the screen. Below it the shown objects without a rectangle flow down
// a column (at the root's CanvasOrder::columnX), laid out again at every call:
//  - a button, toggle, slider, input field, text or childless image (a bar, an icon): one row;
//  - a container: its shown content's rows, one below the other;
//  - a dialog or a window (by its name): its parent's whole rectangle, with a column of its own;
//  - a part of a widget (a button's label or icon): the widget's rectangle.
// Rectangles the layouts set are never changed.
#include "engine/core/Runtime.h"

namespace engine::draw {

constexpr float kRowWidth = 360.0f;
constexpr float kRowHeight = 44.0f;
constexpr float kRowGap = 10.0f;
constexpr float kColumnTop = 96.0f;  // from the top of the parent to the first row's top

// The UI roots of the loaded scenes (then the persistent one) in drawing order: by their canvas's
// sorting order (CanvasOrder), then by scene and root order.
std::vector<SceneObject*> UiRoots(const Runtime& runtime);
// A UI object's children in drawing order: a dialog or a window (by its name) lies over its
// siblings, so it comes after them; the rest keep their order.
std::vector<SceneObject*> ChildrenInDrawOrder(const SceneObject& o);
// Every shown object of the UI roots in drawing order (what a click hits: the last under it).
std::vector<SceneObject*> ObjectsInDrawOrder(const Runtime& runtime);
// Places every active object below the active UI roots that has no rectangle.
void PlaceUnplacedWidgets(Runtime& runtime);

}  // namespace engine::draw
