// The enemy templates of the content: the game's kinds with their controllers and settings, a
// spawned copy that decides on its own, the level content handing them out, and broken files.
#include <gtest/gtest.h>

#include <fstream>
#include <tuple>
#include <vector>

#include "characters/CharacterAnimations.h"
#include "characters/CharacterModel.h"
#include "dungeon/LevelContent.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "enemies/EnemyContent.h"
#include "enemies/EnemyStats.h"
#include "engine/animation/Animator.h"
#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"

namespace game::test {
namespace {

// Takes one kind of each rank, and a second boss with a controller of its own, and checks that the
// definition, the template object and its components agree.
TEST(EnemyContentFiles, TheGameHasANormalAnEliteAndABossKind) {
  engine::Runtime rt;
  EnemyContent& content = EnemyContent::ForRuntime();
  struct Case {
    const char* name;
    EnemyId id;
    CharacterType type;
    const char* controller;
  };
  // Each row gives the name and the id of the same kind, because the content can be asked by
  // either; the loop looks the kind up both ways.
  for (Case c : {Case{"GoblinGreen", EnemyId::GOBLIN_GREEN, CharacterType::NORMAL, CharacterAnimations::ENEMY},
                 Case{"OrcElite", EnemyId::ORC_ELITE, CharacterType::ELITE, "EnemyElite"},
                 Case{"EarthTroll", EnemyId::EARTH_TROLL, CharacterType::BOSS, "EnemyBoss"},
                 Case{"CaveTroll", EnemyId::CAVE_TROLL, CharacterType::BOSS, "EnemyTroll"}}) {
    // Adds the kind's name to each failure inside the loop, which would otherwise only show the
    // line.
    SCOPED_TRACE(c.name);
    const EnemyDefinition* def = content.Find(c.name);
    // Stops the test when the name is unknown, since the lines below read through the pointer.
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->id, c.id);
    EXPECT_EQ(def->type, c.type);
    EXPECT_EQ(def->controller, c.controller);
    const engine::SceneObject* object = content.Template(c.id);
    // The lookup by id must give the very object the definition found by name holds, not an equal
    // one.
    ASSERT_EQ(object, def->object.Get());
    const auto* enemy = object->GetComponent<EnemyCharacter>();
    ASSERT_NE(enemy, nullptr);
    // The rank is stored twice, in the definition and on the character; the game reads the
    // character's, so both are compared with the table.
    EXPECT_EQ(enemy->characterType, c.type);
    const auto* animator = object->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // Compares the controller itself and not its name: the Animator must hold the one the shared
    // animations hand out under that name.
    EXPECT_EQ(animator->runtimeAnimatorController(), CharacterAnimations::ForRuntime().controller(c.controller));
  }
  // One kind checked setting by setting. The values lie on four components (controller, stats,
  // character and model), so a setting written to the wrong one or dropped while reading shows up
  // here.
  const auto* troll = content.Template(EnemyId::CAVE_TROLL);
  const auto* ai = troll->GetComponent<EnemyAIController>();
  const auto* stats = troll->GetComponent<EnemyStats>();
  EXPECT_TRUE(ai->canAggro);
  EXPECT_TRUE(ai->bigEnemy);
  EXPECT_TRUE(ai->forbidSpecialAttackBeforeDeath);
  EXPECT_FLOAT_EQ(ai->specialAttackRefreshTime, 8.0f);
  EXPECT_FLOAT_EQ(ai->forwardMovementSpeed, 1.5f);
  EXPECT_FLOAT_EQ(stats->hitsToBeKilled, 20.0f);
  EXPECT_EQ(stats->armor, 5);
  EXPECT_EQ(stats->magicWeaknessAgainst, AttackDamageType::FIRE);
  EXPECT_EQ(troll->GetComponent<EnemyCharacter>()->lootType, CustomLootType::BOSS_ENEMY_LOOT);
  EXPECT_EQ(troll->GetComponent<CharacterModel>()->randomAggroCount, 1);
  // A kind without a template.
  EXPECT_EQ(content.Template(EnemyId::MIMIC), nullptr);
}

// The hero's summons: friendly, with their skill's stats, found by name and never spawned by id
// in place of the hostile kind of the same id.
TEST(EnemyContentFiles, ThePetsAreFriendlyAndComeOnlyByName) {
  engine::Runtime rt;
  EnemyContent& content = EnemyContent::ForRuntime();
  const EnemyDefinition* wolf = content.Find("SummonedWolf");
  const EnemyDefinition* elemental = content.Find("SummonedElemental");
  // Both are needed by the lines below, so a missing one ends the test here.
  ASSERT_TRUE(wolf && elemental);
  // The flag on the character is what sets a pet apart; the last check of this test shows that it
  // is not simply on for everyone.
  EXPECT_TRUE(wolf->object->GetComponent<EnemyCharacter>()->friendly);
  EXPECT_TRUE(elemental->object->GetComponent<EnemyCharacter>()->friendly);
  // The stats are asked for by their base type and then cast, so the test also fails if a pet was
  // given the plain stats of a monster.
  EXPECT_NE(dynamic_cast<const WolfStats*>(wolf->object->GetComponent<EnemyStats>()), nullptr);
  EXPECT_NE(dynamic_cast<const ElementalStats*>(elemental->object->GetComponent<EnemyStats>()), nullptr);
  // The elemental exists as a pet and as an enemy. Asking by id must give the enemy, or a level
  // that spawns the kind would put a friend of the hero there.
  const engine::SceneObject* hostile = content.Template(EnemyId::ELEMENTAL);
  ASSERT_NE(hostile, nullptr);
  EXPECT_FALSE(hostile->GetComponent<EnemyCharacter>()->friendly);
  // Only says that the id does not lead to the pet; it holds as well when there is no hostile wolf
  // at all and the lookup gives null.
  EXPECT_NE(content.Template(EnemyId::WOLF), wolf->object.Get());
  EXPECT_FALSE(content.Find("GoblinGreen")->object->GetComponent<EnemyCharacter>()->friendly);
}

// Follows a template on its way into a level: the level content returns it by number, the runtime
// copies it, and the copy must refer to its own components.
TEST(EnemyContentFiles, TheLevelContentSpawnsTheTemplatesAndACopyIsWholeOnItsOwnObject) {
  engine::Runtime rt;
  // Levels keep their kinds as plain numbers, hence the cast from the enum.
  const engine::SceneObject* original = LevelContent::ForRuntime().EnemyTemplate(static_cast<int>(EnemyId::ORC_ELITE));
  // The same object and not a copy, so a change to a template is seen by whoever spawns from it.
  ASSERT_EQ(original, EnemyContent::ForRuntime().Template(EnemyId::ORC_ELITE));
  engine::SceneObject& copy = rt.Instantiate(*original);
  auto* enemy = copy.GetComponent<EnemyCharacter>();
  auto* ai = copy.GetComponent<EnemyAIController>();
  ASSERT_NE(enemy, nullptr);
  ASSERT_NE(ai, nullptr);
  // The references are compared with the copy's own components. Had they kept pointing at the
  // template, the copy would drive the original's controller and model instead of its own.
  EXPECT_EQ(enemy->controller.Get(), ai);
  EXPECT_EQ(enemy->model.Get(), copy.GetComponent<CharacterModel>());
  EXPECT_EQ(enemy->id, EnemyId::ORC_ELITE);
  // Plain values come over with the copy: blocking and interrupting were set on the template and
  // nothing here sets them again.
  EXPECT_TRUE(ai->canBlock);
  EXPECT_TRUE(enemy->interruptable);
  // No frame has run yet, so this is the state a copy starts in.
  EXPECT_EQ(ai->currentState, EnemyAIController::State::PATROLLING);
  // A kind the content lacks still spawns, bare.
  const engine::SceneObject* bare = LevelContent::ForRuntime().EnemyTemplate(static_cast<int>(EnemyId::MIMIC));
  // Unlike EnemyContent, which gives null for this kind, the level content returns an object that
  // can be instantiated, but one without a controller.
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->GetComponent<EnemyAIController>(), nullptr);
}

