// Spell rays: impact effects where a ray meets the level, the delayed first ray, the chain
// lightning's stretched ray and the enemies' beam through every character up to a wall.
#include <gtest/gtest.h>

#include "combat/SpellRaycasts.h"
#include "combat/WardenCharacter.h"
#include "combat/WardenSkills.h"
#include "combat/tests/RangedShotTestLevel.h"
#include "enemies/MonsterBehaviours.h"
#include "engine/render/BeamEffect.h"
#include "engine/render/Render.h"

namespace game::test {
namespace {

class SpellRaycastTest : public testing::Test {
 protected:
  ProjectileLevel level;
  // An asset and not an object in the scene, so a search by name finds nothing until a ray has
  // placed a copy.
  engine::SceneObject& spark = level.rt.CreateAsset("spark");

  void SetUp() override { spark.AddComponent<engine::ParticleSystem>().main.startColor = {1, 0, 0, 1}; }

  // A ray effect at hero height looking east, down the hall to its east wall.
  template <class Ray>
  Ray& Effect(float delay, float hue = -1.0f) {
    engine::SceneObject& o = level.rt.CreateObject("ray");
    // Inactive until the effect list, delay and hue are set: switching the object on starts the
    // first ray or its delay, which would otherwise use the defaults.
    o.SetActive(false);
    o.transform().SetPosition({6, 1, 2});
    Ray& ray = o.AddComponent<Ray>();
    ray.Effects.emplace_back(&spark);
    ray.TimeDelay = delay;
    ray.HUE = hue;
    o.SetActive(true);
    return ray;
  }
  // Finds the impact by its name alone and gives null before the first one. A test that makes a
  // second impact has to rename the first.
  engine::SceneObject* Impact() { return level.rt.FindByName("spark"); }
};

TEST_F(SpellRaycastTest, TheFirstRayRunsAtStartOrAfterItsDelay) {
  Effect<CustomRaycastCollision>(0.0f);
  level.Frames(1);
  ASSERT_NE(Impact(), nullptr);
  // The east wall's face at z = 29.
  EXPECT_NEAR(Impact()->transform().position().z, 29.0f, 1e-4f);
}

TEST_F(SpellRaycastTest, ADelayedFirstRayWaitsItsTime) {
  Effect<CustomRaycastCollision>(0.5f);
  level.Frames(25);
  // A delay of 0.5 s has not run out after 25 frames but has after 35.
  EXPECT_EQ(Impact(), nullptr);
  level.Frames(10);
  EXPECT_NE(Impact(), nullptr);
}

TEST_F(SpellRaycastTest, EffectsKeepTheirColoursUnlessAHueIsSet) {
  Effect<CustomRaycastCollision>(0.0f);
  level.Frames(1);
  ASSERT_NE(Impact(), nullptr);
  EXPECT_EQ(Impact()->GetComponent<engine::ParticleSystem>()->main.startColor, (engine::Color{1, 0, 0, 1}));
  // Renamed so that the next search finds the new impact and not this one.
  Impact()->SetName("old");
  // Hue runs from 0 to 1, so 0.5 is the opposite side of the colour circle: red (1, 0, 0) becomes
  // cyan (0, 1, 1). The default of -1 leaves the colours alone.
  Effect<CustomRaycastCollision>(0.0f, 0.5f);
  level.Frames(1);
  ASSERT_NE(Impact(), nullptr);
  const engine::Color c = Impact()->GetComponent<engine::ParticleSystem>()->main.startColor;
  EXPECT_NEAR(c.r, 0.0f, 1e-5f);
  EXPECT_NEAR(c.g, 1.0f, 1e-5f);
  EXPECT_NEAR(c.b, 1.0f, 1e-5f);
}

TEST_F(SpellRaycastTest, AChainLightningRayStretchesToItsTargetPoint) {
  engine::SceneObject& o = level.rt.CreateObject("chain ray");
  o.transform().SetPosition({6, 1, 2});
  auto& ray = o.AddComponent<ChainLightningRaycast>();
  ray.targetPosition = {6, 1, 8};
  // Called after the target point is set, since length and direction are worked out from it.
  ray.Init();
  // From z = 2 to z = 8 is a distance of 6. The same number goes into the local x scale, while the
  // object's forward axis turns towards the target.
  EXPECT_FLOAT_EQ(ray.RaycastDistance, 6.0f);
  EXPECT_FLOAT_EQ(o.transform().localScale().x, 6.0f);
  EXPECT_NEAR(engine::Vec3::Dot(o.transform().forward(), {0, 0, 1}), 1.0f, 1e-5f);
}

class BeamTest : public SpellRaycastTest {
 protected:
  // Stands at z = 0, behind the point at z = 2 where the rays start, so the beam leads away from
  // it.
  EnemyCharacter& caster = level.AddTarget<EnemyCharacter>("Cyclops", {6, 0, 0});
};

TEST_F(BeamTest, TheBeamHitsEveryoneInFrontOfTheWallInOrderAndNoOneBehindIt) {
  ShotTarget& nearer = level.AddTarget<ShotTarget>("Nearer", {6, 0, 6});
  ShotTarget& farther = level.AddTarget<ShotTarget>("Farther", {6, 0, 12});
  // Put between the second and third target, so what ends the beam is the wall and not the number
  // of characters already hit.
  level.Wall({6, 0, 18});
  ShotTarget& behind = level.AddTarget<ShotTarget>("Behind", {6, 0, 22});
  auto attack = std::make_shared<CustomAttack>();
  attack->name = "Laser Eye";
  attack->damagePercentage = 120;
  caster.usedAttack = attack;
  auto& beam = Effect<SpellBeamRaycast>(0.0f);
  beam.sourceCharacter = &caster;
  beam.attack = attack;
  // Called directly without stepping a frame, so the hit is there at once.
  beam.UpdateRaycast();
  // Stops the test on a miss, because the first entry is read below.
  ASSERT_EQ(nearer.received.size(), 1u);
  ASSERT_EQ(farther.received.size(), 1u);
  EXPECT_TRUE(behind.received.empty());
  EXPECT_EQ(nearer.received[0].percentage, 120);
  // A second call of the caster hits again.
  beam.UpdateRaycast();
  EXPECT_EQ(nearer.received.size(), 2u);
}

TEST_F(BeamTest, AStunnedCasterHitsNoOne) {
  ShotTarget& target = level.AddTarget<ShotTarget>("Target", {6, 0, 6});
  auto& beam = Effect<SpellBeamRaycast>(0.0f);
  beam.sourceCharacter = &caster;
  beam.attack = std::make_shared<CustomAttack>();
  // Set after the beam was built and just before the ray, so the stun has to be checked when the
  // ray runs.
  caster.stunned = true;
  beam.UpdateRaycast();
  EXPECT_TRUE(target.received.empty());
}

TEST_F(BeamTest, ADelayedBeamRunsItsFirstRayLater) {
  ShotTarget& target = level.AddTarget<ShotTarget>("Target", {6, 0, 6});
  // Only the caster's own attack is given; the beam's attack field is left unset in this test.
  caster.usedAttack = std::make_shared<CustomAttack>();
  engine::SceneObject& o = level.rt.CreateObject("beam");
  o.SetActive(false);
  o.transform().SetPosition({6, 1, 2});
  auto& beam = o.AddComponent<SpellBeamRaycast>();
  beam.sourceCharacter = &caster;
  beam.TimeDelay = 0.5f;
  o.SetActive(true);
  level.Frames(2);
  // Switching the beam off and on again in the middle of its delay must not bring the ray early or
  // queue a second one: there is no hit after 20 more frames and exactly one after 40.
  o.SetActive(false);
  o.SetActive(true);
  level.Frames(20);
  EXPECT_TRUE(target.received.empty());
  level.Frames(20);
  EXPECT_EQ(target.received.size(), 1u);
}

// The cyclops' laser as its clip fires it: the ray event runs the beam's ray part, which strikes
// the Warden down the hall, unless he raised his shield less than 0.3 s ago and knows Shield
// Reflect: then the laser goes back into the cyclops.
TEST(CyclopsLaser, TheRayEventStrikesTheWardenUnlessHisPerfectBlockReflectsIt) {
  struct Case {
    const char* name;
    float blockedAgo;
    bool reflected;
  };
  // The two ages lie on either side of the 0.3 s window: 0.1 s still reflects, 0.5 s does not.
  for (const Case c : {Case{"in the perfect-block window", 0.1f, true}, Case{"after it", 0.5f, false}}) {
    SCOPED_TRACE(c.name);
    RangedShotLevel<WardenCharacter> level;
    engine::LogCapture log;
    WardenCharacter& warden = *level.hero;
    ProjectileLevel::AddHitbox(warden);
    level.Learn<ShieldReflectSkill>(Skill::WARDEN__SHIELD_REFLECT, 1);
    // The cyclops stands down the hall, facing the Warden; its laser leaves at eye height.
    ShotTarget& cyclops = level.AddTarget<ShotTarget>("Cyclops", {6, 0, 16}, 180.0f);
    // Off while the laser, its beam and the script are joined together, so the script first
    // becomes active with all its references set.
    cyclops.sceneObject().SetActive(false);
    engine::SceneObject& laser = level.rt.CreateObject("laser");
    laser.transform().SetParent(&cyclops.transform(), false);
    laser.transform().SetLocalPosition({0, 1, 0.8f});
    auto& effect = laser.AddComponent<engine::BeamEffect>();
    laser.AddComponent<SpellBeamRaycast>();
    auto& script = cyclops.sceneObject().AddComponent<CyclopsScript>();
    script.character = &cyclops;
    script.redLaserSpell = &effect;
    cyclops.sceneObject().SetActive(true);
    auto attack = std::make_shared<CustomAttack>();
    attack->name = "Laser Eye";
    attack->damagePercentage = 120;
    cyclops.usedAttack = attack;
    level.Frames(2);

    // The perfect block needs the shield up, the manual touch and a recent time. The time is set
    // back from now by the age in the case, after the frames have run, so those do not add to it.
    warden.blocking = true;
    level.controller->perfectBlockManualTouch = true;
    level.controller->perfectBlockTime = engine::Time::time() - c.blockedAgo;
    // Checks the setup before the laser fires, so a wrong window shows up here and not as a
    // puzzling hit count below.
    EXPECT_EQ(warden.ShouldReflectSpell(), c.reflected);
    engine::AnimationEvent ray;
    ray.functionName = "RaycastRedLaserSpell";
    ASSERT_TRUE(script.OnAnimationEvent(ray));
    // One event makes one raycast, so the hits below come from a single ray.
    EXPECT_EQ(effect.raycasts(), 1);
    // The ray meets the Warden in both cases. The block changes only who takes the damage.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "RAYCAST HIT CHARACTER Hero"));
    // Reflected, the cyclops receives its own laser once; otherwise it receives nothing.
    EXPECT_EQ(cyclops.received.size(), c.reflected ? 1u : 0u);
  }
}

}  // namespace
}  // namespace game::test
