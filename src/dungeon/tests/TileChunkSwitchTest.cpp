// Switching a tile's chunks off and on within the per-frame budget, the tiles kept on, the
// enemies switched on one per frame, and the factory's early and late frame work.
#include <gtest/gtest.h>

#include <set>

#include "dungeon/DungeonTileFactory.h"
#include "dungeon/TileInfo.h"
#include "dungeon/tests/TileRowLevel.h"
#include "engine/Engine.h"
#include "engine/core/BudgetClock.h"

namespace {

using game::DungeonTileFactory;
using game::TileChunkState;

// A factory and a tile of 20 chunks (18 props, 2 floor pieces) in the current runtime.
struct ChunkedTile {
  DungeonTileFactory* factory = nullptr;
  game::TileInfo* tile = nullptr;
  TileChunkState* state = nullptr;

  explicit ChunkedTile(engine::Runtime& rt) {
    factory = &rt.CreateObject("factory").AddComponent<DungeonTileFactory>();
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
  }
  int ChunksOff() const {
    int off = 0;
    for (const auto& c : state->chunks) off += c->activeSelf() ? 0 : 1;
    return off;
  }
};

class TileChunkSwitch : public testing::Test {
 protected:
  void SetUp() override {
    factory = built.factory;
    factory->tileChunkClockMs = [this] { return clockMs; };
    tile = built.tile;
    state = built.state;
    ASSERT_TRUE(state);
    ASSERT_EQ(state->chunks.size(), 20u);
  }
  int ChunksOff() const { return built.ChunksOff(); }
  engine::Runtime rt;
  ChunkedTile built{rt};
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
    if (!state->chunks[i]->activeSelf()) {
      EXPECT_FALSE(state->essential[i]) << i;
    }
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

// A chunk whose switching off takes real time, as on a slow or loaded machine.
class SlowToSwitchOff : public engine::Component {
 protected:
  void OnDisable() override { engine::Runtime::Current().AdvanceRealTime(0.0003); }
};

TEST(TileChunkBudget, WithoutAnInjectedClockTheSwitchesOfAFrameFollowTheRuntimesBudgetClock) {
  // 0.3 ms a switch: real time ends the 1 ms budget after a few switches; on the game's frame time
  // (the headless game) the frame's 8 switches are made however long they take.
  struct Case {
    bool budgetsOnGameTime;
    int minOff, maxOff;
  };
  for (const Case& c : {Case{true, 8, 8}, Case{false, 1, 7}}) {
    engine::Runtime rt;
    engine::SetBudgetsOnGameTime(rt, c.budgetsOnGameTime);
    ChunkedTile built(rt);
    ASSERT_TRUE(built.state);
    for (const auto& chunk : built.state->chunks) chunk->AddComponent<SlowToSwitchOff>();
    built.factory->RequestTileChunks(*built.state, false);
    built.factory->ProcessTileChunks();
    EXPECT_GE(built.ChunksOff(), c.minOff) << c.budgetsOnGameTime;
    EXPECT_LE(built.ChunksOff(), c.maxOff) << c.budgetsOnGameTime;
  }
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

// ---- Tiles kept on, enemies switched on one per frame, and the factory's frames ----

namespace game::test {
namespace {

using engine::Vec3;

class TileKeeping : public testing::Test {
 protected:
  TileRow level{3};
  DungeonTileFactory& factory = *level.factory;
  TileKeeping() { level.ConnectLevel(); }
  void Start() {
    level.PutHero(1, {2, 0, 12});
    factory.InitializeFactory();
    level.Frames(20);
  }
  // What a switched-off enemy does when asked on while the factory queues activations.
  void AskOn(EnemyCharacter& e) {
    e.requestedCharacterEnabled = true;
    factory.QueueEnemyActivation(&e);
  }
  // Entrances of a tile that keep the tiles behind them shown whatever the camera does.
  void KeepNeighboursShown(int number) {
    TileInfo& tile = level.Tile(number);
    auto entrance = [&](Vec3 at) {
      engine::SceneObject& o = level.rt.CreateObject("Entrance");
      o.transform().SetParent(&tile.transform(), false);
      o.transform().SetPosition(at);
      auto& e = o.AddComponent<TileEntrance>();
      e.ignoreCameraDegreeOptimization = true;
      return &e;
    };
    const float z0 = TileRow::kTileSize * static_cast<float>(number - 1);
    tile.westEntrance = entrance({18, 0, z0});
    tile.eastEntrance = entrance({18, 0, z0 + TileRow::kTileSize});
  }
};

TEST_F(TileKeeping, EnemyClaimsCountPerTileAndFollowTheEnemysPair) {
  EnemyCharacter& a = level.AddEnemy("a", TileRow::Centre(2), 2);
  EnemyCharacter& b = level.AddEnemy("b", TileRow::Centre(2), 2);
  TileInfo* t1 = &level.Tile(1);
  TileInfo* t2 = &level.Tile(2);
  TileInfo* t3 = &level.Tile(3);
  factory.SetEnemyProtectedTiles(&a, t2, t3);
  factory.SetEnemyProtectedTiles(&b, t2, t2);  // moving into its own tile counts once
  EXPECT_EQ(factory.enemyTileCounts, (std::map<int, int>{{2, 2}, {3, 1}}));
  level.hero->tileRefreshRequired = false;
  factory.SetEnemyProtectedTiles(&a, t2, t3);
  EXPECT_FALSE(level.hero->tileRefreshRequired);  // the same pair changes nothing
  factory.SetEnemyProtectedTiles(&a, t1, nullptr);
  EXPECT_TRUE(level.hero->tileRefreshRequired);
  EXPECT_EQ(factory.enemyTileCounts, (std::map<int, int>{{1, 1}, {2, 1}}));
  factory.SetEnemyProtectedTiles(&a, nullptr, nullptr);
  factory.SetEnemyProtectedTiles(&b, nullptr, nullptr);
  EXPECT_TRUE(factory.enemyTileCounts.empty());
  EXPECT_TRUE(factory.enemyTileOwners.empty());
}

TEST_F(TileKeeping, AnAttackProtectsTheVisibleNeighboursForTwoSecondsAndASecondAttackMovesThemOn) {
  // The hero on the middle tile sees both neighbours.
  KeepNeighboursShown(2);
  level.PutHero(2, {2, 0, 36});
  factory.InitializeFactory();
  level.Frames(20);
  ASSERT_EQ(factory.classicVisibleTiles, (std::set<int>{1, 2, 3}));
  const auto captured = factory.CaptureAttackTiles();
  EXPECT_EQ(captured.origin, &level.Tile(2));
  EXPECT_EQ(captured.mask, 0b11u);
  factory.ProtectAttackTiles(captured);
  const float first = engine::Time::time() + 2.0f;
  EXPECT_EQ(factory.attackTileDeadlines, (std::map<int, float>{{1, first}, {3, first}}));
  level.Frames(60);
  factory.ProtectAttackTiles(factory.CaptureAttackTiles());
  const float second = engine::Time::time() + 2.0f;
  EXPECT_EQ(factory.attackTileDeadlines, (std::map<int, float>{{1, second}, {3, second}}));
  level.Frames(110);
  EXPECT_FALSE(factory.attackTileDeadlines.empty());
  level.Frames(15);
  EXPECT_TRUE(factory.attackTileDeadlines.empty());
}

TEST_F(TileKeeping, ANeighbourBeyondThe32ndIsNeverCapturedAndNothingIsWithoutSwitching) {
  Start();
  TileInfo& origin = level.Tile(1);
  origin.neighbourTiles.assign(32, 99);  // 32 neighbours that do not exist
  origin.neighbourTiles.push_back(2);
  factory.classicVisibleTiles = {2};
  ASSERT_TRUE(factory.EnsureTileCollisionReady(&level.Tile(2), false));
  EXPECT_EQ(factory.CaptureAttackTiles().mask, 0u);
  origin.neighbourTiles[31] = 2;
  EXPECT_EQ(factory.CaptureAttackTiles().mask, 1u << 31);
  factory.disableTileEnabled = false;
  EXPECT_EQ(factory.CaptureAttackTiles().origin, nullptr);
}

TEST_F(TileKeeping, TenEnemiesAskingInOneFrameAreSwitchedOnOnePerFrameFromTheNextFrame) {
  Start();
  std::vector<EnemyCharacter*> enemies;
  for (int i = 0; i < 10; ++i) {
    EnemyCharacter& e = level.AddEnemy("e" + std::to_string(i), TileRow::Centre(1), 1);
    TileRow::SwitchedOff(e);
    enemies.push_back(&e);
  }
  ASSERT_TRUE(factory.ShouldQueueEnemyActivations());
  for (EnemyCharacter* e : enemies) AskOn(*e);
  AskOn(*enemies[0]);  // queued once
  EXPECT_EQ(factory.pendingEnemyActivationQueue.size(), 10u);
  EXPECT_EQ(factory.pendingEnemyActivationStartFrame, engine::Time::frameCount() + 1);
  factory.ProcessPendingEnemyActivations();
  EXPECT_FALSE(enemies[0]->characterEnabled);  // not in the frame it was asked
  for (int frame = 1; frame <= 10; ++frame) {
    level.Frames(1);
    int on = 0;
    for (EnemyCharacter* e : enemies) on += e->characterEnabled ? 1 : 0;
    EXPECT_EQ(on, frame);
  }
  EXPECT_EQ(factory.pendingEnemyActivationStartFrame, -1);
}

TEST_F(TileKeeping, AQueuedEnemyWaitsUntilItsTileCanCarryGridMovement) {
  Start();
  ASSERT_FALSE(level.On(2));
  EnemyCharacter& e = level.AddEnemy("e", TileRow::Centre(2), 2);
  TileRow::SwitchedOff(e);
  AskOn(e);
  level.Frames(3);
  EXPECT_FALSE(e.characterEnabled);
  EXPECT_EQ(factory.pendingEnemyActivationQueue.size(), 1u);
  // Its claim brings the tile back; then it is switched on.
  e.inCombat = true;  // a fighting enemy claims the tile it stands on
  level.Frames(2);
  EXPECT_TRUE(factory.CanUseBatchedTileForGridMovement(&level.Tile(2)));
  level.Frames(3);
  EXPECT_TRUE(e.characterEnabled);
  EXPECT_TRUE(factory.pendingEnemyActivationQueue.empty());
}

TEST_F(TileKeeping, EachFrameMakesReadyTheTilesAnEnemyHoldsOrTheHeroStandsNear) {
  Start();
  ASSERT_FALSE(level.On(2));
  EnemyCharacter& e = level.AddEnemy("e", TileRow::Centre(2), 2);
  factory.SetEnemyProtectedTiles(&e, &level.Tile(2), nullptr);
  level.Frames(1);
  EXPECT_TRUE(level.On(2));
  EXPECT_EQ(level.State(2).disabledEssentialCount, 0);
  EXPECT_TRUE(factory.CanUseBatchedTileForGridMovement(&level.Tile(2)));
  EXPECT_FALSE(factory.CanDisableEnemyOnTile(&level.Tile(2)));
  factory.SetEnemyProtectedTiles(&e, nullptr, nullptr);
  e.DisableCharacter();
  level.Frames(20);
  EXPECT_FALSE(level.On(2));
  EXPECT_TRUE(factory.CanDisableEnemyOnTile(&level.Tile(2)));
  EXPECT_FALSE(factory.CanUseBatchedTileCollision(&level.Tile(2)));

  // Within 6.1 units of the east entrance (x 18, z 24) the tile behind it gets all collision.
  level.hero->transform().SetPosition({18, 0, 20});
  level.Frames(1);
  EXPECT_TRUE(level.On(2));
  EXPECT_TRUE(factory.CanUseBatchedTileCollision(&level.Tile(2)));
}

TEST(TileKeepingRow, MovingTheHeroSwitchesWithinTheBudgetAndNeverOffTheHerosOrAClaimedTile) {
  TileRow row{3};
  // Ten more props per tile, so that switching a tile off takes two frames.
  for (TileInfo* tile : row.tiles)
    for (int i = 0; i < 10; ++i)
      row.rt.CreateObject("Crate").transform().SetParent(&tile->activationChunkGroups[1]->transform(), false);
  row.ConnectLevel();
  row.PutHero(1, {2, 0, 12});
  row.factory->InitializeFactory();
  row.Frames(20);
  EnemyCharacter& guard = row.AddEnemy("guard", TileRow::Centre(1), 1);
  TileRow::Ai(guard).SetEnabled(false);  // it stands still, free to be switched off
  TileRow::SwitchedOff(guard);
  // The claim is held by the test: the claimer's own per-frame reports are off.
  EnemyCharacter& claimer = row.AddEnemy("claimer", TileRow::Centre(1), 1);
  claimer.SetEnabled(false);
  row.factory->SetEnemyProtectedTiles(&claimer, &row.Tile(1), nullptr);

  auto chunksOff = [&] {
    int off = 0;
    for (TileInfo* tile : row.tiles)
      for (const auto& c : row.factory->GetTileChunkState(tile)->chunks) off += c->activeSelf() ? 0 : 1;
    return off;
  };
  row.PutHero(2, {2, 0, 36});
  row.Frames(20);
  EXPECT_TRUE(row.On(1));  // claimed
  EXPECT_TRUE(row.On(2));
  EXPECT_EQ(row.State(1).disabledChunkCount, 0);

  row.factory->SetEnemyProtectedTiles(&claimer, nullptr, nullptr);
  row.PutHero(3, {2, 0, 60});
  int before = chunksOff();
  for (int frame = 0; frame < 6; ++frame) {
    row.Frames(1);
    const int now = chunksOff();
    EXPECT_LE(now - before, DungeonTileFactory::TILE_CHUNK_TOGGLES_PER_FRAME);
    before = now;
    EXPECT_TRUE(row.On(3));
    EXPECT_EQ(row.State(3).disabledEssentialCount, 0);
  }
  EXPECT_FALSE(row.On(1));
  EXPECT_FALSE(row.On(2));

  // A stopwatch that runs 0.4 ms per look leaves room for one queued switch a frame.
  auto snapshot = [&] {
    std::vector<bool> on;
    for (TileInfo* tile : row.tiles) {
      on.push_back(tile->sceneObject().activeSelf());
      for (const auto& c : row.factory->GetTileChunkState(tile)->chunks) on.push_back(c->activeSelf());
    }
    return on;
  };
  row.factory->tileChunkClockMs = [&row] { return row.clockMs += 0.4; };
  row.PutHero(2, {2, 0, 36});
  row.Frames(2);  // the new tile's essential chunks come at once, outside the budget
  for (int frame = 0; frame < 5; ++frame) {
    const std::vector<bool> was = snapshot();
    row.Frames(1);
    const std::vector<bool> now = snapshot();
    int changed = 0;
    for (std::size_t i = 0; i < now.size(); ++i) changed += now[i] != was[i] ? 1 : 0;
    EXPECT_EQ(changed, 1) << frame;
  }
}

TEST_F(TileKeeping, SwitchingBatchingOffBringsEveryChunkBackAndForgetsTheStates) {
  Start();
  ASSERT_FALSE(level.On(2));
  level.hero->tileRefreshRequired = false;
  factory.batchTileActivation = false;
  level.Frames(1);
  EXPECT_FALSE(factory.HasBatchedTiles());
  EXPECT_TRUE(factory.pendingTileChunks.empty());
  EXPECT_FALSE(level.On(2));
  for (TileInfo* tile : level.tiles)
    for (auto* group : tile->transform().children())
      for (auto* chunk : group->children()) EXPECT_TRUE(chunk->sceneObject().activeSelf()) << tile->tileNumber;
  EXPECT_EQ(factory.GetTileChunkState(&level.Tile(1)), nullptr);
  // The refresh that followed switches whole tiles now.
  level.PutHero(2, {2, 0, 36});
  level.Frames(5);
  EXPECT_TRUE(level.On(2));
  EXPECT_FALSE(level.On(1));
}

}  // namespace
}  // namespace game::test
