/*
 * Checks the tuning constants against a table that repeats, by hand, the type, kind and value
 * expected of a member. The row macros pair those expectations with what the compiler and the
 * running program report, and the table is built during static initialisation, before a test runs.
 * The first test walks it, the second follows the folder paths through the life of engine
 * runtimes, and the third covers the scoped override of a switch. Folder rows hold a pointer
 * instead of a text, because a folder path can be read only while a runtime exists.
 */
#include "types/CustomConstants.h"
#include "types/ScopedConstantOverride.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Engine.h"

namespace {

using game::CustomConstants;

// What the declaration of one member says about it.
struct Actual {
  // One of the five labels the Describe overloads give out: bool, int, long, float or string. They
  // are the table's own words, compared as text with the type column, not C++ type names.
  std::string type;
  std::string value;  // the value as text; floats are compared as floats
  float floatValue = 0;
  // Taken from the declared type: true when the member is not const, which is what separates a
  // switch from the other two kinds.
  bool writable = false;
  // Required to be true for const rows only. The language also lets a const integer or bool with a
  // constant initialiser appear in constant expressions, so for an init row this may be either,
  // and the test does not look at it.
  bool constantExpression = false;
};

// True when calling F is a constant expression, i.e. the member is fixed at compile time.
template <class F>
constexpr bool IsConstant(F) {
  // The template argument has to be a constant, so naming the type forces the compiler to evaluate
  // the call at compile time. The comma drops the result and leaves true, so the type of the
  // result does not matter. When the call reads something not fixed by then, the requirement is
  // simply unsatisfied and the answer is false instead of a compile error. F{} needs a closure
  // that can be default constructed, so the lambda passed in must capture nothing.
  return requires { typename std::bool_constant<(static_cast<void>(F{}()), true)>; };
}

// The argument's type picks the overload, and an exact match wins, so an int is not taken for a
// bool. A member declared as const char* would land here, however, since the language prefers the
// built-in pointer to bool conversion over building a string_view; its type would then read bool,
// and a row tabled as string would fail.
Actual Describe(bool v) { return {"bool", v ? "true" : "false"}; }
Actual Describe(int v) { return {"int", std::to_string(v)}; }
// The label is long whatever the platform calls the 64-bit type underneath, so a member narrowed
// to int shows up as a type mismatch even when its value still fits.
Actual Describe(std::int64_t v) { return {"long", std::to_string(v)}; }
// Keeps the number itself, because std::to_string would give 5.000000 where the table says 5.0.
// There is no overload for double: it converts equally well to float, int and bool, so such a
// member would be ambiguous and not compile.
Actual Describe(float v) { return {"float", "", v}; }
// Adds the quotes that string values in the table carry as escaped characters. A string that
// happens to read true therefore differs from the bool true in the value column as well as in the
// type.
Actual Describe(std::string_view v) { return {"string", "\"" + std::string(v) + "\""}; }

// One line of the table. The first four fields are the expectation, and the macros fill the struct
// by position, so moving a field means changing both macros. The text pointers refer to string
// literals, which live as long as the program.
struct Row {
  const char* name;
  const char* type;
  // One of const, init or switch. A const member must be fixed at compile time, an init member
  // must not be writable, a switch must be; the first test reports any other word.
  const char* kind;
  const char* value;  // as tabled; for a folder path the folder's name under the data folder
  Actual actual;
  // Set only by FOLDER_ROW, and the sign by which the first test tells folder rows apart. It
  // points at the member and does not own it.
  const game::PersistentFolder* folder = nullptr;
};

// Joins the described value with the two facts that only the macro can find out. In here v is a
// reference to const, so its type no longer shows whether the member can be written, and reading
// through a reference parameter could not prove that the member is fixed at compile time.
template <class T>
Actual Declared(const T& v, bool writable, bool constant) {
  // Copies the value at the time the row is built. A switch that some test changes later does not
  // alter the row, so the comparison is with the value the program started with, whatever order
  // the tests run in.
  Actual a = Describe(v);
  a.writable = writable;
  a.constantExpression = constant;
  return a;
}

// Builds a row from the member's name. #NAME gives the text shown on a failure, decltype of the
// plain name gives the type as declared, const included, and the captureless lambda hands the read
// to IsConstant. A member that is renamed or removed stops the compilation here rather than
// failing a test. The folder field is left out and so stays null.
#define ROW(NAME, TYPE, KIND, VALUE)                                                        \
  Row {                                                                                     \
    #NAME, TYPE, KIND, VALUE,                                                               \
        Declared(CustomConstants::NAME, !std::is_const_v<decltype(CustomConstants::NAME)>, \
                 IsConstant([] { return CustomConstants::NAME; }))                          \
  }
// Stores the member's address and reads no path. The table is built during static initialisation,
// when no test has created a runtime yet; a read would raise std::logic_error there and end the
// program before the first test. Type and kind are given as string and init, the value is the bare
// folder name, and only whether the member is const is still measured.
#define FOLDER_ROW(NAME, FOLDER)                                                                 \
  Row {                                                                                          \
    #NAME, "string", "init", FOLDER,                                                             \
        Actual{"string", "", 0, !std::is_const_v<decltype(CustomConstants::NAME)>, false}, \
        &CustomConstants::NAME                                                                   \
  }

// Every member of the table, in the order of its sections, with its type, kind and value.
const Row kRows[] = {
      ROW(PLAYER_PROJECTILE_IMPACT_AGGRO, "bool", "const", "true"),
      ROW(PLAYER_PROJECTILE_IMPACT_AGGRO_RADIUS_CELLS, "float", "const", "5.0"),
      ROW(PLAYER_PROJECTILE_IMPACT_AGGRO_MAX_STEPS, "int", "const", "10"),
      ROW(PLAYER_PROJECTILE_IMPACT_AGGRO_WORK_PER_FRAME, "int", "const", "24"),
      ROW(PLAYER_PROJECTILE_HIT_ALERT_NEIGHBOURS, "int", "const", "1"),
      ROW(PLAYER_PROJECTILE_WALL_ALERT_ENEMIES, "int", "const", "1"),
      ROW(PLAYER_PROJECTILE_NEAR_MISS_RADIUS_CELLS, "float", "const", "1.5"),
      ROW(ENEMY_PROVOKED_HUNT_SECONDS, "float", "const", "6.0"),
      ROW(ENEMY_PET_TAUNT_SECONDS, "float", "const", "4.0"),
      ROW(ENEMY_PET_TAUNT_MAX_CELLS, "float", "const", "2.5"),
      ROW(ENEMY_PROVOKED_REPATH_SECONDS, "float", "const", "0.5"),
      ROW(ENEMY_PROVOKED_SEARCH_LIMIT, "int", "const", "150"),
      ROW(ENEMY_DOOR_WAIT_TIMEOUT_SECONDS, "float", "init", "3.0"),
      ROW(ENEMY_DOOR_PLAYER_SWING_ZONE_RADIUS, "float", "init", "3.0"),
      ROW(ENEMY_RANGED_KEEP_DISTANCE, "bool", "switch", "true"),
      ROW(ENEMY_RANGED_RETREAT_TRIGGER_CELLS, "int", "const", "2"),
      ROW(ENEMY_RANGED_RETREAT_MIN_CELLS, "int", "const", "4"),
      ROW(ENEMY_RANGED_RETREAT_MAX_CELLS, "int", "const", "7"),
      ROW(ENEMY_RANGED_RETREAT_MAX_STEPS, "int", "const", "5"),
      ROW(ENEMY_RANGED_RETREAT_COOLDOWN_SECONDS, "float", "const", "6.0"),
      ROW(ENEMY_RANGED_RETREAT_FAIL_COOLDOWN_SECONDS, "float", "const", "3.0"),
      ROW(ENEMY_RANGED_RETREAT_SEARCH_LIMIT, "int", "const", "80"),
      ROW(ENEMY_RANGED_RETREAT_PET_BLOCK_CELLS, "int", "const", "3"),
      ROW(ENEMY_RANGED_RETREAT_VIEW_HALF_ANGLE, "float", "const", "60.0"),
      ROW(ENEMY_RANGED_RETREAT_VIEW_MAX_HALF_ANGLE, "float", "const", "90.0"),
      ROW(ENEMY_RANGED_RETREAT_ONLY_WHEN_PLAYER_APPROACHED, "bool", "switch", "true"),
      ROW(ENEMY_RANGED_RETREAT_APPROACH_MEMORY_SECONDS, "float", "const", "8.0"),
      ROW(ENEMY_RANGED_HOLD_WHEN_SHOT_COOLING, "bool", "switch", "true"),
      ROW(ENEMY_RANGED_HOLD_MAX_WAIT_SECONDS, "float", "const", "6.0"),
      ROW(ENEMY_APPROACH_MAX_DETOUR_EXTRA_CELLS, "int", "const", "4"),
      ROW(WARDEN_UNARMED_MELEE_SKILLS, "bool", "switch", "true"),
      ROW(GRID_WHIRLWIND_MOVEMENT, "bool", "switch", "true"),
      ROW(ROOT_WEB_VISUAL_ENABLED, "bool", "switch", "true"),
      ROW(FREE_MOVEMENT_ROOT_RELEASES_WALK, "bool", "switch", "true"),
      ROW(PLAYER_KICK_BREAKABLE_ENABLED, "bool", "switch", "true"),
      ROW(PLAYER_KICK_MISSING_ANIMATION_FALLBACK, "bool", "switch", "true"),
      ROW(RETALIATION_INCOMING_DAMAGE_CAP_ENABLED, "bool", "switch", "true"),
      ROW(BOW_CHARGED_SET_AT_DRAW_START, "bool", "switch", "true"),
      ROW(TARGET_OUTLINE_THICKNESS_ENABLED, "bool", "init", "true"),
      ROW(TARGET_OUTLINE_SPRITE, "string", "init", "\"TargetOutlineFrame\""),
      ROW(TARGET_OUTLINE_MELEE_SPRITE, "string", "init", "\"TargetOutlineFrameMelee\""),
      ROW(TARGET_OUTLINE_RANGED_SPRITE, "string", "init", "\"TargetOutlineFrameRanged\""),
      ROW(HIT_DIRECTION_INDICATOR, "bool", "switch", "true"),
      ROW(HIT_DIRECTION_INDICATOR_DURATION, "float", "const", "1.5"),
      ROW(HIT_DIRECTION_INDICATOR_MAX, "int", "const", "4"),
      ROW(HIT_DIRECTION_INDICATOR_RADIUS_X, "float", "const", "130.0"),
      ROW(HIT_DIRECTION_INDICATOR_RADIUS_Y, "float", "const", "65.0"),
      ROW(PRELOAD_TARGET_OUTLINE_SPRITES, "bool", "switch", "true"),
      ROW(SCHEMES_1_TO_6_ROTATING_MINIMAP, "bool", "switch", "true"),
      ROW(MINIMAP_MAIN_PATH_HINT, "bool", "switch", "true"),
      ROW(LOADING_SCREEN_DEATH_DIFFICULTY_TIP, "bool", "switch", "true"),
      ROW(LOADING_SCREEN_ELIXIR_TIP_CHANCE_PERCENT, "int", "switch", "25"),
      ROW(MINIMAP_MAIN_PATH_LINK_HINT, "bool", "switch", "true"),
      ROW(MINIMAP_MAIN_PATH_FRONTIER_ONLY, "bool", "switch", "true"),
      ROW(MINIMAP_MAIN_PATH_FRONTIER_STEPS, "int", "const", "3"),
      ROW(MINIMAP_MAIN_PATH_WIDEN_CELLS, "int", "const", "2"),
      ROW(EXTENDED_CAMERA_SENSITIVITY, "bool", "const", "true"),
      ROW(LAYOUT_BUTTON_MIN_FRACTION, "float", "const", "0.8"),
      ROW(LAYOUT_MOVEMENT_MIN_SCALE, "float", "const", "0.5"),
      ROW(LAYOUT_MOVEMENT_MAX_SCALE, "float", "const", "1.3"),
      ROW(LAYOUT_SCALE_STEP, "float", "const", "0.1"),
      ROW(MINIMAP_ENTRY_MARKER_TYPED_SEARCH, "bool", "switch", "true"),
      ROW(TELEPORTER_BLINK_EFFECT_ENABLED, "bool", "init", "true"),
      ROW(QUEST_NPC_MARKER_BOB_ENABLED, "bool", "init", "true"),
      ROW(DOOR_OPEN_AWAY_FROM_PLAYER_ENABLED, "bool", "init", "true"),
      ROW(DOOR_KEEP_SWINGING_WING_COLLIDERS_ENABLED, "bool", "init", "true"),
      ROW(TILE_SKYLINE_PROXIES, "bool", "switch", "true"),
      ROW(TILE_SKYLINE_SHADOWS, "bool", "switch", "true"),
      ROW(TILE_SKYLINE_MIN_OVERHANG, "float", "switch", "0.5"),
      ROW(TILE_SKYLINE_OFF_AT_TEXTURE_MIPMAP_LIMIT, "int", "switch", "2"),
      ROW(DUNGEON_STARTUP_LOADING_BUDGET_SECONDS, "float", "const", "0.028"),
      ROW(DUNGEON_STARTUP_WATCHDOG_SECONDS, "float", "const", "5.0"),
      ROW(LIGHTMAP_PREFAB_APPLY_ONCE, "bool", "switch", "true"),
      ROW(LIGHTMAP_PREFAB_RELEASE_SHADER_ONCE_PER_MATERIAL, "bool", "switch", "true"),
      ROW(TILE_CHUNK_STRUCTURAL_NAME_LOWER_ONCE, "bool", "switch", "true"),
      ROW(LEVEL_LOAD_HIGH_BACKGROUND_PRIORITY, "bool", "switch", "true"),
      ROW(KILL_RATIO_GEM_RULE_ENABLED, "bool", "init", "true"),
      ROW(PROGRESS_LEDGER_ENABLED, "bool", "init", "true"),
      ROW(KILL_RATIO_FOR_FULL_GEMS, "float", "init", "0.4"),
      ROW(ENABLE_INAPPS, "bool", "switch", "true"),
      ROW(ENABLE_ADS, "bool", "switch", "true"),
      ROW(INAPP_STARTER_PACK, "string", "const", "\"com.quillfarrow.starter_pack\""),
      ROW(INAPP_NO_ADS, "string", "const", "\"com.quillfarrow.no_ads\""),
      ROW(INAPP_DAILY_GEMS, "string", "const", "\"com.quillfarrow.gems100daily\""),
      ROW(INAPP_GEMS_300, "string", "const", "\"com.quillfarrow.gems300\""),
      ROW(INAPP_GEMS_500, "string", "const", "\"com.quillfarrow.gems500\""),
      ROW(INAPP_GEMS_1200, "string", "const", "\"com.quillfarrow.gems1200\""),
      ROW(INAPP_GEMS_2600, "string", "const", "\"com.quillfarrow.gems2600\""),
      ROW(INAPP_GEMS_5000, "string", "const", "\"com.quillfarrow.gems5000\""),
      ROW(INAPP_GEMS_7500, "string", "const", "\"com.quillfarrow.gems7500\""),
      ROW(DEFAULT_WEB_TWITTER_ENABLED, "bool", "init", "false"),
      ROW(DEFAULT_WEB_FACEBOOK_ENABLED, "bool", "init", "false"),
      ROW(DEFAULT_WEB_DISCORD_ENABLED, "bool", "init", "false"),
      ROW(DEFAULT_WEB_YOUTUBE_ENABLED, "bool", "init", "false"),
      ROW(DEFAULT_WEB_STEAM_ENABLED, "bool", "init", "false"),
      ROW(DEFAULT_AD_SHOW_ONLY_WHEN_FILL, "bool", "init", "true"),
      ROW(DEFAULT_AD_MEDIATION_ENABLED, "bool", "init", "false"),
      ROW(DEFAULT_REWARDED_AD_HIGH_FLOOR_ENABLED, "bool", "init", "false"),
      ROW(DEFAULT_BOOSTER_ENABLED, "bool", "init", "true"),
      ROW(DEFAULT_STARTER_PACK_ENABLED, "bool", "init", "true"),
      ROW(DEFAULT_CHOOSE_CONTROLS_WINDOW_ENABLED, "bool", "init", "true"),
      ROW(DEFAULT_UMP_GDPR_REQUEST, "bool", "init", "true"),
      ROW(DEFAULT_OLD_ATT_DIALOG, "bool", "init", "false"),
      ROW(DEFAULT_NEXT_PURCHASE_BONUS_ENABLED, "bool", "init", "true"),
      ROW(DEFAULT_SAVE_TO_CLOUD_ON_PAUSE, "bool", "init", "false"),
      ROW(DEFAULT_SAVE_TO_CLOUD_ON_EXIT, "bool", "init", "false"),
      ROW(DEFAULT_SAVE_TO_CLOUD_ON_TUTORIAL, "bool", "init", "false"),
      ROW(DEFAULT_SAVE_TO_CLOUD_ON_RESTART, "bool", "init", "false"),
      ROW(DEFAULT_ADD_TEST_DEVICE_ID, "bool", "init", "false"),
      ROW(DEFAULT_REAL_AD_UNIT_ID, "bool", "init", "true"),
      ROW(DEFAULT_ENABLE_DEBUG_CONSOLE, "bool", "init", "false"),
      ROW(DEFAULT_LOG_BUG_FINDING_AS_ERROR, "bool", "init", "false"),
      ROW(ANALYTICS_SESSION_TIMEOUT_SECONDS, "float", "const", "1800.0"),
      ROW(ANALYTICS_RETURN_MAX_AWAY_SECONDS, "long", "const", "7776000"),
      ROW(DEFAULT_AGE_SIGNALS_ENABLED, "bool", "const", "true"),
      ROW(AGE_SIGNALS_PLAY_WAIT_MAX_SECONDS, "float", "const", "5.0"),
      ROW(MAX_TARGET_LIMIT_FPS_VALUE, "int", "init", "144"),
      ROW(DEFAULT_CONFIRM_SWAP, "bool", "init", "false"),
      ROW(DEFAULT_LOGGING, "bool", "init", "false"),
      ROW(DEFAULT_SHOW_FPS, "bool", "init", "false"),
      ROW(DEFAULT_VSYNC, "bool", "init", "false"),
      ROW(DEFAULT_LIMIT_FPS, "bool", "init", "false"),
      ROW(DEFAULT_LIMIT_FPS_VALUE, "int", "init", "30"),
      ROW(DEFAULT_MUSIC_VOLUME, "int", "init", "100"),
      ROW(DEFAULT_TIME_SCALE, "float", "init", "1.1"),
      ROW(ENABLE_CHEAT_MENU, "bool", "init", "false"),
      ROW(COMBAT_DEBUG_LOGS, "bool", "switch", "false"),
      ROW(INPUT_ACTION_ID_CACHE, "bool", "switch", "true"),
      ROW(SKIP_UNCHANGED_INPUT_SAVE, "bool", "switch", "true"),
      ROW(POOLED_PHYSICS_QUERIES, "bool", "switch", "true"),
      ROW(BACKUP_FILE_COUNT_PER_CHARACTER, "int", "init", "3"),
      ROW(APP_BUNDLE_ID, "string", "init", "\"com.quillfarrow.dungeon\""),
      FOLDER_ROW(SAVE_FOLDER_PATH, "Saves"),
      FOLDER_ROW(BACKUP_FOLDER_PATH, "backup_saves"),
      FOLDER_ROW(SHARED_DATA_RECOVERY_FOLDER_PATH, "Recovery"),
      FOLDER_ROW(TEMPORARY_FOLDER_PATH, "Tmp"),
      ROW(SHARED_DATA_RECOVERY_FILE_NAME, "string", "init", "\"RecoveryFile\""),
      ROW(SAVE_SUFFIX, "string", "init", "\".save\""),
      ROW(OBB_SUFFIX, "string", "init", "\".obb\""),
      ROW(DELETED_SAVE_SUFFIX, "string", "init", "\".deleted\""),
      ROW(BUG_SCREENSHOT_FILE_NAME, "string", "init", "\"screenshot_bug_{0}.jpg\""),
      ROW(COLLAPSED_LOGS_FILE_NAME, "string", "init", "\"collapsedLogs_{0}.txt\""),
      ROW(FULL_LOGS_FILE_NAME, "string", "init", "\"fullLogs_{0}.txt\""),
      ROW(SAVE_CURRENT_PLAINTEXT_FILE_NAME, "string", "init", "\"current_save_plaintext_{0}.txt\""),
      ROW(SAVE_PREVIOUS_PLAINTEXT_FILE_NAME, "string", "init", "\"previous_save_plaintext_{0}.txt\""),
      ROW(SAVE_PREVIOUS_ENCRYPTED_FILE_NAME, "string", "init", "\"previous_save_encrypted_{0}.txt\""),
      ROW(SHARED_DATA_FILE_PREFIX, "string", "init", "\"SHARED_DATA\""),
      ROW(DATETIME_UTC_FORMAT, "string", "init", "\"dd_MM_yyyy_HH_mm_ss\""),
      ROW(SCHEME_EIGHT_CAMERA_HINT_ENABLED, "bool", "init", "true"),
      ROW(SCHEME_EIGHT_ROTATING_MINIMAP, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TAP_QUICK_TURN, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_GROUND_TAP_TURNS_TO_MARKED, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_R3_TURN_TO_ENEMY, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TAP_TURN_REANCHOR_JOYSTICK, "bool", "switch", "false"),
      ROW(SCHEME_EIGHT_TAP_TURN_REANCHOR_MIN_DEGREES, "float", "switch", "20.0"),
      ROW(SCHEME_EIGHT_R3_QUICK_TURN, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_ENEMY_TAP_BOX, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_ENEMY_TAP_PADDING, "float", "const", "0.05"),
      ROW(SCHEME_EIGHT_INTERACTABLE_TAP_BOX, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_INTERACTABLE_TAP_PADDING, "float", "const", "0.02"),
      ROW(SCHEME_EIGHT_MOUSE_LOOK, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_SWIPE_ON_ACTION_BUTTONS, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_BUTTON_SWIPE_SLOP_CM, "float", "const", "0.6"),
      ROW(SCHEME_EIGHT_BUTTON_SWIPE_KEEPS_TARGET, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_MOUSE_LOOK_DEGREES_PER_PIXEL, "float", "const", "0.12"),
      ROW(SCHEME_EIGHT_MOUSE_LOOK_DEADZONE_PIXELS, "float", "const", "0.01"),
      ROW(SCHEME_EIGHT_MOUSE_LOOK_MAX_PIXELS_PER_FRAME, "float", "const", "150.0"),
      ROW(SCHEME_EIGHT_HOVER_ATTACK_CURSOR, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_HOVER_INTERACT_CURSOR, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TAP_SLOP, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TAP_SLOP_CM, "float", "const", "0.3"),
      ROW(SCHEME_EIGHT_TAP_TURN_TO_TARGET, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TAP_TURN_TO_BAND, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TAP_TURN_CLOSE_BAND, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TAP_TURN_BEHIND_PLAYER, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TAP_TURN_BEHIND_PLAYER_MARGIN, "float", "const", "0.5"),
      ROW(SCHEME_EIGHT_TAP_TURN_CLOSE_BAND_WIDTH, "float", "const", "0.4"),
      ROW(SCHEME_EIGHT_TAP_TURN_CLOSE_DISTANCE, "float", "const", "3.0"),
      ROW(SCHEME_EIGHT_TAP_TURN_FAR_DISTANCE, "float", "const", "6.0"),
      ROW(SCHEME_EIGHT_KEEP_FOCUSED_TARGET, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_MOVE_JOYSTICK_TAP_TURN, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_MOVE_JOYSTICK_NO_HOLD_ATTACK, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TAP_ENEMY_ATTACKS, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_MOVE_JOYSTICK_TOUCH_LIMIT, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_MOVE_JOYSTICK_TOUCH_MAX_X, "float", "const", "225.0"),
      ROW(SCHEME_EIGHT_MOVE_JOYSTICK_TOUCH_FOLLOWS_ICON, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_MOVE_JOYSTICK_TOUCH_MARGIN, "float", "const", "35.0"),
      ROW(SCHEME_EIGHT_TAP_TURN_TO_BAND_DURATION, "float", "const", "0.4"),
      ROW(SCHEME_EIGHT_TAP_OFFSCREEN_ENEMY, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TAP_ENEMY_BY_VISIBLE_BAR, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_ATTACK_KEY_WITH_MOUSE_HELD, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_GAMEPAD_SKILLS_INTERACT, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_AUTO_ROTATE_SETTING, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_DEBUG_LOG, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_UPDATE_INTERVAL, "float", "const", "0.05"),
      ROW(SCHEME_EIGHT_CACHED_LAYER_MASKS, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_DESTRUCTIBLE_REGISTRY, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_ROTATION_SKIPS_TILE_REFRESH, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_INTERACTION_SCAN_THROTTLE, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_INTERACTION_SCAN_INTERVAL, "float", "const", "0.1"),
      ROW(SCHEME_EIGHT_HOMING_WALL_CHECK_THROTTLE, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_LIGHTNING_HANDS_REACH_THROTTLE, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_MELEE_TARGET_FRAME_CACHE, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_MELEE_TARGET_FAST_REACH_CHECKS, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_CHARGE_AIM_CHEAP_POLL, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_LIGHTNING_HANDS_REACH_INTERVAL, "float", "const", "0.05"),
      ROW(SCHEME_EIGHT_LOST_SIGHT_REPLAN_STALE_SECONDS, "float", "const", "1.0"),
      ROW(SCHEME_EIGHT_ATTACK_CAMERA_TURN, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_CAMERA_AIM_FALLBACK_TURN, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_ATTACK_TURN_VISIBLE_ONLY, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_ATTACK_TURN_TO_HIDDEN_ATTACKABLE, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_AUTO_TURN_NEEDS_CLEAR_ATTACK_PATH, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_ATTACK_CAMERA_TURN_ONLY_UNSEEN, "bool", "switch", "false"),
      ROW(SCHEME_EIGHT_ATTACK_CAMERA_TURN_SLOW, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_ATTACK_CAMERA_TURN_DURATION, "float", "const", "0.6"),
      ROW(SCHEME_EIGHT_ATTACK_CAMERA_TURN_TO_BAND, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_ATTACK_CAMERA_TURN_BAND_WIDTH, "float", "const", "0.6"),
      ROW(SCHEME_EIGHT_TURN_TO_DESTRUCTIBLE_CENTER, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_DESTRUCTIBLE_TURN_IN_VIEW_WIDTH, "float", "const", "1.0"),
      ROW(SCHEME_EIGHT_ATTACK_TURN_TO_CENTER, "bool", "switch", "false"),
      ROW(SCHEME_EIGHT_ATTACK_TURN_CENTER_HALF_WIDTH, "float", "const", "0.04"),
      ROW(SCHEME_EIGHT_ATTACK_TURN_CENTER_MAX_SPEED, "float", "const", "55.0"),
      ROW(SCHEME_EIGHT_ATTACK_TURN_CENTER_ACCEL, "float", "const", "80.0"),
      ROW(SCHEME_EIGHT_ATTACK_TURN_CENTER_DECEL, "float", "const", "50.0"),
      ROW(SCHEME_EIGHT_BAND_TURN_EASE_OUT, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_BAND_TURN_ACCEL_FRACTION, "float", "const", "0.2"),
      ROW(SCHEME_EIGHT_AUTO_TURN_NUDGE, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_AUTO_TURN_NUDGE_DURATION, "float", "const", "0.9"),
      ROW(SCHEME_EIGHT_AUTO_TURN_FLOW_MARGIN, "float", "const", "0.15"),
      ROW(SCHEME_EIGHT_CENTER_AUTOMATIC_TURNS_DEFAULT, "bool", "const", "false"),
      ROW(SCHEME_EIGHT_STOP_TURN_DEFAULT, "bool", "const", "true"),
      ROW(SCHEME_EIGHT_TURN_ON_COMBAT_ENTRY_DEFAULT, "bool", "const", "true"),
      ROW(SCHEME_EIGHT_STOP_TURN_DELAY_DEFAULT, "float", "const", "0.0"),
      ROW(SCHEME_EIGHT_STOP_TURN_SPEED_DEFAULT, "float", "const", "180.0"),
      ROW(SCHEME_EIGHT_STOP_TURN_REFERENCE_SPEED, "float", "const", "35.0"),
      ROW(SCHEME_EIGHT_STOP_TURN_IN_COMBAT_WITHOUT_TARGET, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_STOP_TURN_IN_COMBAT_WITHOUT_TARGET_DEFAULT, "bool", "const", "true"),
      ROW(SCHEME_EIGHT_TURN_TO_NEW_TARGET_AFTER_LOSS, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TURN_TO_NEW_TARGET_AFTER_LOSS_DEFAULT, "bool", "const", "true"),
      ROW(SCHEME_EIGHT_STOP_TURN_DEFER_WHEN_BLOCKED, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_STOP_TURN_NARROW_BAND_WHEN_OFF_SCREEN, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_STOP_TURN_OFF_SCREEN_HALF_WIDTH_DEFAULT, "float", "const", "0.07"),
      ROW(SCHEME_EIGHT_CENTER_TURN_BY_VIEW, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_CENTER_TURN_SEARCH_DEGREES, "float", "const", "45.0"),
      ROW(SCHEME_EIGHT_CENTER_TURN_SEARCH_STEP, "float", "const", "2.0"),
      ROW(SCHEME_EIGHT_STOP_TURN_MAX_DEFER_SECONDS, "float", "const", "4.0"),
      ROW(SCHEME_EIGHT_AUTO_TURN_YIELD_TO_MANUAL, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_AUTO_TURN_MANUAL_GRACE, "float", "const", "1.0"),
      ROW(SCHEME_EIGHT_AUTO_TURN_SMOOTH, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_AUTO_TURN_CALM_MAX_SPEED, "float", "const", "70.0"),
      ROW(SCHEME_EIGHT_AUTO_TURN_CALM_ACCEL, "float", "const", "90.0"),
      ROW(SCHEME_EIGHT_AUTO_TURN_CALM_DECEL, "float", "const", "60.0"),
      ROW(SCHEME_EIGHT_AUTO_TURN_COMBAT_MAX_SPEED, "float", "const", "110.0"),
      ROW(SCHEME_EIGHT_AUTO_TURN_COMBAT_ACCEL, "float", "const", "200.0"),
      ROW(SCHEME_EIGHT_AUTO_TURN_COMBAT_DECEL, "float", "const", "140.0"),
      ROW(SCHEME_EIGHT_AUTO_TURN_ACCEL_RAMP, "float", "const", "0.25"),
      ROW(SCHEME_EIGHT_AUTO_TURN_SOFT_RELEASE, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_AUTO_TURN_RELEASE_DECEL, "float", "const", "600.0"),
      ROW(SCHEME_EIGHT_AUTO_TURN_LIVE_TARGET, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_STOP_TURN, "bool", "switch", "false"),
      ROW(SCHEME_EIGHT_STOP_TURN_FULL_RECENTER, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_STOP_TURN_DELAY, "float", "const", "0.15"),
      ROW(SCHEME_EIGHT_STOP_TURN_MIN_DEGREES, "float", "const", "15.0"),
      ROW(SCHEME_EIGHT_STOP_TURN_MIN_MOVE_SECONDS, "float", "const", "0.5"),
      ROW(SCHEME_EIGHT_STOP_TURN_LOOK_AHEAD, "float", "const", "5.0"),
      ROW(SCHEME_EIGHT_STOP_TURN_ENDS_ON_ATTACK, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_STOP_TURN_QUIET_AFTER_ACTION, "float", "const", "2.0"),
      ROW(SCHEME_EIGHT_STOP_TURN_IN_COMBAT_TO_TARGET, "bool", "switch", "false"),
      ROW(SCHEME_EIGHT_NO_TURN_AFTER_KILL, "bool", "switch", "false"),
      ROW(SCHEME_EIGHT_RETARGET_AFTER_KILL, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_RUN_FOLLOW, "bool", "switch", "false"),
      ROW(SCHEME_EIGHT_RUN_FOLLOW_MAX_SPEED, "float", "const", "20.0"),
      ROW(SCHEME_EIGHT_RUN_FOLLOW_ACCEL, "float", "const", "30.0"),
      ROW(SCHEME_EIGHT_RUN_FOLLOW_DECEL, "float", "const", "25.0"),
      ROW(SCHEME_EIGHT_RUN_FOLLOW_DELAY, "float", "const", "0.6"),
      ROW(SCHEME_EIGHT_RUN_FOLLOW_MIN_DEGREES, "float", "const", "20.0"),
      ROW(SCHEME_EIGHT_RUN_FOLLOW_MAX_DEGREES, "float", "const", "120.0"),
      ROW(SCHEME_EIGHT_STOP_TURN_DELAY_AFTER_FOLLOW, "float", "const", "0.0"),
      ROW(SCHEME_EIGHT_MOVE_LOCK_ABSORB, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_MOVE_LOCK_FLICK_DEGREES, "float", "const", "90.0"),
      ROW(SCHEME_EIGHT_MOVE_LOCK_BLEND_SECONDS, "float", "const", "0.3"),
      ROW(SCHEME_EIGHT_MOVE_LOCK_CLEAN_RELEASE, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_MOVE_LOCK_RELEASE_DEGREES, "float", "const", "45.0"),
      ROW(SCHEME_EIGHT_AMBUSH_TURN, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_AMBUSH_TURN_FORGET_SECONDS, "float", "const", "6.0"),
      ROW(SCHEME_EIGHT_AMBUSH_TURN_ONLY_WITHOUT_TARGET, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TURN_UNTIL_ENEMY_VISIBLE, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_ENEMY_VISIBLE_SCREEN_WIDTH, "float", "const", "0.9"),
      ROW(SCHEME_EIGHT_ENEMY_VISIBLE_SEARCH_DEGREES, "float", "const", "90.0"),
      ROW(SCHEME_EIGHT_ENEMY_VISIBLE_STEP_DEGREES, "float", "const", "5.0"),
      ROW(SCHEME_EIGHT_ENEMY_VISIBLE_SEARCH_NEAR_SIDE_FIRST, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_ROOTED_STICK_TURN, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_COMBAT_ENTRY_TURN_ONLY_WITHOUT_TARGET, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_STOP_TURN_QUIET_AFTER_COMBAT, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_STOP_TURN_QUIET_AFTER_COMBAT_SECONDS, "float", "const", "1.5"),
      ROW(SCHEME_EIGHT_MANUAL_CAMERA_TURN_ACTIVE_SECONDS, "float", "const", "0.15"),
      ROW(SCHEME_EIGHT_STOP_TURN_AFTER_FINAL_KILL, "bool", "switch", "false"),
      ROW(SCHEME_EIGHT_ATTACK_TURN_WHEN_CAMERA_BLOCKED, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_SHOCKWAVE_FACE_OUT_OF_REACH_TARGET, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_UNMARK_RETURNING_ENEMIES, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_AIM_AT_VISIBLE_PART, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_LIGHTNING_ARROW_LOCK_ON_FIRE, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_LIGHTNING_ARROW_SUPPRESS_AUTO_TURN, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_HIDDEN_GRACE_ENABLED, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_HIDDEN_GRACE, "float", "const", "1.5"),
      ROW(SCHEME_EIGHT_TRAP_ENEMY_TARGET_CELL, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_BLOCKING_DESTRUCTIBLE, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_COMBAT_WEB_FALLBACK, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_DESTRUCTIBLE_REACH_SIGHT_TO_NEAREST_POINT, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_MELEE_THREAT_RETARGET, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_PICK_BY_YAW, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_PICK_DEGREES_PER_METRE, "float", "const", "2.0"),
      ROW(SCHEME_EIGHT_AGGRO_RETARGET_ON_HIT, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_CHEST_PROMPT_HIDDEN_NEAR_MELEE_ENEMY, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_UNIFIED_TARGETING, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_CAMERA_AIM_SECONDS, "float", "const", "1.5"),
      ROW(SCHEME_EIGHT_TARGET_CAMERA_AIM_BAND, "float", "const", "0.3"),
      ROW(SCHEME_EIGHT_TARGET_CAMERA_AIM_CLOSE_ENEMY_WIDE_BAND, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_CAMERA_AIM_CLOSE_METRES, "float", "const", "3.0"),
      ROW(SCHEME_EIGHT_TARGET_CAMERA_AIM_CLOSE_BAND, "float", "const", "0.6"),
      ROW(SCHEME_EIGHT_TARGET_CAMERA_AIM_HUG_METRES, "float", "const", "1.5"),
      ROW(SCHEME_EIGHT_TARGET_CAMERA_AIM_HUG_BAND, "float", "const", "0.9"),
      ROW(SCHEME_EIGHT_TARGET_COMBAT_CAMERA_AIM_ENEMIES_ONLY, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_COMBAT_CAMERA_AIM_BASIC_RANGED_DESTRUCTIBLES, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_POWER_SHOT_SKIPS_DESTRUCTIBLES, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_POWER_SHOT_PREFERS_ENEMY_ALWAYS, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_RANGED_PRESS_FINDS_FAR_HUNTER, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_CAMERA_AIM_FAR_ENEMY_FOR_RANGED, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_COMBAT_SKILLS_SKIP_DESTRUCTIBLES, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_AUTO_DEGREES_PER_METRE, "float", "const", "6.0"),
      ROW(SCHEME_EIGHT_TARGET_SCREEN_EDGE_DEGREES, "float", "const", "45.0"),
      ROW(SCHEME_EIGHT_TARGET_COMBAT_IGNORES_DESTRUCTIBLES, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_COMBAT_LINGER, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_COMBAT_LINGER_SECONDS, "float", "const", "3.0"),
      ROW(SCHEME_EIGHT_TARGET_COMBAT_ENDS_WHEN_FIGHTERS_DIE, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_PARTLY_VISIBLE, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_PARTLY_VISIBLE_MIN_WIDTH, "float", "const", "0.05"),
      ROW(SCHEME_EIGHT_TARGET_COMBAT_SHOOTS_DESTRUCTIBLE_WHEN_NO_ENEMY, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_MARK_PET_TARGET, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_MARK_FIGHTING_ENEMY, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_COMBAT_MELEE_DESTRUCTIBLE_IN_REACH, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_PREFER_LOW_HEALTH, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_LOW_HEALTH_BONUS_DEGREES, "float", "const", "20.0"),
      ROW(SCHEME_EIGHT_TARGET_LOW_HEALTH_ONLY_WITHOUT_TARGET, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_LOW_HEALTH_THREAT_METRES, "float", "const", "1.0"),
      ROW(SCHEME_EIGHT_TARGET_RANGED_NEEDS_VIEW, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_RANGED_COMMIT_TARGET, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_RANGED_COMMIT_WHOLE_ATTACK, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_RANGED_TURN_WHEN_COMMITTED_LEAVES_VIEW, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_RANGED_KEEP_FOUGHT_ENEMY, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_FOUGHT_ENEMY_SECONDS, "float", "const", "5.0"),
      ROW(SCHEME_EIGHT_FOUGHT_ENEMY_PATH_GRACE_SECONDS, "float", "const", "1.5"),
      ROW(SCHEME_EIGHT_FOUGHT_ENEMY_GRACE_ENDS_ON_TELEPORT, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_FOUGHT_ENEMY_HELD_BLOCKS_DESTRUCTIBLES, "bool", "switch", "false"),
      ROW(SCHEME_EIGHT_RANGED_TURN_BEHIND_WHEN_NONE_IN_VIEW, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_RANGED_TURN_TO_FIGHTING_ENEMY_BEHIND, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_RANGED_BEHIND_AFTER_MANUAL_TURN, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_RANGED_BEHIND_WHILE_TURNING_BY_HAND, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_RANGED_KEEP_CHASER_WITHOUT_PATH, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_RANGED_KEEP_CHASER_SECONDS, "float", "const", "0.5"),
      ROW(SCHEME_EIGHT_LIGHTNING_HANDS_NO_MID_CAST_TURN, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_LIGHTNING_HANDS_CAMERA_STEER_RELEASES_TARGET, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_NO_TARGET_AIM_MEMORY, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_NO_TARGET_AIM_MEMORY_SECONDS, "float", "const", "4.0"),
      ROW(SCHEME_EIGHT_NO_TARGET_AIM_MEMORY_CAMERA_DEGREES, "float", "const", "30.0"),
      ROW(SCHEME_EIGHT_NO_TARGET_AIM_MEMORY_STICK_DEGREES, "float", "const", "45.0"),
      ROW(SCHEME_EIGHT_AIM_MEMORY_RENEW_ONLY_ON_TARGET, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_AIM_MEMORY_SKIP_WHEN_BLOCKED, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_AIM_MEMORY_BLOCKED_METRES, "float", "const", "5.0"),
      ROW(SCHEME_EIGHT_TARGET_STICKY_DEGREES, "float", "const", "15.0"),
      ROW(SCHEME_EIGHT_TARGET_ATTACKER_BONUS_DEGREES, "float", "const", "60.0"),
      ROW(SCHEME_EIGHT_TARGET_ATTACKER_BONUS_CLOSE, "float", "const", "2.0"),
      ROW(SCHEME_EIGHT_TARGET_ATTACKER_BONUS_FAR, "float", "const", "8.0"),
      ROW(SCHEME_EIGHT_TARGET_ATTACKER_MEMORY_SECONDS, "float", "const", "3.0"),
      ROW(SCHEME_EIGHT_TARGET_CLOSE_THREAT_MARGIN, "float", "const", "1.0"),
      ROW(SCHEME_EIGHT_TARGET_DESTRUCTIBLE_RANGE, "float", "const", "12.0"),
      ROW(SCHEME_EIGHT_TARGET_DESTRUCTIBLE_LONG_RANGE, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_DESTRUCTIBLE_RANGE_LONG, "float", "const", "28.1"),
      ROW(SCHEME_EIGHT_TARGET_FAR_IDLE_ENEMY_BELOW_DESTRUCTIBLES, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_COMBAT_NEEDS_FIGHTING_ENEMY, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_TARGET_COMBAT_NEEDS_REACHABLE_HUNTER, "bool", "switch", "true"),
      ROW(ARROW_SPEED, "int", "const", "6700"),
      ROW(SCHEME_EIGHT_SIGHT_LINE_CLIP, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_PROJECTILE_THIN_WALL_HIT, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_PROJECTILE_WALL_RADIUS, "float", "const", "0.08"),
      ROW(SCHEME_EIGHT_PROJECTILE_AIM_REFRESH, "float", "const", "0.1"),
      ROW(SCHEME_EIGHT_SHOT_RANGE_FALLOFF, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_SHOT_FALL_DISTANCE, "float", "const", "14.0"),
      ROW(SCHEME_EIGHT_SHOT_FALL_END_SPEED_RATIO, "float", "const", "0.85"),
      ROW(SCHEME_EIGHT_SHOT_FALL_MAX_GRAVITY_MULTIPLIER, "float", "const", "2.0"),
      ROW(SCHEME_EIGHT_SHOT_FALL_LIGHT_GRAVITY_SCALE, "float", "const", "0.6"),
      ROW(SCHEME_EIGHT_SHOT_FALL_SAFETY_SECONDS, "float", "const", "0.3"),
      ROW(SCHEME_EIGHT_SHOT_LEVEL_FLIGHT, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_SHOT_LEVEL_BODY_MARGIN, "float", "const", "0.15"),
      ROW(SCHEME_EIGHT_POINT_BLANK_ARROW_VISIBLE, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_POINT_BLANK_ARROW_METRES, "float", "const", "3.0"),
      ROW(SCHEME_EIGHT_POINT_BLANK_ARROW_SECONDS, "float", "const", "0.25"),
      ROW(SCHEME_EIGHT_WHIRLWIND_MOVEMENT, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_NEAR_WALL_WALK, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_NEAR_WALL_WALK_DISTANCE, "float", "const", "1.2"),
      ROW(SCHEME_EIGHT_NEAR_WALL_WALK_MAX_DEGREES, "float", "const", "50.0"),
      ROW(SCHEME_EIGHT_NEAR_WALL_WALK_RELEASE_EXTRA_DISTANCE, "float", "const", "0.3"),
      ROW(SCHEME_EIGHT_NEAR_WALL_WALK_RELEASE_EXTRA_DEGREES, "float", "const", "10.0"),
      ROW(SCHEME_EIGHT_NEAR_WALL_WALK_MAX_NORMAL_Y, "float", "const", "0.7"),
      ROW(SCHEME_EIGHT_CHARGE_RANGE, "float", "const", "18.0"),
      ROW(SCHEME_EIGHT_CHARGE_SAFE_ROUTE, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_CHARGE_SAFE_DASH, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_CHARGE_BLOCKED_IN_MELEE_RANGE, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_CHARGE_USES_UNIFIED_TARGET, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_CHARGE_STOPS_AT_ENEMY_SPACING, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_CHARGE_DESTRUCTIBLES, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_BLINK_CELL_SEARCH, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_BLINK_SEARCH_DEGREES, "float", "const", "45.0"),
      ROW(SCHEME_EIGHT_LADDER_PROMPT_IN_COMBAT, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_LADDER_COMBAT_LEAVE_MARGIN, "float", "const", "0.5"),
      ROW(SCHEME_EIGHT_PET_ADJACENT_MELEE, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_ENEMY_ADJACENT_SPECIALS, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_PET_SPAWN_NEAR_PLAYER, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_PET_SPAWN_CAMERA_FRONT, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_ENEMY_STEP_IGNORES_DUNGEON, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_ENEMY_STEP_ANTICIPATION, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_ENEMY_STEP_LOOKAHEAD, "float", "const", "0.25"),
      ROW(SCHEME_EIGHT_ENEMY_STEP_COMMITS_AGAINST_PLAYER, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_ENEMY_NO_CORNER_DIAGONAL_ATTACK, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_ENEMY_CORNER_ATTACK_RECHECK_SECONDS, "float", "const", "2.0"),
      ROW(SCHEME_EIGHT_ENEMY_CORNER_DETOUR_MAX_EXTRA_COST, "int", "const", "20"),
      ROW(SCHEME_EIGHT_ENEMY_SMOOTH_RETURN, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_ENEMY_RETURN_SPEED_RATIO, "float", "const", "0.75"),
      ROW(SCHEME_EIGHT_ENEMY_RETURN_BRAKE_SECONDS, "float", "const", "0.1"),
      ROW(SCHEME_EIGHT_ENEMY_RETURN_ACCEL_SECONDS, "float", "const", "0.12"),
      ROW(SCHEME_EIGHT_ENEMY_HOLD_FOR_APPROACHING_PLAYER, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_ENEMY_HOLD_RADIUS_CELLS, "float", "const", "2.0"),
      ROW(SCHEME_EIGHT_ENEMY_HOLD_MIN_CLOSING_RATIO, "float", "const", "0.5"),
      ROW(SCHEME_EIGHT_ENEMY_HOLD_MAX_SECONDS, "float", "const", "1.5"),
      ROW(SCHEME_EIGHT_ENEMY_HOLD_RESET_GAP_SECONDS, "float", "const", "1.0"),
      ROW(SCHEME_EIGHT_ENEMY_CHARGE_MATCH_PLAYER_RANGE, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_ENEMY_AWARE_OF_INCOMING_CHARGE, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_ENEMY_DIAGONAL_PAST_STANDING_ENEMY, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_ENEMY_QUEUE_GIVES_UP_BEHIND_SHOOTER, "bool", "switch", "true"),
      ROW(SCHEME_EIGHT_ENEMY_QUEUE_GIVE_UP_SECONDS, "float", "const", "1.5"),
};

// The order of the steps matters: first the read without a runtime, then the runtime, then the
// walk over the table, whose folder rows need it. The checks are EXPECT and not ASSERT ones, so a
// wrong row is reported and the walk goes on; one run lists the rows that disagree.
TEST(CustomConstants, EveryMemberHasItsTypeKindAndValue) {
  // The folder paths need the engine's data folder; before a runtime exists reading one raises
  // and caches nothing.
  EXPECT_THROW(CustomConstants::SAVE_FOLDER_PATH.str(), std::logic_error);

  // This root has no trailing separator. The expected folder paths are built from it with exactly
  // one slash, and they are compared as text.
  const std::filesystem::path dataRoot = std::filesystem::temp_directory_path() / "constants-test-data";
  engine::RuntimeOptions options;
  // The runtime gets a root ending in constants-test-data/ and the expected path still reads
  // constants-test-data/Saves. Joining with another slash regardless would give two in a row and
  // fail the folder rows.
  options.persistentDataPath = dataRoot.string() + "/";  // a trailing separator is not doubled
  // Lives until the end of the test, because the folder rows are read inside the loop.
  engine::Runtime rt(std::move(options));

  // Tallies rows by the word in their kind column. operator[] starts a new word at 0, so a
  // misspelt kind gets an entry of its own and leaves the real one a count short.
  std::map<std::string, int> kinds;
  int schemeEight = 0;
  for (const Row& row : kRows) {
    // Attaches the member's name to failures raised in this pass of the loop. Without it the
    // checks would report the same place in the source for hundreds of rows, with little to tell
    // them apart.
    SCOPED_TRACE(row.name);
    const Actual& a = row.actual;
    // Counted ahead of the checks and from the table's word, not from the measured flags, so the
    // totals below describe the table even when a row disagrees with its member.
    ++kinds[row.kind];
    // The closing underscore is part of the prefix: SCHEME_EIGHT_STOP_TURN counts,
    // SCHEMES_1_TO_6_ROTATING_MINIMAP does not, and neither does ARROW_SPEED, although it stands
    // among the scheme rows.
    if (std::string_view(row.name).starts_with("SCHEME_EIGHT_")) ++schemeEight;

    EXPECT_EQ(a.type, row.type);
    // Copied into a std::string for the comparisons that follow; == between two const char
    // pointers would compare addresses, not characters.
    const std::string kind = row.kind;
    if (kind == "const") {
      // Both flags are needed. ARROW_SPEED turned into a plain writable int would fail both
      // checks, while a const float filled in at start-up would pass this one and fail the next.
      EXPECT_FALSE(a.writable);
      EXPECT_TRUE(a.constantExpression) << "not fixed at compile time";
    } else if (kind == "init") {
      // Being read-only is the whole demand on an init member. Folder rows come through here too,
      // with the constness their macro measured.
      EXPECT_FALSE(a.writable);
    } else {
      // Catches a kind that is none of the three words. This branch takes whatever is not const or
      // init, so without the check a typing slip on a writable member would pass as a switch.
      EXPECT_EQ(kind, "switch");
      EXPECT_TRUE(a.writable);
    }

    // Has to come before the other branches. A folder row is typed string but leaves its measured
    // value empty, so in the last branch it would compare an empty text with the folder name,
    // Saves for example, and fail.
    if (row.folder) {
      const std::string expected = dataRoot.string() + "/" + row.value;
      // The path is read twice, through str() and through the conversion to std::string, since
      // callers can use either form and both must agree.
      EXPECT_EQ(row.folder->str(), expected);
      EXPECT_EQ(static_cast<const std::string&>(*row.folder), expected);
    } else if (a.type == "float") {
      // Exact equality works for floats here: the compiler and strtof both turn the same decimal
      // text into the nearest float, so 0.1 in the table and 0.1f in a declaration give the same
      // number. A tolerance would let a slightly changed constant pass. The tabled text is printed
      // as well, because a failure otherwise shows only the parsed number.
      EXPECT_EQ(a.floatValue, std::strtof(row.value, nullptr)) << row.value;
    } else {
      // Bools, whole numbers and strings are compared in the form Describe gives them: true, 6700,
      // or a text inside its quotes. The table has to be spelled in that form; 06700 would fail
      // although the number is the same.
      EXPECT_EQ(a.value, row.value);
    }
  }
  // The totals help notice a row lost or doubled by an edit. The three kinds add up to the whole,
  // 180 + 64 + 196 = 440, so a new row moves this number and one of them, and the scheme count too
  // when its name has the prefix. A new switch called SCHEME_EIGHT_X, say, would need 441, 292 and
  // 197.
  EXPECT_EQ(std::size(kRows), 440u);
  EXPECT_EQ(schemeEight, 291);
  EXPECT_EQ(kinds["const"], 180);
  EXPECT_EQ(kinds["init"], 64);
  EXPECT_EQ(kinds["switch"], 196);
}

// Takes the folder members through two runtimes in turn and then moves the folder of the second. A
// path has to be worked out from the runtime of the moment: at each step, a value kept from the
// step before would show the wrong folder name.
TEST(CustomConstants, FolderPathsFollowTheRuntimesDataFolder) {
  // Shared parent of the three folder names, which differ so that a path left over from an earlier
  // step can be recognised.
  const std::filesystem::path root = std::filesystem::temp_directory_path();
  // Makes fresh options for a folder under root. root is captured by reference, which holds
  // because the lambda is used only inside this test. The data path has no trailing separator this
  // time, so together with the first test both forms are covered.
  auto optionsIn = [&](const char* folder) {
    engine::RuntimeOptions options;
    options.persistentDataPath = (root / folder).string();
    return options;
  };
  {
    // The inner braces end this runtime at a known point, before the second is made, so the read
    // in between happens with neither of them alive.
    engine::Runtime first(optionsIn("constants-first"));
    // This read also prepares the next checks: a member that kept what it worked out here would
    // still answer constants-first after the runtime has gone.
    EXPECT_EQ(CustomConstants::SAVE_FOLDER_PATH.str(), (root / "constants-first/Saves").string());
  }
  EXPECT_THROW(CustomConstants::SAVE_FOLDER_PATH.str(), std::logic_error);  // nothing kept after the runtime
  engine::Runtime second(optionsIn("constants-second"));
  EXPECT_EQ(CustomConstants::SAVE_FOLDER_PATH.str(), (root / "constants-second/Saves").string());
  // Reads another member through the conversion to string_view, which covers that form and shows
  // that the new root is not particular to the save folder.
  EXPECT_EQ(std::string_view(CustomConstants::TEMPORARY_FOLDER_PATH), (root / "constants-second/Tmp").string());
  // Moves the folder while the runtime stays alive. The next read must already use the new root,
  // so remembering a path per runtime would not be enough; a change of the data path has to count
  // as well.
  second.SetPersistentDataPath((root / "constants-moved").string());
  EXPECT_EQ(CustomConstants::SAVE_FOLDER_PATH.str(), (root / "constants-moved/Saves").string());
}

// Follows one switch through an outer and a nested override, with a float alongside. If the switch
// starts as true, it goes to false, to true and back to false by Set, to true in the nested scope,
// to false after it, and to true at the end. The expected values are written in terms of kick, so
// the test holds for either default.
TEST(ScopedConstantOverride, PutsTheEarlierValueBackWhateverWasSetInBetween) {
  // Copies, not references: the comparisons at the end need the values from before an override
  // touched the members.
  const bool kick = CustomConstants::PLAYER_KICK_BREAKABLE_ENABLED;
  const float overhang = CustomConstants::TILE_SKYLINE_MIN_OVERHANG;
  {
    // The constructor writes at once, so from here on the whole process sees the opposite value,
    // until the closing brace runs the destructor.
    game::ScopedConstantOverride noKick(CustomConstants::PLAYER_KICK_BREAKABLE_ENABLED, !kick);
    // Compiles because the header's deduction guide takes the type from the constant alone. The
    // constructor by itself would be asked to make T both float and int. The 2 is then converted
    // to 2.0f, which is exact, so the check below needs no tolerance.
    game::ScopedConstantOverride wide(CustomConstants::TILE_SKYLINE_MIN_OVERHANG, 2);  // an int literal for a float
    EXPECT_EQ(CustomConstants::PLAYER_KICK_BREAKABLE_ENABLED, !kick);
    EXPECT_EQ(CustomConstants::TILE_SKYLINE_MIN_OVERHANG, 2.0f);
    // Set replaces the current value and leaves the saved one alone, so it may be called
    // repeatedly within one scope.
    noKick.Set(kick);
    EXPECT_EQ(CustomConstants::PLAYER_KICK_BREAKABLE_ENABLED, kick);
    // Returns to the opposite value before the scopes end. Without it the switch would already
    // stand at kick, the nested override would change nothing, and the final check would pass even
    // if the destructor did no work.
    noKick.Set(!kick);
    {
      // Saves what it finds, which is !kick and not the value from before the outer scope.
      // Overrides of one constant have to end in the reverse order of their start, as nested
      // blocks ensure; if the outer one ended first, it would restore kick and the inner one would
      // then write !kick over it.
      game::ScopedConstantOverride nested(CustomConstants::PLAYER_KICK_BREAKABLE_ENABLED, kick);
      EXPECT_EQ(CustomConstants::PLAYER_KICK_BREAKABLE_ENABLED, kick);
    }
    // The nested override went back one step only, to the value the outer one had set.
    EXPECT_EQ(CustomConstants::PLAYER_KICK_BREAKABLE_ENABLED, !kick);
  }
  // Here the outer overrides have ended, wide before noKick; that order is of no consequence,
  // since they hold different constants.
  EXPECT_EQ(CustomConstants::PLAYER_KICK_BREAKABLE_ENABLED, kick);
  EXPECT_EQ(CustomConstants::TILE_SKYLINE_MIN_OVERHANG, overhang);
}

}  // namespace
