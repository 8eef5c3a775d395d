// The account-wide shared record arrives as JSON from cloud copies, which another device or an
// edited copy may have written: the reader must take any text, and a record it gives must merge
// with this device's record and into the preferences, and write itself back to the same JSON.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/services/PreferenceStore.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "session/GameData.h"
#include "session/SharedData_1.h"
#include "session/tests/fuzz/FuzzScene.h"


extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  // Writes stay in memory: no frame ends, so the deferred save never runs.
  engine::Prefs::SetGameRunning(true);
  scene_fuzz::Begin();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string json(reinterpret_cast<const char*>(data), size);
  engine::Runtime& rt = scene_fuzz::Begin();
  game::GameData* gameData = &rt.CreateObject("GameData").AddComponent<game::GameData>();
  rt.CreateObject("InAppPurchaseManager").AddComponent<game::InAppPurchaseManager>();
  fuzz_support::ForgetCoverage();  // the set-up, the same for every input
  const std::shared_ptr<game::ISharedData> theirs = gameData->LoadSharedDataFromJson(json);
  if (theirs) {
    const std::string written = theirs->ToJson(true);
    const std::shared_ptr<game::ISharedData> back = gameData->LoadSharedDataFromJson(written);
    if (!back || back->ToJson(true) != written) std::abort();
    game::SharedData_1 mine;
    mine.MergePrefsToData();
    try {
      mine.MergeWithSharedData(theirs.get());
    } catch (const std::exception&) {
      // A field record whose date does not parse cannot be copied: the error reaches the caller.
    }
    theirs->MergePrefsFromData();
    (void)mine.ToJson(true);
  }
  scene_fuzz::End(rt);
  return 0;
}
