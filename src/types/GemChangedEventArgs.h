#pragma once
// Raised with every change of the gem balance: the signed amount of the change (or the new
// balance when the balance is set outright).
#include <cstdint>

namespace game {

struct GemChangedEventArgs {
  std::int64_t GemChange = 0;
};

}  // namespace game
