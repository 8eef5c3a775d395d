// The level content files, the level definitions' rules and the level manager's look-ups.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "dungeon/CustomLevel.h"
#include "dungeon/LevelContent.h"
#include "dungeon/LevelManager.h"
#include "enemies/EnemyContent.h"
#include "engine/Engine.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/tests/ScratchFolder.h"
#include "engine/ui/Image.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/RemoteConfigService.h"
#include "session/GameData.h"
#include "session/GameScenes.h"
#include "types/Difficulty.h"
#include "ui/screens/GuiManager.h"
#include "world/LevelInteractables.h"
#include "world/NpcAndShrineInteractables.h"

namespace {

using game::LevelContent;

TEST(LevelContentFiles, TheGameContentDefinesEveryLevelScene) {
  // Declared before the content so that it is destroyed after it; locals go in reverse order, and
  // the loaded tiles and materials belong to engine objects.
  engine::Runtime rt;
  std::unique_ptr<LevelContent> content = LevelContent::Load(LevelContent::DefaultFolder());
  for (const std::string& scene : game::LevelSceneNames()) EXPECT_TRUE(content->FindLevel(scene)) << scene;
  const game::TileSet* keep = content->FindTileSet("keep");
  // An assertion that ends the test, because the tile set is dereferenced right below.
  ASSERT_TRUE(keep);
  std::set<std::string> kinds;
  for (const auto& tile : keep->tiles) kinds.insert(tile->set);
  // Comparing whole sets works in both directions: a kind missing from the keep fails, and so does
  // a tile with a kind not named here.
  EXPECT_EQ(kinds, (std::set<std::string>{"entry", "exit", "side", "corner", "corridor", "crossroad", "premade"}));
  ASSERT_TRUE(content->FindTheme("Stone"));
  EXPECT_EQ(content->FindTheme("Stone")->wall->name(), "stone_wall");
  EXPECT_FALSE(content->FindTheme("Temple")->switchTheme);
}

// The floors' ordinary and exit-tile lists hold no boss-rank kind (a boss on every tile's first
// spot made the first mines unwinnable), and the first act's boss rooms meet the five numbered
// bosses of the balance settings in their order. The ranks are read from the enemy file: the
// spawners rewrite a template's rank as they place it.
TEST(LevelContentFiles, OnlyTheBossRoomsHoldBossesAndTheFirstActMeetsTheNumberedOnesInOrder) {
  engine::Runtime rt;
  std::unique_ptr<LevelContent> content = LevelContent::Load(LevelContent::DefaultFolder());
  game::EnemyContent& enemies = game::EnemyContent::ForRuntime();
  std::map<int, game::CharacterType> rank;
  // Keyed by the plain number, since the level definitions hold their enemies as numbers and not
  // as EnemyId.
  for (const game::EnemyDefinition& kind : enemies.Definitions()) rank[static_cast<int>(kind.id)] = kind.type;
  for (const game::LevelDefinition& level : content->Levels()) {
    std::vector<int> ordinary = level.normal;
    ordinary.insert(ordinary.end(), level.strong.begin(), level.strong.end());
    // The elite is optional and is read only when the level names one. Bosses are left out of this
    // list on purpose of the check below, which refuses them among the ordinary kinds.
    if (level.elite) ordinary.push_back(*level.elite);
    for (int id : ordinary) {
      // Must come before the look-up with square brackets, which would quietly add an unknown id
      // with a default rank and hide the gap in the enemy file.
      ASSERT_TRUE(rank.count(id)) << level.scene << " spawns kind " << id << " the enemy file lacks";
      EXPECT_NE(rank[id], game::CharacterType::BOSS) << level.scene << " spawns boss kind " << id;
    }
    if (level.boss) {
      EXPECT_EQ(rank[*level.boss], game::CharacterType::BOSS) << level.scene;
    }
  }
  // Bosses 1, 2, 4 and 5; the third (the spider) has no kind in the enemy file yet, so the caves
  // keep their earth troll.
  const std::pair<const char*, game::EnemyId> rooms[] = {{"BOSS_MINES_2", game::EnemyId::CAVE_TROLL},
                                                         {"BOSS_HALLS_3", game::EnemyId::HOBGOBLIN_RED},
                                                         {"BOSS_CAVES_3", game::EnemyId::EARTH_TROLL},
                                                         {"BOSS_CRYPTS_3", game::EnemyId::NECROMANCER},
                                                         {"BOSS_MOLTEN_CORE_3", game::EnemyId::DRAGON_RED}};
  for (const auto& [scene, boss] : rooms) {
    const game::LevelDefinition* level = content->FindLevel(scene);
    ASSERT_TRUE(level) << scene;
    // The boss is optional too, so its presence is settled before the value is read.
    ASSERT_TRUE(level->boss) << scene;
    EXPECT_EQ(*level->boss, static_cast<int>(boss)) << scene;
  }
}

// A level with 5,000 chest loots.
const char* ManyChests() {
  // Static, because the caller gets a bare pointer into this string. The parameter table stores
  // that pointer when the cases are registered, long before a test reads it, and a local string
  // would be gone by then.
  static const std::string text = [] {
    std::string t = "level A\n  chests";
    // The loot itself is one the reader knows, so that the refusal concerns the number of loots,
    // 5000 against the 64 allowed, and not an unknown entry.
    for (int i = 0; i < 5000; ++i) t += " 21";
    return t + "\n";
  }();
  return text.c_str();
}

// A content folder with the game's files, one of them replaced.
class BrokenContent : public testing::TestWithParam<std::tuple<const char*, const char*, const char*>> {};

TEST_P(BrokenContent, NamesTheFileAndTheLine) {
  const auto& [file, text, expected] = GetParam();
  engine::Runtime rt;
  engine::testing::ScratchFolder folder;
  // Starting from the game's own files keeps the other two valid, so the error can only come from
  // the file replaced below.
  for (const char* name : {"themes.txt", "tiles.txt", "levels.txt"})
    std::filesystem::copy_file(LevelContent::DefaultFolder() + "/" + name, folder / name);
  if (*text) {
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before Load opens the file.
    std::ofstream(folder / file, std::ios::trunc) << text;
  } else {
    std::filesystem::remove(folder / file);
  }
  try {
    LevelContent::Load(folder.path());
    // Reached only if Load returns normally. Another type of exception is not caught here and
    // fails the test as well.
    FAIL() << "accepted";
  } catch (const game::LevelContentError& e) {
    // The path and the expected tail are searched as one string, so the line number has to follow
    // the file name directly. More text may come after it, which lets a row give just the start of
    // a message.
    EXPECT_NE(std::string(e.what()).find(folder / file + expected), std::string::npos) << e.what();
  }
}

// A tile's links are checked only when its template is built, after the files are read: the
// error still names the file and the tile's line.
TEST(BrokenContent, ATilesUnlinkedLeverOrLadderNamesTheFileAndTheTilesLine) {
  // Both tiles are square and use known characters, so they pass the checks made while reading.
  // What they lack is a partner: a lever without a door, and a ladder with one end.
  const std::pair<const char*, const char*> cases[] = {
      {"#.#\n#l#\n###\n", ": tile \"t\": 1 levers (l) for 0 lever doors (D)"},
      {"#.#\n#L#\n#.#\n", ": tile \"t\": a ladder (L) without its other end"}};
  for (const auto& [rows, expected] : cases) {
    engine::Runtime rt;
    engine::testing::ScratchFolder folder;
    for (const char* name : {"themes.txt", "tiles.txt", "levels.txt"})
      std::filesystem::copy_file(LevelContent::DefaultFolder() + "/" + name, folder / name);
    std::ifstream game(folder / "tiles.txt");
    int lines = 0;
    // The error names a line of the whole file, and the length of the game's own file may change,
    // so its lines are counted here and not written down.
    for (std::string line; std::getline(game, line);) ++lines;
    std::ofstream(folder / "tiles.txt", std::ios::app) << "\ntileset unlinked\ntile t side N\n" << rows << "end\n";
    try {
      LevelContent::Load(folder.path());
      // Notes the failure and goes on, so the second case still runs when the first is accepted.
      ADD_FAILURE() << "accepted " << rows;
    } catch (const game::LevelContentError& e) {
      // The whole message is compared here, unlike in the table test, so nothing may follow the
      // expected text.
      EXPECT_EQ(std::string(e.what()), folder / "tiles.txt" + ":" + std::to_string(lines + 3) + expected);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContent,
    testing::Values(std::make_tuple("themes.txt", "", ": cannot be read"),
                    std::make_tuple("themes.txt", "theme A\r\n  wal x\r\n", ":2: unknown theme key \"wal\""),
                    std::make_tuple("themes.txt", "\xEF\xBB\xBFwall x", ":1: \"wall\" before the first theme"),
                    std::make_tuple("tiles.txt", "tileset a\ntile t side N\n#.#\n#?#\n###\nend\n", ":4: unknown block character"),
                    std::make_tuple("tiles.txt", "tileset a\ntile t side N\n#.#\n#.#\n", ":4: tile \"t\" has no \"end\""),
                    std::make_tuple("tiles.txt", "tileset a\ntile t side Q\n", ":2: unknown entrance type \"Q\""),
                    std::make_tuple("tiles.txt", "tileset a\ntile t side N\n#.#\n#.#\nend", ":5: tile \"t\" is not square"),
                    std::make_tuple("levels.txt", "level A\n  sise 4\n", ":2: unknown level key \"sise\""),
                    std::make_tuple("levels.txt", "level A\n  size four\n", ":2: \"four\" is not a whole number"),
                    std::make_tuple("levels.txt", "level A\n  seed 2;2;12\n", ":2: layout seed refused"),
                    std::make_tuple("levels.txt", "level A\n  chests 10 14\n", ":2: unknown chest loot \"14\""),
                    std::make_tuple("levels.txt", "level A\n  chests\n", ":2:"),
                    std::make_tuple("levels.txt", "level A\n  tiles keep\n  theme Nope\n", ":1: level \"A\": unknown theme"),
                    std::make_tuple("levels.txt", "level A\n  tiles none\n", ":1: level \"A\": unknown tile set"),
                    // Numbers outside the ranges the builder reads them in.
                    std::make_tuple("levels.txt", "level A\n  size 2000000000\n", ":2: size 2000000000 is outside -1 to 100"),
                    std::make_tuple("levels.txt", "level A\n  size -4\n", ":2: size -4 is outside -1 to 100"),
                    std::make_tuple("levels.txt", "level A\n  normal 0 99999 -5\n", ":2: normal 99999 is outside 0 to 85"),
                    std::make_tuple("levels.txt", "level A\n  strong -5\n", ":2: strong -5 is outside 0 to 85"),
                    std::make_tuple("levels.txt", "level A\n  elite 86\n", ":2: elite 86 is outside 0 to 85"),
                    std::make_tuple("levels.txt", "premade A\n  boss 2147483647\n", ":2: boss 2147483647 is outside 0 to 85"),
                    std::make_tuple("levels.txt", "premade A\n  guard 86\n", ":2: guard 86 is outside 0 to 85"),
                    std::make_tuple("levels.txt", "premade A\n  guard 57 sitting\n",
                                    ":2: unknown guard setting \"sitting\" (standing or rooted)"),
                    std::make_tuple("levels.txt", "level A\n  floor 100\n", ":2: floor 100 is outside -1 to 99"),
                    std::make_tuple("levels.txt", "level A\n  fog 0.1 NaN 0 1\n", ":2: fog NaN is outside 0 to 1"),
                    std::make_tuple("levels.txt", "level A\n  fog 0.1 0.1 0 2\n", ":2: fog 2 is outside 0 to 1"),
                    std::make_tuple("levels.txt", ManyChests(), ":2: chests takes at most 64 loots, not 5000"),
                    std::make_tuple("levels.txt", "level A\n  quest 28 elite\n", ":2: quest 28 is outside 1 to 27"),
                    std::make_tuple("levels.txt", "level A\n  quest 3 talk\n", ":2: unknown quest event \"talk\""),
                    std::make_tuple("levels.txt", "level A\n  quest 3 boss 12\n", ":2: quest 3 boss takes no enemy id"),
                    std::make_tuple("levels.txt", "level A\n  quest 3 kill 86\n", ":2: quest 86 is outside 0 to 85"),
                    std::make_tuple("tiles.txt", "tileset a\ntile t side N\n#.#\n#5#\n###\nend\n", ":4: unknown block character")));

TEST(LevelDefinition, TileCellCountFollowsLocationAndSky) {
  engine::Runtime rt;
  struct Case {
    // Tiles have 15 cells only where the level has a sky and is not the city. The city keeps 9
    // under a sky, and a dungeon without one has 9 as well.
    game::CustomLocation location;
    bool sky;
    int cells;
  };
  for (const Case& c : {Case{game::CustomLocation::CITY, true, 9}, Case{game::CustomLocation::DUNGEON, true, 15},
                        Case{game::CustomLocation::DUNGEON, false, 9}, Case{game::CustomLocation::DUNGEON_BOSS, true, 15}}) {
    auto& level = rt.CreateObject("level").AddComponent<game::CustomDungeonLevel>();
    level.location = c.location;
    // Having a sky means a list that is not empty; the material itself plays no part in the count.
    if (c.sky) level.skyboxList = {engine::Material::Create("sky")};
    EXPECT_EQ(level.GetTileCellCount(), c.cells);
  }
}

// A level joined to its manager and to the marker that shows the floor can be finished. The
// runtime comes first because the other members are created through it and refer to objects it
// owns.
struct LevelWithManager {
  engine::Runtime rt;
  game::LevelManager& manager = rt.CreateObject("LevelManager").AddComponent<game::LevelManager>();
  game::GuiManager& gui = rt.CreateObject("GuiManager").AddComponent<game::GuiManager>();
  game::CustomDungeonLevel& level = rt.CreateObject("level").AddComponent<game::CustomDungeonLevel>();
  engine::SceneObject& marker = rt.CreateObject("marker");
  engine::ui::Image& image = marker.AddComponent<engine::ui::Image>();
  LevelWithManager() {
    // Hidden from the start, so that finding it active later proves that the level showed it.
    marker.SetActive(false);
    gui.importantForFinishFloor = &marker;
    // Links the manager to this level by hand, as no level is built in these tests.
    manager.dungeonLevel = &level;
  }
  // Makes an object with the wanted interactable and registers it under a cell that differs only
  // in x. Two calls with the same x therefore compete for one cell, which one of the tests uses.
  template <class T>
  T& Interactable(int x) {
    T& i = rt.CreateObject("i").AddComponent<T>();
    game::Cell cell(x, 0, 0, 0, 0, true);
    level.AddInteractableCell(cell, &i);
    return i;
  }
};

// An exit that notes the level's requests to open it.
class AskedExit : public game::ExitDoorInteractable {
 public:
  int asked = 0;
  // Replaces the door's own behaviour and leaves out the base call, so the door never opens and
  // only the requests are counted.
  void Activate() override { ++asked; }
};

TEST(LevelDefinition, TheFinishMarkerWaitsForEveryChestAndShowsOnce) {
  LevelWithManager s;
  auto& door = s.Interactable<AskedExit>(0);
  auto& chest = s.Interactable<game::ChestInteractable>(1);
  s.level.OpenExitInteractables();
  // The request comes after one second of game time. At 0.9 seconds it is still due, and the 0.3
  // seconds stepped further down pass the mark.
  s.rt.StepSeconds(0.9f, 0.1f);
  EXPECT_EQ(door.asked, 0);  // a second of game time later
  s.rt.StepSeconds(0.3f, 0.1f);
  EXPECT_EQ(door.asked, 1);
  // The button and the marker follow different rules: the button is ready once the exits are asked
  // to open, while the marker also waits for the chests.
  EXPECT_TRUE(s.manager.showFinishFloorButton);
  EXPECT_FALSE(s.marker.activeSelf());  // the chest is still closed
  // Set directly, without an animation or an event, so nothing reacts to it until the level is
  // asked again on the next line.
  chest.activated = true;
  s.level.ShowImportantForFinishFloorIfReady(false);
  EXPECT_TRUE(s.marker.activeSelf());
  EXPECT_EQ(s.image.color, (engine::Color{1, 1, 1, 1}));
  // A grey that the level does not set itself. Showing the marker a second time would turn it back
  // to white, so the grey staying proves that the repeat did nothing.
  s.image.color = {0.5f, 0.5f, 0.5f, 1};
  s.level.OpenExitDoors();
  EXPECT_EQ(s.image.color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));  // shown once
}

// The exits counted as opened: open ones and those asked to open, whose door swings on the next
// frame; a closed exit or another object is none.
TEST(LevelDefinition, AnExitCountsAsOpenedOnceAskedToOpen) {
  LevelWithManager s;
  auto& closed = s.Interactable<game::ExitDoorInteractable>(0);
  auto& asked = s.Interactable<game::ExitDoorInteractable>(1);
  auto& open = s.Interactable<game::ExitDoorInteractable>(2);
  // An activated object that is no exit: it must be missing from the result even though its flag
  // is set.
  s.Interactable<game::ChestInteractable>(3).activated = true;
  EXPECT_TRUE(s.level.OpenedExits().empty());
  // No frame is stepped after this, so the door has not swung yet and counts through the request
  // alone.
  asked.Activate();
  open.activated = true;
  // The order matters in this comparison; the exits come in the order in which they were
  // registered, cells 1 and 2.
  EXPECT_EQ(s.level.OpenedExits(), (std::vector<game::ExitDoorInteractable*>{&asked, &open}));
  // Asking for the opened exits must not open one.
  EXPECT_FALSE(closed.activated);
}

TEST(LevelDefinition, TheFirstRegistrationOfACellStays) {
  LevelWithManager s;
  auto& first = s.Interactable<game::ChestInteractable>(3);
  // Registers a second object under the cell of the chest; the look-up must still return the
  // chest.
  s.Interactable<game::ExitDoorInteractable>(3);
  // A new cell with the same values, not the object used for registering, so the look-up has to
  // compare contents and not addresses.
  game::Cell cell(3, 0, 0, 0, 0, true);
  EXPECT_EQ(s.level.GetInteractableCell(&cell), &first);
  // Starts after the successful look-up, so the error found in it belongs to the empty position
  // below.
  engine::LogCapture log;
  EXPECT_EQ(s.level.GetInteractableCell(engine::Vec3{5, 0, 5}), nullptr);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "Interactable cell not found! "));
}

