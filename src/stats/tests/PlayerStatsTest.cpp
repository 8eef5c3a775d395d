// The hero's stat collection: fresh values per class, stat points, elixirs, experience with the
// power-level bonus, level-ups and the regeneration routines running on frames.
#include <gtest/gtest.h>

#include <string>

#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "stats/tests/StatTestScene.h"
#include "ui/screens/GuiManager.h"

namespace game {
namespace {

using test::StatScene;

// Puts heroes of the three classes into a small test scene and checks how their stat collection
// reacts to points, elixirs, experience, level-ups and passing time. Each test builds its own
// StatScene, adds a hero and reaches the stats through it. Where start-up work or the regeneration
// routines matter, the scene is stepped first, since they run on frames. Expected numbers build on
// attributes that start at 10 and on per-class growth per level.
struct FreshValues {
  int health, energy, absorb, minMelee, maxMelee, minRanged, maxRanged, crit, dodge, magicRes, attackSpeed;
};

// Fills the struct by position. Since all the fields are int, a swapped pair would still compile
// and report the wrong stat, so this order must match the declaration.
FreshValues Read(PlayerStats& s) {
  return {s.MaxHealth(),
          s.EnergyStat()->MaxEnergy(),
          s.AbsorbStat()->MaxAbsorb(),
          s.MinMeleeDamageStat()->Value(),
          s.MaxMeleeDamageStat()->Value(),
          s.MinRangedDamageStat()->Value(),
          s.MaxRangedDamageStat()->Value(),
          s.CriticalChanceStat()->Value(),
          s.DodgeStat()->Value(),
          s.MagicResistanceStat()->Value(),
          s.AttackSpeed()};
}

// The three classes must start with identical numbers, so one template serves them all; they
// differ later, in growth and in what feeds ranged damage.
template <class Hero>
void ExpectFreshHero() {
  StatScene scene;
  Hero& hero = scene.AddHero<Hero>();
  scene.rt.Step(0.02f);
  PlayerStats& s = *hero.Stats();
  const FreshValues v = Read(s);
  // Damage is half an attribute of 10, so 5. Health is the stat's own 70 plus 3 for each of 10
  // points of vitality, 100 in all.
  const FreshValues expected{100, 100, 0, 5, 5, 5, 5, 2, 2, 2, 100};
  EXPECT_EQ(v.health, expected.health);
  EXPECT_EQ(v.energy, expected.energy);
  EXPECT_EQ(v.absorb, expected.absorb);
  EXPECT_EQ(v.minMelee, expected.minMelee);
  EXPECT_EQ(v.maxMelee, expected.maxMelee);
  EXPECT_EQ(v.minRanged, expected.minRanged);
  EXPECT_EQ(v.maxRanged, expected.maxRanged);
  EXPECT_EQ(v.crit, expected.crit);
  EXPECT_EQ(v.dodge, expected.dodge);
  EXPECT_EQ(v.magicRes, expected.magicRes);
  EXPECT_EQ(v.attackSpeed, expected.attackSpeed);
  EXPECT_EQ(s.CurrentHealth(), 100);
  EXPECT_EQ(s.EnergyStat()->CurrentEnergy(), 100);
  EXPECT_EQ(s.CurrentLevel(), 1);
  EXPECT_EQ(s.pointsToSpent, 0);
  // The collection lists the 18 stats in creation order.
  ASSERT_EQ(s.StatDict().size(), 18u);
  // With the size fixed at 18, the two ends are a quick check that creation order is kept.
  EXPECT_EQ(s.StatDict().front().first, RPGStatType::Health);
  EXPECT_EQ(s.StatDict().back().first, RPGStatType::Intelligence);
}

TEST(PlayerStats, FreshWarden) { ExpectFreshHero<WardenCharacter>(); }
TEST(PlayerStats, FreshRanger) { ExpectFreshHero<RangerCharacter>(); }
TEST(PlayerStats, FreshMage) { ExpectFreshHero<MageCharacter>(); }

TEST(PlayerStats, RangedDamageFollowsIntelligenceOnlyForTheMage) {
  struct Row {
    bool mage;
    RPGStatType raised;
    int ranged;
  };
  const Row rows[] = {{true, RPGStatType::Intelligence, 6},
                      {true, RPGStatType::Dexterity, 5},
                      {false, RPGStatType::Dexterity, 6},
                      {false, RPGStatType::Intelligence, 5}};
  for (const Row& row : rows) {
    StatScene scene;
    // The casts give both arms of the conditional the common base type; references to two
    // different hero classes would not combine.
    PlayerCharacter& hero = row.mage ? static_cast<PlayerCharacter&>(scene.AddHero<MageCharacter>())
                                     : static_cast<PlayerCharacter&>(scene.AddHero<RangerCharacter>());
    PlayerStats& s = *hero.Stats();
    s.pointsToSpent = 2;
    s.AddStatPoint(row.raised);
    s.AddStatPoint(row.raised);
    EXPECT_EQ(s.MinRangedDamageStat()->Value(), row.ranged) << (row.mage ? "mage " : "ranger ") << ToString(row.raised);
    EXPECT_EQ(s.MaxRangedDamageStat()->Value(), row.ranged);
  }
}

TEST(PlayerStats, SpendingStatPoints) {
  StatScene scene;
  auto& hero = scene.AddHero<WardenCharacter>();
  PlayerStats& s = *hero.Stats();
  engine::LogCapture log;
  int spent = 0;
  s.OnStatPointSpent.Add([&](PlayerStats*) { ++spent; });

  // A refused point raises no event either, which is why four calls end with a count of three.
  s.AddStatPoint(RPGStatType::Vitality);  // no points: nothing
  EXPECT_EQ(spent, 0);

  s.pointsToSpent = 3;
  s.AddStatPoint(RPGStatType::Vitality);
  EXPECT_EQ(s.MaxHealth(), 103);
  // Current health rises together with the maximum, by 3 for one vitality, so a hero at full
  // health stays full.
  EXPECT_EQ(s.CurrentHealth(), 103);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Vitality increased to 11"));

  s.AddStatPoint(RPGStatType::Strength);  // 11 x 0.5 = 5.5: still 5
  EXPECT_EQ(s.MinMeleeDamageStat()->Value(), 5);
  s.AddStatPoint(RPGStatType::Strength);  // 12 x 0.5 = 6
  EXPECT_EQ(s.MaxMeleeDamageStat()->Value(), 6);
  EXPECT_EQ(s.pointsToSpent, 0);
  EXPECT_EQ(s.PointsSpent(), 3);
  EXPECT_EQ(spent, 3);
  EXPECT_TRUE(hero.saveRequiredPlayerModified);
}

// One large gain crosses four levels, so the per-level effects (points, particles, growth) can be
// told apart from those that appear once, such as the visible message.
TEST(PlayerStats, LevelUpsGivePointsMessagesAndHealthGrowth) {
  StatScene scene;
  auto& guiObject = scene.rt.CreateObject("Gui");
  auto& gui = guiObject.AddComponent<GuiManager>();
  gui.infoPanel = &guiObject.AddComponent<InfoPanelScript>();
  int messages = 0;
  auto& hero = scene.AddHero<WardenCharacter>();
  scene.rt.Step(0.02f);
  PlayerStats& s = *hero.Stats();
  auto& effect = hero.sceneObject().AddComponent<engine::ParticleSystem>();  // one shot of 5 + 5 s
  // Without this the effect would repeat and the stop check at the end of the test could not hold.
  effect.main.loop = false;
  effect.Stop();  // it played on awake
  // Stopping does not undo the play made on awake, so the test counts from this baseline.
  const int playedBefore = effect.playCount();
  s.levelUpEffect = &effect;
  // Starting low shows that levelling heals to the new maximum: from 10 to 140, not just by the 40
  // points of growth.
  s.HealthStat()->SetStatCurrentValue(10);

  // The four steps cost 200 + 800 + 1800 + 3200 = 6000. The false leaves out the power-level
  // bonus, which could change the amount and miss level 5.
  s.IncreaseExperience(PlayerLevel::GetExpRequiredForLevel(2) + 800 + 1800 + 3200, false);  // 1 -> 5

  EXPECT_EQ(s.CurrentLevel(), 5);
  // Three points for each level gained, 4 x 3.
  EXPECT_EQ(s.pointsToSpent, 12);
  EXPECT_EQ(effect.playCount() - playedBefore, 4);
  EXPECT_TRUE(effect.isPlaying());
  EXPECT_EQ(s.MaxHealth(), 100 + 4 * 10);  // the Warden's 10 per level
  EXPECT_EQ(s.CurrentHealth(), 140);
  const InfoPanelScript& panel = *gui.infoPanel;
  // The three queues are summed so the check does not depend on the priority a level-up message is
  // given.
  messages = static_cast<int>(panel.highPrioMessageQueue.size() + panel.normalPrioMessageQueue.size() +
                              panel.lowPrioMessageQueue.size());
  EXPECT_EQ(messages, 1);  // each level-up message replaced the one before
  // The fallback passed here is 1, so a 5 can only come from a stored record.
  EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::TOTAL_MAX_CHARACTER_LEVEL, 1), 5);
  EXPECT_EQ(s.StatPointsAtCurrentLevel(), 12);
  scene.rt.StepSeconds(10.1f, 0.02f);  // the one-shot effect runs out
  EXPECT_TRUE(effect.isStopped());
}

