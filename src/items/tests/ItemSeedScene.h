/*
 * Builds a level for the item tests: StatScene supplies the runtime, and one item manager is added
 * to it as a component. The constructor gives that manager made-up looks, using SeedLook for a
 * single look and FillCollection for a whole kind, and initializes it as the singleton last. From
 * then on the tests go through ItemManager's static functions and find these looks by type,
 * weight, rarity and icon index.
 */
#pragma once
// A level with an item manager that has a look for every item kind: the basic look and two looks
// in every rarity list, and the single looks of keys, quest objects, money and special items.
#include <initializer_list>
#include <memory>
#include <string>

#include "items/ItemBonuses.h"
#include "items/ItemManager.h"
#include "stats/tests/StatTestScene.h"

namespace game::test {

// A fresh bonus table with the given values.
inline ItemBonuses Table(std::initializer_list<std::pair<RPGStatType, int>> values) {
  ItemBonuses table;
  for (const auto& [stat, value] : values) table.Set(stat, value);
  return table;
}

// One name yields the icon and both keys: "sword_b" gives the icon "sword_b" and the name key
// "item__sword_b". Each call makes a new object, so changing one look leaves the others alone.
inline ItemIconModelPtr SeedLook(const std::string& name) {
  auto look = std::make_shared<ItemIconModel>();
  look->icon = name;
  look->translationKey = "item__" + name;
  look->descriptionKey = "item__" + name + "__description";
  return look;
}

// The same two names are used in all six rarity lists, so a look's name tells its kind and index
// (a is 0, b is 1) but not its rarity.
inline void FillCollection(IconModelCollection& collection, const std::string& kind) {
  collection.basic = SeedLook(kind + "_basic");
  for (auto* list : {&collection.common, &collection.uncommon, &collection.rare, &collection.epic,
                     &collection.legendary, &collection.heroic})
    *list = {SeedLook(kind + "_a"), SeedLook(kind + "_b")};
}

class ItemSeedScene : public StatScene {
 public:
  ItemManager& items = rt.CreateObject("ItemManager").AddComponent<ItemManager>();

  ItemSeedScene() {
    // The first entry spells out std::pair so that the list's element type can be deduced; the
    // plain braces after it take on that type.
    for (auto [collection, kind] :
         {std::pair{&items.swordCollection, "sword"}, {&items.axeCollection, "axe"}, {&items.maceCollection, "mace"},
          {&items.twoHandedSwordCollection, "2h_sword"}, {&items.twoHandedHammerCollection, "2h_hammer"},
          {&items.twoHandedAxeCollection, "2h_axe"}, {&items.bowCollection, "bow"}, {&items.staffCollection, "wand"},
          {&items.shieldCollection, "shield"}, {&items.bookCollection, "book"}, {&items.amuletCollection, "amulet"},
          {&items.ringCollection, "ring"}, {&items.potionCollection, "potion"}, {&items.bagCollection, "bag"},
          {&items.enchantScrollCollection, "scroll"}})
      FillCollection(*collection, kind);
    for (auto [armour, kind] :
         {std::pair{&items.helmetCollection, "helmet"}, {&items.shouldersCollection, "shoulders"},
          {&items.armorCollection, "chest"}, {&items.glovesCollection, "gloves"}, {&items.beltCollection, "belt"},
          {&items.bootsCollection, "boots"}}) {
      FillCollection(armour->light, std::string(kind) + "_light");
      FillCollection(armour->medium, std::string(kind) + "_medium");
      FillCollection(armour->heavy, std::string(kind) + "_heavy");
    }
    // The names follow the position in the list: the inventory bag is "single_0" and the coins are
    // "single_18". An entry put in the middle renames those after it.
    int i = 0;
    for (ItemIconModelPtr* single :
         {&items.inventoryBag, &items.disenchantScroll, &items.chroniclePage, &items.dwarvenChronicle,
          &items.powerCrystal, &items.boneSkull, &items.orbEmpty, &items.orbLivingFlame, &items.necroScroll,
          &items.dragonHeart, &items.moltenCore, &items.stoneShard, &items.cyclopsEye, &items.cyclopsEyeCapsule,
          &items.templeMap, &items.cupOfBlood, &items.hornOfMinotaur, &items.bloodTalisman, &items.coins, &items.gem,
          &items.ankhOfResurrection, &items.elixirOfDexterity, &items.elixirOfStrength, &items.elixirOfIntelligence,
          &items.elixirOfVitality})
      *single = SeedLook("single_" + std::to_string(i++));
    // Entry 0 belongs to the exit key; a test clears it to load that key without a look.
    items.keyCollection = {SeedLook("key_exit"), SeedLook("key_gold"), SeedLook("key_silver"), SeedLook("key_bronze")};
    items.InitializeSingleton();
  }
};

}  // namespace game::test
