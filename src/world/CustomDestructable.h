#pragma once
// What can be destroyed by a hit (containers, webs). An interface: destructible components
// implement it beside engine::Component, so look-ups find them with GetComponent.
#include "types/HitEffectType.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class CustomCharacter;

class CustomDestructable {
 public:
  virtual ~CustomDestructable() = default;
  // One hit breaks it; the amount of damage plays no part.
  virtual void Damage(engine::Transform* /*attackerTransform*/, CustomCharacter* /*attacker*/,
                      HitEffectType /*hitEffectType*/) {}
  virtual bool IsDestroyed() const { return false; }
  // True while it can still be destroyed.
  virtual bool IsDestructable() const = 0;
  virtual engine::SceneObject* GetSceneObject() { return nullptr; }
};

}  // namespace game
