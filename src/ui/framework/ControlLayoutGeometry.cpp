/*
 * Does the arithmetic of placing HUD controls: it converts between side offsets and canvas
 * positions, keeps boxes on screen, tests shapes for overlap and searches for free places. The
 * functions hold no state and work on what the caller passes in. IsValid decides whether a control
 * may stand at a point, using Overlaps against the other controls and the resolved zones.
 * TryFindSettledCenter runs that test on rings of points around a drop. FindNeighbour is separate
 * and picks the next entry in a direction from a list of centres.
 */
#include "ui/framework/ControlLayoutGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace game {

using engine::Vec2;

// Side 1 measures x leftwards from the right edge: on a canvas 1000 wide an offset of 120 is x
// 880. ToOffset applies the same mirroring, so each undoes the other.
Vec2 ControlLayoutGeometry::ToHud(int side, Vec2 offset, float canvasWidth) {
  return side == 0 ? offset : Vec2{canvasWidth - offset.x, offset.y};
}

Vec2 ControlLayoutGeometry::ToOffset(int side, Vec2 hud, float canvasWidth) {
  return side == 0 ? hud : Vec2{canvasWidth - hud.x, hud.y};
}

int ControlLayoutGeometry::SideFor(float hudX, float canvasWidth, int previousSide) {
  const float half = canvasWidth / 2;
  // Exactly on the middle line the control keeps its side, so it does not flip there.
  return hudX < half ? 0 : (hudX > half ? 1 : previousSide);
}

float ControlLayoutGeometry::Round(float value) {
  // In single precision throughout, halves to even: the stored forms of every device agree.
  const float steps = value / StoragePrecision;
  // nearbyint follows the current rounding mode, so halves go to even only while that mode is the
  // default; std::round would move them away from zero.
  return std::nearbyint(steps) * StoragePrecision;
}

Vec2 ControlLayoutGeometry::ResolveDefault(const CatalogPlacement& placement, const ControlSafeAreaInsets& insets,
                                           float leftShift, float rightShift, float canvasWidth) {
  if (placement.side == 0) {
    // The distance from the edge grows by the inset and shrinks by the shift if that side shifts:
    // offset 100, inset 40 and shift 27 give 113.
    const float d = placement.offset.x + insets.left - (insets.leftShifts ? leftShift : 0.0f);
    return {d, placement.offset.y};
  }
  const float d = placement.offset.x + insets.right - (insets.rightShifts ? rightShift : 0.0f);
  return {canvasWidth - d, placement.offset.y};
}

Vec2 ControlLayoutGeometry::Snap(int side, Vec2 hud, float canvasWidth) {
  // Rounds the distance from the control's own edge, not the canvas x, because the offset is what
  // gets stored. On the right side the canvas x may therefore lie off the grid when the width
  // does.
  const float x = Round(ToOffset(side, hud, canvasWidth).x);
  return ToHud(side, {x, Round(hud.y)}, canvasWidth);
}

namespace {

// How far a span must move to lie in the area. With the area 0 to 100, a span from 90 to 130 moves
// by -30. A span as large as the area or larger is lined up with the low edge and may stick out at
// the high one.
float AxisShift(float low, float size, float areaMin, float areaSize) {
  const float high = low + size;
  if (size >= areaSize || low < areaMin) return areaMin - low;
  if (high > areaMin + areaSize) return areaMin + areaSize - high;
  return 0;
}

bool Unscaled(float scale) { return std::fabs(scale - 1.0f) < ControlLayoutGeometry::Epsilon; }

}  // namespace

// The box is tested but the reference point is moved, so a box that is off-centre keeps its place
// relative to the control.
Vec2 ControlLayoutGeometry::Clamp(Vec2 center, const LayoutBox& box, const engine::Rect& usable) {
  const float lowX = center.x + box.center.x - box.size.x / 2;
  const float lowY = center.y + box.center.y - box.size.y / 2;
  return {center.x + AxisShift(lowX, box.size.x, usable.x, usable.width),
          center.y + AxisShift(lowY, box.size.y, usable.y, usable.height)};
}

