#pragma once
// The character of every monster and pet. So far: its kind, its switch and its typed stats.
#include "characters/CustomCharacter.h"
#include "types/CustomItemType.h"
#include "types/CustomLootType.h"
#include "types/EnemyId.h"
#include "enemies/EnemyStats.h"

namespace game {

class DungeonTileFactory;

class EnemyCharacter : public CustomCharacter {
 public:
  EnemyId id = EnemyId::GOBLIN_GREEN;
  // Switched-off enemies do not count in hit-zone queries.
  bool characterEnabled = true;
  CustomLootType lootType = CustomLootType::COMMON_ENEMY_LOOT;
  // The hero that summoned this pet or minion, or none.
  engine::Ref<CustomCharacter> summonOwner;
  // Dead, its death handled, raisable and with a raised-character template.
  bool raisable = false;
  engine::Ref<engine::SceneObject> raisedCharacterTemplate;

  bool IsRessurectable() const { return !isAlive && deathFinished && raisable && raisedCharacterTemplate.Get(); }

  EnemyStats* Stats() override;

  // ---- Switched on and off with distant tiles ----
  // The enemy still wants to be on (the last request was to switch it on).
  bool enableRequested = true;
  // Queues itself with the tile factory while it asks for that, else switches on at once.
  void EnableCharacter() override;
  void DisableCharacter() override;
  // Still wants to be on, is active, and its tile cannot carry grid movement yet.
  bool IsQueuedActivationWaitingForTileReadiness(DungeonTileFactory& factory);
  // Switches a queued enemy on when it still wants to be and is not on already.
  bool TryApplyQueuedActivation();
  bool NeedsDisableRequest() const { return enableRequested || characterEnabled; }
  // Fighting, searching, returning, or dying until its death visual has finished.
  bool ShouldProtectTile() const;
  // A disable is pending.
  bool disableRequested = false;
  // Asked by the AI before each grid step; false means the step must not start yet.
  bool PrepareProtectedStep(Cell* destination);

 protected:
  void Awake() override;

 private:
  // Child objects on, counts as on, the cached cell refreshed.
  void ApplyEnable();
};

}  // namespace game
