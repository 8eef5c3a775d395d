/*
 * Spawns projectiles for character actions. A shared helper copies the template at the spawn point
 * and finds the wanted component, and each ShootProjectile fills in the source and the friendly
 * collisions before AfterCreateProjectile runs. The trigger variants also hand over a clone of the
 * attack, or settle the reserved bonus when no projectile came out. The plain action instead turns
 * the player's action facing on at the start and off at the shot or on disabling.
 */
#include "combat/ShootProjectileActions.h"

#include "characters/PlayerCharacter.h"
#include "combat/CustomProjectile.h"
#include "combat/CustomProjectileSpell.h"
#include "combat/WardenCharacter.h"
#include "engine/Engine.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"

namespace game {

namespace {

PlayerController* HeroController(CustomCharacter* character) {
  auto* hero = dynamic_cast<PlayerCharacter*>(character);
  return hero ? hero->Controller() : nullptr;
}

void EndActionFacing(CustomCharacter* character) {
  if (PlayerController* controller = HeroController(character)) controller->EndSchemeEightActionFacing();
}

// No projectile could carry the stance bonus reserved at the start: it is settled now.
void ReleaseReservedStanceBonus(CustomCharacter* character, const std::shared_ptr<CustomAttack>& attack) {
  if (auto* warden = dynamic_cast<WardenCharacter*>(character)) warden->ResolveDefensiveStanceAttack(attack);
}

// A copy of the template at the spawn point, facing along the character's forward; the
// component T of the copy, or none.
template <class T>
T* CreateActionProjectile(const engine::SceneObject* projectileTemplate, const engine::Transform* spawnTransform,
                          const CustomCharacter* character, engine::SceneObject** created) {
  // Cleared before the early return, so the caller's pointer is null whenever no copy was made.
  if (created) *created = nullptr;
  if (!projectileTemplate || !spawnTransform) return nullptr;
  const engine::Vec3 at = spawnTransform->position();
  engine::SceneObject& copy = engine::Runtime::Current().Instantiate(*projectileTemplate, at, engine::Quat::identity());
  const engine::Vec3 forward = character ? character->transform().forward() : engine::Vec3::forward();
  // LookAt takes a point, not a direction: from (1, 0, 2) with forward (0, 0, 1) it looks at (1,
  // 0, 3).
  copy.transform().LookAt(at + forward);
  if (created) *created = &copy;
  return copy.GetComponent<T>();
}

}  // namespace

bool CustomShootProjectileAction::StartAction() {
  if (!CustomAction::StartAction()) return false;
  // Reached just when the base class accepts the start, so a refused action does not begin the
  // facing.
  if (PlayerController* controller = HeroController(character.Get())) controller->BeginSchemeEightRangedActionFacing();
  return true;
}

void CustomShootProjectileAction::ShootProjectile() {
  CustomCharacter* c = character.Get();
  engine::SceneObject* object = nullptr;
  if (CustomProjectile* projectile = CreateActionProjectile<CustomProjectile>(projectileTemplate.Get(),
                                                                              spawnTransform.Get(), c, &object)) {
    projectile->sourceCharacter = c;
    CustomUtils::IgnoreFriendlyCollisions(object, c);
    AfterCreateProjectile(projectile);
  }
  // Outside the condition, so the facing ends even when no projectile could be made.
  EndActionFacing(c);
}

// Covers an action cut short before its shot; after a shot the controller is asked to end the
// facing a second time.
void CustomShootProjectileAction::OnDisable() { EndActionFacing(character.Get()); }

void CustomShootProjectileTriggerAction::ShootProjectile() {
  CustomCharacter* c = character.Get();
  engine::SceneObject* object = nullptr;
  CustomProjectile* projectile =
      CreateActionProjectile<CustomProjectile>(projectileTemplate.Get(), spawnTransform.Get(), c, &object);
  if (!projectile) {
    ReleaseReservedStanceBonus(c, attack);
    return;
  }
  projectile->sourceCharacter = c;
  CustomUtils::IgnoreFriendlyCollisions(object, c);
  // The projectile gets its own copy, so later changes to the action's attack do not reach it in
  // flight. An action without an attack passes on null.
  projectile->attack = attack ? attack->Clone() : nullptr;
  AfterCreateProjectile(projectile);
}

void CustomShootProjectileSpellTriggerAction::ShootProjectile() {
  CustomCharacter* c = character.Get();
  engine::SceneObject* object = nullptr;
  CustomProjectileSpell* spell =
      CreateActionProjectile<CustomProjectileSpell>(projectileTemplate.Get(), spawnTransform.Get(), c, &object);
  if (!spell) {
    ReleaseReservedStanceBonus(c, attack);
    return;
  }
  spell->sourceCharacter = c;
  CustomUtils::IgnoreFriendlyCollisions(object, c);
  spell->attack = attack ? attack->Clone() : nullptr;
  // Runs after the source and the attack are set, so both are in place for the spell's setup.
  spell->Init();
  AfterCreateProjectile(spell);
}

}  // namespace game
