// Tap targeting: the screen tap, the widened enemy tap, the pointer attack and the hover kind.
// Enemies are small on a phone screen, so a tap that hits nothing directly still picks the enemy
// whose padded screen rectangle (body boxes and health bar) holds it.
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/draw/FrameDrawer.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "items/PlayerEquipment.h"
#include "platform/input/InputMapping.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightBowTarget.h"
#include "schemeeight/SchemeEightCameraTurns.h"
#include "schemeeight/SchemeEightGeometry.h"
#include "schemeeight/SchemeEightInteraction.h"
#include "schemeeight/SchemeEightQuickTurn.h"
#include "schemeeight/SchemeEightTargetCandidates.h"
#include "schemeeight/SchemeEightTargetMemory.h"
#include "schemeeight/SchemeEightTouches.h"
#include "session/GameManager.h"
#include "types/CustomConstants.h"
#include "ui/screens/combat/UIHealthBar.h"
#include "world/AbstractInteractable.h"
#include "world/CustomDestructable.h"

namespace game {

namespace {

using engine::Vec2;
using engine::Vec3;
using HoverKind = PlayerController::SchemeEightHoverKind;

// Taps and hovers cast the same length, so the cursor kind and a direct hit cover the same depth.
// The rectangle fallbacks do not use the ray and are not cut off here.
constexpr float kRayLength = 100.0f;
// The hover sort runs after the cast, so it can only order the hits that fitted into this many
// slots.
constexpr int kHoverHitCount = 16;

// The scratch buffers of taps and hovers, one set per runtime: the screen rectangle's queries are
// static and run without a hero, and no runtime may see another's.
struct TapScratch {
  // Screen points of the group being measured: TryGetSchemeEightEnemyScreenRect fills the list and
  // AddSchemeEightTapGroup reads it. It holds one group at a time, so it is cleared before each
  // group and after the last.
  std::vector<Vec3> schemeEightTapPoints;
  Vec3 schemeEightTapCorners[4];
  std::vector<engine::RaycastHit> schemeEightHoverHits;
};

TapScratch& Scratch() { return engine::Runtime::Current().Service<TapScratch>(); }

// The engine-level check comes first because the member reads after it need a live object. An
// enemy whose death has started is refused even while isAlive still holds.
bool IsTappable(const EnemyCharacter* e) {
  return engine::IsAlive(e) && e->isAlive && !e->deathStarted && !e->friendly && e->characterEnabled &&
         e->sceneObject().activeInHierarchy();
}

float ScreenHeight() { return static_cast<float>(engine::Screen::Current().height); }

// The half-open padded test a tap and the hover fallback share.
bool InPaddedRect(const engine::Rect& r, Vec2 p, float pad) {
  // With x 100, width 50 and pad 10, a tap at 90 is inside and one at 160 is outside. A rectangle
  // of zero size still accepts taps within the padding.
  return p.x >= r.x - pad && p.x < r.x + r.width + pad && p.y >= r.y - pad && p.y < r.y + r.height + pad;
}

// The view camera usually looks past the hero, whose own colliders would otherwise be the nearest
// hits and end the walk. Without a hero nothing is skipped.
bool IsUnderHero(const engine::Collider* collider, const PlayerCharacter* hero) {
  return hero && collider->transform().IsChildOf(hero->transform());
}

// A null argument gives null, so a collider without a destructible parent simply falls through to
// the trigger test.
engine::Component* AsComponent(CustomDestructable* d) { return dynamic_cast<engine::Component*>(d); }

// A tap or a click picks what the player sees under it: in a drawn top view that view's own
// camera, else the camera behind the hero.
engine::Camera* TapCamera(PlayerController& controller, const PlayerCharacter* hero) {
  if (engine::Camera* shown = engine::draw::FrameDrawer::Current().ShownViewCamera()) return shown;
  // Without a hero or its back camera the main camera serves. The result can be null, and both
  // callers test it before casting a ray.
  return hero && hero->cameraBack.Get() ? controller.GetPlayerViewCamera() : engine::Camera::main();
}

}  // namespace

// ---- Screen tap and pointer attack ----

bool SchemeEightTouches::ProcessSchemeEightScreenTarget(engine::Vec2 screenPosition, engine::Component*& targeted) {
  // Both results are cleared before any early return, so neither a target nor an off-screen
  // candidate from an earlier tap survives into this one.
  targeted = nullptr;
  hero_->schemeEightOffscreenTapCandidate = nullptr;
  PlayerCharacter* hero = hero_->player.Get();
  engine::Camera* camera = TapCamera(*hero_, hero);
  // Nothing to measure against: the tap is spent rather than turned into a ground tap.
  if (!camera || !hero) return true;
  const engine::Ray ray = camera->ScreenPointToRay(screenPosition);
  // Hits come nearest first, and the walk below ends at the first one that decides. Triggers are
  // included so that interactables and targets with trigger colliders can be tapped.
  const std::vector<engine::RaycastHit> hits =
      engine::Physics::RaycastAllSorted(ray.origin, ray.direction, kRayLength, CustomUtils::GetDungeonOrCharacterMask(),
                                        engine::QueryTriggerInteraction::Collide);
  // The largest float stands for "nothing solid in the way" when the interactable box test gets
  // it.
  float blocker = std::numeric_limits<float>::max();
  for (const engine::RaycastHit& hit : hits) {
    engine::Collider* collider = hit.collider.Get();
    if (!collider || IsUnderHero(collider, hero)) continue;
    // Interactables are tested before enemies and destructibles, so a collider whose parents carry
    // several of these counts as an interactable. The hover walk uses the same order, which keeps
    // cursor and tap in agreement.
    if (auto* interactable = collider->GetComponentInParent<AbstractInteractable>(true)) {
      // Height is ignored in this distance. An interactable out of range ends the whole search as
      // an unused tap: neither the interactable boxes nor the widened enemy tap are tried.
      if (schemeeight::HorizontalDistance(hero_->GetSchemeEightInteractionPosition(interactable),
                                          hero->transform().position()) >
          SchemeEightInteraction::SchemeEightInteractionRange)
        return false;
      // A disabled interactable within range spends the tap without queueing anything, as does one
      // that cannot be offered.
      if (!interactable->isActiveAndEnabled()) return true;
      if (hero_->CanOfferInteraction(interactable)) {
        hero_->schemeEightPointerInteractable = interactable;
        hero_->schemeEightCameraFacingInteractable = interactable;
        if (PlayerControls* c = hero_->controls.Get()) c->interactQueued = true;
      }
      return true;
    }
    if (auto* enemy = collider->GetComponentInParent<EnemyCharacter>()) {
      // A refused enemy still spends the tap, with `targeted` left null. The ray met it directly,
      // so nothing behind or beside it is picked in its place.
      if (!CustomUtils::SetCameraCenteredTargetFromPointer(hero, enemy)) return true;
      if (CustomConstants::SCHEME_EIGHT_TAP_ENEMY_ATTACKS) QueueSchemeEightPointerAttack(enemy);
      targeted = enemy;
      return true;
    }
    if (engine::Component* destructible = AsComponent(collider->GetComponentInParent<CustomDestructable>())) {
      // Unlike for enemies, the attack on a destructible does not depend on
      // SCHEME_EIGHT_TAP_ENEMY_ATTACKS.
      if (CustomUtils::SetCameraCenteredTargetFromPointer(hero, destructible)) {
        QueueSchemeEightPointerAttack(destructible);
        targeted = destructible;
      }
      return true;
    }
    // A trigger that belongs to none of the kinds above is transparent to the tap.
    if (collider->isTrigger()) continue;
    // The first solid collider hides what lies behind it. With a wall at 12 and an enemy at 15,
    // the enemy is not hit directly, and the interactable box test receives 12 as its limit.
    blocker = hit.distance;
    break;
  }
  if (hero_->TryTapSchemeEightInteractableBox(camera, screenPosition, blocker)) return true;
  EnemyCharacter* enemy = nullptr;
  const bool used = TryTargetSchemeEightEnemyNearTap(camera, screenPosition, enemy);
  // This stays null when only an off-screen candidate was found, so a caller sees a used tap
  // without a target and finds the enemy in schemeEightOffscreenTapCandidate.
  targeted = enemy;
  return used;
}

void SchemeEightTouches::QueueSchemeEightPointerAttack(engine::Component* target) {
  PlayerControls* c = hero_->controls.Get();
  if (!engine::IsAlive(target) || !c) return;
  hero_->cameraTurns().ResetSchemeEightActionSequence();
  // The remembered fought enemy and the far-aim target survive only if this attack is aimed at
  // them. The cast brings both sides to the same base pointer for the comparison.
  if (target != static_cast<engine::Component*>(hero_->SchemeEightFoughtEnemy())) hero_->targetMemory().ClearSchemeEightFoughtEnemy();
  if (target != hero_->schemeEightFarAimTarget.Get()) hero_->schemeEightFarAimTarget = nullptr;
  const PlayerCharacter* hero = hero_->player.Get();
  const PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr;
  const bool inReach = hero && CustomUtils::IsSchemeEightMeleeTargetInRange(hero, target);
  const bool canShoot = hero_->hasRangedAttack && equipment && equipment->rangedWeapon;
  const bool hasMainWeapon = equipment && equipment->mainWeapon;
  // Melee wins in reach with a main weapon, and also in reach when the hero cannot shoot. In reach
  // without a main weapon but able to shoot, the attack is ranged. Out of reach and unable to
  // shoot, nothing is queued; a missing hero ends there too.
  if (inReach && (hasMainWeapon || !canShoot)) {
    c->SetSchemeEightPointerAttackTarget(target, false);
    if (c->schemeEightTouchAttackActive) c->SetAttackUIButtonPressed(true);
  } else if (canShoot) {
    c->SetSchemeEightPointerAttackTarget(target, true);
    if (c->schemeEightTouchAttackActive) c->SetRangedAttackUIButtonPressed(true);
  }
}

// ---- Widened enemy taps ----

void SchemeEightTouches::AddSchemeEightTapGroup(bool& hasPoint, engine::Vec2& min, engine::Vec2& max) {
  Vec2 groupMin{}, groupMax{};
  // A group without usable bounds leaves the rectangle so far untouched, so the body can still
  // count when the bar does not, and the reverse.
  if (!SchemeEightQuickTurn::TryGetScreenBounds(&Scratch().schemeEightTapPoints, groupMin, groupMax)) return;
  // The first group must replace min and max, since merging with their zero start would stretch
  // the rectangle to the screen origin. After that the union grows: a body from x 100 to 140 and a
  // bar from 90 to 150 give 90 to 150.
  if (hasPoint) {
    min = {std::min(min.x, groupMin.x), std::min(min.y, groupMin.y)};
    max = {std::max(max.x, groupMax.x), std::max(max.y, groupMax.y)};
  } else {
    min = groupMin;
    max = groupMax;
  }
  hasPoint = true;
}

bool SchemeEightTouches::TryGetSchemeEightEnemyScreenRect(const engine::Camera* camera, const EnemyCharacter* enemy,
                                                          engine::Rect& rect) {
  // The caller gets an empty rectangle on each failing path, never a leftover from another enemy.
  rect = {};
  if (!camera || !engine::IsAlive(enemy)) return false;
  bool hasPoint = false;
  Vec2 min{}, max{};
  TapScratch& scratch = Scratch();
  auto& schemeEightTapPoints = scratch.schemeEightTapPoints;
  auto& schemeEightTapCorners = scratch.schemeEightTapCorners;
  schemeEightTapPoints.clear();
  for (const engine::Collider* collider : enemy->GetComponentsInChildren<engine::Collider>(false)) {
    // Triggers are left out because they can reach well past the visible body and would make empty
    // space tappable.
    if (!collider->enabled() || collider->isTrigger()) continue;
    const engine::Bounds box = collider->bounds();
    // The three low bits of the index choose the signs of the extents: corner 5, binary 101, is
    // +x, -y, +z. Eight corners are needed because any of them can be outermost on screen,
    // depending on the view angle.
    for (int corner = 0; corner < 8; ++corner)
      schemeEightTapPoints.push_back(
          camera->WorldToScreenPoint(box.center + Vec3{(corner & 1) ? box.extents.x : -box.extents.x,
                                                       (corner & 2) ? box.extents.y : -box.extents.y,
                                                       (corner & 4) ? box.extents.z : -box.extents.z}));
  }
  AddSchemeEightTapGroup(hasPoint, min, max);
  // The body points must go before the bar is measured, or a body corner behind the camera would
  // spoil the bar's group as well.
  schemeEightTapPoints.clear();
  // The bar's area counts here without a test that the bar is shown. An enemy without a bar or bar
  // area is measured by its body alone.
  const UIHealthBar* bar = enemy->GetComponentInChildren<UIHealthBar>(true);
  if (const engine::ui::RectTransform* area = bar ? bar->barArea.Get() : nullptr) {
    area->GetWorldCorners(schemeEightTapCorners);
    for (const Vec3& corner : schemeEightTapCorners) schemeEightTapPoints.push_back(camera->WorldToScreenPoint(corner));
    AddSchemeEightTapGroup(hasPoint, min, max);
  }
  schemeEightTapPoints.clear();
  if (!hasPoint) return false;
  rect = {min.x, min.y, max.x - min.x, max.y - min.y};
  return true;
}

bool SchemeEightTouches::IsSchemeEightOffscreenTapCandidate(const engine::Camera* camera,
                                                            const EnemyCharacter* enemy) const {
  if (!CustomConstants::SCHEME_EIGHT_TAP_OFFSCREEN_ENEMY || !camera || !engine::IsAlive(enemy) ||
      s8candidates::IsSchemeEightReturningEnemy(enemy) ||
      !CustomUtils::CanSeeEnemy(hero_->player.Get(), enemy, CustomConstants::SCHEME_EIGHT_OFFSCREEN_TAP_SIGHT_RANGE))
    return false;
  // One point at head height decides, not the whole body. A close enemy can therefore have a
  // rectangle that reaches into the view and holds the tap while this point lies outside it.
  const Vec3 v =
      camera->WorldToViewportPoint(enemy->transform().position() + Vec3{0.0f, schemeeight::kHeadHeight, 0.0f});
  // Depth is tested first because x and y mean nothing for a point behind the camera. The borders
  // count as on screen: x of 1.0 is in view, 1.01 is not.
  return v.z <= 0.0f || v.x < 0.0f || v.x > 1.0f || v.y < 0.0f || v.y > 1.0f;
}

bool SchemeEightTouches::TryTargetSchemeEightEnemyNearTap(engine::Camera* camera, engine::Vec2 screenPosition,
                                                          EnemyCharacter*& targeted) {
  targeted = nullptr;
  if (!CustomConstants::SCHEME_EIGHT_ENEMY_TAP_BOX || !camera || !CharacterManager::IsInstanceSet()) return false;
  // Padding follows the screen height, so the margin covers the same share of each display: 0.05
  // of 1080 pixels is 54 pixels.
  const float pad = CustomConstants::SCHEME_EIGHT_ENEMY_TAP_PADDING * ScreenHeight();
  struct Kept {
    EnemyCharacter* enemy;
    // Squared pixels from the rectangle's centre to the tap; the square root is not needed for
    // ordering.
    float key;
  };
  std::vector<Kept> kept;
  for (const engine::Ref<EnemyCharacter>& ref : CharacterManager::Instance().enemyCharacters) {
    EnemyCharacter* enemy = ref.Get();
    engine::Rect rect;
    if (!IsTappable(enemy) || !TryGetSchemeEightEnemyScreenRect(camera, enemy, rect) ||
        !InPaddedRect(rect, screenPosition, pad))
      continue;
    const Vec2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    kept.push_back({enemy, (centre - screenPosition).SqrMagnitude()});
  }
  std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.key < b.key; });
  PlayerCharacter* hero = hero_->player.Get();
  // An enemy that can neither become target nor count as an off-screen candidate is passed over
  // for the next nearest. The two checks run per enemy, so a nearer off-screen candidate wins over
  // a farther enemy that could be targeted at once.
  for (const Kept& k : kept) {
    if (CustomUtils::SetCameraCenteredTargetFromPointer(hero, k.enemy)) {
      if (CustomConstants::SCHEME_EIGHT_TAP_ENEMY_ATTACKS) QueueSchemeEightPointerAttack(k.enemy);
      targeted = k.enemy;
      return true;
    }
    if (IsSchemeEightOffscreenTapCandidate(camera, k.enemy)) {
      // The enemy is only remembered here and not made the target; `targeted` stays null.
      hero_->schemeEightOffscreenTapCandidate = k.enemy;
      return true;
    }
  }
  return false;
}

