#pragma once
// Names of the analytics user properties.
namespace game {

struct FirebaseConst {
  static constexpr const char* USER_PROPERTY__FORCED_ADS_INTERSTITIAL_SHOWN = "forced_ad_shown";
  static constexpr const char* USER_PROPERTY__GLOBAL_COHORT = "global_cohort";
  static constexpr const char* USER_PROPERTY__CONTROLS = "controls";
  static constexpr const char* USER_PROPERTY__PAYER = "payer";
  static constexpr const char* USER_PROPERTY__FORCED_ADS = "forced_ads";
  static constexpr const char* USER_PROPERTY__EXP_FORCED_ADS = "exp_forced_ads";
};

// Names of custom analytics events sent by name.
struct CustomEvent {
  static constexpr const char* SHOP_RELOAD_DIALOG_BUY_CLICKED = "shop_reload_dialog_buy_clicked";
  static constexpr const char* STARTER_PACK_BOUGHT = "starter_pack_bought";
};

}  // namespace game
