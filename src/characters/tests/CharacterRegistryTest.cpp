// The character registry: the hero chosen by class, targeting, corpses, tiles, enemy levels and
// the kill ratio.
#include <gtest/gtest.h>

#include "characters/tests/CharacterTestLevel.h"
#include "session/GameData.h"
#include "dungeon/TileInfo.h"
#include "stats/PlayerLevel.h"
#include "stats/PlayerStats.h"

namespace game::test {
namespace {

// Puts characters into a bare runtime or a small walled room, sets their flags by hand and checks
// what the registry answers. The first test wires a registry itself, because the hero choice
// happens as its object becomes active; the others use CharacterLevel, which creates the registry
// before any character. No test steps the runtime, so states planted on a character stay as set
// until the registry is asked. Characters and registry belong to the runtime, so the references
// held here are good only as long as it lives.
constexpr const char* kRoom =
    "#######\n"
    "#...#.#\n"
    "#.....#\n"
    "#.....#\n"
    "#.....#\n"
    "#######\n";

TEST(CharacterRegistryHero, ChosenByClassAndTheOtherTwoRemoved) {
  struct Case {
    CharacterClass cls;
    const char* kept;
  };
  for (const Case& c : {Case{CharacterClass::WARDEN, "warden"}, Case{CharacterClass::RANGER, "ranger"},
                        Case{CharacterClass::MAGE, "mage"}}) {
    SCOPED_TRACE(c.kept);
    engine::Runtime rt;
    rt.CreateObject("GameData").AddComponent<GameData>().loadCharacterClass = c.cls;
    engine::Ref<engine::SceneObject> objects[3];
    const char* names[3] = {"warden", "ranger", "mage"};
    for (int i = 0; i < 3; ++i) {
      engine::SceneObject& o = rt.CreateObject(names[i]);
      o.AddComponent<PlayerCharacter>();
      // All three start inactive, so the activeSelf check below proves that the registry switched
      // the chosen one on.
      o.SetActive(false);
      objects[i] = &o;
    }
    engine::SceneObject& holder = rt.CreateObject("CharacterManager");
    // The registry's object stays inactive until its fields are filled; activated earlier, it
    // would make its choice with no heroes to choose from.
    holder.SetActive(false);
    auto& registry = holder.AddComponent<CharacterManager>();
    registry.warden = objects[0];
    registry.ranger = objects[1];
    registry.mage = objects[2];
    // A leftover count from an earlier level; activation has to bring it back to 0.
    registry.levelCountedKills = 4;
    holder.SetActive(true);
    for (int i = 0; i < 3; ++i) {
      const bool kept = std::string(names[i]) == c.kept;
      // A Ref reads as null once its object is destroyed, so this tells removal from mere
      // deactivation.
      EXPECT_EQ(objects[i].Get() != nullptr, kept) << names[i];
      if (kept) {
        EXPECT_TRUE(objects[i]->activeSelf());
        EXPECT_EQ(CharacterManager::GetPlayerObject(), objects[i].Get());
        EXPECT_EQ(CharacterManager::GetPlayerCharacter(), objects[i]->GetComponent<PlayerCharacter>());
      }
    }
    EXPECT_EQ(registry.levelCountedKills, 0);
  }
}

TEST(CharacterRegistryHero, WithoutAClassTheTaggedObjectIsTheHeroAndNothingIsRemoved) {
  CharacterLevel level(kRoom);
  PlayerCharacter& hero = level.AddHero({2, 0, 2});
  EXPECT_EQ(CharacterManager::GetPlayerCharacter(), &hero);
  EXPECT_EQ(level.registry->player.Get(), &hero.sceneObject());
}

class Registry : public testing::Test {
 protected:
  CharacterLevel level{kRoom};
  // Bound to the component inside level, so level must stay declared above it: members are
  // initialised in declaration order.
  CharacterManager& registry = *level.registry;
};

TEST_F(Registry, AConfusedEnemyPicksOnlyAmongEnemiesAnUnconfusedOneTheNearestOpponent) {
  PlayerCharacter& hero = level.AddHero({2, 0, 2});
  EnemyCharacter& asker = level.AddEnemy("asker", {2, 0, 6});
  EnemyCharacter& far = level.AddEnemy("far", {8, 0, 10});
  EnemyCharacter& pet = level.AddEnemy("pet", {4, 0, 6}, 0, true);
  pet.summonOwner = &hero;
  // The pet is 2 units from the asker and the hero 4, so a friendly summon can be chosen ahead of
  // the hero.
  EXPECT_EQ(registry.GetOpponentCharacter(&asker), &pet);
  asker.confused = true;
  // Confusion drops the hero's side altogether: far is about 7.2 units away, yet it beats the
  // nearer pet and hero. The asker never picks itself.
  EXPECT_EQ(registry.GetOpponentCharacter(&asker), &far);
  far.isAlive = false;
  // With no other living enemy left, a confused asker gets null rather than falling back on the
  // hero or the pet.
  EXPECT_EQ(registry.GetOpponentCharacter(&asker), nullptr);
  // The pet, unconfused, finds the enemies; the hero's side is never its opponent.
  EXPECT_EQ(registry.GetOpponentCharacter(&pet), &asker);
}

TEST_F(Registry, PathRecalculationReachesOnlyEnabledAttackingEnemies) {
  level.AddHero({2, 0, 2});
  EnemyCharacter& attacking = level.AddEnemy("attacking", {4, 0, 4});
  EnemyCharacter& searching = level.AddEnemy("searching", {4, 0, 6});
  EnemyCharacter& disabled = level.AddEnemy("disabled", {4, 0, 8});
  EnemyCharacter& dying = level.AddEnemy("dying", {6, 0, 8});
  CharacterLevel::Ai(attacking).currentState = EnemyAIController::State::ATTACKING;
  CharacterLevel::Ai(searching).currentState = EnemyAIController::State::SEARCHING;
  CharacterLevel::Ai(disabled).currentState = EnemyAIController::State::ATTACKING;
  CharacterLevel::Ai(dying).currentState = EnemyAIController::State::ATTACKING;
  // Both this enemy and the dying one are ATTACKING, so only these flags can keep them out of the
  // recalculation.
  disabled.characterEnabled = false;
  dying.deathStarted = true;
  registry.RecalculateAIPathfinding();
  EXPECT_TRUE(CharacterLevel::Ai(attacking).recalculatePath);
  EXPECT_FALSE(CharacterLevel::Ai(searching).recalculatePath);
  EXPECT_FALSE(CharacterLevel::Ai(disabled).recalculatePath);
  EXPECT_FALSE(CharacterLevel::Ai(dying).recalculatePath);

  attacking.SetInCombat(true);
  registry.ResetEnemyCombatStates();
  // Unlike the recalculation, the reset also reaches an enemy that was only searching.
  EXPECT_EQ(CharacterLevel::Ai(attacking).currentState, EnemyAIController::State::RETURNING);
  EXPECT_EQ(CharacterLevel::Ai(searching).currentState, EnemyAIController::State::RETURNING);
  EXPECT_FALSE(attacking.inCombat);
}

TEST_F(Registry, KillRatioCountsOnlyHostileEnemiesOfTheirOwn) {
  // A level without enemies counts as fully cleared, which also avoids dividing zero by zero.
  EXPECT_FLOAT_EQ(registry.GetLevelKillRatio(), 1.0f);
  EnemyCharacter& alive = level.AddEnemy("alive", {4, 0, 4});
  EnemyCharacter* dead[3] = {&level.AddEnemy("d1", {4, 0, 6}), &level.AddEnemy("d2", {4, 0, 8}),
                             &level.AddEnemy("d3", {6, 0, 8})};
  EnemyCharacter& skeleton = level.AddEnemy("skeleton", {6, 0, 4});
  skeleton.id = EnemyId::SKELETON_SUMMON;
  EnemyCharacter& pet = level.AddEnemy("pet", {6, 0, 6}, 0, true);
  for (EnemyCharacter* e : {dead[0], dead[1], dead[2], &skeleton, &pet}) {
    e->isAlive = false;
    // All five deaths are reported, but the summoned skeleton and the friendly pet must be ignored
    // by the registry itself.
    registry.RegisterCountedKill(e);
  }
  EXPECT_EQ(registry.levelCountedKills, 3);
  // Three of four hostile enemies are dead: 3 / 4. Counting the skeleton and pet in the total
  // alone would give 3 / 6.
  EXPECT_FLOAT_EQ(registry.GetLevelKillRatio(), 0.75f);
  // This death is not registered, yet the ratio reaches 1, so it depends on isAlive and not on the
  // kill counter alone.
  alive.isAlive = false;
  EXPECT_FLOAT_EQ(registry.GetLevelKillRatio(), 1.0f);
}

TEST_F(Registry, AKindsLevelIsFixedByItsFirstEnemySummonedSkeletonsFollowTheHero) {
  PlayerCharacter& hero = level.AddHero({2, 0, 2});
  auto& stats = hero.sceneObject().AddComponent<PlayerStats>();
  if (!stats.level) stats.level = std::make_unique<PlayerLevel>();
  stats.level->SetLevelValue(5);
  const std::int32_t first = CharacterManager::GetPlayerCharacterLevel();
  ASSERT_EQ(first, 5);
  EXPECT_EQ(registry.CalculateEnemyLevel(EnemyId::GOBLIN_GREEN), first);
  stats.level->SetLevelValue(first + 1);
  // The goblin kind keeps the 5 stored by the call above although the hero is now 6; the skeleton
  // takes the current 6.
  EXPECT_EQ(registry.CalculateEnemyLevel(EnemyId::GOBLIN_GREEN), first);
  EXPECT_EQ(registry.CalculateEnemyLevel(EnemyId::SKELETON_SUMMON), first + 1);
  // The summoned skeleton's level is worked out per call and not stored, so the lookup still gives
  // 0.
  EXPECT_EQ(registry.GetEnemyLevel(EnemyId::SKELETON_SUMMON), 0);
  // An id outside the known kinds must yield 0 instead of indexing past the stored levels.
  EXPECT_EQ(registry.CalculateEnemyLevel(static_cast<EnemyId>(200)), 0);
  registry.ResetEnemyLevels();
  EXPECT_EQ(registry.CalculateEnemyLevel(EnemyId::GOBLIN_GREEN), first + 1);
}

TEST_F(Registry, ABossIsDefeatedBetweenItsDeathAndItsRemoval) {
  EnemyCharacter& boss = level.AddEnemy("boss", {4, 0, 4});
  // Set after the spawn, so GetBoss has to go by the type at the time of the call.
  boss.characterType = CharacterType::BOSS;
  EXPECT_EQ(registry.GetBoss(), &boss);
  EXPECT_FALSE(registry.IsBossDefeated());
  boss.isAlive = false;
  EXPECT_TRUE(registry.IsBossDefeated());
  registry.RemoveCharacter(&boss);
  // The answer comes from the registered boss, so code that waits for the defeat must ask before
  // the removal.
  EXPECT_FALSE(registry.IsBossDefeated());
  EXPECT_TRUE(registry.allNonPlayerCharacters.empty());
}

TEST_F(Registry, CharacterAtACellCountsTheTargetCellOfAStep) {
  PlayerCharacter& hero = level.AddHero({2, 0, 2});
  EnemyCharacter& enemy = level.AddEnemy("enemy", {4, 0, 4});
  EXPECT_EQ(registry.GetCharacterAtPosition(hero.GetCellPosition()), &hero);
  EXPECT_EQ(registry.GetCharacterAtPosition(enemy.GetCellPosition()), &enemy);
  Cell* next = level.grid->GetCellAtPosition({4, 0, 6});
  enemy.targetCellPosition = next;
  enemy.isAlive = false;  // a step's target counts, alive or not
  EXPECT_EQ(registry.GetCharacterAtPosition(next), &enemy);
  // The enemy has not moved, yet its own cell no longer returns it.
  EXPECT_EQ(registry.GetCharacterAtPosition(level.grid->GetCellAtPosition({4, 0, 4})), nullptr);
  // A null cell must not match a character that merely has no target cell.
  EXPECT_EQ(registry.GetCharacterAtPosition(nullptr), nullptr);
}

TEST_F(Registry, VisibleEnemiesStopAtWallsAndCorpsesComeInListOrder) {
  PlayerCharacter& hero = level.AddHero({2, 0, 2});
  EnemyCharacter& seen = level.AddEnemy("seen", {6, 0, 2});
  level.AddEnemy("behindWall", {2, 0, 10});
  EnemyCharacter& near = level.AddEnemy("near", {4, 0, 2});
  std::vector<EnemyCharacter*> visible = registry.GetVisibleEnemies(&hero, false);
  ASSERT_EQ(visible.size(), 2u);
  // Spawn order, not distance: seen is 4 units away and near 2. Standing in between, near does not
  // hide seen.
  EXPECT_EQ(visible[0], &seen);
  EXPECT_EQ(visible[1], &near);
  EXPECT_EQ(registry.GetClosestVisibleEnemy(&hero, false), &near);
  std::vector<CustomCharacter*> hit{&near};
  // Characters in the passed list are skipped, so the next closest is returned.
  EXPECT_EQ(registry.GetClosestVisibleEnemy(&hero, false, &hit), &seen);

  // Stored in the reverse of spawn order, so the result shows that corpses follow
  // corpseCharacters.
  for (EnemyCharacter* e : {&near, &seen}) {
    e->isAlive = false;
    registry.corpseCharacters.emplace_back(e);
  }
  std::vector<EnemyCharacter*> corpses = registry.GetVisibleDeadEnemyCorpses(&hero);
  ASSERT_EQ(corpses.size(), 2u);
  EXPECT_EQ(corpses[0], &near);
  EXPECT_EQ(corpses[1], &seen);
}

TEST_F(Registry, CharactersOnATileShareOneListAndLeaveTheHeroOutWhenAsked) {
  PlayerCharacter& hero = level.AddHero({2, 0, 2});
  EnemyCharacter& inside = level.AddEnemy("inside", {4, 0, 4});
  level.AddEnemy("outside", {8, 0, 8});
  auto& tile = level.rt.CreateObject("tile").AddComponent<TileInfo>();
  tile.startPosition = {0, 0, 0};
  tile.endPosition = {5, 0, 5};
  std::vector<CustomCharacter*>& withHero = registry.GetCharactersOnTile(&tile, true);
  ASSERT_EQ(withHero.size(), 2u);
  EXPECT_EQ(withHero[0], &hero);
  EXPECT_EQ(withHero[1], &inside);
  // This call refills the vector withHero refers to, so the earlier result is gone; a caller
  // needing both must copy the first.
  std::vector<CustomCharacter*>& without = registry.GetCharactersOnTile(&tile, false);
  EXPECT_EQ(&without, &withHero);
  ASSERT_EQ(without.size(), 1u);
  EXPECT_EQ(without[0], &inside);
  // A null tile gives an empty list, not the previous tile's characters.
  EXPECT_TRUE(registry.GetCharactersOnTile(nullptr, true).empty());
}

}  // namespace
}  // namespace game::test
