#pragma once
// Everything the hero owns: gold, the twelve worn items, the inventory bag and three further bags,
// the items carried in those bags, the loot list, the shop lists and the buy-back list. Items are
// shared objects, each in one place at a time; the operations here move an item only as far as
// they say and the callers (the windows, the loot, the record loader) complete a move.
#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "items/CustomBag.h"
#include "items/EquipmentKinds.h"
#include "types/CustomItemEffect.h"
#include "types/CustomSellingItemType.h"

namespace game {

class CharacterStats;
class LockableInteractable;
class PlayerCharacter;
class PlayerEquipment;
class UIInventoryWindow;

struct EquipChangeEventArgs {
  std::shared_ptr<CustomEquipment> Item;
  bool WasEquipped = false;  // false when removed
};

struct ItemDropEventArgs {
  std::shared_ptr<CustomItem> Item;  // the item added to the loot
};

struct MoneyChangedEventArgs {
  std::int32_t MoneyChange = 0;  // gained when positive, spent when negative
};

class PlayerEquipment : public engine::Component {
 public:
  using ItemPtr = std::shared_ptr<CustomItem>;
  using EquipmentPtr = std::shared_ptr<CustomEquipment>;
  using BagPtr = std::shared_ptr<CustomBag>;

  // Inventory positions: bag position * 20 + slot index within the bag.
  static constexpr std::int32_t SLOTS_PER_BAG_POSITION = 20;
  static constexpr int BAG_POSITIONS = 4;

  std::int64_t money = 0;
  // Paid shop reloads since the shop lists were last regenerated.
  std::int32_t reloadShopItemCount = 0;
  EquipmentPtr rangedWeapon, helmet, amulet, mainWeapon, armor, offHand, gloves, boots, belt, ring, potion, shoulders;
  // Bag position 0, the hero's built-in bag; never emptied once made.
  BagPtr inventoryBag;
  // Bag positions 1 to 3; empty when null.
  BagPtr bag1, bag2, bag3;
  // Whether positions 1 to 3 may take a bag: set by the record loader, read by the bag slots.
  bool bag1Unlocked = false, bag2Unlocked = false, bag3Unlocked = false;
  std::list<ItemPtr> lootedItems;  // newest first
  // The items carried in the bags, placed or not yet placed.
  std::vector<ItemPtr> inventoryItems;
  std::vector<ItemPtr> shopWeaponsOrShields, shopArmor, shopAccessoryOrPotions, scrollsOrOther;
  std::list<ItemPtr> buyBackItems;  // the last sold at the end; not saved
  int shopGenerationCount = 0;      // how often the shop lists were generated

  engine::Event<PlayerEquipment*, const ItemDropEventArgs*> OnLootedItemsChange;
  engine::Event<PlayerEquipment*, const EquipChangeEventArgs&> OnEquipChange;
  // While set, OnEquipChange is not raised (the record loader sets it).
  bool suppressEquipChangeNotifications = false;
  engine::Event<PlayerEquipment*, const MoneyChangedEventArgs&> OnMoneyChange;
  engine::Ref<PlayerCharacter> player;

  // ---- Worn items ----
  // Into the item's own slot. A different item worn there is taken off first and carried on (the
  // inventory, or the loot list when the bags are full), so nothing is lost. An item worn
  // already, in this slot or another, changes nothing.
  void EquipItem(const EquipmentPtr& item);
  void EquipItem(const EquipmentPtr& item, CustomSlotType slotType);
  // Whatever is worn in the slot; none for an empty slot or a value outside the twelve.
  EquipmentPtr UnequipItem(CustomSlotType slotType);
  // Only when the slot holds `item` (any item for none).
  EquipmentPtr UnequipItem(CustomSlotType slotType, const EquipmentPtr& item);
  CustomEquipment* EquippedItem(CustomSlotType slotType) const;
  // The worn items in the order searches walk them: ranged weapon, helmet, amulet, main weapon,
  // armour, off-hand, gloves, boots, belt, ring, potion, shoulders; empty slots left out.
  std::vector<EquipmentPtr> WornItems() const;

