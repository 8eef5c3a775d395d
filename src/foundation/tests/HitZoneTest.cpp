// Hit zones through frames: a hero whose forward trigger carries a collision memory, walls and
// characters moved into and out of it, and the queries that read the memory.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/tests/CharacterBodies.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomSkill.h"
#include "combat/PlayerSkills.h"
#include "combat/WardenCharacter.h"
#include "dungeon/DataModel.h"
#include "dungeon/LevelManager.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Physics.h"
#include "enemies/EnemyCharacter.h"
#include "foundation/CollisionMemoryScript.h"
#include "types/CustomConstants.h"
#include "types/ScopedConstantOverride.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "world/AbstractDestructable.h"
#include "world/CustomInteractable.h"

namespace {

using engine::Vec3;
using game::CustomUtils;

// Resolves a layer by name, so that the tests set layers by the same names the project uses and
// hold no layer numbers.
int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }

using chartest::MakeCharacter;

// Shared scene for the hit zone tests: a hero at the origin with a forward trigger that remembers
// what touches it. gtest builds a new fixture, and so a new runtime, for each test, so the
// pointers below refer to objects of that test's runtime alone and own nothing.
class Zone : public ::testing::Test {
 protected:
  // The masks are reset first because they are cached outside the fixture and would carry over
  // from an earlier test. The closing step lets physics report the first contacts, so a test body
  // starts with the zone's memory already filled from the hero's surroundings.
  void SetUp() override {
    game::CustomUtils::ResetCachedLayerMasks();
    rt.CreateObject("registry").AddComponent<game::CharacterManager>();
    hero = &MakeCharacter<game::WardenCharacter>(rt, "Hero", {0, 0, 0}, true);
    hero->sceneObject().SetTag("Player");
    controller = &hero->sceneObject().AddComponent<game::PlayerController>();
    controller->controls = &hero->sceneObject().AddComponent<game::PlayerControls>();
    hero->controller = controller;
    // The forward zone spans z from 0.5 to 1.5 and touches the hero's own body.
    auto& forward = rt.CreateObject("Forward");
    // Parented without keeping the world pose, so the offset set next is relative to the hero. It
    // also makes the hero the root object of the zone, and the zone would follow if the hero
    // moved.
    forward.transform().SetParent(&hero->transform(), false);
    forward.transform().SetLocalPosition({0, 0, 1});
    auto& zone = forward.AddComponent<engine::BoxCollider>(Vec3{1, 1, 1});
    zone.SetIsTrigger(true);
    memory = &forward.AddComponent<game::CollisionMemoryScript>();
    controller->forwardCollider = &zone;
    rt.Step(0.02f);
  }
  // A unit cube centred on `at`: placed at z = 2 it spans 1.5 to 2.5. The layer alone decides how
  // the zone treats it, so the same box serves as a wall, as ignored scenery or as a hit box. A
  // test must step the runtime before the memory can know of it.
  engine::BoxCollider& Wall(const std::string& name, Vec3 at, const char* layer = "Dungeon Wall") {
    auto& o = rt.CreateObject(name);
    o.SetLayer(Layer(layer));
    o.transform().SetPosition(at);
    return o.AddComponent<engine::BoxCollider>(Vec3{1, 1, 1});
  }
  // The last argument puts the character on the side opposing the hero, who is made with true. As
  // with walls, contact is recorded on the next step.
  game::EnemyCharacter& Enemy(const std::string& name, Vec3 at) {
    return MakeCharacter<game::EnemyCharacter>(rt, name, at, false);
  }
  // Read through the controller at each call, not kept from SetUp, so it gives whatever collider
  // the controller holds at that moment.
  const engine::Collider* Forward() const { return controller->forwardCollider.Get(); }

  engine::Runtime rt;
  game::WardenCharacter* hero = nullptr;
  game::PlayerController* controller = nullptr;
  game::CollisionMemoryScript* memory = nullptr;
};

