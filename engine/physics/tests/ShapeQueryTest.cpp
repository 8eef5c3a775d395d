// Overlaps, penetration, closest points and bounds against hand-computed values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Scene.h"

namespace {

using engine::Collider;
using engine::Physics;
using engine::Quat;
using engine::Vec3;
using namespace physics_test;

// Compares overlap queries, closest points, bounds and penetration depths with values worked out
// by hand for simple shapes. The first tests share a fixture that builds the same five colliders,
// and turn result lists into comma-joined names, so that order is compared as well as membership.
// The penetration test has its own runtime and hands its poses to the call. The expected numbers
// follow from the sizes and positions given at creation and the name lists from the creation
// order, so a change to either has to be carried into the case tables.
std::string Names(const std::vector<Collider*>& cs, int count = -1) {
  std::string out;
  int n = count < 0 ? static_cast<int>(cs.size()) : count;
  // The comma is added only once out holds something, so an empty list gives an empty string,
  // which the no-hit cases expect. The entries read must not be null, and count must not exceed
  // the size.
  for (int i = 0; i < n; ++i) out += (out.empty() ? "" : ",") + cs[i]->sceneObject().GetName();
  return out;
}

class Yard : public ::testing::Test {
 protected:
  void SetUp() override {
    Box(rt, "crate", {0, 0, 0}, {2, 2, 2});                                 // x, y, z in [-1, 1]
    Box(rt, "diamond", {6, 0, 0}, {2, 2, 2}, Quat::Euler(0, 45, 0));        // corner at x = 6 - 1.414
    Sphere(rt, "ball", {0, 0, 6}, 1.0f);
    // The height includes both caps: 3 less two radii of 0.5 leaves a segment of length 2. The
    // post therefore reaches y = 1.5, and the log x = 1.5.
    Capsule(rt, "post", {-6, 0, 0}, 0.5f, 3.0f);                            // segment y in [-1, 1]
    Capsule(rt, "log", {0, 0, -6}, 0.5f, 3.0f, 0);                          // along x, segment x in [-1, 1]
  }
  engine::Runtime rt;
};

TEST_F(Yard, OverlapsAreClosedAndExact) {
  struct Case {
    const char* what;
    // The queries run while the table is being built, against the scene as SetUp left it; the loop
    // below merely compares the stored results.
    std::vector<Collider*> found;
    const char* expected;
  } cases[] = {
      {"sphere touching the crate face", Physics::OverlapSphere({2, 0, 0}, 1.0f), "crate"},
      {"sphere a hair off the crate", Physics::OverlapSphere({2.0001f, 0, 0}, 1.0f), ""},
      {"sphere near the crate corner but outside", Physics::OverlapSphere({1.6f, 1.6f, 0}, 0.8f), ""},
      {"sphere reaching the crate corner", Physics::OverlapSphere({1.5f, 1.5f, 0}, 0.8f), "crate"},
      {"sphere inside the crate", Physics::OverlapSphere({0, 0, 0}, 0.1f), "crate"},
      {"box beside the turned cube's corner", Physics::OverlapBox({4, 0, 0}, {0.5f, 0.5f, 0.5f}), ""},
      {"box reaching the turned cube's corner", Physics::OverlapBox({4.1f, 0, 0}, {0.5f, 0.5f, 0.5f}), "diamond"},
      {"turned box between crate and ball", Physics::OverlapBox({0, 0, 3}, {1, 1, 1}, Quat::Euler(0, 45, 0)), ""},
      {"big box over everything", Physics::OverlapBox({0, 0, 0}, {10, 10, 10}), "crate,diamond,ball,post,log"},
      {"capsule over the post cap", Physics::OverlapCapsule({-6, 2.5f, 0}, {-6, 4, 0}, 1.0f), "post"},
      {"capsule just above the post cap", Physics::OverlapCapsule({-6, 2.51f, 0}, {-6, 4, 0}, 1.0f), ""},
      {"capsule end-on into the log", Physics::OverlapCapsule({2.25f, 0, -6}, {4, 0, -6}, 0.75f), "log"},
      {"capsule end-on short of the log", Physics::OverlapCapsule({2.26f, 0, -6}, {4, 0, -6}, 0.75f), ""},
      {"capsule crossing between crate and ball", Physics::OverlapCapsule({-3, 0, 3}, {3, 0, 3}, 0.5f), ""},
      {"capsule crossing the ball", Physics::OverlapCapsule({-3, 0, 5.5f}, {3, 0, 5.5f}, 0.5f), "ball"},
  };
  for (const auto& c : cases) EXPECT_EQ(Names(c.found), c.expected) << c.what;
}

TEST_F(Yard, BufferedOverlapsCountAndCheckForms) {
  // The buffer's size caps the result: the big box overlaps five colliders, but two are written
  // and the returned count is 2.
  std::vector<Collider*> buffer(2, nullptr);
  EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, {10, 10, 10}, buffer), 2);
  // Without a count, Names reads the whole buffer, which is right here because the returned count
  // equals its size.
  EXPECT_EQ(Names(buffer), "crate,diamond");
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 9, 0}, 1.0f, buffer), 0);
  // The thin capsule runs from the post's centre to the log's centre and passes the crate at a
  // distance of about 4.2, so exactly these two replace the earlier entries.
  EXPECT_EQ(Physics::OverlapCapsuleNonAlloc({-6, 0, 0}, {0, 0, -6}, 0.1f, buffer), 2);
  EXPECT_EQ(Names(buffer), "post,log");
  EXPECT_TRUE(Physics::CheckSphere({2, 0, 0}, 1.0f));
  EXPECT_FALSE(Physics::CheckSphere({2.0001f, 0, 0}, 1.0f));
  EXPECT_TRUE(Physics::CheckBox({4.1f, 0, 0}, {0.5f, 0.5f, 0.5f}));
  EXPECT_FALSE(Physics::CheckCapsule({-3, 0, 3}, {3, 0, 3}, 0.5f));
  // Masks and triggers apply to overlaps too.
  rt.FindByName("ball")->GetComponent<engine::SphereCollider>()->SetIsTrigger(true);
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 6}, 0.5f, Physics::AllLayers, engine::QueryTriggerInteraction::Ignore)), "");
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 6}, 0.5f, Physics::AllLayers, engine::QueryTriggerInteraction::Collide)),
            "ball");
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 6}, 0.5f, 1 << 7)), "");
}

