// The per-monster components the animations call: the cyclops' and the necromancer's beams, the
// hobgoblin's and the manticora's effects and the ent's rock.
#include "enemies/MonsterBehaviours.h"
#include "combat/SpellRaycasts.h"
#include "engine/render/BeamEffect.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/CustomUtils.h"
#include "world/CustomCameraShaker.h"

namespace game {

// ---- Beams ----

void BeamCasterScript::OnEnable() {
  // The derived Awake methods fill character. While it is null nothing is subscribed, and state
  // changes will not switch the beam off.
  if (EnemyCharacter* c = character.Get()) {
    c->OnStateChange.Add([this](CustomCharacter*) { OnCharacterStateChange(); }, this);
    // Kept apart from character, so OnDisable unsubscribes from the one actually subscribed to
    // even if character is changed in between.
    subscribed_ = c;
  }
}

void BeamCasterScript::OnDisable() {
  if (EnemyCharacter* c = subscribed_.Get()) c->OnStateChange.RemoveOwner(this);
  subscribed_ = nullptr;
}

// Runs on every state change and leaves the beam alone while the caster can act. A missing caster
// counts as unable to act, so the beam goes out.
void BeamCasterScript::OnCharacterStateChange() {
  const EnemyCharacter* c = character.Get();
  if (c && c->isAlive && !c->stunned && !c->frozen && !c->interrupted) return;
  if (engine::BeamEffect* beam = Beam()) beam->DeactivateAll();
}

// This and the two methods below pass an animation event on to whatever effect Beam() gives, and
// do nothing when it gives null.
void BeamCasterScript::ActivateOnCharacter() {
  if (engine::BeamEffect* beam = Beam()) beam->ActivateOnCharacter();
}
void BeamCasterScript::ActivateOnCharacter2() {
  if (engine::BeamEffect* beam = Beam()) beam->ActivateOnCharacter2();
}
void BeamCasterScript::ActivateBeam() {
  if (engine::BeamEffect* beam = Beam()) beam->ActivateBeam();
}
void BeamCasterScript::RaycastBeam() {
  engine::BeamEffect* beam = Beam();
  if (!beam) return;
  // Read before the raycast, so a handler that removes itself during the call still counts. A beam
  // with its own handler skips the ray part below, which keeps one event from being dealt with
  // twice.
  const bool handled = static_cast<bool>(beam->onRaycast);
  beam->Raycast();
  if (handled) return;
  // The beam's ray part: every hostile character on the line is struck, and a Warden in his
  // perfect-block window sends a death ray or laser back at the caster.
  if (auto* ray = beam->GetComponentInChildren<SpellBeamRaycast>(true)) {
    // The source is filled in only when missing, while the attack is replaced at each raycast if
    // the caster has one in use. With no attack in use the ray keeps the one it had.
    if (!ray->sourceCharacter) ray->sourceCharacter = character.Get();
    // The attack the caster started is the beam's.
    if (const EnemyCharacter* c = character.Get(); c && c->usedAttack) ray->attack = c->usedAttack;
    // Comes last, because the ray needs its source and attack in place before it strikes.
    ray->UpdateRaycast();
  }
}

// Components on the same object take precedence over references set earlier; what is not found
// leaves the earlier reference as it was.
void CyclopsScript::Awake() {
  if (auto* own = GetComponent<EnemyCharacter>()) character = own;
  if (auto* own = GetComponent<EnemyAIController>()) controller = own;
  if (engine::Transform* beam = OwnChild(*this, BEAM_NAME))
    if (auto* effect = beam->sceneObject().GetComponent<engine::BeamEffect>()) redLaserSpell = effect;
  if (engine::Transform* weapon = OwnChild(*this, WEAPON_PARTICLE1_NAME)) weaponParticle1 = &weapon->sceneObject();
  if (engine::Transform* weapon = OwnChild(*this, WEAPON_PARTICLE2_NAME)) weaponParticle2 = &weapon->sceneObject();
}

void CyclopsScript::ShowWeaponParticles() {
  CustomUtils::Activate(weaponParticle1.Get());
  CustomUtils::Activate(weaponParticle2.Get());
}

void CyclopsScript::HideWeapoParticles() {
  CustomUtils::Deactivate(weaponParticle1.Get());
  CustomUtils::Deactivate(weaponParticle2.Get());
}

void CyclopsScript::ShakeGround() { CustomCameraShaker::BigStomp(); }

bool CyclopsScript::OnAnimationEvent(const engine::AnimationEvent& e) {
  // Events are matched by these strings, so a method can be renamed freely but its string must
  // stay equal to the name the animation carries. The result is handed back to the sender of the
  // event.
  return CallNamedEvent(*this, e.functionName,
                        {{"ShowWeaponParticles", &CyclopsScript::ShowWeaponParticles},
                         {"HideWeapoParticles", &CyclopsScript::HideWeapoParticles},
                         {"ActivateRedLaserOnCharacter", &CyclopsScript::ActivateRedLaserOnCharacter},
                         {"ActivateRedLaserOnCharacter2", &CyclopsScript::ActivateRedLaserOnCharacter2},
                         {"ActivateRedLaserSpell", &CyclopsScript::ActivateRedLaserSpell},
                         {"RaycastRedLaserSpell", &CyclopsScript::RaycastRedLaserSpell},
                         {"ShakeGround", &CyclopsScript::ShakeGround}});
}

void NecromancerSkills::Awake() {
  if (auto* own = GetComponent<EnemyCharacter>()) character = own;
  if (auto* own = GetComponent<EnemyAIController>()) controller = own;
  // The effect must sit on the named child itself; one deeper down is not picked up.
  if (engine::Transform* beam = OwnChild(*this, BEAM_NAME))
    if (auto* effect = beam->sceneObject().GetComponent<engine::BeamEffect>()) lifeLeachSpell = effect;
}

bool NecromancerSkills::OnAnimationEvent(const engine::AnimationEvent& e) {
  return CallNamedEvent(*this, e.functionName,
                        {{"ActivateLifeLeachOnCharacter", &NecromancerSkills::ActivateLifeLeachOnCharacter},
                         {"ActivateLifeLeachOnCharacter2", &NecromancerSkills::ActivateLifeLeachOnCharacter2},
                         {"ActivateLifeLeachSpell", &NecromancerSkills::ActivateLifeLeachSpell},
                         {"RaycastLifeLeachSpell", &NecromancerSkills::RaycastLifeLeachSpell}});
}

// ---- Effects tied to animation states ----

bool IsAnimatorInAnyState(const engine::Animator* animator, std::initializer_list<const char*> states) {
  // The state being entered while a transition runs, else the current one.
  const engine::AnimatorStateInfo info =
      animator->IsInTransition(0) ? animator->GetNextAnimatorStateInfo(0) : animator->GetCurrentAnimatorStateInfo(0);
  // The animator must not be null; both callers test it first. Going from Attack2 to an idle
  // state, the list {"Attack2"} already fails when the blend starts, and in the other direction it
  // already matches. Only layer 0 is looked at, and an empty list never matches.
  for (const char* state : states)
    if (info.IsName(state)) return true;
  return false;
}

void HobgoblinScript::Awake() {
  // An animator assigned beforehand is kept; only an empty reference is filled from the same
  // object.
  if (!animator) animator = GetComponent<engine::Animator>();
  if (engine::Transform* heal = OwnChild(*this, HEAL_PARTICLE_NAME)) healParticle = &heal->sceneObject();
  if (engine::Transform* weapon = OwnChild(*this, WEAPON_PARTICLE_NAME)) weaponParticle = &weapon->sceneObject();
}

// Backs up the hide event: if the attack is cut short before that event comes, the weapon effect
// still goes out as soon as the animator leaves Attack2.
void HobgoblinScript::LateUpdate() {
  engine::SceneObject* weapon = weaponParticle.Get();
  const engine::Animator* a = animator.Get();
  // Without an animator the state is unknown, so the effect is left to the events.
  if (weapon && weapon->activeSelf() && a && !IsAnimatorInAnyState(a, {"Attack2"})) weapon->SetActive(false);
}

void HobgoblinScript::ShowHealParticle() { CustomUtils::Activate(healParticle.Get()); }
void HobgoblinScript::HideHealParticle() { CustomUtils::Deactivate(healParticle.Get()); }
void HobgoblinScript::ShowWeaponParticle() { CustomUtils::Activate(weaponParticle.Get()); }
void HobgoblinScript::HideWeapoParticle() { CustomUtils::Deactivate(weaponParticle.Get()); }
void HobgoblinScript::ShakeGround() { CustomCameraShaker::BigStomp(); }

bool HobgoblinScript::OnAnimationEvent(const engine::AnimationEvent& e) {
  // The show and hide events are entries of their own, so the animation decides how long each
  // effect lasts, within the limit LateUpdate sets for the weapon.
  return CallNamedEvent(*this, e.functionName,
                        {{"ShowHealParticle", &HobgoblinScript::ShowHealParticle},
                         {"HideHealParticle", &HobgoblinScript::HideHealParticle},
                         {"ShowWeaponParticle", &HobgoblinScript::ShowWeaponParticle},
                         {"HideWeapoParticle", &HobgoblinScript::HideWeapoParticle},
                         {"ShakeGround", &HobgoblinScript::ShakeGround}});
}

void ManticoraScript::Awake() {
  if (!animator) animator = GetComponent<engine::Animator>();
  if (engine::Transform* tail = OwnChild(*this, TAIL_PARTICLE_NAME)) tailParticle = &tail->sceneObject();
}

void ManticoraScript::LateUpdate() {
  engine::SceneObject* tail = tailParticle.Get();
  const engine::Animator* a = animator.Get();
  // Both halves of the attack are listed, so the tail effect survives the change from Start to End
  // and is hidden only when the animator is in neither.
  if (tail && tail->activeSelf() && a && !IsAnimatorInAnyState(a, {"SpecialAttack1Start", "SpecialAttack1End"}))
    tail->SetActive(false);
}

// Starts the tail effect from the beginning and plans its end after the length of the particle
// system.
void ManticoraScript::ShowTailParticle() {
  // A hide still pending from an earlier show would cut the new effect short. With a duration of
  // 2, shown at 0 and again at 1, the old timer would hide it at 2; cancelled, it is hidden at 3.
  CancelInvoke("HideTailParticle");
  engine::SceneObject* tail = tailParticle.Get();
  if (!tail) return;
  tail->SetActive(true);
  auto* particles = tail->GetComponent<engine::ParticleSystem>();
  // With no particle system there is no duration to go by, so the object stays shown until a hide
  // event or LateUpdate ends it.
  if (!particles) return;
  // Stopping and clearing first makes Play begin from an empty system even when the effect was
  // still running.
  particles->Stop(true);
  particles->Clear(true);
  particles->Play(true);
  // The name is the key that CancelInvoke uses above, so the two strings must stay equal.
  Invoke("HideTailParticle", particles->main.duration, [this] { HideTailParticle(); });
}

// Reached from the timer and from the animation event, whichever comes first; the later call finds
// the object already inactive.
void ManticoraScript::HideTailParticle() { CustomUtils::Deactivate(tailParticle.Get()); }
void ManticoraScript::ShakeGround() { CustomCameraShaker::BigStomp(); }

bool ManticoraScript::OnAnimationEvent(const engine::AnimationEvent& e) {
  return CallNamedEvent(*this, e.functionName,
                        {{"ShowTailParticle", &ManticoraScript::ShowTailParticle},
                         {"HideTailParticle", &ManticoraScript::HideTailParticle},
                         {"ShakeGround", &ManticoraScript::ShakeGround}});
}

// ---- Ent ----

void EntScript::Awake() {
  if (auto* own = GetComponent<EnemyCharacter>()) character = own;
  if (engine::Transform* rock = OwnChild(*this, ROCK_NAME)) throwingRockInHands = &rock->sceneObject();
}

// These two switch only the rock held in the hands; they neither create nor move a thrown one.
void EntScript::ShowThrowingRock() { CustomUtils::Activate(throwingRockInHands.Get()); }
void EntScript::HideThrowingRock() { CustomUtils::Deactivate(throwingRockInHands.Get()); }

}  // namespace game