LayoutBox ControlLayoutGeometry::Scaled(const LayoutBox& box, float scale) {
  // Returning the input untouched keeps the authored numbers exact for a control at its normal
  // size.
  if (Unscaled(scale)) return box;
  // The centre scales too, since the control grows about its reference point.
  return {box.center * scale, box.size * scale};
}

LayoutShape ControlLayoutGeometry::Scaled(const LayoutShape& shape, float scale) {
  if (Unscaled(scale)) return shape;
  LayoutShape scaled;
  scaled.circles.reserve(shape.circles.size());
  for (const LayoutCircle& c : shape.circles) scaled.circles.push_back({c.center * scale, c.radius * scale});
  scaled.boxes.reserve(shape.boxes.size());
  for (const LayoutBox& b : shape.boxes) scaled.boxes.push_back(Scaled(b, scale));
  return scaled;
}

LayoutBox ControlLayoutGeometry::BoundsOf(const LayoutShape& shape) {
  // Without this an empty shape would return the inverted start values below as its bounds.
  if (shape.circles.empty() && shape.boxes.empty()) return {};
  float xMin = std::numeric_limits<float>::max(), yMin = xMin;
  // lowest() and not min(), which is the smallest positive float and would give a wrong maximum
  // for a shape lying wholly below zero.
  float xMax = std::numeric_limits<float>::lowest(), yMax = xMax;
  const auto add = [&](Vec2 center, Vec2 half) {
    xMin = std::min(xMin, center.x - half.x);
    yMin = std::min(yMin, center.y - half.y);
    xMax = std::max(xMax, center.x + half.x);
    yMax = std::max(yMax, center.y + half.y);
  };
  for (const LayoutCircle& c : shape.circles) add(c.center, {c.radius, c.radius});
  for (const LayoutBox& b : shape.boxes) add(b.center, b.size / 2);
  return {{(xMin + xMax) / 2, (yMin + yMax) / 2}, {xMax - xMin, yMax - yMin}};
}

std::vector<LayoutZoneInstance> ControlLayoutGeometry::ResolveZones(const ControlLayoutCatalog* catalog,
                                                                    Vec2 canvasSize) {
  std::vector<LayoutZoneInstance> zones;
  if (!catalog) return zones;
  zones.reserve(catalog->zones.size());
  for (const CatalogZone& zone : catalog->zones) zones.push_back(ResolveZone(zone, canvasSize));
  return zones;
}

LayoutZoneInstance ControlLayoutGeometry::ResolveZone(const CatalogZone& zone, Vec2 canvasSize) {
  LayoutZoneInstance resolved;
  resolved.name = zone.name;
  // On an 800 by 600 canvas, anchor (1, 1) with offset (-50, -40) gives (750, 560). The shape is
  // centred there, so its own centre stays zero.
  resolved.center = Vec2{canvasSize.x * zone.anchor.x, canvasSize.y * zone.anchor.y} + zone.offset;
  if (zone.kind == LayoutZoneKind::Circle) resolved.shape.circles.push_back({{}, zone.size.x / 2});
  else resolved.shape.boxes.push_back({{}, zone.size});
  return resolved;
}

bool ControlLayoutGeometry::CircleCircle(Vec2 a, float ra, Vec2 b, float rb) {
  // Taking Epsilon off lets shapes touch without colliding. The sign test is needed because
  // squaring a negative r would make it look like a reach.
  const float r = ra + rb - Epsilon;
  return r > 0 && (a - b).SqrMagnitude() < r * r;
}

bool ControlLayoutGeometry::CircleBox(Vec2 center, float radius, Vec2 boxCenter, Vec2 boxSize) {
  const float r = radius - Epsilon;
  if (r <= 0) return false;
  const Vec2 half = boxSize / 2;
  // The box's nearest point to the circle's centre; a centre inside the box is its own nearest
  // point, at distance zero. std::clamp needs a box size that is not negative.
  const Vec2 nearest{std::clamp(center.x, boxCenter.x - half.x, boxCenter.x + half.x),
                     std::clamp(center.y, boxCenter.y - half.y, boxCenter.y + half.y)};
  return (center - nearest).SqrMagnitude() < r * r;
}

