#pragma once
// The level's item services: the item and loot generators, the drop and item-slot colours, the
// looks of every item type and the element effects of worn weapons.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "foundation/Singleton.h"
#include "items/CustomItemGenerator.h"
#include "items/CustomLootTypeGenerator.h"
#include "items/ItemIconModel.h"
#include "types/CustomItemType.h"

namespace game {

class ItemManager : public Singleton<ItemManager> {
 public:
  engine::Ref<CustomItemGenerator> generator;
  engine::Ref<CustomLootTypeGenerator> lootGenerator;
  // Templates: the pickup carrying an enemy's or a container's items, the gold pickup, the gem a
  // container drops, and the remains placed under a dead character.
  engine::Ref<engine::SceneObject> lootDrop, moneyDrop, gemDrop, corpseRemains;
  // Element effects attached to a worn weapon's model by its damage type.
  engine::Ref<engine::SceneObject> fireEffect, lightningEffect, waterEffect, arcaneEffect, poisonEffect;
  // Colours of the weapon trails of those elements.
  engine::Color fireTrailColor = engine::Color::white(), lightningTrailColor = engine::Color::white(),
                waterTrailColor = engine::Color::white(), arcaneTrailColor = engine::Color::white(),
                poisonTrailColor = engine::Color::white();

  engine::Color basicDropColor, commonDropColor = engine::Color::white(), uncommonDropColor, rareDropColor,
      outstandingDropColor, exceptionalDropColor, masterDropColor, eliteDropColor, epicDropColor, legendaryDropColor,
      heroicDropColor, divineDropColor, divine2DropColor, divine3DropColor, divine4DropColor, divine5DropColor,
      uniqueDropColor;
  engine::Color usableColor, unusableColor, questItemColor;

  IconModelCollection swordCollection, axeCollection, maceCollection, twoHandedSwordCollection,
      twoHandedHammerCollection, twoHandedAxeCollection, bowCollection, staffCollection, shieldCollection,
      bookCollection, amuletCollection, ringCollection, potionCollection, bagCollection, enchantScrollCollection;
  ArmorCollection helmetCollection, shouldersCollection, armorCollection, glovesCollection, beltCollection,
      bootsCollection;
  ItemIconModelPtr inventoryBag, disenchantScroll, chroniclePage, dwarvenChronicle, powerCrystal, boneSkull, orbEmpty,
      orbLivingFlame, necroScroll, dragonHeart, moltenCore, stoneShard, cyclopsEye, cyclopsEyeCapsule, templeMap,
      cupOfBlood, hornOfMinotaur, bloodTalisman, coins, gem, ankhOfResurrection, elixirOfDexterity, elixirOfStrength,
      elixirOfIntelligence, elixirOfVitality;
  // Exit, gold, silver and bronze key.
  std::array<ItemIconModelPtr, 4> keyCollection;

  // Rebuilds an item from its save string by the type in its first two digits; none for an empty
  // text, and none with an error log for one that cannot be read.
  static std::shared_ptr<CustomItem> CreateItemFromSeed(const std::string& seed);

  // Builds the rarity pools of every collection.
  void InitializeSingleton() override;
  // The look with a known icon index (a loaded item); none for a type without looks.
  ItemIconModelPtr GetIconModel(CustomItemType itemType, CustomArmorType armorType, CustomRarity rarity,
                                std::int32_t iconIndex) const;
  // A random look for a new item; none for a type without looks.
  ItemIconModelPtr GetRandomIconModel(CustomItemType itemType, CustomArmorType armorType, CustomRarity rarity) const;
  // The look of a key, and of the two quest objects that open locked places like keys.
  ItemIconModelPtr GetKeyIconModel(CustomItemType keyType) const;
  // The common colour for a rarity outside the table.
  engine::Color GetRarityColor(CustomRarity rarity) const;

 private:
  const IconModelCollection* Collection(CustomItemType itemType) const;
  const ArmorCollection* Armor(CustomItemType itemType) const;
  ItemIconModelPtr SingleLook(CustomItemType itemType) const;
};

}  // namespace game
