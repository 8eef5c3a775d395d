#pragma once
// Base of every level object the hero uses with the interaction control (doors, the exit and
// entries, ladders, chests and the stash, levers). On Init it writes its cell type into the grid
// cell under its interaction point, becomes that cell's occupant and registers in the level (the
// first object registered for a cell keeps it). A use starts its activation ("open") or its
// deactivation ("close") as an animation trigger; the animation reports the end through the clip
// events "ActivationFinished" and "DeactivationFinished"; four trigger lists fire at the start
// and the end of each change.
//
// Every interactable is initialised by the grid build (the level's lock pass needs chests
// registered before they start); only door-like objects seed the reachability flood.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dungeon/Cell.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Colliders.h"
#include "types/CellType.h"
#include "types/CustomItemType.h"
#include "world/CustomInteractable.h"

namespace game {

class CustomCharacter;
class CustomTrigger;
class MinimapObjectScript;
class PlayerCharacter;

using TriggerList = std::vector<engine::Ref<CustomTrigger>>;

class AbstractInteractable : public engine::Component,
                             public CustomInteractable,
                             public ICellOccupied,
                             public Initable,
                             public engine::AnimationEventReceiver {
 public:
  // ---- Editor settings ----
  bool canDeactivate = false;
  std::string openSound = "DOOR_OPEN";
  std::string closeSound = "DOOR_CLOSE";
  bool manualInteractionAllowed = true;
  CellType newCellType = CellType::NORMAL;
  // Where the hero stands to use the object; none: the object's own position.
  engine::Ref<engine::Transform> interactableTransform;
  TriggerList activationStartedTriggers, activationFinishedTriggers;
  TriggerList deactivationStartedTriggers, deactivationFinishedTriggers;
  int tileNumber = -1;

  // ---- Run-time state ----
  bool interactionInProgress = false;
  bool activated = false;
  bool initialized = false;
  engine::Ref<engine::Animator> animator;  // on the object or a child
  Cell* cell = nullptr;                    // the grid's cell under the interaction point

  void SetTileNumber(int number) override { tileNumber = number; }
  bool IsManualInteractionAllowed() override { return manualInteractionAllowed; }
  // Once; an object whose cell is not found still counts as initialised. Without a grid it waits
  // for one.
  void Init() override;
  void Interact() override;
  void Activate() override;
  void Deactivate() override;
  bool IsInteractable() override;
  virtual bool IsInteractableForPrompt() { return IsInteractable(); }
  bool ShouldPreventAttack() override;
  virtual bool IsActivated() const { return activated; }
  void ActivationFinished() override;
  void DeactivationFinished() override;
  bool CanDeactivate() override { return canDeactivate; }
  // An interactable's cell is never walked through.
  bool IsCellOccupied(const Cell*) override { return true; }
  bool CheckPathOnDataModelCreation() override { return false; }
  engine::Vec3 GetCheckPathPosition() override { return transform().position(); }

  // The clip events of the object's animation.
  bool OnAnimationEvent(const engine::AnimationEvent& animationEvent) override;

  // Blank names play nothing.
  void PlayAtTransform(const std::string& soundName);
  void PlayNoPosition(const std::string& soundName);

  // The point the hero uses the object from.
  engine::Vec3 InteractionPosition() const;
  // The hero (looked up again while missing).
  PlayerCharacter* Player();
  // Fires every non-empty trigger of the list in order.
  static void FireTriggers(const TriggerList& triggers);
  // Sets the animation trigger; false without an animator.
  bool SetAnimatorTrigger(const std::string& name);

 protected:
  void Start() override { Init(); }
  // A use of an interactable, usable object: it closes when open (only when it may; then
  // `beforeDeactivation` runs before anything moves), else opens, with its sound, its start
  // triggers and its animation; false when nothing started.
  bool StartActivationOrDeactivation(const std::function<void()>& beforeDeactivation = {});

 private:
  engine::Ref<PlayerCharacter> player_;
};

// Opens with a key item of `requiredKeyType` (doors, the exit, chests).
class LockableInteractable : public AbstractInteractable {
 public:
  bool locked = false;
  CustomItemType requiredKeyType = CustomItemType::NONE;

  bool IsInteractable() override;
  // The hero carries an item of the required key type (inventory or loot list).
  bool HasKey() const;
  // Gives the locked feedback (sound, then the quest's information, nothing or the key message)
  // and answers true when it did: the use must stop. `extraGuard` false gives none.
  bool TryShowLockedFeedback(std::optional<bool> extraGuard = std::nullopt);
};

// A swinging, optionally locked door. Closed it holds its cell for walking, path search and
// (secret) sight; open it frees them. Each wing swings away from whoever opened it: when the
// animation swings a wing toward the hero (or the opening enemy) the door mirrors the animated
// rotation around the closed pose.
class DoorInteractable : public LockableInteractable {
 public:
  static constexpr float SWING_DETECT_MIN_DISTANCE = 0.02f;
  static constexpr float SWING_DETECT_MIN_DOT = 0.001f;

  DoorInteractable() { newCellType = CellType::DOOR; }

  // ---- Editor settings ----
  bool secretDoor = false;
  engine::Ref<MinimapObjectScript> linkedHiddenMinimapObject;
  std::string closedInteractionMessageKey;
  std::vector<engine::Ref<engine::Collider>> collidersDisabledWhenOpened;
  std::vector<engine::Ref<engine::Transform>> swingingWings;

