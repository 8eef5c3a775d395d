// The session analytics on the fake clock: onboarding steps held until both start-up signals,
// the install decision and its milestones, ad shows with the ad-open marker that survives a
// killed run, backgrounds, returns and session splits. A "device" is a folder that outlives the
// runtimes played on it, so a test can end a run and start the next one.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "dungeon/LevelManager.h"
#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "online/monetization/MultiAdManager.h"
#include "online/services/AnalyticsPrivacySettings.h"
#include "online/services/CustomAnalyticsSender.h"
#include "online/services/CustomEvent.h"
#include "online/services/FirebaseManager.h"
#include "online/services/tests/ServicesTestRuntime.h"
#include "platform/services/DeviceFacts.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "types/Difficulty.h"
#include "types/GamePrefKey.h"
#include "types/TipId.h"

namespace {

using game::CustomAnalyticsSender;
using game::CustomEvent;
using game::GamePrefKey;
using game::GamePrefs;
using platform::AnalyticsEvent;
using Value = std::variant<std::string, std::int64_t, double>;

// One 64th of a second is exact in binary floating point, so 64 frames add up to exactly one
// second. The tests that stop right on a limit, such as 90 seconds or five seconds, depend on
// this.
constexpr float kDelta = 1.0f / 64.0f;
// A tick is 100 nanoseconds.
constexpr std::int64_t kTicksPerSecond = 10000000;

// One run of the game on a device: the runtime, the recording service, the frame loop that
// feeds the analytics tick as the service manager does.
struct GameRun {
  // Declared before the sink because members are initialised in declaration order: the recording
  // service is looked up only once this run's runtime exists.
  engine::Runtime rt;
  platform::AnalyticsServiceStandIn& sink = platform::AnalyticsService::StandIn();

  GameRun(const std::string& folder, std::int64_t utcSeconds, bool mobile = true)
      : rt(services_testing::InFolder(folder)) {
    // The clock and the device profile are set before the launch is counted, so the first
    // analytics call of a run already finds them in place.
    SetUtc(utcSeconds);
    platform::DeviceFacts::StandIn().profile =
        mobile ? platform::PlatformProfile::Android : platform::PlatformProfile::Desktop;
    CustomAnalyticsSender::CountLaunch();
  }
  // Converts Unix seconds to ticks counted from the year 1. For kInstall this is
  // 621355968000000000 + 1800000000 * 10000000 = 639355968000000000.
  void SetUtc(std::int64_t utcSeconds) { rt.manualClock()->SetUtcTicks(kUnixEpochTicks + utcSeconds * kTicksPerSecond); }
  // The runtime steps first, so the tick sees the time after the frame. With the default delta,
  // Frames(64 * 3) is 192 frames, or exactly three seconds.
  void Frames(int count, float delta = kDelta) {
    for (int i = 0; i < count; ++i) {
      rt.Step(delta);
      CustomAnalyticsSender::Tick(delta);
    }
  }
  // The first frame after the service reported its initialisation, as the manager runs it.
  void ServiceReady() {
    // Ready is marked first because a return found before that goes unreported, as the test of the
    // early resume below shows.
    CustomAnalyticsSender::MarkAnalyticsServiceReady();
    CustomAnalyticsSender::SendAdQuitIfDue();
    // The argument becomes the cold_start parameter: true for this start-up check, which reports
    // 1, and false for a return within a running process.
    CustomAnalyticsSender::SendReturnIfDue(true);
  }
  // Gives the two signals that the held steps and the install decision wait for. The cloud signal
  // comes first, so both are present by the time the due checks in ServiceReady run.
  void BothSignals() {
    CustomAnalyticsSender::MarkCloudRestoreSettled();
    ServiceReady();
  }
  // Returns copies in the order of sending. The result is a snapshot: events sent later do not
  // appear in it, so a test has to ask again after further calls.
  std::vector<AnalyticsEvent> Named(const std::string& name) const {
    std::vector<AnalyticsEvent> out;
    for (const AnalyticsEvent& e : sink.events)
      if (e.name == name) out.push_back(e);
    return out;
  }
  static constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
};

// A missing parameter yields the text "<missing>" instead of a null dereference, so the comparison
// fails with a readable value. The type counts too: an integer 3 and a double 3.0 are different
// Values, which is why the tests spell out std::int64_t.
Value Of(const AnalyticsEvent& e, const char* parameter) {
  const platform::AnalyticsParameter* p = e.Find(parameter);
  return p ? p->value : Value{std::string("<missing>")};
}

constexpr std::int64_t kInstall = 1'800'000'000;  // a UTC second in 2027

struct Device {
  // Declared before the run, so it is destroyed after it and the folder is still there while the
  // runtime shuts down.
  engine::testing::ScratchFolder folder;
  std::unique_ptr<GameRun> run;
  GameRun& Start(std::int64_t utcSeconds, bool mobile = true) {
    // Ends the old run before the new one is built. The assignment alone would create the new
    // runtime while the old one was still alive. A GameRun reference from an earlier Start is
    // invalid from here on.
    run.reset();
    run = std::make_unique<GameRun>(folder.path(), utcSeconds, mobile);
    return *run;
  }
};

// ---- Onboarding, install decision, milestones ----

TEST(OnboardingAnalytics, StepsWaitForBothSignalsAndGoOutOnceWithTheirOwnSeconds) {
  Device device;
  GameRun& run = device.Start(kInstall);
  run.Frames(64 * 3);
  CustomAnalyticsSender::SendOnboardingStep(CustomEvent::LastAction::MAIN_MENU);
  run.Frames(64 * 4);
  CustomAnalyticsSender::SendOnboardingStep(CustomEvent::LastAction::LOAD_CHARACTER);
  // The same step a second time while the first is still held: only one load_character may go out
  // in the end.
  CustomAnalyticsSender::SendOnboardingStep(CustomEvent::LastAction::LOAD_CHARACTER);
  EXPECT_EQ(CustomAnalyticsSender::State().lastAction, "load_character");
  CustomAnalyticsSender::MarkCloudRestoreSettled();
  CustomAnalyticsSender::MarkCloudRestoreSettled();  // the second call changes nothing
  // One signal alone releases nothing.
  EXPECT_TRUE(run.sink.events.empty());
  run.Frames(64 * 2);
  // The second signal releases the two held steps at second 9, but each keeps the second at which
  // it was reached, 3 and 7. GAME_STARTED below is sent directly at 3 + 4 + 2 = 9.
  run.ServiceReady();
  CustomAnalyticsSender::SendOnboardingStep(CustomEvent::LastAction::LOAD_CHARACTER);
  CustomAnalyticsSender::SendOnboardingStep(CustomEvent::LastAction::GAME_STARTED);

  const auto steps = run.Named(CustomEvent::QF_ONBOARDING);
  ASSERT_EQ(steps.size(), 3u);
  const std::pair<const char*, std::int64_t> expected[] = {{"main_menu", 3}, {"load_character", 7}, {"game_started", 9}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(steps[i].ParameterNames(), (std::vector<std::string>{"step", "load_sec", "launch_no"}));
    EXPECT_EQ(Of(steps[i], "step"), Value{std::string(expected[i].first)});
    EXPECT_EQ(Of(steps[i], "load_sec"), Value{expected[i].second});
    EXPECT_EQ(Of(steps[i], "launch_no"), Value{std::int64_t{1}});
  }
  // The steps already sent are kept in one string with a bar on both sides of every name. This
  // stored list is what stops a step from going out again in a later run.
  EXPECT_EQ(GamePrefs::LoadString(GamePrefKey::ANALYTICS_ONBOARDING_SENT), "|main_menu|load_character|game_started|");
  EXPECT_TRUE(CustomAnalyticsSender::State().pendingOnboardingSteps.empty());

  // The next launch counts on, and a step already sent stays sent.
  GameRun& next = device.Start(kInstall + 600);
  // MAIN_MENU is in the stored list and is dropped, so NEW_CHARACTER is the only step left. The
  // launch count is kept on the device as well and now stands at 2.
  next.BothSignals();
  CustomAnalyticsSender::SendOnboardingStep(CustomEvent::LastAction::MAIN_MENU);
  CustomAnalyticsSender::SendOnboardingStep(CustomEvent::LastAction::NEW_CHARACTER);
  const auto later = next.Named(CustomEvent::QF_ONBOARDING);
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(Of(later[0], "step"), Value{std::string("new_character")});
  EXPECT_EQ(Of(later[0], "launch_no"), Value{std::int64_t{2}});
}

TEST(OnboardingAnalytics, ARestoredFinishedLevelDropsWaitingStepsAndUntracksTheInstall) {
  Device device;
  GameRun& run = device.Start(kInstall);
  CustomAnalyticsSender::SendOnboardingStep(CustomEvent::LastAction::MAIN_MENU);
  // Written before either signal arrives, because the install is judged when both are there. The
  // finished level makes it an old install, stored as -1.
  GamePrefs::SaveLong(GamePrefKey::TOTAL_LEVELS_FINISHED, 1);  // the cloud restore brings play back
  run.BothSignals();
  EXPECT_TRUE(run.Named(CustomEvent::QF_ONBOARDING).empty());
  // The dropped step must not be recorded as sent either, so the list does not even exist.
  EXPECT_FALSE(GamePrefs::HasKey(GamePrefKey::ANALYTICS_ONBOARDING_SENT));
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::ANALYTICS_FIRST_LAUNCH_UTC), -1);
}

