// The free-movement queries of CustomUtils: aggro target, bow target, unified targeting and the
// homing target.
#include "characters/PlayerCharacter.h"
#include "enemies/EnemyCharacter.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "types/CustomConstants.h"

namespace game {

// Target choice by camera aim comes with the free-movement scheme; under the grid schemes, the
// only ones so far, a hit leaves the hero's target as it is.
void CustomUtils::TrySelectSchemeEightAggroTarget(PlayerCharacter* /*player*/, CustomCharacter* /*aggressor*/) {}

// The camera-centred bow target comes with the free-movement aim; there is none to forget yet.
void CustomUtils::ClearCameraCenteredBowTarget(PlayerCharacter* /*hero*/) {}

// ---- Homing target ----

bool CustomUtils::UsesSchemeEightUnifiedTargeting(const PlayerCharacter* hero) {
  if (!CustomConstants::SCHEME_EIGHT_UNIFIED_TARGETING || !hero) return false;
  const CustomController* ctl = hero->controller.Get();
  const PlayerController* pc = ctl ? ctl->AsHeroController() : nullptr;
  const PlayerControls* controls = pc ? pc->controls.Get() : nullptr;
  return controls && controls->IsSchemeEight();
}

bool CustomUtils::IsEligibleSchemeEightHomingTarget(const PlayerCharacter* hero, const EnemyCharacter* enemy,
                                                    float reliableRange) {
  if (!hero || !enemy || !enemy->isActiveAndEnabled() || !enemy->characterEnabled || !enemy->isAlive ||
      enemy->friendly)
    return false;
  if ((enemy->transform().position() - hero->transform().position()).Magnitude() > reliableRange) return false;
  // Thin projectile walls see the enemy the same way here: the sight line from 1.5 m above the hero.
  return CanSeeEnemy(hero, enemy, reliableRange);
}

// Without unified targeting the search for the centred enemy in shooting range comes with the
// camera-centred bow target; until then only the current enemy homes.
EnemyCharacter* CustomUtils::GetSchemeEightHomingTarget(PlayerCharacter* hero, float reliableRange) {
  if (!hero || !IsFreeMovement(hero) || !hero->isAlive) return nullptr;
  auto* current = dynamic_cast<EnemyCharacter*>(hero->targetCharacter.Get());
  const CustomController* ctl = hero->controller.Get();
  const PlayerController* pc = ctl ? ctl->AsHeroController() : nullptr;
  PlayerControls* controls = pc ? pc->controls.Get() : nullptr;
  const bool eligible = IsEligibleSchemeEightHomingTarget(hero, current, reliableRange);
  if ((controls && controls->HasExplicitSchemeEightTarget()) || eligible) return eligible ? current : nullptr;
  return nullptr;
}

}  // namespace game
