// Shop lists: lengths and first positions by hero level and category, the rarity of each
// position, the kinds of a bought reload's first offers, repeats, the re-roll against the list
// a bought reload replaces with its log line, the order and the scroll category's extras.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "items/CustomBag.h"
#include "items/CustomPotion.h"
#include "items/EquipmentKinds.h"
#include "items/PlayerEquipment.h"
#include "items/tests/LootTestScene.h"

namespace game {
namespace {

using C = CustomSellingItemType;
using R = CustomRarity;
using T = CustomItemType;
using Gen = CustomItemGenerator;
using List = std::vector<std::shared_ptr<CustomItem>>;

void Seed(int seed) { test::SeedAll(seed); }

std::map<R, int> Rarities(const List& list) {
  std::map<R, int> counts;
  for (const auto& item : list) ++counts[item->GetRarity()];
  return counts;
}

int CountType(const List& list, T type) {
  int n = 0;
  for (const auto& item : list) n += item->itemType == type;
  return n;
}

// Rarity groups descend (UNIQUE first); inside one, prices never rise within a kind.
void ExpectShopOrder(const List& list) {
  for (std::size_t n = 1; n < list.size(); ++n) {
    const int before = static_cast<int>(list[n - 1]->GetRarity()), after = static_cast<int>(list[n]->GetRarity());
    ASSERT_GE(before, after) << "position " << n;
    if (before == after && list[n - 1]->itemType == list[n]->itemType) {
      EXPECT_GE(list[n - 1]->price, list[n]->price) << "position " << n;
    }
  }
}

template <class Hero>
class ShopScene : public test::LootScene<Hero> {
 public:
  List Generate(C category, bool specialOffer, int level) {
    this->SetLevel(level);
    return this->generator.GenerateNewShopItems(category, specialOffer, level, &this->hero);
  }
};

TEST(ShopLists, LengthsByLevelAndCategory) {
  ShopScene<WardenCharacter> scene;
  const struct {
    C category;
    bool specialOffer;
    int level;
    std::size_t length;  // the scroll category's disenchant scroll included
  } rows[] = {
      {C::WEAPON_OR_SHIELD_ITEM, false, 1, 8}, {C::ARMOR_ITEM, false, 2, 5},   {C::ACCESSORY_OR_POTION_ITEM, false, 9, 8},
      {C::ARMOR_ITEM, true, 2, 11},            {C::WEAPON_OR_SHIELD_ITEM, true, 30, 11},
      {C::SCROLLS_OTHER, false, 2, 10},        {C::SCROLLS_OTHER, true, 6, 10}, {C::SCROLLS_OTHER, false, 7, 13},
      {C::SCROLLS_OTHER, false, 11, 16},       {C::SCROLLS_OTHER, false, 15, 16}, {C::SCROLLS_OTHER, false, 16, 19},
  };
  for (const auto& row : rows) {
    Seed(4);
    const List list = scene.Generate(row.category, row.specialOffer, row.level);
    EXPECT_EQ(list.size(), row.length) << ToString(row.category) << " level " << row.level;
    ExpectShopOrder(list.size() > 1 && row.category == C::SCROLLS_OTHER ? List(list.begin(), list.end() - 1) : list);
  }
}

TEST(ShopLists, RarityOfEachPositionAtLevelOneAndTwo) {
  ShopScene<RangerCharacter> scene;
  for (int seed = 1; seed <= 10; ++seed) {
    Seed(seed);
    // Level 1: position 1 higher (UNCOMMON), 2 to 4 base and lesser (COMMON), 5 to 8 random,
    // which is COMMON while the drop follows the level.
    EXPECT_EQ(Rarities(scene.Generate(C::WEAPON_OR_SHIELD_ITEM, false, 1)),
              (std::map<R, int>{{R::UNCOMMON, 1}, {R::COMMON, 7}}))
        << seed;
    // Level 2 starts at position 6: five random offers, UNCOMMON or a step below.
    const List second = scene.Generate(C::ARMOR_ITEM, false, 2);
    for (const auto& item : second) EXPECT_TRUE(item->GetRarity() == R::UNCOMMON || item->GetRarity() == R::COMMON);
    // The scroll category at level 2: positions 6 to 14, bags at 9 and 13, then the disenchant scroll.
    const List scrolls = scene.Generate(C::SCROLLS_OTHER, false, 2);
    EXPECT_EQ(CountType(scrolls, T::BAG), 2) << seed;
    EXPECT_EQ(CountType(scrolls, T::ENCHANT_SCROLL), 7) << seed;
    EXPECT_EQ(scrolls.back()->itemType, T::DISENCHANT_SCROLL);
  }
}

TEST(ShopLists, ScrollCategoryAtSixteenWithBagsAndTheHardcoreAnkh) {
  ShopScene<MageCharacter> scene;
  scene.hero.hardcore = true;
  Seed(8);
  List list = scene.Generate(C::SCROLLS_OTHER, false, 16);
  // 18 positions (bags at 1, 5, 9, 13, 17), the disenchant scroll last and the ankh first: 20.
  ASSERT_EQ(list.size(), 20u);
  EXPECT_EQ(list.front()->itemType, T::ANKH_OF_RESURRECTION);
  EXPECT_EQ(list.back()->itemType, T::DISENCHANT_SCROLL);
  EXPECT_EQ(CountType(list, T::BAG), 5);
  // Static EXCEPTIONAL at 16: 4 higher, 4 base, 4 lesser, 3 two below, 3 three below.
  EXPECT_EQ(Rarities(List(list.begin() + 1, list.end() - 1)),
            (std::map<R, int>{{R::MASTER, 4}, {R::EXCEPTIONAL, 4}, {R::OUTSTANDING, 4}, {R::RARE, 3}, {R::UNCOMMON, 3}}));
  scene.Gear().AddLoot(Gen::GenerateAnkhOfResurrection());
  list = scene.Generate(C::SCROLLS_OTHER, false, 16);
  EXPECT_EQ(CountType(list, T::ANKH_OF_RESURRECTION), 0);
}

TEST(ShopLists, ABoughtReloadStartsWithTheClassKinds) {
  const struct {
    CharacterClass cls;
    std::set<T> first, second, third;
  } rows[] = {
      {CharacterClass::MAGE, {T::WAND}, {T::WAND}, {T::BOOK}},
      {CharacterClass::RANGER, {T::BOW}, {T::SWORD, T::AXE, T::MACE}, {T::SHIELD}},
      {CharacterClass::WARDEN, {T::TWO_HANDED_AXE, T::TWO_HANDED_HAMMER, T::TWO_HANDED_SWORD}, {T::SWORD, T::AXE, T::MACE}, {T::SHIELD}},
  };
  for (const auto& row : rows) {
    test::LootScene<RangerCharacter> scene;
    scene.data.loadCharacterClass = row.cls;
    Seed(6);
    EXPECT_TRUE(row.first.count(scene.generator.GenerateShopItem(C::WEAPON_OR_SHIELD_ITEM, true, R::RARE, 1)->itemType));
    EXPECT_TRUE(row.second.count(scene.generator.GenerateShopItem(C::WEAPON_OR_SHIELD_ITEM, true, R::RARE, 2)->itemType));
    EXPECT_TRUE(row.third.count(scene.generator.GenerateShopItem(C::WEAPON_OR_SHIELD_ITEM, true, R::RARE, 3)->itemType));
  }
  // A Mage's whole bought reload is wands and books, 11 offers.
  ShopScene<MageCharacter> mage;
  Seed(9);
  const List list = mage.Generate(C::WEAPON_OR_SHIELD_ITEM, true, 12);
  EXPECT_EQ(list.size(), 11u);
  EXPECT_EQ(CountType(list, T::WAND) + CountType(list, T::BOOK), 11);
  // Accessories: amulet, ring, potion first; a hero of no class gets nothing at the weapon ones.
  Seed(9);
  EXPECT_EQ(mage.generator.GenerateShopItem(C::ACCESSORY_OR_POTION_ITEM, true, R::RARE, 1)->itemType, T::AMULET);
  EXPECT_EQ(mage.generator.GenerateShopItem(C::ACCESSORY_OR_POTION_ITEM, true, R::RARE, 2)->itemType, T::RING);
  EXPECT_EQ(mage.generator.GenerateShopItem(C::ACCESSORY_OR_POTION_ITEM, true, R::RARE, 3)->itemType, T::POTION);
  mage.data.loadCharacterClass = CharacterClass::NONE;
  EXPECT_EQ(mage.generator.GenerateShopItem(C::WEAPON_OR_SHIELD_ITEM, true, R::RARE, 1), nullptr);
  EXPECT_EQ(mage.generator.GenerateShopItem(C::NONE, false, R::RARE, 1), nullptr);
  EXPECT_TRUE(mage.log.Contains(engine::LogLevel::Warning, "incorrect type"));
}

TEST(ShopLists, TheFirstTwoArmourOffersCarryTheClassWeight) {
  ShopScene<WardenCharacter> scene;
  std::set<CustomArmorType> others;
  for (int seed = 1; seed <= 30; ++seed) {
    Seed(seed);
    for (int i : {1, 2})
      EXPECT_EQ(dynamic_cast<CustomArmor&>(*scene.generator.GenerateShopItem(C::ARMOR_ITEM, seed % 2 == 0, R::RARE, i)).armorType,
                CustomArmorType::HEAVY);
    others.insert(dynamic_cast<CustomArmor&>(*scene.generator.GenerateShopItem(C::ARMOR_ITEM, false, R::RARE, 3)).armorType);
  }
  EXPECT_EQ(others.size(), 3u);
}

TEST(ShopLists, BestItemsRaiseTheTiersFromLevelSixteen) {
  ShopScene<RangerCharacter> scene;
  // Five worn and carried items two steps above the static rarity of level 30 (ELITE).
  for (int n = 0; n < 5; ++n) scene.Gear().inventoryItems.push_back(Gen::GenerateRing(R::LEGENDARY));
  const auto fixedTiers = [&](int level) {
    Seed(3);
    List list = scene.Generate(C::ARMOR_ITEM, true, level);  // positions 1 to 9 are fixed tiers
    return Rarities(list);
  };
  const std::map<R, int> raised = fixedTiers(30);
  EXPECT_EQ(raised.at(R::LEGENDARY), 3);  // higher moves from EPIC to LEGENDARY
  EXPECT_GE(raised.at(R::EPIC), 3);       // base EPIC
  EXPECT_EQ(raised.count(R::DIVINE), 0u);
  scene.Gear().inventoryItems.clear();
  for (int n = 0; n < 5; ++n) scene.Gear().inventoryItems.push_back(Gen::GenerateRing(R::MASTER));
  // At 15 (static OUTSTANDING) the same lead gives no shift: higher stays EXCEPTIONAL.
  const std::map<R, int> unshifted = fixedTiers(15);
  EXPECT_EQ(unshifted.at(R::EXCEPTIONAL), 3);
  EXPECT_EQ(unshifted.count(R::MASTER), 0u);
}

TEST(ShopLists, ABoughtReloadRerollsAgainstTheListItReplacesAndLogsIt) {
  // At level 1 most offers are COMMON armour without bonuses: one piece of a slot and weight is
  // the same offer as any other, so only the re-roll keeps a reload clear of the old list.
  ShopScene<RangerCharacter> scene;
  Seed(12);
  scene.Gear().shopArmor = scene.Generate(C::ARMOR_ITEM, false, 1);
  const List previous = scene.Gear().shopArmor;
  ASSERT_EQ(previous.size(), 8u);
  EXPECT_FALSE(scene.log.ContainsSubstring(engine::LogLevel::Info, "[ShopRefresh]"));  // the daily refresh writes none
  for (int reloadNumber = 1; reloadNumber <= 5; ++reloadNumber) {
    scene.log.Clear();
    const List reload = scene.Generate(C::ARMOR_ITEM, true, 1);
    ASSERT_EQ(reload.size(), 11u);
    for (const auto& item : reload)
      for (const auto& old : previous) EXPECT_FALSE(Gen::HaveSameShopStats(old.get(), item.get())) << reloadNumber;
    EXPECT_TRUE(scene.log.Contains(engine::LogLevel::Info,
                                   "[ShopRefresh] category=ARMOR_ITEM previous=8 current=11 different=11"));
    // No two offers of one list are the same item.
    for (std::size_t a = 0; a < reload.size(); ++a)
      for (std::size_t b = a + 1; b < reload.size(); ++b) EXPECT_FALSE(reload[a]->CompareStatsTo(reload[b].get()));
  }
  // The NONE category gives an empty list and its line with zeros.
  EXPECT_TRUE(scene.Generate(C::NONE, true, 12).empty());
  EXPECT_TRUE(scene.log.Contains(engine::LogLevel::Info, "[ShopRefresh] category=NONE previous=0 current=0 different=0"));
}

TEST(ShopLists, ARepeatedOfferIsMadeAgainUntilThePassesRunOut) {
  // Without looks every COMMON bag is the same item. At level 1 the scroll list's bags stand at
  // positions 1 (UNCOMMON), 5 and 9 (both COMMON): position 9 repeats until the passes are spent.
  test::StatScene stats;
  stats.AddHero<MageCharacter>();
  auto& data = stats.rt.CreateObject("GameData").AddComponent<GameData>();
  data.loadCharacterClass = CharacterClass::MAGE;
  engine::LogCapture log;
  CustomItemGenerator generator;
  for (int seed = 1; seed <= 5; ++seed) {
    Seed(seed);
    const List list = generator.GenerateNewShopItems(C::SCROLLS_OTHER, false, 1);
    EXPECT_EQ(CountType(list, T::BAG), 2) << seed;
    EXPECT_LE(list.size(), 9u) << seed;  // at most positions 1 to 8 and the disenchant scroll
    EXPECT_EQ(list.back()->itemType, T::DISENCHANT_SCROLL);
  }
  EXPECT_FALSE(log.ContainsSubstring(engine::LogLevel::Info, "[ShopRefresh]"));  // no hero, no previous list
}

TEST(ShopLists, SameOfferRules) {
  auto sword = std::make_shared<CustomWeapon>(
      WeaponRecipe{.type = T::SWORD, .rarity = R::RARE, .price = 500, .minDamage = 10, .maxDamage = 20, .attackSpeed = 110});
  auto lookalike = std::make_shared<CustomWeapon>(*sword);
  lookalike->iconIndex = 3;
  lookalike->icon = "other";
  EXPECT_TRUE(Gen::HaveSameShopStats(sword.get(), lookalike.get()));
  EXPECT_TRUE(sword->CompareStatsTo(lookalike.get()));  // only the icon index differs
  lookalike->nameKey = "item__other_sword";
  EXPECT_TRUE(Gen::HaveSameShopStats(sword.get(), lookalike.get()));  // another look is the same offer
  EXPECT_FALSE(sword->CompareStatsTo(lookalike.get()));                // but another item
  EXPECT_FALSE(sword->CompareStatsTo(nullptr));
  lookalike->maxDamage = 21;
  EXPECT_FALSE(Gen::HaveSameShopStats(sword.get(), lookalike.get()));

  ItemBonuses bonuses;
  bonuses.Set(RPGStatType::Strength, 4);
  auto ring = std::make_shared<CustomAccessory>(T::RING, CustomSlotType::RING, CustomArmorType::NONE, R::RARE, bonuses, 300);
  auto other = std::make_shared<CustomAccessory>(T::RING, CustomSlotType::RING, CustomArmorType::NONE, R::RARE, bonuses, 900);
  EXPECT_TRUE(Gen::HaveSameShopStats(ring.get(), other.get()));  // the price is not compared
  EXPECT_FALSE(ring->CompareStatsTo(other.get()));               // the save string is
  bonuses.Set(RPGStatType::Strength, 5);
  auto stronger = std::make_shared<CustomAccessory>(T::RING, CustomSlotType::RING, CustomArmorType::NONE, R::RARE, bonuses, 300);
  EXPECT_FALSE(Gen::HaveSameShopStats(ring.get(), stronger.get()));
  EXPECT_FALSE(Gen::HaveSameShopStats(ring.get(), sword.get()));

  auto shield = std::make_shared<CustomShield>(100, 50, T::SHIELD, CustomSlotType::OFFHAND, CustomArmorType::HEAVY, R::RARE,
                                               ItemBonuses{}, 100);
  auto thicker = std::make_shared<CustomShield>(*shield);
  thicker->absorbAmount = 101;
  EXPECT_FALSE(Gen::HaveSameShopStats(shield.get(), thicker.get()));
  // COMMON bags have no bonuses: only the slot count tells them apart.
  auto bag = Gen::GenerateBag(R::COMMON, 8);
  EXPECT_FALSE(Gen::HaveSameShopStats(bag.get(), Gen::GenerateBag(R::COMMON, 9).get()));
  EXPECT_TRUE(Gen::HaveSameShopStats(bag.get(), Gen::GenerateBag(R::COMMON, 8).get()));

  auto scroll = std::make_shared<CustomEnchantScroll>();
  scroll->bonuses = ItemBonuses{};
  auto effectScroll = std::make_shared<CustomEnchantScroll>(*scroll);
  effectScroll->itemEffect = CustomItemEffect::CHEAT_DEATH;
  EXPECT_TRUE(Gen::HaveSameShopStats(scroll.get(), std::make_shared<CustomEnchantScroll>(*scroll).get()));
  EXPECT_FALSE(Gen::HaveSameShopStats(scroll.get(), effectScroll.get()));
  EXPECT_TRUE(Gen::HaveSameShopStats(Gen::GenerateDisenchantScroll().get(), Gen::GenerateDisenchantScroll().get()));
  EXPECT_FALSE(Gen::HaveSameShopStats(Gen::GenerateDisenchantScroll().get(), nullptr));
}

TEST(ShopQueries, TheRarityFiveItemsShareRaisesTheShop) {
  test::LootScene<RangerCharacter> scene;
  PlayerEquipment& gear = scene.Gear();
  EXPECT_EQ(gear.GetMaxRarityToShowInShop(), R::BASIC);
  // Four worn, looted or carried EPIC pieces are not enough; scrolls and elixirs never count.
  gear.EquipItem(Gen::GenerateRing(R::EPIC));
  gear.AddLoot(Gen::GenerateAmulet(R::EPIC));
  gear.inventoryItems.push_back(Gen::GenerateRing(R::EPIC));
  gear.inventoryItems.push_back(Gen::GenerateRing(R::EPIC));
  for (int n = 0; n < 5; ++n) {
    gear.inventoryItems.push_back(Gen::GenerateEnchantScroll(R::DIVINE));
    gear.inventoryItems.push_back(CustomPermanentStatElixir::CreateRandom(CharacterClass::RANGER));
  }
  EXPECT_EQ(gear.GetMaxRarityToShowInShop(), R::BASIC);
  gear.AddLoot(Gen::GenerateRing(R::EPIC));
  EXPECT_EQ(gear.GetMaxRarityToShowInShop(), R::EPIC);
  for (int n = 0; n < 5; ++n) gear.inventoryItems.push_back(Gen::GenerateRing(R::RARE));
  EXPECT_EQ(gear.GetMaxRarityToShowInShop(), R::EPIC);  // the highest shared rarity wins
}

TEST(ShopQueries, UniqueScrollEffectsLeaveOutTheClassesAndWhatIsCarried) {
  using E = CustomItemEffect;
  test::LootScene<MageCharacter> scene;
  PlayerEquipment& gear = scene.Gear();
  std::vector<E> effects = gear.GetAvailableItemEffects();
  EXPECT_EQ(effects.size(), 13u);  // 16 less the Mage's melee power attack, absorb attack and attack speed
  for (E forbidden : {E::NONE, E::POWER_ATTACK_MELEE, E::POWER_ATTACK_ABSORB, E::IMPROVED_ATTACK_SPEED})
    EXPECT_EQ(std::count(effects.begin(), effects.end(), forbidden), 0);
  gear.inventoryItems.push_back(Gen::GenerateEnchantScroll(R::UNIQUE, E::CHEAT_DEATH));
  gear.EquipItem(test::StatScene::EnchantedWith(E::SKILL_DAMAGE, CustomSlotType::AMULET));
  effects = gear.GetAvailableItemEffects();
  EXPECT_EQ(effects.size(), 11u);
  EXPECT_EQ(std::count(effects.begin(), effects.end(), E::CHEAT_DEATH), 0);
  EXPECT_EQ(std::count(effects.begin(), effects.end(), E::SKILL_DAMAGE), 0);
  EXPECT_TRUE(std::is_sorted(effects.begin(), effects.end()));
  // With every effect taken, the class's whole list comes back.
  for (int value = 1; value <= 16; ++value) gear.lootedItems.push_back(Gen::GenerateEnchantScroll(R::UNIQUE, static_cast<E>(value)));
  EXPECT_EQ(gear.GetAvailableItemEffects().size(), 13u);
}

}  // namespace
}  // namespace game
