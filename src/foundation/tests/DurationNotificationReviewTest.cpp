// Duration and percent texts, local notifications under stored ids, the review prompt and the
// device queries.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/services/Culture.h"
#include "foundation/CustomUtils.h"
#include "online/services/CustomAnalyticsSender.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/InAppReview.h"
#include "platform/services/MobileServices.h"
#include "platform/services/PlatformBridge.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "TextsTestWorld.h"

namespace {

using game::CustomUtils;
using game::GamePrefKey;
using game::GamePrefs;
using platform::NetworkStatus;
using texts_test::World;

// Fractions are cut off, not rounded (59.9 gives 59s), and a negative time counts as zero. From
// the largest unit that is not zero, the smaller units are written even when they are 0, and
// seconds after a larger unit are padded to two digits.
TEST(DurationText, DaysHoursMinutesSeconds) {
  struct Case {
    float seconds;
    bool withSeconds;
    const char* text;
  };
  // 90061 is 86400 + 3600 + 60 + 1, hence one of each unit. Without a seconds word the text ends
  // in a space after the minutes ("1h 1m "), but a time under a minute is a bare "0m".
  const Case cases[] = {
      {0, true, "0s"},         {5, true, "5s"},          {59.9f, true, "59s"},     {65, true, "1m 05s"},
      {600, true, "10m 00s"},  {3600, true, "1h 0m 00s"}, {90061, true, "1d 1h 1m 01s"},
      {172800, true, "2d 0h 0m 00s"},
      {30, false, "0m"},       {3660, false, "1h 1m "},  {86400, false, "1d 0h 0m "}, {0, false, "0m"},
      {-5.5f, true, "0s"},
  };
  for (const Case& c : cases) {
    // An empty optional, not an empty word, is what leaves the seconds out.
    std::optional<std::string> s = c.withSeconds ? std::optional<std::string>("s") : std::nullopt;
    EXPECT_EQ(CustomUtils::GetFormattedDateTimeFromSeconds(c.seconds, "d", "h", "m", s), c.text) << c.seconds;
  }
  // NaN fails every comparison and has no defined conversion to an integer, so it is pinned
  // separately to the zero text.
  EXPECT_EQ(CustomUtils::GetFormattedDateTimeFromSeconds(NAN, "d", "h", "m", std::nullopt), "0m");
}

TEST(DurationText, UnitWordsComeFromThePhrases) {
  World w;
  // Before phrases are loaded a lookup returns its key, which shows which keys supply the unit
  // words. The flag here works the other way round from withSeconds above: false keeps the seconds
  // and true drops them.
  EXPECT_EQ(CustomUtils::GetFormattedDateTimeFromSeconds(65, false), "1general_time_minutes_small 05general_time_seconds_small");
  w.Phrases("English");
  EXPECT_EQ(CustomUtils::GetFormattedDateTimeFromSeconds(90061, false), "1d 1h 1m 01s");
  EXPECT_EQ(CustomUtils::GetFormattedDateTimeFromSeconds(90061, true), "1d 1h 1m ");
}

TEST(DurationText, DayCountsAndTenMinuteIntervals) {
  // Only full days count, so one second short of 86400 is still 0.
  EXPECT_EQ(CustomUtils::GetDayCountFromSeconds(86399), 0);
  EXPECT_EQ(CustomUtils::GetDayCountFromSeconds(86400), 1);
  // 1799 seconds are 29 full minutes, which come down to 20 for each of these four arguments. The
  // step is ten minutes whatever interval is passed.
  for (int interval : {1, 10, 15, 60}) EXPECT_EQ(CustomUtils::GetMinuteIntervals(1799, interval), 20);
  EXPECT_EQ(CustomUtils::GetMinuteIntervals(599, 10), 0);
  EXPECT_EQ(CustomUtils::GetFormattedNonLocalizedDateTimeFromSecondsIntoIntervals(1799, 10), "20m ");
  // The one minute left after 1 day and 1 hour is below the first ten-minute step and becomes 0.
  // Days and hours are kept as they are, and seconds are not shown.
  EXPECT_EQ(CustomUtils::GetFormattedNonLocalizedDateTimeFromSecondsIntoIntervals(90061, 10), "1d 1h 0m ");
}

TEST(PercentText, SignOrderFollowsTheLanguage) {
  World w;
  w.Phrases("English");
  EXPECT_EQ(CustomUtils::PercentageString(15, "%"), "15%");
  EXPECT_EQ(CustomUtils::PercentageString(15), "15");
  // This value does not fit in 32 bits, so the number must stay 64-bit all the way to the text.
  EXPECT_EQ(CustomUtils::PercentageString(std::int64_t{5000000000}, "%"), "5000000000%");
  // Culture and language are set separately. The culture changes the decimal point to a comma,
  // while the language, still English here, keeps the sign after the number. The sign is added
  // exactly as passed, including its leading space.
  engine::Culture::SetCurrent(engine::Culture::Get("de-DE"));
  EXPECT_EQ(CustomUtils::PercentageString(12.5f, " %"), "12,5 %");
  game::TomeLocalization::CurrentLanguage("Turkish");
  // The current language decides the order: Turkish puts the sign in front of the number.
  EXPECT_EQ(CustomUtils::PercentageString(15, "%"), "%15");
}

TEST(Notifications, TitlesWithAnUnderscoreAreTranslatedAndTheDelayIsLogged) {
  World w;
  w.Phrases("English");
  auto& services = platform::MobileServices::StandIn();
  engine::LogCapture log;
  auto id = CustomUtils::ScheduleLocalDelayedNotification("Plain title", "notification__daily_gems__description", 65000);
  // Both icon arguments are left out, so the expectations below also pin the defaults. The
  // assertion must stop the test on an empty id, because the id is dereferenced right after.
  ASSERT_TRUE(id.has_value());
  const platform::LocalNotification* n = services.FindPending(*id);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->title, "Plain title");
  EXPECT_EQ(n->body, "Come back and collect today's gems.");
  EXPECT_EQ(n->smallIcon, "ic_stat_dwarf_face");
  EXPECT_EQ(n->largeIcon, platform::MobileServicesStandIn::kDefaultLargeIcon);
  EXPECT_EQ(n->delayMs, 65000);
  // The delay is given in milliseconds but logged through the duration text: 65000 ms is 65 s,
  // shown as 1m 05s.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Sending local notification Plain title after a delay of: 1m 05s"));