TEST(LevelDefinition, TheSunIsCopiedTwiceOnceForTheHeroAndOnceForTheRest) {
  engine::Runtime rt;
  auto& level = rt.CreateObject("level").AddComponent<game::CustomDungeonLevel>();
  engine::SceneObject& sun = rt.CreateAsset("Sun");
  // Twelve layers are lit, so that taking one bit out leaves a mask that is clearly neither full
  // nor empty.
  sun.AddComponent<engine::Light>().cullingMask = 0xFFF;
  level.realtimeSun = &sun;
  // The first call makes both copies and returns the hero's one; the repeated call must hand back
  // the same object and not add further lights.
  engine::SceneObject* hero = level.GetRealtimeSunInstance();
  ASSERT_TRUE(hero);
  EXPECT_EQ(level.GetRealtimeSunInstance(), hero);
  // Turns the layer's number into its bit. For a layer numbered 9, say, that is 0x200: the hero's
  // light keeps only this bit, and the other keeps 0xFFF without it, 0xDFF. The masks share no
  // layer, so no object is lit by both.
  const int playerLight = 1 << engine::LayerMask::NameToLayer("Player Light");
  EXPECT_EQ(hero->GetName(), "RealtimeSunPlayerLight");
  EXPECT_EQ(hero->GetComponent<engine::Light>()->cullingMask, playerLight);
  engine::SceneObject* enemy = rt.FindByName("RealtimeSunEnemyLight");
  ASSERT_TRUE(enemy);
  EXPECT_EQ(enemy->GetComponent<engine::Light>()->cullingMask, 0xFFF & ~playerLight);
  // Two copies and no more. The sun they were made from is an asset outside the scene and is not
  // counted.
  EXPECT_EQ(rt.FindAll<engine::Light>().size(), 2u);
}

