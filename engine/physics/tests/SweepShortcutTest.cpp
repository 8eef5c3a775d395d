// The sweep's shortcut for boxes along the world axes moving along one gives what the general
// convex sweep gives: random pairs, turned by quarter turns, on a coarse lattice (faces that meet,
// touch, graze and cross exactly) and on free coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/physics/Geometry.h"

namespace {

using engine::geom::D3;
using engine::geom::Shape;
namespace geom = engine::geom;

// The axes of a box turned by quarter turns about y, with the rounding of single-precision turns.
void QuarterTurned(int quarters, D3 axes[3]) {
  const float angle = static_cast<float>(quarters) * 1.5707963267948966f;
  const double c = std::cos(angle), s = std::sin(angle);
  axes[0] = {c, 0, -s};
  axes[1] = {0, 1, 0};
  axes[2] = {s, 0, c};
}

TEST(SweepShortcut, AgreesWithTheGeneralSweep) {
  std::mt19937 gen(17);
  auto coarse = [&](int range) { return std::uniform_int_distribution<int>(-range, range)(gen) * 0.0625; };
  auto free = [&](double range) { return std::uniform_real_distribution<double>(-range, range)(gen); };
  int hits = 0, cases = 0;
  for (int i = 0; i < 40000; ++i) {
    const bool lattice = i % 2 == 0;
    auto value = [&](double range) { return lattice ? coarse(static_cast<int>(range * 16)) : free(range); };
    auto half = [&] { return lattice ? 0.0625 * std::uniform_int_distribution<int>(1, 32)(gen) : 0.05 + std::abs(free(2)); };
    D3 sAxes[3], tAxes[3];
    QuarterTurned(static_cast<int>(gen() % 4), sAxes);
    QuarterTurned(static_cast<int>(gen() % 4), tAxes);
    // Drawn in a fixed order: the order of a call's arguments is the compiler's choice.
    auto box = [&](const D3 axes[3]) {
      const D3 halves{half(), half(), half()};
      const D3 centre{value(3), value(3), value(3)};
      return Shape::Box(centre, axes, halves);
    };
    const Shape s = box(sAxes);
    const Shape t = box(tAxes);
    D3 d;
    const int axis = std::uniform_int_distribution<int>(0, 2)(gen);
    const double sign = gen() % 2 ? 1.0 : -1.0;
    (axis == 0 ? d.x : axis == 1 ? d.y : d.z) = sign;
    const double distance = lattice ? 0.0625 * std::uniform_int_distribution<int>(0, 128)(gen) : std::abs(free(8));
    geom::SweepHit quick, exact;
    const bool a = geom::Sweep(s, d, distance, t, quick);
    const bool b = geom::SweepExact(s, d, distance, t, exact);
    ++cases;
    ASSERT_EQ(a, b) << "case " << i;
    if (!a) continue;
    ++hits;
    ASSERT_EQ(quick.startedInside, exact.startedInside) << "case " << i;
    if (quick.startedInside) continue;
    // A quarter turn in single precision leaves the axes off by about 4e-8: the shortcut takes
    // such a box as lying along the world axes, which moves the answer by less than a float's
    // rounding of these coordinates (hits are stored in single precision).
    EXPECT_NEAR(quick.distance, exact.distance, 1e-6) << "case " << i;
    EXPECT_NEAR(geom::Len(quick.normal - exact.normal), 0, 1e-6) << "case " << i;
    EXPECT_NEAR(geom::Len(quick.point - exact.point), 0, 1e-6) << "case " << i;
  }
  EXPECT_GT(hits, cases / 20);
}

}  // namespace
