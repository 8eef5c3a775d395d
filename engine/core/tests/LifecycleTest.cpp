// Callback order of components: scene builds, activation, enable flags, frame phases, copies.
#include <gtest/gtest.h>

#include "Journal.h"

namespace coretest {
namespace {

using engine::FramePhase;
using engine::Runtime;
using engine::SceneObject;
using engine::SceneRegistry;
using Lines = std::vector<std::string>;

// Drives runtimes through scene builds, activation changes, frames, copies and destruction, and
// compares the callbacks that Probe components write to the shared journal with an exact list.
// Take empties the journal, so each check covers only what happened since the previous Take, and a
// bare Take discards set-up callbacks. Functions stored in a probe's `on` map make changes from
// inside a callback. Scenes have to be registered before Boot, which builds the first one, while
// the other tests create objects directly in the runtime.
class Lifecycle : public EngineTest {};

TEST_F(Lifecycle, SceneBuildRegistersEveryObjectBeforeCallbacksThenRunsThemObjectByObject) {
  SceneRegistry::Register("Level", [] {
    auto& a = SceneObject::Create("A");
    auto& a1 = a.AddComponent<Probe>("a1");
    a.AddComponent<Probe>("a2");
    auto& b = SceneObject::Create("B");
    b.AddComponent<Probe>("b");
    auto& c = SceneObject::Create("C");
    // C is created after B but sits under A, so hierarchy order (A, C, B) differs from creation
    // order (A, B, C). The expected lists depend on this: Awake and Start follow the first, the
    // per-frame passes the second.
    c.transform().SetParent(&a.transform());
    c.AddComponent<Probe>("c");
    auto& d = SceneObject::Create("D");
    // Switched off before its probe is added, so `d` gets no callback, yet it still counts in
    // "seen=5" together with a1, a2, b and c.
    d.SetActive(false);
    d.AddComponent<Probe>("d");
    // Seen from the first creation callback: every object of the scene is already loaded.
    a1.on["Awake"] = [](Probe&) { Note("seen=" + std::to_string(Runtime::Current().FindAll<Probe>().size())); };
  });
  Runtime rt;
  rt.SetBuildScenes({"Level"});
  rt.Boot();
  // Hierarchy order (A, its child C, then B); each OnEnable right after its own Awake; D waits.
  EXPECT_EQ(Take(), (Lines{"a1:Awake", "seen=5", "a1:OnEnable", "a2:Awake", "a2:OnEnable", "c:Awake", "c:OnEnable",
                           "b:Awake", "b:OnEnable"}));

  rt.Step(0.02f);
  // Start once for each, before any Update; per-frame callbacks in creation order.
  EXPECT_EQ(Take(), (Lines{"a1:Start", "a2:Start", "c:Start", "b:Start", "a1:Update", "a2:Update", "b:Update",
                           "c:Update", "a1:LateUpdate", "a2:LateUpdate", "b:LateUpdate", "c:LateUpdate", "a1:OnGui",
                           "a2:OnGui", "b:OnGui", "c:OnGui"}));

  rt.FindByName("A")->transform().Find("C")->sceneObject().SetActive(false);
  // Drops the c:OnDisable written by the switch-off, leaving only the next frame to compare.
  Take();
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (Lines{"a1:Update", "a2:Update", "b:Update", "a1:LateUpdate", "a2:LateUpdate", "b:LateUpdate",
                           "a1:OnGui", "a2:OnGui", "b:OnGui"}));
}

TEST_F(Lifecycle, InactiveObjectGetsAwakeAndEnableOnFirstActivationThenStartBeforeItsFirstUpdate) {
  SceneRegistry::Register("Level", [] {
    auto& d = SceneObject::Create("D");
    d.SetActive(false);
    d.AddComponent<Probe>("d");
    auto& child = SceneObject::Create("Child");
    // The child's own flag stays on; it is the inactive parent alone that holds back its
    // callbacks.
    child.transform().SetParent(&d.transform());
    child.AddComponent<Probe>("child");
  });
  Runtime rt;
  rt.SetBuildScenes({"Level"});
  rt.Boot();
  rt.StepFrames(2, 0.02f);
  EXPECT_EQ(Take(), Lines{});

  // Child is parented to D, so D is the only root and index 0 is certain to be it.
  SceneObject& d = *rt.GetActiveScene().GetRootObjects().at(0);
  d.SetActive(true);
  EXPECT_EQ(Take(), (Lines{"d:Awake", "d:OnEnable", "child:Awake", "child:OnEnable"}));
  d.SetActive(false);
  d.SetActive(true);  // a second activation: enable again, never a second Awake
  EXPECT_EQ(Take(), (Lines{"d:OnDisable", "child:OnDisable", "d:OnEnable", "child:OnEnable"}));
  // Start waited for a frame in which the components are active, and it runs once although there
  // were two activations.
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (Lines{"d:Start", "child:Start", "d:Update", "child:Update", "d:LateUpdate", "child:LateUpdate",
                           "d:OnGui", "child:OnGui"}));
}

