/*
 * Turns a skill's rank into its numbers. A getter hands a rank and one of the class's tables to
 * RankValue, where the index is the rank; the form without an argument uses the skill's own rank,
 * the form with r takes a given one. The two text methods list these values for the description
 * and for a single rank. Costs and cooldowns also live in inherited fields, which SkillUpdated
 * refills, so it has to run after a rank change; values read through a getter follow the rank by
 * themselves. WardenSkills ties the classes to their Skill ids.
 */
#pragma once
// The Warden's skill tree and its sixteen skills: per-rank balance tables, text arguments and the
// rank-dependent values each skill copies into itself.
#include <cstdint>
#include <string>

#include "combat/PlayerSkills.h"
#include "combat/SkillRankMembers.h"
#include "stats/RPGStatModifier.h"
#include "types/SkillRankTable.h"

namespace game {

// Rank changes the damage and the cost, while the armor bonus stays at 100 percent throughout. At
// rank 3 the skill has 80 percent damage for 50 energy.
class WhirlwindSkill : public CustomSkill {
 public:
  static constexpr std::int32_t ArmorBonusPercentage = 100;

  SKILL_RANK_VALUE(std::int32_t, DamagePercentage, kDamage)
  SKILL_RANK_VALUE(std::int32_t, EnergyCost, kEnergyCost)

  TextArgs GetSkillDescriptionArgumentValues() override { return {DamagePercentage(), ArmorBonusPercentage, duration}; }
  // Works from r and not from the rank field, so the text can describe a rank the hero does not
  // hold.
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {DamagePercentage(r), EnergyCost(r)}; }
  // energyRequired is a copy, not a lookup. Going from rank 2 to rank 3 lowers the cost from 60 to
  // 50, but the field keeps 60 until this runs.
  void SkillUpdated() override { energyRequired = EnergyCost(); }

 private:
  // Eight entries cover ranks 0 to 7. Entry 0 repeats entry 1, so at rank 0 the getter yields 75
  // and not zero; a caller that needs to know whether the skill is learned has to look at the rank
  // itself.
  static constexpr std::int32_t kDamage[] = {75, 75, 80, 80, 85, 90, 90, 100};
  static constexpr std::int32_t kEnergyCost[] = {60, 60, 60, 50, 50, 50, 40, 40};
};

class BerserkSkill : public CustomSkill {
 public:
  // The bonus is full at this share of health lost.
  static constexpr std::int32_t HealthPercentage = 50;
  // The threshold of HealthPercentage as a fraction, 50 / 100. Change both together, or the text
  // names another threshold than this one.
  static constexpr float HealthModifier = 0.5f;

  // The highest critical-chance bonus of the rank.
  SKILL_RANK_VALUE(std::int32_t, CriticalChance, kCriticalChance)
  // The bonus grows with the health lost and reaches the rank's cap at half health.
  std::int32_t CriticalChanceAtHealth(std::int32_t currentHealth, std::int32_t maxHealth) const;

  TextArgs GetSkillDescriptionArgumentValues() override { return {HealthPercentage, CriticalChance()}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {CriticalChance(r)}; }

 private:
  // Six entries, for ranks 0 to 5. Rank 3 caps the bonus at 20, which CriticalChanceAtHealth
  // reaches once half of the health is gone.
  static constexpr std::int32_t kCriticalChance[] = {10, 10, 15, 20, 25, 30};
};

class ShockwaveSkill : public CustomSkill {
 public:
  SKILL_RANK_VALUE(std::int32_t, DamagePercentage, kDamage)
  float DamageModifier() const { return RankValue(kModifier, rank); }
  SKILL_RANK_VALUE(std::int32_t, EnergyCost, kEnergyCost)

  TextArgs GetSkillDescriptionArgumentValues() override { return {DamagePercentage()}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {DamagePercentage(r), EnergyCost(r)}; }
  void SkillUpdated() override { energyRequired = EnergyCost(); }

 private:
  static constexpr std::int32_t kDamage[] = {225, 225, 250, 250, 275, 275, 300, 325};
  // kDamage divided by 100, entry for entry: rank 4 has 275 and 2.75. The text reads kDamage and
  // DamageModifier reads this table, so an edit to one needs the same edit in the other.
  static constexpr float kModifier[] = {2.25f, 2.25f, 2.5f, 2.5f, 2.75f, 2.75f, 3.0f, 3.25f};
  static constexpr std::int32_t kEnergyCost[] = {60, 60, 60, 50, 50, 40, 40, 40};
};

