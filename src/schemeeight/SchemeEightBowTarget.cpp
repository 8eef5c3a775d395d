// The free-moving hero's target, the enemy or destructible that attacks, shots and
// automatic turns aim at. Under unified targeting every entry hands the choice to the intent
// update; otherwise the older choice here ranks candidates by their turn from the camera's centre.
// Setting the target also switches the outline on the enemies' health bars.
#include "schemeeight/SchemeEightBowTarget.h"

#include <cmath>
#include <limits>
#include <unordered_set>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "enemies/EnemyCharacter.h"
#include "engine/render/Camera.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "schemeeight/BowTargetSelectionResolver.h"
#include "schemeeight/SchemeEightFreeMovement.h"
#include "schemeeight/SchemeEightGeometry.h"
#include "schemeeight/SchemeEightSight.h"
#include "schemeeight/SchemeEightTargetAccess.h"
#include "schemeeight/SchemeEightTargetMemory.h"
#include "types/CustomConstants.h"
#include "ui/screens/combat/UIHealthBar.h"
#include "world/AbstractDestructable.h"
#include "schemeeight/SchemeEightMeleeTargets.h"
#include "schemeeight/SchemeEightTargetCandidates.h"

namespace game::s8bow {

using engine::Vec3;
using schemeeight::AsDestructable;
using schemeeight::ControlsOf;
using schemeeight::Flat;
using schemeeight::HasExplicitTarget;
using schemeeight::kFloatEpsilon;
using schemeeight::kHeadHeight;

namespace {

constexpr float kLargest = std::numeric_limits<float>::max();
constexpr float kDestructibleSightHeight = 0.8f;  // world height, whatever the hero's
constexpr float kMaxRange = BowTargetSelectionResolver::MaximumAssistedTargetRange;
constexpr float kPreferredRange = BowTargetSelectionResolver::PreferredTargetRange;

engine::Component* AsComponent(CustomDestructable* d) { return dynamic_cast<engine::Component*>(d); }

Vec3 AimPoint(engine::Component* target) {
  if (CustomDestructable* d = AsDestructable(target)) return s8sight::GetSchemeEightDestructiblePoint(d);
  return target->transform().position() + Vec3{0.0f, kHeadHeight, 0.0f};
}

float DistanceTo(const PlayerCharacter* hero, const engine::Component* target) {
  return target ? Vec3::Distance(hero->transform().position(), target->transform().position()) : kLargest;
}

bool IsUsableDestructible(CustomDestructable* d) {
  const engine::SceneObject* object = d ? d->GetSceneObject() : nullptr;
  return engine::IsAlive(object) && object->activeInHierarchy() && !d->IsDestroyed() && d->IsDestructable();
}

// The older choice's candidate pick: enemies and (with the preference, or when no enemy is there)
// destructibles within 40 m.
engine::Component* SelectCandidate(PlayerCharacter* hero, bool prefer) {
  const std::vector<BowTargetCandidate> candidates =
      CustomUtils::GetCameraCenteredBowTargetCandidates(hero, kMaxRange, prefer);
  return BowTargetSelectionResolver::SelectTarget(nullptr, false, &candidates, true, prefer);
}

bool IsNearEnemy(const PlayerCharacter* hero, engine::Component* target) {
  return CustomCharacter::EnemyOf(target) && DistanceTo(hero, target) <= kPreferredRange;
}

float CameraCentreMeasure(PlayerCharacter* hero, engine::Component* target) {
  float measure = kLargest, distance = kLargest;
  CustomUtils::TryGetCameraCenteredBowTargetMetrics(hero, target, measure, distance);
  return measure;
}

}  // namespace

engine::Camera* GetCameraCenteredBowTargetCamera(const PlayerCharacter* hero) {
  if (engine::IsAlive(hero))
    if (const engine::SceneObject* rig = hero->cameraBack.Get())
      if (engine::Camera* camera = rig->GetComponentInChildren<engine::Camera>()) return camera;
  return engine::Camera::main();
}

// ---- Set and clear ----

void SetCameraCenteredBowTarget(PlayerCharacter* hero, engine::Component* target) {
  if (!engine::IsAlive(hero)) return;
  engine::Component* old = hero->targetCharacter.Get();
  if (old != target) {
    hero->targetCharacter = target;
    if (old) SetEnemyTargetOutlineVisible(hero, old, false);
  }
  if (target) SetEnemyTargetOutlineVisible(hero, target, true);
  CustomUtils::RefreshSchemeEightDestructibleTargetHighlight(hero);
}

void ClearCameraCenteredBowTarget(PlayerCharacter* hero) { SetCameraCenteredBowTarget(hero, nullptr); }

void SetEnemyTargetOutlineVisible(PlayerCharacter* hero, engine::Component* target, bool visible) {
  auto* enemy = CustomCharacter::EnemyOf(target);
  if (!engine::IsAlive(enemy) || !engine::IsAlive(hero)) return;
  UIHealthBar* bar = enemy->GetComponentInChildren<UIHealthBar>(true);
  if (!bar) return;
  const PlayerController* controller = hero->Controller();
  const PlayerControls* controls = ControlsOf(hero);
  const bool highlighted = visible && controls && controls->IsSchemeEight() && controller &&
                           !controller->schemeEightInteractionHighlightTarget.Get() && hero->targetCharacter.Get() == enemy;
  bar->SetTargetHighlighted(highlighted, highlighted && s8melee::IsSchemeEightEnemyInMeleeRange(hero, enemy));
}

// ---- Per-frame upkeep, refresh and auto-target ----

void UpdateCameraCenteredBowTarget(PlayerCharacter* hero) {
  if (!engine::IsAlive(hero)) return;
  PlayerController* controller = hero->Controller();
  engine::Component* t = hero->targetCharacter.Get();
  if (controller && controller->freeMovement().IsSchemeEightMeleeTargetSelectionFrozen()) {
    if (HasExplicitTarget(hero)) return;
    if (!t || IsValidSchemeEightMeleeEnemyTarget(hero, CustomCharacter::EnemyOf(t)) ||
        IsValidSchemeEightMeleeDestructibleTarget(hero, AsDestructable(t)))
      return;
    ClearCameraCenteredBowTarget(hero);
    return;
  }
  if (!CustomUtils::IsFreeMovement(hero) || !hero->isAlive) {
    ClearCameraCenteredBowTarget(hero);
    return;
  }
  if (CustomUtils::UsesSchemeEightUnifiedTargeting(hero)) {
    CustomUtils::UpdateSchemeEightIntentTarget(hero, hero->rangedAttackStarted || hero->attackStarted, false, false,
                                               false);
    return;
  }

  // The older choice: it keeps what it has and only trades it for something clearly better.
  const bool eligible = t && IsEligibleCameraCenteredBowTarget(hero, t, kMaxRange, DistanceTo(hero, t));
  if (HasExplicitTarget(hero)) {
    if (!eligible) SetCameraCenteredBowTarget(hero, TryGetSchemeEightBlockingDestructible(hero, t));
    return;
  }
  const bool ranged = hero->rangedAttackStarted;
  if (!eligible) {
    if (!t) return;  // a new target comes only from a refresh, an attack or a tap
    CustomDestructable* melee =
        !ranged && AsDestructable(t) ? CustomUtils::GetSchemeEightMeleeDestructibleTarget(hero, Vec3{}) : nullptr;
    SetCameraCenteredBowTarget(hero, melee ? AsComponent(melee) : SelectCandidate(hero, ranged));
    return;
  }
  if (EnemyCharacter* override = TryGetSchemeEightAutoTargetOverride(hero, t)) {
    SetCameraCenteredBowTarget(hero, override);
    return;
  }
  if (CustomCharacter::EnemyOf(t)) {
    if (DistanceTo(hero, t) > kPreferredRange) {
      engine::Component* pick = SelectCandidate(hero, ranged);
      if (IsNearEnemy(hero, pick)) {
        SetCameraCenteredBowTarget(hero, pick);
        return;
      }
      if (ranged && AsDestructable(pick) && CameraCentreMeasure(hero, pick) < CameraCentreMeasure(hero, t)) {
        SetCameraCenteredBowTarget(hero, pick);
        return;
      }
    }
    SetEnemyTargetOutlineVisible(hero, t, true);
    return;
  }
  if (ranged) {
    engine::Component* pick = SelectCandidate(hero, true);
    if (IsNearEnemy(hero, pick)) SetCameraCenteredBowTarget(hero, pick);
    return;
  }
  CustomDestructable* melee = CustomUtils::GetSchemeEightMeleeDestructibleTarget(hero, Vec3{});
  if (melee && AsComponent(melee) != t) SetCameraCenteredBowTarget(hero, AsComponent(melee));
}

void RefreshCameraCenteredBowTarget(PlayerCharacter* hero, bool preferAimedDestructibles) {
  if (!engine::IsAlive(hero)) return;
  if (!CustomUtils::IsFreeMovement(hero) || !hero->isAlive) {
    ClearCameraCenteredBowTarget(hero);
    return;
  }
  if (CustomUtils::UsesSchemeEightUnifiedTargeting(hero)) {
    CustomUtils::UpdateSchemeEightIntentTarget(hero, true, true, false, false);
    return;
  }
  engine::Component* t = hero->targetCharacter.Get();
  const bool eligible = t && IsEligibleCameraCenteredBowTarget(hero, t, kMaxRange, DistanceTo(hero, t));
  if (HasExplicitTarget(hero)) {
    if (!eligible) SetCameraCenteredBowTarget(hero, TryGetSchemeEightBlockingDestructible(hero, t));
    return;
  }
  if (!preferAimedDestructibles)
    if (CustomDestructable* melee = CustomUtils::GetSchemeEightMeleeDestructibleTarget(hero, Vec3{})) {
      SetCameraCenteredBowTarget(hero, AsComponent(melee));
      return;
    }
  engine::Component* result = SelectCandidate(hero, preferAimedDestructibles);
  if (eligible && CustomCharacter::EnemyOf(t) &&
      (!result ||
       (!CustomCharacter::EnemyOf(result) && !(preferAimedDestructibles && DistanceTo(hero, t) > kPreferredRange))))
    result = t;
  if (EnemyCharacter* override = TryGetSchemeEightAutoTargetOverride(hero, result)) result = override;
  SetCameraCenteredBowTarget(hero, result);
}

void AutoTargetEnemyInCameraCenter(PlayerCharacter* hero, bool meleeFallback) {
  if (!engine::IsAlive(hero)) return;
  if (meleeFallback || !CustomUtils::UsesSchemeEightUnifiedTargeting(hero)) {
    if (CustomUtils::IsFreeMovement(hero)) CustomUtils::RefreshCameraCenteredMeleeTarget(hero);
  } else {
    CustomUtils::UpdateSchemeEightIntentTarget(hero, true, false, false, false);
  }
  if (auto* enemy = CustomCharacter::EnemyOf(hero->targetCharacter.Get()))
    RotateCharacterTowardsTarget(hero, &enemy->transform(), kLargest);
}

bool RotateCharacterTowardsTarget(PlayerCharacter* hero, const engine::Transform* target, float maxDegreesDelta) {
  if (!target) return false;
  return CustomUtils::RotateCharacterTowardsPosition(hero, target->position(), maxDegreesDelta);
}

// ---- Eligibility and sight ----

bool IsEligibleCameraCenteredBowTarget(PlayerCharacter* hero, engine::Component* target, float range,
                                       float targetDistance) {
  if (!engine::IsAlive(hero) || !engine::IsAlive(target) || targetDistance > range) return false;
  if (CustomDestructable* d = AsDestructable(target)) {
    if (!IsUsableDestructible(d)) return false;
    if (CustomUtils::UsesSchemeEightUnifiedTargeting(hero) &&
        !s8candidates::CanTargetSchemeEightDestructibleAtRange(hero) &&
        !CustomUtils::IsSchemeEightMeleeTargetInRange(hero, target))
      return false;
    return BowTargetSelectionResolver::IsEligible(true, true, targetDistance, range,
                                                  CanSeeDestructable(hero, d, range));
  }
  auto* enemy = CustomCharacter::EnemyOf(target);
  if (!enemy) return false;
  if (!enemy->isActiveAndEnabled() || s8candidates::IsSchemeEightReturningEnemy(enemy)) return false;
  bool sight = false;
  PlayerController* controller = hero->Controller();
  if (CustomUtils::IsFreeMovement(hero) && hero->targetCharacter.Get() == enemy &&
      CustomConstants::SCHEME_EIGHT_TARGET_HIDDEN_GRACE_ENABLED) {
    // The current target stays through a short loss of sight.
    const Vec3 eye = hero->transform().position() + Vec3{0.0f, kHeadHeight, 0.0f};
    const Vec3 head = enemy->transform().position() + Vec3{0.0f, kHeadHeight, 0.0f};
    Vec3 point{};
    if (Vec3::Distance(eye, head) > range) {
      sight = false;
    } else if (CustomUtils::TryGetSchemeEightVisibleEnemyPoint(eye, enemy, point)) {
      sight = true;
      if (controller) controller->MarkSchemeEightTargetSeen(enemy);
    } else {
      sight = controller && controller->targetMemory().IsSchemeEightTargetInHiddenGrace(enemy);
    }
  } else {
    sight = CustomUtils::CanSeeEnemy(hero, enemy, range);
  }
  return BowTargetSelectionResolver::IsEligible(enemy->isAlive, !enemy->friendly, targetDistance, range, sight);
}

bool CanSeeDestructable(const PlayerCharacter* hero, CustomDestructable* destructable, float range) {
  engine::SceneObject* object = destructable ? destructable->GetSceneObject() : nullptr;
  if (!engine::IsAlive(hero) || !engine::IsAlive(object)) return false;
  const Vec3 point = s8sight::GetSchemeEightDestructiblePoint(destructable);
  const Vec3 heroAt = hero->transform().position();
  const Vec3 source{heroAt.x, kDestructibleSightHeight, heroAt.z};
  const Vec3 ray = point - source;
  const float distance = ray.Magnitude();
  if (distance > range || distance <= kFloatEpsilon) return false;
  if (CustomUtils::IsFreeMovement(hero))
    return CustomUtils::HasSchemeEightCombatLineOfSight(source, point, &object->transform());
  CustomUtils::RaycastHitBuffer hits = CustomUtils::RentRaycastHits();
  const int count = CustomUtils::RaycastSorted(source, ray / distance, distance, CustomUtils::GetDungeonMask(), hits,
                                               engine::QueryTriggerInteraction::UseGlobal);
  bool seen = true;
  for (int i = 0; i < count && seen; ++i) {
    const engine::Transform* hit = hits[i].transform();
    if (hit && !hit->IsChildOf(object->transform())) seen = false;
  }
  CustomUtils::ReturnRaycastHits(std::move(hits));
  return seen;
}

bool TryGetCameraCenteredBowTargetMetrics(PlayerCharacter* hero, engine::Component* target, float& cameraCenterDistance,
                                          float& targetDistance) {
  cameraCenterDistance = targetDistance = kLargest;
  const engine::Camera* camera = engine::IsAlive(hero) ? GetCameraCenteredBowTargetCamera(hero) : nullptr;
  if (!camera || !engine::IsAlive(target)) return false;
  const Vec3 point = AimPoint(target);
  const Vec3 v = camera->WorldToViewportPoint(point);
  if (!(v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f && v.z > 0.0f)) return false;
  targetDistance = DistanceTo(hero, target);
  if (!CustomConstants::SCHEME_EIGHT_TARGET_PICK_BY_YAW) {
    cameraCenterDistance = (v.x - 0.5f) * (v.x - 0.5f) + (v.y - 0.5f) * (v.y - 0.5f);
    return true;
  }
  const Vec3 forward = Flat(camera->transform().forward());
  const Vec3 to = Flat(point - camera->transform().position());
  float yaw = 0.0f;
  const float lengths = forward.Magnitude() * to.Magnitude();
  if (forward.SqrMagnitude() > kFloatEpsilon && to.SqrMagnitude() > kFloatEpsilon && lengths >= 1e-15f)
    yaw = std::acos(std::clamp(Vec3::Dot(forward, to) / lengths, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
  cameraCenterDistance = yaw + CustomConstants::SCHEME_EIGHT_TARGET_PICK_DEGREES_PER_METRE * targetDistance;
  return true;
}

std::vector<BowTargetCandidate> GetCameraCenteredBowTargetCandidates(PlayerCharacter* hero, float range,
                                                                     bool includeDestructiblesWithEnemies) {
  std::vector<BowTargetCandidate> list;
  if (!engine::IsAlive(hero) || !GetCameraCenteredBowTargetCamera(hero) || range <= 0.0f) return list;
  std::unordered_set<const engine::Component*> seen;
  const auto measured = [&](engine::Component* target, bool isEnemy) {
    float measure = kLargest, distance = kLargest;
    if (!TryGetCameraCenteredBowTargetMetrics(hero, target, measure, distance) || !std::isfinite(measure) ||
        !IsEligibleCameraCenteredBowTarget(hero, target, range, distance))
      return;
    list.emplace_back(target, measure, distance, true, isEnemy);
  };
  if (CharacterManager::IsInstanceSet())
    for (const engine::Ref<EnemyCharacter>& ref : CharacterManager::Instance().enemyCharacters) {
      EnemyCharacter* enemy = ref.Get();
      if (!engine::IsAlive(enemy) || !enemy->isActiveAndEnabled() || !seen.insert(enemy).second) continue;
      measured(enemy, true);
    }
  if (!includeDestructiblesWithEnemies && !list.empty()) return list;
  CustomUtils::ColliderBuffer colliders = CustomUtils::RentColliders();
  const int count =
      CustomUtils::OverlapSphereBuffered(hero->transform().position(), range, CustomUtils::GetDungeonOrCharacterMask(),
                                         colliders, engine::QueryTriggerInteraction::UseGlobal);
  for (int i = 0; i < count; ++i) {
    auto* d = engine::IsAlive(colliders[i]) ? colliders[i]->GetComponentInParent<AbstractDestructable>() : nullptr;
    if (d && seen.insert(d).second) measured(d, false);
  }
  CustomUtils::ReturnColliders(std::move(colliders));
  return list;
}

// ---- Blocking destructible and melee override ----

engine::Component* TryGetSchemeEightBlockingDestructible(PlayerCharacter* hero, engine::Component* blocked) {
  auto* enemy = CustomCharacter::EnemyOf(blocked);
  if (!CustomConstants::SCHEME_EIGHT_TARGET_BLOCKING_DESTRUCTIBLE || !engine::IsAlive(hero) ||
      !engine::IsAlive(enemy) || !enemy->isAlive || enemy->friendly || !enemy->sceneObject().activeInHierarchy())
    return nullptr;
  const Vec3 heroAt = hero->transform().position();
  const Vec3 source{heroAt.x, kDestructibleSightHeight, heroAt.z};
  const Vec3 ray = enemy->transform().position() + Vec3{0.0f, kHeadHeight, 0.0f} - source;
  const float length = ray.Magnitude();
  if (length > kMaxRange || length <= kFloatEpsilon) return nullptr;
  CustomUtils::RaycastHitBuffer& hits = CustomUtils::State().schemeEightCombatSightHits;
  const int count = CustomUtils::RaycastSorted(source, ray / length, length, CustomUtils::GetDungeonOrCharacterMask(),
                                               hits, engine::QueryTriggerInteraction::Ignore);
  AbstractDestructable* nearest = nullptr;
  float nearestDestructible = kLargest, nearestDungeon = kLargest;
  for (int i = 0; i < count; ++i) {
    const engine::Collider* collider = hits[i].collider.Get();
    if (!engine::IsAlive(collider) || collider->transform().IsChildOf(enemy->transform())) continue;
    auto* d = collider->GetComponentInParent<AbstractDestructable>();
    if (d && !d->IsDestroyed() && d->IsDestructable()) {
      if (hits[i].distance < nearestDestructible) {
        nearest = d;
        nearestDestructible = hits[i].distance;
      }
    } else if (CustomUtils::IsColliderWithDungeon(collider) && hits[i].distance < nearestDungeon) {
      nearestDungeon = hits[i].distance;
    }
  }
  if (!nearest || nearestDestructible >= nearestDungeon ||
      !IsEligibleCameraCenteredBowTarget(hero, nearest, kMaxRange, DistanceTo(hero, nearest)))
    return nullptr;
  return nearest;
}

EnemyCharacter* TryGetSchemeEightAutoTargetOverride(PlayerCharacter* hero, engine::Component* current) {
  auto* enemy = CustomCharacter::EnemyOf(current);
  if (!CustomConstants::SCHEME_EIGHT_MELEE_THREAT_RETARGET || !engine::IsAlive(hero) || !hero->Controller() ||
      !ControlsOf(hero) || HasExplicitTarget(hero) || !enemy)
    return nullptr;
  if (!CustomUtils::IsSchemeEightMeleeTargetInRange(hero, enemy)) {
    EnemyCharacter* best = CustomUtils::GetBestSchemeEightMeleeTarget(hero);
    if (best && best != enemy) return best;
  }
  return CustomUtils::TryGetSchemeEightBlockingEnemy(hero, enemy);
}

// ---- Melee validity ----

bool IsValidSchemeEightMeleeEnemyTarget(const PlayerCharacter* hero, const EnemyCharacter* enemy) {
  return engine::IsAlive(enemy) && enemy->isActiveAndEnabled() && enemy->characterEnabled && enemy->isAlive &&
         !enemy->deathStarted && !enemy->friendly && !s8candidates::IsSchemeEightReturningEnemy(enemy) &&
         CustomUtils::IsCharacterAttackable(hero, enemy) && CustomUtils::IsSchemeEightMeleeTargetInRange(hero, enemy);
}

bool IsValidSchemeEightMeleeDestructibleTarget(const PlayerCharacter* hero, const CustomDestructable* destructable) {
  return CustomUtils::IsFreeMovement(hero) && s8melee::IsValidSchemeEightMeleeDestructable(destructable) &&
         CustomUtils::IsSchemeEightMeleeTargetInRange(hero, dynamic_cast<const engine::Component*>(destructable));
}

// ---- Homing search without unified targeting ----

engine::Transform* GetClosestCenteredEnemyInShootingRange(PlayerCharacter* hero, float range, float /*rayHeight*/,
                                                          float /*rayInterval*/) {
  const std::vector<BowTargetCandidate> candidates =
      GetCameraCenteredBowTargetCandidates(hero, std::min(range, kMaxRange), false);
  auto* enemy =
      CustomCharacter::EnemyOf(BowTargetSelectionResolver::SelectTarget(nullptr, false, &candidates, true, false));
  return enemy ? &enemy->transform() : nullptr;
}

}  // namespace game::s8bow

namespace game {

// ---- CustomUtils's forwards ----

void CustomUtils::ClearCameraCenteredBowTarget(PlayerCharacter* hero) { s8bow::ClearCameraCenteredBowTarget(hero); }
void CustomUtils::UpdateCameraCenteredBowTarget(PlayerCharacter* hero) { s8bow::UpdateCameraCenteredBowTarget(hero); }
void CustomUtils::RefreshCameraCenteredBowTarget(PlayerCharacter* hero, bool preferAimedDestructibles) {
  s8bow::RefreshCameraCenteredBowTarget(hero, preferAimedDestructibles);
}
void CustomUtils::AutoTargetEnemyInCameraCenter(PlayerCharacter* hero, bool meleeFallback) {
  s8bow::AutoTargetEnemyInCameraCenter(hero, meleeFallback);
}
void CustomUtils::SetCameraCenteredBowTarget(PlayerCharacter* hero, engine::Component* target) {
  s8bow::SetCameraCenteredBowTarget(hero, target);
}
void CustomUtils::SetEnemyTargetOutlineVisible(PlayerCharacter* hero, engine::Component* target, bool visible) {
  s8bow::SetEnemyTargetOutlineVisible(hero, target, visible);
}
std::vector<BowTargetCandidate> CustomUtils::GetCameraCenteredBowTargetCandidates(
    PlayerCharacter* hero, float range, bool includeDestructiblesWithEnemies) {
  return s8bow::GetCameraCenteredBowTargetCandidates(hero, range, includeDestructiblesWithEnemies);
}
bool CustomUtils::TryGetCameraCenteredBowTargetMetrics(PlayerCharacter* hero, engine::Component* target,
                                                       float& cameraCenterDistance, float& targetDistance) {
  return s8bow::TryGetCameraCenteredBowTargetMetrics(hero, target, cameraCenterDistance, targetDistance);
}
engine::Component* CustomUtils::TryGetSchemeEightBlockingDestructible(PlayerCharacter* hero,
                                                                      engine::Component* blocked) {
  return s8bow::TryGetSchemeEightBlockingDestructible(hero, blocked);
}

}  // namespace game
