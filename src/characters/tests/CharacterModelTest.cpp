// The character model and its animator driven frame by frame on the game's own controllers:
// state behaviours and the state machine, the hero's idle watchdog and diagnostics, clip events,
// trigger families and variants, hit colours, and parameters carried across a controller swap.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "characters/CharacterAnimations.h"
#include "characters/CustomStateMachine.h"
#include "characters/PlayerIdleDiagnosticHistory.h"
#include "characters/tests/CharacterTestLevel.h"
#include "combat/WardenCharacter.h"
#include "combat/CustomAttack.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/RemoteConfigService.h"
#include "player/PlayerController.h"
#include "stats/Energy.h"
#include "world/CustomCameraShaker.h"

namespace game::test {
namespace {

// Frame(s) of 0.02 s, so Frames(40) plays 0.8 s. Tests that need exact time sums pass their own
// step, such as 0.25 s or 1/32 s, because 0.02 has no exact binary form.
constexpr float kFrame = 0.02f;

constexpr const char* kRoom =
    "#######\n"
    "#.....#\n"
    "#.....#\n"
    "#######\n";

// Gives a character a model child with an animator on one of the content's controllers.
template <class Model = CharacterModel>
Model& Animate(CharacterLevel& level, CustomCharacter& c, const char* controllerName) {
  // The animator and model sit on a child object, so instantiating the character's object brings a
  // copy of them along. The copy test finds the copied animator with GetComponentInChildren.
  engine::SceneObject& body = level.rt.CreateObject(c.name + " model");
  body.transform().SetParent(&c.transform(), false);
  auto& animator = body.AddComponent<engine::Animator>(CharacterAnimations::ForRuntime().controller(controllerName));
  Model& model = body.AddComponent<Model>();
  // The links are set by hand: model to animator first, then character to model, so the character
  // never points at a model that has no animator yet.
  model.animator = &animator;
  c.model = &model;
  return model;
}

// The log capture is declared after the level, so it is constructed once the level stands and is
// destroyed before it. Lines logged while the level itself is built are not part of what tests
// see.
class CharacterModelTest : public testing::Test {
 protected:
  CharacterLevel level{kRoom};
  engine::LogCapture log;

