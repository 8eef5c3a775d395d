// Worn items and bags: equipping and taking off with the stat modifiers and weapon looks that
// follow, the usability re-check, and the component's start.
#include "items/PlayerEquipment.h"

#include <utility>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerModel.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshEffect.h"
#include "foundation/AudioManager.h"
#include "items/ItemManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "stats/CharacterStats.h"
#include "ui/screens/GuiManager.h"
#include "world/TipManager.h"

namespace game {

namespace {

using S = CustomSlotType;

// Every add and remove recomputes the stat at once; a missing stat or modifier is skipped.
void Apply(RPGStatModifiable* stat, const RPGStatModifierPtr& modifier, bool add) {
  // Both callers' cases end up here with possible nulls: a hero without the stat, or an item that
  // carries no bonus of that kind.
  if (!stat || !modifier) return;
  if (add)
    stat->AddModifierAndUpdate(modifier);
  else
    stat->RemoveModifierAndUpdate(modifier);
}

// The item-kind modifier families; each ignores a missing item or stat collection.
void ArmorModifiers(CharacterStats* stats, const CustomArmor* item, bool add) {
  // A cast that failed in WornItemModifiers arrives as null and ends here, so the caller need not
  // test the item's class first.
  if (!stats || !item) return;
  Apply(stats->ArmorStat(), item->armorModifier, add);
  Apply(stats->ArmorStat(), item->armorBonusModifier, add);
}

// Shields and two-handed weapons carry the same pair of absorb modifiers.
template <class Item>
void AbsorbModifiers(CharacterStats* stats, const Item* item, bool add) {
  if (!stats || !item) return;
  Apply(stats->AbsorbStat(), item->absorbModifier, add);
  Apply(stats->AbsorbStat(), item->absorbBonusModifier, add);
}

// Melee and ranged damage read the same two weapon modifiers. The slot the weapon is worn in picks
// the stats they go to, so an add and its remove must use the same family.
void MeleeDamageModifiers(CharacterStats* stats, const CustomWeapon* item, bool add) {
  if (!stats || !item) return;
  Apply(stats->MinMeleeDamageStat(), item->minDamageModifier, add);
  Apply(stats->MaxMeleeDamageStat(), item->maxDamageModifier, add);
}

void RangedDamageModifiers(CharacterStats* stats, const CustomWeapon* item, bool add) {
  if (!stats || !item) return;
  Apply(stats->MinRangedDamageStat(), item->minDamageModifier, add);
  Apply(stats->MaxRangedDamageStat(), item->maxDamageModifier, add);
}

void AttackSpeedModifier(CharacterStats* stats, const CustomWeapon* item, bool add) {
  if (stats && item) Apply(stats->AttackSpeedStat(), item->attackSpeedModifier, add);
}

// One row ties a stat to the item member that feeds it. The member pointer also serves as the key
// by which Common finds its row.
struct CommonModifier {
  // Lambdas without captures convert to this plain function pointer. The stat returned may be
  // null, which Apply skips.
  RPGStatModifiable* (*stat)(CharacterStats&);
  StatModifierPtr CustomEquipment::*modifier;
};

// The ten common modifiers in the order they join and leave the stats.
const CommonModifier kCommonModifiers[] = {
    {[](CharacterStats& s) -> RPGStatModifiable* { return s.StrengthStat(); }, &CustomEquipment::strengthModifier},
    {[](CharacterStats& s) -> RPGStatModifiable* { return s.DexterityStat(); }, &CustomEquipment::dexterityModifier},
    {[](CharacterStats& s) -> RPGStatModifiable* { return s.VitalityStat(); }, &CustomEquipment::vitalityModifier},
    {[](CharacterStats& s) -> RPGStatModifiable* { return s.IntelligenceStat(); },
     &CustomEquipment::intelligenceModifier},
    {[](CharacterStats& s) -> RPGStatModifiable* { return s.CriticalChanceStat(); },
     &CustomEquipment::criticalChanceModifier},
    {[](CharacterStats& s) -> RPGStatModifiable* { return s.MagicResistanceStat(); },
     &CustomEquipment::magicResistanceModifier},
    {[](CharacterStats& s) -> RPGStatModifiable* { return s.DodgeStat(); }, &CustomEquipment::dodgeModifier},
    {[](CharacterStats& s) -> RPGStatModifiable* { return s.EnergyStat(); }, &CustomEquipment::energyModifier},
    {[](CharacterStats& s) -> RPGStatModifiable* { return s.GoldFindStat(); }, &CustomEquipment::goldFindModifier},
    {[](CharacterStats& s) -> RPGStatModifiable* { return s.MagicFindStat(); }, &CustomEquipment::magicFindModifier},
};

// OFFHAND is left out because WornItemModifiers gives it a case of its own. AMULET, RING and
// POTION are left out too and so get the common modifiers only.
bool IsArmorPieceSlot(CustomSlotType slot) {
  return slot == S::HELMET || slot == S::ARMOR || slot == S::GLOVES || slot == S::BELT || slot == S::BOOTS ||
         slot == S::SHOULDERS;
}

// The objects of the hero model a ranged weapon shows on.
std::array<engine::SceneObject*, 3> RangedWeaponObjects(const CharacterModel* model) {
  // Without a model the array holds three nulls. Callers can still loop over it, since both mesh
  // effect methods accept a null object.
  if (!model) return {};
  return {model->rangedWeapon.Get(), model->rangedWeaponOnBack.Get(), model->rangedProjectile.Get()};
}

}  // namespace

// ---- Slots ----

PlayerEquipment::EquipmentPtr* PlayerEquipment::SlotField(CustomSlotType slotType) {
  // Casting const away is sound because this overload runs on a non-const object. It keeps the
  // slot table in one place.
  return const_cast<EquipmentPtr*>(std::as_const(*this).SlotField(slotType));
}

// Returns the address of the field, so callers can tell a type without a field (nullptr) from an
// empty slot (a pointer to an empty handle). BAG and NONE fall to the default, as bags are reached
// by position through BagField.
const PlayerEquipment::EquipmentPtr* PlayerEquipment::SlotField(CustomSlotType slotType) const {
  switch (slotType) {
    case S::RANGED_WEAPON: return &rangedWeapon;
    case S::HELMET: return &helmet;
    case S::AMULET: return &amulet;
    case S::MAIN_WEAPON: return &mainWeapon;
    case S::ARMOR: return &armor;
    case S::OFFHAND: return &offHand;
    case S::GLOVES: return &gloves;
    case S::BELT: return &belt;
    case S::BOOTS: return &boots;
    case S::SHOULDERS: return &shoulders;
    case S::RING: return &ring;
    case S::POTION: return &potion;
    default: return nullptr;
  }
}

// Position 0 has no field here on purpose of the callers' checks: EquipBag treats it separately,
// and UnequipBag and ExchangeBag refuse it.
PlayerEquipment::BagPtr* PlayerEquipment::BagField(int slotId) {
  switch (slotId) {
    case 1: return &bag1;
    case 2: return &bag2;
    case 3: return &bag3;
    default: return nullptr;
  }
}

// Unlike BagField this also answers for position 0, the inventory bag, but gives read access to
// the position only.
CustomBag* PlayerEquipment::BagAt(int slotId) const {
  switch (slotId) {
    case 0: return inventoryBag.get();
    case 1: return bag1.get();
    case 2: return bag2.get();
    case 3: return bag3.get();
    default: return nullptr;
  }
}

// Null means either an empty slot or a slot type without a field.
CustomEquipment* PlayerEquipment::EquippedItem(CustomSlotType slotType) const {
  const EquipmentPtr* field = SlotField(slotType);
  return field ? field->get() : nullptr;
}

// The list is a snapshot in kWornSlotOrder. UnequipNonUsableItems can therefore empty slots and
// erase entries without disturbing a loop over the slots.
std::vector<PlayerEquipment::EquipmentPtr> PlayerEquipment::WornItems() const {
  std::vector<EquipmentPtr> worn;
  for (auto slot : kWornSlotOrder)
    if (this->*slot) worn.push_back(this->*slot);
  return worn;
}

// Compares addresses, not item values. A null item would match the first empty slot, so callers
// must rule out null before asking.
bool PlayerEquipment::IsWornAnywhere(const CustomEquipment* item) const {
  for (auto slot : kWornSlotOrder)
    if ((this->*slot).get() == item) return true;
  return false;
}

// Covers positions 1 to 3 only. The bag in position 0 does not count as equipped, so EquipBag
// compares against inventoryBag separately.
bool PlayerEquipment::IsEquipped(const CustomBag* bag) const {
  return bag && (bag == bag1.get() || bag == bag2.get() || bag == bag3.get());
}

// Inventory indices run on across the bags, and dividing by SLOTS_PER_BAG_POSITION gives the
// position. With n slots per position, indices n to 2n-1 belong to bag 1. Items without an
// assigned slot count for no bag.
bool PlayerEquipment::BagHoldsItems(int slotId) const {
  for (const ItemPtr& item : inventoryItems)
    if (item && item->inventorySlot != CustomItem::SLOT_NOT_ASSIGNED && item->inventorySlot >= 0 &&
        item->inventorySlot / SLOTS_PER_BAG_POSITION == slotId)
      return true;
  return false;
}

// ---- Shared steps ----

PlayerCharacter* PlayerEquipment::Hero() const {
  // The handle cached in Awake is preferred; the component lookup covers calls made before it is
  // set or when it no longer resolves.
  if (PlayerCharacter* hero = player.Get()) return hero;
  return GetComponent<PlayerCharacter>();
}

// Looked up anew on each call. Null when there is no hero, in which case the modifier helpers do
// nothing.
CharacterStats* PlayerEquipment::HeroStats() const {
  PlayerCharacter* hero = Hero();
  return hero ? hero->Stats() : nullptr;
}

void PlayerEquipment::MarkSave() const {
  if (PlayerCharacter* hero = Hero()) hero->SetSaveRequiredPlayerModifier();
}

// Sounds only while the game is paused, so gear put on during running play, such as the starting
// boots, is silent unless a pause is on.
void PlayerEquipment::PlayEquipSound() const {
  if (GameManager::IsGamePaused() && AudioManager::IsInstanceSet()) AudioManager::Instance().Play("EQUIP_ITEM", true);
}

// The flag holds back this event only. Modifiers, looks, save marks and tip triggers go on as
// usual while it is set.
void PlayerEquipment::RaiseEquipChange(const EquipmentPtr& item, bool wasEquipped) {
  if (!suppressEquipChangeNotifications) OnEquipChange.Raise(this, EquipChangeEventArgs{item, wasEquipped});
}

// Accepts null so that callers can pass on the result of an unequip that removed nothing. With no
// free inventory slot the item goes to the loot instead of being dropped.
void PlayerEquipment::CarryOn(const ItemPtr& item) {
  if (!item) return;
  if (GetEmptyInventorySlotCount() < 1)
    AddLoot(item);
  else
    AddItemToInventory(item);
}

// ---- Equipping ----

void PlayerEquipment::EquipItem(const EquipmentPtr& item) {
  if (item) EquipItem(item, item->slotType);
}

void PlayerEquipment::EquipItem(const EquipmentPtr& item, CustomSlotType slotType) {
  if (!item) return;
  EquipmentPtr* slot = SlotField(slotType);
  // Worn already, here or in another slot: a second set of modifiers would stay on the hero.
  if (IsWornAnywhere(item.get())) return;
  item->assignedSlotType = slotType;
  if (!slot) return;
  // Taken off before the new item goes on, so its modifiers leave the hero; carried on afterwards,
  // when the new item's bag space (if any) already counts.
  EquipmentPtr displaced = *slot ? UnequipItem(slotType) : nullptr;
  // The slot is known to have a field and to be empty by now; PutOn relies on the first and does
  // not check it.
  PutOn(slotType, item);
  // Clears the index only; inventoryItems is not touched here. BagHoldsItems skips unassigned
  // items, so the worn item no longer keeps its old bag from being taken off.
  item->inventorySlot = CustomItem::SLOT_NOT_ASSIGNED;
  PlayEquipSound();
  // When an item was displaced, its removal event has already gone out from UnequipItem, so
  // listeners hear the removal before the arrival.
  RaiseEquipChange(item, true);
  if (TipManager::IsInstanceSet()) TipManager::Instance().TriggerEquipChangedTriggers();
  MarkSave();
  CarryOn(displaced);
}

// Adding and removing share this one path, so whatever went on for a slot comes off again,
// provided both calls name the same slot type and item. A cast to the wrong class gives null, and
// that family is skipped.
void PlayerEquipment::WornItemModifiers(CustomSlotType slotType, const CustomEquipment* item, bool add) {
  const auto* weapon = dynamic_cast<const CustomWeapon*>(item);
  CharacterStats* stats = HeroStats();
  switch (slotType) {
    case S::RANGED_WEAPON: RangedDamageModifiers(stats, weapon, add); break;
    case S::MAIN_WEAPON:
      MeleeDamageModifiers(stats, weapon, add);
      AttackSpeedModifier(stats, weapon, add);
      // A two-handed weapon brings absorb of its own; a one-handed one leaves the stat alone.
      if (weapon && weapon->twoHanded) AbsorbModifiers(stats, weapon, add);
      break;
    case S::OFFHAND:
      // Armor and absorb are tested by separate casts, so an off-hand item receives whichever
      // families its class supports, possibly both.
      ArmorModifiers(stats, dynamic_cast<const CustomArmor*>(item), add);
      AbsorbModifiers(stats, dynamic_cast<const CustomShield*>(item), add);
      break;
    default:
      if (IsArmorPieceSlot(slotType)) ArmorModifiers(stats, dynamic_cast<const CustomArmor*>(item), add);
      break;
  }
  // Goes through Common rather than straight to Apply, because removing the energy modifier must
  // also correct the current energy.
  for (const CommonModifier& row : kCommonModifiers) Common(row.modifier, item, add);
}

// Looks in the item's own slot type first, then in the one EquipItem recorded. An item of type
// RING worn in AMULET is missed by the first look and found by the second. Bags are answered
// beforehand, since BAG has no slot field.
CustomSlotType PlayerEquipment::WornSlotOf(const CustomEquipment* item) const {
  if (!item) return S::NONE;
  if (const auto* bag = dynamic_cast<const CustomBag*>(item)) return IsEquipped(bag) ? S::BAG : S::NONE;
  for (CustomSlotType slot : {item->slotType, item->assignedSlotType})
    if (EquippedItem(slot) == item) return slot;
  return S::NONE;
}

// Expects a non-null item, a slot type with a field, and a slot already cleared by TakeOff.
// Whatever still lay in the slot would be overwritten with its modifiers left on the hero.
void PlayerEquipment::PutOn(CustomSlotType slotType, const EquipmentPtr& item) {
  auto* weapon = dynamic_cast<CustomWeapon*>(item.get());
  PlayerCharacter* hero = Hero();
  CharacterModel* model = hero ? hero->Model() : nullptr;
  EquipmentPtr& slot = *SlotField(slotType);
  // Comes before the switch so that, for a shield, the absorb maximum already includes the new
  // modifiers when the current value is set to it.
  WornItemModifiers(slotType, item.get(), true);
  switch (slotType) {
    case S::RANGED_WEAPON:
      // AddMeshEffect creates a new effect without looking for an old one, so existing effects are
      // cleared first or they would pile up.
      for (engine::SceneObject* object : RangedWeaponObjects(model)) RemoveMeshEffect(object);
      for (engine::SceneObject* object : RangedWeaponObjects(model)) AddMeshEffect(weapon, object);
      slot = item;
      break;
    case S::MAIN_WEAPON:
      // The old effect goes before SetMainWeapon, and meleeWeapon is read again afterwards, so the
      // new effect hangs on whichever object the model names then.
      if (model) RemoveMeshEffect(model->meleeWeapon.Get());
      slot = item;
      if (model) {
        model->SetMainWeapon(item->itemType);
        AddMeshEffect(weapon, model->meleeWeapon.Get());
      }
      break;
    case S::OFFHAND: {
      slot = item;
      CharacterStats* stats = HeroStats();
      // A shield taken up between fights is ready at once; in a fight it fills as usual.
      if (hero && !hero->inCombat && stats && stats->AbsorbStat()) stats->AbsorbStat()->SetCurrentValueToMax();
      break;
    }
    default:
      slot = item;
      break;
  }
}

// Undoes PutOn for the same slot. It raises no event and marks no save; UnequipItem does both
// around it.
void PlayerEquipment::TakeOff(CustomSlotType slotType) {
  EquipmentPtr& slot = *SlotField(slotType);
  CustomEquipment* item = slot.get();
  PlayerCharacter* hero = Hero();
  CharacterModel* model = hero ? hero->Model() : nullptr;
  // Done while the slot still holds the item, because the raw pointer was taken from that slot and
  // is needed to find the modifiers.
  WornItemModifiers(slotType, item, false);
  switch (slotType) {
    case S::RANGED_WEAPON:
      for (engine::SceneObject* object : RangedWeaponObjects(model)) RemoveMeshEffect(object);
      slot = nullptr;
      break;
    case S::MAIN_WEAPON:
      if (model) RemoveMeshEffect(model->meleeWeapon.Get());
      slot = nullptr;
      if (model) model->SetMainWeapon(CustomItemType::NONE);
      break;
    default:
      slot = nullptr;
      break;
  }
}

PlayerEquipment::EquipmentPtr PlayerEquipment::UnequipItem(CustomSlotType slotType) {
  return UnequipItem(slotType, nullptr);
}

// With an item given, the slot is emptied only if it holds exactly that item, which lets callers
// try several slot types without taking off the wrong thing. The removed item is not stored
// anywhere: the caller must carry it on or sell it.
PlayerEquipment::EquipmentPtr PlayerEquipment::UnequipItem(CustomSlotType slotType, const EquipmentPtr& item) {
  EquipmentPtr* slot = SlotField(slotType);
  if (!slot || !*slot) return nullptr;
  if (item && *slot != item) return nullptr;
  // TakeOff clears the slot, so this copy is what the event and the caller receive.
  EquipmentPtr removed = *slot;
  TakeOff(slotType);
  removed->assignedSlotType = S::NONE;
  RaiseEquipChange(removed, false);
  MarkSave();
  return removed;
}

// ---- Bags ----

void PlayerEquipment::EquipBag(const BagPtr& bag, int slotId) {
  // Refusals for a bag worn elsewhere or a position still holding items come before anything is
  // changed.
  if (!bag) return;
  // Worn already: a second set of modifiers, or one bag counted twice.
  const bool wornElsewhere = bag.get() != BagAt(slotId) && (bag == inventoryBag || IsEquipped(bag.get()));
  if (wornElsewhere) return;
  BagPtr* position = BagField(slotId);
  // The bag in the position cannot make room while it holds items: they would be hidden.
  if (position && *position && *position != bag && BagHoldsItems(slotId)) return;
  bag->assignedSlotType = S::BAG;
  // Position 0 adds and removes no stat modifiers and raises no equip event here; only the
  // inventory is marked dirty.
  if (slotId == 0) {
    if (bag == inventoryBag) return;
    BagPtr previous = std::exchange(inventoryBag, bag);
    MarkInventoryDirty();
    // The built-in bag is made anew with every hero; a found bag in its place is carried on.
    if (previous && !previous->defaultBag) CarryOn(previous);
    return;
  }
  // Putting a bag where it already sits changes nothing, so its modifiers are not added twice.
  if (!position || *position == bag) return;
  // UnequipBag cannot refuse at this point: the position is filled and the check above has shown
  // that no item lies in it.
  BagPtr displaced = *position ? UnequipBag(slotId) : nullptr;
  *position = bag;
  // Bags have only the common modifiers, so no slot type is needed to choose a family.
  AddCommonModifiers(bag.get());
  bag->inventorySlot = CustomItem::SLOT_NOT_ASSIGNED;
  MarkInventoryDirty();
  PlayEquipSound();
  RaiseEquipChange(bag, true);
  if (TipManager::IsInstanceSet()) TipManager::Instance().TriggerEquipChangedTriggers();
  MarkSave();
  CarryOn(displaced);
}

// Null covers an unknown position, position 0, an empty position and a bag that still holds items.
// The bag is handed back unstored, so the caller decides where it goes.
PlayerEquipment::BagPtr PlayerEquipment::UnequipBag(int slotId) {
  BagPtr* position = BagField(slotId);
  if (!position || !*position || BagHoldsItems(slotId)) return nullptr;
  BagPtr bag = *position;
  RemoveCommonModifiers(bag.get());
  *position = nullptr;
  bag->assignedSlotType = S::NONE;
  MarkInventoryDirty();
  RaiseEquipChange(bag, false);
  MarkSave();
  return bag;
}

// Swaps bags while the items stay at their indices, which EquipBag would refuse. If the new bag
// has 8 slots, an item at offset 7 still fits, while one at offset 8 stops the swap. The old bag
// is returned and the caller must place it.
PlayerEquipment::BagPtr PlayerEquipment::ExchangeBag(const BagPtr& bag, int slotId) {
  BagPtr* position = slotId == 0 ? nullptr : BagField(slotId);
  if (!bag || !position || !*position || *position == bag || IsEquipped(bag.get())) return nullptr;
  // Items beyond the new bag's slots would be carried where no slot shows them.
  for (const ItemPtr& item : inventoryItems)
    if (item && item->inventorySlot != CustomItem::SLOT_NOT_ASSIGNED && item->inventorySlot >= 0 &&
        item->inventorySlot / SLOTS_PER_BAG_POSITION == slotId &&
        item->inventorySlot % SLOTS_PER_BAG_POSITION >= bag->slotCount)
      return nullptr;
  BagPtr old = *position;
  RemoveCommonModifiers(old.get());
  old->assignedSlotType = S::NONE;
  // The new bag leaves the inventory before it takes the position, so it is not both carried and
  // worn.
  RemoveItemFromInventory(bag);
  *position = bag;
  AddCommonModifiers(bag.get());
  bag->assignedSlotType = S::BAG;
  bag->inventorySlot = CustomItem::SLOT_NOT_ASSIGNED;
  MarkInventoryDirty();
  PlayEquipSound();
  // Both events wait until the swap is complete, so a listener to the removal already sees the new
  // bag in place and both sets of modifiers settled.
  RaiseEquipChange(old, false);
  RaiseEquipChange(bag, true);
  MarkSave();
  return old;
}

// ---- Usability ----

PlayerEquipment::EquipmentPtr PlayerEquipment::GetUnusableItem(const std::vector<EquipmentPtr>& equippedItems) {
  // Returns the first failing item in list order; null entries are passed over.
  for (const EquipmentPtr& item : equippedItems)
    if (item && !item->CanUse()) return item;
  return nullptr;
}

// Suppose a ring that can no longer be used gives the strength a helmet needs. The first pass
// takes the ring off, and the next finds the helmet failing too. Had the helmet been tested just
// once, before the ring went, it would have stayed on.
bool PlayerEquipment::UnequipNonUsableItems() {
  std::vector<EquipmentPtr> worn = WornItems();
  bool removedAny = false;
  // From the start each time: a removed item's bonus may have carried another item's requirement.
  while (EquipmentPtr item = GetUnusableItem(worn)) {
    // The item may be worn under its own slot type or under the recorded one. A failed first try
    // changes nothing, so the second still finds assignedSlotType intact.
    EquipmentPtr removed = UnequipItem(item->slotType, item);
    if (!removed) removed = UnequipItem(item->assignedSlotType, item);
    CarryOn(removed);
    // Erased even if neither try removed it; otherwise the same item would be found again and the
    // loop would not end.
    std::erase(worn, item);
    removedAny = true;
  }
  if (!removedAny) return false;
  if (GuiManager::IsInstanceSet())
    if (UISwitchMenu* tabs = GuiManager::Instance().characterTabs.Get()) tabs->RefreshLootTab();
  MarkSave();
  return true;
}

void PlayerEquipment::ClearEquipment() {
  for (const EquipmentPtr* slot : {&rangedWeapon, &helmet, &mainWeapon, &armor, &offHand, &gloves, &boots, &belt,
                                   &shoulders, &ring, &potion, &amulet}) {
    // Each slot is read when its turn comes, so an item removed meanwhile, for instance by an
    // event listener, is simply skipped.
    if (!*slot) continue;
    const EquipmentPtr item = *slot;
    // Uses the slot recorded by EquipItem, which can differ from the item's own slotType.
    Sell(UnequipItem(item->assignedSlotType, item));
  }
  // A bag that still holds items is not released by UnequipBag and stays on. The bag in position 0
  // is not part of this loop.
  for (int slotId = 1; slotId <= 3; ++slotId) Sell(UnequipBag(slotId));
}

// ---- Modifiers ----

void PlayerEquipment::AddCommonModifiers(const CustomEquipment* item) {
  for (const CommonModifier& row : kCommonModifiers) Common(row.modifier, item, true);
}

void PlayerEquipment::RemoveCommonModifiers(const CustomEquipment* item) {
  for (const CommonModifier& row : kCommonModifiers) Common(row.modifier, item, false);
}

// Finds the stat by comparing member pointers, so a modifier that is not in the table changes no
// stat. Without an item or stats nothing happens.
void PlayerEquipment::Common(StatModifierPtr CustomEquipment::*modifier, const CustomEquipment* item, bool add) {
  CharacterStats* stats = HeroStats();
  if (!item || !stats) return;
  for (const CommonModifier& row : kCommonModifiers)
    if (row.modifier == modifier) Apply(row.stat(*stats), item->*modifier, add);
  // Only a removal can lower the energy maximum this way. If it falls from 120 to 100, a current
  // value of 110 becomes 100, while 80 stays 80 and only the change notice is sent.
  if (add || modifier != &CustomEquipment::energyModifier) return;
  // Energy above the lowered maximum drops to it; otherwise the bar is told to redraw.
  if (Energy* energy = stats->EnergyStat()) {
    if (energy->CurrentEnergy() > energy->MaxEnergy())
      energy->SetStatCurrentValue(energy->MaxEnergy());
    else
      energy->TriggerCurrentValueChange();
  }
}

// These single-family methods change stats and nothing else: no slot, look, event or save mark.
// Each add needs a matching remove with the same item.
void PlayerEquipment::AddArmorModifier(const CustomArmor* item) { ArmorModifiers(HeroStats(), item, true); }
void PlayerEquipment::RemoveArmorModifier(const CustomArmor* item) { ArmorModifiers(HeroStats(), item, false); }
void PlayerEquipment::AddAbsorbModifier(const CustomShield* item) { AbsorbModifiers(HeroStats(), item, true); }
void PlayerEquipment::RemoveAbsorbModifier(const CustomShield* item) { AbsorbModifiers(HeroStats(), item, false); }
// Does not look at twoHanded; WornItemModifiers makes that check before it uses the absorb family.
void PlayerEquipment::AddAbsorbModifier(const CustomWeapon* item) { AbsorbModifiers(HeroStats(), item, true); }
void PlayerEquipment::RemoveAbsorbModifier(const CustomWeapon* item) { AbsorbModifiers(HeroStats(), item, false); }
void PlayerEquipment::AddMeleeDamageModifier(const CustomWeapon* item) {
  MeleeDamageModifiers(HeroStats(), item, true);
}
void PlayerEquipment::RemoveMeleeDamageModifier(const CustomWeapon* item) {
  MeleeDamageModifiers(HeroStats(), item, false);
}
void PlayerEquipment::AddAttackSpeedModifier(const CustomWeapon* item) { AttackSpeedModifier(HeroStats(), item, true); }
void PlayerEquipment::RemoveAttackSpeedModifier(const CustomWeapon* item) {
  AttackSpeedModifier(HeroStats(), item, false);
}
void PlayerEquipment::AddRangedDamageModifier(const CustomWeapon* item) {
  RangedDamageModifiers(HeroStats(), item, true);
}
void PlayerEquipment::RemoveRangedDamageModifier(const CustomWeapon* item) {
  RangedDamageModifiers(HeroStats(), item, false);
}

// ---- Weapon looks ----

void PlayerEquipment::AddMeshEffect(const CustomWeapon* weapon, engine::SceneObject* weaponModel) {
  // PutOn passes the result of a cast, which is null for anything that is not a weapon.
  if (!weapon) return;
  engine::SceneObject* effectTemplate = nullptr;
  if (ItemManager::IsInstanceSet()) {
    const ItemManager& items = ItemManager::Instance();
    switch (weapon->damageType) {
      case AttackDamageType::FIRE: effectTemplate = items.fireEffect.Get(); break;
      case AttackDamageType::LIGHTNING: effectTemplate = items.lightningEffect.Get(); break;
      case AttackDamageType::WATER: effectTemplate = items.waterEffect.Get(); break;
      case AttackDamageType::ARCANE: effectTemplate = items.arcaneEffect.Get(); break;
      case AttackDamageType::POISON: effectTemplate = items.poisonEffect.Get(); break;
      // Other damage types have no effect object, but the code below still sets the trail colour
      // for them.
      default: break;
    }
  }
  if (effectTemplate && weaponModel) {
    // The effect becomes a child of the weapon object, which is where RemoveMeshEffect later
    // searches for it.
    engine::SceneObject& effect = engine::Instantiate(*effectTemplate, &weaponModel->transform());
    if (auto* meshEffect = effect.GetComponentInChildren<engine::MeshEffect>(true)) {
      // The target must be set before Refresh, so that the refresh works on this weapon's mesh.
      meshEffect->targetMesh = weaponModel;
      meshEffect->Refresh();
    }
  }
  // Runs with or without an effect, so a plain weapon also replaces the trail colour of the one
  // before it. The test is on the weapon's own slot type, not on the slot it is worn in.
  if (weapon->slotType == S::MAIN_WEAPON)
    if (PlayerCharacter* hero = Hero(); hero && hero->Model()) hero->Model()->SetWeaponTrailColor(weapon);
}

void PlayerEquipment::RemoveMeshEffect(engine::SceneObject* weaponModel) {
  if (!weaponModel) return;
  // Among the children only: the weapon object itself stays.
  for (const auto& child : weaponModel->childObjects())
    if (auto* meshEffect = child->GetComponentInChildren<engine::MeshEffect>(true)) {
      // Removes one effect per call. Returning at once also avoids walking on through a child list
      // that the destruction may have changed.
      engine::DestroyImmediate(&meshEffect->sceneObject());
      return;
    }
}

// ---- Life cycle ----

void PlayerEquipment::Awake() {
  if (CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
  // A bag that is already there, for example one set before Awake, is kept.
  if (!inventoryBag) inventoryBag = CustomItemGenerator::GenerateDefaultInventoryBag();
}

void PlayerEquipment::Start() {
  // A new hero's first level dresses it and opens the shops; other levels change the shops once
  // a day.
  if (LevelManager::IsStartLevel() && GameData::IsInstanceSet() && !GameData::IsLevelRepeated())
    StartFirstLevel();
  else if (IsShopDayOver())
    GenerateNewShopItems(false);
  // Covers a later level on the same shop day where no stock is present. One filled list is enough
  // to leave the shops as they are.
  if (shopWeaponsOrShields.empty() && shopArmor.empty() && shopAccessoryOrPotions.empty() && scrollsOrOther.empty())
    GenerateNewShopItems(false);
}

void PlayerEquipment::StartFirstLevel() {
  const CustomItemGenerator* generator =
      ItemManager::IsInstanceSet() ? ItemManager::Instance().generator.Get() : nullptr;
  if (generator) {
    const CustomArmorType armorType = CustomItemGenerator::GetArmorTypeBasedOnClass();
    // Only bare slots are dressed; equipping over worn boots would displace them into the
    // inventory.
    if (!boots) EquipItem(generator->GenerateBasicBoots(armorType));
    if (!gloves) EquipItem(generator->GenerateBasicGloves(armorType));
  }
  GenerateNewShopItems(false);
  money = 0;
  reloadShopItemCount = 0;
  // PutOn changes the model for weapons only, so the reload comes once the boots and gloves are in
  // their slots.
  if (PlayerCharacter* hero = Hero(); hero && hero->Model()) hero->Model()->ReloadModel();
}

// The guard's destructor lifts the silence even if fill throws. It sets the flag to false rather
// than to its earlier value, so calls must not be nested: the inner one would end the silence for
// the outer.
void PlayerEquipment::LoadWithoutEquipEvents(const std::function<void()>& fill) {
  struct Silence {
    bool& flag;
    explicit Silence(bool& f) : flag(f) { flag = true; }
    ~Silence() { flag = false; }
  } silence(suppressEquipChangeNotifications);
  // Calling an empty std::function would throw, so an empty fill is passed over.
  if (fill) fill();
}

}  // namespace game
