/*
 * Builds the two child objects a character fights with, a solid hit box and a trigger zone in
 * front of it, and ties them to its controller. Add creates the children under fixed names and
 * Link looks them up by those names, so Add has to come first on the object or on the one it was
 * copied from. The basic attack is made separately and touches neither.
 */
#include "characters/CharacterBodyParts.h"

#include <string>

#include "characters/CustomController.h"
#include "combat/CustomAttack.h"
#include "engine/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/LayerMask.h"
#include "foundation/CollisionMemoryScript.h"
#include "types/Layers.h"

namespace game::CharacterBodyParts {
namespace {

// A body one unit wide and two high on its cell; cells lie 2 apart.
const engine::Vec3 kBodySize{1.0f, 2.0f, 1.0f};
const engine::Vec3 kBodyCentre{0.0f, 1.0f, 0.0f};
// The zone covers the unit before the next cell's centre: it overlaps a body standing there and
// nothing on the diagonal or further on.
const engine::Vec3 kZoneSize{1.0f, 2.0f, 1.0f};
// Along z the zone runs from 1.0 to 2.0, while a body in the next cell runs from 1.5 to 2.5, so
// they share half a unit. A diagonal body starts at x 1.5, beyond the zone's edge at 0.5.
const engine::Vec3 kZoneCentre{0.0f, 1.0f, 1.5f};

engine::SceneObject& Child(engine::SceneObject& parent, const char* name) {
  engine::SceneObject& child = engine::Runtime::Current().CreateObject(name);
  child.transform().SetParent(&parent.transform(), false);
  return child;
}

// Searches direct children only and passes over a matching name that has no collider; null means
// no such part.
engine::Collider* Find(engine::SceneObject& object, const char* name) {
  for (engine::Transform* child : object.transform().children())
    if (child->sceneObject().GetName() == name)
      if (auto* collider = child->sceneObject().GetComponent<engine::Collider>()) return collider;
  return nullptr;
}

}  // namespace

void Add(engine::SceneObject& character) {
  engine::SceneObject& body = Child(character, HIT_BOX_NAME);
  body.SetLayer(engine::LayerMask::NameToLayer(Layers::HITBOX));
  body.AddComponent<engine::BoxCollider>(kBodySize, kBodyCentre);
  engine::SceneObject& zone = Child(character, FORWARD_ZONE_NAME);
  zone.transform().SetLocalPosition(kZoneCentre);
  auto& box = zone.AddComponent<engine::BoxCollider>(kZoneSize);
  box.SetIsTrigger(true);
  zone.AddComponent<CollisionMemoryScript>();
}

void Link(CustomController& controller) {
  engine::SceneObject& object = controller.sceneObject();
  if (!controller.characterCollider) controller.characterCollider = Find(object, HIT_BOX_NAME);
  if (!controller.forwardCollider) controller.forwardCollider = Find(object, FORWARD_ZONE_NAME);
}

std::shared_ptr<CustomAttack> MeleeBasicAttack() {
  auto attack = std::make_shared<CustomAttack>();
  attack->skill = Skill::BASIC_ATTACK;
  attack->attackType = AttackType::MELEE_ATTACK;
  attack->canCrit = true;
  return attack;
}

}  // namespace game::CharacterBodyParts