  // ---- Run-time state ----
  std::vector<engine::Quat> wingClosedRotations;
  std::vector<engine::Vec3> wingLocalCenters;
  std::vector<engine::Vec3> wingClosedWorldCenters;
  std::vector<engine::Quat> wingLastApplied;
  std::vector<bool> wingDecided;
  std::vector<bool> wingMirrored;
  bool swingPrepared = false;
  engine::Ref<engine::Transform> swingAwayFrom;
  bool enemyOpened = false;
  std::vector<engine::Ref<engine::Collider>> suppressedWingColliders;
  // Operated by a lever, a pressure plate or the grid build: never opened by enemies.
  bool externallyOperated = false;
  bool manualInteractionAllowedAtStart = true;

  void Init() override;
  void Interact() override;
  void Activate() override;
  void ActivationFinished() override;
  void DeactivationFinished() override;
  // `canDeactivate`, and no character stands in the door's cell.
  bool CanDeactivate() override;
  // Closed or moving.
  bool IsCellOccupied(const Cell*) override { return !activated || interactionInProgress; }
  bool CheckPathOnDataModelCreation() override { return true; }

  virtual bool CanBeOpenedByEnemy();
  // The open state onto the grid and minimap, and the closed one.
  virtual void MoveEnabled();
  virtual void MoveDisabled();
  // An enemy on its path opens the door; false when it may not.
  bool OpenByEnemy(CustomCharacter* opener);
  // The hero is alive and within ENEMY_DOOR_PLAYER_SWING_ZONE_RADIUS of the door's cell.
  bool IsPlayerInSwingZone();

 protected:
  void OnEnable() override;
  void LateUpdate() override;
  // Prepares the swing away from the hero (or the opening enemy) and switches off the colliders
  // that must not block the opening.
  void DisableOpenedDoorColliders();
  void PrepareSwingAwayFromPlayer();
  // The closed door opens for the hero, unlocked with the key when it is locked and he has it.
  void OpenForTheHero();

 private:
  void CacheWingClosedPoses();
  void MirrorWings();
  void UpdateEnemyOpenedColliders();
  bool IsWingCollider(const engine::Collider* collider) const;
  void RestoreSuppressedWingColliders();
  engine::Vec3 WingWorldCenter(std::size_t wing) const;
};

// A ladder to another part of the level: the screen fades out, the hero is moved to
// `destinationTransform` and the screen fades back in.
class LadderInteractable : public AbstractInteractable {
 public:
  static constexpr float FADE_OUT_SECONDS = 0.75f;
  static constexpr float FADE_IN_SECONDS = 0.5f;

  LadderInteractable() { newCellType = CellType::LADDER; }
  engine::Ref<engine::Transform> destinationTransform;  // none: no link

  void Init() override;
  void Interact() override;
  bool CheckPathOnDataModelCreation() override { return true; }
  // Two cells in front of the ladder, toward its interaction point.
  engine::Vec3 GetCheckPathPosition() override;
  void OnFadeEnd();
  void OnTeleportComplete(bool succeeded);
  void OnFadeCancelled();
  void FinishLadderTransition(bool fadeIn, bool runFinishedTriggers);

 protected:
  void OnDisable() override;

 private:
  int fadeGeneration_ = 0;  // a fade's callbacks count only while it is the ladder's latest
};

// A lever and the interactable it operates (usually a door), in step with its own animation:
// pulling it unlocks the linked object and opens it, pulling it back closes it, and the lever
// counts as switched only once the linked object has finished moving.
class ActivatorInteractable : public AbstractInteractable {
 public:
  static constexpr float LINK_POLL_SECONDS = 0.1f;

  ActivatorInteractable() { newCellType = CellType::LEVER; }
  engine::Ref<AbstractInteractable> linkedInteractable;

  void Init() override;
  void Interact() override;
  // The lever's own animation ended; the linked object follows before the lever counts as switched.
  void ActivationFinished() override;
  void DeactivationFinished() override;
  // Holds its own cell, and the linked door's doorway while that door closes.
  bool IsCellOccupied(const Cell*) override { return true; }

 private:
  engine::Routine SwitchLinked(bool on);
};

// A volume that sends the hero (never enemies or pets) to a fixed spot of the same level; a start
// point of the reachability flood and, with a destination, a teleport link on the minimap.
class Teleporter : public engine::Component, public Initable {
 public:
  engine::Ref<engine::Transform> destinationTransform;  // none: no link
  engine::Vec3 destinationPosition{};
  bool initialized = false;

  void Init() override;
  bool CheckPathOnDataModelCreation() override { return true; }
  engine::Vec3 GetCheckPathPosition() override { return transform().position(); }

 protected:
  void Start() override { Init(); }
  // Each physics step for each collider inside the volume.
  void OnTriggerStay(engine::Component& other) override;
};

// The two clip events a level object's animation ends its changes with: calls the matching
// handler; false for any other event.
template <class Activated, class Deactivated>
bool DispatchFinishEvent(const engine::AnimationEvent& e, Activated&& activated, Deactivated&& deactivated) {
  if (e.functionName == "ActivationFinished") {
    activated();
    return true;
  }
  if (e.functionName == "DeactivationFinished") {
    deactivated();
    return true;
  }
  return false;
}

// The unit direction from `from` to `to` and the distance; a zero direction when they are closer
// than 0.00001.
struct CheckPathDirection {
  engine::Vec3 direction{};
  float distance = 0.0f;
};
CheckPathDirection DirectionTowards(engine::Vec3 from, engine::Vec3 to);

}  // namespace game
