// The damage entry and the death of characters, with a hero of each class against enemies built
// from their settings, stepped frame by frame: bonuses, the combo finisher, trap relief, wounds,
// the deferred death with its rewards and the silent kill.
#include <gtest/gtest.h>

#include <memory>

#include "combat/CustomAttack.h"
#include "combat/CustomEffect.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Log.h"
#include "platform/services/MobileServices.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "stats/Health.h"
#include "stats/tests/StatTestScene.h"
#include "types/Difficulty.h"
#include "types/GamePrefKey.h"

namespace game::test {
namespace {

// The tests build a Fight, a scene with one hero and one goblin, and call the damage, death and
// healing methods directly instead of playing attacks. Damage is applied inside the call, so
// health is compared before and after it without stepping a frame. Death comes in two parts: a
// killing blow leaves the enemy dead at once, while counters, rewards and the character lists
// follow in the next frame. Kill takes effect immediately and leaves a later Death without effect.
constexpr float kFrame = 0.02f;

// The scene owns the objects and the raw pointers refer into it, so they are valid as long as the
// Fight lives.
struct Fight {
  StatScene scene;
  PlayerCharacter* hero = nullptr;
  EnemyCharacter* enemy = nullptr;
  LevelManager* levels = nullptr;
  GameData* data = nullptr;

