// The quest givers' dialog: confirm waits for the reward choice of a finished quest with two
// rewards, starts an available quest and hands in a finished one.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "stats/tests/StatTestScene.h"
#include "ui/screens/UIQuestWindow.h"
#include "world/QuestManager.h"

namespace game {
namespace {

using Quest = QuestManager::Quest;

struct QuestWindowScene {
  test::StatScene scene;
  WardenCharacter& hero = scene.AddHero<WardenCharacter>();
  QuestManager& quests = scene.rt.CreateObject("QuestManager").AddComponent<QuestManager>();
  UIQuestWindow* window = nullptr;
  engine::ui::Button* confirm = nullptr;
  engine::ui::Text* header = nullptr;

  QuestWindowScene() {
    engine::SceneObject& o = scene.rt.CreateObject("Quest window");
    o.SetActive(false);
    window = &o.AddComponent<UIQuestWindow>();
    confirm = &scene.rt.CreateObject("Confirm").AddComponent<engine::ui::Button>();
    header = &scene.rt.CreateObject("Title").AddComponent<engine::ui::Text>();
    window->confirmButton = confirm;
    window->headerText2 = header;
    scene.rt.StepFrames(1, 0.1f);
  }
  Quest& Add(QuestState state, bool twoRewards) {
    Quest quest;
    quest.id = QuestId::QUEST_02_ACT1_DIFFERENT_WAY_OUT;
    quest.state = state;
    if (state == QuestState::FINISHED) quest.currentProgress = quest.endProgress;
    quest.rewarditemId1 = QuestItemId::QUEST_02_ITEM_1;
    if (twoRewards) quest.rewarditemId2 = QuestItemId::QUEST_02_ITEM_2;
    quests.quests.push_back(quest);
    Quest& added = quests.quests.back();
    added.LoadOrGenerateRewardItems({});
    return added;
  }
  // The hero holds the item in the inventory or the loot list.
  bool Holds(const PlayerEquipment::ItemPtr& item) const {
    const auto& loot = hero.equipment->lootedItems;
    return item && (std::find(loot.begin(), loot.end(), item) != loot.end() ||
                    hero.equipment->GetInventoryItemByType(item->itemType) == item);
  }
};

TEST(QuestWindow, AFinishedQuestWithTwoRewardsWaitsForTheChoice) {
  QuestWindowScene w;
  Quest& quest = w.Add(QuestState::FINISHED, true);
  w.window->SelectQuestAndShow(quest.id);
  EXPECT_FALSE(w.confirm->interactable);
  EXPECT_EQ(w.header->text, "quest_panel__title__complete_quest");
  w.window->ConfirmQuest();
  EXPECT_TRUE(quest.IsFinished()) << "confirm is refused while the choice is pending";

  quest.itemIdSelected = QuestItemId::QUEST_02_ITEM_2;
  w.window->OnItemSelected();
  EXPECT_TRUE(w.confirm->interactable);
  w.window->ConfirmQuest();
  EXPECT_TRUE(quest.IsCompleted());
  EXPECT_TRUE(w.Holds(quest.rewardItem2));
  EXPECT_FALSE(w.Holds(quest.rewardItem1));
}

TEST(QuestWindow, OneRewardHandsInAtOnceAndAnAvailableQuestStarts) {
  {
    QuestWindowScene w;
    Quest& quest = w.Add(QuestState::FINISHED, false);
    w.window->SelectQuestAndShow(quest.id);
    EXPECT_TRUE(w.confirm->interactable);
    w.window->ConfirmQuest();
    EXPECT_TRUE(quest.IsCompleted());
    EXPECT_TRUE(w.Holds(quest.rewardItem1));
  }
  {
    QuestWindowScene w;
    Quest& quest = w.Add(QuestState::AVAILABLE, true);
    w.window->SelectQuestAndShow(quest.id);
    EXPECT_TRUE(w.confirm->interactable);
    EXPECT_EQ(w.header->text, "quest_panel__title__new_quest");
    w.window->ConfirmQuest();
    EXPECT_TRUE(quest.IsStarted());
    EXPECT_EQ(w.quests.activeQuestId, quest.id);
  }
}

}  // namespace
}  // namespace game
