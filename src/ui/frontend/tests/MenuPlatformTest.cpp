// The front end's use of the platform stand-ins: the expansion-file dialogs' storage-permission
// request under every answer, and the load window's version label.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "foundation/CustomPlatformUtils.h"
#include "engine/services/tests/ScratchFolder.h"
#include "platform/services/ApplicationInfo.h"
#include "platform/services/AssetDelivery.h"
#include "platform/services/RuntimePermissions.h"
#include "session/StartupWorkCoordinator.h"
#include "ui/frontend/FrontEndScenes.h"
#include "ui/frontend/LoadVersionScript.h"
#include "types/CustomScene.h"
#include "ui/frontend/MainMenuScript.h"
#include "ui/frontend/UIStartGame.h"
#include "ui/frontend/tests/FrontEndFixture.h"

namespace game {
namespace {

using frontend_test::FrontEnd;
using platform::PermissionAnswer;

// Presses the Allow button with the system prompt's answers scripted, then compares the log lines,
// the number of requests and the number of times the settings were opened. Both expansion-file
// dialogs must be closed after every answer.
TEST(StoragePermission, EachAnswerIsLoggedAndFollowedAsThePlayerExpects) {
  struct Case {
    std::vector<PermissionAnswer> script;
    std::vector<const char*> logged;
    int requests;
    int settingsOpened;
  };
  // The number in the log is the answer: 1 granted, 0 denied, 2 dismissed. A denial leads to the
  // settings instead of a second request. In the last row two requests are made, yet the line with
  // 2 appears once, because the answer to the repeated request is not logged that way.
  const Case cases[] = {
      {{PermissionAnswer::Granted}, {"RequestExternalStoragePermission: 1"}, 1, 0},
      {{PermissionAnswer::Denied}, {"RequestExternalStoragePermission: 0", "Opening settings."}, 1, 1},
      // A dismissed prompt is asked once more (and never a third time, whatever the answer).
      {{PermissionAnswer::ShouldAsk, PermissionAnswer::ShouldAsk},
       {"RequestExternalStoragePermission: 2", "Requesting external read storage permission."}, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged.front());
    FrontEnd f;
    MainMenuScript* menu = f.rt.FindFirst<MainMenuScript>();
    ASSERT_NE(menu, nullptr);
    // Answers are queued for this one permission before the press, since the press is what
    // triggers the request.
    platform::RuntimePermissions::StandIn().QueueAnswers(MainMenuScript::EXTERNAL_STORAGE_PERMISSION, c.script);
    ASSERT_NE(menu->obbNotLoadedDialog.Get(), nullptr);
    // Both dialogs are shown first; otherwise the closing checks at the end would prove nothing.
    menu->obbNotLoadedDialog->SetActive(true);
    menu->obbNotLoadedRestartDialog->SetActive(true);
    ASSERT_TRUE(f.Press("AllowButton"));
    for (const char* line : c.logged) EXPECT_EQ(f.Count(line), 1) << line;
    const platform::RuntimePermissionsStandIn& stand = platform::RuntimePermissions::StandIn();
    EXPECT_EQ(static_cast<int>(stand.requests.size()), c.requests);
    EXPECT_EQ(stand.settingsOpened, c.settingsOpened);
    EXPECT_FALSE(menu->obbNotLoadedDialog->activeSelf());
    EXPECT_FALSE(menu->obbNotLoadedRestartDialog->activeSelf());
  }
}

TEST(LoadVersionLabel, ShowsTheBuildsVersionAndTogglesToTheBuildNumber) {
  FrontEnd f;
  engine::SceneObject& parent = f.rt.CreateObject("Window");
  LoadVersionScript& label = AddLoadVersionLabel(parent);
  f.Frames(1);
  // The reference stays valid across the presses because the label rewrites the text of this same
  // component.
  const engine::ui::Text& text = *label.sceneObject().GetComponent<engine::ui::Text>();
  EXPECT_EQ(text.text, "Version " + platform::BuildVersionText());
  ASSERT_TRUE(f.Press("VersionText"));
  EXPECT_EQ(text.text, "Version " + std::to_string(CustomPlatformUtils::GetGameBuildNumberVersion()));
  ASSERT_TRUE(f.Press("VersionText"));
  EXPECT_EQ(text.text, "Version " + platform::BuildVersionText());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

struct PackFolder {
  engine::testing::ScratchFolder folder;
  explicit PackFolder(const std::string& name, const std::string& scenes) {
    std::filesystem::create_directories(folder.path() + "/" + name);
    std::ofstream(folder.path() + "/" + name + "/scenes.txt") << scenes;
  }
};

TEST(AssetPackLoader, LoadsThePacksFirstSceneOnceDeliveredAndNothingWhenTheDeliveryFails) {
  struct Case {
    const char* pack;
    bool wifi;
    const char* sceneAfter;
    const char* logged;
  };
  // The delivered pack lists UI_NEW_CHARACTER before UI_MENU, and the first entry is the one
  // started. A pack that is not in the folder leaves the menu scene in place and logs the reason.
  const Case cases[] = {
      {"game", false, CustomScene::UI_NEW_CHARACTER, "Asset load finished. Starting scene: Scenes/UI_NEW_CHARACTER.scene"},
      {"game", true, CustomScene::UI_NEW_CHARACTER, "Asset load finished. Starting scene: Scenes/UI_NEW_CHARACTER.scene"},
      {"absent", false, CustomScene::UI_MENU, "Asset load failed: the asset pack absent is not in the pack folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pack) + (c.wifi ? " over cellular data" : ""));
    // Declared before the front end, so the scratch folder is destroyed after it and outlives
    // every read by the delivery.
    PackFolder packs("game", "Scenes/UI_NEW_CHARACTER.scene\nScenes/UI_MENU.scene\n");
    FrontEnd f;
    platform::AssetDeliveryStandIn& delivery = platform::AssetDelivery::StandIn();
    delivery.packFolder = packs.folder.path();
    // Five frames put the check after 3 frames inside the delivery, with progress below 1, and the
    // 30 further frames well past its end.
    delivery.deliveryFrames = 5;
    // A pack in this set needs a confirmation before it goes over cellular data; it is shown once,
    // and the scene started is the same.
    if (c.wifi) delivery.wifiPacks.insert(c.pack);
    engine::SceneObject& loader = f.rt.CreateObject("StartGame");
    // The object stays inactive until the pack's name is set, so the component does not start with
    // an empty name.
    loader.SetActive(false);
    UIStartGame& start = loader.AddComponent<UIStartGame>();
    start.assetBundleToLoad = c.pack;
    loader.SetActive(true);
    f.Frames(3);
    EXPECT_EQ(f.Scene(), CustomScene::UI_MENU);  // not before the delivery ends
    ASSERT_NE(start.request, nullptr);
    EXPECT_LT(start.request->Progress(), 1.0f);
    f.Frames(30);
    EXPECT_EQ(f.Scene(), c.sceneAfter);
    EXPECT_EQ(f.Count(std::string("Starting asset bundle load: ") + c.pack), 1);
    EXPECT_EQ(f.Count(c.logged), 1);
    EXPECT_EQ(delivery.confirmationsShown, c.wifi ? 1 : 0);
  }
}

// The game's start, as every run goes: the first scene waits for the front end's pack from the
// build's assets, with the delivery scripted as a run's settings script it.
TEST(GameStart, TheMenuComesOnlyOutOfTheDeliveredPackAndAFailedDeliverySaysSo) {
  struct Case {
    const char* settings;
    int framesBefore;  // frames after which the start screen still shows
    const char* progressShown;
    bool menu;
  };
  // The rows are an immediate delivery, one spread over 40 frames and looked at after 20, and one
  // that fails. The failing row waits 60 frames to show that the start screen does not give way
  // later.
  const Case cases[] = {
      {"", 0, nullptr, true},
      {"asset-packs frames = 40", 20, "Loading the game… 48%", true},
      {"asset-packs fail = front_end", 60, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    // The false leaves the fixture unbooted, so that the delivery can be scripted before BootGame
    // starts it.
    FrontEnd f(platform::PlatformProfile::Android, false, DUNGEON_ASSETS);
    if (*c.settings) {
      // Configure returns an error text for settings it cannot take, so nullopt means that the
      // line was accepted.
      ASSERT_EQ(platform::AssetDelivery::StandIn().Configure(c.settings), std::nullopt);
    }
    game::BootGame(f.rt);
    f.Frames(1);
    if (c.framesBefore > 0) {
      // One frame has already run, hence the minus one: for 20 the loop steps 1 + 19 frames.
      f.Frames(c.framesBefore - 1);
      EXPECT_EQ(f.Scene(), CustomScene::UI_START);
    }
    if (c.progressShown) {
      ASSERT_TRUE(f.Shown("Progress"));
      EXPECT_EQ(f.Find("Progress")->GetComponent<engine::ui::Text>()->text, c.progressShown);
      // The game has not started while its pack is on the way.
      EXPECT_TRUE(StartupWorkCoordinator::HasPending(UIStartGame::STARTUP_WORK_NAME));
      EXPECT_FALSE(StartupWorkCoordinator::IsReady());
    }
    // In the slow row this makes 80 frames in all, twice the length of the delivery.
    f.Frames(60);
    // The exact list also rules out a second request after a failure.
    EXPECT_EQ(platform::AssetDelivery::StandIn().requested, std::vector<std::string>{FRONT_END_ASSET_PACK});
    // The start-up ticket must be completed in the failing row too, or whatever waits for start-up
    // would stay blocked.
    EXPECT_FALSE(StartupWorkCoordinator::HasPending(UIStartGame::STARTUP_WORK_NAME));
    if (c.menu) {
      EXPECT_EQ(f.Scene(), CustomScene::UI_MENU);
      EXPECT_TRUE(f.Shown("PlayButton"));
      EXPECT_EQ(f.Count("Asset load finished. Starting scene: Scenes/UI_MENU.scene"), 1);
      continue;
    }
    // No menu behind an empty screen: the notice names what failed, and nothing else loads.
    EXPECT_EQ(f.Scene(), CustomScene::UI_START);
    EXPECT_FALSE(f.Shown("PlayButton"));
    EXPECT_FALSE(f.Shown("Progress"));
    ASSERT_TRUE(f.Shown("DeliveryFailedDialog"));
    // The notice carries the same reason as the log line checked below, set between fixed
    // sentences for the player.
    EXPECT_EQ(f.Find("Message")->GetComponent<engine::ui::Text>()->text,
              "The game's content could not be downloaded (the delivery of the asset pack front_end failed). "
              "Check your connection and start the game again.");
    EXPECT_EQ(f.Count("Asset load failed: the delivery of the asset pack front_end failed"), 1);
  }
}

}  // namespace
}  // namespace game
