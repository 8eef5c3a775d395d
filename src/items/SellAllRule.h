#pragma once
// What selling the whole loot list turns into gold: anything sellable or money, never a unique
// item. The loot tab's total and the sale itself both ask this.
namespace game {

class CustomItem;

bool SoldBySellAll(const CustomItem& item);

}  // namespace game