  // ---- Bags ----
  // Position 0 replaces the inventory bag; positions 1 to 3 wear the bag with its modifiers. A
  // different bag in the position is taken off first and carried on like a worn item; while that
  // bag still holds items nothing changes. A bag worn already changes nothing.
  void EquipBag(const BagPtr& bag, int slotId);
  // Positions 1 to 3; none for an empty position, another position, or a bag still holding items
  // (they would be hidden).
  BagPtr UnequipBag(int slotId);
  // Positions 1 to 3: the bag takes the place of the worn one, whose items keep their positions
  // in the new bag; refused (none) when the new bag is too small for a position in use, or
  // without a worn bag. The bag leaves the inventory list; the old one is returned, carried by
  // nobody yet, for the caller to place.
  BagPtr ExchangeBag(const BagPtr& bag, int slotId);
  bool IsEquipped(const CustomBag* bag) const;
  // The bag in position 0 to 3, or none.
  CustomBag* BagAt(int slotId) const;
  // Items of the inventory list placed at a position of the bag position.
  bool BagHoldsItems(int slotId) const;

  // ---- Usability ----
  // Takes off every worn item the hero can no longer use, to the inventory or, when the bags are
  // full, to the loot list; an item whose bonus let another be used brings that one down too.
  bool UnequipNonUsableItems();
  static EquipmentPtr GetUnusableItem(const std::vector<EquipmentPtr>& equippedItems);
  // Sells every worn item and bags 1 to 3.
  void ClearEquipment();

  // ---- Modifiers ----
  // The ten common modifiers in the order strength, dexterity, vitality, intelligence, critical
  // chance, magic resistance, dodge, energy, gold find, magic find.
  void AddCommonModifiers(const CustomEquipment* item);
  void RemoveCommonModifiers(const CustomEquipment* item);
  void AddStrengthModifier(const CustomEquipment* item) { Common(&CustomEquipment::strengthModifier, item, true); }
  void RemoveStrengthModifier(const CustomEquipment* item) { Common(&CustomEquipment::strengthModifier, item, false); }
  void AddDexterityModifier(const CustomEquipment* item) { Common(&CustomEquipment::dexterityModifier, item, true); }
  void RemoveDexterityModifier(const CustomEquipment* item) {
    Common(&CustomEquipment::dexterityModifier, item, false);
  }
  void AddVitalityModifier(const CustomEquipment* item) { Common(&CustomEquipment::vitalityModifier, item, true); }
  void RemoveVitalityModifier(const CustomEquipment* item) { Common(&CustomEquipment::vitalityModifier, item, false); }
  void AddIntelligenceModifier(const CustomEquipment* item) {
    Common(&CustomEquipment::intelligenceModifier, item, true);
  }
  void RemoveIntelligenceModifier(const CustomEquipment* item) {
    Common(&CustomEquipment::intelligenceModifier, item, false);
  }
  void AddCriticalChanceModifier(const CustomEquipment* item) {
    Common(&CustomEquipment::criticalChanceModifier, item, true);
  }
  void RemoveCriticalChanceModifier(const CustomEquipment* item) {
    Common(&CustomEquipment::criticalChanceModifier, item, false);
  }
  void AddMagicResistanceModifier(const CustomEquipment* item) {
    Common(&CustomEquipment::magicResistanceModifier, item, true);
  }
  void RemoveMagicResistanceModifier(const CustomEquipment* item) {
    Common(&CustomEquipment::magicResistanceModifier, item, false);
  }
  void AddDodgeModifier(const CustomEquipment* item) { Common(&CustomEquipment::dodgeModifier, item, true); }
  void RemoveDodgeModifier(const CustomEquipment* item) { Common(&CustomEquipment::dodgeModifier, item, false); }
  void AddEnergyModifier(const CustomEquipment* item) { Common(&CustomEquipment::energyModifier, item, true); }
  // Energy above the lowered maximum drops to it.
  void RemoveEnergyModifier(const CustomEquipment* item) { Common(&CustomEquipment::energyModifier, item, false); }
  void AddGoldFindModifier(const CustomEquipment* item) { Common(&CustomEquipment::goldFindModifier, item, true); }
  void RemoveGoldFindModifier(const CustomEquipment* item) { Common(&CustomEquipment::goldFindModifier, item, false); }
  void AddMagicFindModifier(const CustomEquipment* item) { Common(&CustomEquipment::magicFindModifier, item, true); }
  void RemoveMagicFindModifier(const CustomEquipment* item) {
    Common(&CustomEquipment::magicFindModifier, item, false);
  }
  void AddArmorModifier(const CustomArmor* item);
  void RemoveArmorModifier(const CustomArmor* item);
  void AddAbsorbModifier(const CustomShield* item);
  void RemoveAbsorbModifier(const CustomShield* item);
  void AddAbsorbModifier(const CustomWeapon* item);
  void RemoveAbsorbModifier(const CustomWeapon* item);
  void AddMeleeDamageModifier(const CustomWeapon* item);
  void RemoveMeleeDamageModifier(const CustomWeapon* item);
  void AddAttackSpeedModifier(const CustomWeapon* item);
  void RemoveAttackSpeedModifier(const CustomWeapon* item);
  void AddRangedDamageModifier(const CustomWeapon* item);
  void RemoveRangedDamageModifier(const CustomWeapon* item);

