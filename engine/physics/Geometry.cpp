#include "engine/physics/Geometry.h"
#include "engine/physics/GeometryUnpruned.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace engine::geom {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// A start inside a piece by less than this (along the motion) still counts as its entry.
constexpr double kEntryTolerance = 1e-4;
// A motion must go into a surface at least this much (cosine) to hit it: grazing never hits.
constexpr double kMoveIn = 1e-6;
constexpr double kParallel = 1e-12;

// Room the cheap first tests leave for rounding, relative to the sizes involved (and at least
// this much absolutely): a box's axes come from single-precision turns and are unit only to about
// 1e-7, so the exact tests' distances may differ from the ideal ones by that fraction. A first
// test only skips work whose answer it knows; `tFirstTests` off (the unpruned queries) tries all.
constexpr double kFirstTestSpare = 1e-5;
thread_local bool tFirstTests = true;

// ---- Closest points ----

D3 ClosestOnSegment(D3 a, D3 b, D3 p) {
  D3 ab = b - a;
  double l2 = Len2(ab);
  if (l2 <= 0) return a;
  double t = std::clamp(Dot(p - a, ab) / l2, 0.0, 1.0);
  return a + ab * t;
}

// The helpers of the box tests are inlined where used: the level grid's casts run them per slot.
[[gnu::always_inline]] inline D3 ToLocal(const Shape& box, D3 p) {
  D3 d = p - box.a;
  return {Dot(d, box.axis[0]), Dot(d, box.axis[1]), Dot(d, box.axis[2])};
}
[[gnu::always_inline]] inline D3 FromLocal(const Shape& box, D3 l) { return box.a + box.axis[0] * l.x + box.axis[1] * l.y + box.axis[2] * l.z; }

[[gnu::always_inline]] inline D3 ClosestOnBox(const Shape& box, D3 p) {
  D3 l = ToLocal(box, p);
  D3 c{std::clamp(l.x, -box.half.x, box.half.x), std::clamp(l.y, -box.half.y, box.half.y),
       std::clamp(l.z, -box.half.z, box.half.z)};
  return FromLocal(box, c);
}

// Depth of a point inside a box: the distance to its nearest face (negative outside).
double InsideDepth(const Shape& box, D3 p) {
  D3 l = ToLocal(box, p);
  double d = kInf;
  for (int i = 0; i < 3; ++i) d = std::min(d, box.half[i] - std::fabs(l[i]));
  return d;
}

