/*
 * Forwards a collision's object and transform to the other collider, and blends two materials'
 * bounciness into one value.
 */
#include "engine/physics/Collision.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

SceneObject& Collision::sceneObject() const { return collider->sceneObject(); }
Transform& Collision::transform() const { return collider->transform(); }

float PhysicMaterial::CombinedBounciness(const PhysicMaterial* a, const PhysicMaterial* b) {
  static const PhysicMaterial kDefault;
  if (!a) a = &kDefault;
  if (!b) b = &kDefault;
  // The higher enumerator wins when the materials disagree, so reordering the enum changes
  // results.
  const auto rule = std::max(a->bounceCombine, b->bounceCombine);
  const float x = a->bounciness(), y = b->bounciness();
  switch (rule) {
    case PhysicMaterialCombine::Minimum:
      return std::min(x, y);
    case PhysicMaterialCombine::Multiply:
      return x * y;
    case PhysicMaterialCombine::Maximum:
      return std::max(x, y);
    case PhysicMaterialCombine::Average:
      break;
  }
  // Average: 0.2 and 0.6 give 0.4.
  return (x + y) * 0.5f;
}

}  // namespace engine
