// The hero's loot list, gold and gems, keys, the shop's buying, selling and buy-back, and
// enchanting worn items: the money and loot events, the wallet, and the hero's stats at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dungeon/CustomLevel.h"
#include "dungeon/LevelManager.h"
#include "engine/services/DateTime.h"
#include "items/CustomItemGenerator.h"
#include "items/tests/EquipmentTestItems.h"
#include "items/tests/LootTestScene.h"
#include "session/GamePrefs.h"
#include "session/ProgressLedger.h"
#include "types/GamePrefKey.h"
#include "ui/screens/GuiManager.h"
#include "world/LevelInteractables.h"
#include "world/QuestManager.h"

namespace game {
namespace {

using namespace test::items;
using Gen = CustomItemGenerator;
using T = CustomItemType;
using Item = std::shared_ptr<CustomItem>;

class LootAndShop : public ::testing::Test {
 protected:
  // The scene has to be declared before the references below it. Members are initialised in
  // declaration order, and both gear and stats are taken from this object.
  test::LootScene<WardenCharacter> scene;
  PlayerEquipment& gear = scene.Gear();
  CharacterStats& stats = *scene.hero.Stats();
  std::vector<std::int32_t> moneyEvents;
  // The item of each loot event; none for the events without an argument record.
  std::vector<CustomItem*> lootEvents;

  // Both handlers are attached before a test body runs, so the lists also record the events raised
  // while a test fills the loot. Tests that care about a later step clear lootEvents first.
  LootAndShop() {
    gear.OnMoneyChange.Add([this](PlayerEquipment*, const MoneyChangedEventArgs& args) {
      moneyEvents.push_back(args.MoneyChange);
    });
    gear.OnLootedItemsChange.Add([this](PlayerEquipment*, const ItemDropEventArgs* args) {
      // A null record stands for a change that concerns no single item and is stored as a null
      // pointer. The stored pointers own nothing, so a test that compares them keeps the items
      // alive itself.
      lootEvents.push_back(args ? args->Item.get() : nullptr);
    });
  }

