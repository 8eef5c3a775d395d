// The level builder on level scenes built from content (a fixed layout seed, a step count, a
// premade template), and the time-sliced start-up through the game's own flow on the injected
// clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <regex>
#include <utility>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/DataModel.h"
#include "dungeon/DungeonCreator.h"
#include "dungeon/DungeonTileFactory.h"
#include "dungeon/LevelContent.h"
#include "dungeon/LevelManager.h"
#include "dungeon/LevelScene.h"
#include "dungeon/Spawners.h"
#include "dungeon/tests/StandBeside.h"
#include "dungeon/TileInfo.h"
#include "enemies/EnemyCharacter.h"
#include "foundation/CustomUtils.h"
#include "foundation/Probability.h"
#include "items/CustomItem.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "types/Difficulty.h"
#include "world/LevelInteractables.h"
#include "engine/Engine.h"
#include "engine/core/BudgetClock.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Random.h"
#include "engine/services/tests/ScratchFolder.h"
#include "session/CustomSceneManager.h"
#include "session/GameBoot.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"
#include "session/HeadlessSession.h"
#include "session/SaveIoWorker.h"
#include "session/StartupWorkCoordinator.h"
#include "types/CharacterClass.h"
#include "types/CustomItemType.h"
#include "types/CustomLootType.h"
#include "types/CustomScene.h"
#include "ui/framework/ControlSettingsService.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec3;

constexpr const char* kSeed = "3;1;0000000202001;0010000901002;0020000103003";

// An assets folder with the game's themes and tiles and these level definitions.
class Assets {
 public:
  explicit Assets(const std::string& levels) {
    fs::create_directories(folder / "dungeon");
    for (const char* name : {"themes.txt", "tiles.txt"})
      fs::copy_file(game::LevelContent::DefaultFolder() + "/" + name, folder / (std::string("dungeon/") + name));
    // The build's settings live beside the content.
    fs::create_directories(folder / "settings");
    fs::copy_file(game::LevelContent::DefaultFolder() + "/../settings/build.settings", folder / "settings/build.settings");
    std::ofstream(folder / "dungeon/levels.txt") << levels;
  }
  std::string path() const { return folder.path(); }

 private:
  engine::testing::ScratchFolder folder;
};

engine::RuntimeOptions On(const Assets& assets) {
  engine::RuntimeOptions o;
  o.dataPath = assets.path();
  return o;
}

// Loads a level scene of the given name from the content (no game flow: nothing starts play).
game::DungeonCreator& LoadLevel(engine::Runtime& rt, const std::string& scene) {
  if (!engine::SceneRegistry::Has(scene)) engine::SceneRegistry::Register(scene, [scene] { game::BuildLevelScene(scene); });
  rt.LoadScene(scene);
  rt.Step(0.02f);
  return *rt.FindFirst<game::DungeonCreator>();
}

std::map<std::string, Vec3> PlacedTiles(const game::DungeonCreator& creator) {
  std::map<std::string, Vec3> tiles;
  for (const game::TileInfo* tile : creator.tileFactory->createdTiles)
    tiles[tile->sceneObject().GetName()] = tile->transform().position();
  return tiles;
}

TEST(LevelBuilder, AStoredSeedBuildsItsLayoutWithGridShrineAndBounds) {
  Assets assets("level FIXED\n  tiles keep\n  theme Stone\n  seed " + std::string(kSeed) +
                "\n  shrine on\n  breakables barrel crate urn\n");
  engine::Runtime rt(On(assets));
  engine::Random::InitState(11);
  auto& levels = rt.CreateObject("LevelManager").AddComponent<game::LevelManager>();
  engine::LogCapture log;
  game::DungeonCreator& creator = LoadLevel(rt, "FIXED");
  EXPECT_EQ(creator.generatedSeed, kSeed);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, std::string("Level layout seed: ") + kSeed));
  EXPECT_EQ(PlacedTiles(creator), (std::map<std::string, Vec3>{{"Tile_0001_ENTRY_S", {0, 0, 0}},
                                                               {"Tile_0002_TILE_NS", {36, 0, 0}},
                                                               {"Tile_0003_EXIT_N", {72, 0, 0}}}));
  const game::DataModel& grid = *creator.dataModel;
  EXPECT_EQ(grid.MapStartPosition, (engine::Vec2{1, 1}));
  EXPECT_EQ(grid.MapEndPosition, (engine::Vec2{107, 35}));
  EXPECT_TRUE(grid.moveByHalfCell);
  // The corridor's middle row is open floor from the entry to the exit.
  for (float x : {14.0f, 36.0f, 54.0f, 72.0f, 86.0f}) {
    const game::Cell* cell = grid.GetCellAtPosition({x, 0, 18});
    ASSERT_TRUE(cell) << x;
    EXPECT_TRUE(cell->walkable) << x;
  }
  const game::Cell* wall = grid.GetCellAtPosition({54, 0, 2});
  EXPECT_TRUE(!wall || !wall->walkable);
  // The only shrine spot off the exit lies on the exit's neighbour: the shrine goes there.
  int shrines = 0;
  for (engine::SceneObject* o : rt.FindAllWithTag("Untagged"))
    if (o->GetName() == "Shrine") {
      ++shrines;
      const game::TileInfo* on = creator.tileFactory->GetTileInfoByPos(o->transform().position());
      ASSERT_TRUE(on);
      EXPECT_EQ(on->tileNumber, 2);
    }
  EXPECT_EQ(shrines, 1);
  EXPECT_TRUE(creator.tileFactory->started);
  EXPECT_TRUE(creator.tileFactory->disableTileEnabled);
  // The stairs, the shrine and the exit tile's chest registered their cells with the level.
  std::vector<std::string> registered;
  for (game::CustomInteractable* i : levels.dungeonLevel->Interactables())
    registered.push_back(dynamic_cast<engine::Component*>(i)->sceneObject().GetName().substr(0, 6));
  EXPECT_EQ(registered, (std::vector<std::string>{"Stairs", "Shrine", "Stairs", "Chest_"}));
}