// The wall's near face lies at 2 - 0.5 = 1.5, exactly the zone's far face, so mere touching counts
// as contact. The crate overlaps the zone from x = 0 to 0.5, yet its Default layer keeps it out,
// which is why the size is 1 and not 2.
TEST_F(Zone, RemembersGeometryAndHitBoxesButNeverItsOwnBody) {
  EXPECT_TRUE(memory->colliders.empty());  // the hero's own body touches the zone
  auto& wall = Wall("wall", {0, 0, 2});    // its face touches the zone's far face
  Wall("crate", {0.5f, 0, 1}, "Default");
  rt.Step(0.02f);
  ASSERT_EQ(memory->colliders.size(), 1u);
  EXPECT_TRUE(CustomUtils::HasCollisionWithOtherDungeonOrChars(Forward()));
  EXPECT_FALSE(CustomUtils::HasCollisionWithOtherChars(Forward()));
  EXPECT_TRUE(memory->HasCollisionWithDungeon());
  EXPECT_TRUE(memory->HasCollisionWithObject("wall"));
  EXPECT_FALSE(memory->HasCollisionWithObject("crate"));
  rt.Step(0.02f);
  EXPECT_EQ(memory->colliders.size(), 1u);  // staying in adds nothing
  // The near face moves to 1.51, a gap of 0.01 to the zone: enough to end the contact and remove
  // the entry on the next step.
  wall.transform().SetPosition({0, 0, 2.01f});
  rt.Step(0.02f);
  EXPECT_TRUE(memory->colliders.empty());
  EXPECT_FALSE(CustomUtils::HasCollisionWithOtherDungeonOrChars(Forward()));
}

// Eligibility is judged when a query runs, not when the contact is recorded. The loop never steps
// the runtime, so the goblin's collider stays in memory throughout and only its flags and model
// change the answers.
TEST_F(Zone, OnlyEligibleCharactersCount) {
  auto& enemy = Enemy("Goblin", {0, 0, 1.5f});
  rt.Step(0.02f);
  struct Case {
    const char* what;
    std::function<void()> change;
    bool counts;
  } cases[] = {
      {"a living enemy", [] {}, true},
      {"switched off", [&] { enemy.characterEnabled = false; }, false},
      {"dead", [&] { enemy.isAlive = false; }, false},
      {"model hidden", [&] { enemy.model->sceneObject().SetActive(false); }, false},
      {"no model", [&] { enemy.model = nullptr; }, false},
  };
  // Kept aside because the last case clears the enemy's own reference, and the model is needed to
  // restore it.
  engine::Ref<game::CharacterModel> model = enemy.model;
  for (const auto& c : cases) {
    c.change();
    EXPECT_EQ(CustomUtils::HasCollisionWithOtherChars(Forward()), c.counts) << c.what;
    EXPECT_EQ(CustomUtils::HasCollisionWithOtherDungeonOrChars(Forward()), c.counts) << c.what;
    EXPECT_EQ(CustomUtils::GetCharacterInHitzone(Forward()), c.counts ? &enemy : nullptr) << c.what;
    EXPECT_EQ(CustomUtils::EnemyInRange(Forward()), c.counts) << c.what;
    // Every condition is restored after each row, whichever one it changed, so that no row
    // inherits the state of the one before.
    enemy.characterEnabled = true;
    enemy.isAlive = true;
    enemy.model = model;
    model->sceneObject().SetActive(true);
  }
  // A character on the hero's side that is no enemy counts whenever it is alive with its model,
  // though it is no enemy of the hero.
  auto& pet = MakeCharacter<game::CustomCharacter>(rt, "Pet", {0.4f, 0, 1.2f}, true);
  // The pet enters after the goblin, so the goblin stays ahead of it in memory and has to be
  // excluded for the query to reach the pet.
  rt.Step(0.02f);
  std::vector<game::CustomCharacter*> excluded{&enemy};
  EXPECT_EQ(CustomUtils::GetCharacterInHitzone(Forward(), &excluded), &pet);
  // With the goblin dead only the pet still counts. That separates the queries: the general
  // character test stays true, while the two that ask for enemies turn false.
  enemy.isAlive = false;
  EXPECT_TRUE(CustomUtils::HasCollisionWithOtherChars(Forward()));
  EXPECT_FALSE(CustomUtils::EnemyInRange(Forward()));
  EXPECT_FALSE(memory->HasCollisionWithEnemyCharactersOnly());
}

