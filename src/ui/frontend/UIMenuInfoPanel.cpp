/*
 * Keeps one message up at a time: showing a message stops the earlier timer before storing the new
 * text, so an old timer can't clear a newer message. The timer ends in HideText, which can also be
 * called directly.
 */
#include "ui/frontend/UIMenuInfoPanel.h"

#include "engine/core/SceneObject.h"
#include "ui/screens/hud/InfoPanelScript.h"

namespace game {

void UIMenuInfoPanel::ShowInfoMessageKey(const std::string& key, float seconds, const TextArgs& arguments) {
  if (InfoPanelScript::Silenced()) return;
  StopRoutine(hideRoutine_);
  shownText_ = TomeLocalization::GetTranslationText(key, arguments);
  displaying_ = true;
  if (auto* label = textLabel.Get()) label->text = shownText_;
  if (auto* panel = panelObject.Get()) panel->SetActive(true);
  // While this object is inactive no timer starts, and the message stays until HideText or the
  // next message.
  if (sceneObject().activeInHierarchy()) hideRoutine_ = StartRoutine(HideAfter(seconds));
}

engine::Routine UIMenuInfoPanel::HideAfter(float seconds) {
  co_await engine::WaitForSecondsRealtime(seconds);
  HideText();
}

void UIMenuInfoPanel::HideText() {
  shownText_.clear();
  displaying_ = false;
  if (auto* label = textLabel.Get()) label->text.clear();
  if (auto* panel = panelObject.Get()) panel->SetActive(false);
}

bool UIMenuInfoPanel::IsDisplayingMessage(const std::string& text) const {
  return displaying_ && (text.empty() || shownText_.find(text) != std::string::npos);
}

}  // namespace game
