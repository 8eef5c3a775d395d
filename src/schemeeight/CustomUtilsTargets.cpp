// CustomUtils: the collider-to-character and collider-to-destructible helpers that hit zones,
// hits and triggers share, the targeting camera and switch, and the enemy centre targets aim at.
#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "characters/CustomController.h"
#include "engine/render/Camera.h"
#include "types/CustomConstants.h"
#include "foundation/CustomUtils.h"
#include "world/CustomDestructable.h"

namespace game {

CustomCharacter* CustomUtils::GetCharacter(const engine::Collider* collider) {
  return engine::IsAlive(collider) ? collider->GetComponentInParent<CustomCharacter>() : nullptr;
}

CustomDestructable* CustomUtils::GetDestructable(const engine::Collider* collider) {
  return engine::IsAlive(collider) ? collider->GetComponent<CustomDestructable>() : nullptr;
}

engine::Vec3 CustomUtils::GetSchemeEightEnemyCenter(const CustomCharacter* enemy) {
  if (!engine::IsAlive(enemy)) return {};
  const CustomController* controller = enemy->controller.Get();
  if (const engine::Collider* body = controller ? controller->GetActiveCharacterCollider() : nullptr)
    return body->bounds().center;
  return enemy->transform().position() + engine::Vec3{0.0f, 1.0f, 0.0f};
}

}  // namespace game
