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

// The grid is walked column by column and its empty entries are skipped. Walkable and unwalkable
// cells both count, so the number is useful as a before and after comparison rather than as a
// share of the floor.
int RevealedCells() {
  int n = 0;
  for (const auto& column : game::DataModel::Instance().data)
    for (const auto& cell : column)
      if (cell && cell->minimapRevealed) ++n;
  return n;
}

// Unlike the revealed count, this one takes walkable cells only, so a marker on another kind of
// cell does not raise it.
int CellsWithMarkers() {
  int n = 0;
  for (const auto& column : game::DataModel::Instance().data)
    for (const auto& cell : column)
      if (cell && cell->walkable && cell->minimapObject) ++n;
  return n;
}

// Null when there is no hero, so callers assert on the result before they read the cell.
const game::Cell* HeroCell() {
  const game::PlayerCharacter* hero = game::CharacterManager::GetPlayerCharacter();
  return hero ? game::DataModel::Instance().GetCellAtPosition(hero->transform().position()) : nullptr;
}

struct MapFloor : session_test::NewHeroVisit {
  // The virtual input is switched through static calls and would outlast this object. Switching it
  // off in the destructor also covers a test that a failed ASSERT ends early, so a held axis
  // cannot leak into the next test.
  ~MapFloor() { game::AutoTestVirtualActions::Disable(); }
  bool PlayFloorOne() {
    return Play(game::CustomLocation::DUNGEON, game::DungeonFloor::MINES_1, game::Difficulty::NORMAL, 60);
  }
};