TEST(OnboardingAnalytics, WithoutTheServiceStepsWaitAndNoDecisionIsTaken) {
  Device device;
  GameRun& run = device.Start(kInstall, false);
  CustomAnalyticsSender::SendOnboardingStep(CustomEvent::LastAction::MAIN_MENU);
  // The 90 seconds of the next line alone would end exactly on the limit, which does not count as
  // past it. These ten coarse frames push the total over.
  run.Frames(10, 0.4f);
  run.Frames(64 * 90);  // past the cloud fallback
  EXPECT_TRUE(CustomAnalyticsSender::State().cloudRestoreSettled);
  EXPECT_EQ(CustomAnalyticsSender::State().pendingOnboardingSteps, (std::vector<std::string>{"main_menu"}));
  // Zero means that no decision has been taken, unlike -1 for an untracked install. The cloud
  // signal came through the fallback, but the service signal is still missing.
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::ANALYTICS_FIRST_LAUNCH_UTC), 0);
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::ANALYTICS_LAUNCH_COUNT), 1);
  EXPECT_TRUE(run.sink.events.empty());
}

TEST(OnboardingAnalytics, TheCloudFallbackFiresInTheFirstFrameAfterNinetySecondsOnce) {
  Device device;
  GameRun& run = device.Start(kInstall);
  // The service is ready from the start, so the cloud signal is the only thing the step waits for,
  // and the step goes out in the frame in which the fallback fires.
  run.ServiceReady();
  CustomAnalyticsSender::SendOnboardingStep(CustomEvent::LastAction::MAIN_MENU);
  run.Frames(64 * 90);  // exactly 90 seconds: not above
  EXPECT_FALSE(CustomAnalyticsSender::State().cloudRestoreSettled);
  run.Frames(1);
  EXPECT_TRUE(CustomAnalyticsSender::State().cloudRestoreSettled);
  EXPECT_EQ(run.Named(CustomEvent::QF_ONBOARDING).size(), 1u);
  // The step was reached before any frame had run, so it reports 0 and not the 90 seconds it was
  // held.
  EXPECT_EQ(Of(run.Named(CustomEvent::QF_ONBOARDING)[0], "load_sec"), Value{std::int64_t{0}});
}

TEST(OnboardingAnalytics, TheInstallIsTrackedBelowFiveMinutesOfPlayAndNoFinishedLevel) {
  struct Row {
    std::int64_t played, levels, expected;  // expected: 1 = now, -1 = untracked
  };
  // The limit on play time is strict: 299 seconds is still a new install, 300 is not. The last row
  // has little play time, but a single finished level is enough to rule it out.
  const Row rows[] = {{0, 0, 1}, {299, 0, 1}, {300, 0, -1}, {10, 1, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.played);
    Device device;
    GameRun& run = device.Start(kInstall);
    GamePrefs::SaveLong(GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS, row.played);
    GamePrefs::SaveLong(GamePrefKey::TOTAL_LEVELS_FINISHED, row.levels);
    run.BothSignals();
    // No frame has run, so the clock still stands at kInstall, and a tracked install stores
    // exactly that second.
    EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::ANALYTICS_FIRST_LAUNCH_UTC), row.expected == 1 ? kInstall : -1);
    // The decision is never taken again.
    GamePrefs::SaveLong(GamePrefKey::TOTAL_LEVELS_FINISHED, 0);
    // With the finished levels back at 0 the {10, 1} row would now qualify as new. Its stored -1
    // has to stay, which shows that a decision once made is not judged again.
    CustomAnalyticsSender::MarkAnalyticsServiceReady();
    EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::ANALYTICS_FIRST_LAUNCH_UTC), row.expected == 1 ? kInstall : -1);
  }
}