// Entries are made in three separate steps to fix their order: the first enemy's body, the second
// enemy's body, then the first enemy's limb. The character list must reduce these three colliders
// to two characters, each at the place of its earliest entry.
TEST_F(Zone, CharacterListsKeepMemoryOrderWithoutRepeats) {
  auto& first = Enemy("First", {-0.3f, 0, 1.5f});
  // A second hit box of the first enemy, entering later.
  auto& limb = rt.CreateObject("First limb");
  limb.transform().SetParent(&first.transform(), false);
  // Five units to the side keeps the limb out of the zone while both bodies enter. Without this it
  // could be recorded next to its own body, and the repeat would no longer come after the second
  // enemy.
  limb.transform().SetLocalPosition({5, 0, 0});
  limb.SetLayer(Layer("Hitbox"));
  limb.AddComponent<engine::SphereCollider>(0.3f);
  rt.Step(0.02f);
  auto& second = Enemy("Second", {0.3f, 0, 1.5f});
  rt.Step(0.02f);
  // Relative to the parent at (-0.3, 0, 1.5) this puts the limb at about (0, 0, 1.2), well inside
  // the zone.
  limb.transform().SetLocalPosition({0.3f, 0, -0.3f});
  rt.Step(0.02f);
  std::vector<game::CustomCharacter*> found;
  CustomUtils::GetCharactersInHitzone(Forward(), nullptr, found);
  EXPECT_EQ(found, (std::vector<game::CustomCharacter*>{&first, &second}));
  std::vector<game::CustomCharacter*> excluded{&first};
  // Emptied so that the next comparison sees only what the second call adds.
  found.clear();
  CustomUtils::GetCharactersInHitzone(Forward(), &excluded, found);
  EXPECT_EQ(found, (std::vector<game::CustomCharacter*>{&second}));
  EXPECT_EQ(CustomUtils::GetCharacterInHitzone(Forward(), &excluded), &second);
  EXPECT_TRUE(CustomUtils::InMeleeRange(&first, Forward()));
  EXPECT_FALSE(CustomUtils::InMeleeRange(&second, Forward()));  // not the first in memory
  // Changed without a step: the first enemy's colliders are still remembered, but a dead character
  // no longer passes the melee test.
  first.isAlive = false;
  EXPECT_FALSE(CustomUtils::InMeleeRange(&first, Forward()));
}

// Covers two ways an entry can go stale: the collider is destroyed while remembered, or the memory
// is switched off while something is still inside.
TEST_F(Zone, ForgetsDestroyedCollidersAndStartsEmptyWhenReenabled) {
  auto& enemy = Enemy("Goblin", {0, 0, 1.5f});
  rt.Step(0.02f);
  ASSERT_TRUE(CustomUtils::HasCollisionWithOtherChars(Forward()));
  // Destroyed at once and with no step afterwards, so physics has no chance to report an exit. The
  // queries therefore have to cope with an entry whose object is gone, which is why the size is
  // still 1 below.
  rt.DestroyImmediate(&enemy.sceneObject());
  // The only entry now reads as none: every test is false.
  EXPECT_EQ(memory->colliders.size(), 1u);
  EXPECT_FALSE(memory->HasCollisionWithOtherDungeonOrChars());
  EXPECT_FALSE(memory->HasCollisionWithOtherChars());
  EXPECT_FALSE(memory->HasCollisionWithEnemyChars());
  EXPECT_EQ(memory->GetCollisionCharacter(), nullptr);
  EXPECT_EQ(memory->GetCollisionObject("Goblin body"), nullptr);

  auto& wall = Wall("wall", {0, 0, 1.5f});
  rt.Step(0.02f);
  EXPECT_TRUE(memory->HasCollisionWithDungeon());
  // Disabling empties the list immediately, without waiting for a step.
  memory->SetEnabled(false);
  EXPECT_TRUE(memory->colliders.empty());
  memory->SetEnabled(true);
  rt.StepFrames(3, 0.02f);
  EXPECT_FALSE(memory->HasCollisionWithDungeon());  // still overlapping, but no new contact
  // Out and back in, with a step after each move. Both steps are needed: physics must see the
  // separation first, or the return would not be a new contact and the memory would stay empty.
  wall.transform().SetPosition({0, 0, 5});
  rt.Step(0.02f);
  wall.transform().SetPosition({0, 0, 1.5f});
  rt.Step(0.02f);
  EXPECT_TRUE(memory->HasCollisionWithDungeon());
}

