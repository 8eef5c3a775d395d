// The self-check host itself: a quiet start whatever its switches say, the checks that only say
// they were skipped, its embedded saves, and the small UI focus check.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "selfchecks/GameDataTest.h"
#include "selfchecks/SelectionTest.h"
#include "selfchecks/SelfCheckRunners.h"
#include "session/GameSave.h"

namespace game {
namespace {

using engine::LogLevel;

// Each switch is first seen to be off by default and then turned on, before any frame has run. The
// three frames that follow would show any work the switches started, as log lines or gem
// operations.
TEST(SelfCheckHost, StartsQuietlyWithEverySwitchOn) {
  engine::Runtime rt;
  engine::LogCapture log;
  GameDataTest& host = rt.CreateObject("GameDataTest").AddComponent<GameDataTest>();
  EXPECT_TRUE(host.restoreOriginalStateAfterTest);
  for (bool* flag : {&host.runSharedDataMechanicsTestOnStart, &host.runPlayerSaveMechanicsTestOnStart,
                     &host.runCloudIntegrityTestOnStart, &host.runLeaderboardSeason2RegressionTestsOnStart,
                     &host.runItemSeedRegressionTestsOnStart, &host.runMinimapBoundsRegressionTestsOnStart}) {
    EXPECT_FALSE(*flag);
    *flag = true;
  }
  // Drops whatever creating the host logged, so that the empty log below speaks only of the
  // frames.
  log.Clear();
  rt.StepFrames(3, 0.02f);
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_TRUE(host.gemOperations1().empty());
  EXPECT_TRUE(host.gemOperations2().empty());
}

TEST(SelfCheckHost, ChecksOfOtherBuildsOnlySayTheyWereSkipped) {
  engine::Runtime rt;
  GameDataTest& host = rt.CreateObject("GameDataTest").AddComponent<GameDataTest>();
  const std::string dev = " Skipped - only available in Editor and Development builds.";
  struct Row {
    std::function<void()> run;
    std::string line;
  };
  // Checks that have both a host method and a runner of their own must give the same text either
  // way. The lambdas hold the host by reference, which is fine because the rows are used up inside
  // this test.
  const Row rows[] = {
      {[&] { host.RunMinimapBoundsRegressionTests(); }, "[MINIMAP_BOUNDS_TEST]" + dev},
      {[&] { MinimapBoundsRegressionTestRunner::Run(host); }, "[MINIMAP_BOUNDS_TEST]" + dev},
      {[&] { host.RunSharedDataMechanicsSmokeTest(); }, "[SHARED_SMOKE]" + dev},
      {[&] { SharedDataMechanicsSmokeTestRunner::Run(host, true); }, "[SHARED_SMOKE]" + dev},
      {[&] { host.RunPlayerSaveMechanicsSmokeTest(); }, "[PLAYER_SAVE_SMOKE]" + dev},
      {[&] { PlayerSaveMechanicsSmokeTestRunner::Run(host, false); }, "[PLAYER_SAVE_SMOKE]" + dev},
      {[&] { host.RunCloudIntegritySmokeTest(); }, "[CLOUD_INTEGRITY] Skipped - only available in iOS development builds."},
  };
  for (const Row& row : rows) {
    engine::LogCapture log;
    row.run();
    // Stops the test when nothing was logged, since the next lines read entry 0.
    ASSERT_EQ(log.Entries().size(), 1u) << row.line;
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Entries()[0].text, row.line);
  }
  // Seed and scenario count together fix which random scenarios are generated, so changing either
  // changes what is covered.
  EXPECT_EQ(MinimapBoundsRegressionTestRunner::RANDOM_FUZZ_SEED, 91731);
  EXPECT_EQ(MinimapBoundsRegressionTestRunner::RANDOM_FUZZ_SCENARIOS, 40);
}

// Eleven saves of invented characters: the old versions in Base64 without location and hardcore
// flag in their names, version 16 as digit text (three digits a byte, whole cipher blocks).
TEST(SelfCheckHost, EmbeddedSavesFollowTheSaveNaming) {
  engine::Runtime rt;
  GameDataTest& host = rt.CreateObject("GameDataTest").AddComponent<GameDataTest>();
  std::set<std::string> names;
  std::multiset<int> versions;
  for (const GameDataTest::SaveFixture& fixture : host.saveFixtures()) {
    SCOPED_TRACE(fixture.fileName);
    std::optional<GameSave::SaveFilenameData> parsed;
    // A fatal assertion is needed here: the parsed value is dereferenced below and is empty if the
    // name was refused.
    ASSERT_TRUE(GameSave::TryParseFileName(fixture.fileName, parsed));
    EXPECT_TRUE(fixture.fileName.ends_with(".save"));
    names.insert(parsed->characterName);
    versions.insert(parsed->dataVersion);
    // Sorts the fixtures by format. Digit text takes three digits a byte, so a 16-byte cipher
    // block fills 48 characters and any whole number of blocks leaves no remainder.
    if (parsed->dataVersion > 7) {
      EXPECT_EQ(fixture.content.find_first_not_of("0123456789"), std::string::npos);
      EXPECT_EQ(fixture.content.size() % 48, 0u);
    } else {
      // Position 0 means that the very first character is not a digit, which is enough to tell
      // these saves from digit text. Five underscores make six name parts, two fewer than in
      // Yarrow_1_50_6_3_16_1_1.save with its seven.
      EXPECT_EQ(fixture.content.find_first_not_of("0123456789"), 0u);
      EXPECT_EQ(std::count(fixture.fileName.begin(), fixture.fileName.end(), '_'), 5);
    }
  }
  // Eleven different names rule out a character used twice. The multiset keeps repeats, so it also
  // fixes how many saves each version has: one each of 1, 2 and 5, and eight of 16.
  EXPECT_EQ(names.size(), 11u);
  EXPECT_EQ(versions, (std::multiset<int>{1, 2, 5, 16, 16, 16, 16, 16, 16, 16, 16}));
}

TEST(SelectionCheck, WithoutAButtonItComplainsOnceAndReactsToNothing) {
  engine::Runtime rt;
  engine::LogCapture log;
  rt.CreateObject("SelectionTest").AddComponent<SelectionTest>();
  // Several frames are stepped on purpose: a complaint made every frame would show up as more than
  // one entry.
  rt.StepFrames(3, 0.02f);
  EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Button not assigned in the inspector!"});
  EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(SelectionCheck, LogsClicksAndTheButtonLosingFocus) {
  engine::Runtime rt;
  engine::ui::EventSystem& events = rt.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
  engine::SceneObject& buttonObject = rt.CreateObject("Button");
  engine::ui::Button& button = buttonObject.AddComponent<engine::ui::Button>();
  SelectionTest& check = buttonObject.AddComponent<SelectionTest>();
  // The button is assigned before the first frame, because a check without one logs an error
  // instead of reacting.
  check.button = engine::Ref<engine::ui::Button>(&button);
  engine::SceneObject& other = rt.CreateObject("Other");
  rt.StepFrames(1, 0.02f);
  engine::LogCapture log;
  button.onClick.Raise();
  // The button has to hold the focus before it can lose it; selecting it adds no line of its own
  // to the expected list.
  events.SetSelectedGameObject(&buttonObject);
  events.SetSelectedGameObject(&other);  // focus leaves the button
  EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"Button Clicked!", "Button Deselected!"}));
  // A deselect that names another object is not the button's.
  log.Clear();
  check.OnDeselect(SelectionTest::DeselectEventData{&other});
  EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace game
