// Switching a tile's chunks off and on within the per-frame budget, and the tiles kept on.
#include <gtest/gtest.h>

#include "dungeon/DungeonTileFactory.h"
#include "dungeon/TileInfo.h"
#include "engine/Engine.h"

namespace {

using game::DungeonTileFactory;
using game::TileChunkState;

class TileChunkSwitch : public testing::Test {
 protected:
  void SetUp() override {
    factory = &rt.CreateObject("factory").AddComponent<DungeonTileFactory>();
    factory->tileChunkClockMs = [this] { return clockMs; };
    engine::SceneObject& tileObject = rt.CreateObject("tile");
    tile = &tileObject.AddComponent<game::TileInfo>();
    tile->tileNumber = 3;
    auto group = [&](const char* name) {
      engine::SceneObject& g = rt.CreateObject(name);
      g.transform().SetParent(&tileObject.transform(), false);
      return &g;
    };
    engine::SceneObject* props = group("Props");
    engine::SceneObject* floor = group("Floor");
    for (int i = 0; i < 18; ++i) rt.CreateObject("Barrel").transform().SetParent(&props->transform(), false);
    for (int i = 0; i < 2; ++i) rt.CreateObject("Tiles").transform().SetParent(&floor->transform(), false);
    tile->activationChunkGroups = {props, floor};
    state = factory->GetTileChunkState(tile);
    ASSERT_TRUE(state);
    ASSERT_EQ(state->chunks.size(), 20u);
  }
  int ChunksOff() const {
    int off = 0;
    for (const auto& c : state->chunks) off += c->activeSelf() ? 0 : 1;
    return off;
  }
  engine::Runtime rt;
  double clockMs = 0.0;
  DungeonTileFactory* factory = nullptr;
  game::TileInfo* tile = nullptr;
  TileChunkState* state = nullptr;
};

TEST_F(TileChunkSwitch, TwentyChunksAndTheTileTakeThreeFramesNonEssentialFirst) {
  factory->RequestTileChunks(*state, false);
  factory->ProcessTileChunks();
  EXPECT_EQ(ChunksOff(), 8);
  for (std::size_t i = 0; i < state->chunks.size(); ++i)
    if (!state->chunks[i]->activeSelf()) EXPECT_FALSE(state->essential[i]) << i;
  factory->ProcessTileChunks();
  EXPECT_EQ(ChunksOff(), 16);
  EXPECT_TRUE(tile->sceneObject().activeSelf());
  factory->ProcessTileChunks();
  EXPECT_EQ(ChunksOff(), 20);
  EXPECT_FALSE(tile->sceneObject().activeSelf());
  EXPECT_EQ(state->disabledChunkCount, 20);
  factory->ProcessTileChunks();
  EXPECT_FALSE(state->pending);
  EXPECT_TRUE(factory->pendingTileChunks.empty());

  // Back on: the tile object first, then the essential chunks from the front.
  factory->RequestTileChunks(*state, true);
  factory->ProcessTileChunks();
  EXPECT_TRUE(tile->sceneObject().activeSelf());
  EXPECT_EQ(ChunksOff(), 13);
  EXPECT_TRUE(state->chunks[0]->activeSelf());
}

TEST_F(TileChunkSwitch, TheBudgetOfTheFrameStopsTheSwitching) {
  factory->RequestTileChunks(*state, false);
  factory->tileChunkClockMs = [this] { return clockMs += 0.3; };  // each look costs 0.3 ms
  factory->ProcessTileChunks();
  EXPECT_GT(ChunksOff(), 0);
  EXPECT_LT(ChunksOff(), 8);
}

TEST_F(TileChunkSwitch, TheHerosTileAnEnemyClaimAndAnAttackDeadlineKeepTheTileOn) {
  struct Case {
    const char* name;
    std::function<void()> protect, release;
  };
  const Case cases[] = {
      {"hero", [&] { factory->heroTile = tile; }, [&] { factory->heroTile.Reset(); }},
      {"enemy", [&] { factory->ChangeEnemyTileCount(tile, 1); }, [&] { factory->ChangeEnemyTileCount(tile, -1); }},
      {"attack", [&] { factory->attackTileDeadlines[3] = 2.0f; }, [&] { factory->attackTileDeadlines.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.protect();
    factory->RequestTileChunks(*state, false);
    factory->ProcessTileChunks();
    EXPECT_EQ(ChunksOff(), 0);
    EXPECT_TRUE(state->pending);
    c.release();
    factory->ProcessTileChunks();
    EXPECT_EQ(ChunksOff(), 8);
    EXPECT_TRUE(factory->EnsureTileCollisionReady(tile, true));
    EXPECT_EQ(state->disabledEssentialCount, 0);
    factory->RequestTileChunks(*state, true);
    for (int i = 0; i < 4; ++i) factory->ProcessTileChunks();
    EXPECT_EQ(ChunksOff(), 0);
  }
}

}  // namespace
