// The HUD's quest button and the bag button: the quest progress, its messages and its switch to
// the next quest, the block after the level's completion, and the bag's badges, icon and tab.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/CustomItemGenerator.h"
#include "items/ItemManager.h"
#include "session/GameManager.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/hud/QuestPanelScript.h"
#include "ui/screens/hud/UILootIconScript.h"
#include "ui/screens/tests/HudScene.h"
#include "world/QuestManager.h"
#include "world/TipManager.h"

namespace {

using game::Quest;
using game::QuestState;

// Two fixtures build a small runtime by hand and wire the script under test to bare texts, images
// and objects; the tests then make the calls that play would make and read those objects back. On
// the quest side a change goes from a Quest method through the tracker to the button within the
// call, while its message goes to the info panel and may need one more frame to show. On the bag
// side AddLoot and LootAll reach the badges with no frame in between. Time moves only by stepped
// frames, so a delay is counted in frames of 0.1 s.
constexpr float kFrame = hudtest::HeroScene::kFrame;

// Two quests, the first started at 2 of 5 and the second available, and the quest button.
struct QuestScene : hudtest::HeroScene {
  game::QuestManager* quests = nullptr;
  game::InfoPanelScript* panel = nullptr;
  game::QuestPanelScript* tracker = nullptr;
  engine::ui::Text* progress = nullptr;
  engine::SceneObject* button = nullptr;

