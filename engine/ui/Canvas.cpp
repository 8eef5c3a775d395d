/*
 * Converts points and rectangles between screen pixels, canvas space and a rectangle's own space.
 * Canvas space is reached by climbing the chain of parent rectangles and adding up places and
 * scales; the top rectangle's lower-left corner and the outermost canvas's scale factor then lead
 * to pixels. Hit tests go the other way, from a pixel to canvas units, and compare there.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// Looks at the direct parent only, so a parent object without a rectangle ends the chain and makes
// `rect` a root.
const RectTransform* ParentRect(const RectTransform& rect) {
  Transform* parent = rect.transform().parent();
  return parent ? parent->sceneObject().GetComponent<RectTransform>() : nullptr;
}

const RectTransform& RootRect(const RectTransform& rect) {
  const RectTransform* root = &rect;
  for (const RectTransform* r = ParentRect(rect); r; r = ParentRect(*r)) root = r;
  return *root;
}

Vec2 RootMin(const RectTransform& rect) {
  const Rect r = RootRect(rect).localRect();
  return {r.x, r.y};
}

}  // namespace

// Keeps climbing after a match, so with nested canvases the last one found, the outermost, wins.
Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (SceneObject* o = sceneObject().parentObject(); o; o = o->parentObject())
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

namespace {

// A point of `parent`'s own space (its centre at the origin) in canvas space: up the chain each
// rectangle's scale (about its pivot) and place within its parent apply; the root's scale is the
// canvas's.
Vec2 UpFrom(const RectTransform* parent, Vec2 point) {
  for (const RectTransform* r = parent; r; r = ParentRect(*r)) {
    const Rect local = r->localRect();
    const Vec2 centre{local.x + local.width * 0.5f, local.y + local.height * 0.5f};
    // Only a rectangle with a parent scales the point; the root adds just its centre. With width
    // 200, pivot 0.5, scale 2 and centre 10, a point at 30 becomes 60, then 70.
    if (ParentRect(*r)) {
      const Vec3 scale = r->transform().localScale();
      const Vec2 pivot{local.width * (r->pivot.x - 0.5f), local.height * (r->pivot.y - 0.5f)};
      point = Vec2{pivot.x + (point.x - pivot.x) * scale.x, pivot.y + (point.y - pivot.y) * scale.y};
    }
    point += centre;
  }
  return point;
}

// The product of the scales above `rect` (the root's left out).
Vec2 ScaleAbove(const RectTransform& rect) {
  Vec2 factor{1, 1};
  for (const RectTransform* r = ParentRect(rect); r && ParentRect(*r); r = ParentRect(*r)) {
    const Vec3 scale = r->transform().localScale();
    factor = {factor.x * scale.x, factor.y * scale.y};
  }
  return factor;
}

}  // namespace

Vec2 RectTransformUtility::CanvasPoint(const RectTransform& rect) {
  const Rect local = rect.localRect();
  return UpFrom(ParentRect(rect), {local.x + local.width * 0.5f, local.y + local.height * 0.5f});
}

// The centre comes from the unscaled rectangle, so the pivot is found first and the scaled size
// laid out around it. Width 100, pivot 0, own scale 2 and centre 0 give a pivot at -50 and a span
// from -50 to 150.
Rect RectTransformUtility::CanvasRect(const RectTransform& rect) {
  const Vec3 own = rect.transform().localScale();
  const Vec2 above = ScaleAbove(rect);
  // Absolute values keep width and height from going negative under a mirroring scale, which the
  // containment test relies on.
  const Vec2 factor{std::fabs(own.x * above.x), std::fabs(own.y * above.y)};
  const Rect local = rect.localRect();
  const Vec2 centre = CanvasPoint(rect);
  // Scaled about the pivot.
  const Vec2 size{local.width * factor.x, local.height * factor.y};
  const Vec2 pivotOffset{local.width * (rect.pivot.x - 0.5f), local.height * (rect.pivot.y - 0.5f)};
  const Vec2 pivot{centre.x + pivotOffset.x * std::fabs(above.x), centre.y + pivotOffset.y * std::fabs(above.y)};
  return {pivot.x - size.x * rect.pivot.x, pivot.y - size.y * rect.pivot.y, size.x, size.y};
}

Vec2 RectTransformUtility::ScaleInCanvas(const RectTransform& rect) {
  const Vec3 own = rect.transform().localScale();
  const Vec2 above = ScaleAbove(rect);
  return {own.x * above.x, own.y * above.y};
}

float RectTransformUtility::ScaleFactorOf(const RectTransform& rect) {
  auto* canvas = rect.GetComponentInParent<Canvas>(true);
  if (!canvas) return 1.0f;
  return canvas->rootCanvas()->scaleFactor;
}

// For a root of 800 by 600 centred on the origin, canvas point (0, 0) at scale factor 2 is pixel
// (800, 600).
Vec2 RectTransformUtility::ScreenPointOf(const RectTransform& rect, Vec2 canvasPoint) {
  return (canvasPoint - RootMin(rect)) * ScaleFactorOf(rect);
}

Vec2 RectTransformUtility::CanvasPointOfScreen(const RectTransform& rect, Vec2 screenPoint) {
  const float s = ScaleFactorOf(rect);
  // A scale factor of zero or less counts as 1, which avoids a division by zero.
  return screenPoint * (1.0f / (s > 0.0f ? s : 1.0f)) + RootMin(rect);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint, const Camera*) {
  const Rect r = CanvasRect(rect);
  const Vec2 p = CanvasPointOfScreen(rect, screenPoint);
  // All four edges count as inside, so a point on a shared edge lies in both neighbours.
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                             const Camera*, Vec2& local) {
  local = CanvasPointOfScreen(rect, screenPoint) - CanvasPoint(rect);
  return true;
}

}  // namespace engine::ui
