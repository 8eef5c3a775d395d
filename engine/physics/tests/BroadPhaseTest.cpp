// The broad phase must never change an answer: every query over a few hundred random colliders
// equals a brute-force pass over all of them, also after colliders move, grow, switch off and die.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Scene.h"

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

}  // namespace
