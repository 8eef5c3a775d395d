#pragma once
// Why a character is saved. The reason decides how the save is written (at once on the calling
// thread when the application may be stopped any moment, otherwise through the background
// writer), whether it may go to the cloud, how long the caller waits for the writer, and whether
// the game manager announces the save. Its text appears in logs and goes to the cloud layer,
// spelled exactly as the member name.
//
// One table holds all of it; add a reason by adding a member and its row.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace game {

enum class SaveReason : std::int32_t {
  // The moments when the application may be stopped at once.
  ON_APPLICATION_PAUSED = 0,
  ON_APPLICATION_QUIT = 1,
  EXIT_GAME = 2,
  RESUME_PENDING_SAVE_IO_FLUSH = 3,
  // Queued; the caller waits a little for the writer.
  LEVEL_RESTARTED = 4,
  // Queued, no wait.
  LEVEL_STARTED = 5,
  LEVEL_COMPLETED = 6,
  LOAD_MAIN_MENU = 7,
  TUTORIAL_LEVEL_STARTED_FIRST_TIME = 8,
  TUTORIAL_SKIPPED = 9,
  CITY_TO_DUNGEON = 10,
  RESAVE_FILE_NEWER_VERSION = 11,
  RESTORE_CLOUD_SAVE_PLAYER = 12,
  COMPLETE_LEVEL_AD_WATCHED = 13,
  DIFFERENT_LOCATION_CHOSEN = 14,
  COMPLETE_DIALOG_DIFFERENT_LOCATION_CHOSEN = 15,
  SHOP_ITEM_BOUGHT = 16,
  SHOP_ITEM_SELECTED_BOUGHT = 17,
  SHOP_REFRESH_OFFER = 18,
  SKILLS_RESET_BOUGHT = 19,
  STAT_RESET_BOUGHT = 20,
  SKILLS_RESET_BOUGHT_CHEATS = 21,
  STAT_RESET_BOUGHT_CHEATS = 22,
  UNLOCK_BAG_BOUGHT_CHEATS = 23,
  GEMS_ADDED = 24,
  GEMS_REMOVED = 25,
  GEMS_SET_CURRENT_COUNT = 26,
};

enum class SaveWrite : std::int32_t { QUEUED = 0, SYNCHRONOUS = 1 };

struct SaveReasonTraits {
  SaveReason reason = SaveReason::LEVEL_COMPLETED;
  std::string_view text;
  SaveWrite write = SaveWrite::QUEUED;
  bool suppressesCloudUpload = false;  // no upload, whatever the caller asked
  std::int32_t flushWaitMs = -1;       // the wait for the writer after queuing; -1: none
  bool silent = false;                 // the game manager raises no save event (the game goes away)
};

inline constexpr SaveReasonTraits kSaveReasons[] = {
    {SaveReason::ON_APPLICATION_PAUSED, "ON_APPLICATION_PAUSED", SaveWrite::SYNCHRONOUS, true, -1, true},
    {SaveReason::ON_APPLICATION_QUIT, "ON_APPLICATION_QUIT", SaveWrite::SYNCHRONOUS, true, -1, true},
    {SaveReason::EXIT_GAME, "EXIT_GAME", SaveWrite::SYNCHRONOUS, false, -1, true},
    {SaveReason::RESUME_PENDING_SAVE_IO_FLUSH, "RESUME_PENDING_SAVE_IO_FLUSH", SaveWrite::SYNCHRONOUS, true, -1, false},
    {SaveReason::LEVEL_RESTARTED, "LEVEL_RESTARTED", SaveWrite::QUEUED, false, 1000, false},
    {SaveReason::LEVEL_STARTED, "LEVEL_STARTED"},
    {SaveReason::LEVEL_COMPLETED, "LEVEL_COMPLETED"},
    {SaveReason::LOAD_MAIN_MENU, "LOAD_MAIN_MENU"},
    {SaveReason::TUTORIAL_LEVEL_STARTED_FIRST_TIME, "TUTORIAL_LEVEL_STARTED_FIRST_TIME"},
    {SaveReason::TUTORIAL_SKIPPED, "TUTORIAL_SKIPPED"},
    {SaveReason::CITY_TO_DUNGEON, "CITY_TO_DUNGEON"},
    {SaveReason::RESAVE_FILE_NEWER_VERSION, "RESAVE_FILE_NEWER_VERSION"},
    {SaveReason::RESTORE_CLOUD_SAVE_PLAYER, "RESTORE_CLOUD_SAVE_PLAYER"},
    {SaveReason::COMPLETE_LEVEL_AD_WATCHED, "COMPLETE_LEVEL_AD_WATCHED"},
    {SaveReason::DIFFERENT_LOCATION_CHOSEN, "DIFFERENT_LOCATION_CHOSEN"},
    {SaveReason::COMPLETE_DIALOG_DIFFERENT_LOCATION_CHOSEN, "COMPLETE_DIALOG_DIFFERENT_LOCATION_CHOSEN"},
    {SaveReason::SHOP_ITEM_BOUGHT, "SHOP_ITEM_BOUGHT"},
    {SaveReason::SHOP_ITEM_SELECTED_BOUGHT, "SHOP_ITEM_SELECTED_BOUGHT"},
    {SaveReason::SHOP_REFRESH_OFFER, "SHOP_REFRESH_OFFER"},
    {SaveReason::SKILLS_RESET_BOUGHT, "SKILLS_RESET_BOUGHT"},
    {SaveReason::STAT_RESET_BOUGHT, "STAT_RESET_BOUGHT"},
    {SaveReason::SKILLS_RESET_BOUGHT_CHEATS, "SKILLS_RESET_BOUGHT_CHEATS"},
    {SaveReason::STAT_RESET_BOUGHT_CHEATS, "STAT_RESET_BOUGHT_CHEATS"},
    {SaveReason::UNLOCK_BAG_BOUGHT_CHEATS, "UNLOCK_BAG_BOUGHT_CHEATS"},
    {SaveReason::GEMS_ADDED, "GEMS_ADDED"},
    {SaveReason::GEMS_REMOVED, "GEMS_REMOVED"},
    {SaveReason::GEMS_SET_CURRENT_COUNT, "GEMS_SET_CURRENT_COUNT"},
};

// The table is indexed by the member's number.
constexpr bool SaveReasonTableIsInOrder() {
  for (std::size_t i = 0; i < std::size(kSaveReasons); ++i)
    if (static_cast<std::size_t>(kSaveReasons[i].reason) != i) return false;
  return true;
}
static_assert(SaveReasonTableIsInOrder());

// What a value that is no member reads as: an ordinary queued save without a text.
inline constexpr SaveReasonTraits kUnknownSaveReason{};

// The row of a reason.
constexpr const SaveReasonTraits& Traits(SaveReason reason) {
  const auto index = static_cast<std::size_t>(reason);
  return index < std::size(kSaveReasons) ? kSaveReasons[index] : kUnknownSaveReason;
}

inline std::string ToString(SaveReason reason) {
  const std::string_view text = Traits(reason).text;
  return text.empty() ? std::to_string(static_cast<std::int32_t>(reason)) : std::string(text);
}

}  // namespace game
