/*
 * Finds the look that stands for an item of a given type, and the colour that stands for a rarity.
 * A look is searched for in three switches in turn: the icon collections, the armour collections,
 * and the single looks held as plain fields. A type found in none of them yields a null pointer.
 * GetIconModel and GetRandomIconModel share that path and differ in how a collection picks from
 * its pool, so the pools have to be built by InitializeSingleton first. The lookups are const and
 * leave the manager unchanged.
 */
#include "items/ItemManager.h"

namespace game {

using T = CustomItemType;

// Armour collections are a class of their own, so they need a separate loop. The lists are written
// out by hand: a collection added to the manager needs an entry here too, or this call leaves its
// pools unbuilt.
void ItemManager::InitializeSingleton() {
  for (IconModelCollection* collection : {&swordCollection, &axeCollection, &bowCollection, &shieldCollection})
    collection->Init();
  for (ArmorCollection* collection : {&helmetCollection, &shouldersCollection, &armorCollection, &glovesCollection,
                                      &beltCollection, &bootsCollection})
    collection->Init();
  for (IconModelCollection* collection :
       {&amuletCollection, &ringCollection, &potionCollection, &maceCollection, &twoHandedSwordCollection,
        &twoHandedHammerCollection, &twoHandedAxeCollection, &enchantScrollCollection, &bookCollection,
        &staffCollection, &bagCollection})
    collection->Init();
}

// The pointer leads into this manager's own members and lives no longer than the manager. Null
// tells the callers to try the next lookup. WAND draws from staffCollection.
const IconModelCollection* ItemManager::Collection(CustomItemType itemType) const {
  switch (itemType) {
    case T::POTION: return &potionCollection;
    case T::AMULET: return &amuletCollection;
    case T::RING: return &ringCollection;
    case T::SHIELD: return &shieldCollection;
    case T::BOW: return &bowCollection;
    case T::SWORD: return &swordCollection;
    case T::AXE: return &axeCollection;
    case T::MACE: return &maceCollection;
    case T::TWO_HANDED_SWORD: return &twoHandedSwordCollection;
    case T::TWO_HANDED_HAMMER: return &twoHandedHammerCollection;
    case T::TWO_HANDED_AXE: return &twoHandedAxeCollection;
    case T::BOOK: return &bookCollection;
    case T::ENCHANT_SCROLL: return &enchantScrollCollection;
    case T::BAG: return &bagCollection;
    case T::WAND: return &staffCollection;
    default: return nullptr;
  }
}

// Kept apart from Collection because an armour collection also needs the armour type to pick a
// look.
const ArmorCollection* ItemManager::Armor(CustomItemType itemType) const {
  switch (itemType) {
    case T::HELMET: return &helmetCollection;
    case T::ARMOR: return &armorCollection;
    case T::BOOTS: return &bootsCollection;
    case T::GLOVES: return &glovesCollection;
    case T::BELT: return &beltCollection;
    case T::SHOULDERS: return &shouldersCollection;
    default: return nullptr;
  }
}

// A listed type can still give null when its field holds no look, so callers have to check the
// result.
ItemIconModelPtr ItemManager::SingleLook(CustomItemType itemType) const {
  switch (itemType) {
    case T::KEY_EXIT:
    case T::KEY_GOLD:
    case T::KEY_SILVER:
    case T::KEY_BRONZE: return GetKeyIconModel(itemType);
    case T::QUEST_CHRONICLE_PAGE: return chroniclePage;
    case T::QUEST_DWARVEN_CHRONICLE: return dwarvenChronicle;
    case T::QUEST_POWER_CRYSTAL: return powerCrystal;
    case T::QUEST_BONE_SKULL: return boneSkull;
    case T::QUEST_ORB_EMPTY: return orbEmpty;
    case T::QUEST_ORB_LIVING_FLAME: return orbLivingFlame;
    case T::QUEST_NECRO_SCROLL: return necroScroll;
    case T::QUEST_DRAGON_HEART: return dragonHeart;
    case T::QUEST_MOLTEN_CORE: return moltenCore;
    case T::QUEST_STONE_SHARD: return stoneShard;
    case T::QUEST_CYCLOPS_EYE: return cyclopsEye;
    case T::QUEST_CYCLOPS_EYE_CAPSULE: return cyclopsEyeCapsule;
    case T::QUEST_TEMPLE_MAP: return templeMap;
    case T::QUEST_CUP_OF_BLOOD: return cupOfBlood;
    case T::QUEST_HORN_OF_MINOTAUR: return hornOfMinotaur;
    case T::QUEST_BLOOD_TALISMAN: return bloodTalisman;
    case T::MONEY: return coins;
    case T::GEM: return gem;
    case T::DISENCHANT_SCROLL: return disenchantScroll;
    case T::ANKH_OF_RESURRECTION: return ankhOfResurrection;
    case T::ELIXIR_OF_DEXTERITY: return elixirOfDexterity;
    case T::ELIXIR_OF_STRENGTH: return elixirOfStrength;
    case T::ELIXIR_OF_INTELLIGENCE: return elixirOfIntelligence;
    case T::ELIXIR_OF_VITALITY: return elixirOfVitality;
    default: return nullptr;
  }
}

// No type appears in more than one of the three lookups, so their order does not affect the
// result. Arguments a lookup has no use for are dropped: MONEY gives coins whatever the rarity or
// icon index.
ItemIconModelPtr ItemManager::GetIconModel(CustomItemType itemType, CustomArmorType armorType, CustomRarity rarity,
                                           std::int32_t iconIndex) const {
  if (const IconModelCollection* collection = Collection(itemType)) return collection->GetIconModel(rarity, iconIndex);
  if (const ArmorCollection* armor = Armor(itemType)) return armor->GetIconModel(armorType, rarity, iconIndex);
  return SingleLook(itemType);
}

// A single look leaves nothing to draw from, so repeated calls for such a type give the same look.
ItemIconModelPtr ItemManager::GetRandomIconModel(CustomItemType itemType, CustomArmorType armorType,
                                                 CustomRarity rarity) const {
  if (const IconModelCollection* collection = Collection(itemType)) return collection->GetRandomIconModel(rarity);
  if (const ArmorCollection* armor = Armor(itemType)) return armor->GetRandomIconModel(armorType, rarity);
  return SingleLook(itemType);
}

// The array positions are fixed: whoever fills keyCollection must keep the order exit, gold,
// silver, bronze.
ItemIconModelPtr ItemManager::GetKeyIconModel(CustomItemType keyType) const {
  switch (keyType) {
    case T::KEY_EXIT: return keyCollection[0];
    case T::KEY_GOLD: return keyCollection[1];
    case T::KEY_SILVER: return keyCollection[2];
    case T::KEY_BRONZE: return keyCollection[3];
    case T::QUEST_DWARVEN_CHRONICLE: return dwarvenChronicle;
    case T::QUEST_ORB_LIVING_FLAME: return orbLivingFlame;
    default: return nullptr;
  }
}

engine::Color ItemManager::GetRarityColor(CustomRarity rarity) const {
  // The position in this table is the rarity's number, so 0 gives basicDropColor and 2 gives
  // uncommonDropColor. Entries must stay in the order of the enum's values.
  const engine::Color* ladder[] = {&basicDropColor,       &commonDropColor,      &uncommonDropColor,
                                   &rareDropColor,        &outstandingDropColor, &exceptionalDropColor,
                                   &masterDropColor,      &eliteDropColor,       &epicDropColor,
                                   &legendaryDropColor,   &heroicDropColor,      &divineDropColor,
                                   &divine2DropColor,     &divine3DropColor,     &divine4DropColor,
                                   &divine5DropColor};
  const auto value = static_cast<std::int32_t>(rarity);
  // The bound 15 belongs to the sixteen entries above and has to change with them. Negative
  // numbers fail the test too and end at the common colour.
  if (value >= 0 && value <= 15) return *ladder[value];
  return rarity == CustomRarity::UNIQUE ? uniqueDropColor : commonDropColor;
}

}  // namespace game
