#pragma once
// Per-rank balance tables of the class skills: the value at a rank, or the table's outside value
// for a rank beyond it (0 unless the skill says otherwise).
#include <cstddef>
#include <cstdint>

namespace game {

template <class T, std::size_t N>
constexpr T RankValue(const T (&table)[N], std::int32_t rank, T outside = T{}) {
  return rank >= 0 && static_cast<std::size_t>(rank) < N ? table[rank] : outside;
}

}  // namespace game
