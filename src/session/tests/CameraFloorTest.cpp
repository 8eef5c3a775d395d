// The hero's camera rig on a floor the gameplay scene builds: the camera sensitivity setting
// scales how far the turn stick swings the rig, and the named shake presets move the hero's view
// camera off its rest pose, or not at all with the screen-shake setting off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/ui/EventSystem.h"
#include "items/EquipmentKinds.h"
#include "items/PlayerEquipment.h"
#include "engine/ui/RectTransform.h"
#include "player/InputManager.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "types/CharacterClass.h"
#include "types/ControlScheme.h"
#include "ui/framework/ControlSettingsService.h"
#include "world/CameraBehaviours.h"
#include "ui/screens/GuiManager.h"
#include "engine/ui/Canvas.h"
#include "session/tests/NewHeroVisit.h"
#include "types/GamePrefKey.h"
#include "ui/frontend/CameraSensitivitySlider.h"
#include "world/CustomCameraShaker.h"
#include "world/MiniMapScript.h"
#include "world/MinimapObjectScript.h"
#include "world/ProtectCameraFromWallClip.h"

namespace {

constexpr float kDelta = session_test::NewHeroVisit::kDelta;

struct CameraFloor : session_test::NewHeroVisit {
  ~CameraFloor() { game::AutoTestVirtualActions::Disable(); }
  bool PlayFloorOne() {
    return Play(game::CustomLocation::DUNGEON, game::DungeonFloor::MINES_1, game::Difficulty::NORMAL, 30);
  }
  static engine::SceneObject& Rig() { return *game::CharacterManager::GetPlayerCharacter()->cameraBack.Get(); }
  // The rig's heading in degrees, 0 to 360.
  static float RigYaw() {
    float a = std::fmod(Rig().transform().eulerAngles().y, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
  }
};

// Degrees the rig turns while the stick is held right for ten frames.
float TurnForTenFrames(float multiplier) {
  CameraFloor visit;
  if (!visit.PlayFloorOne()) return -1.0f;
  EXPECT_TRUE(game::CharacterManager::GetPlayerCharacter()->Controller()->IsSchemeEightActive());
  game::CameraSensitivitySlider::SetSensitivityMultiplier(multiplier);
  game::AutoTestVirtualActions::Enable();
  const float before = CameraFloor::RigYaw();
  game::AutoTestVirtualActions::SetAxis(game::PlayerControls::ACTION_TURN_HORIZONTAL, 1.0f);
  visit.rt.StepFrames(10, kDelta);
  game::AutoTestVirtualActions::SetAxis(game::PlayerControls::ACTION_TURN_HORIZONTAL, 0.0f);
  visit.rt.StepFrames(5, kDelta);
  float turned = std::fmod(CameraFloor::RigYaw() - before + 360.0f, 360.0f);
  return turned > 180.0f ? 360.0f - turned : turned;
}

TEST(CameraFloorTest, TheTurnStickSwingsTheRigByTheSensitivitySetting) {
  // 240 degrees a second at full stick: 4.8 a frame, over the ten frames held (and the one in
  // which the stick's release is read).
  const float plain = TurnForTenFrames(1.0f);
  EXPECT_GE(plain, 47.0f);
  EXPECT_LE(plain, 53.5f);
  for (const float multiplier : {0.5f, 2.0f, 3.0f}) {
    SCOPED_TRACE(multiplier);
    EXPECT_NEAR(TurnForTenFrames(multiplier), plain * multiplier, 0.5f);
  }
}

TEST(CameraFloorTest, AShakePresetMovesTheHerosViewUnlessScreenShakeIsOff) {
  for (const bool shakeOn : {true, false}) {
    SCOPED_TRACE(shakeOn);
    CameraFloor visit;
    ASSERT_TRUE(visit.PlayFloorOne());
    engine::Camera* view = engine::Camera::main();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->transform().parent(), &CameraFloor::Rig().transform()) << "the hero's rig holds the main camera";
    game::GamePrefs::SaveBool(game::GamePrefKey::SCREENSHAKE, shakeOn);
    const engine::Vec3 rest = view->transform().localPosition();
    const std::size_t before = game::CustomCameraShaker::Shakes().size();
    game::CustomCameraShaker::BigHit();
    float largest = 0.0f;
    for (int i = 0; i < 10; ++i) {
      visit.rt.Step(kDelta);
      largest = std::max(largest, (view->transform().localPosition() - rest).Magnitude());
    }
    EXPECT_EQ(game::CustomCameraShaker::Shakes().size() - before, shakeOn ? 1u : 0u);
    if (shakeOn) {
      EXPECT_GT(largest, 0.01f);
    } else {
      EXPECT_EQ(largest, 0.0f);
    }
    // The one-second fade ends and the view is back at rest.
    visit.rt.StepFrames(60, kDelta);
    EXPECT_LT((view->transform().localPosition() - rest).Magnitude(), 1e-4f);
  }
}

// Outdoors the hero's view takes its fixed low pose; indoors it stays where the rig puts it. The
// HUD's canvas is bound to that view, the main camera.
TEST(CameraFloorTest, TheViewTiltsOnlyOutdoorsAndTheHudKeepsToIt) {
  struct Case {
    bool outdoors;
    engine::Vec3 position;
    float pitch;
  };
  for (const Case c : {Case{false, {0.0f, 4.0f, -4.0f}, 35.0f}, Case{true, {0.0f, 2.7f, -0.44f}, -11.05f}}) {
    SCOPED_TRACE(c.outdoors);
    CameraFloor visit;
    game::GameData::Instance().useTestLevel = c.outdoors;
    game::GameData::Instance().testLevelOutside = c.outdoors;
    ASSERT_TRUE(visit.Play(game::CustomLocation::DUNGEON, game::DungeonFloor::MINES_1, game::Difficulty::NORMAL, 30));
    ASSERT_EQ(visit.rt.GetSceneByName("TEST_LEVEL_OUTSIDE").isLoaded(), c.outdoors);
    engine::Camera* view = engine::Camera::main();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->transform().parent(), &CameraFloor::Rig().transform());
    EXPECT_LT((view->transform().localPosition() - c.position).Magnitude(), 1e-4f);
    float pitch = std::fmod(view->transform().localEulerAngles().x + 540.0f, 360.0f) - 180.0f;
    EXPECT_NEAR(pitch, c.pitch, 1e-3f);
    const engine::ui::Canvas* hud = game::GuiManager::Instance().guiCanvas->GetComponent<engine::ui::Canvas>();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->worldCamera, view) << "the HUD is not bound to the main camera";
  }
}

