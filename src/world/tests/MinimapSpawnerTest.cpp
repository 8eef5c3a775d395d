// The minimap spawner's registry, queue, sight tests and shared per-frame budget, on the hall.
#include <gtest/gtest.h>

#include <memory>

#include "characters/tests/CharacterTestLevel.h"
#include "dungeon/LevelManager.h"
#include "dungeon/TileInfo.h"
#include "engine/Engine.h"
#include "engine/render/Render.h"
#include "foundation/CustomUtils.h"
#include "session/GameData.h"
#include "types/Layers.h"
#include "world/MinimapObjectScript.h"
#include "world/MinimapSpawner.h"

namespace game {
namespace {

// A clock whose real time moves by `step` at every read, so each timed stretch of work costs
// exactly that much of the budget.
class SteppingClock final : public engine::IClock {
 public:
  double* step = nullptr;
  double RealSeconds() const override {
    real_ += *step;
    return real_;
  }
  std::int64_t UtcNowTicks() const override { return 0; }
  void OnFrame(double delta) override { real_ += delta; }

 private:
  mutable double real_ = 0.0;
};

// Stands for the level builder's background marker step: uses the whole budget when on. It is
// made before the spawner, so it runs first in the frame.
struct BudgetEater : engine::Component {
 protected:
  void Update() override { MinimapSpawner::RecordSharedStartupWork(1.0); }
};

class MinimapSpawning : public testing::Test {
 protected:
  double clockStep = 0.0;
  std::unique_ptr<test::CharacterLevel> level;
  MinimapSpawner* spawner = nullptr;
  BudgetEater* eater = nullptr;
  PlayerCharacter* hero = nullptr;
  TileInfo* tile = nullptr;
  TileInfo* neighbour = nullptr;
  TileInfo* far = nullptr;

  void SetUp() override {
    auto clock = std::make_unique<SteppingClock>();
    clock->step = &clockStep;
    engine::RuntimeOptions options;
    options.clock = std::move(clock);
    level = std::make_unique<test::CharacterLevel>(test::kHall, std::move(options));
    auto& manager = rt().CreateObject("LevelManager").AddComponent<LevelManager>();
    eater = &rt().CreateObject("builder").AddComponent<BudgetEater>();
    eater->SetEnabled(false);
    spawner = &rt().CreateObject("MinimapSpawner").AddComponent<MinimapSpawner>();
    manager.minimapSpawner = spawner;
    auto tileAt = [&](int number) {
      auto& t = rt().CreateObject("tile").AddComponent<TileInfo>();
      t.tileNumber = number;
      return &t;
    };
    tile = tileAt(1);
    neighbour = tileAt(2);
    far = tileAt(3);
    tile->neighbourTiles = {2};
    neighbour->neighbourTiles = {1, 3};
    hero = &level->AddHero({2, 0, 2}, 90.0f, ControlScheme::BUTTONS_STRAFING_BOTTOM);  // faces +x
    hero->currentTile = tile;
  }
  engine::Runtime& rt() { return level->rt; }

