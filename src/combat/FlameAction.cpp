/*
 * Runs a flame from the animation event that starts it to whichever stop comes first.
 * StartFlameBreath turns on the hit zone, spawns the effect and launches a Guard routine, and
 * FlameHit deals damage only while that zone is on. LateUpdate and Guard both watch the breather
 * and end the flame through StopFlameBreath, which also serves restarts and disabling.
 */
#include "combat/FlameAction.h"

#include <memory>

#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "combat/CustomAttack.h"
#include "combat/EffectDrawing.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "foundation/CustomUtils.h"
#include "platform/scheduler/Scheduler.h"
#include "world/CustomCameraShaker.h"

namespace game {

namespace {

// The engine's liveness check comes first, so the character's fields are read only once it has
// passed.
bool CanBreathe(const CustomCharacter* c) {
  return engine::IsAlive(c) && c->isAlive && !c->stunned && !c->frozen && !c->interrupted;
}

}  // namespace

// The breath shows as a wide flame at the mouth it leaves.
void FlameThrowerScript::OnEnable() { effect_drawing::Mark(sceneObject(), effect_drawing::kFlame, 1.6f); }

void FlameAction::Awake() {
  character = GetComponentInParent<CustomCharacter>();
  // A copy of a template breathes from its own mouth into its own hit zone.
  engine::SceneObject& own = character ? character->sceneObject() : sceneObject();
  CustomUtils::TakeOwnPart(own, flameBreatheTransform);
  CustomUtils::TakeOwnPart(own, flameOriginTransform);
  CustomUtils::TakeOwnPart(own, flameCollider);
}

// True means the event name was recognised, not that a flame started or a hit landed; those
// methods may still decline.
bool FlameAction::OnAnimationEvent(const engine::AnimationEvent& animationEvent) {
  const std::string& name = animationEvent.functionName;
  if (name == "FlameThrower1") FlameThrower1();
  else if (name == "FlameThrower2") FlameThrower2();
  else if (name == "FlameHit") FlameHit();
  else return false;
  return true;
}

void FlameAction::FlameThrower1() { StartFlameBreath(flameThrowerTemplate.Get()); }

void FlameAction::FlameThrower2() { StartFlameBreath(flameThrowerTemplate2.Get()); }

bool FlameAction::CanStartFlame(const engine::SceneObject* flameTemplate) const {
  return CanContinueFlame() && flameBreatheTransform && flameTemplate;
}

bool FlameAction::CanContinueFlame() const { return CanBreathe(character.Get()); }

void FlameAction::StartFlameBreath(engine::SceneObject* flameTemplate) {
  if (!CanStartFlame(flameTemplate)) return;
  // A second start replaces the running flame, so its effect, sound and shake end before the new
  // ones take over the same fields.
  if (flameActive || activeFireScript) StopFlameBreath(true);
  flameActive = true;
  ++flamesStarted_;
  // Only the heading is kept: a breather at (10, 90, 5) gives (0, 90, 0), so the flame stays
  // level.
  flameAttackRotation = engine::Quat::Euler(0.0f, character->transform().eulerAngles().y, 0.0f);
  AlignFlameEmitter();
  if (engine::BoxCollider* zone = flameCollider.Get()) zone->SetEnabled(true);
  engine::SceneObject& flame = engine::Instantiate(*flameTemplate, flameBreatheTransform.Get());
  FlameThrowerScript* script = flame.GetComponentInChildren<FlameThrowerScript>(true);
  activeFireScript = script;
  if (!script) return;
  flameShakeInstance = CustomCameraShaker::StartMediumEarthquake();
  platform::Scheduler::RunBound(Guard(script), sceneObject(), platform::Segment::Update);
}

void FlameAction::AlignFlameEmitter() {
  engine::Transform* emitter = flameBreatheTransform.Get();
  if (!emitter) return;
  // The position follows the origin point as it moves, while the rotation stays the one stored at
  // the start, even if the breather turns.
  if (engine::Transform* origin = flameOriginTransform.Get()) emitter->SetPosition(origin->position());
  emitter->SetRotation(flameAttackRotation);
}

engine::Routine FlameAction::Guard(FlameThrowerScript* script) {
  // Held as a reference rather than the raw pointer because the effect may be destroyed between
  // frames, which ends the loop.
  const engine::Ref<FlameThrowerScript> guarded = script;
  const int flame = flamesStarted_;
  float timeLeft = kGuardSeconds;
  while (character && guarded && guarded->running && timeLeft > 0.0f) {
    timeLeft -= engine::Time::deltaTime();
    if (!CanContinueFlame()) {
      StopFlameBreath(true);
      co_return;
    }
    co_await platform::Scheduler::WaitForOneFrame();
  }
  // The flame ended by itself (stopped, burnt out and gone, or outlasted the guard): forget it and
  // its shake; the hit zone stays as it is until the next stop.
  if (flamesStarted_ == flame && activeFireScript.Get() == guarded.Get()) {
    activeFireScript = nullptr;
    flameActive = false;
    StopFlameShake();
  }
}

// This check depends on flameActive rather than on a script, so it also ends a flame whose effect
// carries no FlameThrowerScript and therefore has no guard.
void FlameAction::LateUpdate() {
  if (!flameActive) return;
  if (CanContinueFlame()) AlignFlameEmitter();
  else StopFlameBreath(true);
}

void FlameAction::OnDisable() { StopFlameBreath(true); }

void FlameAction::StopFlameShake() { CustomCameraShaker::StopShake(flameShakeInstance); }

// Can be called with no flame burning. The zone, shake and breather's sound are dealt with before
// the script check, so they are turned off even when no script is left. With destroyEffect false
// the effect is told to stop but its object is not destroyed here.
void FlameAction::StopFlameBreath(bool destroyEffect) {
  flameActive = false;
  if (engine::BoxCollider* zone = flameCollider.Get()) zone->SetEnabled(false);
  StopFlameShake();
  if (CustomCharacter* c = character.Get())
    if (CharacterModel* m = c->model.Get()) m->StopInterruptibleSound();
  FlameThrowerScript* script = activeFireScript.Get();
  if (!script) return;
  if (engine::AudioSource* audio = script->audioSource.Get()) audio->Stop();
  script->Stop();
  if (destroyEffect) CustomUtils::DestroyAndNullObject(&script->sceneObject());
  activeFireScript = nullptr;
}

// Each event looks up one character in the zone, so a breath hits as often as its clip fires this
// event.
void FlameAction::FlameHit() {
  CustomCharacter* c = character.Get();
  engine::BoxCollider* zone = flameCollider.Get();
  if (!CanBreathe(c) || !zone || !zone->enabled() || !c->usedAttack) return;
  CustomCharacter* target = CustomUtils::GetCharacterInHitzone(zone, nullptr);
  if (!CustomUtils::IsCharacterAttackable(c, target)) return;
  CustomCameraShaker::MediumExplosion();
  // The shared copy keeps the attack alive through ReceiveDamage, even if the breather's
  // usedAttack is replaced meanwhile.
  const std::shared_ptr<CustomAttack> attack = c->usedAttack;
  target->ReceiveDamage(c, attack.get(), c->ComboPercentageDamageBonus(), c->ComboCriticalChanceBonus(),
                        attack->hitType);
}

}  // namespace game
