#pragma once
// The level's exit doors and chests as far as the level definition and the level start-up use
// them: exit doors are told to open, chests prepare their loot once (deferred while the level
// start-up is pending) and may be locked with a key type.
#include "types/CustomItemType.h"
#include "world/AbstractInteractable.h"

namespace game {

// Something that a key of one type opens.
class LockableInteractable : public AbstractInteractable {
 public:
  bool locked = false;
  CustomItemType requiredKeyType = CustomItemType::NONE;
  // The hero carries an item of the required key type.
  bool HasKey() const;
};

class ExitDoorInteractable : public DoorInteractable {
 public:
  ExitDoorInteractable() { cellType = CellType::EXIT_DOOR; }
  bool activated = false;  // marked to open
  void Activate() { activated = true; }
  bool IsActivated() const { return activated; }
  bool locked = false;
};

// The floor's entry stairs: where the hero comes in; a start point of the reachability flood.
class EntryDoorInteractable : public DoorInteractable {
 public:
  EntryDoorInteractable() { cellType = CellType::ENTRY_DOOR; }
};

class ChestInteractable : public LockableInteractable {
 public:
  ChestInteractable() { cellType = CellType::CHEST; }
  bool activated = false;  // opened
  bool lootDropped = false;
  bool startupDeferred = false;
  bool lootPrepared = false;
  int lootRolls = 0;  // visible for testing: how often loot was prepared

  // Prepares once; later calls do nothing.
  void PrepareStartupLoot();
  bool IsStartupDeferred() const { return startupDeferred && !lootPrepared; }

 protected:
  void Start() override;
};

}  // namespace game
