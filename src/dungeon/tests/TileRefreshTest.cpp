// The refresh of distant tiles and characters: which tiles the hero's position, facing and camera
// show, what keeps a tile shown, the characters switched with their tiles, and refreshes that
// overlap.
#include <gtest/gtest.h>

#include "characters/CharacterAnimations.h"
#include "characters/CharacterModel.h"
#include "engine/animation/Animator.h"
#include "dungeon/tests/TileRowLevel.h"

namespace game::test {
namespace {

using engine::Vec3;
using Step = DungeonTileFactory::TileRefreshStep;

// A character of the tile that is neither hero nor enemy; it counts its switches.
class Villager : public CustomCharacter {
 public:
  int enabled = 0, disabled = 0;
  void EnableCharacter() override { ++enabled; }
  void DisableCharacter() override { ++disabled; }
};

// West of the middle of a tile, far (16 units per axis) from every entrance.
Vec3 FarFromEntrances(int number) { return {2.0f, 0.0f, TileRow::kTileSize * static_cast<float>(number - 1) + 12.0f}; }

class TileRefresh : public testing::Test {
 protected:
  TileRow level{4};
  DungeonTileFactory& factory = *level.factory;

  Villager& AddVillager(int tile) {
    engine::SceneObject& o = level.rt.CreateObject("villager");
    o.transform().SetPosition(TileRow::Centre(tile));
    auto& v = o.AddComponent<Villager>();
    level.registry->allNonPlayerCharacters.emplace_back(&v);
    return v;
  }
  // The level as built: the hero on tile 1, every other tile hidden once the refresh is done.
  void Start(int heroTile = 1) {
    level.PutHero(heroTile, FarFromEntrances(heroTile));
    factory.InitializeFactory();
    level.Frames(20);
  }
  std::string Shown() {
    std::string s;
    for (std::size_t i = 1; i <= level.tiles.size(); ++i) s += level.On(static_cast<int>(i)) ? '#' : '.';
    return s;
  }
};

TEST_F(TileRefresh, AtStartOnlyTheHerosTileStaysAndItsCharactersAreSwitchedWithTheTiles) {
  Villager& home = AddVillager(1);
  Villager& away = AddVillager(3);
  // A hero that never spawned has no cells, so the sight test reads no target cell.
  ASSERT_EQ(level.hero->GetTargetCellPosition(), nullptr);
  ASSERT_EQ(level.hero->GetSpawnCellPosition(), nullptr);
  Start();
  EXPECT_EQ(Shown(), "#...");
  EXPECT_FALSE(factory.tileRefreshInProgress);
  EXPECT_EQ(home.disabled, 0);
  EXPECT_EQ(away.disabled, 1);
  EXPECT_EQ(factory.enableTiles, (std::vector<int>{1, 2}));
  EXPECT_EQ(factory.lastVisitedTile.Get(), &level.Tile(1));
}

TEST_F(TileRefresh, SteppingIntoTheNeighbourShowsItAndHidesTheTileLeftChunkByChunk) {
  level.ConnectLevel();  // the enemies find their tiles, so the refresh can switch them off
  EnemyCharacter& behind = level.AddEnemy("behind", TileRow::Centre(1), 1);
  EnemyCharacter& ahead = level.AddEnemy("ahead", TileRow::Centre(2), 2);
  Start();
  EXPECT_TRUE(behind.characterEnabled);
  EXPECT_FALSE(ahead.characterEnabled);

  level.PutHero(2, FarFromEntrances(2));
  level.Frames(2);  // the new tile first, a frame's wait, then the one left
  EXPECT_EQ(Shown(), "##..");
  EXPECT_FALSE(behind.characterEnabled);  // switched off before its tile's collision goes
  EXPECT_FALSE(level.WantedOn(1));
  level.Frames(10);
  EXPECT_EQ(Shown(), ".#..");
  EXPECT_EQ(level.State(1).disabledChunkCount, 5);
  // The enemy ahead was queued when its tile came back and is switched on once the refresh ends.
  EXPECT_TRUE(ahead.characterEnabled);
  EXPECT_TRUE(factory.pendingEnemyActivationQueue.empty());
}

TEST(TileRefreshRow, NearAnEntranceTheTileBehindIsShownFartherItIsOnlyPrepared) {
  // Tile 1's east entrance lies at x 18, z 24.
  struct Case {
    const char* name;
    Vec3 hero;
    bool shown, characters;
  };
  const Case cases[] = {
      {"within 6.1", {18, 0, 19}, true, true},
      {"within 14.1", {18, 0, 12}, true, false},
      {"farther", {18, 0, 2}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TileRow row{3};
    engine::SceneObject& o = row.rt.CreateObject("villager");
    o.transform().SetPosition(TileRow::Centre(2));
    auto& villager = o.AddComponent<Villager>();
    row.registry->allNonPlayerCharacters.emplace_back(&villager);
    row.PutHero(1, FarFromEntrances(1));
    row.factory->InitializeFactory();
    row.Frames(20);
    ASSERT_FALSE(row.On(2));
    row.PutHero(1, c.hero);
    row.Frames(20);
    EXPECT_EQ(row.On(2), c.shown);
    EXPECT_EQ(villager.enabled, c.characters ? 1 : 0);
    // A tile hidden or only prepared still owes its characters their switch.
    EXPECT_EQ(row.State(2).needsCharacterActivation, !c.characters);
    EXPECT_FALSE(row.On(3));
  }
}

TEST(TileRefreshRow, TheCameraYawAndTheHerosFacingShowTheNeighbour) {
  EXPECT_EQ(DungeonTileFactory::CalculateOrientationsByCameraRotation(45),
            (std::vector<Orientation>{Orientation::SOUTH, Orientation::EAST}));
  EXPECT_EQ(DungeonTileFactory::CalculateOrientationsByCameraRotation(270), (std::vector<Orientation>{Orientation::NORTH}));
  EXPECT_EQ(DungeonTileFactory::CalculateOrientationsByCameraRotation(215),
            (std::vector<Orientation>{Orientation::NORTH, Orientation::WEST}));  // northwest is 225
  EXPECT_EQ(DungeonTileFactory::CalculateOrientationsByCameraRotation(135),
            (std::vector<Orientation>{Orientation::SOUTH, Orientation::WEST}));

  // Tile 2 lies east of tile 1. The hero stands 16 units west of the east entrance, too far for
  // the tile behind it to be prepared.
  struct Case {
    float yaw;
    Orientation facing;
    bool shown;
  };
  const Case cases[] = {
      {45, Orientation::NORTH, true},   // southeast: south and east
      {135, Orientation::NORTH, false},  // southwest
      {135, Orientation::EAST, true},    // facing it and within sight
      {5, Orientation::NORTH, false},    // inside the tolerance of 0: only the facing counts
      {5, Orientation::EAST, true},
      {355, Orientation::EAST, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.yaw << " facing " << static_cast<int>(c.facing));
    TileRow row{2};
    engine::SceneObject& camera = row.rt.CreateObject("CameraBack");
    row.hero->cameraBack = &camera;
    row.PutHero(1, {18, 0, 2});
    row.factory->InitializeFactory();
    row.Frames(10);
    ASSERT_FALSE(row.On(2));
    camera.transform().SetEulerAngles({0, c.yaw, 0});
    Cell target(9, 4, Vec3{18, 0, 8});
    row.hero->transform().SetPosition({18, 0, 8});
    row.hero->targetCellPosition = &target;
    row.hero->orientation = row.hero->targetOrientation = c.facing;
    row.hero->tileRefreshRequired = true;
    row.Frames(10);
    EXPECT_EQ(row.On(2), c.shown);
    EXPECT_EQ(row.factory->classicVisibleTiles.contains(2), c.shown);
    row.hero->targetCellPosition = nullptr;
  }
}

TEST_F(TileRefresh, FightingEnemiesEnemyClaimsAndAttackedTilesKeepTheirTilesShown) {
  level.ConnectLevel();  // the enemy finds its tile: switched off with it, it no longer holds it
  EnemyCharacter& enemy = level.AddEnemy("enemy", TileRow::Centre(4), 4);
  // Another enemy's claim, held by the test: its own per-frame reports are off.
  EnemyCharacter& claimer = level.AddEnemy("claimer", TileRow::Centre(1), 1);
  claimer.SetEnabled(false);
  // A model with a running animator, so that a death holds its tile until its visual has ended.
  engine::SceneObject& body = level.rt.CreateObject("enemy model");
  body.transform().SetParent(&enemy.transform(), false);
  auto& model = body.AddComponent<CharacterModel>();
  model.animator = &body.AddComponent<engine::Animator>(CharacterAnimations::ForRuntime().controller(CharacterAnimations::ENEMY));
  enemy.model = &model;
  using State = EnemyAIController::State;
  struct Case {
    const char* name;
    std::function<void()> hold, release;
  };
  const Case cases[] = {
      {"in combat", [&] { enemy.inCombat = true; }, [&] { enemy.inCombat = false; }},
      {"searching", [&] { TileRow::Ai(enemy).currentState = State::SEARCHING; },
       [&] { TileRow::Ai(enemy).currentState = State::STANDING; }},
      // Its death plays on its model: a switched-off model would end the visual at once.
      {"dying", [&] { body.SetActive(true); enemy.deathStarted = true; }, [&] { enemy.deathVisualComplete = true; }},
      {"claimed", [&] { factory.SetEnemyProtectedTiles(&claimer, &level.Tile(4), nullptr); },
       [&] { factory.SetEnemyProtectedTiles(&claimer, nullptr, nullptr); }},
      {"attacked", [&] { factory.attackTileDeadlines[4] = engine::Time::time() + 2.0f; },
       [&] { level.Frames(static_cast<int>(2.0f / TileRow::kFrame) + 2); }},
  };
  Start(2);
  ASSERT_EQ(Shown(), ".#..");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.hold();
    level.hero->tileRefreshRequired = true;
    level.Frames(5);
    EXPECT_EQ(Shown(), ".#.#");
    EXPECT_EQ(level.State(4).disabledEssentialCount, 0);
    c.release();
    level.hero->tileRefreshRequired = true;
    level.Frames(10);
    EXPECT_EQ(Shown(), ".#..");
    enemy.deathStarted = enemy.deathFinished = false;
  }
}

TEST_F(TileRefresh, AnAttackedTileIsNearAllItsCollisionComesBack) {
  Start(2);
  factory.attackTileDeadlines[3] = engine::Time::time() + 2.0f;
  level.hero->tileRefreshRequired = true;
  level.Frames(1);
  EXPECT_TRUE(level.On(3));
  EXPECT_EQ(level.State(3).disabledCollisionCount, 0);
}

TEST_F(TileRefresh, ASwitchedOffEnemyWakesOnItsSpawnTileOrWithin31Units) {
  // The hero stands in the north-west corner of tile 2; the far corner is 34 units away.
  struct Case {
    const char* name;
    Vec3 at;
    int spawnTile;
    bool wakes;
  };
  const Case cases[] = {
      {"own tile, spawned here, far", {24, 0, 48}, 2, true},
      {"own tile, spawned elsewhere, far", {24, 0, 48}, 1, false},
      {"own tile, spawned elsewhere, near", {10, 0, 30}, 1, true},
  };
  Start(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnemyCharacter& enemy = level.AddEnemy(c.name, c.at, c.spawnTile);
    TileRow::SwitchedOff(enemy);
    level.PutHero(2, {0, 0, 24});
    level.Frames(3);
    EXPECT_EQ(enemy.characterEnabled, c.wakes);
    level.rt.Destroy(&enemy.sceneObject());
    level.Frames(1);
  }
}

TEST_F(TileRefresh, EnteringAnotherTileMidWalkAbandonsTheRefresh) {
  Start();
  level.PutHero(3, FarFromEntrances(3));
  auto first = factory.BeginTileRefresh();
  EXPECT_EQ(factory.RefreshDistantTilesAndCharactersInner(first), Step::Wait);  // tile 3 shown
  level.PutHero(4, FarFromEntrances(4));
  level.hero->tileRefreshRequired = false;
  EXPECT_EQ(factory.RefreshDistantTilesAndCharactersInner(first), Step::Done);
  EXPECT_TRUE(level.hero->tileRefreshRequired);
  EXPECT_FALSE(factory.classicVisibleTiles.contains(4));
}

TEST_F(TileRefresh, AskingWhileARefreshRunsRecordsARerunThatFollowsOnTheSameTile) {
  Start();
  level.PutHero(3, FarFromEntrances(3));
  factory.StartTileRefresh();  // shows tile 3, then waits a frame
  EXPECT_TRUE(factory.tileRefreshInProgress);
  factory.StartTileRefresh();
  EXPECT_TRUE(factory.tileRefreshRerunRequested);
  level.Frames(10);
  EXPECT_FALSE(factory.tileRefreshInProgress);
  EXPECT_FALSE(factory.tileRefreshRerunRequested);
  EXPECT_EQ(Shown(), "..#.");
}

TEST_F(TileRefresh, ARefreshStartedBesideAStalledOneLeavesItsWalkAloneAndStopsIt) {
  Villager& left = AddVillager(1);
  Villager& arrived = AddVillager(3);
  Start();
  level.PutHero(3, FarFromEntrances(3));
  // A refresh that shows tile 3 and then makes no progress: it is never stepped again.
  auto stalled = factory.BeginTileRefresh();
  ASSERT_EQ(factory.RefreshDistantTilesAndCharactersInner(stalled), Step::Wait);
  const auto order = stalled.order;
  const std::size_t next = stalled.next;
  EXPECT_EQ(arrived.enabled, 1);

  // The frames' refreshes only ask for a rerun until the stalled one is 5 frames old; then one
  // runs beside it and finishes the walk.
  level.Frames(DungeonTileFactory::TILE_REFRESH_STALL_FRAMES - 1);
  EXPECT_TRUE(factory.tileRefreshRerunRequested);
  EXPECT_EQ(factory.tileRefreshGeneration, stalled.generation);
  level.Frames(10);
  EXPECT_GT(factory.tileRefreshGeneration, stalled.generation);
  EXPECT_FALSE(factory.tileRefreshInProgress);
  EXPECT_EQ(Shown(), "..#.");
  EXPECT_EQ(left.disabled, 1);
  EXPECT_EQ(arrived.enabled, 1);

  // The stalled walk was not touched, and its next step stops it without switching anything.
  EXPECT_EQ(stalled.order, order);
  EXPECT_EQ(stalled.next, next);
  level.PutHero(3, FarFromEntrances(3));
  const auto generation = factory.tileRefreshGeneration;
  factory.tileRefreshInProgress = true;
  EXPECT_EQ(factory.RefreshDistantTilesAndCharactersInner(stalled), Step::Done);
  factory.FinishTileRefresh(stalled);
  EXPECT_TRUE(factory.tileRefreshInProgress);  // the newest refresh's flag stays
  factory.tileRefreshInProgress = false;
  EXPECT_EQ(stalled.next, next);
  EXPECT_EQ(factory.tileRefreshGeneration, generation);
  EXPECT_EQ(left.disabled, 1);
  EXPECT_EQ(arrived.enabled, 1);
  EXPECT_EQ(Shown(), "..#.");
}

}  // namespace
}  // namespace game::test
