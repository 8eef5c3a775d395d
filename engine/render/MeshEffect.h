#pragma once
// A visual effect that wraps itself around a target mesh (an elemental glow on a weapon). The
// effect object is made from a template and attached beside the mesh; Refresh rebuilds the wrap
// after the target changed.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {

class MeshEffect : public Component {
 public:
  Ref<SceneObject> targetMesh;
  int refreshCount = 0;  // how often the wrap was rebuilt; visible for testing

  void Refresh() { ++refreshCount; }
};

}  // namespace engine
