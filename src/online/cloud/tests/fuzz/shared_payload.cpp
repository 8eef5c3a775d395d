// The shared record's cloud payloads are written by other devices or edited copies: any bytes, and
// any text enciphered as the game enciphers it, must go through a restore cycle's read and the
// conflict merge without a crash.
#include <cstdint>

#include "engine/Engine.h"
#include "engine/services/PreferenceStore.h"
#include "online/cloud/tests/fuzz/SharedPayloadScene.h"
#include "session/tests/fuzz/FuzzScene.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  engine::Prefs::SetGameRunning(true);
  scene_fuzz::Begin();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static shared_payload_fuzz::Scene scene(fuzz_support::Runtime());
  (void)scene.Run(data, size);
  return 0;
}