TEST(MilestoneAnalytics, DayOneReturnOnlyInsideItsWindowAndOnce) {
  struct Row {
    // May be negative, for a device clock that was set back after the install.
    std::int64_t secondsAfterInstall;
    // Kept apart from the report because the two can differ: once the window has passed, the flag
    // is set although nothing is sent.
    bool flagSet;
    std::optional<double> sent;
  };
  // The window runs from 24 hours inclusive to 48 hours exclusive. One second before its end is
  // 47.9997 hours, reported as 48.0 after rounding. Too early, or with a clock before the install,
  // the flag stays clear so that a later start can still report.
  const Row rows[] = {
      {static_cast<std::int64_t>(23.9 * 3600), false, std::nullopt},
      {24 * 3600, true, 24.0},
      {static_cast<std::int64_t>(30.25 * 3600), true, 30.2},  // the half goes to the even digit
      {48 * 3600 - 1, true, 48.0},
      {48 * 3600, true, std::nullopt},
      {-3600, false, std::nullopt},  // the clock before the install
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.secondsAfterInstall);
    Device device;
    // The first run only makes the device a tracked install with kInstall as its start. The next
    // Start ends it.
    device.Start(kInstall).BothSignals();
    GameRun& later = device.Start(kInstall + row.secondsAfterInstall);
    later.BothSignals();
    EXPECT_EQ(GamePrefs::LoadBool(GamePrefKey::ANALYTICS_RETURN_D1_DONE, false), row.flagSet);
    const auto d1 = later.Named(CustomEvent::QF_RETURN_D1);
    ASSERT_EQ(d1.size(), row.sent ? 1u : 0u);
    if (row.sent) {
      EXPECT_EQ(d1[0].parameters, (platform::AnalyticsParameters{{"hours_since_install", *row.sent}}));
    }
    // Asks again in the same run. The number of reports must not grow, whether or not one was
    // sent.
    CustomAnalyticsSender::CheckReturnD1();
    EXPECT_EQ(later.Named(CustomEvent::QF_RETURN_D1).size(), d1.size());
  }
  // An untracked install never sets the flag.
  Device untracked;
  GameRun& run = untracked.Start(kInstall);
  GamePrefs::SaveLong(GamePrefKey::TOTAL_LEVELS_FINISHED, 3);
  run.BothSignals();
  // Thirty hours lies inside the window, so the untracked install is the only reason for nothing
  // to happen.
  run.SetUtc(kInstall + 30 * 3600);
  CustomAnalyticsSender::CheckReturnD1();
  EXPECT_FALSE(GamePrefs::LoadBool(GamePrefKey::ANALYTICS_RETURN_D1_DONE, false));
}

TEST(MilestoneAnalytics, TheFirstBossCountsOnlyTheFirstBossRoomOfATrackedInstall) {
  Device device;
  GameRun& run = device.Start(kInstall);
  // Before the install decision there is nothing to measure from: the flag stays clear.
  CustomAnalyticsSender::SendFirstBossIfDue(game::DungeonFloor::MINES_2, game::CustomLocation::DUNGEON_BOSS);
  EXPECT_FALSE(GamePrefs::LoadBool(GamePrefKey::ANALYTICS_FIRST_BOSS_DONE, false));
  run.BothSignals();
  // 2 * 3600 + 900 = 8100 seconds, or 2.25 hours. It is reported as 2.2, because the half goes to
  // the even digit.
  run.SetUtc(kInstall + 2 * 3600 + 900);  // 2.25 hours
  // The right floor outside its boss room, then a boss room on the wrong floor: neither sends the
  // event.
  CustomAnalyticsSender::SendFirstBossIfDue(game::DungeonFloor::MINES_2, game::CustomLocation::DUNGEON);
  CustomAnalyticsSender::SendFirstBossIfDue(game::DungeonFloor::HALLS_3, game::CustomLocation::DUNGEON_BOSS);
  EXPECT_TRUE(run.Named(CustomEvent::QF_FIRST_BOSS).empty());
  CustomAnalyticsSender::SendFirstBossIfDue(game::DungeonFloor::MINES_2, game::CustomLocation::DUNGEON_BOSS);
  CustomAnalyticsSender::SendFirstBossIfDue(game::DungeonFloor::MINES_2, game::CustomLocation::DUNGEON_BOSS);
  const auto boss = run.Named(CustomEvent::QF_FIRST_BOSS);
  ASSERT_EQ(boss.size(), 1u);
  EXPECT_EQ(Of(boss[0], "hours_since_install"), Value{2.2});
  EXPECT_EQ(boss[0].ParameterNames(), (std::vector<std::string>{"hours_since_install", "control_scheme"}));
}

TEST(MilestoneAnalytics, TipStepNames) {
  // The TUTORIAL__ prefix is replaced by tut_, while other names are put in lower case whole
  // behind tip_, double underscore included. A number without a name appears as itself, so 42
  // gives tip_42.
  const std::pair<game::TipId, const char*> rows[] = {
      {game::TipId::TUTORIAL__OPEN_SARCOPHAGUS, "tut_open_sarcophagus"},
      {game::TipId::CITY__TAKE_QUEST, "tip_city__take_quest"},
      {game::TipId::NONE, "tip_none"},
      {static_cast<game::TipId>(42), "tip_42"},
  };
  for (const auto& [id, name] : rows)
    EXPECT_EQ(CustomAnalyticsSender::TipStepName(static_cast<std::int32_t>(id)), name);
}

