// The narrow phase's cheap first tests (a box's own axes holding a capsule or sphere clear of it,
// the ray missing the box around every piece of a swept capsule) leave every answer as it was:
// casts and overlaps of capsules and spheres against turned, stretched boxes, and overlaps of such
// boxes, far from and close to the origin, clear of, just touching, grazing and inside them, bit
// for bit against the narrow phase that tries every piece.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "engine/physics/Geometry.h"
#include "engine/physics/GeometryUnpruned.h"

namespace {

using engine::geom::D3;
using engine::geom::Shape;
namespace geom = engine::geom;

bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(D3 a, D3 b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }

// The axes of a box turned about y by `yaw` and tilted about x by `tilt`, as a single-precision
// rotation gives them (unit only to about 1e-7).
void Turned(float yaw, float tilt, D3 axes[3]) {
  const float cy = std::cos(yaw), sy = std::sin(yaw), ct = std::cos(tilt), st = std::sin(tilt);
  axes[0] = {cy, 0.0f, -sy};
  axes[1] = {sy * st, ct, cy * st};
  axes[2] = {sy * ct, -st, cy * ct};
}

struct Case {
  const char* name;
  double origin;   // how far from the world's origin the pair lies
  bool tilted;     // boxes tilted off the upright
  bool upright;    // capsules upright (as the hero's)
  double gapLo, gapHi;  // the capsule's start clearance from the box's nearest face
};

TEST(NarrowPhaseFirstTests, AnswerAsEveryPieceTriedDoes) {
  const Case cases[] = {
      {"upright capsules beside level boxes", 0, false, true, -0.3, 0.6},
      {"upright capsules touching level boxes", 0, false, true, -1e-4, 1e-4},
      {"upright capsules far out", 180, false, true, -0.3, 0.6},
      {"upright capsules touching far out", 180, false, true, -2e-5, 2e-5},
      {"any capsules beside tilted boxes", 0, true, false, -0.5, 1.0},
      {"any capsules touching tilted boxes far out", 90, true, false, -1e-4, 1e-4},
  };
  for (const Case& c : cases) {
    std::mt19937 gen(29);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); };
    int hits = 0, misses = 0, inside = 0, overlaps = 0, apart = 0;
    for (int i = 0; i < 6000; ++i) {
      D3 axes[3];
      const float yaw = static_cast<float>(i % 4 == 0 ? (gen() % 4) * 1.5707963267948966 : uniform(-3.2, 3.2));
      Turned(yaw, c.tilted ? static_cast<float>(uniform(-0.6, 0.6)) : 0.0f, axes);
      const D3 half{uniform(0.05, 3.0), uniform(0.05, 2.0), uniform(0.05, 3.0)};
      const D3 centre{c.origin + uniform(-1, 1), uniform(-1, 1), -c.origin + uniform(-1, 1)};
      const Shape box = Shape::Box(centre, axes, half);
      // A capsule (or, one case in six, a sphere) beside a face of the box, at the drawn clearance.
      const double radius = uniform(0.1, 0.6), segment = i % 6 == 0 ? 0.0 : uniform(0.1, 1.2);
      const int face = static_cast<int>(gen() % 6);
      const int axis = face / 2;
      const double side = face % 2 ? 1.0 : -1.0;
      D3 local{uniform(-half.x - 0.5, half.x + 0.5), uniform(-half.y - 0.5, half.y + 0.5),
               uniform(-half.z - 0.5, half.z + 0.5)};
      const double out = half[axis] + radius + uniform(c.gapLo, c.gapHi);
      local = {axis == 0 ? side * out : local.x, axis == 1 ? side * out : local.y, axis == 2 ? side * out : local.z};
      const D3 mid = centre + axes[0] * local.x + axes[1] * local.y + axes[2] * local.z;
      const D3 up = c.upright ? D3{0, 1, 0} : geom::Unit(D3{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)});
      const Shape moving = segment == 0.0 ? Shape::Sphere(mid, radius)
                                          : Shape::Capsule(mid + up * (segment / 2), mid - up * (segment / 2), radius);
      // Toward the box, along it or away, level for the upright ones.
      D3 d{uniform(-1, 1), c.upright ? 0.0 : uniform(-1, 1), uniform(-1, 1)};
      if (i % 3 == 0) d = d - axes[axis] * (side * (geom::Dot(d, axes[axis]) * side + 1.0));
      if (i % 7 == 0) d = d - axes[axis] * geom::Dot(d, axes[axis]);
      d = geom::Unit(d);
      if (geom::Len2(d) == 0) continue;
      const double distance = uniform(0.0, 1.5);
      for (const bool swap : {false, true}) {
        const Shape& s = swap ? box : moving;
        const Shape& t = swap ? moving : box;
        const D3 dir = swap ? -d : d;
        geom::SweepHit quick, full;
        const bool a = geom::SweepExact(s, dir, distance, t, quick);
        const bool b = geom::unpruned::SweepExact(s, dir, distance, t, full);
        ASSERT_EQ(a, b) << c.name << " case " << i << (swap ? " swapped" : "");
        if (a) {
          ASSERT_EQ(quick.startedInside, full.startedInside) << c.name << " case " << i;
          ASSERT_TRUE(Same(quick.distance, full.distance) && Same(quick.normal, full.normal) &&
                      Same(quick.point, full.point))
              << c.name << " case " << i;
          ++(quick.startedInside ? inside : hits);
        } else {
          ++misses;
        }
        ASSERT_TRUE(Same(geom::Gap(s, t), geom::unpruned::Gap(s, t))) << c.name << " case " << i;
        const bool o = geom::Overlaps(s, t);
        ASSERT_EQ(o, geom::unpruned::Overlaps(s, t)) << c.name << " case " << i;
        ++(o ? overlaps : apart);
      }
    }
    // Each kind of answer is among them, so the first tests were put to work on both sides.
    EXPECT_GT(hits, 200) << c.name;
    EXPECT_GT(misses, 200) << c.name;
    EXPECT_GT(inside, 50) << c.name;
    EXPECT_GT(overlaps, 200) << c.name;
    EXPECT_GT(apart, 200) << c.name;
  }
}

