// The characters' two body shapes: the capsule made from the grid box, the switch between them
// with its fit test against other bodies and the dungeon, and the world bounds it compares.
#include <gtest/gtest.h>

#include <algorithm>

#include "characters/CustomController.h"
#include "characters/tests/CharacterTestLevel.h"

namespace game::test {
namespace {

using engine::Vec3;

constexpr const char* kRoom =
    "#######\n"
    "#.....#\n"
    "#.....#\n"
    "#######\n";

// Gives every test a fresh level with characters whose body box sits on a child object. The box is
// only handed to the controller; the capsule is left for the controller to make, which is what the
// tests look at.
class BodyColliders : public testing::Test {
 protected:
  CharacterLevel level{kRoom};
  int hitbox = engine::LayerMask::NameToLayer(Layers::HITBOX);

  // A body box of the given size on a child object, on the hitbox layer unless told otherwise.
  engine::BoxCollider& Body(CustomCharacter& c, Vec3 size, int layer) {
    engine::SceneObject& o = level.rt.CreateObject(c.name + " body");
    // Attached without keeping the world pose, so the body sits at the character's own origin and
    // moves with it.
    o.transform().SetParent(&c.transform(), false);
    o.SetLayer(layer);
    // Centred at half its height so that it stands on the feet: a box 1.8 tall has its centre at
    // 0.9.
    auto& box = o.AddComponent<engine::BoxCollider>(size, Vec3{0, size.y * 0.5f, 0});
    c.controller->characterCollider = &box;
    return box;
  }
  // The default footprint of 1 by 1 gives a capsule of radius 0.5, the figure the position
  // arithmetic in the tests relies on.
  EnemyCharacter& Enemy(const std::string& name, Vec3 at, Vec3 size = {1, 1.8f, 1}) {
    EnemyCharacter& e = level.AddEnemy(name, at);
    Body(e, size, hitbox);
    return e;
  }
  // The hero's controller is added here and linked in both directions. The link must be in place
  // before Body runs, since Body stores the box through it.
  PlayerCharacter& Hero(Vec3 at) {
    PlayerCharacter& hero = level.AddHero(at);
    auto& controller = hero.sceneObject().AddComponent<CustomController>();
    controller.character = &hero;
    hero.controller = &controller;
    Body(hero, {1, 1.8f, 1}, hitbox);
    return hero;
  }
};

TEST_F(BodyColliders, TheCapsuleIsMadeFromTheBoxOnce) {
  struct Case {
    Vec3 size;
    float radius, height;
  };
  int n = 0;
  // The radius is half the larger side: 1.0 and 0.6 give 0.5. The height is the box's, but at
  // least the diameter: 1.5 is raised to 2.0 for radius 1.0.
  for (const Case& c : {Case{{1.0f, 1.8f, 0.6f}, 0.5f, 1.8f}, Case{{2.0f, 1.5f, 2.0f}, 1.0f, 2.0f}}) {
    SCOPED_TRACE(n);
    const int i = n++;
    // The two enemies stand at z 2 and z 6, far enough apart that their bodies do not meet.
    EnemyCharacter& e = Enemy("e" + std::to_string(i), {2, 0, 2.0f + 4 * i}, c.size);
    CustomController& controller = *e.controller;
    engine::CapsuleCollider* capsule = controller.GetSchemeEightCharacterCollider();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->radius(), c.radius);
    EXPECT_FLOAT_EQ(capsule->height(), c.height);
    // Direction 1 is the y axis, so the capsule stands upright.
    EXPECT_EQ(capsule->direction(), 1);
    EXPECT_EQ(capsule->center(), controller.GetCharacterBoxCollider()->center());
    // Making the capsule does not switch to it: it starts off and the box stays the active body.
    EXPECT_FALSE(capsule->enabled());
    EXPECT_FALSE(capsule->isTrigger());
    EXPECT_TRUE(controller.originalCharacterColliderEnabled);
    EXPECT_EQ(controller.GetActiveCharacterCollider(), controller.characterCollider.Get());
    // Sharing the box's object means sharing its transform and layer.
    EXPECT_EQ(&capsule->sceneObject(), &controller.characterCollider->sceneObject());
    level.rt.Step(0.02f);  // the start hook sets up nothing twice
    EXPECT_EQ(controller.characterCollider->sceneObject().GetComponents<engine::CapsuleCollider>().size(), 1u);
  }
}

TEST_F(BodyColliders, SwitchingShapesAndBackAndADeadCharacterLosesBoth) {
  EnemyCharacter& e = Enemy("orc", {2, 0, 4});
  CustomController& controller = *e.controller;
  EXPECT_TRUE(controller.TrySetSchemeEightCharacterColliderMode(true));
  EXPECT_TRUE(controller.IsUsingSchemeEightCharacterCollider());
  EXPECT_FALSE(controller.characterCollider->enabled());
  EXPECT_EQ(controller.GetActiveCharacterCollider(), controller.schemeEightCharacterCollider.Get());
  EXPECT_TRUE(controller.TrySetSchemeEightCharacterColliderMode(true));  // nothing to change
  EXPECT_TRUE(controller.TrySetSchemeEightCharacterColliderMode(false));
  EXPECT_TRUE(controller.characterCollider->enabled());
  EXPECT_FALSE(controller.IsUsingSchemeEightCharacterCollider());
  e.isAlive = false;
  // For a dead character a switch in either direction reports success, yet both shapes end up off
  // and no body is active.
  for (bool capsule : {true, false}) {
    EXPECT_TRUE(controller.TrySetSchemeEightCharacterColliderMode(capsule));
    EXPECT_FALSE(controller.characterCollider->enabled());
    EXPECT_FALSE(controller.schemeEightCharacterCollider->enabled());
    EXPECT_EQ(controller.GetActiveCharacterCollider(), nullptr);
  }
}

TEST_F(BodyColliders, AnotherLivingBodyBlocksTheSwitchTouchingDoesNot) {
  EnemyCharacter& e = Enemy("orc", {4, 0, 4});
  CustomController& controller = *e.controller;
  // The capsule spans z 3.5..4.5; the other box starts at 4.4 (overlap 0.1), then at 4.5 (touching).
  EnemyCharacter& other = Enemy("goblin", {4, 0, 4.9f});
  // A refused switch must leave the old shape working, so the box is checked to be still on.
  EXPECT_FALSE(controller.TrySetSchemeEightCharacterColliderMode(true));
  EXPECT_TRUE(controller.characterCollider->enabled());
  EXPECT_FALSE(controller.IsUsingSchemeEightCharacterCollider());
  // The other's capsule counts too, though it is off.
  other.controller->TrySetSchemeEightCharacterColliderMode(true);
  EXPECT_FALSE(controller.TrySetSchemeEightCharacterColliderMode(true));
  other.controller->TrySetSchemeEightCharacterColliderMode(false);
  // The goblin's box now starts at z 4.5, exactly where the orc's capsule ends; contact without
  // overlap is no obstacle.
  other.transform().SetPosition({4, 0, 5.0f});
  EXPECT_TRUE(controller.TrySetSchemeEightCharacterColliderMode(true));
  // Back to the box before the overlap returns, so that the last switch is a real one and not a
  // repeat that succeeds because nothing changes.
  controller.TrySetSchemeEightCharacterColliderMode(false);
  other.transform().SetPosition({4, 0, 4.9f});
  other.isAlive = false;  // a dead body does not block
  EXPECT_TRUE(controller.TrySetSchemeEightCharacterColliderMode(true));
}

TEST_F(BodyColliders, AnEnemyIgnoresTheDungeonTheHeroDoesNot) {
  // The wall row at x = 0 spans x -1..1; a capsule of radius 0.5 at x 1.2 reaches into it.
  EnemyCharacter& e = Enemy("orc", {1.2f, 0, 4});
  // The hero stands 4 units along z from the orc, so only the wall can decide the result.
  PlayerCharacter& hero = Hero({1.2f, 0, 8});
  EXPECT_TRUE(e.controller->TrySetSchemeEightCharacterColliderMode(true));
  EXPECT_FALSE(hero.controller->TrySetSchemeEightCharacterColliderMode(true));
  // At x 2.0 the capsule spans x 1.5..2.5 and clears the wall, which ends at x 1.
  hero.transform().SetPosition({2.0f, 0, 8});
  EXPECT_TRUE(hero.controller->TrySetSchemeEightCharacterColliderMode(true));
}

TEST_F(BodyColliders, TheRegistryCheckSkipsABodyWhoseModelIsOff) {
  EnemyCharacter& e = Enemy("orc", {4, 0, 4});
  EnemyCharacter& other = level.AddEnemy("ghost", {4, 0, 4.5f});
  Body(other, {1, 1.8f, 1}, 0);  // on a layer the broad query does not see
  // Registers the ghost only if it is not listed yet, so the list holds it once either way.
  if (std::find(level.registry->enemyCharacters.begin(), level.registry->enemyCharacters.end(), &other) ==
      level.registry->enemyCharacters.end())
    level.registry->enemyCharacters.emplace_back(&other);
  // The ghost's box spans z 4.0..5.0 and the orc's capsule z 3.5..4.5, an overlap of 0.5.
  EXPECT_FALSE(e.controller->TrySetSchemeEightCharacterColliderMode(true));  // found through the registry
  engine::SceneObject& modelObject = level.rt.CreateObject("ghost model");
  other.model = &modelObject.AddComponent<CharacterModel>();
  // Only the separate model object goes off. The ghost's body box stays on and in place, so the
  // changed result comes from the model's state alone.
  modelObject.SetActive(false);
  EXPECT_TRUE(e.controller->TrySetSchemeEightCharacterColliderMode(true));
}

TEST_F(BodyColliders, OwnTreeTriggersAndExcludedLayersNeverBlock) {
  EnemyCharacter& e = Enemy("orc", {4, 0, 4});
  // Each obstacle is a unit cube right at the orc's position, so distance can never be why it does
  // not block.
  auto obstacle = [&](const char* name, int layer) -> engine::BoxCollider& {
    engine::SceneObject& o = level.rt.CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition({4, 0, 4});
    return o.AddComponent<engine::BoxCollider>(Vec3{1, 1, 1}, Vec3{0, 0.5f, 0});
  };
  const int dungeon = engine::LayerMask::NameToLayer(Layers::DUNGEON);
  obstacle("trigger", dungeon).SetIsTrigger(true);
  // The mask names the layer the body boxes are on, so this collider opts out of contact with
  // them.
  obstacle("excludes hitbox", dungeon).SetExcludeLayers(1 << hitbox);
  engine::SceneObject& part = level.rt.CreateObject("own part");
  part.transform().SetParent(&e.transform(), false);
  part.SetLayer(dungeon);
  part.AddComponent<engine::BoxCollider>(Vec3{1, 1, 1});
  // The hero is not dungeon-blind, so a wall would block it; none of these does.
  PlayerCharacter& hero = Hero({4, 0, 8});
  hero.transform().SetPosition({4, 0, 8});
  EXPECT_TRUE(e.controller->TrySetSchemeEightCharacterColliderMode(true));
  e.controller->TrySetSchemeEightCharacterColliderMode(false);
  CustomController& heroController = *hero.controller;
  engine::SceneObject& heroPart = level.rt.CreateObject("hero part");
  heroPart.transform().SetParent(&hero.transform(), false);
  heroPart.SetLayer(dungeon);
  heroPart.AddComponent<engine::BoxCollider>(Vec3{1, 1, 1});
  // Puts the hero among the same obstacles, now with a part of its own on the dungeon layer as
  // well.
  hero.transform().SetPosition({4, 0, 4.0f});
  // The orc stands on the same spot and would block the hero while alive.
  e.isAlive = false;
  EXPECT_TRUE(heroController.TrySetSchemeEightCharacterColliderMode(true));
  // Asks the filter directly, so the own part is shown to be rejected as a candidate and not
  // merely missed by a query.
  EXPECT_FALSE(CustomController::IsColliderTransitionCandidate(heroController.characterCollider.Get(),
                                                               heroPart.GetComponent<engine::BoxCollider>()));
}

TEST_F(BodyColliders, WithoutABodyNothingIsSetUpAndABoxOffAtSetUpStaysOff) {
  // This enemy has a controller but is never given a body box.
  EnemyCharacter& bare = level.AddEnemy("bare", {2, 0, 2});
  CustomController& controller = *bare.controller;
  EXPECT_EQ(controller.GetSchemeEightCharacterCollider(), nullptr);
  EXPECT_FALSE(controller.schemeEightCharacterColliderInitialized);  // tried again later
  // With no shapes to switch, the call reports success.
  EXPECT_TRUE(controller.TrySetSchemeEightCharacterColliderMode(true));

  EnemyCharacter& e = level.AddEnemy("sleeper", {4, 0, 8});
  engine::BoxCollider& box = Body(e, {1, 1.8f, 1}, hitbox);
  // Must happen before the first switch, because set-up is when the box's enabled state is
  // remembered.
  box.SetEnabled(false);
  EXPECT_TRUE(e.controller->TrySetSchemeEightCharacterColliderMode(true));
  EXPECT_TRUE(e.controller->IsUsingSchemeEightCharacterCollider());
  EXPECT_TRUE(e.controller->TrySetSchemeEightCharacterColliderMode(false));
  // Switching back restores the remembered state, which was off, so the character has no active
  // body again.
  EXPECT_FALSE(box.enabled());
  EXPECT_EQ(e.controller->GetActiveCharacterCollider(), nullptr);
}

TEST_F(BodyColliders, WorldBoundsFollowRotationAndScale) {
  engine::SceneObject& o = level.rt.CreateObject("turned");
  o.transform().SetPosition({10, 0, 10});
  o.transform().SetLocalEulerAngles({0, 90, 0});
  o.transform().SetLocalScale({2, 1, 1});
  auto& box = o.AddComponent<engine::BoxCollider>(Vec3{2, 1, 4}, Vec3{0, 0.5f, 0});
  const engine::Bounds b = CustomController::GetColliderWorldBounds(box);
  // The box's local centre offset of 0.5 carries through to the world bounds.
  EXPECT_NEAR(b.center.y, 0.5f, 1e-5f);
  EXPECT_NEAR(b.extents.x, 2.0f, 1e-5f);  // the 4 deep side turned onto x
  EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
  EXPECT_NEAR(b.extents.z, 2.0f, 1e-5f);  // the 2 wide side, scaled by 2, onto z

  engine::SceneObject& p = level.rt.CreateObject("pillar");
  p.transform().SetLocalScale({1, 2, 3});
  // Radius 0.5, height 2 and direction 1, so the y scale stretches the height while x and z act on
  // the radius.
  auto& capsule = p.AddComponent<engine::CapsuleCollider>(0.5f, 2.0f, 1);
  const engine::Bounds c = CustomController::GetColliderWorldBounds(capsule);
  // Radius 0.5 × 3 (the larger side scale), half height 2 − 1.5 = 0.5 along y.
  EXPECT_NEAR(c.extents.x, 1.5f, 1e-5f);
  // The scaled height is 2 × 2 = 4, half of it 2.0: 0.5 of straight side plus the cap radius of
  // 1.5.
  EXPECT_NEAR(c.extents.y, 2.0f, 1e-5f);
  EXPECT_NEAR(c.extents.z, 1.5f, 1e-5f);
  // Both boxes are 2 wide. Centres 1.9 apart overlap by 0.1 and count; 1.99995 apart leaves
  // 0.00005, which is treated as touching.
  EXPECT_TRUE(CustomController::BoundsOverlap(engine::Bounds({0, 0, 0}, {2, 2, 2}), engine::Bounds({1.9f, 0, 0}, {2, 2, 2})));
  EXPECT_FALSE(CustomController::BoundsOverlap(engine::Bounds({0, 0, 0}, {2, 2, 2}),
                                               engine::Bounds({1.99995f, 0, 0}, {2, 2, 2})));
}

}  // namespace
}  // namespace game::test
