#pragma once
// The game manager runs one visit of the gameplay scene. So far: the pause of play, which
// nearly every gameplay subsystem asks about; loading, starting and leaving a floor join it with
// the game session.
#include "engine/core/Time.h"
#include "foundation/CustomConstants.h"
#include "foundation/Singleton.h"

namespace game {

class GameManager : public Singleton<GameManager> {
 public:
  // Play of the floor has started (set when the game starts); sounds wait for it in gameplay.
  bool levelLoaded = false;
  bool IsLevelLoaded() const { return levelLoaded; }

  // Paused means time scale 0; play runs at the default time scale.
  static void PauseGame() { engine::Time::SetTimeScale(0.0f); }
  static void UnpauseGame() { engine::Time::SetTimeScale(CustomConstants::DEFAULT_TIME_SCALE); }
  static bool IsGamePaused() { return engine::Time::timeScale() == 0.0f; }
};

}  // namespace game
