// CustomUtils: the stored pair of network and device clock stamps and the consistency check.
#include <exception>

#include "engine/services/DateTime.h"
#include "engine/services/NumberFormat.h"
#include "foundation/CustomUtils.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"

namespace game {

namespace {

// Stamps more than this far apart mean one of them was altered after the pair was stored.
constexpr double kMaxStampDifferenceMinutes = 70.0;

}  // namespace

// Stores both stamps as one pair, either fresh or the fallback. The fallback is -1 for each, which
// reads as unset, or the previously stored pair when keepWhenOffline is true.
void CustomUtils::SaveCurrentNetworkAndLocalTime(bool keepWhenOffline) {
  std::int64_t fallbackNetwork = -1;
  std::int64_t fallbackLocal = -1;
  if (keepWhenOffline) {
    // Read before anything is saved, because the fallback has to hold the old values even if the
    // attempt below fails halfway.
    fallbackLocal = GamePrefs::LoadLong(GamePrefKey::LAST_CHECKED_LOCAL_TIME, -1);
    fallbackNetwork = GamePrefs::LoadLong(GamePrefKey::LAST_CHECKED_NETWORK_TIME, -1);
  }
  if (IsOnline()) {
    try {
      std::int64_t local = engine::DateTime::UtcNow().Ticks();
      // Both clocks are read before the first save, so a failed network read leaves the stored
      // pair untouched until the fallback is written.
      std::int64_t network = DateTimeUTCCurrentFromNetwork().Ticks();
      GamePrefs::SaveLong(GamePrefKey::LAST_CHECKED_NETWORK_TIME, network);
      engine::Log::Info("SET NETWORK TIME: " + DateTimeToUTCString(network));
      GamePrefs::SaveLong(GamePrefKey::LAST_CHECKED_LOCAL_TIME, local);
      engine::Log::Info("SET LOCAL TIME: " + DateTimeToUTCString(local));
      return;
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("Exception in getting network time.") + e.what());
    }
  }
  // Reached when offline or after an exception. With keepWhenOffline the saves below write the old
  // pair back; otherwise they unset it. Writing both keys also undoes a network stamp saved just
  // before an exception.
  engine::Log::Info("CLEARING NETWORK AND LOCAL TIME");
  GamePrefs::SaveLong(GamePrefKey::LAST_CHECKED_NETWORK_TIME, fallbackNetwork);
  GamePrefs::SaveLong(GamePrefKey::LAST_CHECKED_LOCAL_TIME, fallbackLocal);
}

// One stamp alone is of no use for a comparison, so both must differ from the unset value -1.
bool CustomUtils::IsNetworkAndLocalTimeSet() {
  return GamePrefs::LoadLong(GamePrefKey::LAST_CHECKED_NETWORK_TIME, -1) != -1 &&
         GamePrefs::LoadLong(GamePrefKey::LAST_CHECKED_LOCAL_TIME, -1) != -1;
}

bool CustomUtils::DetectNetworkLocalTimeDiffManipulation() {
  try {
    std::int64_t network = GamePrefs::LoadLong(GamePrefKey::LAST_CHECKED_NETWORK_TIME, -1);
    std::int64_t local = GamePrefs::LoadLong(GamePrefKey::LAST_CHECKED_LOCAL_TIME, -1);
    // Unset stamps and zero give no basis for a comparison and count as consistent.
    if (!(network > 0 && local > 0)) return false;
    // The absolute difference is used, so a device clock running ahead is treated like one running
    // behind.
    engine::TimeSpan difference = engine::TimeSpan(network - local).Duration();
    // The limit itself still passes: 70 minutes apart returns false, 71 minutes returns true.
    if (!(difference.TotalMinutes() > kMaxStampDifferenceMinutes)) return false;
    // The Total values express the whole span in one unit, the later ones are its parts: 90
    // minutes logs 1.5 total hours, but 1 hour and 30 minutes.
    engine::Log::Info("TotalDays: " + engine::ToString(difference.TotalDays()));
    engine::Log::Info("TotalHours: " + engine::ToString(difference.TotalHours()));
    engine::Log::Info("TotalMinutes: " + engine::ToString(difference.TotalMinutes()));
    engine::Log::Info("TotalsSeconds: " + engine::ToString(difference.TotalSeconds()));
    engine::Log::Info("Days: " + engine::ToString(difference.Days()));
    engine::Log::Info("Hours: " + engine::ToString(difference.Hours()));
    engine::Log::Info("Minutes: " + engine::ToString(difference.Minutes()));
    engine::Log::Info("Seconds: " + engine::ToString(difference.Seconds()));
    engine::Log::Warning("Network time: " + DateTimeToUTCString(network) +
                         " differs too much from local time: " + DateTimeToUTCString(local));
    return true;
  } catch (const std::exception& e) {
    // A failure during the check is reported as no manipulation, so an error does not count
    // against the player.
    engine::Log::Warning(std::string("Error in time detection: ") + e.what());
    return false;
  }
}

}  // namespace game
