// What ends with a runtime: its services, the process-wide state reset by end hooks, and the log
// switch the game may have turned off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Journal.h"
#include "SameNamedServices.h"

namespace coretest {
namespace {

using engine::Log;
using engine::Runtime;
using Lines = std::vector<std::string>;

// A service without a runtime argument, as plain game state is.
struct Counter {
  int value = 0;
};

// One that takes its runtime and notes when it goes.
struct Owned {
  explicit Owned(Runtime& rt) : frameAtMaking(rt.frameCount()) {}
  ~Owned() { Note("owned service destroyed"); }
  int frameAtMaking;
};

class RuntimeEnd : public EngineTest {};

TEST_F(RuntimeEnd, ServicesAreMadeOnFirstUseAndEachRuntimeHasItsOwn) {
  {
    Runtime first;
    EXPECT_EQ(first.FindService<Counter>(), nullptr);
    first.Service<Counter>().value = 7;
    EXPECT_EQ(&first.Service<Counter>(), first.FindService<Counter>());
    first.Step(0.02f);
    EXPECT_EQ(first.Service<Owned>().frameAtMaking, 1);
    EXPECT_EQ(first.Service<Counter>().value, 7);
  }
  EXPECT_EQ(Take(), (Lines{"owned service destroyed"}));
  Runtime second;
  EXPECT_EQ(second.Service<Counter>().value, 0);
}

// Asks for the counter while it goes, as a preference flush asks for the store.
struct AsksOnEnd {
  explicit AsksOnEnd(Runtime& rt) : rt(rt) {}
  ~AsksOnEnd() {
    Note("asks on end");
    rt.Service<Counter>().value = 9;
  }
  Runtime& rt;
};

TEST_F(RuntimeEnd, ResetServicesEndsEveryServiceNewestFirstAndMakesThemAnewOnUse) {
  Runtime rt;
  rt.Service<Owned>();
  rt.Service<Counter>().value = 7;
  rt.Service<AsksOnEnd>();
  rt.Step(0.02f);
  rt.ResetServices();
  // Newest first; the counter that the last destructor made again is ended as well.
  EXPECT_EQ(Take(), (Lines{"asks on end", "owned service destroyed"}));
  EXPECT_EQ(rt.FindService<Counter>(), nullptr);
  EXPECT_EQ(rt.FindService<Owned>(), nullptr);
  EXPECT_EQ(rt.FindService<AsksOnEnd>(), nullptr);
  EXPECT_EQ(rt.Service<Counter>().value, 0);
  EXPECT_EQ(rt.Service<Owned>().frameAtMaking, 1);
  rt.ResetServices();
  rt.ResetServices();  // none made: nothing to end
  EXPECT_EQ(Take(), (Lines{"owned service destroyed"}));
}

// A kept runtime ends the services made after its set-up, newest first, those their ends make too,
// and keeps the set-up's own as they are.
TEST_F(RuntimeEnd, EndServicesAfterEndsOnlyTheServicesMadeLater) {
  Runtime rt;
  rt.Service<Counter>().value = 7;
  const std::size_t setUp = rt.ServiceCount();
  const void* counter = rt.ServiceAt(0);
  rt.Service<AsksOnEnd>();
  rt.Service<Owned>();
  EXPECT_EQ(rt.ServiceCount(), setUp + 2);
  rt.EndServicesAfter(setUp);
  EXPECT_EQ(Take(), (Lines{"owned service destroyed", "asks on end"}));
  EXPECT_EQ(rt.ServiceCount(), setUp);
  EXPECT_EQ(rt.ServiceAt(0), counter);
  EXPECT_EQ(rt.FindService<Counter>()->value, 9);  // kept: the end wrote into it
  EXPECT_EQ(rt.FindService<Owned>(), nullptr);
  EXPECT_EQ(rt.FindService<AsksOnEnd>(), nullptr);
  EXPECT_EQ(rt.Service<Owned>().frameAtMaking, 0);  // made anew on its next use
  EXPECT_EQ(rt.ServiceCount(), setUp + 1);
  rt.EndServicesAfter(0);
  EXPECT_EQ(Take(), (Lines{"owned service destroyed"}));
  // A service that an ending one makes ends too.
  rt.Service<AsksOnEnd>();
  rt.EndServicesAfter(0);
  EXPECT_EQ(Take(), (Lines{"asks on end"}));
  EXPECT_EQ(rt.FindService<Counter>(), nullptr);
  EXPECT_EQ(rt.ServiceCount(), 0u);
}

// Same-named types of anonymous namespaces in two files are two services, whichever is asked first.
TEST_F(RuntimeEnd, SameNamedServiceTypesOfTwoFilesAreTwoServices) {
  for (bool firstFileFirst : {true, false}) {
    SCOPED_TRACE(firstFileFirst);
    Runtime rt;
    if (firstFileFirst) *FirstFileHolder(rt).value = 7;
    EXPECT_EQ(FirstFileHolderFound(rt), firstFileFirst);
    EXPECT_FALSE(SecondFileHolderFound(rt));
    const SecondHolderView second = SecondFileHolder(rt);
    const FirstHolderView first = FirstFileHolder(rt);
    // Each file's own object (one object read as the other type's would be read past its end).
    ASSERT_NE(static_cast<void*>(first.value), static_cast<void*>(second.name));
    EXPECT_EQ(*second.name, "second");
    EXPECT_EQ(*second.steps, (std::vector<int>{2, 3}));
    EXPECT_EQ(*first.value, firstFileFirst ? 7 : 1);
    second.steps->push_back(4);
    EXPECT_EQ(*SecondFileHolder(rt).steps, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(FirstFileHolder(rt).value, first.value);
    EXPECT_TRUE(FirstFileHolderFound(rt) && SecondFileHolderFound(rt));
  }
}

TEST_F(RuntimeEnd, EndHooksRunAfterEveryRuntimeWithNoneCurrent) {
  // Hooks stay registered for the rest of the process: this one only notes while `armed`.
  static bool armed = false;
  static bool registered = false;
  if (!registered) {
    registered = true;
    Runtime::AddEndHook([] {
      if (armed) Note(std::string("end hook, runtime current: ") + (Runtime::HasCurrent() ? "yes" : "no"));
    });
  }
  armed = true;
  {
    Runtime first;
    first.Service<Owned>();
    Note("first ends");
  }
  { Runtime second; }
  armed = false;
  EXPECT_EQ(Take(), (Lines{"first ends", "owned service destroyed", "end hook, runtime current: no",
                           "end hook, runtime current: no"}));
}

TEST_F(RuntimeEnd, EndHooksRunOnRequestWhileTheRuntimeGoesOn) {
  static int runs = 0;
  static bool registered = false;
  if (!registered) {
    registered = true;
    Runtime::AddEndHook([] { ++runs; });
  }
  Runtime rt;
  const int before = runs;
  Runtime::RunEndHooks();
  EXPECT_EQ(runs, before + 1);
  EXPECT_EQ(&Runtime::Current(), &rt);
  Runtime::RunEndHooks();
  EXPECT_EQ(runs, before + 2);
}

TEST_F(RuntimeEnd, TheLogSwitchIsPutBackWhenTheRuntimeEnds) {
  for (bool atStart : {true, false}) {
    SCOPED_TRACE(atStart);
    Log::SetEnabled(atStart);
    {
      Runtime rt;
      Log::SetEnabled(!atStart);  // what the game does from a preference
    }
    EXPECT_EQ(Log::IsEnabled(), atStart);
  }
  Log::SetEnabled(true);
}

// What a runtime hooked into the log or registered as scenes is gone with it; what was hooked in
// or registered between runtimes stays until its owner removes it.
TEST_F(RuntimeEnd, ItsLogListenersAndSceneBuildersEndWithIt) {
  int outside = 0, inside = 0;
  std::vector<std::string> built;
  const int before = Log::AddListener([&](const engine::LogEntry&) { ++outside; });
  engine::SceneRegistry::Register("Menu", [&] { built.push_back("the process's menu"); });
  for (int run = 0; run < 2; ++run) {
    Runtime rt;
    EXPECT_TRUE(engine::SceneRegistry::Has("Menu"));
    EXPECT_FALSE(engine::SceneRegistry::Has("Level"));
    engine::SceneRegistry::Register("Level", [] {});
    engine::SceneRegistry::Register("Menu", [&] { built.push_back("the runtime's menu"); });
    (*engine::SceneRegistry::Find("Menu"))();
    Log::AddListener([&](const engine::LogEntry&) { ++inside; });
    Log::Info("heard by both");
  }
  EXPECT_FALSE(engine::SceneRegistry::Has("Level"));
  (*engine::SceneRegistry::Find("Menu"))();
  EXPECT_EQ(built, (Lines{"the runtime's menu", "the runtime's menu", "the process's menu"}));
  EXPECT_EQ(outside, 2);
  EXPECT_EQ(inside, 2);
  Log::Info("heard by the outside one only");
  EXPECT_EQ(outside, 3);
  EXPECT_EQ(inside, 2);
  Log::RemoveListener(before);
  Log::Info("heard by none");
  EXPECT_EQ(outside, 3);
}

TEST_F(RuntimeEnd, StartupHooksAreFoundByName) {
  EXPECT_FALSE(Runtime::HasStartupHook("probe"));
  Runtime::AddStartupHook(engine::StartupStage::Earliest, "probe", [] {});
  EXPECT_TRUE(Runtime::HasStartupHook("probe"));
  Runtime::ClearStartupHooks();
  EXPECT_FALSE(Runtime::HasStartupHook("probe"));
}

}  // namespace
}  // namespace coretest
