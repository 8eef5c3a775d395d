#pragma once
// The main menu's dialog with a message from the developers. So far the request to show it:
// whether it shows (online, remote configuration asking, a message that is not blank) joins with
// the menu screens and the remote configuration's texts.
#include "engine/Engine.h"

namespace game {

class DeveloperInfoDialog : public engine::Component {
 public:
  // Logs the request; visible for tests: the number of requests.
  void ShowDialogIfRequired();
  int showRequests = 0;
};

}  // namespace game