  // ---- Weapon looks ----
  // Wraps the weapon's element effect around the model object; a main weapon also colours the
  // weapon trail.
  void AddMeshEffect(const CustomWeapon* weapon, engine::SceneObject* weaponModel);
  void RemoveMeshEffect(engine::SceneObject* weaponModel);

  // ---- Inventory list and free slots ----
  // Appended unplaced; false for none, an item already in the list and the built-in bag. No
  // capacity check: callers ask for a free slot first.
  bool AddItemToInventory(const ItemPtr& item);
  // At a position the inventory window shows; false for none, the built-in bag, or a position
  // without a bag.
  bool AddItemToInventory(const ItemPtr& item, std::int32_t slotId, UIInventoryWindow* inventoryWindow);
  // The former position; 99 for none or an item not in the list.
  std::int32_t RemoveItemFromInventory(const ItemPtr& item);
  void MarkInventoryDirty() { _freeSlotCacheDirty = true; }
  void RecomputeFreeSlotCache();
  // Free slots of bag positions 0 to 3; valid until the next change.
  const std::array<std::int32_t, BAG_POSITIONS>& GetFreeSlotCountsCached();
  std::int32_t GetEmptyInventorySlotCount() { return GetEmptyInventorySlotCount(nullptr); }
  std::int32_t GetEmptyInventorySlotCount(const CustomBag* doNotCountThisBag);
  bool HasEmptyInventorySlot() { return GetEmptyInventorySlotCount() >= 1; }
  bool HasEmptyInventorySlots(std::int32_t count) { return GetEmptyInventorySlotCount() >= count; }
  bool HasEmptyInventorySlotsAfterUnequippingBag(const CustomBag* bagToUnequip) {
    return GetEmptyInventorySlotCount(bagToUnequip) >= 1;
  }