  // The underscores make this title a candidate for translation, but no phrase exists for it, so
  // the text itself is used. Icons that are passed explicitly replace the defaults.
  auto second = CustomUtils::ScheduleLocalDelayedNotification("a_title_without_phrase", "b", 1, "small", "large");
  EXPECT_EQ(services.FindPending(*second)->title, "a_title_without_phrase");
  EXPECT_EQ(services.FindPending(*second)->largeIcon, "large");
}

TEST(Notifications, NotReadyMeansNothingIsScheduledOrCancelled) {
  World w;
  auto& services = platform::MobileServices::StandIn();
  services.SetNotificationsInitialized(false);
  // An id is stored beforehand so that a cancel would have something to act on. At the end it must
  // still be "7": a call that schedules nothing must neither cancel the earlier notification nor
  // overwrite its id.
  GamePrefs::SaveString(GamePrefKey::NOTIFICATION_DAILY_GEMS_ID, "7");
  engine::LogCapture log;
  EXPECT_EQ(CustomUtils::ScheduleLocalDelayedNotification("Gems", "ready", 1000), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Can't send local notification Gems because notifications are not initalized"));
  // The replacing call and the reminder must obey the same readiness check as the plain one, and
  // neither may touch the ids stored under its key.
  CustomUtils::ScheduleAndCancelPreviouslyScheduledNotification("Gems", "ready", 1000, "", "",
                                                                GamePrefKey::NOTIFICATION_DAILY_GEMS_ID);
  CustomUtils::ScheduleDidntPlayLocalNotification("Ann", game::CharacterClass::MAGE, 1000,
                                                  GamePrefKey::NOTIFICATION_DIDNT_PLAY_ID);
  EXPECT_TRUE(services.scheduled().empty());
  EXPECT_TRUE(services.cancelled().empty());
  EXPECT_EQ(GamePrefs::LoadString(GamePrefKey::NOTIFICATION_DAILY_GEMS_ID), "7");
}

TEST(Notifications, ReplacingUnderAKeyCancelsTheStoredIdFirst) {
  World w;
  auto& services = platform::MobileServices::StandIn();
  const std::string& key = GamePrefKey::NOTIFICATION_STARTER_PACK_ID;
  engine::LogCapture log;

  CustomUtils::ScheduleAndCancelPreviouslyScheduledNotification("T", "B", 1000, "", "", key);
  EXPECT_TRUE(services.cancelled().empty());  // nothing stored yet
  EXPECT_EQ(GamePrefs::LoadString(key), "1");

  CustomUtils::ScheduleAndCancelPreviouslyScheduledNotification("T", "B", 2000, "", "", key);
  // The second call reads "1" back, cancels it and then stores "2", so one key stands for one
  // pending notification at a time.
  EXPECT_EQ(services.cancelled(), std::vector<std::string>{"1"});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Removing previous notification notification for " + key + " id: 1"));
  EXPECT_EQ(GamePrefs::LoadString(key), "2");

  // A blank id from the platform keeps the old one stored; a failing cancel is swallowed.
  services.SetNextNotificationId("  ");
  // The third call tries to cancel "2", fails, and still goes on to schedule. As the new id is
  // blank, the key keeps "2", which still names a pending notification.
  services.SetCancelFails(true);
  CustomUtils::ScheduleAndCancelPreviouslyScheduledNotification("T", "B", 3000, "", "", key);
  EXPECT_EQ(GamePrefs::LoadString(key), "2");
  EXPECT_EQ(services.pending().size(), 2u);  // the failed cancel left the second one pending
}

TEST(Notifications, TheDidntPlayReminderUsesTheHeroAndItsClass) {
  World w;
  w.Phrases("English");
  auto& services = platform::MobileServices::StandIn();
  // 604800000 ms is seven days (7 * 24 * 3600 * 1000). The name goes into the title, while the
  // class picks the word in the body and the large icon.
  CustomUtils::ScheduleDidntPlayLocalNotification("Ann", game::CharacterClass::WARDEN, 604800000,
                                                  GamePrefKey::NOTIFICATION_DIDNT_PLAY_ID);
  // Stops the test if nothing is pending, since the next line binds a reference to the first
  // element.
  ASSERT_EQ(services.pending().size(), 1u);
  const platform::LocalNotification& n = services.pending()[0];
  EXPECT_EQ(n.title, "Ann misses you!");
  EXPECT_EQ(n.body, "Your warden is waiting at the dungeon gate. Come back and keep exploring!");
  EXPECT_EQ(n.smallIcon, "ic_stat_dwarf_face");
  EXPECT_EQ(n.largeIcon, "ic_large_em_warden");
  EXPECT_EQ(n.delayMs, 604800000);
  EXPECT_EQ(GamePrefs::LoadString(GamePrefKey::NOTIFICATION_DIDNT_PLAY_ID), n.id);
}

// The review routine, stepped the way the loading screen runs it.
struct ReviewRun {
  World w;
  platform::InAppReviewStandIn& review = platform::InAppReview::StandIn();
  engine::RoutineHandle handle;

  // The routine runs up to its first wait inside StartRoutine, so the due flag and the network are
  // set first. Outcomes on review must likewise be set before Start is called.
  void Start(bool due, NetworkStatus network) {
    w.Data().showReviewDialog = due;
    w.Network(network);
    auto& host = w.rt.CreateObject("LoadingScreen");
    // An empty component whose only job is to carry the routine, as StartRoutine is called on a
    // component.
    struct Host : engine::Component {};
    handle = host.AddComponent<Host>().StartRoutine(CustomUtils::RequestAndroidReviewDialog());
  }
  int FramesToFinish() {
    int frames = 0;
    // The limit of 20 frames keeps a routine that never ends from hanging the test. A result of 20
    // may therefore mean it is still running, so check the handle as well.
    while (handle.IsRunning() && frames < 20) {
      w.rt.Step(0.02f);
      ++frames;
    }
    return frames;
  }
  // Asking for the key first makes a preference that was never written count as not shown.
  bool Shown() { return GamePrefs::HasKey(GamePrefKey::REVIEW_DIALOG_SHOWN) && GamePrefs::LoadBool(GamePrefKey::REVIEW_DIALOG_SHOWN); }
};

TEST(ReviewPrompt, OutcomesOfTheRequestAndTheLaunch) {
  using Req = platform::InAppReviewStandIn::RequestOutcome;
  using Launch = platform::InAppReviewStandIn::LaunchOutcome;
  struct Case {
    const char* name;
    bool due;
    NetworkStatus network;
    Req request;
    Launch launch;
    int requests;
    int launches;
    bool shown;
    bool stillDue;
    const char* warning;  // nullptr: none
  };
  // Three rules decide the rows. Being offline drops the due flag without a request. A failed
  // request, or one without information, leaves the flag set so the prompt can come up again. Once
  // a launch is attempted, the prompt counts as shown and is no longer due, even if the launch
  // fails.
  const Case cases[] = {
      {"not due", false, NetworkStatus::Verified, Req::Succeeds, Launch::Succeeds, 0, 0, false, false, nullptr},
      {"offline clears the request", true, NetworkStatus::Offline, Req::Succeeds, Launch::Succeeds, 0, 0, false, false, nullptr},
      {"shown", true, NetworkStatus::Verified, Req::Succeeds, Launch::Succeeds, 1, 1, true, false, nullptr},
      {"request error keeps it due", true, NetworkStatus::Verified, Req::ReportsError, Launch::Succeeds, 1, 0, false, true, nullptr},
      {"no review information", true, NetworkStatus::Verified, Req::YieldsNoInfo, Launch::Succeeds, 1, 0, false, true, nullptr},
      {"launch reports an error", true, NetworkStatus::Verified, Req::Succeeds, Launch::ReportsError, 1, 1, true, false, nullptr},
      {"launch raises", true, NetworkStatus::Verified, Req::Succeeds, Launch::Raises, 1, 1, true, false,
       "Android review dialog issue: Review flow cannot be launched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each row, since the expected request and launch counts are per row and not
    // running totals.
    ReviewRun run;
    run.review.requestOutcome = c.request;
    run.review.launchOutcome = c.launch;
    run.review.framesToFinish = 2;
    engine::LogCapture log;
    run.Start(c.due, c.network);
    run.FramesToFinish();
    EXPECT_FALSE(run.handle.IsRunning());
    EXPECT_EQ(run.review.requestCount, c.requests);
    EXPECT_EQ(static_cast<int>(run.review.launched.size()), c.launches);
    EXPECT_EQ(run.Shown(), c.shown);
    EXPECT_EQ(game::GameData::Instance().showReviewDialog, c.stillDue);
    // The log line goes with the request: it is expected in exactly those rows where one is made,
    // whatever its outcome.
    EXPECT_EQ(log.ContainsSubstring(engine::LogLevel::Info, "Show review dialog"), c.requests > 0);
    if (c.warning) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning));
    }
  }
}

