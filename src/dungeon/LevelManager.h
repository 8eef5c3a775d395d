#pragma once
// The level manager: where the hero is in the game's progression (location, floor, act and
// difficulty), the per-difficulty settings, the definition of the loaded level and the level
// builder that built it, through which tiles are looked up by position and number.
#include <cstdint>
#include <vector>

#include "dungeon/CustomLevel.h"
#include "types/CustomLocation.h"
#include "types/DifficultyFwd.h"
#include "types/DungeonFloor.h"
#include "foundation/Singleton.h"

namespace game {

class DungeonCreator;
class DungeonTileFactory;
class GameData;
class IPlayerData;
class MinimapSpawner;
class TileInfo;
struct DungeonTheme;

// Per-difficulty factors of enemy health, damage and magic resistance.
struct DifficultySetting {
  Difficulty name = kDifficultyNormal;
  float healthModifier = 1.0f;
  float damageModifier = 1.0f;
  float magicRessistModifier = 1.0f;
};

class LevelManager : public Singleton<LevelManager> {
 public:
  CustomLocation currentLocation = CustomLocation::NONE;
  CustomLocation lastDungeonLocation = CustomLocation::NONE;
  DungeonFloor currentFloor = DungeonFloor::NONE;
  Difficulty currentDifficulty = kDifficultyNormal;
  // In the order of progression.
  std::vector<DifficultySetting> difficultySettings;
  // The level component of the location being played; none while no level is loaded.
  engine::Ref<CustomLevel> dungeonLevel;
  // The scene's minimap spawner; none in a scene without a minimap.
  engine::Ref<MinimapSpawner> minimapSpawner;
  static MinimapSpawner* GetMinimapSpawner() { return IsInstanceSet() ? Instance().minimapSpawner.Get() : nullptr; }
  // The builder of the loaded level (it registers itself).
  engine::Ref<DungeonCreator> dungeonCreator;
  bool showFinishFloorButton = false;
  bool importantForFinishFloorShown = false;

  CustomLevel* GetCurrentLevel() const { return dungeonLevel.Get(); }
  // The loaded level's theme; none without a level or theme.
  const DungeonTheme* GetCurrentTheme() const;
  // The level builder's tile factory, or none.
  static DungeonTileFactory* GetTileFactory();
  // The placed tile containing the position / carrying the number; none without a builder or
  // tile factory.
  static TileInfo* GetTileByPos(engine::Vec3 position);
  static TileInfo* GetTileByNumber(int tileNumber);
  // Moves a tile's premade minimap objects under the minimap root.
  void ReparentMinimapObjects(engine::Transform* parentTransform);

  static bool IsBossLevel() { return IsInstanceSet() && Instance().currentLocation == CustomLocation::DUNGEON_BOSS; }
  static bool IsDungeonFloor(DungeonFloor floor) { return IsInstanceSet() && Instance().currentFloor == floor; }
  static bool IsStartLevelFirstTime();
  bool IsMatchingFilter(CustomLocation location, Difficulty difficulty, DungeonFloor floor) const {
    return currentLocation == location && currentDifficulty == difficulty && currentFloor == floor;
  }
  static constexpr int GetActNumber(DungeonFloor floor) {
    return static_cast<int>(floor) <= static_cast<int>(ACT_1_LAST_FLOOR) || floor == DungeonFloor::TEST_FLOOR ? 1 : 2;
  }
  static constexpr bool IsAct1(DungeonFloor floor) { return GetActNumber(floor) == 1; }
  // The damage scaled by the current difficulty (the remote setting, defaulting to the
  // difficulty's own modifier), truncated toward zero. Without a setting for the current
  // difficulty an error is logged and the damage comes back unscaled.
  static std::int32_t GetDifficultyScaledDamage(std::int32_t damage);
  static std::int32_t GetDifficultyScaledAmount(std::int32_t amount) { return amount; }

