/*
 * Markers go from off, through hint colours, to revealed, and the lasting state sits in the cell
 * rather than in the marker. Start binds a marker to its cell and tile and then draws what the
 * cell already records. Later reveals come through the sight test or the boundary call, which
 * record the reveal in the cell and then remove the component, leaving the renderers on. `hidden`
 * overrides the other states, and lifting it derives the state from the cell again. Two further
 * components keep icons upright under a turning map and colour a character's dot by its combat
 * state.
 */
#include "world/MinimapObjectScript.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "dungeon/DungeonTheme.h"
#include "dungeon/LevelManager.h"
#include "dungeon/TileInfo.h"
#include "player/PlayerController.h"
#include "session/GameData.h"
#include "types/CustomConstants.h"
#include "world/MiniMapScript.h"
#include "world/MinimapSpawner.h"

namespace game {

namespace {

DataModel* Grid() { return DataModel::IsInstanceSet() ? &DataModel::Instance() : nullptr; }

bool IsRevealAll() {
  return (GameData::IsInstanceSet() && GameData::Instance().revealMinimap) || LevelManager::InCity();
}

}  // namespace

void MinimapObjectScript::Start() {
  player = CharacterManager::GetPlayerCharacter();
  meshRenderers.clear();
  for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>(false)) meshRenderers.emplace_back(r);
  MinimapSpawner* spawner = LevelManager::GetMinimapSpawner();
  const engine::Vec3 position = transform().position();
  TileInfo* tile = LevelManager::GetTileByPos(position);
  // A cell bound at runtime is kept as it is. Otherwise the first lookup ignores height and the
  // second uses the full position; if both fail, only an `isOther` marker loses the cell it had.
  if (DataModel* grid = Grid(); grid && !cellWasBoundAtRuntime) {
    Cell* found = grid->GetCellAtPosition({position.x, 0.0f, position.z});
    if (!found) found = grid->GetCellAtPositionForInitable(position);
    if (found)
      cell = found;
    else if (isOther)
      cell = nullptr;
  }
  // This check comes before the marker is entered in its cell, so the cell is not left pointing at
  // a destroyed marker. Deactivating first takes the object out of view even if destruction is
  // carried out later.
  if (IsExitMarker() && !persistentEndpointMarker && spawner && spawner->ShouldSuppressExitMarker(this)) {
    sceneObject().SetActive(false);
    engine::Runtime::Current().Destroy(&sceneObject());
    return;
  }
  if ((isFloor || isWall) && cell) {
    if (DataModel* grid = Grid())
      grid->SetCellMinimapObject(cell, this);
    cell->minimapObject = this;
  }
  // Endpoint markers stop here: they are not added to the spawner's tile list and take no part in
  // the sight test.
  if (persistentEndpointMarker) {
    ApplyStoredMinimapState();
    return;
  }
  if (IsEntryMarker() && spawner &&
      (spawner->IsPersistentEntryCell(cell) || spawner->IsPersistentEntryPosition(position) ||
       spawner->IsPersistentEntrySourcePosition(position))) {
    sceneObject().SetActive(false);
    engine::Runtime::Current().Destroy(&sceneObject());
    return;
  }
  if (tile && spawner) {
    // The sight test compares this number with the hero's tile and its neighbours, so it has to be
    // set before the marker can be revealed by sight.
    tileNumber = tile->tileNumber;
    spawner->Add(tileNumber, this);
  }
  // Comes last because it needs the renderers and the cell found above.
  ApplyStoredMinimapState();
}

bool MinimapObjectScript::IsEntryMarker() const {
  return sceneObject().GetName().find("MinimapEntryDoor") != std::string::npos;
}

bool MinimapObjectScript::IsExitMarker() const {
  return sceneObject().GetName().find("MinimapExitDoor") != std::string::npos;
}

void MinimapObjectScript::EnableRenderers(bool flag) {
  // `hidden` wins over both other flags, and `startRevealed` wins over a request to switch off.
  const bool on = (flag || startRevealed) && !hidden;
  for (auto& ref : meshRenderers)
    if (engine::MeshRenderer* r = ref.Get())
      if (r->enabled() != on) r->SetEnabled(on);
}

void MinimapObjectScript::ShowVisible() {
  visible = true;
  // The hint's property block has to go, or the revealed marker would keep the hint colour instead
  // of its material's own.
  ClearMinimapHint();
  EnableRenderers(true);
  if (LevelManager::IsInstanceSet()) LevelManager::Instance().ReparentMinimapObjects(&transform());
}

void MinimapObjectScript::RemoveComponent() {
  // A revealed marker stays shown for the rest of the level and takes part in no later work.
  engine::Runtime::Current().Destroy(this);
}