// A kind a level names without a template would spawn bare: no stats, no decisions, nothing to
// fight. Every kind the levels spawn has one.
TEST(EnemyContentFiles, EveryKindALevelSpawnsHasATemplate) {
  engine::Runtime rt;
  EnemyContent& content = EnemyContent::ForRuntime();
  // Joins the content's two halves: the kinds the levels name and the templates the enemy content
  // holds, which are loaded separately and can drift apart.
  for (const LevelDefinition& level : LevelContent::ForRuntime().Levels()) {
    // A copy, because the other kinds are added to it and the level must stay as it is.
    std::vector<int> kinds = level.normal;
    kinds.insert(kinds.end(), level.strong.begin(), level.strong.end());
    // Elite and boss are optional, so an empty one adds nothing. A level with three normal kinds,
    // two strong ones and a boss but no elite gives six numbers to check; a repeated kind is
    // merely checked twice.
    for (const std::optional<int>& one : {level.elite, level.boss})
      if (one) kinds.push_back(*one);
    // An EXPECT, so one run lists the missing kinds of the levels together, each with the scene
    // that names it.
    for (int id : kinds) EXPECT_NE(content.Template(static_cast<EnemyId>(id)), nullptr) << level.scene << " spawns kind " << id;
  }
}

// The two strings of a case are the text of the enemy file and the part of the error message that
// must follow the file's path.
class BrokenEnemyContent : public testing::TestWithParam<std::tuple<const char*, const char*>> {};

