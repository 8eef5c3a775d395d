#pragma once
// The death screen effect on the hero: once per death it hides the HUD, greys the screen and
// shows the death text; after its wait it restarts the level, unless a hardcore hero died without
// an ankh, who gets the hardcore end dialog instead.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class DeathGreyOutScript : public engine::Component {
 public:
  // Game seconds between the grey-out and the restart or the end dialog.
  float restartDelay = 3.0f;
  bool greyOutStarted = false;
  bool hardcoreEndDialogShown = false;

  // Ignored while a grey-out of this death runs.
  void StartGreyOut();

 private:
  engine::Routine GreyOutRoutine();
};

}  // namespace game
