#pragma once
// The difficulty's type alone, for headers that only store it or pass it on: its members and their
// names are in types/Difficulty.h, so a change there recompiles only the files that use them.
#include <cstdint>

namespace game {

enum class Difficulty : std::int32_t;
// NORMAL, the first difficulty, for defaults in headers that see only the type (checked against
// the member in types/Difficulty.h).
inline constexpr Difficulty kDifficultyNormal = static_cast<Difficulty>(1);

}  // namespace game
