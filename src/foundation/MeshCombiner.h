#pragma once
// Combines the meshes below its object into one mesh with one submesh per distinct material
// (materials are told apart by name), drawn by its own object, and destroys the parts.
#include "engine/Engine.h"

namespace game {

class MeshCombiner : public engine::Component {
 protected:
  void Awake() override;
};

}  // namespace game
