// The abilities' shared base and the shot family: projectiles, the shockwave, spells and the nova.
#include <cmath>

#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "characters/CustomController.h"
#include "combat/CustomAttack.h"
#include "combat/CustomAttackTrigger.h"
#include "combat/CustomProjectile.h"
#include "combat/CustomProjectileSpell.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyAbilityComponents.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Time.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "platform/scheduler/Scheduler.h"
#include "world/CustomCameraShaker.h"

namespace game {

namespace {

// Text made up only of spaces, tabs or line ends counts as blank, because the search then finds no
// other character.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// Null for a caster that no enemy AI controls, which callers use to skip enemy-only behaviour.
EnemyAIController* EnemyControllerOf(const CustomCharacter* caster) {
  return caster ? CustomController::EnemyAIOf(caster->controller.Get()) : nullptr;
}

}  // namespace

// ---- Shared base ----

void EnemyAbilityBase::Awake() {
  // The parent found here replaces a character linked beforehand, whereas CompleteLookups only
  // fills a missing one.
  if (auto* own = GetComponentInParent<CustomCharacter>(true)) character = own;
  LinkOwnTriggers();
  CompleteLookups();
}

void EnemyAbilityBase::LinkOwnTriggers() {
  if (!attack || attack->attackTriggers.empty()) return;
  // The template's attack record is shared by every copy: a copy runs its hits through its own
  // triggers, so it takes a record of its own that lists them.
  std::shared_ptr<CustomAttack> own = attack->Clone();
  for (engine::Ref<CustomAttackTrigger>& trigger : own->attackTriggers) {
    const CustomAttackTrigger* linked = trigger.Get();
    // Triggers that already lie beneath this ability are kept as they are.
    if (!linked || linked->transform().IsChildOf(transform())) continue;
    // The counterpart is found by the name of its object. If there is none, the entry becomes null
    // instead of pointing into another creature, so the list can hold empty entries.
    engine::Transform* part = CustomUtils::FindTransform(&transform(), linked->sceneObject().GetName());
    trigger = part ? part->GetComponent<CustomAttackTrigger>() : nullptr;
  }
  attack = std::move(own);
}

// Here lastUsedTime is the cooldown still left, not a point in time. It stops just below zero:
// 0.01 s left and a frame of 0.016 s give -0.006, and then it rests.
void EnemyAbilityBase::Update() {
  if (lastUsedTime >= 0.0f) lastUsedTime -= engine::Time::deltaTime();
}

// Fills only what is missing, so it can be repeated before each use at no risk to values already
// set.
void EnemyAbilityBase::CompleteLookups() {
  if (!character) character = GetComponentInParent<CustomCharacter>(true);
  if (className.empty()) className = DefaultClassName();
}

// Climbs from the point to the root, and a point inside this ability's own tree stays. Otherwise
// the part of the same name is taken; unlike with the triggers, the old link remains when none is
// found.
void EnemyAbilityBase::LinkOwnPoint(engine::Ref<engine::Transform>& point) {
  const engine::Transform* linked = point.Get();
  if (!linked) return;
  for (const engine::Transform* t = linked; t; t = t->parent())
    if (t == &transform()) return;
  if (engine::Transform* own = CustomUtils::FindTransform(&transform(), linked->sceneObject().GetName())) point = own;
}

bool EnemyAbilityBase::OnAnimationEvent(const engine::AnimationEvent& animationEvent) {
  return HandleAnimationEvent(animationEvent.functionName, animationEvent.stringParameter);
}

// The result tells whether the event was known here, which lets a subclass handle its own names
// first and pass on the rest.
bool EnemyAbilityBase::HandleAnimationEvent(const std::string& functionName, const std::string& argument) {
  if (functionName == "ShootProjectile") {
    // The class name may still be unset at this point, so it is completed before it is used as the
    // shot's name.
    CompleteLookups();
    FireShot(className);
  } else if (functionName == "ShootProjectileWithName") {
    FireShot(argument);
  } else if (functionName == "EndShootAction") {
    EndShot();
  } else {
    return false;
  }
  return true;
}

// The common condition behind CanUse and IsCoolingDown. The animation trigger belongs to it
// because shots are fired by animation events.
bool EnemyAbilityBase::IsApplicable() {
  CompleteLookups();
  return isActiveAndEnabled() && character && attack && HasAnimationTrigger();
}

bool EnemyAbilityBase::HasAnimationTrigger(const CustomCharacter* caster, const std::string& triggerName) {
  if (!caster || IsBlank(triggerName)) return false;
  const CharacterModel* model = caster->model.Get();
  const engine::Animator* animator = model ? model->animator.Get() : nullptr;
  // Without an animator controller there are no parameters to search.
  if (!animator || !animator->runtimeAnimatorController()) return false;
  // Both type and name must match: a bool parameter of the same name does not count.
  for (const engine::AnimatorControllerParameter& p : animator->parameters())
    if (p.type == engine::AnimatorControllerParameterType::Trigger && p.name == triggerName) return true;
  return false;
}

bool EnemyAbilityBase::HasAnimationTrigger() const {
  return attack && HasAnimationTrigger(character.Get(), attack->animationTrigger);
}

bool EnemyAbilityBase::IsCasterAlive() const {
  const CustomCharacter* caster = character.Get();
  return caster && caster->isAlive;
}

// Does nothing for a caster without an enemy AI.
void EnemyAbilityBase::HoldCasterFacing() const {
  if (EnemyAIController* ai = EnemyControllerOf(character.Get())) ai->LockSchemeEightFacing();
}

// The character and the attack must be set, which the StartAction methods check first. It starts
// only the animation; the shot follows with an animation event.
void EnemyAbilityBase::BeginCasterAction(bool showRangedWeapon) {
  CustomCharacter* caster = character.Get();
  caster->SetIdle(false);
  HoldCasterFacing();
  CharacterModel* model = caster->model.Get();
  if (model) {
    if (showRangedWeapon)
      model->ShowRangedWeapon();
    else
      model->HideWeapons();
  }
  // Recorded before the animation is triggered, since MayFire later compares usedAttack to decide
  // which ability may fire.
  caster->usedAttack = attack;
  caster->lastUsedSkill = attack->skill;
  caster->rangedAttackStarted = true;
  PlayStartSound(*caster);
  if (model) model->AnimationTrigger(attack->animationTrigger);
}

void EnemyAbilityBase::PlayStartSound(CustomCharacter& caster) {
  if (!attack || IsBlank(attack->soundAtStart)) return;
  // The caster's own audio manager goes first, with the shared one as a fallback. If neither
  // exists, the action goes on silently.
  AudioManager* audio = caster.audioManager.Get();
  if (!audio && AudioManager::IsInstanceSet()) audio = &AudioManager::Instance();
  if (audio) attack->pooledAudioSource = audio->Play(attack->soundAtStart);
}

// Returns null when the template, the spawn point or the caster is missing. The spawn point gives
// only the place; the direction is the caster's forward.
engine::SceneObject* EnemyAbilityBase::Launch(const engine::SceneObject* objectTemplate,
                                              const engine::Transform* spawnPoint) {
  CustomCharacter* caster = character.Get();
  if (!objectTemplate || !spawnPoint || !caster) return nullptr;
  // Locks the facing again at the moment of firing, some time after the start of the action.
  if (CustomCharacter::EnemyOf(caster) && caster->controller) HoldCasterFacing();
  const engine::Vec3 at = spawnPoint->position();
  engine::SceneObject& launched =
      engine::Runtime::Current().Instantiate(*objectTemplate, at, engine::Quat::identity());
  launched.transform().LookAt(at + caster->transform().forward());
  return &launched;
}

// For enemies in scheme 8 combat only. If a wall stands 0.3 units ahead and the muzzle 0.8, the
// shot would otherwise begin on the far side of the wall.
void EnemyAbilityBase::ApplySchemeEightFirstContact(engine::SceneObject& launched, const engine::Transform* spawnPoint) {
  CustomCharacter* caster = character.Get();
  EnemyAIController* ai = EnemyControllerOf(caster);
  if (!ai || !ai->UsesSchemeEightCombat() || !spawnPoint) return;
  // From the caster's own axis at the emitter's height: a wall between body and muzzle is hit.
  const engine::Vec3 origin = CustomUtils::GetSchemeEightEnemyProjectileOrigin(caster, spawnPoint);
  engine::Vec3 impact;
  engine::Collider* contact = CustomUtils::FindSchemeEightInitialProjectileContact(
      caster, &launched, origin, spawnPoint->position(), launched.transform().rotation(), impact, false);
  if (!contact) return;
  // The shot is moved to the impact point first. The collider is then ignored before the contact
  // is applied by hand, so that the same touch is not meant to count twice.
  launched.transform().SetPosition(impact);
  CustomUtils::IgnoreInitialProjectileContact(&launched, contact);
  if (auto* projectile = launched.GetComponent<CustomProjectile>())
    projectile->ApplyInitialContact(contact);
  else if (auto* spell = launched.GetComponent<CustomProjectileSpell>())
    spell->ApplyInitialContact(contact);
}

// ---- Projectiles ----

bool EnemyShootProjectileAction::CanUse() { return IsApplicable() && IsReady(); }

// True only when nothing but the cooldown stands in the way; an ability that is not applicable is
// not reported as cooling down.
bool EnemyShootProjectileAction::IsCoolingDown() { return lastUsedTime > 0.0f && IsApplicable(); }

void EnemyShootProjectileAction::StartAction() {
  CompleteLookups();
  if (!character || !attack || !HasAnimationTrigger()) return;
  BeginCasterAction(true);
}

// Null means that no projectile was made, and the cooldown does not start in that case.
CustomProjectile* EnemyShootProjectileAction::LaunchProjectile() {
  engine::SceneObject* launched = Launch(projectileTemplate.Get(), spawnTransform.Get());
  auto* projectile = launched ? launched->GetComponent<CustomProjectile>() : nullptr;
  if (!projectile) return nullptr;
  // The projectile carries its own copy, so one in flight does not share the ability's record.
  projectile->attack = attack ? attack->Clone() : nullptr;
  projectile->sourceCharacter = character;
  StartRefresh();
  return projectile;
}

void EnemyShootProjectileAction::ShootProjectileWithName(const std::string& name) {
  CompleteLookups();
  // An event meant for another ability carries a different name and is ignored, as is one that
  // arrives after the caster's death.
  if (name != className || !IsCasterAlive()) return;
  CustomProjectile* projectile = LaunchProjectile();
  if (!projectile) return;
  // Speed and expiry are set before the first contact, because that contact may resolve the hit at
  // once.
  AfterCreateProjectile(*projectile);
  ApplySchemeEightFirstContact(projectile->sceneObject(), spawnTransform.Get());
}

void EnemyShootProjectileAction::AfterCreateProjectile(CustomProjectile& projectileObject) {
  projectileObject.expireTimeAfterCollision = 0.0f;
  projectileObject.projectileSpeed = projectileSpeed;
}

void EnemyShootProjectileAction::EndShootAction() {
  CustomCharacter* caster = character.Get();
  if (CharacterModel* model = caster ? caster->model.Get() : nullptr) model->ShowMainWeapon();
}

// ---- Shockwave ----

void EnemyShockwaveAction::Start() {
  className = "EnemyShockwaveAction";
  // A copy of a template still points at the template's zones: take the named ones of its own.
  engine::Ref<engine::Collider>* zones[] = {&forwardCollider1, &forwardCollider2, &forwardCollider3};
  // Looks at direct children only. A zone without a matching child keeps its linked collider.
  for (int zone = 1; zone <= 3; ++zone)
    for (engine::Transform* child : transform().children())
      if (child->sceneObject().GetName() == ZoneName(zone))
        if (auto* collider = child->sceneObject().GetComponent<engine::Collider>()) *zones[zone - 1] = collider;
}

// Adds one event name of its own and leaves all others to the base.
bool EnemyShockwaveAction::HandleAnimationEvent(const std::string& functionName, const std::string& argument) {
  if (functionName == "ShootShockwave") {
    ShootShockwave();
    return true;
  }
  return EnemyAbilityBase::HandleAnimationEvent(functionName, argument);
}

void EnemyShockwaveAction::ShootProjectileWithName(const std::string& name) {
  CompleteLookups();
  if (name != className || !IsCasterAlive()) return;
  // The visual wave keeps the template's own speed and expiry.
  LaunchProjectile();
  CustomCameraShaker::BigStomp();
  if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play("FIRE_EXPLOSION");
  // The list lasts for one wave, so a target struck by the previous wave can be struck again.
  enemiesHit.clear();
  armedZones = 0;
  finalZoneArmed = false;
  // Two sweeps would share armedZones and the hit list, so the earlier one ends before the next
  // begins.
  platform::Scheduler::Kill(sweep_);
  sweep_ = platform::Scheduler::RunBound(Sweep(), character->sceneObject());
  // The zones open 0.1, 0.4 and 0.6 seconds after the shot. At 0.5 seconds, for instance, zones 1
  // and 2 deal damage and zone 3 does not yet.
  Invoke("ArmZone1", 0.1f, [this] {
    CustomCameraShaker::BigStomp();
    if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play("FIRE_SHOOT");
    ArmZone(1);
  });
  Invoke("ArmZone2", 0.4f, [this] {
    CustomCameraShaker::MediumExplosion();
    if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play("FIRE_SHOOT");
    ArmZone(2);
  });
  Invoke("ArmZone3", 0.6f, [this] {
    CustomCameraShaker::TinyHit();
    if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play("FIRE_SHOOT");
    ArmZone(3);
    finalZoneArmed = true;
  });
}

// A number outside 1 to 3 gives null, which DamageZone takes as no hit.
engine::Collider* EnemyShockwaveAction::Zone(int zone) const {
  switch (zone) {
    case 1:
      return forwardCollider1.Get();
    case 2:
      return forwardCollider2.Get();
    case 3:
      return forwardCollider3.Get();
    default:
      return nullptr;
  }
}

// Raising armedZones makes Sweep cover this zone and the lower ones from now on. Destructible
// objects are handled only here, at the moment of arming, and only if the zone struck no
// character.
void EnemyShockwaveAction::ArmZone(int zone) {
  armedZones = zone;
  if (DamageZone(Zone(zone))) return;
  CustomCharacter* caster = character.Get();
  if (CustomController* controller = caster ? caster->controller.Get() : nullptr)
    controller->DamageIfDestructable(Zone(zone), HitEffectType::RED);
}

bool EnemyShockwaveAction::DamageZone(const engine::Collider* zone) {
  CustomCharacter* caster = character.Get();
  if (!zone || !caster || !attack) return false;
  zoneHitBuffer.clear();
  // Sweep asks the same zones frame after frame, so enemiesHit goes along to tell fresh targets
  // from those already struck in this wave.
  CustomUtils::GetCharactersInHitzone(zone, &enemiesHit, zoneHitBuffer);
  bool hit = false;
  for (CustomCharacter* target : zoneHitBuffer) {
    // Checks the object's existence before its life: damage to an earlier target in this loop may
    // have removed a later one from the game.
    if (!engine::IsAlive(target) || !target->isAlive || !CustomUtils::IsCharacterAttackable(caster, target)) continue;
    enemiesHit.push_back(target);
    target->ReceiveDamage(caster, attack.get(), caster->ComboPercentageDamageBonus(), caster->ComboCriticalChanceBonus(),
                          attack->hitType);
    hit = true;
  }
  return hit;
}

// Runs once per frame in two stages: until the last zone is armed, then for WAVE_END_TIME longer,
// so that characters who walk into the wave late are still hit. The caster's death ends either
// stage.
engine::Routine EnemyShockwaveAction::Sweep() {
  auto sweepArmed = [this] {
    // With armedZones at 0 the loop does nothing, so the frames before the first zone opens are
    // harmless.
    for (int zone = 1; zone <= armedZones; ++zone) DamageZone(Zone(zone));
  };
  while (!finalZoneArmed && IsCasterAlive()) {
    sweepArmed();
    co_await engine::NextFrame{};
  }
  float elapsed = 0.0f;
  while (IsCasterAlive() && elapsed < WAVE_END_TIME) {
    sweepArmed();
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
}

// ---- Spells ----

bool EnemyShootSpellAction::CanUse() { return IsApplicable() && IsReady(); }

bool EnemyShootSpellAction::IsCoolingDown() { return lastUsedTime > 0.0f && IsApplicable(); }

void EnemyShootSpellAction::StartAction() {
  CompleteLookups();
  if (!character || !attack || !HasAnimationTrigger()) return;
  BeginCasterAction(false);
  // Without a template MayFire refuses every shot, so no later step would start the cooldown; it
  // has to begin here.
  if (!spellTemplate) StartRefresh();
}

// The nova passes false for the spawn point, because it fires from its markers. The started attack
// is compared by name and not by address, since abilities may hold cloned records.
bool EnemyShootSpellAction::MayFire(const std::string& name, bool needsSpawnPoint) {
  CompleteLookups();
  CustomCharacter* caster = character.Get();
  if (className.empty() || name.empty() || !caster || !attack || (needsSpawnPoint && !spawnTransform)) return false;
  // Only the component whose attack was started fires.
  return caster->usedAttack && caster->usedAttack->name == attack->name && name == className && caster->isAlive &&
         spellTemplate;
}

// Source, attack and speed must be in place before Init runs. The attack is used unchecked here,
// as MayFire has already ensured it.
void EnemyShootSpellAction::InitSpell(CustomProjectileSpell& spell) {
  spell.sourceCharacter = character;
  spell.attack = attack->Clone();
  AfterCreateSpell(spell);
  spell.Init();
}

void EnemyShootSpellAction::ShootProjectileWithName(const std::string& name) {
  if (!MayFire(name, true)) return;
  engine::SceneObject* launched = Launch(spellTemplate.Get(), spawnTransform.Get());
  auto* spell = launched ? launched->GetComponent<CustomProjectileSpell>() : nullptr;
  if (!spell) return;
  InitSpell(*spell);
  StartRefresh();
  // Comes last, so that a spell which strikes at once is already fully initialised.
  ApplySchemeEightFirstContact(*launched, spawnTransform.Get());
}

void EnemyShootSpellAction::AfterCreateSpell(CustomProjectileSpell& spell) { spell.projectileSpeed = projectileSpeed; }

void EnemyShootSpellAction::EndShootAction() {
  CustomCharacter* caster = character.Get();
  CharacterModel* model = caster ? caster->model.Get() : nullptr;
  if (!model) return;
  model->ShowMainWeapon();
  // Takes back the flag that BeginCasterAction set.
  caster->rangedAttackStarted = false;
}

// ---- Nova ----

bool EnemyShootSpellNovaAction::CanUse() {
  if (!EnemyShootSpellAction::CanUse() || !spellTemplate) return false;
  // One marker that still exists is enough; without any, the nova would have no direction to fire
  // in.
  for (const auto& marker : directionMarkers)
    if (marker) return true;
  return false;
}

void EnemyShootSpellNovaAction::ShootProjectileWithName(const std::string& name) {
  if (!MayFire(name, false) || directionMarkers.empty()) return;
  int placed = 0;
  for (const auto& ref : directionMarkers) {
    engine::Transform* marker = ref.Get();
    if (!marker) continue;
    engine::Vec3 direction = marker->forward();
    // The limit is a squared length, equal to 0.001 units. Anything shorter cannot be normalised
    // into a direction, so that marker is skipped.
    if (direction.SqrMagnitude() < 0.000001f) continue;
    direction = direction.Normalized();
    engine::SceneObject& launched =
        engine::Runtime::Current().Instantiate(*spellTemplate, marker->position(), engine::Quat::identity());
    auto* spell = launched.GetComponent<CustomProjectileSpell>();
    if (spell) InitSpell(*spell);
    // Turned after InitSpell, so that the marker's direction is applied last.
    launched.transform().LookAt(launched.transform().position() + direction);
    // Each spell keeps its marker's direction instead of the caster's facing.
    if (spell) spell->SetLaunchDirection(direction);
    ++placed;
  }
  // The whole volley costs one cooldown, however many spells it holds. If every marker was missing
  // or skipped, none starts.
  if (placed > 0) StartRefresh();
}

}  // namespace game