TEST(MilestoneAnalytics, LeavingAFloorCarriesItsMeasurementsAndAbandonInTheCityIsIgnored) {
  Device device;
  GameRun& run = device.Start(kInstall);
  // The difficulty in the events comes from this component, and the floor and location come from
  // the level manager below, so both have to exist before the floor begins.
  auto& data = run.rt.CreateObject("GameData").AddComponent<game::GameData>();
  auto& levels = run.rt.CreateObject("LevelManager").AddComponent<game::LevelManager>();
  data.loadDifficulty = game::Difficulty::HELL_10;
  levels.currentFloor = game::DungeonFloor::HALLS_2;
  levels.currentLocation = game::CustomLocation::DUNGEON;
  CustomAnalyticsSender::BeginFloor();
  // 128 frames in two seconds: the source of the floor_sec of 2 and the avg_fps of 64 checked
  // below.
  run.Frames(64 * 2);
  // The false argument reports the tip with the state "shown".
  CustomAnalyticsSender::SendTutorialStep(static_cast<std::int32_t>(game::TipId::TUTORIAL__USE_POTION), false);
  // The second argument tells whether the abandon ends the floor. With false the event goes out
  // and the measuring continues; with true, below, the floor is closed after the report.
  CustomAnalyticsSender::SendLevelAbandon("restart", false);
  EXPECT_TRUE(CustomAnalyticsSender::State().floorActive);
  CustomAnalyticsSender::SendLevelAbandon("city", true);
  EXPECT_FALSE(CustomAnalyticsSender::State().floorActive);
  // The floor is already closed, so this call adds nothing and the count below stays at 2.
  CustomAnalyticsSender::SendLevelAbandon("city", true);  // no floor any more

  const auto tip = run.Named(CustomEvent::QF_TUTORIAL_STEP);
  ASSERT_EQ(tip.size(), 1u);
  EXPECT_EQ(tip[0].ParameterNames(),
            (std::vector<std::string>{"step", "state", "control_scheme", "floor_sec", "avg_fps", "deaths_floor"}));
  EXPECT_EQ(Of(tip[0], "state"), Value{std::string("shown")});
  const auto abandon = run.Named(CustomEvent::QF_LEVEL_ABANDON);
  ASSERT_EQ(abandon.size(), 2u);
  EXPECT_EQ(abandon[1].ParameterNames(), (std::vector<std::string>{"level", "reason", "difficulty", "control_scheme",
                                                                   "floor_sec", "avg_fps", "deaths_floor"}));
  EXPECT_EQ(Of(abandon[1], "difficulty"), Value{std::string("HELL_10")});
  EXPECT_EQ(Of(abandon[1], "avg_fps"), Value{std::int64_t{64}});
  EXPECT_EQ(Of(abandon[1], "floor_sec"), Value{std::int64_t{2}});

  // A floor is active again, so the location is the only thing that can stop the abandon. In the
  // city the call is ignored whole: no event, and the floor stays active despite the true.
  CustomAnalyticsSender::BeginFloor();
  levels.currentLocation = game::CustomLocation::CITY;
  CustomAnalyticsSender::SendLevelAbandon("main_menu", true);
  EXPECT_TRUE(CustomAnalyticsSender::State().floorActive);
  EXPECT_EQ(run.Named(CustomEvent::QF_LEVEL_ABANDON).size(), 2u);
}

TEST(MilestoneAnalytics, FloorFrameRateRoundsHalvesToEven) {
  struct Row {
    float seconds;
    std::int32_t frames;
    std::int64_t fps;
  };
  // Below one second there is no rate, only -1. 119 / 2 = 59.5 gives 60 and 117 / 2 = 58.5 gives
  // 58, where plain rounding up would give 59. Exactly one second is long enough.
  const Row rows[] = {{0.9f, 60, -1}, {2.0f, 119, 60}, {2.0f, 117, 58}, {1.0f, 64, 64}};
  Device device;
  device.Start(kInstall);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.frames);
    // The measurements are written directly into the state, because a count such as 119 frames in
    // 2.0 seconds does not fit the fixed frame length.
    CustomAnalyticsSender::State().floorActiveSec = row.seconds;
    CustomAnalyticsSender::State().floorFrames = row.frames;
    EXPECT_EQ(CustomAnalyticsSender::FloorAvgFps(), row.fps);
  }
}

// ---- Ads and the app session ----

struct AdDevice : Device {
  // Belongs to the runtime of the current run, so it is valid only until the next Start or
  // StartWithAds.
  game::MultiAdManager* ads = nullptr;
  GameRun& StartWithAds(std::int64_t utc) {
    GameRun& run = Start(utc);
    ads = &run.rt.CreateObject("Ads").AddComponent<game::MultiAdManager>();
    ads->adShowInProgress = false;  // shows are only recorded
    return run;
  }
  void Show(const char* placement, const char* format, const char* network) {
    // This call supplies the placement, which RecordAdShowStarted does not take, so it has to come
    // first. It serves for rewarded shows as well, since the format in the events comes from the
    // second call.
    ads->ShowInterstitialAd(placement);
    CustomAnalyticsSender::RecordAdShowStarted(format, network);
  }
};

TEST(AdAnalytics, AnAdKilledOnScreenIsReportedOnTheNextRunWithItsStoredFields) {
  AdDevice device;
  GameRun& run = device.StartWithAds(kInstall);
  auto& data = run.rt.CreateObject("GameData").AddComponent<game::GameData>();
  // This floor appears as level 4 in the report of the next run, although that run creates no
  // GameData. The level is therefore stored with the marker.
  data.loadFloorNumber = game::DungeonFloor::HALLS_2;
  run.ServiceReady();
  device.Show("level_complete", "interstitial", "admob");
  CustomAnalyticsSender::RecordAdNetwork("");  // keeps the network of the show start
  EXPECT_EQ(CustomAnalyticsSender::State().lastAdNetwork, "admob");
  // Ten seconds is longer than the five after which the tick drops the marker of a show that is no
  // longer running. This show is still in progress, so the marker stays, still with the second of
  // the show's start.
  run.Frames(64 * 10);  // the ad stays on screen: the marker stays
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::ANALYTICS_AD_OPEN_UTC), kInstall);

  // The first run ends without SendAdClosed, so its marker is left in the folder. 75 seconds are
  // 1.25 minutes, reported as 1.2 by rounding the half to the even digit.
  GameRun& next = device.Start(kInstall + 75);  // the process was killed during the ad
  next.ServiceReady();
  const auto quit = next.Named(CustomEvent::QF_AD_QUIT);
  ASSERT_EQ(quit.size(), 1u);
  EXPECT_EQ(quit[0].parameters, (platform::AnalyticsParameters{{"ad_format", std::string("interstitial")},
                                                               {"ad_placement", std::string("level_complete")},
                                                               {"ad_network", std::string("admob")},
                                                               {"level", std::int64_t{4}},
                                                               {"away_min", 1.2}}));
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::ANALYTICS_AD_OPEN_UTC), 0);
  // The report cleared the marker, so a second check finds nothing to send.
  CustomAnalyticsSender::SendAdQuitIfDue();
  EXPECT_EQ(next.Named(CustomEvent::QF_AD_QUIT).size(), 1u);
}

