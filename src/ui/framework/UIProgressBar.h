#pragma once
// A progress bar of the UI kit: draws a fill amount (0 to 1) by an image's fill or by the width of
// a rectangle, continuously or in even steps.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

class UIProgressBar : public engine::Component {
 public:
  enum class Type { Filled = 0, Resize = 1 };
  // Resize: the width as a share of the parent rectangle, or between the fixed widths.
  enum class FillSizing { Parent = 0, Fixed = 1 };

  UIProgressBar() = default;
  // A copy takes the settings and the amount, not the listeners.
  UIProgressBar(const UIProgressBar& other);

  Type m_Type = Type::Filled;
  engine::Ref<engine::ui::Image> m_TargetImage;
  engine::Ref<engine::ui::RectTransform> m_TargetTransform;
  FillSizing m_FillSizing = FillSizing::Parent;
  float m_MinWidth = 0.0f;
  float m_MaxWidth = 100.0f;
  float m_FillAmount = 1.0f;
  int m_Steps = 0;  // 0 (or 1): continuous
  engine::Event<float> onChange;

  float fillAmount() const { return m_FillAmount; }
  // Clamped to 0..1; a different amount is drawn and announced.
  void SetFillAmount(float value);
  // Draws the stored amount, rounded to the nearest step (halves to even).
  void UpdateBarFill();
  // Puts the stored amount on the image as it is: no steps, no event.
  void ReloadFillAmount();
};

}  // namespace game
