#pragma once
// The hero's character: its identity taken from the play state when it starts, the tile it stands
// in, melee combo points, per-character statistics, the chosen enemy power level with the kills
// counted on the level, item effects on its hits, the end of combat, the saves when the
// application pauses, resumes or quits, and its own death with the hardcore end and the ankh.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "types/CharacterClass.h"
#include "characters/CustomCharacter.h"
#include "stats/PlayerStats.h"

namespace game {

class DeathGreyOutScript;
struct DamageReceivedEventArgs;
struct ItemDropEventArgs;
class PlayerController;
class PlayerEquipment;
class PlayerModel;
class PlayerSkills;
class TileInfo;

class PlayerCharacter : public CustomCharacter {
 public:
  // Set when an ankh was used up by the latest death: the death screen restarts the level instead
  // of ending the hardcore character, and clears it. Lives with the runtime, across scene loads.
  static bool& AnkhUsedThisDeath();
  // Set with it: the next hero start shows the ankh notice and clears it.
  static bool& ShowAnkhMessage();

  CharacterClass characterClass = CharacterClass::NONE;
  engine::Ref<PlayerEquipment> equipment;
  engine::Ref<PlayerSkills> skills;
  // The enemy or object the hero aims at now, or none.
  engine::Ref<engine::Component> targetCharacter;
  // Any part of the game asks the tile factory for a new distant-tile refresh by setting this; a
  // new hero asks for the first pass.
  bool tileRefreshRequired = true;
  // The tile the hero stands on.
  engine::Ref<TileInfo> currentTile;
  // Melee combo points, 0 to 2.
  std::int32_t comboPoints = 0;
  // Raised whenever comboPoints is set.
  engine::Event<PlayerCharacter*> OnMeleeComboPointChange;
  // Raised by the Ranger's transformation.
  engine::Event<PlayerCharacter*> OnPlayerTransformationStart;
  engine::Event<PlayerCharacter*> OnPlayerTransformationEnd;
  // Declared for the item drops of the hero; nothing raises it.
  engine::Event<PlayerCharacter*, const ItemDropEventArgs&> OnItemDrop;
  // Found among the hero's children when it is created.
  engine::Ref<DeathGreyOutScript> deathGreyOutScript;
  // Read and written by the minimap.
  bool minimapRefreshRequired = false;
  // Run on every damage the hero receives.
  std::vector<engine::Ref<CustomTrigger>> damageReceivedTriggers;
  // Enemies and bosses the hero has killed.
  std::int64_t charKills = 0;
  std::int64_t charBossKills = 0;
  std::int64_t charLevelsFinished = 0;
  std::int64_t charPlaythroughsFinished = 0;
  std::int64_t charTimePlayedInSeconds = 0;
  std::int32_t charDeaths = 0;
  // Monetization statistics of this character, kept by the store and ads code and saved with it.
  std::int64_t charGemsFromAds = 0;
  std::int64_t charGemsFromNoAds = 0;
  std::int64_t charGemsFromDaily = 0;
  std::int64_t charGemsBought = 0;
  std::int64_t charGemsSpent = 0;
  std::int64_t charWatchAds = 0;
  std::int64_t charConsumableBuys = 0;
  std::int64_t charLongTermConsumableBuys = 0;
  std::int64_t charPermanentBuys = 0;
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
  PlayerCharacter* AsHero() override { return this; }
  const PlayerCharacter* AsHero() const override { return this; }
  PlayerController* Controller() const;
  PlayerModel* Model() const;

  bool IsCharacterClass(CharacterClass cls) const { return characterClass == cls; }
  // 0 -> 1 -> 2 -> 0, announced; a melee hit of the hero adds one.
  void AddComboPoint();
  // A hardcore hero whose id is in the list of dead hardcore characters.
  bool IsHardcoreCharacterAndDead() const;
  // The played time, refreshed first.
  std::int64_t GetCharPlayedTimeInSeconds();
  void SetCharPlayedTimeInSeconds(std::int64_t seconds) { charTimePlayedInSeconds = seconds; }
  // Adds the whole real seconds since the last refresh (kept in a preference) to the played time.
  void RefreshCharPlayedTime();
  // Developer aid: the test equipment, then the flag of the play state cleared.
  void EquipOnStart();
  // Notices shown a few seconds after the start (scheduler routines).
  engine::Routine ShowAnkhResurrectionMessage();
  engine::Routine ShowStaleSaveMessage();
  // The resume after an interrupted save write: a recovery save of the live hero, its failures
  // logged; the pending marker itself belongs to the save store.
  void HandlePendingSaveIoFlushOnResume();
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
  void OnStepEndedInIdle() override { ClearComboPoints(); }
  // The basic melee swing on exactly two combo points finishes the combo with 30 percent more.
  std::int32_t MeleeHitAmount(const CustomAttack& attack, std::int32_t amount) override;
  // Trap damage is halved on the first two normal floors and grows below the default power level.
  std::int32_t TrapAmountForThisCharacter(std::int32_t amount) override;
  // Runs damageReceivedTriggers.
  virtual void OnDamageReceived(Health* sender, const DamageReceivedEventArgs& args);
  // Leaving combat: combo points cleared, the combat music stopped after the boss, the cheat-death
  // effect allowed again and the enemies' power-level statistics reloaded.
  virtual void CombatStateChange(CustomCharacter* sender);
  // The attack's triggers, the free-movement hit record and the stun chance of worn items.
  void OnAttackHit(AttackType attackType, AttackResult result, CustomCharacter* targetCharacter,
                   const CustomAttack* attack) override;
  // Analytics, counters, the death screen, the base death, then the hardcore end or the ankh.
  void Death(const std::string& attackerName) override;
  // Clears the turn skips of the controller first.
  void SetIdle() override;
  using CustomCharacter::SetIdle;
  // Ranged damage grows with Intelligence instead of Dexterity (the Mage's wand).
  virtual bool RangedDamageFollowsIntelligence() const { return false; }
  // Removes every active effect, iterating over a copy of the list.
  void RemoveAllEffects();

 protected:
  // Hides the rear camera, shows the loading camera and makes the screen black at once.
  void Awake() override;
  // Takes name, hardcore flag and id from the game data, joins the friendly characters, lets the
  // game manager load the save and request the level scene, subscribes its reactions and shows
  // pending notices and a pending starter pack.
  void Start() override;
  // The base step, then the tile the hero stands in.
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  // Empties `path` (deleted with its contents, made again) when it exists and is the dedicated
  // temporary folder directly under the persistent data folder, itself no link and holding none
  // of the save, backup or recovery folders. Anything else is refused with an error log and
  // nothing is deleted. Never raises: a failing clear is logged and the quit goes on.
  static void ClearTemporaryFolder(const std::string& path);

 private:
  void TrackCurrentTile();
  void DeliverPendingStarterPack();
  engine::EventToken damageReceivedToken_ = 0;
  // The statistics whose health vital the hero listens to.
  engine::Ref<CharacterStats> subscribedStats_;
};

}  // namespace game
