#pragma once
// What can be destroyed by a hit (containers, webs). An interface: destructible components
// implement it beside engine::Component, so look-ups find them with GetComponent.
#include "types/HitEffectType.h"

namespace engine {
class Transform;
}

namespace game {

class CustomCharacter;

class CustomDestructable {
 public:
  virtual ~CustomDestructable() = default;
  // True while it can still be destroyed.
  virtual bool IsDestructable() const = 0;
  virtual bool IsDestroyed() const { return false; }
  // A blow from the attacker (none for traps) with the effect it shows.
  virtual void Damage(engine::Transform* /*attackerTransform*/, CustomCharacter* /*attacker*/,
                      HitEffectType /*hitEffectType*/) {}
};

}  // namespace game