  static Item Gold(int amount) { return Gen::GenerateMoney(T::MONEY, amount); }
  static Item Gem() { return Gen::GenerateMoney(T::GEM, 1); }
  // The gem count belongs to the purchase manager and not to the equipment, so tests either set it
  // first or compare with an earlier reading.
  static std::int64_t Gems() { return InAppPurchaseManager::GetCurrentGemCount(); }
  std::vector<Item> Loot() const { return {gear.lootedItems.begin(), gear.lootedItems.end()}; }
  // Items are compared by pointer: an equal copy in the bags does not count as this item.
  bool Carries(const Item& item) const {
    return std::find(gear.inventoryItems.begin(), gear.inventoryItems.end(), item) != gear.inventoryItems.end();
  }
  // The hero stands on a floor its ledger has paid for already.
  void ReplayTheFloor() {
    LevelManager& level = scene.stats.rt.CreateObject("LevelManager").AddComponent<LevelManager>();
    scene.hero.playerId = "hero-replay";
    scene.hero.charPlaythroughsFinished = 0;
    level.currentFloor = DungeonFloor::HALLS_3;
    GamePrefs::SaveStringList(GamePrefKey::CHARACTER_PROGRESS_LEDGER, {"hero-replay|500"});
    // The list was written straight to the preferences, past the ledger. Without dropping the
    // cache the ledger could go on answering from entries it had read before.
    ProgressLedger::InvalidateCache();
    ASSERT_TRUE(ProgressLedger::IsReplayNow());
  }
  // The ledger's cache is reached through static calls and outlives the fixture, so it is dropped
  // here to keep a replayed floor out of the next test.
  void TearDown() override { ProgressLedger::InvalidateCache(); }
};

TEST_F(LootAndShop, NewestLootComesFirstWithOneEventPerItem) {
  const Item a = Gen::GenerateQuestItem(T::QUEST_BONE_SKULL), b = Gold(5), c = Gem();
  gear.AddLoot(a);
  // The null between the two items is skipped without an event. The batch is added in its own
  // order, each item in front of the last, so a, b, c ends up as c, b, a.
  gear.AddLoot(std::vector<Item>{b, nullptr, c});
  gear.AddLoot(Item{});
  EXPECT_EQ(Loot(), (std::vector<Item>{c, b, a}));
  EXPECT_EQ(lootEvents, (std::vector<CustomItem*>{a.get(), b.get(), c.get()}));
}

TEST_F(LootAndShop, TakingGoldGemsAndItems) {
  const Item gold = Gold(150), gem = Gem(), sword = Weapon(CustomSlotType::MAIN_WEAPON, false, 1, 2, 0, {});
  gear.AddLoot(std::vector<Item>{gold, gem, sword});
  // Adding the three items has raised events of its own; from here on only those of the takes are
  // recorded.
  lootEvents.clear();
  const std::int64_t money = gear.money, gems = Gems();
  gear.Take(gold);
  EXPECT_EQ(gear.money, money + 150);
  EXPECT_EQ(moneyEvents, std::vector<std::int32_t>{150});
  // Taking gold raises one loot event without an item, next to the money event of 150.
  EXPECT_EQ(lootEvents, std::vector<CustomItem*>{nullptr});
  gear.Take(gem);
  EXPECT_EQ(Gems(), gems + 1);
  gear.Take(sword);
  EXPECT_TRUE(Carries(sword));
  EXPECT_TRUE(gear.lootedItems.empty());
  EXPECT_FALSE(Carries(gold) || Carries(gem));
  // Still only the 150 from the gold: neither the gem nor the sword may raise a money event.
  EXPECT_EQ(moneyEvents.size(), 1u);
}

TEST_F(LootAndShop, TakeAllBanksFirstThenLootsTheRest) {
  const Item sword = Weapon(CustomSlotType::MAIN_WEAPON, false, 1, 2, 0, {});
  gear.AddLoot(std::vector<Item>{Gold(10), Gem(), sword, Gem(), Gold(20), Gem()});
  const std::int64_t money = gear.money, gems = Gems();
  gear.TakeGemsAndMoneyFromLoot();
  // The two piles are banked together as one event, 10 + 20 = 30, and not as one event each.
  EXPECT_EQ(moneyEvents, std::vector<std::int32_t>{30});
  EXPECT_EQ(gear.money, money + 30);
  EXPECT_EQ(Gems(), gems + 3);
  EXPECT_EQ(Loot(), std::vector<Item>{sword});
  // Nothing left to bank: no money event, the gem count 0 still passed on.
  gear.TakeGemsAndMoneyFromLoot();
  EXPECT_EQ(moneyEvents.size(), 1u);
  // Gold of 0 is dropped by the take-all, which empties the list.
  gear.AddLoot(Gold(0));
  gear.LootAll();
  EXPECT_TRUE(gear.lootedItems.empty());
  // The sword had been left in the loot by the banking calls; LootAll is what moves it to the
  // bags.
  EXPECT_TRUE(Carries(sword));
  EXPECT_EQ(moneyEvents.size(), 1u);
}

TEST_F(LootAndShop, ClosingTheLootWindowBanksQuietly) {
  const Item sword = Weapon(CustomSlotType::MAIN_WEAPON, false, 1, 2, 0, {});
  gear.AddLoot(sword);
  lootEvents.clear();
  // With only a sword in the loot there is nothing to bank, and the call must stay silent on both
  // events. Once 40 gold has been added, the same call raises one of each and still leaves the
  // sword where it is.
  gear.CollectGemsAndMoneyFromLoot();
  EXPECT_TRUE(lootEvents.empty());
  EXPECT_TRUE(moneyEvents.empty());
  gear.AddLoot(Gold(40));
  lootEvents.clear();
  gear.CollectGemsAndMoneyFromLoot();
  EXPECT_EQ(moneyEvents, std::vector<std::int32_t>{40});
  EXPECT_EQ(lootEvents, std::vector<CustomItem*>{nullptr});
  EXPECT_EQ(Loot(), std::vector<Item>{sword});
}

TEST_F(LootAndShop, GemsLeaveTheLootButAreNotCreditedOnAReplayedFloor) {
  // The floor has to be marked as a replay before the first gem is taken, as the ledger is what
  // withholds the credit.
  ReplayTheFloor();
  const std::int64_t gems = Gems();
  const Item gem = Gem();
  gear.AddLoot(gem);
  gear.Take(gem);
  gear.AddLoot(std::vector<Item>{Gem(), Gem()});
  gear.TakeGemsAndMoneyFromLoot();
  gear.AddLoot(std::vector<Item>{Gem(), Gold(5)});
  gear.SellAll();
  gear.AddLoot(Gem());
  gear.LootAll();
  // One comparison covers all four ways a gem leaves the loot: a single take, the banking, the
  // sale and the take-all. A credit in any of them would push the count above its starting value.
  EXPECT_EQ(Gems(), gems);
  EXPECT_TRUE(gear.lootedItems.empty());
}

TEST_F(LootAndShop, KeysUnlockOnceAndAreUsedUp) {
  auto& chest = scene.stats.rt.CreateObject("Chest").AddComponent<LockableInteractable>();
  chest.requiredKeyType = T::KEY_BRONZE;
  chest.locked = true;
  EXPECT_FALSE(gear.UnlockInteractable(chest));  // no key
  EXPECT_TRUE(chest.locked);

  // A key only in the loot passes through the bags and is gone after it.
  const Item lootKey = Gen::GenerateKey(T::KEY_BRONZE);
  gear.AddLoot(lootKey);
  // The hero has no key in the bags at this point, so the unlock has to find the one in the loot
  // and use it up. Afterwards HasItemType finds no bronze key.
  EXPECT_TRUE(gear.UnlockInteractable(chest));
  EXPECT_FALSE(chest.locked);
  EXPECT_FALSE(gear.HasItemType(T::KEY_BRONZE));

  // Nothing locked: the key is kept.
  const Item carried = Gen::GenerateKey(T::KEY_BRONZE);
  gear.AddItemToInventory(carried);
  // The chest is still open from the step before, so the call returns false and spends nothing.
  // Locked again, the same key works and is used up.
  EXPECT_FALSE(gear.UnlockInteractable(chest));
  EXPECT_TRUE(Carries(carried));
  chest.locked = true;
  EXPECT_TRUE(gear.UnlockInteractable(chest));
  EXPECT_FALSE(Carries(carried));

  // The act's end takes every key from both lists.
  gear.AddLoot(Gen::GenerateKey(T::KEY_GOLD));
  gear.AddItemToInventory(Gen::GenerateKey(T::KEY_EXIT));
  // One key lies in the loot and the other in the bags, so clearing just one of the lists would
  // fail the check below.
  gear.RemoveAllKeys();
  EXPECT_FALSE(gear.HasItemType(T::KEY_GOLD) || gear.HasItemType(T::KEY_EXIT));
}

TEST_F(LootAndShop, SellAllSellsTheSellableAndKeepsTheRest) {
  auto unique = Weapon(CustomSlotType::MAIN_WEAPON, false, 1, 2, 0, {});
  // Being UNIQUE is what keeps this sword out of the sale; it must stay in the loot instead of
  // being turned into gold.
  unique->rarity = CustomRarity::UNIQUE;
  const Item shield = Shield(10, 10, {});
  const Item quest = Gen::GenerateQuestItem(T::QUEST_BONE_SKULL);
  const Item key = Gen::GenerateKey(T::KEY_BRONZE);
  gear.AddLoot(std::vector<Item>{unique, shield, quest, key, Gem(), Gem(), Gold(50)});
  const std::int64_t money = gear.money, gems = Gems();
  gear.SellAll();
  EXPECT_EQ(gear.money, money + shield->SellPrice() + 50);
  // The shield's price and the 50 gold arrive as a single money event. Only the shield reaches the
  // buy-back list, since the gold was banked and not sold.
  EXPECT_EQ(moneyEvents, std::vector<std::int32_t>{shield->SellPrice() + 50});
  EXPECT_EQ(std::vector<Item>(gear.buyBackItems.begin(), gear.buyBackItems.end()), std::vector<Item>{shield});
  EXPECT_TRUE(Carries(key));
  // The key moved to the bags, while the quest item and the unique sword stay behind. The quest
  // item comes first because it was added after the sword and the list runs newest first.
  EXPECT_EQ(Loot(), (std::vector<Item>{quest, unique}));
  EXPECT_EQ(Gems(), gems + 2);
}

TEST_F(LootAndShop, SellingThenBuyingBackBalancesExactly) {
  const Item ring = Accessory(T::RING, CustomSlotType::RING, {{RPGStatType::Strength, 3}});
  gear.AddItemToInventory(ring);
  // A slot is set by hand so that the check after the buy-back means something: the ring must come
  // back with no slot assigned and not claim slot 4, which may be taken by then.
  ring->inventorySlot = 4;
  const std::int64_t money = gear.money;
  // With a price of 0 the money checks below would hold even if nothing were paid, so the test
  // stops here in that case.
  ASSERT_GT(ring->SellPrice(), 0);
  gear.Sell(ring);
  // The test puts the ring on the buy-back list itself before it buys it back from there.
  gear.buyBackItems.push_back(ring);
  EXPECT_EQ(gear.money, money + ring->SellPrice());
  EXPECT_FALSE(Carries(ring));
  EXPECT_TRUE(gear.BuyBack(gear.buyBackItems.back()));
  EXPECT_EQ(gear.money, money);
  EXPECT_TRUE(Carries(ring));
  EXPECT_EQ(ring->inventorySlot, CustomItem::SLOT_NOT_ASSIGNED);
  EXPECT_EQ(moneyEvents, (std::vector<std::int32_t>{ring->SellPrice(), -ring->SellPrice()}));

  // Short of gold, the buy-back is refused and changes nothing.
  gear.RemoveItemFromInventory(ring);
  // One gold below the price is the closest purse that must be refused; the exact amount is
  // enough, as the purchases below also show.
  gear.money = ring->SellPrice() - 1;
  EXPECT_FALSE(gear.BuyBack(ring));
  EXPECT_EQ(gear.money, ring->SellPrice() - 1);
  EXPECT_FALSE(Carries(ring));
}

TEST_F(LootAndShop, BuyingPaysExactlyAndAShortBuyIsRefusedWithNothingChanged) {
  const Item offer = Accessory(T::AMULET, CustomSlotType::AMULET, {});
  const Item scroll = Gen::GenerateEnchantScroll(CustomRarity::RARE);
  gear.shopAccessoryOrPotions = {offer};
  gear.scrollsOrOther = {scroll};
  InAppPurchaseManager::Instance().SetCurrentGemCount(10);
  struct Case {
    const char* name;
    Item item;
    CustomSellingItemType type;
    // The price is passed in with each call here. The overload with a single flag, used in the
    // next test, works it out from the item.
    std::int32_t gold, gems;
  } refused[] = {
      {"gold short by one", offer, CustomSellingItemType::ACCESSORY_OR_POTION_ITEM, 501, 0},
      {"gems short by one", scroll, CustomSellingItemType::SCROLLS_OTHER, 0, 11},
      {"an ankh for gold", Gen::GenerateAnkhOfResurrection(), CustomSellingItemType::SCROLLS_OTHER, 1, 0},
  };
  // The purse holds 500 gold and 10 gems, so the first two cases miss by exactly one. The ankh
  // asks for 1 gold, which the hero has, so its refusal comes from the currency.
  gear.money = 500;
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(gear.Buy(c.item, c.type, c.gold, c.gems));
    EXPECT_EQ(gear.money, 500);
    EXPECT_EQ(Gems(), 10);
    EXPECT_TRUE(gear.inventoryItems.empty());
    EXPECT_EQ(gear.shopAccessoryOrPotions.size(), 1u);
    EXPECT_EQ(gear.scrollsOrOther.size(), 1u);
  }
  EXPECT_TRUE(moneyEvents.empty());

