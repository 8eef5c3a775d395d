/*
 * Decides whether an enemy's target outline shows and which sprite it uses, and reports whether
 * the bar is visible.
 */
#include "ui/screens/UIHealthBar.h"

#include "enemies/EnemyCharacter.h"
#include "types/CustomConstants.h"

namespace game {

void UIHealthBar::SetTargetHighlighted(bool highlighted, bool inWeaponRange) {
  const CustomCharacter* owner = character.Get();
  if (!owner) owner = GetComponentInParent<CustomCharacter>();
  const auto* enemy = CustomCharacter::EnemyOf(owner);
  // Dead or friendly enemies, and owners that are no enemy, get no outline even when highlighted.
  const bool shown = highlighted && enemy && enemy->isAlive && !enemy->friendly;
  const bool inRange = shown && inWeaponRange;
  // Repeated calls with the same state stop here, so the redraw count rises only on a real change.
  if (shown == outlineShown_ && inRange == outlineInRange_) return;
  outlineShown_ = shown;
  outlineInRange_ = inRange;
  ++redraws_;
}

bool UIHealthBar::IsBarShown() const {
  const engine::ui::RectTransform* area = barArea.Get();
  const engine::ui::Canvas* c = canvas.Get();
  return area && area->sceneObject().activeInHierarchy() && c && c->enabled();
}

std::string_view UIHealthBar::TargetOutlineSprite() const {
  if (!CustomConstants::TARGET_OUTLINE_THICKNESS_ENABLED) return CustomConstants::TARGET_OUTLINE_SPRITE;
  return outlineInRange_ ? CustomConstants::TARGET_OUTLINE_MELEE_SPRITE : CustomConstants::TARGET_OUTLINE_RANGED_SPRITE;
}

}  // namespace game
