#include "engine/render/Camera.h"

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
  const Vec3 local = transform().rotation().Inverse() * (world - transform().position());
  const float halfHeight = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  if (std::fabs(local.z) < 1e-6f || halfHeight <= 0.0f) return {0.5f, 0.5f, local.z};
  const float y = local.y / (local.z * halfHeight);
  const float x = local.x / (local.z * halfHeight * aspect);
  return {0.5f + 0.5f * x, 0.5f + 0.5f * y, local.z};
}

}  // namespace engine
