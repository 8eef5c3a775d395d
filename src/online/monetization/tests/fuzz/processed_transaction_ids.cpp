// The processed store transactions are read back from the preferences, which a player can edit:
// any bytes must give at most the kept number of ids, none blank, repeated or overlong, and a
// transaction read back must not be granted again.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/PreferenceStore.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "session/GamePrefs.h"
#include "session/tests/fuzz/FuzzScene.h"
#include "types/GamePrefKey.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  engine::Prefs::SetGameRunning(true);
  scene_fuzz::Begin();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using game::InAppPurchaseManager;
  const std::string stored(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> ids = InAppPurchaseManager::ParseProcessedTransactionIds(stored);
  if (ids.size() > InAppPurchaseManager::MAX_PROCESSED_TRANSACTION_IDS) std::abort();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::string& id = ids[i];
    if (id.empty() || id.size() > InAppPurchaseManager::MAX_TRANSACTION_ID_LENGTH) std::abort();
    if (std::find(ids.begin() + static_cast<std::ptrdiff_t>(i) + 1, ids.end(), id) != ids.end()) std::abort();
  }
  if (ids.empty()) return 0;

  engine::Runtime& rt = scene_fuzz::Begin();
  game::GamePrefs::SaveString(game::GamePrefKey::PROCESSED_PURCHASE_TRANSACTION_IDS, stored);
  auto& store = rt.CreateObject("InAppPurchaseManager").AddComponent<game::InAppPurchaseManager>();
  store.InitializeSucceededHandler();
  platform::StoreClientStandIn& stand = platform::StoreClient::StandIn();
  stand.Initialize();
  // A delivery of an id read back grants nothing; a fresh one grants once.
  stand.DeliverTransaction("300 Gems", ids.back());
  if (InAppPurchaseManager::GetCurrentGemCount() != 0) std::abort();
  stand.DeliverTransaction("300 Gems", "fresh-transaction-id-" + std::to_string(size));
  stand.DeliverTransaction("300 Gems", "fresh-transaction-id-" + std::to_string(size));
  const bool freshWasKnown =
      std::find(ids.begin(), ids.end(), "fresh-transaction-id-" + std::to_string(size)) != ids.end();
  if (InAppPurchaseManager::GetCurrentGemCount() != (freshWasKnown ? 0 : 300)) std::abort();
  scene_fuzz::End(rt);
  return 0;
}
