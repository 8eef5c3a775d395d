/*
 * Gathers the strings used for analytics reporting into compile-time constants, so a mistyped
 * constant name fails to compile where a mistyped string literal would go unnoticed. Nothing here
 * runs or keeps state: senders read the pointers and do the reporting themselves. Event names,
 * parameter names, one currency value and a nested group of last-action values share the same C
 * string type, so the compiler can't tell one kind from another and only the naming separates
 * them. Several account totals borrow their text from GamePrefKey, which ties this vocabulary to
 * the preference keys.
 */
#pragma once
// The analytics wire vocabulary: event names, parameter names and the currency name. The texts
// are what the dashboards key on and go out exactly as they stand; every sender takes its names
// from here (or from the service's standard names), so none is spelt twice.
#include "types/GamePrefKey.h"

namespace game {

// A struct used as a named scope: its members are static, so they are read as CustomEvent::NAME
// and no object is needed. Each constant is a pointer to a literal that lives for the whole
// program, so callers may keep the pointer and must not free it. Compare by content, for example
// with strcmp or a string class, because == on two of these pointers compares addresses. The
// constant's name can be changed with the compiler's help; changing the quoted text alters what is
// reported without any compile error.
struct CustomEvent {
  // A value naming the currency, in contrast to PARAMETER__CURRENCY below, which is the name of a
  // parameter.
  static constexpr const char* VIRTUAL_CURRENCY_GEM = "GEM";

  // ---- The game's own prefixed events ----
  static constexpr const char* QF_AD_SHOWN = "qf_ad_shown";
  // The prefix is part of the text. "qf_ad_offer" here and "ad_offer" in LastAction are different
  // strings, so the two constants can't stand in for each other.
  static constexpr const char* QF_AD_OFFER = "qf_ad_offer";
  static constexpr const char* QF_AD_SKIP = "qf_ad_skip";
  static constexpr const char* QF_IAP_CONTEXT = "qf_iap_context";
  static constexpr const char* QF_AD_CLOSED = "qf_ad_closed";
  static constexpr const char* QF_APP_BACKGROUND = "qf_app_background";
  static constexpr const char* QF_RETURN = "qf_return";
  static constexpr const char* QF_AD_QUIT = "qf_ad_quit";
  static constexpr const char* QF_RETURN_D1 = "qf_return_d1";
  static constexpr const char* QF_FIRST_BOSS = "qf_first_boss";
  static constexpr const char* QF_TUTORIAL_STEP = "qf_tutorial_step";
  static constexpr const char* QF_ONBOARDING = "qf_onboarding";
  static constexpr const char* QF_LEVEL_ABANDON = "qf_level_abandon";

  // ---- Other events ----
  static constexpr const char* OBB_LOAD_FAILED = "obb_load_failed";
  // Separate from QF_AD_SHOWN and from LastAction::AD_SHOW_STARTED: the three texts are
  // "ad_start", "qf_ad_shown" and "ad_show_started".
  static constexpr const char* AD_START = "ad_start";
  static constexpr const char* AD_LOAD_FAILED = "ad_load_failed";
  static constexpr const char* FIRST_INTERACTION = "first_interaction";
  static constexpr const char* GAME_OVER = "game_over";
  // The content type of the standard select-content event, not an event name.
  static constexpr const char* CLASS_PICKED = "class_picked";
  static constexpr const char* COMPLETE_LEVEL_DIALOG_CHOOSE = "complete_level_dialog_choose";
  static constexpr const char* SHOP_RELOAD_DIALOG_BUY_CLICKED = "shop_reload_dialog_buy_clicked";
  static constexpr const char* PURCHASE_FAILED = "purchase_failed";
  // Upper case, unlike the neighbouring event names, and a case-sensitive comparison will tell
  // them apart. The same text also serves as a parameter name in PARAMETER__CHARACTER_GEMS_SPENT,
  // so searching for the string finds both uses.
  static constexpr const char* GEMS_SPENT = "GEMS_SPENT";
  static constexpr const char* GEMS_RECEIVED = "GEMS_RECEIVED";
  // Prefixes of the per-act statistics events; "_" and the difficulty name follow.
  static constexpr const char* STATS_AFTER_FIRST_BOSS = "stats_after_first_boss";
  // The boss's position is spelt as a word, so the prefix can't be formed from a number; a sender
  // has to choose among the five constants. Since a suffix is appended, the bare constant is not
  // the full event name.
  static constexpr const char* STATS_AFTER_SECOND_BOSS = "stats_after_second_boss";
  static constexpr const char* STATS_AFTER_THIRD_BOSS = "stats_after_third_boss";
  static constexpr const char* STATS_AFTER_FOURTH_BOSS = "stats_after_fourth_boss";
  static constexpr const char* STATS_AFTER_FIFTH_BOSS = "stats_after_fifth_boss";
  static constexpr const char* ATT_CONSENT = "att_consent";
  static constexpr const char* CHOOSE_CONTROLS = "choose_controls";
  static constexpr const char* BOOSTER_DIALOG_CHOOSE = "booster_dialog_choose";
  static constexpr const char* CROSS_PROMO_GAME_CLICKED = "cross_promo_game_clicked";
  static constexpr const char* STARTER_PACK_OFFERED = "starter_pack_offered";
  static constexpr const char* STARTER_PACK_BOUGHT = "starter_pack_bought";
  static constexpr const char* NEXT_PURCHASE_BONUS_OFFERED = "next_purchase_bonus_offered";
  static constexpr const char* NEXT_PURCHASE_BONUS_USED = "next_purchase_bonus_used";