TEST(AdAnalytics, TheMarkerAgeDecidesTheReport) {
  struct Row {
    std::int64_t age;
    bool reported;
    double awayMin;
  };
  // The oldest marker still reported is 7,776,000 seconds, or 90 days, which makes 129,600
  // minutes. One second more is too old, and a marker from the future is refused as well.
  const Row rows[] = {{90, true, 1.5}, {7'776'000, true, 129600.0}, {7'776'001, false, 0}, {-5, false, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.age);
    Device device;
    device.Start(kInstall);
    // Only the opening time is written, without the fields that a show start stores, so the report
    // has to give level -1.
    GamePrefs::SaveLong(GamePrefKey::ANALYTICS_AD_OPEN_UTC, kInstall);
    GameRun& next = device.Start(kInstall + row.age);
    next.ServiceReady();
    const auto quit = next.Named(CustomEvent::QF_AD_QUIT);
    ASSERT_EQ(quit.size(), row.reported ? 1u : 0u);
    if (row.reported) {
      EXPECT_EQ(Of(quit[0], "away_min"), Value{row.awayMin});
      EXPECT_EQ(Of(quit[0], "level"), Value{std::int64_t{-1}});
    }
    // The marker is cleared in every row, reported or not, so a refused one is not looked at again
    // on the next start.
    EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::ANALYTICS_AD_OPEN_UTC), 0);
  }
}

TEST(AdAnalytics, AnAdBeforeTheServiceIsReadyWritesNoMarkerButItsCloseIsSent) {
  AdDevice device;
  GameRun& run = device.StartWithAds(kInstall);
  run.Frames(64);
  // A close without a show has no start to measure from, so its ad_open_sec is -1. The event is
  // sent all the same.
  CustomAnalyticsSender::SendAdClosed("interstitial", false);  // no show start this run
  device.Show("shop", "rewarded", "levelplay");
  EXPECT_FALSE(GamePrefs::HasKey(GamePrefKey::ANALYTICS_AD_OPEN_UTC));
  // The first close comes three seconds after the show start and the second two seconds later.
  // Both count from that start, which gives 3 and 5.
  run.Frames(64 * 3);
  device.ads->adShowInProgress = false;
  CustomAnalyticsSender::SendAdClosed("rewarded", true);
  run.Frames(64 * 2);
  CustomAnalyticsSender::SendAdClosed("rewarded", false);  // measured from the same start

  const auto closed = run.Named(CustomEvent::QF_AD_CLOSED);
  ASSERT_EQ(closed.size(), 3u);
  EXPECT_EQ(closed[1].ParameterNames(), (std::vector<std::string>{"ad_format", "ad_placement", "ad_network", "ad_open_sec",
                                                                  "reward_granted", "control_scheme"}));
  // One entry for each of the three closes, in the order of sending. The reward flag is sent as
  // the integer 0 or 1, not as a bool.
  const std::int64_t openSec[] = {-1, 3, 5};
  const std::int64_t reward[] = {0, 1, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Of(closed[i], "ad_open_sec"), Value{openSec[i]});
    EXPECT_EQ(Of(closed[i], "reward_granted"), Value{reward[i]});
  }
  EXPECT_EQ(Of(closed[1], "ad_placement"), Value{std::string("shop")});
  EXPECT_EQ(CustomAnalyticsSender::State().lastAction, "ad_closed");
  // Still no entry at all, not even a zero: without a marker the close has nothing to clear.
  EXPECT_FALSE(GamePrefs::HasKey(GamePrefKey::ANALYTICS_AD_OPEN_UTC));
}

TEST(AdAnalytics, AFailedCloseEventStillRecordsTheCloseAndClearsTheMarker) {
  AdDevice device;
  GameRun& run = device.StartWithAds(kInstall);
  run.ServiceReady();
  device.Show("level_complete", "rewarded", "admob");
  // Makes sure that there is a marker to clear. Without it the zero checked below would prove
  // nothing.
  ASSERT_EQ(GamePrefs::LoadLong(GamePrefKey::ANALYTICS_AD_OPEN_UTC), kInstall);
  // From here each event sent to the service fails. The failure must end as a logged warning and
  // must not skip the bookkeeping that belongs to the close.
  run.sink.eventsFail = true;
  engine::LogCapture log;
  CustomAnalyticsSender::SendAdClosed("rewarded", true);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ANALYTICS: SendAdClosed failed: analytics service failed"));
  EXPECT_EQ(CustomAnalyticsSender::State().lastAction, "ad_closed");
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::ANALYTICS_AD_OPEN_UTC), 0);
  // A failed return report keeps the exit context for the next check.
  CustomAnalyticsSender::StoreExitContext();
  CustomAnalyticsSender::SendAppBackground();
  run.rt.AdvanceRealTime(30);
  // The resume tries to send the return and fails. The stored background time has to survive that,
  // since the next check needs it to report the same return.
  CustomAnalyticsSender::OnAppResumed();
  EXPECT_GT(GamePrefs::LoadLong(GamePrefKey::ANALYTICS_EXIT_BACKGROUND_UTC), 0);
  run.sink.eventsFail = false;
  // With the service working again the kept context is sent once and then cleared. False marks it
  // as a return within the running process.
  CustomAnalyticsSender::SendReturnIfDue(false);
  EXPECT_EQ(run.Named(CustomEvent::QF_RETURN).size(), 1u);
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::ANALYTICS_EXIT_BACKGROUND_UTC), 0);
}

