#pragma once
// A fuzz target's kept scene over a fresh data folder, the game running as in the target, and the
// tests' check that its inputs run after each other end as they end alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/services/PreferenceStore.h"
#include "session/tests/SaveTestWorld.h"
#include "session/tests/SessionScratch.h"

namespace cloud_test {

template <class Scene>
class FuzzSceneOnAFolder {
 public:
  FuzzSceneOnAFolder() { engine::Prefs::SetGameRunning(true); }
  ~FuzzSceneOnAFolder() {
    scene.End();
    engine::Prefs::ResetGameRunning();
  }
  FuzzSceneOnAFolder(const FuzzSceneOnAFolder&) = delete;
  FuzzSceneOnAFolder& operator=(const FuzzSceneOnAFolder&) = delete;

  session_test::Scratch scratch;
  engine::Runtime rt{save_test::OptionsFor(scratch.path())};
  Scene scene{rt};
};

// The tests' wrapper of a kept scene: its Run (the wrapper's own) reads the outcome in the scene's
// hook after the input and then calls LeaveWhatWasAsked, so that an input can be made to leave a
// trace outside what the scene puts back.
template <class Scene>
class KeptSceneUnderTest {
 public:
  bool kept() const { return world_.scene.kept(); }
  // The next input leaves an object behind, as the game could make one for it.
  void LeaveAnObject() { leaveAnObject_ = true; }

 protected:
  Scene& scene() { return world_.scene; }
  engine::Runtime& rt() { return world_.rt; }
  void LeaveWhatWasAsked() {
    if (leaveAnObject_) world_.rt.CreateObject("LeftBehind");
    leaveAnObject_ = false;
  }

 private:
  FuzzSceneOnAFolder<Scene> world_;
  bool leaveAnObject_ = false;
};

// The outcome of an input run in a scene built for it alone (`Kept` wraps a FuzzSceneOnAFolder:
// Run(input) gives the outcome, kept() whether the scene was kept).
template <class Kept, class Input>
auto Alone(const Input& input) {
  Kept scene;
  return scene.Run(input);
}

// Each input run after each other one, in a scene kept from one to the next, ends as it ends
// alone (`alone`, in the same order), and the scene is kept after each of them.
template <class Kept, class Input, class Outcome>
void ExpectEachAfterEachEndsAsAlone(const std::vector<Input>& inputs, const std::vector<Outcome>& alone) {
  for (std::size_t a = 0; a < inputs.size(); ++a) {
    Kept scene;
    (void)scene.Run(inputs[a]);
    ASSERT_TRUE(scene.kept()) << "input " << a << " left no trace outside what is put back";
    for (std::size_t b = 0; b < inputs.size(); ++b) {
      SCOPED_TRACE("input " + std::to_string(b) + " after input " + std::to_string(a));
      EXPECT_TRUE(scene.Run(inputs[b]) == alone[b]);
      EXPECT_TRUE(scene.kept());
    }
  }
}

// An input that left a trace outside what the scene puts back (`tracing`) ends the scene; the next
// input, in a scene built anew, ends as it ends alone, and the scene is kept after it.
template <class Kept, class Input>
void ExpectATraceEndsTheSceneAndTheNextIsBuiltAnew(const Input& tracing, const Input& next) {
  const auto alone = Alone<Kept>(next);
  Kept scene;
  scene.LeaveAnObject();
  (void)scene.Run(tracing);
  EXPECT_FALSE(scene.kept());
  EXPECT_TRUE(scene.Run(next) == alone);
  EXPECT_TRUE(scene.kept());
}

}  // namespace cloud_test
