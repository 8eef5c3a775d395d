// Spell projectiles and fireballs flown through the engine frame by frame.
#include <gtest/gtest.h>

#include "combat/CustomProjectileSpell.h"
#include "combat/MageSkills.h"
#include "combat/tests/ProjectileTestLevel.h"
#include "engine/render/ParticleSystem.h"
#include "world/FireballBurningGround.h"

namespace game::test {
namespace {

// A Warden stand-in blocking within its perfect-block window.
class ReflectingEnemy : public TargetEnemy {
 public:
  // Fixed to true, so the tests need no real block or timing to get a reflection.
  bool ShouldReflectSpell() override { return true; }
};

class SpellTest : public testing::Test {
 protected:
  ProjectileLevel level;

  template <class Kind = FireballProjectileSpell>
  Kind& Cast(CustomCharacter* caster, engine::Vec3 at, float yaw, bool init = true) {
    Kind& spell = level.Launch<Kind>(caster, at, yaw);
    // Init is what sets a spell going. Passing false leaves it out, for a test that checks an idle
    // spell or wants to set fields first.
    if (init) spell.Init();
    return spell;
  }
};

TEST_F(SpellTest, SpellWithoutInitNeverMovesOrHits) {
  TargetEnemy& caster = level.AddTarget("Caster", {6, 0, 2});
  TargetEnemy& enemy = level.AddTarget("Goblin", {6, 0, 3});
  // Placed right where the goblin stands, so a spell that checked for hits before Init would
  // strike it at once.
  auto& spell = Cast(&caster, {6, 1, 3}, 0.0f, false);
  level.Frames(20);
  EXPECT_EQ(spell.transform().position(), (engine::Vec3{6, 1, 3}));
  EXPECT_TRUE(enemy.received.empty());
  EXPECT_FALSE(spell.destroyCalled);
}

TEST_F(SpellTest, FireballHitExplodesDamagesAndGoesOnceTheExplosionEnds) {
  PlayerCharacter& hero = level.AddHero({6, 0, 2});
  TargetEnemy& enemy = level.AddTarget("Goblin", {6, 0, 12});
  auto& spell = Cast(&hero, {6, 1, 3}, 0.0f);
  engine::SceneObject& blast = level.rt.CreateObject("explosion");
  blast.transform().SetParent(&spell.transform(), false);
  // An effect that plays once for a second and leaves no particles behind, so its end is well
  // defined. It is stopped here, so a play counted later comes from the hit.
  auto& effect = blast.AddComponent<engine::ParticleSystem>();
  effect.main.loop = false;
  effect.main.duration = 1.0f;
  effect.main.startLifetime = 0.0f;
  effect.Stop();
  spell.explosion = &effect;
  // A Ref turns null once its object is destroyed, which makes the end observable. The plain
  // reference to the spell must not be used after that.
  engine::Ref<engine::SceneObject> object = &spell.sceneObject();

  level.Frames(40);
  ASSERT_EQ(enemy.received.size(), 1u);
  // This flag says only that the end was requested. The object itself stays until the explosion is
  // over.
  EXPECT_TRUE(spell.destroyCalled);
  EXPECT_TRUE(effect.playCount() >= 1);
  // Still there while the explosion plays (looked at every 0.5 s).
  ASSERT_NE(object.Get(), nullptr);
  level.Frames(120);
  EXPECT_EQ(object.Get(), nullptr);
  // Still one hit: the spell goes on existing during its explosion but does no more damage.
  EXPECT_EQ(enemy.received.size(), 1u);
}

TEST_F(SpellTest, SpellStopsAtTheFirstDestructible) {
  PlayerCharacter& hero = level.AddHero({6, 0, 2});
  TestCrate& crate = level.AddCrate({6, 0, 8});
  TargetEnemy& enemy = level.AddTarget("Goblin", {6, 0, 12});
  // Held as a Ref, not as a reference, because the spell may be gone by the time of the check.
  const engine::Ref<CustomProjectileSpell> spell = &Cast(&hero, {6, 1, 3}, 0.0f);
  level.Frames(60);
  EXPECT_EQ(crate.hits, 1);
  // The goblin stands on the same line, at z = 12 behind the crate at z = 8, so it stays unhurt
  // only if the crate ends the flight.
  EXPECT_TRUE(enemy.received.empty());
  EXPECT_TRUE(Ended(spell));
}

TEST_F(SpellTest, SpellOfAVanishedCasterIsDestroyed) {
  TargetEnemy& caster = level.AddTarget("Caster", {6, 0, 2});
  auto& spell = Cast(&caster, {6, 1, 3}, 0.0f);
  engine::Ref<engine::SceneObject> object = &spell.sceneObject();
  // The spell is given two frames of flight first, so the caster vanishes in mid-air and not
  // before the start.
  level.Frames(2);
  level.rt.Destroy(&caster.sceneObject());
  level.Frames(3);
  EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(SpellTest, DestroyWaitsForTheDelayInRealTime) {
  PlayerCharacter& hero = level.AddHero({6, 0, 2});
  auto& spell = Cast(&hero, {-40, 1, 0}, 0.0f);
  spell.destroyDelay = 1.0f;
  engine::Ref<engine::SceneObject> object = &spell.sceneObject();
  level.Frames(1);
  spell.DestroyProjectile();
  // The spell is still there 55 frames after the call and gone after 70: the delay of 1 s runs out
  // in between.
  level.Frames(55);
  EXPECT_NE(object.Get(), nullptr);
  level.Frames(15);
  EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(SpellTest, BlockingReflectorSendsTheSpellBackFasterAtItsCaster) {
  TargetEnemy& caster = level.AddTarget("Caster", {6, 0, 2});
  // Faces back west, towards the caster.
  ReflectingEnemy& reflector = level.AddTarget<ReflectingEnemy>("Warden", {6, 0, 14}, 180.0f);
  reflector.friendly = true;
  auto& spell = Cast(&caster, {6, 1, 4}, 0.0f);
  // Steps one frame at a time and stops at the reflection, so the checks see the spell before it
  // flies on to the caster. The limit of 60 keeps a failing run from looping forever.
  for (int i = 0; i < 60 && !spell.reflected; ++i) level.Frames(1);
  ASSERT_TRUE(spell.reflected);
  // The spell changes owner with its direction. From now on it belongs to the reflector, and its
  // old caster can be hit.
  EXPECT_EQ(spell.sourceCharacter.Get(), &reflector);
  EXPECT_FLOAT_EQ(spell.projectileSpeed, 30.0f);
  EXPECT_TRUE(reflector.received.empty());
  // It was cast along +z, so a z close to -1 means it has turned right round.
  EXPECT_LT(spell.forwardVector.z, -0.99f);
  level.Frames(40);
  ASSERT_EQ(caster.received.size(), 1u);
}

TEST_F(SpellTest, SpellHomesOnlyOntoLivingHostileEnemies) {
  struct Case {
    const char* name;
    bool friendly;
    bool alive;
    bool homes;
  };
  const Case cases[] = {{"hostile", false, true, true}, {"pet", true, true, false}, {"dead", false, false, false}};
  PlayerCharacter& hero = level.AddHero({-40, 0, 0});
  for (const Case& c : cases) {
    TargetEnemy& enemy = level.AddTarget(c.name, {-34, 0, 8}, 0.0f, false);
    enemy.friendly = c.friendly;
    enemy.isAlive = c.alive;
    auto& spell = Cast(&hero, {-40, 1, 0}, 0.0f);
    // Slowed down so that three frames are enough to turn the spell but far too few to reach the
    // enemy.
    spell.projectileSpeed = 1.0f;
    spell.ConfigureHomingTarget(&enemy.transform(), 16.0f, 60.0f, nullptr);
    level.Frames(3);
    EXPECT_EQ(spell.homing.Target() != nullptr, c.homes) << c.name;
    // The enemy stands at x = -34 and the spell starts at x = -40 heading along z. Flying straight
    // keeps x at 0, so a positive x can only come from homing.
    EXPECT_EQ(spell.forwardVector.x > 0.0f, c.homes) << c.name;
    spell.DestroyProjectile();
  }
}

TEST(MageFireball, AtAWallBurnsTheLastCellBeforeIt) {
  struct Case {
    const char* name;
    engine::Vec3 start;
    bool burns;
    float groundZ;
  };
  const Case cases[] = {{"wall at the east end", {6, 1, 20}, true, 28.0f},
                        {"no cell before the wall", {-40, 1, 20}, false, 0.0f}};
  for (const Case& c : cases) {
    ProjectileLevel hall;
    PlayerCharacter& hero = hall.AddHero({6, 0, 2});
    // The second start lies away from the hall, so it gets a wall of its own to end the flight.
    if (c.start.x < 0) hall.Wall({-40, 0, 30});
    auto& spell = hall.Launch<FireballMageProjectileSpell>(&hero, c.start, 0.0f);
    const engine::Ref<FireballMageProjectileSpell> spellRef = &spell;
    engine::SceneObject& ground = hall.rt.CreateObject("burning ground");
    auto& aoe = ground.AddComponent<FireballBurningGround>();
    // Switched off before the spell gets it, so being active at the end shows that the spell lit
    // it.
    ground.SetActive(false);
    spell.fireGround = &ground;
    spell.aoeScript = &aoe;
    // Called last, once the ground and its script are set on the spell.
    spell.Init();
    hall.Frames(60);
    EXPECT_TRUE(Ended(spellRef)) << c.name;
    // Both spells end at a wall, but without a cell in front of it the ground stays off.
    EXPECT_EQ(ground.activeSelf(), c.burns) << c.name;
    if (c.burns) {
      EXPECT_FLOAT_EQ(ground.transform().position().z, c.groundZ) << c.name;
      EXPECT_FLOAT_EQ(ground.transform().position().x, 6.0f) << c.name;
      // The spell passes on its caster and its chance of damage over time, so the burning ground
      // works on after the spell itself is gone.
      EXPECT_EQ(aoe.sourceCharacter.Get(), &hero);
      EXPECT_EQ(aoe.dotChance, FireballSkill::DotChance);
    }
  }
}

}  // namespace
}  // namespace game::test
