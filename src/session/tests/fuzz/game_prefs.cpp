// Preference entries and remote configuration values are outside text: the preference file can be
// edited (its digest is no secret) and the values come from the network. Every typed read must
// take any stored text in each of the entry forms (current, older enciphered, plain) and answer a
// value or its default; the gem ledger read from the preferences must be summed and compacted.
#include <cstdint>

#include "engine/Engine.h"
#include "engine/services/PreferenceStore.h"
#include "online/cloud/tests/fuzz/GamePrefsScene.h"
#include "session/tests/fuzz/FuzzScene.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  // Writes stay in memory: no frame ends, so the deferred save never runs.
  engine::Prefs::SetGameRunning(true);
  scene_fuzz::Begin();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static game_prefs_fuzz::Scene scene(fuzz_support::Runtime());
  (void)scene.Run(data, size);
  return 0;
}
