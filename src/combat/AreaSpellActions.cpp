/*
 * Works out who is struck by three spells and how hard, finding victims by ray, grid cell or
 * collider zone. The thorns action stores a target in StartAction, and ShootProjectile later puts
 * an effect on it whose routine roots and bleeds it. The shield burst is set off by the shield's
 * depletion event and scales with the damage the shield soaked, a total it then zeroes. The
 * shockwave arms three zones by timer while a routine retests the armed ones each frame; both
 * record their victims in enemiesHit, and a new wave has to clear that list first.
 */
#include "combat/AreaSpellActions.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomAttack.h"
#include "combat/CustomEffect.h"
#include "combat/EffectDrawing.h"
#include "combat/MageSkills.h"
#include "combat/WardenSkills.h"
#include "dungeon/DataModel.h"
#include "engine/Engine.h"
#include "enemies/EnemyCharacter.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "platform/scheduler/Scheduler.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "stats/Absorb.h"
#include "stats/CharacterStats.h"
#include "stats/StatEventArgs.h"
#include "stats/StatMath.h"
#include "types/CustomConstants.h"
#include "ui/screens/GuiManager.h"
#include "world/CustomCameraShaker.h"

namespace game {

namespace {

// A null character or one without stats rolls 0, so callers can multiply the result without a
// check of their own. The thorns and the shield burst ask for ranged damage, the shockwave for
// melee.
std::int32_t Roll(CustomCharacter* character, bool ranged) {
  CharacterStats* stats = character ? character->Stats() : nullptr;
  if (!stats) return 0;
  return ranged ? stats->RangedDamage() : stats->MeleeDamage();
}

void PlaySound(const std::string& name) {
  if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play(name);
}

void PlayAtCharacter(CustomCharacter* character, const std::string& name) {
  if (CustomController* controller = character ? character->controller.Get() : nullptr) controller->Play(name);
}

}  // namespace

// ---- Grasp of Thorns ----

void GraspOfThornsEffect::OnEnable() { effect_drawing::Mark(sceneObject(), effect_drawing::kThorns, 0.7f); }

// Accepts a living enemy or hero that is not yet rooted, and a hero only while not blocking.
// Everything else removes the thorns object at once, so a refused hit leaves no thorns standing
// and an already rooted target gets no second bleed from here.
void GraspOfThornsEffect::DoEffectOnHit(CustomCharacter* target) {
  const bool hero = CustomCharacter::HeroOf(target) != nullptr;
  if (!target || target->rooted || !target->isAlive || (!CustomCharacter::EnemyOf(target) && !hero) ||
      (hero && target->blocking) || !attack) {
    CustomUtils::DestroyAndNullObject(&sceneObject());
    return;
  }
  engine::Log::Info("GRASP OF THORNS COURUTINE");
  platform::Scheduler::RunBound(Grasp(target, attack->duration), sceneObject(), platform::Segment::Update);
}

// Keeps the thorns on the target for as long as root and bleeding were asked to last, then removes
// them. It relies on DoEffectOnHit having checked target and attack.
engine::Routine GraspOfThornsEffect::Grasp(CustomCharacter* target, float duration) {
  // The target can be destroyed between two frames, so the checks after a wait go through this
  // reference; the raw pointer is used only before the first wait.
  const engine::Ref<CustomCharacter> held = target;
  auto root = std::make_shared<RootDurationDebuff>(target, duration);
  root->ApplyEffect();
  CustomCharacter* source = sourceCharacter.Get();
  // The fraction is cut off: a roll of 37 at 150 percent gives 55.5, so 55 is passed on.
  const float amount = static_cast<float>(
      TruncToInt(static_cast<float>(Roll(source, true)) * static_cast<float>(attack->damagePercentage) / 100.0f));
  auto bleeding = std::make_shared<DamageOverTimeEffect>(CustomEffect::InterfaceIcon(&GuiManager::bleedingDamage),
                                                         source, target, amount, 0, 0, duration, false,
                                                         attack->attackDamageType, attack->canCrit);
  bleeding->ApplyEffect();
  transform().SetPosition(target->transform().position());
  // Parenting to the target's root makes the thorns move along with it.
  transform().SetParent(&target->transform().root());
  float elapsed = 0.0f;
  // Ends early when the target dies or is destroyed, so the thorns do not wait out the full
  // duration on a corpse.
  while (elapsed < duration && held && held->isAlive) {
    elapsed += engine::Time::deltaTime();
    co_await platform::Scheduler::WaitForOneFrame();
  }
  // A target that died in the thorns has its flag cleared here; a survivor's flag is left alone by
  // this routine.
  if (held && !held->isAlive) held->rooted = false;
  CustomUtils::DestroyAndNullObject(&sceneObject());
}

// The target found here is kept for ShootProjectile, which does not search again.
bool GraspOfThornsAction::StartAction() {
  targetCharacter = GetTargetAttackableCharacter();
  if (targetCharacter) return TriggerAttackAction::StartAction();
  // Lowers the flag that matches this action's kind, so a refused cast does not leave the
  // character marked as attacking.
  if (CustomCharacter* c = character.Get()) (ranged ? c->rangedAttackStarted : c->attackStarted) = false;
  return false;
}

void GraspOfThornsAction::ShootProjectile() {
  CustomCharacter* target = targetCharacter.Get();
  // The target may have died or vanished between the start of the cast and this moment; the cast
  // is then cancelled instead of aimed anew.
  if (!target || !target->isAlive) {
    if (CustomSkill* s = skill.Get()) s->CancelCast();
    return;
  }
  CreateGraspOfThornsEffect(target);
  PlayAtCharacter(character.Get(), "GRASP_OF_THORNS");
  CustomCameraShaker::MediumExplosion();
}

// Returns null without a template, an enemy or an effect component. A returned effect may already
// have had its object destroyed, because DoEffectOnHit can refuse the enemy.
GraspOfThornsEffect* GraspOfThornsAction::CreateGraspOfThornsEffect(CustomCharacter* enemy) {
  if (!projectileTemplate || !enemy) return nullptr;
  engine::SceneObject& thorns =
      engine::Runtime::Current().Instantiate(*projectileTemplate, enemy->transform().position(), engine::Quat{});
  auto* effect = thorns.GetComponentInChildren<GraspOfThornsEffect>(true);
  if (!effect) return nullptr;
  effect->sourceCharacter = character.Get();
  // The caster's adjustments go into a clone, so they stay with this one cast. Source and attack
  // must be set before DoEffectOnHit, which rejects an effect without an attack.
  effect->attack = attack ? attack->Clone() : std::make_shared<CustomAttack>();
  if (CustomCharacter* caster = character.Get()) caster->PrepareGraspOfThornsAttack(*effect->attack, skill.Get());
  effect->DoEffectOnHit(enemy);
  return effect;
}

// A hero in free movement gets the camera target or nothing. Everyone else gets the first
// attackable character along the ray, and failing that the closest visible enemy.
CustomCharacter* GraspOfThornsAction::GetTargetAttackableCharacter() {
  CustomCharacter* caster = character.Get();
  if (auto* hero = CustomCharacter::HeroOf(caster); hero && CustomUtils::IsFreeMovement(hero))
    return GetSchemeEightCameraTarget(hero);
  CustomCharacter* found = nullptr;
  if (engine::Transform* spawn = spawnTransform.Get()) {
    CustomUtils::RaycastHitBuffer hits = CustomUtils::RentRaycastHits();
    const int count = CustomUtils::RaycastSorted(spawn->position(), spawn->forward(), RaycastDistance,
                                                 CustomUtils::GetDungeonOrCharacterMask(), hits,
                                                 engine::QueryTriggerInteraction::Collide);
    for (int i = 0; i < count && !found; ++i) {
      engine::Collider* collider = hits[static_cast<std::size_t>(i)].collider.Get();
      // Hits come sorted by distance, so level geometry met first hides whatever stands behind it.
      // Characters that cannot be attacked do not stop the search.
      if (CustomUtils::HitEnvironment(collider)) break;
      CustomCharacter* c = CustomUtils::GetTargetCharacter(caster, collider);
      if (CustomUtils::IsCharacterAttackable(caster, c)) found = c;
    }
    // The loop is left by break or by its condition, not by return, so the rented buffer gets back
    // here on every path.
    CustomUtils::ReturnRaycastHits(std::move(hits));
  }
  if (found) return found;
  if (!CharacterManager::IsInstanceSet() || !caster) return nullptr;
  EnemyCharacter* closest = CharacterManager::Instance().GetClosestVisibleEnemy(caster, true);
  return CustomUtils::IsCharacterAttackable(caster, closest) ? closest : nullptr;
}

// The hero's current target when it is a living hostile enemy in sight within 40 units; the
// skill-target refresh of free movement is the targeting's own and is not run here.
CustomCharacter* GraspOfThornsAction::GetSchemeEightCameraTarget(PlayerCharacter* player) {
  if (!player) return nullptr;
  if (PlayerController* controller = player->Controller())
    if (PlayerControls* controls = controller->controls.Get()) controls->HasExplicitSchemeEightTarget();
  auto* enemy = CustomCharacter::EnemyOf(player->targetCharacter.Get());
  if (!enemy || !enemy->isAlive || enemy->friendly) return nullptr;
  const engine::Vec3 offset = enemy->transform().position() - player->transform().position();
  if (offset.Magnitude() > SchemeEightTargetRange) return nullptr;
  return CustomUtils::CanSeeEnemy(player, enemy, SchemeEightTargetRange) ? enemy : nullptr;
}

// ---- Shield Explosion ----

void ShieldExplosionAction::OnEnable() {
  CustomCharacter* c = character.Get();
  CharacterStats* stats = c ? c->Stats() : nullptr;
  Absorb* shield = stats ? stats->AbsorbStat() : nullptr;
  if (!shield) return;
  // Remembered so that OnDisable unsubscribes from these same stats, even if the character
  // reference has changed by then.
  subscribedStats_ = stats;
  // The handler captures this action, so it has to be removed before the action goes away;
  // OnDisable does that with the token.
  subscription_ = shield->OnAbsorbDepleted.Add(
      [this](Absorb* sender, const AbsorbDepletedEventArgs& args) { OnAbsorbDepleted(sender, args); });
}

void ShieldExplosionAction::OnDisable() {
  if (CharacterStats* stats = subscribedStats_.Get())
    if (Absorb* shield = stats->AbsorbStat()) shield->OnAbsorbDepleted.Remove(subscription_);
  subscribedStats_ = nullptr;
  subscription_ = 0;
}

void ShieldExplosionAction::OnAbsorbDepleted(Absorb* /*sender*/, const AbsorbDepletedEventArgs& args) {
  CustomSkill* s = skill.Get();
  // A shield that runs out without having absorbed anything since its last regeneration sets off
  // no burst.
  if (s && s->IsLearned() && args.AbsorbAmountRemovedSinceLastRegenerate > 0) ShootProjectile();
}

// Shake, sound and the visual come first and need no caster; without a caster or a shield only
// those happen.
void ShieldExplosionAction::ShootProjectile() {
  CustomCameraShaker::BigExplosion();
  PlaySound("ENERGY_SHIELD_EXPLODE");
  CustomCharacter* caster = character.Get();
  if (projectileTemplate && spawnTransform) {
    const engine::Vec3 euler = spawnTransform->eulerAngles();
    // The yaw is dropped, so the burst looks the same whichever way the caster faces.
    engine::Runtime::Current().Instantiate(*projectileTemplate, spawnTransform->position(),
                                           engine::Quat::Euler(euler.x, 0.0f, euler.z));
  }
  CharacterStats* stats = caster ? caster->Stats() : nullptr;
  Absorb* shield = stats ? stats->AbsorbStat() : nullptr;
  if (!caster || !shield) return;
  const auto* explosion = dynamic_cast<const ShieldExplosionSkill*>(skill.Get());
  const float percentage = explosion ? static_cast<float>(explosion->DamagePercentage()) : 0.0f;
  const float removed = static_cast<float>(shield->absorbAmountRemovedSinceLastRegenerate);
  // The percentage is truncated before the roll is applied: a modifier of 0.5 and a percentage of
  // 125 give 62.5, cut to 62, and a roll of 50 then yields 31. The flat bonus for the removed
  // absorb is added on top. The roll is made once, so every victim is dealt the same amount.
  const float amount =
      static_cast<float>(TruncToInt(shield->RemovedAbsorbPercentModifier() * percentage)) / 100.0f *
          static_cast<float>(Roll(caster, true)) +
      ShieldExplosionSkill::DamageBonusPercentageModifier * removed;
  auto* hero = CustomCharacter::HeroOf(caster);
  if (hero && CustomUtils::IsFreeMovement(hero)) {
    const engine::Transform& t = hero->transform();
    const engine::Vec3 f = t.forward() * 2.0f;
    const engine::Vec3 r = t.right() * 2.0f;
    // The hero's own spot and eight spots around it, 2 units ahead, behind and to the sides,
    // turned with the hero.
    const engine::Vec3 offsets[] = {{}, f, f - r, f + r, f * -1.0f, f * -1.0f - r, f * -1.0f + r, r * -1.0f, r};
    std::vector<CustomCharacter*> hit;
    for (const engine::Vec3& offset : offsets) {
      CustomCharacter* target = CustomUtils::GetSchemeEightCharacterInFootprint(
          hero, t.position() + offset, t.rotation(), engine::Vec2{1.0f, 1.0f}, nullptr);
      // A large or badly placed enemy can fill several footprints; the list keeps it from being
      // damaged more than once.
      if (!CustomCharacter::EnemyOf(target) || std::find(hit.begin(), hit.end(), target) != hit.end()) continue;
      hit.push_back(target);
      DamageHit(target, amount);
    }
  } else if (DataModel::IsInstanceSet()) {
    // On the grid the eight neighbouring cells are asked, but not the caster's own.
    DataModel& grid = DataModel::Instance();
    for (Cell* cell : {grid.GetForwardCell(caster), grid.GetForwardLeftCell(caster), grid.GetForwardRightCell(caster),
                       grid.GetBackwardCell(caster), grid.GetBackwardLeftCell(caster),
                       grid.GetBackwardRightCell(caster), grid.GetLeftCell(caster), grid.GetRightCell(caster)})
      DamageEnemyIfAtCell(cell, amount);
  }
  // Cleared only after the amount has been computed from it, so a later burst does not count the
  // same absorbed damage again.
  shield->absorbAmountRemovedSinceLastRegenerate = 0;
}

void ShieldExplosionAction::DamageEnemyIfAtCell(Cell* cell, float amount) {
  if (!cell || !CharacterManager::IsInstanceSet()) return;
  if (auto* enemy = CustomCharacter::EnemyOf(CharacterManager::Instance().GetCharacterAtPosition(cell)))
    DamageHit(enemy, amount);
}

// A caster who is no longer alive deals nothing, even if the burst itself was shown.
AttackResult ShieldExplosionAction::DamageHit(CustomCharacter* target, float amount) {
  CustomCharacter* caster = character.Get();
  if (!caster || !caster->isAlive || !CustomUtils::IsCharacterAttackable(caster, target) || !attack)
    return AttackResult::NONE;
  return target->ReceiveDamage(caster, attack.get(), amount, caster->ComboPercentageDamageBonus(),
                               caster->ComboCriticalChanceBonus(), attack->hitType);
}

// ---- Shockwave ----

bool ShockwaveAction::StartAction() {
  // The facing is handed over only once the base action has accepted the start.
  if (!TriggerAttackAction::StartAction()) return false;
  if (auto* hero = CustomCharacter::HeroOf(character.Get()))
    if (PlayerController* controller = hero->Controller())
      controller->BeginSchemeEightShockwaveFacing(this, forwardCollider1.Get(), forwardCollider2.Get(),
                                                  forwardCollider3.Get());
  return true;
}

void ShockwaveAction::ShootProjectile() {
  CustomShootProjectileTriggerAction::ShootProjectile();
  CustomCameraShaker::BigStomp();
  PlaySound("FIRE_EXPLOSION");
  // Emptying the list makes everyone hittable again by the new wave.
  enemiesHit.clear();
  armedZones = 0;
  finalZoneArmed = false;
  // Two sweeps would work on the same zone state, so the old one is stopped first. A killed
  // routine does not reach its own last line, hence the flag is lowered by hand, and before the
  // new Sweep raises it.
  platform::Scheduler::Kill(sweepHandle);
  sweeping = false;
  sweepHandle = platform::Scheduler::RunBound(Sweep(), sceneObject(), platform::Segment::Update);
  // Armings already scheduled by an earlier wave still happen.
  Invoke("DamageTargetAtForwardCell", 0.1f, [this] { DamageTargetAtForwardCell(); });
  // The zones are armed after 0.1, 0.4 and 0.6 seconds, and the sweep runs another 0.6 after the
  // last, so a wave can hit for about 1.2 seconds.
  Invoke("DamageTargetAtDoubleForwardCell", 0.4f, [this] { DamageTargetAtDoubleForwardCell(); });
  // HasPendingHits looks this call up by its name, so the two strings must stay equal.
  Invoke("DamageTargetAtTripleForwardCell", WAVE_END_TIME, [this] { DamageTargetAtTripleForwardCell(); });
}

bool ShockwaveAction::HasPendingHits() const { return IsInvoking("DamageTargetAtTripleForwardCell") || sweeping; }

// Any number other than 1 or 2 yields the third collider.
engine::Collider* ShockwaveAction::ZoneCollider(std::int32_t n) const {
  if (n == 2) return forwardCollider2.Get();
  if (n == 1) return forwardCollider1.Get();
  return forwardCollider3.Get();
}

void ShockwaveAction::DamageTargetAtForwardCell() {
  CustomCameraShaker::BigStomp();
  PlaySound("FIRE_SHOOT");
  ArmZone(1);
}

void ShockwaveAction::DamageTargetAtDoubleForwardCell() {
  CustomCameraShaker::MediumExplosion();
  PlaySound("FIRE_SHOOT");
  ArmZone(2);
}

void ShockwaveAction::DamageTargetAtTripleForwardCell() {
  CustomCameraShaker::TinyHit();
  PlaySound("FIRE_SHOOT");
  ArmZone(3);
  // Releases Sweep from its open-ended first loop and starts its countdown.
  finalZoneArmed = true;
}

// Raising armedZones opens zones 1 to n to the sweep. Breakable objects are tried only here, and
// only if no character was struck at the moment of arming.
void ShockwaveAction::ArmZone(std::int32_t n) {
  armedZones = n;
  engine::Collider* zone = ZoneCollider(n);
  if (DamageCharactersInZone(zone)) return;
  if (CustomCharacter* c = character.Get())
    if (CustomController* controller = c->controller.Get()) controller->DamageIfDestructable(zone, HitEffectType::RED);
}

// Returns true when at least one attackable target was found, whatever result its damage had.
// Targets that cannot be attacked are not recorded, so they may still be struck later in the same
// wave.
bool ShockwaveAction::DamageCharactersInZone(engine::Collider* zone) {
  zoneHitBuffer.clear();
  if (!zone) return false;
  CustomUtils::GetCharactersInHitzone(zone, &enemiesHit, zoneHitBuffer);
  CustomCharacter* warden = character.Get();
  bool hit = false;
  for (CustomCharacter* target : zoneHitBuffer) {
    if (!CustomUtils::IsCharacterAttackable(warden, target)) continue;
    enemiesHit.push_back(target);
    DamageTarget(target);
    hit = true;
  }
  return hit;
}

AttackResult ShockwaveAction::DamageTarget(CustomCharacter* target) {
  CustomCharacter* warden = character.Get();
  if (!target || !warden || !attack) return AttackResult::NONE;
  const auto* wave = dynamic_cast<const ShockwaveSkill*>(skill.Get());
  const float modifier = wave ? wave->DamageModifier() : 0.0f;
  // Rolled anew for each target and truncated: a modifier of 1.25 on a roll of 30 gives 37.5, so
  // 37. Without a ShockwaveSkill the modifier and the amount are 0.
  const float amount = static_cast<float>(TruncToInt(modifier * static_cast<float>(Roll(warden, false))));
  return target->ReceiveDamage(warden, attack.get(), amount, warden->ComboPercentageDamageBonus(),
                               warden->ComboCriticalChanceBonus(), attack->hitType);
}

// Earlier zones stay dangerous behind the front: with two armed, someone stepping late into the
// first is still caught.
void ShockwaveAction::SweepArmedZones() {
  for (std::int32_t n = 1; n <= armedZones; ++n) DamageCharactersInZone(ZoneCollider(n));
}

engine::Routine ShockwaveAction::Sweep() {
  sweeping = true;
  auto wardenLives = [this] { return character && character->isAlive; };
  while (!finalZoneArmed && wardenLives()) {
    SweepArmedZones();
    co_await platform::Scheduler::WaitForOneFrame();
  }
  float sinceFinal = 0.0f;
  // Catches characters who walk into the zones after the last arming. The warden's death ends
  // either loop, and the flag is lowered in that case too.
  while (wardenLives() && sinceFinal <= WAVE_END_TIME) {
    SweepArmedZones();
    sinceFinal += engine::Time::deltaTime();
    co_await platform::Scheduler::WaitForOneFrame();
  }
  sweeping = false;
}

}  // namespace game
