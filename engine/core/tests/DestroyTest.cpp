// Destruction: deferred and immediate, alive state, callbacks, subtrees, weak references.
#include <gtest/gtest.h>

#include "Journal.h"

namespace coretest {
namespace {

using engine::Ref;
using engine::Runtime;
using engine::SceneObject;
using engine::SceneRegistry;
using Lines = std::vector<std::string>;

// The tests compare whole journals of callback lines, so a missing, extra or misplaced callback
// fails them. Take() hands out the lines gathered so far and empties the journal, which is why it
// is also called just to drop the lines of the setup. Probes added with false leave out the
// per-frame lines such as Update.
class Destruction : public EngineTest {};

std::string Bit(bool b) { return b ? "1" : "0"; }

TEST_F(Destruction, DeferredDestroyWaitsForTheEndOfTheFrameImmediateDestroyActsInsideTheCall) {
  struct Case {
    bool immediate;
    Lines expected;
  };
  const Case cases[] = {
      {false,
       {"a:Update", "alive=1", "b:Update", "a:LateUpdate", "b:LateUpdate", "a:OnGui", "b:OnGui", "b:OnDisable",
        "b:OnDestroy"}},
      {true, {"a:Update", "b:OnDisable", "b:OnDestroy", "alive=0", "a:LateUpdate", "a:OnGui"}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.immediate ? "immediate" : "deferred");
    Runtime rt;
    auto& a = rt.CreateObject("A").AddComponent<Probe>("a");
    auto& bObject = rt.CreateObject("B");
    bObject.AddComponent<Probe>("b");
    Ref<SceneObject> bRef(bObject);
    // This step uses up Start, so the measured frame holds per-frame and destruction callbacks
    // only.
    rt.Step(0.02f);
    // A's Update runs before B's. A deferred request therefore leaves B its whole frame, while an
    // immediate one removes B before its Update is due.
    a.on["Update"] = [&, immediate = tc.immediate](Probe&) {
      if (immediate) rt.DestroyImmediate(bRef.Get());
      else rt.Destroy(bRef.Get());
      Note("alive=" + Bit(bRef != nullptr));
    };
    Take();
    rt.Step(0.02f);
    EXPECT_EQ(Take(), tc.expected);
    EXPECT_EQ(bRef, nullptr);
    // The hook would add another alive line to the next frame, so it is removed before checking
    // that only A still runs.
    a.on.erase("Update");
    rt.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"a:Update", "a:LateUpdate", "a:OnGui"}));
  }
}

TEST_F(Destruction, AliveTurnsFalseBeforeTheDestructionCallbacksRun) {
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "immediate" : "deferred");
    Runtime rt;
    auto& o = rt.CreateObject("O");
    auto& p = o.AddComponent<Probe>("p", false);
    Ref<SceneObject> objectRef(o);
    Ref<Probe> probeRef(p);
    // Looks at liveness in three ways: the weak reference to the object, the component's own state
    // and a search through the runtime. All three must already say dead in both callbacks.
    auto report = [&](Probe& self) {
      Note("object=" + Bit(objectRef != nullptr) + " component=" + Bit(self.IsAlive()) +
           " found=" + Bit(Runtime::Current().FindFirst<Probe>() != nullptr));
    };
    p.on["OnDisable"] = report;
    p.on["OnDestroy"] = report;
    rt.Step(0.02f);
    Take();
    if (immediate) {
      rt.DestroyImmediate(&o);
    } else {
      rt.Destroy(&o);
      EXPECT_TRUE(o.IsAlive());  // still there until the end of the frame
      rt.Step(0.02f);
    }
    EXPECT_EQ(Take(), (Lines{"p:OnDisable", "object=0 component=0 found=0", "p:OnDestroy",
                             "object=0 component=0 found=0"}));
    EXPECT_EQ(probeRef, nullptr);
  }
}

