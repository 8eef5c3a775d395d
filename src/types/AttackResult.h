#pragma once
// What a resolved hit did. NONE: nothing happened (dead or missing target).
#include <cstdint>

namespace game {

enum class AttackResult : std::int32_t {
  HIT = 0,
  CRITICAL_HIT = 1,
  KILLING_BLOW = 2,
  BLOCKED = 3,
  BLOCK_BROKEN = 4,
  DODGED = 5,
  PARRIED = 6,
  NONE = 7,
};

}  // namespace game
