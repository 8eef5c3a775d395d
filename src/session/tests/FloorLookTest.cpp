// How the running game's floors look: the level's theme dresses the tiles (floors, walls, the
// torches' stands with the pillars, the plates around the traps) while the stairs and the iron
// sconces keep their own materials; the torches' lights and the desktop's shadows follow the
// graphics setting and the platform; the hills' own sun dims for the hero behind a sun block.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "characters/PlayerModel.h"
#include "dungeon/DungeonTheme.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/PlatformComponents.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "session/tests/NewHeroVisit.h"
#include "types/DungeonFloor.h"
#include "ui/frontend/UISettingsScript.h"
#include "world/CameraBehaviours.h"
#include "world/Traps.h"

namespace {

constexpr float kDelta = session_test::NewHeroVisit::kDelta;

// The game logs only with debug logging on; the switcher's report is read in the log.
struct Visit : session_test::NewHeroVisit {
  const bool logWasOn = engine::Log::IsEnabled();
  ~Visit() { engine::Log::SetEnabled(logWasOn); }
  bool Play(game::DungeonFloor floor, bool desktop = false) {
    engine::Log::SetEnabled(true);
    game::GamePrefs::SaveBool(game::GamePrefKey::DEBUG_LOGGING, true);
    game::GameData::Instance().pcTest = desktop;
    return NewHeroVisit::Play(game::CustomLocation::DUNGEON, floor, game::Difficulty::NORMAL, 10);
  }
  static game::PlayerCharacter& Hero() { return *game::CharacterManager::GetPlayerCharacter(); }
};

std::string MaterialName(engine::Renderer& renderer, std::size_t slot = 0) {
  const std::vector<engine::MaterialPtr>& m = renderer.sharedMaterials;
  return slot < m.size() && m[slot] ? m[slot]->name() : std::string("<none>");
}

// The first renderer of every direct child of a tile's group, by the group's name.
std::vector<engine::Renderer*> GroupRenderers(engine::Runtime& rt, const std::string& group) {
  std::vector<engine::Renderer*> out;
  for (game::SwitchThemeForTileScript* tile : rt.FindAll<game::SwitchThemeForTileScript>(false)) {
    engine::Transform* pivot = tile->transform().Find("Pivot");
    engine::Transform* parent = pivot ? pivot->Find(group) : nullptr;
    if (!parent) continue;
    for (engine::Transform* child : parent->children())
      if (auto* r = child->GetComponent<engine::Renderer>()) out.push_back(r);
  }
  return out;
}

struct ThemeCase {
  game::DungeonFloor floor;
  const char* theme;
  const char* prefix;  // of the theme's materials
};

class FloorTheme : public ::testing::TestWithParam<ThemeCase> {};

TEST_P(FloorTheme, DressesFloorsWallsStandsAndTrapPlatesWhileStairsAndSconcesKeepTheirOwn) {
  const ThemeCase c = GetParam();
  Visit visit;
  ASSERT_TRUE(visit.Play(c.floor));
  const std::string prefix = c.prefix;
  // The level's theme is the one of that name among the level scene's themes.
  std::vector<game::DungeonThemes*> themes = visit.rt.FindAll<game::DungeonThemes>(false);
  ASSERT_EQ(themes.size(), 1u);
  const game::DungeonTheme* current = game::LevelManager::Instance().GetCurrentTheme();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current, themes[0]->GetTheme(c.theme));

  const std::vector<engine::Renderer*> floors = GroupRenderers(visit.rt, "Floor");
  const std::vector<engine::Renderer*> walls = GroupRenderers(visit.rt, "Walls");
  const std::vector<engine::Renderer*> stands = GroupRenderers(visit.rt, "Pillars");
  ASSERT_FALSE(walls.empty());
  ASSERT_FALSE(stands.empty()) << "no torch stands among the pillars";
  int stairs = 0;
  for (engine::Renderer* r : floors) {
    const bool isStairs = r->sceneObject().GetName().find("Stairs") != std::string::npos;
    stairs += isStairs ? 1 : 0;
    EXPECT_EQ(MaterialName(*r), isStairs ? r->sceneObject().GetName().find("StairsUp") != std::string::npos ? "stairs_up" : "stairs_down"
                                         : prefix + "_floor")
        << r->sceneObject().GetName();
  }
  EXPECT_GE(stairs, 2) << "the entry and exit stairs";
  for (engine::Renderer* r : walls) EXPECT_EQ(MaterialName(*r), prefix + "_wall") << r->sceneObject().GetName();
  for (engine::Renderer* r : stands) {
    EXPECT_EQ(MaterialName(*r), prefix + "_wall") << "a pillar takes the wall material";
    // The sconce's two parts are one mesh of the sconce's own, in iron.
    engine::Transform* sconce = r->transform().Find("Sconce");
    ASSERT_NE(sconce, nullptr);
    EXPECT_EQ(sconce->childCount(), 0) << "the parts were not combined away";
    auto* filter = sconce->GetComponent<engine::MeshFilter>();
    auto* renderer = sconce->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(filter && filter->sharedMesh && renderer);
    EXPECT_EQ(filter->sharedMesh->vertexCount(), 16);
    EXPECT_EQ(filter->sharedMesh->subMeshCount(), 1);
    ASSERT_EQ(renderer->sharedMaterials.size(), 1u);
    EXPECT_EQ(MaterialName(*renderer), "iron");
  }
}