  // Hero and controller point at each other here, since tests reach attacks through
  // hero.controller and the diagnostics print the controller's type. The model is not animated
  // until a test calls Animate.
  PlayerCharacter& Hero() {
    PlayerCharacter& hero = level.AddHero({2, 0, 2});
    auto& controller = hero.sceneObject().AddComponent<PlayerController>();
    controller.character = &hero;
    hero.controller = &controller;
    return hero;
  }
  std::string StateOf(const CustomCharacter& c) const { return c.state->Name(); }
  void Frames(int n) { level.rt.StepFrames(n, kFrame); }
};

// ---- State machine -------------------------------------------------------------------------------

// Writes the machine's calls into a shared journal.
struct Journaled : CustomStateIdleOnExitBehavior {
  // Must be set before the machine enters or exits this behaviour: both overrides write through it
  // without a null check.
  std::vector<std::string>* journal = nullptr;
  void OnCustomStateEnter() override {
    CustomStateIdleOnExitBehavior::OnCustomStateEnter();
    journal->push_back("enter " + animationStateName);
  }
  // The line is written before the base class acts, while on entry it is written after. The
  // journal therefore shows the call order, and the idle flag must be checked separately. `next`
  // may be null when nothing follows.
  void OnCustomStateExit(CustomStateBehavior* next) override {
    journal->push_back("exit " + animationStateName + " for " + (next ? next->animationStateName : "none"));
    CustomStateIdleOnExitBehavior::OnCustomStateExit(next);
  }
};

// Drives the machine directly, with no animator. AnimationStateEntered must exit the old
// behaviour, passing it the new one, before the new one is entered: entering Wound after Attack1
// gives "exit Attack1 for Wound", then "enter Wound".
TEST_F(CharacterModelTest, EnteringAStateExitsThePreviousOneFirst) {
  EnemyCharacter& enemy = level.AddEnemy("orc", {2, 0, 4});
  std::vector<std::string> journal;
  Journaled attack, wound;
  attack.animationStateName = "Attack1";
  wound.animationStateName = "Wound";
  for (Journaled* b : {&attack, &wound}) {
    b->journal = &journal;
    b->character = &enemy;
  }
  std::vector<CustomStateBehavior*> entered;
  enemy.state->OnAnimationStateEntered.Add([&](CustomStateBehavior* s) { entered.push_back(s); });
  // Forced to false so that a later true can only come from a state's exit. The first entry leaves
  // it false because there was nothing to exit.
  enemy.idle = false;
  enemy.state->AnimationStateEntered(&attack);
  EXPECT_EQ(journal, std::vector<std::string>{"enter Attack1"});  // the first state has no predecessor
  EXPECT_FALSE(enemy.idle);
  enemy.state->AnimationStateEntered(&wound);
  EXPECT_EQ(journal, (std::vector<std::string>{"enter Attack1", "exit Attack1 for Wound", "enter Wound"}));
  EXPECT_TRUE(enemy.idle);  // the attack's end made it idle
  EXPECT_EQ(enemy.previousState, &attack);
  EXPECT_EQ(enemy.state->currentState, &wound);
  EXPECT_EQ(entered, (std::vector<CustomStateBehavior*>{&attack, &wound}));

  // Marked to skip: the wound's end leaves the character as it is, once.
  enemy.idle = false;
  // The mark sits on the state that is being left and is used up by that exit: idle stays false
  // and the mark is false again, so the wound's next exit would set idle as usual.
  wound.skipIdleSetOnExit = true;
  enemy.state->AnimationStateEntered(&attack);
  EXPECT_FALSE(enemy.idle);
  EXPECT_FALSE(wound.skipIdleSetOnExit);
  // The machine's own mark lands on the next state entered.
  enemy.state->nextAnimationStateNoIdle = true;
  // The mark moves from the machine to the wound and is cleared on the machine. It takes effect
  // when the wound exits, not now, and a state entered later does not inherit it.
  enemy.state->AnimationStateEntered(&wound);
  EXPECT_TRUE(wound.skipIdleSetOnExit);
  EXPECT_FALSE(enemy.state->nextAnimationStateNoIdle);
}

TEST_F(CharacterModelTest, TheAnimatorReportsStatesAndAnAttackEndsInIdle) {
  EnemyCharacter& enemy = level.AddEnemy("orc", {2, 0, 4});
  CharacterModel& model = Animate(level, enemy, CharacterAnimations::ENEMY);
  // One frame lets the animator enter its default state and report it to the machine; before that
  // no current state can be relied on.
  Frames(1);
  EXPECT_EQ(StateOf(enemy), "Idle");
  EXPECT_TRUE(model.IsCurrentStateIdleAnimation());
  enemy.SetIdle(false);
  enemy.attackStarted = true;
  model.AnimationTrigger("Attack1");
  // Two frames, 0.04 s, let the animator take the trigger and report the new state. That is far
  // inside the 0.8 s clip, so the attack is still playing when it is checked.
  Frames(2);
  EXPECT_EQ(StateOf(enemy), "Attack1");
  EXPECT_TRUE(model.IsCurrentStateThisAnimation("Attack1"));
  EXPECT_EQ(enemy.previousState->animationStateName, "Idle");
  EXPECT_FALSE(enemy.idle);
  // With the two frames already played this makes 0.84 s, just past the clip's end. The attack's
  // exit then sets idle and clears attackStarted, both of which were set by hand above.
  Frames(40);  // the 0.8 s clip ends, back to idle
  EXPECT_EQ(StateOf(enemy), "Idle");
  EXPECT_TRUE(enemy.idle);
  EXPECT_FALSE(enemy.attackStarted);
}

TEST_F(CharacterModelTest, ACopiedCharacterFollowsItsOwnStates) {
  EnemyCharacter& original = level.AddEnemy("orc", {2, 0, 4});
  Animate(level, original, CharacterAnimations::ENEMY);
  Frames(1);
  engine::SceneObject& copyObject = level.rt.Instantiate(original.sceneObject());
  auto* copy = copyObject.GetComponent<EnemyCharacter>();
  ASSERT_NE(copy, nullptr);
  // A shared machine would let the copy's animator overwrite the original's current state, so the
  // copy needs its own, whose `character` points back at the copy.
  ASSERT_NE(copy->state.get(), original.state.get());
  engine::Animator* copyAnimator = copyObject.GetComponentInChildren<engine::Animator>();
  ASSERT_NE(copyAnimator, nullptr);
  Frames(1);
  EXPECT_EQ(copy->state->character, copy);
  EXPECT_EQ(copy->state->Name(), "Idle");
  // The behaviours must differ as well, not just the machines: they carry per-character values
  // such as elapsedTimeInIdle.
  EXPECT_NE(copy->state->currentState, original.state->currentState);
  EXPECT_EQ(original.state->character, &original);
}

TEST_F(CharacterModelTest, BlockIntoBlockBreakKeepsBlockingUntilTheBreakEnds) {
  PlayerCharacter& hero = Hero();
  CharacterModel& model = Animate(level, hero, CharacterAnimations::HERO_ONE_HANDED);
  Frames(1);
  hero.SetIdle(false);
  // Block is a bool parameter that stays on until AnimationEnd, unlike the one-shot trigger used
  // for the break. Both are therefore active when the break starts.
  model.AnimationStart(model.A__BLOCK, true);
  Frames(2);
  ASSERT_EQ(StateOf(hero), "Block");
  EXPECT_TRUE(hero.blockStarted);  // the block state's entry started it
  hero.SetBlocking(true);
  model.AnimationTrigger(model.A__BLOCK_BREAK);
  Frames(2);
  ASSERT_EQ(StateOf(hero), "BlockBreak");
  // Going from Block to BlockBreak exits the block state. That exit must not clear the blocking
  // flags or set idle, because the hero is still in the same defence; the cleanup waits for the
  // end of the break.
  EXPECT_TRUE(hero.blockStarted);
  EXPECT_TRUE(hero.blocking);
  EXPECT_FALSE(hero.idle);
  // The bool is switched off while the break still plays, so nothing asks for a block any more
  // when the clip ends and the hero can settle in idle.
  model.AnimationEnd(model.A__BLOCK);
  Frames(40);  // the break ends into idle
  EXPECT_EQ(StateOf(hero), "Idle");
  EXPECT_FALSE(hero.blockStarted);
  EXPECT_FALSE(hero.blocking);
  EXPECT_TRUE(hero.idle);
}

TEST_F(CharacterModelTest, TheEndOfAnActionSwitchesEnergyRegenerationBackOn) {
  PlayerCharacter& hero = Hero();
  auto& stats = hero.sceneObject().AddComponent<PlayerStats>();
  hero.stats = &stats;
  CharacterModel& model = Animate(level, hero, CharacterAnimations::HERO_ONE_HANDED);
  Frames(1);
  ASSERT_NE(hero.Stats(), nullptr);
  Energy* energy = hero.Stats()->EnergyStat();
  ASSERT_NE(energy, nullptr);
  // Switched off by hand, as during an action that costs energy, so that the true checked below
  // must come from the end of Throw.
  energy->regenerationEnabled = false;
  hero.SetIdle(false);
  model.AnimationTrigger("Throw");
  Frames(2);
  ASSERT_EQ(StateOf(hero), "Throw");
  // Steps one frame at a time and stops at the first frame outside Throw, since the regeneration's
  // next tick resets skipWaitForEnergyRegen and a fixed longer wait could miss it. The limit of 60
  // frames, 1.2 s, keeps a stuck state from hanging the test.
  for (int i = 0; i < 60 && StateOf(hero) == "Throw"; ++i) Frames(1);
  EXPECT_EQ(StateOf(hero), "Idle");
  EXPECT_TRUE(energy->regenerationEnabled);
  EXPECT_TRUE(hero.Stats()->skipWaitForEnergyRegen);  // until the regeneration's next tick
  EXPECT_TRUE(hero.idle);
}

// The start behaviour acts on entry and the end behaviour on exit. Both are handed to the machine
// directly, so the animator's own states play no part in switching the trail.
TEST_F(CharacterModelTest, TheWeaponTrailRunsFromTheSkillsStartToItsEnd) {
  EnemyCharacter& enemy = level.AddEnemy("orc", {2, 0, 4});
  CharacterModel& model = Animate(level, enemy, CharacterAnimations::ENEMY);
  WeaponTrailStartOnEnterBehavior start;
  WeaponTrailEndOnExitBehavior end;
  start.character = end.character = &enemy;
  engine::TrailRenderer& trail = level.rt.CreateObject("sword").AddComponent<engine::TrailRenderer>();
  trail.emitting = false;
  model.weaponTrail = &trail;
  enemy.state->AnimationStateEntered(&start);
  EXPECT_TRUE(trail.emitting);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "WhirlwindStartOnEnterBehavior behavior called for: orc"));
  enemy.state->AnimationStateEntered(&end);
  // Entering null exits the current behaviour without starting another. This is the step that
  // stops the trail, as the end behaviour does its work on exit.
  enemy.state->AnimationStateEntered(nullptr);
  EXPECT_FALSE(trail.emitting);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "WeaponTrailEndOnExitBehavior behavior called for: orc"));
}

