#pragma once
// An enemy's health bar above its head. So far its frame and canvas (a tap on the frame's screen
// rectangle may pick the enemy) and the target outline scheme eight switches on the hero's current
// target: shown only on a living enemy, in the in-reach or the out-of-reach look.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

class CustomCharacter;

class UIHealthBar : public engine::Component {
 public:
  engine::Ref<CustomCharacter> character;  // the bar's character; its parent's when unset
  engine::Ref<engine::ui::RectTransform> barArea;  // the bar's frame
  engine::Ref<engine::ui::Canvas> canvas;          // enabled exactly while the bar is shown

  // The frame exists and is active, and the canvas exists and is enabled.
  bool IsBarShown() const;

  // Shows the outline when highlighted and the bar's character is a living enemy; the look
  // follows `inWeaponRange`. Redraws only when the highlight changed.
  void SetTargetHighlighted(bool highlighted, bool inWeaponRange);
  bool IsTargetOutlineShown() const { return outlineShown_; }
  bool IsTargetOutlineInWeaponRange() const { return outlineInRange_; }
  // The sprite resource the outline is drawn with.
  std::string_view TargetOutlineSprite() const;
  int Redraws() const { return redraws_; }

 private:
  bool outlineShown_ = false;
  bool outlineInRange_ = false;
  int redraws_ = 0;
};

}  // namespace game
