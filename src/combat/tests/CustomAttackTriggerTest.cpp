// Attack triggers: the hit rule, the chance, the cooldown and when the cooldown starts.
#include <gtest/gtest.h>

#include <vector>

#include "combat/CustomAttack.h"
#include "combat/CustomAttackTrigger.h"
#include "engine/Engine.h"
#include "platform/scheduler/Scheduler.h"

namespace {

// Counts the runs of a trigger's effect and notes which attack each one saw, with a return value
// the test can set to success or failure. Both tests call Init with a hit's data, then Trigger,
// and read the counters afterwards, one at once and one after a delay.
class Effect : public game::CustomAttackTrigger {
 public:
  int effects = 0;
  bool works = true;
  std::vector<int> seen;  // the damage percentage of the attack each run acted on
  bool DoEffect() override {
    ++effects;
    if (attack) seen.push_back(attack->damagePercentage);
    return works;
  }
};

TEST(AttackTrigger, HitsOnlyChanceAndCooldown) {
  engine::Runtime rt;
  platform::Scheduler::Get();
  auto& t = rt.CreateObject("bleed").AddComponent<Effect>();
  t.completeTrigger = true;
  game::CustomAttack attack;
  struct Case {
    const char* what;
    game::AttackResult result;
    int chance;
    float cooldown;
    bool works;
    int effectsAfter;
    bool cooldownRestarted;
  } cases[] = {
      {"a hit", game::AttackResult::HIT, 100, 0, true, 1, true},
      {"blocked: not a hit", game::AttackResult::BLOCKED, 100, 0, true, 0, false},
      {"broken block counts", game::AttackResult::BLOCK_BROKEN, 100, 0, true, 1, true},
      {"no chance", game::AttackResult::HIT, 0, 0, true, 0, false},
      {"cooling down", game::AttackResult::HIT, 100, 5, true, 0, false},
      {"effect failed: no cooldown", game::AttackResult::HIT, 100, 0, false, 1, false},
  };
  rt.StepSeconds(1, 0.02f);
  for (const auto& c : cases) {
    t.effects = 0;
    // At 1 s on the clock, a last run at 0.5 s is half a second ago: enough for a cooldown of 0,
    // too little for one of 5. The value also serves as a marker, since a restarted cooldown
    // replaces it.
    t.lastTriggeredTime = 0.5f;
    t.precentageChance = c.chance;
    t.cooldownInSec = c.cooldown;
    t.works = c.works;
    t.Init(nullptr, nullptr, &attack, c.result);
    t.Trigger();
    EXPECT_EQ(t.effects, c.effectsAfter) << c.what;
    EXPECT_EQ(t.lastTriggeredTime != 0.5f, c.cooldownRestarted) << c.what;
  }
  t.executeOnlyOnHit = false;
  t.cooldownInSec = 0;
  t.precentageChance = 100;
  t.works = true;
  t.effects = 0;
  t.Init(nullptr, nullptr, &attack, game::AttackResult::PARRIED);
  t.Trigger();
  EXPECT_EQ(t.effects, 1);
}

TEST(AttackTrigger, EachDelayedRunActsOnItsOwnHit) {
  engine::Runtime rt;
  platform::Scheduler::Get();
  auto& t = rt.CreateObject("burn").AddComponent<Effect>();
  t.delayBeforeTrigger = 0.5f;
  game::CustomAttack first, second;
  first.damagePercentage = 100;
  second.damagePercentage = 250;
  rt.StepSeconds(1, 0.02f);
  // The first hit lands at 1.0 s and is due at 1.5 s; the second lands at 1.2 s and is due at 1.7
  // s. Init therefore overwrites the trigger's attack while the first run is still waiting, and
  // that run must keep its own copy, 100 and not 250.
  t.Init(nullptr, nullptr, &first, game::AttackResult::HIT);
  t.Trigger();
  rt.StepSeconds(0.2f, 0.02f);
  t.Init(nullptr, nullptr, &second, game::AttackResult::CRITICAL_HIT);
  t.Trigger();
  first.damagePercentage = 1;  // a change after the hit does not reach its run
  rt.StepSeconds(1, 0.02f);
  EXPECT_EQ(t.seen, (std::vector<int>{100, 250}));
  EXPECT_EQ(t.result, game::AttackResult::CRITICAL_HIT);
}

}  // namespace
