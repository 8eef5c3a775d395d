// The per-frame passes (Update, LateUpdate, OnGui): who is called, in which order, and what a
// change made in the middle of a pass does to the rest of the frame.
#include <gtest/gtest.h>

#include "Journal.h"

namespace coretest {
namespace {

using engine::Runtime;
using engine::SceneObject;
using engine::SceneRegistry;
using Lines = std::vector<std::string>;

class FramePasses : public EngineTest {};

// Components that override only some of the per-frame callbacks, directly or through a base.
class UpdateOnly : public engine::Component {
 public:
  explicit UpdateOnly(std::string label) : label(std::move(label)) {}
  std::string label;

 protected:
  void Update() override { Note(label + ":Update"); }
};

class LateOnly : public engine::Component {
 public:
  explicit LateOnly(std::string label) : label(std::move(label)) {}
  std::string label;

 protected:
  void LateUpdate() override { Note(label + ":LateUpdate"); }
};

class GuiOnly : public engine::Component {
 public:
  explicit GuiOnly(std::string label) : label(std::move(label)) {}
  std::string label;

 private:
  void OnGui() override { Note(label + ":OnGui"); }  // a private override counts as well
};

class DerivedFromUpdateOnly : public UpdateOnly {
 public:
  using UpdateOnly::UpdateOnly;
};

// The override a pass calls is looked up once per component: it must be the final one, also
// when the component's base sits after another base in the object, or when an override builds
// on the one it replaces.
struct OtherBase {
  virtual ~OtherBase() = default;
  virtual void Unrelated() {}
  std::string padding = "other base first";
};

class SecondBase : public OtherBase, public engine::Component {
 public:
  explicit SecondBase(std::string label) : label(std::move(label)) {}
  std::string label;

 protected:
  void Update() override { Note(label + ":Update"); }
  void OnGui() override { Note(label + ":OnGui"); }
};

class Layered : public UpdateOnly {
 public:
  using UpdateOnly::UpdateOnly;

 protected:
  void Update() override {
    UpdateOnly::Update();
    Note(label + ":Update again");
  }
  void LateUpdate() override { Note(label + ":LateUpdate"); }
};

// Overrides nothing per frame, but reports its start.
class Quiet : public engine::Component {
 protected:
  void Start() override { Note("quiet:Start"); }
};

// Five probes A..E, one object each, created in that order; all started after the first frame.
struct Row {
  Runtime rt;
  std::vector<SceneObject*> objects;
  std::vector<Probe*> probes;

