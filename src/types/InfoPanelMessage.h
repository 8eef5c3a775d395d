#pragma once
// How long and how urgently the message panels show a message.
#include <cstdint>

namespace game {

enum class InfoPanelMessageDuration : std::int32_t {
  SHORT = 0,
  NORMAL = 1,
  LONG = 2,
  VERY_LONG = 3,
  ULTRA_LONG = 4,
  DYNAMIC = 5,
  INDEFINITE = 6
};

enum class InfoPanelMessagePriority : std::int32_t { HIGH = 0, NORMAL = 1, LOW = 2 };

}  // namespace game
