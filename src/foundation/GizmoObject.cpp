/*
 * Hangs the marker under its parent, then adjusts the model's own transform and tint; without a
 * renderer the marker is still parented and centred, but nothing else changes.
 */
#include "foundation/GizmoObject.h"

namespace game {

void GizmoObject::AdGizmoAndSetColor(engine::Transform* parent, engine::Color color, float height, float scale) {
  transform().SetParent(parent, false);
  transform().SetLocalPosition(engine::Vec3::zero());
  engine::MeshRenderer* model = renderer.Get();
  if (!model) return;
  engine::Transform& t = model->transform();
  const engine::Vec3 p = t.localPosition();
  t.SetLocalPosition({p.x, height, p.z});
  t.SetLocalScale({scale, scale, scale});
  if (auto material = model->material()) material->SetColor(color);
}

}  // namespace game