// ---- Stored state ----

void MinimapObjectScript::ApplyStoredMinimapState() {
  // The order of the checks is the order of precedence: hidden, endpoint, revealed boundary wall,
  // reveal-all, revealed from the start, revealed cell, hint, and finally off.
  if (hidden) {
    visible = false;
    ClearMinimapHint();
    EnableRenderers(false);
    return;
  }
  if (persistentEndpointMarker) {
    visible = true;
    ClearMinimapHint();
    EnableRenderers(true);
    return;
  }
  if (isWall && cell && cell->minimapBoundaryRevealed && !cell->blockVisibility) return ShowVisible();
  if (IsRevealAll()) {
    // The reveal is recorded in the cell too, so the marker still counts as revealed if its state
    // is applied again after reveal-all has ended.
    if (cell)
      if (DataModel* grid = Grid()) grid->MarkMinimapCellRevealed(cell, false);
    return ShowVisible();
  }
  if (startRevealed) return ShowVisible();
  if (cell && cell->minimapRevealed) return ShowVisible();
  // Must be cleared before the hint is set, since SetMinimapHint ignores a marker that is visible.
  visible = false;
  if (cell && cell->walkable && !cell->blockVisibility && isFloor && cell->minimapHintDistance != 0) {
    SetMinimapHint(cell->minimapHintDistance);
    return;
  }
  ClearMinimapHint();
  EnableRenderers(false);
}

// ---- Sight ----

bool MinimapObjectScript::TryRevealFromMinimapRefresh(engine::Vec3 heroCellPosition, engine::Vec3 heroForward,
                                                      const TileInfo* heroTile, int layerMask,
                                                      std::vector<engine::RaycastHit>* buffer) {
  // The cheap tests run first, so a ray is cast only for an unrevealed marker on the hero's tile
  // or a neighbouring one and within range.
  if (hidden || visible || persistentEndpointMarker || !enabled() || !sceneObject().activeInHierarchy() || !cell ||
      !heroTile)
    return false;
  if ((!isFloor && !isOther) || cell->blockVisibility) return false;
  const auto& near = heroTile->neighbourTiles;
  if (tileNumber != heroTile->tileNumber && std::find(near.begin(), near.end(), tileNumber) == near.end())
    return false;
  // Measuring from a point ahead of the hero lets the view reach further forward than back. The
  // ray itself starts at the unshifted cell position, and CanSee applies the same range from
  // there, so both distances must fit.
  const engine::Vec3 eye = heroCellPosition + heroForward * PLAYER_EYES_MOVED_FORWARD;
  if (engine::Vec3::Distance(transform().position(), eye) > FORWARD_VISIBILITY) return false;
  if (!CanSee(heroCellPosition, layerMask, buffer)) return false;
  SetVisible(true);
  return true;
}

bool MinimapObjectScript::CanSee(engine::Vec3 p, int layerMask, std::vector<engine::RaycastHit>* buffer) const {
  if (startRevealed) return true;
  const engine::Vec3 m = transform().position();
  // Height is left out and the ray runs level at SIGHT_RAY_HEIGHT, so the marker's own height does
  // not affect what blocks it.
  const engine::Vec3 d{m.x - p.x, 0.0f, m.z - p.z};
  const float distance = d.Magnitude();
  if (distance > FORWARD_VISIBILITY) return false;
  if (distance <= 0.00001f) return true;  // no ray to cast: the marker stands where the hero looks from
  const engine::Vec3 direction = d / distance;
  const engine::Vec3 origin{p.x, SIGHT_RAY_HEIGHT, p.z};
  // For a plain floor marker a single hit anywhere before it blocks the view.
  if (isFloor && !isOther) return !engine::Physics::Raycast(origin, direction, distance, layerMask);
  if (!buffer || buffer->empty()) return false;
  const int hits = engine::Physics::RaycastNonAlloc(origin, direction, *buffer, distance, layerMask);
  // A full buffer may have left hits out, so it counts as blocked: with room for 8, a result of 8
  // fails while 7 are checked one by one.
  if (hits >= static_cast<int>(buffer->size())) return false;
  const engine::Vec3 target{m.x, SIGHT_RAY_HEIGHT, m.z};
  // An `isOther` marker may have a collider standing at its own place, so hits close to it are
  // accepted; one hit further away blocks the view. No hits at all means it is seen.
  for (int i = 0; i < hits; ++i)
    if (((*buffer)[static_cast<std::size_t>(i)].point - target).SqrMagnitude() >= OTHER_HIT_NEAR_SQUARED) return false;
  return true;
}

