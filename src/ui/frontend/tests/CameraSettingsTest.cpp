// The camera widgets: the sensitivity multiplier table and its rounding, and the cached values
// that follow cloud restores and remote defaults without storing anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/RemoteConfigService.h"
#include "session/GameData.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/frontend/tests/ScratchRuntime.h"
#include "ui/frontend/CameraAutoRotateToggle.h"
#include "ui/frontend/CameraSensitivitySlider.h"

namespace {

using game::CameraAutoRotateToggle;
using game::CameraSensitivitySlider;
using game::ControlSettingsService;
using Kind = CameraAutoRotateToggle::Kind;

// A runtime with the game's control-settings service on its own preference folder.
struct Camera : frontend_test::ScratchRuntime {
  Camera() { rt.CreateObject("GameData").AddComponent<game::GameData>(); }
  ControlSettingsService& Service() { return ControlSettingsService::Instance(); }
  // The object is built inactive, so the sensitivity component is first enabled with its slider
  // beside it and already set up. Whole numbers are off so that fractions such as 2.5 reach the
  // component's own rounding.
  engine::ui::Slider& Slider() {
    auto& object = rt.CreateObject("Sensitivity");
    object.SetActive(false);
    auto& slider = object.AddComponent<engine::ui::Slider>();
    slider.wholeNumbers = false;
    object.AddComponent<CameraSensitivitySlider>();
    object.SetActive(true);
    return slider;
  }
  // Inactive while it is put together, so that the kind is set before the component is first
  // enabled; otherwise it would start up with the default kind.
  engine::ui::Toggle& Toggle(Kind kind) {
    auto& object = rt.CreateObject("AutoRotate");
    object.SetActive(false);
    auto& toggle = object.AddComponent<engine::ui::Toggle>();
    object.AddComponent<CameraAutoRotateToggle>().kind = kind;
    object.SetActive(true);
    return toggle;
  }
};

// Builds a record as if another device had stored it. The change id is the mark by which a test
// can tell that this record was kept as it came.
game::SettingRecord Remote(const std::string& key, std::int32_t value) {
  game::SettingRecord r;
  r.key = key;
  r.origin = game::SettingOrigin::Deliberate;
  r.modifiedMs = 4102444800000;  // far ahead of any local change
  r.changeId = "cloud";
  r.value = value;
  return r;
}

// The rows lie on and around the joints of three slopes: 0.05 a step below 0, 0.1 from 0 to 5 and
// 0.2 above 5. So -5 gives 0.5 - 0.25 = 0.25, 4 gives 0.5 + 0.4 = 0.9 and 15 gives 1.0 + 2.0 =
// 3.0.
TEST(CameraSensitivity, TheMultiplierTable) {
  const struct {
    int setting;
    float multiplier;
  } table[] = {{-5, 0.25f}, {-1, 0.45f}, {0, 0.5f}, {4, 0.9f}, {5, 1.0f},
               {6, 1.2f},   {10, 2.0f},  {11, 2.2f}, {15, 3.0f}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.setting);
    EXPECT_NEAR(CameraSensitivitySlider::CalculateMultiplier(row.setting), row.multiplier, 1e-5f);
  }
}

TEST(CameraSensitivity, WithoutARecordTheMultiplierIsThatOfFour) {
  Camera c;
  c.Service();
  EXPECT_NEAR(CameraSensitivitySlider::SensitivityMultiplier(), 0.9f, 1e-5f);
}

