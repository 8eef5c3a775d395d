#include "world/NpcAndShrineInteractables.h"

#include "world/QuestManager.h"

namespace game {

bool QuestNPCInteractable::CanTalk() const {
  if (questId == QuestId::NONE) return false;
  QuestManager* quests = QuestManager::InstanceIfSet();
  const Quest* quest = quests ? quests->GetQuest(questId) : nullptr;
  if (!quest) return false;
  return quest->state == QuestState::AVAILABLE || quest->IsFinished() ||
         (quest->IsStarted() && quest->finishByInteraction);
}

}  // namespace game
