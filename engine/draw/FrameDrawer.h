#pragma once
// Draws a frame in software into the engine's own image (DrawnFrame), one per runtime: the floor
// as a top view under the main camera's heading (floor boxes, walls, then the hinted objects:
// doors, chests, stairs, loot, projectiles, effects, characters as discs with a facing tick and a
// health arc), then every active UI root in its sorting order as its rectangles lay it out
// (images with colour and fill, widgets in their state's tint, the focused one framed, texts
// through FreeType). Deterministic: the same state gives the same pixels. Headless runs draw
// nothing unless something enables the drawer (the window, a screenshot, a test).
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/draw/Raster.h"

namespace engine {
class Camera;
class Collider;
}

namespace engine::draw {

class Glyphs;
class DrawHint;

// The view of the last drawn top view: where a world point lands in the image.
struct TopView {
  bool shown = false;
  Vec3 centre{};
  float headingDegrees = 0;
  float pixelsPerUnit = 0;
  int width = 0, height = 0;
  // Pixels from the image's top-left corner.
  Vec2 ToPixel(Vec3 world) const;
};

class FrameDrawer {
 public:
  explicit FrameDrawer(Runtime& runtime);
  ~FrameDrawer();
  FrameDrawer(const FrameDrawer&) = delete;
  FrameDrawer& operator=(const FrameDrawer&) = delete;
  static FrameDrawer& Current();

  // Draws at the end of every frame from now on.
  void Enable();
  void Disable() { enabled_ = false; }
  bool enabled() const { return enabled_; }
  // Draws the state as it is into DrawnFrame now.
  void DrawNow();

  // World units across the image's height in the top view.
  float viewHeightUnits = 36.0f;
  int drawnFrames = 0;
  const TopView& topView() const { return view_; }
  // A camera that sees what the last top view showed (straight down over its centre, turned by
  // its heading, orthographic over its height), so that a click picks what is drawn under it;
  // none while no top view is shown. Disabled: it renders nothing of its own.
  Camera* ShownViewCamera();
  // Why no text is drawn (no font), else empty.
  const std::string& textProblem() const;

 private:
  struct StaticBox {
    float x0, z0, x1, z1;
    bool wall;
  };
  void DrawWorld(Raster& raster);
  void DrawUi(Raster& raster);
  void RefreshSceneLists();

  Runtime& runtime_;
  bool enabled_ = false;
  bool hooked_ = false;
  std::unique_ptr<Glyphs> glyphs_;
  TopView view_;
  // Static boxes and hinted objects, listed again when the number of live objects changes.
  int listedObjects_ = -1;
  int listedFrame_ = -1;
  std::vector<StaticBox> boxes_;
  std::vector<Ref<DrawHint>> hints_;
  Ref<Camera> shownViewCamera_;
};

}  // namespace engine::draw
