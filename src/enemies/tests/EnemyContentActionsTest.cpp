// The monsters that use the heroes' kind of actions, as the game's enemy content builds them: the
// breather's flame (a flame action fed by its clip), the ratkin rogue's shuriken (the throw as one
// of its shots) and the gargoyle's wait (it does nothing until something hurts it).
#include <gtest/gtest.h>

#include "combat/CustomAttack.h"
#include "combat/FlameAction.h"
#include "combat/SimpleSkillActions.h"
#include "combat/ThrownProjectiles.h"
#include "enemies/EnemyAbilityComponents.h"
#include "enemies/EnemyContent.h"
#include "enemies/tests/EnemyTestLevel.h"
#include "world/CustomTrigger.h"

namespace game::test {
namespace {

constexpr const char* kHall =
    "#########\n"
    "#.......#\n"
    "#.......#\n"
    "#########\n";

// A copy of the game's kind on the hall's first cell, facing EAST; `decides` leaves its decision
// logic on, else only the action started runs.
engine::SceneObject& Copy(EnemyLevel& level, EnemyId id, bool decides = false) {
  const engine::SceneObject* enemy = EnemyContent::ForRuntime().Template(id);
  EXPECT_NE(enemy, nullptr);
  engine::SceneObject& copy = level.rt.Instantiate(*enemy, CharacterLevel::At(level.At(1, 1)), engine::Quat::Euler(0, 0, 0));
  level.Frame();
  copy.GetComponent<EnemyAIController>()->SetEnabled(decides);
  // A deciding monster stands on its spawn cell as a spawner leaves it.
  if (decides) copy.GetComponent<EnemyCharacter>()->SetSpawnPosition(1);
  return copy;
}

// Counts the times a wait fires its performed-triggers.
class CountingTrigger : public CustomTrigger {
 public:
  int* count = nullptr;
  bool TriggerAction() override {
    ++*count;
    return true;
  }
};

CustomTrigger& Counting(EnemyLevel& level, int& count) {
  auto& trigger = level.rt.CreateObject("counter").AddComponent<CountingTrigger>();
  trigger.count = &count;
  return trigger;
}

EnemyCastSpellAction* Breath(engine::SceneObject& breather) {
  for (auto* cast : breather.GetComponents<EnemyCastSpellAction>())
    if (cast->attack && cast->attack->name == "FlameBreath") return cast;
  return nullptr;
}

// The flame burns the two cells before the breather, three times; a hero beside them or beyond
// them is never touched, and the flame is out by the clip's end.
struct FlameCase {
  int row, column;
  std::size_t hits;
};

TEST(EnemyContentActions, TheBreathersFlameHurtsTheHeroStandingInItAndNoOneOutside) {
  const FlameCase cases[] = {{1, 2, 3}, {1, 3, 3}, {1, 4, 0}, {2, 2, 0}};
  for (const FlameCase& c : cases) {
    EnemyLevel level(kHall);
    engine::SceneObject& copy = Copy(level, EnemyId::BREATHER);
    auto* flame = copy.GetComponent<FlameAction>();
    ASSERT_NE(flame, nullptr);
    ASSERT_NE(flame->flameCollider.Get(), nullptr);
    EXPECT_EQ(flame->flameCollider->transform().parent(), &copy.transform()) << "the copy burns with its own zone";
    EXPECT_EQ(flame->flameBreatheTransform->parent(), &copy.transform());
    StruckHero& hero = AddStruckHero(level, "hero", level.At(c.row, c.column));
    level.Frame();
    EnemyCastSpellAction* breath = Breath(copy);
    ASSERT_NE(breath, nullptr);
    ASSERT_TRUE(breath->CanUse(true)) << "the breath is a melee cast";
    breath->StartAction();
    ASSERT_TRUE(level.RunUntil([&] { return flame->flameActive; }, 0.5f)) << "the flame never lit";
    level.Run(2.0f);
    EXPECT_EQ(hero.hitTimes.size(), c.hits) << "hero on row " << c.row << ", column " << c.column;
    EXPECT_FALSE(flame->flameActive);
    EXPECT_EQ(flame->activeFireScript.Get(), nullptr) << "the flame did not burn out";
    EXPECT_TRUE(copy.GetComponent<EnemyCharacter>()->idle);
    EXPECT_GT(breath->lastUsedTime, 0.0f) << "the breath refreshes";
  }
}

TEST(EnemyContentActions, AFrozenBreatherPutsItsFlameOutAndHurtsNoMore) {
  EnemyLevel level(kHall);
  engine::SceneObject& copy = Copy(level, EnemyId::BREATHER);
  auto* flame = copy.GetComponent<FlameAction>();
  StruckHero& hero = AddStruckHero(level, "hero", level.At(1, 2));
  level.Frame();
  Breath(copy)->StartAction();
  ASSERT_TRUE(level.RunUntil([&] { return flame->flameActive; }, 0.5f));
  copy.GetComponent<EnemyCharacter>()->frozen = true;
  level.Run(2.0f);
  EXPECT_FALSE(flame->flameActive);
  EXPECT_FALSE(flame->flameCollider->enabled());
  EXPECT_TRUE(hero.hitTimes.empty()) << "a frozen breather burnt the hero";
}

// The rogue's throw: the star leaves its hand, flies along its facing, strikes the hero once and
// is gone, leaving nothing behind.
TEST(EnemyContentActions, TheRoguesShurikenFliesHitsAndIsGone) {
  EnemyLevel level(kHall);
  engine::SceneObject& copy = Copy(level, EnemyId::RATKIN_ROGUE);
  StruckHero& hero = AddStruckHero(level, "hero", level.At(1, 6));
  level.Frame();
  auto* thrower = copy.GetComponent<EnemySkillAction>();
  ASSERT_NE(thrower, nullptr);
  ASSERT_NE(dynamic_cast<ThrowShurikenAction*>(thrower->action.Get()), nullptr);
  const int objects = level.rt.LiveObjectCount();
  const int components = level.rt.LiveComponentCount();
  ASSERT_TRUE(thrower->CanUse());
  thrower->StartAction();
  EXPECT_EQ(thrower->action->transform().parent(), &copy.transform()) << "the copy throws with its own action";
  ShurikenProjectile* star = nullptr;
  ASSERT_TRUE(level.RunUntil(
      [&] {
        const auto stars = level.rt.FindAll<ShurikenProjectile>(false);
        star = stars.empty() ? nullptr : stars.front();
        return star != nullptr;
      },
      1.0f))
      << "no shuriken left the hand";
  const engine::Ref<ShurikenProjectile> flying(star);
  EXPECT_EQ(star->sourceCharacter.Get(), copy.GetComponent<EnemyCharacter>());
  ASSERT_NE(star->attack, nullptr) << "the star carries no attack";
  EXPECT_EQ(star->attack->name, "Shuriken");
  const float startX = star->transform().position().x, startZ = star->transform().position().z;
  level.Frame();
  ASSERT_TRUE(flying);
  EXPECT_GT(star->transform().position().z - startZ, 0.2f) << "the star does not fly east";
  EXPECT_NEAR(star->transform().position().x, startX, 1e-3f);
  ASSERT_TRUE(level.RunUntil([&] { return !flying; }, 2.0f)) << "the star never struck";
  EXPECT_EQ(hero.hitTimes.size(), 1u);
  EXPECT_GT(thrower->lastUsedTime, 0.0f) << "the throw refreshes";
  level.Run(1.0f);
  EXPECT_TRUE(level.rt.FindAll<ShurikenProjectile>().empty());
  EXPECT_EQ(level.rt.LiveObjectCount(), objects) << "the throw left objects behind";
  EXPECT_EQ(level.rt.LiveComponentCount(), components);
  EXPECT_TRUE(copy.GetComponent<EnemyCharacter>()->idle) << "the rogue stands ready again";
}

// The gargoyle with the hero beside it: it neither strikes nor moves while nothing hurts it, and
// its wait runs each decision; the first hit wakes it for good, and it fights back.
TEST(EnemyContentActions, TheGargoyleDoesNothingUntilSomethingHurtsIt) {
  EnemyLevel level(kHall);
  engine::SceneObject& copy = Copy(level, EnemyId::GARGOYLE, true);
  auto& gargoyle = *copy.GetComponent<EnemyCharacter>();
  auto& ai = CharacterLevel::Ai(gargoyle);
  StruckHero& hero = AddStruckHero(level, "hero", level.At(1, 2));
  auto* wait = copy.GetComponentInChildren<NoAction>(true);
  ASSERT_NE(wait, nullptr);
  EXPECT_FALSE(wait->ShowIcon());
  int waited = 0;
  wait->actionPerformedTriggers.emplace_back(&Counting(level, waited));
  const Cell* spot = gargoyle.GetCellPosition();
  level.Run(5.0f);
  EXPECT_TRUE(ai.IsWaiting());
  EXPECT_GT(waited, 10) << "its wait did not run at its decisions";
  EXPECT_TRUE(hero.hitTimes.empty()) << "a waiting gargoyle struck";
  EXPECT_EQ(gargoyle.GetCellPosition(), spot) << "a waiting gargoyle moved";
  EXPECT_EQ(ai.targetCharacter.Get(), nullptr);

  EnemyLevel::Hurt(gargoyle, &hero);
  const int waitedBefore = waited;
  ASSERT_TRUE(level.RunUntil([&] { return !hero.hitTimes.empty(); }, 5.0f)) << "the woken gargoyle never struck back";
  EXPECT_FALSE(ai.IsWaiting());
  EXPECT_EQ(waited, waitedBefore) << "it went on waiting once hurt";
}

}  // namespace
}  // namespace game::test
