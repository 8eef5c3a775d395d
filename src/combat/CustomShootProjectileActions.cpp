/*
 * Turns an action's template into a flying projectile. ShootProjectile has the copy placed and
 * aimed, finds the projectile component on it, records the shooter, and hands the result to the
 * subclass through AfterCreateProjectile. The plain action also brackets the shot with the hero's
 * facing, opened in StartAction and closed on the shot or on disabling. The two trigger actions
 * instead give the projectile a clone of their attack, or settle that attack at once when no
 * projectile came about.
 */
#include "combat/CustomShootProjectileActions.h"

#include "characters/PlayerCharacter.h"
#include "combat/CustomProjectile.h"
#include "combat/CustomProjectileSpell.h"
#include "combat/WardenCharacter.h"
#include "engine/Engine.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"

namespace game {

namespace {

// Null for a shooter that is no hero, which makes the callers skip the facing calls.
PlayerController* HeroController(CustomCharacter* character) {
  auto* hero = CustomCharacter::HeroOf(character);
  return hero ? hero->Controller() : nullptr;
}

// The projectile component of a freshly made copy, given its shooter and with friendly
// collisions ignored; none when the copy has no such component.
template <class Kind>
Kind* LaunchCopy(engine::SceneObject* projectileTemplate, engine::Transform* spawnTransform,
                 CustomCharacter* character) {
  engine::SceneObject* object = CreateActionProjectileObject(projectileTemplate, spawnTransform, character);
  Kind* projectile = object ? object->GetComponentInChildren<Kind>(true) : nullptr;
  if (!projectile) return nullptr;
  projectile->sourceCharacter = character;
  CustomUtils::IgnoreFriendlyCollisions(object, character);
  return projectile;
}

// Without a projectile to carry it, the Warden's stance bonus reserved at the start goes back.
void ReleaseReservedStanceBonus(CustomCharacter* character, CustomAttack* attack) {
  if (character) character->ResolvePreparedAttack(attack);
}

}  // namespace

engine::SceneObject* CreateActionProjectileObject(engine::SceneObject* projectileTemplate,
                                                  engine::Transform* spawnTransform, CustomCharacter* character) {
  if (!projectileTemplate || !spawnTransform || !character) return nullptr;
  const engine::Vec3 from = spawnTransform->position();
  engine::SceneObject& object = engine::Instantiate(*projectileTemplate);
  object.transform().SetParent(nullptr);
  object.transform().SetPosition(from);
  // Position comes first, since LookAt turns the object from where it stands: from (2,1,0) with
  // forward (0,0,1) it looks at (2,1,1).
  object.transform().LookAt(from + character->transform().forward());
  return &object;
}

bool CustomShootProjectileAction::StartAction() {
  if (!CustomAction::StartAction()) return false;
  // Reached only once the base start has succeeded, so a refused start leaves the facing
  // untouched.
  if (PlayerController* controller = HeroController(character.Get())) controller->BeginSchemeEightRangedActionFacing();
  return true;
}

void CustomShootProjectileAction::ShootProjectile() {
  if (auto* projectile = LaunchCopy<CustomProjectile>(projectileTemplate.Get(), spawnTransform.Get(), character.Get()))
    AfterCreateProjectile(projectile);
  // Runs even when no projectile was made; otherwise the facing begun in StartAction would stay
  // on.
  if (PlayerController* controller = HeroController(character.Get())) controller->EndSchemeEightActionFacing();
}

// Covers an action disabled between its start and its shot. After a completed shot this ends the
// facing a second time.
void CustomShootProjectileAction::OnDisable() {
  if (PlayerController* controller = HeroController(character.Get())) controller->EndSchemeEightActionFacing();
}

void CustomShootProjectileTriggerAction::ShootProjectile() {
  auto* projectile = LaunchCopy<CustomProjectile>(projectileTemplate.Get(), spawnTransform.Get(), character.Get());
  if (!projectile) {
    ReleaseReservedStanceBonus(character.Get(), attack.get());
    return;
  }
  // The action keeps its own attack for the next shot, while the projectile carries the clone.
  projectile->attack = attack ? attack->Clone() : nullptr;
  AfterCreateProjectile(projectile);
}

void CustomShootProjectileSpellTriggerAction::ShootProjectile() {
  auto* spell = LaunchCopy<CustomProjectileSpell>(projectileTemplate.Get(), spawnTransform.Get(), character.Get());
  if (!spell) {
    ReleaseReservedStanceBonus(character.Get(), attack.get());
    return;
  }
  spell->attack = attack ? attack->Clone() : nullptr;
  // Init needs the caster, set in LaunchCopy, and the attack, set just above;
  // AfterCreateProjectile then receives an initialised spell.
  spell->Init();
  AfterCreateProjectile(spell);
}

}  // namespace game
