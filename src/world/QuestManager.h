#pragma once
// The game's quests and the manager the HUD, the quest window, the givers and the level objects
// ask. The quests come from the content (`assets/quests/quests.txt`) in the order of their ids:
// quest N stands at position N-1, because the saved quest strings are matched by position.
//
// A quest seed is 11 decimal characters: id (2), progress (2), state (1) and the two reward
// list indices 2*id-2 and 2*id-1 (3 each). The reward item seed list carries two entries per
// quest, so rolled reward items keep their stats across saves.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "foundation/Singleton.h"
#include "foundation/TomeLocalization.h"
#include "types/CustomItemType.h"
#include "types/CustomLocation.h"
#include "types/DungeonFloor.h"
#include "types/InfoPanelMessage.h"
#include "types/QuestId.h"
#include "types/QuestItemId.h"
#include "types/QuestNPC.h"
#include "types/QuestState.h"

namespace game {

class CustomItem;
class InfoPanelScript;

struct Quest {
  using ItemPtr = std::shared_ptr<CustomItem>;
  using RewardSeeds = std::vector<std::optional<std::string>>;

  // ---- Content settings ----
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
  QuestNPC npcGiver = QuestNPC::NONE;
  QuestNPC npcReceiver = QuestNPC::NONE;
  DungeonFloor failedAtFloor = DungeonFloor::HALLS_2;
  CustomLocation autostartLocation = CustomLocation::DUNGEON;
  bool receiveMoney = false;
  QuestItemId rewarditemId1 = QuestItemId::NONE;
  QuestItemId rewarditemId2 = QuestItemId::NONE;
  // Must be COMPLETED or FAILED before this quest is offered.
  QuestId prerequisiteCompletedQuestId = QuestId::NONE;
  std::string titleKey{}, descriptionKey{}, descriptionCompletedKey{}, objectiveKey{};

  // ---- Run-time state ----
  std::int32_t experienceReward = 0;
  std::int32_t moneyReward = 0;
  // Owned by the quest until paid, then shared with the hero's equipment.
  ItemPtr rewardItem1{}, rewardItem2{};
  // Translated when the quest starts.
  std::string title{}, description{}, descriptionCompleted{}, objective{};

  bool IsUnavailable() const { return state == QuestState::UNAVAILABLE; }
  bool IsAvailable() const { return state == QuestState::AVAILABLE; }
  bool IsStarted() const { return state == QuestState::STARTED; }
  bool IsFinished() const { return state == QuestState::FINISHED; }
  bool IsCompleted() const { return state == QuestState::COMPLETED; }
  bool IsFailed() const { return state == QuestState::FAILED; }

  // The start of the quest: texts cached, then FailQuest, MakeAvailable, AutostartQuest.
  void OnStart();
  // The rewards' amounts for the current hero and floor (run 1 s after the start).
  void LateStart();
  // What LateStart sets: the gold (0 unless the quest pays gold) and the experience it pays now.
  std::int32_t CalculateMoneyReward() const;
  std::int32_t CalculateExperienceReward() const;

  // Each transition answers whether it acted.
  bool MakeAvailable();
  bool AutostartQuest();  // always false
  bool IsPrerequisiteCompletedOrFailed() const;
  bool IsPrerequisiteFailed() const;
  bool StartQuest();
  // One step of a started quest, finishing it on the last; false, nothing changed, for a quest
  // that is not started or already at its end.
  bool IncreaseProgress();
  // A started quest becomes finished with full progress; false for any other state.
  bool FinishQuest();
  // The hand-in: the required item taken, the selected rewards, gold and experience paid.
  bool CompleteQuest();
  bool FailQuest();
  void UpdateQuestState();
  void ShowCurrentQuestInfo();
  bool NeedsRewardSelection() const;
  ItemPtr GetSelectedItem() const;

  std::string GetTitle() const { return TomeLocalization::GetTranslationText(titleKey); }
  std::string GetDescription() const { return TomeLocalization::GetTranslationText(descriptionKey); }
  std::string GetDescriptionCompleted() const { return TomeLocalization::GetTranslationText(descriptionCompletedKey); }
  std::string GetObjective() const { return TomeLocalization::GetTranslationText(objectiveKey); }
  std::int32_t MoneyReward() const { return moneyReward; }
  std::int32_t GetRewardPositionIndex1() const { return 2 * static_cast<std::int32_t>(id) - 2; }
  std::int32_t GetRewardPositionIndex2() const { return 2 * static_cast<std::int32_t>(id) - 1; }