  // ---- Queries ----
  CustomWeapon* GetMainWeapon() const;
  CustomWeapon* GetRangedWeapon() const;
  CustomItemType GetMainWeaponType() const;
  AttackDamageType GetMainWeaponDamageType() const;
  AttackDamageType GetRangedWeaponDamageType() const;
  bool IsMainWeaponTwoHanded() const;
  bool HasNoWeapon() const;
  bool HasNoShield() const { return offHand == nullptr; }
  // An item of the type is carried or in the loot, or anything is worn in the slot.
  bool HasItemTypeOrEquipped(CustomItemType requiredItemType, CustomSlotType equippedSlotType) const;
  // Carried, looted, worn or bag 1 to 3; the inventory bag does not count.
  bool HasEnchantedItem() const;
  static bool isEnchanted(const CustomItem* item) { return item && item->IsEnchanted(); }
  bool HasEnchantedItemWithItemEffect(CustomItemEffect itemEffect) const;
  // The first worn item or bag 1 to 3 enchanted with the effect.
  CustomEquipment* GetEnchantedItemWithItemEffectEquipped(CustomItemEffect itemEffect) const;
  bool HasEnchantedItemWithItemEffectEquipped(CustomItemEffect itemEffect) const {
    return GetEnchantedItemWithItemEffectEquipped(itemEffect) != nullptr;
  }
  bool HasEnchantedBag1WithItemEffectEquipped(CustomItemEffect itemEffect) const;
  bool HasEnchantedBag2WithItemEffectEquipped(CustomItemEffect itemEffect) const;
  bool HasEnchantedBag3WithItemEffectEquipped(CustomItemEffect itemEffect) const;
  // Developer kit: rare weapons, bags and scrolls into the inventory.
  void EquipTestEquip();

  // ---- Saves ----
  // Runs the record loader's filling with equip events silenced, clearing the flag again also
  // when the filling fails.
  void LoadWithoutEquipEvents(const std::function<void()>& fill);

  // ---- Gold and the loot list ----
  // Adds gold, also a negative amount; a non-zero amount is announced. Marks the save.
  void ReceiveMoney(std::int64_t amount);
  // Puts the item first in the loot list, announced with the item.
  void AddLoot(const ItemPtr& item);
  // Each item first in turn, so the last of the list ends first; one announcement per item.
  void AddLoot(const std::vector<ItemPtr>& items);
  // Into the bags when a slot is free, else into the loot; announced with the item either way,
  // so quest items that go straight into the bags count too.
  void LootItemToInventoryOrLoot(const ItemPtr& item);
  // One loot item into the bags (no capacity check: the loot window asks first), or its gold and
  // gems into the purse and the wallet.
  void Take(const ItemPtr& lootedItem);
  // Every loot item into the bags; gold of 0 or less is dropped.
  void LootAll();
  // Banks the gold and gems of the loot list; the other items stay in their order.
  void TakeGemsAndMoneyFromLoot();
  // The same when the loot window closes, but quiet when there is nothing to bank.
  void CollectGemsAndMoneyFromLoot();
  void RemoveItemFromLoot(const ItemPtr& item, bool notify);
  // The double-money chance of the enchanted bags 1 to 3, 25 percent each.
  bool TestDoubleMoneyChance() const;
  // On success the amount joins the loot as a gold item.
  bool TestDoubleMoneyChanceAndDropIt(std::int32_t moneyCountToDrop);
  ItemPtr GetLootItemByType(CustomItemType itemType) const;
  ItemPtr GetInventoryItemByType(CustomItemType itemType) const;
  // The loot list first.
  ItemPtr GetItemByType(CustomItemType itemType) const;
  // The first of the type leaves the loot list, and the first of the type leaves the bags.
  void RemoveItemByType(CustomItemType itemType);
  void RemoveAllQuestItems();
  // Keys never outlive an act: every key leaves the loot list and the bags.
  void RemoveAllKeys();
  // Opens a locked door or chest with the matching key from the bags or the loot, which is used
  // up; false without a key or when nothing is locked (the key is kept).
  bool UnlockInteractable(LockableInteractable& interactable);
  // The component's own subscriber to OnLootedItemsChange while enabled: a quest object reaching
  // the loot (or the bags) advances its quest, and some open the level's exits.
  void OnLootedItemsChanged(PlayerEquipment* sender, const ItemDropEventArgs* args);

