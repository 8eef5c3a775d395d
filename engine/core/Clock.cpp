/*
 * Takes elapsed time from the steady clock and the date from the system clock, so changing the
 * machine's date moves UtcNowTicks but not RealSeconds.
 */
#include "engine/core/Clock.h"

#include <chrono>

namespace engine {
namespace {
std::int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
// Ticks from year 1 to the Unix epoch.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
}  // namespace

SystemClock::SystemClock() : startNs_(SteadyNs()) {}

double SystemClock::RealSeconds() const { return static_cast<double>(SteadyNs() - startNs_) / 1e9; }

std::int64_t SystemClock::UtcNowTicks() const {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
  // A tick is 100 ns: one second past the epoch adds 10000000.
  return kUnixEpochTicks + ns / 100;
}

}  // namespace engine
