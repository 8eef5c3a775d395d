/*
 * Runs the in-game interface from one place: it builds the pickers of hit effects and fits the HUD
 * scale at start-up, then passes requests on to panels, tabs, cursors and spinners. The panels and
 * windows are optional references that are tested before use, so an unwired one turns a request
 * into a no-op. A quest dialog closes the sheet windows and pauses the game; closing it shows the
 * HUD again, and play resumes unless the same giver has another quest. The picture and colour
 * look-ups answer with a neutral value when nothing fits. Hit effects come from the pickers, so
 * start-up has to run before the first hit.
 */
#include "ui/screens/GuiManager.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Display.h"
#include "engine/ui/Cursor.h"
#include "engine/ui/RectTransform.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomPlatformUtils.h"
#include "items/CustomPotion.h"
#include "items/EquipmentKinds.h"
#include "items/ItemManager.h"
#include "online/monetization/UIInaAppPurchasePanel.h"
#include "player/ButtonController.h"
#include "player/PlayerController.h"
#include "session/GameManager.h"
#include "ui/framework/HudCanvasProfile.h"
#include "ui/framework/UIKitHelpers.h"
#include "ui/frontend/UIMenuInfoPanel.h"
#include "ui/screens/combat/HitDirectionIndicator.h"
#include "ui/screens/dialogs/UICompleteLevelDialog.h"
#include "ui/screens/dialogs/UIQuestWindow.h"
#include "world/QuestManager.h"

