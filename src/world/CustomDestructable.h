#pragma once
// What can be destroyed by a hit (containers, webs). An interface: destructible components
// implement it beside engine::Component, so look-ups find them with GetComponent.

namespace game {

class CustomDestructable {
 public:
  virtual ~CustomDestructable() = default;
  // True while it can still be destroyed.
  virtual bool IsDestructable() const = 0;
};

}  // namespace game
