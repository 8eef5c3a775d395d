#pragma once
// The HUD's quest button and the tip relay. `QuestPanelScript` shows the active quest's progress
// ("2/5"), announces quest starts, updates and finishes on the quest message panel and shows or
// hides the active quest's text when tapped; once the level is completed every quest event
// clears and hides it. `TipPanelScript` puts every tutorial tip that is shown on the tip panel.
#include <string>

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

namespace game {

class InfoPanelScript;
class QuestManager;
class TipManager;
struct Quest;
struct QuestEventArgs;

class QuestPanelScript : public engine::Component {
 public:
  static constexpr float NEXT_QUEST_DELAY_SECONDS = 3.5f;

  engine::Ref<engine::ui::Text> buttonProgressText;
  engine::Ref<engine::SceneObject> buttonObject;
  // The quest shown; owned by the quest manager's list.
  Quest* activeQuest = nullptr;

  // The level is completed or finished: the tracker cancels a pending pick, forgets its quest,
  // hides the quest message and the button.
  bool BlockQuestPanelUpdate();
  void SetNextActiveQuest();
  void ReloadPanel(Quest* newQuest);
  // Bound to the quest button.
  void ToggleTextVisibility();

  void OnQuestStarted(Quest* sender, const QuestEventArgs& args);
  void OnQuestUpdated(Quest* sender, const QuestEventArgs& args);
  void OnQuestCompleted(Quest* sender, const QuestEventArgs& args);
  void OnActiveQuestChange(QuestManager* sender, const QuestEventArgs& args);
  void OnLastTextHide();

  static std::string ProgressText(const Quest& quest);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowButton(bool shown);
  engine::Ref<QuestManager> quests_;
  engine::Ref<InfoPanelScript> panel_;  // the quest message panel, whose emptying picks anew
};

class TipPanelScript : public engine::Component {
 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<TipManager> tips_;
};

// The HUD's quest tracker under `hud`: the quest button, hidden until a quest is tracked, whose
// press shows or hides the tracked quest's text, with its progress label; and the tip relay.
QuestPanelScript& AddQuestTracker(engine::SceneObject& hud);

}  // namespace game
