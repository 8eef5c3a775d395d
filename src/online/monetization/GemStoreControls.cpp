/*
 * Holds the small controls around the gem store's product list. One component puts the cards in
 * order, moving those that profit from a running bonus to the front; another passes clicks on a
 * card to its product. The restore control asks the store manager for a restore and reacts to the
 * store client's events, while the developer component lists the catalogue and starts test
 * purchases. The last two tell others about new product data through flags on the manager, which
 * are picked up later, not through direct calls.
 */
#include "online/monetization/GemStoreControls.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "online/monetization/CustomProduct.h"
#include "online/monetization/CustomStarterPackProduct.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/RewardedAdDialogs.h"
#include "online/monetization/UIInaAppPurchasePanel.h"
#include "platform/scheduler/Scheduler.h"
#include "platform/services/StoreClient.h"

namespace game {

// ---- List order ----

void ReorderProductsOnSale::OnEnable() { routine_ = StartRoutine(ApplyNextFrame()); }

// Cancels a reorder still waiting for its frame, so that it does not run on a disabled list.
void ReorderProductsOnSale::OnDisable() {
  if (routine_.IsRunning()) StopRoutine(routine_);
}

// Cards may switch themselves off while being enabled, as the starter pack does; a frame later the
// list sees which ones remain.
engine::Routine ReorderProductsOnSale::ApplyNextFrame() {
  co_await platform::Scheduler::WaitForOneFrame();
  Apply();
}

// Skipped while inactive, because enabling the list applies the order anyway.
void ReorderProductsOnSale::ReapplyNow() {
  if (isActiveAndEnabled()) Apply();
}

// Looks at each child's own active flag, so the cards count even if a parent is switched off.
std::vector<engine::SceneObject*> ReorderProductsOnSale::Children() const {
  std::vector<engine::SceneObject*> children;
  for (engine::Transform* child : sceneObject().transform().children())
    if (includeInactiveChildren || child->sceneObject().activeSelf()) children.push_back(&child->sceneObject());
  return children;
}

void ReorderProductsOnSale::Apply() {
  // The scene order is recorded once, before anything is moved. Taken later, it could record the
  // bonus order as the normal one.
  if (!_baselineSaved) {
    for (engine::SceneObject* child : Children()) _baseline.emplace_back(child);
    _baselineSaved = true;
  }
  UIInaAppPurchasePanel* panel = parentWindow.Get();
  NextPurchaseBonusProduct* bonus = panel ? panel->nextPurchaseBonusProduct.Get() : nullptr;
  const engine::Transform* self = &sceneObject().transform();
  // A recorded child may since have been moved to another parent; its index there is not this
  // list's to set.
  auto stillHere = [self](const engine::SceneObject* child) { return child->transform().parent() == self; };
  std::vector<engine::SceneObject*> order;
  if (bonus && bonus->CanBuy()) {
    const std::vector<engine::SceneObject*> current = Children();
    auto first = [](const engine::SceneObject* child) {
      const CustomProduct* slot = child->GetComponent<CustomProduct>();
      return slot && (slot->allowNextPurchaseBonus || slot->keepPriorityOrder);
    };
    // Two passes keep the relative order within each group: for A, B, C, D with B and D taking the
    // bonus, the result is B, D, A, C.
    std::copy_if(current.begin(), current.end(), std::back_inserter(order), first);
    std::copy_if(current.begin(), current.end(), std::back_inserter(order),
                 [&first](const engine::SceneObject* child) { return !first(child); });
  } else {
    // Without the bonus the recorded order returns. Destroyed or moved children drop out, and
    // those missing from the record follow at the end.
    for (const engine::Ref<engine::SceneObject>& ref : _baseline) {
      engine::SceneObject* child = ref.Get();
      if (child && stillHere(child) && (includeInactiveChildren || child->activeSelf())) order.push_back(child);
    }
    for (engine::SceneObject* child : Children())
      if (std::find(order.begin(), order.end(), child) == order.end()) order.push_back(child);
  }
  int position = 0;
  // Indices are given from 0 upwards without gaps, because position grows only for a child that is
  // actually placed.
  for (engine::SceneObject* child : order)
    if (stillHere(child)) child->transform().SetSiblingIndex(position++);
}

// ---- Product card ----

void UISelectableProductSlot::Start() {
  UINavigationButton::Start();
  // The component is passed along as the handler's owner.
  onClick.Add([this] { OnClick(); }, this);
}

// Select is virtual, so each kind of product can answer the click in its own way.
void UISelectableProductSlot::OnClick() {
  if (CustomProduct* slot = productSlot.Get()) slot->Select();
}

// ---- Restore control ----

// Android's store gives back what the account owns by itself once it starts; iOS leaves the
// restore to the player, so only there the control stays.
void IOSRestorePurchases::Start() {
  if (!CustomPlatformUtils::IsIOS()) sceneObject().SetActive(false);
}

// Both handlers carry this component as owner, which is how OnDisable finds them. The two must
// stay paired, or enabling again would register the handlers twice.
void IOSRestorePurchases::OnEnable() {
  platform::IStoreClient& store = platform::StoreClient::Get();
  store.RestoreCompleted.Add([this] { RestoreCompleted(); }, this);
  store.RestoreFailed.Add([this](const std::string&) { RestoreFailed(); }, this);
}

void IOSRestorePurchases::OnDisable() {
  platform::IStoreClient& store = platform::StoreClient::Get();
  store.RestoreCompleted.RemoveOwner(this);
  store.RestoreFailed.RemoveOwner(this);
}

void IOSRestorePurchases::Restore() {
  // Without the dialog object nothing happens at all, even when online.
  if (!rewardedAdDialog.Get()) return;
  // Offline the attempt ends here, before the button is hidden, so the player can try again.
  if (!CustomUtils::IsOnline()) {
    ++failureViewsShown;
    if (engine::SceneObject* dialog = rewardedAdDialog.Get())
      if (UIRewardedAdDialog* offer = dialog->GetComponent<UIRewardedAdDialog>())
        if (UIAdConnectionDialog* connection = offer->adConnectionDialog.Get()) connection->ShowFailureWithoutAd();
    return;
  }
  // The button stays hidden until the store answers, which prevents a second request meanwhile.
  if (engine::SceneObject* button = restoreButton.Get()) button->SetActive(false);
  if (engine::SceneObject* circle = loadingCircle.Get()) circle->SetActive(true);
  if (InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet()) store->RestorePurchasesOnIOS();
}

void IOSRestorePurchases::RestoreCompleted() {
  if (engine::SceneObject* button = restoreButton.Get()) button->SetActive(true);
  if (engine::SceneObject* circle = loadingCircle.Get()) circle->SetActive(false);
  if (InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet()) {
    // Only flags are raised: the product data and the panel are refreshed by whoever polls them.
    store->refreshProducts = true;
    store->refreshInAppPanel = true;
  }
}

void IOSRestorePurchases::RestoreFailed() {
  if (engine::SceneObject* button = restoreButton.Get()) button->SetActive(true);
}

// ---- Developer component ----

void InAppPurchaseScript::Start() { manager_ = InAppPurchaseManager::InstanceIfSet(); }

void InAppPurchaseScript::Update() {
  CustomUtils::SetActive(controls.Get(), CustomPlatformUtils::IsDevelopmentOrMyAccount());
  // The manager may appear after Start, so the lookup is repeated until it succeeds.
  if (!manager_) manager_ = InAppPurchaseManager::InstanceIfSet();
  InAppPurchaseManager* manager = manager_.Get();
  if (!manager) return;
  // The gem store's panel clears the manager's flag too, in whichever order the two run: a refresh
  // asked for here waits for the store on its own flag.
  const bool asked = catalogueAsked_ && platform::StoreClient::Get().IsInitialized();
  // Goes on either for the manager's flag or for a refresh asked for here, the latter only once
  // the store is ready.
  if (!manager->refreshProducts && !asked) return;
  if (engine::ui::Text* field = text.Get()) field->text = manager->GetAllProductsMetadata();
  // Both requests are settled together, so one refresh does not fill the text twice.
  manager->refreshProducts = false;
  catalogueAsked_ = false;
}

void InAppPurchaseScript::PurchaseTestNonConsumableProduct() {
  if (InAppPurchaseManager* manager = manager_.Get()) manager->Purchase(InAppPurchaseManager::kNoAdsProduct);
}

void InAppPurchaseScript::PurchaseTestConsumableProduct() {
  if (InAppPurchaseManager* manager = manager_.Get()) manager->Purchase("500 Gems");
}

// With the store ready, the next Update fills the text. Otherwise initialization is started and
// catalogueAsked_ keeps the request until the store reports ready.
void InAppPurchaseScript::RefreshProducts() {
  InAppPurchaseManager* manager = manager_.Get();
  if (!manager) return;
  catalogueAsked_ = true;
  if (platform::StoreClient::Get().IsInitialized()) {
    manager->refreshProducts = true;
    return;
  }
  engine::Log::Info("Initialize purchasing");
  manager->InitializePurchasing();
}

// Uses the static count, so it works even before manager_ is found.
std::int64_t InAppPurchaseScript::GetCurrentGems() const { return InAppPurchaseManager::GetCurrentGemCount(); }

}  // namespace game
