// The melee reach of the whole game: hit-zone reach and body distance against brute force, the
// reciprocal rule that lets the hero strike back at an enemy that reaches it, lanes that pets
// and disabled enemies leave open, diagonal corners, whirlwind heights, the cheap pair check,
// the lingering combat state, and the hit-zone queries: the footprint's tie to the smaller
// instance id, bodies only, and a zone placed at a turned pose.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "characters/tests/CharacterTestLevel.h"
#include "dungeon/AsciiGrid.h"
#include "dungeon/DataModel.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/tests/SightTestScene.h"
#include "types/CustomConstants.h"
#include "types/ScopedConstantOverride.h"

namespace game::test {
namespace {

using engine::Quat;
using engine::Vec3;

// The largest value of Dot(forward, corner − position) over the turned box's corners.
float BruteForceReach(const engine::BoxCollider& box, Vec3 attackerAt, Quat relative, Vec3 position, Vec3 forward) {
  const engine::Transform& t = box.transform();
  // Starts below any real value, so the first corner always replaces it even when the box lies
  // behind the attacker.
  float best = -std::numeric_limits<float>::infinity();
  // The three bits of the index pick the sign on the x, y and z axes. Index 5, binary 101, gives
  // the corner at plus x, minus y, plus z.
  for (int i = 0; i < 8; ++i) {
    const Vec3 local = box.center() + Vec3{(i & 1 ? 0.5f : -0.5f) * box.size().x, (i & 2 ? 0.5f : -0.5f) * box.size().y,
                                           (i & 4 ? 0.5f : -0.5f) * box.size().z};
    // Takes the corner's offset from where the attacker really stands, turns it by the difference
    // between the poses and sets it down at the asked position.
    const Vec3 corner = position + relative * (t.TransformPoint(local) - attackerAt);
    best = std::max(best, Vec3::Dot(forward, corner - position));
  }
  // A box wholly behind the attacker gives a negative best, which counts as no reach.
  return std::max(0.0f, best);
}

// The zone is turned 20 degrees inside a hero turned 35, so its sides do not line up with forward
// and a corner decides the reach. Yaw 35 is the hero's own pose; the others need a real turn.
TEST(MeleeVolumes, TheForwardReachOfABoxZoneAtAnyPoseMatchesItsFarthestCorner) {
  SightScene s;
  auto& zone = *dynamic_cast<engine::BoxCollider*>(s.hero->controller->forwardCollider.Get());
  zone.transform().SetLocalEulerAngles({0, 20, 0});
  s.hero->transform().SetEulerAngles({0, 35, 0});
  for (const float yaw : {35.0f, 125.0f, -60.0f, 200.0f}) {
    SCOPED_TRACE(yaw);
    const Quat pose = Quat::Euler(0, yaw, 0);
    const Vec3 at{1.5f, 0, -2};
    float reach = 0;
    ASSERT_TRUE(CustomUtils::TryGetSchemeEightMeleeForwardReachAtPose(s.hero, at, pose, reach));
    // The turn that carries the hero's present rotation into the asked pose. For yaw 125 and a
    // hero at 35 it is 90 degrees.
    const Quat relative = pose * s.hero->transform().rotation().Inverse();
    EXPECT_NEAR(reach, BruteForceReach(zone, s.hero->transform().position(), relative, at, pose * Vec3::forward()),
                1e-4f);
    // The whole zone turns with the attacker: the same reach at every yaw.
    float current = 0;
    CustomUtils::TryGetSchemeEightMeleeForwardReach(s.hero, current);
    EXPECT_NEAR(reach, current, 1e-4f);
  }
  // Behind the attacker: none.
  zone.transform().SetLocalPosition({0, 1, -2});
  // Starts at 1 so that the check for 0 proves the output is written even when the call fails.
  float reach = 1;
  EXPECT_FALSE(CustomUtils::TryGetSchemeEightMeleeForwardReach(s.hero, reach));
  EXPECT_EQ(reach, 0.0f);
}

// A capsule zone gives a reach at the hero's present rotation, but the call fails for a pose
// turned by 90 degrees. A caller has to handle that failure and must not read it as a box's
// result.
TEST(MeleeVolumes, ACapsuleZoneIsMeasuredOnlyAsItStands) {
  SightScene s;
  engine::SceneObject& o = s.rt.CreateObject("capsule zone");
  o.transform().SetParent(&s.hero->transform(), false);
  o.transform().SetLocalPosition({0, 1, 1});
  // The capsule lies along z with a total length of 2, so from its centre at z 1 it ends at 1 + 1
  // = 2.
  auto& capsule = o.AddComponent<engine::CapsuleCollider>(0.3f, 2.0f, 2);
  s.hero->controller->forwardCollider = &capsule;
  float reach = 0;
  ASSERT_TRUE(CustomUtils::TryGetSchemeEightMeleeForwardReachAtPose(s.hero, {0, 0, 0}, Quat::identity(), reach));
  EXPECT_NEAR(reach, 2.0f, 1e-5f);  // the capsule's far end
  EXPECT_FALSE(CustomUtils::TryGetSchemeEightMeleeForwardReachAtPose(s.hero, {0, 0, 0}, Quat::Euler(0, 90, 0), reach));
}

TEST(MeleeVolumes, UprightCapsulesSearchRadiiAndTouchingVolumes) {
  SightScene s;
  engine::SceneObject& o = s.rt.CreateObject("capsule body");
  o.transform().SetPosition({3, 0, 4});
  // The uneven scale shows which axis counts: the larger horizontal one, so the radius is 0.4 × 2
  // = 0.8 and not 0.4 × 1.5 = 0.6.
  o.transform().SetLocalScale({2, 1, 1.5f});
  auto& capsule = o.AddComponent<engine::CapsuleCollider>(0.4f, 2.0f, 1, Vec3{0, 1, 0});
  Vec3 centre;
  float radius = 0;
  ASSERT_TRUE(CustomUtils::TryGetSchemeEightUprightMeleeCapsule(&capsule, centre, radius));
  EXPECT_EQ(centre, Vec3(3, 1, 4));
  EXPECT_FLOAT_EQ(radius, 0.8f);
  // A slight tilt is still taken as upright; 2.5 degrees passes and 2.7 fails.
  o.transform().SetEulerAngles({2.5f, 0, 0});
  EXPECT_TRUE(CustomUtils::TryGetSchemeEightUprightMeleeCapsule(&capsule, centre, radius));
  o.transform().SetEulerAngles({2.7f, 0, 0});  // beyond about 2.6 degrees
  EXPECT_FALSE(CustomUtils::TryGetSchemeEightUprightMeleeCapsule(&capsule, centre, radius));

  // The search radius: the hero's reach (2) + the body's offset (0) + its radius √0.5 + 0.001.
  EnemyCharacter& goblin = s.Enemy("Goblin", {0, 0, 5});
  ASSERT_TRUE(CustomUtils::TryGetSchemeEightMeleeSearchRadius(s.hero, &goblin, radius));
  // About 2.708. The √0.5 is half the diagonal of a body one metre square, so the circle covers
  // its corners at any yaw.
  EXPECT_NEAR(radius, 2.0f + std::sqrt(0.5f) + 0.001f, 1e-5f);
  goblin.controller->characterCollider = &capsule;  // a tilted capsule is neither box nor upright
  EXPECT_FALSE(CustomUtils::TryGetSchemeEightMeleeSearchRadius(s.hero, &goblin, radius));

  // Exactly touching is not overlapping.
  engine::SceneObject& a = s.rt.CreateObject("a");
  auto& boxA = a.AddComponent<engine::BoxCollider>(Vec3{1, 1, 1});
  engine::SceneObject& b = s.rt.CreateObject("b");
  b.transform().SetPosition({1, 0, 0});
  // Two unit boxes with centres 1 apart share a face: 0.5 + 0.5 = 1. Moving one to 0.99 leaves an
  // overlap of 0.01, which counts.
  auto& boxB = b.AddComponent<engine::BoxCollider>(Vec3{1, 1, 1});
  EXPECT_FALSE(CustomUtils::SchemeEightAttackVolumesOverlap(&boxA, &boxB));
  b.transform().SetPosition({0.99f, 0, 0});
  EXPECT_TRUE(CustomUtils::SchemeEightAttackVolumesOverlap(&boxA, &boxB));
}

// The distance is taken from the passed position and not from where the hero stands, which lets
// one scene test several points. The last point lies inside the body and must give 0.
TEST(MeleeDistance, TheDistanceToATurnedBodyIsItsNearestHorizontalPoint) {
  SightScene s;
  EnemyCharacter& orc = s.Enemy("Orc", {2, 0, 4}, 30.0f);
  const auto& body = *dynamic_cast<engine::BoxCollider*>(orc.controller->characterCollider.Get());
  for (const Vec3 at : {Vec3{0, 0, 0}, Vec3{3.2f, 0, 1.1f}, Vec3{-1, 0, 5}, Vec3{2.1f, 0, 3.9f}}) {
    SCOPED_TRACE(::testing::Message() << at.x << "," << at.z);
    float distance = 0, reach = 0;
    ASSERT_TRUE(CustomUtils::TryGetSchemeEightMeleeDistances(s.hero, &orc, at, distance, reach));
    // Brute force over the body's horizontal section.
    float best = std::numeric_limits<float>::infinity();
    // Samples the one metre square every 0.0025 m, so the nearest sample is less than 0.002 m from
    // the true nearest point.
    constexpr int kSteps = 400;
    for (int i = 0; i <= kSteps; ++i)
      for (int j = 0; j <= kSteps; ++j) {
        const Vec3 local{-0.5f + static_cast<float>(i) / kSteps, 1.0f, -0.5f + static_cast<float>(j) / kSteps};
        const Vec3 p = body.transform().TransformPoint(local);
        best = std::min(best, std::hypot(p.x - at.x, p.z - at.z));
      }
    // From inside the body the nearest sample is still a tiny distance away, not 0. The small
    // distance and the bounds together recognise that case.
    const bool inside = best < 0.01f && body.bounds().Contains({at.x, 1.0f, at.z});
    // The tolerance is 2 / 400 = 0.005 m, wider than the sampling error.
    EXPECT_NEAR(distance, inside ? 0.0f : best, 2.0f / kSteps);
  }
}

// The gap of 2.1 m is beyond the hero's 2 but within the enemy's 3. The plain reach check fails
// while the combined one passes through the enemy's reach, and under the grid scheme that second
// way is gone.
TEST(MeleeReach, AHeroJustBeyondItsReachStrikesBackAtAnEnemyWhoseReachCoversIt) {
  SightScene s;
  // The hero reaches 2; the enemy body's near face is 2.1 away, and the enemy reaches 3.
  EnemyCharacter& orc = s.Enemy<IdleEnemyAI>("Orc", {0, 0, 2.6f}, 180.0f, false, 3.0f);
  s.Settle();
  EXPECT_FALSE(CustomUtils::IsWithinBasicMeleeReach(s.hero, &orc, 0.0f));
  EXPECT_TRUE(CustomUtils::IsWithinSchemeEightEnemyBasicMeleeReach(&orc, s.hero));
  EXPECT_TRUE(CustomUtils::IsSchemeEightMeleeTargetInRange(s.hero, &orc));
  s.UseGridScheme();
  EXPECT_FALSE(CustomUtils::IsSchemeEightMeleeTargetInRange(s.hero, &orc));
}

// The middle character stands halfway to the orc in all three rows. Only its side and its enabled
// flag change, so they alone decide whether the lane is clear.
TEST(MeleeReach, PetsAndDisabledEnemiesLeaveTheLaneOpenAHostileInItBlocks) {
  struct Row {
    const char* name;
    bool friendly;
    bool enabled;
    bool clear;
  } rows[] = {{"a pet", true, true, true}, {"a hostile", false, true, false}, {"a disabled hostile", false, false, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SightScene s;
    EnemyCharacter& orc = s.Enemy("Orc", {0, 0, 2.4f});
    EnemyCharacter& between = s.Enemy("Between", {0, 0, 1.2f}, 0.0f, row.friendly);
    // Set before the scene settles, so the sight check sees the final state.
    between.characterEnabled = row.enabled;
    s.Settle();
    EXPECT_EQ(CustomUtils::HasBasicMeleeLineOfSight(s.hero, &orc, s.hero->transform().position()), row.clear);
  }
}

TEST(MeleeReach, ABarrelHalfHiddenBehindACornerIsReachedThroughItsNearestPoint) {
  SightScene s;
  // The barrel's centre lies behind the wall's end; its near part sticks out.
  ContainerDestructable& barrel = s.Crate({0.9f, 1, 1.8f}, {1.2f, 2, 0.6f});
  // The wall covers x 0.5 to 2.1 and the barrel x 0.3 to 1.5, so a strip 0.2 m wide sticks out.
  // The line to the barrel's centre crosses the wall's depth at about x 0.6 and is blocked; the
  // line to its near corner passes at about 0.24.
  s.Wall({1.3f, 1, 1.2f}, {1.6f, 3, 0.2f});
  s.Settle();
  const Vec3 from = s.hero->transform().position() + Vec3{0, 1, 0};
  EXPECT_FALSE(CustomUtils::HasSchemeEightCombatLineOfSight(from, barrel.transform().position() + Vec3{0, 1, 0},
                                                            &barrel.transform()));
  EXPECT_TRUE(CustomUtils::HasSchemeEightMeleeLineOfSight(s.hero->transform().position(), &barrel));
  EXPECT_TRUE(CustomUtils::IsSchemeEightMeleeTargetInRange(s.hero, &barrel));
  // The override lasts until the end of the test's scope. With the nearest-point rule off, the
  // same barrel in the same place is out of reach.
  ScopedConstantOverride<bool> off{CustomConstants::SCHEME_EIGHT_DESTRUCTIBLE_REACH_SIGHT_TO_NEAREST_POINT, false};
  EXPECT_FALSE(CustomUtils::IsSchemeEightMeleeTargetInRange(s.hero, &barrel));
}

// Two hostiles may attack each other and a pet may attack a hostile, but the hero may not attack
// its pet, and a dead character is no target. The second half checks diagonal steps against the
// two cells that flank them.
TEST(MeleeReach, AttackablePairsAndTheDiagonalCornerRuleOfTheFlankCells) {
  SightScene s;
  EnemyCharacter& a = s.Enemy("A", {5, 0, 5});
  EnemyCharacter& b = s.Enemy("B", {8, 0, 5});
  EnemyCharacter& pet = s.Enemy("Pet", {-5, 0, 5}, 0.0f, true);
  EXPECT_TRUE(CustomUtils::IsCharacterAttackable(&a, &b));
  EXPECT_FALSE(CustomUtils::IsCharacterAttackable(s.hero, &pet));
  EXPECT_TRUE(CustomUtils::IsCharacterAttackable(&pet, &a));
  b.isAlive = false;
  EXPECT_FALSE(CustomUtils::IsCharacterAttackable(&a, &b));

  // Column x down the picture, row y across; a wall at cell (3, 2).
  DataModel& grid = s.rt.CreateObject("grid").AddComponent<DataModel>();
  // The fourth line of the picture holds the wall in its third place, which is cell (3, 2) when
  // counting from 0.
  AsciiGrid::Load(grid,
                  "#####\n"
                  "#...#\n"
                  "#...#\n"
                  "#.#.#\n"
                  "#####\n",
                  nullptr);
  const auto cell = [&](int x, int y) { return grid.CellAt(x, y); };
  struct Row {
    const char* name;
    int fx, fy, tx, ty;
    bool blocked;
  } rows[] = {
      {"both flanks floor", 1, 1, 2, 2, false}, {"a wall flank, south-east", 2, 2, 3, 3, true},
      {"a wall flank, south-west", 2, 2, 3, 1, true}, {"not diagonal", 1, 1, 1, 2, false},
      {"into a wall", 2, 1, 3, 2, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // For the step from (2, 2) to (3, 3) the flanks are (3, 2), a wall, and (2, 3), floor; one
    // blocked flank is enough. A step into a wall with open flanks is not blocked by this rule, so
    // callers need their own check of the goal cell.
    EXPECT_EQ(CustomUtils::IsSchemeEightCornerBlockedDiagonal(&grid, cell(row.fx, row.fy), cell(row.tx, row.ty)),
              row.blocked);
  }
  // Cell (2, 1) flanks the step from (1, 1) to (2, 2), which was open in the first row of the
  // table.
  cell(2, 1)->blocked = true;  // a crate on a floor flank blocks as well
  EXPECT_TRUE(CustomUtils::IsSchemeEightCornerBlockedDiagonal(&grid, cell(1, 1), cell(2, 2)));
}

// The bat stays 1.5 m ahead and only rises by 2.1 m, so height alone takes it out of the
// whirlwind.
TEST(WhirlwindReach, ABodyWhollyAboveTheSpinningOneIsNeverStruck) {
  SightScene s;
  EnemyCharacter& bat = s.Enemy("Bat", {0, 0, 1.5f});
  s.Settle();
  EXPECT_TRUE(CustomUtils::IsWithinSchemeEightWhirlwindReach(s.hero, &bat));
  bat.transform().SetPosition({0, 2.1f, 1.5f});
  s.Settle();
  EXPECT_FALSE(CustomUtils::IsWithinSchemeEightWhirlwindReach(s.hero, &bat));
}

TEST(MeleePairCheck, OnlyPairsFarApartAreRuledOut) {
  SightScene s;
  EnemyCharacter& near = s.Enemy("Near", {0, 0, 3});
  EnemyCharacter& far = s.Enemy("Far", {0, 0, 12});
  EnemyCharacter& longArm = s.Enemy("LongArm", {0, 0, 7}, 180.0f, false, 6.5f);
  s.Settle();
  EXPECT_TRUE(CustomUtils::CanSchemeEightMeleePairBeInReach(s.hero, &near, 2.0f));
  EXPECT_FALSE(CustomUtils::CanSchemeEightMeleePairBeInReach(s.hero, &far, 2.0f));
  EXPECT_TRUE(CustomUtils::CanSchemeEightMeleePairBeInReach(s.hero, &longArm, 2.0f));
}

// Combat can end in two ways: 3 s run out after the last sign of fighting, or the last known
// fighters are all dead. The two halves of the test keep these apart.
TEST(SchemeEightCombat, CombatLingersThreeSecondsAndEndsAtOnceWhenTheLastFightersDie) {
  SightScene s;
  EnemyCharacter& orc = s.Enemy("Orc", {0, 0, 5});
  EnemyCharacter& rat = s.Enemy("Rat", {2, 0, 5});
  PlayerController& c = *s.hero->Controller();
  c.schemeEightState().schemeEightIntentInCombat = true;
  c.schemeEightState().schemeEightIntentFighters = {&orc, &rat};
  EXPECT_TRUE(CustomUtils::IsSchemeEightInCombat(s.hero));
  c.schemeEightState().schemeEightIntentInCombat = false;
  // Emptying the list is not the same as the fighters dying. Both are alive here, so combat
  // lingers and has to time out.
  c.schemeEightState().schemeEightIntentFighters.clear();
  s.rt.StepFrames(145, 0.02f);  // 2.9 s
  EXPECT_TRUE(CustomUtils::IsSchemeEightInCombat(s.hero));
  s.rt.StepFrames(10, 0.02f);  // 3.1 s
  EXPECT_FALSE(CustomUtils::IsSchemeEightInCombat(s.hero));

  // Starts a second fight, since the first one has already run out.
  c.schemeEightState().schemeEightIntentInCombat = true;
  c.schemeEightState().schemeEightIntentFighters = {&orc, &rat};
  EXPECT_TRUE(CustomUtils::IsSchemeEightInCombat(s.hero));
  c.schemeEightState().schemeEightIntentInCombat = false;
  orc.isAlive = false;
  EXPECT_TRUE(CustomUtils::IsSchemeEightInCombat(s.hero));  // the rat still stands
  // No frame has been stepped since this fight began, so the end of combat that follows cannot
  // come from the 3 s running out.
  rat.deathStarted = true;
  EXPECT_FALSE(CustomUtils::IsSchemeEightInCombat(s.hero));  // all dead or dying: at once
  s.UseGridScheme();
  // Even a raised combat flag does not count under the grid scheme.
  c.schemeEightState().schemeEightIntentInCombat = true;
  EXPECT_FALSE(CustomUtils::IsSchemeEightInCombat(s.hero));
}

// Both enemies stand 0.5 m to either side of the footprint's centre. Swapping the sides between
// the two runs shows that neither the side nor the order of creation decides the tie.
TEST(Footprint, AtEqualDistanceTheSmallerInstanceIdWinsWhicheverIsFoundFirst) {
  for (const bool leftFirst : {true, false}) {
    SCOPED_TRACE(leftFirst ? "left made first" : "right made first");
    SightScene s;
    EnemyCharacter* first = &s.Enemy("First", {leftFirst ? -0.5f : 0.5f, 0, 3});
    EnemyCharacter* second = &s.Enemy("Second", {leftFirst ? 0.5f : -0.5f, 0, 3});
    s.Settle();
    // Compares the ids rather than assuming that the enemy made first has the smaller one.
    EnemyCharacter* smaller = first->GetInstanceID() < second->GetInstanceID() ? first : second;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(CustomUtils::GetSchemeEightCharacterInFootprint(s.hero, {0, 0, 3}, Quat::identity(), {1, 1}, nullptr),
                smaller);
    // The last argument leaves a character out of the search, so the winner of the tie must not
    // come back.
    EXPECT_NE(CustomUtils::GetSchemeEightCharacterInFootprint(s.hero, {0, 0, 3}, Quat::identity(), {1, 1}, smaller),
              smaller);
    // A nearer one wins outright.
    second->transform().SetPosition({0.1f, 0, 3});
    // The offsets are now 0.1 and 0.4, so distance decides and the ids no longer matter.
    first->transform().SetPosition({-0.4f, 0, 3});
    s.Settle();
    EXPECT_EQ(CustomUtils::GetSchemeEightCharacterInFootprint(s.hero, {0, 0, 3}, Quat::identity(), {1, 1}, nullptr),
              second);
  }
}

// A shield box that belongs to the orc lies in the footprint while the orc's body is still
// outside, and the orc must not be found through it.
TEST(Footprint, OnlyTheBodyCountsAndOnlyUnderFreeMovement) {
  SightScene s;
  EnemyCharacter& orc = s.Enemy("Orc", {0, 0, 6});
  engine::SceneObject& shield = s.rt.CreateObject("shield");
  shield.transform().SetParent(&orc.transform(), false);
  shield.transform().SetLocalPosition({0, 1, 2.5f});  // reaches into the footprint at z 3
  shield.SetLayer(Layer(Layers::HITBOX));
  shield.AddComponent<engine::BoxCollider>(Vec3{1, 1, 1});
  s.Settle();
  EXPECT_EQ(CustomUtils::GetSchemeEightCharacterInFootprint(s.hero, {0, 0, 3}, Quat::identity(), {1, 1}, nullptr),
            nullptr);
  // Brings the body itself to 0.5 m from the footprint's centre, close enough to be found.
  orc.transform().SetPosition({0, 0, 3.5f});
  s.Settle();
  EXPECT_EQ(CustomUtils::GetSchemeEightCharacterInFootprint(s.hero, {0, 0, 3}, Quat::identity(), {1, 1}, nullptr),
            &orc);
  // The orc has not moved, so only the change of scheme makes the query return none.
  s.UseGridScheme();
  EXPECT_EQ(CustomUtils::GetSchemeEightCharacterInFootprint(s.hero, {0, 0, 3}, Quat::identity(), {1, 1}, nullptr),
            nullptr);
}

// The hero itself is not turned; only the passed pose changes. At yaw 90 the zone points along
// plus x, where Side stands, and no longer covers Front.
TEST(HitZoneAtPose, AZoneTurnedNinetyDegreesOverlapsTheBodyAtTheSideNotTheOneInFront) {
  SightScene s;
  EnemyCharacter& front = s.Enemy("Front", {0, 0, 2});
  EnemyCharacter& side = s.Enemy("Side", {2, 0, 0});
  s.Settle();
  const Vec3 at = s.hero->transform().position();
  EXPECT_TRUE(CustomUtils::IsCharacterBodyOverlappingAttackColliderAtPose(s.hero, at, Quat::identity(), &front));
  EXPECT_FALSE(CustomUtils::IsCharacterBodyOverlappingAttackColliderAtPose(s.hero, at, Quat::identity(), &side));
  const Quat right = Quat::Euler(0, 90, 0);
  EXPECT_TRUE(CustomUtils::IsCharacterBodyOverlappingAttackColliderAtPose(s.hero, at, right, &side));
  EXPECT_FALSE(CustomUtils::IsCharacterBodyOverlappingAttackColliderAtPose(s.hero, at, right, &front));
  // This form of the query takes the zone where it stands now, so it agrees with the pose check at
  // the hero's own pose.
  const engine::Collider* zone = s.hero->controller->forwardCollider.Get();
  EXPECT_TRUE(CustomUtils::IsCharacterBodyOverlappingAttackCollider(zone, &front));
  // The body still overlaps the zone, but a dead character does not count as struck.
  front.isAlive = false;
  EXPECT_FALSE(CustomUtils::IsCharacterBodyOverlappingAttackCollider(zone, &front));
}

}  // namespace
}  // namespace game::test
