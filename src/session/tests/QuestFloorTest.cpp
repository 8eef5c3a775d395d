// The quests in the running game: their givers stand in the city and offer what is available,
// and the triggers the floors stand advance a taken quest as its enemies fall.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "enemies/EnemyCharacter.h"
#include "session/GameManager.h"
#include "session/tests/NewHeroVisit.h"
#include "types/DungeonFloor.h"
#include "world/NpcAndShrineInteractables.h"
#include "world/QuestManager.h"

namespace {

constexpr float kDelta = session_test::NewHeroVisit::kDelta;
// More than the second after which the level hands its triggers to the enemies.
constexpr int kLateStartFrames = 80;

struct Visit : session_test::NewHeroVisit {
  bool Play(game::CustomLocation location, game::DungeonFloor floor) {
    return NewHeroVisit::Play(location, floor, game::Difficulty::NORMAL, kLateStartFrames);
  }
  static game::Quest& QuestOf(int id) { return *game::QuestManager::Instance().GetQuest(static_cast<game::QuestId>(id)); }
  // Strikes the enemy down as a hero's blow would.
  static void Fell(game::EnemyCharacter& enemy) {
    enemy.ReceiveDamage(game::CharacterManager::GetPlayerCharacter(), 1.0e7f, 0, false, 0,
                        game::AttackType::MELEE_ATTACK, game::AttackDamageType::PHYSICAL, nullptr,
                        game::HitEffectType::RED);
  }
};

TEST(QuestFloor, TheCityStandsTheGiversAndTheirAvailableQuestIsOffered) {
  Visit visit;
  ASSERT_TRUE(visit.Play(game::CustomLocation::CITY, game::DungeonFloor::MINES_1));
  std::map<game::QuestNPC, game::QuestNPCInteractable*> givers;
  for (game::QuestNPCInteractable* giver : visit.rt.FindAll<game::QuestNPCInteractable>(false)) givers[giver->npc] = giver;
  ASSERT_EQ(givers.size(), 3u) << "the first act's three givers";
  game::QuestNPCInteractable* captain = givers[game::QuestNPC::CAPTAIN_GRENDAR];
  ASSERT_TRUE(captain && givers[game::QuestNPC::INNKEEPER] && givers[game::QuestNPC::LORD_RYMUS]);
  // The first floor's quests are offered by the captain; the innkeeper has nothing yet.
  EXPECT_TRUE(captain->CanTalk());
  EXPECT_EQ(captain->questId, game::QuestId::QUEST_01_ACT1_FIRST_VISIT);
  EXPECT_FALSE(givers[game::QuestNPC::INNKEEPER]->CanTalk());
  // The talk opens the quest window over the paused game.
  ASSERT_FALSE(game::GameManager::IsGamePaused());
  captain->Interact();
  EXPECT_TRUE(game::GameManager::IsGamePaused()) << "the talk opened no quest window";
}

TEST(QuestFloor, TheFloorsTriggersAdvanceOnlyTheTakenQuests) {
  Visit visit;
  ASSERT_TRUE(visit.Play(game::CustomLocation::DUNGEON, game::DungeonFloor::MINES_1));
  game::Quest& firstVisit = Visit::QuestOf(1);      // the elite's death
  game::Quest& differentWay = Visit::QuestOf(2);    // any kill
  ASSERT_TRUE(firstVisit.IsAvailable());
  ASSERT_TRUE(differentWay.IsAvailable());
  ASSERT_TRUE(firstVisit.StartQuest());

  game::EnemyCharacter* elite = nullptr;
  game::EnemyCharacter* common = nullptr;
  for (const auto& ref : game::CharacterManager::Instance().enemyCharacters) {
    game::EnemyCharacter* enemy = ref.Get();
    if (!enemy || !enemy->isAlive) continue;
    if (enemy->IsEliteEnemy()) elite = enemy;
    else if (enemy->IsNormalEnemy() && !common) common = enemy;
  }
  ASSERT_TRUE(elite && common);
  // A common enemy falls: the elite's quest waits, the kill quest was not taken.
  Visit::Fell(*common);
  visit.rt.StepFrames(5, kDelta);
  EXPECT_TRUE(firstVisit.IsStarted());
  EXPECT_TRUE(differentWay.IsAvailable()) << "a trigger advanced a quest nobody took";
  EXPECT_EQ(differentWay.currentProgress, 0);

  ASSERT_TRUE(differentWay.StartQuest());
  Visit::Fell(*elite);
  visit.rt.StepFrames(5, kDelta);
  EXPECT_TRUE(firstVisit.IsFinished()) << "the elite's death did not finish its quest";
  EXPECT_TRUE(differentWay.IsFinished()) << "the kill did not count";
  EXPECT_EQ(differentWay.currentProgress, differentWay.endProgress);
}

}  // namespace