// The part of segment p0..p1 inside the box, as parameters; false when it misses.
bool ClipSegmentToBox(const Shape& box, D3 p0, D3 p1, double& t0, double& t1) {
  D3 o = ToLocal(box, p0);
  D3 e = ToLocal(box, p1) - o;
  t0 = 0;
  t1 = 1;
  for (int i = 0; i < 3; ++i) {
    double h = box.half[i];
    if (std::fabs(e[i]) < kParallel) {
      if (o[i] < -h || o[i] > h) return false;
      continue;
    }
    double a = (-h - o[i]) / e[i], b = (h - o[i]) / e[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  return true;
}

// The 12 edges as pairs of corners (BoxCorner's numbering, bit k for +half along axis k): 4 along
// each axis, from its low corner to its high one.
struct EdgeEnds {
  int from, to;
};
constexpr EdgeEnds EdgeOf(int i) {
  const int axis = i / 4, k = i % 4, u = (axis + 1) % 3, v = (axis + 2) % 3;
  const int from = ((k & 1) ? 1 << u : 0) | ((k & 2) ? 1 << v : 0);
  return {from, from | 1 << axis};
}
constexpr EdgeEnds kEdges[12] = {EdgeOf(0), EdgeOf(1), EdgeOf(2), EdgeOf(3), EdgeOf(4),  EdgeOf(5),
                                 EdgeOf(6), EdgeOf(7), EdgeOf(8), EdgeOf(9), EdgeOf(10), EdgeOf(11)};

// A box's corners, worked out once for the loops over its edges (each corner ends three).
struct Corners {
  D3 at[8];
  explicit Corners(const Shape& box) {
    for (int i = 0; i < 8; ++i) at[i] = box.BoxCorner(i);
  }
  void Edge(int i, D3& e0, D3& e1) const {
    e0 = at[kEdges[i].from];
    e1 = at[kEdges[i].to];
  }
};

// Distance between a segment and a box with the closest points (0 when they intersect).
double SegmentBoxDistance(D3 p0, D3 p1, const Shape& box, D3& onSeg, D3& onBox) {
  if (p0.x == p1.x && p0.y == p1.y && p0.z == p1.z) {
    onSeg = p0;
    onBox = ClosestOnBox(box, p0);
    return Len(onBox - p0);
  }
  double t0, t1;
  if (ClipSegmentToBox(box, p0, p1, t0, t1)) {
    onSeg = onBox = p0 + (p1 - p0) * t0;
    return 0;
  }
  double best = kInf;
  auto consider = [&](D3 s, D3 b) {
    double d = Len(s - b);
    if (d < best) {
      best = d;
      onSeg = s;
      onBox = b;
    }
  };
  consider(p0, ClosestOnBox(box, p0));
  consider(p1, ClosestOnBox(box, p1));
  const D3 segLo = MinD(p0, p1), segHi = MaxD(p0, p1);
  const double size = 1 + std::fabs(p0.x) + std::fabs(p0.y) + std::fabs(p0.z) + std::fabs(box.a.x) +
                      std::fabs(box.a.y) + std::fabs(box.a.z) + box.half.x + box.half.y + box.half.z;
  const Corners corners(box);
  for (int i = 0; i < 12; ++i) {
    D3 e0, e1, cs, ce;
    corners.Edge(i, e0, e1);
    if (tFirstTests) {
      // An edge whose bounds lie farther from the segment's than the nearest pair so far offers
      // no nearer pair.
      const D3 lo = MinD(e0, e1), hi = MaxD(e0, e1);
      double apart2 = 0;
      for (int k = 0; k < 3; ++k) {
        const double gap = std::max({0.0, lo[k] - segHi[k], segLo[k] - hi[k]});
        apart2 += gap * gap;
      }
      const double reach = best + kFirstTestSpare * (size + best);
      if (apart2 > reach * reach) continue;
    }
    ClosestSegmentSegment(p0, p1, e0, e1, cs, ce);
    consider(cs, ce);
  }
  return best;
}

// Closest points of the cores of two non-box shapes, or of a non-box shape and a box.
double CoreDistance(const Shape& s, const Shape& t, D3& ps, D3& pt) {
  auto seg = [](const Shape& x, D3& p0, D3& p1) {
    p0 = x.a;
    p1 = x.kind == CoreKind::Segment ? x.b : x.a;
  };
  if (t.kind == CoreKind::Box) {
    D3 p0, p1;
    seg(s, p0, p1);
    return SegmentBoxDistance(p0, p1, t, ps, pt);
  }
  if (s.kind == CoreKind::Box) return CoreDistance(t, s, pt, ps);
  D3 p0, p1, q0, q1;
  seg(s, p0, p1);
  seg(t, q0, q1);
  return ClosestSegmentSegment(p0, p1, q0, q1, ps, pt);
}

// ---- Separating axes ----

// Projection interval of a shape on a unit axis.
void Project(const Shape& s, D3 k, double& lo, double& hi) {
  if (s.kind == CoreKind::Box) {
    double c = Dot(s.a, k);
    double r = 0;
    for (int i = 0; i < 3; ++i) r += s.half[i] * std::fabs(Dot(s.axis[i], k));
    lo = c - r;
    hi = c + r;
    return;
  }
  double a = Dot(s.a, k);
  double b = s.kind == CoreKind::Segment ? Dot(s.b, k) : a;
  lo = std::min(a, b) - s.radius;
  hi = std::max(a, b) + s.radius;
}

// Candidate axes between a box t and s (a box or a segment core).
int SatAxes(const Shape& s, const Shape& t, D3* out) {
  int n = 0;
  for (int i = 0; i < 3; ++i) out[n++] = t.axis[i];
  if (s.kind == CoreKind::Box) {
    for (int i = 0; i < 3; ++i) out[n++] = s.axis[i];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        D3 c = Cross(s.axis[i], t.axis[j]);
        if (Len2(c) > 1e-12) out[n++] = Unit(c);
      }
  } else if (s.kind == CoreKind::Segment) {
    D3 u = s.b - s.a;
    for (int j = 0; j < 3; ++j) {
      D3 c = Cross(u, t.axis[j]);
      if (Len2(c) > 1e-12 * std::max(1.0, Len2(u))) out[n++] = Unit(c);
    }
  }
  return n;
}

// Whether some candidate axis between two boxes separates them (SatOverlap below zero), told at
// the first one that does: the cross axes and their roots are made only when the faces' axes
// leave it open.
bool BoxesSeparate(const Shape& s, const Shape& t) {
  auto apart = [&](D3 k) {
    double slo, shi, tlo, thi;
    Project(s, k, slo, shi);
    Project(t, k, tlo, thi);
    return std::min(thi - slo, shi - tlo) < 0;
  };
  for (int i = 0; i < 3; ++i)
    if (apart(t.axis[i])) return true;
  for (int i = 0; i < 3; ++i)
    if (apart(s.axis[i])) return true;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      D3 c = Cross(s.axis[i], t.axis[j]);
      if (Len2(c) > 1e-12 && apart(Unit(c))) return true;
    }
  return false;
}

// Least overlap over the axes and the direction (from t toward s) that resolves it.
// Returns the overlap; negative when some axis separates (then the largest separation).
double SatOverlap(const Shape& s, const Shape& t, D3& direction) {
  D3 axes[15];
  int n = SatAxes(s, t, axes);
  double best = kInf;
  double worstGap = -kInf;
  bool separated = false;
  for (int i = 0; i < n; ++i) {
    double slo, shi, tlo, thi;
    Project(s, axes[i], slo, shi);
    Project(t, axes[i], tlo, thi);
    double up = thi - slo;    // move s along +axis by this much
    double down = shi - tlo;  // or along -axis by this much
    double o = std::min(up, down);
    if (o < 0) {
      separated = true;
      worstGap = std::max(worstGap, o);
      continue;
    }
    if (o < best) {
      best = o;
      direction = up < down ? axes[i] : -axes[i];
    }
  }
  return separated ? worstGap : best;
}

// ---- Ray pieces (in the Minkowski space, ray from o along unit d) ----

struct Entry {
  double t = kInf;
  D3 normal;
  int tag = -1;
};

void Offer(Entry& best, double t, D3 normal, double maxT, D3 d, int tag) {
  if (!(t <= maxT) || t < -kEntryTolerance) return;
  if (Dot(normal, d) > -kMoveIn) return;
  if (t < best.t) {
    best.t = t;
    best.normal = normal;
    best.tag = tag;
  }
}

void RaySphere(D3 o, D3 d, D3 c, double r, double maxT, Entry& best, int tag) {
  if (r <= 0) return;
  D3 f = o - c;
  double b = Dot(f, d);
  double cc = Dot(f, f) - r * r;
  double disc = b * b - cc;
  if (disc < 0) return;
  double t = -b - std::sqrt(disc);
  Offer(best, t, ((o + d * t) - c) / r, maxT, d, tag);
}

