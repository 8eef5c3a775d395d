#pragma once
// Base of the level's interactables (doors, ladders, levers, chests). So far what the grid build
// needs: on Init the object finds its cell, writes its cell type there and registers itself as
// the occupant; door-like objects are start points of the reachability flood, checked on the
// floor 2 units beyond their interaction point. Interaction itself joins them with the level
// objects.
#include "dungeon/Cell.h"
#include "engine/Engine.h"
#include "types/CellType.h"
#include "world/CustomInteractable.h"

namespace game {

class AbstractInteractable : public engine::Component, public CustomInteractable, public ICellOccupied, public Initable {
 public:
  CellType cellType = CellType::NORMAL;
  int tileNumber = -1;
  bool manualInteractionAllowed = true;
  bool interactionInProgress = false;
  // Where the hero stands to use the object; none: the object's own position.
  engine::Ref<engine::Transform> interactionPoint;
  Cell* cell = nullptr;  // the grid's cell under the object, after Init

  bool IsInteractable() override { return true; }
  void SetTileNumber(int number) override { tileNumber = number; }
  bool IsCellOccupied(const Cell*) override { return true; }
  void Init() override;
  // Door-like objects (doors, entry and exit doors, ladders) start the reachability flood.
  bool CheckPathOnDataModelCreation() override { return false; }
  engine::Vec3 GetCheckPathPosition() override;
};

// A door: closed it holds its cell and hides what lies behind it.
class DoorInteractable : public AbstractInteractable {
 public:
  DoorInteractable() { cellType = CellType::DOOR; }
  bool externallyOperated = false;  // opened by a lever or a trigger, not by the hero
  bool open = false;
  bool moving = false;
  bool IsCellOccupied(const Cell*) override { return !open || moving; }
  bool CheckPathOnDataModelCreation() override { return true; }
  // Monsters open only plain doors: initialised, closed, idle, usable by hand and not operated
  // from afar.
  bool CanBeOpenedByEnemy() const {
    return cell && !open && !interactionInProgress && manualInteractionAllowed && !externallyOperated;
  }
  // Starts the opening for the monster; false when it may not open the door.
  bool OpenByEnemy(const engine::Component* opener);
  // The end of the opening: the door stands open and frees its cell.
  void ActivationFinished();
};

// A ladder to another part of the level.
class LadderInteractable : public AbstractInteractable {
 public:
  LadderInteractable() { cellType = CellType::LADDER; }
  engine::Ref<engine::Transform> destinationTransform;  // none: no link
  bool CheckPathOnDataModelCreation() override { return true; }
};

// A lever and the interactable it operates.
class ActivatorInteractable : public AbstractInteractable {
 public:
  ActivatorInteractable() { cellType = CellType::LEVER; }
  engine::Ref<AbstractInteractable> linkedInteractable;
};

// Carries a teleport to another spot; a start point of the flood at its own position.
class Teleporter : public engine::Component, public Initable {
 public:
  engine::Ref<engine::Transform> destinationTransform;  // none: no link
  void Init() override {}
  bool CheckPathOnDataModelCreation() override { return true; }
  engine::Vec3 GetCheckPathPosition() override { return transform().position(); }
};

// A floor trigger that operates the object `trigger` (a door, for instance).
class TrapStepTrigger : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> trigger;
};

}  // namespace game
