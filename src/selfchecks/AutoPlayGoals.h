#pragma once
// What the floor played by itself goes for next, whatever the control scheme plays it: the
// nearest enemy, a closed chest it may open, a loot bag, the open exit or the city's gate, and the walk in cell steps
// to where the hero acts on it. The drivers differ only in how they walk and act.
#include <vector>

#include "dungeon/CardinalSearch.h"

namespace game {

class Cell;
class CustomCharacter;

// What the hero goes for, in the order it goes for them; the city's gate is its way down.
enum class AutoPlayGoal { None, Enemy, Bag, Chest, Exit, Gate };

struct AutoPlayPlan {
  AutoPlayGoal goal = AutoPlayGoal::None;
  const Cell* face = nullptr;    // the cell to face from the reached cell (enemy, chest)
  const Cell* target = nullptr;  // the goal's own cell
  CardinalSearch::Path path;     // from the first step to the reached cell
  bool reached = false;          // the hero stands where it acts
};

// The grid's own cell a grid hero stands on (the one it steps from).
const Cell* AutoPlayCellOf(const CustomCharacter& character);

// The plan from the hero's cell `here`, passing over the chests on the cells in `skippedChests`;
// false (goal None) when nothing is left to go for.
bool PlanAutoPlayGoal(Cell* here, AutoPlayPlan& plan, const std::vector<const Cell*>& skippedChests = {},
                      const std::vector<const Cell*>& skippedBags = {});

}  // namespace game
