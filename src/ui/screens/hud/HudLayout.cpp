#include "ui/screens/hud/HudLayout.h"

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/draw/CanvasOrder.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "combat/RangerCharacter.h"
#include "engine/ui/RectTransform.h"
#include "player/ButtonController.h"
#include "player/PlayerControls.h"
#include "player/PlayerController.h"
#include "ui/framework/UIProgressBar.h"
#include "online/monetization/UIInaAppPurchasePanel.h"
#include "ui/screens/inventory/UIShopList.h"
#include "ui/screens/sheet/CharacterSheetPages.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/hud/HudBars.h"
#include "ui/frontend/UIMenuInfoPanel.h"
#include "ui/screens/hud/HudReadouts.h"
#include "ui/screens/hud/HudStatusScripts.h"
#include "ui/screens/hud/HudPlaces.h"
#include "ui/screens/hud/InfoPanelScript.h"
#include "ui/screens/hud/MapLayout.h"
#include "ui/screens/inventory/InventoryWindowLayout.h"
#include "ui/framework/LayoutHelpers.h"
#include "ui/screens/hud/MoneyScripts.h"
#include "ui/screens/hud/QuestPanelScript.h"
#include "ui/screens/hud/UIButtonAction.h"
#include "ui/screens/dialogs/UICompleteLevelDialog.h"
#include "ui/screens/dialogs/UIIngameMenu.h"
#include "ui/screens/hud/UILootIconScript.h"
#include "ui/screens/inventory/UILootList.h"
#include "ui/screens/dialogs/UIQuestDescription.h"
#include "ui/screens/dialogs/UIQuestWindow.h"
#include "ui/screens/sheet/UISwitchMenu.h"
#include "world/QuestManager.h"
#include "world/TipManager.h"

