#pragma once
// A marker model (a renderer on a child object) that chests, doors and enemies attach above
// themselves in a colour.
#include "engine/Engine.h"
#include "engine/render/Render.h"

namespace game {

class GizmoObject : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> renderer;

  // Under `parent` at local zero; the marker model at local height `height` (x and z kept),
  // scaled by `scale` on all axes and tinted `color` (its own material copy).
  void AdGizmoAndSetColor(engine::Transform* parent, engine::Color color, float height, float scale);
};

}  // namespace game
