/*
 * Shows one quest in a window where the player starts it or, when it is finished, completes it.
 * SelectQuestAndShow stores the quest id and fills the description before it activates the object;
 * OnEnable then subscribes to reward picks and sets the title and the confirm button, and
 * OnDisable drops the subscription. The quest is looked up by its id at each use. Both buttons
 * close the window through GuiManager, the confirm button after acting on the quest.
 */
#include "ui/screens/dialogs/UIQuestWindow.h"

#include "engine/draw/CanvasOrder.h"
#include "engine/ui/Image.h"
#include "foundation/TomeLocalization.h"
#include "player/InputManager.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/inventory/InventoryRules.h"
#include "ui/framework/LayoutHelpers.h"
#include "ui/framework/ScreenRects.h"
#include "ui/screens/inventory/UIItemDescription.h"
#include "ui/screens/dialogs/UIQuestDescription.h"
#include "world/TipManager.h"

namespace game {

// The id is set first because both the description and RefreshButton find the quest through it. A
// reward restored while the description fills may raise onItemSelected before OnEnable has
// subscribed; OnEnable's own RefreshButton call covers that.
void UIQuestWindow::SelectQuestAndShow(QuestId questId) {
  selectedQuestId = questId;
  ++shownCount;
  if (UIQuestDescription* shown = description.Get()) shown->SelectQuest(SelectedQuest());
  sceneObject().SetActive(true);
}

void UIQuestWindow::OnEnable() {
  InputManager::EnableUIControllerMap(false);
  if (UIQuestDescription* shown = description.Get()) {
    engine::Ref<UIQuestWindow> self(this);
    itemSelectedToken_ = shown->onItemSelected.Add([self] {
      if (UIQuestWindow* window = self.Get()) window->OnItemSelected();
    });
    // Records that the token is valid; with no description there was no subscription and OnDisable
    // must not remove one.
    listening_ = true;
  }
  RefreshButton();
  inventory::PlaySound("INVENTORY_NEXT");
}

void UIQuestWindow::OnDisable() {
  // Without the removal, each reopening would add another handler and one pick would be handled
  // several times.
  if (UIQuestDescription* shown = description.Get(); shown && listening_) shown->onItemSelected.Remove(itemSelectedToken_);
  listening_ = false;
  InputManager::EnableCombatControllerMap(false);
}

QuestManager::Quest* UIQuestWindow::SelectedQuest() const {
  return QuestManager::IsInstanceSet() ? QuestManager::Instance().GetQuest(selectedQuestId) : nullptr;
}

void UIQuestWindow::SetTitle(const std::string& title) {
  for (engine::ui::Text* header : {headerText1.Get(), headerText2.Get(), headerText3.Get()})
    if (header) header->text = title;
}

// Confirming is blocked while a reward still has to be chosen and allowed once it is. With no
// quest found, the title and button stay as they were.
void UIQuestWindow::RefreshButton() {
  const QuestManager::Quest* quest = SelectedQuest();
  if (!quest) return;
  const bool choosing = quest->NeedsRewardSelection();
  if (choosing)
    if (UIQuestDescription* shown = description.Get()) shown->itemsSelectable = true;
  if (engine::ui::Button* confirm = confirmButton.Get()) {
    confirm->interactable = !choosing;
    if (!choosing && UINavigationManager::IsInstanceSet())
      UINavigationManager::Instance().UpdateNavigationAndVisibleElements(confirm, true);
  }
  // A quest that is started but not finished matches neither case and gets an empty title.
  if (quest->IsAvailable())
    SetTitle(TomeLocalization::GetTranslationText("quest_panel__title__new_quest"));
  else if (quest->IsFinished())
    SetTitle(TomeLocalization::GetTranslationText("quest_panel__title__complete_quest"));
  else
    SetTitle("");
}

void UIQuestWindow::ConfirmQuest() {
  QuestManager::Quest* quest = SelectedQuest();
  // Repeats the condition behind the disabled button, so a call that does not come from a click
  // cannot complete a quest before its reward is chosen.
  if (!quest || quest->NeedsRewardSelection()) return;
  if (quest->IsAvailable()) {
    if (TipManager* tips = TipManager::InstanceIfSet()) tips->CompleteTip(TipId::CITY__TAKE_QUEST);
    quest->StartQuest();
  } else if (quest->IsFinished()) {
    quest->CompleteQuest();
  }
  // Reached for every quest past the guard, so confirming one that is merely in progress just
  // closes the window.
  if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->HideQuestWindow();
}

UIQuestWindow& AddQuestWindow(engine::SceneObject& parent) {
  engine::SceneObject& o = layout::Child(parent, "QuestWindow");
  // Starts inactive; SelectQuestAndShow is what opens it, after the quest has been set.
  o.SetActive(false);
  UIQuestWindow& window = o.AddComponent<UIQuestWindow>();
  window.headerText1 = &layout::ChildWith<engine::ui::Text>(o, "Header1");
  window.headerText2 = &layout::ChildWith<engine::ui::Text>(o, "Header2");
  window.headerText3 = &layout::ChildWith<engine::ui::Text>(o, "Header3");
  engine::SceneObject& itemObject = layout::Child(o, "ItemDescription");
  UIItemDescription& item = itemObject.AddComponent<UIItemDescription>();
  itemObject.SetActive(false);
  window.description = &AddQuestDescription(o, &item);
  window.description->canShowRewards = true;
  const engine::Ref<UIQuestWindow> self(&window);
  window.confirmButton = &layout::ChildWith<engine::ui::Button>(o, "ConfirmButton");
  window.confirmButton->onClick.Add([self] {
    if (UIQuestWindow* w = self.Get()) w->ConfirmQuest();
  });
  // Closes without touching the quest, so an offered quest stays on offer.
  layout::ChildWith<engine::ui::Button>(o, "CloseButton").onClick.Add([] {
    if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->HideQuestWindow();
  });
  // A screen of its own over the HUD (under the pause menu): the headers across the top, the
  // quest below them, the reward item's description and the two buttons on the right.
  layout::ScreenCanvas(o);
  if (auto* fit = o.GetComponent<layout::ScreenCanvasFit>()) fit->expand = true;
  engine::draw::MarkUiRoot(o, 2);
  // Its own backdrop, drawn first: the window is a screen of its own, not a dialog on one.
  engine::SceneObject& backdrop = layout::Child(o, "Backdrop");
  // The backdrop is created after the texts and buttons, so it has to be moved to the front of the
  // children or it would cover them.
  backdrop.transform().SetSiblingIndex(0);
  backdrop.AddComponent<engine::ui::Image>().color = {0.08f, 0.09f, 0.12f, 0.94f};
  layout::PlaceAll(o, {{"Backdrop", {280, 72, 1360, 948}},
                       {"Header1", {320, 100, 1280, 56}},
                       {"Header2", {320, 160, 1280, 44}},
                       {"Header3", {320, 208, 1280, 44}},
                       {"ItemDescription", {1240, 260, 360, 500}},
                       {"ConfirmButton", {1240, 790, 360, 96}},
                       {"CloseButton", {1240, 900, 360, 96}}});
  // Spans x from 320 to 1220, which leaves 20 before the right column at 1240, and ends at y =
  // 982, inside the backdrop's lower edge at 1020.
  LayOutQuestDescription(window.description->sceneObject(), {320, 260, 900, 722});
  return window;
}

}  // namespace game
