/*
 * Turns colliders entering and leaving trigger volumes into game effects: plates fire a target,
 * damage volumes hurt who stands in them, loot bags pay the hero, and small triggers start music,
 * a swipe hint or another trigger. A plate only starts its animation on the step; the target fires
 * later, from the animation's finish event. A repeating damage volume runs one routine per target
 * and steers it through two sets. Loot bags register themselves in a process-wide list when
 * constructed, and FindOnFloor filters and orders that list.
 */
#include "world/StepTriggers.h"

#include <algorithm>

#include "characters/CharacterManager.h"
#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/LiveList.h"
#include "engine/draw/DrawHint.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Renderer.h"
#include "items/CustomItem.h"
#include "items/ItemManager.h"
#include "items/PlayerEquipment.h"
#include "platform/scheduler/Scheduler.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "session/GameManager.h"
#include "ui/framework/ControlSchemeRuntime.h"
#include "world/AbstractInteractable.h"
#include "world/CustomTrigger.h"
#include "world/RarityGlow.h"
#include "world/TipManager.h"

namespace game {
namespace {

// Answers for dead characters too, unlike TouchingTarget. The exit handlers need that: a character
// that died inside must still be found, or its entry would stay behind.
CustomCharacter* CharacterOf(const engine::Component& other) {
  const auto* collider = dynamic_cast<const engine::Collider*>(&other);
  return collider ? CustomUtils::GetCharacter(collider) : nullptr;
}

// The living character whose hit box the collider is; none for other layers.
CustomCharacter* TouchingTarget(const engine::Component& other) {
  const auto* collider = dynamic_cast<const engine::Collider*>(&other);
  CustomCharacter* target = collider ? CustomUtils::GetTargetHitCharacter(nullptr, collider) : nullptr;
  return target && target->isAlive ? target : nullptr;
}

}  // namespace

// ---- Pressure plate ----

void TrapStepTrigger::Start() {
  engine::draw::MarkForDrawing(sceneObject(), engine::draw::DrawKind::Trap, 0.9f);
  CustomUtils::TakeOwnPart(sceneObject(), animator);
  CustomUtils::TakeOwnPart(sceneObject(), trigger);
  if (engine::SceneObject* target = trigger.Get())
    if (auto* door = target->GetComponent<DoorInteractable>()) door->externallyOperated = true;
}

// The character is recorded before the early return, so somebody stepping onto a plate that is
// already triggered still counts as a possible victim when the running animation finishes. The
// search by identity keeps one entry per character, however many of its colliders enter.
void TrapStepTrigger::OnTriggerEnter(engine::Component& other) {
  CustomCharacter* character = CharacterOf(other);
  if (character &&
      std::none_of(standing.begin(), standing.end(), [character](const auto& s) { return s.Get() == character; }))
    standing.emplace_back(character);
  if ((triggered && !canRepeat) || !character || !trigger) return;
  if (engine::Animator* a = animator.Get()) {
    a->SetTrigger("Activate");
    // Set only when the animation was really started, because the finish event of that animation
    // is what fires the target.
    triggered = true;
  }
  if (!activationSound.empty() && AudioManager::IsInstanceSet())
    AudioManager::Instance().Play(activationSound, &transform());
}

void TrapStepTrigger::OnTriggerExit(engine::Component& other) {
  const CustomCharacter* character = CharacterOf(other);
  // Entries whose character no longer exists are swept out along with the one leaving, so the list
  // does not collect empty references.
  std::erase_if(standing, [character](const auto& s) { return !s.Get() || s.Get() == character; });
}

// The longest-standing living character wins. If A steps on before B and A dies during the
// animation, B is returned; with nobody alive on the plate the result is null.
CustomCharacter* TrapStepTrigger::Victim() const {
  for (const auto& s : standing)
    if (CustomCharacter* c = s.Get(); c && c->isAlive) return c;
  return nullptr;
}

// Fires the target with whoever stands on the plate now, not with whoever set it off. If everybody
// has left during the animation, the target is still activated, but without a victim. An
// IStepTriggerable is preferred; a CustomInteractable is used only when the target has no such
// component.
void TrapStepTrigger::ActivationFinished() {
  engine::SceneObject* target = trigger.Get();
  if (!target) return;
  if (auto* triggerable = target->GetComponent<IStepTriggerable>()) {
    if (CustomCharacter* victim = Victim())
      triggerable->Activate(victim);
    else
      triggerable->Activate();
  }
  else if (auto* interactable = target->GetComponent<CustomInteractable>())
    interactable->Activate();
}

// The activation's finish event leads to ActivationFinished, so the delay between step and effect
// follows the animation clip and changes when the clip does.
bool TrapStepTrigger::OnAnimationEvent(const engine::AnimationEvent& animationEvent) {
  return DispatchFinishEvent(
      animationEvent, [this] { ActivationFinished(); }, [this] { DeactivationFinished(); });
}

// ---- Damage volume ----

bool DamageTrigger::IsDoingDamageTo(const CustomCharacter* target) const { return doDamage_.count(target) > 0; }

void DamageTrigger::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.collider) Enter(*collision.collider);
}

