// The hero's level record: the experience curve, the level events in order, the bounds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "characters/CharacterManager.h"
#include "engine/Engine.h"
#include "platform/services/MobileServices.h"
#include "stats/PlayerLevel.h"
#include "stats/tests/StatTestScene.h"

namespace game {
namespace {

// Drives the hero's level record through its public calls and compares level, experience and
// raised events with fixed values. Most checks are tables whose rows build a new record, apply one
// operation and compare the result. EventLog turns the four events into text lines, so one vector
// comparison covers kind, order and amounts. The achievement test adds a scene with a hero,
// because unlocking depends on more than the record itself.
TEST(PlayerLevel, ExperienceCurve) {
  struct Row {
    int level;
    // Follows 200 x level x level: level 3 needs 200 x 9 = 1800, level 10 needs 200 x 100 = 20000.
    int toNext;  // GetExpRequiredForNextLevel
    // The cost of the step into this level, not a running total: level 3 gives 800, which is what
    // level 2 needs, and not 200 + 800. Level 1 has no step before it and gives 0.
    int toReach;  // GetExpRequiredForLevel
  };
  const Row rows[] = {{1, 200, 0}, {2, 800, 200}, {3, 1800, 800}, {10, 20000, 16200}, {99, 1960200, 1920800}};
  for (const Row& r : rows) {
    EXPECT_EQ(PlayerLevel::GetExpRequiredForNextLevel(r.level), r.toNext) << "level " << r.level;
    EXPECT_EQ(PlayerLevel::GetExpRequiredForLevel(r.level), r.toReach) << "level " << r.level;
  }
}

// Records every event of a level record as a line of text, in order.
struct EventLog {
  std::vector<std::string> lines;
  // The handlers capture this, so the log must stay at its address and outlive the last event the
  // record raises; a copied log would receive nothing.
  explicit EventLog(PlayerLevel& level) {
    level.OnEntityExpGain.Add([this](PlayerLevel*, const RPGExpGainEventArgs& a) {
      lines.push_back("gain " + std::to_string(a.ExpGained));
    });
    level.OnEntityLevelUp.Add([this](PlayerLevel* sender, const RPGLevelChangeEventArgs& a) {
      // Marks whether the record passed itself as sender; the other three handlers ignore that
      // argument.
      lines.push_back("up " + std::to_string(a.NewLevel) + "<" + std::to_string(a.OldLevel) +
                      (sender ? " with sender" : ""));
    });
    level.OnEntityLevelDown.Add([this](PlayerLevel*, const RPGLevelChangeEventArgs& a) {
      lines.push_back("down " + std::to_string(a.NewLevel) + "<" + std::to_string(a.OldLevel));
    });
    level.OnEntityLevelChange.Add([this](PlayerLevel*, const RPGLevelChangeEventArgs& a) {
      lines.push_back("change " + std::to_string(a.NewLevel) + "<" + std::to_string(a.OldLevel));
    });
  }
};

TEST(PlayerLevel, EventsOfExperienceOperations) {
  engine::Runtime rt;
  struct Case {
    const char* name;
    int startLevel;
    int startExp;
    std::function<void(PlayerLevel&)> act;
    int level;
    int exp;
    std::vector<std::string> events;
  };
  // Each level taken raises its own up or down event, while change comes once with the outermost
  // levels: 1000 points pay 200 and then 800, giving two ups and a single "change 3<1". SetLevel
  // raises change without an up. At level 99, 1960100 + 500 passes the 1960200 limit, so
  // experience falls back to 1920800, though the gain event still reports 500. Going down from 3
  // to 2 adds 200: -100 + 200 = 100.
  const Case cases[] = {
      {"exactly one level", 1, 0, [](PlayerLevel& l) { l.ModifyExp(200); }, 2, 0, {"gain 200", "up 2<1", "change 2<1"}},
      {"one short", 1, 0, [](PlayerLevel& l) { l.ModifyExp(199); }, 1, 199, {"gain 199"}},
      {"two levels at once", 1, 0, [](PlayerLevel& l) { l.ModifyExp(1000); }, 3, 0,
       {"gain 1000", "up 2<1", "up 3<2", "change 3<1"}},
      {"capped at the maximum", 99, 1960100, [](PlayerLevel& l) { l.ModifyExp(500); }, 99, 1920800, {"gain 500"}},
      {"SetLevel clears the experience", 1, 150, [](PlayerLevel& l) { l.SetLevel(5); }, 5, 0,
       {"gain -150", "change 5<1"}},
      {"negative experience steps down", 3, 0, [](PlayerLevel& l) { l.SetCurrentExp(-100); }, 2, 100,
       {"gain -100", "down 2<3", "change 2<3"}},
      {"never below level 1", 1, 0, [](PlayerLevel& l) { l.SetCurrentExp(-100); }, 1, 0, {"gain -100"}},
      {"a level without experience", 4, 30, [](PlayerLevel& l) { l.IncreaseCurrentLevel(); }, 5, 30,
       {"up 5<4", "change 5<4"}},
  };
  for (const Case& c : cases) {
    PlayerLevel level;
    level.SetLevelValue(c.startLevel);
    level.SetExpCurrentValue(c.startExp);
    level.Init();
    // Attached after the start values and Init, so that setup leaves no lines in the log.
    EventLog log(level);
    c.act(level);
    EXPECT_EQ(level.Level(), c.level) << c.name;
    EXPECT_EQ(level.ExpCurrent(), c.exp) << c.name;
    EXPECT_EQ(level.ExpRequire(), PlayerLevel::GetExpRequiredForNextLevel(c.level)) << c.name;
    EXPECT_EQ(log.lines, c.events) << c.name;
  }
}

TEST(PlayerLevel, ExperiencePercent) {
  PlayerLevel level;
  level.SetExpCurrentValue(50);
  // A new record stands at level 1, so 50 of 200 is a quarter.
  EXPECT_FLOAT_EQ(level.CurrentExpPercent(), 0.25f);
  level.SetExpCurrentValue(-10);
  EXPECT_FLOAT_EQ(level.CurrentExpPercent(), 0.0f);
  level.SetLevelValue(99);
  level.SetExpCurrentValue(5);
  // At the maximum level the fraction is a fixed 0.99, whatever the experience; 5 of 1960200 would
  // be almost zero.
  EXPECT_FLOAT_EQ(level.CurrentExpPercent(), 0.99f);
}

TEST(PlayerLevel, AchievementsOnlyWithLevelUpListeners) {
  test::StatScene scene;
  auto& hero = scene.AddHero<WardenCharacter>();
  hero.hardcore = true;
  auto& services = platform::MobileServices::StandIn();
  engine::LogCapture log;

  PlayerLevel silent;
  silent.SetLevelValue(9);
  silent.IncreaseCurrentLevel();  // no level-up handler: nothing unlocked, nothing logged
  EXPECT_TRUE(services.unlockedAchievements().empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Info), 0);

  PlayerLevel level;
  level.OnEntityLevelUp.Add([](PlayerLevel*, const RPGLevelChangeEventArgs&) {});
  level.SetLevelValue(9);
  level.IncreaseCurrentLevel();  // 10
  // SetLevel raises no level-up event, so the jump from 10 to 97 unlocks nothing and also clears
  // the experience for the next step.
  level.SetLevel(97);
  // Pays for 97 to 98 and 98 to 99 exactly, 1881800 + 1920800. Reaching 99 with a hardcore hero
  // unlocks two achievements, the hardcore one first.
  level.ModifyExp(PlayerLevel::GetExpRequiredForNextLevel(97) + PlayerLevel::GetExpRequiredForNextLevel(98));
  const std::vector<std::string> expected = {"LEVEL_10_REACHED", "MAX_LEVEL_HARDCORE_REACHED", "LEVEL_99_REACHED"};
  EXPECT_EQ(services.unlockedAchievements(), expected);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "OnEntityLevelUp 1"));
}

}  // namespace
}  // namespace game
