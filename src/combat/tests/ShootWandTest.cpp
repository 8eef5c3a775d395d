// The wand from the draw to the put-down and the bolt it shoots.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

#include "characters/CharacterBodyParts.h"
#include "combat/AttackUtils.h"
#include "combat/HeroLayout.h"
#include "combat/MageCharacter.h"
#include "combat/MageSkills.h"
#include "combat/ShootWandAction.h"
#include "combat/WandProjectile.h"
#include "combat/tests/RangedShotTestLevel.h"
#include "types/Layers.h"

namespace game::test {
namespace {

class WandTest : public testing::Test {
 protected:
  RangedShotLevel<MageCharacter> level;
  ShootWandAction& wand = level.model->sceneObject().AddComponent<ShootWandAction>();

  void SetUp() override {
    level.Frames(1);
  }
  WandProjectile& Bolt() {
    WandProjectile& bolt = level.InHand<WandProjectile>("bolt");
    wand.basicArrow = &bolt.sceneObject();
    return bolt;
  }
  // The Mage's controller: the release needs a complete draw.
  void WandShootIfCharged() {
    if (!level.controller->bowCharged) return;
    wand.ShootWandProjectile();
    level.controller->ClearBowCharged();
  }
  // The hero at `at` facing `facing` shoots the game's own bolt at a goblin with the game's solid
  // hit box standing `cells` cells ahead: the hits the goblin received.
  std::size_t GameBoltHitsAhead(engine::Vec3 at, engine::Quat facing, float cells) {
    level.hero->transform().SetPosition(at);
    level.hero->transform().SetRotation(facing);
    wand.basicArrow = AddWandBoltInHand(level.hero->sceneObject());
    ShotTarget& enemy =
        level.AddTarget<ShotTarget>("Goblin", at + facing * engine::Vec3::forward() * (2.0f * cells), 0.0f, false);
    CharacterBodyParts::Add(enemy.sceneObject());
    CharacterBodyParts::Link(*enemy.controller);
    level.Frames(1);
    level.UseAttack(Skill::BASIC_ATTACK);
    wand.StartShootWand();
    WandShootIfCharged();
    level.FramesUntil([&] { return !enemy.received.empty(); }, 60);
    return enemy.received.size();
  }
};

TEST_F(WandTest, TheDrawSetsTheDrawnMarkSoTheReleaseShoots) {
  Bolt();
  ShotTarget& enemy = level.Target("Goblin", {6, 0, 12});
  level.UseAttack(Skill::BASIC_ATTACK);
  wand.StartShootWand();
  EXPECT_TRUE(level.controller->bowCharged);
  WandShootIfCharged();
  level.FramesUntil([&] { return !enemy.received.empty(); }, 60);
  ASSERT_EQ(enemy.received.size(), 1u);
  EXPECT_EQ(enemy.received[0].bonus, 0);
  wand.EndPutWandDown();
  EXPECT_FALSE(level.hero->rangedAttackStarted);
}

TEST_F(WandTest, APowerShotDrainsInTheWandsStepsAndShootsItsBonus) {
  level.SetEnergy(200);
  Bolt();
  ShotTarget& enemy = level.Target("Goblin", {6, 0, 12});
  level.UseAttack(Skill::BASIC_ATTACK);
  level.Hold(true);
  wand.StartShootWand();
  level.Frames(60);
  level.Hold(false);
  const int used = level.controller->energyUsed;
  EXPECT_GT(used, 0);
  EXPECT_LE(used, 150);
  // Each step takes 10 while 150 or more are left, then 5 + (current - 30) / 120 x 5.
  EXPECT_EQ(level.HeroEnergy().CurrentEnergy(), 200 - used);
  WandShootIfCharged();
  level.FramesUntil([&] { return !enemy.received.empty(); }, 60);
  ASSERT_EQ(enemy.received.size(), 1u);
  EXPECT_EQ(enemy.received[0].bonus, AttackUtils::CalculatePowerAttackBonusPercentage(used));
}

TEST_F(WandTest, TheModelShiftsToTheDrawnOffsetFromWhereverItStands) {
  level.model->transform().SetLocalPosition({0.1f, 0, 0});
  level.UseAttack(Skill::BASIC_ATTACK);
  wand.StartShootWand();
  level.Frames(30);
  EXPECT_FLOAT_EQ(level.model->transform().localPosition().x, -0.25f);
  wand.StartPutWandDown();
  level.Frames(30);
  EXPECT_FLOAT_EQ(level.model->transform().localPosition().x, 0.0f);
}

TEST_F(WandTest, ABoltIsScaledFliesLevelAndEndsAtAWall) {
  WandProjectile& inHand = Bolt();
  inHand.transform().SetLocalScale({1, 1, 1});
  level.UseAttack(Skill::BASIC_ATTACK);
  wand.StartShootWand();
  engine::SceneObject* copy =
      wand.ShootWandProjectile(wand.basicArrow.Get(), 0, AttackDamageType::FIRE, std::nullopt);
  ASSERT_NE(copy, nullptr);
  engine::Ref<engine::SceneObject> bolt = copy;
  EXPECT_EQ(copy->transform().localScale(), (engine::Vec3{1, 2, 2}));
  EXPECT_FALSE(copy->GetComponent<engine::Rigidbody>()->useGravity());
  EXPECT_EQ(copy->GetComponent<WandProjectile>()->attack->attackDamageType, AttackDamageType::FIRE);
  EXPECT_FALSE(wand.basicArrow->activeSelf());
  level.FramesUntil([&] { return !bolt; }, 120);
  EXPECT_FALSE(bolt);
}

// A bolt released between two physics steps has no speed until the next step gives it the
// launch force. A frame without a step right after the release (at the game's 144 frames a second
// two frames in three have none; here the game is paused for a frame) lets the bolt start before
// that step: it still flies on and strikes the goblin ahead rather than ending in the hand.
TEST_F(WandTest, ABoltReleasedBeforeAFrameWithoutAPhysicsStepFliesToItsTarget) {
  Bolt();
  ShotTarget& enemy = level.Target("Goblin", {6, 0, 12});
  level.UseAttack(Skill::BASIC_ATTACK);
  wand.StartShootWand();
  ASSERT_TRUE(level.controller->bowCharged);
  WandShootIfCharged();
  level.rt.SetTimeScale(0.0f);
  level.Frames(1);
  level.rt.SetTimeScale(1.0f);
  level.FramesUntil([&] { return !enemy.received.empty(); }, 60);
  EXPECT_EQ(enemy.received.size(), 1u);
}

// The game's own bolt, shot under the grid scheme at a goblin on the next cell that carries the
// game's solid hit box, in each of the four ways the hero can face. The bolt leaves the hand
// unturned: a trigger that led it only northwards passed beside a goblin to the east or the west,
// and the solid box stopped the bolt against the hit box without a hit.
struct AdjacentCell {
  const char* way;
  float yaw;
};
void PrintTo(const AdjacentCell& cell, std::ostream* os) { *os << cell.way; }

class WandAtAnAdjacentEnemy : public WandTest, public testing::WithParamInterface<AdjacentCell> {};

TEST_P(WandAtAnAdjacentEnemy, TheBoltStrikesTheEnemyTheHeroFaces) {
  EXPECT_EQ(GameBoltHitsAhead({8, 0, 6}, engine::Quat::Euler(0, GetParam().yaw, 0), 1.0f), 1u);
}

INSTANTIATE_TEST_SUITE_P(FourWays, WandAtAnAdjacentEnemy,
                         testing::Values(AdjacentCell{"North", 0.0f}, AdjacentCell{"East", 90.0f},
                                         AdjacentCell{"South", 180.0f}, AdjacentCell{"West", 270.0f}),
                         [](const testing::TestParamInfo<AdjacentCell>& info) { return std::string(info.param.way); });

// A grid cell on the edge of a wall block lies 0.2 from the wall's box (the box stands a little
// inside its block). A bolt shot from there along the wall, in each of the four ways, flies past
// the wall's face to the goblin on the next cell but one: a bolt as wide as that lane grazed the
// wall and ended at the hand, and the grid Mage's shots along a wall never struck.
class WandAlongAWall : public WandTest, public testing::WithParamInterface<AdjacentCell> {};

TEST_P(WandAlongAWall, TheBoltPassesTheWallBesideItsLine) {
  const engine::Vec3 at{8, 0, 6};
  const engine::Quat facing = engine::Quat::Euler(0, GetParam().yaw, 0);
  const engine::Vec3 ahead = facing * engine::Vec3::forward(), right = facing * engine::Vec3::right();
  // The wall's face 0.2 to the right of the line, from behind the hero to beyond the goblin.
  engine::SceneObject& wall = level.rt.CreateObject("Wall_0_0");
  wall.SetLayer(engine::LayerMask::NameToLayer(Layers::DUNGEON));
  wall.SetTag("Wall");
  wall.transform().SetPosition(at + right * 2.0f + ahead * 2.0f + engine::Vec3{0, 1.5f, 0});
  wall.transform().SetRotation(facing);
  wall.AddComponent<engine::BoxCollider>(engine::Vec3{3.6f, 3.0f, 7.6f});
  EXPECT_EQ(GameBoltHitsAhead(at, facing, 2.0f), 1u);
}

INSTANTIATE_TEST_SUITE_P(FourWays, WandAlongAWall,
                         testing::Values(AdjacentCell{"North", 0.0f}, AdjacentCell{"East", 90.0f},
                                         AdjacentCell{"South", 180.0f}, AdjacentCell{"West", 270.0f}),
                         [](const testing::TestParamInfo<AdjacentCell>& info) { return std::string(info.param.way); });

// ---- The bolt itself ----

// Wins every bounce roll.
class BouncingBolt : public WandProjectile {
 public:
  bool RollBounce(std::int32_t) override { return true; }
};

class BoltTest : public testing::Test {
 protected:
  RangedShotLevel<MageCharacter> level;

