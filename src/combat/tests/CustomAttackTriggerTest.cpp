// Attack triggers: the hit rule, the chance, the cooldown and when the cooldown starts.
#include <gtest/gtest.h>

#include "combat/CustomAttack.h"
#include "combat/CustomAttackTrigger.h"
#include "engine/Engine.h"
#include "platform/scheduler/Scheduler.h"

namespace {

class Effect : public game::CustomAttackTrigger {
 public:
  int effects = 0;
  bool works = true;
  bool DoEffect() override {
    ++effects;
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

}  // namespace
