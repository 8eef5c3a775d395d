#pragma once
// The one table of named values the game builds against: tuning numbers, feature switches,
// defaults of remote and player settings, store product ids, save folders and file names.
//
// Three kinds of member, told apart by their declaration:
//   static constexpr      fixed at compile time;
//   static inline const   read-only, set by static initialisation (the folder paths resolve
//                         against the current runtime's persistent data folder);
//   static inline         a switch: writable, read at the moment of use. Tests change one only
//                         through a ScopedConstantOverride, which puts the value back.
// Every read is a plain load of a static value; nothing is looked up by name.
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// A folder under the current runtime's persistent data folder. Each runtime keeps its own joined
// path (remade when its data folder changes), so a path never outlives the runtime it was read
// in. The text read stays valid until that runtime ends or changes its data folder. Main thread
// only; reading it while no runtime exists raises std::logic_error.
class PersistentFolder {
 public:
  constexpr explicit PersistentFolder(std::string_view folderName) : folderName_(folderName) {}
  PersistentFolder(const PersistentFolder&) = delete;
  PersistentFolder& operator=(const PersistentFolder&) = delete;

  const std::string& str() const;
  operator const std::string&() const { return str(); }
  operator std::string_view() const { return str(); }
  std::string_view folderName() const { return folderName_; }

 private:
  std::string_view folderName_;
};

struct CustomConstants {
  CustomConstants() = delete;

  // ---- Enemy reactions to the hero's shots, provocation and pet taunts ----
  static constexpr bool PLAYER_PROJECTILE_IMPACT_AGGRO = true;
  static constexpr float PLAYER_PROJECTILE_IMPACT_AGGRO_RADIUS_CELLS = 5.0f;
  static constexpr int PLAYER_PROJECTILE_IMPACT_AGGRO_MAX_STEPS = 10;
  static constexpr int PLAYER_PROJECTILE_IMPACT_AGGRO_WORK_PER_FRAME = 24;
  static constexpr int PLAYER_PROJECTILE_HIT_ALERT_NEIGHBOURS = 1;
  static constexpr int PLAYER_PROJECTILE_WALL_ALERT_ENEMIES = 1;
  static constexpr float PLAYER_PROJECTILE_NEAR_MISS_RADIUS_CELLS = 1.5f;
  static constexpr float ENEMY_PROVOKED_HUNT_SECONDS = 6.0f;
  static constexpr float ENEMY_PET_TAUNT_SECONDS = 4.0f;
  static constexpr float ENEMY_PET_TAUNT_MAX_CELLS = 2.5f;
  static constexpr float ENEMY_PROVOKED_REPATH_SECONDS = 0.5f;
  static constexpr int ENEMY_PROVOKED_SEARCH_LIMIT = 150;

  // ---- Ranged enemies, approach paths and doors ----
  static inline const float ENEMY_DOOR_WAIT_TIMEOUT_SECONDS = 3.0f;
  static inline const float ENEMY_DOOR_PLAYER_SWING_ZONE_RADIUS = 3.0f;
  static inline bool ENEMY_RANGED_KEEP_DISTANCE = true;
  static constexpr int ENEMY_RANGED_RETREAT_TRIGGER_CELLS = 2;
  static constexpr int ENEMY_RANGED_RETREAT_MIN_CELLS = 4;
  static constexpr int ENEMY_RANGED_RETREAT_MAX_CELLS = 7;
  static constexpr int ENEMY_RANGED_RETREAT_MAX_STEPS = 5;
  static constexpr float ENEMY_RANGED_RETREAT_COOLDOWN_SECONDS = 6.0f;
  static constexpr float ENEMY_RANGED_RETREAT_FAIL_COOLDOWN_SECONDS = 3.0f;
  static constexpr int ENEMY_RANGED_RETREAT_SEARCH_LIMIT = 80;
  static constexpr int ENEMY_RANGED_RETREAT_PET_BLOCK_CELLS = 3;
  static constexpr float ENEMY_RANGED_RETREAT_VIEW_HALF_ANGLE = 60.0f;
  static constexpr float ENEMY_RANGED_RETREAT_VIEW_MAX_HALF_ANGLE = 90.0f;
  static inline bool ENEMY_RANGED_RETREAT_ONLY_WHEN_PLAYER_APPROACHED = true;
  static constexpr float ENEMY_RANGED_RETREAT_APPROACH_MEMORY_SECONDS = 8.0f;
  static inline bool ENEMY_RANGED_HOLD_WHEN_SHOT_COOLING = true;
  static constexpr float ENEMY_RANGED_HOLD_MAX_WAIT_SECONDS = 6.0f;
  static constexpr int ENEMY_APPROACH_MAX_DETOUR_EXTRA_CELLS = 4;

  // ---- Hero actions and combat rules ----
  static inline bool WARDEN_UNARMED_MELEE_SKILLS = true;
  static inline bool GRID_WHIRLWIND_MOVEMENT = true;
  static inline bool ROOT_WEB_VISUAL_ENABLED = true;
  static inline bool FREE_MOVEMENT_ROOT_RELEASES_WALK = true;
  static inline bool PLAYER_KICK_BREAKABLE_ENABLED = true;
  static inline bool PLAYER_KICK_MISSING_ANIMATION_FALLBACK = true;
  static inline bool RETALIATION_INCOMING_DAMAGE_CAP_ENABLED = true;
  static inline bool BOW_CHARGED_SET_AT_DRAW_START = true;
  // The hero's basic attack plays at its attack speed.
  static inline bool PLAYER_ATTACK_AFFECTED_BY_ATTACK_SPEED = true;
  // The camera shake of a power-attack hold.
  static inline float PLAYER_POWER_HOLD_SHAKE_MAGNITUDE = 0.3f;
  static inline float PLAYER_POWER_HOLD_SHAKE_ROUGHNESS = 10.0f;
  static inline float PLAYER_POWER_HOLD_SHAKE_FADE_IN_SECONDS = 0.0f;
  // Held forward runs: steps per second, and the animator blend "movementPercent" of the walk and
  // of the run.
  static inline float PLAYER_FORWARD_RUN_SPEED = 2.5f;
  static inline float PLAYER_FORWARD_WALK_PERCENT = 0.5f;
  static inline float PLAYER_FORWARD_RUN_PERCENT = 0.8f;
  // A forward press within this long of the last one's end may run on; later it walks.
  static constexpr float PLAYER_RUN_TAP_WINDOW_SECONDS = 0.1f;
  // Run footsteps sound from this animator blend up, walk footsteps from it down.
  static constexpr float PLAYER_FOOTSTEP_RUN_BLEND = 0.7f;
  // The melee power attack starts after this hold and drains energy in steps this far apart.
  static constexpr float PLAYER_POWER_HOLD_DELAY_SECONDS = 0.3f;
  static constexpr float PLAYER_POWER_DRAIN_INTERVAL_SECONDS = 0.03f;
  static constexpr float PLAYER_ATTACK_CRY_CHANCE = 0.3f;
  // How far around a cell's centre the hero's charge looks for a destructible to break.
  static constexpr float PLAYER_CHARGE_DESTRUCTIBLE_PROBE_RADIUS = 0.35f;
  // From these hero levels on the hero wears outfit 2 or 3 when it is dressed by level.
  static constexpr std::int32_t PLAYER_OUTFIT_TIER_2_LEVEL = 3;
  static constexpr std::int32_t PLAYER_OUTFIT_TIER_3_LEVEL = 6;

