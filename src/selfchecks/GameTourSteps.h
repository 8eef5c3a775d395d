#pragma once
// The steps of the tour, one a screen, each starting where the step before it in the table of
// GameTour.cpp ended (see GameTour.h).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "selfchecks/GameTour.h"

namespace engine::ui {
class Slider;
}

namespace game {
class UILoadGameWindow;
}

namespace game::tour {

// The load window once it lists its rows; none when the frames ran out first.
const UILoadGameWindow* ListedLoadWindow(TourDriver& d);

// ---- Moves the steps share (GameTourGameplay.cpp) ----
// `action` pressed until the page is shown, with the game paused under it.
TourOutcome OpenPage(TourDriver& d, const char* action, const std::string& page, const std::string& what);
// `close` pressed until `open` is gone and play goes on.
TourOutcome BackToPlay(TourDriver& d, const std::function<void()>& close, const std::string& open,
                       const std::string& what);
// The key that opened the character sheet closes it again.
TourOutcome CloseSheet(TourDriver& d, const char* key, const std::string& what);
// A level loaded and played.
bool Playing();
// The autoplay's driver plays on through the virtual input source until `done` holds, the hero
// falls or the level goes (its health held at `healthCap` when given).
bool PlayUntil(TourDriver& d, const std::function<bool()>& done, std::optional<std::int32_t> healthCap = std::nullopt);
// Submit on the slider at `path` takes the stick, the stick moves it `steps` steps (to the right
// when more than 0) and submit gives the stick back.
TourOutcome StepSlider(TourDriver& d, const std::string& path, int steps, const std::string& what);
// From a left level to the next one played: the loading screen's Continue.
TourOutcome NextLevelStarted(TourDriver& d, const std::string& what);
// Submit on the slider at `path` (on its select button, when it lies behind one) until it takes
// the gamepad's stick (`what` names it in a failure); `slider` is then the slider taken.
TourOutcome TakeTheStick(TourDriver& d, const std::string& path, const std::string& what,
                         const engine::ui::Slider*& slider);
// The taken stick to the right (`steps` above 0) or to the left for one frame and let go for the
// next, as often as `steps` says: one step of the slider each.
void TapTheStick(TourDriver& d, int steps);
// Submit again (or the `action` pressed, "UICancel") gives the stick back to the slider's page;
// a slider behind a select button gives the focus back to that button.
TourOutcome GiveTheStickBack(TourDriver& d, const std::string& path, const char* action = nullptr);

// ---- Front end (GameTourFrontEnd.cpp) ----
// The menu up with start-up settled.
TourOutcome MainMenu(TourDriver& d);
// The language dialog from the menu's language button: German re-texts the menu, English again
// restores it, Close hides the dialog.
TourOutcome LanguageDialog(TourDriver& d);
// The menu's privacy button: the privacy dialog, its analytics switch flipped and flipped back,
// then closed.
TourOutcome PrivacyDialog(TourDriver& d);
// The menu's Feedback button: the feedback dialog, its Send off while nothing is typed; its close
// button hides it.
TourOutcome FeedbackDialog(TourDriver& d);
// The menu's cross-promotion panel: hidden in a build without the catalogue's address; with one,
// its More opens the list of every game and Close hides it.
TourOutcome CrossPromotion(TourDriver& d);
// The menu's settings button: the general page; its screen-shake switch pressed is stored off.
TourOutcome GeneralSettings(TourDriver& d);
// The general page's music volume: submit, the stick a step to the left and submit again lower
// the level of the mixer the menu's music plays through as the slider says.
TourOutcome MusicVolume(TourDriver& d);
// The general page's sound volume dragged by the mouse from a fifth of its length to 0.6: the
// slider follows the pointer and the level is stored as the page hides (Back, then the settings
// button again).
TourOutcome SoundVolumeByDrag(TourDriver& d);
// On the desktop edition the general page's window mode one to the right and its resolution one
// smaller, applied as Back closes the settings: the display takes them; the settings button, the
// mode back to the left and Back again: the display as before; the settings button once more.
// On phones the pickers are not shown.
TourOutcome WindowModeAndResolution(TourDriver& d);
// The general page's Controls: the controls page; its switch of the camera's automatic turn in
// combat pressed turns that turn off for the game.
TourOutcome ControlsSettings(TourDriver& d);
// The controls page's action mapping: the input package's remapping screen opens.
TourOutcome ActionMappingSettings(TourDriver& d);
// On the desktop edition the map's keyboard binding pressed on the action mapping, then N: the map
// is bound to N instead of M.
TourOutcome KeyRebound(TourDriver& d);
// On the desktop edition's first floor N opens the map, the map's key closes it, M opens nothing.
TourOutcome ReboundKeyOnTheFloor(TourDriver& d);
// The controls page's layout button: the layout editor with the chosen scheme's controls; its
// close button leads back to the controls page.
TourOutcome LayoutEditor(TourDriver& d);
// Cancel three times, as a player backs out: page by page to the menu, the settings closed.
TourOutcome BackToTheMenu(TourDriver& d);
// Play on a first launch asks for the ads consent, through the consent service's form or the
// menu's dialog as the remote values choose; consenting goes on.
TourOutcome AdsConsent(TourDriver& d);
// Play (or the consent's Yes) leads a player without saves to the new-character screen; with
// saves to the load window, whose Create leads there.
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
// From the main menu with a save present: Play, the load window's Create, and on the
// new-character screen the hardcore switch, which shows what it means.
TourOutcome NewHardcoreCharacter(TourDriver& d);

// ---- Deleting in the load window (GameTourFrontEnd.cpp) ----
// From the load window: Create, the Warden and Create, the intro's and the loading screen's
// Continue: a throwaway hero's floor (neither hardcore nor the tour's first hero).
TourOutcome ThrowawayHeroFloor(TourDriver& d);
// Play: the load window lists the throwaway hero, newest and selected, above the tour's first.
TourOutcome LoadWindowWithTheThrowawayHero(TourDriver& d);
// The throwaway hero's row's delete button: the question naming that hero.
TourOutcome DeleteQuestion(TourDriver& d);
// The back key answers No: the question closes and the hero stays, its save and row with it.
TourOutcome DeleteQuestionCancelled(TourDriver& d);
// The delete button again, the stick left from No to Yes and submit: the row is gone, the save
// set aside as ".deleted", the hero's backups left as they were, the tour's first hero selected.
TourOutcome ThrowawayHeroDeleted(TourDriver& d);

// ---- The first floor (GameTourGameplay.cpp) ----
// The hero's inventory key: the character sheet on its inventory tab; the game pauses.
TourOutcome InventoryTab(TourDriver& d);
// The tab key: the character tab, then the skills tab.
TourOutcome CharacterTab(TourDriver& d);
TourOutcome SkillsTab(TourDriver& d);
TourOutcome GemStoreTab(TourDriver& d);
// The gem store's free-gems card and Buy: online a rewarded ad on the ad networks' stand-in screen,
// its gems in the wallet once it has run; offline the ad's connection shows why none comes.
TourOutcome GemStoreRewardedAd(TourDriver& d);
// A gem pack chosen and Buy pressed, twice: online the store answers as the run scripted it
// (--store-outcomes), completed with the gems on the sheet's count, failed with the store's failure
// message and its reason; offline the connection says why no purchase comes.
TourOutcome GemStorePurchase(TourDriver& d);
TourOutcome GemStoreSecondPurchase(TourDriver& d);
// The inventory key again closes the sheet and play goes on.
TourOutcome SheetClosed(TourDriver& d);
// The map key opens the sheet on its map; the same key closes it. (The quest journal's tab opens
// only with a quest taken, which the first floor gives none: the city's step shows it.)
TourOutcome MapTab(TourDriver& d);
// The menu key: the pause menu.
TourOutcome PauseMenu(TourDriver& d);
// The pause menu's statistics, bug report and enemy power dialogs, each opened by its button and
// closed back to the menu.
TourOutcome StatisticsDialog(TourDriver& d);
TourOutcome BugReportDialog(TourDriver& d);
TourOutcome EnemyPowerDialog(TourDriver& d);
// Resume closes the pause menu and play goes on.
TourOutcome PauseMenuClosed(TourDriver& d);
// The autoplay's driver plays the floor with the hero's health held at one: an enemy fells it and
// the death text shows.
TourOutcome DeathDialog(TourDriver& d);
// The death sequence restarts the floor: the loading screen's Continue, the hero alive on it.
TourOutcome FloorAfterTheDeath(TourDriver& d);
// The driver plays the floor to its end (a fall restarts it): the level-complete dialog.
TourOutcome LevelCompleteDialog(TourDriver& d);
// The double reward: online a rewarded ad on the stand-in screen, then the floor's gold and the
// ad's gems paid; for an owner of "No Ads" paid at once; offline only the plain reward is offered.
TourOutcome LevelEndDoubleReward(TourDriver& d);
// Its reward button (unless the double reward led on), then the loading screen's Continue: the city.
TourOutcome CityAfterTheLevel(TourDriver& d);
// The driver's errands lead to a quest giver: the quest window, the game paused.
TourOutcome QuestWindow(TourDriver& d);
// Its close button: the window gone, play goes on.
TourOutcome CityAfterTheQuestWindow(TourDriver& d);
// The sheet's character tab in the city: a point spent, the reset's price, its gold-or-ad offer
// and the ad: online the stand-in screen's ad, then the point given back at no cost; offline the
// connection says why no ad comes and nothing is reset.
TourOutcome StatResetByAd(TourDriver& d);
// The connection gone, the inventory key closes the sheet and play goes on.
TourOutcome CityAfterTheStatReset(TourDriver& d);

// The driver's errands take a quest from a giver; the journal key opens the sheet on the quest
// journal, which lists it, and the same key closes it.
TourOutcome QuestJournal(TourDriver& d);

// In the city the pause menu's enemy power dialog: submit on its slider (again if the dialog was
// still setting it up) and the stick to the right move it one level up, the enemies' bonuses
// follow, and Confirm changes the hero's enemy power level; Resume goes back to play.
TourOutcome EnemyPowerChanged(TourDriver& d);

// ---- The hero's items in the city (GameTourItems.cpp) ----
// The inventory key opens the sheet on the loot, whose Take all puts the tutorial's enchant scroll
// into the inventory; the scroll dragged with the virtual pointer onto the worn weapon opens the
// enchant dialog, whose Enchant puts it on: the weapon's text shows its enchantment.
TourOutcome EnchantByDragging(TourDriver& d);
// A touch on the second bag position, locked, asks its gems; Buy unlocks it with a bag when the
// wallet pays it (the online run's bought gems), else the notice of gems short shows and closes.
// A touch on the unlocked bag shows its panel, a touch on the first bag the first panel again.
TourOutcome BagChoice(TourDriver& d);
// The inventory key closes the sheet and play goes on.
TourOutcome CityAfterTheInventory(TourDriver& d);

// ---- A hardcore hero (GameTourGameplay.cpp) ----
// The Warden, Create, the intro's and the loading screen's Continue: a hardcore hero's floor.
TourOutcome HardcoreFloor(TourDriver& d);
// The pause menu's restart and its question's Confirm: the loading screen's Continue, the same
// hero on the floor from its start.
TourOutcome FloorRestartedFromThePauseMenu(TourDriver& d);
// The driver plays it with the hero's health held at one: an enemy fells it, no restart follows
// but the end dialog with the hardcore mark, and the hero is among the dead hardcore characters.
TourOutcome HardcoreEndDialog(TourDriver& d);
// The end dialog's close: the load window, without the dead hero (its save set aside) and with
// the tour's first hero.
TourOutcome LoadWindowAfterTheHardcoreDeath(TourDriver& d);

// ---- The services (GameTourServices.cpp) ----
// Online the first loading screen offers the booster (with the remote value BOOSTER_DIALOG_LEVEL = 0
// and forced interstitials off, once an ad has loaded): its switch-on turns it on and shows the
// interstitial it preloaded; offline none is offered.
TourOutcome BoosterDialogOnTheLoadingScreen(TourDriver& d);
// In the pause menu its booster button, offered once the booster was: its dialog's Cancel switches
// it off and the button reads so.
TourOutcome PauseMenuBoosterDialog(TourDriver& d);
// Load on the load window: the tour's first hero, saved in the city, in the city again.
TourOutcome CityFromTheLoadWindow(TourDriver& d);
// The driver's errands and the city's gate, then the loading screen's Continue: the floor below.
TourOutcome FloorBelowTheCity(TourDriver& d);
// The pause menu's back-to-city button and its question's Confirm, then the loading screen's
// Continue: the city.
TourOutcome CityFromThePauseMenu(TourDriver& d);
// The pause menu's store button: the gem store; on iOS its restore button restores the purchases
// and says so, elsewhere the store restores by itself and no restore is offered. The inventory key
// closes the sheet.
TourOutcome GemStoreRestore(TourDriver& d);
// Online, after a gem pack bought: gold for gems until the wallet holds 300 or fewer, the gem store
// opened again offers the next purchase's bonus, whose dialog is closed, and the sheet with it;
// offline nothing is offered.
TourOutcome GemStoreNextPurchaseBonus(TourDriver& d);
// In the open gem store, with the bonus running: a 1200 gems pack bought pays half as much again.
TourOutcome GemPackWithTheBonusBought(TourDriver& d);
// The pause menu's exit and its question's Confirm: while the exit's cloud upload runs its notice
// shows, and the game quits once the upload has landed.
TourOutcome ExitAfterTheUpload(TourDriver& d);

// ---- The city's shop and its store offers (GameTourShop.cpp) ----
// The driver's errands lead to the shopkeeper, whose talk opens the shop: no starter pack below hero
// level 3, online the running next purchase's bonus's button; the cheapest item the gold pays for
// is bought at its full price, and the shop remembers the floor it was bought before.
TourOutcome ShopInTheCity(TourDriver& d);
// Online the shop's next purchase's button opens its dialog, whose gem store button leads to the
// gem store, where a 1200 gems pack bought pays the bonus. The inventory key closes the sheet.
TourOutcome ShopNextPurchaseBonus(TourDriver& d);
// The city's gate, the floor below played to its end and the level-complete dialog's reward: the
// hero, a level higher (3), in the city again.
TourOutcome FloorBelowToItsEnd(TourDriver& d);
// The shopkeeper again: online the shop presents the starter pack's dialog; its close leaves the
// offer's button counting the time down, whose press opens the dialog again. Offline no offer.
TourOutcome ShopStarterPackOffer(TourDriver& d);
// The dialog's gem store button: the gem store with the starter pack picked out (offline the
// inventory key closes the shop).
TourOutcome GemStoreWithTheStarterPack(TourDriver& d);
// Online its Buy: the store completes it, the pack's gold, gems and unique scroll are paid and its
// card goes; the inventory key closes the sheet.
TourOutcome StarterPackBought(TourDriver& d);
// The texts at `parts` under the shown `dialog`, quoted one after the other in `read`; fails on a
// part hidden or empty.
TourOutcome DialogReadsItsTexts(TourDriver& d, const std::string& dialog, std::initializer_list<const char*> parts,
                                std::string& read);
// The gem store's connection dialog comes up with its success view alone, whose reward text (for
// `what` was bought or claimed) reads as a sentence; logs it.
TourOutcome GemStoreSuccessView(TourDriver& d, const std::string& what);
// ---- Settings acting on the next floor (GameTourFloorSettings.cpp) ----
// On the first floor under free movement: the turn stick held a moment turns the camera rig (and
// back again), and the HUD's attack button stands where the layout puts it; both kept.
TourOutcome CameraTurnOnTheFloor(TourDriver& d);
// The pause menu's controls button: submit on the camera sensitivity's select button and the
// stick to the right move it one setting a push from the stored 4 up to 12, stored at once;
// cancel gives the focus back to the select button.
TourOutcome CameraSensitivityFromThePauseMenu(TourDriver& d);
// The controls page's layout button: the virtual pointer drags the attack button to a new valid
// place in the layout editor, whose close stores it; cancel back to the pause menu and Resume.
TourOutcome HudButtonMovedInTheLayoutEditor(TourDriver& d);
// On the next floor the same turn stick turns the camera as much farther as the sensitivity's
// factor says, and the HUD's attack button stands at the place stored.
TourOutcome CameraTurnOnTheNextFloor(TourDriver& d);
TourOutcome HudButtonOnTheNextFloor(TourDriver& d);

}  // namespace game::tour
