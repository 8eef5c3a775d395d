// The scene singleton base: lazy lookup, registration, duplicates, destroyed registrations.
#include "foundation/Singleton.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/tests/Journal.h"

namespace {

using coretest::Note;
using coretest::Probe;
using coretest::Take;
using engine::LogCapture;
using engine::LogLevel;
using engine::Ref;
using engine::Runtime;
using engine::SceneObject;
using engine::SceneRegistry;
using Lines = std::vector<std::string>;

// Journal entries carry the label, so tests can tell copies apart. Both overridden hooks write
// their entry first and then call the base, so whatever the base does, such as initialising or
// destroying a copy, shows up after the entry.
class TestManager : public game::Singleton<TestManager> {
 public:
  explicit TestManager(std::string label = "mgr") : label(std::move(label)) {}
  std::string label;
  int initCount = 0;

 protected:
  // Runs on the registered instance, which need not be the one waking: when a copy asks for
  // re-initialisation the first instance is initialised again and its count goes from 1 to 2.
  void InitializeSingleton() override {
    ++initCount;
    Note(label + ":InitializeSingleton");
  }
  void Awake() override {
    Note(label + ":Awake");
    Singleton::Awake();
  }
  void OnDestroy() override {
    Note(label + ":OnDestroy");
    Singleton::OnDestroy();
  }
};

// A singleton type no test ever adds to an object, so a lookup of it has nothing to find.
class NeverPlaced : public game::Singleton<NeverPlaced> {};

// Uses its own instance while it is being initialised.
class SelfUser : public game::Singleton<SelfUser> {
 public:
  // Turns true only if the hook ran and the registration was already in place by then.
  bool sawItself = false;

