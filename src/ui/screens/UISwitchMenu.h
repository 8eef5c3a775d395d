#pragma once
// The character sheet's tab bar. So far only the refresh of its watch-ad-for-gems highlight,
// counted; the tabs join it with the character screen.
#include "engine/core/Component.h"

namespace game {

class UISwitchMenu : public engine::Component {
 public:
  int watchAdForGemsRefreshCount = 0;
  void RefreshWatchAdForGemsImportant() { ++watchAdForGemsRefreshCount; }
};

}  // namespace game
