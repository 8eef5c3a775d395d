#pragma once
// The quests of the game. So far: the per-floor counts the balance tables ask, the lookups of the
// loot, and the one step a looted quest object advances; the scene components, givers, rewards
// and save strings join it with the level objects.
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "foundation/Singleton.h"
#include "types/CustomItemType.h"
#include "types/DungeonFloor.h"
#include "types/QuestId.h"
#include "types/QuestItemId.h"
#include "types/QuestState.h"

namespace game {

struct Quest {
  DungeonFloor availableAtFloor = DungeonFloor::MINES_2;
  bool finishByInteraction = false;
  QuestState state = QuestState::UNAVAILABLE;
  // The quest object put into the loot when the quest starts, and the one handed in.
  CustomItemType giveOnStartItem = CustomItemType::NONE;
  CustomItemType requiresItem = CustomItemType::NONE;
  QuestId id = QuestId::NONE;
  // Steps done, 0 to endProgress.
  std::int32_t currentProgress = 0;
  std::int32_t endProgress = 1;
  // Finishing opens the level's exits.
  bool openExitDoorOnFinish = false;
  // The reward the player chose; QuestItemId::ALL pays every reward.
  QuestItemId itemIdSelected = QuestItemId::NONE;

  // Shows what the quest asks for now in the message panel; so far only counted.
  int currentInfoShownCount = 0;
  void ShowCurrentQuestInfo() { ++currentInfoShownCount; }

  bool IsStarted() const { return state == QuestState::STARTED; }
  bool IsFinished() const { return state == QuestState::FINISHED; }
  bool IsCompleted() const { return state == QuestState::COMPLETED; }
  // One step of a started quest, finishing it on the last; false, nothing changed, for a quest
  // that is not started or already at its end.
  bool IncreaseProgress();
  // A started quest becomes finished with full progress; false for any other state.
  bool FinishQuest();
  // A finished quest becomes completed; false for any other state. Paying the selected reward,
  // money and experience joins it with the quest rewards.
  bool CompleteQuest();
};

struct QuestEventArgs {
  ::game::Quest* Quest = nullptr;
};

class QuestManager : public Singleton<QuestManager> {
 public:
  using Quest = ::game::Quest;
  std::vector<Quest> quests;
  // Raised on every change of a quest, with the quest as sender.
  engine::Event<Quest*, const QuestEventArgs&> OnQuestUpdated;

  // The first quest with the id; none for NONE or an id no quest has. Valid until the list changes.
  Quest* GetQuest(QuestId id);
  // The remembered quest when it is started, else the first started quest, else the first
  // finished one; none otherwise. Valid until the list changes.
  Quest* GetActiveQuest();
  // Every quest back to unavailable with no progress and no chosen reward (a new difficulty).
  void ResetQuests();
  // The quest the player follows; none until one is chosen.
  QuestId activeQuestId = QuestId::NONE;
  std::int32_t GetNumberOfQuestsAtFloor(DungeonFloor floor) const;
  std::int32_t GetNumberOfQuestsFinishByInteractionAtFloor(DungeonFloor floor) const;
  // A started or finished quest gives the item at its start or asks for it.
  bool HasOpenQuestWithItemRequired(CustomItemType item) const;
  // Fails, opens and starts quests as their rules say; so far the calls are counted.
  void UpdateQuestStates() { ++questStateUpdateCount; }
  int questStateUpdateCount = 0;
};

}  // namespace game