TEST(LevelBuilder, OneSeedAlwaysBuildsTheSameLevel) {
  Assets assets("level RANDOM\n  tiles keep\n  size 12\n");
  std::vector<std::string> seeds;
  std::vector<std::map<std::string, Vec3>> tiles;
  for (int run = 0; run < 2; ++run) {
    engine::Runtime rt(On(assets));
    engine::Random::InitState(7);
    game::DungeonCreator& creator = LoadLevel(rt, "RANDOM");
    seeds.push_back(creator.generatedSeed);
    tiles.push_back(PlacedTiles(creator));
  }
  EXPECT_EQ(seeds[0], seeds[1]);
  EXPECT_EQ(tiles[0], tiles[1]);
  EXPECT_GE(tiles[0].size(), 12u);
}

// Seeded for the run, layouts ignore what was drawn before the floor (a class's set-up, an earlier
// floor's play): one run seed gives one sequence of floors.
TEST(LevelBuilder, ARunSeedGivesItsLayoutsWhateverWasDrawnBefore) {
  Assets assets("level RANDOM\n  tiles keep\n  size 12\n");
  std::vector<std::vector<std::string>> runs;
  for (int run = 0; run < 3; ++run) {
    engine::Runtime rt(On(assets));
    engine::Random::InitState(run);
    game::DungeonCreator::SeedLayouts(run == 2 ? 8 : 7);
    for (int draw = 0; draw < 5 * run; ++draw) {
      game::Probability::rnd().Next();
      engine::Random::value();
    }
    std::vector<std::string> layouts;
    for (int floor = 0; floor < 2; ++floor) layouts.push_back(LoadLevel(rt, "RANDOM").generatedSeed);
    runs.push_back(layouts);
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0][1], runs[0][0]) << "a run's next floor is another one";
  EXPECT_NE(runs[2][0], runs[0][0]) << "another run seed, another layout";

  // The seeding ends with its runtime: the next ones draw their layouts as before, the same for
  // the same engine seed (a stream carried on would give each runtime another floor).
  std::vector<std::string> unseeded;
  for (int run = 0; run < 2; ++run) {
    engine::Runtime rt(On(assets));
    engine::Random::InitState(3);
    unseeded.push_back(LoadLevel(rt, "RANDOM").generatedSeed);
  }
  EXPECT_EQ(unseeded[0], unseeded[1]);
}

// The grid's map of one floor, cell by cell, as text.
std::string GridPicture(const game::DataModel& grid) {
  std::string picture = std::to_string(grid.columns) + "x" + std::to_string(grid.rows) + "\n";
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      const game::Cell* cell = grid.CellAt(column, row);
      if (!cell) {
        picture += "  ";
        continue;
      }
      picture += cell->walkable ? (cell->hasPathToSpawn ? 'o' : 'x') : '#';
      picture += static_cast<char>('A' + static_cast<int>(cell->cellType));
      const Vec3 p = cell->position;
      if (p.x != static_cast<float>(cell->posX) || p.z != static_cast<float>(cell->posZ) || cell->tileNumber < -1)
        picture += "!";
    }
    picture += "\n";
  }
  return picture;
}

// The WIDE floor built from `seed` with the physics world set up by `configure`: its grid's
// picture and the tile owning each cell, column by column.
struct BuiltGrid {
  std::string picture;
  std::vector<int> owners;
};
BuiltGrid BuildWide(const Assets& assets, int seed, const std::function<void(engine::PhysicsWorld&)>& configure) {
  engine::Runtime rt(On(assets));
  engine::Random::InitState(seed);
  game::Probability::rnd().SetSeed(seed);
  configure(rt.Service<engine::PhysicsWorld>());
  const game::DataModel& grid = *LoadLevel(rt, "WIDE").dataModel;
  BuiltGrid built{GridPicture(grid), {}};
  for (int column = 0; column < grid.columns; ++column)
    for (int row = 0; row < grid.rows; ++row)
      if (const game::Cell* cell = grid.CellAt(column, row)) built.owners.push_back(cell->tileNumber);
  return built;
}

