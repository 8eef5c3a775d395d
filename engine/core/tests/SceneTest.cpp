// Scenes: single loads at the end of the frame, additive and asynchronous loads and unloads,
// notices, handles and objects kept alive across loads.
#include <gtest/gtest.h>

#include "Journal.h"

namespace coretest {
namespace {

using engine::AsyncOperation;
using engine::LoadSceneMode;
using engine::LogCapture;
using engine::LogLevel;
using engine::Runtime;
using engine::Scene;
using engine::SceneObject;
using engine::SceneRegistry;
using Lines = std::vector<std::string>;

// Fixture that registers its builders before a test makes a Runtime, so they outlast each runtime
// and serve tests that make several in a loop. Notices reach the journal only in tests that call
// Listen; the others see component callbacks alone.
class Scenes : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Each scene holds one object "<name>Object" with a probe labelled after the scene.
    for (const char* name : {"Menu", "Town", "Level"})
      SceneRegistry::Register(name, [name] {
        // The builder keeps just the pointer, which stays valid because the names are string
        // literals.
        SceneObject::Create(std::string(name) + "Object").AddComponent<Probe>(name, false);
      });
  }
  // Notices go into the journal too, so their place among the callbacks is checked.
  void Listen(Runtime& rt) {
    rt.sceneLoaded.Add([](Scene s, LoadSceneMode m) {
      Note("loaded:" + s.name() + (m == LoadSceneMode::Single ? "(single)" : "(additive)"));
    });
    rt.sceneUnloaded.Add([](Scene s) { Note("unloaded:" + s.name()); });
    // A missing previous scene has an empty name: the first load gives "active:->Menu", and so
    // does unloading the active scene, which is already gone when this notice is sent.
    rt.activeSceneChanged.Add([](Scene from, Scene to) { Note("active:" + from.name() + "->" + to.name()); });
  }
  static Lines Names(const std::vector<Scene>& scenes) {
    Lines out;
    for (auto& s : scenes) out.push_back(s.name());
    return out;
  }
};

TEST_F(Scenes, SingleLoadRequestedInAFrameIsAppliedAtItsEnd) {
  Runtime rt;
  rt.SetBuildScenes({"Menu", "Town"});
  Listen(rt);
  rt.Boot();
  EXPECT_EQ(Take(), (Lines{"Menu:Awake", "Menu:OnEnable", "active:->Menu", "loaded:Menu(single)"}));
  Scene menu = rt.GetActiveScene();
  auto& menuProbe = *rt.FindFirst<Probe>();
  // The fixture's probes are made with false and don't note frame callbacks; switching this on
  // puts Update, LateUpdate and OnGui in the journal, which shows that the old scene still
  // finishes its frame.
  menuProbe.frames = true;
  menuProbe.on["Update"] = [](Probe&) {
    if (engine::Time::frameCount() == 1) {
      // True means the request was accepted; the switch itself waits for the end of this frame.
      EXPECT_TRUE(Runtime::Current().LoadScene("Town"));
    }
  };
  rt.Step(0.02f);
  // The old scene finishes the frame, then goes with callbacks; the new one is built and announced.
  EXPECT_EQ(Take(), (Lines{"Menu:Start", "Menu:Update", "Menu:LateUpdate", "Menu:OnGui", "Menu:OnDisable",
                           "Menu:OnDestroy", "unloaded:Menu", "Town:Awake", "Town:OnEnable", "active:->Town",
                           "loaded:Town(single)"}));
  // The handle was copied before the load, so it shows that old copies turn invalid once their
  // scene goes.
  EXPECT_FALSE(menu.IsValid());
  EXPECT_EQ(rt.GetActiveScene().name(), "Town");
  EXPECT_EQ(rt.GetActiveScene().buildIndex(), 1);
  EXPECT_EQ(Names(rt.LoadedScenes()), (Lines{"Town"}));
  rt.Step(0.02f);
  // Town was built at the end of the previous frame, after that frame's callbacks had run, so its
  // Start falls in this one.
  EXPECT_EQ(Take(), (Lines{"Town:Start"}));
}

