/*
 * Flies and lands the hammer, net, rock, shuriken and spear. Each Update first runs the shared
 * StepFlight and then adds its own part, such as spin, a time limit or, for the rock, a ballistic
 * path that starts from the velocity chosen in Start. DoEffectOnHit settles a hit: four of them
 * deal damage and destroy themselves at once, while a net that catches somebody stays attached
 * until TrapInNet ends. The shooter can vanish during the flight, so it is looked up again at the
 * hit and may be null.
 */
#include "combat/ThrownProjectiles.h"

#include <cmath>
#include <limits>

#include "characters/CharacterManager.h"
#include "characters/CustomCharacter.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "combat/AttackUtils.h"
#include "combat/CustomEffect.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/Engine.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "stats/CharacterStats.h"
#include "types/CustomConstants.h"
#include "world/CustomCameraShaker.h"

namespace game {

namespace {

void PlaySoundAt(const std::string& name, engine::Transform* at) {
  if (AudioManager* audio = AudioManager::InstanceIfSet()) audio->Play(name, at);
}

// The effect object leaves the projectile, shows and goes after a while.
void DetachExplosion(engine::SceneObject* explosion) {
  // The effect is a part of the projectile, and callers destroy the projectile right after this.
  // Unparenting it first is what lets it outlive that; it then gets its own delayed destruction.
  if (!engine::IsAlive(explosion)) return;
  explosion->transform().SetParent(nullptr, true);
  explosion->SetActive(true);
  CustomUtils::DestroyAndNullObject(explosion, CustomConstants::THROWN_EXPLOSION_SECONDS);
}

// Gives zero when the shooter or its stats are gone. The hammer and the rock still report such a
// hit to their target, just with no base amount.
float MeleeDamageOf(CustomCharacter* character) {
  CharacterStats* stats = character ? character->stats.Get() : nullptr;
  return stats ? static_cast<float>(stats->MeleeDamage()) : 0.0f;
}

void SpinModel(engine::SceneObject* model, engine::Vec3 localEulerDegrees) {
  if (engine::IsAlive(model)) model->transform().Rotate(localEulerDegrees);
}

}  // namespace

// ---- Hammer ----

void HammerProjectile::Update() {
  StepFlight();
  elapsedLifetime += engine::Time::deltaTime();
  // A maximum of zero or less means no time limit. The return keeps a hammer that has just expired
  // from playing another swing sound.
  if (maximumLifetime > 0.0f && elapsedLifetime >= maximumLifetime) {
    DestroyProjectile();
    return;
  }
  // Once per frame, not scaled by time.
  SpinModel(model.Get(), {0.0f, 0.0f, -rotatationSpeed});
  // The sound plays on the frame after the countdown has run out, so the gap is repeatTime plus up
  // to a frame. With repeatTime 0.5 and frames of 0.25 seconds, two frames count down and the
  // third plays.
  if (playTime > 0.0f) {
    playTime -= engine::Time::deltaTime();
  } else {
    playTime = repeatTime;
    PlaySoundAt("WEAPON_SWING", &transform());
  }
}

void HammerProjectile::DoEffectOnHit(CustomCharacter* targetCharacter) {
  CustomCharacter* shooter = sourceCharacter.Get();
  if (targetCharacter && attack) {
    // PrepareThrownHammerHit runs before the damage because it receives the bonus and the attack
    // that ReceiveDamage then uses. The base amount is a share of melee damage: 150 percent of 20
    // gives 30.
    std::int32_t bonus = 0;
    if (shooter) shooter->PrepareThrownHammerHit(*attack, bonus);
    const float amount = static_cast<float>(attack->damagePercentage) / 100.0f * MeleeDamageOf(shooter);
    const AttackResult result = targetCharacter->ReceiveDamage(
        shooter, amount, bonus, attack->canCrit, shooter ? shooter->ComboCriticalChanceBonus() : 0, attack->attackType,
        attack->attackDamageType, attack.get(), attack->hitType);
    if (AttackUtils::HitContact(result)) CustomCameraShaker::MediumHit();
  }
  // Reached with or without a target, so a hammer that hits a wall bursts too. The transform
  // chosen here places only the sound; the effect object stays where the hammer is.
  Explosion(targetCharacter ? &targetCharacter->transform() : &transform());
  DestroyProjectile();
}

void HammerProjectile::Explosion(engine::Transform* at) {
  PlaySoundAt("HAMMER_THROW_HIT", at);
  DetachExplosion(explosion.Get());
}

// ---- Net ----

void NetProjectile::OnEnable() {
  // Runs on each enabling, so a net that is switched on again starts with a fresh flight and a
  // full time limit.
  ResetFlight();
  flightTimeElapsed = 0.0f;
}

void NetProjectile::Update() {
  StepFlight();
  // The clock counts only while the trigger is live. OnTriggerContact switches the trigger off on
  // a catch, so the flight limit cannot cut the hold short.
  if (triggerEnabled && maxFlightTime > 0.0f) {
    flightTimeElapsed += engine::Time::deltaTime();
    if (flightTimeElapsed >= maxFlightTime) DestroyProjectile();
  }
}

CustomCharacter* NetProjectile::GetValidVictim(const engine::Collider* collider) const {
  CustomCharacter* c = CustomUtils::GetTargetCharacter(sourceCharacter.Get(), collider);
  if (!c) return nullptr;
  // A net takes only the other side: with enemyProjectile false the victim must not be friendly,
  // with it true the victim must be.
  return c->friendly == enemyProjectile ? c : nullptr;
}

bool NetProjectile::AcceptThinFlightContact(const engine::Collider* collider) {
  if (!CustomProjectile::AcceptThinFlightContact(collider)) return false;
  // Destructibles are never contacts of the net.
  if (CustomUtils::GetCharacter(collider)) return GetValidVictim(collider) != nullptr;
  return CustomUtils::HitEnvironment(collider);
}

// Narrows the base test to enemies that are active, enabled, alive and not friendly. Anything
// without an EnemyCharacter is refused, so a net never homes in on a hero.
bool NetProjectile::IsHomingTargetValid(engine::Transform* target) {
  if (!CustomProjectile::IsHomingTargetValid(target)) return false;
  const auto* enemy = target->GetComponent<EnemyCharacter>();
  return enemy && IsHomingTargetStateValid(enemy->sceneObject().activeInHierarchy(), enemy->characterEnabled,
                                           enemy->isAlive, !enemy->friendly);
}

// Takes a valid victim or a solid piece of the environment. Characters of the net's own side and
// destructibles match neither branch, so the net flies on past them.
void NetProjectile::OnTriggerContact(engine::Collider* collider) {
  if (ResolveThinFlightCallback()) return;
  if (!triggerEnabled) return;
  // Nobody is set in combat and no stance reservation is resolved by a net.
  if (CustomCharacter* victim = GetValidVictim(collider)) {
    AlertColliderImpact(collider, victim);
    // The trigger closes before the hit is handled, so a second collider of the same victim cannot
    // start a second hold. Clearing the homing stops the steering once the net has its catch.
    triggerEnabled = false;
    homing.Clear();
    DoEffectOnHit(victim);
  } else if (!CustomUtils::GetCharacter(collider) && !CustomUtils::HitDestructable(collider) &&
             CustomUtils::HitEnvironment(collider) && !BoxWallHitIgnored()) {
    AlertColliderImpact(collider, nullptr);
    homing.Clear();
    DestroyProjectile();
  }
}

void NetProjectile::DoEffectOnHit(CustomCharacter* target) {
  // A target that is already rooted is not caught again, so a second net neither extends nor
  // restarts the first one's hold.
  if (!target || target->rooted || !target->isAlive) {
    DestroyProjectile();
    return;
  }
  // Enemies are caught even while blocking; a hero who blocks escapes, and the net is used up.
  const bool catches = CustomCharacter::EnemyOf(target) ||
                       (CustomCharacter::HeroOf(target) && !target->IsBlocking());
  if (!catches) {
    DestroyProjectile();
    return;
  }
  CustomCharacter* shooter = sourceCharacter.Get();
  target->ShowHitEffect(shooter ? &shooter->transform() : nullptr, shooter, nullptr, HitEffectType::WHITE,
                        AttackDamageType::PHYSICAL);
  engine::Log::Info("NET COURUTINE");
  StartRoutine(TrapInNet(engine::Ref<CustomCharacter>(target), rootDuration));
}

// The target is passed as a reference and looked up again after each frame's wait, because it may
// be destroyed during the hold. With a duration of zero the loop is skipped and the net goes at
// once.
engine::Routine NetProjectile::TrapInNet(engine::Ref<CustomCharacter> target, float duration) {
  CustomCharacter* t = target.Get();
  if (!t) co_return;
  std::make_shared<RootDurationDebuff>(t, duration)->ApplyEffect();
  transform().SetPosition(t->transform().position());
  // Attached to the root of the victim's hierarchy, the net moves along with whatever carries the
  // victim.
  transform().SetParent(&t->transform().root(), true);
  float elapsed = 0.0f;
  while (elapsed < duration) {
    t = target.Get();
    if (!t) break;
    // Death ends the hold early. The root mark is cleared directly here instead of waiting for the
    // debuff's time to run out.
    if (!t->isAlive) {
      t->rooted = false;
      break;
    }
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  DestroyProjectile();
}

// ---- Rock ----

void RockProjectile::Start() {
  playTime = repeatTime;
  CustomCharacter* shooter = sourceCharacter.Get();
  PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  auto* ai = shooter ? CustomController::EnemyAIOf(shooter->controller.Get()) : nullptr;
  bool aimed = false;
  if (ai && ai->UsesSchemeEightCombat()) {
    CustomCharacter* target = ai->targetCharacter.Get() ? ai->targetCharacter.Get() : hero;
    engine::Vec3 dir = Horizontal(transform().forward());
    // A rock that points almost straight up or down has no usable horizontal direction; it then
    // takes the orientation branch below.
    if (target && dir.SqrMagnitude() > 0.0001f) {
      const engine::Collider* body = target->controller.Get() ? target->controller->GetActiveCharacterCollider() : nullptr;
      // Aims at the middle of the body's collider, or 1.1 above the target's position when there
      // is none.
      const float aimHeight = body ? body->bounds().center.y : target->transform().position().y + 1.1f;
      dir = dir.Normalized();
      // Only the distance along the throw counts. With the direction (0, 0, 1) and a target offset
      // of (3, 0, 4) this is 4, not 5; a target behind the rock gives a negative value, which the
      // solver answers with its lowest speed.
      const float horizontal = engine::Vec3::Dot(dir, target->transform().position() - transform().position());
      const float drop = transform().position().y - aimHeight;
      initialVelocity = dir * SolveSchemeEightLaunchSpeed(horizontal, drop);
      aimed = true;
    }
  }
  if (!aimed && hero && shooter) {
    // Here the speed simply grows with the distance: 6 away with a coefficient of 1.5 gives 9.
    // Only the four straight orientations set a velocity; any other keeps the initialVelocity the
    // rock already had.
    const float d = std::fabs(CustomUtils::Distance(hero, shooter) * velocityIncreaseCoefficient);
    switch (shooter->orientation) {
      case Orientation::NORTH: initialVelocity = {-d, 0, 0}; break;
      case Orientation::SOUTH: initialVelocity = {d, 0, 0}; break;
      case Orientation::EAST: initialVelocity = {0, 0, d}; break;
      case Orientation::WEST: initialVelocity = {0, 0, -d}; break;
      default: break;
    }
  }
  currentVelocity = initialVelocity;
  currentPosition = transform().position();
  PlaySoundAt("WEAPON_SWING_LARGE", &transform());
}

void RockProjectile::ApplyDrag(engine::Vec3& velocity, float deltaTime) const {
  // The loss grows with the square of the speed. At speed 10 with coefficient 0.1 and a step of
  // 0.02 seconds, a fiftieth is taken off, leaving 9.8.
  velocity -= velocity * (airResistanceCoefficient * velocity.Magnitude() * deltaTime);
}

// Returns how far a level throw has sunk when it has covered the horizontal distance. Infinity
// means it never got there within 600 steps, which is ten seconds, or before falling more than 50;
// the solver reads that as too slow.
float RockProjectile::SimulateDropAt(float speed, float horizontal) const {
  // The flight's own integration at 60 steps a second: move, fall, then the drag.
  constexpr float step = 1.0f / 60.0f;
  engine::Vec3 velocity{0.0f, 0.0f, speed};
  float distance = 0.0f, height = 0.0f;
  for (int i = 0; i < 600; ++i) {
    distance += velocity.z * step;
    height += velocity.y * step;
    if (distance >= horizontal) return -height;
    if (height < -50.0f) break;
    velocity.y += gravity * step;
    ApplyDrag(velocity, step);
  }
  return std::numeric_limits<float>::infinity();
}

// Halves the speed range until the drop at the target's distance fits. A faster rock arrives
// sooner and sinks less, so too much drop raises the lower bound: from 30.25 the next try is
// 45.125. After 24 rounds the range of 59.5 has shrunk to a few millionths.
float RockProjectile::SolveSchemeEightLaunchSpeed(float horizontal, float drop) const {
  if (horizontal <= 0.05f) return 0.5f;
  float low = 0.5f, high = 60.0f, speed = 30.25f;
  // A level throw cannot rise, so a target at or above the launch height is treated as 0.05 below
  // it, which asks for a fast, flat throw.
  const float wanted = std::max(drop, 0.05f);
  for (int i = 0; i < 24; ++i) {
    if (SimulateDropAt(speed, horizontal) > wanted) low = speed;
    else high = speed;
    speed = (low + high) * 0.5f;
  }
  return speed;
}

void RockProjectile::Update() {
  // The base step runs for its hits and alerts; the ballistic flight replaces its movement.
  StepFlight();
  // StepFlight may have hit something and destroyed the rock, which must not be moved any further.
  if (destroyCalled) return;
  const float dt = engine::Time::deltaTime();
  // Position, then gravity, then drag: the same order as in SimulateDropAt. If one changes without
  // the other, solved throws miss their aim.
  currentPosition += currentVelocity * dt;
  currentVelocity.y += gravity * dt;
  ApplyDrag(currentVelocity, dt);
  transform().SetPosition(currentPosition);
  SpinModel(model.Get(), {rotatationSpeed, 0.0f, 0.0f});
}

void RockProjectile::DoEffectOnHit(CustomCharacter* targetCharacter) {
  CustomCharacter* shooter = sourceCharacter.Get();
  if (targetCharacter && attack) {
    // The attack's percentage makes the amount; it is not added again as a bonus.
    const float amount = static_cast<float>(attack->damagePercentage) / 100.0f * MeleeDamageOf(shooter);
    targetCharacter->ReceiveDamage(shooter, amount, 0, attack->canCrit,
                                   shooter ? shooter->ComboCriticalChanceBonus() : 0, attack->attackType,
                                   attack->attackDamageType, attack.get(), attack->hitType);
  }
  // Shake, sound and debris also follow a hit on the ground or a wall, where there is no target.
  // The debris is detached before the rock is destroyed.
  CustomCameraShaker::BigStomp();
  PlaySoundAt("WEAPON_HIT_LARGE", &transform());
  DetachExplosion(explosion.Get());
  DestroyProjectile();
}

// ---- Shuriken ----

void ShurikenProjectile::Update() {
  StepFlight();
  SpinModel(model.Get(), {0.0f, rotatationSpeed, 0.0f});
}

void ShurikenProjectile::DoEffectOnHit(CustomCharacter* targetCharacter) {
  engine::Log::Info("SHURIKEN hit");
  CustomCharacter* shooter = sourceCharacter.Get();
  // Without its shooter a shuriken deals no damage, since the combo bonuses are read from the
  // shooter; it is still destroyed.
  if (targetCharacter && attack && shooter) {
    const AttackResult result = targetCharacter->ReceiveDamage(shooter, attack.get(), shooter->ComboPercentageDamageBonus(),
                                                               shooter->ComboCriticalChanceBonus(), attack->hitType);
    // The camera shakes only when the one hit is a hero, not when a hero's shuriken hits an enemy.
    if (AttackUtils::HitContact(result) && CustomCharacter::HeroOf(targetCharacter)) CustomCameraShaker::TinyHit();
  }
  DestroyProjectile();
}

// ---- Spear ----

void SpearProjectile::Update() {
  StepFlight();
  if (engine::SceneObject* m = model.Get(); engine::IsAlive(m)) {
    engine::Transform& t = m->transform();
    // The turn is applied in front of the model's rotation, around the projectile's forward axis,
    // so the spear rolls along its flight however the model itself is tilted.
    t.SetRotation(engine::Quat::AngleAxis(rotatationSpeed, transform().forward()) * t.rotation());
  }
}

void SpearProjectile::DoEffectOnHit(CustomCharacter* targetCharacter) {
  engine::Log::Info("Spear hit");
  if (targetCharacter) {
    CustomCharacter* shooter = sourceCharacter.Get();
    // Stays NONE when there is a shooter but no attack, so that case makes no hit sound.
    AttackResult result = AttackResult::NONE;
    if (shooter && attack) {
      result = targetCharacter->ReceiveDamage(shooter, attack.get(), shooter->ComboPercentageDamageBonus(),
                                              shooter->ComboCriticalChanceBonus(), attack->hitType);
    } else if (!shooter) {
      // A trap's spear hurts a share of the hero's maximum health; its own damage is not used.
      result = targetCharacter->ReceiveRangedTrapDamage(&transform(), false, damage, damageMaxHealthPercentage,
                                                        AttackType::RANGED_PROJECTILE, AttackDamageType::BLEED,
                                                        HitEffectType::RED);
    }
    if (AttackUtils::HitContact(result)) PlaySoundAt("BOW_HIT_POWER", &transform());
  }
  DestroyProjectile();
}

}  // namespace game