// A breakable object on the hit box layer makes the general reach queries true, while those that
// look for characters find none. A caller that needs an actual character must not rely on
// EnemyInRange alone.
TEST_F(Zone, DestructibleHitBoxesCountForReachButNotAsCharacters) {
  auto& barrel = Wall("barrel", {0, 0, 1.5f}, "Hitbox");
  auto& container = barrel.sceneObject().AddComponent<game::ContainerDestructable>();
  rt.Step(0.02f);
  EXPECT_TRUE(CustomUtils::EnemyInRange(Forward()));
  EXPECT_TRUE(CustomUtils::HasCollisionWithOtherChars(Forward()));
  EXPECT_FALSE(memory->HasCollisionWithEnemyCharactersOnly());
  EXPECT_EQ(memory->GetCollisionDestructable(), &container);
  EXPECT_EQ(CustomUtils::GetDestructableInHitzone(Forward()), &container);
  EXPECT_EQ(CustomUtils::GetCharacterInHitzone(Forward()), nullptr);
  // The collider is still in memory; the flag is read at query time, so a destroyed container
  // stops counting without another step.
  container.destroyed = true;
  EXPECT_FALSE(CustomUtils::EnemyInRange(Forward()));
  EXPECT_EQ(memory->GetCollisionDestructable(), nullptr);
}

// An interactable whose availability a test can switch. It has two bases, so its address as a
// CustomInteractable may differ from its address as a component; pointers are compared after a
// cast to the interface.
class Door : public engine::Component, public game::CustomInteractable {
 public:
  bool open = true;
  bool IsInteractable() override { return open; }
};

