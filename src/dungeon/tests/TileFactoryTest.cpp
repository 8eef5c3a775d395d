// The tile factory (template sets, drawing, placement, chunk model), tile themes and the
// spawners, on tiles built from the content's block pictures.
#include <gtest/gtest.h>

#include <set>

#include "characters/CustomCharacter.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/DungeonTheme.h"
#include "dungeon/DungeonTileFactory.h"
#include "dungeon/GeneratedLevel.h"
#include "dungeon/GeneratorUtils.h"
#include "dungeon/LevelContent.h"
#include "dungeon/LevelManager.h"
#include "dungeon/Spawners.h"
#include "dungeon/TileInfo.h"
#include "engine/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Renderer.h"
#include "foundation/Probability.h"
#include "foundation/RandomNonRepeatingList.h"

namespace {

using engine::Vec3;
using game::DungeonTileFactory;
using game::EntranceType;
using game::TileType;

// Makes a template from a block picture. The set name is "side" for corridors, corners and entries
// too: the tests put the built objects into the factory's lists by hand, and the list decides what
// a template is drawn for.
game::TileTemplate Picture(const char* name, EntranceType shape, std::vector<std::string> rows) {
  game::TileTemplate t;
  t.name = name;
  t.set = "side";
  t.shape = shape;
  t.rows = std::move(rows);
  return t;
}

// The smallest room used here: '#' is wall, '.' is floor and 'e' an enemy spot. The one opening is
// in the top row whatever shape is passed along with it, so tests that vary the entrance vary only
// the declared shape, not the blocks.
const std::vector<std::string> kRoom = {"#.#", "#e#", "###"};

// GoogleTest builds a new fixture for each test, so every test starts with its own runtime. The
// helpers return references to objects made for that runtime; don't keep them beyond the test.
class TileFactoryTest : public testing::Test {
 protected:
  engine::Runtime rt;
  engine::SceneObject& Template(const char* name, EntranceType shape = EntranceType::N) {
    return game::LevelContent::BuildTemplateObject(Picture(name, shape, kRoom), "t");
  }
  // The component is added to an active object, so its fields still have their defaults at that
  // moment. That suits tests that only fill template lists afterwards. A test that needs
  // useEntranceType has to add the component to an inactive object, set the fields and then
  // activate it.
  DungeonTileFactory& Factory() { return rt.CreateObject("factory").AddComponent<DungeonTileFactory>(); }
  game::CustomDungeonLevel& Level() { return rt.CreateObject("level").AddComponent<game::CustomDungeonLevel>(); }
};

TEST_F(TileFactoryTest, UnbalancedPerEntranceSetIsReportedByNameAndKeptWhole) {
  // The scene sets the factory's fields before it is created.
  engine::SceneObject& object = rt.CreateObject("Factory of MINES");
  // Activation is what splits the lists by entrance, so the object stays inactive until the flag
  // and the four templates are in place.
  object.SetActive(false);
  auto& factory = object.AddComponent<DungeonTileFactory>();
  factory.useEntranceType = true;
  // Three N sides, one S side: the fixed quarter-length arrays would overflow the N list.
  for (EntranceType e : {EntranceType::N, EntranceType::N, EntranceType::N, EntranceType::S})
    factory.tile_side.emplace_back(&Template("side", e));
  // The capture has to exist before SetActive(true), because the error is logged during
  // activation.
  engine::LogCapture log;
  object.SetActive(true);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "Tile factory Factory of MINES: the set tile_side"));
  ASSERT_TRUE(factory.PerEntranceSet("tile_side_N"));
  // Four templates shared evenly over four sides would be one each. The real split is 3 N, 1 S and
  // 0 W: nothing is dropped from N, and a side without templates still has a set, an empty one,
  // instead of a null pointer.
  EXPECT_EQ(factory.PerEntranceSet("tile_side_N")->size(), 3u);
  EXPECT_EQ(factory.PerEntranceSet("tile_side_S")->size(), 1u);
  EXPECT_EQ(factory.PerEntranceSet("tile_side_W")->size(), 0u);
}