  // The quests go into the vector before the tracker exists, because activeQuest points into that
  // vector: a later push_back could move the elements and leave the pointer dangling. The closing
  // frame lets the tracker pick its first quest, so a test starts with the button at "2/5".
  QuestScene() {
    quests = &rt.CreateObject("QuestManager").AddComponent<game::QuestManager>();
    panel = &rt.CreateObject("QuestPanel").AddComponent<game::InfoPanelScript>();
    quests->questPanel = panel;
    for (int i = 1; i <= 2; ++i) {
      Quest quest;
      quest.id = static_cast<game::QuestId>(i);
      quest.state = i == 1 ? QuestState::STARTED : QuestState::AVAILABLE;
      quest.currentProgress = i == 1 ? 2 : 0;
      quest.endProgress = i == 1 ? 5 : 3;
      quest.objectiveKey = "objective" + std::to_string(i);
      quests->quests.push_back(quest);
    }
    button = &rt.CreateObject("QuestButton");
    tracker = &rt.CreateObject("QuestTracker").AddComponent<game::QuestPanelScript>();
    tracker->buttonObject = button;
    progress = &rt.CreateObject("Progress").AddComponent<engine::ui::Text>();
    tracker->buttonProgressText = progress;
    Frames(1);
  }
  Quest& First() { return quests->quests[0]; }
  Quest& Second() { return quests->quests[1]; }
  // The message the quest panel shows after a frame; empty when none.
  std::string Shown() {
    // A queued message reaches the panel in the next frame, hence the step before reading.
    // lastMessage outlives its display, so IsDisplayingMessage has to confirm that it is still up.
    Frames(1);
    return panel->IsDisplayingMessage() && panel->lastMessage ? panel->lastMessage->text : std::string();
  }
  // Steps no frame, so call it after Shown(), which brings the message onto the panel.
  float ShownSeconds() const { return panel->lastMessage ? panel->lastMessage->duration : 0.0f; }
};

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

TEST(HudQuestTracker, TheButtonShowsTheActiveQuestsProgressAndAnnouncesItsUpdates) {
  QuestScene scene;
  EXPECT_EQ(scene.tracker->activeQuest, &scene.First());
  EXPECT_TRUE(scene.button->activeSelf());
  EXPECT_EQ(scene.progress->text, "2/5");
  // The count goes from 2 to 3 and the button text follows inside the call; the message needs the
  // frame that Shown() steps.
  ASSERT_TRUE(scene.First().IncreaseProgress());
  EXPECT_EQ(scene.progress->text, "3/5");
  std::string shown = scene.Shown();
  EXPECT_TRUE(Contains(shown, "quest__general__updated")) << shown;
  EXPECT_TRUE(Contains(shown, "objective1")) << shown;
  EXPECT_FLOAT_EQ(scene.ShownSeconds(), 3.0f);  // normal
  // Written to the field directly, so no event goes out; the next increase reaches 5 of 5 and
  // finishes the quest.
  scene.First().currentProgress = 4;
  ASSERT_TRUE(scene.First().IncreaseProgress());  // finished; it replaces the shown message
  // One frame later the 3 s of the "updated" message are far from over. A merely queued "finished"
  // would still be waiting here, so seeing it proves the replacement.
  shown = scene.Shown();
  EXPECT_TRUE(Contains(shown, "quest__general__finished")) << shown;
  EXPECT_FALSE(scene.panel->HasNextMessage());
  EXPECT_EQ(scene.progress->text, "5/5");
}

TEST(HudQuestTracker, AStartedQuestIsAnnouncedForLong) {
  QuestScene scene;
  // The first quest is still started at 2 of 5, yet the newly started one takes over the button at
  // 0 of 3.
  ASSERT_TRUE(scene.Second().StartQuest());
  const std::string shown = scene.Shown();
  EXPECT_TRUE(Contains(shown, "quest__general__started")) << shown;
  EXPECT_TRUE(Contains(shown, "objective2")) << shown;
  EXPECT_FLOAT_EQ(scene.ShownSeconds(), 5.0f);  // long
  EXPECT_EQ(scene.tracker->activeQuest, &scene.Second());
  EXPECT_EQ(scene.progress->text, "0/3");
}

// Completing a quest while another started one exists: asking for the active quest picks the
// other one and announces the change, which the button follows; the delayed pick 3.5 s of play
// later finds the same quest.
TEST(HudQuestTracker, ACompletedQuestGivesWayToTheNextStartedQuest) {
  QuestScene scene;
  // The states are set by hand and raise no event, so the tracker still follows the first quest
  // until CompleteQuest reports the change.
  scene.Second().state = QuestState::STARTED;
  scene.First().currentProgress = 5;
  scene.First().state = QuestState::FINISHED;
  ASSERT_TRUE(scene.First().CompleteQuest());
  EXPECT_EQ(scene.tracker->activeQuest, &scene.Second());
  EXPECT_EQ(scene.progress->text, "0/3");
  EXPECT_TRUE(scene.tracker->IsInvoking("SetNextActiveQuest"));
  // 34 frames are 3.4 s, just short of the delay; the single frame after them makes 3.5 s and runs
  // the pick.
  scene.Frames(34);
  EXPECT_TRUE(scene.tracker->IsInvoking("SetNextActiveQuest"));
  scene.Frames(1);
  EXPECT_FALSE(scene.tracker->IsInvoking("SetNextActiveQuest"));
  EXPECT_EQ(scene.tracker->activeQuest, &scene.Second());
  EXPECT_EQ(scene.progress->text, "0/3");
  EXPECT_TRUE(scene.button->activeSelf());
}

TEST(HudQuestTracker, ACompletedLastQuestHidesTheButton) {
  QuestScene scene;
  scene.First().currentProgress = 5;
  scene.First().state = QuestState::FINISHED;
  // The second quest is merely available, which does not make it a candidate, so nothing is left
  // to track and the button goes off within the call.
  ASSERT_TRUE(scene.First().CompleteQuest());
  EXPECT_FALSE(scene.button->activeSelf());
}

TEST(HudQuestTracker, AfterTheLevelCompleteCallEveryQuestEventHidesTheButtonAndItsMessage) {
  QuestScene scene;
  scene.Second().state = QuestState::STARTED;
  scene.First().currentProgress = 5;
  scene.First().state = QuestState::FINISHED;
  ASSERT_TRUE(scene.First().CompleteQuest());  // a pick is pending
  auto& game = scene.rt.CreateObject("GameManager").AddComponent<game::GameManager>();
  // Set after the first completion, so the tracker already holds a scheduled pick when the next
  // quest event finds the level complete.
  game.completeLevelCalled = true;
  ASSERT_TRUE(scene.Second().IncreaseProgress());
  EXPECT_FALSE(scene.button->activeSelf());
  // Both questions are needed: a message can be on the panel at once or sit in a queue until the
  // next frame, and no frame has been stepped here.
  EXPECT_FALSE(scene.panel->IsDisplayingMessage());
  EXPECT_FALSE(scene.panel->HasNextMessage());
  EXPECT_EQ(scene.tracker->activeQuest, nullptr);
  // 40 frames are 4 s, past the 3.5 s delay. The second quest is still started at 1 of 3, so a
  // pick that did run would have a quest to find.
  scene.Frames(40);  // the pending pick was cancelled
  EXPECT_FALSE(scene.button->activeSelf());
  EXPECT_EQ(scene.tracker->activeQuest, nullptr);
}

TEST(HudQuestTracker, TappingTheButtonHidesAShownMessageAndShowsTheQuestOtherwise) {
  QuestScene scene;
  scene.tracker->ToggleTextVisibility();
  const std::string shown = scene.Shown();
  EXPECT_TRUE(Contains(shown, "quest__general__current_quest")) << shown;
  EXPECT_TRUE(Contains(shown, "objective1")) << shown;
  // Hiding takes effect within the call, with no frame needed; the third toggle then finds an
  // empty panel and shows the quest again.
  scene.tracker->ToggleTextVisibility();
  EXPECT_FALSE(scene.panel->IsDisplayingMessage());
  scene.tracker->ToggleTextVisibility();
  EXPECT_TRUE(Contains(scene.Shown(), "quest__general__current_quest"));
}

// When the quest panel's last message runs out, the tracker picks the active quest again: here
// one that started without an announcement while the button was hidden.
TEST(HudQuestTracker, TheEmptiedQuestPanelPicksTheActiveQuestAgain) {
  QuestScene scene;
  scene.First().currentProgress = 5;
  scene.First().state = QuestState::FINISHED;
  ASSERT_TRUE(scene.First().CompleteQuest());
  ASSERT_FALSE(scene.button->activeSelf());
  // Sent through the manager, this text lands on the same panel as the tracker's own messages, so
  // its end also triggers the new pick.
  scene.quests->ShowMessage("some_quest_news");
  ASSERT_EQ(scene.Shown(), "some_quest_news");
  scene.Second().state = QuestState::STARTED;  // no event
  scene.Frames(29);  // within its 3 s and the hide time
  EXPECT_FALSE(scene.button->activeSelf());
  // 39 frames after it appeared, 3.9 s have passed, which is more than the 3 s of display plus the
  // 0.3 s of hiding.
  scene.Frames(10);
  EXPECT_FALSE(scene.panel->IsDisplayingMessage());
  EXPECT_EQ(scene.tracker->activeQuest, &scene.Second());
  EXPECT_TRUE(scene.button->activeSelf());
  EXPECT_EQ(scene.progress->text, "0/3");
}

TEST(HudTipRelay, EveryShownTipGoesOnTheTipPanel) {
  // Must be declared before the runtime, which takes its path and, being destroyed in reverse
  // order, is gone before the folder.
  engine::testing::ScratchFolder scratch;
  engine::Runtime rt{hudtest::InFolder(scratch.path())};
  auto& tips = rt.CreateObject("TipManager").AddComponent<game::TipManager>();
  auto& panel = rt.CreateObject("TipPanel").AddComponent<game::InfoPanelScript>();
  // The relay is given no panel of its own; this field is the link the test provides between the
  // tips and the panel.
  tips.infoPanel = &panel;
  rt.CreateObject("Relay").AddComponent<game::TipPanelScript>();
  rt.StepFrames(1, kFrame);
  game::TipManager::Tip tip;
  tip.tipKey = "tip__some_tip";
  tips.OnTipShown.Raise(nullptr, {nullptr});  // no tip: nothing
  rt.StepFrames(1, kFrame);
  EXPECT_FALSE(panel.IsDisplayingMessage());
  tips.OnTipShown.Raise(&tip, {&tip});
  rt.StepFrames(1, kFrame);
  // The panel shows one message at a time and this check matches part of a text, so the two checks
  // together show that the header and the tip are in the same message.
  EXPECT_TRUE(panel.IsDisplayingMessage("tip__general__header"));
  EXPECT_TRUE(panel.IsDisplayingMessage("tip__some_tip"));
}

// A hero with an equipment, the item manager's rarity colours and the bag button with its two
// badges, icon and the character-sheet hub.
struct BagScene : hudtest::HeroScene {
  game::ItemManager* items = nullptr;
  game::UISwitchMenu* tabs = nullptr;
  game::UILootIconScript* bag = nullptr;
  engine::SceneObject* badges[2] = {};

