// Look-ups by type and tag across the hierarchy and the loaded scenes.
#include <gtest/gtest.h>

#include "Journal.h"

namespace coretest {
namespace {

using engine::LoadSceneMode;
using engine::Runtime;
using engine::SceneObject;
using engine::SceneRegistry;
using Lines = std::vector<std::string>;

// Builds small hierarchies and scenes, asks for components and objects by type, name or tag, and
// compares what comes back with the expected labels. Results are turned into strings first, so a
// missing object reads "none" in a failure message. Where callback order matters, the components
// write to a journal that Take() hands over and empties. The look-ups differ in whether they count
// inactive objects, so many cases deactivate part of a tree between checks.
class Lookup : public EngineTest {};

template <class T>
Lines Labels(const std::vector<T*>& found) {
  // Keeps the order of the input, so comparing the result also checks the search order.
  Lines out;
  for (auto* f : found) out.push_back(f ? f->label : "none");
  return out;
}
template <class T>
std::string Label(const T* found) {
  return found ? found->label : "none";
}

// Children keep the order of these calls, which the depth-first expectations rely on.
SceneObject& Child(SceneObject& parent, const std::string& name) {
  auto& c = SceneObject::Create(name);
  c.transform().SetParent(&parent.transform());
  return c;
}

TEST_F(Lookup, FindFirstFindsAComponentOfTheSceneBeingBuiltBeforeItsAwake) {
  SceneRegistry::Register("Level", [] {
    auto& finder = SceneObject::Create("Finder").AddComponent<Probe>("finder", false);
    // Hooking after AddComponent is early enough, because Awake runs only once the builder has
    // returned and both objects exist.
    finder.on["Awake"] = [](Probe&) {
      Marker* target = Runtime::Current().FindFirst<Marker>();
      Note("found=" + Label(target) + " awoken=" + (target && target->HasAwoken() ? "1" : "0"));
    };
    SceneObject::Create("Target").AddComponent<Marker>("target");
  });
  Runtime rt;
  rt.SetBuildScenes({"Level"});
  rt.Boot();
  // Callbacks go object by object: Finder is awoken and enabled before Target is awoken, hence
  // awoken=0.
  EXPECT_EQ(Take(), (Lines{"finder:Awake", "found=target awoken=0", "finder:OnEnable", "target:Awake",
                           "target:OnEnable"}));
}

TEST_F(Lookup, ObjectKeptAliveWhileItsSceneIsBeingBuiltStillGetsItsCallbacks) {
  // A builder that looks up a manager and keeps it alive moves it out of the scene before the
  // scene's creation pass; it must still be created, enabled and started like its neighbours.
  SceneRegistry::Register("Level", [] {
    SceneObject::Create("Before").AddComponent<Probe>("before", false);
    SceneObject::Create("Kept").AddComponent<Marker>("kept");
    // The look-up is dereferenced unchecked, so the Marker has to be added before this line.
    Runtime::Current().KeepAliveAcrossLoads(Runtime::Current().FindFirst<Marker>()->sceneObject());
    SceneObject::Create("After").AddComponent<Probe>("after", false);
  });
  Runtime rt;
  rt.SetBuildScenes({"Level"});
  rt.Boot();
  // Kept holds its creation place between its neighbours although it has already left the scene.
  EXPECT_EQ(Take(), (Lines{"before:Awake", "before:OnEnable", "kept:Awake", "kept:OnEnable", "after:Awake",
                           "after:OnEnable"}));
  EXPECT_EQ(rt.FindByName("Kept")->scene(), rt.PersistentScene());
  rt.Step(0.02f);
  EXPECT_EQ(Take(), (Lines{"before:Start", "kept:Start", "after:Start"}));
}

TEST_F(Lookup, FindAllGoesSceneBySceneRootByRootDepthFirstIncludingInactive) {
  SceneRegistry::Register("First", [] {
    auto& r1 = SceneObject::Create("R1");
    r1.AddComponent<Marker>("r1");
    auto& r1a = Child(r1, "R1a");
    r1a.AddComponent<Marker>("r1a");
    Child(r1a, "R1a1").AddComponent<Marker>("r1a1");
    // Also hides R1a1, which is inactive through its parent though never switched off itself.
    r1a.SetActive(false);
    Child(r1, "R1b").AddComponent<Marker>("r1b");
    auto& r2 = SceneObject::Create("R2");
    r2.AddComponent<Marker>("r2");
    r2.AddComponent<Marker>("r2second");
  });
  SceneRegistry::Register("Second", [] { SceneObject::Create("S1").AddComponent<Marker>("s1"); });
  Runtime rt;
  rt.SetBuildScenes({"First", "Second"});
  rt.Boot();
  rt.LoadSceneAsync("Second", LoadSceneMode::Additive);
  // The look-ups below expect s1, so the additive load has to be complete after this one step.
  rt.Step(0.02f);
  auto& kept = rt.CreateObject("K");
  kept.AddComponent<Marker>("k");
  rt.KeepAliveAcrossLoads(kept);
  // The persistent scene is searched after the loaded scenes.
  EXPECT_EQ(Labels(rt.FindAll<Marker>()), (Lines{"r1", "r1a", "r1a1", "r1b", "r2", "r2second", "s1", "k"}));
  // Passing false drops r1a and, through its parent, r1a1.
  EXPECT_EQ(Labels(rt.FindAll<Marker>(false)), (Lines{"r1", "r1b", "r2", "r2second", "s1", "k"}));
  EXPECT_EQ(Label(rt.FindFirst<Marker>()), "r1");
  rt.FindByName("R1")->SetActive(false);
  // FindFirst without an argument skips inactive objects, while FindAll without one includes them.
  // With R1 off, r1 and r1b are both out, leaving r2.
  EXPECT_EQ(Label(rt.FindFirst<Marker>()), "r2");
  rt.FindByName("R2")->SetActive(false);
  EXPECT_EQ(Label(rt.FindFirst<Marker>()), "s1");
}

TEST_F(Lookup, HierarchyLookupsRespectTheActiveStateUnlessAskedToIncludeInactive) {
  Runtime rt;
  auto& root = rt.CreateObject("Root");
  root.AddComponent<Probe>("root", false);  // a Probe but no Marker
  auto& a = Child(root, "A");
  a.AddComponent<Marker>("a");
  auto& a1 = Child(a, "A1");
  a1.AddComponent<Marker>("a1");
  // Switches off both a and a1, so b is the only active Marker left.
  a.SetActive(false);
  Child(root, "B").AddComponent<Marker>("b");
  auto& bare = Child(root, "C");

  struct Case {
    const char* name;
    std::string got;
    std::string expected;
  };
  // The look-ups run while this array is built, so the tree must be complete by here.
  const Case cases[] = {
      {"in children, active only", Label(root.GetComponentInChildren<Marker>()), "b"},
      {"in children, inactive too", Label(root.GetComponentInChildren<Marker>(true)), "a"},
      {"in children finds itself first", Label(root.GetComponentInChildren<Probe>()), "root"},
      {"in parent from an inactive object", Label(a1.GetComponentInParent<Marker>()), "none"},
      {"in parent, inactive too, itself first", Label(a1.GetComponentInParent<Marker>(true)), "a1"},
      {"in parent reaches the root", Label(bare.GetComponentInParent<Probe>()), "root"},
      {"subclass found as its base", Label(rt.FindByName("B")->GetComponent<Probe>()), "b"},
      {"base not found as a subclass", Label(root.GetComponent<Marker>()), "none"},
  };
  for (const auto& tc : cases) EXPECT_EQ(tc.got, tc.expected) << tc.name;
  EXPECT_EQ(Labels(root.GetComponentsInChildren<Marker>()), (Lines{"b"}));
  EXPECT_EQ(Labels(root.GetComponentsInChildren<Marker>(true)), (Lines{"a", "a1", "b"}));
}

TEST_F(Lookup, FindWithTagReturnsTheFirstActiveTaggedObject) {
  Runtime rt;
  auto& hidden = rt.CreateObject("Hidden");
  hidden.SetTag("Player");
  // Hidden was created first and would be the answer if inactive objects counted.
  hidden.SetActive(false);
  auto& first = rt.CreateObject("First");
  first.SetTag("Player");
  auto& second = rt.CreateObject("Second");
  second.SetTag("Player");
  rt.CreateObject("Other").SetTag("Enemy");

  EXPECT_EQ(rt.FindWithTag("Player"), &first);
  // Asserts rather than expects, because the next line indexes element 1.
  ASSERT_EQ(rt.FindAllWithTag("Player").size(), 2u);
  EXPECT_EQ(rt.FindAllWithTag("Player")[1], &second);
  EXPECT_EQ(rt.FindWithTag("Nobody"), nullptr);
  EXPECT_TRUE(first.CompareTag("Player"));
  EXPECT_EQ(rt.CreateObject("Fresh").tag(), "Untagged");
  // Takes effect at once, with no step needed; `first` dangles from here on.
  rt.DestroyImmediate(&first);
  EXPECT_EQ(rt.FindWithTag("Player"), &second);
}

TEST_F(Lookup, ShortTypeNamesDropTheNamespace) {
  EXPECT_EQ(engine::TypeName<Marker>(), "Marker");
  EXPECT_EQ(engine::TypeName<engine::SceneObject>(), "SceneObject");
  // A type local to a function checks that the enclosing function's scope is dropped too, not just
  // namespaces.
  struct Local {};
  EXPECT_EQ(engine::ShortTypeName(typeid(Local)), "Local");
}

}  // namespace
}  // namespace coretest
