#pragma once
// Base of the level's destructibles: it stands on a grid cell and can be broken once. So far the
// state the hit-zone and kick queries read.
#include "dungeon/Cell.h"
#include "engine/core/Component.h"
#include "types/HitEffectType.h"
#include "world/CustomDestructable.h"

namespace game {

class CustomCharacter;

class AbstractDestructable : public engine::Component, public CustomDestructable {
 public:
  CellPtr cell;  // may be absent
  bool destructable = true;
  bool destroyed = false;

  // Marked destructible and not yet destroyed.
  bool IsDestructable() const override { return destructable && !destroyed; }
  // A blow from the attacker; the least a container does so far is to break.
  virtual void Damage(engine::Transform* /*attackerTransform*/, CustomCharacter* /*attacker*/,
                      HitEffectType /*hitEffectType*/) {
    ++hitsTaken;
    if (IsDestructable()) destroyed = true;
  }
  int hitsTaken = 0;
};

// A breakable container (barrel, pot).
class ContainerDestructable : public AbstractDestructable {};

}  // namespace game
