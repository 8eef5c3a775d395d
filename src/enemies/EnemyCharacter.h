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
  CustomLootType lootType = CustomLootType::COMMON_ENEMY_LOOT;
  // The hero that summoned this pet or minion, or none.
  engine::Ref<CustomCharacter> summonOwner;
  // Dead, its death handled, raisable and with a raised-character template.
  bool raisable = false;
  engine::Ref<engine::SceneObject> raisedCharacterTemplate;

  bool IsRessurectable() const { return !isAlive && deathFinished && raisable && raisedCharacterTemplate.Get(); }

  EnemyStats* Stats() override;

 protected:
  void Awake() override;
};

}  // namespace game
