#pragma once
// Base of the level's destructibles: it stands on a grid cell and can be broken once. So far the
// state the hit-zone and kick queries read.
#include "dungeon/Cell.h"
#include "engine/core/Component.h"
#include "world/CustomDestructable.h"

namespace game {

class AbstractDestructable : public engine::Component, public CustomDestructable {
 public:
  CellPtr cell;  // may be absent
  bool destructable = true;
  bool destroyed = false;

  // Marked destructible and not yet destroyed.
  bool IsDestructable() const override { return destructable && !destroyed; }
  bool IsDestroyed() const override { return destroyed; }
  // The blows taken and the effect of the last one; breaking comes with the destructibles.
  void Damage(engine::Transform* /*attackerTransform*/, CustomCharacter* /*attacker*/,
              HitEffectType hitEffectType) override {
    ++blowsTaken;
    lastBlowEffect = hitEffectType;
  }
  int blowsTaken = 0;
  HitEffectType lastBlowEffect = HitEffectType::NONE;
};

// A breakable container (barrel, pot).
class ContainerDestructable : public AbstractDestructable {};

}  // namespace game
