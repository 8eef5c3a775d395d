/*
 * Turns an item type into text with one switch that has a label for every enumerator. A number
 * without a label leaves the switch and is printed in decimal, so the result is never empty and no
 * input is rejected.
 */
#include "types/CustomItemType.h"

namespace game {

// The switch has no default, so a compiler that checks enum switches can warn when a new
// enumerator has no label here. Without its label, a new type would still compile but print as a
// number. The text repeats the enumerator's spelling, so a rename has to be made in both places.
std::string ToString(CustomItemType type) {
  switch (type) {
    case CustomItemType::POTION: return "POTION";
    case CustomItemType::AMULET: return "AMULET";
    case CustomItemType::RING: return "RING";
    case CustomItemType::HELMET: return "HELMET";
    case CustomItemType::ARMOR: return "ARMOR";
    case CustomItemType::BOOTS: return "BOOTS";
    case CustomItemType::GLOVES: return "GLOVES";
    case CustomItemType::BELT: return "BELT";
    case CustomItemType::SHIELD: return "SHIELD";
    case CustomItemType::BOW: return "BOW";
    case CustomItemType::SWORD: return "SWORD";
    case CustomItemType::AXE: return "AXE";
    case CustomItemType::SHOULDERS: return "SHOULDERS";
    // NONE is 13, so a zero-initialized type prints as POTION, not NONE.
    case CustomItemType::NONE: return "NONE";
    case CustomItemType::MACE: return "MACE";
    case CustomItemType::TWO_HANDED_SWORD: return "TWO_HANDED_SWORD";
    case CustomItemType::TWO_HANDED_HAMMER: return "TWO_HANDED_HAMMER";
    case CustomItemType::TWO_HANDED_AXE: return "TWO_HANDED_AXE";
    // The numbers jump from 17 to 30 here; 20, for example, matches no label and comes out as
    // "20".
    case CustomItemType::KEY_EXIT: return "KEY_EXIT";
    case CustomItemType::KEY_GOLD: return "KEY_GOLD";
    case CustomItemType::KEY_SILVER: return "KEY_SILVER";
    case CustomItemType::KEY_BRONZE: return "KEY_BRONZE";
    case CustomItemType::QUEST_CHRONICLE_PAGE: return "QUEST_CHRONICLE_PAGE";
    case CustomItemType::QUEST_DWARVEN_CHRONICLE: return "QUEST_DWARVEN_CHRONICLE";
    case CustomItemType::QUEST_POWER_CRYSTAL: return "QUEST_POWER_CRYSTAL";
    case CustomItemType::QUEST_BONE_SKULL: return "QUEST_BONE_SKULL";
    case CustomItemType::QUEST_ORB_EMPTY: return "QUEST_ORB_EMPTY";
    case CustomItemType::QUEST_ORB_LIVING_FLAME: return "QUEST_ORB_LIVING_FLAME";
    case CustomItemType::QUEST_NECRO_SCROLL: return "QUEST_NECRO_SCROLL";
    case CustomItemType::QUEST_DRAGON_HEART: return "QUEST_DRAGON_HEART";
    case CustomItemType::MONEY: return "MONEY";
    case CustomItemType::WAND: return "WAND";
    case CustomItemType::BOOK: return "BOOK";
    case CustomItemType::QUEST_MOLTEN_CORE: return "QUEST_MOLTEN_CORE";
    case CustomItemType::ENCHANT_SCROLL: return "ENCHANT_SCROLL";
    case CustomItemType::GEM: return "GEM";
    case CustomItemType::QUEST_STONE_SHARD: return "QUEST_STONE_SHARD";
    case CustomItemType::QUEST_CYCLOPS_EYE: return "QUEST_CYCLOPS_EYE";
    case CustomItemType::QUEST_CYCLOPS_EYE_CAPSULE: return "QUEST_CYCLOPS_EYE_CAPSULE";
    case CustomItemType::BAG: return "BAG";
    case CustomItemType::DISENCHANT_SCROLL: return "DISENCHANT_SCROLL";
    case CustomItemType::QUEST_TEMPLE_MAP: return "QUEST_TEMPLE_MAP";
    case CustomItemType::ANKH_OF_RESURRECTION: return "ANKH_OF_RESURRECTION";
    case CustomItemType::QUEST_CUP_OF_BLOOD: return "QUEST_CUP_OF_BLOOD";
    case CustomItemType::QUEST_HORN_OF_MINOTAUR: return "QUEST_HORN_OF_MINOTAUR";
    case CustomItemType::QUEST_BLOOD_TALISMAN: return "QUEST_BLOOD_TALISMAN";
    case CustomItemType::ELIXIR_OF_DEXTERITY: return "ELIXIR_OF_DEXTERITY";
    case CustomItemType::ELIXIR_OF_STRENGTH: return "ELIXIR_OF_STRENGTH";
    case CustomItemType::ELIXIR_OF_INTELLIGENCE: return "ELIXIR_OF_INTELLIGENCE";
    case CustomItemType::ELIXIR_OF_VITALITY: return "ELIXIR_OF_VITALITY";
  }
  // Reached for values such as 62 or -1, which the enum's fixed 32-bit base can hold. The cast is
  // required because a scoped enum does not convert to a number by itself.
  return std::to_string(static_cast<int>(type));
}

}  // namespace game
