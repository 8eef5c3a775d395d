/*
 * Registers an enemy, reports each frame the tiles that must stay in place for it, follows its
 * death animation, and switches its child objects on and off on request. Update refreshes the
 * death state before the protected tiles, because ShouldProtectTile reads deathVisualComplete.
 * EnableCharacter and DisableCharacter note what is wanted and raise a version number when that
 * changes. ApplyEnable and ApplyDisable do the switching and test between children whether their
 * request still stands. CanBeDisabled joins the two halves: an enemy that protects a tile is not
 * switched off.
 */
#include "enemies/EnemyCharacter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "characters/CharacterBodyParts.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "combat/CustomAttack.h"
#include "combat/FrostStateScript.h"
#include "dungeon/DataModel.h"
#include "dungeon/DungeonTileFactory.h"
#include "dungeon/LevelManager.h"
#include "dungeon/TileInfo.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyStats.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "items/ItemManager.h"
#include "session/GameManager.h"
#include "stats/CharacterStats.h"
#include "world/KeyMarkers.h"

namespace game {

namespace {

// The debug marker of a carried key: shown a while after the enemy starts, high over its head.
constexpr float kKeyMarkerDelaySeconds = 2.0f;
constexpr float kKeyMarkerHeight = 8.0f;
constexpr float kKeyMarkerScale = 1.0f;

}  // namespace

void EnemyCharacter::Awake() {
  // A template copy finds its parts on its own object.
  if (!controller) controller = GetComponent<CustomController>();
  if (!model) model = GetComponentInChildren<CharacterModel>();
  if (!stats) stats = GetComponent<CharacterStats>();
  if (!frostScript) frostScript = GetComponentInChildren<FrostStateScript>(true);
  if (CustomController* c = controller.Get()) CharacterBodyParts::Link(*c);
  // The friendly flag is read once here, so it must be set before Awake for the enemy to land in
  // the right list.
  if (CharacterManager::IsInstanceSet()) {
    CharacterManager& registry = CharacterManager::Instance();
    if (friendly)
      registry.friendlyCharacters.emplace_back(this);
    else
      registry.enemyCharacters.emplace_back(this);
    registry.allNonPlayerCharacters.emplace_back(this);
  }
  // Enemies can be interrupted by hits from the start.
  interruptable = true;
}

// Gives null when the stats are of another type, so callers have to test the result.
EnemyStats* EnemyCharacter::Stats() { return dynamic_cast<EnemyStats*>(CustomCharacter::Stats()); }

EnemyAIController* EnemyCharacter::Controller() const { return CustomController::EnemyAIOf(controller.Get()); }

DungeonTileFactory* EnemyCharacter::GetDungeonTileFactory() { return LevelManager::GetTileFactory(); }

void EnemyCharacter::Start() {
  CustomCharacter::Start();
  // The key type is read when the timer fires, not now, so a key given to the enemy in the
  // meantime still shows.
  Invoke("CreateGizmo", kKeyMarkerDelaySeconds,
         [this] { KeyMarkers::Add(&transform(), dropKeyType, kKeyMarkerHeight, kKeyMarkerScale); });
}

void EnemyCharacter::Update() {
  if (GameManager::IsGamePaused()) return;
  CustomCharacter::Update();
  UpdateDeathVisual();
  // The next tile is held from the request to the end of the step. Before movement starts it stays
  // for the frame of the request and the one after, or longer while the path has a first cell: a
  // request in frame 100 still holds in 101 and may lapse in 102. Once a step has begun, its end
  // releases the tile.
  if (movementStarted) {
    protectedStepMoving = true;
  } else if (!protectedStepMoving && (engine::Time::frameCount() - protectedStepRequestFrame < 2 || !Controller() ||
                                      Controller()->getPathFirst())) {
    // The step being prepared keeps its tile.
  } else {
    protectedStepMoving = false;
    protectedNextTile = nullptr;
  }
  UpdateProtectedTiles();
}

// Left true, disableRoutineRunning would make the next DisableCharacter return early and no
// routine would ever start again. Reporting two nulls gives up the tiles, since an inactive enemy
// no longer updates them.
void EnemyCharacter::OnDisable() {
  // Its routines end with the object.
  disableRoutineRunning = false;
  ReportProtectedTiles(nullptr, nullptr);
}

void EnemyCharacter::OnDestroy() { ReportProtectedTiles(nullptr, nullptr); }

void EnemyCharacter::ReportProtectedTiles(TileInfo* occupied, TileInfo* next) {
  protectedOccupiedTile = occupied;
  protectedNextTile = next;
  if (DungeonTileFactory* factory = GetDungeonTileFactory()) factory->SetEnemyProtectedTiles(this, occupied, next);
}

// ---- Protected tiles ----

bool EnemyCharacter::ShouldProtectTile() const {
  if (friendly) return false;
  // A dying enemy keeps its tile until the death animation is over, so the floor does not vanish
  // under a falling body.
  if (!isAlive || deathStarted) return !deathVisualComplete;
  if (inCombat) return true;
  const EnemyAIController* ai = Controller();
  if (!ai) return false;
  using State = EnemyAIController::State;
  return ai->currentState == State::ATTACKING || ai->currentState == State::SEARCHING ||
         ai->currentState == State::RETURNING;
}

void EnemyCharacter::UpdateProtectedTiles() {
  DungeonTileFactory* factory = GetDungeonTileFactory();
  if (!factory) return;
  if (ShouldProtectTile()) {
    const engine::Vec3 at = transform().position();
    // The tile is looked up again only when the enemy has left the one already known.
    if (TileInfo* occupied = protectedOccupiedTile.Get(); !occupied || !occupied->IsPositionInTile(at))
      protectedOccupiedTile = factory->GetTileInfoByPos(at);
    if (!isAlive || deathStarted) protectedNextTile = nullptr;
  } else {
    protectedOccupiedTile = nullptr;
    protectedNextTile = nullptr;
  }
  // Reported in the unprotected case too, where the two nulls release what was held before.
  factory->SetEnemyProtectedTiles(this, protectedOccupiedTile.Get(), protectedNextTile.Get());
}

// True means the step may start. False asks the caller to wait, because collision on one of the
// tiles is not ready yet.
bool EnemyCharacter::PrepareProtectedStep(Cell* destination) {
  DungeonTileFactory* factory = GetDungeonTileFactory();
  if (!isAlive || !factory || !destination || !factory->disableTileEnabled) return true;
  // An enemy that protects nothing reserves nothing: it only asks whether the destination tile can
  // be walked on as it is.
  if (!ShouldProtectTile()) return CanUseBatchedTileForGridMovement(destination->GetPos());
  protectedNextTile = factory->GetTileInfoByPos(destination->GetPos());
  // The frame number keeps Update from dropping the next tile before the movement has started.
  protectedStepRequestFrame = engine::Time::frameCount();
  UpdateProtectedTiles();
  TileInfo* occupied = protectedOccupiedTile.Get();
  // The occupied tile is checked before the next one, as the enemy needs ground under it while it
  // steps off.
  if (!factory->CanUseBatchedTileCollision(occupied) && !factory->EnsureTileCollisionReady(occupied, true)) return false;
  TileInfo* next = protectedNextTile.Get();
  return !next || factory->EnsureTileCollisionReady(next, true);
}

bool EnemyCharacter::CanUseBatchedTileForGridMovement(engine::Vec3 position) const {
  DungeonTileFactory* factory = GetDungeonTileFactory();
  if (!factory || !factory->HasBatchedTiles()) return true;
  return factory->CanUseBatchedTileForGridMovement(factory->GetTileInfoByPos(position));
}

void EnemyCharacter::UpdateDeathVisual() {
  const float now = engine::Time::time();
  if (isAlive && !deathStarted) {
    deathVisualComplete = false;
    // Set below zero so that a death animation seen at progress 0 already counts as having
    // advanced.
    deathAnimationLastProgress = -1.0f;
    deathAnimationProgressTime = now;
    return;
  }
  if (!deathStarted) {
    // The clock is moved along until the death has started, so the timeout does not include the
    // time before it.
    deathAnimationProgressTime = now;
    return;
  }
  if (deathVisualComplete) return;
  CharacterModel* m = model.Get();
  engine::Animator* animator = m ? m->animator.Get() : nullptr;
  // With no running animator there is nothing to wait for. Marking the visual complete keeps the
  // enemy from holding its tile for good.
  if (!m || !m->sceneObject().activeInHierarchy() || !animator || !animator->isActiveAndEnabled()) {
    deathVisualComplete = true;
    return;
  }
  const engine::AnimatorStateInfo current = animator->GetCurrentAnimatorStateInfo(0);
  // Only the state named by the last death trigger counts as progress. Time spent in another state
  // runs towards the timeout.
  if (!m->lastDeathTrigger.empty() && current.IsName(m->lastDeathTrigger)) {
    if (current.normalizedTime > deathAnimationLastProgress) {
      deathAnimationLastProgress = current.normalizedTime;
      deathAnimationProgressTime = now;
    }
    if (current.normalizedTime >= 1.0f && !animator->IsInTransition(0)) deathVisualComplete = true;
  }
  // Measured from the last progress, not from the death: a long animation that keeps advancing is
  // not cut off, while one that stalls or never starts is given up.
  if (now - deathAnimationProgressTime >= DEATH_VISUAL_TIMEOUT_SECONDS) deathVisualComplete = true;
}

// ---- Switched on and off with distant tiles ----

void EnemyCharacter::EnableCharacter() {
  // The version rises only when the wish changes, so repeated calls do not make work already under
  // way outdated.
  if (!requestedCharacterEnabled) {
    requestedCharacterEnabled = true;
    ++characterStateRequestVersion;
  }
  disableRequested = false;
  // Switching on a child can lead back here. The pass already running for this version is left to
  // finish.
  if (isApplyingEnable && applyingCharacterStateRequestVersion == characterStateRequestVersion) return;
  if (IsSettled()) return;
  if (DungeonTileFactory* factory = GetDungeonTileFactory(); factory && factory->ShouldQueueEnemyActivations()) {
    factory->QueueEnemyActivation(this);
    return;
  }
  ApplyEnable(characterStateRequestVersion);
}

bool EnemyCharacter::IsQueuedActivationWaitingForTileReadiness(DungeonTileFactory& factory) {
  if (!requestedCharacterEnabled || !sceneObject().activeInHierarchy() || !factory.HasBatchedTiles()) return false;
  return !factory.CanUseBatchedTileForGridMovement(factory.GetTileInfoByPos(transform().position()));
}

// A queued enemy may have been switched off or settled before its turn comes. False tells the
// caller that nothing was applied.
bool EnemyCharacter::TryApplyQueuedActivation() {
  if (!requestedCharacterEnabled || !sceneObject().activeInHierarchy() || isApplyingEnable || IsSettled()) return false;
  ApplyEnable(characterStateRequestVersion);
  return true;
}

void EnemyCharacter::ApplyEnable(std::int32_t requestVersion) {
  if (!IsCurrentEnableRequest(requestVersion)) return;
  isApplyingEnable = true;
  applyingCharacterStateRequestVersion = requestVersion;
  // Stays true if the pass is broken off. DisableCharacter then does not take the enemy for
  // already off, although characterEnabled may still be false with some children on.
  characterStateNeedsReconciliation = true;
  // A copy: what a switched-on child runs may change the list.
  const std::vector<engine::Ref<engine::SceneObject>> children = activeObjectChildren;
  for (const auto& child : children) {
    // Tested before each child, because switching one on may bring a new request that makes the
    // rest of this pass wrong.
    if (!IsCurrentEnableRequest(requestVersion)) {
      isApplyingEnable = false;
      return;
    }
    CustomUtils::Activate(child.Get());
  }
  // A corpse whose death animation has ended stays without its model.
  if (IsCurrentEnableRequest(requestVersion) && !isAlive && deathVisualComplete)
    if (CharacterModel* m = model.Get(); m && &m->sceneObject() != &sceneObject()) CustomUtils::Deactivate(&m->sceneObject());
  isApplyingEnable = false;
  if (!IsCurrentEnableRequest(requestVersion)) return;
  disableRequested = characterStateNeedsReconciliation = false;
  characterEnabled = true;
  if (!isAlive) return;
  // A lost idle state is repaired: not stepping, not idle, and still on its last cell.
  const engine::Vec3 at = transform().position();
  // Rounded to whole units so that a small drift in position does not hide the cell: 3.98 becomes
  // 4.
  cacheVectorPosition = {static_cast<float>(CustomUtils::RoundToInt(at.x)), static_cast<float>(CustomUtils::RoundToInt(at.y)),
                         static_cast<float>(CustomUtils::RoundToInt(at.z))};
  DataModel* grid = DataModel::InstanceIfSet();
  Cell* cell = grid ? grid->GetCellAtPosition(cacheVectorPosition) : nullptr;
  if (cell && !movementStarted && !idle && lastCellPosition == cell) {
    engine::Log::Warning("FIXED IDLE STATE FOR character: " + name);
    SetIdle();
  }
  GetCellPosition();
}

void EnemyCharacter::DisableCharacter() {
  if (requestedCharacterEnabled) {
    requestedCharacterEnabled = false;
    ++characterStateRequestVersion;
  }
  disableRequested = true;
  if (!characterEnabled && !isApplyingEnable && !isApplyingDisable && !characterStateNeedsReconciliation) {
    disableRequested = false;  // already off
    return;
  }
  // One routine is enough, since its loop reads the request flags afresh each time round.
  if (disableRoutineRunning) return;
  // An inactive object runs no routine: what may go now goes, the rest at the next request.
  if (!sceneObject().activeInHierarchy()) {
    ApplyDisable(characterStateRequestVersion);
    return;
  }
  disableRoutineRunning = true;
  StartRoutine(DisableRoutine());
}

engine::Routine EnemyCharacter::DisableRoutine() {
  while (!requestedCharacterEnabled && disableRequested) {
    // An enemy that is fighting, stepping or still dying is asked again each frame until it may go
    // or the request is withdrawn.
    if (!CanBeDisabled()) {
      co_await engine::NextFrame{};
      continue;
    }
    // A failed attempt waits a frame before the next try, otherwise the loop would spin without
    // end. After a success disableRequested is false and the loop ends.
    if (!ApplyDisable(characterStateRequestVersion) && !requestedCharacterEnabled && disableRequested)
      co_await engine::NextFrame{};
  }
  disableRoutineRunning = false;
}

bool EnemyCharacter::ApplyDisable(std::int32_t requestVersion) {
  if (!DisableRequestStands(requestVersion) || !CanBeDisabled()) return false;
  isApplyingDisable = characterStateNeedsReconciliation = true;
  if (CharacterModel* m = model.Get()) m->ResetTriggers(true, false);
  // The list is filled only while empty and takes only children that are active at that moment.
  // One that was off on its own account is therefore not switched on later by ApplyEnable.
  if (activeObjectChildren.empty())
    for (engine::Transform* child : transform().children())
      if (child->sceneObject().activeSelf()) activeObjectChildren.emplace_back(&child->sceneObject());
  const std::vector<engine::Ref<engine::SceneObject>> children = activeObjectChildren;
  for (const auto& child : children) {
    // Conditions are tested again before each child, since switching one off may change them. A
    // pass broken off here leaves characterStateNeedsReconciliation set, which marks the children
    // as half switched.
    if (!DisableRequestStands(requestVersion) || !CanBeDisabled()) {
      isApplyingDisable = false;
      return false;
    }
    CustomUtils::Deactivate(child.Get());
  }
  if (DisableRequestStands(requestVersion) && !isAlive && deathFinished) {
    // The model is switched off only when it sits on an object of its own. Otherwise the whole
    // enemy would go inactive, and its routines with it.
    if (CharacterModel* m = model.Get(); m && &m->sceneObject() != &sceneObject()) CustomUtils::Deactivate(&m->sceneObject());
    // The remains are left on the first time; from then on they are switched with the others.
    if (!corpseRemains.Get()) {
      SpawnCorpseRemains();
      if (engine::SceneObject* remains = ItemManager::IsInstanceSet() ? ItemManager::Instance().corpseRemains.Get() : nullptr)
        corpseRemains = &engine::Runtime::Current().Instantiate(*remains, transform().position(),
                                                                engine::Quat::identity(), &transform());
    } else if (engine::SceneObject* remains = corpseRemains.Get()) {
      // The remains enter the list at a later pass and only once, so they stay visible when the
      // corpse is first switched off.
      const bool listed = std::any_of(activeObjectChildren.begin(), activeObjectChildren.end(),
                                      [remains](const auto& ref) { return ref.Get() == remains; });
      if (!listed) activeObjectChildren.emplace_back(remains);
    }
  }
  isApplyingDisable = false;
  if (!DisableRequestStands(requestVersion)) return false;
  characterStateNeedsReconciliation = disableRequested = characterEnabled = false;
  return true;
}

bool EnemyCharacter::CanBeDisabled() {
  // Comes first, as it covers combat, searching, returning and an unfinished death in one test.
  if (ShouldProtectTile()) return false;
  if (isAlive) {
    using State = EnemyAIController::State;
    const EnemyAIController* ai = Controller();
    // Only a standing or patrolling enemy may go. In any other state it would freeze in the middle
    // of what it is doing.
    if (ai && ai->currentState != State::STANDING && ai->currentState != State::PATROLLING) return false;
    if (inCombat || movementStarted || !idle) return false;
  } else if (!deathFinished) {
    return false;
  }
  TileInfo* tile = LevelManager::GetTileByPos(transform().position());
  // With no tile known under the enemy there is nothing to judge by, so it stays on.
  if (!tile) return false;
  if (DungeonTileFactory* factory = GetDungeonTileFactory()) return factory->CanDisableEnemyOnTile(tile);
  return !tile->sceneObject().activeSelf();
}

// ---- Class hooks ----

bool EnemyCharacter::ShowOnMinimap() {
  const EnemyAIController* ai = Controller();
  return inCombat && !(ai && ai->currentState == EnemyAIController::State::RETURNING);
}

void EnemyCharacter::SetInCombat(bool value) {
  // Read before the base call overwrites inCombat. Without it each repeated call would start the
  // boss music again.
  const bool entering = value && !inCombat;
  CustomCharacter::SetInCombat(value);
  if (entering && isAlive && IsBossEnemy() && AudioManager::IsInstanceSet()) AudioManager::Instance().PlayCombatMusic();
}

void EnemyCharacter::SetIdle() {
  // Also a dead enemy's flags and triggers are reset; only the base keeps it from idling.
  EnemyAIController* ai = Controller();
  if (ai) ai->UnlockSchemeEightFacing();
  if (attackStarted) {
    // The attack delay is thus counted from the end of the attack, not only from its start.
    // ResolveSchemeEightRouteKeep reads the same time to decide when a kept route may be used
    // again.
    if (ai) ai->lastAttackTime = engine::Time::time();
    attackStarted = false;
  }
  if (rangedAttackStarted) {
    if (ai) ai->lastAttackTime = engine::Time::time();
    rangedAttackStarted = false;
  }
  if (CharacterModel* m = model.Get()) m->ResetTriggers(true, false);
  CustomCharacter::SetIdle();
}

AttackDamageType EnemyCharacter::GetMainWeaponDamageType() const {
  const CustomController* c = controller.Get();
  // An enemy with no basic attack counts as dealing physical damage, so callers need no null test.
  // The ranged variant below follows the same rule.
  return c && c->basicAttack ? c->basicAttack->attackDamageType : AttackDamageType::PHYSICAL;
}

AttackDamageType EnemyCharacter::GetRangedWeaponDamageType() const {
  const CustomController* c = controller.Get();
  return c && c->basicRangedAttack ? c->basicRangedAttack->attackDamageType : AttackDamageType::PHYSICAL;
}

}  // namespace game
