// The class buffs: the Warden's berserk critical chance, the defensive stance's stacks spent on
// the next attack or reserved for a projectile, and the Ranger's werewolf form with its raised
// health and an end that waits until the hero is idle.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "characters/PlayerModel.h"
#include "combat/ClassBuffs.h"
#include "combat/ClassControllers.h"
#include "combat/CustomAttack.h"
#include "combat/WardenSkills.h"
#include "combat/tests/ClassTestLevel.h"
#include "items/EquipmentKinds.h"
#include "items/PlayerEquipment.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "stats/Health.h"
#include "stats/StatEventArgs.h"

namespace game {
namespace {

using test::ClassLevel;

// Runs the class buffs on real heroes in a small walled room and checks that each buff's own
// state, the hero's effect list and the changed stats agree. Warden buffs are fetched from the
// hero, who keeps them between uses, while the werewolf buff is made by each test and applied by
// hand. Stance stacks go from the buff into an attack record, either spent at once or held under a
// reservation id until that attack is resolved. The werewolf tests add a second model and
// controller, then step seconds of frames to reach the end of the form.
constexpr const char* kRoom =
    "######\n"
    "#....#\n"
    "#....#\n"
    "######\n";

class ClassBuffs : public ::testing::Test {
 protected:
  ClassLevel level{kRoom};
  // Cells are 2 units wide, so Cell(1, 1) is world (2, 0, 2), the first floor cell inside the
  // walls.
  engine::Vec3 Cell(int x, int y) { return {2.0f * x, 0.0f, 2.0f * y}; }
};

// Compares addresses, not types, so another buff of the same kind does not count. It is checked
// beside the applied flag because the two must change together.
bool Lists(const CustomCharacter& c, const CustomEffect* effect) {
  for (const auto& e : c.Effects())
    if (e.get() == effect) return true;
  return false;
}

TEST_F(ClassBuffs, BerserkAppliesFromOneChangesInPlaceAndGoesAtZero) {
  WardenCharacter& warden = level.AddClassHero<WardenCharacter>(Cell(1, 1));
  level.Frames(1);
  BerserkBuff& buff = *warden.berserkBuff;
  // Taken before any bonus, since the later checks are all relative to it.
  const float base = warden.Stats()->GetStat(RPGStatType::CriticalChance)->StatValue();
  buff.SetBonus(5);
  EXPECT_TRUE(buff.applied);
  EXPECT_TRUE(Lists(warden, &buff));
  EXPECT_FLOAT_EQ(warden.Stats()->GetStat(RPGStatType::CriticalChance)->StatValue(), base + 5);
  buff.SetBonus(8);
  // The new bonus replaces the old one: base + 8, not base + 13.
  EXPECT_FLOAT_EQ(warden.Stats()->GetStat(RPGStatType::CriticalChance)->StatValue(), base + 8);
  EXPECT_EQ(warden.GetOtherSameEffectCount<BerserkBuff>(), 1);
  buff.SetBonus(0);
  EXPECT_FALSE(buff.applied);
  EXPECT_FALSE(Lists(warden, &buff));
  EXPECT_FLOAT_EQ(warden.Stats()->GetStat(RPGStatType::CriticalChance)->StatValue(), base);
  // A second zero finds nothing to remove and must leave the buff as it is.
  buff.SetBonus(0);
  EXPECT_FALSE(buff.applied);
}

TEST_F(ClassBuffs, StanceStacksAreSpentOnTheNextAttackOrReservedForAProjectile) {
  WardenCharacter& warden = level.AddClassHero<WardenCharacter>(Cell(1, 1));
  level.Frames(1);
  DefensiveStanceDamageBuff& stance = *warden.defensiveStanceDamageBuff;
  // Four stacks are added but the count stops at 3.
  for (int i = 0; i < 4; ++i) stance.AddStack();
  EXPECT_EQ(stance.stackCount, 3);
  // The literal is split because a hex escape takes in every hex digit after it. Joined up, the 3
  // would become part of the escape.
  EXPECT_EQ(stance.GetRemainingRefreshTime(), "\xC3\x97" "3");
  auto melee = std::make_shared<CustomAttack>();
  warden.PrepareDefensiveStanceAttack(melee, false);
  // Three stacks at 10 percent each. With false as the second argument they are spent at once, so
  // the buff is gone right after the call.
  EXPECT_EQ(melee->nextAttackDamageBonusPercentage, 30);
  EXPECT_FALSE(stance.applied);
  EXPECT_FALSE(Lists(warden, &stance));

  stance.AddStack();
  stance.AddStack();
  stance.AddStack();
  auto arrow = std::make_shared<CustomAttack>();
  warden.PrepareDefensiveStanceAttack(arrow, true);
  // The projectile gets the same 30 percent, but the stacks stay listed and displayed. They go
  // only when the attack carrying the reservation id is resolved.
  EXPECT_EQ(arrow->nextAttackDamageBonusPercentage, 30);
  EXPECT_NE(arrow->defensiveStanceDamageBonusReservationId, 0);
  EXPECT_TRUE(Lists(warden, &stance));
  EXPECT_EQ(stance.GetRemainingRefreshTime(), "\xC3\x97" "3");
  // An unknown reservation settles nothing.
  auto other = std::make_shared<CustomAttack>();
  other->defensiveStanceDamageBonusReservationId = 999;
  warden.ResolveDefensiveStanceAttack(other.get());
  EXPECT_TRUE(Lists(warden, &stance));
  warden.ResolveDefensiveStanceAttack(arrow.get());
  // The id returns to zero, the value a fresh record has, so the attack no longer points to a
  // reservation.
  EXPECT_EQ(arrow->defensiveStanceDamageBonusReservationId, 0);
  EXPECT_FALSE(Lists(warden, &stance));
  EXPECT_EQ(stance.GetRemainingRefreshTime(), "");

  // A damage over time takes nothing.
  stance.AddStack();
  auto dot = std::make_shared<CustomAttack>();
  dot->attackType = AttackType::DAMAGE_OVER_TIME;
  warden.PrepareDefensiveStanceAttack(dot, false);
  EXPECT_EQ(dot->nextAttackDamageBonusPercentage, 0);
  EXPECT_EQ(stance.stackCount, 1);
}

TEST_F(ClassBuffs, ReservationIdsWrapToOneAfterTheLargest) {
  WardenCharacter& warden = level.AddClassHero<WardenCharacter>(Cell(1, 1));
  level.Frames(1);
  DefensiveStanceDamageBuff& stance = *warden.defensiveStanceDamageBuff;
  // The id handed out is the current value, and the counter moves on afterwards. Adding one to the
  // largest value would overflow, and zero already means no reservation, so the counter goes back
  // to 1.
  stance.nextReservationId = std::numeric_limits<std::int32_t>::max();
  stance.AddStack();
  auto first = std::make_shared<CustomAttack>();
  stance.PrepareAttack(first.get(), true);
  EXPECT_EQ(first->defensiveStanceDamageBonusReservationId, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(stance.nextReservationId, 1);
}

TEST_F(ClassBuffs, LeavingCombatLosesTheStacks) {
  WardenCharacter& warden = level.AddClassHero<WardenCharacter>(Cell(1, 1));
  level.Frames(1);
  warden.SetInCombat(true);
  warden.defensiveStanceDamageBuff->AddStack();
  warden.defensiveStanceDamageBuff->AddStack();
  warden.SetInCombat(false);
  EXPECT_EQ(warden.defensiveStanceDamageBuff->stackCount, 0);
  EXPECT_FALSE(warden.defensiveStanceDamageBuff->applied);
}

TEST_F(ClassBuffs, ABlockWithTheStanceAtRankFiveAlwaysGainsAStackAndEnergy) {
  WardenCharacter& warden = level.AddClassHero<WardenCharacter>(Cell(1, 1));
  // Rank five is needed because no rolls are seeded here: at this rank the gain is certain.
  level.AddSkill<DefensiveStanceSkill>(warden, Skill::WARDEN__DEFENSIVE_STANCE, 5);
  level.Frames(1);
  Energy& energy = *warden.Stats()->EnergyStat();
  // With regeneration off, a rise in energy can only come from the blocks.
  energy.regenerationEnabled = false;
  // Makes room for the gain: two blocks give 20 each, 40 in all, exactly what is spent here.
  ASSERT_TRUE(energy.UseEnergy(40));
  const std::int32_t before = energy.CurrentEnergy();
  Health& health = *warden.Stats()->HealthStat();
  // The event is raised straight on the health stat, so no attack has to be played out. A dodge
  // comes first to show that only a block counts.
  health.OnAvoidDamage.Raise(&health, AvoidDamageEventArgs(nullptr, &warden, AvoidType::Dodge));
  EXPECT_EQ(warden.defensiveStanceDamageBuff->stackCount, 0);
  for (int i = 1; i <= 2; ++i)
    health.OnAvoidDamage.Raise(&health, AvoidDamageEventArgs(nullptr, &warden, AvoidType::Block));
  EXPECT_EQ(warden.defensiveStanceDamageBuff->stackCount, 2);
  EXPECT_EQ(energy.CurrentEnergy(), before + 40);
}

// ---- Werewolf ----

class Werewolf : public ClassBuffs {
 protected:
  RangerCharacter& ranger = level.AddClassHero<RangerCharacter>(Cell(1, 1));
  WerewolfModel* wolfModel = nullptr;
  WerewolfController* wolfController = nullptr;
  engine::SceneObject* wolfModelObject = nullptr;

  // Called by each test before its first frame. It records the hero's current model and controller
  // as the human pair, then builds the wolf pair switched off, so that a change of form shows as a
  // change of active state.
  void SetUpForms() {
    ranger.humanModel = ranger.model.Get();
    ranger.humanController = ClassLevel::ControllerOf(ranger);
    wolfModelObject = &level.rt.CreateObject("Werewolf model");
    wolfModel = &wolfModelObject->AddComponent<WerewolfModel>();
    engine::SceneObject& wolfControllerObject = level.rt.CreateObject("Werewolf controller");
    wolfController = &wolfControllerObject.AddComponent<WerewolfController>();
    wolfController->character = &ranger;
    wolfModelObject->SetActive(false);
    wolfControllerObject.SetActive(false);
    ranger.werewolfModel = wolfModel;
    ranger.werewolfController = wolfController;
  }
};

TEST_F(Werewolf, TheFormRaisesHealthAndItsEndWaitsUntilTheHeroIsIdle) {
  SetUpForms();
  level.Frames(1);
  CharacterStats& stats = *ranger.Stats();
  const std::int32_t baseMax = stats.MaxHealth();
  ranger.Stats()->HealthStat()->SetStatCurrentValue(10);
  auto buff = std::make_shared<WerewolfTransformBuff>(nullptr, &ranger, 3.0f, nullptr);
  buff->ApplyEffect();
  EXPECT_TRUE(ranger.transformed);
  EXPECT_EQ(ranger.model.Get(), wolfModel);
  EXPECT_EQ(ranger.controller.Get(), wolfController);
  EXPECT_TRUE(wolfModelObject->activeSelf());
  const std::int32_t raisedMax = stats.MaxHealth();
  // The cast drops the fraction: a base of 101 would give 151, not 152.
  EXPECT_EQ(raisedMax, static_cast<std::int32_t>(static_cast<float>(baseMax) * 1.5f));
  // Half the raised maximum is added to the current health. With a raised maximum of 150, the 10
  // set above would become 85.
  EXPECT_EQ(stats.CurrentHealth(), 10 + raisedMax / 2);

  // The hero keeps moving past the end of the form.
  ranger.movementStarted = true;
  // Five seconds against a form of three: the end is due, but a moving hero only gets the idle
  // request and stays a wolf.
  level.rt.StepFrames(60 * 5, ClassLevel::kFrame);
  EXPECT_TRUE(ranger.idleNeeded);
  EXPECT_TRUE(ranger.transformed);
  ranger.movementStarted = false;
  ranger.SetIdle();
  // Half a second, enough for a few of the checks that run about seven times a second to see the
  // idle hero.
  level.rt.StepFrames(30, ClassLevel::kFrame);
  EXPECT_FALSE(ranger.transformed);
  EXPECT_FALSE(ranger.idleNeeded);
  EXPECT_EQ(ranger.controller.Get(), ranger.humanController.Get());
  EXPECT_FALSE(wolfModelObject->activeSelf());
  EXPECT_EQ(stats.MaxHealth(), baseMax);
  EXPECT_FALSE(Lists(ranger, buff.get()));
}

TEST_F(Werewolf, AHeroThatNeverComesToRestIsForcedIdleByTheWatchdog) {
  SetUpForms();
  level.Frames(1);
  auto buff = std::make_shared<WerewolfTransformBuff>(nullptr, &ranger, 1.0f, nullptr);
  buff->ApplyEffect();
  ranger.movementStarted = true;
  // One second of form, then more than 300 checks at seven a second (about 43 s).
  level.rt.StepFrames(60 * 30, ClassLevel::kFrame);
  // After 30 seconds about 29 have been spent waiting, some 203 checks, still short of 300. The
  // next 20 seconds pass the limit at about 44.
  EXPECT_TRUE(ranger.transformed);
  // Opened only now, so the message must come from the second stretch.
  engine::LogCapture log;
  level.rt.StepFrames(60 * 20, ClassLevel::kFrame);
  EXPECT_FALSE(ranger.transformed);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Break issue with werewolf being stuck"));
}

TEST_F(Werewolf, AWeaponPutOnDuringTheFormIsInTheHumanHandWhenItEnds) {
  SetUpForms();
  // An unchecked cast: it relies on the level giving the hero a PlayerModel.
  auto* human = static_cast<PlayerModel*>(ranger.humanModel.Get());
  engine::SceneObject& sword = level.rt.CreateObject("Sword");
  engine::SceneObject& mace = level.rt.CreateObject("Mace");
  human->sword = &sword;
  human->mace = &mace;
  human->character = &ranger;
  human->equipment = ranger.equipment;
  auto weapon = [](CustomItemType type) {
    auto w = std::make_shared<CustomWeapon>();
    w->itemType = type;
    w->slotType = CustomSlotType::MAIN_WEAPON;
    return w;
  };
  ranger.equipment->EquipItem(weapon(CustomItemType::SWORD));
  // Puts the sword in the human hand first, so that there is an old weapon to replace later.
  human->ShowMainWeapon();
  level.Frames(1);
  ASSERT_EQ(human->meleeWeapon.Get(), &sword);

  auto buff = std::make_shared<WerewolfTransformBuff>(nullptr, &ranger, 1.0f, nullptr);
  buff->ApplyEffect();
  // The swap while transformed reaches the wolf's model, not the sleeping human one.
  ranger.equipment->UnequipItem(CustomSlotType::MAIN_WEAPON);
  ranger.equipment->EquipItem(weapon(CustomItemType::MACE));
  // While the form lasts the human model keeps its outdated sword, so the end of the form has to
  // bring it up to date.
  EXPECT_EQ(human->meleeWeapon.Get(), &sword);

  // With the hero already idle, the form of one second can end inside the two seconds stepped
  // below without waiting for rest.
  ranger.SetIdle();
  level.rt.StepFrames(60 * 2, ClassLevel::kFrame);
  ASSERT_FALSE(ranger.transformed);
  EXPECT_EQ(ranger.model.Get(), human);
  EXPECT_EQ(human->meleeWeapon.Get(), &mace);
  EXPECT_TRUE(mace.activeSelf());
  EXPECT_FALSE(sword.activeSelf());
}

}  // namespace
}  // namespace game
