#pragma once
// Every numeric rule of the movable HUD layout, as pure functions: stored offsets and HUD space,
// rounding to the stored precision, default places with the safe-area insets, clamping, scaled
// shapes and their overlaps, where a control may stand, the settle search after a drop and the
// neighbour in a direction. HUD space: canvas units from the canvas's bottom-left corner, y up.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "ui/framework/ControlLayoutCatalog.h"
#include "ui/framework/ControlSafeArea.h"

namespace game {

// A catalogue zone resolved for one HUD size.
struct LayoutZoneInstance {
  std::string name;
  LayoutShape shape;
  engine::Vec2 center{};
};

// One editor entry as the validity rules see it; shape and extent already scaled.
struct LayoutItemState {
  std::string id;
  bool isMovement = false;
  bool hidden = false;
  LayoutShape shape;
  engine::Vec2 extent{};
  engine::Vec2 center{};
  engine::Vec2 resolvedDefault{};
  float scale = 0;
  bool IsResized() const { return scale > 0 && std::fabs(scale - 1.0f) > 0.001f; }
};

class ControlLayoutGeometry {
 public:
  ControlLayoutGeometry() = delete;

  static constexpr float Epsilon = 0.001f;
  static constexpr float DefaultTolerance = 0.5f;
  static constexpr float StoragePrecision = 0.1f;
  static constexpr int SettleRadius = 120;
  static constexpr int SettleStep = 1;
  static constexpr float SettlePathWeight = 0.35f;

  static engine::Vec2 ToHud(int side, engine::Vec2 offset, float canvasWidth);
  static engine::Vec2 ToOffset(int side, engine::Vec2 hud, float canvasWidth);
  static int SideFor(float hudX, float canvasWidth, int previousSide);
  static float Round(float value);
  static engine::Vec2 Round(engine::Vec2 value) { return {Round(value.x), Round(value.y)}; }
  static engine::Vec2 ResolveDefault(const CatalogPlacement& placement, const ControlSafeAreaInsets& insets,
                                     float leftShift, float rightShift, float canvasWidth);
  static engine::Vec2 Snap(int side, engine::Vec2 hud, float canvasWidth);
  static engine::Vec2 Clamp(engine::Vec2 center, const LayoutBox& box, const engine::Rect& usable);
  static LayoutBox Scaled(const LayoutBox& box, float scale);
  static LayoutShape Scaled(const LayoutShape& shape, float scale);
  static LayoutBox BoundsOf(const LayoutShape& shape);
  static std::vector<LayoutZoneInstance> ResolveZones(const ControlLayoutCatalog* catalog, engine::Vec2 canvasSize);
  static LayoutZoneInstance ResolveZone(const CatalogZone& zone, engine::Vec2 canvasSize);
  static bool Overlaps(const LayoutShape& a, engine::Vec2 centerA, const LayoutShape& b, engine::Vec2 centerB);
  static bool CircleCircle(engine::Vec2 a, float ra, engine::Vec2 b, float rb);
  static bool CircleBox(engine::Vec2 center, float radius, engine::Vec2 boxCenter, engine::Vec2 boxSize);
  static bool BoxBox(engine::Vec2 a, engine::Vec2 sizeA, engine::Vec2 b, engine::Vec2 sizeB);
  static bool IsAtDefault(engine::Vec2 center, engine::Vec2 resolvedDefault);
  static bool IsValid(int index, engine::Vec2 candidate, const std::vector<LayoutItemState>& items,
                      const std::vector<LayoutZoneInstance>& zones);
  using PlaceFunction = std::function<engine::Vec2(engine::Vec2)>;
  // False when no valid place lies within the search; `settled` then equals `dropped`.
  static bool TryFindSettledCenter(int index, engine::Vec2 dropped, engine::Vec2 dragStart, const PlaceFunction& place,
                                   const std::vector<LayoutItemState>& items,
                                   const std::vector<LayoutZoneInstance>& zones, engine::Vec2& settled);
  static float DistanceToSegment(engine::Vec2 point, engine::Vec2 a, engine::Vec2 b);
  // -1 when none; `enabled` may be absent (all enabled).
  static int FindNeighbour(int from, const std::vector<engine::Vec2>& centers, const std::vector<bool>* enabled,
                           engine::Vec2 direction);
};

}  // namespace game