// The side of a capsule: its end spheres left out.
void RayCylinder(D3 o, D3 d, D3 a, D3 b, double r, double maxT, Entry& best, int tag) {
  D3 ab = b - a;
  double len = Len(ab);
  if (len <= 0) return;
  D3 ax = ab / len;
  D3 f = o - a;
  D3 dp = d - ax * Dot(d, ax);
  D3 fp = f - ax * Dot(f, ax);
  double A = Dot(dp, dp);
  if (A < kParallel) return;
  double B = 2 * Dot(fp, dp);
  double C = Dot(fp, fp) - r * r;
  double disc = B * B - 4 * A * C;
  if (disc < 0) return;
  double t = (-B - std::sqrt(disc)) / (2 * A);
  double s = Dot(f + d * t, ax);
  if (s < 0 || s > len) return;
  Offer(best, t, (fp + dp * t) / r, maxT, d, tag);
}

void RayCapsule(D3 o, D3 d, D3 a, D3 b, double r, double maxT, Entry& best, int tag) {
  if (r <= 0) return;
  RaySphere(o, d, a, r, maxT, best, tag);
  RaySphere(o, d, b, r, maxT, best, tag);
  RayCylinder(o, d, a, b, r, maxT, best, tag);
}

// Convex set given by half spaces k.x <= h (k need not be unit for the test; the entering
// normal is normalised).
struct Plane {
  D3 k;
  double h;
};
void RayConvex(D3 o, D3 d, const Plane* planes, int n, double maxT, Entry& best, int tag) {
  double tin = -kInf, tout = kInf;
  D3 nin;
  for (int i = 0; i < n; ++i) {
    double denom = Dot(planes[i].k, d);
    double num = planes[i].h - Dot(planes[i].k, o);
    if (std::fabs(denom) < kParallel) {
      // Parallel: inside only strictly (a ray in the plane of a face slides along it).
      if (num <= 0) return;
      continue;
    }
    double t = num / denom;
    if (denom < 0) {
      if (t > tin) {
        tin = t;
        nin = planes[i].k;
      }
    } else if (t < tout) {
      tout = t;
    }
  }
  if (tin == -kInf) return;  // the origin is inside: not an entry
  if (tin > tout + 1e-12) return;
  Offer(best, tin, Unit(nin), maxT, d, tag);
}

void RayBox(D3 o, D3 d, D3 c, const D3 axes[3], D3 half, double maxT, Entry& best, int tag) {
  Plane p[6];
  for (int i = 0; i < 3; ++i) {
    double ca = Dot(c, axes[i]);
    p[2 * i] = {axes[i], ca + half[i]};
    p[2 * i + 1] = {-axes[i], -(ca - half[i])};
  }
  RayConvex(o, d, p, 6, maxT, best, tag);
}

// Whether the ray comes within the box grown by r on every axis (a cheap first test).
bool RayNearBox(D3 o, D3 d, const Shape& box, double r, double maxT) {
  double t0 = -kInf, t1 = maxT;
  D3 f = o - box.a;
  for (int i = 0; i < 3; ++i) {
    double oi = Dot(f, box.axis[i]), di = Dot(d, box.axis[i]), h = box.half[i] + r;
    if (std::fabs(di) < kParallel) {
      if (oi < -h || oi > h) return false;
      continue;
    }
    double a = (-h - oi) / di, b = (h - oi) / di;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1 || t1 < -kEntryTolerance) return false;
  }
  return true;
}

bool RayMayEnterBefore(D3 d, D3 lo, D3 hi, double limit);

// A box grown by r: three boxes grown along one axis each, and capsules along the 12 edges.
void RayRoundedBox(D3 o, D3 d, const Shape& box, double r, double maxT, Entry& best, int tag) {
  if (r <= 0) {
    RayBox(o, d, box.a, box.axis, box.half, maxT, best, tag);
    return;
  }
  if (!RayNearBox(o, d, box, r, std::min(maxT, best.t))) return;
  for (int i = 0; i < 3; ++i) {
    D3 h = box.half;
    if (i == 0) h.x += r;
    if (i == 1) h.y += r;
    if (i == 2) h.z += r;
    RayBox(o, d, box.a, box.axis, h, maxT, best, tag);
  }
  const Corners corners(box);
  if (!tFirstTests) {
    for (int i = 0; i < 12; ++i) {
      D3 e0, e1;
      corners.Edge(i, e0, e1);
      RayCapsule(o, d, e0, e1, r, maxT, best, tag);
    }
    return;
  }
  // The four edges along the first axis end at every corner once: the others' end spheres would
  // only offer their entries again, which never win a second time. An edge whose capsule the ray
  // cannot enter before the nearest entry so far offers nothing (nor do its end spheres later).
  const D3 grow{r, r, r};
  for (int i = 0; i < 12; ++i) {
    D3 e0, e1;
    corners.Edge(i, e0, e1);
    if (!RayMayEnterBefore(d, MinD(e0, e1) - o - grow, MaxD(e0, e1) - o + grow, std::min(maxT, best.t))) continue;
    if (i < 4) {
      RaySphere(o, d, e0, r, maxT, best, tag);
      RaySphere(o, d, e1, r, maxT, best, tag);
    }
    RayCylinder(o, d, e0, e1, r, maxT, best, tag);
  }
}