 protected:
  void InitializeSingleton() override { sawItself = &Instance() == this && IsInstanceSet(); }
};

const std::string kDuplicateError = "More than one TestManager component found in the scene!";
const std::string kMissingError = "No TestManager found in the scene!";

class SingletonTest : public coretest::EngineTest {};

// Asks IsInstanceSet first because Instance raises when it finds nothing. The check itself does
// not search, so an unregistered copy in the scene still gives "none".
std::string InstanceLabel() { return TestManager::IsInstanceSet() ? TestManager::Instance().label : "none"; }

// The manager is looked up while it exists but has not woken. The lookup must register and
// initialise it on the spot, so InitializeSingleton comes before mgr:Awake, and the later Awake
// must not initialise it again.
TEST_F(SingletonTest, LookupBeforeTheCreationHookRegistersAndInitialisesOnce) {
  struct Case {
    const char* name;
    bool fromBuilder;  // else from an earlier object's creation hook
    Lines expected;
  };
  const Case cases[] = {
      {"from an earlier object's creation hook", false,
       {"early:Awake", "mgr:InitializeSingleton", "instance=mgr", "early:OnEnable", "mgr:Awake"}},
      {"from the scene builder", true,
       {"mgr:InitializeSingleton", "instance=mgr", "early:Awake", "early:OnEnable", "mgr:Awake"}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    // Empties the journal, so entries from the previous case cannot reach this comparison.
    Take();
    SceneRegistry::Register("Town", [fromBuilder = tc.fromBuilder] {
      auto& early = SceneObject::Create("Early").AddComponent<Probe>("early", false);
      auto lookup = [](Probe&) { Note("instance=" + TestManager::Instance().label); };
      // Early is created before Manager, so its Awake runs while the manager is still asleep. In
      // the builder case the lookup comes even sooner, before any object wakes, which is why its
      // entries precede early:Awake.
      if (!fromBuilder) early.on["Awake"] = lookup;
      SceneObject::Create("Manager").AddComponent<TestManager>();
      if (fromBuilder) lookup(early);
    });
    Runtime rt;
    rt.SetBuildScenes({"Town"});
    rt.Boot();
    rt.StepFrames(2, 0.02f);
    Lines journal = Take();
    // Stepping frames is needed for the HasStarted check below; the probe's Start entry is a
    // by-product and is left out of the expected order.
    std::erase(journal, "early:Start");
    EXPECT_EQ(journal, tc.expected);
    TestManager& m = TestManager::Instance();
    EXPECT_EQ(m.initCount, 1);
    EXPECT_TRUE(m.HasStarted());  // a normal life after the early lookup
    EXPECT_EQ(m.sceneObject().scene(), rt.PersistentScene());  // kept alive by default
  }
}

// The first instance stays registered in all four rows. One flag of the waking copy decides
// whether the first is initialised again (count 2 instead of 1), the other whether the copy is
// destroyed silently or stays with one error logged.
TEST_F(SingletonTest, DuplicateFollowsItsOwnFlags) {
  struct Case {
    bool reinitializeOnDuplicate;
    bool destroyIfDuplicate;
    int registeredInits;
    bool duplicateSurvives;
    Lines errors;
  };
  const Case cases[] = {
      {true, true, 2, false, {}},
      {false, true, 1, false, {}},
      {true, false, 2, true, {kDuplicateError}},
      {false, false, 1, true, {kDuplicateError}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(std::string("reinitialize=") + (tc.reinitializeOnDuplicate ? "1" : "0") +
                 " destroy=" + (tc.destroyIfDuplicate ? "1" : "0"));
    Take();
    Runtime rt;
    // The object is active, so this instance wakes and registers inside AddComponent and already
    // has an initCount of 1 when the copy arrives.
    auto& first = rt.CreateObject("First").AddComponent<TestManager>("first");
    // The registered instance's flags are the opposite: only the waking copy's flags count.
    first.reinitializeOnDuplicate = !tc.reinitializeOnDuplicate;
    first.destroyIfDuplicate = !tc.destroyIfDuplicate;

    auto& second = rt.CreateObject("Second");
    // Kept inactive so the copy's flags are in place before its Awake reads them.
    second.SetActive(false);
    auto& copy = second.AddComponent<TestManager>("copy");
    copy.reinitializeOnDuplicate = tc.reinitializeOnDuplicate;
    copy.destroyIfDuplicate = tc.destroyIfDuplicate;
    second.AddComponent<Probe>("neighbour", false);
    // The activation below may destroy the object, so survival is read through this reference
    // comparing equal to null, and the copy's ID is fetched beforehand.
    Ref<SceneObject> secondRef(second);
    const int copyId = copy.GetInstanceID();
    LogCapture log;
    second.SetActive(true);  // the copy wakes

    EXPECT_EQ(first.initCount, tc.registeredInits);
    EXPECT_EQ(secondRef != nullptr, tc.duplicateSurvives);  // destroyed inside the call, not at frame end
    EXPECT_EQ(log.Texts(LogLevel::Error), tc.errors);
    EXPECT_EQ(log.Count(LogLevel::Info) + log.Count(LogLevel::Warning), 0);
    if (!tc.errors.empty()) {
      EXPECT_EQ(log.Entries().back().contextId, copyId);
    }
    EXPECT_EQ(&TestManager::Instance(), &first);
    Lines journal = Take();
    EXPECT_EQ(journal.front(), "first:Awake");
    // A destroyed copy's later neighbour never wakes; a surviving copy's does.
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "neighbour:Awake") != journal.end(), tc.duplicateSurvives);
    // The copy may be touched only if it survived. Its count stays 0 because re-initialisation
    // goes to the registered instance.
    if (tc.duplicateSurvives) {
      EXPECT_EQ(copy.initCount, 0);
    }
    rt.Step(0.02f);
    EXPECT_EQ(&TestManager::Instance(), &first);
  }
}

// Covers both ways of destroying the registered manager. In each, the registration must read as
// unset even before the manager's own OnDestroy, and a new lookup that finds nothing must raise.
TEST_F(SingletonTest, DestroyedRegistrationReadsAsNotSetAndTheNextLookupSearchesAgain) {
  for (bool immediate : {true, false}) {
    SCOPED_TRACE(immediate ? "destroyed at once" : "destroyed at the end of the frame");
    Take();
    Runtime rt;
    auto& host = rt.CreateObject("Host");
    // Destroyed with the manager, before the manager's own destruction hook runs.
    auto& neighbour = host.AddComponent<Probe>("neighbour", false);
    neighbour.on["OnDestroy"] = [](Probe&) {
      Note(std::string("set=") + (TestManager::IsInstanceSet() ? "1" : "0"));
    };
    host.AddComponent<TestManager>("first");
    EXPECT_TRUE(TestManager::IsInstanceSet());
    Take();
    if (immediate) {
      rt.DestroyImmediate(&host);
    } else {
      rt.Destroy(&host);
      EXPECT_TRUE(TestManager::IsInstanceSet());  // still there until the frame ends
      rt.Step(0.02f);
      // Only the deferred path runs a frame before the destruction, which gives the probe a Start
      // entry. Removing it lets both paths share one expected list.
      std::erase(coretest::Journal(), "neighbour:Start");
    }
    EXPECT_EQ(Take(), (Lines{"neighbour:OnDisable", "neighbour:OnDestroy", "set=0", "first:OnDestroy"}));
    EXPECT_FALSE(TestManager::IsInstanceSet());
    LogCapture log;
    // A plain try block is used because the message is compared as well as the exception type.
    try {
      TestManager::Instance();
      ADD_FAILURE() << "Instance must raise when nothing is left";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), kMissingError);
    }
    EXPECT_TRUE(log.Entries().empty());  // raised, not logged
    EXPECT_FALSE(TestManager::IsInstanceSet());
  }
}

