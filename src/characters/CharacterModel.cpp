/*
 * Turns a character's requests for motion, hit colours, weapon display and sound into calls on the
 * animator, renderers, scene objects and audio manager. An attack method first prepares the
 * character's used attack, then picks a numbered variant and fires its trigger; the clip later
 * calls back through OnAnimationEvent, which forwards hit moments to the controller. Awake finds
 * the components and Start gathers the renderers, so colour changes reach the bodies only after
 * Start. The animator, character and controller are looked up again on use and checked for null.
 * The weapon hold classes at the end pin the hands to the weapon in use.
 */
#include "characters/CharacterModel.h"

#include "characters/CharacterManager.h"
#include "characters/CustomCharacter.h"
#include "characters/CustomController.h"
#include "characters/CustomStateMachine.h"
#include "characters/PlayerCharacter.h"
#include "characters/PlayerIdleDiagnosticHistory.h"
#include "combat/CustomAttack.h"
#include "engine/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "foundation/AudioManager.h"
#include "foundation/AudioSourcePool.h"
#include "foundation/Probability.h"
#include "items/EquipmentKinds.h"
#include "items/PlayerEquipment.h"
#include "platform/scheduler/Scheduler.h"
#include "types/CustomConstants.h"
#include "world/CustomCameraShaker.h"

