// Scheme eight's interaction choice on the hero's controller: the one interactable offered each
// frame (a tapped one, the one the camera centre hits, else the best-scored one around the hero),
// whether an object may be offered, what an interaction start asks of the hero, the combat
// ladder's single offer per visit, the tap on an object's screen box, and the glow.
#include "schemeeight/SchemeEightInteraction.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/Cell.h"
#include "enemies/EnemyCharacter.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "foundation/CustomUtils.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightAimMemory.h"
#include "schemeeight/SchemeEightFreeMovement.h"
#include "schemeeight/SchemeEightGeometry.h"
#include "schemeeight/SchemeEightHighlights.h"
#include "schemeeight/SchemeEightState.h"
#include "schemeeight/SchemeEightTargetMemory.h"
#include "types/CustomConstants.h"
#include "types/Layers.h"
#include "world/AbstractInteractable.h"
#include "world/LevelInteractables.h"
#include "world/NpcAndShrineInteractables.h"

namespace game {

namespace {

// FlatSqr results are compared with this directly, which saves a square root for each test. With a
// range of 3, say, the limit would be 9.
constexpr float kRangeSquared =
    SchemeEightInteraction::SchemeEightInteractionRange * SchemeEightInteraction::SchemeEightInteractionRange;
// The combat-ladder visit holds a little beyond where it began.
constexpr float kLadderLeaveRange =
    SchemeEightInteraction::SchemeEightInteractionRange + CustomConstants::SCHEME_EIGHT_LADDER_COMBAT_LEAVE_MARGIN;
// Shared by the nearest-point search, the overlap sphere and the hero's sight line, so all three
// start one unit above the hero's position instead of at the feet.
const engine::Vec3 kEyeOffset{0.0f, 1.0f, 0.0f};

// A controller without controls counts as not being in scheme eight, so callers need no null test
// of their own.
bool SchemeEight(const PlayerController& controller) {
  const PlayerControls* c = controller.controls.Get();
  return c && c->IsSchemeEight();
}

// Height is left out: a point 2 across, 1 deep and 5 higher gives 2*2 + 1*1 = 5. Reach is
// therefore the same on a step as on level ground.
float FlatSqr(engine::Vec3 a, engine::Vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}

engine::Vec3 FlatUnit(engine::Vec3 v) { return schemeeight::FlatUnitOrZero(v); }

// Takes null, so a reference that has just been read can be passed straight in.
bool Usable(const AbstractInteractable* i) { return i && i->IsAlive() && i->isActiveAndEnabled(); }

// NameToLayer gives -1 for a name it does not know, so the result must be checked before it is
// used as a shift.
int HitboxLayer() { return engine::LayerMask::NameToLayer(Layers::HITBOX); }

// The interactable a collider belongs to: the nearest one on its object or above.
AbstractInteractable* OwnerOf(const engine::Collider* collider) {
  // The true argument also finds inactive owners. Callers that mean to offer the object must still
  // pass it through Usable.
  return collider ? collider->GetComponentInParent<AbstractInteractable>(true) : nullptr;
}

// The tolerance grows with the size of the scores: 2.0 and 2.000001 differ by about 1e-6, within
// the allowed 2e-6, so they tie. The Epsilon term is the floor for scores near zero.
bool IsSameScore(float a, float b) {
  return std::fabs(a - b) <= std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), engine::Mathf::Epsilon * 8.0f);
}

}  // namespace

// The highlight is refreshed only when the target changes, so setting the same target again costs
// nothing.
void SchemeEightInteraction::SetSchemeEightInteractionHighlightTarget(engine::Component* target) {
  if (hero_->schemeEightInteractionHighlightTarget.Get() == target) return;
  hero_->schemeEightInteractionHighlightTarget = target;
  s8highlights::RefreshSchemeEightInteractionHighlight(hero_->player.Get(), target);
}

// Outside scheme eight this is simply what the hero faces. In scheme eight the stored choice is
// tested again, because a throttled scan can leave it standing while the hero moves, gets stunned
// or enters a fight.
AbstractInteractable* PlayerController::GetInteractionTarget() const {
  const CustomCharacter* hero = character.Get();
  if (!SchemeEight(*this)) return hero ? dynamic_cast<AbstractInteractable*>(hero->facingInteractable.Get()) : nullptr;
  AbstractInteractable* offered = schemeEightCameraFacingInteractable.Get();
  if (!hero || !Usable(offered) || !CanOfferInteraction(offered)) return nullptr;
  return FlatSqr(offered->InteractionPosition(), hero->transform().position()) <= kRangeSquared ? offered : nullptr;
}

