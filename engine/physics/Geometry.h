#pragma once
// Exact narrow-phase geometry of the physics stand-in, in double precision.
//
// Every collision shape is a core (a point, a segment or an oriented box) grown by a radius:
// a sphere is a point with a radius, a capsule a segment with a radius, a box a box with none.
// Casts work in the space of the Minkowski difference: the moving shape touches the static one
// at the first t where t * direction enters (static core - moving core) grown by both radii.
// That set is the union of simple pieces (spheres, capsules, boxes grown along one axis, thin
// prisms over parallelograms), so the first entry is the least entry over the pieces. No contact
// margin is added anywhere; the only tolerances decide whether a start pose counts as touching.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine::geom {

struct D3 {
  double x = 0, y = 0, z = 0;
  constexpr D3() = default;
  constexpr D3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  explicit D3(Vec3 v) : x(v.x), y(v.y), z(v.z) {}
  D3 operator+(D3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  D3 operator-(D3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  D3 operator-() const { return {-x, -y, -z}; }
  D3 operator*(double s) const { return {x * s, y * s, z * s}; }
  D3 operator/(double s) const { return {x / s, y / s, z / s}; }
  D3& operator+=(D3 o) { return *this = *this + o; }
  D3& operator-=(D3 o) { return *this = *this - o; }
  double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  Vec3 ToVec3() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }
};
inline double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline D3 Cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Len2(D3 a) { return Dot(a, a); }
inline double Len(D3 a) { return std::sqrt(Dot(a, a)); }
inline D3 Unit(D3 a) {
  double l = Len(a);
  return l > 0 ? a / l : D3{};
}
// fmin and fmax in compares, NaN rule included (a NaN gives way to the other operand; equal
// operands give the second, as the library does): the library calls cost more than the bounds
// tests they feed.
inline double MinOf(double a, double b) { return a < b ? a : (b != b ? a : b); }
inline double MaxOf(double a, double b) { return a > b ? a : (b != b ? a : b); }
inline D3 MinD(D3 a, D3 b) { return {MinOf(a.x, b.x), MinOf(a.y, b.y), MinOf(a.z, b.z)}; }
inline D3 MaxD(D3 a, D3 b) { return {MaxOf(a.x, b.x), MaxOf(a.y, b.y), MaxOf(a.z, b.z)}; }
// The same for finite values, in plain compares: fmin and fmax are library calls (their rule for
// a NaN has no single instruction), which the batched queries' bounds made by the thousand.
inline D3 MinFinite(D3 a, D3 b) { return {b.x < a.x ? b.x : a.x, b.y < a.y ? b.y : a.y, b.z < a.z ? b.z : a.z}; }
inline D3 MaxFinite(D3 a, D3 b) { return {b.x > a.x ? b.x : a.x, b.y > a.y ? b.y : a.y, b.z > a.z ? b.z : a.z}; }

struct Aabb {
  D3 lo, hi;
  bool Overlaps(const Aabb& o) const {
    return lo.x <= o.hi.x && hi.x >= o.lo.x && lo.y <= o.hi.y && hi.y >= o.lo.y && lo.z <= o.hi.z &&
           hi.z >= o.lo.z;
  }
  bool Contains(const Aabb& o) const {
    return lo.x <= o.lo.x && lo.y <= o.lo.y && lo.z <= o.lo.z && hi.x >= o.hi.x && hi.y >= o.hi.y &&
           hi.z >= o.hi.z;
  }
  Aabb Union(const Aabb& o) const { return {MinD(lo, o.lo), MaxD(hi, o.hi)}; }
  double Area() const {
    D3 e = hi - lo;
    return 2.0 * (e.x * e.y + e.y * e.z + e.z * e.x);
  }
  D3 Center() const { return (lo + hi) * 0.5; }
  D3 Half() const { return (hi - lo) * 0.5; }
};

enum class CoreKind { Point, Segment, Box };

struct Shape {
  CoreKind kind = CoreKind::Point;
  D3 a;            // point, first segment end, or box centre
  D3 b;            // second segment end
  D3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box axes (unit)
  D3 half;         // box half extents along its axes
  double radius = 0;

  static Shape Sphere(D3 c, double r);
  static Shape Capsule(D3 p0, D3 p1, double r);
  static Shape Box(D3 c, const D3 axes[3], D3 halfExtents);

