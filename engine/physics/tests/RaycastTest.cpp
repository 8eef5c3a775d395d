// Rays against hand-computed geometry: a 2 m cube at the origin, a ball, an upright capsule and
// a cube turned 45 degrees.
#include <gtest/gtest.h>

#include <cmath>

#include "Scene.h"

namespace {

using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Vec3;
using namespace physics_test;

// The shapes stand 10 m apart along x and z, so a ray along one axis through the origin can pass
// the wall and one other shape. The runtime is a member, and googletest builds a new fixture for
// each test, so no test sees another's changes.
class RaycastScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Box(rt, "wall", {0, 0, 0}, {2, 2, 2});
    Sphere(rt, "ball", {0, 0, 10}, 1.0f);
    Capsule(rt, "pillar", {0, 0, -10}, 0.5f, 3.0f);
    Box(rt, "diamond", {10, 0, 0}, {2, 2, 2}, engine::Quat::Euler(0, 45, 0));
  }
  engine::Runtime rt;
};

// For a row that expects no hit, distance and normal are not compared.
struct RayCase {
  const char* what;
  Vec3 origin, direction;
  float maxDistance;
  const char* expected;  // "-" for no hit
  float distance;
  Vec3 normal;
};

TEST_F(RaycastScene, FirstHitsMatchTheGeometry) {
  const float inf = engine::Mathf::Infinity;
  // About 0.7071, the size of each horizontal component of a face normal on the cube turned 45
  // degrees.
  const float s = std::sqrt(0.5f);
  // The curved rows follow from right triangles. Ball off centre: at y = 0.6 the unit ball's
  // surface lies 0.8 before its centre, at z = 9.2, so 4.2 from z = 5. Pillar cap: height 3 and
  // radius 0.5 put the cap's centre at y = 1; 0.3 off the axis the surface is 0.4 higher, at 1.4,
  // so 3.6 below the start. Turned cube: its corner reaches 1.414 from its centre, and at z = 0.5
  // the face has drawn back by 0.5, to x = 9.086, so 4.086 from x = 5.
  const RayCase cases[] = {
      {"face head-on", {-5, 0, 0}, {1, 0, 0}, inf, "wall", 4.0f, {-1, 0, 0}},
      {"top face", {0, 5, 0}, {0, -1, 0}, inf, "wall", 4.0f, {0, 1, 0}},
      {"in the plane of the top face", {-5, 1, 0}, {1, 0, 0}, inf, "-", 0, {}},
      {"just below the top edge", {-5, 0.999f, 0}, {1, 0, 0}, inf, "wall", 4.0f, {-1, 0, 0}},
      {"slanted onto the top face", {-2, 3, 0}, Vec3{1, -1, 0}.Normalized(), inf, "wall", 2.0f * std::sqrt(2.0f), {0, 1, 0}},
      {"from inside", {0, 0, 0}, {0, 1, 0}, inf, "-", 0, {}},
      {"from a face, going in", {-1, 0, 0}, {1, 0, 0}, inf, "wall", 0.0f, {-1, 0, 0}},
      {"from a face, going out", {-1, 0, 0}, {-1, 0, 0}, inf, "-", 0, {}},
      {"reaching exactly the face", {-5, 0, 0}, {1, 0, 0}, 4.0f, "wall", 4.0f, {-1, 0, 0}},
      {"stopping short of the face", {-5, 0, 0}, {1, 0, 0}, 3.999f, "-", 0, {}},
      {"zero length", {-1, 0, 0}, {1, 0, 0}, 0.0f, "wall", 0.0f, {-1, 0, 0}},
      {"ball centre", {0, 0, 5}, {0, 0, 1}, inf, "ball", 4.0f, {0, 0, -1}},
      {"ball off centre", {0, 0.6f, 5}, {0, 0, 1}, inf, "ball", 4.2f, {0, 0.6f, -0.8f}},
      {"ball tangent", {0, 1, 5}, {0, 0, 1}, inf, "-", 0, {}},
      {"capsule side", {-5, 0, -10}, {1, 0, 0}, inf, "pillar", 4.5f, {-1, 0, 0}},
      {"capsule end-on", {0, 5, -10}, {0, -1, 0}, inf, "pillar", 3.5f, {0, 1, 0}},
      {"capsule cap off axis", {0.3f, 5, -10}, {0, -1, 0}, inf, "pillar", 3.6f, {0.6f, 0.8f, 0}},
      {"capsule side at cap height", {-5, 1.3f, -10}, {1, 0, 0}, inf, "pillar", 4.6f, {-0.8f, 0.6f, 0}},
      {"turned cube", {5, 0, 0.5f}, {1, 0, 0}, inf, "diamond", 5.0f - (std::sqrt(2.0f) - 0.5f), {-s, 0, s}},
  };
  for (const auto& c : cases) {
    RaycastHit hit;
    bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance);
    // A wrong collider ends the test here, since the checks below would compare the figures of
    // another shape.
    ASSERT_EQ(found ? NameOf(hit) : "-", c.expected) << c.what;
    if (!found) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-5f) << c.what;
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-5f) << c.what;
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-5f) << c.what;
    EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-5f) << c.what;
    // The point is worked out from the row's own distance rather than the reported one, so point
    // and distance are checked independently.
    Vec3 expectedPoint = c.origin + c.direction.Normalized() * c.distance;
    EXPECT_NEAR((hit.point - expectedPoint).Magnitude(), 0.0f, 1e-5f) << c.what;
    EXPECT_EQ(hit.transform(), &hit.collider->transform()) << c.what;
  }
}