// A given target wins over whatever the hero faces. The facing cell is asked only for a null
// target, and NORMAL is the answer when there is no hero either.
CellType PlayerController::GetInteractionCellType(const AbstractInteractable* target) const {
  if (target && target->cell) return target->cell->cellType;
  // An object not yet on a cell tells the type it will write.
  if (target) return target->newCellType;
  const CustomCharacter* hero = character.Get();
  return hero ? hero->GetFacingCellType() : CellType::NORMAL;
}

bool SchemeEightInteraction::CanShowSchemeEightInteractionPrompt() const {
  const CustomCharacter* ch = hero_->character.Get();
  if (!SchemeEight(*hero_) || !hero_->player || !ch) return false;
  // Each of these states hides the prompt by itself, even if the hero is also marked idle.
  if (hero_->freeMovement().HasFreeMovementExternalActionState() || ch->stunned || ch->frozen || ch->rooted ||
      ch->idleNeeded)
    return false;
  // A hero running under free movement is not idle, yet must still see prompts, so the non-idle
  // state that free movement owns is accepted too.
  return ch->idle || hero_->freeMovementOwnsNonIdleState;
}

// Const, yet not free of effects: in a fight, asking about a ladder can begin, change or end that
// ladder's visit. Outside scheme eight only the object's own IsInteractable counts.
bool PlayerController::CanOfferInteraction(AbstractInteractable* target) const {
  if (!target) return false;
  if (!SchemeEight(*this)) return target->IsInteractable();
  const CustomCharacter* ch = character.Get();
  if (auto* ladder = dynamic_cast<LadderInteractable*>(target); ladder && ch && ch->inCombat) {
    // The ladder's visit bookkeeping moves on as it is asked.
    if (!interaction().IsSchemeEightCombatLadderOfferable(ladder)) return false;
  }
  // The enemy loop comes last in this test, so it runs only for chests and only while the constant
  // asks for it.
  if (CustomConstants::SCHEME_EIGHT_CHEST_PROMPT_HIDDEN_NEAR_MELEE_ENEMY && dynamic_cast<ChestInteractable*>(target) &&
      interaction().HasHostileEnemyInSchemeEightMeleeRange())
    return false;
  if (!CanShowSchemeEightInteractionPrompt()) return false;
  return target->manualInteractionAllowed && target->IsInteractableForPrompt();
}

// Walks the non-player characters and stops at the first living, active, unfriendly enemy in melee
// range. With no hero or no character manager the answer is false.
bool SchemeEightInteraction::HasHostileEnemyInSchemeEightMeleeRange() const {
  const PlayerCharacter* hero = hero_->player.Get();
  if (!hero || !CharacterManager::IsInstanceSet()) return false;
  for (const engine::Ref<CustomCharacter>& ref : CharacterManager::Instance().allNonPlayerCharacters) {
    const auto* enemy = CustomCharacter::EnemyOf(ref.Get());
    if (!enemy || enemy->friendly || !enemy->isAlive || !enemy->sceneObject().activeInHierarchy()) continue;
    const engine::SceneObject* model = enemy->model ? &enemy->model->sceneObject() : nullptr;
    // An enemy whose model is absent or switched off does not count, even if its own object is
    // active.
    if (!model || !model->activeInHierarchy()) continue;
    if (CustomUtils::IsSchemeEightMeleeTargetInRange(hero, enemy)) return true;
  }
  return false;
}

// ---- Combat ladder: offered once per visit so that its no-combat notice can be seen ----

void SchemeEightInteraction::SyncSchemeEightCombatLadderCombatEdge() {
  // Acts only when the combat flag differs from the one seen last, so it can be called before each
  // use of the visit state. Both entering and leaving a fight drop the visit and its permission.
  const CustomCharacter* ch = hero_->character.Get();
  // A missing character is treated as the end of the fight. The remembered flag is then false, so
  // the reset is not repeated on later calls.
  if (!ch) {
    if (schemeEightCombatLadderLastInCombat) {
      schemeEightCombatLadderLastInCombat = false;
      hero_->schemeEightCombatLadderSpent = false;
      hero_->schemeEightCombatLadderVisit = nullptr;
      hero_->schemeEightCombatLadderAllowed = false;
    }
    return;
  }
  if (ch->inCombat == schemeEightCombatLadderLastInCombat) return;
  schemeEightCombatLadderLastInCombat = ch->inCombat;
  // The spent mark goes only when a fight ends, so once set it holds for the rest of that fight,
  // whatever visits follow.
  if (!ch->inCombat) hero_->schemeEightCombatLadderSpent = false;
  hero_->schemeEightCombatLadderVisit = nullptr;
  hero_->schemeEightCombatLadderAllowed = false;
}

