#pragma once
// Surface values of a solid collider (shared between colliders like an asset). Only the
// bounciness acts: the stand-in has no friction.
#include <algorithm>

namespace engine {

// How the values of the two colliders of a contact combine. When they ask for different rules,
// the later in this list wins (Maximum over Multiply over Minimum over Average).
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

class PhysicMaterial {
 public:
  PhysicMaterial() = default;
  explicit PhysicMaterial(float bounciness, PhysicMaterialCombine combine = PhysicMaterialCombine::Average)
      : bounceCombine(combine) {
    SetBounciness(bounciness);
  }

  // 0: the body stops at the surface; 1: it comes back at the speed it hit with.
  float bounciness() const { return bounciness_; }
  void SetBounciness(float b) { bounciness_ = std::clamp(b, 0.0f, 1.0f); }
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  // The bounciness of a contact between colliders with materials a and b (none: the default
  // material, bounciness 0 and Average).
  static float CombinedBounciness(const PhysicMaterial* a, const PhysicMaterial* b);

 private:
  float bounciness_ = 0.0f;
};

}  // namespace engine
