#pragma once
// The store client and the gem wallet with its dated ledger. The store half starts the platform's
// purchasing service, buys products, grants what each completed purchase gives (once per store
// transaction) and mirrors the ownership of "No Ads" in a preference for offline answers.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "foundation/Singleton.h"
#include "platform/services/StoreClient.h"
#include "session/StartupWorkCoordinator.h"
#include "session/GamePrefSharedData.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"
#include "types/GemChangedEventArgs.h"
#include "types/GemPurpose.h"
#include "types/SaveReason.h"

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

  // ---- Store client ----
  static constexpr float STARTUP_PURCHASE_WAIT_TIMEOUT_SECONDS = 20.0f;
  // Processed store transactions kept in the preferences; a delivery of one of them again
  // (restores, a store repeating itself) grants nothing.
  static constexpr std::size_t MAX_PROCESSED_TRANSACTION_IDS = 256;
  static constexpr std::size_t MAX_TRANSACTION_ID_LENGTH = 256;
  static constexpr const char* kNoAdsProduct = "No Ads";
  static constexpr const char* kStarterPackProduct = "Starter Pack";
  static constexpr const char* kDailyGemsProduct = "Daily Gems";

  bool refreshInAppPanel = false;  // a restore finished: the gem-store panel reopens its tab
  bool refreshProducts = false;    // product state changed (initialisation, every grant)
  StartupWorkCoordinator::Ticket startupPurchaseTicket;
  // Name or id of the product whose purchase the player started; empty otherwise.
  std::string userRequestedProductName;

  // The store's state as last reported: initialised, and the products it owns (by name). Tests of
  // other screens may set them directly; the store client overrides them when it answers.
  bool storeInitialized = false;
  std::set<std::string> ownedProducts;

  // Starts the store client's initialisation and returns without waiting for the store; nothing
  // happens with in-app purchases off in the build, the store initialised or the device offline.
  void InitializePurchasing();
  void CompleteStartupPurchaseWork();
  void Purchase(const std::string& productName);
  // Grants what the product gives (by name or store id); unknown names grant nothing.
  void ProductBought(const std::string& productName);
  void RestorePurchasesOnIOS();

  // With the store initialised: whether it owns the product, written to the cache key. Otherwise
  // the cached answer (false when none).
  bool IsOwnedProduct(const std::string& productName, const std::string& cacheKey, bool detailed = false);
  // "No Ads" ownership as the ads layer asks it: from the store when it answers, else offline
  // from PRODUCT_OWNED_CACHE_NO_ADS.
  bool IsNoAdsOwned() { return IsOwnedProduct(kNoAdsProduct, GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS); }

  const platform::StoreProductDefinition* GetProduct(const std::string& productName) const;
  // The localized data of a configured product; none for a blank or unknown name.
  const platform::StoreProductDefinition* GetProductMetadata(const std::string& productName) const;
  const platform::StoreProductDefinition* GetTestConsumableProduct() const { return GetProduct("500 Gems"); }
  std::string GetAllProducts() const;
  std::string GetAllProductsMetadata() const;
  // Whether the name or the id names the product (the store id of a configured product).
  static bool NamesProduct(const std::string& nameOrId, const std::string& productName);

  // A completed store purchase was granted (the product's name); the open gem-store panel listens.
  engine::Event<const std::string&> PurchaseGranted;

  // ---- Store client events ----
  void InitializeSucceededHandler();
  void InitializeFailedHandler(const std::string& reason);
  void PurchaseCompletedHandler(const platform::StoreTransaction& transaction);
  void PurchaseFailedHandler(const platform::StoreProductDefinition* product, const std::string& failureReason);
  void PurchaseDeferredHandler(const platform::StoreProductDefinition* product);
  void RestoreCompletedHandler();
  void RestoreFailedHandler(const std::string& reason);

  // The processed transaction ids as stored: one per line in hexadecimal, oldest first. Lines that
  // are not hexadecimal, repeats and ids too long to be the store's are dropped, and only the
  // newest MAX_PROCESSED_TRANSACTION_IDS are kept (visible for testing).
  static std::vector<std::string> ParseProcessedTransactionIds(const std::string& stored);
  static std::vector<std::string> LoadProcessedTransactionIds();

  void OnEnable() override;
  void OnDisable() override;
  // The game screens ask the store (ownership of "No Ads", gems for an ad) through this manager
  // and the gem-store panel from now on in this runtime.
  static void InstallAsScreenStore();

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
  // A merged ledger comes from outside (the cloud, another device): an entry dated further ahead
  // than this (clock differences between devices) or worth more than MAX_GEM_OPERATION_VALUE
  // either way is refused, and so is one that would overflow the ledger's sum.
  static constexpr int MERGE_FUTURE_TOLERANCE_HOURS = 24;
  static constexpr std::int64_t MAX_GEM_OPERATION_VALUE = 1'000'000'000;
  bool debugEnabled = false;
  engine::Event<InAppPurchaseManager&, const GemChangedEventArgs&> OnGemChange;

  static std::int64_t GetCurrentGemCount();
  // Stores the balance, raises OnGemChange with it and asks for an upload of the shared record.
  void SetCurrentGemCount(std::int64_t gemCount);
  // When the ledger's sum differs from the balance: the sum becomes the balance and OnGemChange
  // is raised with it; no save request.
  void SyncCurrentGemCountFromOperations();
  static bool HasEnoughGems(std::int64_t gemPrice) { return GetCurrentGemCount() >= gemPrice; }
  // A dated ledger entry with the change, the balance moved by it, the event with the signed
  // change and a save ("GEMS_ADDED", "GEMS_REMOVED"; cloudSaveOnly copies only the shared record).
  // Added gems count into the total of their purpose and, for ads, no-ads, bought and daily gems,
  // into the hero's counter; removed gems into the total spent and the hero's. Gems from play and
  // the developer clear (NONE) send no analytics.
  void AddGems(std::int64_t gems, bool cloudSaveOnly, GemPurpose purpose);
  const std::vector<GemAdd>& gemAdds() const { return gemAdds_; }
  // The starter pack's goods for the hero: gold, a unique scroll and gems, and the three pending
  // entries cleared. Without a hero they wait for one.
  void GiveStarterPackRewards(PlayerCharacter* hero);
  // Heroes given the starter pack's reward, by name (visible for testing).
  const std::vector<std::string>& starterPackRewardsGiven() const { return starterPackRewardsGiven_; }
  void RemoveGems(std::int64_t gems, bool cloudSaveOnly, GemPurpose purpose);
  // The sum of the ledger's values.
  std::int64_t GetTotalOperationGemCount();
  // A copy of the ledger, loaded once from the preferences; empty when nothing is stored.
  std::vector<GemOperation> GetGemOperations();
  // Forgets the ledger loaded from the preferences: the next use loads it again (for a caller that
  // put the preferences back as they were).
  void ForgetLoadedGemOperations() { _gemOpsCache.clear(); }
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
  // Stored when saveAlways, or when saveToPrefs and list 1 changed. Entries of either list that
  // are out of range (see MERGE_FUTURE_TOLERANCE_HOURS) are left out with an error log, and by
  // one rule for both lists a merge never leaves the wallet negative: a debt only one list holds
  // is dropped while the total is below zero, whichever side a forged entry came from.
  std::vector<GemOperation> MergeGemOperationLists(const std::vector<GemOperation>* gemOperations1,
                                                   const std::vector<GemOperation>* gemOperations2, bool saveToPrefs,
                                                   bool saveAlways);
  // The save request after a change: the shared record alone when asked so or outside a game,
  // otherwise a full save of the hero.
  void SaveGameToCloud(bool cloudSaveOnly, SaveReason reason);

 protected:
  // The balance is re-derived from the ledger when the manager registers.
  void InitializeSingleton() override;

 private:
  std::vector<GemOperation> _gemOpsCache;
  std::vector<GemAdd> gemAdds_;
  std::vector<std::string> starterPackRewardsGiven_;
  // The start-up restore runs once a run, without the player's messages.
  bool restoredAtStartUp_ = false;
  bool quietRestore_ = false;
  void DebugLog(const std::string& text) const;
  // Starts the daily-gems schedule with the purchase day as delivered.
  void StartDailyGemsSchedule();
  // Records the transaction as processed; false when it was processed before.
  bool MarkTransactionProcessed(const std::string& transactionId);
  // The balance moved and a dated ledger entry; then the event and the save request.
  void ChangeGems(std::int64_t change);
  void AnnounceAndSave(std::int64_t change, bool cloudSaveOnly, SaveReason reason);
  // The list without the entries a merge refuses, each logged with `side`.
  static std::vector<GemOperation> WithoutRefusedEntries(const std::vector<GemOperation>& operations, const char* side);
  // While the merged ledger's total is below zero, drops its latest debts that only one of the
  // two lists holds, each logged with its list; true when one was dropped.
  static bool DropDebtsBelowZero(std::vector<GemOperation>& merged, const std::vector<GemOperation>& list1,
                                 const std::vector<GemOperation>& list2);
};

}  // namespace game
