// Hit resolution, hero stat recomputation and the enemy balance calculator.
#include <benchmark/benchmark.h>

#include <memory>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerModel.h"
#include "combat/WardenCharacter.h"
#include "engine/Engine.h"
#include "enemies/EnemyCharacter.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerController.h"
#include "stats/PlayerStats.h"
#include "stats/RPGEnemyStatCalculator.h"
#include "types/Difficulty.h"

namespace {

using namespace game;

// One benchmark iteration is this many hits, so the reported time covers the whole batch; the rate
// per hit comes from SetItemsProcessed.
constexpr int kHits = 100000;

// A hero and an enemy that survive 100,000 hits of 1.
struct Duel {
  // The hero and enemy pointers below do not own anything: they point at components of objects
  // created through this runtime, so they are for use only while the Duel lives.
  engine::Runtime rt;
  WardenCharacter* hero = nullptr;
  EnemyCharacter* enemy = nullptr;

  Duel() {
    engine::Log::SetConsoleEcho(false);
    rt.CreateObject("CharacterManager").AddComponent<CharacterManager>();
    engine::SceneObject& heroObject = rt.CreateObject("Hero");
    heroObject.SetTag("Player");
    hero = &heroObject.AddComponent<WardenCharacter>();
    hero->controller = &heroObject.AddComponent<PlayerController>();
    hero->equipment = &heroObject.AddComponent<PlayerEquipment>();
    hero->skills = &heroObject.AddComponent<WardenSkills>();
    hero->model = &heroObject.AddComponent<PlayerModel>();
    heroObject.AddComponent<PlayerStats>();
    // The base is raised before the current value is filled, because filling first would stop at
    // the old maximum.
    hero->Stats()->HealthStat()->SetStatBaseValue(1000000000);
    hero->Stats()->HealthStat()->SetCurrentValueToMax();

    engine::SceneObject& enemyObject = rt.CreateObject("Goblin");
    // The object stays inactive until EnemyStats is attached and has its health, so activation
    // finds both components in place with the value already set.
    enemyObject.SetActive(false);
    enemy = &enemyObject.AddComponent<EnemyCharacter>();
    enemyObject.AddComponent<EnemyStats>().health = 1000000000;
    enemyObject.SetActive(true);
    // One frame of 0.02 s runs here, before timing begins, so first-frame work of the objects does
    // not count towards the measured hits.
    rt.Step(0.02f);
  }
};

// 100,000 hits of 1 on the hero (from the enemy) or on the enemy (from the hero).
void ReceiveHits(benchmark::State& state, bool onHero) {
  Duel duel;
  // The two branches have different pointer types; casting one to CustomCharacter gives the
  // conditional a common type to convert to.
  CustomCharacter* attacker = onHero ? static_cast<CustomCharacter*>(duel.enemy) : duel.hero;
  CustomCharacter* target = onHero ? static_cast<CustomCharacter*>(duel.hero) : duel.enemy;
  Health& health = *target->Stats()->HealthStat();
  for (auto _ : state) {
    // The result of each hit goes to DoNotOptimize, so the compiler cannot drop it as unused.
    for (int i = 0; i < kHits; ++i)
      benchmark::DoNotOptimize(health.ReceiveDamage({.sourceCharacter = attacker,
                                                     .targetCharacter = target,
                                                     .amount = 1,
                                                     .canCrit = true,
                                                     .canAvoid = true,
                                                     .canBlock = true,
                                                     .damageType = AttackDamageType::PHYSICAL,
                                                     .attackType = AttackType::MELEE_ATTACK}));
    // Refilling per batch keeps long runs from draining the target: without it, 10,000 iterations
    // of 100,000 hits of 1 would use up the whole 1,000,000,000. It is timed too, but only once
    // per batch.
    health.SetCurrentValueToMax();
  }
  state.SetItemsProcessed(state.iterations() * kHits);
}

void BM_ReceiveDamageOnHero(benchmark::State& state) { ReceiveHits(state, true); }
BENCHMARK(BM_ReceiveDamageOnHero)->Unit(benchmark::kMillisecond);

void BM_ReceiveDamageOnEnemy(benchmark::State& state) { ReceiveHits(state, false); }
BENCHMARK(BM_ReceiveDamageOnEnemy)->Unit(benchmark::kMillisecond);

// An item's strength bonus changes: the attribute and its linked stats follow through the events,
// then the whole collection is recomputed as after a load.
void BM_RecomputeHeroStatsAfterModifierChange(benchmark::State& state) {
  Duel duel;
  PlayerStats& stats = *duel.hero->Stats();
  auto itemBonus = std::make_shared<RPGStatModBaseAdd>(0.0f);
  // The modifier is attached once, outside the loop, with no bonus. The shared pointer is kept so
  // that the loop can change the attached modifier in place.
  stats.StrengthStat()->AddModifierAndUpdate(itemBonus);
  float value = 0.0f;
  for (auto _ : state) {
    // The bonus goes 7, 0, 7 and so on, so each pass sets a value that differs from the last one
    // and the strength does not grow with the iteration count.
    value = value == 0.0f ? 7.0f : 0.0f;
    itemBonus->SetValue(value);
    stats.UpdateLinkers();
    stats.UpdateStatModifiers();
    benchmark::DoNotOptimize(stats.MinMeleeDamageStat()->Value());
  }
}
BENCHMARK(BM_RecomputeHeroStatsAfterModifierChange);

// Clearing the configured flag before each call makes all passes start from the same flag value,
// whatever the previous pass left in it.
void BM_ModelHeroForAllLevels(benchmark::State& state) {
  engine::Runtime rt;
  auto& calculator = rt.CreateObject("Calculator").AddComponent<RPGEnemyStatCalculator>();
  for (auto _ : state) {
    calculator.configured = false;
    calculator.PrecalculatePLayerAverageStats();
    benchmark::DoNotOptimize(calculator.playerModifiedDamageBasedOnLevel[98]);
  }
}
BENCHMARK(BM_ModelHeroForAllLevels);

// Every floor of every difficulty: the budget and its boss, elite and common shares.
void BM_FloorExperienceEveryFloorAndDifficulty(benchmark::State& state) {
  engine::Runtime rt;
  engine::Log::SetConsoleEcho(false);
  using Calc = RPGEnemyStatCalculator;
  for (auto _ : state) {
    std::int64_t sum = 0;
    // The loop steps through the enum's integer values with both ends included, so it relies on
    // the difficulties between them being numbered without gaps.
    for (int d = static_cast<int>(Difficulty::NORMAL); d <= static_cast<int>(Difficulty::HELL_10); ++d)
      for (int f = 0; f <= 23; ++f) {
        const auto difficulty = static_cast<Difficulty>(d);
        const auto floor = static_cast<DungeonFloor>(f);
        sum += Calc::CalculateTotalExperienceForFloor(difficulty, floor, 45) +
               Calc::CalculateBossExperience(difficulty, floor, 45) + Calc::CalculateEliteExperience(difficulty, floor, 45) +
               Calc::CalculateCommonEnemyTotalExperienceForWholeFloorIncludingBossRoom(difficulty, floor, 45);
      }
    benchmark::DoNotOptimize(sum);
  }
  // An item is one pair of difficulty and floor, covering four calculator calls. The 24 is floors
  // 0 to 23 and the 15 stands for the difficulty loop, so both must follow a change of those
  // ranges.
  state.SetItemsProcessed(state.iterations() * 15 * 24);
}
BENCHMARK(BM_FloorExperienceEveryFloorAndDifficulty);

}  // namespace
