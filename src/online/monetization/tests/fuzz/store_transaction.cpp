// A completed purchase comes from the store with its product, transaction id and receipt: any
// of them may be foreign. Nothing may crash, a receipt that is not the store's grants nothing,
// and a transaction is granted at most once.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/services/PreferenceStore.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "session/tests/fuzz/FuzzScene.h"

namespace {

// The input split at its first two zero bytes: product, transaction id, receipt.
std::string Part(const std::string& input, int index) {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = input.find('\0', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  const std::size_t end = input.find('\0', start);
  return input.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  engine::Prefs::SetGameRunning(true);
  scene_fuzz::Begin();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  platform::StoreTransaction transaction;
  transaction.productName = Part(input, 0);
  transaction.productId = transaction.productName;
  transaction.transactionId = Part(input, 1);
  transaction.receipt = Part(input, 2);
  engine::Runtime& rt = scene_fuzz::Begin();
  auto& store = rt.CreateObject("InAppPurchaseManager").AddComponent<game::InAppPurchaseManager>();
  fuzz_support::ForgetCoverage();  // the set-up, the same for every input
  const bool genuine = platform::StoreClient::Get().ValidateReceipt(transaction);
  store.PurchaseCompletedHandler(transaction);
  const std::int64_t once = game::InAppPurchaseManager::GetCurrentGemCount();
  if (!genuine && once != 0) std::abort();
  store.PurchaseCompletedHandler(transaction);
  if (game::InAppPurchaseManager::GetCurrentGemCount() != once) std::abort();
  scene_fuzz::End(rt);
  return 0;
}
