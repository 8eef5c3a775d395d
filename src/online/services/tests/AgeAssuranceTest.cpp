// Age assurance over the scripted platform age signals: tiers from the bounds, the outcomes of a
// platform round (answered on a platform thread and posted to the main thread), the stored
// answer and the decline cool-down, stale rounds, the remote switch and the time-outs.
#include <gtest/gtest.h>

#include <thread>

#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "online/services/tests/ServicesTestRuntime.h"
#include "online/monetization/MultiAdManager.h"
#include "online/services/AgeAssurance.h"
#include "online/services/AndroidAgeSignalsClient.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/AgeSignalsBridge.h"
#include "platform/services/RemoteConfigService.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"

namespace {

using game::AgeAssurance;
using game::AgeDecision;
using game::AgeShareStatus;
using game::AgeTier;
using game::GamePrefs;
using game::GamePrefKey;

// A power of two, so sums of frames carry no rounding error: four seconds are exactly 256 frames,
// and the time-out test can allow a single frame of slack.
constexpr float kDelta = 1.0f / 64.0f;

using services_testing::InFolder;

// One run of the game on a device; the platform answers from its own thread.
struct GameRun {
  // Declared first, so the runtime is built before the bridge reference is taken and before the
  // constructor subscribes, and it is destroyed last. Members that use it must stay below it.
  engine::Runtime rt;
  platform::AgeSignalsBridgeStandIn& bridge = platform::AgeSignalsBridge::StandIn();
  int changes = 0;
  // The callback keeps the address of this object, so a run must stay where it was built while
  // changes can still be announced. The tests therefore keep it as a local and never copy it.
  explicit GameRun(const std::string& folder) : rt(InFolder(folder)) {
    AgeAssurance::AddOnChanged([this] { ++changes; });
  }
  // Begin is called on every frame, so it has to tolerate a round that is already running or
  // settled. Tests that count changes or ad starts depend on repeated calls adding nothing.
  void Frame() {
    rt.Step(kDelta);
    AgeAssurance::Begin();
  }
  // Completes one scripted platform task from a second thread, then steps the runtime so that the
  // posted continuation runs here. A continuation may create the next task, which is why a test
  // answers features, access and signals in that order.
  template <class Task, class Result>
  void Answer(const std::shared_ptr<Task>& task, const Result& result) {
    // The assertion returns from this helper only: a missing task fails the test, but the test
    // body carries on after the call.
    ASSERT_NE(task, nullptr);
    // The lambda captures by reference, which holds because the thread is joined before the helper
    // returns. The join also guarantees that the result is posted before the step below.
    std::thread platformThread([&] { task->Succeed(result); });
    platformThread.join();
    rt.Step(kDelta);  // the posted continuation runs on the main thread
  }
  template <class Task>
  void Fail(const std::shared_ptr<Task>& task) {
    ASSERT_NE(task, nullptr);
    std::thread platformThread([&] { task->Fail(); });
    platformThread.join();
    rt.Step(kDelta);
  }
  // Code 1 marks a region where the check is mandatory. An empty entry is passed over: {nullopt,
  // 1} is mandatory, while {nullopt, 2} is not.
  platform::AgeFeaturesResult Features(std::vector<std::optional<int>> codes) { return {std::move(codes)}; }
};

// Holds the storage that outlives a run. Two runs built one after the other on the same folder act
// as a restart of the game with its preferences kept.
struct Device {
  engine::testing::ScratchFolder scratch;
};

// An upper bound of 12 or less means Child even without a lower bound. A lower bound alone gives
// Minor below 18, even at 5, and Adult at 18. An upper bound of 20 alone proves nothing, so the
// tier stays Unknown.
TEST(AgeDecisionRules, TiersFromTheBounds) {
  const std::vector<std::tuple<std::optional<int>, std::optional<int>, AgeTier>> cases = {
      {0, 12, AgeTier::Child},           {13, 15, AgeTier::Minor},          {18, std::nullopt, AgeTier::Adult},
      {std::nullopt, 20, AgeTier::Unknown}, {5, std::nullopt, AgeTier::Minor}, {std::nullopt, 10, AgeTier::Child},
      {17, std::nullopt, AgeTier::Minor},
  };
  for (const auto& [lower, upper, tier] : cases)
    EXPECT_EQ(AgeDecision::TierFromBounds(lower, upper), tier) << lower.value_or(-1) << " " << upper.value_or(-1);
}

// Each row is resolved with a lower bound of 20, a cached Minor tier and a cached flag of false.
// Adult can therefore come only from the bounds and Minor only from the cache, which shows the
// source of each result.
TEST(AgeDecisionRules, TheRoundsOutcomeAgainstTheCachedAnswer) {
  using R = AgeDecision::Result;
  // With the region unknown the cached pair is returned untouched, whatever the status. A region
  // known not to be mandatory drops the cached tier to Unknown even when bounds were shared. In a
  // mandatory region a refusal also drops it, but Error and NotAsked keep it.
  const std::vector<std::tuple<std::optional<bool>, AgeShareStatus, R>> cases = {
      {std::nullopt, AgeShareStatus::Shared, {AgeTier::Minor, false}},
      {false, AgeShareStatus::Shared, {AgeTier::Unknown, false}},
      {true, AgeShareStatus::NotShared, {AgeTier::Unknown, true}},
      {true, AgeShareStatus::Declined, {AgeTier::Unknown, true}},
      {true, AgeShareStatus::VerificationRequired, {AgeTier::Unknown, true}},
      {true, AgeShareStatus::Shared, {AgeTier::Adult, true}},
      {true, AgeShareStatus::Error, {AgeTier::Minor, true}},
      {true, AgeShareStatus::NotAsked, {AgeTier::Minor, true}},
  };
  for (const auto& [mandatory, status, expected] : cases)
    EXPECT_EQ(AgeDecision::Resolve(mandatory, status, 20, std::nullopt, AgeTier::Minor, false), expected)
        << static_cast<int>(status);
}

TEST(AgeAssuranceRound, SwitchedOffRemotelyNobodyIsRestrictedAndTheAdsAreKickedOnce) {
  Device device;
  GameRun run(device.scratch.path());
  auto& config = run.rt.CreateObject("RemoteConfig").AddComponent<game::RemoteConfigManager>();
  // Set before the first frame, so the very first Begin already sees the switch. Otherwise a
  // platform round would start and the empty call list below would not hold.
  config.initialized = true;
  platform::RemoteConfig::StandIn().SetApplied(AgeAssurance::SWITCH_KEY, false);
  auto& ads = run.rt.CreateObject("Ads").AddComponent<game::MultiAdManager>();
  run.Frame();
  EXPECT_TRUE(AgeAssurance::IsResolved());
  EXPECT_EQ(AgeAssurance::Tier(), AgeTier::Unknown);
  EXPECT_FALSE(AgeAssurance::IsRestricted());
  EXPECT_FALSE(AgeAssurance::IsChild());
  EXPECT_EQ(run.changes, 1);
  EXPECT_TRUE(run.bridge.calls.empty());
  // Four frames in all have now called Begin, and the ads must still have been started a single
  // time.
  for (int i = 0; i < 3; ++i) run.Frame();
  EXPECT_EQ(ads.initializeAdmobCalls, 1);
}

TEST(AgeAssuranceRound, AStoredChildIsResolvedBeforeThePlatformAnswers) {
  Device device;
  GameRun run(device.scratch.path());
  // The stored number for Child is 3; Minor is stored as 2, as the mandatory region test shows.
  GamePrefs::SaveInt(GamePrefKey::AGE_TIER, 3);
  run.Frame();
  EXPECT_TRUE(AgeAssurance::IsResolved());
  EXPECT_TRUE(AgeAssurance::IsChild());
  EXPECT_TRUE(AgeAssurance::IsRestricted());
  // The stored tier only bridges the wait. A new round still starts in the same frame, so the
  // platform can correct an outdated answer.
  EXPECT_EQ(run.bridge.calls, (std::vector<std::string>{"SDK_INT", "create", "getApplicableAgeFeatures"}));
}

TEST(AgeAssuranceRound, AMandatoryRegionAsksThenReadsTheBounds) {
  Device device;
  GameRun run(device.scratch.path());
  // This does two jobs: the cool-down is long over, so the prompt is allowed, and the key exists,
  // so its removal after a shared answer can be observed.
  GamePrefs::SaveLong(GamePrefKey::AGE_LAST_DECLINE_TICKS, 1);  // long ago
  run.Frame();
  EXPECT_FALSE(AgeAssurance::IsResolved());
  run.Answer(run.bridge.features, run.Features({std::nullopt, 1}));
  EXPECT_TRUE(AgeAssurance::MandatoryRegion());  // known before any prompt
  EXPECT_TRUE(AgeAssurance::PromptInFlight());
  EXPECT_TRUE(AgeAssurance::IsRestricted());  // unknown tier in a mandatory region
  EXPECT_FALSE(AgeAssurance::IsChild());
  // Status 1 means shared, and only then does the client go on to request the bounds. The signals
  // task answered next exists because of this step.
  run.Answer(run.bridge.access, platform::AgeAccessResult{1});
  EXPECT_FALSE(AgeAssurance::PromptInFlight());
  // A lower bound of 13 without an upper one gives Minor, which is stored as 2.
  run.Answer(run.bridge.signals, platform::AgeSignalsResult{13, std::nullopt});
  EXPECT_TRUE(AgeAssurance::IsResolved());
  EXPECT_EQ(AgeAssurance::Tier(), AgeTier::Minor);
  EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::AGE_TIER, -1), 2);
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::AGE_MANDATORY_REGION, false));
  EXPECT_FALSE(GamePrefs::HasKey(GamePrefKey::AGE_LAST_DECLINE_TICKS));
  EXPECT_EQ(run.bridge.calls, (std::vector<std::string>{"SDK_INT", "create", "getApplicableAgeFeatures",
                                                        "requestAgeSignalsAccess", "checkAgeSignals"}));
  EXPECT_EQ(game::AndroidAgeSignalsClient::LiveProxyCount(), 0u);
}