  // Class 1 is a Ranger, 2 a Mage and any other number a Warden. The default of 1000 health lets
  // the goblin survive the bonus hits, the largest of which takes 180.
  explicit Fight(int heroClass = 0, CharacterType type = CharacterType::NORMAL, int enemyHealth = 1000) {
    switch (heroClass) {
      case 1: hero = &scene.AddHero<RangerCharacter>(); break;
      case 2: hero = &scene.AddHero<MageCharacter>(); break;
      default: hero = &scene.AddHero<WardenCharacter>(); break;
    }
    hero->controller->basicAttack = std::make_shared<CustomAttack>();
    hero->controller->basicAttack->name = "Basic Attack";
    enemy = &scene.AddEnemy("Goblin", enemyHealth, [type](EnemyCharacter& e, EnemyStats& s) {
      e.characterType = type;
      s.experience = 10;
      e.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    });
    levels = &scene.rt.CreateObject("LevelManager").AddComponent<LevelManager>();
    data = &scene.rt.CreateObject("GameData").AddComponent<GameData>();
    // One frame runs before the test touches anything, so the characters and managers have been
    // through an update.
    scene.rt.Step(kFrame);
  }
  // Reads the current value, not the maximum.
  int Health(CustomCharacter* c) const { return c->Stats()->HealthStat()->StatCurrentValue(); }
  void Frames(int n) { scene.rt.StepFrames(n, kFrame); }
  // Builds a new attack on each call, so a test can change its name or bonus without touching the
  // hero's basic attack.
  std::shared_ptr<CustomAttack> Attack(AttackType type = AttackType::MELEE_ATTACK_PENETRATION) {
    auto attack = std::make_shared<CustomAttack>();
    attack->attackType = type;
    attack->attackDamageType = AttackDamageType::PHYSICAL;
    attack->damagePercentage = 100;
    return attack;
  }
};

// Penetrating hits: no dodge, block or critical roll can change the amount.
struct BonusRow {
  const char* name;
  int heroClass;
  int amount;
  int damageBonus;
  int preparedBonus;
  int comboPoints;
  bool basic;
  AttackType type;
  int dotsOnTarget;
  int preyRank;
  // A negative value means that the amount is worked out in the test from the skill's own bonus.
  int expectedDamage;
};

// Bonuses multiply in turn: 100 with 20 percent is 120, and 50 percent on top makes 180, where a
// plain sum would give 170. The finisher turns 100 into 130 and needs two combo points, a melee
// hit and the basic attack together; the rows below each take one of these away.
TEST(DamageEntry, BonusesCompoundAndTheComboFinisherAddsThirtyPercent) {
  const BonusRow rows[] = {
      {"plain", 0, 100, 0, 0, 0, false, AttackType::MELEE_ATTACK_PENETRATION, 0, 0, 100},
      {"bonus then prepared attack", 0, 100, 20, 50, 0, false, AttackType::MELEE_ATTACK_PENETRATION, 0, 0, 180},
      {"prepared bonus skips ticks", 0, 100, 0, 50, 0, false, AttackType::DAMAGE_OVER_TIME, 0, 0, 100},
      {"finisher on two points", 0, 100, 0, 0, 2, true, AttackType::MELEE_ATTACK_PENETRATION, 0, 0, 130},
      {"one point is no finisher", 0, 100, 0, 0, 1, true, AttackType::MELEE_ATTACK_PENETRATION, 0, 0, 100},
      {"ranged is no finisher", 1, 100, 0, 0, 2, true, AttackType::RANGED_SPELL_PENETRATION, 0, 0, 100},
      {"not the basic attack", 0, 100, 0, 0, 2, false, AttackType::MELEE_ATTACK_PENETRATION, 0, 0, 100},
      {"prey counts at most three effects", 1, 100, 0, 0, 0, false, AttackType::MELEE_ATTACK_PENETRATION, 5, 1, -1},
      {"prey without effects", 1, 100, 0, 0, 0, false, AttackType::MELEE_ATTACK_PENETRATION, 0, 1, 100},
  };
  for (const BonusRow& row : rows) {
    SCOPED_TRACE(row.name);
    Fight f(row.heroClass);
    auto attack = f.Attack(row.type);
    attack->nextAttackDamageBonusPercentage = row.preparedBonus;
    // The finisher knows the basic attack by its name. This object is not the one the controller
    // holds, yet the row with the matching name gets the bonus.
    attack->name = row.basic ? "Basic Attack" : "Shield Bash";
    f.hero->comboPoints = row.comboPoints;
    int expected = row.expectedDamage;
    if (row.preyRank > 0) {
      auto& prey = f.scene.AddSkill<PreyOnWeakSkill>(*f.hero, Skill::RANGER__PREY_ON_WEAK, row.preyRank);
      // Five effects are on the target but three count, so the expected damage is 100 plus three
      // times the skill's percentage.
      if (expected < 0) expected = 100 + 3 * prey.BonusDamagePercentage();
    }
    for (int i = 0; i < row.dotsOnTarget; ++i)
      f.enemy->AddEffect(std::make_shared<DamageOverTimeEffect>(nullptr, nullptr, f.enemy, 0.0f, 0, 0, 100.0f, false,
                                                               AttackDamageType::BLEED, false));
    // Read after the effects were added, and no frame is stepped before the second reading, so the
    // difference is the hit alone and holds no ticks.
    const int before = f.Health(f.enemy);
    f.enemy->ReceiveDamage(f.hero, static_cast<float>(row.amount), row.damageBonus, false, 0, row.type,
                           AttackDamageType::PHYSICAL, attack.get(), HitEffectType::NONE);
    EXPECT_EQ(before - f.Health(f.enemy), expected);
  }
}

TEST(DamageEntry, TheRunningAttackEntryRefusesAnAttackerWithoutOne) {
  Fight f;
  engine::LogCapture log;
  f.hero->usedAttack = nullptr;
  const int before = f.Health(f.enemy);
  // The typed zeros select the overload that takes its values from the attacker's running attack.
  // With none set it must return NONE and log an error instead of using a null attack.
  EXPECT_EQ(f.enemy->ReceiveDamage(f.hero, std::int32_t{0}, std::int32_t{0}, false, HitEffectType::SLASH), AttackResult::NONE);
  EXPECT_EQ(f.Health(f.enemy), before);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ReceiveDamage: no used attack of the attacker for character: Goblin"));
  // The entry with explicit values turns down attack type 8 in the same way: the result is NONE
  // and the amount of 10 is not taken.
  EXPECT_EQ(f.enemy->ReceiveDamage(f.hero, 10.0f, 0, false, 0, static_cast<AttackType>(8), AttackDamageType::PHYSICAL,
                                   nullptr, HitEffectType::NONE),
            AttackResult::NONE);
  EXPECT_EQ(f.Health(f.enemy), before);
}

// Relief needs all three conditions: the hero as target, an early floor and normal difficulty.
// Then 100 becomes 50, and each other row changes one condition and takes the full 100.
TEST(DamageEntry, TrapsAreHalvedForTheHeroOnEarlyFloorsAtNormal) {
  struct Row {
    const char* name;
    DungeonFloor floor;
    Difficulty difficulty;
    bool onHero;
    int expected;
  } rows[] = {
      {"hero, floor 1, normal", static_cast<DungeonFloor>(1), Difficulty::NORMAL, true, 50},
      {"hero, floor 1, hard", static_cast<DungeonFloor>(1), Difficulty::HARD, true, 100},
      {"hero, floor 3, normal", static_cast<DungeonFloor>(3), Difficulty::NORMAL, true, 100},
      {"enemy, floor 1, normal", static_cast<DungeonFloor>(1), Difficulty::NORMAL, false, 100},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fight f;
    f.hero->enemyPowerLevelIndex = RPGConst::POWER_LEVEL_DEFAULT_INDEX;
    f.data->loadFloorNumber = row.floor;
    f.data->loadDifficulty = row.difficulty;
    // The cast gives both branches a common type, since pointers to the two character classes do
    // not convert to each other.
    CustomCharacter* target = row.onHero ? static_cast<CustomCharacter*>(f.hero) : f.enemy;
    // The hero's maximum is raised before the current value is set to 1000, so that this value
    // fits. The goblin is built with 1000 already.
    if (row.onHero) f.hero->Stats()->HealthStat()->AddModifierBaseAdd(1000.0f);
    target->Stats()->HealthStat()->SetStatCurrentValue(1000);
    const int before = f.Health(target);
    auto& trap = f.scene.rt.CreateObject("Spikes");
    // A trap passes its transform as the source of the damage, so no attacking character is
    // involved.
    target->ReceiveTrapDamage(&trap.transform(), 100.0f, AttackType::MELEE_ATTACK_PENETRATION,
                              AttackDamageType::PHYSICAL, HitEffectType::NONE, false);
    EXPECT_EQ(before - f.Health(target), row.expected);
  }
}

TEST(DamageEntry, TheHeroWoundsAnEnemyWithAPowerAttackAboveTwentyFiveEnergy) {
  // The limit is exclusive: 25 energy does not wound and 26 does.
  for (const auto& [energy, wounded] : {std::pair{25, false}, std::pair{26, true}}) {
    SCOPED_TRACE(energy);
    Fight f;
    // Only an enemy that can be interrupted is wounded here, and the wound uses the flag up, as
    // the last check shows.
    f.enemy->interruptable = true;
    f.hero->Controller()->energyUsed = energy;
    auto attack = f.Attack();
    f.enemy->ReceiveDamage(f.hero, 10.0f, 0, false, 0, AttackType::MELEE_ATTACK_PENETRATION,
                           AttackDamageType::PHYSICAL, attack.get(), HitEffectType::NONE);
    EXPECT_EQ(f.enemy->interrupted, wounded);
    EXPECT_EQ(f.enemy->interruptable, !wounded);
  }
}

TEST(Death, AKillingBlowRunsTheDeferredDeathWithCountersRewardsAndSwitchOff) {
  Fight f(0, CharacterType::BOSS, 50);
  f.levels->currentFloor = static_cast<DungeonFloor>(5);
  f.levels->currentLocation = CustomLocation::DUNGEON_BOSS;
  // The goblin is entered in the list by hand so that its move to the corpses can be seen.
  f.scene.manager->enemyCharacters.emplace_back(f.enemy);
  // The totals are stored values, so the test compares with what was there before instead of
  // expecting fixed numbers.
  const std::int64_t kills = GamePrefs::LoadLong(GamePrefKey::TOTAL_KILLS);
  const std::int64_t bossKills = GamePrefs::LoadLong(GamePrefKey::TOTAL_BOSS_KILLS);
  auto attack = f.Attack();
  // A hit of 100 against 50 health makes sure that this is the killing blow.
  EXPECT_EQ(f.enemy->ReceiveDamage(f.hero, 100.0f, 0, false, 0, AttackType::MELEE_ATTACK_PENETRATION,
                                   AttackDamageType::PHYSICAL, attack.get(), HitEffectType::NONE),
            AttackResult::KILLING_BLOW);
  // Between the blow and the deferred handling the enemy is dead but not yet dying.
  EXPECT_FALSE(f.enemy->isAlive);
  EXPECT_FALSE(f.enemy->deathStarted);
  f.Frames(1);
  EXPECT_TRUE(f.enemy->deathFinished);
  EXPECT_EQ(f.hero->charKills, 1);
  EXPECT_EQ(f.hero->charBossKills, 1);
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::TOTAL_KILLS), kills + 1);
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::TOTAL_BOSS_KILLS), bossKills + 1);
  EXPECT_EQ(platform::MobileServices::StandIn().unlockedAchievements(),
            std::vector<std::string>{"SECOND_BOSS_DEFEATED"});
  EXPECT_TRUE(f.data->isBossDefeated);
  EXPECT_TRUE(f.scene.manager->enemyCharacters.empty());
  ASSERT_EQ(f.scene.manager->corpseCharacters.size(), 1u);
  EXPECT_TRUE(f.enemy->controller->enabled());
  // Five seconds at 0.02 each are 250 frames, and two more give some margin. The controller has to
  // stay enabled until then.
  f.Frames(static_cast<int>(5.0f / kFrame) + 2);
  EXPECT_FALSE(f.enemy->controller->enabled());
}

