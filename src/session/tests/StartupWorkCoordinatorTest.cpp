// Start-up work tickets: the boot order, the seal one frame after the first scene, readiness.
#include "session/StartupWorkCoordinator.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/tests/Journal.h"

namespace {

using coretest::Note;
using coretest::Take;
using engine::Runtime;
using engine::SceneObject;
using engine::SceneRegistry;
using game::StartupWorkCoordinator;
using game::StartupWorkCoordinatorBootstrap;
using Coordinator = game::StartupWorkCoordinator;
using Ticket = game::StartupWorkCoordinator::Ticket;
using Lines = std::vector<std::string>;

std::string Bit(bool b) { return b ? "1" : "0"; }
bool CoordinatorObjectExists() { return Runtime::Current().FindByName("StartupWorkCoordinator") != nullptr; }

// Runs scripted actions at given frames (in Update) and notes readiness after the frame's routines.
class FrameScript : public engine::Component {
 public:
  // Keyed by frame count. Boot runs no frame and the first Step is frame 1, so an entry for frame
  // 0 would never run.
  std::map<int, std::function<void()>> atFrame;
  std::string readiness;  // one digit per frame: IsReady as seen in LateUpdate

 protected:
  void Update() override {
    auto it = atFrame.find(engine::Time::frameCount());
    if (it != atFrame.end()) it->second();
  }
  // LateUpdate comes after the routines, so a seal made by the bootstrap's routine in a frame
  // already shows in that frame's digit. Six steps give exactly six digits.
  void LateUpdate() override { readiness += Bit(Coordinator::IsReady()); }
};

// Shared set-up for the ticket tests. Each test owns its Runtime, and the static Coordinator calls
// act on whichever runtime is current, so the runtime has to exist before any of them.
class StartupWork : public coretest::EngineTest {
 protected:
  // The game's order: hooks registered, first scene of the build, boot.
  FrameScript& Boot(Runtime& rt, std::function<void()> sceneExtras = nullptr) {
    StartupWorkCoordinatorBootstrap::RegisterStartupHooks();
    SceneRegistry::Register("UI_MENU", [sceneExtras] {
      SceneObject::Create("Script").AddComponent<FrameScript>();
      if (sceneExtras) sceneExtras();
    });
    rt.SetBuildScenes({"UI_MENU"});
    rt.Boot();
    // The scene's factory has already run inside Boot, so the script exists, yet no frame has
    // passed. Callers can therefore still fill atFrame[1] on the returned reference.
    return *rt.FindFirst<FrameScript>();
  }
  // Boots and runs until the registration is sealed.
  void BootAndSeal(Runtime& rt) {
    Boot(rt);
    // Two frames, because the seal falls in frame 2, after Update. A test that goes on from here
    // is in frame 2 with an empty registry that is already ready.
    rt.StepFrames(2, 0.02f);
    ASSERT_TRUE(Coordinator::RegistrationSealed());
  }
};

TEST_F(StartupWork, BootRunsResetThenInstallThenTheFirstSceneAndSealsOneFrameLater) {
  Runtime rt;
  // Left-overs of an earlier run in the same process.
  Coordinator::SealRegistration();
  // The ticket is dropped at once, yet the first expected line still reads pending=1: letting go
  // of a ticket does not complete it. It also shows scene tasks registering after a seal.
  Coordinator::RegisterSceneStartupTask("stale");
  auto state = [] {
    return "sealed=" + Bit(Coordinator::RegistrationSealed()) +
           " pending=" + std::to_string(Coordinator::PendingWorkCount()) +
           " object=" + Bit(CoordinatorObjectExists());
  };
  Runtime::AddStartupHook(engine::StartupStage::Earliest, "before", [&] { Note("earliest, before: " + state()); });
  // Registered between the two Earliest hooks on purpose: hooks of a stage run in the order they
  // were added, so "before" sees the left-overs and "after" sees them reset. The bootstrap's
  // object appears only at the BeforeFirstScene stage, ahead of the "scene" hook added later.
  StartupWorkCoordinatorBootstrap::RegisterStartupHooks();
  Runtime::AddStartupHook(engine::StartupStage::Earliest, "after", [&] { Note("earliest, after: " + state()); });
  Runtime::AddStartupHook(engine::StartupStage::BeforeFirstScene, "scene", [&] { Note("before scene: " + state()); });
  SceneRegistry::Register("UI_MENU", [&] {
    Note("first scene: " + state());
    auto& script = SceneObject::Create("Script").AddComponent<FrameScript>();
    script.atFrame[1] = [&] { Note("frame 1: " + state()); };
    script.atFrame[2] = [&] { Note("frame 2 update: " + state()); };
    script.atFrame[3] = [&] { Note("frame 3: " + state()); };
  });
  // Phase hooks run in every frame, hence the filter on frame 2. This is the one moment at which
  // the seal is set while the bootstrap's object, already due for destruction, can still be found.
  rt.AddPhaseHook(engine::FramePhase::AfterLateUpdate, [&] {
    if (engine::Time::frameCount() == 2) Note("frame 2 late: " + state());
  });
  rt.SetBuildScenes({"UI_MENU"});
  rt.Boot();
  rt.StepFrames(3, 0.02f);
  EXPECT_EQ(Take(), (Lines{"earliest, before: sealed=1 pending=1 object=0",
                           "earliest, after: sealed=0 pending=0 object=0",
                           "before scene: sealed=0 pending=0 object=1",
                           "first scene: sealed=0 pending=0 object=1",
                           "frame 1: sealed=0 pending=0 object=1",
                           "frame 2 update: sealed=0 pending=0 object=1",
                           // sealed by the bootstrap's routine; its object goes at the end of the frame
                           "frame 2 late: sealed=1 pending=0 object=1",
                           "frame 3: sealed=1 pending=0 object=0"}));
  // The stale task had registered before the boot, so -1 shows that the reset clears the recorded
  // frames along with the count.
  EXPECT_EQ(Coordinator::LastRegistrationFrame(), -1);
  EXPECT_EQ(Coordinator::LastCompletionFrame(), -1);
}

TEST_F(StartupWork, BootstrapLivesInThePersistentSceneAndSealsEvenWhenTheFirstSceneIsLeftAtOnce) {
  Runtime rt;
  SceneRegistry::Register("UI_INTRO_NEXT", [] {});
  auto& script = Boot(rt);
  EXPECT_EQ(rt.FindByName("StartupWorkCoordinator")->scene(), rt.PersistentScene());
  // The scene is left in frame 1, before the seal is due. An object belonging to UI_MENU would
  // take its routine with it and the registration would stay open; in the persistent scene it
  // lives on to seal in frame 2.
  script.atFrame[1] = [] { Runtime::Current().LoadScene("UI_INTRO_NEXT"); };
  rt.Step(0.02f);
  EXPECT_TRUE(CoordinatorObjectExists());
  EXPECT_FALSE(Coordinator::RegistrationSealed());
  rt.Step(0.02f);
  EXPECT_TRUE(Coordinator::RegistrationSealed());
  EXPECT_FALSE(CoordinatorObjectExists());
}

TEST_F(StartupWork, ReadinessComesTheFrameAfterTheSealAndTheLastChange) {
  struct Case {
    const char* name;
    std::function<void(FrameScript&)> script;
    std::string readiness;  // IsReady in frames 1 to 6
  };
  // Tickets outlive the script's lambdas; the test keeps them.
  static Ticket held, second;
  // Readiness needs the seal, no pending work, and a frame later than the last registration and
  // completion. The seal itself adds no wait: with nothing registered, frame 2 is already ready.
  const Case cases[] = {
      {"nothing registered: false before the seal, true once sealed", nullptr, "011111"},
      {"ticket from the first frame completed in frame 3",
       [](FrameScript& s) {
         s.atFrame[1] = [] { held = Coordinator::Register("remote-config-and-purchases"); };
         s.atFrame[3] = [] { held->Complete(); };
       },
       "000111"},
      {"completed in frame 1: the seal in frame 2 makes it ready",
       [](FrameScript& s) {
         s.atFrame[1] = [] {
           held = Coordinator::RegisterSceneStartupTask("main-menu");
           held->Complete();
         };
       },
       "011111"},
      {"a registration in the last completion's frame holds readiness back",
       [](FrameScript& s) {
         s.atFrame[1] = [] { held = Coordinator::Register("localization"); };
         // The count goes from 1 to 0 and back to 1 within frame 4. The second ticket completes in
         // frame 5, which is itself not ready, so the first ready frame is 6.
         s.atFrame[4] = [] {
           held->Complete();
           second = Coordinator::RegisterSceneStartupTask("leaderboard-initial-load");
         };
         s.atFrame[5] = [] { second->Complete(); };
       },
       "000001"},
      {"ready turns false again while a floor is prepared",
       [](FrameScript& s) {
         // Frames 2 and 3 are ready, frame 4 has work pending, frame 5 is the completion's own
         // frame, and frame 6 is ready again: 011001.
         s.atFrame[4] = [] { held = Coordinator::RegisterSceneStartupTask("dungeon-startup-preparation"); };
         s.atFrame[5] = [] { held->Complete(); };
       },
       "011001"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    // Boot registers the hooks anew for each case, so those of the case before are dropped first.
    Runtime::ClearStartupHooks();
    Runtime rt;
    auto& script = Boot(rt);
    // The first case has no script, and calling an empty std::function would throw.
    if (tc.script) tc.script(script);
    rt.StepFrames(6, 0.02f);
    EXPECT_EQ(script.readiness, tc.readiness);
    EXPECT_EQ(Coordinator::PendingWorkCount(), 0);
    // The tickets are static, so without this they would outlive the case's runtime and carry over
    // into the next case.
    held.reset();
    second.reset();
  }
}

TEST_F(StartupWork, TicketCompletedTwiceLowersTheCountsOnce) {
  Runtime rt;
  BootAndSeal(rt);
  Ticket a = Coordinator::RegisterSceneStartupTask("leaderboard-initial-load");
  Ticket b = Coordinator::RegisterSceneStartupTask("leaderboard-initial-load");
  EXPECT_EQ(a->ToString(), "leaderboard-initial-load");
  a->Complete();
  // If the repeat counted, it would use up b's share: the pending count would be 0 and the name
  // gone, although b is still open.
  a->Complete();
  EXPECT_TRUE(a->IsCompleted());
  EXPECT_EQ(Coordinator::PendingWorkCount(), 1);
  EXPECT_TRUE(Coordinator::HasPending("leaderboard-initial-load"));  // two under one name: one is left
  // Moves past the registration's frame, so that only b's open work can explain the missing
  // readiness.
  rt.Step(0.02f);
  EXPECT_FALSE(Coordinator::IsReady());
  b->Complete();
  EXPECT_EQ(Coordinator::PendingWorkCount(), 0);
  EXPECT_FALSE(Coordinator::HasPending("leaderboard-initial-load"));
  EXPECT_EQ(Coordinator::LastCompletionFrame(), rt.frameCount());
  EXPECT_FALSE(Coordinator::IsReady());  // not in the frame of the completion
  rt.Step(0.02f);
  EXPECT_TRUE(Coordinator::IsReady());
}

TEST_F(StartupWork, AfterTheSealOrdinaryRegistrationNeedsOutstandingWork) {
  Runtime rt;
  BootAndSeal(rt);
  rt.StepFrames(2, 0.02f);
  ASSERT_TRUE(Coordinator::IsReady());
  // Both are -1 here, as nothing has registered yet; a refused call that still recorded its frame
  // would change them.
  const int registeredAt = Coordinator::LastRegistrationFrame();
  const int completedAt = Coordinator::LastCompletionFrame();

  EXPECT_FALSE(Coordinator::CanRegisterStartupWork());
  EXPECT_EQ(Coordinator::Register("purchase-initialization"), nullptr);
  // Refused: nothing changed.
  EXPECT_EQ(Coordinator::PendingWorkCount(), 0);
  EXPECT_EQ(Coordinator::LastRegistrationFrame(), registeredAt);
  EXPECT_EQ(Coordinator::LastCompletionFrame(), completedAt);
  EXPECT_FALSE(Coordinator::HasPending("purchase-initialization"));
  EXPECT_TRUE(Coordinator::IsReady());

  // Scene work registers whatever the seal, and then ordinary work may join it.
  Ticket floor = Coordinator::RegisterSceneStartupTask("dungeon-startup-preparation");
  ASSERT_NE(floor, nullptr);
  EXPECT_FALSE(Coordinator::IsReady());
  EXPECT_TRUE(Coordinator::CanRegisterStartupWork());
  // Accepted although sealed, because the floor's ticket is outstanding. Once both are complete
  // the door closes again.
  Ticket extra = Coordinator::Register("ad-network-initialization");
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(Coordinator::PendingWorkCount(), 2);
  floor->Complete();
  extra->Complete();
  EXPECT_FALSE(Coordinator::CanRegisterStartupWork());
  EXPECT_FALSE(Coordinator::IsReady());
  rt.Step(0.02f);
  EXPECT_TRUE(Coordinator::IsReady());
}

TEST_F(StartupWork, HasPendingIsFalseForEmptyAndUnknownNames) {
  Runtime rt;
  Boot(rt);
  Ticket t = Coordinator::Register("platform-services");
  EXPECT_TRUE(Coordinator::HasPending("platform-services"));
  EXPECT_FALSE(Coordinator::HasPending(""));
  EXPECT_FALSE(Coordinator::HasPending("never-registered"));
  // A prefix of a held name does not match; names are compared whole.
  EXPECT_FALSE(Coordinator::HasPending("platform"));
}

TEST_F(StartupWork, CompletingATicketWhoseNameIsNotHeldNeverDropsTheCountBelowZero) {
  Runtime rt;
  Boot(rt);
  Ticket old = Coordinator::Register("main-menu");
  Coordinator::Reset();  // as at the start of a new run while the old ticket is still held
  rt.Step(0.02f);
  old->Complete();
  EXPECT_EQ(Coordinator::PendingWorkCount(), 0);
  EXPECT_FALSE(Coordinator::HasPending("main-menu"));
  // The late completion is still recorded, in frame 1, because the ticket's own runtime is alive;
  // only the count is left alone. Such a completion therefore delays readiness by a frame.
  EXPECT_EQ(Coordinator::LastCompletionFrame(), 1);
  Ticket fresh = Coordinator::Register("main-menu");
  // Had the old ticket driven the count to -1, this registration would bring it to 0 instead of 1.
  EXPECT_EQ(Coordinator::PendingWorkCount(), 1);
  EXPECT_TRUE(Coordinator::HasPending("main-menu"));
}

TEST_F(StartupWork, EachRuntimeHasItsOwnRegistryAndAnOldTicketCountsInNone) {
  Ticket old;
  {
    Runtime first;
    BootAndSeal(first);
    old = Coordinator::RegisterSceneStartupTask("main-menu");
    EXPECT_EQ(Coordinator::PendingWorkCount(), 1);
  }
  Runtime second;
  EXPECT_FALSE(Coordinator::RegistrationSealed());  // a new runtime starts unsealed, with nothing pending
  EXPECT_EQ(Coordinator::PendingWorkCount(), 0);
  // Deliberately the same name as the old ticket's: a completion that looked its name up in the
  // current registry would take this one's place and leave 0 pending.
  Ticket current = Coordinator::Register("main-menu");
  old->Complete();
  EXPECT_TRUE(old->IsCompleted());
  EXPECT_EQ(Coordinator::PendingWorkCount(), 1);  // the ended runtime's ticket changed nothing here
  EXPECT_TRUE(Coordinator::HasPending("main-menu"));
  EXPECT_EQ(Coordinator::LastCompletionFrame(), -1);
}

}  // namespace