  // The same offers that were just refused are now bought for all the hero has. This leaves 0 of
  // each currency, which shows that the limit includes the exact price.
  EXPECT_TRUE(gear.Buy(offer, CustomSellingItemType::ACCESSORY_OR_POTION_ITEM, 500, 0));
  EXPECT_EQ(gear.money, 0);
  EXPECT_EQ(moneyEvents, std::vector<std::int32_t>{-500});
  EXPECT_TRUE(Carries(offer));
  EXPECT_TRUE(gear.shopAccessoryOrPotions.empty());
  EXPECT_TRUE(gear.Buy(scroll, CustomSellingItemType::SCROLLS_OTHER, 0, 10));
  EXPECT_EQ(Gems(), 0);
  EXPECT_TRUE(Carries(scroll));
  EXPECT_TRUE(gear.scrollsOrOther.empty());
}

TEST_F(LootAndShop, BuyingForGemsOrGoldPaysTheItemsOwnPrice) {
  using C = CustomSellingItemType;
  const Item rare = Gen::GenerateEnchantScroll(CustomRarity::RARE);
  const Item epic = Gen::GenerateEnchantScroll(CustomRarity::EPIC);
  const Item disenchant = Gen::GenerateDisenchantScroll();
  const Item ankh = Gen::GenerateAnkhOfResurrection();
  const Item amulet = Accessory(T::AMULET, CustomSlotType::AMULET, {});
  const Item helmet = ArmorPiece(CustomSlotType::HELMET, 10, {});
  struct Case {
    const char* name;
    Item item;
    C type;
    // True charges the gem price, false the item's gold price. Only the currency chosen may
    // shrink.
    bool forGems;
    std::int64_t gems, gold;  // what the purchase takes
  } cases[] = {
      {"a rare scroll for gems", rare, C::SCROLLS_OTHER, true, 30, 0},
      {"an epic scroll for gems", epic, C::SCROLLS_OTHER, true, 55, 0},
      {"a disenchant scroll for gems", disenchant, C::SCROLLS_OTHER, true, 50, 0},
      {"an ankh for gems", ankh, C::SCROLLS_OTHER, true, 2000, 0},
      {"a rare helmet for gems", helmet, C::ARMOR_ITEM, true, 30, 0},
      {"an amulet for gold", amulet, C::ACCESSORY_OR_POTION_ITEM, false, 0, amulet->price},
  };
  gear.scrollsOrOther = {rare, epic, disenchant, ankh};
  gear.shopArmor = {helmet};
  gear.shopAccessoryOrPotions = {amulet};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One short of the price: refused, nothing changes.
    InAppPurchaseManager::Instance().SetCurrentGemCount(c.gems - 1 + (c.forGems ? 0 : 5000));
    // The currency being charged is one short and the other holds about 5000, so a refusal can
    // only come from the first. For the rare scroll that is 29 gems and 4999 gold.
    gear.money = c.gold - 1 + (c.forGems ? 5000 : 0);
    const std::int64_t gems = Gems(), money = gear.money;
    // An item that costs nothing cannot be one short, so the refusal is only checked for a
    // positive price.
    if (c.gems + c.gold > 0) {
      EXPECT_FALSE(gear.Buy(c.item, c.type, c.forGems));
      EXPECT_EQ(Gems(), gems);
      EXPECT_EQ(gear.money, money);
      EXPECT_FALSE(Carries(c.item));
    }
    // Exactly the price: bought, taken from its shop list.
    InAppPurchaseManager::Instance().SetCurrentGemCount(gems + 1);
    // Both currencies grow by one, which brings the charged one to the exact price. The rare
    // scroll now meets 30 gems and 5000 gold, and the purchase must leave 0 gems and all of the
    // gold.
    gear.money = money + 1;
    EXPECT_TRUE(gear.Buy(c.item, c.type, c.forGems));
    EXPECT_EQ(Gems(), gems + 1 - c.gems);
    EXPECT_EQ(gear.money, money + 1 - c.gold);
    EXPECT_TRUE(Carries(c.item));
    const auto& list = gear.GetShopItems(c.type);
    EXPECT_EQ(std::find(list.begin(), list.end(), c.item), list.end());
  }
  // An ankh offered for gold is refused whatever the purse holds.
  const Item gold = Gen::GenerateAnkhOfResurrection();
  gear.money = 1000000;
  EXPECT_FALSE(gear.Buy(gold, C::SCROLLS_OTHER, false));
  EXPECT_FALSE(Carries(gold));
  // An empty item is answered with a refusal and must not be dereferenced.
  EXPECT_FALSE(gear.Buy(Item{}, C::SCROLLS_OTHER, true));
}

