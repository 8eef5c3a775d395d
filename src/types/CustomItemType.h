#pragma once
// What an item is. Written into item save strings as its number, so the numbers never change;
// 18 to 29 have no member and 13 is NONE, not 0.
#include <cstdint>
#include <string>

namespace game {

enum class CustomItemType : std::int32_t {
  POTION = 0,
  AMULET = 1,
  RING = 2,
  HELMET = 3,
  ARMOR = 4,
  BOOTS = 5,
  GLOVES = 6,
  BELT = 7,
  SHIELD = 8,
  BOW = 9,
  SWORD = 10,
  AXE = 11,
  SHOULDERS = 12,
  NONE = 13,
  MACE = 14,
  TWO_HANDED_SWORD = 15,
  TWO_HANDED_HAMMER = 16,
  TWO_HANDED_AXE = 17,
  KEY_EXIT = 30,
  KEY_GOLD = 31,
  KEY_SILVER = 32,
  KEY_BRONZE = 33,
  QUEST_CHRONICLE_PAGE = 34,
  QUEST_DWARVEN_CHRONICLE = 35,
  QUEST_POWER_CRYSTAL = 36,
  QUEST_BONE_SKULL = 37,
  QUEST_ORB_EMPTY = 38,
  QUEST_ORB_LIVING_FLAME = 39,
  QUEST_NECRO_SCROLL = 40,
  QUEST_DRAGON_HEART = 41,
  MONEY = 42,
  WAND = 43,
  BOOK = 44,
  QUEST_MOLTEN_CORE = 45,
  ENCHANT_SCROLL = 46,
  GEM = 47,
  QUEST_STONE_SHARD = 48,
  QUEST_CYCLOPS_EYE = 49,
  QUEST_CYCLOPS_EYE_CAPSULE = 50,
  BAG = 51,
  DISENCHANT_SCROLL = 52,
  QUEST_TEMPLE_MAP = 53,
  ANKH_OF_RESURRECTION = 54,
  QUEST_CUP_OF_BLOOD = 55,
  QUEST_HORN_OF_MINOTAUR = 56,
  QUEST_BLOOD_TALISMAN = 57,
  ELIXIR_OF_DEXTERITY = 58,
  ELIXIR_OF_STRENGTH = 59,
  ELIXIR_OF_INTELLIGENCE = 60,
  ELIXIR_OF_VITALITY = 61,
};

// The member name; an undefined value prints as its number.
std::string ToString(CustomItemType type);

}  // namespace game
