#pragma once
// The free-movement state of one hero controller: the memories of manual camera turns and the
// camera-aim window, movement tracking, the enemies the hero fights, the collision buffers of the
// movement resolver and the corner assist. The controller owns one (PlayerController::schemeEightState)
// and nothing here is saved; a new level starts from these initial values. Scratch lists live
// here rather than in statics so that each runtime starts clean.
#include <limits>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "foundation/CustomUtils.h"
#include "schemeeight/SchemeEightAimMemory.h"
#include "schemeeight/SchemeEightBlink.h"
#include "schemeeight/SchemeEightBlinkSearch.h"
#include "schemeeight/SchemeEightCameraTurns.h"
#include "schemeeight/SchemeEightCharge.h"
#include "schemeeight/SchemeEightFacing.h"
#include "schemeeight/SchemeEightFreeMovement.h"
#include "schemeeight/SchemeEightInteraction.h"
#include "schemeeight/SchemeEightMovementResolver.h"
#include "schemeeight/SchemeEightQuickTurn.h"
#include "schemeeight/SchemeEightTargetMemory.h"
#include "schemeeight/SchemeEightTargetResolver.h"
#include "schemeeight/SchemeEightTouches.h"

namespace game {

class AbstractDestructable;
class CustomCharacter;
class EnemyCharacter;
class PlayerCharacter;

struct SchemeEightState {
  // ---- Target candidate building ----
  // Set by the candidate build while an enemy fights the hero or its pet; the last fighters and
  // the last fight time let combat linger and end when those fighters are dead.
  bool schemeEightIntentInCombat = false;
  std::vector<engine::Ref<CustomCharacter>> schemeEightIntentFighters;
  std::vector<engine::Ref<CustomCharacter>> schemeEightIntentLastFighters;
  float schemeEightIntentLastCombatTime = -1000.0f;
  std::vector<engine::Ref<EnemyCharacter>> schemeEightIntentPetTargets;
  std::unordered_set<const engine::Component*> schemeEightIntentConsidered;
  std::vector<engine::Collider*> schemeEightIntentColliders = std::vector<engine::Collider*>(128);
  std::vector<engine::Ref<AbstractDestructable>> schemeEightIntentDestructibles;
  // Set by the intent update while a build runs for a ranged attack press or for the charge.
  bool schemeEightIntentAttackPressQuery = false;
  bool schemeEightChargeDestructibleQuery = false;

  // ---- Melee target choice ----
  // One choice per frame and pose: a second ask with the hero and camera unmoved reuses it.
  int schemeEightMeleeTargetCacheFrame = -1;
  engine::Ref<PlayerCharacter> schemeEightMeleeTargetCachePlayer;
  engine::Vec3 schemeEightMeleeTargetCachePlayerPosition{};
  engine::Quat schemeEightMeleeTargetCachePlayerRotation{};
  engine::Vec3 schemeEightMeleeTargetCacheCameraPosition{};
  engine::Quat schemeEightMeleeTargetCacheCameraRotation{};
  engine::Ref<EnemyCharacter> schemeEightMeleeTargetCacheResult;
  bool schemeEightMeleeTargetCacheHadResult = false;
  std::vector<engine::Collider*> schemeEightMeleeDestructibleCandidates = std::vector<engine::Collider*>(32);
  std::unordered_set<int> schemeEightMeleeDestructibleCandidateIds;

  // ---- Intent target update ----
  std::vector<SchemeEightTargetCandidate> schemeEightIntentCandidates;
  float schemeEightIntentLastUpdateTime = -100.0f;
  engine::Ref<engine::Component> schemeEightIntentBlockedEnemy;
  engine::Ref<engine::Component> schemeEightIntentCombatMeleeBarrel;
  engine::Ref<engine::Component> schemeEightIntentFarAttackerMark;
  engine::Ref<engine::Component> schemeEightIntentPressBarrel;
  float schemeEightChargeDestructibleTime = -100.0f;  // unscaled seconds
  engine::Ref<engine::Component> schemeEightChargeDestructibleResult;
  // Written by the attack turns and the power shot: the target a ranged attack committed to, and
  // whether a power shot is being drawn.
  engine::Ref<engine::Component> schemeEightCommittedRangedTarget;
  bool schemeEightPowerShot = false;