TEST(AdAnalytics, TheTickDropsTheMarkerOfAShowThatNeverReportedItsClose) {
  AdDevice device;
  GameRun& run = device.StartWithAds(kInstall);
  run.ServiceReady();
  device.Show("level_complete", "interstitial", "admob");
  device.ads->adShowInProgress = false;  // the show failed silently
  // 320 frames are exactly five seconds. The rule asks for more than five, so the marker falls
  // only with the one frame that follows.
  run.Frames(64 * 5);  // exactly five seconds: not more
  EXPECT_TRUE(CustomAnalyticsSender::State().adOpenMarkerSet);
  run.Frames(1);
  EXPECT_FALSE(CustomAnalyticsSender::State().adOpenMarkerSet);
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::ANALYTICS_AD_OPEN_UTC), 0);
  // Dropping the marker resets only the opening time. The other stored fields remain, so the time,
  // not the format, tells whether a marker is set.
  EXPECT_EQ(GamePrefs::LoadString(GamePrefKey::ANALYTICS_AD_OPEN_FORMAT), "interstitial");
}

TEST(SessionAnalytics, BackgroundThenResumeReportsAWarmReturnAndALongAbsenceSplitsTheSession) {
  AdDevice device;
  GameRun& run = device.StartWithAds(kInstall);
  run.ServiceReady();
  run.Frames(64 * 120);  // two minutes of play
  // Recorded at second 120 and followed by three more seconds, so the background event says 3
  // seconds since the action and, at second 123, two session minutes.
  CustomAnalyticsSender::RecordAction(CustomEvent::LastAction::LEVEL_START);
  run.Frames(64 * 3);
  // The context is stored before the background is reported. The return event later takes its
  // prev_ fields from it.
  CustomAnalyticsSender::StoreExitContext();
  CustomAnalyticsSender::SendAppBackground();
  CustomAnalyticsSender::SendAppBackground();  // one report per background period
  run.rt.AdvanceRealTime(90);
  CustomAnalyticsSender::OnFocusRegained();  // after the pause: the context stays
  CustomAnalyticsSender::OnAppResumed();

  const auto bg = run.Named(CustomEvent::QF_APP_BACKGROUND);
  ASSERT_EQ(bg.size(), 1u);
  EXPECT_EQ(bg[0].ParameterNames(),
            (std::vector<std::string>{"last_action", "sec_since_action", "ad_open", "last_ad_format", "last_ad_placement",
                                      "last_ad_network", "sec_since_ad", "in_dungeon", "session_min", "control_scheme"}));
  EXPECT_EQ(Of(bg[0], "last_action"), Value{std::string("level_start")});
  EXPECT_EQ(Of(bg[0], "sec_since_action"), Value{std::int64_t{3}});
  // No ad was shown in this run, which is reported as -1 so that it cannot be mistaken for an ad
  // zero seconds ago.
  EXPECT_EQ(Of(bg[0], "sec_since_ad"), Value{std::int64_t{-1}});
  EXPECT_EQ(Of(bg[0], "session_min"), Value{std::int64_t{2}});
  EXPECT_EQ(Of(bg[0], "in_dungeon"), Value{std::int64_t{0}});
  const auto ret = run.Named(CustomEvent::QF_RETURN);
  ASSERT_EQ(ret.size(), 1u);
  // The prev_ values are those at the time of leaving: the action is still 3 seconds old, not 93.
  // The 90 seconds away appear only as 1.5 minutes.
  EXPECT_EQ(ret[0].parameters, (platform::AnalyticsParameters{{"prev_last_action", std::string("level_start")},
                                                              {"prev_ad_open", std::int64_t{0}},
                                                              {"prev_sec_since_action", std::int64_t{3}},
                                                              {"away_min", 1.5},
                                                              {"last_ad_format", std::string()},
                                                              {"last_ad_network", std::string()},
                                                              {"prev_sec_since_ad", std::int64_t{-1}},
                                                              {"cold_start", std::int64_t{0}}}));

  // The session splits only after more than 1,800 seconds away.
  const double awayRows[] = {1800.0, 1801.0};
  // The first row keeps the session: 123 + 90 + 60 + 1800 = 2073 seconds, cut to 34 whole minutes,
  // with the time away counted in. The second is one second over the limit, so the session starts
  // afresh at the resume and shows 0.
  const std::int64_t expectedMinutes[] = {34, 0};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(awayRows[i]);
    run.Frames(64 * 60);
    CustomAnalyticsSender::StoreExitContext();
    CustomAnalyticsSender::SendAppBackground();
    run.rt.AdvanceRealTime(awayRows[i]);
    CustomAnalyticsSender::OnAppResumed();
    // Goes to the background again right after the resume, simply to read the session length from
    // the newest event.
    CustomAnalyticsSender::SendAppBackground();
    EXPECT_EQ(Of(run.Named(CustomEvent::QF_APP_BACKGROUND).back(), "session_min"), Value{expectedMinutes[i]});
    // Closes this background period. Only one report is sent per period, so without the resume the
    // next round's event would be missing.
    CustomAnalyticsSender::OnAppResumed();
  }
}

TEST(SessionAnalytics, AFocusLossWithoutAPauseReportsNothingAndAKilledBackgroundReturnsCold) {
  Device device;
  GameRun& run = device.Start(kInstall);
  run.ServiceReady();
  // The context is stored when the focus is lost. The regained focus has to discard it if no
  // background report came in between, otherwise the resume would report a return from an absence
  // that did not happen.
  CustomAnalyticsSender::StoreExitContext();
  CustomAnalyticsSender::OnFocusRegained();
  CustomAnalyticsSender::OnAppResumed();
  EXPECT_TRUE(run.Named(CustomEvent::QF_APP_BACKGROUND).empty());
  EXPECT_TRUE(run.Named(CustomEvent::QF_RETURN).empty());

  // No action this run, then the process dies in the background.
  CustomAnalyticsSender::StoreExitContext();
  CustomAnalyticsSender::SendAppBackground();
  EXPECT_EQ(Of(run.Named(CustomEvent::QF_APP_BACKGROUND)[0], "sec_since_action"), Value{std::int64_t{-1}});
  // The old run ends without a resume, so the context is still in the folder. The new run reports
  // it after 600 seconds as 10.0 minutes and as a cold start.
  GameRun& next = device.Start(kInstall + 600);
  next.ServiceReady();
  const auto ret = next.Named(CustomEvent::QF_RETURN);
  ASSERT_EQ(ret.size(), 1u);
  EXPECT_EQ(Of(ret[0], "cold_start"), Value{std::int64_t{1}});
  EXPECT_EQ(Of(ret[0], "prev_last_action"), Value{std::string("none")});
  EXPECT_EQ(Of(ret[0], "prev_sec_since_action"), Value{std::int64_t{-1}});
  EXPECT_EQ(Of(ret[0], "away_min"), Value{10.0});
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::ANALYTICS_EXIT_BACKGROUND_UTC), 0);
}

