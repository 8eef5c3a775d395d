// The broad phase must never change an answer: every query over a few hundred random colliders
// equals a brute-force pass over all of them, also after colliders move, grow, switch off and die;
// and every broad phase mode gives the same hits, in the same order, to the last bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Scene.h"
#include "engine/physics/BoxColumnCasts.h"

namespace {

using engine::Collider;
using engine::Physics;
using engine::Quat;
using engine::Vec3;
namespace geom = engine::geom;

struct World {
  engine::Runtime rt;
  std::mt19937 gen{4242};
  std::vector<engine::SceneObject*> objects;

  float U(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen); }
  Vec3 P(float r) { return {U(-r, r), U(-r / 4, r / 4), U(-r, r)}; }
  Vec3 Dir() { return Vec3{U(-1, 1), U(-0.3f, 0.3f), U(-1, 1)}.Normalized(); }

  void Populate(int n) {
    for (int i = 0; i < n; ++i) {
      auto& o = rt.CreateObject("c" + std::to_string(i));
      o.transform().SetPosition(P(40));
      o.transform().SetRotation(Quat::Euler(0, U(0, 360), 0));
      int kind = i % 3;
      if (kind == 0) o.AddComponent<engine::BoxCollider>(Vec3{U(0.2f, 3), U(0.2f, 3), U(0.2f, 3)});
      if (kind == 1) o.AddComponent<engine::SphereCollider>(U(0.1f, 1.5f));
      if (kind == 2) o.AddComponent<engine::CapsuleCollider>(U(0.1f, 0.8f), U(0.5f, 3), i % 2 ? 1 : 2);
      objects.push_back(&o);
    }
  }

  // Brute force: every live collider, tested directly.
  std::vector<Collider*> Everything() {
    std::vector<Collider*> out;
    for (auto* c : rt.FindAll<Collider>(false))
      if (c->IsRegistered()) out.push_back(c);
    return out;
  }
};

std::string Names(const std::vector<Collider*>& cs) {
  std::string s;
  for (auto* c : cs) s += c->sceneObject().GetName() + " ";
  return s;
}

void CompareAll(World& w, int queries) {
  for (int q = 0; q < queries; ++q) {
    Vec3 c = w.P(40);
    float r = w.U(0.5f, 6);
    Vec3 d = w.Dir();
    float len = w.U(1, 30);

    geom::Shape probe = geom::Shape::Sphere(geom::D3(c), r);
    std::vector<Collider*> expected;
    std::vector<Collider*> expectedSweep;
    float nearest = engine::Mathf::Infinity;
    Collider* nearestCollider = nullptr;
    for (auto* col : w.Everything()) {
      geom::Shape s;
      col->WorldShape(s);
      if (geom::Overlaps(probe, s)) expected.push_back(col);
      geom::SweepHit h;
      if (geom::Sweep(probe, geom::Unit(geom::D3(d)), len, s, h)) {
        expectedSweep.push_back(col);
        float dist = static_cast<float>(h.distance);
        if (!h.startedInside && dist < nearest) {
          nearest = dist;
          nearestCollider = col;
        }
      }
    }
    ASSERT_EQ(Names(Physics::OverlapSphere(c, r)), Names(expected)) << "query " << q;
    std::vector<Collider*> swept;
    for (auto& h : Physics::SphereCastAll(c, r, d, len)) swept.push_back(h.collider.Get());
    ASSERT_EQ(Names(swept), Names(expectedSweep)) << "query " << q;
    engine::RaycastHit first;
    bool hit = Physics::SphereCast(c, r, d, first, len);
    ASSERT_EQ(hit, nearestCollider != nullptr) << "query " << q;
    if (hit) {
      EXPECT_EQ(first.collider.Get(), nearestCollider) << "query " << q;
      EXPECT_FLOAT_EQ(first.distance, nearest) << "query " << q;
    }
  }
}

TEST(BroadPhase, AnswersEqualBruteForceThroughMovesAndRemovals) {
  World w;
  w.Populate(600);
  CompareAll(w, 150);

  // Move a third, resize some, switch some off, destroy some; queries see it all at once.
  for (std::size_t i = 0; i < w.objects.size(); i += 3) w.objects[i]->transform().SetPosition(w.P(40));
  for (std::size_t i = 1; i < w.objects.size(); i += 7)
    if (auto* b = w.objects[i]->GetComponent<engine::SphereCollider>()) b->SetRadius(w.U(0.1f, 4));
  for (std::size_t i = 2; i < w.objects.size(); i += 11) w.objects[i]->SetActive(false);
  for (std::size_t i = 5; i < w.objects.size(); i += 13) w.rt.DestroyImmediate(w.objects[i]);
  CompareAll(w, 150);

  // The tree stays shallow for what it holds (balanced by rotations).
  int n = Physics::World().ColliderCount();
  EXPECT_LT(Physics::World().BroadPhaseHeight(), 4 * static_cast<int>(std::log2(n) + 1));
}

