#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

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

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (SceneObject* o = sceneObject().parentObject(); o; o = o->parentObject())
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

Vec2 RectTransformUtility::CanvasPoint(const RectTransform& rect) {
  Vec2 point{0, 0};
  for (const RectTransform* r = &rect; r; r = ParentRect(*r)) {
    const Rect local = r->localRect();
    point += Vec2{local.x + local.width * 0.5f, local.y + local.height * 0.5f};
  }
  return point;
}

Rect RectTransformUtility::CanvasRect(const RectTransform& rect) {
  const Vec3 scale = rect.transform().localScale();
  const Vec2 factor{scale.x < 0 ? -scale.x : scale.x, scale.y < 0 ? -scale.y : scale.y};
  const Rect local = rect.localRect();
  const Vec2 centre = CanvasPoint(rect);
  // Scaled about the pivot.
  const Vec2 min{centre.x - local.width * 0.5f, centre.y - local.height * 0.5f};
  const Vec2 pivot{min.x + local.width * rect.pivot.x, min.y + local.height * rect.pivot.y};
  const Vec2 size{local.width * factor.x, local.height * factor.y};
  return {pivot.x - size.x * rect.pivot.x, pivot.y - size.y * rect.pivot.y, size.x, size.y};
}

float RectTransformUtility::ScaleFactorOf(const RectTransform& rect) {
  auto* canvas = rect.GetComponentInParent<Canvas>(true);
  if (!canvas) return 1.0f;
  return canvas->rootCanvas()->scaleFactor;
}

Vec2 RectTransformUtility::ScreenPointOf(const RectTransform& rect, Vec2 canvasPoint) {
  return (canvasPoint - RootMin(rect)) * ScaleFactorOf(rect);
}

Vec2 RectTransformUtility::CanvasPointOfScreen(const RectTransform& rect, Vec2 screenPoint) {
  const float s = ScaleFactorOf(rect);
  return screenPoint * (1.0f / (s > 0.0f ? s : 1.0f)) + RootMin(rect);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint, const Camera*) {
  const Rect r = CanvasRect(rect);
  const Vec2 p = CanvasPointOfScreen(rect, screenPoint);
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                             const Camera*, Vec2& local) {
  local = CanvasPointOfScreen(rect, screenPoint) - CanvasPoint(rect);
  return true;
}

}  // namespace engine::ui
