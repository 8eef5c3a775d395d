// The driver spends the hero's stat points as a player does, out of a fight: the character-sheet
// key opens the sheet (on the skills tab while skill points wait, from which the previous-tab
// action leads to the character tab), each point is a press of an attribute's add button, and the
// key closes the sheet again. Two points in three go to the class's main attribute, the third to
// vitality.
#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoPlay.h"
#include "session/GameManager.h"
#include "stats/PlayerStats.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/UIStatsPanel.h"
#include "ui/screens/UISwitchMenu.h"

namespace game {

namespace {

constexpr int kFramesBetweenPresses = 3;
// Presses before a sheet that does not answer is given up for the rest of the level.
constexpr int kPressLimit = 200;

engine::ui::Button* AddButtonFor(const PlayerCharacter& hero, UIStatsPanel& panel, int spent) {
  if (spent % 3 == 2) return panel.vitalityAddButton.Get();
  if (hero.IsCharacterClass(CharacterClass::RANGER)) return panel.dexterityAddButton.Get();
  if (hero.IsCharacterClass(CharacterClass::MAGE)) return panel.intelligenceAddButton.Get();
  return panel.strengthAddButton.Get();
}

}  // namespace

bool AutoPlayDriver::TickPoints(PlayerCharacter& hero) {
  AutoPlayErrands& e = errands_;
  GuiManager* gui = GuiManager::InstanceIfSet();
  UISwitchMenu* sheet = gui ? gui->characterTabs.Get() : nullptr;
  PlayerStats* stats = hero.Stats();
  if (!sheet || !stats) return false;
  const bool open = sheet->IsGuiOverlayShown();
  if (!e.pointsOpened) {
    if (open || stats->pointsToSpent < 1 || e.pointPresses > kPressLimit) return false;
    if (!hero.isAlive || !hero.spawned || !hero.idle || hero.inCombat || GameManager::IsGamePaused()) return false;
    // The loot's weapon or potion for an empty slot is put on first.
    if (lootAttempts_ < kAutoPlayLootAttempts && AutoPlayWantedLoot(hero)) return false;
    Steer(hero, {}, 0.0f);
    Tap(PlayerControls::ACTION_OPEN_CHARACTER_SHEET);
    e.pointsOpened = true;
    e.pointsSeen = -1;
    e.wait = kFramesBetweenPresses;
    ++e.pointPresses;
    return true;
  }
  if (e.wait > 0) {
    --e.wait;
    return true;
  }
  if (!open) {
    e.pointsOpened = false;  // closed
    return false;
  }
  if (!sheet->IsCharacterSheetShown() || sheet->IsClosing()) return true;
  if (e.pointsSeen > stats->pointsToSpent) e.pointsSpent += e.pointsSeen - stats->pointsToSpent;
  e.pointsSeen = stats->pointsToSpent;
  UIStatsPanel* panel = sheet->characterTabContent ? sheet->characterTabContent->GetComponent<UIStatsPanel>() : nullptr;
  engine::ui::Button* add = panel ? AddButtonFor(hero, *panel, e.pointsSpent) : nullptr;
  if (stats->pointsToSpent < 1 || e.pointPresses > kPressLimit || !panel) {
    Tap(PlayerControls::ACTION_OPEN_CHARACTER_SHEET);
    e.wait = kFramesBetweenPresses;
    return true;
  }
  if (sheet->activeTabIndex != UISwitchMenu::CHARACTER) {
    Tap(PlayerControls::ACTION_UI_PREVIOUS_TAB);
    e.wait = kFramesBetweenPresses;
    ++e.pointPresses;
    return true;
  }
  PressButton(add ? &add->sceneObject() : nullptr);
  ++e.pointPresses;
  return true;
}

}  // namespace game
