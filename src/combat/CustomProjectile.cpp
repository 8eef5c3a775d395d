/*
 * Flies a projectile frame by frame and turns whatever it touches into alerts, damage and the end
 * of its flight. Each frame settles the direction, lets homing bend it and then moves the object.
 * Contacts from the physics trigger, from launch and from the thin-wall sweep are judged in
 * OnTriggerContact. triggerEnabled says whether the projectile can still move and hit, and it is
 * cleared before the hit effect runs, so one flight ends once. destroyCalled does the same for the
 * object's removal.
 */
#include "combat/CustomProjectile.h"

#include "characters/CharacterManager.h"
#include "characters/CustomCharacter.h"
#include "combat/StraightFlightStep.h"
#include "engine/Engine.h"
#include "engine/draw/DrawHint.h"
#include "foundation/CustomUtils.h"
#include "world/CustomDestructable.h"

namespace game {

// ---- Lifecycle ----

void CustomProjectile::ResetFlight() {
  ResetStraightFlight();
  thinFlightTraceReady = false;
  triggerEnabled = true;
  destroyCalled = false;
  // These sets hold raw pointers from the last flight; left in place, they would make a reused
  // projectile pass through things it hit before.
  thinFlightContacts.clear();
  thinFlightDestructibles.clear();
}

void CustomProjectile::OnEnable() {
  engine::draw::MarkForDrawing(sceneObject(), engine::draw::DrawKind::Projectile, 0.25f);
  ResetFlight();
}

void CustomProjectile::Update() { StepFlight(); }

void CustomProjectile::StepFlight() {
  // The direction must be read before the flag is set, since GetTravelDirection returns the stored
  // vector as soon as the flag is true.
  if (!forwardVectorSet) {
    forwardVector = GetTravelDirection();
    forwardVectorSet = true;
  }
  UpdateTravelDirection();
  // Tested after the turn, so a projectile that has stopped no longer moves.
  if (!triggerEnabled) return;
  StepStraightFlight(*this, transform(), engine::Time::deltaTime());
}

void CustomProjectile::UpdateTravelDirection() {
  engine::Transform* target = homing.Target();
  const bool valid = IsHomingTargetValid(target);
  forwardVector = homing.UpdateDirection(sourceCharacter.Get(), triggerEnabled, valid, forwardVector,
                                         transform().position(), engine::Time::deltaTime());
}

bool CustomProjectile::IsHomingTargetValid(engine::Transform* target) {
  // The liveness test stands first because the scene object may only be reached through a living
  // target.
  return engine::IsAlive(target) && target->sceneObject().activeInHierarchy();
}

// ---- Configuration ----

void CustomProjectile::SetLaunchDirection(engine::Vec3 direction) {
  SetFlatLaunch(transform(), direction);
}

engine::Vec3 CustomProjectile::GetTravelDirection() const {
  // A fixed direction wins, then the shooter's facing, then the projectile's own. A zero vector
  // stays zero instead of being divided by its length.
  if (forwardVectorSet) return NormalizedOrZero(forwardVector);
  const CustomCharacter* shooter = sourceCharacter.Get();
  return NormalizedOrZero(shooter ? shooter->transform().forward() : transform().forward());
}

void CustomProjectile::ApplyInitialContact(engine::Collider* collider) {
  // With the flag raised, ResolveThinFlightCallback steps aside and this very collider is judged,
  // instead of a new sweep being made.
  ProjectileFlagScope scope(wallHitAllowed, true);
  OnTriggerContact(collider);
}

// ---- Thin-wall flight ----

bool CustomProjectile::UsesThinWalls() const {
  return CustomUtils::UsesSchemeEightThinProjectileWalls(sourceCharacter.Get());
}

bool CustomProjectile::AcceptThinFlightContact(const engine::Collider* collider) {
  // A destructible may own several colliders. If its first one was hit, the second is not in the
  // contact set, but its owner is in the other set, so it is refused and the object is damaged
  // once.
  if (thinFlightContacts.count(collider)) return false;
  const CustomDestructable* d = CustomUtils::GetDestructable(collider);
  return !(d && thinFlightDestructibles.count(d));
}

void CustomProjectile::CheckThinWallHit(engine::Vec3 previous) {
  if (!triggerEnabled || destroyCalled || !UsesThinWalls()) return;
  thinFlightTraceReady = true;
  // Copied now because the loop moves the transform to each contact, and the flight must still
  // finish at the place it had reached.
  const engine::Vec3 end = transform().position();
  const CustomCharacter* shooter = sourceCharacter.Get();
  const auto accept = [this](const engine::Collider* c) { return AcceptThinFlightContact(c); };
  // Each pass sweeps the same path from the same start and takes the next contact that is still
  // accepted. A hit that ends the flight leaves the projectile at the contact position.
  while (triggerEnabled && !destroyCalled) {
    CustomUtils::SchemeEightProjectileContact contact;
    if (!CustomUtils::TryGetSchemeEightProjectileContact(shooter, &sceneObject(), previous, end, transform().rotation(),
                                                         true, contact, accept)) {
      if (triggerEnabled) transform().SetPosition(end);
      return;
    }
    // Recorded before it is dispatched; otherwise the next sweep would find the same contact
    // again.
    thinFlightContacts.insert(contact.collider);
    if (const CustomDestructable* d = CustomUtils::GetDestructable(contact.collider)) thinFlightDestructibles.insert(d);
    transform().SetPosition(contact.position);
    ApplyTracedContact(*this, contact.collider, contact.point);
    // The sweep was made for the old shooter, so a change of owner during the hit drops the rest
    // of the path.
    if (sourceCharacter.Get() != shooter) return;
  }
}

bool CustomProjectile::ResolveThinFlightCallback() {
  if (wallHitAllowed || !UsesThinWalls()) return false;
  // Start and end are the same point here, so only the present place is tested. Returning true
  // tells the caller that the contact is dealt with.
  CheckThinWallHit(transform().position());
  return true;
}

bool CustomProjectile::BoxWallHitIgnored() const { return !wallHitAllowed && UsesThinWalls(); }

// ---- Hits ----

void CustomProjectile::OnTriggerEnter(engine::Component& other) {
  if (auto* collider = dynamic_cast<engine::Collider*>(&other)) OnTriggerContact(collider);
}

void CustomProjectile::AlertColliderImpact(engine::Collider* collider, CustomCharacter* directTarget) {
  const engine::Vec3 position = transform().position();
  // The alert's origin is set back from the contact against the flight, so it points to where the
  // shot came from.
  const engine::Vec3 from =
      alertContactPoint.value_or(position) - GetTravelDirection() * CharacterManager::ProjectileAlertIncomingBack;
  CharacterManager::AlertProjectileColliderImpact(sourceCharacter.Get(), collider, position, directTarget,
                                                  alertContactPoint, from);
}

void CustomProjectile::OnTriggerContact(engine::Collider* collider) {
  if (ResolveThinFlightCallback()) return;
  if (!triggerEnabled) return;
  // Order matters: a hostile character is preferred to a destructible, and that to level geometry.
  CustomCharacter* target = CustomUtils::GetHostileTargetCharacter(sourceCharacter.Get(), collider);
  if (target) {
    AlertColliderImpact(collider, target);
    if (CustomCharacter* shooter = sourceCharacter.Get()) shooter->SetInCombat(true);
    target->SetInCombat(true);
    // Cleared before the effect, so contacts raised while it runs are ignored.
    triggerEnabled = false;
    DoEffectOnHit(target);
    ResolveDefensiveStanceBonus();
  } else if (CustomUtils::HitDestructable(collider)) {
    // The base projectile flies on through destructibles, damaging each one it touches.
    AlertColliderImpact(collider, nullptr);
    OnDestructableHit(collider);
    ResolveDefensiveStanceBonus();
    // The bonus is spent on this object; later hits of the same flight go without it.
    if (attack) attack->nextAttackDamageBonusPercentage = 0;
  } else if (CustomUtils::HitEnvironment(collider) && !BoxWallHitIgnored()) {
    AlertColliderImpact(collider, nullptr);
    triggerEnabled = false;
    DoEffectOnHit(nullptr);
    ResolveDefensiveStanceBonus();
  }
}

void CustomProjectile::OnDestructableHit(engine::Collider* collider) {
  if (CustomDestructable* d = CustomUtils::GetDestructable(collider))
    d->Damage(&transform(), sourceCharacter.Get(), HitEffectType::YELLOW);
}

void CustomProjectile::EndFallWithoutContact() {
  const engine::Vec3 position = transform().position();
  const engine::Vec3 dir = NormalizedOrZero(forwardVector);
  // There is no collider to report, so the alert is given by position alone. Removing the object
  // is not done here.
  CharacterManager::AlertProjectileImpact(sourceCharacter.Get(), position, nullptr,
                                          position - dir * CharacterManager::ProjectileAlertIncomingBack);
  triggerEnabled = false;
  DoEffectOnHit(nullptr);
  ResolveDefensiveStanceBonus();
}

// ---- End ----

void CustomProjectile::DestroyProjectile() {
  if (destroyCalled) return;
  triggerEnabled = false;
  destroyCalled = true;
  homing.Clear();
  ClearRangeFalloff();
  ResolveDefensiveStanceBonus();
  DestroyObject();
}

void CustomProjectile::DestroyObject() {
  // The trigger goes at once, so nothing touches the projectile any more.
  if (auto* own = GetComponent<engine::Collider>()) {
    // Disabled first, so the collider is already inert if its destruction takes effect later.
    own->SetEnabled(false);
    engine::Runtime::Current().Destroy(own);
  }
  CustomUtils::DestroyAndNullObject(&sceneObject(), expireTimeAfterCollision);
}

}  // namespace game