TEST(LevelDefinition, OneSkyIsAlwaysTakenAndFogFollowsTheSwitch) {
  engine::Runtime rt;
  auto& data = rt.CreateObject("GameData").AddComponent<game::GameData>();
  // Set against the level's own fogEnabled below: the level asks for fog, and the switch in
  // GameData has to win.
  data.disableFog = true;
  auto& level = rt.CreateObject("level").AddComponent<game::CustomPremadeLevel>();
  const engine::MaterialPtr sky = engine::Material::Create("sky");
  level.skyboxList = {sky};
  level.fogEnabled = true;
  level.initialized = false;
  // With a single entry the choice has one possible result. The fog is checked after this call.
  EXPECT_EQ(level.GetSkybox(), sky);
  EXPECT_FALSE(engine::RenderSettings::Current().fog);
}

TEST(LevelManagerLookups, ActsDamageScalingAndTheTestFloor) {
  engine::Runtime rt;
  // The tutorial and the test floor belong to no act of their own and count as act 1. No manager
  // exists yet at this point, so the look-up has to work from the floor alone.
  for (const auto& [floor, act] : {std::pair{game::DungeonFloor::MOLTEN_CORE_3, 1}, {game::DungeonFloor::ROCKY_HILLS_1, 2},
                                   {game::DungeonFloor::TEST_FLOOR, 1}, {game::DungeonFloor::TUTORIAL, 1},
                                   {game::DungeonFloor::TEMPLE_3, 2}})
    EXPECT_EQ(game::LevelManager::GetActNumber(floor), act) << static_cast<int>(floor);
  auto& data = rt.CreateObject("GameData").AddComponent<game::GameData>();
  auto& manager = rt.CreateObject("LevelManager").AddComponent<game::LevelManager>();
  // The third value is the damage factor: 10 times 1.55 is about 15.5 and comes out as 15, so the
  // half is not rounded up.
  manager.difficultySettings = {{game::Difficulty::NORMAL, 1, 1.55f, 1}};
  manager.currentDifficulty = game::Difficulty::NORMAL;
  EXPECT_EQ(game::LevelManager::GetDifficultyScaledDamage(10), 15);
  auto& remote = rt.CreateObject("RemoteConfigManager").AddComponent<game::RemoteConfigManager>();
  remote.initialized = true;
  // A remote value takes the place of the 1.55 in the setting, and 10 times 2.5 gives 25.
  platform::RemoteConfig::StandIn().SetApplied("DIFFICULTY_NORMAL_DAMAGE", std::string("2.5"));
  EXPECT_EQ(game::LevelManager::GetDifficultyScaledDamage(10), 25);
  // Text that reads as a number but cannot scale anything: the damage stays at 10.
  platform::RemoteConfig::StandIn().SetApplied("DIFFICULTY_NORMAL_DAMAGE", std::string("NaN"));
  EXPECT_EQ(game::LevelManager::GetDifficultyScaledDamage(10), 10);
  // The product is far beyond an int, and the result stops at the largest one instead of
  // overflowing.
  platform::RemoteConfig::StandIn().SetApplied("DIFFICULTY_NORMAL_DAMAGE", std::string("1e30"));
  EXPECT_EQ(game::LevelManager::GetDifficultyScaledDamage(10), 2147483647);
  // No setting for the difficulty: logged, and the damage unscaled rather than a crash.
  manager.currentDifficulty = game::Difficulty::HARD;
  engine::LogCapture log;
  EXPECT_EQ(game::LevelManager::GetDifficultyScaledDamage(10), 10);
  // One call logs one error, and the remote value for NORMAL has no say on HARD.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  data.useTestLevel = true;
  // A floor that must be ignored: with the test level switched on, Reload picks TEST_FLOOR over
  // the floor to load.
  data.loadFloorNumber = game::DungeonFloor::CAVES_2;
  // Left over from a finished floor, as it were; Reload has to clear it, or the next floor would
  // offer its finish button at once.
  manager.showFinishFloorButton = true;
  manager.Reload();
  EXPECT_EQ(manager.currentFloor, game::DungeonFloor::TEST_FLOOR);
  EXPECT_FALSE(manager.showFinishFloorButton);
  EXPECT_EQ(game::LevelManager::GetTileByPos({}), nullptr);  // no builder
}

}  // namespace