TEST_F(LootAndShop, AReloadRegeneratesOnlyTheCategoryTheShopShows) {
  gear.GenerateNewShopItems(false);
  const std::int64_t stamp = 12345;
  // Generating the shops has set its own time, so the stamp is overwritten afterwards with a known
  // value. The last check can then tell whether a reload touched it.
  GamePrefs::SaveLong(GamePrefKey::LAST_GENERATE_NEW_ITEMS_TIME, stamp);
  std::vector<std::vector<Item>> before;
  for (CustomSellingItemType category : kShopCategories) before.push_back(gear.GetShopItems(category));
  // The argument is an index into kShopCategories; -1 matches none and so demands that all four
  // lists are unchanged. Lists are compared by item pointer, so a regenerated list differs even if
  // it offers the same kinds of item.
  const auto unchangedBut = [&](int changed) {
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const std::vector<Item>& now = gear.GetShopItems(kShopCategories[i]);
      if (i == changed) {
        EXPECT_NE(now, before[i]);
        EXPECT_FALSE(now.empty());
      } else {
        EXPECT_EQ(now, before[i]);
      }
    }
  };
  gear.GenerateSelectedShopItems(true);  // no interface: nothing is shown
  unchangedBut(-1);
  GuiManager& gui = scene.stats.rt.CreateObject("GuiManager").AddComponent<GuiManager>();
  gear.GenerateSelectedShopItems(true);  // no shop open
  unchangedBut(-1);
  gui.shopItemTypeToShow = CustomSellingItemType::ARMOR_ITEM;
  gear.GenerateSelectedShopItems(true);
  unchangedBut(1);
  // A bought reload of eleven offers, not the daily eight.
  EXPECT_EQ(gear.shopArmor.size(), 11u);
  // A bought reload must not count as the daily renewal, or it would put off the next one.
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::LAST_GENERATE_NEW_ITEMS_TIME, -1), stamp);
}