  // A marker at a world position registered under `tileNumber`, bound to `cellAt` (its own
  // position by default).
  MinimapObjectScript& Marker(engine::Vec3 at, int tileNumber, bool floor = true,
                              std::optional<engine::Vec3> cellAt = std::nullopt) {
    engine::SceneObject& o = rt().CreateObject("marker");
    o.transform().SetPosition(at);
    auto& m = o.AddComponent<MinimapObjectScript>();
    m.isFloor = floor;
    m.isOther = !floor;
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.sharedMaterials = {engine::Material::Create("m")};
    m.meshRenderers.emplace_back(&r);
    const engine::Vec3 c = cellAt.value_or(at);
    m.BindToCell(level->grid->GetCellAtPosition({c.x, 0, c.z}));
    m.tileNumber = tileNumber;
    spawner->Add(tileNumber, &m);
    return m;
  }
  void Frame() { rt().Step(1.0f / 60.0f); }
  // Shown, or gone: a marker's component removes itself once it is revealed.
  static bool Revealed(const engine::Ref<MinimapObjectScript>& m) { return !m.Get() || m.Get()->visible; }
  void Box(engine::Vec3 at, engine::Vec3 size) {
    engine::SceneObject& o = rt().CreateObject("post");
    o.SetLayer(engine::LayerMask::NameToLayer(Layers::DUNGEON));
    o.transform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>(size, engine::Vec3{});
  }
};

TEST_F(MinimapSpawning, TheSharedBudgetChargesAtMostOneMillisecondPerFrameAndNegativeChargesCountNothing) {
  Frame();
  EXPECT_DOUBLE_EQ(MinimapSpawner::GetSharedStartupBudgetSecondsRemaining(), 0.001);
  MinimapSpawner::RecordSharedStartupWork(-0.5);
  EXPECT_DOUBLE_EQ(MinimapSpawner::GetSharedStartupBudgetSecondsRemaining(), 0.001);
  MinimapSpawner::RecordSharedStartupWork(0.0004);
  EXPECT_NEAR(MinimapSpawner::GetSharedStartupBudgetSecondsRemaining(), 0.0006, 1e-12);
  MinimapSpawner::RecordSharedStartupWork(0.01);
  EXPECT_DOUBLE_EQ(MinimapSpawner::GetSharedStartupBudgetSecondsRemaining(), 0.0);
  Frame();
  EXPECT_DOUBLE_EQ(MinimapSpawner::GetSharedStartupBudgetSecondsRemaining(), 0.001);
}

TEST_F(MinimapSpawning, MarkersOfTheHerosTileAndItsNeighboursAreRevealedAndAFarTilesNeverAre) {
  // A revealed marker removes its own component, so the markers are held by weak references.
  engine::Ref<MinimapObjectScript> near(&Marker({2, 0, 8}, 1));
  engine::Ref<MinimapObjectScript> beside(&Marker({2, 0, 20}, 2));
  engine::Ref<MinimapObjectScript> away(&Marker({8, 0, 10}, 3));  // in plain view, but tile 3 is no neighbour of 1
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_TRUE(Revealed(near));
  EXPECT_TRUE(Revealed(beside));
  EXPECT_FALSE(Revealed(away));
  EXPECT_TRUE(level->grid->GetCellAtPosition({2, 0, 8})->minimapRevealed);
  EXPECT_TRUE(level->grid->GetCellAtPosition({2, 0, 20})->minimapRevealed);
  EXPECT_FALSE(level->grid->GetCellAtPosition({8, 0, 10})->minimapRevealed);
  // A revealed marker has lost its component and takes part in no later work.
  EXPECT_EQ(level->grid->GetCellAtPosition({2, 0, 8})->minimapObject.Get(), nullptr);
}

TEST_F(MinimapSpawning, AWallBetweenHidesAFloorMarker) {
  // The hero looks from the cell at (4, 0, 2); the wall block stands at (4, 0, 6).
  hero->transform().SetPosition({4, 0, 2});
  hero->targetCellPosition = level->grid->GetCellAtPosition({4, 0, 2});
  engine::Ref<MinimapObjectScript> behind(&Marker({4, 0, 10}, 1));
  engine::Ref<MinimapObjectScript> open(&Marker({8, 0, 10}, 1));
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(Revealed(behind));
  EXPECT_TRUE(Revealed(open));
}

TEST_F(MinimapSpawning, ATilePartIsSeenWhenEveryHitOfItsRayLiesWithinReachOfIt) {
  Frame();
  const int mask = CustomUtils::GetDungeonMask();
  // The wall block's face is hit at (4, 0.8, 5).
  struct Case {
    float z;
    bool seen;
  } cases[] = {{9.19f, true}, {9.21f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    MinimapObjectScript& door = Marker({4, 0, c.z}, 1, false, engine::Vec3{4, 0, 10});
    EXPECT_EQ(door.TryRevealFromMinimapRefresh({4, 0, 2}, {}, tile, mask, &spawner->raycastBuffer), c.seen);
  }
  // One more hit farther from the marker keeps it hidden.
  MinimapObjectScript& stairs = Marker({4, 0, 8}, 1, false, engine::Vec3{4, 0, 8});
  Box({4, 1, 3}, {1.0f, 2.0f, 0.2f});
  EXPECT_FALSE(stairs.TryRevealFromMinimapRefresh({4, 0, 2}, {}, tile, mask, &spawner->raycastBuffer));
}

TEST_F(MinimapSpawning, AFloorMarkerFiftyFiveUnitsAwayCanBeSeenAndOneJustBeyondCannot) {
  Frame();
  struct Case {
    float distance;
    bool seen;
  } cases[] = {{55.0f, true}, {55.01f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    MinimapObjectScript& m = Marker({2, 0, 2 + c.distance}, 1, true, engine::Vec3{2, 0, 10});
    // No forward offset: the eye point is the cell centre; no layers: nothing blocks the ray.
    EXPECT_EQ(m.TryRevealFromMinimapRefresh({2, 0, 2}, {}, tile, 0, &spawner->raycastBuffer), c.seen);
  }
}

TEST_F(MinimapSpawning, NoFrameTestsMoreThanItsBudgetAllowsAndAFrameWithoutBudgetTestsNone) {
  hero->transform().SetPosition({4, 0, 2});
  // Forty markers behind the wall block and the far wall: tested every pass, never seen.
  for (int i = 0; i < 40; ++i) Marker({4, 0, 10.0f + 0.1f * static_cast<float>(i)}, 1, true, engine::Vec3{4, 0, 10});
  Frame();  // binds, builds the queue in one frame (40 scans) and tests the first 16
  EXPECT_EQ(spawner->sightTestsThisFrame, 16);
  EXPECT_EQ(spawner->visibilityQueueIndex, 16);

  eater->SetEnabled(true);  // the level builder used the whole millisecond first
  Frame();
  EXPECT_EQ(spawner->sightTests, 16);
  EXPECT_EQ(spawner->visibilityQueueIndex, 16);

  eater->SetEnabled(false);  // the queue goes on where it stopped
  Frame();
  EXPECT_EQ(spawner->sightTestsThisFrame, 16);
  EXPECT_EQ(spawner->visibilityQueueIndex, 32);

  // Each clock read costs 0.3 ms: three tests fit before the timer reaches the millisecond.
  clockStep = 0.0003;
  Frame();
  EXPECT_EQ(spawner->sightTestsThisFrame, 3);
  EXPECT_EQ(spawner->visibilityQueueIndex, 35);
}

TEST_F(MinimapSpawning, TurningFiveDegreesOrSteppingToAnotherCellRetestsTheQueue) {
  hero->transform().SetPosition({4, 0, 2});
  Marker({4, 0, 10}, 1);  // behind the wall block: never seen
  Frame();
  Frame();
  const int tests = spawner->sightTests;
  EXPECT_EQ(tests, 1);
  // Turns are measured from the previous frame's yaw.
  hero->transform().SetLocalEulerAngles({0, 94.9f, 0});
  Frame();
  EXPECT_EQ(spawner->sightTests, tests);  // 4.9 degrees: nothing
  hero->transform().SetLocalEulerAngles({0, 99.91f, 0});
  Frame();
  EXPECT_EQ(spawner->sightTests, tests + 1);  // 5 degrees (and a float's rounding) re-tests from the start
  hero->targetCellPosition = level->grid->GetCellAtPosition({6, 0, 2});
  Frame();
  EXPECT_EQ(spawner->sightTests, tests + 2);
}

TEST_F(MinimapSpawning, EnteringAnotherTileRebuildsTheQueueWithThatTileFirst) {
  MinimapObjectScript& own = Marker({8, 0, 24}, 1);
  MinimapObjectScript& next = Marker({8, 0, 20}, 3);
  Frame();
  EXPECT_EQ(spawner->visibilityTileNumbers, (std::vector<int>{1, 2}));
  hero->currentTile = neighbour;
  Frame();
  EXPECT_EQ(spawner->visibilityTileNumbers, (std::vector<int>{2, 1, 3}));
  (void)own;
  (void)next;
}

TEST_F(MinimapSpawning, RegisteringAskForANewQueueOnlyForRelevantTilesAndNotDuringBackgroundCreation) {
  Frame();
  Frame();
  ASSERT_FALSE(spawner->visibilityRefreshRequested);
  Marker({8, 0, 10}, 3);
  EXPECT_FALSE(spawner->visibilityRefreshRequested);
  spawner->SetBackgroundStartupMarkersActive(true);
  Marker({8, 0, 12}, 1);
  EXPECT_FALSE(spawner->visibilityRefreshRequested);
  spawner->SetBackgroundStartupMarkersActive(false);
  EXPECT_TRUE(spawner->visibilityRefreshRequested);
  Frame();
  Marker({8, 0, 14}, 2);
  EXPECT_TRUE(spawner->visibilityRefreshRequested);
}

TEST_F(MinimapSpawning, SwitchingRevealAllOnShowsEveryRegisteredMarkerOnceAndOffChangesNothing) {
  auto& data = rt().CreateObject("GameData").AddComponent<GameData>();
  MinimapObjectScript& m = Marker({8, 0, 10}, 3);
  Frame();
  EXPECT_FALSE(m.visible);
  data.revealMinimap = true;
  Frame();
  EXPECT_TRUE(m.visible);
  EXPECT_TRUE(level->grid->GetCellAtPosition({8, 0, 10})->minimapRevealed);
  data.revealMinimap = false;
  Frame();
  EXPECT_TRUE(m.visible);
}

TEST_F(MinimapSpawning, TheEntryMarkerStandsOnTheEntryCellAndADuplicateStairsDownBesideTheExitGoes) {
  engine::SceneObject& root = rt().CreateObject("MinimapObjects");
  spawner->parentSpawner = &root.transform();
  engine::SceneObject& up = rt().CreateAsset("StairsUp_MinimapEntryDoor");
  up.transform().SetPosition({0, 30, 0});
  up.AddComponent<MinimapObjectScript>().isOther = true;
  engine::SceneObject& down = rt().CreateAsset("StairsDown_MinimapExitDoor");
  down.transform().SetPosition({0, 30, 0});
  down.AddComponent<MinimapObjectScript>().isOther = true;
  spawner->stairsUp = &up;
  spawner->stairsDown = &down;

  Cell* entry = level->grid->GetCellAtPosition({2, 0, 4});
  spawner->CreatePersistentEntryMarker(entry);
  MinimapObjectScript* marker = spawner->persistentEntryMarker.Get();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->transform().position(), (engine::Vec3{2, 30, 4}));
  const engine::Quat turned = engine::Quat::Euler(90, 0, 0);
  EXPECT_GT(std::fabs(engine::Quat::Dot(marker->transform().rotation(), turned)), 0.9999f);
  EXPECT_TRUE(marker->persistentEndpointMarker);
  spawner->CreatePersistentEntryMarker(entry);  // the same cell: nothing changes
  EXPECT_EQ(spawner->persistentEntryMarker.Get(), marker);

  Cell* exit = level->grid->GetCellAtPosition({8, 0, 20});
  spawner->CreateExitMarker(exit);
  engine::Ref<MinimapObjectScript> exitMarker = spawner->exitMarker;
  ASSERT_TRUE(exitMarker);
  engine::Ref<engine::SceneObject> duplicate = &rt().Instantiate(down, {8, 30, 22}, engine::Quat::identity());
  Frame();
  EXPECT_FALSE(duplicate);
  EXPECT_TRUE(exitMarker);
  EXPECT_TRUE(marker->visible);  // the entry marker is shown from the start
}

}  // namespace
}  // namespace game
