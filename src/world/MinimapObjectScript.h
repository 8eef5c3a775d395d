#pragma once
// The minimap marker of one grid cell. So far the state the grid's minimap model drives: reveal,
// boundary walls and hint distances (in the main-path colours when the hint lies ahead on the
// main path). Drawing joins it with the minimap views.
#include "dungeon/Cell.h"
#include "engine/Engine.h"

namespace game {

class MinimapObjectScript : public engine::Component {
 public:
  static constexpr engine::Color MINIMAP_MAIN_PATH_FIRST_HINT_COLOR{0.4f, 0.86f, 0.36f, 1.0f};

  Cell* cell = nullptr;  // the grid's own cell
  bool visible = false;
  bool isWall = false;
  bool hidden = false;
  bool revealedFromStart = false;
  // What the marker shows (visible for testing): the hint distance (0 none), whether in the
  // main-path colours, and whether a wall shows as revealed boundary.
  int shownHintDistance = 0;
  bool shownAhead = false;
  bool boundaryShown = false;

  void BindToCell(Cell* gridCell) { cell = gridCell; }
  // The reveal state stored on the cell before the marker existed.
  void ApplyStoredMinimapState();
  void ClearMinimapHint();
  // Colours an unrevealed floor marker for distance 1 or 2.
  void SetMinimapHint(int distance);
  // Re-applies the hint distance stored on the cell.
  void RefreshMinimapHint();
  // Shows a wall as revealed boundary (not hidden ones, non-walls, cells that block visibility or
  // markers revealed from the start).
  void SetBoundaryVisible();
  // The marker's cell was seen.
  void Reveal();
  // A linked marker hides while its door is closed; a secret door's marker shows as wall until
  // the door opens.
  void SetHidden(bool value) { hidden = value; }
  void SwitchToWall() { isWall = true; }
  void SwitchToFloor() { isWall = false; }
};

}  // namespace game
