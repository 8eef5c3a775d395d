/*
 * Holds the Ranger's balance numbers and hands them to combat code and skill texts by rank. The
 * tables read directly by rank repeat the rank 1 value in slot 0, so an unlearned skill still
 * reports rank 1 numbers and combat code must test for learning itself. Where a rank changes a
 * cooldown, duration or energy cost kept in an inherited field, SkillUpdated copies it there and
 * has to run after a rank change. RangerSkills at the end ties each class to its skill id.
 */
#pragma once
// The Ranger's skill tree and its sixteen skills: per-rank balance tables, text arguments and the
// rank-dependent values each skill copies into itself.
#include <cstdint>

#include "combat/PlayerSkills.h"
#include "combat/SkillRankMembers.h"
#include "types/SkillRankTable.h"

namespace game {

// Ranks 2, 3, 6 and 7 raise the main damage, while ranks 4 and 5 raise only the further strikes.
class LightningArrowSkill : public CustomSkill {
 public:
  SKILL_RANK_VALUE(std::int32_t, DamagePercentage, kDamage)
  // Percent of the attack dealt by each further strike of the lightning.
  SKILL_RANK_VALUE(float, NextHitDamagePercentage, kNextHit)

  TextArgs GetSkillDescriptionArgumentValues() override { return {NextHitDamagePercentage()}; }
  // Takes the rank as an argument instead of using the current one, so the text can show the
  // numbers of a rank the player does not have yet.
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override {
    return {DamagePercentage(r), NextHitDamagePercentage(r)};
  }

 private:
  static constexpr std::int32_t kDamage[] = {140, 140, 160, 180, 180, 180, 200, 250};
  // From rank 5 a further strike deals the full 100 percent; at rank 4 an attack of 200 passes on
  // 150.
  static constexpr float kNextHit[] = {50.0f, 50.0f, 50.0f, 50.0f, 75.0f, 100.0f, 100.0f, 100.0f};
};

// Ranks 2 and 3 raise the chance, ranks 4 and 5 the damage. The duration shown in the text is the
// inherited field, which no rank changes here.
class PoisonedWeaponsSkill : public CustomSkill {
 public:
  SKILL_RANK_VALUE(std::int32_t, ApplyPercentChance, kChance)
  SKILL_RANK_VALUE(std::int32_t, DamagePercentage, kDamage)
  // Share of the Ranger's ranged damage the poison deals in total.
  float DamageModifier() const { return RankValue(kModifier, rank); }

  TextArgs GetSkillDescriptionArgumentValues() override { return {ApplyPercentChance(), DamagePercentage(), duration}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {ApplyPercentChance(r), DamagePercentage(r)}; }

 private:
  static constexpr std::int32_t kChance[] = {5, 5, 10, 15, 15, 15};
  static constexpr std::int32_t kDamage[] = {150, 150, 150, 150, 175, 200};
  // The same shares as kDamage divided by 100, so the two tables must be edited together.
  // OnAttackHit computes the poison from the percentage, not from this one.
  static constexpr float kModifier[] = {1.5f, 1.5f, 1.5f, 1.5f, 1.75f, 2.0f};
};

// The energy cost falls at ranks 4 and 5, the damage grows at 6 and 7, and the burning spreads at
// ranks 2 and 3.
class ExplosiveShotSkill : public CustomSkill {
 public:
  SKILL_RANK_VALUE(std::int32_t, DamagePercentage, kDamage)
  SKILL_RANK_VALUE(std::int32_t, EnergyCost, kEnergyCost)
  // Targets the explosion sets burning: none, the first one hit (1) or every one (more than 1).
  std::int32_t DotTargets() const { return RankValue(kDotTargets, rank - 2); }

  TextArgs GetSkillDescriptionArgumentValues() override { return {DamagePercentage(), duration}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {EnergyCost(r), DamagePercentage(r)}; }
  // energyRequired is a copy, so a new rank changes the cost only once this has run: at rank 4 it
  // becomes 45.
  void SkillUpdated() override { energyRequired = EnergyCost(); }

 private:
  static constexpr std::int32_t kDamage[] = {200, 200, 200, 200, 200, 200, 250, 300};
  static constexpr std::int32_t kEnergyCost[] = {50, 50, 50, 50, 45, 40, 40, 40};
  // Indexed by rank minus 2, so rank 2 reads slot 0 and rank 7 the last one. The 10 is not a limit
  // on targets, since a value above 1 means every target hit.
  static constexpr std::int32_t kDotTargets[] = {1, 10, 10, 10, 10, 10};  // from rank 2
};

class RapidFireSkill : public CustomSkill {
 public:
  SKILL_RANK_VALUE(std::int32_t, DamagePercentage, kDamage)
  SKILL_RANK_COOLDOWN(kCooldown)