// ---- Hover ----

PlayerController::SchemeEightHoverKind SchemeEightTouches::ComputeSchemeEightPointerHoverKind(
    engine::Camera* camera, engine::Vec2 screenPosition) {
  if (!camera) return HoverKind::None;
  PlayerCharacter* hero = hero_->player.Get();
  const engine::Ray ray = camera->ScreenPointToRay(screenPosition);
  auto& schemeEightHoverHits = Scratch().schemeEightHoverHits;
  // The cast writes into existing elements, so the vector needs its full size beforehand. Only the
  // first `count` entries are valid afterwards.
  schemeEightHoverHits.resize(kHoverHitCount);
  const int count = engine::Physics::RaycastNonAlloc(ray.origin, ray.direction, schemeEightHoverHits, kRayLength,
                                                     CustomUtils::GetDungeonOrCharacterMask(),
                                                     engine::QueryTriggerInteraction::Collide);
  const auto end = schemeEightHoverHits.begin() + count;
  // The walk relies on nearest-first order to let a near collider hide a far one, so the hits are
  // sorted here.
  std::stable_sort(schemeEightHoverHits.begin(), end,
                   [](const engine::RaycastHit& a, const engine::RaycastHit& b) { return a.distance < b.distance; });
  // Empty means the ray decided nothing and the rectangle fallback may run. A stored None is a
  // decision too: it ends the walk and keeps the fallback from showing an attack cursor.
  std::optional<HoverKind> decided;
  for (auto it = schemeEightHoverHits.begin(); it != end && !decided; ++it) {
    const engine::Collider* collider = it->collider.Get();
    if (!collider || IsUnderHero(collider, hero)) continue;
    if (auto* interactable = collider->GetComponentInParent<AbstractInteractable>(true)) {
      const bool offered = CustomConstants::SCHEME_EIGHT_HOVER_INTERACT_CURSOR && hero &&
                           interactable->isActiveAndEnabled() && hero_->CanOfferInteraction(interactable) &&
                           schemeeight::HorizontalDistance(hero_->GetSchemeEightInteractionPosition(interactable),
                                                           hero->transform().position()) <=
                               SchemeEightInteraction::SchemeEightInteractionRange;
      decided = offered ? HoverKind::Interact : HoverKind::None;
    } else if (!CustomConstants::SCHEME_EIGHT_HOVER_ATTACK_CURSOR) {
      // With the attack cursor off, the first collider that is neither the hero's nor an
      // interactable's settles the answer, even if it is a trigger.
      decided = HoverKind::None;
    } else if (const auto* enemy = collider->GetComponentInParent<EnemyCharacter>()) {
      decided = enemy->isAlive && !enemy->deathStarted && !enemy->friendly ? HoverKind::Attack : HoverKind::None;
    } else if (const auto* destructible = collider->GetComponentInParent<CustomDestructable>()) {
      decided = destructible->IsDestructable() && !destructible->IsDestroyed() ? HoverKind::Attack : HoverKind::None;
    } else if (!collider->isTrigger()) {
      break;  // a solid blocker: the fallback decides
    }
  }
  // The buffer keeps no colliders alive between calls.
  std::fill(schemeEightHoverHits.begin(), end, engine::RaycastHit{});
  if (decided) return *decided;

  if (!CustomConstants::SCHEME_EIGHT_HOVER_ATTACK_CURSOR || !CustomConstants::SCHEME_EIGHT_ENEMY_TAP_BOX ||
      !CharacterManager::IsInstanceSet())
    return HoverKind::None;
  const float height = ScreenHeight();
  constexpr float nearHeights = CustomConstants::SCHEME_EIGHT_HOVER_NEAR_SCREEN_HEIGHTS;
  // Squared once here so that each enemy costs one comparison without a square root.
  const float nearSquared = nearHeights * height * nearHeights * height;
  const float pad = CustomConstants::SCHEME_EIGHT_ENEMY_TAP_PADDING * height;
  for (const engine::Ref<EnemyCharacter>& ref : CharacterManager::Instance().enemyCharacters) {
    const EnemyCharacter* enemy = ref.Get();
    if (!IsTappable(enemy)) continue;
    const Vec3 at = camera->WorldToScreenPoint(enemy->transform().position());
    // This cheap distance test spares distant enemies the projection of all their colliders. An
    // enemy whose origin is behind the camera is not skipped, because its screen position says
    // nothing; its rectangle decides.
    if (at.z > 0.0f && (Vec2{at.x, at.y} - screenPosition).SqrMagnitude() > nearSquared) continue;
    engine::Rect rect;
    // The first match is enough, since the answer is the same whichever enemy holds the pointer.
    if (TryGetSchemeEightEnemyScreenRect(camera, enemy, rect) && InPaddedRect(rect, screenPosition, pad))
      return HoverKind::Attack;
  }
  return HoverKind::None;
}