INSTANTIATE_TEST_SUITE_P(Floors, FloorTheme,
                         ::testing::Values(ThemeCase{game::DungeonFloor::MINES_1, "Stone", "stone"},
                                           ThemeCase{game::DungeonFloor::HALLS_1, "Halls", "halls"},
                                           ThemeCase{game::DungeonFloor::CRYPTS_1, "Crypt", "crypt"}));

TEST(FloorLook, ATrapTakesTheFloorMaterialAroundItAndKeepsItsOwn) {
  Visit visit;
  ASSERT_TRUE(visit.Play(game::DungeonFloor::MINES_2));
  std::vector<engine::Renderer*> traps;
  for (game::FireTrapRepeat* t : visit.rt.FindAll<game::FireTrapRepeat>(false)) traps.push_back(t->GetComponent<engine::Renderer>());
  for (game::ActivateTrapRepeat* t : visit.rt.FindAll<game::ActivateTrapRepeat>(false)) traps.push_back(t->GetComponent<engine::Renderer>());
  ASSERT_GE(traps.size(), 2u);
  for (engine::Renderer* r : traps) {
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->sharedMaterials.size(), 2u);
    EXPECT_NE(MaterialName(*r, 0), "stone_floor") << "the trap itself was re-themed";
    EXPECT_EQ(MaterialName(*r, 1), "stone_floor") << r->sceneObject().GetName();
  }
}

struct Torch {
  engine::SceneObject* light = nullptr;
  engine::SceneObject* flame = nullptr;
};
std::vector<Torch> Torches(engine::Runtime& rt) {
  std::vector<Torch> out;
  for (game::DisableTorchEffect* t : rt.FindAll<game::DisableTorchEffect>(true))
    if (t->sceneObject().IsInScene())
      out.push_back({&t->transform().Find("Light")->sceneObject(), &t->transform().Find("Flame")->sceneObject()});
  return out;
}

TEST(FloorLook, OnTheDesktopTorchLightsAndShadowsFollowTheGraphicsSettingAndFlamesHideByTheCamera) {
  Visit visit;
  ASSERT_TRUE(visit.Play(game::DungeonFloor::MINES_1, true));
  EXPECT_TRUE(visit.log.ContainsSubstring(engine::LogLevel::Info, "[PlatformGraphicsSwitcher] Enabled shadows for"));
  const std::vector<Torch> torches = Torches(visit.rt);
  ASSERT_FALSE(torches.empty());
  // Torches of tiles switched off in the distance count when they come back.
  auto lit = [&] {
    int n = 0;
    for (const Torch& t : torches) n += t.light->activeSelf() && t.light->GetComponent<engine::Light>()->enabled() ? 1 : 0;
    return n;
  };
  auto showAll = [&] {
    for (const Torch& t : torches)
      for (engine::Transform* up = &t.light->transform(); up; up = up->parent()) up->sceneObject().SetActive(true);
  };
  const int all = static_cast<int>(torches.size());
  EXPECT_EQ(lit(), all);
  // The lowest setting puts every light out during play; a higher one lights them again.
  const struct {
    int slider;
    int lit;
  } steps[] = {{0, 0}, {1, all}, {0, 0}, {2, all}};
  for (const auto& s : steps) {
    game::UISettingsScript::SetQualityTextureResolution(s.slider);
    visit.rt.StepFrames(2, kDelta);
    showAll();
    EXPECT_EQ(lit(), s.lit) << "texture slider " << s.slider;
  }
  // The flame hides while the camera stands by it, and shows again when it leaves.
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  engine::Transform& stand = *torches[0].flame->transform().parent();
  const engine::Vec3 at = stand.position();
  const engine::Vec3 flameAbove = torches[0].flame->transform().position() - at;
  stand.SetPosition(camera->transform().position() - flameAbove);
  visit.rt.StepFrames(1, kDelta);
  EXPECT_FALSE(torches[0].flame->activeSelf());
  stand.SetPosition(at);
  visit.rt.StepFrames(1, kDelta);
  EXPECT_TRUE(torches[0].flame->activeSelf());
}