// An empty access or signals field means the round ends before that step, so the loop must not
// answer it. The last field separates an Unknown that was really determined, and is stored, from a
// failed reading, which leaves the stored tier alone.
TEST(AgeAssuranceRound, EachPlatformOutcomeGivesItsTierAndFlag) {
  struct Case {
    const char* name;
    int sdk;
    std::vector<std::optional<int>> features;
    std::optional<platform::AgeAccessResult> access;
    std::optional<platform::AgeSignalsResult> signals;
    AgeTier tier;
    bool mandatory;
    bool tierStored;
  };
  const std::vector<Case> cases = {
      {"old API level", 23, {}, {}, {}, AgeTier::Unknown, false, true},
      {"not mandatory", 34, {std::nullopt, 2}, {}, {}, AgeTier::Unknown, false, true},
      {"not shared", 34, {1}, platform::AgeAccessResult{2}, {}, AgeTier::Unknown, true, true},
      {"verification", 34, {1}, platform::AgeAccessResult{3}, {}, AgeTier::Unknown, true, true},
      {"no status", 34, {1}, platform::AgeAccessResult{}, {}, AgeTier::Unknown, true, false},
      {"no lower bound", 34, {1}, platform::AgeAccessResult{1}, platform::AgeSignalsResult{}, AgeTier::Unknown, true, true},
      {"child", 34, {1}, platform::AgeAccessResult{1}, platform::AgeSignalsResult{0, 12}, AgeTier::Child, true, true},
      {"unreadable bounds", 34, {1}, platform::AgeAccessResult{1}, platform::AgeSignalsResult{18, {}, true},
       AgeTier::Unknown, true, false},
  };
  for (const Case& c : cases) {
    // A new folder for each row keeps a tier stored by one case from becoming the cached answer of
    // the next.
    Device device;
    GameRun run(device.scratch.path());
    run.bridge.sdkInt = c.sdk;
    run.Frame();
    // At API level 23 the client stops after reading the level, so there is no features task to
    // answer and the helper's assertion would fail.
    if (c.sdk >= 24) run.Answer(run.bridge.features, run.Features(c.features));
    if (c.access) run.Answer(run.bridge.access, *c.access);
    if (c.signals) run.Answer(run.bridge.signals, *c.signals);
    EXPECT_TRUE(AgeAssurance::IsResolved()) << c.name;
    EXPECT_EQ(AgeAssurance::Tier(), c.tier) << c.name;
    EXPECT_EQ(AgeAssurance::MandatoryRegion(), c.mandatory) << c.name;
    EXPECT_EQ(GamePrefs::HasKey(GamePrefKey::AGE_TIER), c.tierStored) << c.name;
    EXPECT_FALSE(AgeAssurance::PromptInFlight()) << c.name;
    if (c.sdk < 24) {
      EXPECT_EQ(run.bridge.calls, std::vector<std::string>{"SDK_INT"}) << c.name;
    }
  }
}

