// Where the free-moving hero's melee swings go. The nearest attackable enemy in melee
// reach along the run, or the one nearest the screen centre while the hero stands; a breakable
// container only when no enemy is in reach and, with unified targeting, only out of combat.
#include "schemeeight/SchemeEightMeleeTargets.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "foundation/CustomUtils.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "schemeeight/BowTargetSelectionResolver.h"
#include "schemeeight/SchemeEightBowTarget.h"
#include "schemeeight/SchemeEightGeometry.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/SchemeEightTargetAccess.h"
#include "schemeeight/SchemeEightTargetMemory.h"
#include "types/CustomConstants.h"
#include "world/AbstractDestructable.h"

namespace game::s8melee {

using engine::Vec3;
using schemeeight::AsDestructable;
using schemeeight::ControlsOf;
using schemeeight::Flat;
using schemeeight::HasExplicitTarget;
using schemeeight::HorizontalDistance;
using schemeeight::HorizontalRadius;
using schemeeight::kHeadHeight;

namespace {

// Scheme eight is asked of the hero's controls, so a hero for whom ControlsOf yields none counts
// as outside the scheme and gets no melee target from this search.
bool InSchemeEight(const PlayerCharacter* hero) {
  const PlayerControls* controls = ControlsOf(hero);
  return controls && controls->IsSchemeEight();
}

// The object check comes first, so the two flags are read only on an enemy that passed it.
bool IsLivingHostile(const EnemyCharacter* enemy) {
  return engine::IsAlive(enemy) && enemy->isAlive && !enemy->friendly;
}

// The hero's reach from its forward hit zone: the zone box's flat half-diagonal plus how far its
// centre sits from the hero.
float HeroMeleeReach(const PlayerCharacter* hero, const engine::Collider* zone) {
  // The sum is the radius of a flat circle round the hero that holds the zone box whichever way it
  // faces. With half sides 0.3 and 0.4 the half-diagonal is 0.5, and a centre 1.0 away gives a
  // reach of 1.5.
  const engine::Bounds b = zone->bounds();
  return HorizontalRadius(b) + HorizontalDistance(hero->transform().position(), b.center);
}

// The stored answer stands only for the same frame, the same hero and unchanged hero and camera
// poses. Positions may differ by less than 1e-5 units, since the lengths are compared squared, and
// rotations by about 0.16 degrees. The stored enemy's own state is not part of this test; the
// caller checks it.
bool CacheMatches(const SchemeEightState& s, const PlayerCharacter* hero, const engine::Camera* camera) {
  if (s.schemeEightMeleeTargetCacheFrame != engine::Time::frameCount() ||
      s.schemeEightMeleeTargetCachePlayer.Get() != hero)
    return false;
  // A null camera is stood in for by the origin and the identity rotation. StoreCache writes the
  // same pair, and the two must stay alike or a lookup without a camera would not match.
  const Vec3 cameraPosition = camera ? camera->transform().position() : Vec3{};
  const engine::Quat cameraRotation = camera ? camera->transform().rotation() : engine::Quat::identity();
  return (hero->transform().position() - s.schemeEightMeleeTargetCachePlayerPosition).SqrMagnitude() < 1e-10f &&
         (cameraPosition - s.schemeEightMeleeTargetCacheCameraPosition).SqrMagnitude() < 1e-10f &&
         engine::Quat::Dot(hero->transform().rotation(), s.schemeEightMeleeTargetCachePlayerRotation) > 0.999999f &&
         engine::Quat::Dot(cameraRotation, s.schemeEightMeleeTargetCacheCameraRotation) > 0.999999f;
}

// Writes every value that CacheMatches compares, together with the answer. A new condition in one
// of the two needs its counterpart in the other.
void StoreCache(SchemeEightState& s, PlayerCharacter* hero, const engine::Camera* camera, EnemyCharacter* result) {
  s.schemeEightMeleeTargetCacheFrame = engine::Time::frameCount();
  s.schemeEightMeleeTargetCachePlayer = hero;
  s.schemeEightMeleeTargetCachePlayerPosition = hero->transform().position();
  s.schemeEightMeleeTargetCachePlayerRotation = hero->transform().rotation();
  s.schemeEightMeleeTargetCacheCameraPosition = camera ? camera->transform().position() : Vec3{};
  s.schemeEightMeleeTargetCacheCameraRotation = camera ? camera->transform().rotation() : engine::Quat::identity();
  s.schemeEightMeleeTargetCacheResult = result;
  // A null reference alone could mean that the search found nobody or that the enemy found has
  // since gone. This flag separates them: the first is a usable answer, the second needs a new
  // search.
  s.schemeEightMeleeTargetCacheHadResult = result != nullptr;
}

// Screen mode's measure: on screen the squared distance from the centre; off screen 1 plus the
// turn from the camera's forward over 180, so any enemy on screen beats any off it.
float ScreenCentreScore(const engine::Camera* camera, const EnemyCharacter* enemy) {
  // The enemy is judged by a point kHeadHeight above its position rather than by the position
  // itself.
  const Vec3 point = enemy->transform().position() + Vec3{0.0f, kHeadHeight, 0.0f};
  const Vec3 v = camera->WorldToViewportPoint(point);
  // The depth test is needed because a point behind the camera can also project into the 0 to 1
  // square. A point at 0.8, 0.5 scores 0.09, and a screen corner scores 0.5, the highest value
  // possible here, which stays below the 1 that off-screen scores start from.
  if (v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f)
    return (v.x - 0.5f) * (v.x - 0.5f) + (v.y - 0.5f) * (v.y - 0.5f);
  const Vec3 forward = Flat(camera->transform().forward());
  const Vec3 to = Flat(enemy->transform().position() - camera->transform().position());
  // An enemy 90 degrees to the side scores 1.5 and one directly behind scores 2, so off-screen
  // enemies are still ordered by how far the camera would have to turn.
  return 1.0f + Vec3::Angle(forward, to) / 180.0f;
}

}  // namespace

// ---- Best melee enemy ----

EnemyCharacter* GetBestSchemeEightMeleeTarget(PlayerCharacter* hero) {
  // Without the cache setting, or without a controller to hold the state, the call goes straight
  // to the full search, which repeats the hero checks and returns null when they fail.
  if (!CustomConstants::SCHEME_EIGHT_MELEE_TARGET_FRAME_CACHE || !engine::IsAlive(hero) || !hero->Controller())
    return GetBestSchemeEightMeleeTarget(hero, Vec3{}, nullptr);
  SchemeEightState& s = hero->Controller()->schemeEightState();
  const engine::Camera* camera = s8bow::GetCameraCenteredBowTargetCamera(hero);
  if (CacheMatches(s, hero, camera)) {
    // A remembered miss is answered at once, which spares the whole enemy loop on repeated calls
    // within a frame.
    if (!s.schemeEightMeleeTargetCacheHadResult) return nullptr;
    EnemyCharacter* cached = s.schemeEightMeleeTargetCacheResult.Get();
    // The enemy can die or be deactivated later in the same frame. Then the search below runs
    // again and its result overwrites the entry.
    if (cached && cached->isAlive && cached->sceneObject().activeInHierarchy()) return cached;
  }
  EnemyCharacter* best = GetBestSchemeEightMeleeTarget(hero, Vec3{}, nullptr);
  StoreCache(s, hero, camera, best);
  return best;
}

EnemyCharacter* GetBestSchemeEightMeleeTarget(PlayerCharacter* hero,
                                              const CustomUtils::SchemeEightEnemyFilter& isEligible) {
  // A zero direction selects the standing search. The cache is bypassed because its key does not
  // include the filter, and a filtered answer must not be handed to callers that asked without
  // one.
  return GetBestSchemeEightMeleeTarget(hero, Vec3{}, isEligible);
}

EnemyCharacter* GetBestSchemeEightMeleeTarget(PlayerCharacter* hero, Vec3 preferredMovementDirection,
                                              const CustomUtils::SchemeEightEnemyFilter& isEligible) {
  // Both pick modes share this search: the filters in the loop are largely the same, and only the
  // final choice between the remaining enemies differs.
  if (!engine::IsAlive(hero) || !hero->Controller() || !InSchemeEight(hero)) return nullptr;
  const engine::Collider* zone = hero->Controller()->forwardCollider.Get();
  if (!engine::IsAlive(zone)) return nullptr;
  // Height is dropped before the length is taken, so a purely vertical direction counts as
  // standing. A flat direction of 3, 4 has length 5 and becomes 0.6, 0.8, while a length of 1e-5
  // or less becomes zero instead of being divided by.
  Vec3 direction = Flat(preferredMovementDirection);
  const float length = direction.Magnitude();
  direction = length <= 1e-5f ? Vec3{} : direction / length;
  const bool movementMode = direction.SqrMagnitude() > 0.0f;
  // Only the standing pick measures against the screen, so a running hero can find a target
  // without a camera, while a standing one gets null.
  const engine::Camera* camera = movementMode ? nullptr : s8bow::GetCameraCenteredBowTargetCamera(hero);
  if (!movementMode && !camera) return nullptr;
  const float reach = HeroMeleeReach(hero, zone);
  if (reach <= 0.0f || !CharacterManager::IsInstanceSet()) return nullptr;

  const bool fast = CustomConstants::SCHEME_EIGHT_MELEE_TARGET_FAST_REACH_CHECKS;
  const Vec3 heroAt = hero->transform().position();
  EnemyCharacter* best = nullptr;
  float bestDistance = 0.0f, bestAngle = 0.0f;
  std::vector<BowTargetCandidate> screenCandidates;
  for (const engine::Ref<EnemyCharacter>& ref : CharacterManager::Instance().enemyCharacters) {
    EnemyCharacter* enemy = ref.Get();
    // The list can hold entries that are gone, inactive, disabled, dead or friendly. They are
    // dropped before any reach or sight work is spent on them.
    if (!engine::IsAlive(enemy) || !enemy->sceneObject().activeInHierarchy() || !enemy->characterEnabled ||
        !enemy->isAlive || enemy->friendly)
      continue;
    // With the fast setting this pair test comes before the body lookup and the sight check, so
    // enemies it rules out cost little.
    if (fast && !CustomUtils::CanSchemeEightMeleePairBeInReach(hero, enemy, reach)) continue;
    const engine::Collider* body = CustomUtils::GetSchemeEightMeleeBody(enemy);
    // The body's flat radius extends the allowed distance, since a swing needs to touch the body
    // and not its centre. An enemy without a live body collider is treated as a point.
    const float width = engine::IsAlive(body) ? HorizontalRadius(body->bounds()) : 0.0f;
    const bool reciprocal = CustomUtils::IsWithinSchemeEightReciprocalEnemyMeleeReach(hero, enemy);
    const float d = HorizontalDistance(heroAt, enemy->transform().position());
    // Sight has to be tested over the distance at which the enemy may be accepted. With reach 1.5
    // and width 0.5 that is 2.0; a reciprocal enemy 3.0 away raises it to 3.0. The distance used
    // for that is the full one with height, unlike the flat d.
    float sightRange = reach + width;
    if (reciprocal) sightRange = std::max(sightRange, Vec3::Distance(heroAt, enemy->transform().position()));
    // The fast path asks for free movement and basic reach directly and reuses the reciprocal
    // result already computed. The other path leaves the whole decision to the general range test.
    if (fast) {
      if (!CustomUtils::IsFreeMovement(hero) ||
          !(CustomUtils::IsWithinBasicMeleeReach(hero, enemy, 0.0f) || reciprocal))
        continue;
    } else if (!CustomUtils::IsSchemeEightMeleeTargetInRange(hero, enemy)) {
      continue;
    }
    // The distance comparison stands before CanSeeEnemy so that it can settle the matter without a
    // sight test. With reach 1.5 and width 0.5, an enemy at 2.2 is dropped unless it is
    // reciprocal.
    if ((d > reach + width && !reciprocal) || !CustomUtils::CanSeeEnemy(hero, enemy, sightRange)) continue;
    // The caller's filter sees only enemies that have passed the reach and sight tests. An empty
    // filter accepts everyone.
    if (isEligible && !isEligible(enemy)) continue;
    if (movementMode) {
      if (enemy->deathStarted || !CustomUtils::IsCharacterAttackable(hero, enemy)) continue;
      Vec3 to = Flat(enemy->transform().position() - heroAt);
      // An enemy standing on the hero has no usable direction. The zero vector gives a dot product
      // of 0, so it is not dropped as being behind the run.
      to = d <= 1e-5f ? Vec3{} : to / to.Magnitude();
      // The whole half circle ahead stays in play, including enemies exactly to the side; the
      // small negative limit keeps rounding from excluding those.
      if (Vec3::Dot(direction, to) < -1e-6f) continue;  // behind the run
      const float angle = Vec3::Angle(direction, to);
      // Distance decides and the angle only breaks exact ties. An enemy at 1.2 that is 80 degrees
      // off the run beats one at 1.3 straight ahead.
      if (!best || d < bestDistance || (d == bestDistance && angle < bestAngle)) {
        best = enemy;
        bestDistance = d;
        bestAngle = angle;
      }
    } else {
      // Standing candidates are collected with their screen score and distance, because the choice
      // is made by the resolver after the loop and not by a running best.
      screenCandidates.emplace_back(enemy, ScreenCentreScore(camera, enemy), d, true, true);
    }
  }
  if (movementMode) return best;
  return CustomCharacter::EnemyOf(
      BowTargetSelectionResolver::SelectTarget(nullptr, false, &screenCandidates, true, false));
}

// ---- Melee destructible ----

bool IsValidSchemeEightMeleeDestructable(const CustomDestructable* destructable) {
  if (!destructable) return false;
  // The interface is not itself a component, so the cast looks for the component side of the same
  // object. When there is one, it must be live, active and enabled; when there is none, only the
  // two state questions below apply.
  const auto* component = dynamic_cast<const engine::Component*>(destructable);
  if (component &&
      (!engine::IsAlive(component) || !component->sceneObject().activeInHierarchy() || !component->enabled()))
    return false;
  return destructable->IsDestructable() && !destructable->IsDestroyed();
}

CustomDestructable* GetSchemeEightMeleeDestructibleTarget(const PlayerCharacter* hero) {
  // The full query takes a mutable hero because it fills search buffers in the controller's state.
  // The zero direction makes it treat the hero as standing.
  return GetSchemeEightMeleeDestructibleTarget(const_cast<PlayerCharacter*>(hero), Vec3{});
}

// The steps run from the strongest claim to the weakest: an explicit target, an enemy, the current
// container, one touching the hit zone, and last the nearest one found around the hero. Each
// earlier step can end the query, so their order is the priority.
CustomDestructable* GetSchemeEightMeleeDestructibleTarget(PlayerCharacter* hero, Vec3 preferredMovementDirection) {
  if (!CustomUtils::IsFreeMovement(hero) || !hero->isAlive || !hero->Controller()) return nullptr;
  if (!engine::IsAlive(hero->Controller()->forwardCollider.Get())) return nullptr;
  engine::Component* target = hero->targetCharacter.Get();
  CustomDestructable* current = AsDestructable(target);
  // The validity test comes first and is false for null, so the lambda can be given a missing
  // container and the range test is then not reached.
  const auto inReach = [hero](CustomDestructable* d) {
    return IsValidSchemeEightMeleeDestructable(d) &&
           CustomUtils::IsSchemeEightMeleeTargetInRange(hero, dynamic_cast<engine::Component*>(d));
  };
  // An explicit target is not traded for another container. If it is not a breakable in reach, the
  // answer is null.
  if (HasExplicitTarget(hero)) return inReach(current) ? current : nullptr;
  // While the current target is an enemy no container is offered, even if that enemy is out of
  // reach. Callers that want a container must clear the enemy first, as the movement preview does.
  if (CustomCharacter::EnemyOf(target)) return nullptr;
  const bool moving = Flat(preferredMovementDirection).SqrMagnitude() > 0.0f;
  // The two searches differ: a running hero is blocked only by an enemy ahead of the run, a
  // standing one by any that the cached search finds.
  if (moving ? GetBestSchemeEightMeleeTarget(hero, preferredMovementDirection, nullptr)
             : GetBestSchemeEightMeleeTarget(hero))
    return nullptr;
  // In combat a container already targeted may be kept while it is in reach, but no new one is
  // looked for.
  if (CustomUtils::IsSchemeEightInCombat(hero)) return inReach(current) ? current : nullptr;
  // Keeping the current container before looking at others stops the target from switching between
  // two that stand close together.
  if (inReach(current)) return current;
  if (CustomDestructable* touching = CustomUtils::GetDestructableInHitzone(hero->Controller()->forwardCollider.Get());
      inReach(touching))
    return touching;
  // The sphere is only a coarse collection around the hero, sized by the forward reach. Each hit
  // still has to pass inReach below.
  float radius = 0.0f;
  if (!CustomUtils::TryGetSchemeEightMeleeForwardReach(hero, radius) || radius <= 0.0f) return nullptr;
  SchemeEightState& s = hero->Controller()->schemeEightState();
  const Vec3 heroAt = hero->transform().position();
  const int count = CustomUtils::OverlapSphereBuffered(heroAt, radius, CustomUtils::GetDungeonOrCharacterMask(),
                                                       s.schemeEightMeleeDestructibleCandidates,
                                                       engine::QueryTriggerInteraction::Ignore);
  // The id set lives in the controller's state between calls, so it must be emptied or containers
  // seen in an earlier search would be skipped.
  s.schemeEightMeleeDestructibleCandidateIds.clear();
  CustomDestructable* best = nullptr;
  float bestDistance = 0.0f;
  for (int i = 0; i < count; ++i) {
    engine::Collider* collider = s.schemeEightMeleeDestructibleCandidates[i];
    auto* d = engine::IsAlive(collider) ? collider->GetComponentInParent<AbstractDestructable>() : nullptr;
    // One container can own several colliders and show up once for each. The insert fails on a
    // repeated id, so the range test runs once per container.
    if (!d || !s.schemeEightMeleeDestructibleCandidateIds.insert(d->GetInstanceID()).second || !inReach(d)) continue;
    float distance = 0.0f, reach = 0.0f;
    if (!CustomUtils::TryGetSchemeEightMeleeDistances(hero, d, heroAt, distance, reach)) continue;
    // The comparison is strict, so of two containers at equal distance the one met first is kept.
    if (!best || distance < bestDistance) {
      best = d;
      bestDistance = distance;
    }
  }
  return best;
}

// ---- Keeping the melee target up to date ----

void UpdateSchemeEightMovementMeleePreview(PlayerCharacter* hero, Vec3 movementDirection, bool acquireDestructible,
                                           bool unarmedMeleeSkill) {
  if (!engine::IsAlive(hero) || !hero->isAlive || !InSchemeEight(hero)) return;
  // Under unified targeting the intent update chooses first. The direct search further down is
  // reached only when a container may be acquired, no barrel swing was set up and the chosen
  // target is out of melee range.
  if (CustomUtils::UsesSchemeEightUnifiedTargeting(hero)) {
    CustomUtils::UpdateSchemeEightIntentTarget(hero, acquireDestructible, acquireDestructible, false,
                                               unarmedMeleeSkill);
    if (!acquireDestructible || TrySwingAtBarrelInsteadOfFarAttacker(hero) ||
        CustomUtils::IsSchemeEightMeleeTargetInRange(hero, hero->targetCharacter.Get()))
      return;
  }
  if (HasExplicitTarget(hero)) return;
  engine::Component* target = GetBestSchemeEightMeleeTarget(hero, movementDirection, nullptr);
  if (!target) {
    engine::Component* current = hero->targetCharacter.Get();
    // With no enemy along the run, a current target that still passes its own check is kept rather
    // than dropped or replaced.
    if (s8bow::IsValidSchemeEightMeleeEnemyTarget(hero, CustomCharacter::EnemyOf(current)) ||
        s8bow::IsValidSchemeEightMeleeDestructibleTarget(hero, AsDestructable(current)))
      return;
    if (acquireDestructible) {
      // The enemy has to be cleared before the next call, because the container query returns null
      // as long as the current target is an enemy.
      if (CustomCharacter::EnemyOf(current)) CustomUtils::ClearCameraCenteredBowTarget(hero);
      target = dynamic_cast<engine::Component*>(GetSchemeEightMeleeDestructibleTarget(hero, movementDirection));
    }
  }
  // The target can still be null here, when neither an enemy nor a container was found.
  CustomUtils::SetCameraCenteredBowTarget(hero, target);
}

void RefreshCameraCenteredMeleeTarget(PlayerCharacter* hero) { RefreshCameraCenteredMeleeTarget(hero, Vec3{}, false); }

void RefreshCameraCenteredMeleeTarget(PlayerCharacter* hero, Vec3 preferredMovementDirection, bool unarmedMeleeSkill) {
  if (!engine::IsAlive(hero)) return;
  // A running hero is handled entirely by the preview, with permission to acquire a container.
  // What follows is for the standing hero.
  if (Flat(preferredMovementDirection).SqrMagnitude() > 0.0f) {
    UpdateSchemeEightMovementMeleePreview(hero, preferredMovementDirection, true, unarmedMeleeSkill);
    return;
  }
  if (CustomUtils::UsesSchemeEightUnifiedTargeting(hero) && hero->isAlive) {
    CustomUtils::UpdateSchemeEightIntentTarget(hero, true, true, false, unarmedMeleeSkill);
    // The barrel check must follow the intent update, since it reads the mark and barrel kept in
    // the intent state. If neither condition holds, the ordinary standing search takes over.
    if (TrySwingAtBarrelInsteadOfFarAttacker(hero) ||
        CustomUtils::IsSchemeEightMeleeTargetInRange(hero, hero->targetCharacter.Get()))
      return;
  }
  if (HasExplicitTarget(hero)) return;
  if (!CustomUtils::IsFreeMovement(hero) || !hero->isAlive) {
    CustomUtils::ClearCameraCenteredBowTarget(hero);
    return;
  }
  // An enemy comes before a container, and if there is neither, the bow targeting is refreshed
  // instead, so the hero may still hold a target beyond melee reach.
  engine::Component* target = GetBestSchemeEightMeleeTarget(hero);
  if (!target) target = dynamic_cast<engine::Component*>(GetSchemeEightMeleeDestructibleTarget(hero, Vec3{}));
  if (!target) {
    CustomUtils::RefreshCameraCenteredBowTarget(hero, false);
    return;
  }
  CustomUtils::SetCameraCenteredBowTarget(hero, target);
}

bool TrySwingAtBarrelInsteadOfFarAttacker(PlayerCharacter* hero) {
  if (!engine::IsAlive(hero) || !hero->Controller()) return false;
  PlayerController* controller = hero->Controller();
  SchemeEightState& s = controller->schemeEightState();
  engine::Component* current = hero->targetCharacter.Get();
  engine::Component* barrel = s.schemeEightIntentCombatMeleeBarrel.Get();
  // The swap applies only while the current target is exactly the marked far attacker. Any other
  // target, or one set explicitly, is left alone.
  if (!current || current != s.schemeEightIntentFarAttackerMark.Get() || !barrel || HasExplicitTarget(hero))
    return false;
  // With this setting on, an active skill keeps its enemy and is not redirected to a barrel.
  if (CustomConstants::SCHEME_EIGHT_TARGET_COMBAT_SKILLS_SKIP_DESTRUCTIBLES && controller->facing().IsSchemeEightSkillActive())
    return false;
  // If the attacker is already in reach there is nothing to gain from the barrel.
  if (CustomUtils::IsSchemeEightMeleeTargetInRange(hero, current)) return false;
  // The barrel was stored earlier and may since have been broken or left behind, so its state and
  // its range are tested again.
  if (!IsValidSchemeEightMeleeDestructable(AsDestructable(barrel)) ||
      !CustomUtils::IsSchemeEightMeleeTargetInRange(hero, barrel))
    return false;
  CustomUtils::SetCameraCenteredBowTarget(hero, barrel);
  // The barrel is noted as this press's target and the mark is removed. With the mark gone, a
  // second call returns false, so callers then rely on their own range test of the current target.
  s.schemeEightIntentPressBarrel = barrel;
  s.schemeEightIntentFarAttackerMark = nullptr;
  return true;
}

// ---- An enemy attacks the hero ----

void TrySelectSchemeEightAggroTarget(PlayerCharacter* player, CustomCharacter* aggressor) {
  auto* enemy = CustomCharacter::EnemyOf(aggressor);
  if (!CustomUtils::IsFreeMovement(player) || !player->isAlive || !IsLivingHostile(enemy)) return;
  PlayerController* controller = player->Controller();
  // Unified targeting only records the attack here; the target itself is not changed by this call.
  if (CustomUtils::UsesSchemeEightUnifiedTargeting(player)) {
    controller->RecordSchemeEightEnemyAttack(enemy);
    return;
  }
  const Vec3 heroAt = player->transform().position();
  const float distance = Vec3::Distance(heroAt, enemy->transform().position());
  // The aggressor has to be within the aggro range, eligible at that distance, and met while
  // target selection is not frozen.
  if (distance > CustomConstants::SCHEME_EIGHT_MELEE_AGGRO_RANGE ||
      !s8bow::IsEligibleCameraCenteredBowTarget(player, enemy, CustomConstants::SCHEME_EIGHT_MELEE_AGGRO_RANGE,
                                                distance) ||
      controller->freeMovement().IsSchemeEightMeleeTargetSelectionFrozen())
    return;
  engine::Component* target = player->targetCharacter.Get();
  if (HasExplicitTarget(player)) {
    // Re-checked so that a seen target refreshes its hidden grace.
    if (target)
      s8bow::IsEligibleCameraCenteredBowTarget(player, target, CustomConstants::SCHEME_EIGHT_MELEE_AGGRO_RANGE,
                                               Vec3::Distance(heroAt, target->transform().position()));
    return;
  }
  auto* current = CustomCharacter::EnemyOf(target);
  // A different attacker may take over when the current enemy is out of melee range and the
  // attacker is in range or passes the reciprocal reach test. This overrides the preference for
  // the current enemy below.
  const bool threatRetarget = CustomConstants::SCHEME_EIGHT_MELEE_THREAT_RETARGET && current && current != enemy &&
                              !CustomUtils::IsSchemeEightMeleeTargetInRange(player, current) &&
                              (CustomUtils::IsSchemeEightMeleeTargetInRange(player, enemy) ||
                               CustomUtils::IsWithinSchemeEightReciprocalEnemyMeleeReach(player, enemy));
  // Without such a threat, a living hostile target within the preferred range is kept. A
  // container, a dead enemy or no target at all does not hold the place, so the aggressor gets it.
  if (!threatRetarget && IsLivingHostile(current) &&
      Vec3::Distance(heroAt, current->transform().position()) <= BowTargetSelectionResolver::PreferredTargetRange)
    return;
  CustomUtils::SetCameraCenteredBowTarget(player, enemy);
}

// ---- Small queries ----

bool HasSchemeEightMeleeEnemyInRange(const PlayerCharacter* hero) {
  auto* player = const_cast<PlayerCharacter*>(hero);
  if (!InSchemeEight(player)) return false;
  auto* current = CustomCharacter::EnemyOf(player->targetCharacter.Get());
  if (IsLivingHostile(current) && CustomUtils::IsSchemeEightMeleeTargetInRange(player, current)) return true;
  PlayerController* controller = player->Controller();
  // A hero with a ranged weapon who is aiming at the far enemy gets false without a search, even
  // when another enemy stands in melee reach.
  if (CustomConstants::SCHEME_EIGHT_CAMERA_AIM_FAR_ENEMY_FOR_RANGED && IsLivingHostile(current) &&
      current == controller->targetMemory().SchemeEightFarAimTarget() && controller->hasRangedAttack && player->equipment &&
      player->equipment->rangedWeapon)
    return false;
  // This goes through the frame cache, so asking repeatedly in one frame does not repeat the
  // search.
  return GetBestSchemeEightMeleeTarget(player) != nullptr;
}

void ClearCameraCenteredTargetIfMatches(PlayerCharacter* hero, const engine::Component* target) {
  // Only the current target is cleared. A call about any other object changes nothing, so a late
  // notice cannot remove a newer target.
  if (!engine::IsAlive(hero) || !target || hero->targetCharacter.Get() != target) return;
  // The old target is cleared before the intent update, so that the update does not start from it.
  if (CustomUtils::UsesSchemeEightUnifiedTargeting(hero)) {
    CustomUtils::ClearCameraCenteredBowTarget(hero);
    CustomUtils::UpdateSchemeEightIntentTarget(hero, false, true, false, false);
    return;
  }
  if (!CustomUtils::IsFreeMovement(hero)) return;
  // Without unified targeting a replacement is chosen in the same call from the bow candidates
  // within the assisted range.
  const std::vector<BowTargetCandidate> candidates = CustomUtils::GetCameraCenteredBowTargetCandidates(
      hero, BowTargetSelectionResolver::MaximumAssistedTargetRange, false);
  CustomUtils::SetCameraCenteredBowTarget(
      hero, BowTargetSelectionResolver::SelectTarget(nullptr, false, &candidates, true, false));
}

bool IsEligibleSchemeEightActionEnemy(const PlayerCharacter* hero, const EnemyCharacter* enemy) {
  if (!engine::IsAlive(hero) || !engine::IsAlive(enemy) || !enemy->isActiveAndEnabled() || !enemy->characterEnabled ||
      !enemy->isAlive || enemy->deathStarted || enemy->friendly || !CustomUtils::IsCharacterAttackable(hero, enemy))
    return false;
  // An enemy whose active body collider is missing, disabled or in an inactive object is refused,
  // even if the enemy itself is alive.
  const engine::Collider* body = enemy->controller ? enemy->controller->GetActiveCharacterCollider() : nullptr;
  if (!engine::IsAlive(body) || !body->enabled() || !body->sceneObject().activeInHierarchy()) return false;
  // The infinite range means that no distance is too great, so callers that need a limit must
  // apply their own.
  return CustomUtils::CanSeeEnemy(hero, enemy, std::numeric_limits<float>::infinity());
}

bool IsSchemeEightEnemyInMeleeRange(const PlayerCharacter* hero, const EnemyCharacter* enemy) {
  return engine::IsAlive(enemy) && enemy->isAlive && CustomUtils::IsSchemeEightMeleeTargetInRange(hero, enemy);
}

}  // namespace game::s8melee