  // ---- Camera turning ----
  // The camera-turn driver, created with the state and never replaced.
  SchemeEightQuickTurn quickTurn;
  // The automatic and attack turns that start it, with the memories below.
  SchemeEightCameraTurns cameraTurns;
  // End of the last combat and whether a kill ended it; the cached threat test of the stop turn.
  float schemeEightCombatEndTime = -100.0f;
  bool schemeEightWasInCombat = false;
  bool schemeEightCombatEndedByKill = false;
  float schemeEightStopTurnThreatCheckTime = -100.0f;
  bool schemeEightStopTurnThreatCached = false;
  // The action sequence of the no-turn-after-kill mode and the ranged attack's commitment.
  bool schemeEightActionSequenceActive = false;
  bool schemeEightActionReleased = false;
  bool schemeEightActionHadTarget = false;
  bool schemeEightHoldAfterKill = false;
  engine::Ref<engine::Component> schemeEightActionTarget;
  engine::Vec3 schemeEightActionDirection{};
  engine::Ref<engine::Component> schemeEightRangedLeaveTurnTarget;

  // ---- Manual camera use ----
  float schemeEightLastManualCameraTime = -100.0f;
  int schemeEightManualCameraFrame = -1;
  bool schemeEightCameraZoneHeld = false;
  float schemeEightCameraAimUntil = -100.0f;
  bool schemeEightQuickTurnStickLatch = false;

  // ---- Movement tracking ----
  int schemeEightMovementStartFrame = -1;
  bool schemeEightPreviousMovementHeld = false;
  float schemeEightMoveStartTime = -1.0f;
  bool schemeEightWalkMoved = false;
  engine::Vec3 schemeEightTravelDirection{};
  engine::Vec3 schemeEightLastTravelPosition{};
  engine::Vec3 schemeEightRunDirection{};
  float schemeEightRunDirectionTime = -std::numeric_limits<float>::infinity();

  // ---- Automatic-turn bookkeeping ----
  float schemeEightPendingStopTime = -1.0f;
  bool schemeEightStopAfterFinalKill = false;
  bool schemeEightStopRecenterActive = false;
  float schemeEightPendingCombatStopTime = -1.0f;
  engine::Ref<EnemyCharacter> schemeEightPendingCombatEntryEnemy;
  bool schemeEightCombatEntryTurnActive = false;
  engine::Ref<EnemyCharacter> schemeEightLastMarkedEnemy;
  engine::Ref<EnemyCharacter> schemeEightPendingNewTargetEnemy;
  engine::Ref<EnemyCharacter> schemeEightLostEnemy;
  bool schemeEightTargetLost = false;
  bool schemeEightRunFollowActive = false;
  float schemeEightLastActionTime = -100.0f;

  // ---- Enemy memory read by target choice ----
  // The collaborator that reads and writes it.
  SchemeEightTargetMemory targetMemory;
  engine::Ref<EnemyCharacter> schemeEightFoughtEnemy;
  float schemeEightFoughtEnemyTime = -100.0f;
  bool schemeEightFoughtByOwnHit = false;
  engine::Ref<engine::Component> schemeEightMarkedClearEnemy;
  float schemeEightMarkedClearTime = -100.0f;
  engine::Ref<engine::Component> schemeEightTargetLastSeen;
  float schemeEightTargetLastSeenTime = -100.0f;
  // When each enemy last started an attack on the hero, by instance id (a destroyed enemy reads
  // as none through its reference).
  std::map<int, std::pair<engine::Ref<EnemyCharacter>, float>> schemeEightEnemyLastAttackTime;

  // ---- Free movement ----
  float schemeEightCurrentMoveSpeed = 0.0f;
  bool schemeEightMovementWasBlocked = false;
  float schemeEightLastBlockedMoveSpeed = 0.0f;
  bool schemeEightNearWallWalkActive = false;
  bool schemeEightCharacterColliderModeWasActive = false;
  bool schemeEightMouseLookWasActive = false;
  int schemeEightMouseLookFrame = 0;

