// Physics queries against a level of box colliders: floor tiles on a 2 m grid and wall blocks on
// some of them, at 500 and 5,000 colliders. A query should cost about the same at both sizes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::Physics;
using engine::Vec3;

struct Level {
  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
  float side = 0;  // metres along x and z
  std::mt19937 gen{99};

  // The second argument of a benchmark, when it has one, picks the broad phase: 0 cells, 1 tree.
  explicit Level(const benchmark::State& state) : Level(static_cast<int>(state.range(0))) {
    if (state.range(1) == 1) Physics::World().broadPhase = engine::PhysicsWorld::BroadPhase::Tree;
  }
  explicit Level(int colliders) {
    int tiles = colliders / 2;
    int n = static_cast<int>(std::sqrt(static_cast<double>(tiles)));
    side = n * 2.0f;
    int made = 0;
    for (int x = 0; x < n; ++x)
      for (int z = 0; z < n; ++z, ++made) {
        auto& o = rt->CreateObject("floor");
        o.transform().SetPosition({x * 2.0f + 1, -0.5f, z * 2.0f + 1});
        o.AddComponent<engine::BoxCollider>(Vec3{2, 1, 2});
      }
    std::uniform_int_distribution<int> cell(0, n - 1);
    for (; made < colliders; ++made) {
      auto& o = rt->CreateObject("wall");
      o.transform().SetPosition({cell(gen) * 2.0f + 1, 1.5f, cell(gen) * 2.0f + 1});
      o.AddComponent<engine::BoxCollider>(Vec3{2, 3, 2});
    }
    Physics::SyncTransforms();
  }
  Vec3 Spot() {
    std::uniform_real_distribution<float> u(0, side);
    return {u(gen), 1.0f, u(gen)};
  }
  Vec3 Heading() {
    std::uniform_real_distribution<float> a(0, 6.2831853f);
    float t = a(gen);
    return {std::cos(t), 0, std::sin(t)};
  }
};

// 1024 starting points at hero height with headings, cycled through by the loops.
struct Probes {
  std::vector<Vec3> origins, dirs;
  explicit Probes(Level& level) {
    for (int i = 0; i < 1024; ++i) {
      origins.push_back(level.Spot());
      dirs.push_back(level.Heading());
    }
  }
};

void BM_Raycast(benchmark::State& state) {
  Level level(state);
  Probes p(level);
  std::size_t i = 0;
  engine::RaycastHit hit;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Physics::Raycast(p.origins[i & 1023], p.dirs[i & 1023], hit, 20.0f));
    ++i;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_SphereCast(benchmark::State& state) {
  Level level(state);
  Probes p(level);
  std::size_t i = 0;
  engine::RaycastHit hit;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Physics::SphereCast(p.origins[i & 1023], 0.4f, p.dirs[i & 1023], hit, 10.0f));
    ++i;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_CapsuleOverlap(benchmark::State& state) {
  Level level(state);
  Probes probes(level);
  std::vector<engine::Collider*> buffer(64);
  std::size_t i = 0;
  for (auto _ : state) {
    Vec3 p = probes.origins[i & 1023];
    benchmark::DoNotOptimize(
        Physics::OverlapCapsuleNonAlloc(p + Vec3{0, -0.5f, 0}, p + Vec3{0, 0.5f, 0}, 0.5f, buffer));
    ++i;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// The level grid's cast: a 1 m box straight down from 30 m onto the level, at every slot of the
// 2 m raster in turn (the slot's hits copied into a caller's buffer).
void BM_GridSlotBoxCast(benchmark::State& state) {
  Level level(state);
  std::vector<engine::RaycastHit> buffer(16);
  const int slots = static_cast<int>(level.side / 2);
  int i = 0;
  for (auto _ : state) {
    const Vec3 from{static_cast<float>(i % slots) * 2 + 1, 30, static_cast<float>(i / slots % slots) * 2 + 1};
    benchmark::DoNotOptimize(Physics::BoxCastNonAlloc(from, {0.5f, 0.5f, 0.5f}, Vec3::down(), buffer,
                                                      engine::Quat::identity(), 30.1f));
    ++i;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

BENCHMARK(BM_Raycast)->Args({500, 0})->Args({500, 1})->Args({5000, 0})->Args({5000, 1});
BENCHMARK(BM_SphereCast)->Args({500, 0})->Args({500, 1})->Args({5000, 0})->Args({5000, 1});
BENCHMARK(BM_CapsuleOverlap)->Args({500, 0})->Args({500, 1})->Args({5000, 0})->Args({5000, 1});
BENCHMARK(BM_GridSlotBoxCast)->Args({500, 0})->Args({500, 1})->Args({5000, 0})->Args({5000, 1});

}  // namespace
