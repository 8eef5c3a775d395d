#include "characters/CustomCharacter.h"

#include <algorithm>

#include "combat/AttackUtils.h"
#include "combat/CustomAttack.h"
#include "combat/CustomEffect.h"
#include "engine/core/Log.h"
#include "stats/CharacterStats.h"
#include "stats/Hit.h"
#include "stats/RPGConst.h"
#include "stats/StatMath.h"

namespace game {

void CustomCharacter::SetInCombat(bool value) {
  if (value) lastInCombatTime = engine::Time::time();
  if (inCombat == value) return;
  inCombat = value;
  OnCombatStateChange.Raise(this);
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
  return health->ReceiveDamage({.sourceCharacter = attacker,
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

void CustomCharacter::Lifesteal(std::int32_t lifestealAmount) { Heal(lifestealAmount); }

void CustomCharacter::Heal(std::int32_t amount) {
  CharacterStats* collection = Stats();
  if (Health* health = collection ? collection->HealthStat() : nullptr) health->Heal(this, amount);
}

void CustomCharacter::Freeze(float /*duration*/) { frozen = true; }

bool CustomCharacter::IsPhysicalHit(AttackType attackType, AttackDamageType damageType) {
  if (damageType != AttackDamageType::PHYSICAL) return false;
  return attackType == AttackType::MELEE_ATTACK || attackType == AttackType::MELEE_ATTACK_SPECIAL ||
         attackType == AttackType::MELEE_ATTACK_SPECIAL_BLOCK_BREAK ||
         attackType == AttackType::MELEE_ATTACK_PENETRATION || attackType == AttackType::RANGED_PROJECTILE;
}

}  // namespace game
