#include "items/PlayerEquipment.h"

#include "characters/PlayerCharacter.h"
#include "stats/PlayerStats.h"

namespace game {

void PlayerEquipment::EquipItem(const std::shared_ptr<CustomEquipment>& item) {
  if (!item) return;
  equipped_[item->slotType] = item;
}

std::shared_ptr<CustomEquipment> PlayerEquipment::UnequipItem(CustomSlotType slotType) {
  auto it = equipped_.find(slotType);
  if (it == equipped_.end()) return nullptr;
  auto item = it->second;
  equipped_.erase(it);
  return item;
}

CustomEquipment* PlayerEquipment::EquippedItem(CustomSlotType slotType) const {
  auto it = equipped_.find(slotType);
  return it == equipped_.end() ? nullptr : it->second.get();
}

CustomWeapon* PlayerEquipment::GetMainWeapon() const {
  return dynamic_cast<CustomWeapon*>(EquippedItem(CustomSlotType::MAIN_WEAPON));
}

CustomWeapon* PlayerEquipment::GetRangedWeapon() const {
  return dynamic_cast<CustomWeapon*>(EquippedItem(CustomSlotType::RANGED_WEAPON));
}

bool PlayerEquipment::IsMainWeaponTwoHanded() const {
  const CustomWeapon* weapon = GetMainWeapon();
  return weapon && weapon->twoHanded;
}

bool PlayerEquipment::HasEnchantedItemWithItemEffectEquipped(CustomItemEffect itemEffect) const {
  for (const auto& [slot, item] : equipped_)
    if (item->HasItemEffect(itemEffect)) return true;
  return false;
}

bool PlayerEquipment::UnequipNonUsableItems() {
  auto* hero = GetComponent<PlayerCharacter>();
  PlayerStats* stats = hero ? hero->Stats() : nullptr;
  if (!stats) return false;
  bool moved = false;
  for (auto it = equipped_.begin(); it != equipped_.end();) {
    const CustomEquipment& item = *it->second;
    const bool usable = item.requiredStrength <= stats->StrengthStat()->Value() &&
                        item.requiredDexterity <= stats->DexterityStat()->Value() &&
                        item.requiredIntelligence <= stats->IntelligenceStat()->Value();
    if (usable) {
      ++it;
      continue;
    }
    inventory.push_back(it->second);
    it = equipped_.erase(it);
    moved = true;
  }
  if (moved) hero->SetSaveRequiredPlayerModifier();
  return moved;
}

}  // namespace game
