#pragma once
// Armour weight of armour pieces and off-hands; NONE for everything else.
#include <cstdint>

namespace game {

enum class CustomArmorType : std::int32_t { NONE = 0, LIGHT = 1, MEDIUM = 2, HEAVY = 3 };

}  // namespace game
