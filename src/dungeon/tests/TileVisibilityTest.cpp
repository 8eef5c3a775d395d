// Scheme-eight tile visibility through doorways, and the skyline proxies of open-sky tiles.
#include <gtest/gtest.h>

#include <cmath>

#include "dungeon/TileSkylineProxies.h"
#include "dungeon/tests/TileRowLevel.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Display.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Mesh.h"
#include "engine/render/Render.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "types/ControlScheme.h"
#include "types/Layers.h"

namespace game {
namespace {

using Record = DungeonTileFactory::SchemeEightTileVisibility;

class SchemeEightTiles : public testing::Test {
 protected:
  test::TileRow row{4};
  engine::Camera* camera = nullptr;

  void SetUp() override {
    auto& controller = row.hero->sceneObject().AddComponent<PlayerController>();
    controller.controls = &row.hero->sceneObject().AddComponent<PlayerControls>();
    controller.controls->controlScheme = ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
    row.hero->controller = &controller;
    // Each tile's east doorway on its border with the next tile.
    for (TileInfo* t : row.tiles) {
      engine::SceneObject& e = row.rt.CreateObject("east");
      e.transform().SetPosition({12, 0, t->endPosition.z});
      t->eastEntrance = &e.AddComponent<TileEntrance>();
    }
  }
  void AddCamera(float yaw, engine::Vec3 at) {
    engine::SceneObject& rig = row.rt.CreateObject("cameraBack");
    row.hero->cameraBack = &rig;
    engine::SceneObject& o = row.rt.CreateObject("camera");
    o.transform().SetParent(&rig.transform(), false);
    o.transform().SetPosition(at);
    o.transform().SetRotation(engine::Quat::Euler(0, yaw, 0));
    camera = &o.AddComponent<engine::Camera>();
  }
  void Wall(engine::Vec3 at, engine::Vec3 size) {
    engine::SceneObject& o = row.rt.CreateObject("wall");
    o.SetLayer(engine::LayerMask::NameToLayer(Layers::DUNGEON));
    o.transform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>(size, engine::Vec3{});
  }
};

TEST_F(SchemeEightTiles, WithoutACameraTheHerosTileItsNeighboursAndTheUnhideableTilesAreVisible) {
  EXPECT_TRUE(row.factory->IsSchemeEightCameraCullingEnabled());
  row.Tile(4).disableAllowed = false;
  row.PutHero(2);
  row.factory->UpdateSchemeEightVisibleTiles();
  EXPECT_EQ(row.factory->schemeEightVisibleTiles, (std::set<int>{1, 2, 3, 4}));
  EXPECT_TRUE(row.hero->tileRefreshRequired);
  // The same set again: no new refresh is asked for.
  row.hero->tileRefreshRequired = false;
  row.factory->schemeEightVisibilityPoseCached = false;
  row.factory->UpdateSchemeEightVisibleTiles();
  EXPECT_FALSE(row.hero->tileRefreshRequired);
}

TEST_F(SchemeEightTiles, ADoorwayFacesTheCameraWithinAHundredDegreesAndStaysSoUpToAHundredAndThirty) {
  AddCamera(0.0f, {12, 2, 12});  // looking east at tile 1's east doorway
  row.PutHero(1);
  struct Case {
    float yaw;
    bool visibleBefore;
    bool onSide;
  } cases[] = {{90, false, true}, {110, false, false}, {110, true, true}, {131, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    camera->transform().SetRotation(engine::Quat::Euler(0, c.yaw, 0));
    row.factory->schemeEightVisibleTiles = c.visibleBefore ? std::set<int>{2} : std::set<int>{};
    EXPECT_EQ(row.factory->IsSchemeEightDoorwayOnCameraSide(&row.Tile(1), &row.Tile(2), camera), c.onSide);
  }
}

TEST_F(SchemeEightTiles, ACellBesideTheDoorwayPointSeesTheNeighbourWithoutALineCast) {
  row.Tile(1).eastEntrance->transform().SetPosition({10, 0, 23.5f});  // doorway point (10, 22)
  Record& record = row.factory->GetOrCreateSchemeEightVisibility(&row.Tile(1));
  EXPECT_EQ(record.cellsX, 6);
  const int cell = 2 + 5 * record.cellsX;  // centre (10, 22)
  EXPECT_EQ(row.factory->GetSchemeEightVisibility(&row.Tile(1), &row.Tile(2), record, 0, cell), 1);
  EXPECT_EQ(row.factory->schemeEightVisibilityRayCount, 0);
}

TEST_F(SchemeEightTiles, ACellWhoseSamplesAllHitSeesNothingForGoodAndSamplingSpreadsOverFrames) {
  Wall({12, 5, 12}, {24, 10, 1});  // across tile 1 between its west cells and the doorway
  Record& record = row.factory->GetOrCreateSchemeEightVisibility(&row.Tile(1));
  row.factory->schemeEightVisibilityRayCount = 60;  // four casts left this frame
  EXPECT_EQ(row.factory->GetSchemeEightVisibility(&row.Tile(1), &row.Tile(2), record, 0, 0), 0);
  EXPECT_EQ(record.progress[0][0], 4);
  row.factory->schemeEightVisibilityRayCount = 0;  // the next frame
  EXPECT_EQ(row.factory->GetSchemeEightVisibility(&row.Tile(1), &row.Tile(2), record, 0, 0), 2);
  EXPECT_EQ(row.factory->schemeEightVisibilityRayCount, 38);
  // Chunk switching restarts samplings in progress only: a concluded one stays.
  row.factory->InvalidateIncompleteSchemeEightVisibility(&row.Tile(2));
  EXPECT_EQ(record.results[0][0], 2);
  EXPECT_EQ(record.progress[0][0], 0);
}

TEST_F(SchemeEightTiles, TilesBehindDoorwaysTheCameraFacesAreShownAndTheOthersHidden) {
  // The hero on tile 1's west side, too far from the east doorway for tile 2 to be prepared.
  AddCamera(0.0f, {12, 2.7f, 0.0f});  // behind the hero, looking east through that doorway
  row.PutHero(1, {12, 0, 2});
  row.factory->InitializeFactory();
  row.Frames(20);
  EXPECT_EQ(row.factory->schemeEightVisibleTiles, (std::set<int>{1, 2}));
  EXPECT_TRUE(row.WantedOn(1));
  EXPECT_TRUE(row.WantedOn(2));
  EXPECT_FALSE(row.WantedOn(3));
  EXPECT_FALSE(row.WantedOn(4));
  // Turned west: the doorway lies behind the camera and tile 2 is hidden.
  camera->transform().SetRotation(engine::Quat::Euler(0, 180, 0));
  row.Frames(20);
  EXPECT_EQ(row.factory->schemeEightVisibleTiles, (std::set<int>{1}));
  EXPECT_FALSE(row.WantedOn(2));
  EXPECT_TRUE(row.On(1));
}

// ---- Skyline proxies ----

engine::SceneObject& Child(engine::Runtime& rt, engine::Transform& parent, const std::string& name) {
  engine::SceneObject& o = rt.CreateObject(name);
  o.transform().SetParent(&parent, false);
  return o;
}

engine::MeshRenderer& Drawn(engine::SceneObject& o, float top) {
  o.AddComponent<engine::MeshFilter>().sharedMesh = engine::Mesh::Create("mesh");
  auto& r = o.AddComponent<engine::MeshRenderer>();
  r.bounds.SetMinMax({-1, 0, -1}, {1, top, 1});
  return r;
}

TEST(SkylineProxies, TheWallHeightIsTheMedianWallTopAndTheRoofDecidesTheOpenSky) {
  engine::Runtime rt;
  auto& tile = rt.CreateObject("tile").AddComponent<TileInfo>();
  engine::SceneObject& walls = Child(rt, tile.transform(), "Walls");
  for (float top : {3.0f, 9.0f, 4.0f, 6.0f}) Drawn(Child(rt, walls.transform(), "wall"), top);
  EXPECT_FLOAT_EQ(TileSkylineProxies::GetWallHeight(&tile), 5.0f);
  EXPECT_TRUE(TileSkylineProxies::IsOpenSkyTile(&tile));
  engine::SceneObject& roof = Child(rt, tile.transform(), "Roof");
  engine::SceneObject& part = Child(rt, roof.transform(), "part");
  Drawn(part, 8);
  EXPECT_FALSE(TileSkylineProxies::IsOpenSkyTile(&tile));
  part.SetActive(false);
  EXPECT_TRUE(TileSkylineProxies::IsOpenSkyTile(&tile));
}

TEST(SkylineProxies, OnlyTallPropsOfMeshesAndAllowedPartsGetAProxy) {
  engine::Runtime rt;
  engine::SceneObject& props = rt.CreateObject("Props");
  auto prop = [&](float top) -> engine::SceneObject& {
    engine::SceneObject& p = Child(rt, props.transform(), "tower");
    Drawn(p, top);
    return p;
  };
  EXPECT_FALSE(TileSkylineProxies::IsProxyCandidate(&prop(5.4f).transform(), 5.0f));
  EXPECT_TRUE(TileSkylineProxies::IsProxyCandidate(&prop(5.6f).transform(), 5.0f));
  engine::SceneObject& lit = prop(9);
  Child(rt, lit.transform(), "torch").AddComponent<engine::Light>();
  EXPECT_FALSE(TileSkylineProxies::IsProxyCandidate(&lit.transform(), 5.0f));
  engine::SceneObject& twice = prop(9);
  twice.AddComponent<engine::LODGroup>();
  Child(rt, twice.transform(), "far").AddComponent<engine::LODGroup>();
  EXPECT_FALSE(TileSkylineProxies::IsProxyCandidate(&twice.transform(), 5.0f));
}

TEST(SkylineProxies, TilesShareASideOnlyAlongAnEdge) {
  engine::Runtime rt;
  auto tile = [&](float x, float z) -> TileInfo& {
    auto& t = rt.CreateObject("t").AddComponent<TileInfo>();
    t.startPosition = {x, 0, z};
    t.endPosition = {x + 24, 0, z + 24};
    return t;
  };
  TileInfo& a = tile(0, 0);
  EXPECT_TRUE(TileSkylineProxies::TilesShareSide(&a, &tile(0, 24)));
  EXPECT_TRUE(TileSkylineProxies::TilesShareSide(&a, &tile(24, 0)));
  EXPECT_FALSE(TileSkylineProxies::TilesShareSide(&a, &tile(24, 24)));  // a corner only
  EXPECT_FALSE(TileSkylineProxies::TilesShareSide(&a, &a));
}

TEST(SkylineProxies, AProxyShowsExactlyWhileItsPropIsOffAndAllHideAtQuarterTextures) {
  test::TileRow row(3);
  TileInfo& first = row.Tile(1);
  Drawn(Child(row.rt, Child(row.rt, first.transform(), "Walls").transform(), "wall"), 3);
  engine::SceneObject* props = first.activationChunkGroups[1].Get();
  engine::SceneObject& tower = Child(row.rt, props->transform(), "tower");
  Drawn(tower, 9);
  row.factory->BuildSkylineProxies();
  ASSERT_EQ(row.factory->skylineRecords.size(), 1u);
  TileSkylineProxies::TileRecord& record = row.factory->skylineRecords[0];
  engine::SceneObject* proxy = record.pairs[0].proxy.Get();
  EXPECT_EQ(proxy->GetName(), "tower_Skyline");
  EXPECT_EQ(record.root->GetName(), "Skyline_1");
  EXPECT_EQ(proxy->GetComponentsInChildren<engine::Collider>(true).size(), 0u);

  row.PutHero(2);  // tile 1 shares a side with tile 2
  row.factory->UpdateSkylineProxies();
  EXPECT_TRUE(record.rootActive);
  EXPECT_FALSE(proxy->activeSelf());
  tower.transform().SetPosition({3, 0, 5});
  props->SetActive(false);  // the prop's chunk is switched off
  row.factory->UpdateSkylineProxies();
  EXPECT_TRUE(proxy->activeSelf());
  EXPECT_EQ(proxy->transform().position(), (engine::Vec3{3, 0, 5}));
  props->SetActive(true);
  row.factory->UpdateSkylineProxies();
  EXPECT_FALSE(proxy->activeSelf());

  row.PutHero(3);  // no record near: every root hides
  row.factory->UpdateSkylineProxies();
  EXPECT_FALSE(record.rootActive);
  row.PutHero(1);
  row.factory->UpdateSkylineProxies();
  EXPECT_TRUE(record.rootActive);
  engine::QualitySettings::Current().globalTextureMipmapLimit = 2;
  row.factory->UpdateSkylineProxies();
  EXPECT_FALSE(record.rootActive);
  engine::QualitySettings::Current().globalTextureMipmapLimit = 0;
  row.factory->UpdateSkylineProxies();
  EXPECT_TRUE(record.rootActive);
}

}  // namespace
}  // namespace game