TEST_F(Lifecycle, AddComponentOnActiveObjectRunsAwakeAndEnableAtOnceAndStartsNextFrame) {
  Runtime rt;
  auto& host = rt.CreateObject("Host");
  auto& a = host.AddComponent<Probe>("a");
  EXPECT_EQ(Take(), (Lines{"a:Awake", "a:OnEnable"}));
  a.on["Update"] = [](Probe& self) {
    // The hook runs in every Update; the frame check limits it to one added component.
    if (engine::Time::frameCount() == 1) self.sceneObject().AddComponent<Probe>("n");
  };
  rt.Step(0.02f);
  // Added during Update: created at once, but neither started nor updated in this frame.
  EXPECT_EQ(Take(), (Lines{"a:Start", "a:Update", "n:Awake", "n:OnEnable", "a:LateUpdate", "a:OnGui"}));
  rt.Step(0.02f);
  // The start of `n` comes before the whole Update pass, so it precedes even a:Update, although
  // `a` is the older component.
  EXPECT_EQ(Take(), (Lines{"n:Start", "a:Update", "n:Update", "a:LateUpdate", "n:LateUpdate", "a:OnGui", "n:OnGui"}));
}

TEST_F(Lifecycle, FramePhasesRunInTheEngineOrder) {
  Runtime rt;
  auto frame = [] { return std::to_string(engine::Time::frameCount()); };
  auto& other = rt.CreateObject("Other");
  // Marker has per-frame notes off by default, so `m` writes only its Start after the Take below.
  // Its object's name is what appears in "TriggerEnter(Other)".
  other.AddComponent<Marker>("m");
  auto& host = rt.CreateObject("P");
  auto& p = host.AddComponent<Probe>("p");
  p.on["Start"] = [](Probe& self) {
    // The routine runs at once up to its first co_await, which puts "p:routine" between p:Start
    // and p:Update in frame 1. In frame 2 it resumes after Update.
    self.StartRoutine(self.Loop("routine"));
    // Even with a zero delay the call is not made in the frame that requested it: "invoke" appears
    // once, in frame 2, after the routine.
    self.Invoke("Call", 0.0f, [] { Note("invoke"); });
  };
  p.on["OnGui"] = [](Probe& self) {
    // Destroy is deferred: the OnGui pass finishes first, then OnDisable and OnDestroy run, still
    // ahead of the EndOfFrame hook.
    if (engine::Time::frameCount() == 2) Runtime::Current().Destroy(&self.sceneObject());
  };
  Marker& m = *other.GetComponent<Marker>();
  rt.AddPhaseHook(FramePhase::Physics, [&, frame] {
    Note("physics@" + frame());
    // `p` and `m` are held by reference, and `p` is destroyed at the end of frame 2. The frame
    // check keeps the hook from using it in frame 3.
    if (engine::Time::frameCount() == 2) Runtime::SendTriggerEnter(p, m);
  });
  rt.AddPhaseHook(FramePhase::SchedulerUpdate, [frame] { Note("scheduler@" + frame()); });
  rt.AddPhaseHook(FramePhase::AfterLateUpdate, [frame] { Note("after-late@" + frame()); });
  rt.AddPhaseHook(FramePhase::EndOfFrame, [frame] { Note("end@" + frame()); });
  Take();

  rt.StepFrames(3, 0.02f);
  EXPECT_EQ(Take(), (Lines{// frame 1: the routine runs inside Start up to its first wait
                           "physics@1", "m:Start", "p:Start", "p:routine", "p:Update", "scheduler@1", "p:LateUpdate",
                           "after-late@1", "p:OnGui", "end@1",
                           // frame 2: contacts, updates, routines, delayed calls, scheduler, late, GUI, destroys
                           "physics@2", "p:TriggerEnter(Other)", "p:Update", "p:routine", "invoke", "scheduler@2",
                           "p:LateUpdate", "after-late@2", "p:OnGui", "p:OnDisable", "p:OnDestroy", "end@2",
                           // frame 3: nothing of p is left
                           "physics@3", "scheduler@3", "after-late@3", "end@3"}));
}

