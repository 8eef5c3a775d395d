// The scene manager through the engine: the scene table, single loads and the versioned additive
// load of the level scene beside the gameplay base scene.
#include "session/CustomSceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "types/CustomScene.h"
#include "session/GameData.h"
#include "session/GameScenes.h"

namespace {

using game::CustomLocation;
using game::CustomSceneManager;
using game::DungeonFloor;

constexpr float kDelta = 0.02f;

// Notes, when its level scene is built, the activation version it would capture.
struct ActivationProbe : engine::Component {
  // Static, so it outlives the runtime and its probes, which lets a test read the captures even
  // after a level scene is unloaded. For the same reason it has to be emptied before each new
  // world.
  static inline std::vector<std::pair<std::string, int>> captured;
  void Awake() override {
    // The name comes from the scene that owns the probe, not from the manager's current request,
    // so a level built for an outdated request still reports itself. The version recorded is then
    // -1.
    const std::string scene = sceneObject().scene().name();
    captured.emplace_back(scene, CustomSceneManager::Instance().CaptureSelectedSceneActivationVersion(scene));
  }
};

// The stand-in scenes below carry game scene names; they are gone with the runtime, so the game's
// own builders take the names again in the tests after this one.
struct SceneWorld {
  // Declared first, so it is built before the log capture and destroyed after it.
  engine::Runtime rt;
  engine::LogCapture log;
  // Not owned: the component belongs to the holder object inside the runtime, and the pointer is
  // valid only as long as that object lives.
  CustomSceneManager* manager = nullptr;

