#pragma once
// The quest dialog of the quest givers. So far it shows the quest it was given (the window's
// object active) and hides; its descriptions and buttons join it with the quest screens.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "types/QuestId.h"

namespace game {

class UIQuestWindow : public engine::Component {
 public:
  QuestId selectedQuestId = QuestId::NONE;
  int shownCount = 0;
  // Selects the quest, then shows the window, so the refresh of its showing reads this quest.
  void SelectQuestAndShow(QuestId questId) {
    selectedQuestId = questId;
    ++shownCount;
    sceneObject().SetActive(true);
  }
  void Hide() { sceneObject().SetActive(false); }
  bool IsShown() const { return sceneObject().activeSelf(); }
};

}  // namespace game