// Both boxes lie in the zone at once, and the door component sits on a child without a collider of
// its own. Finding it proves that the search goes from the touched collider down into its
// children.
TEST_F(Zone, FacingColliderQueriesAndTheMissingMemoryError) {
  auto& stairs = Wall("StairsDown", {0, 0, 1.5f}, "Dungeon");
  auto& doorFrame = Wall("DoorFrame", {0.4f, 0, 1.5f}, "Dungeon");
  auto& leaf = rt.CreateObject("leaf");
  leaf.transform().SetParent(&doorFrame.transform(), false);
  auto& door = leaf.AddComponent<Door>();
  rt.Step(0.02f);
  // Capturing starts after the step, so the messages checked next come from the queries
  // themselves.
  engine::LogCapture log;
  EXPECT_TRUE(CustomUtils::IsAtExitLevel(hero));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "TestCollision: Forward"));
  EXPECT_FALSE(CustomUtils::IsFacingCollider(hero, "Elsewhere"));
  EXPECT_FALSE(CustomUtils::IsFacingCollider(hero, ""));
  EXPECT_FALSE(CustomUtils::IsFacingCollider(nullptr, "StairsDown"));
  EXPECT_EQ(CustomUtils::GetFacingColliderObject(hero, "StairsDown"), &stairs.sceneObject());
  EXPECT_TRUE(CustomUtils::IsFacingInteractable(hero, "DoorFrame"));
  // Closing the door affects IsFacingInteractable, which asks whether it can be used.
  // GetCollisionInteractable, checked below while the door is still closed, returns it all the
  // same.
  door.open = false;
  EXPECT_FALSE(CustomUtils::IsFacingInteractable(hero, "DoorFrame"));
  EXPECT_FALSE(CustomUtils::IsFacingInteractable(hero, "StairsDown"));  // nothing to use there
  // The stairs come first in memory but carry none: the door under the frame is the first.
  EXPECT_EQ(memory->GetCollisionInteractable(), static_cast<game::CustomInteractable*>(&door));
  door.open = true;

  // A trigger without memory: the error names the collider and its root object, every call.
  auto& bare = rt.CreateObject("Bare");
  bare.transform().SetParent(&hero->transform(), false);
  auto& bareZone = bare.AddComponent<engine::SphereCollider>();
  // Drops the earlier messages so that the error count starts from zero: the two queries that
  // follow log one error each, which gives 2.
  log.Clear();
  EXPECT_FALSE(CustomUtils::HasCollisionWithOtherChars(&bareZone));
  EXPECT_EQ(CustomUtils::GetCharacterInHitzone(&bareZone), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MEMORY SCRIPT IS NOT ATTACHED to collider: Bare on object: Hero"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
  // A null collider is answered with false and logs nothing, unlike a collider without memory, so
  // the count stays at 2.
  EXPECT_FALSE(CustomUtils::EnemyInRange(nullptr));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

// The result depends on the source's heading relative to the hero's orientation. The source is
// never moved during the test, so its position plays no part. The last row shows that a heading
// between two cardinal directions matches none of the four sides.
TEST_F(Zone, FacingTestsByHeading) {
  hero->orientation = game::Orientation::NORTH;
  auto& source = rt.CreateObject("source");
  struct Case {
    float yaw;
    bool front, left, right, back;
  } cases[] = {
      {90, true, false, false, false},    // facing SOUTH: face to face
      {180, false, true, false, false},   // WEST
      {0, false, false, true, false},     // EAST
      {270, false, false, false, true},   // NORTH: behind
      {45, false, false, false, false},   // no cardinal heading
  };
  for (const auto& c : cases) {
    source.transform().SetEulerAngles({0, c.yaw, 0});
    const engine::Transform* s = &source.transform();
    EXPECT_EQ(CustomUtils::IsFacingTargetsFront(s, hero), c.front) << c.yaw;
    EXPECT_EQ(CustomUtils::IsFacingTargetsLeft(s, hero), c.left) << c.yaw;
    EXPECT_EQ(CustomUtils::IsFacingTargetsRight(s, hero), c.right) << c.yaw;
    EXPECT_EQ(CustomUtils::IsFacingTargetsBack(s, hero), c.back) << c.yaw;
    EXPECT_EQ(CustomUtils::IsFacingTargetsFrontForBlock(s, hero), c.front) << c.yaw;  // grid scheme
  }
  EXPECT_FALSE(CustomUtils::IsFacingTargetsFront(nullptr, hero));
  EXPECT_FALSE(CustomUtils::IsFacingTargetsBack(&source.transform(), nullptr));
}

// In this control scheme the block test uses the direction from the hero to the source. The
// source's yaw of 45 degrees would fail the heading test, so every true result from the arc can
// come only from the position.
TEST_F(Zone, SchemeEightBlockArcLooksAtPositionsNotHeadings) {
  controller->controls->controlScheme = game::ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  ASSERT_TRUE(CustomUtils::IsSchemeEightControlSchemeActive());
  ASSERT_TRUE(CustomUtils::IsFreeMovement(hero));
  auto& source = rt.CreateObject("source");
  source.transform().SetEulerAngles({0, 45, 0});  // faces no cardinal heading
  // Places the source on a circle of radius 3 around the hero, at an angle from +z: 60 degrees
  // gives about (2.6, 0, 1.5). The checks put the arc's limit between 60 and 70 degrees on the
  // positive side, and show that -60 is accepted as well.
  auto at = [&](float degreesOffForward) {
    float r = degreesOffForward * engine::Mathf::Deg2Rad;
    source.transform().SetPosition({3 * std::sin(r), 0, 3 * std::cos(r)});  // hero faces +z
    return CustomUtils::IsFacingTargetsFrontForBlock(&source.transform(), hero);
  };
  EXPECT_TRUE(at(0));
  EXPECT_TRUE(at(60));
  EXPECT_TRUE(at(-60));
  EXPECT_FALSE(at(70));
  EXPECT_FALSE(at(180));
  // On top of the hero the arc is undefined: the grid test decides (45 degrees faces nothing).
  source.transform().SetPosition({0, 5, 0});
  // The source is 5 units up but has no horizontal offset, so height does not count and there is
  // no direction to measure.
  EXPECT_FALSE(CustomUtils::IsFacingTargetsFrontForBlock(&source.transform(), hero));
  source.transform().SetEulerAngles({0, 90, 0});
  hero->orientation = game::Orientation::NORTH;
  EXPECT_TRUE(CustomUtils::IsFacingTargetsFrontForBlock(&source.transform(), hero));
}

// The kick: a 5 x 5 grid, the hero on the middle cell facing NORTH (column - 1).
class Kick : public Zone {
 protected:
  // Adds the grid, level, animation and skill that the kick check consults. The hero's cell is
  // assigned by hand, so grid position and world position are independent here: from cell (2, 2),
  // NORTH makes (1, 2) the front cell, although the forward zone points along +z.
  void SetUp() override {
    Zone::SetUp();
    auto& grid = rt.CreateObject("grid").AddComponent<game::DataModel>();
    grid.moveByHalfCell = false;
    grid.ResizeGrid(5, 5);
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 5; ++y) grid.PutCell(x, y, true);
    auto& levels = rt.CreateObject("levels").AddComponent<game::LevelManager>();
    level = &rt.CreateObject("level").AddComponent<game::CustomLevel>();
    levels.dungeonLevel = level;
    hero->lastCellPosition = grid.data[2][2].get();
    hero->orientation = game::Orientation::NORTH;
    hero->spawned = true;
    // The check looks for a trigger named Kick on the animator, so a controller that has it is
    // part of the baseline in which kicking works.
    auto kick = engine::AnimatorController::Create("hero");
    kick->AddTrigger("Kick");
    hero->model->animator = &hero->model->sceneObject().AddComponent<engine::Animator>(kick);
    auto& skills = hero->sceneObject().AddComponent<game::PlayerSkills>();
    cleave = &rt.CreateObject("cleave").AddComponent<game::CustomSkill>();
    cleave->id = game::Skill::WARDEN__CLEAVE;
    skills.skills.emplace_back(cleave);
    hero->skills = &skills;
  }
  // Links the destructible both ways: it knows its cell, and the level finds it by that cell. It
  // gets no collider, so it can be found only through the grid, and no step is needed.
  template <class T = game::ContainerDestructable>
  T& Put(int x, int y) {
    auto& d = rt.CreateObject("destructible").AddComponent<T>();
    d.cell = game::DataModel::Instance().data[x][y].get();
    level->SetDestructableCell(*d.cell, &d);
    return d;
  }
  // Keeps the unlocked flag and the rank in agreement, since a learned skill has both.
  void Learn(bool learned) {
    cleave->unlocked = learned;
    cleave->rank = learned ? 1 : 0;
  }
  game::CustomLevel* level = nullptr;
  game::CustomSkill* cleave = nullptr;
};

