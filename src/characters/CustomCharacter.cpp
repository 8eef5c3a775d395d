#include "characters/CustomCharacter.h"

#include <algorithm>

#include "combat/AttackUtils.h"
#include "combat/CustomAttack.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "combat/CustomEffect.h"
#include "combat/FrostStateScript.h"
#include "enemies/EnemyCharacter.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "characters/PlayerIdleDiagnosticHistory.h"
#include "combat/CustomAttackTrigger.h"
#include "engine/core/Log.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "platform/scheduler/Scheduler.h"
#include "world/CustomInteractable.h"
#include "stats/CharacterStats.h"
#include "stats/Hit.h"
#include "stats/RPGConst.h"
#include "stats/StatMath.h"

namespace game {

InteractableRef::InteractableRef(CustomInteractable* interactable)
    : object_(dynamic_cast<engine::Component*>(interactable)), interactable_(interactable) {}

void CustomCharacter::Start() {
  if (AudioManager::IsInstanceSet()) audioManager = &AudioManager::Instance();
}

void CustomCharacter::SetInCombat(bool value) {
  if (value) lastInCombatTime = engine::Time::time();
  if (inCombat == value) return;
  inCombat = value;
  OnCombatStateChange.Raise(this);
}

void CustomCharacter::Update() {
  if (inCombat && engine::Time::time() - lastInCombatTime > combatLeaveTime) SetInCombat(false);
}

CharacterStats* CustomCharacter::Stats() {
  // The editor links the collection; a character built in code finds it on its own object.
  if (!stats) stats = GetComponent<CharacterStats>();
  if (CharacterStats* collection = stats.Get()) {
    collection->ConfigureStatsIfNotDoneYet();
    return collection;
  }
  return nullptr;
}

void CustomCharacter::AddEffect(const std::shared_ptr<CustomEffect>& effect) { effects.push_back(effect); }

void CustomCharacter::RemoveEffect(const CustomEffect* effect) {
  auto it = std::find_if(effects.begin(), effects.end(), [effect](const auto& e) { return e.get() == effect; });
  if (it != effects.end()) effects.erase(it);
  OnStateChange.Raise(this);
}

bool CustomCharacter::RemoveNegativeOverTimeEffects() {
  // Collected first: each removal takes its effect off the live list.
  std::vector<std::shared_ptr<CustomEffect>> negative;
  for (const auto& e : effects) {
    const CustomEffect* effect = e.get();
    if (dynamic_cast<const DamageOverTimeEffect*>(effect) || dynamic_cast<const StunDurationDebuff*>(effect) ||
        dynamic_cast<const RootDurationDebuff*>(effect) || dynamic_cast<const ConfusionDurationDebuff*>(effect))
      negative.push_back(e);
  }
  for (const auto& effect : negative) effect->Remove();
  return !negative.empty();
}

void CustomCharacter::OnAttackHit(AttackType /*attackType*/, AttackResult result, CustomCharacter* targetCharacter,
                                  const CustomAttack* attack) {
  if (!attack) return;
  CustomUtils::ExecuteTrigger(&attack->attackTriggers, this, targetCharacter, attack, result);
}

engine::Routine CustomCharacter::SpawnAfterDelay() {
  co_await platform::Scheduler::WaitForSeconds(1.0f);
  if (!spawned) SetSpawnPosition();
}

engine::Routine CustomCharacter::turnOffAI() {
  co_await platform::Scheduler::WaitForSeconds(5.0f);
  if (CustomController* c = controller.Get()) c->SetEnabled(false);
}

void CustomCharacter::StartTurnOffAI() { platform::Scheduler::RunBound(turnOffAI(), sceneObject()); }

AttackResult CustomCharacter::ReceiveDamage(CustomCharacter* attacker, float amount, std::int32_t damagePercentageBonus,
                                            bool canCrit, std::int32_t critBonus, AttackType attackType,
                                            AttackDamageType damageType, const CustomAttack* attack,
                                            HitEffectType /*hitEffectType*/) {
  if (static_cast<std::int32_t>(attackType) > 7) return AttackResult::NONE;
  amount = amount + static_cast<float>(damagePercentageBonus) / 100.0f * amount;
  const std::int32_t whole = TruncToInt(amount);
  // Which hits may be dodged or blocked and which count as ranged, by attack type.
  const bool canAvoid = attackType == AttackType::RANGED_PROJECTILE || attackType == AttackType::MELEE_ATTACK;
  const bool canBlock = attackType == AttackType::RANGED_SPELL || attackType == AttackType::RANGED_PROJECTILE ||
                        attackType == AttackType::MELEE_ATTACK || attackType == AttackType::MELEE_ATTACK_SPECIAL;
  const bool isRanged = AttackUtils::IsRanged(attackType) || attackType == AttackType::DAMAGE_OVER_TIME;
  if (!isAlive) return AttackResult::NONE;
  OnAttacked.Raise(this);
  CharacterStats* collection = Stats();
  if (!collection) {
    engine::Log::Error("Stats are null for character: " + name);
    return AttackResult::NONE;
  }
  Health* health = collection->HealthStat();
  if (!health) {
    engine::Log::Error("Health are null for character: " + name);
    return AttackResult::NONE;
  }
  const AttackResult result = health->ReceiveDamage({.sourceCharacter = attacker,
                                .targetCharacter = this,
                                .amount = whole,
                                .canCrit = canCrit,
                                .critBonus = critBonus,
                                .canAvoid = canAvoid,
                                .canBlock = canBlock,
                                .isRanged = isRanged,
                                .damageType = damageType,
                                .attackType = attackType,
                                .attack = attack});
  if (attacker && AttackUtils::HitContact(result)) attacker->OnAttackHit(attackType, result, this, attack);
  return result;
}

float CustomCharacter::RetaliationDamage(const Hit& hit) { return static_cast<float>(hit.amount); }

std::int32_t CustomCharacter::HealthPerLevel() const { return RPGConst::WARDEN_HEALTH_PER_LEVEL; }

void CustomCharacter::ShowHitEffect(CustomCharacter* attacker, HitEffectType hitEffectType) {
  if (!attacker) return;
  shownHitEffects_.push_back({attacker, hitEffectType});
}

void CustomCharacter::Stun(float duration, bool visible, bool interrupt) {
  if (!isAlive || deathStarted) return;
  engine::Log::Info("Stun wound: " + name);
  auto debuff = std::make_shared<StunDurationDebuff>(this, duration, interrupt);
  debuff->visible = visible;
  debuff->ApplyEffect();
  OnStateChange.Raise(this);
}

namespace {
void HealWhole(CustomCharacter& character, std::int32_t amount) {
  CharacterStats* collection = character.Stats();
  if (Health* health = collection ? collection->HealthStat() : nullptr) health->Heal(&character, amount);
}
}  // namespace

void CustomCharacter::Lifesteal(std::int32_t lifestealAmount) { HealWhole(*this, lifestealAmount); }

void CustomCharacter::Heal(float amount) { HealWhole(*this, TruncToInt(amount)); }

void CustomCharacter::Freeze(float duration) {
  if (FrostStateScript* frost = frostScript.Get()) frost->Freeze(duration);
}

void CustomCharacter::SetConfused(bool state) {
  confused = state;
  OnStateChange.Raise(this);
}

namespace {

// The hero's idle changes feed the idle diagnostics the watchdog prints when it repairs.
void RecordHeroIdleRequest(CustomCharacter* character, const char* eventName) {
  if (auto* hero = dynamic_cast<PlayerCharacter*>(character)) PlayerIdleDiagnosticHistory::Record(hero, eventName);
}

}  // namespace

void CustomCharacter::SetIdle() {
  if (!isAlive) return;
  if (!idle) RecordHeroIdleRequest(this, "SetIdle(true) requested");
  idle = true;
  lastSetIdleTimeInMs = engine::Time::time();
  baseAnimatorSpeed = 1.0f;
  RefreshAnimatorSpeed();
  // A step that ends in idle breaks the hero's melee combo.
  if (movementStarted)
    if (auto* hero = dynamic_cast<PlayerCharacter*>(this)) hero->ClearComboPoints();
  attackStarted = false;
  rangedAttackStarted = false;
  blockStarted = false;
  blocking = false;
  interruptable = true;
  interrupted = false;
}

void CustomCharacter::SetIdle(bool value) {
  if (value) {
    SetIdle();
    return;
  }
  if (idle) RecordHeroIdleRequest(this, "SetIdle(false) requested");
  idle = false;
  lastSetIdleTimeInMs = -1.0f;
}

void CustomCharacter::SetBlockStarted(bool value) {
  blockStarted = value;
  OnBlockStateChange.Raise(this);
}

void CustomCharacter::SetBlocking(bool value) {
  blocking = value;
  OnBlockStateChange.Raise(this);
}

void CustomCharacter::SetBaseAnimatorSpeed(float speed) {
  baseAnimatorSpeed = speed;
  RefreshAnimatorSpeed();
}

void CustomCharacter::AcquireAnimatorPause() {
  ++animatorPauseCount_;
  RefreshAnimatorSpeed();
}

void CustomCharacter::ReleaseAnimatorPause() {
  if (animatorPauseCount_ > 0) --animatorPauseCount_;
  RefreshAnimatorSpeed();
}

void CustomCharacter::RefreshAnimatorSpeed() {
  CharacterModel* m = model.Get();
  engine::Animator* animator = m ? m->animator.Get() : nullptr;
  if (!animator) return;
  if (deathStarted) animator->speed = 1.0f;
  else if (frozen || animatorPauseCount_ > 0) animator->speed = 0.0f;
  else animator->speed = baseAnimatorSpeed;
}

void CustomCharacter::StopAttackSound() {
  if (CharacterModel* m = model.Get()) m->StopAttackSound();
}

void CustomCharacter::SpawnCorpseRemains() {
  if (corpseRemainsSpawned_) return;
  corpseRemainsSpawned_ = true;
  if (CharacterModel* m = model.Get()) m->SpawnCorpseRemains();
}

bool CustomCharacter::IsPhysicalHit(AttackType attackType, AttackDamageType damageType) {
  if (damageType != AttackDamageType::PHYSICAL) return false;
  return attackType == AttackType::MELEE_ATTACK || attackType == AttackType::MELEE_ATTACK_SPECIAL ||
         attackType == AttackType::MELEE_ATTACK_SPECIAL_BLOCK_BREAK ||
         attackType == AttackType::MELEE_ATTACK_PENETRATION || attackType == AttackType::RANGED_PROJECTILE;
}

void CustomCharacter::Kill() {
  if (CharacterManager::IsInstanceSet()) {
    CharacterManager& registry = CharacterManager::Instance();
    if (friendly) {
      std::erase_if(registry.friendlyCharacters, [this](const auto& r) { return static_cast<const CustomCharacter*>(r.Get()) == this; });
    } else {
      std::erase_if(registry.enemyCharacters, [this](const auto& r) { return static_cast<const CustomCharacter*>(r.Get()) == this; });
    }
  }
  if (CharacterStats* collection = Stats())
    if (Health* health = collection->HealthStat()) health->SetStatCurrentValue(0);
  isAlive = false;
  deathStarted = true;
  RefreshAnimatorSpeed();
  OnStateChange.Raise(this);
  RemoveLastOccupiedCell();
}

}  // namespace game