  // ---- Skills, arrows and spells ----
  // Stuck arrows stay this long, an explosive arrow's blast this long.
  static constexpr float ARROW_STUCK_SECONDS = 5.0f;
  static constexpr float ARROW_EXPLOSION_SECONDS = 1.0f;
  // The largest push on each axis of a combo shot's second arrow when the first meets a wall.
  static constexpr float ARROW_SECOND_ARROW_PUSH = 125.0f;
  // Impact effects of thrown projectiles are left to finish this long before they go.
  static constexpr float THROWN_EXPLOSION_SECONDS = 3.0f;
  // A reflected spell flies this much faster; its destruction looks at the explosion and at the
  // delay this often.
  static constexpr float PROJECTILE_SPELL_REFLECT_SPEED_FACTOR = 1.5f;
  static constexpr float PROJECTILE_SPELL_EXPLOSION_POLL_SECONDS = 0.5f;
  static constexpr float PROJECTILE_SPELL_DELAY_POLL_SECONDS = 0.1f;
  // The side of the small trigger volume of every launched copy, the hero's and the enemies'.
  static constexpr float LAUNCHED_TRIGGER_SIZE = 0.4f;
  static constexpr float FROST_NOVA_RADIUS = 3.0f;        // the ring reaches the cells around the hero
  static constexpr float CORPSE_EXPLOSION_RADIUS = 2.5f;  // a corpse's blast reaches the cells around it
  static constexpr float CHAIN_LIGHTNING_JUMP_INTERVAL = 0.1f;
  static constexpr float LIGHTNING_HANDS_CHECK_INTERVAL = 0.03f;
  static constexpr float LIGHTNING_HANDS_FIRST_TICK_DELAY = 0.25f;
  // A lightning arrow, from the bow or the wand, strikes in this many pulses this far apart.
  static constexpr int LIGHTNING_ARROW_PULSES = 5;
  static constexpr float LIGHTNING_ARROW_PULSE_INTERVAL = 0.1f;
  static constexpr float RANGED_AUTO_TURN_DEGREES_PER_SECOND = 720.0f;
  static constexpr float ROOTED_WEB_FADE_IN_SECONDS = 0.15f;
  static constexpr float ROOTED_WEB_FADE_OUT_SECONDS = 0.3f;

  // ---- Characters' attacks, sight, charges and hit effects ----
  // Attack cries and special attacks each come with this chance.
  static constexpr int CHARACTER_ATTACK_ROLL_PERCENT = 30;
  // Straight ahead: within this angle.
  static constexpr float CHARACTER_STRAIGHT_AHEAD_DEGREES = 5.0f;
  // The cone of a look to the front; a shot starts one cell ahead and reaches this far.
  static constexpr float CHARACTER_FRONT_CONE_DEGREES = 160.0f;
  static constexpr float CHARACTER_SHOT_RANGE = 18.1f;
  // A charge longer than this takes a third of a second instead of a fifth.
  static constexpr float CHARACTER_LONG_CHARGE_DISTANCE = 16.0f;
  static constexpr float CHARACTER_CHARGE_SECONDS = 0.2f;
  static constexpr float CHARACTER_LONG_CHARGE_SECONDS = 1.0f / 3.0f;
  // The hero shakes the camera with a large footstep from this far (squared units) or nearer.
  static constexpr float CHARACTER_FOOTSTEP_SHAKE_SQUARED_DISTANCE = 225.0f;
  // Hit effects: the hero's sit this much higher, nearer the camera's view of it; each moves this
  // far off the body toward the viewer and shows at this scale.
  static constexpr float HIT_EFFECT_HERO_LIFT = 0.2f;
  static constexpr float HIT_EFFECT_VIEWER_OFFSET = 0.25f;
  static constexpr float HIT_EFFECT_SCALE = 1.2f;
  // A block is rolled after more hits than this (or as many, after waiting); a ranged enemy that
  // shoots only sometimes does so with this chance; casts refreshing at least this long count as
  // long-cooldown casts.
  static constexpr int ENEMY_BLOCK_ROLL_HITS = 2;
  static constexpr int ENEMY_RANGED_SOMETIMES_PERCENT = 10;
  static constexpr float ENEMY_LONG_COOLDOWN_SECONDS = 5.0f;

  // ---- Targeting marks and hit-direction indicator ----
  static inline const bool TARGET_OUTLINE_THICKNESS_ENABLED = true;
  static inline const std::string_view TARGET_OUTLINE_SPRITE = "TargetOutlineFrame";
  static inline const std::string_view TARGET_OUTLINE_MELEE_SPRITE = "TargetOutlineFrameMelee";
  static inline const std::string_view TARGET_OUTLINE_RANGED_SPRITE = "TargetOutlineFrameRanged";
  static inline bool HIT_DIRECTION_INDICATOR = true;
  static constexpr float HIT_DIRECTION_INDICATOR_DURATION = 1.5f;
  static constexpr int HIT_DIRECTION_INDICATOR_MAX = 4;
  static constexpr float HIT_DIRECTION_INDICATOR_RADIUS_X = 130.0f;
  static constexpr float HIT_DIRECTION_INDICATOR_RADIUS_Y = 65.0f;
  static inline bool PRELOAD_TARGET_OUTLINE_SPRITES = true;

  // ---- Minimap, loading screen and control layout ----
  static inline bool SCHEMES_1_TO_6_ROTATING_MINIMAP = true;
  static inline bool MINIMAP_MAIN_PATH_HINT = true;
  static inline bool LOADING_SCREEN_DEATH_DIFFICULTY_TIP = true;
  static inline int LOADING_SCREEN_ELIXIR_TIP_CHANCE_PERCENT = 25;
  static inline bool MINIMAP_MAIN_PATH_LINK_HINT = true;
  static inline bool MINIMAP_MAIN_PATH_FRONTIER_ONLY = true;
  static constexpr int MINIMAP_MAIN_PATH_FRONTIER_STEPS = 3;
  static constexpr int MINIMAP_MAIN_PATH_WIDEN_CELLS = 2;
  static constexpr bool EXTENDED_CAMERA_SENSITIVITY = true;
  static constexpr float LAYOUT_BUTTON_MIN_FRACTION = 0.8f;
  static constexpr float LAYOUT_MOVEMENT_MIN_SCALE = 0.5f;
  static constexpr float LAYOUT_MOVEMENT_MAX_SCALE = 1.3f;
  static constexpr float LAYOUT_SCALE_STEP = 0.1f;
  static inline bool MINIMAP_ENTRY_MARKER_TYPED_SEARCH = true;

  // ---- Joystick zones ----
  // Up counts from this far, down from this far, a high up from this far; a side counts from
  // this far when beyond the dominant value or leading the vertical by the margin.
  static constexpr float JOYSTICK_TOP_ENTER = 0.2f;
  static constexpr float JOYSTICK_BOTTOM_ENTER = -0.4f;
  static constexpr float JOYSTICK_TOP_HIGH = 0.6f;
  static constexpr float JOYSTICK_INSTANT_HORIZONTAL = 0.3f;
  static constexpr float JOYSTICK_DOMINANT_BEYOND = 0.6f;
  static constexpr float JOYSTICK_DOMINANCE_MARGIN = 0.2f;

  // ---- Level objects, level build and loading ----
  static inline const bool TELEPORTER_BLINK_EFFECT_ENABLED = true;
  static inline const bool QUEST_NPC_MARKER_BOB_ENABLED = true;
  static inline const bool DOOR_OPEN_AWAY_FROM_PLAYER_ENABLED = true;
  static inline const bool DOOR_KEEP_SWINGING_WING_COLLIDERS_ENABLED = true;
  static inline bool TILE_SKYLINE_PROXIES = true;
  static inline bool TILE_SKYLINE_SHADOWS = true;
  static inline float TILE_SKYLINE_MIN_OVERHANG = 0.5f;
  static inline int TILE_SKYLINE_OFF_AT_TEXTURE_MIPMAP_LIMIT = 2;
  static constexpr float DUNGEON_STARTUP_LOADING_BUDGET_SECONDS = 0.028f;
  static constexpr float DUNGEON_STARTUP_WATCHDOG_SECONDS = 5.0f;
  static inline bool LIGHTMAP_PREFAB_APPLY_ONCE = true;
  static inline bool LIGHTMAP_PREFAB_RELEASE_SHADER_ONCE_PER_MATERIAL = true;
  static inline bool TILE_CHUNK_STRUCTURAL_NAME_LOWER_ONCE = true;
  static inline bool LEVEL_LOAD_HIGH_BACKGROUND_PRIORITY = true;

