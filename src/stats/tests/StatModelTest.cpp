// The generic stat model: the modifier chain, limits and truncation, vitals and linkers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "stats/RPGStat.h"

namespace game {
namespace {

// The worked chain: base 100, one modifier of each kind changed one at a time, each change
// recomputing through the modifier's own event.
TEST(StatModel, ModifierChainRecomputesThroughModifierEvents) {
  RPGStatModifiable stat;
  stat.SetStatBaseValue(100);
  auto basePercent = std::make_shared<RPGStatModBasePercent>();
  auto baseAdd = std::make_shared<RPGStatModBaseAdd>();
  auto totalPercent = std::make_shared<RPGStatModTotalPercent>();
  auto totalAdd = std::make_shared<RPGStatModTotalAdd>();
  for (const RPGStatModifierPtr& mod : std::vector<RPGStatModifierPtr>{basePercent, baseAdd, totalPercent, totalAdd})
    stat.AddModifier(mod);
  EXPECT_EQ(stat.StatValue(), 100);

  struct Step {
    RPGStatModifier* mod;
    float value;
    int expected;
  };
  const Step steps[] = {{basePercent.get(), 0.5f, 150},
                        {baseAdd.get(), 100.0f, 250},
                        {totalPercent.get(), 0.5f, 375},
                        {totalAdd.get(), 100.0f, 475}};
  for (const Step& step : steps) {
    step.mod->SetValue(step.value);
    EXPECT_EQ(stat.StatValue(), step.expected) << "after setting a modifier to " << step.value;
  }
}

// Each case: base, limit, modifiers (kind, value) added at once, then one recomputation.
TEST(StatModel, LimitsAndTruncationPerStage) {
  using Kind = RPGStatModifier::Kind;
  struct Mod {
    Kind kind;
    float value;
  };
  struct Case {
    const char* name;
    int base;
    int limit;
    std::vector<Mod> mods;
    int expected;
  };
  const Case cases[] = {
      {"no limit", 1000, -1, {}, 1000},
      {"limit caps the base on write", 100, 75, {}, 75},
      {"base-add of 0.9 adds nothing", 10, -1, {{Kind::BaseAdd, 0.9f}}, 10},
      {"base-add of -0.9 takes nothing", 10, -1, {{Kind::BaseAdd, -0.9f}}, 10},
      {"base-percent 0.25 of 10 adds 2", 10, -1, {{Kind::BasePercent, 0.25f}}, 12},
      {"negative values stay negative", 10, -1, {{Kind::TotalAdd, -30.0f}}, -20},
      // The total kinds see the limited value after the base modifiers: half of 100, capped again.
      {"total-percent acts after the limit", 90, 100, {{Kind::BaseAdd, 20.0f}, {Kind::TotalPercent, 0.5f}}, 100},
      {"two of a kind add up before truncating", 10, -1, {{Kind::BaseAdd, 0.6f}, {Kind::BaseAdd, 0.6f}}, 11},
  };
  for (const Case& c : cases) {
    struct LimitedStat : RPGStatModifiable {
      LimitedStat(int limit, int base) { InitStat("Test", limit, base); }
    } stat(c.limit, c.base);
    for (const Mod& m : c.mods) {
      RPGStatModifierPtr mod;
      switch (m.kind) {
        case Kind::BaseAdd: mod = std::make_shared<RPGStatModBaseAdd>(m.value); break;
        case Kind::BasePercent: mod = std::make_shared<RPGStatModBasePercent>(m.value); break;
        case Kind::TotalAdd: mod = std::make_shared<RPGStatModTotalAdd>(m.value); break;
        case Kind::TotalPercent: mod = std::make_shared<RPGStatModTotalPercent>(m.value); break;
      }
      stat.AddModifier(mod);
    }
    stat.UpdateModifiers();
    EXPECT_EQ(stat.StatValue(), c.expected) << c.name;
  }
}

TEST(StatModel, CachedModifierValueGoesStaleUntilRecomputed) {
  RPGStatModifiable stat;
  stat.SetStatBaseValue(100);
  auto percent = stat.AddModifierBasePercent(0.5f);
  EXPECT_EQ(stat.StatValue(), 150);
  stat.SetStatBaseValue(200);  // the old modifier value (50) stays until recomputed
  EXPECT_EQ(stat.StatValue(), 250);
  stat.UpdateModifiers();
  EXPECT_EQ(stat.StatValue(), 300);

  stat.ClearModifiers();  // keeps the cached part until the next recomputation
  EXPECT_FALSE(stat.HasModifiers());
  EXPECT_EQ(stat.StatValue(), 300);
  stat.UpdateModifiers();
  EXPECT_EQ(stat.StatValue(), 200);
  // A cleared modifier no longer drives the stat.
  percent->SetValue(1.0f);
  EXPECT_EQ(stat.StatValue(), 200);
}

TEST(StatModel, SameModifierTwiceCountsTwiceAndIsRemovedOnceAtATime) {
  RPGStatModifiable stat;
  auto add = std::make_shared<RPGStatModBaseAdd>(5.0f);
  stat.AddModifierAndUpdate(add);
  stat.AddModifierAndUpdate(add);
  EXPECT_EQ(stat.StatValue(), 10);
  stat.RemoveModifierAndUpdate(add);
  EXPECT_EQ(stat.StatValue(), 5);
  EXPECT_TRUE(stat.HasModifier(add));
  stat.RemoveModifierAndUpdate(add);
  EXPECT_FALSE(stat.HasModifier(add));
  EXPECT_EQ(stat.StatValue(), 0);
  stat.AddModifierAndUpdate(nullptr);  // ignored
  EXPECT_FALSE(stat.HasModifiers());
}

TEST(StatModel, ModifierOutlivesTheStatItWasOn) {
  auto mod = std::make_shared<RPGStatModBaseAdd>(1.0f);
  {
    RPGStatModifiable stat;
    stat.AddModifierAndUpdate(mod);
  }
  mod->SetValue(2.0f);  // the dropped stat no longer listens
  EXPECT_TRUE(mod->OnValueChange.Empty());
}

TEST(StatModel, VitalCorrectsItsCurrentValueOnRead) {
  RPGVital vital;
  vital.SetStatBaseValue(100);
  int events = 0;
  vital.OnCurrentValueChange.Add([&](RPGStat*) { ++events; });

  vital.SetStatCurrentValue(150);  // stored unchanged
  EXPECT_EQ(events, 1);
  EXPECT_EQ(vital.StatCurrentValue(), 100);  // and corrected silently on read
  EXPECT_EQ(events, 1);
  vital.SetStatCurrentValue(-5);
  EXPECT_EQ(vital.StatCurrentValue(), 0);
  vital.SetStatCurrentValue(0);  // equal to the corrected value: nothing
  EXPECT_EQ(events, 2);

  events = 0;
  vital.SetCurrentValueToMax();  // not full: the write and the extra announcement
  EXPECT_EQ(events, 2);
  events = 0;
  vital.SetCurrentValueToMax();  // already full: only the extra announcement
  EXPECT_EQ(events, 1);
  EXPECT_EQ(vital.StatCurrentValue(), 100);
}

TEST(StatModel, LinkersFeedAttributesAndChangesPropagate) {
  RPGAttribute source;
  source.SetStatBaseValue(13);
  RPGAttribute target;
  auto linker = std::make_shared<RPGStatLinkerBasic>(&source, 0.25f);
  target.AddLinker(linker);
  EXPECT_EQ(target.StatValue(), 0);  // nothing until the owner updates the linkers
  target.UpdateLinkers();
  EXPECT_EQ(target.StatLinkerValue(), 3);  // 13 x 0.25 = 3.25
  EXPECT_EQ(target.StatBaseValue(), 3);

  // A modifier change on the source flows on by itself through the events.
  auto bonus = source.AddModifierBaseAdd(0.0f);
  bonus->SetValue(7.0f);  // 20 x 0.25
  EXPECT_EQ(target.StatValue(), 5);

  // Own base values raise nothing: the dependants are recomputed explicitly.
  source.SetRealBaseValue(33);
  EXPECT_EQ(target.StatValue(), 5);
  target.UpdateLinkers();
  EXPECT_EQ(target.StatValue(), 10);

  // The level part is part of the base that percent modifiers act on.
  target.ScaleStat(10, nullptr);
  auto percent = target.AddModifierBasePercent(1.0f);
  EXPECT_EQ(target.StatLevelValue(), 10);
  EXPECT_EQ(target.StatValue(), 40);
  EXPECT_EQ(target.GetRealBaseValue(), 0);
}

TEST(StatModel, RemovedLinkerNoLongerFeeds) {
  RPGAttribute source;
  source.SetStatBaseValue(8);
  auto target = std::make_unique<RPGAttribute>();
  auto linker = std::make_shared<RPGStatLinkerBasic>(&source, 1.0f);
  target->AddLinker(linker);
  target->UpdateLinkers();
  EXPECT_EQ(target->StatValue(), 8);
  target->RemoveLinker(linker);
  target->UpdateLinkers();
  EXPECT_EQ(target->StatValue(), 0);
  target.reset();
  source.AddModifierBaseAdd(1.0f);  // no dropped listener is called
  EXPECT_EQ(source.StatValue(), 9);
}

}  // namespace
}  // namespace game
