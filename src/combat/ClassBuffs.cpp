/*
 * Runs two buffs a character places on itself: a critical chance modifier whose value is rewritten
 * in place, and a stack counter that is spent as a percentage bonus on an attack. Both join the
 * target's effects in DoEffect and leave in RemoveEffect, with the applied flag guarding against a
 * second application. Stacks flow from AddStack to PrepareAttack, which writes the bonus onto the
 * attack; for a projectile they also stay behind as a reservation until ResolveAttack releases it.
 * The stack buff ends once no stacks or reservations remain, or when combat ends.
 */
#include "combat/ClassBuffs.h"

#include <algorithm>
#include <limits>
#include <string>

#include "characters/CharacterModel.h"
#include "characters/PlayerModel.h"
#include "characters/CustomController.h"
#include "characters/PlayerIdleDiagnosticHistory.h"
#include "combat/ClassControllers.h"
#include "combat/CustomAttack.h"
#include "combat/RangerCharacter.h"
#include "combat/RangerSkills.h"
#include "combat/WardenCharacter.h"
#include "combat/WardenSkills.h"
#include "engine/core/Log.h"
#include "engine/services/NumberFormat.h"
#include "foundation/AudioManager.h"
#include "platform/scheduler/Scheduler.h"
#include "player/PlayerController.h"
#include "session/GameManager.h"
#include "stats/CharacterStats.h"
#include "stats/RPGStat.h"