  Aabb Bounds() const;
  D3 BoxCorner(int i) const;  // i in 0..7
  D3 Center() const { return kind == CoreKind::Segment ? (a + b) * 0.5 : a; }
};

// Below this signed gap a start pose is penetrating; up to it, touching.
constexpr double kTouchTolerance = 1e-5;

// True when the closed shapes share a point (touching counts).
bool Overlaps(const Shape& s, const Shape& t);

// Signed clearance between the shapes: the distance between their surfaces when apart,
// negative (about the depth) when they intersect.
double Gap(const Shape& s, const Shape& t);

// Nearest point of the solid shape to p (p itself when inside).
D3 ClosestPoint(const Shape& s, D3 p);

// Minimal translation of s out of t: the unit direction to move s and the depth. False when the
// shapes are apart or only touch.
bool Penetration(const Shape& s, const Shape& t, D3& direction, double& depth);

struct SweepHit {
  double distance = 0;
  D3 normal;     // out of the static shape, against the motion
  D3 point;      // the contact point on the static shape
  bool startedInside = false;  // penetrating at the start: no normal or point
};

// Moves s along the unit direction d for up to maxDistance against the static t. A start that
// penetrates t reports startedInside; a start that only touches t is a hit at distance 0 when
// the motion goes into t. A motion that slides along a surface or grazes it never hits.
bool Sweep(const Shape& s, D3 d, double maxDistance, const Shape& t, SweepHit& hit);
// Whether a shape is a box whose axes each lie along a world axis (within the rounding of a
// single-precision quarter turn), with its half extents along the world axes and, for each own
// axis, the world axis it lies along and the sign. A query works it out once per shape.
struct AxisMap {
  int along[3] = {0, 1, 2};
  double sign[3] = {1, 1, 1};
};
struct AxisBox {
  bool aligned = false;
  D3 half;
  AxisMap toWorld;
};
AxisBox AxisBoxOf(const Shape& s);
// Sweep with both shapes' AxisBoxOf already known.
bool Sweep(const Shape& s, const AxisBox& sBox, D3 d, double maxDistance, const Shape& t, const AxisBox& tBox,
           SweepHit& hit);
// Whether Sweep with these shapes hits, told without the contact point where the shortcut for
// boxes along the world axes decides it for sure: Miss or Hit, else Unknown (sweep to learn).
enum class AlignedSweep { Unknown, Miss, Hit };
AlignedSweep ClassifyAlignedSweep(const Shape& s, const AxisBox& sBox, D3 d, double maxDistance, const Shape& t,
                                  const AxisBox& tBox);
// The tests ClassifyAlignedSweep is made of, on the extents (lo, hi) of the two boxes along one
// world axis: for callers that keep those extents, and so decide the same without the shapes.
namespace aligned {
// Every test keeps this far from touching, grazing and the distance limit.
inline constexpr double kClear = 1e-3;
// Across the motion: overlapping clearly (Hit), apart by more than the tolerances (Miss), or too
// close to tell (Unknown).
inline AlignedSweep Across(double sLo, double sHi, double tLo, double tHi) {
  const double lo = std::max(sLo, tLo), hi = std::min(sHi, tHi);
  if (hi - lo <= kClear) return hi - lo < -kClear ? AlignedSweep::Miss : AlignedSweep::Unknown;
  return AlignedSweep::Hit;
}
// Along the motion, by the gap from the moving box's front face to the other's facing one: met
// within `maxDistance` (Hit), beyond it (Miss), or too close to either end to tell (Unknown).
inline AlignedSweep Along(double gap, double maxDistance) {
  if (gap <= kClear || std::abs(gap - maxDistance) <= kClear) return AlignedSweep::Unknown;
  return gap > maxDistance ? AlignedSweep::Miss : AlignedSweep::Hit;
}
// Whether an end of the moving box's extent lies inside the other's, clear of its edges (then a
// corner of the front face touches the other's face).
inline bool EndClearlyInside(double sLo, double sHi, double tLo, double tHi) {
  auto inside = [&](double p) { return p - tLo > kClear && tHi - p > kClear; };
  return inside(sLo) || inside(sHi);
}
}  // namespace aligned
// The same through the general convex sweep alone. Sweep takes a shortcut for boxes along the
// world axes (within the rounding of a single-precision quarter turn) moving along one, which
// gives the same answer up to that rounding (visible for testing).
bool SweepExact(const Shape& s, D3 d, double maxDistance, const Shape& t, SweepHit& hit);
// Whether Sweep hits, without working out where: for queries that only ask whether anything is
// in the way.
bool SweepMeets(const Shape& s, const AxisBox& sBox, D3 d, double maxDistance, const Shape& t, const AxisBox& tBox);

// Ray against a shape. A ray that starts inside does not hit it.
bool RayCast(D3 origin, D3 d, double maxDistance, const Shape& t, SweepHit& hit);

// Closest points between two segments (p0..p1 and q0..q1).
double ClosestSegmentSegment(D3 p0, D3 p1, D3 q0, D3 q1, D3& cp, D3& cq);

}  // namespace engine::geom