// The grid against a reference build: the same cells, and a floor large enough to tell.
void ExpectSameGrid(const BuiltGrid& built, const BuiltGrid& reference, const std::string& what) {
  EXPECT_GT(std::count(reference.picture.begin(), reference.picture.end(), 'o'), 500) << what;
  EXPECT_EQ(built.picture, reference.picture) << what;
  EXPECT_EQ(built.owners, reference.owners) << what;
}

TEST(LevelBuilder, TheGridIsTheSameCellByCellWithEveryBroadPhase) {
  using Mode = engine::PhysicsWorld::BroadPhase;
  Assets assets("level WIDE\n  tiles keep\n  theme Stone\n  size 8\n  shrine on\n  breakables barrel crate urn\n");
  const auto with = [&](Mode mode) {
    return BuildWide(assets, 5, [mode](engine::PhysicsWorld& world) { world.broadPhase = mode; });
  };
  const BuiltGrid everyCollider = with(Mode::Off);
  ExpectSameGrid(with(Mode::Cells), everyCollider, "cells against every collider");
  ExpectSameGrid(with(Mode::Tree), everyCollider, "tree against every collider");
}

// Most slots take their cells from the colliders the casts would meet, without casting: the grid
// is the same as with every slot cast, on floors of several seeds.
TEST(LevelBuilder, TheGridIsTheSameCellByCellWithoutColumnProbes) {
  Assets assets("level WIDE\n  tiles keep\n  theme Stone\n  size 15\n  shrine on\n  breakables barrel crate urn\n");
  for (int seed : {3, 8, 21}) {
    const auto with = [&](bool probes) {
      return BuildWide(assets, seed, [probes](engine::PhysicsWorld& world) { world.columnProbes = probes; });
    };
    ExpectSameGrid(with(false), with(true), "seed " + std::to_string(seed));
  }
}

// Scheme eight's free-movement links of a floor, measured again for every walkable cell with the
// listing queries (every collider in the way listed, the doors and breakables among them left
// out): one letter per direction, '-' where no link is measured.
std::string ListedSchemeEightLinks(const game::DataModel& grid) {
  using game::Orientation;
  constexpr float kRadius = 0.5f, kLow = 0.53f, kHigh = 1.33f, kShort = 0.03f, kSame = 0.001f;
  const int mask = game::CustomUtils::GetDungeonMask();
  const auto anyStatic = [](const std::vector<engine::Collider*>& colliders) {
    return std::any_of(colliders.begin(), colliders.end(),
                       [](const engine::Collider* c) { return !game::DataModel::IsMutableSchemeEightObstacle(c); });
  };
  std::string links;
  for (int column = 0; column < grid.columns; ++column)
    for (int row = 0; row < grid.rows; ++row) {
      const game::Cell* cell = grid.CellAt(column, row);
      if (!cell || !cell->walkable || cell->blocked) continue;
      for (int o = 0; o < 8; ++o) {
        const game::Cell* n = grid.GetNeighbourCell(cell, static_cast<Orientation>(o));
        const float dx = n ? n->position.x - cell->position.x : 0, dz = n ? n->position.z - cell->position.z : 0;
        const float d = std::sqrt(dx * dx + dz * dz);
        if (!n || !n->walkable || n->blocked || d <= kSame) {
          links += '-';
          continue;
        }
        bool blocked = anyStatic(engine::Physics::OverlapCapsule(n->position + Vec3::up() * kLow,
                                                                 n->position + Vec3::up() * kHigh, kRadius, mask,
                                                                 engine::QueryTriggerInteraction::Ignore));
        if (!blocked) {
          std::vector<engine::Collider*> met;
          for (const engine::RaycastHit& hit : engine::Physics::CapsuleCastAll(
                   cell->position + Vec3::up() * kLow, cell->position + Vec3::up() * kHigh, kRadius,
                   {dx / d, 0.0f, dz / d}, d - kShort, mask, engine::QueryTriggerInteraction::Ignore))
            met.push_back(hit.collider.Get());
          blocked = anyStatic(met);
        }
        links += blocked ? 'x' : 'o';
      }
    }
  return links;
}

// The links the grid stored, in the same form.
std::string StoredSchemeEightLinks(const game::DataModel& grid, const std::string& listed) {
  std::string links;
  std::size_t i = 0;
  for (int column = 0; column < grid.columns; ++column)
    for (int row = 0; row < grid.rows; ++row) {
      const game::Cell* cell = grid.CellAt(column, row);
      if (!cell || !cell->walkable || cell->blocked) continue;
      for (int o = 0; o < 8; ++o, ++i)
        links += i < listed.size() && listed[i] == '-'
                     ? '-'
                     : (cell->HasSchemeEightConnection(static_cast<game::Orientation>(o)) ? 'o' : 'x');
    }
  return links;
}

