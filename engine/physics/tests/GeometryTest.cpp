// The narrow phase against a brute-force reference: for random shape pairs a sweep must stop
// exactly where the shapes first touch, and miss only when no sampled pose overlaps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/physics/Geometry.h"

namespace {

using engine::geom::D3;
using engine::geom::Shape;
namespace geom = engine::geom;

struct Rng {
  std::mt19937 gen;
  explicit Rng(unsigned seed) : gen(seed) {}
  double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); }
  D3 Point(double r) { return {Uniform(-r, r), Uniform(-r, r), Uniform(-r, r)}; }
  D3 Direction() {
    for (;;) {
      D3 p = Point(1);
      double l = geom::Len(p);
      if (l > 0.1 && l <= 1) return p / l;
    }
  }
};

Shape RandomShape(Rng& rng, int kind) {
  D3 c = rng.Point(1.5);
  if (kind == 0) return Shape::Sphere(c, rng.Uniform(0.1, 1.0));
  if (kind == 1) {
    D3 axis = rng.Direction() * rng.Uniform(0.2, 1.2);
    return Shape::Capsule(c - axis, c + axis, rng.Uniform(0.1, 0.7));
  }
  // An oriented box from two random directions.
  D3 x = rng.Direction();
  D3 y = geom::Unit(geom::Cross(x, rng.Direction()));
  D3 z = geom::Cross(x, y);
  D3 axes[3] = {x, y, z};
  return Shape::Box(c, axes, {rng.Uniform(0.1, 1.0), rng.Uniform(0.1, 1.0), rng.Uniform(0.1, 1.0)});
}

Shape MovedBy(Shape s, D3 by) {
  s.a += by;
  s.b += by;
  return s;
}

const char* KindName(int k) { return k == 0 ? "sphere" : (k == 1 ? "capsule" : "box"); }

TEST(GeometrySweep, StopsWhereTheShapesFirstTouchForEveryPairOfKinds) {
  Rng rng(20240611);
  for (int movingKind = 0; movingKind < 3; ++movingKind) {
    for (int staticKind = 0; staticKind < 3; ++staticKind) {
      int hits = 0;
      for (int trial = 0; trial < 300; ++trial) {
        Shape t = RandomShape(rng, staticKind);
        Shape s0 = RandomShape(rng, movingKind);
        // Start well away from t, aimed roughly at it.
        D3 start = t.Center() + rng.Direction() * 4.0;
        Shape s = MovedBy(s0, start - s0.Center());
        if (geom::Gap(s, t) < 1e-3) continue;
        D3 d = geom::Unit((t.Center() + rng.Point(1.2)) - s.Center());
        const double L = 8.0;
        geom::SweepHit hit;
        bool found = geom::Sweep(s, d, L, t, hit);
        std::string what = std::string(KindName(movingKind)) + " against " + KindName(staticKind) + ", trial " +
                           std::to_string(trial);
        ASSERT_FALSE(found && hit.startedInside) << what;
        // First sampled pose that overlaps by more than a hair.
        double firstDeep = -1;
        for (int k = 0; k <= 800; ++k) {
          double tk = L * k / 800.0;
          if (geom::Gap(MovedBy(s, d * tk), t) < -1e-6) {
            firstDeep = tk;
            break;
          }
        }
        if (!found) {
          EXPECT_LT(firstDeep, 0) << what << ": missed a pose that overlaps at " << firstDeep;
          continue;
        }
        ++hits;
        Shape atHit = MovedBy(s, d * hit.distance);
        EXPECT_NEAR(geom::Gap(atHit, t), 0.0, 1e-6) << what << " at " << hit.distance;
        EXPECT_FALSE(geom::Overlaps(MovedBy(s, d * (hit.distance - 1e-5)), t)) << what;
        if (firstDeep >= 0) {
          EXPECT_LE(hit.distance, firstDeep + 1e-9) << what;
        }
        EXPECT_LT(geom::Dot(hit.normal, d), 0) << what;
        EXPECT_NEAR(geom::Len(hit.normal), 1.0, 1e-9) << what;
        // The contact point lies on the static shape's surface.
        EXPECT_NEAR(geom::Len(geom::ClosestPoint(t, hit.point) - hit.point), 0.0, 1e-6) << what;
      }
      EXPECT_GT(hits, 100) << KindName(movingKind) << " against " << KindName(staticKind);
    }
  }
}

TEST(GeometryPenetration, PushOutSeparatesTheShapesToTouching) {
  Rng rng(77);
  for (int ka = 0; ka < 3; ++ka) {
    for (int kb = 0; kb < 3; ++kb) {
      int checked = 0;
      for (int trial = 0; trial < 300; ++trial) {
        Shape a = RandomShape(rng, ka);
        Shape b = RandomShape(rng, kb);
        D3 dir;
        double depth;
        bool overlapping = geom::Gap(a, b) < -1e-6;
        bool pen = geom::Penetration(a, b, dir, depth);
        std::string what = std::string(KindName(ka)) + " in " + KindName(kb) + ", trial " + std::to_string(trial);
        EXPECT_EQ(pen, overlapping) << what;
        if (!pen) continue;
        ++checked;
        EXPECT_GT(depth, 0) << what;
        // Moving by the result leaves the shapes touching, no deeper.
        Shape out = MovedBy(a, dir * (depth + 1e-7));
        EXPECT_FALSE(geom::Overlaps(out, b)) << what;
        EXPECT_TRUE(geom::Overlaps(MovedBy(a, dir * (depth - 1e-4)), b)) << what;
      }
      EXPECT_GT(checked, 20) << KindName(ka) << " in " << KindName(kb);
    }
  }
}

// The bounds' minimum and maximum in compares answer as the library's fmin and fmax, bit for bit:
// a NaN gives way to the other operand, and of two equal operands (zeros of either sign) the
// second is the answer. The library is called through a pointer, so the compiler neither
// folds nor reorders the call.
TEST(GeometryBounds, MinAndMaxAnswerAsTheLibraryDoes) {
  double (*volatile libMin)(double, double) = std::fmin;
  double (*volatile libMax)(double, double) = std::fmax;
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const double values[] = {0.0, -0.0, 1.5, -1.5, 1e-300, -2e300, inf, -inf, nan};
  auto same = [](double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
  };
  for (double a : values)
    for (double b : values) {
      EXPECT_TRUE(same(geom::MinOf(a, b), libMin(a, b))) << "min of " << a << " and " << b;
      EXPECT_TRUE(same(geom::MaxOf(a, b), libMax(a, b))) << "max of " << a << " and " << b;
      const D3 lo = geom::MinD({a, b, a}, {b, a, b}), hi = geom::MaxD({a, b, a}, {b, a, b});
      EXPECT_TRUE(same(lo.x, libMin(a, b)) && same(lo.y, libMin(b, a)) && same(lo.z, libMin(a, b)));
      EXPECT_TRUE(same(hi.x, libMax(a, b)) && same(hi.y, libMax(b, a)) && same(hi.z, libMax(a, b)));
    }
}

}  // namespace
