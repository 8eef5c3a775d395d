/*
 * Decides what each special arrow does on meeting a character, a wall or a breakable object. Hits
 * end in ReceiveDamage or in a released explosion, and most kinds then take the arrow apart, so
 * anything that reads the arrow has to run before that. The lightning arrow instead flies on
 * through characters; doDamage and its two alert sets govern what it may still do on the way. The
 * shooter can be gone by the time of impact, so it is looked up and checked on each hit.
 */
#include "combat/ArrowKinds.h"

#include <memory>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "combat/AttackUtils.h"
#include "combat/CustomEffect.h"
#include "combat/ExplosionTrigger.h"
#include "combat/RangerCharacter.h"
#include "combat/RangerSkills.h"
#include "enemies/EnemyCharacter.h"
#include "engine/Engine.h"
#include "engine/render/TrailRenderer.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "foundation/Probability.h"
#include "types/CustomConstants.h"
#include "ui/screens/GuiManager.h"
#include "world/CustomCameraShaker.h"

namespace game {

namespace {

void DestroyIfPresent(engine::Object* object) {
  if (object) engine::Runtime::Current().Destroy(object);
}
}  // namespace

// ---- Combo ----

bool ComboArrowProjectile::OnCharacterHit(CustomCharacter* target, engine::Collider* collider, CustomAttack* used) {
  // Without contact the arrow is destroyed and false returned. A target that survives or is in the
  // middle of an attack also ends the arrow at once. Only one that died outside an attack keeps
  // both arrows stuck in it for a while.
  CustomCharacter* shooter = sourceCharacter.Get();
  if (!shooter || !engine::IsAlive(target) || !target->isAlive) return false;
  const AttackResult result =
      target->ReceiveDamage(shooter, used, damageBonus, 0, used ? used->hitType : HitEffectType::RED);
  if (!AttackUtils::HitContact(result)) {
    DestroyProjectile();
    return false;
  }
  if (target->isAlive || target->attackStarted) {
    DestroyProjectile();
    return true;
  }
  engine::Runtime& rt = engine::Runtime::Current();
  if (engine::SceneObject* second = secondArrow.Get()) {
    // A stuck arrow must neither fall, collide nor draw a trail, so these parts go before it is
    // attached.
    DestroyIfPresent(second->GetComponent<engine::Rigidbody>());
    if (auto* box = second->GetComponent<engine::BoxCollider>()) {
      // Switched off as well as destroyed, so it stops colliding even if the removal takes effect
      // later.
      box->SetEnabled(false);
      rt.Destroy(box);
    }
    DestroyIfPresent(second->GetComponentInChildren<engine::TrailRenderer>(true));
    StickArrow(second, collider, target);
    CustomUtils::DestroyAndNullObject(second, CustomConstants::ARROW_STUCK_SECONDS);
  }
  StripFlight();
  StickArrow(&sceneObject(), collider, target);
  CustomUtils::DestroyAndNullObject(&sceneObject(), CustomConstants::ARROW_STUCK_SECONDS);
  // Only the arrow component goes now; the visible object stays for the stuck time. This comes
  // last because the calls above still need the component.
  CustomUtils::DestroyAndNullObject(this);
  return true;
}

// The base class deals with the first arrow; the second is cut loose and drops on its own.
void ComboArrowProjectile::OnEnvironmentHit(engine::Collider* collider) {
  ArrowProjectile::OnEnvironmentHit(collider);
  engine::SceneObject* second = secondArrow.Get();
  if (!second) return;
  second->transform().SetParent(nullptr, true);
  // A second arrow that already has a body is not given another and gets no push.
  if (!second->GetComponent<engine::Rigidbody>()) {
    auto& body = second->AddComponent<engine::Rigidbody>();
    body.SetMass(1.0f);
    constexpr float push = CustomConstants::ARROW_SECOND_ARROW_PUSH;
    // Sideways the push goes either way, vertically only down: with a push of 2, x and z lie
    // between -2 and 2 and y between -2 and 0.
    body.AddForce({Probability::RandomFloatFromRange(-push, push), -Probability::RandomFloatFromRange(0.0f, push),
                   Probability::RandomFloatFromRange(-push, push)});
  }
  if (auto* box = second->GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
}

// ---- Kinds that end at once ----

void SelfDestroyingArrowProjectile::DestroyObject() {
  // Body and collider go first, so the arrow can neither fly on nor strike again while the rest is
  // cleared away. Callers play their sounds and effects beforehand and touch nothing of the arrow
  // afterwards.
  engine::Runtime& rt = engine::Runtime::Current();
  DestroyIfPresent(rigidbodyScript.Get());
  DestroyIfPresent(arrowCollider.Get());
  DestroyIfPresent(trail.Get());
  DestroyProjectile();
  rt.Destroy(this);
}

// The sound comes from the shooter's position, not from the point of impact, and is left out when
// the shooter is gone.
void SelfDestroyingArrowProjectile::PlayAtShooter(const char* sound) const {
  CustomCharacter* shooter = sourceCharacter.Get();
  if (!shooter) return;
  if (AudioManager* audio = AudioManager::InstanceIfSet()) audio->Play(sound, &shooter->transform());
}

// ---- Confusion ----

bool ConfusionArrowProjectile::OnCharacterHit(CustomCharacter* target, engine::Collider* /*collider*/,
                                              CustomAttack* used) {
  // Effects, sounds and the end of the arrow happen on every hit, even when there is no shooter or
  // target left to deal damage with.
  PlayArrowHitEffects(nullptr);
  CustomCharacter* shooter = sourceCharacter.Get();
  if (shooter && engine::IsAlive(target)) {
    // The skill's percentage is written into a copy, so the attack passed in keeps its own. If the
    // lookup finds no such skill, the copy keeps the percentage it was cloned with.
    std::shared_ptr<CustomAttack> copy = used ? used->Clone() : std::make_shared<CustomAttack>();
    if (const auto* rapid = PlayerSkills::HeroSkillAs<RapidFireSkill>(shooter, Skill::RANGER__RAPID_FIRE))
      copy->damagePercentage = rapid->DamagePercentage();
    const AttackResult result = target->ReceiveDamage(shooter, copy.get(), shooter->ComboPercentageDamageBonus(),
                                                      shooter->ComboCriticalChanceBonus(), copy->hitType);
    // Confusion needs both contact and a survivor; a missed or killed target gets no debuff.
    if (AttackUtils::HitContact(result) && target->isAlive) {
      engine::SpritePtr icon = GuiManager::IsInstanceSet() ? GuiManager::Instance().confusionDebuff : nullptr;
      std::make_shared<ConfusionDurationDebuff>(icon, target, CONFUSION_SECONDS)->ApplyEffect();
    }
  }
  PlayAtShooter("CONFUSION_ARROW_HIT");
  PlayAtShooter("BOW_ARROW_HIT");
  DestroyObject();
  return true;
}

void ConfusionArrowProjectile::OnEnvironmentHit(engine::Collider* /*collider*/) {
  PlayAtShooter("CONFUSION_ARROW_HIT");
  PlayAtShooter("BOW_HIT_WALL");
  PlayArrowHitEffects(nullptr);
  DestroyObject();
}

// ---- Fire ----

void FireArrowProjectile::FireArrowExplosion(CustomCharacter* target) {
  CustomCharacter* shooter = sourceCharacter.Get();
  // A shot arrow is a copy of the one in hand, whose reference still names the hand's explosion:
  // the copy sets off its own child of that name, never the one in hand.
  engine::SceneObject* explosion = fireExplosion.Get();
  if (explosion && !explosion->transform().IsChildOf(transform())) {
    engine::Transform* own = transform().Find(explosion->GetName());
    explosion = own ? &own->sceneObject() : nullptr;
  }
  if (explosion) {
    // Detached while the arrow still exists, so the explosion does not vanish along with it in
    // DestroyObject.
    explosion->transform().SetParent(nullptr, true);
    if (auto* trigger = explosion->GetComponent<ExplosionTrigger>()) {
      trigger->sourceCharacter = shooter;
      // Set before the clone is made, so that the copy can take it over.
      if (attack && attack->skill == Skill::RANGER__EXPLOSIVE_SHOT) attack->interrupts = true;
      std::shared_ptr<CustomAttack> copy = attack ? attack->Clone() : std::make_shared<CustomAttack>();
      if (const auto* shot = PlayerSkills::HeroSkillAs<ExplosiveShotSkill>(shooter, Skill::RANGER__EXPLOSIVE_SHOT))
        copy->damagePercentage = shot->DamagePercentage();
      trigger->attack = copy;
      trigger->firstHitCharacter = target;
    }
    // Activated only after source, attack and first target are in place, because the trigger may
    // act as soon as it is active.
    explosion->SetActive(true);
    CustomUtils::DestroyAndNullObject(explosion, CustomConstants::ARROW_EXPLOSION_SECONDS);
  }
  CustomCameraShaker::BigExplosion();
  PlayAtShooter("FIRE_EXPLOSION");
  DestroyObject();
}

// Deals no damage of its own; the struck character is handed to the explosion's trigger as the
// first one hit.
bool FireArrowProjectile::OnCharacterHit(CustomCharacter* target, engine::Collider*, CustomAttack*) {
  FireArrowExplosion(target);
  return true;
}

void FireArrowProjectile::OnEnvironmentHit(engine::Collider*) { FireArrowExplosion(nullptr); }

void FireArrowProjectile::OnDestructableHit(engine::Collider*) { FireArrowExplosion(nullptr); }

// ---- Frost ----

void FrostArrowProjectile::FrostArrowExplosion() {
  if (engine::SceneObject* effect = frostExplosionTemplate.Get()) {
    engine::SceneObject& copy =
        engine::Runtime::Current().Instantiate(*effect, transform().position(), transform().rotation());
    copy.transform().SetParent(nullptr, true);
  }
  CustomCameraShaker::BigExplosion();
  PlayAtShooter("FROST_EXPLOSION");
}

bool FrostArrowProjectile::OnCharacterHit(CustomCharacter* target, engine::Collider*, CustomAttack* used) {
  FrostArrowExplosion();
  CustomCharacter* shooter = sourceCharacter.Get();
  if (shooter && engine::IsAlive(target)) {
    // Zero stands for no freezing: it changes only when the shooter's freezing skill is found, and
    // otherwise the hit is a plain one.
    float duration = 0.0f;
    if (const auto* freeze = PlayerSkills::HeroSkillAs<FreezingShotSkill>(shooter, Skill::RANGER__FREEZING_SHOT)) {
        duration = FreezingShotSkill::Duration;
        // Written into the attack that was passed in, not into a copy, so whoever shares that
        // attack sees the new percentage.
        if (used) used->damagePercentage = freeze->DamagePercentage();
      }
    target->ReceiveDamage(shooter, used, shooter->ComboPercentageDamageBonus(), shooter->ComboCriticalChanceBonus(),
                          used ? used->hitType : HitEffectType::RED);
    if (duration != 0.0f) {
      // Damage has been dealt by now, so isAlive tells a survivor, who is frozen, from a kill,
      // which is marked for a frost death instead.
      if (target->isAlive) std::make_shared<FreezeDurationDebuff>(target, duration)->ApplyEffect();
      else target->MarkFrostDeathPending();
    }
  }
  DestroyObject();
  return true;
}

void FrostArrowProjectile::OnEnvironmentHit(engine::Collider*) {
  FrostArrowExplosion();
  DestroyObject();
}

// ---- Lightning ----

void LightningArrowProjectile::Init() {
  // The bonuses are stored once because one flight can strike several enemies; all of them get the
  // same values even if the shooter's combo changes meanwhile. Without a shooter both are 0.
  CustomCharacter* shooter = sourceCharacter.Get();
  comboDamageBonus = shooter ? shooter->ComboPercentageDamageBonus() : 0;
  comboCriticalBonus = shooter ? shooter->ComboCriticalChanceBonus() : 0;
  comboPointAdded = false;
}

void LightningArrowProjectile::Start() {
  ArrowProjectile::Start();
  Init();
}

void LightningArrowProjectile::OnEnable() {
  ArrowProjectile::OnEnable();
  // An arrow that is enabled again may alert the same enemies and blockers anew.
  alertedTargets.clear();
  alertedBlockers.clear();
}

// Asking has a side effect: the first yes records the target, and later calls for it return false.
// The other conditions come first, so a refused target is not recorded.
bool LightningArrowProjectile::ShouldAlertTarget(CustomCharacter* target) {
  auto* enemy = CustomCharacter::EnemyOf(target);
  if (!doDamage || !CustomCharacter::HeroOf(sourceCharacter.Get()) || !enemy || enemy->friendly) return false;
  return alertedTargets.insert(target).second;
}

void LightningArrowProjectile::AlertBlocker(engine::Collider* blocker) {
  if (!doDamage || !CustomCharacter::HeroOf(sourceCharacter.Get()) || !alertedBlockers.insert(blocker).second)
    return;
  std::optional<engine::Vec3> from;
  const engine::Vec3 position = transform().position();
  // Below a speed of 0.01 there is no usable direction and the origin stays empty. Otherwise it
  // lies 2 units back along the flight: an arrow at x = 10 flying towards positive x reports x =
  // 8.
  if (engine::Rigidbody* body = rigidbodyScript.Get(); body && body->velocity().SqrMagnitude() > 0.0001f)
    from = position - body->velocity().Normalized() * 2.0f;
  CharacterManager::AlertProjectileColliderImpact(sourceCharacter.Get(), blocker, position, nullptr, std::nullopt,
                                                  from);
}

void LightningArrowProjectile::OnTriggerEnter(engine::Component& other) {
  auto* collider = dynamic_cast<engine::Collider*>(&other);
  if (!collider) return;
  CustomCharacter* shooter = sourceCharacter.Get();
  // Hostile characters take precedence over breakable objects, and those over plain geometry; a
  // collider that is none of these is ignored.
  if (CustomCharacter* target = CustomUtils::GetHostileTargetCharacter(shooter, collider)) {
    if (ShouldAlertTarget(target))
      CharacterManager::AlertProjectileColliderImpact(shooter, collider, transform().position(), target, std::nullopt,
                                                      std::nullopt);
    OnCharacterHit(target, GetCharacterHitCollider(target, collider), attack.get());
  } else if (CustomUtils::HitDestructable(collider)) {
    AlertBlocker(collider);
    OnDestructableHit(collider);
  } else if (CustomUtils::HitEnvironment(collider)) {
    // The alert has to precede the hit, since OnEnvironmentHit clears doDamage and AlertBlocker
    // does nothing once it is false.
    AlertBlocker(collider);
    OnEnvironmentHit(collider);
  }
}

bool LightningArrowProjectile::OnCharacterHit(CustomCharacter* target, engine::Collider* collider,
                                              CustomAttack* used) {
  CustomCharacter* shooter = sourceCharacter.Get();
  // After a wall has cleared doDamage, further contacts deal nothing. The effect appears at the
  // centre of the collider, and is left to the caller when there is none.
  if (shooter && engine::IsAlive(target) && doDamage) {
    target->ReceiveDamage(shooter, used, comboDamageBonus, comboCriticalBonus,
                          used ? used->hitType : HitEffectType::RED);
    if (collider) PlayArrowHitEffects(target, collider->bounds().center);
  }
  return true;
}

bool LightningArrowProjectile::OnCharacterHit(CustomCharacter* target, engine::Vec3 hitPosition,
                                              CustomAttack* used) {
  if (ShouldAlertTarget(target))
    CharacterManager::AlertProjectileImpact(sourceCharacter.Get(), hitPosition, target, std::nullopt);
  // The typed null selects the collider overload and keeps it from drawing the effect, which is
  // then shown once, at the given position.
  OnCharacterHit(target, static_cast<engine::Collider*>(nullptr), used);
  PlayArrowHitEffects(target, hitPosition);
  return true;
}

void LightningArrowProjectile::OnEnvironmentHit(engine::Collider*) {
  // Cleared first, so contacts that still arrive while the arrow is being removed deal no damage.
  doDamage = false;
  ArrowProjectile::PlayArrowHitEffects(nullptr);
  DestroyProjectile();
}

// Without a template the camera shake is left out as well.
void LightningArrowProjectile::PlayArrowHitEffects(CustomCharacter* target, engine::Vec3 position) {
  engine::SceneObject* effect = arrowHitEffectTemplate.Get();
  if (!effect) return;
  CustomCameraShaker::MediumExplosion();
  engine::SceneObject& copy = engine::Runtime::Current().Instantiate(*effect, position, engine::Quat::identity());
  // Attached with its world position kept, so the effect stays on a target that moves.
  if (engine::IsAlive(target)) copy.transform().SetParent(&target->transform(), true);
}

}  // namespace game
