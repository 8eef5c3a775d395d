// The game service's score and profile answers are other players' data: any list of records, with
// any ids, values and ranks, and any profiles, must go through the top-players panel and the own
// row without a crash. The input is read as records of one byte of kind and fields split at 0x00.
#include <cstdint>

#include "engine/Engine.h"
#include "engine/services/PreferenceStore.h"
#include "online/cloud/tests/fuzz/LeaderboardAnswersScene.h"
#include "session/tests/fuzz/FuzzScene.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  engine::Prefs::SetGameRunning(true);
  scene_fuzz::Begin();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static leaderboard_answers_fuzz::Scene scene(fuzz_support::Runtime());
  scene.Run(data, size);
  return 0;
}
