// Rigid bodies in fixed steps, and the layer table.
#include <gtest/gtest.h>

#include "Scene.h"

namespace {

using engine::ForceMode;
using engine::LayerMask;
using engine::Physics;
using engine::Rigidbody;
using engine::Vec3;

TEST(Rigidbody, FallsUnderGravityInFixedSteps) {
  engine::Runtime rt;
  auto& o = rt.CreateObject("arrow");
  o.transform().SetPosition({0, 10, 0});
  auto& body = o.AddComponent<Rigidbody>();
  int steps = 0;
  Physics::World().fixedStep.Add([&](float) { ++steps; }, nullptr);
  rt.StepFrames(50, 0.02f);
  EXPECT_EQ(steps, 50);
  // v after n steps is -g n dt; the position sums the velocities of each step.
  EXPECT_NEAR(body.velocity().y, -9.81f, 1e-4f);
  EXPECT_NEAR(o.transform().position().y, 10.0f - 9.81f * 0.02f * 0.02f * (50 * 51 / 2), 1e-3f);

  // Frames longer than a step run several steps; shorter ones wait for the next whole step.
  steps = 0;
  rt.Step(0.05f);
  EXPECT_EQ(steps, 2);
  rt.Step(0.01f);
  EXPECT_EQ(steps, 3);
}

TEST(Rigidbody, ForcesKinematicAndSwitches) {
  engine::Runtime rt;
  auto& o = rt.CreateObject("crate");
  auto& body = o.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetMass(2.0f);
  struct Case {
    ForceMode mode;
    Vec3 force;
    float velocityAfterOneStep;
  } cases[] = {
      {ForceMode::Force, {10, 0, 0}, 10.0f / 2.0f * 0.02f},
      {ForceMode::Acceleration, {10, 0, 0}, 10.0f * 0.02f},
      {ForceMode::Impulse, {10, 0, 0}, 5.0f},
      {ForceMode::VelocityChange, {10, 0, 0}, 10.0f},
  };
  for (const auto& c : cases) {
    body.SetVelocity({});
    body.AddForce(c.force, c.mode);
    rt.Step(0.02f);
    EXPECT_NEAR(body.velocity().x, c.velocityAfterOneStep, 1e-6f) << static_cast<int>(c.mode);
    EXPECT_EQ(body.GetAccumulatedForce(), (Vec3{0, 0, 0}));
  }
  body.SetIsKinematic(true);
  Vec3 before = o.transform().position();
  rt.StepFrames(5, 0.02f);
  EXPECT_EQ(o.transform().position(), before);
}

TEST(Rigidbody, ExplosionPushesAwayAndFallsOffToTheRadius) {
  engine::Runtime rt;
  struct Case {
    Vec3 at;
    float radius, upwards;
    Vec3 velocity;  // after an impulse of 10 from the origin on a body of mass 2
  };
  for (const Case& c : {Case{{3, 0, 0}, 6, 0, {2.5f, 0, 0}},    // half way: half strength
                        Case{{0, 0, -1}, 0, 0, {0, 0, -5}},     // no radius: full strength anywhere
                        Case{{7, 0, 0}, 6, 0, {0, 0, 0}},       // beyond the radius
                        Case{{0, 0, 0}, 6, 0, {0, 5, 0}},       // on the centre: straight up
                        Case{{0, 0, 0}, 6, 1, {0, 5, 0}}}) {    // a lowered centre lifts
    auto& o = rt.CreateObject("shard");
    o.transform().SetPosition(c.at);
    auto& body = o.AddComponent<Rigidbody>();
    body.SetMass(2);
    body.AddExplosionForce(10, {0, 0, 0}, c.radius, c.upwards, ForceMode::Impulse);
    EXPECT_NEAR((body.velocity() - c.velocity).Magnitude(), 0.0f, 1e-5f) << c.at.x << " " << c.at.z;
  }
}

TEST(LayerMask, NamesNumbersAndMasks) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  int hitbox = LayerMask::NameToLayer("Hitbox");
  int dungeon = LayerMask::NameToLayer("Dungeon");
  ASSERT_GE(hitbox, 0);
  ASSERT_GE(dungeon, 0);
  EXPECT_EQ(LayerMask::LayerToName(hitbox), "Hitbox");
  EXPECT_EQ(LayerMask::NameToLayer("No Such Layer"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  EXPECT_EQ(LayerMask::GetMask({"Hitbox", "Dungeon", "No Such Layer"}), (1 << hitbox) | (1 << dungeon));
  {
    engine::Runtime rt;  // the names it sets end with it
    LayerMask::SetLayerName(31, "Extra");
    EXPECT_EQ(LayerMask::GetMask({"Extra"}), static_cast<int>(1u << 31));
  }
  EXPECT_EQ(LayerMask::NameToLayer("Extra"), -1);
}

TEST(LayerMatrix, IgnoreLayerCollisionIsSymmetricAndPerRuntime) {
  {
    engine::Runtime rt;
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(2, 7));
    Physics::IgnoreLayerCollision(2, 7);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(7, 2));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(2, 2));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(2, 40));
  }
  engine::Runtime fresh;
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(2, 7));
}

}  // namespace
