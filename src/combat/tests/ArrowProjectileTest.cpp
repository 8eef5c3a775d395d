// Arrows flown by the physics, frame by frame.
#include <gtest/gtest.h>

#include "combat/ArrowKinds.h"
#include "combat/ArrowProjectile.h"
#include "combat/RangerCharacter.h"
#include "combat/RangerSkills.h"
#include "combat/tests/HitZones.h"
#include "combat/tests/ProjectileTestLevel.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/AudioManager.h"
#include "player/PlayerControls.h"
#include "player/PlayerController.h"
#include "types/CustomConstants.h"
#include "types/ScopedConstantOverride.h"

namespace game::test {
namespace {

// Answers hits as told: dodges them, or dies of them.
class KindTarget : public TargetEnemy {
 public:
  AttackResult answer = AttackResult::HIT;
  bool dies = false;
  AttackResult ReceiveDamage(CustomCharacter* attacker, float amount, std::int32_t bonus, bool canCrit,
                             std::int32_t critBonus, AttackType type, AttackDamageType damageType,
                             const CustomAttack* attack, HitEffectType hitEffectType) override {
    // The base class runs first to record the hit, so received grows even for a dodge. Its own
    // result is dropped in favour of answer.
    TargetEnemy::ReceiveDamage(attacker, amount, bonus, canCrit, critBonus, type, damageType, attack, hitEffectType);
    // Death is set before returning, so the arrow already finds a dead target when it handles the
    // result. A dodged hit cannot kill.
    if (dies && answer != AttackResult::DODGED) isAlive = false;
    return answer;
  }
};

// Wins every pierce roll.
class PiercingArrow : public ArrowProjectile {
 public:
  // Ignoring the chance takes luck out of the tests. It does not lift the limit on how often an
  // arrow pierces, which the test with three enemies checks.
  bool RollPierce(std::int32_t) override { return true; }
};

class ArrowTest : public testing::Test {
 protected:
  ProjectileLevel level;

  // An arrow as the bow shoots it: a body with gravity, a solid shaft and a trigger at the tip.
  template <class Kind = ArrowProjectile>
  Kind& Shoot(CustomCharacter* shooter, engine::Vec3 at, engine::Vec3 velocity) {
    engine::SceneObject& o = level.rt.CreateObject("arrow");
    o.transform().SetPosition(at);
    // The arrow's forward axis has to follow its flight, because shaft and tip are laid out along
    // local z.
    o.transform().SetRotation(engine::Quat::LookRotation(velocity.Normalized()));
    o.AddComponent<engine::BoxCollider>(engine::Vec3{0.1f, 0.1f, 0.8f});
    // The tip is centred at 0.4, the front end of the 0.8 long shaft, and reaches 0.1 beyond it.
    // The trigger thus meets a target before the solid shaft does.
    auto& tip = o.AddComponent<engine::BoxCollider>(engine::Vec3{0.2f, 0.2f, 0.2f}, engine::Vec3{0, 0, 0.4f});
    tip.SetIsTrigger(true);
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.SetVelocity(velocity);
    auto& arrow = o.AddComponent<Kind>();
    // Shooter and attack are filled in before the first frame runs, so the arrow has them when it
    // starts.
    arrow.sourceCharacter = shooter;
    auto attack = std::make_shared<CustomAttack>();
    attack->attackType = AttackType::RANGED_PROJECTILE;
    arrow.attack = attack;
    arrow.SetLaunchOrigin(at);
    arrow.InitializeThinWallFlight(&body);
    // Comes after both colliders are on the arrow. It keeps the arrow from striking the shooter's
    // own side.
    CustomUtils::IgnoreFriendlyCollisions(&o, shooter);
    return arrow;
  }