class CrushingBlowSkill : public CustomSkill {
 public:
  // The base share is the same at all ranks; rank raises the bonus on top. At rank 3 a stunned
  // target takes 230 + 50 = 280 percent.
  static constexpr std::int32_t DamagePercentage = 230;

  // Added against a blocking or stunned target.
  SKILL_RANK_VALUE(std::int32_t, BonusDamagePercentage, kBonus)
  SKILL_RANK_VALUE(std::int32_t, EnergyCost, kEnergyCost)

  TextArgs GetSkillDescriptionArgumentValues() override { return {DamagePercentage, BonusDamagePercentage()}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {BonusDamagePercentage(r), EnergyCost(r)}; }
  void SkillUpdated() override { energyRequired = EnergyCost(); }

 private:
  // Ranks 3 to 5 share the bonus of 50. Ranks 4 and 5 improve on rank 3 by their cost instead, 35
  // and 30 energy against 40.
  static constexpr std::int32_t kBonus[] = {20, 20, 30, 50, 50, 50, 60, 70};
  static constexpr std::int32_t kEnergyCost[] = {40, 40, 40, 40, 35, 30, 30, 30};
};

class DefensiveStanceSkill : public CustomSkill {
 public:
  SKILL_RANK_VALUE(std::int32_t, EnergyRegainChance, kChance)
  std::int32_t EnergyRegained() const { return RankValue(kRegained, rank); }

  SKILL_RANK_TEXT(EnergyRegainChance)

 private:
  // A chance in percent. Rank 5 reaches 100, so from there the regain no longer depends on luck.
  static constexpr std::int32_t kChance[] = {60, 60, 70, 80, 90, 100};
  // The same 20 at each rank: the skill grows through kChance alone. The table still needs as many
  // entries as kChance so that both cover ranks 0 to 5.
  static constexpr std::int32_t kRegained[] = {20, 20, 20, 20, 20, 20};
};

class HammerThrowSkill : public CustomSkill {
 public:
  SKILL_RANK_VALUE(std::int32_t, DamagePercentage, kDamage)

  SKILL_RANK_TEXT(DamagePercentage)

 private:
  // From rank 1 on, a rank adds 25 points, from 150 up to 300 at rank 7.
  static constexpr std::int32_t kDamage[] = {150, 150, 175, 200, 225, 250, 275, 300};
};

class ShieldBashSkill : public CustomSkill {
 public:
  // Seconds the bashed target stays stunned.
  SKILL_RANK_VALUE(float, Duration, kDuration)
  SKILL_RANK_VALUE(std::int32_t, EnergyCost, kEnergyCost)
  SKILL_RANK_COOLDOWN(kCooldown)

  TextArgs GetSkillDescriptionArgumentValues() override { return {Duration()}; }
  // Mixes a float, the stun seconds, with two whole numbers. The values carry no names, so their
  // position is all that tells them apart.
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {Duration(r), EnergyCost(r), Cooldown(r)}; }
  void SkillUpdated() override;

 private:
  // The stun grows once, from 2 to 3 seconds at rank 2. Later ranks pay off through the other two
  // tables: 50, 45 and 40 energy at ranks 3 to 5, then cooldowns of 13 and 11 at ranks 6 and 7.
  static constexpr float kDuration[] = {2.0f, 2.0f, 3.0f, 3.0f, 3.0f, 3.0f, 3.0f, 3.0f};
  static constexpr std::int32_t kEnergyCost[] = {60, 60, 60, 50, 45, 40, 40, 40};
  static constexpr std::int32_t kCooldown[] = {15, 15, 15, 15, 15, 15, 13, 11};
};

class ShieldReflectSkill : public CustomSkill {
 public:
  // These three limits are whole percents of the enemy's full health, not fractions, and they get
  // tighter the stronger the enemy is: 40 for a normal one, 20 for an elite, 10 for a boss.
  static constexpr float MAX_DAMAGE_RETURN_PERCENT_OF_MAX_HP__BOSS = 10.0f;
  static constexpr float MAX_DAMAGE_RETURN_PERCENT_OF_MAX_HP__ELITE = 20.0f;
  static constexpr float MAX_DAMAGE_RETURN_PERCENT_OF_MAX_HP__NORMAL = 40.0f;

