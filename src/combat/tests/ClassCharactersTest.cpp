// The class characters: the Mage's second wind once per combat, the Ranger's poisoned arrows and
// sharp blades, the werewolf's claw, the Warden's berserk following his health, his unarmed
// skills and his spell reflection in the perfect-block window.
#include <gtest/gtest.h>

#include <memory>

#include "combat/ClassBuffs.h"
#include "combat/ClassControllers.h"
#include "combat/CustomAttack.h"
#include "combat/CustomEffect.h"
#include "combat/MageSkills.h"
#include "combat/RangerSkills.h"
#include "combat/WardenSkills.h"
#include "combat/tests/ClassTestLevel.h"
#include "combat/tests/HitZones.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "stats/Health.h"
#include "stats/StatEventArgs.h"

namespace game {
namespace {

using test::ClassLevel;
using test::HitRecordingEnemy;

// Checks the class rules by calling the heroes' own event handlers and controllers with prepared
// health, energy and rolls, so that no whole fight has to be played. Stats are read before and
// after, and expected values are written as differences from that start. Chance and damage ranges
// are pinned first where a proc depends on them. Each test builds its own level, with any enemy in
// the cell next to the hero.
constexpr const char* kRoom =
    "######\n"
    "#....#\n"
    "#....#\n"
    "######\n";

// Cells are 2 units wide: At(1, 1) is (2, 0, 2) and At(1, 2), the enemy's place, is the next cell
// along z.
engine::Vec3 At(int x, int y) { return {2.0f * x, 0.0f, 2.0f * y}; }

// Cut to a whole number so that the bonuses can be compared exactly as integers.
std::int32_t CriticalChance(CustomCharacter& c) {
  return static_cast<std::int32_t>(c.Stats()->GetStat(RPGStatType::CriticalChance)->StatValue());
}

TEST(MageCharacter, SecondWindFiresAtFortyPercentOncePerCombat) {
  ClassLevel level{kRoom};
  MageCharacter& mage = level.AddClassHero<MageCharacter, MageController>(At(1, 1));
  auto& skill = level.AddSkill<SecondWindSkill>(mage, Skill::MAGE__SECOND_WIND, 3, 10.0f);
  skill.maxRank = 5;
  level.Frames(1);
  Health& health = *mage.Stats()->HealthStat();
  Energy& energy = *mage.Stats()->EnergyStat();
  energy.regenerationEnabled = false;
  // Leaves room for both refunds of the test, 40 in each of two combats.
  ASSERT_TRUE(energy.UseEnergy(80));
  const std::int32_t drained = energy.CurrentEnergy();
  const std::int32_t crit = CriticalChance(mage);
  // Only reports a hit. The tested health is set by hand, because this call goes to the mage's
  // handler and not through the damage code.
  const DamageReceivedEventArgs hit(nullptr, 1, 1.0f, 1.0f, true, false, false, AttackType::MELEE_ATTACK);
  mage.SetInCombat(true);

  health.SetStatCurrentValue(health.MaxHealth() * 2 / 5 + 1);  // just above 40 percent
  mage.OnDamageReceived(&health, hit);
  EXPECT_EQ(energy.CurrentEnergy(), drained);
  EXPECT_EQ(mage.secondWindBuff, nullptr);

  // The limit itself counts: with a maximum of 100, 41 does nothing and 40 fires. Multiplying
  // before dividing keeps the integer result from losing more than the last fraction.
  health.SetStatCurrentValue(health.MaxHealth() * 2 / 5);
  mage.OnDamageReceived(&health, hit);
  EXPECT_EQ(energy.CurrentEnergy(), drained + 40);
  ASSERT_NE(mage.secondWindBuff, nullptr);
  EXPECT_EQ(CriticalChance(mage), crit + 30);
  EXPECT_FALSE(skill.canTrigger);
  // Health is still at the limit, so only the cleared trigger flag stops a second refund.
  mage.OnDamageReceived(&health, hit);
  EXPECT_EQ(energy.CurrentEnergy(), drained + 40);

  // A later combat: it fires again and replaces the earlier buff.
  mage.SetInCombat(false);
  // Leaving combat is what arms the skill again, not healing: health has not moved.
  EXPECT_TRUE(skill.canTrigger);
  mage.SetInCombat(true);
  mage.OnDamageReceived(&health, hit);
  EXPECT_EQ(energy.CurrentEnergy(), drained + 80);
  EXPECT_EQ(mage.GetOtherSameEffectCount<CriticalChanceBuff>(), 1);
  // The energy refunds add up but the critical bonus does not: it stays at 30 rather than 60,
  // since the old buff was replaced.
  EXPECT_EQ(CriticalChance(mage), crit + 30);
}

class RangerProcs : public ::testing::Test {
 protected:
  ClassLevel level{kRoom};
  RangerCharacter& ranger = level.AddClassHero<RangerCharacter, RangerController>(At(1, 1));
  HitRecordingEnemy& enemy = level.AddGridEnemy("Enemy", At(1, 2));