  // ---- Shops, selling and buy-back ----
  // At the item's gem price, or at its gold price; refused as below.
  bool Buy(const ItemPtr& shopItem, CustomSellingItemType itemSellingType, bool buyForGems);
  // Pays the given prices. Refused (false, nothing changed) when the gold or the gems do not
  // cover them, and for an ankh without a gem price.
  bool Buy(const ItemPtr& shopItem, CustomSellingItemType itemSellingType, std::int32_t moneyPrice,
           std::int32_t gemPrice);
  // The sell price to the gold; the item leaves the loot list and the inventory. The caller
  // appends it to the buy-back list.
  void Sell(const ItemPtr& item);
  // Sells the loot list but unique items, quest items and other unsellables; keys go into the
  // bags, gold and gems are banked, sold items join the buy-back list.
  void SellAll();
  // Pays the sell price back and carries the item again; false, nothing changed, when the gold
  // does not cover it. The item stays in the buy-back list for the caller to remove.
  bool BuyBack(const ItemPtr& buyBackItem);
  // The scroll on the item, a worn item's modifiers leaving and rejoining the hero around it so
  // the stats follow at once; the scroll leaves the bags. True when worn items had to come off.
  bool Enchant(const EquipmentPtr& equipment, const std::shared_ptr<CustomEnchantScroll>& scroll);
  // The enchantment off the item into the bags, the disenchant scroll used up; returns that
  // enchant scroll (none when an argument is missing or the item had none).
  std::shared_ptr<CustomEnchantScroll> Disenchant(const EquipmentPtr& equipment,
                                                  const std::shared_ptr<CustomDisenchantScroll>& disenchantScroll);
  // Stamps the day and regenerates the four lists.
  void GenerateNewShopItems(bool specialOffer);
  void GenerateNewShopWeaponsOrShields(bool specialOffer) {
    GenerateNewShopCategory(CustomSellingItemType::WEAPON_OR_SHIELD_ITEM, specialOffer);
  }
  void GenerateNewShopArmor(bool specialOffer) { GenerateNewShopCategory(CustomSellingItemType::ARMOR_ITEM, specialOffer); }
  void GenerateNewShopAccessoryOrPotions(bool specialOffer) {
    GenerateNewShopCategory(CustomSellingItemType::ACCESSORY_OR_POTION_ITEM, specialOffer);
  }
  void GenerateNewShopScrollsOrOther(bool specialOffer) {
    GenerateNewShopCategory(CustomSellingItemType::SCROLLS_OTHER, specialOffer);
  }
  // The category the shop window shows (a paid or rewarded reload); the day stamp stays.
  void GenerateSelectedShopItems(bool specialOffer);
  // One list from the generator for the hero's level; a bought reload (special offer) differs
  // from the list it replaces. Nothing without a generator.
  void GenerateNewShopCategory(CustomSellingItemType category, bool specialOffer);
  // No stamp yet, or more than one day since the stamp.
  static bool IsShopDayOver();
  std::vector<std::string> GetShopItemSeeds(CustomSellingItemType sellingItemType);
  // What a shop tab shows: the list, with at most one ankh (none while the hero owns one) and,
  // from level 90, the four elixir offers, each first when affordable and no reload was paid.
  std::vector<ItemPtr> GetShopDisplayItems(CustomSellingItemType type, bool showGemPrice);
  static bool ShouldOfferElixirs(int level, CustomSellingItemType type, bool showGemPrice);
  bool CanAffordElixir(CustomSellingItemType type) const;
  bool ShouldShowPremiumOfferFirst(bool canAfford) const { return canAfford && reloadShopItemCount == 0; }
  static bool HasEnoughGems(std::int64_t gems);

