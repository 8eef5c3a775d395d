#pragma once
// The screens' rectangles. Every front-end screen is laid out for a 1920 x 1080 canvas: `ScreenCanvas`
// makes a screen's root that size in canvas units and scales it to the real screen (by width and
// height alike, so a wider screen gets room at the sides, a taller one above and below). A box is
// given from its parent's top-left corner in those units, x to the right and y downwards, and
// becomes the engine's rectangle anchored at the parent's centre, so that it keeps its place in the
// design area; `PinToSide` anchors one to the parent's left or right edge instead.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace game::layout {

inline constexpr float kReferenceWidth = 1920.0f;
inline constexpr float kReferenceHeight = 1080.0f;

struct Box {
  float x, y, w, h;
};

// A box of `w` x `h` centred in a parent of `parentW` wide, its top at `y`.
constexpr Box Centred(float parentW, float y, float w, float h) { return {(parentW - w) * 0.5f, y, w, h}; }

// Keeps a screen's root at the screen's size in canvas units and the canvas's scale with it.
class ScreenCanvasFit : public engine::Component {
 public:
  engine::Ref<engine::ui::Canvas> canvas;
  engine::Ref<engine::ui::CanvasScaler> scaler;
  engine::Ref<engine::ui::RectTransform> rect;
  // The whole reference box inside every screen (the smaller of the width's and the height's
  // scale; the room left over at the sides or above and below), instead of the scaler's blend.
  bool expand = false;

  // The scale and the root's size for a screen of `width` x `height` pixels.
  void Fit(int width, int height);

 protected:
  void Awake() override;
  void Update() override;
};

// Makes `root` a screen canvas: a canvas, its scaler at the reference size, and its rectangle.
engine::ui::RectTransform& ScreenCanvas(engine::SceneObject& root);
// The object's rectangle (a new one lies over its parent's whole rectangle).
engine::ui::RectTransform& RectOf(engine::SceneObject& object);
// Places `object` at `box` within its parent's rectangle (which it gives one first when missing).
engine::ui::RectTransform& Place(engine::SceneObject& object, Box box);
// Anchors a placed object to its parent's left (`side` 0) or right (1) edge where it is now: on a
// wider parent it keeps its distance from that edge instead of from the middle.
engine::ui::RectTransform& PinToSide(engine::SceneObject& object, int side);
// The size of the object's rectangle as drawn (its anchors' span and its offsets).
engine::Vec2 SizeOf(engine::SceneObject& object);

// A box for the object at a path below `root` ("Dialog/YesButton"); a path that names no object
// is an error of the layout, logged.
struct Spot {
  const char* path;
  Box box;
};
void PlaceAll(engine::SceneObject& root, std::initializer_list<Spot> spots);
engine::SceneObject* FindPath(engine::SceneObject& root, const char* path);

// A column of rows, one below the other from `top`, each `w` x `h`, centred in the parent.
void Column(engine::SceneObject& parent, std::initializer_list<const char*> paths, float top, float w, float h,
            float gap);

// The same column kept by a vertical layout group on `parent`: each row asks for `w` x `h` through
// its layout element and the group counts the rows' scale, so a row drawn at a smaller scale with
// a larger wish (a sharpened label) keeps its box. Laid out at once and again every frame.
void GroupColumn(engine::SceneObject& parent, std::initializer_list<const char*> paths, float top, float w, float h,
                 float gap);

// `paths` side by side below `parent`, the first at `first`, each next one `gap` to the right of the last.
void Row(engine::SceneObject& parent, const std::vector<std::string>& paths, Box first, float gap);

// A dialog at `box` in its parent: its close button (when it has one) in the top-right corner,
// its `texts` one under the other from the top, its `buttons` side by side along the bottom.
void Dialog(engine::SceneObject& dialog, Box box, std::initializer_list<const char*> texts,
            std::initializer_list<const char*> buttons);

// The room `Dialog` shares among a dialog's texts at `box`, in the dialog's own units: under the
// close button's row, above the buttons.
Box DialogTextRoom(Box box);

}  // namespace game::layout
