// Controllers read from content text: parameters, states, transitions, clip events and named
// behaviours, stepped frame by frame; and the errors that name file and line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/Animation.h"

using namespace engine;

namespace {

// NamedBehaviour::Write and the fixture's journal reference both reach this through
// Service<Journal>(), so they share one list and a test can read the callbacks without holding any
// behaviour object.
struct Journal {
  std::vector<std::string> lines;
};

// Writes its callbacks into the runtime's journal with the state name and its "label" setting.
struct NamedBehaviour : StateMachineBehaviour {
  std::string label;
  void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { Write("enter"); }
  void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { Write("exit"); }
  void Write(const char* what) { Runtime::Current().Service<Journal>().lines.push_back(std::string(what) + " " + label); }
};

// Maps the word after "behaviour" in the text to a factory, which receives the state's name and
// the settings written on that line. A call makes a new object each time, so animators need not
// share one.
StateBehaviourTypes Types() {
  return {{"Named", [](const std::string& state, const StateBehaviourSettings& s) {
             auto b = std::make_unique<NamedBehaviour>();
             auto it = s.find("label");
             // Idle with label=rest becomes "Idle/rest", while Swing, whose line has no label,
             // stays "Swing". The journal comparisons rely on these exact texts.
             b->label = state + (it == s.end() ? "" : "/" + it->second);
             return b;
           }}};
}

struct EventSink : Component, AnimationEventReceiver {
  std::vector<std::string> seen;
  bool OnAnimationEvent(const AnimationEvent& e) override {
    // The frame number goes into the text so that one comparison checks order, arguments and
    // timing together. An argument the content leaves out shows as an empty string or 0.
    seen.push_back(e.functionName + "(" + e.stringParameter + "," + std::to_string(e.intParameter) + ")@" +
                   std::to_string(Time::frameCount()));
    return true;
  }
};

// The first line ends in \r\n and the others in \n, so both endings are read. Guard needs Block
// and Speed>0.25 together; Speed starts at 0.5, so Block alone decides in these tests. Idle's
// transitions name Swing and Guard before those states are declared, so a target cannot be refused
// at first sight.
constexpr const char* kContent =
    "# a sword fighter\r\n"
    "clip idle 1 loop\n"
    "clip swing 0.5\n"
    "  event 0.25 Play string=WEAPON_SWING\n"
    "  event 0.4 PlayParticle int=2\n"
    "\n"
    "controller Fighter\n"
    "  trigger Attack1\n"
    "  bool Block\n"
    "  float Speed 0.5\n"
    "  int Variant 3\n"
    "  state Idle clip=idle\n"
    "    behaviour Named label=rest\n"
    "    to Swing when Attack1\n"
    "    to Guard when Block Speed>0.25\n"
    "  state Swing clip=swing\n"
    "    behaviour Named\n"
    "    to Idle exit=1\n"
    "  state Guard\n"
    "    to Idle when !Block\n";

// rt must stay the first member: the object, its components and the journal are all taken from it,
// and members are built in declaration order.
class AnimatorContentTest : public ::testing::Test {
 protected:
  Runtime rt;
  SceneObject& obj = rt.CreateObject("model");
  EventSink& sink = obj.AddComponent<EventSink>();
  Animator& animator = obj.AddComponent<Animator>();
  std::vector<std::string>& journal = rt.Service<Journal>().lines;

  void Bind(const AnimatorContent& content) { animator.SetController(content.controller("Fighter")); }
};

TEST_F(AnimatorContentTest, ParametersAndStatesComeFromTheText) {
  const AnimatorContent content = AnimatorContent::Parse(kContent, "fighter.txt", Types());
  // Stops the test when the controller is missing, before Bind hands a null pointer to the
  // animator.
  ASSERT_NE(content.controller("Fighter"), nullptr);
  Bind(content);
  EXPECT_EQ(animator.parameterCount(), 4);
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.5f);
  EXPECT_EQ(animator.GetInteger("Variant"), 3);
  EXPECT_TRUE(animator.HasParameter("Attack1", AnimatorControllerParameterType::Trigger));
  EXPECT_TRUE(content.clip("idle")->isLooping());
  EXPECT_EQ(content.clip("swing")->events().size(), 2u);
  rt.Step(0.02f);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  animator.SetBool("Block", true);
  rt.Step(0.02f);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Guard"));
  animator.SetBool("Block", false);
  rt.Step(0.02f);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorContentTest, ClipEventsFireOnceAtTheirTimeAndBehavioursEnterAndExit) {
  const AnimatorContent content = AnimatorContent::Parse(kContent, "fighter.txt", Types());
  Bind(content);
  rt.Step(0.1f);  // frame 1: Idle entered
  animator.SetTrigger("Attack1");
  rt.Step(0.1f);  // frame 2: the transition to Swing
  const int swingFrame = Time::frameCount();
  // Swing starts at 0 in swingFrame and reaches 0.5 s five frames later, where exit=1 leads back
  // to Idle. The seven frames after that would show a repeated event, or a second swing if the
  // trigger had not been consumed.
  rt.StepFrames(12, 0.1f);
  // Swing runs 0.5 s at 0.1 s per frame: 0.25 lies in its third frame, 0.4 in its fourth.
  EXPECT_EQ(sink.seen, (std::vector<std::string>{"Play(WEAPON_SWING,0)@" + std::to_string(swingFrame + 3),
                                                 "PlayParticle(,2)@" + std::to_string(swingFrame + 4)}));
  // The next state is entered before the old one is left, as the engine's transitions do.
  EXPECT_EQ(journal, (std::vector<std::string>{"enter Idle/rest", "enter Swing", "exit Idle/rest", "enter Idle/rest",
                                               "exit Swing"}));
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorContentTest, EveryAnimatorGetsItsOwnBehaviours) {
  const AnimatorContent content = AnimatorContent::Parse(kContent, "fighter.txt", Types());
  Bind(content);
  Animator& second = rt.CreateObject("other").AddComponent<Animator>();
  second.SetController(content.controller("Fighter"));
  auto mine = animator.GetBehaviours<NamedBehaviour>();
  auto theirs = second.GetBehaviours<NamedBehaviour>();
  // Idle and Swing carry one behaviour each and Guard has none. The sizes are asserted first
  // because element 0 is indexed afterwards.
  ASSERT_EQ(mine.size(), 2u);
  ASSERT_EQ(theirs.size(), 2u);
  EXPECT_NE(mine[0], theirs[0]);
  EXPECT_EQ(mine[0]->label, "Idle/rest");
}

