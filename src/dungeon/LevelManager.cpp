// The level manager's look-ups: the loaded level, its theme, tiles by position and number, the
// difficulty's damage scaling and the minimap re-parenting.
#include "dungeon/LevelManager.h"

#include <algorithm>
#include <cmath>

#include "dungeon/DungeonCreator.h"
#include "dungeon/DungeonTileFactory.h"
#include "online/services/RemoteConfigManager.h"
#include "session/GameData.h"
#include "types/Difficulty.h"
#include "world/MinimapSpawner.h"

namespace game {

// Answers questions about the loaded level by following engine references from the singleton, and
// gives null, false or the unchanged input when a link is absent. Tile look-ups go from the
// manager to its dungeon creator and on to that creator's tile factory, so they find nothing until
// a creator has been registered. The start-level and damage queries depend on the settings list
// holding an entry for the current difficulty.
DungeonTileFactory* LevelManager::GetTileFactory() {
  if (!IsInstanceSet()) return nullptr;
  DungeonCreator* creator = Instance().dungeonCreator.Get();
  return creator ? creator->tileFactory.Get() : nullptr;
}

// The spawner search needs a current runtime and is skipped without one. Reload then runs in
// either case and takes the place from the game data.
void LevelManager::InitializeSingleton() {
  if (engine::Runtime::HasCurrent()) minimapSpawner = engine::Runtime::Current().FindFirst<MinimapSpawner>();
  Reload();
}

const DungeonTheme* LevelManager::GetCurrentTheme() const {
  const CustomLevel* level = dungeonLevel.Get();
  return level ? level->theme.get() : nullptr;
}

TileInfo* LevelManager::GetTileByPos(engine::Vec3 position) {
  DungeonTileFactory* factory = GetTileFactory();
  return factory ? factory->GetTileInfoByPos(position) : nullptr;
}

TileInfo* LevelManager::GetTileByNumber(int tileNumber) {
  DungeonTileFactory* factory = GetTileFactory();
  return factory ? factory->GetTileInfoByNumber(tileNumber) : nullptr;
}

void LevelManager::ReparentMinimapObjects(engine::Transform* parentTransform) {
  MinimapSpawner* spawner = minimapSpawner.Get();
  engine::Transform* root = spawner ? spawner->parentSpawner.Get() : nullptr;
  // An object already under the root is left alone, so repeated calls change nothing.
  if (!parentTransform || !root || parentTransform->parent() == root) return;
  parentTransform->SetParent(root, true);
}

bool LevelManager::IsStartLevel() {
  if (!IsInstanceSet()) return false;
  const LevelManager& manager = Instance();
  // The difficulty is tested through its setting, so an empty settings list gives false even on
  // NORMAL.
  const DifficultySetting* setting = GetCurrentDifficulty();
  return manager.currentFloor == DungeonFloor::TUTORIAL && manager.currentLocation == CustomLocation::DUNGEON &&
         setting && setting->name == Difficulty::NORMAL;
}

bool LevelManager::IsStartLevelFirstTime() {
  return IsStartLevel() && !(GameData::IsInstanceSet() && GameData::Instance().levelRepeated);
}

std::int32_t LevelManager::GetDifficultyScaledDamage(std::int32_t damage) {
  const DifficultySetting* setting = GetCurrentDifficulty();
  if (!setting) {
    engine::Log::Error("No difficulty setting for the current difficulty: damage " + std::to_string(damage) +
                       " is not scaled");
    return damage;
  }
  // The local modifier doubles as the default handed to the remote look-up.
  float modifier = setting->damageModifier;
  if (RemoteConfigManager::IsInstanceSet())
    modifier = RemoteConfigManager::Instance().GetDifficultyDamageModifier(setting->name, modifier);
  const double scaled = static_cast<double>(modifier) * static_cast<double>(damage);
  // A remote modifier can be anything: beyond the range of a whole number the damage is capped
  // there, and a modifier that is not a number leaves the damage unscaled.
  if (std::isnan(scaled)) return damage;
  // The NaN test has to come first, since clamp would pass NaN on to the cast. A modifier of 1.5
  // turns 7 into 10.5 and then 10, and -7 into -10.
  return static_cast<std::int32_t>(std::clamp(scaled, -2147483648.0, 2147483647.0));
}

}  // namespace game