bool ControlLayoutGeometry::BoxBox(Vec2 a, Vec2 sizeA, Vec2 b, Vec2 sizeB) {
  // The length shared along each axis, negative when the boxes are apart; both must exceed
  // Epsilon.
  const float width = std::min(a.x + sizeA.x / 2, b.x + sizeB.x / 2) - std::max(a.x - sizeA.x / 2, b.x - sizeB.x / 2);
  const float height = std::min(a.y + sizeA.y / 2, b.y + sizeB.y / 2) - std::max(a.y - sizeA.y / 2, b.y - sizeB.y / 2);
  return width > Epsilon && height > Epsilon;
}

bool ControlLayoutGeometry::Overlaps(const LayoutShape& a, Vec2 centerA, const LayoutShape& b, Vec2 centerB) {
  for (const LayoutCircle& ca : a.circles)
    for (const LayoutCircle& cb : b.circles)
      if (CircleCircle(centerA + ca.center, ca.radius, centerB + cb.center, cb.radius)) return true;
  for (const LayoutCircle& ca : a.circles)
    for (const LayoutBox& bb : b.boxes)
      if (CircleBox(centerA + ca.center, ca.radius, centerB + bb.center, bb.size)) return true;
  // Same test with the roles swapped, as CircleBox takes the circle first.
  for (const LayoutBox& ba : a.boxes)
    for (const LayoutCircle& cb : b.circles)
      if (CircleBox(centerB + cb.center, cb.radius, centerA + ba.center, ba.size)) return true;
  for (const LayoutBox& ba : a.boxes)
    for (const LayoutBox& bb : b.boxes)
      if (BoxBox(centerA + ba.center, ba.size, centerB + bb.center, bb.size)) return true;
  return false;
}

bool ControlLayoutGeometry::IsAtDefault(Vec2 center, Vec2 resolvedDefault) {
  return std::fabs(center.x - resolvedDefault.x) <= DefaultTolerance &&
         std::fabs(center.y - resolvedDefault.y) <= DefaultTolerance;
}

bool ControlLayoutGeometry::IsValid(int index, Vec2 candidate, const std::vector<LayoutItemState>& items,
                                    const std::vector<LayoutZoneInstance>& zones) {
  if (index < 0 || index >= static_cast<int>(items.size())) return false;
  const LayoutItemState& item = items[static_cast<std::size_t>(index)];
  if (item.hidden) return true;
  // The movement control may lie over other controls and they over it.
  if (!item.isMovement) {
    // Runs before the exemption for the default place, so a control at its default is still
    // refused when it overlaps another shown one. Its own entry is skipped, or its old position
    // would block small moves.
    for (std::size_t i = 0; i < items.size(); ++i) {
      const LayoutItemState& other = items[i];
      if (static_cast<int>(i) == index || other.hidden || other.isMovement) continue;
      if (Overlaps(item.shape, candidate, other.shape, other.center)) return false;
    }
  }
  // The authored default at the authored size is always allowed, also on a zone.
  if (!item.IsResized() && IsAtDefault(candidate, item.resolvedDefault)) return true;
  // The movement control comes here too: it may cover controls but not zones.
  for (const LayoutZoneInstance& zone : zones)
    if (Overlaps(item.shape, candidate, zone.shape, zone.center)) return false;
  return true;
}

