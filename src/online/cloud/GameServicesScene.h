#pragma once
// The game services' objects in the scenes that carry them, as the editor would lay them out: the
// services' start-up with the score reporter in the main menu, and the top-players panel with the
// own row beneath it in the main menu and on the level-complete screen.
//
// They are placed only on a device with an account of the game services (`Enable`, per runtime);
// without one the scenes carry none of them and the game plays signed out.
namespace engine {
class SceneObject;
}

namespace game {

class GameServicesScene {
 public:
  // The runtime's device has an account of the game services: its scenes place their objects.
  static void Enable();
  static bool Enabled();

  // The score reporter (once for the run) and the services' start-up on the menu's own object.
  static void AddStartUp();

  // The panel with its six rows, views and buttons, and the own row beneath it, both shown.
  struct Leaderboard {
    engine::SceneObject* panel = nullptr;
    engine::SceneObject* ownRow = nullptr;
  };
  static Leaderboard AddLeaderboard(engine::SceneObject& parent);
};

}  // namespace game
