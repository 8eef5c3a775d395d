/*
 * Dresses the hero's body and puts the right weapon objects in the hand or on the back. While the
 * equipment is shown, dressing follows the worn items; otherwise it follows a fixed outfit tier or
 * the hero's level. Either way it ends in one table of pieces that is switched on or off as a
 * whole. Start subscribes to equipment changes, so a change dresses the hero again, and OnDestroy
 * drops the subscription. Showing a weapon also picks the one-handed or two-handed animator set. A
 * separate component dims the sun's light while a ray from its own position towards the sun is
 * blocked.
 */
#include "characters/PlayerModel.h"

#include "characters/PlayerCharacter.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/LevelManager.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Light.h"
#include "items/EquipmentKinds.h"
#include "items/PlayerEquipment.h"
#include "stats/PlayerLevel.h"
#include "stats/PlayerStats.h"
#include "types/CustomConstants.h"
#include "types/CustomRarity.h"
#include "types/CustomSlotType.h"

namespace game {
namespace {

// The header spells this count as a literal 11 in SetPieces, so both must change together with the
// tables and the pointer list.
constexpr int kPieceCount = 11;

// Pieces in field order: helmet, hair, eyepatch, beard, shoulders, armor, shirt, belt, legs,
// gloves, boots.
constexpr bool kTier1[kPieceCount] = {false, false, false, true, false, false, true, true, true, true, true};
// Adds the eyepatch and the armor to tier 1; helmet, hair and shoulders stay off.
constexpr bool kTier2[kPieceCount] = {false, false, true, true, false, true, true, true, true, true, true};
// Adds the helmet and the shoulders to tier 2. Hair is off in all three tiers.
constexpr bool kTier3[kPieceCount] = {true, false, true, true, true, true, true, true, true, true, true};

// The slot is passed as a pointer to member, so one test serves all slots; no equipment at all
// counts as nothing worn.
bool Worn(const PlayerEquipment* gear, PlayerEquipment::EquipmentPtr PlayerEquipment::* slot) {
  return gear && gear->*slot != nullptr;
}

}  // namespace

PlayerCharacter* PlayerModel::Hero() const { return CustomCharacter::HeroOf(character.Get()); }

// Without a hero the current reference stays as it was.
void PlayerModel::TakeEquipmentFromHero() {
  if (const PlayerCharacter* hero = Hero()) equipment = hero->equipment;
}

// ---- Life ----

void PlayerModel::OnEnable() {
  TakeEquipmentFromHero();
  ReloadModel();
}

void PlayerModel::Start() {
  CharacterModel::Start();
  // A second try, for a model that was enabled before its hero or the hero's equipment could be
  // found.
  if (!equipment) TakeEquipmentFromHero();
  if (PlayerEquipment* gear = equipment.Get(); gear && gear != subscribedEquipment_.Get()) {
    // The token belongs to the old equipment, so it must be used up here before the next line
    // overwrites it.
    if (PlayerEquipment* old = subscribedEquipment_.Get()) old->OnEquipChange.Remove(equipChangeToken_);
    equipChangeToken_ = gear->OnEquipChange.Add(
        [this](PlayerEquipment* sender, const EquipChangeEventArgs& args) { OnEquipChange(sender, args); }, this);
    // Remembered so that running this again with the same equipment adds no second handler.
    subscribedEquipment_ = gear;
  }
  // Dressing must come before the weapon choice below, because it also shows a weapon and would
  // otherwise have the last word.
  if (showEquipment) EquipBasedOnWearing();
  // A worn bow or wand starts in the hand, whatever the dressing chose.
  if (Worn(equipment.Get(), &PlayerEquipment::rangedWeapon)) ShowRangedWeapon();
  else ShowMainWeapon();
}

void PlayerModel::OnDestroy() {
  // The handler captures this model, so it must not outlive it.
  if (PlayerEquipment* gear = subscribedEquipment_.Get()) gear->OnEquipChange.Remove(equipChangeToken_);
  subscribedEquipment_ = nullptr;
}

void PlayerModel::OnEquipChange(PlayerEquipment* /*sender*/, const EquipChangeEventArgs& /*args*/) {
  // With the equipment not shown, a change leaves the outfit and the weapon objects alone.
  if (showEquipment) EquipBasedOnWearing();
}

// ---- Dressing ----

void PlayerModel::ReloadModel() {
  ++reloadCount_;
  if (showEquipment) {
    EquipBasedOnWearing();
    return;
  }
  if (equipmentTier >= 1) {
    EquipTier(equipmentTier);
    return;
  }
  PlayerCharacter* hero = Hero();
  const PlayerStats* stats = hero ? hero->Stats() : nullptr;
  // A missing hero, stats or level object reads as level 0.
  const std::int32_t level = stats && stats->level ? stats->level->Level() : 0;
  // Checked from the highest threshold down, so the first match is the best outfit reached.
  if (level >= CustomConstants::PLAYER_OUTFIT_TIER_3_LEVEL) EquipTier3();
  else if (level >= CustomConstants::PLAYER_OUTFIT_TIER_2_LEVEL) EquipTier2();
  else EquipTier1();
  ShowMainWeapon();
  ShowRangedWeapon();
}

// A tier outside 1 to 3, such as 4, changes no piece and only refreshes the weapons.
void PlayerModel::EquipTier(int tier) {
  if (tier == 3) EquipTier3();
  else if (tier == 2) EquipTier2();
  else if (tier == 1) EquipTier1();
  ShowMainWeapon();
  ShowRangedWeapon();
}

void PlayerModel::EquipTier1() { SetPieces(kTier1); }
void PlayerModel::EquipTier2() { SetPieces(kTier2); }
void PlayerModel::EquipTier3() { SetPieces(kTier3); }

void PlayerModel::SetPieces(const bool (&shown)[kPieceCount]) {
  // The order here must match the tables, since piece i is paired with flag i.
  engine::SceneObject* pieces[kPieceCount] = {helmet.Get(), hair.Get(),  eyepatch.Get(), beard.Get(),
                                              shoulders.Get(), armor.Get(), shirt.Get(),  belt.Get(),
                                              legs.Get(),   gloves.Get(), boots.Get()};
  for (int i = 0; i < kPieceCount; ++i) SetShown(pieces[i], shown[i]);
}

// Without equipment nothing changes. With both a sword and a bow worn, the sword goes to the hand
// and the bow to the back.
void PlayerModel::EquipBasedOnWearing() {
  const PlayerEquipment* gear = equipment.Get();
  if (!gear) return;
  const bool wornHelmet = gear->helmet != nullptr;
  // Drives the eyepatch: it shows only together with a helmet that is not of common rarity.
  const bool markedHelmet = wornHelmet && gear->helmet->rarity != CustomRarity::COMMON;
  // Hair keeps its present state: it is read here and written back unchanged.
  const bool hairShown = hair && hair->activeSelf();
  const bool shown[kPieceCount] = {wornHelmet,
                                   hairShown,
                                   markedHelmet,
                                   true,
                                   gear->shoulders != nullptr,
                                   gear->armor != nullptr,
                                   true,
                                   gear->belt != nullptr,
                                   true,
                                   gear->gloves != nullptr,
                                   gear->boots != nullptr};
  SetPieces(shown);
  // In the city the bow goes on the back; in a dungeon a hero with only a bow holds it.
  if (gear->rangedWeapon && !gear->mainWeapon && !LevelManager::InCity()) ShowRangedWeapon();
  else ShowMainWeapon();
}

// ---- Weapons ----

void PlayerModel::SetMainWeapon(CustomItemType itemType) {
  CharacterModel::SetMainWeapon(itemType);
  const PlayerEquipment* gear = equipment.Get();
  // The set follows the worn main weapon, not the item type passed in.
  SetAnimatorController(gear && gear->mainWeapon && gear->IsMainWeaponTwoHanded() ? twoHandedAnimatorController
                                                                                  : defaultAnimatorController);
}

void PlayerModel::ReloadMainWeapon() {
  if (const PlayerEquipment* gear = equipment.Get(); gear && gear->mainWeapon)
    SetMainWeapon(gear->mainWeapon->itemType);
}

void PlayerModel::ShowMainWeapon() {
  const PlayerEquipment* gear = equipment.Get();
  const bool ranged = Worn(gear, &PlayerEquipment::rangedWeapon);
  SetShown(meleeWeapon.Get(), Worn(gear, &PlayerEquipment::mainWeapon));
  SetShown(shield.Get(), Worn(gear, &PlayerEquipment::offHand));
  SetShown(rangedWeapon.Get(), false);
  SetShown(rangedWeaponOnBack.Get(), ranged);
  SetShown(quiverOnBack.Get(), ranged);
  HideProjectile();
  // With no melee object showing, the current animator set stays.
  if (meleeWeapon && meleeWeapon->activeSelf() && gear) {
    if (gear->IsMainWeaponTwoHanded()) {
      SetAnimatorController(twoHandedAnimatorController);
      // A two-handed weapon hides the quiver again, while the bow stays on the back.
      SetShown(quiverOnBack.Get(), false);
    } else {
      SetAnimatorController(defaultAnimatorController);
    }
  }
}

void PlayerModel::ShowRangedWeapon() {
  const PlayerEquipment* gear = equipment.Get();
  const bool ranged = Worn(gear, &PlayerEquipment::rangedWeapon);
  // A mage keeps its book or shield beside the wand; a ranger's bow needs both hands.
  const CustomCharacter* owner = character.Get();
  const bool mage = owner && owner->KeepsOffHandWithRangedWeapon();
  SetShown(meleeWeapon.Get(), false);
  SetShown(shield.Get(), mage && Worn(gear, &PlayerEquipment::offHand));
  SetShown(rangedWeapon.Get(), ranged);
  SetShown(rangedWeaponOnBack.Get(), false);
  SetShown(quiverOnBack.Get(), ranged);
  if (rangedWeapon && rangedWeapon->activeSelf()) SetAnimatorController(defaultAnimatorController);
}

void PlayerModel::ShowProjectile() {
  if (engine::SceneObject* projectile = rangedProjectile.Get()) projectile->SetActive(true);
}

void PlayerModel::HideProjectile() {
  if (engine::SceneObject* projectile = rangedProjectile.Get()) projectile->SetActive(false);
}

// A worn bow moves to the back rather than vanishing; shield, quiver and animator set are not
// touched.
void PlayerModel::HideWeapons() {
  SetShown(meleeWeapon.Get(), false);
  SetShown(rangedWeapon.Get(), false);
  SetShown(rangedWeaponOnBack.Get(), Worn(equipment.Get(), &PlayerEquipment::rangedWeapon));
  HideProjectile();
}

void PlayerModel::SetAnimatorController(const engine::AnimatorControllerPtr& controller) {
  engine::Animator* a = animator.Get();
  if (!a || !controller || controller == a->runtimeAnimatorController()) return;
  // The parameters must be read before the swap and put back after it, or the old controller's
  // values would be lost.
  const AnimatorSavedParameters saved(*a);
  a->SetController(controller);
  saved.Apply(*a);
}

// ---- Idle needed to change equipment ----

bool PlayerModel::RequiresIdleToEquip(const CustomItem* itemToEquip) const {
  const CustomCharacter* c = character.Get();
  // Idle wins over the flags below, so an idle hero never waits.
  if (c && c->idle) return false;
  if (c && (c->attackStarted || c->blockStarted)) return true;
  if (!itemToEquip) return false;
  const PlayerEquipment* gear = equipment.Get();
  // An empty hand counts as one-handed, so putting on a two-hander waits, while swapping sword for
  // sword or two-hander for two-hander does not.
  const bool wornTwoHanded = gear && gear->mainWeapon && gear->IsMainWeaponTwoHanded();
  if (const auto* weapon = dynamic_cast<const CustomWeapon*>(itemToEquip)) {
    // Between one hand and two the animator set changes under the running animation.
    if (weapon->slotType != CustomSlotType::MAIN_WEAPON) return false;
    return weapon->twoHanded != wornTwoHanded;
  }
  // A shield waits only while a two-hander is worn.
  if (dynamic_cast<const CustomShield*>(itemToEquip)) return wornTwoHanded;
  return false;
}

bool PlayerModel::RequiresIdleToUnequip(const CustomItem* itemToUnequip) const {
  const CustomCharacter* c = character.Get();
  if (c && c->idle) return false;
  if (c && (c->attackStarted || c->blockStarted)) return true;
  // The cast gives null for a null item or one that is no weapon, and then there is no wait.
  const auto* weapon = dynamic_cast<const CustomWeapon*>(itemToUnequip);
  return weapon && weapon->twoHanded;
}

// ---- Sun dimming ----

void PlayerRealtimeLightChanger::Start() { TakeSun(); }

// The hero starts with the gameplay scene, before the level scene beside it is built: until a
// level is there the sun is looked for again each frame.
void PlayerRealtimeLightChanger::TakeSun() {
  if (!LevelManager::IsInstanceSet()) return;
  CustomLevel* level = LevelManager::Instance().dungeonLevel.Get();
  engine::SceneObject* sun = level ? level->GetRealtimeSunInstance() : nullptr;
  if (!level) return;
  // Set once a level exists, even one without a sun, so the search ends there; with no level yet,
  // Update tries again.
  sunLooked_ = true;
  if (!sun) return;
  sun_ = sun;
  sunLight = sun->GetComponent<engine::Light>();
  rayOrigin = transform().position();
  rayDirection = (sun->transform().position() - rayOrigin).Normalized();
  // The raycast takes a bit mask, not a layer number: layer 5 would become 32.
  layerMask = 1 << engine::LayerMask::NameToLayer("SunBlock");
}

void PlayerRealtimeLightChanger::Update() {
  if (!sunLooked_) TakeSun();
  engine::Light* light = sunLight.Get();
  engine::SceneObject* sun = sun_.Get();
  if (!light || !sun) return;
  rayOrigin = transform().position();
  // Renewed on every update, because the hero moves and the direction to the sun changes with it.
  rayDirection = (sun->transform().position() - rayOrigin).Normalized();
  const bool blocked = engine::Physics::Raycast(rayOrigin, rayDirection, hit, rayLength, layerMask);
  light->intensity = blocked ? minIntensity : maxIntensity;
}

}  // namespace game
