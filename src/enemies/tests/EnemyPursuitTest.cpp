// Targets and pursuit on small grids: provocation and pet taunts and how long they last, the
// detour rule and its fallbacks, doors opened by a provoked monster, and approach queues.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "enemies/tests/EnemyTestLevel.h"
#include "types/CustomConstants.h"

namespace game::test {
namespace {

using State = EnemyAIController::State;

constexpr const char* kCorridor =
    "##############\n"
    "#M...........#\n"
    "##############\n";

TEST(EnemyTargets, ProvocationLastsSixSecondsFromTheLastHit) {
  EnemyLevel level(kCorridor);
  PlayerCharacter& hero = level.AddHero({2.0f, 0.0f, 40.0f});  // out of sight
  EnemyCharacter& monster = level.Monster("goblin", level.Mark('M'));
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  level.Frame();
  EnemyLevel::Hurt(monster, &hero);
  const float hit = EnemyLevel::Now();
  EXPECT_TRUE(ai.IsProvokedBy(&hero));
  EXPECT_EQ(ai.targetCharacter.Get(), &hero);
  EXPECT_FALSE(ai.doorOpeningProvoked);  // it cannot open doors
  struct Probe {
    float after;
    bool hitsAgain;
    bool provoked;
  };
  // Each hit renews it: a second hit at 4 s carries it to 10 s.
  for (Probe p : {Probe{1.0f, false, true}, Probe{3.9f, false, true}, Probe{4.0f, true, true},
                  Probe{9.9f, false, true}, Probe{10.1f, false, false}}) {
    level.RunUntil([&] { return EnemyLevel::Now() >= hit + p.after; }, 20.0f);
    if (p.hitsAgain) EnemyLevel::Hurt(monster, &hero);
    SCOPED_TRACE(p.after);
    EXPECT_EQ(ai.IsProvokedBy(&hero), p.provoked);
  }
  // Damage from a monster provokes nothing; a pet is never provoked.
  EnemyCharacter& other = level.AddEnemy("other", {2.0f, 0.0f, 50.0f});
  EnemyCharacter& pet = level.AddEnemy("pet", {2.0f, 0.0f, 52.0f}, 0.0f, true);
  pet.summonOwner = &hero;
  EnemyLevel::Hurt(monster, &other);
  EXPECT_FALSE(ai.IsProvokedBy(&other));
  EnemyLevel::Hurt(pet, &other);
  EXPECT_FALSE(CharacterLevel::Ai(pet).IsProvokedBy(&other));
}

TEST(EnemyTargets, DamageOverTimeCountsNoHitButStillRetargets) {
  EnemyLevel level(kCorridor);
  PlayerCharacter& hero = level.AddHero({2.0f, 0.0f, 40.0f});
  EnemyCharacter& monster = level.Monster("goblin", level.Mark('M'));
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  EnemyLevel::Hurt(monster, &hero, AttackType::DAMAGE_OVER_TIME);
  EXPECT_EQ(ai.hitReceivedCount, 0);
  EXPECT_EQ(ai.targetCharacter.Get(), &hero);
  EnemyLevel::Hurt(monster, &hero);
  EXPECT_EQ(ai.hitReceivedCount, 1);
  EnemyLevel::Hurt(monster, nullptr);  // no attacker: only the count
  EXPECT_EQ(ai.hitReceivedCount, 2);
}

TEST(EnemyTargets, PetTauntLastsFourSecondsWithinTenUnits) {
  constexpr const char* kHall =
      "################\n"
      "#M.P...........#\n"
      "################\n";
  EnemyLevel level(kHall);
  PlayerCharacter& hero = level.AddHero({2.0f, 0.0f, 40.0f});
  EnemyCharacter& monster = level.Monster("goblin", level.Mark('M'));
  EnemyCharacter& pet = level.AddEnemy("wolf", EnemyLevel::Pos(level.Mark('P')), 0.0f, true);
  pet.summonOwner = &hero;
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  CharacterLevel::Ai(pet).SetAggressive(false);
  ai.TauntByPet(&pet);
  const float taunt = EnemyLevel::Now();
  EXPECT_TRUE(ai.IsPetTauntActive());
  EXPECT_EQ(ai.targetCharacter.Get(), &pet);
  EXPECT_TRUE(ai.IsProvokedBy(&pet));
  // The hero's hit during the taunt keeps the monster on the pet.
  EnemyLevel::Hurt(monster, &hero);
  EXPECT_EQ(ai.targetCharacter.Get(), &pet);
  level.RunUntil([&] { return EnemyLevel::Now() >= taunt + 3.9f; }, 10.0f);
  EXPECT_TRUE(ai.IsPetTauntActive());
  level.RunUntil([&] { return EnemyLevel::Now() >= taunt + 4.05f; }, 10.0f);
  EXPECT_FALSE(ai.IsPetTauntActive());
  EXPECT_EQ(ai.petTauntBy.Get(), nullptr);

  // A pet that walks more than 10 units away ends it at the next question.
  ai.TauntByPet(&pet);
  EXPECT_TRUE(ai.IsPetTauntActive());
  const engine::Vec3 from = monster.transform().position();
  pet.transform().SetPosition(from + engine::Vec3{0.0f, 0.0f, 10.0f});
  EXPECT_TRUE(ai.IsPetTauntActive());
  pet.transform().SetPosition(from + engine::Vec3{0.0f, 0.0f, 10.5f});
  EXPECT_FALSE(ai.IsPetTauntActive());
  // A confused monster is not taunted.
  monster.confused = true;
  ai.TauntByPet(&pet);
  EXPECT_EQ(ai.petTauntBy.Get(), nullptr);
}

TEST(EnemyTargets, SetInitialTargetOnlyWithoutATarget) {
  EnemyLevel level(kCorridor);
  PlayerCharacter& hero = level.AddHero({2.0f, 0.0f, 40.0f});
  EnemyCharacter& pet = level.AddEnemy("wolf", EnemyLevel::Pos(level.Mark('M')), 0.0f, true);
  pet.summonOwner = &hero;
  EnemyCharacter& a = level.AddEnemy("a", {2.0f, 0.0f, 8.0f});
  EnemyCharacter& b = level.AddEnemy("b", {2.0f, 0.0f, 12.0f});
  EnemyAIController& ai = CharacterLevel::Ai(pet);
  int announced = 0;
  pet.OnStateChange.Add([&](CustomCharacter*) { ++announced; });
  EXPECT_FALSE(ai.SetInitialTarget(&hero));  // both friendly
  EXPECT_TRUE(ai.SetInitialTarget(&a));
  EXPECT_EQ(ai.currentState, State::ATTACKING);
  EXPECT_EQ(announced, 1);
  EXPECT_FALSE(ai.SetInitialTarget(&b));
  EXPECT_EQ(ai.targetCharacter.Get(), &a);
}

// A fence of blocked floor (no wall: sight passes over it) between the monster and the hero; the
// only way round runs along the far end. '*' is the gap, a wall when closed.
std::string Fence(bool open) {
  std::string picture =
      "################\n"
      "#M.............#\n"
      "#xxxxxxxxxxxxx*#\n"
      "#H.............#\n"
      "################\n";
  std::replace(picture.begin(), picture.end(), '*', open ? '.' : '#');
  return picture;
}

TEST(EnemyPursuit, DetourRuleAndItsFallbacks) {
  struct Case {
    const char* name;
    bool open;
    bool chosenByDamage;  // the damage reaction checks no detour
    State state;
    bool announced;
  };
  const Case cases[] = {
      {"seen, long route: search ignoring occupants", true, false, State::SEARCHING, false},
      {"hurt: the long route is followed", true, true, State::ATTACKING, false},
      {"no way at all: home", false, false, State::RETURNING, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnemyLevel level(Fence(c.open));
    PlayerCharacter& hero = level.Hero(level.Mark('H'));
    EnemyCharacter& monster = level.Monster("archer", level.Mark('M'));
    EnemyAIController& ai = CharacterLevel::Ai(monster);
    // A ranged-preferring shooter takes neither a melee approach nor a corner.
    ai.hasRangedAttack = true;
    ai.rangedPreffered = true;
    int announced = 0;
    monster.OnStateChange.Add([&](CustomCharacter*) { ++announced; });
    if (c.chosenByDamage) {
      ai.AttackCharacter(&hero, false);
    } else {
      // The first choice takes the hero's cell as the goal and engages; the next one routes.
      ai.ChooseState();
      ai.ChooseState();
    }
    EXPECT_EQ(ai.currentState, c.state);
    EXPECT_EQ(announced > 0, c.announced);
    if (c.state == State::ATTACKING) {
      EXPECT_GE(static_cast<int>(ai.path.size()), EnemyAIController::MAX_DETOUR_DISTANCE);
      EXPECT_TRUE(Cell::Same(ai.path.back(), hero.GetCellPosition()));
    }
    if (c.state == State::SEARCHING) {
      EXPECT_FALSE(ai.path.empty());
    }
    if (c.state == State::RETURNING) {
      EXPECT_EQ(ai.lastTargetPosition, nullptr);
    }
  }
}

// A monster that never comes into melee takes the corner cell beside the target when its
// route is a detour.
TEST(EnemyPursuit, DetourTakesTheCornerBesideTheTarget) {
  constexpr const char* kCorner =
      "################\n"
      "#xxM...........#\n"
      "#x.xxxxxxxxxxx.#\n"
      "#H.............#\n"
      "################\n";
  EnemyLevel level(kCorner);
  PlayerCharacter& hero = level.Hero(level.Mark('H'));
  EnemyCharacter& monster = level.Monster("caster", level.Mark('M'));
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  ai.onlyRanged = true;
  ai.ChooseState();
  ai.ChooseState();
  EXPECT_EQ(ai.currentState, State::ATTACKING);
  EXPECT_EQ(ai.lastTargetPosition, level.At(2, 2));
  EXPECT_TRUE(ai.PathEndsWithPosition(level.At(2, 2)));
  EXPECT_GE(static_cast<int>(ai.path.size()), 19);
  EXPECT_EQ(ai.targetCharacter.Get(), &hero);
}

constexpr const char* kDoorway =
    "##############\n"
    "#M..D....H...#\n"
    "##############\n";

TEST(EnemyPursuit, ProvokedMonsterOpensADoorAndWalksThrough) {
  EnemyLevel level(kDoorway);
  PlayerCharacter& hero = level.Hero(level.Mark('H'));
  DoorInteractable& door = level.Door(level.Mark('D'));
  EnemyCharacter& monster = level.Monster("orc", level.Mark('M'), 180.0f);  // facing WEST
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  ai.canOpenDoors = true;
  EXPECT_FALSE(ai.CanOpenDoorsNow());  // never hurt: no doors
  EnemyLevel::Hurt(monster, &hero);
  EXPECT_TRUE(ai.CanOpenDoorsNow());
  ASSERT_TRUE(level.RunUntil([&] { return door.interactionInProgress; }, 4.0f));
  // It turned to the door and asked it to open from the cell in front.
  EXPECT_EQ(monster.GetCellPosition(), level.At(1, 3));
  EXPECT_EQ(monster.orientation, Orientation::EAST);
  EXPECT_EQ(ai.doorWaitCell, level.Mark('D'));
  level.Run(0.5f);
  EXPECT_EQ(monster.GetCellPosition(), level.At(1, 3));  // waits while it opens
  door.ActivationFinished();
  EXPECT_TRUE(level.RunUntil([&] { return monster.GetCellPosition() == level.At(1, 5); }, 3.0f));
}

TEST(EnemyPursuit, ProvokedMonsterGivesUpADoorAfterThreeSeconds) {
  EnemyLevel level(kDoorway);
  PlayerCharacter& hero = level.Hero(level.Mark('H'));
  DoorInteractable& door = level.Door(level.Mark('D'));
  EnemyCharacter& monster = level.Monster("orc", level.Mark('M'));
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  ai.canOpenDoors = true;
  EnemyLevel::Hurt(monster, &hero);
  ASSERT_TRUE(level.RunUntil([&] { return door.interactionInProgress; }, 4.0f));
  const float asked = ai.doorWaitStart;
  // The door never finishes opening.
  ASSERT_TRUE(level.RunUntil([&] { return ai.doorWaitCell == nullptr; }, 5.0f));
  const float gaveUp = EnemyLevel::Now();
  EXPECT_GT(gaveUp - asked, CustomConstants::ENEMY_DOOR_WAIT_TIMEOUT_SECONDS);
  EXPECT_LT(gaveUp - asked, CustomConstants::ENEMY_DOOR_WAIT_TIMEOUT_SECONDS + 0.1f);
  EXPECT_FLOAT_EQ(ai.doorRetryTime, gaveUp + 6.0f);
  // For six seconds it neither opens doors nor sees them as passable.
  EXPECT_FALSE(ai.CanOpenDoorsNow());
  EXPECT_FALSE(static_cast<bool>(ai.DoorPass()));
  EnemyLevel::Hurt(monster, &hero);
  level.Run(5.5f);
  EXPECT_FALSE(ai.CanOpenDoorsNow());
  EXPECT_EQ(monster.GetCellPosition(), level.At(1, 3));
  level.Run(0.6f);
  EXPECT_TRUE(ai.CanOpenDoorsNow());
  EXPECT_TRUE(static_cast<bool>(ai.DoorPass()));
}

// The second monster's free way is held by the first: it walks up behind it and waits there,
// instead of walking round the loop; once the first is gone it moves up.
TEST(EnemyPursuit, MonsterBlockedByAnotherQueuesBehindIt) {
  constexpr const char* kLoop =
      "##########\n"
      "#HAQB....#\n"
      "#.######.#\n"
      "#........#\n"
      "##########\n";
  EnemyLevel level(kLoop);
  PlayerCharacter& hero = level.Hero(level.Mark('H'));
  EnemyCharacter& front = level.Monster("front", level.Mark('A'), 180.0f);
  CharacterLevel::Ai(front).SetAggressive(false);
  CharacterLevel::Ai(front).setDefaultState(State::STANDING);
  EnemyCharacter& back = level.Monster("back", level.Mark('B'), 180.0f);  // facing WEST
  EnemyAIController& ai = CharacterLevel::Ai(back);
  ai.ChooseState();
  ai.ChooseState();
  EXPECT_EQ(ai.currentState, State::ATTACKING);
  EXPECT_EQ(ai.approachQueueTargetCell, hero.GetCellPosition());
  ASSERT_EQ(ai.path.size(), 1u);
  EXPECT_EQ(ai.path.front(), level.Mark('Q'));
  for (int frame = 0; frame < 32 * 3; ++frame) {
    level.Frame();
    ASSERT_EQ(back.GetCellPosition()->dataX, 1) << "it walked round";
  }
  EXPECT_EQ(back.GetCellPosition(), level.Mark('Q'));
  // The line moves up.
  front.Kill();
  EXPECT_TRUE(level.RunUntil([&] { return back.GetCellPosition() == level.Mark('A'); }, 3.0f));
}

}  // namespace
}  // namespace game::test
