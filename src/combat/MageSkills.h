/*
 * Skills here are thin: each holds constant tables, and its accessors pick the entry for the
 * current rank or for a rank passed in. The current-rank form feeds combat code and most
 * description texts, while the form taking a rank fills the rank texts, so a rank can be described
 * without being learned. Where a base field such as cooldown depends on rank, SkillUpdated copies
 * the value over, and that field is stale until it runs. MageSkills gives typed access to the
 * skills in the tree, and MageCharacter reaches it through a dynamic cast.
 */
#pragma once
// The Mage's skill tree and its sixteen skills: per-rank balance tables, text arguments and the
// rank-dependent values each skill copies into itself.
#include <cstdint>
#include <memory>

#include "combat/PlayerSkills.h"
#include "combat/SkillRankMembers.h"
#include "engine/core/SceneObject.h"
#include "stats/RPGStatModifier.h"
#include "types/SkillRankTable.h"

namespace game {

class CustomAttack;
class CustomCharacter;

class BlinkSkill : public CustomSkill {
 public:
  // The rank text lists the cooldown before this percentage, while the description passes the
  // percentage alone, so the two argument lists are not interchangeable.
  SKILL_RANK_VALUE(std::int32_t, NoEnergyCostPercentage, kNoEnergyCost)
  SKILL_RANK_COOLDOWN(kCooldown)

  TextArgs GetSkillDescriptionArgumentValues() override { return {NoEnergyCostPercentage()}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {Cooldown(r), NoEnergyCostPercentage(r)}; }
  // The cooldown field is a plain copy of the table entry, so a rank change shows up in it only
  // after this runs.
  void SkillUpdated() override { cooldown = static_cast<float>(CooldownCurrentRank()); }

 private:
  // Read together with kCooldown: from the second entry on, each step improves exactly one of the
  // two. The second to third entry cuts the cooldown from 11 to 9, and the next raises the chance
  // from 20 to 35. Editing one table alone can leave a rank that brings nothing.
  static constexpr std::int32_t kNoEnergyCost[] = {20, 20, 20, 35, 35, 50, 50, 65};
  static constexpr std::int32_t kCooldown[] = {11, 11, 9, 9, 8, 8, 7, 7};
};

class CorpseExplosionSkill : public CustomSkill {
 public:
  // One corpse explosion, copied at each corpse (scene data).
  engine::Ref<engine::SceneObject> corpseExplosionTemplate;

  SKILL_RANK_VALUE(std::int32_t, DamagePercentage, kDamage)
  SKILL_RANK_COOLDOWN(kCooldown)
  // An exploding minion deals four fifths of a corpse's explosion.
  static std::int32_t MinionExplosionDamagePercentage(std::int32_t damagePercentage) {
    // Multiplying first matters in integer arithmetic: 425 * 80 / 100 gives 340, while 80 / 100
    // worked out first would be 0. Any remainder is cut off, not rounded.
    return damagePercentage * 80 / 100;
  }

  TextArgs GetSkillDescriptionArgumentValues() override { return {DamagePercentage()}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {DamagePercentage(r), Cooldown(r)}; }
  void SkillUpdated() override { cooldown = static_cast<float>(CooldownCurrentRank()); }

  // The explosion at the Mage's animation event: every visible corpse, else the sacrificed
  // minion, else the cast is refunded.
  void Cast();
  void CorpseExplosionHit(CustomCharacter* corpse);
  void CorpseExplosionHitMinion(engine::SceneObject* minion);
  // One Sacrifice heal per explosion; the flag has no effect.
  void HealPlayer(const class SacrificeSkill* sacrifice, bool summonedMinion);

 private:
  std::shared_ptr<CustomAttack> ActionAttack() const;
  // Damage and cooldown take turns here as well: damage grows to 400, then the cooldown drops from
  // 12 to 10 and 8, then damage grows again to 450.
  static constexpr std::int32_t kDamage[] = {300, 300, 350, 400, 400, 400, 425, 450};
  static constexpr std::int32_t kCooldown[] = {12, 12, 12, 12, 10, 8, 8, 8};
};

class ShieldExplosionSkill : public CustomSkill {
 public:
  static constexpr std::int32_t DamageBonusPercentage = 20;
  static constexpr float DamageBonusPercentageModifier = 0.2f;