// A wall put between the hero and the view pulls the camera in to just before it, along the line
// from the hero's head; taken away, the camera goes back to the rig's place. A wall beside that
// line moves nothing.
TEST(CameraFloorTest, TheViewComesInBeforeAWallBetweenItAndTheHero) {
  CameraFloor visit;
  ASSERT_TRUE(visit.PlayFloorOne());
  engine::Camera* view = engine::Camera::main();
  ASSERT_NE(view, nullptr);
  auto* guard = view->GetComponent<game::ProtectCameraFromWallClip>();
  ASSERT_NE(guard, nullptr) << "the hero's view has no wall guard";
  visit.rt.StepFrames(2, kDelta);
  ASSERT_FALSE(guard->blocked) << "the floor's own walls already stand in the view's way";
  const engine::Vec3 rest = view->transform().localPosition();
  const engine::Vec3 head = CameraFloor::Rig().transform().position() + engine::Vec3::up() * guard->pivotLift;
  const engine::Vec3 far = view->transform().position();
  struct Case {
    const char* where;
    engine::Vec3 at;
    bool pulls;
  };
  for (const Case c : {Case{"halfway", head + (far - head) * 0.5f, true},
                       Case{"beside the line", head + (far - head) * 0.5f + view->transform().right() * 3.0f, false}}) {
    SCOPED_TRACE(c.where);
    engine::SceneObject& wall = visit.rt.CreateObject("TestWall");
    wall.SetLayer(engine::LayerMask::NameToLayer("Dungeon"));
    wall.transform().SetPosition(c.at);
    wall.AddComponent<engine::BoxCollider>(engine::Vec3{4.0f, 0.4f, 0.4f});
    visit.rt.StepFrames(2, kDelta);
    EXPECT_EQ(guard->blocked, c.pulls);
    const float reach = (view->transform().position() - head).Magnitude();
    if (c.pulls) {
      EXPECT_LT(reach, (c.at - head).Magnitude()) << "the camera stays behind the wall";
      EXPECT_GT(reach, 0.5f * (c.at - head).Magnitude() - guard->wallMargin - 0.3f);
      EXPECT_FALSE(engine::Physics::Linecast(head, view->transform().position()));
    } else {
      EXPECT_LT((view->transform().localPosition() - rest).Magnitude(), 1e-4f);
    }
    visit.rt.Destroy(&wall);
    visit.rt.StepFrames(2, kDelta);
    EXPECT_FALSE(guard->blocked);
    EXPECT_LT((view->transform().localPosition() - rest).Magnitude(), 1e-4f) << "the view did not go back out";
  }
}