// The build asks only whether a static collider is in the way: on floors of several seeds every
// link is what the queries listing every collider give.
TEST(LevelBuilder, SchemeEightLinksAreWhatTheListingQueriesGive) {
  Assets assets("level WIDE\n  tiles keep\n  theme Stone\n  size 15\n  shrine on\n  breakables barrel crate urn\n");
  for (int seed : {3, 8, 21}) {
    engine::Runtime rt(On(assets));
    engine::Random::InitState(seed);
    game::Probability::rnd().SetSeed(seed);
    game::ControlSettingsService::Instance().CommitScheme(8);
    const game::DataModel& grid = *LoadLevel(rt, "WIDE").dataModel;
    ASSERT_TRUE(grid.HasSchemeEightConnections()) << "seed " << seed;
    const std::string listed = ListedSchemeEightLinks(grid);
    EXPECT_GT(std::count(listed.begin(), listed.end(), 'o'), 2000) << "seed " << seed;
    EXPECT_GT(std::count(listed.begin(), listed.end(), 'x'), 100) << "seed " << seed;
    EXPECT_EQ(StoredSchemeEightLinks(grid, listed), listed) << "seed " << seed;
  }
}

TEST(LevelBuilder, TheStepCountFollowsSizeFloorAndDifficulty) {
  struct Case {
    int size;
    int floor;
    game::Difficulty difficulty;
    int overrideSize;
    int steps;
  };
  const Case cases[] = {{0, 3, game::Difficulty::NORMAL, 0, 2},  {1, 3, game::Difficulty::NORMAL, 0, 2},
                        {3, 3, game::Difficulty::NORMAL, 0, 3},  {-1, 1, game::Difficulty::NORMAL, 0, 6},
                        {4, 1, game::Difficulty::NORMAL, 0, 5},  {4, 1, game::Difficulty::HARD, 0, 4},
                        {3, 3, game::Difficulty::NORMAL, 4, 4}};
  for (const Case& c : cases) {
    Assets assets("level SIZED\n  tiles keep\n  floor " + std::to_string(c.floor) + "\n  size " + std::to_string(c.size) + "\n");
    engine::Runtime rt(On(assets));
    auto& data = rt.CreateObject("GameData").AddComponent<game::GameData>();
    data.loadDifficulty = c.difficulty;
    data.overrideDungeonSize = c.overrideSize;
    game::DungeonCreator& creator = LoadLevel(rt, "SIZED");
    int exitNumber = -1;
    for (const game::TileInfo* tile : creator.tileFactory->createdTiles)
      if (tile->tileType == game::TileType::EXIT) exitNumber = tile->tileNumber;
    EXPECT_EQ(exitNumber, c.steps) << "size " << c.size << " floor " << c.floor;
  }
}

TEST(LevelBuilder, APremadeLevelIsOneExitTileWithoutDistantSwitching) {
  Assets assets("premade ROOM\n  location DUNGEON_BOSS\n  template boss_room\n  boss 12\n  normal 0\n");
  engine::Runtime rt(On(assets));
  engine::LogCapture log;
  game::DungeonCreator& creator = LoadLevel(rt, "ROOM");
  ASSERT_EQ(creator.tileFactory->createdTiles.size(), 1u);
  const game::TileInfo& tile = *creator.tileFactory->createdTiles[0];
  EXPECT_EQ(tile.tileNumber, 0);
  EXPECT_EQ(tile.tileType, game::TileType::EXIT);
  // The grid starts on the lattice the blocks' spawners and doors stand on: each finds its cell.
  EXPECT_EQ(tile.startPosition, (Vec3{2, 0, 2}));
  EXPECT_EQ(tile.endPosition, (Vec3{34, 0, 34}));
  EXPECT_FALSE(creator.dataModel->moveByHalfCell);
  EXPECT_FALSE(log.ContainsSubstring(engine::LogLevel::Error, "cell not found"));
  EXPECT_FALSE(log.ContainsSubstring(engine::LogLevel::Error, "spawn cell set: null"));
  const auto* exit = rt.FindFirst<game::ExitDoorInteractable>();
  ASSERT_NE(exit, nullptr);
  EXPECT_NE(exit->cell, nullptr);
  EXPECT_FALSE(creator.tileFactory->disableTileEnabled);
  EXPECT_EQ(creator.generatedSeed, "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Premade level: Template_boss_room"));
  ASSERT_TRUE(tile.GetComponent<game::RoomEnemyGenerator>());
}

TEST(LevelBuilder, AMissingDefinitionIsAnErrorAndAnEmptyLevel) {
  Assets assets("level OTHER\n  tiles keep\n");
  engine::Runtime rt(On(assets));
  engine::LogCapture log;
  game::DungeonCreator& creator = LoadLevel(rt, "NOT_DEFINED");
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "No level definition for the scene NOT_DEFINED in "));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "current level not found"));
  EXPECT_TRUE(creator.tileFactory->createdTiles.empty());
}