  SKILL_RANK_VALUE(std::int32_t, DamagePercentage, kDamage)
  float DamageModifier() const { return RankValue(kModifier, rank); }

  TextArgs GetSkillDescriptionArgumentValues() override { return {DamagePercentage(), DamageBonusPercentage}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {DamagePercentage(r)}; }

 private:
  static constexpr std::int32_t kDamage[] = {100, 100, 125, 150, 175, 200};
  // The same values as kDamage as factors, entry for entry: 125 percent is 1.25. Texts read
  // kDamage and DamageModifier reads this table, so a change to one needs the same change in the
  // other.
  static constexpr float kModifier[] = {1.0f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f};
};

class SecondWindSkill : public CustomSkill {
 public:
  // Health share at or below which the skill fires.
  static constexpr float HealthLimit = 0.4f;
  // HealthLimit as a percentage for the description text; 0.4 and 40 have to change together.
  static constexpr float HealthLimitPercentage = 40.0f;
  // False after Second Wind fired, until the Mage leaves combat.
  bool canTrigger = true;

  SKILL_RANK_VALUE(std::int32_t, EnergyGain, kEnergyGain)
  // Ten per rank, counting at most maxRank ranks and at least one.
  std::int32_t CriticalChanceBonus() const { return CriticalChanceBonus(rank); }
  std::int32_t CriticalChanceBonus(std::int32_t r) const;

  TextArgs GetSkillDescriptionArgumentValues() override {
    // The arguments are positional, so this order has to match the placeholders of the description
    // text.
    return {HealthLimitPercentage, EnergyGain(), CriticalChanceBonus(), duration};
  }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {EnergyGain(r), CriticalChanceBonus(r)}; }

 private:
  static constexpr std::int32_t kEnergyGain[] = {30, 30, 35, 40, 45, 50};
};

class FireballSkill : public CustomSkill {
 public:
  // Chance of the burning ground to set a burn, and its share of the Mage's ranged damage.
  static constexpr std::int32_t DotChance = 25;
  // A constant, not a table: the ground's share stays at 40 percent at every rank, while the
  // direct hit in kDamage climbs from 180 to 300. MageCharacter hands this value out through
  // FireballGroundDamagePercentage.
  static constexpr std::int32_t DamagePercentageWithAoe = 40;

  SKILL_RANK_VALUE(std::int32_t, DamagePercentage, kDamage)

  TextArgs GetSkillDescriptionArgumentValues() override { return {duration, DotChance}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {DamagePercentage(r)}; }

 private:
  static constexpr std::int32_t kDamage[] = {180, 180, 200, 220, 240, 260, 280, 300};
};

class LightningHandsSkill : public CustomSkill {
 public:
  SKILL_RANK_VALUE(std::int32_t, DamagePercentage, kDamage)
  float DamageModifier() const { return RankValue(kModifier, rank); }

  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {DamagePercentage(r)}; }

 private:
  static constexpr std::int32_t kDamage[] = {80, 80, 85, 90, 95, 100, 105, 110};
  // kDamage divided by 100, entry for entry, so 85 pairs with 0.85. Keep both tables in step, or
  // the text and the modifier disagree.
  static constexpr float kModifier[] = {0.8f, 0.8f, 0.85f, 0.9f, 0.95f, 1.0f, 1.05f, 1.1f};
};

class FrostNovaSkill : public CustomSkill {
 public:
  static constexpr float Duration = 3.0f;

  SKILL_RANK_COOLDOWN(kCooldown)
  SKILL_RANK_VALUE(std::int32_t, EnergyCost, kEnergyCost)

  TextArgs GetSkillDescriptionArgumentValues() override { return {Duration}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {Cooldown(r), EnergyCost(r)}; }
  // Unlike the skills that only refresh their cooldown inline, this one has two rank tables behind
  // base values, cooldown and energy cost.
  void SkillUpdated() override;

 private:
  // The cooldown improves first, from 15 to 12 to 10, and then stays; the energy cost holds at 70
  // until that point and falls by 10 per entry afterwards, down to 30.
  static constexpr std::int32_t kCooldown[] = {15, 15, 12, 10, 10, 10, 10, 10};
  static constexpr std::int32_t kEnergyCost[] = {70, 70, 70, 70, 60, 50, 40, 30};
};

