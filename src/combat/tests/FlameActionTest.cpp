// Flame breath: the start on an animation event, the kept heading, the stop when the breather
// can no longer breathe, the ten-second guard and the hits in the flame's zone.
#include <gtest/gtest.h>

#include "combat/CustomAttack.h"
#include "combat/FlameAction.h"
#include "combat/tests/SkillActionTestLevel.h"
#include "foundation/CollisionMemoryScript.h"

namespace game::test {
namespace {

// Builds a dragon with a flame action and calls the methods its animation events would call,
// FlameThrower1, FlameThrower2 and FlameHit, directly. Starting a flame creates a fire script
// under the mouth, marks the flame active and enables the zone's collider; frames stepped
// afterwards let it follow the origin, stop or run into its guard. The tests watch these three
// pieces of state, because the ways a flame ends do not all clear the same ones.
class FlameTest : public testing::Test {
 protected:
  SkillActionLevel level;
  TargetEnemy& dragon = level.AddTarget("Dragon", {6, 0, 6}, 0.0f, false);
  engine::SceneObject& mouth = level.rt.CreateObject("mouth");
  engine::SceneObject& origin = level.rt.CreateObject("origin");
  engine::SceneObject& zone = level.rt.CreateObject("flame zone");
  engine::SceneObject& flameTemplate = Template("flame");
  engine::SceneObject& secondTemplate = Template("flame 2");
  // Build uses the dragon, the mouth, the origin, the zone and both templates, so this member has
  // to stay declared after them.
  FlameAction& flame = Build();

  engine::SceneObject& Template(const std::string& name) {
    engine::SceneObject& t = level.rt.CreateAsset(name);
    t.AddComponent<FlameThrowerScript>();
    return t;
  }
  FlameAction& Build() {
    mouth.transform().SetParent(&dragon.transform(), false);
    origin.transform().SetParent(&dragon.transform(), false);
    origin.transform().SetLocalPosition({0, 2, 1});
    zone.transform().SetParent(&dragon.transform(), false);
    // Two units ahead of the dragon puts the zone's centre at 6, 0, 8, the spot where the last
    // test places its hero.
    zone.transform().SetLocalPosition({0, 0, 2});
    auto& box = zone.AddComponent<engine::BoxCollider>(engine::Vec3{1.8f, 2, 1.8f}, engine::Vec3{0, 1, 0});
    box.SetIsTrigger(true);
    zone.AddComponent<CollisionMemoryScript>();
    // The zone starts switched off, so an enabled collider later on is the work of a started
    // flame.
    box.SetEnabled(false);
    engine::SceneObject& o = level.rt.CreateObject("flame action");
    o.transform().SetParent(&dragon.transform(), false);
    FlameAction& f = o.AddComponent<FlameAction>();
    f.flameBreatheTransform = &mouth.transform();
    f.flameOriginTransform = &origin.transform();
    f.flameThrowerTemplate = &flameTemplate;
    f.flameThrowerTemplate2 = &secondTemplate;
    f.flameCollider = &box;
    auto attack = std::make_shared<CustomAttack>();
    attack->attackType = AttackType::RANGED_SPELL;
    attack->attackDamageType = AttackDamageType::FIRE;
    dragon.usedAttack = attack;
    return f;
  }
  bool ZoneEnabled() const { return flame.flameCollider->enabled(); }
};

TEST_F(FlameTest, TheFlameKeepsItsStartingHeadingAndFollowsTheOrigin) {
  // Build never sets the character, so the action must have found the dragon above it by itself.
  ASSERT_EQ(flame.character.Get(), &dragon);
  flame.FlameThrower1();
  ASSERT_TRUE(flame.flameActive);
  EXPECT_TRUE(ZoneEnabled());
  ASSERT_TRUE(flame.activeFireScript);
  EXPECT_EQ(flame.activeFireScript->transform().parent(), &mouth.transform());

  // The mouth is a child of the dragon and would turn with it to face along x. The flame has to
  // undo that turn, while the origin swings from 6, 2, 7 to 7, 2, 6 and the mouth must go along.
  dragon.transform().SetLocalEulerAngles({0, 90, 0});
  level.Frames(1);
  const engine::Vec3 heading = mouth.transform().forward();
  EXPECT_NEAR(heading.z, 1.0f, 1e-4f);  // still the heading of the start
  EXPECT_NEAR(heading.x, 0.0f, 1e-4f);
  const engine::Vec3 at = origin.transform().position();
  EXPECT_NEAR(mouth.transform().position().x, at.x, 1e-4f);
  EXPECT_NEAR(mouth.transform().position().z, at.z, 1e-4f);
}

TEST_F(FlameTest, AFrozenBreatherPutsTheFlameOutAfterThatFrame) {
  flame.FlameThrower1();
  // The action clears its own reference when the flame goes out, so a separate one is needed to
  // see that the script is really destroyed.
  engine::Ref<FlameThrowerScript> script = flame.activeFireScript.Get();
  level.Frames(2);
  dragon.frozen = true;
  level.Frames(2);
  EXPECT_FALSE(flame.flameActive);
  EXPECT_FALSE(ZoneEnabled());
  EXPECT_EQ(script.Get(), nullptr);
  EXPECT_FALSE(flame.activeFireScript);
}

TEST_F(FlameTest, ASecondFlameReplacesTheFirst) {
  flame.FlameThrower1();
  engine::Ref<FlameThrowerScript> first = flame.activeFireScript.Get();
  level.Frames(5);
  flame.FlameThrower2();
  level.Frames(1);
  EXPECT_EQ(first.Get(), nullptr);
  ASSERT_TRUE(flame.activeFireScript);
  EXPECT_TRUE(flame.flameActive);
  // Ending the first flame must not switch off the zone that the second one now uses.
  EXPECT_TRUE(ZoneEnabled());
}

TEST_F(FlameTest, TheGuardForgetsAFlameAfterTenSecondsAndLeavesTheZone) {
  flame.FlameThrower1();
  engine::Ref<FlameThrowerScript> script = flame.activeFireScript.Get();
  // 9.9 s and then 0.2 s more enclose the ten-second mark from both sides.
  level.Seconds(9.9f);
  EXPECT_TRUE(flame.flameActive);
  level.Seconds(0.2f);
  EXPECT_FALSE(flame.flameActive);
  EXPECT_FALSE(flame.activeFireScript);
  EXPECT_TRUE(ZoneEnabled());
  EXPECT_NE(script.Get(), nullptr);  // forgotten, not destroyed
}

TEST_F(FlameTest, AHitLandsOnTheCharacterInTheZoneOnlyWhileItBurns) {
  WardenCharacter& hero = level.AddClassHero<WardenCharacter>({6, 0, 8});
  ProjectileLevel::AddHitbox(hero);
  level.Frames(1);
  Health& health = SkillActionLevel::HealthOf(hero);
  const int full = health.StatCurrentValue();
  flame.FlameHit();  // not burning: the zone is off
  EXPECT_EQ(health.StatCurrentValue(), full);

  flame.FlameThrower1();
  // The collider has just been switched on and needs frames to meet the hero before a hit can find
  // him.
  level.Frames(2);
  flame.FlameHit();
  EXPECT_NE(hero.shownHitEffects().size(), 0u);
  // Without a used attack the hit does nothing, even though the flame burns and the hero stands in
  // the zone.
  dragon.usedAttack = nullptr;
  const auto shown = hero.shownHitEffects().size();
  flame.FlameHit();
  EXPECT_EQ(hero.shownHitEffects().size(), shown);
}

}  // namespace
}  // namespace game::test
