// The stat self-check components, run the way a scene carrying them would run them.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "stats/StatSelfChecks.h"

namespace game {
namespace {

// Runs each self-check component on an object in a bare runtime and compares its info log with the
// expected lines. One step of the runtime is enough for a component to do its work. The whole
// vector is compared, so a missing, extra or reordered line fails the test.
std::vector<std::string> InfoLines(const engine::LogCapture& log) { return log.Texts(engine::LogLevel::Info); }

TEST(StatSelfChecks, ModifierChecksAllPass) {
  engine::Runtime rt;
  // Opened before the component is added, so lines written during creation would count too.
  engine::LogCapture log;
  rt.CreateObject("Checks").AddComponent<RPGTest_StatModifiers>();
  rt.Step(0.02f);
  const std::vector<std::string> expected = {
      "Check[True]: Stat Value 100, Target Value 100", "Check[True]: Stat Value 150, Target Value 150",
      "Check[True]: Stat Value 250, Target Value 250", "Check[True]: Stat Value 375, Target Value 375",
      "Check[True]: Stat Value 475, Target Value 475", "Stat Modifier Test: Passed"};
  EXPECT_EQ(InfoLines(log), expected);
}

TEST(StatSelfChecks, DefaultCollectionWithModifiers) {
  engine::Runtime rt;
  engine::LogCapture log;
  auto& object = rt.CreateObject("Checks");
  // Supplies the stats that the check beside it reads. Both sit on the same object, and the
  // collection is added first.
  object.AddComponent<RPGDefaultStats>();
  object.AddComponent<RPGStatTest>();
  rt.Step(0.02f);
  const std::vector<std::string> expected = {"Stat Health's value is 100", "Stat Health's value is 500"};
  EXPECT_EQ(InfoLines(log), expected);
}

TEST(StatSelfChecks, VitalEventBetweenTheTwoDisplays) {
  engine::Runtime rt;
  engine::LogCapture log;
  auto& object = rt.CreateObject("Checks");
  object.AddComponent<RPGDefaultStats>();
  object.AddComponent<RPGVitalTest>();
  rt.Step(0.02f);
  // The event line stands between the two displays because the handler runs while the current
  // value is being changed. Only the current part moves, from 100 to 25; the maximum stays 100.
  const std::vector<std::string> expected = {"Stat Health's value is 100/100",
                                             "Vital Health's OnStatValueChange event was triggered",
                                             "Stat Health's value is 25/100"};
  EXPECT_EQ(InfoLines(log), expected);
}

TEST(StatSelfChecks, PlayerStatsDump) {
  engine::Runtime rt;
  auto& object = rt.CreateObject("Checks");
  auto& check = object.AddComponent<PlayerStatsTest>();
  auto& stats = object.AddComponent<RPGDefaultStats>();
  // With no stats assigned, the component writes its heading and nothing more, even though a
  // collection sits on the same object.
  check.stats = nullptr;
  engine::LogCapture log;
  rt.Step(0.02f);
  EXPECT_EQ(InfoLines(log), std::vector<std::string>{"PlayerStatsTest"});
  (void)stats;
}

}  // namespace
}  // namespace game
