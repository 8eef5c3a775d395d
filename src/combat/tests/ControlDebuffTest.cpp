// Freeze, root, stun and confusion on the manual clock: flags set and cleared, overlapping
// instances, the frozen state's own clock, the shatter, the web, and a target that is switched
// off while its debuffs run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/RootedWebVisual.h"
#include "combat/tests/EffectTestScene.h"
#include "types/CustomConstants.h"
#include "ui/screens/GuiManager.h"
#include "world/CustomCameraShaker.h"

namespace game {
namespace {

using test::EffectScene;

// Applies timed debuffs to a character, moves the scene's clock past chosen moments and compares
// two things that can end at different times: the effect's entry in the character's list and the
// flag it sets on the character. Overlap is where the kinds differ. Stun and root hold their flag
// until the last instance ends, confusion drops it with the first, and a freeze runs from its
// first instance alone. The scene is declared first because the hero and the enemy are made from
// it, and one frame is stepped before a test body begins.
class ControlDebuffTest : public ::testing::Test {
 protected:
  EffectScene scene;
  PlayerCharacter* hero = &scene.AddHero<WardenCharacter>();
  EnemyCharacter* enemy = &scene.AddFightingEnemy("Goblin");
  EnemyAIController* ai = dynamic_cast<EnemyAIController*>(enemy->controller.Get());
  engine::LogCapture log;

  void SetUp() override { scene.Frames(1); }
};

TEST_F(ControlDebuffTest, OverlappingStunsAndRootsKeepTheirFlagUntilTheLastEnds) {
  struct Row {
    const char* name;
    std::function<std::shared_ptr<CustomEffect>(float)> apply;
    // A pointer to the flag member lets one body check both debuffs; enemy->*row.flag reads
    // stunned in the first row and rooted in the second.
    bool CustomCharacter::*flag;
    const char* endLog;
  };
  const std::vector<Row> rows = {
      {"stun", [&](float d) { return scene.Apply<StunDurationDebuff>(enemy, d); }, &CustomCharacter::stunned,
       "End of stun."},
      {"root", [&](float d) { return scene.Apply<RootDurationDebuff>(enemy, d); }, &CustomCharacter::rooted,
       "End of root."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    log.Clear();
    // With the start at 0 s, the first instance runs to 2.0 s and the second from 1.2 s to 3.2 s.
    // The checks at 2.4 s find only the second listed and the flag still set; those at 3.9 s find
    // both gone.
    auto first = row.apply(2.0f);
    EXPECT_TRUE(enemy->*row.flag);
    scene.Seconds(1.2f);
    auto second = row.apply(2.0f);
    scene.Seconds(1.2f);  // the first has ended
    EXPECT_FALSE(EffectScene::Lists(*enemy, first.get()));
    EXPECT_TRUE(enemy->*row.flag);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, row.endLog));
    scene.Seconds(1.5f);
    EXPECT_FALSE(EffectScene::Lists(*enemy, second.get()));
    EXPECT_FALSE(enemy->*row.flag);
    EXPECT_EQ(log.Texts(engine::LogLevel::Info).back(), row.endLog);
  }
}

TEST_F(ControlDebuffTest, AStunEitherInterruptsOrPausesTheAnimation) {
  CharacterModel& model = *enemy->model;
  enemy->idle = false;
  enemy->attackStarted = true;
  // Passing false selects the pausing form, which holds the animator at speed 0 and leaves the
  // attack uninterrupted. The later call without that argument takes the interrupting form, which
  // fires the wound trigger and holds no pause.
  auto paused = scene.Apply<StunDurationDebuff>(enemy, 1.0f, false);
  EXPECT_TRUE(enemy->stunned);
  EXPECT_TRUE(paused->holdsAnimatorPause);
  EXPECT_EQ(enemy->animatorPauseCount(), 1);
  EXPECT_EQ(model.animator->speed, 0.0f);
  EXPECT_FALSE(enemy->interrupted);
  scene.Seconds(1.5f);
  EXPECT_FALSE(enemy->stunned);
  EXPECT_EQ(enemy->animatorPauseCount(), 0);
  EXPECT_EQ(model.animator->speed, 1.0f);

  auto wound = scene.Apply<StunDurationDebuff>(enemy, 1.0f);
  EXPECT_TRUE(enemy->interrupted);
  EXPECT_FALSE(enemy->interruptable);
  EXPECT_FALSE(enemy->idle);
  // The sound stops and fired triggers are counted from the start of the test, so a single one of
  // each covers both stuns together.
  EXPECT_EQ(model.attackSoundStops(), 1);
  EXPECT_EQ(model.firedTriggers(), std::vector<std::string>{"Wound"});
  EXPECT_EQ(enemy->animatorPauseCount(), 0);
}

TEST_F(ControlDebuffTest, AStunNeedsAWoundTriggerAndALivingCharacter) {
  enemy->model->A__WOUND.clear();
  // Without a wound trigger the effect is still listed but sets no flag. For a dead character it
  // is not even applied, so the two refusals leave different traces.
  auto listedOnly = scene.Apply<StunDurationDebuff>(enemy, 1.0f);
  EXPECT_TRUE(EffectScene::Lists(*enemy, listedOnly.get()));
  EXPECT_FALSE(enemy->stunned);
  enemy->isAlive = false;
  auto none = scene.Apply<StunDurationDebuff>(enemy, 1.0f);
  EXPECT_FALSE(none->applied);
  EXPECT_FALSE(EffectScene::Lists(*enemy, none.get()));
}

TEST_F(ControlDebuffTest, TheFirstConfusionToEndClearsItAndTheEnemyPatrolsAgain) {
  ai->targetCharacter = hero;
  ai->currentState = EnemyAIController::State::ATTACKING;
  auto first = scene.Apply<ConfusionDurationDebuff>(nullptr, enemy, 2.0f);
  EXPECT_TRUE(enemy->confused);
  EXPECT_EQ(ai->targetCharacter.Get(), nullptr);
  scene.Seconds(1.2f);
  auto second = scene.Apply<ConfusionDurationDebuff>(nullptr, enemy, 2.0f);
  // Put back to ATTACKING while the second confusion runs, so that PATROLLING below has to come
  // from the first one ending at 2.0 s, not from either one's beginning.
  ai->currentState = EnemyAIController::State::ATTACKING;
  scene.Seconds(1.2f);
  EXPECT_FALSE(EffectScene::Lists(*enemy, first.get()));
  EXPECT_TRUE(EffectScene::Lists(*enemy, second.get()));
  EXPECT_FALSE(enemy->confused);
  EXPECT_EQ(ai->currentState, EnemyAIController::State::PATROLLING);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "End of confusion."));
}

