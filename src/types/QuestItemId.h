#pragma once
// The reward items quests name, two per quest; stored in quest save strings as the number.
// Quests 6, 9, 12 and 15 have ids but no reward.
#include <cstdint>

namespace game {

enum class QuestItemId : std::int32_t {
  NONE = 0,
  QUEST_02_ITEM_1 = 1,
  QUEST_02_ITEM_2 = 2,
  QUEST_03_ITEM_1 = 3,
  QUEST_03_ITEM_2 = 4,
  QUEST_05_ITEM_1 = 5,
  QUEST_05_ITEM_2 = 6,
  QUEST_06_ITEM_1 = 7,
  QUEST_06_ITEM_2 = 8,
  QUEST_07_ITEM_1 = 9,
  QUEST_07_ITEM_2 = 10,
  QUEST_09_ITEM_1 = 11,
  QUEST_09_ITEM_2 = 12,
  QUEST_10_ITEM_1 = 13,
  QUEST_10_ITEM_2 = 14,
  QUEST_11_ITEM_1 = 15,
  QUEST_11_ITEM_2 = 16,
  QUEST_12_ITEM_1 = 17,
  QUEST_12_ITEM_2 = 18,
  QUEST_13_ITEM_1 = 19,
  QUEST_13_ITEM_2 = 20,
  QUEST_14_ITEM_1 = 21,
  QUEST_14_ITEM_2 = 22,
  QUEST_15_ITEM_1 = 23,
  QUEST_15_ITEM_2 = 24,
  QUEST_16_ITEM_1 = 25,
  QUEST_16_ITEM_2 = 26,
  QUEST_19_ITEM_1 = 27,
  QUEST_19_ITEM_2 = 28,
  QUEST_20_ITEM_1 = 29,
  QUEST_20_ITEM_2 = 30,
  QUEST_21_ITEM_1 = 31,
  QUEST_21_ITEM_2 = 32,
  QUEST_22_ITEM_1 = 33,
  QUEST_22_ITEM_2 = 34,
  QUEST_23_ITEM_1 = 35,
  QUEST_23_ITEM_2 = 36,
  QUEST_24_ITEM_1 = 37,
  QUEST_24_ITEM_2 = 38,
  QUEST_25_ITEM_1 = 39,
  QUEST_25_ITEM_2 = 40,
  QUEST_26_ITEM_1 = 41,
  QUEST_26_ITEM_2 = 42,
  ALL = 999,
};

}  // namespace game
