// The candidate list of scheme eight's target choice: which enemies and destructibles near the
// hero may be aimed at, with every measure the resolver weighs, and whether the hero is in combat.
#include "schemeeight/SchemeEightTargetCandidates.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/render/Camera.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "schemeeight/SchemeEightBowTarget.h"
#include "schemeeight/SchemeEightGeometry.h"
#include "schemeeight/SchemeEightSight.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/SchemeEightTargetMemory.h"
#include "schemeeight/SchemeEightTargetResolver.h"
#include "stats/CharacterStats.h"
#include "stats/Health.h"
#include "types/CustomConstants.h"
#include "world/AbstractDestructable.h"

namespace game::s8candidates {

using engine::Vec3;
using schemeeight::Flat;
using schemeeight::kDestructibleHeight;
using schemeeight::kFloatEpsilon;
using schemeeight::kHeadHeight;

namespace {

constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kEnemyLowAimHeight = 1.0f;

// One switch sets how far destructibles are looked for, 28.1 or 12, and both the gathering step
// and the later distance check use the same value.
float DestructibleRange() { return CustomConstants::SCHEME_EIGHT_TARGET_DESTRUCTIBLE_LONG_RANGE ? 28.1f : 12.0f; }

template <typename T>
bool Contains(const std::vector<engine::Ref<T>>& list, const T* item) {
  // Compares the referenced objects by address, so two references to the same object match
  // whatever list they came from.
  return std::any_of(list.begin(), list.end(), [item](const engine::Ref<T>& r) { return r.Get() == item; });
}

// The hero must be the very target of the attack: an enemy in its attacking state that goes for a
// pet is not engaged here and is caught by IsPetAttacker instead.
bool IsEngaged(const EnemyAIController* ai, const PlayerCharacter* hero) {
  return ai && ai->currentState == EnemyAIController::State::ATTACKING && ai->targetCharacter.Get() == hero;
}

// Walks the gathered objects once each: a missing one or one already considered in this build is
// passed over; the rest are marked considered before `consider` judges them.
template <typename T, typename Consider>
void ConsiderEach(const std::vector<engine::Ref<T>>& list, SchemeEightState& state, Consider&& consider) {
  for (const engine::Ref<T>& ref : list) {
    T* item = ref.Get();
    // The insert reports false for an object already in the set, which makes it test and mark in
    // one step. The set is cleared once per build and shared by the enemy and the destructible
    // pass.
    if (!engine::IsAlive(item) || !state.schemeEightIntentConsidered.insert(item).second) continue;
    consider(*item);
  }
}

// The fields every candidate carries, whatever its kind: it is in the search range by being built.
SchemeEightTargetCandidate MeasuredCandidate(engine::Component& target, bool isEnemy, float distance,
                                             float screenOffset, float aimYaw) {
  // Path, view, reach and fight flags keep their defaults here; each caller sets those it has
  // worked out before it pushes the candidate.
  SchemeEightTargetCandidate c;
  c.target = &target;
  c.isEnemy = isEnemy;
  c.inRange = true;
  c.screenOffset = screenOffset;
  c.aimYaw = aimYaw;
  c.distance = distance;
  return c;
}

// Counts an enemy that is attacking a pet of this hero. The pet has to be friendly and summoned by
// the same hero, so an attack on someone else's summon does not pull this hero into combat.
bool IsPetAttacker(const EnemyAIController* ai, const PlayerCharacter* hero) {
  if (!ai || ai->currentState != EnemyAIController::State::ATTACKING) return false;
  const auto* pet = CustomCharacter::EnemyOf(ai->targetCharacter.Get());
  return pet && pet->friendly && pet->summonOwner.Get() == hero;
}

// The destructibles in reach: near enough to hit, or at range where that is allowed, and in view.
void AddSchemeEightDestructibleCandidates(PlayerCharacter* hero, const engine::Camera* camera, Vec3 aim, Vec3 eye,
                                          SchemeEightState& state, std::vector<SchemeEightTargetCandidate>& output) {
  const Vec3 p = hero->transform().position();
  const float range = DestructibleRange();
  const int mask = CustomUtils::GetDungeonOrCharacterMask();
  auto& destructibles = state.schemeEightIntentDestructibles;
  // The list lives in the state to reuse its storage, so the last build's entries have to go
  // first.
  destructibles.clear();
  if (CustomConstants::SCHEME_EIGHT_DESTRUCTIBLE_REGISTRY) {
    for (AbstractDestructable* d : AbstractDestructable::LiveDestructables()) {
      if (!engine::IsAlive(d) || d->IsDestroyed()) continue;
      // The squared distance of the object's origin is the cheap test and goes before the collider
      // query. It drops the same objects as the `m > range` check below, so both ways of gathering
      // end with the same limit on the origin.
      if ((d->transform().position() - p).SqrMagnitude() > range * range) continue;
      if (d->HasColliderInSphere(mask, p, range)) destructibles.emplace_back(d);
    }
    // The registry is a set: walk it in a stable order so ties fall the same way every run.
    std::sort(destructibles.begin(), destructibles.end(),
              [](const auto& a, const auto& b) { return a.Get()->GetInstanceID() < b.Get()->GetInstanceID(); });
  } else {
    auto& colliders = state.schemeEightIntentColliders;
    int count = 0;
    // A completely full buffer may have cut off hits, so it is doubled and the query repeated
    // until at least one slot stays free: 128 hits in 128 slots lead to a second query with 256.
    // The larger buffer stays in the state for later builds.
    while ((count = engine::Physics::OverlapSphereNonAlloc(p, range, colliders, mask,
                                                           engine::QueryTriggerInteraction::Ignore)) ==
           static_cast<int>(colliders.size()))
      colliders.resize(colliders.size() * 2);
    // An object with several colliders can be added several times here; ConsiderEach lets just the
    // first through.
    for (int i = 0; i < count; ++i)
      if (auto* d = dynamic_cast<AbstractDestructable*>(CustomUtils::GetDestructable(colliders[i])))
        destructibles.emplace_back(d);
  }
  // The answer depends on the hero alone, so it is asked once and not per object.
  const bool atRange = CanTargetSchemeEightDestructibleAtRange(hero);
  ConsiderEach(destructibles, state, [&](AbstractDestructable& destructible) {
    AbstractDestructable* d = &destructible;
    if (!d->sceneObject().activeInHierarchy() || d->IsDestroyed() || !d->IsDestructable()) return;
    const float m = Vec3::Distance(p, d->transform().position());
    if (m > range) return;
    // The plain distance comparison goes first and spares the reach test for objects that are too
    // far away for it.
    const bool melee =
        m <= SchemeEightIntentReachCheckRange && CustomUtils::IsSchemeEightMeleeTargetInRange(hero, d);
    // Without a ranged action or a charge query, a destructible is a candidate only while the hero
    // can hit it in melee.
    if (!melee && !atRange) return;
    const Vec3 point = s8sight::GetSchemeEightDestructiblePoint(d);
    bool inView = false;
    float offset = 1.0f, yaw = 0.0f;
    CustomUtils::GetSchemeEightTargetAngles(hero, camera, aim, point, inView, offset, yaw);
    // Holds the horizontal middle of the visible part in viewport units, 0.5 being the centre of
    // the screen.
    float middle = 0.5f;
    if (!inView) {
      // The aim point is out of view, but part of the object's box may still show. The screen
      // offset is then taken from the middle of that part: a visible middle of 0.9 gives 0.4. The
      // yaw stays that of the aim point.
      if (CustomConstants::SCHEME_EIGHT_TARGET_PARTLY_VISIBLE &&
          IsSchemeEightDestructiblePartlyVisible(&d->sceneObject(), camera, middle)) {
        inView = true;
        offset = std::fabs(middle - 0.5f);
      } else if (!melee) {
        // Out of view altogether and out of melee reach: no candidate. One in melee reach goes on
        // even when it is behind the camera.
        return;
      }
    }
    SchemeEightTargetCandidate c = MeasuredCandidate(*d, false, m, offset, yaw);
    // Melee reach counts as a clear path by itself, so the sight line is cast only for objects
    // farther off.
    c.hasClearPath = melee || CustomUtils::HasSchemeEightCombatLineOfSight(eye, point, &d->transform());
    // These two differ on purpose of use: `onScreen` is also true for an unseen object in melee
    // reach, while `inView` tells whether it can really be seen.
    c.onScreen = inView || melee;
    c.inView = inView;
    c.inPlayerMeleeReach = melee;
    c.kickable = dynamic_cast<ContainerDestructable*>(d) != nullptr;
    output.push_back(c);
  });
}

}  // namespace

}  // namespace game::s8candidates