void DamageTrigger::OnCollisionExit(const engine::Collision& collision) {
  if (collision.collider) Leave(*collision.collider);
}

void DamageTrigger::TrapHit(CustomCharacter& target) {
  target.ReceiveTrapDamage(&transform(), HitEffectType::RED, damageScaleFactor);
}

// Without repeatDamage a target gets one hit per entry, and an entry while canDoDamage is off
// gives none, even if damage is switched on while the target stays inside. With repeatDamage the
// target is registered either way, and its routine waits for the switch.
void DamageTrigger::Enter(engine::Component& other) {
  CustomCharacter* target = TouchingTarget(other);
  if (!target || (ignoreBoss && target->IsBossEnemy())) return;
  if (!repeatDamage) {
    if (canDoDamage) TrapHit(*target);
    return;
  }
  // doDamage_ holds who is to be hurt, repeating_ who has a routine. With a repeat time of 2 s, a
  // target hit at 0 s that leaves at 0.5 s and returns at 1 s is next hit at 2 s by the same
  // routine; a second routine would double the damage from then on.
  doDamage_.insert(target);
  // One routine per target: a target that comes back while its routine still waits keeps it.
  if (repeating_.insert(target).second) StartRoutine(RepeatDamage(target));
}

void DamageTrigger::Leave(engine::Component& other) {
  // Leaving counts only for the collider with this object name, so another collider of the same
  // character moving out does not end the damage.
  if (other.sceneObject().GetName() != CHARACTER_COLLIDER_NAME) return;
  // Only the one leaving stops being hurt; the others inside go on.
  doDamage_.erase(CharacterOf(other));
}

engine::Routine DamageTrigger::RepeatDamage(engine::Ref<CustomCharacter> target) {
  // Kept as a plain address because the reference can become empty during a wait. It serves only
  // as the key for the sets and is never dereferenced.
  const CustomCharacter* key = target.Get();
  while (doDamage_.count(key) && target) {
    // While damage is switched off the routine stays alive and looks again at a fixed interval, so
    // a target already inside is hurt again without having to re-enter.
    if (!canDoDamage) {
      co_await platform::Scheduler::WaitForSeconds(DAMAGE_SWITCHED_OFF_RECHECK_SECONDS);
      continue;
    }
    TrapHit(*target);
    co_await platform::Scheduler::WaitForSeconds(repeatTimeInSec);
  }
  // Both sets must let go of the key: one left in repeating_ would keep a later entry from
  // starting a routine, and one left in doDamage_ would make IsDoingDamageTo answer true for a
  // character that is gone.
  repeating_.erase(key);
  doDamage_.erase(key);
}

// ---- Loot bag ----

namespace {

engine::LiveList<LiveLootBag>& LiveBags() {
  // Created on first use, so the list exists before the first bag adds itself, whatever the order
  // of static initialisation.
  static engine::LiveList<LiveLootBag> bags;
  return bags;
}

}  // namespace

LiveLootBag::LiveLootBag() { LiveBags().Add(this); }

// A copy has its own address and must register itself; a defaulted copy constructor would leave
// cloned bags out of FindOnFloor.
LiveLootBag::LiveLootBag(const LiveLootBag&) { LiveBags().Add(this); }

