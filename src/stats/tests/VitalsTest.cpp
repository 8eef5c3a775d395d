// Health, absorb and energy: level growth, regeneration steps, healing, absorb loss and refill,
// energy use and its intervals.
#include <gtest/gtest.h>

#include "session/GameManager.h"
#include "stats/tests/StatTestScene.h"

namespace game {
namespace {

using test::StatScene;

// Growth starts after level 1: the Warden gains 10 a level, so level 10 gives 9 x 10 = 90, while
// the Ranger gains 8 (72) and the Mage 6 (54). Without a character the Warden's rate applies, so
// level 3 gives 2 x 10 = 20.
TEST(HealthVital, LevelPartByClass) {
  StatScene scene;
  auto& warden = scene.AddHero<WardenCharacter>("Warden");
  auto& ranger = scene.AddHero<RangerCharacter>("Ranger");
  auto& mage = scene.AddHero<MageCharacter>("Mage");
  struct Row {
    CustomCharacter* character;
    int level;
    int levelPart;
  };
  const Row rows[] = {{&warden, 1, 0}, {&warden, 10, 90}, {&ranger, 10, 72}, {&mage, 10, 54}, {nullptr, 3, 20}};
  for (const Row& row : rows) {
    Health health;
    health.ScaleStat(row.level, row.character);
    EXPECT_EQ(health.StatLevelValue(), row.levelPart) << "level " << row.level;
  }
}

TEST(HealthVital, RegenerationStep) {
  StatScene scene;
  auto& warden = scene.AddHero<WardenCharacter>("Warden");
  auto& ranger = scene.AddHero<RangerCharacter>("Ranger");
  auto& recovery = scene.AddSkill<CombatRecoverySkill>(ranger, Skill::RANGER__COMBAT_RECOVERY, 2);
  (void)recovery;
  struct Row {
    const char* name;
    PlayerCharacter* character;
    bool transformed;
    bool inCombat;
    int gained;
  };
  // The werewolf form doubles only the fiftieth, not the added 1: 500 / 50 x 2 + 1 = 21 rather
  // than 22. The Ranger's extra point comes from its own full health of 100, not from the 500 of
  // the vital being regenerated.
  const Row rows[] = {
      {"out of combat", &warden, false, false, 11},  // 500 / 50 + 1
      {"werewolf form doubles the step", &warden, true, false, 21},
      {"nothing in combat", &warden, false, true, 0},
      // Combat recovery rank 2: the Ranger's full health 100 / 80 = 1 more, also in combat.
      {"combat recovery", &ranger, false, true, 11 + 1},
  };
  for (const Row& row : rows) {
    Health health;
    health.SetStatBaseValue(500);
    health.SetStatCurrentValue(100);
    // Three rows share the Warden, so both flags are written for each row; otherwise the werewolf
    // form would carry over into the next one.
    row.character->transformed = row.transformed;
    row.character->inCombat = row.inCombat;
    int events = 0;
    health.OnHealingReceived.Add([&](Health*, const HealingReceivedEventArgs* args) {
      // Regeneration announces itself with null arguments, so a listener must check the pointer
      // before reading an amount.
      EXPECT_EQ(args, nullptr);
      ++events;
    });
    health.RegenerateHealth(row.character);
    EXPECT_EQ(health.StatCurrentValue() - 100, row.gained) << row.name;
    EXPECT_EQ(events, row.gained > 0 ? 1 : 0) << row.name;
  }
}

TEST(HealthVital, NoRegenerationWhilePausedOrFull) {
  StatScene scene;
  auto& hero = scene.AddHero<WardenCharacter>();
  Health health;
  int events = 0;
  health.OnHealingReceived.Add([&](Health*, const HealingReceivedEventArgs*) { ++events; });
  health.RegenerateHealth(&hero);  // full
  GameManager::PauseGame();
  // Well below full, so only the pause can explain the missing gain.
  health.SetStatCurrentValue(10);
  health.RegenerateHealth(&hero);
  EXPECT_EQ(health.StatCurrentValue(), 10);
  EXPECT_EQ(events, 0);
  // The pause must end inside the test, as the time scale is checked next and a pause left on
  // could reach later tests. Unpaused play runs at 1.1, not 1.
  GameManager::UnpauseGame();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.1f);
}

TEST(HealthVital, Healing) {
  StatScene scene;
  auto& hero = scene.AddHero<WardenCharacter>();
  Health& health = *hero.Stats()->HealthStat();
  health.SetStatCurrentValue(90);
  int reported = 0;
  // Heal passes real arguments, unlike a regeneration step, so this listener may read them
  // directly.
  health.OnHealingReceived.Add([&](Health*, const HealingReceivedEventArgs* args) { reported = args->HealingReceived; });
  health.Heal(&hero, 50);
  EXPECT_EQ(health.CurrentHealth(), 100);
  EXPECT_EQ(reported, 50);  // the amount asked for, not the amount gained

  reported = 0;
  // The hero's flag decides here, not the health value: 10 points are left, yet the heal is
  // refused and raises no event.
  hero.isAlive = false;
  health.SetStatCurrentValue(10);
  health.Heal(&hero, 50);
  EXPECT_EQ(health.CurrentHealth(), 10);
  EXPECT_EQ(reported, 0);
  health.Heal(nullptr, 50);
  EXPECT_EQ(health.CurrentHealth(), 10);

  Health empty;
  empty.SetStatBaseValue(0);
  empty.SetStatCurrentValue(0);
  EXPECT_FALSE(empty.IsAlive());
}

TEST(AbsorbVital, RemovalShapedByPowerLevelAndItems) {
  struct Row {
    const char* name;
    int powerLevelIndex;
    CustomItemEffect item;
    int amount;
    int removed;
  };
  // The cut is truncated, not the result, so an odd amount loses the larger half: 5 halved removes
  // 3. Both items act on the amount asked for, giving 40 x 0.5 = 20 and 40 x 0.7 = 28.
  const Row rows[] = {
      {"default power level", 2, CustomItemEffect::NONE, 5, 5},
      {"highest power level halves", 17, CustomItemEffect::NONE, 5, 3},  // 5 - trunc(2.5)
      {"absorb damage reduction item", 2, CustomItemEffect::ABSORB_DAMAGE_REDUCTION, 40, 20},
      {"power attack absorb item", 2, CustomItemEffect::POWER_ATTACK_ABSORB, 40, 28},  // 40 x 0.7
      {"nothing removed", 2, CustomItemEffect::NONE, 0, 0},
  };
  for (const Row& row : rows) {
    // A new scene for each row keeps worn items and earlier absorb losses from adding up.
    StatScene scene;
    auto& hero = scene.AddHero<WardenCharacter>();
    scene.rt.StepFrames(10, 0.02f);
    hero.enemyPowerLevelIndex = row.powerLevelIndex;
    if (row.item != CustomItemEffect::NONE)
      hero.equipment->EquipItem(StatScene::EnchantedWith(row.item, CustomSlotType::RING));
    Absorb& absorb = *hero.Stats()->AbsorbStat();
    absorb.AddModifierBaseAdd(100.0f);
    // Starting from a full 100 makes 100 minus the current value the exact loss.
    absorb.SetCurrentValueToMax();
    absorb.RemoveAbsorb(row.amount);
    EXPECT_EQ(100 - absorb.CurrentAbsorb(), row.removed) << row.name;
    EXPECT_EQ(absorb.absorbAmountRemovedSinceLastRegenerate, row.removed) << row.name;
    // A hit time of -1 means no loss yet, and removing 0 must leave it so, or an empty hit would
    // count as a loss.
    EXPECT_EQ(absorb.lastAbsorbHitTime == -1.0f, row.removed == 0) << row.name;
  }
}

TEST(AbsorbVital, DepletedOnceWhenEmptied) {
  StatScene scene;
  auto& hero = scene.AddHero<WardenCharacter>();
  Absorb& absorb = *hero.Stats()->AbsorbStat();
  absorb.AddModifierBaseAdd(30.0f);
  absorb.SetCurrentValueToMax();
  int depleted = 0;
  int reported = 0;
  absorb.OnAbsorbDepleted.Add([&](Absorb*, const AbsorbDepletedEventArgs& a) {
    ++depleted;
    reported = a.AbsorbAmountRemovedSinceLastRegenerate;
  });
  absorb.RemoveAbsorb(50);
  EXPECT_EQ(absorb.CurrentAbsorb(), 0);
  EXPECT_EQ(depleted, 1);
  // The running total counts the whole 50 asked for, not just the 30 that were there.
  EXPECT_EQ(reported, 50);
  absorb.RemoveAbsorb(10);  // already empty
  EXPECT_EQ(depleted, 1);
  // The share stays at 1 even though more was removed than the full value of 30.
  EXPECT_FLOAT_EQ(absorb.RemovedAbsorbPercentModifier(), 1.0f);
}

TEST(AbsorbVital, RegenerationWaitsAfterALoss) {
  StatScene scene;
  auto& hero = scene.AddHero<WardenCharacter>();
  scene.rt.Step(0.02f);
  Absorb absorb;  // apart from the hero's own, which its regeneration routine refills
  absorb.AddModifierBaseAdd(100.0f);
  absorb.SetCurrentValueToMax();
  absorb.RemoveAbsorb(60);
  scene.rt.StepSeconds(1.5f, 0.02f);
  absorb.RegenerateAbsorb(&hero);  // 1.5 s after the loss: still waiting
  EXPECT_EQ(absorb.CurrentAbsorb(), 40);
  EXPECT_TRUE(absorb.WasAbsorbRemovedInLastSeconds(2.0f));

  // Now 2.5 s after the loss, so the wait is over.
  scene.rt.StepSeconds(1.0f, 0.02f);
  hero.inCombat = true;  // in combat a tenth of the full value per step
  absorb.RegenerateAbsorb(&hero);
  EXPECT_EQ(absorb.CurrentAbsorb(), 50);
  // Refilled points are taken off the running loss: 60 - 10 = 50. The full refill below brings it
  // to 0.
  EXPECT_EQ(absorb.absorbAmountRemovedSinceLastRegenerate, 50);

  hero.inCombat = false;
  hero.blocking = true;  // a held block stops it even out of combat
  absorb.RegenerateAbsorb(&hero);
  EXPECT_EQ(absorb.CurrentAbsorb(), 50);
  hero.blocking = false;
  absorb.RegenerateAbsorb(&hero);  // out of combat it refills at once
  EXPECT_EQ(absorb.CurrentAbsorb(), 100);
  EXPECT_EQ(absorb.absorbAmountRemovedSinceLastRegenerate, 0);
}

TEST(EnergyVital, UseAndRegain) {
  Energy energy;
  EXPECT_EQ(energy.CurrentEnergy(), 90);
  EXPECT_TRUE(energy.UseEnergy(90));
  EXPECT_EQ(energy.CurrentEnergy(), 0);
  EXPECT_FALSE(energy.UseEnergy(1));
  // A cost of 0 counts as fully covered even with no energy left, so there is no division by zero.
  EXPECT_FLOAT_EQ(energy.EnoughEnergyPercent(0), 1.0f);
  EXPECT_FLOAT_EQ(energy.EnoughEnergyPercent(40), 0.0f);
  int regained = 0;
  energy.OnEnergyRegained.Add([&](Energy*, const EnergyRegainedEventArgs& a) { regained = a.EnergyRegained; });
  // The result is false although the energy rises from 0 to 90, so it can't be read as a sign of
  // gain. The event carries the 200 asked for, not the 90 gained.
  EXPECT_FALSE(energy.RegainEnergy(200));
  EXPECT_EQ(energy.CurrentEnergy(), 90);
  EXPECT_EQ(regained, 200);
  EXPECT_FLOAT_EQ(energy.EnoughEnergyPercent(180), 0.5f);
}

TEST(EnergyVital, RegenerationInterval) {
  StatScene scene;
  auto& hero = scene.AddHero<WardenCharacter>();
  Energy& energy = *hero.Stats()->EnergyStat();
  struct Row {
    int bonusPercent;
    bool recoveryItem;
    float interval;
  };
  // The interval is 2 s x (1 - bonus / 100), and the recovery item takes off a quarter. It has no
  // lower bound: a bonus of 100 gives 0 and 150 gives -1.
  const Row rows[] = {{0, false, 2.0f}, {50, false, 1.0f}, {0, true, 1.5f}, {100, false, 0.0f}, {150, false, -1.0f}};
  for (const Row& row : rows) {
    energy.energyRegenerationBonusPercentage = row.bonusPercent;
    // All rows use the same hero, so the amulet must come off again, or the rows after the item's
    // would be shortened too.
    if (row.recoveryItem)
      hero.equipment->EquipItem(StatScene::EnchantedWith(CustomItemEffect::ENERGY_RECOVERY, CustomSlotType::AMULET));
    else
      hero.equipment->UnequipItem(CustomSlotType::AMULET);
    EXPECT_FLOAT_EQ(energy.EnergyRegainTime(), row.interval) << row.bonusPercent;
  }
}

TEST(EnergyVital, PowerAttackDrainRate) {
  struct Row {
    int energy;
    int rate;
  };
  // The rate climbs from 5 at 30 energy to 10 at 150, is truncated, and stays flat outside that
  // range. At 90 it is 5 + 5 x 60 / 120 = 7.5, so 7; at 149 it is 9.96, so 9.
  const Row rows[] = {{0, 5}, {30, 5}, {31, 5}, {90, 7}, {149, 9}, {150, 10}, {400, 10}};
  for (const Row& row : rows) {
    Energy energy;
    // The raised base leaves room for the 400 row, which the default full value of 90 would cut
    // down on read.
    energy.SetStatBaseValue(1000);
    energy.SetStatCurrentValue(row.energy);
    EXPECT_EQ(energy.CalculatePowerAttackEnergyLoweringSpeed(), row.rate) << row.energy;
  }
}

TEST(EnergyVital, RegenerationStepIsAFifth) {
  StatScene scene;
  auto& hero = scene.AddHero<WardenCharacter>();
  Energy& energy = *hero.Stats()->EnergyStat();
  energy.SetStatCurrentValue(0);
  // Each step adds a fifth of the full value, not of what is missing, so exactly five steps fill
  // an empty pool.
  for (int step = 1; step <= 5; ++step) energy.RegenerateEnergy(&hero);
  EXPECT_TRUE(energy.IsAtFullEnergy());
  energy.SetStatCurrentValue(0);
  energy.regenerationEnabled = false;
  energy.RegenerateEnergy(&hero);
  EXPECT_EQ(energy.CurrentEnergy(), 0);
}

}  // namespace
}  // namespace game
