/*
 * Applies a toggle's value to its page, image and label: Awake registers ApplyState for later
 * changes, and a missing target is skipped.
 */
#include "ui/framework/UITab.h"

#include "engine/core/SceneObject.h"

namespace game {

void UITab::Awake() {
  onValueChanged.Add([this](bool on) { ApplyState(on); }, this);
}

void UITab::ApplyState(bool on) {
  if (engine::SceneObject* content = m_TargetContent.Get())
    if (content->activeSelf() != on) content->SetActive(on);
  if (auto* image = m_ImageTarget.Get()) image->color = on ? m_ImageColorOn : m_ImageColorOff;
  if (auto* text = m_TextTarget.Get()) text->color = on ? m_TextColorOn : m_TextColorOff;
}

void UITab::AddLeftSelectable(engine::ui::Selectable* selectable, bool front) {
  // Order is priority: a neighbour put in front is tried before the ones already listed.
  if (front) LeftSelectables.insert(LeftSelectables.begin(), engine::Ref<engine::ui::Selectable>(selectable));
  else LeftSelectables.emplace_back(selectable);
}

}  // namespace game
