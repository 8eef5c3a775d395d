#pragma once
// The world of a character-sheet page test: a Warden with its stats and equipment, the GUI
// manager with its message panels, and the store that holds the gems.
#include "online/monetization/InAppPurchaseManager.h"
#include "stats/tests/StatTestScene.h"
#include "ui/frontend/UIMenuInfoPanel.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/hud/InfoPanelScript.h"

namespace game::test {

struct SheetScene {
  StatScene scene;
  WardenCharacter& hero = scene.AddHero<WardenCharacter>();
  PlayerEquipment& gear = *hero.equipment;
  GuiManager& gui = scene.rt.CreateObject("Gui").AddComponent<GuiManager>();
  UIMenuInfoPanel& menu = scene.rt.CreateObject("MenuInfoPanel").AddComponent<UIMenuInfoPanel>();
  InfoPanelScript& important = scene.rt.CreateObject("ImportantInfoPanel").AddComponent<InfoPanelScript>();

  SheetScene() {
    gui.menuInfoPanel = &menu;
    gui.importantInfoPanel = &important;
    menu.textLabel = &menu.sceneObject().AddComponent<engine::ui::Text>();
  }
};

}  // namespace game::test
