#pragma once
// The minimap camera: high above the level, looking straight down at the minimap markers. During
// play it draws into the HUD's texture, follows the hero, keeps a fixed zoom and turns with the
// hero's camera rig under the schemes that rotate the minimap. While paused with the map tab open
// it draws the full map into a second texture, north up, placed and zoomed by the full map, and
// answers the geometry the full map needs. `MiniMapArrowScript` is the hero arrow over either map.
#include <memory>

#include "engine/Engine.h"
#include "engine/render/Render.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RectTransform.h"

namespace game {

// World x and z bounds of the full map or of the camera's positions over it.
struct MenuMapBounds {
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
};

class MiniMapScript : public engine::Component, public engine::ICameraRenderCallbacks {
 public:
  static constexpr float MENU_MAP_EDGE_MARGIN_FRACTION = 0.1f;
  static constexpr float MENU_MAP_MIN_EDGE_MARGIN_CELLS = 0.5f;
  static constexpr float MOVE_EPSILON_SQUARED = 0.0000001f;
  static constexpr float ZOOM_STEP_RATIO = 1.35f;
  static constexpr int MIN_ZOOM_STEPS = 3;
  static constexpr int MAX_ZOOM_STEPS = 6;
  // Looking straight down with the world's +z at the top of the image.
  static engine::Quat NORTH_UP_ROTATION() { return engine::Quat::Euler(90.0f, 0.0f, 0.0f); }

  engine::Ref<engine::SceneObject> player;
  float miniMapSize = 40.0f;
  float menuMapSize = 150.0f;
  engine::Ref<engine::Camera> minimapCamera;
  bool menuMapCameraOverride = false;
  engine::Vec2 menuMapVisibleFraction{1.0f, 1.0f};
  float currentMenuMapSize = 150.0f;
  engine::RenderTexturePtr gameplayRenderTexture;
  engine::RenderTexturePtr menuMapRenderTexture;
  float storedShadowDistance = 0.0f;

  // The yaw the minimap turns by during play, computed once per frame.
  static float GetGameplayMinimapYaw();
  void SetMapRotation(float yaw);
  // The camera's orthographic size becomes `size` one frame later.
  void SetOrgoraphicSize(float size);
  void RestoreGameplayView();
  void SetMenuMapRenderMode();
  void SuspendRendering();

  // ---- Full-map geometry ----
  static bool TryGetMenuMapWorldBounds(engine::Vec2 mapStart, engine::Vec2 mapEnd, MenuMapBounds& bounds);
  bool TryGetMenuMapCameraBounds(engine::Vec2 mapStart, engine::Vec2 mapEnd, MenuMapBounds& bounds) const;
  bool TryGetMenuMapCameraBounds(MenuMapBounds& bounds) const;
  bool TryGetMenuMapNormalizedPosition(engine::Vec3 world, engine::Vec2& normalized) const;
  bool TryGetMenuMapNormalizedPositionForPlayer(engine::Vec2& normalized) const;
  bool TryGetMenuMapPlayerPosition(engine::Vec3& position) const;
  bool TryGetMenuMapCameraPanRange(engine::Vec2& range) const;
  engine::Vec3 ClampMenuMapCameraPosition(engine::Vec3 desired) const;
  void SetMenuMapCameraPosition(engine::Vec2 normalized);
  engine::Vec2 GetMenuMapCameraViewSize() const;
  void SetMenuMapCameraSize(float size);
  void ResetMenuMapCameraSize() { SetMenuMapCameraSize(menuMapSize); }
  float GetMenuMapCameraSizeToFitWholeDungeon() const;
  int GetMenuMapZoomStepCount() const;
  void SetMenuMapVisibleFraction(float across, float up);

  void OnPreRender() override;
  void OnPostRender() override;

  // Makes the map camera on its object draw everything unlit.
  class MapCamera : public engine::Component {
   public:
    std::shared_ptr<engine::Shader> unlitShader;

   protected:
    void Start() override;
  };

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void FindCamera();
  void MoveOverHero();
  float Aspect() const;
  bool WorldBoundsOfGrid(MenuMapBounds& bounds) const;
};

class MiniMapArrowScript : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> player;
  engine::Ref<engine::Camera> minimapCamera;
  engine::Ref<engine::ui::RectTransform> arrowRect;
  engine::Ref<engine::ui::RectTransform> mapRect;
  bool isMapOverlay = false;
  engine::Vec3 initialLocalScale{1, 1, 1};
  float menuMapReferenceCameraSize = 0.0f;
  bool wasMenuMapActive = false;

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void FillReferences();
  void FindMapCamera(bool includeInactive);
};

}  // namespace game
