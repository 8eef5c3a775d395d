/*
 * Runs a shot from draw to put-down as routines that share a few fields. StartDraw clones the
 * hero's attack into `attack`, and the cast-time hold, the power hold and the release all work
 * from that clone. HoldingBow adds the energy it drains to the controller's energyUsed; Release
 * turns that sum into a damage bonus, and the next StartDraw sets it back to zero. The input event
 * raises holdCancelled, which ends the drain and lets the next draw charge again. Launching,
 * sounds and the model and camera moves come from the subclass through virtual hooks.
 */
#include "combat/ShootRangedAction.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "combat/AttackUtils.h"
#include "combat/ProjectileFlight.h"
#include "combat/RangerCharacter.h"
#include "combat/RangerSkills.h"
#include "dungeon/LevelManager.h"
#include "engine/Engine.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "items/PlayerEquipment.h"
#include "platform/scheduler/Scheduler.h"
#include "player/PlayerController.h"
#include "session/GameManager.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "types/CustomConstants.h"
#include "world/AbstractDestructable.h"
#include "world/CustomCameraShaker.h"
#include "world/ProtectCameraFromWallClip.h"
#include "world/TipManager.h"

namespace game {

namespace {

void PlayAtHero(PlayerCharacter* hero, const char* sound) {
  if (!hero) return;
  if (AudioManager* audio = AudioManager::InstanceIfSet()) audio->Play(sound, &hero->transform());
}
}  // namespace

// ---- Lifecycle ----

void ShootRangedAction::Start() {
  // A reference that is already set is kept; the lookup only fills an empty one.
  if (!player) player = CharacterManager::GetPlayerCharacter();
  PlayerCharacter* hero = player.Get();
  // The shift aside moves the model's own object: never the hero's, whose model sits on it, or
  // the hero would leave its cell.
  if (!characterModel && hero && hero->model && &hero->model->sceneObject() != &hero->sceneObject())
    characterModel = &hero->model->sceneObject();
  if (engine::SceneObject* camera = thirdPersonCamera.Get()) {
    // The guard may zoom no further than the distance StartDraw aims for. Without a guard on the
    // camera, ZoomCameraRoutine still moves the camera itself at its end.
    protectCameraScript = camera->GetComponent<ProtectCameraFromWallClip>();
    if (ProtectCameraFromWallClip* guard = protectCameraScript.Get()) guard->maxZoomDistance = zoomCamera;
  }
  tutorialFloor = LevelManager::IsStartLevel();
}

void ShootRangedAction::OnEnable() {
  if (!player) player = CharacterManager::GetPlayerCharacter();
  // Dropping the old handler first keeps a repeated enable from registering two, and moves the
  // subscription over if the hero now has another controller.
  Unsubscribe();
  if (PlayerController* controller = HeroController()) {
    subscribed_ = controller;
    pressToken_ = controller->OnRangedAttackPressChanged.Add(
        [this](PlayerController* sender) { OnRangedAttackPressChanged(sender); }, this);
  }
}

void ShootRangedAction::OnDisable() {
  // A routine that is stopped from outside never reaches the reset at its end. Left true, the flag
  // would keep BeginAutoTargetRotation from starting a new one.
  autoTargetRotationRoutineStarted = false;
  Unsubscribe();
}

// The handler is removed from the controller it was added to, even if the hero's controller has
// changed since. Both fields are cleared, so a second call does nothing.
void ShootRangedAction::Unsubscribe() {
  if (PlayerController* controller = subscribed_.Get()) controller->OnRangedAttackPressChanged.Remove(pressToken_);
  subscribed_ = nullptr;
  pressToken_ = 0;
}

void ShootRangedAction::OnRangedAttackPressChanged(PlayerController* /*sender*/) {
  // A new press does not clear the flag; only StartDraw does. Letting go and pressing again
  // between two drain steps therefore still ends the hold.
  if (!RangedInputHeld()) holdCancelled = true;
}

// ---- Queries ----

Energy* ShootRangedAction::HeroEnergy() const {
  PlayerCharacter* hero = player.Get();
  CharacterStats* stats = hero ? hero->Stats() : nullptr;
  return stats ? stats->EnergyStat() : nullptr;
}

PlayerController* ShootRangedAction::HeroController() const {
  PlayerCharacter* hero = player.Get();
  return hero ? hero->Controller() : nullptr;
}

bool ShootRangedAction::FreeMovement() const { return CustomUtils::IsFreeMovement(player.Get()); }

bool ShootRangedAction::RangedInputHeld() const {
  PlayerController* controller = HeroController();
  PlayerControls* controls = controller ? controller->controls.Get() : nullptr;
  return controls && controls->rangedAttackActionPressed;
}

bool ShootRangedAction::CanShoot() const {
  const PlayerCharacter* hero = player.Get();
  // Without a drawn attack the answer is true, yet nothing is launched, because Release launches
  // only when `attack` is set.
  if (!attack || !hero) return true;
  const bool unarmed = !hero->equipment || !hero->equipment->GetRangedWeapon();
  return !(attack->skill == Skill::RANGER__LIGHTNING_ARROW && hero->movementStarted && unarmed);
}

// Rapid fire shares the basic arrow. A null result means that the draw shows nothing in hand for
// that skill.
engine::SceneObject* ShootRangedAction::ArrowOfSkill(Skill skill) const {
  switch (skill) {
    case Skill::BASIC_ATTACK:
    case Skill::RANGER__RAPID_FIRE:
      return basicArrow.Get();
    case Skill::RANGER__EXPLOSIVE_SHOT:
      return fireArrow.Get();
    case Skill::RANGER__LIGHTNING_ARROW:
      return lightningArrow.Get();
    case Skill::RANGER__FREEZING_SHOT:
      return frostArrow.Get();
    default:
      return nullptr;
  }
}

// ---- Turning toward the automatic target ----

void ShootRangedAction::BeginAutoTargetRotation() {
  if (!player) player = CharacterManager::GetPlayerCharacter();
  PlayerCharacter* hero = player.Get();
  if (!hero || !FreeMovement() || !hero->rangedAttackStarted) return;
  CustomUtils::RefreshCameraCenteredBowTarget(hero, true);
  // A second routine would turn the hero twice in each frame, so a repeated call stops here after
  // refreshing the target above.
  if (autoTargetRotationRoutineStarted) return;
  autoTargetRotationRoutineStarted = true;
  platform::Scheduler::RunBound(RotateTowardsAutoTargetDuringRangedAttack(), sceneObject());
}

// Runs once a frame until the hero is gone, dead or no longer in a ranged attack. A pause or a
// locked lightning line only skips the turning; the routine stays alive and resumes afterwards.
engine::Routine ShootRangedAction::RotateTowardsAutoTargetDuringRangedAttack() {
  for (;;) {
    PlayerCharacter* hero = player.Get();
    if (!hero || !hero->isAlive || !hero->rangedAttackStarted) break;
    if (!GameManager::IsGamePaused() && !LocksLightningLine()) {
      // The free-movement target is kept up to date while the hero turns to face it, by at
      // most 720 degrees a second.
      CustomUtils::UpdateCameraCenteredBowTarget(hero);
      if (PlayerController* controller = HeroController()) {
        // The target is cast to a component to reach its transform. With no target the controller
        // is still called, with null. In a frame of 1/60 second the allowed turn is 720 / 60 = 12
        // degrees.
        auto* target = dynamic_cast<engine::Component*>(hero->targetCharacter.Get());
        controller->FaceSchemeEightRangedAim(
            target ? &target->transform() : nullptr,
            engine::Time::deltaTime() * CustomConstants::RANGED_AUTO_TURN_DEGREES_PER_SECOND);
      }
    }
    co_await platform::Scheduler::WaitForOneFrame();
  }
  autoTargetRotationRoutineStarted = false;
}

// ---- The draw ----

void ShootRangedAction::StartDraw() {
  OnDrawStart();
  // The power shot becomes available again only if the input was released since the last draw.
  // While the button stays down over several draws, powerShotPerformed stays set and HoldingBow
  // leaves early, so one press charges at most one power shot.
  if (holdCancelled) {
    powerShotPerformed = false;
    holdCancelled = false;
  }
  PlayerController* controller = HeroController();
  // This has to come before the hold can add to it: a leftover sum would give this shot the
  // previous shot's power bonus.
  if (controller) controller->energyUsed = 0;
  PlayerCharacter* hero = player.Get();
  // A draw without a current attack shoots nothing: the previous draw's copy must not stay.
  attack = hero && hero->usedAttack ? hero->usedAttack->Clone() : nullptr;
  if (attack) {
    if (engine::SceneObject* arrow = ArrowOfSkill(attack->skill)) arrow->SetActive(true);
    // Only the basic attack can charge. For other skills energyUsed stays 0, unless other code
    // changes it.
    if (attack->skill == Skill::BASIC_ATTACK) platform::Scheduler::RunBound(HoldingBow(), sceneObject());
    CastTimeHoldBow(attack->castTime);
  }
  // An empty reference counts as not shown, so BowCharged is called only when at least one of
  // these four objects is really active.
  const auto shown = [](const engine::Ref<engine::SceneObject>& o) { return o.Get() && o->activeSelf(); };
  if (CustomConstants::BOW_CHARGED_SET_AT_DRAW_START && controller && hero && hero->rangedAttackStarted &&
      (shown(basicArrow) || shown(fireArrow) || shown(lightningArrow) || shown(frostArrow)))
    controller->BowCharged();
  ShiftModelAtDraw();
  float d = 0.0f;
  // This is the distance that brings the camera's local z to -zoomCamera. With z at -3 and
  // zoomCamera at 0.9, d is 3 - 0.9 = 2.1, and -3 + 2.1 = -0.9. A camera already closer, say at
  // -0.5, gives -0.4, which the next line turns into 0 so that it is never pushed back.
  if (engine::SceneObject* camera = thirdPersonCamera.Get()) d = -camera->transform().localPosition().z - zoomCamera;
  if (d < 0.01f) d = 0.0f;
  lastZoomIn = d;
  ZoomAtDraw(d);
}

bool ShootRangedAction::OnAnimationEvent(const engine::AnimationEvent& animationEvent) {
  // The subclass sees every event but this one, and its return value tells the caller whether the
  // event was handled.
  if (animationEvent.functionName != "ShowBasicArrow") return OnOwnAnimationEvent(animationEvent.functionName);
  ShowBasicArrow();
  return true;
}

void ShootRangedAction::ShowBasicArrow() {
  if (engine::SceneObject* arrow = basicArrow.Get()) arrow->SetActive(true);
}

void ShootRangedAction::HideAllArrows() {
  // The list includes comboArrow and confusionArrow, which ArrowOfSkill never returns. Empty
  // references are passed on as null, so each HideInHand must accept null.
  for (const auto* ref : {&basicArrow, &comboArrow, &fireArrow, &lightningArrow, &frostArrow, &confusionArrow})
    HideInHand(ref->Get());
}

void ShootRangedAction::CastTimeHoldBow(float castTime) {
  if (castTime <= 0.0f || !attack) return;
  // The lightning flag is worked out now and passed by value, so the routine does not depend on
  // `attack`, which the next draw replaces.
  platform::Scheduler::RunBound(CastTimeRoutine(castTime, attack->skill == Skill::RANGER__LIGHTNING_ARROW),
                                sceneObject());
}

engine::Routine ShootRangedAction::CastTimeRoutine(float castTime, bool lightning) {
  if (castTime <= 0.0f) co_return;
  PlayerCharacter* hero = player.Get();
  // The model is held as a Ref and tested again after the wait, because it may be gone by then.
  engine::Ref<CharacterModel> model = hero ? hero->model.Get() : nullptr;
  if (model) model->AnimationStart(model->A__RANGED_ATTACK_HOLD);
  co_await platform::Scheduler::WaitForSeconds(castTime);
  // The lightning draw lets one more frame pass before the release.
  if (lightning) co_await platform::Scheduler::WaitForOneFrame();
  if (model) model->AnimationEnd(model->A__RANGED_ATTACK_HOLD);
}

// Waits out the first delay, decides whether this press may charge, then drains energy step by
// step until release, an empty pool or the limit. Hero, controller and energy are looked up after
// the wait, since they may have changed during it.
engine::Routine ShootRangedAction::HoldingBow() {
  co_await platform::Scheduler::WaitForSeconds(FirstHoldWait());
  PlayerCharacter* hero = player.Get();
  engine::Ref<CharacterModel> model = hero ? hero->model.Get() : nullptr;
  PlayerController* controller = HeroController();
  Energy* energy = HeroEnergy();
  const auto endHold = [&model] {
    if (model) model->AnimationEnd(model->A__RANGED_ATTACK_HOLD);
  };
  if (RangedInputHeld() && model && attack && attack->skill == Skill::BASIC_ATTACK)
    model->AnimationStart(model->A__RANGED_ATTACK_HOLD);
  // The step size is read once and stays the same for the whole hold, while energy and controller
  // are looked up again at each step.
  const std::int32_t speed = energy ? DrainStep(*energy) : 0;
  // A short press, a charge already spent on this press or less than one point of energy leaves
  // energyUsed at 0, so the shot goes out as an ordinary one. The hold animation may have just
  // been started above and has to be ended here.
  if (holdCancelled || !RangedInputHeld() || powerShotPerformed || !energy || energy->CurrentEnergy() < 1 ||
      !controller) {
    endHold();
    co_return;
  }
  if (tutorialFloor && TipManager::IsInstanceSet())
    if (TipManager::Tip* tip = TipManager::Instance().GetTip(TipId::TUTORIAL__LEARN_POWER_SHOT);
        tip && tip->shown && !tip->completed)
      tip->CompleteTip();
  PlayAtHero(hero, HoldSound());
  // Regeneration would refill the pool while the loop drains it.
  energy->regenerationEnabled = false;
  powerShotPerformed = true;
  controller->OnSchemeEightPowerShotStarted();
  holdShake_ = CustomCameraShaker::StartShake(magnitude, roughness, fadeInTime);
  const std::int32_t limit = Energy::POWER_ATTACK_ENERGY_LIMIT;
  while (!holdCancelled && RangedInputHeld()) {
    energy = HeroEnergy();
    controller = HeroController();
    if (!energy || !controller || energy->CurrentEnergy() <= 0 || controller->energyUsed >= limit) break;
    if (AutoTargetsWhileHolding())
      if (PlayerCharacter* holder = player.Get()) CustomUtils::AutoTargetEnemyInCameraCenter(holder, false);
    // The last step takes just what is left. If the limit were 50, with 45 used, 20 energy left
    // and a speed of 10, required is min(5, 20) = 5; speed is not below it, so 5 is taken instead
    // of 10 and the loop ends.
    const std::int32_t required = std::min(limit - controller->energyUsed, energy->CurrentEnergy());
    if (speed < required) {
      if (!energy->HasEnoughEnergy(speed)) break;
      // Only energy that was really taken is counted, so the damage bonus matches what the hero
      // paid.
      if (energy->UseEnergy(speed)) controller->energyUsed += speed;
      co_await platform::Scheduler::WaitForSeconds(kDrainInterval);
      continue;
    }
    if (energy->HasEnoughEnergy(required) && energy->UseEnergy(required)) controller->energyUsed += required;
    break;
  }
  // All exits from the loop lead here, so the shake and the hold animation end together.
  CustomCameraShaker::StopShake(holdShake_);
  holdShake_ = {};
  endHold();
}

// ---- Camera and model ----

engine::Routine ShootRangedAction::ZoomCameraRoutine(float distance, float move, float duration) {
  engine::SceneObject* camera = thirdPersonCamera.Get();
  if (!camera) co_return;
  const engine::Vec3 from = camera->transform().localPosition();
  const engine::Vec3 to = from + engine::Vec3{move, 0, distance};
  for (float elapsed = 0.0f; elapsed < duration; elapsed += engine::Time::deltaTime()) {
    ProtectCameraFromWallClip* guard = protectCameraScript.Get();
    // During the move only the guard's zoomDistance changes, as a positive distance; the
    // transform, sideways move included, is set at the end. From z -3 with distance 2.1, halfway
    // gives |-3 + 1.05| = 1.95, and the end gives 0.9.
    const float zoom = std::fabs(from.z + engine::Mathf::Clamp01(elapsed / duration) * (to.z - from.z));
    if (guard) guard->zoomDistance = zoom;
    co_await platform::Scheduler::WaitForOneFrame();
    if (!thirdPersonCamera) co_return;
    // The put-down came first and reset the zoom: the camera stays where the guard puts it back.
    if (guard && guard == protectCameraScript.Get() && guard->zoomDistance != zoom) co_return;
  }
  if (ProtectCameraFromWallClip* guard = protectCameraScript.Get()) guard->zoomDistance = std::fabs(to.z);
  thirdPersonCamera->transform().SetLocalPosition(to);
}

// Static and given its own Ref, so it can run on after the action is gone. Only x is blended: y
// and z keep the values they had at the start.
engine::Routine ShootRangedAction::MoveModelRoutine(engine::Ref<engine::SceneObject> model, float targetX,
                                                    float duration) {
  if (!model) co_return;
  const engine::Vec3 from = model->transform().localPosition();
  const engine::Vec3 to{targetX, from.y, from.z};
  for (float elapsed = 0.0f; elapsed < duration; elapsed += engine::Time::deltaTime()) {
    model->transform().SetLocalPosition(from + (to - from) * engine::Mathf::Clamp01(elapsed / duration));
    co_await platform::Scheduler::WaitForOneFrame();
    if (!model) co_return;
  }
  // The loop stops before the fraction is certain to have reached 1, so the exact target is set
  // here. A duration of zero skips the loop and lands here at once.
  model->transform().SetLocalPosition(to);
}

// ---- The release ----

engine::Vec3 ShootRangedAction::ShotDirection(std::optional<engine::Vec3> untargetedAim) const {
  // A given aim is returned without normalising. The wand multiplies the result by its projectile
  // speed, so the length of the aim would scale the launch force.
  if (untargetedAim) return *untargetedAim;
  // The firing transform's forward: the free-movement aim at the hero's target and its long-range
  // spread come with scheme eight's targeting.
  return transform().forward();
}

void ShootRangedAction::Release() {
  // Free movement's untargeted aim comes with scheme eight's targeting; without it there is none.
  const std::optional<engine::Vec3> untargetedAim;
  PlayerCharacter* hero = player.Get();
  PlayerController* controller = HeroController();
  const std::int32_t energyUsed = controller ? controller->energyUsed : 0;
  const Skill skill = attack ? attack->skill : Skill::NONE;
  if (attack && skill != Skill::RANGER__LIGHTNING_ARROW) {
    // Rapid fire counts as a power shot for shake and sound even though it drains no energy.
    // Lightning gets neither here.
    const bool power = energyUsed > 0 || skill == Skill::RANGER__RAPID_FIRE;
    if (power) CustomCameraShaker::MediumHit();
    PlayAtHero(hero, ReleaseSound(power));
  }
  const AttackDamageType weaponType = hero ? hero->GetRangedWeaponDamageType() : AttackDamageType::PHYSICAL;
  if (attack) switch (skill) {
      case Skill::BASIC_ATTACK:
        LaunchCopy(basicArrow.Get(), AttackUtils::CalculatePowerAttackBonusPercentage(energyUsed), weaponType,
                   untargetedAim);
        break;
      case Skill::RANGER__EXPLOSIVE_SHOT:
        LaunchCopy(fireArrow.Get(), 0, AttackDamageType::FIRE, untargetedAim);
        break;
      case Skill::RANGER__LIGHTNING_ARROW:
        LaunchLightning(lightningArrow.Get(), AttackDamageType::LIGHTNING, untargetedAim);
        break;
      case Skill::RANGER__FREEZING_SHOT:
        LaunchCopy(frostArrow.Get(), 0, AttackDamageType::WATER, untargetedAim);
        break;
      case Skill::RANGER__RAPID_FIRE: {
        const auto* rapid = PlayerSkills::HeroSkillAs<RapidFireSkill>(hero, Skill::RANGER__RAPID_FIRE);
        // Turns a total percentage into a bonus over 100: a skill at 130 gives +30, one at 80
        // gives -20. Without the skill the bonus is 0.
        LaunchCopy(basicArrow.Get(), rapid ? rapid->DamagePercentage() - 100 : 0, weaponType, untargetedAim);
        break;
      }
      default:
        break;
    }
  // This comes last because the launches work from the in-hand objects. It also runs without an
  // attack, so nothing stays in hand.
  HideAllArrows();
}

engine::Rigidbody& ShootRangedAction::AddFlightBody(engine::SceneObject& copy, bool useGravity) const {
  auto& body = copy.AddComponent<engine::Rigidbody>();
  body.SetMass(static_cast<float>(arrowMass));
  body.SetUseGravity(useGravity);
  // Continuous detection keeps a fast projectile from passing through a thin collider between two
  // physics steps.
  body.SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
  return body;
}

void ShootRangedAction::EnableBoxCollider(engine::SceneObject* arrow) {
  if (!arrow) return;
  // Colliders on inactive children are enabled too. Collisions with the hero's side are switched
  // off right after, before the caller applies any force.
  for (engine::BoxCollider* box : arrow->GetComponentsInChildren<engine::BoxCollider>(true)) box->SetEnabled(true);
  CustomUtils::IgnoreFriendlyCollisions(arrow, player.Get());
}

void ShootRangedAction::OnDestructableHit(engine::Collider* collider) {
  if (CustomDestructable* d = CustomUtils::GetDestructable(collider))
    d->Damage(&transform(), player.Get(), HitEffectType::YELLOW);
}

// ---- The put-down ----

void ShootRangedAction::StartPutDown() {
  PlayerCharacter* hero = player.Get();
  if (CharacterModel* model = hero ? hero->model.Get() : nullptr) model->AnimationTrigger(model->A__RANGED_ATTACK_END);
  ShiftModelBack();
  // Writing 0 also stops a ZoomCameraRoutine still under way: after its frame wait it finds a
  // value other than the one it stored, and quits without moving the camera.
  if (ProtectCameraFromWallClip* guard = protectCameraScript.Get(); guard && ResetsZoomAtPutDown())
    guard->zoomDistance = 0.0f;
}

}  // namespace game