  // ---- Gems, purchases and ads ----
  static inline const bool KILL_RATIO_GEM_RULE_ENABLED = true;
  static inline const bool PROGRESS_LEDGER_ENABLED = true;
  static inline const float KILL_RATIO_FOR_FULL_GEMS = 0.4f;
  // The only switch written after start: the main menu clears it for builds without purchases.
  static inline bool ENABLE_INAPPS = true;  // remote "INAPP_GEM_PRODUCT_VISIBLE_" + gem count
  static inline bool ENABLE_ADS = true;
  static constexpr std::string_view INAPP_STARTER_PACK = "com.quillfarrow.starter_pack";
  static constexpr std::string_view INAPP_NO_ADS = "com.quillfarrow.no_ads";
  static constexpr std::string_view INAPP_DAILY_GEMS = "com.quillfarrow.gems100daily";
  static constexpr std::string_view INAPP_GEMS_300 = "com.quillfarrow.gems300";
  static constexpr std::string_view INAPP_GEMS_500 = "com.quillfarrow.gems500";
  static constexpr std::string_view INAPP_GEMS_1200 = "com.quillfarrow.gems1200";
  static constexpr std::string_view INAPP_GEMS_2600 = "com.quillfarrow.gems2600";
  static constexpr std::string_view INAPP_GEMS_5000 = "com.quillfarrow.gems5000";
  static constexpr std::string_view INAPP_GEMS_7500 = "com.quillfarrow.gems7500";

  // ---- Defaults of remote settings ----
  static inline const bool DEFAULT_WEB_TWITTER_ENABLED = false;  // remote "WEB_TWITTER_ENABLED"
  static inline const bool DEFAULT_WEB_FACEBOOK_ENABLED = false;  // remote "WEB_FACEBOOK_ENABLED"
  static inline const bool DEFAULT_WEB_DISCORD_ENABLED = false;  // remote "WEB_DISCORD_ENABLED"
  static inline const bool DEFAULT_WEB_YOUTUBE_ENABLED = false;  // remote "WEB_YOUTUBE_ENABLED"
  static inline const bool DEFAULT_WEB_STEAM_ENABLED = false;  // remote "WEB_STEAM_ENABLED"
  static inline const bool DEFAULT_AD_SHOW_ONLY_WHEN_FILL = true;  // remote "SETTINGS__AD_SHOW_ONLY_WHEN_FILL"
  static inline const bool DEFAULT_AD_MEDIATION_ENABLED = false;  // remote "SETTINGS__AD_MEDIATION_ENABLED"
  static inline const bool DEFAULT_REWARDED_AD_HIGH_FLOOR_ENABLED = false;  // remote "REWARDED_AD_HIGH_FLOOR_ENABLED"
  static inline const bool DEFAULT_BOOSTER_ENABLED = true;  // remote "BOOSTER_ENABLED"
  static inline const bool DEFAULT_STARTER_PACK_ENABLED = true;  // remote "STARTER_PACK_ENABLED"
  static inline const bool DEFAULT_CHOOSE_CONTROLS_WINDOW_ENABLED = true;  // remote "CHOOSE_CONTROLS_WINDOW_ENABLED"
  static inline const bool DEFAULT_UMP_GDPR_REQUEST = true;  // remote "UMP_GDPR_REQUEST"
  static inline const bool DEFAULT_OLD_ATT_DIALOG = false;  // remote "OLD_ATT_DIALOG"
  static inline const bool DEFAULT_NEXT_PURCHASE_BONUS_ENABLED = true;  // remote "NEXT_PURCHASE_BONUS_ENABLED"
  static inline const bool DEFAULT_SAVE_TO_CLOUD_ON_PAUSE = false;  // remote "SAVE_TO_CLOUD_ON_PAUSE"
  static inline const bool DEFAULT_SAVE_TO_CLOUD_ON_EXIT = false;  // remote "SAVE_TO_CLOUD_ON_EXIT"
  static inline const bool DEFAULT_SAVE_TO_CLOUD_ON_TUTORIAL = false;  // remote "SAVE_TO_CLOUD_ON_TUTORIAL"
  static inline const bool DEFAULT_SAVE_TO_CLOUD_ON_RESTART = false;  // remote "SAVE_TO_CLOUD_ON_RESTART"
  static inline const bool DEFAULT_ADD_TEST_DEVICE_ID = false;  // remote "SETTINGS__AD_REQUEST_TEST_DEVICE_ID_ENABLED"
  static inline const bool DEFAULT_REAL_AD_UNIT_ID = true;  // remote "SETTINGS__REAL_AD_UNIT_ID_ENABLED"
  static inline const bool DEFAULT_ENABLE_DEBUG_CONSOLE = false;  // remote "SETTINGS__DEBUG_CONSOLE_ENABLED"
  static inline const bool DEFAULT_LOG_BUG_FINDING_AS_ERROR = false;  // remote "SETTINGS__LOG_BUG_FINDING_AS_ERROR"
  static constexpr float ANALYTICS_SESSION_TIMEOUT_SECONDS = 1800.0f;
  static constexpr std::int64_t ANALYTICS_RETURN_MAX_AWAY_SECONDS = 7776000;
  static constexpr bool DEFAULT_AGE_SIGNALS_ENABLED = true;  // remote "SETTINGS__AGE_SIGNALS_ENABLED"
  static constexpr float AGE_SIGNALS_PLAY_WAIT_MAX_SECONDS = 5.0f;

  // ---- Defaults of player settings and play speed ----
  static inline const int MAX_TARGET_LIMIT_FPS_VALUE = 144;  // frame-rate target while preference LIMIT_FPS is off
  static inline const bool DEFAULT_CONFIRM_SWAP = false;  // preference CONFIRM_SWAP
  static inline const bool DEFAULT_LOGGING = false;  // preference DEBUG_LOGGING
  static inline const bool DEFAULT_SHOW_FPS = false;  // preference SHOW_FPS
  static inline const bool DEFAULT_VSYNC = false;  // preference VSYNC
  static inline const bool DEFAULT_LIMIT_FPS = false;  // preference LIMIT_FPS
  static inline const int DEFAULT_LIMIT_FPS_VALUE = 30;  // frame-rate target while preference LIMIT_FPS is on
  static inline const int DEFAULT_MUSIC_VOLUME = 100;  // preference MUSIC_VOLUME_NEW (percent)
  static inline const float DEFAULT_TIME_SCALE = 1.1f;  // time scale of unpaused play

  // ---- Engineering and developer switches ----
  static inline const bool ENABLE_CHEAT_MENU = false;
  static inline bool COMBAT_DEBUG_LOGS = false;
  static inline bool INPUT_ACTION_ID_CACHE = true;
  static inline bool SKIP_UNCHANGED_INPUT_SAVE = true;
  static inline bool POOLED_PHYSICS_QUERIES = true;

  // ---- Files, folders and names ----
  static inline const int BACKUP_FILE_COUNT_PER_CHARACTER = 3;
  static inline const std::string_view APP_BUNDLE_ID = "com.quillfarrow.dungeon";  // the store identifier of this build
  static inline const PersistentFolder SAVE_FOLDER_PATH{"Saves"};
  static inline const PersistentFolder BACKUP_FOLDER_PATH{"backup_saves"};
  static inline const PersistentFolder SHARED_DATA_RECOVERY_FOLDER_PATH{"Recovery"};
  static inline const PersistentFolder TEMPORARY_FOLDER_PATH{"Tmp"};
  static inline const std::string_view SHARED_DATA_RECOVERY_FILE_NAME = "RecoveryFile";
  static inline const std::string_view SAVE_SUFFIX = ".save";
  static inline const std::string_view OBB_SUFFIX = ".obb";
  static inline const std::string_view DELETED_SAVE_SUFFIX = ".deleted";
  static inline const std::string_view BUG_SCREENSHOT_FILE_NAME = "screenshot_bug_{0}.jpg";
  static inline const std::string_view COLLAPSED_LOGS_FILE_NAME = "collapsedLogs_{0}.txt";
  static inline const std::string_view FULL_LOGS_FILE_NAME = "fullLogs_{0}.txt";
  static inline const std::string_view SAVE_CURRENT_PLAINTEXT_FILE_NAME = "current_save_plaintext_{0}.txt";
  static inline const std::string_view SAVE_PREVIOUS_PLAINTEXT_FILE_NAME = "previous_save_plaintext_{0}.txt";
  static inline const std::string_view SAVE_PREVIOUS_ENCRYPTED_FILE_NAME = "previous_save_encrypted_{0}.txt";
  static inline const std::string_view SHARED_DATA_FILE_PREFIX = "SHARED_DATA";
  static inline const std::string_view DATETIME_UTC_FORMAT = "dd_MM_yyyy_HH_mm_ss";

