/*
 * Flies spell projectiles and settles what their contacts do, including being thrown back by a
 * character that reflects them. OnEnable resets the flight, but the spell moves and hits only
 * after Init has armed it, which needs the caster set first for its sound. Update then steers and
 * moves it, and contacts from triggers, launch or the thin-wall sweep go through OnTriggerContact.
 * That method either hands the spell to the reflector or disarms it, plays the explosion and runs
 * the kind's DoEffectOnHit. The two fireballs at the end add damage, burning ground and camera
 * shake, and finish by destroying the projectile.
 */
#include "combat/CustomProjectileSpell.h"

#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "characters/CustomController.h"
#include "combat/AttackUtils.h"
#include "combat/CustomProjectile.h"
#include "combat/MageSkills.h"
#include "combat/StraightFlightStep.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyCharacter.h"
#include "engine/Engine.h"
#include "engine/draw/DrawHint.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "stats/CharacterStats.h"
#include "types/CustomConstants.h"
#include "types/Orientation.h"
#include "world/CustomCameraShaker.h"
#include "world/CustomDestructable.h"
#include "world/FireballBurningGround.h"

namespace game {

namespace {

void PlayCasterSound(CustomCharacter* caster, const std::string& sound) {
  // An empty sound name, a missing caster or a caster without a controller simply means silence.
  if (sound.empty() || !caster) return;
  if (CustomController* controller = caster->controller.Get()) controller->Play(sound);
}
}  // namespace

// ---- Lifecycle ----

void CustomProjectileSpell::OnEnable() {
  engine::draw::MarkForDrawing(sceneObject(), engine::draw::DrawKind::Projectile, 0.25f);
  ResetStraightFlight();
  thinFlightTraceReady = false;
  destroyCalled = false;
  // Without this a reused spell would still count as reflected and take its damage from the wrong
  // character's stats. triggerEnabled is not set here; Init does that.
  reflected = false;
}

void CustomProjectileSpell::Init() {
  PlayCasterSound(sourceCharacter.Get(), spellParticleSound);
  if (engine::ParticleSystem* p = spellParticle.Get()) p->Play();
  triggerEnabled = true;
}

void CustomProjectileSpell::Update() {
  if (!triggerEnabled) return;
  CustomCharacter* caster = sourceCharacter.Get();
  // Also serves reflection: OnTriggerContact swaps the caster and clears the flag, so the next
  // frame reads the new owner's facing here. With no caster there is no fallback direction, and
  // the spell is destroyed further down.
  if (!forwardVectorSet && caster) {
    forwardVector = caster->transform().forward();
    forwardVectorSet = true;
  }
  engine::Transform& t = transform();
  const float dt = engine::Time::deltaTime();
  forwardVector = homing.UpdateDirection(caster, triggerEnabled, IsHomingTargetValid(homing.Target()), forwardVector,
                                         t.position(), dt);
  // Checked again because the flight may have been ended since the test at the top.
  if (!triggerEnabled) return;
  if (!caster) {
    // A spell whose caster is gone would hang in the air as an invisible mine: it goes.
    DestroyProjectile();
    return;
  }
  StepStraightFlight(*this, t, dt);
}

// ---- Configuration ----

void CustomProjectileSpell::SetLaunchDirection(engine::Vec3 direction) {
  SetFlatLaunch(transform(), direction);
}

void CustomProjectileSpell::ApplyInitialContact(engine::Collider* collider) {
  // The raised flag lets a wall found at launch end the spell, and keeps OnTriggerContact from
  // replacing this collider with a sweep.
  ProjectileFlagScope scope(wallHitAllowed, true);
  OnTriggerContact(collider);
}

bool CustomProjectileSpell::IsHomingTargetValid(engine::Transform* target) {
  // The enemy component is cached so it is not searched for each frame. The lookup is repeated
  // when the target changes or when the cached enemy is gone, and a target without the component
  // is looked up on every call.
  if (target != homingTargetLookupTransform.Get() || (target && !homingTargetLookupEnemy.Get())) {
    homingTargetLookupTransform = target;
    homingTargetLookupEnemy = target ? target->GetComponent<EnemyCharacter>() : nullptr;
  }
  const EnemyCharacter* enemy = homingTargetLookupEnemy.Get();
  // Homing holds only on a living, active, enabled enemy that is not friendly; a null target fails
  // the first test.
  return engine::IsAlive(target) && target->sceneObject().activeInHierarchy() && enemy &&
         CustomProjectile::IsHomingTargetStateValid(enemy->isActiveAndEnabled(), enemy->characterEnabled,
                                                    enemy->isAlive, !enemy->friendly);
}

// ---- Thin-wall flight ----

bool CustomProjectileSpell::UsesThinWalls() const {
  return CustomUtils::UsesSchemeEightThinProjectileWalls(sourceCharacter.Get());
}

bool CustomProjectileSpell::BoxWallHitIgnored() const { return !wallHitAllowed && UsesThinWalls(); }

void CustomProjectileSpell::CheckThinWallHit(engine::Vec3 previous) {
  if (!triggerEnabled || destroyCalled || !UsesThinWalls()) return;
  thinFlightTraceReady = true;
  // One contact a frame at most: every contact ends the spell or reflects it.
  CustomUtils::SchemeEightProjectileContact contact;
  if (!CustomUtils::TryGetSchemeEightProjectileContact(sourceCharacter.Get(), &sceneObject(), previous,
                                                       transform().position(), transform().rotation(), true, contact))
    return;
  // The spell is put back to the contact before the hit is judged, so the explosion and the ground
  // fire start from there. A reflected spell also flies on from this point, losing the rest of
  // this frame's travel.
  transform().SetPosition(contact.position);
  ApplyTracedContact(*this, contact.collider, contact.point);
}

// ---- Hits ----

void CustomProjectileSpell::OnTriggerEnter(engine::Component& other) {
  if (auto* collider = dynamic_cast<engine::Collider*>(&other)) OnTriggerContact(collider);
}

void CustomProjectileSpell::OnTriggerContact(engine::Collider* collider) {
  // Under thin-wall flight the trigger's collider is not used; a sweep at the present position
  // decides what is hit.
  if (!wallHitAllowed && UsesThinWalls()) {
    CheckThinWallHit(transform().position());
    return;
  }
  if (!triggerEnabled) return;
  CustomCharacter* caster = sourceCharacter.Get();
  CustomCharacter* target = CustomUtils::GetHostileTargetCharacter(caster, collider);
  // All three answers are taken before anything changes, because the alert below must still name
  // the caster who sent the spell, and a reflection replaces that caster.
  const bool destructible = CustomUtils::HitDestructable(collider);
  const bool wall = CustomUtils::HitEnvironment(collider) && !BoxWallHitIgnored();
  if (target || destructible || wall) {
    const engine::Vec3 position = transform().position();
    const engine::Vec3 from = alertContactPoint.value_or(position) -
                              NormalizedOrZero(forwardVector) * CharacterManager::ProjectileAlertIncomingBack;
    CharacterManager::AlertProjectileColliderImpact(caster, collider, position, target, alertContactPoint, from);
  }
  if (target && target != caster && target->ShouldReflectSpell()) {
    // The stance bonus and the attack bonus are settled while sourceCharacter is still the sender,
    // so the reflector does not inherit them.
    ResolveDefensiveStanceBonus();
    if (attack) attack->nextAttackDamageBonusPercentage = 0;
    target->ShowHitEffect(&transform(), nullptr, nullptr, HitEffectType::BLUE, AttackDamageType::PHYSICAL);
    // Hostility is judged from the source, so from now on the reflector's enemies, the sender
    // among them, can be hit. triggerEnabled stays true and the spell keeps flying.
    sourceCharacter = target;
    // The factor multiplies the current speed, so it builds up: if it were 1.5, a speed of 10
    // would become 15 and, after a second reflection, 22.5.
    projectileSpeed *= CustomConstants::PROJECTILE_SPELL_REFLECT_SPEED_FACTOR;
    // The old homing target and range belonged to the sender's shot, and the homing target could
    // be the reflector itself.
    homing.Clear();
    ClearRangeFalloff();
    wallHitAllowed = false;
    reflected = true;
    // The next step takes the reflector's facing.
    forwardVectorSet = false;
  } else if (target && target != caster) {
    // Disarmed before the effect, so nothing else is hit meanwhile. This branch does not destroy
    // the projectile; DoEffectOnHit must do it, as both fireballs do.
    triggerEnabled = false;
    if (caster) caster->SetInCombat(true);
    target->SetInCombat(true);
    Explosion();
    DoEffectOnHit(target, nullptr);
    ResolveDefensiveStanceBonus();
  } else if (destructible) {
    // Unlike the base projectile a spell stops at the first destructible.
    triggerEnabled = false;
    Explosion();
    OnDestructableHit(collider);
    ResolveDefensiveStanceBonus();
    // A fireball has already destroyed itself in its effect; destroyCalled turns this second call
    // into a no-op, while a kind that does not is still removed.
    DestroyProjectile();
  } else if (wall) {
    triggerEnabled = false;
    Explosion();
    DoEffectOnHit(nullptr, nullptr);
    ResolveDefensiveStanceBonus();
    DestroyProjectile();
  }
}

void CustomProjectileSpell::OnDestructableHit(engine::Collider* collider) {
  CustomDestructable* d = CustomUtils::GetDestructable(collider);
  if (d) d->Damage(&transform(), sourceCharacter.Get(), HitEffectType::YELLOW);
  // Runs even when no destructible was resolved; d is then null and the effect treats the hit like
  // one on a wall.
  DoEffectOnHit(nullptr, d);
}

void CustomProjectileSpell::EndFallWithoutContact() {
  const engine::Vec3 position = transform().position();
  CharacterManager::AlertProjectileImpact(
      sourceCharacter.Get(), position, nullptr,
      position - NormalizedOrZero(forwardVector) * CharacterManager::ProjectileAlertIncomingBack);
  triggerEnabled = false;
  // The explosion must start before DestroyProjectile, whose routine keeps the object only as long
  // as the blast is playing.
  Explosion();
  DoEffectOnHit(nullptr, nullptr);
  ResolveDefensiveStanceBonus();
  DestroyProjectile();
}

void CustomProjectileSpell::Explosion() {
  CustomCharacter* caster = sourceCharacter.Get();
  if (caster && !explosionSound.empty()) PlayCasterSound(caster, explosionSound);
  if (engine::ParticleSystem* travel = spellParticle.Get()) {
    travel->Stop();
    travel->sceneObject().SetActive(false);
  }
  if (engine::ParticleSystem* blast = explosion.Get()) {
    engine::Log::Info("PLAY EXPLOSION");
    // Stop and Clear drop particles left from an earlier run, so the blast begins from nothing.
    blast->Stop();
    blast->Clear();
    blast->Play();
  }
}

// ---- End ----

void CustomProjectileSpell::DestroyProjectile() {
  if (destroyCalled) return;
  destroyCalled = true;
  triggerEnabled = false;
  homing.Clear();
  ClearRangeFalloff();
  ResolveDefensiveStanceBonus();
  // The delayed removal needs an active object to run its routine on; an inactive one is destroyed
  // straight away.
  if (sceneObject().activeInHierarchy()) StartRoutine(DestroyObject());
  else engine::Runtime::Current().Destroy(&sceneObject());
}

engine::Routine CustomProjectileSpell::DestroyObject() {
  // The delay counts from here, not from the end of the blast, so the longer of the two decides.
  // With a blast of 1.5 seconds, a destroyDelay of 2 adds about half a second and a destroyDelay
  // of 1 adds nothing. Polling may overshoot by up to one interval.
  const float start = engine::Time::unscaledTime();
  if (auto* own = GetComponent<engine::Collider>()) {
    own->SetEnabled(false);
    engine::Runtime::Current().Destroy(own);
  }
  engine::Log::Info("DESTROY PROJECTILE: " + sceneObject().GetName());
  while (explosion.Get() && explosion->isPlaying())
    co_await engine::WaitForSeconds(CustomConstants::PROJECTILE_SPELL_EXPLOSION_POLL_SECONDS);
  while (destroyDelay > 0.0f && engine::Time::unscaledTime() - start < destroyDelay)
    co_await engine::WaitForSeconds(CustomConstants::PROJECTILE_SPELL_DELAY_POLL_SECONDS);
  engine::Log::Info("DESTROY: " + sceneObject().GetName());
  engine::Runtime::Current().Destroy(&sceneObject());
}

// ---- Fireballs ----

void FireballProjectileSpell::DoEffectOnHit(CustomCharacter* target, CustomDestructable* /*destructable*/) {
  engine::Log::Info("Fireball effect");
  CustomCharacter* caster = sourceCharacter.Get();
  // Damage needs target, attack and caster, but the shake and the destruction below happen on
  // walls and destructibles too.
  if (target && attack && caster) {
    if (reflected) {
      // The first caster is hurt with its own damage, plus the reflecting Warden's bonus.
      CharacterStats* stats = target->stats.Get();
      const bool ranged = AttackUtils::IsRanged(attack->attackType);
      // The base comes from the character being hit, not from the reflector. With a
      // damagePercentage of 150 and ranged damage of 40 the hit is 150 / 100 * 40 = 60, and the
      // reflector's bonus is passed on separately. Missing stats give 0.
      const float base = stats ? static_cast<float>(ranged ? stats->RangedDamage() : stats->MeleeDamage()) : 0.0f;
      const std::int32_t bonus = caster->ReflectedSpellBonusPercentage();
      target->ReceiveDamage(caster, static_cast<float>(attack->damagePercentage) / 100.0f * base, bonus, true, 0,
                            attack->attackType, attack->attackDamageType, attack.get(), attack->hitType);
    } else {
      target->ReceiveDamage(caster, attack.get(), caster->ComboPercentageDamageBonus(),
                            caster->ComboCriticalChanceBonus(), HitEffectType::RED);
    }
  }
  CustomCameraShaker::MediumExplosion();
  DestroyProjectile();
}

void FireballMageProjectileSpell::DoEffectOnHit(CustomCharacter* target, CustomDestructable* destructable) {
  CustomCharacter* caster = sourceCharacter.Get();
  // A copy of the skill's fireball burns its own ground, not its template's.
  CustomUtils::TakeOwnPart(sceneObject(), fireGround);
  CustomUtils::TakeOwnPart(sceneObject(), aoeScript);
  engine::SceneObject* ground = fireGround.Get();
  // A ground that is still burning is neither moved nor given new values; the direct hit further
  // down happens all the same.
  if (ground && !ground->activeInHierarchy()) {
    FireballBurningGround* aoe = aoeScript.Get();
    if (aoe) {
      aoe->sourceCharacter = caster;
      aoe->canCrit = caster && caster->FireballGroundCanCrit();
    }
    // Only x and z are replaced below, so the height stays the configured one.
    engine::Vec3 point = fireGroundPosition;
    const DataModel* grid = DataModel::InstanceIfSet();
    if (target) {
      Cell* cell = target->GetCellPosition();
      const Cell* moving = target->GetTargetCellPosition();
      const Cell* casterCell = caster ? caster->GetCellPosition() : nullptr;
      // A target walking towards the caster burns the cell it is entering; one that stands still
      // or walks another way burns the cell it is in.
      if (moving && cell && casterCell &&
          OrientationMethods::IsCharacterTowards(target->orientation, DataModel::GetCellDirection(cell, casterCell)))
        cell = const_cast<Cell*>(moving);
      if (cell) {
        point.x = cell->GetPosX();
        point.z = cell->GetPosZ();
      }
    } else if (auto* component = dynamic_cast<engine::Component*>(destructable)) {
      point.x = component->transform().position().x;
      point.z = component->transform().position().z;
    } else {
      // The last 2-unit cell before the impact on the caster's side.
      const engine::Vec3 at = transform().position();
      // Rounds against the flight so the fire does not land inside the wall. An impact at x = 5.3
      // gives 4 when flying towards +x and 6 when flying towards -x; with no movement on the axis
      // the nearest multiple is taken, here 6.
      auto towardsCaster = [](float value, float direction) {
        const auto rounding = direction > 0.0f   ? CustomUtils::ROUNDING::DOWN
                              : direction < 0.0f ? CustomUtils::ROUNDING::UP
                                                 : CustomUtils::ROUNDING::CLOSEST;
        return CustomUtils::ToNearestMultiple(value, 2.0f, rounding);
      };
      point.x = towardsCaster(at.x, forwardVector.x);
      point.z = towardsCaster(at.z, forwardVector.z);
    }
    fireGroundPosition = point;
    ground->transform().SetPosition(point);
    const Cell* cell = grid ? grid->GetCellAtPosition(point) : nullptr;
    // Without a grid, off the grid or on a cell that cannot be walked, the ground stays inactive
    // and no fire appears.
    if (cell && cell->walkable) {
      // A ground the fireball carries stays behind it and goes out after its burn.
      if (ground->transform().parent() == &transform()) {
        // Detached before DestroyProjectile below, since a child would vanish together with the
        // fireball.
        ground->transform().SetParent(nullptr);
        CustomUtils::DestroyAndNullObject(ground, fireGroundSeconds);
      }
      ground->SetActive(true);
      if (aoe) {
        const float p = caster ? caster->FireballGroundDamagePercentage() : 100.0f;
        CharacterStats* stats = caster ? caster->stats.Get() : nullptr;
        // The cast cuts off the fraction: 30 percent of a ranged damage of 45 is 13.5 and becomes
        // 13. Without a caster or stats the ground deals 0.
        aoe->damage = static_cast<std::int32_t>(p / 100.0f * (stats ? static_cast<float>(stats->RangedDamage()) : 0.0f));
        aoe->dotChance = FireballSkill::DotChance;
      }
    }
  }
  engine::Log::Info("Fireball effect");
  if (target && attack && caster) {
    // Written into the attack before it is passed on, because ReceiveDamage is given the attack
    // and not a separate percentage. An empty value keeps the attack's own.
    if (const auto percentage = caster->FireballDamagePercentage()) attack->damagePercentage = *percentage;
    target->ReceiveDamage(caster, attack.get(), caster->ComboPercentageDamageBonus(),
                          caster->ComboCriticalChanceBonus(), attack->hitType);
  }
  CustomCameraShaker::MediumExplosion();
  // Comes last, since the steps above still use the projectile's position, parts and attack.
  DestroyProjectile();
}

}  // namespace game