TEST(ReviewPrompt, TheRoutineWaitsForTheRequestAndTheLaunch) {
  ReviewRun run;
  run.review.framesToFinish = 3;
  run.Start(true, NetworkStatus::Verified);
  // No frame has been stepped yet, so the request is made during Start itself, while the launch
  // has to wait for its result.
  EXPECT_EQ(run.review.requestCount, 1);
  EXPECT_TRUE(run.review.launched.empty());
  int frames = run.FramesToFinish();
  // A lower bound, so extra frames between the two waits are allowed.
  EXPECT_GE(frames, 6);  // three frames for the request, three for the launch
  EXPECT_TRUE(run.Shown());
  // The iOS request reports false here.
  EXPECT_FALSE(CustomUtils::RequestIOSReviewDialog());
}

TEST(DeviceQueries, TestLabAdvertisingIdAndExternalFolder) {
  World w;
  auto& bridge = platform::PlatformBridge::StandIn();
  EXPECT_FALSE(CustomUtils::IsTestLab());
  bridge.systemSettings["firebase.test.lab"] = "true";
  EXPECT_TRUE(CustomUtils::IsTestLab());
  // The setting is compared exactly, so "True" with a capital does not count.
  bridge.systemSettings["firebase.test.lab"] = "True";
  EXPECT_FALSE(CustomUtils::IsTestLab());
  bridge.systemSettingsFail = true;
  engine::LogCapture log;
  // A failing settings query is answered with false instead of being passed on, and it leaves one
  // error in the log besides the warning.
  EXPECT_FALSE(CustomUtils::IsTestLab());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "IsTestLab failure"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);

  // Only an id of 32 characters gets dashes, in groups of 8-4-4-4-12. One that already has them,
  // one of 34 characters, a short one and a missing one come back unchanged.
  const std::pair<std::optional<std::string>, std::optional<std::string>> ids[] = {
      {"0123456789abcdef0123456789abcdef", "01234567-89ab-cdef-0123-456789abcdef"},
      {"01234567-89ab-cdef-0123-456789abcdef", "01234567-89ab-cdef-0123-456789abcdef"},
      {"0123456789abcdef0123456789abcdef00", "0123456789abcdef0123456789abcdef00"},
      {"short", "short"},
      {std::nullopt, std::nullopt},
  };
  for (const auto& [given, expected] : ids) {
    bridge.advertisingId = {given, false};
    EXPECT_EQ(CustomUtils::GetAdveritisingID(), expected);
  }
  bridge.advertisingId = platform::PlatformBridgeStandIn::Fails();
  log.Clear();
  EXPECT_EQ(CustomUtils::GetAdveritisingID(), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Exception in GetAndroidDeviceID:"));

  // Whatever the machine has, the answer is one of the candidates or empty.
  std::string folder = CustomUtils::GetAndroidExternalFilesDir();
  // rfind with position 0 can match only at the start, so this is a test for the prefix "/s".
  EXPECT_TRUE(folder.empty() || folder.rfind("/s", 0) == 0 || folder == "/mnt/sdcard") << folder;
}

