/*
 * Computes the numbers behind summons and class skills and puts some of them into effect. Value
 * methods turn a rank, and often a hero stat, into damage, health, armor or chance. The
 * SkillUpdated overrides apply results, either by copying cost, cooldown and duration into the
 * skill's fields or by swapping a modifier on a hero stat through ReplaceModifier. These copies
 * and modifiers don't follow the rank by themselves, so SkillUpdated has to run after a change.
 * Where hero stats are missing, amounts based on them come out as 0.
 */
#include <algorithm>
#include <cmath>

#include "characters/PlayerCharacter.h"
#include "combat/MageSkills.h"
#include "combat/RangerSkills.h"
#include "combat/WardenSkills.h"
#include "stats/CharacterStats.h"
#include "stats/Health.h"
#include "stats/PlayerStats.h"
#include "stats/StatClasses.h"
#include "stats/StatMath.h"
#include "types/CustomConstants.h"

namespace game {

namespace {

// Percent of the hero's damage. Neighbouring entries can be equal, so a higher rank doesn't always
// hit harder.
constexpr float kSummonDamagePercentage[] = {60.0f, 60.0f, 60.0f, 70.0f, 70.0f, 85.0f, 85.0f, 100.0f};
// Percent of the hero's maximum health.
constexpr float kSummonHitPoints[] = {130.0f, 130.0f, 200.0f, 200.0f, 250.0f, 250.0f, 300.0f, 300.0f};

std::int32_t StatValueOf(const RPGStat* stat) { return stat ? stat->StatValue() : 0; }

// Swaps the modifier a skill keeps on a hero stat for a new one (none when `add` is false).
template <class Stat>
bool ReplaceModifier(Stat* stat, RPGStatModifierPtr& kept, bool add, const RPGStatModifierPtr& replacement) {
  // The old modifier comes off before the new one goes on, so repeated updates never stack. The
  // result tells whether one was really taken off, which ToughAsNailsSkill uses to decide on a
  // refill.
  bool removed = false;
  if (kept && stat && stat->HasModifier(kept)) {
    stat->RemoveModifierAndUpdate(kept);
    removed = true;
  }
  kept = nullptr;
  if (add && stat) {
    kept = replacement;
    stat->AddModifierAndUpdate(kept);
  }
  return removed;
}

}  // namespace

// ---- Summoned minions ----

float SummonedMinionSkill::DamagePercentage(std::int32_t r) { return RankValue(kSummonDamagePercentage, r, 1.0f); }

float SummonedMinionSkill::HitPoints(std::int32_t r) { return RankValue(kSummonHitPoints, r, 1.0f); }

std::int32_t SummonedMinionSkill::ScaledDamage(std::int32_t r, bool maximum) {
  if (r > kHighestRank) return 0;
  // At 70 percent and a hero damage of 50 this gives 70 * 50 / 100 = 35.
  return TruncToInt(DamagePercentage(r) * static_cast<float>(HeroDamage(maximum)) / 100.0f);
}

std::int32_t SummonedMinionSkill::MinDamage(std::int32_t r) { return ScaledDamage(r, false); }

std::int32_t SummonedMinionSkill::MaxDamage(std::int32_t r) { return ScaledDamage(r, true); }

std::int32_t SummonedMinionSkill::HitPointsValue() {
  CharacterStats* stats = HeroStats();
  const std::int32_t maxHealth = stats ? stats->MaxHealth() : 0;
  return TruncToInt(HitPoints() * static_cast<float>(maxHealth) / 100.0f);
}

// The elemental scales with the hero's ranged damage, the wolf below with melee damage.
std::int32_t SummonElementalSkill::HeroDamage(bool maximum) {
  CharacterStats* stats = HeroStats();
  if (!stats) return 0;
  return StatValueOf(maximum ? stats->MaxRangedDamageStat() : stats->MinRangedDamageStat());
}

std::int32_t SummonWolfSkill::HeroDamage(bool maximum) {
  CharacterStats* stats = HeroStats();
  if (!stats) return 0;
  return StatValueOf(maximum ? stats->MaxMeleeDamageStat() : stats->MinMeleeDamageStat());
}

// ---- Mage ----

std::int32_t SecondWindSkill::CriticalChanceBonus(std::int32_t r) const {
  // An unlearned skill reports the rank 1 value of 10, and ranks above maxRank count as maxRank.
  return r < 1 ? 10 : 10 * std::min(r, maxRank);
}

void FrostNovaSkill::SkillUpdated() {
  cooldown = static_cast<float>(CooldownCurrentRank());
  energyRequired = EnergyCost();
  duration = Duration;
}

float FrostArmorSkill::ArmorRatingBonus(std::int32_t r) {
  if (r < 1 || r > 5) return 0.0f;
  // Turns a resistance percentage into armor rating, rounded up: 5 percent of a full rating of 250
  // would be 12.5, so 13.
  return std::ceil(static_cast<float>(PhysicalResistanceBonus(r)) * Armor::FULL_ARMOR_RATING / 100.0f);
}

void FrostArmorSkill::SkillUpdated() {
  CharacterStats* stats = HeroStats();
  Armor* armor = stats ? stats->ArmorStat() : nullptr;
  ReplaceModifier(armor, armorBonusModifier, rank > 0, std::make_shared<RPGStatModBaseAdd>(ArmorRatingBonus()));
}

std::int32_t BounceSkill::ApplyPercentage() {
  return WithTwoHandedBonus(ApplyPercentage(rank), BonusDamagePercentageForTwoHanded);
}

// ---- Ranger ----

std::int32_t CombatRecoverySkill::HitPointRegeneration(std::int32_t r) {
  // Ranks outside 1 to 5 give 0 and never reach the division below.
  if (r < 1 || r > 5) return 0;
  CharacterStats* stats = HeroStats();
  const std::int32_t maxHealth = stats ? stats->MaxHealth() : 0;
  return TruncToInt(static_cast<float>(maxHealth) / HitPointRegenerationValue(r));
}

// ---- Warden ----

std::int32_t BerserkSkill::CriticalChanceAtHealth(std::int32_t currentHealth, std::int32_t maxHealth) const {
  // Dead characters get no bonus, and the division below needs a maximum above 0.
  if (currentHealth < 1 || maxHealth < 1) return 0;
  const std::int64_t cap = CriticalChance();
  // Doubling the cap makes the bonus peak at half health. With a cap of 20 and 150 of 200 health,
  // 40 * 50 / 200 = 10; at 100 health it reaches 20 and stays there.
  const std::int64_t factor = 2 * cap;
  // Health above the maximum counts as nothing missing. The 64-bit type keeps the product from
  // overflowing.
  const std::int64_t missing = std::max<std::int64_t>(0, static_cast<std::int64_t>(maxHealth) - currentHealth);
  return static_cast<std::int32_t>(std::min(cap, factor * missing / maxHealth));
}

void ShieldBashSkill::SkillUpdated() {
  duration = Duration();
  energyRequired = EnergyCost();
  cooldown = static_cast<float>(CooldownCurrentRank());
}

void ToughAsNailsSkill::SkillUpdated() {
  CharacterStats* stats = HeroStats();
  Health* health = stats ? stats->HealthStat() : nullptr;
  const bool removed =
      ReplaceModifier(health, healthBonusModifier, rank > 0, std::make_shared<RPGStatModTotalPercent>(HealthModifier()));
  // Runs after the swap, so the refill uses the new maximum. At rank 0 with no earlier modifier,
  // current health is left alone.
  if (health && (removed || healthBonusModifier)) health->SetCurrentValueToMax();
}

std::int32_t RetaliationSkill::ApplyIncomingDamageCap(std::int32_t receivedAmount, std::int32_t maxHealth,
                                                      std::int32_t rank, bool enabled) {
  if (maxHealth < 1 || receivedAmount < 1 || rank < INCOMING_DAMAGE_CAP_MIN_RANK || !enabled) return receivedAmount;
  // Multiplied in 64 bits before dividing, to avoid overflow. If the percentage were 50, a maximum
  // of 300 would cap a hit of 200 at 150 and leave one of 100 unchanged.
  const auto cap = static_cast<std::int32_t>(static_cast<std::int64_t>(maxHealth) * INCOMING_DAMAGE_CAP_PERCENT / 100);
  return receivedAmount < cap ? receivedAmount : cap;
}

std::string RetaliationSkill::GetDescriptionTranslationKey() {
  return CustomConstants::RETALIATION_INCOMING_DAMAGE_CAP_ENABLED ? descriptionTranslationKey + "_with_damage_cap"
                                                                  : descriptionTranslationKey;
}

std::int32_t CleaveSkill::ApplyPercentage() {
  return WithTwoHandedBonus(ApplyPercentage(rank), BonusDamagePercentageForTwoHanded);
}

TextArgs CleaveSkill::GetSkillRankArgumentValues(std::int32_t r) {
  // An empty string keeps the argument list at two entries without a two-handed weapon.
  const std::string bonus =
      HeroWieldsTwoHanded() ? "(+" + std::to_string(BonusDamagePercentageForTwoHanded) + "%)" : std::string();
  return {ApplyPercentage(r), bonus};
}

}  // namespace game
