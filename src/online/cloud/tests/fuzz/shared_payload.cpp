// The shared record's cloud payloads are written by other devices or edited copies: any bytes, and
// any text enciphered as the game enciphers it, must go through a restore cycle's read and the
// conflict merge without a crash.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/PreferenceStore.h"
#include "online/cloud/CloudSaveManager.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "platform/services/MobileServices.h"
#include "platform/services/SavedGames.h"
#include "session/EncryptionUtils.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "session/tests/fuzz/FuzzScene.h"
#include "types/GamePrefKey.h"

namespace {

bool TakesRestoreCycle(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 16777619u;
  return hash % 8 == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  engine::Prefs::SetGameRunning(true);
  scene_fuzz::Begin();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> raw(data, data + size);
  engine::Runtime& rt = scene_fuzz::Begin();
  rt.CreateObject("GameData").AddComponent<game::GameData>();
  rt.CreateObject("InAppPurchaseManager").AddComponent<game::InAppPurchaseManager>();
  platform::MobileServices::StandIn().SignIn("player", "Player");
  auto& cloud = rt.CreateObject("CloudSaveManager").AddComponent<game::CloudSaveManager>();
  fuzz_support::ForgetCoverage();  // the set-up, the same for every input
  const std::vector<std::uint8_t> enciphered =
      game::GamePrefs::encryptionUtils().Encrypt(std::string(raw.begin(), raw.end()));

  auto own = std::make_shared<platform::SavedGame>(platform::SavedGame{cloud.NewSharedDataFileName(), ""});
  (void)cloud.SharedDataConflictResolution(own, &enciphered, own, &raw);

  // The same texts read by a restore cycle from the saved games: the cycle's fetch, reads, upload
  // and frames are the same for most inputs and cost several times the merge above, so one input
  // in eight, picked by its bytes (a crash still reproduces from its input alone), goes through it.
  if (!TakesRestoreCycle(raw)) {
    scene_fuzz::End(rt);
    return 0;
  }
  auto& store = platform::SavedGames::StandIn();
  store.Put("SHARED_DATA_01_01_2020_00_00_00", enciphered, "other");
  store.Put(cloud.NewSharedDataFileName(), raw, "own");
  game::GamePrefs::SaveLong(game::GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS, 600);
  cloud.RestoreSharedDataFromCloud(false);
  rt.StepFrames(4, 0.02f);
  scene_fuzz::End(rt);
  return 0;
}