// Everything a query reports, to the bit, as text.
std::string Describe(const std::vector<engine::RaycastHit>& hits) {
  std::string s;
  for (const auto& h : hits) {
    char line[160];
    std::snprintf(line, sizeof line, "%s %a %a,%a,%a %a,%a,%a\n", physics_test::NameOf(h).c_str(), h.distance,
                  h.point.x, h.point.y, h.point.z, h.normal.x, h.normal.y, h.normal.z);
    s += line;
  }
  return s;
}

// Colliders that register before the first query are placed in the tree together; those that
// come later, one by one; a world emptied and filled again is placed together again.
TEST(BroadPhase, CollidersPlacedTogetherOrOneByOneAnswerAlike) {
  World w;
  w.Populate(500);
  CompareAll(w, 100);
  const int height = Physics::World().BroadPhaseHeight();
  EXPECT_LE(height, static_cast<int>(std::ceil(std::log2(Physics::World().ColliderCount()))) + 1);
  w.Populate(120);
  CompareAll(w, 100);
  for (engine::SceneObject* o : w.objects) w.rt.DestroyImmediate(o);
  w.objects.clear();
  CompareAll(w, 20);
  EXPECT_EQ(Physics::World().BroadPhaseHeight(), 0);
  w.Populate(300);
  CompareAll(w, 100);
}

// A block level: floor and wall blocks of 4 units on a raster (some turned by quarter turns),
// props of every shape among them, a few long beams and a roof too wide for any cell list.
void BuildBlocks(World& w) {
  for (int x = -6; x < 6; ++x)
    for (int z = -6; z < 6; ++z) {
      const Vec3 at{x * 4.0f + 2, -0.5f, z * 4.0f + 2};
      const Quat turn = Quat::Euler(0, 90.0f * static_cast<float>((x + z) & 3), 0);
      w.objects.push_back(&physics_test::Box(w.rt, "f" + std::to_string(x) + "_" + std::to_string(z), at, {4, 1, 4}, turn)
                               .sceneObject());
      if ((x * 7 + z * 3) % 5 == 0)
        w.objects.push_back(
            &physics_test::Box(w.rt, "w" + std::to_string(x) + "_" + std::to_string(z), at + Vec3{0, 2.5f, 0}, {4, 4, 4}, turn)
                 .sceneObject());
    }
  w.Populate(45);
  for (int i = 0; i < 4; ++i)
    w.objects.push_back(&physics_test::Box(w.rt, "beam" + std::to_string(i), {0, 3.0f + i, w.U(-30, 30)}, {80, 0.5f, 1})
                             .sceneObject());
  w.objects.push_back(&physics_test::Box(w.rt, "roof", {0, 12, 0}, {2000, 1, 2000}).sceneObject());
}