// Writes the broken text as the enemy file of a scratch folder, loads that folder, and expects an
// error that leads the reader to the right place.
TEST_P(BrokenEnemyContent, NamesTheFileAndTheLine) {
  const auto& [text, expected] = GetParam();
  engine::Runtime rt;
  engine::testing::ScratchFolder folder;
  // The stream is a temporary, so it is closed at the end of this statement and the text is on
  // disk before Load opens the file. Kept in a variable, it could still be holding the text back.
  std::ofstream(folder / EnemyContent::FILE_NAME, std::ios::trunc) << text;
  try {
    // Loads from the scratch folder directly, but with the game's real animations: that is why
    // "model Enemy" is accepted in the cases and "model Nothing" is not.
    EnemyContent::Load(folder.path(), CharacterAnimations::ForRuntime());
    // Reached only if Load threw nothing, so a broken file that is taken without complaint fails
    // the case.
    FAIL() << "accepted";
  } catch (const EnemyContentError& e) {
    // Looks for the path with the expected text right behind it, as in the file's path followed by
    // ":3: ...". A search and not a comparison, so a case may give just the start of a long
    // message, as the one for the spear does.
    EXPECT_NE(std::string(e.what()).find(folder / EnemyContent::FILE_NAME + expected), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenEnemyContent,
    testing::Values(
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  canFly on\n", ":3: unknown enemy setting \"canFly\""),
        std::make_tuple("enemy A 0 normal\n  model Nothing\n", ":2: unknown animator controller \"Nothing\""),
        std::make_tuple("enemy A 0 hero\n", ":1: unknown rank \"hero\""),
        std::make_tuple("enemy A 86 normal\n", ":1: unknown enemy id 86"),
        std::make_tuple("enemy A 0 normal\n  model Enemy\nenemy B 0 boss\n", ":3: enemy id 0 is defined twice"),
        std::make_tuple("# a comment\n\r\n  canBlock on\n", ":3: \"canBlock\" before the first enemy"),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  canBlock maybe\n", ":3: \"maybe\" is neither on nor off"),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  armor 2.5\n", ":3: \"2.5\" is not a whole number"),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  magicWeaknessAgainst COLD\n",
                        ":3: unknown damage type \"COLD\""),
        std::make_tuple("\xEF\xBB\xBF" "enemy A 0 normal\r\n  canBlock on\r\n", ":1: enemy \"A\" has no model"),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  resurrectedCharacter Skeleton\nenemy B 1 normal\n  model Enemy\n",
                        ":3: unknown enemy \"Skeleton\""),
        // Ability blocks.
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  ability fly\n", ":3: unknown ability \"fly\""),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  ability charge\n    healBelow 0.5\n  end\n",
                        ":4: ability setting \"healBelow\" does not fit this ability"),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  ability charge\n    speed 3\n  end\n",
                        ":4: ability setting \"speed\" does not fit this ability"),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  ability shoot\n    projectile fireball\n  end\n",
                        ":4: unknown projectile \"fireball\" for this ability (shoot: spear, rock or shuriken; throw: "
                        "shuriken; spell, cast: fireball)"),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  ability throw\n    projectile spear\n  end\n",
                        ":4: unknown projectile \"spear\" for this ability"),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  ability throw\n    trigger Throw\n  end\n",
                        ":5: a throw needs its projectile"),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  wait on\n  wait off\n", ":4: wait is given twice"),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  ability shockwave\n    projectile rock\n  end\n",
                        ":4: ability setting \"projectile\" does not fit this ability"),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  ability spell\n    directions 8\n  end\n",
                        ":4: ability setting \"directions\" does not fit this ability"),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  ability nova\n    directions 0\n  end\n",
                        ":4: nova directions must be 1 to 16, not 0"),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  ability nova\n    directions 4\n    directions 4\n  end\n",
                        ":5: ability setting \"directions\" is given twice"),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  ability heal\n    smoke on\n  end\n",
                        ":4: ability setting \"smoke\" does not fit this ability"),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  ability cast\n    onHit burn 5\n  end\n",
                        ":4: unknown hit effect \"burn\" (heal or dot)"),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  ability cast\n    onHit heal 101\n  end\n",
                        ":4: onHit 101 is outside 0 to 100"),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  ability cast\n    onHit dot 50 3\n  end\n",
                        ":4: \"onHit\" takes 4 value(s)"),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  ability cast\n    canBlock on\n  end\n",
                        ":4: unknown ability setting \"canBlock\""),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  ability cast\n    damage lots\n  end\n",
                        ":4: \"lots\" is not a whole number"),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  ability cast\nenemy B 1 normal\n  model Enemy\n",
                        ":4: the ability of line 3 has no \"end\""),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  ability cast\n", ":3: ability without \"end\""),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  end\n", ":3: unknown enemy setting \"end\""),
        std::make_tuple("pet A 21 bear\n  model Enemy\n", ":1: unknown pet kind \"bear\" (wolf or elemental)"),
        std::make_tuple("", ": holds no enemy template"),
        std::make_tuple("# nothing but a comment\n", ": holds no enemy template"),
        // Numbers outside the ranges the game reads them in (armour counts ten times in an int).
        std::make_tuple("enemy A 0 normal\n  armor 2147483647\n", ":2: armor 2147483647 is outside 0 to 10000"),
        std::make_tuple("enemy A 0 normal\n  armor -1\n", ":2: armor -1 is outside 0 to 10000"),
        std::make_tuple("enemy A 0 normal\n  hitsToBeKilled NaN\n", ":2: hitsToBeKilled NaN is outside 0.1 to 10000"),
        std::make_tuple("enemy A 0 normal\n  hitsToKillPlayer 0\n", ":2: hitsToKillPlayer 0 is outside 0.1 to 10000"),
        std::make_tuple("enemy A 0 normal\n  hitsToKillPlayer Infinity\n", ":2: hitsToKillPlayer Infinity is outside 0.1 to 10000"),
        std::make_tuple("enemy A 0 normal\n  lootType 7\n", ":2: unknown loot type 7"),
        std::make_tuple("enemy A 0 normal\n  lootType 1015\n", ":2: unknown loot type 1015"),
        std::make_tuple("enemy A 0 normal\n  lootType 999\n", ":2: unknown loot type 999"),
        std::make_tuple("enemy A 0 normal\n  magicResistance 101\n", ":2: magicResistance 101 is outside 0 to 100"),
        std::make_tuple("enemy A 0 normal\n  magicWeakness -50\n", ":2: magicWeakness -50 is outside 0 to 1000"),
        std::make_tuple("enemy A 0 normal\n  randomAttackCount 0\n", ":2: randomAttackCount 0 is outside 1 to 16"),
        std::make_tuple("enemy A 0 normal\n  randomAggroCount 2147483647\n", ":2: randomAggroCount 2147483647 is outside 0 to 16"),
        std::make_tuple("enemy A 0 normal\n  viewAngle 720\n", ":2: viewAngle 720 is outside 0 to 360"),
        std::make_tuple("enemy A 0 normal\n  forwardMovementSpeed -1\n", ":2: forwardMovementSpeed -1 is outside 0 to 100"),
        std::make_tuple("enemy A 0 normal\n  attackDelay 1e30\n", ":2: attackDelay 1e30 is outside 0 to 60"),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  ability cast\n    damage 2147483647\n  end\n",
                        ":4: damage 2147483647 is outside 0 to 10000"),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  ability heal\n    healBelow 1.5\n  end\n",
                        ":4: healBelow 1.5 is outside 0 to 1"),
        std::make_tuple("enemy A 0 normal\n  model Enemy\n  ability shoot\n    speed 0\n  end\n",
                        ":4: speed 0 is outside 0.1 to 1000")));

}  // namespace
}  // namespace game::test
