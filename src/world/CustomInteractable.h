#pragma once
// What the hero can use (doors, chests, levers). An interface beside engine::Component.

namespace game {

class CustomInteractable {
 public:
  virtual ~CustomInteractable() = default;
  // True when it can be used now.
  virtual bool IsInteractable() = 0;
  // The number of the tile the object stands on.
  virtual void SetTileNumber(int) {}
  // Uses the object; nothing by default.
  virtual void Interact() {}
  // Standing in front of it keeps the hero from attacking.
  virtual bool ShouldPreventAttack() { return false; }
};

}  // namespace game
