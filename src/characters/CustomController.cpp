#include "characters/CustomController.h"

#include "foundation/AudioManager.h"

namespace game {

void CustomController::Play(const std::string& soundName) {
  playedSounds_.push_back(soundName);
  if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play(soundName, &transform());
}

}  // namespace game