  TextArgs GetSkillDescriptionArgumentValues() override { return {DamagePercentage()}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {DamagePercentage(r), Cooldown(r)}; }
  // The table holds integers while the inherited field is a float, hence the cast.
  void SkillUpdated() override { cooldown = static_cast<float>(CooldownCurrentRank()); }

 private:
  static constexpr std::int32_t kDamage[] = {140, 140, 160, 180, 180, 180, 200, 225};
  // Ranks 4 and 5 shorten the wait from 9 to 8 and 7, the two ranks at which the damage stays at
  // 180.
  static constexpr std::int32_t kCooldown[] = {9, 9, 9, 9, 8, 7, 7, 7};
};

class SharpWeaponsSkill : public CustomSkill {
 public:
  // Fixed for all ranks, so it appears in the general description but not among the values of a
  // rank.
  static constexpr std::int32_t ApplyPercentChance = 10;

  SKILL_RANK_VALUE(std::int32_t, DamagePercentage, kDamage)
  // Share of the Ranger's melee damage the bleeding deals in total.
  float DamageModifier() const { return RankValue(kModifier, rank); }

  TextArgs GetSkillDescriptionArgumentValues() override { return {ApplyPercentChance, DamagePercentage(), duration}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {DamagePercentage(r)}; }

 private:
  static constexpr std::int32_t kDamage[] = {125, 125, 150, 175, 200, 225};
  // Must stay equal to kDamage divided by 100, for example 1.75 beside 175 at rank 3. The bleed in
  // OnAttackHit reads the percentage.
  static constexpr float kModifier[] = {1.25f, 1.25f, 1.5f, 1.75f, 2.0f, 2.25f};
};

class FreezingShotSkill : public CustomSkill {
 public:
  // A constant of this class, separate from the inherited lower-case duration that other skills
  // show. SkillUpdated does not copy it there.
  static constexpr float Duration = 3.0f;

  SKILL_RANK_VALUE(std::int32_t, DamagePercentage, kDamage)
  SKILL_RANK_COOLDOWN(kCooldown)

  TextArgs GetSkillDescriptionArgumentValues() override { return {DamagePercentage(), Duration}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {DamagePercentage(r), Cooldown(r)}; }
  void SkillUpdated() override { cooldown = static_cast<float>(CooldownCurrentRank()); }

 private:
  static constexpr std::int32_t kDamage[] = {125, 125, 150, 175, 175, 175, 200, 225};
  // Ranks 4 and 5 lower this from 18 to 16 and 14 and leave the damage alone, the reverse of the
  // other ranks.
  static constexpr std::int32_t kCooldown[] = {18, 18, 18, 18, 16, 14, 14, 14};
};

// RangerCharacter::PrepareSkillAttack recognises this type and writes DamagePercent into the
// attack, so the table below sets the trap's real damage as well as its text.
class BearTrapSkill : public CustomSkill {
 public:
  SKILL_RANK_VALUE(std::int32_t, DamagePercent, kDamage)
  SKILL_RANK_COOLDOWN(kCooldown)

  TextArgs GetSkillDescriptionArgumentValues() override { return {DamagePercent(), duration}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {DamagePercent(r), Cooldown(r)}; }
  void SkillUpdated() override { cooldown = static_cast<float>(CooldownCurrentRank()); }

 private:
  // At rank 3 the attack is given 325 percent, which holds through rank 5 while the cooldown drops
  // instead.
  static constexpr std::int32_t kDamage[] = {275, 275, 300, 325, 325, 325, 350, 375};
  static constexpr std::int32_t kCooldown[] = {15, 15, 15, 15, 13, 11, 11, 11};
};

// The value is only a number of percentage points; the test for a rooted, living target is made in
// RangerCharacter::CriticalChanceBonusOfHitDealt.
class EasyPreySkill : public CustomSkill {
 public:
  // Critical chance bonus against rooted targets.
  SKILL_RANK_VALUE(std::int32_t, PercentChance, kChance)

  SKILL_RANK_TEXT(PercentChance)