TEST_F(Scenes, UnknownSceneNamesAreRefusedWithAnErrorLog) {
  Runtime rt;
  rt.SetBuildScenes({"Menu"});
  rt.Boot();
  LogCapture log;
  const std::string expected = "Scene 'Nowhere' couldn't be loaded because it is not registered.";
  struct Case {
    const char* name;
    std::function<bool()> request;  // true when the request was accepted
  };
  const Case cases[] = {
      {"single", [&] { return rt.LoadScene("Nowhere"); }},
      {"single async", [&] { return rt.LoadSceneAsync("Nowhere", LoadSceneMode::Single) != nullptr; }},
      {"additive async", [&] { return rt.LoadSceneAsync("Nowhere", LoadSceneMode::Additive) != nullptr; }},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    // Cleared for each case, so the exact comparison below proves that one request logs one error
    // and not two.
    log.Clear();
    EXPECT_FALSE(tc.request());
    EXPECT_EQ(log.Texts(LogLevel::Error), (Lines{expected}));
    // An accepted asynchronous load would be finished within these frames, so an unchanged scene
    // list proves that nothing was queued.
    rt.StepFrames(2, 0.02f);
    EXPECT_EQ(Names(rt.LoadedScenes()), (Lines{"Menu"}));
  }

  Runtime::ClearStartupHooks();
  LogCapture bootLog;
  rt.SetBuildScenes({"Nowhere"});
  rt.Boot();
  EXPECT_TRUE(bootLog.Contains(LogLevel::Error, expected));
}

TEST_F(Scenes, AdditiveAsyncLoadIsDoneAfterAtLeastOneFrame) {
  struct Case {
    const char* name;
    bool fromInsideAFrame;
    int framesUntilDone;
  };
  // A request never completes in the frame that makes it. Between frames, the next Step finishes
  // it: 1. During Update, the requesting frame counts as the first and the load finishes in the
  // one after: 2.
  const Case cases[] = {{"requested between frames", false, 1}, {"requested during an update", true, 2}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    Runtime rt;
    rt.SetBuildScenes({"Menu"});
    rt.Boot();
    rt.Step(0.02f);
    Listen(rt);
    std::shared_ptr<AsyncOperation> op;
    int completions = 0;
    auto request = [&] {
      op = rt.LoadSceneAsync("Level", LoadSceneMode::Additive);
      // Setting the callback after the request is early enough, since the load can't finish before
      // a frame runs.
      op->completed = [&](AsyncOperation& done) {
        ++completions;
        EXPECT_TRUE(done.isDone());
      };
    };
    auto& menuProbe = *rt.FindFirst<Probe>();
    if (tc.fromInsideAFrame) {
      menuProbe.on["Update"] = [&](Probe&) {
        // Update runs again in the next frame; without this check it would request a second Level
        // and replace the operation being watched.
        if (!op) request();
      };
      rt.Step(0.02f);
    } else {
      request();
    }
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(op->progress(), 0.0f);
    Take();
    int frames = tc.fromInsideAFrame ? 1 : 0;
    // The limit makes a load that never finishes fail the count below instead of hanging the test.
    while (!op->isDone() && frames < 10) {
      EXPECT_FALSE(rt.GetSceneByName("Level").IsValid());
      rt.Step(0.02f);
      ++frames;
    }
    EXPECT_EQ(frames, tc.framesUntilDone);
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Take(), (Lines{"Level:Awake", "Level:OnEnable", "loaded:Level(additive)"}));
    EXPECT_EQ(Names(rt.LoadedScenes()), (Lines{"Menu", "Level"}));
    EXPECT_EQ(rt.GetActiveScene().name(), "Menu");  // an additive load leaves the active scene
    EXPECT_TRUE(rt.GetSceneByName("Level").isLoaded());
    rt.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"Level:Start"}));
  }
}

TEST_F(Scenes, AsyncLoadHeldBackByAllowSceneActivationWaitsAtNinetyPercent) {
  Runtime rt;
  rt.SetBuildScenes({"Menu"});
  rt.Boot();
  auto op = rt.LoadSceneAsync("Level", LoadSceneMode::Additive);
  // Must be set before the next Step, which would otherwise finish the load.
  op->allowSceneActivation = false;
  rt.StepFrames(3, 0.02f);
  EXPECT_FALSE(op->isDone());
  // Three frames are more than the load needs, so it is the flag alone that holds it here, with no
  // scene visible yet. Once the flag is set again, a single frame completes it.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(rt.GetSceneByName("Level").IsValid());
  op->allowSceneActivation = true;
  rt.Step(0.02f);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(rt.GetSceneByName("Level").isLoaded());
}

