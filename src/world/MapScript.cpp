/*
 * Runs the menu's map page, where the scroll view's normalized position steers the mini map's
 * camera while the map image itself stays in place. OnEnable sizes the scroll content, builds the
 * zoom steps, applies the default one and scrolls to the player. While the game is paused,
 * LateUpdate passes scroll changes on to the camera and rebuilds the page when the dungeon's
 * bounds change. ApplyZoom and LateUpdate share the last position sent, so an unchanged one is not
 * sent again.
 */
#include "world/MapScript.h"

#include <algorithm>
#include <cmath>

#include "dungeon/CustomLevel.h"
#include "dungeon/DataModel.h"
#include "dungeon/LevelManager.h"
#include "foundation/AudioManager.h"
#include "foundation/EnumUtils.h"
#include "foundation/TomeLocalization.h"
#include "foundation/TomeLocalizedBehaviour.h"
#include "session/GameManager.h"
#include "ui/screens/GuiManager.h"
#include "world/MiniMapScript.h"

namespace game {

namespace {

engine::Vec2 WorldSize(const engine::ui::RectTransform* rect) {
  if (!rect) return {};
  engine::Vec3 c[4];
  rect->GetWorldCorners(c);
  // Corners 0 and 3 span the width, 0 and 1 the height. The sizes are in world units and so
  // include the scale of the parents.
  return {engine::Vec3::Distance(c[0], c[3]), engine::Vec3::Distance(c[0], c[1])};
}

}  // namespace

void MapScript::Awake() {
  // Position and scale are kept as they were at the start, so that each opening of the page can
  // return to them.
  if (engine::ui::RectTransform* content = scrollTransform.Get()) initialPosition = content->transform().localPosition();
  initialMiniRenderScale = miniRender ? miniRender->transform().localScale() : engine::Vec3{1, 1, 1};
  miniMapScript = engine::Runtime::Current().FindFirst<MiniMapScript>();
}

void MapScript::OnEnable() {
  lastAppliedMenuMapNormalizedPositionInitialized = false;
  if (!miniMapScript) miniMapScript = engine::Runtime::Current().FindFirst<MiniMapScript>();
  if (miniRender) miniRender->transform().SetLocalScale(initialMiniRenderScale);
  if (MiniMapScript* map = miniMapScript.Get()) map->ResetMenuMapCameraSize();
  RefreshContentBounds();
  // The order matters: the default index is picked from these steps, and ApplyZoom then uses it to
  // read one of them.
  BuildZoomSteps();
  currentZoomIndex = GetDefaultZoomIndex();
  ApplyZoom(false);
  if (scrollTransform) scrollTransform->transform().SetLocalPosition(initialPosition);
  menuMapPositionInitialized = false;
  // May fail while the player's position is not available; LateUpdate then tries again.
  TryInitializeMenuMapPosition();
  CaptureMiniRenderViewportOffset();
  if (LevelManager::IsInstanceSet()) {
    const LevelManager& manager = LevelManager::Instance();
    if (engine::ui::Text* location = locationText.Get())
      if (const CustomLevel* level = manager.dungeonLevel.Get())
        location->text = TomeLocalization::GetTranslationText(level->nameKey);
    if (TomeLocalizedTextArgs* difficulty = difficultyText.Get())
      difficulty->SetArg(EnumUtils::GetDifficulty(manager.currentDifficulty), 0);
  }
  if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play("INVENTORY_NEXT", true);
  RefreshButtons();
  if (LevelManager::IsInstanceSet() && LevelManager::Instance().importantForFinishFloorShown && GuiManager::IsInstanceSet())
    if (engine::SceneObject* hint = GuiManager::Instance().importantForFinishFloor.Get()) hint->SetActive(false);
}

void MapScript::RefreshContentBounds() {
  engine::ui::RectTransform* content = scrollTransform.Get();
  engine::ui::RectTransform* image = miniRender.Get();
  if (!content || !image) return;
  const engine::Vec2 imageSize = WorldSize(image);
  const engine::Vec2 viewport = WorldSize(GetComponent<engine::ui::RectTransform>());
  MiniMapScript* map = miniMapScript.Get();
  // A viewport 300 wide over an image 600 wide gives a visible fraction of 0.5; an image without
  // size counts as fully visible.
  if (map)
    map->SetMenuMapVisibleFraction(imageSize.x > 0.0f ? viewport.x / imageSize.x : 1.0f,
                                   imageSize.y > 0.0f ? viewport.y / imageSize.y : 1.0f);
  float width = std::max(imageSize.x, viewport.x), height = std::max(imageSize.y, viewport.y);
  engine::Vec2 pan;
  if (map && map->TryGetMenuMapCameraPanRange(pan)) {
    const engine::Vec2 view = map->GetMenuMapCameraViewSize();
    // Dragging one viewport moves the camera by 1.5 views, the scroll's 0 to 1 spanning the pan range.
    if (view.x > 0.0f && view.y > 0.0f) {
      // With a viewport of 300, a pan range of 60, a view of 40 and a multiplier of 1.5, the width
      // is 300 + 300 * 60 / 40 / 1.5 = 600. That leaves 300 to scroll, one viewport, which moves
      // the camera by 60, or 1.5 views.
      width = std::max(width, viewport.x + viewport.x * pan.x / view.x / MENU_MAP_DRAG_SPEED_MULTIPLIER);
      height = std::max(height, viewport.y + viewport.y * pan.y / view.y / MENU_MAP_DRAG_SPEED_MULTIPLIER);
    }
  }
  // The sizes so far are world sizes, while SetSize works in the content's own units: 600 at a
  // scale of 2 becomes 300 plus the padding. The lower limit avoids a division by zero.
  const engine::Vec3 scale = content->transform().lossyScale();
  content->SetSize({width / std::max(std::fabs(scale.x), 0.0001f) + CONTENT_BOUNDS_PADDING,
                    height / std::max(std::fabs(scale.y), 0.0001f) + CONTENT_BOUNDS_PADDING});
  // Remembers the bounds this size was made for; HaveMapBoundsChanged compares against them.
  if (DataModel::IsInstanceSet()) {
    contentBoundsMapStart = DataModel::Instance().MapStartPosition;
    contentBoundsMapEnd = DataModel::Instance().MapEndPosition;
    contentBoundsMapRangeInitialized = true;
  }
}

void MapScript::BuildZoomSteps() {
  zoomCameraSizes.clear();
  MiniMapScript* map = miniMapScript.Get();
  if (!map) {
    // A single step leaves both zoom buttons disabled.
    zoomCameraSizes.push_back(1.0f);
    return;
  }
  const int n = std::clamp(map->GetMenuMapZoomStepCount(), MIN_ZOOM_STEPS, MAX_ZOOM_STEPS);
  const float fit = std::max(map->GetMenuMapCameraSizeToFitWholeDungeon(), 0.01f);
  // The last step shows the whole dungeon, and each earlier one is smaller by the ratio. With a
  // fit of 40, three steps and a ratio of 2, the sizes would be 10, 20 and 40, so index 0 is the
  // closest view.
  for (int i = 0; i < n; ++i) zoomCameraSizes.push_back(fit / std::pow(ZOOM_STEP_RATIO, static_cast<float>(n - 1 - i)));
}

int MapScript::GetDefaultZoomIndex() const {
  const MiniMapScript* map = miniMapScript.Get();
  if (zoomCameraSizes.empty() || !map) return 0;
  // Picks the step nearest to the map's preferred size: for steps 10, 20 and 40 and a size of 28
  // the gaps are 18, 8 and 12, so index 1. On a tie the lower index stays.
  int best = 0;
  for (int i = 1; i < static_cast<int>(zoomCameraSizes.size()); ++i)
    if (std::fabs(zoomCameraSizes[static_cast<std::size_t>(i)] - map->menuMapSize) <
        std::fabs(zoomCameraSizes[static_cast<std::size_t>(best)] - map->menuMapSize))
      best = i;
  return best;
}

void MapScript::ApplyZoom(bool focusZoomOnPlayer) {
  MiniMapScript* map = miniMapScript.Get();
  // Camera position and size are read before the new size is set, because the focus on the player
  // needs the old values.
  engine::Vec3 desired = map && map->minimapCamera ? map->minimapCamera->transform().position() : engine::Vec3{};
  const float oldSize = map ? map->currentMenuMapSize : 0.0f;
  if (map && !zoomCameraSizes.empty()) {
    map->SetMenuMapCameraSize(zoomCameraSizes[static_cast<std::size_t>(currentZoomIndex)]);
    RefreshContentBounds();
  }
  engine::Vec3 hero;
  // Shrinks the camera's offset from the player along with the view: going from size 20 to 10
  // turns an offset of 8 into 4, so the player keeps the same place in the picture. The clamp
  // stops the offset from growing.
  if (map && focusZoomOnPlayer && oldSize > 0.0f && map->TryGetMenuMapPlayerPosition(hero))
    desired = hero + (desired - hero) * std::clamp(map->currentMenuMapSize / oldSize, 0.0f, 1.0f);
  engine::ui::ScrollRect* scroll = ScrollView();
  if (map && scroll) {
    // The new size can change how far the camera may go, so the position is clamped after the size
    // is set.
    desired = map->ClampMenuMapCameraPosition(desired);
    engine::Vec2 normalized;
    if (map->TryGetMenuMapNormalizedPosition(desired, normalized)) {
      scroll->normalizedPosition = normalized;
      // Recorded as already sent, so LateUpdate does not take this for a drag by the user.
      lastAppliedMenuMapNormalizedPosition = normalized;
      lastAppliedMenuMapNormalizedPositionInitialized = true;
      map->SetMenuMapCameraPosition(normalized);
    }
  }
  CaptureMiniRenderViewportOffset();
}

void MapScript::TryInitializeMenuMapPosition() {
  if (menuMapPositionInitialized) return;
  MiniMapScript* map = miniMapScript.Get();
  engine::ui::ScrollRect* scroll = ScrollView();
  engine::Vec2 normalized;
  if (!map || !scroll || !map->TryGetMenuMapNormalizedPositionForPlayer(normalized)) return;
  // Sets just the scroll view; LateUpdate notices the difference and moves the camera.
  scroll->normalizedPosition = normalized;
  menuMapPositionInitialized = true;
}

void MapScript::CaptureMiniRenderViewportOffset() {
  engine::ui::RectTransform* own = GetComponent<engine::ui::RectTransform>();
  if (!own || !miniRender) return;
  // The offset is zero, so the image is centred on this object, and KeepMiniRenderInViewport later
  // holds it at the scroll view's position.
  miniRenderViewportOffset = {};
  miniRenderViewportOffsetCaptured = true;
  miniRender->transform().SetPosition(own->transform().position());
}

void MapScript::RefreshButtons() {
  if (engine::ui::Button* finish = finishFloorButton.Get())
    finish->sceneObject().SetActive(LevelManager::IsInstanceSet() && LevelManager::Instance().showFinishFloorButton);
  // Lower indices are closer views, so zooming in counts down and ends at 0.
  if (zoomInButton) zoomInButton->interactable = currentZoomIndex > 0;
  if (zoomOutButton) zoomOutButton->interactable = currentZoomIndex < static_cast<int>(zoomCameraSizes.size()) - 1;
}

void MapScript::ZoomIn() {
  if (currentZoomIndex > 0) {
    --currentZoomIndex;
    // Zooming in pulls the view towards the player, whereas zooming out keeps the camera where it
    // is, within its limits.
    ApplyZoom(true);
  }
  RefreshButtons();
}

void MapScript::ZoomOut() {
  if (currentZoomIndex < static_cast<int>(zoomCameraSizes.size()) - 1) {
    ++currentZoomIndex;
    ApplyZoom(false);
  }
  RefreshButtons();
}

void MapScript::FinishFloor() {
  if (GameManager::IsInstanceSet()) GameManager::Instance().CompleteLevel();
}

bool MapScript::HaveMapBoundsChanged() const {
  if (!DataModel::IsInstanceSet()) return false;
  // With no bounds stored yet the answer is true, so the page is rebuilt once a grid exists.
  if (!contentBoundsMapRangeInitialized) return true;
  const DataModel& grid = DataModel::Instance();
  // The lengths are squared: 1e-10 stands for a shift of 0.00001 units.
  return (grid.MapStartPosition - contentBoundsMapStart).SqrMagnitude() >= 1e-10f ||
         (grid.MapEndPosition - contentBoundsMapEnd).SqrMagnitude() >= 1e-10f;
}

void MapScript::Rebuild() {
  RefreshContentBounds();
  BuildZoomSteps();
  // A rebuild drops the zoom chosen by the user, since the steps themselves may have changed.
  currentZoomIndex = GetDefaultZoomIndex();
  ApplyZoom(false);
  if (scrollTransform) scrollTransform->transform().SetLocalPosition(initialPosition);
  menuMapPositionInitialized = false;
  CaptureMiniRenderViewportOffset();
}

void MapScript::KeepMiniRenderInViewport(engine::ui::ScrollRect& scrollView) {
  engine::ui::RectTransform* image = miniRender.Get();
  if (!image) return;
  const engine::Vec3 centre = scrollView.transform().position() + miniRenderViewportOffset;
  // Scrolling is meant to move the camera and not the image, so an image that has drifted is put
  // back; the small tolerance avoids needless writes.
  if ((image->transform().position() - centre).SqrMagnitude() > 0.0000001f) image->transform().SetPosition(centre);
}

void MapScript::LateUpdate() {
  MiniMapScript* map = miniMapScript.Get();
  engine::ui::ScrollRect* scroll = ScrollView();
  if (!GameManager::IsGamePaused() || !map || !scroll) return;
  // Comes before the position is initialized, because Rebuild clears that flag and the next call
  // can then scroll to the player in the same frame.
  if (HaveMapBoundsChanged()) Rebuild();
  TryInitializeMenuMapPosition();
  const engine::Vec2 now = scroll->normalizedPosition;
  if (!lastAppliedMenuMapNormalizedPositionInitialized ||
      (now - lastAppliedMenuMapNormalizedPosition).SqrMagnitude() > 0.0000001f) {
    map->SetMenuMapCameraPosition(now);
    lastAppliedMenuMapNormalizedPosition = now;
    lastAppliedMenuMapNormalizedPositionInitialized = true;
  }
  KeepMiniRenderInViewport(*scroll);
}

}  // namespace game
