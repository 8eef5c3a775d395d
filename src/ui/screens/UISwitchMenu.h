#pragma once
// The character sheet's tab bar. So far only the refreshes of its watch-ad-for-gems highlight
// and of the loot tab and the dialogs the level objects open, counted; the tabs join it with the
// character screen.
#include "engine/core/Component.h"

namespace game {

class UISwitchMenu : public engine::Component {
 public:
  int watchAdForGemsRefreshCount = 0;
  void RefreshWatchAdForGemsImportant() { ++watchAdForGemsRefreshCount; }
  int lootTabRefreshCount = 0;
  // Shows the loot tab while the loot list holds items; so far only counted.
  void RefreshLootTab() { ++lootTabRefreshCount; }
  // The character sheet on the loot tab (which pauses the game), the back-to-city dialog of a
  // floor's entry and the city's entry dialog; so far only counted.
  int lootTabShownCount = 0, backToCityDialogCount = 0, entryCityDialogCount = 0;
  void ShowLootTab() { ++lootTabShownCount; }
  void ShowBackToCityDialog() { ++backToCityDialogCount; }
  void ShowEntryCityDialog() { ++entryCityDialogCount; }
};

}  // namespace game