// ---- Idle watchdog ----------------------------------------------------------------------------------

TEST_F(CharacterModelTest, TheIdleWatchdogRepairsAFlagLeftSetOnlyAfterThreeSeconds) {
  PlayerCharacter& hero = Hero();
  Animate(level, hero, CharacterAnimations::HERO_ONE_HANDED);
  level.rt.StepFrames(1, 0.25f);
  ASSERT_EQ(StateOf(hero), "Idle");
  hero.attackStarted = true;  // left set while the idle animation plays
  level.rt.StepFrames(12, 0.25f);  // exactly 3.0 s: not yet
  EXPECT_TRUE(hero.attackStarted);
  EXPECT_FALSE(log.ContainsSubstring(engine::LogLevel::Info, "idle bug"));
  level.rt.StepFrames(1, 0.25f);
  EXPECT_FALSE(hero.attackStarted);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Fixing attack started or ranged in idle bug"));
  // A repair restarts the count, so a flag set again right afterwards gets a full three seconds
  // before the next repair.
  EXPECT_EQ(hero.state->currentState->elapsedTimeInIdle, 0.0f);
}

TEST_F(CharacterModelTest, TheWatchdogRepairsEveryFlagInOrderAndKeepsALegalTeleportAndTurn) {
  PlayerCharacter& hero = Hero();
  Animate(level, hero, CharacterAnimations::HERO_ONE_HANDED);
  level.rt.StepFrames(1, 0.25f);
  // With the history on, the block repair's line also carries the time, the idle duration and the
  // recent entries. The later checks on " idleFor=3.250" and the report header depend on this.
  PlayerIdleDiagnosticHistory::SetEnabled(true);
  hero.idle = false;
  hero.blockStarted = true;
  hero.rangedAttackStarted = true;
  hero.movementStarted = true;
  hero.teleportRequested = true;
  hero.resetCombatAfterTeleport = true;
  // Thirteen steps of 0.25 s give the 3.250 s of idle time expected in the block line.
  level.rt.StepFrames(13, 0.25f);
  const std::vector<std::string> lines = log.Texts(engine::LogLevel::Info);
  std::vector<std::string> repairs;
  // Cuts a line at its first newline or semicolon, which drops the diagnostics attached to it. A
  // line with neither is kept whole, because find_first_of then returns npos.
  for (const std::string& l : lines)
    if (l.rfind("Fixing", 0) == 0) repairs.push_back(l.substr(0, l.find_first_of("\n;")));
  // Six inconsistencies were planted by hand besides idle itself being one of them, yet four lines
  // start with "Fixing": the two teleport flags are cleared without a line of that form. The order
  // of the lines is part of the check.
  ASSERT_EQ(repairs.size(), 4u);
  EXPECT_EQ(repairs[0].rfind("Fixing block started or blocking in idle bug at t=", 0), 0u);
  EXPECT_NE(repairs[0].find(" idleFor=3.250"), std::string::npos);
  EXPECT_EQ(repairs[1], "Fixing attack started or ranged in idle bug");
  EXPECT_EQ(repairs[2], "Fixing movementStarted in idle bug");
  EXPECT_EQ(repairs[3], "Fixing idle state in idle bug");
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "Recent player idle diagnostics (oldest first):"));
  EXPECT_TRUE(hero.idle);
  EXPECT_FALSE(hero.blockStarted || hero.rangedAttackStarted || hero.movementStarted || hero.teleportRequested ||
               hero.resetCombatAfterTeleport);

  // Turning in place and a teleport under way are consistent.
  log.Clear();
  // `turning` accounts for movementStarted, and teleportInProgress for teleportRequested. Neither
  // is repaired, though 20 steps of 0.25 s give 5 s of idling, well over the limit.
  hero.movementStarted = hero.turning = true;
  hero.teleportRequested = hero.teleportInProgress = true;
  level.rt.StepFrames(20, 0.25f);
  EXPECT_FALSE(log.ContainsSubstring(engine::LogLevel::Info, "idle bug"));
  EXPECT_TRUE(hero.teleportRequested);
}