// An unusable ladder is out of range at any distance, which also ends a visit to a ladder that
// gets disabled.
bool SchemeEightInteraction::IsSchemeEightCombatLadderWithinRange(const LadderInteractable* ladder, float range) const {
  const CustomCharacter* ch = hero_->character.Get();
  if (!ch || !Usable(ladder)) return false;
  return FlatSqr(ladder->InteractionPosition(), ch->transform().position()) <= range * range;
}

// Measured against the wider leaving range, so a hero standing on the edge does not start and end
// visits in turn. With a range of 3 and a margin of 1, a visit would begin within 3 and last up to
// 4.
bool SchemeEightInteraction::IsSchemeEightCombatLadderVisitValid() const {
  const LadderInteractable* visit = hero_->schemeEightCombatLadderVisit.Get();
  return visit && IsSchemeEightCombatLadderWithinRange(visit, kLadderLeaveRange);
}

// Answers for one ladder and moves the visit on as it does so. The permission can only be lost
// during a visit: if a marked enemy comes into reach and steps back, the offer stays withdrawn
// until the hero goes beyond the leaving range and a new visit begins.
bool SchemeEightInteraction::IsSchemeEightCombatLadderOfferable(LadderInteractable* ladder) {
  SyncSchemeEightCombatLadderCombatEdge();
  PlayerCharacter* hero = hero_->player.Get();
  if (!CustomConstants::SCHEME_EIGHT_LADDER_PROMPT_IN_COMBAT || hero_->schemeEightCombatLadderSpent || !hero || !ladder)
    return false;
  // The marked-enemy test comes first, so the target character is used only while a mark stands.
  auto markedInReach = [&] {
    return hero_->targetMemory().HasSchemeEightMarkedEnemy() &&
           CustomUtils::IsSchemeEightMeleeTargetInRange(hero, hero->targetCharacter.Get());
  };
  if (hero_->schemeEightCombatLadderVisit) {
    if (IsSchemeEightCombatLadderVisitValid()) {
      // While one ladder's visit is valid, a second ladder close by is refused and cannot take the
      // visit over.
      if (hero_->schemeEightCombatLadderVisit.Get() != ladder) return false;
      if (hero_->schemeEightCombatLadderAllowed && markedInReach()) hero_->schemeEightCombatLadderAllowed = false;
      return hero_->schemeEightCombatLadderAllowed;
    }
    // An ended visit is cleared without returning, so this same call may begin a new one below.
    hero_->schemeEightCombatLadderVisit = nullptr;
    hero_->schemeEightCombatLadderAllowed = false;
  }
  if (!IsSchemeEightCombatLadderWithinRange(ladder, SchemeEightInteractionRange)) return false;
  hero_->schemeEightCombatLadderVisit = ladder;
  // The visit is recorded even when a marked enemy is already in reach. It then starts refused and
  // stays so until it ends.
  hero_->schemeEightCombatLadderAllowed = !markedInReach();
  return hero_->schemeEightCombatLadderAllowed;
}

// Ends a visit without any ladder being asked about. Without this, a hero who walked off and came
// back between two questions would still be held to the old visit's answer.
void SchemeEightInteraction::UpdateSchemeEightCombatLadderVisit() {
  SyncSchemeEightCombatLadderCombatEdge();
  if (hero_->schemeEightCombatLadderVisit && !IsSchemeEightCombatLadderVisitValid()) {
    hero_->schemeEightCombatLadderVisit = nullptr;
    hero_->schemeEightCombatLadderAllowed = false;
  }
}

// ---- Interaction point and sight ----

engine::Vec3 SchemeEightInteraction::GetSchemeEightInteractionPosition(const AbstractInteractable* interactable) {
  const CustomCharacter* ch = hero_->character.Get();
  if (!interactable) return {};
  engine::Collider* nearest = nullptr;
  // The nearest point is sought from the hero's eye height. Without a character the object's own
  // position serves as origin.
  const engine::Vec3 origin = ch ? ch->transform().position() + kEyeOffset : interactable->InteractionPosition();
  // The buffer is shared and its contents are replaced on each call, so nothing may rely on them
  // after the next one.
  return GetSchemeEightInteractionPosition(interactable, hero_->schemeEightState().schemeEightInteractionColliderBuffer,
                                           nearest, origin);
}

