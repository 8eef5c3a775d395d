// Melee blows through the base controller: who the forward hit zone reaches under the grid
// schemes, the weapon zone landing once per attack, the element a hit handler puts on the attack
// for its call, the destructible in front taking the blow nobody else took, and the reach
// geometry of free movement: at the reach and past it, the enemy's diagonal corner rule and the
// hero's reach back at an enemy whose own blow reaches it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/tests/CharacterTestLevel.h"
#include "combat/CustomAttack.h"
#include "dungeon/AsciiGrid.h"
#include "dungeon/DataModel.h"
#include "engine/physics/LayerMask.h"
#include "foundation/CollisionMemoryScript.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerControls.h"
#include "stats/Health.h"
#include "stats/tests/StatTestScene.h"
#include "types/ControlScheme.h"
#include "types/Layers.h"
#include "world/AbstractDestructable.h"

namespace game::test {
namespace {

using engine::Vec3;
constexpr float kFrame = 0.02f;

int Layer(const std::string& name) { return engine::LayerMask::NameToLayer(name); }

// The hero at the origin facing +z with a forward zone reaching 2 units ahead, and enemies with
// hit boxes and zones of their own, all with body boxes 1 unit wide.
struct Melee {
  StatScene scene;
  PlayerCharacter* hero = nullptr;