// One round of queries under every mode: casts straight down from above on the half-block
// raster (as the level grid casts), random box, sphere and capsule casts, rays and overlaps.
int CompareModes(World& w, int round) {
  int answered = 0;
  using Mode = engine::PhysicsWorld::BroadPhase;
  auto& world = Physics::World();
  auto each = [&](auto&& query) {
    std::string answers[3];
    const Mode modes[3] = {Mode::Cells, Mode::Tree, Mode::Off};
    for (int m = 0; m < 3; ++m) {
      world.broadPhase = modes[m];
      answers[m] = query();
    }
    if (!answers[2].empty() && answers[2] != "none" && answers[2] != "0\n") ++answered;
    world.broadPhase = Mode::Cells;
    EXPECT_EQ(answers[0], answers[2]) << "cells against every collider, round " << round;
    EXPECT_EQ(answers[1], answers[2]) << "tree against every collider, round " << round;
  };
  std::vector<engine::RaycastHit> buffer(4);
  for (float x = -25; x < 25; x += 2)
    for (float z = -25; z < 25; z += 6) {
      const Vec3 from{x, 30, z};
      each([&] { return Describe(Physics::BoxCastAll(from, {0.5f, 0.5f, 0.5f}, Vec3::down(), Quat::identity(), 30.1f)); });
      each([&] {
        const int n = Physics::BoxCastNonAlloc(from, {0.0625f, 0.0625f, 0.0625f}, Vec3::down(), buffer, Quat::identity(), 30.1f);
        return std::to_string(n) + "\n" + Describe({buffer.begin(), buffer.begin() + n});
      });
    }
  for (int q = 0; q < 60; ++q) {
    const Vec3 c = w.P(24), d = w.Dir();
    const float r = w.U(0.1f, 3), len = q % 5 == 0 ? engine::Mathf::Infinity : w.U(0.5f, 40);
    const Quat turn = Quat::Euler(0, q % 2 ? 90.0f * static_cast<float>(q % 4) : w.U(0, 360), 0);
    each([&] { return Describe(Physics::BoxCastAll(c, {r, r / 2, r}, d, turn, len)); });
    each([&] { return Describe(Physics::BoxCastAll(c, {r, r, r}, q % 3 ? Vec3::down() : Vec3::right(), Quat::identity(), len)); });
    each([&] { return Describe(Physics::SphereCastAll(c, r, d, len)); });
    each([&] { return Describe(Physics::CapsuleCastAll(c, c + Vec3{0, 1.5f, 0}, r / 2, d, len)); });
    each([&] { return Describe(Physics::RaycastAll(c, d, len)); });
    each([&] {
      engine::RaycastHit h;
      return Physics::SphereCast(c, r, d, h, len) ? Describe({h}) : std::string("none");
    });
    each([&] {
      std::vector<engine::RaycastHit> hits;
      for (Collider* col : Physics::OverlapBox(c, {r, r, r}, turn)) hits.push_back({{}, {}, 0, col});
      return Describe(hits) + (Physics::CheckSphere(c, r) ? "any" : "none");
    });
  }
  return answered;
}

TEST(BroadPhase, EveryModeGivesTheSameHitsInTheSameOrder) {
  World w;
  BuildBlocks(w);
  // Most queries find something.
  EXPECT_GT(CompareModes(w, 0), 400);
  // Move, turn, resize, switch off and destroy some; the cells follow.
  for (std::size_t i = 0; i < w.objects.size(); i += 9) w.objects[i]->transform().SetPosition(w.P(40));
  for (std::size_t i = 4; i < w.objects.size(); i += 17) w.objects[i]->transform().SetRotation(Quat::Euler(0, w.U(0, 360), 0));
  for (std::size_t i = 1; i < w.objects.size(); i += 7)
    if (auto* b = w.objects[i]->GetComponent<engine::BoxCollider>()) b->SetSize({w.U(0.5f, 9), w.U(0.5f, 3), w.U(0.5f, 9)});
  for (std::size_t i = 2; i < w.objects.size(); i += 11) w.objects[i]->SetActive(false);
  for (std::size_t i = 5; i < w.objects.size(); i += 13) w.rt.DestroyImmediate(w.objects[i]);
  CompareModes(w, 1);
  // Switched back on where they now stand.
  for (std::size_t i = 2; i < w.objects.size(); i += 11)
    if (i % 13 != 5) w.objects[i]->SetActive(true);
  CompareModes(w, 2);
}

// A crowd in one cell: its list outgrows the room a cell starts with (twice), shrinks as every
// other member dies (the last moved into each hole) and grows back; every mode still answers
// alike, the ray down the crowd too.
TEST(BroadPhase, ACrowdedCellAnswersAsEveryCollider) {
  World w;
  std::vector<engine::SceneObject*> crowd;
  auto add = [&](int from, int to) {
    for (int i = from; i < to; ++i)
      crowd.push_back(&physics_test::Box(w.rt, "s" + std::to_string(i),
                                         {0.5f + 0.02f * static_cast<float>(i % 20), 0.75f * static_cast<float>(i), 0.5f},
                                         {1, 0.5f, 1})
                           .sceneObject());
  };
  add(0, 40);
  w.Populate(60);
  using Mode = engine::PhysicsWorld::BroadPhase;
  auto down = [&](Mode mode) {
    Physics::World().broadPhase = mode;
    std::string s = Describe(Physics::RaycastAll({0.9f, 80, 0.6f}, Vec3::down(), 100)) +
                    Describe(Physics::BoxCastAll({0.5f, 80, 0.5f}, {0.25f, 0.25f, 0.25f}, Vec3::down(), Quat::identity(), 100));
    Physics::World().broadPhase = Mode::Cells;
    return s;
  };
  auto compare = [&](int round, std::size_t members) {
    CompareModes(w, round);
    EXPECT_EQ(down(Mode::Cells), down(Mode::Off)) << "round " << round;
    std::size_t met = 0;
    for (const auto& h : Physics::RaycastAll({0.9f, 80, 0.6f}, Vec3::down(), 100))
      met += h.collider.Get()->sceneObject().GetName()[0] == 's' ? 1 : 0;
    EXPECT_EQ(met, members) << "round " << round;
  };
  compare(0, 40);
  for (std::size_t i = 0; i < crowd.size(); i += 2) w.rt.DestroyImmediate(crowd[i]);
  compare(1, 20);
  add(40, 70);
  compare(2, 50);
}