  // ---- Parameters ----
  static constexpr const char* PARAMETER__ONLINE = "online";
  static constexpr const char* PARAMETER__KILLED_BY = "killed_by";
  static constexpr const char* PARAMETER__CHARACTER_CLASS = "character_class";
  // "player_level" and the later "char_level" are two distinct parameters. Swapping one for the
  // other compiles, but moves the value to a different name in the reports.
  static constexpr const char* PARAMETER__PLAYER_LEVEL = "player_level";
  static constexpr const char* PARAMETER__DIFFICULTY = "difficulty";
  static constexpr const char* PARAMETER__FAILURE_REASON = "failure_reason";
  static constexpr const char* PARAMETER__PRODUCT_NAME = "product_name";
  static constexpr const char* PARAMETER__GEM_PURPOSE = "gem_purpose";
  static constexpr const char* PARAMETER__AMOUNT = "amount";
  static constexpr const char* PARAMETER__CHOOSE_WATCH_AD = "choose_watch_ad";
  static constexpr const char* PARAMETER__CHARACTER_DEATHS = "character_deaths";
  static constexpr const char* PARAMETER__CONTROL_SCHEME = "control_scheme";
  static constexpr const char* PARAMETER__DEVICE_MODEL = "device_model";
  static constexpr const char* PARAMETER__OBB_ISSUE_TYPE = "obb_issue_type";
  static constexpr const char* PARAMETER__ATT_CONSENT_RESULT = "att_consent_result";
  static constexpr const char* PARAMETER__CONTROL_CHOICE = "control_choice";
  static constexpr const char* PARAMETER__BOOSTER_ACTIVATION = "booster_activation";
  // The text is shorter than the constant's name: the cross-promo part is dropped here and in the
  // next two, leaving "game_id", "game_title" and "dialog_origin". Search for the text as well as
  // the constant when tracing one of these.
  static constexpr const char* PARAMETER__CROSS_PROMO_GAME_ID = "game_id";
  static constexpr const char* PARAMETER__CROSS_PROMO_GAME_TITLE = "game_title";
  static constexpr const char* PARAMETER__CROSS_PROMO_DIALOG_ORIGIN = "dialog_origin";
  static constexpr const char* PARAMETER__NEXT_PURCHASE_PACKAGE = "next_purchase_package";
  // The account statistics share their texts with the preference keys.
  static constexpr const char* PARAMETER__TOTAL_KILLS = GamePrefKey::TOTAL_KILLS;
  // These aliases copy the pointer from GamePrefKey at compile time, which is why that header must
  // be included and its keys must be constant expressions. Editing a key's text there therefore
  // also renames the parameter reported here. To change just one side, replace the alias with its
  // own literal.
  static constexpr const char* PARAMETER__TOTAL_BOSS_KILLS = GamePrefKey::TOTAL_BOSS_KILLS;
  static constexpr const char* PARAMETER__TOTAL_LEVELS_FINISHED = GamePrefKey::TOTAL_LEVELS_FINISHED;
  static constexpr const char* PARAMETER__TOTAL_PLAYTHROUGHS_FINISHED = GamePrefKey::TOTAL_PLAYTHROUGHS_FINISHED;
  // A literal among aliases, so it doesn't follow changes in GamePrefKey. The text carries the
  // unit, and the value passed with it has to be in minutes.
  static constexpr const char* PARAMETER__TOTAL_TIME_PLAYED_IN_MINUTES = "TOTAL_TIME_PLAYED_IN_MINUTES";
  static constexpr const char* PARAMETER__TOTAL_MAX_CHARACTER_LEVEL = GamePrefKey::TOTAL_MAX_CHARACTER_LEVEL;
  static constexpr const char* PARAMETER__TOTAL_DEATHS = GamePrefKey::TOTAL_DEATHS;
  // Differs from the account total only by the missing "TOTAL_" prefix.
  static constexpr const char* PARAMETER__TIME_PLAYED_IN_MINUTES = "TIME_PLAYED_IN_MINUTES";
  // The per-character texts leave out the word CHARACTER: this one is "GEMS_FROM_ADS", while the
  // account-wide counterpart takes its text from GamePrefKey::TOTAL_GEMS_FROM_ADS. Check the
  // constant's prefix when pairing a name with a counter, as both kinds have the same type.
  static constexpr const char* PARAMETER__CHARACTER_GEMS_FROM_ADS = "GEMS_FROM_ADS";
  static constexpr const char* PARAMETER__CHARACTER_GEMS_FROM_NO_ADS = "GEMS_FROM_NO_ADS";
  static constexpr const char* PARAMETER__CHARACTER_GEMS_FROM_DAILY_GEMS = "PARAMETER__CHARACTER_GEMS_FROM_DAILY_GEMS";
  static constexpr const char* PARAMETER__CHARACTER_GEMS_BOUGHT = "GEMS_BOUGHT";
  static constexpr const char* PARAMETER__CHARACTER_GEMS_SPENT = "GEMS_SPENT";
  static constexpr const char* PARAMETER__CHARACTER_WATCH_ADS = "WATCH_ADS";
  static constexpr const char* PARAMETER__CHARACTER_INAPPS_PURCHASED = "INAPPS_PURCHASED";
  // Aliases of the preference keys again, down to PARAMETER__TOTAL_PERMANENT_BUYS, with the same
  // coupling to GamePrefKey.
  static constexpr const char* PARAMETER__TOTAL_GEMS_FROM_PLAY = GamePrefKey::TOTAL_GEMS_FROM_PLAY;
  static constexpr const char* PARAMETER__TOTAL_GEMS_FROM_ADS = GamePrefKey::TOTAL_GEMS_FROM_ADS;
  static constexpr const char* PARAMETER__TOTAL_GEMS_FROM_NO_ADS = GamePrefKey::TOTAL_GEMS_FROM_NO_ADS;
  static constexpr const char* PARAMETER__TOTAL_GEMS_FROM_DAILY_GEMS = GamePrefKey::TOTAL_GEMS_FROM_DAILY_GEMS;
  static constexpr const char* PARAMETER__TOTAL_GEMS_BOUGHT = GamePrefKey::TOTAL_GEMS_BOUGHT;
  static constexpr const char* PARAMETER__TOTAL_GEMS_SPENT = GamePrefKey::TOTAL_GEMS_SPENT;
  static constexpr const char* PARAMETER__TOTAL_WATCH_ADS = GamePrefKey::TOTAL_WATCH_ADS;
  static constexpr const char* PARAMETER__TOTAL_CONSUMABLE_BUYS = GamePrefKey::TOTAL_CONSUMABLE_BUYS;
  static constexpr const char* PARAMETER__TOTAL_LONG_TERM_CONSUMABLE_BUYS = GamePrefKey::TOTAL_LONG_TERM_CONSUMABLE_BUYS;
  static constexpr const char* PARAMETER__TOTAL_PERMANENT_BUYS = GamePrefKey::TOTAL_PERMANENT_BUYS;
  static constexpr const char* PARAMETER__CURRENCY = "currency";
  static constexpr const char* PARAMETER__AD_PLACEMENT = "ad_placement";
  // The QF suffix exists only in the constant's name; the text is plain "ad_format".
  static constexpr const char* PARAMETER__AD_FORMAT_QF = "ad_format";
  static constexpr const char* PARAMETER__PRODUCT_ID = "product_id";
  static constexpr const char* PARAMETER__PRICE = "price";
  static constexpr const char* PARAMETER__IS_FIRST_PURCHASE = "is_first_purchase";
  static constexpr const char* PARAMETER__PURCHASE_ORIGIN = "purchase_origin";
  static constexpr const char* PARAMETER__CHAR_LEVEL = "char_level";
  static constexpr const char* PARAMETER__LAST_ACTION = "last_action";
  // The unit is written into the name here and in the similar parameters below: "sec" for seconds,
  // "min" for minutes, "hours" for hours. Convert before sending, since a number in another unit
  // would be accepted by the compiler and misread in the reports.
  static constexpr const char* PARAMETER__SEC_SINCE_ACTION = "sec_since_action";
  static constexpr const char* PARAMETER__LAST_AD_FORMAT = "last_ad_format";
  static constexpr const char* PARAMETER__LAST_AD_PLACEMENT = "last_ad_placement";
  static constexpr const char* PARAMETER__AD_OPEN = "ad_open";
  static constexpr const char* PARAMETER__AD_OPEN_SEC = "ad_open_sec";
  static constexpr const char* PARAMETER__REWARD_GRANTED = "reward_granted";
  static constexpr const char* PARAMETER__IN_DUNGEON = "in_dungeon";
  static constexpr const char* PARAMETER__SESSION_MIN = "session_min";
  // The "prev_" names mirror "last_action", "ad_open", "sec_since_action" and "sec_since_ad",
  // keeping an earlier set of values apart from the current one. A change to one text of a pair
  // should be matched in the other to keep them recognisable as a pair.
  static constexpr const char* PARAMETER__PREV_LAST_ACTION = "prev_last_action";
  static constexpr const char* PARAMETER__PREV_AD_OPEN = "prev_ad_open";
  static constexpr const char* PARAMETER__PREV_SEC_SINCE_ACTION = "prev_sec_since_action";
  static constexpr const char* PARAMETER__AWAY_MIN = "away_min";
  static constexpr const char* PARAMETER__AD_NETWORK = "ad_network";
  static constexpr const char* PARAMETER__LAST_AD_NETWORK = "last_ad_network";
  static constexpr const char* PARAMETER__SEC_SINCE_AD = "sec_since_ad";
  static constexpr const char* PARAMETER__PREV_SEC_SINCE_AD = "prev_sec_since_ad";
  static constexpr const char* PARAMETER__COLD_START = "cold_start";
  static constexpr const char* PARAMETER__HOURS_SINCE_INSTALL = "hours_since_install";
  static constexpr const char* PARAMETER__STEP = "step";
  static constexpr const char* PARAMETER__STATE = "state";
  static constexpr const char* PARAMETER__LOAD_SEC = "load_sec";
  static constexpr const char* PARAMETER__LAUNCH_NO = "launch_no";
  static constexpr const char* PARAMETER__FLOOR_SEC = "floor_sec";
  static constexpr const char* PARAMETER__AVG_FPS = "avg_fps";
  static constexpr const char* PARAMETER__DEATHS_FLOOR = "deaths_floor";
  // Distinct from PARAMETER__FAILURE_REASON, whose text is "failure_reason".
  static constexpr const char* PARAMETER__REASON = "reason";

