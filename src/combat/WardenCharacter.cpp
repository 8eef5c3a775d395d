/*
 * Ties the Warden's skills to health events and to the numbers of single hits. Start builds the
 * berserk and defensive stance buffs and subscribes to the health stat, and OnDestroy takes the
 * subscriptions back. A block can add a stack to the stance buff, through which attacks are later
 * prepared and resolved. The remaining methods adjust damage, life steal, retaliation and skill
 * attacks; where the skill tree or the skill is missing, they leave the value alone or return a
 * neutral one.
 */
#include "combat/WardenCharacter.h"

#include "characters/CharacterModel.h"
#include "combat/ClassBuffs.h"
#include "player/PlayerController.h"
#include "foundation/Probability.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "stats/Health.h"
#include "stats/StatEventArgs.h"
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

void WardenCharacter::Start() {
  PlayerCharacter::Start();
  WardenSkills* tree = Skills();
  berserkBuff = std::make_shared<BerserkBuff>(this, tree ? tree->BerserkSkill() : nullptr);
  defensiveStanceDamageBuff = std::make_shared<DefensiveStanceDamageBuff>(this);
  CharacterStats* s = Stats();
  if (Health* health = s ? s->HealthStat() : nullptr) {
    // Kept so that OnDestroy unsubscribes from this same object, whatever Stats() returns by then.
    subscribedStats_ = s;
    currentValueToken_ = health->SubscribeCurrentValueChange([this] { OnHealthChange(); });
    valueToken_ = health->SubscribeValueChange([this] { OnHealthChange(); });
    avoidToken_ = health->OnAvoidDamage.Add(
        [this](Health* sender, const AvoidDamageEventArgs& args) { OnAvoidDamage(sender, args); });
  }
  // Sets the bonus for the starting health, without waiting for a first change event.
  RefreshBerserk();
}

void WardenCharacter::OnDestroy() {
  // The callbacks capture this, so they must be gone before the character is; otherwise a later
  // health change would call into a destroyed object.
  CharacterStats* s = subscribedStats_.Get();
  if (Health* health = s ? s->HealthStat() : nullptr) {
    health->UnsubscribeCurrentValueChange(currentValueToken_);
    health->UnsubscribeValueChange(valueToken_);
    health->OnAvoidDamage.Remove(avoidToken_);
  }
  PlayerCharacter::OnDestroy();
}

void WardenCharacter::RefreshBerserk() {
  if (!berserkBuff) return;
  const BerserkSkill* skill = Skills() ? Skills()->BerserkSkill() : nullptr;
  CharacterStats* s = Stats();
  // Recomputed from nothing on each call. A dead Warden or an unlearned skill still reaches
  // SetBonus with 0, which removes an earlier bonus; returning early would keep it.
  std::int32_t bonus = 0;
  if (skill && skill->IsLearned() && isAlive && s) bonus = skill->CriticalChanceAtHealth(s->CurrentHealth(), s->MaxHealth());
  berserkBuff->SetBonus(bonus);
}

void WardenCharacter::OnAvoidDamage(Health* /*sender*/, const AvoidDamageEventArgs& args) {
  if (args.AvoidType != AvoidType::Block || !Skills() || !Skills()->IsSkillUnlocked(Skill::WARDEN__DEFENSIVE_STANCE))
    return;
  const DefensiveStanceSkill* stance = Skills()->DefensiveStanceSkill();
  if (!stance) return;
  // The roll decides only about the stack. The energy below is granted without a roll, on each
  // such block while energy is not full.
  if (Probability::Roll(stance->EnergyRegainChance()) && defensiveStanceDamageBuff) defensiveStanceDamageBuff->AddStack();
  CharacterStats* s = Stats();
  if (s && !s->IsAtFullEnergy())
    if (Energy* energy = s->EnergyStat()) energy->RegainEnergy(stance->EnergyRegained());
}

void WardenCharacter::PrepareDefensiveStanceAttack(const std::shared_ptr<CustomAttack>& attack,
                                                   bool resolveOnProjectileImpact) {
  if (!attack) return;
  // Cleared before the damage over time test, so that an attack object used again carries no old
  // bonus or reservation, and a damage over time ends up with none.
  attack->nextAttackDamageBonusPercentage = 0;
  attack->defensiveStanceDamageBonusReservationId = 0;
  if (attack->attackType == AttackType::DAMAGE_OVER_TIME) return;
  if (defensiveStanceDamageBuff) defensiveStanceDamageBuff->PrepareAttack(attack.get(), resolveOnProjectileImpact);
}

