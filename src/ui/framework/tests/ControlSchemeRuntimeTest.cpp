// The scheme in force: the stored choice or the default, fixed for a run of the gameplay scene,
// and the camera hint a restart leaves for the next level start.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/RemoteConfigService.h"
#include "session/GamePrefs.h"
#include "ui/framework/ControlSchemeRuntime.h"
#include "ui/framework/ControlSettingsService.h"

namespace {

using game::ControlScheme;
using game::ControlSchemeRuntime;
using game::ControlSettingsService;

class ControlSchemeRuntimeTest : public ::testing::Test {
 protected:
  ControlSchemeRuntimeTest() {
    // The scenes hold a bare root object, because the tests need their names and the act of
    // loading them, not their contents.
    for (const char* name : {"GAME_MAIN", "UI_MENU", "UI_LOAD_CHARACTER"})
      engine::SceneRegistry::Register(name, [] { engine::SceneObject::Create("Root"); });
  }
  // The scene registry is static and outlives the fixture, so the names have to be removed before
  // another test registers its own.
  ~ControlSchemeRuntimeTest() override { engine::SceneRegistry::Clear(); }
  void Load(const char* scene) {
    rt.LoadScene(scene);
    // One frame is run after the load so that the scene change has taken effect before a test asks
    // for the scheme.
    rt.Step(1.0f / 60);
  }
  void RemoteDefault(const std::string& value) {
    auto& remote = rt.CreateObject("RemoteConfigManager").AddComponent<game::RemoteConfigManager>();
    // Marked as initialised by hand, since no fetch takes place here; the value set next is then
    // what the scheme code reads.
    remote.initialized = true;
    platform::RemoteConfig::StandIn().SetApplied("CONTROL_SCHEME_DEFAULT_V2", std::string(value));
  }
  engine::testing::ScratchFolder scratch;
  // The initialiser reads scratch, so scratch must stay declared above this member: members are
  // built in declaration order.
  engine::Runtime rt{[this] {
    engine::RuntimeOptions options;
    options.persistentDataPath = scratch.path();
    return options;
  }()};
};

TEST_F(ControlSchemeRuntimeTest, TheDefaultAppliesWithoutAChoiceAndForSchemesThisBuildLacks) {
  // A fresh install without remote configuration: the build's default, scheme eight.
  EXPECT_EQ(ControlSettingsService::Instance().GetPreferredScheme(0), 0) << "no scheme record";
  EXPECT_EQ(ControlSchemeRuntime::ResolvePreferred(), ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  EXPECT_EQ(ControlSchemeRuntime::GetActive(), ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  RemoteDefault("8");
  EXPECT_EQ(ControlSchemeRuntime::ResolvePreferred(), ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  EXPECT_EQ(ControlSchemeRuntime::GetActive(), ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  // Resolving with a remote value also writes it to the preferences. The fallback passed here is
  // 0, so the 8 must have been stored.
  EXPECT_EQ(game::GamePrefs::LoadInt("CONTROL_SCHEME_DEFAULT_V2", 0), 8);
  const struct {
    const char* remote;
    int stored;
    ControlScheme expected;
  } cases[] = {{"8", 9, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE},
               {"8", 0, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE},
               {"0", 9, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE},
               {"2", 9, ControlScheme::BUTTONS_STRAFING_BOTTOM},
               {"8", 3, ControlScheme::BUTTONS_STRAFING_TOP},
               {"7", 5, ControlScheme::JOYSTICK_STRAFING_LEFT}};
  // A usable stored choice wins over the remote default: 3 beats "8" and 5 beats "7". A stored 0
  // or 9 is not a usable scheme and gives way to the remote value. If that is unusable as well, as
  // in "0" with 9, the build's own default of 8 applies.
  for (const auto& c : cases) {
    platform::RemoteConfig::StandIn().SetApplied("CONTROL_SCHEME_DEFAULT_V2", std::string(c.remote));
    ControlSettingsService::Instance().CommitScheme(c.stored);
    EXPECT_EQ(ControlSchemeRuntime::ResolvePreferred(), c.expected) << c.remote << " " << c.stored;
  }
}

TEST_F(ControlSchemeRuntimeTest, AChoiceDuringPlayWaitsUntilTheGameplaySceneUnloads) {
  ControlSettingsService& settings = ControlSettingsService::Instance();
  ASSERT_TRUE(settings.CommitScheme(3));
  ControlSchemeRuntime::SetActive(ControlScheme::JOYSTICK_STRAFING_LEFT);  // outside play: ignored
  // The gameplay scene is not loaded, so the answer follows the stored choice of 3 and not the
  // value just passed to SetActive.
  EXPECT_EQ(ControlSchemeRuntime::GetActive(), ControlScheme::BUTTONS_STRAFING_TOP);
  Load("GAME_MAIN");
  ASSERT_TRUE(ControlSchemeRuntime::IsGameplayScene());
  EXPECT_EQ(ControlSchemeRuntime::GetActive(), ControlScheme::BUTTONS_STRAFING_TOP);
  ASSERT_TRUE(settings.CommitScheme(8));
  // The scheme was fixed when the scene loaded, so the new choice of 8 is stored but the controls
  // in use do not change under the player.
  EXPECT_EQ(ControlSchemeRuntime::GetActive(), ControlScheme::BUTTONS_STRAFING_TOP);
  ControlScheme active{}, preferred{};
  // Both outputs are filled, so the caller can name the scheme in use and the one that is waiting.
  EXPECT_TRUE(ControlSchemeRuntime::PreferredDiffersFromActive(active, preferred));
  EXPECT_EQ(active, ControlScheme::BUTTONS_STRAFING_TOP);
  EXPECT_EQ(preferred, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  // The settings window switching in place.
  ControlSchemeRuntime::SetActive(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  EXPECT_FALSE(ControlSchemeRuntime::PreferredDiffersFromActive(active, preferred));
  // The choice moves on to 1 while scheme 8 is still the one fixed for this run, so the reload
  // below has something new to pick up.
  ASSERT_TRUE(settings.CommitScheme(1));
  // A restart reloads the gameplay scene: it fixes the scheme anew from the choice.
  Load("UI_LOAD_CHARACTER");
  EXPECT_FALSE(ControlSchemeRuntime::IsGameplayScene());
  EXPECT_FALSE(ControlSchemeRuntime::PreferredDiffersFromActive(active, preferred));
  // The outputs are written even when the answer is false. Outside play the active scheme simply
  // follows the choice.
  EXPECT_EQ(active, ControlScheme::BUTTONS_STRAFING_LEFT);
  Load("GAME_MAIN");
  EXPECT_EQ(ControlSchemeRuntime::GetActive(), ControlScheme::BUTTONS_STRAFING_LEFT);
  ASSERT_TRUE(settings.CommitScheme(2));
  // Invalidate drops the fixed scheme without leaving the scene, so the next GetActive takes the
  // choice of 2.
  ControlSchemeRuntime::Invalidate();
  EXPECT_EQ(ControlSchemeRuntime::GetActive(), ControlScheme::BUTTONS_STRAFING_BOTTOM);
}

TEST_F(ControlSchemeRuntimeTest, TheCameraHintIsConsumedOnceAndDroppedByTheMenus) {
  for (const char* scene : {"UI_MENU", "UI_LOAD_CHARACTER"}) {
    ControlSchemeRuntime::RequestCameraHintAfterRestart();
    // Loading either of these scenes discards the request, so a hint meant for a restart does not
    // turn up in a level started later.
    Load(scene);
    EXPECT_FALSE(ControlSchemeRuntime::ConsumeCameraHintAfterRestart()) << scene;
  }
  ControlSchemeRuntime::RequestCameraHintAfterRestart();
  Load("GAME_MAIN");
  EXPECT_TRUE(ControlSchemeRuntime::ConsumeCameraHintAfterRestart());
  // Reading the hint also clears it, so a second reader in the same level start gets false.
  EXPECT_FALSE(ControlSchemeRuntime::ConsumeCameraHintAfterRestart());
}

}  // namespace