TEST_F(CharacterModelTest, AnIdleStateThatIsNotCurrentNeverRepairs) {
  PlayerCharacter& hero = Hero();
  CharacterModel& model = Animate(level, hero, CharacterAnimations::HERO_ONE_HANDED);
  level.rt.StepFrames(1, 0.25f);
  CustomStateBehavior other;  // a custom state of another layer took over
  other.animationStateName = "Overlay";
  other.character = &hero;
  // The animator keeps playing Idle while the machine's current state is now another behaviour.
  // The watchdog must go by the machine: 5 s pass with attackStarted set and it is left alone.
  hero.state->AnimationStateEntered(&other);
  hero.attackStarted = true;
  level.rt.StepFrames(20, 0.25f);
  EXPECT_TRUE(hero.attackStarted);
  EXPECT_TRUE(model.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  // Makes the machine let go of the local behaviour before it goes out of scope at the end of the
  // test.
  hero.state->AnimationStateEntered(nullptr);
}

TEST_F(CharacterModelTest, WatchdogLinesAreErrorsWhenTheRemoteSettingSaysSo) {
  auto& remote = level.rt.CreateObject("RemoteConfigManager").AddComponent<RemoteConfigManager>();
  remote.initialized = true;
  // The setting is the string "true", not a bool. The manager is marked initialized by hand above,
  // so its value can be used without waiting for a fetch. Repair and timing are as in the other
  // watchdog tests; just the log level changes.
  platform::RemoteConfig::StandIn().SetApplied("SETTINGS__LOG_BUG_FINDING_AS_ERROR", std::string("true"));
  PlayerCharacter& hero = Hero();
  Animate(level, hero, CharacterAnimations::HERO_ONE_HANDED);
  level.rt.StepFrames(1, 0.25f);
  hero.attackStarted = true;
  level.rt.StepFrames(13, 0.25f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Fixing attack started or ranged in idle bug"));
}

// ---- Diagnostics ------------------------------------------------------------------------------------

TEST_F(CharacterModelTest, DiagnosticsRecordOnlyWhileOnAndKeepTheNewest) {
  PlayerCharacter& hero = Hero();
  // The history is reached through static functions and is not tied to one hero or level, so the
  // test sets the switch itself instead of relying on its starting value.
  PlayerIdleDiagnosticHistory::SetEnabled(false);
  PlayerIdleDiagnosticHistory::Record(&hero, "ignored");
  EXPECT_EQ(PlayerIdleDiagnosticHistory::GetWatchdogReport(&hero), "Debug logging is disabled.");
  EXPECT_EQ(PlayerIdleDiagnosticHistory::EntryCount(), 0);

  PlayerIdleDiagnosticHistory::SetEnabled(true);
  // The history holds 32 entries and drops the oldest, so after 40 records entries 9 to 40 remain.
  for (int i = 1; i <= 40; ++i) PlayerIdleDiagnosticHistory::Record(&hero, "entry " + std::to_string(i));
  EXPECT_EQ(PlayerIdleDiagnosticHistory::EntryCount(), 32);
  const std::string report = PlayerIdleDiagnosticHistory::GetWatchdogReport(&hero);
  std::vector<std::string> lines;
  // Splits at newlines, with npos as the end mark: once no newline is found, the rest is taken and
  // the loop stops. A trailing newline would add an empty last line and upset the count of 25.
  for (std::size_t at = 0, next; at != std::string::npos; at = next == std::string::npos ? next : next + 1) {
    next = report.find('\n', at);
    lines.push_back(report.substr(at, next == std::string::npos ? next : next - at));
  }
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "Recent player idle diagnostics (oldest first):");
  EXPECT_NE(lines[1].find(" event=entry 18 | idle=True,idleNeeded=False,"), std::string::npos);
  EXPECT_NE(lines[24].find(" event=idle watchdog recovery before mutation | "), std::string::npos);
  // This hero was never given an animator through Animate, so the state name is empty and the
  // animator part reads unavailable instead of failing.
  EXPECT_NE(lines[24].find(",controller=PlayerController,model=CharacterModel,state=,input={unavailable},"
                           "animator={unavailable}"),
            std::string::npos)
      << lines[24];
  PlayerIdleDiagnosticHistory::SetEnabled(false);  // a change clears
  PlayerIdleDiagnosticHistory::SetEnabled(true);
  EXPECT_EQ(PlayerIdleDiagnosticHistory::EntryCount(), 0);
}

TEST_F(CharacterModelTest, ModelOperationsRecordOnlyRealChangesOfTheHero) {
  PlayerCharacter& hero = Hero();
  CharacterModel& model = Animate(level, hero, CharacterAnimations::HERO_ONE_HANDED);
  Frames(1);
  PlayerIdleDiagnosticHistory::SetEnabled(true);
  // Five calls but three entries: the first start, the end and the trigger. Starting a parameter
  // that is on, or ending one that is off, changes nothing and must leave no entry, or repeated
  // calls would push useful entries out of the limited history.
  model.AnimationStart(CharacterModel::WALK_FORWARD_NAME, model.A__WALK_FORWARD);
  model.AnimationStart(CharacterModel::WALK_FORWARD_NAME, model.A__WALK_FORWARD);  // already on
  model.AnimationEnd(model.A__STRAFE_LEFT);                                         // already off
  model.AnimationEnd(CharacterModel::WALK_FORWARD_NAME, model.A__WALK_FORWARD);
  model.AnimationTrigger("Throw");
  EXPECT_EQ(PlayerIdleDiagnosticHistory::EntryCount(), 3);
  const std::string report = PlayerIdleDiagnosticHistory::GetWatchdogReport(&hero);
  EXPECT_NE(report.find("event=AnimationStart WalkForward |"), std::string::npos);
  EXPECT_NE(report.find("event=AnimationEnd WalkForward |"), std::string::npos);
  EXPECT_NE(report.find("event=AnimationTrigger Throw |"), std::string::npos);
  // The triggers and bools above were only requested. Frames must pass before the animator enters
  // Throw and its behaviours can record that.
  Frames(3);
  // The state behaviours record the entry and the changed compact state.
  const std::string later = PlayerIdleDiagnosticHistory::GetWatchdogReport(&hero);
  EXPECT_NE(later.find("event=Animator entered state Throw layer=0 normalizedTime="), std::string::npos);
  EXPECT_NE(later.find("event=player state/input changed idle=True,movement=False,"), std::string::npos);
}

// ---- Clip events, triggers and variants ---------------------------------------------------------------

TEST_F(CharacterModelTest, ClipEventsFireOnceAtTheirTime) {
  EnemyCharacter& enemy = level.AddEnemy("troll", {2, 0, 4});
  CharacterModel& model = Animate(level, enemy, CharacterAnimations::ENEMY);
  Frames(1);
  // The list of shakes is static and may hold earlier ones, so the test compares with this
  // starting size instead of expecting one shake in total.
  const std::size_t before = CustomCameraShaker::Shakes().size();
  model.Animation_DEATH_RANDOM();
  constexpr float kExactFrame = 1.0f / 32.0f;  // frame times add up without rounding
  // Stepped apart from the loop so that the clip begins at zero when the counting starts and i + 1
  // is the number of frames played into it.
  level.rt.Step(kExactFrame);                   // the death state starts
  int shakeFrame = -1;
  // After 38 frames the clip is at 1.1875 s and after 39 at 1.21875 s, so an event at 1.2 s falls
  // in the 39th. The loop runs on to 3.125 s to show that a clip holding its last pose does not
  // fire the event again.
  for (int i = 0; i < 100; ++i) {
    level.rt.Step(kExactFrame);
    if (shakeFrame < 0 && CustomCameraShaker::Shakes().size() > before) shakeFrame = i + 1;
  }
  EXPECT_EQ(CustomCameraShaker::Shakes().size(), before + 1);  // once, though the clip holds its end
  EXPECT_EQ(shakeFrame, 39);  // 1.2 s into the clip lies in its 39th frame of 1/32 s
  EXPECT_FLOAT_EQ(CustomCameraShaker::Shakes().back().magnitude, 1.0f);
  EXPECT_EQ(model.lastDeathTrigger, "Death1");
}

TEST_F(CharacterModelTest, TriggerFamiliesAreClearedBeforeEveryRequest) {
  PlayerCharacter& hero = Hero();
  CharacterModel& model = Animate(level, hero, CharacterAnimations::HERO_ONE_HANDED);
  // Two special attacks, to match the SpecialAttack1 and SpecialAttack2 triggers set below.
  hero.controller->specialAttacks = {std::make_shared<CustomAttack>(), std::make_shared<CustomAttack>()};
  Frames(1);
  engine::Animator& a = *model.animator;
  // No frame is stepped after this, because the animator would consume the triggers itself and
  // hide whether ResetTriggers cleared them.
  for (const char* t : {"Attack1", "Attack2", "Kick", "SpecialAttack1", "SpecialAttack2", "Throw"}) a.SetTrigger(t);
  // An empty name, and the number 0 in the next call, return before clearing anything, even when
  // the second argument asks for a full reset.
  model.ResetTriggers(std::string(), false);  // an empty name gates everything
  model.ResetTriggers(0, true);
  EXPECT_TRUE(a.IsTriggerSet("Attack1") && a.IsTriggerSet("Kick"));
  model.ResetTriggers("Wound", false);
  for (const char* t : {"Attack1", "Attack2", "Kick", "SpecialAttack1", "SpecialAttack2"}) EXPECT_FALSE(a.IsTriggerSet(t)) << t;
  EXPECT_TRUE(a.IsTriggerSet("Throw"));  // not of the families
  a.SetBool("WalkForward", true);
  // With a non-empty name and true, the reset goes beyond the attack families: it also clears
  // Throw and switches the WalkForward bool off.
  model.ResetTriggers("x", true);
  EXPECT_FALSE(a.IsTriggerSet("Throw"));
  EXPECT_FALSE(a.GetBool("WalkForward"));
}

TEST_F(CharacterModelTest, BasicAttacksPlayEveryVariantOncePerRound) {
  EnemyCharacter& enemy = level.AddEnemy("orc", {2, 0, 4});
  CharacterModel& model = Animate(level, enemy, CharacterAnimations::ENEMY);
  enemy.controller->basicAttack = std::make_shared<CustomAttack>();
  enemy.controller->basicAttack->skill = Skill::BASIC_ATTACK;
  Frames(1);
  for (int round = 0; round < 3; ++round) {
    // The order within a round is free, so the names go into a set. Two attacks must give both
    // variants; a repeat inside a round would leave one element and fail.
    std::set<std::string> fired;
    for (int i = 0; i < 2; ++i) {
      model.Animation_ATTACK_RANDOM();
      fired.insert(model.firedTriggers().back());
    }
    EXPECT_EQ(fired, (std::set<std::string>{"Attack1", "Attack2"}));
  }
  ASSERT_NE(enemy.usedAttack, nullptr);
  // The pointers must differ, so that changing the attack in use does not alter the controller's
  // own basic attack.
  EXPECT_NE(enemy.usedAttack, enemy.controller->basicAttack);  // a copy
  EXPECT_EQ(enemy.lastUsedSkill, Skill::BASIC_ATTACK);

  model.Animation_ATTACK_COMBO_FINISH_RANDOM();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AttackAnimationCount is zero."));
  // A death must still play with no variants counted: zero falls back to Death1, whereas the empty
  // combo finish above logs an error.
  model.randomDeathCount = 0;
  model.Animation_DEATH_RANDOM();
  EXPECT_EQ(model.lastDeathTrigger, "Death1");
  model.S__CHARACTER_AGGRO = "ORC_AGGRO";
  const std::size_t fired = model.firedTriggers().size();
  model.Animation_AGGRO_RANDOM();  // no aggro variants: only the sound
  EXPECT_EQ(model.firedTriggers().size(), fired);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Playing aggro sound: ORC_AGGRO"));
}

TEST_F(CharacterModelTest, TheKickScanRunsOncePerController) {
  PlayerCharacter& hero = Hero();
  CharacterModel& model = Animate(level, hero, CharacterAnimations::HERO_ONE_HANDED);
  Frames(1);
  EXPECT_TRUE(model.HasKickAnimation());
  // The scan's answer is remembered together with the controller it was made for. Swapping the
  // controller makes the stored one differ, so the next call scans again and does not return the
  // hero's true for the enemy set.
  model.animator->SetController(CharacterAnimations::ForRuntime().controller(CharacterAnimations::ENEMY));
  EXPECT_FALSE(model.HasKickAnimation());
  EXPECT_EQ(model.kickCheckedController, model.animator->runtimeAnimatorController());
}

// ---- Colours and weapons ----------------------------------------------------------------------------

TEST_F(CharacterModelTest, AHitFlashLastsItsDurationAndAFrozenBodyGetsNone) {
  EnemyCharacter& enemy = level.AddEnemy("orc", {2, 0, 4});
  CharacterModel& model = Animate(level, enemy, CharacterAnimations::ENEMY);
  engine::SceneObject& body = level.rt.CreateObject("body");
  body.transform().SetParent(&model.transform(), false);
  // The renderer hangs below the model before the first frame, so that the model has it in
  // `renderers` by the time colours are applied.
  body.AddComponent<engine::MeshRenderer>().SetSharedMaterial(engine::Material::Create("skin"));
  Frames(1);
  ASSERT_EQ(model.renderers.size(), 1u);
  engine::Renderer& renderer = *model.renderers[0];
  model.ShowColorHitSwitch(AttackDamageType::FIRE);  // burning shows its own tint
  EXPECT_EQ(renderer.material()->color(), engine::Color::white());
  model.ShowColorHitSwitch(AttackDamageType::PHYSICAL);
  EXPECT_EQ(renderer.material()->color(), model.basicHitColor);
  // The poison tint replaces the hit colour at once, though that flash is still running.
  model.ShowColorPoison();
  EXPECT_EQ(renderer.material()->color(), model.poisonColor);
  level.rt.StepFrames(10, kFrame);  // 0.2 s: both flashes are over
  EXPECT_EQ(renderer.material()->color(), engine::Color::white());

  // Set by hand, as the model reads the character's flag to decide on flashes and on the colour to
  // return to. The 0.2 s wait below shows that no flash end brings the white back either.
  enemy.frozen = true;
  model.ChangeColorFrozen();
  model.ShowColorBasicHit();
  level.rt.StepFrames(10, kFrame);
  EXPECT_EQ(renderer.material()->color(), model.frozenColor);
  model.ResetColor();
  EXPECT_EQ(renderer.material()->color(), model.frozenColor);  // tinted until it thaws

  // This model has no renderer to colour, so the hit call must report an error and return.
  CharacterModel& bare = level.rt.CreateObject("bare").AddComponent<CharacterModel>();
  bare.ShowColorBasicHit();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "body hit renderer is not set. Must be standard shader or support color change"));
}