  SceneWorld() {
    // Drops what an earlier test in this process captured; the tests compare the whole list, order
    // included.
    ActivationProbe::captured.clear();
    // Empty builders are enough here, since the tests ask only whether these scenes are loaded,
    // not what they hold.
    engine::SceneRegistry::Register(game::CustomScene::GAME_MAIN, [] {});
    engine::SceneRegistry::Register(game::CustomScene::UI_LOADING_SCREEN, [] {});
    for (const char* level : {"LEVEL_A", "LEVEL_B"})
      engine::SceneRegistry::Register(level, [] { engine::Runtime::Current().CreateObject("level").AddComponent<ActivationProbe>(); });
    engine::SceneObject& holder = rt.CreateObject("CustomSceneManager");
    manager = &holder.AddComponent<CustomSceneManager>();  // persistent: survives the loads below
    // The base scene has to be in place before a level is requested, because a request made
    // without it is invalidated.
    rt.LoadScene(game::CustomScene::GAME_MAIN);
    rt.Step(kDelta);
  }
  bool Loaded(const std::string& name) const {
    engine::Scene s = rt.GetSceneByName(name);
    // A name with no scene gives an invalid handle, so validity is checked before the loaded
    // state.
    return s.IsValid() && s.isLoaded();
  }
};

TEST(CustomSceneManager, SceneTableAnswersByLocationAndFloor) {
  engine::Runtime rt;
  CustomSceneManager& manager = rt.CreateObject("m").AddComponent<CustomSceneManager>();
  // Fills the table that the lookups below read, so it has to run first. No scene is registered or
  // loaded: the answers are only names.
  game::ConfigureSceneTable(manager);
  struct Case {
    CustomLocation location;
    DungeonFloor floor;
    bool test, outside;
    std::optional<std::string> scene;
  };
  // The test flag wins over location and floor: CITY with MINES_1 gives TEST_LEVEL_OUTSIDE when
  // both flags are set. A city depends only on the act of the floor, so MOLTEN_CORE_3 and
  // ROCKY_HILLS_1 give different cities. Combinations without a scene give nullopt rather than an
  // empty name.
  const Case cases[] = {
      {CustomLocation::DUNGEON, DungeonFloor::TUTORIAL, false, false, "DUNGEON_TUTORIAL"},
      {CustomLocation::DUNGEON, DungeonFloor::MOLTEN_CORE_3, false, false, "DUNGEON_MOLTEN_CORE_3"},
      {CustomLocation::DUNGEON, DungeonFloor::ROCKY_HILLS_1, false, false, "DUNGEON_ROCKY_HILLS_1"},  // act-2 list, index 0
      {CustomLocation::DUNGEON, DungeonFloor::TEST_FLOOR, false, false, std::nullopt},  // act 1 list, beyond its end
      {CustomLocation::CITY, DungeonFloor::MOLTEN_CORE_3, false, false, "CITY_STONEFORGE"},
      {CustomLocation::CITY, DungeonFloor::ROCKY_HILLS_1, false, false, "CITY_HIGHCASTLE"},
      {CustomLocation::DUNGEON_BOSS, DungeonFloor::MINES_2, false, false, "BOSS_MINES_2"},
      {CustomLocation::DUNGEON_BOSS, DungeonFloor::SWAMPS_3, false, false, "BOSS_SWAMPS_3"},
      {CustomLocation::DUNGEON_BOSS, DungeonFloor::MINES_1, false, false, std::nullopt},  // no boss room
      {CustomLocation::NONE, DungeonFloor::MINES_1, false, false, std::nullopt},
      {CustomLocation::DUNGEON, DungeonFloor::MINES_1, true, false, "TEST_LEVEL"},
      {CustomLocation::CITY, DungeonFloor::MINES_1, true, true, "TEST_LEVEL_OUTSIDE"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(manager.GetScene(c.location, c.floor, c.test, c.outside), c.scene)
        << game::ToString(c.location) << " " << game::ToString(c.floor);
}

TEST(CustomSceneManager, LevelSceneLoadsBesideTheBaseAndSettles) {
  SceneWorld w;
  w.manager->RequestSelectedGameSceneLoad("LEVEL_A");
  // Read after the request, which is what assigns the number.
  const int version = w.manager->selectedSceneRequestVersion;
  // No frame has run yet, so the load cannot have finished.
  EXPECT_FALSE(w.manager->IsLatestSelectedSceneLoadSettled());
  w.rt.StepFrames(5, kDelta);

  EXPECT_TRUE(w.Loaded(game::CustomScene::GAME_MAIN));
  EXPECT_TRUE(w.Loaded("LEVEL_A"));
  // The level builder, created with its scene, captured the request it belongs to.
  EXPECT_EQ(ActivationProbe::captured, (std::vector<std::pair<std::string, int>>{{"LEVEL_A", version}}));
  // An activation is current only when name and version both match; the two checks after this one
  // each spoil one half.
  EXPECT_TRUE(w.manager->IsSelectedSceneActivationVersionCurrent("LEVEL_A", version));
  EXPECT_FALSE(w.manager->IsSelectedSceneActivationVersionCurrent("LEVEL_A", version - 1));
  EXPECT_FALSE(w.manager->IsSelectedSceneActivationVersionCurrent("LEVEL_B", version));
  EXPECT_TRUE(w.manager->IsLatestSelectedSceneLoadSettled());
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Info, "PHASE: Loading selected scene asynchronously: LEVEL_A"));
}

TEST(CustomSceneManager, ANewerRequestMakesTheRunningLoadStaleAndItIsUnloaded) {
  SceneWorld w;
  w.manager->RequestSelectedGameSceneLoad("LEVEL_A");
  const int first = w.manager->selectedSceneRequestVersion;
  w.manager->RequestSelectedGameSceneLoad("LEVEL_B");  // while A loads
  const int second = w.manager->selectedSceneRequestVersion;
  // Each request raises the version by exactly one, even while an earlier load is still running.
  ASSERT_EQ(second, first + 1);
  // Twice the frames of the single-level test, as two loads and an unload have to run through.
  w.rt.StepFrames(10, kDelta);

  EXPECT_FALSE(w.Loaded("LEVEL_A"));  // completed, found stale, unloaded
  EXPECT_TRUE(w.Loaded("LEVEL_B"));
  // A's builder saw no current activation; B's got the newest version.
  EXPECT_EQ(ActivationProbe::captured,
            (std::vector<std::pair<std::string, int>>{{"LEVEL_A", -1}, {"LEVEL_B", second}}));
  EXPECT_FALSE(w.manager->IsSelectedSceneActivationVersionCurrent("LEVEL_A", first));
  EXPECT_TRUE(w.manager->IsSelectedSceneActivationVersionCurrent("LEVEL_B", second));
  EXPECT_TRUE(w.manager->IsLatestSelectedSceneLoadSettled());
  // The routine has ended rather than waiting on the stale level.
  EXPECT_FALSE(w.manager->selectedSceneLoadRoutineRunning);
}

TEST(CustomSceneManager, ASingleLoadDropsTheLevelRequest) {
  SceneWorld w;
  w.manager->RequestSelectedGameSceneLoad("LEVEL_A");
  // Static call, without the manager pointer, yet it clears that manager's pending level request,
  // as the checks below show.
  CustomSceneManager::LoadScene(game::CustomScene::UI_LOADING_SCREEN);  // the floor is left at once
  w.rt.StepFrames(10, kDelta);

  EXPECT_TRUE(w.Loaded(game::CustomScene::UI_LOADING_SCREEN));
  EXPECT_FALSE(w.Loaded(game::CustomScene::GAME_MAIN));
  EXPECT_FALSE(w.Loaded("LEVEL_A"));
  EXPECT_FALSE(w.manager->requestedSelectedSceneName.has_value());
  // -1 stands for no completed level. With no request left the manager reports unsettled, so
  // "settled" means a level was asked for and arrived, not merely that nothing is running.
  EXPECT_EQ(w.manager->completedSelectedSceneVersion, -1);
  EXPECT_FALSE(w.manager->IsLatestSelectedSceneLoadSettled());
  EXPECT_FALSE(w.manager->selectedSceneLoadRoutineRunning);
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Info, "PHASE: LOAD SCENE: UI_LOADING_SCREEN inForeground: True mode: Single"));
}