// The parallelogram p0 + a*u + b*v (a, b in [0, 1]) thickened by r on both sides. Its rims are
// left to the capsules the caller adds.
void RayPrism(D3 o, D3 d, D3 p0, D3 u, D3 v, double r, double maxT, Entry& best, int tag) {
  D3 n = Cross(u, v);
  double nl = Len(n);
  if (nl <= 1e-9 * std::max(1e-12, Len(u) * Len(v))) return;
  n = n / nl;
  D3 c = p0 + (u + v) * 0.5;
  Plane p[6];
  p[0] = {n, Dot(n, c) + r};
  p[1] = {-n, -Dot(n, c) + r};
  D3 wu = Unit(Cross(n, u));  // perpendicular to u within the plane
  D3 wv = Unit(Cross(n, v));
  if (Dot(wu, v) < 0) wu = -wu;
  if (Dot(wv, u) < 0) wv = -wv;
  // Sides through p0 (outward -w) and through the opposite edge (outward +w).
  p[2] = {-wu, -Dot(wu, p0)};
  p[3] = {wu, Dot(wu, p0 + v)};
  p[4] = {-wv, -Dot(wv, p0)};
  p[5] = {wv, Dot(wv, p0 + u)};
  RayConvex(o, d, p, 6, maxT, best, tag);
}

bool IsBox(const Shape& s) { return s.kind == CoreKind::Box; }

void SegmentEnds(const Shape& s, D3& p0, D3& p1) {
  p0 = s.a;
  p1 = s.kind == CoreKind::Segment ? s.b : s.a;
}


// Whether one of the box's own axes keeps the core of `s` (a point or a segment) clear of the box
// by more than `clearance`, with room to spare: then the exact tests find them farther apart than
// that too. A cheap first test ahead of the closest-point searches; only a clear answer counts.
bool BoxAxisClears(const Shape& box, const Shape& s, double clearance) {
  D3 p0, p1;
  SegmentEnds(s, p0, p1);
  const D3 l0 = ToLocal(box, p0), l1 = ToLocal(box, p1);
  for (int i = 0; i < 3; ++i) {
    const double lo = std::min(l0[i], l1[i]), hi = std::max(l0[i], l1[i]);
    const double reach = box.half[i] + clearance;
    const double spare = kFirstTestSpare * (1 + reach + std::max(std::fabs(lo), std::fabs(hi)));
    if (lo > reach + spare || hi < -reach - spare) return true;
  }
  return false;
}

// The first test of a swept segment against a box: whether the ray comes within the box that holds
// every piece of (box - segment) grown by r, with room to spare. When it does not, no piece is
// entered and the pieces need not be tried.
bool RayNearSweptBox(D3 d, double maxT, const Shape& box, D3 a0, D3 a1, double r) {
  Shape held = box;
  held.a = box.a - (a0 + a1) * 0.5;
  const D3 along = a1 - a0;
  double size = 1 + Len(held.a) + maxT + r;
  for (int i = 0; i < 3; ++i) size += box.half[i] + std::fabs(Dot(along, box.axis[i]));
  const double spare = kFirstTestSpare * size;
  held.half = {box.half.x + std::fabs(Dot(along, box.axis[0])) * 0.5 + spare,
               box.half.y + std::fabs(Dot(along, box.axis[1])) * 0.5 + spare,
               box.half.z + std::fabs(Dot(along, box.axis[2])) * 0.5 + spare};
  return RayNearBox(D3{}, d, held, r, maxT);
}

// Whether the ray from the origin along d may enter a piece held in the world box lo..hi (grown by
// room to spare) before `limit`: when not, the piece cannot offer a nearer entry and need not be tried.
bool RayMayEnterBefore(D3 d, D3 lo, D3 hi, double limit) {
  const double spare =
      kFirstTestSpare * (1 + limit + std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z), std::fabs(hi.x),
                                               std::fabs(hi.y), std::fabs(hi.z)}));
  double t0 = -kInf, t1 = limit + spare;
  for (int i = 0; i < 3; ++i) {
    const double l = lo[i] - spare, h = hi[i] + spare, di = d[i];
    if (std::fabs(di) < kParallel) {
      if (l > 0 || h < 0) return false;
      continue;
    }
    double a = l / di, b = h / di;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1 || t1 < -kEntryTolerance - spare) return false;
  }
  return true;
}

