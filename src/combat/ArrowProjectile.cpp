/*
 * Carries one arrow from launch to its end: it watches the flight in the physics step, decides
 * what each contact means and applies the outcome. Trigger, collision and sweep contacts meet in
 * OnArrowHit, which passes them to the character, destructible or environment handler; those end
 * the flight or, on a pierce, put the earlier motion back. Two flags, thinFlightFinished and
 * capsuleFlightFinished, close the flight to further contacts while the delayed destruction is
 * pending. Motion snapshots are taken before contacts because a collision may already have changed
 * the body when its handler runs. For a reused arrow, ResetProjectileRuntimeState has to come
 * before the launch calls, and InitializeThinWallFlight after the shooter and the pose are set.
 */
#include "combat/ArrowProjectile.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "characters/SchemeEightCapsule.h"
#include "combat/AttackUtils.h"
#include "combat/RangerSkills.h"
#include "combat/WardenCharacter.h"
#include "engine/Engine.h"
#include "engine/draw/DrawHint.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "foundation/Probability.h"
#include "types/CustomConstants.h"
#include "world/CustomCameraShaker.h"
#include "world/CustomDestructable.h"

namespace game {

namespace {
// The component goes just after the hit, so nothing of this arrow runs again.
constexpr float kComponentLinger = 0.001f;

// The tumble and the stick scatter from the shared generator, so a seed replays them.
float Uniform(float lo, float hi) { return Probability::RandomFloatFromRange(lo, hi); }
// A draw below 0.5 gives -1, and 0.5 or more gives 1.
float RandomSign() { return Probability::rnd().NextFloatInclusive() < 0.5f ? -1.0f : 1.0f; }

// The control-scheme answer of the current frame, shared by all arrows of the runtime.
struct ArrowSchemeCache {
  explicit ArrowSchemeCache(engine::Runtime&) {}
  // Starts at -1, which no frame count equals, so the first query computes the answer instead of
  // returning the default false.
  int schemeEightControlSchemeFrame = -1;
  bool schemeEightControlSchemeForFrame = false;
};

// The capsule contact being handled; when it ends (also by a throw) the flight ends unless the
// hit let the arrow fly on.
struct CapsuleContactScope {
  ArrowProjectile& arrow;
  CapsuleContactScope(ArrowProjectile& a, engine::Collider* capsule) : arrow(a) {
    arrow.capsuleContact = capsule;
    // Ending the flight is the default: OnCharacterHit has to set this to true while the scope is
    // open, which it does only on a pierce.
    arrow.capsuleContactContinues = false;
  }
  ~CapsuleContactScope() {
    arrow.capsuleContact = nullptr;
    arrow.capsuleFlightFinished = !arrow.capsuleContactContinues;
  }
  CapsuleContactScope(const CapsuleContactScope&) = delete;
  CapsuleContactScope& operator=(const CapsuleContactScope&) = delete;
};
}  // namespace

// ---- Lifecycle ----

void ArrowProjectile::FindComponents() {
  // A reference that is still alive is kept, so a body handed in through InitializeThinWallFlight
  // is not looked up again.
  if (!arrowCollider.Get()) arrowCollider = GetComponent<engine::BoxCollider>();
  if (!rigidbodyScript.Get()) rigidbodyScript = GetComponent<engine::Rigidbody>();
}

void ArrowProjectile::Start() {
  engine::draw::MarkForDrawing(sceneObject(), engine::draw::DrawKind::Projectile, 0.25f);
  PlayArrowEffects();
  FindComponents();
  CaptureLegacyFlightSnapshot();
}

// Brings a re-enabled arrow back to the state of a fresh one. The shooter, the attack and
// damageBonus are not reset here, so whoever launches the arrow has to set them for each shot.
void ArrowProjectile::OnEnable() {
  rangeFalloff.Clear();
  ResetProjectileRuntimeState();
  PlayArrowEffects();
  FindComponents();
  CaptureLegacyFlightSnapshot();
}

void ArrowProjectile::PlayArrowEffects() {
  engine::SceneObject* effect = arrowEffect.Get();
  // The list of particle systems is rebuilt only when the effect object was exchanged or one of
  // the listed systems has died; otherwise replaying costs no search through the children.
  bool stale = effect != arrowEffectParticlesOwner.Get();
  for (const auto& p : arrowEffectParticles) stale = stale || !p.Get();
  if (stale) {
    arrowEffectParticles.clear();
    arrowEffectParticlesOwner = effect;
    if (effect)
      for (engine::ParticleSystem* p : effect->GetComponentsInChildren<engine::ParticleSystem>(true))
        arrowEffectParticles.emplace_back(p);
  }
  // Each effect is listed on its own, so none plays its children a second time.
  for (const auto& ref : arrowEffectParticles)
    if (engine::ParticleSystem* p = ref.Get(); p && p->sceneObject().activeInHierarchy()) p->Play(false);
}

// The first arrow that asks in a frame computes the answer, later ones reuse it. A change of
// scheme within a frame is therefore seen from the next frame on.
bool ArrowProjectile::IsSchemeEightControlSchemeActive() {
  ArrowSchemeCache& cache = engine::Runtime::Current().Service<ArrowSchemeCache>();
  const int frame = engine::Time::frameCount();
  if (cache.schemeEightControlSchemeFrame != frame) {
    cache.schemeEightControlSchemeForFrame = CustomUtils::IsSchemeEightControlSchemeActive();
    cache.schemeEightControlSchemeFrame = frame;
  }
  return cache.schemeEightControlSchemeForFrame;
}

// Gives the walls back, so that colliders which outlive the flight collide with them again.
// Clearing thinFlightInitialized stops the sweep until InitializeThinWallFlight runs anew.
void ArrowProjectile::OnDisable() {
  ReleaseThinWallPairs();
  thinFlightInitialized = false;
}

void ArrowProjectile::ResetCapsuleFlight() {
  // Collisions are switched back on before the list is cleared, since the list is the only record
  // of which capsules were switched off. Capsules that have died meanwhile are skipped.
  if (engine::Collider* own = arrowCollider.Get())
    for (const auto& ref : ignoredCapsuleFlightColliders)
      if (engine::Collider* capsule = ref.Get()) engine::Physics::IgnoreCollision(*own, *capsule, false);
  ignoredCapsuleFlightColliders.clear();
  capsuleHitCharacters.clear();
  capsuleContact = nullptr;
  piercedCharacter = nullptr;
  piercedCapsule = capsuleFlightFinished = capsuleContactContinues = physicsFlightSnapshotValid = false;
}

void ArrowProjectile::ResetProjectileRuntimeState() {
  // The collider has to be known before ResetCapsuleFlight, which needs it to switch the ignored
  // capsule collisions back on.
  FindComponents();
  ResetCapsuleFlight();
  ReleaseThinWallPairs();
  thinFlightInitialized = false;
  thinFlightTrace.reset();
  thinFlightFinished = checkingThinFlight = thinContactDispatch = false;
  thinHitColliders.clear();
  thinHitCharacters.clear();
  thinHitDestructibles.clear();
  nearMissStarted = false;
  rangeFalloff.Clear();
  levelFlight = false;
  defensiveStanceBonusResolved = false;
  numberOfEnemiesHit = 0;
  lastHitCharacter = nullptr;
  pointBlankOrigin.reset();
  applyingInitialContact = false;
  // Taken last, so a pierce before the first Update returns the arrow to its present pose and not
  // to one from its previous flight.
  CaptureLegacyFlightSnapshot();
}

void ArrowProjectile::Update() { CaptureLegacyFlightSnapshot(); }

// Remembers the motion as of the start of the frame. Pierces outside a capsule contact restore
// these values, and Alert reads the incoming direction from lastVelocity. Without a body the old
// values stay, the position included.
void ArrowProjectile::CaptureLegacyFlightSnapshot() {
  if (engine::Rigidbody* body = rigidbodyScript.Get()) {
    lastPosition = transform().position();
    lastVelocity = body->velocity();
    lastAngularVelocity = body->angularVelocity();
  }
}

engine::Vec3 ArrowProjectile::GetLaunchPoint() const {
  // The first registered trigger on the arrow's own object wins; children are not searched, unlike
  // in InitializeThinWallFlight.
  for (engine::Collider* c : sceneObject().GetComponents<engine::Collider>())
    if (c->isTrigger() && c->IsRegistered()) return c->bounds().center;
  return transform().position();
}

// ---- The physics step ----

engine::Vec3 ArrowProjectile::PredictedVelocity(float dt) const {
  const engine::Rigidbody* body = rigidbodyScript.Get();
  if (!body) return {};
  // Adds what the pending force and gravity will contribute in this step. A force of 10 on a mass
  // of 2 over 0.02 seconds adds 0.1 to the velocity. Drag is not counted.
  engine::Vec3 v = body->velocity() + body->GetAccumulatedForce() * (dt / body->mass());
  if (body->useGravity()) v += engine::Physics::gravity() * dt;
  return v;
}

// The order matters. The sweep first settles the path already flown; then the falloff and the end
// of level flight may change velocity and gravity; only then is the motion snapshot taken, so it
// contains those changes. The walls ahead come last because their search uses the same prediction.
void ArrowProjectile::FixedUpdate() {
  const float dt = engine::Time::fixedDeltaTime();
  CustomCharacter* shooter = sourceCharacter.Get();
  const engine::Vec3 position = transform().position();
  if (!thinFlightFinished && CustomCharacter::HeroOf(shooter)) {
    // Compares squared lengths, so an arrow that has hardly moved raises no alert. The first step
    // of a flight only records the start point, as there is no segment to report yet.
    if (nearMissStarted && (position - nearMissPrevious).SqrMagnitude() > 0.00001f * 0.00001f)
      CharacterManager::AlertProjectileNearMiss(shooter, nearMissPrevious, position);
    nearMissPrevious = position;
    nearMissStarted = true;
  } else {
    nearMissStarted = false;
  }
  CheckThinFlight();
  StepRangeFalloff(dt);
  EndLevelFlight(dt);
  CapturePhysicsFlightSnapshot(dt);
  IgnoreUpcomingThinWalls();
}

void ArrowProjectile::CapturePhysicsFlightSnapshot(float dt) {
  engine::Rigidbody* body = rigidbodyScript.Get();
  // A stale snapshot must not be restored by a later pierce, so it is marked invalid whenever the
  // body is missing, kinematic or finished, or the control scheme is not the matching one.
  if (!body || body->isKinematic() || capsuleFlightFinished || !IsSchemeEightControlSchemeActive()) {
    physicsFlightSnapshotValid = false;
    return;
  }
  physicsFlightVelocity = PredictedVelocity(dt);
  physicsFlightAngularVelocity = body->angularVelocity();
  physicsFlightRotation = body->rotation();
  physicsFlightSnapshotValid = true;
  // The pierced character may have switched bodies since: its active capsule stays passed through.
  CustomCharacter* pierced = piercedCharacter.Get();
  CustomController* controller = pierced ? pierced->controller.Get() : nullptr;
  engine::Collider* active = controller ? controller->GetActiveCharacterCollider() : nullptr;
  if (IsActiveSchemeEightCapsule(controller, active)) IgnoreCapsuleFlightCollider(active);
}

void ArrowProjectile::IgnoreCapsuleFlightCollider(engine::Collider* capsule) {
  if (!capsule) return;
  // The list holds each capsule once, although the pierced character's capsule is passed in again
  // every physics step. Ignoring the pair is repeated even for a known capsule.
  const bool known = std::any_of(ignoredCapsuleFlightColliders.begin(), ignoredCapsuleFlightColliders.end(),
                                 [capsule](const auto& ref) { return ref.Get() == capsule; });
  if (!known) ignoredCapsuleFlightColliders.emplace_back(capsule);
  if (engine::Collider* own = arrowCollider.Get()) engine::Physics::IgnoreCollision(*own, *capsule, true);
}

void ArrowProjectile::StepRangeFalloff(float dt) {
  engine::Rigidbody* body = rigidbodyScript.Get();
  if (!rangeFalloff.active || !body || body->isKinematic() || thinFlightFinished) return;
  engine::Vec3 v = body->velocity();
  // A level flight counts as having gravity because gravity is switched on a few lines below as
  // soon as the falloff starts.
  const float builtIn = body->useGravity() || levelFlight ? engine::Physics::gravity().Magnitude() : 0.0f;
  rangeFalloff.Step(transform().position(), v, dt, builtIn);
  if (levelFlight && rangeFalloff.started) {
    body->SetUseGravity(true);
    levelFlight = false;
  }
  // Until the falloff has started, the body's velocity is left alone and the value handled by Step
  // is not written back.
  if (rangeFalloff.started) {
    const engine::Vec3 old = body->velocity();
    body->SetVelocity(v);
    // Turns the arrow by the same rotation as its velocity, so the tip keeps pointing along the
    // path: if the velocity dips by 3 degrees, so does the arrow. A zero velocity has no
    // direction, hence the check on both.
    if (old.SqrMagnitude() > 0.0f && v.SqrMagnitude() > 0.0f)
      transform().SetRotation(FromToRotation(old, v) * transform().rotation());
  }
  // An arrow at the end of its range is treated like one that struck level geometry, with no
  // collider. The alert goes first and places the source of the shot some way back along the
  // horizontal flight direction.
  if (rangeFalloff.Expired()) {
    const engine::Vec3 position = transform().position();
    CharacterManager::AlertProjectileImpact(
        sourceCharacter.Get(), position, nullptr,
        position - NormalizedOrZero(Horizontal(v)) * CharacterManager::ProjectileAlertIncomingBack);
    OnEnvironmentHit(nullptr);
  }
}

void ArrowProjectile::EndLevelFlight(float dt) {
  engine::Rigidbody* body = rigidbodyScript.Get();
  if (!levelFlight || !body || body->isKinematic()) return;
  // Level flight lasts only while the falloff is still watching the range and the predicted speed
  // is at least LEVEL_FLIGHT_MIN_SPEED: at 5.0 it goes on, at 4.9 gravity takes over.
  const bool keep = !thinFlightFinished && rangeFalloff.active && PredictedVelocity(dt).Magnitude() >= LEVEL_FLIGHT_MIN_SPEED;
  if (keep) return;
  body->SetUseGravity(true);
  levelFlight = false;
}

// ---- Thin-wall flight ----

bool ArrowProjectile::UsesThinWalls() const {
  return CustomUtils::UsesSchemeEightThinProjectileWalls(sourceCharacter.Get());
}

// Starts the sweep from the current pose, so the arrow must already stand at its launch position
// and sourceCharacter must be set, because UsesThinWalls asks for it. After a point-blank contact
// that ended the flight only the body is stored.
void ArrowProjectile::InitializeThinWallFlight(engine::Rigidbody* body) {
  rigidbodyScript = body;
  if (thinFlightFinished || !UsesThinWalls()) return;
  thinFlightColliders.clear();
  thinTipCollider = nullptr;
  for (engine::Collider* c : sceneObject().GetComponentsInChildren<engine::Collider>()) {
    thinFlightColliders.emplace_back(c);
    // The first enabled trigger found serves as the tip; without one, ThinTipPosition falls back
    // to the arrow's own position.
    if (!thinTipCollider.Get() && c->enabled() && c->isTrigger()) thinTipCollider = c;
  }
  thinPreviousPosition = transform().position();
  thinPreviousTip = ThinTipPosition();
  thinPreviousRotation = transform().rotation();
  thinFlightTrace.emplace(sceneObject());
  // Has to be set before the next call, which does nothing for a flight that is not initialized.
  // The walls beside the bow are thus ignored before the first physics step.
  thinFlightInitialized = true;
  IgnoreUpcomingThinWalls();
}

engine::Vec3 ArrowProjectile::ThinTipPosition() const {
  const engine::Collider* tip = thinTipCollider.Get();
  return tip ? tip->bounds().center : transform().position();
}

// Lets a flight strike each collider, character and destructible once. The owner is checked as
// well as the collider, because a second collider of the same character would otherwise count as a
// new hit.
bool ArrowProjectile::AcceptThinFlightContact(const engine::Collider* collider) const {
  if (thinHitColliders.count(collider)) return false;
  if (const CustomCharacter* c = CustomUtils::GetHostileTargetCharacter(sourceCharacter.Get(), collider))
    if (c == lastHitCharacter.Get() || capsuleHitCharacters.count(c) || thinHitCharacters.count(c)) return false;
  const CustomDestructable* d = CustomUtils::GetDestructable(collider);
  return !(d && thinHitDestructibles.count(d));
}

void ArrowProjectile::CheckThinFlight() {
  // checkingThinFlight stops a nested sweep: a contact that arrives while one is being handled
  // leads from OnArrowHit back here.
  if (!thinFlightInitialized || IsFlightFinished() || checkingThinFlight) return;
  ProjectileFlagScope checking(checkingThinFlight, true);
  const engine::Vec3 current = transform().position();
  const engine::Vec3 currentTip = ThinTipPosition();
  engine::Rigidbody* body = rigidbodyScript.Get();
  // A contact of this step may already have stopped the body: the motion from before it is kept.
  const engine::Vec3 v = physicsFlightSnapshotValid ? physicsFlightVelocity : body ? body->velocity() : engine::Vec3{};
  const engine::Vec3 w = physicsFlightSnapshotValid ? physicsFlightAngularVelocity
                         : body                     ? body->angularVelocity()
                                                    : engine::Vec3{};
  bool touched = false;
  const auto accept = [this](const engine::Collider* c) { return AcceptThinFlightContact(c); };
  // Each round sweeps the same stretch again and handles one contact. The loop comes to an end
  // because a handled collider enters thinHitColliders and is refused from then on. An arrow that
  // pierces one enemy can so reach a second one in the same step.
  while (!IsFlightFinished()) {
    CustomUtils::SchemeEightProjectileContact contact;
    if (!CustomUtils::TryGetSchemeEightProjectileContact(sourceCharacter.Get(), &sceneObject(), thinPreviousPosition,
                                                         current, thinPreviousRotation, true, contact, accept, false,
                                                         thinPreviousTip, currentTip,
                                                         thinFlightTrace ? &*thinFlightTrace : nullptr)) {
      if (!IsFlightFinished()) {
        // Handling a contact moved the arrow to the contact point, and a pierce may have moved it
        // to lastPosition. The flight goes on, so it returns to where physics had brought it.
        transform().SetPosition(current);
        if (touched && body) {
          // It passed through something: it keeps its flight.
          body->SetVelocity(v);
          body->SetAngularVelocity(w);
        }
      }
      break;
    }
    thinHitColliders.insert(contact.collider);
    // Alerts, effects and the stuck arrow use the arrow's position, so it is placed at the contact
    // first. If the hit ends the flight, it stays there.
    transform().SetPosition(contact.position);
    {
      // Without this flag OnArrowHit would hand the contact back to the sweep instead of handling
      // it.
      ProjectileFlagScope dispatch(thinContactDispatch, true);
      ContactPointScope point(alertContactPoint, contact.point);
      OnArrowHit(contact.collider, true);
    }
    if (CustomCharacter* c = CustomUtils::GetHostileTargetCharacter(sourceCharacter.Get(), contact.collider))
      thinHitCharacters.insert(c);
    if (const CustomDestructable* d = CustomUtils::GetDestructable(contact.collider)) thinHitDestructibles.insert(d);
    touched = true;
  }
  thinPreviousPosition = current;
  thinPreviousTip = currentTip;
  thinPreviousRotation = transform().rotation();
}

void ArrowProjectile::IgnoreUpcomingThinWalls() {
  engine::Rigidbody* body = rigidbodyScript.Get();
  if (!thinFlightInitialized || IsFlightFinished() || !body) return;
  const engine::Vec3 position = transform().position();
  // The search radius reaches the farthest corner of every registered collider: a box whose centre
  // lies 0.4 away and whose extents measure 0.2 needs 0.6. The constant is the lower limit.
  float radius = CustomConstants::SCHEME_EIGHT_PROJECTILE_WALL_RADIUS;
  for (const auto& ref : thinFlightColliders)
    if (engine::Collider* c = ref.Get(); c && c->IsRegistered()) {
      const engine::Bounds b = c->bounds();
      radius = std::max(radius, (b.center - position).Magnitude() + b.extents.Magnitude());
    }
  const float dt = engine::Time::fixedDeltaTime();
  const engine::Vec3 ahead = position + PredictedVelocity(dt) * dt;
  const CustomCharacter* shooter = sourceCharacter.Get();
  for (engine::Collider* wall : engine::Physics::OverlapCapsule(position, ahead, radius, CustomUtils::GetDungeonMask(),
                                                                engine::QueryTriggerInteraction::Ignore)) {
    // Destructibles must stay solid for the arrow, and the shooter's own colliders are not walls.
    if (CustomUtils::GetDestructable(wall) || (shooter && CustomUtils::GetCharacter(wall) == shooter)) continue;
    if (!ignoredThinWalls.insert(wall).second) continue;
    for (const auto& ref : thinFlightColliders) {
      engine::Collider* own = ref.Get();
      // A pair that is already ignored is not recorded, so ReleaseThinWallPairs switches back on
      // only what was switched off here.
      if (!own || !own->IsRegistered() || engine::Physics::GetIgnoreCollision(*own, *wall)) continue;
      ignoredThinWallPairs.emplace_back(own, wall);
      engine::Physics::IgnoreCollision(*own, *wall, true);
    }
  }
}

void ArrowProjectile::ReleaseThinWallPairs() {
  for (auto& [own, wall] : ignoredThinWallPairs)
    if (own.Get() && wall.Get()) engine::Physics::IgnoreCollision(*own, *wall, false);
  ignoredThinWallPairs.clear();
  ignoredThinWalls.clear();
}

// ---- Hits ----

void ArrowProjectile::OnTriggerEnter(engine::Component& other) {
  if (auto* collider = dynamic_cast<engine::Collider*>(&other)) OnArrowHit(collider, true);
}

void ArrowProjectile::OnCollisionEnter(const engine::Collision& collision) {
  std::optional<engine::Vec3> at;
  // A contact point is passed on only for a hero's arrow; otherwise Alert measures from the
  // arrow's position.
  if (CustomCharacter::HeroOf(sourceCharacter.Get()) && collision.contactCount() > 0)
    at = collision.GetContact(0).point;
  ContactPointScope point(alertContactPoint, at);
  OnArrowHit(collision.collider, false);
}

// Handles something the arrow already touches at launch. Call it after
// ResetProjectileRuntimeState, which clears the sets filled here, and before
// InitializeThinWallFlight, after which OnArrowHit would run the sweep instead of handling this
// collider. The entries keep a later sweep from striking the same thing twice.
void ArrowProjectile::ApplyInitialContact(engine::Collider* collider) {
  {
    ProjectileFlagScope applying(applyingInitialContact, true);
    OnArrowHit(collider, true);
  }
  thinHitColliders.insert(collider);
  if (CustomCharacter* c = CustomUtils::GetHostileTargetCharacter(sourceCharacter.Get(), collider))
    thinHitCharacters.insert(c);
  if (const CustomDestructable* d = CustomUtils::GetDestructable(collider)) thinHitDestructibles.insert(d);
}

void ArrowProjectile::Alert(engine::Collider* collider, CustomCharacter* directTarget) {
  const engine::Vec3 position = transform().position();
  const engine::Vec3 from = alertContactPoint.value_or(position) -
                            NormalizedOrZero(lastVelocity) * CharacterManager::ProjectileAlertIncomingBack;
  CharacterManager::AlertProjectileColliderImpact(sourceCharacter.Get(), collider, position, directTarget,
                                                  alertContactPoint, from);
}

void ArrowProjectile::OnArrowHit(engine::Collider* other, bool canHitCharacter) {
  if (thinFlightInitialized && !thinContactDispatch) {
    // Under thin-wall flight every hit comes from the sweep.
    CheckThinFlight();
    return;
  }
  if (IsFlightFinished() || !other) return;
  CustomCharacter* shooter = sourceCharacter.Get();
  CustomCharacter* target = CustomUtils::GetHostileTargetCharacter(shooter, other);
  // Without a hostile target the contact is tested as a destructible before it is tested as level
  // geometry. Anything that is neither is ignored and the arrow flies on.
  if (!target || target == shooter) {
    if (CustomUtils::HitDestructable(other)) {
      Alert(other, nullptr);
      OnDestructableHit(other);
    } else if (CustomUtils::HitEnvironment(other)) {
      Alert(other, nullptr);
      OnEnvironmentHit(other);
    }
    return;
  }
  if (target == lastHitCharacter.Get() || capsuleHitCharacters.count(target)) return;
  // A solid contact strikes a character only through its free-movement body capsule.
  const bool capsule = rigidbodyScript.Get() && IsActiveSchemeEightCapsule(target->controller.Get(), other);
  if (!canHitCharacter && !capsule) return;
  // The alert is raised before the damage, because the hit may move or destroy the arrow.
  Alert(other, target);
  if (capsule) {
    // Entered before the damage is dealt, so another contact with the same character during or
    // after the hit is refused.
    capsuleHitCharacters.insert(target);
    {
      CapsuleContactScope contact(*this, other);
      OnCharacterHit(target, GetCharacterHitCollider(target, other), attack.get());
    }
    return;
  }
  OnCharacterHit(target, GetCharacterHitCollider(target, other), attack.get());
  // Only the first thing struck can be pierced, so an arrow that already went through a body
  // capsule ends here at its next character.
  if (piercedCapsule) capsuleFlightFinished = true;
}

engine::Collider* ArrowProjectile::GetCharacterHitCollider(CustomCharacter* target, engine::Collider* collider) {
  if (dynamic_cast<engine::BoxCollider*>(collider)) return collider;
  CustomController* controller = target ? target->controller.Get() : nullptr;
  return controller ? controller->GetCharacterBoxCollider() : nullptr;
}

void ArrowProjectile::PlayArrowHitEffects(const char* hitSound) {
  if (engine::SceneObject* effect = arrowHitEffectTemplate.Get())
    engine::Runtime::Current().Instantiate(*effect, transform().position(), engine::Quat::identity());
  if (!hitSound) return;
  CustomCameraShaker::MediumExplosion();
  CustomCharacter* shooter = sourceCharacter.Get();
  if (CharacterModel* model = shooter ? shooter->model.Get() : nullptr) model->Play(hitSound);
}

PierceSkill* ArrowProjectile::LearnedPierce() const {
  const CustomCharacter* shooter = sourceCharacter.Get();
  return shooter ? shooter->LearnedPierceSkill() : nullptr;
}

bool ArrowProjectile::RollPierce(std::int32_t percentage) { return Probability::Roll(percentage); }

void ArrowProjectile::PlayPowerHitSound(CustomCharacter* player) {
  // With no shooter or no audio manager the hit simply stays silent.
  if (!player) return;
  if (AudioManager* audio = AudioManager::InstanceIfSet()) audio->Play("BOW_HIT_POWER", &player->transform());
}

bool ArrowProjectile::OnCharacterHit(CustomCharacter* target, engine::Collider* collider, CustomAttack* usedAttack) {
  CustomCharacter* shooter = sourceCharacter.Get();
  if (!shooter || !engine::IsAlive(target) || !target->isAlive) return false;
  const HitEffectType hitEffectType = usedAttack ? usedAttack->hitType : HitEffectType::RED;
  PierceSkill* pierce = LearnedPierce();
  // From the second hit on, the whole damage is scaled, not just the bonus. With a bonus of 20 and
  // a NextHitDamagePercentage of 75, 120 becomes 90 and the new bonus is -10. Destructibles raise
  // the same counter, so piercing one lowers the damage here too.
  if (numberOfEnemiesHit > 0 && pierce)
    damageBonus = static_cast<std::int32_t>((static_cast<float>(damageBonus) + 100.0f) *
                                                static_cast<float>(PierceSkill::NextHitDamagePercentage) / 100.0f -
                                            100.0f);
  const AttackResult result = target->ReceiveDamage(shooter, usedAttack, damageBonus, 0, hitEffectType);
  ResolveDefensiveStanceBonus();
  // A result without contact uses up the arrow, but the target is not counted as an enemy hit.
  if (!AttackUtils::HitContact(result)) {
    DestroyProjectile();
    return false;
  }
  lastHitCharacter = target;
  ++numberOfEnemiesHit;
  // The counter was just raised, so 1 means this is the first thing struck. The roll stands last,
  // so a random number is drawn only when a pierce is possible at all.
  if (result != AttackResult::BLOCKED && numberOfEnemiesHit == 1 && pierce && RollPierce(pierce->ApplyPercentage())) {
    piercedCharacter = target;
    engine::Rigidbody* flight = rigidbodyScript.Get();
    if (engine::Collider* capsule = capsuleContact.Get()) {
      // Through a body capsule it flies on from the contact with the motion the contact took.
      capsuleContactContinues = piercedCapsule = true;
      // The collision has already changed the body, so velocity, spin and rotation come from the
      // prediction made before the step.
      if (flight && physicsFlightSnapshotValid) {
        flight->SetVelocity(physicsFlightVelocity);
        flight->SetAngularVelocity(physicsFlightAngularVelocity);
        transform().SetRotation(physicsFlightRotation);
      }
      IgnoreCapsuleFlightCollider(capsule);
    } else {
      // It flies on from where it was at the start of the frame.
      transform().SetPosition(lastPosition);
      if (flight) {
        flight->SetVelocity(lastVelocity);
        flight->SetAngularVelocity(lastAngularVelocity);
      }
    }
    // The arrow is still inside the target, so its box must no longer collide with the target's
    // body, or it would be stopped on the way out.
    if (engine::Collider* own = arrowCollider.Get(); own && target->controller.Get())
      if (engine::Collider* body = target->controller->GetActiveCharacterCollider())
        engine::Physics::IgnoreCollision(*own, *body, true);
    PlayPowerHitSound(shooter);
    return true;
  }
  if (damageBonus > 0 || (usedAttack && usedAttack->skill == Skill::RANGER__RAPID_FIRE)) PlayPowerHitSound(shooter);
  thinFlightFinished = true;
  // A target killed in the middle of its own attack is treated like a living one, so the arrow
  // does not stay in it for good.
  if (target->attackStarted || target->rangedAttackStarted || target->isAlive) {
    if (!IsPointBlankVisibleHit()) {
      DestroyProjectile();
      return true;
    }
    // Close to the bow the arrow stays visible in its living target for a moment.
    StripFlight();
    StickArrow(&sceneObject(), collider, target);
    CustomUtils::DestroyAndNullObject(&sceneObject(), CustomConstants::SCHEME_EIGHT_POINT_BLANK_ARROW_SECONDS);
  } else {
    // It stays in the corpse for good.
    StripFlight();
    StickArrow(&sceneObject(), collider, target);
  }
  // Removes only this component; the arrow object stays where it was stuck.
  CustomUtils::DestroyAndNullObject(this, kComponentLinger);
  return true;
}

bool ArrowProjectile::IsPointBlankVisibleHit() const {
  if (!CustomConstants::SCHEME_EIGHT_POINT_BLANK_ARROW_VISIBLE) return false;
  const auto* hero = CustomCharacter::HeroOf(sourceCharacter.Get());
  if (!hero || !CustomUtils::IsFreeMovement(hero)) return false;
  // A contact at launch counts whatever the distance. Otherwise the horizontal distance from the
  // launch origin decides, so a difference in height does not matter, and without an origin the
  // answer is no.
  if (applyingInitialContact) return true;
  return pointBlankOrigin && HorizontalDistance(transform().position(), *pointBlankOrigin) <=
                                 CustomConstants::SCHEME_EIGHT_POINT_BLANK_ARROW_METRES;
}

void ArrowProjectile::StripFlight() {
  engine::Runtime& rt = engine::Runtime::Current();
  if (engine::Rigidbody* body = rigidbodyScript.Get()) rt.Destroy(body);
  if (engine::BoxCollider* box = arrowCollider.Get()) {
    // Switched off first, so it stops colliding even if the destruction takes effect later.
    box->SetEnabled(false);
    rt.Destroy(box);
  }
  if (engine::SceneObject* t = trail.Get()) rt.Destroy(t);
}

void ArrowProjectile::StickArrow(engine::SceneObject* arrowObject, engine::Collider* collider, CustomCharacter* target) {
  // Needs a hit collider and a spot tagged for arrows somewhere under the target's root. If either
  // is missing, the arrow is destroyed instead of hanging in the air.
  engine::Transform* spot = collider && arrowObject && target
                                ? CustomUtils::FindTransformByTag(&target->transform().root(), "ArrowHitspot")
                                : nullptr;
  if (!spot) {
    DestroyProjectile();
    return;
  }
  engine::Runtime& rt = engine::Runtime::Current();
  arrowObject->transform().SetParent(spot, true);
  if (auto* body = arrowObject->GetComponent<engine::Rigidbody>()) rt.Destroy(body);
  // Removes the colliders of the children too, including inactive ones, so that a stuck arrow
  // cannot touch anything.
  for (engine::Collider* c : arrowObject->GetComponentsInChildren<engine::Collider>(true)) {
    c->SetEnabled(false);
    rt.Destroy(c);
  }
  engine::Transform& t = arrowObject->transform();
  // Starts at the centre of the hit collider, then tilts a little at random so that several arrows
  // do not look alike. The shift comes last because it follows the arrow's turned axes: 0.85 along
  // x, between -0.5 and -0.3 along y, and 0.1 along z.
  t.SetPosition(collider->bounds().center);
  t.SetRotation(t.rotation() * engine::Quat::AngleAxis(RandomSign() * Uniform(0.0f, 2.5f), engine::Vec3::right()));
  t.SetRotation(t.rotation() * engine::Quat::AngleAxis(RandomSign() * Uniform(0.0f, 5.0f), engine::Vec3::up()));
  t.SetPosition(t.position() + t.TransformDirection({0.85f, Uniform(0.0f, 0.2f) - 0.5f, 0.1f}));
}

void ArrowProjectile::OnDestructableHit(engine::Collider* collider) {
  CustomDestructable* d = CustomUtils::GetDestructable(collider);
  if (!d) return;
  CustomCharacter* shooter = sourceCharacter.Get();
  d->Damage(&transform(), shooter, HitEffectType::YELLOW);
  ResolveDefensiveStanceBonus();
  if (attack) attack->nextAttackDamageBonusPercentage = 0;
  // Shares its counter with enemy hits: a destructible can be pierced only as the first thing
  // struck, and after that no enemy can be pierced.
  const std::int32_t before = numberOfEnemiesHit++;
  PierceSkill* pierce = LearnedPierce();
  if (before == 0 && pierce && Probability::Roll(pierce->ApplyPercentage())) {
    transform().SetPosition(lastPosition);
    if (engine::Rigidbody* body = rigidbodyScript.Get()) {
      body->SetVelocity(lastVelocity);
      body->SetAngularVelocity(lastAngularVelocity);
    }
    if (engine::Collider* own = arrowCollider.Get(); own && collider) engine::Physics::IgnoreCollision(*own, *collider, true);
    return;
  }
  DestroyProjectile();
}

void ArrowProjectile::OnEnvironmentHit(engine::Collider* /*collider*/) {
  // Closes the flight first, so nothing the tumbling arrow touches counts as a hit. The collider
  // may be null, as it is when the range runs out.
  thinFlightFinished = true;
  ResolveDefensiveStanceBonus();
  engine::Rigidbody* body = rigidbodyScript.Get();
  if (body) {
    body->SetUseGravity(true);
    levelFlight = false;
    // Stops the flight completely, so the tumble depends only on the random push below and not on
    // the speed of impact.
    body->SetVelocity({});
    body->SetAngularVelocity({});
  }
  if (engine::SceneObject* t = trail.Get()) engine::Runtime::Current().Destroy(t);
  if (engine::BoxCollider* box = arrowCollider.Get(); box && !box->enabled()) box->SetEnabled(true);
  if (body) {
    // It bounces off and tumbles to the floor.
    const float sx = RandomSign(), sz = RandomSign();
    body->AddForce({sx * Uniform(30, 125), -Uniform(30, 125), sz * Uniform(30, 125)});
    body->SetAngularVelocity({sx * Uniform(30, 125), -Uniform(30, 125), sz * Uniform(30, 125)});
  }
  // The object lies on the floor for TUMBLE_SECONDS, while the component goes almost at once.
  CustomUtils::DestroyAndNullObject(&sceneObject(), TUMBLE_SECONDS);
  CustomUtils::DestroyAndNullObject(this, kComponentLinger);
}

void ArrowProjectile::ResolveDefensiveStanceBonus() {
  // Settles the reserved bonus at most once per flight, although both a hit and the destruction
  // after it call this. An id of 0 means nothing was reserved. The flag is set before the call, so
  // a nested call does nothing.
  if (defensiveStanceBonusResolved || !attack || attack->defensiveStanceDamageBonusReservationId == 0) return;
  defensiveStanceBonusResolved = true;
  if (CustomCharacter* source = sourceCharacter.Get()) source->ResolvePreparedAttack(attack.get());
}

void ArrowProjectile::DestroyProjectile() {
  // The object outlives this call by kComponentLinger, so the flag is what refuses contacts until
  // then.
  thinFlightFinished = true;
  ResolveDefensiveStanceBonus();
  CustomUtils::DestroyAndNullObject(&sceneObject(), kComponentLinger);
}

}  // namespace game