 private:
  // Rank 1 adds 10 points and rank 5 adds 30. Slot 0 also holds 10, which is why the caller checks
  // that the skill is unlocked.
  static constexpr std::int32_t kChance[] = {10, 10, 15, 20, 25, 30};
};

class ThrowNetSkill : public CustomSkill {
 public:
  // Seconds the net roots its target.
  SKILL_RANK_VALUE(float, Duration, kDuration)
  SKILL_RANK_COOLDOWN(kCooldown)
  SKILL_RANK_VALUE(std::int32_t, NoEnergyCostPercentage, kNoEnergyCost)

  TextArgs GetSkillDescriptionArgumentValues() override { return {Duration(), NoEnergyCostPercentage()}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override {
    return {Duration(r), Cooldown(r), NoEnergyCostPercentage(r)};
  }
  // Two inherited fields depend on rank here, and both are refreshed together so the cooldown and
  // the root time belong to the same rank.
  void SkillUpdated() override {
    cooldown = static_cast<float>(CooldownCurrentRank());
    duration = Duration();
  }

 private:
  static constexpr float kDuration[] = {3.0f, 3.0f, 4.0f, 4.0f, 4.0f, 4.0f, 4.0f, 4.0f};
  static constexpr std::int32_t kCooldown[] = {18, 18, 18, 16, 14, 12, 12, 12};
  // Each rank improves one thing: rank 2 the duration, ranks 3 to 5 the cooldown, and ranks 6 and
  // 7 this percentage, from 20 to 35 and 50.
  static constexpr std::int32_t kNoEnergyCost[] = {20, 20, 20, 20, 20, 20, 35, 50};
};

class SummonWolfSkill : public SummonedMinionSkill {
 protected:
  std::int32_t HeroDamage(bool maximum) override;
};

// RangerCharacter::CombatHealthRegeneration returns this skill's points once it is learned. The
// rank value is a divisor, so a smaller number means faster recovery.
class CombatRecoverySkill : public CustomSkill {
 public:
  // The divisor of the hero's full health by rank: 90 at rank 1 and outside, 80 to 50 at 2 to 5.
  float HitPointRegenerationValue() const { return HitPointRegenerationValue(rank); }
  // Rank 1 gives index -1 and falls back to 90, so its value is changed here and not in the table.
  // With 900 full health, rank 1 gives 10 points and rank 5 (divisor 50) gives 18.
  static float HitPointRegenerationValue(std::int32_t r) { return RankValue(kDivisor, r - 2, 90.0f); }
  // Hit points per regeneration step: the hero's full health over the rank's divisor, for
  // ranks 1 to 5; 0 otherwise.
  std::int32_t HitPointRegeneration(std::int32_t r);
  std::int32_t HitPointRegeneration() { return HitPointRegeneration(this->rank); }

  SKILL_RANK_TEXT(HitPointRegenerationValue)

 private:
  static constexpr float kDivisor[] = {80.0f, 70.0f, 60.0f, 50.0f};  // from rank 2
};

class WerewolfTransformationSkill : public CustomSkill {
 public:
  static constexpr float MaxHpBonusPercentage = 50.0f;
  // The same bonus as the percentage above in the form the health modifier takes.
  // WerewolfTransformBuff uses this one and the description the other, so they must change
  // together.
  static constexpr float MaxHpBonusModifier = 0.5f;

  // Seconds the transformation lasts.
  SKILL_RANK_VALUE(float, Duration, kDuration)
  // Added to the damage percentage of every werewolf hit.
  SKILL_RANK_VALUE(std::int32_t, DamageBonus, kDamageBonus)

  TextArgs GetSkillDescriptionArgumentValues() override { return {Duration(), DamageBonus(), MaxHpBonusPercentage}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {DamageBonus(r), Duration(r)}; }
  // Keeps the inherited duration in step with the rank: 8 seconds through rank 3, 10 at rank 4 and
  // 12 from rank 5.
  void SkillUpdated() override { duration = Duration(); }

 private:
  static constexpr float kDuration[] = {8.0f, 8.0f, 8.0f, 8.0f, 10.0f, 12.0f, 12.0f, 12.0f};
  // Grows at ranks 2, 3, 6 and 7; ranks 4 and 5 lengthen the form instead.
  static constexpr std::int32_t kDamageBonus[] = {10, 10, 15, 20, 20, 20, 25, 30};
};

class PierceSkill : public CustomSkill {
 public:
  static constexpr std::int32_t NextHitDamagePercentage = 80;
  // Must match NextHitDamagePercentage: a hit of 50 passes on 40 by either number. Neither depends
  // on rank, which raises only the chance.
  static constexpr float NextHitDamageModifier = 0.8f;

  SKILL_RANK_VALUE(std::int32_t, ApplyPercentage, kApply)