TEST(SessionAnalytics, AResumeBeforeTheServiceIsReadyLeavesTheReturnToTheStartUpCheck) {
  Device device;
  GameRun& run = device.Start(kInstall);
  CustomAnalyticsSender::StoreExitContext();
  CustomAnalyticsSender::SendAppBackground();
  run.rt.AdvanceRealTime(60);
  // Sends nothing, as the service is not ready, but leaves the stored context in place for the
  // check in ServiceReady.
  CustomAnalyticsSender::OnAppResumed();
  EXPECT_TRUE(run.Named(CustomEvent::QF_RETURN).empty());
  run.ServiceReady();
  const auto ret = run.Named(CustomEvent::QF_RETURN);
  ASSERT_EQ(ret.size(), 1u);
  // The process is still the same one, yet the return counts as cold, because the start-up check
  // is what reported it.
  EXPECT_EQ(Of(ret[0], "cold_start"), Value{std::int64_t{1}});
}

TEST(SessionAnalytics, DesktopBuildsKeepNoExitContextAndNoMarker) {
  AdDevice device;
  GameRun& run = device.Start(kInstall, false);
  // Done by hand because StartWithAds starts a mobile device.
  device.ads = &run.rt.CreateObject("Ads").AddComponent<game::MultiAdManager>();
  run.ServiceReady();
  device.Show("shop", "rewarded", "admob");
  CustomAnalyticsSender::StoreExitContext();
  CustomAnalyticsSender::SendAppBackground();
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::ANALYTICS_AD_OPEN_UTC), 0);
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::ANALYTICS_EXIT_BACKGROUND_UTC), 0);
  EXPECT_TRUE(run.Named(CustomEvent::QF_APP_BACKGROUND).empty());
}

// ---- A scripted session through the service manager ----

TEST(ScriptedSession, TwoRunsOnOneDeviceThroughTheServiceManager) {
  AdDevice device;
  {
    GameRun& run = device.StartWithAds(kInstall);
    CustomAnalyticsSender::SendOnboardingStep(CustomEvent::LastAction::MAIN_MENU);  // before the service
    // From here the manager's component drives the analytics. The frames are stepped on the
    // runtime directly, because Frames would add a second tick to each of them.
    run.rt.CreateObject("Firebase").AddComponent<game::FirebaseManager>();
    run.rt.Step(kDelta);
    run.rt.Step(kDelta);  // the service answered; its first frame marks it ready
    CustomAnalyticsSender::MarkCloudRestoreSettled();
    run.rt.Step(kDelta);
    CustomAnalyticsSender::SendOnboardingStep(CustomEvent::LastAction::GAME_STARTED);
    for (int i = 0; i < 64 * 30; ++i) run.rt.Step(kDelta);
    // The show starts just after second 30, and the marker holds whole seconds. On the next day
    // this makes 25 * 60 - 0.5 = 1499.5 minutes away.
    device.Show("level_complete", "interstitial", "admob");
    for (int i = 0; i < 64 * 20; ++i) run.rt.Step(kDelta);  // killed while the ad is on screen
    EXPECT_EQ(run.Named(CustomEvent::QF_ONBOARDING).size(), 2u);
    EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::ANALYTICS_FIRST_LAUNCH_UTC), kInstall);
  }
  GameRun& run = device.StartWithAds(kInstall + 25 * 3600);  // the next day
  run.rt.CreateObject("Firebase").AddComponent<game::FirebaseManager>();
  // Enough frames for the service to answer and be marked ready. The left-over ad is reported
  // then, and the day-one return only after the cloud signal that follows.
  for (int i = 0; i < 3; ++i) run.rt.Step(kDelta);
  CustomAnalyticsSender::MarkCloudRestoreSettled();
  // Focus loss, pause, a long absence, resume: a warm return and a new session.
  run.rt.SendFocus(false);
  run.rt.SendPause(true);
  // One second over the session limit. The return gives 1801 / 60 = 30.02 minutes as 30.0, and the
  // background event at the end shows a new session with 0 minutes.
  run.rt.AdvanceRealTime(1801);
  run.rt.SendPause(false);
  run.rt.SendFocus(true);
  run.rt.Step(kDelta);
  run.rt.SendFocus(false);
  run.rt.SendPause(true);

  // Only the qf_ events are compared, in the order of sending. The list holds one qf_return, the
  // warm one: the first run was killed without a pause and so left no exit context for a cold
  // return.
  std::vector<std::string> names;
  for (const std::string& name : run.sink.EventNames())
    if (name.starts_with("qf_")) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"qf_ad_quit", "qf_return_d1", "qf_app_background", "qf_return",
                                             "qf_app_background"}));
  EXPECT_EQ(Of(run.Named(CustomEvent::QF_AD_QUIT)[0], "away_min"), Value{25.0 * 60 - 0.5});
  EXPECT_EQ(Of(run.Named(CustomEvent::QF_RETURN_D1)[0], "hours_since_install"), Value{25.0});
  const auto ret = run.Named(CustomEvent::QF_RETURN);
  EXPECT_EQ(Of(ret[0], "cold_start"), Value{std::int64_t{0}});
  EXPECT_EQ(Of(ret[0], "away_min"), Value{30.0});
  EXPECT_EQ(Of(run.Named(CustomEvent::QF_APP_BACKGROUND).back(), "session_min"), Value{std::int64_t{0}});
}

// ---- The analytics opt-in ----