// Two turned boxes side by side, from clearly apart through touching to overlapping, along
// faces, edges and corners: the overlap told at the first separating axis is the one told by
// the least overlap over all of them.
TEST(NarrowPhaseFirstTests, BoxesOverlapAsEveryAxisTriedDoes) {
  struct Pair {
    const char* name;
    double origin;
    bool tilted;
    double gapLo, gapHi;  // the second box's clearance from the first along the line of centres
  };
  const Pair pairs[] = {
      {"level boxes near each other", 0, false, -0.4, 0.4},
      {"level boxes touching far out", 180, false, -1e-5, 1e-5},
      {"tilted boxes near each other", 0, true, -0.4, 0.4},
      {"tilted boxes touching far out", 90, true, -1e-4, 1e-4},
  };
  for (const Pair& c : pairs) {
    std::mt19937 gen(31);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); };
    int overlaps = 0, apart = 0;
    for (int i = 0; i < 6000; ++i) {
      D3 a[3], b[3];
      auto yaw = [&] { return static_cast<float>(i % 4 == 0 ? (gen() % 4) * 1.5707963267948966 : uniform(-3.2, 3.2)); };
      auto tilt = [&] { return c.tilted ? static_cast<float>(uniform(-0.6, 0.6)) : 0.0f; };
      Turned(yaw(), tilt(), a);
      Turned(yaw(), tilt(), b);
      const D3 ha{uniform(0.05, 2.0), uniform(0.05, 2.0), uniform(0.05, 2.0)};
      const D3 hb{uniform(0.05, 2.0), uniform(0.05, 2.0), uniform(0.05, 2.0)};
      const D3 ca{c.origin + uniform(-1, 1), uniform(-1, 1), -c.origin + uniform(-1, 1)};
      const Shape first = Shape::Box(ca, a, ha);
      // The second box's centre along a drawn direction, at about the reach of both boxes there.
      const D3 dir = geom::Unit(D3{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)});
      if (geom::Len2(dir) == 0) continue;
      double reach = 0;
      for (int k = 0; k < 3; ++k)
        reach += ha[k] * std::fabs(geom::Dot(a[k], dir)) + hb[k] * std::fabs(geom::Dot(b[k], dir));
      const Shape second = Shape::Box(ca + dir * (reach * uniform(0.6, 1.0) + uniform(c.gapLo, c.gapHi)), b, hb);
      for (const bool swap : {false, true}) {
        const Shape& s = swap ? second : first;
        const Shape& t = swap ? first : second;
        const bool o = geom::Overlaps(s, t);
        ASSERT_EQ(o, geom::unpruned::Overlaps(s, t)) << c.name << " case " << i << (swap ? " swapped" : "");
        ++(o ? overlaps : apart);
      }
    }
    EXPECT_GT(overlaps, 500) << c.name;
    EXPECT_GT(apart, 500) << c.name;
  }
}

}  // namespace
