#pragma once
// Loads the game from an asset pack the platform delivers: requests the pack by name, asks the
// player to allow a download over cellular data while the delivery waits for Wi-Fi, and loads
// the pack's first scene once it is delivered. A failed delivery ends the loader without a scene
// change; it says so on screen (the notice below), so a player is not left before an empty one.
//
// The loader holds a start-up work ticket until it hands over to the pack's scene, so the game
// counts as started only once the pack has arrived.
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "session/StartupWorkCoordinator.h"

namespace platform {
class AssetPackRequest;
}

namespace game {

class UIStartGame : public engine::Component {
 public:
  static constexpr const char* STARTUP_WORK_NAME = "asset-pack-delivery";
  static constexpr const char* PROGRESS_PHRASE = "start_screen__text__loading";
  static constexpr const char* FAILED_PHRASE = "start_screen__text__delivery_failed";

  std::string assetBundleToLoad;
  // The delivery's progress ("{0}" the percent), shown while the pack is on its way; may be unset.
  engine::Ref<engine::ui::Text> progressText;
  // Shown when the delivery fails, its text the failure's notice; may be unset.
  engine::Ref<engine::SceneObject> failedNotice;
  engine::Ref<engine::ui::Text> failedText;
  // The request in flight or done (visible for tests: the progress a loading bar shows).
  std::shared_ptr<platform::AssetPackRequest> request;

  // The scene a pack's scene path names: its file name without the extension.
  static std::string SceneNameOf(const std::string& scenePath);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadPack();
  void ShowProgress(float progress);
  void ShowFailure(const std::string& error);

  StartupWorkCoordinator::Ticket ticket_;
};

}  // namespace game
