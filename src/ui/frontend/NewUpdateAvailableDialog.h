#pragma once
// The main menu's dialog that offers a newer version of the game: shown on mobile when the device
// is online and remote configuration names a newer build with a download link.
#include <string>

#include "engine/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace game {

class OpenBrowserScript;

class NewUpdateAvailableDialog : public engine::Component {
 public:
  std::string downloadLink;
  engine::Ref<OpenBrowserScript> openBrowserScript;
  engine::Ref<engine::ui::Text> versionText;
  engine::Ref<engine::ui::Button> button;

  void ShowDialogIfRequired();
  void ClickDownloadLink();
  // Visible for tests: the number of requests.
  int showRequests = 0;

 protected:
  void Start() override;

 private:
  bool linkOpened_ = false;
};

}  // namespace game
