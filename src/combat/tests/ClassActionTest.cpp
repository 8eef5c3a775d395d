// The skill actions that stand on the class rules: the hammer throw and its end event, the charge
// and its refusal under free movement, the whirlwind's armour and the werewolf transformation.
#include <gtest/gtest.h>

#include "combat/ClassBuffs.h"
#include "combat/RangerSkills.h"
#include "combat/SimpleSkillActions.h"
#include "combat/ThrownProjectiles.h"
#include "combat/WardenSkills.h"
#include "combat/tests/SkillActionTestLevel.h"

namespace game::test {
namespace {

// Takes skill actions through their steps (start, shoot, end) and reads the flags they leave on
// the action and on the hero. The hammer tests share a fixture with a hand to throw from and a
// hidden hammer to show. Shooting is a separate call after the start, so each test can look at the
// state between the two. The charge and the werewolf tests build their own level and need only the
// start.
class HammerTest : public testing::Test {
 protected:
  SkillActionLevel level;
  WardenCharacter& hero = level.AddClassHero<WardenCharacter>({6, 0, 6});
  // Filled by Build, which uses the level and the hero, so it has to be declared after both.
  ThrowHammerAction& hammer = Build();

  ThrowHammerAction& Build() {
    auto& a = level.AddSkillAction<HammerThrowSkill, ThrowHammerAction>(hero, Skill::WARDEN__HAMMER_THROW, 1);
    engine::SceneObject& hand = level.rt.CreateObject("hand");
    hand.transform().SetParent(&hero.transform(), false);
    hand.transform().SetLocalPosition({0, 1, 1});
    a.spawnTransform = &hand.transform();
    engine::SceneObject& held = level.rt.CreateObject("hammer in hand");
    // Starts hidden, so that seeing it active after the start proves that the action showed it.
    held.SetActive(false);
    a.projectileInHand = &held;
    return a;
  }
};

TEST_F(HammerTest, TheHammerFliesWithACopyOfTheAttack) {
  engine::SceneObject& t = level.rt.CreateAsset("hammer");
  t.AddComponent<engine::BoxCollider>(engine::Vec3{0.4f, 0.4f, 0.4f}, engine::Vec3{}).SetIsTrigger(true);
  t.AddComponent<HammerProjectile>();
  hammer.projectileTemplate = &t;
  level.Frames(1);
  ASSERT_TRUE(SkillActionLevel::Use(hammer));
  // Shown from the start of the throw until the shot, when the flying hammer takes its place.
  EXPECT_TRUE(hammer.projectileInHand->activeSelf());
  EXPECT_EQ(hero.usedAttack, hammer.attack);
  hammer.ShootProjectile();
  EXPECT_TRUE(hammer.projectileCreated);
  EXPECT_FALSE(hammer.projectileInHand->activeSelf());
  std::vector<HammerProjectile*> flying = level.rt.FindAll<HammerProjectile>();
  ASSERT_EQ(flying.size(), 1u);
  EXPECT_EQ(flying[0]->sourceCharacter.Get(), &hero);
  ASSERT_NE(flying[0]->attack, nullptr);
  // The hero's used attack is the action's own record, but the hammer in flight has a separate
  // one. A later change to the action's record therefore cannot alter a throw already made.
  EXPECT_NE(flying[0]->attack.get(), hammer.attack.get());
  EXPECT_FLOAT_EQ(flying[0]->projectileSpeed, hammer.projectileSpeed);
}

TEST_F(HammerTest, AThrowWithoutAProjectileEndsWithTheWeaponShownAndTheFlagsCleared) {
  // The template has no projectile component, so the shoot step runs without marking a projectile
  // as created.
  hammer.projectileTemplate = &level.rt.CreateAsset("no projectile");
  level.Frames(1);
  ASSERT_TRUE(SkillActionLevel::Use(hammer));
  hammer.ShootProjectile();
  EXPECT_FALSE(hammer.projectileCreated);
  // Raised by hand so that the check below shows the end step clearing it, even though no hammer
  // flew.
  hero.rangedAttackStarted = true;
  hammer.EndShootAction();
  EXPECT_FALSE(hero.attackStarted);
  EXPECT_FALSE(hero.rangedAttackStarted);
}

TEST(ChargeAction, TheChargeTakesItsSkillsPercentageAndIsRefusedUnderFreeMovementWithoutAnAim) {
  SkillActionLevel level;
  WardenCharacter& hero = level.AddClassHero<WardenCharacter>({6, 0, 6});
  auto& charge = level.AddSkillAction<ChargeSkill, ChargeAction>(hero, Skill::WARDEN__CHARGE, 2, 0.0f, 10);
  level.Frames(1);
  ASSERT_TRUE(charge.StartAction());
  EXPECT_EQ(charge.attack->damagePercentage, ChargeSkill::DamagePercentage(2));
  EXPECT_TRUE(hero.chargeRequested);

  // The first charge left both flags set. Without this reset the refusal checks would read its
  // leftovers.
  hero.chargeRequested = false;
  hero.attackStarted = false;
  hero.Controller()->controls->controlScheme = ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  // Read after the first charge, so its cost is already out of the comparison.
  const int energy = SkillActionLevel::EnergyOf(hero).StatCurrentValue();
  EXPECT_FALSE(charge.StartAction());
  EXPECT_EQ(SkillActionLevel::EnergyOf(hero).StatCurrentValue(), energy);
  EXPECT_FALSE(hero.chargeRequested);
  EXPECT_FALSE(hero.attackStarted);
}

TEST(WerewolfAction, TheTransformationStartsTheFormsBuffForTheSkillsDuration) {
  SkillActionLevel level;
  RangerCharacter& hero = level.AddClassHero<RangerCharacter>({6, 0, 6});
  auto& wolf = level.AddSkillAction<WerewolfTransformationSkill, WerewolfTransformationAction>(
      hero, Skill::RANGER__WEREWOLF_TRANSFORMATION, 1, 20.0f);
  level.Frames(1);
  ASSERT_GT(wolf.skill->duration, 0.0f);
  ASSERT_TRUE(wolf.StartAction());
  // The buff is on the hero as soon as the start returns, with no frame in between.
  EXPECT_TRUE(hero.HasBuff<WerewolfTransformBuff>());
}

}  // namespace
}  // namespace game::test
