// What chests, broken containers and loot bags give, with seeded rolls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/WardenCharacter.h"
#include "dungeon/AsciiGrid.h"
#include "dungeon/DataModel.h"
#include "dungeon/LevelManager.h"
#include "items/tests/LootTestScene.h"
#include "session/GamePrefs.h"
#include "types/Difficulty.h"
#include "ui/framework/ControlSchemeRuntime.h"
#include "ui/framework/ControlSettingsService.h"
#include "session/ProgressLedger.h"
#include "types/GamePrefKey.h"
#include "world/AbstractDestructable.h"
#include "world/CustomCameraShaker.h"
#include "world/LevelInteractables.h"
#include "world/StepTriggers.h"
#include "world/tests/WorldTestLevel.h"

namespace {

using engine::Vec3;
using game::ContainerDestructable;
using game::CustomItemType;
using game::DungeonFloor;
using game::LootDropTrigger;

constexpr float kDelta = 0.02f;

class LootObjects : public testing::Test {
 protected:
  // Builds a small walled room on a normal mines floor. One bag asset serves as the drop for
  // items, money and gems, so Break finds the same component whatever was rolled. Tests that need
  // another floor change currentFloor afterwards.
  LootObjects() {
    grid = &rt().CreateObject("grid").AddComponent<game::DataModel>();
    game::AsciiGrid::Load(*grid, "#####\n#...#\n#...#\n#####\n", &blocker);
    levels = &rt().CreateObject("LevelManager").AddComponent<game::LevelManager>();
    levels->difficultySettings.push_back({game::Difficulty::NORMAL, 1.0f, 1.0f, 1.0f});
    levels->currentDifficulty = game::Difficulty::NORMAL;
    levels->currentLocation = game::CustomLocation::DUNGEON;
    levels->currentFloor = DungeonFloor::MINES_2;
    bag = &rt().CreateAsset("bag");
    bag->AddComponent<engine::BoxCollider>(Vec3{1, 1, 1}).SetIsTrigger(true);
    bag->AddComponent<LootDropTrigger>();
    scene.items.lootDrop = bag;
    scene.items.moneyDrop = bag;
    scene.items.gemDrop = bag;
  }
  // The ledger's cache is static, so without this the entry written by the replay test could carry
  // over into a later one.
  void TearDown() override { game::ProgressLedger::InvalidateCache(); }
  engine::Runtime& rt() { return scene.stats.rt; }

  // Each barrel appears at the same spot, so loops must destroy the old one before they ask for
  // the next.
  ContainerDestructable& Barrel() {
    engine::SceneObject& o = rt().CreateObject("barrel");
    o.transform().SetPosition({2, 0, 2});
    o.AddComponent<engine::BoxCollider>(Vec3{1, 1, 1});
    return o.AddComponent<ContainerDestructable>();
  }
  // Breaks a barrel and plays its routine out; the bag it dropped, if any.
  LootDropTrigger* Break(ContainerDestructable& barrel) {
    barrel.Damage(&scene.hero.transform(), &scene.hero, game::HitEffectType::RED);
    rt().StepFrames(10, kDelta);
    // Null when nothing was dropped. Ten frames, 0.2 s, have passed by now, which gives the break
    // routine time to make its drop.
    engine::SceneObject* drop = barrel.droppedObject.Get();
    return drop ? drop->GetComponent<LootDropTrigger>() : nullptr;
  }

