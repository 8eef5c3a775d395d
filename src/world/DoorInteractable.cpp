/*
 * Opens and closes doors and keeps the grid, the minimap and the wings in step with the animation.
 * Interact and OpenByEnemy start the animator; the cell is freed or occupied again only when the
 * finished callbacks reach MoveEnabled or MoveDisabled. Meanwhile LateUpdate mirrors a wing that
 * the animation swings toward whoever opens the door, measured against the closed poses cached in
 * Init. Wing colliders switched off for a hero standing beside an enemy-opened door are listed, so
 * that exactly those are restored later.
 */
#include <cmath>

#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "dungeon/LevelManager.h"
#include "engine/render/Renderer.h"
#include "foundation/CustomUtils.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerController.h"
#include "types/CustomConstants.h"
#include "ui/screens/GuiManager.h"
#include "world/AbstractInteractable.h"
#include "world/KeyMarkers.h"
#include "world/MinimapObjectScript.h"

namespace game {
namespace {

// Rotations closer than this (as a dot product) count as the same pose.
constexpr float kSamePoseDot = 0.999999f;

// Height is ignored: offsets of 3 on x and 4 on z give 5 whatever the y values are.
float HorizontalDistance(engine::Vec3 a, engine::Vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

engine::Vec3 Horizontal(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

void SetHidden(const engine::Ref<MinimapObjectScript>& marker, bool hidden) {
  if (MinimapObjectScript* m = marker.Get()) m->SetHidden(hidden);
}

void RefreshHeroMinimap(PlayerCharacter* hero) {
  if (PlayerController* controller = hero ? hero->Controller() : nullptr) controller->TriggerMinimapRefresh();
}

}  // namespace

void DoorInteractable::Init() {
  if (initialized || !DataModel::IsInstanceSet()) return;
  DataModel& grid = DataModel::Instance();
  if (Cell* own = grid.GetCellAtPositionForInitable(InteractionPosition())) {
    grid.SetCellBlockVisibility(own, secretDoor);
    grid.SetCellWalkable(own);
  }
  LockableInteractable::Init();
  for (auto& wing : swingingWings) CustomUtils::TakeOwnPart(sceneObject(), wing);
  for (auto& collider : collidersDisabledWhenOpened) CustomUtils::TakeOwnPart(sceneObject(), collider);
  // Interact and OpenByEnemy clear `manualInteractionAllowed`; the value kept here lets
  // CanBeOpenedByEnemy ask how the door was set up.
  manualInteractionAllowedAtStart = manualInteractionAllowed;
  CacheWingClosedPoses();
  if (activated)
    MoveEnabled();
  else
    MoveDisabled();
  SetHidden(linkedHiddenMinimapObject, true);
  // The debug marker of the key it needs, once the level around it stands.
  if (locked)
    Invoke("CreateGizmo", 2.0f, [this] { KeyMarkers::Add(transform().parent(), requiredKeyType, 5.0f, 1.5f); });
}

void DoorInteractable::OnEnable() {
  if (!initialized) return;
  if (activated)
    MoveEnabled();
  else
    MoveDisabled();
}

// Takes the current pose as the closed one, so it must run before anything swings the wings. The
// lists share the index of `swingingWings`; a missing wing keeps its defaults, so the indices
// still match.
void DoorInteractable::CacheWingClosedPoses() {
  const std::size_t count = swingingWings.size();
  wingClosedRotations.assign(count, engine::Quat::identity());
  wingLocalCenters.assign(count, engine::Vec3{});
  wingClosedWorldCenters.assign(count, engine::Vec3{});
  wingLastApplied.assign(count, engine::Quat::identity());
  wingDecided.assign(count, false);
  wingMirrored.assign(count, false);
  for (std::size_t i = 0; i < count; ++i) {
    engine::Transform* wing = swingingWings[i].Get();
    if (!wing) continue;
    wingClosedRotations[i] = wing->localRotation();
    wingLastApplied[i] = wing->localRotation();
    // The centre of the wing's drawn parts, kept in the wing's own space so that it swings with it.
    bool any = false;
    engine::Bounds combined;
    for (engine::Renderer* r : wing->sceneObject().GetComponentsInChildren<engine::Renderer>(true)) {
      if (!any) {
        combined = r->bounds;
        any = true;
      } else {
        combined.Encapsulate(r->bounds);
      }
    }
    wingLocalCenters[i] = any ? wing->InverseTransformPoint(combined.center) : engine::Vec3{};
    wingClosedWorldCenters[i] = WingWorldCenter(i);
  }
}

// A wing's own position may lie on its hinge and stay put while it turns, so the swing is measured
// on the centre of its drawn parts.
engine::Vec3 DoorInteractable::WingWorldCenter(std::size_t i) const {
  const engine::Transform* wing = swingingWings[i].Get();
  return wing ? wing->TransformPoint(wingLocalCenters[i]) : engine::Vec3{};
}

void DoorInteractable::MoveEnabled() {
  DataModel* grid = DataModel::InstanceIfSet();
  if (grid && cell) {
    grid->RemoveOccupiedCell(cell, this);
    grid->SetCellBlockVisibility(cell, false);
  }
  MinimapObjectScript* marker = cell ? cell->minimapObject.Get() : nullptr;
  if (secretDoor && marker)
    marker->SwitchToFloor();
  else
    RefreshHeroMinimap(Player());
  SetHidden(linkedHiddenMinimapObject, false);
}

void DoorInteractable::MoveDisabled() {
  DataModel* grid = DataModel::InstanceIfSet();
  if (grid && cell) {
    grid->SetCellOccupied(cell, this);
    // A closed secret door blocks sight like a wall; an ordinary closed door occupies its cell but
    // does not block sight.
    grid->SetCellBlockVisibility(cell, secretDoor);
  }
  MinimapObjectScript* marker = cell ? cell->minimapObject.Get() : nullptr;
  if (secretDoor && marker)
    marker->SwitchToWall();
  else
    RefreshHeroMinimap(Player());
  SetHidden(linkedHiddenMinimapObject, true);
}

void DoorInteractable::ActivationFinished() {
  LockableInteractable::ActivationFinished();
  MoveEnabled();
}

void DoorInteractable::DeactivationFinished() {
  LockableInteractable::DeactivationFinished();
  // Cleared only once the door has shut: until then a mirrored wing has to stay mirrored, so that
  // it closes from the side it opened to.
  swingPrepared = false;
  RestoreSuppressedWingColliders();
  enemyOpened = false;
  MoveDisabled();
}

bool DoorInteractable::CanDeactivate() {
  if (!canDeactivate) return false;
  if (!cell) return true;
  // The lever closing this door holds the doorway itself while the door swings shut; counting
  // it as a blocker would keep the door, and so the lever, waiting for good.
  const auto* lever = dynamic_cast<const ActivatorInteractable*>(cell->GetOccupiedEntity());
  if (lever && lever->linkedInteractable.Get() == this) return !cell->IsOccupiedByAnotherEntity(nullptr);
  return !cell->IsOccupiedByAnotherEntity(this);
}

void DoorInteractable::Interact() {
  if (!LockableInteractable::IsInteractable() || !animator) return;
  // While closed, a door with this message cannot be opened by hand; the hero just gets the text.
  // Activate does not look at the message and can still open it.
  if (!activated && !secretDoor && !closedInteractionMessageKey.empty()) {
    if (GuiManager::IsInstanceSet())
      GuiManager::Instance().ShowAndHideLastMessage(closedInteractionMessageKey,
                                                    InfoPanelScript::InfoPanelMessageDuration::NORMAL,
                                                    InfoPanelScript::InfoPanelMessagePriority::NORMAL, {});
    return;
  }
  if (TryShowLockedFeedback(manualInteractionAllowed)) return;
  engine::Log::Info("Interact");
  if (activated) {
    if (!CanDeactivate()) return;
    PlayAtTransform(closeSound);
    SetAnimatorTrigger("Deactivate");
    interactionInProgress = true;
    manualInteractionAllowed = false;
    return;
  }
  OpenForTheHero();
  manualInteractionAllowed = false;
}

void DoorInteractable::OpenForTheHero() {
  if (locked && HasKey()) {
    if (LevelManager::IsStartLevel() && GuiManager::IsInstanceSet()) GuiManager::Instance().TutorialDoorUsed();
    PlayerCharacter* hero = Player();
    if (PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr) equipment->UnlockInteractable(*this);
  }
  // This must come before the animation starts, because it records the wings' centres while they
  // are still in the closed pose.
  DisableOpenedDoorColliders();
  PlayAtTransform(openSound);
  SetAnimatorTrigger("Activate");
  interactionInProgress = true;
}

void DoorInteractable::Activate() {
  if (!LockableInteractable::IsInteractable() || !animator || activated) return;
  DisableOpenedDoorColliders();
  LockableInteractable::Activate();
}

void DoorInteractable::PrepareSwingAwayFromPlayer() {
  swingPrepared = false;
  // For an enemy's opening, OpenByEnemy has already stored the opener here, and the hero must not
  // replace it.
  if (!enemyOpened) {
    PlayerCharacter* hero = Player();
    swingAwayFrom = hero ? &hero->transform() : nullptr;
  }
  // If the cached poses do not match the wing list there is nothing to mirror against; the door
  // then opens just as it is animated.
  if (!CustomConstants::DOOR_OPEN_AWAY_FROM_PLAYER_ENABLED || wingClosedRotations.size() != swingingWings.size() ||
      swingingWings.empty() || activated)
    return;
  for (std::size_t i = 0; i < swingingWings.size(); ++i) {
    wingDecided[i] = false;
    wingMirrored[i] = false;
    if (engine::Transform* wing = swingingWings[i].Get()) wingLastApplied[i] = wing->localRotation();
    wingClosedWorldCenters[i] = WingWorldCenter(i);
  }
  swingPrepared = true;
}

bool DoorInteractable::IsWingCollider(const engine::Collider* collider) const {
  if (!collider) return false;
  for (const auto& wing : swingingWings)
    if (const engine::Transform* w = wing.Get())
      for (const engine::Transform* t = &collider->transform(); t; t = t->parent())
        if (t == w) return true;
  return false;
}

void DoorInteractable::DisableOpenedDoorColliders() {
  PrepareSwingAwayFromPlayer();
  const bool heroInZone = enemyOpened && IsPlayerInSwingZone();
  // Without a prepared mirror and a reference to swing away from, a wing could sweep into the
  // hero, so its colliders go off with the others.
  const bool keepWings = CustomConstants::DOOR_KEEP_SWINGING_WING_COLLIDERS_ENABLED && swingPrepared && swingAwayFrom;
  for (const auto& ref : collidersDisabledWhenOpened) {
    engine::Collider* collider = ref.Get();
    if (!collider) continue;
    if (keepWings && IsWingCollider(collider)) {
      // It swings with its wing, away from the hero, unless an enemy opens beside the hero.
      if (heroInZone && collider->enabled()) {
        // Only colliders that were enabled are listed, so restoring never switches on one that was
        // already off.
        collider->SetEnabled(false);
        suppressedWingColliders.emplace_back(collider);
      }
      continue;
    }
    collider->SetEnabled(false);
  }
}

bool DoorInteractable::IsPlayerInSwingZone() {
  PlayerCharacter* hero = Player();
  if (!hero || !hero->isAlive) return false;
  const engine::Vec3 centre = cell ? cell->position : transform().position();
  return HorizontalDistance(hero->transform().position(), centre) <=
         CustomConstants::ENEMY_DOOR_PLAYER_SWING_ZONE_RADIUS;
}

void DoorInteractable::RestoreSuppressedWingColliders() {
  for (const auto& ref : suppressedWingColliders)
    if (engine::Collider* collider = ref.Get()) collider->SetEnabled(true);
  suppressedWingColliders.clear();
}

bool DoorInteractable::CanBeOpenedByEnemy() {
  if (!initialized || !animator || activated || interactionInProgress || !manualInteractionAllowedAtStart) return false;
  if (locked || requiredKeyType != CustomItemType::NONE || secretDoor || !closedInteractionMessageKey.empty())
    return false;
  if (externallyOperated || linkedHiddenMinimapObject) return false;
  // A door whose opening fires triggers is refused, so an enemy cannot set off what is linked to
  // it.
  for (const TriggerList* list : {&activationStartedTriggers, &activationFinishedTriggers})
    for (const auto& trigger : *list)
      if (trigger) return false;
  return true;
}

bool DoorInteractable::OpenByEnemy(CustomCharacter* opener) {
  if (!engine::IsAlive(opener) || !CanBeOpenedByEnemy()) return false;
  // Both values must be set before DisableOpenedDoorColliders: it keeps the opener as reference
  // and looks for a hero in the swing zone only when `enemyOpened` is true.
  swingAwayFrom = &opener->transform();
  enemyOpened = true;
  suppressedWingColliders.clear();
  DisableOpenedDoorColliders();
  PlayAtTransform(openSound);
  SetAnimatorTrigger("Activate");
  interactionInProgress = true;
  manualInteractionAllowed = false;
  return true;
}

void DoorInteractable::UpdateEnemyOpenedColliders() {
  const bool heroInZone = IsPlayerInSwingZone();
  if (interactionInProgress && !activated && heroInZone) {
    // Without a prepared swing, DisableOpenedDoorColliders has already switched the listed wing
    // colliders off.
    if (!swingPrepared) return;
    for (const auto& ref : collidersDisabledWhenOpened) {
      engine::Collider* collider = ref.Get();
      if (!collider || !collider->enabled() || !IsWingCollider(collider)) continue;
      collider->SetEnabled(false);
      suppressedWingColliders.emplace_back(collider);
    }
  } else if (activated && !interactionInProgress && !heroInZone) {
    // Restored only when the wings are at rest and the hero has left the zone; otherwise a
    // collider could come back on top of him.
    RestoreSuppressedWingColliders();
    enemyOpened = false;
  }
}

void DoorInteractable::LateUpdate() {
  if (enemyOpened) UpdateEnemyOpenedColliders();
  if (swingPrepared && swingAwayFrom && wingClosedRotations.size() == swingingWings.size()) MirrorWings();
}

void DoorInteractable::MirrorWings() {
  const engine::Transform* reference = swingAwayFrom.Get();
  for (std::size_t i = 0; i < swingingWings.size(); ++i) {
    engine::Transform* wing = swingingWings[i].Get();
    if (!wing) continue;
    const engine::Quat animated = wing->localRotation();
    // If the animation wrote no new pose, the wing still holds the mirrored one, and mirroring
    // that again would throw it to the other side. The absolute value is needed because a
    // quaternion and its negative are the same rotation.
    if (wingMirrored[i] && std::fabs(engine::Quat::Dot(animated, wingLastApplied[i])) > kSamePoseDot) continue;
    if (!wingDecided[i]) {
      const engine::Vec3 now = WingWorldCenter(i);
      const engine::Vec3 moved = Horizontal(now - wingClosedWorldCenters[i]);
      // Too small a movement has no reliable direction; the wing follows the animation until it
      // has moved far enough.
      if (moved.Magnitude() < SWING_DETECT_MIN_DISTANCE) continue;
      wingDecided[i] = true;
      // If the wing's centre moves along +x and the opener stands 3 units away on +x, the dot
      // product is 1, straight toward; on -x it is -1 and the swing is kept.
      const engine::Vec3 toward = Horizontal(reference->position() - wingClosedWorldCenters[i]);
      // Mirrored when the animation swings the wing toward the hero or the opener.
      wingMirrored[i] = engine::Vec3::Dot(moved.Normalized(), toward.Normalized()) > SWING_DETECT_MIN_DOT;
    }
    if (!wingMirrored[i]) continue;
    const engine::Quat closed = wingClosedRotations[i];
    // The turn away from the closed pose is taken out and reversed. Closed at 90 degrees and
    // animated to 170 about the same axis, the turn is 80, so the wing goes to 10.
    const engine::Quat mirrored = closed * (closed.Inverse() * animated).Inverse();
    wing->SetLocalRotation(mirrored);
    wingLastApplied[i] = mirrored;
  }
}

}  // namespace game