TEST_F(Destruction, DestructionCallbackRunsOnlyForComponentsWhoseAwakeRan) {
  struct Case {
    const char* name;
    std::function<void(SceneObject&)> setup;  // adds the probe "x"
    Lines expected;
  };
  // Across the cases, OnDestroy depends on Awake having run, and OnDisable on the component still
  // being enabled on an active object when it is destroyed.
  const Case cases[] = {
      {"never activated",
       [](SceneObject& o) {
         o.SetActive(false);
         o.AddComponent<Probe>("x", false);
       },
       {}},
      {"disabled before activation: created, never enabled",
       [](SceneObject& o) {
         o.SetActive(false);
         // Activation wakes the component even though it is disabled, so OnDestroy is due;
         // OnEnable never ran, so OnDisable is not.
         o.AddComponent<Probe>("x", false).SetEnabled(false);
         o.SetActive(true);
       },
       {"x:OnDestroy"}},
      {"active and enabled", [](SceneObject& o) { o.AddComponent<Probe>("x", false); },
       {"x:OnDisable", "x:OnDestroy"}},
      {"deactivated after creation",
       [](SceneObject& o) {
         o.AddComponent<Probe>("x", false);
         // Deactivating sends OnDisable already here, and the Take() after the setup drops that
         // line, so only OnDestroy is left to see.
         o.SetActive(false);
       },
       {"x:OnDestroy"}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    Runtime rt;
    auto& o = rt.CreateObject("X");
    tc.setup(o);
    Take();
    rt.DestroyImmediate(&o);
    EXPECT_EQ(Take(), tc.expected);
  }
}

TEST_F(Destruction, DestroyFromInsideItsOwnAwakeStopsEveryFurtherCallbackOfTheObject) {
  SceneRegistry::Register("Level", [] {
    auto& o = SceneObject::Create("O");
    auto& k1 = o.AddComponent<Probe>("k1");
    o.AddComponent<Probe>("k2");
    // The hook is set after AddComponent and still catches Awake, because objects built by a scene
    // wake only once the builder is done.
    k1.on["Awake"] = [](Probe& self) { Runtime::Current().DestroyImmediate(&self.sceneObject()); };
    SceneObject::Create("Z").AddComponent<Probe>("z", false);
  });
  Runtime rt;
  rt.SetBuildScenes({"Level"});
  rt.Boot();
  // k1 never gets OnEnable; k2 never wakes, so it gets no OnDestroy; the next object goes on.
  EXPECT_EQ(Take(), (Lines{"k1:Awake", "k1:OnDestroy", "z:Awake", "z:OnEnable"}));
  // The second step shows that Start comes once and that nothing of O turns up late.
  rt.StepFrames(2, 0.02f);
  EXPECT_EQ(Take(), (Lines{"z:Start"}));
  EXPECT_EQ(rt.FindByName("O"), nullptr);
  EXPECT_EQ(rt.GetActiveScene().rootCount(), 1);
}

TEST_F(Destruction, DestroyingAnObjectDestroysItsComponentsAndDescendants) {
  Runtime rt;
  auto& p = rt.CreateObject("P");
  auto& c = rt.CreateObject("C");
  auto& g = rt.CreateObject("G");
  auto& s = rt.CreateObject("S");
  c.transform().SetParent(&p.transform());
  g.transform().SetParent(&c.transform());
  p.AddComponent<Probe>("p1", false);
  p.AddComponent<Probe>("p2", false);
  auto& cp = c.AddComponent<Probe>("c", false);
  g.AddComponent<Probe>("g", false);
  s.AddComponent<Probe>("s", false);
  Ref<SceneObject> cRef(c), gRef(g);
  Ref<Probe> cpRef(cp);
  const int before = rt.LiveObjectCount();
  Take();

  rt.DestroyImmediate(&p);
  // Parents come before children, and within one object every OnDisable comes before the first
  // OnDestroy, as p1 and p2 show.
  EXPECT_EQ(Take(), (Lines{"p1:OnDisable", "p2:OnDisable", "p1:OnDestroy", "p2:OnDestroy", "c:OnDisable",
                           "c:OnDestroy", "g:OnDisable", "g:OnDestroy"}));
  EXPECT_EQ(cRef, nullptr);
  EXPECT_EQ(gRef, nullptr);
  EXPECT_EQ(cpRef, nullptr);
  // The count covers scene objects, not components: P, C and G make three, although four probes go
  // with them.
  EXPECT_EQ(rt.LiveObjectCount(), before - 3);
  EXPECT_EQ(rt.FindAll<Probe>().size(), 1u);
  rt.Step(0.02f);
  // S had not been stepped yet, so its Start arrives now, untouched by the destruction of the
  // others.
  EXPECT_EQ(Take(), (Lines{"s:Start"}));
}

TEST_F(Destruction, DestroyingOneComponentLeavesTheObjectAndItsOtherComponents) {
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "immediate" : "deferred");
    Runtime rt;
    auto& o = rt.CreateObject("O");
    o.AddComponent<Probe>("keep");
    // A type other than Probe, so that GetComponent can ask for this component alone.
    auto& gone = o.AddComponent<Marker>("gone", true);
    rt.Step(0.02f);
    Take();
    if (immediate) rt.DestroyImmediate(&gone);
    else rt.Destroy(&gone);
    // An immediate destroy hides the component at once; after a deferred one it is still found
    // until the frame has ended.
    EXPECT_EQ(o.GetComponent<Marker>() == nullptr, immediate);
    rt.Step(0.02f);
    // In the deferred case the component lives through one more full frame, and its OnDisable and
    // OnDestroy follow the last OnGui.
    Lines expected = immediate ? Lines{"gone:OnDisable", "gone:OnDestroy", "keep:Update", "keep:LateUpdate",
                                       "keep:OnGui"}
                               : Lines{"keep:Update", "gone:Update", "keep:LateUpdate", "gone:LateUpdate",
                                       "keep:OnGui", "gone:OnGui", "gone:OnDisable", "gone:OnDestroy"};
    EXPECT_EQ(Take(), expected);
    EXPECT_EQ(o.GetComponent<Marker>(), nullptr);
    EXPECT_TRUE(o.IsAlive());
  }
}

