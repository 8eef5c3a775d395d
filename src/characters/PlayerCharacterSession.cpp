// The hero's part in a floor visit: taking the selected character when it starts, and the saves
// when the application is paused or quits.
#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomEffect.h"
#include "engine/services/Guid.h"
#include "online/monetization/MultiAdManager.h"
#include "session/ApplicationManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "ui/screens/GuiManager.h"

namespace game {

void PlayerCharacter::RemoveAllEffects() {
  const std::vector<std::shared_ptr<CustomEffect>> copy = Effects();
  for (const auto& effect : copy)
    if (effect) effect->Remove();
}

void PlayerCharacter::Start() {
  CustomCharacter::Start();
  // A hero outside a floor visit (no game data: a test scene) only joins its registry.
  const bool visit = GameData::IsInstanceSet() || engine::Runtime::Current().FindFirst<GameData>();
  if (visit) {
    GameData& data = GameData::Instance();
    name = data.loadedCharacterName;
    hardcore = data.loadHardcore;
    playerId = data.loadPlayerId.value_or(engine::Guid::NewText());
  }
  if (CharacterManager::IsInstanceSet() || engine::Runtime::Current().FindFirst<CharacterManager>())
    CharacterManager::Instance().friendlyCharacters.emplace_back(this);
  if (visit && (GameManager::IsInstanceSet() || engine::Runtime::Current().FindFirst<GameManager>()))
    GameManager::Instance().CheckPlayerState();
  if (GameData::IsInstanceSet() && GameData::Instance().staleSaveNoticePending) {
    GameData::Instance().staleSaveNoticePending = false;
    if (GuiManager::IsInstanceSet())
      GuiManager::Instance().ShowMessage("main__info_panel__stale_save", InfoPanelScript::InfoPanelMessageDuration::LONG,
                                         InfoPanelScript::InfoPanelMessagePriority::HIGH, {});
  }
}

void PlayerCharacter::OnApplicationPause(bool paused) {
  if (!paused || !saveRequiredPlayerModified || ApplicationManager::State().isExitCloudSaveAlreadyDone) return;
  if (hardcore && !isAlive) return;
  if (MultiAdManager::IsInstanceSet() && MultiAdManager::Instance().IsShowAdInProgress()) return;
  if (GameManager::IsInstanceSet())
    GameManager::Instance().SavePlayerToSaveGame(false, true, SaveReason::ON_APPLICATION_PAUSED);
}

void PlayerCharacter::OnApplicationQuit() {
  if (!saveRequiredPlayerModified || ApplicationManager::State().isExitCloudSaveAlreadyDone) return;
  if (GameManager::IsInstanceSet())
    GameManager::Instance().SavePlayerToSaveGame(false, false, SaveReason::ON_APPLICATION_QUIT);
}

}  // namespace game