// The first entry of the ray from the origin along d into (t - s) grown by the radii.
// Tags tell box-box contacts apart: 0..7 a corner of s, 8..15 a corner of t, 16+ an edge pair.
// `firstTests` lets a segment against a box skip its pieces when the ray misses them all clearly
// (the answer is the same; off for the tests that show it).
Entry FirstEntry(const Shape& s, D3 d, double maxT, const Shape& t, bool firstTests) {
  Entry best;
  double R = s.radius + t.radius;
  D3 zero{};
  if (!IsBox(s)) {
    D3 a0, a1;
    SegmentEnds(s, a0, a1);
    bool seg = s.kind == CoreKind::Segment && Len2(a1 - a0) > 0;
    if (t.kind == CoreKind::Point) {
      if (seg) RayCapsule(zero, d, t.a - a0, t.a - a1, R, maxT, best, 0);
      else RaySphere(zero, d, t.a - a0, R, maxT, best, 0);
    } else if (t.kind == CoreKind::Segment) {
      if (!seg) {
        RayCapsule(zero, d, t.a - a0, t.b - a0, R, maxT, best, 0);
      } else {
        RayPrism(zero, d, t.a - a0, t.b - t.a, a0 - a1, R, maxT, best, 0);
        RayCapsule(zero, d, t.a - a0, t.a - a1, R, maxT, best, 0);
        RayCapsule(zero, d, t.b - a0, t.b - a1, R, maxT, best, 0);
        RayCapsule(zero, d, t.a - a0, t.b - a0, R, maxT, best, 0);
        RayCapsule(zero, d, t.a - a1, t.b - a1, R, maxT, best, 0);
      }
    } else {
      if (seg && firstTests && !RayNearSweptBox(d, maxT, t, a0, a1, R)) return best;
      Shape moved = t;
      moved.a = t.a - a0;
      RayRoundedBox(zero, d, moved, R, maxT, best, 0);
      if (seg) {
        moved.a = t.a - a1;
        RayRoundedBox(zero, d, moved, R, maxT, best, 0);
        const D3 grow{R, R, R};
        const Corners corners(t);
        for (int i = 0; i < 8; ++i) {
          D3 v = corners.at[i];
          const D3 p = v - a0, q = v - a1;
          if (firstTests && !RayMayEnterBefore(d, MinD(p, q) - grow, MaxD(p, q) + grow, std::min(maxT, best.t)))
            continue;
          RayCapsule(zero, d, p, q, R, maxT, best, 0);
        }
        for (int i = 0; i < 12; ++i) {
          D3 e0, e1;
          corners.Edge(i, e0, e1);
          if (firstTests) {
            const D3 p = e0 - a0, q = e1 - a0, u = e0 - a1, v = e1 - a1;
            if (!RayMayEnterBefore(d, MinD(MinD(p, q), MinD(u, v)) - grow, MaxD(MaxD(p, q), MaxD(u, v)) + grow,
                                   std::min(maxT, best.t)))
              continue;
          }
          RayPrism(zero, d, e0 - a0, e1 - e0, a0 - a1, R, maxT, best, 0);
        }
      }
    }
    return best;
  }
  if (!IsBox(t)) {
    // Mirror: s moving along d against t is t moving along -d against s.
    Entry e = FirstEntry(t, -d, maxT, s, firstTests);
    if (e.tag >= 0) e.normal = -e.normal;
    return e;
  }
  // Box against box.
  const Corners sCorners(s), tCorners(t);
  for (int i = 0; i < 8; ++i) {
    D3 v = sCorners.at[i];
    RayBox(zero, d, t.a - v, t.axis, t.half, maxT, best, i);
  }
  for (int j = 0; j < 8; ++j) {
    D3 w = tCorners.at[j];
    RayBox(zero, d, w - s.a, s.axis, s.half, maxT, best, 8 + j);
  }
  for (int i = 0; i < 12; ++i) {
    D3 a0, a1;
    sCorners.Edge(i, a0, a1);
    for (int j = 0; j < 12; ++j) {
      D3 b0, b1;
      tCorners.Edge(j, b0, b1);
      RayPrism(zero, d, b0 - a0, b1 - b0, a0 - a1, 0, maxT, best, 16 + i * 12 + j);
    }
  }
  return best;
}

Shape Moved(const Shape& s, D3 by) {
  Shape m = s;
  m.a += by;
  m.b += by;
  return m;
}

D3 ContactPoint(const Shape& moved, const Shape& t, D3 normal, int tag) {
  if (IsBox(moved) && IsBox(t)) {
    // Faces or edges resting on each other: the middle of the corners that touch.
    D3 sum;
    int n = 0;
    for (int i = 0; i < 8; ++i) {
      D3 v = moved.BoxCorner(i);
      D3 w = t.BoxCorner(i);
      for (auto [p, other] : {std::pair{v, &t}, std::pair{w, &moved}}) {
        if (Len(ClosestOnBox(*other, p) - p) > 1e-6) continue;
        sum += p;
        ++n;
      }
    }
    if (n > 0) return sum / n;
    if (tag >= 16) {
      int i = (tag - 16) / 12, j = (tag - 16) % 12;
      D3 a0, a1, b0, b1, ca, cb;
      Corners(moved).Edge(i, a0, a1);
      Corners(t).Edge(j, b0, b1);
      ClosestSegmentSegment(a0, a1, b0, b1, ca, cb);
      return cb;
    }
  }
  if (IsBox(moved)) {
    // A sphere or capsule touched by a moving box: its core point nearest to the box.
    D3 ps, pt;
    CoreDistance(moved, t, ps, pt);
    return pt + normal * t.radius;
  }
  D3 ps, pt;
  CoreDistance(moved, t, ps, pt);
  return pt + normal * t.radius;
}

}  // namespace

// ---- Shapes ----

Shape Shape::Sphere(D3 c, double r) {
  Shape s;
  s.kind = CoreKind::Point;
  s.a = s.b = c;
  s.radius = r;
  return s;
}

Shape Shape::Capsule(D3 p0, D3 p1, double r) {
  Shape s;
  s.kind = Len2(p1 - p0) > 0 ? CoreKind::Segment : CoreKind::Point;
  s.a = p0;
  s.b = p1;
  s.radius = r;
  return s;
}

Shape Shape::Box(D3 c, const D3 axes[3], D3 halfExtents) {
  Shape s;
  s.kind = CoreKind::Box;
  s.a = s.b = c;
  for (int i = 0; i < 3; ++i) s.axis[i] = axes[i];
  s.half = halfExtents;
  return s;
}

Aabb Shape::Bounds() const {
  if (kind == CoreKind::Box) {
    D3 e;
    for (int i = 0; i < 3; ++i) {
      D3 ax = axis[i] * half[i];
      e += D3{std::fabs(ax.x), std::fabs(ax.y), std::fabs(ax.z)};
    }
    return {a - e, a + e};
  }
  D3 r{radius, radius, radius};
  D3 e = kind == CoreKind::Segment ? b : a;
  return {MinD(a, e) - r, MaxD(a, e) + r};
}

D3 Shape::BoxCorner(int i) const {
  D3 l{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
  return FromLocal(*this, l);
}

// ---- Queries ----

double ClosestSegmentSegment(D3 p0, D3 p1, D3 q0, D3 q1, D3& cp, D3& cq) {
  D3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  double a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
  double s = 0, t = 0;
  if (a <= 0 && e <= 0) {
    cp = p0;
    cq = q0;
    return Len(cp - cq);
  }
  if (a <= 0) {
    t = std::clamp(f / e, 0.0, 1.0);
  } else {
    double c = Dot(d1, r);
    if (e <= 0) {
      s = std::clamp(-c / a, 0.0, 1.0);
    } else {
      double b = Dot(d1, d2);
      double denom = a * e - b * b;
      s = denom > 1e-18 * a * e ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0, 1.0);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0, 1.0);
      }
    }
  }
  cp = p0 + d1 * s;
  cq = q0 + d2 * t;
  return Len(cp - cq);
}