  // ======== Control scheme 8: free camera-relative movement ========

  // ---- Input: taps, swipes, mouse, gamepad and the move joystick ----
  static inline const bool SCHEME_EIGHT_CAMERA_HINT_ENABLED = true;
  static inline bool SCHEME_EIGHT_ROTATING_MINIMAP = true;
  static inline bool SCHEME_EIGHT_TAP_QUICK_TURN = true;
  static inline bool SCHEME_EIGHT_GROUND_TAP_TURNS_TO_MARKED = true;
  static inline bool SCHEME_EIGHT_R3_TURN_TO_ENEMY = true;
  static inline bool SCHEME_EIGHT_TAP_TURN_REANCHOR_JOYSTICK = false;
  static inline float SCHEME_EIGHT_TAP_TURN_REANCHOR_MIN_DEGREES = 20.0f;
  static inline bool SCHEME_EIGHT_R3_QUICK_TURN = true;
  static inline bool SCHEME_EIGHT_ENEMY_TAP_BOX = true;
  static constexpr float SCHEME_EIGHT_ENEMY_TAP_PADDING = 0.05f;
  static inline bool SCHEME_EIGHT_INTERACTABLE_TAP_BOX = true;
  static constexpr float SCHEME_EIGHT_INTERACTABLE_TAP_PADDING = 0.02f;
  static inline bool SCHEME_EIGHT_MOUSE_LOOK = true;
  static inline bool SCHEME_EIGHT_SWIPE_ON_ACTION_BUTTONS = true;
  static constexpr float SCHEME_EIGHT_BUTTON_SWIPE_SLOP_CM = 0.6f;
  static inline bool SCHEME_EIGHT_BUTTON_SWIPE_KEEPS_TARGET = true;
  static constexpr float SCHEME_EIGHT_MOUSE_LOOK_DEGREES_PER_PIXEL = 0.12f;
  static constexpr float SCHEME_EIGHT_MOUSE_LOOK_DEADZONE_PIXELS = 0.01f;
  static constexpr float SCHEME_EIGHT_MOUSE_LOOK_MAX_PIXELS_PER_FRAME = 150.0f;
  static inline bool SCHEME_EIGHT_HOVER_ATTACK_CURSOR = true;
  static inline bool SCHEME_EIGHT_HOVER_INTERACT_CURSOR = true;
  static inline bool SCHEME_EIGHT_TAP_SLOP = true;
  static constexpr float SCHEME_EIGHT_TAP_SLOP_CM = 0.3f;
  static inline bool SCHEME_EIGHT_TAP_TURN_TO_TARGET = true;
  static inline bool SCHEME_EIGHT_TAP_TURN_TO_BAND = true;
  static inline bool SCHEME_EIGHT_TAP_TURN_CLOSE_BAND = true;
  static inline bool SCHEME_EIGHT_TAP_TURN_BEHIND_PLAYER = true;
  static constexpr float SCHEME_EIGHT_TAP_TURN_BEHIND_PLAYER_MARGIN = 0.5f;
  static constexpr float SCHEME_EIGHT_TAP_TURN_CLOSE_BAND_WIDTH = 0.4f;
  static constexpr float SCHEME_EIGHT_TAP_TURN_CLOSE_DISTANCE = 3.0f;
  static constexpr float SCHEME_EIGHT_TAP_TURN_FAR_DISTANCE = 6.0f;
  static inline bool SCHEME_EIGHT_KEEP_FOCUSED_TARGET = true;
  static inline bool SCHEME_EIGHT_MOVE_JOYSTICK_TAP_TURN = true;
  static inline bool SCHEME_EIGHT_MOVE_JOYSTICK_NO_HOLD_ATTACK = true;
  static inline bool SCHEME_EIGHT_TAP_ENEMY_ATTACKS = true;
  static inline bool SCHEME_EIGHT_MOVE_JOYSTICK_TOUCH_LIMIT = true;
  static constexpr float SCHEME_EIGHT_MOVE_JOYSTICK_TOUCH_MAX_X = 225.0f;
  static inline bool SCHEME_EIGHT_MOVE_JOYSTICK_TOUCH_FOLLOWS_ICON = true;
  static constexpr float SCHEME_EIGHT_MOVE_JOYSTICK_TOUCH_MARGIN = 35.0f;
  static constexpr float SCHEME_EIGHT_TAP_TURN_TO_BAND_DURATION = 0.4f;
  static inline bool SCHEME_EIGHT_TAP_OFFSCREEN_ENEMY = true;
  static inline bool SCHEME_EIGHT_TAP_ENEMY_BY_VISIBLE_BAR = true;
  static inline bool SCHEME_EIGHT_ATTACK_KEY_WITH_MOUSE_HELD = true;
  static inline bool SCHEME_EIGHT_GAMEPAD_SKILLS_INTERACT = true;
  static inline bool SCHEME_EIGHT_AUTO_ROTATE_SETTING = true;
  static constexpr float SCHEME_EIGHT_POINTER_TARGET_RANGE = 40.0f;
  static constexpr float SCHEME_EIGHT_OFFSCREEN_TAP_SIGHT_RANGE = 40.0f;
  // The hover cursor takes enemies this many screen heights near; it looks again after this long
  // or once the mouse moved this far (squared pixels).
  static constexpr float SCHEME_EIGHT_HOVER_NEAR_SCREEN_HEIGHTS = 0.75f;
  static constexpr float SCHEME_EIGHT_HOVER_RECHECK_SECONDS = 0.1f;
  static constexpr float SCHEME_EIGHT_HOVER_RECHECK_PIXELS_SQUARED = 4.0f;

  // ---- Frame-time savers and diagnostics ----
  static inline bool SCHEME_EIGHT_TARGET_DEBUG_LOG = true;
  static constexpr float SCHEME_EIGHT_TARGET_UPDATE_INTERVAL = 0.05f;
  static inline bool SCHEME_EIGHT_CACHED_LAYER_MASKS = true;
  static inline bool SCHEME_EIGHT_DESTRUCTIBLE_REGISTRY = true;
  static inline bool SCHEME_EIGHT_ROTATION_SKIPS_TILE_REFRESH = true;
  static inline bool SCHEME_EIGHT_INTERACTION_SCAN_THROTTLE = true;
  static constexpr float SCHEME_EIGHT_INTERACTION_SCAN_INTERVAL = 0.1f;
  static inline bool SCHEME_EIGHT_HOMING_WALL_CHECK_THROTTLE = true;
  static inline bool SCHEME_EIGHT_LIGHTNING_HANDS_REACH_THROTTLE = true;
  static inline bool SCHEME_EIGHT_MELEE_TARGET_FRAME_CACHE = true;
  static inline bool SCHEME_EIGHT_MELEE_TARGET_FAST_REACH_CHECKS = true;
  static inline bool SCHEME_EIGHT_CHARGE_AIM_CHEAP_POLL = true;
  static constexpr float SCHEME_EIGHT_LIGHTNING_HANDS_REACH_INTERVAL = 0.05f;
  // A queued lost-sight replan request older than this is dropped when it reaches the head.
  static constexpr float SCHEME_EIGHT_LOST_SIGHT_REPLAN_STALE_SECONDS = 1.0f;
  // The interaction scan runs again once the hero moved or turned this far.
  static constexpr float SCHEME_EIGHT_INTERACTION_RESCAN_DISTANCE = 0.25f;
  static constexpr float SCHEME_EIGHT_INTERACTION_RESCAN_DEGREES = 5.0f;
  // The charge route is kept this long while neither end moved this far (squared).
  static constexpr float SCHEME_EIGHT_CHARGE_ROUTE_CACHE_SECONDS = 0.1f;
  static constexpr float SCHEME_EIGHT_CHARGE_ROUTE_CACHE_MOVE_SQUARED = 0.09f;
  static constexpr float SCHEME_EIGHT_AIM_BLOCKED_CACHE_SECONDS = 0.1f;
  static constexpr float SCHEME_EIGHT_STOP_TURN_THREAT_CACHE_SECONDS = 0.25f;  // the stop turn's threat test