// Returns the point on the object's own solid colliders that lies nearest to the origin, measured
// flat, and the collider it came from. If none qualifies, the result is InteractionPosition and
// nearestCollider is null, which callers must allow for. Here interactable must not be null.
engine::Vec3 SchemeEightInteraction::GetSchemeEightInteractionPosition(const AbstractInteractable* interactable,
                                                                       std::vector<engine::Collider*>& colliderBuffer,
                                                                       engine::Collider*& nearestCollider,
                                                                       engine::Vec3 origin) const {
  nearestCollider = nullptr;
  engine::Vec3 result = interactable->InteractionPosition();
  colliderBuffer = interactable->GetComponentsInChildren<engine::Collider>(false);
  const int dungeon = CustomUtils::GetDungeonMask();
  const bool npc = dynamic_cast<const NPCInteractable*>(interactable) != nullptr;
  const bool ladder = dynamic_cast<const LadderInteractable*>(interactable) != nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (engine::Collider* collider : colliderBuffer) {
    if (!collider->enabled() || collider->isTrigger() || !collider->sceneObject().activeInHierarchy()) continue;
    const int layer = collider->sceneObject().layer();
    // The mask holds one bit per layer: a collider on layer 3 is tested against bit 8. NPCs may
    // also be reached through their hitbox, which other kinds may not.
    if (!(dungeon & (1 << layer)) && !(npc && layer == HitboxLayer())) continue;
    // The search through the children also returns colliders of another interactable nested below
    // this one, and those must not lend it their position.
    if (OwnerOf(collider) != interactable) continue;
    engine::Vec3 point;
    if (ladder) {
      // The origin is clamped to the ladder's box sideways only, then the point is put at the
      // origin's height. For a box from x = 2 to 4 and an origin at x = 0, the point has x = 2. A
      // tall ladder is thus judged level with the eye, not at its middle or foot.
      const engine::Bounds box = collider->bounds();
      point = box.ClosestPoint({origin.x, box.center.y, origin.z});
      point.y = origin.y;
    } else if (dynamic_cast<const engine::BoxCollider*>(collider) ||
               dynamic_cast<const engine::SphereCollider*>(collider) ||
               dynamic_cast<const engine::CapsuleCollider*>(collider) ||
               (dynamic_cast<const engine::MeshCollider*>(collider) &&
                static_cast<const engine::MeshCollider*>(collider)->convex())) {
      // ClosestPoint works only for box, sphere, capsule and convex mesh colliders, so the
      // remaining kinds take the ray below.
      point = collider->ClosestPoint(origin);
    } else {
      // Other shapes are probed with a ray towards the box centre. It runs on past the centre by
      // the full box diagonal, so it can cross the whole box: 5 away with extents of 1 each gives
      // 5 + 3.46 = 8.46.
      const engine::Bounds box = collider->bounds();
      const engine::Vec3 towards = box.center - origin;
      const float distance = towards.Magnitude();
      // An origin on the box centre gives the ray no direction, so the collider is passed over.
      if (distance < engine::Mathf::Epsilon) continue;
      engine::RaycastHit hit;
      if (!collider->Raycast(engine::Ray(origin, towards), hit, distance + (box.extents * 2.0f).Magnitude())) continue;
      point = hit.point;
    }
    const float d = FlatSqr(point, origin);
    if (d < best) {
      best = d;
      result = point;
      nearestCollider = collider;
    }
  }
  return result;
}

// A line that meets nothing is clear, and so is one whose first hit is the object itself. The
// interactable must not be null: a plain wall has no owner either and would then match.
bool SchemeEightInteraction::HasSchemeEightInteractionLineOfSight(engine::Vec3 origin, engine::Vec3 targetPoint,
                                                                  const AbstractInteractable* interactable) {
  engine::RaycastHit hit;
  if (!engine::Physics::Linecast(origin, targetPoint, hit, CustomUtils::GetDungeonMask(),
                                 engine::QueryTriggerInteraction::Ignore))
    return true;
  return OwnerOf(hit.collider.Get()) == interactable;
}

// ---- The scan ----

bool SchemeEightInteraction::IsSchemeEightInteractRoutingKeyHeld() const {
  const PlayerControls* c = hero_->controls.Get();
  if (!c) return false;
  for (const char* action :
       {"Attack/Interact", "Use skill 1", "Use skill 2", "Use skill 3", "Use skill 4", "Use skill 5"})
    if (c->GetKey(action)) return true;
  return false;
}