  // 50 + 50 x rank for ranks 2-5, else 100.
  std::int32_t DamagePercentage() const { return DamagePercentage(rank); }
  // Rank 2 gives 50 + 100 = 150 and rank 5 gives 50 + 250 = 300. Ranks 0 and 1, and those above 5,
  // take the plain 100.
  static std::int32_t DamagePercentage(std::int32_t r) { return IsScaledRank(r) ? 50 + 50 * r : 100; }
  // What a reflected fireball gains: 50 x rank - 50 for ranks 2-5, else 0.
  std::int32_t BonusDamagePercentage() const { return BonusDamagePercentage(rank); }
  // Equals DamagePercentage(r) - 100 for all ranks: rank 3 gives 200 there and 100 here, rank 1
  // gives 100 there and 0 here. A change to one formula has to keep this difference.
  static std::int32_t BonusDamagePercentage(std::int32_t r) { return IsScaledRank(r) ? 50 * r - 50 : 0; }

  std::int32_t LimitDamageAsPercentageOfMaxHp(std::int32_t damageReturned, CustomCharacter* enemy) const {
    // The CustomSkill:: prefix is needed: this method hides the inherited one of the same name, so
    // the bare name would find the two-argument form and not compile. The limits go in as boss,
    // elite, normal; all three are floats, so a swapped pair would compile unnoticed.
    return CustomSkill::LimitDamageAsPercentageOfMaxHp(damageReturned, enemy, MAX_DAMAGE_RETURN_PERCENT_OF_MAX_HP__BOSS,
                                                       MAX_DAMAGE_RETURN_PERCENT_OF_MAX_HP__ELITE,
                                                       MAX_DAMAGE_RETURN_PERCENT_OF_MAX_HP__NORMAL);
  }

  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {DamagePercentage(r)}; }

 private:
  // Both formulas share this test, so their scaled ranges cannot drift apart.
  static constexpr bool IsScaledRank(std::int32_t r) { return r >= 2 && r <= 5; }
};

class ChargeSkill : public CustomSkill {
 public:
  SKILL_RANK_VALUE(std::int32_t, DamagePercentage, kDamage)
  SKILL_RANK_COOLDOWN(kCooldown)

  TextArgs GetSkillDescriptionArgumentValues() override { return {DamagePercentage()}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {DamagePercentage(r), Cooldown(r)}; }
  // The table holds whole seconds while the field is a float, hence the cast. The field keeps the
  // earlier rank's value until this runs.
  void SkillUpdated() override { cooldown = static_cast<float>(CooldownCurrentRank()); }

 private:
  static constexpr std::int32_t kDamage[] = {150, 150, 175, 200, 200, 200, 225, 250};
  // Ranks 3 to 5 all deal 200 percent and differ here, with 15, 12 and 10. Ranks 6 and 7 stay at
  // 10 and raise the damage again.
  static constexpr std::int32_t kCooldown[] = {15, 15, 15, 15, 12, 10, 10, 10};
};

class AssaultSkill : public CustomSkill {
 public:
  SKILL_RANK_VALUE(std::int32_t, DamagePercentage, kDamage)
  float DamageModifier() const { return RankValue(kModifier, rank); }
  SKILL_RANK_COOLDOWN(kCooldown)
  SKILL_RANK_VALUE(std::int32_t, EnergyCost, kEnergyCost)

  TextArgs GetSkillDescriptionArgumentValues() override { return {DamagePercentage()}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override {
    // Cooldown and cost come before the damage here, the reverse of ChargeSkill, which starts with
    // the damage. Keep the order, as the values are known by position.
    return {Cooldown(r), EnergyCost(r), DamagePercentage(r)};
  }
  // Both copies are refreshed together; with one left out, that field would stay at the earlier
  // rank.
  void SkillUpdated() override {
    cooldown = static_cast<float>(CooldownCurrentRank());
    energyRequired = EnergyCost();
  }

 private:
  // The tables improve one after the other. The cooldown falls from 14 to 10 by rank 3, the cost
  // from 50 to 40 by rank 5, and the damage rises at ranks 6 and 7.
  static constexpr std::int32_t kDamage[] = {130, 130, 130, 130, 130, 130, 150, 175};
  // kDamage / 100, so rank 7 has 175 and 1.75. The two tables have to be edited together.
  static constexpr float kModifier[] = {1.3f, 1.3f, 1.3f, 1.3f, 1.3f, 1.3f, 1.5f, 1.75f};
  static constexpr std::int32_t kCooldown[] = {14, 14, 12, 10, 10, 10, 10, 10};
  static constexpr std::int32_t kEnergyCost[] = {50, 50, 50, 50, 45, 40, 40, 40};
};

// Unlike its neighbours, this skill keeps an object between updates: the bonus now in force. Since
// an update replaces it, moving from rank 2 to rank 3 trades 15 percent for 20 and does not pile
// up to 35.
class ToughAsNailsSkill : public CustomSkill {
 public:
  // The health bonus the skill keeps on the hero's health stat, or none.
  RPGStatModifierPtr healthBonusModifier;

