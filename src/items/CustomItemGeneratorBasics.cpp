#include "items/CustomEquipment.h"
#include "items/CustomItemGenerator.h"
#include "session/GameData.h"

namespace game {

namespace {

std::shared_ptr<CustomEquipment> BasicPiece(CustomItemType type, CustomSlotType slot, CustomArmorType armorType) {
  auto item = std::make_shared<CustomEquipment>();
  item->itemType = type;
  item->slotType = slot;
  item->armorType = armorType;
  item->rarity = CustomRarity::BASIC;
  return item;
}

}  // namespace

std::shared_ptr<CustomEquipment> CustomItemGenerator::GenerateBasicBoots(CustomArmorType armorType) const {
  return BasicPiece(CustomItemType::BOOTS, CustomSlotType::BOOTS, armorType);
}

std::shared_ptr<CustomEquipment> CustomItemGenerator::GenerateBasicGloves(CustomArmorType armorType) const {
  return BasicPiece(CustomItemType::GLOVES, CustomSlotType::GLOVES, armorType);
}

CustomArmorType CustomItemGenerator::GetArmorTypeBasedOnClass() {
  const CharacterClass cls = GameData::IsInstanceSet() ? GameData::Instance().loadCharacterClass : CharacterClass::NONE;
  if (cls == CharacterClass::WARDEN) return CustomArmorType::HEAVY;
  if (cls == CharacterClass::RANGER) return CustomArmorType::MEDIUM;
  return CustomArmorType::LIGHT;
}

}  // namespace game
