// The Warden's hit handlers on the grid: the whirlwind's eight sectors hit each enemy around him
// once per whirlwind, the cleave strikes a side enemy for half damage, the crushing blow breaks a
// block for its bonus, the assault strikes for its percentage, and a shield bash on an empty spot
// gives its cooldown and energy back.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "combat/ThrownProjectiles.h"
#include "combat/SimpleSkillActions.h"
#include "combat/WardenController.h"
#include "combat/WardenSkills.h"
#include "combat/tests/ClassTestLevel.h"
#include "combat/tests/HeroClip.h"
#include "combat/tests/HitZones.h"
#include "stats/Energy.h"
#include "types/CustomConstants.h"
#include "types/ScopedConstantOverride.h"

namespace game {
namespace {

using test::ClassLevel;
using test::HitRecordingEnemy;

// Three rows of five cells; the Warden stands in the middle row's second cell, facing EAST (+z).
constexpr const char* kRoom =
    "#######\n"
    "#.....#\n"
    "#.....#\n"
    "#.....#\n"
    "#######\n";

// World position of a cell of kRoom, x being the line and y the character in it, at two units a
// cell: At(2, 3) is {4, 0, 6}.
engine::Vec3 At(int x, int y) { return {2.0f * x, 0.0f, 2.0f * y}; }

// The tests place enemies, let the level run two frames, set the attack by hand and then call the
// controller's hit handlers directly or through clip events. The member order matters: the warden
// is created from the level, and the controller is looked up on the warden.
class WardenHandlers : public ::testing::Test {
 protected:
  ClassLevel level{kRoom};
  WardenCharacter& warden = level.AddClassHero<WardenCharacter, WardenController>(At(2, 2));
  WardenController& controller = ClassLevel::ControllerOf<WardenController>(warden);

