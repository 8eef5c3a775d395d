#include "combat/WardenCharacter.h"

#include "characters/CharacterModel.h"
#include "combat/CustomAttack.h"
#include "combat/CustomEffect.h"
#include "items/PlayerEquipment.h"
#include "enemies/EnemyCharacter.h"
#include "stats/Hit.h"
#include "stats/RPGConst.h"
#include "stats/StatMath.h"
#include "types/CustomConstants.h"

namespace game {

// Overpower and its kin prepare the next attack: its bonus counts for every hit but a damage over time.
std::int32_t WardenCharacter::PreparedDamageBonus(const CustomAttack* attack) {
  return attack && attack->attackType != AttackType::DAMAGE_OVER_TIME ? attack->nextAttackDamageBonusPercentage : 0;
}

bool WardenCharacter::IsUsingUnarmedSkill() const {
  if (!usedAttack || !CustomConstants::WARDEN_UNARMED_MELEE_SKILLS) return false;
  const PlayerEquipment* gear = equipment.Get();
  if (gear && gear->mainWeapon) return false;
  switch (usedAttack->skill) {
    case Skill::WARDEN__WHIRLWIND:
    case Skill::WARDEN__SHOCKWAVE:
    case Skill::WARDEN__CRUSHING_BLOW:
    case Skill::WARDEN__ASSAULT: return true;
    default: return false;
  }
}

// Overpower: a basic power attack hits a weakened target harder.
void WardenCharacter::AdjustHitDealt(Hit& hit) {
  if (!hit.SourceUses(Skill::BASIC_ATTACK) || hit.SourceEnergyUsed() < 1) return;
  const OverpowerSkill* overpower = Skills() ? Skills()->OverpowerSkill() : nullptr;
  if (!overpower || !overpower->IsLearned()) return;
  const float fraction = ClampedRatio(hit.health.StatCurrentValue(), hit.health.StatValue());
  if (fraction <= static_cast<float>(overpower->HitPointPercentage) / 100.0f)
    hit.dmg = TruncToInt(overpower->DamageModifier() * static_cast<float>(hit.dmg));
}

// Blood lust: a critical hit steals more life.
std::int32_t WardenCharacter::LifestealBonusOfHitDealt(const Hit& hit) {
  if (!hit.Critical() || !Skills()) return 0;
  const BloodLustSkill* bloodLust = Skills()->BloodLustSkill();
  return bloodLust && bloodLust->IsLearned() ? bloodLust->DamagePercentage() : 0;
}

// Retaliation from rank 5 caps a hostile enemy's hit.
void WardenCharacter::CapHitTaken(Hit& hit) {
  if (!hit.sourceEnemy || hit.sourceCharacter->friendly) return;
  if (const auto* buff = GetBuff<RetaliationDurationBuff>(); buff && buff->GrantsIncomingDamageCap())
    hit.dmg = RetaliationSkill::ApplyIncomingDamageCap(hit.dmg, hit.health.LimitValue(hit.health.StatValue()),
                                                       buff->SkillRank(),
                                                       CustomConstants::RETALIATION_INCOMING_DAMAGE_CAP_ENABLED);
}

// The skill scales what retaliation returns; against an enemy less the power-level reduction and
// at most the skill's share of the enemy's health.
float WardenCharacter::RetaliationDamage(const Hit& hit) {
  const auto amount = static_cast<float>(hit.amount);
  const RetaliationSkill* skill = Skills() ? Skills()->RetaliationSkill() : nullptr;
  if (!skill) return amount;
  float x = skill->DamageModifier() * amount;
  if (hit.sourceEnemy)
    x = static_cast<float>(
        skill->LimitDamageAsPercentageOfMaxHp(TruncToInt(hit.ReducedForPowerLevel(x)), hit.sourceCharacter));
  return x;
}

std::int32_t WardenCharacter::HealthPerLevel() const { return RPGConst::WARDEN_HEALTH_PER_LEVEL; }

// A thrown hammer interrupts, and the hammer throw skill adds its damage above 100 percent.
void WardenCharacter::PrepareThrownHammerHit(CustomAttack& attack, std::int32_t& bonusPercentage) {
  if (WardenSkills* tree = Skills(); tree && tree->HammerThrowSkill())
    bonusPercentage = tree->HammerThrowSkill()->DamagePercentage() - 100;
  attack.interrupts = true;
}

std::int32_t WardenCharacter::ReflectedSpellBonusPercentage() {
  WardenSkills* tree = Skills();
  return tree && tree->ShieldReflectSkill() ? tree->ShieldReflectSkill()->BonusDamagePercentage() : 0;
}

}  // namespace game