  // ---- Automatic camera turns ----
  static inline bool SCHEME_EIGHT_ATTACK_CAMERA_TURN = true;
  static inline bool SCHEME_EIGHT_CAMERA_AIM_FALLBACK_TURN = true;
  static inline bool SCHEME_EIGHT_ATTACK_TURN_VISIBLE_ONLY = true;
  static inline bool SCHEME_EIGHT_ATTACK_TURN_TO_HIDDEN_ATTACKABLE = true;
  static inline bool SCHEME_EIGHT_AUTO_TURN_NEEDS_CLEAR_ATTACK_PATH = true;
  static inline bool SCHEME_EIGHT_ATTACK_CAMERA_TURN_ONLY_UNSEEN = false;
  static inline bool SCHEME_EIGHT_ATTACK_CAMERA_TURN_SLOW = true;
  static constexpr float SCHEME_EIGHT_ATTACK_CAMERA_TURN_DURATION = 0.6f;
  static inline bool SCHEME_EIGHT_ATTACK_CAMERA_TURN_TO_BAND = true;
  static constexpr float SCHEME_EIGHT_ATTACK_CAMERA_TURN_BAND_WIDTH = 0.6f;
  static inline bool SCHEME_EIGHT_TURN_TO_DESTRUCTIBLE_CENTER = true;
  static constexpr float SCHEME_EIGHT_DESTRUCTIBLE_TURN_IN_VIEW_WIDTH = 1.0f;
  static inline bool SCHEME_EIGHT_ATTACK_TURN_TO_CENTER = false;
  static constexpr float SCHEME_EIGHT_ATTACK_TURN_CENTER_HALF_WIDTH = 0.04f;
  static constexpr float SCHEME_EIGHT_ATTACK_TURN_CENTER_MAX_SPEED = 55.0f;
  static constexpr float SCHEME_EIGHT_ATTACK_TURN_CENTER_ACCEL = 80.0f;
  static constexpr float SCHEME_EIGHT_ATTACK_TURN_CENTER_DECEL = 50.0f;
  static inline bool SCHEME_EIGHT_BAND_TURN_EASE_OUT = true;
  static constexpr float SCHEME_EIGHT_BAND_TURN_ACCEL_FRACTION = 0.2f;
  static inline bool SCHEME_EIGHT_AUTO_TURN_NUDGE = true;
  static constexpr float SCHEME_EIGHT_AUTO_TURN_NUDGE_DURATION = 0.9f;
  static constexpr float SCHEME_EIGHT_AUTO_TURN_FLOW_MARGIN = 0.15f;
  static constexpr bool SCHEME_EIGHT_CENTER_AUTOMATIC_TURNS_DEFAULT = false;
  static constexpr bool SCHEME_EIGHT_STOP_TURN_DEFAULT = true;
  static constexpr bool SCHEME_EIGHT_TURN_ON_COMBAT_ENTRY_DEFAULT = true;
  static constexpr float SCHEME_EIGHT_STOP_TURN_DELAY_DEFAULT = 0.0f;
  static constexpr float SCHEME_EIGHT_STOP_TURN_SPEED_DEFAULT = 180.0f;
  static constexpr float SCHEME_EIGHT_STOP_TURN_REFERENCE_SPEED = 35.0f;
  static inline bool SCHEME_EIGHT_STOP_TURN_IN_COMBAT_WITHOUT_TARGET = true;
  static constexpr bool SCHEME_EIGHT_STOP_TURN_IN_COMBAT_WITHOUT_TARGET_DEFAULT = true;
  static inline bool SCHEME_EIGHT_TURN_TO_NEW_TARGET_AFTER_LOSS = true;
  static constexpr bool SCHEME_EIGHT_TURN_TO_NEW_TARGET_AFTER_LOSS_DEFAULT = true;
  static inline bool SCHEME_EIGHT_STOP_TURN_DEFER_WHEN_BLOCKED = true;
  static inline bool SCHEME_EIGHT_STOP_TURN_NARROW_BAND_WHEN_OFF_SCREEN = true;
  static constexpr float SCHEME_EIGHT_STOP_TURN_OFF_SCREEN_HALF_WIDTH_DEFAULT = 0.07f;
  static inline bool SCHEME_EIGHT_CENTER_TURN_BY_VIEW = true;
  static constexpr float SCHEME_EIGHT_CENTER_TURN_SEARCH_DEGREES = 45.0f;
  static constexpr float SCHEME_EIGHT_CENTER_TURN_SEARCH_STEP = 2.0f;
  static constexpr float SCHEME_EIGHT_STOP_TURN_MAX_DEFER_SECONDS = 4.0f;
  static inline bool SCHEME_EIGHT_AUTO_TURN_YIELD_TO_MANUAL = true;
  static constexpr float SCHEME_EIGHT_AUTO_TURN_MANUAL_GRACE = 1.0f;
  static inline bool SCHEME_EIGHT_AUTO_TURN_SMOOTH = true;
  static constexpr float SCHEME_EIGHT_AUTO_TURN_CALM_MAX_SPEED = 70.0f;
  static constexpr float SCHEME_EIGHT_AUTO_TURN_CALM_ACCEL = 90.0f;
  static constexpr float SCHEME_EIGHT_AUTO_TURN_CALM_DECEL = 60.0f;
  static constexpr float SCHEME_EIGHT_AUTO_TURN_COMBAT_MAX_SPEED = 110.0f;
  static constexpr float SCHEME_EIGHT_AUTO_TURN_COMBAT_ACCEL = 200.0f;
  static constexpr float SCHEME_EIGHT_AUTO_TURN_COMBAT_DECEL = 140.0f;
  static constexpr float SCHEME_EIGHT_AUTO_TURN_ACCEL_RAMP = 0.25f;
  static inline bool SCHEME_EIGHT_AUTO_TURN_SOFT_RELEASE = true;
  static constexpr float SCHEME_EIGHT_AUTO_TURN_RELEASE_DECEL = 600.0f;
  static inline bool SCHEME_EIGHT_AUTO_TURN_LIVE_TARGET = true;
  static inline bool SCHEME_EIGHT_STOP_TURN = false;
  static inline bool SCHEME_EIGHT_STOP_TURN_FULL_RECENTER = true;
  static constexpr float SCHEME_EIGHT_STOP_TURN_DELAY = 0.15f;
  static constexpr float SCHEME_EIGHT_STOP_TURN_MIN_DEGREES = 15.0f;
  static constexpr float SCHEME_EIGHT_STOP_TURN_MIN_MOVE_SECONDS = 0.5f;
  static constexpr float SCHEME_EIGHT_STOP_TURN_LOOK_AHEAD = 5.0f;
  static inline bool SCHEME_EIGHT_STOP_TURN_ENDS_ON_ATTACK = true;
  static constexpr float SCHEME_EIGHT_STOP_TURN_QUIET_AFTER_ACTION = 2.0f;
  static inline bool SCHEME_EIGHT_STOP_TURN_IN_COMBAT_TO_TARGET = false;
  static inline bool SCHEME_EIGHT_NO_TURN_AFTER_KILL = false;
  static inline bool SCHEME_EIGHT_RETARGET_AFTER_KILL = true;
  static inline bool SCHEME_EIGHT_RUN_FOLLOW = false;
  static constexpr float SCHEME_EIGHT_RUN_FOLLOW_MAX_SPEED = 20.0f;
  static constexpr float SCHEME_EIGHT_RUN_FOLLOW_ACCEL = 30.0f;
  static constexpr float SCHEME_EIGHT_RUN_FOLLOW_DECEL = 25.0f;
  static constexpr float SCHEME_EIGHT_RUN_FOLLOW_DELAY = 0.6f;
  static constexpr float SCHEME_EIGHT_RUN_FOLLOW_MIN_DEGREES = 20.0f;
  static constexpr float SCHEME_EIGHT_RUN_FOLLOW_MAX_DEGREES = 120.0f;
  static constexpr float SCHEME_EIGHT_STOP_TURN_DELAY_AFTER_FOLLOW = 0.0f;
  static inline bool SCHEME_EIGHT_MOVE_LOCK_ABSORB = true;
  static constexpr float SCHEME_EIGHT_MOVE_LOCK_FLICK_DEGREES = 90.0f;
  static constexpr float SCHEME_EIGHT_MOVE_LOCK_BLEND_SECONDS = 0.3f;
  static inline bool SCHEME_EIGHT_MOVE_LOCK_CLEAN_RELEASE = true;
  static constexpr float SCHEME_EIGHT_MOVE_LOCK_RELEASE_DEGREES = 45.0f;
  static inline bool SCHEME_EIGHT_AMBUSH_TURN = true;
  static constexpr float SCHEME_EIGHT_AMBUSH_TURN_FORGET_SECONDS = 6.0f;
  static inline bool SCHEME_EIGHT_AMBUSH_TURN_ONLY_WITHOUT_TARGET = true;
  static inline bool SCHEME_EIGHT_TURN_UNTIL_ENEMY_VISIBLE = true;
  static constexpr float SCHEME_EIGHT_ENEMY_VISIBLE_SCREEN_WIDTH = 0.9f;
  static constexpr float SCHEME_EIGHT_ENEMY_VISIBLE_SEARCH_DEGREES = 90.0f;
  static constexpr float SCHEME_EIGHT_ENEMY_VISIBLE_STEP_DEGREES = 5.0f;
  static inline bool SCHEME_EIGHT_ENEMY_VISIBLE_SEARCH_NEAR_SIDE_FIRST = true;
  static inline bool SCHEME_EIGHT_ROOTED_STICK_TURN = true;
  static inline bool SCHEME_EIGHT_COMBAT_ENTRY_TURN_ONLY_WITHOUT_TARGET = true;
  static inline bool SCHEME_EIGHT_STOP_TURN_QUIET_AFTER_COMBAT = true;
  static constexpr float SCHEME_EIGHT_STOP_TURN_QUIET_AFTER_COMBAT_SECONDS = 1.5f;
  // A manual camera turn counts as going on this long after its last move (it cancels a stop turn).
  static constexpr float SCHEME_EIGHT_MANUAL_CAMERA_TURN_ACTIVE_SECONDS = 0.15f;
  static inline bool SCHEME_EIGHT_STOP_TURN_AFTER_FINAL_KILL = false;
  static inline bool SCHEME_EIGHT_ATTACK_TURN_WHEN_CAMERA_BLOCKED = true;

