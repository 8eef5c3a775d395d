// The game services' objects in the booted game's scenes: on a device with an account the menu's
// panel and own row end showing the signed-in player among the best, and the level-complete screen
// shows and hides them with its reward panel; without an account neither scene carries them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "online/cloud/BestPlayersLeaderboard.h"
#include "online/cloud/CurrentPlayerPlaceDisplay.h"
#include "online/cloud/GameServicesScene.h"
#include "online/cloud/LeaderboardUser.h"
#include "online/cloud/MobileServicesInitializer.h"
#include "platform/services/Leaderboards.h"
#include "platform/services/MobileServices.h"
#include "platform/services/NetworkReachability.h"
#include "session/CustomSceneManager.h"
#include "session/GameBoot.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/HeadlessSession.h"
#include "session/SaveIoWorker.h"
#include "session/StartupWorkCoordinator.h"
#include "session/tests/SessionScratch.h"
#include "types/CustomScene.h"
#include "ui/screens/dialogs/UICompleteLevelDialog.h"

namespace {

using game::BestPlayersLeaderboard;
using game::CurrentPlayerPlaceDisplay;


// At 0.02 seconds a frame, the 3000 frames StepUntil allows by default are 60 seconds of game
// time.
constexpr float kDelta = 0.02f;
const std::string kBoard = BestPlayersLeaderboard::GetLeaderboardName();

// The game booted into its menu, on a device with the game services' account or without one. The
// account's board holds a rival ahead of the player; the network is there.
struct Device {
  // Declared before rt because rt's options take the scratch folder's path. Members are destroyed
  // in reverse, so the runtime ends while the folder object still exists.
  session_test::Scratch scratch;
  engine::Runtime rt{Options(scratch.path())};

  static engine::RuntimeOptions Options(const std::string& path) {
    engine::RuntimeOptions o;
    o.persistentDataPath = path;
    return o;
  }
  // Order matters here: the services are enabled and the board is filled before BootGame, so the
  // boot and the scenes loaded after it find them in place. Without an account the block is
  // skipped, and the tests then expect no panel and no initializer in the scene.
  explicit Device(bool account) {
    if (account) {
      game::GameServicesScene::Enable();
      platform::LeaderboardsStandIn& board = platform::Leaderboards::StandIn();
      board.AddBoard(kBoard);
      // Only the rival gets a score. The player has a profile but no entry on the board, which is
      // why the menu test expects "Player One 0 #2" behind 900.
      board.PutScore(kBoard, "rival", 900);
      board.PutProfile({"rival", "Rival", "rival-avatar"});
      board.PutProfile({"player-1", "Player One", "own-avatar"});
    }
    game::BootGame(rt);
    // The verifiers are looked up after BootGame and set before the first frame is stepped here,
    // so the menu is reached with the network already verified.
    for (auto* network : rt.FindAll<platform::NetworkReachabilityVerifier>())
      network->SetStatus(platform::NetworkStatus::Verified);
    // The first scene hands over to the menu once the front end's asset pack has arrived.
    StepUntil([this] { return InScene(game::CustomScene::UI_MENU); }, 10);
  }
  void StepSeconds(float seconds) { rt.StepSeconds(seconds, kDelta); }
  // The condition is checked before each frame, so nothing is stepped when it already holds.
  // Running out of frames is not reported: a caller that depends on the condition has to check it
  // again afterwards.
  void StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames && !done(); ++i) rt.Step(kDelta);
  }
  bool InScene(const char* name) { return rt.GetActiveScene().name() == name; }
  // Gives the rows a player would see, in the panel's order, as name, score and rank, such as
  // "Rival 900 #1". Rows that are not initialized or whose data object is switched off are left
  // out, so a comparison with the whole list also fails on an extra visible row.
  static std::vector<std::string> Rows(const BestPlayersLeaderboard& panel) {
    std::vector<std::string> shown;
    for (const game::LeaderboardUser* row : panel.rows)
      if (row->IsInitialized() && row->loadedData->activeSelf())
        shown.push_back(row->userName + " " + row->scoreText + " #" + row->RankText());
    return shown;
  }
  // The data must be active in the hierarchy, so a hidden parent also makes this false, and the
  // unknown-rank object must be off. The text only has to occur somewhere in the user's
  // description, so callers can match an id alone or the full line.
  static bool OwnRowShows(const CurrentPlayerPlaceDisplay& own, const std::string& text) {
    return own.loadedData->activeInHierarchy() && !own.unknownRank->activeSelf() &&
           own.currentUser->ToString().find(text) != std::string::npos;
  }
};

