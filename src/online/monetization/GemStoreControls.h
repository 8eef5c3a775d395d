#pragma once
// The gem store's smaller parts: the list order while the next-purchase bonus runs, a product
// card as a navigable button, the restore-purchases control, and a developer component that
// shows the store's catalogue and buys the test products.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "ui/framework/UINavigationWidgets.h"

namespace game {

class CustomProduct;
class InAppPurchaseManager;
class UIInaAppPurchasePanel;

// Puts the packages that take the next-purchase bonus (and the slots that keep priority) first
// while the bonus can be bought, and restores the recorded order when it ends.
class ReorderProductsOnSale : public engine::Component {
 public:
  bool includeInactiveChildren = true;
  engine::Ref<UIInaAppPurchasePanel> parentWindow;

  void OnEnable() override;
  void OnDisable() override;
  // Re-sorts at once when active and enabled.
  void ReapplyNow();

 private:
  engine::Routine ApplyNextFrame();
  void Apply();
  std::vector<engine::SceneObject*> Children() const;
  engine::RoutineHandle routine_;
  std::vector<engine::Ref<engine::SceneObject>> _baseline;
  bool _baselineSaved = false;
};

// A product card that selects its slot when clicked.
class UISelectableProductSlot : public UINavigationButton {
 public:
  engine::Ref<CustomProduct> productSlot;
  void OnClick();

 protected:
  void Start() override;
};

// The restore control; hidden where the platform restores by itself.
class IOSRestorePurchases : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> restoreButton, loadingCircle, rewardedAdDialog;
  int failureViewsShown = 0;  // the connection dialog's failure view (visible for testing)

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Restore();
  void RestoreCompleted();
  void RestoreFailed();
};

// Developer aid: the catalogue's text, and buttons that buy the test products. Its controls show
// only to a developer's account (signed in with one of the build's developer ids).
class InAppPurchaseScript : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> text;
  engine::Ref<engine::SceneObject> controls;
  void Start() override;
  void Update() override;
  void PurchaseTestNonConsumableProduct();
  void PurchaseTestConsumableProduct();
  void RefreshProducts();
  std::int64_t GetCurrentGems() const;

 private:
  engine::Ref<InAppPurchaseManager> manager_;
  bool catalogueAsked_ = false;
};

}  // namespace game