TEST_F(CharacterModelTest, WeaponsShowAndHideByArrangement) {
  EnemyCharacter& enemy = level.AddEnemy("orc", {2, 0, 4});
  CharacterModel& model = Animate(level, enemy, CharacterAnimations::ENEMY);
  auto make = [&](const char* name) { return &level.rt.CreateObject(name); };
  model.sword = make("sword");
  model.axe = make("axe");
  model.shield = make("shield");
  model.rangedWeapon = make("bow");
  model.rangedWeaponOnBack = make("bow on back");
  model.rangedProjectile = make("arrow");
  model.SetMainWeapon(CustomItemType::SWORD);
  EXPECT_EQ(model.meleeWeapon.Get(), model.sword.Get());
  EXPECT_FALSE(model.axe->activeSelf());
  // Melee weapon, shield and the bow on the back are hidden together, so the bow never shows in
  // the hand and on the back at once. ShowMainWeapon reverses this and also hides the arrow.
  model.ShowRangedWeapon();
  EXPECT_FALSE(model.sword->activeSelf());
  EXPECT_FALSE(model.shield->activeSelf());
  EXPECT_TRUE(model.rangedWeapon->activeSelf());
  EXPECT_FALSE(model.rangedWeaponOnBack->activeSelf());
  model.ShowMainWeapon();
  EXPECT_TRUE(model.sword->activeSelf() && model.shield->activeSelf() && model.rangedWeaponOnBack->activeSelf());
  EXPECT_FALSE(model.rangedWeapon->activeSelf() || model.rangedProjectile->activeSelf());
  model.SetMainWeapon(CustomItemType::BOW);  // no melee object: the hand stays empty
  EXPECT_EQ(model.meleeWeapon.Get(), nullptr);
  EXPECT_FALSE(model.sword->activeSelf() || model.axe->activeSelf());
  // A new main weapon takes over the visibility of the one it replaces. After BOW there was no
  // melee object, hence nothing visible to take over, and the axe stays hidden until the main
  // weapon is shown.
  model.SetMainWeapon(CustomItemType::AXE);
  EXPECT_FALSE(model.axe->activeSelf());  // shown only when the previous one was
}

