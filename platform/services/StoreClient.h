#pragma once
// The mobile-services wrapper's purchasing interface: the configured product catalogue, the
// store's initialisation, purchases, restores and ownership, with its events. The headless
// stand-in answers inside the calls (or holds its answers until the test releases them) with the
// outcomes a test scripts per purchase, so every path of the callers runs deterministically.
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "platform/services/PlatformBinding.h"

namespace platform {

enum class StoreProductType { Consumable = 0, NonConsumable = 1 };

// One product of the wrapper's settings with the store's localized data.
struct StoreProductDefinition {
  std::string name;
  std::string storeId;
  StoreProductType type = StoreProductType::Consumable;
  std::string localizedTitle;
  std::string localizedDescription;
  std::string localizedPriceString;
  double localizedPrice = 0.0;
  std::string isoCurrencyCode;
};

// A purchase the store reports as completed: asked for, restored or approved later.
struct StoreTransaction {
  std::string productName;
  std::string productId;
  std::string transactionId;
  std::string receipt;
};

class IStoreClient {
 public:
  virtual ~IStoreClient() = default;

  // The products configured in the wrapper's settings, known without the store.
  virtual const std::vector<StoreProductDefinition>& ConfiguredProducts() const = 0;
  virtual bool IsInitialized() const = 0;
  // Starts the store; the outcome arrives through Initialized or InitializeFailed. May raise.
  virtual void Initialize() = 0;
  // The store's product by name or store id; none before initialisation or for an unknown one.
  virtual const StoreProductDefinition* FindProduct(const std::string& nameOrId) const = 0;
  virtual bool IsOwned(const std::string& nameOrId) const = 0;
  // The outcome arrives through PurchaseCompleted, PurchaseFailed or PurchaseDeferred.
  virtual void Purchase(const std::string& nameOrId) = 0;
  // Reports every owned permanent product again through PurchaseCompleted, then RestoreCompleted
  // (or RestoreFailed).
  virtual void RestorePurchases() = 0;
  // Whether the transaction's receipt is the store's own.
  virtual bool ValidateReceipt(const StoreTransaction& transaction) const = 0;

  engine::Event<> Initialized;
  engine::Event<const std::string&> InitializeFailed;
  engine::Event<const StoreTransaction&> PurchaseCompleted;
  // The product (none when the store cannot name it) and the reason ("UserCancelled", ...).
  engine::Event<const StoreProductDefinition*, const std::string&> PurchaseFailed;
  engine::Event<const StoreProductDefinition*> PurchaseDeferred;
  engine::Event<> RestoreCompleted;
  engine::Event<const std::string&> RestoreFailed;
};

class StoreClientStandIn : public IStoreClient {
 public:
  // How a scripted call ends.
  enum class Outcome { Completed = 0, Cancelled = 1, Failed = 2, Deferred = 3, NeverAnswers = 4 };
  struct PurchaseScript {
    Outcome outcome = Outcome::Completed;
    std::string failureReason = "Unknown";  // for Failed
    bool receiptValid = true;
    std::string transactionId;  // empty: the next counted id ("T1", "T2", ...)

    static PurchaseScript Completed(bool receiptValid = true, std::string transactionId = {}) {
      return {Outcome::Completed, {}, receiptValid, std::move(transactionId)};
    }
    static PurchaseScript Cancelled() { return {Outcome::Cancelled, {}, true, {}}; }
    static PurchaseScript Failed(std::string reason) { return {Outcome::Failed, std::move(reason), true, {}}; }
    static PurchaseScript Deferred() { return {Outcome::Deferred, {}, true, {}}; }
  };
  enum class InitOutcome { Succeeds = 0, Fails = 1, Throws = 2, NeverAnswers = 3 };

  StoreClientStandIn();

  const std::vector<StoreProductDefinition>& ConfiguredProducts() const override { return catalogue_; }
  bool IsInitialized() const override { return initialized_; }
  void Initialize() override;
  const StoreProductDefinition* FindProduct(const std::string& nameOrId) const override;
  bool IsOwned(const std::string& nameOrId) const override;
  void Purchase(const std::string& nameOrId) override;
  void RestorePurchases() override;
  bool ValidateReceipt(const StoreTransaction& transaction) const override;

  // ---- Scripting ----
  void SetInitOutcome(InitOutcome outcome) { initOutcome_ = outcome; }
  // Answers a held initialisation; false when none waits.
  bool AnswerInitialize(bool success);
  // The next purchases end this way, one script per call; unscripted ones complete.
  void ScriptPurchase(PurchaseScript script) { scripts_.push_back(std::move(script)); }
  void SetRestoreFails(bool fails, std::string reason = "NotSupported") {
    restoreFails_ = fails;
    restoreFailure_ = std::move(reason);
  }
  // Held answers wait until Release(); otherwise the store answers inside the call.
  void SetHoldAnswers(bool hold) { holdAnswers_ = hold; }
  // Delivers the held answers in order; the number delivered.
  int Release();
  void SetOwned(const std::string& nameOrId, bool owned);
  // A completed purchase nobody asked for (a deferred approval, a repeated delivery).
  void DeliverTransaction(const std::string& nameOrId, const std::string& transactionId, bool receiptValid = true);
  void SetCatalogue(std::vector<StoreProductDefinition> products) { catalogue_ = std::move(products); }
  // The store's receipt of a transaction, genuine or not.
  static std::string ReceiptFor(const StoreTransaction& transaction, bool valid);

  // ---- Observation ----
  // How the next purchase ends: its script, none when it completes unscripted.
  const PurchaseScript* NextPurchaseScript() const { return scripts_.empty() ? nullptr : &scripts_.front(); }
  int InitializeCalls() const { return initializeCalls_; }
  const std::vector<std::string>& PurchaseRequests() const { return purchaseRequests_; }
  int RestoreCalls() const { return restoreCalls_; }

 private:
  const StoreProductDefinition* Configured(const std::string& nameOrId) const;
  void Answer(std::function<void()> answer);
  void Complete(const StoreProductDefinition& product, const std::string& transactionId, bool receiptValid);

  std::vector<StoreProductDefinition> catalogue_;
  bool initialized_ = false;
  InitOutcome initOutcome_ = InitOutcome::Succeeds;
  int heldInitializations_ = 0;
  int initializeCalls_ = 0;
  std::deque<PurchaseScript> scripts_;
  std::set<std::string> owned_;  // by product name
  std::vector<std::string> purchaseRequests_;
  int restoreCalls_ = 0;
  bool restoreFails_ = false;
  std::string restoreFailure_;
  bool holdAnswers_ = false;
  std::deque<std::function<void()>> held_;
  int transactionCounter_ = 0;
};

using StoreClient = ServiceAccess<IStoreClient, StoreClientStandIn>;

}  // namespace platform
