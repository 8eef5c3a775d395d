/*
 * Numbers the tips and turns a number back into its member name through an array indexed by value.
 */
#pragma once
// Tutorial and city tips, stored per tip in saves by value.
#include <cstdint>
#include <string>

namespace game {

enum class TipId : std::int32_t {
  NONE = -1,
  TUTORIAL__OPEN_SARCOPHAGUS = 0,
  TUTORIAL__EQUIP_WEAPON = 1,
  TUTORIAL__DESTROY_WEB = 2,
  TUTORIAL__USE_POTION = 3,
  TUTORIAL__EQUIP_SHIELD = 4,
  TUTORIAL__USE_SHIELD = 5,
  TUTORIAL__USE_LEVER = 6,
  TUTORIAL__OPEN_CHARACTER_SHEET = 7,
  TUTORIAL__OPEN_LOOT = 8,
  TUTORIAL__EQUIP_WEAPON_AND_POTION = 9,
  TUTORIAL__EQUIP_POTION = 10,
  TUTORIAL__LEARN_SHIELD = 11,
  TUTORIAL__LEARN_RUNNING = 12,
  CITY__TAKE_QUEST = 13,
  CITY__VISIT_SHOPS = 14,
  TUTORIAL__LEARN_POWER_SHOT = 15,
  TUTORIAL__EQUIP_BOOK = 16,
  CITY__ELIXIRS_FOR_SALE = 17,
};

// The member's name; the number for a value without one.
inline std::string ToString(TipId id) {
  // Position is the value here, so a new tip takes the next number and its name goes at the end;
  // entry 13 must be CITY__TAKE_QUEST. A name inserted earlier would shift those after it.
  static const char* const kNames[] = {
      "TUTORIAL__OPEN_SARCOPHAGUS",
      "TUTORIAL__EQUIP_WEAPON",
      "TUTORIAL__DESTROY_WEB",
      "TUTORIAL__USE_POTION",
      "TUTORIAL__EQUIP_SHIELD",
      "TUTORIAL__USE_SHIELD",
      "TUTORIAL__USE_LEVER",
      "TUTORIAL__OPEN_CHARACTER_SHEET",
      "TUTORIAL__OPEN_LOOT",
      "TUTORIAL__EQUIP_WEAPON_AND_POTION",
      "TUTORIAL__EQUIP_POTION",
      "TUTORIAL__LEARN_SHIELD",
      "TUTORIAL__LEARN_RUNNING",
      "CITY__TAKE_QUEST",
      "CITY__VISIT_SHOPS",
      "TUTORIAL__LEARN_POWER_SHOT",
      "TUTORIAL__EQUIP_BOOK",
      "CITY__ELIXIRS_FOR_SALE",
  };
  const int value = static_cast<int>(id);
  // -1 cannot index the array, so it is answered first.
  if (value == -1) return "NONE";
  // The bound comes from the array's 18 entries, so 17 is the last value with a name and 18 prints
  // as its number.
  if (value >= 0 && value < static_cast<int>(sizeof kNames / sizeof kNames[0])) return kNames[value];
  return std::to_string(value);
}

}  // namespace game
