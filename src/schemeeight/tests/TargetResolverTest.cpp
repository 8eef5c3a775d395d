// The automatic target choice: its reasons, tiers and scores, camera aim, close threats, keeping
// the current target, ties, and the combat linger and partial view beside it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "schemeeight/SchemeEightTargetResolver.h"
#include "types/CustomConstants.h"
#include "types/ScopedConstantOverride.h"

namespace {

using game::SchemeEightCombatState;
using game::SchemeEightPartialView;
using game::SchemeEightTargetCandidate;
using game::SchemeEightTargetContext;
using game::SchemeEightTargetObject;
using game::SchemeEightTargetReason;
using game::SchemeEightTargetResolver;
using game::SchemeEightTargetResult;
using Candidates = std::vector<SchemeEightTargetCandidate>;
using R = SchemeEightTargetReason;

// Objects the candidates point at: a few plain components of one runtime.
class TargetResolver : public ::testing::Test {
 protected:
  // The resolver tests need targets only for their identity, so any component will do. Valid
  // indexes are 0 to 5, and a test that needs more targets must raise the count here.
  TargetResolver() {
    for (int i = 0; i < 6; ++i) targets_.push_back(&rt_.CreateObject("t" + std::to_string(i)).AddComponent<engine::BoxCollider>());
  }
  // The index is not range checked.
  SchemeEightTargetObject T(int i) const { return targets_[i]; }

  // An eligible enemy straight ahead on screen, not fighting.
  SchemeEightTargetCandidate Enemy(int i, float distance, float screenOffset = 0.0f) const {
    // Flags not set here keep the struct's defaults, and the tests switch on just the one they are
    // about.
    SchemeEightTargetCandidate c;
    c.target = T(i);
    c.isEnemy = true;
    c.inRange = c.hasClearPath = c.onScreen = c.inView = true;
    c.screenOffset = screenOffset;
    // Yaw is tied to the offset, so 0.1 off centre also means 9 degrees. A test that changes
    // screenOffset or aimYaw afterwards changes that one alone.
    c.aimYaw = screenOffset * 90.0f;
    c.distance = distance;
    return c;
  }
  SchemeEightTargetCandidate Crate(int i, float distance, float screenOffset = 0.0f) const {
    // Starting from Enemy gives a crate the same measures as an enemy at the same place, so any
    // difference in the outcome comes from its kind.
    SchemeEightTargetCandidate c = Enemy(i, distance, screenOffset);
    c.isEnemy = false;
    c.kickable = true;
    return c;
  }
  // The index of the picked target among the runtime's targets, -1 for none.
  int IndexOf(const SchemeEightTargetObject& o) const {
    for (size_t i = 0; i < targets_.size(); ++i)
      if (o == T(static_cast<int>(i))) return static_cast<int>(i);
    return -1;
  }

