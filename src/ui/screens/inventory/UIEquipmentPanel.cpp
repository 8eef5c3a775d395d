// The twelve worn slots of the inventory and the two rules that follow every equipment change.
#include <algorithm>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "items/EquipmentKinds.h"
#include "items/PlayerEquipment.h"
#include "ui/screens/inventory/UIInventorySlot.h"

namespace game {

using S = CustomSlotType;

void UIEquipmentPanel::OnEnablePanel() {
  // Only the first enabling fetches the hero and sets the class markers. If no hero was found
  // then, it is not tried again here, and RefreshEquipment falls back on the window's hero.
  if (!fetched_) {
    fetched_ = true;
    if (CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
    const PlayerCharacter* hero = player.Get();
    if (engine::SceneObject* marker = rangedWeaponDisabledImage.Get())
      marker->SetActive(hero && hero->IsCharacterClass(CharacterClass::WARDEN));
    if (engine::SceneObject* marker = meleeWeaponDisabledImage.Get())
      marker->SetActive(hero && hero->IsCharacterClass(CharacterClass::MAGE));
  }
  RefreshEquipment();
  if (UIInventoryWindow* window = parentWindow.Get()) window->DeselectEquipmentSlots();
  RefreshBackgroundOffhandColor();
}

void UIEquipmentPanel::RefreshEquipment() {
  PlayerCharacter* hero = player.Get();
  if (!hero && parentWindow) hero = parentWindow->Player();
  PlayerEquipment* gear = hero ? hero->equipment.Get() : nullptr;
  if (gear) {
    const std::vector<PlayerEquipment::EquipmentPtr> worn = gear->WornItems();
    for (const auto& ref : slots) {
      UIEquipmentSlot* slot = ref.Get();
      if (!slot) continue;
      // EquippedItem returns a bare pointer, while the slot needs shared ownership, so the
      // matching pointer is looked up among the worn items.
      const CustomEquipment* wornHere = gear->EquippedItem(slot->equipType);
      ItemPtr shown;
      for (const auto& candidate : worn)
        if (candidate.get() == wornHere) shown = candidate;
      if (shown) {
        // A slot that already shows this item only redraws its scroll badge, which keeps repeated
        // refreshes from unequipping and equipping again.
        slot->Assign(shown);
      } else if (slot->item) {
        // Nothing worn there any more: the slot only forgets it.
        slot->item = nullptr;
        slot->ClearIcon();
        slot->ShowEquipBackgroundIcon(true);
        slot->DeselectSlot();
      }
    }
  }
  RefreshBackgroundOffhandColor();
}

// The off-hand background is shown only while the main slot holds a two-handed weapon; an empty
// slot or another item counts as not two-handed.
void UIEquipmentPanel::RefreshBackgroundOffhandColor() {
  const UIEquipmentSlot* main = mainWeapon.Get();
  const auto* weapon = main ? dynamic_cast<const CustomWeapon*>(main->item.get()) : nullptr;
  if (engine::SceneObject* background = offhandBackgroundImage.Get()) background->SetActive(weapon && weapon->twoHanded);
}

UIEquipmentSlot* UIEquipmentPanel::GetSlotByType(CustomSlotType type) const {
  switch (type) {
    case S::RANGED_WEAPON: return rangedWeapon.Get();
    case S::HELMET: return helmet.Get();
    case S::AMULET: return amulet.Get();
    case S::MAIN_WEAPON: return mainWeapon.Get();
    case S::ARMOR: return armor.Get();
    case S::OFFHAND: return offHand.Get();
    case S::GLOVES: return gloves.Get();
    case S::BELT: return belt.Get();
    case S::BOOTS: return boots.Get();
    case S::SHOULDERS: return shoulders.Get();
    case S::RING: return ring.Get();
    case S::POTION: return potion.Get();
    // Callers have to expect null for types without a worn slot.
    default: return nullptr;
  }
}

void UIEquipmentPanel::UnassignEquip(CustomSlotType type) {
  if (UIEquipmentSlot* slot = GetSlotByType(type)) slot->Unassign();
}

// Keeps a two-handed weapon and an off-hand item from being worn together, and the item just put
// on wins: a shield sends the two-handed weapon off, a two-handed weapon sends the shield off.
// With wasEquipped false only the usability pass below runs.
void UIEquipmentPanel::ReloadAllEquipmentItemColors(const std::shared_ptr<CustomEquipment>& item, bool wasEquipped) {
  UIInventoryWindow* window = parentWindow.Get();
  UIEquipmentSlot* main = mainWeapon.Get();
  UIEquipmentSlot* off = offHand.Get();
  if (wasEquipped && item && window && main && off) {
    const auto* weapon = dynamic_cast<const CustomWeapon*>(main->item.get());
    const bool twoHanded = weapon && weapon->twoHanded;
    if (item->slotType == S::OFFHAND && off->item && main->item && twoHanded)
      window->UnequipSelectedItem(main->item);
    else if (item->slotType == S::MAIN_WEAPON && twoHanded && off->item)
      window->UnequipSelectedItem(off->item);
  }
  std::vector<UIEquipmentSlot*> forbidden;
  ReloadAllEquipmentItemColors(forbidden);
}

// Takes off worn items the hero can no longer use. Each slot enters forbiddenSlots before its item
// is removed and is not tried twice, so the loop ends after at most one restart per slot, even if
// an item stays on. Slots the caller lists beforehand are recoloured but left worn.
void UIEquipmentPanel::ReloadAllEquipmentItemColors(std::vector<UIEquipmentSlot*>& forbiddenSlots) {
  UIInventoryWindow* window = parentWindow.Get();
  // From the first slot again after each removal: a removed bonus may carry another requirement.
  for (bool again = true; again;) {
    again = false;
    for (const auto& ref : slots) {
      UIEquipmentSlot* slot = ref.Get();
      if (!slot) continue;
      slot->ReloadColor();
      const bool handled = std::find(forbiddenSlots.begin(), forbiddenSlots.end(), slot) != forbiddenSlots.end();
      if (handled || !slot->item || slot->item->CanUse() || !window) continue;
      // Raised before the call so that the window can already see it while unequipping.
      window->showUnusableWentIntoInventoryMessage = true;
      forbiddenSlots.push_back(slot);
      window->UnequipSelectedItem(slot->item);
      again = true;
      break;
    }
  }
  RefreshBackgroundOffhandColor();
}

}  // namespace game
