#include "foundation/CustomUtils.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "types/CustomConstants.h"

namespace game {

void InAppPurchaseManager::InitializePurchasing() {
  if (!CustomConstants::ENABLE_INAPPS || storeInitialized || !CustomUtils::IsOnline()) return;
  ++storeInitializationStarts;
}

}  // namespace game