PlayerController::SchemeEightHoverKind SchemeEightTouches::GetSchemeEightPointerHoverKind(bool pointerOverUI) {
  PlayerCharacter* hero = hero_->player.Get();
  // These exits leave the cached kind, time and position as they were.
  if (pointerOverUI || !hero_->IsSchemeEightActive() || !hero || !hero->isAlive || GameManager::IsGamePaused() ||
      !CustomPlatformUtils::IsPCVersion() || !engine::Application::isFocused() ||
      !CustomPlatformUtils::IsCursorVisible() || !hero_->input)
    return HoverKind::None;
  engine::Camera* camera = TapCamera(*hero_, hero);
  if (!camera) return HoverKind::None;
  const Vec2 mouse = hero_->input->mouse().position();
  // Unscaled time keeps the recheck interval real when the game's time scale changes.
  const float now = engine::Time::unscaledTime();
  // The cache holds only while both limits do: 0.05 s and 1 pixel after the last check it is
  // reused, 0.05 s and 3 pixels after it is not. Movement is measured from the last computed
  // position, not the last frame, so slow drift adds up.
  if (now - hero_->schemeEightHoverCheckTime < CustomConstants::SCHEME_EIGHT_HOVER_RECHECK_SECONDS &&
      (mouse - hero_->schemeEightHoverCheckPosition).SqrMagnitude() <
          CustomConstants::SCHEME_EIGHT_HOVER_RECHECK_PIXELS_SQUARED)
    return hero_->schemeEightHoverKindCache;
  hero_->schemeEightHoverKindCache = ComputeSchemeEightPointerHoverKind(camera, mouse);
  hero_->schemeEightHoverCheckTime = now;
  hero_->schemeEightHoverCheckPosition = mouse;
  return hero_->schemeEightHoverKindCache;
}