  // The runtime is declared before the pointers into it, and it must live as long as they are
  // used.
  engine::Runtime rt_;
  std::vector<engine::Component*> targets_;
};

// The numbers are written out so that inserting or reordering a reason fails here instead of
// silently changing what a stored value means.
TEST(TargetReason, ValuesAreTheStoredNumbers) {
  struct Row { R reason; int value; };
  const Row rows[] = {{R::None, 0}, {R::CameraAim, 1}, {R::MovementDirection, 2}, {R::MeleeEngagement, 3},
                      {R::CloseThreat, 4}, {R::Locked, 5}, {R::KeptCurrent, 6}, {R::Auto, 7},
                      {R::MarkedOutOfView, 8}, {R::RangedOutOfView, 9}, {R::CombatDestructibleInView, 10},
                      {R::PetTarget, 11}, {R::FightingPlayer, 12}, {R::FightingPet, 13},
                      {R::CombatMeleeDestructible, 14}, {R::CameraAimFar, 15}, {R::FarAimHeld, 16}};
  for (const Row& row : rows) EXPECT_EQ(static_cast<int>(row.reason), row.value);
}

// Every reason from the smallest situation that produces it, and which target it names.
TEST_F(TargetResolver, EachReasonComesFromItsRule) {
  using Fn = std::function<SchemeEightTargetResult()>;
  auto resolve = [](Candidates list, SchemeEightTargetContext ctx) {
    return SchemeEightTargetResolver::Resolve(list, ctx);
  };
  // Calls a single rule directly, so no rule that ranks before it in Resolve can answer first. If
  // the rule declines, a default result is returned and anything it wrote to r is dropped.
  auto via = [](bool (*fn)(SchemeEightTargetResolver::Candidates, const SchemeEightTargetContext&,
                           SchemeEightTargetResult&),
                Candidates list, SchemeEightTargetContext ctx) {
    SchemeEightTargetResult r;
    if (!fn(list, ctx, r)) return SchemeEightTargetResult{};
    return r;
  };
  // Does the same for the auto mark, which also takes a switch for whether fighting enemies may be
  // marked.
  auto mark = [](Candidates list, SchemeEightTargetContext ctx, bool allowFighting) {
    SchemeEightTargetResult r;
    if (!SchemeEightTargetResolver::TryResolveAutoMark(list, ctx, allowFighting, r)) return SchemeEightTargetResult{};
    return r;
  };
  SchemeEightTargetContext plain;

  auto inReach = [&](int i, float d) {
    auto c = Enemy(i, d);
    c.inPlayerMeleeReach = true;
    return c;
  };
  struct Row { const char* name; Fn run; R reason; int target; };
  // Most rows include a rival that looks better by distance or centring, so the expected target
  // wins through its rule and not by being the only choice. The target column is an index into the
  // fixture's targets, with -1 for none.
  const Row rows[] = {
      {"nothing", [&] { return resolve({}, plain); }, R::None, -1},
      {"camera aim", [&] {
         // Enemy 1 is nearer, at 4 m against 6, but it is 0.4 off centre against 0.1.
         auto ctx = plain; ctx.cameraAim = true;
         return resolve({Enemy(0, 6, 0.1f), Enemy(1, 4, 0.4f)}, ctx);
       }, R::CameraAim, 0},
      {"movement", [&] {
         // Enemy 2 is dead ahead at yaw 0 but out of melee reach, so the choice is between the
         // other two, and 20 degrees beats 40.
         auto ctx = plain; ctx.movementHeld = true;
         auto a = inReach(0, 1.5f); a.aimYaw = 40;
         auto b = inReach(1, 1.0f); b.aimYaw = 20;
         return resolve({a, b, Enemy(2, 3)}, ctx);
       }, R::MovementDirection, 1},
      {"current in reach", [&] {
         // The current target is in reach, so the reason is MeleeEngagement and not KeptCurrent.
         auto ctx = plain; ctx.currentTarget = T(1);
         return resolve({Enemy(0, 2), inReach(1, 1.5f)}, ctx);
       }, R::MeleeEngagement, 1},
      {"locked in reach", [&] {
         // Melee reach is reported ahead of the lock. The locked row below has its target out of
         // reach and gets Locked.
         auto ctx = plain; ctx.lockedTarget = T(1);
         return resolve({Enemy(0, 2), inReach(1, 1.5f)}, ctx);
       }, R::MeleeEngagement, 1},
      {"close threat", [&] {
         // The threat wins although the other enemy is both nearer and centred.
         auto t = Enemy(1, 3, 0.4f); t.isCloseThreat = true;
         return resolve({Enemy(0, 2), t}, plain);
       }, R::CloseThreat, 1},
      {"locked", [&] {
         // The lock holds at 9 m and 0.4 off centre, against a centred enemy at 2 m.
         auto ctx = plain; ctx.lockedTarget = T(1);
         return resolve({Enemy(0, 2), Enemy(1, 9, 0.4f)}, ctx);
       }, R::Locked, 1},
      {"kept current", [&] {
         auto ctx = plain; ctx.currentTarget = T(1);
         return resolve({Enemy(0, 4), Enemy(1, 6)}, ctx);  // 12 degrees worse: within 15
       }, R::KeptCurrent, 1},
      {"auto", [&] {
         auto ctx = plain; ctx.currentTarget = T(1);
         return resolve({Enemy(0, 4), Enemy(1, 7)}, ctx);  // 18 degrees worse: dropped
       }, R::Auto, 0},
      {"marked out of view", [&] {
         // An enemy off screen is not eligible by itself. It is chosen here because it is already
         // the current target and the context is ranged.
         auto ctx = plain; ctx.ranged = true; ctx.currentTarget = T(0);
         auto e = Enemy(0, 6, 1.0f); e.onScreen = e.inView = false;
         return resolve({e}, ctx);
       }, R::MarkedOutOfView, 0},
      {"ranged out of view", [&] {
         // Neither enemy is in view. The engaged one at 9 m is taken over the idle one at 6 m.
         auto ctx = plain; ctx.ranged = ctx.attackPress = true;
         auto e = Enemy(0, 6, 1.0f); e.onScreen = e.inView = false;
         auto f = Enemy(1, 9, 1.0f); f.onScreen = f.inView = false; f.isEngaged = true;
         return via(SchemeEightTargetResolver::TryResolveRangedOutOfView, {e, f}, ctx);
       }, R::RangedOutOfView, 1},
      {"combat destructible in view", [&] {
         // This rule passes over the enemy at 3 m, because it looks for destructibles. Of the two
         // crates, the one at 4 m in the centre beats the one at 5 m and 0.2 off.
         auto ctx = plain; ctx.ranged = ctx.inCombat = true;
         return via(SchemeEightTargetResolver::TryResolveCombatDestructibleInView, {Enemy(0, 3), Crate(1, 5, 0.2f), Crate(2, 4)}, ctx);
       }, R::CombatDestructibleInView, 2},
      {"pet target", [&] {
         auto e = Enemy(0, 5); e.isPetTarget = true;
         return mark({Enemy(1, 2), e}, plain, false);
       }, R::PetTarget, 0},
      {"fighting the hero", [&] {
         // An attacker of the hero at 7 m goes before an attacker of the pet at 2 m.
         auto pet = Enemy(0, 2); pet.isPetAttacker = true;
         auto e = Enemy(1, 7); e.isAttacker = true;
         return mark({pet, e}, plain, true);
       }, R::FightingPlayer, 1},
      {"fighting the pet", [&] {
         // With fighting allowed, an attacker of the pet at 7 m goes before the pet's own target
         // at 2 m.
         auto pt = Enemy(0, 2); pt.isPetTarget = true;
         auto pet = Enemy(1, 7); pet.isPetAttacker = true;
         return mark({pt, pet}, plain, true);
       }, R::FightingPet, 1},
      {"combat melee destructible", [&] {
         // Reach outweighs aim: the crate in reach at 30 degrees beats the one out of reach at 5
         // degrees.
         auto ctx = plain; ctx.meleeOnly = ctx.inCombat = ctx.meleeCapable = true;
         auto far = Crate(0, 4); far.aimYaw = 5;
         auto near = Crate(1, 1); near.inPlayerMeleeReach = true; near.aimYaw = 30;
         return via(SchemeEightTargetResolver::TryResolveCombatMeleeDestructible, {Enemy(2, 3), far, near}, ctx);
       }, R::CombatMeleeDestructible, 1},
      {"camera aim far", [&] {
         // The offset of 0.48 lies just past the 0.45 that the band reaches at close range, so aim
         // passes the near enemy by and takes the far one.
         auto ctx = plain; ctx.cameraAim = true;
         auto near = inReach(0, 1); near.screenOffset = 0.48f;  // beside the hero, out of its band
         return resolve({near, Enemy(1, 12, 0.05f)}, ctx);
       }, R::CameraAimFar, 1},
      {"far aim held", [&] {
         // cameraAim is not set here. The remembered far target alone holds the choice against a
         // centred enemy at 3 m.
         auto ctx = plain; ctx.farAimTarget = T(1);
         return resolve({Enemy(0, 3), Enemy(1, 12, 0.17f)}, ctx);
       }, R::FarAimHeld, 1},
  };
  for (const Row& row : rows) {
    SchemeEightTargetResult r = row.run();
    EXPECT_EQ(r.reason, row.reason) << row.name;
    EXPECT_EQ(IndexOf(r.target), row.target) << row.name;
  }
}

// A lower tier is better. Reach counts only with melee capability: the same enemy in reach is tier
// 0 with it and 2 without, and the crate is 1 with it and 3 without. Past the near limit, between
// 18.1 and 18.2 m, an enemy drops to 3 if it is engaged or attacking and to 4 if idle.
TEST_F(TargetResolver, AutoTierByReachDistanceAndKind) {
  struct Row { const char* name; SchemeEightTargetCandidate c; bool meleeCapable; int tier; };
  auto reach = [](SchemeEightTargetCandidate c) { c.inPlayerMeleeReach = true; return c; };
  auto engaged = [](SchemeEightTargetCandidate c) { c.isEngaged = true; return c; };
  auto attacker = [](SchemeEightTargetCandidate c) { c.isAttacker = true; return c; };
  const Row rows[] = {
      {"enemy in reach", reach(Enemy(0, 1)), true, 0},
      {"crate in reach", reach(Crate(0, 1)), true, 1},
      {"enemy in reach, no melee", reach(Enemy(0, 1)), false, 2},
      {"crate in reach, no melee", reach(Crate(0, 1)), false, 3},
      {"enemy at 18.1 m", Enemy(0, 18.1f), true, 2},
      {"idle enemy at 18.2 m", Enemy(0, 18.2f), true, 4},
      {"engaged enemy at 18.2 m", engaged(Enemy(0, 18.2f)), true, 3},
      {"attacker at 18.2 m", attacker(Enemy(0, 18.2f)), true, 3},
      {"crate out of reach", Crate(0, 5), true, 3},
  };
  for (const Row& row : rows)
    EXPECT_EQ(SchemeEightTargetResolver::GetAutoTier(row.c, row.meleeCapable), row.tier) << row.name;

  game::ScopedConstantOverride idleAbove(game::CustomConstants::SCHEME_EIGHT_TARGET_FAR_IDLE_ENEMY_BELOW_DESTRUCTIBLES,
                                         false);
  // With the constant off, the far idle enemy shares tier 3 with a crate out of reach instead of
  // ranking below it.
  EXPECT_EQ(SchemeEightTargetResolver::GetAutoTier(Enemy(0, 18.2f), true), 3);
}

// The bonus is 60 up to 2 m, then falls by 10 for each metre and reaches 0 at 8 m. At 5 m, for
// instance, 3 of the 6 metres are left, which gives 30.
TEST_F(TargetResolver, AttackerBonusFallsOffBetweenTwoAndEightMetres) {
  struct Row { float distance; float bonus; };
  const Row rows[] = {{0.5f, 60}, {1, 60}, {2, 60}, {5, 30}, {6.5f, 15}, {8, 0}, {12, 0}};
  for (const Row& row : rows) {
    EXPECT_FLOAT_EQ(SchemeEightTargetResolver::GetAttackerBonus(row.distance), row.bonus) << row.distance;
    auto idle = Enemy(0, row.distance, 0.1f);
    auto striking = idle;
    striking.isAttacker = true;
    // A lower score is better, so the bonus is subtracted. Idle minus striking therefore gives the
    // bonus itself, whatever the distance and yaw add to both.
    EXPECT_FLOAT_EQ(SchemeEightTargetResolver::GetAutoScore(idle, false) -
                        SchemeEightTargetResolver::GetAutoScore(striking, false),
                    row.bonus)
        << row.distance;
    auto crate = Crate(0, row.distance, 0.1f);
    crate.isAttacker = true;  // only enemies earn it
    // Equality with the idle enemy shows two things: the attacker flag earns a crate nothing, and
    // at equal measures the kind does not enter the score. Kind is handled by the tier.
    EXPECT_FLOAT_EQ(SchemeEightTargetResolver::GetAutoScore(crate, false),
                    SchemeEightTargetResolver::GetAutoScore(idle, false));
  }
}

// Each row spoils one property of an eligible enemy. Being a close threat makes up for being off
// screen. NaN and infinity are rejected up front, since NaN compares false with everything and
// would upset the ordering of scores.
TEST_F(TargetResolver, OnlyFiniteReachableVisibleCandidatesAreEligible) {
  struct Row { const char* name; std::function<void(SchemeEightTargetCandidate&)> change; bool eligible; };
  const Row rows[] = {
      {"plain", [](auto&) {}, true},
      {"infinite distance", [](auto& c) { c.distance = std::numeric_limits<float>::infinity(); }, false},
      {"NaN distance", [](auto& c) { c.distance = std::nanf(""); }, false},
      {"no clear path", [](auto& c) { c.hasClearPath = false; }, false},
      {"out of range", [](auto& c) { c.inRange = false; }, false},
      {"off screen", [](auto& c) { c.onScreen = false; }, false},
      {"off screen close threat", [](auto& c) { c.onScreen = false; c.isCloseThreat = true; }, true},
      {"no target", [](auto& c) { c.target = nullptr; }, false},
  };
  for (const Row& row : rows) {
    auto c = Enemy(0, 3);
    row.change(c);
    EXPECT_EQ(SchemeEightTargetResolver::IsEligible(c), row.eligible) << row.name;
  }

  // Ranged and needing view: a close threat out of view is passed over, and with nothing marked
  // nothing is chosen.
  auto threat = Enemy(0, 1);
  threat.isCloseThreat = true;
  threat.onScreen = threat.inView = false;
  SchemeEightTargetContext ranged;
  ranged.ranged = true;
  EXPECT_EQ(SchemeEightTargetResolver::Resolve(Candidates{threat}, ranged).reason, R::None);
  // The same candidate is chosen in a default context, so the None above comes from the ranged
  // context and not from the candidate.
  EXPECT_EQ(SchemeEightTargetResolver::Resolve(Candidates{threat}, {}).reason, R::CloseThreat);
}

TEST_F(TargetResolver, CameraAimPrefersAnEnemyInItsBandOverAnyDestructible) {
  // Offsets are measured from the centre, so a band 0.3 wide reaches 0.15 to each side. An offset
  // of 0.14 is inside it and 0.16 is outside.
  SchemeEightTargetContext ctx;
  ctx.cameraAim = true;
  // The crate is nearer and centred; the enemy is far but inside its own band.
  Candidates list = {Crate(0, 1.5f, 0.0f), Enemy(1, 9, 0.14f)};
  auto r = SchemeEightTargetResolver::Resolve(list, ctx);
  EXPECT_EQ(r.reason, R::CameraAim);
  EXPECT_EQ(IndexOf(r.target), 1);

  // Just outside the enemy's band (0.3 wide at that distance) the crate is aimed at.
  list[1].screenOffset = 0.16f;
  r = SchemeEightTargetResolver::Resolve(list, ctx);
  EXPECT_EQ(IndexOf(r.target), 0);

  // In combat a crate is taken only for a basic ranged attack.
  ctx.inCombat = true;
  EXPECT_EQ(IndexOf(SchemeEightTargetResolver::Resolve(list, ctx).target), 0);
  ctx.skillPress = true;
  // Only camera aim has to refuse the crate. A later rule may still choose a target, so the test
  // excludes this one reason and does not demand None.
  EXPECT_NE(SchemeEightTargetResolver::Resolve(list, ctx).reason, R::CameraAim);
}

// The threat at offset 0.4 is farther from the centre than all its rivals, and one of them is also
// nearer and in reach. Being engaged is its one advantage.
TEST_F(TargetResolver, EngagedMeleeThreatOnScreenOverridesCameraAim) {
  SchemeEightTargetContext ctx;
  ctx.cameraAim = true;
  auto threat = Enemy(2, 1.2f, 0.4f);  // the hug band of 0.9 reaches 0.45
  threat.inPlayerMeleeReach = true;
  threat.isEngaged = true;
  auto idleNear = Enemy(1, 1.0f, 0.0f);
  idleNear.inPlayerMeleeReach = true;
  Candidates list = {Enemy(0, 4, 0.0f), idleNear, Crate(3, 1, 0.0f), threat};
  auto r = SchemeEightTargetResolver::Resolve(list, ctx);
  EXPECT_EQ(r.reason, R::CameraAim);
  EXPECT_EQ(IndexOf(r.target), 2);

  // Not engaged and not attacking: the idle near enemy, centred, wins again.
  list[3].isEngaged = false;
  // The list holds copies, so the flag is cleared on list[3]. Changing threat itself would have no
  // effect here.
  EXPECT_EQ(IndexOf(SchemeEightTargetResolver::Resolve(list, ctx).target), 1);
}

// Target 1 is the current one in each row, and target 0 is the better choice by the measure that
// counts. The row tells whether the gap is small enough to stay with 1.
TEST_F(TargetResolver, CameraAimKeepsTheCurrentTargetWithinItsMargins) {
  auto threat = [&](int i, float offset) {
    auto c = Enemy(i, 1.2f, offset);
    c.inPlayerMeleeReach = true;
    c.isAttacker = true;
    return c;
  };
  struct Row { const char* name; Candidates list; int kept; };
  // Without a threat, distance decides and centring does not: enemy 1 is the more centred in both
  // distance rows, yet loses at 1.2 m farther. The crate is only 0.5 m farther, within the metre,
  // and still loses because it is of another class.
  const Row rows[] = {
      // Melee threats in view: by screen offset, 0.03 of slack.
      {"threat 0.02 off", {threat(0, 0.10f), threat(1, 0.12f)}, 1},
      {"threat 0.05 off", {threat(0, 0.10f), threat(1, 0.15f)}, 0},
      // No threat: same class, a metre of slack.
      {"0.9 m farther", {Enemy(0, 5, 0.05f), Enemy(1, 5.9f, 0.0f)}, 1},
      {"1.2 m farther", {Enemy(0, 5, 0.05f), Enemy(1, 6.2f, 0.0f)}, 0},
      {"other class", {Enemy(0, 5, 0.05f), Crate(1, 5.5f, 0.0f)}, 0},
  };
  for (const Row& row : rows) {
    SchemeEightTargetContext ctx;
    ctx.cameraAim = true;
    ctx.currentTarget = T(1);
    auto r = SchemeEightTargetResolver::Resolve(row.list, ctx);
    // Keeping the target inside camera aim still reports CameraAim. KeptCurrent belongs to the
    // automatic choice.
    EXPECT_EQ(r.reason, R::CameraAim) << row.name;
    EXPECT_EQ(IndexOf(r.target), row.kept) << row.name;
  }
}

TEST_F(TargetResolver, AutoKeepsTheCurrentTargetWithinTheStickyDegrees) {
  // Both enemies are centred, so distance makes the whole difference. At 6.5 m the current one is
  // 2.5 times 6, or 15 degrees worse, which is still kept, so the limit is inclusive. At 19 m it
  // is idle beyond the near limit and falls to tier 4 against 2.
  struct Row { const char* name; float currentDistance; R reason; int target; };
  // The best scores 24 degrees at 4 m; each metre farther costs 6.
  const Row rows[] = {
      {"same score, later in the list", 4, R::KeptCurrent, 1},
      {"12 worse", 6, R::KeptCurrent, 1},
      {"15 worse", 6.5f, R::KeptCurrent, 1},
      {"18 worse", 7, R::Auto, 0},
      {"other tier", 19, R::Auto, 0},
  };
  for (const Row& row : rows) {
    SchemeEightTargetContext ctx;
    ctx.currentTarget = T(1);
    auto r = SchemeEightTargetResolver::Resolve(Candidates{Enemy(0, 4), Enemy(1, row.currentDistance)}, ctx);
    EXPECT_EQ(r.reason, row.reason) << row.name;
    EXPECT_EQ(IndexOf(r.target), row.target) << row.name;
  }

  // A crate being smashed stays the target over an idle enemy of a better tier (the crate is
  // kicked, so it ranks as out of reach), but not in combat.
  auto crate = Crate(1, 1);
  crate.inPlayerMeleeReach = true;
  SchemeEightTargetContext ctx;
  ctx.currentTarget = T(1);
  Candidates list = {Enemy(0, 10, 0.0f), crate};
  // The enemy at 10 m is in tier 2. The checks below mean something only while the crate ranks
  // behind it, so this is asserted first.
  ASSERT_EQ(SchemeEightTargetResolver::GetAutoTier(crate, false), 3);
  auto r = SchemeEightTargetResolver::Resolve(list, ctx);
  // The crate is current and in reach, but it does not get the MeleeEngagement that an enemy gets
  // in the same position.
  EXPECT_EQ(r.reason, R::KeptCurrent);
  EXPECT_EQ(IndexOf(r.target), 1);
  // Combat lifts the exception for the crate, and the better tier of the enemy decides again.
  ctx.inCombat = true;
  r = SchemeEightTargetResolver::Resolve(list, ctx);
  EXPECT_EQ(r.reason, R::Auto);
  EXPECT_EQ(IndexOf(r.target), 0);
}

// The candidates are equal in each measure, so a later one must be strictly better to replace an
// earlier one. Swapping them shows that list order decides and not the target's identity. No
// current target is set, because stickiness would hide the order.
TEST_F(TargetResolver, TiesGoToTheEarlierCandidate) {
  for (bool swapped : {false, true}) {
    Candidates list = {Enemy(0, 5, 0.1f), Enemy(1, 5, 0.1f)};
    if (swapped) std::swap(list[0], list[1]);
    auto r = SchemeEightTargetResolver::Resolve(list, {});
    EXPECT_EQ(r.reason, R::Auto);
    EXPECT_EQ(IndexOf(r.target), swapped ? 1 : 0);

    SchemeEightTargetContext aim;
    aim.cameraAim = true;
    EXPECT_EQ(IndexOf(SchemeEightTargetResolver::Resolve(list, aim).target), swapped ? 1 : 0);
  }
}

// Each row first records a fight at 10 s and then asks again with a linger of 3 s. At 13.0 exactly
// 3 s have passed and combat still holds, while at 13.1 it is over. Dead fighters end it at once,
// even after 0.5 s, unless a fight is going on.
TEST(CombatState, LingersForItsTimeAfterTheLastFight) {
  struct Row { const char* name; bool fighting; bool allDead; float now; bool active; };
  const Row rows[] = {
      {"fighting", true, false, 10.0f, true},
      {"2.9 s after", false, false, 12.9f, true},
      {"3 s after", false, false, 13.0f, true},
      {"3.1 s after", false, false, 13.1f, false},
      {"fighters dead", false, true, 10.5f, false},
      {"fighting, all dead", true, true, 10.5f, true},
  };
  for (const Row& row : rows) {
    float lastFightTime = 0.0f;
    EXPECT_TRUE(SchemeEightCombatState::IsActive(true, 10.0f, lastFightTime, 3.0f));
    // The time is passed by reference and updated by the call. The second call depends on it to
    // measure the linger.
    EXPECT_EQ(lastFightTime, 10.0f);
    EXPECT_EQ(SchemeEightCombatState::IsActive(row.fighting, row.allDead, row.now, lastFightTime, 3.0f), row.active)
        << row.name;
    if (row.fighting) {
      // A running fight moves the time forward, here from 10 to 10.5, so the linger starts again
      // from the latest fight.
      EXPECT_EQ(lastFightTime, row.now) << row.name;
    }
  }
}

// Corners are screen x and y from 0 to 1 with depth in z, and the middle is taken after clipping.
// The span 0.9 to 1.5 is cut to 0.9 to 1.0, which gives 0.95. The edge-on box is 0.04 wide, under
// the minimum of 0.05 passed below. A corner at depth 0 counts as behind.
TEST(PartialView, VisibleSpanOfABoxCorners) {
  using V = engine::Vec3;
  struct Row { const char* name; std::vector<V> corners; bool visible; float middle; };
  const Row rows[] = {
      {"inside", {{0.2f, 0.2f, 5}, {0.4f, 0.6f, 5}}, true, 0.3f},
      {"off the right edge", {{0.9f, 0.2f, 5}, {1.5f, 0.6f, 5}}, true, 0.95f},
      {"edge-on", {{0.50f, 0.2f, 5}, {0.54f, 0.6f, 5}}, false, 0},
      {"behind corners ignored", {{0.2f, 0.2f, 5}, {0.4f, 0.6f, 5}, {-3, 0.4f, -1}}, true, 0.3f},
      {"all behind", {{0.2f, 0.2f, -1}, {0.4f, 0.6f, 0}}, false, 0},
      {"no height on screen", {{0.2f, 1.2f, 5}, {0.4f, 1.6f, 5}}, false, 0},
      {"wholly left of the screen", {{-0.6f, 0.2f, 5}, {-0.2f, 0.6f, 5}}, false, 0},
  };
  for (const Row& row : rows) {
    float middle = -1;
    EXPECT_EQ(SchemeEightPartialView::TryGetVisibleSpan(row.corners, static_cast<int>(row.corners.size()), 0.05f, middle),
              row.visible)
        << row.name;
    // The middle has a meaning only when a span was found, so it is not checked in the other rows.
    if (row.visible) {
      EXPECT_FLOAT_EQ(middle, row.middle) << row.name;
    }
  }
  // A count beyond the corners given reads only those.
  std::vector<V> two = {{0.2f, 0.2f, 5}, {0.4f, 0.6f, 5}};
  float middle = -1;
  // The count of 8 is more than the two corners in the vector, so it must be limited to the
  // vector's size to avoid reading past its end.
  EXPECT_TRUE(SchemeEightPartialView::TryGetVisibleSpan(two, 8, 0.05f, middle));
  EXPECT_FLOAT_EQ(middle, 0.3f);
}

}  // namespace