// Runs CreateTile once per row of a table and recognises the drawn template by its floor material.
// The rows cover combined sets, sets split by entrance, and entrances that yield no tile.
TEST_F(TileFactoryTest, ChoosesTheSetByTypeAndEntrance) {
  struct Case {
    bool perEntrance;
    EntranceType entrance;
    TileType type;
    const char* expected;  // name of the template drawn; none for no tile
  };
  // With combined sets an ENTRY tile draws from the entry list even with two entrances, while
  // plain tiles go by shape: NS corridor, NSE crossroad, SW corner, W side. With per-entrance sets
  // an ENTRY open to NE draws the NE corner instead, as the entry list holds only an N template.
  // NSEW and X have no set, so nothing is placed.
  const Case cases[] = {
      {false, EntranceType::E, TileType::ENTRY, "entry"},   {false, EntranceType::NE, TileType::ENTRY, "entry"},
      {false, EntranceType::NS, TileType::TILE, "corridor"}, {false, EntranceType::NSE, TileType::TILE, "crossroad"},
      {false, EntranceType::SW, TileType::TILE, "corner"},  {false, EntranceType::W, TileType::TILE, "side"},
      {true, EntranceType::NE, TileType::ENTRY, "corner NE"}, {true, EntranceType::S, TileType::EXIT, "exit S"},
      {false, EntranceType::NSEW, TileType::TILE, nullptr}, {false, EntranceType::X, TileType::TILE, nullptr},
  };
  for (const Case& c : cases) {
    // Every case needs a factory of its own, since useEntranceType and the lists must be set
    // before activation.
    engine::SceneObject& object = rt.CreateObject("factory");
    object.SetActive(false);
    auto& factory = object.AddComponent<DungeonTileFactory>();
    factory.useEntranceType = c.perEntrance;
    auto add = [&](DungeonTileFactory::Templates& set, const char* name, EntranceType e) {
      // The template is known again by its materials' prefix.
      set.emplace_back(&game::LevelContent::BuildTemplateObject(Picture(name, e, kRoom), name));
    };
    add(factory.tile_entry, "entry", EntranceType::N);
    add(factory.tile_exit, "exit S", EntranceType::S);
    // Declared N but drawn for the W case, where the placed tile must report W: with combined sets
    // the entrance type comes from the layout tile, not from the template.
    add(factory.tile_side, "side", EntranceType::N);
    add(factory.tile_corner, "corner", EntranceType::SE);
    // Second template in the corner list. A combined draw may return either one, whereas the
    // per-entrance NE case must return exactly this one.
    add(factory.tile_corner, "corner NE", EntranceType::NE);
    add(factory.tile_corridor, "corridor", EntranceType::NS);
    add(factory.tile_crossroad, "crossroad", EntranceType::NSE);
    object.SetActive(true);
    auto& level = Level();
    game::GeneratedLevel layout(1, 1);
    const game::CustomTile tile(0, 0, c.entrance, c.type, 7);
    engine::SceneObject* placed = factory.CreateTile(level, layout, tile, {}, nullptr);
    // A null result is the expected outcome here, and the checks below need a placed object, so
    // the case ends early.
    if (!c.expected) {
      EXPECT_EQ(placed, nullptr) << static_cast<int>(c.entrance);
      continue;
    }
    ASSERT_TRUE(placed) << c.expected;
    // Per-entrance sets keep the template's own type; combined sets take the tile's.
    const auto* info = placed->GetComponent<game::TileInfo>();
    EXPECT_EQ(info->entranceType, c.entrance) << c.expected;
    // The order number is padded to four digits: 7 gives "Tile_0007_", followed by the type and
    // entrance names.
    EXPECT_EQ(placed->GetName(), std::string("Tile_0007_") + game::GeneratorUtils::Name(c.type) + "_" +
                                     game::GeneratorUtils::Name(c.entrance));
    // BuildTemplateObject names materials after the prefix it is given, so a template built with
    // "side" has the floor material "side_floor".
    const engine::Transform* firstFloor = placed->transform().Find("Pivot")->Find("Floor")->GetChild(0);
    // The combined corner set holds both corners; a per-entrance set only its own.
    const std::string drawn = firstFloor->sceneObject().GetComponent<engine::Renderer>()->sharedMaterial()->name();
    // The combined corner draw can give "corner_floor" or "corner NE_floor", so only the start of
    // the name is checked; rfind with position 0 is a starts-with test. All other cases have a
    // single candidate and are compared in full.
    if (c.perEntrance || std::string(c.expected) != "corner")
      EXPECT_EQ(drawn, std::string(c.expected) + "_floor");
    else
      EXPECT_EQ(drawn.rfind("corner", 0), 0u) << drawn;
  }
}

