// The minimap camera during play and paused, its full-map geometry, and the full map's zoom and
// pan.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/tests/CharacterTestLevel.h"
#include "dungeon/LevelManager.h"
#include "engine/Engine.h"
#include "engine/render/Display.h"
#include "engine/render/Render.h"
#include "engine/ui/ScrollRect.h"
#include "world/MapScript.h"
#include "world/MiniMapScript.h"

namespace game {
namespace {

bool Same(engine::Quat a, engine::Quat b) { return std::fabs(engine::Quat::Dot(a, b)) > 0.99999f; }

// Puts a hero, a camera rig and a map camera on the hall level and drives them through real
// frames. The pointers stay null until a test calls Make.
class MiniMapView : public testing::Test {
 protected:
  test::CharacterLevel level{test::kHall};
  PlayerCharacter* hero = nullptr;
  engine::SceneObject* rig = nullptr;
  engine::Camera* camera = nullptr;
  MiniMapScript* map = nullptr;

  // The rig is parented and handed to the hero before the closing Frame, so the map script finds
  // both at its first update. Tests can then turn the rig and step once more to see the effect.
  void Make(ControlScheme scheme) {
    hero = &level.AddHero({2, 0, 2}, 0.0f, scheme);
    rig = &level.rt.CreateObject("cameraBack");
    rig->transform().SetParent(&hero->transform(), false);
    hero->cameraBack = rig;
    engine::SceneObject& o = level.rt.CreateObject("MinimapCamera");
    // The height of 50 is what the position checks expect to get back: the script moves the camera
    // in x and z only.
    o.transform().SetPosition({0, 50, 0});
    camera = &o.AddComponent<engine::Camera>();
    camera->orthographic = true;
    // A square view makes the orthographic size, which is half the height, count equally for x and
    // z. A size of 150 shows 300 units either way.
    camera->aspect = 1.0f;
    map = &o.AddComponent<MiniMapScript>();
    Frame();  // the map camera starts
  }
  void Frame() { level.rt.Step(1.0f / 60.0f); }
  // The left factor is applied last, so the yaw turns the already north-up camera about the
  // world's vertical axis. Swapped, it would turn about the camera's own tilted axis.
  engine::Quat Turned(float yaw) const {
    return engine::Quat::AngleAxis(yaw, engine::Vec3::up()) * MiniMapScript::NORTH_UP_ROTATION();
  }
  // The time scale is global and several tests set it to 0. Without this reset the next test would
  // start paused.
  void TearDown() override { engine::Time::SetTimeScale(1.0f); }
};

TEST_F(MiniMapView, SchemeEightTurnsTheMinimapWithTheRigAndShowsNorthUpWhilePaused) {
  Make(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  rig->transform().SetRotation(engine::Quat::Euler(0, 30, 0));
  Frame();
  EXPECT_TRUE(Same(camera->transform().rotation(), Turned(30)));
  EXPECT_EQ(camera->transform().position(), (engine::Vec3{2, 50, 2}));  // over the hero, own height
  // The rig keeps its 30 degrees, so the north-up view below can only come from the pause.
  engine::Time::SetTimeScale(0.0f);
  Frame();
  EXPECT_TRUE(Same(camera->transform().rotation(), MiniMapScript::NORTH_UP_ROTATION()));
}

TEST_F(MiniMapView, SchemeSevenNeverTurnsTheMinimapAndTheGridSchemesDo) {
  Make(ControlScheme::JOYSTICK_STRAFING_LEFT_FREE);
  rig->transform().SetRotation(engine::Quat::Euler(0, 30, 0));
  Frame();
  EXPECT_TRUE(Same(camera->transform().rotation(), MiniMapScript::NORTH_UP_ROTATION()));
  // The scheme changes on the running hero while the rig stays at 30 degrees, so the script has to
  // look at the scheme again in each frame instead of keeping the one it started with.
  hero->Controller()->controls->controlScheme = ControlScheme::BUTTONS_STRAFING_BOTTOM;
  Frame();
  EXPECT_TRUE(Same(camera->transform().rotation(), Turned(30)));
}

TEST_F(MiniMapView, TheYawIsReadOncePerFrame) {
  Make(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  Frame();
  rig->transform().SetRotation(engine::Quat::Euler(0, 10, 0));
  // No frame runs between the two reads, so the rig's move to 50 degrees must not show. The reads
  // are compared with each other, not with 10 or 50: the test fixes only that the yaw holds still
  // within a frame.
  const float first = MiniMapScript::GetGameplayMinimapYaw();
  rig->transform().SetRotation(engine::Quat::Euler(0, 50, 0));
  EXPECT_EQ(MiniMapScript::GetGameplayMinimapYaw(), first);
}

TEST_F(MiniMapView, ThePlaySizeTakesEffectAFrameLaterAndThePausedSizeAtOnce) {
  Make(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  Frame();
  camera->orthographicSize = 5.0f;
  Frame();
  EXPECT_EQ(camera->orthographicSize, 5.0f);
  Frame();
  EXPECT_EQ(camera->orthographicSize, 40.0f);
  engine::Time::SetTimeScale(0.0f);
  // Paused, the size comes from this field and is applied in the very next frame, without the
  // one-frame delay seen above.
  map->currentMenuMapSize = 90.0f;
  Frame();
  EXPECT_EQ(camera->orthographicSize, 90.0f);
}

TEST_F(MiniMapView, TheShadowDistanceIsZeroOnlyWhileTheMapCameraDraws) {
  Make(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  struct Probe : engine::Component, engine::ICameraRenderCallbacks {
    // Starts at -1 so that a callback that never ran cannot pass for a shadow distance of 0.
    float seen = -1;
    void OnPreRender() override { seen = engine::QualitySettings::Current().shadowDistance; }
  };
  auto& probe = camera->sceneObject().AddComponent<Probe>();
  camera->Render();
  EXPECT_EQ(probe.seen, 0.0f);
  // The quality settings are shared by all cameras, so the old distance has to be back once Render
  // returns.
  EXPECT_EQ(engine::QualitySettings::Current().shadowDistance, 150.0f);
}

TEST_F(MiniMapView, ZoomStepsGrowWithTheLevelsExtentFromThreeToSix) {
  Make(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  Frame();
  // World width W = 1.2 L + 2 for an extent L of 10 or more; r = W / (2 x 150).
  struct Case {
    float r;
    int steps;
  } cases[] = {{0.9f, 3}, {1.2f, 4}, {1.6f, 5}, {2.0f, 6}, {5.0f, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    level.grid->MapStartPosition = {0, 0};
    // Solves the width formula for L. With r = 1.2 the width is 360, so L = 358 / 1.2 = 298.3. The
    // z extent of 10 gives a width of only 14, which leaves x to decide the count.
    level.grid->MapEndPosition = {(300.0f * c.r - 2.0f) / 1.2f, 10};
    EXPECT_EQ(map->GetMenuMapZoomStepCount(), c.steps);
  }
}

TEST_F(MiniMapView, ALevelSmallerThanTheViewPutsTheCameraInTheMiddle) {
  Make(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  Frame();
  level.grid->MapStartPosition = {0, 0};
  level.grid->MapEndPosition = {10, 20};
  MenuMapBounds world;
  ASSERT_TRUE(MiniMapScript::TryGetMenuMapWorldBounds({0, 0}, {10, 20}, world));
  EXPECT_FLOAT_EQ(world.minX, -2.0f);  // 1 unit to the cell edge, a margin of at least 1
  EXPECT_FLOAT_EQ(world.maxX, 12.0f);
  // The margin is a tenth of the extent once that exceeds 1. For 20 it is 2, so z runs from 0 - 1
  // - 2 = -3 to 20 + 1 + 2 = 23.
  EXPECT_FLOAT_EQ(world.minZ, -3.0f);
  EXPECT_FLOAT_EQ(world.maxZ, 23.0f);
  engine::Vec2 n, range;
  // The point is off-centre on purpose: with no room to pan, any position maps to the middle, as
  // there is no range to divide by.
  EXPECT_TRUE(map->TryGetMenuMapNormalizedPosition({3, 0, 4}, n));
  EXPECT_EQ(n, (engine::Vec2{0.5f, 0.5f}));
  EXPECT_TRUE(map->TryGetMenuMapCameraPanRange(range));
  EXPECT_EQ(range, (engine::Vec2{0, 0}));
  // The middle of -2..12 is 5 and that of -3..23 is 10. The height passed in is ignored in favour
  // of the camera's own 50.
  const engine::Vec3 clamped = map->ClampMenuMapCameraPosition({100, 0, -100});
  EXPECT_EQ(clamped, (engine::Vec3{5, 50, 10}));
  map->SetMenuMapCameraPosition({1, 1});  // while the game runs: nothing
  EXPECT_FALSE(map->menuMapCameraOverride);
  engine::Time::SetTimeScale(0.0f);
  // The override flag is set even though the level leaves the camera no choice but the middle.
  map->SetMenuMapCameraPosition({1, 1});
  EXPECT_EQ(camera->transform().position(), (engine::Vec3{5, 50, 10}));
  EXPECT_TRUE(map->menuMapCameraOverride);
}

// The map tab: a viewport of 100 x 100 with the scroll view, its content and the fixed image.
class FullMap : public MiniMapView {
 protected:
  MapScript* tab = nullptr;
  engine::ui::ScrollRect* scroll = nullptr;
  engine::ui::Button* zoomIn = nullptr;
  engine::ui::Button* zoomOut = nullptr;
  engine::ui::Button* finish = nullptr;
  LevelManager* manager = nullptr;

  engine::ui::RectTransform& Rect(const std::string& name, engine::Vec2 size) {
    auto& r = level.rt.CreateObject(name).AddComponent<engine::ui::RectTransform>();
    r.SetSize(size);
    return r;
  }
  engine::ui::Button& Button(const std::string& name) { return level.rt.CreateObject(name).AddComponent<engine::ui::Button>(); }
  void Open(bool withMinimap = true) {
    if (withMinimap) Make(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
    manager = &level.rt.CreateObject("LevelManager").AddComponent<LevelManager>();
    // Paused before the tab becomes active, because the map script ignores menu camera positions
    // while the game runs.
    engine::Time::SetTimeScale(0.0f);
    engine::SceneObject& o = level.rt.CreateObject("Map");
    // Kept inactive until every reference is set, so the tab does its setup on activation with the
    // buttons, image and content in place. Tests read its zoom sizes right after Open, without a
    // frame.
    o.SetActive(false);
    o.AddComponent<engine::ui::RectTransform>().SetSize({100, 100});
    scroll = &o.AddComponent<engine::ui::ScrollRect>();
    tab = &o.AddComponent<MapScript>();
    tab->scrollTransform = &Rect("content", {100, 100});
    tab->miniRender = &Rect("image", {100, 100});
    zoomIn = &Button("in");
    zoomOut = &Button("out");
    finish = &Button("finish");
    tab->zoomInButton = zoomIn;
    tab->zoomOutButton = zoomOut;
    tab->finishFloorButton = finish;
    scroll->content = tab->scrollTransform;
    o.SetActive(true);
  }
};

TEST_F(FullMap, WithoutTheMinimapCameraThereIsOneSizeAndNoZoom) {
  // Hero, camera and map stay null here, so only the tab's own state may be checked. A single size
  // has no neighbour in either direction, which turns both buttons off.
  Open(false);
  EXPECT_EQ(tab->zoomCameraSizes, (std::vector<float>{1.0f}));
  EXPECT_FALSE(zoomIn->interactable);
  EXPECT_FALSE(zoomOut->interactable);
  EXPECT_FALSE(finish->sceneObject().activeSelf());
}

TEST_F(FullMap, ALevelThatFitsGetsThreeStepsAndZoomingInPullsTheViewTowardsTheHero) {
  level.grid->MapStartPosition = {0, 0};
  level.grid->MapEndPosition = {400, 400};  // larger than the base view: the camera can pan
  Open();
  // The width is 1.2 x 400 + 2 = 482 and r = 482 / 300 = 1.61, which gives five steps. At an
  // extent of 100 the width is 122, r is 0.41 and three remain.
  EXPECT_EQ(tab->zoomCameraSizes.size(), 5u);
  level.grid->MapEndPosition = {100, 100};
  Frame();  // the extent changed: the map is rebuilt
  ASSERT_EQ(tab->zoomCameraSizes.size(), 3u);
  const float fit = map->GetMenuMapCameraSizeToFitWholeDungeon();
  // Sizes run from closest to widest, each 1.35 times the one before, so the first is the fitting
  // size divided by 1.8225. Zooming in therefore lowers the index.
  EXPECT_FLOAT_EQ(tab->zoomCameraSizes[0], fit / std::pow(1.35f, 2.0f));
  EXPECT_FLOAT_EQ(tab->zoomCameraSizes[1], fit / 1.35f);
  EXPECT_FLOAT_EQ(tab->zoomCameraSizes[2], fit);
  EXPECT_EQ(tab->currentZoomIndex, 2);  // nearest to the base size 150
  tab->ZoomOut();  // at the last index: nothing but the buttons
  EXPECT_EQ(tab->currentZoomIndex, 2);
  EXPECT_FALSE(zoomOut->interactable);
  EXPECT_TRUE(zoomIn->interactable);

  // From the middle of the level towards the hero at (2, 2), by the ratio of the sizes.
  camera->transform().SetPosition({60, 50, 60});
  // Read before ZoomIn, which overwrites it.
  const float s1 = map->currentMenuMapSize;
  tab->ZoomIn();
  const float s2 = map->currentMenuMapSize;
  EXPECT_FLOAT_EQ(s2, tab->zoomCameraSizes[1]);
  // The offset from the hero shrinks with the size. From 60 it is 58, and 58 / 1.35 is about 43,
  // so the camera heads for about 45 before the clamp.
  const engine::Vec3 expected = map->ClampMenuMapCameraPosition(
      engine::Vec3{2, 0, 2} + (engine::Vec3{60, 50, 60} - engine::Vec3{2, 0, 2}) * (s2 / s1));
  EXPECT_NEAR(camera->transform().position().x, expected.x, 1e-3f);
  EXPECT_NEAR(camera->transform().position().z, expected.z, 1e-3f);
}

TEST_F(FullMap, DraggingPansTheCameraAndAnUnchangedScrollPositionLeavesIt) {
  level.grid->MapStartPosition = {0, 0};
  level.grid->MapEndPosition = {600, 600};
  Open();
  MenuMapBounds b;
  ASSERT_TRUE(map->TryGetMenuMapCameraBounds(b));
  // 1 is the high end of x and 0 the low end of z, hence maxX with minZ below.
  scroll->normalizedPosition = {1, 0};
  Frame();
  EXPECT_FLOAT_EQ(camera->transform().position().x, b.maxX);
  EXPECT_FLOAT_EQ(camera->transform().position().z, b.minZ);
  camera->transform().SetPosition({100, 50, 100});  // someone else moved it
  scroll->normalizedPosition = {1.0f, 0.0001f};      // within the tolerance of the last applied
  Frame();
  // Had the tab applied the scroll position in every frame, the camera would be back at the
  // corner.
  EXPECT_EQ(camera->transform().position(), (engine::Vec3{100, 50, 100}));
  // The image stays in the viewport while the content is dragged.
  EXPECT_EQ(tab->miniRender->transform().position(), tab->transform().position());
}

TEST_F(FullMap, TheFinishFloorButtonFollowsTheLevelManager) {
  Open();
  EXPECT_FALSE(finish->sceneObject().activeSelf());
  manager->showFinishFloorButton = true;
  // No frame runs here, so this call alone has to carry the manager's flag over to the button.
  tab->RefreshButtons();
  EXPECT_TRUE(finish->sceneObject().activeSelf());
}

}  // namespace
}  // namespace game
