// The autoplay's look-up of the loot bags on the floor, beside its raw baseline in the same rounds:
// the full search of the scenes (`FindAll<LootDropTrigger>(false)`) that it answers for. The
// scene is shaped like a floor: tiles at the root, each holding props with a few components, and
// three bags lying in tiles made in another order than the scene's.
#include <benchmark/benchmark.h>

#include <vector>

#include "SideBySide.h"
#include "engine/Engine.h"
#include "world/StepTriggers.h"

namespace {

constexpr int kTiles = 60;
constexpr int kPropsPerTile = 40;

void LootBagsOnTheFloor(benchmark::State& state) {
  engine::Runtime rt;
  std::vector<engine::SceneObject*> tiles;
  for (int t = 0; t < kTiles; ++t) {
    engine::SceneObject& tile = rt.CreateObject("Tile");
    for (int p = 0; p < kPropsPerTile; ++p) {
      engine::SceneObject& prop = rt.CreateObject("Prop");
      prop.AddComponent<engine::BoxCollider>();
      prop.AddComponent<engine::BoxCollider>();
      prop.transform().SetParent(&tile.transform(), false);
    }
    tiles.push_back(&tile);
  }
  for (int t : {kTiles - 5, 3, kTiles / 2}) {
    engine::SceneObject& bag = rt.CreateObject("Bag");
    bag.AddComponent<engine::BoxCollider>();
    bag.AddComponent<game::LootDropTrigger>();
    bag.transform().SetParent(&tiles[static_cast<std::size_t>(t)]->transform(), false);
  }
  rt.Step(0.02f);
  std::size_t found = 0;
  bench::SideBySide::Compare(
      state, [&] { found += game::LootDropTrigger::FindOnFloor().size(); },
      [&] { found += rt.FindAll<game::LootDropTrigger>(false).size(); }, "us", 0.1);
  benchmark::DoNotOptimize(found);
}
BENCHMARK(LootBagsOnTheFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
