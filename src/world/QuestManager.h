#pragma once
// The quests of the game. So far: the per-floor counts the balance tables ask; the quest model,
// its states and its events join it with the level objects.
#include <cstdint>
#include <vector>

#include "types/CustomItemType.h"
#include "types/DungeonFloor.h"
#include "types/QuestState.h"
#include "foundation/Singleton.h"

namespace game {

class QuestManager : public Singleton<QuestManager> {
 public:
  struct Quest {
    DungeonFloor availableAtFloor = DungeonFloor::MINES_2;
    bool finishByInteraction = false;
    QuestState state = QuestState::UNAVAILABLE;
    // The quest object put into the loot when the quest starts, and the one handed in.
    CustomItemType giveOnStartItem = CustomItemType::NONE;
    CustomItemType requiresItem = CustomItemType::NONE;
  };
  std::vector<Quest> quests;

  std::int32_t GetNumberOfQuestsAtFloor(DungeonFloor floor) const;
  std::int32_t GetNumberOfQuestsFinishByInteractionAtFloor(DungeonFloor floor) const;
  // A started or finished quest gives the item at its start or asks for it.
  bool HasOpenQuestWithItemRequired(CustomItemType item) const;
  // Fails, opens and starts quests as their rules say; so far the calls are counted.
  void UpdateQuestStates() { ++questStateUpdateCount; }
  int questStateUpdateCount = 0;
};

}  // namespace game
