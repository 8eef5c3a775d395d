#pragma once
// Static helpers every subsystem calls. One class whose members are grouped by topic; each group
// keeps its definitions in its own source file (CustomUtils.cpp for the general helpers).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "characters/CharacterClass.h"
#include "engine/Engine.h"
#include "engine/services/DateTime.h"
#include "engine/services/Text.h"
#include "platform/services/NetworkReachability.h"

namespace game {

class CustomCharacter;
class PlayerCharacter;

class CustomUtils {
 public:
  CustomUtils() = delete;

  // ---- Activation and destruction ----
  // Sets the object's own active flag only when it exists and the flag differs (so no callbacks
  // run for a flag that already matches).
  static void SetActive(engine::SceneObject* object, bool active);
  static void Activate(engine::SceneObject* object);
  static void Deactivate(engine::SceneObject* object);
  // Destroys a component that exists: at the end of the frame while the game runs, at once
  // otherwise. None of these clears the caller's reference.
  static void DestroyAndNullObject(engine::Component* component);
  // A delay of exactly 0 destroys at once as above; any other delay waits that many seconds of
  // game time on the routine scheduler, then destroys what still exists.
  static void DestroyAndNullObject(engine::Component* component, float delay);
  static void DestroyAndNullObject(engine::SceneObject* object);
  static void DestroyAndNullObject(engine::SceneObject* object, float delay);

  // ---- Program-phase logging ----
  // "PHASE: " + message at information level, even while the engine log is switched off, and the
  // message itself to the crash reporter's breadcrumbs.
  static void LogImportantProgramPhase(const std::string& message);
  // The message built from a composite format ({0}-style placeholders) in the shared builder.
  template <class... Args>
  static void LogFormatImportantProgramPhase(std::string_view format, const Args&... args) {
    sb.clear();
    sb += engine::Format(format, args...);
    LogImportantProgramPhase(std::string(sb));
  }

  // ---- Content checks of save and cloud payloads ----
  // Plausible save or cloud text: not blank, not all zero bytes at the start, and no run of 100
  // equal non-whitespace UTF-16 units ("REPEATED characters found in the byte content.").
  static bool IsByteContentValid(const std::string& text);
  static bool IsByteContentCorrupted(const std::string& text);
  // Plausible bytes: within the first 5000, no run of 100 equal bytes and not all zero.
  static bool IsByteContentValid(const std::vector<std::uint8_t>& bytes);
  // The trimmed text starts with '{' and ends with '}'; nothing inside is examined.
  static bool IsValidJsonStructure(const std::string& text);

  // ---- Text helpers ----
  // Both build in the shared builder `sb` (not reentrant: an argument must not itself be built
  // by one of them).
  static std::string Concat(const std::vector<std::string>& texts);
  static std::string Concat(const std::string& text, int number);
  static std::string GetListString(const std::vector<std::string>& list);
  // Appends every addition the target lacks, in order, each once; nothing for a missing list.
  static void MergeStringList(std::vector<std::string>* target, const std::vector<std::string>* additions);
  // Raises engine::Base64Error for text that is not Base64.
  static std::string DecodeFromBase64(const std::string& base64);
  // "new byte[] { 1, 2, 3 }", for logs.
  static std::string PrintBytes(const std::vector<std::uint8_t>& bytes);
  // Deletes the folder with its contents when it exists, then creates it empty; file-system
  // errors reach the caller.
  static void ClearDirectory(const std::string& path);

  static inline std::string sb;

  // ---- Date stamps (UTC, "dd_MM_yyyy_HH_mm_ss") ----
  // Written and read with the invariant culture. A date marked UTC is written as it is; a local
  // or unmarked one is converted from the device's local time first.
  static std::string DateTimeToUTCString(engine::DateTime date);
  // The ticks as an unmarked date (so the device's offset applies); for log texts only.
  static std::string DateTimeToUTCString(std::int64_t ticks);
  static std::string DateTimeCurrentToUTCString();
  // The date the stamp names, marked UTC; raises engine::FormatException for text not in the form.
  static engine::DateTime DateTimeFromUTCString(const std::string& stamp);
  // The year and month of `date`, the given day and time of day, and the same kind.
  static engine::DateTime ChangeTimeInDate(engine::DateTime date, int day, int hours, int minutes, int seconds,
                                           int milliseconds);
  static engine::DateTime ChangeTimeInDate(engine::DateTime date, int hours, int minutes, int seconds,
                                           int milliseconds);

  // ---- Rounding ----
  enum class ROUNDING { UP = 0, DOWN = 1, CLOSEST = 2 };

  // The value divided by the step, its quotient rounded (UP: ceiling, DOWN: floor, otherwise the
  // nearest with halves to even) and multiplied back, in single precision.
  static float ToNearestMultiple(float value, float step, ROUNDING rounding);
  static int ToNearestMultiple(int value, int step, ROUNDING rounding);
  // Halves to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
  static float Round(float value);
  static float Round(float value, int digits);
  // Conversion truncates toward zero; values beyond the int range saturate, NaN gives 0.
  static int RoundToInt(float value);
  static bool IsOdd(int value);  // false for negative odd numbers (their remainder is -1)
  static bool IsEven(int value);

  // ---- Distances (squared, so no square root is taken) ----
  static float DistanceMagnitude(engine::Vec3 a, engine::Vec3 b) { return (a - b).SqrMagnitude(); }
  // The value a squared distance is compared with.
  static float DistanceComparisonValue(float distance) { return distance * distance; }

  // ---- Online state, clocks and screen fades ----
  // The network reachability verifier reports a verified connection; a status change is logged
  // ("Online Status Changed:" + name). Without a verifier: a warning and false.
  static bool IsOnline();
  static bool isOfflineOnly();
  // The device clock's current UTC time; no network request is made.
  static engine::DateTime DateTimeUTCCurrentFromNetwork();

