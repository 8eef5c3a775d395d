#pragma once
// The main menu's dialog that offers a newer version of the game. So far the request to show it:
// whether it shows (online, remote configuration naming a newer build, its version text and link)
// joins with the menu screens and the remote configuration's version checks.
#include "engine/Engine.h"

namespace game {

class NewUpdateAvailableDialog : public engine::Component {
 public:
  // Logs the request; visible for tests: the number of requests.
  void ShowDialogIfRequired();
  int showRequests = 0;
};

}  // namespace game
