#pragma once
// What the floor played by itself goes for next, whatever the control scheme plays it: the
// nearest enemy, a closed chest it may open, a loot bag, the open exit or the city's gate, and the walk in cell steps
// to where the hero acts on it. The drivers differ only in how they walk and act.
#include <array>
#include <optional>
#include <vector>

#include "dungeon/CardinalSearch.h"
#include "engine/core/Math.h"

namespace game {

class Cell;
class CustomCharacter;
class DataModel;
class EnemyCharacter;
class PlayerCharacter;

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

// A grid hero still playing out its last step, turn, attack or teleport: the next tap waits.
bool AutoPlayGridHeroBusy(const CustomCharacter& hero);

// The walk in straight steps from `start` onto `goal` (empty: none); `linked` keeps it to the
// steps the grid links for a body moving freely (scheme eight), out of the start cell every way.
const CardinalSearch::Path& AutoPlayFindWalk(DataModel& grid, Cell* start, const Cell* goal, bool linked, int limit);

// A hero whose attack is a shot at the enemy: a ranged weapon worn, and the game offers the
// shot. A hero who also wears a melee weapon swings it at what stands beside it and shoots what
// does not, so it keeps its distance and shoots where a player would: a Ranger (the bow is its
// class's weapon, its skills are shots) always, any hero against a boss, whose blows hit hardest.
bool AutoPlayShootsFromAfar(const PlayerCharacter& hero, const EnemyCharacter& enemy);

// The shortest walk in straight steps from `start` to one of the goals: onto it, or (when
// `beside`) up to the cell next to it, facing it, into `plan` (its path, face, target and
// reached; false and `plan` as it was when none is found). Ties go to the goal listed first. A
// free-moving hero (`freeWalk`) keeps to the steps the grid links for a body moving freely: a
// cell it may stand on by the cells but not fit on beside a wall holds no such link, and a walk
// through it would push the hero into the wall for good. Only where no linked walk reaches a goal
// does it walk the cells.
bool AutoPlayNearestWalk(Cell* start, const std::vector<const Cell*>& goals, bool beside, AutoPlayPlan& plan,
                         bool freeWalk);

// The step from `here` that closes the wider gap to the plan's target (along its row or column,
// once on it), where that cell is free and the walk beside the target from it is no longer than
// the plan's; else the plan's own first step. (A walk whose first step crosses the enemy's line
// as the enemy steps across the hero's never comes within a shot.)
const Cell* AutoPlayStepAcross(DataModel& grid, Cell* here, const AutoPlayPlan& plan);

// The plan from the hero's cell `here`, passing over the chests on the cells in `skippedChests`;
// false (goal None) when nothing is left to go for; the bags on the cells in `skippedBags` too.
// A free-moving hero (`freeWalk`, scheme eight) walks the grid's links for free movement where
// they reach the goal.
// The ground a blow telegraphed by a caster at `caster` facing `forward` sweeps: the line of
// cells before it, `reach` long. A hero at `hero` standing on it steps a cell and a half sideways,
// first to the side it already leans to; both ways out (nearest first), or none for a hero off
// that line (behind the caster, beside the line or beyond its reach).
std::optional<std::array<engine::Vec3, 2>> AutoPlayWaysOutOfTheLine(engine::Vec3 caster, engine::Vec3 forward,
                                                                    engine::Vec3 hero, float reach);

bool PlanAutoPlayGoal(Cell* here, AutoPlayPlan& plan, const std::vector<const Cell*>& skippedChests = {},
                      const std::vector<const Cell*>& skippedBags = {}, bool freeWalk = false);

}  // namespace game
