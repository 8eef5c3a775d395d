#pragma once
// What the hero can use (doors, chests, levers). An interface beside engine::Component.

namespace game {

class CustomInteractable {
 public:
  virtual ~CustomInteractable() = default;
  // Uses the object; nothing by default.
  virtual void Interact() {}
  // Start the change in one direction only (triggers, levers, the level's exits).
  virtual void Activate() {}
  virtual void Deactivate() {}
  // True when it can be used now.
  virtual bool IsInteractable() = 0;
  // Standing in front of it keeps the hero from attacking.
  virtual bool ShouldPreventAttack() { return false; }
  // The object's animation has played out its change.
  virtual void ActivationFinished() {}
  virtual void DeactivationFinished() {}
  virtual bool CanDeactivate() { return false; }
  // The number of the tile the object stands on.
  virtual void SetTileNumber(int) {}
  virtual bool IsManualInteractionAllowed() { return true; }
};

}  // namespace game