  // The user actions remembered as the last action and reported when the player leaves.
  struct LastAction {
    // These are values, not event names, although "game_over", "class_picked" and
    // "purchase_failed" also appear in the outer struct with identical text. Qualify them with
    // LastAction:: so the reader can see which role is meant.
    static constexpr const char* LEVEL_START = "level_start";
    static constexpr const char* LEVEL_COMPLETE = "level_complete";
    static constexpr const char* DEATH = "death";
    static constexpr const char* GAME_OVER = "game_over";
    static constexpr const char* TUTORIAL_BEGIN = "tutorial_begin";
    static constexpr const char* TUTORIAL_COMPLETE = "tutorial_complete";
    static constexpr const char* TUTORIAL_SKIPPED = "tutorial_skipped";
    static constexpr const char* AD_OFFER = "ad_offer";
    static constexpr const char* AD_SKIP = "ad_skip";
    // Starting to show an ad, having shown it and its closing have separate values, so the last
    // one recorded tells how far the ad got.
    static constexpr const char* AD_SHOW_STARTED = "ad_show_started";
    static constexpr const char* AD_SHOWN = "ad_shown";
    static constexpr const char* AD_CLOSED = "ad_closed";
    static constexpr const char* PURCHASE_STARTED = "purchase_started";
    static constexpr const char* PURCHASE = "purchase";
    static constexpr const char* PURCHASE_FAILED = "purchase_failed";
    static constexpr const char* QUIT_BUTTON = "quit_button";
    static constexpr const char* MAIN_MENU = "main_menu";
    static constexpr const char* NEW_CHARACTER = "new_character";
    static constexpr const char* LOAD_CHARACTER = "load_character";
    static constexpr const char* LOADING_SCREEN = "loading_screen";
    static constexpr const char* GAME_STARTED = "game_started";
    static constexpr const char* CONTROLS_CHOSEN = "controls_chosen";
    static constexpr const char* CLASS_PICKED = "class_picked";
    static constexpr const char* LEVEL_ABANDON = "level_abandon";
    // An ordinary non-empty string, so the absence of an action can be reported as readable text;
    // code testing for it must compare with "none", not with null or an empty string.
    static constexpr const char* NONE = "none";
  };
};

}  // namespace game
