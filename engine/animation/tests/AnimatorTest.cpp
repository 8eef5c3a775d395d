/*
 * Steps animators through small controllers built in code and checks the states, callbacks, clip
 * events, triggers and log entries that result. Most tests use AnimatorFixture, which binds a
 * fresh MakeController() result to one animator in SetUp. Setting a parameter only stores a value;
 * the transition it allows is taken in a following rt.Step, while Play switches without one.
 * Behaviours report through g_journal, which points at the fixture's own list for the length of a
 * test. Tests that need other clips or layers replace the controller with SetController, and the
 * last ones change a controller that is already bound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/Animation.h"

using namespace engine;

namespace {

// Global because the behaviours an animator runs are its own objects, made from the one given to
// the controller, and hold no link to the fixture. While it is null, Write drops its text.
std::vector<std::string>* g_journal = nullptr;

// Writes every callback into the test's journal, tagged with its state name.
struct JournalBehaviour : StateMachineBehaviour {
  std::string label;
  explicit JournalBehaviour(std::string l = {}) : label(std::move(l)) {}
  void OnStateEnter(Animator&, const AnimatorStateInfo&, int layer) override { Write("enter", layer); }
  void OnStateUpdate(Animator&, const AnimatorStateInfo&, int layer) override { Write("update", layer); }
  void OnStateExit(Animator&, const AnimatorStateInfo&, int layer) override { Write("exit", layer); }
  void Write(const char* what, int layer) {
    // The first layer gets no tag and later ones do: "enter Idle" comes from layer 0, "enter
    // UpperIdle L1" from layer 1.
    if (g_journal) g_journal->push_back(std::string(what) + " " + label + (layer ? " L" + std::to_string(layer) : ""));
  }
};

struct EventSink : Component, AnimationEventReceiver {
  std::vector<std::string> seen;
  AnimationEventTable table;
  EventSink() {
    table.Register("Hit", [this](const AnimationEvent& e) { seen.push_back("Hit@" + std::to_string(e.time)); });
    table.Register("FootStep", [this](const AnimationEvent& e) { seen.push_back("FootStep " + e.stringParameter); });
  }
  // Passes the table's answer back to the animator, whose FireEvent returns true once a receiver
  // has taken the event.
  bool OnAnimationEvent(const AnimationEvent& e) override { return table.Dispatch(e); }
};

// Idle (1 s loop) --Attack trigger--> Attack (0.5 s) --exit time 1--> Idle; Block while "Blocking".
AnimatorControllerPtr MakeController() {
  auto c = AnimatorController::Create("Hero");
  c->AddTrigger("Attack");
  c->AddBool("Blocking");
  // No transition here uses this parameter. As it starts true, a test can add a condition on it
  // that holds, or fails, without setting anything.
  c->AddBool("Armed", true);
  c->AddInt("WalkForward", 3);
  c->AddFloat("movementPercent", 0.5f);
  // These references are used after further states have been added, so AddState must not move the
  // states it already holds.
  auto& idle = c->AddState("Idle", AnimationClip::Create("idle", 1.0f, true));
  auto& attack = c->AddState("Attack", AnimationClip::Create("attack", 0.5f));
  auto& block = c->AddState("Block", AnimationClip::Create("block", 1.0f, true));
  // The order matters twice: when both conditions hold the first transition wins, and tests reach
  // these two as transitions[0] (Attack) and transitions[1] (Block).
  idle.AddTransition("Attack").OnTrigger("Attack");
  idle.AddTransition("Block").IfTrue("Blocking");
  block.AddTransition("Idle").IfFalse("Blocking");
  attack.AddTransition("Idle").ExitTime(1.0f);
  // Block gets no behaviour, so entering or leaving it writes nothing to the journal.
  idle.AddStateMachineBehaviour(JournalBehaviour("Idle"));
  attack.AddStateMachineBehaviour(JournalBehaviour("Attack"));
  return c;
}

struct AnimatorFixture : ::testing::Test {
  Runtime rt;
  std::vector<std::string> journal;
  SceneObject& obj = rt.CreateObject("model");
  Animator* anim = nullptr;
  void SetUp() override {
    g_journal = &journal;
    anim = &obj.AddComponent<Animator>(MakeController());
  }
  // journal is declared after rt and therefore destroyed before it. Clearing the pointer first
  // keeps a callback raised while the runtime shuts down from writing into a dead vector.
  void TearDown() override { g_journal = nullptr; }
  bool InState(const char* name, int layer = 0) const { return anim->GetCurrentAnimatorStateInfo(layer).IsName(name); }
};

}  // namespace

TEST(AnimatorHash, IsTheEngineTextHash) {
  // The expected values here are above 2147483647, the largest signed 32-bit number, so the hash
  // is compared as unsigned.
  EXPECT_EQ(static_cast<unsigned>(Animator::StringToHash("")), 2166136261u);
  EXPECT_EQ(static_cast<unsigned>(Animator::StringToHash("a")), 0xE40C292Cu);
  EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("idle"));
}

TEST_F(AnimatorFixture, ParametersStartAtDefaultsAndAreReachedByNameOrHash) {
  EXPECT_TRUE(anim->isInitialized());
  EXPECT_EQ(anim->parameterCount(), 5);
  EXPECT_TRUE(anim->GetBool("Armed"));
  EXPECT_FALSE(anim->GetBool("Blocking"));
  EXPECT_EQ(anim->GetInteger(Animator::StringToHash("WalkForward")), 3);
  EXPECT_FLOAT_EQ(anim->GetFloat("movementPercent"), 0.5f);

  // Set by hash and read by name, then the other way of setting for the integer, to show that both
  // forms reach the same value.
  anim->SetBool(Animator::StringToHash("Blocking"), true);
  EXPECT_TRUE(anim->GetBool("Blocking"));
  anim->SetInteger("WalkForward", -2);
  EXPECT_EQ(anim->GetInteger("WalkForward"), -2);
  anim->SetFloat(Animator::StringToHash("movementPercent"), 0.75f);
  EXPECT_FLOAT_EQ(anim->GetFloat("movementPercent"), 0.75f);
  EXPECT_TRUE(anim->HasParameter("Attack", AnimatorControllerParameterType::Trigger));
  EXPECT_FALSE(anim->HasParameter("Attack", AnimatorControllerParameterType::Bool));

  // A rebind restores the defaults.
  anim->Rebind();
  EXPECT_FALSE(anim->GetBool("Blocking"));
  EXPECT_EQ(anim->GetInteger("WalkForward"), 3);
}

TEST_F(AnimatorFixture, MissingOrMistypedParametersWarnAndChangeNothing) {
  // Must exist before the calls below, since their warnings are what it collects.
  LogCapture log;
  anim->SetBool("Kick", true);
  EXPECT_FALSE(anim->GetBool("Kick"));
  anim->SetFloat("Blocking", 1.0f);  // a bool, not a float
  anim->SetTrigger("Blocking");
  EXPECT_FALSE(anim->GetBool("Blocking"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator parameter Kick does not exist on model"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator parameter Blocking of model is not a float"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator parameter Blocking of model is not a trigger"));
}

TEST_F(AnimatorFixture, TriggerFiresOneTransitionAndIsConsumed) {
  // The first step enters Idle, the second takes the trigger. Four more frames bring Attack to 0.4
  // / 0.5 = 0.8, short of its exit time of 1; the fifth reaches it.
  rt.Step(0.1f);
  anim->SetTrigger("Attack");
  EXPECT_TRUE(anim->IsTriggerSet("Attack"));
  rt.Step(0.1f);
  EXPECT_TRUE(InState("Attack"));
  EXPECT_FALSE(anim->IsTriggerSet("Attack"));
  // Attack is 0.5 s and leaves at its end by exit time.
  rt.StepFrames(4, 0.1f);
  EXPECT_TRUE(InState("Attack"));
  rt.Step(0.1f);
  EXPECT_TRUE(InState("Idle"));

  // A reset trigger starts nothing; a trigger no transition uses stays set.
  anim->SetTrigger("Attack");
  anim->ResetTrigger("Attack");
  rt.Step(0.1f);
  EXPECT_TRUE(InState("Idle"));
  anim->SetBool("Blocking", true);
  rt.Step(0.1f);
  EXPECT_TRUE(InState("Block"));
  // Block's only way out asks for Blocking to be false, so nothing consumes this trigger and it
  // stays pending.
  anim->SetTrigger("Attack");
  rt.StepFrames(3, 0.1f);
  EXPECT_TRUE(InState("Block"));
  EXPECT_TRUE(anim->IsTriggerSet("Attack"));
}

TEST_F(AnimatorFixture, TheTriggerLogKeepsEveryCallByNameWithOrWithoutAController) {
  anim->SetTrigger("Attack");
  anim->ResetTrigger("Attack");
  anim->SetTrigger(Animator::StringToHash("Attack"));  // by hash: not logged
  using Call = Animator::TriggerCall;
  // Resets are logged too, with false as the second value, and stay beside the set they cancelled.
  EXPECT_EQ(anim->triggerLog(), (std::vector<Call>{{"Attack", true}, {"Attack", false}}));
  Animator& bare = rt.CreateObject("label").AddComponent<Animator>();
  LogCapture log;
  bare.SetTrigger("ShowText");
  EXPECT_EQ(bare.triggerLog(), (std::vector<Call>{{"ShowText", true}}));
  EXPECT_FALSE(log.ContainsSubstring(LogLevel::Warning, "ShowText"));
  bare.ClearTriggerLog();
  EXPECT_TRUE(bare.triggerLog().empty());
}

// A session's worth of resets must not grow the log without end; the newest calls stay, in order.
TEST_F(AnimatorFixture, TheTriggerLogKeepsOnlyTheNewestCallsOfALongSession) {
  constexpr std::size_t kept = Animator::kTriggerLogKept;
  // None of these names is a parameter of the controller; the log takes the name of the call
  // whether or not it is known.
  for (std::size_t i = 0; i < 10 * kept + 3; ++i) anim->ResetTrigger("Step" + std::to_string(i));
  const auto& log = anim->triggerLog();
  // The size is only held to a range, so the log may drop old calls in batches instead of one at a
  // time.
  ASSERT_GE(log.size(), kept);
  ASSERT_LE(log.size(), 2 * kept);
  // With N = 10 * kept + 3 calls, entry k must be number N - size + k. If kept were 4 and the size
  // 6, N would be 43, log[0] would be Step37 and log[5] Step42, the last call made.
  for (std::size_t k = 0; k < log.size(); ++k)
    EXPECT_EQ(log[k], (Animator::TriggerCall{"Step" + std::to_string(10 * kept + 3 - log.size() + k), false})) << k;
  anim->SetTrigger("Attack");
  // log was bound before the last SetTrigger, so triggerLog() has to return a reference to the
  // live list, not a copy.
  EXPECT_EQ(log.back(), (Animator::TriggerCall{"Attack", true}));
}

TEST_F(AnimatorFixture, NormalisedTimeFollowsDeltaTimeAndSpeed) {
  struct Case {
    float timeScale;
    float speed;
    Animator::UpdateMode mode;
    float expected;  // normalised time of the 1 s idle after 4 frames of 0.125 s
  };
  // Four frames of 0.125 s make 0.5 s. At time scale 0.5 that is 0.25, at speed 2 it is 1.0, and
  // with the time scale at 0 only UnscaledTime still moves. Steps of 0.125 are exact in binary, so
  // no rounding builds up.
  const Case cases[] = {
      {1.0f, 1.0f, Animator::UpdateMode::Normal, 0.5f},       {0.5f, 1.0f, Animator::UpdateMode::Normal, 0.25f},
      {1.0f, 2.0f, Animator::UpdateMode::Normal, 1.0f},  // a looping state's time goes on past 1
      {1.0f, 0.0f, Animator::UpdateMode::Normal, 0.0f},       {0.0f, 1.0f, Animator::UpdateMode::Normal, 0.0f},
      {0.0f, 1.0f, Animator::UpdateMode::UnscaledTime, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " speed " << c.speed);
    // The cases share one animator. Without this the second would start from the 0.5 where the
    // first ended.
    anim->Rebind();
    rt.SetTimeScale(c.timeScale);
    anim->speed = c.speed;
    anim->updateMode = c.mode;
    rt.StepFrames(4, 0.125f);
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, c.expected);
  }
}

TEST_F(AnimatorFixture, BlendedTransitionReportsNextStateUntilItEnds) {
  auto c = MakeController();
  c->layer(0).FindState("Idle")->transitions[1].duration = 0.25f;  // Idle -> Block blends
  anim->SetController(c);
  rt.Step(0.125f);
  anim->SetBool("Blocking", true);
  rt.Step(0.125f);
  EXPECT_TRUE(anim->IsInTransition(0));
  EXPECT_TRUE(InState("Idle"));
  // The blend starts in this frame at 0. One more frame gives 0.125 / 0.25 = 0.5, and the next
  // completes it. Until then Idle remains the current state and Block is only the next one.
  AnimatorStateInfo next = anim->GetNextAnimatorStateInfo(0);
  EXPECT_EQ(next.shortNameHash, Animator::StringToHash("Block"));
  EXPECT_EQ(next.fullPathHash, Animator::StringToHash("Base Layer.Block"));
  rt.Step(0.125f);
  EXPECT_TRUE(anim->IsInTransition(0));
  EXPECT_FLOAT_EQ(anim->GetAnimatorTransitionInfo(0).normalizedTime, 0.5f);
  EXPECT_FLOAT_EQ(anim->GetNextAnimatorStateInfo(0).normalizedTime, 0.125f);
  rt.Step(0.125f);
  EXPECT_FALSE(anim->IsInTransition(0));
  EXPECT_TRUE(InState("Block"));
  // Block's time ran on during the blend: two frames of 0.125 s in a 1 s clip give 0.25. Becoming
  // the current state does not restart it.
  EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  // A hash of 0 means that no next state exists.
  EXPECT_EQ(anim->GetNextAnimatorStateInfo(0).shortNameHash, 0);
}

TEST_F(AnimatorFixture, BehavioursSeeEnterUpdateExitInOrder) {
  rt.Step(0.1f);
  rt.Step(0.1f);
  anim->SetTrigger("Attack");
  rt.Step(0.1f);  // Idle updates, then the instant transition enters Attack and leaves Idle
  rt.Step(0.1f);
  // The frame that enters a state writes no update for it, so the first step gives only "enter
  // Idle". Attack, entered in the third step, has its first update in the fourth.
  EXPECT_EQ(journal, (std::vector<std::string>{"enter Idle", "update Idle", "update Idle", "enter Attack", "exit Idle",
                                               "update Attack"}));
}

TEST_F(AnimatorFixture, EachAnimatorHasItsOwnBehaviours) {
  SceneObject& other = rt.CreateObject("other");
  auto& second = other.AddComponent<Animator>(anim->runtimeAnimatorController());
  // Both animators share one controller. GetBehaviour gives the first match, which is Idle's
  // because its behaviour was added first.
  auto* mine = anim->GetBehaviour<JournalBehaviour>();
  auto* theirs = second.GetBehaviour<JournalBehaviour>();
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  EXPECT_NE(mine, theirs);
  EXPECT_EQ(anim->GetBehaviours<JournalBehaviour>().size(), 2u);
  EXPECT_EQ(mine->label, "Idle");
}

TEST_F(AnimatorFixture, ClipEventsFireOncePerPassIncludingTheStartAndEveryLoop) {
  auto c = AnimatorController::Create("Walker");
  auto clip = AnimationClip::Create("walk", 1.0f, true);
  clip->AddEvent(0.5f, "Hit");
  // Added after "Hit" but raised before it: events play by their time, not by the order in which
  // they were added.
  clip->AddEvent(0.0f, "FootStep").stringParameter = "left";
  c->AddState("Walk", clip);
  auto& sink = obj.AddComponent<EventSink>();
  anim->SetController(c);
  rt.Step(0.25f);  // [0, 0.25]: the event at the start
  EXPECT_EQ(sink.seen, (std::vector<std::string>{"FootStep left"}));
  rt.Step(0.25f);  // (0.25, 0.5]
  rt.Step(0.25f);
  EXPECT_EQ(sink.seen.size(), 2u);
  // From 0.75 to 2.75 the clip passes 1.0, 1.5, 2.0 and 2.5, which adds four events to the two
  // already seen. Later intervals leave out their start, so an event lying exactly on a frame's
  // end is not raised again in the next frame.
  rt.Step(2.0f);  // (0.75, 2.75]: two more cycles in one frame, in time order
  EXPECT_EQ(sink.seen, (std::vector<std::string>{"FootStep left", "Hit@0.500000", "FootStep left", "Hit@0.500000",
                                                 "FootStep left", "Hit@0.500000"}));
  anim->fireEvents = false;
  rt.Step(1.0f);
  EXPECT_EQ(sink.seen.size(), 6u);
}

TEST_F(AnimatorFixture, NonLoopingClipRaisesItsEventsOnceAndHoldsItsEnd) {
  auto c = AnimatorController::Create("Once");
  auto clip = AnimationClip::Create("swing", 0.5f);
  clip->AddEvent(0.5f, "Hit");
  c->AddState("Swing", clip);
  auto& sink = obj.AddComponent<EventSink>();
  anim->SetController(c);
  // Eight frames of 0.25 s are 2 s, four lengths of the clip. The event at the very end fires when
  // 0.5 s is reached, and although the normalised time runs on to 4 it does not come back.
  rt.StepFrames(8, 0.25f);
  EXPECT_EQ(sink.seen, (std::vector<std::string>{"Hit@0.500000"}));
  EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 4.0f);
}

TEST_F(AnimatorFixture, EventWithoutReceiverIsAnError) {
  LogCapture log;
  AnimationEvent e;
  e.functionName = "Shoot";
  // The event belongs to no clip, hence "clip none" in the message.
  EXPECT_FALSE(anim->FireEvent(e));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Animation event Shoot of clip none reached no receiver on model"));
  // A receiver added after the failed call is found by the next one. The error count stays at 1,
  // left from the first call.
  obj.AddComponent<EventSink>();
  e.functionName = "Hit";
  EXPECT_TRUE(anim->FireEvent(e));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(AnimatorFixture, LayersHaveNamesWeightsAndFullPathHashes) {
  auto c = MakeController();
  c->AddLayer("Upper").defaultWeight = 0.0f;
  // Same state name as on the first layer and no clip, so the two can only be told apart by their
  // full path: "Upper.Idle" against "Base Layer.Idle".
  c->AddState("Idle", nullptr, 1).AddStateMachineBehaviour(JournalBehaviour("UpperIdle"));
  anim->SetController(c);
  EXPECT_EQ(anim->layerCount(), 2);
  EXPECT_EQ(anim->GetLayerName(1), "Upper");
  EXPECT_EQ(anim->GetLayerIndex("Upper"), 1);
  EXPECT_EQ(anim->GetLayerIndex("Legs"), -1);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0.0f);
  anim->SetLayerWeight(1, 0.5f);
  anim->SetLayerWeight(0, 0.0f);  // the first layer stays at 1
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0.5f);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(0), 1.0f);
  AnimatorStateInfo upper = anim->GetCurrentAnimatorStateInfo(1);
  AnimatorStateInfo base = anim->GetCurrentAnimatorStateInfo(0);
  EXPECT_EQ(upper.shortNameHash, base.shortNameHash);
  EXPECT_NE(upper.fullPathHash, base.fullPathHash);
  EXPECT_TRUE(upper.IsName("Upper.Idle"));
  EXPECT_FALSE(upper.IsName("Base Layer.Idle"));
  // A layer index out of range gives an info that does not match the name, so callers need no
  // check beforehand.
  EXPECT_FALSE(anim->GetCurrentAnimatorStateInfo(5).IsName("Idle"));
  rt.Step(0.1f);
  EXPECT_EQ(journal, (std::vector<std::string>{"enter Idle", "enter UpperIdle L1"}));
}

TEST_F(AnimatorFixture, DisablingForgetsTheStateUnlessTold) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    anim->keepAnimatorStateOnDisable = keep;
    anim->Rebind();
    anim->SetBool("Blocking", true);
    // One step from a fresh binding is enough, because the frame that enters Idle also tries its
    // transitions.
    rt.Step(0.1f);
    ASSERT_TRUE(InState("Block"));
    obj.SetActive(false);
    EXPECT_EQ(anim->isInitialized(), keep);
    rt.Step(0.1f);  // not stepped while inactive
    obj.SetActive(true);
    // Checked without a step in between: the outcome is settled by switching the object off and
    // on. With keep false the animator is back in Idle and Blocking is at its default, false.
    EXPECT_EQ(InState("Block"), keep);
    EXPECT_EQ(anim->GetBool("Blocking"), keep);
  }
}

TEST_F(AnimatorFixture, PlaySwitchesAtOnce) {
  rt.Step(0.1f);
  EXPECT_TRUE(anim->Play("Block", -1, 0.5f));
  EXPECT_TRUE(InState("Block"));
  EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  EXPECT_FALSE(anim->Play("Nowhere"));
  // "exit Idle" is written by Play itself, with no step after it. The refused Play leaves no
  // trace.
  EXPECT_EQ(journal, (std::vector<std::string>{"enter Idle", "exit Idle"}));
}

// A behaviour that destroys its own object mid-update must not take the animator down with it.
TEST_F(AnimatorFixture, BehaviourMayDestroyItsObject) {
  struct Destroyer : StateMachineBehaviour {
    void OnStateEnter(Animator& a, const AnimatorStateInfo&, int) override {
      // Runs while the animator is being stepped, and destroys that animator along with its
      // object. The reference a is dead after this call.
      Runtime::Current().DestroyImmediate(&a.sceneObject());
    }
  };
  auto c = AnimatorController::Create("Doomed");
  c->AddState("Boom").AddStateMachineBehaviour(Destroyer{});
  c->AddLayer("Second");
  // Sits on the layer after the destroying one. An entry in the journal would mean that the step
  // went on through the layers of a destroyed animator.
  c->AddState("Other", nullptr, 1).AddStateMachineBehaviour(JournalBehaviour("never"));
  anim->SetController(c);
  rt.Step(0.1f);
  // A second step shows that the system no longer visits the animator. From the first step on,
  // anim and obj refer to destroyed objects and must not be used.
  rt.Step(0.1f);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(AnimationSystem::Get().Count(), 0);
}

TEST_F(AnimatorFixture, NoControllerMeansNothingToPlay) {
  LogCapture log;
  auto& bare = rt.CreateObject("bare").AddComponent<Animator>();
  EXPECT_FALSE(bare.isInitialized());
  EXPECT_EQ(bare.layerCount(), 0);
  bare.SetTrigger("Attack");
  EXPECT_FALSE(bare.GetBool("Attack"));
  EXPECT_FALSE(bare.IsInTransition(0));
  rt.Step(0.1f);
  // Without a controller the calls stay silent, unlike an unknown parameter on a bound animator,
  // which logs a warning.
  EXPECT_EQ(log.Entries().size(), 0u);
}

// An animator keeps the parameter index each condition resolved to. A controller changed after
// binding must play as it does on an animator bound to it afresh.
TEST_F(AnimatorFixture, ConditionsChangedAfterBindingPlayAsOnAFreshBinding) {
  struct Case {
    const char* what;
    std::function<void(AnimatorController&)> change;
    std::function<void(Animator&)> set;
    const char* expected;  // the state after two frames
  };
  // In the second case the renamed condition makes both of Idle's transitions hold, and the first,
  // to Attack, wins. In the fourth, Armed is true, so the added IfFalse blocks the transition even
  // though the trigger is set.
  const Case cases[] = {
      {"a transition put first on another parameter",
       [](AnimatorController& c) {
         auto& list = c.layer(0).FindState("Idle")->transitions;
         AnimatorStateTransition t;
         t.destination = "Attack";
         t.IfTrue("Armed");
         list.insert(list.begin(), t);
       },
       [](Animator&) {}, "Attack"},
      {"a condition renamed",
       [](AnimatorController& c) { c.layer(0).FindState("Idle")->transitions[0].conditions[0].parameter = "Blocking"; },
       [](Animator& a) { a.SetBool("Blocking", true); }, "Attack"},
      {"a condition renamed away from a set trigger",
       [](AnimatorController& c) { c.layer(0).FindState("Idle")->transitions[0].conditions[0].parameter = "Blocking"; },
       [](Animator& a) { a.SetTrigger("Attack"); }, "Idle"},
      {"a condition added",
       [](AnimatorController& c) { c.layer(0).FindState("Idle")->transitions[0].IfFalse("Armed"); },
       [](Animator& a) { a.SetTrigger("Attack"); }, "Idle"},
      {"a transition from any state added",
       [](AnimatorController& c) { c.layer(0).AddAnyStateTransition("Attack").IfTrue("Armed"); }, [](Animator&) {},
       "Attack"},
      {"the transitions' order reversed",
       [](AnimatorController& c) {
         auto& list = c.layer(0).FindState("Idle")->transitions;
         std::reverse(list.begin(), list.end());
       },
       [](Animator& a) {
         // Both transitions can be taken, so the order alone decides, and Block now stands first.
         a.SetTrigger("Attack");
         a.SetBool("Blocking", true);
       },
       "Block"},
      {"a transition added last",
       [](AnimatorController& c) { c.layer(0).FindState("Idle")->AddTransition("Attack").IfTrue("Armed"); },
       [](Animator&) {}, "Attack"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto controller = MakeController();
    Animator& early = rt.CreateObject("early").AddComponent<Animator>(controller);
    rt.Step(0.1f);  // the early animator has resolved and used its conditions
    c.change(*controller);
    Animator& fresh = rt.CreateObject("fresh").AddComponent<Animator>(controller);
    // Puts the early animator back in Idle, where the fresh one starts, in case the change to the
    // controller has already affected it.
    early.Play("Idle");
    for (Animator* a : {&early, &fresh}) c.set(*a);
    // Two frames are 0.2 s, less than Attack's 0.5 s, so an animator that entered Attack is still
    // there when it is compared.
    rt.StepFrames(2, 0.1f);
    EXPECT_TRUE(fresh.GetCurrentAnimatorStateInfo(0).IsName(c.expected));
    EXPECT_EQ(early.GetCurrentAnimatorStateInfo(0).shortNameHash, fresh.GetCurrentAnimatorStateInfo(0).shortNameHash);
    // Equal states are not enough: a trigger must also be consumed, or left set, in the same way
    // on both.
    EXPECT_EQ(early.IsTriggerSet("Attack"), fresh.IsTriggerSet("Attack"));
    Runtime::Current().DestroyImmediate(&early.sceneObject());
    Runtime::Current().DestroyImmediate(&fresh.sceneObject());
  }
}

// A parameter added to the controller after binding has no value on the animator (its values
// were made at binding): a condition on it does not hold and is not consumed until it binds again.
TEST_F(AnimatorFixture, AParameterAddedAfterBindingWaitsForTheNextBinding) {
  auto controller = MakeController();
  anim->SetController(controller);
  rt.Step(0.1f);
  controller->AddTrigger("Late");
  controller->layer(0).AddAnyStateTransition("Block").OnTrigger("Late");
  // Shows that a condition on a parameter without a value fails even when it asks for false. If
  // the missing value counted as false, the animator would go to Attack.
  controller->layer(0).AddAnyStateTransition("Attack").IfFalse("Late");
  anim->SetTrigger("Late");  // no value yet: not set
  rt.StepFrames(2, 0.1f);
  EXPECT_TRUE(InState("Idle"));
  anim->Rebind();
  anim->SetTrigger("Late");
  // Only one step before the checks: taking this transition clears Late, and the IfFalse
  // transition to Attack could then hold in the next frame.
  rt.Step(0.1f);
  EXPECT_TRUE(InState("Block"));
  EXPECT_FALSE(anim->IsTriggerSet("Late"));
}