// Decides whether the last choice may stand for another frame. Besides the time limit, a pending
// tap or press, movement, turning, or a stored choice that no longer holds calls for a new scan.
bool SchemeEightInteraction::ShouldRescanSchemeEightInteractable(AbstractInteractable* cached) {
  const PlayerCharacter* hero = hero_->player.Get();
  const PlayerControls* c = hero_->controls.Get();
  if (engine::Time::time() - schemeEightInteractionScanTime >=
          CustomConstants::SCHEME_EIGHT_INTERACTION_SCAN_INTERVAL ||
      hero_->schemeEightPointerInteractable)
    return true;
  // A press must act on what is in front of the hero now, not on a choice made a moment earlier.
  if (c && (c->interactQueued || c->attackActionPressed || c->attackUIButtonPressed || c->rangedAttackUIButtonPressed ||
            c->AnyAttackSkillQueued()))
    return true;
  // The held keys are looked up by name, so they are asked after the pose's cheaper tests: each
  // test only reads, and any of them asks for the scan.
  const auto routingKeyHeld = [&] { return c && IsSchemeEightInteractRoutingKeyHeld(); };
  if (!hero) return routingKeyHeld();
  if ((hero->transform().position() - schemeEightInteractionScanPosition).Magnitude() >
      CustomConstants::SCHEME_EIGHT_INTERACTION_RESCAN_DISTANCE)
    return true;
  const engine::SceneObject* rig = hero->cameraBack.Get();
  const float rigYaw = rig ? rig->transform().eulerAngles().y : 0.0f;
  if (std::fabs(SchemeEightAimMemory::DeltaAngle(schemeEightInteractionScanYaw, rigYaw)) >
          CustomConstants::SCHEME_EIGHT_INTERACTION_RESCAN_DEGREES ||
      std::fabs(
          SchemeEightAimMemory::DeltaAngle(schemeEightInteractionScanFacingYaw, hero->transform().eulerAngles().y)) >
          CustomConstants::SCHEME_EIGHT_INTERACTION_RESCAN_DEGREES)
    return true;
  if (routingKeyHeld()) return true;
  // With nothing stored there is nothing to check, so the next scan waits for one of the triggers
  // above.
  if (!cached) return false;
  if (!Usable(cached) || !hero_->CanOfferInteraction(cached)) return true;
  // Uses the same nearest point as the scan, so a wide object taken by its edge is not dropped
  // because its middle is far away.
  return FlatSqr(GetSchemeEightInteractionPosition(cached), hero->transform().position()) > kRangeSquared;
}

