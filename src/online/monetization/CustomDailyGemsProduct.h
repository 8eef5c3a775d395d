#pragma once
// The daily-gems store product. So far only the call the game manager makes when play starts,
// counted; the due date, the message and the wallet join it with the store client.
#include "engine/core/Component.h"

namespace game {

class CustomDailyGemsProduct : public engine::Component {
 public:
  int receiveCalls = 0;
  void ReceiveDailyGems(bool /*reloadStoreTimes*/) { ++receiveCalls; }
};

}  // namespace game