TEST_F(LootAndShop, FinishingALevelRenewsTheShopsAndAnActEndTakesKeysAndQuestObjects) {
  LevelManager& levels = scene.stats.rt.CreateObject("LevelManager").AddComponent<LevelManager>();
  const auto carryKeyAndSkull = [&] {
    gear.AddLoot(Gen::GenerateKey(T::KEY_BRONZE));
    gear.AddItemToInventory(Gen::GenerateQuestItem(T::QUEST_BONE_SKULL));
  };
  const auto finish = [&](CustomLocation location, DungeonFloor floor) {
    levels.currentLocation = location;
    levels.currentFloor = floor;
    // The counter is raised and the lists are emptied before each finish. Otherwise shops left
    // over from the previous step would look like renewed ones.
    gear.reloadShopItemCount = 2;
    for (CustomSellingItemType category : kShopCategories) gear.GetShopItems(category).clear();
    LevelManager::FinishLevel(false);
  };
  const auto shopsRenewed = [&] {
    // Renewed means all of it: the counter back at 0 and each category filled.
    bool renewed = gear.reloadShopItemCount == 0;
    for (CustomSellingItemType category : kShopCategories) renewed = renewed && !gear.GetShopItems(category).empty();
    return renewed;
  };
  // The key goes into the loot and the skull into the bags, so the end of the act has to look in
  // both places.
  carryKeyAndSkull();
  // Leaving the city completes nothing.
  finish(CustomLocation::CITY, DungeonFloor::MINES_2);
  EXPECT_FALSE(shopsRenewed());
  // shopsRenewed is already false if just one of its parts fails, so the counter is checked on its
  // own to show that it was not reset either.
  EXPECT_EQ(gear.reloadShopItemCount, 2);
  // A dungeon floor does; the key and the skull stay within the act.
  finish(CustomLocation::DUNGEON, DungeonFloor::MINES_2);
  EXPECT_TRUE(shopsRenewed());
  EXPECT_TRUE(gear.HasItemType(T::KEY_BRONZE));
  EXPECT_TRUE(gear.HasItemType(T::QUEST_BONE_SKULL));
  // The boss room that ends the act.
  finish(CustomLocation::DUNGEON_BOSS, DungeonFloor::MOLTEN_CORE_3);
  EXPECT_TRUE(shopsRenewed());
  EXPECT_FALSE(gear.HasItemType(T::KEY_BRONZE));
  EXPECT_FALSE(gear.HasItemType(T::QUEST_BONE_SKULL));
}

// Quests waiting for their objects, and a level whose exits the objects may open.
class QuestObjects : public LootAndShop {
 protected:
  QuestManager& quests = scene.stats.rt.CreateObject("QuestManager").AddComponent<QuestManager>();
  LevelManager& levels = scene.stats.rt.CreateObject("LevelManager").AddComponent<LevelManager>();
  CustomDungeonLevel& level = scene.stats.rt.CreateObject("level").AddComponent<CustomDungeonLevel>();
  std::vector<Quest*> updates;

  QuestObjects() {
    // The exits are reached through the level manager, so the level has to be attached to it
    // before an object is looted.
    levels.dungeonLevel = &level;
    quests.OnQuestUpdated.Add([this](Quest* quest, const QuestEventArgs& args) {
      EXPECT_EQ(quest, args.Quest);
      updates.push_back(quest);
    });
  }
  Quest& AddQuest(QuestId id, QuestState state, int endProgress) {
    Quest quest;
    quest.id = id;
    quest.state = state;
    quest.endProgress = endProgress;
    quests.quests.push_back(quest);
    // The reference points into the quest list, and adding another quest may move the elements. A
    // test that keeps several references has to reserve room first.
    return quests.quests.back();
  }
  // The exits open a second of game time after they were told to.
  bool ExitsOpened() {
    // The flag is cleared first, since an earlier object may have set it. The clock then runs 1.2
    // seconds in steps of 0.1, just past the one-second delay.
    levels.showFinishFloorButton = false;
    scene.stats.rt.StepSeconds(1.2f, 0.1f);
    return levels.showFinishFloorButton;
  }
};

