// CustomUtils: duration and percent texts, local notifications, the review prompt and device queries.
#include <cmath>
#include <exception>
#include <limits>

#include "engine/services/Files.h"
#include "engine/services/NumberFormat.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "foundation/EnumUtils.h"
#include "foundation/TomeLocalization.h"
#include "online/services/CustomAnalyticsSender.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/InAppReview.h"
#include "platform/services/MobileServices.h"
#include "platform/services/PlatformBridge.h"
#include "session/GameData.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"

namespace game {

namespace {

// Truncation toward zero; beyond the int range the value saturates and NaN counts as 0, so a
// nonsense duration still gives a text instead of undefined behaviour.
int TruncateToInt(float value) {
  // NaN must be caught before the range tests. It fails both comparisons and would otherwise reach
  // the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  // As a float this constant rounds up to 2147483648, the first value that no longer fits an int,
  // hence ">=". The next smaller float, 2147483520, still casts correctly.
  if (value >= 2147483647.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// Pads 0 to 9, so 7 gives "07". 12 stays "12", and a negative number gets no padding.
std::string TwoDigits(int value) { return value >= 0 && value < 10 ? "0" + std::to_string(value) : std::to_string(value); }

// An empty sign returns the bare number and skips the language question. Otherwise the current
// language decides between "25%" and "%25".
std::string PercentText(const std::string& number, std::string_view percentSign) {
  if (percentSign.empty()) return number;
  if (TomeLocalization::IsLanguageWithSwitchedPercentageOrder()) return std::string(percentSign) + number;
  return number + std::string(percentSign);
}

// The underscore is the sole test for a phrase key: "daily_reward" goes through the lookup, "Come
// back" is returned as it is.
std::string TranslatedWhenKey(const std::string& text) {
  return text.find('_') != std::string::npos ? TomeLocalization::GetTranslationText(text) : text;
}

}  // namespace

// ---- Duration and percent texts --------------------------------------------------------------

std::string CustomUtils::GetFormattedDateTimeFromSeconds(float totalSeconds, bool hideSeconds) {
  // A missing word, not an empty one, tells the overload below to leave the seconds out. An empty
  // word would still print their number.
  std::optional<std::string> secondsWord;
  if (!hideSeconds) secondsWord = TomeLocalization::GetTranslationText("general_time_seconds_small");
  return GetFormattedDateTimeFromSeconds(totalSeconds, TomeLocalization::GetTranslationText("general_time_days_small"),
                                         TomeLocalization::GetTranslationText("general_time_hours_small"),
                                         TomeLocalization::GetTranslationText("general_time_minutes_small"), secondsWord);
}

// Splits the duration from the largest unit down. With the words "d", "h", "m" and "s", 3725
// seconds leave 1 hour and a rest of 125, which is 2 minutes and 5 seconds: "1h 2m 05s".
std::string CustomUtils::GetFormattedDateTimeFromSeconds(float totalSeconds, const std::string& daysWord,
                                                         const std::string& hoursWord, const std::string& minutesWord,
                                                         const std::optional<std::string>& secondsWord) {
  std::string text;
  int hours = TruncateToInt(totalSeconds) / 3600;
  int days = hours / 24;
  if (days > 0) text += std::to_string(days) + daysWord + " ";
  int h = hours - days * 24;
  // Once a larger unit has been written, the smaller ones follow even at zero, so exactly one day
  // reads "1d 0h 0m 00s" rather than "1d".
  if (days > 0 || h > 0) text += std::to_string(h) + hoursWord + " ";
  // The product can't overflow, because hours came from dividing an int by the same 3600.
  float rest = totalSeconds - static_cast<float>(hours * 3600);
  int whole = TruncateToInt(rest);
  int m = whole / 60;
  if (h > 0 || whole >= 60 || days > 0) text += std::to_string(m) + minutesWord + " ";
  if (secondsWord) {
    int s = TruncateToInt(std::fmod(rest, 60.0f));
    if (m > 0 || h > 0 || s > 0 || days > 0) {
      // Seconds are padded when a larger unit stands in front: 65 gives "1m 05s", but 5 alone
      // gives "5s".
      text += (m > 0 || h > 0 || days > 0 || s >= 10) ? TwoDigits(s) : std::to_string(s);
      text += *secondsWord;
    } else {
      // Zero ends here and still gives a text. So does a negative duration, whose parts all fail
      // the "> 0" tests above.
      text += "0" + *secondsWord;
    }
  } else if (text.empty()) {
    // With seconds hidden, anything under a minute would leave the text empty, so 45 seconds read
    // "0m". This branch adds no trailing space, unlike the parts written above.
    text += std::to_string(m) + minutesWord;
  }
  return text.empty() ? "??" : text;
}

// Counts full 24-hour spans, not calendar days. Both divisions drop the remainder: 172799 seconds
// are 47 hours and therefore 1 day.
int CustomUtils::GetDayCountFromSeconds(float totalSeconds) { return TruncateToInt(totalSeconds) / 3600 / 24; }

int CustomUtils::GetMinuteIntervals(std::int64_t seconds, int /*interval*/) {
  int minutes = TruncateToInt(static_cast<float>(seconds) / 60.0f);
  // 47 has remainder 7 and becomes 40. For -3 the remainder is -3 in C++; adding 10 makes it 7,
  // and the result is -10 instead of 0.
  return minutes - ((minutes % 10) + 10) % 10;  // down to a multiple of 10, also below zero
}

std::string CustomUtils::GetFormattedNonLocalizedDateTimeFromSecondsIntoIntervals(std::int64_t seconds, int interval) {
  return GetFormattedDateTimeFromSeconds(static_cast<float>(GetMinuteIntervals(seconds, interval) * 60), "d", "h", "m",
                                         std::nullopt);
}

std::string CustomUtils::PercentageString(int number, std::string_view percentSign) {
  return PercentText(engine::ToString(number), percentSign);
}

// The number is taken as a percentage already and is not multiplied by 100, so 0.25f does not
// become 25. The overloads differ in the type they hand to engine::ToString; placing the sign is
// left to PercentText.
std::string CustomUtils::PercentageString(float number, std::string_view percentSign) {
  return PercentText(engine::ToString(number), percentSign);
}

std::string CustomUtils::PercentageString(std::int64_t number, std::string_view percentSign) {
  return PercentText(engine::ToString(number), percentSign);
}

// ---- Local notifications ---------------------------------------------------------------------

std::optional<std::string> CustomUtils::ScheduleLocalDelayedNotification(const std::string& title,
                                                                         const std::string& body, std::int64_t delayMs,
                                                                         const std::string& smallIcon,
                                                                         const std::string& largeIcon) {
  auto& services = platform::MobileServices::Get();
  // Without initialized notifications nothing is scheduled and the caller gets no id, which
  // ScheduleAndCancelPreviouslyScheduledNotification takes as nothing to save.
  if (!services.NotificationsInitialized()) {
    std::string message = "Can't send local notification " + title + " because notifications are not initalized";
    if (CustomPlatformUtils::IsEditor()) {
      engine::Log::Info(message);
    } else {
      engine::Log::Warning(message);
    }
    return std::nullopt;
  }
  platform::LocalNotification notification;
  // A text that is already translated and holds "_" is looked up once more; without a phrase of
  // that name it comes back unchanged.
  notification.title = TranslatedWhenKey(title);
  notification.body = TranslatedWhenKey(body);
  // An empty icon name means "use the default". The small one is a constant, the large one is
  // asked from the services at the time of the call.
  notification.smallIcon = smallIcon.empty() ? DEFAULT_SMALL_NOTIFICATION_ICON : smallIcon;
  notification.largeIcon = largeIcon.empty() ? services.DefaultLargeIcon() : largeIcon;
  notification.delayMs = delayMs;
  // The log shows the title as passed in, before any second lookup, and whole seconds: 1500 ms
  // appear as 1. The notification itself keeps the exact milliseconds.
  engine::Log::Info("Sending local notification " + title + " after a delay of: " +
                    GetFormattedDateTimeFromSeconds(static_cast<float>(delayMs / 1000), false));
  return services.ScheduleNotification(notification);
}

std::optional<std::string> CustomUtils::ScheduleLocalDelayedNotification(const std::string& title,
                                                                         const std::string& body,
                                                                         std::int64_t delayMs) {
  return ScheduleLocalDelayedNotification(title, body, delayMs, {}, {});
}

// idKey names the preference that holds the id of the last notification, not the id itself. An
// empty entry means there is nothing to cancel. The entry is not cleared here.
void CustomUtils::CancelScheduledNotification(const std::string& idKey) {
  auto& services = platform::MobileServices::Get();
  if (!services.NotificationsInitialized()) return;
  std::string id = GamePrefs::LoadString(idKey);
  if (id.empty()) return;
  engine::Log::Info("Removing previous notification notification for " + idKey + " id: " + id);
  // An exception leaving this method would stop ScheduleAndCancelPreviouslyScheduledNotification
  // before it schedules the replacement.
  try {
    services.CancelNotification(id);
  } catch (const std::exception&) {
    // The notification may have fired or been removed by the system already.
  }
}

void CustomUtils::ScheduleAndCancelPreviouslyScheduledNotification(const std::string& title, const std::string& body,
                                                                   std::int64_t delayMs, const std::string& smallIcon,
                                                                   const std::string& largeIcon,
                                                                   const std::string& idKey) {
  // Cancelling has to come first, because it reads the old id from the preference that the save
  // below overwrites. The other way round, the new notification would be cancelled and the old one
  // left pending.
  CancelScheduledNotification(idKey);
  std::optional<std::string> id = ScheduleLocalDelayedNotification(title, body, delayMs, smallIcon, largeIcon);
  // A missing or blank id is not stored, so the key keeps its earlier value.
  if (id && !engine::Text::IsNullOrWhiteSpace(std::string_view(*id))) GamePrefs::SaveString(idKey, *id);
}

void CustomUtils::ScheduleDidntPlayLocalNotification(const std::string& heroName, CharacterClass heroClass,
                                                     std::int64_t delayMs, const std::string& idKey) {
  // Leaves before any phrase is looked up, and without the log line that
  // ScheduleLocalDelayedNotification writes in the same situation.
  if (!platform::MobileServices::Get().NotificationsInitialized()) return;
  std::string title = TomeLocalization::GetTranslationText("notification__didnt_play__title", {heroName});
  // The class name is lower-cased by the current culture's rules before it is filled into the
  // phrase. For CharacterClass::NONE it is empty, and the icon chosen below is the general one.
  std::string className = engine::Text::ToLower(EnumUtils::GetClassName(heroClass), engine::Culture::Current());
  std::string body = TomeLocalization::GetTranslationText("notification__didnt_play__description", {className});
  ScheduleAndCancelPreviouslyScheduledNotification(title, body, delayMs, DEFAULT_SMALL_NOTIFICATION_ICON,
                                                   EnumUtils::GetClassNotificationIconName(heroClass, true), idKey);
}

// ---- Review prompt ---------------------------------------------------------------------------

engine::Routine CustomUtils::RequestAndroidReviewDialog() {
  GameData& data = GameData::Instance();
  // Being offline also clears the flag, so the prompt is dropped until something sets it again. A
  // failed request further down leaves the flag alone.
  if (!data.showReviewDialog || !IsOnline()) {
    data.showReviewDialog = false;
    co_return;
  }
  engine::Log::Info("Show review dialog");
  auto& review = platform::InAppReview::Get();
  std::shared_ptr<platform::ReviewOperation> request = review.RequestReviewFlow();
  // The waits capture plain pointers to operations this frame keeps alive, in named awaiters:
  // g++ 12 mishandles a temporary awaiter whose lambda holds a copied shared_ptr.
  platform::ReviewOperation* requested = request.get();
  engine::WaitUntil requestDone([requested] { return requested->isDone(); });
  co_await requestDone;
  if (!request->error().empty()) co_return;  // the flag stays set: the next loading screen tries again
  std::optional<platform::ReviewInfo> info = request->result();
  if (!info) co_return;

  auto markShown = [] {
    GamePrefs::SaveBool(GamePrefKey::REVIEW_DIALOG_SHOWN, true);
    // The game data is looked up again instead of using the reference from the start, because the
    // instance may have gone during a wait.
    if (GameData::IsInstanceSet()) GameData::Instance().showReviewDialog = false;
  };
  // Marked before the launch, so the preference is already saved if launching throws or the
  // routine is not resumed afterwards.
  markShown();
  std::shared_ptr<platform::ReviewOperation> launch;
  try {
    launch = review.LaunchReviewFlow(*info);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Android review dialog issue: ") + e.what());
    markShown();
  }
  // After an exception there is no operation to wait for, and the routine simply ends.
  if (launch) {
    platform::ReviewOperation* launched = launch.get();
    engine::WaitUntil launchDone([launched] { return launched->isDone(); });
    co_await launchDone;
  }
}

// ---- Device and application ------------------------------------------------------------------

bool CustomUtils::IsTestLab() {
  try {
    // Firebase Test Lab sets this system setting to "true" on its devices. A missing setting,
    // another value or a failed query counts as an ordinary device.
    std::optional<std::string> value = platform::PlatformBridge::Get().SystemSetting("firebase.test.lab");
    return value && *value == "true";
  } catch (const std::exception& e) {
    engine::Log::Warning("IsTestLab failure");
    engine::Log::Error(e.what());
    return false;
  }
}

std::optional<std::string> CustomUtils::GetAdveritisingID() {
  try {
    std::optional<std::string> id = platform::PlatformBridge::Get().AdvertisingId();
    // An id of 32 characters without dashes is regrouped as 8-4-4-4-12:
    // "0123456789abcdef0123456789abcdef" becomes "01234567-89ab-cdef-0123-456789abcdef". An id
    // that already has dashes, or is shorter, is returned unchanged.
    if (id && id->find('-') == std::string::npos && id->size() >= 32)
      return engine::Text::RegexReplace(*id, "^(.{8})(.{4})(.{4})(.{4})(.{12})$", "$1-$2-$3-$4-$5");
    return id;
  } catch (const std::exception& e) {
    engine::Log::Warning("Exception in GetAndroidDeviceID:");
    engine::Log::Error(e.what());
    return std::nullopt;
  }
}

std::string CustomUtils::GetAndroidExternalFilesDir() {
  if (!CustomPlatformUtils::IsAndroid()) return "";
  static const char* const kCandidates[] = {"/storage/emulated/0", "/storage/sdcard0", "/storage/sdcard1",
                                            "/mnt/sdcard", "/sdcard"};
  // The first existing folder wins, so the order of the list is the order of preference. An empty
  // result means that none exists or that this is not Android.
  for (const char* folder : kCandidates)
    if (engine::Directories::Exists(folder)) return folder;
  return "";
}

float CustomUtils::GetDisplaySizeInch() {
  auto& facts = platform::DeviceFacts::Get();
  int width = facts.NativeWidth();
  int height = facts.NativeHeight();
  float dpi = facts.ScreenDpi();
  // Replaces an implausible density, including 0, which would otherwise be a divisor below. The
  // limits 25 and 1000 themselves are accepted.
  if (dpi > 1000.0f || dpi < 25.0f) dpi = 150.0f;
  float inches = std::sqrt(static_cast<float>(width * width + height * height)) / dpi;
  // Rounds up to the next tenth: 1080 x 1920 pixels at 480 dpi have a diagonal of about 4.59
  // inches, which gives 4.6.
  return std::ceil(inches / 0.1f) * 0.1f;
}

void CustomUtils::QuitProgram() {
  engine::Log::Info("Quit Program");
  CustomAnalyticsSender::RecordAction("quit_button");
  // Sends the Android task to the background. The process is not ended here, so its state in
  // memory can still be there when the player returns.
  platform::PlatformBridge::Get().MoveTaskToBack(true);
}

}  // namespace game
