// Sphere, capsule and box casts in a small room: a floor whose top is y = 0, a wall whose face
// is x = 4, an upright capsule standing at x = -5 and a ball at z = 6.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "Scene.h"

namespace {

using engine::Physics;
using engine::Quat;
using engine::RaycastHit;
using engine::Vec3;
using namespace physics_test;

// Casts spheres, capsules and boxes through a small fixed room and compares the name, distance,
// normal and point of what they hit with hand-worked values. Single-hit casts are stored as
// callables in a table and run one at a time by Check, with a fresh hit for each; the forms that
// return all hits or fill a buffer are asserted directly. The two kinds treat a starting overlap
// differently: the single-hit form skips that collider, while the others report it at distance
// zero. The expected numbers depend on the sizes and positions in SetUp.
class Room : public ::testing::Test {
 protected:
  void SetUp() override {
    Box(rt, "floor", {0, -0.5f, 0}, {20, 1, 20});
    Box(rt, "wall", {4.5f, 1, 0}, {1, 2, 4});
    // Centred at y = 1 with height 2, it stands on the floor with its segment from y = 0.5 to 1.5.
    // Its side towards the room is at x = -4.5.
    Capsule(rt, "enemy", {-5, 1, 0}, 0.5f, 2.0f);
    Sphere(rt, "ball", {0, 1, 6}, 1.0f);
  }
  engine::Runtime rt;
};

struct CastCase {
  const char* what;
  std::function<bool(RaycastHit&)> cast;
  // A dash means that no hit is expected; the distance, normal and point of such a case are not
  // looked at.
  const char* expected;
  float distance;
  Vec3 normal;
  Vec3 point;
};

void Check(const CastCase& c) {
  RaycastHit hit;
  bool found = c.cast(hit);
  // A mismatch leaves Check alone, not the calling test, so the loop goes on to the remaining
  // cases.
  ASSERT_EQ(found ? NameOf(hit) : "-", c.expected) << c.what;
  if (!found) return;
  EXPECT_NEAR(hit.distance, c.distance, 1e-5f) << c.what;
  EXPECT_NEAR((hit.normal - c.normal).Magnitude(), 0.0f, 1e-5f) << c.what;
  EXPECT_NEAR((hit.point - c.point).Magnitude(), 0.0f, 1e-5f) << c.what;
}

TEST_F(Room, SingleHitCastsMatchTheGeometry) {
  const float inf = engine::Mathf::Infinity;
  // The downward part matters: a sphere resting on the floor hits it at distance 0 when moving
  // into it, but slides along to the wall when moving parallel.
  const Vec3 downRight = Vec3{1, -1, 0}.Normalized();
  const float turned = std::sqrt(0.5f);  // half diagonal of a unit cube's face
  // Distances are what the centre travels: the wall's face at 4 less the radius 0.5 gives 3.5, and
  // a limit of exactly 3.5 still hits. Passing the ball at 1.5, the sum of the radii, is a graze
  // and no hit. Where a whole line or face meets the wall, one point is expected: the lower end
  // for the upright capsule, the middle of the face for a box.
  const CastCase cases[] = {
      {"sphere into the wall", [](RaycastHit& h) { return Physics::SphereCast({0, 1, 0}, 0.5f, {1, 0, 0}, h); },
       "wall", 3.5f, {-1, 0, 0}, {4, 1, 0}},
      {"sphere sliding on the floor",
       [](RaycastHit& h) { return Physics::SphereCast({0, 0.5f, 0}, 0.5f, {1, 0, 0}, h); }, "wall", 3.5f,
       {-1, 0, 0}, {4, 0.5f, 0}},
      {"sphere touching the floor, moving into it",
       [&](RaycastHit& h) { return Physics::SphereCast({0, 0.5f, 0}, 0.5f, downRight, h); }, "floor", 0.0f,
       {0, 1, 0}, {0, 0, 0}},
      {"sphere starting inside the wall skips it",
       [](RaycastHit& h) { return Physics::SphereCast({4.5f, 1, 0}, 0.5f, {-1, 0, 0}, h); }, "enemy", 8.5f,
       {1, 0, 0}, {-4.5f, 1, 0}},
      {"sphere stopping short", [](RaycastHit& h) { return Physics::SphereCast({0, 1, 0}, 0.5f, {1, 0, 0}, h, 3.49f); },
       "-", 0, {}, {}},
      {"sphere reaching exactly", [](RaycastHit& h) { return Physics::SphereCast({0, 1, 0}, 0.5f, {1, 0, 0}, h, 3.5f); },
       "wall", 3.5f, {-1, 0, 0}, {4, 1, 0}},
      {"sphere grazing the ball", [](RaycastHit& h) { return Physics::SphereCast({1.5f, 1, 0}, 0.5f, {0, 0, 1}, h); },
       "-", 0, {}, {}},
      {"capsule on the floor into the wall",
       [](RaycastHit& h) { return Physics::CapsuleCast({0, 0.5f, 0}, {0, 1.5f, 0}, 0.5f, {1, 0, 0}, h); }, "wall",
       3.5f, {-1, 0, 0}, {4, 0.5f, 0}},
      {"capsule alongside the enemy capsule",
       [](RaycastHit& h) { return Physics::CapsuleCast({0, 0.5f, 0}, {0, 1.5f, 0}, 0.5f, {-1, 0, 0}, h); }, "enemy",
       4.0f, {1, 0, 0}, {-4.5f, 0.5f, 0}},
      {"capsule end-on into the wall",
       [](RaycastHit& h) { return Physics::CapsuleCast({-1, 1, 0}, {1, 1, 0}, 0.5f, {1, 0, 0}, h); }, "wall", 2.5f,
       {-1, 0, 0}, {4, 1, 0}},
      {"capsule end-on into the ball",
       [](RaycastHit& h) { return Physics::CapsuleCast({0, 1, -1}, {0, 1, 1}, 0.5f, {0, 0, 1}, h); }, "ball", 3.5f,
       {0, 0, -1}, {0, 1, 5}},
      {"box into the wall",
       [&](RaycastHit& h) { return Physics::BoxCast({0, 1, 0}, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, h, Quat::identity(), inf); },
       "wall", 3.5f, {-1, 0, 0}, {4, 1, 0}},
      {"box sliding on the floor (parallel faces)",
       [&](RaycastHit& h) { return Physics::BoxCast({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, h); }, "wall", 3.5f,
       {-1, 0, 0}, {4, 0.5f, 0}},
      {"box dropped onto the floor",
       [&](RaycastHit& h) { return Physics::BoxCast({-2, 3, 0}, {0.5f, 0.5f, 0.5f}, {0, -1, 0}, h); }, "floor", 2.5f,
       {0, 1, 0}, {-2, 0, 0}},
      {"turned box, corner first",
       [&](RaycastHit& h) {
         // The leading edge is 0.707 ahead of the centre, so the box stops after 4 - 0.707 =
         // 3.293.
         return Physics::BoxCast({0, 1, 0}, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, h, Quat::Euler(0, 45, 0));
       },
       "wall", 4.0f - turned, {-1, 0, 0}, {4, 1, 0}},
  };
  for (const auto& c : cases) Check(c);
}

TEST_F(Room, AllHitCastsReportStartingOverlapsAtDistanceZero) {
  // From inside the wall towards the enemy: the wall at 0 (normal against the cast, no point).
  auto hits = Physics::SphereCastAll({4.5f, 1, 0}, 0.5f, {-1, 0, 0});
  // Stops the test on a wrong size, since both entries are indexed below.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(NameOf(hits[0]), "wall");
  EXPECT_EQ(hits[0].distance, 0.0f);
  EXPECT_EQ(hits[0].normal, (Vec3{1, 0, 0}));
  EXPECT_EQ(hits[0].point, (Vec3{0, 0, 0}));
  EXPECT_EQ(NameOf(hits[1]), "enemy");
  EXPECT_NEAR(hits[1].distance, 8.5f, 1e-5f);

  // Zero-length casts find only what the shape already penetrates.
  EXPECT_TRUE(Physics::SphereCastAll({0, 1, 0}, 0.5f, {1, 0, 0}, 0.0f).empty());
  // At height 0.4 with radius 0.5 the sphere is 0.1 deep in the floor.
  auto sunk = Physics::SphereCastAll({0, 0.4f, 0}, 0.5f, {1, 0, 0}, 0.0f);
  ASSERT_EQ(sunk.size(), 1u);
  EXPECT_EQ(NameOf(sunk[0]), "floor");
  // The same cast in the single-hit form finds nothing, because it leaves out what it starts
  // inside.
  RaycastHit none;
  EXPECT_FALSE(Physics::SphereCast({0, 0.4f, 0}, 0.5f, {1, 0, 0}, none, 0.0f));

  // Capsule and box forms, buffered.
  std::vector<RaycastHit> buffer(1);
  // Sunk 0.1 into the floor and heading for the wall, the capsule has two hits. One slot keeps the
  // first, and the count is what was written, not what was found; four slots take both.
  EXPECT_EQ(Physics::CapsuleCastNonAlloc({0, 0.4f, 0}, {0, 1.4f, 0}, 0.5f, {1, 0, 0}, buffer), 1);
  EXPECT_EQ(NameOf(buffer[0]), "floor");  // created first
  std::vector<RaycastHit> roomy(4);
  EXPECT_EQ(Physics::CapsuleCastNonAlloc({0, 0.4f, 0}, {0, 1.4f, 0}, 0.5f, {1, 0, 0}, roomy), 2);
  EXPECT_EQ(NameOf(roomy[1]), "wall");
  EXPECT_EQ(Physics::BoxCastNonAlloc({0, 1, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, roomy), 1);
  EXPECT_EQ(NameOf(roomy[0]), "ball");
  // The ball's near side is at z = 5 and the box's front face starts at 0.5.
  EXPECT_NEAR(roomy[0].distance, 4.5f, 1e-5f);
  EXPECT_EQ(Physics::SphereCastNonAlloc({0, 1, 0}, 0.5f, {0, 1, 0}, roomy), 0);
}

// The sphere is already 0.1 deep in the floor, yet even the all-hit form stays empty. A zero
// direction thus differs from a zero length, which does report starting overlaps.
TEST_F(Room, ZeroDirectionCastsFindNothing) {
  RaycastHit hit;
  EXPECT_FALSE(Physics::SphereCast({0, 0.4f, 0}, 0.5f, {0, 0, 0}, hit));
  EXPECT_TRUE(Physics::SphereCastAll({0, 0.4f, 0}, 0.5f, {0, 0, 0}).empty());
  EXPECT_FALSE(Physics::CapsuleCast({0, 1, 0}, {0, 2, 0}, 0.5f, {0, 0, 0}, hit));
}

}  // namespace
