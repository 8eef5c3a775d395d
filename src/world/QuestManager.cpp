#include "world/QuestManager.h"

namespace game {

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
