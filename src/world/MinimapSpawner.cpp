#include "world/MinimapSpawner.h"

#include "world/MinimapObjectScript.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

float Horizontal(engine::Vec3 a, engine::Vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

void MinimapSpawner::StartFrameBudget() {
  const int frame = engine::Runtime::Current().frameCount();
  if (frame != budgetFrame_) {
    budgetFrame_ = frame;
    budgetUsed_ = 0.0;
  }
}

double MinimapSpawner::GetSharedStartupBudgetSecondsRemaining() {
  StartFrameBudget();
  return std::max(0.0, SHARED_STARTUP_BUDGET_SECONDS - budgetUsed_);
}

void MinimapSpawner::RecordSharedStartupWork(double seconds) {
  StartFrameBudget();
  budgetUsed_ = std::min(SHARED_STARTUP_BUDGET_SECONDS, budgetUsed_ + std::max(0.0, seconds));
}

void MinimapSpawner::SetStartupWorkPaused(bool paused) {
  const bool resumed = startupWorkPaused && !paused;
  startupWorkPaused = paused;
  if (resumed) ++visibilityRefreshes;
}

void MinimapSpawner::SetBackgroundStartupMarkersActive(bool active) {
  const bool ended = backgroundStartupMarkersActive && !active;
  backgroundStartupMarkersActive = active;
  if (ended) ++visibilityRefreshes;
}

void MinimapSpawner::NotifyTileMinimapStartupComplete(int /*tileNumber*/) {
  // The hero's tile and its neighbours are not tracked here yet: every ready tile refreshes.
  ++visibilityRefreshes;
}

void MinimapSpawner::Add(int tileNumber, MinimapObjectScript* marker) {
  if (marker) tileMarkers_[tileNumber].emplace_back(marker);
}

void MinimapSpawner::EnableScripts(int tileNumber, bool enable) {
  if (auto it = tileMarkers_.find(tileNumber); it != tileMarkers_.end())
    for (const auto& marker : it->second)
      if (MinimapObjectScript* m = marker.Get()) m->SetEnabled(enable);
  ++visibilityRefreshes;
}

bool MinimapSpawner::IsExitPosition(engine::Vec3 position) const {
  if (!exitCell) return false;
  return Horizontal(position, exitMarkerPositionKnown ? exitMarkerPosition : exitCell->position) <= MARKER_NEAR_DISTANCE;
}

bool MinimapSpawner::IsPersistentEntryPosition(engine::Vec3 position) const {
  if (!entryCell) return false;
  if (entryMarkerPositionKnown) return Horizontal(position, entryMarkerPosition) <= 0.5f;
  return Horizontal(position, entryCell->position) <= MARKER_NEAR_DISTANCE;
}

bool MinimapSpawner::IsPersistentEntrySourcePosition(engine::Vec3 position) const {
  return entryCell && Horizontal(position, entryCell->position) <= MARKER_NEAR_DISTANCE;
}

void MinimapSpawner::UpdateExitMarkerTransform(engine::Vec3 position, engine::Quat /*rotation*/) {
  if (!exitCell || !stairsDown) return;
  exitMarkerPosition = {position.x, stairsDown->transform().position().y, position.z};
  exitMarkerPositionKnown = true;
}

void MinimapSpawner::UpdatePersistentEntryMarkerTransform(engine::Vec3 position, engine::Quat /*rotation*/) {
  if (!entryCell || !stairsUp) return;
  entryMarkerPosition = {position.x, stairsUp->transform().position().y, position.z};
  entryMarkerPositionKnown = true;
}

}  // namespace game
