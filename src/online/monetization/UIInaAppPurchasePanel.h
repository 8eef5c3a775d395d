#pragma once
// The gem store tab as the interface owner sees it: the spinner on the buy button of the product
// being bought. The store screen fills it in; until then it does nothing.
#include "engine/core/Component.h"

namespace game {

class UIInaAppPurchasePanel : public engine::Component {
 public:
  virtual void SetButtonSelectedLoadingCircle(bool /*enabled*/) {}
};

}  // namespace game