namespace game {

namespace {

using layout::Child;
using layout::ChildWith;

void AddGold(engine::SceneObject& hud) {
  engine::SceneObject& object = Child(hud, "Money");
  MoneyScript& money = object.AddComponent<MoneyScript>();
  money.moneyText = &ChildWith<engine::ui::Text>(object, "MoneyText");
  money.receivedMoneyText = &ChildWith<engine::ui::Text>(object, "ReceivedMoneyText");
  money.receivedAnimator = &ChildWith<engine::Animator>(object, "ReceivedMoney");
}

// A pointing hand over a HUD control, hidden until a tip or a start-level hint shows it. Its
// rectangle decides where the fingertip of every copy the hints make falls, and it never takes the
// touch meant for the control below.
engine::SceneObject& AddTouchIcon(engine::SceneObject& control, const char* name) {
  constexpr engine::Vec2 kTouchIconSize{96.0f, 96.0f};
  engine::SceneObject& icon = Child(control, name);
  icon.AddComponent<engine::ui::RectTransform>().SetSize(kTouchIconSize);
  engine::ui::Image& hand = icon.AddComponent<engine::ui::Image>();
  hand.sprite = std::make_shared<engine::Sprite>("TouchIconHand", nullptr, engine::Rect{});
  hand.raycastTarget = false;
  icon.SetActive(false);
  return icon;
}

// The touch icons of the bag button (the inventory's, which the start-level hints copy as their
// pointers) and of the heal and defence buttons; the sheet's tab toggles get theirs with the sheet.
void AddTouchIcons(GuiManager& gui, engine::SceneObject& bagButton) {
  gui.touchIconInventory = &AddTouchIcon(bagButton, "TouchIconInventory");
  const ButtonController* buttons = gui.buttonController.Get();
  if (buttons && buttons->healingButton) gui.touchIconHeal = &AddTouchIcon(*buttons->healingButton, "TouchIconHeal");
  if (buttons && buttons->defenseButton) gui.touchIconDefend = &AddTouchIcon(*buttons->defenseButton, "TouchIconDefend");
}

// The hero's portrait, the class's picture; a tap opens the sheet where points wait (skills
// first). The character-sheet tip points at it.
void AddAvatar(engine::SceneObject& hud, GuiManager& gui) {
  engine::SceneObject& object = Child(hud, "AvatarButton");
  object.AddComponent<engine::ui::Image>();
  AvatarSwitcherScript& portrait = object.AddComponent<AvatarSwitcherScript>();
  portrait.rangerImage = &Child(object, "RangerImage");
  portrait.mageImage = &Child(object, "MageImage");
  portrait.wardenImage = &Child(object, "WardenImage");
  object.AddComponent<engine::ui::Button>().onClick.Add([tabs = gui.characterTabs] {
    if (UISwitchMenu* t = tabs.Get()) t->ShowSkillOrCharacterTab();
  });
  gui.touchIconAvatar = &AddTouchIcon(object, "TouchIconAvatar");
}

// The bag button; the hero's "Open Inventory" key reaches it through the character-sheet hub.
void AddBagButton(engine::SceneObject& hud, GuiManager& gui) {
  engine::SceneObject& object = Child(hud, "LootIcon");
  UILootIconScript& bag = object.AddComponent<UILootIconScript>();
  bag.dropImage = &object.AddComponent<engine::ui::Image>();
  bag.lootIcon = std::make_shared<engine::Sprite>("LootIcon", nullptr, engine::Rect{});
  bag.inventoryIcon = std::make_shared<engine::Sprite>("InventoryIcon", nullptr, engine::Rect{});
  bag.lootAnimator = &object.AddComponent<engine::Animator>();
  const char* badgeNames[] = {"LootCount", "LootCount2"};
  engine::Ref<engine::SceneObject>* badges[] = {&bag.lootCountPanel, &bag.lootCountPane2};
  engine::Ref<engine::ui::Text>* counts[] = {&bag.lootCountText, &bag.lootCountText2};
  for (int i = 0; i < 2; ++i) {
    engine::SceneObject& badge = Child(object, badgeNames[i]);
    badge.AddComponent<engine::ui::Image>();
    *counts[i] = &ChildWith<engine::ui::Text>(badge, "Count");
    *badges[i] = &badge;
  }
  engine::SceneObject& booster = Child(object, "BoosterIcon");
  booster.SetActive(false);
  bag.boosterIcon = &booster;
  if (!gui.characterTabs)
    gui.characterTabs = &Child(gui.sceneObject(), "CharacterTabs").AddComponent<UISwitchMenu>();
  gui.characterTabs->lootIconScript = &bag;
  AddTouchIcons(gui, object);
}

// A bar of the UI kit drawing into an image on its own object.
UIProgressBar& AddBar(engine::SceneObject& parent, const char* name) {
  engine::SceneObject& object = Child(parent, name);
  UIProgressBar& bar = object.AddComponent<UIProgressBar>();
  engine::ui::Image& image = object.AddComponent<engine::ui::Image>();
  // The bar shows its share as the image's fill, growing from the left.
  image.type = engine::ui::Image::Type::Filled;
  bar.m_TargetImage = &image;
  return bar;
}

void AddBars(engine::SceneObject& hud, bool ranger) {
  engine::SceneObject& energy = Child(hud, "Energy");
  UIEnergyBar& energyBar = energy.AddComponent<UIEnergyBar>();
  energyBar.bar = &AddBar(energy, "EnergyBar");
  energyBar.value = &ChildWith<engine::ui::Text>(energy, "EnergyValue");
  engine::SceneObject& absorb = Child(hud, "Absorb");
  AbsorbBarScript& absorbBar = absorb.AddComponent<AbsorbBarScript>();
  absorbBar.bar = &AddBar(absorb, "AbsorbBar");
  absorbBar.bar->sceneObject().SetActive(false);
  absorbBar.value = &ChildWith<engine::ui::Text>(absorbBar.bar->sceneObject(), "AbsorbValue");
  engine::SceneObject& combo = Child(hud, "MeleeCombo");
  combo.AddComponent<MeleeComboBarScript>().bar = &AddBar(combo, "ComboBar");
  MeleeComboPointScript& points = combo.AddComponent<MeleeComboPointScript>();
  points.comboPoint1 = &AddBar(combo, "ComboPoint1");
  points.comboPoint2 = &AddBar(combo, "ComboPoint2");
  if (ranger) {
    engine::SceneObject& power = Child(hud, "RangedPowerBar");
    power.AddComponent<UIProgressBar>().m_TargetImage = &power.AddComponent<engine::ui::Image>();
    power.AddComponent<RangedPowerBarScript>();
  }
  engine::SceneObject& floor = Child(hud, "LevelText");
  LevelTextScript& label = floor.AddComponent<LevelTextScript>();
  label.levelText = &ChildWith<engine::ui::Text>(floor, "FloorNumber");
  label.cityImage = &Child(floor, "CityImage");
}

}  // namespace

UIButtonAction& AddSkillButton(engine::SceneObject& parent, int slot, engine::SceneObject& widget) {
  using Press = void (UIButtonAction::*)();
  static constexpr Press kDowns[] = {&UIButtonAction::StartPressSlot1, &UIButtonAction::StartPressSlot2,
                                     &UIButtonAction::StartPressSlot3, &UIButtonAction::StartPressSlot4,
                                     &UIButtonAction::StartPressSlot5, &UIButtonAction::StartPressHealing};
  static constexpr Press kUps[] = {&UIButtonAction::EndPressSlot1, &UIButtonAction::EndPressSlot2,
                                   &UIButtonAction::EndPressSlot3, &UIButtonAction::EndPressSlot4,
                                   &UIButtonAction::EndPressSlot5, &UIButtonAction::EndPressHealing};
  const std::string name = slot == 6 ? std::string("HealingSlot") : "SkillSlot" + std::to_string(slot);
  UIButtonAction& action = ChildWith<UIButtonAction>(parent, name.c_str());
  action.slot = slot;
  action.button = &widget.AddComponent<engine::ui::Button>();
  auto& trigger = widget.AddComponent<engine::ui::EventTrigger>();
  // The widget and the button are separate objects: a press on one whose button is gone does nothing.
  auto forward = [target = engine::Ref<UIButtonAction>(&action)](Press press) {
    return [target, press](engine::ui::PointerEventData*) {
      if (UIButtonAction* a = target.Get()) (a->*press)();
    };
  };
  trigger.triggers.push_back({engine::ui::EventTriggerType::PointerDown, {forward(kDowns[slot - 1])}});
  trigger.triggers.push_back({engine::ui::EventTriggerType::PointerUp, {forward(kUps[slot - 1])}});
  action.skillImageGrayScale = &ChildWith<engine::ui::Image>(widget, "IconGrayScale");
  action.skillImage = &ChildWith<engine::ui::Image>(widget, "Icon");
  action.buttonText = &ChildWith<engine::ui::Text>(widget, "Cooldown");
  return action;
}

namespace {

// The city gate's dialog over the pause menu: down to the next floor, or back to the city's play.
void AddEntryCityDialog(UISwitchMenu& tabs) {
  UIIngameMenu& menu = *tabs.gameMenu;
  engine::SceneObject& dialog = Child(menu.sceneObject(), "EntryCityDialog");
  dialog.SetActive(false);
  menu.entryCityDialog = &dialog;
  const engine::Ref<UIIngameMenu> menuRef(&menu);
  const engine::Ref<UISwitchMenu> tabsRef(&tabs);
  ChildWith<engine::ui::Button>(dialog, "EntryCityNextFloorButton").onClick.Add([menuRef] {
    if (UIIngameMenu* m = menuRef.Get()) m->NextLevel();
  });
  ChildWith<engine::ui::Button>(dialog, "EntryCityCloseButton").onClick.Add([tabsRef] {
    if (UISwitchMenu* t = tabsRef.Get()) t->HideIngameMenu();
  });
}

}  // namespace

void AddMessageLines(GuiManager& gui, QuestManager& quests, TipManager& tips) {
  engine::Runtime& rt = engine::Runtime::Current();
  // The lines' own canvas, over the HUD: the menu notice in the middle must not hide under it.
  engine::SceneObject& lines = Child(gui.sceneObject(), "MessageLines");
  engine::draw::MarkUiRoot(lines, 2);
  const auto line = [&rt, &lines](const std::string& name) {
    engine::SceneObject& o = rt.CreateObject(name);
    o.transform().SetParent(&lines.transform(), false);
    auto& panel = o.AddComponent<InfoPanelScript>();
    panel.textPanel = engine::Ref<engine::ui::Text>(&o.AddComponent<engine::ui::Text>());
    return engine::Ref<InfoPanelScript>(&panel);
  };
  gui.infoPanel = line("InfoPanel");
  gui.importantInfoPanel = line("ImportantInfoPanel");
  quests.questPanel = line("QuestInfoPanel");
  tips.infoPanel = line("TipInfoPanel");
  engine::SceneObject& menuPanel = rt.CreateObject("MenuInfoPanel");
  menuPanel.transform().SetParent(&lines.transform(), false);
  auto& menu = menuPanel.AddComponent<UIMenuInfoPanel>();
  menu.textLabel = engine::Ref<engine::ui::Text>(&menuPanel.AddComponent<engine::ui::Text>());
  gui.menuInfoPanel = engine::Ref<UIMenuInfoPanel>(&menu);
  PlaceMessageLines(lines);
}

void AddActionButtons(PlayerCharacter& hero, GuiManager& gui) {
  engine::Runtime& rt = engine::Runtime::Current();
  engine::SceneObject& hud = rt.CreateObject("HudActionButtons");
  engine::draw::MarkUiRoot(hud, 1, 0.85f);  // the action buttons on the right
  ButtonController& buttons = hud.AddComponent<ButtonController>();
  auto button = [&](const char* name) {
    engine::SceneObject& object = rt.CreateObject(name);
    object.transform().SetParent(&hud.transform(), false);
    object.SetActive(false);
    return engine::Ref<engine::SceneObject>(&object);
  };
  buttons.meleeButton = button("MeleeButton");
  buttons.rangedButton = button("RangedButton");
  buttons.emptyHandButton = button("EmptyHandButton");
  buttons.defenseButton = button("DefenseButton");
  buttons.parryBackground = button("ParryBackground");
  buttons.healingButton = button("HealingButton");
  buttons.shopButton = button("ShopButton");
  buttons.shopGemButton = button("ShopGemButton");
  buttons.talkButton = button("TalkButton");
  buttons.openChestButton = button("OpenChestButton");
  buttons.openDoorButton = button("OpenDoorButton");
  buttons.backToCityButton = button("BackToCityButton");
  buttons.bloodPortalButton = button("BloodPortalButton");
  buttons.unlockButton = button("UnlockButton");
  buttons.lockedButton = button("LockedButton");
  buttons.switchLeverButton = button("SwitchLeverButton");
  buttons.ladderButton = button("LadderButton");
  buttons.fireOrbButton = button("FireOrbButton");
  buttons.shrineBuffButton = button("ShrineBuffButton");
  buttons.dwarvenChronicleButton = button("DwarvenChronicleButton");
  buttons.cupOfBloodButton = button("CupOfBloodButton");
  buttons.interactionBox = button("InteractionBox");
  buttons.interactionBoxHorizontal = button("InteractionBoxHorizontal");
  buttons.player = engine::Ref<PlayerCharacter>(&hero);
  PlayerController* controller = hero.Controller();
  buttons.controller = engine::Ref<PlayerController>(controller);
  // The hero controller takes the HUD's buttons from the interface owner when it starts.
  gui.buttonController = engine::Ref<ButtonController>(&buttons);
  PlayerControls* controls = controller->controls.Get();
  if (controls) {
    controls->meleeButton = buttons.meleeButton;
    controls->rangedButton = buttons.rangedButton;
    controls->defendButton = buttons.defenseButton;
  }
  // The five skill slots' buttons, each showing the skill placed in its slot. Their holders stay
  // active so that a hidden button still counts its skill's cooldown down.
  for (int n = 1; n <= 6; ++n) {
    // The healing button performs the tree's potion skill (slot 6); the button controller shows
    // it while a potion is worn.
    engine::SceneObject& widget =
        n == 6 ? *buttons.healingButton : *button(("SkillSlot" + std::to_string(n) + "Button").c_str());
    UIButtonAction& action = AddSkillButton(hud, n, widget);
    if (n == 6) buttons.healingActionButton = &action;
    if (!controls) continue;
    engine::Ref<UIButtonAction>* const wrapperSlots[] = {&controls->slot1Button, &controls->slot2Button,
                                                          &controls->slot3Button, &controls->slot4Button,
                                                          &controls->slot5Button, &controls->healingButton};
    *wrapperSlots[n - 1] = &action;
  }
  PlaceActionButtons(hud);
}

engine::SceneObject& AddHudPanels(GuiManager& gui, const PlayerCharacter& hero) {
  engine::SceneObject& hud = engine::Runtime::Current().CreateObject("HudPanels");
  engine::draw::MarkUiRoot(hud, 0, 0.15f);  // bars and read-outs on the left
  AddBars(hud, RangerCharacter::Of(&hero) != nullptr);
  AddGold(hud);
  AddQuestTracker(hud);
  AddBagButton(hud, gui);
  AddAvatar(hud, gui);
  AddHudReadouts(gui, hud);
  AddHeroStatusReadouts(hud);
  // The swipe hand the game manager shows for a few seconds over the play field.
  gui.touchIconSwipe = &AddTouchIcon(hud, "TouchIconSwipe");
  // Before the sheet: the map tab's picture shows the minimap camera's full-map target.
  AddMinimap(hud, *gui.characterTabs);
  AddCharacterSheet(gui, hud);
  PlaceHudPanels(hud);
  return hud;
}

void AddCharacterSheet(GuiManager& gui, engine::SceneObject& hud) {
  if (!gui.characterTabs)
    gui.characterTabs = &Child(gui.sceneObject(), "CharacterTabs").AddComponent<UISwitchMenu>();
  UISwitchMenu& tabs = *gui.characterTabs;
  // The hub's own object stands for the open sheet.
  tabs.sceneObject().SetActive(false);
  tabs.hud = &hud;
  const auto inactive = [&gui](const char* name) -> engine::SceneObject& {
    engine::SceneObject& o = Child(gui.sceneObject(), name);
    o.SetActive(false);
    return o;
  };
  tabs.background = &inactive("Background");
  tabs.characterSheetPreBackground = &inactive("CharacterSheetPreBackground");
  engine::SceneObject& sheet = inactive("CharacterSheet");
  tabs.characterSheet = &sheet;
  gui.tabsWindowTransform = &sheet.transform();
  AddMoneyPanels(sheet);
  tabs.characterSheetCanvas = &sheet.AddComponent<engine::ui::Canvas>();
  tabs.gameMenu = &inactive("PauseMenu").AddComponent<UIIngameMenu>();
  engine::draw::MarkUiRoot(tabs.gameMenu->sceneObject(), 3);  // drawn and clicked over the HUD and the sheet
  AddPauseMenuPages(*tabs.gameMenu, tabs);
  AddEntryCityDialog(tabs);
  // The end of a hardcore hero's run, shown over the pause menu.
  gui.hardcoreEndDialog = &AddStatisticsDialog(tabs.gameMenu->sceneObject(), true);
  gui.enemyPowerLevelDialog = tabs.gameMenu->enemyPowerLevelDialog;
  // One toggle and one page with its own canvas per tab; the screens fill the pages.
  struct TabFields {
    const char* name;
    engine::Ref<UITab>* tab;
    engine::Ref<engine::SceneObject>* content;
    engine::Ref<engine::ui::Canvas>* canvas;
    bool optional;
  };
  const TabFields fields[] = {
      {"Inventory", &tabs.inventoryTab, &tabs.inventoryTabContent, &tabs.inventoryTabCanvas, false},
      {"Character", &tabs.characterTab, &tabs.characterTabContent, &tabs.characterTabCanvas, false},
      {"Skills", &tabs.skillsTab, &tabs.skillsTabContent, &tabs.skillsTabCanvas, false},
      {"InApp", &tabs.inAppTab, &tabs.inAppTabContent, &tabs.inAppTabCanvas, true},
      {"Quest", &tabs.questTab, &tabs.questTabContent, &tabs.questTabCanvas, true},
      {"Shop", &tabs.shopTab, &tabs.shopTabContent, &tabs.shopTabCanvas, true},
      {"Map", &tabs.mapTab, &tabs.mapTabContent, &tabs.mapTabCanvas, true},
      {"Loot", &tabs.lootTab, &tabs.lootTabContent, &tabs.lootTabCanvas, true}};
  for (const TabFields& f : fields) {
    engine::SceneObject& toggle = Child(sheet, (std::string(f.name) + "Tab").c_str());
    engine::SceneObject& page = Child(sheet, (std::string(f.name) + "TabContent").c_str());
    page.SetActive(false);
    *f.canvas = &page.AddComponent<engine::ui::Canvas>();
    *f.content = &page;
    UITab& tab = toggle.AddComponent<UITab>();
    tab.m_TargetContent = &page;
    *f.tab = &tab;
    if (f.optional) toggle.SetActive(false);
  }
  // The start level leads from the character tab to the skills tab and back with these.
  gui.touchIconStats = &AddTouchIcon(tabs.characterTab->sceneObject(), "TouchIconStats");
  gui.touchIconSkills = &AddTouchIcon(tabs.skillsTab->sceneObject(), "TouchIconSkills");
  PlaceCharacterSheet(sheet);
  AddInventoryWindow(*tabs.inventoryTabContent);
  AddLootList(*tabs.lootTabContent);
  UIShopList& shop = AddShopList(*tabs.shopTabContent);
  shop.shopTab = tabs.shopTab;
  gui.inappPurchasePanel = &AddGemStorePanel(*tabs.inAppTabContent);
  // The shop presents the gem store's own offer cards: the same offer, the same time left.
  shop.starterPackProduct = gui.inappPurchasePanel->starterPackProduct;
  shop.nextPurchaseBonusProduct = gui.inappPurchasePanel->nextPurchaseBonusProduct;
  tabs.inAppPurchasePanel = gui.inappPurchasePanel;
  AddStatsPanel(*tabs.characterTabContent);
  AddSkillsPanel(*tabs.skillsTabContent);
  AddQuestJournal(*tabs.questTabContent);
  AddFullMap(*tabs.mapTabContent);
  gui.questWindow = &AddQuestWindow(gui.sceneObject());
}

}  // namespace game
