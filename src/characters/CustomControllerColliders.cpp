// The character's body shapes: the grid box and the free-movement capsule, the switch between
// them with its fit test, and the world bounds the fit tests compare.
#include <algorithm>
#include <cmath>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "characters/SchemeEightCapsule.h"
#include "enemies/EnemyCharacter.h"
#include "engine/Engine.h"
#include "foundation/CustomUtils.h"
#include "types/CustomConstants.h"
#include "types/EnemyId.h"
#include "types/Layers.h"

namespace game {
namespace {

// A hair of overlap is tolerated, so bodies that merely touch do not block each other.
constexpr float kOverlapTolerance = 0.0001f;
// The broad query looks this far beyond the candidate's bounds on every axis.
constexpr float kBroadQueryMargin = 4.0f;

// The overlap result buffer shared by every controller of the runtime; doubled when a query fills
// it, never shrunk.
struct ColliderTransitionHits {
  // A query can fill only elements that exist, so the vector starts with 32 real slots. It must
  // never start empty, because doubling a size of 0 stays at 0 and the retry loop in
  // IsCharacterColliderPoseClear would not end.
  std::vector<engine::Collider*> hits = std::vector<engine::Collider*>(32);
};

engine::Vec3 Abs(engine::Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Decides whose capsule CharacterBodyShapesOverlap leaves out. Two enemy ids are settled before
// any measuring, an enemy without a box also counts as box-only, and a character that is not an
// enemy never does.
bool IsSchemeEightBoxOnlyEnemy(const CustomCharacter* character) {
  const auto* enemy = CustomCharacter::EnemyOf(character);
  if (!enemy) return false;
  if (enemy->id == EnemyId::DRAGON_RED || enemy->id == EnemyId::MANTICORA_BOSS) return true;
  CustomController* controller = enemy->controller.Get();
  engine::BoxCollider* box = controller ? controller->GetCharacterBoxCollider() : nullptr;
  if (!box) return true;
  const engine::Vec3 s = Abs(box->transform().lossyScale());
  // Width is compared in world units, so a box of size 2 under a scale of 1.5 counts as 3. One
  // wide horizontal side is enough, and a box exactly at the limit keeps its capsule.
  return box->size().x * s.x > CustomConstants::SCHEME_EIGHT_ENEMY_MAX_CAPSULE_WIDTH ||
         box->size().z * s.z > CustomConstants::SCHEME_EIGHT_ENEMY_MAX_CAPSULE_WIDTH;
}

}  // namespace

// Adds the layer's bit to whatever the collider already excludes; layer 9, for example, would add
// 512. A negative index means the layer name is unknown and must not reach the shift.
void CustomController::ExcludeDebrisLayerFromCollider(engine::Collider* collider) {
  const int debris = engine::LayerMask::NameToLayer(Layers::DEBRIS);
  if (debris < 0 || !collider) return;
  collider->SetExcludeLayers(collider->excludeLayers() | (1 << debris));
}

// Half the wider horizontal side in local units, since the object's scale is applied later. A 1 by
// 2 footprint gives a radius of 1.
float CustomController::GetSchemeEightCapsuleRadius(const engine::BoxCollider& boxCollider) const {
  return std::max(boxCollider.size().x, boxCollider.size().z) * 0.5f;
}

// Runs its set-up once per controller, on first need. A body that is not a box is marked as
// initialized without a capsule, and TrySetSchemeEightCharacterColliderMode then has nothing to
// switch and reports success.
void CustomController::EnsureSchemeEightCharacterCollider() {
  if (schemeEightCharacterColliderInitialized) return;
  engine::Collider* body = characterCollider.Get();
  if (!body) return;  // tried again on the next call
  auto* box = dynamic_cast<engine::BoxCollider*>(body);
  if (!box) {
    schemeEightCharacterColliderInitialized = true;
    return;
  }
  // Has to be read before any mode switch touches the box. It later decides whether leaving
  // capsule mode turns the box back on.
  originalCharacterColliderEnabled = box->enabled();
  ExcludeDebrisLayerFromCollider(box);
  engine::SceneObject& holder = box->sceneObject();
  engine::CapsuleCollider* capsule = holder.GetComponent<engine::CapsuleCollider>();
  if (!capsule) capsule = &holder.AddComponent<engine::CapsuleCollider>();
  const float radius = GetSchemeEightCapsuleRadius(*box);
  capsule->SetDirection(1);
  capsule->SetCenter(box->center());
  capsule->SetRadius(radius);
  // A capsule cannot be shorter than its own diameter. A box of 1 by 1.5 by 2 gives radius 1 and
  // height 2, so the capsule ends up taller than the box.
  capsule->SetHeight(std::max(box->size().y, radius * 2.0f));
  capsule->SetIsTrigger(false);
  ExcludeDebrisLayerFromCollider(capsule);
  // The box stays the body in force until a mode switch has passed the fit test.
  capsule->SetEnabled(false);
  schemeEightCharacterCollider = capsule;
  schemeEightCharacterColliderInitialized = true;
}

// Asking for the capsule may create it, so a call on another character's controller can add a
// component to that character. The result is null when the body is missing or is not a box.
engine::CapsuleCollider* CustomController::GetSchemeEightCharacterCollider() {
  EnsureSchemeEightCharacterCollider();
  return schemeEightCharacterCollider.Get();
}

// The capsule wins if both shapes are enabled. Null means neither is, as after
// DisableCharacterColliders.
engine::Collider* CustomController::GetActiveCharacterCollider() const {
  if (engine::CapsuleCollider* capsule = schemeEightCharacterCollider.Get(); capsule && capsule->enabled()) return capsule;
  if (engine::Collider* box = characterCollider.Get(); box && box->enabled()) return box;
  return nullptr;
}

engine::BoxCollider* CustomController::GetCharacterBoxCollider() const {
  return dynamic_cast<engine::BoxCollider*>(characterCollider.Get());
}

bool CustomController::IsUsingSchemeEightCharacterCollider() const {
  engine::CapsuleCollider* capsule = schemeEightCharacterCollider.Get();
  return capsule && capsule->enabled();
}

// The last comparison ties the collider to this very controller, so an enabled capsule belonging
// to another character is rejected.
bool IsActiveSchemeEightCapsule(const CustomController* controller, const engine::Collider* collider) {
  return controller && collider && dynamic_cast<const engine::CapsuleCollider*>(collider) && collider->enabled() &&
         controller->IsUsingSchemeEightCharacterCollider() && controller->GetActiveCharacterCollider() == collider;
}

void CustomController::DisableCharacterColliders() {
  if (engine::Collider* box = characterCollider.Get()) box->SetEnabled(false);
  if (engine::CapsuleCollider* capsule = schemeEightCharacterCollider.Get()) capsule->SetEnabled(false);
}

// Returns false only when the shape to be enabled does not fit, and both colliders then keep their
// enabled state. True also covers a dead character, a missing capsule and a mode that is already
// set.
bool CustomController::TrySetSchemeEightCharacterColliderMode(bool useCapsule) {
  EnsureSchemeEightCharacterCollider();
  if (CustomCharacter* c = character.Get(); c && !c->isAlive) {
    DisableCharacterColliders();
    return true;
  }
  engine::CapsuleCollider* capsule = schemeEightCharacterCollider.Get();
  if (!capsule) return true;
  engine::Collider* box = characterCollider.Get();
  // A box that was disabled at set-up stays disabled in box mode too.
  const bool boxTarget = !useCapsule && originalCharacterColliderEnabled;
  // Repeated requests for the current mode end here, before the costly fit test.
  if (capsule->enabled() == useCapsule && (!box || box->enabled() == boxTarget)) return true;
  engine::Collider* becoming = useCapsule ? static_cast<engine::Collider*>(capsule) : box;
  const bool becomesEnabled = useCapsule || (becoming == box && originalCharacterColliderEnabled);
  // The test comes before either collider is toggled, so a refusal needs no rollback. A shape that
  // will not be enabled needs no room and is not tested.
  if (becomesEnabled && becoming && !IsCharacterColliderPoseClear(becoming)) return false;
  if (box && box->enabled() != boxTarget) box->SetEnabled(boxTarget);
  if (capsule->enabled() != useCapsule) capsule->SetEnabled(useCapsule);
  return true;
}

// Tests in two passes: first what the physics query finds around the candidate, then the
// registered enemies and the player, because a query cannot report a character whose colliders are
// disabled.
bool CustomController::IsCharacterColliderPoseClear(engine::Collider* candidate) {
  if (!candidate || !candidate->sceneObject().activeInHierarchy()) return true;
  // Transform changes made earlier in the frame must reach the physics scene first, or the query
  // would see old positions.
  engine::Physics::SyncTransforms();
  const engine::Bounds b = GetColliderWorldBounds(*candidate);
  // For an enemy with this constant set, dungeon geometry is left out of the query mask, and hits
  // that belong to no character are ignored below.
  const bool dungeonBlind =
      CustomConstants::SCHEME_EIGHT_ENEMY_STEP_IGNORES_DUNGEON && CustomCharacter::EnemyOf(character.Get());
  const int mask = dungeonBlind ? CustomUtils::GetCharacterMask() : CustomUtils::GetDungeonOrCharacterMask();

  std::vector<engine::Collider*>& hits = engine::Runtime::Current().Service<ColliderTransitionHits>().hits;
  const engine::Vec3 margin{kBroadQueryMargin, kBroadQueryMargin, kBroadQueryMargin};
  int count = 0;
  for (;;) {
    count = engine::Physics::OverlapBoxNonAlloc(b.center, b.extents + margin, hits, engine::Quat::identity(), mask,
                                                engine::QueryTriggerInteraction::Ignore);
    // A full buffer may have cut off results, so 32 hits in 32 slots cause a repeat with 64, while
    // 31 hits are accepted as complete.
    if (count < static_cast<int>(hits.size())) break;
    hits.resize(hits.size() * 2);
  }
  // Copied: a character's own capsule set-up below never reuses the buffer, but the test reads
  // the results while asking other controllers.
  const std::vector<engine::Collider*> found(hits.begin(), hits.begin() + count);
  CustomCharacter* self = character.Get();
  for (engine::Collider* result : found) {
    if (!IsColliderTransitionCandidate(candidate, result)) continue;
    // A hit on a character only identifies its owner; the verdict comes from comparing that
    // owner's body shapes. The traveller itself and dead characters do not block, and no character
    // hit reaches the scenery test.
    if (auto* other = result->GetComponentInParent<CustomCharacter>(true)) {
      if (other != self && other->isAlive && other->controller &&
          CharacterBodyShapesOverlap(candidate, other->controller.Get()))
        return false;
      continue;
    }
    // The query box is 4 units larger on each side, so a hit may be well clear of the candidate.
    // Only an overlap with the unenlarged bounds blocks.
    if (!dungeonBlind && BoundsOverlap(result->bounds(), b)) return false;
  }
  // These characters do not come from a physics hit, so their object and model must be checked for
  // being active here.
  auto blocksThroughRegistry = [&](CustomCharacter* other) {
    return other && other != self && other->isAlive && other->controller && CharacterHasActiveBody(other) &&
           CharacterBodyShapesOverlap(candidate, other->controller.Get());
  };
  if (CharacterManager::IsInstanceSet()) {
    for (const auto& enemy : CharacterManager::Instance().enemyCharacters)
      if (blocksThroughRegistry(enemy.Get())) return false;
    if (blocksThroughRegistry(CharacterManager::GetPlayerCharacter())) return false;
  }
  return true;
}

// Tests the other character's box and capsule even if one of them is currently disabled, so the
// candidate has to fit beside either mode.
bool CustomController::CharacterBodyShapesOverlap(engine::Collider* candidate, CustomController* otherController) {
  if (!otherController) return false;
  engine::Collider* box = otherController->characterCollider.Get();
  // This call must precede the box test, since it may run the set-up that records
  // originalCharacterColliderEnabled.
  engine::Collider* capsule = otherController->GetSchemeEightCharacterCollider();
  engine::Collider* active = otherController->GetActiveCharacterCollider();
  if (IsSchemeEightBoxOnlyEnemy(otherController->character.Get())) capsule = nullptr;
  if (box && (box->enabled() || otherController->originalCharacterColliderEnabled) &&
      OverlapsCharacterShape(candidate, box))
    return true;
  if (OverlapsCharacterShape(candidate, capsule)) return true;
  // Catches an active collider not tested above, such as the enabled capsule of a box-only enemy,
  // whose pointer was cleared.
  return active && active != box && active != capsule && OverlapsCharacterShape(candidate, active);
}

// Exclusion works in both directions: either collider's mask is enough to drop the pair. Anything
// under the candidate's own root is skipped, so a character is not blocked by its own parts.
bool CustomController::IsColliderTransitionCandidate(const engine::Collider* candidate, const engine::Collider* obstacle) {
  if (!candidate || !obstacle || obstacle->isTrigger()) return false;
  if (obstacle->transform().IsChildOf(candidate->transform().root())) return false;
  const int candidateLayer = candidate->sceneObject().layer();
  const int obstacleLayer = obstacle->sceneObject().layer();
  if (obstacle->excludeLayers() & (1 << candidateLayer)) return false;
  return (candidate->excludeLayers() & (1 << obstacleLayer)) == 0;
}

bool CustomController::OverlapsCharacterShape(const engine::Collider* candidate, const engine::Collider* other) {
  if (!other || !other->sceneObject().activeInHierarchy() || !IsColliderTransitionCandidate(candidate, other))
    return false;
  return BoundsOverlap(GetColliderWorldBounds(*candidate), GetColliderWorldBounds(*other));
}

bool CustomController::BoundsOverlap(const engine::Bounds& first, const engine::Bounds& second) {
  // Per axis this is the gap between the boxes, negative when they overlap. Half-extents of 0.5
  // with centres 1 apart give 0 and do not block; 0.9 apart gives -0.1. All three axes must
  // overlap.
  const engine::Vec3 d = Abs(first.center - second.center) - first.extents - second.extents;
  return d.x < -kOverlapTolerance && d.y < -kOverlapTolerance && d.z < -kOverlapTolerance;
}

bool CustomController::CharacterHasActiveBody(const CustomCharacter* other) {
  if (!other || !other->sceneObject().activeInHierarchy()) return false;
  const CharacterModel* model = other->model.Get();
  return model && model->sceneObject().activeInHierarchy();
}

// Boxes and capsules are computed from their transform and dimensions, so the result does not
// depend on the collider being enabled. Other kinds fall back to the engine's bounds.
engine::Bounds CustomController::GetColliderWorldBounds(const engine::Collider& collider) {
  const engine::Transform& t = collider.transform();
  const engine::Vec3 s = Abs(t.lossyScale());
  if (auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
    const engine::Vec3 half{s.x * box->size().x * 0.5f, s.y * box->size().y * 0.5f, s.z * box->size().z * 0.5f};
    // Each rotated half-axis adds its share to every world axis. Half sizes of 1 turned by 45
    // degrees around the vertical give about 0.707 + 0.707 = 1.414 along x and z.
    const engine::Vec3 extents = Abs(t.right()) * half.x + Abs(t.up()) * half.y + Abs(t.forward()) * half.z;
    engine::Bounds b;
    b.center = t.TransformPoint(box->center());
    b.extents = extents;
    return b;
  }
  if (auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&collider)) {
    const int dir = capsule->direction();
    engine::Vec3 axis = dir == 0 ? t.right() : dir == 1 ? t.up() : t.forward();
    const float len = axis.Magnitude();
    // A degenerate axis becomes zero instead of being divided by, which leaves the bounds of a
    // sphere.
    axis = len > 0.00001f ? axis * (1.0f / len) : engine::Vec3{};
    const float heightScale = dir == 0 ? s.x : dir == 1 ? s.y : s.z;
    const float radiusScale = dir == 0 ? std::max(s.y, s.z) : dir == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const float r = capsule->radius() * radiusScale;
    // Half the straight part between the end caps. Unscaled, height 2 and radius 0.5 give 0.5, so
    // the extent along the axis is 1. The clamp covers capsules no taller than their diameter.
    const float h = std::max(0.0f, capsule->height() * heightScale * 0.5f - r);
    engine::Bounds b;
    b.center = t.TransformPoint(capsule->center());
    b.extents = engine::Vec3{r, r, r} + Abs(axis) * h;
    return b;
  }
  return collider.bounds();
}

}  // namespace game
