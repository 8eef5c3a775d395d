// The class controllers as the hero's animation drives them: the Mage's and the Ranger's ranged
// attack in the action chain, the Ranger's release and put-down clip events, the block that rises
// only while defend is held (and the Mage's shield a moment later), and the Mage's corpse
// explosion at its animation event.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "characters/CharacterManager.h"
#include "combat/ClassControllers.h"
#include "combat/CustomSkill.h"
#include "combat/ExplosionTrigger.h"
#include "combat/MageSkills.h"
#include "combat/ShootBowAction.h"
#include "combat/ShootWandAction.h"
#include "combat/SimpleSkillActions.h"
#include "combat/SummonMinionAction.h"
#include "combat/tests/HeroClip.h"
#include "combat/tests/RangedShotTestLevel.h"
#include "combat/tests/SkillActionTestLevel.h"
#include "player/PlayerControls.h"
#include "world/TipManager.h"

namespace game::test {
namespace {

// Puts a hero and its class controller into a chosen state, starts an action by a direct call or
// through a clip on the animator, then steps the clock and checks flags, spawned objects and tips.
// Where a clip is used, its timed events are the route from the animator to the controller, so
// setting the trigger is what sets off the shot or the explosion. Inputs are queued or held by the
// test itself. The corpse tests share a fixture with one prepared skill and clip.
std::shared_ptr<CustomAttack> BasicRanged() {
  auto attack = std::make_shared<CustomAttack>();
  attack->skill = Skill::BASIC_ATTACK;
  attack->attackType = AttackType::RANGED_PROJECTILE;
  return attack;
}

TEST(ClassControllers, AMageRangedAttackStartsItsWandYetReportsFalseARangerOneReportsItsStart) {
  struct Case {
    const char* name;
    bool mage;
    bool bowBlocked;  // a lightning-arrow draw while walking without a bow
    bool reported;
    bool started;
  };
  // Started and reported are separate columns because they differ for the mage: the wand begins
  // its draw, yet the call returns false. In the third case the bow already holds a lightning
  // arrow while the ranger moves, and nothing starts.
  for (const Case c : {Case{"mage", true, false, false, true}, Case{"ranger", false, false, true, true},
                       Case{"ranger who cannot shoot", false, true, false, false}}) {
    SCOPED_TRACE(c.name);
    SkillActionLevel level;
    PlayerCharacter* hero = nullptr;
    ShootRangedAction* weapon = nullptr;
    if (c.mage) {
      hero = &level.AddClassHero<MageCharacter, MageController>({6, 0, 6});
      weapon = &hero->sceneObject().AddComponent<ShootWandAction>();
    } else {
      hero = &level.AddClassHero<RangerCharacter, RangerController>({6, 0, 6});
      weapon = &hero->sceneObject().AddComponent<ShootBowAction>();
    }
    level.Frames(2);
    PlayerController& controller = *hero->Controller();
    controller.basicRangedAttack = BasicRanged();
    if (c.bowBlocked) {
      weapon->attack = std::make_shared<CustomAttack>();
      weapon->attack->skill = Skill::RANGER__LIGHTNING_ARROW;
      hero->movementStarted = true;
    }
    ASSERT_TRUE(controller.controls->AddNewAttackToQueued(InputEntryType::RANGED_ATTACK));
    EXPECT_EQ(controller.RangedAttack(), c.reported);
    EXPECT_EQ(hero->rangedAttackStarted, c.started);
    // A started attack uses up its queue entry and a refused one leaves it, so the expected value
    // is the inverse of started: false for the first two cases, true for the blocked ranger.
    EXPECT_EQ(controller.controls->IsAttackQueued(InputEntryType::RANGED_ATTACK), !c.started);
    // The Mage's controller starts the wand's draw itself; the bow's starts at its clip event.
    if (c.mage) {
      EXPECT_TRUE(weapon->attack);
    } else if (!c.bowBlocked) {
      EXPECT_FALSE(weapon->attack);
    }
  }
}

TEST(ClassControllers, TheReleaseEventShootsOnlyACompleteDrawAndThePutDownEventLowersTheBow) {
  RangedShotLevel<RangerCharacter, RangerController> level;
  ShotTarget& enemy = level.Target("Goblin", {6, 0, 12});
  ShootBowAction& bow = level.hero->sceneObject().AddComponent<ShootBowAction>();
  // The test holds the controller's frame, so its start (which finds the bow) is done here.
  level.controller->bowScript = &bow;
  engine::Animator& animator =
      ClipOnHero(level.hero->sceneObject(), "Release", {{0.1f, "BowShootIfCharged"}, {0.3f, "PutBowDown"}}, 0.5f);
  level.Frames(1);
  level.SetEnergy(200);
  bow.basicArrow = &level.InHand<ArrowProjectile>("arrow").sceneObject();
  level.UseAttack(Skill::BASIC_ATTACK);
  level.Hold(true);
  bow.StartShootArrow();
  ASSERT_TRUE(level.controller->bowCharged);

  animator.SetTrigger("Release");
  level.FramesUntil([&] { return !enemy.received.empty(); }, 90);
  ASSERT_EQ(enemy.received.size(), 1u);
  EXPECT_FALSE(level.controller->bowCharged);
  // The hit may be recorded before the clip has reached 0.3 s, so more frames are stepped for the
  // put-down event to fire its trigger.
  level.Frames(30);
  const auto& fired = level.model->firedTriggers();
  EXPECT_NE(std::find(fired.begin(), fired.end(), level.model->A__RANGED_ATTACK_END), fired.end());

  // A second release without a new draw shoots nothing.
  animator.SetTrigger("Release");
  // The first shot used up the charge and StartShootArrow is not called again, so the same clip
  // event must leave the hit count at one.
  level.Frames(60);
  EXPECT_EQ(enemy.received.size(), 1u);
}

TEST(ClassControllers, TheBlockRisesOnlyWhileDefendIsHeldAndTheMagesShieldFollowsAMomentLater) {
  struct Case {
    const char* name;
    bool held;
    float releaseAfter;  // seconds after the block began; negative: kept
    bool blocking;
    bool shield;
  };
  // The blocking column is read right after BlockStarted, before any release, so the third case
  // still expects true there. Its shield column is false because BlockEnded comes at 0.1 s, before
  // the shield has risen, and must keep it from rising later.
  for (const Case c : {Case{"held", true, -1.0f, true, true}, Case{"let go before the animation", false, -1.0f, false, false},
                       Case{"released within the shield's delay", true, 0.1f, true, false}}) {
    SCOPED_TRACE(c.name);
    SkillActionLevel level;
    MageCharacter& mage = level.AddClassHero<MageCharacter, MageController>({6, 0, 6});
    auto& controller = static_cast<MageController&>(*mage.Controller());
    engine::SceneObject& shield = level.rt.CreateObject("shield");
    shield.SetActive(false);
    controller.energyShield = &shield;
    level.Frames(2);
    // The test holds the inputs itself: the controller's frame does not read them.
    controller.SetEnabled(false);
    controller.controls->defenseActionPressed = c.held;
    // The block animation begins.
    controller.BlockStarted();
    EXPECT_TRUE(mage.blockStarted);
    EXPECT_EQ(mage.blocking, c.blocking);
    if (c.blocking) {
      EXPECT_FLOAT_EQ(controller.perfectBlockTime, engine::Time::time());
    }
    if (c.releaseAfter >= 0.0f) {
      level.Seconds(c.releaseAfter);
      controller.BlockEnded();
    }
    // For the held case this is the whole wait, so the shield must be up within 0.3 s. After the
    // early release the check falls at about 0.4 s, late enough to show a rise that was not
    // cancelled.
    level.Seconds(0.3f);
    EXPECT_EQ(shield.activeSelf(), c.shield);
  }
}

TEST(ClassControllers, OnTheTutorialFloorTheFirstBlockCompletesTheShieldTips) {
  SkillActionLevel level;
  auto& tips = level.rt.CreateObject("TipManager").AddComponent<TipManager>();
  // Three tips separate the conditions: a shield tip already shown, a shield tip not yet shown,
  // and a shown tip on another subject that must stay open.
  for (TipId id : {TipId::TUTORIAL__USE_SHIELD, TipId::TUTORIAL__LEARN_SHIELD, TipId::TUTORIAL__USE_POTION}) {
    TipManager::Tip tip;
    tip.id = id;
    tip.shown = id != TipId::TUTORIAL__LEARN_SHIELD;
    tips.tips.push_back(tip);
  }
  WardenCharacter& warden = level.AddClassHero<WardenCharacter>({6, 0, 6});
  level.Frames(2);
  PlayerController& controller = *warden.Controller();
  controller.tutorialFloor = true;
  controller.controls->defenseActionPressed = true;
  controller.BlockStarted();
  EXPECT_TRUE(warden.blocking);
  EXPECT_TRUE(tips.GetTip(TipId::TUTORIAL__USE_SHIELD)->completed);
  EXPECT_FALSE(tips.GetTip(TipId::TUTORIAL__LEARN_SHIELD)->completed) << "not shown yet";
  EXPECT_FALSE(tips.GetTip(TipId::TUTORIAL__USE_POTION)->completed);
}

// Members are initialised in the order they are declared, and later ones use earlier ones: the
// level makes the mage, the action is attached to the mage, the skill is taken from the action,
// and the clip goes onto the mage. Keep that order when adding members.
class CorpseExplosion : public testing::Test {
 protected:
  SkillActionLevel level;
  engine::LogCapture log;
  MageCharacter& mage = level.AddClassHero<MageCharacter, MageController>({6, 0, 6});
  CorpseExplosionAction& action =
      level.AddSkillAction<CorpseExplosionSkill, CorpseExplosionAction>(mage, Skill::MAGE__CORPSE_EXPLOSION, 2, 0.0f, 20);
  CorpseExplosionSkill& skill = static_cast<CorpseExplosionSkill&>(*action.skill);
  engine::Animator& animator = ClipOnHero(mage.sceneObject(), "Explode", {{0.2f, "CastCorpseExplosion"}});

