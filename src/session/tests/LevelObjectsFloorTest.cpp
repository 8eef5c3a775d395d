// The level objects of the running game's floors: the containers and the shrine stand on their
// cells, a blow breaks a container, what the fallen enemies leave lies in bags the hero picks up by
// walking over them, and the traps of a trapped floor burn, rise and snap.
#include <gtest/gtest.h>

#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyCharacter.h"
#include "items/PlayerEquipment.h"
#include "session/tests/NewHeroVisit.h"
#include "types/DungeonFloor.h"
#include "world/AbstractDestructable.h"
#include "world/NpcAndShrineInteractables.h"
#include "world/StepTriggers.h"
#include "world/Traps.h"

namespace {

constexpr float kDelta = session_test::NewHeroVisit::kDelta;

struct Visit : session_test::NewHeroVisit {
  bool Play(game::DungeonFloor floor) {
    return NewHeroVisit::Play(game::CustomLocation::DUNGEON, floor, game::Difficulty::NORMAL, 10);
  }
  static game::PlayerCharacter& Hero() { return *game::CharacterManager::GetPlayerCharacter(); }
  std::vector<game::ContainerDestructable*> Containers() { return rt.FindAll<game::ContainerDestructable>(false); }
};

TEST(LevelObjectsFloor, ContainersAndTheShrineStandOnTheirCellsAndABlowBreaksAContainer) {
  Visit visit;
  ASSERT_TRUE(visit.Play(game::DungeonFloor::MINES_1));
  const std::vector<game::ContainerDestructable*> containers = visit.Containers();
  ASSERT_FALSE(containers.empty()) << "the floor names barrels, crates and urns";
  for (game::ContainerDestructable* c : containers) {
    ASSERT_NE(c->cell, nullptr) << c->sceneObject().GetName();
    EXPECT_EQ(c->cell->GetOccupiedEntity(), c) << "a container does not hold its cell";
    EXPECT_TRUE(c->IsDestructable());
  }
  const std::vector<game::ShrineInteractable*> shrines = visit.rt.FindAll<game::ShrineInteractable>(false);
  ASSERT_EQ(shrines.size(), 1u) << "the floor places one shrine";
  ASSERT_NE(shrines[0]->cell, nullptr);
  EXPECT_EQ(shrines[0]->cell->cellType, game::CellType::SHRINE_BUFF);

  game::ContainerDestructable& barrel = *containers.front();
  game::Cell* cell = barrel.cell;
  barrel.Damage(&Visit::Hero().transform(), &Visit::Hero(), game::HitEffectType::RED);
  visit.rt.StepFrames(20, kDelta);
  EXPECT_TRUE(barrel.IsDestroyed());
  EXPECT_EQ(cell->GetOccupiedEntity(), nullptr) << "a broken container keeps its cell";
  ASSERT_TRUE(barrel.modelToHide && barrel.modelToHide->IsInScene()) << "the copy hides the template's model";
  EXPECT_FALSE(barrel.modelToHide->activeSelf()) << "its model stays shown";
}

TEST(LevelObjectsFloor, FallenEnemiesLeaveBagsThatTheHeroPicksUpByWalkingOverThem) {
  Visit visit;
  ASSERT_TRUE(visit.Play(game::DungeonFloor::MINES_1));
  for (const auto& ref : game::CharacterManager::Instance().enemyCharacters)
    if (game::EnemyCharacter* enemy = ref.Get(); enemy && enemy->isAlive)
      enemy->ReceiveDamage(&Visit::Hero(), 1.0e7f, 0, false, 0, game::AttackType::MELEE_ATTACK,
                           game::AttackDamageType::PHYSICAL, nullptr, game::HitEffectType::RED);
  visit.rt.StepFrames(5, kDelta);
  std::vector<game::LootDropTrigger*> bags = visit.rt.FindAll<game::LootDropTrigger>(false);
  ASSERT_FALSE(bags.empty()) << "no fallen enemy left a bag";
  game::LootDropTrigger& bag = *bags.front();
  EXPECT_TRUE(bag.money > 0 || !bag.lootItems.empty()) << "an empty bag";
  // The bag's own pick-up volume and glow, not its template's.
  ASSERT_TRUE(bag.pickupTrigger && bag.pickupTrigger->sceneObject().IsInScene());
  int glowing = 0;
  for (const engine::Transform* part : bag.transform().children()) glowing += part->sceneObject().activeSelf() ? 1 : 0;
  EXPECT_EQ(glowing, 1) << "one glow of the bag's own is lit";
  const engine::Ref<game::LootDropTrigger> kept = &bag;
  const std::size_t looted = Visit::Hero().equipment->lootedItems.size();
  const std::int64_t gold = Visit::Hero().equipment->money;
  const int money = bag.money;
  const std::size_t items = bag.lootItems.size();
  // The hero steps onto the bag's cell.
  Visit::Hero().transform().SetPosition(bag.transform().position());
  visit.rt.StepFrames(10, kDelta);
  EXPECT_FALSE(kept) << "the bag still lies there";
  EXPECT_EQ(Visit::Hero().equipment->money, gold + money);
  EXPECT_EQ(Visit::Hero().equipment->lootedItems.size(), looted + items);
}

// The trapped keep's floors hold every kind of trap; each acts on the hero stepping onto it.
TEST(LevelObjectsFloor, ATrappedFloorsFireBurnsPlatesSnapAndSpikesHoldTheirCell) {
  Visit visit;
  ASSERT_TRUE(visit.Play(game::DungeonFloor::MINES_2));
  const std::vector<game::FireTrapRepeat*> fires = visit.rt.FindAll<game::FireTrapRepeat>(false);
  const std::vector<game::TrapStepTrigger*> plates = visit.rt.FindAll<game::TrapStepTrigger>(false);
  const std::vector<game::ActivateTrapRepeat*> spikes = visit.rt.FindAll<game::ActivateTrapRepeat>(false);
  ASSERT_FALSE(fires.empty());
  ASSERT_FALSE(plates.empty());
  ASSERT_FALSE(spikes.empty());
  game::PlayerCharacter& hero = Visit::Hero();

  // The hero stands in a fire through one whole cycle: the flames come up and burn.
  const std::int32_t health = hero.Stats()->CurrentHealth();
  hero.transform().SetPosition(fires.front()->transform().position());
  bool burning = false;
  for (int i = 0; i < 400; ++i) {
    visit.rt.Step(kDelta);
    burning = burning || fires.front()->fireCollider->enabled();
  }
  EXPECT_TRUE(burning) << "the fire never came up";
  EXPECT_LT(hero.Stats()->CurrentHealth(), health) << "the flames did not burn the hero";

  // A plate snaps its jaws once pressed, on the hero standing on it.
  game::TrapStepTrigger& plate = *plates.front();
  ASSERT_TRUE(plate.trigger);
  const std::int32_t beforePlate = hero.Stats()->CurrentHealth();
  hero.transform().SetPosition(plate.transform().position());
  visit.rt.StepFrames(60, kDelta);
  EXPECT_TRUE(plate.triggered) << "the plate was not pressed";
  engine::Animator* jaws = plate.trigger->GetComponent<engine::Animator>();
  ASSERT_NE(jaws, nullptr);
  EXPECT_TRUE(jaws->GetCurrentAnimatorStateInfo(0).IsName("Open")) << "the jaws did not snap";
  visit.rt.StepFrames(60, kDelta);  // the bite follows the snap
  EXPECT_LT(hero.Stats()->CurrentHealth(), beforePlate) << "the jaws caught nobody";

  // Spikes that are out hold their cell, and give it up when they sink.
  game::ActivateTrapRepeat& spike = *spikes.front();
  ASSERT_NE(spike.cellPosition, nullptr);
  bool held = false, released = false;
  for (int i = 0; i < 300; ++i) {
    visit.rt.Step(kDelta);
    if (spike.cellOccupiedByMe) held = true;
    else if (held) released = true;
  }
  EXPECT_TRUE(held) << "the spikes never held their cell";
  EXPECT_TRUE(released) << "the spikes never sank";
}

}  // namespace