// The grid's casts: the level's own (a thin box from high above), a wide one down, and one up.
struct ColumnSetting {
  Vec3 half, direction;
  float y, distance;
};
const ColumnSetting kColumnSettings[] = {{{0.0625f, 0.0625f, 0.0625f}, Vec3::down(), 30, 30.1f},
                                         {{0.5f, 0.25f, 0.5f}, Vec3::down(), 8, 20},
                                         {{0.25f, 0.25f, 0.25f}, Vec3::up(), -3, 12}};

// The grid's batched casts answer as the single casts do, to the last bit and in the same order:
// from points inside the prepared area, on its cells' edges and outside it, with a buffer too
// small for some answers, and after colliders moved, turned and died. Where their probe answers
// without casting, it names the colliders the cast hits, in its order.
TEST(BroadPhase, ColumnCastsAnswerAsSingleCasts) {
  World w;
  BuildBlocks(w);
  std::vector<engine::RaycastHit> single(4), batched(4);
  std::vector<engine::Collider*> probed;
  int probes = 0;
  auto compare = [&](engine::BoxColumnCasts& casts, const ColumnSetting& s, int round) {
    int answered = 0;
    for (float x = -27; x <= 27; x += 0.5f)
      for (float z = -27; z <= 27; z += 1.5f) {
        const int n = Physics::BoxCastNonAlloc({x, s.y, z}, s.half, s.direction, single, Quat::identity(), s.distance);
        const int p = casts.Probe(x, z, probed);
        if (p >= 0) {
          ++probes;
          // The buffer holds four: a longer answer is cut there.
          EXPECT_EQ(std::min(p, 4), n) << "at " << x << ", " << z << " round " << round;
          for (int i = 0; i < std::min(std::min(p, 4), n); ++i)
            EXPECT_EQ(probed[static_cast<std::size_t>(i)], single[static_cast<std::size_t>(i)].collider.Get())
                << "at " << x << ", " << z << " round " << round << " hit " << i;
        } else {
          EXPECT_TRUE(probed.empty());
        }
        const int m = casts.Cast(x, z, batched);
        answered += n > 0 ? 1 : 0;
        EXPECT_EQ(std::to_string(m) + "\n" + Describe({batched.begin(), batched.begin() + m}),
                  std::to_string(n) + "\n" + Describe({single.begin(), single.begin() + n}))
            << "at " << x << ", " << z << " round " << round;
      }
    return answered;
  };
  for (const ColumnSetting& s : kColumnSettings) {
    engine::BoxColumnCasts casts({-25, -25}, {25, 25}, 2, s.y, s.half, s.direction, s.distance);
    EXPECT_GT(compare(casts, s, 0), 1000);
  }
  engine::BoxColumnCasts casts({-25, -25}, {25, 25}, 2, 30, kColumnSettings[0].half, Vec3::down(), 30.1f);
  for (std::size_t i = 0; i < w.objects.size(); i += 9) w.objects[i]->transform().SetPosition(w.P(20));
  for (std::size_t i = 4; i < w.objects.size(); i += 17) w.objects[i]->transform().SetRotation(Quat::Euler(0, 90, 0));
  for (std::size_t i = 5; i < w.objects.size(); i += 13) w.rt.DestroyImmediate(w.objects[i]);
  compare(casts, kColumnSettings[0], 1);
  // Most points of the half-block raster lie clearly inside a block's top.
  EXPECT_GT(probes, 2000);
}

