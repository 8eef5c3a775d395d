// Where a hit shows on a character: the effect kind of the attack and its element, and the spot
// where a ray from the attacker meets the character's body.
#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomAttack.h"
#include "combat/FrostStateScript.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/CustomUtils.h"
#include "types/CustomConstants.h"
#include "ui/screens/GuiManager.h"
#include "world/CustomCameraShaker.h"

namespace game {

namespace {

// A ray shorter than this has no direction: the attacker stands inside the character.
constexpr float kDegenerateSqrLength = 1e-10f;
// The origin is raised this far above the body height when the attacker stands on the character.
constexpr float kStackedOriginLift = 3.0f;

}  // namespace

void CustomCharacter::ShowHitEffect(engine::Transform* attackerTransform, CustomCharacter* attacker,
                                    const CustomAttack* attack, HitEffectType hitEffectType,
                                    AttackDamageType damageType) {
  if (attack) {
    hitEffectType = attack->hitType;
    if (!transformed && attack->attackType == AttackType::MELEE_ATTACK) {
      switch (damageType) {
        case AttackDamageType::FIRE: hitEffectType = HitEffectType::RED; break;
        case AttackDamageType::LIGHTNING:
        case AttackDamageType::ARCANE: hitEffectType = HitEffectType::WHITE; break;
        case AttackDamageType::WATER: hitEffectType = HitEffectType::BLUE; break;
        case AttackDamageType::POISON: hitEffectType = HitEffectType::GREEN; break;
        default: break;
      }
    }
  }
  ShowHitEffect(attackerTransform, attacker, hitEffectType);
}

void CustomCharacter::ShowHitEffect(CustomCharacter* attacker, HitEffectType hitEffectType) {
  if (!attacker) return;
  ShowHitEffect(&attacker->transform(), attacker, hitEffectType);
}

void CustomCharacter::ShowHitEffect(engine::Transform* attackerTransform, HitEffectType hitEffectType) {
  ShowHitEffect(attackerTransform, nullptr, hitEffectType);
}

void CustomCharacter::ShowHitEffect(engine::Transform* attackerTransform, CustomCharacter* attacker,
                                    HitEffectType hitEffectType) {
  if (attackerTransform && hitEffectType != HitEffectType::NONE) shownHitEffects_.push_back({attacker, hitEffectType});
  GuiManager* gui = GuiManager::InstanceIfSet();
  ShowHitEffect(attackerTransform, attacker, gui ? gui->GetHitEffect(hitEffectType) : nullptr, hitEffectType);
}

void CustomCharacter::ShowHitEffect(engine::Transform* attackerTransform, CustomCharacter* attacker,
                                    engine::SceneObject* hitEffect, HitEffectType /*hitEffectType*/) {
  if (!hitEffect || !attackerTransform) return;
  // The body's height is where the frost visual sits; without one, the character's own.
  const FrostStateScript* frost = frostScript.Get();
  const float h = frost ? frost->transform().position().y : transform().position().y;
  const engine::Vec3 own = transform().position();
  const engine::Vec3 from = attackerTransform->position();
  engine::Vec3 origin{from.x, h, from.z};
  direction = engine::Vec3{own.x, h, own.z} - origin;
  if (direction.SqrMagnitude() < kDegenerateSqrLength) {
    origin.y += kStackedOriginLift;
    direction = engine::Vec3{own.x, h, own.z} - origin;
  }
  CustomUtils::RaycastHitBuffer hits = CustomUtils::RentRaycastHits();
  const int count = CustomUtils::RaycastSorted(origin, direction, raycastDistance, CustomUtils::GetCharacterMask(),
                                               hits, engine::QueryTriggerInteraction::UseGlobal);
  const engine::RaycastHit* bodyHit = nullptr;
  for (int i = 0; i < count && !bodyHit; ++i)
    if (CustomUtils::GetTargetHitCharacter(attacker, hits[static_cast<std::size_t>(i)].collider.Get()) == this)
      bodyHit = &hits[static_cast<std::size_t>(i)];
  if (!bodyHit) {
    CustomUtils::ReturnRaycastHits(std::move(hits));
    return;
  }
  const bool attackerIsHero = CustomCharacter::HeroOf(attacker) != nullptr;
  hitSpot =
      engine::Vec3{bodyHit->point.x, attackerIsHero ? h + CustomConstants::HIT_EFFECT_HERO_LIFT : h, bodyHit->point.z};
  CustomUtils::ReturnRaycastHits(std::move(hits));

  auto* hero = AsHero();
  engine::Transform* parent = nullptr;
  if (!hero) {
    hitSpot = hitSpot - attackerTransform->forward() * CustomConstants::HIT_EFFECT_VIEWER_OFFSET;
  } else {
    if (CustomUtils::IsFacingTargetsFront(attackerTransform, hero))
      hitSpot = hitSpot + transform().forward() * CustomConstants::HIT_EFFECT_VIEWER_OFFSET;
    parent = &transform();
  }
  engine::SceneObject& copy =
      engine::Runtime::Current().Instantiate(*hitEffect, hitSpot, hitEffect->transform().rotation(), parent);
  if (hero) CustomCameraShaker::MediumHit();
  copy.transform().SetLocalScale(copy.transform().localScale() * CustomConstants::HIT_EFFECT_SCALE);
  copy.SetActive(true);
  // A copy lives as long as its burst (a second without one), so a long fight leaves none behind.
  const engine::ParticleSystem* burst = copy.GetComponent<engine::ParticleSystem>();
  CustomUtils::DestroyAndNullObject(&copy, burst ? burst->main.duration + burst->main.startLifetime : 1.0f);
  std::erase_if(placedHitEffects_, [](const engine::Ref<engine::SceneObject>& e) { return !e.Get(); });
  placedHitEffects_.emplace_back(&copy);
}

}  // namespace game