TEST_F(TileFactoryTest, PlacesNamesBoundsNeighboursAndTheEnemyGenerator) {
  DungeonTileFactory& factory = Factory();
  factory.tile_corridor.emplace_back(&Template("corridor", EntranceType::NS));
  auto& level = Level();
  game::GeneratedLevel layout(3, 1);
  // The three tiles form a column joined through N and S, which gives the middle one, order 2, the
  // neighbours 1 and 3.
  layout.PlaceTile({0, 0, EntranceType::S, TileType::ENTRY, 1});
  layout.PlaceTile({1, 0, EntranceType::NS, TileType::TILE, 2});
  layout.PlaceTile({2, 0, EntranceType::N, TileType::EXIT, 3});
  engine::SceneObject& parent = rt.CreateObject("Dungeon");
  engine::SceneObject* tile =
      factory.CreateTile(level, layout, *layout.GetTile(1, 0), {36.4f, 0.0f, 71.5f}, &parent.transform());
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->GetName(), "Tile_0002_TILE_NS");
  EXPECT_EQ(tile->transform().position(), (Vec3{36, 0, 72}));  // halves to even
  EXPECT_EQ(tile->transform().parent(), &parent.transform());
  const auto* info = tile->GetComponent<game::TileInfo>();
  EXPECT_EQ(info->tileNumber, 2);
  // The bounds follow from the rounded position, not the requested one: start (36, 72), 36 units
  // further the end (72, 108), and halfway the centre (54, 90).
  EXPECT_EQ(info->startPosition, (Vec3{36, 0, 72}));
  EXPECT_EQ(info->endPosition, (Vec3{72, 0, 108}));
  EXPECT_EQ(info->centerPosition, (Vec3{54, 0, 90}));
  EXPECT_EQ(info->neighbourTiles, (std::vector<int>{1, 3}));
  ASSERT_TRUE(tile->GetComponent<game::RoomEnemyGenerator>());
  // The generator carries the layout tile with it; its order is what spawned characters later get
  // as their tile number.
  EXPECT_EQ(tile->GetComponent<game::RoomEnemyGenerator>()->tile.order, 2);
  // The cast only removes the const added by the local pointer, so that the vectors have the same
  // element type.
  EXPECT_EQ(factory.createdTiles, (std::vector<game::TileInfo*>{const_cast<game::TileInfo*>(info)}));
  // The copy's own pivot is the one turned, never the template's.
  EXPECT_NE(info->pivot.Get(), factory.tile_corridor[0]->GetComponent<game::TileInfo>()->pivot.Get());
  EXPECT_TRUE(info->pivot->transform().IsChildOf(tile->transform()));
}