namespace {

// A box and a point or segment core that one of the box's axes holds farther apart than `clearance`.
bool ClearOfBox(const Shape& s, const Shape& t, double clearance) {
  if (IsBox(t) == IsBox(s)) return false;
  return IsBox(t) ? BoxAxisClears(t, s, clearance) : BoxAxisClears(s, t, clearance);
}

bool OverlapsWith(const Shape& s, const Shape& t, bool firstTests) {
  if (IsBox(s) && IsBox(t)) {
    if (firstTests) return !BoxesSeparate(s, t);
    D3 dir;
    return SatOverlap(s, t, dir) >= 0;
  }
  if (firstTests && ClearOfBox(s, t, s.radius + t.radius)) return false;
  D3 ps, pt;
  return CoreDistance(s, t, ps, pt) <= s.radius + t.radius;
}

// Whether the start pose penetrates (Gap below the touch tolerance); a core clearly farther from a
// box than both radii does not.
bool StartsInside(const Shape& s, const Shape& t, bool firstTests) {
  if (firstTests && ClearOfBox(s, t, s.radius + t.radius)) return false;
  return Gap(s, t) < -kTouchTolerance;
}

}  // namespace

bool Overlaps(const Shape& s, const Shape& t) { return OverlapsWith(s, t, true); }

double Gap(const Shape& s, const Shape& t) {
  double R = s.radius + t.radius;
  if (IsBox(s) && IsBox(t)) {
    D3 dir;
    return -SatOverlap(s, t, dir);
  }
  D3 ps, pt;
  double dist = CoreDistance(s, t, ps, pt);
  if (dist > 0) return dist - R;
  if (IsBox(t) || IsBox(s)) {
    const Shape& box = IsBox(t) ? t : s;
    const Shape& other = IsBox(t) ? s : t;
    if (other.kind == CoreKind::Point) return -(R + std::max(0.0, InsideDepth(box, other.a)));
    D3 dir;
    Shape core = other;
    core.radius = 0;
    return -(R + std::max(0.0, SatOverlap(core, box, dir)));
  }
  return -R;
}

D3 ClosestPoint(const Shape& s, D3 p) {
  if (IsBox(s)) return ClosestOnBox(s, p);
  D3 c = s.kind == CoreKind::Segment ? ClosestOnSegment(s.a, s.b, p) : s.a;
  D3 off = p - c;
  double l = Len(off);
  if (l <= s.radius) return p;
  return c + off * (s.radius / l);
}

bool Penetration(const Shape& s, const Shape& t, D3& direction, double& depth) {
  double R = s.radius + t.radius;
  if (IsBox(s) && IsBox(t)) {
    double o = SatOverlap(s, t, direction);
    if (o <= 0) return false;
    depth = o;
    return true;
  }
  if (IsBox(s)) {
    if (!Penetration(t, s, direction, depth)) return false;
    direction = -direction;
    return true;
  }
  D3 ps, pt;
  double dist = CoreDistance(s, t, ps, pt);
  if (dist >= R) return false;
  if (dist > 1e-12) {
    direction = (ps - pt) / dist;
    depth = R - dist;
    return true;
  }
  if (IsBox(t)) {
    // The core reaches into the box: the least push along the separating axes.
    double o = SatOverlap(s, t, direction);
    if (o <= 0) return false;
    depth = o;
    return true;
  }
  // Cores cross: push across both of them.
  D3 u = s.kind == CoreKind::Segment ? s.b - s.a : D3{};
  D3 v = t.kind == CoreKind::Segment ? t.b - t.a : D3{};
  D3 n = Cross(u, v);
  if (Len2(n) <= 1e-18) {
    // Parallel or point cores: the perpendicular of the axis nearest to up.
    D3 axis = Unit(Len2(u) > 0 ? u : v);
    D3 up{0, 1, 0};
    n = up - axis * Dot(up, axis);
    if (Len2(n) <= 1e-12) n = D3{1, 0, 0} - axis * axis.x;
  }
  n = Unit(n);
  if (Dot(n, s.Center() - t.Center()) < 0) n = -n;
  direction = n;
  depth = R;
  return true;
}