// ---- The start-up through the game's flow ----

// Spends real time on the injected clock when a copy of its object comes into being, and notes
// the frame: an enemy whose spawn takes 12 ms.
class CostlySpawn : public engine::Component {
 public:
  std::vector<int>* frames = nullptr;
  double seconds = 0.012;

 protected:
  void Awake() override {
    engine::Runtime::Current().AdvanceRealTime(seconds);
    if (frames) frames->push_back(engine::Runtime::Current().frameCount());
  }
};

struct GameFlow {
  engine::testing::ScratchFolder scratch;
  engine::Runtime rt;
  engine::LogCapture log;
  std::vector<int> spawnFrames;

  static engine::RuntimeOptions Options(const std::string& path) {
    engine::RuntimeOptions o;
    o.persistentDataPath = path;
    return o;
  }
  // Each enemy spawn takes `spawnSeconds` of real time.
  explicit GameFlow(bool budgetsOnGameTime = false, double spawnSeconds = 0.012)
      : rt(Options(scratch.path())) {
    engine::SetBudgetsOnGameTime(rt, budgetsOnGameTime);
    // Play keeps the log only with debug logging on.
    game::GamePrefs::SaveBool(game::GamePrefKey::DEBUG_LOGGING, true);
    game::BootGame(rt);
    rt.StepFrames(3, 0.02f);
    game::GameData& data = game::GameData::Instance();
    EXPECT_EQ(game::SelectNewCharacter(data, "Hero", game::CharacterClass::WARDEN, false), std::nullopt);
    // The tiles follow the hero's tile under the grid schemes.
    game::ControlSettingsService::Instance().CommitScheme(static_cast<int>(game::ControlScheme::BUTTONS_STRAFING_BOTTOM));
    data.overrideDungeonSize = 8;
    for (int id : {0, 1, 5}) {
      auto& spawn = const_cast<engine::SceneObject*>(game::LevelContent::ForRuntime().EnemyTemplate(id))
                        ->AddComponent<CostlySpawn>();
      spawn.frames = &spawnFrames;
      spawn.seconds = spawnSeconds;
    }
    game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
  }
  ~GameFlow() { game::SaveIoWorker::Flush(30000); }
  game::DungeonCreator* Creator() const { return rt.FindFirst<game::DungeonCreator>(); }
  void StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) rt.Step(0.02f);
  }
};

TEST(LevelStartup, PreparesInSlicesFromTheHerosTileAndCompletesItsTicket) {
  GameFlow game;
  engine::Log::SetLevel(engine::LogLevel::Debug);  // the theme scripts' lines are diagnostics
  game.StepUntil([&] { return game.Creator() && game.Creator()->startupPreparationStarted; });
  game::DungeonCreator* creator = game.Creator();
  ASSERT_TRUE(creator);
  EXPECT_TRUE(game::StartupWorkCoordinator::HasPending(game::DungeonCreator::STARTUP_TICKET_NAME));
  game.StepUntil([&] { return creator->gameplayStarted; });
  ASSERT_TRUE(creator->gameplayStarted);
  // 28 ms slices of 12 ms spawns: three spawns a frame, the third overrunning the slice.
  std::map<int, int> perFrame;
  for (int frame : game.spawnFrames) ++perFrame[frame];
  ASSERT_GE(game.spawnFrames.size(), 6u);
  EXPECT_GE(perFrame.size(), 2u);
  for (const auto& [frame, count] : perFrame) EXPECT_LE(count, 3) << "frame " << frame;
  EXPECT_EQ(perFrame.begin()->second, 3);
  // The tiles were themed breadth first from the hero's tile.
  const std::vector<game::TileInfo*> order = creator->BuildStartupTileOrder();
  ASSERT_FALSE(order.empty());
  const game::PlayerCharacter* hero = game::CharacterManager::GetPlayerCharacter();
  EXPECT_EQ(game::LevelManager::GetTileByPos(hero->transform().position()), order.front());
  std::vector<int> expected, themed;
  for (const game::TileInfo* tile : order) expected.push_back(tile->tileNumber);
  const std::regex line("START tileNUmber: (\\d+)");
  for (const engine::LogEntry& entry : game.log.Entries())
    for (std::sregex_iterator it(entry.text.begin(), entry.text.end(), line), end; it != end; ++it)
      themed.push_back(std::stoi((*it)[1]));
  EXPECT_EQ(themed, expected);
  EXPECT_TRUE(game.log.ContainsSubstring(engine::LogLevel::Info, "[StartupTiming startup] tileCreation="));
  EXPECT_TRUE(game.log.ContainsSubstring(engine::LogLevel::Info, " enemies="));
  EXPECT_TRUE(game::GameManager::Instance().levelLoaded);
  // The other tiles' markers follow in the background; then the ticket is done.
  const int begun = game.rt.frameCount();
  game.StepUntil([&] { return game.log.ContainsSubstring(engine::LogLevel::Info, "[StartupTiming background]"); });
  EXPECT_TRUE(game.log.ContainsSubstring(engine::LogLevel::Info, "[StartupTiming background] backgroundMinimap="));
  EXPECT_GE(game.rt.frameCount() - begun, static_cast<int>(order.size()) - 1);  // a batch a frame
  EXPECT_FALSE(game::StartupWorkCoordinator::HasPending(game::DungeonCreator::STARTUP_TICKET_NAME));
}

