// Item looks: the rarity pools, stepping down past empty pools, looks by index (a damaged save's
// negative index included), keys, drop colours, and generated items taking a look.
#include <gtest/gtest.h>

#include "foundation/Probability.h"
#include "items/EquipmentKinds.h"
#include "items/ItemManager.h"
#include "stats/tests/StatTestScene.h"

namespace game {
namespace {

using R = CustomRarity;

// The name goes into both icon and key, so a test can tell from the icon which look it was given.
ItemIconModelPtr Look(const std::string& name) {
  auto look = std::make_shared<ItemIconModel>();
  look->icon = name;
  look->translationKey = "item__" + name;
  return look;
}

// The lists differ in length so that stepping from one pool to another shows in the result. Init
// comes last, after the lists are filled. Without the heroic looks the top pool stays empty.
IconModelCollection Collection(bool withHeroic = true) {
  IconModelCollection collection;
  collection.basic = Look("basic");
  collection.common = {Look("c0"), Look("c1")};
  collection.uncommon = {Look("u0")};
  collection.rare = {Look("r0"), Look("r1"), Look("r2")};
  collection.epic = {Look("e0")};
  collection.legendary = {Look("l0")};
  if (withHeroic) collection.heroic = {Look("h0"), Look("h1")};
  collection.Init();
  return collection;
}

TEST(ItemLooks, PoolsJoinTheListBelowWithTheNextOne) {
  const IconModelCollection collection = Collection();
  // Bands: COMMON 0 up to HEROIC 9; DIVINE and above and UNIQUE share band 10.
  const std::vector<std::vector<std::string>> bands = {
      {"c0", "c1"}, {"c0", "c1", "u0"}, {"u0"},       {"u0", "r0", "r1", "r2"}, {"r0", "r1", "r2"}, {"r0", "r1", "r2", "e0"},
      {"e0"},       {"e0", "l0"},       {"l0"},       {"l0", "h0", "h1"},       {"h0", "h1"}};
  // Even bands hold one list and odd bands join two neighbours, the lower list first. Band 3 is
  // therefore u0 followed by r0, r1 and r2, and r0 has index 1 there but 0 in band 4.
  for (int band = 0; band < static_cast<int>(bands.size()); ++band) {
    std::vector<std::string> icons;
    for (std::size_t i = 0; i < collection.Pool(band).size(); ++i) {
      EXPECT_EQ(collection.Pool(band)[i]->iconIndex, static_cast<int>(i));
      icons.push_back(collection.Pool(band)[i]->icon);
    }
    EXPECT_EQ(icons, bands[band]) << "band " << band;
  }
  EXPECT_EQ(collection.GetIconModel(R::UNCOMMON, 0)->icon, "c0");
  EXPECT_EQ(collection.GetIconModel(R::RARE, 0)->icon, "u0");
  // Comparing the pointers shows that both rarities lead to the very same look in the shared band,
  // not just to equal ones.
  EXPECT_EQ(collection.GetIconModel(R::DIVINE_3, 1), collection.GetIconModel(R::UNIQUE, 1));
  // The pools hold copies: the source looks keep their own index.
  EXPECT_EQ(collection.rare[2]->iconIndex, 0);
  EXPECT_EQ(collection.GetIconModel(R::OUTSTANDING, 3)->iconIndex, 3);
}

TEST(ItemLooks, IndexBeyondItsPoolStepsDownAndANegativeIndexIsTheBasicLook) {
  const IconModelCollection collection = Collection();
  // The index is kept while the rarity steps down. RARE with index 7 tries pools of one, three and
  // two looks, finds none long enough and ends at the basic look. A negative index must never
  // reach a pool.
  const struct {
    R rarity;
    int index;
    const char* icon;
  } rows[] = {{R::RARE, 1, "c1"},       // RARE holds one look; UNCOMMON holds a second
              {R::EXCEPTIONAL, 3, "r2"},  // OUTSTANDING is the first pool long enough
              {R::RARE, 7, "basic"},    {R::BASIC, 0, "basic"}, {R::NONE, 0, "basic"},
              {R::HEROIC, -1, "basic"}, {R::COMMON, -40, "basic"}};
  for (const auto& row : rows)
    EXPECT_EQ(collection.GetIconModel(row.rarity, row.index)->icon, row.icon)
        << static_cast<int>(row.rarity) << " index " << row.index;
}

TEST(ItemLooks, RandomLooksStepDownPastEmptyPools) {
  const IconModelCollection noHeroic = Collection(false);
  for (int seed = 1; seed <= 20; ++seed) {
    Probability::rnd().SetSeed(seed);
    // DIVINE uses band 10, which is empty without heroic looks. Band 9 then holds only l0, so the
    // result is the same for every seed.
    EXPECT_EQ(noHeroic.GetRandomIconModel(R::DIVINE)->icon, "l0");
    EXPECT_EQ(noHeroic.GetRandomIconModel(R::BASIC)->icon, "basic");
  }
  // With every pool empty, the search runs all the way down and ends at the basic look.
  IconModelCollection empty;
  empty.basic = Look("basic");
  empty.Init();
  EXPECT_EQ(empty.GetRandomIconModel(R::EPIC)->icon, "basic");
  ArmorCollection armour;
  armour.medium = Collection();
  // The weight NONE belongs to no collection, so the result is null and not some basic look.
  EXPECT_EQ(armour.GetRandomIconModel(CustomArmorType::NONE, R::RARE), nullptr);
  EXPECT_EQ(armour.GetIconModel(CustomArmorType::MEDIUM, R::RARE, 0)->icon, "u0");
}

TEST(ItemLooks, KeysColoursAndTheLookAnItemTakes) {
  test::StatScene scene;
  auto& manager = scene.rt.CreateObject("ItemManager").AddComponent<ItemManager>();
  manager.swordCollection = Collection();
  // The order of this list matters: exit, gold, silver, bronze. The silver key is found as the
  // third entry.
  manager.keyCollection = {Look("exit"), Look("gold"), Look("silver"), Look("bronze")};
  manager.dwarvenChronicle = Look("chronicle");
  manager.coins = Look("coins");
  manager.uniqueDropColor = engine::Color(1, 0.5f, 0, 1);
  manager.rareDropColor = engine::Color(0, 0, 1, 1);
  // Called once the looks are in place. The generator below is not handed a manager, so it has to
  // find this one through the singleton.
  manager.InitializeSingleton();
  ASSERT_TRUE(ItemManager::IsInstanceSet());

  EXPECT_EQ(manager.GetKeyIconModel(CustomItemType::KEY_SILVER)->icon, "silver");
  EXPECT_EQ(manager.GetKeyIconModel(CustomItemType::QUEST_DWARVEN_CHRONICLE)->icon, "chronicle");
  // No look was assigned for this quest item, so the lookup returns null and callers must be ready
  // for it.
  EXPECT_EQ(manager.GetKeyIconModel(CustomItemType::QUEST_BONE_SKULL), nullptr);
  EXPECT_EQ(manager.GetIconModel(CustomItemType::NONE, CustomArmorType::NONE, R::RARE, 0), nullptr);
  EXPECT_EQ(manager.GetRarityColor(R::RARE), engine::Color(0, 0, 1, 1));
  EXPECT_EQ(manager.GetRarityColor(R::UNIQUE), engine::Color(1, 0.5f, 0, 1));
  EXPECT_EQ(manager.GetRarityColor(R::NONE), engine::Color::white());

  Probability::rnd().SetSeed(4);
  const auto sword = CustomItemGenerator::GenerateSword(R::UNCOMMON);
  // Rarity and stored index together must lead back to the look the sword was given. UNCOMMON
  // offers three looks here: c0, c1 and u0.
  EXPECT_EQ(manager.GetIconModel(CustomItemType::SWORD, CustomArmorType::NONE, R::UNCOMMON, sword->iconIndex)->icon,
            sword->icon);
  EXPECT_EQ(sword->nameKey, "item__" + sword->icon);
  EXPECT_EQ(CustomItemGenerator::GenerateMoney(CustomItemType::MONEY, 5)->icon, "coins");

  // A blank own key falls back to the default key.
  ItemIconModel blank;
  // Spaces alone count as blank, so a test for an empty string would not be enough.
  blank.translationKey = "  ";
  blank.defaultTranslationKey = "item__default";
  CustomItem item(CustomItemType::KEY_GOLD, 0);
  // The look lives on the stack and is passed as a plain pointer, so the item must not take
  // ownership of it.
  item.setItemIconModel(&blank);
  EXPECT_EQ(item.nameKey, "item__default");
  // Passing null leaves the key from the previous look in place instead of clearing it.
  item.setItemIconModel(nullptr);
  EXPECT_EQ(item.nameKey, "item__default");
}

}  // namespace
}  // namespace game
