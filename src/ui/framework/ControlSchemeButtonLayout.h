#pragma once
// On a scheme's left or right HUD group: places the scheme's movable controls at their authored
// markers (or the "_PC" variant on desktop) or at the positions the player stored, with the
// stored size; switches their classic and customised looks, orders the touch areas and mirrors
// the swipe-turn areas. Positions are in canvas units: a rectangle's canvas point is the sum of
// the anchored positions up its chain of rectangles.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "types/ControlScheme.h"

namespace game {

struct CatalogItem;
struct CatalogScheme;
struct SettingPosition;

class ControlSchemeButtonLayout : public engine::Component {
 public:
  static constexpr const char* PcSuffix = "_PC";
  static constexpr int SideLeft = 0;
  static constexpr int SideRight = 1;
  static constexpr const char* MovementId = "MovementPosition";
  static constexpr const char* AttackInteractId = "AttackInteractPosition";
  static constexpr const char* DefaultOnlyTouchAreaName = "BlockTurnTouchImage";

  struct LookTransform {
    engine::Ref<engine::ui::RectTransform> target;
    bool setPosition = false;
    engine::Vec2 classicPosition, classicSize, newPosition, newSize;
  };
  struct ButtonPosition {
    engine::Ref<engine::ui::RectTransform> marker;
    std::vector<engine::Ref<engine::ui::RectTransform>> controls;
    std::vector<LookTransform> looks;
    engine::Vec2 customizedShift;
    std::string positionId;
    // `positionId`, else the marker's name; empty without a marker.
    std::string Id() const;
  };

  using Layouts = std::vector<ControlSchemeButtonLayout*>;
  using HideCallback = std::function<void(engine::ui::RectTransform*, bool)>;
  using SavedLookup = std::function<const SettingPosition*(const std::string&)>;

  ControlScheme controlScheme = ControlScheme::BUTTONS_STRAFING_BOTTOM;
  std::vector<ButtonPosition> positions;

  // Places this group's controls when `scheme` is its own; nothing otherwise.
  void Apply(ControlScheme scheme, const Layouts& layouts, const HideCallback& setHidden,
             const SavedLookup& savedLookup, const CatalogScheme* catalogScheme);

  // Movement controls first, then the attack/interact ones, and the movement group before the other.
  static void ArrangeTouchOrder(ControlScheme scheme, const Layouts& layouts);
  static bool SwipesOnTheLeft(ControlScheme scheme, const SettingPosition* movement);
  static void PlaceMirrored(engine::ui::RectTransform& rect, engine::Vec2 authored, bool mirrored, bool flip,
                            engine::ui::RectTransform& area);
  static float EffectiveScale(const SettingPosition* saved, const CatalogItem* item);
  static bool UsesClassicLook(ControlScheme scheme, bool customized);
  static engine::ui::RectTransform* FindOverride(const std::string& name, ControlScheme scheme, const Layouts& layouts);
  static engine::ui::RectTransform* FindSideAlignment(ControlScheme scheme, const Layouts& layouts, int side);
  // The outermost rectangle above `from` (the HUD canvas).
  static engine::ui::RectTransform* FindCanvasRect(engine::ui::RectTransform* from);
  // The scale the control had when the layout first scaled it (kept for the run).
  static engine::Vec3 AuthoredScaleOf(engine::ui::RectTransform& control);

  // Moves a placed control into the part of the canvas that the screen's safe area covers: its
  // catalogue clamp box, or without an item its own rectangle.
  static void ClampToUsableArea(engine::ui::RectTransform& control, engine::ui::RectTransform& canvasRect,
                                const CatalogItem* item, float scale);
  // The shift that brings [min, max] into [areaMin, areaMax]; a span at least as long as the area
  // is aligned to its lower end.
  static float ClampShift(float min, float max, float areaMin, float areaMax);

  static engine::Vec2 CanvasPoint(const engine::ui::RectTransform& rect);
  static void SetCanvasPoint(engine::ui::RectTransform& rect, engine::Vec2 point);

 private:
  void PlaceAtMarker(engine::ui::RectTransform& marker, const ButtonPosition& entry);
  bool PlaceAtSaved(ControlScheme scheme, const Layouts& layouts, const SettingPosition& saved,
                    const ButtonPosition& entry, const CatalogItem* item, float scale);
  static void SetLook(const ButtonPosition& entry, bool classic);
  static void SetDefaultOnlyTouchAreas(const ButtonPosition& entry, bool active);
};

}  // namespace game