// What a headless run sees of a floor's start-up, frame by frame: when each enemy came into being,
// when play began, which tiles stood switched on a second later and when the background work ended.
struct StartupRecord {
  std::vector<int> spawnFrames;
  int playFrame = -1;
  std::vector<int> tilesOn;
  int backgroundFrame = -1;
  bool operator==(const StartupRecord&) const = default;
};

StartupRecord RecordStartup(bool budgetsOnGameTime, double spawnSeconds) {
  GameFlow game(budgetsOnGameTime, spawnSeconds);
  StartupRecord record;
  game.StepUntil([&] { return game.Creator() && game.Creator()->gameplayStarted; });
  if (!game.Creator() || !game.Creator()->gameplayStarted) return record;
  record.playFrame = game.rt.frameCount();
  game.rt.StepFrames(50, 0.02f);
  for (const game::TileInfo* tile : game.Creator()->tileFactory->createdTiles)
    if (tile->sceneObject().activeSelf()) record.tilesOn.push_back(tile->tileNumber);
  game.StepUntil([&] { return !game::StartupWorkCoordinator::HasPending(game::DungeonCreator::STARTUP_TICKET_NAME); });
  record.backgroundFrame = game.rt.frameCount();
  record.spawnFrames = game.spawnFrames;
  return record;
}

TEST(LevelStartup, OnTheGameClockTheWorkOfEachFrameIsTheSameHoweverLongItTakes) {
  // The headless game's runtime: its budgets on the frame time. A machine that takes a whole
  // second for a spawn starts the floor frame for frame as one that takes no time at all.
  const StartupRecord instant = RecordStartup(true, 0.0);
  ASSERT_GE(instant.spawnFrames.size(), 6u);
  ASSERT_GE(instant.playFrame, 0);
  ASSERT_FALSE(instant.tilesOn.empty());
  for (double spawnSeconds : {0.012, 0.2, 1.0}) EXPECT_EQ(RecordStartup(true, spawnSeconds), instant) << spawnSeconds;
  // On real time the same slow spawns spread over more frames (the interactive game's slices).
  const StartupRecord slow = RecordStartup(false, 0.012);
  EXPECT_NE(slow.spawnFrames, instant.spawnFrames);
}

TEST(LevelStartup, OncePlayBeginsTilesAwayFromTheHerosAreHiddenAndTheirEnemiesSwitchedOff) {
  GameFlow game;
  game.StepUntil([&] { return game.Creator() && game.Creator()->gameplayStarted; });
  game::DungeonCreator* creator = game.Creator();
  ASSERT_TRUE(creator && creator->gameplayStarted);
  game::DungeonTileFactory& factory = *creator->tileFactory;
  ASSERT_TRUE(factory.disableTileEnabled);
  // The hero learns its tile as its own tile tracking would.
  game::PlayerCharacter* hero = game::CharacterManager::GetPlayerCharacter();
  hero->currentTile = game::LevelManager::GetTileByPos(hero->transform().position());
  hero->tileRefreshRequired = true;
  game.rt.StepFrames(60, 0.02f);
  const game::TileInfo* heroTile = hero->currentTile.Get();
  ASSERT_TRUE(heroTile);
  EXPECT_TRUE(heroTile->sceneObject().activeInHierarchy());
  EXPECT_EQ(factory.lastVisitedTile.Get(), heroTile);
  int hidden = 0;
  for (game::TileInfo* tile : factory.createdTiles) {
    const auto& near = heroTile->neighbourTiles;
    if (tile == heroTile || std::find(near.begin(), near.end(), tile->tileNumber) != near.end()) continue;
    const game::TileChunkState* state = factory.GetTileChunkState(tile);
    EXPECT_TRUE(!tile->sceneObject().activeSelf() || (state && !state->requestedActive)) << tile->tileNumber;
    ++hidden;
    for (game::CustomCharacter* c : game::CharacterManager::Instance().GetCharactersOnTile(tile, false))
      if (const auto* enemy = dynamic_cast<const game::EnemyCharacter*>(c)) {
        EXPECT_FALSE(enemy->characterEnabled);
      }
  }
  EXPECT_GT(hidden, 0);
}

