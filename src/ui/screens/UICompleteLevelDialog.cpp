/*
 * Takes the level-complete bonus straight from RPGConst, with no adjustment of its own.
 */
#include "ui/screens/UICompleteLevelDialog.h"

#include "stats/RPGConst.h"

namespace game {

std::int32_t UICompleteLevelDialog::ReloadBonusMoneyAmount(const IPlayerData* playerData) {
  return RPGConst::GetStaticMoneyCount(playerData);
}

}  // namespace game