// The drop point itself is not tested, so the caller should have found it invalid. On false,
// `settled` is the drop point.
bool ControlLayoutGeometry::TryFindSettledCenter(int index, Vec2 dropped, Vec2 dragStart, const PlaceFunction& place,
                                                 const std::vector<LayoutItemState>& items,
                                                 const std::vector<LayoutZoneInstance>& zones, Vec2& settled) {
  settled = dropped;
  float bestCost = std::numeric_limits<float>::max();
  int firstHitRadius = 0;
  for (int r = SettleStep; r <= SettleRadius; r += SettleStep) {
    // The first ring with a hit need not hold the cheapest place, as the cost also counts the
    // distance from the drag path. After a hit at radius 20, rings up to 31 are still tried.
    if (firstHitRadius > 0 && r > 1.5f * static_cast<float>(firstHitRadius) + 1) return true;
    // About one point per unit of circumference: radius 10 gives 63 points, and very small rings
    // get 8.
    const int n = std::max(8, static_cast<int>(std::ceil(2 * std::numbers::pi * r)));
    for (int k = 0; k < n; ++k) {
      const double theta = 2 * std::numbers::pi * k / n;
      const Vec2 raw = dropped + Vec2{static_cast<float>(std::cos(theta)), static_cast<float>(std::sin(theta))} *
                                     static_cast<float>(r);
      // Test and cost use the adjusted point, because that is the one returned.
      const Vec2 candidate = place ? place(raw) : raw;
      if (!IsValid(index, candidate, items, zones)) continue;
      const float cost = (candidate - dropped).Magnitude() +
                         SettlePathWeight * DistanceToSegment(candidate, dragStart, dropped);
      if (cost < bestCost) {
        settled = candidate;
        bestCost = cost;
      }
      if (firstHitRadius == 0) firstHitRadius = r;
    }
  }
  return firstHitRadius > 0;
}

float ControlLayoutGeometry::DistanceToSegment(Vec2 point, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float lengthSquared = ab.SqrMagnitude();
  // A drag that went nowhere has no direction, and dividing by its length would fail.
  if (lengthSquared < Epsilon) return (point - a).Magnitude();
  // Clamping measures to the nearer end outside the segment: from (0, 0) to (10, 0), the point
  // (13, 4) is 5 away.
  const float t = std::clamp(Vec2::Dot(point - a, ab) / lengthSquared, 0.0f, 1.0f);
  return (point - (a + ab * t)).Magnitude();
}

int ControlLayoutGeometry::FindNeighbour(int from, const std::vector<Vec2>& centers, const std::vector<bool>* enabled,
                                         Vec2 direction) {
  if (from < 0 || from >= static_cast<int>(centers.size())) return -1;
  const bool forward = direction.y < 0 || direction.x > 0;  // down or right: the next index
  int sameCenter = -1, best = -1;
  float bestScore = std::numeric_limits<float>::max();
  for (int i = 0; i < static_cast<int>(centers.size()); ++i) {
    if (i == from) continue;
    // A null list enables every entry; a list that is too short disables those beyond its end.
    if (enabled && (static_cast<std::size_t>(i) >= enabled->size() || !(*enabled)[static_cast<std::size_t>(i)])) continue;
    const Vec2 d = centers[static_cast<std::size_t>(i)] - centers[static_cast<std::size_t>(from)];
    // Entries on the same spot have no direction between them, so they are stepped through by
    // index, up or down. At the end of such a stack the search falls back to the best other entry.
    if (d.SqrMagnitude() < 0.000001f) {
      if (forward && i > from && (sameCenter < 0 || i < sameCenter)) sameCenter = i;
      if (!forward && i < from && (sameCenter < 0 || i > sameCenter)) sameCenter = i;
      continue;
    }
    const float along = Vec2::Dot(direction, d);
    if (along <= Epsilon) continue;
    // Sideways distance counts double: going right, an entry at (10, 0) scores 10 and beats one at
    // (4, 4), which scores 12.
    const float score = along + 2 * std::fabs(direction.x * d.y - direction.y * d.x);
    // Near ties keep the lower index, so the choice does not hang on rounding noise.
    if (score < bestScore - Epsilon) {
      best = i;
      bestScore = score;
    }
  }
  return sameCenter >= 0 ? sameCenter : best;
}

}  // namespace game
