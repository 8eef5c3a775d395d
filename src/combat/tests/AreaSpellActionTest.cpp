// Area spells: the Shockwave's three zones armed in turn and swept until the wave ends, Grasp of
// Thorns on the enemy ahead, and the Shield Explosion's ring of cells.
#include <gtest/gtest.h>

#include "combat/AreaSpellActions.h"
#include "combat/MageSkills.h"
#include "combat/WardenSkills.h"
#include "combat/tests/SkillActionTestLevel.h"
#include "foundation/CollisionMemoryScript.h"
#include "stats/Absorb.h"
#include "stats/StatEventArgs.h"

namespace game::test {
namespace {

// A trigger zone that remembers the hit boxes inside it, as the hit zones of the editor do.
engine::Collider& Zone(engine::Runtime& rt, engine::Transform& parent, engine::Vec3 local) {
  engine::SceneObject& o = rt.CreateObject("zone");
  // With false the zone keeps its local placement under the parent, so the position set next
  // counts from the hero and the zone moves and turns with it.
  o.transform().SetParent(&parent, false);
  o.transform().SetLocalPosition(local);
  // The zones stand 2 apart and are 1.8 wide, which leaves a gap of 0.2, so an enemy in the middle
  // of one cell is not in the next one too. The centre at height 1 puts the 2 high box on the
  // floor.
  auto& box = o.AddComponent<engine::BoxCollider>(engine::Vec3{1.8f, 2, 1.8f}, engine::Vec3{0, 1, 0});
  box.SetIsTrigger(true);
  o.AddComponent<CollisionMemoryScript>();
  return box;
}

class ShockwaveTest : public testing::Test {
 protected:
  // Members are initialised in the order they are declared: hero needs level, and Build needs
  // both. Moving wave up would use references that are not bound yet.
  SkillActionLevel level;
  WardenCharacter& hero = level.AddClassHero<WardenCharacter>({6, 0, 2});
  ShockwaveAction& wave = Build();

  ShockwaveAction& Build() {
    auto& a = level.AddSkillAction<ShockwaveSkill, ShockwaveAction>(hero, Skill::WARDEN__SHOCKWAVE, 1);
    // From the hero at z 2, the offsets 2, 4 and 6 put the zones at z 4, 6 and 8.
    a.forwardCollider1 = &Zone(level.rt, hero.transform(), {0, 0, 2});
    a.forwardCollider2 = &Zone(level.rt, hero.transform(), {0, 0, 4});
    a.forwardCollider3 = &Zone(level.rt, hero.transform(), {0, 0, 6});
    return a;
  }
};

TEST_F(ShockwaveTest, TheWaveHitsEachCharacterOnceAsItsZonesArm) {
  // Second stands in the middle zone at z 6. Walker waits far off to the side and is moved in
  // later.
  TargetEnemy& second = level.AddTarget("Second", {6, 0, 6});
  TargetEnemy& walker = level.AddTarget("Walker", {10, 0, 20});
  level.Frames(1);
  ASSERT_TRUE(SkillActionLevel::Use(wave));
  EXPECT_TRUE(hero.attackStarted);
  // Use only starts the attack. The wave goes out with ShootProjectile, which the test calls
  // itself, and the times below count from here.
  wave.ShootProjectile();
  EXPECT_TRUE(wave.HasPendingHits());

  level.Seconds(0.35f);
  EXPECT_TRUE(second.received.empty());  // its zone arms at 0.4 s
  level.Seconds(0.1f);
  EXPECT_EQ(second.received.size(), 1u);

  level.Seconds(0.35f);  // 0.8 s: the walker steps into the first cell
  // z 4 is the first cell, whose zone armed long before. A hit here shows that armed zones keep
  // sweeping and do not strike just once.
  walker.transform().SetPosition({6, 0, 4});
  level.Frames(3);
  EXPECT_EQ(walker.received.size(), 1u);
  level.Frames(10);
  EXPECT_EQ(second.received.size(), 1u);  // nobody twice
  EXPECT_EQ(walker.received.size(), 1u);

  level.Seconds(0.45f);  // past 1.2 s the sweep has ended
  EXPECT_FALSE(wave.HasPendingHits());
  // Clears the first cell before Late appears there, so that Late is the sole candidate for a
  // stray hit.
  walker.transform().SetPosition({10, 0, 20});
  level.Frames(2);
  TargetEnemy& late = level.AddTarget("Late", {6, 0, 4});
  level.Frames(5);
  EXPECT_TRUE(late.received.empty());
}

TEST_F(ShockwaveTest, ASecondWaveEmptiesTheHitList) {
  TargetEnemy& first = level.AddTarget("First", {6, 0, 4});
  level.Frames(1);
  ASSERT_TRUE(SkillActionLevel::Use(wave));
  wave.ShootProjectile();
  level.Seconds(0.2f);
  ASSERT_EQ(first.received.size(), 1u);
  // There is no second Use, so releasing the wave must itself empty the list. After 0.2 s the
  // first wave is still inside its 1.2 s sweep, and the new one takes over from it.
  wave.ShootProjectile();
  level.Seconds(0.2f);
  EXPECT_EQ(first.received.size(), 2u);  // a new wave hits it again
}

class GraspTest : public testing::Test {
 protected:
  SkillActionLevel level;
  MageCharacter& hero = level.AddClassHero<MageCharacter>({6, 0, 2});
  GraspOfThornsAction& grasp = Build();