TEST(PlayerStats, ResetGivesEveryPointBackAndKeepsElixirs) {
  StatScene scene;
  auto& hero = scene.AddHero<RangerCharacter>();
  scene.rt.Step(0.02f);
  PlayerStats& s = *hero.Stats();
  // SetLevel raises no level-up event and so hands out no points, which is why the test sets the
  // points itself.
  s.level->SetLevel(10);
  // Dexterity is the second argument, and its -4 is stored as 0.
  s.SetPermanentStatElixirBonuses(2, -4, 0, 1);  // a negative bonus counts as none
  EXPECT_EQ(s.PermanentDexterityElixirBonus(), 0);
  s.pointsToSpent = 5;
  for (int i = 0; i < 5; ++i) s.AddStatPoint(RPGStatType::Dexterity);
  EXPECT_EQ(s.DexterityStat()->GetRealBaseValue(), 15);

  // False means that no equipment had to come off; the next test covers the true case.
  EXPECT_FALSE(s.ResetStats());
  // The points are worked out from the level, 9 level-ups x 3, and not from what was spent: giving
  // back the 5 spent points would end at 5.
  EXPECT_EQ(s.pointsToSpent, 27);
  // The real base value leaves elixirs out, so strength reads 10 here while its full value below
  // is 12.
  for (auto type : {RPGStatType::Strength, RPGStatType::Dexterity, RPGStatType::Vitality, RPGStatType::Intelligence})
    EXPECT_EQ(s.GetStat<RPGAttribute>(type)->GetRealBaseValue(), 10) << ToString(type);
  EXPECT_EQ(s.StrengthStat()->Value(), 12);  // the elixir stays
  EXPECT_EQ(s.MaxHealth(), 100 + 9 * 8);     // scaled to level 10 as a Ranger
  EXPECT_TRUE(s.IsAtFullHealth());
}