// Enable and disable callbacks follow the effective state only. Hierarchy: P > C > G.
struct Tree {
  // The pointers are filled in anew for each case and are valid only as long as that case's
  // runtime.
  SceneObject* p;
  SceneObject* c;
  SceneObject* g;
  SceneObject* x;  // an inactive root
  // The probe on `c`, kept so that cases can change the component's enabled flag separately from
  // the object's active flag.
  Probe* cp;
};

// `prepare` may be null, and whatever it writes to the journal is discarded; `expected` lists only
// what `act` causes.
struct ActivationCase {
  const char* name;
  std::function<void(Tree&)> prepare;
  std::function<void(Tree&)> act;
  Lines expected;
};

TEST_F(Lifecycle, EnableAndDisableRunOnlyWhenTheEffectiveStateChanges) {
  const ActivationCase cases[] = {
      {"parent off disables the subtree in hierarchy order", nullptr, [](Tree& t) { t.p->SetActive(false); },
       {"p:OnDisable", "c:OnDisable", "g:OnDisable"}},
      {"switching off twice is one change", nullptr,
       [](Tree& t) {
         t.p->SetActive(false);
         t.p->SetActive(false);
       },
       {"p:OnDisable", "c:OnDisable", "g:OnDisable"}},
      {"child toggled under an inactive parent is silent", [](Tree& t) { t.p->SetActive(false); },
       [](Tree& t) {
         // Only the object's own flag changes here. With the parent off, `c` is inactive in the
         // hierarchy before and after, so nothing is called.
         t.c->SetActive(false);
         t.c->SetActive(true);
       },
       {}},
      {"parent back on while the child's own flag is off", [](Tree& t) {
         // This flag outlasts the parent's return, so `c` stays off and keeps `g` below it off
         // too; only `p` is enabled.
         t.c->SetActive(false);
         t.p->SetActive(false);
       },
       [](Tree& t) { t.p->SetActive(true); }, {"p:OnEnable"}},
      {"child back on under an active parent enables its subtree", [](Tree& t) { t.c->SetActive(false); },
       [](Tree& t) { t.c->SetActive(true); }, {"c:OnEnable", "g:OnEnable"}},
      {"a disabled component stays silent when its object comes back",
       [](Tree& t) {
         // A disabled component silences only itself: its object becomes active again, and so does
         // the child `g`, which gets its OnEnable.
         t.cp->SetEnabled(false);
         t.p->SetActive(false);
       },
       [](Tree& t) { t.p->SetActive(true); }, {"p:OnEnable", "g:OnEnable"}},
      {"enabled flag set to its own value", nullptr, [](Tree& t) { t.cp->SetEnabled(true); }, {}},
      {"enabled flag toggled", nullptr,
       [](Tree& t) {
         t.cp->SetEnabled(false);
         t.cp->SetEnabled(true);
       },
       {"c:OnDisable", "c:OnEnable"}},
      {"enabled flag toggled on an inactive object", [](Tree& t) { t.c->SetActive(false); },
       [](Tree& t) {
         t.cp->SetEnabled(false);
         t.cp->SetEnabled(true);
       },
       {}},
      {"moved under an inactive parent and back",
       nullptr,
       [](Tree& t) {
         // No active flag is touched: the move alone turns `g` off under the inactive X, and the
         // move back under `c` turns it on again.
         t.g->transform().SetParent(&t.x->transform());
         t.g->transform().SetParent(&t.c->transform());
       },
       {"g:OnDisable", "g:OnEnable"}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    // A fresh runtime for each case, so flags and parents changed by one case cannot reach the
    // next.
    Runtime rt;
    Tree t{};
    t.p = &rt.CreateObject("P");
    t.c = &rt.CreateObject("C");
    t.g = &rt.CreateObject("G");
    t.x = &rt.CreateObject("X");
    // X carries no probe, so it adds nothing to the journal.
    t.x->SetActive(false);
    t.c->transform().SetParent(&t.p->transform());
    t.g->transform().SetParent(&t.c->transform());
    t.p->AddComponent<Probe>("p", false);
    t.cp = &t.c->AddComponent<Probe>("c", false);
    t.g->AddComponent<Probe>("g", false);
    // One frame lets all three probes start, so the cases act on components that are already
    // running.
    rt.Step(0.02f);
    if (tc.prepare) tc.prepare(t);
    Take();
    tc.act(t);
    EXPECT_EQ(Take(), tc.expected);
  }
}

TEST_F(Lifecycle, ComponentDisabledBeforeItsFirstFrameStartsOnlyAfterBeingEnabledAndOnlyOnce) {
  Runtime rt;
  auto& host = rt.CreateObject("Host");
  // AddComponent on an active object would run Awake at once, before the hook could be set.
  // Keeping the host off leaves time to install it.
  host.SetActive(false);
  auto& a = host.AddComponent<Probe>("a");
  // Disabling itself inside Awake cancels the OnEnable that would follow, and Start then waits as
  // well: two frames add nothing to the journal.
  a.on["Awake"] = [](Probe& self) { self.SetEnabled(false); };
  host.SetActive(true);
  rt.StepFrames(2, 0.02f);
  EXPECT_EQ(Take(), (Lines{"a:Awake"}));

  a.SetEnabled(true);
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (Lines{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:OnGui"}));
  a.SetEnabled(false);
  // A frame spent disabled leaves no line of its own, so the list below shows OnDisable followed
  // directly by OnEnable.
  rt.Step(0.02f);
  a.SetEnabled(true);
  rt.Step(0.02f);
  // No a:Start this time: a component that has started is not started again when it is enabled
  // anew.
  EXPECT_EQ(Take(), (Lines{"a:OnDisable", "a:OnEnable", "a:Update", "a:LateUpdate", "a:OnGui"}));
  EXPECT_TRUE(a.HasStarted());
}

TEST_F(Lifecycle, DestroyAssetsEndsTheTemplatesAndLeavesTheirCopies) {
  Runtime rt;
  auto& tpl = rt.CreateAsset("Tpl");
  tpl.AddComponent<Probe>("t", false);
  auto& child = rt.CreateAsset("TplChild");
  child.transform().SetParent(&tpl.transform());
  auto& other = rt.CreateAsset("Other");
  // These references turn false once their targets are gone, so the objects can be checked after
  // DestroyAssets without touching them.
  const engine::Ref<engine::SceneObject> tplRef(&tpl), childRef(&child), otherRef(&other);
  auto& copy = rt.Instantiate(tpl);
  EXPECT_EQ(Take(), (Lines{"t:Awake", "t:OnEnable"}));
  rt.DestroyAssets();
  // The template never woke: it goes without callbacks, its child and the other template with it.
  EXPECT_EQ(Take(), Lines{});
  EXPECT_FALSE(tplRef || childRef || otherRef);
  rt.Step(0.02f);
  // The copy had not yet had a frame; its Start arriving now shows that it works on without its
  // template.
  EXPECT_EQ(Take(), (Lines{"t:Start"}));
  EXPECT_TRUE(copy.IsAlive());
  // The one probe found is the copy's.
  EXPECT_EQ(rt.FindAll<Probe>().size(), 1u);
  rt.DestroyAssets();  // none left
  EXPECT_TRUE(copy.IsAlive());
}

TEST_F(Lifecycle, InstantiateCopiesComponentsWithTheirEnabledFlagsAndChildrenUnderNewIds) {
  Runtime rt;
  auto& tpl = rt.CreateAsset("Tpl");
  tpl.SetTag("Enemy");
  tpl.transform().SetLocalPosition({1, 2, 3});
  auto& t1 = tpl.AddComponent<Probe>("t1", false);
  auto& t2 = tpl.AddComponent<Marker>("t2");
  // The copy must take over this flag: its marker gets Awake but no OnEnable, hence the lone
  // "t2:Awake" below.
  t2.SetEnabled(false);
  auto& tplChild = rt.CreateAsset("TplChild");
  tplChild.transform().SetParent(&tpl.transform());
  tplChild.AddComponent<Probe>("tc", false);
  rt.Step(0.02f);
  // A template is outside every scene: no callbacks, never found.
  EXPECT_EQ(Take(), Lines{});
  EXPECT_TRUE(rt.FindAll<Probe>().empty());
  EXPECT_FALSE(tpl.IsInScene());

  auto& copy = rt.Instantiate(tpl);
  EXPECT_EQ(Take(), (Lines{"t1:Awake", "t1:OnEnable", "t2:Awake", "tc:Awake", "tc:OnEnable"}));
  EXPECT_TRUE(copy.IsInScene());
  EXPECT_NE(copy.GetInstanceID(), tpl.GetInstanceID());
  EXPECT_EQ(copy.GetName(), "Tpl");
  EXPECT_EQ(copy.tag(), "Enemy");
  EXPECT_EQ(copy.transform().localPosition(), (engine::Vec3{1, 2, 3}));
  // The Marker is a Probe too, but t1 was added first and its copy is the one returned, as the
  // enabled checks below rely on.
  Probe* c1 = copy.GetComponent<Probe>();
  Marker* c2 = copy.GetComponent<Marker>();
  // An ASSERT, because both pointers are dereferenced right after it.
  ASSERT_TRUE(c1 && c2);
  EXPECT_NE(c1->GetInstanceID(), t1.GetInstanceID());
  EXPECT_NE(c2->GetInstanceID(), t2.GetInstanceID());
  EXPECT_TRUE(c1->enabled());
  EXPECT_FALSE(c2->enabled());
  ASSERT_EQ(copy.transform().childCount(), 1);
  SceneObject& childCopy = copy.transform().GetChild(0)->sceneObject();
  EXPECT_EQ(childCopy.GetName(), "TplChild");
  EXPECT_NE(childCopy.GetInstanceID(), tplChild.GetInstanceID());
  EXPECT_FALSE(t1.HasAwoken());  // the template itself stays untouched

  auto& second = rt.Instantiate(tpl);
  EXPECT_NE(second.GetInstanceID(), copy.GetInstanceID());
  EXPECT_EQ(rt.FindAll<Probe>().size(), 6u);  // t1, t2 (a Probe too) and tc, twice
}

TEST_F(Lifecycle, InstantiateUnderAnInactiveParentWaitsForActivationAndCopiesLiveState) {
  Runtime rt;
  auto& original = rt.CreateObject("Orig");
  auto& probe = original.AddComponent<Probe>("orig", false);
  probe.label = "changed";  // a live object is copied as it is now
  auto& marker = original.AddComponent<Marker>("mk");
  marker.SetEnabled(false);
  auto& parent = rt.CreateObject("Parent");
  parent.SetActive(false);
  Take();

  auto& copy = rt.Instantiate(original, &parent.transform());
  // The original is already awake, but that state is not carried over: the copy waits for its own
  // Awake until its parent is switched on.
  EXPECT_EQ(Take(), Lines{});
  EXPECT_EQ(copy.transform().parent(), &parent.transform());
  EXPECT_FALSE(copy.activeInHierarchy());
  parent.SetActive(true);
  // The first label is the value changed after construction, and `mk` is woken but not enabled,
  // because its disabled flag was copied.
  EXPECT_EQ(Take(), (Lines{"changed:Awake", "changed:OnEnable", "mk:Awake"}));
}

TEST_F(Lifecycle, ApplicationCallbacksReachEveryLiveComponentInTheOrderTheyAreSent) {
  Runtime rt;
  rt.CreateObject("A").AddComponent<Probe>("a", false);
  auto& b = rt.CreateObject("B").AddComponent<Probe>("b", false);
  b.SetEnabled(false);  // disabled, but alive and created: still told
  auto& gone = rt.CreateObject("Gone");
  gone.AddComponent<Probe>("gone", false);
  // Destroyed at once, so `gone` must be missing from every list below.
  rt.DestroyImmediate(&gone);
  std::vector<std::string> raised;
  // The handler gets the new state, so one event reports both pause and resume. The focus changes
  // add nothing to `raised`.
  rt.applicationPaused.Add([&](bool p) { raised.push_back(p ? "paused" : "resumed"); });
  rt.applicationQuitting.Add([&] { raised.push_back("quitting"); });
  Take();

  rt.SendFocus(false);
  rt.SendPause(true);
  rt.SendPause(false);
  rt.SendFocus(true);
  rt.SendQuit();
  EXPECT_EQ(Take(), (Lines{"a:Focus(false)", "b:Focus(false)", "a:Pause(true)", "b:Pause(true)", "a:Pause(false)",
                           "b:Pause(false)", "a:Focus(true)", "b:Focus(true)", "a:Quit", "b:Quit"}));
  EXPECT_EQ(raised, (Lines{"paused", "resumed", "quitting"}));
  // Each change was sent together with its reverse, so both flags are back where a running,
  // focused application has them.
  EXPECT_FALSE(rt.isPaused());
  EXPECT_TRUE(rt.isFocused());
}

TEST_F(Lifecycle, TransformKeepsOrEndsTheWorldPoseWhenReparented) {
  Runtime rt;
  auto& parent = rt.CreateObject("Parent");
  parent.transform().SetPosition({10, 0, 0});
  auto& a = rt.CreateObject("A");
  a.transform().SetPosition({1, 0, 0});
  auto& b = rt.CreateObject("B");
  b.transform().SetPosition({1, 0, 0});

  // With true the world position is kept and the local one recomputed: 1 - 10 = -9 on the x axis.
  a.transform().SetParent(&parent.transform(), true);
  // With false the local position is kept, so the object moves in the world: 10 + 1 = 11 on the x
  // axis.
  b.transform().SetParent(&parent.transform(), false);
  EXPECT_EQ(a.transform().position(), (engine::Vec3{1, 0, 0}));
  EXPECT_EQ(a.transform().localPosition(), (engine::Vec3{-9, 0, 0}));
  EXPECT_EQ(b.transform().position(), (engine::Vec3{11, 0, 0}));
  EXPECT_EQ(b.transform().localPosition(), (engine::Vec3{1, 0, 0}));
  // Children keep their order; the root of each is the parent.
  EXPECT_EQ(parent.transform().GetChild(0), &a.transform());
  EXPECT_EQ(parent.transform().GetChild(1), &b.transform());
  EXPECT_EQ(&b.transform().root(), &parent.transform());
  // Moves `b` from index 1 to the front, ahead of `a`.
  b.transform().SetSiblingIndex(0);
  EXPECT_EQ(parent.transform().GetChild(0), &b.transform());

  // A cycle is refused and logged.
  engine::LogCapture log;
  // `a` is already a child of `parent`, so this would make `parent` its own ancestor. The call
  // leaves it a root and writes one Error entry.
  parent.transform().SetParent(&a.transform());
  EXPECT_EQ(parent.transform().parent(), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace
}  // namespace coretest