// A grid's probes taken at once answer as each point's probe does, the same colliders in the same
// order: at the squares' centres and off them, near the blocks' edges, for each setting. Once
// colliders change, or where a point lies outside its square, they answer nothing, and the
// probes point by point still do.
TEST(BroadPhase, ColumnProbesOfAWholeGridAnswerAsEachPointsProbe) {
  World w;
  BuildBlocks(w);
  std::vector<Collider*> probed;
  auto compare = [&](engine::BoxColumnCasts& casts, float offset, const std::string& what) {
    std::vector<float> xs, zs;
    for (int i = 0; i < 25; ++i) xs.push_back(-25 + 2.0f * static_cast<float>(i) + 1 + offset);
    for (int j = 0; j < 25; ++j) zs.push_back(-25 + 2.0f * static_cast<float>(j) + 1 - offset);
    if (!casts.ProbeAll(xs, zs)) return -1;
    int decided = 0;
    for (std::size_t i = 0; i < xs.size(); ++i)
      for (std::size_t j = 0; j < zs.size(); ++j) {
        const std::size_t point = i * zs.size() + j;
        const int p = casts.Probe(xs[i], zs[j], probed);
        EXPECT_EQ(casts.ProbedCount(point), p) << what << " at " << xs[i] << ", " << zs[j];
        const auto all = casts.Probed(point);
        EXPECT_EQ(Names({all.begin(), all.end()}), Names(probed)) << what << " at " << xs[i] << ", " << zs[j];
        decided += p > 0 ? 1 : 0;
      }
    return decided;
  };
  for (const ColumnSetting& s : kColumnSettings)
    for (float offset : {0.0f, 0.4f, -0.93f}) {
      engine::BoxColumnCasts casts({-25, -25}, {25, 25}, 2, s.y, s.half, s.direction, s.distance);
      EXPECT_GT(compare(casts, offset, "offset " + std::to_string(offset)), 100);
    }
  engine::BoxColumnCasts casts({-25, -25}, {25, 25}, 2, 30, kColumnSettings[0].half, Vec3::down(), 30.1f);
  // A point in the next square over.
  EXPECT_EQ(compare(casts, 1.5f, "outside its square"), -1);
  for (std::size_t i = 0; i < w.objects.size(); i += 9) w.objects[i]->transform().SetPosition(w.P(20));
  EXPECT_EQ(compare(casts, 0, "after moves"), -1);
  Physics::World().SyncTransforms();
  EXPECT_EQ(compare(casts, 0, "after moves, synced"), -1);
  EXPECT_EQ(casts.Probe(1, 1, probed), -1);
}

}  // namespace

namespace {

// Colliders whose name ends in an even digit count; the others are looked through.
bool EvenNamed(const Collider* c) { return c->sceneObject().GetName().back() % 2 == 0; }

bool AnyEvenNamed(const std::vector<Collider*>& cs) { return std::any_of(cs.begin(), cs.end(), EvenNamed); }

// The yes-or-no capsule queries answer what the listing ones list, filtered, in every broad phase
// mode: random capsules, some starting inside a collider, some sliding past, some of zero length.
TEST(BroadPhase, YesOrNoCapsuleQueriesAnswerWhatTheListsHold) {
  using Mode = engine::PhysicsWorld::BroadPhase;
  World w;
  w.Populate(400);
  int hits = 0, misses = 0;
  for (Mode mode : {Mode::Off, Mode::Cells, Mode::Tree}) {
    Physics::World().broadPhase = mode;
    for (int q = 0; q < 300; ++q) {
      const Vec3 a = w.P(40), b = a + Vec3{0, w.U(0, 1.5f), 0};
      const float r = w.U(0.1f, 1.5f), len = q % 10 == 0 ? 0.0f : w.U(0.5f, 12);
      // Level casts too, along a world axis or between two, as the grid's are.
      const Vec3 level[] = {{1, 0, 0}, {0, 0, -1}, Vec3{1, 0, 1}.Normalized(), Vec3{w.U(-1, 1), 0, 1}.Normalized()};
      const Vec3 d = q % 2 ? w.Dir() : level[q / 2 % 4];
      const bool overlap = AnyEvenNamed(Physics::OverlapCapsule(a, b, r));
      ASSERT_EQ(Physics::CheckCapsule(a, b, r, Physics::AllLayers, engine::QueryTriggerInteraction::UseGlobal, EvenNamed),
                overlap)
          << "query " << q;
      std::vector<Collider*> met;
      for (const engine::RaycastHit& h : Physics::CapsuleCastAll(a, b, r, d, len)) met.push_back(h.collider.Get());
      const bool cast = AnyEvenNamed(met);
      ASSERT_EQ(Physics::CapsuleCastMeets(a, b, r, d, len, Physics::AllLayers,
                                          engine::QueryTriggerInteraction::UseGlobal, EvenNamed),
                cast)
          << "query " << q;
      (cast ? hits : misses) += 1;
    }
  }
  EXPECT_GT(hits, 100);
  EXPECT_GT(misses, 100);
}

}  // namespace

