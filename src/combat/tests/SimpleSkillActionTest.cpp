// The simple skill actions: the frost nova's freeze and its refreeze after a thaw, the healing
// potion, the net's one-at-a-time throw and refund, the attack actions' skill values and the
// icon and possibility tests.
#include <gtest/gtest.h>

#include "combat/FrostStateScript.h"
#include "combat/MageSkills.h"
#include "combat/RangerSkills.h"
#include "combat/SimpleSkillActions.h"
#include "combat/SummonMinionAction.h"
#include "combat/ThrownProjectiles.h"
#include "combat/WardenSkills.h"
#include "combat/tests/SkillActionTestLevel.h"
#include "items/CustomPotion.h"

namespace game::test {
namespace {

// Starts skill actions on heroes of three classes and checks what they change: energy, health,
// buffs, attack values and the targets' state. Each test adds a hero and an action with its skill,
// runs a frame, and then calls StartAction, or ShootProjectile for the part that the animation
// would trigger. ShowIcon and ActionPossible are asked before and after a single condition
// changes, so that the answer can be tied to that condition.
class SimpleActionTest : public testing::Test {
 protected:
  SkillActionLevel level;

  // A target with a frost visual, so that it can be frozen.
  TargetEnemy& FreezableTarget(const std::string& name, engine::Vec3 at) {
    TargetEnemy& enemy = level.AddTarget(name, at);
    engine::SceneObject& frost = level.rt.CreateObject(name + " frost");
    frost.transform().SetParent(&enemy.transform(), false);
    // Links the visual to the enemy, which has to happen before the first Freeze.
    enemy.frostScript = &frost.AddComponent<FrostStateScript>();
    return enemy;
  }
};

TEST_F(SimpleActionTest, AFrostNovaRefreezesAFrozenEnemyAfterItsThaw) {
  MageCharacter& hero = level.AddClassHero<MageCharacter>({6, 0, 6});
  auto& nova = level.AddSkillAction<FrostNovaSkill, FrostNovaAction>(hero, Skill::MAGE__FROST_NOVA, 1, 2.0f);
  engine::SceneObject& ring = level.rt.CreateObject("nova ring");
  ring.transform().SetParent(&hero.transform(), false);
  // The box reaches 3 units to each side of the hero, and both targets stand 2 units away, so one
  // nova covers both.
  auto& volume = ring.AddComponent<engine::BoxCollider>(engine::Vec3{6, 2, 6}, engine::Vec3{0, 1, 0});
  volume.SetIsTrigger(true);
  // Starts disabled so that the ring touches nobody before the nova is shot.
  volume.SetEnabled(false);
  nova.effectCollider = &volume;
  // Init is called with the collider already set.
  nova.Init(nova.skill.Get(), &hero);
  TargetEnemy& frozen = FreezableTarget("Frozen", {6, 0, 8});
  TargetEnemy& free = FreezableTarget("Free", {8, 0, 6});
  level.Frames(1);
  // A freeze of 1 s that is still running when the nova strikes, so the nova's own freeze has to
  // wait for the thaw.
  frozen.Freeze(1.0f);
  level.Frames(1);
  ASSERT_TRUE(frozen.frozen);

  ASSERT_TRUE(SkillActionLevel::Use(nova));
  nova.ShootProjectile();
  // The ring finds its targets through trigger contacts, which need frames to arrive.
  level.Frames(2);
  EXPECT_TRUE(free.frozen);
  EXPECT_TRUE(frozen.received.empty());  // no damage
  level.Seconds(0.6f);
  EXPECT_FALSE(volume.enabled());  // the ring closes after half a second

  const float d = nova.skill->duration;  // the nova's freeze lasts the skill's duration
  // Keeps the wait of d - 0.5 below longer than a second.
  ASSERT_GT(d, 1.5f);
  level.Seconds(0.6f);  // past the first freeze's end at 1 s: frozen anew
  EXPECT_TRUE(frozen.frozen);
  // With d = 2, counted from about the nova's start, the checks fall near 1.2, 2.7 and 3.3 s. The
  // free enemy thaws at 2 and the refrozen one at 1 + 2 = 3, so the middle check finds them in
  // different states.
  level.Seconds(d - 0.5f);  // the second freeze runs its full duration from the thaw
  EXPECT_TRUE(frozen.frozen);
  EXPECT_FALSE(free.frozen);
  level.Seconds(0.6f);
  EXPECT_FALSE(frozen.frozen);
}

TEST(HealingPotion, HealsAndClearsTwoComboPoints) {
  struct Case {
    int combo;
    // Points go in twos: a hero with 2 ends at 0, and one with a single point keeps it.
    int comboAfter;
  } cases[] = {{2, 0}, {1, 1}};
  for (const Case& c : cases) {
    // A new level for each case, so that health, potion and points do not carry over.
    SkillActionLevel fresh;
    WardenCharacter& hero = fresh.AddClassHero<WardenCharacter>({6, 0, 6});
    auto& potion = fresh.AddSkillAction<CustomSkill, HealingPotionAction>(hero, Skill::HEALING_POTION_INSTANT, 1);
    fresh.Frames(1);
    EXPECT_FALSE(potion.ShowIcon());  // no potion equipped
    hero.equipment->potion = std::make_shared<CustomPotion>(100, false, 0, CustomRarity::BASIC, std::nullopt, 10);
    EXPECT_TRUE(potion.ShowIcon());
    Health& health = SkillActionLevel::HealthOf(hero);
    // 150 below the maximum leaves room for the full 100 of healing, which the maximum would
    // otherwise cut short.
    health.SetStatCurrentValue(health.StatValue() - 150);
    const int before = health.StatCurrentValue();
    hero.comboPoints = c.combo;
    ASSERT_TRUE(potion.StartAction());
    EXPECT_EQ(health.StatCurrentValue(), before + 100);
    EXPECT_EQ(hero.comboPoints, c.comboAfter) << "combo " << c.combo;
    EXPECT_NE(hero.equipment->potion, nullptr);  // not used up
  }
}

TEST_F(SimpleActionTest, ANetFliesOneAtATime) {
  RangerCharacter& hero = level.AddClassHero<RangerCharacter>({6, 0, 6});
  auto& net = level.AddSkillAction<ThrowNetSkill, ThrowNetAction>(hero, Skill::RANGER__THROW_NET, 0, 2.0f, 20);
  engine::SceneObject& netTemplate = level.rt.CreateAsset("net");
  netTemplate.AddComponent<engine::BoxCollider>(engine::Vec3{0.4f, 0.4f, 0.4f}, engine::Vec3{}).SetIsTrigger(true);
  netTemplate.AddComponent<NetProjectile>();
  // The template and the spawn point must both be set before the throw, which copies the one at
  // the place of the other.
  net.projectileTemplate = &netTemplate;
  engine::SceneObject& hand = level.rt.CreateObject("hand");
  hand.transform().SetParent(&hero.transform(), false);
  hand.transform().SetLocalPosition({0, 1, 1});
  net.spawnTransform = &hand.transform();
  level.Frames(1);
  const int energy = SkillActionLevel::EnergyOf(hero).StatCurrentValue();
  ASSERT_TRUE(net.StartAction());
  EXPECT_EQ(SkillActionLevel::EnergyOf(hero).StatCurrentValue(), energy - 20);
  net.ShootProjectile();
  ASSERT_TRUE(net.HasActiveProjectile());
  // The net carries the root time of the skill, so the enemy it catches is held for as long as the
  // skill's level says.
  EXPECT_FLOAT_EQ(dynamic_cast<NetProjectile&>(*net.lastProjectile).rootDuration,
                  dynamic_cast<ThrowNetSkill&>(*net.skill).Duration());

  // Set by hand, as if the throw's animation had begun, to show that a refused start takes the
  // mark back.
  hero.rangedAttackStarted = true;
  EXPECT_FALSE(net.ActionPossible());
  EXPECT_FALSE(net.StartAction());  // refused while the net flies: nothing spent
  EXPECT_FALSE(hero.rangedAttackStarted);
  EXPECT_EQ(SkillActionLevel::EnergyOf(hero).StatCurrentValue(), energy - 20);

  // An inactive net no longer counts as flying, even though the object still exists.
  net.lastProjectile->sceneObject().SetActive(false);
  EXPECT_TRUE(net.ActionPossible());
  ASSERT_TRUE(net.StartAction());
  // Two throws at 20 each are paid for, and the refused one between them cost nothing.
  EXPECT_EQ(SkillActionLevel::EnergyOf(hero).StatCurrentValue(), energy - 40);
}

TEST_F(SimpleActionTest, AttackActionsTakeTheirSkillsValues) {
  WardenCharacter& hero = level.AddClassHero<WardenCharacter>({6, 0, 6});
  auto& assault = level.AddSkillAction<AssaultSkill, AssaultAction>(hero, Skill::WARDEN__ASSAULT, 3);
  auto& whirlwind = level.AddSkillAction<WhirlwindSkill, WhirlwindAction>(hero, Skill::WARDEN__WHIRLWIND, 2, 4.0f);
  level.Frames(1);
  ASSERT_TRUE(assault.StartAction());
  EXPECT_EQ(assault.attack->damagePercentage, AssaultSkill::DamagePercentage(3));
  // Compares pointers: the hero uses the action's own attack object and not a copy, so the values
  // set on it are those that strike.
  EXPECT_EQ(hero.usedAttack, assault.attack);
  EXPECT_FALSE(SkillActionLevel::EnergyOf(hero).regenerationEnabled);
  // Ends the assault by hand and refills the energy, so that neither a running attack nor its cost
  // can stand in the whirlwind's way.
  hero.attackStarted = false;
  SkillActionLevel::EnergyOf(hero).SetCurrentValueToMax();
  ASSERT_TRUE(whirlwind.StartAction());
  EXPECT_TRUE(hero.HasBuff<ArmorDurationBuff>());
  EXPECT_TRUE(hero.attackStarted);
}

TEST_F(SimpleActionTest, NoActionShowsNoIconButSpendsItsEnergy) {
  WardenCharacter& hero = level.AddClassHero<WardenCharacter>({6, 0, 6});
  // The class of the action decides about the icon, while the cost of 15 is taken by the start
  // that it shares with the others.
  auto& none = level.AddSkillAction<CustomSkill, NoAction>(hero, Skill::WARDEN__BERSERK, 1, 0.0f, 15);
  level.Frames(1);
  const int energy = SkillActionLevel::EnergyOf(hero).StatCurrentValue();
  EXPECT_FALSE(none.ShowIcon());
  ASSERT_TRUE(none.StartAction());
  EXPECT_EQ(SkillActionLevel::EnergyOf(hero).StatCurrentValue(), energy - 15);
}

TEST_F(SimpleActionTest, CorpseExplosionNeedsACorpseOrASacrificeWithASummon) {
  MageCharacter& hero = level.AddClassHero<MageCharacter>({6, 0, 6});
  auto& explosion =
      level.AddSkillAction<CorpseExplosionSkill, CorpseExplosionAction>(hero, Skill::MAGE__CORPSE_EXPLOSION, 2);
  level.Frames(1);
  EXPECT_FALSE(explosion.ActionPossible());
  // Adding the action is what teaches the hero the skill; the action itself is not used.
  auto& sacrifice = level.AddSkillAction<SacrificeSkill, NoAction>(hero, Skill::MAGE__SACRIFICE, 1);
  (void)sacrifice;
  EXPECT_FALSE(explosion.ActionPossible());  // learned, but no summon alive
  // This buff is the one change between the two answers, so the summon is what makes the explosion
  // possible without a corpse.
  std::make_shared<SummonMinionBuff>(nullptr, nullptr, nullptr, &hero, 5.0f)->ApplyEffect();
  EXPECT_TRUE(explosion.ActionPossible());
  ASSERT_TRUE(explosion.StartAction());
  // The hero has the skill at level 2, so the attack must carry that level's percentage.
  EXPECT_EQ(explosion.attack->damagePercentage, CorpseExplosionSkill::DamagePercentage(2));
}

TEST_F(SimpleActionTest, TheWerewolfButtonShowsAtLowHealthInHumanFormAndStartsFromIdle) {
  RangerCharacter& hero = level.AddClassHero<RangerCharacter>({6, 0, 6});
  auto& wolf = level.AddSkillAction<WerewolfTransformationSkill, WerewolfTransformationAction>(
      hero, Skill::RANGER__WEREWOLF_TRANSFORMATION, 1);
  level.Frames(1);
  Health& health = SkillActionLevel::HealthOf(hero);
  EXPECT_FALSE(wolf.ShowIcon());
  // Multiplies first, since 3 / 10 in whole numbers would be 0. A maximum of 200 gives 60.
  health.SetStatCurrentValue(health.StatValue() * 3 / 10);
  EXPECT_TRUE(wolf.ShowIcon());
  // Health stays low here, so the icon goes away because of the form alone.
  hero.transformed = true;
  EXPECT_FALSE(wolf.ShowIcon());
  hero.transformed = false;
  EXPECT_TRUE(wolf.ActionPossible());
  // Being busy blocks the start even though health and form still allow it.
  hero.idle = false;
  EXPECT_FALSE(wolf.ActionPossible());
}

}  // namespace
}  // namespace game::test
