#pragma once
// What a loot source gives: the items of each loot type, the rarity roll of random drops with
// per-source chances raised by magic find, the device-wide pity counter that forces a unique
// scroll after a long run of misses, stat elixirs, keys, quest objects and quest rewards, and the
// hand-over to the hero's loot list. Every list it returns is new, and so are its items.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "items/CustomItem.h"
#include "types/CustomLootType.h"
#include "types/QuestItemId.h"
#include "types/RPGStatType.h"

namespace game {

class CustomItemGenerator;
class EnemyCharacter;
class PlayerCharacter;

class CustomLootTypeGenerator : public engine::Component {
 public:
  // Percent chances that a broken container drops a gem, on phones and elsewhere.
  static constexpr int DROP_CHANCE_GEM_CONTAINER_MOBILE = 3;
  static constexpr int DROP_CHANCE_GEM_CONTAINER_NON_MOBILE = 6;
  using ItemList = std::vector<std::shared_ptr<CustomItem>>;

  // The item generator; a scene setting.
  engine::Ref<CustomItemGenerator> itemGenerator;

  // Rarity chances in percent, one row per source, in the order the rarity roll takes them.
  static constexpr float DROP_CHANCE__MINUS_ONE__BOSS_ENEMY = 100.0f;
  static constexpr float DROP_CHANCE__DEFAULT__BOSS_ENEMY = 100.0f;
  static constexpr float DROP_CHANCE__PLUS_ONE__BOSS_ENEMY = 50.0f;
  static constexpr float DROP_CHANCE__PLUS_TWO__BOSS_ENEMY = 10.0f;
  static constexpr float DROP_CHANCE__DIVINE_5__BOSS_ENEMY = 5.0f;
  static constexpr float DROP_CHANCE__UNIQUE__BOSS_ENEMY = 1.0f;
  static constexpr float DROP_CHANCE__MINUS_ONE__CHEST = 100.0f;
  static constexpr float DROP_CHANCE__DEFAULT__CHEST = 30.0f;
  static constexpr float DROP_CHANCE__PLUS_ONE__CHEST = 7.5f;
  static constexpr float DROP_CHANCE__PLUS_TWO__CHEST = 5.0f;
  static constexpr float DROP_CHANCE__DIVINE_5__CHEST = 2.5f;
  static constexpr float DROP_CHANCE__UNIQUE__CHEST = 0.05f;
  static constexpr float DROP_CHANCE__MINUS_ONE__ELITE_ENEMY = 100.0f;
  static constexpr float DROP_CHANCE__DEFAULT__ELITE_ENEMY = 30.0f;
  static constexpr float DROP_CHANCE__PLUS_ONE__ELITE_ENEMY = 5.0f;
  static constexpr float DROP_CHANCE__PLUS_TWO__ELITE_ENEMY = 2.5f;
  static constexpr float DROP_CHANCE__DIVINE_5__ELITE_ENEMY = 1.25f;
  static constexpr float DROP_CHANCE__UNIQUE__ELITE_ENEMY = 0.03f;
  static constexpr float DROP_CHANCE__MINUS_ONE__NORMAL_ENEMY = 5.0f;
  static constexpr float DROP_CHANCE__DEFAULT__NORMAL_ENEMY = 2.5f;
  static constexpr float DROP_CHANCE__PLUS_ONE__NORMAL_ENEMY = 0.5f;
  static constexpr float DROP_CHANCE__PLUS_TWO__NORMAL_ENEMY = 0.1f;
  static constexpr float DROP_CHANCE__DIVINE_5__NORMAL_ENEMY = 0.05f;
  static constexpr float DROP_CHANCE__UNIQUE__NORMAL_ENEMY = 0.01f;
  // Gem chances of enemy deaths and destructible containers (read by them, not here).
  static constexpr float DROP_CHANCE__GEM__BOSS_OR_ELITE_ENEMY = 50.0f;
  static constexpr float DROP_CHANCE__GEM__NORMAL_ENEMY_MOBILE = 3.0f;
  static constexpr float DROP_CHANCE__GEM__NORMAL_ENEMY_NON_MOBILE = 6.0f;
  static constexpr float DROP_CHANCE__GEM__CONTAINER_MOBILE = 3.0f;
  static constexpr float DROP_CHANCE__GEM__CONTAINER_NON_MOBILE = 6.0f;
  // A bag, and failing that a disenchant scroll, may replace a random drop.
  static constexpr float DROP_CHANCE__BAG = 0.1f;
  static constexpr float DROP_CHANCE__DISENCHANT_SCROLL = 0.1f;
  // The elixir chance is this many times the source's unique chance.
  static constexpr float ELIXIR_CHANCE_FACTOR = 3.0f;

  // The bonus list of rewards that roll no armour bonus.
  static const std::vector<RPGStatType>& forbiddenQuestItemStats();