TEST_F(CharacterModelTest, AWardenFightingUnarmedLeavesNoTrail) {
  engine::SceneObject& o = level.rt.CreateObject("Warden");
  auto& warden = o.AddComponent<WardenCharacter>();
  // Set before Animate, which builds the model object's name from it.
  warden.name = "Warden";
  CharacterModel& model = Animate(level, warden, CharacterAnimations::HERO_ONE_HANDED);
  engine::TrailRenderer& trail = level.rt.CreateObject("fist").AddComponent<engine::TrailRenderer>();
  trail.emitting = false;
  model.weaponTrail = &trail;
  warden.usedAttack = std::make_shared<CustomAttack>();
  warden.usedAttack->skill = Skill::WARDEN__WHIRLWIND;
  model.WeaponTrailStart();
  EXPECT_FALSE(trail.emitting);
  // The attack is changed in place through the shared pointer. The same warden now gets a trail,
  // so it is the skill in use that decides, not the character type.
  warden.usedAttack->skill = Skill::BASIC_ATTACK;
  model.WeaponTrailStart();
  EXPECT_TRUE(trail.emitting);
}

TEST_F(CharacterModelTest, TheHandsFollowTheEnabledWeaponHold) {
  EnemyCharacter& enemy = level.AddEnemy("orc", {2, 0, 4});
  CharacterModel& model = Animate(level, enemy, CharacterAnimations::ENEMY);
  auto& body = model.sceneObject().AddComponent<IKWeaponAnimator>();
  engine::SceneObject& weapon = level.rt.CreateObject("spear");
  // Kept inactive while the hold is being filled in: activation is what registers it with the
  // body, and by then its grips, weight and animator link must be set.
  weapon.SetActive(false);
  weapon.transform().SetPosition({5, 1, 5});
  auto& hold = weapon.AddComponent<IKWeaponHold>();
  engine::SceneObject& left = level.rt.CreateObject("left grip");
  left.transform().SetParent(&weapon.transform(), false);
  // Half a unit along the unrotated weapon's z axis: from the weapon at (5, 1, 5) the grip lies at
  // (5, 1, 5.5), the hand position expected below.
  left.transform().SetLocalPosition({0, 0, 0.5f});
  hold.leftHandHold = &left.transform();
  // The right hand does have a target, so its weight of 0 must come from this switch and not from
  // a missing grip.
  hold.rightHoldEnabled = false;
  hold.rightHandHold = &weapon.transform();
  hold.holdWeight = 0.75f;
  hold.ikWeaponAnimator = &body;
  weapon.SetActive(true);
  EXPECT_EQ(body.weaponHold.Get(), &hold);
  Frames(1);
  engine::Animator& a = *model.animator;
  EXPECT_EQ(a.GetIKPosition(engine::AvatarIKGoal::LeftHand), (engine::Vec3{5, 1, 5.5f}));
  EXPECT_FLOAT_EQ(a.GetIKPositionWeight(engine::AvatarIKGoal::LeftHand), 0.75f);
  EXPECT_FLOAT_EQ(a.GetIKPositionWeight(engine::AvatarIKGoal::RightHand), 0.0f);  // its hold is off
  weapon.SetActive(false);
  EXPECT_EQ(body.weaponHold.Get(), nullptr);
}