  // The hero and its equipment come from the base constructor, so they exist before the bag script
  // does. lootAnimator stays unset here, and the count test loots without one. The final frame
  // brings the button to its empty state: badges off and the inventory icon.
  BagScene() {
    items = &rt.CreateObject("ItemManager").AddComponent<game::ItemManager>();
    items->rareDropColor = engine::Color(0.2f, 0.4f, 1.0f, 1.0f);
    auto& gui = rt.CreateObject("Gui").AddComponent<game::GuiManager>();
    tabs = &rt.CreateObject("Tabs").AddComponent<game::UISwitchMenu>();
    gui.characterTabs = tabs;
    bag = &rt.CreateObject("Bag").AddComponent<game::UILootIconScript>();
    for (int i = 0; i < 2; ++i) {
      badges[i] = &rt.CreateObject("Badge" + std::to_string(i));
      // The badge's own Image carries the rarity colour, and BadgeColour reads it back from there.
      badges[i]->AddComponent<engine::ui::Image>();
    }
    bag->lootCountPanel = badges[0];
    bag->lootCountPane2 = badges[1];
    bag->lootCountText = &rt.CreateObject("Count").AddComponent<engine::ui::Text>();
    bag->lootCountText2 = &rt.CreateObject("Count2").AddComponent<engine::ui::Text>();
    bag->dropImage = &rt.CreateObject("Icon").AddComponent<engine::ui::Image>();
    // Two separate sprite objects, because the tests tell the icons apart by comparing pointers.
    bag->lootIcon = std::make_shared<engine::Sprite>("LootIcon", nullptr, engine::Rect{});
    bag->inventoryIcon = std::make_shared<engine::Sprite>("InventoryIcon", nullptr, engine::Rect{});
    rt.StepFrames(1, kFrame);
  }
  engine::Color BadgeColour(int i) const { return badges[i]->GetComponent<engine::ui::Image>()->color; }
};

TEST(HudBagButton, LootedItemsShowTheirCountInTheBestRaritysColour) {
  BagScene scene;
  EXPECT_FALSE(scene.badges[0]->activeSelf());
  EXPECT_EQ(scene.bag->dropImage->sprite, scene.bag->inventoryIcon);
  using R = game::CustomRarity;
  scene.gear->AddLoot(game::CustomItemGenerator::GenerateSword(R::BASIC));
  scene.gear->AddLoot(game::CustomItemGenerator::GenerateSword(R::COMMON));
  EXPECT_EQ(scene.BadgeColour(0), engine::Color::white());  // only common and basic items
  // One rare sword among three is enough to colour both badges, while the count still covers all
  // three items.
  scene.gear->AddLoot(game::CustomItemGenerator::GenerateSword(R::RARE));
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(scene.badges[i]->activeSelf());
    EXPECT_EQ(scene.BadgeColour(i), scene.items->rareDropColor);
  }
  EXPECT_EQ(scene.bag->lootCountText->text, "3");
  EXPECT_EQ(scene.bag->lootCountText2->text, "3");
  EXPECT_EQ(scene.bag->dropImage->sprite, scene.bag->lootIcon);
}

