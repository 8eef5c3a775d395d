// Monsters while the hero plays free movement (control scheme 8): who runs those branches, the
// eight-way facing and the snap back to the grid, the smooth turn and its lock, the corner
// permission of melee hits, route steps past wall corners and the ranged range and sight line.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/tests/EnemyAbilityTestLevel.h"
#include "enemies/tests/EnemyTestLevel.h"

namespace game::test {
namespace {

// Column x runs down (NORTH is up), row y across (EAST to the right).
constexpr const char* kCorner =
    "#######\n"
    "#.....#\n"
    "#.M...#\n"
    "#..#..#\n"
    "#...H.#\n"
    "#######\n";

constexpr ControlScheme kGridScheme = ControlScheme::BUTTONS_STRAFING_LEFT;

float Yaw(const CustomCharacter& c) {
  float yaw = std::fmod(c.transform().eulerAngles().y, 360.0f);
  return yaw < 0.0f ? yaw + 360.0f : yaw;
}

float AngleBetween(float a, float b) {
  float d = std::fabs(std::fmod(a - b, 360.0f));
  return d > 180.0f ? 360.0f - d : d;
}

TEST(EnemySchemeEight, ClosestEightWayOrientationRoundsHalvesUpAndWraps) {
  struct Case {
    float degrees;
    Orientation expected;
  };
  const Case cases[] = {
      {0.0f, Orientation::EAST},        {22.4f, Orientation::EAST},       {22.5f, Orientation::SOUTHEAST},
      {90.0f, Orientation::SOUTH},      {135.0f, Orientation::SOUTHWEST}, {180.0f, Orientation::WEST},
      {225.0f, Orientation::NORTHWEST}, {270.0f, Orientation::NORTH},     {315.0f, Orientation::NORTHEAST},
      {337.5f, Orientation::EAST},      {-10.0f, Orientation::EAST},      {720.0f + 90.0f, Orientation::SOUTH}};
  for (const Case& c : cases)
    EXPECT_EQ(EnemyAIController::GetClosestEightWayOrientation(c.degrees), c.expected) << c.degrees;
}

TEST(EnemySchemeEight, HostileMonstersAndEnabledPetsOnlyWhileTheHeroPlaysSchemeEight) {
  EnemyLevel level(kCorner);
  PlayerCharacter& hero = level.AddHero(EnemyLevel::Pos(level.Mark('H')), 0.0f, kGridScheme);
  EnemyCharacter& monster = level.Monster("goblin", level.Mark('M'));
  EnemyCharacter& pet = level.AddEnemy("wolf", EnemyLevel::Pos(level.At(1, 1)), 0.0f, true);
  level.Frame();
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  EnemyAIController& petAi = CharacterLevel::Ai(pet);
  EXPECT_FALSE(ai.IsSchemeEightActive());  // the hero plays on the grid

  PlayerControls& controls = *hero.Controller()->controls.Get();
  controls.controlScheme = ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  level.Frame();
  EXPECT_TRUE(ai.IsSchemeEightActive());
  EXPECT_FALSE(petAi.IsSchemeEightActive());  // a pet keeps the grid until it is enabled
  petAi.EnableSchemeEightMovementForFriendly();
  EXPECT_TRUE(petAi.IsSchemeEightActive());
  ai.EnableSchemeEightMovementForFriendly();
  EXPECT_FALSE(ai.schemeEightMovementEnabledForFriendly);

  // The answer is cached per frame: a change of scheme counts from the next frame on.
  controls.controlScheme = kGridScheme;
  EXPECT_TRUE(ai.IsSchemeEightActive());
  level.Frame();
  EXPECT_FALSE(ai.IsSchemeEightActive());
}

TEST(EnemySchemeEight, LeavingSchemeEightSnapsToTheNearestGridDirectionOnceTheStepEnds) {
  EnemyLevel level(kCorner);
  level.Hero(level.Mark('H'));
  EnemyCharacter& monster = level.Monster("goblin", level.Mark('M'), 50.0f);
  level.Frame();
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  ai.HandleSchemeEightTransition(true);
  monster.transform().SetRotation(engine::Quat::Euler(0.0f, 50.0f, 0.0f));
  monster.movementStarted = true;  // a step under way: the snap waits
  ai.HandleSchemeEightTransition(false);
  EXPECT_TRUE(ai.schemeEightAlignmentPending);
  EXPECT_NEAR(Yaw(monster), 50.0f, 1e-3f);
  monster.movementStarted = false;
  ai.HandleSchemeEightTransition(false);
  EXPECT_FALSE(ai.schemeEightAlignmentPending);
  EXPECT_NEAR(Yaw(monster), 90.0f, 1e-3f);
  EXPECT_EQ(monster.orientation, Orientation::SOUTH);
  EXPECT_EQ(monster.targetOrientation, Orientation::SOUTH);
}

// A monster without a compass orientation takes one from its yaw when it decides: one of eight
// under free movement; on the grid only a cardinal yaw gives one.
TEST(EnemySchemeEight, ADecisionGivesAnOrientationByTheRuleOfTheHerosScheme) {
  struct Case {
    ControlScheme scheme;
    float yaw;
    Orientation expected;
  };
  for (const Case& c : {Case{ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, 50.0f, Orientation::SOUTHEAST},
                        Case{ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, 300.0f, Orientation::NORTHEAST},
                        Case{kGridScheme, 90.0f, Orientation::SOUTH}, Case{kGridScheme, 50.0f, Orientation::CENTER}}) {
    EnemyLevel level(kCorner);
    level.AddHero(EnemyLevel::Pos(level.Mark('H')), 0.0f, c.scheme);
    // Its own decisions do not run: only the one the test asks for.
    EnemyCharacter& monster = level.AddEnemy<IdleEnemyAI>("goblin", EnemyLevel::Pos(level.Mark('M')), c.yaw);
    level.Frame();
    monster.orientation = Orientation::CENTER;
    CharacterLevel::Ai(monster).Decide();
    EXPECT_EQ(monster.orientation, c.expected) << static_cast<int>(c.scheme) << " at " << c.yaw;
  }
}

TEST(EnemySchemeEight, TurnsTowardTheTargetAtItsRateUnlessTheFacingIsLocked) {
  EnemyLevel level(kCorner);
  PlayerCharacter& hero =
      level.AddHero(EnemyLevel::Pos(level.Mark('H')), 0.0f, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  EnemyCharacter& monster = level.Monster("goblin", level.At(1, 4), 0.0f);
  level.Frame();
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  ASSERT_TRUE(ai.IsSchemeEightActive());
  ai.targetCharacter = &hero;
  // The facing between decisions: standing idle, no step under way.
  monster.idle = true;
  monster.movementStarted = false;
  monster.transform().SetRotation(engine::Quat::Euler(0.0f, 0.0f, 0.0f));
  const engine::Vec3 to = hero.transform().position() - monster.transform().position();
  const float desired = std::fmod(std::atan2(to.x, to.z) * 180.0f / 3.14159265f + 360.0f, 360.0f);

  ai.LockSchemeEightFacing();
  monster.attackStarted = true;  // an attack plays: the lock holds
  ai.UpdateSchemeEightCombatFacing();
  EXPECT_NEAR(Yaw(monster), 0.0f, 1e-3f);
  monster.attackStarted = false;
  ai.UpdateSchemeEightCombatFacing();  // idle with nothing under way: released, then turns
  EXPECT_FALSE(ai.facingLocked);
  const float step = ai.schemeEightTurnDegreesPerSecond * engine::Time::deltaTime();
  EXPECT_NEAR(AngleBetween(Yaw(monster), 0.0f), step, 1e-2f);
  for (int i = 0; i < 64; ++i) ai.UpdateSchemeEightCombatFacing();
  EXPECT_NEAR(AngleBetween(Yaw(monster), desired), 0.0f, 1e-2f);
  EXPECT_EQ(monster.orientation, EnemyAIController::GetClosestEightWayOrientation(desired));
}

TEST(EnemySchemeEight, CornerPermissionHoldsForTheTargetsCellForTwoSeconds) {
  EnemyLevel level(kCorner);
  PlayerCharacter& hero =
      level.AddHero(EnemyLevel::Pos(level.At(4, 4)), 0.0f, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  EnemyCharacter& monster = level.Monster("goblin", level.At(3, 3));
  level.Frame();
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  ai.targetCharacter = &hero;
  EXPECT_FALSE(ai.IsSchemeEightCornerAttackAllowed(&hero));
  ai.SetSchemeEightCornerAttackAllowance(level.At(4, 4));
  EXPECT_TRUE(ai.IsSchemeEightCornerAttackAllowed(&hero));
  EXPECT_FALSE(ai.IsSchemeEightCornerAttackAllowed(&monster));
  ASSERT_TRUE(EnemyLevel::MoveHero(hero, level.At(4, 3)));
  EXPECT_FALSE(ai.IsSchemeEightCornerAttackAllowed(&hero));  // the target left the cell
  ASSERT_TRUE(EnemyLevel::MoveHero(hero, level.At(4, 4)));
  EXPECT_TRUE(ai.IsSchemeEightCornerAttackAllowed(&hero));
  level.Run(2.0f);
  EXPECT_FALSE(ai.IsSchemeEightCornerAttackAllowed(&hero));  // lapsed
  ai.SetSchemeEightCornerAttackAllowance(level.At(4, 4));
  ai.SetSchemeEightCornerAttackAllowance(nullptr);
  EXPECT_FALSE(ai.IsSchemeEightCornerAttackAllowed(&hero));
}

TEST(EnemySchemeEight, RouteStepsNeverCutAWallCorner) {
  EnemyLevel level(kCorner);
  level.Frame();
  // The wall stands at (3, 3): both diagonals that pass its corner are refused.
  EXPECT_FALSE(EnemyAIController::IsSchemeEightCornerSafeStep(level.At(2, 3), level.At(3, 4)));
  EXPECT_FALSE(EnemyAIController::IsSchemeEightCornerSafeStep(level.At(4, 3), level.At(3, 2)));
  EXPECT_TRUE(EnemyAIController::IsSchemeEightCornerSafeStep(level.At(1, 1), level.At(2, 2)));
  EXPECT_TRUE(EnemyAIController::IsSchemeEightCornerSafeStep(level.At(2, 3), level.At(2, 4)));
  EXPECT_TRUE(EnemyAIController::IsSchemeEightCornerSafeStep(nullptr, level.At(2, 4)));
}

TEST(EnemySchemeEight, RangedRangeAndTheSightLineOfAMonsterWithoutShots) {
  EnemyLevel level(kCorner);
  PlayerCharacter& hero =
      level.AddHero(EnemyLevel::Pos(level.At(1, 5)), 0.0f, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  EnemyCharacter& monster = level.Monster("goblin", level.At(1, 1));
  level.Frame();
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  EXPECT_TRUE(ai.IsSchemeEightRangedInRange(&hero));
  EXPECT_TRUE(ai.CanShootSchemeEightAware(&hero));  // no shot to test: the open sight line decides

  const engine::Vec3 at = monster.transform().position();
  hero.transform().SetPosition(at + engine::Vec3{0.0f, 0.0f, 20.09f});
  EXPECT_TRUE(ai.IsSchemeEightRangedInRange(&hero));
  hero.transform().SetPosition(at + engine::Vec3{0.0f, 0.0f, 20.11f});
  EXPECT_FALSE(ai.IsSchemeEightRangedInRange(&hero));
  EXPECT_FALSE(ai.CanShootSchemeEightAware(&hero));

  // Behind the wall at (3, 3), seen from (3, 1) along the row.
  monster.transform().SetPosition(EnemyLevel::Pos(level.At(3, 1)));
  hero.transform().SetPosition(EnemyLevel::Pos(level.At(3, 5)));
  EXPECT_FALSE(ai.CanShootSchemeEightAware(&hero));
}

// A bolt without its own shape looks along chest height: the wall at (3, 3) holds the shot.
TEST(EnemySchemeEight, ARangedMonsterHoldsFireWithoutAClearLine) {
  AbilityLevel level(kCorner);
  PlayerCharacter& hero =
      level.AddHero(EnemyLevel::Pos(level.At(3, 5)), 0.0f, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  EnemyCharacter& monster = level.Caster(
      "caster", level.At(3, 1), 0.0f, {"Bolt"},
      [](engine::SceneObject& o, EnemyCharacter&) { AbilityLevel::AddAction<EnemyShootSpellAction>(o, "Bolt"); });
  EnemyAIController& ai = CharacterLevel::Ai(monster);
  ASSERT_EQ(ai.spellActions.size(), 1u);
  EXPECT_FALSE(ai.TryFindSchemeEightRangedCandidate(&hero, monster.transform().rotation()));
  EXPECT_FALSE(ai.RangedAttack(&hero));
  ASSERT_TRUE(EnemyLevel::MoveHero(hero, level.At(1, 5)));
  monster.transform().SetPosition(EnemyLevel::Pos(level.At(1, 1)));
  EXPECT_TRUE(ai.TryFindSchemeEightRangedCandidate(&hero, monster.transform().rotation()));
  EXPECT_TRUE(ai.RangedAttack(&hero));
  EXPECT_EQ(monster.usedAttack->name, "Bolt");
}

}  // namespace
}  // namespace game::test
