// Every scene of the scene table built headless the way the game reaches it (the menu at boot,
// the front-end screens by name, the gameplay scene with each floor and boss room of the first
// act and the city, then the level-complete screen), noting the dynamic type of each component
// the loaded scenes hold once each is up and again a few frames into it (what its start-up
// spawns). The placement check reads the union: with PLACEMENT_SCENE_DUMP set, the test writes it
// there, one type name a line. CTest runs it once, as PlacementCheck.SceneDump, which hands it the
// dump's path (hence disabled among the program's own tests, which would run it a second time).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dungeon/LevelManager.h"
#include "engine/Engine.h"
#include "engine/core/TypeName.h"
#include "foundation/EnumUtils.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/HeadlessSession.h"
#include "session/tests/BootedRuntime.h"
#include "types/CustomLocation.h"
#include "types/CustomScene.h"
#include "types/DungeonFloor.h"

namespace {

constexpr float kDelta = 0.02f;
constexpr int kMaxFramesToLoad = 2000;
constexpr int kFramesIntoAScene = 30;

struct RecordingGame : session_test::BootedRuntime {
  std::set<std::string> types;  // every component type met in a loaded scene

  RecordingGame() : BootedRuntime(kDelta) { Note(); }
  // Notes what the loaded scenes hold now, and again a few frames on.
  void Note() {
    NoteNow();
    rt.StepFrames(kFramesIntoAScene, kDelta);
    NoteNow();
  }
  void NoteNow() {
    for (const engine::Component* c : rt.FindAll<engine::Component>(true)) types.insert(engine::ShortTypeName(typeid(*c)));
  }
  bool Has(const std::string& type) const { return types.count(type) > 0; }
  bool Loaded(const std::string& scene) const { return rt.GetSceneByName(scene).isLoaded(); }
  void StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < kMaxFramesToLoad && !done(); ++i) rt.Step(kDelta);
  }
  static bool Playing() { return game::GameManager::IsInstanceSet() && game::GameManager::Instance().levelLoaded; }
  // The gameplay scene on the floor at the location; true once play of its level scene began.
  bool Play(game::CustomLocation location, game::DungeonFloor floor, const std::string& levelScene) {
    game::GameData& data = game::GameData::Instance();
    data.loadLocation = location;
    data.loadFloorNumber = floor;
    game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
    StepUntil([] { return !Playing(); });  // the old floor goes first
    StepUntil(Playing);
    if (!Playing() || !Loaded(levelScene)) return false;
    Note();
    return true;
  }
};

struct Visit {
  std::string scene;      // the scene that must be loaded
  std::string holds;      // a component type the visit must have added
};

TEST(ScenePlacement, DISABLED_EverySceneOfTheTableBuildsAndTheRecordNamesWhatItHolds) {
  RecordingGame game;
  ASSERT_TRUE(game.Loaded(game::CustomScene::UI_MENU));
  EXPECT_TRUE(game.Has("MainMenuScript"));

  const Visit frontEnd[] = {{game::CustomScene::UI_NEW_CHARACTER, "UINewCharacter"},
                            {game::CustomScene::UI_LOAD_CHARACTER, "UILoadGameWindow"},
                            {game::CustomScene::UI_LOADING_SCREEN, "LoadSceneScript"}};
  for (const Visit& v : frontEnd) {
    game::CustomSceneManager::LoadScene(v.scene);
    game.StepUntil([&] { return game.Loaded(v.scene); });
    game.Note();
    EXPECT_TRUE(game.Loaded(v.scene)) << v.scene;
    EXPECT_TRUE(game.Has(v.holds)) << v.scene << " holds no " << v.holds;
  }

  ASSERT_EQ(game::SelectNewCharacter(game::GameData::Instance(), "Placer", game::CharacterClass::WARDEN, false),
            std::nullopt);
  ASSERT_TRUE(game.Play(game::CustomLocation::CITY, game::DungeonFloor::MINES_1, "CITY_STONEFORGE")) << "the city";
  EXPECT_TRUE(game.Has("WardenCharacter"));
  EXPECT_TRUE(game.Has("ShopNPCInteractable")) << "the city has no shopkeeper";
  for (int f = static_cast<int>(game::DungeonFloor::TUTORIAL);
       f <= static_cast<int>(game::LevelManager::ACT_1_LAST_FLOOR); ++f) {
    const auto floor = static_cast<game::DungeonFloor>(f);
    const std::string name = game::ToString(floor);
    EXPECT_TRUE(game.Play(game::CustomLocation::DUNGEON, floor, "DUNGEON_" + name)) << name;
    if (game::EnumUtils::HasBossLevel(floor)) {
      EXPECT_TRUE(game.Play(game::CustomLocation::DUNGEON_BOSS, floor, "BOSS_" + name)) << "the boss room of " << name;
    }
  }

  game::CustomSceneManager::LoadScene(game::CustomScene::UI_LEVEL_COMPLETE);
  game.StepUntil([&] { return game.Loaded(game::CustomScene::UI_LEVEL_COMPLETE); });
  game.Note();
  EXPECT_TRUE(game.Loaded(game::CustomScene::UI_LEVEL_COMPLETE));
  EXPECT_TRUE(game.Has("UICompleteLevelDialog"));

  if (const char* dump = std::getenv("PLACEMENT_SCENE_DUMP")) {
    std::ofstream out(dump, std::ios::trunc);
    for (const std::string& type : game.types) out << type << '\n';
    ASSERT_TRUE(out.good()) << "cannot write " << dump;
  }
}

}  // namespace
