// The main menu's application switches and its back key, through the engine.
#include "session/ApplicationManager.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/NetworkReachability.h"
#include "platform/input/InputMapping.h"
#include "platform/input/KeyCode.h"
#include "player/InputManager.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "ui/frontend/DeveloperInfoDialog.h"
#include "ui/frontend/NewUpdateAvailableDialog.h"

namespace {

using game::ApplicationManager;
using game::GamePrefKey;
using game::GamePrefs;

// Each row runs in its own runtime, so no setting carries over to the next. The rows expect 30
// with the frame limit on, 144 with both switches off, and 60 with a vSyncCount of 1 when vsync
// alone is on and the GPU permits it.
TEST(ApplicationManager, FrameRateFollowsVsyncAndTheFrameLimit) {
  struct Case {
    bool vsync, limit;
    const char* gpu;
    int vSyncCount, targetFrameRate;
    bool vsyncStoredAfter;
  };
  const Case cases[] = {
      {false, true, "Generic GPU", 0, 30, false},
      {false, false, "Generic GPU", 0, 144, false},
      {true, false, "Generic GPU", 1, 60, true},
      {true, false, "Adreno (TM) 640", 0, 144, false},  // this phone GPU never runs with vsync
      {true, true, "Adreno (TM) 640", 0, 30, false},
  };
  for (const Case& c : cases) {
    engine::Runtime rt;
    engine::LogCapture log;
    // The GPU name and both preferences are in place before the component exists, so they are
    // there whenever it reads them up to the end of its first step.
    platform::DeviceFacts::StandIn().graphicsName = c.gpu;
    GamePrefs::SaveBool(GamePrefKey::VSYNC, c.vsync);
    GamePrefs::SaveBool(GamePrefKey::LIMIT_FPS, c.limit);
    rt.CreateObject("ApplicationManager").AddComponent<ApplicationManager>();
    rt.Step(0.02f);  // before its first frame
    EXPECT_EQ(rt.vSyncCount, c.vSyncCount) << c.gpu << c.vsync << c.limit;
    EXPECT_EQ(rt.targetFrameRate, c.targetFrameRate) << c.gpu << c.vsync << c.limit;
    // The fourth row stores true and expects false here, so the manager must write its refusal of
    // vsync back to the preference. The third row expects true although the fallback is false, so
    // that value must come from the store.
    EXPECT_EQ(GamePrefs::LoadBool(GamePrefKey::VSYNC, false), c.vsyncStoredAfter);
    EXPECT_EQ(rt.sleepTimeout, engine::Runtime::kSleepTimeoutNeverSleep);
    EXPECT_TRUE(rt.runInBackground);
    // The third row, for example, looks for "vSyncCount=1 targetFrameRate=60 GPU=Generic GPU" at
    // the end of the message.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[SetVsync] FINAL: vSyncCount=" + std::to_string(c.vSyncCount) +
                                                         " targetFrameRate=" + std::to_string(c.targetFrameRate) +
                                                         " GPU=" + c.gpu));
  }
}

// A runtime with the application manager and three closed dialogs wired to it. The pointers refer
// to objects created in this runtime, so they must not be used after the Menu is gone.
struct Menu {
  engine::Runtime rt;
  ApplicationManager* manager = nullptr;
  engine::SceneObject* exitDialog = nullptr;
  engine::SceneObject* credits = nullptr;
  engine::SceneObject* settings = nullptr;

  Menu() {
    manager = &rt.CreateObject("ApplicationManager").AddComponent<ApplicationManager>();
    exitDialog = &Dialog("exit", manager->exitDialog);
    credits = &Dialog("credits", manager->creditsDialog);
    settings = &Dialog("settings", manager->settingsDialog);
    // The first step comes after the dialogs are wired, so the manager already has them in its
    // first frame.
    rt.Step(0.02f);
  }
  // The slot is a reference to the manager's own field, so assigning it here connects the dialog
  // to the manager. The dialog starts inactive, so a later active state comes from the manager or
  // from the test itself.
  engine::SceneObject& Dialog(const char* name, engine::Ref<engine::SceneObject>& slot) {
    engine::SceneObject& dialog = rt.CreateObject(name);
    dialog.SetActive(false);
    slot = engine::Ref<engine::SceneObject>(&dialog);
    return dialog;
  }
  // One frame with the back key going down (held) or up.
  void Back(bool down) {
    // The key keeps the state set here until the next call, so a plain step after Back(true) is a
    // frame with the key still held.
    platform::InputSystem::Get().keyboard().SetButton(platform::KeyId(platform::KeyCode::Escape), down);
    rt.Step(0.02f);
  }
};

