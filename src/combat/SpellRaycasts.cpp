/*
 * Rays are cast along the object's forward, and impact effects are put where they hit. The base
 * class owns the timing and the list of created effects, while each form supplies UpdateRaycast.
 * Enabling clears the list but casts only once isInitialized is set, so the very first ray of the
 * plain and chain forms comes from Start or Init. Repeating is armed by canUpdate at the end of a
 * ray, which keeps Update from running ahead of the delay. The chain form also offers strike
 * handlers for its users, and the beam applies damage itself while walking its hits.
 */
#include "combat/SpellRaycasts.h"

#include <unordered_set>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "combat/AttackUtils.h"
#include "combat/WardenCharacter.h"
#include "combat/WardenSkills.h"
#include "enemies/EnemyCharacter.h"
#include "engine/Engine.h"
#include "engine/render/EffectColor.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "stats/CharacterStats.h"
#include "stats/RPGConst.h"
#include "world/CustomCameraShaker.h"

namespace game {

namespace {
// Delays below this, in seconds, run the ray within the same call instead of through Invoke.
constexpr float kImmediate = 0.001f;
constexpr float kNoLifetime = 0.0001f;
constexpr const char* kLateEnable = "LateEnable";
}  // namespace

// ---- Shared ----

void SpellRaycastBase::PlaceImpactEffects(const engine::RaycastHit& hit) {
  // With Offset 0.5, a hit at height 2 on a floor whose normal points up places the effect at
  // height 2.5. The pivot option ignores both the hit point and the offset.
  const engine::Vec3 place =
      UsePivotPosition && hit.collider ? hit.collider->transform().position() : hit.point + hit.normal * Offset;
  const engine::Vec3 facing = hit.point + hit.normal;
  // A non-empty list means the effects were already created, so they are moved. Entries whose
  // object has been destroyed after DestroyTime are skipped but still count, so no new effects
  // appear until OnEnable clears the list.
  if (!CollidedInstances.empty()) {
    for (const auto& instance : CollidedInstances)
      if (engine::SceneObject* o = instance.Get()) {
        o->transform().SetPosition(place);
        if (UseNormalRotation) o->transform().LookAt(facing);
      }
    return;
  }
  engine::Runtime& rt = engine::Runtime::Current();
  for (const auto& effect : Effects) {
    if (!effect) continue;
    engine::SceneObject& copy = rt.Instantiate(*effect, place, engine::Quat::identity());
    CollidedInstances.emplace_back(&copy);
    if (HUE > -0.9f) engine::SetEffectHue(copy, HUE);
    // Effects not in world space are attached to the ray's object and follow it from then on.
    if (!IsWorldSpace) copy.transform().SetParent(&transform(), true);
    if (UseNormalRotation) copy.transform().LookAt(facing);
    if (DestroyTime > kNoLifetime) CustomUtils::DestroyAndNullObject(&copy, DestroyTime);
  }
}

void SpellRaycastBase::ScheduleFirstRay() {
  if (TimeDelay < kImmediate) UpdateRaycast();
  else Invoke(kLateEnable, TimeDelay, [this] { LateEnable(); });
}

void SpellRaycastBase::OnEnable() {
  CollidedInstances.clear();
  // Before Start or Init has run this does nothing, which avoids casting the first ray twice.
  if (isInitialized) ScheduleFirstRay();
}

void SpellRaycastBase::Update() {
  if (canUpdate) UpdateRaycast();
}

void SpellRaycastBase::OnDisable() {
  if (DestroyAfterDisabling) DestroyCreatedInstances();
}

void SpellRaycastBase::DestroyCreatedInstances() {
  // The objects go but the list keeps its entries; the next OnEnable clears it, and with that new
  // effects can be created.
  for (const auto& instance : CollidedInstances)
    if (engine::SceneObject* o = instance.Get()) engine::Runtime::Current().Destroy(o);
}

// ---- The plain form ----

void CustomRaycastCollision::Start() {
  isInitialized = true;
  ScheduleFirstRay();
}

void CustomRaycastCollision::UpdateRaycast() {
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(transform().position(), transform().forward(), hit, RaycastDistance,
                               CustomUtils::GetDungeonMask()))
    PlaceImpactEffects(hit);
  // Armed only after a ray has run, so a delayed first ray is not overtaken by Update.
  if (RealTimeUpdateRaycast) canUpdate = true;
}

