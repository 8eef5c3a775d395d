#pragma once
// The map tab's full map: the minimap camera's menu-map picture shown in a fixed image over the
// tab's viewport, panned by dragging a scroll view whose content only stands for the map's
// extent (its normalised position becomes a camera position), with zoom steps from the closest
// view to the whole level. Runs only while the game is paused with the map tab open.
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace game {

class MiniMapScript;
class TomeLocalizedTextArgs;

class MapScript : public engine::Component {
 public:
  static constexpr int MIN_ZOOM_STEPS = 3;
  static constexpr int MAX_ZOOM_STEPS = 6;
  static constexpr float ZOOM_STEP_RATIO = 1.35f;
  static constexpr float CONTENT_BOUNDS_PADDING = 8.0f;
  static constexpr float MENU_MAP_DRAG_SPEED_MULTIPLIER = 1.5f;

  engine::Ref<engine::ui::RectTransform> scrollTransform;
  engine::Ref<engine::ui::Text> locationText;
  engine::Ref<TomeLocalizedTextArgs> difficultyText;
  engine::Ref<engine::ui::RectTransform> miniRender;
  engine::Ref<engine::ui::Button> zoomInButton, zoomOutButton, finishFloorButton;

  engine::Vec3 initialPosition{};
  std::vector<float> zoomCameraSizes;
  int currentZoomIndex = 0;
  engine::Ref<MiniMapScript> miniMapScript;
  engine::Vec3 initialMiniRenderScale{1, 1, 1};
  engine::Vec3 miniRenderViewportOffset{};
  bool miniRenderViewportOffsetCaptured = false;
  bool menuMapPositionInitialized = false;
  engine::Vec2 lastAppliedMenuMapNormalizedPosition{};
  bool lastAppliedMenuMapNormalizedPositionInitialized = false;
  engine::Vec2 contentBoundsMapStart{}, contentBoundsMapEnd{};
  bool contentBoundsMapRangeInitialized = false;

  MapScript() { zoomCameraSizes.reserve(MAX_ZOOM_STEPS); }

  void ZoomIn();
  void ZoomOut();
  void FinishFloor();
  void RefreshContentBounds();
  void BuildZoomSteps();
  int GetDefaultZoomIndex() const;
  void ApplyZoom(bool focusZoomOnPlayer);
  void TryInitializeMenuMapPosition();
  void CaptureMiniRenderViewportOffset();
  void RefreshButtons();
  bool HaveMapBoundsChanged() const;
  void KeepMiniRenderInViewport(engine::ui::ScrollRect& scrollView);

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  engine::ui::ScrollRect* ScrollView() const { return GetComponent<engine::ui::ScrollRect>(); }
  void Rebuild();
};

}  // namespace game
