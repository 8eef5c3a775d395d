#include "session/GameScenes.h"

#include <functional>
#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/HeroLayout.h"
#include "dungeon/LevelManager.h"
#include "dungeon/LevelScene.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "foundation/AudioContent.h"
#include "foundation/EnumUtils.h"
#include "items/ItemLookContent.h"
#include "items/ItemManager.h"
#include "online/cloud/CloudSaveManager.h"
#include "online/cloud/GameServicesScene.h"
#include "online/monetization/AdsScene.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/UIInaAppPurchasePanel.h"
#include "online/services/CohortManager.h"
#include "online/services/CustomEmailSender.h"
#include "online/services/FirebaseManager.h"
#include "online/services/LogViewer.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/input/UIInputModule.h"
#include "platform/services/NetworkReachability.h"
#include "player/InputManager.h"
#include "player/PlayerController.h"
#include "session/ApplicationManager.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "stats/RPGEnemyStatCalculator.h"
#include "types/CustomScene.h"
#include "types/Difficulty.h"
#include "ui/framework/ButtonKeybinds.h"
#include "ui/framework/ControlLayoutContent.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/frontend/FrontEndScenes.h"
#include "ui/frontend/MenuNoticeLayouts.h"
#include "ui/frontend/LocalizationSettings.h"
#include "ui/screens/dialogs/CompleteLevelLayout.h"
#include "ui/screens/combat/DeathGreyOutScript.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/GuiManagerLayout.h"
#include "ui/screens/hud/HudControlSets.h"
#include "ui/screens/hud/HudLayout.h"
#include "world/CameraBehaviours.h"
#include "world/QuestContent.h"
#include "world/QuestManager.h"
#include "world/StepTriggers.h"
#include "world/TipManager.h"