// ---- One ray of the chain lightning ----

void ChainLightningRaycast::Init() {
  if (!spellSound.empty())
    if (AudioManager* audio = AudioManager::InstanceIfSet()) audio->Play(spellSound);
  isInitialized = true;
  ScheduleFirstRay();
}

void ChainLightningRaycast::UpdateRaycast() {
  const engine::Vec3 from = transform().position();
  transform().LookAt(targetPosition);
  // The distance serves both as ray length and as x scale, so the visual reaches exactly as far as
  // the cast: from (0,0,0) to (3,0,4) both become 5. The y and z scale are kept.
  RaycastDistance = (targetPosition - from).Magnitude();
  const engine::Vec3 scale = transform().localScale();
  targetScale = {RaycastDistance, scale.y, scale.z};
  transform().SetLocalScale(targetScale);
  engine::RaycastHit hit;
  // When source and target coincide there is no direction to cast in, so the ray is skipped.
  if (RaycastDistance > 0.0f &&
      engine::Physics::Raycast(from, transform().forward(), hit, RaycastDistance, CustomUtils::GetDungeonMask()))
    PlaceImpactEffects(hit);
  if (RealTimeUpdateRaycast) canUpdate = true;
}

bool ChainLightningRaycast::OnCharacterHit(CustomCharacter* target, engine::Vec3 hitPosition, CustomAttack* used) {
  // The alert precedes the damage, so it goes out while the target is still alive even if the
  // strike kills it.
  if (doDamage && engine::IsAlive(target))
    CharacterManager::AlertProjectileImpact(sourceCharacter.Get(), hitPosition, target, std::nullopt);
  // The null collider keeps the other overload from playing the hit effects, which are then played
  // once at the given point instead of at a collider's pivot.
  OnCharacterHit(target, static_cast<engine::Collider*>(nullptr), used);
  PlayHitEffects(hitPosition, hitSound);
  return true;
}

bool ChainLightningRaycast::OnCharacterHit(CustomCharacter* target, engine::Collider* collider, CustomAttack* used) {
  engine::Log::Info("ChainLightning Char hit - " + std::to_string(used ? used->damagePercentage : 0) + "%");
  CustomCharacter* caster = sourceCharacter.Get();
  if (caster && engine::IsAlive(target) && doDamage)
    target->ReceiveDamage(caster, used, 0, 0, used ? used->hitType : HitEffectType::RED);
  if (collider) PlayHitEffects(collider->transform().position(), hitSound);
  return true;
}

void ChainLightningRaycast::OnEnvironmentHit(engine::Collider* collider) {
  // Once the environment is hit, later strikes by this ray deal no damage; their hit effects still
  // play.
  doDamage = false;
  if (collider) PlayHitEffects(collider->transform().position(), "");
}

void ChainLightningRaycast::PlayHitEffects(engine::Vec3 hitPosition, const std::string& sound) {
  engine::SceneObject* effect = hitEffectTemplate.Get();
  if (!effect) return;
  engine::Runtime::Current().Instantiate(*effect, hitPosition, engine::Quat::identity());
  // An empty sound marks a quiet hit, as OnEnvironmentHit passes it: the effect appears, but
  // without camera shake or sound.
  if (sound.empty()) return;
  CustomCameraShaker::MediumExplosion();
  CustomCharacter* caster = sourceCharacter.Get();
  if (CharacterModel* model = caster ? caster->model.Get() : nullptr) model->Play(sound);
}

// ---- The enemies' beam ----

void SpellBeamRaycast::Start() { isInitialized = true; }

void SpellBeamRaycast::OnEnable() {
  // The attack is refreshed before the base call, because that call may cast the first ray at once
  // and would otherwise strike with the previous attack. Without a used attack the old one is
  // kept.
  if (CustomCharacter* caster = sourceCharacter.Get(); caster && caster->usedAttack) attack = caster->usedAttack;
  // A longer delay runs the first ray later, as the plain form does.
  SpellRaycastBase::OnEnable();
}

void SpellBeamRaycast::OnDisable() {
  engine::Log::Info("DisableRaycastCol");
  SpellRaycastBase::OnDisable();
}

