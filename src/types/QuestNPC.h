#pragma once
// Who offers a quest and who takes it back.
#include <cstdint>

namespace game {

enum class QuestNPC : std::int32_t {
  NONE = 0,
  CAPTAIN_GRENDAR = 1,
  INNKEEPER = 2,
  LORD_RYMUS = 3,
  INNKEEPER_ZOLA = 4,
};

}  // namespace game
