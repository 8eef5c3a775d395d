// Free-movement queries: unified targeting and the homing target.
#include "characters/PlayerCharacter.h"
#include "enemies/EnemyCharacter.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "schemeeight/SchemeEightBowTarget.h"
#include "schemeeight/SchemeEightTargetCandidates.h"
#include "schemeeight/SchemeEightTargetMemory.h"
#include "types/CustomConstants.h"

namespace game::s8candidates {

// ---- Homing target ----

bool UsesSchemeEightUnifiedTargeting(const PlayerCharacter* hero) {
  // Each link from hero to controls may be missing, and any gap counts as not unified. The feature
  // constant switches the mode off for every hero.
  if (!CustomConstants::SCHEME_EIGHT_UNIFIED_TARGETING || !hero) return false;
  const CustomController* ctl = hero->controller.Get();
  const PlayerController* pc = ctl ? ctl->AsHeroController() : nullptr;
  const PlayerControls* controls = pc ? pc->controls.Get() : nullptr;
  return controls && controls->IsSchemeEight();
}

bool IsEligibleSchemeEightHomingTarget(const PlayerCharacter* hero, const EnemyCharacter* enemy, float reliableRange) {
  if (!hero || !enemy || !enemy->isActiveAndEnabled() || !enemy->characterEnabled || !enemy->isAlive || enemy->friendly)
    return false;
  // The distance includes height, and an enemy exactly at reliableRange still counts.
  if ((enemy->transform().position() - hero->transform().position()).Magnitude() > reliableRange) return false;
  // With thin projectile walls the test asks for some visible point of the enemy, seen from 1.5
  // above the hero's position; the point itself is not used.
  if (CustomUtils::UsesSchemeEightThinProjectileWalls(hero)) {
    engine::Vec3 point{};
    return CustomUtils::TryGetSchemeEightVisibleEnemyPoint(
        hero->transform().position() + engine::Vec3{0.0f, 1.5f, 0.0f}, enemy, point);
  }
  return CustomUtils::CanSeeEnemy(hero, enemy, reliableRange);
}

// Prefers the current target and looks for another only without unified targeting.
EnemyCharacter* GetSchemeEightHomingTarget(PlayerCharacter* hero, float reliableRange) {
  if (!hero || !CustomUtils::IsFreeMovement(hero) || !hero->isAlive) return nullptr;
  auto* current = CustomCharacter::EnemyOf(hero->targetCharacter.Get());
  PlayerController* pc = hero->Controller();
  PlayerControls* controls = pc ? pc->controls.Get() : nullptr;
  const bool eligible = IsEligibleSchemeEightHomingTarget(hero, current, reliableRange);
  // An explicitly chosen target that is not eligible gives null rather than a substitute, so the
  // shot does not move to an enemy the player did not choose.
  if ((controls && controls->HasExplicitSchemeEightTarget()) || eligible) return eligible ? current : nullptr;
  if (UsesSchemeEightUnifiedTargeting(hero)) return nullptr;
  // Without unified targeting a shot may pick the centred enemy itself, unless the current one
  // is only hidden for a moment.
  if (current && pc && pc->targetMemory().IsSchemeEightTargetInHiddenGrace(current)) return nullptr;
  // The search returns a transform, which may be null or lack an enemy component; both end without
  // a target.
  engine::Transform* centred = s8bow::GetClosestCenteredEnemyInShootingRange(hero, reliableRange);
  auto* enemy = centred ? centred->GetComponent<EnemyCharacter>() : nullptr;
  if (!enemy || !IsEligibleSchemeEightHomingTarget(hero, enemy, reliableRange) ||
      engine::Vec3::Distance(hero->transform().position(), enemy->transform().position()) > reliableRange)
    return nullptr;
  // The query also changes the hero's target, so later steps of the shot see the same enemy.
  CustomUtils::SetCameraCenteredBowTarget(hero, enemy);
  return enemy;
}

}  // namespace game::s8candidates