TEST(GameServicesScene, OnADeviceWithAnAccountTheMenuShowsTheBestPlayersAndTheOwnRow) {
  Device device(true);
  auto* panel = device.rt.FindFirst<BestPlayersLeaderboard>();
  auto* own = device.rt.FindFirst<CurrentPlayerPlaceDisplay>();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(device.rt.FindFirst<game::MobileServicesInitializer>(), nullptr);
  // The panel and the own row refer to each other, so both directions of the link are checked
  // before any time passes.
  EXPECT_EQ(panel->currentPlayerPlace, own);
  EXPECT_EQ(own->bestPlayersLeaderboard, panel);

  // Three seconds are 150 frames, in which the sign-in, the startup work and the board's answers
  // have to finish, since the checks below do not wait any further.
  device.StepSeconds(3.0f);
  EXPECT_TRUE(platform::MobileServices::Get().IsSignedIn());
  EXPECT_TRUE(game::StartupWorkCoordinator::IsReady());
  EXPECT_EQ(Device::Rows(*panel), (std::vector<std::string>{"Rival 900 #1", "Player One 0 #2"}));
  EXPECT_TRUE(panel->leaderboardGUI->activeSelf());
  EXPECT_FALSE(panel->signInText->activeSelf());
  EXPECT_FALSE(panel->signInButton->activeSelf());
  EXPECT_TRUE(panel->leaderboardButton->activeSelf());
  EXPECT_TRUE(Device::OwnRowShows(*own, "id:player-1 name: Player One score: 0 rank: 2"))
      << own->currentUser->ToString();
}

TEST(GameServicesScene, TheLevelCompleteScreenShowsThePanelAndTheOwnRowWithItsRewardOnly) {
  // The device is built inside the loop, so each case boots its own runtime on its own scratch
  // folder, and the first one is gone before the second starts.
  for (const bool account : {true, false}) {
    SCOPED_TRACE(account ? "with an account" : "without an account");
    Device device(account);
    device.StepSeconds(1.0f);
    ASSERT_FALSE(game::SelectNewCharacter(game::GameData::Instance(), "Hero", game::CharacterClass::WARDEN, false));
    game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
    device.StepUntil([] { return game::GameManager::IsInstanceSet() && game::GameManager::Instance().levelLoaded; });
    // StepUntil gives up silently, so the same condition is asserted before the level is
    // completed. IsInstanceSet comes first so that Instance is not asked for when there is none.
    ASSERT_TRUE(game::GameManager::IsInstanceSet() && game::GameManager::Instance().levelLoaded);
    game::GameManager::Instance().CompleteLevel();
    device.StepUntil([&] { return device.InScene(game::CustomScene::UI_LEVEL_COMPLETE); });
    device.StepSeconds(2.0f);
    EXPECT_TRUE(game::SaveIoWorker::Flush(30000));  // the level's save
    auto* dialog = device.rt.FindFirst<game::UICompleteLevelDialog>();
    ASSERT_NE(dialog, nullptr);
    // The dialog itself exists without an account, but its two references are empty. The continue
    // keeps this case away from the checks below, which dereference them.
    if (!account) {
      EXPECT_EQ(dialog->bestPlayersLeaderboard.Get(), nullptr);
      EXPECT_EQ(device.rt.FindFirst<BestPlayersLeaderboard>(), nullptr);
      EXPECT_EQ(device.rt.FindFirst<game::MobileServicesInitializer>(), nullptr);
      EXPECT_FALSE(platform::MobileServices::Get().IsSignedIn());
      continue;
    }
    ASSERT_TRUE(dialog->completeLevelDialog->activeSelf());
    ASSERT_NE(dialog->bestPlayersLeaderboard.Get(), nullptr);
    ASSERT_NE(dialog->currentPlayerPlace.Get(), nullptr);
    EXPECT_TRUE(dialog->bestPlayersLeaderboard->activeSelf());
    EXPECT_TRUE(dialog->currentPlayerPlace->activeSelf());
    // The dialog holds the scene objects, so the components that carry the rows are fetched from
    // them.
    auto* panel = dialog->bestPlayersLeaderboard->GetComponent<BestPlayersLeaderboard>();
    auto* own = dialog->currentPlayerPlace->GetComponent<CurrentPlayerPlaceDisplay>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(Device::Rows(*panel).front(), "Rival 900 #1");
    // Only the id is matched, so the own score and rank may differ from the menu's 0 and 2 after a
    // completed level.
    EXPECT_TRUE(Device::OwnRowShows(*own, "id:player-1")) << own->currentUser->ToString();

    // Taking the reward leaves the screen's panel for the location choice: both go with it.
    dialog->GetBonusMoney();
    EXPECT_FALSE(dialog->bestPlayersLeaderboard->activeSelf());
    EXPECT_FALSE(dialog->currentPlayerPlace->activeSelf());
  }
}

}  // namespace