namespace game {

namespace {

constexpr const char* CITY_ACT_1 = "CITY_STONEFORGE";
constexpr const char* CITY_ACT_2 = "CITY_HIGHCASTLE";
constexpr const char* TEST_LEVEL = "TEST_LEVEL";
constexpr const char* TEST_LEVEL_OUTSIDE = "TEST_LEVEL_OUTSIDE";

std::string FloorSceneName(DungeonFloor floor) { return "DUNGEON_" + ToString(floor); }
std::string BossRoomSceneName(DungeonFloor floor) { return "BOSS_" + ToString(floor); }

template <class T>
T& AddManager(const char* name) {
  return engine::Runtime::Current().CreateObject(name).AddComponent<T>();
}

// A manager of one floor visit: it goes with its scene. (Its registration waits until the scene
// is built, so the flag set here is the one it registers with.)
template <class T>
T& AddLevelManager(const char* name) {
  T& manager = AddManager<T>(name);
  manager.dontDestroyOnLoad = false;
  return manager;
}

// Persistent managers come with the first scene that has them.
template <class T>
T* AddManagerOnce(const char* name) {
  if (T::IsInstanceSet()) return nullptr;
  return &AddManager<T>(name);
}

void AddSceneManager() {
  if (CustomSceneManager* manager = AddManagerOnce<CustomSceneManager>("CustomSceneManager"))
    ConfigureSceneTable(*manager);
}

// The store's wallet and the cloud copies, with whichever scene the game starts from (the shared
// record the cloud restores carries the wallet's ledger). Loot rolls ask the wallet whether a
// booster runs; no store answers in this build, so it knows from the start that none does.
void AddWalletAndCloud() {
  if (InAppPurchaseManager* purchases = AddManagerOnce<InAppPurchaseManager>("InAppPurchaseManager")) {
    purchases->boosterRefreshCacheRequired = false;
    purchases->boosterActiveCached = false;
    InAppPurchaseManager::InstallAsScreenStore();
  }
  if (AddManagerOnce<CloudSaveManager>("CloudSaveManager")) CloudSaveManager::InstallAsSettingsUploadRequester();
}

// Remote configuration, fetched at start-up with whichever scene the game starts from; its start
// starts the store. After the wallet (which the store fills) and before the application manager
// (which holds it).
void AddRemoteConfiguration() { AddManagerOnce<RemoteConfigManager>("RemoteConfigManager"); }

// Analytics and the test cohort, with whichever scene the game starts from.
void AddAnalyticsManagers() {
  AddManagerOnce<CohortManager>("CohortManager");
  AddManagerOnce<FirebaseManager>("FirebaseManager");
}

// The in-game log viewer and the bug-report sender, on one object that lives for the run.
void AddBugReports() {
  if (CustomEmailSender::IsInstanceSet()) return;
  engine::SceneObject& object = engine::Runtime::Current().CreateObject("CustomEmailSender");
  object.AddComponent<LogViewer>();
  object.AddComponent<CustomEmailSender>();
}

// The scene's focus and the gamepad's (or the virtual source's) moves and submits.
void AddEventSystem() {
  engine::SceneObject& events = engine::Runtime::Current().CreateObject("EventSystem");
  events.AddComponent<engine::ui::EventSystem>();
  events.AddComponent<platform::UIInputModule>();
}

// The floor's levels, with every difficulty at its plain factors.
void AddLevels() {
  LevelManager& levels = AddLevelManager<LevelManager>("LevelManager");
  for (int d = static_cast<int>(Difficulty::NORMAL); d <= static_cast<int>(Difficulty::HELL_10); ++d)
    levels.difficultySettings.push_back({static_cast<Difficulty>(d), 1.0f, 1.0f, 1.0f});
  levels.Reload();
}

// The character registry, with the balance calculator beside it that it hands to the enemies'
// stats (their health and damage for their level) and to the level's experience and gold.
void AddCharacterRegistry() {
  CharacterManager& characters = AddLevelManager<CharacterManager>("CharacterManager");
  characters.statCalculator = &characters.sceneObject().AddComponent<RPGEnemyStatCalculator>();
}

CharacterClass SelectedClass() {
  return GameData::IsInstanceSet() ? GameData::Instance().loadCharacterClass : CharacterClass::NONE;
}

// The managers that live for the run, with the first scene: the phrase table first (so that it is
// loaded before the other start-ups of the first frame), the store, the cloud, the remote values,
// the ads, the network's check, the scenes, analytics and bug reports.
void AddStartUpManagers() {
  if (!LocalizationSettings::IsInstanceSet()) LocalizationSettings::CreateForPhraseTables(engine::Runtime::Current());
  AddManagerOnce<GameData>("GameData");
  AddWalletAndCloud();
  AddRemoteConfiguration();
  AddAdManagers();
  if (!platform::HasNetworkReachability()) {
    engine::SceneObject& verifier = engine::Runtime::Current().CreateObject("NetworkReachabilityVerifier");
    verifier.AddComponent<platform::NetworkReachabilityVerifier>();
    engine::Runtime::Current().KeepAliveAcrossLoads(verifier);
  }
  AddSceneManager();
  AddAnalyticsManagers();
  AddBugReports();
}

// The first scene: the run's managers, then the loader that waits for the front end's asset pack
// and loads the menu from it (its texts the first the player reads).
void BuildStart() {
  AddStartUpManagers();
  AddStartScreen();
}

// The main menu: the run's managers when the game starts from it, then its screen and the game
// services' objects.
void BuildMenu() {
  AddStartUpManagers();
  ApplicationManager& application = AddManager<ApplicationManager>("ApplicationManager");
  // The front end's track, carried on through the screens after the menu.
  AddMenuMusic();
  AddApplicationDialogs(application, AddMainMenu());
  if (GameServicesScene::Enabled()) {
    GameServicesScene::AddStartUp();
    GameServicesScene::AddLeaderboard(engine::Runtime::Current().CreateObject("LeaderboardCanvas"));
  }
}

// A front-end screen: the persistent managers it reads when the game starts from it, the menu's
// track when the screen is one of the menu's (the loading screen between floors has none), then
// its layout.
template <class Screen>
std::function<void()> FrontEndScreen(Screen& (*layout)(), bool menuMusic) {
  return [layout, menuMusic] {
    AddManagerOnce<GameData>("GameData");
    AddWalletAndCloud();
    AddSceneManager();
    if (menuMusic) AddMenuMusic();
    layout();
  };
}

// The gameplay base scene: the managers of one floor visit, the HUD's message lines, the hero of
// the selected class and the rest of the HUD. The level scene is added beside it.
void BuildGameMain() {
  AddManagerOnce<GameData>("GameData");
  AddWalletAndCloud();
  AddRemoteConfiguration();
  AddAdManagers();
  AddSceneManager();
  AddAnalyticsManagers();
  AddBugReports();
  GameManager& manager = AddLevelManager<GameManager>("GameManager");
  AddLevels();
  AddCharacterRegistry();
  InputManager& input = AddLevelManager<InputManager>("InputManager");
  QuestManager& quests = AddLevelManager<QuestManager>("QuestManager");
  TipManager& tips = AddLevelManager<TipManager>("TipManager");
  QuestContent::Fill(&quests, &tips);
  AddLevelManager<UINavigationManager>("UINavigationManager");
  AddEventSystem();
  // The sounds and the level's music; the game manager starts the track when play begins.
  AddAudioManager(false);
  ItemManager& items = AddLevelManager<ItemManager>("ItemManager");
  AssembleItemManager(items);
  AddLootBagTemplates(items);
  GuiManager& gui = AddLevelManager<GuiManager>("GuiManager");
  engine::SceneObject& hudCanvas = AddInterfaceOwnerParts(gui);
  // A HUD drawn by a camera keeps to the current main camera (the hero's, once it is up).
  hudCanvas.AddComponent<AssignMainCamera>().canvas = hudCanvas.GetComponent<engine::ui::Canvas>();
  // The back key (Escape, the gamepad's cancel): closes the open sheet or pause menu, or opens it.
  gui.sceneObject().AddComponent<AndroidBackButton>();
  AddMessageLines(gui, quests, tips);
  PlayerCharacter& hero = AddHero(SelectedClass());
  // The input manager copies the active scheme onto the hero's wrapper once both are up.
  input.controls = hero.Controller()->controls;
  AddActionButtons(hero, gui);
  AddHudControlSets(input, hudCanvas, *gui.buttonController, ControlLayoutContent::ForRuntime());
  AddDeathScreen(hero, AddHudPanels(gui, hero));
  // The bought daily gems come at every level start through the gem store's slot.
  if (UIInaAppPurchasePanel* store = gui.inappPurchasePanel.Get()) manager.dailyGemsProduct = store->dailyGemsProduct;
}

// The level-complete screen, with the managers it reads when the game starts from it.
void BuildLevelComplete() {
  AddManagerOnce<GameData>("GameData");
  AddSceneManager();
  AddCompleteLevelScreen();
}

// A level scene: its level definition and the level builder, from the level content.
void BuildLevel(const std::string& name) { BuildLevelScene(name); }

void Register(const std::string& name, std::function<void()> builder) {
  if (!engine::SceneRegistry::Has(name)) engine::SceneRegistry::Register(name, std::move(builder));
}

}  // namespace

void ConfigureSceneTable(CustomSceneManager& manager) {
  manager.cityScene = {DungeonFloor::NONE, CustomLocation::CITY, std::string(CITY_ACT_1)};
  manager.cityAct2Scene = {DungeonFloor::NONE, CustomLocation::CITY, std::string(CITY_ACT_2)};
  manager.testScene = {DungeonFloor::NONE, CustomLocation::DUNGEON, std::string(TEST_LEVEL)};
  manager.testOutsideScene = {DungeonFloor::NONE, CustomLocation::DUNGEON, std::string(TEST_LEVEL_OUTSIDE)};
  manager.levelScenes.clear();
  manager.levelScenesAct2.clear();
  manager.bossRoomScenes.clear();
  manager.bossRoomScenesAct2.clear();
  for (int f = static_cast<int>(DungeonFloor::TUTORIAL); f <= static_cast<int>(LevelManager::ALL_ACTS_LAST_FLOOR); ++f) {
    const auto floor = static_cast<DungeonFloor>(f);
    const bool act2 = LevelManager::IsAct2(floor);
    (act2 ? manager.levelScenesAct2 : manager.levelScenes)
        .push_back({DungeonFloor::NONE, CustomLocation::DUNGEON, FloorSceneName(floor)});
    if (EnumUtils::HasBossLevel(floor))
      (act2 ? manager.bossRoomScenesAct2 : manager.bossRoomScenes)
          .push_back({floor, CustomLocation::DUNGEON_BOSS, BossRoomSceneName(floor)});
  }
}

std::vector<std::string> LevelSceneNames() {
  std::vector<std::string> names{CITY_ACT_1, CITY_ACT_2};
  for (int f = static_cast<int>(DungeonFloor::TUTORIAL); f <= static_cast<int>(LevelManager::ALL_ACTS_LAST_FLOOR); ++f) {
    const auto floor = static_cast<DungeonFloor>(f);
    names.push_back(FloorSceneName(floor));
    if (EnumUtils::HasBossLevel(floor)) names.push_back(BossRoomSceneName(floor));
  }
  names.push_back(TEST_LEVEL);
  names.push_back(TEST_LEVEL_OUTSIDE);
  return names;
}

void RegisterGameScenes() {
  Register(CustomScene::UI_START, BuildStart);
  Register(CustomScene::UI_MENU, BuildMenu);
  Register(CustomScene::GAME_MAIN, BuildGameMain);
  Register(CustomScene::UI_LEVEL_COMPLETE, BuildLevelComplete);
  Register(CustomScene::UI_NEW_CHARACTER, FrontEndScreen(AddNewCharacterScreen, true));
  Register(CustomScene::UI_LOAD_CHARACTER, FrontEndScreen(AddLoadGameWindow, true));
  Register(CustomScene::UI_LOADING_SCREEN, FrontEndScreen(AddLoadingScreen, false));
  for (const std::string& name : LevelSceneNames()) Register(name, [name] { BuildLevel(name); });
}

}  // namespace game