// The front container is at (1, 2) and its neighbour at (0, 3), one column and one row away, so
// diagonals count as adjacent. A group blocks the kick only while the cleave skill is learned.
TEST_F(Kick, GroupsOfContainersAreLeftToAMultiTargetSwing) {
  auto& front = Put(1, 2);
  Learn(true);
  EXPECT_EQ(CustomUtils::GetKickableDestructible(hero), &front);  // a lone container
  auto& neighbour = Put(0, 3);                                   // diagonal neighbour of the front cell
  EXPECT_TRUE(CustomUtils::HasAdjacentBreakableContainer(&front));
  EXPECT_EQ(CustomUtils::GetKickableDestructible(hero), nullptr);
  Learn(false);
  EXPECT_EQ(CustomUtils::GetKickableDestructible(hero), &front);
  Learn(true);
  neighbour.destroyed = true;  // a broken neighbour is no group
  EXPECT_EQ(CustomUtils::GetKickableDestructible(hero), &front);
  // The zone holds nothing either, so once the front container is broken there is no other target
  // to fall back on.
  front.destroyed = true;
  EXPECT_EQ(CustomUtils::GetKickableDestructible(hero), nullptr);
}

// Each row breaks one condition, expects no target, then undoes the change and expects the
// container again. The second check keeps a faulty undo from making later rows pass for the wrong
// reason.
TEST_F(Kick, ConditionsOnTheHero) {
  auto& front = Put(1, 2);
  // Holds the override open between a row's change and its undo: emplace puts it in force and
  // reset ends it. A plain local inside the lambda would end before the check runs.
  std::optional<game::ScopedConstantOverride<bool>> noKick;
  struct Case {
    const char* what;
    std::function<void()> change, undo;
  } cases[] = {
      {"transformed", [&] { hero->transformed = true; }, [&] { hero->transformed = false; }},
      {"dead", [&] { hero->isAlive = false; }, [&] { hero->isAlive = true; }},
      {"not spawned", [&] { hero->spawned = false; }, [&] { hero->spawned = true; }},
      {"kicking switched off", [&] { noKick.emplace(game::CustomConstants::PLAYER_KICK_BREAKABLE_ENABLED, false); },
       [&] { noKick.reset(); }},
      {"no kick animation", [&] { hero->model->animator->SetController(engine::AnimatorController::Create("plain")); },
       [&] {
         auto kick = engine::AnimatorController::Create("hero");
         kick->AddTrigger("Kick");
         hero->model->animator->SetController(kick);
       }},
      {"no forward collider", [&] { controller->forwardCollider = nullptr; },
       [&] { controller->forwardCollider = rt.FindByName("Forward")->GetComponent<engine::BoxCollider>(); }},
  };
  ASSERT_EQ(CustomUtils::GetKickableDestructible(hero), &front);
  for (const auto& c : cases) {
    c.change();
    EXPECT_EQ(CustomUtils::GetKickableDestructible(hero), nullptr) << c.what;
    c.undo();
    EXPECT_EQ(CustomUtils::GetKickableDestructible(hero), &front) << c.what << " undone";
  }
  // Without the fallback switch a missing kick animation does not matter.
  game::ScopedConstantOverride noFallback(game::CustomConstants::PLAYER_KICK_MISSING_ANIMATION_FALLBACK, false);
  hero->model->animator->SetController(engine::AnimatorController::Create("plain"));
  EXPECT_EQ(CustomUtils::GetKickableDestructible(hero), &front);
}

