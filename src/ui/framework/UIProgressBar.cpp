/*
 * Keeps a fill amount and draws it on an image or as a rectangle's width. A changed amount is
 * stored, drawn and then announced; stepping affects only what is drawn, so listeners get the
 * unrounded value.
 */
#include "ui/framework/UIProgressBar.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace game {

UIProgressBar::UIProgressBar(const UIProgressBar& other)
    : Component(other),
      m_Type(other.m_Type),
      m_TargetImage(other.m_TargetImage),
      m_TargetTransform(other.m_TargetTransform),
      m_FillSizing(other.m_FillSizing),
      m_MinWidth(other.m_MinWidth),
      m_MaxWidth(other.m_MaxWidth),
      m_FillAmount(other.m_FillAmount),
      m_Steps(other.m_Steps) {}

void UIProgressBar::SetFillAmount(float value) {
  value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
  // Compared after clamping, so setting 1.2 on a full bar neither redraws nor raises the event.
  if (value == m_FillAmount) return;
  m_FillAmount = value;
  UpdateBarFill();
  onChange.Raise(m_FillAmount);
}

void UIProgressBar::UpdateBarFill() {
  // An inactive bar still stores and announces a new amount, but its image or rectangle stays
  // unchanged.
  if (!isActiveAndEnabled()) return;
  engine::ui::Image* image = m_TargetImage.Get();
  engine::ui::RectTransform* rect = m_TargetTransform.Get();
  if (m_Type == Type::Filled ? image == nullptr : rect == nullptr) return;
  float fill = m_FillAmount;
  if (m_Steps >= 2) {
    // The steps include both ends: 5 steps make 4 spans, so 0.6 becomes 2.4, rounds to 2 and draws
    // as 0.5.
    const float spans = static_cast<float>(m_Steps - 1);
    fill = std::nearbyint(fill * spans) / spans;  // the default rounding mode: halves to even
  }
  if (m_Type == Type::Filled) {
    image->fillAmount = fill;
    return;
  }
  // Stays zero when the parent sizing finds no parent rectangle.
  float width = 0.0f;
  if (m_FillSizing == FillSizing::Fixed) {
    width = m_MinWidth + fill * (m_MaxWidth - m_MinWidth);
  } else if (engine::Transform* parent = rect->transform().parent()) {
    if (auto* parentRect = parent->sceneObject().GetComponent<engine::ui::RectTransform>())
      width = fill * parentRect->rectSize().x;
  }
  rect->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, width);
}

void UIProgressBar::ReloadFillAmount() {
  if (engine::ui::Image* image = m_TargetImage.Get()) image->fillAmount = m_FillAmount;
}

}  // namespace game
