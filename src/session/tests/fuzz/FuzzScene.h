#pragma once
// The game targets' one runtime between inputs: each input makes the objects it drives, and its
// end puts the runtime back as the set-up left it, so that no input's outcome depends on the
// inputs before it (a crash found reproduces from its input alone).
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Files.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/tests/FuzzSupport.h"
#include "session/GamePrefs.h"

namespace scene_fuzz {

// The run's runtime at the start of an input: the clock's date the one the runtime began with
// (frames move it on), and no preference entry (the first input finds none either). Some targets
// read their input before it, so what ran before still counts: a target whose set-up of objects
// is the same for every input forgets it after (fuzz_support::ForgetCoverage).
inline engine::Runtime& Begin(engine::Runtime& rt) {
  if (engine::ManualClock* clock = rt.manualClock()) clock->SetUtcTicks(engine::ManualClock::kDefaultUtcTicks);
  engine::Prefs::Store().DeleteAll();
  return rt;
}
inline engine::Runtime& Begin() { return Begin(fuzz_support::Runtime()); }

// The end of an input: every object of its scenes (those it made and those the game made for it)
// and every template object destroyed, then every service of the runtime (the preference store,
// the platform stand-ins and what the game keeps for a run) ended, to be made anew on its next
// use, the process-wide state put back as a runtime's end puts it, the preference file that a
// frame of the input wrote removed, and a frame that frees what was destroyed. None of it counts
// in the input's coverage: it is the same for every input.
inline void End(engine::Runtime& rt) {
  const fuzz_support::Uncounted teardown;
  std::vector<engine::Scene> scenes = rt.LoadedScenes();
  scenes.push_back(rt.PersistentScene());
  for (const engine::Scene& scene : scenes)
    for (engine::SceneObject* root : scene.GetRootObjects()) rt.DestroyImmediate(root);
  rt.DestroyAssets();
  if (auto* flusher = rt.FindService<game::GamePrefs::GamePrefsFlusher>()) flusher->saveRequested = false;
  rt.ResetServices();
  rt.Step(0.0f);
  rt.ResetServices();  // whatever the frame made
  engine::Runtime::RunEndHooks();  // the process-wide state (the engine's random draws, caches)
  engine::Log::SetEnabled(false);  // the game switches it by a preference
  std::error_code ec;
  std::filesystem::remove(engine::Paths::Combine(rt.persistentDataPath(), engine::PreferenceStore::kFileName), ec);
}

}  // namespace scene_fuzz
