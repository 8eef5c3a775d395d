#pragma once
// The bridge between age assurance and the platform's age-signals service: one round per Start
// asks which age features apply, asks the user for access when sharing is mandatory, reads the
// age bounds and reports each outcome with the round it was given. The platform calls the task
// listeners on its own thread; they only read the result and post the rest to the main thread.
#include <cstddef>

namespace platform {
struct AgeFeaturesResult;
}

namespace game {

class AndroidAgeSignalsClient {
 public:
  static constexpr const char* PACKAGE = "com.google.android.play.agesignals.";
  static constexpr int MIN_SDK_INT = 24;
  static constexpr int FEATURE_MANDATORY_SHARING = 1;
  static constexpr int STATUS_SHARED = 1;
  static constexpr int STATUS_NOT_SHARED = 2;
  static constexpr int STATUS_VERIFICATION_REQUIRED = 3;

  // Must be called on the main thread; returns at once.
  static void Start(int gen, bool skipPrompt);
  // Listener proxies still registered with a platform task (visible for testing).
  static std::size_t LiveProxyCount();
  // The first feature code 1 means mandatory sharing; a null collection or null codes do not.
  static bool ReadMandatory(const platform::AgeFeaturesResult& result);

 private:
  static void OnFeatures(int gen, bool skipPrompt, bool parsed, bool mandatory);
  static void RequestAccess(int gen);
  static void OnAccessResult(int gen, int status);
  static void CheckAgeSignals(int gen);
};

}  // namespace game
