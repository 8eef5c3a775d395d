#pragma once
// The character sheet's tab bar. So far its windows (HUD, background, sheet, pause menu) as
// objects, and only the refreshes of its watch-ad-for-gems highlight and of the loot tab, the
// dialogs the level objects open and the tabs the hero's hot keys open, counted; the tabs join it
// with the character screen.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "ui/screens/UILootIconScript.h"

namespace game {

class UISwitchMenu : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> hud, background, characterSheet, ingameMenu;
  // The sheet is up.
  bool IsCharacterSheetShown() const { return Shown(characterSheet); }
  // The sheet or the pause menu covers the HUD.
  bool IsGuiOverlayShown() const { return Shown(characterSheet) || Shown(ingameMenu); }
  // Every window off, the HUD too (a full-screen dialog of its own comes up).
  void HideAllWindows() {
    for (auto* window : {&hud, &background, &characterSheet, &ingameMenu})
      if (engine::SceneObject* o = window->Get()) o->SetActive(false);
  }
  void ShowHUD() {
    if (engine::SceneObject* o = hud.Get()) o->SetActive(true);
  }
  int watchAdForGemsRefreshCount = 0;
  void RefreshWatchAdForGemsImportant() { ++watchAdForGemsRefreshCount; }
  int lootTabRefreshCount = 0;
  // Shows the loot tab while the loot list holds items; so far only counted.
  void RefreshLootTab() { ++lootTabRefreshCount; }
  // The character sheet on the loot tab (which pauses the game), the back-to-city dialog of a
  // floor's entry and the city's entry dialog; so far only counted.
  int lootTabShownCount = 0, backToCityDialogCount = 0, entryCityDialogCount = 0, shopTabShownCount = 0;
  void ShowLootTab() { ++lootTabShownCount; }
  void ShowShopTab() { ++shopTabShownCount; }
  void ShowBackToCityDialog() { ++backToCityDialogCount; }
  void ShowEntryCityDialog() { ++entryCityDialogCount; }
  // The openers of the hero's hot keys; so far only counted.
  int mapTabShownCount = 0, skillOrCharacterTabShownCount = 0, questTabShownCount = 0, ingameMenuShownCount = 0;
  void ShowMapTab() { ++mapTabShownCount; }
  void ShowSkillOrCharacterTab() { ++skillOrCharacterTabShownCount; }
  void ShowQuestTab() { ++questTabShownCount; }
  void ShowIngameMenu() {
    ++ingameMenuShownCount;
    if (engine::SceneObject* o = ingameMenu.Get()) o->SetActive(true);
  }
  // The level-up notice on the tabs: shown while stat or skill points are unspent.
  bool levelUpTextShown = false;
  void UpdateLevelUpText();
  // The inventory tab and the gem store tab of the HUD's bag and plus buttons; so far only counted.
  int inventoryTabShownCount = 0, inAppTabShownCount = 0;
  void ShowInventoryTab() { ++inventoryTabShownCount; }
  void ShowInAppTab() { ++inAppTabShownCount; }
  // The HUD loot icon; the inventory key goes through it.
  engine::Ref<UILootIconScript> lootIconScript;

 private:
  static bool Shown(const engine::Ref<engine::SceneObject>& window) {
    const engine::SceneObject* o = window.Get();
    return o && o->activeSelf();
  }
};

}  // namespace game