TEST_F(RaycastScene, AllHitsComeInCreationOrder) {
  // Along +x from far left: the wall (4 m) and the turned cube (8.59 m).
  auto all = Physics::RaycastAll({-5, 0, 0}, {1, 0, 0});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(NameOf(all[0]), "wall");
  EXPECT_EQ(NameOf(all[1]), "diamond");
}

// The far box is created first, so creation order and distance order differ. The two near boxes
// coincide, with their faces both at 4.5, which makes the tie.
TEST(RaycastOrder, SortedFormPutsTheNearestFirstAndKeepsCreationOrderOnTies) {
  engine::Runtime rt;
  Box(rt, "far", {10, 0, 0}, {1, 1, 1});
  Box(rt, "near", {5, 0, 0}, {1, 1, 1});
  Box(rt, "also near", {5, 0, 0}, {1, 1, 1});
  auto unsorted = Physics::RaycastAll({0, 0, 0}, {1, 0, 0});
  ASSERT_EQ(unsorted.size(), 3u);
  EXPECT_EQ(NameOf(unsorted[0]), "far");
  auto sorted = Physics::RaycastAllSorted({0, 0, 0}, {1, 0, 0});
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_EQ(NameOf(sorted[0]), "near");
  EXPECT_EQ(NameOf(sorted[1]), "also near");
  EXPECT_EQ(NameOf(sorted[2]), "far");
  EXPECT_FLOAT_EQ(sorted[0].distance, 4.5f);

  // With room for two of the three hits, the nearest two must be kept, although the far box was
  // created before them.
  std::vector<RaycastHit> buffer(2);
  EXPECT_EQ(Physics::RaycastNonAllocSorted({0, 0, 0}, {1, 0, 0}, buffer), 2);
  EXPECT_EQ(NameOf(buffer[1]), "also near");
  std::vector<RaycastHit> big(8);
  // The return value is the number of hits, not the size of the buffer.
  EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {1, 0, 0}, big), 3);
  EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 1, 0}, big), 0);
}

// A linecast is as long as the distance between its ends, and the end itself counts: stopping at x
// = -1 touches the wall, stopping at -1.01 falls 0.01 short. With no length or no direction the
// answer is a plain miss.
TEST_F(RaycastScene, LinecastAndZeroDirection) {
  RaycastHit hit;
  EXPECT_TRUE(Physics::Linecast({-5, 0, 0}, {-1, 0, 0}, hit));  // ends on the face
  EXPECT_FLOAT_EQ(hit.distance, 4.0f);
  EXPECT_FALSE(Physics::Linecast({-5, 0, 0}, {-1.01f, 0, 0}));
  EXPECT_FALSE(Physics::Linecast({-5, 0, 0}, {-5, 0, 0}));
  EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, {0, 0, 0}));
}

