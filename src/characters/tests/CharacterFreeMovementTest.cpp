// Characters on the grid beyond plain steps: the free-moving hero's cell among the nine around
// it (no occupancy, walls, blocked cells, ramps), the snapped lookup of free strafing, the exit
// door the hero walks into, the facing cell and its interactable, reserved step cells, and the
// charge test against walls, allies and crates.
#include <gtest/gtest.h>
#include <malloc.h>

#include "characters/tests/CharacterTestLevel.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/LevelManager.h"
#include "foundation/CollisionMemoryScript.h"
#include "foundation/CustomUtils.h"
#include "world/AbstractInteractable.h"
#include "world/CustomDestructable.h"
#include "world/LevelInteractables.h"

namespace game::test {
namespace {

using engine::Vec3;

class FreeMovement : public HallTest {
 protected:
  PlayerCharacter& Hero(Vec3 at, ControlScheme scheme) { return level.AddHero(at, 0.0f, scheme); }
  static void Move(CustomCharacter& c, Vec3 to) { c.transform().SetPosition(to); }
};

TEST(FreeMovementLookup, XAndZMoveToTheClosestEvenNumber) {
  struct Case {
    float value, expected;
  };
  for (const Case& c : {Case{3.0f, 4}, Case{2.6f, 2}, Case{3.2f, 4}, Case{2.9f, 2}, Case{5.2f, 6}, Case{-3.0f, -2},
                        Case{4.0f, 4}, Case{-0.6f, 0}}) {
    SCOPED_TRACE(c.value);
    const Vec3 lookup = CustomCharacter::GetFreeMovementCellLookupPosition({c.value, 0.7f, c.value});
    EXPECT_EQ(lookup.x, c.expected);
    EXPECT_EQ(lookup.z, c.expected);
    EXPECT_EQ(lookup.y, 0.7f);
  }
}

TEST_F(FreeMovement, TheFreeMovingHeroHoldsNoCellSoEnemiesMayStepThrough) {
  PlayerCharacter& hero = Hero({4, 0, 4}, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  Cell* under = CellAt({4, 0, 4});
  EXPECT_EQ(under->GetOccupiedEntity(), nullptr);  // the grid never records it
  EXPECT_FALSE(hero.IsCellOccupied(under));

  // A hero that held its cell under the grid rules gives it up once it moves freely.
  PlayerCharacter& other = Hero({8, 0, 8}, ControlScheme::JOYSTICK_STRAFING_LEFT);
  Cell* held = CellAt({8, 0, 8});
  ASSERT_EQ(held->GetOccupiedEntity(), &other);
  dynamic_cast<PlayerController*>(other.controller.Get())->controls->controlScheme =
      ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  Move(other, {8.6f, 0, 9.4f});
  Cell* now = CellAt({8, 0, 10});
  EXPECT_EQ(other.GetCellPosition(), now);
  EXPECT_EQ(held->GetOccupiedEntity(), nullptr);
  EXPECT_EQ(other.targetCellPosition, now);
  EXPECT_EQ(other.lastOccupiedCell, nullptr);
  EXPECT_EQ(other.lastVectorPosition, (Vec3{8, 0, 10}));

  EnemyCharacter& enemy = level.AddEnemy("enemy", {6, 0, 10});
  EXPECT_TRUE(enemy.SetNewPosition({8, 0, 10}, engine::Quat::identity()));
}

TEST_F(FreeMovement, TheCellIsTheClosestOpenOneOfTheNineAroundTheLookup) {
  PlayerCharacter& hero = Hero({2, 0, 2}, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  struct Case {
    const char* what;
    Vec3 position;
    Vec3 expected;
  };
  for (const Case& c : {Case{"on the lookup cell", {7.4f, 0, 5.4f}, {8, 0, 6}},
                        // The lookup cell (4, 0, 6) is the wall; (4, 0, 4) is the nearest floor.
                        Case{"pressed against the wall", {4.2f, 0, 5.2f}, {4, 0, 4}},
                        // Four centres equally near: the first probed (north-west) wins.
                        Case{"mid-way between centres", {5.0f, 0, 5.0f}, {4, 0, 4}}}) {
    SCOPED_TRACE(c.what);
    Move(hero, c.position);
    EXPECT_EQ(hero.GetCellPosition(), CellAt(c.expected));
  }
  // The tie's winner is not the lookup's own cell: it holds only while it is nearest, not for the
  // rest of the lookup's square.
  Move(hero, {5.6f, 0, 5.6f});
  EXPECT_EQ(hero.GetCellPosition(), CellAt({6, 0, 6}));
  EXPECT_EQ(hero.targetCellPosition, CellAt({6, 0, 6}));

  // A blocked cell is passed over for the nearest open one.
  CellAt({8, 0, 8})->blocked = true;
  Move(hero, {8, 0, 8});
  EXPECT_EQ(hero.GetCellPosition(), CellAt({6, 0, 8}));

  // Off the floor the previous cell stays while it is open, then there is none.
  Move(hero, {40, 0, 40});
  EXPECT_EQ(hero.GetCellPosition(), CellAt({6, 0, 8}));
  CellAt({6, 0, 8})->blocked = true;
  Move(hero, {50, 0, 50});
  EXPECT_EQ(hero.GetCellPosition(), nullptr);
}

TEST_F(FreeMovement, OnARampTheHeroKeepsToTheCellsOfItsFloor) {
  PlayerCharacter& hero = Hero({6, 0, 6}, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  Move(hero, {6.4f, 0, 6.2f});
  ASSERT_EQ(hero.GetCellPosition(), CellAt({6, 0, 6}));
  ASSERT_EQ(CellAt({6, 0.6f, 8}), nullptr);  // no cell at the ramp's height
  Move(hero, {6.4f, 0.6f, 7.4f});
  EXPECT_EQ(hero.GetCellPosition(), CellAt({6, 0, 8}));
}

TEST_F(FreeMovement, FreeStrafingKeepsTheGridRulesWithASnappedLookup) {
  PlayerCharacter& hero = Hero({2, 0, 2}, ControlScheme::JOYSTICK_STRAFING_LEFT_FREE);
  Cell* spawn = CellAt({2, 0, 2});
  EXPECT_EQ(spawn->GetOccupiedEntity(), &hero);  // it still holds its cell
  Move(hero, {4.6f, 0, 2});  // rounds to 5: between centres
  EXPECT_EQ(hero.GetCellPosition(), spawn);
  Move(hero, {4.4f, 0, 2.3f});
  EXPECT_EQ(hero.GetCellPosition(), CellAt({4, 0, 2}));
  EXPECT_EQ(hero.lastVectorPosition, (Vec3{4, 0, 2}));
}

class CountingExitDoor : public ExitDoorInteractable {
 public:
  int uses = 0;
  void Interact() override { ++uses; }
};

TEST_F(FreeMovement, TheHeroWalksThroughAnExitDoorItReaches) {
  auto& manager = level.rt.CreateObject("LevelManager").AddComponent<LevelManager>();
  auto& dungeon = level.rt.CreateObject("level").AddComponent<CustomDungeonLevel>();
  manager.dungeonLevel = &dungeon;
  Cell* doorCell = CellAt({2, 0, 10});
  doorCell->cellType = CellType::EXIT_DOOR;
  auto& door = level.rt.CreateObject("exit").AddComponent<CountingExitDoor>();
  dungeon.AddInteractableCell(*doorCell, &door);

  struct Case {
    ControlScheme scheme;
    bool activated, locked;
    int uses;
  };
  for (const Case& c : {Case{ControlScheme::JOYSTICK_STRAFING_LEFT, false, false, 1},
                        Case{ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, false, false, 0},
                        Case{ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, true, true, 0},
                        Case{ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, true, false, 1}}) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.scheme) << c.activated << c.locked);
    door.uses = 0;
    door.activated = c.activated;
    door.locked = c.locked;
    PlayerCharacter& hero = Hero({2, 0, 6}, c.scheme);
    Move(hero, {2, 0, 8});
    hero.GetCellPosition();
    EXPECT_EQ(door.uses, 0);
    Move(hero, {2, 0, 10});
    EXPECT_EQ(hero.GetCellPosition(), doorCell);
    EXPECT_EQ(door.uses, c.uses);
    level.rt.DestroyImmediate(&hero.sceneObject());
  }
}

class Lever : public AbstractInteractable {
 public:
  bool open = true;
  bool preventsAttack = false;
  bool IsInteractable() override { return open; }
  bool ShouldPreventAttack() override { return preventsAttack; }
};

TEST_F(FreeMovement, ACharacterThatHasFacedNothingYetFacesNoCell) {
  // Fresh heap memory is filled with a pattern while the character is made, so a facing cell
  // left to whatever the allocation held shows instead of passing as a lucky zero.
  mallopt(M_PERTURB, 0xa5);
  engine::SceneObject& o = level.rt.CreateObject("Hero");
  auto& hero = o.AddComponent<PlayerCharacter>();
  mallopt(M_PERTURB, 0);
  ASSERT_EQ(hero.facingCell, nullptr);
  EXPECT_EQ(hero.nextFacingCell, nullptr);
  EXPECT_EQ(hero.GetFacingCellType(), CellType::NORMAL);
}

TEST_F(FreeMovement, TheFacingCellCarriesItsInteractableUntilAStepOrTurnLeavesIt) {
  auto& manager = level.rt.CreateObject("LevelManager").AddComponent<LevelManager>();
  auto& dungeon = level.rt.CreateObject("level").AddComponent<CustomDungeonLevel>();
  manager.dungeonLevel = &dungeon;
  const auto place = [&](Vec3 at) -> Lever& {
    Cell* cell = CellAt(at);
    cell->cellType = CellType::CHEST;
    auto& lever = level.rt.CreateObject("lever").AddComponent<Lever>();
    dungeon.AddInteractableCell(*cell, &lever);
    return lever;
  };
  Lever& east = place({6, 0, 8});
  Lever& south = place({8, 0, 6});

  // Facing east (yaw 0) from (6, 0, 6) at spawn.
  PlayerCharacter& hero = Hero({6, 0, 6}, ControlScheme::JOYSTICK_STRAFING_LEFT);
  EXPECT_EQ(hero.facingCell, CellAt({6, 0, 8}));
  EXPECT_EQ(hero.facingInteractable.Get(), &east);
  EXPECT_EQ(hero.GetFacingCellType(), CellType::CHEST);
  EXPECT_TRUE(hero.IsFacingCellInteractable());
  east.open = false;
  EXPECT_FALSE(hero.IsFacingCellInteractable());
  EXPECT_FALSE(hero.IsFacingCellInteractablePreventAttack());

  // A turn to the south: the lever ahead is forgotten, the one to come is known.
  hero.targetCellPosition = hero.GetCellPosition();
  hero.targetOrientation = Orientation::SOUTH;
  hero.SetNextFacingObjects();
  EXPECT_FALSE(hero.facingInteractable);
  EXPECT_EQ(hero.nextFacingCell, CellAt({8, 0, 6}));
  EXPECT_EQ(hero.nextFacingInteractable.Get(), &south);
  south.preventsAttack = true;
  EXPECT_TRUE(hero.IsFacingCellInteractablePreventAttack());
  hero.ClearNextFacingInteractable();
  EXPECT_FALSE(hero.IsFacingCellInteractablePreventAttack());
  EXPECT_EQ(hero.nextFacingCell, nullptr);

  // Looking a given way; plain floor has no interactable.
  EXPECT_EQ(hero.GetFacingInteractable(Orientation::SOUTH), &south);
  EXPECT_EQ(hero.facingCell, CellAt({8, 0, 6}));
  EXPECT_EQ(hero.GetFacingInteractable(Orientation::WEST), nullptr);
  EXPECT_EQ(hero.GetFacingCellType(), CellType::NORMAL);

  // An interactable whose object is gone reads as none.
  hero.SetFacingObjects();
  ASSERT_TRUE(hero.facingInteractable);
  level.rt.DestroyImmediate(&east.sceneObject());
  EXPECT_FALSE(hero.facingInteractable);
}

TEST_F(FreeMovement, AReservedStepCellCountsAsTheReservingEnemys) {
  EnemyCharacter& stepper = level.AddEnemy("stepper", {6, 0, 6});
  EnemyCharacter& other = level.AddEnemy("other", {6, 0, 10});
  Cell* next = CellAt({6, 0, 8});
  EXPECT_FALSE(stepper.IsCellOccupied(next));
  EnemyAIController::ReserveSchemeEightCell(*next, &stepper);
  EXPECT_TRUE(stepper.IsCellOccupied(next));
  EXPECT_FALSE(other.IsCellOccupied(next));
  EnemyAIController::ReleaseSchemeEightCell(*next);
  EXPECT_FALSE(stepper.IsCellOccupied(next));
}

class Crate : public engine::Component, public CustomDestructable {
 public:
  bool intact = true;
  bool IsDestructable() const override { return intact; }
};

class Charge : public FreeMovement {
 protected:
  // A hit box on the character layer, as the body the charge ray meets.
  template <class C>
  C& Bodied(C& c) {
    c.sceneObject().SetLayer(engine::LayerMask::NameToLayer(Layers::HITBOX));
    c.sceneObject().template AddComponent<engine::BoxCollider>(Vec3{1, 2, 1}, Vec3{0, 1, 0});
    return c;
  }
  EnemyCharacter& Enemy(const std::string& name, Vec3 at, bool friendly = false) {
    return Bodied(level.AddEnemy(name, at, 0.0f, friendly));
  }
};

TEST_F(Charge, ReachesAnOpponentBeyondTheFacingCellWithFreeCellsBetween) {
  // The charger faces east along row x = 3 (world x = 6).
  EnemyCharacter& charger = Enemy("charger", {6, 0, 2}, true);
  EnemyCharacter& foe = Enemy("foe", {6, 0, 4});
  EXPECT_FALSE(charger.CanCharge());  // on the facing cell: too close to run
  EXPECT_EQ(charger.raycastVector, (Vec3{6, 0.5f, 2}));
  ASSERT_TRUE(foe.SetNewPosition({6, 0, 8}, engine::Quat::identity()));
  EXPECT_TRUE(charger.CanCharge());
  // An ally in between ends the charge.
  EnemyCharacter& ally = Enemy("ally", {6, 0, 6}, true);
  EXPECT_FALSE(charger.CanCharge());
  ASSERT_TRUE(ally.SetNewPosition({8, 0, 2}, engine::Quat::identity()));
  EXPECT_TRUE(charger.CanCharge());
  // Out of the ray's 18 units.
  ASSERT_TRUE(foe.SetNewPosition({6, 0, 22}, engine::Quat::identity()));
  EXPECT_FALSE(charger.CanCharge());
}

TEST_F(Charge, AWallBetweenEndsIt) {
  // Row x = 2 (world x = 4) has the wall at (4, 0, 6).
  EnemyCharacter& charger = Enemy("charger", {4, 0, 2}, true);
  Enemy("foe", {4, 0, 10});
  EXPECT_FALSE(charger.CanCharge());
}

TEST_F(Charge, TheHeroChargesAtACrateUpToItsCell) {
  PlayerCharacter& hero = Bodied(level.AddHero({8, 0, 2}));
  engine::SceneObject& box = level.rt.CreateObject("crate");
  box.SetLayer(engine::LayerMask::NameToLayer(Layers::HITBOX));
  box.transform().SetPosition({8, 0, 10});
  box.AddComponent<engine::BoxCollider>(Vec3{1.6f, 1.6f, 1.6f}, Vec3{0, 0.8f, 0});
  Crate& crate = box.AddComponent<Crate>();
  level.grid->SetCellOccupied(CellAt({8, 0, 10}), &level.blocker);
  EXPECT_TRUE(hero.CanCharge());
  crate.intact = false;  // a broken crate is passed over; nothing lies beyond
  EXPECT_FALSE(hero.CanCharge());
  // An enemy does not charge at crates.
  crate.intact = true;
  level.rt.DestroyImmediate(&hero.sceneObject());
  EXPECT_FALSE(Enemy("enemy", {8, 0, 2}).CanCharge());
}

TEST_F(Charge, MeleeReachIsTheLivingTargetInTheForwardZone) {
  EnemyCharacter& fighter = Enemy("fighter", {6, 0, 2}, true);
  // The forward zone covers the facing cell.
  engine::SceneObject& ahead = level.rt.CreateObject("Forward");
  ahead.transform().SetParent(&fighter.transform(), false);
  ahead.transform().SetLocalPosition({0, 1, 2});
  auto& zone = ahead.AddComponent<engine::BoxCollider>(Vec3{1.6f, 1.6f, 1.6f});
  zone.SetIsTrigger(true);
  ahead.AddComponent<CollisionMemoryScript>();
  fighter.controller->forwardCollider = &zone;

  EnemyCharacter& foe = Enemy("foe", {6, 0, 4});
  EnemyCharacter& far = Enemy("far", {6, 0, 8});
  level.rt.StepFrames(1, 0.02f);
  EXPECT_TRUE(fighter.InMeleeRange(&foe));
  EXPECT_FALSE(fighter.InMeleeRange(&far));
  EXPECT_FALSE(fighter.InMeleeRange(nullptr));
  EXPECT_FALSE(fighter.IsFacingDestructible());
  foe.isAlive = false;
  EXPECT_FALSE(fighter.InMeleeRange(&foe));

  // A crate in the zone is faced while it can still be destroyed.
  level.rt.DestroyImmediate(&foe.sceneObject());
  engine::SceneObject& box = level.rt.CreateObject("crate");
  box.SetLayer(engine::LayerMask::NameToLayer(Layers::HITBOX));
  box.transform().SetPosition({6, 0, 4});
  box.AddComponent<engine::BoxCollider>(Vec3{1.6f, 1.6f, 1.6f}, Vec3{0, 0.8f, 0});
  Crate& crate = box.AddComponent<Crate>();
  level.rt.StepFrames(1, 0.02f);
  EXPECT_TRUE(fighter.IsFacingDestructible());
  crate.intact = false;
  EXPECT_FALSE(fighter.IsFacingDestructible());
}

TEST_F(Charge, ThePathNeedsAFreeFirstCellAndWalkableCellsToTheTarget) {
  EnemyCharacter& charger = Enemy("charger", {2, 0, 2}, true);
  EnemyCharacter& foe = Enemy("foe", {2, 0, 10});
  EXPECT_TRUE(charger.ChargePathExists(&foe));
  EXPECT_FALSE(charger.ChargePathExists(nullptr));
  // The first cell ahead held by someone else refuses, unless it is the charger's own step target.
  Cell* first = CellAt({2, 0, 4});
  level.grid->SetCellOccupied(first, &level.blocker);
  EXPECT_FALSE(charger.ChargePathExists(&foe));
  level.grid->RemoveOccupiedCell(first, &level.blocker);
  level.grid->SetCellOccupied(first, &charger);
  charger.targetCellPosition = first;
  charger.movementStarted = true;
  EXPECT_TRUE(charger.ChargePathExists(&foe));
  charger.movementStarted = false;
  level.grid->RemoveOccupiedCell(first, &charger);
  charger.targetCellPosition = charger.GetCellPosition();
  // A closed cell before the target.
  level.grid->RemoveWalkableCell(CellAt({2, 0, 6}));
  EXPECT_FALSE(charger.ChargePathExists(&foe));
  EXPECT_FALSE(charger.ChargePathExistsToNextOccupiedCell());
}

}  // namespace
}  // namespace game::test
