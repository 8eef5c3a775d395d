// The game manager's save requests, its ways off a floor and the hardcore death, through the
// engine with the game's own scenes.
#include "session/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "engine/services/Files.h"
#include "online/monetization/MultiAdManager.h"
#include "online/services/CustomEmailSender.h"
#include "records/PlayerData_24.h"
#include "session/ProgressLedger.h"
#include "types/CustomScene.h"
#include "session/CustomSceneManager.h"
#include "session/GameBoot.h"
#include "session/GameData.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "session/HeadlessSession.h"
#include "session/SaveIoWorker.h"
#include "session/tests/SessionScratch.h"
#include "player/PlayerController.h"
#include "ui/screens/GuiManager.h"

namespace {

namespace fs = std::filesystem;
using session_test::Exists;
using session_test::ReadText;
using session_test::Write;
constexpr float kDelta = 0.02f;

engine::RuntimeOptions At(const std::string& path) {
  engine::RuntimeOptions o;
  o.persistentDataPath = path;
  return o;
}

// Booted into the menu, a new character selected and its first floor being played.
struct PlayingGame {
  session_test::Scratch scratch;
  engine::Runtime rt{At(scratch.path())};
  engine::LogCapture log;

  explicit PlayingGame(bool hardcore = false, const std::string& name = "Hero") {
    game::BootGame(rt);
    rt.StepFrames(3, kDelta);
    // Play keeps the log on, so that the tests can read it.
    game::GamePrefs::SaveBool(game::GamePrefKey::DEBUG_LOGGING, true);
    EXPECT_EQ(game::SelectNewCharacter(game::GameData::Instance(), name, game::CharacterClass::WARDEN, hardcore),
              std::nullopt);
    game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
    StepUntil([] { return game::GameManager::IsInstanceSet() && game::GameManager::Instance().levelLoaded; });
  }
  void StepUntil(const std::function<bool()>& done, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames && !done(); ++i) rt.Step(kDelta);
  }
  int PhaseCount(const std::string& text) const {
    int n = 0;
    for (const auto& e : log.Entries()) n += e.text == "PHASE: " + text;
    return n;
  }
};

TEST(GameManagerSaving, ExitPauseAndQuitSavesRaiseNoSaveEvent) {
  PlayingGame game;
  game::GameManager& manager = game::GameManager::Instance();
  int raised = 0;
  manager.onSaveGame.Add([&](game::GameManager&) { ++raised; });
  struct Case {
    game::SaveReason reason;
    const char* text;
    bool raises;
  };
  const Case cases[] = {
      {game::SaveReason::EXIT_GAME, "EXIT_GAME", false},
      {game::SaveReason::ON_APPLICATION_PAUSED, "ON_APPLICATION_PAUSED", false},
      {game::SaveReason::ON_APPLICATION_QUIT, "ON_APPLICATION_QUIT", false},
      {game::SaveReason::LEVEL_STARTED, "LEVEL_STARTED", true},
      {game::SaveReason::RESUME_PENDING_SAVE_IO_FLUSH, "RESUME_PENDING_SAVE_IO_FLUSH", true},
      {game::SaveReason::SHOP_ITEM_BOUGHT, "SHOP_ITEM_BOUGHT", true},
  };
  for (const Case& c : cases) {
    raised = 0;
    game.log.Clear();
    manager.SavePlayerToSaveGame(false, false, c.reason);
    EXPECT_EQ(raised, c.raises ? 1 : 0) << c.text;
    const std::string finished = std::string("Saving player data finished : ") + c.text;
    EXPECT_TRUE(game.log.Contains(engine::LogLevel::Info, "PHASE: " + finished)) << c.text;
  }
}

