// Placing a scheme's HUD controls: markers and their desktop variants, stored positions with
// their side and size, looks, touch order and the mirrored swipe areas; the stored layouts and
// their size normalisation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "engine/ui/RectTransform.h"
#include "platform/services/DeviceFacts.h"
#include "player/Joystick.h"
#include "session/GameData.h"
#include "ui/framework/ControlLayoutCatalog.h"
#include "ui/framework/ControlSafeArea.h"
#include "ui/framework/ControlSchemeButtonLayout.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/framework/SettingPosition.h"

namespace {

using engine::Vec2;
using engine::ui::RectTransform;
using game::CatalogItem;
using game::CatalogScheme;
using game::ControlScheme;
using game::ControlSchemeButtonLayout;
using game::SettingPosition;

// Leaving out clampBox gives the empty default box, which suits tests about size limits: a control
// placed well inside the canvas is then not pushed by its own extent.
CatalogItem Item(std::string id, float minScale, float maxScale, game::LayoutBox clampBox = {}) {
  CatalogItem item;
  item.id = std::move(id);
  item.minScale = minScale;
  item.maxScale = maxScale;
  item.clampBox = clampBox;
  return item;
}

TEST(SettingPosition, ScaleIsNormalisedToTwoDecimalsAndUnscaledStaysZero) {
  // Zero means "no size chosen". Negative, infinite and NaN input falls back to it, as do values
  // within about a thousandth of 1. Other values are rounded to two decimals, so 1.235 becomes
  // 1.24, and 12 is held to the upper limit of 10. Infinity gives 0, not that limit.
  struct Case {
    float in, out;
  } cases[] = {{0, 0}, {-2, 0}, {1, 0}, {1.0004f, 0}, {0.999f, 0}, {1.234f, 1.23f}, {1.235f, 1.24f},
               {2.5f, 2.5f}, {12, 10}, {std::numeric_limits<float>::infinity(), 0}, {std::nanf(""), 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(SettingPosition::NormalizeScale(c.in), c.out) << c.in;
  // The stored 0 is read back as a factor of 1, so callers can multiply by Scale() without asking
  // first whether a size was chosen.
  EXPECT_FLOAT_EQ(SettingPosition("a", 0, 1, 2).Scale(), 1.0f);
  // An explicit 1.0 is stored as unscaled, so a control put back to its normal size equals one
  // that was never resized.
  EXPECT_FALSE(SettingPosition("a", 0, 1, 2, 1.0f).IsScaled());
  EXPECT_FLOAT_EQ(SettingPosition("a", 0, 1, 2, 1.5f).Scale(), 1.5f);
}

TEST(ControlSettingsLayouts, CopiesSortedByIdResetsAndRevisions) {
  // The store persists into the preferences: a folder of this test's own.
  engine::testing::ScratchFolder scratch;
  // The path has to be in the options before the runtime is built. The folder is declared ahead of
  // the runtime and is therefore destroyed after it.
  engine::RuntimeOptions options;
  options.persistentDataPath = scratch.path();
  engine::Runtime rt(std::move(options));
  auto& settings = game::ControlSettingsService::Instance();
  // A scheme without a stored layout yields an empty optional, which is different from a stored
  // list without entries.
  EXPECT_FALSE(settings.GetCustomPositions(ControlScheme::BUTTONS_STRAFING_TOP));
  // The return value tells whether anything changed. The entries are handed over as b, a on
  // purpose, to show the sorting below.
  EXPECT_TRUE(settings.CommitLayout(ControlScheme::BUTTONS_STRAFING_TOP, {{"b", 0, 1, 1}, {"a", 1, 2, 2}}));
  EXPECT_EQ(settings.LayoutRevision(), 1);
  // The same entries in another order are no change, because the order by id is what gets
  // compared. The revision is not raised either, so whoever watches it does not rebuild for
  // nothing.
  EXPECT_FALSE(settings.CommitLayout(ControlScheme::BUTTONS_STRAFING_TOP, {{"a", 1, 2, 2}, {"b", 0, 1, 1}}));
  auto copies = settings.GetCustomPositions(ControlScheme::BUTTONS_STRAFING_TOP);
  ASSERT_TRUE(copies);
  ASSERT_EQ(copies->size(), 2u);
  EXPECT_EQ((*copies)[0].id, "a");
  (*copies)[0].x = 99;  // a copy: the store keeps its own
  EXPECT_FLOAT_EQ((*settings.GetCustomPositions(ControlScheme::BUTTONS_STRAFING_TOP))[0].x, 2);
  EXPECT_TRUE(settings.ResetLayout(ControlScheme::BUTTONS_STRAFING_TOP));
  // A second reset finds nothing to remove and reports false.
  EXPECT_FALSE(settings.ResetLayout(ControlScheme::BUTTONS_STRAFING_TOP));
  EXPECT_FALSE(settings.GetCustomPositions(ControlScheme::BUTTONS_STRAFING_TOP));
  // One real commit and one real reset give 2; the repeated commit and the repeated reset have not
  // been counted.
  EXPECT_EQ(settings.LayoutRevision(), 2);
}

TEST(ControlSchemeButtonLayoutRules, ScaleLookAndSwipeSide) {
  // The two positions differ in side as well as in size. The size matters for EffectiveScale, the
  // side for SwipesOnTheLeft below.
  const SettingPosition unscaled("m", 0, 0, 0), big("m", 1, 0, 0, 2.5f);
  const CatalogItem item = Item("m", 0.5f, 1.5f);
  EXPECT_FLOAT_EQ(ControlSchemeButtonLayout::EffectiveScale(nullptr, &item), 1.0f);
  // The stored 2.5 is held to the item's maximum of 1.5. Without a catalogue item there is no
  // limit to apply, and the next check gets 2.5 back.
  EXPECT_FLOAT_EQ(ControlSchemeButtonLayout::EffectiveScale(&big, &item), 1.5f);
  EXPECT_FLOAT_EQ(ControlSchemeButtonLayout::EffectiveScale(&big, nullptr), 2.5f);
  // An unscaled position counts as 1, not as the item's minimum of 0.5.
  EXPECT_FLOAT_EQ(ControlSchemeButtonLayout::EffectiveScale(&unscaled, &item), 1.0f);

  EXPECT_TRUE(ControlSchemeButtonLayout::UsesClassicLook(ControlScheme::BUTTONS_STRAFING_TOP, false));
  // The second argument says whether the control is customised. The classic look needs both an
  // uncustomised control and a scheme that still has that look, which the free joystick scheme
  // below does not.
  EXPECT_FALSE(ControlSchemeButtonLayout::UsesClassicLook(ControlScheme::BUTTONS_STRAFING_TOP, true));
  EXPECT_FALSE(ControlSchemeButtonLayout::UsesClassicLook(ControlScheme::JOYSTICK_STRAFING_LEFT_FREE, false));

  // The swipe area goes to the left when the movement control of this scheme has been stored on
  // side 1. A null position, or one on side 0, leaves it where it is, and the two left-hand free
  // schemes ignore the stored side.
  EXPECT_TRUE(ControlSchemeButtonLayout::SwipesOnTheLeft(ControlScheme::JOYSTICK_STRAFING_RIGHT, &big));
  EXPECT_FALSE(ControlSchemeButtonLayout::SwipesOnTheLeft(ControlScheme::JOYSTICK_STRAFING_RIGHT, &unscaled));
  EXPECT_FALSE(ControlSchemeButtonLayout::SwipesOnTheLeft(ControlScheme::JOYSTICK_STRAFING_RIGHT, nullptr));
  EXPECT_FALSE(ControlSchemeButtonLayout::SwipesOnTheLeft(ControlScheme::JOYSTICK_STRAFING_LEFT_FREE, &big));
  EXPECT_FALSE(ControlSchemeButtonLayout::SwipesOnTheLeft(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, &big));
}

// A 1000 x 600 canvas whose centre is the origin, with a left and a right group of scheme 3
// under one container; the movement control's marker sits in the left group.
class LayoutHud : public ::testing::Test {
 protected:
  LayoutHud() {
    canvas = Rect("Canvas", nullptr);
    canvas->SetSize({1000, 600});
    container = Rect("Container", canvas);
    // The container is stretched over the whole canvas, so positions inside it and canvas
    // positions share the same edges.
    container->anchorMin = {0, 0};
    container->anchorMax = {1, 1};
    // The groups stand on the lower corners, (-500, -300) and (500, -300). A control counted from
    // the right edge needs the right group's anchors, which is why both groups exist although the
    // left one alone has an entry.
    left = Group("Left", 0.0f);
    right = Group("Right", 1.0f);
    marker = Rect("MovementPosition", left->GetComponent<RectTransform>());
    // (-300, -200) in the canvas: the left group stands on the canvas's lower-left corner.
    marker->SetAnchoredPosition({200, 100});
    control = Rect("MovementPad", container);
    control->SetSize({120, 80});
    // An authored scale other than 1 lets the tests tell it from the player's size: 2 with a
    // stored 1.5 must give 3.
    control->transform().SetLocalScale({2, 2, 1});
    touchArea = Rect(ControlSchemeButtonLayout::DefaultOnlyTouchAreaName, control);
    joystick = &control->sceneObject().AddComponent<game::GridJoystick>();
    ControlSchemeButtonLayout::ButtonPosition entry;
    entry.marker = marker;
    entry.controls = {control};
    // The entry carries two sizes for the control: 120 x 80 for the classic look and 150 x 150 for
    // the new one. Tests recognise the look in force by the width.
    entry.looks = {{control, false, {}, {120, 80}, {}, {150, 150}}};
    left->positions.push_back(entry);
    layouts = {left, right};
  }

  // Objects are parented without keeping their world position, so the values set afterwards count
  // relative to the parent.
  RectTransform* Rect(const std::string& name, RectTransform* parent) {
    auto& o = rt.CreateObject(name);
    if (parent) o.transform().SetParent(&parent->transform(), false);
    return &o.AddComponent<RectTransform>();
  }
  ControlSchemeButtonLayout* Group(const std::string& name, float anchorX) {
    RectTransform* r = Rect(name, container);
    // Both anchors are the same point, so the group has a fixed spot on the bottom edge and does
    // not stretch with the container.
    r->anchorMin = r->anchorMax = {anchorX, 0};
    auto* g = &r->sceneObject().AddComponent<ControlSchemeButtonLayout>();
    g->controlScheme = ControlScheme::BUTTONS_STRAFING_TOP;
    return g;
  }
  void Apply(const SettingPosition* saved, const CatalogScheme* catalog = nullptr,
             ControlScheme scheme = ControlScheme::BUTTONS_STRAFING_TOP) {
    // Cleared on each call, so a test sees the hide requests of its latest pass alone, even after
    // applying several times.
    hiddenCalls.clear();
    // The callback records the request and hides nothing, so tests check what the layout asks for
    // and not the control's active state.
    const auto hide = [this](RectTransform* c, bool h) { hiddenCalls.emplace_back(c, h); };
    // Stored places are looked up by the marker's name; an id that does not match yields null, the
    // same as no stored place.
    const auto lookup = [saved](const std::string& id) { return saved && saved->id == id ? saved : nullptr; };
    // Every group is applied with the full list, because a control whose marker is in one group
    // may have to take the anchors of another.
    for (auto* layout : layouts) layout->Apply(scheme, layouts, hide, lookup, catalog);
  }
  // The point is measured in the canvas whatever anchors the control has at the moment, so places
  // stay comparable after it has moved to the other group.
  Vec2 At() const { return ControlSchemeButtonLayout::CanvasPoint(*control); }

  engine::Runtime rt;
  RectTransform *canvas, *container, *marker, *control, *touchArea;
  ControlSchemeButtonLayout *left, *right;
  game::Joystick* joystick;
  ControlSchemeButtonLayout::Layouts layouts;
  std::vector<std::pair<RectTransform*, bool>> hiddenCalls;
};

TEST_F(LayoutHud, WithoutAStoredPlaceTheControlSitsOnItsMarkerInTheClassicLook) {
  Apply(nullptr);
  EXPECT_FLOAT_EQ(At().x, -300);
  EXPECT_FLOAT_EQ(At().y, -200);
  EXPECT_FLOAT_EQ(control->size().x, 120);  // classic look
  EXPECT_TRUE(touchArea->sceneObject().activeSelf());
  // The right group has no entries, so the single call comes from the left group and asks for the
  // control to be shown.
  ASSERT_EQ(hiddenCalls.size(), 1u);
  EXPECT_FALSE(hiddenCalls[0].second);
  EXPECT_EQ(control->anchorMin.x, 0.0f);  // the left group's anchors
}

TEST_F(LayoutHud, AStoredPlaceCountsFromItsEdgeWithItsSizeAndTheNewLook) {
  const SettingPosition saved("MovementPosition", 1, 100, 50, 1.5f);
  // The part that must stay on screen is small, so the place stays as stored.
  const CatalogScheme catalog{3, {Item("MovementPosition", 0.5f, 1.5f, {{0, 0}, {20, 20}})}};
  Apply(&saved, &catalog);
  EXPECT_FLOAT_EQ(At().x, 500 - 100);  // 100 units left of the right edge
  EXPECT_FLOAT_EQ(At().y, -300 + 50);  // 50 above the bottom
  EXPECT_FLOAT_EQ(control->anchorMin.x, 1.0f);  // taken into the right group's anchors
  EXPECT_FLOAT_EQ(control->size().x, 150);
  EXPECT_FALSE(touchArea->sceneObject().activeSelf());
  // The authored scale times the stored size: 2 x 1.5. The joystick receives the stored size by
  // itself as its userScale.
  EXPECT_FLOAT_EQ(control->transform().localScale().x, 3.0f);
  EXPECT_FLOAT_EQ(joystick->userScale, 1.5f);
  // Applying again gives the same place and does not compound the scale; in scheme 7 the new
  // look holds either way.
  const Vec2 first = At();
  Apply(&saved, &catalog);
  EXPECT_EQ(At(), first);
  EXPECT_FLOAT_EQ(control->transform().localScale().x, 3.0f);
  left->controlScheme = ControlScheme::JOYSTICK_STRAFING_LEFT_FREE;
  // No stored place is passed, so the scale must return to the authored 2. It would stay at 3 if
  // the layout did not remember what it had multiplied.
  Apply(nullptr, nullptr, ControlScheme::JOYSTICK_STRAFING_LEFT_FREE);
  EXPECT_FLOAT_EQ(control->size().x, 150);
  EXPECT_FLOAT_EQ(control->transform().localScale().x, 2.0f);
}

TEST_F(LayoutHud, CatalogueLimitsTheSizeAndShiftFollowsIt) {
  const SettingPosition saved("MovementPosition", 0, 100, 100, 2.5f);
  const CatalogScheme catalog{3, {Item("MovementPosition", 0.5f, 1.5f)}};
  // This shift is added for a customised place. The player's scale applies to it but the authored
  // one does not: 10 x 1.5 = 15, where the full scale of 3 would give 30.
  left->positions[0].customizedShift = {10, 0};
  Apply(&saved, &catalog);
  // The stored 2.5 is first held to the item's maximum of 1.5 and then multiplied with the
  // authored 2.
  EXPECT_FLOAT_EQ(control->transform().localScale().x, 3.0f);
  EXPECT_FLOAT_EQ(At().x, -500 + 100 + 15);  // the shift scaled with the control
}

TEST(ControlSafeArea, UsablePartOfTheCanvas) {
  // 1000 canvas units stand for 2000 pixels, so a pixel is half a unit: a notch of 100 pixels
  // takes 50 units and a lower strip of 60 takes 30.
  const engine::Rect canvas{-500, -300, 1000, 600};
  struct Case {
    const char* name;
    Vec2 screen;
    engine::Rect safe, usable;
  } cases[] = {
      {"whole screen", {2000, 1200}, {0, 0, 2000, 1200}, canvas},
      {"left notch", {2000, 1200}, {100, 0, 1900, 1200}, {-450, -300, 950, 600}},
      {"both sides and the bottom", {2000, 1200}, {100, 60, 1800, 1140}, {-450, -270, 900, 570}},
      {"reported beyond the screen", {2000, 1200}, {-20, -20, 2040, 1240}, canvas},
      {"no screen size", {0, 0}, {100, 0, 1900, 1200}, canvas},
      {"nothing left across", {2000, 1200}, {100, 0, 0, 1200}, canvas},
      {"nothing left upwards", {2000, 1200}, {100, 0, 1900, 0}, canvas},
  };
  // A safe rectangle that sticks out is cut to the screen. If no screen size is known, or nothing
  // would remain in one direction, the whole canvas is used, so controls are never squeezed into
  // an empty area.
  for (const Case& c : cases) {
    const engine::Rect u = game::ControlSafeArea::Usable(canvas, c.screen, c.safe);
    EXPECT_FLOAT_EQ(u.x, c.usable.x) << c.name;
    EXPECT_FLOAT_EQ(u.y, c.usable.y) << c.name;
    EXPECT_FLOAT_EQ(u.width, c.usable.width) << c.name;
    EXPECT_FLOAT_EQ(u.height, c.usable.height) << c.name;
  }
  // NaN and infinity both fail, so one check covers either kind of unusable number.
  EXPECT_FALSE(game::ControlSafeArea::IsFinite(std::nanf("")));
  EXPECT_FALSE(game::ControlSafeArea::IsFinite(std::numeric_limits<float>::infinity()));
}

TEST(ControlSchemeButtonLayoutRules, ClampShiftIntoTheArea) {
  // Each row gives a span and the move that brings it into 0 to 100. A span of 95 to 105 moves by
  // -5. One longer than the area is aligned at its lower end, so -50 to 150 moves by 50. One of
  // exactly the area's length has a single solution: 20 to 120 moves by -20.
  struct Case {
    float min, max, shift;
  } cases[] = {{10, 20, 0}, {-5, 5, 5}, {95, 105, -5}, {-50, 150, 50}, {20, 120, -20}, {0, 100, 0}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(ControlSchemeButtonLayout::ClampShift(c.min, c.max, 0, 100), c.shift) << c.min << ".." << c.max;
}

TEST_F(LayoutHud, AStoredPlaceUnderTheNotchIsMovedIntoTheSafeArea) {
  // A landscape phone whose left 5 % and lower 5 % are cut off: the usable canvas starts at
  // x = -450 and y = -270.
  auto& facts = platform::DeviceFacts::StandIn();
  // The device facts have to be in place before Apply, which works out the usable area from them.
  facts.nativeWidth = 2000;
  facts.nativeHeight = 1200;
  facts.safeArea = platform::SafeAreaRect{100, 60, 1900, 1140};
  const CatalogScheme catalog{3, {Item("MovementPosition", 0.5f, 1.5f, {{10, 0}, {40, 20}})}};
  // Unclamped, this place would be (-490, -290). The box's left edge would then be at -490 + 15 -
  // 30 = -505, so the control has to move 55 units right, to -435.
  const SettingPosition saved("MovementPosition", 0, 10, 10, 1.5f);
  Apply(&saved, &catalog);
  // The clamp box (60 x 30 at scale 1.5, its centre 15 right of the control) ends on the edges.
  EXPECT_FLOAT_EQ(At().x, -450 + 30 - 15);
  EXPECT_FLOAT_EQ(At().y, -270 + 15);
  // A clamp box larger than the usable area lies on its left and bottom edges.
  const CatalogScheme huge{3, {Item("MovementPosition", 0.5f, 1.5f, {{0, 0}, {1000, 600}})}};
  // A stored size of 1.0 keeps the box at 1000 x 600, larger than the usable 950 x 570 in both
  // directions.
  const SettingPosition right("MovementPosition", 1, 10, 500, 1.0f);
  Apply(&right, &huge);
  EXPECT_FLOAT_EQ(At().x, -450 + 500);
  EXPECT_FLOAT_EQ(At().y, -270 + 300);
  // Without a catalogue item the control's own scaled rectangle is kept inside (120 x 80 in the
  // new look 150 x 150, scale 2).
  Apply(&right);
  // The control is 150 x 2 = 300 units wide and high, half of that being 150. The stored place
  // (490, 200) would reach past the right and the top edge, where the device cuts nothing off, so
  // the full canvas limits of 500 and 300 count.
  EXPECT_FLOAT_EQ(At().x, 500 - 150);
  EXPECT_FLOAT_EQ(At().y, 300 - 150);
  // The layout at its marker is not moved.
  facts.safeArea = platform::SafeAreaRect{500, 0, 1500, 1200};
  Apply(nullptr);
  EXPECT_FLOAT_EQ(At().x, -300);
}

TEST_F(LayoutHud, AnInactiveMarkerHidesItsControlsAtSizeOne) {
  // The marker's own active state decides whether the scheme shows the control. It is checked
  // ahead of the stored place, so a stored layout cannot bring back a control the scheme leaves
  // out.
  marker->sceneObject().SetActive(false);
  const SettingPosition saved("MovementPosition", 1, 100, 50, 2.0f);
  Apply(&saved);
  ASSERT_EQ(hiddenCalls.size(), 1u);
  EXPECT_TRUE(hiddenCalls[0].second);
  EXPECT_FLOAT_EQ(control->transform().localScale().x, 2.0f);  // authored x 1
  EXPECT_FLOAT_EQ(At().x, -300);                              // stored place ignored
}

TEST_F(LayoutHud, NoGroupOnTheStoredSideFallsBackToTheMarkerInTheClassicLook) {
  // The stored place counts from the right edge, but with the left group alone there are no
  // anchors for that side.
  layouts = {left};
  const SettingPosition saved("MovementPosition", 1, 100, 50, 2.0f);
  Apply(&saved);
  EXPECT_FLOAT_EQ(At().x, -300);
  EXPECT_FLOAT_EQ(control->size().x, 120);
  EXPECT_TRUE(touchArea->sceneObject().activeSelf());
  // Place and look fall back to the marker, but the size does not depend on a side: authored 2
  // times stored 2.
  EXPECT_FLOAT_EQ(control->transform().localScale().x, 4.0f);  // the stored size stays
}

TEST_F(LayoutHud, OnTheDesktopAPcMarkerReplacesTheMarker) {
  // The test flag makes the layout behave as on a desktop. The variant is found by the marker's
  // name with _PC appended, even though it stands in the other group.
  rt.CreateObject("GameData").AddComponent<game::GameData>().pcTest = true;
  RectTransform* pc = Rect("MovementPosition_PC", right->GetComponent<RectTransform>());
  pc->SetAnchoredPosition({-250, 300});  // (250, 0): the right group stands on the lower-right corner
  Apply(nullptr);
  EXPECT_FLOAT_EQ(At().x, 250);
  EXPECT_FLOAT_EQ(control->anchorMin.x, 1.0f);  // the variant's group
  // An inactive variant hides the control although the ordinary marker is still active; the layout
  // does not go back to that marker.
  pc->sceneObject().SetActive(false);
  Apply(nullptr);
  EXPECT_TRUE(hiddenCalls[0].second);
}

TEST_F(LayoutHud, TouchOrderPutsMovementAndAttackControlsFirst) {
  RectTransform* attack = Rect("AttackPad", container);
  ControlSchemeButtonLayout::ButtonPosition entry;
  entry.marker = Rect("AttackInteractPosition", right->GetComponent<RectTransform>());
  entry.controls = {attack};
  // The attack entry belongs to the right group, so the order has to be gathered over all the
  // groups and not group by group.
  right->positions.push_back(entry);
  Apply(nullptr);
  // This is a step of its own after placing. The container's children were created as left group,
  // right group, movement pad and attack pad, so the two controls have to move ahead of both
  // groups.
  ControlSchemeButtonLayout::ArrangeTouchOrder(ControlScheme::BUTTONS_STRAFING_TOP, layouts);
  EXPECT_EQ(control->transform().GetSiblingIndex(), 0);
  EXPECT_EQ(attack->transform().GetSiblingIndex(), 1);
}

TEST_F(LayoutHud, MirroredSwipeAreasReflectAcrossTheAreaAndTheHintFlips) {
  RectTransform* area = Rect("Area", container);
  RectTransform* holder = Rect("Holder", area);
  RectTransform* swipe = Rect("Swipe", holder);
  // The authored scale of 1.5 shows that mirroring changes the sign and keeps the magnitude.
  swipe->transform().SetLocalScale({1.5f, 1, 1});
  // The caller passes the unmirrored position on every call, so the result does not depend on
  // where the area was put before.
  ControlSchemeButtonLayout::PlaceMirrored(*swipe, {300, 20}, false, true, *area);
  EXPECT_FLOAT_EQ(swipe->anchoredPosition().x, 300);
  EXPECT_FLOAT_EQ(swipe->transform().localScale().x, 1.5f);
  ControlSchemeButtonLayout::PlaceMirrored(*swipe, {300, 20}, true, true, *area);
  // The reflection is across the middle of the given area, so x changes its sign and y stays.
  EXPECT_FLOAT_EQ(swipe->anchoredPosition().x, -300);
  EXPECT_FLOAT_EQ(swipe->anchoredPosition().y, 20);
  EXPECT_FLOAT_EQ(swipe->transform().localScale().x, -1.5f);
  // Going back must restore a positive scale. The sign is set from the mirrored state and not
  // toggled; the first call, also unmirrored, left the positive scale alone.
  ControlSchemeButtonLayout::PlaceMirrored(*swipe, {300, 20}, false, true, *area);
  EXPECT_FLOAT_EQ(swipe->transform().localScale().x, 1.5f);
}

}  // namespace
