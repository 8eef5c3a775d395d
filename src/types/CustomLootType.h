#pragma once
// Kinds of loot a source drops, set per enemy, chest, container and quest in the scene settings
// as the number, so the numbers never change.
#include <cstdint>
#include <optional>

namespace game {

enum class CustomLootType : std::int32_t {
  NONE = 0,
  TUTORIAL_LOOT_01 = 10,
  TUTORIAL_LOOT_02 = 11,
  TUTORIAL_LOOT_03 = 12,
  TUTORIAL_LOOT_04 = 13,
  COMMON_CHEST_LOOT = 21,
  BOSS_CHEST_LOOT = 22,
  COMMON_BARREL_LOOT = 23,
  COMMON_CERAMIC_POT_LOOT = 24,
  COMMON_SARCOPHAGUS_LOOT = 31,
  RARE_SARCOPHAGUS_LOOT = 32,
  COMMON_ENEMY_LOOT = 100,
  RARE_ENEMY_LOOT = 101,
  BOSS_ENEMY_LOOT = 102,
  MINES_1_ELITE_LOOT = 200,
  // An enemy that also drops the quest object of the same name.
  QUEST_CHRONICLE_PAGE = 1000,
  QUEST_DWARVEN_CHRONICLE = 1001,
  QUEST_POWER_CRYSTAL = 1002,
  QUEST_BONE_SKULL = 1003,
  QUEST_ORB_EMPTY = 1004,
  QUEST_ORB_LIVING_FLAME = 1005,
  QUEST_NECRO_SCROLL = 1006,
  QUEST_DRAGON_HEART = 1007,
  QUEST_MOLTEN_CORE = 1008,
  QUEST_STONE_SHARD = 1009,
  QUEST_CYCLOPS_EYE = 1010,
  QUEST_TEMPLE_MAP = 1011,
  QUEST_CUP_OF_BLOOD = 1012,
  QUEST_HORN_OF_MINOTAUR = 1013,
  QUEST_BLOOD_TALISMAN = 1014,
  // The full kit of the hero's class, for testing.
  TEST_EQUIP = 9999,
};

// Every loot type, in the enumeration's order: the one list content may name a loot type from.
// A new enumerator goes here too.
inline constexpr CustomLootType kLootTypes[] = {
    CustomLootType::NONE,
    CustomLootType::TUTORIAL_LOOT_01,
    CustomLootType::TUTORIAL_LOOT_02,
    CustomLootType::TUTORIAL_LOOT_03,
    CustomLootType::TUTORIAL_LOOT_04,
    CustomLootType::COMMON_CHEST_LOOT,
    CustomLootType::BOSS_CHEST_LOOT,
    CustomLootType::COMMON_BARREL_LOOT,
    CustomLootType::COMMON_CERAMIC_POT_LOOT,
    CustomLootType::COMMON_SARCOPHAGUS_LOOT,
    CustomLootType::RARE_SARCOPHAGUS_LOOT,
    CustomLootType::COMMON_ENEMY_LOOT,
    CustomLootType::RARE_ENEMY_LOOT,
    CustomLootType::BOSS_ENEMY_LOOT,
    CustomLootType::MINES_1_ELITE_LOOT,
    CustomLootType::QUEST_CHRONICLE_PAGE,
    CustomLootType::QUEST_DWARVEN_CHRONICLE,
    CustomLootType::QUEST_POWER_CRYSTAL,
    CustomLootType::QUEST_BONE_SKULL,
    CustomLootType::QUEST_ORB_EMPTY,
    CustomLootType::QUEST_ORB_LIVING_FLAME,
    CustomLootType::QUEST_NECRO_SCROLL,
    CustomLootType::QUEST_DRAGON_HEART,
    CustomLootType::QUEST_MOLTEN_CORE,
    CustomLootType::QUEST_STONE_SHARD,
    CustomLootType::QUEST_CYCLOPS_EYE,
    CustomLootType::QUEST_TEMPLE_MAP,
    CustomLootType::QUEST_CUP_OF_BLOOD,
    CustomLootType::QUEST_HORN_OF_MINOTAUR,
    CustomLootType::QUEST_BLOOD_TALISMAN,
    CustomLootType::TEST_EQUIP,
};

// The loot type stored as `number`, or none when no loot type has that number.
constexpr std::optional<CustomLootType> LootTypeOfNumber(int number) {
  for (CustomLootType type : kLootTypes)
    if (static_cast<int>(type) == number) return type;
  return std::nullopt;
}

}  // namespace game
