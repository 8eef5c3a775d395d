#pragma once
// The quest dialog of the quest givers: one quest with a confirm button that accepts an available
// quest or hands in a finished one, once a reward is chosen where the quest offers two.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "types/QuestId.h"
#include "world/QuestManager.h"

namespace game {

class UIQuestDescription;

class UIQuestWindow : public engine::Component {
 public:
  engine::Ref<UIQuestDescription> description;  // may be absent
  engine::Ref<engine::ui::Button> confirmButton;
  engine::Ref<engine::ui::Text> headerText1, headerText2, headerText3;
  QuestId selectedQuestId = QuestId::NONE;
  int shownCount = 0;
  // Selects the quest, then shows the window, so the refresh of its showing reads this quest.
  void SelectQuestAndShow(QuestId questId);
  void Hide() { sceneObject().SetActive(false); }
  bool IsShown() const { return sceneObject().activeSelf(); }

  QuestManager::Quest* SelectedQuest() const;
  // Confirm is held back while a finished quest waits for its reward choice.
  void RefreshButton();
  void ConfirmQuest();
  // A reward slot was chosen.
  void OnItemSelected() { RefreshButton(); }
  void SetTitle(const std::string& title);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::EventToken itemSelectedToken_ = 0;
  bool listening_ = false;
};

// The quest givers' dialog under `parent`, hidden: the three header lines, the quest description
// with its rewards and the item description a reward opens, confirm and close.
UIQuestWindow& AddQuestWindow(engine::SceneObject& parent);

}  // namespace game