  // ---- Queries of the loot tables and the shop generator ----
  // The live list of the category; for NONE and any other value a fresh empty list, so changes
  // to it are lost.
  std::vector<ItemPtr>& GetShopItems(CustomSellingItemType itemSellingType);
  // An item of the type lies in the inventory or the loot list.
  bool HasItemType(CustomItemType requiredItemType) const;
  // The highest rarity other than UNIQUE that at least 5 worn, looted or carried items share
  // (enchant scrolls not counted); BASIC when none does.
  CustomRarity GetMaxRarityToShowInShop() const;
  // The item effects a new unique scroll may carry: those of the hero's class that no carried
  // scroll or enchanted item has yet; all of the class when every one is taken.
  std::vector<CustomItemEffect> GetAvailableItemEffects() const;
  // The effects the hero has already, on carried, looted or worn items and scrolls; an effect
  // bags may carry only once three worn bags carry it.
  std::vector<CustomItemEffect> GetForbiddenItemEffects() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  EquipmentPtr* SlotField(CustomSlotType slotType);
  const EquipmentPtr* SlotField(CustomSlotType slotType) const;
  BagPtr* BagField(int slotId);
  PlayerCharacter* Hero() const;
  CharacterStats* HeroStats() const;
  void MarkSave() const;
  void PlayEquipSound() const;
  void RaiseEquipChange(const EquipmentPtr& item, bool wasEquipped);
  // An item taken off for good: into the inventory while a slot is free, else into the loot.
  void CarryOn(const ItemPtr& item);
  // A bought or bought-back item unplaced into the bags, or into the loot with the bags-full
  // message.
  void CarryBought(const ItemPtr& item);
  // The slot's modifiers and looks; the slot then holds the item.
  void PutOn(CustomSlotType slotType, const EquipmentPtr& item);
  // The reverse; the slot is then empty.
  void TakeOff(CustomSlotType slotType);
  bool IsWornAnywhere(const CustomEquipment* item) const;
  // One common modifier of the item onto or off its stat.
  void Common(StatModifierPtr CustomEquipment::*modifier, const CustomEquipment* item, bool add);
  void StartFirstLevel();
  // Every modifier family of an item worn in the slot (bags: the common ones) onto or off the hero.
  void WornItemModifiers(CustomSlotType slotType, const CustomEquipment* item, bool add);
  // The slot the item is worn in (BAG for bags 1 to 3), or NONE.
  CustomSlotType WornSlotOf(const CustomEquipment* item) const;
  // Gold and gems of the loot banked, the rest kept in order; the totals are returned.
  void SplitOffGoldAndGems(std::int64_t& gold, std::int64_t& gems);
  // Gems from the loot into the wallet, except on replayed floors.
  static void CreditGems(std::int64_t gems);

  std::vector<ItemPtr> noShopItems_;
  engine::EventToken lootedItemsToken_ = 0;
  bool _freeSlotCacheDirty = true;
  std::array<std::int32_t, BAG_POSITIONS> _freeSlotCache{};
};

// The shop categories in the order they are regenerated.
inline constexpr std::array<CustomSellingItemType, 4> kShopCategories = {
    CustomSellingItemType::WEAPON_OR_SHIELD_ITEM, CustomSellingItemType::ARMOR_ITEM,
    CustomSellingItemType::ACCESSORY_OR_POTION_ITEM, CustomSellingItemType::SCROLLS_OTHER};

// The worn slots in the order searches walk them; combat asks per hit, so no list is built.
inline constexpr std::array<PlayerEquipment::EquipmentPtr PlayerEquipment::*, 12> kWornSlotOrder = {
    &PlayerEquipment::rangedWeapon, &PlayerEquipment::helmet,  &PlayerEquipment::amulet, &PlayerEquipment::mainWeapon,
    &PlayerEquipment::armor,        &PlayerEquipment::offHand, &PlayerEquipment::gloves, &PlayerEquipment::boots,
    &PlayerEquipment::belt,         &PlayerEquipment::ring,    &PlayerEquipment::potion, &PlayerEquipment::shoulders};

}  // namespace game
