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
  // A hit from the source's transform (a projectile, a weapon) by the attacker, or none.
  virtual void Damage(engine::Transform* /*source*/, CustomCharacter* /*attacker*/, HitEffectType /*hitEffectType*/) {}
};

}  // namespace game
