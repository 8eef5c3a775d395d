// Whether two items are the same but for their look's icon index.
#include "items/CustomEquipment.h"
#include "items/CustomItemGenerator.h"

namespace game {

namespace {

bool SameScroll(const CustomEnchantScroll* a, const CustomEnchantScroll* b) {
  if (!a || !b) return a == b;
  return a->CompareStatsTo(b);
}

}  // namespace

// Compares the fields an item's save string carries, leaving out the icon index.
bool CustomItem::CompareStatsTo(const CustomItem* item) const {
  if (!item || !CustomItemGenerator::HaveSameShopStats(this, item)) return false;
  if (nameKey != item->nameKey || descriptionKey != item->descriptionKey || inventorySlot != item->inventorySlot ||
      price != item->price)
    return false;
  const auto* a = dynamic_cast<const CustomEquipment*>(this);
  if (!a) return true;
  const auto* b = static_cast<const CustomEquipment*>(item);
  return a->requiredStrength == b->requiredStrength && a->requiredDexterity == b->requiredDexterity &&
         a->requiredIntelligence == b->requiredIntelligence && SameScroll(a->enchantItem.get(), b->enchantItem.get());
}

}  // namespace game
