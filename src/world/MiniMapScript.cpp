/*
 * Each frame LateUpdate decides, by whether the game is paused, how one orthographic camera is
 * used. In play it follows the hero and turns by the shared gameplay yaw; while paused it stays
 * north up at `currentMenuMapSize` and follows the hero until SetMenuMapCameraPosition takes over.
 * The geometry methods build on one another: grid corners become padded world bounds, these shrink
 * by half the visible area into camera bounds, and normalised positions, pan ranges and clamps
 * come from those. The arrow script reads the same camera and yaw to turn, scale and place itself.
 */
#include "world/MiniMapScript.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "engine/render/Display.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "session/GameManager.h"
#include "types/ControlScheme.h"
#include "types/CustomConstants.h"

namespace game {

namespace {

// The gameplay yaw of the current frame (one per runtime).
struct MinimapYawCache {
  explicit MinimapYawCache(engine::Runtime&) {}
  // Starts at -1 so that a first frame numbered 0 is not taken as already computed.
  int yawFrame = -1;
  float cachedYaw = 0.0f;
};

bool Paused() { return GameManager::IsGamePaused(); }

// Moves the camera in the ground plane only and keeps its height. The epsilon is a squared length,
// so moves of about 0.0003 units or less are dropped and a resting camera is not written to.
void MoveCamera(engine::Transform& camera, float x, float z) {
  const engine::Vec3 p = camera.position();
  const engine::Vec3 target{x, p.y, z};
  if ((target - p).SqrMagnitude() > MiniMapScript::MOVE_EPSILON_SQUARED) camera.SetPosition(target);
}

}  // namespace

// The first caller in a frame fixes the answer for the minimap, the arrow and the upright icons,
// so they turn by the same angle in that frame.
float MiniMapScript::GetGameplayMinimapYaw() {
  MinimapYawCache& cache = engine::Runtime::Current().Service<MinimapYawCache>();
  const int frame = engine::Runtime::Current().frameCount();
  if (cache.yawFrame == frame) return cache.cachedYaw;
  // The frame and a yaw of 0 are stored before the checks, so each early return below also leaves
  // a cached answer: north up.
  cache.yawFrame = frame;
  cache.cachedYaw = 0.0f;
  if (!CustomConstants::SCHEME_EIGHT_ROTATING_MINIMAP || Paused() || !CharacterManager::IsInstanceSet())
    return cache.cachedYaw;
  const PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  const PlayerController* controller = hero ? hero->Controller() : nullptr;
  const PlayerControls* controls = controller ? controller->controls.Get() : nullptr;
  const engine::SceneObject* rig = hero ? hero->cameraBack.Get() : nullptr;
  if (!controls || !rig) return cache.cachedYaw;
  const int scheme = static_cast<int>(controls->controlScheme);
  const bool rotates = scheme == static_cast<int>(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE) ||
                       (scheme >= 1 && scheme <= 6 && CustomConstants::SCHEMES_1_TO_6_ROTATING_MINIMAP);
  if (rotates) cache.cachedYaw = rig->transform().eulerAngles().y;
  return cache.cachedYaw;
}

void MiniMapScript::Awake() { FindCamera(); }

void MiniMapScript::Start() {
  player = CharacterManager::GetPlayerObject();
  FindCamera();
  // Zooming works on this copy, so `menuMapSize` stays the base that resets and the zoom step
  // count are measured from.
  currentMenuMapSize = menuMapSize;
}

void MiniMapScript::FindCamera() {
  if (!minimapCamera) minimapCamera = GetComponent<engine::Camera>();
}

// The lower limit of 0.01 keeps the divisions by the aspect in the fit and zoom step sums finite.
float MiniMapScript::Aspect() const {
  const engine::Camera* camera = minimapCamera.Get();
  return std::max(camera ? camera->aspect : 1.0f, 0.01f);
}

void MiniMapScript::MoveOverHero() {
  engine::Camera* camera = minimapCamera.Get();
  engine::SceneObject* hero = player.Get();
  if (!camera || !hero) return;
  const engine::Vec3 h = hero->transform().position();
  MoveCamera(camera->transform(), h.x, h.z);
}

void MiniMapScript::LateUpdate() {
  if (!player) player = CharacterManager::GetPlayerObject();
  engine::Camera* camera = minimapCamera.Get();
  if (!player || !camera) return;
  if (!Paused()) {
    // Back in play the full map's claim on the position ends, so the next pause starts over the
    // hero again.
    menuMapCameraOverride = false;
    MoveOverHero();
    if (camera->orthographicSize != miniMapSize) SetOrgoraphicSize(miniMapSize);
    SetMapRotation(GetGameplayMinimapYaw());
    return;
  }
  SetMapRotation(0.0f);
  if (!menuMapCameraOverride) MoveOverHero();
  // Written directly rather than through the delayed routine, so the paused camera takes the full
  // map's size in this same frame.
  if (camera->orthographicSize != currentMenuMapSize) camera->orthographicSize = currentMenuMapSize;
}

void MiniMapScript::SetMapRotation(float yaw) {
  engine::Camera* camera = minimapCamera.Get();
  if (!camera) return;
  // The camera is pitched down first and then turned about the world's up axis, so the yaw spins
  // the picture without tilting the view.
  const engine::Quat target = std::fabs(yaw) < 1e-6f ? NORTH_UP_ROTATION()
                                                     : engine::Quat::AngleAxis(yaw, engine::Vec3::up()) *
                                                           engine::Quat::Euler(90.0f, 0.0f, 0.0f);
  // A quaternion and its negative are the same rotation, hence the absolute value. A dot above
  // 0.999999 means the two differ by less than about 0.16 degrees; slow turns add up against the
  // camera's real rotation until they pass that.
  if (std::fabs(engine::Quat::Dot(camera->transform().rotation(), target)) > 0.999999f) return;
  camera->transform().SetRotation(target);
}

void MiniMapScript::SetOrgoraphicSize(float size) {
  // The routine receives its own reference and looks the camera up again after the wait, since it
  // may be gone by then.
  engine::Ref<engine::Camera> camera = minimapCamera;
  StartRoutine([](engine::Ref<engine::Camera> cam, float s) -> engine::Routine {
    co_await engine::NextFrame{};
    if (engine::Camera* c = cam.Get()) c->orthographicSize = s;
  }(camera, size));
}

void MiniMapScript::OnPreRender() {
  engine::QualitySettings& quality = engine::QualitySettings::Current();
  // The quality setting is shared by the whole runtime, so the old distance is kept for
  // OnPostRender to put back once this camera has drawn without shadows.
  storedShadowDistance = quality.shadowDistance;
  quality.shadowDistance = 0.0f;
}

void MiniMapScript::OnPostRender() { engine::QualitySettings::Current().shadowDistance = storedShadowDistance; }

// ---- Render modes ----

void MiniMapScript::SetMenuMapRenderMode() {
  FindCamera();
  engine::Camera* camera = minimapCamera.Get();
  // Without a texture for the full map the camera keeps its present target, rotation and enabled
  // state.
  if (!camera || !menuMapRenderTexture) return;
  camera->transform().SetRotation(NORTH_UP_ROTATION());
  camera->targetTexture = menuMapRenderTexture;
  camera->SetEnabled(true);
}

void MiniMapScript::SuspendRendering() {
  FindCamera();
  if (engine::Camera* camera = minimapCamera.Get()) camera->SetEnabled(false);
}

// Undoes the full map's hold on the camera in one call. The size is written at once, unlike in
// LateUpdate, and rendering is enabled last, so the first gameplay picture already has the right
// place, zoom and target.
void MiniMapScript::RestoreGameplayView() {
  menuMapCameraOverride = false;
  SetMapRotation(GetGameplayMinimapYaw());
  MoveOverHero();
  engine::Camera* camera = minimapCamera.Get();
  if (!camera) return;
  camera->orthographicSize = miniMapSize;
  if (gameplayRenderTexture) camera->targetTexture = gameplayRenderTexture;
  camera->SetEnabled(true);
}

// ---- Full-map geometry ----

bool MiniMapScript::TryGetMenuMapWorldBounds(engine::Vec2 mapStart, engine::Vec2 mapEnd, MenuMapBounds& bounds) {
  bounds = {};
  if (!DataModel::IsInstanceSet()) return false;
  // The corners may come in either order. Corners at 0 and 100 get a margin of max(10, 1) = 10 and
  // give -11 to 111; a single cell at 0 gets a margin of 1 and gives -2 to 2, so an axis is at
  // least 4 units wide.
  auto axis = [](float a, float b, float& lo, float& hi) {
    lo = std::min(a, b);
    hi = std::max(a, b);
    // The 1 unit reaches from the outer cells' centres to their edges.
    const float margin =
        std::max(MENU_MAP_EDGE_MARGIN_FRACTION * std::max(hi - lo, 2.0f), MENU_MAP_MIN_EDGE_MARGIN_CELLS * 2.0f);
    lo = lo - 1.0f - margin;
    hi = hi + 1.0f + margin;
  };
  axis(mapStart.x, mapEnd.x, bounds.minX, bounds.maxX);
  axis(mapStart.y, mapEnd.y, bounds.minZ, bounds.maxZ);
  return true;
}

bool MiniMapScript::WorldBoundsOfGrid(MenuMapBounds& bounds) const {
  if (!DataModel::IsInstanceSet()) return false;
  const DataModel& grid = DataModel::Instance();
  return TryGetMenuMapWorldBounds(grid.MapStartPosition, grid.MapEndPosition, bounds);
}

bool MiniMapScript::TryGetMenuMapCameraBounds(engine::Vec2 mapStart, engine::Vec2 mapEnd, MenuMapBounds& bounds) const {
  MenuMapBounds world;
  bounds = {};
  if (!DataModel::IsInstanceSet() || !minimapCamera || !TryGetMenuMapWorldBounds(mapStart, mapEnd, world)) return false;
  // Orthographic size is half the view's height, so these are half the visible width and height:
  // the distance the camera's centre must keep from the map's edges.
  const float w = std::max(menuMapVisibleFraction.x, 0.01f) * currentMenuMapSize * Aspect();
  const float h = std::max(menuMapVisibleFraction.y, 0.01f) * currentMenuMapSize;
  // Where the view is larger than the map, min ends up above max and the result is still true, so
  // users must handle inverted bounds. World -11 to 111 with aspect 1.5 and a full visible
  // fraction gives 19 to 81 at size 20, but 64 to 36 at size 50.
  bounds = {world.minX + w, world.maxX - w, world.minZ + h, world.maxZ - h};
  return true;
}

bool MiniMapScript::TryGetMenuMapCameraBounds(MenuMapBounds& bounds) const {
  if (!DataModel::IsInstanceSet()) {
    bounds = {};
    return false;
  }
  const DataModel& grid = DataModel::Instance();
  return TryGetMenuMapCameraBounds(grid.MapStartPosition, grid.MapEndPosition, bounds);
}

bool MiniMapScript::TryGetMenuMapNormalizedPosition(engine::Vec3 world, engine::Vec2& normalized) const {
  normalized = {0.5f, 0.5f};
  MenuMapBounds b;
  if (!TryGetMenuMapCameraBounds(b)) return false;
  // An axis without room to pan counts as centred, which also avoids a division by zero. With
  // bounds 19 to 81, a position of 34.5 gives 0.25.
  auto axis = [](float p, float lo, float hi) { return hi <= lo ? 0.5f : std::clamp((p - lo) / (hi - lo), 0.0f, 1.0f); };
  normalized = {axis(world.x, b.minX, b.maxX), axis(world.z, b.minZ, b.maxZ)};
  return true;
}

bool MiniMapScript::TryGetMenuMapPlayerPosition(engine::Vec3& position) const {
  // Falls back to a fresh lookup when `player` is not set yet, without storing it, as the method
  // is const.
  const engine::SceneObject* hero = player ? player.Get() : CharacterManager::GetPlayerObject();
  position = hero ? hero->transform().position() : engine::Vec3{};
  return hero != nullptr;
}

bool MiniMapScript::TryGetMenuMapNormalizedPositionForPlayer(engine::Vec2& normalized) const {
  engine::Vec3 hero;
  if (!TryGetMenuMapPlayerPosition(hero)) {
    normalized = {0.5f, 0.5f};
    return false;
  }
  return TryGetMenuMapNormalizedPosition(hero, normalized);
}

bool MiniMapScript::TryGetMenuMapCameraPanRange(engine::Vec2& range) const {
  MenuMapBounds b;
  range = {};
  if (!TryGetMenuMapCameraBounds(b)) return false;
  range = {std::max(b.maxX - b.minX, 0.0f), std::max(b.maxZ - b.minZ, 0.0f)};
  return true;
}

engine::Vec3 MiniMapScript::ClampMenuMapCameraPosition(engine::Vec3 desired) const {
  MenuMapBounds b;
  if (!TryGetMenuMapCameraBounds(b)) return desired;
  // std::clamp requires lo <= hi, so inverted bounds use their midpoint, which is the middle of
  // the map: 64 and 36 give 50.
  auto axis = [](float p, float lo, float hi) { return hi < lo ? (lo + hi) * 0.5f : std::clamp(p, lo, hi); };
  const float height = minimapCamera->transform().position().y;
  return {axis(desired.x, b.minX, b.maxX), height, axis(desired.z, b.minZ, b.maxZ)};
}

void MiniMapScript::SetMenuMapCameraPosition(engine::Vec2 normalized) {
  MenuMapBounds b;
  if (!Paused() || !TryGetMenuMapCameraBounds(b)) return;
  // The inverse of the normalised position: 0.25 between 19 and 81 gives 34.5, and an inverted
  // axis stays at the map's middle.
  auto axis = [](float n, float lo, float hi) {
    return lo > hi ? (lo + hi) * 0.5f : lo + std::clamp(n, 0.0f, 1.0f) * (hi - lo);
  };
  MoveCamera(minimapCamera->transform(), axis(normalized.x, b.minX, b.maxX), axis(normalized.y, b.minZ, b.maxZ));
  // Set even if the move was too small to apply; from here on the paused LateUpdate leaves the
  // position alone.
  menuMapCameraOverride = true;
}

engine::Vec2 MiniMapScript::GetMenuMapCameraViewSize() const {
  const engine::Camera* camera = minimapCamera.Get();
  if (!camera) return {};
  return {2.0f * camera->orthographicSize * camera->aspect, 2.0f * camera->orthographicSize};
}

void MiniMapScript::SetMenuMapCameraSize(float size) {
  // Stored as well as applied, because the paused LateUpdate writes the stored size back to the
  // camera.
  currentMenuMapSize = std::max(size, 0.01f);
  if (engine::Camera* camera = minimapCamera.Get()) camera->orthographicSize = currentMenuMapSize;
}

float MiniMapScript::GetMenuMapCameraSizeToFitWholeDungeon() const {
  MenuMapBounds world;
  if (!minimapCamera || !WorldBoundsOfGrid(world)) return menuMapSize;
  const float across = std::max(menuMapVisibleFraction.x, 0.01f);
  const float up = std::max(menuMapVisibleFraction.y, 0.01f);
  // The axis that needs the larger size decides. World bounds of 122 by 62 with aspect 1.5 and
  // full fractions need 40.7 across and 31 up, so the result is 40.7.
  return std::max({0.01f, (world.maxX - world.minX) / (2.0f * Aspect() * across),
                   (world.maxZ - world.minZ) / (2.0f * up)});
}

int MiniMapScript::GetMenuMapZoomStepCount() const {
  MenuMapBounds world;
  if (!minimapCamera || !WorldBoundsOfGrid(world)) return MIN_ZOOM_STEPS;
  const float across = std::max(menuMapVisibleFraction.x, 0.01f);
  const float up = std::max(menuMapVisibleFraction.y, 0.01f);
  const float rAcross = std::max(world.maxX - world.minX, 2.0f) / std::max(2.0f * menuMapSize * Aspect() * across, 0.01f);
  const float rUp = std::max(world.maxZ - world.minZ, 2.0f) / std::max(2.0f * menuMapSize * up, 0.01f);
  // How many times the level exceeds the view at `menuMapSize`; at least 1, so the logarithm below
  // is not negative. The current zoom plays no part, so zooming does not change the step count.
  const float r = std::max({rAcross, rUp, 1.0f});
  // One extra step for each started factor of 1.35: a ratio of 1 gives 3 steps, 1.2 gives 1 + 3 =
  // 4, and anything above 1.35 squared (about 1.82) reaches the maximum of 6.
  const int steps = static_cast<int>(std::ceil(std::log(r) / std::log(ZOOM_STEP_RATIO))) + MIN_ZOOM_STEPS;
  return std::clamp(steps, MIN_ZOOM_STEPS, MAX_ZOOM_STEPS);
}

void MiniMapScript::SetMenuMapVisibleFraction(float across, float up) {
  menuMapVisibleFraction = {std::clamp(across, 0.01f, 1.0f), std::clamp(up, 0.01f, 1.0f)};
}

void MiniMapScript::MapCamera::Start() {
  unlitShader = engine::Shader::Find("Unlit/Texture");
  if (engine::Camera* camera = GetComponent<engine::Camera>()) camera->SetReplacementShader(unlitShader, "");
}

// ---- Hero arrow ----

void MiniMapArrowScript::FindMapCamera(bool includeInactive) {
  // A camera already found is kept, so the search through the map scripts runs only while there is
  // none.
  if (minimapCamera) return;
  for (MiniMapScript* map : engine::Runtime::Current().FindAll<MiniMapScript>(includeInactive)) {
    minimapCamera = map->GetComponent<engine::Camera>();
    if (minimapCamera) return;
  }
}

// Fills only what is still empty and runs in each LateUpdate, so a hero who appears after the
// arrow is picked up.
void MiniMapArrowScript::FillReferences() {
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerObject();
  if (!arrowRect) arrowRect = GetComponent<engine::ui::RectTransform>();
  if (!mapRect)
    if (engine::Transform* parent = transform().parent())
      mapRect = parent->sceneObject().GetComponent<engine::ui::RectTransform>();
}

void MiniMapArrowScript::Awake() {
  if (CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerObject();
  FillReferences();
  initialLocalScale = transform().localScale();
  FindMapCamera(false);
}

void MiniMapArrowScript::OnEnable() {
  // Forgetting the reference size makes the next paused frame take a new one, at which the arrow
  // has its initial scale.
  menuMapReferenceCameraSize = 0.0f;
  wasMenuMapActive = false;
  transform().SetLocalScale(initialLocalScale);
  FindMapCamera(true);
}

void MiniMapArrowScript::LateUpdate() {
  FillReferences();
  const engine::SceneObject* hero = player.Get();
  if (!hero) return;
  const float heroYaw = hero->transform().eulerAngles().y;
  const float mapYaw = isMapOverlay ? 0.0f : MiniMapScript::GetGameplayMinimapYaw();
  // Yaw grows clockwise seen from above, while a positive UI rotation about z is
  // counter-clockwise, hence the minus sign. A hero at 90 on a map turned by 30 gives -60.
  transform().SetLocalRotation(engine::Quat::Euler(0.0f, 0.0f, -(heroYaw - mapYaw)));
  engine::ui::RectTransform* arrow = arrowRect.Get();
  if (isMapOverlay) {
    engine::ui::RectTransform* map = mapRect.Get();
    const engine::Camera* camera = minimapCamera.Get();
    if (!arrow || !map || !camera || !camera->orthographic) return;
    if (GameManager::IsGamePaused()) {
      if (!wasMenuMapActive) {
        menuMapReferenceCameraSize = camera->orthographicSize;
        wasMenuMapActive = true;
      }
      const float size = camera->orthographicSize;
      if (menuMapReferenceCameraSize <= 0.0f || size <= 0.0f) return;
      // The arrow shrinks with the map as it zooms out: a reference size of 40 and a current size
      // of 80 give 0.5.
      const float factor = menuMapReferenceCameraSize / size;
      transform().SetLocalScale(initialLocalScale * factor);
      const float w = 2.0f * size * camera->aspect, h = 2.0f * size;
      if (w <= 0.0f || h <= 0.0f) return;
      const engine::Vec3 hp = hero->transform().position(), cp = camera->transform().position();
      const engine::Vec2 mapSize = map->size();
      const engine::Vec2 half{arrow->size().x * std::fabs(initialLocalScale.x * factor) * 0.5f,
                              arrow->size().y * std::fabs(initialLocalScale.y * factor) * 0.5f};
      // Keeps the whole arrow inside the map picture: a 400 wide map and an arrow half width of 10
      // allow -190 to 190. An arrow larger than the map is held at the centre.
      auto keepInside = [](float v, float extent, float halfArrow) {
        const float limit = std::max(extent * 0.5f - halfArrow, 0.0f);
        return std::clamp(v, -limit, limit);
      };
      // The offset from the camera, as a share of the view, is scaled to the picture: 15 units in
      // a 60 unit wide view on a 400 wide map gives 100.
      arrow->SetAnchoredPosition({keepInside((hp.x - cp.x) / w * mapSize.x, mapSize.x, half.x),
                                  keepInside((hp.z - cp.z) / h * mapSize.y, mapSize.y, half.y)});
      return;
    }
    menuMapReferenceCameraSize = 0.0f;
    wasMenuMapActive = false;
    transform().SetLocalScale(initialLocalScale);
  }
  // In play the camera stands over the hero, so the arrow belongs at the centre.
  if (arrow) arrow->SetAnchoredPosition({0.0f, 0.0f});
}

}  // namespace game
