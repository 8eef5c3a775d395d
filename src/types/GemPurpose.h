#pragma once
// Why gems entered or left the wallet: totals per source and the spending analytics use it.
namespace game {

enum class GemPurpose {
  NONE = 0,
  PLAY = 1,
  WATCH_AD = 2,
  NO_AD = 3,
  BOUGHT = 4,
  DAILY = 5,
  SCROLL = 6,
  ITEM_DISCOUNT = 7,
  RESET_SKILL = 8,
  RESET_STATS = 9,
  RELOAD_ITEMS_IN_SHOP = 10,
  GOLD = 11,
  UNLOCK_BAG = 12,
};

}  // namespace game
