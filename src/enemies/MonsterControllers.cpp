// The monster controllers of their own: the cave troll's ground crack, the dragon's two breaths
// with their watch and hits, and the flying eye's breath that keeps its starting direction.
#include "characters/CharacterModel.h"
#include "combat/AttackUtils.h"
#include "combat/CustomAttack.h"
#include "combat/FlameAction.h"
#include "enemies/MonsterBehaviours.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/CustomUtils.h"
#include "platform/scheduler/Scheduler.h"
#include "world/CustomCameraShaker.h"

namespace game {

namespace {

// A null character counts as unable to act. Methods that have passed CanBreathe therefore use the
// character without a null check of their own.
bool CanAct(const CustomCharacter* c) { return c && c->isAlive && !c->stunned && !c->frozen && !c->interrupted; }

// Does nothing without a character or a model, so the stop methods can call it at any time,
// including while being disabled.
void StopModelSound(const CustomCharacter* c) {
  if (CharacterModel* model = c ? c->model.Get() : nullptr) model->StopInterruptibleSound();
}

// The caster's current attack on whoever the flame volume holds.
AttackResult HitWithAttack(CustomCharacter& caster, CustomCharacter& target, const CustomAttack& attack) {
  // The combo bonuses are read from the caster at the moment of the hit, not when the breath
  // began.
  return target.ReceiveDamage(&caster, &attack, caster.ComboPercentageDamageBonus(), caster.ComboCriticalChanceBonus(),
                              attack.hitType);
}

}  // namespace

// Gives null when no such child exists; callers test the result and keep the field's earlier
// value.
engine::Transform* OwnChild(engine::Component& self, const char* name) { return self.transform().Find(name); }

// ---- Cave troll ----

void CaveTrollController::Start() {
  EnemyAIController::Start();
  if (engine::Transform* spawn = OwnChild(*this, CRACK_SPAWN_NAME)) crackSpawnTransform = spawn;
}

void CaveTrollController::ShowCrack() {
  const engine::SceneObject* crack = crackParticle.Get();
  // Without a crack template the stomp shake is left out too.
  if (!crack) return;
  CustomCameraShaker::BigStomp();
  engine::Transform* spawn = crackSpawnTransform.Get();
  engine::SceneObject& placed = engine::Runtime::Current().Instantiate(*crack, spawn);
  // The crack first takes the troll's world rotation and is then tipped by 90 degrees about x, so
  // the order of the two calls matters: SetRotation would wipe out an earlier tilt.
  if (CustomCharacter* c = character.Get()) placed.transform().SetRotation(c->transform().rotation());
  // Flat on the ground.
  placed.transform().Rotate({90.0f, 0.0f, 0.0f});
  // Placed under the spawn point first, then released, so the crack stays where it appeared when
  // the troll walks on.
  placed.transform().SetParent(nullptr, true);
  CustomUtils::DestroyAndNullObject(&placed, CRACK_LIFETIME_SECONDS);
}

// ---- Dragon ----

void DragonController::Start() {
  EnemyAIController::Start();
  if (engine::Transform* mouth = OwnChild(*this, MOUTH_NAME)) flameBreatheTransform = mouth;
  if (engine::Transform* zone = OwnChild(*this, FLAME_ZONE_NAME))
    flameCollider = zone->sceneObject().GetComponent<engine::Collider>();
}

bool DragonController::CanBreathe() const { return CanAct(character.Get()); }

// Slot 1 takes flameThrowerTemplate, any other slot flameThrowerTemplate2. Each slot holds one
// instance and one shake, and WatchBreath follows them until the breath ends.
void DragonController::StartBreath(int slot) {
  const engine::SceneObject* flameTemplate = (slot == 1 ? flameThrowerTemplate : flameThrowerTemplate2).Get();
  engine::Transform* mouth = flameBreatheTransform.Get();
  // Tested before anything is changed, so a refused start leaves a breath already burning in the
  // slot alone.
  if (!CanBreathe() || !mouth || !flameTemplate) return;
  if (engine::Collider* flame = flameCollider.Get()) {
    LockSchemeEightFacing();
    flame->SetEnabled(true);
  }
  // Must come before the slot is overwritten below, or the handles of the earlier instance and its
  // shake would be lost and nothing could stop them.
  StopSlot(slot);
  engine::SceneObject& instance = engine::Runtime::Current().Instantiate(*flameTemplate, mouth);
  Instance(slot) = &instance;
  auto* script = instance.GetComponentInChildren<FlameThrowerScript>(true);
  // Without a running script there is nothing to watch, so neither shake nor watch is started; the
  // instance stays in the slot for StopSlot.
  if (!script || !instance.activeInHierarchy()) return;
  Shake(slot) = CustomCameraShaker::StartMediumEarthquake();
  // The watch gets references to this very instance, which lets it notice later that the slot has
  // passed to another breath.
  platform::Scheduler::RunBound(WatchBreath(&instance, script, slot), sceneObject());
}

// Ends whatever the slot holds and leaves it empty. The shake is stopped even when the instance
// has already gone by itself.
void DragonController::StopSlot(int slot) {
  CustomCameraShaker::StopShake(Shake(slot));
  Shake(slot) = {};
  if (engine::SceneObject* instance = Instance(slot).Get()) {
    if (auto* script = instance->GetComponentInChildren<FlameThrowerScript>(true)) {
      // Sound and flame are stopped through the script while the instance still exists, before it
      // is destroyed.
      if (engine::AudioSource* sound = script->audioSource.Get()) sound->Stop();
      script->Stop();
    }
    engine::Runtime::Current().Destroy(instance);
  }
  Instance(slot) = nullptr;
}

// Waits frame by frame until the flame stops running, its objects vanish, the time budget is spent
// or the dragon can no longer act. Only the last case cuts the breath short.
engine::Routine DragonController::WatchBreath(engine::Ref<engine::SceneObject> instance,
                                              engine::Ref<FlameThrowerScript> script, int slot) {
  float budget = BREATH_WATCH_SECONDS;
  bool incapacitated = false;
  while (character && script && script->running && budget > 0.0f) {
    // The budget shrinks by frame time: from 1.0 with frames of 0.25 it is used up after four
    // frames.
    budget -= engine::Time::deltaTime();
    if (!CanBreathe()) {
      incapacitated = true;
      break;
    }
    co_await engine::NextFrame{};
  }
  if (incapacitated) {
    StopModelSound(character.Get());
    // The slot may hold a newer breath by now. If breath A was replaced by B in slot 1, the watch
    // of A finds B there and must leave B and its shake alone.
    if (Instance(slot) == instance) StopSlot(slot);
  }
  // A breath that burned out or outlasted the watch ends by itself; only its shake is released.
  if (Instance(slot) == instance && instance) {
    CustomCameraShaker::StopShake(Shake(slot));
    Shake(slot) = {};
    Instance(slot) = nullptr;
  }
}

// Strikes one character in the flame volume per call, with the first special attack whichever slot
// is burning. The volume must be enabled, which StartBreath does and StopFlameBreathEffects
// undoes.
void DragonController::FlameHit() {
  CustomCharacter* caster = character.Get();
  engine::Collider* flame = flameCollider.Get();
  if (!CanBreathe() || !flame || !flame->enabled() || specialAttacks.empty() || !specialAttacks[0]) return;
  CustomCharacter* target = CustomUtils::GetCharacterInHitzone(flame);
  if (!target) return;
  CustomCameraShaker::MediumExplosion();
  // No side test: whoever stands in the flame burns.
  HitWithAttack(*caster, *target, *specialAttacks[0]);
}

// Used by both a wound and OnDisable. It closes the flame volume first, so a later FlameHit finds
// it disabled and strikes nobody.
void DragonController::StopFlameBreathEffects() {
  if (engine::Collider* flame = flameCollider.Get()) flame->SetEnabled(false);
  StopModelSound(character.Get());
  StopSlot(1);
  StopSlot(2);
}

AttackResult DragonController::AttackHit() {
  const AttackResult result = EnemyAIController::AttackHit();
  // The shake follows only a result that counts as a hit; the result itself goes back to the
  // caller unchanged.
  if (AttackUtils::Hit(result)) CustomCameraShaker::BigHit();
  return result;
}

void DragonController::OnDisable() {
  EnemyAIController::OnDisable();
  StopFlameBreathEffects();
}

// ---- Flying eye ----

void FlyingEyeController::Start() {
  WraithController::Start();
  if (engine::Transform* emitter = OwnChild(*this, EMITTER_NAME)) {
    flameEmitterTransform = emitter;
    if (auto* root = emitter->sceneObject().GetComponent<engine::ParticleSystem>()) flameRootParticle = root;
    if (auto* light = emitter->sceneObject().GetComponent<engine::Light>()) flameLight = light;
    // The forward particles and the flame zone are looked up under the emitter, not under the eye
    // itself, so without an emitter none of them is set.
    if (engine::Transform* forward = emitter->Find(FLAME_FORWARD_NAME))
      if (auto* particles = forward->sceneObject().GetComponent<engine::ParticleSystem>()) flameForwardParticle = particles;
    if (engine::Transform* zone = emitter->Find(FLAME_ZONE_NAME)) flameCollider = zone->sceneObject().GetComponent<engine::Collider>();
  }
}

bool FlyingEyeController::CanBreathe() const { return CanAct(character.Get()); }

// Opens the flame volume and fixes the direction that LateUpdate keeps restoring until
// StopFlameBreath.
void FlyingEyeController::StartFlameBreath() {
  CustomCharacter* c = character.Get();
  if (!CanBreathe()) return;
  flameActive = true;
  // The facing is locked before the yaw is read, so the flame takes the locked direction.
  LockSchemeEightFacing();
  // Only the yaw is kept: a body at angles (10, 90, 5) gives a flame at (0, 90, 0), level with the
  // ground.
  flameAttackRotation = engine::Quat::Euler(0.0f, c->transform().eulerAngles().y, 0.0f);
  if (engine::Transform* emitter = flameEmitterTransform.Get()) emitter->SetRotation(flameAttackRotation);
  if (engine::Collider* flame = flameCollider.Get()) flame->SetEnabled(true);
  for (engine::ParticleSystem* p : {flameRootParticle.Get(), flameForwardParticle.Get()})
    if (p) p->Play(true);
  if (engine::Light* light = flameLight.Get()) light->SetEnabled(true);
}

void FlyingEyeController::FlameHit() {
  CustomCharacter* c = character.Get();
  engine::Collider* flame = flameCollider.Get();
  // The attack is passed on by reference below, so a missing usedAttack has to be caught here.
  if (!flameActive || !CanBreathe() || !c->usedAttack || !flame) return;
  CustomCharacter* target = CustomUtils::GetCharacterInHitzone(flame);
  // Unlike the dragon's flame, this one strikes only a target that passes the attackable test.
  if (CustomUtils::IsCharacterAttackable(c, target)) HitWithAttack(*c, *target, *c->usedAttack);
}

void FlyingEyeController::StopFlameBreath() {
  flameActive = false;
  if (engine::Collider* flame = flameCollider.Get()) flame->SetEnabled(false);
  StopModelSound(character.Get());
  for (engine::ParticleSystem* p : {flameRootParticle.Get(), flameForwardParticle.Get()})
    if (p) {
      p->Stop(true);
      // Stop ends the emission and Clear removes the particles already in the air, so the flame
      // vanishes at once.
      p->Clear(true);
    }
  if (engine::Light* light = flameLight.Get()) light->SetEnabled(false);
}

void FlyingEyeController::Update() {
  WraithController::Update();
  // Checked every frame, as no event reports the loss of control here. StopFlameBreath clears
  // flameActive, so this fires once per breath.
  if (flameActive && !CanBreathe()) StopFlameBreath();
}

void FlyingEyeController::LateUpdate() {
  // The emitter is a child of the eye and would turn with it, so its world rotation has to be
  // written again each frame, after the base has done its own late work.
  WraithController::LateUpdate();
  // The flame keeps the direction it started with while the body turns.
  if (flameActive)
    if (engine::Transform* emitter = flameEmitterTransform.Get()) emitter->SetRotation(flameAttackRotation);
}

void FlyingEyeController::OnDisable() {
  StopFlameBreath();
  WraithController::OnDisable();
}

}  // namespace game
