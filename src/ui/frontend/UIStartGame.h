#pragma once
// Loads the game from an asset pack the platform delivers: requests the pack by name, asks the
// player to allow a download over cellular data while the delivery waits for Wi-Fi, and loads
// the pack's first scene once it is delivered. A failed delivery ends the loader without a scene
// change.
#include <memory>
#include <string>

#include "engine/Engine.h"

namespace platform {
class AssetPackRequest;
}

namespace game {

class UIStartGame : public engine::Component {
 public:
  std::string assetBundleToLoad;
  // The request in flight or done (visible for tests: the progress a loading bar shows).
  std::shared_ptr<platform::AssetPackRequest> request;

  // The scene a pack's scene path names: its file name without the extension.
  static std::string SceneNameOf(const std::string& scenePath);

 protected:
  void Start() override;

 private:
  engine::Routine LoadPack();
};

}  // namespace game