namespace {

// The colliders the batch's filter was asked about, and whether one was asked twice.
std::vector<const Collider*> g_asked;
bool g_askedTwice = false;
bool RecordedEvenNamed(const Collider* c) {
  g_askedTwice = g_askedTwice || std::find(g_asked.begin(), g_asked.end(), c) != g_asked.end();
  g_asked.push_back(c);
  return EvenNamed(c);
}

// The batched capsule queries of one region answer as the single ones, whatever the mask,
// trigger rule and broad phase mode, for every query that stays inside the focused region, with
// or without the colliders of a larger area gathered first, and ask the filter at most once a
// collider however many queries meet it.
TEST(BroadPhase, CapsuleQueriesOfOneRegionAnswerAsSingleQueries) {
  using Mode = engine::PhysicsWorld::BroadPhase;
  using QTI = engine::QueryTriggerInteraction;
  World w;
  w.Populate(400);
  for (std::size_t i = 0; i < w.objects.size(); ++i) {
    if (i % 7 == 3) w.objects[i]->GetComponent<Collider>()->SetIsTrigger(true);
    if (i % 5 == 1) w.objects[i]->SetLayer(3);
  }
  int asked = 0, hits = 0, misses = 0;
  for (Mode mode : {Mode::Off, Mode::Cells, Mode::Tree}) {
    Physics::World().broadPhase = mode;
    for (int region = 0; region < 60; ++region) {
      const int mask = region % 2 ? Physics::AllLayers : ~(1 << 3);
      const QTI rule = region % 3 == 0 ? QTI::Ignore : region % 3 == 1 ? QTI::Collide : QTI::UseGlobal;
      const Vec3 centre = w.P(40);
      const float h = w.U(2, 6);
      const Vec3 lo = centre - Vec3{h, h, h}, hi = centre + Vec3{h, h, h};
      g_asked.clear();
      g_askedTwice = false;
      Physics::CapsuleQueries queries(mask, rule, RecordedEvenNamed);
      if (region % 4 < 2) queries.Gather(lo - Vec3{w.U(0, 9), 1, w.U(0, 9)}, hi + Vec3{w.U(0, 9), 1, w.U(0, 9)});
      queries.Focus(lo, hi);
      int tested = 0;
      for (int q = 0; q < 40; ++q) {
        const Vec3 a = centre + Vec3{w.U(-h, h), w.U(-h, h), w.U(-h, h)} * 0.6f, b = a + Vec3{0, w.U(0, 1.2f), 0};
        const float r = w.U(0.1f, 0.8f), len = q % 8 == 0 ? 0.0f : w.U(0.2f, h / 2);
        const Vec3 level[] = {{1, 0, 0}, {0, 0, -1}, Vec3{1, 0, 1}.Normalized(), Vec3{w.U(-1, 1), 0, 1}.Normalized()};
        const Vec3 d = q % 2 ? w.Dir() : level[q / 2 % 4];
        // Only a query inside the region along its whole way.
        const Vec3 end = a + d * len;
        const Vec3 qlo = Vec3::Min(Vec3::Min(a, b), Vec3::Min(end, end + (b - a))) - Vec3{r, r, r};
        const Vec3 qhi = Vec3::Max(Vec3::Max(a, b), Vec3::Max(end, end + (b - a))) + Vec3{r, r, r};
        if (qlo.x < lo.x || qlo.y < lo.y || qlo.z < lo.z || qhi.x > hi.x || qhi.y > hi.y || qhi.z > hi.z) continue;
        ++tested;
        const bool overlap = Physics::CheckCapsule(a, b, r, mask, rule, EvenNamed);
        const bool cast = Physics::CapsuleCastMeets(a, b, r, d, len, mask, rule, EvenNamed);
        ASSERT_EQ(queries.Check(a, b, r), overlap) << "region " << region << " query " << q;
        ASSERT_EQ(queries.CastMeets(a, b, r, d, len), cast) << "region " << region << " query " << q;
        (cast ? hits : misses) += 1;
      }
      asked += tested;
      EXPECT_FALSE(g_askedTwice) << "region " << region;
    }
  }
  EXPECT_GT(asked, 1500) << hits << " " << misses;
  EXPECT_GT(hits, 100);
  EXPECT_GT(misses, 1000);
}

}  // namespace

