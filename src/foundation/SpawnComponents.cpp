/*
 * Each component acts in a single Awake or Start call, on its own object and the hierarchy as it
 * stands at that moment.
 */
#include "foundation/SpawnComponents.h"

namespace game {

void ColliderScaleFixer::Awake() {
  engine::Transform* parent = transform().parent();
  if (!parent) return;
  const engine::Vec3 p = parent->localScale();
  engine::Vec3 s = transform().localScale();
  // Under a parent scaled (-1, 1, 1), an own scale of (2, 2, 2) becomes (-2, 2, 2), so the product
  // on x is positive again.
  if (p.x < 0.0f) s.x = -s.x;
  if (p.y < 0.0f) s.y = -s.y;
  if (p.z < 0.0f) s.z = -s.z;
  transform().SetLocalScale(s);
}

void DestroyAfterSpawn::Awake() {
  transform().SetParent(nullptr);
  engine::Runtime::Current().DestroyImmediate(&sceneObject());
}

void DisableAfterSpawn::Start() { sceneObject().SetActive(false); }

void DuplicateAndDestroy::Start() {
  // Must come before Instantiate: the copy takes over the disabled state, and an enabled copy
  // would duplicate itself again in its own Start, without end.
  SetEnabled(false);
  engine::Runtime& rt = engine::Runtime::Current();
  rt.Instantiate(sceneObject(), transform().parent());
  rt.Destroy(&sceneObject());
}

void KeepAlwaysVisible::Start() {
  transform().SetParent(nullptr);
  sceneObject().SetName(sceneObject().GetName() + NAME_SUFFIX);
}

}  // namespace game