TEST_F(CharacterModelTest, HidingTheWeaponPutAwayLeavesTheHandsOnTheOneShown) {
  EnemyCharacter& enemy = level.AddEnemy("orc", {2, 0, 4});
  CharacterModel& model = Animate(level, enemy, CharacterAnimations::ENEMY);
  auto& body = model.sceneObject().AddComponent<IKWeaponAnimator>();
  // Returns a hold on an object that is still inactive. The level owns the object, so the
  // reference stays usable after the lambda returns.
  auto weapon = [&](const char* name) -> IKWeaponHold& {
    engine::SceneObject& object = level.rt.CreateObject(name);
    object.SetActive(false);
    auto& hold = object.AddComponent<IKWeaponHold>();
    hold.rightHandHold = &object.transform();
    hold.ikWeaponAnimator = &body;
    return hold;
  };
  IKWeaponHold& bow = weapon("bow");
  IKWeaponHold& sword = weapon("sword");
  bow.sceneObject().SetActive(true);
  // The model shows the sword before it hides the bow.
  sword.sceneObject().SetActive(true);
  // The sword took the body's hold when it was shown. Hiding the bow must clear the hold only if
  // it is still the bow's own, or the hands would drop the sword just drawn.
  bow.sceneObject().SetActive(false);
  EXPECT_EQ(body.weaponHold.Get(), &sword);
  sword.sceneObject().SetActive(false);
  EXPECT_EQ(body.weaponHold.Get(), nullptr);
}

// ---- Saved parameters ---------------------------------------------------------------------------------

TEST_F(CharacterModelTest, SavedParametersCrossAControllerSwapAndAMissingOneIsLogged) {
  PlayerCharacter& hero = Hero();
  CharacterModel& model = Animate(level, hero, CharacterAnimations::HERO_ONE_HANDED);
  Frames(1);
  engine::Animator& a = *model.animator;
  a.SetBool("WalkForward", true);
  a.SetBool("Block", true);
  a.SetTrigger("Kick");
  // A snapshot of the bool values by name, taken before the swap. Triggers are left out, so a
  // pending Kick does not fire on the new controller.
  CharacterModel::AnimatorSavedParameters saved(a);
  EXPECT_TRUE(saved.boolParameters.at("Block"));
  EXPECT_EQ(saved.boolParameters.count("Kick"), 0u);  // triggers are not kept
  a.SetController(CharacterAnimations::ForRuntime().controller(CharacterAnimations::HERO_TWO_HANDED));
  saved.Apply(a);
  EXPECT_TRUE(a.GetBool("WalkForward"));
  EXPECT_TRUE(a.GetBool("Block"));
  EXPECT_FALSE(a.IsTriggerSet("Kick"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

  saved.boolParameters.erase("Block");
  // Both are cleared so that a true afterwards can only come from Apply. With Block erased from
  // the snapshot, Block stays false and is logged, while WalkForward is still restored.
  a.SetBool("WalkForward", false);
  a.SetBool("Block", false);
  saved.Apply(a);  // the rest is still applied
  EXPECT_TRUE(a.GetBool("WalkForward"));
  EXPECT_FALSE(a.GetBool("Block"));
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "no saved value for parameter Block"));
}