// Each torch of the floor hides its own sconce while the camera is nearer to it than the distance
// set, and shows it again beyond; the torches of other tiles keep theirs.
TEST(FloorLook, ATorchsSconceHidesWhileTheCameraIsCloseToIt) {
  Visit visit;
  ASSERT_TRUE(visit.Play(game::DungeonFloor::MINES_1));
  std::vector<game::DisableObjectBehindPlayer*> hiders;
  for (game::DisableObjectBehindPlayer* h : visit.rt.FindAll<game::DisableObjectBehindPlayer>(true))
    if (h->sceneObject().IsInScene()) hiders.push_back(h);
  ASSERT_GE(hiders.size(), 2u) << "the floor's torches hide nothing";
  for (game::DisableObjectBehindPlayer* h : hiders) {
    ASSERT_NE(h->objectToHide.Get(), nullptr);
    EXPECT_TRUE(h->objectToHide->transform().IsChildOf(h->transform())) << "a copy hides the template's sconce";
  }
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  // The torch nearest the hero: its tile stays switched on while the stand moves.
  const engine::Vec3 hero = Visit::Hero().transform().position();
  std::sort(hiders.begin(), hiders.end(), [&hero](auto* a, auto* b) {
    return (a->transform().position() - hero).SqrMagnitude() < (b->transform().position() - hero).SqrMagnitude();
  });
  game::DisableObjectBehindPlayer& near = *hiders[0];
  engine::Transform& stand = near.transform();
  engine::SceneObject& sconce = *near.objectToHide.Get();
  const engine::Vec3 above = sconce.transform().position() - stand.position();
  // Behind the camera, so that the stand's own body never comes between the view and the hero.
  const engine::Vec3 away = camera->transform().forward() * -1.0f;
  for (const float distance : {0.5f, 0.79f, 0.81f, 2.0f, 0.6f}) {
    SCOPED_TRACE(distance);
    for (engine::Transform* up = &stand; up; up = up->parent()) up->sceneObject().SetActive(true);
    stand.SetPosition(camera->transform().position() + away * distance - above);
    visit.rt.StepFrames(1, kDelta);
    EXPECT_EQ(sconce.activeSelf(), distance >= near.disableDistance)
        << (sconce.transform().position() - camera->transform().position()).Magnitude();
    EXPECT_TRUE(hiders.back()->objectToHide->activeSelf()) << "a far torch hid its sconce";
  }
}

TEST(FloorLook, AtTheLowestSettingTheDesktopCastsNoShadowsAndOnPhonesTorchesStayDark) {
  {
    Visit visit;
    game::UISettingsScript::SetQualityTextureResolution(0);
    ASSERT_TRUE(visit.Play(game::DungeonFloor::MINES_1, true));
    EXPECT_FALSE(visit.log.ContainsSubstring(engine::LogLevel::Info, "[PlatformGraphicsSwitcher]"));
  }
  Visit visit;
  ASSERT_TRUE(visit.Play(game::DungeonFloor::MINES_1, false));
  EXPECT_FALSE(visit.log.ContainsSubstring(engine::LogLevel::Info, "[PlatformGraphicsSwitcher]")) << "shadows on a phone";
  const std::vector<Torch> torches = Torches(visit.rt);
  ASSERT_FALSE(torches.empty());
  for (const Torch& t : torches) EXPECT_FALSE(t.light->activeSelf()) << "a torch light on a phone";
}

TEST(FloorLook, TheHillsOwnSunDimsForTheHeroWhileASunBlockStandsBetween) {
  Visit visit;
  ASSERT_TRUE(visit.Play(game::DungeonFloor::ROCKY_HILLS_1));
  auto* changer = Visit::Hero().GetComponent<game::PlayerRealtimeLightChanger>();
  ASSERT_NE(changer, nullptr);
  engine::Light* sun = changer->sunLight.Get();
  ASSERT_NE(sun, nullptr) << "the hero never took the level's sun";
  EXPECT_FLOAT_EQ(sun->intensity, changer->maxIntensity);
  // A block on the sun-block layer just above the hero, on the way to the sun.
  const engine::Vec3 hero = Visit::Hero().transform().position();
  const engine::Vec3 toSun = (sun->transform().position() - hero).Normalized();
  engine::SceneObject& block = visit.rt.CreateObject("Canopy");
  block.SetLayer(engine::LayerMask::NameToLayer("SunBlock"));
  block.transform().SetPosition(hero + toSun * 6.0f);
  block.AddComponent<engine::BoxCollider>(engine::Vec3{3.0f, 1.0f, 3.0f});
  visit.rt.StepFrames(2, kDelta);
  EXPECT_FLOAT_EQ(sun->intensity, changer->minIntensity);
  visit.rt.Destroy(&block);
  visit.rt.StepFrames(2, kDelta);
  EXPECT_FLOAT_EQ(sun->intensity, changer->maxIntensity);
}

}  // namespace