LiveLootBag::~LiveLootBag() { LiveBags().Remove(this); }

namespace {

// Where a reached bag stands in the look-ups' walk (scenes in load order, the persistent one last,
// then roots, then children depth first, then the object's components), as a key whose
// lexicographic order is the walk's: a child's place counts from 1, so that an object's own
// components (0, then their place) come before anything below it.
std::vector<std::size_t> SearchWalkKey(const LootDropTrigger& bag, const std::vector<engine::Scene>& scenes,
                                       std::vector<std::pair<int, std::vector<engine::SceneObject*>>>& roots) {
  const auto placeOf = [](const auto& list, const auto* item) {
    std::size_t i = 0;
    while (i < list.size() && &*list[i] != item) ++i;
    return i;
  };
  // Built from the bag upwards and reversed at the end. A bag that is component 2 on the second
  // child of the first root in the first scene gives 2, 0, 2, 0, 0, reversed to {0, 0, 2, 0, 2}. A
  // bag at place 2 on that root itself gives {0, 0, 0, 2} and sorts before it.
  std::vector<std::size_t> key;
  const engine::SceneObject* object = &bag.sceneObject();
  key.push_back(placeOf(object->components(), static_cast<const engine::Component*>(&bag)));
  key.push_back(0);
  for (; object->parentObject(); object = object->parentObject())
    key.push_back(placeOf(object->parentObject()->childObjects(), object) + 1);
  const engine::Scene scene = object->scene();
  // The roots of a scene are fetched once and kept in the caller's list, so several bags in one
  // scene share the same look-up.
  auto known = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.first == scene.handle(); });
  if (known == roots.end()) known = roots.insert(roots.end(), {scene.handle(), scene.GetRootObjects()});
  key.push_back(placeOf(known->second, object));
  // A scene not among the loaded ones is the persistent one, walked last.
  key.push_back(static_cast<std::size_t>(std::find(scenes.begin(), scenes.end(), scene) - scenes.begin()));
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

std::vector<LootDropTrigger*> LootDropTrigger::FindOnFloor() {
  engine::Runtime& runtime = engine::Runtime::Current();
  std::vector<LootDropTrigger*> found;
  LiveBags().With([&](const std::vector<const LiveLootBag*>& all) {
    for (const LiveLootBag* live : all) {
      // The downcast holds only as long as every LiveLootBag is the base of a LootDropTrigger;
      // another class deriving from it would break this line.
      auto* bag = static_cast<LootDropTrigger*>(const_cast<LiveLootBag*>(live));
      // A bag of another runtime is not reached by this one's search (its scene is not loaded here).
      if (bag->IsAlive() && runtime.ReachedBySearch(bag->sceneObject())) found.push_back(bag);
    }
  });
  if (found.size() < 2) return found;
  // Two or more: in the search's order, without walking every object of the scenes.
  const std::vector<engine::Scene> scenes = runtime.LoadedScenes();
  std::vector<std::pair<int, std::vector<engine::SceneObject*>>> roots;
  std::vector<std::pair<std::vector<std::size_t>, LootDropTrigger*>> keyed;
  keyed.reserve(found.size());
  // Keys are computed once per bag ahead of the sort, so the comparison does not climb the
  // hierarchy again each time.
  for (LootDropTrigger* bag : found) keyed.emplace_back(SearchWalkKey(*bag, scenes, roots), bag);
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) found[i] = keyed[i].second;
  return found;
}

void LootDropTrigger::Awake() {
  engine::SceneObject& own = sceneObject();
  CustomUtils::TakeOwnPart(own, pickupTrigger);
  CustomUtils::TakeOwnPart(own, animator);
  for (engine::Ref<engine::SceneObject>* glow :
       {&commonEffect, &uncommonEffect, &rareEffect, &outstandingEffect, &exceptionalEffect, &masterEffect,
        &eliteEffect, &epicEffect, &legendaryEffect, &heroicEffect, &divineEffect, &uniqueEffect})
    CustomUtils::TakeOwnPart(own, *glow);
  if (!pickupTrigger) pickupTrigger = GetComponent<engine::BoxCollider>();
  // The unscaled size must be stored before ApplyPickupSize first changes the box, since every
  // later size is derived from it.
  if (const engine::BoxCollider* box = pickupTrigger.Get()) originalPickupSize = box->size();
  ApplyPickupSize();
}