  SKILL_RANK_VALUE(std::int32_t, BonusHealthPercentage, kPercentage)
  // Fraction of full health added; 0 below rank 1.
  float HealthModifier() const { return RankValue(kModifier, rank); }

  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {BonusHealthPercentage(r)}; }
  // Replaces the health bonus with the current rank's and fills health to full.
  void SkillUpdated() override;

 private:
  static constexpr std::int32_t kPercentage[] = {10, 10, 15, 20, 25, 30};
  // Entry 0 is 0 here, while kPercentage repeats rank 1's 10. At rank 0 the hero therefore gains
  // no health, although BonusHealthPercentage() yields 10. From rank 1 on, the entries are
  // kPercentage / 100.
  static constexpr float kModifier[] = {0.0f, 0.10f, 0.15f, 0.20f, 0.25f, 0.30f};
};

class RetaliationSkill : public ReturnedDamageSkill {
 public:
  // The cap and the rank it starts at also feed the description. With 200 full health, 15 percent
  // lets a single hit take at most 30.
  static constexpr std::int32_t INCOMING_DAMAGE_CAP_PERCENT = 15;
  static constexpr std::int32_t INCOMING_DAMAGE_CAP_MIN_RANK = 5;

  SKILL_RANK_VALUE(std::int32_t, DamagePercentage, kPercentage)
  // Fraction of the incoming amount returned to the attacker.
  float DamageModifier() const { return RankValue(kModifier, rank); }
  SKILL_RANK_COOLDOWN(kCooldown)
  // From rank 5, and when enabled, one incoming hit takes at most 15 % of the full health.
  static std::int32_t ApplyIncomingDamageCap(std::int32_t receivedAmount, std::int32_t maxHealth, std::int32_t rank,
                                             bool enabled);

  // The description that mentions the incoming-damage cap while the cap is on.
  std::string GetDescriptionTranslationKey() override;
  TextArgs GetSkillDescriptionArgumentValues() override {
    // The cap's two numbers are passed whether or not the cap is on; the choice of text lies with
    // GetDescriptionTranslationKey.
    return {DamagePercentage(), duration, INCOMING_DAMAGE_CAP_PERCENT, INCOMING_DAMAGE_CAP_MIN_RANK};
  }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {DamagePercentage(r), Cooldown(r)}; }
  void SkillUpdated() override { cooldown = static_cast<float>(CooldownCurrentRank()); }

 private:
  static constexpr std::int32_t kPercentage[] = {90, 90, 95, 100, 105, 110, 110, 110};
  // kPercentage / 100. From rank 4 the factor is above 1, so the attacker gets back more than it
  // dealt: 200 incoming at rank 4 returns 210.
  static constexpr float kModifier[] = {0.9f, 0.9f, 0.95f, 1.0f, 1.05f, 1.1f, 1.1f, 1.1f};
  // Flat at 22 up to rank 5. Ranks 6 and 7 bring no more returned damage, just the shorter 20 and
  // 18.
  static constexpr std::int32_t kCooldown[] = {22, 22, 22, 22, 22, 22, 20, 18};
};

class BloodLustSkill : public CustomSkill {
 public:
  // Lifesteal percent added to a critical hit.
  SKILL_RANK_VALUE(std::int32_t, DamagePercentage, kPercentage)

  SKILL_RANK_TEXT(DamagePercentage)

 private:
  // These are percentage points of lifesteal, not damage, despite the getter's name: rank 3 adds
  // 7.
  static constexpr std::int32_t kPercentage[] = {5, 5, 6, 7, 8, 9};
};

class OverpowerSkill : public CustomSkill {
 public:
  // Health percent at or below which a power attack is multiplied.
  static constexpr std::int32_t HitPointPercentage = 40;

  SKILL_RANK_VALUE(std::int32_t, DamagePercentage, kPercentage)
  // 1 + DamagePercentage / 100; 1 outside the table.
  float DamageModifier() const { return RankValue(kModifier, rank, 1.0f); }