  static constexpr DungeonFloor ACT_1_FIRST_FLOOR = DungeonFloor::MINES_1;
  static constexpr DungeonFloor ACT_1_LAST_FLOOR = DungeonFloor::MOLTEN_CORE_3;
  static constexpr DungeonFloor ACT_2_FIRST_FLOOR = DungeonFloor::ROCKY_HILLS_1;
  static constexpr DungeonFloor ACT_2_LAST_FLOOR = DungeonFloor::TEMPLE_3;
  static constexpr DungeonFloor ALL_ACTS_LAST_FLOOR = DungeonFloor::TEMPLE_3;

  // The floor lies beyond the last floor of act 1 and is not the test floor.
  static constexpr bool IsAct2(DungeonFloor floor) { return GetActNumber(floor) == 2; }
  static constexpr bool IsLastFloorForAct(DungeonFloor floor) {
    return floor == ACT_1_LAST_FLOOR || floor == ACT_2_LAST_FLOOR;
  }
  static constexpr bool IsMaxFloorLevel(DungeonFloor floor) { return floor == ALL_ACTS_LAST_FLOOR; }

  // The first setting of the current difficulty, or none.
  static const DifficultySetting* GetCurrentDifficulty() {
    if (!IsInstanceSet()) return nullptr;
    const LevelManager& manager = Instance();
    for (const auto& setting : manager.difficultySettings)
      if (setting.name == manager.currentDifficulty) return &setting;
    return nullptr;
  }
  // ---- Location, floor and completion ----
  // The current place taken from the game data's load fields (the level builder does this when
  // its level is created).
  void Reload();
  static bool IsTestLevel();
  // The location after the floor just played.
  CustomLocation GetNextLocation(DungeonFloor originalFloor) const;
  // False in the city and on a dungeon floor whose boss room is still ahead.
  bool IsLevelComplete() const;
  static void SetCityDestination();
  static const DifficultySetting* GetNextDifficulty();
  // Completes the current level once: gems and bonus score, counters, quests at an act end, the
  // advance of location, floor or difficulty, the stored hero and the next load fields. True when
  // an interstitial ad may follow. With skipCity a destination in the city becomes the dungeon.
  static bool FinishLevel(bool skipCity);
  // The reward of a level the paid-progress ledger already holds: the floor's gems (less by the
  // kill ratio in a dungeon) and the floor's bonus score, whatever kind of level it was.
  static void GrantReplayCompletionReward(CustomLocation startLocation);
  // The tutorial pays its full gems once per local day.
  static bool CanAwardFullTutorialGemRewardToday();
  static void SaveTutorialFullGemRewardReceivedToday();
  // Forced interstitials on, past the first floor they may show on, enough floors since the last
  // one, and one allowed and loaded.
  static bool CanShowInterstitialAdIfAllowedTo(DungeonFloor originalFloor);
  static constexpr std::int64_t TUTORIAL_BONUS_SCORE = 5;
  static constexpr std::int64_t LEVEL_BONUS_SCORE = 10;
  static constexpr std::int64_t ACT_END_BONUS_SCORE = 50;
  // On a harder difficulty the review prompt waits for this many floors since launch.
  static constexpr std::int32_t MIN_SESSION_FLOORS_FOR_REVIEW = 3;
  bool levelFinished = false;

 protected:
  void InitializeSingleton() override;

 private:
  static void FinishActQuest(DungeonFloor playedFloor);
  static void StartNextDifficulty(LevelManager& manager, IPlayerData* record);
  static void PayFullLevelReward(CustomLocation startLocation, DungeonFloor playedFloor, GameData& data);

 public:

  // The hero is in the city hub.
  static bool InCity() { return IsInstanceSet() && Instance().currentLocation == CustomLocation::CITY; }

  // The tutorial floor of the dungeon at the NORMAL difficulty setting.
  static bool IsStartLevel();
};

}  // namespace game
