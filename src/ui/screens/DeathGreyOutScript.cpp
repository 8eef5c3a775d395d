/*
 * Waits out a death in a coroutine and then restarts the level or marks the hardcore end, with
 * greyOutStarted blocking a second start until the wait is over.
 */
#include "ui/screens/DeathGreyOutScript.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "platform/scheduler/Scheduler.h"
#include "session/GameManager.h"
#include "ui/screens/GuiManager.h"

namespace game {

void DeathGreyOutScript::StartGreyOut() {
  if (greyOutStarted) return;
  greyOutStarted = true;
  hardcoreEndDialogShown = false;
  if (GuiManager* gui = GuiManager::InstanceIfSet())
    if (engine::SceneObject* canvas = gui->guiCanvas.Get()) canvas->SetActive(false);
  // The routine is bound to this object and not to the canvas that was just switched off.
  platform::Scheduler::RunBound(GreyOutRoutine(), sceneObject());
}

engine::Routine DeathGreyOutScript::GreyOutRoutine() {
  co_await platform::Scheduler::WaitForSeconds(restartDelay);
  greyOutStarted = false;
  const PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  const bool hardcore = hero && hero->hardcore;
  if (!hardcore || PlayerCharacter::AnkhUsedThisDeath()) {
    // Cleared before the restart, so an ankh used for this death does not also count for the next
    // one.
    PlayerCharacter::AnkhUsedThisDeath() = false;
    if (GameManager* manager = GameManager::InstanceIfSet()) manager->Restart();
    co_return;
  }
  engine::Log::Info("Hardcore character dead: end dialog");
  hardcoreEndDialogShown = true;
}

}  // namespace game