  // ---- Target choice and aim memory ----
  static inline bool SCHEME_EIGHT_SHOCKWAVE_FACE_OUT_OF_REACH_TARGET = true;
  static inline bool SCHEME_EIGHT_UNMARK_RETURNING_ENEMIES = true;
  static inline bool SCHEME_EIGHT_AIM_AT_VISIBLE_PART = true;
  static inline bool SCHEME_EIGHT_LIGHTNING_ARROW_LOCK_ON_FIRE = true;
  static inline bool SCHEME_EIGHT_LIGHTNING_ARROW_SUPPRESS_AUTO_TURN = true;
  static inline bool SCHEME_EIGHT_TARGET_HIDDEN_GRACE_ENABLED = true;
  static constexpr float SCHEME_EIGHT_TARGET_HIDDEN_GRACE = 1.5f;
  static inline bool SCHEME_EIGHT_TRAP_ENEMY_TARGET_CELL = true;
  static inline bool SCHEME_EIGHT_TARGET_BLOCKING_DESTRUCTIBLE = true;
  static inline bool SCHEME_EIGHT_TARGET_COMBAT_WEB_FALLBACK = true;
  static inline bool SCHEME_EIGHT_DESTRUCTIBLE_REACH_SIGHT_TO_NEAREST_POINT = true;
  static inline bool SCHEME_EIGHT_MELEE_THREAT_RETARGET = true;
  static inline bool SCHEME_EIGHT_TARGET_PICK_BY_YAW = true;
  static constexpr float SCHEME_EIGHT_TARGET_PICK_DEGREES_PER_METRE = 2.0f;
  static inline bool SCHEME_EIGHT_AGGRO_RETARGET_ON_HIT = true;
  static inline bool SCHEME_EIGHT_CHEST_PROMPT_HIDDEN_NEAR_MELEE_ENEMY = true;
  static inline bool SCHEME_EIGHT_UNIFIED_TARGETING = true;
  static constexpr float SCHEME_EIGHT_TARGET_CAMERA_AIM_SECONDS = 1.5f;
  static constexpr float SCHEME_EIGHT_TARGET_CAMERA_AIM_BAND = 0.3f;
  static inline bool SCHEME_EIGHT_TARGET_CAMERA_AIM_CLOSE_ENEMY_WIDE_BAND = true;
  static constexpr float SCHEME_EIGHT_TARGET_CAMERA_AIM_CLOSE_METRES = 3.0f;
  static constexpr float SCHEME_EIGHT_TARGET_CAMERA_AIM_CLOSE_BAND = 0.6f;
  static constexpr float SCHEME_EIGHT_TARGET_CAMERA_AIM_HUG_METRES = 1.5f;
  static constexpr float SCHEME_EIGHT_TARGET_CAMERA_AIM_HUG_BAND = 0.9f;
  static inline bool SCHEME_EIGHT_TARGET_COMBAT_CAMERA_AIM_ENEMIES_ONLY = true;
  static inline bool SCHEME_EIGHT_TARGET_COMBAT_CAMERA_AIM_BASIC_RANGED_DESTRUCTIBLES = true;
  static inline bool SCHEME_EIGHT_POWER_SHOT_SKIPS_DESTRUCTIBLES = true;
  static inline bool SCHEME_EIGHT_POWER_SHOT_PREFERS_ENEMY_ALWAYS = true;
  static inline bool SCHEME_EIGHT_RANGED_PRESS_FINDS_FAR_HUNTER = true;
  static inline bool SCHEME_EIGHT_CAMERA_AIM_FAR_ENEMY_FOR_RANGED = true;
  static inline bool SCHEME_EIGHT_TARGET_COMBAT_SKILLS_SKIP_DESTRUCTIBLES = true;
  static constexpr float SCHEME_EIGHT_TARGET_AUTO_DEGREES_PER_METRE = 6.0f;
  static constexpr float SCHEME_EIGHT_TARGET_SCREEN_EDGE_DEGREES = 45.0f;
  static inline bool SCHEME_EIGHT_TARGET_COMBAT_IGNORES_DESTRUCTIBLES = true;
  static inline bool SCHEME_EIGHT_TARGET_COMBAT_LINGER = true;
  static constexpr float SCHEME_EIGHT_TARGET_COMBAT_LINGER_SECONDS = 3.0f;
  static inline bool SCHEME_EIGHT_TARGET_COMBAT_ENDS_WHEN_FIGHTERS_DIE = true;
  static inline bool SCHEME_EIGHT_TARGET_PARTLY_VISIBLE = true;
  static constexpr float SCHEME_EIGHT_TARGET_PARTLY_VISIBLE_MIN_WIDTH = 0.05f;
  static inline bool SCHEME_EIGHT_TARGET_COMBAT_SHOOTS_DESTRUCTIBLE_WHEN_NO_ENEMY = true;
  static inline bool SCHEME_EIGHT_TARGET_MARK_PET_TARGET = true;
  static inline bool SCHEME_EIGHT_TARGET_MARK_FIGHTING_ENEMY = true;
  static inline bool SCHEME_EIGHT_TARGET_COMBAT_MELEE_DESTRUCTIBLE_IN_REACH = true;
  static inline bool SCHEME_EIGHT_TARGET_PREFER_LOW_HEALTH = true;
  static constexpr float SCHEME_EIGHT_TARGET_LOW_HEALTH_BONUS_DEGREES = 20.0f;
  static inline bool SCHEME_EIGHT_TARGET_LOW_HEALTH_ONLY_WITHOUT_TARGET = true;
  static constexpr float SCHEME_EIGHT_TARGET_LOW_HEALTH_THREAT_METRES = 1.0f;
  static inline bool SCHEME_EIGHT_TARGET_RANGED_NEEDS_VIEW = true;
  static inline bool SCHEME_EIGHT_RANGED_COMMIT_TARGET = true;
  static inline bool SCHEME_EIGHT_RANGED_COMMIT_WHOLE_ATTACK = true;
  static inline bool SCHEME_EIGHT_RANGED_TURN_WHEN_COMMITTED_LEAVES_VIEW = true;
  static inline bool SCHEME_EIGHT_RANGED_KEEP_FOUGHT_ENEMY = true;
  static constexpr float SCHEME_EIGHT_FOUGHT_ENEMY_SECONDS = 5.0f;
  static constexpr float SCHEME_EIGHT_FOUGHT_ENEMY_PATH_GRACE_SECONDS = 1.5f;
  static inline bool SCHEME_EIGHT_FOUGHT_ENEMY_GRACE_ENDS_ON_TELEPORT = true;
  static inline bool SCHEME_EIGHT_FOUGHT_ENEMY_HELD_BLOCKS_DESTRUCTIBLES = false;
  static inline bool SCHEME_EIGHT_RANGED_TURN_BEHIND_WHEN_NONE_IN_VIEW = true;
  static inline bool SCHEME_EIGHT_RANGED_TURN_TO_FIGHTING_ENEMY_BEHIND = true;
  static inline bool SCHEME_EIGHT_RANGED_BEHIND_AFTER_MANUAL_TURN = true;
  static inline bool SCHEME_EIGHT_RANGED_BEHIND_WHILE_TURNING_BY_HAND = true;
  static inline bool SCHEME_EIGHT_RANGED_KEEP_CHASER_WITHOUT_PATH = true;
  static constexpr float SCHEME_EIGHT_RANGED_KEEP_CHASER_SECONDS = 0.5f;
  static inline bool SCHEME_EIGHT_LIGHTNING_HANDS_NO_MID_CAST_TURN = true;
  static inline bool SCHEME_EIGHT_LIGHTNING_HANDS_CAMERA_STEER_RELEASES_TARGET = true;
  static inline bool SCHEME_EIGHT_NO_TARGET_AIM_MEMORY = true;
  static constexpr float SCHEME_EIGHT_NO_TARGET_AIM_MEMORY_SECONDS = 4.0f;
  static constexpr float SCHEME_EIGHT_NO_TARGET_AIM_MEMORY_CAMERA_DEGREES = 30.0f;
  static constexpr float SCHEME_EIGHT_NO_TARGET_AIM_MEMORY_STICK_DEGREES = 45.0f;
  static inline bool SCHEME_EIGHT_AIM_MEMORY_RENEW_ONLY_ON_TARGET = true;
  static inline bool SCHEME_EIGHT_AIM_MEMORY_SKIP_WHEN_BLOCKED = true;
  static constexpr float SCHEME_EIGHT_AIM_MEMORY_BLOCKED_METRES = 5.0f;
  static constexpr float SCHEME_EIGHT_TARGET_STICKY_DEGREES = 15.0f;
  static constexpr float SCHEME_EIGHT_TARGET_ATTACKER_BONUS_DEGREES = 60.0f;
  static constexpr float SCHEME_EIGHT_TARGET_ATTACKER_BONUS_CLOSE = 2.0f;
  static constexpr float SCHEME_EIGHT_TARGET_ATTACKER_BONUS_FAR = 8.0f;
  static constexpr float SCHEME_EIGHT_TARGET_ATTACKER_MEMORY_SECONDS = 3.0f;
  static constexpr float SCHEME_EIGHT_TARGET_CLOSE_THREAT_MARGIN = 1.0f;
  static constexpr float SCHEME_EIGHT_TARGET_DESTRUCTIBLE_RANGE = 12.0f;
  static inline bool SCHEME_EIGHT_TARGET_DESTRUCTIBLE_LONG_RANGE = true;
  static constexpr float SCHEME_EIGHT_TARGET_DESTRUCTIBLE_RANGE_LONG = 28.1f;
  static inline bool SCHEME_EIGHT_TARGET_FAR_IDLE_ENEMY_BELOW_DESTRUCTIBLES = true;
  static inline bool SCHEME_EIGHT_TARGET_COMBAT_NEEDS_FIGHTING_ENEMY = true;
  static inline bool SCHEME_EIGHT_TARGET_COMBAT_NEEDS_REACHABLE_HUNTER = true;
  static constexpr float SCHEME_EIGHT_MELEE_AGGRO_RANGE = 40.0f;
  static constexpr float SCHEME_EIGHT_TRAP_TARGET_RANGE = 40.0f;

