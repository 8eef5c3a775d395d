#include "world/QuestManager.h"

#include "dungeon/CustomLevel.h"
#include "dungeon/LevelManager.h"

namespace game {

namespace {

void RaiseUpdated(Quest& quest) {
  if (QuestManager::IsInstanceSet()) QuestManager::Instance().OnQuestUpdated.Raise(&quest, QuestEventArgs{&quest});
}

}  // namespace

bool Quest::IncreaseProgress() {
  if (!IsStarted() || currentProgress >= endProgress) return false;
  ++currentProgress;
  if (currentProgress >= endProgress) return FinishQuest();
  RaiseUpdated(*this);
  return true;
}

bool Quest::FinishQuest() {
  if (!IsStarted()) return false;
  state = QuestState::FINISHED;
  currentProgress = endProgress;
  if (openExitDoorOnFinish && LevelManager::IsInstanceSet())
    if (CustomLevel* level = LevelManager::Instance().dungeonLevel.Get()) level->OpenExitInteractables();
  RaiseUpdated(*this);
  return true;
}

bool Quest::CompleteQuest() {
  if (!IsFinished()) return false;
  state = QuestState::COMPLETED;
  RaiseUpdated(*this);
  return true;
}

QuestManager::Quest* QuestManager::GetActiveQuest() {
  if (Quest* remembered = GetQuest(activeQuestId); remembered && remembered->IsStarted()) return remembered;
  for (Quest& quest : quests)
    if (quest.IsStarted()) return &quest;
  for (Quest& quest : quests)
    if (quest.IsFinished()) return &quest;
  return nullptr;
}

void QuestManager::ResetQuests() {
  for (Quest& quest : quests) {
    quest.state = QuestState::UNAVAILABLE;
    quest.currentProgress = 0;
    quest.itemIdSelected = QuestItemId::NONE;
  }
  activeQuestId = QuestId::NONE;
}

QuestManager::Quest* QuestManager::GetQuest(QuestId id) {
  if (id == QuestId::NONE) return nullptr;
  for (Quest& quest : quests)
    if (quest.id == id) return &quest;
  return nullptr;
}

std::int32_t QuestManager::GetNumberOfQuestsAtFloor(DungeonFloor floor) const {
  std::int32_t count = 0;
  for (const Quest& quest : quests)
    if (quest.availableAtFloor == floor) ++count;
  return count;
}

std::int32_t QuestManager::GetNumberOfQuestsFinishByInteractionAtFloor(DungeonFloor floor) const {
  std::int32_t count = 0;
  for (const Quest& quest : quests)
    if (quest.availableAtFloor == floor && quest.finishByInteraction) ++count;
  return count;
}

bool QuestManager::HasOpenQuestWithItemRequired(CustomItemType item) const {
  for (const Quest& quest : quests) {
    if (quest.state != QuestState::STARTED && quest.state != QuestState::FINISHED) continue;
    if (quest.giveOnStartItem == item || quest.requiresItem == item) return true;
  }
  return false;
}

}  // namespace game