  Row() {
    for (const char* name : {"a", "b", "c", "d", "e"}) {
      SceneObject& o = rt.CreateObject(name);
      objects.push_back(&o);
      probes.push_back(&o.AddComponent<Probe>(name));
    }
    rt.Step(0.02f);
  }
  Probe& operator[](char name) { return *probes.at(static_cast<std::size_t>(name - 'a')); }
  SceneObject& object(char name) { return *objects.at(static_cast<std::size_t>(name - 'a')); }
};

struct MidPassCase {
  const char* name;
  std::function<void(Row&)> prepare;     // before the frame
  const char* pass;                      // the callback of `b` that acts
  std::function<void(Row&)> act;         // run from b's callback, once
  Lines expected;                        // the frame's journal
};

TEST_F(FramePasses, ChangesDuringAPassReachOnlyTheComponentsNotYetVisited) {
  const MidPassCase cases[] = {
      {"a later component disabled is skipped for the rest of the frame", nullptr, "Update",
       [](Row& r) { r['d'].SetEnabled(false); },
       {"a:Update", "b:Update", "d:OnDisable", "c:Update", "e:Update", "a:LateUpdate", "b:LateUpdate",
        "c:LateUpdate", "e:LateUpdate", "a:OnGui", "b:OnGui", "c:OnGui", "e:OnGui"}},
      {"an earlier component disabled keeps its visit of this pass only", nullptr, "Update",
       [](Row& r) { r['a'].SetEnabled(false); },
       {"a:Update", "b:Update", "a:OnDisable", "c:Update", "d:Update", "e:Update", "b:LateUpdate", "c:LateUpdate",
        "d:LateUpdate", "e:LateUpdate", "b:OnGui", "c:OnGui", "d:OnGui", "e:OnGui"}},
      {"the acting component disables itself", nullptr, "Update", [](Row& r) { r['b'].SetEnabled(false); },
       {"a:Update", "b:Update", "b:OnDisable", "c:Update", "d:Update", "e:Update", "a:LateUpdate", "c:LateUpdate",
        "d:LateUpdate", "e:LateUpdate", "a:OnGui", "c:OnGui", "d:OnGui", "e:OnGui"}},
      {"a later started component enabled again is visited in this pass",
       [](Row& r) { r['d'].SetEnabled(false); }, "Update", [](Row& r) { r['d'].SetEnabled(true); },
       {"a:Update", "b:Update", "d:OnEnable", "c:Update", "d:Update", "e:Update", "a:LateUpdate", "b:LateUpdate",
        "c:LateUpdate", "d:LateUpdate", "e:LateUpdate", "a:OnGui", "b:OnGui", "c:OnGui", "d:OnGui", "e:OnGui"}},
      {"an earlier started component enabled again waits for the next pass",
       [](Row& r) { r['a'].SetEnabled(false); }, "Update", [](Row& r) { r['a'].SetEnabled(true); },
       {"b:Update", "a:OnEnable", "c:Update", "d:Update", "e:Update", "a:LateUpdate", "b:LateUpdate", "c:LateUpdate",
        "d:LateUpdate", "e:LateUpdate", "a:OnGui", "b:OnGui", "c:OnGui", "d:OnGui", "e:OnGui"}},
      {"a later component disabled and enabled again is visited once", nullptr, "Update",
       [](Row& r) {
         r['d'].SetEnabled(false);
         r['d'].SetEnabled(true);
       },
       {"a:Update", "b:Update", "d:OnDisable", "d:OnEnable", "c:Update", "d:Update", "e:Update", "a:LateUpdate",
        "b:LateUpdate", "c:LateUpdate", "d:LateUpdate", "e:LateUpdate", "a:OnGui", "b:OnGui", "c:OnGui", "d:OnGui",
        "e:OnGui"}},
      {"a later object deactivated in LateUpdate misses its LateUpdate and OnGui", nullptr, "LateUpdate",
       [](Row& r) { r.object('c').SetActive(false); },
       {"a:Update", "b:Update", "c:Update", "d:Update", "e:Update", "a:LateUpdate", "b:LateUpdate", "c:OnDisable",
        "d:LateUpdate", "e:LateUpdate", "a:OnGui", "b:OnGui", "d:OnGui", "e:OnGui"}},
      {"a later object reactivated in LateUpdate gets its LateUpdate and OnGui",
       [](Row& r) { r.object('e').SetActive(false); }, "LateUpdate", [](Row& r) { r.object('e').SetActive(true); },
       {"a:Update", "b:Update", "c:Update", "d:Update", "a:LateUpdate", "b:LateUpdate", "e:OnEnable",
        "c:LateUpdate", "d:LateUpdate", "e:LateUpdate", "a:OnGui", "b:OnGui", "c:OnGui", "d:OnGui", "e:OnGui"}},
      {"a later component destroyed at once is never visited again", nullptr, "Update",
       [](Row& r) { r.rt.DestroyImmediate(&r['c']); },
       {"a:Update", "b:Update", "c:OnDisable", "c:OnDestroy", "d:Update", "e:Update", "a:LateUpdate",
        "b:LateUpdate", "d:LateUpdate", "e:LateUpdate", "a:OnGui", "b:OnGui", "d:OnGui", "e:OnGui"}},
      {"a later object destroyed at the end of the frame is visited until then", nullptr, "Update",
       [](Row& r) { r.rt.Destroy(&r.object('c')); },
       {"a:Update", "b:Update", "c:Update", "d:Update", "e:Update", "a:LateUpdate", "b:LateUpdate", "c:LateUpdate",
        "d:LateUpdate", "e:LateUpdate", "a:OnGui", "b:OnGui", "c:OnGui", "d:OnGui", "e:OnGui", "c:OnDisable",
        "c:OnDestroy"}},
      {"a component added in OnGui is created at once and visited from the next frame", nullptr, "OnGui",
       [](Row& r) { r.object('a').AddComponent<Probe>("n"); },
       {"a:Update", "b:Update", "c:Update", "d:Update", "e:Update", "a:LateUpdate", "b:LateUpdate", "c:LateUpdate",
        "d:LateUpdate", "e:LateUpdate", "a:OnGui", "b:OnGui", "n:Awake", "n:OnEnable", "c:OnGui", "d:OnGui",
        "e:OnGui"}},
      {"a never started component enabled in Update starts only next frame",
       [](Row& r) {
         auto& late = r.object('e').AddComponent<Probe>("late");
         late.SetEnabled(false);
         Take();
       },
       "Update",
       [](Row& r) { r.object('e').GetComponents<Probe>().back()->SetEnabled(true); },
       {"a:Update", "b:Update", "late:OnEnable", "c:Update", "d:Update", "e:Update", "a:LateUpdate", "b:LateUpdate",
        "c:LateUpdate", "d:LateUpdate", "e:LateUpdate", "a:OnGui", "b:OnGui", "c:OnGui", "d:OnGui", "e:OnGui"}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    Row r;
    if (tc.prepare) tc.prepare(r);
    bool acted = false;
    r['b'].on[tc.pass] = [&](Probe&) {
      if (acted) return;
      acted = true;
      tc.act(r);
    };
    Take();
    r.rt.Step(0.02f);
    EXPECT_EQ(Take(), tc.expected);
  }
}

TEST_F(FramePasses, ComponentsAddedInAwakeOrStartKeepCreationOrder) {
  Runtime rt;
  auto& host = rt.CreateObject("Host");
  host.SetActive(false);
  auto& first = host.AddComponent<Probe>("first");
  first.on["Awake"] = [](Probe& self) { self.sceneObject().AddComponent<Probe>("fromAwake"); };
  first.on["Start"] = [](Probe& self) { self.sceneObject().AddComponent<Probe>("fromStart"); };
  host.AddComponent<Probe>("second");
  host.SetActive(true);
  EXPECT_EQ(Take(), (Lines{"first:Awake", "fromAwake:Awake", "fromAwake:OnEnable", "first:OnEnable",
                           "second:Awake", "second:OnEnable"}));
  rt.Step(0.02f);
  // Added in Start: started in the same frame, after the batch it was added in, and updated too.
  EXPECT_EQ(Take(), (Lines{"fromAwake:Start", "first:Start", "fromStart:Awake", "fromStart:OnEnable",
                           "second:Start", "fromStart:Start", "first:Update", "second:Update", "fromAwake:Update",
                           "fromStart:Update", "first:LateUpdate", "second:LateUpdate", "fromAwake:LateUpdate",
                           "fromStart:LateUpdate", "first:OnGui", "second:OnGui", "fromAwake:OnGui",
                           "fromStart:OnGui"}));
}

TEST_F(FramePasses, EachPassCallsTheComponentsWhoseTypeOverridesItInCreationOrder) {
  Runtime rt;
  auto& o = rt.CreateObject("O");
  o.AddComponent<GuiOnly>("g1");
  o.AddComponent<UpdateOnly>("u1");
  o.AddComponent<Quiet>();
  o.AddComponent<LateOnly>("l1");
  rt.CreateObject("P").AddComponent<DerivedFromUpdateOnly>("du");
  o.AddComponent<Probe>("p", true);
  o.AddComponent<UpdateOnly>("u2");
  auto& tpl = rt.CreateAsset("Tpl");
  tpl.AddComponent<LateOnly>("copied");
  rt.Instantiate(tpl);
  Take();
  rt.StepFrames(2, 0.02f);
  const Lines frame = {"u1:Update", "du:Update", "p:Update", "u2:Update", "l1:LateUpdate", "p:LateUpdate",
                       "copied:LateUpdate", "g1:OnGui", "p:OnGui"};
  Lines expected = {"quiet:Start", "p:Start"};
  expected.insert(expected.end(), frame.begin(), frame.end());
  expected.insert(expected.end(), frame.begin(), frame.end());
  EXPECT_EQ(Take(), expected);
}

TEST_F(FramePasses, EachComponentGetsItsTypesFinalOverrideWhateverItsBaseLayout) {
  Runtime rt;
  auto& o = rt.CreateObject("O");
  o.AddComponent<SecondBase>("second");
  o.AddComponent<Layered>("layered");
  o.AddComponent<UpdateOnly>("plain");
  auto& tpl = rt.CreateAsset("Tpl");
  tpl.AddComponent<SecondBase>("copy");
  rt.Instantiate(tpl);
  Take();
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (Lines{"second:Update", "layered:Update", "layered:Update again", "plain:Update", "copy:Update",
                           "layered:LateUpdate", "second:OnGui", "copy:OnGui"}));
}

TEST_F(FramePasses, OrderHoldsThroughDestructionsAndToggles) {
  // Forty probes; over eight frames half of them are destroyed and the others switched off and on
  // again, before and after enough destructions pile up for the lists to be compacted.
  Runtime rt;
  std::vector<engine::Ref<Probe>> probes;
  for (int i = 0; i < 40; ++i) {
    std::string label = "p" + std::to_string(i);
    probes.emplace_back(rt.CreateObject(label).AddComponent<Probe>(label));
  }
  rt.Step(0.02f);
  std::vector<bool> alive(40, true), enabled(40, true);
  for (int round = 0; round < 8; ++round) {
    for (int i = round; i < 40; i += 7) {
      if (!alive[i]) continue;
      if (i % 2 == 0) {
        rt.DestroyImmediate(&probes[i]->sceneObject());
        alive[i] = false;
      } else {
        enabled[i] = !enabled[i];
        probes[i]->SetEnabled(enabled[i]);
      }
    }
    Take();
    rt.Step(0.02f);
    Lines expected;
    for (const char* pass : {"Update", "LateUpdate", "OnGui"})
      for (int i = 0; i < 40; ++i)
        if (alive[i] && enabled[i]) expected.push_back("p" + std::to_string(i) + ":" + pass);
    EXPECT_EQ(Take(), expected) << "round " << round;
  }
  int live = 0;
  for (bool a : alive) live += a ? 1 : 0;
  EXPECT_EQ(rt.LiveComponentCount(), live);
}

TEST_F(FramePasses, EachComponentKeepsItsOverrideAsNeighboursOfOtherTypesComeAndGo) {
  // Types in blocks of one to four (U plain, L layered): a pass takes the override once for a
  // block of one type. Destroying whole blocks joins the blocks around them when the lists are
  // compacted, and components made later start blocks of their own or lengthen the last one.
  Runtime rt;
  const std::string pattern = "UUULLUUULULLLLUUUULLUL";
  std::vector<engine::Ref<SceneObject>> objects;
  std::string types;
  auto add = [&](char type) {
    const std::string label = std::string(1, type) + std::to_string(types.size());
    SceneObject& o = rt.CreateObject(label);
    if (type == 'U')
      o.AddComponent<UpdateOnly>(label);
    else
      o.AddComponent<Layered>(label);
    objects.emplace_back(&o);
    types += type;
  };
  for (char type : pattern) add(type);
  auto expected = [&] {
    Lines lines;
    for (std::size_t i = 0; i < types.size(); ++i) {
      if (!objects[i]) continue;
      const std::string label = std::string(1, types[i]) + std::to_string(i);
      lines.push_back(label + ":Update");
      if (types[i] == 'L') lines.push_back(label + ":Update again");
    }
    for (std::size_t i = 0; i < types.size(); ++i)
      if (objects[i] && types[i] == 'L') lines.push_back(std::string(1, types[i]) + std::to_string(i) + ":LateUpdate");
    return lines;
  };
  rt.Step(0.02f);
  EXPECT_EQ(Take(), expected());
  // The L blocks at 3-4, 10-13 and 20, and U8: a third of the components.
  for (std::size_t i : {3u, 4u, 8u, 10u, 11u, 12u, 13u, 20u}) rt.DestroyImmediate(objects[i].Get());
  rt.Step(0.02f);
  EXPECT_EQ(Take(), expected()) << "the frame that compacts";
  rt.Step(0.02f);
  EXPECT_EQ(Take(), expected()) << "compacted";
  for (char type : std::string("LLUL")) add(type);
  rt.StepFrames(2, 0.02f);
  const Lines frame = expected();
  Lines two = frame;
  two.insert(two.end(), frame.begin(), frame.end());
  EXPECT_EQ(Take(), two) << "with later ones";
}

class FixedOnly : public engine::Component {
 public:
  explicit FixedOnly(std::string label) : label(std::move(label)) {}
  std::string label;