void SchemeEightInteraction::RefreshSchemeEightCameraFacingInteractable(bool force) {
  AbstractInteractable* cached = hero_->schemeEightCameraFacingInteractable.Get();
  // Cleared first, so that each early return below leaves nothing on offer. Only the throttled
  // path puts the stored choice back.
  hero_->schemeEightCameraFacingInteractable = nullptr;
  PlayerCharacter* hero = hero_->player.Get();
  if (!SchemeEight(*hero_) || !hero || !hero->isAlive) return;
  if (CustomConstants::SCHEME_EIGHT_INTERACTION_SCAN_THROTTLE && !force &&
      !ShouldRescanSchemeEightInteractable(cached)) {
    hero_->schemeEightCameraFacingInteractable = cached;
    return;
  }
  const engine::Vec3 heroPosition = hero->transform().position();
  // The time and pose are noted before the search, so a scan that finds nothing is throttled just
  // like one that succeeds.
  schemeEightInteractionScanTime = engine::Time::time();
  schemeEightInteractionScanPosition = heroPosition;
  const engine::SceneObject* rig = hero->cameraBack.Get();
  schemeEightInteractionScanYaw = rig ? rig->transform().eulerAngles().y : 0.0f;
  schemeEightInteractionScanFacingYaw = hero->transform().eulerAngles().y;

  engine::Camera* camera = rig ? hero_->GetPlayerViewCamera() : engine::Camera::main();
  if (!camera) return;
  auto inReach = [&](AbstractInteractable* i) {
    return FlatSqr(GetSchemeEightInteractionPosition(i), heroPosition) <= kRangeSquared;
  };
  // A tapped object shuts out all others: if it cannot be offered or is out of reach, the scan
  // ends with no choice and does not fall back to a neighbour.
  if (AbstractInteractable* pointer = hero_->schemeEightPointerInteractable.Get()) {
    if (Usable(pointer) && hero_->CanOfferInteraction(pointer) && inReach(pointer))
      hero_->schemeEightCameraFacingInteractable = pointer;
    return;
  }
  hero_->schemeEightPointerInteractable = nullptr;

  const engine::Vec3 cameraPosition = camera->transform().position();
  // Long enough to pass the hero by the interaction range and no more: a camera 6 away with a
  // range of 3 gives a ray of 9.
  const float rayLength = (heroPosition - cameraPosition).Magnitude() + SchemeEightInteractionRange;
  engine::RaycastHit centre;
  if (engine::Physics::Raycast(cameraPosition, camera->transform().forward(), centre, rayLength,
                               CustomUtils::GetDungeonMask())) {
    AbstractInteractable* aimed = OwnerOf(centre.collider.Get());
    // An object under the camera centre is taken at once, without being scored against the others.
    if (Usable(aimed) && hero_->CanOfferInteraction(aimed) && inReach(aimed)) {
      hero_->schemeEightCameraFacingInteractable = aimed;
      return;
    }
  }

  const engine::Vec3 cameraForward = FlatUnit(camera->transform().forward());
  const engine::Vec3 heroForward = FlatUnit(hero->transform().forward());
  SchemeEightState& s = hero_->schemeEightState();
  const int hitbox = HitboxLayer();
  // The hitbox bit is added only if the layer exists, since shifting by -1 is undefined.
  const int mask = CustomUtils::GetDungeonMask() | (hitbox >= 0 ? 1 << hitbox : 0);
  const engine::Vec3 origin = heroPosition + kEyeOffset;
  // More than the buffer's 128 colliders are not considered.
  const int count = engine::Physics::OverlapSphereNonAlloc(origin, SchemeEightInteractionGatherRadius,
                                                           s.schemeEightInteractionCandidates, mask,
                                                           engine::QueryTriggerInteraction::Collide);
  s.schemeEightInteractionVisited.clear();
  float bestScore = std::numeric_limits<float>::infinity();
  float bestDistance = std::numeric_limits<float>::infinity();
  for (int i = 0; i < count; ++i) {
    engine::Collider* overlapped = s.schemeEightInteractionCandidates[i];
    AbstractInteractable* candidate = OwnerOf(overlapped);
    // An object can overlap the sphere with several colliders, and the visited set keeps it from
    // being scored more than once.
    if (!Usable(candidate) || !s.schemeEightInteractionVisited.insert(candidate).second) continue;
    const bool npc = dynamic_cast<NPCInteractable*>(candidate) != nullptr;
    if ((overlapped->sceneObject().layer() == hitbox && !npc) || !hero_->CanOfferInteraction(candidate)) continue;
    engine::Collider* nearest = nullptr;
    const engine::Vec3 point =
        GetSchemeEightInteractionPosition(candidate, s.schemeEightInteractionColliderBuffer, nearest, origin);
    const float d2 = FlatSqr(heroPosition, point);
    if (d2 > kRangeSquared) continue;
    const engine::Vec3 toPoint = FlatUnit(point - heroPosition);
    // Stays 0, which counts as straight ahead, when either direction has no length, as when the
    // hero stands right on the point.
    float angle = 0.0f;
    if (heroForward.SqrMagnitude() > 0.0f && toPoint.SqrMagnitude() > 0.0f)
      angle = engine::Vec3::Angle(heroForward, toPoint);
    // An object with only trigger colliders has no nearest collider. The overlapped one then
    // supplies the box, and its centre becomes the point to be seen.
    const engine::Bounds box = (nearest ? nearest : overlapped)->bounds();
    const engine::Vec3 target = nearest ? point : box.center;
    const float dx = box.center.x - cameraPosition.x, dz = box.center.z - cameraPosition.z;
    const float fx = cameraForward.x, fz = cameraForward.z;
    // The sideways distance from the camera's line to the box centre, less the box's half width
    // across that line. Looking along z at a box 2 to the side with an x extent of 0.5 gives 1.5;
    // an extent of 3 would give 0, as the line crosses the box.
    const float gap =
        std::max(0.0f, std::fabs(fz * dx - fx * dz) - (std::fabs(fz) * box.extents.x + std::fabs(fx) * box.extents.z));
    // The gap is measured to an endless line, so an object behind the camera could also show a
    // small one. This keeps such objects from counting as aimed.
    const bool inFront = fx * dx + fz * dz > 0.0f;
    const bool aimed = inFront && gap <= SchemeEightInteractionCameraHalfWidth &&
                       HasSchemeEightInteractionLineOfSight(cameraPosition, target, candidate);
    // Being faced or being aimed at is enough to qualify, but the hero must have a clear line in
    // both cases. Seeing an object past a wall with the camera does not suffice.
    if ((angle > SchemeEightInteractionHalfAngle && !aimed) ||
        !HasSchemeEightInteractionLineOfSight(origin, target, candidate))
      continue;
    // Every camera-aimed candidate (0 to 1) beats every one chosen by facing alone (2 to 3).
    const float score =
        aimed ? gap / SchemeEightInteractionCameraHalfWidth : 2.0f + angle / SchemeEightInteractionHalfAngle;
    // Ties are common, because all boxes that the camera line crosses have a gap of 0 and so score
    // 0. The one nearest to the hero then wins.
    if (score < bestScore || (d2 < bestDistance && IsSameScore(score, bestScore))) {
      bestScore = score;
      bestDistance = d2;
      hero_->schemeEightCameraFacingInteractable = candidate;
    }
  }
}

// ---- Starting an interaction ----

bool SchemeEightInteraction::IsSchemeEightQuickTriggerInteraction(const CustomInteractable* i) {
  // These kinds neither stop the hero nor turn him, since both the preparation and the facing step
  // ask here. Null matches no kind and gives false.
  return dynamic_cast<const DoorInteractable*>(i) || dynamic_cast<const ActivatorInteractable*>(i) ||
         dynamic_cast<const DwarvenChronicleInteractable*>(i) || dynamic_cast<const BloodPortalInteractable*>(i) ||
         dynamic_cast<const CupOfBloodAltarInteractable*>(i) || dynamic_cast<const FireShrineInteractable*>(i) ||
         dynamic_cast<const ShrineInteractable*>(i);
}

