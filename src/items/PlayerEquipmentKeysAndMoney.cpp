#include <algorithm>


#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "foundation/EnumUtils.h"
#include "items/PlayerEquipment.h"

namespace game {

namespace {

void MarkHeroChanged() {
  if (!CharacterManager::IsInstanceSet()) return;
  if (PlayerCharacter* hero = CharacterManager::GetPlayerCharacter()) hero->SetSaveRequiredPlayerModifier();
}

}  // namespace

void PlayerEquipment::ReceiveMoney(std::int64_t amount) {
  money += amount;
  if (amount != 0) MarkHeroChanged();
}

void PlayerEquipment::RemoveAllKeys() {
  std::erase_if(inventory, [](const std::shared_ptr<CustomItem>& item) { return item && EnumUtils::IsKey(item->itemType); });
  MarkHeroChanged();
}

}  // namespace game

namespace game {

bool PlayerEquipment::AddItemToInventory(const std::shared_ptr<CustomItem>& item) {
  if (!item || std::find(inventory.begin(), inventory.end(), item) != inventory.end()) return false;
  inventory.push_back(item);
  return true;
}

void PlayerEquipment::AddLoot(const std::shared_ptr<CustomItem>& item) { loot.insert(loot.begin(), item); }

void PlayerEquipment::GenerateNewShopItems(bool /*specialOffer*/) { ++shopGenerationCount; }

}  // namespace game
