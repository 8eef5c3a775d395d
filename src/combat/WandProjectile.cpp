/*
 * Carries a bolt from launch to its single end. Each physics step sweeps the path since the last
 * snapshot for thin-wall contacts, applies the range falloff, ends a bolt that has stopped and
 * then takes a new snapshot. Trigger and collision callbacks feed the same hit routine, which
 * sorts what was struck into character, destructible or environment. The handlers show the effect,
 * may roll for one bounce and finish through DestroyProjectile, whose flightFinished flag turns
 * later contacts away. The bounce reuses and rewrites the bolt's own attack, so it has to follow
 * the main hit.
 */
#include "combat/WandProjectile.h"

#include <array>
#include <unordered_set>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "combat/AttackUtils.h"
#include "combat/MageCharacter.h"
#include "combat/MageSkills.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyCharacter.h"
#include "engine/Engine.h"
#include "engine/draw/DrawHint.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "foundation/Probability.h"
#include "types/Layers.h"
#include "world/AbstractDestructable.h"
#include "world/CustomCameraShaker.h"

namespace game {

namespace {
// Delay handed to the removal call. The object is not gone at once, so flightFinished must block
// the contacts that still arrive.
constexpr float kRemoveAfter = 0.001f;
// Slower than this a bolt has stopped (bolts fly at tens of metres a second).
constexpr float kStoppedSpeed = 0.05f;
// The probe starts 3 above the cell's position and is 6 long, so it ends 3 below it.
constexpr float kCellProbeHeight = 3.0f;
constexpr float kCellProbeLength = 6.0f;

// The eight ways clockwise from north, so that turns are index steps.
constexpr std::array<Orientation, 8> kClockwise = {Orientation::NORTH, Orientation::NORTHEAST, Orientation::EAST,
                                                   Orientation::SOUTHEAST, Orientation::SOUTH, Orientation::SOUTHWEST,
                                                   Orientation::WEST, Orientation::NORTHWEST};
// Forward, backward, right, left, backward-left, backward-right, forward-left, forward-right.
constexpr std::array<int, 8> kBounceTurns = {0, 4, 2, 6, 5, 3, 7, 1};

// Steps must not be negative, since % would then give a negative index. Facing EAST (index 2) with
// 6 steps gives 8 % 8 = 0, NORTH, which is its left. A facing missing from the table counts as
// north.
Orientation Turned(Orientation facing, int steps) {
  int index = 0;
  for (int i = 0; i < 8; ++i)
    if (kClockwise[i] == facing) index = i;
  return kClockwise[(index + steps) % 8];
}

// A destructible that the bounce may strike; a container struck by it breaks without exploding.
CustomDestructable* BounceableDestructible(CustomDestructable* d) {
  if (!d || !d->IsDestructable()) return nullptr;
  if (auto* container = dynamic_cast<ContainerDestructable*>(d)) {
    // A container certain to explode is refused. Any other has canExplode cleared on the object
    // itself, and nothing here sets it back, so call this only when the strike follows directly.
    if (container->explosionChancePercentage == 100) return nullptr;
    container->canExplode = false;
  }
  return d;
}
}  // namespace

// ---- Lifecycle ----

void WandProjectile::PlayWandEffects() {
  if (engine::SceneObject* effect = projectileEffect.Get())
    for (engine::ParticleSystem* p : effect->GetComponentsInChildren<engine::ParticleSystem>(true))
      if (p->sceneObject().activeInHierarchy()) p->Play(false);
}

// Hit effects and alerts read these values instead of the body, because a solid collision may
// already have changed the body's velocity by the time its callback runs. Without a body the old
// values stay.
void WandProjectile::TakeSnapshot() {
  if (engine::Rigidbody* body = rigidbodyScript.Get()) {
    lastPosition = transform().position();
    lastVelocity = body->velocity();
    lastAngularVelocity = body->angularVelocity();
  }
}

void WandProjectile::Start() {
  engine::draw::MarkForDrawing(sceneObject(), engine::draw::DrawKind::Projectile, 0.25f);
  PlayWandEffects();
  if (!rigidbodyScript) rigidbodyScript = GetComponent<engine::Rigidbody>();
  TakeSnapshot();
}

// Resets the state of one flight, so an object enabled again does not inherit a finished flight or
// its last victim. It also clears the range falloff, so ConfigureRangeFalloff has to be called
// after enabling.
void WandProjectile::OnEnable() {
  audioManager = AudioManager::InstanceIfSet();
  PlayWandEffects();
  lastHitCharacter = nullptr;
  wallHitAllowed = flightFinished = checkingThinFlight = false;
  rangeFalloff.Clear();
  if (!projectileCollider) projectileCollider = GetComponent<engine::BoxCollider>();
  if (!rigidbodyScript) rigidbodyScript = GetComponent<engine::Rigidbody>();
  TakeSnapshot();
}

// Gives a contact applied before the first physics step a position and a direction of flight. A
// null body leaves zero velocities, and the alert then starts at the contact itself.
void WandProjectile::PrepareInitialImpact(engine::Rigidbody* body) {
  rigidbodyScript = body;
  lastPosition = transform().position();
  lastVelocity = body ? body->velocity() : engine::Vec3{};
  lastAngularVelocity = body ? body->angularVelocity() : engine::Vec3{};
}

void WandProjectile::ApplyInitialContact(engine::Collider* collider) {
  // With this flag up, OnProjectileHit takes the given collider as it is instead of sweeping the
  // path again.
  ProjectileFlagScope allowed(wallHitAllowed, true);
  OnProjectileHit(collider, true);
}

bool WandProjectile::UsesThinWalls() const {
  return CustomUtils::UsesSchemeEightThinProjectileWalls(sourceCharacter.Get());
}

void WandProjectile::DestroyProjectile() {
  // Raised before the removal is requested, so a contact arriving in the same step cannot strike a
  // second time.
  flightFinished = true;
  CustomUtils::DestroyAndNullObject(&sceneObject(), kRemoveAfter);
}

// ---- The physics step ----

void WandProjectile::FixedUpdate() {
  CustomCharacter* shooter = sourceCharacter.Get();
  engine::Rigidbody* body = rigidbodyScript.Get();
  const engine::Vec3 position = transform().position();
  // Must run before the thin-wall check, which moves lastPosition to the contact and may finish
  // the flight; the alert needs the whole segment flown since the last step.
  if (!flightFinished && body && CustomCharacter::HeroOf(shooter))
    CharacterManager::AlertProjectileNearMiss(shooter, lastPosition, position);
  CheckThinWallHit();
  // The body is fetched again because the check above may have run hit handlers.
  if (rangeFalloff.active && !flightFinished && (body = rigidbodyScript.Get())) {
    engine::Vec3 v = body->velocity();
    rangeFalloff.Step(transform().position(), v, engine::Time::fixedDeltaTime(), 0.0f);
    // Step works on the copy v, so the body keeps its own velocity until the falloff has begun.
    if (rangeFalloff.started) body->SetVelocity(v);
    if (rangeFalloff.Expired()) {
      const engine::Vec3 at = transform().position();
      CharacterManager::AlertProjectileImpact(
          shooter, at, nullptr, at - NormalizedOrZero(Horizontal(v)) * CharacterManager::ProjectileAlertIncomingBack);
      // A spent bolt ends as at a wall, with no collider to name.
      OnEnvironmentHit(nullptr);
    }
  }
  EndIfStopped();
  // Comes last: the next step sweeps from here, and the handlers above still needed the old
  // lastPosition to place their effects.
  TakeSnapshot();
}

// A bolt held up by a solid it neither strikes nor ends at (a character's solid hit box, another
// bolt) has lost its speed and would rest there for good, piling up contacts with every bolt
// after it: a bolt that has stopped ends its flight as at a wall. A bolt just released has no
// speed yet (its launch force acts at the next physics step): it has not stopped.
void WandProjectile::EndIfStopped() {
  engine::Rigidbody* body = rigidbodyScript.Get();
  if (flightFinished || !body || body->isKinematic()) return;
  const bool launching = body->GetAccumulatedForce().SqrMagnitude() > 0.0f;
  // Compares squares to spare the root: the limit is 0.05 * 0.05 = 0.0025, so a bolt at 0.04
  // (0.0016) ends and one at 0.06 (0.0036) flies on.
  if (!launching && body->velocity().SqrMagnitude() < kStoppedSpeed * kStoppedSpeed) OnEnvironmentHit(nullptr);
}

void WandProjectile::CheckThinWallHit() {
  // checkingThinFlight stops the sweep from starting itself again through the contact it reports.
  if (flightFinished || checkingThinFlight || !UsesThinWalls()) return;
  CustomUtils::SchemeEightProjectileContact contact;
  if (!CustomUtils::TryGetSchemeEightProjectileContact(sourceCharacter.Get(), &sceneObject(), lastPosition,
                                                       transform().position(), transform().rotation(), true, contact))
    return;
  ProjectileFlagScope checking(checkingThinFlight, true);
  // The bolt is set back to where it touched before the contact is applied, so that effects,
  // alerts and the bounce start from there and not from beyond the wall.
  transform().SetPosition(contact.position);
  lastPosition = contact.point;
  ContactPointScope point(alertContactPoint, contact.point);
  ApplyInitialContact(contact.collider);
}

// ---- Contacts ----

void WandProjectile::OnTriggerEnter(engine::Component& other) {
  if (auto* collider = dynamic_cast<engine::Collider*>(&other)) OnProjectileHit(collider, true);
}

void WandProjectile::OnCollisionEnter(const engine::Collision& collision) {
  std::optional<engine::Vec3> at;
  // Only a hero's bolt records the exact contact point; otherwise the alert falls back to the
  // bolt's position.
  if (CustomCharacter::HeroOf(sourceCharacter.Get()) && collision.contactCount() > 0)
    at = collision.GetContact(0).point;
  ContactPointScope point(alertContactPoint, at);
  OnProjectileHit(collision.collider, false);
}

void WandProjectile::OnProjectileHit(engine::Collider* other, bool canHitCharacter) {
  if (flightFinished || !other) return;
  // With thin walls the reported collider is dropped and the sweep decides what the path met. If
  // the sweep finds nothing, the bolt flies on. Contacts from the sweep arrive with both flags up
  // and pass this test.
  if (!wallHitAllowed && !checkingThinFlight && UsesThinWalls()) {
    CheckThinWallHit();
    return;
  }
  CustomCharacter* shooter = sourceCharacter.Get();
  CustomCharacter* target = CustomUtils::GetHostileTargetCharacter(shooter, other);
  const engine::Vec3 position = transform().position();
  const auto alert = [&](CustomCharacter* directTarget) {
    // The alert's origin is set back from the contact against the direction of flight, using the
    // velocity from before the impact.
    const engine::Vec3 from = alertContactPoint.value_or(position) -
                              NormalizedOrZero(lastVelocity) * CharacterManager::ProjectileAlertIncomingBack;
    CharacterManager::AlertProjectileColliderImpact(shooter, other, position, directTarget, alertContactPoint, from);
  };
  if (target && target != shooter) {
    // Leaves the flight running: a solid contact with a character is left to the trigger volume,
    // and EndIfStopped clears away a bolt that gets stuck on it.
    if (target == lastHitCharacter.Get() || !canHitCharacter) return;
    // A hit on another kind of collider is passed on as the character's own box, which may be null
    // if there is no controller.
    engine::Collider* box = dynamic_cast<engine::BoxCollider*>(other) ? other : nullptr;
    if (!box && target->controller) box = target->controller->GetCharacterBoxCollider();
    alert(target);
    OnCharacterHit(target, box, attack.get());
    return;
  }
  // Tested before the environment, so a collider that counts as both is damaged and not merely
  // struck.
  if (CustomUtils::HitDestructable(other)) {
    alert(nullptr);
    OnDestructableHit(other);
  } else if (CustomUtils::HitEnvironment(other) && !(UsesThinWalls() && !wallHitAllowed)) {
    alert(nullptr);
    OnEnvironmentHit(other);
  }
}

// Both outcomes end the bolt; true means that the damage made contact. A dead target or a missing
// shooter ends it without effect or bounce.
bool WandProjectile::OnCharacterHit(CustomCharacter* target, engine::Collider* /*collider*/, CustomAttack* used) {
  CustomCharacter* shooter = sourceCharacter.Get();
  if (shooter && engine::IsAlive(target) && target->isAlive) {
    const HitEffectType effect = used ? used->hitType : HitEffectType::RED;
    const AttackResult result = target->ReceiveDamage(shooter, used, damageBonus, 0, effect);
    if (AttackUtils::HitContact(result)) {
      PlayWandHitEffects("WAND_HIT", target, lastPosition);
      lastHitCharacter = target;
      if (damageBonus > 0)
        if (AudioManager* audio = audioManager ? audioManager.Get() : AudioManager::InstanceIfSet())
          audio->Play("WAND_HIT", &shooter->transform());
      // Only after ReceiveDamage, because BounceHit overwrites the damage values of the same
      // attack object.
      BounceSecondaryHit(target);
      DestroyProjectile();
      return true;
    }
  }
  DestroyProjectile();
  return false;
}

// The collider is not read, so callers without one may pass null.
void WandProjectile::OnEnvironmentHit(engine::Collider* /*collider*/) {
  PlayWandHitEffects("WAND_HIT", nullptr, lastPosition);
  DestroyProjectile();
}

void WandProjectile::OnDestructableHit(engine::Collider* collider) {
  CustomDestructable* d = CustomUtils::GetDestructable(collider);
  // Without a destructible behind the collider the bolt is not ended here.
  if (!d) return;
  d->Damage(&transform(), sourceCharacter.Get(), HitEffectType::YELLOW);
  PlayWandHitEffects("WAND_HIT", nullptr, lastPosition);
  BounceSecondaryHitFromDestructable(collider);
  DestroyProjectile();
}

engine::SceneObject* WandProjectile::HitEffectFor(AttackDamageType type) const {
  switch (type) {
    case AttackDamageType::PHYSICAL: return hitPhysicalEffect.Get();
    case AttackDamageType::FIRE: return hitFireEffect.Get();
    case AttackDamageType::LIGHTNING: return hitLightningEffect.Get();
    case AttackDamageType::WATER: return hitWaterEffect.Get();
    case AttackDamageType::ARCANE: return hitArcaneEffect.Get();
    case AttackDamageType::POISON: return hitPoisonEffect.Get();
    default: return nullptr;
  }
}

void WandProjectile::PlayWandHitEffects(const char* hitSound, CustomCharacter* target, engine::Vec3 position) {
  engine::SceneObject* effect = HitEffectFor(attack ? attack->attackDamageType : AttackDamageType::NONE);
  // A damage type without an effect also skips the sound and the camera shake below.
  if (!effect) return;
  CustomCharacter* shooter = sourceCharacter.Get();
  if (target) {
    target->ShowHitEffect(shooter ? &shooter->transform() : nullptr, shooter, effect,
                          attack ? attack->hitType : HitEffectType::RED);
  } else {
    // The height comes from the bolt's last position, not from the argument, so a bounce effect
    // placed at a cell point appears at flight height.
    engine::Runtime::Current().Instantiate(*effect, {position.x, lastPosition.y, position.z},
                                           engine::Quat::identity());
  }
  // BounceHit passes null here to show the effect without sound or shake.
  if (!hitSound) return;
  CustomCameraShaker::MediumExplosion();
  if (CharacterModel* model = shooter ? shooter->model.Get() : nullptr) model->Play(hitSound);
}

// ---- Bounce ----

bool WandProjectile::BounceRollWon() {
  // Looked up once and then kept in bounceSkill for later rolls.
  if (!bounceSkill)
    bounceSkill = PlayerSkills::HeroSkillAs<BounceSkill>(sourceCharacter.Get(), Skill::MAGE__BOUNCE);
  BounceSkill* skill = bounceSkill.Get();
  return skill && skill->unlocked && skill->rank >= 1 && RollBounce(skill->ApplyPercentage());
}

bool WandProjectile::RollBounce(std::int32_t percentage) { return Probability::Roll(percentage); }

// The neighbours of the target in the order the bounce tries them: under free movement the
// footprints around its body, else the cells around its cell.
bool WandProjectile::BounceSecondaryHit(CustomCharacter* originTarget) {
  // The roll is made once, before any neighbour is examined, so a won roll is spent even when
  // nothing stands nearby.
  if (!originTarget || !BounceRollWon()) return false;
  auto* hero = CustomCharacter::HeroOf(sourceCharacter.Get());
  if (hero && CustomUtils::IsFreeMovement(hero)) return BounceAroundFootprints(originTarget);
  if (!DataModel::IsInstanceSet()) return false;
  DataModel& grid = DataModel::Instance();
  Cell* origin = originTarget->GetCellPosition();
  if (!origin) return false;
  // For a target facing EAST the turns 0, 4, 2, 6 try east, west, south and north, then the
  // diagonals. The first success ends the search; an enemy the hit makes no contact with does not.
  for (int turn : kBounceTurns) {
    Cell* cell = grid.GetNeighbourCell(origin, Turned(originTarget->orientation, turn));
    if (DamageEnemyIfAtCell(cell, originTarget) || DamageDestructableIfAtCell(cell)) return true;
  }
  return false;
}

bool WandProjectile::BounceAroundFootprints(CustomCharacter* originTarget) {
  CustomCharacter* shooter = sourceCharacter.Get();
  const engine::Transform& t = originTarget->transform();
  const engine::Quat rotation = t.rotation();
  const engine::Vec3 f = engine::Vec3::forward(), b = -f, r = engine::Vec3::right(), l = -r;
  // The diagonals are not normalised: forward-right lies 2 ahead and 2 aside, about 2.83 away, as
  // a diagonal cell of a grid with spacing 2 would.
  const std::array<engine::Vec3, 8> offsets = {f, b, r, l, b + l, b + r, f + l, f + r};
  // One destructible can turn up in several boxes or with several colliders; it is tested only
  // once.
  std::unordered_set<const CustomDestructable*> seen;
  CustomUtils::ColliderBuffer found = CustomUtils::RentColliders();
  bool struck = false;
  for (const engine::Vec3& offset : offsets) {
    const engine::Vec3 centre = t.position() + rotation * (offset * 2.0f);
    auto* enemy = CustomCharacter::EnemyOf(
        CustomUtils::GetSchemeEightCharacterInFootprint(shooter, centre, rotation, {1, 1}, originTarget));
    if (enemy && BounceHit(enemy)) {
      struck = true;
      break;
    }
    const int n = CustomUtils::OverlapBoxBuffered(centre + engine::Vec3{0, 1.5f, 0}, {1, 1.5f, 1}, rotation,
                                                  engine::LayerMask::GetMask({Layers::HITBOX}), found,
                                                  engine::QueryTriggerInteraction::UseGlobal);
    for (int i = 0; i < n && !struck; ++i) {
      CustomDestructable* d = CustomUtils::GetDestructable(found[i]);
      if (!d || !seen.insert(d).second || !BounceableDestructible(d)) continue;
      CharacterManager::AlertProjectileColliderImpact(shooter, found[i], centre, nullptr, std::nullopt,
                                                      originTarget->transform().position());
      d->Damage(&transform(), shooter, HitEffectType::YELLOW);
      struck = true;
    }
    // Leaves by break, not return, so that the rented buffer is handed back below.
    if (struck) break;
  }
  CustomUtils::ReturnColliders(std::move(found));
  return struck;
}

void WandProjectile::BounceSecondaryHitFromDestructable(engine::Collider* originCollider) {
  if (!originCollider || !BounceRollWon() || !DataModel::IsInstanceSet()) return;
  DataModel& grid = DataModel::Instance();
  Cell* cell = grid.GetCellAtPosition(originCollider->bounds().center);
  CustomCharacter* shooter = sourceCharacter.Get();
  if (!cell || !shooter) return;
  // The directions follow the shooter's facing, flattened to the ground. With c = (4, 0, 4) and f
  // = (0, 0, 1), r is (1, 0, 0) and the first points are (4, 0, 6), (4, 0, 2), (6, 0, 4) and (2,
  // 0, 4).
  const engine::Vec3 f = NormalizedOrZero(Horizontal(shooter->transform().forward()));
  const engine::Vec3 r{f.z, 0.0f, -f.x};
  const engine::Vec3 c = cell->GetPos();
  const std::array<engine::Vec3, 8> points = {c + f * 2.0f,           c - f * 2.0f,          c + r * 2.0f,
                                              c - r * 2.0f,           c - f * 2.0f - r * 2.0f, c - f * 2.0f + r * 2.0f,
                                              c + f * 2.0f - r * 2.0f, c + f * 2.0f + r * 2.0f};
  for (const engine::Vec3& point : points) {
    Cell* at = grid.GetCellAtPosition(point);
    // Nothing is excluded, since the bolt struck no character first. Both helpers accept a null
    // cell, as for a point off the grid.
    if (DamageEnemyIfAtCell(at, nullptr) || DamageDestructableIfAtCell(at)) {
      PlayWandHitEffects("WAND_HIT", nullptr, point);
      return;
    }
  }
}

bool WandProjectile::BounceHit(CustomCharacter* target) {
  CustomCharacter* shooter = sourceCharacter.Get();
  if (!shooter || !CustomUtils::IsCharacterAttackable(shooter, target) || !attack) return false;
  CharacterManager::AlertProjectileImpact(shooter, target->transform().position(), target, std::nullopt);
  // These changes stay on the shared attack even if the hit fails. The damage type set here also
  // selects the effect shown at the end.
  attack->damagePercentage = BounceSkill::DamagePercentage;
  attack->attackDamageType = shooter->GetRangedWeaponDamageType();
  attack->attackType = AttackType::RANGED_SPELL_PENETRATION;
  engine::Log::Info("Bounce");
  const AttackResult result = target->ReceiveDamage(shooter, attack.get(), damageBonus, 0, attack->hitType);
  // False sends the caller on to the next neighbour, although the alert has already gone out.
  if (!AttackUtils::HitContact(result)) return false;
  PlayWandHitEffects(nullptr, target, target->transform().position());
  return true;
}

bool WandProjectile::DamageEnemyIfAtCell(Cell* cell, CustomCharacter* excluded) {
  if (!cell || !CharacterManager::IsInstanceSet()) return false;
  auto* enemy = CustomCharacter::EnemyOf(CharacterManager::Instance().GetCharacterAtPosition(cell));
  // The excluded character is the one the bolt just struck, so a bounce cannot return to it.
  return enemy && enemy != excluded && BounceHit(enemy);
}

bool WandProjectile::DamageDestructableIfAtCell(Cell* cell) {
  if (!cell) return false;
  engine::RaycastHit hit;
  const engine::Vec3 from = cell->GetPos() + engine::Vec3{0, kCellProbeHeight, 0};
  // Only the first collider below the start counts: if it is no bounceable destructible, whatever
  // lies beneath it is not considered.
  if (!engine::Physics::Raycast(from, engine::Vec3{0, -1, 0}, hit, kCellProbeLength,
                                CustomUtils::GetDungeonOrCharacterMask()))
    return false;
  CustomDestructable* d = BounceableDestructible(CustomUtils::GetDestructable(hit.collider.Get()));
  if (!d) return false;
  CharacterManager::AlertProjectileImpact(sourceCharacter.Get(), hit.point, nullptr, transform().position());
  d->Damage(&transform(), sourceCharacter.Get(), HitEffectType::YELLOW);
  return true;
}

}  // namespace game
