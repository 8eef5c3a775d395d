#pragma once
// The store client and the gem wallet. So far only the ad booster's cached state and the
// ownership test of permanent products are here; purchases, the wallet and its ledger join them
// with the store client.
#include <set>
#include <string>

#include "foundation/Singleton.h"
#include "session/GamePrefs.h"

namespace game {

class InAppPurchaseManager : public Singleton<InAppPurchaseManager> {
 public:
  // The ad booster's answer, cached until something that decides it changes: purchase, ad,
  // booster-dialog and scene code set the request, CustomUtils::IsBoosterActive fills the answer.
  bool boosterRefreshCacheRequired = true;
  bool boosterActiveCached = false;

  // What the store client reports once it is initialised.
  bool storeInitialized = false;
  std::set<std::string> ownedProducts;

  // With the store initialised: whether it reports the product owned, written to the cache key.
  // Otherwise the cached answer (false when none).
  bool IsOwnedProduct(const std::string& productName, const std::string& cacheKey, bool /*debug*/ = false) {
    if (storeInitialized) {
      bool owned = ownedProducts.contains(productName);
      GamePrefs::SaveBool(cacheKey, owned);
      return owned;
    }
    return GamePrefs::HasKey(cacheKey) && GamePrefs::LoadBool(cacheKey, false);
  }
};

}  // namespace game
