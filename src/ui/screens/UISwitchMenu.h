#pragma once
// The character sheet's tab bar. So far only the refreshes of its watch-ad-for-gems highlight
// and of the loot tab, counted; the tabs join it with the character screen.
#include "engine/core/Component.h"

namespace game {

class UISwitchMenu : public engine::Component {
 public:
  int watchAdForGemsRefreshCount = 0;
  void RefreshWatchAdForGemsImportant() { ++watchAdForGemsRefreshCount; }
  int lootTabRefreshCount = 0;
  // Shows the loot tab while the loot list holds items; so far only counted.
  void RefreshLootTab() { ++lootTabRefreshCount; }
};

}  // namespace game