  WandProjectile& Fly(engine::Vec3 at, engine::Vec3 velocity, AttackDamageType type) {
    engine::SceneObject& o = level.rt.CreateObject("bolt");
    o.transform().SetPosition(at);
    auto& volume = o.AddComponent<engine::BoxCollider>(engine::Vec3{0.3f, 0.3f, 0.3f});
    volume.SetIsTrigger(true);
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity(velocity);
    auto& bolt = o.AddComponent<BouncingBolt>();
    bolt.sourceCharacter = level.hero;
    bolt.attack = std::make_shared<CustomAttack>();
    bolt.attack->attackType = AttackType::RANGED_PROJECTILE;
    bolt.attack->attackDamageType = type;
    bolt.PrepareInitialImpact(&body);
    CustomUtils::IgnoreFriendlyCollisions(&o, level.hero);
    return bolt;
  }
  BounceSkill& bounce = level.Learn<BounceSkill>(Skill::MAGE__BOUNCE, 5);

};

TEST_F(BoltTest, ABleedingBoltShowsNothingButStillDamages) {
  engine::SceneObject& effect = level.rt.CreateAsset("physical hit");
  WandProjectile& bolt = Fly({6, 1, 4}, {0, 0, 30}, AttackDamageType::BLEED);
  bolt.hitPhysicalEffect = &effect;
  ShotTarget& enemy = level.Target("Goblin", {6, 0, 10});
  level.Frames(30);
  ASSERT_EQ(enemy.received.size(), 1u);
  EXPECT_EQ(level.rt.FindByName("physical hit"), nullptr);
}

TEST_F(BoltTest, TheBounceStrikesTheFirstNeighbourInItsOrderWithTheSkillsPercentage) {
  // The struck enemy faces east: its forward cell is east, its back-left one north-west.
  ShotTarget& struck = level.Target("Struck", {6, 0, 10});
  ShotTarget& backLeft = level.Target("BackLeft", {4, 0, 8});
  ShotTarget& right = level.Target("Right", {8, 0, 10});
  Fly({6, 1, 4}, {0, 0, 30}, AttackDamageType::FIRE);
  level.Frames(30);
  ASSERT_EQ(struck.received.size(), 1u);
  EXPECT_TRUE(backLeft.received.empty());
  ASSERT_EQ(right.received.size(), 1u);
  EXPECT_EQ(right.received[0].percentage, BounceSkill::DamagePercentage);
  EXPECT_EQ(right.received[0].type, AttackType::RANGED_SPELL_PENETRATION);
  EXPECT_EQ(right.received[0].damageType, AttackDamageType::PHYSICAL);
}

TEST_F(BoltTest, TheBounceNeverPicksACertainExplosionAndDefusesTheContainerItHits) {
  ShotTarget& struck = level.Target("Struck", {6, 0, 10});
  TestCrate& sure = level.LevelCrate({6, 0, 12});
  sure.explosionChancePercentage = 100;
  TestCrate& maybe = level.LevelCrate({6, 0, 8});
  Fly({4, 1, 10}, {30, 0, 0}, AttackDamageType::FIRE);
  level.Frames(30);
  ASSERT_EQ(struck.received.size(), 1u);
  EXPECT_EQ(sure.hits, 0);
  EXPECT_EQ(maybe.hits, 1);
  EXPECT_FALSE(maybe.canExplode);
}

TEST_F(BoltTest, ASolidCollisionNeverHitsACharacter) {
  ShotTarget& enemy = level.Target("Goblin", {6, 0, 10});
  engine::Collider* body = enemy.controller->GetActiveCharacterCollider();
  WandProjectile& bolt = Fly({6, 1, 4}, {0, 0, 30}, AttackDamageType::FIRE);
  if (body) bolt.OnProjectileHit(body, false);
  EXPECT_TRUE(enemy.received.empty());
  EXPECT_FALSE(bolt.flightFinished);
}

// A bolt's solid shaft held up by a solid it neither strikes nor ends at (here a plain block, as a
// character's solid hit box is to the shaft) ends there: bolt after bolt shot at it leaves no body
// and no contact behind.
TEST_F(BoltTest, BoltsHeldUpByASolidTheyDoNotStrikeEndAndLeaveNothingBehind) {
  engine::SceneObject& block = level.rt.CreateObject("block");
  block.transform().SetPosition({6, 1, 8});
  block.AddComponent<engine::BoxCollider>(engine::Vec3{2, 2, 1});
  level.Frames(1);
  engine::PhysicsWorld& world = engine::Physics::World();
  const int colliders = world.ColliderCount();
  std::vector<engine::Ref<engine::SceneObject>> bolts;
  for (int shot = 0; shot < 6; ++shot) {
    WandProjectile& bolt = Fly({6, 1, 4}, {0, 0, 30}, AttackDamageType::FIRE);
    bolt.sceneObject().AddComponent<engine::BoxCollider>(engine::Vec3{0.1f, 0.1f, 0.8f});
    bolts.emplace_back(&bolt.sceneObject());
    level.Frames(10);
  }
  level.FramesUntil([&] { return std::none_of(bolts.begin(), bolts.end(), [](const auto& b) { return bool(b); }); }, 120);
  for (const auto& b : bolts) EXPECT_FALSE(b);
  EXPECT_EQ(world.ColliderCount(), colliders);
}

}  // namespace
}  // namespace game::test