// The chests, stairs and the city's shopkeeper the templates place carry the level objects'
// animation, and it plays an opening and a closing through to the clip events the objects wait
// for; chests, the shopkeeper and the quest givers are solid bodies.
TEST(LevelContentFiles, ChestsAndStairsOpenAndCloseThroughTheirAnimation) {
  engine::Runtime rt;
  std::unique_ptr<LevelContent> content = LevelContent::Load(LevelContent::DefaultFolder());
  int placed = 0, chests = 0, shopkeepers = 0, givers = 0;
  for (const auto& tile : content->FindTileSet("keep")->tiles)
    for (auto* interactable : tile->object->GetComponentsInChildren<game::AbstractInteractable>(true)) {
      ++placed;
      // Checked on the interactable's own object, and with an assertion, because its controller is
      // read on the next line.
      const auto* animator = interactable->GetComponent<engine::Animator>();
      ASSERT_TRUE(animator) << tile->name << " " << interactable->sceneObject().GetName();
      EXPECT_EQ(animator->runtimeAnimatorController()->name(), LevelContent::INTERACTABLE_CONTROLLER);
      // A chest or the shopkeeper is a solid body on the dungeon layer, which free movement
      // bumps into and scheme eight's interaction choice finds.
      const auto* keeper = dynamic_cast<game::ShopNPCInteractable*>(interactable);
      // The casts give null for other kinds, so one loop sorts the objects into shopkeepers, quest
      // givers, chests and the rest. The rest, such as stairs, are counted as placed but need no
      // solid body.
      if (keeper) {
        ++shopkeepers;
        EXPECT_EQ(keeper->shopType, game::CustomSellingItemType::ACCESSORY_OR_POTION_ITEM);
      }
      const auto* giver = dynamic_cast<game::QuestNPCInteractable*>(interactable);
      if (giver) {
        ++givers;
        EXPECT_NE(giver->npc, game::QuestNPC::NONE) << tile->name;
      }
      if (keeper || giver || dynamic_cast<game::ChestInteractable*>(interactable)) {
        // Shopkeepers and quest givers share the checks on the body but add nothing here, so the
        // later check for at least one chest cannot be met by them.
        chests += keeper || giver ? 0 : 1;
        const auto* body = interactable->GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(body) << tile->name;
        EXPECT_FALSE(body->isTrigger());
        EXPECT_EQ(interactable->sceneObject().layer(), engine::LayerMask::NameToLayer("Dungeon"));
      }
    }
  EXPECT_GT(placed, 2);
  EXPECT_GT(chests, 0);
  EXPECT_EQ(shopkeepers, 3);  // the two cities' and the outdoor test square's
  EXPECT_EQ(givers, 4);       // three in the first act's city, one in the second's

  engine::SceneObject& o = rt.CreateObject("Stash");
  // Uses the same kind of controller as the templates above, so the clips played here are those
  // the placed objects rely on.
  auto& animator = o.AddComponent<engine::Animator>(LevelContent::InteractableController());
  auto& stash = o.AddComponent<game::StashInteractable>();
  // Joined by hand, since this stash is put together in code and not taken from a tile.
  stash.animator = &animator;
  // Allows the closing half of the test.
  stash.canDeactivate = true;
  rt.Step(1.0f / 60.0f);
  stash.Activate();
  // Activate only starts the opening. The stash counts as activated after the clip has played, so
  // right now it is merely in progress.
  EXPECT_TRUE(stash.interactionInProgress);
  // Sixty frames of a sixtieth make one second, in which the opening clip has to reach its event.
  // A clip longer than that would leave the stash in progress and fail here.
  for (int i = 0; i < 60; ++i) rt.Step(1.0f / 60.0f);
  EXPECT_TRUE(stash.activated);
  EXPECT_FALSE(stash.interactionInProgress);
  // The way back is checked like the way there: the flag falls after the closing clip has run, and
  // no interaction may be left pending, or the stash would still count as busy.
  stash.Deactivate();
  for (int i = 0; i < 60; ++i) rt.Step(1.0f / 60.0f);
  EXPECT_FALSE(stash.activated);
  EXPECT_FALSE(stash.interactionInProgress);
}
