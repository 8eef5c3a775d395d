/*
 * Maps points between world, viewport and screen pixels for one camera, and runs the callbacks and
 * image effects of a drawn frame. The screen functions only scale the viewport ones by pixelWidth
 * and pixelHeight, so the projection itself lives in WorldToViewportPoint and ViewportPointToRay,
 * and a change to one needs its counterpart in the other. RenderAll calls Render on each camera it
 * finds, and Render passes an image through the effects on the camera's object.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

Camera* Camera::main() {
  if (!Runtime::HasCurrent()) return nullptr;
  SceneObject* tagged = Runtime::Current().FindWithTag("MainCamera");
  Camera* camera = tagged ? tagged->GetComponent<Camera>() : nullptr;
  return camera && camera->enabled() ? camera : nullptr;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  // Takes off the camera's position first, then its rotation; scale plays no part, so z stays in
  // world units.
  const Vec3 local = transform().rotation().Inverse() * (world - transform().position());
  if (orthographic) {
    const float half = std::max(orthographicSize, 1e-6f);
    return {0.5f + 0.5f * local.x / (half * aspect), 0.5f + 0.5f * local.y / half, local.z};
  }
  const float halfHeight = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  // A point level with the camera has no projection, so it lands at the view's centre instead of
  // dividing by zero.
  if (std::fabs(local.z) < 1e-6f || halfHeight <= 0.0f) return {0.5f, 0.5f, local.z};
  // With a 60 degree view halfHeight is about 0.577, so a point 10 ahead and 5.77 up gives y = 1
  // and viewport 1, the top edge. Behind the camera the negative z flips the sign of both x and y.
  const float y = local.y / (local.z * halfHeight);
  const float x = local.x / (local.z * halfHeight * aspect);
  return {0.5f + 0.5f * x, 0.5f + 0.5f * y, local.z};
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
  if (orthographic) {
    // Parallel rays: each starts on the near plane above its own point of the view.
    const Vec3 offset{(viewport.x * 2.0f - 1.0f) * orthographicSize * aspect, (viewport.y * 2.0f - 1.0f) * orthographicSize,
                      nearClipPlane};
    return Ray(transform().position() + transform().rotation() * offset, transform().rotation() * Vec3{0, 0, 1});
  }
  const float halfHeight = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  const Vec3 local{(viewport.x * 2.0f - 1.0f) * halfHeight * aspect, (viewport.y * 2.0f - 1.0f) * halfHeight, 1.0f};
  const Vec3 direction = (transform().rotation() * local).Normalized();
  return Ray(transform().position() + direction * (nearClipPlane / local.Magnitude()), direction);
}

}  // namespace engine

#include "engine/render/Display.h"
#include "engine/render/RenderTexture.h"

namespace engine {

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width : Screen::Current().width; }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height : Screen::Current().height; }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  return ViewportPointToRay({screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight())});
}

void Camera::Render(RenderTexture* source) {
  if (!isActiveAndEnabled()) return;
  ++renderedFrames;
  std::vector<ICameraRenderCallbacks*> callbacks;
  std::vector<IImageEffect*> effects;
  for (Component* c : sceneObject().GetComponents<Component>()) {
    if (!c->enabled()) continue;
    if (auto* cb = dynamic_cast<ICameraRenderCallbacks*>(c)) callbacks.push_back(cb);
    if (auto* fx = dynamic_cast<IImageEffect*>(c)) effects.push_back(fx);
  }
  for (ICameraRenderCallbacks* cb : callbacks) cb->OnPreRender();
  RenderTexturePtr own;
  // Effects need an image to read; with no effects on the object no temporary is taken and source
  // may stay null.
  if (!source && !effects.empty()) {
    const int w = targetTexture ? targetTexture->width : Screen::Current().width;
    const int h = targetTexture ? targetTexture->height : Screen::Current().height;
    own = RenderTexture::GetTemporary(w, h);
    source = own.get();
  }
  RenderTexture* image = source;
  std::vector<RenderTexturePtr> between;
  for (std::size_t i = 0; i < effects.size(); ++i) {
    // Three effects run source to between[0], between[0] to between[1], between[1] to the target;
    // a null target stands for the screen.
    RenderTexture* out = targetTexture.get();
    if (i + 1 < effects.size()) {
      between.push_back(RenderTexture::GetTemporary(source ? source->width : 1, source ? source->height : 1));
      out = between.back().get();
    }
    effects[i]->OnRenderImage(image, out);
    image = out;
  }
  // Released only after the loop, because each temporary is written by one effect and read by the
  // next.
  for (auto& t : between) RenderTexture::ReleaseTemporary(t);
  if (own) RenderTexture::ReleaseTemporary(own);
  for (ICameraRenderCallbacks* cb : callbacks) cb->OnPostRender();
}

void Camera::RenderAll() {
  if (!Runtime::HasCurrent()) return;
  for (Camera* camera : Runtime::Current().FindAll<Camera>(false)) camera->Render();
}

}  // namespace engine
