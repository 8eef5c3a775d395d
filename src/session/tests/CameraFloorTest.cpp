// The hero's camera rig on a floor the gameplay scene builds: the camera sensitivity setting
// scales how far the turn stick swings the rig, and the named shake presets move the hero's view
// camera off its rest pose, or not at all with the screen-shake setting off.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "ui/screens/GuiManager.h"
#include "engine/ui/Canvas.h"
#include "session/tests/NewHeroVisit.h"
#include "types/GamePrefKey.h"
#include "ui/frontend/CameraSensitivitySlider.h"
#include "world/CustomCameraShaker.h"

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

}  // namespace
