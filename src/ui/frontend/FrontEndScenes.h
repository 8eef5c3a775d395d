#pragma once
// The layouts of the front-end screens, as the editor would lay them out: the main menu's dialogs
// and Play button, the new-character screen with its intro and control choice, the load-game
// window and the loading screen. Each makes a new root object of the scene being built, with the
// scene's own event system reading the UI actions of the virtual input source when that is on (so
// scripted plays press the same buttons a player does), and returns the screen's main component;
// the scene's managers are the session's.
namespace game {

class LoadSceneScript;
class MainMenuScript;
class UILoadGameWindow;
class UINewCharacter;

MainMenuScript& AddMainMenu();
UINewCharacter& AddNewCharacterScreen();
UILoadGameWindow& AddLoadGameWindow();
LoadSceneScript& AddLoadingScreen();

// The analytics event of the menu's Feedback button.
inline constexpr const char* FEEDBACK_OPENED_EVENT = "feedback_opened";

// Number of tips of the loading screen's tip list.
inline constexpr int LOADING_SCREEN_TIP_COUNT = 20;

}  // namespace game
