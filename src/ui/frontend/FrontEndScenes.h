#pragma once
// The front-end scenes' contents as the editor would lay them out: the main menu's dialogs and
// Play button, the new-character scene with its intro and control choice, the load-game window and
// the loading screen. Each scene also has its own event system reading the UI actions of the
// virtual input source when that is on, so scripted plays press the same buttons a player does.
namespace game {

// The main menu's own objects (the scene's managers are added by the session).
void BuildMainMenu();
void BuildNewCharacterScene();
void BuildLoadCharacterScene();
void BuildLoadingScreen();

// Number of tips of the loading screen's tip list.
inline constexpr int LOADING_SCREEN_TIP_COUNT = 20;

}  // namespace game