// True means the interaction may start. Outside scheme eight nothing is checked or changed.
bool SchemeEightInteraction::PrepareSchemeEightInteraction(CustomInteractable* target) {
  if (!SchemeEight(*hero_)) return true;
  // The target may be no AbstractInteractable. The cast then gives null, which CanOfferInteraction
  // refuses.
  auto* object = dynamic_cast<AbstractInteractable*>(target);
  if (!target || !hero_->CanOfferInteraction(object)) return false;
  const CustomCharacter* ch = hero_->character.Get();
  auto endPostAttackWalk = [this] {
    hero_->schemeEightAttackWasActive = false;
    hero_->schemeEightPostAttackWalkUntil = 0.0f;
  };
  // Done only after the offer has been accepted, so a refused interaction leaves the walk after an
  // attack as it was.
  endPostAttackWalk();
  // A ladder in a fight only shows its notice; quick kinds act while the hero runs on.
  if ((dynamic_cast<LadderInteractable*>(target) && ch && ch->inCombat) || IsSchemeEightQuickTriggerInteraction(target))
    return target->IsInteractable();
  // A running hero has to be brought out of free movement before the idle test below, which would
  // otherwise refuse him. The character is read again afterwards.
  hero_->freeMovement().PrepareFreeMovementStateForAction(true);
  ch = hero_->character.Get();
  if (!ch || !ch->idle || !target->IsInteractable()) return false;
  // Recorded only once all tests have passed, so a failed start never holds up movement.
  hero_->schemeEightMovementBlockingInteraction = object;
  hero_->schemeEightInteractionStartFrame = engine::Time::frameCount();
  return true;
}

void SchemeEightInteraction::FaceCharacterTowardsInteractable(CustomInteractable* target) {
  PlayerCharacter* hero = hero_->player.Get();
  auto* component = dynamic_cast<engine::Component*>(target);
  if (!SchemeEight(*hero_) || !hero || !component || IsSchemeEightQuickTriggerInteraction(target)) return;
  if (dynamic_cast<LadderInteractable*>(target) && hero->inCombat) return;
  engine::Vec3 point = component->transform().position();
  // Turns the hero to the part of the object nearest to him, since the origin of a wide object may
  // lie well off to one side.
  if (auto* object = dynamic_cast<AbstractInteractable*>(target)) point = GetSchemeEightInteractionPosition(object);
  CustomUtils::RotateCharacterTowardsPosition(hero, point, std::numeric_limits<float>::max());
  hero_->freeMovement().UpdateFreeMovementOrientation();
  // As long as this is set, scans offer nothing but the tapped object. Clearing it lets the next
  // scan choose freely again.
  hero_->schemeEightPointerInteractable = nullptr;
}

// Only the object already on offer can be tapped this way; the box merely makes it easier to hit.
// For a box centre 10 from the camera and extents of length 2, a blocker nearer than 8 refuses the
// tap.
bool SchemeEightInteraction::TryTapSchemeEightInteractableBox(engine::Camera* camera, engine::Vec2 screenPosition,
                                                              float blockerDistance) {
  AbstractInteractable* offered = hero_->schemeEightCameraFacingInteractable.Get();
  const CustomCharacter* ch = hero_->character.Get();
  if (!CustomConstants::SCHEME_EIGHT_INTERACTABLE_TAP_BOX || !camera || !ch || !Usable(offered) ||
      !hero_->CanOfferInteraction(offered) ||
      FlatSqr(GetSchemeEightInteractionPosition(offered), ch->transform().position()) > kRangeSquared)
    return false;
  bool any = false;
  engine::Bounds box;
  for (const engine::Collider* collider : offered->GetComponentsInChildren<engine::Collider>(false)) {
    if (!collider->enabled()) continue;
    // The first collider sets the box. Growing a default box instead would stretch it to the world
    // origin.
    if (!any)
      box = collider->bounds();
    else
      box.Encapsulate(collider->bounds());
    any = true;
  }
  if (!any) return false;
  // A blocker in front of the whole box hides it.
  if (blockerDistance < (box.center - camera->transform().position()).Magnitude() - box.extents.Magnitude())
    return false;
  const engine::Screen& screen = engine::Screen::Current();
  float left = std::numeric_limits<float>::infinity(), right = -left, bottom = left, top = -left;
  // The three bits of the counter choose the sign on each axis: corner 5 is binary 101, so +x, -y,
  // +z.
  for (int corner = 0; corner < 8; ++corner) {
    const engine::Vec3 p = box.center + engine::Vec3{(corner & 1) ? box.extents.x : -box.extents.x,
                                                     (corner & 2) ? box.extents.y : -box.extents.y,
                                                     (corner & 4) ? box.extents.z : -box.extents.z};
    const engine::Vec3 v = camera->WorldToViewportPoint(p);
    // A corner behind the camera has no usable screen position, so the tap is refused rather than
    // tested against a false rectangle.
    if (v.z <= 0.0f) return false;
    const float x = v.x * static_cast<float>(screen.width), y = v.y * static_cast<float>(screen.height);
    left = std::min(left, x);
    right = std::max(right, x);
    bottom = std::min(bottom, y);
    top = std::max(top, y);
  }
  // Taken from the screen height for both axes, so the margin is equally wide in pixels on all
  // sides.
  const float pad = CustomConstants::SCHEME_EIGHT_INTERACTABLE_TAP_PADDING * static_cast<float>(screen.height);
  if (screenPosition.x < left - pad || screenPosition.x >= right + pad || screenPosition.y < bottom - pad ||
      screenPosition.y >= top + pad)
    return false;
  // The choice is set at once, and the pointer reference makes the next scan keep to it. The
  // queued interact then has this object to act on.
  hero_->schemeEightPointerInteractable = offered;
  hero_->schemeEightCameraFacingInteractable = offered;
  if (PlayerControls* c = hero_->controls.Get()) c->interactQueued = true;
  return true;
}