  // A target with the spot arrows stick in.
  template <class Enemy = TargetEnemy>
  Enemy& Target(engine::Vec3 at) {
    Enemy& enemy = level.AddTarget<Enemy>("Goblin", at);
    engine::SceneObject& spot = level.rt.CreateObject("spot");
    // The tag is how the tests recognise the place where an arrow got stuck: they compare it with
    // the tag of the arrow's parent.
    spot.SetTag("ArrowHitspot");
    spot.transform().SetParent(&enemy.transform(), false);
    return enemy;
  }

  // A Ranger with Pierce learned; with a control scheme it has a controller that plays it.
  RangerCharacter& Ranger(std::optional<ControlScheme> scheme) {
    engine::SceneObject& o = level.rt.CreateObject("Ranger");
    o.SetTag("Player");
    o.transform().SetPosition({6, 0, 2});
    auto& ranger = o.AddComponent<RangerCharacter>();
    ranger.name = "Ranger";
    ranger.model = &o.AddComponent<CharacterModel>();
    auto& skills = o.AddComponent<RangerSkills>();
    ranger.skills = &skills;
    // The skill is set up by hand: id, rank, the unlocked flag and an entry in the tree's list.
    auto& pierce = o.AddComponent<PierceSkill>();
    pierce.id = Skill::RANGER__PIERCE;
    pierce.rank = 1;
    pierce.unlocked = true;
    skills.skills.emplace_back(&pierce);
    // Without a scheme the Ranger gets no controller at all, so a test can leave the control
    // scheme out of play.
    if (scheme) {
      auto& controller = o.AddComponent<PlayerController>();
      controller.controls = &o.AddComponent<PlayerControls>();
      controller.controls->controlScheme = *scheme;
      controller.character = &ranger;
      ranger.controller = &controller;
    }
    // Entered among the friends by hand, since this Ranger is built here and not by one of the
    // level's helpers.
    level.registry->friendlyCharacters.emplace_back(&ranger);
    ranger.SetSpawnPosition(1);
    return ranger;
  }

  // A free-moving enemy: no hit-box trigger, only its solid body capsule.
  TargetEnemy& CapsuleTarget(engine::Vec3 at) {
    TargetEnemy& enemy = level.AddTarget("Goblin", at, 0.0f, false);
    test::AddBody(level.rt, enemy);
    enemy.controller->SetSchemeEightCharacterColliderMode(true);
    engine::SceneObject& spot = level.rt.CreateObject("spot");
    spot.SetTag("ArrowHitspot");
    spot.transform().SetParent(&enemy.transform(), false);
    return enemy;
  }