TEST(AnimatorContentErrors, NameTheFileAndTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"clip a 1\nclip a 2\n", "f.txt:2: clip \"a\" defined twice"},
      {"event 0.1 Play\n", "f.txt:1: \"event\" outside a clip"},
      {"clip a 1\n  event 2 Play\n", "f.txt:2: event time outside the clip"},
      {"controller C\n  state S clip=none\n", "f.txt:2: unknown clip \"none\""},
      {"controller C\n  state S\n  behaviour Missing\n", "f.txt:3: unknown behaviour \"Missing\""},
      {"controller C\n  bool B\n  state S\n    to T when B\n", "f.txt:4: unknown state \"T\""},
      {"controller C\n  state S\n    to S when X\n", "f.txt:3: unknown parameter \"X\""},
      {"controller C\n  bool B\n  state S\n    to S when B>1\n", "f.txt:4: condition \"B>1\" does not fit the parameter's kind"},
      {"controller C\n  state S\n    to S\n", "f.txt:3: a transition needs a condition or an exit time"},
      {"controller C\n  float F x\n", "f.txt:2: bad float default \"x\""},
      {"controller C\n  trigger T\n  trigger T\n", "f.txt:3: parameter \"T\" declared twice"},
      {"blend tree\n", "f.txt:1: unknown word \"blend\""},
      {"bool B\n", "f.txt:1: \"bool\" outside a controller"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      AnimatorContent::Parse(c.text, "f.txt", Types());
      // Reached only if Parse returned normally. An exception of another type is not caught here
      // and fails the test as well.
      ADD_FAILURE() << "no error";
    } catch (const AnimatorContentError& e) {
      // The conversion to std::string makes this compare the characters; two const char* values
      // would be compared by address.
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(AnimatorContentErrors, AMissingFileIsAnError) {
  EXPECT_THROW(AnimatorContent::Load("/nonexistent/animators.txt", Types()), AnimatorContentError);
}

TEST(TweenEasingTable, CurvesStartAtZeroEndAtOneAndFollowTheirFormula) {
  // Casting the numbers checks the end points of all 32 values without naming them, including
  // curves that the table of midpoints leaves out.
  for (int e = 0; e <= 31; ++e) {
    SCOPED_TRACE(e);
    const auto easing = static_cast<TweenEasing>(e);
    EXPECT_NEAR(Ease(easing, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(Ease(easing, 1.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(Ease(easing, -3.0f), 0.0f, 1e-5f);  // clamped
    EXPECT_NEAR(Ease(easing, 7.0f), 1.0f, 1e-5f);
  }
  struct Case {
    TweenEasing easing;
    float t;
    float value;
  };
  // The values follow from the formulas: InOutQuint at 0.25 is 16 * 0.25^5 = 0.015625, and
  // OutBounce at 1/2.75 is 7.5625 / 7.5625 = 1, the first touch. The last row uses a number
  // outside the tested range of curves and expects t back unchanged.
  const Case cases[] = {
      {TweenEasing::Linear, 0.3f, 0.3f},          {TweenEasing::InQuad, 0.5f, 0.25f},
      {TweenEasing::OutQuad, 0.5f, 0.75f},        {TweenEasing::InOutQuad, 0.25f, 0.125f},
      {TweenEasing::InOutQuad, 0.75f, 0.875f},    {TweenEasing::InCubic, 0.5f, 0.125f},
      {TweenEasing::InOutCubic, 0.25f, 0.0625f},  {TweenEasing::OutQuart, 0.5f, 0.9375f},
      {TweenEasing::InOutQuart, 0.25f, 0.03125f}, {TweenEasing::InQuint, 0.5f, 0.03125f},
      {TweenEasing::InOutQuint, 0.25f, 0.015625f}, {TweenEasing::InOutQuint, 0.75f, 0.984375f},
      {TweenEasing::InOutQuint, 0.5f, 0.5f},      {TweenEasing::OutBounce, 1.0f / 2.75f, 1.0f},
      {static_cast<TweenEasing>(40), 0.4f, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.easing));
    EXPECT_NEAR(Ease(c.easing, c.t), c.value, 1e-5f);
  }
  // Only the input is clamped, so a caller must accept results outside 0 to 1: at 0.7 this curve
  // is at about 1.08.
  EXPECT_GT(Ease(TweenEasing::OutBack, 0.7f), 1.0f);  // back overshoots
}

}  // namespace
