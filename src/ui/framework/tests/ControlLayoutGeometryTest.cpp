// The layout catalogue's look-ups, the HUD canvas profile and the numeric rules of the movable
// layout: offsets, rounding, defaults with insets, clamping, shapes and overlaps, validity, the
// settle search, navigation and the safe area.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ui/framework/ControlLayoutCatalog.h"
#include "ui/framework/ControlLayoutGeometry.h"
#include "ui/framework/ControlSafeArea.h"
#include "ui/framework/CustomizeLayoutSprites.h"
#include "engine/Engine.h"
#include "ui/framework/HudCanvasProfile.h"

namespace {

using engine::Rect;
using engine::Vec2;
using game::CatalogItem;
using game::ControlLayoutGeometry;
using game::ControlSafeArea;
using game::HudCanvasProfile;
using game::LayoutItemState;
using game::LayoutShape;
using G = ControlLayoutGeometry;

// Both helpers centre their one part on the item's reference point. The positions passed to
// Overlaps further down are therefore the centres of the parts themselves, and the expected
// distances can be read off directly.
LayoutShape Circle(float radius) { return LayoutShape{{{{0, 0}, radius}}, {}}; }
LayoutShape Box(Vec2 size) { return LayoutShape{{}, {{{0, 0}, size}}}; }

// The item starts out standing at its resolved default and, with scale 0, at its unscaled size.
// IsValid treats that pair of facts specially, so a test that wants an item away from its default
// has to pass another centre or overwrite resolvedDefault afterwards.
LayoutItemState Item(const char* id, Vec2 center, LayoutShape shape, bool movement = false, float scale = 0) {
  LayoutItemState state;
  state.id = id;
  state.isMovement = movement;
  state.shape = std::move(shape);
  state.center = center;
  state.resolvedDefault = center;
  state.scale = scale;
  return state;
}

TEST(ControlLayoutCatalog, LookupsAndScaleLimits) {
  // The limits are read through accessors that mend unusable values. A minimum of 0, -1 or 1.5
  // becomes 1, and a maximum of 0.8 is raised to 1, so size 1 lies within the effective range in
  // these rows. A range as narrow as 0.9995 to 1 counts as not resizable, so the comparison has a
  // small tolerance.
  const struct {
    float min, max, effectiveMin, effectiveMax;
    bool canResize;
  } cases[] = {{0, 1, 1, 1, false},     {1, 1, 1, 1, false},     {1.5f, 1, 1, 1, false}, {-1, 1, 1, 1, false},
               {0.5f, 0.8f, 0.5f, 1, true}, {0.9995f, 1, 0.9995f, 1, false}, {1, 2, 1, 2, true}};
  for (const auto& c : cases) {
    CatalogItem item;
    item.minScale = c.min;
    item.maxScale = c.max;
    EXPECT_FLOAT_EQ(item.MinScale(), c.effectiveMin) << c.min;
    EXPECT_FLOAT_EQ(item.MaxScale(), c.effectiveMax) << c.max;
    EXPECT_EQ(item.CanResize(), c.canResize) << c.min << " " << c.max;
  }
  CatalogItem item;
  item.placement.offset = {1, 2};
  item.pcPlacement.offset = {3, 4};
  // The desktop offset of 3 is already filled in here, yet the plain placement is returned,
  // because hasPcPlacement is still false. The flag decides, not the contents of pcPlacement.
  EXPECT_FLOAT_EQ(item.PlacementFor(true).offset.x, 1);
  item.hasPcPlacement = true;
  EXPECT_FLOAT_EQ(item.PlacementFor(true).offset.x, 3);
  EXPECT_FLOAT_EQ(item.PlacementFor(false).offset.x, 1);

  game::ControlLayoutCatalog catalog;
  EXPECT_EQ(catalog.FindScheme(8), nullptr);
  // Two schemes share the number 8. The first one is found although its item list is empty and the
  // second one's is not, so the order of the list settles duplicates.
  catalog.schemes = {{8, {}}, {8, {CatalogItem{}}}};
  EXPECT_EQ(catalog.FindScheme(game::ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE), &catalog.schemes[0]);
  catalog.zones.resize(1);
  catalog.zones[0].name = "Toolbar";
  EXPECT_EQ(catalog.FindZone("Toolbar"), &catalog.zones[0]);
  // Zone names are compared with their case, and a name that is not found gives null, which
  // callers have to expect.
  EXPECT_EQ(catalog.FindZone("toolbar"), nullptr);

  game::LayoutArtLayer layer;
  EXPECT_FALSE(layer.HasContent());
  layer.text = "A";
  EXPECT_TRUE(layer.HasContent());
  // Content and drawing are separate questions: the text set above still counts as content, but a
  // mask layer is not drawn until showMask is set too.
  layer.isMask = true;
  EXPECT_FALSE(layer.IsDrawn());
  layer.showMask = true;
  EXPECT_TRUE(layer.IsDrawn());
}

TEST(HudCanvasProfile, ScaleFactorMatchAndLogicalSize) {
  // Width and height both give 1600/800 = 1200/600 = 2 here, so the match value cannot change the
  // result.
  EXPECT_FLOAT_EQ(HudCanvasProfile::ScaleFactor({1600, 1200}, {800, 600}, 0), 2);
  EXPECT_FLOAT_EQ(HudCanvasProfile::ScaleFactor({1600, 1200}, {800, 600}, 0.7f), 2);
  // The width ratio is 2560/1280 = 2 and the height ratio 1080/768 = 1.40625. At match 0.5 the
  // result is their geometric mean, about 1.677, not the arithmetic mean of 1.703.
  EXPECT_NEAR(HudCanvasProfile::ScaleFactor({2560, 1080}, {1280, 768}, 0.5f), std::sqrt(2 * 1.40625f), 1e-5f);
  // A zero in the screen size or in the reference size gives factor 1 instead of a division by
  // zero or a zero scale. LogicalSize then returns the screen size unchanged, as checked further
  // down.
  EXPECT_FLOAT_EQ(HudCanvasProfile::ScaleFactor({2560, 0}, {1280, 768}, 0.5f), 1);
  EXPECT_FLOAT_EQ(HudCanvasProfile::ScaleFactor({2560, 1080}, {0, 768}, 0.5f), 1);
  // The match is held to [0, 1].
  EXPECT_FLOAT_EQ(HudCanvasProfile::ScaleFactor({1600, 600}, {800, 600}, -3), 2);
  // With a width ratio of 2 and a height ratio of 1, a match of 4 acts as 1 and gives the pure
  // height ratio, while the -3 above acts as 0 and gives the pure width ratio.
  EXPECT_FLOAT_EQ(HudCanvasProfile::ScaleFactor({1600, 600}, {800, 600}, 4), 1);
  EXPECT_EQ(HudCanvasProfile::LogicalSize({1920, 0}, {800, 600}, 0), Vec2(1920, 0));
  // A 16:9 screen takes the first of the two match values and a 21:9 screen the second.
  EXPECT_FLOAT_EQ(HudCanvasProfile::PcMatch(16.0f / 9.0f, 0.1f, 0.9f), 0.1f);
  EXPECT_FLOAT_EQ(HudCanvasProfile::PcMatch(21.0f / 9.0f, 0.1f, 0.9f), 0.9f);

  const game::CatalogHudProfile profile;
  // A phone wider than the reference's shape keeps the whole 800 x 600 box (by the width alone it
  // would be 800 x 360, less high than the places measured up from the bottom); one narrower
  // keeps it too, by its width; one of the reference's shape is the reference.
  const Vec2 phone = profile.LogicalSize(false, {2400, 1080});
  // The smaller of the two ratios is used: 2400/800 = 3 across and 1080/600 = 1.8 upwards, so the
  // logical width is 2400/1.8, about 1333, and the height is exactly 600.
  EXPECT_FLOAT_EQ(phone.x, 2400.0f / 1.8f);
  EXPECT_FLOAT_EQ(phone.y, 600);
  const Vec2 narrow = profile.LogicalSize(false, {1000, 1000});
  EXPECT_FLOAT_EQ(narrow.x, 800);
  // Here the width ratio 1000/800 = 1.25 is the smaller one (the height gives about 1.67), so the
  // spare room appears as height: 1000/1.25 = 800.
  EXPECT_FLOAT_EQ(narrow.y, 800);
  const Vec2 tablet = profile.LogicalSize(false, {2048, 1536});
  EXPECT_FLOAT_EQ(tablet.x, 800);
  EXPECT_FLOAT_EQ(tablet.y, 600);
  const Vec2 ultrawide = profile.LogicalSize(true, {2560, 1080});
  // The desktop profile blends the two ratios for this wide screen, which gives about 2560/1.677 =
  // 1527 units. At 1920 x 1080 below, the width alone counts: 1920/1.5 = 1280.
  EXPECT_NEAR(ultrawide.x, 2560 / std::sqrt(2 * 1.40625f), 1e-2f);
  EXPECT_FLOAT_EQ(profile.LogicalSize(true, {1920, 1080}).x, 1280);
}

TEST(ControlLayoutGeometry, OffsetsSidesRoundingAndSnapping) {
  // Side 0 measures x from the left edge and side 1 from the right edge, so offset 10 becomes 800
  // - 10 = 790. The y value is the same for both sides, and ToOffset undoes the conversion.
  EXPECT_EQ(G::ToHud(0, {10, 20}, 800), Vec2(10, 20));
  EXPECT_EQ(G::ToHud(1, {10, 20}, 800), Vec2(790, 20));
  EXPECT_EQ(G::ToOffset(1, {790, 20}, 800), Vec2(10, 20));
  // The last argument is the side the control has now. It matters at the exact middle, 400 of 800,
  // where the control keeps its side; on either half the position alone decides.
  EXPECT_EQ(G::SideFor(399, 800, 1), 0);
  EXPECT_EQ(G::SideFor(401, 800, 0), 1);
  EXPECT_EQ(G::SideFor(400, 800, 1), 1);
  EXPECT_EQ(G::SideFor(400, 800, 0), 0);
  // Values are rounded to tenths, with ties going to the even tenth: 0.25 becomes 0.2 and 0.35
  // becomes 0.4. Negative values behave symmetrically, so -0.25 becomes -0.2.
  const struct {
    float in, out;
  } rounding[] = {{0.05f, 0}, {0.25f, 0.2f}, {0.35f, 0.4f}, {12.34f, 12.3f}, {12.36f, 12.4f}, {-0.25f, -0.2f}};
  for (const auto& c : rounding) EXPECT_FLOAT_EQ(G::Round(c.in), c.out) << c.in;
  // Side 1 rounds the distance from the right edge: 800.05 - 500.02 = 300.03 -> 300.
  const Vec2 snapped = G::Snap(1, {500.02f, 10.06f}, 800.05f);
  // The tenth is kept in the stored offset, not in the canvas position: 800.05 - 300 = 500.05.
  // Rounding the canvas x directly would give 500.0 and an offset that is not a whole tenth.
  EXPECT_NEAR(snapped.x, 500.05f, 1e-3f);
  EXPECT_NEAR(snapped.y, 10.1f, 1e-4f);
}

TEST(ControlLayoutGeometry, DefaultsFollowTheInsetsAndTheShifts) {
  const game::ControlSafeAreaInsets insets{40, 20, true, false};
  game::CatalogPlacement left{false, 0, {100, 50}}, right{false, 1, {100, 50}};
  // On the left the inset moves the control inwards and the shift takes some of that back: 100 +
  // 40 - 27 = 113.
  EXPECT_EQ(G::ResolveDefault(left, insets, 27, 30, 800), Vec2(113, 50));
  // The right side has an inset but its shift flag is off, so the 30 is not applied: 800 - 100 -
  // 20 = 680. With the flag on, the next check gets 680 + 30 = 710.
  EXPECT_EQ(G::ResolveDefault(right, insets, 27, 30, 800), Vec2(680, 50));
  EXPECT_EQ(G::ResolveDefault(right, {0, 20, false, true}, 27, 30, 800), Vec2(710, 50));
}

TEST(ControlLayoutGeometry, ClampingAlignsToTheLowerEdgesWhenTooLarge) {
  // A rectangle is x, y, width, height, so this area spans 10 to 110 across and 0 to 50 upwards.
  const Rect usable{10, 0, 100, 50};
  const struct {
    Vec2 center;
    game::LayoutBox box;
    Vec2 expected;
  } cases[] = {
      {{50, 25}, {{0, 0}, {20, 10}}, {50, 25}},      // inside
      {{0, 25}, {{0, 0}, {20, 10}}, {20, 25}},       // past the left edge
      {{120, 60}, {{0, 0}, {20, 10}}, {100, 45}},    // past the right and the top
      {{500, -3}, {{0, 0}, {200, 80}}, {110, 40}},   // larger than the area: left and bottom edges
      {{50, 25}, {{-45, 0}, {20, 10}}, {65, 25}},    // the box lies off the reference point
  };
  // Clamp returns the reference point, not the box centre. In the last row the box centre is 50 -
  // 45 = 5 and its left edge -5; reaching the area's edge at 10 takes 15 units, so the point moves
  // from 50 to 65. The oversized box has half sizes 100 and 40, which gives 10 + 100 = 110 and 0 +
  // 40 = 40.
  for (const auto& c : cases) EXPECT_EQ(G::Clamp(c.center, c.box, usable), c.expected) << c.center.x;
}

TEST(ControlLayoutGeometry, ShapesScaleBoundAndOverlapWithSlack) {
  LayoutShape shape{{{{10, 0}, 5}}, {{{-10, 0}, {4, 6}}}};
  // Scaling works about the reference point, so the distances of the parts from it grow along with
  // their sizes.
  const LayoutShape twice = G::Scaled(shape, 2);
  EXPECT_EQ(twice.circles[0].center, Vec2(20, 0));
  EXPECT_FLOAT_EQ(twice.circles[0].radius, 10);
  EXPECT_EQ(twice.boxes[0].size, Vec2(8, 12));
  // A scale this close to 1 leaves the shape untouched. The exact comparison with 5 would fail if
  // the radius were multiplied to 5.0025.
  EXPECT_EQ(G::Scaled(shape, 1.0005f).circles[0].radius, 5);
  // The box reaches left to -12 and the circle right to 15, hence a width of 27 and a centre of
  // 1.5. The height of 10 comes from the circle's diameter, which exceeds the box's 6.
  const game::LayoutBox bounds = G::BoundsOf(shape);
  EXPECT_EQ(bounds.center, Vec2(1.5f, 0));
  EXPECT_EQ(bounds.size, Vec2(27, 10));
  // A shape without parts has a zero-sized bound at which callers can still do arithmetic.
  EXPECT_EQ(G::BoundsOf(LayoutShape{}).size, Vec2(0, 0));

  // The radii add up to 20. A penetration of 0.0005 is taken as touching, while 0.01 in the next
  // check counts as an overlap.
  EXPECT_FALSE(G::Overlaps(Circle(10), {0, 0}, Circle(10), {19.9995f, 0}));
  EXPECT_TRUE(G::Overlaps(Circle(10), {0, 0}, Circle(10), {19.99f, 0}));
  EXPECT_FALSE(G::Overlaps(Box({10, 10}), {0, 0}, Box({10, 10}), {10, 0}));  // sharing an edge
  EXPECT_TRUE(G::Overlaps(Box({10, 10}), {0, 0}, Box({10, 10}), {9.9f, 0}));
  // The circle reaches x = 5 and the box begins at 9.9 - 5 = 4.9, so they overlap by 0.1. The same
  // pair in swapped order must agree, since either item can be the one being placed.
  EXPECT_TRUE(G::Overlaps(Circle(5), {0, 0}, Box({10, 10}), {9.9f, 0}));
  EXPECT_TRUE(G::Overlaps(Box({10, 10}), {9.9f, 0}, Circle(5), {0, 0}));
  EXPECT_FALSE(G::Overlaps(Circle(5), {0, 0}, Box({10, 10}), {10, 0}));
  EXPECT_FALSE(G::Overlaps(LayoutShape{}, {0, 0}, Box({10, 10}), {0, 0}));
  // The slack holds even for coinciding centres: radii that sum to 0.0009 do not count as
  // overlapping.
  EXPECT_FALSE(G::CircleCircle({0, 0}, 0.0005f, {0, 0}, 0.0004f));
}

TEST(ControlLayoutGeometry, ValidityMovementOverlapsFreelyAndDefaultsStandOnZones) {
  game::CatalogZone catalogZone;
  catalogZone.name = "Toolbar";
  catalogZone.anchor = {0.5f, 1};
  catalogZone.offset = {0, -20};
  catalogZone.size = {100, 40};
  game::ControlLayoutCatalog catalog;
  catalog.zones = {catalogZone};
  // The anchor is a fraction of the canvas and the offset is added to it: (0.5 x 800, 1 x 400) +
  // (0, -20) = (400, 380). The zone therefore covers 350 to 450 across and 360 to 400 upwards.
  const auto zones = G::ResolveZones(&catalog, {800, 400});
  ASSERT_EQ(zones.size(), 1u);
  EXPECT_EQ(zones[0].center, Vec2(400, 380));
  EXPECT_TRUE(G::ResolveZones(nullptr, {800, 400}).empty());

  // The movement item's radius of 30 already covers "b" ten units away, so the later checks start
  // from an overlap that is allowed.
  std::vector<LayoutItemState> items = {Item("a", {400, 380}, Circle(10)), Item("b", {100, 100}, Circle(10)),
                                        Item("move", {110, 100}, Circle(30), true)};
  // IsValid judges the centre passed in, not the one stored in the item, so candidates can be
  // tried without changing the list.
  EXPECT_TRUE(G::IsValid(0, {400, 380}, items, zones));  // its default, on the zone
  EXPECT_FALSE(G::IsValid(0, {400, 370}, items, zones));  // off the default, on the zone
  items[0].scale = 1.1f;
  EXPECT_FALSE(G::IsValid(0, {400, 380}, items, zones));  // resized at the default
  items[0].scale = 0;
  // The exemption for a default place covers zones, not other controls: "b" is 5 units away while
  // the radii need 20.
  items[0].resolvedDefault = {100, 105};
  EXPECT_FALSE(G::IsValid(0, {100, 105}, items, zones));  // the default, but another control is there
  EXPECT_TRUE(G::IsValid(2, {100, 100}, items, zones));   // the movement control lies over others
  EXPECT_TRUE(G::IsValid(1, {110, 100}, items, zones));   // and others over it
  // Hiding "b" works in both directions: it no longer blocks "a", and it may itself be placed on
  // the zone and on top of "a".
  items[1].hidden = true;
  EXPECT_TRUE(G::IsValid(0, {100, 105}, items, zones));
  EXPECT_TRUE(G::IsValid(1, {400, 380}, items, zones));  // hidden: anywhere
}

TEST(ControlLayoutGeometry, TheSettleSearchPrefersTheNearestFreePlaceByTheDragPath) {
  const std::vector<LayoutItemState> items = {Item("drag", {0, 0}, Circle(10)), Item("fixed", {100, 100}, Circle(10))};
  const std::vector<game::LayoutZoneInstance> noZones;
  // The caller supplies the rounding, so the search itself does not need to know about sides. Here
  // both coordinates are rounded to tenths.
  const auto snap = [](Vec2 raw) { return G::Round(raw); };
  Vec2 settled;
  // Dropped onto the other control from the left: it ends left of it, on the path.
  ASSERT_TRUE(G::TryFindSettledCenter(0, {100, 100}, {0, 100}, snap, items, noZones, settled));
  // Two circles of radius 10 need 20 units between their centres, so on the path x is at most
  // about 80. The bounds leave a little room for the search's steps and for a place slightly off
  // the line.
  EXPECT_NEAR(settled.y, 100, 2.0f);
  EXPECT_LT(settled.x, 81);
  EXPECT_FALSE(G::Overlaps(items[0].shape, settled, items[1].shape, items[1].center));
  // No free place within the search: false, and the drop point stays.
  const std::vector<LayoutItemState> crowded = {Item("drag", {0, 0}, Circle(10)),
                                                Item("wall", {0, 0}, Box({1000, 1000}))};
  EXPECT_FALSE(G::TryFindSettledCenter(0, {3, 4}, {0, 0}, snap, crowded, noZones, settled));
  // The output still held the place from the first search, so this equality shows that a failed
  // search writes the drop point rather than leaving the old value.
  EXPECT_EQ(settled, Vec2(3, 4));
  EXPECT_FLOAT_EQ(G::DistanceToSegment({5, 5}, {0, 0}, {10, 0}), 5);
  // The nearest point is held to the segment. (-3, 4) lies before its start, so the distance is to
  // the end point (0, 0), which is 5, and not the 4 to the endless line.
  EXPECT_FLOAT_EQ(G::DistanceToSegment({-3, 4}, {0, 0}, {10, 0}), 5);
  // Start and end almost coincide, as when a control is dropped where it was picked up. The result
  // is then simply the distance to that point.
  EXPECT_FLOAT_EQ(G::DistanceToSegment({3, 4}, {0, 0}, {0, 0.0001f}), 5);
}

TEST(ControlLayoutGeometry, NeighboursByDirectionAndSharedCentres) {
  const Vec2 up{0, 1}, down{0, -1}, left{-1, 0}, right{1, 0};
  // Coinciding centres give no direction to compare, so the list order stands in: right goes to
  // the next index and left to the previous one. Without this, one of two stacked controls could
  // not be reached. There is no wrap-around, and up finds nothing.
  const std::vector<Vec2> pair = {{0, 0}, {0, 0}};
  EXPECT_EQ(G::FindNeighbour(0, pair, nullptr, right), 1);
  EXPECT_EQ(G::FindNeighbour(1, pair, nullptr, left), 0);
  EXPECT_EQ(G::FindNeighbour(0, pair, nullptr, left), -1);
  EXPECT_EQ(G::FindNeighbour(1, pair, nullptr, right), -1);
  EXPECT_EQ(G::FindNeighbour(0, pair, nullptr, up), -1);
  const std::vector<Vec2> grid = {{0, 0}, {100, 0}, {100, 10}, {0, 100}, {-50, 0}};
  EXPECT_EQ(G::FindNeighbour(0, grid, nullptr, right), 1);  // straight beats slightly off
  EXPECT_EQ(G::FindNeighbour(0, grid, nullptr, up), 3);
  EXPECT_EQ(G::FindNeighbour(0, grid, nullptr, left), 4);
  EXPECT_EQ(G::FindNeighbour(0, grid, nullptr, down), -1);
  // Disabled entries are skipped, so the slightly off candidate at index 2 takes over from index
  // 1. A null list, as in the calls above, leaves every entry available.
  const std::vector<bool> enabled = {true, false, true, true, true};
  EXPECT_EQ(G::FindNeighbour(0, grid, &enabled, right), 2);
}

TEST(ControlSafeArea, InsetsAndTheUsableRectangle) {
  // A HUD width of 800 on a screen of 1000 pixels makes each pixel 0.8 units, so a cut-off of 100
  // pixels becomes an inset of 80.
  const Vec2 screen{1000, 500};
  const struct {
    Rect safe;
    bool applied;
    game::ControlSafeAreaInsets expected;
  } cases[] = {
      {{100, 0, 800, 500}, true, {80, 80, true, true}},
      {{100, 0, 800, 500}, false, {}},
      {{-3, 0, 900, 500}, true, {}},
      {{-2, 0, 900, 500}, true, {0, 81.6f, false, true}},
      {{0, 0, 1003, 500}, true, {}},
      {{0, 0, 1002, 500}, true, {0, 0, false, false}},
      {{0, 0, 0, 500}, true, {}},
      {{std::nanf(""), 0, 10, 500}, true, {}},
  };
  // A safe rectangle may stick out by 2 pixels, and its inset on that side is then 0. At 3 pixels
  // it is disregarded altogether, like an empty one or one with NaN. In the row starting at -2 the
  // right edge lies at 898, so 102 pixels are missing there: 102 x 0.8 = 81.6.
  for (const auto& c : cases) {
    const auto insets = ControlSafeArea::Insets(800, screen, c.safe, c.applied);
    EXPECT_NEAR(insets.left, c.expected.left, 1e-3f) << c.safe.x;
    EXPECT_NEAR(insets.right, c.expected.right, 1e-2f) << c.safe.x;
    EXPECT_EQ(insets.leftShifts, c.expected.leftShifts) << c.safe.x;
    EXPECT_EQ(insets.rightShifts, c.expected.rightShifts) << c.safe.x;
  }
  EXPECT_FALSE(ControlSafeArea::Insets(800, {0, 500}, {0, 0, 10, 10}, true).leftShifts);
  const Rect canvas{-400, -200, 800, 400};
  EXPECT_EQ(ControlSafeArea::Usable(canvas, {0, 0}, {0, 0, 10, 10}), canvas);
  // Usable works in the canvas's own coordinates, whose origin is in the middle: 100 pixels are 80
  // units, so the left edge moves from -400 to -320 and the width becomes 640.
  EXPECT_EQ(ControlSafeArea::Usable(canvas, screen, {100, 0, 800, 500}), (Rect{-320, -200, 640, 400}));
}

TEST(CustomizeLayoutSprites, DrawnOnceAtRunTimeWithTheirEdges) {
  // The runtime has to exist before the first sprite is asked for, since the drawn sprites are
  // kept for its lifetime.
  engine::Runtime rt;
  const engine::SpritePtr ring = game::CustomizeLayoutSprites::Ring();
  ASSERT_TRUE(ring);
  EXPECT_EQ(game::CustomizeLayoutSprites::Ring(), ring);  // kept for the runtime
  const auto& texture = *ring->texture;
  EXPECT_EQ(texture.width(), 128);
  // Row 64, column 0 lies 63.5 from the centre: outer 0.5, inner 1 -> alpha 0.5; the centre is clear.
  EXPECT_NEAR(texture.GetPixel(0, 64).a, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(texture.GetPixel(64, 64).a, 0.0f);
  EXPECT_FLOAT_EQ(game::CustomizeLayoutSprites::FilledCircle()->texture->GetPixel(64, 64).a, 1.0f);
  // The corner pixel is about 90 units from the centre of the 128 pixel texture, well outside the
  // disc, so it has to be fully clear.
  EXPECT_FLOAT_EQ(game::CustomizeLayoutSprites::FilledCircle()->texture->GetPixel(0, 0).a, 0.0f);

  const engine::SpritePtr outline = game::CustomizeLayoutSprites::OutlineBox();
  // The line is two pixels wide: column 1 is still opaque and column 2 is clear. On the far side
  // column 13 is clear and column 14 opaque, so the line has the same hard edge there.
  EXPECT_FLOAT_EQ(outline->texture->GetPixel(1, 8).a, 1.0f);
  EXPECT_FLOAT_EQ(outline->texture->GetPixel(2, 8).a, 0.0f);
  EXPECT_FLOAT_EQ(outline->texture->GetPixel(13, 13).a, 0.0f);
  EXPECT_FLOAT_EQ(outline->texture->GetPixel(14, 13).a, 1.0f);
  EXPECT_FLOAT_EQ(game::CustomizeLayoutSprites::FilledBox()->texture->GetPixel(8, 8).a, 1.0f);
}

}  // namespace
