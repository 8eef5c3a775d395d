#pragma once
// The character of every monster and pet. So far: its kind, its switch and its typed stats.
#include "characters/CustomCharacter.h"
#include "types/EnemyId.h"
#include "enemies/EnemyStats.h"

namespace game {

class EnemyCharacter : public CustomCharacter {
 public:
  EnemyId id = EnemyId::GOBLIN_GREEN;
  // Switched-off enemies do not count in hit-zone queries.
  bool characterEnabled = true;

  EnemyStats* Stats() override;

 protected:
  void Awake() override;
};

}  // namespace game