TEST_F(QuestObjects, EachLootedObjectIsOneStepOfItsQuest) {
  // Two quests are added and both references are used to the end of the test; the room reserved
  // here keeps the first one valid when the second is added.
  quests.quests.reserve(4);
  Quest& skulls = AddQuest(QuestId::QUEST_12_ACT4_FINDING_WEAKNESS, QuestState::STARTED, 2);
  Quest& crystal = AddQuest(QuestId::QUEST_09_ACT3_CRYSTAL_CAVE, QuestState::AVAILABLE, 1);
  gear.AddLoot(Gen::GenerateQuestItem(T::QUEST_BONE_SKULL));
  EXPECT_EQ(skulls.currentProgress, 1);
  EXPECT_TRUE(skulls.IsStarted());
  // Straight into the bags counts too.
  gear.LootItemToInventoryOrLoot(Gen::GenerateQuestItem(T::QUEST_BONE_SKULL));
  EXPECT_EQ(skulls.currentProgress, 2);
  EXPECT_TRUE(skulls.IsFinished());
  // Two objects, two updates: the step that finishes the quest is reported like the one before it.
  EXPECT_EQ(updates, (std::vector<Quest*>{&skulls, &skulls}));
  // A finished quest takes no further step, a quest not taken yet none at all.
  gear.AddLoot(Gen::GenerateQuestItem(T::QUEST_BONE_SKULL));
  gear.AddLoot(Gen::GenerateQuestItem(T::QUEST_POWER_CRYSTAL));
  EXPECT_EQ(skulls.currentProgress, 2);
  EXPECT_EQ(crystal.currentProgress, 0);
  EXPECT_EQ(updates.size(), 2u);
  // Taking an object from the loot, or looting something else, is no step.
  crystal.state = QuestState::STARTED;
  // The crystal has been lying in the loot since before its quest was started. Taking it now must
  // not make up for the step, because steps are counted when an object is looted.
  gear.Take(gear.GetLootItemByType(T::QUEST_POWER_CRYSTAL));
  gear.AddLoot(Gen::GenerateMoney(T::MONEY, 5));
  EXPECT_EQ(crystal.currentProgress, 0);
  EXPECT_FALSE(ExitsOpened());

  // Without its component enabled the equipment does not listen.
  gear.SetEnabled(false);
  // The object still enters the loot, but the quest does not move while the component is off.
  // After it is enabled again, the next crystal is the single step the quest needs.
  gear.AddLoot(Gen::GenerateQuestItem(T::QUEST_POWER_CRYSTAL));
  EXPECT_EQ(crystal.currentProgress, 0);
  gear.SetEnabled(true);
  gear.AddLoot(Gen::GenerateQuestItem(T::QUEST_POWER_CRYSTAL));
  EXPECT_TRUE(crystal.IsFinished());
}

TEST_F(QuestObjects, SomeObjectsOpenTheExitsTheChronicleOnlyOnceTheBossIsDown) {
  const struct {
    T item;
    bool opens;
  } objects[] = {
      {T::QUEST_CHRONICLE_PAGE, false}, {T::QUEST_NECRO_SCROLL, false}, {T::QUEST_ORB_EMPTY, false},
      {T::QUEST_CYCLOPS_EYE, true},     {T::QUEST_TEMPLE_MAP, true},    {T::QUEST_CUP_OF_BLOOD, true},
      {T::QUEST_HORN_OF_MINOTAUR, true}, {T::QUEST_DWARVEN_CHRONICLE, true},  // no boss on the level
  };
  // No quest has been added yet, so what opens the exits here is the object alone.
  for (const auto& object : objects) {
    SCOPED_TRACE(ToString(object.item));
    gear.AddLoot(Gen::GenerateQuestItem(object.item));
    EXPECT_EQ(ExitsOpened(), object.opens);
  }
  // Without a quest of its own the object opens the exits all the same; with one it also steps.
  Quest& chronicle = AddQuest(QuestId::QUEST_07_ACT2_DWARVEN_CHRONICLE, QuestState::STARTED, 1);
  EnemyCharacter& boss = scene.stats.AddEnemy("boss", 100, [](EnemyCharacter& enemy, EnemyStats&) {
    enemy.characterType = CharacterType::BOSS;
  });
  gear.AddLoot(Gen::GenerateQuestItem(T::QUEST_DWARVEN_CHRONICLE));
  EXPECT_TRUE(chronicle.IsFinished());
  // The quest step and the exits are decided separately: the chronicle finishes its quest while
  // the boss lives, but the exits stay shut.
  EXPECT_FALSE(ExitsOpened());
  boss.isAlive = false;
  gear.AddLoot(Gen::GenerateQuestItem(T::QUEST_DWARVEN_CHRONICLE));
  // The quest was finished by the previous chronicle and takes no further step. The exits open all
  // the same, now that the boss is no longer alive.
  EXPECT_TRUE(ExitsOpened());
}

std::shared_ptr<CustomEnchantScroll> Scroll(Bonuses values) {
  return std::make_shared<CustomEnchantScroll>(Table(values), CustomRarity::RARE, T::ENCHANT_SCROLL, 100);
}

