// The shoot-projectile action bases: the copy of the template at the spawn point along the
// character's facing, its shooter and attack, and the hook each base calls.
#include <gtest/gtest.h>

#include "combat/CustomShootProjectileActions.h"
#include "combat/tests/ProjectileTestLevel.h"

namespace game::test {
namespace {

// Checks what the two shooting bases make from a template: where the copy stands, who shot it,
// which attack it carries and whether the hook hears of it. MakeAction sets the template and spawn
// point before Init, then a test calls ShootProjectile and reads the recorded projectiles.
class Dart : public CustomProjectile {
 public:
  void DoEffectOnHit(CustomCharacter*) override {}
};

// Overrides the hook to note each projectile it is handed, so an empty list after a shot means
// that the hook was not called.
template <class Base, class Projectile>
class Recording : public Base {
 public:
  std::vector<engine::Ref<Projectile>> created;
  void AfterCreateProjectile(Projectile* p) override { created.emplace_back(p); }
};
using Throw = Recording<CustomShootProjectileAction, CustomProjectile>;
using Shot = Recording<CustomShootProjectileTriggerAction, CustomProjectile>;

class ShootActionTest : public testing::Test {
 protected:
  ProjectileLevel level;
  // Turned by 90 degrees, so a copy that kept the default direction would fail the facing check.
  PlayerCharacter& hero = level.AddHero({6, 0, 2}, 90.0f);
  engine::SceneObject& spawn = level.rt.CreateObject("hand");
  engine::SceneObject& dartTemplate = level.rt.CreateAsset("dart");

  void SetUp() override {
    spawn.transform().SetParent(&hero.transform(), false);
    spawn.transform().SetLocalPosition({0, 1, 0.5f});
    dartTemplate.AddComponent<Dart>().attack = std::make_shared<CustomAttack>();
  }
  template <class Action>
  Action& MakeAction(engine::SceneObject* projectileTemplate) {
    Action& action = hero.sceneObject().AddComponent<Action>();
    action.projectileTemplate = projectileTemplate;
    action.spawnTransform = &spawn.transform();
    action.Init(nullptr, &hero);
    return action;
  }
};

TEST_F(ShootActionTest, ATriggerShotCarriesACopyOfTheSkillsAttackAlongTheFacing) {
  Shot& action = MakeAction<Shot>(&dartTemplate);
  // Changed after Init and before the shot, so the dart must take the value the attack has when it
  // is shot.
  action.attack->damagePercentage = 140;
  action.ShootProjectile();
  ASSERT_EQ(action.created.size(), 1u);
  CustomProjectile* dart = action.created[0].Get();
  EXPECT_EQ(dart->sourceCharacter.Get(), &hero);
  ASSERT_NE(dart->attack, nullptr);
  // A different object with equal values: later changes to the action's attack do not reach a dart
  // in flight.
  EXPECT_NE(dart->attack, action.attack);
  EXPECT_EQ(dart->attack->damagePercentage, 140);
  const engine::Vec3 at = dart->transform().position();
  EXPECT_NEAR((at - spawn.transform().position()).Magnitude(), 0.0f, 1e-5f);
  EXPECT_NEAR(engine::Vec3::Dot(dart->transform().forward(), hero.transform().forward()), 1.0f, 1e-5f);
  // Without a parent the dart does not move along with the hand.
  EXPECT_EQ(dart->transform().parent(), nullptr);
  EXPECT_TRUE(action.ResolveDefensiveStanceBonusOnProjectileImpact());
}

TEST_F(ShootActionTest, APlainThrowKeepsTheTemplatesAttack) {
  Throw& action = MakeAction<Throw>(&dartTemplate);
  action.ShootProjectile();
  ASSERT_EQ(action.created.size(), 1u);
  EXPECT_EQ(action.created[0]->sourceCharacter.Get(), &hero);
  ASSERT_NE(action.created[0]->attack, nullptr);
  // The name comes from the default attack that SetUp gave the template, so the throw has not put
  // another in its place.
  EXPECT_EQ(action.created[0]->attack->name, "Basic Attack");
}

TEST_F(ShootActionTest, ATemplateWithoutAProjectileIsCopiedAndLeftAlone) {
  engine::SceneObject& smoke = level.rt.CreateAsset("smoke");
  Shot& action = MakeAction<Shot>(&smoke);
  // A template asset is not found by name, so finding the name after the shot proves that a copy
  // was made.
  ASSERT_EQ(level.rt.FindByName("smoke"), nullptr);
  action.ShootProjectile();
  EXPECT_TRUE(action.created.empty());
  EXPECT_NE(level.rt.FindByName("smoke"), nullptr);
}

}  // namespace
}  // namespace game::test
