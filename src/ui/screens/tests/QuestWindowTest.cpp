// The quest givers' dialog: confirm waits for the reward choice of a finished quest with two
// rewards, starts an available quest and hands in a finished one. The quest description with its
// reward slots, in that window and in the journal: a finished quest with two rewards is chosen
// from animated slots, the progress line and reward rows follow the quest, and the journal lists
// started and finished quests with one selected.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "stats/tests/StatTestScene.h"
#include "ui/screens/inventory/InventoryRules.h"
#include "ui/screens/inventory/UIItemDescription.h"
#include "ui/screens/dialogs/UIQuestDescription.h"
#include "ui/screens/dialogs/UIQuestWindow.h"
#include "world/QuestManager.h"

namespace game {
namespace {

using Quest = QuestManager::Quest;

// A quest of the manager in that state with one or two reward items; a finished one has its
// objective done.
Quest& AddQuest(QuestManager& quests, QuestId id, QuestState state, bool twoRewards) {
  Quest quest;
  quest.id = id;
  quest.state = state;
  // The state alone would leave the progress where a new quest has it, so a finished quest is
  // lifted to its end value here. A completed one is not: a test that adds one sets its progress
  // itself.
  if (state == QuestState::FINISHED) quest.currentProgress = quest.endProgress;
  quest.rewarditemId1 = QuestItemId::QUEST_02_ITEM_1;
  if (twoRewards) quest.rewarditemId2 = QuestItemId::QUEST_02_ITEM_2;
  quests.quests.push_back(quest);
  // push_back stored a copy, so the reward items are generated on the element in the list and not
  // on the local quest. The returned reference holds only until the list reallocates or is
  // cleared.
  Quest& added = quests.quests.back();
  added.LoadOrGenerateRewardItems({});
  return added;
}

// A hero, a quest manager and a bare window that has just a confirm button and a title. No
// description is wired, so the tests see the window's own rules without any reward slots. The
// scene is declared first because the hero and the manager are created from it during member
// initialisation.
struct QuestWindowScene {
  test::StatScene scene;
  WardenCharacter& hero = scene.AddHero<WardenCharacter>();
  QuestManager& quests = scene.rt.CreateObject("QuestManager").AddComponent<QuestManager>();
  UIQuestWindow* window = nullptr;
  engine::ui::Button* confirm = nullptr;
  engine::ui::Text* header = nullptr;

  QuestWindowScene() {
    engine::SceneObject& o = scene.rt.CreateObject("Quest window");
    // Inactive while the window is added and wired, so that it is not enabled with its button and
    // title still unset.
    o.SetActive(false);
    window = &o.AddComponent<UIQuestWindow>();
    confirm = &scene.rt.CreateObject("Confirm").AddComponent<engine::ui::Button>();
    header = &scene.rt.CreateObject("Title").AddComponent<engine::ui::Text>();
    window->confirmButton = confirm;
    window->headerText2 = header;
    scene.rt.StepFrames(1, 0.1f);
  }
  // Every quest added here gets the same id and the window is opened by id, so a test adds just
  // one per scene. The list is not reserved either: a second quest could move the first and leave
  // its reference dangling.
  Quest& Add(QuestState state, bool twoRewards) {
    return AddQuest(quests, QuestId::QUEST_02_ACT1_DIFFERENT_WAY_OUT, state, twoRewards);
  }
  // The hero holds the item in the inventory or the loot list.
  bool Holds(const PlayerEquipment::ItemPtr& item) const {
    const auto& loot = hero.equipment->lootedItems;
    // The null check comes first because the type is read through the pointer, and a reward that
    // was never generated counts as not held. The comparison is by pointer, so another item of the
    // same type does not pass for the reward.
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
  // Called directly and not through the greyed button, so it is the method itself that has to
  // refuse.
  w.window->ConfirmQuest();
  EXPECT_TRUE(quest.IsFinished()) << "confirm is refused while the choice is pending";

  // With no slots in this scene the test does their part: it records the chosen id on the quest
  // first, then tells the window that a choice was made.
  quest.itemIdSelected = QuestItemId::QUEST_02_ITEM_2;
  w.window->OnItemSelected();
  EXPECT_TRUE(w.confirm->interactable);
  w.window->ConfirmQuest();
  EXPECT_TRUE(quest.IsCompleted());
  EXPECT_TRUE(w.Holds(quest.rewardItem2));
  // The reward left behind must be in neither the loot nor the inventory, otherwise the hero would
  // get both.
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
    // A fresh scene, because both cases use the same quest id and the first one has already
    // changed the hero's items.
    QuestWindowScene w;
    Quest& quest = w.Add(QuestState::AVAILABLE, true);
    w.window->SelectQuestAndShow(quest.id);
    // This quest has two rewards as well, yet confirm is open: the choice holds back the handing
    // in of a quest, not its start.
    EXPECT_TRUE(w.confirm->interactable);
    EXPECT_EQ(w.header->text, "quest_panel__title__new_quest");
    w.window->ConfirmQuest();
    EXPECT_TRUE(quest.IsStarted());
    EXPECT_EQ(w.quests.activeQuestId, quest.id);
  }
}

// The description panel built by hand, with its texts, hints, two slots for rewards to take now
// and two for future ones. The tests attach a window or a journal to it. The raw pointers refer to
// objects created in the scene's runtime, so they are of use only while this struct lives.
struct QuestScreens {
  test::StatScene scene;
  WardenCharacter& hero = scene.AddHero<WardenCharacter>();
  QuestManager& quests = scene.rt.CreateObject("QuestManager").AddComponent<QuestManager>();
  UIQuestDescription* description = nullptr;
  UIItemDescription* itemDescription = nullptr;
  engine::SceneObject *rewards = nullptr, *future = nullptr, *choose = nullptr, *willChoose = nullptr,
                      *willGetOne = nullptr;

  engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& o = scene.rt.CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    return o;
  }
  engine::ui::Text& Text(engine::SceneObject& parent, const std::string& name) {
    return Child(parent, name).AddComponent<engine::ui::Text>();
  }
  // Reads the description member, so the constructor may call this only once that is set; earlier,
  // the slot would get a null parent.
  UIQuestItemSlot& Slot(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& o = Child(parent, name);
    UIQuestItemSlot& slot = o.AddComponent<UIQuestItemSlot>();
    slot.parentDescription = description;
    slot.icon = &Child(o, "Icon").AddComponent<engine::ui::Image>();
    slot.iconBorder = &Child(o, "Border").AddComponent<engine::ui::Image>();
    slot.selectionBorder = &Child(o, "Selection").AddComponent<engine::ui::Image>();
    // The text and the animator share one object, so the colour and the animation that the tests
    // read belong to the same name.
    engine::SceneObject& name_ = Child(o, "Name");
    slot.itemName = &name_.AddComponent<engine::ui::Text>();
    slot.itemNameAnimator = &name_.AddComponent<engine::Animator>();
    return slot;
  }
  QuestScreens() {
    // While the list stays within this capacity push_back does not reallocate. The largest test
    // adds four quests.
    quests.quests.reserve(8);  // the tests hold references to the quests they add
    engine::SceneObject& root = scene.rt.CreateObject("Description");
    description = &root.AddComponent<UIQuestDescription>();
    description->canShowRewards = true;
    description->title = &Text(root, "Title");
    description->description = &Text(root, "Text");
    description->descriptionCompleted = &Text(root, "Completed");
    description->objectivesProgress = &Text(root, "Progress");
    // Experience and money each sit in a row of their own because a row is hidden through the
    // text's parent. Directly under the root, hiding the money would take the whole description
    // with it.
    description->experience = &Text(Child(root, "ExperienceRow"), "Experience");
    description->money = &Text(Child(root, "MoneyRow"), "Money");
    choose = &Child(root, "Choose");
    willChoose = &Child(root, "WillChoose");
    willGetOne = &Child(root, "WillGetOne");
    description->chooseReward = choose;
    description->willChooseReward = willChoose;
    description->willGetOneReward = willGetOne;
    rewards = &Child(root, "Rewards");
    future = &Child(root, "FutureRewards");
    description->rewardsParent = rewards;
    description->futureRewardsParent = future;
    description->itemReward1 = &Slot(*rewards, "Reward1");
    description->itemReward2 = &Slot(*rewards, "Reward2");
    description->futureItemReward1 = &Slot(*future, "Future1");
    description->futureItemReward2 = &Slot(*future, "Future2");
    engine::SceneObject& item = scene.rt.CreateObject("ItemDescription");
    itemDescription = &item.AddComponent<UIItemDescription>();
    // Off from the start, so finding it active later proves that a click opened it.
    item.SetActive(false);
    description->itemDescription = itemDescription;
  }
  // The title carries the id so that journal rows can be told apart. Money is left unset, which
  // keeps its row hidden until a test fills it in.
  Quest& Add(QuestId id, QuestState state, bool twoRewards) {
    Quest& quest = AddQuest(quests, id, state, twoRewards);
    quest.title = "Quest " + std::to_string(static_cast<int>(id));
    quest.objectiveKey = "objective";
    quest.experienceReward = 150;
    return quest;
  }
  // Reads the animator component's own switch, not whether its object is active.
  static bool Animated(const UIQuestItemSlot& slot) { return slot.itemNameAnimator->enabled(); }
  static engine::Color Name(const UIQuestItemSlot& slot) { return slot.itemName->color; }
};

// Follows the choice through both parts: a slot writes it to the quest and the window's confirm
// button opens in response. Nothing here calls OnItemSelected by hand.
TEST(QuestDescription, AFinishedQuestWithTwoRewardsIsChosenFromAnimatedSlotsBeforeConfirm) {
  QuestScreens s;
  Quest& quest = s.Add(QuestId::QUEST_02_ACT1_DIFFERENT_WAY_OUT, QuestState::FINISHED, true);
  engine::SceneObject& o = s.scene.rt.CreateObject("Quest window");
  o.SetActive(false);
  UIQuestWindow& window = o.AddComponent<UIQuestWindow>();
  window.description = s.description;
  auto& confirm = s.scene.rt.CreateObject("Confirm").AddComponent<engine::ui::Button>();
  window.confirmButton = &confirm;
  s.scene.rt.StepFrames(1, 0.1f);
  window.SelectQuestAndShow(quest.id);

  EXPECT_FALSE(confirm.interactable);
  EXPECT_TRUE(s.rewards->activeSelf());
  EXPECT_FALSE(s.future->activeSelf());
  EXPECT_TRUE(s.choose->activeSelf());
  EXPECT_FALSE(s.willChoose->activeSelf());
  EXPECT_FALSE(s.willGetOne->activeSelf());
  UIQuestItemSlot& first = *s.description->itemReward1;
  UIQuestItemSlot& second = *s.description->itemReward2;
  EXPECT_TRUE(first.interactable && second.interactable);
  EXPECT_TRUE(QuestScreens::Animated(first) && QuestScreens::Animated(second));
  // The slots for future rewards stay shut even while a choice is pending; only the pair under the
  // active parent can be chosen from.
  EXPECT_FALSE(s.description->futureItemReward1->interactable);
  EXPECT_EQ(first.item, quest.rewardItem1);
  // The text is made of progress and end value, the objective and a completion mark. The two keys
  // appear in it as they are, untranslated.
  EXPECT_EQ(s.description->objectivesProgress->text, "1/1 objective (quest_panel__progress_complete)");
  // The four leading spaces are part of the text, and the comparison is exact.
  EXPECT_EQ(s.description->experience->text, "    150");
  EXPECT_FALSE(s.description->money->sceneObject().transform().parent()->sceneObject().activeSelf());

  // The click on the second reward shows its item and chooses it; confirm opens.
  auto& target = s.scene.rt.CreateObject("Click").AddComponent<UIQuestItemSelectableSlot>();
  // The click target is a component apart from the slot and acts on the one it is pointed at, here
  // the second.
  target.questItemSlot = &second;
  target.ShowItemDescriptionAndSelect();
  EXPECT_TRUE(s.itemDescription->sceneObject().activeSelf());
  EXPECT_EQ(s.itemDescription->selectedItem, quest.rewardItem2);
  EXPECT_EQ(quest.itemIdSelected, QuestItemId::QUEST_02_ITEM_2);
  EXPECT_TRUE(second.SelectionBorderShown());
  EXPECT_EQ(QuestScreens::Name(second), inventory::HexColor(UIQuestItemSlot::SELECTED_NAME_COLOR));
  // Both names stop animating after one choice, not just the chosen one.
  EXPECT_FALSE(QuestScreens::Animated(first) || QuestScreens::Animated(second));
  EXPECT_TRUE(confirm.interactable);

  // Choosing the first one takes the choice back from the second.
  first.SelectItem();
  EXPECT_FALSE(second.SelectionBorderShown());
  EXPECT_EQ(QuestScreens::Name(second), inventory::HexColor(UIQuestItemSlot::NAME_COLOR));
  EXPECT_EQ(quest.itemIdSelected, QuestItemId::QUEST_02_ITEM_1);
  target.ShowItemDescriptionAndSelect();  // shown for this slot: hidden again
  // The panel was opened for the second slot, and selecting the first directly did not retarget
  // it. This second click on the same target therefore closes it.
  EXPECT_FALSE(s.itemDescription->sceneObject().activeSelf());
  // Hiding the description does not cancel the selecting half of the click: the choice moves from
  // item 1 back to item 2.
  EXPECT_EQ(quest.itemIdSelected, QuestItemId::QUEST_02_ITEM_2);
  window.ConfirmQuest();
  EXPECT_TRUE(quest.IsCompleted());
}

TEST(QuestDescription, HintsAndRewardRowsFollowTheQuest) {
  // The three hint flags are the expected states of the hint objects. The last flag tells which
  // reward parent is on, and the other parent must be its opposite.
  struct Case {
    QuestState state;
    bool twoRewards;
    bool choose, willChoose, willGetOne, rewardsNow;
  };
  // No row expects the hint to choose now: a finished quest with two rewards is covered by the
  // test above. A started one only announces the choice, and a completed one gives no hint,
  // whether it had one reward or two.
  for (const Case& c : {Case{QuestState::STARTED, true, false, true, false, false},
                        Case{QuestState::FINISHED, false, false, false, true, true},
                        Case{QuestState::COMPLETED, false, false, false, false, true},
                        Case{QuestState::COMPLETED, true, false, false, false, true}}) {
    QuestScreens s;
    Quest& quest = s.Add(QuestId::QUEST_03_ACT1_JUSTIFIED_REVENGE, c.state, c.twoRewards);
    // The helper fills in the progress for finished quests only, so a completed one is brought to
    // its end value here.
    if (c.state == QuestState::COMPLETED) quest.currentProgress = quest.endProgress;
    quest.receiveMoney = true;
    quest.moneyReward = 70;
    s.description->SelectQuest(&quest);
    // Names the failing row by the number of its state and its reward count, as the checks below
    // are shared by all four.
    const std::string label = std::to_string(static_cast<int>(c.state)) + (c.twoRewards ? " two" : " one");
    EXPECT_EQ(s.choose->activeSelf(), c.choose) << label;
    EXPECT_EQ(s.willChoose->activeSelf(), c.willChoose) << label;
    EXPECT_EQ(s.willGetOne->activeSelf(), c.willGetOne) << label;
    EXPECT_EQ(s.rewards->activeSelf(), c.rewardsNow) << label;
    EXPECT_EQ(s.future->activeSelf(), !c.rewardsNow) << label;
    EXPECT_EQ(s.description->descriptionCompleted->sceneObject().activeSelf(), c.state != QuestState::STARTED) << label;
    EXPECT_EQ(s.description->money->text, "    70") << label;
    EXPECT_TRUE(s.description->money->sceneObject().transform().parent()->sceneObject().activeSelf()) << label;
    // This reads the slot's own switch and not its parent's, so the check also holds for the
    // started quest, whose current rewards are hidden as a whole.
    EXPECT_EQ(s.description->itemReward2->sceneObject().activeSelf(), c.twoRewards) << label;
    // No row waits for a choice, so the name must not be animated.
    EXPECT_FALSE(QuestScreens::Animated(*s.description->itemReward1)) << label;
  }
}

TEST(QuestJournal, ListsStartedAndFinishedQuestsAndSelectsTheTrackedOrTheFirst) {
  QuestScreens s;
  // Added first on purpose: an available quest is not listed, so the first row must be the started
  // one although it comes second in the manager.
  s.Add(QuestId::QUEST_02_ACT1_DIFFERENT_WAY_OUT, QuestState::AVAILABLE, false);
  Quest& started = s.Add(QuestId::QUEST_03_ACT1_JUSTIFIED_REVENGE, QuestState::STARTED, false);
  Quest& finished = s.Add(QuestId::QUEST_04_ACT2_DWARVEN_SECRET, QuestState::FINISHED, true);
  engine::SceneObject& page = s.scene.rt.CreateObject("Journal");
  // Kept inactive until everything is wired, so the first listing happens when the page is
  // switched on below and not while its fields are still empty.
  page.SetActive(false);
  UIQuestList& journal = page.AddComponent<UIQuestList>();
  journal.questListRoot = &s.Child(page, "Rows").AddComponent<engine::ui::RectTransform>();
  journal.questDescription = s.description;
  journal.questsButton = &s.Child(page, "QuestsButton");
  for (UIQuestItemSlot* slot : {s.description->itemReward1.Get(), s.description->itemReward2.Get()})
    slot->parentList = &journal;

  page.SetActive(true);  // nothing tracked: the first listed is selected and becomes tracked
  const auto rows = journal.questListRoot->transform().children();
  // Stops the test before the rows are indexed. The row pointers taken next belong to this
  // listing; after the page is opened again the test fetches its rows afresh.
  ASSERT_EQ(rows.size(), 2u);
  auto* firstRow = rows[0]->sceneObject().GetComponent<UIQuestListSlot>();
  auto* secondRow = rows[1]->sceneObject().GetComponent<UIQuestListSlot>();
  EXPECT_EQ(firstRow->questName->text, started.title);
  EXPECT_EQ(secondRow->questName->text, finished.title);
  // The selection shows in three places that must agree: the journal's last slot, the manager's
  // tracked quest and the description.
  EXPECT_EQ(journal.lastSelectedSlot.Get(), firstRow);
  EXPECT_EQ(s.quests.activeQuestId, started.id);
  EXPECT_EQ(s.description->selectedQuest, started.id);
  EXPECT_TRUE(firstRow->selectionBorder->sceneObject().activeSelf());

  // A row's click shows its quest; a finished quest is shown but not tracked.
  secondRow->selectableSlot->Click();
  // Here the shown and the tracked quest part: the description moves on to the finished quest
  // while the manager keeps the started one.
  EXPECT_EQ(s.description->selectedQuest, finished.id);
  EXPECT_FALSE(firstRow->selectionBorder->sceneObject().activeSelf());
  EXPECT_EQ(s.quests.activeQuestId, started.id);

  // A reward's item description open: reopening hides it and shows the list again.
  auto& reward = s.scene.rt.CreateObject("Click").AddComponent<UIQuestItemSelectableSlot>();
  reward.questItemSlot = s.description->itemReward2.Get();
  reward.ShowItemDescriptionAndSelect();
  EXPECT_TRUE(s.itemDescription->sceneObject().activeSelf());
  EXPECT_TRUE(journal.questsButton->activeSelf());
  page.SetActive(false);
  // Tracks the second row while the page is closed. Falling back to the first row on opening would
  // then show the wrong quest and fail the check below.
  s.quests.activeQuestId = finished.id;
  page.SetActive(true);
  EXPECT_FALSE(s.itemDescription->sceneObject().activeSelf());
  EXPECT_FALSE(journal.questsButton->activeSelf());
  // Still two rows: opening again replaces the old ones, where appending would give four.
  ASSERT_EQ(journal.questListRoot->transform().childCount(), 2);
  EXPECT_EQ(s.description->selectedQuest, finished.id);  // the tracked one, though second

  // Coming into view again lists what changed while it was covered, with the hero found anew.
  Quest& later = s.Add(QuestId::QUEST_05_ACT2_GOBLINS_HIDEOUT, QuestState::STARTED, false);
  // Dropping the known hero proves that the call below looks him up again.
  journal.player = nullptr;
  // Called by hand because this page has no canvas; the next test reaches the same refresh by
  // switching one.
  journal.OnBecameVisible();
  EXPECT_EQ(journal.player.Get(), &s.hero);
  ASSERT_EQ(journal.questListRoot->transform().childCount(), 3);
  // The new quest was added last and is listed last, so the rows keep the order of the manager's
  // list.
  EXPECT_EQ(journal.questListRoot->transform().children()[2]->sceneObject().GetComponent<UIQuestListSlot>()->quest,
            later.id);
  EXPECT_EQ(s.description->selectedQuest, finished.id);  // the tracked one stays selected

  // This destroys the quests themselves: the references taken above must not be read from here on.
  s.quests.quests.clear();
  journal.RefreshList();
  EXPECT_EQ(journal.questListRoot->transform().childCount(), 0);
  // An empty list clears the description's selection too, so it does not go on naming a quest that
  // is gone.
  EXPECT_EQ(s.description->selectedQuest, QuestId::NONE);
}

// As on the sheet: the journal's page is enabled first and its canvas comes up frames later.
TEST(QuestJournal, ListsWhatChangedWhileCoveredOnceItsCanvasComesUp) {
  QuestScreens s;
  Quest& started = s.Add(QuestId::QUEST_03_ACT1_JUSTIFIED_REVENGE, QuestState::STARTED, false);
  engine::SceneObject& page = s.scene.rt.CreateObject("QuestTabContent");
  page.SetActive(false);
  // The canvas sits on the same object as the journal, so it can be switched off while the page
  // itself stays active.
  engine::ui::Canvas& canvas = page.AddComponent<engine::ui::Canvas>();
  UIQuestList& journal = page.AddComponent<UIQuestList>();
  journal.questListRoot = &s.Child(page, "Rows").AddComponent<engine::ui::RectTransform>();
  journal.questDescription = s.description;
  journal.questsButton = &s.Child(page, "QuestsButton");
  // Counts anew at each call, because the rows change during the test.
  const auto rowCount = [&journal] { return journal.questListRoot->transform().childCount(); };

  page.SetActive(true);
  ASSERT_EQ(rowCount(), 1);
  // Only the canvas goes down. The page is not disabled, so switching it on again cannot be what
  // refreshes the list later.
  canvas.SetEnabled(false);  // covered by another tab
  s.scene.rt.StepFrames(2, 0.1f);
  Quest& later = s.Add(QuestId::QUEST_05_ACT2_GOBLINS_HIDEOUT, QuestState::STARTED, false);
  journal.player = nullptr;
  // Frames run with the new quest already added and the canvas still down, which gives a wrong
  // early listing the chance to show.
  s.scene.rt.StepFrames(2, 0.1f);
  EXPECT_EQ(rowCount(), 1) << "listed while not drawn";

  canvas.SetEnabled(true);
  // One drawn frame must be enough to bring in the waiting quest and find the hero again.
  s.scene.rt.StepFrames(1, 0.1f);
  ASSERT_EQ(rowCount(), 2);
  EXPECT_EQ(journal.player.Get(), &s.hero);
  EXPECT_EQ(journal.questListRoot->transform().children()[1]->sceneObject().GetComponent<UIQuestListSlot>()->quest,
            later.id);
  EXPECT_EQ(s.description->selectedQuest, started.id);  // the tracked one stays selected

  // Staying on screen lists nothing again; a page closed and opened again with its canvas up does.
  s.Add(QuestId::QUEST_04_ACT2_DWARVEN_SECRET, QuestState::FINISHED, true);
  s.scene.rt.StepFrames(2, 0.1f);
  // The third quest came while the page was in view, so two rows remain although the manager now
  // holds three quests.
  EXPECT_EQ(rowCount(), 2);
  page.SetActive(false);
  // The canvas stayed enabled throughout, so this time it is the page's own switching that must
  // lead to a new listing, and the count goes from two to three.
  page.SetActive(true);
  s.scene.rt.StepFrames(1, 0.1f);
  EXPECT_EQ(rowCount(), 3);
}

// The window as the game lays it out: a reward is chosen by clicking its slot (a submit under the
// focus clicks it too), and only then does confirm hand the quest in with that reward.
TEST(QuestWindow, ClickingARewardSlotOfTheLaidOutWindowChoosesItForConfirm) {
  QuestWindowScene w;
  // Builds a complete window with its own description, slots and button. The bare window of the
  // scene is not used in this test.
  UIQuestWindow& window = AddQuestWindow(w.scene.rt.CreateObject("Canvas"));
  w.scene.rt.StepFrames(1, 0.1f);
  Quest& quest = w.Add(QuestState::FINISHED, true);
  window.SelectQuestAndShow(quest.id);
  w.scene.rt.StepFrames(1, 0.1f);
  UIQuestItemSlot& second = *window.description->itemReward2;
  ASSERT_TRUE(second.interactable);
  EXPECT_FALSE(window.confirmButton->interactable);
  // Goes through the button, where the first test called the method, so here the greyed button has
  // to swallow the click.
  window.confirmButton->Click();
  EXPECT_TRUE(quest.IsFinished()) << "confirm is shut while the choice is pending";
  second.Click();
  // One click on the slot is the whole choice: it records the id, marks the slot and opens
  // confirm, with no further call from the test.
  EXPECT_EQ(quest.itemIdSelected, QuestItemId::QUEST_02_ITEM_2);
  EXPECT_TRUE(second.SelectionBorderShown());
  ASSERT_TRUE(window.confirmButton->interactable);
  window.confirmButton->Click();
  EXPECT_TRUE(quest.IsCompleted());
  EXPECT_TRUE(w.Holds(quest.rewardItem2));
  EXPECT_FALSE(w.Holds(quest.rewardItem1));
}

}  // namespace
}  // namespace game