  TextArgs GetSkillDescriptionArgumentValues() override { return {DamagePercentage(), HitPointPercentage}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {DamagePercentage(r)}; }

 private:
  static constexpr std::int32_t kPercentage[] = {10, 10, 15, 20, 25, 30};
  // 1 + kPercentage / 100: rank 3 has 20 and 1.2. DamageModifier passes 1.0 as its fallback
  // because the value is a factor; a fallback of 0 would wipe out the damage.
  static constexpr float kModifier[] = {1.1f, 1.1f, 1.15f, 1.2f, 1.25f, 1.3f};
};

class StoneSkinSkill : public CustomSkill {
 public:
  SKILL_RANK_VALUE(std::int32_t, DurationReductionPercentage, kPercentage)
  // Multiplies the amount and the duration of lingering damage; 1 outside the table.
  float DurationReductionModifier() const { return RankValue(kModifier, rank, 1.0f); }

  SKILL_RANK_TEXT(DurationReductionPercentage)

 private:
  static constexpr std::int32_t kPercentage[] = {30, 30, 35, 40, 45, 50};
  // What is left after the reduction, 1 - kPercentage / 100: rank 3 has 40 and 0.6. A larger
  // reduction thus means a smaller entry here.
  static constexpr float kModifier[] = {0.7f, 0.7f, 0.65f, 0.6f, 0.55f, 0.5f};
};

class CleaveSkill : public CustomSkill {
 public:
  static constexpr std::int32_t DamagePercentage = 50;
  static constexpr std::int32_t BonusDamagePercentageForTwoHanded = 50;
  // DamagePercentage as a fraction, 50 / 100; the text shows the percent form, so the two have to
  // stay equal.
  static constexpr float DamageModifier = 0.5f;

  // The current rank's chance, raised for a two-handed main weapon.
  std::int32_t ApplyPercentage();
  // Reads the table alone. The form without an argument also looks at the main weapon, so the two
  // can differ for the same rank.
  static std::int32_t ApplyPercentage(std::int32_t r) { return RankValue(kApply, r); }

  TextArgs GetSkillDescriptionArgumentValues() override {
    // Uses the weapon-dependent chance, so the description changes with the hero's main weapon as
    // well as with the rank.
    return {ApplyPercentage(), DamagePercentage, BonusDamagePercentageForTwoHanded};
  }
  // The rank's chance and, for a two-handed main weapon, the bonus as "(+50%)".
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override;

 private:
  static constexpr std::int32_t kApply[] = {10, 10, 15, 20, 25, 30};
};

// A class added above needs its own line here, pairing its type with its own Skill id.
class WardenSkills : public PlayerSkills {
 public:
  SKILL_TREE_GETTER(WhirlwindSkill, WARDEN__WHIRLWIND)
  SKILL_TREE_GETTER(BerserkSkill, WARDEN__BERSERK)
  SKILL_TREE_GETTER(ShockwaveSkill, WARDEN__SHOCKWAVE)
  SKILL_TREE_GETTER(CrushingBlowSkill, WARDEN__CRUSHING_BLOW)
  SKILL_TREE_GETTER(DefensiveStanceSkill, WARDEN__DEFENSIVE_STANCE)
  SKILL_TREE_GETTER(HammerThrowSkill, WARDEN__HAMMER_THROW)
  SKILL_TREE_GETTER(ShieldBashSkill, WARDEN__SHIELD_BASH)
  SKILL_TREE_GETTER(ShieldReflectSkill, WARDEN__SHIELD_REFLECT)
  SKILL_TREE_GETTER(ChargeSkill, WARDEN__CHARGE)
  SKILL_TREE_GETTER(AssaultSkill, WARDEN__ASSAULT)
  SKILL_TREE_GETTER(ToughAsNailsSkill, WARDEN__TOUGH_AS_NAILS)
  SKILL_TREE_GETTER(RetaliationSkill, WARDEN__RETALIATION)
  SKILL_TREE_GETTER(BloodLustSkill, WARDEN__BLOOD_LUST)
  SKILL_TREE_GETTER(OverpowerSkill, WARDEN__OVERPOWER)
  SKILL_TREE_GETTER(StoneSkinSkill, WARDEN__STONE_SKIN)
  SKILL_TREE_GETTER(CleaveSkill, WARDEN__CLEAVE)
};

}  // namespace game