// True during the frame of the start and then for as long as the object reports its interaction in
// progress. With a start in frame 100, frame 101 is blocked only if that report has come.
bool SchemeEightInteraction::IsSchemeEightInteractionMovementBlocked() {
  if (hero_->IsSchemeEightActive()) {
    if (hero_->schemeEightInteractionStartFrame == engine::Time::frameCount()) return true;
    const AbstractInteractable* blocking = hero_->schemeEightMovementBlockingInteraction.Get();
    if (blocking && blocking->isActiveAndEnabled() && blocking->interactionInProgress) return true;
  }
  // Forgotten as soon as the block ends, so a later interaction on the same object does not stop
  // the hero unless it is prepared again. No frame has the number -1.
  hero_->schemeEightMovementBlockingInteraction = nullptr;
  hero_->schemeEightInteractionStartFrame = -1;
  return false;
}

// ---- The controller's forwards ----

// The state is reachable from a const controller already; the collaborator's const members change
// nothing.
SchemeEightInteraction& PlayerSchemeEightCalls::interaction() const {
  return schemeEightState_.Get().interaction.For(Hero());
}
// This and the forwards below add no checks of their own, so the null rules and side effects of
// the methods they call apply unchanged to their callers.
engine::Vec3 PlayerSchemeEightCalls::GetSchemeEightInteractionPosition(const AbstractInteractable* interactable) {
  return interaction().GetSchemeEightInteractionPosition(interactable);
}
engine::Vec3 PlayerSchemeEightCalls::GetSchemeEightInteractionPosition(const AbstractInteractable* interactable,
                                                                       std::vector<engine::Collider*>& colliderBuffer,
                                                                       engine::Collider*& nearestCollider,
                                                                       engine::Vec3 origin) const {
  return interaction().GetSchemeEightInteractionPosition(interactable, colliderBuffer, nearestCollider, origin);
}
bool PlayerSchemeEightCalls::TryTapSchemeEightInteractableBox(engine::Camera* camera, engine::Vec2 screenPosition,
                                                              float blockerDistance) {
  return interaction().TryTapSchemeEightInteractableBox(camera, screenPosition, blockerDistance);
}
void PlayerSchemeEightCalls::SetSchemeEightInteractionHighlightTarget(engine::Component* target) {
  interaction().SetSchemeEightInteractionHighlightTarget(target);
}
void PlayerSchemeEightCalls::RefreshSchemeEightCameraFacingInteractable(bool force) {
  interaction().RefreshSchemeEightCameraFacingInteractable(force);
}
bool PlayerSchemeEightCalls::CanShowSchemeEightInteractionPrompt() const {
  return interaction().CanShowSchemeEightInteractionPrompt();
}
bool PlayerSchemeEightCalls::PrepareSchemeEightInteraction(CustomInteractable* target) {
  return interaction().PrepareSchemeEightInteraction(target);
}
void PlayerSchemeEightCalls::FaceCharacterTowardsInteractable(CustomInteractable* target) {
  interaction().FaceCharacterTowardsInteractable(target);
}
void PlayerSchemeEightCalls::UpdateSchemeEightCombatLadderVisit() {
  interaction().UpdateSchemeEightCombatLadderVisit();
}

}  // namespace game
