// Control-scheme rules as tables: availability and fallback, the settings toggles' order, the
// grid rule of every source under every scheme, free-movement axes, magnitude and direction.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "player/ControlSchemeInputResolver.h"

namespace {

using game::ControlScheme;
using game::ControlSchemeInputResolver;
using game::ControlSchemeMovementInputs;
using game::MovementDirectionPressState;
using R = ControlSchemeInputResolver;

// Casts without a check, so the tables can also feed numbers outside 1 to 8, such as 0, 9 and -1.
ControlScheme S(int v) { return static_cast<ControlScheme>(v); }

TEST(ControlSchemeRules, AvailabilityAndFallback) {
  struct Case { int requested, fallback; bool allowFree; int expected; };
  // An available request wins whatever the fallback is (3 stays 3), then an available fallback is
  // taken (0 with 5 gives 5). When neither is available the answer is 2, as for 7 with fallback 8
  // while free movement is off.
  const Case cases[] = {{9, 8, false, 2}, {8, 8, true, 8}, {0, 5, true, 5}, {7, 1, false, 1},
                        {7, 8, false, 2}, {3, 8, false, 3}, {-1, 0, true, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(R::ResolveAvailableScheme(S(c.requested), S(c.fallback), c.allowFree), S(c.expected))
        << c.requested << "," << c.fallback << "," << c.allowFree;
  // The loop goes one past each end of the valid range, so 0 and 9 must be refused under both
  // flags, while 7 and 8 depend on the flag.
  for (int v = 0; v <= 9; ++v) {
    EXPECT_EQ(R::IsFreeMovementScheme(S(v)), v == 7 || v == 8) << v;
    EXPECT_EQ(R::IsSchemeAvailable(S(v), false), v >= 1 && v <= 6) << v;
    EXPECT_EQ(R::IsSchemeAvailable(S(v), true), v >= 1 && v <= 8) << v;
  }
}

TEST(ControlSchemeRules, SettingsTogglesInTheirOrder) {
  struct Case { std::vector<int> on; std::size_t length; bool allowFree; bool found; int scheme; };
  // The toggle index is not the scheme number: index 0 means scheme 4 and index 3 means scheme 1.
  // The lowest usable index wins, so {7, 2} gives 3. With free movement off, toggles 6 and 7 are
  // passed over, and a toggle at or beyond the length does not count, as with index 3 and length
  // 3.
  const Case cases[] = {
      {{0}, 8, true, true, 4},         {{1}, 8, true, true, 2},    {{2}, 8, true, true, 3},
      {{3}, 8, true, true, 1},         {{4}, 8, true, true, 5},    {{5}, 8, true, true, 6},
      {{6}, 8, true, true, 7},         {{7}, 8, true, true, 8},    {{6, 7}, 8, false, false, 0},
      {{7, 2}, 8, true, true, 3},      {{6, 5}, 8, false, true, 6}, {{}, 8, true, false, 0},
      {{3}, 3, true, false, 0},        {{9}, 10, true, false, 0},
  };
  for (const Case& c : cases) {
    // Ten entries keep index 9 inside the array; that case shows that a toggle without a scheme
    // selects nothing even when the length covers it.
    bool selected[10] = {};
    for (int i : c.on) selected[i] = true;
    ControlScheme scheme = ControlScheme::BUTTONS_STRAFING_TOP;
    EXPECT_EQ(R::TryResolveSettingsSelection(selected, c.length, c.allowFree, scheme), c.found);
    // Checked after a failed lookup too: the output must then read 0, not merely be left
    // unspecified.
    EXPECT_EQ(scheme, S(c.scheme));
  }
  ControlScheme scheme{};
  // The overload without the free-movement flag must treat a null array as nothing selected,
  // despite the length of 8.
  EXPECT_FALSE(R::TryResolveSettingsSelection(nullptr, 8, scheme));
  EXPECT_EQ(scheme, S(0));
}

TEST(ControlSchemeRules, GridRuleOfEverySourceUnderEveryScheme) {
  // Which sources move the hero where: F forward, L strafe left, "-" nothing.
  struct Source {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; one with a
    // capture would not convert.
    void (*set)(ControlSchemeMovementInputs&);
    const char* bySchemeOneToEight;  // the answer under schemes 1..8
  };
  // Columns 7 and 8 are empty in each row because free movement reads axes instead of these grid
  // presses. A stick's direction flag counts only together with its active flag, and the gamepad
  // must also be the controller used last.
  const Source sources[] = {
      {"screen forward", [](auto& i) { i.screenForward = true; }, "FFFFFF--"},
      {"key strafe left", [](auto& i) { i.actionStrafeLeft = true; }, "LLLLLL--"},
      {"main stick forward", [](auto& i) { i.movementJoystickActive = i.movementJoystickForward = true; }, "----FF--"},
      {"main stick sideways", [](auto& i) { i.movementJoystickActive = i.movementJoystickLeft = true; }, "----L---"},
      {"main stick inactive", [](auto& i) { i.movementJoystickForward = true; }, "--------"},
      {"strafe zone left", [](auto& i) { i.strafeZoneJoystickActive = i.strafeZoneJoystickLeft = true; }, "---L-L--"},
      {"gamepad forward, last used",
       [](auto& i) { i.physicalJoystickActive = i.activeControllerIsJoystick = i.physicalJoystickForward = true; },
       "FFFFFF--"},
      {"gamepad forward, not last used", [](auto& i) { i.physicalJoystickActive = i.physicalJoystickForward = true; },
       "--------"},
  };
  for (const Source& s : sources)
    for (int scheme = 1; scheme <= 8; ++scheme) {
      // Fresh inputs for each scheme, so no flag carries over from the previous source.
      ControlSchemeMovementInputs in;
      s.set(in);
      const MovementDirectionPressState r = R::ResolveMovement(S(scheme), in);
      // A backward or right press shows as '?', which no row expects, so a wrong direction fails
      // instead of passing as no movement. Forward is tested first and would hide a strafe set
      // along with it.
      const char got = r.forward ? 'F' : r.strafeLeft ? 'L' : r.backward || r.strafeRight ? '?' : '-';
      EXPECT_EQ(got, s.bySchemeOneToEight[scheme - 1]) << s.name << " under scheme " << scheme;
    }
}

TEST(ControlSchemeRules, FreeMovementAxesMagnitudeAndDirection) {
  const engine::Vec2 z{};
  // A deflection of 0.09 is dropped as stick noise.
  EXPECT_EQ(R::ResolveFreeMovementAxes(S(8), {0.09f, 0}, false, false, false, false, z), z);
  // Forward and right together are scaled to length 1, so each axis is about 0.707 and a diagonal
  // is no faster than a straight move.
  const engine::Vec2 diag = R::ResolveFreeMovementAxes(S(7), z, true, false, false, true, z);
  EXPECT_NEAR(diag.x, 0.70710677f, 1e-6f);
  EXPECT_NEAR(diag.y, 0.70710677f, 1e-6f);
  EXPECT_EQ(R::ResolveFreeMovementAxes(S(2), z, true, false, false, false, z), z);
  // The two analog inputs add up: 0.3 + 0.2 gives 0.5 on x. The sum is shorter than 1, so it is
  // not rescaled.
  EXPECT_EQ(R::ResolveFreeMovementAxes(S(8), {0.3f, 0}, false, false, false, false, {0.2f, 0.5f}), (engine::Vec2{0.5f, 0.5f}));

  struct Mag { float in, out; };
  // The range 0.1 to 1 is stretched to 0 to 1 and clamped outside it: 0.55 gives (0.55 - 0.1) /
  // 0.9 = 0.5, while -2 gives 0 and 3 gives 1.
  for (Mag m : {Mag{0.55f, 0.5f}, Mag{0.1f, 0}, Mag{1, 1}, Mag{-2, 0}, Mag{3, 1}, Mag{0.05f, 0}})
    EXPECT_NEAR(R::NormalizeFreeMovementMagnitude(m.in), m.out, 1e-6f) << m.in;

  // Scheme 7 follows the hero, scheme 8 the camera; right-hand side of f is (f.z, 0, -f.x).
  const engine::Vec3 heroFacingEast{0, 0, 1}, cameraFacingSouth{2, 5, 0};
  const engine::Vec3 d7 = R::ResolveFreeMovementDirection(S(7), {1, 0}, heroFacingEast, cameraFacingSouth);
  EXPECT_EQ(d7, (engine::Vec3{1, 0, 0}));  // right of EAST is SOUTH (+x)
  // The camera's height part is removed and the rest normalized, so (2, 5, 0) becomes (1, 0, 0)
  // and looking up or down does not change the direction.
  const engine::Vec3 d8 = R::ResolveFreeMovementDirection(S(8), {0, 1}, heroFacingEast, cameraFacingSouth);
  EXPECT_EQ(d8, (engine::Vec3{1, 0, 0}));
  // A camera looking straight up has no horizontal part left, so the result is zero rather than a
  // division by zero length.
  EXPECT_EQ(R::ResolveFreeMovementDirection(S(8), {0, 1}, heroFacingEast, {0, 1, 0}), (engine::Vec3{}));
  EXPECT_EQ(R::ResolveFreeMovementDirection(S(3), {0, 1}, heroFacingEast, cameraFacingSouth), (engine::Vec3{}));
  // The part of the move that runs into the surface is removed: the dot product with the normal is
  // -1, so (1, 0, 1) loses its z part and the hero slides along x.
  EXPECT_EQ(R::ProjectFreeMovementAlongCollision({1, 0, 1}, {0, 0, -1}), (engine::Vec3{1, 0, 0}));
}

TEST(ControlSchemeRules, TurningTheHeroKeepsTheCameraHeadingUnderSchemeEight) {
  engine::Runtime rt;
  engine::SceneObject& hero = rt.CreateObject("Hero");
  engine::SceneObject& camera = rt.CreateObject("Camera");
  // As a child the camera would turn with the hero, so its world rotation stays only if the call
  // puts it back.
  camera.transform().SetParent(&hero.transform());
  const engine::Quat cameraBefore = camera.transform().rotation();
  // The target lies 90 degrees from the starting heading, so the limit of 30 degrees decides how
  // far the hero turns.
  R::RotateFreeMovementCharacter(&hero.transform(), &camera.transform(), {1, 0, 0}, 30.0f, S(8));
  EXPECT_NEAR(engine::Quat::Angle(hero.transform().rotation(), engine::Quat::identity()), 30.0f, 0.01f);
  EXPECT_NEAR(engine::Quat::Angle(camera.transform().rotation(), cameraBefore), 0.0f, 0.01f);
  // A limit larger than the remaining 60 degrees must stop at the target without overshooting, and
  // a missing camera is accepted.
  R::RotateFreeMovementCharacter(&hero.transform(), nullptr, {1, 0, 0}, 360.0f, S(7));
  EXPECT_NEAR(engine::Quat::Angle(hero.transform().rotation(), engine::Quat::LookRotation({1, 0, 0})), 0.0f, 0.01f);
  R::RotateFreeMovementCharacter(nullptr, nullptr, {1, 0, 0}, 360.0f, S(7));  // nothing to turn
}

TEST(ControlSchemeRules, MouseLookNeedsEveryConditionAndMouseActionsNeedTheCursor) {
  engine::Runtime rt;
  EXPECT_FALSE(R::IsSchemeEightMouseLookActive());  // no managers, not the desktop version
  // The one accepted combination; each call below flips a single argument, so each condition is
  // shown to refuse the action by itself.
  EXPECT_TRUE(R::ShouldAcceptMouseAction(true, false, true, true));
  EXPECT_FALSE(R::ShouldAcceptMouseAction(true, true, true, true));
  EXPECT_FALSE(R::ShouldAcceptMouseAction(true, false, false, true));
  EXPECT_FALSE(R::ShouldAcceptMouseAction(true, false, true, false));
  EXPECT_FALSE(R::ShouldAcceptMouseAction(false, false, true, true));
}

}  // namespace