void MinimapObjectScript::SetVisible(bool flag) {
  // Works in one direction only: false is ignored, and taking a marker off the map goes through
  // SetHidden.
  if (!flag || hidden || persistentEndpointMarker) return;
  visible = true;
  if (cell)
    if (DataModel* grid = Grid())
      grid->MarkMinimapCellRevealed(cell, isFloor && cell->walkable && !cell->blockVisibility);
  ShowVisible();
  // Must come last, as it destroys this component; the renderers stay on without it.
  RemoveComponent();
}

// ---- Hints ----

void MinimapObjectScript::SetMinimapHint(int distance) {
  if (visible || hidden || persistentEndpointMarker || distance == 0 || !isFloor || meshRenderers.empty()) return;
  DataModel* grid = Grid();
  const bool ahead = grid && cell && grid->IsMinimapHintAheadOnMainPath(cell);
  // Registered before the early return below, so it happens even when neither the distance nor the
  // colour changes.
  if (ahead) grid->RegisterMinimapAheadHint(this);
  if (distance == minimapHintDistance && ahead == minimapHintAhead) return;
  minimapHintDistance = distance;
  minimapHintAhead = ahead;
  hasHintPropertyBlock = true;
  // Distance 1 takes the first hint colour and any other distance the second, each with its own
  // variant for a cell ahead on the main path.
  const engine::Color color = distance == 1 ? (ahead ? MINIMAP_MAIN_PATH_FIRST_HINT_COLOR : MINIMAP_FIRST_HINT_COLOR)
                                            : (ahead ? MINIMAP_MAIN_PATH_SECOND_HINT_COLOR : MINIMAP_SECOND_HINT_COLOR);
  for (auto& ref : meshRenderers) {
    engine::MeshRenderer* r = ref.Get();
    const engine::MaterialPtr material = r ? r->sharedMaterial() : nullptr;
    if (!material) continue;
    // The block is shared by the loop, so a colour set for the previous renderer's material must
    // not carry over. Using a block leaves the shared material, and other markers drawn with it,
    // unchanged.
    minimapHintPropertyBlock.Clear();
    if (material->HasProperty(BASE_COLOR_PROPERTY_ID)) minimapHintPropertyBlock.SetColor(BASE_COLOR_PROPERTY_ID, color);
    if (material->HasProperty(COLOR_PROPERTY_ID)) minimapHintPropertyBlock.SetColor(COLOR_PROPERTY_ID, color);
    r->SetPropertyBlock(&minimapHintPropertyBlock);
    r->SetEnabled(true);
  }
}

void MinimapObjectScript::ClearMinimapHint() {
  // Reset even when there is no block to remove; otherwise SetMinimapHint would take the same hint
  // as already drawn and skip it. The renderers are not switched off here, which is left to the
  // caller.
  minimapHintDistance = 0;
  minimapHintAhead = false;
  if (meshRenderers.empty() || !hasHintPropertyBlock) return;
  for (auto& ref : meshRenderers)
    if (engine::MeshRenderer* r = ref.Get()) r->SetPropertyBlock(nullptr);
}

void MinimapObjectScript::RefreshMinimapHint() {
  // The distance may be the same while the cell's place on the main path has changed, and
  // SetMinimapHint recolours for that as well. A distance of 0 does not clear an existing hint.
  if (cell && cell->minimapHintDistance != 0) SetMinimapHint(cell->minimapHintDistance);
}

void MinimapObjectScript::SetBoundaryVisible() {
  if (startRevealed || hidden || !isWall || !cell || cell->blockVisibility) return;
  // Kept in the cell so that ApplyStoredMinimapState shows the wall again if its state is applied
  // anew.
  cell->minimapBoundaryRevealed = true;
  boundaryShown = true;
  ShowVisible();
  RemoveComponent();
}

// ---- Secret doors ----

void MinimapObjectScript::SetHidden(bool flag) {
  // Set before the branches because ApplyStoredMinimapState and EnableRenderers both read it.
  // Unhiding does not bring back the old `visible` value but works it out from the cell.
  hidden = flag;
  if (flag) {
    visible = false;
    ClearMinimapHint();
    EnableRenderers(false);
  } else {
    ApplyStoredMinimapState();
  }
}

namespace {

void SwitchMaterial(MinimapObjectScript& marker, bool wall) {
  engine::MeshRenderer* r = marker.GetComponent<engine::MeshRenderer>();
  const DungeonTheme* theme = LevelManager::IsInstanceSet() ? LevelManager::Instance().GetCurrentTheme() : nullptr;
  if (r && r->sharedMaterial() && theme)
    if (engine::MaterialPtr m = wall ? theme->wall : theme->floor) r->SetSharedMaterial(m);
  // The refresh is requested even if no material could be swapped, because the marker's kind has
  // changed. The callers set the kind flags first, so the refresh finds the new ones.
  if (PlayerCharacter* hero = CharacterManager::GetPlayerCharacter())
    if (PlayerController* controller = hero->Controller()) controller->TriggerMinimapRefresh();
}

}  // namespace

