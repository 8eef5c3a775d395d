#pragma once
// Where a quest stands; stored in quest save strings as the number.
#include <cstdint>

namespace game {

enum class QuestState : std::int32_t {
  UNAVAILABLE = 0,
  AVAILABLE = 1,
  STARTED = 2,
  FINISHED = 3,
  COMPLETED = 4,
  FAILED = 5,
};

}  // namespace game
