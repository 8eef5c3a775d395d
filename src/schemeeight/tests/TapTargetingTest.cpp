// Taps and the mouse pointer under scheme eight: a tap just beside an enemy's body or on its
// health bar picks it, the nearer of two enemies is tried first, an enemy out of view is kept for
// the turn toward it; a direct tap uses a chest in reach, selects and attacks an enemy, and stops
// at a wall; the hover kind says what the cursor shows.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "characters/CharacterManager.h"
#include "engine/physics/Physics.h"
#include "engine/render/Display.h"
#include "foundation/CustomPlatformUtils.h"
#include "platform/input/InputMapping.h"
#include "player/PlayerControls.h"
#include "session/GameData.h"
#include "schemeeight/tests/FacingTestLevel.h"
#include "schemeeight/tests/TargetTestScene.h"
#include "session/GameManager.h"
#include "types/Layers.h"
#include "world/LevelInteractables.h"

namespace game::test {
namespace {

using engine::Vec2;
using engine::Vec3;
using Hover = PlayerController::SchemeEightHoverKind;

// Adds the screen side to the scene: world points become pixels, and taps and hovers go straight
// to the controller without an input device. Offsets are given as fractions of the screen height,
// so the tests don't depend on one resolution.
struct TapScene : TargetScene {
  float Height() const { return static_cast<float>(engine::Screen::Current().height); }
  // The depth is dropped, so the result alone doesn't tell whether the point lies in front of the
  // camera. Callers have to pass points that do.
  Vec2 Screen(Vec3 world) const {
    const Vec3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  // For enemies that must have a rectangle. A failed lookup is reported but doesn't end the test,
  // and the caller then goes on with whatever is in `r`.
  engine::Rect Rect(const EnemyCharacter& enemy) const {
    engine::Rect r;
    EXPECT_TRUE(PlayerController::TryGetSchemeEightEnemyScreenRect(camera, &enemy, r));
    return r;
  }
  // A shown bar 1 x 0.3 m whose centre is at `at`, on a world-space canvas.
  UIHealthBar& ShownBar(EnemyCharacter& enemy, Vec3 at) {
    UIHealthBar& bar = Bar(enemy);
    engine::SceneObject& frame = rt.CreateObject(enemy.name + " frame");
    frame.transform().SetParent(&bar.transform(), false);
    // A world position, set after parenting, so the bar's centre lands on `at` wherever the bar's
    // own object stands.
    frame.transform().SetPosition(at);
    // Canvas units to metres: 100 x 0.01 = 1 m wide and 30 x 0.01 = 0.3 m high.
    frame.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    auto& area = frame.AddComponent<engine::ui::RectTransform>();
    area.SetSize({100.0f, 30.0f});
    bar.barArea = &area;
    bar.canvas = &bar.sceneObject().AddComponent<engine::ui::Canvas>();
    bar.enemyGuiHasBeenShown = true;  // seen before: it stays shown at full health
    return bar;
  }
  // The box is raised by half its height, so the chest stands on `at` and its front face lies 0.5
  // m nearer the hero: a chest at z 3.5 starts at z 3, the "3 m" of the case names.
  ChestInteractable& Chest(Vec3 at) {
    engine::SceneObject& o = rt.CreateObject("Chest");
    o.SetLayer(Layer(Layers::DUNGEON));
    o.transform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>(Vec3{1, 1, 1}, Vec3{0, 0.5f, 0});
    ChestInteractable& chest = o.AddComponent<ChestInteractable>();
    // Physics queries can then find the chest at its place even before a frame has run.
    engine::Physics::SyncTransforms();
    return chest;
  }
  // The slab is 0.1 thick and centred at y -0.05, so its top lies exactly at y 0, under the feet
  // of the bodies.
  void Floor() { Wall({0, -0.05f, 10}, {40, 0.1f, 40}, "floor"); }
  // The return value says whether the tap was taken; `targeted` says what it selected. The two can
  // differ: a used chest or an enemy kept for the turn returns true with nothing selected.
  bool Tap(Vec2 at, engine::Component*& targeted) { return Controller().ProcessSchemeEightScreenTarget(at, targeted); }
  Hover HoverAt(Vec2 at) { return Controller().ComputeSchemeEightPointerHoverKind(camera, at); }
};

// The two distances bracket a margin of 0.05 screen heights. On a screen 1000 pixels high the taps
// fall 40 and 60 pixels from the edge, around a limit of 50.
TEST(TapTargeting, ATapFourHundredthsOfTheScreenBesideAnEnemysBodyPicksItAndSixDoNot) {
  struct Case {
    const char* name;
    float side;      // -1 left of the body, +1 right of it
    float heights;   // distance from the body's edge in screen heights
    bool picked;
  };
  const Case cases[] = {
      {"right, 0.04", 1, 0.04f, true},
      {"right, 0.06", 1, 0.06f, false},
      {"left, 0.04", -1, 0.04f, true},
      {"left, 0.06", -1, 0.06f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TapScene s;
    EnemyCharacter& enemy = s.Enemy("Enemy", {0, 0, 5});
    s.Settle();
    // The body's near face (z 4.5) gives its widest screen edges.
    const float edge = s.Screen({0.5f * c.side, 1, 4.5f}).x;
    // `side` both chooses the edge and points away from the body, so the same sum moves the left
    // tap further left and the right tap further right.
    const Vec2 tap{edge + c.side * c.heights * s.Height(), s.Screen({0, 1, 5}).y};
    engine::Component* targeted = nullptr;
    EXPECT_EQ(s.Tap(tap, targeted), c.picked);
    EXPECT_EQ(targeted, c.picked ? &enemy : nullptr);
    EXPECT_EQ(s.Target(), c.picked ? &enemy : nullptr);
    // A pick also sets the focus lock, and a miss must leave all three results empty, not just the
    // returned one.
    EXPECT_EQ(s.controls->schemeEightFocusLockTarget.Get(), c.picked ? &enemy : nullptr);
  }
}

TEST(TapTargeting, OfTwoEnemiesHoldingTheTapTheNearerCentreIsTriedFirstAndAnUnseenOneGivesWay) {
  struct Case {
    const char* name;
    bool hideNearer;
    const char* picked;
  };
  const Case cases[] = {
      {"both seen: the nearer centre", false, "A"},
      {"the nearer one out of sight: the other", true, "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TapScene s;
    s.GiveBow();
    EnemyCharacter& a = s.Enemy("A", {0, 0, 6});
    // The bodies span x -0.5 to 0.5 and 0.8 to 1.8, so a gap of 0.3 m separates them. The hero's
    // line to B passes x 0.65 at z 3, clear of the post that ends at 0.2.
    EnemyCharacter& b = s.Enemy("B", {1.3f, 0, 6});
    // A post on the hero's sight line to A only.
    if (c.hideNearer) s.Wall({0, 1.5f, 3}, {0.4f, 0.4f, 0.4f}, "post");
    s.Settle();
    const engine::Rect ra = s.Rect(a), rb = s.Rect(b);
    // Just right of A's rectangle at half its height: outside both bodies, but within the margin
    // of each.
    const Vec2 tap{ra.x + ra.width + 0.01f * s.Height(), ra.y + ra.height * 0.5f};
    const float pad = 0.05f * s.Height();
    // These two checks guard the setup: the tap must lie left of B's rectangle yet inside its
    // margin. Without them a changed camera could leave A as the sole candidate, and the first row
    // would pass without testing the order.
    ASSERT_LT(tap.x, rb.x);
    ASSERT_GE(tap.x, rb.x - pad);
    engine::Component* targeted = nullptr;
    EXPECT_TRUE(s.Tap(tap, targeted));
    ASSERT_NE(targeted, nullptr);
    EXPECT_EQ(static_cast<EnemyCharacter*>(targeted)->name, c.picked);
    EXPECT_EQ(s.Target(), targeted);
  }
}

TEST(TapTargeting, AShownHealthBarWidensTheRectangleEvenForABodyHiddenBehindAWall) {
  struct Case {
    const char* name;
    bool bar;
    bool picked;
  };
  const Case cases[] = {{"with its bar", true, true}, {"without a bar", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TapScene s;
    s.GiveBow();
    EnemyCharacter& enemy = s.Enemy("Enemy", {3, 0, 6});
    // Between the camera and the body, clear of the hero's sight line.
    const engine::BoxCollider& wall = s.Wall({1.7f, 1.1f, 1.5f}, {1.0f, 2.2f, 0.4f});
    // The bar spans y 2.45 to 2.75 while the body ends at y 2, so a tap on the bar's centre is 0.6
    // m above the body. Without the bar that same tap must find nothing.
    const Vec3 barAt{3, 2.6f, 6};
    if (c.bar) s.ShownBar(enemy, barAt);
    s.Settle();
    // The body is hidden from the camera: the ray toward its centre meets the wall.
    engine::RaycastHit hit;
    const Vec3 from = s.camera->transform().position();
    // Proves that the wall really hides the body before the tap is judged. The hero's own line to
    // the enemy passes x 0.75 at z 1.5, left of the wall, which starts at x 1.2, so the hero still
    // sees it.
    ASSERT_TRUE(engine::Physics::Raycast(from, Vec3{3, 1, 6} - from, hit, 20.0f));
    EXPECT_EQ(hit.collider.Get(), &wall);
    engine::Component* targeted = nullptr;
    EXPECT_EQ(s.Tap(s.Screen(barAt), targeted), c.picked);
    EXPECT_EQ(targeted, c.picked ? &enemy : nullptr);
  }
}

TEST(TapTargeting, ABodyWithACornerBehindTheCameraLeavesOnlyTheBarRectangle) {
  TapScene s;
  // The body spans z -3.7 to -2.7 around the camera's plane at z -3.
  EnemyCharacter& enemy = s.Enemy("Enemy", {0.6f, 0, -3.2f}, 0.0f);
  s.Settle();
  engine::Rect rect;
  // One corner behind the camera is enough to drop the whole body, because such a corner has no
  // usable screen position. With no bar yet, nothing is left to build a rectangle from.
  EXPECT_FALSE(PlayerController::TryGetSchemeEightEnemyScreenRect(s.camera, &enemy, rect));
  // The bar is placed well in front of the camera, away from its enemy, so that its own rectangle
  // can be projected.
  UIHealthBar& bar = s.ShownBar(enemy, {0, 2.2f, 3});
  s.Settle();
  ASSERT_TRUE(PlayerController::TryGetSchemeEightEnemyScreenRect(s.camera, &enemy, rect));
  Vec3 corners[4];
  bar.barArea->GetWorldCorners(corners);
  // Corners 0 and 2 are opposite ends of the bar, lower left and upper right, and together they
  // fix the whole rectangle.
  const Vec2 lowLeft = s.Screen(corners[0]), upRight = s.Screen(corners[2]);
  // The rectangle must match the bar to a hundredth of a pixel. Any share of the body in it would
  // move or widen it.
  EXPECT_NEAR(rect.x, lowLeft.x, 1e-2f);
  EXPECT_NEAR(rect.y, lowLeft.y, 1e-2f);
  EXPECT_NEAR(rect.width, upRight.x - lowLeft.x, 1e-2f);
  EXPECT_NEAR(rect.height, upRight.y - lowLeft.y, 1e-2f);
}

TEST(TapTargeting, AnEnemyBelowTheViewIsTakenFromThePointerOnlyWhileItsBarIsShownInTheView) {
  enum class BarState { Shown, CanvasOff, FrameOff, OutOfView, None };
  struct Case {
    const char* name;
    BarState bar;
    bool taken;
  };
  const Case cases[] = {
      {"a shown bar in the view", BarState::Shown, true},
      {"its canvas disabled", BarState::CanvasOff, false},
      {"its frame inactive", BarState::FrameOff, false},
      {"the bar above the view", BarState::OutOfView, false},
      {"no bar", BarState::None, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TapScene s;
    // 0.7 m in front of the camera: its aim point lies below the view.
    EnemyCharacter& enemy = s.Enemy("Enemy", {0, 0, -2.3f});
    // The bar's height is all that separates the out-of-view row from the shown one: 3 m instead
    // of 2.2 m, both at the enemy's z.
    UIHealthBar* bar =
        c.bar != BarState::None ? &s.ShownBar(enemy, {0, c.bar == BarState::OutOfView ? 3.0f : 2.2f, -2.3f}) : nullptr;
    s.Settle();
    // Once the bar has settled its own state.
    if (c.bar == BarState::CanvasOff) bar->canvas->SetEnabled(false);
    // Switches off the frame object alone and leaves the canvas enabled, so this row and the
    // canvas row test two separate conditions.
    if (c.bar == BarState::FrameOff) bar->barArea->sceneObject().SetActive(false);
    float measure = 0, distance = 0;
    // The usual aim-point measure has to fail first; otherwise a taken enemy would say nothing
    // about the bar.
    ASSERT_FALSE(CustomUtils::TryGetCameraCenteredBowTargetMetrics(s.hero, &enemy, measure, distance));
    EXPECT_EQ(CustomUtils::TryGetSchemeEightVisibleBarDistance(s.hero, &enemy, distance), c.taken);
    // The distance runs from the hero at the origin to the enemy at z -2.3, not from the camera,
    // which is 0.7 m away. On failure it becomes the largest float, so it can't win a search for
    // the nearest.
    EXPECT_NEAR(distance, c.taken ? 2.3f : std::numeric_limits<float>::max(), 1e-4f);
    EXPECT_EQ(CustomUtils::SetCameraCenteredTargetFromPointer(s.hero, &enemy), c.taken);
    EXPECT_EQ(s.Target(), c.taken ? &enemy : nullptr);
  }
}

TEST(TapTargeting, ATapBesideAnEnemyWhoseCentreIsOffScreenKeepsItForTheTurn) {
  TapScene s;
  // Centre 1.075 half-widths left of the view; the far right edge of the body still on screen.
  EnemyCharacter& enemy = s.Enemy("Enemy", {-8.6f, 0, 5});
  s.Settle();
  const engine::Rect rect = s.Rect(enemy);
  // The view is as wide to each side as it is deep (8.6 / 8 = 1.075). The body's right side, x
  // -8.1, is therefore off screen at its near face (8.1 / 7.5 = 1.08) but on screen at its far
  // face (8.1 / 8.5 = 0.95).
  ASSERT_GT(rect.x + rect.width, 0.0f);
  const Vec2 tap{rect.x + rect.width + 0.02f * s.Height(), rect.y + rect.height * 0.5f};
  engine::Component* targeted = nullptr;
  EXPECT_TRUE(s.Tap(tap, targeted));
  // The tap counts as taken although nothing is selected: the enemy waits as the off-screen
  // candidate instead of becoming the target.
  EXPECT_EQ(targeted, nullptr);
  EXPECT_EQ(s.Target(), nullptr);
  EXPECT_EQ(s.Controller().schemeEightOffscreenTapCandidate.Get(), &enemy);
  // The next tap starts without it.
  EXPECT_FALSE(s.Tap({960, 200}, targeted));
  // The second tap finds nothing and returns false, yet it still clears the candidate, so the
  // clearing doesn't depend on a hit.
  EXPECT_EQ(s.Controller().schemeEightOffscreenTapCandidate.Get(), nullptr);
}

TEST(TapTargeting, ADirectTapUsesAChestInReachSelectsAndAttacksAnEnemyAndStopsAtAWall) {
  enum class Thing { Chest3m, Chest2m, EnemyInReach, EnemyFarWithBow, EnemyFarNoRanged, EnemyBehindWall, Crate };
  struct Case {
    const char* name;
    Thing thing;
    bool used;
    bool selected;
    bool interact;
    int attack;  // 0 none, 1 melee, 2 ranged
  };
  const Case cases[] = {
      {"a chest 3 m away: a ground tap", Thing::Chest3m, false, false, false, 0},
      {"a chest 2 m away: used", Thing::Chest2m, true, false, true, 0},
      {"an enemy in reach: melee", Thing::EnemyInReach, true, true, false, 1},
      {"an enemy out of reach with a bow: ranged", Thing::EnemyFarWithBow, true, true, false, 2},
      {"an enemy out of reach without a ranged weapon: no attack", Thing::EnemyFarNoRanged, true, true, false, 0},
      {"a wall before the enemy ends the walk", Thing::EnemyBehindWall, false, false, false, 0},
      {"a crate in reach: selected and struck", Thing::Crate, true, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TapScene s;
    // Set for every row, so where no attack is expected the reason lies in the target or the
    // weapon and not in this flag.
    s.controls->schemeEightTouchAttackActive = true;
    Vec3 aim{};
    ChestInteractable* chest = nullptr;
    engine::Component* enemy = nullptr;  // what a selection targets
    switch (c.thing) {
      case Thing::Chest3m: chest = &s.Chest({0, 0, 3.5f}); aim = {0, 0.5f, 3.5f}; break;
      case Thing::Chest2m: chest = &s.Chest({0, 0, 2.5f}); aim = {0, 0.5f, 2.5f}; break;
      case Thing::EnemyInReach: enemy = &s.Enemy("Enemy", {0, 0, 1.8f}); aim = {0, 1, 1.8f}; break;
      // Shares the next case's enemy and aim, so the bow is the sole difference between the two
      // rows.
      case Thing::EnemyFarWithBow: s.GiveBow(); [[fallthrough]];
      case Thing::EnemyFarNoRanged: enemy = &s.Enemy("Enemy", {0, 0, 8}); aim = {0, 1, 8}; break;
      case Thing::EnemyBehindWall:
        // With a bow the distance is no obstacle, which leaves the wall as the reason nothing is
        // selected or attacked.
        s.GiveBow();
        enemy = &s.Enemy("Enemy", {0, 0, 8});
        aim = {0, 1, 8};
        s.Wall({0, 1.5f, 5}, {3, 3, 0.3f});
        break;
      case Thing::Crate: enemy = &s.Crate({0, 0.5f, 1.8f}); aim = {0, 0.5f, 1.8f}; break;
    }
    s.Settle();
    // Has to run after the scene has settled, so that the chest is in place, and before the tap,
    // which needs to know the chest in reach.
    if (chest) s.Controller().RefreshSchemeEightCameraFacingInteractable();
    engine::Component* targeted = nullptr;
    EXPECT_EQ(s.Tap(s.Screen(aim), targeted), c.used);
    EXPECT_EQ(targeted, c.selected ? enemy : nullptr);
    EXPECT_EQ(s.Target(), c.selected ? enemy : nullptr);
    EXPECT_EQ(s.controls->interactQueued, c.interact);
    if (c.interact) {
      EXPECT_EQ(s.Controller().schemeEightPointerInteractable.Get(), chest);
    }
    const engine::Component* attacked = s.controls->schemeEightPointerAttackTarget.Get();
    EXPECT_EQ(attacked, c.attack ? enemy : nullptr);
    EXPECT_EQ(s.controls->attackUIButtonPressed, c.attack == 1);
    EXPECT_EQ(s.controls->rangedAttackUIButtonPressed, c.attack == 2);
    // Which weapon the pointer attack uses is compared just for rows that attack; the other rows
    // make no demand on the flag.
    if (c.attack) {
      EXPECT_EQ(s.controls->schemeEightPointerAttackUsesRanged, c.attack == 2);
    }
  }
}

TEST(TapTargeting, TheHoverKindShowsAttackOverAFoeInteractOverAChestInReachAndNoneOtherwise) {
  enum class Thing { Pet, Hostile, Chest3m, Chest2m, BesideHostile, FarBesideHostile, Crate, BrokenCrate };
  struct Case {
    const char* name;
    Thing thing;
    Hover expected;
  };
  const Case cases[] = {
      {"a friendly pet", Thing::Pet, Hover::None},
      {"a hostile enemy", Thing::Hostile, Hover::Attack},
      {"a chest 3 m away", Thing::Chest3m, Hover::None},
      {"a chest 2 m away", Thing::Chest2m, Hover::Interact},
      {"the floor beside an enemy's box", Thing::BesideHostile, Hover::Attack},
      {"the floor farther from it", Thing::FarBesideHostile, Hover::None},
      {"a crate", Thing::Crate, Hover::Attack},
      {"a broken crate", Thing::BrokenCrate, Hover::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TapScene s;
    // Gives the pointer something to land on beside a body, so those rows test the margin over
    // real ground and not over empty space.
    s.Floor();
    Vec2 pointer{};
    switch (c.thing) {
      case Thing::Pet:
      case Thing::Hostile:
        s.Enemy("Enemy", {0, 0, 6}, 180.0f, c.thing == Thing::Pet);
        pointer = s.Screen({0, 1, 6});
        break;
      case Thing::Chest3m: s.Chest({0, 0, 3.5f}); pointer = s.Screen({0, 0.5f, 3.5f}); break;
      case Thing::Chest2m: s.Chest({0, 0, 2.5f}); pointer = s.Screen({0, 0.5f, 2.5f}); break;
      case Thing::BesideHostile:
      case Thing::FarBesideHostile: {
        s.Enemy("Enemy", {0, 0, 6});
        // Either side of the 0.05 margin again, this time for hovering: 30 and 70 pixels on a
        // screen 1000 pixels high.
        const float heights = c.thing == Thing::BesideHostile ? 0.03f : 0.07f;
        // The body's right front edge, half a metre up. The shift is then added in pixels, so
        // perspective doesn't change it.
        pointer = s.Screen({0.5f, 0.5f, 5.5f});
        pointer.x += heights * s.Height();
        break;
      }
      case Thing::Crate:
      case Thing::BrokenCrate: {
        ContainerDestructable& crate = s.Crate({0, 0.5f, 4});
        // The crate keeps its collider and its place, so the flag alone must turn the hover kind
        // from Attack to None.
        crate.destroyed = c.thing == Thing::BrokenCrate;
        pointer = s.Screen({0, 0.5f, 4});
        break;
      }
    }
    s.Settle();
    EXPECT_EQ(s.HoverAt(pointer), c.expected);
  }
}

TEST(TapTargeting, TheDesktopHoverKindIsRecheckedAfterATenthOfASecondOrATwoPixelMove) {
  TapScene s;
  s.rt.CreateObject("GameData").AddComponent<GameData>().pcTest = true;
  CustomPlatformUtils::SetCursorVisible(true);
  platform::InputSystem& system = platform::InputSystem::Get();
  PlayerController& pc = s.Controller();
  pc.input = system.GetPlayer(0);
  EnemyCharacter& enemy = s.Enemy("Enemy", {0, 0, 6});
  s.Settle();
  const Vec2 on = s.Screen({0, 1, 6});
  // Moves the mouse, lets frames of 0.02 s pass, then asks. The frame count is thus the time since
  // the last question.
  const auto pointAt = [&](Vec2 p, int frames) {
    system.mouse().SetPosition(p);
    s.rt.StepFrames(frames, 0.02f);
    return pc.GetSchemeEightPointerHoverKind(false);
  };
  // Moves the enemy without a frame, so no time counts toward the recheck, and syncs physics so
  // that the next fresh check sees the new place.
  const auto moveEnemy = [&](Vec3 at) {
    enemy.transform().SetPosition(at);
    engine::Physics::SyncTransforms();
  };
  EXPECT_EQ(pointAt(on, 1), Hover::Attack);
  // The answer over the interface must not replace the cached kind: the next check but one frame
  // later still expects Attack from the cache.
  EXPECT_EQ(pc.GetSchemeEightPointerHoverKind(true), Hover::None);  // over the interface
  moveEnemy({12, 0, 6});
  EXPECT_EQ(pointAt(on + Vec2{1.5f, 0}, 1), Hover::Attack);  // 0.02 s and 1.5 px: the cached kind
  // The move is counted from the last real check at `on`, not from the last question: from there
  // it is 2 pixels, from the previous pointer position just 0.5. Only 0.04 s have passed, so time
  // can't be the cause.
  EXPECT_EQ(pointAt(on + Vec2{2, 0}, 1), Hover::None);
  moveEnemy({0, 0, 6});
  // The enemy is back under the pointer, but after 0.02 s without a move the cached None still
  // stands.
  EXPECT_EQ(pointAt(on + Vec2{2, 0}, 1), Hover::None);
  // Five more frames make 6 x 0.02 = 0.12 s since None was computed, past the tenth of a second,
  // so the kind is worked out anew without a move.
  EXPECT_EQ(pointAt(on + Vec2{2, 0}, 5), Hover::Attack);
  // Losing the focus overrides the cache at once, with no frame or pointer move in between.
  s.rt.SendFocus(false);
  EXPECT_EQ(pc.GetSchemeEightPointerHoverKind(false), Hover::None);
}

// The controller's own frame shows the cursor the hover kind asks for on the desktop version.
class HoverCursor : public Facing {};

TEST_F(HoverCursor, TheFrameShowsTheAttackCursorOverAHostileAndTheClickCursorOverNothing) {
  level.rt.CreateObject("GameData").AddComponent<GameData>().pcTest = true;
  level.rt.CreateObject("GameManager").AddComponent<GameManager>().UnpauseGame();
  CustomUtils::ResetCachedLayerMasks();
  CustomPlatformUtils::SetCursorVisible(true);
  platform::InputSystem& system = platform::InputSystem::Get();
  controller->input = system.GetPlayer(0);
  // Placed relative to the hero, since this level doesn't have to start it at the origin.
  const Vec3 at = hero->transform().position() + Vec3{0, 0, 5};
  Enemy("Enemy", at);
  level.Frames(1);
  struct Case {
    const char* name;
    Vec3 pointAt;
    PlayerController::CursorForm form;
  };
  // Both rows share one level and run in this order, so the second also shows that the attack
  // cursor is given up once the pointer leaves the enemy.
  const Case cases[] = {
      {"a hostile", at + Vec3{0, 1, 0}, PlayerController::CursorForm::Attack},
      {"the sky above it", at + Vec3{0, 20, 0}, PlayerController::CursorForm::Click},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3 p = camera->WorldToScreenPoint(c.pointAt);
    system.mouse().SetPosition({p.x, p.y});
    // The test doesn't ask for the hover kind itself; the controller's own frames have to read the
    // mouse and set the form.
    level.Frames(10);
    EXPECT_EQ(controller->cursorForm, c.form);
  }
}

}  // namespace
}  // namespace game::test
