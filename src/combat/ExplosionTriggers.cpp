/*
 * Turns trigger contacts of a blast into damage on characters and breakable objects. In the three
 * blast components OnTriggerEnter passes a collider on to OnTriggerContact, which looks up the
 * character behind it and settles whether and how it is hurt. In the corpse and arrow blasts a
 * contact with no character falls through to the destructible check. Hits on the hero by
 * ExplosionTrigger share one clock per runtime, so overlapping blasts limit each other, while the
 * corpse and self-destruct blasts neither read nor set it.
 */
#include "combat/ExplosionTrigger.h"

#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "combat/AttackUtils.h"
#include "combat/CustomAttack.h"
#include "combat/CustomEffect.h"
#include "combat/EffectDrawing.h"
#include "dungeon/LevelManager.h"
#include "foundation/CustomUtils.h"
#include "stats/CharacterStats.h"
#include "ui/screens/GuiManager.h"
#include "world/CustomCameraShaker.h"
#include "world/CustomDestructable.h"

namespace game {

namespace {

// The hero's explosion rate limit, shared by every explosion of a runtime.
struct ExplosionClock {
  // Starts far in the past so that the first explosion passes the cooldown even at time 0: 0 -
  // (-999) is well over 0.5.
  float lastPlayerExplosionDamageTime = -999.0f;
};

ExplosionClock& Clock() { return engine::Runtime::Current().Service<ExplosionClock>(); }

engine::Collider* AsCollider(engine::Component& other) { return dynamic_cast<engine::Collider*>(&other); }

void DamageDestructable(engine::Component& blast, CustomCharacter* source, engine::Collider* collider) {
  if (CustomDestructable* destructable = CustomUtils::GetDestructable(collider))
    destructable->Damage(&blast.transform(), source, HitEffectType::YELLOW);
}

// Gives 0 for a missing character or one without stats, so callers need no null check of their
// own.
std::int32_t RangedRoll(CustomCharacter* character) {
  CharacterStats* stats = character ? character->Stats() : nullptr;
  return stats ? stats->RangedDamage() : 0;
}

}  // namespace

// ---- Corpse explosion ----

// A blast shows over its whole reach (its collider's) while it is out.
void CorpseExplosionTrigger::OnEnable() {
  effect_drawing::Mark(sceneObject(), effect_drawing::kExplosion);
  // The blast object may outlast its hit window: later contacts still arrive, but OnTriggerContact
  // drops them at its first line.
  Invoke("SetNoHit", kHitWindow, [this] { canHit = false; });
}

void ExplosionTrigger::OnEnable() { effect_drawing::Mark(sceneObject(), effect_drawing::kExplosion); }

void SelfDestructTrigger::OnEnable() { effect_drawing::Mark(sceneObject(), effect_drawing::kExplosion); }

void CorpseExplosionTrigger::OnTriggerEnter(engine::Component& other) {
  if (engine::Collider* collider = AsCollider(other)) OnTriggerContact(collider);
}

void CorpseExplosionTrigger::OnTriggerContact(engine::Collider* collider) {
  if (!canHit) return;
  CustomCameraShaker::BigExplosion();
  CustomCharacter* source = sourceCharacter.Get();
  if (CustomCharacter* target = CustomUtils::GetTargetCharacter(source, collider)) {
    if (!target->friendly && attack) target->ReceiveDamage(source, attack.get(), 0, 0, attack->hitType);
    // A contact with a character ends here even when it was friendly and took nothing; only
    // contacts without a character reach the destructible check.
    return;
  }
  if (CustomUtils::HitDestructable(collider)) OnDestructableHit(collider);
}

void CorpseExplosionTrigger::OnDestructableHit(engine::Collider* collider) {
  DamageDestructable(*this, sourceCharacter.Get(), collider);
}

// ---- Arrow and container explosions ----

void ExplosionTrigger::OnTriggerEnter(engine::Component& other) {
  if (engine::Collider* collider = AsCollider(other)) OnTriggerContact(collider);
}

void ExplosionTrigger::OnTriggerContact(engine::Collider* collider) {
  if (!enabled()) return;
  CustomCharacter* source = sourceCharacter.Get();
  CustomCharacter* target = CustomUtils::GetTargetCharacter(source, collider);
  if (CustomCharacter::HeroOf(target)) {
    ExplosionClock& clock = Clock();
    const float now = engine::Time::time();
    // With a hit at 10.0, a contact at 10.3 is dropped and leaves the clock at 10.0, so one at
    // 10.5 counts again.
    if (now - clock.lastPlayerExplosionDamageTime < playerExplosionDamageCooldown) return;
    clock.lastPlayerExplosionDamageTime = now;
  }
  if (!target) {
    if (CustomUtils::HitDestructable(collider)) OnDestructableHit(collider);
    return;
  }
  // Without a source there is no side to compare and no attack to read, so this branch comes
  // before the friendly and attack checks and never leads to burning.
  if (!source) {
    target->ReceiveTrapDamage(&transform(), HitEffectType::RED, trapDamageScaleFactor);
    return;
  }
  if (target->friendly || !attack) return;
  const AttackResult result =
      target->ReceiveDamage(source, attack.get(), comboDamageBonus, comboCriticalBonus, attack->hitType);
  if (AttackUtils::HitContact(result) && target->isAlive) MaybeBurn(source, target);
}

// Zero or fewer targets means no burning. With exactly one, the first eligible contact burns, and
// if the arrow struck a character that still exists, only that one is eligible. Other targets
// return before firstHit is cleared, so the struck character can still burn when its contact comes
// later. Higher values skip both checks.
void ExplosionTrigger::MaybeBurn(CustomCharacter* source, CustomCharacter* target) {
  const std::int32_t dotTargets = source ? source->ExplosiveShotDotTargets() : 0;
  if (dotTargets <= 0) return;
  if (dotTargets == 1) {
    if (!firstHit) return;
    if (CustomCharacter* struck = firstHitCharacter.Get(); struck && struck != target) return;
  }
  firstHit = false;
  // A damagePercentage of 40 and a ranged value of 50 give 20. The attack is not checked here
  // because OnTriggerContact returns early when it is missing.
  const float total = static_cast<float>(attack->damagePercentage) / 100.0f * static_cast<float>(RangedRoll(source));
  auto burning = std::make_shared<DamageOverTimeEffect>(CustomEffect::InterfaceIcon(&GuiManager::fireDamage), source,
                                                        target, total, comboDamageBonus, comboCriticalBonus,
                                                        attack->duration, false, AttackDamageType::FIRE, false);
  burning->ApplyEffect();
}

void ExplosionTrigger::OnDestructableHit(engine::Collider* collider) {
  DamageDestructable(*this, sourceCharacter.Get(), collider);
}

// ---- Self-destruct blast ----

void SelfDestructTrigger::OnTriggerEnter(engine::Component& other) {
  if (engine::Collider* collider = AsCollider(other)) OnTriggerContact(collider);
}

void SelfDestructTrigger::OnTriggerContact(engine::Collider* collider) {
  CustomCharacter* source = sourceCharacter.Get();
  // A living source sets the amount through its own ranged damage; trapDamageAmount counts only
  // when there is no source, and is then scaled by difficulty.
  const std::int32_t amount = source ? RangedRoll(source) : LevelManager::GetDifficultyScaledAmount(trapDamageAmount);
  CustomCharacter* target = CustomUtils::GetTargetCharacter(source, collider);
  if (!target || !target->isAlive) return;
  target->ReceiveDamage(source, static_cast<float>(amount), 0, false, 0, AttackType::RANGED_SPELL,
                        AttackDamageType::FIRE, nullptr, HitEffectType::RED);
}

// ---- One-shot visual effects ----

void PlayParticleAndDestroy::Start() {
  for (engine::ParticleSystem* particles : GetComponentsInChildren<engine::ParticleSystem>()) particles->Play(false);
  // The lifetime comes from duration, not from the particle systems, so a longer effect needs a
  // larger value here.
  CustomUtils::DestroyAndNullObject(&sceneObject(), duration);
}

}  // namespace game