// Rounding halves away from zero would turn 2.5 into 3 and -4.5 into -5, so these two cases tell
// the rules apart; 3.5 gives 4 under both. 40 is cut to the upper limit, 15.
TEST(CameraSensitivity, TheSliderRoundsHalvesToEvenAndClamps) {
  const struct {
    float value;
    int stored;
  } cases[] = {{2.5f, 2}, {3.5f, 4}, {-4.5f, -4}, {7.4f, 7}, {40.0f, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // A new runtime for each case, so that nothing stored by the case before shifts the starting
    // value of 4.
    Camera cam;
    engine::ui::Slider& slider = cam.Slider();
    EXPECT_EQ(slider.minValue, -5.0f);
    EXPECT_EQ(slider.maxValue, 15.0f);
    EXPECT_EQ(slider.value(), 4.0f);
    slider.maxValue = 100.0f;  // let the widget's own clamp show
    slider.SetValue(c.value);
    EXPECT_EQ(cam.Service().GetSensitivity(), c.stored);
    EXPECT_NEAR(CameraSensitivitySlider::SensitivityMultiplier(),
                CameraSensitivitySlider::CalculateMultiplier(c.stored), 1e-6f);
  }
}

TEST(CameraSensitivity, ACloudCopyMovesTheOpenSliderWithoutStoring) {
  Camera c;
  engine::ui::Slider& slider = c.Slider();
  int moves = 0;
  // Added after the slider has loaded its value, so it counts only what the incoming record sets
  // off. A count of zero means the slider was moved silently, which keeps the cloud value from
  // coming back as a change made by the player.
  slider.onValueChanged.Add([&moves](float) { ++moves; });
  const std::vector<game::SettingRecord> incoming = {Remote("sensitivity", 10)};
  ASSERT_TRUE(c.Service().ReconcileIncoming(&incoming, std::nullopt).sensitivityChanged);
  EXPECT_EQ(slider.value(), 10.0f);
  EXPECT_EQ(moves, 0);
  EXPECT_NEAR(CameraSensitivitySlider::SensitivityMultiplier(), 2.0f, 1e-5f);
  EXPECT_EQ(c.Service().GetRecordCopy("sensitivity")->changeId, "cloud");
}

TEST(CameraAutoRotate, ARemoteDefaultReachesOnlyPlayersWhoNeverChose) {
  for (bool chose : {false, true}) {
    SCOPED_TRACE(chose ? "chose" : "never chose");
    Camera c;
    c.rt.CreateObject("RemoteConfigManager").AddComponent<game::RemoteConfigManager>();
    engine::ui::Toggle& combat = c.Toggle(Kind::InCombat);
    engine::ui::Toggle& idle = c.Toggle(Kind::WhenIdle);
    EXPECT_TRUE(CameraAutoRotateToggle::IsInCombatAutoRotateEnabled());  // before remote configuration
    EXPECT_TRUE(CameraAutoRotateToggle::IsWhenIdleAutoRotateEnabled());
    if (chose) {
      // The toggle starts on, so it is turned off and on again to make a real choice that ends at
      // true.
      combat.SetIsOn(false);
      combat.SetIsOn(true);  // stores the idle value first, then the combat choice
      EXPECT_TRUE(idle.isOn());
    }
    game::RemoteConfigManager::Instance().initialized = true;
    // Both remote defaults are false, the opposite of the starting state. A player who never chose
    // must end at false and one who chose must keep true, which is why the flag itself serves as
    // the expected value below.
    platform::RemoteConfig::StandIn().SetApplied("SETTINGS__AUTO_ROTATE_CAMERA_IN_COMBAT_DEFAULT", false);
    platform::RemoteConfig::StandIn().SetApplied("SETTINGS__AUTO_ROTATE_CAMERA_WHEN_IDLE_DEFAULT", false);
    CameraAutoRotateToggle::RefreshDefaultsFromRemoteConfig();
    EXPECT_EQ(CameraAutoRotateToggle::IsInCombatAutoRotateEnabled(), chose);
    EXPECT_EQ(CameraAutoRotateToggle::IsWhenIdleAutoRotateEnabled(), chose);
    // The open toggles have to follow the refresh too, not just the cached values behind the
    // getters.
    EXPECT_EQ(combat.isOn(), chose);
    EXPECT_EQ(idle.isOn(), chose);
  }
}

}  // namespace
