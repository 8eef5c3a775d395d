// The enemy controller's life cycle, the gated decision of each frame, the state dispatch and the
// state choice.
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Time.h"
#include "foundation/CustomUtils.h"
#include "foundation/Probability.h"
#include "foundation/VectorUtils.h"
#include "schemeeight/EnemySchemeEightPursuit.h"
#include "schemeeight/EnemySchemeEightSteps.h"
#include "session/GameManager.h"
#include "stats/CharacterStats.h"
#include "stats/Health.h"

namespace game {

EnemyAIController::EnemyAIController() {
  // An enemy roars only where its template says so.
  canAggro = false;
  // Consecutive grid steps run on without a break: the walk animation stays on at the end of a
  // step and UpdateAI ends it once the monster stops.
  turnOffWalkAtEnd = false;
  // These predicates capture this, so they are valid only while the controller lives at this
  // address.
  schemeEightTraversalCheck = [this](const Cell* from, const Cell* to) { return CanTraverseSchemeEightPathStep(from, to); };
  schemeEightPassSideCheck = [this](const Cell* from, const Cell* to, const Cell* side) {
    return CanPassStandingEnemySide(from, to, side);
  };
  currentState = defaultState;
}

EnemyCharacter* EnemyAIController::Character() const { return CustomCharacter::EnemyOf(character.Get()); }

float EnemyAIController::Now() { return engine::Time::time(); }

CellPtr EnemyAIController::OwnCell() const {
  CustomCharacter* c = character.Get();
  return c ? c->GetCellPosition() : nullptr;
}

// The hero is looked up again whenever the cached reference is empty.
PlayerCharacter* EnemyAIController::Player() {
  if (!player) player = CharacterManager::GetPlayerCharacter();
  return player.Get();
}

bool EnemyAIController::IsPet() const {
  const EnemyCharacter* enemy = Character();
  return enemy && enemy->friendly && enemy->summonOwner;
}

bool EnemyAIController::IsAttackingOrSearchForPlayer() const {
  const CustomCharacter* self = character.Get() ? character.Get() : GetComponent<CustomCharacter>();
  return self && self->isAlive && (currentState == State::ATTACKING || currentState == State::SEARCHING);
}

void EnemyAIController::RaiseStateChange() {
  if (CustomCharacter* c = character.Get()) c->OnStateChange.Raise(c);
}

void EnemyAIController::setCurrentState(State state) {
  currentState = state;
  RaiseStateChange();
}

void EnemyAIController::setDefaultState(State state) {
  defaultState = state;
  currentState = state;
}

bool EnemyAIController::IsWalkAnimationOn() const {
  const CustomCharacter* c = character.Get();
  const CharacterModel* model = c ? c->model.Get() : nullptr;
  return model && model->IsAnimationStarted(WALK_FORWARD_LOGGING_NAME);
}

void EnemyAIController::EndWalkAnimation() {
  CustomCharacter* c = character.Get();
  if (CharacterModel* model = c ? c->model.Get() : nullptr) model->AnimationEnd(WALK_FORWARD_LOGGING_NAME, model->A__WALK_FORWARD);
}

// ---- Life cycle ----

void EnemyAIController::Start() {
  CustomController::Start();
  CustomCharacter* c = character.Get();
  if (CharacterStats* stats = c ? c->Stats() : nullptr) {
    if (Health* health = stats->HealthStat()) {
      // The handler is registered with this controller as owner, and the stats are remembered, so
      // that OnDestroy can remove it from the same health without going through the character.
      damageSubscription = health->OnDamageReceived.Add(
          [this](Health* sender, const DamageReceivedEventArgs& args) { OnDamageReceived(sender, args); }, this);
      subscribedStats = stats;
    }
  }
  // With the default distance of 4, a pet patrols over 32.
  if (IsPet()) patrolDistance *= 8;
  CollectAbilityComponents();
}

void EnemyAIController::OnEnable() {
  CustomController::OnEnable();
  SchemeEightSteps().OnSchemeEightStepEnable();
}

// Drops the door, provocation, approach queue and retreat state, so that an enemy enabled again
// doesn't resume a situation that has passed.
void EnemyAIController::OnDisable() {
  doorOpeningProvoked = false;
  doorWaitCell = nullptr;
  doorRetryTime = 0.0f;
  provokedBy = nullptr;
  provokedUntil = 0.0f;
  nextProvokedRepathTime = 0.0f;
  provokedApproach = false;
  approachQueueTargetCell = nullptr;
  retreatActive = false;
  retreatTarget = nullptr;
  SchemeEightSteps().OnSchemeEightStepDisable();
  CustomController::OnDisable();
}

void EnemyAIController::OnDestroy() {
  if (CharacterStats* stats = subscribedStats.Get())
    if (Health* health = stats->HealthStat()) health->OnDamageReceived.RemoveOwner(this);
  subscribedStats = nullptr;
  SchemeEightSteps().OnSchemeEightStepDestroy();
  CustomController::OnDestroy();
}

// The order matters: the scheme transition comes first, then the pursuit memory and the facing, so
// that UpdateAI decides on this frame's state. The summon owner's combat is refreshed last, from
// the target and state the decision left.
void EnemyAIController::LateUpdate() {
  CustomCharacter* c = character.Get();
  // A dead character whose death hasn't begun gets it here, and the rest of the frame is skipped.
  if (c && !c->isAlive && !c->deathStarted) {
    c->Death("");
    return;
  }
  // Counts down the wait for the next special attack. It stops at the first value below zero, and
  // CanDoSpecialAttack refuses only while it is above zero.
  if (lastUsedTime >= 0.0f) lastUsedTime -= engine::Time::deltaTime();
  const bool schemeEight = IsSchemeEightActive();
  HandleSchemeEightTransition(schemeEight);
  if (schemeEight) {
    SchemeEightPursuit().UpdateSchemeEightPursuitMemory();
    UpdateSchemeEightCombatFacing();
  }
  UpdateAI();
  RefreshSummonOwnerCombat();
}

// ---- The decision of one frame ----

void EnemyAIController::UpdateAI() {
  // Waiting to snap back onto the grid after free movement.
  if (schemeEightAlignmentPending && !IsSchemeEightActive()) return;
  // The alert is repeated on each pass while the monster attacks or searches without a living
  // target. It is dropped once the alerted hero is dead or the monster has left those two states.
  if (PlayerCharacter* alerted = projectileAlertPlayer.Get()) {
    if (!alerted->isAlive || (currentState != State::ATTACKING && currentState != State::SEARCHING)) {
      projectileAlertPlayer = nullptr;
    } else if (CustomCharacter* target = targetCharacter.Get(); !target || !target->isAlive) {
      if (CharacterManager::IsInstanceSet())
        AlertProjectileImpact(alerted, CharacterManager::Instance().friendlyCharacters);
    }
  } else {
    projectileAlertPlayer = nullptr;
  }
  CustomCharacter* c = character.Get();
  // This stands before the pause and gate checks, so a target stays marked even while the monster
  // is busy, frozen or stunned.
  if (CustomCharacter* target = targetCharacter.Get(); target && c && c->isAlive) MarkTargetInCombat(target, Character());
  if (GameManager::IsGamePaused()) return;

  EnemyCharacter* enemy = Character();
  bool started = false;
  // While any of these holds, no decision is taken. Being rooted isn't among them: a rooted
  // monster still decides.
  const bool gateClosed = !c || (enemy && enemy->disableRequested && enemy->CanBeDisabled()) || !c->idle || c->frozen ||
                          c->stunned || !c->spawned || !c->isAlive;
  if (gateClosed) {
    lastTimeWaiting = c && (c->stunned || c->rooted) && !c->movingForward;
  } else {
    // These monsters decide at any distance from the hero: an enabled hostile one on its way home,
    // one in combat, and one asked to disable. The others need the hero within STOP_AI_DISTANCE;
    // without that, lastTimeWaiting keeps its earlier value.
    bool decide = (currentState == State::RETURNING && enemy && enemy->characterEnabled && !c->friendly) ||
                  c->inCombat || (enemy && enemy->disableRequested);
    if (!decide) {
      PlayerCharacter* hero = Player();
      decide = hero && CustomUtils::InDistance(hero->transform().position(), c->transform().position(), STOP_AI_DISTANCE);
    }
    if (decide) {
      started = Decide();
      lastTimeWaiting = !started;
    }
  }
  // A rooted monster passes the gate and may have started something in Decide, yet it counts as
  // waiting unless it is in the middle of a step.
  if (c && (c->stunned || c->rooted) && !c->movingForward) lastTimeWaiting = true;
  if (!c) return;
  // The base walk leaves the walk animation on at the end of a step: end it once the monster stops.
  if (lastTimeWaiting && !started && currentState != State::STANDING && IsWalkAnimationOn() && c->idle &&
      (c->stunned || c->rooted || (!c->movementStarted && !c->attackStarted && !c->rangedAttackStarted)))
    EndWalkAnimation();
  // Being rooted is reason enough here, whatever the monster's state and whether or not it is
  // idle.
  if (c->rooted && IsWalkAnimationOn()) EndWalkAnimation();
  if (schemeEightWalkAnimationHandoffPending) {
    // Consecutive free-movement steps walk on without a break.
    const bool walkingOn = IsSchemeEightActive() && c->isAlive && !c->rooted && !c->stunned && !c->frozen &&
                           c->movementStarted && c->movingForward;
    if (!walkingOn) EndWalkAnimation();
    // The flag is used up in this pass whichever way the test went, so the next step must already
    // be moving by now to take over the animation.
    schemeEightWalkAnimationHandoffPending = false;
  }
}

// Runs in a fixed order: the wait, a missing facing, the clearing of allied targets, the state
// choice, and only then the action of the chosen state. Holds and retreats are dropped between
// choice and action, so neither outlives the attack it belongs to.
bool EnemyAIController::Decide() {
  CustomCharacter* c = character.Get();
  if (!c) return false;
  if (Wait()) return false;
  if (c->orientation == Orientation::CENTER && !c->movementStarted) {
    // fmod keeps the sign, so a negative yaw is shifted into the range from 0 to 360: -90 becomes
    // 270.
    float yaw = std::fmod(transform().eulerAngles().y, 360.0f);
    if (yaw < 0.0f) yaw += 360.0f;
    // Free movement faces any of the eight compass ways, the grid only the four cardinal ones.
    c->orientation = IsSchemeEightActive() ? OrientationMethods::GetOrientationByRotationDegree(yaw)
                                           : VectorUtils::getOrientation(yaw);
  }
  ClearTargetedAlliesWhenNotConfused();
  ChooseState();
  if (actionHoldKind != SchemeEightActionHoldKind::None && currentState != State::ATTACKING) {
    actionHoldKind = SchemeEightActionHoldKind::None;
    actionHoldTarget = nullptr;
  }
  // The ranged keeper's retreat joins with the attack choice; it ends with the attack.
  if (retreatActive && currentState != State::ATTACKING) {
    retreatActive = false;
    retreatTarget = nullptr;
  }
  switch (currentState) {
    case State::STANDING:
      return false;
    case State::PATROLLING:
      if (c->confused) return Confusion();
      if (canPatrol) return Patrol();
      // The state is written directly, so no change is announced. ChooseState may lift STANDING
      // back to the default state in a later decision, and a monster that can't patrol then ends
      // up here again.
      currentState = State::STANDING;
      return false;
    case State::ATTACKING:
      return DecideAttacking();
    case State::SEARCHING:
      return FollowPath();
    case State::RETURNING:
      // A pet doesn't walk home: it renews its spawn position and goes straight back to
      // patrolling.
      if (IsPet()) {
        currentState = State::PATROLLING;
        c->SetSpawnPosition();
        return Patrol();
      }
      return FollowPath();
  }
  return false;
}

void EnemyAIController::FindRateLimitedPathWithFallback(CellPtr targetCell) {
  FindPath(targetCell, true, true);
  // A route of 19 cells is kept, while one of 20 or an empty one leads to the second, non-blocking
  // search.
  if (path.empty() || static_cast<int>(path.size()) >= MAX_DETOUR_DISTANCE) FindPath(targetCell, false, true);
}

// The state changes before the manager is asked, so that this monster no longer counts as
// attacking or searching. The hero leaves combat only when no other enemy still does either.
void EnemyAIController::GoHome() {
  setCurrentState(State::RETURNING);
  if (!CharacterManager::IsInstanceSet() || CharacterManager::Instance().AreEnemiesAttackingOrSearchingForPlayer()) return;
  if (PlayerCharacter* hero = Player()) hero->SetInCombat(false);
}

// Ends the way back: the route, the door provocation and the target are forgotten, and the default
// state is taken without an announcement.
void EnemyAIController::Home() {
  path.clear();
  doorOpeningProvoked = false;
  targetCharacter = nullptr;
  currentState = defaultState;
}

// Settles the target first, then the state. A target that is seen or has provoked the monster is
// attacked at once. Otherwise the free-movement hunt may take over, then the last known cell is
// searched, and after that the monster goes home. One that isn't aggressive keeps its state and
// target untouched.
void EnemyAIController::ChooseState() {
  if (!aggressive) return;
  CustomCharacter* c = character.Get();
  if (!c) return;
  // A target out of reach is dropped together with its last known cell and the path, so that no
  // later branch goes on chasing it.
  if (CustomCharacter* kept = targetCharacter.Get(); kept && kept->isAlive && !CanReachOpponent(kept)) {
    targetCharacter = nullptr;
    lastTargetPosition = nullptr;
    path.clear();
  }

  // This decision's target.
  CustomCharacter* target = nullptr;
  // An active taunt overrides both the kept target and the distance comparison.
  if (IsPetTauntActive()) {
    target = petTauntBy.Get();
    targetCharacter = target;
  } else {
    CustomCharacter* kept = targetCharacter.Get();
    CustomCharacter* nearest =
        CharacterManager::IsInstanceSet() ? CharacterManager::Instance().GetOpponentCharacter(c) : nullptr;
    target = kept && kept->isAlive ? kept : nearest;
    // A living kept target gives way only to a strictly closer opponent: with the kept one at 6
    // and the other at 4 the choice switches, at 4 and 4 it stays. Only the local choice and the
    // last known cell change here, not targetCharacter.
    if (nearest && nearest->isAlive && nearest != kept &&
        (!kept || CustomUtils::Distance(c, nearest) < CustomUtils::Distance(c, kept))) {
      target = nearest;
      lastTargetPosition = nearest->targetCellPosition;
    }
  }
  if (target) MarkTargetInCombat(target, Character());
  // Provocation stands in for sight, so a provoker is attacked even when it can't be seen.
  if (target && target->isAlive && (IsProvokedBy(target) || c->CanSee(target))) {
    if (SchemeEightPursuit().IsSchemeEightHostilePursuer(target))
      RememberSchemeEightPlayer(target);
    else if (schemeEightPursuitTarget.Get())
      SchemeEightPursuit().ClearSchemeEightPursuit();
    AttackCharacter(target, true);
    return;
  }
  // A patrolling monster that sees nobody is neither searching nor returning, so the rest doesn't
  // concern it.
  if (SchemeEightPursuit().TryHandleSchemeEightLostSight(target) || currentState == State::PATROLLING) return;

  CellPtr own = c->GetCellPosition();
  CellPtr spawn = c->spawnPosition;
  CustomCharacter* kept = targetCharacter.Get();
  if (lastTargetPosition && kept && kept->isAlive) {
    // The last known cell hasn't been reached yet. The search goes on only with a route and a
    // target still in combat; otherwise the target is forgotten and a monster that isn't standing
    // goes home.
    if (!Cell::Same(own, lastTargetPosition)) {
      FindRateLimitedPathWithFallback(lastTargetPosition);
      if (!path.empty() && kept->inCombat) {
        currentState = State::SEARCHING;
      } else {
        targetCharacter = nullptr;
        lastTargetPosition = nullptr;
        if (currentState != State::STANDING) GoHome();
      }
      return;
    }
    if (Cell::Same(own, spawn)) {
      Home();
      return;
    }
    // A monster already on its way keeps its route. Otherwise the route home is searched now and
    // the target forgotten, so that the next decision doesn't come through this branch again.
    if (currentState == State::RETURNING) return;
    FindRateLimitedPathWithFallback(spawn);
    targetCharacter = nullptr;
    lastTargetPosition = nullptr;
    GoHome();
    return;
  }
  switch (currentState) {
    case State::STANDING:
      currentState = defaultState;
      // UpdateAI's waiting check leaves out STANDING monsters, so a walk animation still running
      // is ended here.
      EndWalkAnimation();
      break;
    case State::RETURNING:
      if (Cell::Same(own, spawn))
        Home();
      else
        FindRateLimitedPathWithFallback(spawn);
      break;
    case State::ATTACKING:
    case State::SEARCHING:
      // Confusion or a living target keeps the current state; only a monster with neither gives
      // up.
      if (c->confused || (kept && kept->isAlive)) break;
      GoHome();
      break;
    case State::PATROLLING:
      break;
  }
}

// Covers both sides of a pet fight. A hostile monster attacking or searching for a summoned
// creature keeps that creature's owner in combat. A friendly summon does the same for its own
// owner, but only while attacking a living hostile enemy, not while searching.
void EnemyAIController::RefreshSummonOwnerCombat() {
  EnemyCharacter* self = Character();
  if (!self || !self->isAlive) return;
  auto* target = CustomCharacter::EnemyOf(targetCharacter.Get());
  if (!self->friendly && (currentState == State::ATTACKING || currentState == State::SEARCHING) && target &&
      target->isAlive) {
    if (CustomCharacter* owner = target->summonOwner.Get(); owner && owner->isAlive) {
      owner->SetInCombat(true);
      return;
    }
  }
  CustomCharacter* owner = self->summonOwner.Get();
  if (self->friendly && owner && owner->isAlive && currentState == State::ATTACKING && target && target->isAlive &&
      !target->deathStarted && !target->friendly)
    owner->SetInCombat(true);
}

// ---- Steps, turns and attacks ----

bool EnemyAIController::MoveForward() {
  CustomCharacter* c = character.Get();
  if (!c || !c->idle || c->movementStarted || c->attackStarted || c->rangedAttackStarted || c->blockStarted) return false;
  // The count of hits taken starts again with every step attempted from here, even if the base
  // class then refuses it.
  hitReceivedCount = 0;
  return CustomController::MoveForward();
}

bool EnemyAIController::TurnLeft() {
  CustomCharacter* c = character.Get();
  // Unlike MoveForward, a turn isn't refused here because of movementStarted.
  if (!c || !c->idle || c->attackStarted || c->rangedAttackStarted || c->blockStarted) return false;
  return CustomController::TurnLeft();
}

bool EnemyAIController::TurnRight() {
  CustomCharacter* c = character.Get();
  if (!c || !c->idle || c->attackStarted || c->rangedAttackStarted || c->blockStarted) return false;
  return CustomController::TurnRight();
}

bool EnemyAIController::CanDoSpecialAttack() {
  if (lastUsedTime > 0.0f) return false;
  if (forbidSpecialAttackBeforeDeath) {
    CustomCharacter* c = character.Get();
    CharacterStats* stats = c ? c->Stats() : nullptr;
    Health* health = stats ? stats->HealthStat() : nullptr;
    // The limit itself is included: at 0.3 of its health the monster already does without special
    // attacks. If no health is found, this limit doesn't apply.
    if (health && health->CurrentHealthPercent() <= 0.3f) return false;
  }
  return true;
}

void EnemyAIController::SpecialAttack() {
  CustomCharacter* c = character.Get();
  if (CharacterModel* model = c ? c->model.Get() : nullptr) model->Animation_SPECIAL_ATTACK__RANDOM();
  // The wait starts even when there was no model to animate.
  lastUsedTime = specialAttackRefreshTime;
}

bool EnemyAIController::StartMeleeAttack(bool allowSpecialAttack) {
  CustomCharacter* c = character.Get();
  CharacterModel* model = c ? c->model.Get() : nullptr;
  if (!c || !model || !c->idle || c->movementStarted || c->teleportInProgress) return false;
  // Both flags are set before the animation is triggered. Clearing idle closes UpdateAI's gate and
  // makes further steps, turns and melee attacks refuse until it is set again.
  c->SetIdle(false);
  c->attackStarted = true;
  // The roll comes last, so it is made only when a special attack is allowed, present and off its
  // wait.
  if (allowSpecialAttack && !specialAttacks.empty() && CanDoSpecialAttack() && Probability::Roll(30))
    SpecialAttack();
  else
    model->Animation_ATTACK_RANDOM();
  return true;
}

}  // namespace game