// The zone is consulted only when the front cell holds no intact destructible. An intact one that
// cannot be kicked, such as the web, ends the search instead of passing it on to the barrel.
TEST_F(Kick, TheCellInFrontDecidesBeforeTheHitZone) {
  auto& inZone = Wall("barrel", {0, 0, 1.5f}, "Hitbox").sceneObject().AddComponent<game::ContainerDestructable>();
  rt.Step(0.02f);
  EXPECT_EQ(CustomUtils::GetKickableDestructible(hero), &inZone);  // nothing on the front cell
  auto& web = Put<game::AbstractDestructable>(1, 2);
  EXPECT_EQ(CustomUtils::GetGridFacingDestructible(hero), &web);
  EXPECT_EQ(CustomUtils::GetKickableDestructible(hero), nullptr);  // a web in front: no kick
  web.destroyed = true;
  EXPECT_EQ(CustomUtils::GetGridFacingDestructible(hero), nullptr);
  EXPECT_EQ(CustomUtils::GetKickableDestructible(hero), &inZone);
  hero->orientation = game::Orientation::CENTER;  // no cell in front at all
  EXPECT_EQ(CustomUtils::GetGridFacingDestructible(hero), nullptr);
}

// The melee range is a separate trigger of radius 3 with its own memory. The goblin at x = 2 is
// within it but off to the side of the forward zone.
TEST_F(Kick, AnEnemyInMeleeReachPreventsTheKick) {
  auto& front = Put(1, 2);
  auto& range = rt.CreateObject("MeleeRange");
  range.transform().SetParent(&hero->transform(), false);
  auto& rangeZone = range.AddComponent<engine::SphereCollider>(3.0f);
  rangeZone.SetIsTrigger(true);
  range.AddComponent<game::CollisionMemoryScript>();
  controller->meleeButtonRangeCollider = &rangeZone;
  // Gives the new trigger its first contacts, so the check before the goblin arrives also shows
  // that the hero's own body inside the sphere does not prevent the kick.
  rt.Step(0.02f);
  EXPECT_EQ(CustomUtils::GetKickableDestructible(hero), &front);
  Enemy("Goblin", {2, 0, 0});
  rt.Step(0.02f);
  EXPECT_TRUE(controller->EnemyCharacterInMeleeRange());
  EXPECT_EQ(CustomUtils::GetKickableDestructible(hero), nullptr);
}

}  // namespace
