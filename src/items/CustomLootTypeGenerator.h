#pragma once
// The items of a loot kind. So far a table set on the scene object (the kinds' random rolls join
// it with the loot sources); each call hands out fresh copies of the listed items.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "items/CustomItem.h"
#include "types/CustomLootType.h"

namespace game {

class EnemyCharacter;

class CustomLootTypeGenerator : public engine::Component {
 public:
  using Maker = std::shared_ptr<CustomItem> (*)();
  std::map<CustomLootType, std::vector<Maker>> lootTable;

  // None for a kind without an entry.
  std::optional<std::vector<std::shared_ptr<CustomItem>>> GenerateItems(const EnemyCharacter* /*enemy*/,
                                                                        CustomLootType lootType) const {
    auto it = lootTable.find(lootType);
    if (it == lootTable.end()) return std::nullopt;
    std::vector<std::shared_ptr<CustomItem>> items;
    for (Maker make : it->second) items.push_back(make ? make() : nullptr);
    return items;
  }
};

}  // namespace game