namespace {

double Component(D3 v, int k);

// A box whose axes each lie along a world axis (turned by quarter turns, within rounding), with
// its half extents along the world axes.
bool AlignedHalf(const Shape& s, D3& half, AxisMap& toWorld) {
  constexpr double kRound = 1e-6;  // a quarter turn in single precision
  if (s.kind != CoreKind::Box || s.radius != 0) return false;
  double h[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    int along = -1;
    for (int j = 0; j < 3; ++j) {
      const double c = std::abs(Component(s.axis[i], j));
      if (std::abs(c - 1) <= kRound) {
        if (along >= 0) return false;
        along = j;
      } else if (c > kRound) {
        return false;
      }
    }
    if (along < 0) return false;
    h[along] += Component(s.half, i);
    toWorld.along[i] = along;
    toWorld.sign[i] = Component(s.axis[i], along) < 0 ? -1.0 : 1.0;
  }
  half = {h[0], h[1], h[2]};
  return half.x > 0 && half.y > 0 && half.z > 0;
}

// Len(v) <= limit, with the root taken only where the squares cannot tell (a corner inside the
// other box is off by exactly zero).
[[gnu::always_inline]] inline bool Within(D3 v, double limit) {
  const double l2 = Len2(v), limit2 = limit * limit;
  if (l2 <= 0.5 * limit2) return true;
  if (l2 > 2 * limit2) return false;
  return Len(v) <= limit;
}

// The corners of such a box (a bit each, in BoxCorner's numbering) that lie, as if its axes lay
// exactly along the world's, within `slack` of the world-axis box at `centre` with `half`.
[[gnu::always_inline]] inline unsigned CornersNear(const Shape& s, const AxisMap& toWorld, D3 centre, D3 half, double slack) {
  // Each own axis moves exactly one world coordinate: a corner is near when each of its three
  // coordinates is.
  bool near[3][2];
  for (int j = 0; j < 3; ++j) {
    const int m = toWorld.along[j];
    for (int high = 0; high < 2; ++high) {
      const double l = high ? Component(s.half, j) : -Component(s.half, j);
      const double p = Component(s.a, m) + toWorld.sign[j] * l;
      near[j][high] = std::abs(p - Component(centre, m)) <= Component(half, m) + slack;
    }
  }
  unsigned corners = 0;
  for (int i = 0; i < 8; ++i)
    if (near[0][i & 1] && near[1][(i >> 1) & 1] && near[2][(i >> 2) & 1]) corners |= 1u << i;
  return corners;
}

double Component(D3 v, int k) { return k == 0 ? v.x : k == 1 ? v.y : v.z; }

// Two boxes along the world axes, the motion along a world axis, clearly apart along it and clearly
// overlapping across it: the entry is the gap along the axis, through the face against the motion.
// Every closer case (touching, grazing, edges, a gap at the distance limit) is left to the
// general sweep: false then, and `decided` unset.
using aligned::kClear;

// The part of the shortcut below that needs no contact point: Unknown where it leaves the sweep
// to the general one, Miss where it decides on no hit, and Hit for a clear entry at `gap` along
// axis `k`; the contact point is still to be found then, and without one the general sweep decides.
struct AlignedEntry {
  AlignedSweep outcome = AlignedSweep::Unknown;
  int k = -1;
  double gap = 0;
};

[[gnu::always_inline]] inline AlignedEntry EnterAligned(const Shape& s, const AxisBox& sBox, D3 d, double maxDistance,
                                                        const Shape& t, const AxisBox& tBox) {
  AlignedEntry e;
  if (!sBox.aligned || !tBox.aligned) return e;
  const D3 sh = sBox.half, th = tBox.half;
  int k = -1;
  for (int i = 0; i < 3; ++i)
    if (Component(d, i) != 0) {
      if (k >= 0) return e;
      k = i;
    }
  if (k < 0 || std::abs(Component(d, k)) != 1) return e;
  const double sign = Component(d, k);
  for (int i = 0; i < 3; ++i) {
    if (i == k) continue;
    const AlignedSweep across =
        aligned::Across(Component(s.a, i) - Component(sh, i), Component(s.a, i) + Component(sh, i),
                        Component(t.a, i) - Component(th, i), Component(t.a, i) + Component(th, i));
    if (across != AlignedSweep::Hit) {
      e.outcome = across;
      return e;
    }
  }
  const double sFront = Component(s.a, k) + sign * Component(sh, k);
  const double tFace = Component(t.a, k) - sign * Component(th, k);
  const double gap = (tFace - sFront) * sign;
  e.outcome = aligned::Along(gap, maxDistance);
  if (e.outcome == AlignedSweep::Unknown) return e;
  e.k = k;
  e.gap = gap;
  return e;
}

bool SweepAlignedBoxes(const Shape& s, const AxisBox& sBox, D3 d, double maxDistance, const Shape& t,
                       const AxisBox& tBox, SweepHit& hit, bool& decided) {
  const AlignedEntry entry = EnterAligned(s, sBox, d, maxDistance, t, tBox);
  decided = entry.outcome != AlignedSweep::Unknown;
  if (entry.outcome != AlignedSweep::Hit) return false;
  const D3 sh = sBox.half, th = tBox.half;
  const AxisMap& sMap = sBox.toWorld;
  const AxisMap& tMap = tBox.toWorld;
  const int k = entry.k;
  const double sign = Component(d, k), gap = entry.gap;
  D3 normal;
  (k == 0 ? normal.x : k == 1 ? normal.y : normal.z) = -sign;
  // The contact point is the middle of the corners that touch; without one (crossed faces) the
  // general sweep decides.
  const Shape moved = Moved(s, d * gap);
  // A corner clearly outside the other box's world-axis extent (by more than the turned axes'
  // rounding can move corners and faces, tested on the corner as if unturned) is not tested
  // further: most corners of a hit are.
  auto size = [](D3 v) { return std::abs(v.x) + std::abs(v.y) + std::abs(v.z); };
  const double slack = 1e-4 + 1e-5 * (size(sh) + size(th) + size(moved.a) + size(t.a));
  const unsigned sNear = CornersNear(moved, sMap, t.a, th, slack), tNear = CornersNear(t, tMap, moved.a, sh, slack);
  D3 sum;
  int n = 0;
  for (int i = 0; i < 8; ++i) {
    if (sNear & (1u << i)) {
      const D3 v = moved.BoxCorner(i);
      if (Within(ClosestOnBox(t, v) - v, 1e-6)) sum += v, ++n;
    }
    if (tNear & (1u << i)) {
      const D3 w = t.BoxCorner(i);
      if (Within(ClosestOnBox(moved, w) - w, 1e-6)) sum += w, ++n;
    }
  }
  if (n == 0) {
    decided = false;
    return false;
  }
  hit.distance = gap;
  hit.normal = normal;
  hit.point = sum / n;
  hit.startedInside = false;
  return true;
}

}  // namespace