  // ---- Instance operations ----
  // Never null; `enemy` may be none (chests, containers, quests, the tutorial).
  ItemList GenerateItems(const EnemyCharacter* enemy, CustomLootType lootType) const;
  // The first item of GenerateItems, or none.
  std::shared_ptr<CustomItem> GenerateItem(const EnemyCharacter* enemy, CustomLootType lootType) const;
  std::shared_ptr<CustomItem> GenerateItem(CustomLootType lootType) const { return GenerateItem(nullptr, lootType); }
  // The random drop: appends to `items` and returns the rolled rarity (NONE when nothing was rolled).
  CustomRarity CreateLoot_New(const EnemyCharacter* enemy, ItemList& items) const;
  CustomRarity CreateLoot_Enemy(const EnemyCharacter* enemy, ItemList& items) const {
    return CreateLoot_New(enemy, items);
  }
  CustomRarity CreateLoot_CommonChest(ItemList& items) const { return CreateLoot_New(nullptr, items); }
  CustomRarity GetRarityBasedOnEnemy(const EnemyCharacter* enemy, int currentPlayerLevel, float magicFindBonus,
                                     bool uniqueAllowed, bool replay) const;
  CustomRarity GetLootDropRarity(float minusOneChance, float defaultChance, float plusOneChance, float plusTwoChance,
                                 float divine5Chance, float uniqueChance, int currentPlayerLevel, float magicFindBonus,
                                 bool uniqueAllowed, bool replay) const;

  // ---- Class-level operations; they reach the component through the item manager ----
  // Chests prepare their loot when the level starts.
  static ItemList PrepareDropItems(const EnemyCharacter* enemy, CustomLootType lootType);
  // Generates and gives to the hero; true when at least one item was handed over.
  static bool DropItems(const EnemyCharacter* enemy, CustomLootType lootType);
  static bool DropItems(CustomLootType lootType) { return DropItems(nullptr, lootType); }
  // Gives an already prepared list; false for none.
  static bool DropItems(CustomLootType lootType, const ItemList* items);
  static std::shared_ptr<CustomItem> GenerateItem(bool lesserRarity, bool boss);
  static void DropItem(bool lesserRarity, bool boss);
  static std::shared_ptr<CustomItem> GenerateKey(CustomItemType keyType);
  static void DropKey(CustomItemType keyType);
  // The reward item of a quest, or none.
  static std::shared_ptr<CustomItem> GenerateQuestItem(QuestItemId itemId);
  static bool RequiresQuestDrop(const PlayerCharacter* player, CustomItemType itemType);
  static std::shared_ptr<CustomItem> GenerateQuestChroniclePage();
  static std::shared_ptr<CustomItem> GenerateQuestDwarvenChronicle();
  static std::shared_ptr<CustomItem> GenerateQuestPowerCrystal();
  static std::shared_ptr<CustomItem> GenerateQuestBoneSkull();
  static std::shared_ptr<CustomItem> GenerateQuestOrbEmpty();
  static std::shared_ptr<CustomItem> GenerateQuestOrbLivingFlame();
  static std::shared_ptr<CustomItem> GenerateQuestNecroScroll();
  static std::shared_ptr<CustomItem> GenerateQuestDragonHeart();
  static std::shared_ptr<CustomItem> GenerateQuestMoltenCore();
  static std::shared_ptr<CustomItem> GenerateQuestStoneShard();
  static std::shared_ptr<CustomItem> GenerateQuestCyclopsEye();
  static std::shared_ptr<CustomItem> GenerateQuestCyclopsEyeCapsule();
  static std::shared_ptr<CustomItem> GenerateQuestTempleMap();
  static std::shared_ptr<CustomItem> GenerateQuestCupOfBlood();
  static std::shared_ptr<CustomItem> GenerateQuestHornOfMinotaur();
  static std::shared_ptr<CustomItem> GenerateQuestBloodTalisman();

  // ---- Quest reward makers, one per reward id, at the reward rarity ----
  static std::shared_ptr<CustomItem> CreateQuest02Item1(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest02Item2(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest03Item1(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest03Item2(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest05Item1(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest05Item2(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest07Item1(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest07Item2(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest10Item1(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest10Item2(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest11Item1(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest11Item2(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest13Item1(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest13Item2(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest14Item1(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest14Item2(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest16Item1(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest16Item2(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest19Item1(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest19Item2(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest20Item1(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest20Item2(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest21Item1(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest21Item2(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest22Item1(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest22Item2(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest23Item1(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest23Item2(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest24Item1(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest24Item2(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest25Item1(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest25Item2(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest26Item1(CustomRarity rarity);
  static std::shared_ptr<CustomItem> CreateQuest26Item2(CustomRarity rarity);

 private:
  void AddTutorialLoot(CustomLootType lootType, ItemList& items) const;
  void AddMinesEliteLoot(const EnemyCharacter* enemy, ItemList& items) const;
  static void AddTestKit(ItemList& items);
  static void AddQuestObject(CustomLootType lootType, ItemList& items);
  static void AddEnemyKey(const EnemyCharacter* enemy, ItemList& items);
};

}  // namespace game
