#pragma once
// The kinds of press the hero's input wrapper remembers. The attack queue holds the five skill
// slots and the two attacks, the turn queue the two turns; healing and defence are never queued.

namespace game {

enum class InputEntryType {
  NONE = 0,
  SKILL_1 = 1,
  SKILL_2 = 2,
  SKILL_3 = 3,
  SKILL_4 = 4,
  SKILL_5 = 5,
  MELEE_ATTACK = 6,
  RANGED_ATTACK = 7,
  TURN_LEFT = 8,
  TURN_RIGHT = 9,
  HEALING = 10,
  DEFEND = 11,
};

}  // namespace game