  // ---- Projectiles and shots ----
  // The force given to an arrow along its flight direction.
  static constexpr int ARROW_SPEED = 6700;
  static inline bool SCHEME_EIGHT_SIGHT_LINE_CLIP = true;
  static inline bool SCHEME_EIGHT_PROJECTILE_THIN_WALL_HIT = true;
  static constexpr float SCHEME_EIGHT_PROJECTILE_WALL_RADIUS = 0.08f;
  // A homing projectile asks for the visible aim point at most this often; the wall test towards
  // it runs only then.
  static constexpr float SCHEME_EIGHT_PROJECTILE_AIM_REFRESH = 0.1f;
  static inline bool SCHEME_EIGHT_SHOT_RANGE_FALLOFF = true;
  static constexpr float SCHEME_EIGHT_SHOT_FALL_DISTANCE = 14.0f;
  static constexpr float SCHEME_EIGHT_SHOT_FALL_END_SPEED_RATIO = 0.85f;
  static constexpr float SCHEME_EIGHT_SHOT_FALL_MAX_GRAVITY_MULTIPLIER = 2.0f;
  static constexpr float SCHEME_EIGHT_SHOT_FALL_LIGHT_GRAVITY_SCALE = 0.6f;
  static constexpr float SCHEME_EIGHT_SHOT_FALL_SAFETY_SECONDS = 0.3f;
  static inline bool SCHEME_EIGHT_SHOT_LEVEL_FLIGHT = true;
  static constexpr float SCHEME_EIGHT_SHOT_LEVEL_BODY_MARGIN = 0.15f;
  static inline bool SCHEME_EIGHT_POINT_BLANK_ARROW_VISIBLE = true;
  static constexpr float SCHEME_EIGHT_POINT_BLANK_ARROW_METRES = 3.0f;
  static constexpr float SCHEME_EIGHT_POINT_BLANK_ARROW_SECONDS = 0.25f;
  // An enemy's shot is tested for clearance up to this far along it.
  static constexpr float SCHEME_EIGHT_CLEARANCE_MAX_ALONG = 20.1f;
  static constexpr float SCHEME_EIGHT_CHAIN_LIGHTNING_REACH = 30.0f;
  static constexpr float SCHEME_EIGHT_CHAIN_LIGHTNING_TARGET_RANGE = 40.0f;
  static constexpr float SCHEME_EIGHT_BOW_LIGHTNING_REACH_BEYOND_RELIABLE = 14.0f;

  // ---- Free movement, blink, charge and ladders ----
  static inline bool SCHEME_EIGHT_WHIRLWIND_MOVEMENT = true;
  static inline bool SCHEME_EIGHT_NEAR_WALL_WALK = true;
  static constexpr float SCHEME_EIGHT_NEAR_WALL_WALK_DISTANCE = 1.2f;
  static constexpr float SCHEME_EIGHT_NEAR_WALL_WALK_MAX_DEGREES = 50.0f;
  static constexpr float SCHEME_EIGHT_NEAR_WALL_WALK_RELEASE_EXTRA_DISTANCE = 0.3f;
  static constexpr float SCHEME_EIGHT_NEAR_WALL_WALK_RELEASE_EXTRA_DEGREES = 10.0f;
  static constexpr float SCHEME_EIGHT_NEAR_WALL_WALK_MAX_NORMAL_Y = 0.7f;
  static constexpr float SCHEME_EIGHT_CHARGE_RANGE = 18.0f;
  static inline bool SCHEME_EIGHT_CHARGE_SAFE_ROUTE = true;
  static inline bool SCHEME_EIGHT_CHARGE_SAFE_DASH = true;
  static inline bool SCHEME_EIGHT_CHARGE_BLOCKED_IN_MELEE_RANGE = true;
  static inline bool SCHEME_EIGHT_CHARGE_USES_UNIFIED_TARGET = true;
  static inline bool SCHEME_EIGHT_CHARGE_STOPS_AT_ENEMY_SPACING = true;
  static inline bool SCHEME_EIGHT_CHARGE_DESTRUCTIBLES = true;
  static inline bool SCHEME_EIGHT_BLINK_CELL_SEARCH = true;
  static constexpr float SCHEME_EIGHT_BLINK_SEARCH_DEGREES = 45.0f;
  static inline bool SCHEME_EIGHT_LADDER_PROMPT_IN_COMBAT = true;
  static constexpr float SCHEME_EIGHT_LADDER_COMBAT_LEAVE_MARGIN = 0.5f;

