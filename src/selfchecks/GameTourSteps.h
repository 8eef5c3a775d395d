#pragma once
// The steps of the tour, one a screen, each starting where the step before it in the table of
// GameTour.cpp ended (see GameTour.h).
#include "selfchecks/GameTour.h"

namespace game::tour {

// ---- Front end (GameTourFrontEnd.cpp) ----
// The menu up with start-up settled.
TourOutcome MainMenu(TourDriver& d);
// The language dialog from the menu's language button: German re-texts the menu, English again
// restores it, Close hides the dialog.
TourOutcome LanguageDialog(TourDriver& d);
// The menu's privacy button: the privacy dialog, its analytics switch flipped and flipped back,
// then closed.
TourOutcome PrivacyDialog(TourDriver& d);
// The menu's settings button: the general page; its screen-shake switch pressed is stored off.
TourOutcome GeneralSettings(TourDriver& d);
// The general page's Controls: the controls page; its switch of the camera's automatic turn in
// combat pressed turns that turn off for the game.
TourOutcome ControlsSettings(TourDriver& d);
// The controls page's action mapping: the input package's remapping screen opens.
TourOutcome ActionMappingSettings(TourDriver& d);
// Cancel three times, as a player backs out: page by page to the menu, the settings closed.
TourOutcome BackToTheMenu(TourDriver& d);
// Play on a first launch asks for the ads consent; Yes goes on.
TourOutcome AdsConsentDialog(TourDriver& d);
// Play (or the consent's Yes) leads a player without saves to the new-character screen.
TourOutcome NewCharacter(TourDriver& d);
// With a gamepad plugged in, the name field's submit opens the on-screen keyboard; its keys clear
// the generated name and type "Alrik", and cancel closes it.
TourOutcome OnScreenKeyboard(TourDriver& d);
// The Warden picked and Create pressed: the intro's story with its Continue.
TourOutcome Intro(TourDriver& d);
// Continue: the loading screen, up to its own Continue.
TourOutcome LoadingScreen(TourDriver& d);
// Continue: the first floor, played from its start.
TourOutcome Floor(TourDriver& d);
// On the floor the pause menu's key and its settings button: the general page; its frame-rate
// switch pressed, cancel back to the menu's page and Resume, and the HUD's read-out follows it.
TourOutcome PauseMenuSettings(TourDriver& d);
// The pause menu's main-menu button and its question's Confirm: the hero saved, the main menu up.
TourOutcome MainMenuFromThePauseMenu(TourDriver& d);
// Play with a save present: the load window lists the hero made on this tour, selected.
TourOutcome LoadWindow(TourDriver& d);
// Load, then the loading screen's Continue: the same hero on its floor again.
TourOutcome FloorFromTheLoadWindow(TourDriver& d);

}  // namespace game::tour
