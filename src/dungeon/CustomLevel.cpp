/*
 * Sets up a level's sky and fog, keeps its interactables and destructibles by cell indices, and
 * runs the opening of its exits. Init does its work once, whether Awake or GetSkybox reaches it
 * first. The registries hold references that are resolved at each lookup, so destroyed components
 * drop out of the results. OpenExitInteractables starts a delay that ends in OpenExitDoors, which
 * raises the finish-floor state and then activates the exit doors.
 */
#include "dungeon/CustomLevel.h"

#include "dungeon/DataModel.h"
#include "dungeon/LevelManager.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "foundation/CustomUtils.h"
#include "session/GameData.h"
#include "ui/screens/GuiManager.h"
#include "world/CustomDestructable.h"
#include "world/CustomInteractable.h"
#include "world/CustomTrigger.h"
#include "world/LevelInteractables.h"

namespace game {

void CustomLevel::Init() {
  // A second pass would draw another random skybox and change the sky in the middle of a level.
  if (initialized) return;
  // With several skyboxes one is drawn, with one it is taken directly, and with an empty list
  // `skybox` keeps the value it already had.
  if (skyboxList.size() > 1) {
    skyboxesRandomList = RandomNonRepeatingList<engine::MaterialPtr>(skyboxList);
    skybox = skyboxesRandomList.RandomItem();
  } else if (skyboxList.size() == 1) {
    skybox = skyboxList.front();
  }
  engine::RenderSettings& render = engine::RenderSettings::Current();
  render.fog = fogEnabled && !(GameData::IsInstanceSet() && GameData::Instance().disableFog);
  render.fogColor = fogColor;
  render.fogMode = engine::FogMode::Exponential;
  initialized = true;
}

int CustomLevel::GetTileCellCount() const {
  // The city is tested first, so it stays at 9 even when it has skyboxes. Elsewhere a non-empty
  // skybox list means outside and gives 15, an empty one gives 9.
  if (location == CustomLocation::CITY) return TILE_CELL_COUNT_CITY;
  return IsOutsideLevel() ? TILE_CELL_COUNT_DUNGEON_OUTSIDE : TILE_CELL_COUNT_DUNGEON_INSIDE;
}

void CustomLevel::OnCreateLevel() {
  for (const auto& trigger : startLevelTriggers)
    if (CustomTrigger* t = trigger.Get()) CustomUtils::ExecuteTrigger(t);
}

void CustomLevel::AddInteractableCell(const Cell& cell, CustomInteractable* interactable) {
  // The registry stores components, so an interactable that is not one is ignored.
  auto* component = dynamic_cast<engine::Component*>(interactable);
  if (!component) return;
  // The order list grows only when the map took a new key. Each key therefore stands in it once
  // and has a map entry, which the `at` lookup in Interactables relies on.
  if (interactables_.try_emplace({cell.dataX, cell.dataY}, component).second)
    interactableOrder_.push_back({cell.dataX, cell.dataY});
}

void CustomLevel::AddDestructableCell(const Cell& cell, engine::Component* destructable) {
  if (destructable) destructables_.try_emplace({cell.dataX, cell.dataY}, destructable);
}

CustomInteractable* CustomLevel::GetInteractableCell(const Cell* cell) const {
  if (!cell) return nullptr;
  auto it = interactables_.find({cell->dataX, cell->dataY});
  // The stored component is cast back to the interactable side of the object. A destroyed
  // component gives null here, just as an unregistered cell does.
  return it == interactables_.end() ? nullptr : dynamic_cast<CustomInteractable*>(it->second.Get());
}

CustomDestructable* CustomLevel::GetDestructableCell(const Cell* cell) const {
  if (!cell) return nullptr;
  auto it = destructables_.find({cell->dataX, cell->dataY});
  return it == destructables_.end() ? nullptr : dynamic_cast<CustomDestructable*>(it->second.Get());
}

namespace {

const Cell* CellAt(engine::Vec3 position, const char* error) {
  // A data model that is not set up counts as no cell, so it logs the same error.
  const Cell* cell = DataModel::IsInstanceSet() ? DataModel::Instance().GetCellAtPosition(position) : nullptr;
  if (!cell) engine::Log::Error(std::string(error) + engine::ToString(position));
  return cell;
}

}  // namespace

CustomInteractable* CustomLevel::GetInteractableCell(engine::Vec3 position) const {
  const Cell* cell = CellAt(position, "Interactable cell not found! ");
  return cell ? GetInteractableCell(cell) : nullptr;
}

CustomDestructable* CustomLevel::GetDestructableCell(engine::Vec3 position) const {
  const Cell* cell = CellAt(position, "Destructable cell not found! ");
  return cell ? GetDestructableCell(cell) : nullptr;
}

std::vector<CustomInteractable*> CustomLevel::Interactables() const {
  std::vector<CustomInteractable*> out;
  for (const Key& key : interactableOrder_)
    if (auto* i = dynamic_cast<CustomInteractable*>(interactables_.at(key).Get())) out.push_back(i);
  return out;
}

void CustomLevel::OpenExitInteractables() {
  // Game time: a paused game does not count down.
  Invoke("OpenExitDoors", OPEN_EXIT_DELAY_SECONDS, [this] { OpenExitDoors(); });
}

void CustomLevel::OpenExitDoors() {
  // Must be set before the next call, because CanShowImportantForFinishFloorButton refuses while
  // it is false.
  if (LevelManager::IsInstanceSet()) LevelManager::Instance().showFinishFloorButton = true;
  ShowImportantForFinishFloorIfReady(true);
  for (CustomInteractable* i : Interactables())
    if (auto* door = dynamic_cast<ExitDoorInteractable*>(i)) door->Activate();
}

std::vector<ExitDoorInteractable*> CustomLevel::OpenedExits() const {
  std::vector<ExitDoorInteractable*> exits;
  for (CustomInteractable* i : Interactables())
    if (auto* exit = dynamic_cast<ExitDoorInteractable*>(i); exit && (exit->activated || exit->shouldOpen))
      exits.push_back(exit);
  return exits;
}

bool CustomLevel::CanShowImportantForFinishFloorButton() const {
  // One chest that is not yet activated holds the marker back. A level without chests passes this
  // test.
  for (CustomInteractable* i : Interactables())
    if (auto* chest = dynamic_cast<ChestInteractable*>(i); chest && !chest->activated) return false;
  if (!LevelManager::IsInstanceSet()) return false;
  const LevelManager& manager = LevelManager::Instance();
  return !manager.importantForFinishFloorShown && manager.showFinishFloorButton;
}

void CustomLevel::ShowImportantForFinishFloorIfReady(bool neutral) {
  if (!CanShowImportantForFinishFloorButton()) return;
  engine::SceneObject* marker =
      GuiManager::IsInstanceSet() ? GuiManager::Instance().importantForFinishFloor.Get() : nullptr;
  if (marker) {
    if (auto* image = marker->GetComponent<engine::ui::Image>())
      image->color = neutral ? engine::Color{0, 0, 0, 1} : engine::Color{1, 1, 1, 1};
    marker->SetActive(true);
  }
  // Set even when there was no marker to show, so later calls stop at the check above. That check
  // also established that the LevelManager instance exists.
  LevelManager::Instance().importantForFinishFloorShown = true;
}

engine::SceneObject* CustomLevel::GetRealtimeSunInstance() {
  // The player light is kept and returned on later calls, so the pair of lights is not made again
  // while it exists. Without a template the result is null.
  if (playerSunInstance || !realtimeSun) return playerSunInstance.Get();
  engine::Runtime& rt = engine::Runtime::Current();
  // Turns the layer index into a mask bit: index 8 would give 256. The player copy lights that
  // layer alone, while the enemy copy keeps the template's mask minus that bit, so no layer is lit
  // by both.
  const int playerLight = 1 << engine::LayerMask::NameToLayer(PLAYER_LIGHT_LAYER);
  engine::SceneObject& player = rt.Instantiate(*realtimeSun.Get());
  player.transform().SetParent(nullptr);
  player.SetName("RealtimeSunPlayerLight");
  if (auto* light = player.GetComponent<engine::Light>()) light->cullingMask = playerLight;
  playerSunInstance = &player;
  engine::SceneObject& enemy = rt.Instantiate(*realtimeSun.Get());
  enemy.transform().SetParent(nullptr);
  enemy.SetName("RealtimeSunEnemyLight");
  if (auto* light = enemy.GetComponent<engine::Light>()) light->cullingMask &= ~playerLight;
  return &player;
}

engine::MaterialPtr CustomLevel::GetSkybox() {
  Init();
  return skybox;
}

}  // namespace game