TEST_F(ControlDebuffTest, AConfusionEndsCleanlyOnACharacterWithoutAnEnemyController) {
  auto confusion = scene.Apply<ConfusionDurationDebuff>(nullptr, hero, 1.0f);
  EXPECT_TRUE(hero->confused);
  scene.Seconds(1.5f);
  EXPECT_FALSE(EffectScene::Lists(*hero, confusion.get()));
  EXPECT_FALSE(hero->confused);
}

TEST_F(ControlDebuffTest, AFreezeEndsOnTimeAndASecondOneDoesNotExtendIt) {
  int changes = 0;
  enemy->OnStateChange.Add([&changes](CustomCharacter*) { ++changes; });
  const float start = engine::Time::time();
  auto first = scene.Apply<FreezeDurationDebuff>(enemy, 2.0f);
  EXPECT_TRUE(enemy->frozen);
  EXPECT_EQ(enemy->model->animator->speed, 0.0f);
  EXPECT_EQ(enemy->model->tint, enemy->model->frozenColor);
  EXPECT_EQ(enemy->model->attackSoundStops(), 1);
  scene.Seconds(1.0f);
  auto second = scene.Apply<FreezeDurationDebuff>(enemy, 2.0f);
  EXPECT_TRUE(EffectScene::Lists(*enemy, second.get()));
  float endedAt = -1.0f;
  // Stepping single frames finds the thaw to within one frame. The limit of 4 s keeps a freeze
  // that never ends from looping forever; endedAt then stays at -1 and fails the lower bound.
  while (engine::Time::time() - start < 4.0f && endedAt < 0.0f) {
    scene.Frames(1);
    if (!enemy->frozen) endedAt = engine::Time::time() - start;
  }
  // The frozen state counts game time from the first freeze only, frame by frame.
  EXPECT_GE(endedAt, 2.0f - EffectScene::kFrame);
  EXPECT_LE(endedAt, 2.0f + EffectScene::kFrame);
  EXPECT_EQ(enemy->model->animator->speed, 1.0f);
  EXPECT_EQ(enemy->model->tint, (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
  // The second icon still counts its own duration.
  EXPECT_TRUE(EffectScene::Lists(*enemy, second.get()));
  // The second effect was applied at 1.0 s, so its entry lasts to 3.0 s although the thaw came at
  // about 2.0 s. This wait ends near 3.5 s, past both.
  scene.Seconds(1.5f);
  EXPECT_FALSE(EffectScene::Lists(*enemy, second.get()));
  EXPECT_FALSE(enemy->frozen);
  EXPECT_GE(changes, 4);
}

TEST_F(ControlDebuffTest, TheFrozenStateStandsStillWhileTheGameIsPaused) {
  scene.Apply<FreezeDurationDebuff>(enemy, 1.0f);
  scene.Pause();
  // Five seconds are far more than the freeze's one, so a frozen state that ignored the pause
  // would have ended by now.
  scene.Seconds(5.0f);
  EXPECT_TRUE(enemy->frozen);
  scene.Unpause();
  scene.Seconds(1.2f);
  EXPECT_FALSE(enemy->frozen);
}

TEST_F(ControlDebuffTest, AFreezeEndingInAHeldActionCancelsItAndReturnsToIdle) {
  struct Row {
    const char* name;
    bool CustomCharacter::*flag;
  };
  for (const Row& row : {Row{"ranged", &CustomCharacter::rangedAttackStarted}, Row{"melee", &CustomCharacter::attackStarted},
                         Row{"block", &CustomCharacter::blockStarted}}) {
    SCOPED_TRACE(row.name);
    // The rows share one enemy and its trigger list keeps growing, so the size is noted first and
    // exactly one new entry is expected after the thaw.
    const std::size_t fired = enemy->model->firedTriggers().size();
    // The previous row left the enemy idle; clearing it here makes the later idle check prove that
    // this thaw restored it.
    enemy->idle = false;
    enemy->*row.flag = true;
    scene.Apply<FreezeDurationDebuff>(enemy, 0.5f);
    scene.Seconds(0.7f);
    EXPECT_FALSE(enemy->frozen);
    EXPECT_TRUE(enemy->idle);
    EXPECT_FALSE(enemy->*row.flag);
    ASSERT_EQ(enemy->model->firedTriggers().size(), fired + 1);
    EXPECT_EQ(enemy->model->firedTriggers().back(), "Cancel");
  }
}

TEST_F(ControlDebuffTest, AFrozenCharacterThatDiesShattersOnce) {
  engine::SceneObject& explosionTemplate = scene.rt.CreateObject("Frost explosion");
  explosionTemplate.SetActive(false);
  engine::SceneObject& shardsTemplate = scene.rt.CreateObject("Frost shards");
  shardsTemplate.SetActive(false);
  FrostStateScript& frost = *enemy->frostScript;
  frost.frostExplosionTemplate = &explosionTemplate;
  frost.frostShardsTemplate = &shardsTemplate;
  auto& box = enemy->sceneObject().AddComponent<engine::BoxCollider>();
  ai->characterCollider = &box;
  // The shakes are kept by the class and not by this scene, so the test compares with the count
  // before the freeze instead of expecting exactly one.
  const std::size_t shakes = CustomCameraShaker::Shakes().size();
  scene.Apply<FreezeDurationDebuff>(enemy, 3.0f);
  ASSERT_NE(frost.frostShardsObject.Get(), nullptr);
  EXPECT_EQ(frost.frostShardsObject->transform().parent(), nullptr);  // stays where it froze
  scene.Frames(3);
  // Death is only a cleared flag here, with no damage dealt, so the frozen state has to notice it
  // by itself in the next frames, long before its 3 s are over.
  enemy->isAlive = false;
  scene.Frames(2);
  EXPECT_TRUE(frost.onDeathHappened);
  EXPECT_EQ(frost.frostShardsObject.Get(), nullptr);
  EXPECT_TRUE(enemy->corpseRemainsSpawned());
  ASSERT_EQ(CustomCameraShaker::Shakes().size(), shakes + 1);
  EXPECT_EQ(CustomCameraShaker::Shakes().back().magnitude, 4.0f);
  EXPECT_FALSE(frost.freezeRoutine().IsRunning());
  frost.OnDeath();  // once only
  EXPECT_EQ(CustomCameraShaker::Shakes().size(), shakes + 1);
}

TEST_F(ControlDebuffTest, ARootedHeroShowsAWebThatFadesAfterTheRoot) {
  auto& gui = scene.rt.CreateObject("GuiManager").AddComponent<GuiManager>();
  engine::SceneObject& webTemplate = scene.rt.CreateObject("Root web");
  gui.rootWebEffectPrefab = &webTemplate;
  auto rootOnEnemy = scene.Apply<RootDurationDebuff>(enemy, 1.0f);
  EXPECT_TRUE(enemy->rooted);
  EXPECT_EQ(enemy->GetComponentInChildren<RootedWebVisual>(true), nullptr);

  auto root = scene.Apply<RootDurationDebuff>(hero, 1.0f);
  EXPECT_TRUE(hero->rooted);
  RootedWebVisual* web = hero->GetComponentInChildren<RootedWebVisual>(true);
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(RootedWebVisual::Attach(hero, &webTemplate), web);  // one web per hero
  scene.Seconds(0.2f);
  EXPECT_FLOAT_EQ(web->visibility, 1.0f);
  // Removing the root by hand clears the flag at once, while the web lives on to fade: it is still
  // partly visible 0.2 s later and gone after 0.4 s.
  root->Remove();
  EXPECT_FALSE(hero->rooted);
  scene.Seconds(0.2f);
  // The ASSERT must come before the next line, which reads through the web pointer; that pointer
  // is of use only while the web still exists.
  ASSERT_NE(hero->GetComponentInChildren<RootedWebVisual>(true), nullptr);
  EXPECT_GT(web->visibility, 0.0f);
  scene.Seconds(0.2f);
  EXPECT_EQ(hero->GetComponentInChildren<RootedWebVisual>(true), nullptr);
}

// A level switches distant enemies off and on again; their effects must end on time meanwhile.
TEST_F(ControlDebuffTest, EffectsOfASwitchedOffCharacterEndOnTimeAndItReturnsFree) {
  enemy->Stats()->GetStat(RPGStatType::MinMeleeDamage)->SetStatBaseValue(100);
  scene.Apply<StunDurationDebuff>(enemy, 2.0f);
  scene.Apply<RootDurationDebuff>(enemy, 2.0f);
  scene.Apply<FreezeDurationDebuff>(enemy, 2.0f);
  scene.Apply<ConfusionDurationDebuff>(nullptr, enemy, 2.0f);
  scene.Apply<DamageBuff>(enemy, 50, 2.0f);
  ASSERT_TRUE(enemy->stunned && enemy->rooted && enemy->frozen && enemy->confused);
  EXPECT_EQ(enemy->Stats()->GetStat(RPGStatType::MinMeleeDamage)->StatValue(), 150);
  scene.Frames(3);
  enemy->sceneObject().SetActive(false);
  // The enemy is off for 4 s, twice the length of the effects, and gets a single frame after its
  // return. Effects that merely paused while it was off would still have almost 2 s to run and
  // fail the checks below.
  scene.Seconds(4.0f);
  enemy->sceneObject().SetActive(true);
  scene.Frames(1);
  EXPECT_FALSE(enemy->stunned);
  EXPECT_FALSE(enemy->rooted);
  EXPECT_FALSE(enemy->frozen);
  EXPECT_FALSE(enemy->confused);
  EXPECT_TRUE(enemy->Effects().empty());
  // The buff had raised the value from 100 to 150, so reading 100 again shows its change was
  // undone and not just its entry dropped.
  EXPECT_EQ(enemy->Stats()->GetStat(RPGStatType::MinMeleeDamage)->StatValue(), 100);
}

}  // namespace
}  // namespace game