TEST(AnalyticsOptIn, TheSwitchReachesBothCollectorsAndLastsAcrossRuns) {
  Device device;
  {
    device.Start(kInstall);
    auto& engineAnalytics = platform::EngineAnalytics::StandIn();
    // Keeps the engine's own analytics from starting by itself, so that it waits until the stored
    // choice is applied.
    game::AnalyticsPrivacySettings::DeferEngineAnalyticsUntilChoice();
    EXPECT_FALSE(engineAnalytics.initializeOnStartup);
    // A new install is opted in, and the first read stores it.
    EXPECT_TRUE(game::AnalyticsPrivacySettings::IsAnalyticsEnabled());
    EXPECT_TRUE(GamePrefs::HasKey(GamePrefKey::ANALYTICS_COLLECTION_ENABLED));
    game::AnalyticsPrivacySettings::ApplyEngineAnalyticsPreference();
    EXPECT_EQ(engineAnalytics.enabledCalls, (std::vector<bool>{true}));
    // Applying an opted-in choice also resumes the collector. Switching it off below adds a call
    // but no resume, so this count stays at 1.
    EXPECT_EQ(engineAnalytics.resumes, 1);
    EXPECT_FALSE(platform::AnalyticsService::StandIn().collectionEnabled.has_value());  // not touched

    game::AnalyticsPrivacySettings::SetAnalyticsEnabled(false);
    EXPECT_EQ(engineAnalytics.enabledCalls, (std::vector<bool>{true, false}));
    EXPECT_EQ(engineAnalytics.resumes, 1);
    // The value is optional, and an empty one does not equal false. The check therefore passes
    // only if the switch really reached the analytics service.
    EXPECT_EQ(platform::AnalyticsService::StandIn().collectionEnabled, false);
  }
  {
    // The next start applies the stored choice without a resume.
    device.Start(kInstall + 60);
    game::AnalyticsPrivacySettings::ApplyEngineAnalyticsPreference();
    // Holds just the one call of this run, and its false comes from the choice that the previous
    // run stored.
    EXPECT_EQ(platform::EngineAnalytics::StandIn().enabledCalls, (std::vector<bool>{false}));
    EXPECT_EQ(platform::EngineAnalytics::StandIn().resumes, 0);
    game::AnalyticsPrivacySettings::SetAnalyticsEnabled(true);
    EXPECT_EQ(platform::EngineAnalytics::StandIn().resumes, 1);
    EXPECT_EQ(platform::AnalyticsService::StandIn().collectionEnabled, true);
  }
  // A desktop build stores the choice and leaves the analytics service alone.
  device.Start(kInstall + 120, false);
  // The previous run left the choice at true, so the false read back on the next line was stored
  // by this call.
  game::AnalyticsPrivacySettings::SetAnalyticsEnabled(false);
  EXPECT_FALSE(game::AnalyticsPrivacySettings::IsAnalyticsEnabled());
  EXPECT_FALSE(platform::AnalyticsService::StandIn().collectionEnabled.has_value());
}

// ---- The name table ----

TEST(EventNames, NoEventNameIsSpeltTwiceAndCopiedParametersMatchTheirKeys) {
  // A new event name has to be added to this list, and the two counts below adjusted with it, or
  // its spelling is not compared with the others.
  const char* const events[] = {
      CustomEvent::QF_AD_SHOWN, CustomEvent::QF_AD_OFFER, CustomEvent::QF_AD_SKIP, CustomEvent::QF_IAP_CONTEXT,
      CustomEvent::QF_AD_CLOSED, CustomEvent::QF_APP_BACKGROUND, CustomEvent::QF_RETURN, CustomEvent::QF_AD_QUIT,
      CustomEvent::QF_RETURN_D1, CustomEvent::QF_FIRST_BOSS, CustomEvent::QF_TUTORIAL_STEP, CustomEvent::QF_ONBOARDING,
      CustomEvent::QF_LEVEL_ABANDON, CustomEvent::OBB_LOAD_FAILED, CustomEvent::AD_START, CustomEvent::AD_LOAD_FAILED,
      CustomEvent::FIRST_INTERACTION, CustomEvent::GAME_OVER, CustomEvent::CLASS_PICKED,
      CustomEvent::COMPLETE_LEVEL_DIALOG_CHOOSE, CustomEvent::SHOP_RELOAD_DIALOG_BUY_CLICKED,
      CustomEvent::PURCHASE_FAILED, CustomEvent::GEMS_SPENT, CustomEvent::GEMS_RECEIVED,
      CustomEvent::STATS_AFTER_FIRST_BOSS, CustomEvent::STATS_AFTER_SECOND_BOSS, CustomEvent::STATS_AFTER_THIRD_BOSS,
      CustomEvent::STATS_AFTER_FOURTH_BOSS, CustomEvent::STATS_AFTER_FIFTH_BOSS, CustomEvent::ATT_CONSENT,
      CustomEvent::CHOOSE_CONTROLS, CustomEvent::BOOSTER_DIALOG_CHOOSE, CustomEvent::CROSS_PROMO_GAME_CLICKED,
      CustomEvent::STARTER_PACK_OFFERED, CustomEvent::STARTER_PACK_BOUGHT, CustomEvent::NEXT_PURCHASE_BONUS_OFFERED,
      CustomEvent::NEXT_PURCHASE_BONUS_USED};
  std::set<std::string> seen;
  int prefixed = 0;
  for (const char* name : events) {
    // The set compares the texts, not the pointers, so two constants with the same spelling are
    // caught. The message names the repeated one.
    EXPECT_TRUE(seen.insert(name).second) << name;
    prefixed += std::string(name).starts_with("qf_");
  }
  EXPECT_EQ(seen.size(), 37u);
  EXPECT_EQ(prefixed, 13);
  // These parameter names have to match a key or name used elsewhere letter for letter, so
  // changing one side alone fails here.
  EXPECT_STREQ(CustomEvent::PARAMETER__TOTAL_KILLS, GamePrefKey::TOTAL_KILLS);
  EXPECT_STREQ(CustomEvent::PARAMETER__TOTAL_WATCH_ADS, "TOTAL_WATCH_ADS");
  EXPECT_STREQ(CustomEvent::PARAMETER__AD_FORMAT_QF, "ad_format");
  EXPECT_STREQ(CustomEvent::PARAMETER__CHARACTER_GEMS_SPENT, CustomEvent::GEMS_SPENT);
}

}  // namespace