namespace {

bool Counts(const Collider*) { return true; }

// The level grid's case close up: an upright body beside, towards and into a wall box (square
// to the world, turned about the upright, or tilted), along its face and off its corner, its
// standing test and its level sweeps at gaps of exactly nothing, a hair either side of it and of
// the sure tests' margin (0.01), and deep inside, each way given at unit length and off it (a
// hair either side, half and twice); the batch answers as the single queries at every one.
TEST(BroadPhase, CapsuleQueriesOfOneRegionAnswerAsSingleQueriesAtAWallsFace) {
  using QTI = engine::QueryTriggerInteraction;
  const Quat turns[] = {Quat::identity(), Quat::Euler(0, 45, 0), Quat::Euler(0, 90, 0), Quat::Euler(3, 0, 0)};
  const float gaps[] = {-0.3f, -0.02f, -0.005f, 0.0f, 0.005f, 0.0095f, 0.0105f, 0.02f, 0.5f};
  const Vec3 ways[] = {{1, 0, 0},
                       {-1, 0, 0},
                       {0, 0, 1},
                       Vec3{1, 0, 1}.Normalized(),
                       Vec3{-1, 0, 1}.Normalized(),
                       {0, 0, -1},
                       Vec3{1, 0.2f, 0}.Normalized()};
  const float lengths[] = {0.0f, 0.005f, 0.5f, 2.0f};
  int hits = 0, misses = 0;
  for (const Quat& turn : turns) {
    engine::Runtime rt;
    physics_test::Box(rt, "wall", {0, 2, 0}, {2, 4, 2}, turn);
    for (float gap : gaps)
      for (float side : {-1.0f, 1.0f})
        for (bool corner : {false, true}) {
          // The body's core beside the wall's face along x (the face at x = -1 unturned), or that
          // far off its corner (-1, side) along the diagonal; its radius 0.5.
          const float off = (0.5f + gap) / std::sqrt(2.0f);
          const Vec3 a = corner ? Vec3{-1.0f - off, 0.53f, side * (1.0f + off)} : Vec3{-1.5f - gap, 0.53f, side * 0.4f};
          const Vec3 b = a + Vec3{0, 0.8f, 0};
          Physics::CapsuleQueries queries(Physics::AllLayers, QTI::Ignore, Counts);
          queries.Focus({-6, -1, -6}, {6, 6, 6});
          ASSERT_EQ(queries.Check(a, b, 0.5f),
                    Physics::CheckCapsule(a, b, 0.5f, Physics::AllLayers, QTI::Ignore, Counts))
              << "gap " << gap;
          for (const Vec3& unitWay : ways)
            for (float scale : {1.0f, 0.9995f, 1.0005f, 0.5f, 2.0f})
              for (float length : lengths) {
                const Vec3 way = unitWay * scale;
                const bool single =
                    Physics::CapsuleCastMeets(a, b, 0.5f, way, length, Physics::AllLayers, QTI::Ignore, Counts);
                ASSERT_EQ(queries.CastMeets(a, b, 0.5f, way, length), single)
                    << "gap " << gap << (corner ? " corner" : " face") << " way " << way.x << "," << way.y << ","
                    << way.z << " length " << length;
                (single ? hits : misses) += 1;
              }
        }
  }
  EXPECT_GT(hits, 100);
  EXPECT_GT(misses, 100);
}

}  // namespace