TEST_F(Destruction, RepeatedDestroyRequestsDestroyOnce) {
  Runtime rt;
  auto& o = rt.CreateObject("O");
  o.AddComponent<Probe>("x", false);
  Take();
  // Two deferred requests, two immediate ones and the end of a frame all aim at the same object,
  // yet its callbacks may appear only once.
  rt.Destroy(&o);
  rt.Destroy(&o);
  EXPECT_TRUE(rt.IsPendingDestroy(&o));
  rt.DestroyImmediate(&o);
  // The object can still be named here because its memory is kept until the end of the frame.
  rt.DestroyImmediate(&o);
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (Lines{"x:OnDisable", "x:OnDestroy"}));
}

TEST_F(Destruction, TransformCannotBeDestroyedOnItsOwn) {
  Runtime rt;
  auto& o = rt.CreateObject("O");
  engine::LogCapture log;
  // The refusal shows as a logged error, and both the object and its transform must stay alive.
  rt.DestroyImmediate(&o.transform());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't destroy Transform component of 'O'."));
  EXPECT_TRUE(o.IsAlive());
  EXPECT_TRUE(o.transform().IsAlive());
}

TEST_F(Destruction, WeakReferenceReadsNoneAfterDestructionWhileRawIdentityStillHolds) {
  Runtime rt;
  auto& o = rt.CreateObject("O");
  auto& p = o.AddComponent<Probe>("p", false);
  auto& other = rt.CreateObject("Other").AddComponent<Probe>("q", false);
  // One reference is made from an object and the other from a pointer; both must compare equal.
  Ref<Probe> a(p), b(&p);
  Ref<engine::Component> asBase(a);
  Ref<Probe> toOther(other);
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a != toOther);
  EXPECT_EQ(asBase.As<Probe>().Get(), &p);
  // As checks the real type, so asking a Probe for a Marker gives none.
  EXPECT_EQ(asBase.As<Marker>().Get(), nullptr);
  EXPECT_TRUE(p.Is<engine::Component>());
  EXPECT_FALSE(p.Is<Marker>());

  rt.DestroyImmediate(&o);
  rt.DestroyImmediate(&other.sceneObject());
  // Engine comparison: destroyed objects equal none and each other.
  EXPECT_TRUE(a == nullptr);
  EXPECT_EQ(a.Get(), nullptr);
  EXPECT_FALSE(static_cast<bool>(a));
  // These two were unequal while their probes lived; now both read as none, which makes them
  // equal.
  EXPECT_TRUE(a == toOther);
  // Raw identity tells them apart.
  EXPECT_TRUE(a.SameIdentity(b));
  EXPECT_TRUE(a.SameIdentity(asBase));
  EXPECT_FALSE(a.SameIdentity(toOther));
  EXPECT_TRUE(Ref<Probe>().SameIdentity(Ref<Probe>(nullptr)));
  rt.Step(0.02f);  // the memory is released at the end of the frame; references stay safe
  EXPECT_EQ(a.Get(), nullptr);
  EXPECT_EQ(a.Raw(), nullptr);
  // Raw() has become null by now, yet the identity still matches, so it does not rest on the
  // pointer that Raw() returns.
  EXPECT_TRUE(a.SameIdentity(b));
}

}  // namespace
}  // namespace coretest
