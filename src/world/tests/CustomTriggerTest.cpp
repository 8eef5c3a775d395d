// The trigger routine through frames: delay, pause and combat gates, chains, and cancellation
// when the trigger's object is destroyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/PlayerCharacter.h"
#include "enemies/EnemyCharacter.h"
#include "engine/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "platform/scheduler/Scheduler.h"
#include "world/CustomTrigger.h"

namespace {

// One entry per action, in the order they ran, as name@frame. It is shared by all triggers of a
// test, so order and frame can be compared across a chain.
std::vector<std::string> g_acted;

class Action : public game::CustomTrigger {
 public:
  bool succeeds = true;
  // The entry is written before the result is returned, so a failing action is recorded too.
  bool TriggerAction() override {
    g_acted.push_back(sceneObject().GetName() + "@" + std::to_string(engine::Time::frameCount()));
    return succeeds;
  }
};

class Triggers : public ::testing::Test {
 protected:
  void SetUp() override {
    g_acted.clear();
    platform::Scheduler::Get();
  }
  // Each trigger gets an object of its own, so destroying that object takes away just this
  // trigger.
  Action& Make(const std::string& name) { return rt.CreateObject(name).AddComponent<Action>(); }
  engine::Runtime rt;
};

TEST_F(Triggers, ActsAtOnceOrAfterItsDelayAndThenFiresTheChain) {
  auto& first = Make("first");
  auto& second = Make("second");
  second.completeTrigger = true;
  first.delayBeforeTrigger = 1.0f;
  first.nextTrigger = &second;
  first.Trigger();
  // 49 frames are 0.98 s, just short of the delay; the two after them reach 1.02 s.
  rt.StepFrames(49, 0.02f);
  EXPECT_TRUE(g_acted.empty());
  rt.StepFrames(2, 0.02f);
  ASSERT_EQ(g_acted.size(), 2u);
  EXPECT_EQ(g_acted[0].substr(0, 6), "first@");
  // Dropping the five letters of "first" leaves "@" and the frame number, so equality proves that
  // both acted in one frame.
  EXPECT_EQ(g_acted[1], "second" + g_acted[0].substr(5));  // same frame

  // A failed action ends the chain; calls are not merged.
  g_acted.clear();
  first.delayBeforeTrigger = 0;
  first.succeeds = false;
  first.Trigger();
  first.Trigger();
  rt.Step(0.02f);
  // Two calls give one entry each from the first trigger; had the chain gone on, the second would
  // have brought the count to 4.
  EXPECT_EQ(g_acted.size(), 2u);
}

TEST_F(Triggers, PauseAndCombatGatesHoldTheAction) {
  auto& hero = rt.CreateObject("hero").AddComponent<game::PlayerCharacter>();
  hero.sceneObject().SetTag("Player");
  auto& gated = Make("gated");
  gated.waitForNoCombat = true;
  gated.waitForGameNotPaused = true;
  hero.inCombat = true;
  gated.Trigger();
  // Two seconds, long enough for the gate to be looked at more than once while the hero still
  // fights.
  rt.StepFrames(100, 0.02f);
  EXPECT_TRUE(g_acted.empty());
  hero.inCombat = false;
  // Combat ends just as the pause begins, so from here the pause alone holds the action back.
  rt.SetTimeScale(0);
  rt.StepFrames(100, 0.02f);  // paused: game-time waits do not advance
  EXPECT_TRUE(g_acted.empty());
  rt.SetTimeScale(1);
  rt.StepFrames(51, 0.02f);  // the gate is looked at again within a second
  EXPECT_EQ(g_acted.size(), 1u);
}

TEST_F(Triggers, APauseDuringTheDelayHoldsTheActionUntilTheGameRanTheRest) {
  auto& gated = Make("gated");
  gated.delayBeforeTrigger = 3.0f;
  gated.waitForGameNotPaused = true;
  gated.Trigger();
  rt.StepFrames(50, 0.02f);  // 1 s of the delay
  rt.SetTimeScale(0);
  // The pause is longer than the whole delay of 3 s, so a wait that ran on real time would have
  // ended here.
  rt.StepFrames(500, 0.02f);  // 10 s paused: the delay stands still
  EXPECT_TRUE(g_acted.empty());
  rt.SetTimeScale(1);
  rt.StepFrames(99, 0.02f);  // 1.98 s: the remaining 2 s not yet served
  EXPECT_TRUE(g_acted.empty());
  // 1 s before the pause and 101 frames after it make 3.02 s of game time.
  rt.StepFrames(2, 0.02f);
  EXPECT_EQ(g_acted.size(), 1u);
}

TEST_F(Triggers, AChainStopsAtTheFirstActionThatFails) {
  auto& a = Make("A");
  auto& b = Make("B");
  auto& c = Make("C");
  a.nextTrigger = &b;
  b.nextTrigger = &c;
  b.succeeds = false;
  a.Trigger();
  rt.StepFrames(5, 0.02f);
  // B failed but still left its entry; C, though linked, was never reached.
  ASSERT_EQ(g_acted.size(), 2u);
  EXPECT_EQ(g_acted[0].substr(0, 2), "A@");
  EXPECT_EQ(g_acted[1].substr(0, 2), "B@");
}

TEST_F(Triggers, ALoopingChainGoesOnOneStepPerFrameAndSaysSoOnce) {
  engine::LogCapture log;
  // Kinds that act at once and plain ones without delay both act inside the call that fires them.
  for (bool atOnce : {true, false}) {
    SCOPED_TRACE(atOnce);
    g_acted.clear();
    log.Clear();
    auto& a = Make("A");
    auto& b = Make("B");
    a.completeTrigger = b.completeTrigger = atOnce;
    a.nextTrigger = &b;
    b.nextTrigger = &a;
    // A and B act inside this call, and the step from B back to A is put off to the next frame.
    // That is why both entries carry the current frame number.
    a.Trigger();  // returns: the loop does not recurse
    ASSERT_EQ(g_acted.size(), 2u);
    EXPECT_EQ(g_acted[0], "A@" + std::to_string(engine::Time::frameCount()));
    EXPECT_EQ(g_acted[1], "B@" + std::to_string(engine::Time::frameCount()));
    rt.StepFrames(3, 0.02f);
    // Two entries from the call and two from each of three frames: 2 + 3 x 2 = 8.
    EXPECT_EQ(g_acted.size(), 8u);  // A B once in each later frame
    // The loop has closed several times by now, yet the warning is logged only the first time.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Warning, "loops from B back to A"));
    // Destroying both ends the loop, which would otherwise run into the next pass and add to its
    // entries.
    rt.DestroyImmediate(&a.sceneObject());
    rt.DestroyImmediate(&b.sceneObject());
    rt.StepFrames(2, 0.02f);
    EXPECT_EQ(g_acted.size(), 8u);
  }
}

TEST_F(Triggers, StepTriggersFireForTheHeroOfTheirClassOnly) {
  engine::SceneObject& plate = rt.CreateObject("plate");
  plate.AddComponent<engine::BoxCollider>(engine::Vec3{2, 2, 2}).SetIsTrigger(true);
  auto& step = plate.AddComponent<Action>();
  step.stepTrigger = true;
  step.classSpecificOnly = game::CharacterClass::MAGE;
  struct Case {
    bool hero;
    game::CharacterClass cls;
    std::size_t acts;
  };
  // A hero of the wrong class, a character that is no hero, and the matching hero. The class is
  // not applied to the enemy, so its case tests only the kind of character.
  for (const Case& c : {Case{true, game::CharacterClass::RANGER, 0}, Case{false, game::CharacterClass::MAGE, 0},
                        Case{true, game::CharacterClass::MAGE, 1}}) {
    g_acted.clear();
    engine::SceneObject& body = rt.CreateObject("body");
    // The plate reaches 1 unit from the origin and the body 0.5 from its centre, so at 5 they are
    // clearly apart. The later move to the origin is then a real entry.
    body.transform().SetPosition({5, 0, 0});
    body.AddComponent<engine::BoxCollider>(engine::Vec3{1, 1, 1});
    // Kinematic, so the body stays where the test puts it.
    body.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    if (c.hero) {
      body.AddComponent<game::PlayerCharacter>().characterClass = c.cls;
    } else {
      body.AddComponent<game::EnemyCharacter>();
    }
    rt.StepFrames(2, 0.02f);
    body.transform().SetPosition({0, 0, 0});
    rt.StepFrames(3, 0.02f);
    EXPECT_EQ(g_acted.size(), c.acts) << c.hero << static_cast<int>(c.cls);
    // Each case must find the plate empty; a body left behind would still be standing on it.
    rt.DestroyImmediate(&body);
  }
}

TEST_F(Triggers, DestroyingTheTriggerCancelsAPendingAction) {
  auto& doomed = Make("doomed");
  doomed.delayBeforeTrigger = 0.5f;
  doomed.Trigger();
  // Only 0.1 s of the 0.5 s delay has passed, so the action is still pending when the object goes;
  // the 50 frames after that run well past the moment it was due.
  rt.StepFrames(5, 0.02f);
  rt.Destroy(&doomed.sceneObject());
  rt.StepFrames(50, 0.02f);
  EXPECT_TRUE(g_acted.empty());
}

}  // namespace