  game::test::LootScene<game::WardenCharacter> scene;
  game::AsciiGrid::Blocker blocker;
  game::DataModel* grid = nullptr;
  game::LevelManager* levels = nullptr;
  engine::SceneObject* bag = nullptr;
};

TEST_F(LootObjects, TheTutorialContainerAlwaysDropsItsGuaranteedGoldAndNothingElse) {
  levels->currentFloor = DungeonFloor::TUTORIAL;
  ASSERT_TRUE(game::LevelManager::IsStartLevel());
  // Twenty seeds show that the result does not hang on a lucky roll. Seeding comes before the
  // barrel is made, so a failing seed can be repeated alone.
  for (int seed = 1; seed <= 20; ++seed) {
    game::test::SeedAll(seed);
    ContainerDestructable& barrel = Barrel();
    barrel.tutorialGuaranteedMoneyDrop = 25;
    LootDropTrigger* dropped = Break(barrel);
    ASSERT_NE(dropped, nullptr) << seed;
    EXPECT_EQ(dropped->money, 25);
    EXPECT_TRUE(dropped->lootItems.empty());
    // The guaranteed gold replaces the other outcomes too: no explosion and no enemy.
    EXPECT_FALSE(barrel.exploded);
    EXPECT_FALSE(barrel.spawnedEnemy);
    rt().DestroyImmediate(&barrel.sceneObject());
  }
}

TEST_F(LootObjects, AReplayedFloorNeverDropsAGem) {
  rt().Step(kDelta);  // the hero starts (and takes its id) first
  scene.hero.playerId = "hero-replay";
  scene.hero.charPlaythroughsFinished = 0;
  levels->currentFloor = DungeonFloor::HALLS_3;
  game::GamePrefs::SaveStringList(game::GamePrefKey::CHARACTER_PROGRESS_LEDGER, {"hero-replay|500"});
  // The saved list was changed behind the ledger's back, so the cache has to go before the
  // question below is asked.
  game::ProgressLedger::InvalidateCache();
  ASSERT_TRUE(game::ProgressLedger::IsReplayNow());
  int drops = 0;
  for (int seed = 1; seed <= 200; ++seed) {
    game::test::SeedAll(seed);
    ContainerDestructable& barrel = Barrel();
    // Leaves gems as the only possible outcome, so every bag that drops in this test must come
    // from the gem roll.
    barrel.canDropItems = barrel.canDropMoney = barrel.canExplode = barrel.canSpawnEnemy = false;
    if (LootDropTrigger* dropped = Break(barrel)) {
      ++drops;
      for (const auto& item : dropped->lootItems) EXPECT_NE(item->itemType, CustomItemType::GEM) << seed;
    }
    rt().DestroyImmediate(&barrel.sceneObject());
  }
  EXPECT_EQ(drops, 0);
  EXPECT_TRUE(game::ProgressLedger::IsReplayNow());
  // The same seeds on a floor not paid for yet drop gems now and then (3 %).
  scene.hero.playerId = "hero-fresh";
  // Only the hero's id has changed. The ledger entry belongs to the other id, so the same floor
  // counts as new for this one.
  ASSERT_FALSE(game::ProgressLedger::IsReplayNow());
  for (int seed = 1; seed <= 200; ++seed) {
    game::test::SeedAll(seed);
    ContainerDestructable& barrel = Barrel();
    barrel.canDropItems = barrel.canDropMoney = barrel.canExplode = barrel.canSpawnEnemy = false;
    if (LootDropTrigger* dropped = Break(barrel)) {
      ++drops;
      ASSERT_EQ(dropped->lootItems.size(), 1u);
      EXPECT_EQ(dropped->lootItems[0]->itemType, CustomItemType::GEM);
    }
    rt().DestroyImmediate(&barrel.sceneObject());
  }
  // The first loop left drops at zero, so this counts the second loop alone. At 3 % of 200 barrels
  // about 6 gems are expected; the limits of 1 to 19 leave room for chance but catch a chance that
  // is missing or far too high.
  EXPECT_GT(drops, 0);
  EXPECT_LT(drops, 20);
}

TEST_F(LootObjects, ABrokenContainerIgnoresTheNextHitAndFreesItsCell) {
  game::test::SeedAll(5);
  ContainerDestructable& barrel = Barrel();
  barrel.canDropItems = barrel.canDropMoney = barrel.canDropGems = barrel.canSpawnEnemy = false;
  // With every drop and the enemy switched off and the chance at 100, the explosion is the one
  // outcome left.
  barrel.explosionChancePercentage = 100;
  // The barrel occupies its cell at its start, so the step has to come before the cell is checked.
  rt().Step(kDelta);  // starts: on its cell
  game::Cell* cell = grid->GetCellAtPosition({2, 0, 2});
  EXPECT_EQ(cell->GetOccupiedEntity(), &barrel);
  Break(barrel);
  EXPECT_TRUE(barrel.IsDestroyed());
  EXPECT_TRUE(barrel.exploded);  // nothing dropped, a certain explosion
  EXPECT_EQ(cell->GetOccupiedEntity(), nullptr);
  const std::size_t shakes = game::CustomCameraShaker::Shakes().size();
  // Reset by hand so that a second explosion would show. The shake count is compared as well, in
  // case the hit had an effect without setting the flag.
  barrel.exploded = false;
  Break(barrel);
  EXPECT_FALSE(barrel.exploded);
  EXPECT_EQ(game::CustomCameraShaker::Shakes().size(), shakes);

  // Kept blocking when it is not to be walked over.
  ContainerDestructable& crate = Barrel();
  crate.walkableAfterDestroy = false;
  crate.canDropItems = crate.canDropMoney = crate.canDropGems = crate.canSpawnEnemy = crate.canExplode = false;
  // The crate starts on the cell the first barrel gave up, and takes it over.
  rt().Step(kDelta);
  Break(crate);
  EXPECT_EQ(cell->GetOccupiedEntity(), &crate);
}

TEST_F(LootObjects, AChestOnTheStartLevelGivesItsItemsAndKeyButNoGoldOrGem) {
  levels->currentFloor = DungeonFloor::TUTORIAL;
  ASSERT_TRUE(game::LevelManager::IsStartLevel());
  game::test::SeedAll(3);
  engine::SceneObject& o = rt().CreateObject("chest");
  o.transform().SetPosition({4, 0, 4});
  o.AddComponent<engine::Animator>(game::test::TwoWayController());
  auto& chest = o.AddComponent<game::ChestInteractable>();
  // Set before the first step, in which the chest prepares its loot.
  chest.dropKeyType = CustomItemType::KEY_GOLD;
  rt().Step(kDelta);  // starts: loot rolled
  ASSERT_TRUE(chest.lootPrepared);
  // Copied before the chest is opened, so the final count can be compared with what was rolled at
  // the start.
  const std::vector<std::shared_ptr<game::CustomItem>> rolled = chest.lootItems;
  // Puts the hero in a known state, so that the change to not idle can only come from Interact.
  scene.hero.SetIdle();
  chest.Interact();
  EXPECT_FALSE(scene.hero.idle);  // while it opens
  rt().StepFrames(30, kDelta);
  ASSERT_TRUE(chest.lootDropped);
  EXPECT_TRUE(scene.hero.idle);
  std::vector<CustomItemType> types;
  for (const auto& item : scene.Gear().lootedItems) types.push_back(item->itemType);
  EXPECT_EQ(std::count(types.begin(), types.end(), CustomItemType::KEY_GOLD), 1);
  EXPECT_EQ(std::count(types.begin(), types.end(), CustomItemType::MONEY), 0);
  EXPECT_EQ(std::count(types.begin(), types.end(), CustomItemType::GEM), 0);
  // The rolled items plus the key make up the whole loot. Three rolled items, for example, would
  // have to give four looted ones.
  EXPECT_EQ(types.size(), rolled.size() + 1);
}

// Follows one bag through a change of control scheme and back, then through its pickup.
TEST_F(LootObjects, ALootBagIsPickedUpOnceAndItsBoxDoublesUnderSchemeEight) {
  engine::SceneObject& o = rt().Instantiate(*bag, {4, 0, 4}, engine::Quat::identity());
  auto& loot = *o.GetComponent<LootDropTrigger>();
  loot.money = 40;
  loot.lootItems = {game::CustomItemGenerator::GenerateKey(CustomItemType::KEY_SILVER)};
  auto* box = o.GetComponent<engine::BoxCollider>();
  game::ControlSettingsService::Instance().CommitScheme(static_cast<int>(game::ControlScheme::BUTTONS_STRAFING_BOTTOM));
  rt().StepFrames(2, kDelta);
  EXPECT_EQ(box->size(), (Vec3{1, 1, 1}));
  // The settings switch the scheme in place.
  game::ControlSettingsService::Instance().CommitScheme(8);
  game::ControlSchemeRuntime::SetActive(game::ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  rt().StepFrames(2, kDelta);
  // Only the width and depth double; the height stays at 1.
  EXPECT_EQ(box->size(), (Vec3{2, 1, 2}));
  game::ControlSettingsService::Instance().CommitScheme(2);
  game::ControlSchemeRuntime::SetActive(game::ControlScheme::BUTTONS_STRAFING_BOTTOM);
  rt().StepFrames(2, kDelta);
  // Back to the first size, so the doubling leaves no trace when the scheme is left again.
  EXPECT_EQ(box->size(), (Vec3{1, 1, 1}));

  // The hero may already own gold, so the check below looks at the difference and not at a fixed
  // sum.
  const std::int64_t gold = scene.Gear().money;
  loot.PickUp();
  loot.PickUp();  // twice in one frame pays once
  EXPECT_EQ(scene.Gear().money, gold + 40);
  EXPECT_TRUE(scene.Gear().HasItemType(CustomItemType::KEY_SILVER));
  // The 40 gold goes straight to the purse and is not listed as an item; the key is the single
  // entry, and the second PickUp adds no other.
  EXPECT_EQ(scene.Gear().lootedItems.size(), 1u);
  // The bag is removed during the steps that follow, and the plain reference must not be used
  // after that. The Ref turns empty when its object is gone, so it can still be asked.
  const engine::Ref<game::LootDropTrigger> lootRef = &loot;
  rt().StepFrames(10, kDelta);
  EXPECT_FALSE(lootRef);
}

}  // namespace