TEST(Death, ABossOnAFloorWithoutAchievementStillCountsAndASecondBossGivesNoReward) {
  Fight f(0, CharacterType::BOSS, 50);
  f.levels->currentFloor = static_cast<DungeonFloor>(6);
  // Marks a boss as already defeated, which makes this goblin the second one: the kill is still
  // counted, but the experience must not change.
  f.data->isBossDefeated = true;
  const std::int64_t experience = f.hero->Stats()->level ? f.hero->Stats()->level->ExpCurrent() : 0;
  f.enemy->Death("Hero");
  f.Frames(1);
  EXPECT_EQ(f.hero->charBossKills, 1);
  EXPECT_TRUE(platform::MobileServices::StandIn().unlockedAchievements().empty());
  EXPECT_EQ(f.hero->Stats()->level ? f.hero->Stats()->level->ExpCurrent() : 0, experience);
}

TEST(Death, ASilentKillGivesNothingAndALaterDeathChangesNothing) {
  Fight f;
  f.scene.manager->enemyCharacters.emplace_back(f.enemy);
  // Health and the enemy list are updated within the call, so both are checked before any frame
  // runs.
  f.enemy->Kill();
  EXPECT_EQ(f.Health(f.enemy), 0);
  EXPECT_TRUE(f.scene.manager->enemyCharacters.empty());
  f.enemy->Death("Hero");
  // Gives a deferred death the time to run, so the checks below would notice one that was wrongly
  // started.
  f.Frames(2);
  EXPECT_EQ(f.hero->charKills, 0);
  EXPECT_TRUE(f.scene.manager->corpseCharacters.empty());
  EXPECT_FALSE(f.enemy->deathFinished);
}