TEST_F(TileFactoryTest, APositionOnASharedBorderBelongsToTheTileCreatedFirst) {
  DungeonTileFactory& factory = Factory();
  factory.tile_side.emplace_back(&Template("side"));
  auto& level = Level();
  game::GeneratedLevel layout(1, 2);
  layout.PlaceTile({0, 0, EntranceType::E, TileType::TILE, 1});
  layout.PlaceTile({0, 1, EntranceType::W, TileType::TILE, 2});
  factory.CreateTile(level, layout, *layout.GetTile(0, 0), {0, 0, 0}, nullptr);
  factory.CreateTile(level, layout, *layout.GetTile(0, 1), {0, 0, 36}, nullptr);
  // The tiles cover z 0 to 36 and 36 to 72, so z 36 lies in both and the first one created wins.
  // At 36.6 only the second matches, and x 100 is outside both, which gives null.
  EXPECT_EQ(factory.GetTileInfoByPos({10, 0, 36})->tileNumber, 1);
  EXPECT_EQ(factory.GetTileInfoByPos({10, 0, 36.6f})->tileNumber, 2);
  EXPECT_EQ(factory.GetTileInfoByPos({100, 0, 0}), nullptr);
  EXPECT_EQ(factory.GetTileInfoByNumber(2)->tileNumber, 2);
  EXPECT_EQ(factory.GetTileInfoByNumber(5), nullptr);
}

// The bag holds the state of the draw between calls, so the no-repeat rule applies per bag and not
// per template list.
TEST_F(TileFactoryTest, TemplatesOfASetAreUsedOnceBeforeAnyRepeats) {
  DungeonTileFactory& factory = Factory();
  DungeonTileFactory::Templates set;
  for (const char* name : {"a", "b", "c"}) {
    engine::SceneObject& t = Template(name);
    t.SetName(name);
    set.emplace_back(&t);
  }
  // The seed makes the shuffle repeatable. The first check doesn't depend on it: three draws from
  // three templates must give all three names in whatever order.
  game::RandomNonRepeatingList<int>::rnd().SetSeed(5);
  DungeonTileFactory::Bag bag;
  std::set<std::string> firstPass;
  for (int i = 0; i < 3; ++i) firstPass.insert(factory.CreateRandomTile(set, bag)->GetName());
  EXPECT_EQ(firstPass, (std::set<std::string>{"a", "b", "c"}));
  factory.pickTileInOrder = true;
  // A new bag, so that ordered picking starts at "a" instead of carrying on from the shuffled
  // draws. The fourth pick wraps round to "a".
  DungeonTileFactory::Bag ordered;
  std::vector<std::string> picks;
  for (int i = 0; i < 4; ++i) picks.push_back(factory.CreateRandomTile(set, ordered)->GetName());
  EXPECT_EQ(picks, (std::vector<std::string>{"a", "b", "c", "a"}));
}

