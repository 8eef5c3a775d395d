#pragma once
// Every scene change goes through here. Single loads (menus, the loading screen, the level-complete
// screen) replace the loaded scenes; the scene of the selected location and floor is added beside
// the gameplay base scene under a request version, so that a newer request, a single load or the
// loss of the base scene makes an older load stale and the level builder in the added scene can
// tell whether it belongs to the current request. Also the table from location and floor to
// scene names.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "types/CustomLocation.h"
#include "types/DungeonFloor.h"
#include "engine/Engine.h"
#include "foundation/Singleton.h"

namespace game {

class DungeonCreator;

// One playable scene (editor data).
struct CustomSceneInfo {
  DungeonFloor dungeonFloor = DungeonFloor::NONE;  // the floor a boss room belongs to
  CustomLocation location = CustomLocation::NONE;  // informative only
  std::optional<std::string> sceneName;
};

class CustomSceneManager : public Singleton<CustomSceneManager> {
 public:
  // Background loading priority used for level scenes.
  static constexpr int HIGH_BACKGROUND_LOADING_PRIORITY = 4;

  // ---- Scene table (set in the editor; not read: currentScene, mainScene) ----
  CustomSceneInfo currentScene, mainScene;
  CustomSceneInfo cityScene, cityAct2Scene;
  CustomSceneInfo testScene, testOutsideScene;
  std::vector<CustomSceneInfo> levelScenes;         // act 1, indexed by floor
  std::vector<CustomSceneInfo> bossRoomScenes;      // act 1, tagged with their floor
  std::vector<CustomSceneInfo> levelScenesAct2;     // act 2, indexed by floor - 15
  std::vector<CustomSceneInfo> bossRoomScenesAct2;  // act 2, tagged with their floor

  // ---- Level-scene request state ----
  int selectedSceneRequestVersion = 0;
  std::optional<std::string> requestedSelectedSceneName;
  std::optional<std::string> activatingSelectedSceneName;
  int activatingSelectedSceneVersion = 0;
  bool selectedSceneLoadRoutineRunning = false;
  std::optional<std::string> completedSelectedSceneName;
  int completedSelectedSceneVersion = -1;

  // The scene of a location and floor; none when the table has none.
  std::optional<std::string> GetScene(CustomLocation location, DungeonFloor floor, bool useTestLevel,
                                      bool testLevelOutside) const;

  // Single load: invalidates the level-scene request, then loads on the routine scheduler.
  static void LoadScene(const std::string& name);
  // Additive loads run without invalidating.
  static void LoadScene(const std::string& name, engine::LoadSceneMode mode);
  static void LoadSelectedGameSceneAsync(const std::string& sceneName);

  void RequestSelectedGameSceneLoad(const std::string& sceneName);
  void InvalidateSelectedGameSceneLoad();
  bool IsCurrentSelectedSceneActivation(const std::string& sceneName) const;
  int CaptureSelectedSceneActivationVersion(const std::string& sceneName) const;
  bool IsSelectedSceneActivationVersionCurrent(const std::string& sceneName, int requestVersion) const;
  bool IsLatestSelectedSceneLoadSettled() const;

  static DungeonCreator* FindDungeonCreator(engine::Scene scene);
  static std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(const std::string& sceneName,
                                                                engine::LoadSceneMode mode);

 protected:
  void InitializeSingleton() override;
  // Alt+Enter on the desktop build switches between a window and a maximised full-screen window.
  void Update() override;

 private:
  // The registered manager, found without raising.
  static CustomSceneManager* Find();
  static bool IsInForeground();
  static engine::Routine SingleLoadRoutine(std::string name, engine::LoadSceneMode mode);
  engine::Routine SelectedSceneLoadRoutine();
  void EndSelectedSceneRoutine();
};

}  // namespace game