  // The damage range closed at its maximum, so the proc's amount is exact.
  std::int32_t FixedDamage(RPGStatType minType, Damage* min, Damage* max) {
    level.Frames(1);
    // Raises the minimum by the whole gap: with 10 to 16, adding 6 makes it 16 to 16, so a roll
    // has one outcome. The frame before it runs ahead of the first reading of the stats.
    const float gap = static_cast<float>(max->StatValue() - min->StatValue());
    ranger.Stats()->AddStatModifier(minType, std::make_shared<RPGStatModTotalAdd>(gap), true);
    return max->StatValue();
  }
  const DamageOverTimeEffect* Dot() const { return enemy.GetBuff<DamageOverTimeEffect>(); }
};

TEST_F(RangerProcs, APoisonedArrowPoisonsForItsShareOfRangedDamageUnlessBlocked) {
  CharacterStats& stats = *ranger.Stats();
  const std::int32_t ranged =
      FixedDamage(RPGStatType::MinRangedDamage, stats.MinRangedDamageStat(), stats.MaxRangedDamageStat());
  level.AddSkill<PoisonedWeaponsSkill>(ranger, Skill::RANGER__POISON_WEAPONS, 4, 5.0f);
  CustomAttack arrow;
  arrow.attackType = AttackType::RANGED_PROJECTILE;
  // The roll is set to succeed, so a missing poison can only be due to the block.
  test::SeedRolls({{15, true}});
  ranger.OnAttackHit(arrow.attackType, AttackResult::BLOCKED, &enemy, &arrow);
  EXPECT_EQ(Dot(), nullptr);
  test::SeedRolls({{15, true}});
  // A broken block counts as a hit, so the same arrow now poisons.
  ranger.OnAttackHit(arrow.attackType, AttackResult::BLOCK_BROKEN, &enemy, &arrow);
  ASSERT_NE(Dot(), nullptr);
  EXPECT_EQ(Dot()->damageType, AttackDamageType::POISON);
  // Whole-number arithmetic, with the fraction lost before the cast: a ranged damage of 15 gives
  // 26, not 26.25.
  EXPECT_FLOAT_EQ(Dot()->totalAmount, static_cast<float>(ranged * 175 / 100));
}

TEST_F(RangerProcs, SharpWeaponsBleedForTheirShareOfMeleeDamage) {
  CharacterStats& stats = *ranger.Stats();
  const std::int32_t melee =
      FixedDamage(RPGStatType::MinMeleeDamage, stats.MinMeleeDamageStat(), stats.MaxMeleeDamageStat());
  level.AddSkill<SharpWeaponsSkill>(ranger, Skill::RANGER__SHARP_WEAPONS, 1, 5.0f);
  CustomAttack blade;
  blade.attackType = AttackType::MELEE_ATTACK;
  // The same hit is tried with a failed roll and then a successful one, so the roll alone decides
  // the bleeding.
  test::SeedRolls({{10, false}});
  ranger.OnAttackHit(blade.attackType, AttackResult::HIT, &enemy, &blade);
  EXPECT_EQ(Dot(), nullptr);
  test::SeedRolls({{10, true}});
  ranger.OnAttackHit(blade.attackType, AttackResult::HIT, &enemy, &blade);
  ASSERT_NE(Dot(), nullptr);
  EXPECT_EQ(Dot()->damageType, AttackDamageType::BLEED);
  EXPECT_FLOAT_EQ(Dot()->totalAmount, static_cast<float>(melee * 125 / 100));
}

TEST(WerewolfClaw, StrikesHarderByTheTransformationBonusAndCountsPowerAndCombo) {
  ClassLevel level{kRoom};
  RangerCharacter& ranger = level.AddClassHero<RangerCharacter, WerewolfController>(At(1, 1));
  auto& controller = ClassLevel::ControllerOf<WerewolfController>(ranger);
  // The controller's hit zones and a body on both characters let the claw find the enemy in the
  // next cell.
  test::AddFourZones(level.rt, controller);
  test::AddBody(level.rt, ranger);
  HitRecordingEnemy& enemy = level.AddGridEnemy("Enemy", At(1, 2));
  test::AddBody(level.rt, enemy);
  level.AddSkill<WerewolfTransformationSkill>(ranger, Skill::RANGER__WEREWOLF_TRANSFORMATION, 2);
  level.Frames(2);
  ranger.usedAttack->damagePercentage = 100;
  EXPECT_EQ(controller.AttackHit(), AttackResult::HIT);
  ASSERT_EQ(enemy.received.size(), 1u);
  // At rank 2 the transformation adds 15 to the 100 set above.
  EXPECT_EQ(enemy.received[0].damagePercentage, 115);
  EXPECT_EQ(enemy.received[0].bonus, 0);
  EXPECT_EQ(ranger.usedAttack->damagePercentage, 100);  // the claw works on a copy
  EXPECT_EQ(ranger.comboPoints, 1);
  controller.energyUsed = 50;
  controller.AttackHit();
  // The 50 energy set on the controller is doubled into a bonus of 100, by the power attack rule
  // for values up to 100. The first strike used none and had no bonus.
  EXPECT_EQ(enemy.received[1].bonus, 100);
}

TEST(WardenCharacter, BerserkFollowsHealthAndUnarmedSkillsNeedNoWeapon) {
  ClassLevel level{kRoom};
  WardenCharacter& warden = level.AddClassHero<WardenCharacter>(At(1, 1));
  auto& berserk = level.AddSkill<BerserkSkill>(warden, Skill::WARDEN__BERSERK, 3);
  level.Frames(1);
  const std::int32_t crit = CriticalChance(warden);
  Health& health = *warden.Stats()->HealthStat();
  health.SetStatCurrentValue(health.MaxHealth() / 4);
  // Taken from the skill's own formula, so the test follows the buff to the stat without fixing
  // the numbers. The check that it is above zero keeps the comparison from passing with no bonus
  // at all.
  const std::int32_t expected = berserk.CriticalChanceAtHealth(health.CurrentHealth(), health.MaxHealth());
  ASSERT_GT(expected, 0);
  EXPECT_TRUE(warden.berserkBuff->applied);
  EXPECT_EQ(CriticalChance(warden), crit + expected);
  health.SetCurrentValueToMax();
  // Setting the health is enough to update the buff, with no frame needed. The formula is asked
  // again for full health instead of assuming zero.
  EXPECT_EQ(CriticalChance(warden),
            crit + berserk.CriticalChanceAtHealth(health.CurrentHealth(), health.MaxHealth()));

  for (Skill s : {Skill::WARDEN__WHIRLWIND, Skill::WARDEN__SHOCKWAVE, Skill::WARDEN__CRUSHING_BLOW,
                  Skill::WARDEN__ASSAULT})
    EXPECT_TRUE(warden.CanUseUnarmedSkill(s));
  EXPECT_FALSE(warden.CanUseUnarmedSkill(Skill::WARDEN__CHARGE));
  warden.equipment->EquipItem(test::StatScene::Weapon(CustomSlotType::MAIN_WEAPON, false));
  // A skill allowed a moment ago is refused once a main weapon is equipped, so the permission
  // follows the equipment at the time of the call.
  EXPECT_FALSE(warden.CanUseUnarmedSkill(Skill::WARDEN__WHIRLWIND));
}

TEST(WardenCharacter, ReflectsSpellsOnlyInThePerfectBlockWindowWithShieldReflect) {
  ClassLevel level{kRoom};
  WardenCharacter& warden = level.AddClassHero<WardenCharacter>(At(1, 1));
  PlayerController& controller = ClassLevel::ControllerOf(warden);
  // Runs the clock on first, because the block times below are set back from the present.
  level.Frames(30);
  warden.blocking = true;
  controller.perfectBlockManualTouch = true;
  controller.perfectBlockTime = engine::Time::time() - 0.1f;
  // Blocking and timing are already right here, so the missing skill is the only reason for the
  // refusal.
  EXPECT_FALSE(warden.ShouldReflectSpell());
  level.AddSkill<CustomSkill>(warden, Skill::WARDEN__SHIELD_REFLECT, 1);
  EXPECT_TRUE(warden.ShouldReflectSpell());
  // Only the age of the block changes, from 0.1 to 0.3 seconds, so the window closes somewhere
  // between the two.
  controller.perfectBlockTime = engine::Time::time() - 0.3f;
  EXPECT_FALSE(warden.ShouldReflectSpell());
}

}  // namespace
}  // namespace game