TEST_F(Yard, ClosestPointsAndBounds) {
  auto* crate = rt.FindByName("crate")->GetComponent<Collider>();
  auto* diamond = rt.FindByName("diamond")->GetComponent<Collider>();
  auto* post = rt.FindByName("post")->GetComponent<Collider>();
  auto* log = rt.FindByName("log")->GetComponent<Collider>();
  // Half the diagonal of the cube's 2 by 2 cross section. Turned by 45 degrees, the cube reaches
  // 1.414 from its centre along x and z.
  const float r2 = std::sqrt(2.0f);
  struct Case {
    const char* what;
    // A point inside a collider comes back unchanged. The two cases with another pose use the
    // position and rotation passed in place of the crate's own: centred at x = 2 its near face is
    // at 3, and turned at the origin its corner is at 1.414.
    Vec3 got, expected;
  } cases[] = {
      {"crate from the side", crate->ClosestPoint({5, 0.5f, 0}), {1, 0.5f, 0}},
      {"crate from a corner", crate->ClosestPoint({3, 3, 3}), {1, 1, 1}},
      {"inside the crate", crate->ClosestPoint({0.2f, 0.3f, 0.4f}), {0.2f, 0.3f, 0.4f}},
      {"turned cube, corner", diamond->ClosestPoint({0, 0, 0}), {6 - r2, 0, 0}},
      {"post cap", post->ClosestPoint({-6, 5, 0}), {-6, 1.5f, 0}},
      {"post side", post->ClosestPoint({-3, 0.5f, 0}), {-5.5f, 0.5f, 0}},
      {"log end", log->ClosestPoint({5, 0, -6}), {1.5f, 0, -6}},
      {"crate bounds box", crate->ClosestPointOnBounds({5, 5, 0}), {1, 1, 0}},
      {"at another pose", Physics::ClosestPoint({5, 0, 0}, *crate, {2, 0, 0}, Quat::identity()), {3, 0, 0}},
      {"turned at another pose", Physics::ClosestPoint({5, 0, 0}, *crate, {0, 0, 0}, Quat::Euler(0, 45, 0)), {r2, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_NEAR((c.got - c.expected).Magnitude(), 0.0f, 1e-5f) << c.what;

  engine::Bounds b = diamond->bounds();
  EXPECT_NEAR(b.center.x, 6.0f, 1e-6f);
  EXPECT_NEAR(b.extents.x, r2, 1e-5f);
  EXPECT_NEAR(b.extents.y, 1.0f, 1e-6f);
  EXPECT_NEAR(b.extents.z, r2, 1e-5f);
  // The turned cube covers |x - 6| + |z| <= 1.414. This point gives 1.413 + 1.3 = 2.713, although
  // each coordinate alone is within the extents.
  EXPECT_TRUE(b.Contains({6 - r2 + 0.001f, 0.9f, 1.3f}));  // inside the box, outside the turned cube
  engine::Bounds lb = log->bounds();
  EXPECT_NEAR(lb.extents.x, 1.5f, 1e-6f);
  EXPECT_NEAR(lb.extents.z, 0.5f, 1e-6f);
  // A disabled collider reports default bounds, not the last ones it had.
  log->SetEnabled(false);
  EXPECT_EQ(log->bounds(), engine::Bounds{});
}

// All colliders are created at the origin, because the poses come from the table. The direction is
// the way to move the first collider out of the second, so swapping the two flips its sign.
// Touching boxes count as not penetrating, unlike touch in the overlap queries.
TEST(Penetration, DepthAndDirectionAtGivenPoses) {
  engine::Runtime rt;
  auto& box = Box(rt, "box", {0, 0, 0}, {2, 2, 2});
  auto& box2 = Box(rt, "box2", {0, 0, 0}, {2, 2, 2});
  auto& ball = Sphere(rt, "ball", {0, 0, 0}, 1.0f);
  auto& ball2 = Sphere(rt, "ball2", {0, 0, 0}, 1.0f);
  auto& small = Sphere(rt, "small", {0, 0, 0}, 0.5f);
  auto& body = Capsule(rt, "body", {0, 0, 0}, 0.5f, 2.0f);
  auto& body2 = Capsule(rt, "body2", {0, 0, 0}, 0.5f, 2.0f);
  const Quat id = Quat::identity();
  struct Case {
    const char* what;
    const engine::Collider &a, &b;
    Vec3 pa, pb;
    Quat ra;
    bool overlapping;
    // Two boxes 1.8 apart in x and 0.5 in y overlap by 0.2 and 1.5, and the smaller way out is
    // expected. A centre inside a box adds the radius: from 0.8 it is 0.2 to the face, plus 0.5,
    // giving 0.7.
    float depth;
    Vec3 direction;
  } cases[] = {
      {"ball into a box face", ball, box, {0, 0, 0}, {1.5f, 0, 0}, id, true, 0.5f, {-1, 0, 0}},
      {"two balls", ball, ball2, {0, 0, 0}, {1.5f, 0, 0}, id, true, 0.5f, {-1, 0, 0}},
      {"two upright bodies", body, body2, {0, 0, 0}, {0.8f, 0.3f, 0}, id, true, 0.2f, {-1, 0, 0}},
      {"two boxes", box, box2, {0, 0, 0}, {1.8f, 0.5f, 0}, id, true, 0.2f, {-1, 0, 0}},
      {"boxes touching", box, box2, {0, 0, 0}, {2, 0, 0}, id, false, 0, {}},
      {"boxes apart", box, box2, {0, 0, 0}, {2.5f, 0, 0}, id, false, 0, {}},
      {"turned box into a box", box, box2, {0, 0, 0}, {2, 0, 0}, Quat::Euler(0, 45, 0), true,
       std::sqrt(2.0f) - 1.0f, {-1, 0, 0}},
      {"ball centre inside a box", small, box, {0.8f, 0, 0}, {0, 0, 0}, id, true, 0.7f, {1, 0, 0}},
      {"box around a ball (reversed)", box, small, {0, 0, 0}, {0.8f, 0, 0}, id, true, 0.7f, {-1, 0, 0}},
      {"body standing on a box", body, box, {0, 1.9f, 0}, {0, 0, 0}, id, true, 0.1f, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    // Starting values that no overlapping case expects, so a call that reports a hit without
    // filling them in fails the comparison.
    Vec3 dir{9, 9, 9};
    float depth = -1;
    bool found = Physics::ComputePenetration(c.a, c.pa, c.ra, c.b, c.pb, id, dir, depth);
    ASSERT_EQ(found, c.overlapping) << c.what;
    if (!found) continue;
    EXPECT_NEAR(depth, c.depth, 1e-5f) << c.what;
    EXPECT_NEAR((dir - c.direction).Magnitude(), 0.0f, 1e-5f) << c.what;
  }
}

}  // namespace
