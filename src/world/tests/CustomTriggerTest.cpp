// The trigger routine through frames: delay, pause and combat gates, chains, and cancellation
// when the trigger's object is destroyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "platform/scheduler/Scheduler.h"
#include "world/CustomTrigger.h"

namespace {

std::vector<std::string> g_acted;

class Action : public game::CustomTrigger {
 public:
  bool succeeds = true;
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
  rt.StepFrames(49, 0.02f);
  EXPECT_TRUE(g_acted.empty());
  rt.StepFrames(2, 0.02f);
  ASSERT_EQ(g_acted.size(), 2u);
  EXPECT_EQ(g_acted[0].substr(0, 6), "first@");
  EXPECT_EQ(g_acted[1], "second" + g_acted[0].substr(5));  // same frame

  // A failed action ends the chain; calls are not merged.
  g_acted.clear();
  first.delayBeforeTrigger = 0;
  first.succeeds = false;
  first.Trigger();
  first.Trigger();
  rt.Step(0.02f);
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
  rt.StepFrames(100, 0.02f);
  EXPECT_TRUE(g_acted.empty());
  hero.inCombat = false;
  rt.SetTimeScale(0);
  rt.StepFrames(100, 0.02f);  // paused: game-time waits do not advance
  EXPECT_TRUE(g_acted.empty());
  rt.SetTimeScale(1);
  rt.StepFrames(51, 0.02f);  // the gate is looked at again within a second
  EXPECT_EQ(g_acted.size(), 1u);
}

TEST_F(Triggers, DestroyingTheTriggerCancelsAPendingAction) {
  auto& doomed = Make("doomed");
  doomed.delayBeforeTrigger = 0.5f;
  doomed.Trigger();
  rt.StepFrames(5, 0.02f);
  rt.Destroy(&doomed.sceneObject());
  rt.StepFrames(50, 0.02f);
  EXPECT_TRUE(g_acted.empty());
}

}  // namespace
