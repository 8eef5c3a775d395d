// The driver puts on what a chest gives as a player would: it opens the sheet with the inventory
// key, and on the loot tab walks the focus with the UI's direction actions and presses submit:
// onto the row of a weapon or potion for an empty slot, select it, right to equip, submit; the
// rest waits in the loot, and the inventory key closes the sheet. It never calls the game's equip
// code.
#include <memory>

#include "characters/PlayerCharacter.h"
#include "engine/ui/EventSystem.h"
#include "items/CustomEquipment.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoPlay.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameManager.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/UIItemDescription.h"
#include "ui/screens/UILootList.h"
#include "ui/screens/UISwitchMenu.h"

namespace game {

namespace {

// Frames between two UI presses: the focus and the sheet settle in between.
constexpr int kFramesBetweenUiPresses = 3;

}  // namespace

std::shared_ptr<CustomEquipment> AutoPlayWantedLoot(PlayerCharacter& hero) {
  PlayerEquipment* gear = hero.equipment.Get();
  if (!gear) return nullptr;
  const auto worn = gear->WornItems();
  for (const ItemPtr& item : gear->lootedItems) {
    auto equipment = std::dynamic_pointer_cast<CustomEquipment>(item);
    if (!equipment || !equipment->CanUse()) continue;
    if (equipment->slotType != CustomSlotType::MAIN_WEAPON && equipment->slotType != CustomSlotType::RANGED_WEAPON &&
        equipment->slotType != CustomSlotType::POTION)
      continue;
    bool taken = false;
    for (const auto& w : worn) taken = taken || (w && w->slotType == equipment->slotType);
    if (!taken) return equipment;
  }
  return nullptr;
}

void AutoPlayDriver::PressUi(const char* axis, float value) {
  if (axis) {
    AutoTestVirtualActions::SetAxis(axis, value);
    heldAxis_ = axis;
  } else {
    AutoTestVirtualActions::SetButton(PlayerControls::ACTION_UI_SUBMIT, true);
    held_ = PlayerControls::ACTION_UI_SUBMIT;
  }
  lastAction_ = axis ? axis : PlayerControls::ACTION_UI_SUBMIT;
  uiWait_ = kFramesBetweenUiPresses;
}

bool AutoPlayDriver::TickLoot(PlayerCharacter& hero) {
  if (!heldAxis_.empty()) {
    AutoTestVirtualActions::SetAxis(heldAxis_, 0.0f);
    heldAxis_.clear();
  }
  GuiManager* gui = GuiManager::InstanceIfSet();
  UISwitchMenu* tabs = gui ? gui->characterTabs.Get() : nullptr;
  if (!tabs) return false;
  if (!tabs->IsGuiOverlayShown()) {
    if (uiWait_ > 0) {
      --uiWait_;
      return true;
    }
    if (lootAttempts_ >= kAutoPlayLootAttempts || !hero.isAlive || !hero.spawned || GameManager::IsGamePaused()) return false;
    if (!hero.idle || hero.attackStarted || hero.rangedAttackStarted || !AutoPlayWantedLoot(hero)) return false;
    ++lootAttempts_;
    Steer(hero, {}, 0.0f);
    Tap(PlayerControls::ACTION_OPEN_INVENTORY);
    uiWait_ = kFramesBetweenUiPresses;
    return true;
  }
  if (uiWait_ > 0) {
    --uiWait_;
    return true;
  }
  if (!tabs->IsCharacterSheetShown() || tabs->IsClosing()) return true;
  const auto wanted = AutoPlayWantedLoot(hero);
  if (!wanted || tabs->activeTabIndex != UISwitchMenu::LOOT) {
    // Done, or not on the loot tab: the inventory key closes the sheet (what stays in the loot
    // waits there; its gold and gems are banked on the way out).
    Tap(PlayerControls::ACTION_OPEN_INVENTORY);
    uiWait_ = kFramesBetweenUiPresses;
    return true;
  }
  UILootList* list = tabs->lootTabContent ? tabs->lootTabContent->GetComponent<UILootList>() : nullptr;
  engine::ui::EventSystem* events = engine::ui::EventSystem::current();
  if (!list || !events) return true;
  const engine::SceneObject* focused = events->currentSelectedGameObject();
  const UIItemDescription* description = list->itemDescription.Get();
  if (description && description->equipButton && focused == &description->equipButton->sceneObject()) {
    if (description->selectedItem == wanted) PressUi(nullptr, 0.0f);
    else PressUi(PlayerControls::ACTION_UI_HORIZONTAL, -1.0f);
    return true;
  }
  int target = -1, at = -1;
  const auto& rows = list->Rows();
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const UIItemLootSlot* row = rows[static_cast<std::size_t>(i)].Get();
    if (!row) continue;
    if (row->item == wanted) target = i;
    if (focused && focused->transform().parent() == &row->transform()) at = i;
  }
  if (target < 0) return true;
  if (at < 0 || at > target)
    PressUi(PlayerControls::ACTION_UI_VERTICAL, 1.0f);
  else if (at < target)
    PressUi(PlayerControls::ACTION_UI_VERTICAL, -1.0f);
  else if (description && description->selectedItem != wanted)
    PressUi(nullptr, 0.0f);
  else
    PressUi(PlayerControls::ACTION_UI_HORIZONTAL, 1.0f);
  return true;
}

}  // namespace game