TEST_F(CharacterModelTest, TheHeroSetsCarryTheSameValueParameters) {
  const engine::AnimatorContent& content = CharacterAnimations::ForRuntime();
  auto valueParameters = [&](const char* name) {
    std::map<std::string, engine::AnimatorControllerParameterType> out;
    // Triggers are skipped, as the snapshot does not carry them. For the rest, names and types
    // must match in both sets: a parameter found in just one of them would be logged as having no
    // saved value when the weapon set is swapped.
    for (const auto& p : content.controller(name)->parameters())
      if (p.type != engine::AnimatorControllerParameterType::Trigger) out[p.name] = p.type;
    return out;
  };
  EXPECT_EQ(valueParameters(CharacterAnimations::HERO_ONE_HANDED), valueParameters(CharacterAnimations::HERO_TWO_HANDED));
  for (const char* name : {CharacterAnimations::HERO_ONE_HANDED, CharacterAnimations::HERO_TWO_HANDED})
    for (const char* state : {"Idle", "Block", "BlockBreak"})
      EXPECT_NE(content.controller(name)->layer(0).FindState(state), nullptr) << name << " " << state;
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// Free-movement samples: the hero held still while the stick is pushed.
class MovementStall : public testing::Test {
 protected:
  CharacterLevel level{kRoom};
  engine::LogCapture log;
  PlayerCharacter* hero = nullptr;
  // At 0.05 s a frame, a move of 0.2 gives 4 units per second.
  static constexpr float kStep = 0.05f;

  void SetUp() override {
    hero = &level.AddHero({2, 0, 2});
    PlayerIdleDiagnosticHistory::SetEnabled(true);
  }
  // One frame; the hero moves by `dz` along z and the stick reads `axes`.
  void Frame(engine::Vec2 axes, float dz = 0.0f) {
    // Time passes first, then the hero moves, then the sample is taken, so the sample sees the
    // move and the time it took together. Sampling earlier would pair a move with the wrong frame.
    level.rt.Step(kStep);
    hero->transform().SetPosition(hero->transform().position() + engine::Vec3{0, 0, dz});
    PlayerIdleDiagnosticHistory::SampleFreeMovement(hero, axes, "gate-open", nullptr, nullptr);
  }
  // The parameter hides the fixture's member of the same name; in here `level` is the log level.
  std::vector<std::string> Lines(engine::LogLevel level, const char* start) const {
    std::vector<std::string> out;
    for (const auto& t : log.Texts(level))
      if (t.rfind(start, 0) == 0) out.push_back(t);
    return out;
  }
  int Warnings() const {
    return static_cast<int>(Lines(engine::LogLevel::Warning, "Scheme 8 held-input movement stall").size());
  }
  std::vector<std::string> Ends() const { return Lines(engine::LogLevel::Info, "Scheme 8 movement stall ended"); }
};

TEST_F(MovementStall, AShortStallLogsNothingALongOneWarnsOnceAndItsEndIsLogged) {
  for (int i = 0; i < 10; ++i) Frame({0, 1}, 0.2f);  // walking at 4 units/s
  // The first still frame starts the stall and four more bring it to 0.2 s, below the 0.30 s that
  // warns. Letting go of the stick then ends it without an end line, since it was never reported.
  for (int i = 0; i < 5; ++i) Frame({0, 1});         // still for 0.2 s after the first still frame
  Frame({0, 0});
  EXPECT_EQ(Warnings(), 0);
  EXPECT_TRUE(Ends().empty());

  for (int i = 0; i < 5; ++i) Frame({0, 1}, 0.2f);
  // The first still frame starts the stall, 19 more make 0.95 s and the released frame brings it
  // to the logged 1.00 s. The warning comes once, on passing 0.30 s, and does not repeat in the
  // frames after it.
  for (int i = 0; i < 20; ++i) Frame({0, 0.11f});  // pushed just past the threshold, going nowhere
  ASSERT_EQ(Warnings(), 1);
  const std::string warning = log.Texts(engine::LogLevel::Warning).back();
  EXPECT_NE(warning.find("not moving for >=0.30s at t="), std::string::npos);
  EXPECT_NE(warning.find("gate=gate-open blocker=none owner=False idle=True"), std::string::npos);
  Frame({0, 0});
  const std::vector<std::string> ends = Ends();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].rfind("Scheme 8 movement stall ended after 1.00s (input released). States during the stall:", 0),
            0u)
      << ends[0];
  EXPECT_EQ(Warnings(), 1);
}

TEST_F(MovementStall, TheThresholdItselfAndTheFirstSampleNeverStall) {
  // The stick must be pushed beyond 0.1, not just to it: 20 frames make a full second and still
  // nothing warns.
  for (int i = 0; i < 20; ++i) Frame({0.1f, 0});  // exactly at the threshold
  EXPECT_EQ(Warnings(), 0);
  PlayerIdleDiagnosticHistory::SetEnabled(false);
  PlayerIdleDiagnosticHistory::SetEnabled(true);  // cleared: the next sample has no speed
  Frame({0, 1});
  // The sample before this loop has no earlier one to measure speed against. The stall starts with
  // the first frame here, so five frames reach 0.2 s and the next five 0.45 s, which gives the
  // single warning.
  for (int i = 0; i < 5; ++i) Frame({0, 1});
  EXPECT_EQ(Warnings(), 0);
  for (int i = 0; i < 5; ++i) Frame({0, 1});
  EXPECT_EQ(Warnings(), 1);
}

}  // namespace
}  // namespace game::test
