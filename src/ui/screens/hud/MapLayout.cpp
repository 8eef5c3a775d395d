#include "ui/screens/hud/MapLayout.h"

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/framework/LayoutHelpers.h"
#include "ui/framework/ScreenRects.h"
#include "ui/screens/sheet/UISwitchMenu.h"
#include "world/MapScript.h"
#include "world/MiniMapScript.h"
#include "world/MinimapObjectScript.h"
#include "world/MinimapSpawner.h"

namespace game {

namespace {

using layout::Child;
using layout::ChildWith;

constexpr float kMarkerHeight = -20.0f;  // under the floors, seen only by the minimap camera
constexpr float kCameraHeight = 60.0f;
constexpr int kMinimapPixels = 256;
constexpr int kFullMapPixels = 1024;
constexpr float kMinimapSide = 180.0f;
// Under the right-hand column of read-outs (it ends 228 down, 24 in from the design area's side),
// in the HUD's 1920 x 1080 design units as the column is.
constexpr float kMinimapRight = 1896.0f;
constexpr float kMinimapTop = 236.0f;

enum class MarkerKind { Floor, Wall, Other };

// A marker template: a flat tinted quad at the marker height, hidden until its spot is seen.
engine::SceneObject& MarkerTemplate(const std::string& name, MarkerKind kind) {
  engine::SceneObject& marker = engine::Runtime::Current().CreateAsset("Minimap" + name);
  marker.transform().SetPosition({0.0f, kMarkerHeight, 0.0f});
  marker.AddComponent<engine::MeshRenderer>().SetSharedMaterial(engine::Material::Create("Minimap" + name));
  MinimapObjectScript& script = marker.AddComponent<MinimapObjectScript>();
  script.isFloor = kind == MarkerKind::Floor;
  script.isWall = kind == MarkerKind::Wall;
  script.isOther = kind == MarkerKind::Other;
  return marker;
}

void FillTemplates(MinimapSpawner& spawner) {
  const struct {
    engine::Ref<engine::SceneObject>* slot;
    const char* name;
    MarkerKind kind;
  } templates[] = {{&spawner.floor, "Floor", MarkerKind::Floor},
                   {&spawner.wall, "Wall", MarkerKind::Wall},
                   {&spawner.column, "Column", MarkerKind::Wall},
                   {&spawner.floorGenerated, "FloorGenerated", MarkerKind::Floor},
                   {&spawner.wallGenerated, "WallGenerated", MarkerKind::Wall},
                   {&spawner.outsideWall, "OutsideWall", MarkerKind::Wall},
                   {&spawner.thinWall, "ThinWall", MarkerKind::Other},
                   {&spawner.doorway, "Doorway", MarkerKind::Other},
                   {&spawner.door, "Door", MarkerKind::Other},
                   {&spawner.hole, "Hole", MarkerKind::Other},
                   {&spawner.stairsDown, "StairsDown", MarkerKind::Other},
                   {&spawner.stairsUp, "StairsUp", MarkerKind::Other}};
  for (const auto& t : templates) *t.slot = &MarkerTemplate(t.name, t.kind);
  // The stairs are icons: they stay upright while the minimap turns with the camera, and stay
  // under their tile so that the spawner keeps managing them.
  for (engine::Ref<engine::SceneObject>* icon : {&spawner.stairsDown, &spawner.stairsUp})
    (*icon)->AddComponent<MinimapRotateNorth>().unparent = false;
}

engine::ui::RectTransform& Rect(engine::SceneObject& parent, const std::string& name, engine::Vec2 size) {
  auto& rect = ChildWith<engine::ui::RectTransform>(parent, name);
  rect.SetSize(size);
  return rect;
}

}  // namespace

MinimapParts AddMinimap(engine::SceneObject& hud, UISwitchMenu& tabs) {
  engine::Runtime& runtime = engine::Runtime::Current();
  MinimapParts parts;
  engine::SceneObject& spawnerObject = runtime.CreateObject("MinimapSpawner");
  parts.spawner = &spawnerObject.AddComponent<MinimapSpawner>();
  parts.spawner->parentSpawner = &runtime.CreateObject("MinimapObjects").transform();
  FillTemplates(*parts.spawner);

  engine::SceneObject& cameraObject = runtime.CreateObject("MinimapCamera");
  cameraObject.transform().SetPosition({0.0f, kCameraHeight, 0.0f});
  cameraObject.transform().SetRotation(MiniMapScript::NORTH_UP_ROTATION());
  engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
  camera.orthographic = true;
  camera.aspect = 1.0f;
  camera.clearFlags = engine::CameraClearFlags::SolidColor;
  cameraObject.AddComponent<MiniMapScript::MapCamera>();  // the markers drawn unlit
  parts.camera = &cameraObject.AddComponent<MiniMapScript>();
  parts.camera->minimapCamera = &camera;
  camera.orthographicSize = parts.camera->miniMapSize;
  parts.camera->gameplayRenderTexture = engine::RenderTexture::Create(kMinimapPixels, kMinimapPixels);
  parts.camera->menuMapRenderTexture = engine::RenderTexture::Create(kFullMapPixels, kFullMapPixels);
  camera.targetTexture = parts.camera->gameplayRenderTexture;

  // The HUD's picture of what the camera draws, the hero's arrow in its middle; pressing it opens
  // the full map.
  engine::SceneObject& picture = Child(hud, "Minimap");
  // Top right, under the read-outs and clear of the play field's middle (before, its corner
  // anchors were read from the HUD's centre and it stood by the middle).
  layout::Place(picture, {kMinimapRight - kMinimapSide, kMinimapTop, kMinimapSide, kMinimapSide});
  picture.AddComponent<engine::ui::RawImage>().renderTexture = parts.camera->gameplayRenderTexture;
  picture.AddComponent<engine::ui::Button>().onClick.Add([ref = engine::Ref<UISwitchMenu>(&tabs)] {
    if (UISwitchMenu* t = ref.Get()) t->ShowMapTab();
  });
  engine::SceneObject& arrow = Child(picture, "MinimapArrow");
  arrow.AddComponent<engine::ui::RectTransform>().SetSize({16.0f, 16.0f});
  MiniMapArrowScript& arrowScript = arrow.AddComponent<MiniMapArrowScript>();
  arrowScript.minimapCamera = &camera;
  parts.picture = &picture;
  return parts;
}

MapScript& AddFullMap(engine::SceneObject& mapPage) {
  engine::SceneObject& view = Child(mapPage, "FullMap");
  // Built inactive so that the map's references are set when it first wakes.
  view.SetActive(false);
  view.AddComponent<engine::ui::RectTransform>().SetSize({600.0f, 600.0f});
  engine::ui::ScrollRect& scroll = view.AddComponent<engine::ui::ScrollRect>();
  MapScript& map = view.AddComponent<MapScript>();
  map.scrollTransform = &Rect(view, "MapContent", {600.0f, 600.0f});
  scroll.content = map.scrollTransform;
  engine::ui::RectTransform& image = Rect(view, "MapImage", {600.0f, 600.0f});
  engine::ui::RawImage& picture = image.sceneObject().AddComponent<engine::ui::RawImage>();
  map.miniRender = &image;
  map.locationText = &ChildWith<engine::ui::Text>(view, "LocationText");
  map.zoomInButton = &ChildWith<engine::ui::Button>(view, "ZoomInButton");
  map.zoomOutButton = &ChildWith<engine::ui::Button>(view, "ZoomOutButton");
  map.finishFloorButton = &ChildWith<engine::ui::Button>(view, "FinishFloorButton");
  engine::Ref<MapScript> ref(&map);
  map.zoomInButton->onClick.Add([ref] {
    if (MapScript* m = ref.Get()) m->ZoomIn();
  });
  map.zoomOutButton->onClick.Add([ref] {
    if (MapScript* m = ref.Get()) m->ZoomOut();
  });
  map.finishFloorButton->onClick.Add([ref] {
    if (MapScript* m = ref.Get()) m->FinishFloor();
  });
  // The picture shows the camera's full-map target once the minimap is up.
  if (MiniMapScript* minimap = engine::Runtime::Current().FindFirst<MiniMapScript>())
    picture.renderTexture = minimap->menuMapRenderTexture;
  view.SetActive(true);
  return map;
}

}  // namespace game