TEST(AgeAssuranceRound, DecliningInAMandatoryRegionIsStoredAndTheNextStartDoesNotAsk) {
  Device device;
  {
    // The inner scope ends the first run before the second opens the same folder, as a real
    // restart would.
    GameRun run(device.scratch.path());
    run.Frame();
    run.Answer(run.bridge.features, run.Features({1}));
    run.Answer(run.bridge.access, platform::AgeAccessResult{2});
    EXPECT_EQ(AgeAssurance::Tier(), AgeTier::Unknown);
    EXPECT_TRUE(AgeAssurance::MandatoryRegion());
    EXPECT_TRUE(GamePrefs::HasKey(GamePrefKey::AGE_LAST_DECLINE_TICKS));
  }
  // Ticks are 100 nanoseconds, so one day is 24 * 3600 * 10,000,000 = 864,000,000,000 of them.
  // That lies well inside the seven days in which the player is not asked again.
  GameRun next(device.scratch.path());
  // A day later.
  next.rt.manualClock()->SetUtcTicks(GamePrefs::LoadLong(GamePrefKey::AGE_LAST_DECLINE_TICKS, 0) + 864'000'000'000LL);
  next.Frame();
  EXPECT_TRUE(AgeAssurance::IsResolved());  // the stored answer
  EXPECT_TRUE(AgeAssurance::IsRestricted());
  // The region is still queried during the cool-down; only the prompt is left out.
  next.Answer(next.bridge.features, next.Features({1}));
  EXPECT_EQ(next.bridge.access, nullptr);  // not asked again within seven days
  EXPECT_FALSE(AgeAssurance::PromptInFlight());
  EXPECT_TRUE(AgeAssurance::MandatoryRegion());
  EXPECT_EQ(AgeAssurance::Tier(), AgeTier::Unknown);
}

TEST(AgeAssuranceRound, AnAnswerOfAnOlderRoundChangesNothing) {
  Device device;
  GameRun run(device.scratch.path());
  run.Frame();
  // Every callback carries the number of the round that started it, and one below the current
  // number belongs to a round already replaced.
  const int stale = AgeAssurance::Generation() - 1;
  AgeAssurance::SetPromptInFlight(stale, true);
  AgeAssurance::OnMandatoryKnown(stale, true);
  // If it were accepted, a lower bound of 30 would settle the check as Adult and raise a change,
  // so the checks below would notice.
  AgeAssurance::OnClientResult(stale, true, AgeShareStatus::Shared, 30, std::nullopt);
  EXPECT_FALSE(AgeAssurance::PromptInFlight());
  EXPECT_FALSE(AgeAssurance::IsResolved());
  EXPECT_FALSE(AgeAssurance::MandatoryRegion());
  EXPECT_EQ(run.changes, 0);
}

TEST(AgeAssuranceRound, WithoutAnAnswerTheCheckSettlesWithinFourSeconds) {
  Device device;
  GameRun run(device.scratch.path());
  run.Frame();
  // Measured after the frame that began the check, hence the one-frame tolerance on both sides:
  // 3.984375 to 4.015625 seconds pass. The ten-second limit keeps the loop from running forever if
  // the check never settles.
  const double first = run.rt.realtimeSinceStartup();
  while (!AgeAssurance::IsResolved() && run.rt.realtimeSinceStartup() - first < 10.0) run.Frame();
  const double waited = run.rt.realtimeSinceStartup() - first;
  EXPECT_GE(waited, 4.0 - kDelta);
  EXPECT_LE(waited, 4.0 + kDelta);
  EXPECT_EQ(AgeAssurance::Tier(), AgeTier::Unknown);
  EXPECT_EQ(run.changes, 1);
}

TEST(AgeAssuranceRound, SwitchedOffWhileThePromptIsOpenTheLateAnswerIsIgnored) {
  Device device;
  GameRun run(device.scratch.path());
  // Present but not yet initialized, so the switch cannot stop the first round and the prompt gets
  // opened.
  auto& config = run.rt.CreateObject("RemoteConfig").AddComponent<game::RemoteConfigManager>();
  run.Frame();
  run.Answer(run.bridge.features, run.Features({1}));
  ASSERT_TRUE(AgeAssurance::PromptInFlight());
  // The remote configuration finishes loading after the check began, with the switch off, and
  // announces the load.
  config.initialized = true;
  platform::RemoteConfig::StandIn().SetApplied(AgeAssurance::SWITCH_KEY, false);
  // The effect is checked without a step in between: raising the event must close the prompt and
  // settle the check at once.
  config.ConfigurationLoaded.Raise();
  EXPECT_FALSE(AgeAssurance::PromptInFlight());
  EXPECT_TRUE(AgeAssurance::IsResolved());
  EXPECT_FALSE(AgeAssurance::IsRestricted());
  // The task of the abandoned round can still complete. Its result must neither bring back the
  // mandatory flag nor start a cool-down.
  run.Answer(run.bridge.access, platform::AgeAccessResult{3});
  EXPECT_FALSE(AgeAssurance::MandatoryRegion());
  EXPECT_FALSE(GamePrefs::HasKey(GamePrefKey::AGE_LAST_DECLINE_TICKS));
  // A later load with the switch on asks the platform again.
  const std::size_t callsBefore = run.bridge.calls.size();
  platform::RemoteConfig::StandIn().SetApplied(AgeAssurance::SWITCH_KEY, true);
  config.ConfigurationLoaded.Raise();
  EXPECT_GT(run.bridge.calls.size(), callsBefore);
}

TEST(AgeAssuranceRound, APlatformFailureEndsTheRoundWithTheCachedAnswer) {
  Device device;
  GameRun run(device.scratch.path());
  run.bridge.managerFails = true;
  engine::LogCapture log;
  run.Frame();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "AgeSignals: start failed: no activity"));
  // The failure happens while the round is being started, so the check settles within the same
  // frame and does not wait for the four-second limit. No tier is stored.
  EXPECT_TRUE(AgeAssurance::IsResolved());
  EXPECT_FALSE(GamePrefs::HasKey(GamePrefKey::AGE_TIER));
}

TEST(AgeAssuranceRound, AFailedPromptClosesItAndKeepsTheMandatoryFlag) {
  Device device;
  GameRun run(device.scratch.path());
  run.Frame();
  run.Answer(run.bridge.features, run.Features({1}));
  // A failure is not a refusal: no decline time is written, so the cool-down does not begin. The
  // flag learned from the features answer survives.
  run.Fail(run.bridge.access);
  EXPECT_FALSE(AgeAssurance::PromptInFlight());
  EXPECT_TRUE(AgeAssurance::IsResolved());
  EXPECT_TRUE(AgeAssurance::MandatoryRegion());
  EXPECT_FALSE(GamePrefs::HasKey(GamePrefKey::AGE_LAST_DECLINE_TICKS));
  EXPECT_EQ(game::AndroidAgeSignalsClient::LiveProxyCount(), 0u);
}

}  // namespace