// ---- Targets set from the pointer ----

bool CustomUtils::SetCameraCenteredTargetFromPointer(PlayerCharacter* hero, engine::Component* target) {
  // The target and the focus lock are written only after the checks down to the eligibility test
  // have passed.
  if (!engine::IsAlive(hero) || !IsFreeMovement(hero) || !hero->isAlive || !engine::IsAlive(target)) return false;
  auto* enemy = CustomCharacter::EnemyOf(target);
  float measure = 0.0f, distance = 0.0f;
  // Any target can qualify by its centred-target metrics; an enemy that fails them gets a second
  // chance through its visible health bar. Either way `distance` is filled for the range check
  // that follows.
  if (!TryGetCameraCenteredBowTargetMetrics(hero, target, measure, distance) &&
      !(enemy && TryGetSchemeEightVisibleBarDistance(hero, enemy, distance)))
    return false;
  if (!s8bow::IsEligibleCameraCenteredBowTarget(hero, target, CustomConstants::SCHEME_EIGHT_POINTER_TARGET_RANGE,
                                                distance))
    return false;
  SetCameraCenteredBowTarget(hero, target);
  PlayerController* controller = hero->Controller();
  PlayerControls* controls = controller ? controller->controls.Get() : nullptr;
  // An enemy takes the focus lock as well. Another kind of target cannot hold it, so under unified
  // targeting the old lock is released below. Without controls the target is still set and the
  // call succeeds.
  if (enemy && controls) {
    controls->SetSchemeEightFocusLock(enemy);
    return true;
  }
  if (controls && UsesSchemeEightUnifiedTargeting(hero)) controls->ClearSchemeEightFocusLock();
  return true;
}

bool CustomUtils::TryGetSchemeEightVisibleBarDistance(PlayerCharacter* hero, const EnemyCharacter* enemy,
                                                      float& distance) {
  // Starts at the largest float, so a failed call never leaves a distance that looks close.
  distance = std::numeric_limits<float>::max();
  if (!CustomConstants::SCHEME_EIGHT_TAP_ENEMY_BY_VISIBLE_BAR || !engine::IsAlive(enemy) || !engine::IsAlive(hero))
    return false;
  const engine::Camera* camera = s8bow::GetCameraCenteredBowTargetCamera(hero);
  const UIHealthBar* bar = camera ? enemy->GetComponentInChildren<UIHealthBar>() : nullptr;
  if (!bar || !bar->IsBarShown()) return false;
  const Vec3 v = camera->WorldToViewportPoint(bar->barArea->transform().position());
  // Written as a negated inside test, so a NaN coordinate is refused as well.
  if (!(v.z > 0.0f && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f)) return false;
  // The distance runs from hero to enemy, not to the bar; the bar only proves that the enemy shows
  // on screen.
  distance = Vec3::Distance(hero->transform().position(), enemy->transform().position());
  return true;
}

}  // namespace game