// A save that does not reach the disk (the save folder refuses every write, as a read-only or full
// folder does) is told as failed with the writer's reason: at once, and never as finished, for a
// write made on the spot (the quit's, say); once the writer has reported it through the write's
// completion for a queued one. The player is shown the failure on the message panel.
TEST(GameManagerSaving, ASaveThatDoesNotReachTheDiskIsLoggedAsFailedWithItsReason) {
  struct Case {
    game::SaveReason reason;
    const char* text;
    bool queued;
  };
  const Case cases[] = {
      {game::SaveReason::LEVEL_STARTED, "LEVEL_STARTED", true},
      {game::SaveReason::SHOP_ITEM_BOUGHT, "SHOP_ITEM_BOUGHT", true},
      {game::SaveReason::ON_APPLICATION_QUIT, "ON_APPLICATION_QUIT", false},
      {game::SaveReason::EXIT_GAME, "EXIT_GAME", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PlayingGame game(false, std::string("Hero") + c.text);
    game::GameData& data = game::GameData::Instance();
    engine::FileFaults::Add({.op = engine::FileOp::Open,
                             .path = "/Saves/",
                             .kind = engine::FileFailure::AccessDenied,
                             .count = -1,
                             .message = "Read-only file system"});
    game.log.Clear();
    game::GameManager::Instance().SavePlayerToSaveGame(false, false, c.reason);
    ASSERT_TRUE(data.lastSaveOutcome);
    const game::SaveIoWorker::RequestState commit = data.lastSaveOutcome->commit;
    EXPECT_EQ(commit != nullptr, c.queued);
    const std::string failed = std::string("PHASE: Saving player data failed : ") + c.text + " : ";
    const auto told = [&] { return game.log.ContainsSubstring(engine::LogLevel::Info, failed); };
    // A write made on the spot is told at once; a queued one as soon as the writer has failed it,
    // which may be before this line or some frames later.
    if (!c.queued) {
      EXPECT_TRUE(told());
    }
    // The writer's thread may be slow to run on a busy machine: let it finish the queued write
    // before counting frames, so the frames only wait for the main thread to take its completion.
    ASSERT_TRUE(game::SaveIoWorker::Flush(60000));
    game.StepUntil([&] { return told(); }, 200);
    EXPECT_TRUE(told());
    EXPECT_TRUE(game.log.ContainsSubstring(engine::LogLevel::Info, "Read-only file system"));
    // A write made on the spot is never told as finished; a queued one was handed to the writer.
    EXPECT_EQ(game.log.Contains(engine::LogLevel::Info, std::string("PHASE: Saving player data finished : ") + c.text),
              c.queued);
    if (commit) {
      EXPECT_TRUE(commit->Completed());
      EXPECT_FALSE(commit->Succeeded());
      EXPECT_NE(commit->FailureMessage().value_or("").find("Read-only file system"), std::string::npos);
    }
    ASSERT_TRUE(data.lastFailedSave.has_value());
    EXPECT_NE(data.lastFailedSave->find("Read-only file system"), std::string::npos);
    game.rt.StepFrames(5, kDelta);
    const game::GuiManager& gui = game::GuiManager::Instance();
    EXPECT_TRUE(gui.IsShowingMessage("Saving to data failed!") || gui.IsShowingMessage(game::GameData::kSaveFailedPhrase));
    // Told once, however many frames follow.
    int tellings = 0;
    for (const auto& e : game.log.Entries()) tellings += e.text.starts_with(failed);
    EXPECT_EQ(tellings, 1);
    engine::FileFaults::Reset();
  }
}

TEST(GameManagerLeaving, ASecondCompletionOnlySwitchesThePointer) {
  PlayingGame game;
  game::GameManager& manager = game::GameManager::Instance();
  manager.CompleteLevel();
  manager.CompleteLevel();
  EXPECT_EQ(game::GuiManager::Instance().cursorClickFormCount, 2);
  EXPECT_EQ(game.PhaseCount("Level completed: TUTORIAL - DUNGEON on NORMAL"), 1);
  game.StepUntil([] { return !game::GameManager::IsInstanceSet(); });
  EXPECT_EQ(game.rt.GetActiveScene().name(), game::CustomScene::UI_LEVEL_COMPLETE);
  EXPECT_EQ(game.PhaseCount("Saving player data started : LEVEL_COMPLETED saveToCloud: True saveToBackup: True"), 1);
}

TEST(GameManagerLeaving, ReturningToTheCityEndsOnTheLoadingScreen) {
  PlayingGame game;
  game::GameManager::PauseGame();  // from the in-game menu
  game::GameManager::Instance().ReturnToCity();
  EXPECT_FALSE(game::GameManager::IsGamePaused());
  game.StepUntil([] { return !game::GameManager::IsInstanceSet(); });
  EXPECT_EQ(game.rt.GetActiveScene().name(), game::CustomScene::UI_LOADING_SCREEN);
  EXPECT_EQ(game::GameData::Instance().loadLocation, game::CustomLocation::CITY);
  EXPECT_TRUE(game::GameData::Instance().playerDataLoadingNeeded);
  EXPECT_EQ(game.PhaseCount("Saving player data started : LEVEL_COMPLETED saveToCloud: True saveToBackup: True"), 1);
}

TEST(GameManagerHints, TheSwipeHintShowsOnceAtATimeAndNeverUnderTheButtonSchemes) {
  struct Case {
    game::ControlScheme scheme;
    bool shows;
  };
  const Case cases[] = {
      {game::ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, true},
      {game::ControlScheme::BUTTONS_STRAFING_LEFT, true},
      {game::ControlScheme::BUTTONS_STRAFING_BOTTOM, false},
      {game::ControlScheme::BUTTONS_STRAFING_TOP, false},
  };
  for (const Case& c : cases) {
    // A new character each time: the folders of one process may still hold the last one's saves.
    PlayingGame game(false, "Hero" + std::to_string(static_cast<int>(c.scheme)));
    game::GuiManager& gui = game::GuiManager::Instance();
    engine::SceneObject& icon = game.rt.CreateObject("swipe icon");
    icon.SetActive(false);
    gui.touchIconSwipe = engine::Ref<engine::SceneObject>(&icon);
    game::CharacterManager::GetPlayerCharacter()->Controller()->controls->controlScheme = c.scheme;
    game::GameManager& manager = game::GameManager::Instance();
    int shown = 0;
    bool wasActive = false;
    manager.ShowSwipeAnimation(0.5f);
    manager.ShowSwipeAnimation(0.5f);  // ignored while one runs
    for (int i = 0; i < 400; ++i) {
      game.rt.Step(kDelta);
      if (icon.activeSelf() && !wasActive) ++shown;
      wasActive = icon.activeSelf();
    }
    EXPECT_EQ(shown, c.shows ? 1 : 0) << static_cast<int>(c.scheme);
    EXPECT_FALSE(icon.activeSelf());
    EXPECT_FALSE(manager.swipingANimationInProgress);
  }
}

// While an ad shows after the floor's fade, the exit waits at most four 0.1 s steps of real time.
TEST(GameManagerLeaving, TheAdWaitAfterTheFadeIsAtMostFourSteps) {
  PlayingGame game;
  ASSERT_TRUE(game::MultiAdManager::IsInstanceSet()) << "the gameplay scene places the ads facade";
  game::MultiAdManager& ads = game::MultiAdManager::Instance();
  ads.adShowInProgress = true;  // an ad that never ends
  game::GameManager& manager = game::GameManager::Instance();
  const double start = engine::Time::realtimeSinceStartupAsDouble();
  manager.StartRoutine(manager.FadeOutLoadScene(false, 0.1f, false, true, false));
  auto leaving = [&] {
    return std::find(ads.forcedResetReasons.begin(), ads.forcedResetReasons.end(), "GameManager leaving level") !=
           ads.forcedResetReasons.end();
  };
  for (int i = 0; i < 200 && !leaving(); ++i) game.rt.Step(0.01f);
  ASSERT_TRUE(leaving());
  const double waited = engine::Time::realtimeSinceStartupAsDouble() - start;
  EXPECT_GE(waited, 0.1 + 4 * 0.1 - 0.005);  // the fade, then four steps
  EXPECT_LT(waited, 0.1 + 5 * 0.1 - 0.02);   // never a fifth
}

TEST(GameManagerHardcore, DeathRenamesTheFirstSaveOfTheNameToDeleted) {
  session_test::Scratch scratch;
  engine::Runtime rt{At(scratch.path())};
  engine::LogCapture log;
  game::GameManager& manager = rt.CreateObject("GameManager").AddComponent<game::GameManager>();
  const std::string saves = scratch / "Saves";
  // Two saves of the same name (the match ignores case), another character's, and a stale
  // ".deleted" target for each of the two.
  const std::string a = saves + "/Hero_3_5_1_4_24_2_1.save", b = saves + "/HERO_3_6_1_5_24_2_1.save";
  const std::string other = saves + "/Other_1_2_1_3_24_2_1.save";
  Write(a, "save a");
  Write(b, "save b");
  Write(other, "other");
  Write(saves + "/Hero_3_5_1_4_24_2_1.deleted", "old a");
  Write(saves + "/HERO_3_6_1_5_24_2_1.deleted", "old b");

  manager.HardcoreCharDied(std::string("id-1"), "hero");

  const bool movedA = !Exists(a), movedB = !Exists(b);
  EXPECT_NE(movedA, movedB);  // exactly one moved
  const std::string moved = movedA ? "Hero_3_5_1_4_24_2_1" : "HERO_3_6_1_5_24_2_1";
  EXPECT_EQ(ReadText(saves + "/" + moved + ".deleted"), movedA ? "save a" : "save b");  // the stale target replaced
  EXPECT_TRUE(Exists(other));
  EXPECT_EQ(game::GamePrefs::LoadStringList(game::GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST),
            (std::vector<std::string>{"id-1"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "PHASE: HARDCORE CHAR DIED playerName: hero"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Adding player hero to dead characters"));
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "Deleted save already exists, removing before rename: "));

  manager.HardcoreCharDied(std::nullopt, "hero");  // the second save goes the same way
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Hardcore character died but playerId null"));
  EXPECT_FALSE(Exists(a));
  EXPECT_FALSE(Exists(b));
  EXPECT_EQ(game::GamePrefs::LoadStringList(game::GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST).size(), 1u);
}

// A save of the character still queued when it dies lands before the rename: it is the save
// renamed, and it does not come back as a save beside it.
TEST(GameManagerHardcore, DeathWaitsForTheCharactersQueuedSaveBeforeTheRename) {
  session_test::Scratch scratch;
  engine::Runtime rt{At(scratch.path())};
  game::GameManager& manager = rt.CreateObject("GameManager").AddComponent<game::GameManager>();
  const std::string save = scratch / "Saves/Hero_3_5_1_4_24_2_1.save";
  Write(save, "older save");
  // The writer is busy when the save is queued, so the write is still waiting at the death.
  game::SaveIoWorker::Enqueue(
      {.work = [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }, .tag = "busy"});
  auto state = game::SaveIoWorker::Enqueue({.targetFilePath = save, .text = "newer save", .tag = "player-save-Hero"});
  ASSERT_NE(state, nullptr);

  manager.HardcoreCharDied(std::string("id-1"), "Hero");

  ASSERT_TRUE(game::SaveIoWorker::Flush(5000));
  EXPECT_TRUE(state->Succeeded());
  EXPECT_FALSE(Exists(save)) << "the queued save came back after the rename";
  EXPECT_EQ(ReadText(scratch / "Saves/Hero_3_5_1_4_24_2_1.deleted"), "newer save");
  std::string details;
  bool critical = false;
  EXPECT_FALSE(game::SaveIoWorker::TryConsumeFailure(details, critical)) << details;
}

// A dead hardcore character is refused on load, after its progress reached the ledger and the hero.
TEST(GameManagerHardcore, ADeadHardcoreCharacterIsRefusedOnLoad) {
  PlayingGame game(true);
  const std::string id = game::CharacterManager::GetPlayerCharacter()->playerId;
  game::GameManager::Instance().CompleteLevel();
  game.StepUntil([] { return !game::GameManager::IsInstanceSet(); });
  ASSERT_TRUE(game::SaveIoWorker::Flush(30000));
  game::GamePrefs::SaveStringList(game::GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST, {"someone-else", id});

  game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
  game.StepUntil([&] { return game.rt.GetActiveScene().name() == game::CustomScene::UI_LOAD_CHARACTER; });
  EXPECT_EQ(game.rt.GetActiveScene().name(), game::CustomScene::UI_LOAD_CHARACTER);
  EXPECT_TRUE(game::GameData::Instance().showLoadingFailedHardcoreChar);
  EXPECT_EQ(game.PhaseCount("Cannot load dead hardcore character: Hero"), 1);
  EXPECT_EQ(game.PhaseCount("Loading selected scene asynchronously: CITY_STONEFORGE"), 0);
  EXPECT_FALSE(game::GameManager::IsGamePaused());
}

TEST(GameManagerLoading, TheLevelSceneIsRequestedOncePerVisit) {
  PlayingGame game;
  // The request logs once, and its load once more.
  EXPECT_EQ(game.PhaseCount("Loading selected scene asynchronously: DUNGEON_TUTORIAL"), 2);
  game::GameManager::Instance().CheckPlayerState();
  game.rt.StepFrames(5, kDelta);
  EXPECT_EQ(game.PhaseCount("Loading selected scene asynchronously: DUNGEON_TUTORIAL"), 2);
  // A new character needs no load, and so no save on the way in.
  EXPECT_EQ(game.PhaseCount("Loading player data started"), 0);
}

// A loaded copy behind the paid progress is marked stale; the ledger only ever rises.
TEST(GameManagerLoading, LoadedProgressIsRegisteredInTheLedger) {
  session_test::Scratch scratch;
  engine::Runtime rt{At(scratch.path())};
  rt.CreateObject("GameData").AddComponent<game::GameData>();
  game::GameManager& manager = rt.CreateObject("GameManager").AddComponent<game::GameManager>();
  struct Case {
    std::int64_t ledgerBefore;  // -1: unknown character
    std::int64_t playthroughs;
    game::DungeonFloor floor;
    bool stale;
    std::int64_t ledgerAfter;
  };
  const Case cases[] = {
      {-1, 0, game::DungeonFloor::HALLS_1, false, 3},
      {5, 0, game::DungeonFloor::HALLS_1, true, 5},    // an older copy: position 3 below 5
      {3, 0, game::DungeonFloor::HALLS_1, false, 3},   // equal
      {3, 1, game::DungeonFloor::MINES_1, false, 101}, // a later playthrough
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string id = "player-" + std::to_string(n++);
    if (c.ledgerBefore >= 0) game::ProgressLedger::RaiseTo(id, c.ledgerBefore);
    game::PlayerData_24 record;
    record.playerId = id;
    record.gameLevel = c.floor;
    record.charPlaythroughsFinished = c.playthroughs;
    manager.RegisterLoadedProgressInLedger(&record);
    EXPECT_EQ(game::GameData::Instance().staleSaveNoticePending, c.stale) << id;
    EXPECT_EQ(game::ProgressLedger::GetNextUnpaid(id), c.ledgerAfter) << id;
  }
}

// A save that cannot be read ends the visit: a bug report and the load-character screen.
TEST(GameManagerLoading, AnUnreadableSaveLeadsToTheLoadCharacterScreen) {
  PlayingGame game;
  // The game's scenes bring the bug-report sender with them.
  ASSERT_TRUE(game::CustomEmailSender::IsInstanceSet());
  game::CustomEmailSender& mail = game::CustomEmailSender::Instance();
  game::GameManager::Instance().CompleteLevel();
  game.StepUntil([] { return !game::GameManager::IsInstanceSet(); });
  ASSERT_TRUE(game::SaveIoWorker::Flush(30000));
  // Every copy of the character is damaged beyond repair.
  for (const char* folder : {"Saves", "backup_saves/Hero"})
    for (const auto& entry : fs::directory_iterator(game.scratch / folder))
      if (entry.is_regular_file()) Write(entry.path().string(), std::string(300, 'x'));

  game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
  game.StepUntil([&] { return game.rt.GetActiveScene().name() == game::CustomScene::UI_LOAD_CHARACTER; });
  game.rt.StepFrames(3, kDelta);
  EXPECT_EQ(game.rt.GetActiveScene().name(), game::CustomScene::UI_LOAD_CHARACTER);
  // The load window shows the failed-load notice, which takes the flag.
  EXPECT_NE(game.rt.FindByName("LoadingFailedDialog"), nullptr);
  EXPECT_FALSE(game::GameData::Instance().showLoadingFailed);
  EXPECT_TRUE(game.log.Contains(engine::LogLevel::Error, "Cannot load game for: Hero"));
  // The report runs (this test names no mail server, so it ends as a failed send) and leaves the
  // sender's automatic flag as it was.
  game.StepUntil([&] { return game.log.ContainsSubstring(engine::LogLevel::Warning, "Email not sent: "); });
  EXPECT_TRUE(mail.lastManualSendFailed);
  EXPECT_FALSE(mail.automaticEmailSend);
  EXPECT_FALSE(mail.emailSendingInProgress);
}

}  // namespace