TEST(Death, AFriendlyPetIsNeitherCountedNorACorpse) {
  Fight f;
  f.enemy->friendly = true;
  f.scene.manager->friendlyCharacters.emplace_back(f.enemy);
  f.enemy->Death("Goblin");
  f.Frames(1);
  EXPECT_EQ(f.hero->charKills, 0);
  EXPECT_TRUE(f.scene.manager->corpseCharacters.empty());
  // Other entries may remain in the list, as long as none of them refers to the dead pet.
  for (const auto& friendlyCharacter : f.scene.manager->friendlyCharacters)
    EXPECT_NE(static_cast<CustomCharacter*>(friendlyCharacter.Get()), f.enemy);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// Half of 1 is 0.5 and is raised to 1, giving 501, and half of 10 adds 5 for 506. Ten percent is
// then taken from the maximum of 1000 and not from the current value, so 100 more makes 606.
TEST(Healing, LifestealOfAFractionHealsAtLeastOnePoint) {
  Fight f;
  Health& health = *f.enemy->Stats()->HealthStat();
  // Starting at half health leaves room for all three heals below the maximum.
  health.SetStatCurrentValue(500);
  f.enemy->Lifesteal(1.0f, 50.0f);
  EXPECT_EQ(f.Health(f.enemy), 501);
  f.enemy->Lifesteal(10.0f, 50.0f);
  EXPECT_EQ(f.Health(f.enemy), 506);
  f.enemy->HealPercent(10.0f);
  EXPECT_EQ(f.Health(f.enemy), 606);
}

}  // namespace
}  // namespace game::test
