// Projectile-impact alerts: which sleeping enemy a hero projectile's impact or near miss wakes,
// and when.
#include <gtest/gtest.h>

#include "characters/tests/CharacterTestLevel.h"

namespace game::test {
namespace {

using State = EnemyAIController::State;

// Needs both the combat flag and the SEARCHING state, so an enemy that is in combat without
// searching is not counted as woken by an alert.
bool Awake(EnemyCharacter& enemy) {
  return enemy.inCombat && CharacterLevel::Ai(enemy).currentState == State::SEARCHING;
}

class AlertLevel : public CharacterLevel {
 public:
  explicit AlertLevel(const std::string& picture) : CharacterLevel(picture) {}
  // Set by each test right after the level is built, because Impact passes it on as the source of
  // the projectile.
  PlayerCharacter* hero = nullptr;
  void Frames(int n) { rt.StepFrames(n, 1.0f / 60.0f); }
  // The first index is the row of the picture and runs along x, the second is the character in
  // that row and runs along z. A cell is 2 units wide, so Cell(1, 4) is {2, 0, 8}.
  static engine::Vec3 Cell(int x, int y) { return {2.0f * x, 0.0f, 2.0f * y}; }
  // An impact at the cell's centre, come from the west.
  void Impact(engine::Vec3 at, CustomCharacter* direct = nullptr) {
    CharacterManager::AlertProjectileImpact(hero, at, direct, at - engine::Vec3{0, 0, 2});
  }
};

// The impact is at z 4, the near enemy at z 8 and the far one at z 14. The far one is exactly 10
// units away, still inside the radius, so it stays asleep only because a nearer one answers.
TEST(ProjectileAlert, ImpactWakesTheNearestReachableSleeperOnTheNextFrame) {
  AlertLevel level(kHall);
  level.hero = &level.AddHero(AlertLevel::Cell(4, 11));
  EnemyCharacter& near = level.AddEnemy<IdleEnemyAI>("Near", AlertLevel::Cell(1, 4));
  EnemyCharacter& far = level.AddEnemy<IdleEnemyAI>("Far", AlertLevel::Cell(1, 7));
  level.Frames(1);
  level.Impact(AlertLevel::Cell(1, 2));
  // The impact is only queued here; the registry works on it in the next frame, which is why
  // nobody is checked before that frame has run.
  EXPECT_EQ(level.registry->PendingProjectileAlerts().size(), 1u);
  level.Frames(1);
  EXPECT_TRUE(Awake(near));
  EXPECT_FALSE(Awake(far));
  EXPECT_EQ(CharacterLevel::Ai(near).targetCharacter.Get(), level.hero);
  // More frames show that the alert is used up by the first enemy and does not move on to the
  // next.
  level.Frames(5);
  EXPECT_FALSE(Awake(far));
}

// Column 2 is a wall but for a gap; the enemy stands 4 units from the impact across it.
TEST(ProjectileAlert, WallsAndStepsLimitWhoHears) {
  struct Case {
    const char* name;
    const char* picture;
    bool wakes;
  };
  // Both enemies are equally near in a straight line, so only the walk decides. Through the near
  // gap it is one step aside, two across and one back, 4 in all; through the far gap it is 10 + 2
  // + 10 = 22.
  const Case cases[] = {
      {"gap next to the impact: 4 steps",
       "##############\n"
       "#............#\n"
       "#.###########\n"
       "#............#\n"
       "##############\n",
       true},
      {"gap at the far end: 22 steps",
       "##############\n"
       "#............#\n"
       "############.#\n"
       "#............#\n"
       "##############\n",
       false},
  };
  for (const Case& c : cases) {
    AlertLevel level(c.picture);
    level.hero = &level.AddHero(AlertLevel::Cell(3, 12));
    EnemyCharacter& enemy = level.AddEnemy<IdleEnemyAI>("Goblin", AlertLevel::Cell(3, 2));
    level.Frames(1);
    level.Impact(AlertLevel::Cell(1, 2));
    level.Frames(10);
    EXPECT_EQ(Awake(enemy), c.wakes) << c.name;
  }
}

TEST(ProjectileAlert, TheRadiusCountsOnTheGroundPlane) {
  struct Case {
    float dz;
    bool wakes;
  };
  // The impact is 3 units up, so at 10 units along z the full distance would be about 10.44 and
  // the first case would fail if height counted. The limit itself is inside the radius, 10.01 is
  // not.
  for (const Case& c : {Case{10.0f, true}, Case{10.01f, false}}) {
    AlertLevel level(kHall);
    level.hero = &level.AddHero(AlertLevel::Cell(4, 11));
    // The impact high on a wall; only the ground plane counts.
    const engine::Vec3 impact = AlertLevel::Cell(1, 1) + engine::Vec3{0, 3, 0};
    EnemyCharacter& enemy = level.AddEnemy<IdleEnemyAI>("Goblin", AlertLevel::Cell(1, 1) + engine::Vec3{0, 0, c.dz});
    level.Frames(1);
    level.Impact(impact);
    level.Frames(10);
    EXPECT_EQ(Awake(enemy), c.wakes) << c.dz;
  }
}

TEST(ProjectileAlert, AnEnemyAlreadyUpNearerAnswersInsteadOfASleeper) {
  AlertLevel level(kHall);
  level.hero = &level.AddHero(AlertLevel::Cell(4, 11));
  EnemyCharacter& fighting = level.AddEnemy<IdleEnemyAI>("Fighting", AlertLevel::Cell(1, 4));
  EnemyCharacter& sleeper = level.AddEnemy<IdleEnemyAI>("Sleeper", AlertLevel::Cell(1, 5));
  level.Frames(1);
  // The fighting enemy is 4 units from the impact and the sleeper 6. Without this line the nearer
  // one would simply be the sleeper that gets woken, and the test would say nothing about enemies
  // already up.
  fighting.SetInCombat(true);
  level.Impact(AlertLevel::Cell(1, 2));
  level.Frames(10);
  // Checks the combat flag alone, which is stricter than Awake: the sleeper must not have been
  // drawn in by any route.
  EXPECT_FALSE(sleeper.inCombat);
}

TEST(ProjectileAlert, DirectHitWakesItsTargetAndAFrameLaterTheNearestOther) {
  AlertLevel level(kHall);
  level.hero = &level.AddHero(AlertLevel::Cell(4, 11));
  EnemyCharacter& hit = level.AddEnemy<IdleEnemyAI>("Hit", AlertLevel::Cell(1, 8));
  EnemyCharacter& other = level.AddEnemy<IdleEnemyAI>("Other", AlertLevel::Cell(1, 5));
  // The third enemy is 10 units from the impact, just within the radius, while the other is 6
  // away. It shows that a direct hit wakes one more enemy and not everyone in range.
  EnemyCharacter& third = level.AddEnemy<IdleEnemyAI>("Third", AlertLevel::Cell(1, 3));
  level.Frames(1);
  level.Impact(AlertLevel::Cell(1, 8), &hit);
  // Stops at the very frame in which the target wakes, so that the checks below can tell that
  // frame from the one after it.
  for (int i = 0; i < 5 && !Awake(hit); ++i) level.Frames(1);
  ASSERT_TRUE(Awake(hit));
  EXPECT_FALSE(Awake(other));
  level.Frames(1);
  EXPECT_TRUE(Awake(other));
  level.Frames(5);
  EXPECT_FALSE(Awake(third));
}

TEST(ProjectileAlert, SearchIsSpreadOverFramesByItsBudget) {
  // A long hall: 30 enemies beyond the radius cost a unit each before the near one is found.
  std::string picture = "################################\n";
  for (int i = 0; i < 3; ++i) picture += "#..............................#\n";
  picture += "################################\n";
  AlertLevel level(picture);
  level.hero = &level.AddHero(AlertLevel::Cell(3, 30));
  EnemyCharacter& near = level.AddEnemy<IdleEnemyAI>("Near", AlertLevel::Cell(1, 3));
  // Fills ten columns of three, from column 14 to 23. The closest of them is at z 28, 26 units
  // from the impact at z 2, so none can answer and they only use up the search.
  for (int i = 0; i < 30; ++i)
    level.AddEnemy<IdleEnemyAI>("Far" + std::to_string(i), AlertLevel::Cell(1 + i % 3, 14 + i / 3));
  level.Frames(1);
  level.Impact(AlertLevel::Cell(1, 1));
  level.Frames(1);
  // Still asleep after one frame and awake after the second: an unfinished search is carried over,
  // not dropped or started from nothing.
  EXPECT_FALSE(Awake(near));
  level.Frames(1);
  EXPECT_TRUE(Awake(near));
}

TEST(ProjectileAlert, QueueKeepsTheNewest32AndIgnoresOtherSources) {
  AlertLevel level(kHall);
  level.hero = &level.AddHero(AlertLevel::Cell(4, 11));
  EnemyCharacter& enemy = level.AddEnemy<IdleEnemyAI>("Goblin", AlertLevel::Cell(1, 4));
  level.Frames(1);
  // No frame runs between the impacts, so none is taken from the queue. The x values go from 0 to
  // 32, and the 33rd entry pushes out the one with x 0, leaving 1 at the front.
  for (int i = 0; i < 33; ++i) level.Impact({static_cast<float>(i), 0, 0});
  const auto& pending = level.registry->PendingProjectileAlerts();
  ASSERT_EQ(pending.size(), 32u);
  EXPECT_EQ(pending.front().impact.x, 1.0f);
  // An enemy's projectile raises nothing.
  CharacterManager::AlertProjectileImpact(&enemy, {0, 0, 0}, nullptr, std::nullopt);
  EXPECT_EQ(pending.size(), 32u);
}

TEST(ProjectileAlert, NearMissWakesAnIdleEnemyWithAClearLine) {
  struct Case {
    const char* name;
    bool wall;
    bool wakes;
  };
  // The path runs 2.9 from the enemy; a wall may stand between the path and its head.
  const Case cases[] = {{"clear line at 2.9", false, true}, {"a wall in the way", true, false}};
  for (const Case& c : cases) {
    AlertLevel level(kHall);
    level.hero = &level.AddHero(AlertLevel::Cell(4, 11));
    EnemyCharacter& enemy = level.AddEnemy<IdleEnemyAI>("Goblin", AlertLevel::Cell(3, 7));
    // The enemy stands at x 6 and the path runs along x 3.1, so a wall at x 4.6 lies between them
    // at the enemy's own z.
    if (c.wall) level.Wall({4.6f, 0, 14});
    level.Frames(1);
    CharacterManager::AlertProjectileNearMiss(level.hero, {3.1f, 1, 0}, {3.1f, 1, 22});
    // Read straight after the call with no frame in between: a near miss acts at once, unlike an
    // impact, which waits in the queue.
    EXPECT_EQ(Awake(enemy), c.wakes) << c.name;
  }
}

TEST(ProjectileAlert, SegmentTestAndCandidatePick) {
  engine::Vec3 closest;
  // The point is 3 away on the ground but about 3.16 with the height of the path, so height is
  // left out of the test. The closest point still carries the path's own height of 1.
  EXPECT_TRUE(CharacterManager::IsProjectileNearMiss(closest, {3, 0, 5}, {0, 1, 0}, {0, 1, 10}, 3.0f));
  EXPECT_EQ(closest, (engine::Vec3{0, 1, 5}));
  EXPECT_FALSE(CharacterManager::IsProjectileNearMiss(closest, {3.01f, 0, 5}, {0, 1, 0}, {0, 1, 10}, 3.0f));
  // Start and end are the same here, so the path has no length to divide by and must be treated as
  // a single point, 2 units away.
  EXPECT_TRUE(CharacterManager::IsProjectileNearMiss(closest, {0, 0, -2}, {0, 1, 0}, {0, 1, 0}, 3.0f));

  // The two lists run in parallel, one entry per candidate, and the result is an index into them.
  // A depth of -1 marks a candidate that was not reached; it is passed over even at distance 0, as
  // the last case shows.
  struct Case {
    std::vector<std::int32_t> depths;
    std::vector<float> distances;
    std::int32_t pick;
  };
  const Case cases[] = {
      {{3, 2, 4}, {1, 9, 0}, 1},    // fewest steps
      {{2, 2}, {5, 4}, 1},          // then nearer
      {{2, 2}, {4, 4}, 0},          // then the earlier
      {{-1, -1}, {1, 1}, -1},       // nobody reached
      {{-1, 5}, {0, 9}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CharacterManager::PickClosestAlertCandidate(c.depths, c.distances), c.pick);
}

}  // namespace
}  // namespace game::test
