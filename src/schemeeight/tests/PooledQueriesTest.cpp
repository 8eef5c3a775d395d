// The pooled query buffers and the buffered queries that grow them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "types/CustomConstants.h"
#include "types/ScopedConstantOverride.h"
#include "foundation/CustomUtils.h"

namespace {

using engine::QueryTriggerInteraction;
using engine::Vec3;
using game::CustomUtils;

TEST(PooledBuffers, RentReturnAndRentAgainGivesTheSameArray) {
  engine::Runtime rt;
  auto colliders = CustomUtils::RentColliders();
  ASSERT_EQ(colliders.size(), 64u);
  auto hits = CustomUtils::RentRaycastHits();
  ASSERT_EQ(hits.size(), 64u);

  auto& box = rt.CreateObject("box").AddComponent<engine::BoxCollider>();
  colliders[3] = &box;
  hits[5].distance = 7.5f;
  // The addresses are taken before the moves, since the moved-from buffers can no longer be asked
  // for them.
  const void* colliderArray = colliders.data();
  const void* hitArray = hits.data();
  CustomUtils::ReturnColliders(std::move(colliders));
  CustomUtils::ReturnRaycastHits(std::move(hits));

  auto again = CustomUtils::RentColliders();
  EXPECT_EQ(static_cast<const void*>(again.data()), colliderArray);
  EXPECT_EQ(again[3], nullptr);  // cleared over its whole length
  auto hitsAgain = CustomUtils::RentRaycastHits();
  EXPECT_EQ(static_cast<const void*>(hitsAgain.data()), hitArray);
  EXPECT_EQ(hitsAgain[5].distance, 7.5f);  // kept as it was
  // The array returned earlier is still held by again, and the temporary lives until the
  // comparison ends, so two buffers rented at once must differ in address.
  EXPECT_EQ(CustomUtils::RentColliders().data() == again.data(), false);  // pool empty: a new one
}

// Seventy spheres of radius 0.25 stand one apart in ten columns and seven rows: more than a
// 64-entry buffer holds, fewer than 128, so one doubling is enough. The parameter switches pooling
// on or off.
class Crowd : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    for (int i = 0; i < 70; ++i) {
      auto& o = rt.CreateObject("c" + std::to_string(i));
      // Sphere 37, for example, stands at x 7, z 3.
      o.transform().SetPosition({static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});
      o.AddComponent<engine::SphereCollider>(0.25f);
    }
  }
  // Declared before the runtime, so the override is in place first and is undone only after the
  // runtime is gone.
  game::ScopedConstantOverride<bool> pooled{game::CustomConstants::POOLED_PHYSICS_QUERIES, GetParam()};
  engine::Runtime rt;
};

TEST_P(Crowd, BuffersGrowToHoldEveryResult) {
  CustomUtils::ColliderBuffer buffer(CustomUtils::PooledPhysicsBufferSize);
  // The half extents reach from x -1.5 to 10.5 and z -2 to 8, which takes in the whole grid.
  int n = CustomUtils::OverlapBoxBuffered({4.5f, 0, 3}, {6, 1, 5}, engine::Quat::identity(), -1, buffer,
                                          QueryTriggerInteraction::Ignore);
  EXPECT_EQ(n, 70);
  // Pooled: doubled once it came back full; otherwise exactly the result's length.
  EXPECT_EQ(buffer.size(), GetParam() ? 128u : 70u);
  EXPECT_EQ(buffer[0]->sceneObject().GetName(), "c0");
  // Only c0 lies within 0.1 of the origin; from here the returned count, not the buffer's size,
  // tells how many entries are valid.
  EXPECT_EQ(CustomUtils::OverlapSphereBuffered({0, 0, 0}, 0.1f, -1, buffer, QueryTriggerInteraction::Ignore), 1);
  EXPECT_EQ(buffer.size(), GetParam() ? 128u : 70u);  // never shrunk

  CustomUtils::RaycastHitBuffer hits(CustomUtils::PooledPhysicsBufferSize);
  // A sweep along the first row meets the ten spheres of row 0 and row 1 (within reach).
  int swept = CustomUtils::SphereCastBuffered({-5, 0, 0.5f}, 0.5f, {1, 0, 0}, 100, -1, hits,
                                              QueryTriggerInteraction::Ignore);
  // Rows 0 and 1 lie 0.5 from the sweep's axis, inside the summed radii of 0.75, while row 2 is
  // 1.5 away.
  EXPECT_EQ(swept, 20);
}

INSTANTIATE_TEST_SUITE_P(PooledOrNot, Crowd, ::testing::Bool());

TEST(RaycastSorted, NearestFirstAndFoundOrderOnTies) {
  engine::Runtime rt;
  // The farthest box is made first, so creation order alone would not pass; the two at 2.5 make
  // the tie.
  for (auto [name, x] : {std::pair{"far", 5.5f}, std::pair{"near", 2.5f}, std::pair{"also near", 2.5f}}) {
    auto& o = rt.CreateObject(name);
    o.transform().SetPosition({x, 0, 0});
    o.AddComponent<engine::BoxCollider>();
  }
  std::vector<engine::RaycastHit> hits(2);  // too small: replaced by a larger one
  int n = CustomUtils::RaycastSorted({0, 0, 0}, {1, 0, 0}, 50, -1, hits, QueryTriggerInteraction::Ignore);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(hits[0].collider->sceneObject().GetName(), "near");
  EXPECT_EQ(hits[1].collider->sceneObject().GetName(), "also near");
  EXPECT_EQ(hits[2].collider->sceneObject().GetName(), "far");
  // The unit box centred at 2.5 has its near face at 2.0.
  EXPECT_FLOAT_EQ(hits[0].distance, 2.0f);
  EXPECT_FLOAT_EQ(hits[2].distance, 5.0f);
}

}  // namespace