// Can be called repeatedly: after the first call the box is touched only when the control scheme
// changes whether it is expanded. Sizes come from the original and not from the current box, so
// switching back and forth does not compound. A 1 x 1 x 1 box becomes 2 x 1 x 2 and returns to 1 x
// 1 x 1.
void LootDropTrigger::ApplyPickupSize() {
  engine::BoxCollider* box = pickupTrigger.Get();
  if (!box) return;
  const bool expand = ControlSchemeRuntime::GetActive() == ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
  if (sizeApplied_ && expand == expandedPickupTrigger) return;
  sizeApplied_ = true;
  expandedPickupTrigger = expand;
  const engine::Vec3 size = originalPickupSize;
  box->SetSize(expand ? engine::Vec3{size.x * 2.0f, size.y, size.z * 2.0f} : size);
}

void LootDropTrigger::Start() {
  engine::draw::MarkForDrawing(sceneObject(), engine::draw::DrawKind::Loot, 0.5f);
  if (engine::Animator* a = animator.Get()) a->SetTrigger("Activate");
  const RarityGlows glows{&commonEffect,      &uncommonEffect, &rareEffect,   &outstandingEffect,
                          &exceptionalEffect, &masterEffect,   &eliteEffect,  &epicEffect,
                          &legendaryEffect,   &heroicEffect,   &divineEffect, &uniqueEffect};
  // The loot has to be in place before Start, as the glow is chosen once here. Bags without rarity
  // effects, or without items such as pure money bags, light the common glow; a rarity outside the
  // table lights none.
  engine::SceneObject* glow =
      !rarityEffects || lootItems.empty() ? commonEffect.Get() : GlowForRarity(BestRarity(lootItems), glows, false);
  if (glow) glow->SetActive(true);
}

void LootDropTrigger::PlayDropSound() {
  if (!dropSound.empty() && AudioManager::IsInstanceSet()) AudioManager::Instance().Play(dropSound);
}

void LootDropTrigger::PlayFlyUpSound() {
  if (!flyUpSound.empty() && AudioManager::IsInstanceSet()) AudioManager::Instance().Play(flyUpSound);
}

void LootDropTrigger::OnTriggerEnter(engine::Component& other) {
  if (TipManager::IsInstanceSet())
    if (TipManager::Tip* tip = TipManager::Instance().GetTip(TipId::TUTORIAL__OPEN_LOOT); tip && !tip->completed)
      tip->ShowTip();
  if (CustomCharacter::HeroOf(TouchingTarget(other))) PickUp();
}

void LootDropTrigger::PickUp() {
  // The object outlives the pick-up by DESTROY_AFTER_PICKUP_SECONDS, so without this flag a second
  // entry in that time would pay the loot and money again.
  if (lootCollected) return;
  lootCollected = true;
  if (!lootSound.empty() && AudioManager::IsInstanceSet()) AudioManager::Instance().Play(lootSound);
  PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  if (PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr) {
    if (!lootItems.empty()) equipment->AddLoot(lootItems);
    if (money > 0) equipment->ReceiveMoney(money);
  }
  CustomUtils::DestroyAndNullObject(&sceneObject(), DESTROY_AFTER_PICKUP_SECONDS);
}

