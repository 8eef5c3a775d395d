#include "characters/CustomController.h"

#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "foundation/AudioManager.h"

namespace game {

void CustomController::Start() { EnsureSchemeEightCharacterCollider(); }

void CustomController::Play(const std::string& soundName) {
  playedSounds_.push_back(soundName);
  if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play(soundName, &transform());
}

void CustomController::BlockStarted() {
  CustomCharacter* c = character.Get();
  if (!c) return;
  if (CharacterModel* model = c->model.Get()) model->ShowMainWeapon();
  c->SetBlockStarted(true);
}

void CustomController::BlockEnded() {
  CustomCharacter* c = character.Get();
  if (!c) return;
  c->SetBlockStarted(false);
  c->SetBlocking(false);
}

}  // namespace game