  void SetUp() override {
    test::AddFourZones(level.rt, controller);
    test::AddBody(level.rt, warden);
  }
  // The enemy keeps a record of the hits it receives, which is what the tests read. It gets a body
  // just as the warden does in SetUp.
  HitRecordingEnemy& Enemy(const std::string& name, engine::Vec3 at) {
    HitRecordingEnemy& enemy = level.AddGridEnemy(name, at);
    test::AddBody(level.rt, enemy);
    return enemy;
  }
  // Puts the warden in the state of an attack under way with this skill, without playing a clip,
  // so a handler can be called on its own.
  void UseSkill(Skill skill) {
    auto attack = std::make_shared<CustomAttack>();
    attack->skill = skill;
    warden.usedAttack = attack;
    warden.attackStarted = true;
  }
  // The front sector comes first because it opens a new turn. Called later in the list, it would
  // split one round of sectors over two turns.
  void AllSectors() {
    controller.WhirlwindHitFront();
    controller.WhirlwindHitFrontLeft();
    controller.WhirlwindHitFrontRight();
    controller.WhirlwindHitBackLeft();
    controller.WhirlwindHitBackRight();
    controller.WhirlwindHitBack();
    controller.WhirlwindHitLeft();
    controller.WhirlwindHitRight();
  }
};

TEST_F(WardenHandlers, AWhirlwindHitsEachEnemyAroundTheWardenOncePerTurn) {
  // Left of EAST is NORTH (one column less), right is SOUTH.
  const std::map<std::string, engine::Vec3> ring = {
      {"front", At(2, 3)},      {"back", At(2, 1)},       {"left", At(1, 2)},      {"right", At(3, 2)},
      {"front left", At(1, 3)}, {"front right", At(3, 3)}, {"back left", At(1, 1)}, {"back right", At(3, 1)}};
  // Keeps the enemies by position name, so that a failure names the sector and single ones can be
  // picked out below.
  std::map<std::string, HitRecordingEnemy*> enemies;
  for (const auto& [name, at] : ring) enemies[name] = &Enemy(name, at);
  level.Frames(2);
  auto& skill = level.AddSkill<WhirlwindSkill>(warden, Skill::WARDEN__WHIRLWIND, 2);
  UseSkill(Skill::WARDEN__WHIRLWIND);
  AllSectors();
  for (const auto& [name, enemy] : enemies) {
    SCOPED_TRACE(name);
    // All eight sectors have run, yet one hit is expected on each enemy. ASSERT guards the index
    // on the next line.
    ASSERT_EQ(enemy->received.size(), 1u);
    EXPECT_EQ(enemy->received[0].damagePercentage, skill.DamagePercentage());
  }
  // The same turn again without its front sector: everybody was hit already.
  controller.WhirlwindHitFrontLeft();
  // Without a front sector no new turn has begun, so both counts stay at 1.
  controller.WhirlwindHitBack();
  EXPECT_EQ(enemies["front left"]->received.size(), 1u);
  EXPECT_EQ(enemies["back"]->received.size(), 1u);
  // The next turn starts with the front sector.
  AllSectors();
  // One hit from the first round and one from this round make 2; the two sector calls in between
  // added none.
  for (const auto& [name, enemy] : enemies) EXPECT_EQ(enemy->received.size(), 2u) << name;
}

// The handlers as the Warden's clips call them by name.
TEST_F(WardenHandlers, TheWhirlwindClipsSectorEventsStrikeAroundHim) {
  HitRecordingEnemy& front = Enemy("front", At(2, 3));
  HitRecordingEnemy& back = Enemy("back", At(2, 1));
  // The events lie at 0.1 and 0.3 seconds. The first 10 frames must end between them and all 30
  // past the second, so changing the event times or the frame length means adjusting the frame
  // counts.
  engine::Animator& animator =
      test::ClipOnHero(warden.sceneObject(), "Whirl", {{0.1f, "WhirlwindHitFront"}, {0.3f, "WhirlwindHitBack"}});
  level.Frames(2);
  level.AddSkill<WhirlwindSkill>(warden, Skill::WARDEN__WHIRLWIND, 2);
  UseSkill(Skill::WARDEN__WHIRLWIND);
  animator.SetTrigger("Whirl");
  level.Frames(10);
  EXPECT_EQ(front.received.size(), 1u);
  EXPECT_TRUE(back.received.empty()) << "its moment has not come";
  level.Frames(20);
  EXPECT_EQ(back.received.size(), 1u);
}

// The clip throws at 0.2 seconds and ends the attack at 0.5. The first 20 frames have to end
// between the two events and all 40 after the second, which is why the projectile and the attack
// flag are checked in separate steps.
TEST(WardenHammer, TheThrowClipLaunchesTheHammerOfTheSkillAndItsEndFreesTheWarden) {
  ClassLevel level{kRoom};
  WardenCharacter& warden = level.AddClassHero<WardenCharacter, WardenController>(At(2, 1));
  auto& controller = ClassLevel::ControllerOf<WardenController>(warden);
  auto& skill = level.AddSkill<CustomSkill>(warden, Skill::WARDEN__HAMMER_THROW, 1);
  auto& action = warden.sceneObject().AddComponent<ThrowHammerAction>();
  // The skill must know its action before the frames below run, as the controller picks the action
  // up through the skill when it starts.
  skill.action = &action;
  action.Init(&skill, &warden);
  engine::SceneObject& hammer = level.rt.CreateAsset("hammer");
  hammer.AddComponent<HammerProjectile>();
  action.projectileTemplate = &hammer;
  action.spawnTransform = &warden.transform();
  engine::Animator& animator =
      test::ClipOnHero(warden.sceneObject(), "Throw", {{0.2f, "StartThrowHammer"}, {0.5f, "EndThrowHammer"}});
  level.Frames(2);
  ASSERT_EQ(controller.throwHammerAction.Get(), &action) << "found through the skill when the controller starts";
  // Set by hand, since no attack was started through the controller. Without it the last check
  // would pass even if the end event did nothing.
  warden.attackStarted = true;
  animator.SetTrigger("Throw");
  level.Frames(20);
  EXPECT_TRUE(action.projectileCreated);
  // The search covers the whole level, so projectiles are filtered by their source character to
  // count those the warden threw.
  std::vector<CustomProjectile*> thrown;
  for (CustomProjectile* p : level.rt.FindAll<CustomProjectile>())
    if (p->sourceCharacter.Get() == &warden) thrown.push_back(p);
  EXPECT_EQ(thrown.size(), 1u);
  EXPECT_TRUE(warden.attackStarted);
  level.Frames(20);
  EXPECT_FALSE(warden.attackStarted);
}

// With the constant off there is no once-per-turn rule: the same sector called twice hits the same
// enemy twice, where the grid rule would leave the count at 1. No whirlwind skill is added here
// either.
TEST_F(WardenHandlers, WithoutGridWhirlwindMovementEachSectorHitsWhatStandsInIt) {
  ScopedConstantOverride off(CustomConstants::GRID_WHIRLWIND_MOVEMENT, false);
  HitRecordingEnemy& enemy = Enemy("front left", At(1, 3));
  level.Frames(2);
  UseSkill(Skill::WARDEN__WHIRLWIND);
  controller.WhirlwindHitFrontLeft();
  controller.WhirlwindHitFrontLeft();
  EXPECT_EQ(enemy.received.size(), 2u);
}

TEST_F(WardenHandlers, TheCleaveStrikesTheSideEnemyForHalfDamageWhenItsRollSucceeds) {
  // One step ahead and one to the right of the warden, who stands at (2, 2) facing +z.
  HitRecordingEnemy& side = Enemy("side", At(3, 3));
  level.Frames(2);
  auto& cleave = level.AddSkill<CleaveSkill>(warden, Skill::WARDEN__CLEAVE, 1);
  // The attack in progress is a basic one. The cleave is a skill the warden merely has, and its
  // chance is rolled on top of that attack.
  UseSkill(Skill::BASIC_ATTACK);
  // Fixes the outcome of a roll at the skill's own percentage: first a failure, which must leave
  // the enemy untouched, then a success.
  test::SeedRolls({{cleave.ApplyPercentage(), false}});
  EXPECT_EQ(controller.CleaveSecondaryHit(), AttackResult::NONE);
  EXPECT_TRUE(side.received.empty());
  test::SeedRolls({{cleave.ApplyPercentage(), true}});
  EXPECT_EQ(controller.CleaveSecondaryHit(), AttackResult::HIT);
  ASSERT_EQ(side.received.size(), 1u);
  EXPECT_EQ(side.received[0].damagePercentage, CleaveSkill::DamagePercentage);
}

TEST_F(WardenHandlers, ACrushingBlowBreaksABlockForItsBonusAndAFreeEnemyGetsNone) {
  HitRecordingEnemy& enemy = Enemy("front", At(2, 3));
  level.Frames(2);
  level.AddSkill<CrushingBlowSkill>(warden, Skill::WARDEN__CRUSHING_BLOW, 3);
  UseSkill(Skill::WARDEN__CRUSHING_BLOW);
  // Both block flags are set before the blow, and blocking must be cleared after it.
  enemy.SetBlockStarted(true);
  enemy.SetBlocking(true);
  EXPECT_EQ(controller.CrushingBlowHit(), AttackResult::HIT);
  ASSERT_EQ(enemy.received.size(), 1u);
  EXPECT_EQ(enemy.received[0].bonus, 50);
  EXPECT_EQ(enemy.received[0].damagePercentage, CrushingBlowSkill::DamagePercentage);
  EXPECT_FALSE(enemy.blocking);
  EXPECT_EQ(static_cast<EnemyAIController*>(enemy.controller.Get())->hitReceivedCount, -2);
  // The same enemy is struck again without raising its block, so this hit carries no bonus. It is
  // the free enemy of the test's name.
  EXPECT_EQ(controller.CrushingBlowHit(), AttackResult::HIT);
  EXPECT_EQ(enemy.received[1].bonus, 0);
}

TEST_F(WardenHandlers, TheAssaultStrikesForItsPercentageWithoutABlockBonus) {
  HitRecordingEnemy& enemy = Enemy("front", At(2, 3));
  level.Frames(2);
  auto& assault = level.AddSkill<AssaultSkill>(warden, Skill::WARDEN__ASSAULT, 7);
  UseSkill(Skill::WARDEN__ASSAULT);
  // The enemy is blocking, yet the strike must still count as a hit with bonus 0, unlike the
  // crushing blow's 50.
  enemy.SetBlocking(true);
  EXPECT_EQ(controller.AssaultHit(), AttackResult::HIT);
  ASSERT_EQ(enemy.received.size(), 1u);
  EXPECT_EQ(enemy.received[0].damagePercentage, assault.DamagePercentage());
  EXPECT_EQ(enemy.received[0].bonus, 0);
}

TEST_F(WardenHandlers, AShieldBashStunsAndOnAnEmptySpotGivesItsCooldownAndEnergyBack) {
  auto& bash = level.AddSkill<ShieldBashSkill>(warden, Skill::WARDEN__SHIELD_BASH, 2);
  bash.energyRequired = 20;
  level.Frames(2);
  Energy& energy = *warden.Stats()->EnergyStat();
  // Regeneration would add energy of its own and blur the exact comparison with the refund.
  energy.regenerationEnabled = false;
  // The handler is called directly, so the test pays the cost and starts the cooldown itself. The
  // amount equals energyRequired, and the refund must bring the energy to `spent` + 20.
  ASSERT_TRUE(energy.UseEnergy(20));
  const std::int32_t spent = energy.CurrentEnergy();
  bash.SetOnCooldown();
  controller.ShieldBash();
  EXPECT_FALSE(bash.reloadingInProgress);
  EXPECT_EQ(energy.CurrentEnergy(), spent + 20);

  // Placed only now, so that the bash above met an empty cell.
  HitRecordingEnemy& enemy = Enemy("front", At(2, 3));
  level.Frames(2);
  controller.ShieldBash();
  EXPECT_TRUE(enemy.stunned);
  // The bash stuns without dealing a hit, so nothing is recorded.
  EXPECT_TRUE(enemy.received.empty());
}

}  // namespace
}  // namespace game