TEST(RaycastFilters, LayerMaskAndTriggerRule) {
  engine::Runtime rt;
  int wallLayer = engine::LayerMask::NameToLayer("Dungeon Wall");
  int hitboxLayer = engine::LayerMask::NameToLayer("Hitbox");
  Box(rt, "wall", {5, 0, 0}, {1, 1, 1}, engine::Quat::identity(), wallLayer);
  // The zone's near face is at 1.5 and the wall's at 4.5, so the name of the first hit tells
  // whether the trigger was counted.
  auto& zone = Box(rt, "zone", {2, 0, 0}, {1, 1, 1}, engine::Quat::identity(), hitboxLayer);
  zone.SetIsTrigger(true);
  int both = engine::LayerMask::GetMask({"Dungeon Wall", "Hitbox"});
  int wallOnly = engine::LayerMask::GetMask({"Dungeon Wall"});

  // The rows with an explicit Ignore or Collide are mostly paired with the opposite global
  // setting, to show that the query's own choice wins.
  struct Case {
    const char* what;
    int mask;
    QueryTriggerInteraction q;
    bool globalHitsTriggers;
    const char* expected;
  } cases[] = {
      {"triggers by the global setting", both, QueryTriggerInteraction::UseGlobal, true, "zone"},
      {"global setting off", both, QueryTriggerInteraction::UseGlobal, false, "wall"},
      {"ignore triggers", both, QueryTriggerInteraction::Ignore, true, "wall"},
      {"collide with triggers", both, QueryTriggerInteraction::Collide, false, "zone"},
      {"mask leaves the trigger out", wallOnly, QueryTriggerInteraction::Collide, true, "wall"},
      {"empty mask", 0, QueryTriggerInteraction::Collide, true, "-"},
  };
  for (const auto& c : cases) {
    // Set anew for each row, because the setting would otherwise carry over from the row before.
    Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
    RaycastHit hit;
    bool found = Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, c.mask, c.q);
    EXPECT_EQ(found ? NameOf(hit) : "-", c.expected) << c.what;
  }
}

TEST(RaycastSync, QueriesSeeMovesSizesAndActivityAtOnce) {
  engine::Runtime rt;
  auto& parent = rt.CreateObject("parent");
  auto& child = rt.CreateObject("child");
  child.transform().SetParent(&parent.transform());
  auto& box = child.AddComponent<engine::BoxCollider>(Vec3{1, 1, 1});
  // A miss gives -1, which no real distance can equal.
  auto dist = [] {
    RaycastHit hit;
    return Physics::Raycast({-10, 0, 0}, {1, 0, 0}, hit) ? hit.distance : -1.0f;
  };
  EXPECT_FLOAT_EQ(dist(), 9.5f);
  // The box's near face goes from x = -0.5 to 1.5, and the ray starts at -10.
  parent.transform().SetPosition({2, 0, 0});  // the child moves with its parent
  EXPECT_FLOAT_EQ(dist(), 11.5f);
  child.transform().SetLocalPosition({-1, 0, 0});
  EXPECT_FLOAT_EQ(dist(), 10.5f);
  // The parent's scale doubles the child's offset as well as its size: the centre is at 2 + 2 * -1
  // = 0 and the near face at -1.
  parent.transform().SetLocalScale({2, 2, 2});  // child at x = 2 - 2, twice as big
  EXPECT_FLOAT_EQ(dist(), 9.0f);
  // The size is scaled too: 3 * 2 = 6 wide, so the near face is at -3.
  box.SetSize({3, 1, 1});
  EXPECT_FLOAT_EQ(dist(), 7.0f);
  box.SetEnabled(false);
  EXPECT_FLOAT_EQ(dist(), -1.0f);
  box.SetEnabled(true);
  // Only the parent is switched off; the child's collider must drop out with it and come back with
  // its size and scale unchanged.
  parent.SetActive(false);
  EXPECT_FLOAT_EQ(dist(), -1.0f);
  parent.SetActive(true);
  EXPECT_FLOAT_EQ(dist(), 7.0f);
  rt.DestroyImmediate(&child);
  EXPECT_FLOAT_EQ(dist(), -1.0f);
  // The parent has no collider, so destroying the child must leave none registered.
  EXPECT_EQ(Physics::World().ColliderCount(), 0);
}

}  // namespace