  void SetUp() override {
    // The template is an asset and not an object in the scene, so Blasts does not count it: two
    // corpses give two triggers, not three.
    engine::SceneObject& blast = level.rt.CreateAsset("blast");
    blast.AddComponent<CorpseExplosionTrigger>();
    skill.corpseExplosionTemplate = &blast;
    level.Frames(2);
  }
  // A dead enemy in the registry's corpse list, in front of the Mage.
  EnemyCharacter& Corpse(const std::string& name, engine::Vec3 at) {
    EnemyCharacter& corpse = level.AddTarget<EnemyCharacter>(name, at);
    corpse.isAlive = false;
    level.registry->corpseCharacters.emplace_back(&corpse);
    return corpse;
  }
  std::vector<CorpseExplosionTrigger*> Blasts() const {
    std::vector<CorpseExplosionTrigger*> out;
    for (auto* t : engine::Runtime::Current().FindAll<CorpseExplosionTrigger>()) out.push_back(t);
    return out;
  }
  // Uses the skill first and then plays the clip, whose event at 0.2 s sets off the explosion. A
  // failed ASSERT ends only this helper; the calling test goes on to its own checks.
  void Cast() {
    ASSERT_TRUE(SkillActionLevel::Use(action));
    animator.SetTrigger("Explode");
    // Past the clip's end, back to idle for the next cast.
    level.Seconds(1.2f);
  }
};

TEST_F(CorpseExplosion, EveryCorpseInSightBurstsAndEachHealsTheMageThroughSacrifice) {
  level.AddSkillAction<SacrificeSkill, NoAction>(mage, Skill::MAGE__SACRIFICE, 1);
  Health& health = SkillActionLevel::HealthOf(mage);
  health.SetStatCurrentValue(10);
  EnemyCharacter& first = Corpse("first", {6, 0, 10});
  EnemyCharacter& second = Corpse("second", {8, 0, 12});
  Cast();
  const std::vector<CorpseExplosionTrigger*> blasts = Blasts();
  ASSERT_EQ(blasts.size(), 2u);
  for (const CorpseExplosionTrigger* blast : blasts) {
    EXPECT_EQ(blast->sourceCharacter.Get(), &mage);
    ASSERT_TRUE(blast->attack);
    EXPECT_EQ(blast->attack->damagePercentage, CorpseExplosionSkill::DamagePercentage(2));
    // The corpses are switched off by the explosion, and a blast parented to one would go inactive
    // with it, so it has to stand free.
    EXPECT_EQ(blast->transform().parent(), nullptr);
  }
  EXPECT_FALSE(first.sceneObject().activeSelf());
  EXPECT_FALSE(second.sceneObject().activeSelf());
  EXPECT_TRUE(level.registry->corpseCharacters.empty());
  // One heal per corpse (the health regenerates a little meanwhile).
  const int heal = static_cast<int>(health.StatValue() * SacrificeSkill::HealPercentage(1) / 100);
  EXPECT_GE(health.StatCurrentValue(), 10 + 2 * heal);
  EXPECT_LT(health.StatCurrentValue(), 10 + 3 * heal);
  EXPECT_TRUE(skill.IsOnCooldown());
}

TEST_F(CorpseExplosion, WithoutACorpseTheSacrificedMinionBurstsForFourFifthsElseTheCastIsRefunded) {
  level.AddSkillAction<SacrificeSkill, NoAction>(mage, Skill::MAGE__SACRIFICE, 1);
  engine::SceneObject& minion = level.rt.CreateObject("minion");
  minion.transform().SetPosition({6, 0, 10});
  std::make_shared<SummonMinionBuff>(&minion, nullptr, nullptr, &mage, 30.0f)->ApplyEffect();
  Cast();
  std::vector<CorpseExplosionTrigger*> blasts = Blasts();
  ASSERT_EQ(blasts.size(), 1u);
  // Multiplying before dividing keeps whole numbers from losing the fraction early: 150 would give
  // 12000 / 100 = 120.
  EXPECT_EQ(blasts[0]->attack->damagePercentage, CorpseExplosionSkill::DamagePercentage(2) * 80 / 100);
  EXPECT_FALSE(mage.HasBuff<SummonMinionBuff>());
  EXPECT_TRUE(skill.IsOnCooldown());

  // No corpse and no minion left: the cast is refunded and the skill is ready at once.
  skill.ResetCooldown();
  std::make_shared<SummonMinionBuff>(nullptr, nullptr, nullptr, &mage, 30.0f)->ApplyEffect();
  Cast();
  // Blasts searches the whole runtime, so the one found here is left from the first cast; an
  // unchanged count shows that the second made none.
  EXPECT_EQ(Blasts().size(), 1u);
  EXPECT_FALSE(skill.IsOnCooldown());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "CORPSE_EXPLOSION"));
}

}  // namespace
}  // namespace game::test