TEST_F(TileFactoryTest, ChunkModelPutsEssentialChunksFirstAndSkipsGameplayScripts) {
  engine::SceneObject& tile = rt.CreateObject("tile");
  auto& info = tile.AddComponent<game::TileInfo>();
  auto group = [&](const char* name) {
    engine::SceneObject& g = rt.CreateObject(name);
    g.transform().SetParent(&tile.transform(), false);
    return &g;
  };
  auto chunk = [&](engine::SceneObject* g, const char* name) -> engine::SceneObject& {
    engine::SceneObject& c = rt.CreateObject(name);
    c.transform().SetParent(&g->transform(), false);
    return c;
  };
  // Props has to be created before Floor: the last check of this test reaches WALL_piece as child
  // 1 of child 0.
  engine::SceneObject* props = group("Props");
  engine::SceneObject* floor = group("Floor");
  chunk(props, "Barrel");
  chunk(props, "WALL_piece").AddComponent<engine::BoxCollider>(Vec3{1, 1, 1});
  chunk(floor, "Tiles");
  chunk(floor, "Spot").AddComponent<game::EnemySpawner>();  // a gameplay script: never a chunk
  // The groups must be set before GetTileChunkState is called, as the chunk list is built from
  // them.
  info.activationChunkGroups = {props, floor};
  DungeonTileFactory& factory = Factory();
  game::TileChunkState* state = factory.GetTileChunkState(&info);
  ASSERT_TRUE(state);
  std::vector<std::string> names;
  for (const auto& c : state->chunks) names.push_back(c->GetName());
  // Essential chunks move to the front and keep their group order: WALL_piece from Props, then
  // Tiles from Floor, with Barrel last.
  EXPECT_EQ(names, (std::vector<std::string>{"WALL_piece", "Tiles", "Barrel"}));
  EXPECT_EQ(state->essential, (std::vector<bool>{true, true, false}));
  // Essential and collision are separate marks: Tiles is essential without having a collider, so
  // only WALL_piece counts for collision.
  EXPECT_EQ(state->collision, (std::vector<bool>{true, false, false}));
  // With three chunks, 2 is the last index, the non-essential end of the list.
  EXPECT_EQ(state->cursor, 2);
  // A group outside the tile makes the tile invalid for good.
  engine::SceneObject& other = rt.CreateObject("other");
  auto& broken = other.AddComponent<game::TileInfo>();
  // The floor group is a child of the first tile, not of this object.
  broken.activationChunkGroups = {floor};
  EXPECT_EQ(factory.GetTileChunkState(&broken), nullptr);
  EXPECT_TRUE(DungeonTileFactory::IsStructuralTileChunk(&tile.transform().GetChild(0)->GetChild(1)->transform()));
}

TEST_F(TileFactoryTest, ThemeBatchesResumeAtTheNextChildAndSkipExemptRenderers) {
  auto theme = std::make_shared<game::DungeonTheme>();
  theme->wall = engine::Material::Create("themed_wall");
  theme->floor = engine::Material::Create("themed_floor");
  auto& levels = rt.CreateObject("LevelManager").AddComponent<game::LevelManager>();
  auto& level = Level();
  level.theme = theme;
  // The script is never handed the theme; it gets it through the level manager's current level, so
  // both links are made before the script is initialised.
  levels.dungeonLevel = &level;
  // 100 floor blocks in a row: a theme batch of 64 entries needs two calls.
  game::TileTemplate wide = Picture("wide", EntranceType::N, {});
  // Alternating full rows make each row a run of its own: 50 of floor and 50 of wall.
  for (int i = 0; i < 100; ++i) wide.rows.push_back(std::string(100, i % 2 ? '#' : '.'));
  engine::SceneObject& tile = rt.Instantiate(game::LevelContent::BuildTemplateObject(wide, "t"));
  auto* script = tile.GetComponent<game::SwitchThemeForTileScript>();
  // Exempt the first wall's renderer.
  engine::Transform* walls = tile.transform().Find("Pivot")->Find("Walls");
  // The exempt wall still uses up an entry of the batch. The first 64 entries are 50 floors and
  // walls 0 to 13; if wall 0 weren't counted, wall 14 would already be themed after the first
  // call.
  walls->GetChild(0)->sceneObject().AddComponent<game::IgnoreThemeSwitch>();
  script->InitializeForDungeonStartup();
  // 50 floor runs, 50 wall runs and the roof: 101 entries, the second call from the 65th on.
  EXPECT_FALSE(script->ProcessThemeStartupBatch(64, game::SwitchThemeForTileScript::NO_TIME_LIMIT));
  auto material = [](engine::Transform* group, int i) {
    return group->GetChild(i)->sceneObject().GetComponent<engine::Renderer>()->sharedMaterial();
  };
  EXPECT_EQ(material(walls, 13), theme->wall);
  EXPECT_NE(material(walls, 14), theme->wall);
  // The remaining 37 entries are walls 14 to 49 and the roof. They fit in one batch, so the call
  // reports completion. With no time limit, only the entry count can end a batch.
  EXPECT_TRUE(script->ProcessThemeStartupBatch(64, game::SwitchThemeForTileScript::NO_TIME_LIMIT));
  EXPECT_EQ(material(walls, 14), theme->wall);
  engine::Transform* floor = tile.transform().Find("Pivot")->Find("Floor");
  EXPECT_EQ(floor->GetChild(49)->sceneObject().GetComponent<engine::Renderer>()->sharedMaterial(), theme->floor);
  EXPECT_EQ(walls->GetChild(1)->sceneObject().GetComponent<engine::Renderer>()->sharedMaterial(), theme->wall);
  EXPECT_NE(walls->GetChild(0)->sceneObject().GetComponent<engine::Renderer>()->sharedMaterial(), theme->wall);
}