AlignedSweep ClassifyAlignedSweep(const Shape& s, const AxisBox& sBox, D3 d, double maxDistance, const Shape& t,
                                  const AxisBox& tBox) {
  const AlignedEntry entry = EnterAligned(s, sBox, d, maxDistance < 0 ? 0 : maxDistance, t, tBox);
  if (entry.outcome != AlignedSweep::Hit) return entry.outcome;
  // A hit only where the contact is sure to be found: a corner of the moving box's front face lies
  // inside the other's face, clear of its edges, so no crossing of faces leaves the point to the
  // general sweep.
  for (int i = 0; i < 3; ++i) {
    if (i == entry.k) continue;
    const double sLo = Component(s.a, i) - Component(sBox.half, i), sHi = Component(s.a, i) + Component(sBox.half, i);
    const double tLo = Component(t.a, i) - Component(tBox.half, i), tHi = Component(t.a, i) + Component(tBox.half, i);
    if (!aligned::EndClearlyInside(sLo, sHi, tLo, tHi)) return AlignedSweep::Unknown;
  }
  return AlignedSweep::Hit;
}

AxisBox AxisBoxOf(const Shape& s) {
  AxisBox box;
  // An unturned box (every cast of the level grid) has exactly the world's axes: no search.
  const D3* a = s.axis;
  if (s.kind == CoreKind::Box && s.radius == 0 && a[0].x == 1 && a[0].y == 0 && a[0].z == 0 && a[1].x == 0 &&
      a[1].y == 1 && a[1].z == 0 && a[2].x == 0 && a[2].y == 0 && a[2].z == 1) {
    box.half = s.half;
    box.aligned = s.half.x > 0 && s.half.y > 0 && s.half.z > 0;
    return box;
  }
  box.aligned = AlignedHalf(s, box.half, box.toWorld);
  return box;
}

bool Sweep(const Shape& s, D3 d, double maxDistance, const Shape& t, SweepHit& hit) {
  return Sweep(s, AxisBoxOf(s), d, maxDistance, t, AxisBoxOf(t), hit);
}

bool Sweep(const Shape& s, const AxisBox& sBox, D3 d, double maxDistance, const Shape& t, const AxisBox& tBox,
           SweepHit& hit) {
  bool decided = false;
  const bool quick = SweepAlignedBoxes(s, sBox, d, maxDistance < 0 ? 0 : maxDistance, t, tBox, hit, decided);
  if (decided) return quick;
  return SweepExact(s, d, maxDistance, t, hit);
}

namespace {

bool SweepExactWith(const Shape& s, D3 d, double maxDistance, const Shape& t, SweepHit& hit, bool firstTests) {
  if (maxDistance < 0) maxDistance = 0;
  if (StartsInside(s, t, firstTests)) {
    hit = {};
    hit.startedInside = true;
    return true;
  }
  Entry e = FirstEntry(s, d, maxDistance, t, firstTests);
  if (e.tag < 0) return false;
  hit.distance = std::max(0.0, e.t);
  hit.normal = e.normal;
  hit.point = ContactPoint(Moved(s, d * hit.distance), t, e.normal, e.tag);
  hit.startedInside = false;
  return true;
}

}  // namespace

bool SweepExact(const Shape& s, D3 d, double maxDistance, const Shape& t, SweepHit& hit) {
  return SweepExactWith(s, d, maxDistance, t, hit, true);
}

namespace unpruned {

namespace {

// The first tests off for the scope of one query (on this thread).
struct NoFirstTests {
  NoFirstTests() { tFirstTests = false; }
  ~NoFirstTests() { tFirstTests = true; }
  NoFirstTests(const NoFirstTests&) = delete;
  NoFirstTests& operator=(const NoFirstTests&) = delete;
};

}  // namespace

bool Overlaps(const Shape& s, const Shape& t) {
  const NoFirstTests off;
  return OverlapsWith(s, t, false);
}

bool SweepExact(const Shape& s, D3 d, double maxDistance, const Shape& t, SweepHit& hit) {
  const NoFirstTests off;
  return SweepExactWith(s, d, maxDistance, t, hit, false);
}

double Gap(const Shape& s, const Shape& t) {
  const NoFirstTests off;
  return geom::Gap(s, t);
}

}  // namespace unpruned

bool SweepMeets(const Shape& s, const AxisBox& sBox, D3 d, double maxDistance, const Shape& t, const AxisBox& tBox) {
  if (maxDistance < 0) maxDistance = 0;
  const AlignedSweep quick = ClassifyAlignedSweep(s, sBox, d, maxDistance, t, tBox);
  if (quick != AlignedSweep::Unknown) return quick == AlignedSweep::Hit;
  // Along a world axis the motion does not follow, bounds clearly apart stay apart (a body
  // cast level over the floor it stands on, or past a wall beside its way).
  const Aabb sBounds = s.Bounds(), tBounds = t.Bounds();
  for (int k = 0; k < 3; ++k)
    if (Component(d, k) == 0 && (Component(tBounds.lo, k) - Component(sBounds.hi, k) > aligned::kClear ||
                                 Component(sBounds.lo, k) - Component(tBounds.hi, k) > aligned::kClear))
      return false;
  return StartsInside(s, t, true) || FirstEntry(s, d, maxDistance, t, true).tag >= 0;
}

bool RayCast(D3 origin, D3 d, double maxDistance, const Shape& t, SweepHit& hit) {
  Shape p = Shape::Sphere(origin, 0);
  if (!Sweep(p, d, maxDistance, t, hit)) return false;
  if (hit.startedInside) return false;
  hit.point = origin + d * hit.distance;
  return true;
}

}  // namespace engine::geom