 protected:
  void FixedUpdate() override { Note(label + ":FixedUpdate"); }
};

// The fixed-step pass (run by the physics world in each fixed step, or by the runtime without one)
// has the same rules: only types that override it, started and enabled, in creation order.
TEST_F(FramePasses, TheFixedStepPassCallsOnlyStartedOverridersInCreationOrder) {
  Runtime rt;
  auto& o = rt.CreateObject("O");
  auto& f1 = o.AddComponent<FixedOnly>("f1");
  o.AddComponent<UpdateOnly>("u");
  rt.CreateObject("P").AddComponent<FixedOnly>("f2");
  auto& tpl = rt.CreateAsset("Tpl");
  tpl.AddComponent<FixedOnly>("copy");
  rt.Instantiate(tpl);
  rt.RunFixedUpdate();
  EXPECT_EQ(Take(), Lines{});  // none has started
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (Lines{"u:Update"}));
  rt.RunFixedUpdate();
  EXPECT_EQ(Take(), (Lines{"f1:FixedUpdate", "f2:FixedUpdate", "copy:FixedUpdate"}));
  f1.SetEnabled(false);
  rt.RunFixedUpdate();
  EXPECT_EQ(Take(), (Lines{"f2:FixedUpdate", "copy:FixedUpdate"}));
  // Without a physics world the runtime runs the pass itself, once per fixed step due.
  rt.Step(0.05f);
  EXPECT_EQ(Take(), (Lines{"f2:FixedUpdate", "copy:FixedUpdate", "f2:FixedUpdate", "copy:FixedUpdate", "u:Update"}));
  rt.Step(0.005f);
  EXPECT_EQ(Take(), (Lines{"u:Update"}));
  rt.Step(1.0f);  // a long frame runs at most eight steps and drops the rest
  EXPECT_EQ(Take().size(), 17u);
  rt.Step(0.02f);
  EXPECT_EQ(Take().size(), 3u);
}

TEST_F(FramePasses, SceneSwitchKeepsOnlyThePersistentComponentsInThePasses) {
  SceneRegistry::Register("One", [] {
    SceneObject::Create("Kept").AddComponent<UpdateOnly>("kept");
    SceneObject::Create("Gone").AddComponent<UpdateOnly>("gone");
    Runtime::Current().KeepAliveAcrossLoads(*Runtime::Current().FindByName("Kept"));
  });
  SceneRegistry::Register("Two", [] { SceneObject::Create("New").AddComponent<UpdateOnly>("new"); });
  Runtime rt;
  rt.SetBuildScenes({"One", "Two"});
  rt.Boot();
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (Lines{"kept:Update", "gone:Update"}));
  rt.LoadScene("Two");
  rt.Step(0.02f);
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (Lines{"kept:Update", "gone:Update", "kept:Update", "new:Update"}));
}

}  // namespace
}  // namespace coretest