  TextArgs GetSkillDescriptionArgumentValues() override { return {ApplyPercentage(), NextHitDamagePercentage}; }
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {ApplyPercentage(r)}; }

 private:
  // Starts at 15 percent at rank 1 and gains 5 points with each rank up to 35 at rank 5.
  static constexpr std::int32_t kApply[] = {15, 15, 20, 25, 30, 35};
};

class AdrenalineRushSkill : public CustomSkill {
 public:
  // Percent of a critical power attack's energy regained.
  SKILL_RANK_VALUE(std::int32_t, EnergyRegainedPercentage, kPercentage)

  SKILL_RANK_TEXT(EnergyRegainedPercentage)

 private:
  // Read by RangerCharacter::RewardHitDealt as a share of the energy spent: at rank 5, 40 percent
  // of 45 is 18.
  static constexpr std::int32_t kPercentage[] = {20, 20, 25, 30, 35, 40};
};

// Serves the transformed Ranger and his wolf alike. Both multiply the incoming amount by
// DamageModifier and, for an enemy source, apply the limit inherited from the base class.
class SpikyFurSkill : public ReturnedDamageSkill {
 public:
  SKILL_RANK_VALUE(std::int32_t, DamagePercentage, kPercentage)
  // Fraction of the incoming amount returned to the attacker.
  float DamageModifier() const { return RankValue(kModifier, rank); }

  SKILL_RANK_TEXT(DamagePercentage)

 private:
  static constexpr std::int32_t kPercentage[] = {15, 15, 20, 25, 30, 35};
  // The fractions used in combat, while kPercentage feeds the text, so a change to one alone would
  // make the text wrong. At rank 3 a hit of 80 gives 20 before any reduction or limit.
  static constexpr float kModifier[] = {0.15f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f};
};

// Gives the bonus for a single effect; counting the effects and stopping at three is left to
// RangerCharacter::DamageBonusAgainst.
class PreyOnWeakSkill : public CustomSkill {
 public:
  // Bonus per damage-over-time effect on the target, counting at most three.
  SKILL_RANK_VALUE(std::int32_t, BonusDamagePercentage, kPercentage)
  float BonusDamageModifier() const { return RankValue(kModifier, rank); }

  SKILL_RANK_TEXT(BonusDamagePercentage)

 private:
  // The bonus peaks at three times 25, or 75 percentage points, at rank 5. That sum uses these
  // percentages and not the fractions below, which must still agree with them.
  static constexpr std::int32_t kPercentage[] = {5, 5, 10, 15, 20, 25};
  static constexpr float kModifier[] = {0.05f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f};
};

// Gives typed access to the tree, so callers need no casts of their own. RangerCharacter still
// tests the returned pointers for null, and a new skill needs its class above as well as an entry
// here.
class RangerSkills : public PlayerSkills {
 public:
  SKILL_TREE_GETTER(LightningArrowSkill, RANGER__LIGHTNING_ARROW)
  SKILL_TREE_GETTER(PoisonedWeaponsSkill, RANGER__POISON_WEAPONS)
  SKILL_TREE_GETTER(ExplosiveShotSkill, RANGER__EXPLOSIVE_SHOT)
  SKILL_TREE_GETTER(RapidFireSkill, RANGER__RAPID_FIRE)
  SKILL_TREE_GETTER(SharpWeaponsSkill, RANGER__SHARP_WEAPONS)
  SKILL_TREE_GETTER(FreezingShotSkill, RANGER__FREEZING_SHOT)
  SKILL_TREE_GETTER(BearTrapSkill, RANGER__BEAR_TRAP)
  SKILL_TREE_GETTER(EasyPreySkill, RANGER__EASY_PREY)
  SKILL_TREE_GETTER(ThrowNetSkill, RANGER__THROW_NET)
  SKILL_TREE_GETTER(SummonWolfSkill, RANGER__SUMMON_WOLF)
  SKILL_TREE_GETTER(CombatRecoverySkill, RANGER__COMBAT_RECOVERY)
  SKILL_TREE_GETTER(WerewolfTransformationSkill, RANGER__WEREWOLF_TRANSFORMATION)
  SKILL_TREE_GETTER(PierceSkill, RANGER__PIERCE)
  SKILL_TREE_GETTER(AdrenalineRushSkill, RANGER__ADRENALINE_RUSH)
  SKILL_TREE_GETTER(SpikyFurSkill, RANGER__SPIKY_FUR)
  SKILL_TREE_GETTER(PreyOnWeakSkill, RANGER__PREY_ON_WEAK)
};

}  // namespace game
