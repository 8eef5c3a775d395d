#include "combat/RangerCharacter.h"

#include <algorithm>
#include <string>

#include "combat/AttackUtils.h"
#include "combat/CustomAttack.h"
#include "combat/CustomEffect.h"
#include "foundation/Probability.h"
#include "stats/CharacterStats.h"
#include "ui/screens/GuiManager.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Log.h"
#include "stats/Hit.h"
#include "stats/RPGConst.h"
#include "stats/StatMath.h"
#include "types/CustomConstants.h"

namespace game {

namespace {

engine::SpritePtr DamageIcon(engine::SpritePtr GuiManager::*field) {
  return GuiManager::IsInstanceSet() ? GuiManager::Instance().*field : nullptr;
}

}  // namespace

void RangerCharacter::OnAttackHit(AttackType attackType, AttackResult result, CustomCharacter* target,
                                  const CustomAttack* attack) {
  PlayerCharacter::OnAttackHit(attackType, result, target, attack);
  if (!AttackUtils::Hit(result) || !engine::IsAlive(target) || !target->isAlive || !attack ||
      attackType == AttackType::DAMAGE_OVER_TIME || !Skills() || !Stats())
    return;
  if (attack->IsRanged()) {
    const class PoisonedWeaponsSkill* poison =
        Skills()->IsSkillUnlocked(Skill::RANGER__POISON_WEAPONS) ? Skills()->PoisonedWeaponsSkill() : nullptr;
    if (!poison) return;
    const std::int32_t chance = poison->ApplyPercentChance();
    if (!Probability::Roll(chance)) return;
    const auto total = TruncToInt(static_cast<float>(Stats()->RangedDamage()) *
                                  static_cast<float>(poison->DamagePercentage()) / 100.0f);
    engine::Log::Info("Poisoned arrows applied with chance " + std::to_string(chance));
    std::make_shared<DamageOverTimeEffect>(DamageIcon(&GuiManager::poisonDamage), this, target,
                                           static_cast<float>(total), 0, 0, poison->duration, false,
                                           AttackDamageType::POISON, false)
        ->ApplyEffect();
    return;
  }
  const class SharpWeaponsSkill* sharp =
      Skills()->IsSkillUnlocked(Skill::RANGER__SHARP_WEAPONS) ? Skills()->SharpWeaponsSkill() : nullptr;
  if (!sharp || !Probability::Roll(SharpWeaponsSkill::ApplyPercentChance)) return;
  const auto total = TruncToInt(static_cast<float>(Stats()->MeleeDamage()) *
                                static_cast<float>(sharp->DamagePercentage()) / 100.0f);
  engine::Log::Info("Sharp weapons applied with damage percentage " + std::to_string(sharp->DamagePercentage()));
  std::make_shared<DamageOverTimeEffect>(DamageIcon(&GuiManager::bleedingDamage), this, target,
                                         static_cast<float>(total), 0, 0, sharp->duration, false,
                                         AttackDamageType::BLEED, false)
      ->ApplyEffect();
}

// Prey on the weak: each damage over time on the target (three at most) adds to the damage.
std::int32_t RangerCharacter::DamageBonusAgainst(const CustomCharacter& target) {
  const std::int32_t dots = std::min(target.GetOtherSameEffectCount<DamageOverTimeEffect>(), 3);
  if (dots < 1) return 0;
  RangerSkills* skills = Skills();
  const class PreyOnWeakSkill* prey = skills ? skills->PreyOnWeakSkill() : nullptr;
  return prey && prey->IsLearned() ? dots * prey->BonusDamagePercentage() : 0;
}

// Easy prey: a rooted target is easier to hit critically.
std::int32_t RangerCharacter::CriticalChanceBonusOfHitDealt(const Hit& hit) {
  if (!hit.targetPresent || !hit.targetCharacter->isAlive || !hit.targetCharacter->rooted || !Skills() ||
      !Skills()->IsSkillUnlocked(Skill::RANGER__EASY_PREY))
    return 0;
  const EasyPreySkill* easyPrey = Skills()->EasyPreySkill();
  const std::int32_t chance = easyPrey ? easyPrey->PercentChance() : 0;
  if (CustomConstants::COMBAT_DEBUG_LOGS)
    engine::Log::Info("EASY_PRAY active! chance bonus: " + std::to_string(chance));
  return chance;
}

// Adrenaline rush: a critical power attack returns part of the energy it spent.
void RangerCharacter::RewardHitDealt(Hit& hit) {
  const std::int32_t energyUsed = hit.SourceEnergyUsed();
  if (!hit.Critical() || energyUsed < 1 || !Skills()) return;
  const AdrenalineRushSkill* rush = Skills()->AdrenalineRushSkill();
  if (!rush || !rush->IsLearned()) return;
  if (Energy* energy = Stats() ? Stats()->EnergyStat() : nullptr)
    energy->RegainEnergy(
        TruncToInt(static_cast<float>(rush->EnergyRegainedPercentage()) / 100.0f * static_cast<float>(energyUsed)));
}

// Spiky fur in werewolf form returns part of the incoming amount.
void RangerCharacter::OnHitTaken(Hit& hit) {
  if (!transformed || !Skills()) return;
  const SpikyFurSkill* fur = Skills()->SpikyFurSkill();
  if (!fur || !fur->IsLearned()) return;
  float x = fur->DamageModifier() * static_cast<float>(hit.amount);
  if (hit.sourceEnemy)
    x = static_cast<float>(
        fur->LimitDamageAsPercentageOfMaxHp(TruncToInt(hit.ReducedForPowerLevel(x)), hit.sourceCharacter));
  hit.ReturnDamage(this, x);
}

// The wolf's spiky fur: no power-level reduction, and struck in the attacker's own name.
void RangerCharacter::OnWolfHitTaken(Hit& hit) {
  const SpikyFurSkill* fur = Skills() ? Skills()->SpikyFurSkill() : nullptr;
  if (!fur || !fur->IsLearned()) return;
  float x = fur->DamageModifier() * static_cast<float>(hit.amount);
  if (hit.sourceEnemy) x = static_cast<float>(fur->LimitDamageAsPercentageOfMaxHp(TruncToInt(x), hit.sourceCharacter));
  hit.ReturnDamage(hit.sourceCharacter, x);
}

std::int32_t RangerCharacter::HealthPerLevel() const { return RPGConst::RANGER_HEALTH_PER_LEVEL; }

// Combat recovery lets the Ranger regenerate in combat too, with a bonus of its own.
std::optional<std::int32_t> RangerCharacter::CombatHealthRegeneration() {
  CombatRecoverySkill* recovery = Skills() ? Skills()->CombatRecoverySkill() : nullptr;
  if (!recovery || !recovery->IsLearned()) return std::nullopt;
  return recovery->HitPointRegeneration();
}

PierceSkill* RangerCharacter::LearnedPierceSkill() const {
  class PierceSkill* pierce = Skills() ? Skills()->PierceSkill() : nullptr;
  return pierce && pierce->IsLearned() ? pierce : nullptr;
}

std::int32_t RangerCharacter::ExplosiveShotDotTargets() const {
  const ExplosiveShotSkill* shot = Skills() ? Skills()->ExplosiveShotSkill() : nullptr;
  return shot ? shot->DotTargets() : 0;
}

void RangerCharacter::PrepareSkillAttack(CustomAttack& attack, CustomSkill* skill) {
  if (auto* trap = dynamic_cast<class BearTrapSkill*>(skill)) attack.damagePercentage = trap->DamagePercent();
}

}  // namespace game