TEST(ApplicationManager, TheBackKeyClosesOpenDialogsOrTogglesTheExitDialog) {
  Menu m;
  m.Back(true);
  EXPECT_TRUE(m.exitDialog->activeSelf());  // nothing open: the exit dialog opens
  m.rt.Step(0.02f);                          // still held: nothing more
  EXPECT_TRUE(m.exitDialog->activeSelf());
  // The manager reacts to the key going down, not to its being held, so each new press needs a
  // release before it.
  m.Back(false);
  m.Back(true);
  EXPECT_FALSE(m.exitDialog->activeSelf());  // it toggles closed

  m.Back(false);
  m.credits->SetActive(true);
  // The exit dialog is opened by hand next to the credits. The press must close both, and must not
  // take the closing of the credits as a reason to leave the exit dialog open.
  m.exitDialog->SetActive(true);
  m.Back(true);  // one press closes every closable dialog
  EXPECT_FALSE(m.credits->activeSelf());
  EXPECT_FALSE(m.exitDialog->activeSelf());

  m.Back(false);
  m.settings->SetActive(true);
  // An open settings window must neither be closed by the manager nor count as nothing open, which
  // would bring up the exit dialog.
  m.Back(true);  // the settings window handles the key itself
  EXPECT_TRUE(m.settings->activeSelf());
  EXPECT_FALSE(m.exitDialog->activeSelf());
}

// The flag is switched between two objects in one runtime. Both are checked without a step in
// between, so the component must act as soon as it is added, and the first object is not checked
// again after the flag changes.
TEST(ApplicationManager, PreLaunchDevicesHideMarkedObjects) {
  engine::Runtime rt;
  ApplicationManager::State().isPreLaunchReportDevice = true;
  engine::SceneObject& marked = rt.CreateObject("ad button");
  marked.AddComponent<game::PreLaunchDeviceDisableObject>();
  EXPECT_FALSE(marked.activeSelf());
  ApplicationManager::State().isPreLaunchReportDevice = false;
  engine::SceneObject& shown = rt.CreateObject("ad button 2");
  shown.AddComponent<game::PreLaunchDeviceDisableObject>();
  EXPECT_TRUE(shown.activeSelf());

  engine::SceneObject& development = rt.CreateObject("cheats");
  development.AddComponent<game::EnableOnlyInDevelopment>();
  // Here the effect is checked after a step, unlike the two objects above, which are checked at
  // once.
  rt.Step(0.02f);
  EXPECT_EQ(rt.FindByName("cheats"), nullptr);
}

// Once remote configuration asks for it, the update check calls both dialogs when online (the
// update dialog on mobile builds, which this one is).
TEST(ApplicationManager, TheUpdateCheckAsksTheDialogsOnceOnlineAndConfigured) {
  struct Case {
    const char* name;
    platform::NetworkStatus network;
    bool configured;  // remote configuration initialised
    int requests;     // of each dialog
    const char* phase;
  };
  const Case cases[] = {
      {"online", platform::NetworkStatus::Verified, true, 1, "PHASE: IsOnline: true"},
      {"offline", platform::NetworkStatus::Offline, true, 0, "PHASE: IsOnline: false"},
      {"never configured", platform::NetworkStatus::Verified, false, 0, "PHASE: IsOnline: true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Runtime rt;
    engine::LogCapture log;
    rt.CreateObject("Reachability").AddComponent<platform::NetworkReachabilityVerifier>().SetStatus(c.network);
    // An unanswered fetch cannot set the manager up later on, so in the "never configured" row it
    // stays uninitialised for the whole wait.
    platform::RemoteConfig::StandIn().nextFetch.never = !c.configured;  // the manager's own fetch stays unanswered
    auto& remote = rt.CreateObject("RemoteConfigManager").AddComponent<game::RemoteConfigManager>();
    remote.initialized = c.configured;
    auto& manager = rt.CreateObject("ApplicationManager").AddComponent<ApplicationManager>();
    auto& update = rt.CreateObject("NewUpdateDialog").AddComponent<game::NewUpdateAvailableDialog>();
    auto& developer = rt.CreateObject("DeveloperInfoDialog").AddComponent<game::DeveloperInfoDialog>();
    // The dialogs and the configuration manager are connected before the first step, since the
    // update check uses them from the application manager's side.
    manager.newUpdateDialog = &update;
    manager.developerInfoDialog = &developer;
    manager.remoteConfigManager = &remote;
    rt.Step(0.02f);
    EXPECT_FALSE(update.sceneObject().activeSelf());  // hidden until asked
    EXPECT_FALSE(developer.sceneObject().activeSelf());

    // Raised only after the first step, so the checks above see the dialogs hidden before anything
    // asks for them.
    remote.showNewUpdateDialog = true;
    // The waits add up to 2.1 s, so 3 s leaves about 0.9 s for the check to finish. A shorter run
    // could pass the rows that expect 0 merely by ending too early.
    rt.StepSeconds(3.0f, 0.02f);  // past the 21 waits of 0.1 s for the configuration
    // Comparing the exact count also catches a check that asks more than once within the 3 s.
    EXPECT_EQ(update.showRequests, c.requests);
    EXPECT_EQ(developer.showRequests, c.requests);
    // The "never configured" row expects "IsOnline: true" along with 0 requests, so it is the
    // missing configuration and not the network that holds the dialogs back.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, c.phase));
    // The equality works both ways: the message must be present in the online row and absent in
    // the other two.
    EXPECT_EQ(log.Contains(engine::LogLevel::Info, "ShowDialogIfRequired: NewUpdateAvailableDialog"), c.requests == 1);
    EXPECT_EQ(log.Contains(engine::LogLevel::Info, "ShowDialogIfRequired: DeveloperInfoDialog"), c.requests == 1);
  }
}

}  // namespace
