// A Ranger's charged bow shot under scheme 8: when the draw turns into a power shot, a barrel the
// hero aims at gives way to an enemy on offer, and a barrel committed as the shot's target hands
// the commitment on; the barrel stays when the player chose it, when the fight lets it stay, or
// when there is no enemy to take its place.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "combat/ShootBowAction.h"
#include "player/PlayerControls.h"
#include "schemeeight/tests/TargetTestScene.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "types/CustomConstants.h"
#include "types/ScopedConstantOverride.h"

namespace game::test {
namespace {

struct PowerShotCase {
  const char* name;
  std::function<void(TargetScene&, EnemyCharacter& goblin, ContainerDestructable& barrel)> setup;
  const char* target;     // "Goblin" or "Barrel" once the power shot began
  const char* committed;  // the committed ranged target then: "Goblin", "Barrel" or "" for none
  bool preferEnemyAlways = true;
};

std::string NameOf(const engine::Component* c, const EnemyCharacter& goblin, const ContainerDestructable& barrel) {
  return !c ? "" : c == &goblin ? "Goblin" : c == &barrel ? "Barrel" : "?";
}

// The fight as the intent update sees it after the goblin struck; the hero still aims at the barrel.
void Fighting(TargetScene& s, EnemyCharacter& goblin, ContainerDestructable& barrel) {
  s.Controller().RecordSchemeEightEnemyAttack(&goblin);
  CustomUtils::UpdateSchemeEightIntentTarget(s.hero, true, true, false, false);
  ASSERT_TRUE(CustomUtils::IsSchemeEightInCombat(s.hero));
  s.hero->targetCharacter = &barrel;
}

TEST(PowerShot, TheChargedShotPassesOverABarrelForAnEnemyUnlessTheBarrelMayStay) {
  const PowerShotCase cases[] = {
      {"the barrel gives way to the enemy", [](TargetScene&, EnemyCharacter&, ContainerDestructable&) {}, "Goblin",
       ""},
      {"a committed barrel hands the commitment to the enemy",
       [](TargetScene& s, EnemyCharacter&, ContainerDestructable& barrel) {
         s.State().schemeEightCommittedRangedTarget = &barrel;
       },
       "Goblin", "Goblin"},
      {"a tapped barrel stays",
       [](TargetScene& s, EnemyCharacter&, ContainerDestructable& barrel) {
         s.controls->SetSchemeEightPointerAttackTarget(&barrel, true);
       },
       "Barrel", ""},
      {"a locked barrel stays",
       [](TargetScene& s, EnemyCharacter&, ContainerDestructable& barrel) {
         s.controls->SetSchemeEightFocusLock(&barrel);
       },
       "Barrel", ""},
      {"in a fight a barrel in the way of a blocked enemy stays",
       [](TargetScene& s, EnemyCharacter& goblin, ContainerDestructable& barrel) {
         Fighting(s, goblin, barrel);
         s.State().schemeEightIntentBlockedEnemy = &goblin;
       },
       "Barrel", ""},
      {"in a fight any other barrel gives way", Fighting, "Goblin", ""},
      {"without an enemy the committed barrel stays",
       [](TargetScene& s, EnemyCharacter& goblin, ContainerDestructable& barrel) {
         s.State().schemeEightCommittedRangedTarget = &barrel;
         s.rt.DestroyImmediate(&goblin.sceneObject());
       },
       "Barrel", "Barrel"},
      {"when the enemy is not always preferred the barrel stays",
       [](TargetScene& s, EnemyCharacter&, ContainerDestructable& barrel) {
         s.State().schemeEightCommittedRangedTarget = &barrel;
       },
       "Barrel", "Barrel", false},
  };
  for (const PowerShotCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedConstantOverride always(CustomConstants::SCHEME_EIGHT_POWER_SHOT_PREFERS_ENEMY_ALWAYS, c.preferEnemyAlways);
    TargetScene s{std::type_identity<RangerCharacter>{}};
    s.GiveBow();
    Energy& energy = *s.hero->Stats()->EnergyStat();
    energy.SetStatBaseValue(200);
    energy.SetStatCurrentValue(200);
    auto& bow = s.hero->sceneObject().AddComponent<ShootBowAction>();
    EnemyCharacter& goblin = s.Enemy("Goblin", {2, 0, 10});
    ContainerDestructable& barrel = s.Crate({0, 0.5f, 4});
    s.Settle();
    // The test holds the inputs: the frames of the controller and its controls do not run.
    s.Controller().SetEnabled(false);
    s.controls->SetEnabled(false);
    s.hero->targetCharacter = &barrel;
    c.setup(s, goblin, barrel);
    if (::testing::Test::HasFatalFailure()) return;
    engine::Physics::SyncTransforms();

    // The hero draws a basic shot and keeps the button held past the hold delay.
    auto shot = std::make_shared<CustomAttack>();
    shot->skill = Skill::BASIC_ATTACK;
    shot->attackType = AttackType::RANGED_PROJECTILE;
    s.hero->usedAttack = shot;
    s.hero->rangedAttackStarted = true;
    s.controls->rangedAttackActionPressed = true;
    bow.StartShootArrow();
    for (int i = 0; i < 60 && !bow.powerShotPerformed; ++i) s.rt.StepFrames(1, 1.0f / 60.0f);
    ASSERT_TRUE(bow.powerShotPerformed);
    EXPECT_TRUE(s.Controller().IsSchemeEightPowerShotCharging());
    EXPECT_EQ(NameOf(s.Target(), goblin, barrel), c.target);
    EXPECT_EQ(NameOf(s.State().schemeEightCommittedRangedTarget.Get(), goblin, barrel), c.committed);
  }
}

}  // namespace
}  // namespace game::test