TEST_F(TileFactoryTest, ThemeOffLeavesMaterialsAndMinimapKindsFollowTheNames) {
  auto theme = std::make_shared<game::DungeonTheme>();
  theme->switchTheme = false;
  // A floor material is supplied on purpose, so that switchTheme alone can be the reason the tile
  // keeps "t_floor".
  theme->floor = engine::Material::Create("themed_floor");
  auto& levels = rt.CreateObject("LevelManager").AddComponent<game::LevelManager>();
  auto& level = Level();
  level.theme = theme;
  levels.dungeonLevel = &level;
  engine::SceneObject& tile = rt.Instantiate(Template("room"));
  auto* script = tile.GetComponent<game::SwitchThemeForTileScript>();
  // Even with the theme off the batches must end by returning true, or this loop would never
  // finish.
  while (!script->ProcessThemeStartupBatch(64, game::SwitchThemeForTileScript::NO_TIME_LIMIT)) {
  }
  engine::Transform* floor = tile.transform().Find("Pivot")->Find("Floor");
  EXPECT_EQ(floor->GetChild(0)->sceneObject().GetComponent<engine::Renderer>()->sharedMaterial()->name(), "t_floor");
  using Kind = game::SwitchThemeForTileScript::MinimapMarkerKind;
  // Suffixes such as "_1" are accepted and case matters, so "door" is nothing. "BarsFloor" and
  // "WallThinDoor" are no markers although they contain a marker's name, and "Doorway_2" must not
  // be taken for a Door.
  const std::pair<const char*, Kind> names[] = {{"StairsDown_1", Kind::StairsDown}, {"BarsFloor", Kind::None},
                                                {"Bars", Kind::Bars},               {"WallThinDoor", Kind::None},
                                                {"Doorway_2", Kind::Doorway},       {"Door", Kind::Door},
                                                {"door", Kind::None},               {"Hole", Kind::Hole}};
  for (const auto& [name, kind] : names) EXPECT_EQ(game::SwitchThemeForTileScript::ClassifyMinimapChild(name), kind) << name;
}

TEST_F(TileFactoryTest, RoomEnemyGeneratorFillsAnExitTileWithOneElite) {
  game::Probability::rnd().SetSeed(3);
  auto& levels = rt.CreateObject("LevelManager").AddComponent<game::LevelManager>();
  auto& level = Level();
  // Made as an asset: FindAll below finds one character, so the asset itself is not counted, only
  // its spawned copy.
  engine::SceneObject& elite = rt.CreateAsset("Elite");
  elite.AddComponent<game::CustomCharacter>();
  level.elite = &elite;
  levels.dungeonLevel = &level;
  engine::SceneObject& tile = rt.Instantiate(game::LevelContent::BuildTemplateObject(
      Picture("exit", EntranceType::N, {"#.###", "#eee#", "#...#", "#####", "#####"}), "t"));
  auto& generator = tile.AddComponent<game::RoomEnemyGenerator>();
  // Set by hand because this tile does not come from CreateTile. EXIT selects the elite, and order
  // 4 reappears as its spawnTileNumber.
  generator.tile = {0, 0, EntranceType::N, TileType::EXIT, 4};
  // The limit of 10 calls turns a generator that never completes into a failed check instead of an
  // endless loop.
  int calls = 0;
  while (!generator.complete && calls < 10) generator.PrepareNextStartupSpawn(), ++calls;
  EXPECT_EQ(calls, 1);
  // The picture has three enemy spots, yet one elite fills the exit tile: one spot is marked as
  // used and the generator is complete after a single call.
  int used = 0;
  for (const auto& s : generator.enemySpawners) used += s->spawned;
  EXPECT_EQ(used, 1);
  std::vector<game::CustomCharacter*> spawned;
  for (auto* c : rt.FindAll<game::CustomCharacter>()) spawned.push_back(c);
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_TRUE(spawned[0]->IsEliteEnemy());
  EXPECT_EQ(spawned[0]->spawnTileNumber, 4);
}