class GraspOfThornsSkill : public CustomSkill {
 public:
  SKILL_RANK_VALUE(std::int32_t, DamagePercentage, kDamage)
  SKILL_RANK_COOLDOWN(kCooldown)

  TextArgs GetSkillDescriptionArgumentValues() override { return {duration, DamagePercentage()}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {DamagePercentage(r), Cooldown(r)}; }
  void SkillUpdated() override { cooldown = static_cast<float>(CooldownCurrentRank()); }

 private:
  static constexpr std::int32_t kDamage[] = {125, 125, 125, 140, 140, 160, 180, 200};
  // Shortens in turn with the damage growth up to 11 seconds; after that only kDamage improves,
  // from 140 to 160, 180 and 200.
  static constexpr std::int32_t kCooldown[] = {15, 15, 13, 13, 11, 11, 11, 11};
};

class ChainLightningSkill : public CustomSkill {
 public:
  SKILL_RANK_VALUE(std::int32_t, DamagePercentage, kDamage)
  // Percent of the attack dealt by every further jump.
  float NextHitDamagePercentage() const { return RankValue(kNextHit, rank); }

  SKILL_RANK_TEXT(DamagePercentage)

 private:
  static constexpr std::int32_t kDamage[] = {200, 200, 215, 230, 245, 260, 280, 300};
  // Levels off at 200 while kDamage goes on to 300, so the last two entries strengthen only the
  // first hit. Both are percentages of the attack: a further jump at the first entry deals 150,
  // not 150 percent of the 200 already dealt.
  static constexpr float kNextHit[] = {150.0f, 150.0f, 165.0f, 180.0f, 195.0f, 200.0f, 200.0f, 200.0f};
};

// Overrides nothing but HeroDamage; rank texts, updates and the summoning itself are whatever
// SummonedMinionSkill provides.
class SummonElementalSkill : public SummonedMinionSkill {
 protected:
  std::int32_t HeroDamage(bool maximum) override;
};

class FrostArmorSkill : public CustomSkill {
 public:
  // The flat armour bonus the skill keeps on the hero's armour stat, or none.
  RPGStatModifierPtr armorBonusModifier;

  SKILL_RANK_VALUE(std::int32_t, FreezeChance, kChance)
  SKILL_RANK_VALUE(std::int32_t, PhysicalResistanceBonus, kResistance)
  // The resistance percentage of the full armour rating, rounded up; 0 outside ranks 1-5.
  float ArmorRatingBonus() const { return ArmorRatingBonus(rank); }
  static float ArmorRatingBonus(std::int32_t r);

  TextArgs GetSkillDescriptionArgumentValues() override {
    return {PhysicalResistanceBonus(), FreezeChance(), duration};
  }
  // Chance first, then resistance: the reverse of the description's order above. Swapping either
  // list puts the numbers in the wrong places of its text.
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {FreezeChance(r), PhysicalResistanceBonus(r)}; }
  // Replaces the armour bonus with the current rank's, never stacking it.
  void SkillUpdated() override;

 private:
  // Chance and resistance improve in turn: resistance goes from 5 to 10, then the chance from 8 to
  // 10, and so on up to 12 and 15.
  static constexpr std::int32_t kChance[] = {8, 8, 8, 10, 10, 12};
  static constexpr std::int32_t kResistance[] = {5, 5, 10, 10, 15, 15};
};

class SacrificeSkill : public CustomSkill {
 public:
  SKILL_RANK_VALUE(std::int32_t, HealPercentage, kHeal)

  SKILL_RANK_TEXT(HealPercentage)

 private:
  static constexpr std::int32_t kHeal[] = {10, 10, 15, 20, 25, 30};
};

class BounceSkill : public CustomSkill {
 public:
  static constexpr std::int32_t DamagePercentage = 50;
  // DamagePercentage as a factor; the two must stay equal.
  static constexpr float DamageModifier = 0.5f;
  static constexpr std::int32_t BonusDamagePercentageForTwoHanded = 20;

  // The current rank's chance, raised for a two-handed main weapon.
  std::int32_t ApplyPercentage();
  // The plain table value, without regard to the weapon. Rank texts use this form, so with a
  // two-handed weapon the description can show a higher chance than the rank text for the same
  // rank.
  static std::int32_t ApplyPercentage(std::int32_t r) { return RankValue(kApply, r); }