namespace game {

namespace {

// The status bars know an icon by the skill's icon name.
engine::SpritePtr SkillIcon(const CustomSkill* skill) {
  return skill && !skill->icon.empty() ? std::make_shared<engine::Sprite>(skill->icon, nullptr, engine::Rect{})
                                       : nullptr;
}

const char* kTimes = "\xC3\x97";  // the multiplication sign

}  // namespace

// ---- Berserk ----

BerserkBuff::BerserkBuff(CustomCharacter* sourceCharacter, const BerserkSkill* skill)
    : CustomEffect(SkillIcon(skill), sourceCharacter, sourceCharacter, AttackDamageType::NONE),
      criticalChanceModifier(std::make_shared<RPGStatModBaseAdd>(0.0f)) {}

void BerserkBuff::DoEffect() {
  CustomCharacter* target = targetCharacter.Get();
  if (!target) return;
  // shared_from_this needs a shared_ptr that already owns the buff, so this can't run from a
  // constructor.
  target->AddEffect(shared_from_this());
  if (CharacterStats* stats = target->Stats())
    stats->AddStatModifier(RPGStatType::CriticalChance, criticalChanceModifier, true);
}

void BerserkBuff::SetBonus(std::int32_t bonus) {
  // Written before ApplyEffect, so the modifier already holds the right value when it joins the
  // stat. Going from 10 to 20 while applied only rewrites the value.
  criticalChanceModifier->SetValue(static_cast<float>(bonus));
  if (bonus >= 1 && !applied) ApplyEffect();
  else if (bonus == 0 && applied) RemoveEffect();
}

void BerserkBuff::RemoveEffect() {
  if (CustomCharacter* target = targetCharacter.Get()) {
    target->RemoveEffect(this);
    CharacterStats* stats = target->Stats();
    auto* stat = stats ? stats->GetStat<RPGStatModifiable>(RPGStatType::CriticalChance) : nullptr;
    if (stat && stat->HasModifier(criticalChanceModifier))
      stats->RemoveStatModifier(RPGStatType::CriticalChance, criticalChanceModifier, true);
  }
  // Cleared even when the target is gone; otherwise SetBonus would never apply the buff again.
  applied = false;
}

// ---- Defensive stance ----

DefensiveStanceDamageBuff::DefensiveStanceDamageBuff(WardenCharacter* sourceCharacter)
    : CustomEffect(nullptr, sourceCharacter, sourceCharacter, AttackDamageType::NONE) {
  const WardenSkills* skills = sourceCharacter ? sourceCharacter->Skills() : nullptr;
  icon = SkillIcon(skills ? skills->DefensiveStanceSkill() : nullptr);
}

DefensiveStanceDamageBuff::~DefensiveStanceDamageBuff() {
  // The handler captures a raw this, so it must be unsubscribed before the buff dies.
  if (CustomCharacter* source = sourceCharacter.Get(); source && combatSubscription_)
    source->OnCombatStateChange.Remove(combatSubscription_);
}

void DefensiveStanceDamageBuff::AddStack() {
  if (!applied) {
    stackCount = 1;
    ApplyEffect();
  } else {
    // Also reached with 0 stacks while a projectile's reservation keeps the buff applied; the
    // count then restarts at 1 without a second ApplyEffect.
    stackCount = std::min(stackCount + 1, MAX_STACKS);
  }
}

void DefensiveStanceDamageBuff::DoEffect() {
  if (CustomCharacter* target = targetCharacter.Get()) target->AddEffect(shared_from_this());
  if (CustomCharacter* source = sourceCharacter.Get(); source && !combatSubscription_)
    combatSubscription_ = source->OnCombatStateChange.Add([this](CustomCharacter* sender) { OnCombatStateChange(sender); });
}

void DefensiveStanceDamageBuff::OnCombatStateChange(CustomCharacter* /*sender*/) {
  if (CustomCharacter* source = sourceCharacter.Get(); source && !source->inCombat) RemoveEffect();
}

void DefensiveStanceDamageBuff::PrepareAttack(CustomAttack* attack, bool resolveOnProjectileImpact) {
  if (!attack) return;
  // Both fields are reset first, so a reused attack carries no earlier bonus. With 3 stacks it
  // then gets 3 * 10 = 30 percent.
  attack->nextAttackDamageBonusPercentage = 0;
  attack->defensiveStanceDamageBonusReservationId = 0;
  if (!applied || stackCount < 1) return;
  const std::int32_t stacks = stackCount;
  stackCount = 0;
  if (resolveOnProjectileImpact) {
    // Ids start at 1 because 0 on an attack means that it holds no reservation.
    const std::int32_t id = nextReservationId;
    // Wraps to 1 after the largest id.
    nextReservationId = id == std::numeric_limits<std::int32_t>::max() ? 1 : id + 1;
    attack->defensiveStanceDamageBonusReservationId = id;
    pendingAttackBonuses.push_back({id, stacks});
  }
  attack->nextAttackDamageBonusPercentage = stacks * DAMAGE_BONUS_PERCENTAGE_PER_STACK;
  RemoveEffectIfUnused();
}

void DefensiveStanceDamageBuff::ResolveAttack(CustomAttack* attack) {
  if (!attack || attack->defensiveStanceDamageBonusReservationId == 0) return;
  const std::int32_t id = attack->defensiveStanceDamageBonusReservationId;
  // Zeroed first, so resolving the same attack twice releases only one reservation.
  attack->defensiveStanceDamageBonusReservationId = 0;
  for (auto it = pendingAttackBonuses.rbegin(); it != pendingAttackBonuses.rend(); ++it)
    if (it->reservationId == id) {
      // A reverse iterator's base is one element further on, hence the step before converting it
      // for erase.
      pendingAttackBonuses.erase(std::next(it).base());
      break;
    }
  RemoveEffectIfUnused();
}

void DefensiveStanceDamageBuff::RemoveEffectIfUnused() {
  if (stackCount < 1 && pendingAttackBonuses.empty()) RemoveEffect();
}

void DefensiveStanceDamageBuff::RemoveEffect() {
  if (CustomCharacter* source = sourceCharacter.Get(); source && combatSubscription_)
    source->OnCombatStateChange.Remove(combatSubscription_);
  // A zero token lets the next DoEffect subscribe again.
  combatSubscription_ = 0;
  if (CustomCharacter* target = targetCharacter.Get()) target->RemoveEffect(this);
  stackCount = 0;
  pendingAttackBonuses.clear();
  applied = false;
}

std::string DefensiveStanceDamageBuff::GetRemainingRefreshTime() const {
  if (stackCount > 0) return kTimes + std::to_string(stackCount);
  if (!pendingAttackBonuses.empty()) return kTimes + std::to_string(pendingAttackBonuses.front().stackCount);
  return {};
}

}  // namespace game