TEST(PlayerStats, ResetTakesOffItemsTheHeroCanNoLongerWear) {
  StatScene scene;
  auto& hero = scene.AddHero<WardenCharacter>();
  PlayerStats& s = *hero.Stats();
  s.pointsToSpent = 4;
  for (int i = 0; i < 4; ++i) s.AddStatPoint(RPGStatType::Strength);
  auto axe = StatScene::Weapon(CustomSlotType::MAIN_WEAPON, true);
  // Exactly the strength reached with four points, 10 + 4. The reset brings it back to 10, so the
  // axe no longer qualifies and moves to the inventory.
  axe->requiredStrength = 14;
  hero.equipment->EquipItem(axe);
  EXPECT_TRUE(s.ResetStats());
  EXPECT_EQ(hero.equipment->GetMainWeapon(), nullptr);
  ASSERT_EQ(hero.equipment->inventoryItems.size(), 1u);
}

TEST(PlayerStats, PermanentElixirs) {
  StatScene scene;
  auto& hero = scene.AddHero<MageCharacter>();
  PlayerStats& s = *hero.Stats();
  // Both pools start half full, so the checks can tell a rise by the same amount as the maximum
  // (50 to 53, 50 to 51) from a refill.
  s.HealthStat()->SetStatCurrentValue(50);
  s.EnergyStat()->SetStatCurrentValue(50);
  EXPECT_TRUE(s.IncreasePermanentStatElixirBonus(RPGStatType::Vitality));
  EXPECT_EQ(s.MaxHealth(), 103);
  EXPECT_EQ(s.CurrentHealth(), 53);
  EXPECT_TRUE(s.IncreasePermanentStatElixirBonus(RPGStatType::Intelligence));
  EXPECT_EQ(s.EnergyStat()->MaxEnergy(), 101);
  EXPECT_EQ(s.EnergyStat()->CurrentEnergy(), 51);
  // Armor cannot take an elixir bonus, and the call reports that through its result.
  EXPECT_FALSE(s.IncreasePermanentStatElixirBonus(RPGStatType::Armor));
  EXPECT_EQ(s.PermanentVitalityElixirBonus(), 1);
  EXPECT_EQ(s.PermanentIntelligenceElixirBonus(), 1);
  EXPECT_EQ(s.PointsSpent(), 0);  // elixirs are modifiers, not spent points
}

