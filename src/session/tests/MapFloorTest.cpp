// The minimap and the full map on a generated floor, as the gameplay scene builds them: the level
// builder copies the spawner's marker templates for the floor's cells and parts, the cells the
// hero sees are revealed as he walks, and the minimap's picture opens the sheet's map tab, whose
// camera then draws the whole floor north up until the sheet closes.
#include <gtest/gtest.h>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/Cell.h"
#include "dungeon/DataModel.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameManager.h"
#include "session/tests/NewHeroVisit.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/sheet/UISwitchMenu.h"
#include "world/MapScript.h"
#include "world/MiniMapScript.h"
#include "world/MinimapObjectScript.h"
#include "world/MinimapSpawner.h"

namespace {

constexpr float kDelta = session_test::NewHeroVisit::kDelta;

int RevealedCells() {
  int n = 0;
  for (const auto& column : game::DataModel::Instance().data)
    for (const auto& cell : column)
      if (cell && cell->minimapRevealed) ++n;
  return n;
}

int CellsWithMarkers() {
  int n = 0;
  for (const auto& column : game::DataModel::Instance().data)
    for (const auto& cell : column)
      if (cell && cell->walkable && cell->minimapObject) ++n;
  return n;
}

const game::Cell* HeroCell() {
  const game::PlayerCharacter* hero = game::CharacterManager::GetPlayerCharacter();
  return hero ? game::DataModel::Instance().GetCellAtPosition(hero->transform().position()) : nullptr;
}

struct MapFloor : session_test::NewHeroVisit {
  ~MapFloor() { game::AutoTestVirtualActions::Disable(); }
  bool PlayFloorOne() {
    return Play(game::CustomLocation::DUNGEON, game::DungeonFloor::MINES_1, game::Difficulty::NORMAL, 60);
  }
};

TEST(MapFloorTest, TheBuiltFloorHasMarkersAndWalkingRevealsMoreOfIt) {
  MapFloor visit;
  ASSERT_TRUE(visit.PlayFloorOne());
  engine::Runtime& rt = visit.rt;
  ASSERT_EQ(rt.FindAll<game::MinimapSpawner>().size(), 1u);
  // Markers for the floor's walkable cells, beyond the hero's own tile.
  EXPECT_GT(CellsWithMarkers(), 50);
  EXPECT_GT(rt.FindAll<game::MinimapObjectScript>(true).size(), 50u);
  const game::MinimapSpawner& spawner = *rt.FindAll<game::MinimapSpawner>().front();
  EXPECT_NE(spawner.persistentEntryMarker.Get(), nullptr) << "the way in is marked";
  const game::Cell* start = HeroCell();
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->minimapRevealed) << "the hero's own cell is seen at once";
  const int seenAtStart = RevealedCells();
  EXPECT_GT(seenAtStart, 0);

  // Walks ahead for four seconds, turning when stopped, under the virtual input source.
  game::AutoTestVirtualActions::Enable();
  game::AutoTestVirtualActions::SetAxis(game::PlayerControls::ACTION_MOVE_VERTICAL, 1.0f);
  const engine::Vec3 from = game::CharacterManager::GetPlayerCharacter()->transform().position();
  rt.StepFrames(200, kDelta);
  game::AutoTestVirtualActions::SetAxis(game::PlayerControls::ACTION_MOVE_VERTICAL, 0.0f);
  rt.StepFrames(30, kDelta);
  const engine::Vec3 to = game::CharacterManager::GetPlayerCharacter()->transform().position();
  ASSERT_GT((to - from).Magnitude(), 2.0f) << "the hero walked";
  EXPECT_GT(RevealedCells(), seenAtStart);
  const game::Cell* reached = HeroCell();
  ASSERT_NE(reached, nullptr);
  EXPECT_TRUE(reached->minimapRevealed);
}

TEST(MapFloorTest, TheMinimapPictureOpensTheFullMapUntilTheSheetCloses) {
  MapFloor visit;
  ASSERT_TRUE(visit.PlayFloorOne());
  engine::Runtime& rt = visit.rt;
  engine::SceneObject* picture = rt.FindByName("Minimap");
  ASSERT_NE(picture, nullptr);
  game::MiniMapScript* minimap = rt.FindFirst<game::MiniMapScript>();
  ASSERT_NE(minimap, nullptr);
  engine::Camera* camera = minimap->minimapCamera.Get();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(picture->GetComponent<engine::ui::RawImage>()->renderTexture, minimap->gameplayRenderTexture);
  EXPECT_EQ(camera->targetTexture, minimap->gameplayRenderTexture);
  const engine::Vec3 hero = game::CharacterManager::GetPlayerCharacter()->transform().position();
  EXPECT_NEAR(camera->transform().position().x, hero.x, 1e-3f) << "over the hero";
  EXPECT_NEAR(camera->transform().position().z, hero.z, 1e-3f);

  picture->GetComponent<engine::ui::Button>()->onClick.Raise();
  rt.StepFrames(5, kDelta);
  EXPECT_TRUE(game::GameManager::IsGamePaused());
  game::MapScript* map = rt.FindFirst<game::MapScript>();
  ASSERT_NE(map, nullptr) << "the full map is up on the map tab";
  EXPECT_EQ(camera->targetTexture, minimap->menuMapRenderTexture);
  EXPECT_EQ(map->miniRender->sceneObject().GetComponent<engine::ui::RawImage>()->renderTexture,
            minimap->menuMapRenderTexture);
  EXPECT_FALSE(map->zoomCameraSizes.empty());
  engine::Vec2 at;
  ASSERT_TRUE(minimap->TryGetMenuMapNormalizedPositionForPlayer(at));
  EXPECT_GE(at.x, 0.0f);
  EXPECT_LE(at.x, 1.0f);
  EXPECT_GE(at.y, 0.0f);
  EXPECT_LE(at.y, 1.0f);

  game::GuiManager::Instance().characterTabs->HidePanels();
  rt.StepFrames(10, kDelta);
  EXPECT_FALSE(game::GameManager::IsGamePaused());
  EXPECT_EQ(camera->targetTexture, minimap->gameplayRenderTexture);
}

}  // namespace
