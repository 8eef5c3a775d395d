#pragma once
// The store client and the gem wallet. So far only the ad booster's cached state and the
// ownership test of permanent products are here; purchases, the wallet and its ledger join them
// with the store client.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "foundation/Singleton.h"
#include "types/GemChangedEventArgs.h"
#include "types/GamePrefKey.h"
#include "types/GemPurpose.h"
#include "types/SaveReason.h"
#include "session/GamePrefSharedData.h"
#include "session/GamePrefs.h"

namespace game {

class PlayerCharacter;

class InAppPurchaseManager : public Singleton<InAppPurchaseManager> {
 public:
  // One AddGems call as the wallet received it (visible for testing).
  struct GemAdd {
    std::int64_t gems = 0;
    bool cloudSaveOnly = false;
    GemPurpose purpose = GemPurpose::PLAY;
  };
  // The ad booster's answer, cached until something that decides it changes: purchase, ad,
  // booster-dialog and scene code set the request, CustomUtils::IsBoosterActive fills the answer.
  bool boosterRefreshCacheRequired = true;
  bool boosterActiveCached = false;
  // An offer dialog was shown during this floor visit.
  bool offerAlreadyShownThisVisit = false;

  // What the store client reports once it is initialised.
  bool storeInitialized = false;
  std::set<std::string> ownedProducts;
  // Starts the store client's initialisation and returns without waiting for the store; nothing
  // happens with in-app purchases off in the build, the store initialised or the device offline.
  void InitializePurchasing();
  // Store initialisations started (the stand-in store has none of its own to wait for).
  int storeInitializationStarts = 0;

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

  // Any purchase counted in the buy totals, or the starter pack bought.
  static bool BoughtAnything() {
    for (const char* key : {GamePrefKey::TOTAL_CONSUMABLE_BUYS, GamePrefKey::TOTAL_LONG_TERM_CONSUMABLE_BUYS,
                            GamePrefKey::TOTAL_PERMANENT_BUYS, GamePrefKey::TOTAL_LOW_PACKAGE_BUYS})
      if (GamePrefs::LoadInt(key, 0) > 0) return true;
    return GamePrefs::LoadBool(GamePrefKey::STARTER_PACK_BOUGHT, false);
  }

  // ---- Gem wallet: the balance (MONETIZATION_GEMS) and the dated ledger behind it ----
  // Entries this many days old or older are compacted per day and matched by day when merging;
  // from the second limit on, per month.
  static constexpr int MERGE_DAYS_LIMIT = 7;
  static constexpr int MERGE_DAYS_ONLY_MONTHS_EXPORT_LIMIT = 32;
  bool debugEnabled = false;
  engine::Event<InAppPurchaseManager&, const GemChangedEventArgs&> OnGemChange;

  static std::int64_t GetCurrentGemCount();
  // Stores the balance, raises OnGemChange with it and asks for an upload of the shared record.
  void SetCurrentGemCount(std::int64_t gemCount);
  // A dated ledger entry with the change, the balance moved by it, the event with the signed
  // change and a save ("GEMS_ADDED", "GEMS_REMOVED"; cloudSaveOnly copies only the shared record).
  // Gems from play count into their total; removed gems into the total spent.
  void AddGems(std::int64_t gems, bool cloudSaveOnly, GemPurpose purpose);
  const std::vector<GemAdd>& gemAdds() const { return gemAdds_; }
  // The starter pack's reward for the hero: recorded (its gold, scroll and gems come with the
  // store client) and the three pending entries cleared. Without a hero it waits for one.
  void GiveStarterPackRewards(PlayerCharacter* hero);
  // Heroes given the starter pack's reward, by name (visible for testing).
  const std::vector<std::string>& starterPackRewardsGiven() const { return starterPackRewardsGiven_; }
  void RemoveGems(std::int64_t gems, bool cloudSaveOnly, GemPurpose purpose);
  // The sum of the ledger's values.
  std::int64_t GetTotalOperationGemCount();
  // A copy of the ledger, loaded once from the preferences; empty when nothing is stored.
  std::vector<GemOperation> GetGemOperations();
  // Makes a copy of the list the ledger and stores it; a missing or empty list is not stored.
  void SaveGemOperations(const std::vector<GemOperation>* gemOperations);
  std::vector<GemOperation> LoadGemOperationsFromPrefs();
  static std::optional<std::vector<GemOperation>> CopyGemOperations(const std::vector<GemOperation>* operations);
  // Entries 32 days old or older summed per calendar month, 7 days or older per day (buckets dated
  // at 00:00:00 UTC, in the order of their first member), newer ones kept. `compacted` tells
  // whether anything was compacted; when not, the result is the input unchanged.
  std::vector<GemOperation> HistorizeGemOperations(const std::vector<GemOperation>* operations, bool& compacted);
  // Merges list 2 into list 1 (both read as copies; a missing list is null): old entries, compacted
  // on both sides, take the larger bucket value; recent ones are united by their exact date text.
  // Stored when saveAlways, or when saveToPrefs and list 1 changed.
  std::vector<GemOperation> MergeGemOperationLists(const std::vector<GemOperation>* gemOperations1,
                                                   const std::vector<GemOperation>* gemOperations2,
                                                   bool saveToPrefs, bool saveAlways);
  // The save request after a change. Only the shared-record upload is made so far; the full save
  // of the hero (cloudSaveOnly false during play) joins with the game manager's save requests.
  void SaveGameToCloud(bool cloudSaveOnly, SaveReason reason);

 private:
  std::vector<GemOperation> _gemOpsCache;
  std::vector<GemAdd> gemAdds_;
  std::vector<std::string> starterPackRewardsGiven_;
  void DebugLog(const std::string& text) const;
  void ChangeGems(std::int64_t change, bool cloudSaveOnly, SaveReason reason);
};

}  // namespace game
