// Enemy stats: derived from the enemy stat calculator at the level the kind is first met, the
// remote boss hits, the damage spread and difficulty, resistances and weaknesses, and the health
// a power-level change gives enemies but not the hero's summoned creatures.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dungeon/LevelManager.h"
#include "combat/MageSkills.h"
#include "enemies/EnemyStats.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/RemoteConfigService.h"
#include "stats/RPGConst.h"
#include "stats/RPGEnemyStatCalculator.h"
#include "stats/tests/StatTestScene.h"
#include "types/Difficulty.h"
#include "ui/screens/dialogs/UIEnemyPowerLevelDialog.h"

namespace game {
namespace {

// Builds one small scene per case with a hero, a level manager on NORMAL and an initialized remote
// config, then adds enemies or summons and reads back the numbers they derived. Whatever feeds the
// derivation, such as the calculator, the difficulty modifiers or the template's fields, is set
// before the creature goes in. Remote texts are different, since the multipliers look them up when
// asked. Power-level changes arrive by two routes here, through the manager's lists of characters
// and through the dialog's change event.
class EnemyStatsScene : public ::testing::Test {
 protected:
  // Must stay the first member: the references below are initialised in declaration order from
  // objects created in this scene.
  test::StatScene scene;
  LevelManager& levels = scene.rt.CreateObject("LevelManager").AddComponent<LevelManager>();
  RemoteConfigManager& remote = scene.rt.CreateObject("RemoteConfigManager").AddComponent<RemoteConfigManager>();
  WardenCharacter& hero = scene.AddHero<WardenCharacter>();