namespace game {

// ---- CustomUtils's forwards ----

bool CustomUtils::HasSchemeEightMeleeEnemyInRange(const PlayerCharacter* hero) {
  // The s8melee qualifier is required in these forwards: the bare name would find the member
  // function itself and call it again without end.
  return s8melee::HasSchemeEightMeleeEnemyInRange(hero);
}
CustomDestructable* CustomUtils::GetSchemeEightMeleeDestructibleTarget(const PlayerCharacter* hero) {
  return s8melee::GetSchemeEightMeleeDestructibleTarget(hero);
}
void CustomUtils::TrySelectSchemeEightAggroTarget(PlayerCharacter* player, CustomCharacter* aggressor) {
  s8melee::TrySelectSchemeEightAggroTarget(player, aggressor);
}
EnemyCharacter* CustomUtils::GetBestSchemeEightMeleeTarget(PlayerCharacter* hero) {
  // This form uses the frame cache, while the two overloads with a filter parameter below search
  // anew on each call.
  return s8melee::GetBestSchemeEightMeleeTarget(hero);
}
EnemyCharacter* CustomUtils::GetBestSchemeEightMeleeTarget(PlayerCharacter* hero,
                                                           engine::Vec3 preferredMovementDirection,
                                                           const SchemeEightEnemyFilter& isEligible) {
  return s8melee::GetBestSchemeEightMeleeTarget(hero, preferredMovementDirection, isEligible);
}
EnemyCharacter* CustomUtils::GetBestSchemeEightMeleeTarget(PlayerCharacter* hero,
                                                           const SchemeEightEnemyFilter& isEligible) {
  return s8melee::GetBestSchemeEightMeleeTarget(hero, isEligible);
}
CustomDestructable* CustomUtils::GetSchemeEightMeleeDestructibleTarget(PlayerCharacter* hero,
                                                                       engine::Vec3 preferredMovementDirection) {
  return s8melee::GetSchemeEightMeleeDestructibleTarget(hero, preferredMovementDirection);
}
void CustomUtils::UpdateSchemeEightMovementMeleePreview(PlayerCharacter* hero, engine::Vec3 movementDirection,
                                                        bool acquireDestructible, bool unarmedMeleeSkill) {
  s8melee::UpdateSchemeEightMovementMeleePreview(hero, movementDirection, acquireDestructible, unarmedMeleeSkill);
}
void CustomUtils::RefreshCameraCenteredMeleeTarget(PlayerCharacter* hero) {
  s8melee::RefreshCameraCenteredMeleeTarget(hero);
}
void CustomUtils::RefreshCameraCenteredMeleeTarget(PlayerCharacter* hero, engine::Vec3 preferredMovementDirection,
                                                   bool unarmedMeleeSkill) {
  s8melee::RefreshCameraCenteredMeleeTarget(hero, preferredMovementDirection, unarmedMeleeSkill);
}
bool CustomUtils::TrySwingAtBarrelInsteadOfFarAttacker(PlayerCharacter* hero) {
  return s8melee::TrySwingAtBarrelInsteadOfFarAttacker(hero);
}
void CustomUtils::ClearCameraCenteredTargetIfMatches(PlayerCharacter* hero, const engine::Component* target) {
  s8melee::ClearCameraCenteredTargetIfMatches(hero, target);
}

}  // namespace game
