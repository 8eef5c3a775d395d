#pragma once
// The character of every monster and pet. So far: its kind, its switch and its typed stats.
#include "characters/CustomCharacter.h"
#include "types/CustomItemType.h"
#include "types/CustomLootType.h"
#include "types/EnemyId.h"
#include "enemies/EnemyStats.h"

namespace game {

class EnemyCharacter : public CustomCharacter {
 public:
  EnemyId id = EnemyId::GOBLIN_GREEN;
  // Switched-off enemies do not count in hit-zone queries.
  bool characterEnabled = true;
  // The key dropped on death; NONE: no key.
  CustomItemType dropKeyType = CustomItemType::NONE;
  CustomLootType lootType = CustomLootType::COMMON_ENEMY_LOOT;

  EnemyStats* Stats() override;

 protected:
  void Awake() override;
};

}  // namespace game