  // ---- Collision buffers (grow by doubling, never shrink) ----
  // The collaborator that reads and writes them, with the corner assist below.
  SchemeEightMovementResolver movementResolver;
  engine::Ref<engine::CapsuleCollider> schemeEightMovementCollider;
  std::vector<engine::RaycastHit> freeMovementCollisionHits = std::vector<engine::RaycastHit>(16);
  std::vector<engine::Collider*> schemeEightOverlapHits = std::vector<engine::Collider*>(32);
  std::vector<engine::Vec3> schemeEightEnemySpacingNormals;
  std::vector<engine::Collider*> schemeEightInitialSpacingOverlaps;
  std::vector<engine::Collider*> schemeEightGapQueryHits = std::vector<engine::Collider*>(32);
  std::vector<engine::Collider*> schemeEightGapOverlapHits = std::vector<engine::Collider*>(16);
  engine::Ref<engine::Collider> schemeEightGapLeft;
  engine::Ref<engine::Collider> schemeEightGapRight;

  // ---- Corner assist ----
  bool schemeEightCornerAssistActive = false;
  engine::Ref<engine::CapsuleCollider> schemeEightCornerAssistBody;
  engine::Vec3 schemeEightCornerAssistOrigin{};
  engine::Vec3 schemeEightCornerAssistDirection{};
  engine::Vec3 schemeEightCornerAssistSide{};
  float schemeEightCornerAssistDistance = 0.0f;
  int schemeEightCornerAssistLastSide = 0;  // +1, -1, or 0 when never used
  bool schemeEightCornerAssistSpent = false;

  // ---- Highlights (the hero's one glowing interactable and one tinted destructible) ----
  std::vector<CustomUtils::RendererPropertyBlockSnapshot> schemeEightInteractionHighlights;
  std::vector<CustomUtils::InteractionTextColorSnapshot> schemeEightInteractionTextHighlights;
  std::vector<CustomUtils::RendererPropertyBlockSnapshot> schemeEightDestructibleHighlights;
  engine::Ref<engine::Component> schemeEightHighlightedDestructable;

  // ---- Aim memory and its clear-shot cache ----
  SchemeEightAimMemory schemeEightAimMemory;
  float schemeEightAimBlockedCheckTime = 0.0f;
  engine::Vec3 schemeEightAimBlockedRemembered{};
  engine::Vec3 schemeEightAimBlockedCamera{};
  engine::Vec3 schemeEightAimBlockedOrigin{};
  bool schemeEightAimBlockedResult = false;
  bool schemeEightAimBlockedCached = false;
  std::vector<engine::RaycastHit> schemeEightClearShotHits = std::vector<engine::RaycastHit>(16);

  // ---- Interaction scan buffers (reused from scan to scan) ----
  std::vector<engine::Collider*> schemeEightInteractionCandidates = std::vector<engine::Collider*>(128);
  std::unordered_set<const engine::Component*> schemeEightInteractionVisited;
  std::vector<engine::Collider*> schemeEightInteractionColliderBuffer;

  // ---- Charge aim ----
  // One aim per frame while the cheap poll is on (frame -1: none).
  int schemeEightChargeAimFrame = -1;
  bool schemeEightChargeAimResult = false;
  // The last route test: valid for 0.1 s of unscaled time while hero and target stay within 0.3 m.
  engine::Ref<engine::Component> schemeEightChargeRouteTarget;
  float schemeEightChargeRouteTime = -100.0f;
  engine::Vec3 schemeEightChargeRoutePlayerPosition{};
  engine::Vec3 schemeEightChargeRouteTargetPosition{};
  bool schemeEightChargeRouteResult = false;

  // ---- Blink ----
  // The collaborator that searches and performs it.
  SchemeEightBlink blink;
  // The cells of the last blink search, emptied at each search's start.
  std::vector<SchemeEightBlinkSearch::Candidate> schemeEightBlinkCandidates;

  // ---- The charge: its collaborator ----
  SchemeEightCharge charge;

  // ---- Touches and tap targeting: their collaborator ----
  SchemeEightTouches touches;

  // ---- Interaction: its collaborator ----
  SchemeEightInteraction interaction;

  // ---- Facing: its collaborator ----
  SchemeEightFacing facing;

  // ---- Free movement and its upkeep: their collaborator ----
  SchemeEightFreeMovement freeMovement;

  SchemeEightState() {
    schemeEightBlinkCandidates.reserve(81);
    schemeEightEnemySpacingNormals.reserve(16);
    schemeEightInitialSpacingOverlaps.reserve(16);
  }
};

}  // namespace game