TEST_F(Scenes, AsyncUnloadDestroysTheSceneWithCallbacksAndAnnouncesIt) {
  Runtime rt;
  rt.SetBuildScenes({"Menu"});
  rt.Boot();
  rt.LoadSceneAsync("Level", LoadSceneMode::Additive);
  rt.StepFrames(2, 0.02f);
  Listen(rt);
  Scene level = rt.GetSceneByName("Level");
  // Level is made active so that its unload also has to choose a new active scene.
  EXPECT_TRUE(rt.SetActiveScene(level));
  Take();

  auto op = rt.UnloadSceneAsync("Level");
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->isDone());
  // The request only queues the unload; the scene stays loaded until a frame runs.
  EXPECT_TRUE(level.isLoaded());
  rt.Step(0.02f);
  EXPECT_TRUE(op->isDone());
  // Leaving the active scene makes the remaining scene active.
  EXPECT_EQ(Take(), (Lines{"Level:OnDisable", "Level:OnDestroy", "unloaded:Level", "active:->Menu"}));
  EXPECT_FALSE(level.IsValid());
  EXPECT_EQ(rt.sceneCount(), 1);
  EXPECT_EQ(rt.GetActiveScene().name(), "Menu");

  LogCapture log;
  EXPECT_EQ(rt.UnloadSceneAsync("Menu"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Unloading the last loaded scene is not supported."));
  // The handle outlived its scene, so this is refused as invalid, with a different error from the
  // one for the last loaded scene.
  EXPECT_EQ(rt.UnloadSceneAsync(level), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene to unload is invalid"));
}

TEST_F(Scenes, ActiveSceneChangeIsAnnouncedAndReceivesNewObjects) {
  Runtime rt;
  rt.SetBuildScenes({"Menu"});
  rt.Boot();
  rt.LoadSceneAsync("Level", LoadSceneMode::Additive);
  rt.Step(0.02f);
  Listen(rt);
  Take();
  Scene level = rt.GetSceneByName("Level");
  EXPECT_TRUE(rt.SetActiveScene(level));
  EXPECT_TRUE(rt.SetActiveScene(level));  // no change, no notice
  // The persistent scene holds kept objects but can't become the active one; the refusal sends no
  // notice either.
  EXPECT_FALSE(rt.SetActiveScene(rt.PersistentScene()));
  EXPECT_EQ(Take(), (Lines{"active:Menu->Level"}));
  auto& made = rt.CreateObject("Made");
  // New objects go to the active scene, here Level and no longer Menu.
  EXPECT_EQ(made.scene(), level);
  // Root objects in order.
  auto roots = level.GetRootObjects();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->GetName(), "LevelObject");
  EXPECT_EQ(roots[1], &made);
  EXPECT_EQ(level.rootCount(), 2);
  EXPECT_EQ(level.buildIndex(), -1);  // not in the build list
}

TEST_F(Scenes, ObjectsKeptAliveSurviveSingleLoadsAndStayFindable) {
  Runtime rt;
  rt.SetBuildScenes({"Menu", "Town"});
  rt.Boot();
  rt.LoadSceneAsync("Level", LoadSceneMode::Additive);
  rt.Step(0.02f);
  // The additive load left Menu active, so both objects start out in a scene that the coming load
  // destroys.
  auto& keeper = rt.CreateObject("Keeper");
  keeper.AddComponent<Marker>("keeper", true);
  auto& child = rt.CreateObject("KeeperChild");
  child.transform().SetParent(&keeper.transform());
  rt.KeepAliveAcrossLoads(child);  // moves its whole root
  rt.Step(0.02f);
  Take();

  rt.LoadScene("Town");
  // Listen isn't called here, so the list holds callbacks only: first the keeper's frame, then the
  // scenes ending in load order, then Town being built.
  rt.Step(0.02f);
  // Every loaded scene goes, the kept object neither disables nor restarts.
  EXPECT_EQ(Take(), (Lines{"keeper:Update", "keeper:LateUpdate", "keeper:OnGui", "Menu:OnDisable", "Menu:OnDestroy",
                           "Level:OnDisable", "Level:OnDestroy", "Town:Awake", "Town:OnEnable"}));
  EXPECT_EQ(keeper.scene(), rt.PersistentScene());
  EXPECT_EQ(child.scene(), rt.PersistentScene());
  EXPECT_EQ(Names(rt.LoadedScenes()), (Lines{"Town"}));
  // The persistent scene isn't among the loaded scenes, yet searches by type still cover it.
  EXPECT_EQ(rt.FindFirst<Marker>(), keeper.GetComponent<Marker>());
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (Lines{"Town:Start", "keeper:Update", "keeper:LateUpdate", "keeper:OnGui"}));
}

}  // namespace
}  // namespace coretest
