/*
 * Connects trigger volumes to the actions using them: ListenToVolume binds an owner and a callback
 * to the volume's component, and each later enter event is passed on if it comes from a collider.
 */
#include "combat/ActionTriggerVolume.h"

#include "engine/Engine.h"
#include "engine/physics/Colliders.h"

namespace game {

void ActionTriggerVolume::OnTriggerEnter(engine::Component& other) {
  auto* collider = dynamic_cast<engine::Collider*>(&other);
  if (collider && owner && onContact) onContact(collider);
}

ActionTriggerVolume& ListenToVolume(engine::SceneObject& volumeObject, engine::Component& owner,
                                    std::function<void(engine::Collider*)> onContact) {
  ActionTriggerVolume* volume = volumeObject.GetComponent<ActionTriggerVolume>();
  if (!volume) volume = &volumeObject.AddComponent<ActionTriggerVolume>();
  // Binding again replaces the earlier owner and callback, so a volume has one listener at a time.
  volume->owner = &owner;
  volume->onContact = std::move(onContact);
  return *volume;
}

}  // namespace game
