// The free-movement query memo answers every capsule cast and overlap as the plain query does,
// asked again or asked with the other trigger rule, and after the world changes under it.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "schemeeight/SchemeEightCollisionQueries.h"

namespace {

using engine::QueryTriggerInteraction;
using engine::Vec3;
namespace s8q = game::s8q;

struct Query {
  const char* name;
  bool cast;
  Vec3 centre;
  float half;
  float radius;
  Vec3 direction;  // casts only
  float distance;
  int mask;
};

// Casts and overlaps of an upright capsule among the fixture's walls, crate, pool and pillar.
const Query kQueries[] = {
    {"cast toward the wall", true, {0, 1, 0}, 0.5f, 0.5f, {1, 0, 0}, 6.0f, -1},
    {"cast through the pool", true, {0, 1, 0}, 0.5f, 0.5f, {0, 0, 1}, 6.0f, -1},
    {"short cast", true, {0, 1, 0}, 0.5f, 0.5f, {0, 0, 1}, 0.3f, -1},
    {"cast on the crate's layer", true, {0, 1, 0}, 0.5f, 0.5f, {0.6f, 0, 0.8f}, 8.0f, 1 << 9},
    {"cast from inside the pool", true, {0, 1, 3}, 0.5f, 0.5f, {-1, 0, 0}, 5.0f, -1},
    {"overlap at the start", false, {0, 1, 0}, 0.5f, 0.5f, {}, 0, -1},
    {"overlap in the pool by the wall", false, {3.6f, 1, 3}, 0.5f, 0.8f, {}, 0, -1},
    {"overlap of the crate's layer", false, {2, 1, 2}, 0.5f, 2.0f, {}, 0, 1 << 9},
    {"wide overlap", false, {1, 1, 1}, 0.5f, 4.0f, {}, 0, -1},
};

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

std::string Describe(const std::vector<engine::RaycastHit>& hits, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const engine::RaycastHit& h = hits[static_cast<std::size_t>(i)];
    text += (h.collider ? h.collider->sceneObject().GetName() : std::string("none")) + " " +
            std::to_string(Bits(h.distance)) + " " + std::to_string(Bits(h.normal.x)) + " " +
            std::to_string(Bits(h.normal.z)) + " " + std::to_string(Bits(h.point.x)) + " " +
            std::to_string(Bits(h.point.z)) + "; ";
  }
  return text;
}

std::string Describe(const std::vector<engine::Collider*>& hits, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += hits[static_cast<std::size_t>(i)]->sceneObject().GetName() + "; ";
  return text;
}

// Every hit bit for bit, in order, or every collider in order.
std::string Ask(const Query& q, QueryTriggerInteraction triggers, s8q::QueryMemo* memo) {
  const Vec3 axis{0, q.half, 0};
  if (q.cast) {
    std::vector<engine::RaycastHit> hits(1);
    const int n = s8q::CapsuleCast(q.centre + axis, q.centre - axis, q.radius, q.direction.Normalized(), q.distance,
                                   q.mask, triggers, hits, memo);
    EXPECT_LT(n, static_cast<int>(hits.size()));
    return Describe(hits, n);
  }
  std::vector<engine::Collider*> hits(1);
  const int n = s8q::OverlapCapsule(q.centre, q.half, q.radius, q.mask, triggers, hits, memo);
  EXPECT_LT(n, static_cast<int>(hits.size()));
  return Describe(hits, n);
}

class QueryMemoWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    wall = &Box("wall", {4, 1, 0}, {0.5f, 2, 8});
    Box("back wall", {0, 1, -4}, {8, 2, 0.5f});
    crate = &Box("crate", {2, 0.5f, 2}, {1, 1, 1});
    crate->sceneObject().SetLayer(9);
    pool = &Box("pool", {0, 0.5f, 3}, {3, 1, 2});
    pool->SetIsTrigger(true);
    auto& pillar = rt.CreateObject("pillar");
    pillar.transform().SetPosition({-2, 1, 2});
    pillar.AddComponent<engine::CapsuleCollider>(0.4f, 2.0f);
  }

  engine::BoxCollider& Box(const std::string& name, Vec3 at, Vec3 size) {
    auto& o = rt.CreateObject(name);
    o.transform().SetPosition(at);
    return o.AddComponent<engine::BoxCollider>(size);
  }

  // Each query with each rule through the memo, twice, in the order given, beside the plain query
  // asked after it (the first query after a change is the memo's, as in a frame).
  void ExpectPlainAnswers(const std::vector<QueryTriggerInteraction>& order, const std::string& when) {
    for (int round = 0; round < 2; ++round)
      for (const Query& q : kQueries)
        for (QueryTriggerInteraction rule : order) {
          const std::string remembered = Ask(q, rule, &memo);
          EXPECT_EQ(remembered, Ask(q, rule, nullptr))
              << q.name << (rule == QueryTriggerInteraction::Ignore ? ", ignoring triggers, " : ", with triggers, ")
              << when << ", round " << round;
        }
  }

  engine::Runtime rt;
  s8q::QueryMemo memo;
  engine::BoxCollider* wall = nullptr;
  engine::BoxCollider* crate = nullptr;
  engine::BoxCollider* pool = nullptr;
};

TEST_F(QueryMemoWorld, AnswersAsThePlainQueryAsTheWorldChanges) {
  const std::vector<QueryTriggerInteraction> ignoreFirst{QueryTriggerInteraction::Ignore,
                                                         QueryTriggerInteraction::Collide};
  const std::vector<QueryTriggerInteraction> collideFirst{QueryTriggerInteraction::Collide,
                                                          QueryTriggerInteraction::Ignore};
  // The plain answers differ by rule where the pool lies on the way: the memo must keep them apart.
  ASSERT_NE(Ask(kQueries[1], QueryTriggerInteraction::Ignore, nullptr),
            Ask(kQueries[1], QueryTriggerInteraction::Collide, nullptr));

  const std::vector<std::pair<std::string, std::function<void()>>> changes{
      {"at first", [] {}},
      {"after the wall moved",
       [&] {
         wall->transform().SetPosition({3, 1, 0});
       }},
      {"after a crate was added on the way",
       [&] {
         Box("new crate", {0, 1, 1.5f}, {0.5f, 0.5f, 0.5f});
       }},
      {"after the pool became solid", [&] { pool->SetIsTrigger(false); }},
      {"after the crate left its layer", [&] { crate->sceneObject().SetLayer(0); }},
      {"after the wall was switched off", [&] { wall->sceneObject().SetActive(false); }},
      {"after the crate was destroyed", [&] { rt.DestroyImmediate(&crate->sceneObject()); }},
      {"after the pool grew and became a trigger again",
       [&] {
         pool->SetSize({6, 1, 4});
         pool->SetIsTrigger(true);
       }},
  };
  for (const auto& [when, change] : changes) {
    change();
    ExpectPlainAnswers(ignoreFirst, when + ", ignoring triggers first");
    ExpectPlainAnswers(collideFirst, when + ", with triggers first");
  }
}

TEST(QueryMemo, AnotherWorldIsNeverAnsweredFromThisOne) {
  s8q::QueryMemo memo;
  const Query& q = kQueries[0];
  for (const bool walled : {true, false}) {
    // Two worlds made alike, one box each: the same revisions, perhaps the same address.
    engine::Runtime rt;
    auto& o = rt.CreateObject("box");
    o.transform().SetPosition(walled ? Vec3{4, 1, 0} : Vec3{-40, 1, 0});
    o.AddComponent<engine::BoxCollider>(Vec3{0.5f, 2, 8});
    for (QueryTriggerInteraction rule : {QueryTriggerInteraction::Collide, QueryTriggerInteraction::Ignore}) {
      const std::string plain = Ask(q, rule, nullptr);
      EXPECT_EQ(plain.empty(), !walled);
      EXPECT_EQ(Ask(q, rule, &memo), plain) << (walled ? "first world" : "second world");
    }
  }
}

}  // namespace