namespace game {

}  // namespace game

namespace game::s8candidates {

// With the switch off no enemy counts as returning, and the candidate build then treats such
// enemies like the others.
bool IsSchemeEightReturningEnemy(const EnemyCharacter* enemy) {
  if (!CustomConstants::SCHEME_EIGHT_UNMARK_RETURNING_ENEMIES || !engine::IsAlive(enemy)) return false;
  const EnemyAIController* ai = enemy->Controller();
  return ai && ai->currentState == EnemyAIController::State::RETURNING;
}

// True while the charge asks for destructibles, once a ranged attack has started, during a throw
// skill, or when the controller has a ranged attack. The first two are tested first; a started
// ranged attack counts even without a controller.
bool CanTargetSchemeEightDestructibleAtRange(const PlayerCharacter* hero) {
  if (!engine::IsAlive(hero)) return false;
  const PlayerController* controller = hero->Controller();
  if (controller && controller->schemeEightState().schemeEightChargeDestructibleQuery) return true;
  if (hero->rangedAttackStarted) return true;
  return controller && (controller->facing().IsSchemeEightThrowSkillActive() || controller->hasRangedAttack);
}

// Measures a point against the screen and against the aim direction. All three results are written
// on each path, so a caller may pass uninitialised or reused variables. Without a camera, or with
// the point behind it, the point is off screen with offset 1, more than the 0.5 an on-screen point
// can reach.
void GetSchemeEightTargetAngles(const PlayerCharacter* hero, const engine::Camera* camera, Vec3 aimDirection,
                                Vec3 point, bool& onScreen, float& screenOffset, float& aimYaw) {
  onScreen = false;
  screenOffset = 1.0f;
  if (camera) {
    const Vec3 v = camera->WorldToViewportPoint(point);
    // Points behind the camera can still project to coordinates between 0 and 1, so the depth has
    // to be tested before x and y mean anything.
    if (v.z > 0.0f) {
      onScreen = v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
      // Only the horizontal distance from the screen centre counts: x = 0.8 gives 0.3 at whatever
      // height. It is also set for a point in front of the camera but outside the screen edges.
      screenOffset = std::fabs(v.x - 0.5f);
    }
  }
  aimYaw = 0.0f;
  if (!engine::IsAlive(hero)) return;
  const Vec3 offset = Flat(point - hero->transform().position());
  // A point straight above or below the hero has no bearing; the yaw stays 0.
  if (offset.SqrMagnitude() <= kFloatEpsilon) return;
  const float lengths = offset.Magnitude() * aimDirection.Magnitude();
  // A zero aim direction would make the division below undefined, so the yaw stays 0 here too.
  if (lengths < 1e-15f) return;
  // Rounding can push the quotient just past 1, for which acos returns NaN; the clamp prevents
  // that.
  const float cosine = std::clamp(Vec3::Dot(aimDirection, offset) / lengths, -1.0f, 1.0f);
  // Radians become degrees, without a side: 0 is straight along the aim, 180 directly behind. Aim
  // (0, 0, 1) and offset (3, 0, 3) give 3 / 4.243 = 0.707, so 45 degrees, and (-3, 0, 3) gives the
  // same.
  aimYaw = std::acos(cosine) * 57.29578f;
}

// Tests single points, not the whole body: one raised point for a destructible, the head height
// for everything else, and for enemies also a lower point. Nothing here checks for walls in
// between.
bool IsSchemeEightComponentInView(const PlayerCharacter* hero, const engine::Component* target) {
  const engine::Camera* camera = s8bow::GetCameraCenteredBowTargetCamera(hero);
  if (!camera || !engine::IsAlive(target)) return false;
  const auto visible = [camera](Vec3 point) {
    const Vec3 v = camera->WorldToViewportPoint(point);
    return v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
  };
  if (dynamic_cast<const CustomDestructable*>(target))
    return visible(target->sceneObject().transform().position() + kUp * kDestructibleHeight);
  const Vec3 position = target->transform().position();
  if (visible(position + kUp * kHeadHeight)) return true;
  // The lower point keeps an enemy in view when its head is beyond the screen edge but its body is
  // not.
  return CustomCharacter::EnemyOf(target) && visible(position + kUp * kEnemyLowAimHeight);
}

bool IsSchemeEightDestructiblePartlyVisible(const engine::SceneObject* destructableObject, const engine::Camera* camera,
                                            float& visibleMiddleX) {
  // Set before the early returns, so a caller that ignores the result still reads the screen
  // centre.
  visibleMiddleX = 0.5f;
  if (!destructableObject || !camera) return false;
  const engine::Collider* collider = destructableObject->GetComponent<engine::Collider>();
  if (!collider || !collider->enabled()) return false;
  const engine::Bounds bounds = collider->bounds();
  std::array<Vec3, 8> corners{};
  for (int i = 0; i < 8; ++i) {
    // The three low bits of the index choose the side on x, y and z, which yields each corner
    // once: 5 is binary 101, so (+1, -1, +1).
    const Vec3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
    const Vec3 corner{bounds.center.x + sign.x * bounds.extents.x, bounds.center.y + sign.y * bounds.extents.y,
                      bounds.center.z + sign.z * bounds.extents.z};
    corners[i] = camera->WorldToViewportPoint(corner);
  }
  // The corners are passed on with their depth, and the span counts only if it meets the
  // configured minimum width.
  return SchemeEightPartialView::TryGetVisibleSpan(
      corners, 8, CustomConstants::SCHEME_EIGHT_TARGET_PARTLY_VISIBLE_MIN_WIDTH, visibleMiddleX);
}

// Share of health left, from 0 to 1. It is 0 as well when the preference is switched off or no
// health can be read, so with the switch off enemies all tie on this measure.
float GetSchemeEightEnemyHealthLeft(const CustomCharacter* enemy) {
  if (!CustomConstants::SCHEME_EIGHT_TARGET_PREFER_LOW_HEALTH || !engine::IsAlive(enemy)) return 0.0f;
  CharacterStats* stats = enemy->stats.Get();
  const Health* health = stats ? stats->HealthStat() : nullptr;
  if (!health) return 0.0f;
  return std::clamp(health->CurrentHealthPercent(), 0.0f, 1.0f);
}

// Any one clear part of the body is enough; which part it was is not needed here and the found
// point is dropped. The start height matches `eye` in the candidate build.
bool HasSchemeEightIntentEnemyPath(Vec3 heroPosition, const CustomCharacter* enemy) {
  Vec3 point{};
  return CustomUtils::TryGetSchemeEightVisibleEnemyPoint(heroPosition + kUp * SchemeEightIntentPathHeight,
                                                         enemy, point);
}

// Rebuilds the list and the combat state from scratch: first the enemies, which also decide who
// fights the hero, then the destructibles. The output is cleared before any early return, so a
// caller never sees candidates of an earlier build.
void BuildSchemeEightTargetCandidates(PlayerCharacter* hero, std::vector<SchemeEightTargetCandidate>& output) {
  output.clear();
  if (!engine::IsAlive(hero)) return;
  PlayerController* controller = hero->Controller();
  if (!controller) return;
  SchemeEightState& state = controller->schemeEightState();
  state.schemeEightIntentConsidered.clear();
  state.schemeEightIntentFighters.clear();
  state.schemeEightIntentPetTargets.clear();
  // Reset before the camera check: without a camera the build ends with no candidates, no fighters
  // and no combat.
  state.schemeEightIntentInCombat = false;
  // The instance is fetched only if one is set. Without a manager the enemy pass is skipped, but
  // destructibles are still gathered.
  CharacterManager* manager = CharacterManager::IsInstanceSet() ? &CharacterManager::Instance() : nullptr;
  if (manager) {
    std::vector<EnemyCharacter*> petTargets;
    manager->TryGetPlayerPetFightTarget(hero, &petTargets);
    for (EnemyCharacter* e : petTargets) state.schemeEightIntentPetTargets.emplace_back(e);
  }
  const engine::Camera* camera = s8bow::GetCameraCenteredBowTargetCamera(hero);
  if (!camera) return;

  const Vec3 p = hero->transform().position();
  const Vec3 eye = p + kUp * SchemeEightIntentPathHeight;
  const Vec3 aim = controller->freeMovement().GetSchemeEightAimDirection();
  const PlayerControls* controls = controller->controls.Get();
  const engine::Component* lock = controls ? controls->SchemeEightRememberedLock() : nullptr;
  const engine::Component* chaser = controller->targetMemory().SchemeEightRecentChaser();
  EnemyCharacter* fought = controller->SchemeEightFoughtEnemy();
  const engine::Component* current = hero->targetCharacter.Get();
  auto& fighters = state.schemeEightIntentFighters;
  // The sole place in this build that sets the combat flag, so the flag is true exactly when the
  // fighter list has an entry. An enemy can qualify for several reasons and is still listed once.
  const auto addFighter = [&](EnemyCharacter* e) {
    if (!Contains<CustomCharacter>(fighters, e)) fighters.emplace_back(e);
    state.schemeEightIntentInCombat = true;
  };

  if (manager) {
    ConsiderEach(manager->enemyCharacters, state, [&](EnemyCharacter& enemyRef) {
      EnemyCharacter* enemy = &enemyRef;
      // Enemies that are hidden, disabled, dead, dying, friendly or on their way back are neither
      // candidates nor fighters.
      if (!enemy->sceneObject().activeInHierarchy() || !enemy->enabled() || !enemy->isAlive || enemy->deathStarted ||
          enemy->friendly || IsSchemeEightReturningEnemy(enemy))
        return;
      const Vec3 position = enemy->transform().position();
      const float d = Vec3::Distance(p, position);
      // Ends before the fight checks, so an enemy beyond this range does not keep the hero in
      // combat, even while it attacks.
      if (d > SchemeEightIntentEnemyRange) return;

      bool onScreen = false;
      float offset = 1.0f, yaw = 0.0f;
      GetSchemeEightTargetAngles(hero, camera, aim, position + kUp * kHeadHeight, onScreen, offset, yaw);
      // Second try with the low body point if the head is off screen. Only the screen offset is
      // replaced: both points lie on one vertical line, so the level bearing is the same.
      if (!onScreen) {
        bool lowOnScreen = false;
        float lowOffset = 1.0f, lowYaw = 0.0f;
        GetSchemeEightTargetAngles(hero, camera, aim, position + kUp * kEnemyLowAimHeight, lowOnScreen, lowOffset,
                                   lowYaw);
        if (lowOnScreen) {
          onScreen = true;
          offset = lowOffset;
        }
      }

      const EnemyAIController* ai = enemy->Controller();
      const bool engaged = IsEngaged(ai, hero);
      const bool attacker = controller->IsSchemeEightRecentAttacker(enemy);
      const bool petAttacker = IsPetAttacker(ai, hero);
      const bool petTarget = Contains<EnemyCharacter>(state.schemeEightIntentPetTargets, enemy);
      const bool isFought = enemy == fought;
      // A hunter has the hero as its target but is beyond the reach check range and has not
      // attacked lately. It does not count as fighting yet; it becomes a fighter once a clear line
      // to it is found below. With the switch off, an engaged enemy fights at once.
      const bool hunter = !isFought && engaged && !attacker && d > SchemeEightIntentReachCheckRange &&
                          CustomConstants::SCHEME_EIGHT_TARGET_COMBAT_NEEDS_REACHABLE_HUNTER;
      const bool fighting = petAttacker || attacker || petTarget || (engaged && !hunter);
      const bool isCurrent = current == enemy;
      // Being the hero's current target is enough for combat only while the switch does not ask
      // for an enemy that really fights.
      if (fighting || (isCurrent && !CustomConstants::SCHEME_EIGHT_TARGET_COMBAT_NEEDS_FIGHTING_ENEMY))
        addFighter(enemy);
      if (isFought) addFighter(enemy);

      const bool marked = isCurrent || (lock && lock == enemy);
      const bool isChaser = chaser == enemy;
      // An enemy that is off screen and far is normally no candidate. Marked, locked, chasing and
      // fought enemies are exempt, so that they are not lost when the camera turns away.
      if (!onScreen && d > SchemeEightIntentReachCheckRange && !marked && !isChaser && !isFought) {
        // Even without becoming a candidate, a hunter with a clear line to its centre starts
        // combat. Once combat is known the sight test is skipped, as it could not change the flag.
        if (hunter && !state.schemeEightIntentInCombat &&
            CustomUtils::HasSchemeEightCombatLineOfSight(eye, CustomUtils::GetSchemeEightEnemyCenter(enemy),
                                                         &enemy->transform()))
          addFighter(enemy);
        // For a ranged attack press the far enemy is offered after all, if it is after the hero
        // and some part of it can be hit. The view flags are not set, so it does not pass for a
        // visible one.
        if (state.schemeEightIntentAttackPressQuery && (engaged || attacker) &&
            CustomConstants::SCHEME_EIGHT_RANGED_PRESS_FINDS_FAR_HUNTER && HasSchemeEightIntentEnemyPath(p, enemy)) {
          SchemeEightTargetCandidate c = MeasuredCandidate(*enemy, true, d, offset, yaw);
          c.hasClearPath = true;
          c.isEngaged = engaged;
          c.isAttacker = attacker;
          c.isPetTarget = petTarget;
          c.isPetAttacker = petAttacker;
          c.healthLeft = GetSchemeEightEnemyHealthLeft(enemy);
          output.push_back(c);
        }
        return;
      }

      SchemeEightTargetCandidate c = MeasuredCandidate(*enemy, true, d, offset, yaw);
      c.hasClearPath = HasSchemeEightIntentEnemyPath(p, enemy);
      // Unlike the branch above, this accepts a clear line to any part of the body and not just to
      // the centre.
      if (hunter && c.hasClearPath) addFighter(enemy);
      // Noted before the question in the next line, so a path found clear in this build already
      // counts as recent.
      if ((engaged || attacker) && marked && c.hasClearPath) controller->targetMemory().MarkSchemeEightMarkedClearPath(enemy);
      c.clearPathRecently = (isChaser || marked) && controller->targetMemory().WasSchemeEightClearPathRecently(enemy);
      // The same order for the fought enemy: record the path first, then ask whether it was
      // recent.
      if (isFought && c.hasClearPath) controller->targetMemory().MarkSchemeEightFoughtEnemyPath();
      c.foughtPathRecently = isFought && controller->targetMemory().WasSchemeEightFoughtEnemyPathRecent();
      // Within the reach check range a clear path is enough for the target to count as seen, even
      // off screen; farther away it must be on screen too.
      if (c.hasClearPath && (onScreen || d <= SchemeEightIntentReachCheckRange) && isCurrent)
        controller->MarkSchemeEightTargetSeen(enemy);
      bool striking = false;
      // The reach tests run only for near enemies; for others `striking` stays false, so they
      // cannot be a close threat.
      if (d <= SchemeEightIntentReachCheckRange) {
        c.inPlayerMeleeReach = CustomUtils::IsSchemeEightMeleeTargetInRange(hero, enemy);
        c.inEnemyReach = CustomUtils::IsWithinSchemeEightReciprocalEnemyMeleeReach(hero, enemy);
        striking = c.inPlayerMeleeReach || c.inEnemyReach || CustomUtils::IsWithinBasicMeleeReach(hero, enemy, -1.0f);
      }
      // Needs both intent and reach: an idle enemy next to the hero is no close threat, nor is an
      // attacker that is still too far away.
      c.isCloseThreat = (engaged || attacker) && striking;
      c.healthLeft = GetSchemeEightEnemyHealthLeft(enemy);
      c.isEngaged = engaged;
      c.isAttacker = attacker;
      c.isPetTarget = petTarget;
      c.isPetAttacker = petAttacker;
      c.onScreen = c.inView = onScreen;
      output.push_back(c);
    });
  }

  // Runs last, so destructibles follow the enemies in the output.
  AddSchemeEightDestructibleCandidates(hero, camera, aim, eye, state, output);
}

}  // namespace game::s8candidates

namespace game {

// ---- CustomUtils's forwards ----

bool CustomUtils::UsesSchemeEightUnifiedTargeting(const PlayerCharacter* hero) {
  return s8candidates::UsesSchemeEightUnifiedTargeting(hero);
}
EnemyCharacter* CustomUtils::GetSchemeEightHomingTarget(PlayerCharacter* hero, float reliableRange) {
  return s8candidates::GetSchemeEightHomingTarget(hero, reliableRange);
}
void CustomUtils::BuildSchemeEightTargetCandidates(PlayerCharacter* hero,
                                                   std::vector<SchemeEightTargetCandidate>& output) {
  s8candidates::BuildSchemeEightTargetCandidates(hero, output);
}
// The destructible pass above also measures its aim points through this forward, so enemies and
// destructibles share one calculation.
void CustomUtils::GetSchemeEightTargetAngles(const PlayerCharacter* hero, const engine::Camera* camera,
                                             engine::Vec3 aimDirection, engine::Vec3 point, bool& onScreen,
                                             float& screenOffset, float& aimYaw) {
  s8candidates::GetSchemeEightTargetAngles(hero, camera, aimDirection, point, onScreen, screenOffset, aimYaw);
}

}  // namespace game
