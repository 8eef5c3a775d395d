// The character base on a small level stepped frame by frame: the return to idle, the block
// setters, the animator speed with its pauses, freeze and death, the effect queries and the cure,
// the attack hook, the damage entry's announcement, and the spawn and switch-off routines.
#include <gtest/gtest.h>

#include <memory>

#include "characters/PlayerIdleDiagnosticHistory.h"
#include "characters/tests/CharacterTestLevel.h"
#include "combat/CustomAttack.h"
#include "combat/CustomAttackTrigger.h"
#include "combat/CustomEffect.h"
#include "foundation/AudioManager.h"
#include "platform/scheduler/Scheduler.h"

namespace game::test {
namespace {

using engine::Vec3;

// Every test starts from its own level holding one enemy, sets fields or calls setters on it
// directly, and compares the state with what is expected. Handlers added to the character's events
// count announcements, so a test can also prove that none was made. What depends on time is
// checked by advancing the level in fixed frames, usually to a moment just before a deadline and
// then just past it.
constexpr const char* kRoom =
    "#######\n"
    "#.....#\n"
    "#.....#\n"
    "#.....#\n"
    "#######\n";

// A quarter second is exact in binary, so adding up frames does not drift: ten of them make
// exactly 2.5.
constexpr float kFrame = 0.25f;

class CharacterBase : public testing::Test {
 protected:
  // The level has to stay declared before the enemy, because members are initialized in
  // declaration order and the enemy is created by the level.
  CharacterLevel level{kRoom};
  EnemyCharacter& enemy = level.AddEnemy("Goblin", {2, 0, 2});