TEST_F(LootAndShop, EnchantingAWornItemChangesTheHerosStatsAtOnce) {
  using S = RPGStatType;
  struct Case {
    const char* name;
    std::shared_ptr<CustomEquipment> item;
    S stat;
    int bonus;
  } cases[] = {
      {"armour on a helmet", ArmorPiece(CustomSlotType::HELMET, 10, {}), S::Armor, 7},
      {"absorb on a shield", Shield(20, 10, {}), S::Absorb, 9},
      {"maximum damage on a sword", Weapon(CustomSlotType::MAIN_WEAPON, false, 5, 10, 0, {}), S::MaxDamage, 4},
      {"new strength on a ring", Accessory(T::RING, CustomSlotType::RING, {}), S::Strength, 5},
      {"more strength on a ring", Accessory(T::RING, CustomSlotType::RING, {{S::Strength, 3}}), S::Strength, 5},
  };
  const auto value = [&](S stat) -> int {
    // Maximum damage is read from the melee stat; the other stats are looked up by their type.
    if (stat == S::MaxDamage) return static_cast<int>(stats.MaxMeleeDamageStat()->StatValue());
    return static_cast<int>(stats.GetStat<RPGStatModifiable>(stat)->StatValue());
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gear.EquipItem(c.item);
    const int before = value(c.stat);
    const auto scroll = Scroll({{c.stat, c.bonus}});
    gear.AddItemToInventory(scroll);
    // The call returns false although the enchantment takes effect, as the next line shows, so the
    // result must not be read as success.
    EXPECT_FALSE(gear.Enchant(c.item, scroll));
    EXPECT_EQ(value(c.stat), before + c.bonus);
    EXPECT_FALSE(Carries(scroll));
    // A second scroll replaces the first one's share instead of adding to it.
    const auto stronger = Scroll({{c.stat, c.bonus + 2}});
    gear.AddItemToInventory(stronger);
    gear.Enchant(c.item, stronger);
    // For the helmet this is before + 9. Adding the second scroll on top of the first would give
    // before + 16.
    EXPECT_EQ(value(c.stat), before + c.bonus + 2);
    // The first scroll is no longer in the bags and is passed in directly. Going back from 9 to 7
    // shows that a weaker scroll also replaces a stronger one.
    gear.Enchant(c.item, scroll);
    EXPECT_EQ(value(c.stat), before + c.bonus);
    // A disenchant gives the scroll back and the stat its old value.
    const auto disenchant = std::make_shared<CustomDisenchantScroll>(0);
    gear.AddItemToInventory(disenchant);
    // The scroll returned is the one applied last, and the disenchant scroll is used up in
    // exchange.
    EXPECT_EQ(gear.Disenchant(c.item, disenchant), scroll);
    EXPECT_EQ(value(c.stat), before);
    EXPECT_TRUE(Carries(scroll));
    EXPECT_FALSE(Carries(disenchant));
    // The scroll is removed and the item taken off before the next case, since two of the cases
    // use the same ring slot and the same stat.
    gear.RemoveItemFromInventory(scroll);
    gear.UnequipItem(c.item->slotType);
  }
}

TEST_F(LootAndShop, EnchantingACarriedItemTouchesNoStat) {
  const auto ring = Accessory(T::RING, CustomSlotType::RING, {});
  gear.AddItemToInventory(ring);
  const int strength = stats.StrengthStat()->Value();
  const auto scroll = Scroll({{RPGStatType::Strength, 5}});
  gear.Enchant(ring, scroll);
  // The enchantment is kept on the item while the hero's strength stays as it was. Equipping the
  // ring afterwards has to bring the full 5, neither nothing nor twice the amount.
  EXPECT_EQ(ring->strengthBonus, 5);
  EXPECT_EQ(stats.StrengthStat()->Value(), strength);
  gear.EquipItem(ring);
  EXPECT_EQ(stats.StrengthStat()->Value(), strength + 5);
}

TEST_F(LootAndShop, TheShopsChangeOnceADay) {
  const std::int64_t now = engine::DateTime::UtcNow().Ticks();
  EXPECT_TRUE(PlayerEquipment::IsShopDayOver());  // never stamped
  // The limit itself does not count as over: a stamp exactly one day before now is still the same
  // shop day, and one tick older ends it.
  GamePrefs::SaveLong(GamePrefKey::LAST_GENERATE_NEW_ITEMS_TIME, now - engine::TimeSpan::TicksPerDay);
  EXPECT_FALSE(PlayerEquipment::IsShopDayOver());
  GamePrefs::SaveLong(GamePrefKey::LAST_GENERATE_NEW_ITEMS_TIME, now - engine::TimeSpan::TicksPerDay - 1);
  EXPECT_TRUE(PlayerEquipment::IsShopDayOver());

  gear.GenerateNewShopItems(false);
  // Generating the shops writes the stamp, which until here was more than a day old.
  EXPECT_FALSE(PlayerEquipment::IsShopDayOver());
  for (CustomSellingItemType category : kShopCategories) {
    EXPECT_FALSE(gear.GetShopItems(category).empty());
    // There is one seed for each item offered, so the two lists have to be changed together.
    EXPECT_EQ(gear.GetShopItemSeeds(category).size(), gear.GetShopItems(category).size());
  }
}

