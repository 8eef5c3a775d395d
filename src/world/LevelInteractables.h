#pragma once
// The interactables that lead out of a place or hold loot: the exit door, the entries back to the
// city and down from it, the chests and the stash.
#include <vector>

#include "types/CustomLootType.h"
#include "world/AbstractInteractable.h"

namespace game {

class CustomItem;

// The level's exit: opened by the level (its Activate only asks, the opening happens on the next
// frame); the hero on its cell leaves the level through it once it is open.
class ExitDoorInteractable : public DoorInteractable {
 public:
  ExitDoorInteractable() { newCellType = CellType::EXIT_DOOR; }
  bool startsActivated = false;  // open from the start
  bool shouldOpen = false;       // an opening was asked for; it happens on the next frame

  void Init() override;
  void Activate() override { shouldOpen = true; }
  void OpenExit();
  bool IsInteractable() override { return !interactionInProgress; }
  void Interact() override;
  void ActivationFinished() override;
  // A hero who waited on the exit cell leaves as soon as the door is open.
  void TryExitIfPlayerStandingOnExit();
  bool CanBeOpenedByEnemy() override { return false; }
  // The exit keeps its cell, sight and minimap as they are.
  void MoveEnabled() override {}
  void MoveDisabled() override {}
  // One cell beyond the interaction point.
  engine::Vec3 GetCheckPathPosition() override;

 protected:
  void Update() override;
};

// The floor's way back to the city: offers the back-to-city dialog.
class EntryInteractable : public AbstractInteractable {
 public:
  EntryInteractable() { newCellType = CellType::ENTRY_DOOR; }
  void Interact() override;
  bool CheckPathOnDataModelCreation() override { return true; }
  engine::Vec3 GetCheckPathPosition() override;
};

// The city's door into the dungeon: offers the city-entry dialog.
class CityEntryInteractable : public AbstractInteractable {
 public:
  CityEntryInteractable() { newCellType = CellType::ENTRY_CITY_DOOR; }
  void Interact() override;
  bool CheckPathOnDataModelCreation() override { return true; }
  engine::Vec3 GetCheckPathPosition() override;
};

// A loot chest: its loot is rolled once while the level starts (deferred while the level
// start-up is pending) and given to the hero's loot list when it opens.
class ChestInteractable : public LockableInteractable {
 public:
  ChestInteractable() { newCellType = CellType::CHEST; }

  // ---- Editor settings ----
  CustomLootType lootType = CustomLootType::COMMON_CHEST_LOOT;
  CustomItemType dropKeyType = CustomItemType::NONE;
  TriggerList chestOpenedTriggers;
  engine::Ref<engine::SceneObject> minimapClosedIcon, minimapOpenedIcon;
  engine::Ref<engine::SceneObject> starsParent;
  engine::Ref<engine::SceneObject> commonEffect, uncommonEffect, rareEffect, outstandingEffect, exceptionalEffect,
      masterEffect, eliteEffect, epicEffect, legendaryEffect, heroicEffect, divineEffect, uniqueEffect;

  // ---- Run-time state ----
  std::vector<std::shared_ptr<CustomItem>> lootItems;
  bool lootPrepared = false;
  bool startupDeferred = false;
  bool lootDropped = false;
  int lootRolls = 0;  // visible for testing: how often loot was prepared

  // Rolls once; later calls do nothing.
  void PrepareStartupLoot();
  bool IsStartupDeferred() const { return startupDeferred && !lootPrepared; }
  // The hero must be idle and the lock rule hold; the prompt asks only the lock rule.
  bool IsInteractable() override;
  bool IsInteractableForPrompt() override { return LockableInteractable::IsInteractable(); }
  void Interact() override;
  void ActivationFinished() override;

 protected:
  void Start() override;

 private:
  void ShowMinimapIcon();
};

// The stash: the base behaviour only.
class StashInteractable : public AbstractInteractable {
 public:
  StashInteractable() { newCellType = CellType::STASH; }
};

}  // namespace game