  // ---- Enemies and pets ----
  static inline bool SCHEME_EIGHT_PET_ADJACENT_MELEE = true;
  static inline bool SCHEME_EIGHT_ENEMY_ADJACENT_SPECIALS = true;
  static inline bool SCHEME_EIGHT_PET_SPAWN_NEAR_PLAYER = true;
  static inline bool SCHEME_EIGHT_PET_SPAWN_CAMERA_FRONT = true;
  static inline bool SCHEME_EIGHT_ENEMY_STEP_IGNORES_DUNGEON = true;
  static inline bool SCHEME_EIGHT_ENEMY_STEP_ANTICIPATION = true;
  static constexpr float SCHEME_EIGHT_ENEMY_STEP_LOOKAHEAD = 0.25f;
  static inline bool SCHEME_EIGHT_ENEMY_STEP_COMMITS_AGAINST_PLAYER = true;
  static inline bool SCHEME_EIGHT_ENEMY_NO_CORNER_DIAGONAL_ATTACK = true;
  static constexpr float SCHEME_EIGHT_ENEMY_CORNER_ATTACK_RECHECK_SECONDS = 2.0f;
  // A corner cell must undercut the cheapest straight attack cell by more than this.
  static constexpr int SCHEME_EIGHT_ENEMY_CORNER_DETOUR_MAX_EXTRA_COST = 20;
  static inline bool SCHEME_EIGHT_ENEMY_SMOOTH_RETURN = true;
  static constexpr float SCHEME_EIGHT_ENEMY_RETURN_SPEED_RATIO = 0.75f;
  static constexpr float SCHEME_EIGHT_ENEMY_RETURN_BRAKE_SECONDS = 0.1f;
  static constexpr float SCHEME_EIGHT_ENEMY_RETURN_ACCEL_SECONDS = 0.12f;
  static inline bool SCHEME_EIGHT_ENEMY_HOLD_FOR_APPROACHING_PLAYER = true;
  static constexpr float SCHEME_EIGHT_ENEMY_HOLD_RADIUS_CELLS = 2.0f;
  static constexpr float SCHEME_EIGHT_ENEMY_HOLD_MIN_CLOSING_RATIO = 0.5f;
  static constexpr float SCHEME_EIGHT_ENEMY_HOLD_MAX_SECONDS = 1.5f;
  static constexpr float SCHEME_EIGHT_ENEMY_HOLD_RESET_GAP_SECONDS = 1.0f;
  static inline bool SCHEME_EIGHT_ENEMY_CHARGE_MATCH_PLAYER_RANGE = true;
  static inline bool SCHEME_EIGHT_ENEMY_AWARE_OF_INCOMING_CHARGE = true;
  static inline bool SCHEME_EIGHT_ENEMY_DIAGONAL_PAST_STANDING_ENEMY = true;
  static inline bool SCHEME_EIGHT_ENEMY_QUEUE_GIVES_UP_BEHIND_SHOOTER = true;
  static constexpr float SCHEME_EIGHT_ENEMY_QUEUE_GIVE_UP_SECONDS = 1.5f;
  // Under free movement a target farther off the facing than this allows only a charge, no block.
  static constexpr float SCHEME_EIGHT_ENEMY_FACING_GATE_DEGREES = 5.0f;
  // A hero that can shoot the enemy within this angle has it under fire.
  static constexpr float SCHEME_EIGHT_ENEMY_SHOOTER_AIM_DEGREES = 20.0f;
  // A charge runs at most nine cells along an axis and as far diagonally (9 / sqrt 2).
  static constexpr int SCHEME_EIGHT_ENEMY_CHARGE_AXIS_STEPS = 9;
  static constexpr int SCHEME_EIGHT_ENEMY_CHARGE_DIAGONAL_STEPS = 6;
  // Enemies wider than this after scaling keep their box.
  static constexpr float SCHEME_EIGHT_ENEMY_MAX_CAPSULE_WIDTH = 4.0f;

  // ---- Enemy hunt after lost sight ----
  // Tracking follows the hero's cell this long after sight was lost.
  static constexpr float SCHEME_EIGHT_ENEMY_TRACKING_SECONDS = 2.0f;
  // A hero farther than this from where it was last tracked has jumped away: the hunt ends.
  static constexpr float SCHEME_EIGHT_ENEMY_TRACKING_JUMP_DISTANCE = 6.0f;
  // Cells the hero may move through while tracked; more than two transitions end tracking.
  static constexpr int SCHEME_EIGHT_ENEMY_MAX_TRACKED_TRANSITIONS = 3;
  static constexpr int SCHEME_EIGHT_ENEMY_TRACKING_END_TRANSITIONS = 2;
  // Tracking over, the monster searches at the latest this long after it.
  static constexpr float SCHEME_EIGHT_ENEMY_PURSUIT_SECONDS = 10.0f;
  static constexpr float SCHEME_EIGHT_ENEMY_SEARCH_SECONDS = 5.0f;
  // Cells chosen during one search.
  static constexpr int SCHEME_EIGHT_ENEMY_SEARCH_CELLS = 3;
  static constexpr float SCHEME_EIGHT_ENEMY_PURSUIT_REPLAN_SECONDS = 0.5f;
  // Candidates lie this many cells around the memory cell on each axis.
  static constexpr int SCHEME_EIGHT_ENEMY_SEARCH_CANDIDATE_RING = 2;

  // ---- Enemy melee routes ----
  // A route this cheap that attacks needs no queue; a queue must save more than this.
  static constexpr int SCHEME_EIGHT_ENEMY_SHORT_ATTACK_ROUTE_COST = 40;
  static constexpr int SCHEME_EIGHT_ENEMY_QUEUE_MIN_SAVING = 40;
  static constexpr float SCHEME_EIGHT_ENEMY_MELEE_REPLAN_SECONDS = 0.5f;
  // A route is looked at for a better one after this long and a random share of the spread.
  static constexpr float SCHEME_EIGHT_ENEMY_ROUTE_IMPROVE_MIN_SECONDS = 0.8f;
  static constexpr float SCHEME_EIGHT_ENEMY_ROUTE_IMPROVE_SPREAD_SECONDS = 0.5f;
  // A target that moved this far (squared) inside its cell invalidates the remembered approach.
  static constexpr float SCHEME_EIGHT_ENEMY_TARGET_MOVED_SQR = 0.0625f;

  // ---- Enemy steps ----
  // A given-up step is not tried again for this long.
  static constexpr float SCHEME_EIGHT_ENEMY_BLOCKED_STEP_RETRY_SECONDS = 1.0f;
  // Degrees per second of the turn before a step.
  static constexpr float SCHEME_EIGHT_ENEMY_STEP_TURN_DEGREES_PER_SECOND = 360.0f;
  // How far around its cell a monster that cannot go back looks for a free cell to settle on.
  static constexpr int SCHEME_EIGHT_ENEMY_SETTLE_SEARCH_RINGS = 4;
  // Two bodies pass each other on a diagonal only when their radii add up to less than the
  // diagonal's half length less a margin (√2 − 0.05).
  static constexpr float SCHEME_EIGHT_ENEMY_STANDING_PASS_WIDTH = 1.3642136f;
  // A yielding step tests its way back by at most this many seconds' worth of a frame.
  static constexpr float SCHEME_EIGHT_ENEMY_YIELD_FRAME_CAP = 0.12f;
};

}  // namespace game
