#pragma once
// The pulsing hint icons of the heads-up display.
#include <cstdint>

namespace game {

enum class TouchIconId : std::int32_t { NONE = -1, AVATAR = 0, INVENTORY = 1, DEFEND = 2, HEAL = 3, SKILLS = 4, STATS = 5 };

}  // namespace game
