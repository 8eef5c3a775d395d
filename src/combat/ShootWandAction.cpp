/*
 * Carries out the wand's side of the shared ranged attack. An ordinary shot is a detached copy of
 * the in-hand object, pushed by physics without gravity. A lightning shot makes no copy: it arms
 * the in-hand projectile and sends a series of raycasts from that projectile's effect. Both use
 * clones of the attack taken at the draw, so changes made for one shot leave the drawn attack as
 * it was. The end of the put-down clears the hero's rangedAttackStarted, which also ends the
 * base's turning routine.
 */
#include "combat/ShootWandAction.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/ArrowKinds.h"
#include "combat/RangerCharacter.h"
#include "combat/RangerSkills.h"
#include "combat/WandProjectile.h"
#include "engine/Engine.h"
#include "engine/render/TrailRenderer.h"
#include "foundation/CustomUtils.h"
#include "items/PlayerEquipment.h"
#include "platform/scheduler/Scheduler.h"
#include "stats/Energy.h"
#include "types/CustomConstants.h"
#include "ui/screens/GuiManager.h"

namespace game {

bool ShootWandAction::OnOwnAnimationEvent(const std::string& name) {
  if (name == "EndShootWand") EndShootWand();
  else if (name == "EndPutWandDown") EndPutWandDown();
  else return false;
  return true;
}

std::int32_t ShootWandAction::DrainStep(const Energy& energy) const {
  return energy.CalculatePowerAttackEnergyLoweringSpeed();
}

// With the default moveModelToCenter of 0.25 the model reaches local x -0.25 after 0.3 seconds;
// ShiftModelBack takes it to 0 in 0.4.
void ShootWandAction::ShiftModelAtDraw() {
  // To the drawn offset itself, wherever the model stands.
  platform::Scheduler::RunBound(MoveModelRoutine(characterModel, -moveModelToCenter, kDrawShiftSeconds),
                                sceneObject());
}

void ShootWandAction::ZoomAtDraw(float distance) {
  platform::Scheduler::RunBound(ZoomCameraRoutine(distance, zoomMoveCamera, kDrawShiftSeconds), sceneObject());
}

void ShootWandAction::ShiftModelBack() {
  // Not bound: the model goes back even when the wand goes first.
  platform::Scheduler::Run(MoveModelRoutine(characterModel, 0.0f, kPutDownSeconds));
}

void ShootWandAction::HideInHand(engine::SceneObject* object) const { CustomUtils::Deactivate(object); }

void ShootWandAction::EndPutWandDown() {
  // Until a new attack sets this flag again, BeginAutoTargetRotation returns without doing
  // anything.
  if (PlayerCharacter* hero = player.Get()) hero->rangedAttackStarted = false;
}

engine::SceneObject* ShootWandAction::ShootWandProjectile(engine::SceneObject* projectileInHand,
                                                          std::int32_t damageBonus, AttackDamageType attackDamageType,
                                                          std::optional<engine::Vec3> untargetedAim) {
  if (!projectileInHand) return nullptr;
  PlayerCharacter* hero = player.Get();
  engine::SceneObject& copy = engine::Runtime::Current().Instantiate(
      *projectileInHand, projectileInHand->transform().position(), engine::Quat::identity());
  // Detached with its world position kept, so the hand's further movement does not carry the copy
  // along.
  copy.transform().SetParent(nullptr, true);
  const engine::Vec3 scale = projectileInHand->transform().localScale();
  // Length along y and z is doubled from the in-hand local scale: (1, 1, 1) becomes (1, 2, 2).
  copy.transform().SetLocalScale({scale.x, scale.y * 2.0f, scale.z * 2.0f});
  copy.SetActive(true);
  // This is null when the copy has no WandProjectile. The copy still flies then, but without
  // attack data or range falloff, hence the checks below.
  WandProjectile* projectile = ArmCopy<WandProjectile>(copy, damageBonus, attackDamageType);
  engine::Rigidbody& body = AddFlightBody(copy, false);
  if (auto* trail = copy.GetComponentInChildren<engine::TrailRenderer>(true)) {
    trail->SetEnabled(true);
    const CustomWeapon* wand = hero && hero->equipment ? hero->equipment->GetRangedWeapon() : nullptr;
    // Without an equipped ranged weapon the trail keeps the colour it was copied with.
    if (wand) trail->color = GuiManager::GetTrailColor(wand);
  }
  HideInHand(projectileInHand);
  EnableBoxCollider(&copy);
  // The order matters: colliders are enabled and the hero's side ignored before this call, and the
  // force follows it. A shot whose flight is already finished by then gets no range falloff below.
  if (projectile) projectile->PrepareInitialImpact(&body);
  const engine::Vec3 at = copy.transform().position();
  const engine::Vec3 heroAt = hero ? hero->transform().position() : at;
  // Range is counted from the hero's own column at the projectile's height, not from the hand.
  // With the hero at (2, 0, 5) and the copy at (2.4, 1.3, 5.6), the origin is (2, 1.3, 5).
  const engine::Vec3 launchOrigin{heroAt.x, at.y, heroAt.z};
  // The force does not depend on arrowMass, so a heavier projectile flies more slowly.
  body.AddForce(ShotDirection(untargetedAim) * static_cast<float>(PROJECTILE_SPEED));
  copy.transform().SetRotation(engine::Quat::identity());
  if (projectile && CustomConstants::SCHEME_EIGHT_SHOT_RANGE_FALLOFF && FreeMovement() && !projectile->flightFinished)
    projectile->ConfigureRangeFalloff(launchOrigin, heroAt.y, schemeEightReliableRange);
  return &copy;
}

void ShootWandAction::ShootLightningArrow(engine::SceneObject* arrowInHand, AttackDamageType attackDamageType,
                                          std::optional<engine::Vec3> untargetedAim) {
  PlayerCharacter* hero = player.Get();
  LightningArrowProjectile* projectile = arrowInHand ? arrowInHand->GetComponent<LightningArrowProjectile>() : nullptr;
  if (projectile) {
    projectile->sourceCharacter = hero;
    // An empty attack stands in when none was drawn, so the writes below always have an object to
    // work on.
    projectile->attack = attack ? attack->Clone() : std::make_shared<CustomAttack>();
    projectile->attack->attackDamageType = attackDamageType;
    if (const auto* skill = PlayerSkills::HeroSkillAs<LightningArrowSkill>(hero, Skill::RANGER__LIGHTNING_ARROW))
      projectile->attack->damagePercentage = skill->DamagePercentage();
    // Called once the source, damage type and percentage are in place. Without a lightingEffect no
    // pulse is started, since the effect gives the beam its origin and direction.
    projectile->Init();
    if (engine::SceneObject* effect = projectile->lightingEffect.Get()) {
      effect->SetActive(true);
      platform::Scheduler::RunBound(LightningPulseRoutine(projectile, &effect->transform(), untargetedAim),
                                    sceneObject());
    }
  }
  // The pulses are bound to this action's object rather than to the arrow, and they were started
  // before the arrow is hidden.
  HideInHand(arrowInHand);
}

// Casts the beam again at each pulse from where the effect is at that moment, so it follows the
// aim. The `hit` list lives across pulses: a character is struck at most once per shot, however
// many pulses or colliders touch it.
engine::Routine ShootWandAction::LightningPulseRoutine(engine::Ref<LightningArrowProjectile> projectile,
                                                       engine::Ref<engine::Transform> targetingTransform,
                                                       std::optional<engine::Vec3> untargetedAim) {
  std::vector<engine::Ref<CustomCharacter>> hit;
  std::unordered_set<const engine::Collider*> alerted;
  bool firstHit = true;
  const int mask = CustomUtils::GetDungeonOrCharacterMask();
  for (int i = 0; i < CustomConstants::LIGHTNING_ARROW_PULSES; ++i) {
    if (!targetingTransform || !projectile) break;
    PlayerCharacter* hero = player.Get();
    const engine::Vec3 origin = targetingTransform->position();
    const engine::Vec3 direction = NormalizedOrZero(untargetedAim.value_or(targetingTransform->forward()));
    CustomUtils::RaycastHitBuffer hits = CustomUtils::RentRaycastHits();
    const int n = CustomUtils::RaycastSorted(origin, direction, RaycastDistance, mask, hits,
                                             engine::QueryTriggerInteraction::UseGlobal);
    // Hits are handled in sorted order. Characters let the beam through, while the first
    // destructible or piece of environment stops it and shields what lies behind.
    for (int k = 0; k < n; ++k) {
      engine::Collider* c = hits[k].collider.Get();
      if (!c) continue;
      if (CustomUtils::HitDestructable(c)) {
        // The alert goes out once per collider for the whole shot, but the damage below is dealt
        // again at each pulse that reaches the object.
        if (alerted.insert(c).second) CharacterManager::AlertProjectileImpact(hero, hits[k].point, nullptr, origin);
        OnDestructableHit(c);
        break;
      }
      if (CustomUtils::HitEnvironment(c)) {
        if (alerted.insert(c).second) CharacterManager::AlertProjectileImpact(hero, hits[k].point, nullptr, origin);
        break;
      }
      CustomCharacter* target = CustomUtils::GetHostileTargetCharacter(hero, c);
      if (!target || std::any_of(hit.begin(), hit.end(), [target](const auto& r) { return r.Get() == target; }))
        continue;
      LightningArrowProjectile* p = projectile.Get();
      p->OnCharacterHit(target, hits[k].point, p->attack.get());
      hit.emplace_back(target);
      // The first character takes the full percentage; it is then lowered once for all later ones.
      // With a skill at 75 the first hit uses 75, and the rest use 75 * 75 / 100 = 56.25, cut to
      // 56.
      if (firstHit && p->attack)
        if (const auto* skill = PlayerSkills::HeroSkillAs<LightningArrowSkill>(hero, Skill::RANGER__LIGHTNING_ARROW))
          p->attack->damagePercentage = static_cast<std::int32_t>(
              static_cast<float>(p->attack->damagePercentage) * static_cast<float>(skill->DamagePercentage()) / 100.0f);
      firstHit = false;
    }
    // The breaks above leave only the inner loop, so the rented buffer is handed back in each
    // pulse and not held during the wait.
    CustomUtils::ReturnRaycastHits(std::move(hits));
    co_await platform::Scheduler::WaitForSeconds(CustomConstants::LIGHTNING_ARROW_PULSE_INTERVAL);
  }
}

}  // namespace game
