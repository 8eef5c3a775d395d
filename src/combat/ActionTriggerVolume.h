#pragma once
// On a trigger volume an action owns on another object (a trap's jaws, a nova's ring): hands the
// colliders entering the volume to the action.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Collider;
}  // namespace engine

namespace game {

class ActionTriggerVolume : public engine::Component {
 public:
  // The contacts reach `onContact` only while its owner lives.
  engine::Ref<engine::Component> owner;
  std::function<void(engine::Collider*)> onContact;

 protected:
  void OnTriggerEnter(engine::Component& other) override;
};

// The volume component of the collider's object, added when missing, now reporting to `onContact`
// while `owner` lives.
ActionTriggerVolume& ListenToVolume(engine::SceneObject& volumeObject, engine::Component& owner,
                                    std::function<void(engine::Collider*)> onContact);

}  // namespace game