  TextArgs GetSkillDescriptionArgumentValues() override { return {ApplyPercentage(), DamagePercentage}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {ApplyPercentage(r)}; }

 private:
  static constexpr std::int32_t kApply[] = {15, 15, 20, 25, 30, 35, 40, 45};
};

class EnergyBoostSkill : public CustomSkill {
 public:
  SKILL_RANK_VALUE(std::int32_t, ApplyPercentChance, kChance)
  SKILL_RANK_VALUE(std::int32_t, EnergyRegenerationBonusPercentage, kBonus)

  TextArgs GetSkillDescriptionArgumentValues() override {
    return {ApplyPercentChance(), EnergyRegenerationBonusPercentage(), duration};
  }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override {
    return {ApplyPercentChance(r), EnergyRegenerationBonusPercentage(r)};
  }

 private:
  // Raised in turn with kBonus: the bonus goes from 50 to 65 first, then the chance from 5 to 10.
  static constexpr std::int32_t kChance[] = {5, 5, 5, 10, 10, 15};
  static constexpr std::int32_t kBonus[] = {50, 50, 65, 65, 80, 80};
};

class ElementalMasterySkill : public CustomSkill {
 public:
  SKILL_RANK_VALUE(std::int32_t, BonusDamagePercentage, kPercentage)
  // Fraction added to weakness and resistance multipliers of Mage hits.
  float BonusDamageModifier() const { return RankValue(kModifier, rank); }

  SKILL_RANK_TEXT(BonusDamagePercentage)

 private:
  static constexpr std::int32_t kPercentage[] = {5, 5, 8, 10, 12, 15};
  // kPercentage as fractions, 8 percent being 0.08. Hit resolution uses these and the text uses
  // kPercentage, so edit them as a pair.
  static constexpr float kModifier[] = {0.05f, 0.05f, 0.08f, 0.10f, 0.12f, 0.15f};
};

class FasterRefreshSkill : public CustomSkill {
 public:
  SKILL_RANK_VALUE(std::int32_t, LowerCooldownPercentage, kPercentage)

  SKILL_RANK_TEXT(LowerCooldownPercentage)

 private:
  static constexpr std::int32_t kPercentage[] = {9, 9, 17, 25, 34, 42};
};

// MageCharacter::Skills casts the hero's tree to this type and yields null for any other tree.
// Each getter below ties a skill class to its key, so a new skill needs a line here to be
// reachable by type.
class MageSkills : public PlayerSkills {
 public:
  SKILL_TREE_GETTER(BlinkSkill, MAGE__BLINK)
  SKILL_TREE_GETTER(CorpseExplosionSkill, MAGE__CORPSE_EXPLOSION)
  SKILL_TREE_GETTER(ShieldExplosionSkill, MAGE__SHIELD_EXPLOSION)
  SKILL_TREE_GETTER(SecondWindSkill, MAGE__SECOND_WIND)
  SKILL_TREE_GETTER(FireballSkill, MAGE__FIREBALL)
  SKILL_TREE_GETTER(LightningHandsSkill, MAGE__LIGHTNING_HANDS)
  SKILL_TREE_GETTER(FrostNovaSkill, MAGE__FROST_NOVA)
  SKILL_TREE_GETTER(GraspOfThornsSkill, MAGE__GRASP_OF_THORNS)
  SKILL_TREE_GETTER(ChainLightningSkill, MAGE__CHAIN_LIGHTNING)
  SKILL_TREE_GETTER(SummonElementalSkill, MAGE__SUMMON_ELEMENTAL)
  SKILL_TREE_GETTER(FrostArmorSkill, MAGE__FROST_ARMOR)
  SKILL_TREE_GETTER(SacrificeSkill, MAGE__SACRIFICE)
  SKILL_TREE_GETTER(BounceSkill, MAGE__BOUNCE)
  SKILL_TREE_GETTER(EnergyBoostSkill, MAGE__ENERGY_BOOST)
  SKILL_TREE_GETTER(ElementalMasterySkill, MAGE__ELEMENTAL_MASTERY)
  SKILL_TREE_GETTER(FasterRefreshSkill, MAGE__FASTER_REFRESH)
};

}  // namespace game
