// Explosion volumes: whom the arrow, container, corpse and bomber blasts hurt, the hero's shared
// rate limit and the burning of Explosive Shot.
#include <gtest/gtest.h>

#include "combat/CustomAttack.h"
#include "combat/ExplosionTrigger.h"
#include "combat/tests/SkillActionTestLevel.h"

namespace game::test {
namespace {

// Places blast volumes among heroes and recording enemies, steps the level and compares who was
// hurt. Explode hands back the blast before any frame has run, so a test can still set its source,
// attack or trap amount, and the following frame delivers the hits. Enemies keep a list of the
// hits they received, while harm to the hero is read from a fall in his health, which is why
// several tests note the full value first.
class ExplosionTest : public testing::Test {
 protected:
  SkillActionLevel level;

  // A blast volume of 5 x 2 x 5 around the point.
  template <class Blast>
  Blast& Explode(engine::Vec3 at) {
    engine::SceneObject& o = level.rt.CreateObject("blast");
    o.transform().SetPosition(at);
    // The centre offset of 1 lifts the box onto the floor: it spans 0 to 2 in height and 2.5 to
    // each side of the point.
    o.AddComponent<engine::BoxCollider>(engine::Vec3{5, 2, 5}, engine::Vec3{0, 1, 0}).SetIsTrigger(true);
    return o.AddComponent<Blast>();
  }
  static std::shared_ptr<CustomAttack> Attack(int percentage, float duration = 0.0f) {
    auto attack = std::make_shared<CustomAttack>();
    attack->damagePercentage = percentage;
    attack->duration = duration;
    attack->attackType = AttackType::RANGED_SPELL;
    return attack;
  }
};

TEST_F(ExplosionTest, TheHeroTakesAtMostOneExplosionPerHalfSecond) {
  // The hero stands in the centre of all three blasts, so distance cannot explain a blast that
  // does nothing.
  WardenCharacter& hero = level.AddClassHero<WardenCharacter>({6, 0, 6});
  ProjectileLevel::AddHitbox(hero);
  level.Frames(1);
  Health& health = SkillActionLevel::HealthOf(hero);
  const int full = health.StatCurrentValue();

  Explode<ExplosionTrigger>({6, 0, 6});  // a barrel: no source
  level.Frames(1);
  const int afterFirst = health.StatCurrentValue();
  EXPECT_LT(afterFirst, full);

  level.Seconds(0.3f);
  Explode<ExplosionTrigger>({6, 0, 6});
  level.Frames(1);
  EXPECT_EQ(health.StatCurrentValue(), afterFirst);  // 0.3 s after the first: nothing

  // The refused blast must not restart the half second. If it did, this third one would come just
  // 0.3 s after it and would be refused as well.
  level.Seconds(0.3f);
  Explode<ExplosionTrigger>({6, 0, 6});
  level.Frames(1);
  EXPECT_LT(health.StatCurrentValue(), afterFirst);  // 0.6 s after the first: hurts again
}

TEST(ExplosiveShot, BurnsTheStruckEnemyOrEveryEnemyByRank) {
  struct Case {
    int rank;
    bool struckRecorded;
    // Rank 1 burns nobody, rank 2 burns one enemy and rank 3 burns all three. Without a recorded
    // struck enemy, rank 2 still burns exactly one, and the test leaves open which.
    int burning;  // of the three
  } cases[] = {{2, true, 1}, {2, false, 1}, {3, true, 3}, {1, true, 0}};
  for (const Case& c : cases) {
    // A level of its own for each case keeps hits and burns of the previous rank out of the
    // counts.
    SkillActionLevel fresh;
    RangerCharacter& hero = fresh.AddClassHero<RangerCharacter>({2, 0, 2});
    auto& skill = hero.sceneObject().AddComponent<ExplosiveShotSkill>();
    skill.id = Skill::RANGER__EXPLOSIVE_SHOT;
    skill.rank = c.rank;
    skill.unlocked = true;
    hero.skills->skills.emplace_back(&skill);
    TargetEnemy& a = fresh.AddTarget("A", {6, 0, 10});
    TargetEnemy& b = fresh.AddTarget("B", {8, 0, 10});
    TargetEnemy& d = fresh.AddTarget("C", {6, 0, 12});
    fresh.Frames(1);
    engine::SceneObject& o = fresh.rt.CreateObject("blast");
    // The box reaches from 4.5 to 9.5 in x and from 8.5 to 13.5 in z. All three enemies stand
    // inside it and the hero at 2, 2 stands outside.
    o.transform().SetPosition({7, 0, 11});
    o.AddComponent<engine::BoxCollider>(engine::Vec3{5, 2, 5}, engine::Vec3{0, 1, 0}).SetIsTrigger(true);
    auto& blast = o.AddComponent<ExplosionTrigger>();
    blast.sourceCharacter = &hero;
    auto attack = std::make_shared<CustomAttack>();
    attack->damagePercentage = 50;
    attack->duration = 3.0f;
    blast.attack = attack;
    if (c.struckRecorded) blast.firstHitCharacter = &b;
    fresh.Frames(1);
    // The blast hits all three whatever the rank is; the rank decides only who burns afterwards.
    EXPECT_EQ(a.received.size(), 1u) << "rank " << c.rank;
    EXPECT_EQ(b.received.size(), 1u);
    EXPECT_EQ(d.received.size(), 1u);
    auto burns = [](const CustomCharacter& x) { return x.GetOtherSameEffectCount<DamageOverTimeEffect>() > 0; };
    // Each call yields true or false, so the sum is the number of burning enemies, 0 to 3.
    const int burning = burns(a) + burns(b) + burns(d);
    EXPECT_EQ(burning, c.burning) << "rank " << c.rank << " struck " << c.struckRecorded;
    if (c.burning == 1 && c.struckRecorded) {
      EXPECT_TRUE(burns(b));
    }
  }
}

TEST_F(ExplosionTest, TheHerosBlastSparesHimAndHisPet) {
  RangerCharacter& hero = level.AddClassHero<RangerCharacter>({6, 0, 8});
  ProjectileLevel::AddHitbox(hero);
  TargetEnemy& pet = level.AddTarget("Wolf", {6, 0, 10});
  // The friendly flag is all that sets the pet apart from the enemy. Both stand inside the same
  // volume, and the enemy's hit proves that the blast went off.
  pet.friendly = true;
  TargetEnemy& enemy = level.AddTarget("Goblin", {8, 0, 10});
  level.Frames(1);
  const int full = SkillActionLevel::HealthOf(hero).StatCurrentValue();
  auto& blast = Explode<ExplosionTrigger>({7, 0, 9});
  blast.sourceCharacter = &hero;
  blast.attack = Attack(100);
  level.Frames(1);
  EXPECT_TRUE(pet.received.empty());
  EXPECT_EQ(enemy.received.size(), 1u);
  EXPECT_EQ(SkillActionLevel::HealthOf(hero).StatCurrentValue(), full);
}

TEST_F(ExplosionTest, ASelfDestructBlastHurtsTheHeroAndTheEnemiesAroundIt) {
  WardenCharacter& hero = level.AddClassHero<WardenCharacter>({6, 0, 8});
  ProjectileLevel::AddHitbox(hero);
  TargetEnemy& bomber = level.AddTarget("Bomber", {6, 0, 10});
  TargetEnemy& other = level.AddTarget("Goblin", {8, 0, 10});
  level.Frames(1);
  const int full = SkillActionLevel::HealthOf(hero).StatCurrentValue();
  // This blast has a source but no trap amount. The source is left out of its targets, and the
  // goblin is hit although it is an enemy like the bomber.
  auto& own = Explode<SelfDestructTrigger>({6, 0, 9});
  own.sourceCharacter = &bomber;
  level.Frames(1);
  ASSERT_EQ(other.received.size(), 1u);  // no side check
  EXPECT_EQ(other.received[0].type, AttackType::RANGED_SPELL);
  EXPECT_TRUE(bomber.received.empty());  // never its own blast

  auto& trap = Explode<SelfDestructTrigger>({6, 0, 9});  // a trap blast: its own amount
  trap.trapDamageAmount = 30;
  level.Frames(1);
  EXPECT_LT(SkillActionLevel::HealthOf(hero).StatCurrentValue(), full);
  ASSERT_EQ(other.received.size(), 2u);
  EXPECT_FLOAT_EQ(other.received[1].amount, 30.0f);
  // The trap blast has no source, so nobody is exempt, and the bomber takes its first hit here.
  EXPECT_EQ(bomber.received.size(), 1u);
}

TEST_F(ExplosionTest, ACorpseExplosionBreaksACrateOnlyInItsFirstTenthOfASecond) {
  MageCharacter& hero = level.AddClassHero<MageCharacter>({2, 0, 2});
  TestCrate& crate = level.AddCrate({6, 0, 10});
  auto& blast = Explode<CorpseExplosionTrigger>({6, 0, 10});
  blast.sourceCharacter = &hero;
  blast.attack = Attack(300);
  level.Frames(1);
  EXPECT_EQ(crate.hits, 1);

  // The second blast covers z from 17.5 to 22.5, well away from the crate at 10.
  auto& late = Explode<CorpseExplosionTrigger>({6, 0, 20});
  late.sourceCharacter = &hero;
  late.attack = Attack(300);
  // The wait of 0.15 s outlasts the tenth of a second, so the goblin placed in the volume
  // afterwards must stay unhurt.
  level.Seconds(0.15f);
  EXPECT_FALSE(late.canHit);
  TargetEnemy& enemy = level.AddTarget("Goblin", {6, 0, 20});
  level.Frames(2);
  EXPECT_TRUE(enemy.received.empty());
}

TEST_F(ExplosionTest, AOneShotEffectPlaysAndGoesAfterItsDuration) {
  engine::SceneObject& o = level.rt.CreateObject("sparks");
  auto& particles = o.AddComponent<engine::ParticleSystem>();
  // The baseline is taken before the script is added, so a play the particle system began by
  // itself is not counted.
  const int before = particles.playCount();
  o.AddComponent<PlayParticleAndDestroy>().duration = 0.5f;
  // The reference reads as null once the object is destroyed, which a plain pointer could not
  // tell.
  engine::Ref<engine::SceneObject> ref = &o;
  level.Frames(1);
  EXPECT_EQ(particles.playCount(), before + 1);
  level.Seconds(0.6f);
  EXPECT_EQ(ref.Get(), nullptr);
}

}  // namespace
}  // namespace game::test
