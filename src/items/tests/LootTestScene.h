#pragma once
// A gameplay scene for the loot and shop tests: the stat scene's hero of a chosen class, the game
// data with its loaded class, and the item manager with both generators and distinct looks, so
// generated items of one kind and rarity differ in their name keys as they do in the game.
#include <string>

#include "engine/core/Log.h"
#include "engine/services/Random.h"
#include "items/CustomItemGenerator.h"
#include "items/CustomLootTypeGenerator.h"
#include "items/ItemManager.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "session/GameData.h"
#include "stats/tests/StatTestScene.h"
#include "types/DifficultyFwd.h"

namespace game::test {

// Seeds both generators the rolls draw from: the shared one and the engine's (percent rolls).
inline void SeedAll(int seed) {
  Probability::rnd().SetSeed(seed);
  engine::Random::InitState(seed);
}

// Looks with keys of their own in every pool, so that no two looks of a collection share a name.
inline void FillLooks(IconModelCollection& collection, const std::string& name, int perPool = 6) {
  int pool = 0;
  for (auto* list : {&collection.common, &collection.uncommon, &collection.rare, &collection.epic,
                     &collection.legendary, &collection.heroic}) {
    for (int k = 0; k < perPool; ++k) {
      auto look = std::make_shared<ItemIconModel>();
      look->icon = name + "_" + std::to_string(pool) + "_" + std::to_string(k);
      look->translationKey = "item__" + look->icon;
      list->push_back(look);
    }
    ++pool;
  }
  collection.Init();
}

template <class Hero>
class LootScene {
 public:
  StatScene stats;
  Hero& hero = stats.AddHero<Hero>();
  GameData& data = stats.rt.CreateObject("GameData").AddComponent<GameData>();
  ItemManager& items = stats.rt.CreateObject("ItemManager").AddComponent<ItemManager>();
  CustomItemGenerator& generator = items.sceneObject().AddComponent<CustomItemGenerator>();
  CustomLootTypeGenerator& loot = items.sceneObject().AddComponent<CustomLootTypeGenerator>();
  // The magic-find stat asks the wallet whether a booster runs: none does.
  InAppPurchaseManager& purchases = stats.rt.CreateObject("InAppPurchaseManager").AddComponent<InAppPurchaseManager>();
  engine::LogCapture log;

  LootScene() {
    purchases.boosterRefreshCacheRequired = false;
    purchases.boosterActiveCached = false;
    data.loadCharacterClass = hero.characterClass;
    data.loadDifficulty = kDifficultyNormal;
    items.generator = engine::Ref<CustomItemGenerator>(&generator);
    items.lootGenerator = engine::Ref<CustomLootTypeGenerator>(&loot);
    loot.itemGenerator = items.generator;
    int n = 0;
    for (IconModelCollection* collection :
         {&items.swordCollection, &items.axeCollection, &items.maceCollection, &items.twoHandedSwordCollection,
          &items.twoHandedHammerCollection, &items.twoHandedAxeCollection, &items.bowCollection,
          &items.staffCollection, &items.shieldCollection, &items.bookCollection, &items.amuletCollection,
          &items.ringCollection, &items.potionCollection, &items.bagCollection, &items.enchantScrollCollection})
      FillLooks(*collection, "kind" + std::to_string(n++));
    for (ArmorCollection* armor : {&items.helmetCollection, &items.shouldersCollection, &items.armorCollection,
                                   &items.glovesCollection, &items.beltCollection, &items.bootsCollection}) {
      FillLooks(armor->light, "light" + std::to_string(n));
      FillLooks(armor->medium, "medium" + std::to_string(n));
      FillLooks(armor->heavy, "heavy" + std::to_string(n++));
    }
  }

  PlayerEquipment& Gear() { return *hero.equipment; }
  void SetLevel(int level) { hero.Stats()->level->SetLevelValue(level); }
};

}  // namespace game::test