  // Frames until the predicate holds; the number of frames run.
  template <class Pred>
  int FramesUntil(Pred pred, int limit = 600) {
    int n = 0;
    // The predicate is asked before each frame, so one that already holds gives 0. At the limit
    // the loop just stops and reports no failure, so callers check the awaited state themselves.
    while (!pred() && n < limit) {
      level.Frames(1);
      ++n;
    }
    return n;
  }
};

TEST_F(ArrowTest, PointBlankHitStaysInItsLivingTargetForAMoment) {
  PlayerCharacter& hero = level.AddHero({6, 0, 2}, 0.0f, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  TargetEnemy& enemy = Target({6, 0, 6});
  // Launched 2 units in front of the enemy, which is close enough to count as point blank.
  auto& arrow = Shoot(&hero, {6, 1, 4}, {0, 0, 30});
  // A Ref reads as null once its object is destroyed, so it can still be asked when the arrow may
  // be gone; the plain reference cannot.
  engine::Ref<engine::SceneObject> object = &arrow.sceneObject();
  FramesUntil([&] { return !enemy.received.empty(); }, 60);
  ASSERT_EQ(enemy.received.size(), 1u);
  ASSERT_NE(object.Get(), nullptr);
  EXPECT_EQ(object->transform().parent()->sceneObject().tag(), "ArrowHitspot");
  const int kept = FramesUntil([&] { return object.Get() == nullptr; });
  // Counting starts when the hit is seen, so frames times the frame length gives the time the
  // arrow stayed. The bounds allow one frame less and two more.
  const float seconds = kept * kProjectileFrame;
  EXPECT_GE(seconds, CustomConstants::SCHEME_EIGHT_POINT_BLANK_ARROW_SECONDS - kProjectileFrame);
  EXPECT_LE(seconds, CustomConstants::SCHEME_EIGHT_POINT_BLANK_ARROW_SECONDS + 2 * kProjectileFrame);
}

TEST_F(ArrowTest, FarHitOnALivingTargetLeavesNoArrow) {
  PlayerCharacter& hero = level.AddHero({6, 0, 2}, 0.0f, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  TargetEnemy& enemy = Target({6, 0, 14});
  // The target is 10 units from the launch point, too far for point blank. The flight takes about
  // 10 / 30 = 0.33 s, in which the upward speed of 2 lifts the arrow by about 0.67 to offset
  // gravity.
  auto& arrow = Shoot(&hero, {6, 1, 4}, {0, 2, 30});
  engine::Ref<engine::SceneObject> object = &arrow.sceneObject();
  FramesUntil([&] { return !enemy.received.empty(); }, 60);
  ASSERT_EQ(enemy.received.size(), 1u);
  level.Frames(2);
  EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(ArrowTest, WallHitTumblesAndIsGoneAfterItsTime) {
  PlayerCharacter& hero = level.AddHero({6, 0, 2});
  auto& arrow = Shoot(&hero, {6, 1.5f, 24}, {0, 0, 30});
  engine::Ref<engine::SceneObject> object = &arrow.sceneObject();
  // Object and component are tracked apart: at the wall the ArrowProjectile goes, while the object
  // and its body remain to tumble.
  engine::Ref<ArrowProjectile> component = &arrow;
  engine::Ref<engine::Rigidbody> body = object->GetComponent<engine::Rigidbody>();
  FramesUntil([&] { return component.Get() == nullptr; }, 60);
  ASSERT_EQ(component.Get(), nullptr);
  ASSERT_NE(body.Get(), nullptr);
  EXPECT_TRUE(body->useGravity());
  // The arrow must have stayed on the near side of the wall.
  EXPECT_LT(object->transform().position().z, 29.0f);
  const int kept = FramesUntil([&] { return object.Get() == nullptr; });
  // Measured from the moment the component went, not from the shot.
  EXPECT_NEAR(kept * kProjectileFrame, ArrowProjectile::TUMBLE_SECONDS, 2 * kProjectileFrame);
}

TEST_F(ArrowTest, ArrowDamagesACrateAndEndsThere) {
  PlayerCharacter& hero = level.AddHero({6, 0, 2});
  TestCrate& crate = level.AddCrate({6, 0, 10});
  // Stands behind the crate in the line of fire, so an arrow that passed through the crate would
  // show up as a hit here.
  TargetEnemy& enemy = Target({6, 0, 16});
  // Shot low, at 0.6, to meet the crate.
  auto& arrow = Shoot(&hero, {6, 0.6f, 4}, {0, 0, 30});
  engine::Ref<engine::SceneObject> object = &arrow.sceneObject();
  level.Frames(60);
  EXPECT_EQ(crate.hits, 1);
  EXPECT_TRUE(enemy.received.empty());
  EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(ArrowTest, PiercingArrowHitsTheNextEnemyWeakerAndPiercesOnlyOnce) {
  RangerCharacter& ranger = Ranger(std::nullopt);
  TargetEnemy& first = Target({6, 0, 8});
  TargetEnemy& second = Target({6, 0, 12});
  TargetEnemy& third = Target({6, 0, 16});
  // The stronger lift of 3 keeps the arrow up over 12 units to the third enemy, so that its escape
  // comes from the pierce limit and not from an arrow that fell short.
  auto& arrow = Shoot<PiercingArrow>(&ranger, {6, 1, 4}, {0, 3, 30});
  engine::Ref<engine::SceneObject> object = &arrow.sceneObject();
  level.Frames(60);
  ASSERT_EQ(first.received.size(), 1u);
  ASSERT_EQ(second.received.size(), 1u);
  EXPECT_EQ(first.received[0].bonus, 0);
  // (0 + 100) x 80 / 100 - 100.
  EXPECT_EQ(second.received[0].bonus, -20);
  // RollPierce wins here too, so what stops the arrow in the second enemy is the limit of one
  // pierce.
  EXPECT_TRUE(third.received.empty());
  EXPECT_EQ(object.Get(), nullptr);
}

// Free-moving enemies are struck through their body capsules under scheme eight: a plain shot
// ends in the first, a piercing one flies on through the first and ends in the second; without
// the thin-wall sweep the solid collision with the capsule strikes.
struct CapsuleCase {
  const char* name;
  bool pierces;
  bool thinWalls;
  // Expected hit counts, from the nearest enemy to the farthest.
  std::vector<std::size_t> hits;
};
// Lets GoogleTest print a case by its name; without it the struct would show up as raw bytes. It
// has to stay in the struct's namespace to be found.
void PrintTo(const CapsuleCase& c, std::ostream* os) { *os << c.name; }

class ArrowCapsuleTest : public ArrowTest, public testing::WithParamInterface<CapsuleCase> {};

TEST_P(ArrowCapsuleTest, SchemeEightArrowsStrikeFreeMovingEnemiesThroughTheirCapsules) {
  // A named local, so the switch holds for the whole flight; an unnamed temporary would end with
  // this statement.
  ScopedConstantOverride thinWalls(CustomConstants::SCHEME_EIGHT_PROJECTILE_THIN_WALL_HIT, GetParam().thinWalls);
  RangerCharacter& ranger = Ranger(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);
  std::vector<TargetEnemy*> enemies{&CapsuleTarget({6, 0, 9}), &CapsuleTarget({6, 0, 13}), &CapsuleTarget({6, 0, 17})};
  level.Frames(1);
  // The two calls return different types. Both are references, so the result binds to the real
  // object as its base class and a PiercingArrow keeps its own RollPierce.
  ArrowProjectile& arrow = GetParam().pierces ? Shoot<PiercingArrow>(&ranger, {6, 1, 4}, {0, 2, 30})
                                              : Shoot(&ranger, {6, 1, 4}, {0, 2, 30});
  engine::Ref<engine::SceneObject> object = &arrow.sceneObject();
  level.Frames(90);
  // The index goes into the failure message and tells which enemy had the wrong count.
  for (std::size_t i = 0; i < enemies.size(); ++i) EXPECT_EQ(enemies[i]->received.size(), GetParam().hits[i]) << i;
  EXPECT_EQ(object.Get(), nullptr);
}

// All four pairings of piercing and sweep. The expected hits depend on piercing alone, so both
// ways of striking must agree. The names become part of the test names and so have to be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Shots, ArrowCapsuleTest,
                         testing::Values(CapsuleCase{"plain", false, true, {1, 0, 0}},
                                         CapsuleCase{"piercing", true, true, {1, 1, 0}},
                                         CapsuleCase{"plainByCollision", false, false, {1, 0, 0}},
                                         CapsuleCase{"piercingByCollision", true, false, {1, 1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The flying effect plays its particle effects whose objects are active when the arrow starts,
// and again when the arrow is enabled anew; an effect switched off meanwhile stays still.
TEST_F(ArrowTest, TheFlyingEffectPlaysItsActiveParticlesAtStartAndAtEachEnable) {
  PlayerCharacter& hero = level.AddHero({6, 0, 2});
  // Zero velocity, as this arrow has nothing to hit.
  auto& arrow = Shoot(&hero, {6, 1, 4}, {0, 0, 0});
  engine::SceneObject& effect = level.rt.CreateObject("flying effect");
  effect.transform().SetParent(&arrow.transform(), false);
  auto& glow = effect.AddComponent<engine::ParticleSystem>();
  engine::SceneObject& sparksObject = level.rt.CreateObject("sparks");
  sparksObject.transform().SetParent(&effect.transform(), false);
  auto& sparks = sparksObject.AddComponent<engine::ParticleSystem>();
  // Switched off before the first frame, so the arrow's start finds one active effect and one
  // inactive.
  sparksObject.SetActive(false);
  arrow.arrowEffect = &effect;
  // Playing on waking is the effects' own; only the arrow's plays are counted.
  const int glowAtStart = glow.playCount(), sparksAtStart = sparks.playCount();
  level.Frames(1);  // the start
  EXPECT_EQ(glow.playCount(), glowAtStart + 1);
  EXPECT_EQ(sparks.playCount(), sparksAtStart);
  sparksObject.SetActive(true);
  // Counted again after sparks was switched on, because waking may play it by itself and that play
  // is not the arrow's.
  const int glowAtEnable = glow.playCount(), sparksAtEnable = sparks.playCount();
  // Toggles the component and not the object. The effect objects stay active, so they do not wake
  // anew and the extra play must come from the arrow.
  arrow.SetEnabled(false);
  arrow.SetEnabled(true);
  EXPECT_EQ(glow.playCount(), glowAtEnable + 1);
  EXPECT_EQ(sparks.playCount(), sparksAtEnable + 1);
}

// A combo arrow that kills leaves both its arrows in the corpse for 5 s; one that does not kill
// is gone at once.
TEST_F(ArrowTest, AKillingComboArrowLeavesBothArrowsInTheCorpseForFiveSeconds) {
  // Each pass builds its own hero and enemy and removes them at the end, so nothing from the first
  // pass can stop or take the second arrow.
  for (bool kills : {true, false}) {
    SCOPED_TRACE(kills);
    PlayerCharacter& hero = level.AddHero({6, 0, 2});
    KindTarget& enemy = Target<KindTarget>({6, 0, 8});
    enemy.dies = kills;
    auto& arrow = Shoot<ComboArrowProjectile>(&hero, {6, 1, 4}, {0, 2, 30});
    engine::SceneObject& second = level.rt.CreateObject("second arrow");
    second.transform().SetParent(&arrow.transform(), false);
    // The second arrow rides along as a child. Its collider is off, so it cannot strike anything
    // in flight.
    second.AddComponent<engine::BoxCollider>(engine::Vec3{0.1f, 0.1f, 0.8f}).SetEnabled(false);
    arrow.secondArrow = &second;
    engine::Ref<engine::SceneObject> first = &arrow.sceneObject(), other = &second;
    FramesUntil([&] { return !enemy.received.empty(); }, 60);
    ASSERT_EQ(enemy.received.size(), 1u);
    level.Frames(2);
    if (kills) {
      ASSERT_NE(first.Get(), nullptr);
      ASSERT_NE(other.Get(), nullptr);
      // The second arrow started as a child of the first, so this shows that it was moved to the
      // target's spot in its own right.
      EXPECT_EQ(other->transform().parent()->sceneObject().tag(), "ArrowHitspot");
      // With the component gone the arrow left in the corpse can deal no further hit.
      EXPECT_EQ(first->GetComponent<ArrowProjectile>(), nullptr);
      const int kept = FramesUntil([&] { return first.Get() == nullptr; });
      // The two frames run after the hit are added back, since kept starts counting behind them. A
      // tolerance of three frames covers the rounding.
      EXPECT_NEAR((kept + 2) * kProjectileFrame, 5.0f, 3 * kProjectileFrame);
      // Checked as soon as the first arrow is gone: both have to vanish together.
      EXPECT_EQ(other.Get(), nullptr);
    } else {
      EXPECT_EQ(first.Get(), nullptr);
    }
    level.rt.DestroyImmediate(&enemy.sceneObject());
    level.rt.DestroyImmediate(&hero.sceneObject());
  }
}

// A confusion arrow confuses a surviving target for 3 s and always plays its two sounds at the
// shooter, also when the target dodges.
TEST_F(ArrowTest, AConfusionArrowConfusesASurvivorAndAlwaysPlaysItsSounds) {
  auto& audio = level.rt.CreateObject("AudioManager").AddComponent<AudioManager>();
  struct Case {
    AttackResult answer;
    bool confuses;
  };
  // The dodge is the telling case: no confusion, yet the same two sounds.
  for (const Case& c : {Case{AttackResult::HIT, true}, Case{AttackResult::DODGED, false}}) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    PlayerCharacter& hero = level.AddHero({6, 0, 2});
    KindTarget& enemy = Target<KindTarget>({6, 0, 8});
    enemy.answer = c.answer;
    // The list of requested sounds grows across both passes, so the old length marks where this
    // shot's sounds begin.
    const std::size_t before = audio.requestedSounds().size();
    Shoot<ConfusionArrowProjectile>(&hero, {6, 1, 4}, {0, 2, 30});
    FramesUntil([&] { return !enemy.received.empty(); }, 60);
    ASSERT_EQ(enemy.received.size(), 1u);
    EXPECT_EQ(enemy.confused, c.confuses);
    const std::vector<std::string> sounds(audio.requestedSounds().begin() + static_cast<std::ptrdiff_t>(before),
                                          audio.requestedSounds().end());
    // Comparing whole lists also fixes the order and rules out a third sound.
    EXPECT_EQ(sounds, (std::vector<std::string>{"CONFUSION_ARROW_HIT", "BOW_ARROW_HIT"}));
    if (c.confuses) {
      // Duration buffs count down in whole seconds on the slow segment.
      level.Frames(static_cast<int>(2.9f / kProjectileFrame));
      EXPECT_TRUE(enemy.confused);
      // Adds up to about 4.1 s. The wide margin past 3 s is needed because a countdown in whole
      // seconds can end late.
      level.Frames(static_cast<int>(1.2f / kProjectileFrame));
      EXPECT_FALSE(enemy.confused);
    }
    level.rt.DestroyImmediate(&enemy.sceneObject());
    level.rt.DestroyImmediate(&hero.sceneObject());
  }
}

// A frost arrow that kills marks its target for the frost death, only when the Ranger's Freezing
// Shot gives the hit a freeze duration.
TEST_F(ArrowTest, AKillingFrostArrowMarksTheFrostDeathOnlyWithAFreezeDuration) {
  for (bool ranger : {true, false}) {
    SCOPED_TRACE(ranger);
    CustomCharacter* shooter = nullptr;
    if (ranger) {
      RangerCharacter& r = Ranger(std::nullopt);
      // The skill is added to the Ranger's tree as learned at rank 1. In the second pass the
      // shooter is a plain hero without it.
      auto& freeze = r.sceneObject().AddComponent<FreezingShotSkill>();
      freeze.id = Skill::RANGER__FREEZING_SHOT;
      freeze.rank = 1;
      freeze.unlocked = true;
      r.skills->skills.emplace_back(&freeze);
      shooter = &r;
    } else {
      shooter = &level.AddHero({6, 0, 2});
    }
    KindTarget& enemy = Target<KindTarget>({6, 0, 8});
    // The target dies in both passes, so the freeze duration is the one thing that can make the
    // results differ.
    enemy.dies = true;
    engine::Ref<engine::SceneObject> arrow = &Shoot<FrostArrowProjectile>(shooter, {6, 1, 4}, {0, 2, 30}).sceneObject();
    FramesUntil([&] { return !enemy.received.empty(); }, 60);
    ASSERT_EQ(enemy.received.size(), 1u);
    // The loop variable doubles as the expected result.
    EXPECT_EQ(enemy.frostDeathPending, ranger);
    level.Frames(1);
    // The arrow goes in both passes, marked target or not.
    EXPECT_EQ(arrow.Get(), nullptr);
    level.rt.DestroyImmediate(&enemy.sceneObject());
    level.rt.DestroyImmediate(&shooter->sceneObject());
  }
}

}  // namespace
}  // namespace game::test