TEST(DeviceQueries, DisplayDiagonalRoundsUpToATenthWithAPlausibleDpi) {
  struct Case {
    int width;
    int height;
    float dpi;
    float inches;
  };
  // The diagonal in pixels is divided by the dpi: 1080 by 2400 gives about 2631.8, and 2631.8 /
  // 400 is 6.58. The other rows have diagonals of exactly 500 and 5000. Taken at face value, 20
  // dpi would give 25 inches and 1001 dpi about 5, so the results show that 150 was used.
  const Case cases[] = {
      {1080, 2400, 400, 6.6f},   // 6.58 rounds up
      {300, 400, 100, 5.0f},     // exactly 5
      {300, 400, 20, 3.4f},      // too low: 150 dpi, 3.33 rounds up
      {3000, 4000, 1001, 33.4f},  // too high: 150 dpi
  };
  for (const Case& c : cases) {
    World w;
    auto& facts = platform::DeviceFacts::StandIn();
    facts.nativeWidth = c.width;
    facts.nativeHeight = c.height;
    facts.dpi = c.dpi;
    EXPECT_FLOAT_EQ(CustomUtils::GetDisplaySizeInch(), c.inches) << c.dpi;
  }
}

TEST(DeviceQueries, QuitSendsTheTaskToTheBackground) {
  World w;
  engine::LogCapture log;
  CustomUtils::QuitProgram();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Quit Program"));
  // The analytics action is recorded although the app is only put in the background.
  EXPECT_EQ(game::CustomAnalyticsSender::State().lastAction, "quit_button");
  // Exactly one call, with true. On Android that flag lets the task move back even when the
  // activity is not its root.
  EXPECT_EQ(platform::PlatformBridge::StandIn().moveTaskToBackCalls, std::vector<bool>{true});
  // The engine itself must not be asked to quit.
  EXPECT_FALSE(w.rt.quitRequested());
}

}  // namespace
