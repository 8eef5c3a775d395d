// The skill trees' content: the game's file builds every class's sixteen skills and its potion,
// each action's animation trigger exists in both of the hero's animator sets, and a broken file
// names its file and line.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "characters/CharacterAnimations.h"
#include "combat/AreaSpellActions.h"
#include "combat/CustomProjectileSpell.h"
#include "combat/HeroSkillTrees.h"
#include "combat/LightningHandsAction.h"
#include "combat/MageSkills.h"
#include "combat/SimpleSkillActions.h"
#include "combat/tests/SkillActionTestLevel.h"
#include "engine/animation/AnimatorController.h"
#include "engine/services/tests/ScratchFolder.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalization.h"
#include "foundation/tests/GamePhraseTables.h"
#include "world/FireballBurningGround.h"

namespace game::test {
namespace {

// Builds skill trees from the game's file and checks them from several sides: their structure and
// animator parameters, their texts in each language, and two skills at work in a level. Build
// fills the hero's skills before the first frame; the tests that need initialised actions step a
// frame afterwards and then look the skills up by id. The last group goes the other way and loads
// small broken files from a scratch folder, expecting an error that names the place. This helper
// answers false for an unknown controller, so a missing animator set shows up as a missing
// parameter.
bool HasParameter(const char* controllerName, const std::string& name, engine::AnimatorControllerParameterType type) {
  const engine::AnimatorControllerPtr controller = CharacterAnimations::ForRuntime().controller(controllerName);
  if (!controller) return false;
  for (const engine::AnimatorControllerParameter& p : controller->parameters())
    if (p.name == name && p.type == type) return true;
  return false;
}

// A Mage of the level with the game's tree built.
MageCharacter& BuiltMage(SkillActionLevel& level, engine::Vec3 at) {
  MageCharacter& hero = level.AddClassHero<MageCharacter>(at);
  // The tree is built before any frame is stepped. Callers step one before they use an action,
  // since that is when it gets to know its hero.
  HeroSkillTrees::ForRuntime().Build(hero, *hero.skills, CharacterClass::MAGE);
  return hero;
}

// Checks one class's tree in a level of its own. A failed ASSERT leaves just this helper, so the
// trees of the other classes are still checked.
template <class Hero>
void ExpectAWholeTree(CharacterClass cls) {
  SkillActionLevel level;
  Hero& hero = level.template AddClassHero<Hero>({6, 0, 6});
  HeroSkillTrees::ForRuntime().Build(hero, *hero.skills, cls);
  PlayerSkills& tree = *hero.skills;
  ASSERT_EQ(tree.skills.size(), 16u);
  std::set<Skill> ids;
  for (const auto& skill : tree.skills) {
    ASSERT_TRUE(skill);
    ids.insert(skill->id);
    // The skill, its action and what the action launches sit on one object under the hero.
    EXPECT_EQ(skill->transform().parent(), &hero.transform()) << skill->sceneObject().GetName();
    CustomAction* action = skill->action.Get();
    if (!action) {
      // A skill may do without an action, but then it must not be marked active and passive at
      // once.
      EXPECT_FALSE(skill->active && skill->passive) << skill->sceneObject().GetName();
      continue;
    }
    EXPECT_EQ(&action->sceneObject(), &skill->sceneObject());
    // Stays empty for an action of neither type below, and the trigger check is then skipped.
    std::string trigger;
    // The two action types each have a trigger field of their own, so each one is asked for
    // separately.
    if (auto* t = dynamic_cast<TriggerAction*>(action)) trigger = t->animationTrigger;
    if (auto* bash = dynamic_cast<ShieldBashAction*>(action)) trigger = bash->animationTrigger;
    // The trigger has to exist in both sets, or the skill would have no animation with one kind of
    // weapon.
    for (const char* set : {CharacterAnimations::HERO_ONE_HANDED, CharacterAnimations::HERO_TWO_HANDED}) {
      if (!trigger.empty()) {
        EXPECT_TRUE(HasParameter(set, trigger, engine::AnimatorControllerParameterType::Trigger)) << set << " " << trigger;
      }
      // This action holds its animation through a parameter that stays set, so a Bool is looked
      // for here; a trigger of the same name would not do.
      if (auto* hands = dynamic_cast<LightningHandsAction*>(action)) {
        EXPECT_TRUE(HasParameter(set, hands->animationLoopBool, engine::AnimatorControllerParameterType::Bool)) << set;
      }
    }
  }
  // The set drops duplicates, so sixteen ids for sixteen skills means that none occurs twice.
  EXPECT_EQ(ids.size(), 16u);
  ASSERT_TRUE(tree.skill5);
  EXPECT_EQ(tree.skill5->id, Skill::HEALING_POTION_INSTANT);
  EXPECT_TRUE(dynamic_cast<HealingPotionAction*>(tree.skill5->action.Get()));
  // The potion is selected with number 6, although its field is called skill5.
  EXPECT_EQ(tree.GetSelectedSkill(6), tree.skill5.Get());
}

TEST(HeroSkillTrees, TheGamesTreesAreWholeAndTheirTriggersArePlayedByBothHeroSets) {
  ExpectAWholeTree<MageCharacter>(CharacterClass::MAGE);
  ExpectAWholeTree<RangerCharacter>(CharacterClass::RANGER);
  ExpectAWholeTree<WardenCharacter>(CharacterClass::WARDEN);
}

// The placeholders "{n}" a phrase uses, by number.
std::set<std::size_t> Placeholders(const std::string& phrase) {
  // A set, because a phrase may use the same place more than once: "{0} and {0}" needs one
  // argument.
  std::set<std::size_t> used;
  // The search goes on one character after the last brace found, so it moves forward each time and
  // ends at npos.
  for (std::size_t at = phrase.find('{'); at != std::string::npos; at = phrase.find('{', at + 1)) {
    // Points behind the brace and then moves past the digits. For "{12}" with the brace at 0 it
    // stops at 3, and the number is the two characters from 1.
    std::size_t end = at + 1;
    while (end < phrase.size() && phrase[end] >= '0' && phrase[end] <= '9') ++end;
    // A brace with no digit behind it leaves end at at + 1 and is passed over. What follows the
    // digits is not looked at, so a place with a format such as "{0:0.0}" counts as 0.
    if (end > at + 1) used.insert(std::stoul(phrase.substr(at + 1, end - at - 1)));
  }
  return used;
}

// Each of the `count` arguments the code passes has its place in the phrase, and no place waits
// for an argument the code does not pass.
::testing::AssertionResult TakesEveryArgument(const std::string& key, std::size_t count) {
  const std::string phrase = TomeLocalization::GetTranslationText(key);
  // The numbers 0 to count - 1, so two arguments want 0 and 1. With no arguments the set is empty
  // and the phrase must not hold any numbered place.
  std::set<std::size_t> wanted;
  for (std::size_t i = 0; i < count; ++i) wanted.insert(i);
  // Comparing the sets for equality covers both directions: "{0}" with two arguments fails for the
  // unused one, and "{0} {1}" with one argument fails for the place left over.
  if (Placeholders(phrase) != wanted)
    return ::testing::AssertionFailure() << key << " = \"" << phrase << "\" for " << count << " arguments";
  return ::testing::AssertionSuccess();
}

// Reads all texts of one class in one language. The caller passes the same names set for all three
// classes, so a name used by two classes is noticed too.
template <class Hero>
void ExpectReadableSkills(CharacterClass cls, const char* language, std::set<std::string>& names) {
  SkillActionLevel level;
  test::LoadGamePhrases(level.rt, language);
  Hero& hero = level.template AddClassHero<Hero>({6, 0, 6});
  HeroSkillTrees::ForRuntime().Build(hero, *hero.skills, cls);
  level.Frames(1);
  std::vector<CustomSkill*> skills;
  for (const auto& skill : hero.skills->skills) skills.push_back(skill.Get());
  // The potion is not part of the sixteen in the list, so it is added by hand to have its texts
  // checked as well.
  skills.push_back(hero.skills->skill5.Get());
  for (CustomSkill* skill : skills) {
    ASSERT_TRUE(skill);
    SCOPED_TRACE(skill->sceneObject().GetName());
    const std::string name = skill->NameText();
    EXPECT_TRUE(test::Readable(name));
    // The insert comes before the test for the potion, so that the potion's name also enters the
    // set and counts in the caller's total.
    const bool firstOfItsName = names.insert(name).second;
    if (skill->id != Skill::HEALING_POTION_INSTANT) {
      EXPECT_TRUE(firstOfItsName) << "two skills are called " << name;
    }
    EXPECT_TRUE(test::Readable(skill->DescriptionText()));
    EXPECT_TRUE(TakesEveryArgument(skill->GetDescriptionTranslationKey(), skill->GetSkillDescriptionArgumentValues().size()));
    // All ranks share one phrase key, so the arguments of rank 1 are enough to compare the number
    // of places.
    EXPECT_TRUE(TakesEveryArgument(skill->rankTranslationKey, skill->GetSkillRankArgumentValues(1).size()));
    // Ranks count from 1, and the highest rank is included.
    for (std::int32_t rank = 1; rank <= skill->maxRank; ++rank) {
      EXPECT_TRUE(test::Readable(skill->RankText(rank))) << "rank " << rank;
    }
  }
}

// Every skill of the game's trees, and the potion, has a name of its own, a description and a
// line per rank in each language the game ships, each text taking every number its skill passes.
TEST(HeroSkillTrees, EverySkillReadsItsNameDescriptionAndRanksInEachLanguage) {
  for (const char* language : test::kGameLanguages) {
    SCOPED_TRACE(language);
    // A new set for each language: names have to differ within a language, but two languages may
    // well share a word.
    std::set<std::string> names;
    ExpectReadableSkills<MageCharacter>(CharacterClass::MAGE, language, names);
    ExpectReadableSkills<RangerCharacter>(CharacterClass::RANGER, language, names);
    ExpectReadableSkills<WardenCharacter>(CharacterClass::WARDEN, language, names);
    // Sixteen a class; the three potions share one name.
    EXPECT_EQ(names.size(), 3u * 16u + 1u);
  }
}

// A learned skill's action is initialised for its hero when the skill starts, and its settings are
// the file's.
TEST(HeroSkillTrees, ABuiltSkillCarriesItsFilesSettingsAndItsActionKnowsItsHero) {
  SkillActionLevel level;
  MageCharacter& hero = level.AddClassHero<MageCharacter>({6, 0, 6});
  HeroSkillTrees::ForRuntime().Build(hero, *hero.skills, CharacterClass::MAGE);
  level.Frames(1);
  CustomSkill* fireball = hero.skills->GetSkill(Skill::MAGE__FIREBALL);
  ASSERT_TRUE(fireball);
  // These numbers repeat what the game's file sets for the skill, so a change of balance there has
  // to be made here too.
  EXPECT_EQ(fireball->maxRank, 7);
  EXPECT_EQ(fireball->energyRequired, 25);
  EXPECT_FLOAT_EQ(fireball->duration, 3.0f);
  auto* action = dynamic_cast<FireballAction*>(fireball->action.Get());
  ASSERT_TRUE(action);
  EXPECT_EQ(action->character.Get(), &hero);
  EXPECT_EQ(action->animationTrigger, "CastFireball");
  ASSERT_TRUE(action->attack);
  // The attack carries the id of its skill, so a hit can be traced back to the fireball.
  EXPECT_EQ(action->attack->skill, Skill::MAGE__FIREBALL);
  EXPECT_EQ(action->attack->attackDamageType, AttackDamageType::FIRE);
  EXPECT_TRUE(action->attack->canCrit);
  EXPECT_TRUE(action->projectileTemplate && action->spawnTransform);
  // The spawn point hangs under the hero and so moves and turns with him.
  EXPECT_EQ(action->spawnTransform->parent(), &hero.transform());
}

// The built fireball carries the ground it leaves burning where it hits: each cast's copy leaves
// its own, which stays behind the spent fireball on the cell of the hit, lights after its ignition,
// spares the Mage and goes out after its time.
TEST(HeroSkillTrees, TheBuiltFireballLeavesItsOwnGroundBurningWhereItHits) {
  SkillActionLevel level;
  MageCharacter& hero = BuiltMage(level, {6, 0, 2});
  TargetEnemy& enemy = level.AddTarget("Goblin", {6, 0, 12});
  level.Frames(1);
  auto* action = dynamic_cast<FireballAction*>(hero.skills->GetSkill(Skill::MAGE__FIREBALL)->action.Get());
  ASSERT_TRUE(action && action->projectileTemplate);
  const engine::SceneObject& launched = *action->projectileTemplate.Get();
  const auto* carried = launched.GetComponent<FireballMageProjectileSpell>();
  // Checked on the template first, so that a ground missing from the file is reported as such and
  // not as a fire that failed to burn.
  ASSERT_TRUE(carried && carried->fireGround && carried->aoeScript) << "the fireball carries no burning ground";
  // The copy starts at z 4, between the hero at 2 and the goblin at 12, and its identity rotation
  // points it along z at the goblin.
  engine::SceneObject& copy = level.rt.Instantiate(launched, {6, 1, 4}, engine::Quat::identity(), nullptr);
  auto& spell = *copy.GetComponent<FireballMageProjectileSpell>();
  spell.sourceCharacter = &hero;
  // The copy gets an attack of its own, so nothing the flight changes in it reaches the action's
  // attack.
  spell.attack = std::make_shared<CustomAttack>(*action->attack);
  // Source, attack and ignored collisions are all in place before Init sets the spell going, so
  // that it cannot strike its own caster on the way.
  CustomUtils::IgnoreFriendlyCollisions(&copy, &hero);
  spell.Init();
  const float burnSeconds = spell.fireGroundSeconds;  // the spent fireball is gone after its hit
  // Steps until the goblin is hit, but at most 120 frames, so a miss ends in the failure below and
  // not in an endless loop.
  for (int i = 0; i < 120 && enemy.received.empty(); ++i) level.Frames(1);
  ASSERT_FALSE(enemy.received.empty()) << "the fireball missed";
  const std::vector<FireballBurningGround*> grounds = level.rt.FindAll<FireballBurningGround>(false);
  // Exactly one ground may be found: none would mean that the copy left nothing, two that a second
  // one burns beside it.
  ASSERT_EQ(grounds.size(), 1u) << "no ground of the copy's own burns";
  // This reference turns null when the ground is destroyed, which the last check of the test
  // relies on.
  const engine::Ref<FireballBurningGround> ground = grounds.front();
  // The spent fireball is destroyed and would take its children along, so the ground must have
  // been detached from it.
  EXPECT_EQ(ground->transform().parent(), nullptr) << "the ground goes with the spent fireball";
  EXPECT_EQ(ground->sourceCharacter.Get(), &hero);
  EXPECT_FLOAT_EQ(ground->transform().position().x, 6.0f);
  // The flight runs straight along z, so x is exact. In z the ball stops short of the goblin's
  // centre and the ground settles on a cell, hence the 2 units of tolerance.
  EXPECT_NEAR(ground->transform().position().z, 12.0f, 2.0f) << "the ground lies off the hit's cell";
  EXPECT_TRUE(ground->playerDamageDisabled) << "the Mage's own fire burns him";
  level.Frames(60);  // past its ignition
  ASSERT_TRUE(ground && ground->fireCollider);
  EXPECT_TRUE(ground->fireCollider->enabled()) << "the ground never lit";
  // Seconds divided by the frame length give the frames to burn. The cast drops a fraction, and
  // the 60 extra frames make up for it and leave time for the fire to go out.
  level.Frames(static_cast<int>(burnSeconds / kProjectileFrame) + 60);
  EXPECT_FALSE(ground) << "the ground burns on for good";
}

// The Mage's shield explosion is a passive skill with an action: once learned, an emptied shield
// of the built hero bursts on its neighbours.
TEST(HeroSkillTrees, TheBuiltMagesEmptiedShieldBurstsOnceItsSkillIsLearned) {
  SkillActionLevel level;
  MageCharacter& hero = BuiltMage(level, {6, 0, 6});
  TargetEnemy& near = level.AddTarget("Near", {8, 0, 8});
  level.Frames(1);
  CustomSkill* skill = hero.skills->GetSkill(Skill::MAGE__SHIELD_EXPLOSION);
  ASSERT_TRUE(skill);
  ASSERT_TRUE(dynamic_cast<ShieldExplosionAction*>(skill->action.Get()));
  EXPECT_TRUE(skill->passive);
  Absorb& shield = *hero.Stats()->AbsorbStat();
  // The amount and the event are set off by hand, so the test needs no attacker to wear the shield
  // down.
  shield.absorbAmountRemovedSinceLastRegenerate = 100;
  shield.OnAbsorbDepleted.Raise(&shield, AbsorbDepletedEventArgs(100));
  // The event has been raised once already, so a neighbour without hits shows that an unlearned
  // skill ignores it.
  EXPECT_TRUE(near.received.empty()) << "burst before the skill was learned";
  skill->unlocked = true;
  // Learning takes both steps: the skill is unlocked and then given its first rank.
  skill->AddRank();
  // Set again so that the second burst starts from the same 100, whatever the first raise left of
  // it.
  shield.absorbAmountRemovedSinceLastRegenerate = 100;
  shield.OnAbsorbDepleted.Raise(&shield, AbsorbDepletedEventArgs(100));
  ASSERT_EQ(near.received.size(), 1u);
  // The damage grows with the absorbed amount: 100 absorbed times the skill's modifier is the
  // least the neighbour may receive, and bonuses of the hero may raise it.
  EXPECT_GE(near.received[0].amount, ShieldExplosionSkill::DamageBonusPercentageModifier * 100.0f);
}

// Each case pairs the text of a skill tree file with the end of the message expected for it,
// beginning right behind the file name.
class BrokenHeroSkillTrees : public testing::TestWithParam<std::tuple<const char*, const char*>> {};

TEST_P(BrokenHeroSkillTrees, NamesTheFileAndTheLine) {
  const auto& [text, expected] = GetParam();
  engine::Runtime rt;
  engine::testing::ScratchFolder folder;
  // The stream is a temporary and closes at the end of this statement, so the text is on disk
  // before Load reads it.
  std::ofstream(folder / HeroSkillTrees::FILE_NAME, std::ios::trunc) << text;
  try {
    HeroSkillTrees::Load(folder.path());
    // Reached only if Load accepts the broken text; FAIL then records the failure and leaves the
    // test.
    FAIL() << "accepted";
  } catch (const HeroSkillTreesError& e) {
    // The path and the expected text are joined before the search, so the line number has to
    // follow the file name directly. Text before or after that is allowed.
    EXPECT_NE(std::string(e.what()).find(folder / HeroSkillTrees::FILE_NAME + expected), std::string::npos) << e.what();
  }
}

// Lines count from 1, so a mistake in the third line is reported as ":3:"; the empty file has no
// line to name and its message goes on with ": ". The case with a byte order mark and carriage
// returns shows that neither shifts the line nor gets into the quoted word. In the range cases
// 2147483647 still fits a 32-bit integer, so the range check has to refuse it and not the parser.
// NaN is neither below 0 nor above 3600, so two plain comparisons would let it through.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenHeroSkillTrees,
    testing::Values(
        std::make_tuple("tree PALADIN\n", ":1: unknown class \"PALADIN\""),
        std::make_tuple("skill 1 1 FireballSkill\n", ":1: \"skill\" before the first tree"),
        std::make_tuple("tree MAGE\n  energy 3\n", ":2: \"energy\" before the first skill"),
        std::make_tuple("tree MAGE\n  skill 1 1 WhirlwindSkill\n", ":2: \"WhirlwindSkill\" is no skill of this class"),
        std::make_tuple("tree MAGE\n  skill 1 5 FireballSkill\n", ":2: no block position 1 5"),
        std::make_tuple("tree MAGE\n  skill 1 1 FireSkill\n", ":2: unknown skill \"FireSkill\""),
        std::make_tuple("tree MAGE\n  skill 1 1 FireballSkill\n  skill 1 1 BlinkSkill\n",
                        ":3: block position 1 1 is taken"),
        std::make_tuple("tree MAGE\n  skill 1 1 FireballSkill\n  skill 1 2 FireballSkill\n",
                        ":3: \"FireballSkill\" stands in the tree twice"),
        std::make_tuple("tree MAGE\ntree MAGE\n", ":2: the tree of MAGE is defined twice"),
        std::make_tuple("tree MAGE\n  skill 1 1 FireballSkill\n    enrgy 3\n", ":3: unknown skill setting \"enrgy\""),
        std::make_tuple("tree MAGE\n  skill 1 1 FireballSkill\n    energy lots\n", ":3: \"lots\" is not a whole number"),
        std::make_tuple("\xEF\xBB\xBF" "tree MAGE\r\n  skill 1 1 FireballSkill\r\n    trigger CastFireball\r\n",
                        ":3: \"trigger\" needs the action above it"),
        std::make_tuple("tree MAGE\n  skill 1 1 FireballSkill\n    action fly\n", ":3: unknown action \"fly\""),
        std::make_tuple("tree MAGE\n  skill 1 1 FireballSkill\n    action fireball\n    action fireball\n",
                        ":4: the skill has an action already"),
        std::make_tuple("tree MAGE\n  skill 2 3 FrostNovaSkill\n    action frostnova\n    damage 50\n",
                        ":4: the action \"frostnova\" has no attack"),
        std::make_tuple("tree MAGE\n  skill 1 1 FireballSkill\n    action fireball\n    damageType COLD\n",
                        ":4: unknown damage type \"COLD\""),
        std::make_tuple("tree MAGE\n  skill 1 1 FireballSkill\n    action fireball\n    loop Hold\n",
                        ":4: only a channelled action holds a loop"),
        std::make_tuple("tree RANGER\n  skill 1 1 BearTrapSkill\n    action trap\n    trigger PlantTrap\n",
                        ":4: the action \"trap\" plays its own animation"),
        std::make_tuple("tree RANGER\n  skill 1 1 BearTrapSkill\n    requires bow\n",
                        ":3: unknown equipment \"bow\" (melee, twohanded, ranged or shield)"),
        std::make_tuple("tree WARDEN\n  potion\n    action whirlwind\n",
                        ":3: the potion, and only the potion, takes the potion action"),
        std::make_tuple("tree WARDEN\n  potion\n  potion\n", ":3: the tree has a potion already"),
        std::make_tuple("tree RANGER\n  skill 3 2 SummonWolfSkill\n    action net\n    minion SummonedWolf\n",
                        ":4: only a summon brings a minion"),
        std::make_tuple("tree RANGER\n  skill 3 2 SummonWolfSkill\n    action summon\n    damage 50\n",
                        ":4: the action \"summon\" has no attack"),
        std::make_tuple("", ": holds no skill tree"),
        // Numbers outside the ranges the skills read them in.
        std::make_tuple("tree MAGE\n  skill 1 1 FireballSkill\n    maxRank 2147483647\n", ":3: maxRank 2147483647 is outside 1 to 7"),
        std::make_tuple("tree MAGE\n  skill 1 1 FireballSkill\n    maxRank -3\n", ":3: maxRank -3 is outside 1 to 7"),
        std::make_tuple("tree MAGE\n  skill 1 1 FireballSkill\n    requiredLevel 100\n", ":3: requiredLevel 100 is outside 0 to 99"),
        std::make_tuple("tree MAGE\n  skill 1 1 FireballSkill\n    cooldown NaN\n", ":3: cooldown NaN is outside 0 to 3600"),
        std::make_tuple("tree MAGE\n  skill 1 1 FireballSkill\n    energy -1\n", ":3: energy -1 is outside 0 to 1000"),
        std::make_tuple("tree MAGE\n  skill 1 1 FireballSkill\n    action fireball\n    damage 2147483647\n",
                        ":4: damage 2147483647 is outside 0 to 10000")));

}  // namespace
}  // namespace game::test
