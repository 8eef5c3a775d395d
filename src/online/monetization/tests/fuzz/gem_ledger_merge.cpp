// A gem ledger merged into the wallet comes from another device or the cloud: any JSON must merge
// in either direction without a crash, and no entry the merge refuses (a date that cannot be read,
// dated beyond the tolerance, or out of range) may reach the result.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/Json.h"
#include "engine/services/PreferenceStore.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "session/tests/fuzz/FuzzScene.h"

namespace {

bool Acceptable(const game::GemOperation& operation, const engine::DateTime& latest) {
  try {
    if (operation.GetDateUTC() > latest) return false;
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  engine::Prefs::SetGameRunning(true);
  scene_fuzz::Begin();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  game::GemOperationList theirs;
  try {
    engine::JsonRecords::FromJsonOverwrite(std::string(reinterpret_cast<const char*>(data), size), theirs);
  } catch (const std::exception&) {
    return 0;
  }
  engine::Runtime& rt = scene_fuzz::Begin();
  auto& wallet = rt.CreateObject("InAppPurchaseManager").AddComponent<game::InAppPurchaseManager>();
  const std::vector<game::GemOperation> mine{game::GemOperation(30), game::GemOperation(-5)};
  const engine::DateTime latest =
      engine::DateTime::UtcNow().AddHours(game::InAppPurchaseManager::MERGE_FUTURE_TOLERANCE_HOURS);
  for (const auto& merged : {wallet.MergeGemOperationLists(&mine, &theirs.gemOperations, true, true),
                             wallet.MergeGemOperationLists(&theirs.gemOperations, &mine, true, true),
                             wallet.MergeGemOperationLists(&theirs.gemOperations, nullptr, true, true)})
    for (const game::GemOperation& operation : merged)
      if (!Acceptable(operation, latest)) std::abort();
  (void)wallet.GetTotalOperationGemCount();
  scene_fuzz::End(rt);
  return 0;
}
