// The load-game window read from the save folder's file names: newest first with the newest
// selected, Load filling the game data, Delete setting the save aside and rebuilding the list.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "online/cloud/CloudSaveManager.h"
#include "platform/input/InputMapping.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameSave.h"
#include "session/SaveIoWorker.h"
#include "session/tests/SaveTestWorld.h"
#include "platform/services/MobileServices.h"
#include "platform/services/SavedGames.h"
#include "ui/framework/ScreenRects.h"
#include "types/CustomScene.h"
#include "ui/frontend/UILoadGameWindow.h"
#include "ui/frontend/tests/FrontEndFixture.h"

namespace game {
namespace {

using frontend_test::FrontEnd;

struct LoadWindow : FrontEnd {
  explicit LoadWindow(platform::PlatformProfile profile = platform::PlatformProfile::Android) : FrontEnd(profile) {}
  UILoadGameWindow* window = nullptr;
  void Open() {
    window = OpenScene<UILoadGameWindow>(CustomScene::UI_LOAD_CHARACTER, 4);
    ASSERT_NE(window, nullptr);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& row : window->ActiveRows()) names.push_back(row->characterName->text);
    return names;
  }
  void Action(const char* action) {
    AutoTestVirtualActions::SetButton(action, true);
    Frames(1);
    AutoTestVirtualActions::SetButton(action, false);
    Frames(1);
  }
  // A gamepad plugged in and last used: the window's focus follows the stick.
  engine::ui::EventSystem& PlugInGamepad() {
    platform::InputSystem::Get().ConnectJoystick("Pad");
    Frames(2);
    GameData::State().lastActiveControllerType = platform::ControllerType::Joystick;
    return *engine::ui::EventSystem::current();
  }
  std::string Selected() const {
    return window->lastSelectedRow ? window->lastSelectedRow->characterName->text : std::string("-");
  }
};

TEST(LoadGameWindow, ThreeSavesListNewestFirstWithTheNewestSelected) {
  LoadWindow w;
  w.WriteSave("Old_1_4_1_3_24_2_0.save", 300);
  w.WriteSave("New_2_9_1_5_24_2_1.save", 10);
  w.WriteSave("Mid_3_6_1_4_24_2_0.save", 100);
  w.WriteSave("not a save.txt", 0);
  w.WriteSave("broken.save", 0);
  w.Open();
  EXPECT_EQ(w.Names(), (std::vector<std::string>{"New", "Mid", "Old"}));
  EXPECT_EQ(w.Selected(), "New");
  EXPECT_TRUE(w.window->ActiveRows()[0]->hardcoreIcon->activeSelf());
  EXPECT_FALSE(w.window->ActiveRows()[1]->hardcoreIcon->activeSelf());
  EXPECT_TRUE(w.window->loadButton->interactable);
  // The buttons lead up to the last row, the back button down to the first.
  EXPECT_EQ(w.window->loadButton->FindSelectableOnUp(), w.window->ActiveRows()[2].Get());
}

TEST(LoadGameWindow, AnEmptyFolderListsNothingAndLoadDoesNothing) {
  LoadWindow w;
  w.Open();
  EXPECT_TRUE(w.Names().empty());
  EXPECT_FALSE(w.window->loadButton->interactable);
  w.window->Load();
  w.Frames(5);
  EXPECT_EQ(w.Scene(), CustomScene::UI_LOAD_CHARACTER);
}

TEST(LoadGameWindow, DeleteSetsOnlyTheSaveAsideAndRebuildsWithTheNewNewestSelected) {
  LoadWindow w;
  const std::string newest = w.WriteSave("New_2_9_1_5_24_2_0.save", 10);
  w.WriteSave("Mid_3_6_1_4_24_2_0.save", 100);
  // An older set-aside save of the same name is replaced.
  w.WriteSave("New_2_9_1_5_24_2_0.deleted", 1000);
  w.Open();
  ASSERT_EQ(w.Selected(), "New");
  w.window->Delete();
  ASSERT_TRUE(w.Shown("DeleteDialog"));
  ASSERT_TRUE(w.Press("YesButton"));
  w.Frames(3);
  EXPECT_FALSE(std::filesystem::exists(newest));
  EXPECT_TRUE(std::filesystem::exists(w.Saves() + "/New_2_9_1_5_24_2_0.deleted"));
  EXPECT_EQ(w.Names(), (std::vector<std::string>{"Mid"}));
  EXPECT_EQ(w.Selected(), "Mid");
  EXPECT_FALSE(w.Shown("DeleteDialog"));
  EXPECT_EQ(w.Count("Character deleted"), 1);
}

// A save of the hero still queued when it is deleted lands before the move: it is the save set
// aside, and it does not come back as a save beside it.
TEST(LoadGameWindow, DeleteWaitsForTheHerosQueuedSaveBeforeSettingItAside) {
  LoadWindow w;
  const std::string save = w.WriteSave("New_2_9_1_5_24_2_0.save", 10);
  w.Open();
  ASSERT_EQ(w.Selected(), "New");
  // The writer is busy when the save is queued, so the write still waits when Yes is pressed.
  SaveIoWorker::Enqueue({.work = [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }, .tag = "busy"});
  const SaveIoWorker::RequestState state =
      SaveIoWorker::Enqueue({.targetFilePath = save, .text = "newer save", .tag = "player-save-New"});
  ASSERT_NE(state, nullptr);
  w.window->Delete();
  ASSERT_TRUE(w.Press("YesButton"));
  ASSERT_TRUE(SaveIoWorker::Flush(5000));
  w.Frames(3);
  EXPECT_TRUE(state->Succeeded());
  EXPECT_FALSE(std::filesystem::exists(save)) << "the queued save came back after the delete";
  EXPECT_FALSE(std::filesystem::exists(save + ".bak"));
  std::ifstream setAside(w.Saves() + "/New_2_9_1_5_24_2_0.deleted");
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(setAside), {}).ends_with("newer save"));
  EXPECT_TRUE(w.Names().empty());
}

