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
class UIStartGame;

MainMenuScript& AddMainMenu();
UINewCharacter& AddNewCharacterScreen();
UILoadGameWindow& AddLoadGameWindow();
LoadSceneScript& AddLoadingScreen();
// The first scene's screen: the front end's asset pack on its way (its progress), or the notice
// that it could not be delivered.
UIStartGame& AddStartScreen();

// The asset pack that holds the front end, and the stand-in delivery's pack folder in the assets.
inline constexpr const char* FRONT_END_ASSET_PACK = "front_end";
inline constexpr const char* ASSET_PACK_FOLDER = "asset-packs";

// The analytics event of the menu's Feedback button.
inline constexpr const char* FEEDBACK_OPENED_EVENT = "feedback_opened";

// Number of tips of the loading screen's tip list.
inline constexpr int LOADING_SCREEN_TIP_COUNT = 20;

}  // namespace game