  EnemyStatsScene() {
    // The single entry serves NORMAL, and later cases change its modifiers in place through index
    // 0.
    levels.difficultySettings = {DifficultySetting{}};
    levels.currentDifficulty = Difficulty::NORMAL;
    remote.initialized = true;
  }
  // The id is set in the setup callback, together with the template health, so the kind is known
  // when the stats are derived. With a calculator in the scene that health is replaced; without
  // one it is kept, before any modifier.
  EnemyStats& Enemy(const std::string& name, int health, EnemyId id = EnemyId::GOBLIN_GREEN) {
    return *scene.AddEnemy(name, health, [id](EnemyCharacter& e, EnemyStats&) { e.id = id; }).Stats();
  }
  static std::int32_t MaxHealth(EnemyStats& stats) { return stats.HealthStat()->StatValue(); }
};

TEST_F(EnemyStatsScene, OneKindKeepsTheLevelItWasFirstMetAt) {
  // The calculator has to be in place before the first enemy is added. The cases that leave it
  // unset get the template's own health, for example 100.
  scene.manager->statCalculator = &scene.rt.CreateObject("Calculator").AddComponent<RPGEnemyStatCalculator>();
  hero.Stats()->level->SetLevelValue(5);
  EnemyStats& first = Enemy("Goblin 1", 1);
  // The hero's level rises between two goblins of the same id. If the level were read per enemy,
  // the second would derive from 20 instead of 5.
  hero.Stats()->level->SetLevelValue(20);
  EnemyStats& second = Enemy("Goblin 2", 1);
  EnemyStats& other = Enemy("Red goblin", 1, EnemyId::GOBLIN_RED);
  const RPGEnemyStatCalculator& calc = *scene.manager->statCalculator.Get();
  EXPECT_EQ(first.health, calc.CalculateHealth(5, 4.0f));
  EXPECT_EQ(first.damage, calc.CalculateDamage(5, 10.0f));
  EXPECT_EQ(second.health, first.health);
  EXPECT_EQ(second.damage, first.damage);
  EXPECT_EQ(MaxHealth(second), first.health);
  // Another kind first met now takes the hero's new level.
  EXPECT_EQ(other.health, calc.CalculateHealth(20, 4.0f));
  // Guards the check above: a calculator that gave the same health at levels 5 and 20 would let it
  // pass without proving anything.
  EXPECT_NE(other.health, first.health);
}

// The lookup goes from the most specific key to the least: the key ending in the difficulty, the
// plain key, and last the value passed in. With 30 and 20 both present the answer is 30, with the
// plain key alone it is 20, and with neither it is the passed 4.
TEST_F(EnemyStatsScene, BossHitsComeFromTheRemoteKeys) {
  struct Case {
    const char* name;
    EnemyId id;
    std::map<std::string, std::string> values;
    float expected;
  };
  const Case cases[] = {
      {"the difficulty's form first", EnemyId::SPIDER_BOSS,
       {{"BOSS_3_HITS_TO_BE_KILLED_HELL_4", "30"}, {"BOSS_3_HITS_TO_BE_KILLED", "20"}}, 30.0f},
      {"then the base key", EnemyId::SPIDER_BOSS, {{"BOSS_3_HITS_TO_BE_KILLED", "20"}}, 20.0f},
      {"then the setting", EnemyId::SPIDER_BOSS, {}, 4.0f},
      {"the dragon is boss 5", EnemyId::DRAGON_RED, {{"BOSS_5_HITS_TO_BE_KILLED", "9"}}, 9.0f},
      {"other enemies read no key", EnemyId::GOBLIN_GREEN, {{"BOSS_1_HITS_TO_BE_KILLED", "9"}}, 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each call replaces the texts of the one before. The second case gets 20 only because the 30
    // under the HELL_4 key is gone by then.
    platform::RemoteConfig::StandIn().ApplyTexts(c.values);
    EXPECT_EQ(EnemyStats::RemoteBossHits(c.id, "HITS_TO_BE_KILLED", Difficulty::HELL_4, 4.0f), c.expected);
  }
  // For a numbered difficulty the number goes behind the stat's name, HELL_HEALTH_4, while HARD
  // has no number at all.
  platform::RemoteConfig::StandIn().ApplyTexts({{"DIFFICULTY_HELL_HEALTH_4", "3"}, {"DIFFICULTY_HARD_HEALTH", "2"}});
  EXPECT_EQ(EnemyStats::RemoteDifficultyFactor("HEALTH", Difficulty::HELL_4, 1.0f), 3.0f);
  EXPECT_EQ(EnemyStats::RemoteDifficultyFactor("HEALTH", Difficulty::HARD, 1.0f), 2.0f);
  // The value 16 matches neither text applied above, so the passed 1.0 comes back.
  EXPECT_EQ(EnemyStats::RemoteDifficultyFactor("HEALTH", static_cast<Difficulty>(16), 1.0f), 1.0f);
}

// The spread is a fifth to each side of the middle: 10 gives 8 to 12, and with a damage modifier
// of 2 it is 20 with 16 to 24. The limit cuts off the upper half only, so the maximum becomes 10
// while the minimum stays 8.
TEST_F(EnemyStatsScene, DamageSpreadArmourAndDifficulty) {
  struct Case {
    bool limit;
    float damageModifier, healthModifier;
    int min, max, health;
  };
  for (const Case& c : {Case{false, 1.0f, 1.0f, 8, 12, 100}, Case{true, 1.0f, 1.0f, 8, 10, 100},
                        Case{false, 2.0f, 1.5f, 16, 24, 150}}) {
    // Both modifiers are written before the enemy is added, because its stats are checked straight
    // after that with no further configuration.
    levels.difficultySettings[0].damageModifier = c.damageModifier;
    levels.difficultySettings[0].healthModifier = c.healthModifier;
    EnemyStats& stats = *scene.AddEnemy("Orc", 100, [&](EnemyCharacter&, EnemyStats& s) {
                              s.limitDamageRange = c.limit;
                              s.armor = 3;
                            }).Stats();
    EXPECT_EQ(stats.MinMeleeDamageStat()->StatValue(), c.min);
    EXPECT_EQ(stats.MaxMeleeDamageStat()->StatValue(), c.max);
    EXPECT_EQ(stats.MaxRangedDamageStat()->StatValue(), c.max);
    // An armour of 3 on the template reads as 30 in all three cases, so neither the damage nor the
    // health modifier touches it.
    EXPECT_EQ(stats.ArmorStat()->StatValue(), 30);
    EXPECT_EQ(MaxHealth(stats), c.health);
    // A new enemy starts at full health, with the modifier included: 100 * 1.5 = 150 for the
    // current value too.
    EXPECT_EQ(stats.HealthStat()->StatCurrentValue(), c.health);
  }
}

TEST_F(EnemyStatsScene, ResistanceStaysBetweenNoneAndTheWholeHit) {
  EnemyStats& stats = *scene.AddEnemy("Imp", 100, [](EnemyCharacter&, EnemyStats& s) {
                          s.magicResistantAgainst = AttackDamageType::FIRE;
                          s.magicWeaknessAgainst = AttackDamageType::WATER;
                        }).Stats();
  struct Case {
    const char* factor;
    float expected;
  };
  // Each unit of the factor takes a quarter off the hit: 1 leaves 0.75 and 2 leaves 0.5. A factor
  // of 5 would leave -0.25 and is held at 0, so a hit cannot heal; -2 would leave 1.5 and is held
  // at 1.
  for (const Case& c : {Case{"1", 0.75f}, Case{"2", 0.5f}, Case{"5", 0.0f}, Case{"-2", 1.0f}}) {
    SCOPED_TRACE(c.factor);
    platform::RemoteConfig::StandIn().ApplyTexts({{"DIFFICULTY_NORMAL_RESIST", c.factor}});
    EXPECT_FLOAT_EQ(stats.MagicResistanceDamageReductionMultiplier(AttackDamageType::FIRE), c.expected);
  }
  // Removes the last factor, -2, so that the weakness below is read with its default strength of a
  // quarter more.
  platform::RemoteConfig::StandIn().ClearApplied();
  EXPECT_EQ(stats.MagicResistanceDamageReductionMultiplier(AttackDamageType::WATER), 1.0f);
  EXPECT_FLOAT_EQ(stats.MagicWeaknessDamageIncreaseMultiplier(AttackDamageType::WATER), 1.25f);
  EXPECT_EQ(stats.MagicWeaknessDamageIncreaseMultiplier(AttackDamageType::PHYSICAL), 1.0f);
}

TEST_F(EnemyStatsScene, APowerLevelChangeHealsEnemiesAndLeavesSummonsAlone) {
  EnemyCharacter& orc = scene.AddEnemy("Orc", 100);
  EnemyCharacter& skeleton = scene.AddEnemy("Summoned skeleton", 100, [&](EnemyCharacter& e, EnemyStats&) {
    e.friendly = true;
    e.summonOwner = engine::Ref<CustomCharacter>(&hero);
  });
  // The summon gave it more than its template says.
  skeleton.Stats()->HealthStat()->SetStatBaseValue(400);
  // A health of 400 differs from the template's 100, so a summon rebuilt from its template would
  // show at once as 100 or 110.
  skeleton.Stats()->HealthStat()->SetCurrentValueToMax();
  // Wounded on purpose: the change has to refill the current value and not only raise the maximum.
  orc.Stats()->HealthStat()->SetStatCurrentValue(10);
  // The registry's lists as the summon and the level builder leave them.
  const auto join = [](auto& list, auto* character) {
    // Adding a character only when it is not listed yet keeps one entry each, whether or not
    // adding the enemy has already registered it.
    for (const auto& ref : list)
      if (ref.Get() == character) return;
    list.emplace_back(character);
  };
  join(scene.manager->enemyCharacters, &orc);
  join(scene.manager->friendlyCharacters, &skeleton);
  hero.enemyPowerLevelIndex = 3;  // enemies get 10 % more health
  // Raised by hand because this case calls the manager's reload directly, without the dialog.
  scene.manager->enemyPowerLevelReloadRequired = true;
  scene.manager->ReloadEnemyPowerLevelStats();
  EXPECT_EQ(MaxHealth(*orc.Stats()), 110);
  EXPECT_EQ(orc.Stats()->HealthStat()->StatCurrentValue(), 110);
  EXPECT_EQ(MaxHealth(*skeleton.Stats()), 400);
  // A dead enemy keeps its last values.
  orc.isAlive = false;
  hero.enemyPowerLevelIndex = 4;
  // Calling the handler on the orc itself shows that the handler leaves a dead enemy alone, and
  // not merely the manager's loop.
  orc.Stats()->OnEnemyPowerLevelChange(scene.manager);
  EXPECT_EQ(MaxHealth(*orc.Stats()), 110);
}

TEST_F(EnemyStatsScene, AConfirmedPowerLevelReachesEveryConfiguredEnemy) {
  EnemyCharacter& orc = scene.AddEnemy("Orc", 100);
  ASSERT_EQ(MaxHealth(*orc.Stats()), 100);
  // The dialog's change event, as its confirm raises it out of combat.
  hero.enemyPowerLevelIndex = 3;  // enemies get 10 % more health
  UIEnemyPowerLevelDialog::OnEnemyPowerLevelChange().Raise(nullptr);
  EXPECT_EQ(MaxHealth(*orc.Stats()), 110);
  // Configured again, the enemy is told once, not twice.
  orc.Stats()->ConfigureStats();
  // The count is taken after one repeated configuration and compared after another, so a
  // subscription added on each pass would show as one more.
  const std::size_t subscribed = UIEnemyPowerLevelDialog::OnEnemyPowerLevelChange().Count();
  orc.Stats()->ConfigureStats();
  EXPECT_EQ(UIEnemyPowerLevelDialog::OnEnemyPowerLevelChange().Count(), subscribed);
}

TEST_F(EnemyStatsScene, AnEnemysPowerLevelSubscriptionEndsWithIt) {
  EnemyPowerLevelChangeEvent& event = UIEnemyPowerLevelDialog::OnEnemyPowerLevelChange();
  // Counts are compared with this starting value, since the event is shared and may have listeners
  // already.
  const std::size_t before = event.Count();
  std::vector<EnemyCharacter*> enemies;
  for (int i = 0; i < 20; ++i) enemies.push_back(&scene.AddEnemy("Orc " + std::to_string(i), 100));
  EXPECT_EQ(event.Count(), before + 20);
  // The floor's enemies die and go, one by one and with no change raised meanwhile.
  for (int i = 0; i < 15; ++i) scene.rt.Destroy(&enemies[static_cast<std::size_t>(i)]->sceneObject());
  // Destroyed objects are gone only after a step, so the count is read behind it: 20 subscribed,
  // 15 ended, 5 left.
  scene.rt.Step(0.02f);
  EXPECT_EQ(event.Count(), before + 5);
  // The ones left still follow a change.
  hero.enemyPowerLevelIndex = 3;  // enemies get 10 % more health
  event.Raise(nullptr);
  // The last enemy has index 19 and the loop destroyed 0 to 14, so this pointer is still valid.
  EXPECT_EQ(MaxHealth(*enemies.back()->Stats()), 110);
}

// A creature the hero summons, placed as its summon places it.
template <class Stats>
Stats& Summon(test::StatScene& scene, PlayerCharacter& hero) {
  engine::SceneObject& object = scene.rt.CreateObject("Summon");
  // The object stays inactive while its parts are added and linked, so that nothing starts with a
  // missing owner, controller or model. Activating it at the end lets the stats configure
  // themselves from complete data.
  object.SetActive(false);
  EnemyCharacter& creature = object.AddComponent<EnemyCharacter>();
  creature.friendly = true;
  creature.summonOwner = engine::Ref<CustomCharacter>(&hero);
  CustomController& controller = object.AddComponent<CustomController>();
  controller.character = &creature;
  creature.controller = &controller;
  creature.model = &object.AddComponent<CharacterModel>();
  Stats& stats = object.AddComponent<Stats>();
  stats.health = 80;
  stats.experience = 50;
  object.SetActive(true);
  return stats;
}

TEST_F(EnemyStatsScene, ASummonOfAnotherClassUsesItsSettingsAndTheHerosDefences) {
  levels.difficultySettings[0].healthModifier = 1.5f;
  hero.Stats()->ArmorStat()->SetRealBaseValue(40);
  hero.Stats()->DodgeStat()->SetRealBaseValue(10);
  WolfStats& wolf = Summon<WolfStats>(scene, hero);  // the hero is a Warden
  // The difficulty applies to this summon: 80 * 1.5 = 120.
  EXPECT_EQ(MaxHealth(wolf), 120);
  EXPECT_EQ(wolf.MinMeleeDamageStat()->StatValue(), 8);
  EXPECT_EQ(wolf.MaxRangedDamageStat()->StatValue(), 12);
  EXPECT_EQ(wolf.ArmorStat()->StatValue(), hero.Stats()->ArmorStat()->StatValue());
  EXPECT_EQ(wolf.MagicResistanceStat()->StatValue(), hero.Stats()->MagicResistanceStat()->StatValue());
  // Dodge is not simply copied: the wolf has at least 25, and the hero's value counts only where
  // it is higher.
  EXPECT_EQ(wolf.DodgeStat()->StatValue(), std::max(25, hero.Stats()->DodgeStat()->StatValue()));
  EXPECT_TRUE(wolf.dropForbidden);
  EXPECT_EQ(wolf.experience, 0);
}

TEST(SummonedCreatureStats, ASummonOfItsOwnClassTakesTheSkillsHealthAndDamage) {
  test::StatScene scene;
  LevelManager& levels = scene.rt.CreateObject("LevelManager").AddComponent<LevelManager>();
  // Factors of 3 make any scaling by difficulty visible, because the elemental's numbers would no
  // longer equal the skill's.
  levels.difficultySettings = {DifficultySetting{Difficulty::NORMAL, 3.0f, 3.0f, 1.0f}};
  MageCharacter& mage = scene.AddHero<MageCharacter>();
  auto& skill = scene.AddSkill<SummonElementalSkill>(mage, Skill::MAGE__SUMMON_ELEMENTAL, 3);
  // The capture has to be open before the summon, as the line is logged while its stats are
  // configured.
  engine::LogCapture log;
  ElementalStats& elemental = Summon<ElementalStats>(scene, mage);
  // No difficulty scaling: the skill's own numbers.
  EXPECT_EQ(elemental.HealthStat()->StatBaseValue(), skill.HitPointsValue());
  EXPECT_EQ(elemental.MinMeleeDamageStat()->StatValue(), skill.MinDamage());
  EXPECT_EQ(elemental.MaxRangedDamageStat()->StatValue(), skill.MaxDamage());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                           "Mage's elemental: " + std::to_string(skill.HitPointsValue()) + " damage: " +
                               std::to_string(skill.MinDamage()) + "-" + std::to_string(skill.MaxDamage())));
}

}  // namespace
}  // namespace game
