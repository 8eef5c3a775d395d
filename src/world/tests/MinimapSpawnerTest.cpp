// The minimap spawner's markers switched with their tiles.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "world/MinimapObjectScript.h"
#include "world/MinimapSpawner.h"

namespace game {
namespace {

TEST(MinimapSpawnerTiles, ATilesMarkersAreSwitchedWithItAndEverySwitchAsksForARefresh) {
  engine::Runtime rt;
  auto& spawner = rt.CreateObject("minimap").AddComponent<MinimapSpawner>();
  auto marker = [&] { return &rt.CreateObject("marker").AddComponent<MinimapObjectScript>(); };
  MinimapObjectScript* a = marker();
  MinimapObjectScript* b = marker();
  MinimapObjectScript* other = marker();
  spawner.Add(2, a);
  spawner.Add(2, b);
  spawner.Add(3, other);
  spawner.Add(3, nullptr);
  const int refreshes = spawner.visibilityRefreshes;

  spawner.EnableScripts(2, false);
  EXPECT_FALSE(a->enabled());
  EXPECT_FALSE(b->enabled());
  EXPECT_TRUE(other->enabled());
  rt.Destroy(&b->sceneObject());
  rt.Step(1.0f / 60.0f);
  spawner.EnableScripts(2, true);
  EXPECT_TRUE(a->enabled());
  spawner.EnableScripts(7, false);  // a tile without markers
  EXPECT_EQ(spawner.visibilityRefreshes, refreshes + 3);
}

}  // namespace
}  // namespace game