TEST(LevelStartup, ASupersededActivationCancelsAndReleasesTheTicket) {
  GameFlow game;
  game.StepUntil([&] { return game.Creator() && game.Creator()->startupPreparationStarted && !game.spawnFrames.empty(); });
  game::DungeonCreator* creator = game.Creator();
  ASSERT_TRUE(creator);
  ASSERT_FALSE(creator->gameplayStarted);
  game::CustomSceneManager::Instance().InvalidateSelectedGameSceneLoad();
  game.rt.StepFrames(3, 0.02f);
  EXPECT_FALSE(creator->gameplayStarted);
  EXPECT_FALSE(creator->startupPreparationStarted);
  EXPECT_FALSE(creator->startupPreparationPending);
  EXPECT_EQ(creator->startupSceneActivationVersion, -1);
  EXPECT_FALSE(game::StartupWorkCoordinator::HasPending(game::DungeonCreator::STARTUP_TICKET_NAME));
  EXPECT_FALSE(game::GameManager::Instance().levelLoaded);
}

}  // namespace

namespace {

TEST(LevelBuilderLocks, AtMostTwoChestsAreLockedEachWithItsOwnKeyHeldByAnEarlierEnemy) {
  int mostLocks = 0;
  for (int seed = 1; seed <= 20; ++seed) {
    engine::Runtime rt;
    game::Probability::rnd().SetSeed(seed);
    auto& levels = rt.CreateObject("LevelManager").AddComponent<game::LevelManager>();
    auto& characters = rt.CreateObject("CharacterManager").AddComponent<game::CharacterManager>();
    auto& level = rt.CreateObject("level").AddComponent<game::CustomDungeonLevel>();
    levels.dungeonLevel = &level;
    std::vector<game::ChestInteractable*> chests;
    for (int tile : {2, 3, 4}) {
      auto& chest = rt.CreateObject("chest").AddComponent<game::ChestInteractable>();
      chest.tileNumber = tile;
      level.AddInteractableCell(game::Cell(tile, 0, 0, 0, 0, true), &chest);
      chests.push_back(&chest);
    }
    for (int tile : {1, 1, 2, 5}) {
      auto& enemy = rt.CreateObject("enemy").AddComponent<game::EnemyCharacter>();
      enemy.spawnTileNumber = tile;
    }
    ASSERT_EQ(characters.enemyCharacters.size(), 4u);
    auto& creator = rt.CreateObject("builder").AddComponent<game::DungeonCreator>();
    creator.SetupLockedDoorsAndKeys();
    std::set<game::CustomItemType> keys;
    int locks = 0;
    for (const game::ChestInteractable* chest : chests)
      if (chest->locked) {
        ++locks;
        keys.insert(chest->requiredKeyType);
      }
    EXPECT_LE(locks, 2) << seed;
    EXPECT_EQ(keys.size(), static_cast<std::size_t>(locks)) << seed;
    std::set<game::CustomItemType> carried;
    for (const auto& ref : characters.enemyCharacters) {
      const game::EnemyCharacter* enemy = ref.Get();
      if (enemy->dropKeyType == game::CustomItemType::NONE) continue;
      carried.insert(enemy->dropKeyType);
      EXPECT_LE(enemy->spawnTileNumber, 4) << seed;  // never the enemy of tile 5
    }
    EXPECT_EQ(carried, keys) << seed;
    mostLocks = std::max(mostLocks, locks);
  }
  EXPECT_EQ(mostLocks, 2);
}

}  // namespace

// The tutorial floor holds the four tutorial loots in chests, counted from the entry, whatever
// layout leads to its exit. Each is opened as a player
// opens it and gives the new hero of its class what the tutorial hands out: a potion and the class
// weapon, the off-hand, the class's third piece, then an enchant scroll, gold and chest armour.
struct TutorialLoots {
  game::CharacterClass characterClass;
  std::multiset<game::CustomItemType> chests[4];
};

class TutorialFloor : public testing::TestWithParam<std::pair<TutorialLoots, int>> {};

