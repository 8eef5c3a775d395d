#pragma once
// The ads facade over the two ad networks. So far only the floor's ad memory is here; showing
// ads, routing and consent join it with the ad networks.
#include "foundation/Singleton.h"

namespace game {

class MultiAdManager : public Singleton<MultiAdManager> {
 public:
  // Any ad was shown during the last finished floor.
  bool seenAnyAdLastFloor = false;
};

}  // namespace game
