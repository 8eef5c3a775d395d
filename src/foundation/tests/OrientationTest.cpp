/*
 * Checks how OrientationMethods and VectorUtils turn headings, compass values and positions into
 * one another. Tables pair inputs with expected results and failure messages name the input, so a
 * new case is usually one more row. Headings and tile positions share one frame: EAST is 0 degrees
 * and +z, SOUTH is 90 degrees and +x, which makes NORTH 270 degrees and -x. The axis and quadrant
 * checks count from north at 0 instead. The tile tests build their objects in the runtime of a
 * shared fixture class.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "dungeon/TileInfo.h"
#include "engine/Engine.h"
#include "types/Orientation.h"
#include "foundation/VectorUtils.h"

namespace {

using game::Orientation;
using game::OrientationMethods;
using game::VectorUtils;
using O = Orientation;

// Indexed by the enumerator's value, so the order of the names has to follow the enum. The bounds
// check turns a value such as kOutside (42) into "?" instead of reading past the array.
const char* Name(O o) {
  static const char* names[] = {"NORTH",     "EAST",      "WEST",      "SOUTH",      "NORTHWEST", "NORTHEAST",
                                "SOUTHEAST", "SOUTHWEST", "HORIZONTAL", "VERTICAL", "CENTER"};
  const int i = static_cast<int>(o);
  return i >= 0 && i <= 10 ? names[i] : "?";
}

// Inner loops try each of these against a row, so a wrong match fails as well as a missing one. An
// enumerator left out here would go untested as the second argument.
const O kAll[] = {O::NORTH,     O::EAST,      O::WEST,       O::SOUTH,    O::NORTHWEST, O::NORTHEAST,
                  O::SOUTHEAST, O::SOUTHWEST, O::HORIZONTAL, O::VERTICAL, O::CENTER};
// Equals none of the enumerators and shows what the methods do with such a value: heading 0, and
// CENTER as opposite and as both neighbours.
const O kOutside = static_cast<O>(42);

TEST(OrientationMethods, HeadingsOppositesAndQuarterTurns) {
  struct Row {
    O o;
    float heading;
    // next is a turn of +90 degrees and previous one of -90: NORTH at 270 goes on to 360, which is
    // EAST at 0, and back to 180, which is WEST. CENTER in these two columns means no neighbour.
    O opposite, next, previous;
  };
  const Row rows[] = {
      {O::NORTH, 270, O::SOUTH, O::EAST, O::WEST},
      {O::EAST, 0, O::WEST, O::SOUTH, O::NORTH},
      {O::WEST, 180, O::EAST, O::NORTH, O::SOUTH},
      {O::SOUTH, 90, O::NORTH, O::WEST, O::EAST},
      {O::NORTHWEST, 225, O::SOUTHEAST, O::CENTER, O::CENTER},
      {O::NORTHEAST, 315, O::SOUTHWEST, O::CENTER, O::CENTER},
      {O::SOUTHEAST, 45, O::NORTHWEST, O::CENTER, O::CENTER},
      {O::SOUTHWEST, 135, O::NORTHEAST, O::CENTER, O::CENTER},
      {O::HORIZONTAL, 0, O::VERTICAL, O::CENTER, O::CENTER},
      {O::VERTICAL, 90, O::HORIZONTAL, O::CENTER, O::CENTER},
      {O::CENTER, 0, O::CENTER, O::CENTER, O::CENTER},
      {kOutside, 0, O::CENTER, O::CENTER, O::CENTER},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(Name(r.o));
    // The headings are whole numbers that a float holds exactly, so no tolerance is needed.
    EXPECT_EQ(OrientationMethods::GetRotationDegree(r.o), r.heading);
    EXPECT_EQ(OrientationMethods::GetOpposite(r.o), r.opposite);
    EXPECT_TRUE(OrientationMethods::IsOpposite(r.o, r.opposite));  // CENTER is its own opposite
    EXPECT_EQ(OrientationMethods::GetNext(r.o), r.next);
    EXPECT_EQ(OrientationMethods::GetPrevious(r.o), r.previous);
    for (O other : kAll) {
      // Only cardinal values have quarter-turn neighbours; CENTER never is one.
      EXPECT_EQ(OrientationMethods::IsNext(r.o, other), r.next != O::CENTER && other == r.next) << Name(other);
      EXPECT_EQ(OrientationMethods::IsPrevious(r.o, other), r.previous != O::CENTER && other == r.previous)
          << Name(other);
    }
  }
}

TEST(OrientationMethods, NearestCompassOrientationOfAHeading) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float degree;
    O expected;
  };
  // A heading halfway between two compass values goes to the cardinal one: 22.5 lies between EAST
  // (0) and SOUTHEAST (45) and gives EAST, 67.5 gives SOUTH. Whole turns drop out: -315 + 360 = 45
  // is SOUTHEAST, and 3600090 is 10000 turns plus 90, so SOUTH.
  const Case cases[] = {
      {-90, O::NORTH},  {720, O::EAST},        {22.5f, O::EAST},     {337.5f, O::EAST},  {292.5f, O::NORTH},
      {67.5f, O::SOUTH}, {112.5f, O::SOUTH},   {157.5f, O::WEST},    {202.5f, O::WEST},  {247.5f, O::NORTH},
      {45, O::SOUTHEAST}, {135, O::SOUTHWEST}, {225, O::NORTHWEST},  {315, O::NORTHEAST}, {359.9f, O::EAST},
      {-0.0001f, O::EAST}, {-1080, O::EAST},   {-315, O::SOUTHEAST}, {3600090, O::SOUTH},
      // Huge headings take one remainder step: 1e30 is 120 past a multiple of 360, -1e30 is 240.
      {1e30f, O::SOUTHWEST}, {-1e30f, O::NORTHWEST},
      // Not a number, or no finite heading at all.
      {nan, O::CENTER},  {inf, O::CENTER},     {-inf, O::CENTER},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OrientationMethods::GetOrientationByRotationDegree(c.degree), c.expected)
        << c.degree << " gave " << Name(OrientationMethods::GetOrientationByRotationDegree(c.degree));
}

// A character looks towards its own direction and the compass values 45 degrees to either side:
// NORTH (270) accepts NORTHWEST (225) and NORTHEAST (315). HORIZONTAL and VERTICAL accept each
// other but not themselves.
TEST(OrientationMethods, ForwardConeOfACharacter) {
  struct Row {
    O faces;
    // The complete answer for the row: a cell not listed here must be refused.
    std::set<O> towards;
  };
  const Row rows[] = {
      {O::NORTH, {O::NORTH, O::NORTHWEST, O::NORTHEAST}},
      {O::EAST, {O::EAST, O::NORTHEAST, O::SOUTHEAST}},
      {O::WEST, {O::WEST, O::NORTHWEST, O::SOUTHWEST}},
      {O::SOUTH, {O::SOUTH, O::SOUTHWEST, O::SOUTHEAST}},
      {O::NORTHWEST, {O::NORTHWEST, O::NORTH, O::WEST}},
      {O::NORTHEAST, {O::NORTHEAST, O::NORTH, O::EAST}},
      {O::SOUTHEAST, {O::SOUTHEAST, O::SOUTH, O::EAST}},
      {O::SOUTHWEST, {O::SOUTHWEST, O::SOUTH, O::WEST}},
      {O::HORIZONTAL, {O::VERTICAL}},
      {O::VERTICAL, {O::HORIZONTAL}},
      {O::CENTER, {}},
      {kOutside, {}},
  };
  for (const Row& r : rows)
    for (O cell : kAll)
      EXPECT_EQ(OrientationMethods::IsCharacterTowards(r.faces, cell), r.towards.count(cell) == 1)
          << Name(r.faces) << " towards " << Name(cell);
}

TEST(VectorUtils, CardinalOrientationOfAYaw) {
  struct Case {
    float yaw;
    O expected;
  };
  // Yaws a whole turn apart are not interchangeable: 360 gives CENTER although it points the same
  // way as 0. Rounding forgives less than half a degree: 89.6 + 90 = 179.6 becomes 180 and gives
  // SOUTH, but 89.4 + 90 = 179.4 becomes 179 and gives CENTER.
  const Case cases[] = {
      {270, O::NORTH}, {-90, O::NORTH},   {0, O::EAST},     {90, O::SOUTH},   {180, O::WEST},  {-450, O::NORTH},
      {-180, O::WEST}, {-270, O::SOUTH},  {89.6f, O::SOUTH}, {89.4f, O::CENTER}, {360, O::CENTER}, {45, O::CENTER},
      // yaw + 90 is rounded with halves to even: 90.5 -> 90, 89.5 -> 90, 91.5 -> 92, 269.5 -> 270.
      {0.5f, O::EAST}, {-0.5f, O::EAST},  {1.5f, O::CENTER}, {179.5f, O::WEST},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VectorUtils::getOrientation(c.yaw), c.expected)
        << c.yaw << " gave " << Name(VectorUtils::getOrientation(c.yaw));
}

TEST(VectorUtils, AxesAndQuadrants) {
  struct Case {
    float r;
    // Here 0 is north, 90 east, 180 south and 270 west, unlike getOrientation, where a yaw of 0 is
    // EAST. Whole turns make no difference: 360 counts as 0 and -270 as 90.
    bool north, east, south, west;
    // The samples place 45 in south-east, 135 in north-east, 200 in north-west and 300 in
    // south-west. An exact axis such as 90 is in none of the four.
    bool se, ne, nw, sw;              // strict quadrants
    // An axis joins the two quadrants that carry its name: 0 (north) counts for north-east and
    // north-west, 180 (south) for south-east and south-west.
    bool seAxis, neAxis, nwAxis, swAxis;  // quadrants including their axes
  };
  const Case cases[] = {
      {0, true, false, false, false, false, false, false, false, false, true, true, false},
      {360, true, false, false, false, false, false, false, false, false, true, true, false},
      {90, false, true, false, false, false, false, false, false, true, true, false, false},
      {-270, false, true, false, false, false, false, false, false, true, true, false, false},
      {180, false, false, true, false, false, false, false, false, true, false, false, true},
      {-90, false, false, false, true, false, false, false, false, false, false, true, true},
      {45, false, false, false, false, true, false, false, false, true, false, false, false},
      {-300, false, false, false, false, true, false, false, false, true, false, false, false},
      {135, false, false, false, false, false, true, false, false, false, true, false, false},
      {200, false, false, false, false, false, false, true, false, false, false, true, false},
      {-45, false, false, false, false, false, false, false, true, false, false, false, true},
      {300, false, false, false, false, false, false, false, true, false, false, false, true},
      // Within the engine's relative tolerance of the east axis, yet strictly inside the quadrant.
      {90.00001f, false, true, false, false, false, true, false, false, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    EXPECT_EQ(VectorUtils::IsNorthAxis(c.r), c.north);
    EXPECT_EQ(VectorUtils::IsEastAxis(c.r), c.east);
    EXPECT_EQ(VectorUtils::IsSouthAxis(c.r), c.south);
    EXPECT_EQ(VectorUtils::IsWestAxis(c.r), c.west);
    EXPECT_EQ(VectorUtils::IsSouthEastQuadrant(c.r, false), c.se);
    EXPECT_EQ(VectorUtils::IsNorthEastQuadrant(c.r, false), c.ne);
    EXPECT_EQ(VectorUtils::IsNorthWestQuadrant(c.r, false), c.nw);
    EXPECT_EQ(VectorUtils::IsSouthWestQuadrant(c.r, false), c.sw);
    // Including the axes may only widen a quadrant, hence the union of the strict and the axis
    // column.
    EXPECT_EQ(VectorUtils::IsSouthEastQuadrant(c.r, true), c.se || c.seAxis);
    EXPECT_EQ(VectorUtils::IsNorthEastQuadrant(c.r, true), c.ne || c.neAxis);
    EXPECT_EQ(VectorUtils::IsNorthWestQuadrant(c.r, true), c.nw || c.nwAxis);
    EXPECT_EQ(VectorUtils::IsSouthWestQuadrant(c.r, true), c.sw || c.swAxis);
  }
}

TEST(VectorUtils, RoundingAnglesAndLocalForward) {
  // Halves go to the even neighbour in each component. Rounding them away from zero would turn 2.5
  // into 3 and -2.5 into -3 and fail here.
  EXPECT_EQ(VectorUtils::Round(engine::Vec3(2.5f, 3.5f, -2.5f)), engine::Vec3(2, 4, -2));
  EXPECT_EQ(VectorUtils::Round(engine::Vec3(0.49f, -0.51f, 7)), engine::Vec3(0, -1, 7));
  EXPECT_EQ(VectorUtils::Round(engine::Vec2(1.5f, -1.5f)), engine::Vec2(2, -2));
  // The float product need not be exactly 180, so the expected value repeats the multiplication
  // and pins the factor itself.
  EXPECT_EQ(VectorUtils::RadianToDegree(engine::Mathf::PI), engine::Mathf::PI * 57.295776f);

  engine::Runtime rt;
  auto& parent = rt.CreateObject("parent");
  parent.transform().SetLocalScale({2, 2, 2});
  auto& child = rt.CreateObject("child");
  child.transform().SetParent(&parent.transform(), false);
  child.transform().SetLocalEulerAngles({0, 90, 0});
  // The child faces world +x; world forward (+z) is its local -x, halved by the parent's scale.
  const engine::Vec3 local = VectorUtils::GetLocalForward(child.transform());
  // The quarter turn is computed in floats and can leave a tiny residue, so these comparisons
  // allow a tolerance.
  EXPECT_NEAR(local.x, -0.5f, 1e-6f);
  EXPECT_NEAR(local.y, 0.0f, 1e-6f);
  EXPECT_NEAR(local.z, 0.0f, 1e-6f);
}

// GoogleTest builds a new fixture object for each TEST_F, so a test never sees tiles from another
// one. The references handed out by the helpers are for use while the fixture's runtime lives.
class TileFixture : public testing::Test {
 protected:
  game::TileInfo& Tile(engine::Vec3 center) {
    auto& tile = rt.CreateObject("tile").AddComponent<game::TileInfo>();
    // The object itself is not moved, so the expected directions come out only if the code under
    // test reads centerPosition and not the transform.
    tile.centerPosition = center;
    return tile;
  }
  engine::Ref<game::TileEntrance> Entrance(engine::Vec3 position) {
    auto& o = rt.CreateObject("entrance");
    // An entrance, unlike a tile, is located by its object's transform.
    o.transform().SetPosition(position);
    return engine::Ref<game::TileEntrance>(o.AddComponent<game::TileEntrance>());
  }
  engine::Runtime rt;
};

TEST_F(TileFixture, DirectionFromTileToTile) {
  const engine::Vec3 s{10, 0, 10};
  struct Case {
    engine::Vec3 target;
    O expected;
  };
  // Only x and z decide. The target at (9.99, 3, 10) lies 0.01 to the north and 3 up and still
  // gives NORTH; (0, 0, 0) is smaller in both x and z, so north and west together.
  const Case cases[] = {
      {{0, 0, 10}, O::NORTH},      {{20, 0, 10}, O::SOUTH},     {{10, 0, 0}, O::WEST},
      {{10, 0, 20}, O::EAST},      {{0, 0, 0}, O::NORTHWEST},   {{0, 0, 20}, O::NORTHEAST},
      {{20, 0, 0}, O::SOUTHWEST},  {{20, 0, 20}, O::SOUTHEAST}, {{10, 0, 10}, O::CENTER},
      {{10.000001f, 0, 10}, O::CENTER},  // closer than the squared-distance threshold
      {{10, 5, 10}, O::CENTER},          // height alone is no direction
      {{9.99f, 3, 10}, O::NORTH},
  };
  game::TileInfo& source = Tile(s);
  for (const Case& c : cases) {
    game::TileInfo& target = Tile(c.target);
    EXPECT_EQ(VectorUtils::GetTileDirection(&source, &target), c.expected)
        << c.target.x << "," << c.target.y << "," << c.target.z;
  }
  // A null tile on either side gives the same CENTER as two tiles in one place, so the result
  // alone does not tell these cases apart.
  EXPECT_EQ(VectorUtils::GetTileDirection(nullptr, &source), O::CENTER);
  EXPECT_EQ(VectorUtils::GetTileDirection(&source, nullptr), O::CENTER);
}

TEST_F(TileFixture, EntrancePositionsAndSight) {
  // Both tiles have the same centre, so a difference between their results can come from the
  // entrances alone.
  game::TileInfo& bare = Tile({100, 0, 200});
  game::TileInfo& marked = Tile({100, 0, 200});
  marked.northEntrance = Entrance({90, 1, 205});
  marked.southEntrance = Entrance({111, 1, 201});

  struct Case {
    const game::TileInfo* tile;
    O side;
    float x, z;
  };
  // Without an entrance object the point is the centre plus a fixed offset, 12 outwards and 6
  // along the other axis: for the centre (100, 200) north is 100 - 12 = 88 and 200 + 6 = 206. The
  // fallback works side by side, so the marked tile still uses it for EAST. A side that is not
  // cardinal, or a null tile, gives 0.
  const Case cases[] = {
      {&bare, O::NORTH, 88, 206},   {&bare, O::EAST, 106, 212},  {&bare, O::WEST, 106, 188},
      {&bare, O::SOUTH, 112, 206},  {&bare, O::NORTHEAST, 0, 0}, {&bare, O::CENTER, 0, 0},
      {&marked, O::NORTH, 90, 205}, {&marked, O::SOUTH, 111, 201}, {&marked, O::EAST, 106, 212},
      {nullptr, O::NORTH, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VectorUtils::GetEntrancePositionX(c.tile, c.side), c.x) << Name(c.side);
    EXPECT_EQ(VectorUtils::GetEntrancePositionZ(c.tile, c.side), c.z) << Name(c.side);
  }

  // A destroyed entrance object counts as none: the fixed offset applies again.
  rt.DestroyImmediate(&marked.northEntrance.Raw()->sceneObject());
  // This side read 90 from the entrance object before; now it is 100 - 12 = 88.
  EXPECT_EQ(VectorUtils::GetEntrancePositionX(&marked, O::NORTH), 88);

  // The bare tile's north entrance is at (88, 206); east at (106, 212).
  struct Sight {
    engine::Vec3 position;
    O side;
    float maxDistance;
    bool expected;
  };
  // For NORTH the sideways distance is d = |x - 88|; it may not exceed maxDistance, and z must be
  // at least 206 - d. For EAST the axes swap: d = |z - 212| and x must be at least 106 - d. The
  // lower bound thus drops as d grows: at x = 91 it is 203, so z = 204 is seen and 202 is not.
  const Sight sights[] = {
      {{88, 0, 206}, O::NORTH, 5, true},   // in the entrance
      {{91, 0, 204}, O::NORTH, 5, true},   // d = 3, z >= 203
      {{91, 0, 202}, O::NORTH, 5, false},  // below the wedge
      {{94, 0, 300}, O::NORTH, 5, false},  // too far to the side
      {{93, 0, 206}, O::NORTH, 5, true},   // d = maxDistance counts
      {{104, 0, 214}, O::EAST, 3, true},   // d = 2, x >= 104
      {{103, 0, 214}, O::EAST, 3, false},
      {{0, 0, 0}, O::NORTHEAST, 0, true},  // no side: always in sight
  };
  for (const Sight& s : sights)
    EXPECT_EQ(VectorUtils::PositionWithSight(s.position, &bare, s.side, s.maxDistance), s.expected)
        << Name(s.side) << " " << s.position.x << "," << s.position.z;
}

}  // namespace