// A hero whose save is still queued when the window opens (just back from a floor) is listed.
TEST(LoadGameWindow, AHeroWhoseSaveIsStillQueuedIsListed) {
  LoadWindow w;
  w.WriteSave("Mid_2_9_1_5_24_2_0.save", 5);
  const std::string save = w.Saves() + "/New_2_9_1_5_24_2_0.save";
  // The writer is busy, so the new hero's save waits in the queue while the window reads the folder.
  SaveIoWorker::Enqueue({.work = [] { std::this_thread::sleep_for(std::chrono::milliseconds(400)); }, .tag = "busy"});
  ASSERT_NE(SaveIoWorker::Enqueue({.targetFilePath = save, .text = "x", .tag = "player-save-New"}), nullptr);
  w.Open();
  w.Frames(3);
  EXPECT_EQ(w.Names(), (std::vector<std::string>{"New", "Mid"})) << "the queued hero is missing";
}

// A row's load fields, and the boss location on a floor without a boss room loaded as a dungeon.
TEST(LoadGameWindow, LoadFillsTheGameDataFromTheSelectedRow) {
  struct Case {
    const char* file;
    CustomLocation location;
    DungeonFloor lastCompleted;
    const char* floorPhrase;
  };
  const Case cases[] = {
      {"Boss_3_20_1_4_24_3_0.save", CustomLocation::DUNGEON, DungeonFloor::HALLS_1, "load_game__text__floor"},
      {"Keep_3_20_1_5_24_3_0.save", CustomLocation::DUNGEON_BOSS, DungeonFloor::HALLS_2, "load_game__text__floor"},
      {"Town_1_2_1_1_24_1_0.save", CustomLocation::CITY, DungeonFloor::TUTORIAL, "load_game__text__city_floor"},
      {"Tut_2_1_1_0_24_2_1.save", CustomLocation::DUNGEON, DungeonFloor::NONE, "load_game__text__floor"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    LoadWindow w;
    w.WriteSave(c.file);
    w.Open();
    ASSERT_EQ(w.window->ActiveRows().size(), 1u);
    EXPECT_EQ(w.window->ActiveRows()[0]->location, c.location);
    EXPECT_EQ(w.window->ActiveRows()[0]->floorNumberText->text.rfind(c.floorPhrase, 0), 0u)
        << w.window->ActiveRows()[0]->floorNumberText->text;
    ASSERT_TRUE(w.Press("LoadButton"));
    const GameData& data = GameData::Instance();
    EXPECT_EQ(data.loadLocation, c.location);
    EXPECT_EQ(data.lastLevelCompleteFloor, c.lastCompleted);
    EXPECT_TRUE(data.playerDataLoadingNeeded);
    EXPECT_TRUE(data.levelRepeated);
    EXPECT_EQ(data.loadEnemyPowerLevelIndex, -1);
    EXPECT_EQ(data.loadPlayerDataVersion, 24);
    EXPECT_GE(w.UntilScene(CustomScene::UI_LOADING_SCREEN, 60), 0);
  }
}

// The cloud-recovery button at the window's top right: shown while the cloud holds a character
// and the player is signed in; pressing it restores the cloud's characters into the list, and once
// they are restored it is not offered again. On a desktop build as on a phone run from its
// expansion file; on a phone installed without one it stays hidden.
TEST(LoadGameWindow, TheCloudRecoveryButtonRestoresTheCloudsCharacterIntoTheList) {
  struct Case {
    const char* name;
    platform::PlatformProfile profile;
    bool offered;
  };
  for (const Case c : {Case{"desktop", platform::PlatformProfile::Desktop, true},
                       Case{"phone without an expansion file", platform::PlatformProfile::Android, false}}) {
    SCOPED_TRACE(c.name);
    LoadWindow w(c.profile);
    platform::MobileServicesStandIn& services = platform::MobileServices::StandIn();
    services.SetSignInPlayer("p-1", "Player");
    services.Initialize();
    CloudSaveManager& cloud = CloudSaveManager::Instance();
    cloud.SaveToCloud(GameSave(save_test::Hero("Living")), "TEST");
    w.Frames(3);
    ASSERT_TRUE(platform::SavedGames::StandIn().Exists("Living"));
    cloud.showRecoverSavesButton = true;
    w.WriteSave("Mid_3_6_1_4_24_2_0.save", 100);
    w.Open();
    w.Frames(12);
    engine::SceneObject* button = layout::FindPath(w.window->sceneObject(), "CloudRecoveryButton");
    if (!button) button = w.Find("CloudRecoveryButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->activeInHierarchy(), c.offered);
    EXPECT_EQ(w.Names(), (std::vector<std::string>{"Mid"}));
    if (!c.offered) continue;
    ASSERT_TRUE(w.Press("CloudRecoveryButton"));
    for (int i = 0; i < 100 && (cloud.showLoadingCircle || w.Names().size() < 2); ++i) {
      w.Frames(1);
      save_test::World::Drain();
    }
    w.Frames(12);
    EXPECT_EQ(w.Names(), (std::vector<std::string>{"Living", "Mid"}));
    EXPECT_FALSE(button->activeInHierarchy());
  }
}

TEST(LoadGameWindow, TheCloudBusyIndicatorRebuildsTheListWhenItGoesOff) {
  LoadWindow w;
  w.WriteSave("Mid_3_6_1_4_24_2_0.save", 100);
  w.Open();
  CloudSaveManager& cloud = CloudSaveManager::Instance();
  cloud.showLoadingCircle = true;
  w.Frames(70);
  EXPECT_TRUE(w.Shown("LoadingCircle"));
  EXPECT_FALSE(w.window->loadButton->interactable);
  EXPECT_FALSE(w.window->createButton->interactable);
  w.WriteSave("Restored_1_30_2_7_24_2_0.save", 0);
  cloud.showLoadingCircle = false;
  w.Frames(70);
  EXPECT_EQ(w.Names(), (std::vector<std::string>{"Restored", "Mid"}));
  EXPECT_EQ(w.Selected(), "Restored");
  EXPECT_TRUE(w.window->loadButton->interactable);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The folder is read off the main thread, yet its rows are bound in the frame after the read
// began, every time: a run of many saves replays the same frames.
TEST(LoadGameWindow, AReadOffTheMainThreadIsBoundInTheNextFrameEveryTime) {
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    LoadWindow w;
    for (int i = 0; i < 40; ++i) w.WriteSave("Hero" + std::to_string(i) + "_1_" + std::to_string(i + 1) + "_1_3_24_2_0.save", i);
    w.Open();
    ASSERT_EQ(w.Names().size(), 40u);
    w.WriteSave("Newest_2_9_1_5_24_2_1.save", 0);
    w.window->RefreshList();
    EXPECT_TRUE(w.window->RefreshRunning());
    EXPECT_EQ(w.Names().size(), 40u);  // not in the frame the read began
    w.Frames(1);
    EXPECT_FALSE(w.window->RefreshRunning());
    ASSERT_EQ(w.Names().size(), 41u);
    EXPECT_EQ(w.Names().front(), "Newest");
  }
}

TEST(LoadGameWindow, WithAGamepadTheDeleteQuestionTakesTheFocusToNoAndGivesItBack) {
  LoadWindow w;
  w.WriteSave("New_2_9_1_5_24_2_0.save", 10);
  w.Open();
  engine::ui::EventSystem& events = w.PlugInGamepad();
  events.SetSelectedGameObject(&w.window->loadButton->sceneObject());
  w.window->Delete();
  w.Frames(1);
  ASSERT_TRUE(w.Shown("DeleteDialog"));
  ASSERT_TRUE(events.currentSelectedGameObject());
  EXPECT_EQ(events.currentSelectedGameObject()->GetName(), "NoButton");
  w.Action(PlayerControls::ACTION_UI_CANCEL);
  EXPECT_FALSE(w.Shown("DeleteDialog"));
  EXPECT_TRUE(std::filesystem::exists(w.Saves() + "/New_2_9_1_5_24_2_0.save"));
  ASSERT_TRUE(events.currentSelectedGameObject());
  EXPECT_EQ(events.currentSelectedGameObject()->GetName(), "LoadButton");
}

// A gamepad player walks the laid-out window with the stick: from Load up the column of rows,
// right to a row's delete button, down the delete buttons back to Load; in the question left to
// Yes and right to No; No keeps the hero, Yes sets it aside.
TEST(LoadGameWindow, AGamepadWalksToARowsDeleteButtonAndBetweenTheQuestionsAnswers) {
  LoadWindow w;
  const std::string older = w.WriteSave("Old_1_4_1_3_24_2_0.save", 100);
  w.WriteSave("New_2_9_1_5_24_2_0.save", 10);
  w.Open();
  engine::ui::EventSystem& events = w.PlugInGamepad();
  const auto focused = [&events] {
    const engine::SceneObject* o = events.currentSelectedGameObject();
    if (!o) return std::string("-");
    const engine::SceneObject* parent = o->parentObject();
    const auto* row = o->GetComponent<UILoadGameRow>();
    if (!row && parent) row = parent->GetComponent<UILoadGameRow>();
    if (!row) return o->GetName();
    return row->characterName->text + (o == &row->sceneObject() ? "" : "/" + o->GetName());
  };
  const auto push = [&w](const char* axis, float value) {
    AutoTestVirtualActions::SetAxis(axis, value);
    w.Frames(1);
    AutoTestVirtualActions::SetAxis(axis, 0);
    w.Frames(1);
  };
  events.SetSelectedGameObject(&w.window->loadButton->sceneObject());
  struct Push {
    const char* axis;
    float value;
    const char* focused;
  };
  const char* up = PlayerControls::ACTION_UI_VERTICAL;
  const char* across = PlayerControls::ACTION_UI_HORIZONTAL;
  const Push walk[] = {{up, 1, "Old"},  {up, 1, "New"},  {across, 1, "New/DeleteButton"}, {up, -1, "Old/DeleteButton"},
                       {up, -1, "LoadButton"}, {up, 1, "Old"}, {across, 1, "Old/DeleteButton"}, {across, -1, "Old"},
                       {across, 1, "Old/DeleteButton"}};
  for (const Push& p : walk) {
    push(p.axis, p.value);
    EXPECT_EQ(focused(), p.focused) << p.axis << " " << p.value;
  }
  // Submit on the delete button asks about its own row's hero, focus on No.
  w.Action(PlayerControls::ACTION_UI_SUBMIT);
  ASSERT_TRUE(w.Shown("DeleteDialog"));
  EXPECT_EQ(w.Selected(), "Old");
  EXPECT_EQ(focused(), "NoButton");
  for (const Push& p : {Push{across, -1, "YesButton"}, Push{across, 1, "NoButton"}, Push{up, 1, "NoButton"}}) {
    push(p.axis, p.value);
    EXPECT_EQ(focused(), p.focused) << p.axis << " " << p.value;
  }
  w.Action(PlayerControls::ACTION_UI_SUBMIT);
  EXPECT_FALSE(w.Shown("DeleteDialog"));
  EXPECT_TRUE(std::filesystem::exists(older));
  EXPECT_EQ(focused(), "Old/DeleteButton");
  w.Action(PlayerControls::ACTION_UI_SUBMIT);
  push(across, -1);
  ASSERT_EQ(focused(), "YesButton");
  w.Action(PlayerControls::ACTION_UI_SUBMIT);
  w.Frames(3);
  EXPECT_FALSE(std::filesystem::exists(older));
  EXPECT_EQ(w.Names(), (std::vector<std::string>{"New"}));
}

// A pointer press on a row's icon or on one of its labels reaches that part (not the row under it)
// and selects the row.
TEST(LoadGameWindow, APointerPressOnARowsIconOrLabelSelectsTheRow) {
  for (const char* part : {"ClassIcon", "Name", "Level", "Difficulty", "Floor"}) {
    SCOPED_TRACE(part);
    LoadWindow w;
    w.WriteSave("New_2_9_1_5_24_2_1.save", 10);
    w.WriteSave("Old_1_4_1_3_24_2_0.save", 300);
    w.Open();
    ASSERT_EQ(w.Selected(), "New");
    engine::SceneObject* target = layout::FindPath(w.window->ActiveRows()[1]->sceneObject(), part);
    ASSERT_NE(target, nullptr);
    const auto* rect = target->GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    const engine::Rect r = engine::ui::RectTransformUtility::CanvasRect(*rect);
    const engine::Vec2 at =
        engine::ui::RectTransformUtility::ScreenPointOf(*rect, {r.x + r.width / 2, r.y + r.height / 2});
    engine::ui::PointerInput& pointer = engine::ui::PointerInput::Current();
    EXPECT_EQ(pointer.Raycast(at), target);
    pointer.Down(0, at, engine::ui::PointerButton::Left);
    EXPECT_EQ(w.Selected(), "Old");
    pointer.Up(0, at);
    w.Frames(1);
    EXPECT_EQ(w.Selected(), "Old");
    EXPECT_TRUE(w.window->ActiveRows()[1]->selectionBorder->activeSelf());
    EXPECT_FALSE(w.window->ActiveRows()[0]->selectionBorder->activeSelf());
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The Delete key clicks the selected row's delete button: held it asks once, let go and pressed
// again it asks again; after a hero is deleted it asks about the newly selected one, and with no
// hero listed it asks nothing.
TEST(LoadGameWindow, TheDeleteKeyAsksAboutTheSelectedHeroOncePerPress) {
  LoadWindow w;
  const std::string older = w.WriteSave("Old_1_4_1_3_24_2_0.save", 100);
  w.WriteSave("New_2_9_1_5_24_2_0.save", 10);
  w.Open();
  ASSERT_EQ(w.window->ActiveRows().size(), 2u);
  int clicks[2] = {0, 0};
  for (int i = 0; i < 2; ++i) w.window->ActiveRows()[i]->deleteButton->onClick.Add([&clicks, i] { ++clicks[i]; });
  w.window->ActiveRows()[1]->SelectRow();
  const auto key = [&w](bool down, int frames) {
    AutoTestVirtualActions::SetKey(platform::KeyCode::Delete, down);
    w.Frames(frames);
  };
  key(true, 6);
  EXPECT_EQ(clicks[0], 0);
  EXPECT_EQ(clicks[1], 1);
  ASSERT_TRUE(w.Shown("DeleteDialog"));
  EXPECT_EQ(w.Selected(), "Old");
  key(false, 1);
  ASSERT_TRUE(w.Press("NoButton"));
  ASSERT_FALSE(w.Shown("DeleteDialog"));
  key(true, 1);
  key(false, 1);
  EXPECT_EQ(clicks[1], 2);
  ASSERT_TRUE(w.Shown("DeleteDialog"));
  ASSERT_TRUE(w.Press("YesButton"));
  w.Frames(3);
  EXPECT_FALSE(std::filesystem::exists(older));
  ASSERT_EQ(w.Names(), (std::vector<std::string>{"New"}));
  key(true, 1);
  key(false, 1);
  EXPECT_EQ(clicks[0], 1);
  EXPECT_EQ(clicks[1], 2);
  EXPECT_TRUE(w.Shown("DeleteDialog"));
  EXPECT_EQ(w.Selected(), "New");
  ASSERT_TRUE(w.Press("YesButton"));
  w.Frames(3);
  ASSERT_TRUE(w.Names().empty());
  key(true, 1);
  key(false, 1);
  EXPECT_FALSE(w.Shown("DeleteDialog"));
  EXPECT_EQ(clicks[0], 1);
}

}  // namespace
}  // namespace game
