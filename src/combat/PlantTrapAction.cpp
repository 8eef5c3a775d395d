/*
 * Plants one reusable trap object and springs it on contact. StartAction pays for the cast and
 * starts the animation, and the animation's event, ShootProjectile, puts the trap down. Grid casts
 * recheck the faced cell at that moment; free-movement casts fix a placement at the start, keep it
 * pending, and confirm or search it again at the event. While it is pending, handlers on the
 * owner's state and animation can drop it, and ClearSchemeEightPlacement is the common way out
 * that releases handlers, facing and placement. Once shown, the trap's volume leads through
 * OnTrapContact to Activate, which starts the damage and root routines.
 */
#include "combat/PlantTrapAction.h"

#include "combat/ActionTriggerVolume.h"

#include <sstream>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/CustomStateMachine.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomAttack.h"
#include "combat/CustomEffect.h"
#include "combat/RangerCharacter.h"
#include "dungeon/DataModel.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/render/Renderer.h"
#include "enemies/EnemyCharacter.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "platform/scheduler/Scheduler.h"
#include "player/PlayerController.h"

namespace game {

namespace {

PlayerController* ControllerOf(PlayerCharacter* hero) { return hero ? hero->Controller() : nullptr; }

}  // namespace

// ---- Set-up ----

void PlantTrapAction::Start() {
  TriggerAttackAction::Start();
  if (engine::SceneObject* trap = trapObject.Get()) {
    // The argument true includes inactive children, so the parts are found even if the trap starts
    // out switched off.
    if (auto* a = trap->GetComponentInChildren<engine::Animator>(true)) {
      a->keepAnimatorStateOnDisable = true;
      animator = a;
    }
    trapRenderer = trap->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    // Taken from the trap's root, not its children: this is the collider that HideTrap, ShowTrap
    // and OnTrapContact treat as the trigger volume.
    trapCollider = trap->GetComponent<engine::Collider>();
    // Registered once, as the same object is reused for every planting. Contacts while the trap is
    // hidden are filtered out in OnTrapContact.
    ListenToVolume(*trap, *this, [this](engine::Collider* collider) { OnTrapContact(collider); });
  }
  if (AudioManager::IsInstanceSet()) audioManager = &AudioManager::Instance();
  player = CharacterManager::GetPlayerCharacter();
}

// Removes the owner handlers, which capture this action, and gives back the facing. The empty
// reason keeps it out of the log.
void PlantTrapAction::OnDisable() { ClearSchemeEightPlacement(""); }

// ---- The planting ----

bool PlantTrapAction::CanPlantTrap() const {
  PlayerCharacter* hero = player.Get();
  if (!hero || !hero->facingCell || !hero->facingCell->walkable || hero->movementStarted) return false;
  if (!hero->facingCell->IsOccupied()) return true;
  // An occupied cell is still allowed when the occupant counts as an enemy, so a trap can be
  // planted right under one.
  return CharacterManager::IsInstanceSet() &&
         CustomCharacter::EnemyOf(CharacterManager::Instance().GetCharacterAtPosition(hero->facingCell)) != nullptr;
}

bool PlantTrapAction::ActionPossible() {
  if (!CustomUtils::IsFreeMovement(player.Get())) return CanPlantTrap();
  if (schemeEightPlacementPending) return false;
  // Works on locals, so asking whether the action is possible leaves the stored placement alone.
  // StartAction repeats the search into the members.
  engine::Vec3 preferred{}, direction{}, position{};
  EnemyCharacter* enemy = nullptr;
  GetSchemeEightPreferredDirection(preferred, enemy);
  return TryResolveSchemeEightPlacement(preferred, enemy, direction, position);
}

bool PlantTrapAction::StartAction() {
  // Nothing has been changed or spent yet, so a refusal here needs no refund. The pending check
  // stops a second cast from overwriting a placement that still waits for its event.
  if (schemeEightPlacementPending || !CanPayEnergy()) return false;
  PlayerCharacter* hero = player.Get();
  schemeEightCast = CustomUtils::IsFreeMovement(hero);
  if (schemeEightCast) {
    EnemyCharacter* enemy = nullptr;
    GetSchemeEightPreferredDirection(schemeEightPreferredDirection, enemy);
    schemeEightPlacementEnemy = enemy;
    schemeEightEnemyDirected = enemy != nullptr;
    if (!TryResolveSchemeEightPlacement(schemeEightPreferredDirection, enemy, schemeEightPlacementDirection,
                                        schemeEightPlacementPosition)) {
      ClearSchemeEightPlacement("");
      return false;
    }
    // Kept so that ShootProjectile can tell whether the hero moved during the animation.
    schemeEightPlacementOrigin = hero->transform().position();
    schemeEightPlacementPending = true;
  }
  CustomCharacter* owner = character.Get();
  // Has to come before StartPlantAnimation, or the entry into the planting state could be missed
  // and leaving it would not be recognised.
  if ((schemeEightCast || schemeEightPlacementPending) && owner) SubscribeToOwner();
  if (owner && attack) owner->PrepareSkillAttack(*attack, skill.Get());
  // The qualified name calls CustomAction's version directly and skips any override further down
  // the hierarchy.
  CustomAction::UseEnergy();
  if (owner) {
    owner->usedAttack = attack;
    if (attack) owner->lastUsedSkill = attack->skill;
  }
  // A free-movement cast leaves the earlier trap where it is until SpawnSchemeEightTrap moves it;
  // a grid cast takes it away at once.
  if (schemeEightCast) {
    if (owner) owner->attackStarted = true;
  } else {
    HideTrap();
  }
  StartPlantAnimation();
  if (PlayerController* controller = ControllerOf(hero); schemeEightPlacementPending && controller) {
    controller->BeginSchemeEightActionFacing(schemeEightPlacementDirection);
    // Remembers that the facing was taken, so ClearSchemeEightPlacement ends it only when this
    // action began it.
    schemeEightOwnsFacing = true;
  }
  return true;
}

void PlantTrapAction::StartPlantAnimation() {
  CustomCharacter* owner = character.Get();
  CharacterModel* model = owner ? owner->model.Get() : nullptr;
  if (!model) return;
  model->HideWeapons();
  model->AnimationTrigger(model->A__PLANT_TRAP);
}

void PlantTrapAction::ShootProjectile() {
  PlayerCharacter* hero = player.Get();
  // The grid path needs both: the cast began on the grid and the hero is still on it. A cast begun
  // in free movement goes on below even if the mode has changed since, and is cancelled there.
  if (!schemeEightCast && !CustomUtils::IsFreeMovement(hero)) {
    if (!SpawnTrap()) CancelCast();
    return;
  }
  // Reached when the placement was cleared during the animation, or when a grid cast finds the
  // hero in free movement by now.
  if (!schemeEightPlacementPending) {
    engine::Log::Info("BearTrap scheme 8 ShootProjectile ignored: no pending placement");
    return;
  }
  CustomCharacter* owner = character.Get();
  if (!CustomUtils::IsFreeMovement(hero) || !owner || !owner->isAlive || owner->deathStarted || owner->interrupted ||
      owner->teleportInProgress) {
    CancelCast();
    ClearSchemeEightPlacement("caster not in a placeable state");
    return;
  }
  engine::Vec3 direction = schemeEightPlacementDirection;
  engine::Vec3 position = schemeEightPlacementPosition;
  bool resolve = false;
  engine::Vec3 preferred = schemeEightPreferredDirection;
  if (schemeEightEnemyDirected) {
    EnemyCharacter* enemy = schemeEightPlacementEnemy.Get();
    if (!enemy || !enemy->isAlive || enemy->deathStarted) {
      CancelCast();
      ClearSchemeEightPlacement("target enemy gone");
      return;
    }
    // The enemy may have walked on since the cast, so the direction is taken afresh and the
    // placement is always searched again.
    preferred = HorizontalDirectionTo(hero->transform().position(), enemy->transform().position());
    resolve = true;
  } else {
    // The limit is a squared distance: 0.0001 means 0.01 units. A drift of 0.005 gives 0.000025
    // and keeps the stored placement, unless something now blocks the spot.
    resolve = (hero->transform().position() - schemeEightPlacementOrigin).SqrMagnitude() >= 0.0001f ||
              !IsSchemeEightTrapPlacementClear(position, direction);
  }
  if (resolve) {
    EnemyCharacter* enemy = schemeEightEnemyDirected ? schemeEightPlacementEnemy.Get() : nullptr;
    if (!TryResolveSchemeEightPlacement(preferred, enemy, direction, position)) {
      CancelCast();
      ClearSchemeEightPlacement(std::string("no valid cell at animation time (movementStarted=") +
                                (hero->movementStarted ? "True" : "False") + ")");
      return;
    }
    if (PlayerController* controller = ControllerOf(hero)) controller->BeginSchemeEightActionFacing(direction);
  }
  // Placed before the clearing, because the spawn's log line reads schemeEightEnemyDirected, which
  // the clearing resets.
  SpawnSchemeEightTrap(position, direction);
  ClearSchemeEightPlacement("");
}

void PlantTrapAction::CancelCast() {
  if (CustomSkill* s = skill.Get()) s->CancelCast();
}

void PlantTrapAction::HideTrap() {
  engine::SceneObject* trap = trapObject.Get();
  if (!trap) return;
  if (engine::Animator* a = animator.Get()) {
    // RootRoutine may have left the speed at 0, and the initial state would not play on until it
    // is back at 1.
    a->speed = 1.0f;
    a->Play("Initial");
  }
  if (engine::Renderer* r = trapRenderer.Get()) r->SetEnabled(false);
  // With the volume off, OnTrapContact ignores contacts. The object itself stays active; hiding
  // works through renderer and collider alone.
  if (engine::Collider* c = trapCollider.Get()) c->SetEnabled(false);
  trap->transform().SetParent(&transform());
}

void PlantTrapAction::ShowTrap() {
  if (engine::Renderer* r = trapRenderer.Get()) r->SetEnabled(true);
  // From here on the trap can be sprung, so callers clear trapActivated and set the position
  // first.
  if (engine::Collider* c = trapCollider.Get()) c->SetEnabled(true);
  if (engine::Animator* a = animator.Get()) a->speed = 1.0f;
}

bool PlantTrapAction::SpawnTrap() {
  engine::SceneObject* trap = trapObject.Get();
  PlayerCharacter* hero = player.Get();
  // Checked again at the event, since the hero or the cell's occupant may have changed while the
  // animation ran.
  if (!trap || !CanPlantTrap()) return false;
  trapActivated = false;
  // Detached so that the planted trap stays put instead of moving with the action.
  trap->transform().SetParent(nullptr);
  const engine::Transform& h = hero->transform();
  // 4.0 * 0.5 puts it 2 units ahead, the same distance as SchemeEightTrapDistance.
  trap->transform().SetPosition(h.position() + h.forward() * 4.0f * 0.5f);
  CustomCharacter* owner = character.Get();
  const engine::Quat facing = owner ? owner->transform().rotation() : h.rotation();
  trap->transform().SetRotation(engine::Quat::AngleAxis(90.0f, engine::Vec3::up()) * facing);
  ShowTrap();
  return true;
}

void PlantTrapAction::SpawnSchemeEightTrap(engine::Vec3 position, engine::Vec3 direction) {
  engine::SceneObject* trap = trapObject.Get();
  if (!trap) return;
  // Tells a root routine from an earlier placement that the trap has moved on, so it no longer
  // freezes the animator.
  ++trapGeneration;
  if (engine::Animator* a = animator.Get()) {
    // A trigger that was set but not yet consumed stays set in the animator and would spring the
    // fresh trap's animation.
    a->ResetTrigger(activateAnimation);
    a->ResetTrigger(deactivateAnimation);
  }
  HideTrap();
  trapActivated = false;
  trap->transform().SetParent(nullptr);
  // Starts from the placement's own height, for the case where no ground is found.
  float height = position.y;
  const bool groundHit = TryGetSchemeEightGroundHeight(position, height);
  trap->transform().SetPosition({position.x, height, position.z});
  trap->transform().SetRotation(engine::Quat::LookRotation(direction, engine::Vec3::up()) *
                                engine::Quat::AngleAxis(90.0f, engine::Vec3::up()));
  trap->SetActive(true);
  ShowTrap();
  std::ostringstream line;
  const PlayerCharacter* hero = player.Get();
  // From here on everything serves the log line; the cell found here has no effect on the
  // placement.
  const Cell* cell = DataModel::IsInstanceSet() ? DataModel::Instance().GetCellAtPosition(trap->transform().position())
                                                : nullptr;
  auto flag = [](bool b) { return b ? "True" : "False"; };
  line << "BearTrap scheme 8 placed: pos=" << engine::ToString(position)
       << " player=" << (hero ? engine::ToString(hero->transform().position()) : std::string("none"))
       << " enemyDirected=" << flag(schemeEightEnemyDirected) << " cell=";
  if (cell) line << cell->dataX << "," << cell->dataY << " walkable=" << flag(cell->walkable) << " blocked=" << flag(cell->blocked);
  else line << "null";
  const engine::Transform* parent = trap->transform().parent();
  line << " parent=" << (parent ? parent->sceneObject().GetName() : std::string("none"))
       << " active=" << flag(trap->activeInHierarchy()) << " renderer=" << flag(trapRenderer && trapRenderer->enabled())
       << " groundHit=" << flag(groundHit);
  engine::Log::Info(line.str());
}

// ---- Free-movement placement ----

void PlantTrapAction::SubscribeToOwner() {
  // Dropping any earlier subscription first keeps the handlers from being registered twice.
  UnsubscribeFromOwner();
  CustomCharacter* owner = character.Get();
  if (!owner) return;
  // The source is stored because removal must go to the character that was subscribed to, even if
  // the action's character differs by then.
  stateChangeSource_ = owner;
  stateChangeToken_ = owner->OnStateChange.Add([this](CustomCharacter* sender) { HandlePlantTrapStateChange(sender); });
  if (CustomStateMachine* machine = owner->state.get()) {
    schemeEightPlantStateMachine = machine;
    stateEnteredToken_ =
        machine->OnAnimationStateEntered.Add([this](CustomStateBehavior* s) { HandlePlantTrapAnimationEntered(s); });
  }
}

void PlantTrapAction::UnsubscribeFromOwner() {
  if (CustomCharacter* owner = stateChangeSource_.Get()) {
    owner->OnStateChange.Remove(stateChangeToken_);
    // The machine is a raw pointer, so it is touched only if the living owner still holds that
    // same one. If the owner is gone, both removals are skipped and only the stored values are
    // reset.
    if (schemeEightPlantStateMachine && owner->state.get() == schemeEightPlantStateMachine)
      schemeEightPlantStateMachine->OnAnimationStateEntered.Remove(stateEnteredToken_);
  }
  stateChangeSource_ = nullptr;
  schemeEightPlantStateMachine = nullptr;
  stateChangeToken_ = stateEnteredToken_ = 0;
}

void PlantTrapAction::ClearSchemeEightPlacement(const std::string& reason) {
  // Logged before the flags are reset, and only while a placement is pending, so repeated clearing
  // stays quiet. schemeEightCast is left alone, which lets a late animation event still be
  // recognised as a free-movement one.
  if (!reason.empty() && schemeEightPlacementPending)
    engine::Log::Info("BearTrap scheme 8 placement cancelled: " + reason);
  schemeEightPlantStateEntered = false;
  UnsubscribeFromOwner();
  if (PlayerController* controller = ControllerOf(player.Get()); schemeEightOwnsFacing && controller)
    controller->EndSchemeEightActionFacing();
  schemeEightOwnsFacing = schemeEightPlacementPending = schemeEightEnemyDirected = false;
  schemeEightPreferredDirection = schemeEightPlacementDirection = schemeEightPlacementPosition =
      schemeEightPlacementOrigin = {};
  schemeEightPlacementEnemy = nullptr;
}

void PlantTrapAction::HandlePlantTrapStateChange(CustomCharacter* /*sender*/) {
  CustomCharacter* owner = character.Get();
  // Any state change is looked at, but the placement is dropped only if the owner can no longer
  // plant or has left free movement.
  if (!owner || owner->interrupted || !owner->isAlive || owner->deathStarted || owner->teleportInProgress ||
      !CustomUtils::IsFreeMovement(player.Get()))
    ClearSchemeEightPlacement("character state change (interrupted/dead/teleport/scheme)");
}

void PlantTrapAction::HandlePlantTrapAnimationEntered(CustomStateBehavior* state) {
  if (!state) return;
  CustomCharacter* owner = character.Get();
  CharacterModel* model = owner ? owner->model.Get() : nullptr;
  // States entered before the planting state are ignored; after it, any other state ends the
  // placement. Idle, plant, run clears on run. After a normal planting the handler is already
  // removed, so leaving the state does nothing.
  if (model && state->animationStateName == model->A__PLANT_TRAP) schemeEightPlantStateEntered = true;
  else if (schemeEightPlantStateEntered) ClearSchemeEightPlacement("left plant state for " + state->animationStateName);
}

engine::Vec3 PlantTrapAction::HorizontalDirectionTo(engine::Vec3 from, engine::Vec3 to) {
  // Height is ignored: from (1, 0, 1) to (4, 5, 5) the difference is (3, 0, 4) and the result
  // (0.6, 0, 0.8). Points directly above each other give the zero vector, which avoids normalising
  // a zero length.
  const engine::Vec3 d{to.x - from.x, 0.0f, to.z - from.z};
  return d.SqrMagnitude() > 0.0f ? d.Normalized() : engine::Vec3{};
}

// ---- Springing ----

void PlantTrapAction::Activate() {
  // Springs once per planting; trapActivated is reset only when the trap is spawned again.
  if (trapActivated) return;
  if (engine::Animator* a = animator.Get()) a->SetTrigger(activateAnimation);
  trapActivated = true;
}

void PlantTrapAction::Activate(CustomCharacter* targetCharacter) {
  if (trapActivated || !targetCharacter) return;
  if (engine::Animator* a = animator.Get()) a->SetTrigger(activateAnimation);
  // Damage and root run side by side, so the root does not wait for the damage delay. A skill
  // without a positive duration hurts but does not root.
  platform::Scheduler::RunBound(DamageRoutine(targetCharacter), sceneObject(), platform::Segment::Update);
  if (CustomSkill* s = skill.Get(); s && s->duration > 0.0f)
    platform::Scheduler::RunBound(RootRoutine(targetCharacter, s->duration, trapGeneration), sceneObject(),
                                  platform::Segment::Update);
  trapActivated = true;
}

void PlantTrapAction::OnTrapContact(engine::Collider* collider) {
  engine::Collider* volume = trapCollider.Get();
  // A sprung or hidden trap ignores contacts, so one planting catches at most one victim.
  if (trapActivated || !volume || !volume->enabled()) return;
  CustomCharacter* owner = character.Get();
  CustomCharacter* target = CustomUtils::GetTargetCharacter(owner, collider);
  // Checked before springing, so a dead or non-attackable character does not use up the trap.
  if (target && target->isAlive && CustomUtils::IsCharacterAttackable(owner, target)) Activate(target);
}

engine::Routine PlantTrapAction::DamageRoutine(CustomCharacter* target) {
  // Held as a reference because the victim may be gone after the waits; the raw parameter is not
  // used past this point.
  const engine::Ref<CustomCharacter> victim = target;
  if (damageDelay > 0.0f) {
    // Splits the delay so the sound comes 0.1 seconds before the damage: 0.5 becomes 0.4, sound,
    // 0.1. The split expects a delay of at least 0.1. With a delay of 0 the damage comes at once
    // and without the sound.
    co_await platform::Scheduler::WaitForSeconds(damageDelay - 0.1f);
    if (AudioManager* audio = audioManager.Get()) audio->Play("TRAP_BEAR", &transform());
    co_await platform::Scheduler::WaitForSeconds(0.1f);
  }
  if (!attack) co_return;
  engine::Log::Info("BearTrap do damage percentage: " + std::to_string(attack->damagePercentage));
  // Set on the action's own attack object, so it stays set after this hit.
  attack->interrupts = true;
  if (CustomCharacter* v = victim.Get()) v->ReceiveDamage(character.Get(), attack.get(), 0, 0, HitEffectType::RED);
}

engine::Routine PlantTrapAction::RootRoutine(CustomCharacter* target, float duration, std::int32_t generation) {
  engine::Log::Info("Root for: " + engine::ToString(duration));
  // The root takes effect here; the loop below only times the freezing of the trap's animation.
  std::make_shared<RootDurationDebuff>(target, duration)->ApplyEffect();
  float elapsed = 0.0f;
  bool stopped = false;
  while (elapsed < duration) {
    co_await platform::Scheduler::WaitForOneFrame();
    elapsed += engine::Time::deltaTime();
    // Freezes once, and only if no free-movement placement has raised the generation since: a
    // routine started at 3 leaves the animator alone at 4. With a duration of 0.3 the loop
    // normally ends before the 0.5 stop time and nothing is frozen.
    if (!stopped && elapsed >= animatorStopTime && generation == trapGeneration) {
      stopped = true;
      // Speed 0 holds the pose reached so far, until HideTrap or ShowTrap sets it back to 1.
      if (engine::Animator* a = animator.Get()) a->speed = 0.0f;
    }
  }
}

}  // namespace game
