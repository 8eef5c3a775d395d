// The attack record and the rules over attack results: the classification table, the power
// attack's bonus, the record's defaults and what a clone shares.
#include <gtest/gtest.h>

#include "combat/AttackUtils.h"
#include "combat/CustomAttack.h"
#include "combat/CustomAttackTrigger.h"

namespace game {
namespace {

// Holds the rules for attack results and types to fixed tables, then checks what a new attack
// record starts with. Inputs go through the static helpers, and the input value is printed with a
// failed check so that the broken case names itself. The record comes last, first untouched and
// then beside its clone, where the scalar fields must be separate.
TEST(AttackRecord, ResultsAreClassifiedAsHitContactOrMiss) {
  struct Row {
    AttackResult result;
    // Contact is wider than hit: a blocked or parried blow touches its target, so it is contact
    // and missed at once. The raw value 42 is none of the three, so missed cannot be written as
    // "not hit".
    bool hit, contact, missed;
  } rows[] = {
      {AttackResult::HIT, true, true, false},
      {AttackResult::CRITICAL_HIT, true, true, false},
      {AttackResult::KILLING_BLOW, true, true, false},
      {AttackResult::BLOCKED, false, true, true},
      {AttackResult::BLOCK_BROKEN, true, true, false},
      {AttackResult::DODGED, false, false, true},
      {AttackResult::PARRIED, false, true, true},
      {AttackResult::NONE, false, false, true},
      {static_cast<AttackResult>(42), false, false, false},
  };
  for (const Row& r : rows) {
    const int value = static_cast<int>(r.result);
    EXPECT_EQ(AttackUtils::Hit(r.result), r.hit) << value;
    EXPECT_EQ(AttackUtils::HitContact(r.result), r.contact) << value;
    EXPECT_EQ(AttackUtils::Missed(r.result), r.missed) << value;
  }
}

TEST(AttackRecord, OnlyTheThreeRangedTypesCountAsRanged) {
  // Goes by the numeric order of the enum: 0, 1 and 2 are ranged, 3 to 8 are not. A value inserted
  // at the front would break this.
  for (int type = 0; type <= 8; ++type) {
    const bool ranged = type <= 2;
    EXPECT_EQ(AttackUtils::IsRanged(static_cast<AttackType>(type)), ranged) << type;
    CustomAttack attack;
    attack.attackType = static_cast<AttackType>(type);
    EXPECT_EQ(attack.IsRanged(), ranged) << type;
  }
}

TEST(AttackRecord, PowerAttackBonusDoublesUpToOneHundredThenAddsOneHundred) {
  struct Row {
    // The two formulas meet at 100, where both give 200, so there is no jump. Below it 99 gives
    // 198, above it 101 gives 201.
    int energy, bonus;
  } rows[] = {{0, 0}, {1, 2}, {50, 100}, {99, 198}, {100, 200}, {101, 201}, {150, 250}, {250, 350}};
  for (const Row& r : rows) EXPECT_EQ(AttackUtils::CalculatePowerAttackBonusPercentage(r.energy), r.bonus) << r.energy;
}

TEST(AttackRecord, AFreshRecordIsAPlainPhysicalMeleeBlowAndAClonesSharesItsTriggers) {
  CustomAttack attack;
  EXPECT_EQ(attack.skill, Skill::HEALING_POTION_INSTANT);
  EXPECT_EQ(attack.name, "Basic Attack");
  EXPECT_EQ(attack.animationTrigger, "Attack");
  EXPECT_EQ(attack.damagePercentage, 100);
  EXPECT_FALSE(attack.canCrit);
  EXPECT_FALSE(attack.interrupts);
  EXPECT_EQ(attack.attackType, AttackType::MELEE_ATTACK);
  EXPECT_EQ(attack.attackDamageType, AttackDamageType::PHYSICAL);
  EXPECT_EQ(attack.hitType, HitEffectType::RED);
  EXPECT_TRUE(attack.soundAtStart.empty());
  EXPECT_EQ(attack.nextAttackDamageBonusPercentage, 0);
  EXPECT_EQ(attack.defensiveStanceDamageBonusReservationId, 0);
  attack.StopSound();  // no channel: nothing happens

  attack.attackTriggers.resize(2);
  auto clone = attack.Clone();
  clone->damagePercentage = 250;
  EXPECT_EQ(attack.damagePercentage, 100);
  EXPECT_EQ(clone->attackTriggers, attack.attackTriggers);
}

}  // namespace
}  // namespace game