  // Puts the animator on the character's own object and links it through the model, which is where
  // the character's speed changes reach it. Call it before setting any speed that a test wants to
  // read.
  engine::Animator& Animate(CustomCharacter& c) {
    engine::Animator& animator = c.sceneObject().AddComponent<engine::Animator>();
    c.model->animator = &animator;
    return animator;
  }
  // Adding 0.5 before the cast rounds to the nearest whole frame: 0.75 gives 3 frames, while 0.3
  // gives 1.2, so 1 frame.
  void Seconds(float seconds) { level.rt.StepFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
};

TEST_F(CharacterBase, ReturnToIdleStampsTheTimeAndClearsTheActionWithoutBlockEvents) {
  engine::Animator& animator = Animate(enemy);
  // An enemy may be interrupted from its creation; others not before their first return to idle.
  EXPECT_TRUE(enemy.interruptable);
  // Cleared by hand because it is already true; otherwise the later check would pass even if
  // SetIdle left it alone.
  enemy.interruptable = false;
  EXPECT_EQ(enemy.lastSetIdleTime, -1.0f);
  int blockEvents = 0;
  enemy.OnBlockStateChange.Add([&](CustomCharacter*) { ++blockEvents; });
  Seconds(2.5f);
  // Leaves idle first so that the return below is a real change, made at a time other than zero.
  enemy.SetIdle(false);
  // Direct writes bypass the block setters, so this preparation announces nothing and the event
  // count stays meaningful.
  enemy.attackStarted = enemy.rangedAttackStarted = enemy.blockStarted = enemy.blocking = enemy.interrupted = true;
  enemy.SetBaseAnimatorSpeed(2.0f);
  EXPECT_EQ(animator.speed, 2.0f);

  enemy.SetIdle();
  EXPECT_TRUE(enemy.IsIdle());
  EXPECT_FLOAT_EQ(enemy.lastSetIdleTime, 2.5f);
  EXPECT_EQ(enemy.BaseAnimatorSpeed(), 1.0f);
  EXPECT_EQ(animator.speed, 1.0f);
  EXPECT_FALSE(enemy.attackStarted || enemy.rangedAttackStarted || enemy.blockStarted || enemy.blocking);
  EXPECT_TRUE(enemy.interruptable);
  EXPECT_FALSE(enemy.interrupted);
  // SetIdle has to clear the two block flags without SetBlockStarted and SetBlocking, which
  // announce on every call.
  EXPECT_EQ(blockEvents, 0);

  enemy.SetIdle(false);  // leaving idle forgets the time
  EXPECT_FALSE(enemy.idle);
  EXPECT_EQ(enemy.lastSetIdleTime, -1.0f);

  // A dead character does not return to idle and keeps its block flags; an enemy still ends its
  // own attack bookkeeping.
  enemy.attackStarted = enemy.blocking = true;
  enemy.isAlive = false;
  enemy.SetIdle(true);
  EXPECT_FALSE(enemy.idle);
  EXPECT_FALSE(enemy.attackStarted);
  EXPECT_TRUE(enemy.blocking);
  EXPECT_EQ(enemy.lastSetIdleTime, -1.0f);
}

TEST_F(CharacterBase, AHeroThatWasSteppingLosesItsComboWhenItReturnsToIdle) {
  PlayerCharacter& hero = level.AddHero({4, 0, 4});
  int announced = 0;
  hero.OnMeleeComboPointChange.Add([&](PlayerCharacter*) { ++announced; });
  hero.comboPoints = 2;
  hero.SetIdle();  // standing still: the combo holds
  EXPECT_EQ(hero.comboPoints, 2);
  EXPECT_EQ(announced, 0);
  // This flag is the only difference between the two SetIdle calls, so it alone decides whether
  // the combo is lost.
  hero.movementStarted = true;
  hero.SetIdle();
  EXPECT_EQ(hero.comboPoints, 0);
  // Dropping from 2 points to 0 is one announcement, not one per point.
  EXPECT_EQ(announced, 1);
}

// Only the hero's real idle changes go into its idle diagnostics, stamped with their frame.
TEST_F(CharacterBase, TheHerosIdleChangesAreRecordedOnceEach) {
  PlayerCharacter& hero = level.AddHero({4, 0, 4});
  // The history is static and shared by the whole process, so it is switched on here and off again
  // at the end.
  PlayerIdleDiagnosticHistory::SetEnabled(true);
  Seconds(0.5f);
  hero.SetIdle(false);
  hero.SetIdle(false);  // no change, no entry
  enemy.SetIdle(false);
  enemy.SetIdle();
  EXPECT_EQ(PlayerIdleDiagnosticHistory::EntryCount(), 1);
  Seconds(0.5f);
  hero.SetIdle(true);
  hero.SetIdle();  // already idle
  EXPECT_EQ(PlayerIdleDiagnosticHistory::EntryCount(), 2);
  hero.SetIdle(false);
  hero.isAlive = false;
  hero.SetIdle();  // a dead hero does not return to idle
  EXPECT_EQ(PlayerIdleDiagnosticHistory::EntryCount(), 3);

  const std::string report = PlayerIdleDiagnosticHistory::GetWatchdogReport(&hero);
  // The entry shows idle=True although false is requested: it is written before the flag changes.
  // Half a second is two frames, hence frame=2.
  const std::size_t leave = report.find("t=0.500 frame=2 event=SetIdle(false) requested | idle=True,");
  const std::size_t back = report.find("t=1.000 frame=4 event=SetIdle(true) requested | idle=False,");
  const std::size_t again = report.find("t=1.000 frame=4 event=SetIdle(false) requested | idle=True,");
  ASSERT_NE(leave, std::string::npos) << report;
  ASSERT_NE(back, std::string::npos) << report;
  ASSERT_NE(again, std::string::npos) << report;
  // The last two entries carry the same time and frame, so only their position in the report shows
  // their order.
  EXPECT_LT(leave, back);
  EXPECT_LT(back, again);

  PlayerIdleDiagnosticHistory::SetEnabled(false);
  hero.isAlive = true;
  hero.SetIdle();
  // Three entries existed and the hero has just really changed state, so zero means that switching
  // off both empties the history and stops recording.
  EXPECT_EQ(PlayerIdleDiagnosticHistory::EntryCount(), 0);
}

TEST_F(CharacterBase, BlockSettersAnnounceEveryCall) {
  int events = 0;
  enemy.OnBlockStateChange.Add([&](CustomCharacter*) { ++events; });
  enemy.SetBlockStarted(false);
  enemy.SetBlockStarted(false);
  enemy.SetBlocking(true);
  enemy.SetBlocking(true);
  // The setters do not compare the old value with the new one, so a handler must cope with
  // repeated announcements of an unchanged state.
  EXPECT_EQ(events, 4);
  EXPECT_FALSE(enemy.IsBlockStarted());
  EXPECT_TRUE(enemy.IsBlocking());
}

TEST_F(CharacterBase, PausesFreezeAndDeathDecideTheAnimatorSpeed) {
  engine::Animator& animator = Animate(enemy);
  enemy.SetBaseAnimatorSpeed(1.5f);
  EXPECT_EQ(animator.speed, 1.5f);

  // Two pauses and three releases: the count stays at zero.
  enemy.AcquireAnimatorPause();
  enemy.AcquireAnimatorPause();
  EXPECT_EQ(animator.speed, 0.0f);
  // The third release has nothing to undo. If it took the count to -1, the next pause would only
  // bring it to 0 and the animator would keep running.
  for (int i = 0; i < 3; ++i) enemy.ReleaseAnimatorPause();
  EXPECT_EQ(enemy.animatorPauseCount(), 0);
  EXPECT_EQ(animator.speed, 1.5f);

  // A stun that pauses and a freeze together: still until both have ended.
  enemy.Stun(1.0f, false, false);
  // A plain field write does not reach the animator; RefreshAnimatorSpeed must follow each change
  // of it.
  enemy.frozen = true;
  enemy.RefreshAnimatorSpeed();
  // Outlasts the one-second stun, so the freeze alone holds the speed at zero.
  Seconds(1.5f);
  EXPECT_FALSE(enemy.stunned);
  EXPECT_EQ(animator.speed, 0.0f);
  enemy.frozen = false;
  enemy.RefreshAnimatorSpeed();
  EXPECT_EQ(animator.speed, 1.5f);

  // A dying character plays its death at normal speed, frozen and paused or not.
  enemy.Stun(1.0f, false, false);
  enemy.frozen = true;
  enemy.deathStarted = true;
  enemy.RefreshAnimatorSpeed();
  // Death overrides the base speed too: the result is 1, neither the 1.5 set above nor the 0 of a
  // pause.
  EXPECT_EQ(animator.speed, 1.0f);
}

TEST_F(CharacterBase, EffectsAreFoundByExactTypeOrCountedByKind) {
  auto dot = std::make_shared<DamageOverTimeEffect>(nullptr, &enemy, &enemy, 10.0f, 0, 0, 5.0f,
                                                    AttackDamageType::POISON, false);
  auto heal = std::make_shared<HealingEffect>(&enemy, &enemy, 5.0f);
  // Only listed, not applied: the queries below read the list and need no running effect.
  enemy.AddEffect(dot);
  enemy.AddEffect(heal);
  EXPECT_EQ(enemy.GetBuff<CustomOverTimeEffect>(), nullptr);  // a base class matches no subclass
  EXPECT_EQ(enemy.GetBuff<DamageOverTimeEffect>(), dot.get());
  EXPECT_TRUE(enemy.HasBuff<HealingEffect>());
  EXPECT_EQ(enemy.GetOtherSameEffectCount<CustomOverTimeEffect>(), 1);  // while counting does
  EXPECT_EQ(enemy.GetOtherSameEffectCount<CustomOverTimeEffect>(dot.get()), 0);
  EXPECT_EQ(enemy.GetOtherSameEffectCount<CustomEffect>(), 2);
  enemy.AddEffect(dot);  // duplicates count twice
  EXPECT_EQ(enemy.GetOtherSameEffectCount<DamageOverTimeEffect>(), 2);
  EXPECT_TRUE(enemy.HasOtherSameEffect<DamageOverTimeEffect>(heal.get()));
  // Exclusion goes by object, so leaving out the poison effect drops both of its entries. Leaving
  // out the healing effect, as above, drops none of them.
  EXPECT_FALSE(enemy.HasOtherSameEffect<DamageOverTimeEffect>(dot.get()));
  EXPECT_TRUE(enemy.HasDamageTypeEffect<DamageOverTimeEffect>(AttackDamageType::POISON));
  EXPECT_FALSE(enemy.HasDamageTypeEffect<DamageOverTimeEffect>(AttackDamageType::FIRE));

  // Removing an effect that is not listed still announces a change.
  int changes = 0;
  enemy.OnStateChange.Add([&](CustomCharacter*) { ++changes; });
  HealingEffect stranger(&enemy, &enemy, 1.0f);
  enemy.RemoveEffect(&stranger);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(enemy.Effects().size(), 3u);
}

TEST_F(CharacterBase, TheCureRemovesOnlyNegativeOverTimeEffects) {
  int changes = 0;
  enemy.OnStateChange.Add([&](CustomCharacter*) { ++changes; });
  // With nothing to cure the call returns false and stays silent, unlike RemoveEffect, which
  // announces even when it finds nothing.
  EXPECT_FALSE(enemy.RemoveNegativeOverTimeEffects());
  EXPECT_EQ(changes, 0);

  auto heal = std::make_shared<HealingEffect>(&enemy, &enemy, 5.0f);
  enemy.AddEffect(heal);
  enemy.Stun(5.0f, false, false);
  auto root = std::make_shared<RootDurationDebuff>(&enemy, 5.0f);
  root->ApplyEffect();
  auto confusion = std::make_shared<ConfusionDurationDebuff>(nullptr, &enemy, 5.0f);
  confusion->ApplyEffect();
  auto dot = std::make_shared<DamageOverTimeEffect>(nullptr, &enemy, &enemy, 10.0f, 0, 0, 5.0f, false,
                                                    AttackDamageType::POISON, false);
  dot->ApplyEffect();
  // Stun and ApplyEffect list their effects themselves: healing, stun, root, confusion and poison
  // make five.
  ASSERT_EQ(enemy.Effects().size(), 5u);
  EXPECT_TRUE(enemy.stunned && enemy.rooted && enemy.confused);

  EXPECT_TRUE(enemy.RemoveNegativeOverTimeEffects());
  // The three state flags fall within the call itself, before any frame runs.
  EXPECT_FALSE(enemy.stunned || enemy.rooted || enemy.confused);
  Seconds(1.5f);  // the over-time effect leaves at its next tick
  ASSERT_EQ(enemy.Effects().size(), 1u);
  EXPECT_EQ(enemy.Effects().front(), heal);
  // The healing effect is still listed, yet the result is false: it reports whether something
  // negative was found, not whether effects exist.
  EXPECT_FALSE(enemy.RemoveNegativeOverTimeEffects());
}

// Replaces only the final action with a counter, so the inherited code still fills in the source,
// target and result that the test reads.
class CountingTrigger : public CustomAttackTrigger {
 public:
  int actions = 0;
  bool DoEffect() override {
    ++actions;
    return true;
  }
};

TEST_F(CharacterBase, AnAttackThatTouchesRunsItsTriggersWithTheAttackerAsSource) {
  EnemyCharacter& target = level.AddEnemy("Target", {4, 0, 2});
  auto& trigger = level.rt.CreateObject("trigger").AddComponent<CountingTrigger>();
  CustomAttack attack;
  attack.attackTriggers.emplace_back(&trigger);
  enemy.OnAttackHit(AttackType::MELEE_ATTACK, AttackResult::HIT, &target, nullptr);  // no attack: nothing
  EXPECT_EQ(trigger.actions, 0);
  enemy.OnAttackHit(AttackType::MELEE_ATTACK, AttackResult::CRITICAL_HIT, &target, &attack);
  level.rt.StepFrames(1, kFrame);
  EXPECT_EQ(trigger.actions, 1);
  EXPECT_EQ(trigger.sourceCharacter.Get(), &enemy);
  EXPECT_EQ(trigger.targetCharacter.Get(), &target);
  EXPECT_EQ(trigger.result, AttackResult::CRITICAL_HIT);
}

TEST_F(CharacterBase, TheDamageEntryAnnouncesTheAttackOnLivingCharactersOnly) {
  engine::LogCapture log;
  int attacked = 0;
  enemy.OnAttacked.Add([&](CustomCharacter* c) {
    // The event passes the character that was hit; the attacker is null here and is not needed for
    // the announcement.
    EXPECT_EQ(c, &enemy);
    ++attacked;
  });
  const auto hit = [&] {
    return enemy.ReceiveDamage(nullptr, 10.0f, 0, false, 0, AttackType::MELEE_ATTACK, AttackDamageType::PHYSICAL,
                               nullptr, HitEffectType::RED);
  };
  // Without statistics the entry stops after the announcement.
  EXPECT_EQ(hit(), AttackResult::NONE);
  EXPECT_EQ(attacked, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Stats are null for character: Goblin"));
  enemy.isAlive = false;
  EXPECT_EQ(hit(), AttackResult::NONE);
  // Both hits return NONE, so only this count tells the dead character's early exit from the
  // missing statistics.
  EXPECT_EQ(attacked, 1);
}

TEST_F(CharacterBase, TheSoundServiceIsFoundWhenTheCharacterStarts) {
  AudioManager& audio = level.rt.CreateObject("AudioManager").AddComponent<AudioManager>();
  // The enemy was created before the service and no frame has run yet, so the lookup belongs to
  // the first frame, not to creation.
  EXPECT_EQ(enemy.audioManager.Get(), nullptr);
  level.rt.StepFrames(1, kFrame);
  EXPECT_EQ(enemy.audioManager.Get(), &audio);
}

TEST_F(CharacterBase, SpawnAfterDelayTakesTheCellAfterOneSecondUnlessSpawnedMeanwhile) {
  struct Case {
    bool spawnMeanwhile;
    std::int32_t tileNumber;
  };
  // Raised before each use, giving z = 4 and then 6, so the second character does not meet the
  // cell held by the first.
  float z = 2;
  for (const Case& c : {Case{false, -1}, Case{true, 7}}) {
    SCOPED_TRACE(c.spawnMeanwhile);
    engine::SceneObject& o = level.rt.CreateObject("late");
    o.transform().SetPosition({6, 0, z += 2});
    // Added by hand because AddEnemy returns characters that have already spawned.
    auto& late = o.AddComponent<EnemyCharacter>();
    platform::Scheduler::RunBound(late.SpawnAfterDelay(), o);
    Seconds(0.75f);
    EXPECT_FALSE(late.spawned);
    // The delayed routine must notice this spawn when its second is over; if it spawned again, the
    // tile number would turn from 7 into -1.
    if (c.spawnMeanwhile) late.SetSpawnPosition(7);
    Seconds(0.5f);
    EXPECT_TRUE(late.spawned);
    EXPECT_EQ(late.spawnTileNumber, c.tileNumber);  // no tile factory: no tile under it
    EXPECT_EQ(late.GetCellPosition(), level.grid->GetCellAtPosition({6, 0, z}));
    EXPECT_EQ(late.GetCellPosition()->GetOccupiedEntity(), &late);
  }
}

TEST_F(CharacterBase, TurnOffAISwitchesTheControllerOffAfterFiveSecondsUnlessTheObjectIsGone) {
  CustomController* ai = enemy.controller.Get();
  enemy.StartTurnOffAI();
  // Checks at 4.75 and 5.25 seconds enclose the five-second limit.
  Seconds(4.75f);
  EXPECT_TRUE(ai->enabled());
  Seconds(0.5f);
  EXPECT_FALSE(ai->enabled());

  EnemyCharacter& gone = level.AddEnemy("Gone", {6, 0, 6});
  gone.StartTurnOffAI();
  // From here the reference is dead. Six seconds run past the moment the wait would have ended, so
  // a wait that survived its object would act on a destroyed controller.
  level.rt.Destroy(&gone.sceneObject());
  Seconds(6.0f);  // the cancelled wait touches nothing
}

}  // namespace
}  // namespace game::test
