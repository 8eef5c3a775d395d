// The bow's lightning arrow: the arrow stays in hand with its beam effect, and five damage pulses
// run along the beam 0.1 s apart. Each pulse hits every hostile character on the beam once per
// burst and stops at the first wall or destructible; after the first character the rest take the
// skill's next-hit share. Under free movement the burst locks its line at the release and leaves
// the beam in the world along it.
#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "combat/ArrowKinds.h"
#include "combat/RangerCharacter.h"
#include "combat/RangerSkills.h"
#include "combat/ShootBowAction.h"
#include "engine/Engine.h"
#include "foundation/CustomUtils.h"
#include "platform/scheduler/Scheduler.h"
#include "player/PlayerController.h"
#include "types/CustomConstants.h"
#include "world/AbstractDestructable.h"

namespace game {

namespace {
// So small that the overlap test amounts to asking which colliders the beam's starting point
// already lies in.
constexpr float kPointBlankRadius = 0.0001f;

const LightningArrowSkill* LightningSkillOf(CustomCharacter* hero) {
  return PlayerSkills::HeroSkillAs<LightningArrowSkill>(hero, Skill::RANGER__LIGHTNING_ARROW);
}

// The centre of the active collider, or one unit above the character's position when there is no
// controller or collider.
engine::Vec3 AimPointOf(CustomCharacter* target) {
  if (CustomController* controller = target->controller.Get())
    if (engine::Collider* body = controller->GetActiveCharacterCollider()) return body->bounds().center;
  return target->transform().position() + engine::Vec3{0, 1, 0};
}
}  // namespace

// The locked line stores this value at the release, while an unlocked burst asks again at each
// pulse and so follows a change of movement mode.
float ShootBowAction::LightningBeamReach() const {
  if (CustomConstants::SCHEME_EIGHT_SHOT_RANGE_FALLOFF && FreeMovement())
    return schemeEightReliableRange + CustomConstants::SCHEME_EIGHT_BOW_LIGHTNING_REACH_BEYOND_RELIABLE;
  return RaycastDistance;
}

bool ShootBowAction::LocksLightningLine() const {
  return lightningBurst && lightningBurst->lockLine && IsSchemeEightLightningBurstActive();
}

// Holds just for a burst that locks the line or suppresses turning. Update asks every frame, so a
// stun, a freeze, a teleport, a switch to another skill or leaving free movement ends the burst
// between pulses.
bool ShootBowAction::IsSchemeEightLightningBurstActive() const {
  const LightningBurstState* burst = lightningBurst.get();
  const PlayerCharacter* hero = player.Get();
  if (!burst || !(burst->lockLine || burst->suppressAutoTurn) || !enabled() || !sceneObject().activeInHierarchy())
    return false;
  if (!hero || !hero->isAlive || hero->deathStarted || hero->interrupted || hero->teleportInProgress ||
      hero->stunned || hero->frozen)
    return false;
  return hero->usedAttack && hero->usedAttack->skill == Skill::RANGER__LIGHTNING_ARROW &&
         CustomUtils::IsFreeMovement(hero);
}

void ShootBowAction::Update() {
  if (lightningVisualTail) {
    LightningBurstState& tail = *lightningVisualTail;
    engine::Transform* effect = tail.effect.Get();
    // The tail waits for the effect to switch itself off and is then put back without being
    // deactivated again. If the effect is gone, the restore does nothing and the tail is simply
    // dropped.
    if (!effect || !effect->sceneObject().activeSelf()) {
      RestoreLightningVisual(lightningVisualTail, false);
      lightningVisualTail = nullptr;
    }
  }
  if (lightningBurst && (lightningBurst->lockLine || lightningBurst->suppressAutoTurn) &&
      !IsSchemeEightLightningBurstActive())
    CancelLightningBurst(true);
}

void ShootBowAction::ShootLightningArrow(engine::SceneObject* arrowInHand, AttackDamageType attackDamageType,
                                         std::optional<engine::Vec3> untargetedAim) {
  // Must come before the placement is read below: an earlier burst may have left the same effect
  // detached in the world, and that placement would then be saved as its home.
  CancelLightningBurst(true);
  PlayerCharacter* hero = player.Get();
  LightningArrowProjectile* projectile = arrowInHand ? arrowInHand->GetComponent<LightningArrowProjectile>() : nullptr;
  if (projectile) {
    projectile->sourceCharacter = hero;
    // The attack is cloned here and once more for the burst, so the lower share for later hits
    // changes neither the action's attack nor the projectile's.
    projectile->attack = attack ? attack->Clone() : std::make_shared<CustomAttack>();
    projectileLaunched = true;
    projectile->attack->attackDamageType = attackDamageType;
    if (const LightningArrowSkill* skill = LightningSkillOf(hero))
      projectile->attack->damagePercentage = skill->DamagePercentage();
    projectile->Init();
  }
  engine::Transform* targeting =
      projectile && projectile->lightingEffect ? &projectile->lightingEffect->transform() : nullptr;
  if (targeting) {
    const bool free = FreeMovement();
    auto burst = std::make_shared<LightningBurstState>();
    burst->effect = targeting;
    burst->parent = targeting->parent();
    // Kept apart from the parent reference, which also reads as empty after the parent is
    // destroyed. The restore needs to tell that case from an effect that had no parent.
    burst->hadParent = targeting->parent() != nullptr;
    burst->localPosition = targeting->localPosition();
    burst->localRotation = targeting->localRotation();
    burst->localScale = targeting->localScale();
    burst->origin = targeting->position();
    burst->attack = projectile->attack->Clone();
    burst->lockLine = free && CustomConstants::SCHEME_EIGHT_LIGHTNING_ARROW_LOCK_ON_FIRE;
    burst->suppressAutoTurn = free && CustomConstants::SCHEME_EIGHT_LIGHTNING_ARROW_SUPPRESS_AUTO_TURN;
    // The visible aim point on the target comes with scheme eight's targeting: the line follows
    // the untargeted aim, else the beam's own forward.
    burst->direction = NormalizedOrZero(untargetedAim.value_or(targeting->forward()));
    if (burst->lockLine && hero) {
      const engine::Vec3 p = hero->transform().position();
      const engine::Vec3 n = burst->direction;
      // The horizontal lead of the effect over the hero, measured along the beam. With the hero at
      // x 0, the effect at x 0.8 and a beam along +x, f is 0.8: the damage line starts back at x 0
      // and, with a reach of 10, runs 10.8, so it ends where a ray from the effect would. An
      // effect behind the hero gives 0.
      const float f = std::max(0.0f, n.x * (burst->origin.x - p.x) + n.z * (burst->origin.z - p.z));
      burst->damageRayOrigin = burst->origin - n * f;
      burst->damageRayDistance = LightningBeamReach() + f;
    }
    if (burst->lockLine || burst->suppressAutoTurn) {
      // Has to be set before the routine starts, because a managed pulse loop breaks as soon as
      // this field holds another burst or none.
      lightningBurst = burst;
      if (PlayerController* controller = HeroController())
        controller->BeginSchemeEightLightningArrowBurst(this, burst->direction, burst->lockLine,
                                                        burst->suppressAutoTurn);
    }
    if (burst->lockLine) {
      // Switched off while it is moved out of the hand, then switched on by the first pulse when
      // it already lies along the locked line.
      targeting->sceneObject().SetActive(false);
      targeting->SetParent(nullptr, true);
      targeting->SetPosition(burst->origin);
      // A zero direction has no rotation to look along, so the effect keeps the one it had.
      if (burst->direction.SqrMagnitude() > 0.0f) targeting->SetRotation(engine::Quat::LookRotation(burst->direction));
    }
    lightningBurstRoutine =
        platform::Scheduler::RunBound(LightningPulseRoutine(projectile, targeting, burst, untargetedAim), sceneObject());
  }
  HideInHand(arrowInHand);
}

// The parameters are taken by value because the coroutine outlives the call: references to the
// caller's locals would dangle after the first wait.
engine::Routine ShootBowAction::LightningPulseRoutine(engine::Ref<LightningArrowProjectile> projectile,
                                                      engine::Ref<engine::Transform> targetingTransform,
                                                      std::shared_ptr<LightningBurstState> burst,
                                                      std::optional<engine::Vec3> untargetedAim) {
  if (!targetingTransform || !burst) co_return;
  // These collections live outside the pulse loop, so what one pulse hit, ignored or alerted still
  // counts for the pulses after it.
  std::vector<engine::Ref<CustomCharacter>> hit;
  std::unordered_set<const CustomDestructable*> hitDestructibles;
  std::unordered_set<const engine::Collider*> ignoredEnvironmentColliders, alertedBlockers;
  const int mask = CustomUtils::GetDungeonOrCharacterMask();
  bool nextHit = false;
  const LightningArrowSkill* skill = LightningSkillOf(player.Get());
  // Cut to a whole number: a share of 50 on a damage percentage of 75 gives 37.5, stored as 37.
  const float nextHitDamagePercentage = static_cast<float>(static_cast<std::int32_t>(
      (skill ? skill->NextHitDamagePercentage() : 0.0f) * static_cast<float>(burst->attack->damagePercentage) / 100.0f));
  const auto wasHit = [&hit](const CustomCharacter* c) {
    return std::any_of(hit.begin(), hit.end(), [c](const auto& r) { return r.Get() == c; });
  };
  // The hit is reported before the percentage is lowered, so the first character takes the full
  // value. The lower one is written once and stays for the other characters in this pulse and the
  // later ones.
  const auto characterHit = [&](CustomCharacter* target, engine::Vec3 at) {
    if (LightningArrowProjectile* p = projectile.Get()) p->OnCharacterHit(target, at, burst->attack.get());
    hit.emplace_back(target);
    if (nextHit) return;
    nextHit = true;
    if (skill) burst->attack->damagePercentage = static_cast<std::int32_t>(nextHitDamagePercentage);
  };
  // A burst that neither locks nor suppresses is not stored in lightningBurst, so comparing it
  // with that field would end it at once.
  const bool managed = burst->lockLine || burst->suppressAutoTurn;
  for (int i = 0; i < CustomConstants::LIGHTNING_ARROW_PULSES && !burst->blockedAtSpawn; ++i) {
    if (!targetingTransform || (managed && lightningBurst != burst)) break;
    PlayerCharacter* hero = player.Get();
    const bool free = FreeMovement();
    engine::Vec3 origin, direction;
    float reach;
    if (burst->lockLine) {
      origin = burst->damageRayOrigin;
      direction = burst->direction;
      reach = burst->damageRayDistance;
    } else {
      reach = LightningBeamReach();
      origin = targetingTransform->position();
      if (free && hero) {
        origin.x = hero->transform().position().x;
        origin.z = hero->transform().position().z;
      }
      // The untargeted aim steers just the first pulse of an unlocked burst; later ones follow the
      // effect's forward, which under free movement was turned to that aim.
      direction = i == 0 && untargetedAim ? *untargetedAim : targetingTransform->forward();
      direction = NormalizedOrZero(direction);
      if (free && direction.SqrMagnitude() > 0.0f)
        targetingTransform->SetRotation(engine::Quat::LookRotation(direction));
    }
    if (i == 0) targetingTransform->sceneObject().SetActive(true);
    bool blocked = false;
    if (free) {
      CustomUtils::ColliderBuffer overlaps = CustomUtils::RentColliders();
      const int n = CustomUtils::OverlapSphereBuffered(origin, kPointBlankRadius, mask, overlaps,
                                                       engine::QueryTriggerInteraction::UseGlobal);
      const engine::Vec3 incoming = origin - direction * CharacterManager::ProjectileAlertIncomingBack;
      // The starting point lies on the hero's own axis, so the hero's colliders have to be left
      // out or they could be taken for blockers.
      const auto ownedByHero = [hero](const engine::Collider* c) {
        return hero && c->transform().IsChildOf(hero->transform());
      };
      // Blockers are looked for in the whole buffer before any character is hit, so the order of
      // the overlaps does not matter and a wall at the starting point shields everyone.
      for (int k = 0; k < n; ++k) {
        engine::Collider* c = overlaps[k];
        if (!c || ownedByHero(c)) continue;
        if (CustomDestructable* d = CustomUtils::GetDestructable(c)) {
          // Hit and alerted once per burst, yet it blocks each pulse in which the starting point
          // still lies inside it.
          if (hitDestructibles.insert(d).second) {
            CharacterManager::AlertProjectileImpact(hero, origin, nullptr, incoming);
            OnDestructableHit(c);
          }
          blocked = true;
        } else if (CustomUtils::HitEnvironment(c) && !ignoredEnvironmentColliders.count(c)) {
          if (alertedBlockers.insert(c).second)
            CharacterManager::AlertProjectileImpact(hero, c->bounds().ClosestPoint(origin), nullptr, incoming);
          blocked = true;
        }
      }
      if (!blocked)
        for (int k = 0; k < n; ++k) {
          engine::Collider* c = overlaps[k];
          if (!c || ownedByHero(c)) continue;
          CustomCharacter* target = CustomUtils::GetHostileTargetCharacter(hero, c);
          if (!target || wasHit(target)) continue;
          const engine::Vec3 aim = AimPointOf(target);
          // A target whose aim point lies behind the start gives a negative product, such as -0.3,
          // and is passed over. It is not marked as hit, so the ray below may still find it.
          if (engine::Vec3::Dot(aim - origin, direction) >= 0.0f && CustomUtils::HasSchemeEightCombatLineOfSight(origin, aim, &target->transform()))
            characterHit(target, origin);
        }
      CustomUtils::ReturnColliders(std::move(overlaps));
    }
    if (!blocked) {
      CustomUtils::RaycastHitBuffer hits = CustomUtils::RentRaycastHits();
      // The loop relies on the hits running from near to far: with an enemy at 3, a wall at 5 and
      // an enemy at 7, the break at the wall spares the second enemy.
      const int n = CustomUtils::RaycastSorted(origin, direction, reach, mask, hits,
                                               engine::QueryTriggerInteraction::UseGlobal);
      for (int k = 0; k < n; ++k) {
        engine::Collider* c = hits[k].collider.Get();
        if (!c) continue;
        if (CustomDestructable* d = CustomUtils::GetDestructable(c)) {
          // A destructible stops the pulse that hits it and lets later ones through. Two crates in
          // a row therefore take the first and second pulse, and the third reaches what stands
          // behind them.
          if (hitDestructibles.count(d)) continue;
          CharacterManager::AlertProjectileImpact(hero, hits[k].point, nullptr, origin);
          hitDestructibles.insert(d);
          // A container may carry colliders that count as environment. They are gathered before
          // the hit can alter it, so that what remains does not stop the later pulses.
          if (auto* container = dynamic_cast<ContainerDestructable*>(d))
            for (engine::Collider* own : container->sceneObject().GetComponentsInChildren<engine::Collider>(true))
              ignoredEnvironmentColliders.insert(own);
          OnDestructableHit(c);
          break;
        }
        if (CustomUtils::HitEnvironment(c)) {
          if (ignoredEnvironmentColliders.count(c)) continue;
          // The wall ends each pulse that reaches it, but raises its alert just once per burst.
          if (alertedBlockers.insert(c).second)
            CharacterManager::AlertProjectileImpact(hero, hits[k].point, nullptr, origin);
          break;
        }
        if (CustomCharacter* target = CustomUtils::GetHostileTargetCharacter(hero, c); target && !wasHit(target))
          characterHit(target, hits[k].point);
      }
      CustomUtils::ReturnRaycastHits(std::move(hits));
    }
    // Both rented buffers are back before this wait, so a routine killed here holds none. The wait
    // also follows the last pulse, so the burst ends one interval after it.
    co_await platform::Scheduler::WaitForSeconds(CustomConstants::LIGHTNING_ARROW_PULSE_INTERVAL);
  }
  EndLightningBurst(burst, false);
}

// Do not pass lightningBurst itself: the parameter is a reference, and clearing the field below
// would empty it before its effect is read.
void ShootBowAction::EndLightningBurst(const std::shared_ptr<LightningBurstState>& burst, bool cancelled) {
  if (!burst) return;
  if (burst->lockLine || burst->suppressAutoTurn) {
    // A managed burst that was already ended or replaced stops here, so its successor and the
    // controller are left alone.
    if (lightningBurst != burst) return;
    lightningBurst = nullptr;
    if (PlayerController* controller = HeroController()) controller->EndSchemeEightLightningArrowBurst(this);
    engine::Transform* effect = burst->effect.Get();
    // After a normal end the locked beam may still be showing. It becomes the tail and stays in
    // the world until Update sees it go out.
    if (!cancelled && burst->lockLine && effect && effect->sceneObject().activeSelf()) {
      lightningVisualTail = burst;
      return;
    }
  }
  RestoreLightningVisual(burst, cancelled);
}

void ShootBowAction::CancelLightningBurst(bool stopVisualTail) {
  // This copy keeps the burst alive while EndLightningBurst clears the field, and afterwards still
  // tells whether there is a routine to kill.
  std::shared_ptr<LightningBurstState> current = lightningBurst;
  EndLightningBurst(current, true);
  if (current) platform::Scheduler::Kill(lightningBurstRoutine);
  if (stopVisualTail && lightningVisualTail) {
    RestoreLightningVisual(lightningVisualTail, true);
    lightningVisualTail = nullptr;
  }
}

void ShootBowAction::RestoreLightningVisual(const std::shared_ptr<LightningBurstState>& burst, bool deactivate) {
  engine::Transform* effect = burst ? burst->effect.Get() : nullptr;
  if (!effect) return;
  if (deactivate) effect->sceneObject().SetActive(false);
  if (burst->lockLine) {
    // The effect had a parent that has since been destroyed, so there is nowhere to put it back
    // and it is removed.
    if (burst->hadParent && !burst->parent) {
      engine::Runtime::Current().Destroy(&effect->sceneObject());
      return;
    }
    // The saved local values are written after the reparenting, which keeps the world placement
    // and so changes them.
    effect->SetParent(burst->parent.Get(), true);
    effect->SetLocalPosition(burst->localPosition);
    effect->SetLocalScale(burst->localScale);
  }
  // Restored for unlocked bursts too, since their pulses turn the effect under free movement.
  effect->SetLocalRotation(burst->localRotation);
}

}  // namespace game
