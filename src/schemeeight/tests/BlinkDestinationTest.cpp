// The free-movement blink under scheme 8: the cell search keeps cells up to three steps away
// within 45 degrees of the aim and tries the farthest, then the straightest, then the farther;
// a three-step winner is pushed out along its line up to 6 m; without the search the straight
// line stops 0.02 short of the first wall and steps back 0.25 at a time; a performed blink moves
// the hero, faces it along the jump and hands control back a frame later.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/WardenCharacter.h"
#include "dungeon/DungeonCreator.h"
#include "dungeon/DungeonTileFactory.h"
#include "dungeon/LevelManager.h"
#include "dungeon/TileInfo.h"
#include "combat/tests/ClassTestLevel.h"
#include "combat/tests/HitZones.h"
#include "engine/render/Camera.h"
#include "player/PlayerController.h"
#include "schemeeight/tests/FacingTestLevel.h"
#include "schemeeight/SchemeEightBlinkSearch.h"
#include "types/Layers.h"
#include "types/ScopedConstantOverride.h"

namespace game {
namespace {

using engine::Vec3;
using test::ClassLevel;
using Candidate = SchemeEightBlinkSearch::Candidate;

// Line i is world x = 2i, character j world z = 2j.
constexpr const char* kHall =
    "###########\n"
    "#.........#\n"
    "#.........#\n"
    "#.........#\n"
    "#.........#\n"
    "#.........#\n"
    "###########\n";

// The same hall cut in two by a wall across z = 8.
constexpr const char* kSplitHall =
    "###########\n"
    "#...#.....#\n"
    "#...#.....#\n"
    "#...#.....#\n"
    "#...#.....#\n"
    "#...#.....#\n"
    "###########\n";

class Blink : public ::testing::Test {
 protected:
  explicit Blink(const char* picture = kHall) : level(picture) {}
  void SetUp() override {
    hero = &level.AddClassHero<WardenCharacter>({6, 0, 4}, 0.0f, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
    controller = &ClassLevel::ControllerOf(*hero);
    CustomUtils::ResetCachedLayerMasks();
    test::AddBody(level.rt, *hero);
    rig = &test::AddCameraRig(level.rt, *hero, true);
    level.Frames(1);
    ASSERT_NE(controller->GetSchemeEightMovementCollider(), nullptr);
  }
  // Turns the camera rig (not the hero) to a world yaw.
  void Look(float yaw) {
    rig->transform().SetEulerAngles({0, yaw, 0});
    engine::Physics::SyncTransforms();
  }
  void Place(Vec3 at) {
    hero->transform().SetPosition(at);
    engine::Physics::SyncTransforms();
    hero->GetCellPosition();
  }
  bool Destination(Vec3& at) {
    bool camera = false;
    const bool found = controller->TryGetSchemeEightBlinkDestination(at, camera);
    EXPECT_TRUE(camera);  // the stick is never held here
    return found;
  }

  ClassLevel level;
  WardenCharacter* hero = nullptr;
  PlayerController* controller = nullptr;
  engine::SceneObject* rig = nullptr;
};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- The candidate rule, against a brute force over the 9 x 9 window ----

TEST(BlinkCandidate, StepsDistanceAndAngleLimitsMatchABruteForceOverTheWindow) {
  const Vec3 origin{0.3f, 0, -0.2f};
  const Vec3 aim{0, 0, 1};
  for (int i = -4; i <= 4; ++i) {
    for (int j = -4; j <= 4; ++j) {
      const Vec3 cell{2.0f * i, 0, 2.0f * j};
      const float dx = cell.x - origin.x, dz = cell.z - origin.z;
      const float distance = std::sqrt(dx * dx + dz * dz);
      const float angle = std::acos(std::clamp(dz / distance, -1.0f, 1.0f)) * 57.29578f;
      const bool expected =
          distance >= 0.5f && distance <= 8.0f && i * i + j * j <= 10 && (i != 0 || j != 0) && angle <= 45.0f;
      Candidate c;
      ASSERT_EQ(SchemeEightBlinkSearch::TryMakeCandidate(origin, {}, aim, cell, 0.5f, 8.0f, 3, 45.0f, 2.0f, c), expected)
          << i << "," << j;
      if (!expected) continue;
      EXPECT_EQ(c.steps, static_cast<int>(std::lround(std::sqrt(static_cast<float>(i * i + j * j))))) << i << "," << j;
      EXPECT_NEAR(c.distance, distance, 1e-5f);
      EXPECT_NEAR(c.angle, angle, 1e-3f);
    }
  }
}

TEST(BlinkCandidate, ThreeByOneStepsQualifiesButThreeByTwoAndTwoByThreeDoNot) {
  struct Case {
    int columns, rows;
    bool qualifies;
  };
  for (const Case& k : {Case{3, 1, true}, Case{1, 3, true}, Case{3, 2, false}, Case{2, 3, false}, Case{0, 4, false}}) {
    Candidate c;
    const Vec3 cell{2.0f * k.columns, 0, 2.0f * k.rows};
    EXPECT_EQ(SchemeEightBlinkSearch::TryMakeCandidate({}, {}, cell, cell, 0.5f, 8.0f, 3, 90.0f, 2.0f, c), k.qualifies)
        << k.columns << "x" << k.rows;
  }
}

TEST(BlinkCandidate, MoreStepsComeFirstThenTheSmallerAngleThenTheLargerDistance) {
  std::vector<Candidate> list = {
      {{}, 2, 0.0f, 4.0f}, {{}, 3, 20.0f, 6.0f}, {{}, 3, 5.0f, 6.0f}, {{}, 3, 5.0f, 6.5f}, {{}, 1, 0.0f, 2.0f}};
  SchemeEightBlinkSearch::Sort(list);
  const std::vector<std::pair<int, float>> order = {{3, 6.5f}, {3, 6.0f}, {3, 6.0f}, {2, 4.0f}, {1, 2.0f}};
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(list[i].steps, order[i].first) << i;
    EXPECT_FLOAT_EQ(list[i].distance, order[i].second) << i;
  }
  EXPECT_FLOAT_EQ(list[1].angle, 5.0f);
  EXPECT_EQ(SchemeEightBlinkSearch::Compare(list[0], list[0]), 0);
}

// ---- Destinations in the hall ----

TEST_F(Blink, TheCellThreeStepsStraightAheadWins) {
  Vec3 at;
  ASSERT_TRUE(Destination(at));
  ExpectNear(at, {6, 0, 10});  // 6 m ahead: nothing to extend
  EXPECT_FLOAT_EQ(at.y, 0.0f);
}

TEST_F(Blink, AThreeStepWinnerIsPushedOutAlongItsLineToSixMetres) {
  Place({6, 0, 4.5f});  // still on the cell at z = 4, the winner at z = 10 is 5.5 m off
  Vec3 at;
  ASSERT_TRUE(Destination(at));
  ExpectNear(at, {6, 0, 10.5f});
}

TEST_F(Blink, AnOccupiedCellIsNoLandingAndTheNextStraightestOfThreeStepsWins) {
  test::HitRecordingEnemy& enemy = level.AddGridEnemy("Enemy", {6, 0, 10});
  test::AddBody(level.rt, enemy);
  level.Frames(1);
  Vec3 at;
  ASSERT_TRUE(Destination(at));
  // (x 4, z 10) and (x 8, z 10) tie at 18.4 degrees; the window meets x 4 first.
  ExpectNear(at, {4, 0, 10});
}

TEST_F(Blink, TheCameraYawAimsTheSearch) {
  Look(90.0f);  // SOUTH, +x: three steps reach x = 10, the last row of the hall
  Vec3 at;
  ASSERT_TRUE(Destination(at));
  ExpectNear(at, {10, 0, 4});
}

TEST_F(Blink, WithoutTheCellSearchTheLineStopsShortOfTheWallAndStepsBack) {
  ScopedConstantOverride noCells(CustomConstants::SCHEME_EIGHT_BLINK_CELL_SEARCH, false);
  Vec3 at;
  // The east wall's face at z = 21, the capsule's surface at z = 4.5: the free 6 m land at z = 10.
  ASSERT_TRUE(Destination(at));
  ExpectNear(at, {6, 0, 10});
  // Facing the south wall (face at x = 11, capsule surface at x = 6.5 + 2 = 8.5 from x = 8):
  // the cast meets it after 2.5 m, so the first landing lies 2.48 m ahead.
  Place({8, 0, 4});
  Look(90.0f);
  ASSERT_TRUE(Destination(at));
  ExpectNear(at, {8 + 2.48f, 0, 4});
  // Closer than 0.5 m to a wall there is no landing at all.
  Place({10.2f, 0, 4});
  EXPECT_FALSE(Destination(at));
}

TEST_F(Blink, TheReachLimitsOfPerformingFollowTheCellSearchSwitch) {
  const Vec3 far{6, 0, 4 + 8.00005f};
  {
    ScopedConstantOverride noCells(CustomConstants::SCHEME_EIGHT_BLINK_CELL_SEARCH, false);
    EXPECT_FALSE(controller->TryPerformSchemeEightBlink(far, false));
    EXPECT_FALSE(controller->TryPerformSchemeEightBlink({6, 0, 4.4f}, false));  // under 0.5 m
  }
  ASSERT_TRUE(controller->TryPerformSchemeEightBlink(far, false));
  ExpectNear(hero->transform().position(), far);
}

TEST_F(Blink, APerformedBlinkFacesTheJumpAndHandsControlBackNextFrame) {
  Look(90.0f);
  Vec3 at;
  ASSERT_TRUE(Destination(at));
  ASSERT_TRUE(controller->TryPerformSchemeEightBlink(at, true));
  ExpectNear(hero->transform().position(), {10, 0, 4});
  EXPECT_NEAR(hero->transform().forward().x, 1.0f, 1e-4f);
  EXPECT_EQ(hero->orientation, Orientation::SOUTH);
  EXPECT_TRUE(hero->teleportInProgress);
  EXPECT_FALSE(controller->TryPerformSchemeEightBlink({6, 0, 4}, false));  // refused while warping
  level.Frames(2);
  EXPECT_FALSE(hero->teleportInProgress);
  EXPECT_FALSE(hero->movementStarted);
  EXPECT_TRUE(hero->idle);
}

TEST_F(Blink, NoDestinationWhileTheHeroActsOrUnderAGridScheme) {
  Vec3 at;
  bool camera = false;
  hero->attackStarted = true;
  EXPECT_FALSE(controller->TryGetSchemeEightBlinkDestination(at, camera));
  hero->attackStarted = false;
  controller->schemeEightChargePrepared = true;
  EXPECT_FALSE(controller->TryGetSchemeEightBlinkDestination(at, camera));
  controller->schemeEightChargePrepared = false;
  controller->controls->controlScheme = ControlScheme::BUTTONS_STRAFING_BOTTOM;
  EXPECT_FALSE(controller->TryGetSchemeEightBlinkDestination(at, camera));
  EXPECT_FALSE(camera);
}

class SplitBlink : public Blink {
 protected:
  SplitBlink() : Blink(kSplitHall) {}
};

TEST_F(SplitBlink, AWallAcrossTheWayKeepsTheSearchOnTheNearSide) {
  Vec3 at;
  ASSERT_TRUE(Destination(at));
  ExpectNear(at, {6, 0, 6});  // the cells beyond z = 8 have no clear path
}

// The hall's far half is a tile of its own whose walls the distant-tile switching has switched
// off; a pillar of it stands 0.3 m into the body of a hero on the cell three steps ahead.
class BlinkTowardsASwitchedOffTile : public Blink {
 protected:
  void SetUp() override {
    Blink::SetUp();
    engine::SceneObject& builderObject = level.rt.CreateObject("DungeonCreator");
    builderObject.SetActive(false);  // it builds nothing: the hall is the level
    DungeonCreator& builder = builderObject.AddComponent<DungeonCreator>();
    factory = &level.rt.CreateObject("factory").AddComponent<DungeonTileFactory>();
    factory->disableTileEnabled = true;
    builder.tileFactory = factory;
    level.rt.CreateObject("LevelManager").AddComponent<LevelManager>().dungeonCreator = &builder;
    engine::SceneObject& tileObject = level.rt.CreateObject("FarTile");
    tile = &tileObject.AddComponent<TileInfo>();
    tile->tileNumber = 2;
    tile->startPosition = {0, 0, 8};
    tile->endPosition = {12, 0, 20};
    engine::SceneObject& walls = level.rt.CreateObject("Walls");
    walls.transform().SetParent(&tileObject.transform(), false);
    tile->activationChunkGroups.emplace_back(&walls);
    pillar = &level.rt.CreateObject("Pillar");
    pillar->SetLayer(engine::LayerMask::NameToLayer(Layers::DUNGEON));
    pillar->transform().SetParent(&walls.transform(), false);
    pillar->transform().SetPosition({6, 0, 11.2f});
    pillar->AddComponent<engine::BoxCollider>(Vec3{2, 4, 2}, Vec3{0, 2, 0});
    factory->createdTiles.push_back(tile);
    TileChunkState* state = factory->GetTileChunkState(tile);
    ASSERT_TRUE(state);
    factory->RequestTileChunks(*state, false);
    for (int i = 0; i < 8 && pillar->activeInHierarchy(); ++i) factory->ProcessTileChunks();
    ASSERT_FALSE(pillar->activeInHierarchy()) << "the pillar's chunk is still on";
  }
  // The hero's body (0.5 m round its centre) sinks into the pillar's square (x 5 to 7, z 10.2 to
  // 12.2).
  bool InsidePillar() const {
    const Vec3 at = hero->transform().position();
    const float dx = std::max({5.0f - at.x, 0.0f, at.x - 7.0f}), dz = std::max({10.2f - at.z, 0.0f, at.z - 12.2f});
    return dx * dx + dz * dz < 0.5f * 0.5f - 1e-4f;
  }

  DungeonTileFactory* factory = nullptr;
  TileInfo* tile = nullptr;
  engine::SceneObject* pillar = nullptr;
};

TEST_F(BlinkTowardsASwitchedOffTile, TheBlinkBringsTheWallsBackAndNeverLandsInsideOne) {
  // Looked for while the pillar is off, the cell three steps ahead seems free.
  Vec3 at;
  ASSERT_TRUE(Destination(at));
  ExpectNear(at, {6, 0, 10});
  // The blink brings the tile's walls back first: that landing is no longer clear.
  EXPECT_FALSE(controller->TryPerformSchemeEightBlink(at, true));
  EXPECT_TRUE(pillar->activeInHierarchy());
  EXPECT_FALSE(InsidePillar());
  // The landing looked for again with the walls on keeps the hero out of the pillar, and after
  // the jump it walks on.
  ASSERT_TRUE(Destination(at));
  ASSERT_TRUE(controller->TryPerformSchemeEightBlink(at, true));
  level.Frames(2);
  EXPECT_FALSE(InsidePillar()) << "landed at " << hero->transform().position().x << ", "
                               << hero->transform().position().z;
}

}  // namespace
}  // namespace game