  // Black, no delay, no jump to the start alpha, no callbacks.
  static void ScreenFadeInToTransparent(float duration = 1.5f);
  static void ScreenFadeInFromBlackToTransparent(float duration);
  static void ScreenFadeOutToBlack(float duration = 1.5f);

  static inline platform::NetworkStatus lastOnlineState = platform::NetworkStatus::Mismatch;

  // ---- Duration and percent texts ----
  // Days, hours of the day, minutes and seconds with unit words: "1d 1h 1m 01s", "1m 05s", "5s",
  // "1h 1m " (no seconds word); "??" when nothing was written. Seconds are truncated, never
  // rounded. This form looks the words up in the current language; with hideSeconds there is no
  // seconds part.
  static std::string GetFormattedDateTimeFromSeconds(float totalSeconds, bool hideSeconds);
  static std::string GetFormattedDateTimeFromSeconds(float totalSeconds, const std::string& daysWord,
                                                     const std::string& hoursWord, const std::string& minutesWord,
                                                     const std::optional<std::string>& secondsWord);
  static int GetDayCountFromSeconds(float totalSeconds);
  // Whole minutes rounded down to a multiple of 10 (always 10: the interval is not used).
  static int GetMinuteIntervals(std::int64_t seconds, int interval);
  static std::string GetFormattedNonLocalizedDateTimeFromSecondsIntoIntervals(std::int64_t seconds, int interval);
  // The number's default text in the current culture with the sign after it, or before it in a
  // language that writes the percent sign first; no sign text gives the number alone.
  static std::string PercentageString(int number, std::string_view percentSign = {});
  static std::string PercentageString(float number, std::string_view percentSign = {});
  static std::string PercentageString(std::int64_t number, std::string_view percentSign = {});

  // ---- Local notifications ----
  static constexpr const char* DEFAULT_SMALL_NOTIFICATION_ICON = "ic_stat_dwarf_face";
  // Schedules a notification after the delay; a title or body containing "_" is taken as a phrase
  // key and translated. Returns the platform's id, or none when notifications are not ready.
  // Empty icon names mean the defaults.
  static std::optional<std::string> ScheduleLocalDelayedNotification(const std::string& title,
                                                                     const std::string& body, std::int64_t delayMs,
                                                                     const std::string& smallIcon,
                                                                     const std::string& largeIcon);
  static std::optional<std::string> ScheduleLocalDelayedNotification(const std::string& title,
                                                                     const std::string& body, std::int64_t delayMs);
  // Cancels the notification whose id is stored under the key (errors swallowed; the id stays).
  static void CancelScheduledNotification(const std::string& idKey);
  // Replaces the notification stored under the key by a new one and stores its id (unless blank).
  static void ScheduleAndCancelPreviouslyScheduledNotification(const std::string& title, const std::string& body,
                                                               std::int64_t delayMs, const std::string& smallIcon,
                                                               const std::string& largeIcon,
                                                               const std::string& idKey);
  // The "you have not played" reminder for a hero, with the class's notification icon.
  static void ScheduleDidntPlayLocalNotification(const std::string& heroName, CharacterClass heroClass,
                                                 std::int64_t delayMs, const std::string& idKey);

  // ---- Review prompt ----
  // Shows the store's in-app review flow when a review is due and the device is online.
  static engine::Routine RequestAndroidReviewDialog();
  static bool RequestIOSReviewDialog() { return false; }

  // ---- Device and application ----
  // A store pre-launch test device ("firebase.test.lab" is "true" in the system settings).
  static bool IsTestLab();
  // The advertising id; a 32-character id without hyphens is regrouped 8-4-4-4-12. None on error.
  static std::optional<std::string> GetAdveritisingID();
  static std::string GetAndroidExternalFilesDir();
  // The display diagonal in inches, rounded up to a tenth (an implausible dpi counts as 150).
  static float GetDisplaySizeInch();
  // Sends the application to the background; the process keeps running.
  static void QuitProgram();
  static void RemoveBottomEdgeDelayOnIOS(bool /*remove*/) {}

  // ---- Build variant and ad booster ----
  // An odd build number is the variant with in-app purchases, an even one the variant without.
  static bool VersionWithInapps();
  static bool VersionWithoutInapps();
  // This build is at most 2 (with in-app purchases) or 1 (without) below the build announced by
  // remote configuration; false while it announces none.
  static bool IsLatestVersion();
  // The ad booster: on for "No Ads" owners, else online, enabled remotely, activated and past the
  // deactivation timeout (or under forced interstitials). The answer is cached by the purchase
  // manager until a refresh is requested; the debug form logs why.
  static bool IsBoosterActive();
  static bool IsBoosterActive(bool debug);

  // ---- Clock stamps and the clock-consistency check ----
  // Stores a network and a local time stamp read at the same moment; offline (or when the network
  // time cannot be read) the stored pair is kept (keepWhenOffline) or cleared to -1.
  static void SaveCurrentNetworkAndLocalTime(bool keepWhenOffline);
  static bool IsNetworkAndLocalTimeSet();
  // Both stamps set and more than 70 minutes apart.
  static bool DetectNetworkLocalTimeDiffManipulation();

  // ---- Hit zones and facing ----

  // ---- Layer masks, colliders, scene objects, triggers and distances ----

  // ---- Free-movement queries ----
  // Under free movement, with both alive and the aggressor hostile, may make the aggressor the
  // hero's current target; no effect under the grid schemes.
  static void TrySelectSchemeEightAggroTarget(PlayerCharacter* player, CustomCharacter* aggressor);
};

}  // namespace game
