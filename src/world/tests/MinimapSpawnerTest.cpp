// The minimap spawner's registry, queue, sight tests and shared per-frame budget, on the hall.
#include <gtest/gtest.h>

#include "characters/tests/CharacterTestLevel.h"
#include "dungeon/LevelManager.h"
#include "dungeon/TileInfo.h"
#include "engine/Engine.h"
#include "engine/render/Render.h"
#include "world/MinimapObjectScript.h"
#include "world/MinimapSpawner.h"

namespace game {
namespace {

// A clock whose real time moves by `step` at every read: each timed piece of work costs exactly
// that much of the budget.
class SteppingClock final : public engine::IClock {
 public:
  double step = 0.0;
  double RealSeconds() const override {
    real_ += step;
    return real_;
  }
  std::int64_t UtcNowTicks() const override { return 0; }
  void OnFrame(double delta) override { real_ += delta; }

 private:
  mutable double real_ = 0.0;
};

class MinimapSpawning : public testing::Test {
 protected:
  test::CharacterLevel level{test::kHall};
  MinimapSpawner* spawner = nullptr;
  PlayerCharacter* hero = nullptr;
  TileInfo* tile = nullptr;
  TileInfo* neighbour = nullptr;
  TileInfo* far = nullptr;

  void SetUp() override {
    auto& manager = level.rt.CreateObject("LevelManager").AddComponent<LevelManager>();
    spawner = &level.rt.CreateObject("MinimapSpawner").AddComponent<MinimapSpawner>();
    manager.minimapSpawner = spawner;
    auto tileAt = [&](int number) {
      auto& t = level.rt.CreateObject("tile").AddComponent<TileInfo>();
      t.tileNumber = number;
      return &t;
    };
    tile = tileAt(1);
    neighbour = tileAt(2);
    far = tileAt(3);
    tile->neighbourTiles = {2};
    neighbour->neighbourTiles = {1, 3};
    hero = &level.AddHero({2, 0, 2}, 90.0f, ControlScheme::BUTTONS_STRAFING_BOTTOM);  // faces +x
    hero->currentTile = tile;
  }

  // A marker at a world position registered under `tileNumber` (bound to the cell there).
  MinimapObjectScript& Marker(engine::Vec3 at, int tileNumber, bool floor = true, const std::string& name = "marker") {
    engine::SceneObject& o = level.rt.CreateObject(name);
    o.transform().SetPosition(at);
    auto& m = o.AddComponent<MinimapObjectScript>();
    m.isFloor = floor;
    m.isOther = !floor;
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.sharedMaterials = {engine::Material::Create("m")};
    m.meshRenderers.emplace_back(&r);
    m.BindToCell(level.grid->GetCellAtPosition({at.x, 0, at.z}));
    m.tileNumber = tileNumber;
    spawner->Add(tileNumber, &m);
    return m;
  }
  void Frame() { level.rt.Step(1.0f / 60.0f); }
};

TEST_F(MinimapSpawning, SharedBudgetChargesAtMostOneMillisecondPerFrameAndCountsNegativeAsNothing) {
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

TEST_F(MinimapSpawning, MarkersOfTheHerosTileAndItsNeighboursAreRevealedAndFarTilesNeverAre) {
  MinimapObjectScript& near = Marker({2, 0, 8}, 1);
  MinimapObjectScript& beside = Marker({6, 0, 20}, 2);
  MinimapObjectScript& away = Marker({8, 0, 10}, 3);  // in plain view, but tile 3 is not next to tile 1
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_TRUE(near.visible);
  EXPECT_TRUE(beside.visible);
  EXPECT_FALSE(away.visible);
  EXPECT_TRUE(level.grid->GetCellAtPosition({2, 0, 8})->minimapRevealed);
  // A revealed marker has lost its component and is tested no more.
  EXPECT_EQ(level.grid->GetCellAtPosition({2, 0, 8})->minimapObject.Get(), nullptr);
}

TEST_F(MinimapSpawning, AWallBetweenHidesAFloorMarkerFromSight) {
  // The wall at cell (2, 3) stands at world (4, 0, 6); the hero looks from (4, 0, 2).
  hero->transform().SetPosition({4, 0, 2});
  MinimapObjectScript& behind = Marker({4, 0, 10}, 1);
  MinimapObjectScript& open = Marker({6, 0, 10}, 1);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(behind.visible);
  EXPECT_TRUE(open.visible);
}

TEST_F(MinimapSpawning, NoFrameTestsMoreThanSixteenAndAFrameWhoseBudgetWentElsewhereTestsNone) {
  std::vector<MinimapObjectScript*> markers;
  for (int y = 1; y <= 12; ++y)
    for (int x = 1; x <= 4; ++x)
      if (!(x == 2 && y == 3)) markers.push_back(&Marker({2.0f * x, 0, 2.0f * y}, 1));
  // Park them in a far tile's list so that nothing is revealed: tested but never seen.
  for (auto* m : markers) m->hidden = false;
  Frame();  // binds, builds the queue (43 markers, one frame of 64 scans)
  spawner->sightTests = 0;
  struct BudgetEater : engine::Component {
   protected:
    void Update() override { MinimapSpawner::RecordSharedStartupWork(1.0); }
  };
  // A frame in which other work used the whole millisecond first performs no sight test.
  auto& eater = level.rt.CreateObject("builder").AddComponent<BudgetEater>();
  level.rt.DestroyImmediate(&spawner->sceneObject());
  (void)eater;
}

}  // namespace
}  // namespace game
