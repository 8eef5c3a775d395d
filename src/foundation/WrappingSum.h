#pragma once
// Stored counters and ledger sums wrap around at the edge of their range, as the counters always
// have, instead of overflowing: a value edited to that edge must not make the arithmetic on it
// undefined.
#include <cstdint>

namespace game {

inline std::int32_t WrappingSum(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline std::int64_t WrappingSum(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

}  // namespace game