TEST(HudBagButton, TheBagOpensTheLootTabWithLootAndTheInventoryWithout) {
  BagScene scene;
  auto& animator = scene.rt.CreateObject("LootAnimator").AddComponent<engine::Animator>();
  scene.bag->lootAnimator = &animator;
  // With no loot yet the click goes to the inventory tab. The counters add up over the test, so
  // each later check also shows that the other tab was not opened again.
  scene.bag->InventoryButtonClicked();
  EXPECT_EQ(scene.tabs->inventoryTabShownCount, 1);
  EXPECT_EQ(scene.tabs->lootTabShownCount, 0);
  scene.gear->AddLoot(game::CustomItemGenerator::GenerateSword(game::CustomRarity::COMMON));
  scene.bag->InventoryButtonClicked();
  EXPECT_EQ(scene.tabs->lootTabShownCount, 1);
  EXPECT_EQ(scene.tabs->inventoryTabShownCount, 1);
  // The log covers both clicks and the looting between them, so exactly these two triggers were
  // set in all that time.
  ASSERT_EQ(animator.triggerLog().size(), 2u);
  EXPECT_EQ(animator.triggerLog()[0].name, "Activate");
  EXPECT_EQ(animator.triggerLog()[1].name, "Deactivate");
  // Taking all the loot switches the badge off at once, and the next click opens the inventory
  // again.
  scene.gear->LootAll();
  EXPECT_FALSE(scene.badges[0]->activeSelf());
  scene.bag->InventoryButtonClicked();
  EXPECT_EQ(scene.tabs->inventoryTabShownCount, 2);
}

}  // namespace
