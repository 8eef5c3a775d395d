#pragma once
// The level's item services. So far the links to the item and loot generators.
#include "foundation/Singleton.h"
#include "items/CustomItemGenerator.h"
#include "items/CustomLootTypeGenerator.h"

namespace game {

class ItemManager : public Singleton<ItemManager> {
 public:
  engine::Ref<CustomItemGenerator> generator;
  engine::Ref<CustomLootTypeGenerator> lootGenerator;
};

}  // namespace game