TEST_P(TutorialFloor, ItsFourChestsHoldTheTutorialsLootsInOrderFromTheEntry) {
  const auto& [loots, seed] = GetParam();
  engine::testing::ScratchFolder scratch;
  engine::RuntimeOptions options;
  options.persistentDataPath = scratch.path();
  engine::Runtime rt(std::move(options));
  game::BootGame(rt);
  rt.StepFrames(3, 0.02f);
  game::DungeonCreator::SeedLayouts(seed);  // as a run of that seed lays the floor out
  game::GameData& data = game::GameData::Instance();
  ASSERT_EQ(game::SelectNewCharacter(data, "Hero", loots.characterClass, false), std::nullopt);
  // Opened from the grid, beside and facing it.
  game::ControlSettingsService::Instance().CommitScheme(static_cast<int>(game::ControlScheme::BUTTONS_STRAFING_BOTTOM));
  game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
  auto started = [&] { return rt.FindFirst<game::DungeonCreator>() && rt.FindFirst<game::DungeonCreator>()->gameplayStarted; };
  for (int i = 0; i < 600 && !started(); ++i) rt.Step(0.02f);
  ASSERT_TRUE(started());
  ASSERT_TRUE(game::LevelManager::IsStartLevel());
  // Counted as the builder counts them: by the tile's place from the entry, then within the tile.
  std::vector<game::ChestInteractable*> chests = rt.FindAll<game::ChestInteractable>();
  std::stable_sort(chests.begin(), chests.end(), [](auto* a, auto* b) { return a->tileNumber < b->tileNumber; });
  ASSERT_GE(chests.size(), 4u);
  const game::CustomLootType tutorial[] = {game::CustomLootType::TUTORIAL_LOOT_01, game::CustomLootType::TUTORIAL_LOOT_02,
                                           game::CustomLootType::TUTORIAL_LOOT_03, game::CustomLootType::TUTORIAL_LOOT_04};
  for (std::size_t i = 0; i < chests.size(); ++i)
    EXPECT_EQ(chests[i]->lootType, i < 4 ? tutorial[i] : game::CustomLootType::COMMON_CHEST_LOOT) << i;

  // Nothing but the chests matters here: the floor's enemies are taken away.
  for (game::EnemyCharacter* enemy : rt.FindAll<game::EnemyCharacter>()) enemy->sceneObject().SetActive(false);
  game::PlayerCharacter* hero = game::CharacterManager::GetPlayerCharacter();
  ASSERT_TRUE(hero);
  game::AutoTestVirtualActions::Enable();
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    game::ChestInteractable& chest = *chests[i];
    chest.locked = false;  // a lock is the level's other matter
    ASSERT_TRUE(chest.cell);
    hero->equipment->lootedItems.clear();
    // The player opens it as he does: standing beside it, facing it, pressing the interact action.
    // Only there is its tile switched on, so that its opening plays to the end and gives the loot.
    ASSERT_TRUE(dungeon_test::StandBesideFacing(rt, *hero, *chest.cell, 0.02f)) << "no free cell beside the chest";
    rt.StepFrames(10, 0.02f);  // the hero's tile and its neighbours come on
    ASSERT_TRUE(hero->idle);
    game::AutoTestVirtualActions::SetButton(game::PlayerControls::ACTION_ATTACK_INTERACT, true);
    rt.Step(0.02f);
    game::AutoTestVirtualActions::SetButton(game::PlayerControls::ACTION_ATTACK_INTERACT, false);
    for (int f = 0; f < 200 && !chest.lootDropped; ++f) rt.Step(0.02f);
    ASSERT_TRUE(chest.lootDropped) << "the opening never played to its end";
    EXPECT_TRUE(chest.activated);
    std::multiset<game::CustomItemType> looted;
    for (const auto& item : hero->equipment->lootedItems) looted.insert(item->itemType);
    EXPECT_EQ(looted, loots.chests[i]);
    // The loot tab the opening showed is closed by the inventory key, and play goes on.
    rt.StepFrames(10, 0.02f);
    for (int tries = 0; tries < 5 && game::GameManager::IsGamePaused(); ++tries) {
      game::AutoTestVirtualActions::SetButton(game::PlayerControls::ACTION_OPEN_INVENTORY, true);
      rt.Step(0.02f);
      game::AutoTestVirtualActions::SetButton(game::PlayerControls::ACTION_OPEN_INVENTORY, false);
      rt.StepFrames(20, 0.02f);
    }
    ASSERT_FALSE(game::GameManager::IsGamePaused());
  }
  game::AutoTestVirtualActions::Disable();
  game::SaveIoWorker::Flush(30000);
}

namespace loots {
using T = game::CustomItemType;
const TutorialLoots kRanger{game::CharacterClass::RANGER,
                            {{T::POTION, T::SWORD}, {T::SHIELD}, {T::BOW}, {T::ENCHANT_SCROLL, T::MONEY, T::ARMOR}}};
const TutorialLoots kMage{game::CharacterClass::MAGE,
                          {{T::POTION, T::WAND}, {T::BOOK}, {T::HELMET}, {T::ENCHANT_SCROLL, T::MONEY, T::ARMOR}}};
const TutorialLoots kWarden{game::CharacterClass::WARDEN,
                            {{T::POTION, T::MACE}, {T::SHIELD}, {T::SHOULDERS}, {T::ENCHANT_SCROLL, T::MONEY, T::ARMOR}}};
}  // namespace loots

// Each class, on layouts of four seeds: the tutorial's layouts differ in what lies between the
// entry hall and the exit.
INSTANTIATE_TEST_SUITE_P(ClassesAndLayouts, TutorialFloor,
                         testing::Values(std::make_pair(loots::kRanger, 1), std::make_pair(loots::kMage, 2),
                                         std::make_pair(loots::kWarden, 3), std::make_pair(loots::kRanger, 5)),
                         [](const auto& info) {
                           const game::CharacterClass c = info.param.first.characterClass;
                           return std::string(c == game::CharacterClass::RANGER ? "Ranger" : c == game::CharacterClass::MAGE ? "Mage" : "Warden") +
                                  "Seed" + std::to_string(info.param.second);
                         });
