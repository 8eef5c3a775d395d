// One floor of each kind the game builds, played for a while by a standing hero: a generated
// floor, a trapped one, one of a stored layout seed, a boss room and the city, each read for the
// objects its kind holds.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "characters/CharacterManager.h"
#include "dungeon/DungeonCreator.h"
#include "dungeon/LevelContent.h"
#include "dungeon/LevelManager.h"
#include "enemies/EnemyCharacter.h"
#include "session/GameData.h"
#include "session/tests/NewHeroVisit.h"
#include "types/DungeonFloor.h"
#include "world/AbstractDestructable.h"
#include "world/LevelInteractables.h"
#include "world/NpcAndShrineInteractables.h"
#include "world/StepTriggers.h"
#include "world/Traps.h"

namespace {

// The step length is taken from the visit fixture, so the frames stepped by hand in the test body
// advance by that fixture's own delta.
constexpr float kDelta = session_test::NewHeroVisit::kDelta;
constexpr int kPlayedFrames = 500;  // ten seconds: every trap cycles at least once

// Far tiles are switched off while the hero stands elsewhere: their objects count too.
template <class T>
std::size_t Count(engine::Runtime& rt) {
  return rt.FindAll<T>(true).size();
}

// With boss set, only living bosses count; without it every living enemy counts, bosses included.
// References whose enemy no longer resolves are skipped, as are the dead.
int LivingEnemies(bool boss) {
  int n = 0;
  for (const auto& ref : game::CharacterManager::Instance().enemyCharacters)
    if (const game::EnemyCharacter* e = ref.Get(); e && e->isAlive && (!boss || e->IsBossEnemy())) ++n;
  return n;
}

// One row of the suite. The test body consumes location, floor and testLevel before the floor is
// loaded, and calls check last, once the floor has been played.
struct Kind {
  const char* name;
  game::CustomLocation location;
  game::DungeonFloor floor;
  bool testLevel;
  std::function<void(engine::Runtime&)> check;
};

// Shown by its name in the test list.
void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

class FloorKinds : public testing::TestWithParam<Kind> {};

// GoogleTest skips a test with the DISABLED_ prefix unless it is run with
// --gtest_also_run_disabled_tests.
TEST_P(FloorKinds, DISABLED_EachKindHoldsItsObjects) {
  const Kind& kind = GetParam();
  session_test::NewHeroVisit visit;
  // Written for every kind, false included, and before Play, since the flag has to be in place
  // when the floor is loaded.
  game::GameData::Instance().useTestLevel = kind.testLevel;
  ASSERT_TRUE(visit.Play(kind.location, kind.floor, game::Difficulty::NORMAL, 0));
  // Every fire trap on a tile switched on burns at some moment of the played time.
  std::vector<game::FireTrapRepeat*> fires = visit.rt.FindAll<game::FireTrapRepeat>(true);
  // Runs parallel to fires, one flag per trap under the same index, so neither list may be
  // reordered or resized afterwards.
  std::vector<bool> burnt(fires.size(), false);
  for (int i = 0; i < kPlayedFrames; ++i) {
    visit.rt.Step(kDelta);
    // A flag once set stays set: a collider enabled only at frame 40 still reads as burnt after
    // frame 499. A trap with no collider never sets its flag.
    for (std::size_t f = 0; f < fires.size(); ++f)
      burnt[f] = burnt[f] || (fires[f]->fireCollider && fires[f]->fireCollider->enabled());
  }
  // Activity is read after the played frames, so a trap whose tile is switched off at that point
  // is not judged.
  for (std::size_t f = 0; f < fires.size(); ++f)
    if (fires[f]->sceneObject().activeInHierarchy()) {
      EXPECT_TRUE(burnt[f]) << fires[f]->sceneObject().GetName() << " never burnt";
    }
  // The counts describe the floor as it stands after the play: an enemy that died meanwhile is no
  // longer among the living.
  kind.check(visit.rt);
}

const Kind kKinds[] = {
    {"Generated", game::CustomLocation::DUNGEON, game::DungeonFloor::MINES_1, false,
     [](engine::Runtime& rt) {
       // Chests, containers and enemies get only a lower bound, while the shrine, the entry and
       // the exit must each be there exactly once.
       EXPECT_GE(Count<game::ChestInteractable>(rt), 1u);
       EXPECT_GE(Count<game::ContainerDestructable>(rt), 1u);
       EXPECT_EQ(Count<game::ShrineInteractable>(rt), 1u);
       EXPECT_EQ(Count<game::EntryInteractable>(rt), 1u);
       EXPECT_EQ(Count<game::ExitDoorInteractable>(rt), 1u);
       // The counts are unsigned, so a sum of zero means that neither sort is present.
       EXPECT_EQ(Count<game::FireTrapRepeat>(rt) + Count<game::TrapStepTrigger>(rt), 0u) << "the plain keep has no traps";
       EXPECT_GE(LivingEnemies(false), 1);
     }},
    {"Trapped", game::CustomLocation::DUNGEON, game::DungeonFloor::MINES_2, false,
     [](engine::Runtime& rt) {
       EXPECT_GE(Count<game::FireTrapRepeat>(rt), 1u);
       EXPECT_GE(Count<game::ActivateTrapRepeat>(rt), 1u);
       EXPECT_GE(Count<game::TrapStepTrigger>(rt), 1u);
       EXPECT_GE(Count<game::ShootProjectileTrapTriggerable>(rt), 1u) << "the trapped exit holds a spear trap";
       // The totals must balance: three plates need, for example, two jaws and one spear. Which
       // plate belongs to which trap is not compared.
       EXPECT_EQ(Count<game::TrapStepTrigger>(rt), Count<game::ActivateTrap>(rt) + Count<game::ShootProjectileTrapTriggerable>(rt))
           << "a plate without its jaws or spear";
       EXPECT_GE(Count<game::ContainerDestructable>(rt), 1u);
     }},
    {"StoredSeed", game::CustomLocation::DUNGEON, game::DungeonFloor::MINES_1, true,
     [](engine::Runtime& rt) {
       const game::LevelDefinition* def = game::LevelContent::ForRuntime().FindLevel("TEST_LEVEL");
       // The seed is dereferenced further down, so a level without one must stop here. The
       // assertion leaves only this lambda, which is the test's last call.
       ASSERT_TRUE(def && def->seed);
       const game::DungeonCreator* creator = rt.FindFirst<game::DungeonCreator>();
       ASSERT_NE(creator, nullptr);
       EXPECT_EQ(creator->generatedSeed, *def->seed) << "the floor was not built from its stored seed";
       EXPECT_EQ(Count<game::ExitDoorInteractable>(rt), 1u);
     }},
    {"BossRoom", game::CustomLocation::DUNGEON_BOSS, game::DungeonFloor::MINES_2, false,
     [](engine::Runtime& rt) {
       // Passing true leaves ordinary enemies out of the count, so their presence would not fail
       // this line.
       EXPECT_EQ(LivingEnemies(true), 1) << "the boss room holds its boss";
       EXPECT_EQ(Count<game::ActivateTrapRepeatBoss>(rt), 4u) << "the boss room's traps";
       EXPECT_EQ(Count<game::ExitDoorInteractable>(rt), 1u);
       EXPECT_EQ(Count<game::ChestInteractable>(rt), 0u);
     }},
    {"City", game::CustomLocation::CITY, game::DungeonFloor::MINES_1, false,
     [](engine::Runtime& rt) {
       EXPECT_EQ(Count<game::CityEntryInteractable>(rt), 1u);
       EXPECT_EQ(Count<game::QuestNPCInteractable>(rt), 3u);
       EXPECT_EQ(Count<game::ShopNPCInteractable>(rt), 1u);
       EXPECT_EQ(LivingEnemies(false), 0) << "enemies in the city";
       EXPECT_EQ(Count<game::ContainerDestructable>(rt), 0u);
     }},
};

// The row's name becomes the test's suffix, so it must be unique in the table and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, FloorKinds, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

}  // namespace