namespace game {

namespace {

// Both times are in seconds and go to the menu panel. The two notices about unusable equipment use
// the longer one, the plain refusals the shorter.
constexpr float kRefusalSeconds = 2.0f;
constexpr float kUnusableEquipmentSeconds = 5.0f;

}  // namespace

// ---- Start-up ----

void GuiManager::InitializeSingleton() {
  // A host for messages alone leaves here, so its pickers stay unbuilt, its canvas is not scaled
  // and it gets no hit indicator.
  if (onlyInfoPanel) return;
  shopItemTypeToShow = CustomSellingItemType::NONE;
  mapTabShow = false;
  questTabShow = false;
  // The pickers are built from the families as they stand now, and GetHitEffect draws from the
  // pickers alone. The families therefore have to be filled before this point.
  slashRandomList = RandomNonRepeatingList<engine::Ref<engine::SceneObject>>(slashEffects);
  blueRandomList = RandomNonRepeatingList<engine::Ref<engine::SceneObject>>(blueEffects);
  redRandomList = RandomNonRepeatingList<engine::Ref<engine::SceneObject>>(redEffects);
  greenRandomList = RandomNonRepeatingList<engine::Ref<engine::SceneObject>>(greenEffects);
  whiteRandomList = RandomNonRepeatingList<engine::Ref<engine::SceneObject>>(whiteEffects);
  yellowRandomList = RandomNonRepeatingList<engine::Ref<engine::SceneObject>>(yellowEffects);
  scratchRandomList = RandomNonRepeatingList<engine::Ref<engine::SceneObject>>(scratchEffects);
  RefreshHUDCanvasScale();
  CreateHitDirectionIndicator();
}

// Puts one indicator under the HUD canvas. The search among the scaler's children makes a second
// call harmless: an indicator already there is kept and no other is created.
void GuiManager::CreateHitDirectionIndicator() {
  engine::ui::CanvasScaler* scaler = hudCanvasScaler.Get();
  if (!scaler || scaler->GetComponentInChildren<HitDirectionIndicator>(true)) return;
  engine::SceneObject& indicator = engine::Runtime::Current().CreateObject("HitDirectionIndicator");
  indicator.transform().SetParent(&scaler->transform(), false);
  AddStretchedRect(indicator);
  indicator.transform().SetSiblingIndex(0);  // behind the rest of the HUD
  indicator.AddComponent<HitDirectionIndicator>();
}

// Writes the scale settings for the current platform, and can be called again after the window
// changes size. Both the scaler and the sheet window must be wired; with one missing, neither is
// touched.
void GuiManager::RefreshHUDCanvasScale() {
  engine::ui::CanvasScaler* scaler = hudCanvasScaler.Get();
  engine::Transform* tabs = tabsWindowTransform.Get();
  if (!scaler || !tabs) return;
  const bool pc = CustomPlatformUtils::IsPCVersion();
  const engine::Vec2 resolution = pc ? engine::Vec2{static_cast<float>(pcScaleX), static_cast<float>(pcScaleY)}
                                     : engine::Vec2{static_cast<float>(mobileScaleX), static_cast<float>(mobileScaleY)};
  // Values are written only when they differ, so a repeated call with nothing new leaves the
  // reference resolution and the sheet's scale alone.
  if (scaler->referenceResolution != resolution) scaler->referenceResolution = resolution;
  const float sx = pc ? pcTabsScaleX : mobileTabsScaleX, sy = pc ? pcTabsScaleY : mobileTabsScaleY;
  const engine::Vec3 scale = tabs->localScale();
  // Only x and y belong to the platform settings; the z scale found on the window is written back
  // as it was.
  if (scale.x != sx || scale.y != sy) tabs->SetLocalScale({sx, sy, scale.z});
  // The width-or-height match is chosen on desktop only. On mobile the scaler keeps the value it
  // already has.
  if (!pc) return;
  const engine::Screen& screen = engine::Screen::Current();
  // The casts keep the fraction: 1920 by 1080 gives about 1.78, where integer division would give
  // 1. A height of zero yields an aspect of 0 instead of a division by zero.
  const float aspect = screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 0.0f;
  scaler->matchWidthOrHeight = HudCanvasProfile::PcMatch(aspect, defaultMatchWidthOrHeight, ultrawidePcMatchWidthOrHeight);
}

// ---- Messages ----

void GuiManager::ShowMessage(const std::string& textKey, Duration duration, Priority priority,
                             const TextArgs& arguments) {
  if (InfoPanelScript* panel = infoPanel.Get()) panel->ShowMessage(textKey, duration, priority, false, arguments);
}

// Differs from ShowMessage only in the true flag, which asks the panel to drop the message before
// this one.
void GuiManager::ShowAndHideLastMessage(const std::string& textKey, Duration duration, Priority priority,
                                        const TextArgs& arguments) {
  if (InfoPanelScript* panel = infoPanel.Get()) panel->ShowMessage(textKey, duration, priority, true, arguments);
}

void GuiManager::ShowImportantMessage(const std::string& textKey, Duration duration, Priority priority,
                                      const TextArgs& arguments) {
  // The extra false selects the overload with the flag, which does the work; without it this call
  // would resolve to itself and never end.
  ShowImportantMessage(textKey, duration, priority, false, arguments);
}

void GuiManager::ShowImportantMessage(const std::string& textKey, Duration duration, Priority priority,
                                      bool hidePreviousMessage, const TextArgs& arguments) {
  if (InfoPanelScript* panel = importantInfoPanel.Get())
    panel->ShowMessage(textKey, duration, priority, hidePreviousMessage, arguments);
}

void GuiManager::ReplaceImportantMessageImmediately(const std::string& textKey, Duration duration, Priority priority,
                                                    const TextArgs& arguments) {
  if (InfoPanelScript* panel = importantInfoPanel.Get())
    panel->ReplaceMessageImmediately(textKey, duration, priority, arguments);
}

void GuiManager::ShowImportantMessageButtonDisable(const std::string& textKey, Duration duration, Priority priority,
                                                   engine::ui::Button* button, const TextArgs& arguments) {
  // The button is disabled only together with a message. With no important panel nothing is shown
  // and the button stays usable, since it is the panel that enables it again.
  if (InfoPanelScript* panel = importantInfoPanel.Get()) {
    panel->ShowMessage(textKey, duration, priority, false, arguments);
    panel->DisableButtonAndReenable(button);
  }
}

void GuiManager::RemoveImportantMessage(const std::string& textKey) {
  if (InfoPanelScript* panel = importantInfoPanel.Get()) panel->RemoveMessage(textKey);
}

void GuiManager::ShowMenuInfoMessage(const std::string& textKey, float seconds, const TextArgs& arguments) {
  if (UIMenuInfoPanel* panel = menuInfoPanel.Get()) panel->ShowInfoMessageKey(textKey, seconds, arguments);
}

void GuiManager::HideMessage() {
  if (InfoPanelScript* panel = infoPanel.Get()) panel->HideText();
  if (InfoPanelScript* panel = importantInfoPanel.Get()) panel->HideText();
  if (UIMenuInfoPanel* panel = menuInfoPanel.Get()) panel->HideText();
}

// One panel showing the text is enough for true. A panel that is not wired counts as not showing
// it.
bool GuiManager::IsShowingMessage(const std::string& text) const {
  const InfoPanelScript* ordinary = infoPanel.Get();
  const InfoPanelScript* important = importantInfoPanel.Get();
  const UIMenuInfoPanel* menu = menuInfoPanel.Get();
  return (ordinary && ordinary->IsDisplayingMessage(text)) || (important && important->IsDisplayingMessage(text)) ||
         (menu && menu->IsDisplayingMessage(text));
}

void GuiManager::ShowInventoryIsFullErrorMessage() { ShowMenuInfoMessage("main__general__inventory_full", kRefusalSeconds); }
void GuiManager::ShowInventoryBagLocked() { ShowMenuInfoMessage("main__general__inventory_bag_locked", kRefusalSeconds); }
void GuiManager::ShowInventoryBagCannotUnequipFullInventory() {
  ShowMenuInfoMessage("main__general__inventory_bag_cannot_unequip_inventory_full", kRefusalSeconds);
}
void GuiManager::ShowInventoryBagCannotUnequipBagHasItems() {
  ShowMenuInfoMessage("main__general__inventory_bag_cannot_unequip_has_items", kRefusalSeconds);
}
void GuiManager::ShowInventoryBagFull() { ShowMenuInfoMessage("main__general__inventory_bag_full", kRefusalSeconds); }
void GuiManager::ShowInventoryBagNoFreeSlot() {
  ShowMenuInfoMessage("main__general__inventory_bag_no_free_slot", kRefusalSeconds);
}
void GuiManager::ShowInventoryBagTooSmall() {
  ShowMenuInfoMessage("main__general__inventory_bag_too_small", kRefusalSeconds);
}
void GuiManager::ShowInventoryIsFullUnusableEquipmentErrorMessage() {
  // The loot tab is refreshed before the notice appears, and this happens even when there is no
  // menu panel to show it.
  if (UISwitchMenu* tabs = characterTabs.Get()) tabs->RefreshLootTab();
  ShowMenuInfoMessage("main__general__inventory_full_unusable_equipment", kUnusableEquipmentSeconds);
}
void GuiManager::ShowUnusableEquipmentMovedToInventoryOrLootErrorMessage() {
  ShowMenuInfoMessage("main__tabs__character__label__items_unequipped", kUnusableEquipmentSeconds);
}
void GuiManager::ShowItemAlreadyEnchanted() {
  ShowMenuInfoMessage("main__general__inventory_already_enchanted", kRefusalSeconds);
}
void GuiManager::ShowItemCannotBeEnchanted() {
  ShowMenuInfoMessage("main__general__inventory_cannot_enchant", kRefusalSeconds);
}
void GuiManager::ShowActionRequiresIdleState() {
  ShowMenuInfoMessage("main__general__action_requires_idle_state", kRefusalSeconds);
}

// ---- Screens ----

void GuiManager::ShowQuestWindow(QuestId questId, QuestNPC npc) {
  // This test comes before any change, so a call with NONE leaves the cursor, the stored giver and
  // the pause state as they were.
  if (questId == QuestId::NONE) return;
  SwitchCursorToClick();
  // NextQuestOrHideQuestWindow later asks for the open quest of this giver, so it has to be stored
  // each time a dialog opens.
  questNPC = npc;
  if (UISwitchMenu* tabs = characterTabs.Get()) tabs->HideAllWindows();  // a full-screen dialog
  // The quest is fetched for the log line alone. An id the quest manager does not know is logged
  // with an empty title, and the window is still asked to show it.
  const QuestManager::Quest* quest = QuestManager::IsInstanceSet() ? QuestManager::Instance().GetQuest(questId) : nullptr;
  engine::Log::Info("ShowQuestWindow: " + (quest ? quest->titleKey : std::string()));
  if (UIQuestWindow* window = questWindow.Get()) window->SelectQuestAndShow(questId);
  GameManager::PauseGame();
  // The sticks are reset as play stops, so that input held at that moment is not carried through
  // the dialog. A missing hero or controller is skipped.
  if (PlayerCharacter* hero = CharacterManager::GetPlayerCharacter())
    if (PlayerController* controller = hero->Controller()) controller->ResetJoysticks();
}

// The half of closing that both paths share: it hides the window and brings the HUD back, but
// leaves the pause and the sound to the caller.
void GuiManager::HideQuestWindowParts() {
  if (UIQuestWindow* window = questWindow.Get()) window->Hide();
  if (UISwitchMenu* tabs = characterTabs.Get()) tabs->ShowHUD();
}

void GuiManager::NextQuestOrHideQuestWindow() {
  // The next quest is looked up first, while questNPC still names the giver. If there is one, the
  // dialog reopens for it and the game is not unpaused in between; if not, the giver is cleared
  // and play resumes.
  const QuestManager::Quest* next = QuestManager::IsInstanceSet() ? QuestManager::Instance().GetNPCOpenQuest(questNPC) : nullptr;
  HideQuestWindowParts();
  if (next) {
    engine::Log::Info("NextQuestOrHideQuestWindow:" + next->titleKey);
    ShowQuestWindow(next->id, questNPC);
    return;
  }
  questNPC = QuestNPC::NONE;
  if (AudioManager* audio = AudioManager::InstanceIfSet()) audio->Play("INVENTORY_NEXT");
  GameManager::UnpauseGame();
}

// Closes the dialog and returns to play without looking for a further quest of the giver.
void GuiManager::HideQuestWindow() {
  HideQuestWindowParts();
  if (AudioManager* audio = AudioManager::InstanceIfSet()) audio->Play("INVENTORY_NEXT");
  GameManager::UnpauseGame();
}

void GuiManager::ShowHardcoreEndDialog() {
  // The ingame menu is brought up first and the statistics dialog is shown after it.
  if (UISwitchMenu* tabs = characterTabs.Get()) tabs->ShowIngameMenu();
  if (UIStatisticsDialog* dialog = hardcoreEndDialog.Get()) dialog->Show();
}

bool GuiManager::IsCharacterSheetShown() const {
  const UISwitchMenu* tabs = characterTabs.Get();
  return tabs && tabs->IsCharacterSheetShown();
}

void GuiManager::ChangeStateTouchIcon(TouchIconId touchIconId, bool enable) {
  const UISwitchMenu* tabs = characterTabs.Get();
  // Without the tabs both flags are false: the HUD icons are then not held back by an overlay,
  // while the skills and stats icons, which need the open sheet, are refused.
  const bool overlay = tabs && tabs->IsGuiOverlayShown();
  const bool sheet = tabs && tabs->IsCharacterSheetShown();
  const ButtonController* buttons = buttonController.Get();
  const auto buttonShown = [](const engine::Ref<engine::SceneObject>& button) {
    return button && button->activeSelf();
  };
  engine::SceneObject* icon = nullptr;
  bool refused = false;
  switch (touchIconId) {
    case TouchIconId::AVATAR:
      icon = touchIconAvatar.Get();
      refused = overlay;
      break;
    case TouchIconId::INVENTORY:
      icon = touchIconInventory.Get();
      refused = overlay;
      break;
    case TouchIconId::DEFEND:
      // The defend and heal hints point at a button, so they also need that button to exist and be
      // switched on. With the healing button off, for example, a request to enable the heal icon
      // is dropped.
      icon = touchIconDefend.Get();
      refused = overlay || !buttons || !buttonShown(buttons->defenseButton);
      break;
    case TouchIconId::HEAL:
      icon = touchIconHeal.Get();
      refused = overlay || !buttons || !buttonShown(buttons->healingButton);
      break;
    case TouchIconId::SKILLS:
      icon = touchIconSkills.Get();
      refused = !sheet;
      break;
    case TouchIconId::STATS:
      icon = touchIconStats.Get();
      refused = !sheet;
      break;
    // Ids without a case here change nothing.
    default: return;
  }
  // A refusal counts only when enabling, so an icon can still be taken away after its control has
  // gone. An icon already in the wanted state is left alone.
  if (!icon || icon->activeSelf() == enable || (enable && refused)) return;
  icon->SetActive(enable);
}

// ---- Cursors ----

void GuiManager::SetCursorIcon(const engine::Texture2DPtr& cursorTexture, engine::Vec2 cursorHotspot) {
  // Asking for the texture already in use ends here, which spares the cursor call on repeated
  // requests. The hotspot is not compared, so a new hotspot with the same texture has no effect.
  if (!CustomPlatformUtils::IsPCVersion() || !cursorTexture || cursorTexture == currentCursorIcon) return;
  currentCursorIcon = cursorTexture;
  engine::ui::Cursor::SetCursor(cursorTexture, cursorHotspot, engine::ui::CursorMode::Auto);
}

// The count rises before SetCursorIcon decides anything, so it records requests, including those
// on mobile and those for the cursor already shown. The other switches work the same way.
void GuiManager::SwitchCursorToClick() {
  ++cursorClickFormCount;
  SetCursorIcon(cursorClick, cursorClickHotspot);
}
void GuiManager::SwitchCursorToAttack() {
  ++cursorAttackFormCount;
  SetCursorIcon(cursorAttack, cursorAttackHotspot);
}
void GuiManager::SwitchCursorToDefend() {
  ++cursorDefendFormCount;
  SetCursorIcon(cursorDefend, cursorDefendHotspot);
}
void GuiManager::SwitchCursorToTurn() {
  ++cursorTurnFormCount;
  SetCursorIcon(cursorTurn, cursorTurnHotspot);
}
void GuiManager::SwitchCursorToInteract() {
  ++cursorInteractFormCount;
  // Without an interact texture the click cursor and its own hotspot stand in, yet the request is
  // still counted as interact.
  if (cursorInteract) SetCursorIcon(cursorInteract, cursorInteractHotspot);
  else SetCursorIcon(cursorClick, cursorClickHotspot);
}

// ---- Look-ups ----

engine::SpritePtr GuiManager::GetIcon(AttackDamageType dmgType) const {
  switch (dmgType) {
    case AttackDamageType::BLEED: return bleedingDamage;
    case AttackDamageType::FIRE: return fireDamage;
    case AttackDamageType::LIGHTNING: return lightningDamage;
    case AttackDamageType::WATER: return waterDamage;
    case AttackDamageType::ARCANE: return arcaneDamage;
    case AttackDamageType::HEAL: return healDamage;
    case AttackDamageType::POISON: return poisonDamage;
    // Types without an icon of their own get the physical one, so the answer is empty only if the
    // chosen field is.
    default: return physicalDamage;
  }
}

// Static, so it has to find the manager itself, and it returns nothing before there is one. Unlike
// GetIcon it has no physical fallback: a weapon that deals BLEED gets no icon here, while GetIcon
// gives the bleeding one.
engine::SpritePtr GuiManager::GetElementIconColor(const CustomItem* item) {
  const GuiManager* gui = InstanceIfSet();
  if (!gui || !item) return nullptr;
  if (const auto* weapon = dynamic_cast<const CustomWeapon*>(item)) {
    switch (weapon->damageType) {
      case AttackDamageType::FIRE: return gui->fireDamage;
      case AttackDamageType::LIGHTNING: return gui->lightningDamage;
      case AttackDamageType::WATER: return gui->waterDamage;
      case AttackDamageType::ARCANE: return gui->arcaneDamage;
      case AttackDamageType::POISON: return gui->poisonDamage;
      // Each case returns, so a weapon never reaches the potion test below.
      default: return nullptr;
    }
  }
  if (dynamic_cast<const CustomPotion*>(item)) return gui->infinityIcon;
  return nullptr;
}

engine::Color GuiManager::GetTrailColor(const CustomWeapon* weapon) {
  const ItemManager* items = ItemManager::InstanceIfSet();
  // White covers a missing weapon and a missing item manager as well as the types without a trail
  // colour.
  if (!weapon || !items) return engine::Color::white();
  switch (weapon->damageType) {
    case AttackDamageType::FIRE: return items->fireTrailColor;
    case AttackDamageType::LIGHTNING: return items->lightningTrailColor;
    case AttackDamageType::WATER: return items->waterTrailColor;
    case AttackDamageType::ARCANE: return items->arcaneTrailColor;
    case AttackDamageType::POISON: return items->poisonTrailColor;
    default: return engine::Color::white();
  }
}

engine::SceneObject* GuiManager::GetHitEffect(HitEffectType type) {
  // A pointer rather than a copy, because a draw has to go through the manager's own picker for it
  // to remember what came before and avoid repeats.
  RandomNonRepeatingList<engine::Ref<engine::SceneObject>>* list = nullptr;
  switch (type) {
    case HitEffectType::SLASH: list = &slashRandomList; break;
    case HitEffectType::BLUE: list = &blueRandomList; break;
    case HitEffectType::RED: list = &redRandomList; break;
    case HitEffectType::GREEN: list = &greenRandomList; break;
    case HitEffectType::WHITE: list = &whiteRandomList; break;
    case HitEffectType::YELLOW: list = &yellowRandomList; break;
    case HitEffectType::SCRATCH: list = &scratchRandomList; break;
    default: return nullptr;
  }
  // The picker is asked only when it holds something. The object returned is the family's own
  // entry, not a fresh copy, so the caller must not use it up.
  if (list->empty()) return nullptr;
  return list->RandomItem().Get();
}

// ---- Store ----

void GuiManager::SetLoadingCircleEnabled(const std::string& productName, bool enabled) {
  engine::Log::Info("SetLoadingCircleEnabled " + productName + " enabled: " + (enabled ? "True" : "False"));
  struct Row {
    const char* storeId;
    const char* displayName;
    // A pointer to a member names the field without needing a manager, which lets the table be a
    // compile-time constant; it is joined with this object in the loop.
    engine::Ref<engine::SceneObject> GuiManager::*spinner;
  };
  static constexpr std::array<Row, 9> kRows{{
      {"com.quillfarrow.starter_pack", "Starter Pack", &GuiManager::purchaseStarterPackLoadingCircle},
      {"com.quillfarrow.no_ads", "No Ads", &GuiManager::purchaseNoAdsLoadingCircle},
      {"com.quillfarrow.gems100daily", "Daily Gems", &GuiManager::purchaseDailyGemsLoadingCircle},
      {"com.quillfarrow.gems300", "300 Gems", &GuiManager::purchase300GemsLoadingCircle},
      {"com.quillfarrow.gems500", "500 Gems", &GuiManager::purchase500GemsLoadingCircle},
      {"com.quillfarrow.gems1200", "1200 Gems", &GuiManager::purchase1200GemsLoadingCircle},
      {"com.quillfarrow.gems2600", "2600 Gems", &GuiManager::purchase2600GemsLoadingCircle},
      {"com.quillfarrow.gems5000", "5000 Gems", &GuiManager::purchase5000GemsLoadingCircle},
      {"com.quillfarrow.gems7500", "7500 Gems", &GuiManager::purchase7500GemsLoadingCircle},
  }};
  for (const Row& row : kRows) {
    // A product may come in by store id or by display name, and the match must be exact. "300
    // Gems" and the id ending in gems300 both lead to the same spinner.
    if (productName != row.storeId && productName != row.displayName) continue;
    if (engine::SceneObject* spinner = (this->*row.spinner).Get())
      if (spinner->activeSelf() != enabled) spinner->SetActive(enabled);
    // A product has one row, so the search ends at the first match, even if its spinner is not
    // wired.
    break;
  }
  // The panel is told whatever the loop found, so a name missing from the table still switches the
  // circle on the selected button.
  if (UIInaAppPurchasePanel* panel = inappPurchasePanel.Get()) panel->SetButtonSelectedLoadingCircle(enabled);
  else engine::Log::Info("SetButtonSelectedLoadingCircle not called, is null");
}

}  // namespace game
