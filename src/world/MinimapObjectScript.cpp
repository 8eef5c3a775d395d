#include "world/MinimapObjectScript.h"

#include "dungeon/DataModel.h"

namespace game {

void MinimapObjectScript::ApplyStoredMinimapState() {
  if (!cell) return;
  if (cell->minimapRevealed) visible = true;
  if (cell->minimapBoundaryRevealed) SetBoundaryVisible();
  RefreshMinimapHint();
}

void MinimapObjectScript::ClearMinimapHint() {
  shownHintDistance = 0;
  shownAhead = false;
}

void MinimapObjectScript::SetMinimapHint(int distance) {
  if (!cell || isWall || cell->minimapRevealed || (distance != 1 && distance != 2)) {
    ClearMinimapHint();
    return;
  }
  shownHintDistance = distance;
  shownAhead = DataModel::IsInstanceSet() && DataModel::Instance().IsMinimapHintAheadOnMainPath(cell);
  if (shownAhead) DataModel::Instance().RegisterMinimapAheadHint(this);
}

void MinimapObjectScript::RefreshMinimapHint() {
  if (cell && cell->minimapHintDistance > 0)
    SetMinimapHint(cell->minimapHintDistance);
  else
    ClearMinimapHint();
}

void MinimapObjectScript::SetBoundaryVisible() {
  if (revealedFromStart || hidden || !isWall || (cell && cell->blockVisibility)) return;
  boundaryShown = true;
  visible = true;
}

void MinimapObjectScript::Reveal() {
  if (cell && DataModel::IsInstanceSet()) DataModel::Instance().MarkMinimapCellRevealed(cell, true);
  visible = true;
}

}  // namespace game
