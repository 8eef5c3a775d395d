#pragma once
// The frame step every straight-flying projectile family shares once its heading is set.
#include "characters/CharacterManager.h"
#include "combat/ProjectileFlight.h"
#include "engine/core/Transform.h"

namespace game {

// The move, the thin-wall trace from where the frame began, the shooter's near-miss alert and the
// end of a fall that found nothing; each stops there when the flight ended in it.
template <class Projectile>
void StepStraightFlight(Projectile& p, engine::Transform& t, float dt) {
  const engine::Vec3 previous = t.position();
  p.MoveStraight(t, dt);
  p.CheckThinWallHit(previous);
  if (!p.triggerEnabled) return;
  if (!p.destroyCalled) {
    CharacterManager::AlertProjectileNearMiss(p.sourceCharacter.Get(), previous, t.position());
    if (!p.triggerEnabled) return;
  }
  if (p.destroyCalled) return;
  const ProjectileRangeFalloff& fall = p.rangeFalloff;
  if (fall.started && fall.elapsed > fall.fallTime + ProjectileRangeFalloff::ExpireGrace) p.EndFallWithoutContact();
}

// The first contact with what the thin-wall trace touched; the impact alert reads the touched point
// while the contact runs, and never after it, even when the contact throws.
template <class Projectile>
void ApplyTracedContact(Projectile& p, engine::Collider* collider, engine::Vec3 point) {
  p.alertContactPoint = point;
  try {
    p.ApplyInitialContact(collider);
  } catch (...) {
    p.alertContactPoint.reset();
    throw;
  }
  p.alertContactPoint.reset();
}

}  // namespace game
