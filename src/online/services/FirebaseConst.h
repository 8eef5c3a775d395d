/*
 * Gives each user property key one shared compile-time spelling; the reported string can differ
 * from its constant's name, as forced_ad_shown does, so search reports by the value.
 */
#pragma once
// Names of the analytics user properties.
#include "online/services/CustomEvent.h"

namespace game {

struct FirebaseConst {
  static constexpr const char* USER_PROPERTY__FORCED_ADS_INTERSTITIAL_SHOWN = "forced_ad_shown";
  static constexpr const char* USER_PROPERTY__GLOBAL_COHORT = "global_cohort";
  static constexpr const char* USER_PROPERTY__CONTROLS = "controls";
  static constexpr const char* USER_PROPERTY__PAYER = "payer";
  static constexpr const char* USER_PROPERTY__FORCED_ADS = "forced_ads";
  static constexpr const char* USER_PROPERTY__EXP_FORCED_ADS = "exp_forced_ads";
};

}  // namespace game
