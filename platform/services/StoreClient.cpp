/*
 * Simulates an in-app store whose start-up, purchases and restores end as scripted. Results reach
 * the caller as raised events, mostly passed through Answer, which runs them at once or queues
 * them in held_ until Release. Purchase and RestorePurchases depend on initialized_, while
 * ownership can be read and set regardless of it. Completed purchases, DeliverTransaction and
 * restores all end in Complete, which builds the receipt and records ownership.
 */
#include "platform/services/StoreClient.h"

#include <stdexcept>
#include <utility>

namespace platform {

namespace {

StoreProductDefinition Product(std::string name, std::string id, StoreProductType type, std::string price,
                               double amount) {
  StoreProductDefinition product;
  // Title and description copy the name before it is moved from below.
  product.localizedTitle = name;
  product.localizedDescription = name;
  product.name = std::move(name);
  product.storeId = std::move(id);
  product.type = type;
  product.localizedPriceString = std::move(price);
  product.localizedPrice = amount;
  product.isoCurrencyCode = "USD";
  return product;
}

}  // namespace

StoreClientStandIn::StoreClientStandIn() {
  constexpr StoreProductType consumable = StoreProductType::Consumable;
  catalogue_ = {
      Product("300 Gems", "com.quillfarrow.gems300", consumable, "$2.99", 2.99),
      Product("500 Gems", "com.quillfarrow.gems500", consumable, "$4.99", 4.99),
      Product("1200 Gems", "com.quillfarrow.gems1200", consumable, "$9.99", 9.99),
      Product("2600 Gems", "com.quillfarrow.gems2600", consumable, "$19.99", 19.99),
      Product("5000 Gems", "com.quillfarrow.gems5000", consumable, "$34.99", 34.99),
      Product("7500 Gems", "com.quillfarrow.gems7500", consumable, "$49.99", 49.99),
      Product("Daily Gems", "com.quillfarrow.gems100daily", consumable, "$4.99", 4.99),
      Product("No Ads", "com.quillfarrow.no_ads", StoreProductType::NonConsumable, "$3.99", 3.99),
      Product("Starter Pack", "com.quillfarrow.starter_pack", consumable, "$4.99", 4.99),
  };
}

// Ignores whether the store has started, so IsOwned, SetOwned and DeliverTransaction work through
// it even while FindProduct returns null.
const StoreProductDefinition* StoreClientStandIn::Configured(const std::string& nameOrId) const {
  if (nameOrId.empty()) return nullptr;
  for (const StoreProductDefinition& product : catalogue_)
    if (product.name == nameOrId || product.storeId == nameOrId) return &product;
  return nullptr;
}

const StoreProductDefinition* StoreClientStandIn::FindProduct(const std::string& nameOrId) const {
  return initialized_ ? Configured(nameOrId) : nullptr;
}

bool StoreClientStandIn::IsOwned(const std::string& nameOrId) const {
  const StoreProductDefinition* product = Configured(nameOrId);
  return product && owned_.contains(product->name);
}

void StoreClientStandIn::SetOwned(const std::string& nameOrId, bool owned) {
  const StoreProductDefinition* product = Configured(nameOrId);
  if (!product) return;
  if (owned)
    owned_.insert(product->name);
  else
    owned_.erase(product->name);
}

void StoreClientStandIn::Answer(std::function<void()> answer) {
  if (holdAnswers_)
    held_.push_back(std::move(answer));
  else
    answer();
}

int StoreClientStandIn::Release() {
  int delivered = 0;
  // The queue is checked again after each answer, so answers held while one runs are delivered in
  // this call as well: with two held and the first adding a third, the result is 3.
  while (!held_.empty()) {
    std::function<void()> answer = std::move(held_.front());
    held_.pop_front();
    answer();
    ++delivered;
  }
  return delivered;
}

void StoreClientStandIn::Initialize() {
  ++initializeCalls_;
  switch (initOutcome_) {
    case InitOutcome::Throws:
      throw std::runtime_error("store: the purchasing service could not start");
    case InitOutcome::NeverAnswers:
      // Counted instead of queued in held_, so Release does not deliver it; AnswerInitialize does.
      ++heldInitializations_;
      return;
    case InitOutcome::Succeeds:
      return Answer([this] {
        // Set before the event so that its handlers can already find products. While this answer
        // is held, the store still counts as not started.
        initialized_ = true;
        Initialized.Raise();
      });
    case InitOutcome::Fails:
      return Answer([this] { InitializeFailed.Raise("PurchasingUnavailable"); });
  }
}

bool StoreClientStandIn::AnswerInitialize(bool success) {
  if (heldInitializations_ == 0) return false;
  --heldInitializations_;
  if (success) {
    initialized_ = true;
    Initialized.Raise();
  } else {
    InitializeFailed.Raise("PurchasingUnavailable");
  }
  return true;
}

std::string StoreClientStandIn::ReceiptFor(const StoreTransaction& transaction, bool valid) {
  return (valid ? "signed|" : "forged|") + transaction.productId + "|" + transaction.transactionId;
}

// Rebuilds the signed form from the transaction's own ids: product p with transaction T1 must
// carry "signed|p|T1". A "forged|" receipt or a changed id does not match.
bool StoreClientStandIn::ValidateReceipt(const StoreTransaction& transaction) const {
  return transaction.receipt == ReceiptFor(transaction, true);
}

void StoreClientStandIn::Complete(const StoreProductDefinition& product, const std::string& transactionId,
                                  bool receiptValid) {
  StoreTransaction transaction{product.name, product.storeId, transactionId, {}};
  transaction.receipt = ReceiptFor(transaction, receiptValid);
  // Recorded before the event, so its handlers already see the product as owned. Consumables and
  // invalid receipts add no ownership.
  if (product.type == StoreProductType::NonConsumable && receiptValid) owned_.insert(product.name);
  PurchaseCompleted.Raise(transaction);
}

void StoreClientStandIn::Purchase(const std::string& nameOrId) {
  purchaseRequests_.push_back(nameOrId);
  const StoreProductDefinition* product = FindProduct(nameOrId);
  // Answered before a script is taken, so the script stays for the next purchase. The reason is
  // fixed now, even if the store starts before a held answer is released.
  if (!product) {
    const std::string reason = initialized_ ? "ProductUnavailable" : "PurchasingUnavailable";
    return Answer([this, reason] { PurchaseFailed.Raise(nullptr, reason); });
  }
  PurchaseScript script;
  if (!scripts_.empty()) {
    script = std::move(scripts_.front());
    scripts_.pop_front();
  }
  // Only a completed purchase without a scripted id advances the counter, so cancelled or failed
  // ones leave no gap in T1, T2 and so on.
  if (script.outcome == Outcome::Completed && script.transactionId.empty())
    script.transactionId = "T" + std::to_string(++transactionCounter_);
  // The answer may run long after this call, so it carries its own copy; the pointer that handlers
  // receive refers to that copy and must not be kept.
  const StoreProductDefinition copy = *product;
  switch (script.outcome) {
    case Outcome::NeverAnswers:
      return;
    case Outcome::Completed:
      return Answer([this, copy, script] { Complete(copy, script.transactionId, script.receiptValid); });
    case Outcome::Cancelled:
      return Answer([this, copy] { PurchaseFailed.Raise(&copy, "UserCancelled"); });
    case Outcome::Failed:
      return Answer([this, copy, script] { PurchaseFailed.Raise(&copy, script.failureReason); });
    case Outcome::Deferred:
      return Answer([this, copy] { PurchaseDeferred.Raise(&copy); });
  }
}

void StoreClientStandIn::DeliverTransaction(const std::string& nameOrId, const std::string& transactionId,
                                            bool receiptValid) {
  if (const StoreProductDefinition* product = Configured(nameOrId)) {
    const StoreProductDefinition copy = *product;
    Answer([this, copy, transactionId, receiptValid] { Complete(copy, transactionId, receiptValid); });
  }
}

void StoreClientStandIn::RestorePurchases() {
  ++restoreCalls_;
  // The checks sit inside the answer, so a held restore goes by the state at its release.
  Answer([this] {
    if (restoreFails_ || !initialized_) {
      RestoreFailed.Raise(restoreFails_ ? restoreFailure_ : std::string("PurchasingUnavailable"));
      return;
    }
    // Each owned non-consumable raises its own completed purchase before the closing
    // RestoreCompleted. Its transaction id comes from the store id, so repeated restores give the
    // same one.
    for (const StoreProductDefinition& product : catalogue_)
      if (product.type == StoreProductType::NonConsumable && owned_.contains(product.name))
        Complete(product, "R-" + product.storeId, true);
    RestoreCompleted.Raise();
  });
}

}  // namespace platform