// A copy that was tolerated as a duplicate is never registered on waking. Once the first is gone
// IsInstanceSet is false although the copy is alive, and only Instance searches, registers and
// initialises it.
TEST_F(SingletonTest, LookupAfterTheRegisteredOneIsGoneFindsAnUnregisteredCopy) {
  Runtime rt;
  auto& first = rt.CreateObject("First").AddComponent<TestManager>("first");
  auto& second = rt.CreateObject("Second");
  second.SetActive(false);
  auto& copy = second.AddComponent<TestManager>("copy");
  copy.destroyIfDuplicate = false;
  copy.reinitializeOnDuplicate = false;
  second.SetActive(true);
  rt.DestroyImmediate(&first.sceneObject());
  EXPECT_FALSE(TestManager::IsInstanceSet());
  Take();
  EXPECT_EQ(&TestManager::Instance(), &copy);
  EXPECT_EQ(Take(), (Lines{"copy:InitializeSingleton"}));
  EXPECT_EQ(copy.initCount, 1);
  // Registration through a lookup also moves the object to the persistent scene, just as
  // registration on waking does.
  EXPECT_EQ(copy.sceneObject().scene(), rt.PersistentScene());
}

TEST_F(SingletonTest, IsInstanceSetOnATypeNeverPlacedIsFalseWithoutLogOrRaise) {
  LogCapture log;
  EXPECT_FALSE(NeverPlaced::IsInstanceSet());  // no runtime at all
  {
    // The braces end this runtime before the next one is created. A TestManager is present to show
    // that registrations are kept per type.
    Runtime rt;
    rt.CreateObject("Something").AddComponent<TestManager>();
    EXPECT_FALSE(NeverPlaced::IsInstanceSet());
    rt.Step(0.02f);
    EXPECT_FALSE(NeverPlaced::IsInstanceSet());
  }
  EXPECT_TRUE(log.Entries().empty());
  Runtime rt;
  EXPECT_THROW(NeverPlaced::Instance(), std::runtime_error);
}

// Loads the same scene twice. With the flag on, mgr#1 outlives the load and is initialised again
// by mgr#2, which then goes; with it off, mgr#1 dies with its scene and mgr#2 registers afresh.
TEST_F(SingletonTest, SceneLoadedAgainKeepsOneManager) {
  struct Case {
    const char* name;
    bool dontDestroyOnLoad;
    Lines expected;  // from the second load's end of frame
  };
  const Case cases[] = {
      // The whole first object lives on; the copy's object goes with its neighbour unwoken.
      {"kept alive: the copy re-initialises the first and destroys itself", true,
       {"mgr#2:Awake", "mgr#1:InitializeSingleton", "mgr#2:OnDestroy", "managers=1"}},
      {"living with its scene: the copy in the next scene registers itself", false,
       {"probe#1:OnDisable", "mgr#1:OnDestroy", "probe#1:OnDestroy", "mgr#2:Awake", "mgr#2:InitializeSingleton",
        "probe#2:Awake", "probe#2:OnEnable", "managers=1"}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    Take();
    int built = 0;
    SceneRegistry::Register("Town", [&built, keep = tc.dontDestroyOnLoad] {
      const std::string n = std::to_string(++built);
      auto& o = SceneObject::Create("Managers");
      // The flag can be set after AddComponent here because objects made by a scene builder wake
      // only after the builder has returned.
      o.AddComponent<TestManager>("mgr#" + n).dontDestroyOnLoad = keep;
      o.AddComponent<Probe>("probe#" + n, false);
    });
    Runtime rt;
    rt.sceneLoaded.Add([](engine::Scene, engine::LoadSceneMode) {
      Note("managers=" + std::to_string(Runtime::Current().FindAll<TestManager>().size()));
    });
    rt.SetBuildScenes({"Town"});
    rt.Boot();
    rt.Step(0.02f);
    // Valid after the reload only when the manager is kept alive, so it is read again only in that
    // branch.
    TestManager& first = TestManager::Instance();
    Take();
    LogCapture log;
    // The load takes effect during the next Step, so the expected entries all come from that
    // frame.
    rt.LoadScene("Town");
    rt.Step(0.02f);
    EXPECT_EQ(Take(), tc.expected);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(InstanceLabel(), tc.dontDestroyOnLoad ? "mgr#1" : "mgr#2");
    if (tc.dontDestroyOnLoad) {
      EXPECT_EQ(first.initCount, 2);  // the same object, initialised again
    }
    EXPECT_EQ(TestManager::Instance().initCount, tc.dontDestroyOnLoad ? 2 : 1);
  }
}

// The registration must be complete before InitializeSingleton is called; otherwise Instance
// inside the hook would not lead back to the same object.
TEST_F(SingletonTest, InitialisationSeesItsOwnRegistration) {
  Runtime rt;
  auto& user = rt.CreateObject("User").AddComponent<SelfUser>();
  EXPECT_TRUE(user.sawItself);
}

}  // namespace
