#pragma once
// The level-complete dialog. So far only its bonus money is here; the dialog itself, its gem line
// and its watch-ad offer join it with the game screens.
#include <cstdint>

namespace game {

class IPlayerData;

class UICompleteLevelDialog {
 public:
  UICompleteLevelDialog() = delete;

  // The floor money the dialog pays for the record.
  static std::int32_t ReloadBonusMoneyAmount(const IPlayerData* playerData);
};

}  // namespace game