// The bow's and the wand's draw zoom the hero's view in towards the rig, and the put-down after the
// release takes it back to where it stood; the wand zooms under every scheme, the bow only under
// the grid schemes (under scheme eight it keeps the view where it is).
TEST(CameraFloorTest, ARangedDrawZoomsTheViewInAndThePutDownTakesItBack) {
  using game::CharacterClass;
  using game::ControlScheme;
  struct Case {
    CharacterClass cls;
    ControlScheme scheme;
    bool zooms;
  };
  for (const Case c : {Case{CharacterClass::MAGE, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, true},
                       Case{CharacterClass::MAGE, ControlScheme::BUTTONS_STRAFING_BOTTOM, true},
                       Case{CharacterClass::RANGER, ControlScheme::BUTTONS_STRAFING_BOTTOM, true},
                       Case{CharacterClass::RANGER, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, false}}) {
    SCOPED_TRACE(std::string(game::ToString(c.cls)) + " under scheme " + std::to_string(static_cast<int>(c.scheme)));
    CameraFloor visit;
    game::ControlSettingsService::Instance().CommitScheme(static_cast<int>(c.scheme));
    ASSERT_TRUE(visit.Play(game::CustomLocation::DUNGEON, game::DungeonFloor::MINES_1, game::Difficulty::NORMAL, 30, c.cls));
    game::PlayerCharacter* hero = game::CharacterManager::GetPlayerCharacter();
    engine::Camera* view = engine::Camera::main();
    ASSERT_TRUE(hero && view && hero->equipment);
    // The class's ranged weapon in hand (a new hero finds its first one on the tutorial floor).
    hero->equipment->EquipItem(std::make_shared<game::CustomWeapon>(game::WeaponRecipe{
        .type = c.cls == CharacterClass::MAGE ? game::CustomItemType::WAND : game::CustomItemType::BOW,
        .slot = game::CustomSlotType::RANGED_WEAPON,
        .rarity = game::CustomRarity::COMMON,
        .minDamage = 4,
        .maxDamage = 6}));
    visit.rt.StepFrames(2, kDelta);
    auto* guard = view->GetComponent<game::ProtectCameraFromWallClip>();
    ASSERT_NE(guard, nullptr);
    const engine::Vec3 rest = view->transform().localPosition();
    ASSERT_LT(rest.z, -2.0f) << "the view does not stand behind the rig";
    // Held: the draw, then the power-shot hold; the view comes in as far as the zoom takes it.
    game::AutoTestVirtualActions::Enable();
    game::AutoTestVirtualActions::SetButton(game::PlayerControls::ACTION_ATTACK_INTERACT, true);
    bool drawn = false;
    float nearest = -rest.z;
    for (int i = 0; i < 60; ++i) {
      visit.rt.Step(kDelta);
      drawn = drawn || hero->rangedAttackStarted;
      nearest = std::min(nearest, -view->transform().localPosition().z);
    }
    ASSERT_TRUE(drawn) << "the hero never drew";
    if (c.zooms) {
      EXPECT_NEAR(nearest, guard->maxZoomDistance, 0.05f) << "the draw did not zoom the view in";
      EXPECT_GT(guard->maxZoomDistance, 0.0f);
    } else {
      // The power-shot hold's shake stirs it by a hair; the zoom would take it three units in.
      EXPECT_GT(nearest, -rest.z - 0.5f) << "the view was zoomed in";
    }
    // Let go: the shot, the put-down, and the view back where it stood.
    game::AutoTestVirtualActions::SetButton(game::PlayerControls::ACTION_ATTACK_INTERACT, false);
    visit.rt.StepFrames(5, kDelta);
    for (int i = 0; i < 200 && hero->rangedAttackStarted; ++i) visit.rt.Step(kDelta);
    EXPECT_FALSE(hero->rangedAttackStarted) << "the put-down never ended";
    visit.rt.StepFrames(2, kDelta);
    EXPECT_LT((view->transform().localPosition() - rest).Magnitude(), 1e-4f) << "the view did not go back";
    game::AutoTestVirtualActions::Disable();
  }
}

