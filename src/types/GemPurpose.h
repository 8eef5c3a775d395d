#pragma once
// Why gems entered or left the wallet: totals per source and the spending analytics use it.
#include <string>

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

// The member name (analytics send it); a value that is no member prints as its number.
inline std::string ToString(GemPurpose value) {
  switch (value) {
    case GemPurpose::NONE: return "NONE";
    case GemPurpose::PLAY: return "PLAY";
    case GemPurpose::WATCH_AD: return "WATCH_AD";
    case GemPurpose::NO_AD: return "NO_AD";
    case GemPurpose::BOUGHT: return "BOUGHT";
    case GemPurpose::DAILY: return "DAILY";
    case GemPurpose::SCROLL: return "SCROLL";
    case GemPurpose::ITEM_DISCOUNT: return "ITEM_DISCOUNT";
    case GemPurpose::RESET_SKILL: return "RESET_SKILL";
    case GemPurpose::RESET_STATS: return "RESET_STATS";
    case GemPurpose::RELOAD_ITEMS_IN_SHOP: return "RELOAD_ITEMS_IN_SHOP";
    case GemPurpose::GOLD: return "GOLD";
    case GemPurpose::UNLOCK_BAG: return "UNLOCK_BAG";
  }
  return std::to_string(static_cast<int>(value));
}

}  // namespace game