TEST(CustomSceneManager, LoadsWaitWhileTheApplicationIsInTheBackground) {
  SceneWorld w;
  // The other tests create no GameData and their loads go ahead; this one needs it to switch the
  // foreground flag.
  game::GameData& data = w.rt.CreateObject("GameData").AddComponent<game::GameData>();
  // Set before the first request, so all three calls meet a background application.
  data.isInForeground = false;
  w.manager->RequestSelectedGameSceneLoad("LEVEL_A");
  CustomSceneManager::LoadScene(game::CustomScene::UI_LOADING_SCREEN);
  w.manager->RequestSelectedGameSceneLoad("LEVEL_B");
  // Far more frames than a load needs in the foreground, so a scene still absent was held back and
  // not merely slow.
  w.rt.StepFrames(20, kDelta);
  EXPECT_FALSE(w.Loaded("LEVEL_B"));
  EXPECT_FALSE(w.Loaded(game::CustomScene::UI_LOADING_SCREEN));

  data.isInForeground = true;
  // The waiting load resumes by itself once the flag is back; nothing is requested again.
  w.rt.StepFrames(5, kDelta);
  EXPECT_TRUE(w.Loaded(game::CustomScene::UI_LOADING_SCREEN));
  EXPECT_TRUE(w.log.Contains(engine::LogLevel::Info,
                             "PHASE: LOAD SCENE wait for foreground ended. Loading now: UI_LOADING_SCREEN"));
}

TEST(CustomSceneManager, WithoutTheBaseSceneTheRequestIsInvalidated) {
  engine::Runtime rt;
  // Registered, so the refusal can come only from the absent base scene and not from an unknown
  // level name.
  engine::SceneRegistry::Register("LEVEL_A", [] {});
  CustomSceneManager& manager = rt.CreateObject("m").AddComponent<CustomSceneManager>();
  manager.RequestSelectedGameSceneLoad("LEVEL_A");
  // As many frames as the successful level load is given.
  rt.StepFrames(5, kDelta);
  // Not even a scene handle exists: the level was never begun, unlike a stale one that is loaded
  // and then removed.
  EXPECT_FALSE(rt.GetSceneByName("LEVEL_A").IsValid());
  EXPECT_FALSE(manager.selectedSceneLoadRoutineRunning);
  EXPECT_FALSE(manager.requestedSelectedSceneName.has_value());
}

}  // namespace