TEST(MapFloorTest, TheBuiltFloorHasMarkersAndWalkingRevealsMoreOfIt) {
  MapFloor visit;
  ASSERT_TRUE(visit.PlayFloorOne());
  engine::Runtime& rt = visit.rt;
  // Fatal, because the spawner is taken below with front(), which needs a non-empty list.
  ASSERT_EQ(rt.FindAll<game::MinimapSpawner>().size(), 1u);
  // Markers for the floor's walkable cells, beyond the hero's own tile.
  EXPECT_GT(CellsWithMarkers(), 50);
  EXPECT_GT(rt.FindAll<game::MinimapObjectScript>(true).size(), 50u);
  const game::MinimapSpawner& spawner = *rt.FindAll<game::MinimapSpawner>().front();
  EXPECT_NE(spawner.persistentEntryMarker.Get(), nullptr) << "the way in is marked";
  const game::Cell* start = HeroCell();
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->minimapRevealed) << "the hero's own cell is seen at once";
  // Taken before any walking, as the later count must be strictly greater than this one.
  const int seenAtStart = RevealedCells();
  EXPECT_GT(seenAtStart, 0);

  // Walks ahead for four seconds, turning when stopped, under the virtual input source.
  game::AutoTestVirtualActions::Enable();
  game::AutoTestVirtualActions::SetAxis(game::PlayerControls::ACTION_MOVE_VERTICAL, 1.0f);
  // The hero is used without a null check because the start cell, asserted above, is only non-null
  // when there is a hero.
  const engine::Vec3 from = game::CharacterManager::GetPlayerCharacter()->transform().position();
  rt.StepFrames(200, kDelta);
  // The axis keeps its value until it is set again, so it is released here and the extra frames
  // run without forward input before the end position is read.
  game::AutoTestVirtualActions::SetAxis(game::PlayerControls::ACTION_MOVE_VERTICAL, 0.0f);
  rt.StepFrames(30, kDelta);
  const engine::Vec3 to = game::CharacterManager::GetPlayerCharacter()->transform().position();
  // A hero who stayed put would reveal nothing new, so this stops the test here instead of letting
  // the reveal count fail for a misleading reason.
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
  // This one camera is followed through the whole test: opening and closing the sheet change its
  // target texture, not the camera.
  engine::Camera* camera = minimap->minimapCamera.Get();
  ASSERT_NE(camera, nullptr);
  // The picture and the camera must share one texture, or the minimap would show something other
  // than what the camera draws.
  EXPECT_EQ(picture->GetComponent<engine::ui::RawImage>()->renderTexture, minimap->gameplayRenderTexture);
  EXPECT_EQ(camera->targetTexture, minimap->gameplayRenderTexture);
  const engine::Vec3 hero = game::CharacterManager::GetPlayerCharacter()->transform().position();
  // Only x and z are compared, since the camera's height is its own.
  EXPECT_NEAR(camera->transform().position().x, hero.x, 1e-3f) << "over the hero";
  EXPECT_NEAR(camera->transform().position().z, hero.z, 1e-3f);

  picture->GetComponent<engine::ui::Button>()->onClick.Raise();
  rt.StepFrames(5, kDelta);
  EXPECT_TRUE(game::GameManager::IsGamePaused());
  // Looked up after the click and its frames, as the map is expected once the tab is open.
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

  // The view opens on the hero, its content standing where that scroll position says.
  engine::ui::ScrollRect* scroll = map->sceneObject().GetComponent<engine::ui::ScrollRect>();
  ASSERT_TRUE(scroll && scroll->content && scroll->ViewRect());
  EXPECT_NEAR(scroll->normalizedPosition.x, at.x, 1e-4f);
  EXPECT_NEAR(scroll->normalizedPosition.y, at.y, 1e-4f);
  using engine::ui::RectTransformUtility;
  // The part of the content that does not fit the view. It must be positive on both axes, or the
  // scroll position would not move the content and the placement checks below would prove nothing.
  const engine::Vec2 hidden = scroll->HiddenLength();
  ASSERT_GT(hidden.x, 0.0f);
  ASSERT_GT(hidden.y, 0.0f);
  const engine::Rect content = RectTransformUtility::CanvasRect(*scroll->content);
  const engine::Rect port = RectTransformUtility::CanvasRect(*scroll->ViewRect());
  // A position of 0.25 with 400 units hidden puts the content's left edge 100 units left of the
  // view's.
  EXPECT_NEAR(content.x, port.x - at.x * hidden.x, 0.01f);
  EXPECT_NEAR(content.y, port.y - at.y * hidden.y, 0.01f);
  // Zoomed in, the map pans: a drag across it pulls its content along and the camera pans the
  // other way (pulled to the left, the map shows more of the east).
  for (int i = 0; i < 2; ++i) {
    map->zoomInButton->onClick.Raise();
    rt.StepFrames(2, kDelta);
  }
  // Read again after zooming, because the larger content changes the hidden length.
  const engine::Vec2 from = scroll->normalizedPosition, room = scroll->HiddenLength();
  // Room for twice the 20 pixel pull keeps the drag clear of the ends at a scale factor of 1: from
  // 0.45 with 50 units of room, it ends at 0.45 + 20 / 50 = 0.85.
  ASSERT_GT(room.x, 40.0f) << "zoomed in, the map is larger than its view";
  const engine::Rect before = RectTransformUtility::CanvasRect(*scroll->content);
  const engine::Vec2 middle =
      RectTransformUtility::ScreenPointOf(*scroll->content, {port.x + port.width * 0.5f, port.y + port.height * 0.5f});
  // The pull goes towards the side with more hidden content, so the scroll position moves through
  // the middle instead of stopping at an edge.
  const float pull = from.x < 0.5f ? -20.0f : 20.0f;
  const float cameraBefore = camera->transform().position().x;
  engine::ui::PointerInput& pointer = engine::ui::PointerInput::Current();
  pointer.Down(0, middle);
  // The press gets a frame of its own before the pointer moves, so the two arrive as separate
  // steps of a drag.
  rt.StepFrames(1, kDelta);
  pointer.Move(0, middle + engine::Vec2{pull, 0});
  rt.StepFrames(2, kDelta);
  const engine::Rect pulled = RectTransformUtility::CanvasRect(*scroll->content);
  // The pull is in screen pixels and the rectangles are in canvas units: at a scale factor of 2,
  // -20 pixels move the content by -10 units.
  const float units = pull / RectTransformUtility::ScaleFactorOf(*scroll->content);
  EXPECT_NEAR(pulled.x - before.x, units, 0.01f);
  // The sign flips because content moving left raises the position: from 0.3, -20 units over 100
  // of room give 0.5.
  EXPECT_NEAR(scroll->normalizedPosition.x, from.x - units / room.x, 1e-4f);
  // Comparing two booleans covers both pull directions with one check.
  EXPECT_EQ(camera->transform().position().x > cameraBefore, pull < 0) << "the camera did not pan against the pull";
  // Released where the drag ended, so letting go adds no movement.
  pointer.Up(0, middle + engine::Vec2{pull, 0});
  rt.StepFrames(2, kDelta);

  game::GuiManager::Instance().characterTabs->HidePanels();
  rt.StepFrames(10, kDelta);
  EXPECT_FALSE(game::GameManager::IsGamePaused());
  EXPECT_EQ(camera->targetTexture, minimap->gameplayRenderTexture);
}

}  // namespace
