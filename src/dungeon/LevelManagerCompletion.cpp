// The level manager's place and the completion of a level: the advance of location, floor and
// difficulty and the next load fields. Rewards, the review prompt, quests and the interstitial
// decision join FinishLevel with the level completion.
#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "foundation/CustomUtils.h"
#include "foundation/EnumUtils.h"
#include "items/PlayerEquipment.h"
#include "online/monetization/MultiAdManager.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"

namespace game {

namespace {

bool HasBossRoomScene(DungeonFloor floor) {
  if (!EnumUtils::HasBossLevel(floor) || !CustomSceneManager::IsInstanceSet()) return false;
  const GameData* data = GameData::IsInstanceSet() ? &GameData::Instance() : nullptr;
  return CustomSceneManager::Instance()
      .GetScene(CustomLocation::DUNGEON_BOSS, floor, data && data->useTestLevel, data && data->testLevelOutside)
      .has_value();
}

void CountFinishedLevel(PlayerCharacter* hero, GameData& data) {
  if (hero) ++hero->charLevelsFinished;
  GamePrefs::IncrementInt(GamePrefKey::TOTAL_LEVELS_FINISHED);
  ++data.finishedFloorsBetweenInterstitialAds;
  ++data.finishedFloorsThisSession;
}

}  // namespace

void LevelManager::Reload() {
  levelFinished = false;
  showFinishFloorButton = false;
  importantForFinishFloorShown = false;
  if (!GameData::IsInstanceSet()) return;
  const GameData& data = GameData::Instance();
  currentLocation = data.loadLocation;
  currentFloor = data.useTestLevel ? DungeonFloor::TEST_FLOOR : data.loadFloorNumber;
  if (static_cast<int>(data.loadDifficulty) != 0) currentDifficulty = data.loadDifficulty;
}

bool LevelManager::IsTestLevel() { return GameData::IsInstanceSet() && GameData::Instance().useTestLevel; }

CustomLocation LevelManager::GetNextLocation(DungeonFloor originalFloor) const {
  switch (currentLocation) {
    case CustomLocation::DUNGEON:
      return HasBossRoomScene(originalFloor) ? CustomLocation::DUNGEON_BOSS : CustomLocation::CITY;
    case CustomLocation::CITY:
      return lastDungeonLocation == CustomLocation::CITY ? CustomLocation::DUNGEON : lastDungeonLocation;
    default:
      return CustomLocation::CITY;
  }
}

bool LevelManager::IsLevelComplete() const {
  if (currentLocation == CustomLocation::CITY) return false;
  if (currentLocation == CustomLocation::DUNGEON && HasBossRoomScene(currentFloor)) return false;
  return true;
}

void LevelManager::SetCityDestination() {
  LevelManager& manager = Instance();
  if (manager.currentLocation != CustomLocation::CITY) manager.lastDungeonLocation = manager.currentLocation;
  manager.currentLocation = CustomLocation::CITY;
  if (GameData::IsInstanceSet()) GameData::Instance().loadLocation = CustomLocation::CITY;
}

const DifficultySetting* LevelManager::GetNextDifficulty() {
  const LevelManager& manager = Instance();
  for (std::size_t i = 0; i < manager.difficultySettings.size(); ++i)
    if (manager.difficultySettings[i].name == manager.currentDifficulty)
      return i + 1 < manager.difficultySettings.size() ? &manager.difficultySettings[i + 1]
                                                       : &manager.difficultySettings[i];
  return nullptr;
}

bool LevelManager::FinishLevel(bool skipCity) {
  LevelManager& manager = Instance();
  GameData& data = GameData::Instance();
  manager.levelFinished = true;
  const CustomLocation startLocation = manager.currentLocation;
  const DungeonFloor playedFloor = manager.currentFloor;
  const bool wasLevelComplete = manager.IsLevelComplete();
  PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
  data.tutorialGemRewardForCurrentCompletion = 0;
  data.dungeonGemRewardForCurrentCompletion = -1;
  data.dungeonFullGemRewardForCurrentCompletion = -1;
  data.originalLocation = startLocation;

  if (IsLastFloorForAct(playedFloor) && startLocation == CustomLocation::DUNGEON_BOSS) {
    CustomUtils::LogFormatImportantProgramPhase("End of act reached: {0} - {1} on {2} ", ToString(data.loadLocation),
                                                ToString(data.loadFloorNumber), ToString(data.loadDifficulty));
    data.lastLevelCompleteFloor = playedFloor;
    // Keys and quest objects never outlive their act.
    if (hero && hero->equipment) {
      hero->equipment->RemoveAllQuestItems();
      hero->equipment->RemoveAllKeys();
    }
    CountFinishedLevel(hero, data);
    manager.currentLocation = CustomLocation::CITY;
    manager.lastDungeonLocation = CustomLocation::DUNGEON;
    if (IsMaxFloorLevel(playedFloor)) {
      if (hero) ++hero->charPlaythroughsFinished;
      GamePrefs::IncrementInt(GamePrefKey::TOTAL_PLAYTHROUGHS_FINISHED);
      manager.currentFloor = DungeonFloor::MINES_1;
      if (const DifficultySetting* next = GetNextDifficulty()) manager.currentDifficulty = next->name;
    } else {
      manager.currentFloor = static_cast<DungeonFloor>(static_cast<int>(playedFloor) + 1);
      if (skipCity) manager.currentLocation = CustomLocation::DUNGEON;
    }
    data.showEndDialog = true;
    engine::Log::Info("Difficulty: " + ToString(manager.currentDifficulty));
  } else {
    if (wasLevelComplete) {
      CountFinishedLevel(hero, data);
      if (MultiAdManager::IsInstanceSet()) MultiAdManager::Instance().seenAnyAdLastFloor = false;
      data.lastLevelCompleteFloor = playedFloor;
      manager.currentFloor = static_cast<DungeonFloor>(static_cast<int>(playedFloor) + 1);
      manager.lastDungeonLocation = CustomLocation::DUNGEON;
    }
    manager.currentLocation = manager.GetNextLocation(playedFloor);
    if (skipCity && manager.currentLocation == CustomLocation::CITY) manager.currentLocation = CustomLocation::DUNGEON;
    if (!wasLevelComplete && GameManager::IsInstanceSet())
      GameManager::Instance().SavePlayerToSaveGame(SaveReason::CITY_TO_DUNGEON);
  }

  // A completed level (an act end always is) brings new shop lists and forgets the paid reloads.
  if (wasLevelComplete && hero && hero->equipment) {
    hero->equipment->GenerateNewShopItems(false);
    hero->equipment->reloadShopItemCount = 0;
  }
  data.levelRepeated = false;
  if (startLocation == CustomLocation::DUNGEON_BOSS) data.isBossDefeated = false;
  data.loadDifficulty = manager.currentDifficulty;
  data.loadFloorNumber = manager.currentFloor;
  data.loadLocation = manager.currentLocation;
  engine::Log::Info("New current level: " + ToString(manager.currentFloor));
  data.playerDataLoadingNeeded = true;
  return false;
}

}  // namespace game
