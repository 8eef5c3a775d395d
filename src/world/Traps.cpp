/*
 * Runs the dungeon's hazards: jaws sprung on a victim, traps that cycle on a timer, fire,
 * projectile launchers, and a cell that is entered as occupied. The timed ones count down in
 * `Update` and chain delayed calls for the later phases, while the triggered ones wait for
 * `Activate`. Hits are dealt through the victim's `ReceiveTrapDamage` or a damage-over-time
 * effect, or left to a damage trigger or a fired projectile. Traps that block movement do so by
 * entering themselves as occupants of their cell in `DataModel`.
 */
#include "world/Traps.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomEffect.h"
#include "combat/CustomProjectile.h"
#include "dungeon/DataModel.h"
#include "enemies/EnemyCharacter.h"
#include "engine/draw/DrawHint.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "foundation/Probability.h"
#include "platform/scheduler/Scheduler.h"
#include "ui/screens/GuiManager.h"
#include "world/CustomTrigger.h"
#include "world/FireballBurningGround.h"
#include "world/InteractableDrawHint.h"

namespace game {

namespace {
// A trap covers most of its cell (cells are 2 units apart) in the drawn top view.
constexpr float kTrapDrawRadius = 0.9f;
}  // namespace

namespace {

// An empty name means no sound, and without an audio manager the call does nothing.
void PlayAt(const std::string& sound, engine::Transform* at) {
  if (!sound.empty() && AudioManager::IsInstanceSet()) AudioManager::Instance().Play(sound, at);
}

// Like `PlayAt`, but tied to no place in the scene.
void PlayFlat(const std::string& sound) {
  if (!sound.empty() && AudioManager::IsInstanceSet()) AudioManager::Instance().Play(sound);
}

}  // namespace

// ---- Step trap ----

void ActivateTrap::Start() {
  engine::draw::MarkForDrawing(sceneObject(), engine::draw::DrawKind::Trap, kTrapDrawRadius);
  if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
  if (engine::Animator* a = animator.Get()) a->keepAnimatorStateOnDisable = true;
}

void ActivateTrap::Activate() {
  if (engine::Animator* a = animator.Get()) a->SetTrigger(activateAnimation);
}

// Without a victim only the animation plays. Otherwise bite and root run as two independent
// routines, both bound to the trap's object; a `rootDuration` of zero gives a bite without a root.
void ActivateTrap::Activate(CustomCharacter* character) {
  Activate();
  if (!character) return;
  platform::Scheduler::RunBound(DamageRoutine(character), sceneObject());
  if (rootDuration > 0.0f) platform::Scheduler::RunBound(RootRoutine(character), sceneObject());
}

engine::Routine ActivateTrap::DamageRoutine(engine::Ref<CustomCharacter> victim) {
  // The sound leads the bite by a tenth of a second.
  if (damageDelay > 0.0f) {
    // With a `damageDelay` of 0.5 the sound plays at 0.4 s and the damage falls at 0.5 s. With no
    // delay the damage is immediate and this sound is skipped.
    co_await platform::Scheduler::WaitForSeconds(damageDelay - 0.1f);
    PlayAt("TRAP_BEAR", &transform());
    co_await platform::Scheduler::WaitForSeconds(0.1f);
  }
  // The victim is looked up again after the waits, as it may be gone by now. Its position is not
  // checked: whoever sprang the trap is bitten even after stepping off.
  if (CustomCharacter* character = victim.Get())
    character->ReceiveTrapDamage(&transform(), HitEffectType::RED, damageScaleFactor);
}

engine::Routine ActivateTrap::RootRoutine(engine::Ref<CustomCharacter> victim) {
  // The debuff is applied once and carries its own duration; the loop below only times the
  // freezing of the animator.
  if (CustomCharacter* character = victim.Get()) std::make_shared<RootDurationDebuff>(character, rootDuration)->ApplyEffect();
  float elapsed = 0.0f;
  while (elapsed < rootDuration) {
    const CustomCharacter* character = victim.Get();
    // A dead or vanished victim ends the watch early.
    if (!character || !character->isAlive) break;
    co_await platform::Scheduler::WaitForOneFrame();
    elapsed += engine::Time::deltaTime();
    // The jaws hold still once shut: not before the snap has played out, or they would stay
    // frozen half way.
    if (elapsed >= animatorStopTime)
      if (engine::Animator* a = animator.Get(); a && !a->IsInTransition(0)) {
        // A state without length counts as the shut pose. The zero speed lasts until `Deactivate`
        // restores it.
        const engine::AnimatorStateInfo state = a->GetCurrentAnimatorStateInfo(0);
        if (state.length <= 0.0f) a->speed = 0.0f;
      }
  }
}

void ActivateTrap::Deactivate() {
  if (engine::Animator* a = animator.Get()) {
    // The speed comes back first, since an animator stopped at zero would not play the opening
    // animation.
    a->speed = 1.0f;
    a->SetTrigger(deactivateAnimation);
  }
}

// ---- Repeating trap ----

void ActivateTrapRepeat::Start() {
  engine::draw::MarkForDrawing(sceneObject(), engine::draw::DrawKind::Trap, kTrapDrawRadius);
  if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
  // The cell is looked up once, so the trap is expected to stay where it started. Without a grid
  // it stays null and the trap never blocks movement.
  if (DataModel* grid = DataModel::InstanceIfSet()) cellPosition = grid->GetCellAtPosition(transform().position());
}

void ActivateTrapRepeat::Update() {
  engine::Animator* a = animator.Get();
  if (a && !restRemembered_) {
    // The rest state is read on the first update, before the countdown below can set a trigger and
    // move the animator away from it. Its name is kept beside the hash because `Resynchronise`
    // plays the state by name.
    restStateHash = a->GetCurrentAnimatorStateInfo(0).fullPathHash;
    if (const auto& controller = a->runtimeAnimatorController(); controller && controller->layerCount() > 0)
      for (const engine::AnimatorState& state : controller->layers().front().states)
        if (a->GetCurrentAnimatorStateInfo(0).IsName(state.name)) restStateName_ = state.name;
    restRemembered_ = true;
  }
  enabledTime -= engine::Time::deltaTime();
  if (enabledTime <= 0.0f) {
    // Both times count from the activation: with `repeatTime` 3 and `deactivationTime` 1 the trap
    // strikes at 0 s, withdraws at 1 s and strikes again at 3 s. The starting value of
    // `enabledTime` is the delay before the first strike.
    enabledTime = repeatTime;
    Activate();
    Invoke("Deactivate", deactivationTime, [this] { Deactivate(); });
  }
  // A started phase counts as finished only outside a transition, so the cell is not taken or
  // freed while the animator is still blending.
  if (!a || a->IsInTransition(0)) return;
  if (activationStarted) Activated();
  else if (deactivationStarted) Deactivated();
  const int current = a->GetCurrentAnimatorStateInfo(0).fullPathHash;
  // Learns whether this animator comes back to rest by itself: it must first leave the rest state
  // and then be seen there again, in a trap that has a deactivate animation. Until then
  // `Resynchronise` leaves the animator alone.
  if (current != restStateHash) leftRest = true;
  else if (leftRest && !deactivateAnimation.empty()) returnsToRest = true;
}

void ActivateTrapRepeat::Resynchronise() {
  firstCycleStarted = true;
  engine::Animator* a = animator.Get();
  if (!a || !returnsToRest || a->IsInTransition(0) || a->GetCurrentAnimatorStateInfo(0).fullPathHash == restStateHash)
    return;
  // A cycle that never came back to rest starts over from the end of the rest state.
  a->ResetTrigger(activateAnimation);
  // Triggers left over from the broken cycle would otherwise fire as soon as the rest state is
  // entered.
  if (!deactivateAnimation.empty()) a->ResetTrigger(deactivateAnimation);
  if (!restStateName_.empty()) a->Play(restStateName_, 0, 1.0f);
}

void ActivateTrapRepeat::Activate() {
  PlayAt(soundOnActivate, &transform());
  // Must come before `SetTrigger`, because it may reset that same trigger.
  Resynchronise();
  if (engine::Animator* a = animator.Get()) a->SetTrigger(activateAnimation);
  activationStarted = true;
  // A withdrawal still under way gives way to the new strike.
  deactivationStarted = false;
}

void ActivateTrapRepeat::Deactivate() {
  PlayAt(soundOnDeactivate, &transform());
  // Without a deactivate animation there is only the sound, and `Deactivated` is not scheduled.
  if (deactivateAnimation.empty()) return;
  deactivationStarted = true;
  if (engine::Animator* a = animator.Get()) a->SetTrigger(deactivateAnimation);
}

void ActivateTrapRepeat::Activated() {
  activationStarted = false;
  activated = true;
  if (!blockMovementWhenFullyActivated || !cellPosition || cellOccupiedByMe) return;
  // An entity already standing in the cell keeps it. The trap then blocks nothing this time and
  // tries again at its next activation.
  if (cellPosition->IsOccupiedByAnotherEntity(this)) return;
  if (DataModel* grid = DataModel::InstanceIfSet()) {
    grid->SetCellOccupied(cellPosition, this);
    cellOccupiedByMe = true;
  }
}

void ActivateTrapRepeat::Deactivated() {
  deactivationStarted = false;
  activated = false;
  // Only a cell this trap took itself is given back.
  if (!blockMovementWhenFullyActivated || !cellOccupiedByMe) return;
  // If another entity has entered the cell meanwhile, its entry is left untouched, but the trap
  // still forgets its own claim.
  if (DataModel* grid = DataModel::InstanceIfSet(); grid && cellPosition && !cellPosition->IsOccupiedByAnotherEntity(this))
    grid->RemoveOccupiedCell(cellPosition, this);
  cellOccupiedByMe = false;
}

void ActivateTrapRepeat::Play(const std::string& sound) { PlayAt(sound, &transform()); }

// ---- Boss-room trap ----

void ActivateTrapRepeatBoss::Awake() {
  if (CustomPlatformUtils::IsMobile())
    for (const auto& visual : mobileHiddenVisuals) CustomUtils::Deactivate(visual.Get());
}

void ActivateTrapRepeatBoss::Start() {
  CustomUtils::TakeOwnPart(sceneObject(), trapSpell);
  CustomUtils::TakeOwnPart(sceneObject(), damageTrigger);
  if (CharacterManager::IsInstanceSet()) boss = CharacterManager::Instance().GetBoss();
  // Each trap draws its own first delay, so several in one room need not strike together.
  enabledTime = engine::Random::Range(initDelayMin, initDelayMax);
  // The trap begins hidden and harmless, whatever state the scene stored.
  CustomUtils::Deactivate(trapSpell.Get());
  DeactivateDamageTrigger();
}

bool ActivateTrapRepeatBoss::BossFights() const {
  const EnemyCharacter* b = boss.Get();
  return b && b->isAlive && b->inCombat;
}

void ActivateTrapRepeatBoss::Update() {
  // The boss may appear after the trap has started, so the search repeats until one is found.
  if (!boss && CharacterManager::IsInstanceSet()) boss = CharacterManager::Instance().GetBoss();
  if (enabledTime > 0.0f) {
    // The delay runs only during the fight.
    if (BossFights()) enabledTime -= engine::Time::deltaTime();
    return;
  }
  if (!BossFights()) return;
  // Set before the attempt, so a refused strike also costs a full `repeatTime` of fighting. The
  // countdown stands still outside combat.
  enabledTime = repeatTime;
  // The hiding calls follow only a shown spell, so a trap that stays idle piles up none.
  if (!Activate()) return;
  if (deactivationTime > 0.0f) Invoke("Deactivate", deactivationTime, [this] { Deactivate(); });
  // Both switches count from the activation. With `activationTimeDamageTrigger` 0.5 and this time
  // 1.5, the spell hurts from 0.5 s to 1.5 s. A time of zero schedules no switch.
  if (deactivationTimeDamageTrigger > 0.0f)
    Invoke("DeactivateDamageTrigger", deactivationTimeDamageTrigger, [this] { DeactivateDamageTrigger(); });
}

bool ActivateTrapRepeatBoss::Activate() {
  const EnemyCharacter* b = boss.Get();
  // This check also guarantees that `b` is not null below.
  if (!BossFights()) return false;
  // A boss nearer than `enableDistance` keeps the trap quiet: with a distance of 3 and the boss 2
  // units away, nothing is shown.
  if ((b->transform().position() - transform().position()).Magnitude() < enableDistance) return false;
  CustomUtils::Activate(trapSpell.Get());
  if (activationTimeDamageTrigger > 0.0f)
    Invoke("ActivateDamageTrigger", activationTimeDamageTrigger, [this] { ActivateDamageTrigger(); });
  return true;
}

void ActivateTrapRepeatBoss::Deactivate() { CustomUtils::Deactivate(trapSpell.Get()); }

void ActivateTrapRepeatBoss::ActivateDamageTrigger() {
  // Only the permission to hurt changes; the trigger object itself stays active.
  if (DamageTrigger* trigger = damageTrigger.Get()) trigger->canDoDamage = true;
}

void ActivateTrapRepeatBoss::DeactivateDamageTrigger() {
  if (DamageTrigger* trigger = damageTrigger.Get()) trigger->canDoDamage = false;
}

void ActivateTrapRepeatBoss::Play(const std::string& sound) { PlayAt(sound, &transform()); }

// ---- Fire ----

void FireTrapRepeat::Start() {
  // The burning ground a fireball leaves is a spell's effect; the fire trap is a trap.
  engine::draw::MarkForDrawing(sceneObject(), dynamic_cast<FireballBurningGround*>(this) ? engine::draw::DrawKind::Effect : engine::draw::DrawKind::Trap,
                               kTrapDrawRadius);
  CustomUtils::TakeOwnPart(sceneObject(), fireParticles);
  CustomUtils::TakeOwnPart(sceneObject(), fireCollider);
  CustomUtils::TakeOwnPart(sceneObject(), light);
  // One delay serves both timers, so the first damage tick and the first ignition fall due
  // together.
  elapsedTime = initDelay;
  enabledTime = initDelay;
}

void FireTrapRepeat::Update() {
  const float dt = engine::Time::deltaTime();
  elapsedTime -= dt;
  if (elapsedTime <= 0.0f) {
    // Despite its name, `damageRepeatPerSec` is the number of seconds between ticks. Ticks do not
    // add up: an unused one just leaves `canDamage` true.
    elapsedTime = damageRepeatPerSec;
    canDamage = true;
  }
  enabledTime -= dt;
  if (enabledTime <= 0.0f) {
    // Makes `repeatTime` the pause without flames. With a pause of 3, a duration of 5 and, say, an
    // ignition of 1, the collider is on from 1 s to 6 s and the next ignition starts at 9 s.
    enabledTime = repeatTime + duration + IGNITION_SECONDS;
    Activate();
  }
}

void FireTrapRepeat::Activate() {
  PlayFlat("FIRE_LOOP");
  // The stand-in's particles have no rate: playing stands for the remembered emission rate.
  if (engine::ParticleSystem* particles = fireParticles.Get()) particles->Play();
  // The flames are seen before they burn: collider and light follow after the ignition time.
  Invoke("ActivateCollider", IGNITION_SECONDS, [this] { ActivateCollider(); });
}

void FireTrapRepeat::ActivateCollider() {
  if (engine::Collider* collider = fireCollider.Get()) collider->SetEnabled(true);
  if (engine::Light* glow = light.Get()) glow->SetEnabled(true);
  // `duration` counts from `Activate`, so the ignition time already spent is taken off.
  Invoke("Deactivate", duration - IGNITION_SECONDS, [this] { Deactivate(); });
}

void FireTrapRepeat::Deactivate() {
  if (engine::ParticleSystem* particles = fireParticles.Get()) particles->Stop();
  // The collider outlasts the stopped particles by the ignition time, mirroring the start.
  Invoke("DeactivateCollider", IGNITION_SECONDS, [this] { DeactivateCollider(); });
}

void FireTrapRepeat::DeactivateCollider() {
  if (engine::Collider* collider = fireCollider.Get()) collider->SetEnabled(false);
  if (engine::Light* glow = light.Get()) glow->SetEnabled(false);
  // If the object has been switched off by now, the cleared countdown makes its next update ignite
  // at once.
  if (!sceneObject().activeInHierarchy()) enabledTime = 0.0f;
}

void FireTrapRepeat::OnTriggerStay(engine::Component& other) {
  const engine::Collider* flames = fireCollider.Get();
  // Stay events can come from other colliders too, so the flames' own collider must be lit as
  // well.
  if (!canDamage || !flames || !flames->enabled()) return;
  const auto* collider = dynamic_cast<const engine::Collider*>(&other);
  CustomCharacter* victim = collider ? CustomUtils::GetTargetCharacter(nullptr, collider) : nullptr;
  if (!victim) return;
  // Leaves before `Burn`, so a spared player does not use up the tick.
  if (playerDamageDisabled && victim == CharacterManager::GetPlayerCharacter()) return;
  Burn(*victim);
}

void FireTrapRepeat::Burn(CustomCharacter& victim) {
  victim.ReceiveTrapDamage(&transform(), static_cast<float>(damage), AttackType::DAMAGE_OVER_TIME,
                           AttackDamageType::BLEED, HitEffectType::RED, scaleDamage);
  // One victim per tick, even with several in the flames. The timer runs on regardless: with ticks
  // at 1 s and 2 s, someone entering at 1.9 s can be hit then and again at 2 s.
  canDamage = false;
}

void FireballBurningGround::Burn(CustomCharacter& victim) {
  // Returns before the tick is spent, so a pet in the fire does not shield others.
  if (victim.friendly && &victim != CharacterManager::GetPlayerCharacter()) return;  // the hero's pets
  // One victim per tick, also when the touched one was burning already.
  canDamage = false;
  // A victim already burning gets neither a second effect nor the direct hit.
  if (victim.HasDamageTypeEffect<DamageOverTimeEffect>(AttackDamageType::FIRE)) return;
  if (!Probability::Roll(dotChance)) {
    victim.ReceiveTrapDamage(&transform(), static_cast<float>(damage), AttackType::DAMAGE_OVER_TIME,
                             AttackDamageType::BLEED, HitEffectType::RED, scaleDamage);
    return;
  }
  // The effect receives the damage of the whole burn: a duration of 4 and a damage of 5 give 20.
  std::make_shared<DamageOverTimeEffect>(CustomEffect::InterfaceIcon(&GuiManager::fireDamage), sourceCharacter.Get(),
                                         &victim, duration * static_cast<float>(damage), 0, 0, duration,
                                         AttackDamageType::FIRE, canCrit)
      ->ApplyEffect();
}

// ---- Projectile trap ----

void ShootProjectileTrapTriggerable::Start() {
  CustomUtils::TakeOwnPart(sceneObject(), visibleProjectile);
  CustomUtils::TakeOwnPart(sceneObject(), spawnTransform);
  engine::draw::MarkForDrawing(sceneObject(), engine::draw::DrawKind::Trap, kTrapDrawRadius);
  // The resting projectile is for show only; with its trigger on it could act like a fired one.
  if (engine::SceneObject* resting = visibleProjectile.Get())
    if (auto* projectile = resting->GetComponentInChildren<CustomProjectile>(true)) projectile->triggerEnabled = false;
}

// Every call fires a fresh copy of the template, also when the resting projectile is already
// hidden.
void ShootProjectileTrapTriggerable::Activate() {
  const engine::SceneObject* shot = projectileTemplate.Get();
  const engine::Transform* spawn = spawnTransform.Get();
  if (!shot || !spawn) return;
  engine::SceneObject& fired = engine::Instantiate(*shot);
  // Detached first, so that the position and aim set next are not affected by a parent.
  fired.transform().SetParent(nullptr);
  fired.transform().SetPosition(spawn->position());
  // The aim is the trap's own forward direction, not that of the spawn point.
  fired.transform().LookAt(spawn->position() + transform().forward());
  auto* projectile = fired.GetComponent<CustomProjectile>();
  if (!projectile) return;  // placed, but neither armed nor announced
  PlayFlat(activationSound);
  // The shot belongs to no character, and damage and speed come from the trap, not the template.
  projectile->sourceCharacter = nullptr;
  projectile->damage = damage;
  projectile->triggerEnabled = true;
  projectile->projectileSpeed = projectileSpeed;
  ActivationFinished();
}

void ShootProjectileTrapTriggerable::ActivationFinished() {
  // The linked triggers run on each shot, before the resting projectile is hidden.
  CustomUtils::ExecuteTrigger(&activationStartedTriggers);
  CustomUtils::Deactivate(visibleProjectile.Get());
}

// ---- Shoot-through cell ----

void ShootTroughScript::Start() {
  DataModel* grid = DataModel::InstanceIfSet();
  // Without a grid the object gets no draw hint either.
  if (!grid) return;
  AddLevelObjectDrawHint(sceneObject());
  const engine::Transform* point = interactableTransform.Get();
  // The interaction point decides the cell when there is one, as it may lie in another cell than
  // the object.
  cell = grid->GetCellAtPosition(point ? point->position() : transform().position());
  if (!cell) return;
  // The cell is marked as walkable ground and at the same time entered as occupied by this object.
  cell->walkable = true;
  grid->SetCellOccupied(cell, this);
}

}  // namespace game
