#include "characters/CustomController.h"

#include "foundation/AudioManager.h"

namespace game {

engine::Collider* CustomController::GetActiveCharacterCollider() const {
  for (engine::Collider* c : {schemeEightCapsuleCollider.Get(), boxCollider.Get()})
    if (c && c->enabled() && c->sceneObject().activeInHierarchy()) return c;
  return nullptr;
}

void CustomController::Play(const std::string& soundName) {
  playedSounds_.push_back(soundName);
  if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play(soundName, &transform());
}

}  // namespace game