// The grid schemes' camera drag band on the HUD: a finger dragged across it turns the rig around
// the hero, and once lifted the rig swings back to straight ahead at its resting height. Under
// scheme eight the band is hidden (that scheme turns the camera by its own zone).
TEST(CameraFloorTest, UnderAGridSchemeADragOnTheCameraBandTurnsTheRigAndItSwingsBack) {
  using game::ControlScheme;
  for (const ControlScheme scheme : {ControlScheme::BUTTONS_STRAFING_BOTTOM, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE}) {
    SCOPED_TRACE(static_cast<int>(scheme));
    CameraFloor visit;
    game::ControlSettingsService::Instance().CommitScheme(static_cast<int>(scheme));
    ASSERT_TRUE(visit.PlayFloorOne());
    ASSERT_TRUE(game::InputManager::IsInstanceSet());
    engine::SceneObject* band = game::InputManager::Instance().rotateCameraZone.Get();
    ASSERT_NE(band, nullptr);
    ASSERT_NE(band->GetComponent<game::RotateCameraScript>(), nullptr);
    const bool grid = scheme != ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
    EXPECT_EQ(band->activeInHierarchy(), grid);
    if (!grid) continue;
    // The band's middle on the screen (pixels, origin at the bottom left).
    const auto* rect = band->GetComponent<engine::ui::RectTransform>();
    const engine::Rect r = engine::ui::RectTransformUtility::CanvasRect(*rect);
    const engine::Vec2 middle =
        engine::ui::RectTransformUtility::ScreenPointOf(*rect, {r.x + r.width / 2, r.y + r.height / 2});
    const float startHeight = CameraFloor::Rig().transform().localPosition().y;
    const float before = CameraFloor::RigYaw();
    engine::ui::PointerInput& pointer = engine::ui::PointerInput::Current();
    pointer.Down(0, middle);
    visit.rt.Step(kDelta);
    for (int i = 1; i <= 5; ++i) {
      pointer.Move(0, middle + engine::Vec2{8.0f * static_cast<float>(i), 0.0f});
      visit.rt.Step(kDelta);
    }
    float turned = std::fmod(CameraFloor::RigYaw() - before + 360.0f, 360.0f);
    // Rightwards turns left: five drag events of 3 degrees scaled to a 1920-pixel screen and by
    // the camera sensitivity.
    const float expected = 5 * 3.0f * 1920.0f / static_cast<float>(engine::Screen::Current().width) *
                           game::CameraSensitivitySlider::SensitivityMultiplier();
    EXPECT_NEAR(turned, expected, 0.01f) << "the drag did not reach the band";
    EXPECT_LT(CameraFloor::Rig().transform().localPosition().y, startHeight) << "the rig did not come down";
    pointer.Up(0, middle + engine::Vec2{40.0f, 0.0f});
    visit.rt.StepFrames(60, kDelta);
    turned = std::fmod(CameraFloor::RigYaw() - before + 360.0f, 360.0f);
    EXPECT_LT(std::min(turned, 360.0f - turned), 1.0f) << "the rig did not swing back";
    EXPECT_FLOAT_EQ(CameraFloor::Rig().transform().localPosition().y, startHeight);
  }
}

// The floor's stairs icons on the minimap stay upright while the minimap turns with the camera:
// each keeps its rotation turned by the minimap's yaw, frame after frame of a camera turn.
TEST(CameraFloorTest, TheStairsIconsStayUprightWhileTheMinimapTurnsWithTheCamera) {
  CameraFloor visit;
  ASSERT_TRUE(visit.PlayFloorOne());
  std::vector<game::MinimapRotateNorth*> icons;
  for (game::MinimapRotateNorth* icon : visit.rt.FindAll<game::MinimapRotateNorth>(true))
    if (icon->sceneObject().IsInScene()) icons.push_back(icon);
  ASSERT_FALSE(icons.empty()) << "no stairs icon on the floor's minimap";
  game::AutoTestVirtualActions::Enable();
  game::AutoTestVirtualActions::SetAxis(game::PlayerControls::ACTION_TURN_HORIZONTAL, 1.0f);
  float largest = 0.0f;
  int checked = 0;
  for (int frame = 0; frame < 20; ++frame) {
    visit.rt.Step(kDelta);
    const float yaw = game::MiniMapScript::GetGameplayMinimapYaw();
    largest = std::max(largest, std::fabs(yaw));
    for (const game::MinimapRotateNorth* icon : icons) {
      if (!icon->isActiveAndEnabled()) continue;
      ++checked;
      const engine::Quat upright = engine::Quat::AngleAxis(yaw, engine::Vec3::up()) * icon->uprightRotation;
      EXPECT_GT(std::fabs(engine::Quat::Dot(icon->transform().rotation(), upright)), 0.9999f) << "frame " << frame;
    }
  }
  game::AutoTestVirtualActions::SetAxis(game::PlayerControls::ACTION_TURN_HORIZONTAL, 0.0f);
  EXPECT_GT(largest, 10.0f) << "the minimap never turned";
  EXPECT_GT(checked, 0) << "no stairs icon was shown";
}

}  // namespace