  GraspOfThornsAction& Build() {
    // The closing 10 is the energy cost that the tests below expect to be taken and given back.
    auto& a = level.AddSkillAction<GraspOfThornsSkill, GraspOfThornsAction>(hero, Skill::MAGE__GRASP_OF_THORNS, 1,
                                                                          3.0f, 10);
    engine::SceneObject& spawn = level.rt.CreateObject("cast point");
    spawn.transform().SetParent(&hero.transform(), false);
    spawn.transform().SetLocalPosition({0, 1, 0.5f});
    a.spawnTransform = &spawn.transform();
    engine::SceneObject& thorns = level.rt.CreateAsset("thorns");
    thorns.AddComponent<GraspOfThornsEffect>();
    a.projectileTemplate = &thorns;
    return a;
  }
};

TEST_F(GraspTest, WithoutATargetNothingStartsAndNothingIsSpent) {
  level.Frames(1);
  const int energy = SkillActionLevel::EnergyOf(hero).StatCurrentValue();
  // The level holds no enemy at all. The start has to fail before it pays, which the unchanged
  // energy and the unset attackStarted confirm.
  EXPECT_FALSE(grasp.StartAction());
  EXPECT_EQ(SkillActionLevel::EnergyOf(hero).StatCurrentValue(), energy);
  EXPECT_FALSE(hero.attackStarted);
}

TEST_F(GraspTest, TheEnemyAheadIsRootedAndBleeds) {
  TargetEnemy& enemy = level.AddTarget("Goblin", {6, 0, 10});
  level.Frames(1);
  const int energy = SkillActionLevel::EnergyOf(hero).StatCurrentValue();
  ASSERT_TRUE(SkillActionLevel::Use(grasp));
  // Target and payment are settled at the start, before the thorns appear.
  EXPECT_EQ(grasp.targetCharacter.Get(), &enemy);
  EXPECT_EQ(SkillActionLevel::EnergyOf(hero).StatCurrentValue(), energy - 10);
  grasp.ShootProjectile();
  level.Frames(1);
  EXPECT_TRUE(enemy.rooted);
  EXPECT_EQ(enemy.GetOtherSameEffectCount<DamageOverTimeEffect>(), 1);
}

TEST_F(GraspTest, ATargetDeadBeforeTheEventRefundsTheCast) {
  TargetEnemy& enemy = level.AddTarget("Goblin", {6, 0, 10});
  level.Frames(1);
  const int energy = SkillActionLevel::EnergyOf(hero).StatCurrentValue();
  ASSERT_TRUE(SkillActionLevel::Use(grasp));
  // Set directly, between start and release, so the target picked at the start is dead when
  // ShootProjectile looks at it.
  enemy.isAlive = false;
  grasp.ShootProjectile();
  // The start took 10 energy, so equality with the first reading means that all of it came back,
  // and the cooldown is lifted too.
  EXPECT_EQ(SkillActionLevel::EnergyOf(hero).StatCurrentValue(), energy);
  EXPECT_FALSE(grasp.skill->IsOnCooldown());
}

TEST(ShieldExplosion, AnEmptiedShieldHurtsTheNeighbourCellsOnly) {
  SkillActionLevel level;
  MageCharacter& hero = level.AddClassHero<MageCharacter>({6, 0, 6});
  auto& burst = level.AddSkillAction<ShieldExplosionSkill, ShieldExplosionAction>(hero, Skill::MAGE__SHIELD_EXPLOSION, 3);
  // Cells are 2 wide: from the hero at (6, 6), (8, 8) is the diagonal neighbour and (6, 10) lies
  // two cells ahead.
  TargetEnemy& near = level.AddTarget("Near", {8, 0, 8});
  TargetEnemy& far = level.AddTarget("Far", {6, 0, 10});
  level.Frames(1);
  Absorb& shield = *hero.Stats()->AbsorbStat();
  // The counter and the event are set by hand, as if the shield had just soaked up 100 and run
  // dry. No frame runs before the checks, so the burst has to happen inside Raise.
  shield.absorbAmountRemovedSinceLastRegenerate = 100;
  shield.OnAbsorbDepleted.Raise(&shield, AbsorbDepletedEventArgs(100));
  ASSERT_EQ(near.received.size(), 1u);
  // A lower bound, since the hit may carry more than the share taken from the 100 absorbed.
  EXPECT_GE(near.received[0].amount, ShieldExplosionSkill::DamageBonusPercentageModifier * 100.0f);
  EXPECT_TRUE(far.received.empty());  // two cells away
  EXPECT_EQ(shield.absorbAmountRemovedSinceLastRegenerate, 0);

  burst.skill->rank = 0;  // not learned: the shield only empties
  shield.OnAbsorbDepleted.Raise(&shield, AbsorbDepletedEventArgs(50));
  // Still the one hit from the first burst.
  EXPECT_EQ(near.received.size(), 1u);
}

}  // namespace
}  // namespace game::test
