// The throwing and casting actions of the simple skills: hammer, net, shuriken, fireball and the
// frost nova's ring.
#include <memory>

#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "combat/ActionTriggerVolume.h"
#include "combat/CustomAttack.h"
#include "combat/CustomEffect.h"
#include "combat/CustomProjectile.h"
#include "combat/CustomProjectileSpell.h"
#include "combat/RangerCharacter.h"
#include "combat/SimpleSkillActions.h"
#include "combat/ThrownProjectiles.h"
#include "combat/WardenCharacter.h"
#include "engine/Engine.h"
#include "foundation/CustomUtils.h"
#include "foundation/Probability.h"
#include "platform/scheduler/Scheduler.h"
#include "enemies/EnemyCharacter.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "types/CustomConstants.h"
#include "world/CustomCameraShaker.h"
#include "world/CustomDestructable.h"

namespace game {

namespace {

// Gives null unless the character is a hero under free movement, so a single test in
// PrepareSchemeEightShot leaves enemy throwers and grid play untouched.
PlayerCharacter* FreeMovingHero(CustomCharacter* c) {
  PlayerCharacter* hero = CustomCharacter::HeroOf(c);
  return hero && CustomUtils::IsFreeMovement(hero) ? hero : nullptr;
}

// Under free movement a shot starts at its first contact between the hero and the launch point
// (thin walls only), and falls off past the reliable range.
template <class Kind>
void PrepareSchemeEightShot(Kind& projectile, CustomCharacter* shooter, engine::Transform* spawn,
                            std::function<bool(const engine::Collider*)> accept) {
  // The projectile must be fully set up before it gets here: attack, source character, durations
  // and ignored collisions. The contact test below can hand it a hit at once, and that hit works
  // with whatever is set by then.
  PlayerCharacter* hero = FreeMovingHero(shooter);
  if (!hero) return;
  // Without a launch point only this contact test is skipped; falloff and homing below still
  // apply.
  if (spawn && CustomUtils::UsesSchemeEightThinProjectileWalls(hero)) {
    const engine::Vec3 at = hero->transform().position();
    // The test line starts above the hero's position but at the launch point's height, so it runs
    // level. With the hero at (2, 0, 3) and the launch point at (2.5, 1.2, 3.4) it goes from (2,
    // 1.2, 3) to the launch point, and finds a wall the throwing hand already reaches through.
    const engine::Vec3 origin{at.x, spawn->position().y, at.z};
    CustomUtils::SchemeEightProjectileContact contact;
    if (CustomUtils::TryGetSchemeEightProjectileContact(hero, &projectile.sceneObject(), origin, spawn->position(),
                                                        projectile.transform().rotation(), true, contact, accept,
                                                        true)) {
      // The move comes before the contact is applied, so effects and sounds placed at the
      // projectile appear where it touched and not at the launch point beyond.
      projectile.transform().SetPosition(contact.position);
      projectile.ApplyInitialContact(contact.collider);
    }
  }
  // The initial contact may already have used up the shot, so falloff is set only while its
  // trigger is still live. It is measured from the hero's position, not from the launch point.
  if (CustomConstants::SCHEME_EIGHT_SHOT_RANGE_FALLOFF && projectile.triggerEnabled)
    projectile.ConfigureRangeFalloff(hero->transform().position(), hero->transform().position().y, 16.0f);
  // A thrown or cast shot homes in on the hero's eligible enemy; without one it flies straight.
  constexpr float range = CustomUtils::SchemeEightReliableHomingRange;
  // The same range picks the target and limits the homing, so an enemy that qualifies here is also
  // within the range given to the projectile.
  if (EnemyCharacter* target = CustomUtils::GetSchemeEightHomingTarget(hero, range))
    projectile.ConfigureHomingTarget(&target->transform(), range, CustomUtils::SchemeEightProjectileHomingTurnRate,
                                     CustomUtils::CreateSchemeEightAimPointProvider(hero, target));
}

void ShowMainWeapon(CustomCharacter* c) {
  if (CharacterModel* model = c ? c->model.Get() : nullptr) model->ShowMainWeapon();
}

// Callers run this only after their base start succeeded; a refused throw must leave the weapons
// visible and the animation alone.
void StartThrow(CustomCharacter* c) {
  if (!c) return;
  c->SetIdle(false);
  if (CharacterModel* model = c->model.Get()) {
    model->HideWeapons();
    model->AnimationTrigger(model->A__THROW);
  }
}

}  // namespace

// ---- Hammer ----

bool ThrowHammerAction::StartAction() {
  // Cleared before the base start, so a throw that breaks off never inherits the mark of the one
  // before it. ShootProjectile sets it and EndShootAction reads it.
  projectileCreated = false;
  if (!TriggerAttackAction::StartAction()) return false;
  CustomCharacter* c = character.Get();
  c->SetIdle(false);
  if (CharacterModel* model = c->model.Get()) model->HideWeapons();
  CustomUtils::SetActive(projectileInHand.Get(), true);
  c->usedAttack = attack;
  if (CustomSkill* s = skill.Get()) c->lastUsedSkill = s->id;
  if (CharacterModel* model = c->model.Get(); model && attack) model->AnimationTrigger(attack->animationTrigger);
  return true;
}

// A dead thrower or a failed creation leaves projectileCreated false, and EndShootAction then
// resolves the prepared attack itself.
void ThrowHammerAction::ShootProjectile() {
  CustomCharacter* c = character.Get();
  if (!c || !c->isAlive) return;
  engine::SceneObject* object = CreateActionProjectileObject(projectileTemplate.Get(), spawnTransform.Get(), c);
  auto* hammer = object ? object->GetComponentInChildren<CustomProjectile>(true) : nullptr;
  if (!hammer) return;
  projectileCreated = true;
  // The hammer in the hand disappears only once the flying one exists, so the two replace each
  // other in the same frame.
  CustomUtils::SetActive(projectileInHand.Get(), false);
  // The projectile gets its own clone because HammerProjectile passes its attack on to
  // PrepareThrownHammerHit when it lands; the action's attack stays out of that and is ready for
  // the next throw.
  hammer->attack = attack ? attack->Clone() : nullptr;
  hammer->sourceCharacter = c;
  CustomUtils::IgnoreFriendlyCollisions(object, c);
  AfterCreateProjectile(hammer);
  PrepareSchemeEightShot(*hammer, c, spawnTransform.Get(), nullptr);
}

void ThrowHammerAction::AfterCreateProjectile(CustomProjectile* projectile) {
  projectile->expireTimeAfterCollision = 0.0f;
  projectile->projectileSpeed = projectileSpeed;
}

void ThrowHammerAction::EndShootAction() {
  CustomCharacter* c = character.Get();
  if (!c) return;
  // A hammer in flight settles the attack when it hits. If none was created nothing else would, so
  // the prepared attack is resolved here.
  if (!projectileCreated) c->ResolvePreparedAttack(attack.get());
  ShowMainWeapon(c);
  c->attackStarted = false;
  c->rangedAttackStarted = false;
}

// ---- Fireball ----

void FireballAction::AfterCreateProjectile(CustomProjectileSpell* spell) {
  PrepareSchemeEightShot(*spell, character.Get(), spawnTransform.Get(), nullptr);
}

// ---- Net ----

bool ThrowNetAction::HasActiveProjectile() {
  // Counts a net as active while it flies and also while it holds a victim, since NetProjectile
  // stays in the scene until its hold ends. A net that is gone or inactive is forgotten on the
  // spot, which allows the next throw.
  CustomProjectile* net = lastProjectile.Get();
  if (net && net->sceneObject().activeInHierarchy()) return true;
  lastProjectile = nullptr;
  return false;
}

bool ThrowNetAction::ActionPossible() { return CustomAction::ActionPossible() && !HasActiveProjectile(); }

bool ThrowNetAction::StartAction() {
  CustomCharacter* c = character.Get();
  // ActionPossible already refuses while a net is out; this covers a start made without asking it.
  // The attack flags are cleared because no shot will follow that could end the attack.
  if (HasActiveProjectile()) {
    if (c) c->attackStarted = c->rangedAttackStarted = false;
    return false;
  }
  lastProjectile = nullptr;
  if (!CustomShootProjectileAction::StartAction()) return false;
  if (CharacterModel* model = c ? c->model.Get() : nullptr) {
    model->HideWeapons();
    model->AnimationTrigger(model->A__THROW);
  }
  auto* net = dynamic_cast<ThrowNetSkill*>(skill.Get());
  // The roll comes after the successful base start, so a refused throw gives no energy back. With
  // 25 percent and a cost of 30, about one throw in four returns the 30.
  if (net && net->IsLearned() && Probability::RollPercent(static_cast<float>(net->NoEnergyCostPercentage())))
    if (CharacterStats* stats = c ? c->Stats() : nullptr)
      if (Energy* energy = stats->EnergyStat()) energy->RegainEnergy(net->energyRequired);
  return true;
}

void ThrowNetAction::ShootProjectile() {
  // The target is null while the base shoots and again afterwards, so none is carried over between
  // shots. The net's homing target is chosen in PrepareSchemeEightShot instead.
  schemeEightTargetForProjectile = nullptr;
  CustomShootProjectileAction::ShootProjectile();
  schemeEightTargetForProjectile = nullptr;
}

void ThrowNetAction::AfterCreateProjectile(CustomProjectile* projectile) {
  if (auto* net = dynamic_cast<NetProjectile*>(projectile)) {
    // The hero's own net skill is asked first, through its Duration method; other throwers fall
    // back to the plain duration of the skill that runs this action.
    const auto* netSkill = PlayerSkills::HeroSkillAs<ThrowNetSkill>(character.Get(), Skill::RANGER__THROW_NET);
    if (netSkill) {
      net->rootDuration = netSkill->Duration();
      engine::Log::Info("Root: " + engine::ToString(net->rootDuration));
    } else if (CustomSkill* s = skill.Get()) {
      net->rootDuration = s->duration;
    }
  }
  projectile->expireTimeAfterCollision = 0.0f;
  projectile->projectileSpeed = projectileSpeed;
  // Remembered before the shot is prepared, so HasActiveProjectile already knows this net if it
  // touches something immediately.
  lastProjectile = projectile;
  PrepareSchemeEightShot(*projectile, character.Get(), spawnTransform.Get(),
                         [projectile](const engine::Collider* c) { return projectile->CanHitThinFlightContact(c); });
}

// ---- Shuriken ----

bool ThrowShurikenAction::StartAction() {
  if (!CustomShootProjectileAction::StartAction()) return false;
  StartThrow(character.Get());
  return true;
}

void ThrowShurikenAction::AfterCreateProjectile(CustomProjectile* projectile) {
  projectile->expireTimeAfterCollision = 0.0f;
  projectile->projectileSpeed = projectileSpeed;
}

// ---- Frost nova ----

void FrostNovaAction::Init(CustomSkill* skillToPerform, CustomCharacter* performer) {
  // The listener is attached once here, while ShootProjectile merely switches the ring's collider
  // on and off. Without a ring the action still shakes the camera and shows its effect, but
  // touches nobody.
  TriggerAction::Init(skillToPerform, performer);
  if (engine::Collider* ring = effectCollider.Get())
    ListenToVolume(ring->sceneObject(), *this, [this](engine::Collider* other) { OnEffectContact(other); });
}

void FrostNovaAction::ShootProjectile() {
  engine::Collider* ring = effectCollider.Get();
  if (ring) ring->SetEnabled(true);
  CustomCameraShaker::BigExplosion();
  CustomCharacter* c = character.Get();
  if (effectTemplate && c)
    engine::Runtime::Current().Instantiate(*effectTemplate, c->transform().position(), c->transform().rotation());
  // The delayed call holds a reference and looks the collider up again, because the ring may be
  // destroyed before kRingSeconds have passed.
  const engine::Ref<engine::Collider> held = ring;
  Invoke("DisableEffectCollider", kRingSeconds, [held] {
    if (engine::Collider* r = held.Get()) r->SetEnabled(false);
  });
}

void FrostNovaAction::OnEffectContact(engine::Collider* other) {
  engine::Log::Info("Frost nova: " + other->transform().root().sceneObject().GetName());
  CustomCharacter* c = character.Get();
  CustomCharacter* target = CustomUtils::GetTargetCharacter(c, other);
  if (!target) {
    if (CustomDestructable* destructable = CustomUtils::GetDestructable(other))
      destructable->Damage(&transform(), c, HitEffectType::BLUE);
    return;
  }
  if (target->friendly) return;
  // A target that is already frozen does not get a second debuff on top; a routine waits for the
  // thaw and freezes it anew. The routine is bound to this action's object.
  if (target->frozen) platform::Scheduler::RunBound(RefreezeAfterThaw(target), sceneObject(), platform::Segment::Update);
  else FreezeTarget(target);
}

void FrostNovaAction::FreezeTarget(CustomCharacter* target) {
  // Without a skill the duration is zero.
  std::make_shared<FreezeDurationDebuff>(target, skill ? skill->duration : 0.0f)->ApplyEffect();
}

engine::Routine FrostNovaAction::RefreezeAfterThaw(CustomCharacter* target) {
  const engine::Ref<CustomCharacter> held = target;
  while (held && held->isAlive && held->frozen) co_await platform::Scheduler::WaitForSeconds(0.1f);
  if (held && held->isAlive && !held->frozen) FreezeTarget(held.Get());
}

}  // namespace game
