/*
 * Runs the shared state of a level character: combat timing, the effect list, idle and block
 * flags, and the animator speed. Setters store a flag first and then raise an event or refresh the
 * animator, so listeners read the new value. Three inputs meet in the animator speed, namely the
 * base speed, the pause count and the frozen and death flags, and one method combines them. Update
 * ends combat by timeout through the same setter that starts it. Stuns and cures go through effect
 * objects, while freezing is passed to the frost script.
 */
#include "characters/CustomCharacter.h"
#include "characters/CharacterDrawHint.h"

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

// The cross-cast yields null for a null pointer or an interactable that is no component, and Get()
// then returns none. The raw pointer is handed out only while the component reference still
// resolves.
InteractableRef::InteractableRef(CustomInteractable* interactable)
    : object_(dynamic_cast<engine::Component*>(interactable)), interactable_(interactable) {}

void CustomCharacter::Start() {
  if (AudioManager::IsInstanceSet()) audioManager = &AudioManager::Instance();
  AddDrawHint(*this);
}

void CustomCharacter::SetInCombat(bool value) {
  // Stamped before the early return, so a repeated call extends combat without raising the event.
  // Entered at 10 s and refreshed at 15 s with the default 8 s limit, combat ends at the first
  // Update after 23 s.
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

// The pointer is only compared, never dereferenced. Erasing drops the list's share of ownership,
// which may destroy the effect, and the event is raised even when nothing matched.
void CustomCharacter::RemoveEffect(const CustomEffect* effect) {
  auto it = std::find_if(effects.begin(), effects.end(), [effect](const auto& e) { return e.get() == effect; });
  if (it != effects.end()) effects.erase(it);
  OnStateChange.Raise(this);
}

bool CustomCharacter::RemoveNegativeOverTimeEffects() {
  // Collected first: each removal takes its effect off the live list.
  std::vector<std::shared_ptr<CustomEffect>> negative;
  // The casts also match derived effect types, unlike the exact match in GetBuff. The copied
  // shared pointers keep each effect alive while its own Remove() runs.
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
  // Tested after the wait, because the character may have been given its spawn cell during that
  // second.
  if (!spawned) SetSpawnPosition();
}

engine::Routine CustomCharacter::turnOffAI() {
  co_await platform::Scheduler::WaitForSeconds(5.0f);
  // Resolved after the wait, since the controller may be gone by then.
  if (CustomController* c = controller.Get()) c->SetEnabled(false);
}

void CustomCharacter::StartTurnOffAI() { platform::Scheduler::RunBound(turnOffAI(), sceneObject()); }

float CustomCharacter::RetaliationDamage(const Hit& hit) { return static_cast<float>(hit.amount); }

std::int32_t CustomCharacter::HealthPerLevel() const { return RPGConst::WARDEN_HEALTH_PER_LEVEL; }

void CustomCharacter::Stun(float duration, bool visible, bool interrupt) {
  if (!isAlive || deathStarted) return;
  engine::Log::Info("Stun wound: " + name);
  auto debuff = std::make_shared<StunDurationDebuff>(this, duration, interrupt);
  // Set before the effect is applied, so it already holds the requested value when ApplyEffect
  // runs.
  debuff->visible = visible;
  debuff->ApplyEffect();
  OnStateChange.Raise(this);
}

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
  if (auto* hero = CustomCharacter::HeroOf(character)) PlayerIdleDiagnosticHistory::Record(hero, eventName);
}

}  // namespace

void CustomCharacter::SetIdle() {
  if (!isAlive) return;
  // Recorded before the flag changes, so a repeated call while idle adds no entry, though it still
  // renews the idle time.
  if (!idle) RecordHeroIdleRequest(this, "SetIdle(true) requested");
  idle = true;
  lastSetIdleTime = engine::Time::time();
  baseAnimatorSpeed = 1.0f;
  // Goes through the refresh instead of writing 1 to the animator, so a frozen or paused character
  // stays still.
  RefreshAnimatorSpeed();
  // A step that ends in idle breaks the hero's melee combo.
  if (movementStarted) OnStepEndedInIdle();
  // Cleared after the step hook, which therefore still sees the attack and block flags as they
  // were.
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
  lastSetIdleTime = -1.0f;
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

// Counted, so overlapping holders don't release each other: after two acquires and one release the
// count is 1 and the speed stays 0.
void CustomCharacter::AcquireAnimatorPause() {
  ++animatorPauseCount_;
  RefreshAnimatorSpeed();
}

void CustomCharacter::ReleaseAnimatorPause() {
  if (animatorPauseCount_ > 0) --animatorPauseCount_;
  RefreshAnimatorSpeed();
}

// The order of the tests is the priority: death overrides freezing and pauses, so the death
// animation can play. A base speed of 1.5 set while frozen is kept and takes effect at the first
// refresh after the flag clears. Changing the frozen or death flag directly doesn't reach the
// animator until this runs.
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
  // Set before the model is looked up, so a call without a model also uses up the single spawn.
  corpseRemainsSpawned_ = true;
  if (CharacterModel* m = model.Get()) m->SpawnCorpseRemains();
}

// Both conditions must hold: a melee attack with elemental damage fails the first test, and
// physical damage from an attack type not listed fails the second.
bool CustomCharacter::IsPhysicalHit(AttackType attackType, AttackDamageType damageType) {
  if (damageType != AttackDamageType::PHYSICAL) return false;
  return attackType == AttackType::MELEE_ATTACK || attackType == AttackType::MELEE_ATTACK_SPECIAL ||
         attackType == AttackType::MELEE_ATTACK_SPECIAL_BLOCK_BREAK ||
         attackType == AttackType::MELEE_ATTACK_PENETRATION || attackType == AttackType::RANGED_PROJECTILE;
}

}  // namespace game
