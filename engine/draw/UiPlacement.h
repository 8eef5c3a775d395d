#pragma once
// Places the UI the layouts left unplaced, so that it can be drawn and clicked: the editor would
// have given every widget its rectangle. A UI root (a root object with a Canvas, or named
// "...Canvas") without a rectangle covers the screen; an object without one gets one:
//  - a button, toggle, slider, input field or text directly under a container: a row of its
//    parent's column, from the top, in the order of its siblings that hold such widgets (inactive
//    ones count, so a row keeps its place when a sibling shows or hides);
//  - a part of a widget (a button's label or icon) or an image alone: its parent's rectangle;
//  - any other object (a container, a dialog): its parent's rectangle.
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
// Places every active object below the active UI roots that has no rectangle.
void PlaceUnplacedWidgets(Runtime& runtime);

}  // namespace engine::draw
