// Every rank of every class skill's balance values, read the way the game reads them: the
// current-rank accessor with the skill at that rank and, where there is one, the rank-taking one.
// Ranks beyond the table (and below 0) give the table's outside value.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <typeinfo>
#include <limits>
#include <string>
#include <vector>

#include "stats/tests/StatTestScene.h"

namespace game {
namespace {

using test::StatScene;

// A rank the table does not reach: the row's outside value.
constexpr double X = std::numeric_limits<double>::quiet_NaN();

// One balance value of one skill, with the skill's concrete type hidden behind two functions so
// that rows of different classes fit in one vector. CheckRows calls make once, then read once per
// rank, and holds each number that comes back against the same expected value.
struct Row {
  // Label for the failure message. It names the skill and the value, since the type can no longer
  // be told from the row itself.
  std::string what;
  // Adds the row's own skill class to the given object and returns it as the base type. The
  // reference must stay valid for the whole rank loop, so the object has to outlive the checks.
  std::function<CustomSkill&(engine::SceneObject&)> make;
  // Every way of reading the value with the skill set to the rank.
  std::function<std::vector<double>(CustomSkill&)> read;
  // The index is the rank, so the first entry belongs to rank 0 and has to be there even when it
  // repeats rank 1. A shorter list would also work, because CheckRows treats a missing entry like
  // X.
  std::vector<double> ranks;  // ranks 0 to 7
  // Expected for ranks -1, 8 and 9 and wherever the table holds X. Most rows keep 0; Overpower
  // DamageModifier gives 1.0, so its rank 6 entry, an X, is checked against 1.0.
  double outside = 0.0;
};

// Builds a Row for skill class S. S has to be named at the call, as it can't be deduced from a
// lambda; the std::function<...(S&)> parameter then fixes what auto& s means inside that lambda,
// so the S accessors and statics can be used there.
template <class S>
Row R(std::string what, std::function<std::vector<double>(S&)> read, std::vector<double> ranks, double outside = 0.0) {
  // The trailing return type keeps make returning a reference to the component; without it the
  // lambda would deduce a copy of S. The read wrapper holds its own copy of the function, as it
  // outlives this call, and its static_cast is unchecked: a row's read may only get a skill that
  // came from the same row's make.
  return Row{std::move(what), [](engine::SceneObject& o) -> CustomSkill& { return o.AddComponent<S>(); },
             [read](CustomSkill& s) { return read(static_cast<S&>(s)); }, std::move(ranks), outside};
}

// The readings of one rank as doubles (accessors give int and float values).
template <class... T>
std::vector<double> Reads(T... values) {
  // The casts are needed because a braced list rejects the narrowing from int to double. The
  // result keeps the argument order, which gives the reading index in failure messages. C++ leaves
  // open in which order the arguments themselves are evaluated, so readings in one call must not
  // depend on whether Updated has already run.
  return {static_cast<double>(values)...};
}

// What SkillUpdated copies into the skill at the rank.
template <class S>
double Updated(S& s, float CustomSkill::*field) {
  // Has to run after the rank is set and before the field is read, as the field is only a copy.
  // For Blink Cooldown at rank 4 all three readings must be 8: the current-rank accessor, the
  // static one and the cooldown field after this call.
  s.SkillUpdated();
  // The pointer names a member of the base class, which any skill derived from it has, so one
  // helper serves both cooldown and duration. The float widens to double without changing its
  // value.
  return s.*field;
}
// Counterpart of Updated for the energy cost. It names the field directly and converts on return,
// whereas Updated accepts only pointers to float members.
template <class S>
double UpdatedEnergy(S& s) {
  // Refreshes energyRequired from the current rank. Frost Nova at rank 5 must read 50 three times:
  // from EnergyCost(), from EnergyCost(5) and from the field after this call.
  s.SkillUpdated();
  return s.energyRequired;
}

// Rows for the mage skills, built anew at each call. Rank 0 mostly repeats rank 1, but Frost Armor
// ArmorRatingBonus is 0 at rank 0 and 87 at rank 1. Chain Lightning's next hit stays 50 below its
// first hit up to rank 4 (245 and 195) and then holds at 200. Summon Elemental uses the
// rank-taking functions of SummonedMinionSkill and has 1 as its outside value.
std::vector<Row> MageRows() {
  // A vector filled from a braced list copies its elements, so Row and everything its functions
  // capture must stay copyable. The order of rows carries no meaning, as CheckRows makes a skill
  // for each; a value is added by adding a row.
  return {
      R<BlinkSkill>("Blink NoEnergyCostPercentage", [](auto& s) -> std::vector<double> { return Reads(s.NoEnergyCostPercentage(), BlinkSkill::NoEnergyCostPercentage(s.rank)); }, {20, 20, 20, 35, 35, 50, 50, 65}),
      R<BlinkSkill>("Blink Cooldown", [](auto& s) -> std::vector<double> { return Reads(s.CooldownCurrentRank(), BlinkSkill::Cooldown(s.rank), Updated(s, &CustomSkill::cooldown)); }, {11, 11, 9, 9, 8, 8, 7, 7}),
      R<CorpseExplosionSkill>("Corpse Explosion DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage(), CorpseExplosionSkill::DamagePercentage(s.rank)); }, {300, 300, 350, 400, 400, 400, 425, 450}),
      R<CorpseExplosionSkill>("Corpse Explosion Cooldown", [](auto& s) -> std::vector<double> { return Reads(s.CooldownCurrentRank(), CorpseExplosionSkill::Cooldown(s.rank), Updated(s, &CustomSkill::cooldown)); }, {12, 12, 12, 12, 10, 8, 8, 8}),
      R<ShieldExplosionSkill>("Shield Explosion DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage(), ShieldExplosionSkill::DamagePercentage(s.rank)); }, {100, 100, 125, 150, 175, 200, X, X}),
      R<ShieldExplosionSkill>("Shield Explosion DamageModifier", [](auto& s) -> std::vector<double> { return Reads(s.DamageModifier()); }, {1.0, 1.0, 1.25, 1.5, 1.75, 2.0, X, X}),
      R<SecondWindSkill>("Second Wind EnergyGain", [](auto& s) -> std::vector<double> { return Reads(s.EnergyGain(), SecondWindSkill::EnergyGain(s.rank)); }, {30, 30, 35, 40, 45, 50, X, X}),
      R<FireballSkill>("Fireball DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage(), FireballSkill::DamagePercentage(s.rank)); }, {180, 180, 200, 220, 240, 260, 280, 300}),
      R<LightningHandsSkill>("Lightning Hands DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage(), LightningHandsSkill::DamagePercentage(s.rank)); }, {80, 80, 85, 90, 95, 100, 105, 110}),
      R<LightningHandsSkill>("Lightning Hands DamageModifier", [](auto& s) -> std::vector<double> { return Reads(s.DamageModifier()); }, {0.8f, 0.8f, 0.85f, 0.9f, 0.95f, 1.0f, 1.05f, 1.1f}),
      R<FrostNovaSkill>("Frost Nova Cooldown", [](auto& s) -> std::vector<double> { return Reads(s.CooldownCurrentRank(), FrostNovaSkill::Cooldown(s.rank), Updated(s, &CustomSkill::cooldown)); }, {15, 15, 12, 10, 10, 10, 10, 10}),
      R<FrostNovaSkill>("Frost Nova EnergyCost", [](auto& s) -> std::vector<double> { return Reads(s.EnergyCost(), FrostNovaSkill::EnergyCost(s.rank), UpdatedEnergy(s)); }, {70, 70, 70, 70, 60, 50, 40, 30}),
      R<FrostNovaSkill>("Frost Nova duration", [](auto& s) -> std::vector<double> { return Reads(Updated(s, &CustomSkill::duration)); }, {3, 3, 3, 3, 3, 3, 3, 3}, 3.0),
      R<GraspOfThornsSkill>("Grasp of Thorns DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage(), GraspOfThornsSkill::DamagePercentage(s.rank)); }, {125, 125, 125, 140, 140, 160, 180, 200}),
      R<GraspOfThornsSkill>("Grasp of Thorns Cooldown", [](auto& s) -> std::vector<double> { return Reads(s.CooldownCurrentRank(), GraspOfThornsSkill::Cooldown(s.rank), Updated(s, &CustomSkill::cooldown)); }, {15, 15, 13, 13, 11, 11, 11, 11}),
      R<ChainLightningSkill>("Chain Lightning DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage(), ChainLightningSkill::DamagePercentage(s.rank)); }, {200, 200, 215, 230, 245, 260, 280, 300}),
      R<ChainLightningSkill>("Chain Lightning NextHitDamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.NextHitDamagePercentage()); }, {150, 150, 165, 180, 195, 200, 200, 200}),
      R<SummonElementalSkill>("Summon Elemental DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage(), SummonedMinionSkill::DamagePercentage(s.rank)); }, {60, 60, 60, 70, 70, 85, 85, 100}, 1.0),
      R<SummonElementalSkill>("Summon Elemental HitPoints", [](auto& s) -> std::vector<double> { return Reads(s.HitPoints(), SummonedMinionSkill::HitPoints(s.rank)); }, {130, 130, 200, 200, 250, 250, 300, 300}, 1.0),
      R<FrostArmorSkill>("Frost Armor FreezeChance", [](auto& s) -> std::vector<double> { return Reads(s.FreezeChance(), FrostArmorSkill::FreezeChance(s.rank)); }, {8, 8, 8, 10, 10, 12, X, X}),
      R<FrostArmorSkill>("Frost Armor PhysicalResistanceBonus", [](auto& s) -> std::vector<double> { return Reads(s.PhysicalResistanceBonus(), FrostArmorSkill::PhysicalResistanceBonus(s.rank)); }, {5, 5, 10, 10, 15, 15, X, X}),
      R<FrostArmorSkill>("Frost Armor ArmorRatingBonus", [](auto& s) -> std::vector<double> { return Reads(s.ArmorRatingBonus(), FrostArmorSkill::ArmorRatingBonus(s.rank)); }, {0, 87, 174, 174, 261, 261, X, X}),
      R<SacrificeSkill>("Sacrifice HealPercentage", [](auto& s) -> std::vector<double> { return Reads(s.HealPercentage(), SacrificeSkill::HealPercentage(s.rank)); }, {10, 10, 15, 20, 25, 30, X, X}),
      R<BounceSkill>("Bounce ApplyPercentage", [](auto& s) -> std::vector<double> { return Reads(s.ApplyPercentage(), BounceSkill::ApplyPercentage(s.rank)); }, {15, 15, 20, 25, 30, 35, 40, 45}),
      R<EnergyBoostSkill>("Energy Boost ApplyPercentChance", [](auto& s) -> std::vector<double> { return Reads(s.ApplyPercentChance(), EnergyBoostSkill::ApplyPercentChance(s.rank)); }, {5, 5, 5, 10, 10, 15, X, X}),
      R<EnergyBoostSkill>("Energy Boost EnergyRegenerationBonusPercentage", [](auto& s) -> std::vector<double> { return Reads(s.EnergyRegenerationBonusPercentage(), EnergyBoostSkill::EnergyRegenerationBonusPercentage(s.rank)); }, {50, 50, 65, 65, 80, 80, X, X}),
      R<ElementalMasterySkill>("Elemental Mastery BonusDamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.BonusDamagePercentage(), ElementalMasterySkill::BonusDamagePercentage(s.rank)); }, {5, 5, 8, 10, 12, 15, X, X}),
      R<ElementalMasterySkill>("Elemental Mastery BonusDamageModifier", [](auto& s) -> std::vector<double> { return Reads(s.BonusDamageModifier()); }, {0.05f, 0.05f, 0.08f, 0.10f, 0.12f, 0.15f, X, X}),
      R<FasterRefreshSkill>("Faster Refresh LowerCooldownPercentage", [](auto& s) -> std::vector<double> { return Reads(s.LowerCooldownPercentage(), FasterRefreshSkill::LowerCooldownPercentage(s.rank)); }, {9, 9, 17, 25, 34, 42, X, X}),
  };
}

// Rows for the ranger skills. Combat Recovery writes out 90 for ranks 6 and 7, which equals its
// outside value, so X there would check the same. Summon Wolf and Explosive Shot DotTargets are
// read through the current-rank accessor alone. Throw Net Duration and Werewolf Transformation
// Duration are also read from the duration field after SkillUpdated.
std::vector<Row> RangerRows() {
  return {
      R<LightningArrowSkill>("Lightning Arrow DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage(), LightningArrowSkill::DamagePercentage(s.rank)); }, {140, 140, 160, 180, 180, 180, 200, 250}),
      R<LightningArrowSkill>("Lightning Arrow NextHitDamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.NextHitDamagePercentage(), LightningArrowSkill::NextHitDamagePercentage(s.rank)); }, {50, 50, 50, 50, 75, 100, 100, 100}),
      R<PoisonedWeaponsSkill>("Poisoned Weapons ApplyPercentChance", [](auto& s) -> std::vector<double> { return Reads(s.ApplyPercentChance(), PoisonedWeaponsSkill::ApplyPercentChance(s.rank)); }, {5, 5, 10, 15, 15, 15, X, X}),
      R<PoisonedWeaponsSkill>("Poisoned Weapons DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage(), PoisonedWeaponsSkill::DamagePercentage(s.rank)); }, {150, 150, 150, 150, 175, 200, X, X}),
      R<PoisonedWeaponsSkill>("Poisoned Weapons DamageModifier", [](auto& s) -> std::vector<double> { return Reads(s.DamageModifier()); }, {1.5, 1.5, 1.5, 1.5, 1.75, 2.0, X, X}),
      R<ExplosiveShotSkill>("Explosive Shot DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage(), ExplosiveShotSkill::DamagePercentage(s.rank)); }, {200, 200, 200, 200, 200, 200, 250, 300}),
      R<ExplosiveShotSkill>("Explosive Shot EnergyCost", [](auto& s) -> std::vector<double> { return Reads(s.EnergyCost(), ExplosiveShotSkill::EnergyCost(s.rank), UpdatedEnergy(s)); }, {50, 50, 50, 50, 45, 40, 40, 40}),
      R<ExplosiveShotSkill>("Explosive Shot DotTargets", [](auto& s) -> std::vector<double> { return Reads(s.DotTargets()); }, {0, 0, 1, 10, 10, 10, 10, 10}),
      R<RapidFireSkill>("Rapid Fire DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage(), RapidFireSkill::DamagePercentage(s.rank)); }, {140, 140, 160, 180, 180, 180, 200, 225}),
      R<RapidFireSkill>("Rapid Fire Cooldown", [](auto& s) -> std::vector<double> { return Reads(s.CooldownCurrentRank(), RapidFireSkill::Cooldown(s.rank), Updated(s, &CustomSkill::cooldown)); }, {9, 9, 9, 9, 8, 7, 7, 7}),
      R<SharpWeaponsSkill>("Sharp Weapons DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage(), SharpWeaponsSkill::DamagePercentage(s.rank)); }, {125, 125, 150, 175, 200, 225, X, X}),
      R<SharpWeaponsSkill>("Sharp Weapons DamageModifier", [](auto& s) -> std::vector<double> { return Reads(s.DamageModifier()); }, {1.25, 1.25, 1.5, 1.75, 2.0, 2.25, X, X}),
      R<FreezingShotSkill>("Freezing Shot DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage(), FreezingShotSkill::DamagePercentage(s.rank)); }, {125, 125, 150, 175, 175, 175, 200, 225}),
      R<FreezingShotSkill>("Freezing Shot Cooldown", [](auto& s) -> std::vector<double> { return Reads(s.CooldownCurrentRank(), FreezingShotSkill::Cooldown(s.rank), Updated(s, &CustomSkill::cooldown)); }, {18, 18, 18, 18, 16, 14, 14, 14}),
      R<BearTrapSkill>("Bear Trap DamagePercent", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercent(), BearTrapSkill::DamagePercent(s.rank)); }, {275, 275, 300, 325, 325, 325, 350, 375}),
      R<BearTrapSkill>("Bear Trap Cooldown", [](auto& s) -> std::vector<double> { return Reads(s.CooldownCurrentRank(), BearTrapSkill::Cooldown(s.rank), Updated(s, &CustomSkill::cooldown)); }, {15, 15, 15, 15, 13, 11, 11, 11}),
      R<EasyPreySkill>("Easy Prey PercentChance", [](auto& s) -> std::vector<double> { return Reads(s.PercentChance(), EasyPreySkill::PercentChance(s.rank)); }, {10, 10, 15, 20, 25, 30, X, X}),
      R<ThrowNetSkill>("Throw Net Duration", [](auto& s) -> std::vector<double> { return Reads(s.Duration(), ThrowNetSkill::Duration(s.rank), Updated(s, &CustomSkill::duration)); }, {3, 3, 4, 4, 4, 4, 4, 4}),
      R<ThrowNetSkill>("Throw Net Cooldown", [](auto& s) -> std::vector<double> { return Reads(s.CooldownCurrentRank(), ThrowNetSkill::Cooldown(s.rank), Updated(s, &CustomSkill::cooldown)); }, {18, 18, 18, 16, 14, 12, 12, 12}),
      R<ThrowNetSkill>("Throw Net NoEnergyCostPercentage", [](auto& s) -> std::vector<double> { return Reads(s.NoEnergyCostPercentage(), ThrowNetSkill::NoEnergyCostPercentage(s.rank)); }, {20, 20, 20, 20, 20, 20, 35, 50}),
      R<SummonWolfSkill>("Summon Wolf DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage()); }, {60, 60, 60, 70, 70, 85, 85, 100}, 1.0),
      R<SummonWolfSkill>("Summon Wolf HitPoints", [](auto& s) -> std::vector<double> { return Reads(s.HitPoints()); }, {130, 130, 200, 200, 250, 250, 300, 300}, 1.0),
      R<CombatRecoverySkill>("Combat Recovery HitPointRegenerationValue", [](auto& s) -> std::vector<double> { return Reads(s.HitPointRegenerationValue(), CombatRecoverySkill::HitPointRegenerationValue(s.rank)); }, {90, 90, 80, 70, 60, 50, 90, 90}, 90.0),
      R<WerewolfTransformationSkill>("Werewolf Transformation Duration", [](auto& s) -> std::vector<double> { return Reads(s.Duration(), WerewolfTransformationSkill::Duration(s.rank), Updated(s, &CustomSkill::duration)); }, {8, 8, 8, 8, 10, 12, 12, 12}),
      R<WerewolfTransformationSkill>("Werewolf Transformation DamageBonus", [](auto& s) -> std::vector<double> { return Reads(s.DamageBonus(), WerewolfTransformationSkill::DamageBonus(s.rank)); }, {10, 10, 15, 20, 20, 20, 25, 30}),
      R<PierceSkill>("Pierce ApplyPercentage", [](auto& s) -> std::vector<double> { return Reads(s.ApplyPercentage(), PierceSkill::ApplyPercentage(s.rank)); }, {15, 15, 20, 25, 30, 35, X, X}),
      R<AdrenalineRushSkill>("Adrenaline Rush EnergyRegainedPercentage", [](auto& s) -> std::vector<double> { return Reads(s.EnergyRegainedPercentage(), AdrenalineRushSkill::EnergyRegainedPercentage(s.rank)); }, {20, 20, 25, 30, 35, 40, X, X}),
      R<SpikyFurSkill>("Spiky Fur DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage(), SpikyFurSkill::DamagePercentage(s.rank)); }, {15, 15, 20, 25, 30, 35, X, X}),
      R<SpikyFurSkill>("Spiky Fur DamageModifier", [](auto& s) -> std::vector<double> { return Reads(s.DamageModifier()); }, {0.15f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, X, X}),
      R<PreyOnWeakSkill>("Prey on Weak BonusDamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.BonusDamagePercentage(), PreyOnWeakSkill::BonusDamagePercentage(s.rank)); }, {5, 5, 10, 15, 20, 25, X, X}),
      R<PreyOnWeakSkill>("Prey on Weak BonusDamageModifier", [](auto& s) -> std::vector<double> { return Reads(s.BonusDamageModifier()); }, {0.05f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, X, X}),
  };
}

// Rows for the warden skills. Percentages and modifiers are separate rows because they can part
// ways: Tough as Nails has 10 percent at rank 0 but a modifier of 0, and only from rank 1 do 10
// and 0.10 agree. Shield Reflect's bonus is its damage less 100, so rank 2 pairs 150 with 50, and
// outside the table 100 pairs with 0.
std::vector<Row> WardenRows() {
  // Overpower and Stone Skin modifiers have 1.0 outside the table, in line with a percentage of 0
  // there: 15 percent gives 1.15 for Overpower, 35 percent gives 0.65 for Stone Skin, and 0
  // percent leaves a factor of 1.
  return {
      R<WhirlwindSkill>("Whirlwind DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage(), WhirlwindSkill::DamagePercentage(s.rank)); }, {75, 75, 80, 80, 85, 90, 90, 100}),
      R<WhirlwindSkill>("Whirlwind EnergyCost", [](auto& s) -> std::vector<double> { return Reads(s.EnergyCost(), WhirlwindSkill::EnergyCost(s.rank), UpdatedEnergy(s)); }, {60, 60, 60, 50, 50, 50, 40, 40}),
      R<BerserkSkill>("Berserk CriticalChance", [](auto& s) -> std::vector<double> { return Reads(s.CriticalChance(), BerserkSkill::CriticalChance(s.rank)); }, {10, 10, 15, 20, 25, 30, X, X}),
      R<ShockwaveSkill>("Shockwave DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage(), ShockwaveSkill::DamagePercentage(s.rank)); }, {225, 225, 250, 250, 275, 275, 300, 325}),
      R<ShockwaveSkill>("Shockwave DamageModifier", [](auto& s) -> std::vector<double> { return Reads(s.DamageModifier()); }, {2.25, 2.25, 2.5, 2.5, 2.75, 2.75, 3.0, 3.25}),
      R<ShockwaveSkill>("Shockwave EnergyCost", [](auto& s) -> std::vector<double> { return Reads(s.EnergyCost(), ShockwaveSkill::EnergyCost(s.rank), UpdatedEnergy(s)); }, {60, 60, 60, 50, 50, 40, 40, 40}),
      R<CrushingBlowSkill>("Crushing Blow BonusDamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.BonusDamagePercentage(), CrushingBlowSkill::BonusDamagePercentage(s.rank)); }, {20, 20, 30, 50, 50, 50, 60, 70}),
      R<CrushingBlowSkill>("Crushing Blow EnergyCost", [](auto& s) -> std::vector<double> { return Reads(s.EnergyCost(), CrushingBlowSkill::EnergyCost(s.rank), UpdatedEnergy(s)); }, {40, 40, 40, 40, 35, 30, 30, 30}),
      R<DefensiveStanceSkill>("Defensive Stance EnergyRegainChance", [](auto& s) -> std::vector<double> { return Reads(s.EnergyRegainChance(), DefensiveStanceSkill::EnergyRegainChance(s.rank)); }, {60, 60, 70, 80, 90, 100, X, X}),
      R<DefensiveStanceSkill>("Defensive Stance EnergyRegained", [](auto& s) -> std::vector<double> { return Reads(s.EnergyRegained()); }, {20, 20, 20, 20, 20, 20, X, X}),
      R<HammerThrowSkill>("Hammer Throw DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage(), HammerThrowSkill::DamagePercentage(s.rank)); }, {150, 150, 175, 200, 225, 250, 275, 300}),
      R<ShieldBashSkill>("Shield Bash Duration", [](auto& s) -> std::vector<double> { return Reads(s.Duration(), ShieldBashSkill::Duration(s.rank), Updated(s, &CustomSkill::duration)); }, {2, 2, 3, 3, 3, 3, 3, 3}),
      R<ShieldBashSkill>("Shield Bash EnergyCost", [](auto& s) -> std::vector<double> { return Reads(s.EnergyCost(), ShieldBashSkill::EnergyCost(s.rank), UpdatedEnergy(s)); }, {60, 60, 60, 50, 45, 40, 40, 40}),
      R<ShieldBashSkill>("Shield Bash Cooldown", [](auto& s) -> std::vector<double> { return Reads(s.CooldownCurrentRank(), ShieldBashSkill::Cooldown(s.rank), Updated(s, &CustomSkill::cooldown)); }, {15, 15, 15, 15, 15, 15, 13, 11}),
      R<ShieldReflectSkill>("Shield Reflect DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage(), ShieldReflectSkill::DamagePercentage(s.rank)); }, {100, 100, 150, 200, 250, 300, 100, 100}, 100.0),
      R<ShieldReflectSkill>("Shield Reflect BonusDamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.BonusDamagePercentage(), ShieldReflectSkill::BonusDamagePercentage(s.rank)); }, {0, 0, 50, 100, 150, 200, 0, 0}),
      R<ChargeSkill>("Charge DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage(), ChargeSkill::DamagePercentage(s.rank)); }, {150, 150, 175, 200, 200, 200, 225, 250}),
      R<ChargeSkill>("Charge Cooldown", [](auto& s) -> std::vector<double> { return Reads(s.CooldownCurrentRank(), ChargeSkill::Cooldown(s.rank), Updated(s, &CustomSkill::cooldown)); }, {15, 15, 15, 15, 12, 10, 10, 10}),
      R<AssaultSkill>("Assault DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage(), AssaultSkill::DamagePercentage(s.rank)); }, {130, 130, 130, 130, 130, 130, 150, 175}),
      R<AssaultSkill>("Assault DamageModifier", [](auto& s) -> std::vector<double> { return Reads(s.DamageModifier()); }, {1.3f, 1.3f, 1.3f, 1.3f, 1.3f, 1.3f, 1.5f, 1.75f}),
      R<AssaultSkill>("Assault Cooldown", [](auto& s) -> std::vector<double> { return Reads(s.CooldownCurrentRank(), AssaultSkill::Cooldown(s.rank), Updated(s, &CustomSkill::cooldown)); }, {14, 14, 12, 10, 10, 10, 10, 10}),
      R<AssaultSkill>("Assault EnergyCost", [](auto& s) -> std::vector<double> { return Reads(s.EnergyCost(), AssaultSkill::EnergyCost(s.rank), UpdatedEnergy(s)); }, {50, 50, 50, 50, 45, 40, 40, 40}),
      R<ToughAsNailsSkill>("Tough as Nails BonusHealthPercentage", [](auto& s) -> std::vector<double> { return Reads(s.BonusHealthPercentage(), ToughAsNailsSkill::BonusHealthPercentage(s.rank)); }, {10, 10, 15, 20, 25, 30, X, X}),
      R<ToughAsNailsSkill>("Tough as Nails HealthModifier", [](auto& s) -> std::vector<double> { return Reads(s.HealthModifier()); }, {0, 0.10f, 0.15f, 0.20f, 0.25f, 0.30f, X, X}),
      R<RetaliationSkill>("Retaliation DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage(), RetaliationSkill::DamagePercentage(s.rank)); }, {90, 90, 95, 100, 105, 110, 110, 110}),
      R<RetaliationSkill>("Retaliation DamageModifier", [](auto& s) -> std::vector<double> { return Reads(s.DamageModifier()); }, {0.9f, 0.9f, 0.95f, 1.0f, 1.05f, 1.1f, 1.1f, 1.1f}),
      R<RetaliationSkill>("Retaliation Cooldown", [](auto& s) -> std::vector<double> { return Reads(s.CooldownCurrentRank(), RetaliationSkill::Cooldown(s.rank), Updated(s, &CustomSkill::cooldown)); }, {22, 22, 22, 22, 22, 22, 20, 18}),
      R<BloodLustSkill>("Blood Lust DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage(), BloodLustSkill::DamagePercentage(s.rank)); }, {5, 5, 6, 7, 8, 9, X, X}),
      R<OverpowerSkill>("Overpower DamagePercentage", [](auto& s) -> std::vector<double> { return Reads(s.DamagePercentage(), OverpowerSkill::DamagePercentage(s.rank)); }, {10, 10, 15, 20, 25, 30, X, X}),
      R<OverpowerSkill>("Overpower DamageModifier", [](auto& s) -> std::vector<double> { return Reads(s.DamageModifier()); }, {1.1f, 1.1f, 1.15f, 1.2f, 1.25f, 1.3f, X, X}, 1.0),
      R<StoneSkinSkill>("Stone Skin DurationReductionPercentage", [](auto& s) -> std::vector<double> { return Reads(s.DurationReductionPercentage(), StoneSkinSkill::DurationReductionPercentage(s.rank)); }, {30, 30, 35, 40, 45, 50, X, X}),
      R<StoneSkinSkill>("Stone Skin DurationReductionModifier", [](auto& s) -> std::vector<double> { return Reads(s.DurationReductionModifier()); }, {0.7f, 0.7f, 0.65f, 0.6f, 0.55f, 0.5f, X, X}, 1.0),
      R<CleaveSkill>("Cleave ApplyPercentage", [](auto& s) -> std::vector<double> { return Reads(s.ApplyPercentage(), CleaveSkill::ApplyPercentage(s.rank)); }, {10, 10, 15, 20, 25, 30, X, X}),
  };
}

// Walks each row's skill through ranks -1 to 9 and compares every reading with the table. One
// instance climbs through all ranks, so a field that SkillUpdated failed to rewrite would show up:
// Blink's cooldown is 7 at rank 7 and must be 0 at rank 8.
void CheckRows(const std::vector<Row>& rows) {
  // Declared first and kept to the end of the function, since the hero and the skills created
  // below live in it. Each call starts with a scene of its own.
  StatScene scene;
  // The same hero carries the rows of all three classes.
  auto& hero = scene.AddHero<RangerCharacter>();  // one-handed, so two-handed bonuses stay off
  for (const Row& row : rows) {
    // Each row asks for its own skill, so two rows of one class, such as the two for Blink, don't
    // rely on the rank or fields the other left behind.
    CustomSkill& skill = row.make(hero.sceneObject());
    // Matches the last rank the tables list, and is set before the first reading. Rows with X at
    // ranks 6 and 7 get the same limit; ranks 8 and 9 of the loop lie above it.
    skill.maxRank = 7;
    // Eleven ranks: one below the table, the eight listed, and two above it. The counter is signed
    // so that it can start at -1.
    for (int r = -1; r <= 9; ++r) {
      // The lower bound is tested first so that -1 never reaches the index, and the cast keeps the
      // comparison with the size signed. Ranks off either end become X, just like an X written in
      // the table.
      const double table = r >= 0 && r < static_cast<int>(row.ranks.size()) ? row.ranks[r] : X;
      // X is a NaN, which is unequal even to itself, so only isnan can recognise it. Frost Armor
      // FreezeChance at rank 6 turns from X into 0 here; passed on as NaN, it would fail every
      // comparison.
      const double expected = std::isnan(table) ? row.outside : table;
      // Must come before the read, because the lambdas take the rank from the skill, both for the
      // current-rank accessors and as the argument of the static ones.
      skill.rank = r;
      const std::vector<double> read = row.read(skill);
      // Rows give one to three readings, and in those with three, index 2 is the field after
      // SkillUpdated. The tolerance absorbs float rounding, as a float 0.85 differs from the
      // double by about 0.00000002. EXPECT rather than ASSERT lets the remaining ranks and rows
      // run after a mismatch.
      for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_NEAR(read[i], expected, 1e-6) << row.what << " at rank " << r << ", reading " << i;
    }
  }
}

// One test per class, so a wrong value in one table leaves the results of the other two readable.
TEST(SkillRankTables, MageValuesAtEveryRank) { CheckRows(MageRows()); }
TEST(SkillRankTables, RangerValuesAtEveryRank) { CheckRows(RangerRows()); }
TEST(SkillRankTables, WardenValuesAtEveryRank) { CheckRows(WardenRows()); }

// The rows above cover all 48 class skills.
TEST(SkillRankTables, RowsCoverEveryClassSkill) {
  // Needed only to have an object to put the skills on; no rank is set and no value is read in
  // this test.
  StatScene scene;
  auto& hero = scene.AddHero<MageCharacter>("Mage");
  // A set, because most skills have several rows: Blink is inserted twice and counts once. The
  // text of a type name depends on the compiler, so only the number of distinct names is used.
  std::set<std::string> classes;
  // The braced list holds the three vectors for the length of the loop, so the references to them
  // and to their rows stay valid.
  for (const auto& rows : {MageRows(), RangerRows(), WardenRows()})
    for (const Row& row : rows) {
      // Has to stay a reference: typeid then looks up the concrete class through the polymorphic
      // base. A copy into a CustomSkill would yield the same name for each row.
      const auto& skill = row.make(hero.sceneObject());
      classes.insert(typeid(skill).name());
    }
  // Sixteen classes from each of the three tables, none shared between them. The number is written
  // by hand, so a skill class new to the tables needs it raised, while another row for a listed
  // skill leaves it as it is.
  EXPECT_EQ(classes.size(), 48u);
}

}  // namespace
}  // namespace game
