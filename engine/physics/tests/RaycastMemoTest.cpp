// The ray memo answers as a fresh cast would while the world changes under it: each step changes
// the scene, then the memo and an uncached cast are asked the same ray.
#include <gtest/gtest.h>

#include <functional>

#include "Scene.h"

namespace {

using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Vec3;
using namespace physics_test;

// The mask holds only this layer, so whatever sits on kOtherLayer can change without altering an
// answer.
constexpr int kWallLayer = 8;
constexpr int kOtherLayer = 9;
constexpr int kMask = 1 << kWallLayer;

// By default the ray runs from x = -5 to x = 5 and ignores triggers. The 2 m wall at the origin
// has its near face at x = -1, so it is met after 4.
struct Ray {
  Vec3 origin{-5, 0, 0}, direction{1, 0, 0};
  float distance = 10;
  QueryTriggerInteraction q = QueryTriggerInteraction::Ignore;
};

bool Cast(const Ray& r) { return Physics::Raycast(r.origin, r.direction, r.distance, kMask, r.q); }

TEST(RaycastMemo, AnswersAsAFreshCastWhileTheWorldChanges) {
  engine::Runtime rt;
  engine::BoxCollider& wall = Box(rt, "wall", {0, 0, 0}, {2, 2, 2}, engine::Quat::identity(), kWallLayer);
  engine::BoxCollider& crate = Box(rt, "crate", {0, 0, 20}, {2, 2, 2}, engine::Quat::identity(), kOtherLayer);
  engine::RaycastMemo memo;
  const Ray ray;
  // The steps build on one another: each starts from the scene the one before left, so their order
  // matters. By the time the crate comes onto the wall's layer, the wall itself has left it, and
  // from there on only the crate can be hit. At x = 8 its near face is at 7, which is 12 from the
  // start: the ray of 20 reaches it, the default one of 10 doesn't.
  struct Step {
    const char* what;
    std::function<void()> change;
    Ray ray;
    bool hit;
  } steps[] = {
      {"the wall across the ray", [] {}, ray, true},
      {"asked again", [] {}, ray, true},
      {"a collider of another layer moves", [&] { crate.transform().SetPosition({0, 0, 25}); }, ray, true},
      {"the wall moved off the ray, not yet synced", [&] { wall.transform().SetPosition({0, 5, 0}); }, ray, false},
      {"the wall back", [&] { wall.transform().SetPosition({0, 0, 0}); }, ray, true},
      {"the wall switched off", [&] { wall.SetEnabled(false); }, ray, false},
      {"the wall switched on", [&] { wall.SetEnabled(true); }, ray, true},
      {"the wall's object on another layer", [&] { wall.sceneObject().SetLayer(kOtherLayer); }, ray, false},
      {"the other layer's crate onto the wall's layer, across the ray",
       [&] {
         crate.sceneObject().SetLayer(kWallLayer);
         crate.transform().SetPosition({2, 0, 0});
       },
       ray, true},
      {"the crate a trigger", [&] { crate.SetIsTrigger(true); }, ray, false},
      {"the same ray hitting triggers", [] {}, Ray{{-5, 0, 0}, {1, 0, 0}, 10, QueryTriggerInteraction::Collide}, true},
      {"the crate solid again", [&] { crate.SetIsTrigger(false); }, ray, true},
      {"the crate farther along", [&] { crate.transform().SetPosition({8, 0, 0}); }, Ray{{-5, 0, 0}, {1, 0, 0}, 20,
       QueryTriggerInteraction::Ignore}, true},
      {"a shorter ray that stops before it", [] {}, ray, false},
      {"the crate destroyed", [&] { rt.DestroyImmediate(&crate.sceneObject()); }, ray, false},
  };
  for (const Step& step : steps) {
    step.change();
    // The memo is asked before the fresh cast, so it has to notice a move that is not yet synced
    // by itself.
    const bool remembered = memo.Raycast(step.ray.origin, step.ray.direction, step.ray.distance, kMask, step.ray.q);
    EXPECT_EQ(remembered, Cast(step.ray)) << step.what;
    // The expected answer is checked too, since memo and fresh cast could agree on a wrong one.
    EXPECT_EQ(remembered, step.hit) << step.what;
  }
}

TEST(RaycastMemo, OnlyChangesOnTheMasksLayersMoveItsRevision) {
  engine::Runtime rt;
  Box(rt, "wall", {0, 0, 0}, {2, 2, 2}, engine::Quat::identity(), kWallLayer);
  engine::BoxCollider& crate = Box(rt, "crate", {0, 0, 20}, {2, 2, 2}, engine::Quat::identity(), kOtherLayer);
  engine::PhysicsWorld& world = Physics::World();
  // Syncing first keeps the building of the scene out of the revision taken as the baseline.
  world.SyncTransforms();
  const std::uint64_t before = world.MaskRevision(kMask);
  crate.transform().SetPosition({0, 0, 30});
  world.SyncTransforms();
  EXPECT_EQ(world.MaskRevision(kMask), before);
  // The crate is still far from the wall; joining a layer of the mask is enough to change the
  // revision.
  crate.sceneObject().SetLayer(kWallLayer);
  world.SyncTransforms();
  EXPECT_NE(world.MaskRevision(kMask), before);
}

// The memo outlives the first runtime, which the inner block destroys before the second is made.
// The second world is empty, so a remembered hit would show as true.
TEST(RaycastMemo, ARayOfAnEarlierWorldIsCastAgainInANewOne) {
  engine::RaycastMemo memo;
  const Ray ray;
  {
    engine::Runtime rt;
    Box(rt, "wall", {0, 0, 0}, {2, 2, 2}, engine::Quat::identity(), kWallLayer);
    EXPECT_TRUE(memo.Raycast(ray.origin, ray.direction, ray.distance, kMask, ray.q));
  }
  engine::Runtime rt;
  EXPECT_FALSE(memo.Raycast(ray.origin, ray.direction, ray.distance, kMask, ray.q));
}

}  // namespace