  Melee() {
    CustomUtils::ResetCachedLayerMasks();
    hero = &scene.AddHero<WardenCharacter>();
    hero->controller->basicAttack = std::make_shared<CustomAttack>();
    hero->controller->basicAttack->name = "Basic Attack";
    hero->controller->basicAttack->skill = Skill::BASIC_ATTACK;
    hero->controller->basicAttack->attackType = AttackType::MELEE_ATTACK_PENETRATION;
    hero->controller->basicAttack->hitType = HitEffectType::RED;
    hero->controller->basicAttack->damagePercentage = 100;
    hero->controller->characterCollider = &Body(*hero);
    Zone(*hero->controller, 1.5f, 1.0f);
    hero->usedAttack = hero->controller->basicAttack->Clone();
  }
  engine::BoxCollider& Body(CustomCharacter& c) {
    engine::SceneObject& body = scene.rt.CreateObject(c.name + " body");
    body.transform().SetParent(&c.transform(), false);
    body.SetLayer(Layer(Layers::HITBOX));
    return body.AddComponent<engine::BoxCollider>(Vec3{1, 2, 1}, Vec3{0, 1, 0});
  }
  // A trigger box `depth` deep centred `ahead` in front of the controller's character.
  engine::BoxCollider& Zone(CustomController& controller, float ahead, float depth) {
    engine::SceneObject& zone = scene.rt.CreateObject("Forward");
    zone.transform().SetParent(&controller.transform(), false);
    zone.transform().SetLocalPosition({0, 1, ahead});
    auto& box = zone.AddComponent<engine::BoxCollider>(Vec3{1, 2, depth});
    box.SetIsTrigger(true);
    zone.AddComponent<CollisionMemoryScript>();
    controller.forwardCollider = &box;
    return box;
  }
  // The enemy's zone reaches `reach` ahead of it, as the hero's does by default.
  template <class Controller = CustomController>
  EnemyCharacter& Enemy(const std::string& name, Vec3 at, float yaw = 180.0f, bool friendly = false,
                        float reach = 2.0f) {
    EnemyCharacter& e = scene.AddEnemy<EnemyCharacter, Controller>(name, 1000, [&](EnemyCharacter& enemy, EnemyStats&) {
      enemy.transform().SetPosition(at);
      enemy.transform().SetEulerAngles({0.0f, yaw, 0.0f});
      enemy.friendly = friendly;
    });
    e.controller->characterCollider = &Body(e);
    const float depth = reach >= 1.0f ? 1.0f : 0.1f;
    Zone(*e.controller, reach - depth / 2.0f, depth);
    return e;
  }
  int Health(CustomCharacter& c) { return c.Stats()->HealthStat()->StatCurrentValue(); }
  void Settle() { scene.rt.StepFrames(2, kFrame); }
};

TEST(MeleeHit, AGridBlowLandsOnWhoeverStandsInTheForwardZoneAndNoFurther) {
  struct Row {
    const char* name;
    Vec3 at;
    bool lands;
  } rows[] = {
      {"straight ahead, overlapping the zone", {0, 0, 2}, true},
      {"straight ahead, past the zone", {0, 0, 3}, false},
      {"on the diagonal", {2, 0, 2}, false},
      {"beside the zone's edge", {1.2f, 0, 1.5f}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Melee m;
    EnemyCharacter& goblin = m.Enemy("Goblin", row.at);
    m.Settle();
    const int before = m.Health(goblin);
    const AttackResult result = m.hero->controller->AttackHit();
    EXPECT_EQ(result, row.lands ? AttackResult::HIT : AttackResult::NONE);
    EXPECT_EQ(m.Health(goblin) < before, row.lands);
    EXPECT_EQ(m.hero->controller->lastAttackHitTarget.Get(), row.lands ? &goblin : nullptr);
  }
}

TEST(MeleeHit, TheWeaponZoneLandsOncePerAttackUnlessTheFirstTouchFoundNobody) {
  Melee m;
  CustomController& controller = *m.hero->controller;
  controller.weaponCollider = controller.forwardCollider;
  m.Settle();
  // Nobody in reach: the count stays, so the weapon may still land.
  EXPECT_EQ(controller.AttackHitWeaponCollider(), AttackResult::NONE);
  EnemyCharacter& goblin = m.Enemy("Goblin", {0, 0, 2});
  m.Settle();
  EXPECT_EQ(controller.AttackHitWeaponCollider(), AttackResult::HIT);
  const int afterFirst = m.Health(goblin);
  EXPECT_EQ(controller.AttackHitWeaponCollider(), AttackResult::NONE);
  EXPECT_EQ(m.Health(goblin), afterFirst);
  controller.ResetWeaponColliderHitCount();
  EXPECT_EQ(controller.AttackHitWeaponCollider(), AttackResult::HIT);
}

TEST(MeleeHit, ThePoisonHandlerLendsItsElementToTheAttackForTheCallOnly) {
  Melee m;
  EnemyCharacter& goblin = m.Enemy("Goblin", {0, 0, 2});
  m.Settle();
  m.hero->usedAttack->attackType = AttackType::MELEE_ATTACK;
  m.hero->usedAttack->attackDamageType = AttackDamageType::PHYSICAL;
  // A plain melee attack may be dodged; the goblin's chance is none, so it lands.
  EXPECT_EQ(m.hero->controller->AttackHitPoison(), AttackResult::HIT);
  ASSERT_EQ(goblin.shownHitEffects().size(), 1u);
  EXPECT_EQ(goblin.shownHitEffects()[0].type, HitEffectType::GREEN);
  EXPECT_EQ(m.hero->usedAttack->attackDamageType, AttackDamageType::PHYSICAL);
  EXPECT_EQ(m.hero->usedAttack->hitType, HitEffectType::RED);
}

TEST(MeleeHit, AFriendInTheZoneIsSparedAndTheBarrelInFrontTakesTheBlow) {
  Melee m;
  EnemyCharacter& pet = m.Enemy("Wolf", {0, 0, 2}, 180.0f, true);
  engine::SceneObject& barrel = m.scene.rt.CreateObject("Barrel");
  barrel.SetLayer(Layer(Layers::HITBOX));
  barrel.transform().SetPosition({0.3f, 1.0f, 1.2f});
  barrel.AddComponent<engine::BoxCollider>(Vec3{0.4f, 0.4f, 0.4f});
  auto& container = barrel.AddComponent<ContainerDestructable>();
  m.Settle();
  const int before = m.Health(pet);
  EXPECT_EQ(m.hero->controller->AttackHit(), AttackResult::NONE);
  EXPECT_EQ(m.Health(pet), before);
  EXPECT_TRUE(container.IsDestroyed());
}

TEST(MeleeHit, AnAttackStartsOnlyFromIdleAndPlaysANormalAttackWithoutSpecials) {
  Melee m;
  m.Settle();
  CustomController& controller = *m.hero->controller;
  m.hero->idle = false;
  EXPECT_FALSE(controller.Attack());
  m.hero->SetIdle(true);
  m.hero->movementStarted = true;
  EXPECT_FALSE(controller.Attack());
  m.hero->movementStarted = false;
  engine::LogCapture log;
  EXPECT_TRUE(controller.Attack(true));
  EXPECT_TRUE(m.hero->attackStarted);
  EXPECT_FALSE(m.hero->idle);
  EXPECT_EQ(controller.weaponColliderHitCount, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "NormalAttack action False"));
}

// Free movement: reach from the hit zone, measured to the nearest point of the body.
TEST(MeleeReach, TheBasicReachEndsWhereTheForwardZoneEnds) {
  struct Row {
    const char* name;
    float z;
    bool within;
  } rows[] = {
      {"the body's near face just inside the zone's far face", 2.45f, true},
      {"a tenth beyond", 2.6f, false},
      {"well inside", 1.5f, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Melee m;
    EnemyCharacter& goblin = m.Enemy("Goblin", {0, 0, row.z});
    m.Settle();
    EXPECT_EQ(CustomUtils::IsWithinBasicMeleeReach(m.hero, &goblin, 0.0f), row.within);
    // A margin takes that much off the reach.
    EXPECT_FALSE(CustomUtils::IsWithinBasicMeleeReach(m.hero, &goblin, 2.0f));
  }
}

TEST(MeleeReach, TheBasicReachIsMutualAndAHostileInTheLaneBlocksIt) {
  {
    Melee m;
    // The goblin's own zone reaches only 0.6 ahead: it cannot reach back from 2.4.
    EnemyCharacter& goblin = m.Enemy("Goblin", {0, 0, 2.4f}, 180.0f, false, 0.6f);
    m.Settle();
    EXPECT_FALSE(CustomUtils::IsWithinBasicMeleeReach(m.hero, &goblin, 0.0f));
  }
  Melee n;
  EnemyCharacter& orc = n.Enemy("Orc", {0, 0, 2.4f});
  EnemyCharacter& blocker = n.Enemy("Rat", {3, 0, 0}, 0.0f);
  n.Settle();
  EXPECT_TRUE(CustomUtils::IsWithinBasicMeleeReach(n.hero, &orc, 0.0f));
  blocker.transform().SetPosition({0, 0, 1.2f});
  n.Settle();
  EXPECT_FALSE(CustomUtils::IsWithinBasicMeleeReach(n.hero, &orc, 0.0f));
  blocker.friendly = true;  // the hero's pet stands aside
  EXPECT_TRUE(CustomUtils::IsWithinBasicMeleeReach(n.hero, &orc, 0.0f));
}

// A room of floor cells with one wall cell; column x along world x (2x), row y along z (2y).
constexpr const char* kRoom =
    "######\n"
    "#....#\n"
    "#....#\n"
    "#....#\n"
    "#..#.#\n"
    "######\n";

TEST(MeleeReach, AnEnemyOnADiagonalNeighbourReachesTheHeroUnlessTheCornerIsBlocked) {
  Melee m;
  DataModel& grid = m.scene.rt.CreateObject("grid").AddComponent<DataModel>();
  AsciiGrid::Load(grid, kRoom, nullptr);
  auto& controls = m.hero->sceneObject().AddComponent<PlayerControls>();
  controls.controlScheme = ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  m.hero->Controller()->controls = &controls;
  m.hero->transform().SetPosition({6, 0, 6});  // cell (3, 3)
  // Short zones: neither reaches 2.8 units by its hit zone alone.
  EnemyCharacter& open = m.Enemy("Open", {4, 0, 8}, 135.0f, false, 0.6f);     // cell (2, 4): flanks floor
  EnemyCharacter& corner = m.Enemy("Corner", {8, 0, 8}, 225.0f, false, 0.6f);  // cell (4, 4): flank (4, 3) wall
  EnemyCharacter& far = m.Enemy("Far", {2, 0, 10}, 135.0f, false, 0.6f);       // two cells away
  m.Settle();
  EXPECT_TRUE(CustomUtils::IsWithinSchemeEightEnemyBasicMeleeReach(&open, m.hero));
  EXPECT_FALSE(CustomUtils::IsWithinSchemeEightEnemyBasicMeleeReach(&corner, m.hero));
  EXPECT_TRUE(CustomUtils::IsWithinSchemeEightEnemyBasicMeleeGeometryAtPose(
      &corner, m.hero, corner.transform().position(), corner.transform().rotation(), true));
  EXPECT_FALSE(CustomUtils::IsWithinSchemeEightEnemyBasicMeleeReach(&far, m.hero));
  // The hero's own zone falls short of the diagonal neighbour.
  EXPECT_FALSE(CustomUtils::IsWithinBasicMeleeReach(m.hero, &open, 0.0f));
}

// The hero's basic blow under free movement also lands on an enemy whose own basic blow would
// reach the hero: on a diagonal neighbour, unless the corner between them is walled.
TEST(MeleeReach, TheHeroReachesADiagonalEnemyWhoseOwnBlowWouldReachItBack) {
  Melee m;
  DataModel& grid = m.scene.rt.CreateObject("grid").AddComponent<DataModel>();
  AsciiGrid::Load(grid, kRoom, nullptr);
  auto& controls = m.hero->sceneObject().AddComponent<PlayerControls>();
  controls.controlScheme = ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  m.hero->Controller()->controls = &controls;
  m.scene.manager->SetPlayer(&m.hero->sceneObject());
  m.hero->transform().SetPosition({6, 0, 6});  // cell (3, 3)
  EnemyCharacter& open = m.Enemy<IdleEnemyAI>("Open", {4, 0, 8}, 135.0f, false, 0.6f);     // cell (2, 4)
  EnemyCharacter& corner = m.Enemy<IdleEnemyAI>("Corner", {8, 0, 8}, 225.0f, false, 0.6f);  // flank (4, 3) walled
  EnemyCharacter& far = m.Enemy<IdleEnemyAI>("Far", {2, 0, 10}, 135.0f, false, 0.6f);       // two cells away
  EnemyCharacter& plain = m.Enemy("Plain", {4, 0, 4}, 45.0f, false, 0.6f);  // no enemy decision logic
  m.Settle();
  EXPECT_TRUE(CustomUtils::IsWithinSchemeEightReciprocalEnemyMeleeReach(m.hero, &open));
  EXPECT_FALSE(CustomUtils::IsWithinSchemeEightReciprocalEnemyMeleeReach(m.hero, &corner));
  EXPECT_FALSE(CustomUtils::IsWithinSchemeEightReciprocalEnemyMeleeReach(m.hero, &far));
  EXPECT_FALSE(CustomUtils::IsWithinSchemeEightReciprocalEnemyMeleeReach(m.hero, &plain));
  // Straight ahead of the hero its plain basic blow is allowed on that enemy; turned away it is not.
  m.hero->usedAttack->attackType = AttackType::MELEE_ATTACK;
  m.hero->transform().SetEulerAngles({0.0f, -45.0f, 0.0f});  // toward (2, 4): -x, +z
  EXPECT_TRUE(m.hero->controller->IsSchemeEightPlayerBasicMeleeAllowance(&open));
  m.hero->transform().SetEulerAngles({0.0f, 45.0f, 0.0f});
  EXPECT_FALSE(m.hero->controller->IsSchemeEightPlayerBasicMeleeAllowance(&open));
  // A pet of the hero, or a grid scheme, never reaches back.
  open.friendly = true;
  EXPECT_FALSE(CustomUtils::IsWithinSchemeEightReciprocalEnemyMeleeReach(m.hero, &open));
  open.friendly = false;
  controls.controlScheme = ControlScheme::BUTTONS_STRAFING_BOTTOM;
  EXPECT_FALSE(CustomUtils::IsWithinSchemeEightReciprocalEnemyMeleeReach(m.hero, &open));
}

}  // namespace
}  // namespace game::test