namespace {

// The pick-up volume: a cell's width at the hero's feet (doubled under scheme eight).
constexpr engine::Vec3 kBagPickupSize{1.0f, 1.0f, 1.0f};

engine::SceneObject& Glow(engine::SceneObject& bag, const std::string& name) {
  engine::SceneObject& glow = engine::Runtime::Current().CreateAsset(name);
  glow.transform().SetParent(&bag.transform(), false);
  glow.AddComponent<engine::MeshRenderer>().SetSharedMaterial(engine::Material::Create(name));
  // Glows start switched off; the bag's Start then lights the one that fits.
  glow.SetActive(false);
  return glow;
}

engine::SceneObject& BagTemplate(const std::string& name, bool rarityEffects) {
  engine::SceneObject& bag = engine::Runtime::Current().CreateAsset(name);
  // The centre is raised by half the height, so the box stands on the bag's origin: with height 1
  // it reaches from 0 to 1 instead of from -0.5 to 0.5.
  auto& box = bag.AddComponent<engine::BoxCollider>(kBagPickupSize, engine::Vec3{0.0f, kBagPickupSize.y / 2.0f, 0.0f});
  box.SetIsTrigger(true);
  bag.AddComponent<engine::MeshRenderer>().SetSharedMaterial(engine::Material::Create(name));
  auto& loot = bag.AddComponent<LootDropTrigger>();
  loot.pickupTrigger = &box;
  loot.rarityEffects = rarityEffects;
  // Every template needs the common glow, because Start falls back to it when rarity effects are
  // off; the other eleven are built only for bags that can show them.
  loot.commonEffect = &Glow(bag, "Glow_Common");
  if (rarityEffects) {
    const std::pair<engine::Ref<engine::SceneObject>*, const char*> glows[] = {
        {&loot.uncommonEffect, "Glow_Uncommon"}, {&loot.rareEffect, "Glow_Rare"},
        {&loot.outstandingEffect, "Glow_Outstanding"}, {&loot.exceptionalEffect, "Glow_Exceptional"},
        {&loot.masterEffect, "Glow_Master"}, {&loot.eliteEffect, "Glow_Elite"}, {&loot.epicEffect, "Glow_Epic"},
        {&loot.legendaryEffect, "Glow_Legendary"}, {&loot.heroicEffect, "Glow_Heroic"},
        {&loot.divineEffect, "Glow_Divine"}, {&loot.uniqueEffect, "Glow_Unique"}};
    for (const auto& [field, glowName] : glows) *field = &Glow(bag, glowName);
  }
  return bag;
}

}  // namespace

// Fills only the slots that are still empty, so templates already assigned are kept and a repeated
// call creates nothing.
void AddLootBagTemplates(ItemManager& items) {
  if (!items.lootDrop) items.lootDrop = &BagTemplate("LootDrop", true);
  if (!items.moneyDrop) items.moneyDrop = &BagTemplate("MoneyDrop", false);
  if (!items.gemDrop) items.gemDrop = &BagTemplate("GemDrop", false);
}

// ---- Music, swipe hint and trigger activator ----

void MusicStepTriggerable::Activate() {
  if (AudioManager::IsInstanceSet()) AudioManager::Instance().PlayCombatMusic();
}

void ShowSwipeAnimationTriggerable::Activate() {
  if (activated) return;
  // Set before the controls are looked up, so the first activation uses up the hint whether or not
  // it is shown.
  activated = true;
  const PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  const PlayerController* controller = hero ? hero->Controller() : nullptr;
  const PlayerControls* controls = controller ? controller->controls.Get() : nullptr;
  if (!controls) return;
  bool show = false;
  // The scheme decides which flag counts. With JOYSTICK_STRAFING_LEFT, for example, the hint
  // appears only if `turning` is set, with JOYSTICK_STRAFING_RIGHT only if `strafing` is; a scheme
  // not listed shows nothing.
  switch (controls->controlScheme) {
    case ControlScheme::BUTTONS_STRAFING_LEFT:
    case ControlScheme::JOYSTICK_STRAFING_LEFT:
    case ControlScheme::JOYSTICK_STRAFING_LEFT_FREE:
    case ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE:
      show = turning;
      break;
    case ControlScheme::BUTTONS_STRAFING_RIGHT:
    case ControlScheme::JOYSTICK_STRAFING_RIGHT:
      show = strafing;
      break;
    default:
      break;
  }
  if (show && GameManager::IsInstanceSet()) GameManager::Instance().ShowSwipeAnimation(0.0f);
}

void StepCustomTriggerActivator::OnTriggerEnter(engine::Component& other) {
  if (!CustomCharacter::HeroOf(TouchingTarget(other))) return;
  CustomTrigger* fired = trigger.Get();
  if (!fired) return;
  fired->Trigger();
  // Removes the activator's own object, not the trigger it fired. This is reached only after a
  // trigger has fired, so an activator whose trigger is empty stays in the level.
  if (destroyAfterTrigger) engine::Runtime::Current().Destroy(&sceneObject());
}

}  // namespace game