void MinimapObjectScript::SwitchToWall() {
  if (isWall) return;
  isWall = true;
  isFloor = isOther = false;
  SwitchMaterial(*this, true);
}

void MinimapObjectScript::SwitchToFloor() {
  if (isFloor) return;
  isFloor = true;
  isWall = isOther = false;
  SwitchMaterial(*this, false);
}

// ---- Upright icons ----

namespace {

bool NearlyEqual(float a, float b) {
  // The tolerance grows with the values, about 0.00009 at 90 degrees. The tiny floor matters at
  // zero: the comparison is strict, so 0 and 0 would not count as equal with a tolerance of 0.
  const float tolerance = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                   8.0f * std::numeric_limits<float>::denorm_min());
  return std::fabs(a - b) < tolerance;
}

}  // namespace

void MinimapRotateNorth::Start() {
  uprightRotation = engine::Quat::LookRotation(north, engine::Vec3::up());
  transform().SetRotation(uprightRotation);
  if (unparent) transform().SetParent(nullptr, true);
}

void MinimapRotateNorth::LateUpdate() {
  // With both constants off, an icon of this kind keeps the rotation Start gave it.
  if (rotateOnlyAtStart && !CustomConstants::SCHEME_EIGHT_ROTATING_MINIMAP &&
      !CustomConstants::SCHEMES_1_TO_6_ROTATING_MINIMAP)
    return;
  const float yaw = MiniMapScript::GetGameplayMinimapYaw();
  if (rotateOnlyAtStart) {
    // Such an icon is written to only when the yaw changes, while the others are set again each
    // frame and so stay upright even if a parent turns.
    if (NearlyEqual(yaw, appliedYaw)) return;
  } else {
    uprightRotation = engine::Quat::LookRotation(north, engine::Vec3::up());
  }
  appliedYaw = yaw;
  // The upright rotation is applied first and the yaw then turns it about the world's up axis,
  // matching the camera, so the icon stays upright in the picture.
  transform().SetRotation(engine::Quat::AngleAxis(yaw, engine::Vec3::up()) * uprightRotation);
}

// ---- Combat dots ----

void CharacterCombatMinimapMarker::Start() {
  engine::Transform* parent = transform().parent();
  character = parent ? parent->sceneObject().GetComponent<CustomCharacter>() : nullptr;
  mesh = GetComponent<engine::MeshRenderer>();
  if (CustomCharacter* c = character.Get()) {
    // The dot keeps its own colours: the body's hit tint, which takes every renderer under the
    // character, leaves it out.
    if (CharacterModel* model = c->model.Get(); model && mesh)
      std::erase_if(model->renderers, [this](const engine::Ref<engine::Renderer>& r) { return r.Get() == mesh.Get(); });
    // The callbacks capture `this`, so they are registered under it as owner and OnDestroy removes
    // them; otherwise the character could call into a destroyed marker.
    c->OnCombatStateChange.Add([this](CustomCharacter*) { OnChange(); }, this);
    c->OnStateChange.Add([this](CustomCharacter*) { OnChange(); }, this);
  }
  // The events report only changes, so the state the character already has must be applied once
  // here.
  OnChange();
  const engine::Vec3 p = transform().position();
  transform().SetPosition({p.x, heightPosition, p.z});
}

void CharacterCombatMinimapMarker::OnDestroy() {
  // If the character is gone first, there is nothing left to unsubscribe from.
  if (CustomCharacter* c = character.Get()) {
    c->OnCombatStateChange.RemoveOwner(this);
    c->OnStateChange.RemoveOwner(this);
  }
}

void CharacterCombatMinimapMarker::OnChange() {
  engine::MeshRenderer* renderer = mesh.Get();
  if (!renderer) return;
  const CustomCharacter* c = character.Get();
  // Without a character the dot has nothing to show.
  const bool shown = c && c->isAlive && (c->inCombat || c->friendly || c->confused);
  if (!shown) {
    if (renderer->enabled()) renderer->SetEnabled(false);
    return;
  }
  if (!renderer->enabled()) renderer->SetEnabled(true);
  // Confusion overrides hostility: a confused enemy shows in the friendly colour, in or out of
  // combat, while an ordinary enemy shows only during combat.
  const engine::Color color = c->friendly || c->confused ? friendlyColor : enemyColor;
  if (engine::MaterialPtr m = renderer->material(); m && m->color() != color) m->SetColor(color);
}

}  // namespace game