void SpellBeamRaycast::UpdateRaycast() {
  engine::Log::Info("UpdateRaycast");
  if (!sceneObject().activeInHierarchy()) return;
  CustomCharacter* caster = sourceCharacter.Get();
  std::unordered_set<const CustomCharacter*> struck;
  // The hits must come nearest first: the loop ends at the first piece of environment, and that
  // shields whoever stands behind it.
  for (const engine::RaycastHit& hit :
       engine::Physics::RaycastAllSorted(transform().position(), transform().forward(), RaycastDistance,
                                         CustomUtils::GetDungeonOrCharacterMask())) {
    // Placed for characters as well as walls; since later hits move the same effects, they end up
    // at the last hit reached.
    PlaceImpactEffects(hit);
    engine::Collider* collider = hit.collider.Get();
    if (CustomUtils::HitEnvironment(collider)) break;
    // Tested again for every hit, because an earlier one in this loop can change the caster, for
    // example when a reflected strike kills it. Skipping rather than leaving lets the effects
    // still travel on to the wall.
    if (!sceneObject().activeInHierarchy() || !engine::IsAlive(caster) || !caster->isAlive || caster->interrupted ||
        caster->stunned || caster->frozen)
      continue;
    CustomCharacter* target = CustomUtils::GetTargetHitCharacter(caster, collider);
    // The beam passes through characters, each struck once per ray.
    if (!target || !attack || !struck.insert(target).second) continue;
    engine::Log::Info("RAYCAST HIT CHARACTER " + target->name);
    ApplyHit(target);
  }
  if (RealTimeUpdateRaycast) canUpdate = true;
}

// Expects a living caster and a non-null attack, both checked by UpdateRaycast just before the
// call.
void SpellBeamRaycast::ApplyHit(CustomCharacter* target) {
  CustomCharacter* caster = sourceCharacter.Get();
  // Only a hero reflects a beam (the Warden blocking with shield reflect learned).
  PlayerCharacter* warden = CustomCharacter::HeroOf(target);
  if (warden && (attack->name == "Death Ray" || attack->name == "Laser Eye") && warden->ShouldReflectSpell()) {
    CharacterStats* stats = caster->Stats();
    // An attack of 125 percent with ranged damage 40 gives 1.25 * 40 = 50; without stats the
    // reflected amount is 0.
    float amount = static_cast<float>(attack->damagePercentage) / 100.0f *
                   static_cast<float>(stats ? stats->RangedDamage() : 0);
    engine::Log::Info("REFLECT DAMAGE: " + std::to_string(amount));
    caster->ShowHitEffect(&warden->transform(), attack->hitType);
    const auto* reflect = PlayerSkills::HeroSkillAs<ShieldReflectSkill>(warden, Skill::WARDEN__SHIELD_REFLECT);
    const std::int32_t bonus = warden->ReflectedSpellBonusPercentage();
    attack->interrupts = true;
    if (CustomCharacter::EnemyOf(caster)) {
      const std::int32_t r = RPGConst::GetPowerLevelReflectDamageReduction(warden->enemyPowerLevelIndex);
      // Both steps cut off fractions: amount 50 with r = 25 gives a reduction of 12.5, cut to 12,
      // and 38 is kept. The Shield Reflect skill, if found, may then limit that value against the
      // caster's maximum health.
      const auto reduced = static_cast<std::int32_t>(amount * static_cast<float>(r) * 0.01f);
      const auto kept = static_cast<std::int32_t>(amount - static_cast<float>(reduced));
      amount = static_cast<float>(reflect ? reflect->LimitDamageAsPercentageOfMaxHp(kept, caster) : kept);
    }
    // The roles are swapped: the Warden is the source and the caster takes the damage. The return
    // below spares the Warden the beam itself.
    caster->ReceiveDamage(warden, amount, bonus, attack->canCrit, caster->ComboCriticalChanceBonus(),
                          attack->attackType, attack->attackDamageType, attack.get(), attack->hitType);
    return;
  }
  const AttackResult result = target->ReceiveDamage(caster, attack.get(), caster->ComboPercentageDamageBonus(),
                                                    caster->ComboCriticalChanceBonus(), attack->hitType);
  // The camera shakes only when a hero is really hit, not for other targets of the beam.
  if (AttackUtils::HitContact(result) && CustomCharacter::HeroOf(target)) CustomCameraShaker::BigHit();
}

}  // namespace game
