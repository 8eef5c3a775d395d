// The projectile base and its thrown kinds, flown through the engine frame by frame.
#include <cmath>
#include <gtest/gtest.h>

#include "combat/ThrownProjectiles.h"
#include "combat/tests/ProjectileTestLevel.h"

namespace game::test {
namespace {

// The base flight with a recorded effect.
class PlainProjectile : public CustomProjectile {
 public:
  // Parallel lists: effects[i] and effectTimes[i] come from the same call. A null target is
  // recorded too, which is how a test tells an end without a victim from no end at all.
  std::vector<CustomCharacter*> effects;
  std::vector<float> effectTimes;
  void DoEffectOnHit(CustomCharacter* target) override {
    effects.push_back(target);
    effectTimes.push_back(engine::Time::time());
  }
};

// Only x and z count: +z gives 0, +x gives 90 and -x gives -90 degrees, whatever the pitch.
float HeadingDegrees(engine::Vec3 v) { return std::atan2(v.x, v.z) * engine::Mathf::Rad2Deg; }

// GoogleTest builds a new fixture for each test, so no character, crate or projectile is carried
// over from one test to the next.
class ProjectileTest : public testing::Test {
 protected:
  ProjectileLevel level;
};

TEST_F(ProjectileTest, HammerDamagesEveryCrateItCrossesAndEndsOnTheEnemy) {
  PlayerCharacter& hero = level.AddHero({6, 0, 2});
  TestCrate& first = level.AddCrate({6, 0, 8});
  TestCrate& second = level.AddCrate({6, 0, 12});
  TargetEnemy& enemy = level.AddTarget("Goblin", {6, 0, 18});
  auto& hammer = level.Launch<HammerProjectile>(&hero, {6, 1, 3}, 0.0f, 150);
  // Taken while the hammer flies, because the engine may free it during the frames below. The
  // reference then reads as null, whereas the plain C++ reference would dangle.
  engine::Ref<engine::SceneObject> object = &hammer.sceneObject();

  level.Frames(60);

  EXPECT_EQ(first.hits, 1);
  EXPECT_EQ(second.hits, 1);
  ASSERT_EQ(enemy.received.size(), 1u);
  // The attack was launched at 150 percent, so a 0 here also shows that the percentage is not
  // handed on as a bonus.
  EXPECT_EQ(enemy.received[0].bonus, 0);  // no Warden, no Hammer Throw bonus
  EXPECT_TRUE(enemy.inCombat);
  EXPECT_TRUE(hero.inCombat);
  EXPECT_EQ(object.Get(), nullptr);
}

// Far outside the hall at x = -40 and slowed to 1 unit per second, the hammer moves about 5 units
// and meets nothing, so only its age can end it.
TEST_F(ProjectileTest, HammerStillFlyingAfterItsLifetimeGoesWithoutEffect) {
  auto& hammer = level.Launch<HammerProjectile>(nullptr, {-40, 1, 0}, 0.0f);
  hammer.projectileSpeed = 1.0f;
  engine::Ref<engine::SceneObject> object = &hammer.sceneObject();
  // 299 frames are 4.98 s and the two further ones make 5.02 s, so the two checks bracket a
  // lifetime of five seconds.
  level.Frames(299);
  ASSERT_NE(object.Get(), nullptr);
  EXPECT_FALSE(hammer.destroyCalled);
  level.Frames(2);
  EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(ProjectileTest, NetRootsItsVictimAndFollowsIt) {
  PlayerCharacter& hero = level.AddHero({6, 0, 2});
  TestCrate& crate = level.AddCrate({6, 0, 6});
  TargetEnemy& enemy = level.AddTarget("Goblin", {6, 0, 10});
  auto& net = level.Launch<NetProjectile>(&hero, {6, 1, 3}, 0.0f);
  net.rootDuration = 2.0f;
  engine::Ref<engine::SceneObject> object = &net.sceneObject();

  level.Frames(30);
  EXPECT_EQ(crate.hits, 0);  // the net flies through destructibles
  ASSERT_TRUE(enemy.rooted);
  EXPECT_TRUE(enemy.received.empty());

  // The test moves the victim itself, 2 units along both x and z, so a net that stayed where it
  // hit would fail both position checks.
  enemy.transform().SetPosition({8, 0, 12});
  level.Frames(1);
  ASSERT_NE(object.Get(), nullptr);
  EXPECT_FLOAT_EQ(object->transform().position().x, 8.0f);
  EXPECT_FLOAT_EQ(object->transform().position().z, 12.0f);

  // Together with the frame above, 121 frames or 2.02 s have passed since the root was seen. That
  // outlasts the 2 s root whichever of the first 30 frames the hit fell in.
  level.Frames(120);
  EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(ProjectileTest, NetReleasesADyingVictimAndGoesAtOnce) {
  PlayerCharacter& hero = level.AddHero({6, 0, 2});
  TargetEnemy& enemy = level.AddTarget("Goblin", {6, 0, 10});
  auto& net = level.Launch<NetProjectile>(&hero, {6, 1, 3}, 0.0f);
  // The whole test runs 32 frames, about 0.53 s. A root of 5 s cannot run out in that time, so the
  // release must come from the victim's death.
  net.rootDuration = 5.0f;
  engine::Ref<engine::SceneObject> object = &net.sceneObject();
  level.Frames(30);
  ASSERT_TRUE(enemy.rooted);
  enemy.isAlive = false;
  level.Frames(2);
  EXPECT_FALSE(enemy.rooted);
  EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(ProjectileTest, NetThatTouchesAWallGoesWithoutRooting) {
  PlayerCharacter& hero = level.AddHero({6, 0, 2});
  auto& net = level.Launch<NetProjectile>(&hero, {6, 1, 24}, 0.0f);
  engine::Ref<engine::SceneObject> object = &net.sceneObject();
  level.Frames(30);
  EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(ProjectileTest, EnemyNetIgnoresEnemiesAndCatchesTheHero) {
  PlayerCharacter& hero = level.AddHero({6, 0, 20});
  // AddTarget gives enemies a hit box by default; the hero gets one here so that the net has
  // something to touch.
  ProjectileLevel::AddHitbox(hero);
  TargetEnemy& thrower = level.AddTarget("Thrower", {6, 0, 2});
  TargetEnemy& other = level.AddTarget("Other", {6, 0, 10});
  auto& net = level.Launch<NetProjectile>(&thrower, {6, 1, 3}, 0.0f);
  net.enemyProjectile = true;
  // The hit comes only after the flight from z = 3 to the hero at z = 20, so a root of 1 s still
  // holds when the 60 frames, also 1 s, are over.
  net.rootDuration = 1.0f;
  level.Frames(60);
  EXPECT_FALSE(other.rooted);
  EXPECT_TRUE(hero.rooted);
}

TEST_F(ProjectileTest, RangeFalloffStartsPastTheReliableRangeAndEndsTheFlight) {
  PlayerCharacter& hero = level.AddHero({6, 0, 2});
  const engine::Vec3 launch{-40, 1, 0};
  auto& p = level.Launch<PlainProjectile>(&hero, launch, 0.0f);
  // Distance is counted from the launch point and 16 is the reliable range. At 20 units per second
  // a frame covers a third of a unit, so the fall is due after about 48 frames, well inside the
  // loop's limit of 200.
  p.ConfigureRangeFalloff(launch, 0.0f, 16.0f);
  float lastDistance = 0.0f;
  int frames = 0;
  while (!p.rangeFalloff.started && frames < 200) {
    // Measured before the frame runs, so when the loop ends this is the distance from which the
    // step that began the fall set out.
    lastDistance = HorizontalDistance(p.transform().position(), launch);
    level.Frames(1);
    ++frames;
  }
  ASSERT_TRUE(p.rangeFalloff.started);
  // The step that began the fall started beyond 16 units; the one before had not.
  EXPECT_GT(lastDistance, 16.0f);
  // Taking back one frame's flight bounds the start from the other side: lastDistance must lie
  // above 16 and at most at about 16.33.
  EXPECT_LE(lastDistance - 20.0f * kProjectileFrame, 16.0f);
  const float startedAt = engine::Time::time();
  const float planned = p.rangeFalloff.fallTime;
  // 28 / 37 is about 0.757 s.
  EXPECT_NEAR(planned, 28.0f / (1.85f * 20.0f), 1e-4f);

  // The frame limit turns a fall that never ends into a failed assertion instead of an endless
  // loop.
  for (int i = 0; i < 200 && p.effects.empty(); ++i) level.Frames(1);
  ASSERT_EQ(p.effects.size(), 1u);
  EXPECT_EQ(p.effects[0], nullptr);
  // The effect must wait for the planned fall and 0.3 s more, about 1.06 s in all. One frame is
  // allowed off because time moves in steps of 1/60 s.
  EXPECT_GT(p.effectTimes[0] - startedAt, planned + 0.3f - kProjectileFrame);
  EXPECT_FALSE(p.triggerEnabled);
  // Braked to 85 percent of its speed.
  EXPECT_NEAR(p.fallSpeedScale, 0.85f, 1e-3f);
  // The impact is queued 2 units behind the projectile.
  const auto& alerts = level.registry->PendingProjectileAlerts();
  ASSERT_FALSE(alerts.empty());
  const auto& last = alerts.back();
  EXPECT_NEAR(HorizontalDistance(last.impact, last.incomingOrigin), 2.0f, 1e-3f);
}

TEST_F(ProjectileTest, FalloffWithoutSpeedNeverStarts) {
  auto& still = level.Launch<PlainProjectile>(nullptr, {-40, 1, 0}, 0.0f);
  still.projectileSpeed = 0.0f;
  // The origin lies 20 units behind the projectile, already past the range of 16, so the missing
  // speed is the only thing that holds the fall back.
  still.ConfigureRangeFalloff({-60, 1, 0}, 0.0f, 16.0f);
  level.Frames(10);
  EXPECT_FALSE(still.rangeFalloff.started);
  EXPECT_EQ(still.transform().position(), (engine::Vec3{-40, 1, 0}));

  engine::Vec3 v{0.0005f, 0, 0};
  ProjectileRangeFalloff slow;
  slow.Configure({0, 0, 0}, 0.0f, 1.0f, 1.0f);
  // Five units out with a range of 1, but at 0.0005 units per second the step declines. The
  // falloff stays active without having started.
  EXPECT_FALSE(slow.Step({5, 1, 0}, v, kProjectileFrame, 0.0f));
  EXPECT_TRUE(slow.active);
  EXPECT_FALSE(slow.started);
}

TEST_F(ProjectileTest, HomingTurnsAtMostTheTurnRatePerFrameAndKeepsThePitch) {
  PlayerCharacter& hero = level.AddHero({-40, 0, 0});
  engine::SceneObject& target = level.rt.CreateObject("target");
  target.transform().SetPosition({-30, 1, 6});
  auto& p = level.Launch<PlainProjectile>(&hero, {-40, 1, 0}, 0.0f);
  // Slow enough to stay clear of the target: 41 frames at 4 units per second cover about 2.7 of
  // the 11.7 units between them, so the turn is still going on at the last check.
  p.projectileSpeed = 4.0f;
  // 60 degrees per second is 1 degree per frame of 1/60 s, the figure checked below. The hero
  // stands 11.7 units from the target, inside the range of 16.
  p.ConfigureHomingTarget(&target.transform(), 16.0f, 60.0f, nullptr);
  level.Frames(1);
  float previous = HeadingDegrees(p.forwardVector);
  float largest = 0.0f;
  for (int i = 0; i < 40; ++i) {
    level.Frames(1);
    const float heading = HeadingDegrees(p.forwardVector);
    largest = std::max(largest, std::fabs(heading - previous));
    EXPECT_FLOAT_EQ(p.forwardVector.y, 0.0f);
    previous = heading;
  }
  // The two checks differ in purpose: this one shows that the full turn rate is used, the next
  // that it is not exceeded.
  EXPECT_NEAR(largest, 1.0f, 1e-3f);
  EXPECT_LE(largest, 1.0f + 1e-4f);
  EXPECT_NE(p.homing.Target(), nullptr);

  // Out of the shooter's reliable range for one frame: the homing is gone for good.
  target.transform().SetPosition({-20, 1, 6});
  level.Frames(1);
  EXPECT_EQ(p.homing.Target(), nullptr);
  // Back at 11.7 units the target would qualify again, so a null here shows that the loss is not
  // undone.
  target.transform().SetPosition({-30, 1, 6});
  level.Frames(1);
  EXPECT_EQ(p.homing.Target(), nullptr);
}

TEST(ProjectileHoming, TurnTowardsTargetTable) {
  struct Case {
    engine::Vec3 current, target;
    float maxDegrees;
    float heading;  // expected, degrees from +z towards +x
    float y;
  };
  // A unit direction pitched 20 degrees upwards, about 0.342 up and 0.940 forward. Its row aims at
  // a target with y = 5 to show that the target's height does not change the pitch.
  const float pitch = std::sin(20.0f * engine::Mathf::Deg2Rad);
  const float flat = std::cos(20.0f * engine::Mathf::Deg2Rad);
  const Case cases[] = {
      {{0, 0, 1}, {1, 0, 0}, 1.0f, 1.0f, 0.0f},     // a step of the allowed turn
      {{0, 0, 1}, {-1, 0, 0}, 1.0f, -1.0f, 0.0f},   // either way
      {{0, 0, 1}, {0.01f, 0, 1}, 5.0f, 0.573f, 0.0f},  // reaches a near target exactly
      {{0, pitch, flat}, {1, 5, 0}, 10.0f, 10.0f, pitch},  // the pitch stays
      {{0, 1, 2}, {1, 0, 0}, 10.0f, 10.0f, 1.0f / std::sqrt(5.0f)},  // also for a direction not of length 1
      {{0, 2, 2}, {-1, 0, 0}, 90.0f, -90.0f, std::sqrt(0.5f)},
      {{0, 0, 1}, {1, 0, 0}, -3.0f, 0.0f, 0.0f},    // a negative turn is none
  };
  for (const Case& c : cases) {
    const engine::Vec3 r = CustomProjectile::TurnTowardsHomingTarget(c.current, c.target, c.maxDegrees);
    EXPECT_NEAR(HeadingDegrees(r), c.heading, 1e-3f) << c.maxDegrees;
    // The expected y is that of the normalised input: {0, 1, 2} has length sqrt(5), so its y
    // becomes 0.447.
    EXPECT_NEAR(r.y, c.y, 1e-5f);
    EXPECT_NEAR(r.Magnitude(), 1.0f, 1e-5f);
  }
  // Straight up or down has no heading to turn.
  EXPECT_EQ(CustomProjectile::TurnTowardsHomingTarget({0, 2, 0}, {1, 0, 0}, 5.0f), (engine::Vec3{0, 1, 0}));
}

TEST_F(ProjectileTest, SecondDestroyDoesNothingAndFriendsNeverHitEachOther) {
  PlayerCharacter& hero = level.AddHero({6, 0, 2});
  TargetEnemy& pet = level.AddTarget("Pet", {6, 0, 10});
  // Set before the launch, since Launch settles which friendly colliders the projectile ignores.
  pet.friendly = true;
  auto& p = level.Launch<PlainProjectile>(&hero, {6, 1, 3}, 0.0f);
  // At the base speed of 20 units per second half a second carries it from z = 3 to about z = 13,
  // past the pet at z = 10. No effect therefore means it flew through.
  level.Frames(30);
  EXPECT_TRUE(p.effects.empty());
  p.DestroyProjectile();
  EXPECT_TRUE(p.destroyCalled);
  // Called with no frame in between, while the object still exists; after a frame the engine may
  // have freed it.
  p.DestroyProjectile();
  level.Frames(1);
}

TEST_F(ProjectileTest, TrapSpearHitsAnyCharacterAndMayBeBlocked) {
  TargetEnemy& enemy = level.AddTarget("Goblin", {6, 0, 10});
  // Without a shooter the spear counts as a trap's and may be blocked; the one with a thrower
  // further down may not.
  auto& spear = level.Launch<SpearProjectile>(nullptr, {6, 1, 3}, 0.0f);
  const engine::Ref<SpearProjectile> spearRef = &spear;
  EXPECT_TRUE(spear.IsBlockableTrapProjectile());
  level.Frames(30);
  EXPECT_EQ(enemy.received.size(), 0u);  // trap damage goes through the trap entry
  EXPECT_TRUE(Ended(spearRef));

  TargetEnemy& thrower = level.AddTarget("Thrower", {10, 0, 2});
  auto& thrown = level.Launch<SpearProjectile>(&thrower, {10, 1, 3}, 0.0f);
  EXPECT_FALSE(thrown.IsBlockableTrapProjectile());
}

TEST_F(ProjectileTest, ThinWallFlightHitsACrateAndAnEnemyOnOneFramesPath) {
  PlayerCharacter& hero = level.AddHero({6, 0, 2}, 0.0f, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  // Guards the setup: under another control scheme the frame below would not exercise the thin
  // wall flight.
  ASSERT_TRUE(CustomUtils::UsesSchemeEightThinProjectileWalls(&hero));
  TestCrate& crate = level.AddCrate({6, 0, 8});
  TargetEnemy& enemy = level.AddTarget("Goblin", {6, 0, 12});
  auto& hammer = level.Launch<HammerProjectile>(&hero, {6, 1, 4}, 0.0f);
  const engine::Ref<HammerProjectile> hammerRef = &hammer;
  // Twelve units in one frame: from in front of the crate to past the enemy.
  hammer.projectileSpeed = 12.0f / kProjectileFrame;
  // The hammer goes from z = 4 to z = 16 in this step. Its 0.4 wide volume touches neither the
  // crate at 8 nor the enemy at 12 at either end, so both hits must come from checking the path
  // between.
  level.Frames(1);
  EXPECT_EQ(crate.hits, 1);
  ASSERT_EQ(enemy.received.size(), 1u);
  EXPECT_TRUE(Ended(hammerRef));
}

TEST_F(ProjectileTest, ThinWallFlightStopsAtAWallItsFramePathCrosses) {
  PlayerCharacter& hero = level.AddHero({6, 0, 2}, 0.0f, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  // Behind the end wall, on the frame's path: only a hammer that flew through the wall hits it.
  TargetEnemy& beyond = level.AddTarget("Beyond", {6, 0, 32});
  auto& plain = level.Launch<HammerProjectile>(&hero, {6, 1, 26}, 0.0f);
  const engine::Ref<HammerProjectile> plainRef = &plain;
  // Unhindered, the step would end at z = 34, beyond both the wall and the enemy at z = 32.
  plain.projectileSpeed = 8.0f / kProjectileFrame;  // through the end wall in one frame
  level.Frames(1);
  EXPECT_TRUE(Ended(plainRef));
  // Ended is also true once the object is freed, so the position is read only if the hammer still
  // exists. It must then lie on the hall's side of the wall.
  if (plainRef) {
    EXPECT_LT(plainRef->transform().position().z, 29.0f);
  }
  EXPECT_TRUE(beyond.received.empty());
}

// ---- The rock ----

class RockTest : public ProjectileTest {};

TEST_F(RockTest, GridEnemyThrowsAlongItsFacingAtItsDistanceToTheHero) {
  struct Case {
    Orientation facing;
    engine::Vec3 direction;
  };
  const Case cases[] = {{Orientation::NORTH, {-1, 0, 0}},
                        {Orientation::SOUTH, {1, 0, 0}},
                        {Orientation::EAST, {0, 0, 1}},
                        {Orientation::WEST, {0, 0, -1}}};
  PlayerCharacter& hero = level.AddHero({6, 0, 14});
  TargetEnemy& thrower = level.AddTarget("Thrower", {6, 0, 2});
  const float d = CustomUtils::Distance(&hero, &thrower);
  for (const Case& c : cases) {
    thrower.orientation = c.facing;
    // Each rock is launched with the same yaw of 0, so the four different directions can come only
    // from the thrower's orientation.
    auto& rock = level.Launch<RockProjectile>(&thrower, {-40, 3, 0}, 0.0f);
    level.Frames(1);
    EXPECT_EQ(rock.initialVelocity, c.direction * d) << static_cast<int>(c.facing);
  }
}

TEST_F(RockTest, SchemeEightRockComesDownOnItsTargetsBodyCentre) {
  level.AddHero({2, 0, 2}, 0.0f, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  TargetEnemy& thrower = level.AddTarget("Thrower", {6, 0, 4});
  // No hit box, so the arc can be followed through the target's place.
  TargetEnemy& target = level.AddTarget("Target", {6, 0, 16}, 0.0f, false);
  ProjectileLevel::Ai(thrower).targetCharacter = &target;
  const engine::Vec3 start{6, 2.5f, 5};
  auto& rock = level.Launch<RockProjectile>(&thrower, start, 0.0f);
  const engine::Ref<RockProjectile> rockRef = &rock;
  // The flight below is meaningful only if the thrower fights under this scheme, so the test stops
  // here otherwise.
  ASSERT_TRUE(ProjectileLevel::Ai(thrower).UsesSchemeEightCombat());

  // Where the arc comes down through the target's body centre, 1.1 above its feet.
  float crossing = -100.0f;
  engine::Vec3 last = start;
  for (int i = 0; i < 300 && crossing == -100.0f && !Ended(rockRef); ++i) {
    level.Frames(1);
    // The frame just run may have freed the rock, so the reference is tested again before its
    // position is read.
    if (!rockRef) break;
    const engine::Vec3 now = rockRef->transform().position();
    // Interpolates z between two frames at the height 1.1. Falling from y 1.3 at z 15.8 to y 0.9
    // at z 16.2, it is halfway there, which gives 16.0.
    if (last.y >= 1.1f && now.y < 1.1f) crossing = last.z + (now.z - last.z) * (last.y - 1.1f) / (last.y - now.y);
    last = now;
  }
  // Thrown flat, it comes down there within one frame's flight of the target's centre.
  ASSERT_TRUE(rockRef) << "the rock ended before it came down";
  EXPECT_FLOAT_EQ(rockRef->initialVelocity.y, 0.0f);
  EXPECT_NEAR(crossing, 16.0f, 0.25f);
}

TEST_F(RockTest, RockHitCountsTheAttacksPercentageOnce) {
  level.AddHero({2, 0, 2}, 0.0f, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  TargetEnemy& thrower = level.AddTarget("Thrower", {6, 0, 4});
  TargetEnemy& target = level.AddTarget("Target", {6, 0, 16});
  ProjectileLevel::Ai(thrower).targetCharacter = &target;
  const engine::Ref<RockProjectile> rock = &level.Launch<RockProjectile>(&thrower, {6, 2.5f, 5}, 0.0f, 150);
  level.Frames(120);
  ASSERT_EQ(target.received.size(), 1u);
  // The attack carries 150 percent; if that also came through as a bonus the percentage would
  // count twice, and this would not be 0.
  EXPECT_EQ(target.received[0].bonus, 0);
  EXPECT_TRUE(Ended(rock));
}

TEST_F(RockTest, LaunchSpeedBounds) {
  auto& rock = level.Launch<RockProjectile>(nullptr, {-40, 3, 0}, 0.0f);
  // Two different inputs give exactly 0.5, the lower bound of the launch speed. The far throw
  // below must land above 30 and no higher than 60.
  EXPECT_EQ(rock.SolveSchemeEightLaunchSpeed(0.05f, 1.0f), 0.5f);
  EXPECT_EQ(rock.SolveSchemeEightLaunchSpeed(0.01f, 5.0f), 0.5f);
  const float far = rock.SolveSchemeEightLaunchSpeed(40.0f, 0.05f);
  EXPECT_GT(far, 30.0f);
  EXPECT_LE(far, 60.0f);
  // Infinity equals itself, so an exact comparison works here, while a check by difference would
  // yield NaN.
  EXPECT_EQ(rock.SimulateDropAt(0.01f, 100.0f), std::numeric_limits<float>::infinity());
}

}  // namespace
}  // namespace game::test
