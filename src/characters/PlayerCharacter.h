#pragma once
// The hero's character. So far: its identity, the chosen enemy power level with the kills counted
// on the level, the links to its equipment, skills and stats, and the save mark.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "types/CharacterClass.h"
#include "characters/CustomCharacter.h"
#include "stats/PlayerStats.h"

namespace game {

class PlayerController;
class PlayerEquipment;
class PlayerModel;
class PlayerSkills;
class TileInfo;

class PlayerCharacter : public CustomCharacter {
 public:
  CharacterClass characterClass = CharacterClass::NONE;
  engine::Ref<PlayerEquipment> equipment;
  engine::Ref<PlayerSkills> skills;
  // The enemy or object the hero aims at now, or none.
  engine::Ref<engine::Component> targetCharacter;
  // Any part of the game asks the tile factory for a new distant-tile refresh by setting this.
  bool tileRefreshRequired = false;
  // The tile the hero stands on.
  engine::Ref<TileInfo> currentTile;
  // Melee combo points, 0 to 2.
  std::int32_t comboPoints = 0;
  // Raised whenever comboPoints is set.
  engine::Event<PlayerCharacter*> OnMeleeComboPointChange;
  // Enemies and bosses the hero has killed.
  std::int64_t charKills = 0;
  std::int64_t charBossKills = 0;
  std::int64_t charLevelsFinished = 0;
  std::int64_t charPlaythroughsFinished = 0;
  std::string playerId;
  bool hardcore = false;
  bool saveRequiredPlayerModified = false;
  // Index into the power-level tables; 2 (the default) changes nothing.
  std::int32_t enemyPowerLevelIndex;
  // The power-level index at each counted kill of the current level.
  std::vector<std::int32_t> enemyPowerLevelIndexesOnKill;
  // The cheat-death item effect may still save the hero once in the current fight.
  bool cheatDeathAllowed = true;
  engine::Ref<engine::SceneObject> cameraBack;  // the rear camera, shown when play starts
  // The folder emptied at quit; unset means the game's own temporary folder.
  std::optional<std::string> temporaryFolderPath;

  PlayerCharacter();

  PlayerStats* Stats() override;
  PlayerController* Controller() const;
  PlayerModel* Model() const;

  bool IsCharacterClass(CharacterClass cls) const { return characterClass == cls; }
  // The average power-level index of this level's kills (the chosen index without kills),
  // rounded and kept inside the power-level tables.
  std::int32_t GetAveragePowerLevelIndexForLevel() const;
  void SetSaveRequiredPlayerModifier() { saveRequiredPlayerModified = true; }
  void SetSaveRequiredPlayerModifier(bool saveRequired) { saveRequiredPlayerModified = saveRequired; }
  bool IsMainWeaponTwoHanded() const override;
  // The worn weapons' elements; physical without equipment.
  AttackDamageType GetMainWeaponDamageType() const override;
  AttackDamageType GetRangedWeaponDamageType() const override;
  // Records the tile the hero stands on.
  void SetCurrentTile(TileInfo* tileInfo) override;
  // Back to zero, announced.
  virtual void ClearComboPoints();
  // One more, at most 2, announced.
  void AddComboPoint();
  // Ranged damage grows with Intelligence instead of Dexterity (the Mage's wand).
  virtual bool RangedDamageFollowsIntelligence() const { return false; }
  // Removes every active effect, iterating over a copy of the list.
  void RemoveAllEffects();

 protected:
  // Takes name, hardcore flag and id from the game data, joins the friendly characters and lets
  // the game manager load the save and request the level scene.
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  // Empties `path` (deleted with its contents, made again) when it exists and is the dedicated
  // temporary folder directly under the persistent data folder, itself no link and holding none
  // of the save, backup or recovery folders. Anything else is refused with an error log and
  // nothing is deleted. Never raises: a failing clear is logged and the quit goes on.
  static void ClearTemporaryFolder(const std::string& path);
};

}  // namespace game