  std::string GetSeed() const;
  // False, the quest unchanged and a warning logged, for a seed that cannot be read: not 11
  // decimal digits, a state the enumeration lacks or a progress beyond the quest's end.
  bool LoadQuestFromSeed(const std::string& seed, const RewardSeeds& rewardSeeds);
  void LoadOrGenerateRewardItems(const RewardSeeds& previous);
  void ResetQuest();

 private:
  void TakeQuestItemsBack();
};

struct QuestEventArgs {
  ::game::Quest* Quest = nullptr;
};

class QuestManager : public Singleton<QuestManager> {
 public:
  using Quest = ::game::Quest;
  using Duration = InfoPanelMessageDuration;
  using Priority = InfoPanelMessagePriority;

  engine::Ref<InfoPanelScript> questPanel;
  // In id order; the content fills it before the manager starts.
  std::vector<Quest> quests;
  // The quest the player follows; NONE until one is chosen.
  QuestId activeQuestId = QuestId::NONE;

  // Raised with the quest as sender; OnActiveQuestChange with the manager.
  engine::Event<Quest*, const QuestEventArgs&> OnQuestStarted, OnQuestUpdated, OnQuestCompleted, OnQuestFailed;
  engine::Event<QuestManager*, const QuestEventArgs&> OnActiveQuestChange;

  // The first quest with the id; none for NONE or an id no quest has. Valid until the list changes.
  Quest* GetQuest(QuestId id);
  void SetActiveQuest(Quest* quest);
  void SetActiveQuest(QuestId id) { SetActiveQuest(GetQuest(id)); }
  Quest* GetActiveQuest();
  // Fails, offers and starts quests as their rules say, each quest in turn.
  void UpdateQuestStates();
  Quest* GetFirstQuestWithState(QuestState state, QuestNPC npcAssigned, bool finishByInteraction);
  Quest* GetNPCOpenQuest(QuestNPC npc);
  std::vector<Quest*> GetQuests(QuestState state);
  std::vector<Quest*> GetQuestsAvailableAtFloor(DungeonFloor floor);
  std::int32_t GetNumberOfQuestsAtFloor(DungeonFloor floor) const;
  std::int32_t GetNumberOfQuestsFinishByInteractionAtFloor(DungeonFloor floor) const;
  bool HasAvailableQuests() const { return HasState(QuestState::AVAILABLE); }
  bool HasFinishedQuests() const { return HasState(QuestState::FINISHED); }
  bool HasOpenQuests() const { return HasState(QuestState::STARTED) || HasState(QuestState::FINISHED); }
  // A started or finished quest gives the item at its start or asks for it.
  bool HasOpenQuestWithItemRequired(CustomItemType item) const;
  // A quest object at level start: shown while its quest is started; with the level's boss
  // already dead the given item comes back or the exits open.
  void ReloadQuestOnStart(QuestId questId, CustomItemType droppedItemType, engine::SceneObject* questObject);
  // Every quest back to unavailable with no progress and no reward (a new difficulty).
  void ResetQuests();

  // A loaded record's entries beyond the quests of the content (a later build's quests) are kept
  // as they were and written back after the content's own.
  std::vector<std::string> GetQuestSeeds() const;
  Quest::RewardSeeds GetQuestRewardItemSeeds(const Quest::RewardSeeds& previous);
  void LoadDataFromSeeds(const std::vector<std::string>& questSeeds, const Quest::RewardSeeds& rewardSeeds);

  // ---- The quest message panel ----
  void ShowMessage(const std::string& textKey, const TextArgs& arguments = {});
  void ShowMessage(const std::string& textKey, Duration duration, Priority priority, bool hidePreviousMessage,
                   const TextArgs& arguments = {});
  void ShowMessage(const std::string& textKey, Priority priority, const TextArgs& arguments = {});

  void ShowTwoLineMessage(const std::string& firstLineKey, const std::string& secondLineKey, Duration duration,
                          Priority priority, bool hidePreviousMessage, const TextArgs& arguments = {});
  void HideMessage();
  bool IsShowingMessage(const std::string& text) const;
  // A gold header line at size 28 above a light-grey line.
  static std::string CreateTwoLineMessage(const std::string& firstLine, const std::string& secondLine);

  // Quest N at position N-1; each misplaced quest is logged as an error. True when all stand right.
  bool CheckQuestOrder() const;

 protected:
  void Start() override;

 private:
  bool HasState(QuestState state) const;

  std::vector<std::string> unheldQuestSeeds_;
};

// Destroys its object at start unless its quest is started.
class DestroyObjectIfQuestNotStarted : public engine::Component {
 public:
  QuestId questId = QuestId::NONE;

 protected:
  void Start() override;
};

}  // namespace game