namespace {

// One batch of capsule queries kept over several listings, as the grid build keeps it, its
// colliders gathered once beforehand or not: a wall moved, removed or added between two listings
// is found where it now stands, never where the earlier listing or the gathering measured it, and
// a wall put on a layer the batch leaves out is left out.
TEST(BroadPhase, CapsuleQueriesKeptOverListingsSeeEveryWallWhereItNowStands) {
  using QTI = engine::QueryTriggerInteraction;
  for (bool gathered : {false, true}) {
    SCOPED_TRACE(gathered ? "gathered" : "listed from the broad phase");
    engine::Runtime rt;
    engine::BoxCollider& wall = physics_test::Box(rt, "wall", {0, 2, 0}, {2, 4, 2});
    const int mask = ~(1 << 3);
    Physics::CapsuleQueries queries(mask, QTI::Ignore, Counts);
    // Gathered anew where the wall has just gone out of the listings' reach, so that an earlier
    // gathering read again would miss it coming back.
    auto gather = [&] {
      if (gathered) queries.Gather({-20, -1, -20}, {20, 6, 20});
    };
    gather();
    const Vec3 a{-2.0f, 0.53f, 0.0f}, b = a + Vec3{0, 0.8f, 0};
    // What the batch and a single query say of the body at a, standing and moving 2 along +x.
    auto agree = [&](const char* when) {
      SCOPED_TRACE(when);
      queries.Focus({-6, -1, -6}, {6, 6, 6});
      const bool standing = Physics::CheckCapsule(a, b, 0.5f, mask, QTI::Ignore, Counts);
      const bool moving = Physics::CapsuleCastMeets(a, b, 0.5f, {1, 0, 0}, 2.0f, mask, QTI::Ignore, Counts);
      EXPECT_EQ(queries.Check(a, b, 0.5f), standing);
      EXPECT_EQ(queries.CastMeets(a, b, 0.5f, {1, 0, 0}, 2.0f), moving);
      return std::make_pair(standing, moving);
    };
    EXPECT_EQ(agree("in the way"), std::make_pair(false, true));
    wall.sceneObject().SetLayer(3);
    EXPECT_EQ(agree("on a layer left out"), std::make_pair(false, false));
    wall.sceneObject().SetLayer(0);
    EXPECT_EQ(agree("back on its layer"), std::make_pair(false, true));
    wall.sceneObject().transform().SetPosition({0, 2, 4});
    EXPECT_EQ(agree("moved aside"), std::make_pair(false, false));
    wall.sceneObject().transform().SetPosition({0, 2, 14});
    EXPECT_EQ(agree("moved away"), std::make_pair(false, false));
    gather();
    wall.sceneObject().transform().SetPosition({-2, 2, 0});
    EXPECT_EQ(agree("moved onto the body"), std::make_pair(true, true));
    rt.DestroyImmediate(&wall.sceneObject());
    EXPECT_EQ(agree("removed"), std::make_pair(false, false));
    gather();
    physics_test::Box(rt, "new wall", {0, 2, 0}, {2, 4, 2});
    EXPECT_EQ(agree("a new one in the way"), std::make_pair(false, true));
  }
}

}  // namespace

namespace {

bool CountsUnlessRefused(const Collider* c) { return c->sceneObject().GetName().rfind("refused", 0) != 0; }

// A batch remembers the filter's verdict by the collider's slot. When a wall is removed and
// another registered in its place between two listings, the new wall takes the freed slot: it is
// judged by the filter afresh, neither refused for the old wall's no nor counted for its yes.
TEST(BroadPhase, CapsuleQueriesJudgeANewColliderInAFreedSlotAfresh) {
  using QTI = engine::QueryTriggerInteraction;
  struct Case {
    const char* first;
    const char* second;
    bool meetsAfter;
  };
  const Case cases[] = {{"refused wall", "wall", true}, {"wall", "refused wall", false}};
  for (const Case& c : cases)
    for (bool gathered : {false, true}) {
      SCOPED_TRACE(std::string(c.first) + " then " + c.second + (gathered ? ", gathered" : ""));
      engine::Runtime rt;
      engine::BoxCollider& first = physics_test::Box(rt, c.first, {0, 2, 0}, {2, 4, 2});
      Physics::CapsuleQueries queries(Physics::AllLayers, QTI::Ignore, CountsUnlessRefused);
      const Vec3 a{-2.0f, 0.53f, 0.0f}, b = a + Vec3{0, 0.8f, 0};
      auto meets = [&] {
        if (gathered) queries.Gather({-20, -1, -20}, {20, 6, 20});
        queries.Focus({-6, -1, -6}, {6, 6, 6});
        const bool batched = queries.CastMeets(a, b, 0.5f, {1, 0, 0}, 2.0f);
        EXPECT_EQ(batched, Physics::CapsuleCastMeets(a, b, 0.5f, {1, 0, 0}, 2.0f, Physics::AllLayers, QTI::Ignore,
                                                     CountsUnlessRefused));
        return batched;
      };
      EXPECT_EQ(meets(), !c.meetsAfter);
      // The only collider goes, so its slot is the one free slot the next registration takes.
      rt.DestroyImmediate(&first.sceneObject());
      physics_test::Box(rt, c.second, {0, 2, 0}, {2, 4, 2});
      ASSERT_EQ(Physics::World().ColliderCount(), 1);
      EXPECT_EQ(meets(), c.meetsAfter);
    }
}

}  // namespace