TEST_F(LootAndShop, AShopTabShowsOneAnkhAndTheElixirOffersFirstOrLast) {
  using C = CustomSellingItemType;
  const Item scroll = Gen::GenerateEnchantScroll(CustomRarity::RARE);
  const Item ankh1 = Gen::GenerateAnkhOfResurrection(), ankh2 = Gen::GenerateAnkhOfResurrection();
  // Two ankhs are in stock, but the tab may show only the first. It leads the list while no reload
  // has been bought and moves to the end once the count is 1.
  gear.scrollsOrOther = {ankh1, scroll, ankh2};
  InAppPurchaseManager::Instance().SetCurrentGemCount(2000);
  EXPECT_EQ(gear.GetShopDisplayItems(C::SCROLLS_OTHER, false), (std::vector<Item>{ankh1, scroll}));
  gear.reloadShopItemCount = 1;
  EXPECT_EQ(gear.GetShopDisplayItems(C::SCROLLS_OTHER, false), (std::vector<Item>{scroll, ankh1}));
  // An ankh lying in the loot is enough to hide the offer, even before the hero takes it.
  gear.AddLoot(Gen::GenerateAnkhOfResurrection());
  EXPECT_EQ(gear.GetShopDisplayItems(C::SCROLLS_OTHER, false), std::vector<Item>{scroll});

  const Item amulet = Accessory(T::AMULET, CustomSlotType::AMULET, {});
  gear.shopAccessoryOrPotions = {amulet};
  gear.reloadShopItemCount = 0;
  // Both conditions have to hold for the elixirs to lead: level 90 and 5000000 gold. At level 89
  // they are absent whatever the purse; at level 90 with one gold less they are still offered, but
  // behind the amulet.
  gear.money = 5000000;
  scene.SetLevel(89);
  EXPECT_EQ(gear.GetShopDisplayItems(C::ACCESSORY_OR_POTION_ITEM, false), std::vector<Item>{amulet});
  scene.SetLevel(90);
  // The elixirs are not in the shop's stock, so the test has no pointers to compare with and
  // checks the types instead.
  const auto types = [](const std::vector<Item>& items) {
    std::vector<T> result;
    for (const Item& item : items) result.push_back(item->itemType);
    return result;
  };
  EXPECT_EQ(types(gear.GetShopDisplayItems(C::ACCESSORY_OR_POTION_ITEM, false)),
            (std::vector<T>{T::ELIXIR_OF_STRENGTH, T::ELIXIR_OF_DEXTERITY, T::ELIXIR_OF_VITALITY, T::ELIXIR_OF_INTELLIGENCE,
                            T::AMULET}));
  gear.money = 4999999;
  EXPECT_EQ(types(gear.GetShopDisplayItems(C::ACCESSORY_OR_POTION_ITEM, false)).front(), T::AMULET);
  EXPECT_EQ(gear.GetShopDisplayItems(C::ACCESSORY_OR_POTION_ITEM, true), std::vector<Item>{amulet});
  // Building the display must not add to the stock: the elixirs appear only in the returned list.
  EXPECT_EQ(gear.shopAccessoryOrPotions, std::vector<Item>{amulet});
}

// A bag enchanted with the effect, worn in the position.
std::shared_ptr<CustomBag> DoubleMoneyBag() {
  auto bag = Bag(4, {});
  auto scroll = Gen::GenerateEnchantScroll(CustomRarity::UNIQUE, CustomItemEffect::DOUBLE_MONEY_CHANCE);
  // The scroll is applied to the bag directly, without the hero's equipment. Each call builds a
  // new bag, so the positions below never share one.
  scroll->EnchantItem(*bag);
  return bag;
}

TEST_F(LootAndShop, ThreeWornBagsUseUpTheDoubleMoneyEffect) {
  using E = CustomItemEffect;
  const auto has = [](const std::vector<E>& effects, E e) {
    return std::find(effects.begin(), effects.end(), e) != effects.end();
  };
  EXPECT_FALSE(gear.TestDoubleMoneyChance());  // no bag, no roll
  gear.EquipBag(DoubleMoneyBag(), 1);
  gear.EquipBag(DoubleMoneyBag(), 2);
  EXPECT_FALSE(has(gear.GetForbiddenItemEffects(), E::DOUBLE_MONEY_CHANCE));
  EXPECT_TRUE(has(gear.GetAvailableItemEffects(), E::DOUBLE_MONEY_CHANCE));
  // Two worn bags roll 50 percent.
  int doubled = 0;
  // The fixed seed makes the thousand rolls repeatable. At 50 percent the spread is sqrt(1000 *
  // 0.25), about 16, so the 60 allowed is nearly four times that.
  test::SeedAll(7);
  for (int i = 0; i < 1000; ++i) doubled += gear.TestDoubleMoneyChance();
  EXPECT_NEAR(doubled, 500, 60);
  // An enchanted bag carried in the bags counts like any other item.
  const auto carried = DoubleMoneyBag();
  gear.AddItemToInventory(carried);
  // Two worn bags and a carried one make three, which is where the effect stops being offered. The
  // carried one is removed again so that the last bag, worn in position 3, reaches the limit on
  // its own.
  EXPECT_TRUE(has(gear.GetForbiddenItemEffects(), E::DOUBLE_MONEY_CHANCE));
  gear.RemoveItemFromInventory(carried);
  gear.EquipBag(DoubleMoneyBag(), 3);
  EXPECT_TRUE(has(gear.GetForbiddenItemEffects(), E::DOUBLE_MONEY_CHANCE));
  EXPECT_FALSE(has(gear.GetAvailableItemEffects(), E::DOUBLE_MONEY_CHANCE));
}

}  // namespace
}  // namespace game
