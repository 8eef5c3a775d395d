// The main menu's application switches and its back key, through the engine.
#include "session/ApplicationManager.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "platform/services/DeviceFacts.h"
#include "player/InputManager.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"

namespace {

using game::ApplicationManager;
using game::GamePrefKey;
using game::GamePrefs;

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
    platform::DeviceFacts::StandIn().graphicsName = c.gpu;
    GamePrefs::SaveBool(GamePrefKey::VSYNC, c.vsync);
    GamePrefs::SaveBool(GamePrefKey::LIMIT_FPS, c.limit);
    rt.CreateObject("ApplicationManager").AddComponent<ApplicationManager>();
    rt.Step(0.02f);  // before its first frame
    EXPECT_EQ(rt.vSyncCount, c.vSyncCount) << c.gpu << c.vsync << c.limit;
    EXPECT_EQ(rt.targetFrameRate, c.targetFrameRate) << c.gpu << c.vsync << c.limit;
    EXPECT_EQ(GamePrefs::LoadBool(GamePrefKey::VSYNC, false), c.vsyncStoredAfter);
    EXPECT_EQ(rt.sleepTimeout, engine::Runtime::kSleepTimeoutNeverSleep);
    EXPECT_TRUE(rt.runInBackground);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[SetVsync] FINAL: vSyncCount=" + std::to_string(c.vSyncCount) +
                                                         " targetFrameRate=" + std::to_string(c.targetFrameRate) +
                                                         " GPU=" + c.gpu));
  }
}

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
    rt.Step(0.02f);
  }
  engine::SceneObject& Dialog(const char* name, engine::Ref<engine::SceneObject>& slot) {
    engine::SceneObject& dialog = rt.CreateObject(name);
    dialog.SetActive(false);
    slot = engine::Ref<engine::SceneObject>(&dialog);
    return dialog;
  }
  // One frame with the back key going down (held) or up.
  void Back(bool down) {
    game::InputManager::SetCancelInput(down);
    rt.Step(0.02f);
  }
};

TEST(ApplicationManager, TheBackKeyClosesOpenDialogsOrTogglesTheExitDialog) {
  Menu m;
  m.Back(true);
  EXPECT_TRUE(m.exitDialog->activeSelf());  // nothing open: the exit dialog opens
  m.rt.Step(0.02f);                          // still held: nothing more
  EXPECT_TRUE(m.exitDialog->activeSelf());
  m.Back(false);
  m.Back(true);
  EXPECT_FALSE(m.exitDialog->activeSelf());  // it toggles closed

  m.Back(false);
  m.credits->SetActive(true);
  m.exitDialog->SetActive(true);
  m.Back(true);  // one press closes every closable dialog
  EXPECT_FALSE(m.credits->activeSelf());
  EXPECT_FALSE(m.exitDialog->activeSelf());

  m.Back(false);
  m.settings->SetActive(true);
  m.Back(true);  // the settings window handles the key itself
  EXPECT_TRUE(m.settings->activeSelf());
  EXPECT_FALSE(m.exitDialog->activeSelf());
}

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
  rt.Step(0.02f);
  EXPECT_EQ(rt.FindByName("cheats"), nullptr);
}

}  // namespace
