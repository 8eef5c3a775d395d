#pragma once
// The open sides of a layout tile, named by their letters in the order they stand in the name.
// Values are written into layout seeds.

namespace game {

enum class EntranceType {
  X = 0,  // no entrance: an empty position
  N = 1,
  S = 2,
  W = 3,
  E = 4,
  SE = 5,
  NE = 6,
  NW = 7,
  SW = 8,
  NS = 9,
  EW = 10,
  NSEW = 11,
  NWE = 12,
  NSW = 13,
  SEW = 14,
  NSE = 15,
};

}  // namespace game
