/*
 * Loads scenes in two ways and keeps the window mode and resolution in step with the saved
 * settings. A single load first makes the selected-scene request stale, then waits for the
 * foreground on the scheduler and replaces what is loaded. A selected-scene request only writes a
 * name and a new version number; one looping routine picks them up, loads the scene additively and
 * compares versions again after its waits, since other calls can change the request in between.
 * The activating and completed fields are the record that level code checks its captured version
 * against. Each path out of the routine must clear the running flag, or later requests would start
 * nothing.
 */
#include "session/CustomSceneManager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "dungeon/DungeonCreator.h"
#include "dungeon/LevelManager.h"
#include "enemies/EnemyAIController.h"
#include "types/CustomConstants.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "platform/input/InputMapping.h"
#include "platform/input/KeyCode.h"
#include "platform/scheduler/Scheduler.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "types/CustomScene.h"
#include "session/GameData.h"
#include "ui/frontend/UIResolutionScript.h"
#include "ui/frontend/UISettingsScript.h"
#include "ui/frontend/UIWindowModeScript.h"

namespace game {

namespace {

// An absent, empty or all-white-space name counts as no request, which is how the selected-scene
// routine learns that it has nothing left to do.
bool IsBlank(const std::optional<std::string>& text) {
  if (!text) return true;
  for (char c : *text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') return false;
  return true;
}

// A scene that is valid but still being built counts as not loaded.
bool IsSceneLoaded(const std::string& name) {
  engine::Scene scene = engine::Runtime::Current().GetSceneByName(name);
  return scene.IsValid() && scene.isLoaded();
}

// Gives none for an index outside the list, so a floor without a table entry is reported to the
// caller and never reads past the end. An entry whose name is unset gives none too.
std::optional<std::string> EntryAt(const std::vector<CustomSceneInfo>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return std::nullopt;
  return list[static_cast<std::size_t>(index)].sceneName;
}

// Boss rooms are found by their floor tag, not by position, so the order of the list matters only
// when two entries share a floor: the first one wins.
std::optional<std::string> BossRoomOf(const std::vector<CustomSceneInfo>& list, DungeonFloor floor) {
  for (const CustomSceneInfo& info : list)
    if (info.dungeonFloor == floor) return info.sceneName;
  return std::nullopt;
}

const char* ModeName(engine::LoadSceneMode mode) {
  return mode == engine::LoadSceneMode::Single ? "Single" : "Additive";
}

// The scenes whose loads this manager asked the engine for and that have not come up yet. The
// engine builds a scene later than it is asked to, so the saved display goes back on when the
// engine says the scene is there: whatever changed the window while the old scenes went and the
// new one was built is undone too.
struct PendingDisplayLoads {
  explicit PendingDisplayLoads(engine::Runtime&) {}
  // One entry per load still awaited. The same name may stand here twice when two loads of it are
  // under way, and each arrival removes one.
  std::vector<std::string> names;
  // Set once the sceneLoaded listener is added, so that further loads share it and do not add
  // another.
  bool hooked = false;
};

PendingDisplayLoads& PendingLoads() { return engine::Runtime::Current().Service<PendingDisplayLoads>(); }

void ReapplySavedDisplay() {
  if (!CustomPlatformUtils::IsPCVersion()) return;
  UIWindowModeScript::LoadAndApplySavedMode();
  UIResolutionScript::LoadAndApplySavedResolution();
}

// Call this only for a load that really started: a name whose scene never arrives would stay in
// the list and match a later load of that name made elsewhere.
void ReapplyWhenLoaded(const std::string& name) {
  PendingDisplayLoads& pending = PendingLoads();
  pending.names.push_back(name);
  if (pending.hooked) return;
  pending.hooked = true;
  engine::Runtime::Current().sceneLoaded.Add([](engine::Scene scene, engine::LoadSceneMode) {
    // The list is fetched again when the event comes, so the listener holds no reference from the
    // call that added it.
    std::vector<std::string>& names = PendingLoads().names;
    const auto it = std::find(names.begin(), names.end(), scene.name());
    if (it == names.end()) return;  // a load another part of the game made
    names.erase(it);
    ReapplySavedDisplay();
  });
}

}  // namespace

// The test level takes precedence over location and floor. Act 2 floors count from the first floor
// of that act: with 15 as that floor, floor 17 reads entry 2 of levelScenesAct2, while an act 1
// floor is its own index.
std::optional<std::string> CustomSceneManager::GetScene(CustomLocation location, DungeonFloor floor, bool useTestLevel,
                                                        bool testLevelOutside) const {
  if (useTestLevel) return testLevelOutside ? testOutsideScene.sceneName : testScene.sceneName;
  const int number = static_cast<int>(floor);
  switch (location) {
    case CustomLocation::DUNGEON:
      if (LevelManager::IsAct2(floor))
        return EntryAt(levelScenesAct2, number - static_cast<int>(LevelManager::ACT_2_FIRST_FLOOR));
      return EntryAt(levelScenes, number);
    case CustomLocation::CITY:
      return LevelManager::IsAct2(floor) ? cityAct2Scene.sceneName : cityScene.sceneName;
    case CustomLocation::DUNGEON_BOSS:
      return BossRoomOf(LevelManager::IsAct2(floor) ? bossRoomScenesAct2 : bossRoomScenes, floor);
    default:
      return std::nullopt;
  }
}

// Instance() is reached only when an instance is registered or the current runtime holds one, so a
// caller such as LoadScene can do without a manager.
CustomSceneManager* CustomSceneManager::Find() {
  if (IsInstanceSet()) return &Instance();
  if (!engine::Runtime::HasCurrent()) return nullptr;
  return engine::Runtime::Current().FindFirst<CustomSceneManager>() ? &Instance() : nullptr;
}

// Without game data there is nothing to say the game is in the background, so it counts as being
// in front and the waiting loops do not hang.
bool CustomSceneManager::IsInForeground() {
  return GameData::IsInstanceSet() ? GameData::Instance().isInForeground : true;
}

void CustomSceneManager::LoadScene(const std::string& name) { LoadScene(name, engine::LoadSceneMode::Single); }

void CustomSceneManager::LoadScene(const std::string& name, engine::LoadSceneMode mode) {
  // The request is invalidated at the call, not when the load starts, so a level load already
  // under way is stale even while the single load still waits for the foreground.
  if (mode == engine::LoadSceneMode::Single)
    if (CustomSceneManager* manager = Find()) manager->InvalidateSelectedGameSceneLoad();
  platform::Scheduler::Run(SingleLoadRoutine(name, mode));
}

void CustomSceneManager::LoadSelectedGameSceneAsync(const std::string& sceneName) {
  Instance().RequestSelectedGameSceneLoad(sceneName);
}

// The name is taken by value because the routine can outlive the caller's string across its waits.
engine::Routine CustomSceneManager::SingleLoadRoutine(std::string name, engine::LoadSceneMode mode) {
  // Remembered from before the wait, so that the message about a finished wait appears only when
  // there was one.
  const bool inForeground = IsInForeground();
  CustomUtils::LogFormatImportantProgramPhase("LOAD SCENE: {0} inForeground: {1} mode: {2}", name, inForeground,
                                              ModeName(mode));
  if (!CustomPlatformUtils::IsEditor()) {
    // A scene built while the application is in the background would start its work unseen.
    while (!IsInForeground()) co_await engine::NextFrame{};
    if (!inForeground) CustomUtils::LogImportantProgramPhase("LOAD SCENE wait for foreground ended. Loading now: " + name);
  }
  engine::Runtime& rt = engine::Runtime::Current();
  // A single load removes the scenes now loaded, so their enemies are prepared for unloading
  // first, while those scenes still exist.
  if (mode == engine::LoadSceneMode::Single)
    for (engine::Scene scene : rt.LoadedScenes()) EnemyAIController::PrepareSchemeEightSceneUnload(scene);
  // The two calls report failure differently, one with false and the other with a null operation;
  // both become one flag.
  const bool started = mode == engine::LoadSceneMode::Single ? rt.LoadScene(name) : rt.LoadSceneAsync(name, mode) != nullptr;
  if (started) ReapplyWhenLoaded(name);
}

// Overwrites any earlier request. If version 3 is loading scene A and B is asked for, the version
// becomes 4; the running routine sees the mismatch after A has loaded, unloads A and goes on to B.
void CustomSceneManager::RequestSelectedGameSceneLoad(const std::string& sceneName) {
  ++selectedSceneRequestVersion;
  completedSelectedSceneName.reset();
  completedSelectedSceneVersion = -1;
  requestedSelectedSceneName = sceneName;
  if (!selectedSceneLoadRoutineRunning) {
    // Set before the routine starts, so that if it ran to its end within StartRoutine, the flag it
    // cleared would stay cleared.
    selectedSceneLoadRoutineRunning = true;
    StartRoutine(SelectedSceneLoadRoutine());
  }
}

// Leaves the running flag alone: a routine in progress notices the new version, finds no name on
// its next pass and ends itself. With the completed version at -1, the load does not count as
// settled.
void CustomSceneManager::InvalidateSelectedGameSceneLoad() {
  ++selectedSceneRequestVersion;
  requestedSelectedSceneName.reset();
  activatingSelectedSceneName.reset();
  completedSelectedSceneName.reset();
  completedSelectedSceneVersion = -1;
}

bool CustomSceneManager::IsCurrentSelectedSceneActivation(const std::string& sceneName) const {
  return selectedSceneLoadRoutineRunning && activatingSelectedSceneVersion == selectedSceneRequestVersion &&
         activatingSelectedSceneName == sceneName;
}

// Level code keeps this number and later hands it to IsSelectedSceneActivationVersionCurrent,
// which refuses the -1 given here for a scene that is not the one being activated.
int CustomSceneManager::CaptureSelectedSceneActivationVersion(const std::string& sceneName) const {
  return IsCurrentSelectedSceneActivation(sceneName) ? selectedSceneRequestVersion : -1;
}

bool CustomSceneManager::IsSelectedSceneActivationVersionCurrent(const std::string& sceneName,
                                                                 int requestVersion) const {
  // A request or invalidation since the capture has raised the version, so work begun for the
  // older one stops here.
  if (requestVersion < 0 || requestVersion != selectedSceneRequestVersion) return false;
  const bool activating = selectedSceneLoadRoutineRunning && activatingSelectedSceneVersion == requestVersion &&
                          activatingSelectedSceneName == sceneName;
  // When the routine ends it clears the activating name; the completed pair then carries the
  // answer on, so a captured version stays current after the load.
  const bool completed = completedSelectedSceneVersion == requestVersion && completedSelectedSceneName == sceneName;
  if (!activating && !completed) return false;
  return IsSceneLoaded(CustomScene::GAME_MAIN) && IsSceneLoaded(sceneName);
}

// False before the first request, after an invalidation and after a load that could not begin,
// since the completed version is -1 in those cases.
bool CustomSceneManager::IsLatestSelectedSceneLoadSettled() const {
  return !selectedSceneLoadRoutineRunning && completedSelectedSceneVersion >= 0 &&
         completedSelectedSceneVersion == selectedSceneRequestVersion;
}

DungeonCreator* CustomSceneManager::FindDungeonCreator(engine::Scene scene) {
  for (engine::SceneObject* root : scene.GetRootObjects())
    if (DungeonCreator* creator = root->GetComponentInChildren<DungeonCreator>(true)) return creator;
  return nullptr;
}

std::shared_ptr<engine::AsyncOperation> CustomSceneManager::LoadSceneAsync(const std::string& sceneName,
                                                                           engine::LoadSceneMode mode) {
  return engine::Runtime::Current().LoadSceneAsync(sceneName, mode);
}

void CustomSceneManager::InitializeSingleton() { UISettingsScript::ApplySavedDisplayNow(); }

void CustomSceneManager::Update() {
  if (AutoTestVirtualActions::IsEnabled() || !CustomPlatformUtils::IsPCVersion()) return;
  const platform::InputSystem* input = platform::InputSystem::Find();
  if (!input) return;
  const platform::Controller& keys = input->keyboard();
  using platform::KeyCode;
  using platform::KeyId;
  const bool alt = keys.GetButtonById(KeyId(KeyCode::LeftAlt)) || keys.GetButtonById(KeyId(KeyCode::RightAlt));
  // Enter must go down in this frame while Alt is held, so keeping both pressed does not switch
  // again on every frame.
  const bool enter =
      keys.GetButtonDownById(KeyId(KeyCode::Return)) || keys.GetButtonDownById(KeyId(KeyCode::KeypadEnter));
  if (!alt || !enter) return;
  using WindowMode = UIWindowModeScript::WindowMode;
  // Every mode other than Windowed switches to a window. The new mode is saved as well as applied,
  // because the saved one is put back after scene loads.
  if (UIWindowModeScript::FromCurrentScreenMode() == WindowMode::Windowed) {
    UIWindowModeScript::SaveMode(WindowMode::Maximized);
    UIWindowModeScript::ApplyModeAtomic(WindowMode::Maximized, engine::Screen::Current().CurrentResolution());
  } else {
    UIWindowModeScript::SaveMode(WindowMode::Windowed);
    UIWindowModeScript::ApplyModeAtomic(WindowMode::Windowed, UIResolutionScript::GetSavedResolution());
  }
}

// Must run before each co_return of the routine. The request and the completed pair are not
// touched, so the outcome can still be read.
void CustomSceneManager::EndSelectedSceneRoutine() {
  activatingSelectedSceneName.reset();
  selectedSceneLoadRoutineRunning = false;
}

engine::Routine CustomSceneManager::SelectedSceneLoadRoutine() {
  engine::Runtime& rt = engine::Runtime::Current();
  while (true) {
    if (IsBlank(requestedSelectedSceneName)) {
      EndSelectedSceneRoutine();
      co_return;
    }
    // Name and version are copied together, as both fields may change during any wait below.
    const std::string name = *requestedSelectedSceneName;
    const int version = selectedSceneRequestVersion;

    if (!CustomPlatformUtils::IsEditor())
      while (version == selectedSceneRequestVersion && !IsInForeground()) co_await engine::NextFrame{};
    if (version != selectedSceneRequestVersion) continue;  // take the newest request

    // The level is added beside the base scene, so without that scene the request is dropped and
    // its version raised, which also outdates captured versions.
    if (!IsSceneLoaded(CustomScene::GAME_MAIN)) {
      InvalidateSelectedGameSceneLoad();
      EndSelectedSceneRoutine();
      co_return;
    }

    engine::Scene wanted = rt.GetSceneByName(name);
    // A scene already present is not loaded a second time. Activation and completion are recorded
    // before its dungeon creator is told to begin, so a version check made from there already
    // succeeds.
    if (wanted.IsValid() && wanted.isLoaded()) {
      activatingSelectedSceneName = completedSelectedSceneName = name;
      activatingSelectedSceneVersion = completedSelectedSceneVersion = version;
      if (DungeonCreator* creator = FindDungeonCreator(wanted)) creator->BeginGameplayWhenReady();
      requestedSelectedSceneName.reset();
      EndSelectedSceneRoutine();
      co_return;
    }

    // Recorded before the load begins, so that code waking in the new scene can capture the
    // version.
    activatingSelectedSceneName = name;
    activatingSelectedSceneVersion = version;
    CustomUtils::LogImportantProgramPhase("Loading selected scene asynchronously: " + name);
    // Put back both when the load cannot begin and when it is done, so the raised priority covers
    // this load only.
    const int priority = rt.backgroundLoadingPriority;
    if (CustomConstants::LEVEL_LOAD_HIGH_BACKGROUND_PRIORITY)
      rt.backgroundLoadingPriority = HIGH_BACKGROUND_LOADING_PRIORITY;
    std::shared_ptr<engine::AsyncOperation> operation = LoadSceneAsync(name, engine::LoadSceneMode::Additive);
    if (!operation) {
      rt.backgroundLoadingPriority = priority;
      engine::Log::Error("Could not begin asynchronous additive load for selected scene: " + name);
      requestedSelectedSceneName.reset();
      EndSelectedSceneRoutine();
      co_return;
    }
    while (!operation->isDone()) co_await engine::NextFrame{};
    rt.backgroundLoadingPriority = priority;

    // The base scene is checked again because it may have gone during the load even though the
    // version is unchanged.
    if (version == selectedSceneRequestVersion && requestedSelectedSceneName == name &&
        IsSceneLoaded(CustomScene::GAME_MAIN)) {
      completedSelectedSceneName = name;
      completedSelectedSceneVersion = version;
      requestedSelectedSceneName.reset();
      // The next pass finds no name and ends the routine through its usual exit.
      continue;
    }

    // Stale: a newer request or a single load came while this one loaded.
    engine::Scene loaded = rt.GetSceneByName(name);
    // The unload is awaited before looping. If A was replaced by B and then asked for again, the
    // stale A is gone by the next pass and is loaded afresh, not mistaken for a finished one.
    if (loaded.IsValid() && loaded.isLoaded()) {
      std::shared_ptr<engine::AsyncOperation> unload = rt.UnloadSceneAsync(loaded);
      if (unload)
        while (!unload->isDone()) co_await engine::NextFrame{};
    }
    activatingSelectedSceneName.reset();
  }
}

}  // namespace game