TEST_F(TileFactoryTest, PremadeSpawnGivesTheBossItsSpotAndSkipsEmptyEntries) {
  auto& levels = rt.CreateObject("LevelManager").AddComponent<game::LevelManager>();
  auto& level = rt.CreateObject("premade").AddComponent<game::CustomPremadeLevel>();
  engine::SceneObject& boss = rt.CreateAsset("Boss");
  boss.AddComponent<game::CustomCharacter>();
  engine::SceneObject& normal = rt.CreateAsset("Normal");
  normal.AddComponent<game::CustomCharacter>();
  level.boss = &boss;
  level.normalEnemies = {&normal};
  levels.dungeonLevel = &level;
  engine::SceneObject& room = rt.CreateObject("room");
  engine::SceneObject& spots = rt.CreateObject("Spawners");
  spots.transform().SetParent(&room.transform(), false);
  auto spot = [&](bool isBoss) {
    engine::SceneObject& s = rt.CreateObject("spot");
    s.transform().SetParent(&spots.transform(), false);
    s.AddComponent<game::EnemySpawner>().boss = isBoss;
  };
  spot(true);
  spot(false);
  auto& generator = room.AddComponent<game::RoomEnemyGenerator>();
  // This collects the two spots under the room, so it has to run before the empty entry is
  // inserted behind the first of them.
  generator.InitializeSpawners();
  generator.enemySpawners.insert(generator.enemySpawners.begin() + 1, engine::Ref<game::EnemySpawner>());
  int calls = 0;
  while (!generator.complete) generator.PrepareNextStartupSpawn(), ++calls;
  // The list is boss, empty, normal. The empty entry costs no call of its own, so two calls make
  // both spawns and complete the generator.
  EXPECT_EQ(calls, 2);
  std::vector<game::CharacterType> types;
  for (auto* c : rt.FindAll<game::CustomCharacter>()) types.push_back(c->characterType);
  // Neither asset sets a character type, so BOSS and NORMAL come from spawning, in the order of
  // the spots.
  EXPECT_EQ(types, (std::vector<game::CharacterType>{game::CharacterType::BOSS, game::CharacterType::NORMAL}));
}

TEST_F(TileFactoryTest, PlacementSpawnersRoundTheirSpot) {
  engine::SceneObject& spot = rt.CreateObject("spot");
  spot.transform().SetPosition({1.5f, 0, 2.5f});
  auto& spawner = spot.AddComponent<game::BreakableUrnSpawner>();
  engine::SceneObject& urn = rt.CreateAsset("urn");
  engine::SceneObject* made = spawner.SpawnObject(&urn);
  ASSERT_TRUE(made);
  // Halves go to the even number: 1.5 becomes 2 and 2.5 also becomes 2, where rounding up would
  // give 3. The urn is a child of the unrounded spot, yet its world position is the rounded one.
  EXPECT_EQ(made->transform().position(), (Vec3{2, 0, 2}));
  EXPECT_EQ(made->transform().parent(), &spot.transform());
  // Without an object to copy, nothing is made and the result is null.
  EXPECT_EQ(spawner.SpawnObject(nullptr), nullptr);
}

}  // namespace