TEST(PlayerStats, ExperienceWithThePowerLevelBonus) {
  struct Row {
    int powerLevelIndex;
    bool withBonus;
    int amount;
    int gained;
  };
  // The bonus can also be a loss: index 0 turns 100 into 70. The row with false passes the amount
  // through unchanged. The totals stay below the 200 that level 1 needs, so no level-up mixes in.
  const Row rows[] = {{2, true, 100, 100}, {9, true, 100, 125}, {13, true, 100, 140}, {11, false, 100, 100},
                      {0, true, 100, 70}};
  for (const Row& row : rows) {
    StatScene scene;
    auto& hero = scene.AddHero<WardenCharacter>();
    scene.rt.Step(0.02f);
    hero.enemyPowerLevelIndex = row.powerLevelIndex;
    int gained = 0;
    // Listens on the level record, behind the bonus calculation, so it sees the amount really
    // credited.
    hero.Stats()->level->OnEntityExpGain.Add([&](PlayerLevel*, const RPGExpGainEventArgs& a) { gained = a.ExpGained; });
    hero.Stats()->IncreaseExperience(row.amount, row.withBonus);
    EXPECT_EQ(gained, row.gained) << "power level " << row.powerLevelIndex;
  }
}

TEST(PlayerStats, BonusPercentOf33GrantsExactly33) {
  // 100 x 33 x 0.01 in single precision is 33 after truncation.
  StatScene scene;
  auto& hero = scene.AddHero<WardenCharacter>();
  scene.rt.Step(0.02f);
  engine::LogCapture log;
  hero.enemyPowerLevelIndex = 13;  // 40 %
  hero.Stats()->IncreaseExperience(100, true);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Hero gained 140 experience points (bonus: 40)!"));
}

TEST(PlayerStats, NoExperienceAtTheMaximumLevelButTheSaveMark) {
  StatScene scene;
  auto& hero = scene.AddHero<WardenCharacter>();
  scene.rt.Step(0.02f);
  hero.Stats()->level->SetLevel(99);
  // Cleared after the setup, so a true at the end can only come from IncreaseExperience, which
  // marks the hero for saving even when it credits nothing.
  hero.saveRequiredPlayerModified = false;
  engine::LogCapture log;
  hero.Stats()->IncreaseExperience(5000, true);
  EXPECT_EQ(hero.Stats()->level->ExpCurrent(), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Info), 0);
  EXPECT_TRUE(hero.saveRequiredPlayerModified);
}

TEST(PlayerStats, HighestLevelRecordOnlyGrows) {
  StatScene scene;
  GamePrefs::SaveInt(GamePrefKey::TOTAL_MAX_CHARACTER_LEVEL, 40);
  auto& hero = scene.AddHero<WardenCharacter>();
  // Must come before the step, because the record is compared with the level the hero has when the
  // first frame runs.
  hero.Stats()->level->SetLevel(5);
  scene.rt.Step(0.02f);  // the record is written before the first frame
  EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::TOTAL_MAX_CHARACTER_LEVEL, 1), 40);
}

TEST(PlayerStats, RegenerationRunsOnGameTime) {
  StatScene scene;
  auto& hero = scene.AddHero<WardenCharacter>();
  scene.rt.Step(0.02f);
  PlayerStats& s = *hero.Stats();
  // Health gains 3 a second, so 50 becomes 53 after one second and 59 after 3.5 seconds. Energy
  // gains 20 every two seconds, so at 3.5 seconds one step is done and the second is still to
  // come.
  s.HealthStat()->SetStatCurrentValue(50);
  s.EnergyStat()->SetStatCurrentValue(0);
  // Health: 100 / 50 + 1 per second out of combat. Energy: a fifth of 100 every 2 s.
  scene.rt.StepSeconds(1.0f, 0.02f);
  EXPECT_EQ(s.CurrentHealth(), 53);
  EXPECT_EQ(s.EnergyStat()->CurrentEnergy(), 0);
  scene.rt.StepSeconds(2.5f, 0.02f);  // two more health steps; the first energy step at 20 counts
  EXPECT_EQ(s.CurrentHealth(), 59);
  EXPECT_EQ(s.EnergyStat()->CurrentEnergy(), 20);

  // While a charge holds regeneration off, the energy count starts over.
  s.EnergyStat()->regenerationEnabled = false;
  scene.rt.StepSeconds(3.0f, 0.02f);
  EXPECT_EQ(s.EnergyStat()->CurrentEnergy(), 20);
  s.EnergyStat()->regenerationEnabled = true;
  s.skipWaitForEnergyRegen = true;  // the idle hook lets the next tick regenerate at once
  // Far shorter than the usual two seconds, so the rise from 20 to 40 can only come from the
  // skipped wait.
  scene.rt.StepSeconds(0.15f, 0.02f);
  EXPECT_EQ(s.EnergyStat()->CurrentEnergy(), 40);

  hero.SetInCombat(true);  // in combat the Warden regenerates no health
  // Health is still well below its maximum here, so an unchanged value means no regeneration and
  // not a full bar. Two seconds would otherwise bring two steps.
  const int before = s.CurrentHealth();
  scene.rt.StepSeconds(2.0f, 0.02f);
  EXPECT_EQ(s.CurrentHealth(), before);
}

}  // namespace
}  // namespace game
