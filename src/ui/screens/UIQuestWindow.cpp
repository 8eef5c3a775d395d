/*
 * Finds the selected quest anew by its id on each call and sets the title and confirm button from
 * its state. Confirming starts an available quest or completes a finished one, then hides the
 * window.
 */
#include "ui/screens/UIQuestWindow.h"

#include "foundation/TomeLocalization.h"
#include "ui/screens/GuiManager.h"
#include "world/TipManager.h"

namespace game {

QuestManager::Quest* UIQuestWindow::SelectedQuest() const {
  return QuestManager::IsInstanceSet() ? QuestManager::Instance().GetQuest(selectedQuestId) : nullptr;
}

void UIQuestWindow::SetTitle(const std::string& title) {
  for (engine::ui::Text* header : {headerText1.Get(), headerText2.Get(), headerText3.Get()})
    if (header) header->text = title;
}

void UIQuestWindow::RefreshButton() {
  const QuestManager::Quest* quest = SelectedQuest();
  if (!quest) return;
  // A reward still to be chosen locks the button; ConfirmQuest tests the same condition, so
  // calling it directly does nothing either.
  if (engine::ui::Button* confirm = confirmButton.Get()) confirm->interactable = !quest->NeedsRewardSelection();
  if (quest->IsAvailable())
    SetTitle(TomeLocalization::GetTranslationText("quest_panel__title__new_quest"));
  else if (quest->IsFinished())
    SetTitle(TomeLocalization::GetTranslationText("quest_panel__title__complete_quest"));
  else
    SetTitle("");
}

void UIQuestWindow::ConfirmQuest() {
  QuestManager::Quest* quest = SelectedQuest();
  if (!quest || quest->NeedsRewardSelection()) return;
  if (quest->IsAvailable()) {
    if (TipManager* tips = TipManager::InstanceIfSet()) tips->CompleteTip(TipId::CITY__TAKE_QUEST);
    quest->StartQuest();
  } else if (quest->IsFinished()) {
    quest->CompleteQuest();
  }
  // Also reached by a quest neither available nor finished, for which confirming just closes the
  // window.
  if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->HideQuestWindow();
}

}  // namespace game
