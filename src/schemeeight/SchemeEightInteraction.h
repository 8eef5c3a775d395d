#pragma once
// Scheme eight's interaction choice: the one interactable offered each frame (the camera-facing
// scan, its throttle and reach), the combat ladder visit, the prompt and use gates, the turn toward
// the object used, the tap on the offered object's screen box and its highlight. One lives in each
// hero's scheme-eight state with the scan's memories; the controller it works for is bound on
// every access.
#include <vector>

#include "engine/core/Math.h"
#include "schemeeight/SchemeEightHeroBound.h"

namespace engine {
class Camera;
class Collider;
class Component;
}  // namespace engine

namespace game {

class AbstractInteractable;
class CustomInteractable;
class LadderInteractable;
class PlayerController;

class SchemeEightInteraction : public SchemeEightHeroBound<SchemeEightInteraction> {
 public:
  // ---- Scheme eight's interaction choice: the one interactable offered each frame ----
  static constexpr float SchemeEightInteractionRange = 2.5f;
  static constexpr float SchemeEightInteractionHalfAngle = 100.0f;
  static constexpr float SchemeEightInteractionCameraHalfWidth = 0.75f;
  static constexpr float SchemeEightInteractionGatherRadius = 3.5f;
  float schemeEightInteractionScanTime = -100.0f;
  engine::Vec3 schemeEightInteractionScanPosition{};
  float schemeEightInteractionScanYaw = 0.0f;
  float schemeEightInteractionScanFacingYaw = 0.0f;
  bool schemeEightCombatLadderLastInCombat = false;
  bool ShouldRescanSchemeEightInteractable(AbstractInteractable* cached);
  bool IsSchemeEightInteractRoutingKeyHeld() const;
  engine::Vec3 GetSchemeEightInteractionPosition(const AbstractInteractable* interactable);
  // From `origin`, over the object's own colliders: the nearest point horizontally, and its collider.
  engine::Vec3 GetSchemeEightInteractionPosition(const AbstractInteractable* interactable,
                                                 std::vector<engine::Collider*>& colliderBuffer,
                                                 engine::Collider*& nearestCollider, engine::Vec3 origin) const;
  static bool HasSchemeEightInteractionLineOfSight(engine::Vec3 origin, engine::Vec3 targetPoint,
                                                   const AbstractInteractable* interactable);
  bool HasHostileEnemyInSchemeEightMeleeRange() const;
  void SyncSchemeEightCombatLadderCombatEdge();
  bool IsSchemeEightCombatLadderWithinRange(const LadderInteractable* ladder, float range) const;
  bool IsSchemeEightCombatLadderVisitValid() const;
  bool IsSchemeEightCombatLadderOfferable(LadderInteractable* ladder);
  static bool IsSchemeEightQuickTriggerInteraction(const CustomInteractable* interactable);
  // A tap that met nothing before `blockerDistance` but lands on the offered object's screen box
  // (padded by 0.02 screen heights) queues its use.
  bool TryTapSchemeEightInteractableBox(engine::Camera* camera, engine::Vec2 screenPosition, float blockerDistance);
  // A change re-applies the glow (the old one is put back first).
  void SetSchemeEightInteractionHighlightTarget(engine::Component* target);
  void RefreshSchemeEightCameraFacingInteractable(bool force);
  // Scheme eight's interaction: whether a prompt may show now, whether the target may be used now
  // (the free-moving hero may first have to stop), and the hero turned to the target. Under the
  // grid schemes the prompt and the use are never refused and the hero already faces the target.
  bool CanShowSchemeEightInteractionPrompt() const;
  // An interaction started this frame or one that blocks movement is in progress.
  bool IsSchemeEightInteractionMovementBlocked();
  bool PrepareSchemeEightInteraction(CustomInteractable* target);
  void FaceCharacterTowardsInteractable(CustomInteractable* target);
  void UpdateSchemeEightCombatLadderVisit();
};

}  // namespace game