void WardenCharacter::ResolveDefensiveStanceAttack(CustomAttack* attack) {
  if (defensiveStanceDamageBuff) defensiveStanceDamageBuff->ResolveAttack(attack);
}

bool WardenCharacter::ShouldReflectSpell() {
  const auto* hero = CustomController::HeroControllerOf(controller.Get());
  // All must hold at once: an active block, the perfect block window and at least one rank in the
  // skill.
  return blocking && hero && hero->IsInPerfectBlockTimeFrame() && Skills() &&
         Skills()->GetSkillRank(Skill::WARDEN__SHIELD_REFLECT) > 0;
}

bool WardenCharacter::IsUsingUnarmedSkill() const { return usedAttack && CanUseUnarmedSkill(usedAttack->skill); }

bool WardenCharacter::CanUseUnarmedSkill(Skill skill) const {
  if (!CustomConstants::WARDEN_UNARMED_MELEE_SKILLS) return false;
  const PlayerEquipment* gear = equipment.Get();
  // Missing equipment counts as unarmed, just like an empty main hand.
  if (gear && gear->mainWeapon) return false;
  switch (skill) {
    case Skill::WARDEN__WHIRLWIND:
    case Skill::WARDEN__SHOCKWAVE:
    case Skill::WARDEN__CRUSHING_BLOW:
    case Skill::WARDEN__ASSAULT: return true;
    default: return false;
  }
}

// Overpower: a basic power attack hits a weakened target harder.
void WardenCharacter::AdjustHitDealt(Hit& hit) {
  // The energy spent tells a power attack from a plain one: below 1 the hit stays as it is.
  if (!hit.SourceUses(Skill::BASIC_ATTACK) || hit.SourceEnergyUsed() < 1) return;
  const OverpowerSkill* overpower = Skills() ? Skills()->OverpowerSkill() : nullptr;
  if (!overpower || !overpower->IsLearned()) return;
  const float fraction = ClampedRatio(hit.health.StatCurrentValue(), hit.health.StatValue());
  // With a HitPointPercentage of 35, a target at 30 of 100 health qualifies (0.30 <= 0.35). A
  // modifier of 1.5 then turns 15 damage into 22, as the fraction is cut off.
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
  // Tests sourceEnemy first, so hits without an enemy behind them leave before sourceCharacter is
  // read.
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
  // The order matters: scale, reduce for power level, truncate, then limit. With a modifier of
  // 0.5, 45 damage gives 22.5, which is returned unrounded when the source is no enemy.
  if (hit.sourceEnemy)
    x = static_cast<float>(
        skill->LimitDamageAsPercentageOfMaxHp(TruncToInt(hit.ReducedForPowerLevel(x)), hit.sourceCharacter));
  return x;
}

std::int32_t WardenCharacter::HealthPerLevel() const { return RPGConst::WARDEN_HEALTH_PER_LEVEL; }

// A thrown hammer interrupts, and the hammer throw skill adds its damage above 100 percent.
void WardenCharacter::PrepareThrownHammerHit(CustomAttack& attack, std::int32_t& bonusPercentage) {
  // The skill states total damage, the parameter only the extra: 130 becomes a bonus of 30.
  // Without the skill the caller's value stays.
  if (WardenSkills* tree = Skills(); tree && tree->HammerThrowSkill())
    bonusPercentage = tree->HammerThrowSkill()->DamagePercentage() - 100;
  attack.interrupts = true;
}

std::int32_t WardenCharacter::ReflectedSpellBonusPercentage() {
  WardenSkills* tree = Skills();
  return tree && tree->ShieldReflectSkill() ? tree->ShieldReflectSkill()->BonusDamagePercentage() : 0;
}

void WardenCharacter::PrepareSkillAttack(CustomAttack& attack, CustomSkill* skill) {
  // The word class makes the name mean the type even where a member of the same name would hide
  // it. Other skills, and null, leave the attack untouched.
  if (auto* charge = dynamic_cast<class ChargeSkill*>(skill)) attack.damagePercentage = charge->DamagePercentage();
}

// Gives null for a null pointer as well as for another kind of character, so callers need only one
// test.
WardenCharacter* WardenCharacter::Of(CustomCharacter* c) { return dynamic_cast<WardenCharacter*>(c); }
const WardenCharacter* WardenCharacter::Of(const CustomCharacter* c) { return dynamic_cast<const WardenCharacter*>(c); }

}  // namespace game
