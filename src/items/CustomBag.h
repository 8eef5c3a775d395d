#pragma once
// A bag item: extra item slots for the inventory. Only its slot count is here so far; it joins
// the item class tree with the items themselves.
namespace game {

class CustomBag {
 public:
  virtual ~CustomBag() = default;
  int slotCount = 0;
};

}  // namespace game