namespace game {
namespace {

using ParamType = engine::AnimatorControllerParameterType;

// True for an empty string as well as one of only whitespace, since find_first_not_of returns npos
// for both.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// OneTo(3) gives 1, 2, 3, matching the number suffixes of the triggers. A count of zero or less
// gives an empty list.
std::vector<int> OneTo(int count) {
  std::vector<int> out;
  for (int i = 1; i <= count; ++i) out.push_back(i);
  return out;
}

}  // namespace

// ---- Saved parameters --------------------------------------------------------------------------

CharacterModel::AnimatorSavedParameters::AnimatorSavedParameters(const engine::Animator& animator) {
  // Values are filed by parameter name and type. Trigger parameters match no branch and are passed
  // over.
  for (const auto& p : animator.parameters()) {
    if (p.type == ParamType::Bool) boolParameters[p.name] = animator.GetBool(p.nameHash);
    else if (p.type == ParamType::Int) intParameters[p.name] = animator.GetInteger(p.nameHash);
    else if (p.type == ParamType::Float) floatParameters[p.name] = animator.GetFloat(p.nameHash);
  }
}

// Walks the parameters of the target animator, not the saved record, so saved names the new
// controller lacks are dropped without a message. The type must match too: a "Speed" saved as an
// int and now declared as a float is looked up only among the floats, counts as missing and keeps
// its current value.
void CharacterModel::AnimatorSavedParameters::Apply(engine::Animator& animator) const {
  for (const auto& p : animator.parameters()) {
    auto missing = [&] {
      // The animator may have no controller, so its name is read only after a null check.
      engine::Log::Error("AnimatorSavedParameters: no saved value for parameter " + p.name + " of " +
                         (animator.runtimeAnimatorController() ? animator.runtimeAnimatorController()->name() : ""));
    };
    if (p.type == ParamType::Bool) {
      auto it = boolParameters.find(p.name);
      if (it == boolParameters.end()) missing();
      else animator.SetBool(p.nameHash, it->second);
    } else if (p.type == ParamType::Int) {
      auto it = intParameters.find(p.name);
      if (it == intParameters.end()) missing();
      else animator.SetInteger(p.nameHash, it->second);
    } else if (p.type == ParamType::Float) {
      auto it = floatParameters.find(p.name);
      if (it == floatParameters.end()) missing();
      else animator.SetFloat(p.nameHash, it->second);
    }
  }
}

// ---- Life ----------------------------------------------------------------------------------------

// The animation-event entry points by name. The table calls the model that receives the event,
// so a copy of a template model answers for itself. The hit moments of attack clips go to the
// character's controller, whose hit handlers resolve the blow.
namespace {

using ModelEvent = void (*)(CharacterModel&, const engine::AnimationEvent&);
// The map is built once, on the first call, and shared by all models. Its values are plain
// function pointers, so the lambdas cannot capture anything and get the receiving model as an
// argument. The keys must equal the function names written in the clips, so renaming a key cuts
// off the clips that use the old name.
const std::map<std::string, ModelEvent>& ModelEvents() {
  static const std::map<std::string, ModelEvent> kEvents{
      {"Play", [](CharacterModel& m, const engine::AnimationEvent& e) { m.Play(e.stringParameter); }},
      {"PlayNoPosition", [](CharacterModel& m, const engine::AnimationEvent& e) { m.PlayNoPosition(e.stringParameter); }},
      {"PlayInterruptibleNoPosition",
       [](CharacterModel& m, const engine::AnimationEvent& e) { m.PlayInterruptibleNoPosition(e.stringParameter); }},
      {"StopInterruptibleSound", [](CharacterModel& m, const engine::AnimationEvent&) { m.StopInterruptibleSound(); }},
      {"PlayParticle", [](CharacterModel& m, const engine::AnimationEvent& e) { m.PlayParticle(e.intParameter); }},
      {"FootstepLargeShake", [](CharacterModel& m, const engine::AnimationEvent&) { m.FootstepLargeShake(); }},
      {"DeathShake", [](CharacterModel& m, const engine::AnimationEvent&) { m.DeathShake(); }},
      {"ShowProjectile", [](CharacterModel& m, const engine::AnimationEvent&) { m.ShowProjectile(); }},
      {"HideProjectile", [](CharacterModel& m, const engine::AnimationEvent&) { m.HideProjectile(); }},
      {"ShowColorBasicHit", [](CharacterModel& m, const engine::AnimationEvent&) { m.ShowColorBasicHit(); }},
      {"ShowColorPoison", [](CharacterModel& m, const engine::AnimationEvent&) { m.ShowColorPoison(); }},
      {"ShowColorBleed", [](CharacterModel& m, const engine::AnimationEvent&) { m.ShowColorBleed(); }},
      {"ShowColorFire", [](CharacterModel& m, const engine::AnimationEvent&) { m.ShowColorFire(); }},
      {"AttackHit", [](CharacterModel& m, const engine::AnimationEvent&) {
         // A hit moment is dropped when the model has no character or the character has no
         // controller, as can be the case for a model shown on its own. The same check guards the
         // other hit entries.
         if (CustomController* c = m.Controller()) c->AttackHit();
       }},
      {"AttackHitPhysical", [](CharacterModel& m, const engine::AnimationEvent&) {
         if (CustomController* c = m.Controller()) c->AttackHitPhysical();
       }},
      {"AttackHitPoison", [](CharacterModel& m, const engine::AnimationEvent&) {
         if (CustomController* c = m.Controller()) c->AttackHitPoison();
       }},
      {"AttackHitWeaponCollider", [](CharacterModel& m, const engine::AnimationEvent&) {
         if (CustomController* c = m.Controller()) c->AttackHitWeaponCollider();
       }},
  };
  return kEvents;
}

}  // namespace

CharacterModel::CharacterModel() : A__WALK_FORWARD(engine::Animator::StringToHash(WALK_FORWARD_NAME)) {
  FillVariantBags();
}

// The lists are built from the counts as they stand at this moment. Changing a count afterwards
// has no effect on the variants drawn until this runs again.
void CharacterModel::FillVariantBags() {
  basicAttackIndex = RandomNonRepeatingList<int>(OneTo(randomAttackCount));
  basicAxeAttackIndex = RandomNonRepeatingList<int>(OneTo(randomAxeAttackCount));
  basicAttack2hIndex = RandomNonRepeatingList<int>(OneTo(randomAttack2hCount));
}

// References that were already assigned are kept; only empty ones are looked up.
void CharacterModel::Awake() {
  if (AudioManager::IsInstanceSet()) audioManager = &AudioManager::Instance();
  if (!animator) animator = GetComponent<engine::Animator>();
  // Keeps the animator's state and parameters while its object is disabled, so hiding and showing
  // the model does not restart its animation.
  if (engine::Animator* a = animator.Get()) a->keepAnimatorStateOnDisable = true;
  if (!character) character = GetComponentInParent<CustomCharacter>(true);
  A__WALK_FORWARD = engine::Animator::StringToHash(WALK_FORWARD_NAME);
  // The constructor filled the lists from the default counts. They are filled again here because
  // the counts are public and may have been set since then.
  FillVariantBags();
}

void CharacterModel::Start() {
  // The shared colours replace the model's own defaults, but only if a manager exists. They are
  // copied before ResetColor below, which may need the frozen tint.
  if (CharacterManager::IsInstanceSet()) {
    const CharacterManager& registry = CharacterManager::Instance();
    basicHitColor = registry.basicHitColor;
    frozenColor = registry.frozenColor;
    poisonColor = registry.poisonColor;
    bleedColor = registry.bleedColor;
    fireColor = registry.fireColor;
  }
  // The list is rebuilt from the children, so entries put in it before Start are discarded.
  renderers.clear();
  for (engine::Renderer* r : sceneObject().GetComponentsInChildren<engine::Renderer>()) renderers.emplace_back(r);
  ResetColor();
}

// Returns false for a name the table does not hold, which tells the caller that the event was not
// handled here.
bool CharacterModel::OnAnimationEvent(const engine::AnimationEvent& animationEvent) {
  auto it = ModelEvents().find(animationEvent.functionName);
  if (it == ModelEvents().end()) return false;
  it->second(*this, animationEvent);
  return true;
}

CustomController* CharacterModel::Controller() const {
  CustomCharacter* c = character.Get();
  return c ? c->controller.Get() : nullptr;
}

// ---- Animator control ----------------------------------------------------------------------------

void CharacterModel::RecordDiagnostic(const char* operation, const std::string& name, bool wasOn, bool always) const {
  // Only a hero's calls are recorded, and only while the diagnostics are enabled.
  auto* hero = CustomCharacter::HeroOf(character.Get());
  if (!hero || !PlayerIdleDiagnosticHistory::IsEnabled()) return;
  // Only real changes are recorded unless `always` is set: a start counts if the bool was off, an
  // end if it was on. Starting "WalkForward" twice in a row therefore gives one diagnostic entry,
  // although animationRecord_ gets two.
  const bool starting = std::string(operation) == "AnimationStart";
  if (always || (starting ? !wasOn : wasOn)) PlayerIdleDiagnosticHistory::Record(hero, std::string(operation) + " " + name);
}

void CharacterModel::AnimationStart(const std::string& animationName, bool resetTriggers) {
  // Clears pending attack triggers first, so that one fired earlier does not play over the
  // animation being started.
  if (resetTriggers) ResetTriggers(animationName, false);
  engine::Animator* a = animator.Get();
  animationRecord_.push_back("Start " + animationName);
  // The old value has to be read before SetBool below; afterwards every start would look like a
  // repeat.
  RecordDiagnostic("AnimationStart", animationName, a && a->GetBool(animationName), false);
  if (a) a->SetBool(animationName, true);
}

void CharacterModel::AnimationStart(const std::string& animationName) { AnimationStart(animationName, true); }

// The name serves only the records; the animator is addressed by the hash. The two must belong
// together, or the records will name a different animation from the one that starts.
void CharacterModel::AnimationStart(const std::string& logAnimationName, int animationNameHash) {
  ResetTriggers(animationNameHash != 0, false);
  engine::Animator* a = animator.Get();
  animationRecord_.push_back("Start " + logAnimationName);
  RecordDiagnostic("AnimationStart", logAnimationName, a && a->GetBool(animationNameHash), false);
  if (a) a->SetBool(animationNameHash, true);
}

// Unlike a start, an end leaves the triggers alone, so an attack fired just before it can still
// play.
void CharacterModel::AnimationEnd(const std::string& animationName) {
  engine::Animator* a = animator.Get();
  animationRecord_.push_back("End " + animationName);
  RecordDiagnostic("AnimationEnd", animationName, a && a->GetBool(animationName), false);
  if (a) a->SetBool(animationName, false);
}

void CharacterModel::AnimationEnd(const std::string& logAnimationName, int animationNameHash) {
  engine::Animator* a = animator.Get();
  animationRecord_.push_back("End " + logAnimationName);
  RecordDiagnostic("AnimationEnd", logAnimationName, a && a->GetBool(animationNameHash), false);
  if (a) a->SetBool(animationNameHash, false);
}

// The trigger is listed even if there is no animator, so firedTriggers_ shows what was asked for
// and not what was played.
void CharacterModel::FireTrigger(const std::string& name, int hash) {
  firedTriggers_.push_back(name);
  RecordDiagnostic("AnimationTrigger", name, false, true);
  if (engine::Animator* a = animator.Get()) a->SetTrigger(hash);
}

void CharacterModel::AnimationTrigger(const std::string& animationName) {
  // The reset has to come before the firing. For "Attack1" it clears the whole numbered attack
  // family, "Attack1" included, so in the reverse order it would cancel the trigger just set.
  ResetTriggers(animationName, false);
  FireTrigger(animationName, engine::Animator::StringToHash(animationName));
}

void CharacterModel::AnimationTrigger(const std::string& animationName, int animationNameHash) {
  ResetTriggers(animationNameHash != 0, false);
  FireTrigger(animationName, animationNameHash);
}

bool CharacterModel::IsAnimationStarted(const std::string& animationName) const {
  const engine::Animator* a = animator.Get();
  return a && a->GetBool(animationName);
}

// Asks the character's state machine, not the animator: it compares the name held by the current
// state. IsAnimationStarted above reads the animator's bool instead, so the two can differ.
bool CharacterModel::IsCurrentStateThisAnimation(const std::string& animationName) const {
  const CustomCharacter* c = character.Get();
  return c && c->state && c->state->currentState && c->state->currentState->animationStateName == animationName;
}

void CharacterModel::ResetTriggers(bool triggerNotEmpty, bool resetAll) {
  engine::Animator* a = animator.Get();
  if (!triggerNotEmpty || !a) return;
  // The full reset also puts bools back to their defaults, which ends running bool animations such
  // as walking. Int and float parameters keep their values.
  if (resetAll) {
    for (const auto& p : a->parameters()) {
      if (p.type == ParamType::Trigger) a->ResetTrigger(p.nameHash);
      else if (p.type == ParamType::Bool) a->SetBool(p.nameHash, p.defaultBool);
    }
    return;
  }
  // Resets prefix1 up to prefixN: "Attack" with a count of 2 clears "Attack1" and "Attack2". A
  // count of zero clears nothing.
  auto numbered = [a](const std::string& prefix, int count) {
    if (Blank(prefix)) return;
    for (int n = 1; n <= count; ++n) a->ResetTrigger(prefix + std::to_string(n));
  };
  numbered(A__ATTACK, randomAttackCount);
  CustomCharacter* c = character.Get();
  CustomController* controller = c ? c->controller.Get() : nullptr;
  // A character that is not a hero names a trigger in each special attack, so those names are read
  // from the list. A hero's are numbered from A__SPECIAL_ATTACK by the length of the list. Without
  // a character both branches are skipped.
  if (c && !CustomCharacter::HeroOf(c)) {
    if (controller)
      for (const auto& attack : controller->specialAttacks)
        if (attack && !Blank(attack->animationTrigger)) a->ResetTrigger(attack->animationTrigger);
  } else if (c) {
    // The kick is reset only if the controller really has that trigger, since not every animator
    // controller needs to define one.
    if (!Blank(A__KICK) && !c->transformed && HasKickAnimation()) a->ResetTrigger(A__KICK);
    numbered(A__SPECIAL_ATTACK, controller ? static_cast<int>(controller->specialAttacks.size()) : 0);
  }
  numbered(A__AGGRO, randomAggroCount);
  numbered(A__ATTACK_COMBO_FINISH, randomAttackComboFinishCount);
}

// The answer is cached per controller, because this runs on each partial trigger reset of an
// untransformed hero. An animator that is not ready gives false and leaves the cache as it was.
// Changing A__KICK while the controller stays the same does not cause a new scan.
bool CharacterModel::HasKickAnimation() {
  engine::Animator* a = animator.Get();
  if (!a || !a->isInitialized() || !a->runtimeAnimatorController()) return false;
  if (a->runtimeAnimatorController() != kickCheckedController) {
    kickCheckedController = a->runtimeAnimatorController();
    kickParameterPresent = false;
    for (const auto& p : kickCheckedController->parameters())
      if (p.type == ParamType::Trigger && p.name == A__KICK) {
        kickParameterPresent = true;
        break;
      }
  }
  return kickParameterPresent;
}

// ---- Variants --------------------------------------------------------------------------------------

bool CharacterModel::PrepareUsedAttack(const std::shared_ptr<CustomAttack>& source, bool setDamageType,
                                       bool defensiveStance) {
  CustomCharacter* c = character.Get();
  if (!c || !source) return false;
  // The changes below are made to the clone held in usedAttack, so the damage type of one blow is
  // not written through `source`, which belongs to the controller's configuration.
  c->usedAttack = source->Clone();
  // Has to come before PrepareMeleeAttack, which receives the attack with its damage type already
  // settled.
  if (setDamageType) c->usedAttack->attackDamageType = c->GetMainWeaponDamageType();
  // A blow consumes the Warden's stance bonus when it starts; nothing waits for an impact.
  if (defensiveStance) c->PrepareMeleeAttack(c->usedAttack);
  c->lastUsedSkill = c->usedAttack->skill;
  return true;
}

void CharacterModel::Animation_ATTACK_RANDOM() {
  CustomCharacter* c = character.Get();
  CustomController* controller = c ? c->controller.Get() : nullptr;
  // The result is ignored on purpose of flow: the swing still plays for a model without a
  // controller or a basic attack.
  if (controller) PrepareUsedAttack(controller->basicAttack, true);
  RandomNonRepeatingList<int>* bag = &basicAttackIndex;
  if (auto* hero = CustomCharacter::HeroOf(c); hero && hero->equipment) {
    const PlayerEquipment& gear = *hero->equipment;
    // The two-handed test goes first and decides alone. With the default counts a one-handed axe
    // or mace draws from 1 to 6, giving "Attack1" to "Attack6", while other weapons draw from 1 to
    // 2. Characters that are not heroes use the basic list.
    if (gear.IsMainWeaponTwoHanded()) bag = &basicAttack2hIndex;
    else if (gear.GetMainWeaponType() == CustomItemType::AXE || gear.GetMainWeaponType() == CustomItemType::MACE)
      bag = &basicAxeAttackIndex;
  }
  if (bag->empty()) return;  // no variants configured
  AnimationTrigger(A__ATTACK + std::to_string(bag->RandomItem()));
}

void CharacterModel::Animation_KICK() {
  CustomCharacter* c = character.Get();
  CustomController* controller = c ? c->controller.Get() : nullptr;
  // Passing false keeps the stance bonus for the next real blow. kickAttack points to the same
  // object as usedAttack, so the kick can still be recognised after a later attack has replaced
  // usedAttack.
  if (controller && PrepareUsedAttack(controller->basicAttack, true, false)) kickAttack = c->usedAttack;
  AnimationTrigger(A__KICK);
}

void CharacterModel::Animation_SPECIAL_ATTACK__RANDOM() {
  CustomCharacter* c = character.Get();
  CustomController* controller = c ? c->controller.Get() : nullptr;
  if (!controller || controller->specialAttacks.empty()) return;
  const std::shared_ptr<CustomAttack> picked = Probability::GetRandomItem(controller->specialAttacks);
  // Only a hero's special attack takes the damage type of the main weapon; other characters keep
  // the type set in the attack itself. If preparation fails, neither the sound nor the trigger
  // follows.
  if (!PrepareUsedAttack(picked, CustomCharacter::HeroOf(c) != nullptr)) return;
  if (!Blank(picked->soundAtStart) && AudioManager::IsInstanceSet())
    picked->pooledAudioSource = AudioManager::Instance().Play(picked->soundAtStart, false);
  AnimationTrigger(picked->animationTrigger);
}

void CharacterModel::Animation_ATTACK_COMBO_FINISH_RANDOM() {
  CustomCharacter* c = character.Get();
  CustomController* controller = c ? c->controller.Get() : nullptr;
  if (controller) PrepareUsedAttack(controller->basicAttack, true);
  // Checked after the attack was prepared, so with no finisher variants usedAttack has still
  // changed although no animation plays.
  if (randomAttackComboFinishCount < 1) {
    engine::Log::Error("AttackAnimationCount is zero.");
    return;
  }
  AnimationTrigger(A__ATTACK_COMBO_FINISH + Probability::RandomAnimationIndex(randomAttackComboFinishCount));
}

void CharacterModel::Animation_DEATH_RANDOM() {
  if (Blank(A__DEATH)) return;
  // The chosen name is kept in lastDeathTrigger so that the variant can be told later, as the draw
  // is random.
  lastDeathTrigger = A__DEATH + Probability::RandomAnimationIndex(randomDeathCount);
  AnimationTrigger(lastDeathTrigger);
}

void CharacterModel::Animation_AGGRO_RANDOM() {
  // Animation and sound are independent: a character without aggro clips can still cry out, and
  // one without a sound can still play the clip.
  if (randomAggroCount > 0 && !Blank(A__AGGRO)) {
    if (CustomCharacter* c = character.Get()) c->SetIdle(false);
    AnimationTrigger(A__AGGRO + Probability::RandomAnimationIndex(randomAggroCount));
  }
  if (!Blank(S__CHARACTER_AGGRO)) {
    engine::Log::Info("Playing aggro sound: " + S__CHARACTER_AGGRO);
    PlayNoPosition(S__CHARACTER_AGGRO);
  }
}

// ---- Colours ---------------------------------------------------------------------------------------

void CharacterModel::ChangeColor(engine::Color c) {
  // The tint is stored even when there are no renderers to colour.
  tint = c;
  for (auto& r : renderers)
    if (engine::Renderer* renderer = r.Get())
      for (const auto& m : renderer->materials())
        if (m) m->SetColor(c);
}

void CharacterModel::ResetColor() {
  const CustomCharacter* c = character.Get();
  ChangeColor(c && c->frozen ? frozenColor : engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
}

void CharacterModel::ShowColorHitSwitch(AttackDamageType damageType) {
  // Counted before the early returns, so the count covers hits that show no flash.
  ++colorHitSwitches_;
  if (CustomCharacter::HeroOf(character.Get())) return;
  // These three elements get no basic flash here; they have colours of their own, shown through
  // ShowColorFire, ShowColorBleed and ShowColorPoison.
  if (damageType == AttackDamageType::FIRE || damageType == AttackDamageType::BLEED ||
      damageType == AttackDamageType::POISON)
    return;
  StartHitColorChange(basicHitColor);
}

void CharacterModel::StartHitColorChange(engine::Color c) {
  if (renderers.empty()) {
    engine::Log::Error("body hit renderer is not set. Must be standard shader or support color change");
    return;
  }
  // A frozen character keeps its frozen tint, which a flash would otherwise cover for a moment.
  if (const CustomCharacter* ch = character.Get(); ch && ch->frozen) return;
  // The routine is bound to this scene object, which ties the delayed colour reset to the object's
  // life.
  platform::Scheduler::RunBound(ChangeColorOnHit(c), sceneObject());
}

// The colour is taken by value because the routine outlives the call that starts it. ResetColor
// looks at the frozen flag only after the wait, so a character frozen during the 0.18 second flash
// ends up in the frozen tint and not in white.
engine::Routine CharacterModel::ChangeColorOnHit(engine::Color c) {
  ChangeColor(c);
  co_await platform::Scheduler::WaitForSeconds(hitDuration);
  ResetColor();
}

// ---- Weapons -----------------------------------------------------------------------------------------

void CharacterModel::SetShown(engine::SceneObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void CharacterModel::SetMainWeapon(CustomItemType itemType) {
  // Has to be read before the loop below hides everything. With the sword out, a change to AXE
  // hides the sword and shows the axe; with the bow out, the axe is chosen but stays hidden. After
  // a kind without a melee weapon this is false, so the next weapon stays hidden until
  // ShowMainWeapon.
  const bool shown = meleeWeapon && meleeWeapon->activeSelf();
  for (auto* weaponObject : {axe.Get(), sword.Get(), mace.Get(), twoHandedSword.Get(), twoHandedHammer.Get(),
                             twoHandedAxe.Get()})
    SetShown(weaponObject, false);
  switch (itemType) {
    case CustomItemType::SWORD: meleeWeapon = sword; break;
    case CustomItemType::AXE: meleeWeapon = axe; break;
    case CustomItemType::MACE: meleeWeapon = mace; break;
    case CustomItemType::TWO_HANDED_SWORD: meleeWeapon = twoHandedSword; break;
    case CustomItemType::TWO_HANDED_HAMMER: meleeWeapon = twoHandedHammer; break;
    case CustomItemType::TWO_HANDED_AXE: meleeWeapon = twoHandedAxe; break;
    default: meleeWeapon = nullptr; break;
  }
  SetShown(meleeWeapon.Get(), shown);
}

// Hand and back are switched together, so the ranged weapon is never shown in both places. The
// projectile is hidden too, as it belongs to the ranged weapon.
void CharacterModel::ShowMainWeapon() {
  SetShown(meleeWeapon.Get(), true);
  SetShown(shield.Get(), true);
  SetShown(rangedWeapon.Get(), false);
  SetShown(rangedWeaponOnBack.Get(), true);
  HideProjectile();
}

// The projectile is left as it is; the clips show and hide it by their own events.
void CharacterModel::ShowRangedWeapon() {
  SetShown(meleeWeapon.Get(), false);
  SetShown(shield.Get(), false);
  SetShown(rangedWeapon.Get(), true);
  SetShown(rangedWeaponOnBack.Get(), false);
}

void CharacterModel::ShowProjectile() { SetShown(rangedProjectile.Get(), true); }
void CharacterModel::HideProjectile() { SetShown(rangedProjectile.Get(), false); }

// Puts the ranged weapon on the back and empties the hand, but does not touch the shield.
void CharacterModel::HideWeapons() {
  SetShown(meleeWeapon.Get(), false);
  SetShown(rangedWeapon.Get(), false);
  SetShown(rangedWeaponOnBack.Get(), true);
  HideProjectile();
}

// ---- Weapon trail --------------------------------------------------------------------------------------

void CharacterModel::WeaponTrailStart() {
  engine::TrailRenderer* trail = weaponTrail.Get();
  const CustomCharacter* c = character.Get();
  // No trail is drawn for a character that swings no weapon. A model without a character still
  // gets its trail.
  if (trail && !(c && c->SwingsNoWeapon())) trail->emitting = true;
}

void CharacterModel::WeaponTrailEnd() {
  // Stops without asking about the weapon, so a trail begun before a weapon change still ends.
  if (engine::TrailRenderer* trail = weaponTrail.Get()) trail->emitting = false;
}

void CharacterModel::SetWeaponTrailColor(const CustomWeapon* weapon) {
  if (!weaponTrail || !weapon) return;
  weaponTrailDamageType = weapon->damageType;
}

// ---- Sounds, particles and shakes ----------------------------------------------------------------------

void CharacterModel::Play(const std::string& soundName) {
  CustomCharacter* c = character.Get();
  // The clips may carry the swing sound even for a character that swings no weapon, so it is
  // filtered out here. Only this path filters it; PlayNoPosition does not.
  if (c && c->SwingsNoWeapon() && soundName == CharacterSound::SOUND__WEAPON_SWING) return;
  if (soundName.empty() || !AudioManager::IsInstanceSet()) return;
  // The sound is placed at the character if there is one, otherwise at the model itself.
  AudioManager::Instance().Play(soundName, c ? &c->transform() : &transform());
}

void CharacterModel::PlayNoPosition(const std::string& soundName) {
  if (soundName.empty() || !AudioManager::IsInstanceSet()) return;
  AudioManager::Instance().Play(soundName, false);
}

void CharacterModel::PlayInterruptibleNoPosition(const std::string& soundName) {
  // The old sound is stopped before its source and name are overwritten, so at most one
  // interruptible sound is tracked. Because this comes before the check for an empty name, an
  // empty name simply stops the current sound.
  StopInterruptibleSound();
  if (soundName.empty() || !AudioManager::IsInstanceSet()) return;
  interruptibleAnimationAudioSource = AudioManager::Instance().Play(soundName, false);
  interruptibleAnimationSoundName = soundName;
}

void CharacterModel::StopInterruptibleSound() {
  if (PooledAudioSource* source = interruptibleAnimationAudioSource.Get())
    source->StopSoundIfMatch(interruptibleAnimationSoundName);
  interruptibleAnimationAudioSource = nullptr;
  interruptibleAnimationSoundName.clear();
}

void CharacterModel::PlayParticle(int particleSystemIndex) {
  // The index comes from clip data, so it is checked: with three systems 0 to 2 play, while -1 and
  // 3 do nothing.
  if (particleSystemIndex < 0 || particleSystemIndex >= static_cast<int>(particleSystems.size())) return;
  if (engine::ParticleSystem* p = particleSystems[static_cast<std::size_t>(particleSystemIndex)].Get()) p->Play();
}

void CharacterModel::FootstepLargeShake() {
  engine::SceneObject* hero = CharacterManager::GetPlayerObject();
  if (!hero) return;
  // Compares squared lengths and so needs no square root: an offset of (3, 0, 4) gives 25, which
  // is held against the squared limit. Height counts as well. Without a player object there is no
  // shake.
  const engine::Vec3 d = hero->transform().position() - transform().position();
  if (d.SqrMagnitude() <= CustomConstants::CHARACTER_FOOTSTEP_SHAKE_SQUARED_DISTANCE)
    CustomCameraShaker::FootstepLarge();
}

void CharacterModel::DeathShake() { CustomCameraShaker::DeathLarge(); }

// ---- Weapon holds ----------------------------------------------------------------------------------------

void IKWeaponHold::OnEnable() {
  // The hold enabled last replaces the one before it.
  if (IKWeaponAnimator* body = ikWeaponAnimator.Get()) body->weaponHold = this;
}

// Only its own registration: a hold shown since (the model shows one weapon as it hides the other)
// keeps the hands.
void IKWeaponHold::OnDisable() {
  // Makes the order of a weapon change irrelevant. If the bow is enabled before the sword is
  // disabled, the registration is already the bow's and stays; if the sword goes first, it clears
  // its own and the bow then registers.
  if (IKWeaponAnimator* body = ikWeaponAnimator.Get(); body && body->weaponHold.Get() == this) body->weaponHold = nullptr;
}

void IKWeaponAnimator::Awake() {
  if (!animator) animator = GetComponent<engine::Animator>();
}

void IKWeaponAnimator::OnAnimatorIK(int /*layerIndex*/) {
  IKWeaponHold* hold = weaponHold.Get();
  engine::Animator* a = animator.Get();
  if (!hold || !a) return;
  // Each hand is handled separately: one that is disabled or has no grip point is skipped, while
  // the other can still be pinned. The weight is set along with the position because a goal has no
  // effect at weight zero.
  auto pin = [&](bool enabled, engine::Transform* grip, engine::AvatarIKGoal goal) {
    if (!enabled || !grip) return;
    a->SetIKPositionWeight(goal, hold->holdWeight);
    a->SetIKPosition(goal, grip->position());
  };
  pin(hold->leftHoldEnabled, hold->leftHandHold.Get(), engine::AvatarIKGoal::LeftHand);
  pin(hold->rightHoldEnabled, hold->rightHandHold.Get(), engine::AvatarIKGoal::RightHand);
}

}  // namespace game
