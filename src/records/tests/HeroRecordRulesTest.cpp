// The rules of the transfer between the newest record and the hero, one at a time, on the stat
// scene's Warden with the item manager (no floor is built).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/WardenCharacter.h"
#include "dungeon/LevelManager.h"
#include "foundation/CustomPlatformUtils.h"
#include "items/CustomEquipment.h"
#include "items/CustomItemGenerator.h"
#include "items/tests/LootTestScene.h"
#include "records/PlayerData_24.h"
#include "stats/RPGConst.h"

namespace game {
namespace {

using Scene = test::LootScene<WardenCharacter>;

// The bonuses are default-constructed, which is what leaves the scroll without effect; the rarity
// is the one thing callers vary, and it decides whether the scroll has a price in gems.
std::shared_ptr<CustomEnchantScroll> Scroll(CustomRarity rarity) {
  return std::make_shared<CustomEnchantScroll>(ItemBonuses{}, rarity, CustomItemType::ENCHANT_SCROLL, 50);
}

// A record of the hero as the running build saved it, with every shop list present.
PlayerData_24 Saved() {
  // The fill takes no hero as argument and reads the live one, so a scene must already stand when
  // this is called. The record comes back by value: tests can edit it freely before restoring it.
  PlayerData_24 record;
  record.SavePlayerToData();
  return record;
}

TEST(HeroRecordRules, TheFillStampsTheVersionAndTheBuildAndKeepsTheHerosOwnValues) {
  Scene scene;
  // Level 25 lies between the levels that open the second and the third bag, so the fill has to
  // answer differently for the two.
  scene.SetLevel(25);
  scene.hero.hardcore = true;
  scene.hero.enemyPowerLevelIndex = 0;
  PlayerData_24 fresh;
  // A marker the fill must overwrite with the running build's number.
  fresh.appVersion = 7;
  fresh.SavePlayerToData();
  EXPECT_EQ(fresh.dataVersion, 24);
  EXPECT_EQ(fresh.appVersion, CustomPlatformUtils::GetGameBuildNumberVersion());
  EXPECT_EQ(fresh.enemyPowerLevelIndex, 2);  // a hardcore hero never plays below the default
  // The raise from 0 to 2 goes into the record alone; the live hero keeps its own index, just as
  // its gear keeps its locked bag below.
  EXPECT_EQ(scene.hero.enemyPowerLevelIndex, 0);
  EXPECT_TRUE(fresh.bag1Unlocked && fresh.bag2Unlocked);  // by level
  EXPECT_FALSE(fresh.bag3Unlocked);
  EXPECT_FALSE(scene.Gear().bag2Unlocked);
  EXPECT_FALSE(fresh.helmetSeed.has_value());  // empty slot, empty bag position
  EXPECT_FALSE(fresh.bag1Seed.has_value());
  ASSERT_TRUE(fresh.lootedItemsSeeds.has_value());
  EXPECT_TRUE(fresh.lootedItemsSeeds->empty());

  PlayerData_24 older;
  // A data version set beforehand survives the fill, unlike the build number. With hardcore off,
  // index 0 is also saved unchanged.
  older.dataVersion = 23;
  scene.hero.hardcore = false;
  older.SavePlayerToData();
  EXPECT_EQ(older.dataVersion, 23);
  EXPECT_EQ(older.enemyPowerLevelIndex, 0);
}

TEST(HeroRecordRules, OnlyAnAbsentShopListIsStockedBeforeTheFill) {
  Scene scene;
  scene.Gear().GenerateNewShopItems(false);
  const std::vector<std::string> armor = scene.Gear().GetShopItemSeeds(CustomSellingItemType::ARMOR_ITEM);
  PlayerData_24 present;  // the constructor's empty lists count as present
  present.SavePlayerToData();
  EXPECT_EQ(present.shopArmorSeeds, armor);
  PlayerData_24 absent;
  // Absent is not the same as empty: the reset leaves the optional without a value, and that is
  // what triggers new stock.
  absent.shopArmorSeeds.reset();
  absent.SavePlayerToData();
  ASSERT_TRUE(absent.shopArmorSeeds.has_value());
  EXPECT_NE(*absent.shopArmorSeeds, armor);
  // The new stock goes into the live shop as well as the record, so the two still agree after the
  // fill.
  EXPECT_EQ(*absent.shopArmorSeeds, scene.Gear().GetShopItemSeeds(CustomSellingItemType::ARMOR_ITEM));
}

TEST(HeroRecordRules, AHeroWithoutStatsSavesOnlyItsIdentityAndPlace) {
  // The runtime is put together by hand because the scene's hero has stats, and this case needs a
  // character without them.
  engine::Runtime rt;
  engine::LogCapture log;
  rt.CreateObject("CharacterManager").AddComponent<CharacterManager>();
  engine::SceneObject& object = rt.CreateObject("Bare");
  object.SetTag("Player");
  PlayerCharacter& bare = object.AddComponent<PlayerCharacter>();
  bare.name = "Bare";
  bare.charKills = 9;
  PlayerData_24 record;
  // A marker for the early exit: 17 must survive because the fill never reaches the stats. The
  // hero's 9 kills likewise never arrive, so the record's count stays 0.
  record.strength = 17;
  record.SavePlayerToData();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SavePlayerToData - EXIT BECAUSE OF NULL"));
  EXPECT_EQ(record.playerName, "Bare");
  EXPECT_EQ(record.dataVersion, 24);
  EXPECT_EQ(record.strength, 17);
  EXPECT_EQ(record.charKills, 0);
  EXPECT_EQ(record.appVersion, 0);
}

TEST(HeroRecordRules, TheRestoreRaisesHardcorePowerAndUnlocksBagsByLevel) {
  // One restore each: what the record says, then what the hero and its bags must show. wantIndex2
  // stands for index 2 when true and index 1 when false.
  struct Row {
    bool hardcore;
    int index, level;
    bool unlocked, wantIndex2, want1, want2, want3;
  };
  // A bag is open if the record says so or the level allows it. Level 40 opens all three despite
  // locked flags, level 9 keeps them open only through the saved flags, and level 9 without flags
  // opens none. Index 1 rises to 2 only in the hardcore row.
  for (const Row row : {Row{true, 1, 40, false, true, true, true, true}, Row{false, 1, 9, true, false, true, true, true},
                        Row{false, 1, 9, false, false, false, false, false}}) {
    Scene scene;
    PlayerData_24 record = Saved();
    record.hardcore = row.hardcore;
    record.enemyPowerLevelIndex = row.index;
    record.currentLevel = row.level;
    record.bag1Unlocked = record.bag2Unlocked = record.bag3Unlocked = row.unlocked;
    record.LoadPlayerFromData();
    EXPECT_EQ(scene.hero.enemyPowerLevelIndex, row.wantIndex2 ? 2 : 1);
    EXPECT_EQ(scene.Gear().bag1Unlocked, row.want1);
    EXPECT_EQ(scene.Gear().bag2Unlocked, row.want2);
    EXPECT_EQ(scene.Gear().bag3Unlocked, row.want3);
  }
}

TEST(HeroRecordRules, TheRestorePutsItemsOnSilentlyAndFillsTheVitals) {
  Scene scene;
  scene.SetLevel(12);
  scene.Gear().EquipItem(CustomItemGenerator::GenerateSword(CustomRarity::EPIC));
  scene.Gear().EquipItem(CustomItemGenerator::GenerateRing(CustomRarity::RARE));
  PlayerData_24 record = Saved();
  record.helmetSeed = "";  // present but empty: no item
  // Both pieces come off after the record was taken, so whatever is worn at the end can only have
  // come from the restore.
  scene.Gear().UnequipItem(CustomSlotType::MAIN_WEAPON);
  scene.Gear().UnequipItem(CustomSlotType::RING);
  int events = 0;
  // Subscribed after the equipping and unequipping above, so the count covers the restore alone.
  scene.Gear().OnEquipChange += [&](PlayerEquipment*, const EquipChangeEventArgs&) { ++events; };
  // Health is dropped to 1 first; otherwise full health at the end would prove nothing.
  scene.hero.Stats()->HealthStat()->SetStatCurrentValue(1);
  record.LoadPlayerFromData();
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(scene.Gear().suppressEquipChangeNotifications);
  ASSERT_NE(scene.Gear().mainWeapon, nullptr);
  EXPECT_EQ(scene.Gear().mainWeapon->GetSeed(), *record.mainWeaponSeed);
  EXPECT_NE(scene.Gear().ring, nullptr);
  EXPECT_EQ(scene.Gear().helmet, nullptr);
  EXPECT_TRUE(scene.hero.Stats()->IsAtFullHealth());
}

// The last dungeon location follows the live level manager when it has none and the hero is not
// in the city; otherwise the record's.
TEST(HeroRecordRules, TheLastDungeonLocationIsAdoptedOnlyOutsideTheCity) {
  struct Row {
    CustomLocation live, current, want;
  };
  // The record says DUNGEON in every row. With no live value, the boss floor is adopted in the
  // first row, while the city in the second falls back to the record. In the third the live value
  // is already set, and the record's DUNGEON replaces it.
  for (const Row row : {Row{CustomLocation::NONE, CustomLocation::DUNGEON_BOSS, CustomLocation::DUNGEON_BOSS},
                        Row{CustomLocation::NONE, CustomLocation::CITY, CustomLocation::DUNGEON},
                        Row{CustomLocation::DUNGEON_BOSS, CustomLocation::DUNGEON_BOSS, CustomLocation::DUNGEON}}) {
    Scene scene;
    LevelManager& levels = scene.stats.rt.CreateObject("LevelManager").AddComponent<LevelManager>();
    PlayerData_24 record = Saved();
    record.lastDungeonLocation = CustomLocation::DUNGEON;
    levels.lastDungeonLocation = row.live;
    levels.currentLocation = row.current;
    LevelManager::Instance();
    record.LoadPlayerFromData();
    EXPECT_EQ(levels.lastDungeonLocation, row.want);
  }
}

// An effect-less scroll is paid out in gems from the bags (not from an older copy of the
// character, and not when it is worth nothing) and simply left out of the shop.
TEST(HeroRecordRules, EffectlessScrollsLeaveTheBagsForGemsAndTheShopForNothing) {
  struct Row {
    CustomRarity rarity;
    bool stale;
    bool paid;
  };
  for (const Row row : {Row{CustomRarity::EPIC, false, true}, Row{CustomRarity::EPIC, true, false},
                        Row{CustomRarity::NONE, false, false}}) {
    Scene scene;
    PlayerData_24 record = Saved();
    const auto scroll = Scroll(row.rarity);
    const auto kept = CustomItemGenerator::GenerateAxe(CustomRarity::RARE);
    // The axe shows that only the scroll is taken out. The same scroll also stands in the shop
    // list, so exactly one payment means the shop's copy earned nothing.
    record.inventoryItemsSeeds = std::vector<std::string>{scroll->GetSeed(), kept->GetSeed()};
    record.shopScrollsOrOtherSeeds = std::vector<std::string>{scroll->GetSeed()};
    // Has to be set before the restore, which decides on the payment; the scroll leaves the bags
    // either way.
    scene.data.staleSaveNoticePending = row.stale;
    record.LoadPlayerFromData();
    ASSERT_EQ(scene.Gear().inventoryItems.size(), 1u);
    EXPECT_EQ(scene.Gear().inventoryItems[0]->GetSeed(), kept->GetSeed());
    EXPECT_TRUE(scene.Gear().GetShopItems(CustomSellingItemType::SCROLLS_OTHER).empty());
    const auto& adds = scene.purchases.gemAdds();
    if (row.paid) {
      ASSERT_EQ(adds.size(), 1u);
      EXPECT_EQ(adds[0].gems, RPGConst::GetGemItemPrice(scroll.get()));
      EXPECT_EQ(adds[0].purpose, GemPurpose::PLAY);
    } else {
      EXPECT_TRUE(adds.empty());
    }
  }
}

// Only the scrolls-and-other list is missing: only that shop is stocked anew.
TEST(HeroRecordRules, AMissingShopListIsStockedAloneForTheRunningBuild) {
  Scene scene;
  scene.items.disenchantScroll = std::make_shared<ItemIconModel>();  // the shop may offer one
  scene.Gear().GenerateNewShopItems(false);
  PlayerData_24 record = Saved();
  // Must follow the fill, which would itself stock an absent list and leave nothing missing for
  // the restore.
  record.shopScrollsOrOtherSeeds.reset();
  const auto weapons = record.shopWeaponOrShieldSeeds;
  // Emptying the live weapon shop makes sure that its stock after the restore was read from the
  // record and not simply left standing.
  scene.Gear().GetShopItems(CustomSellingItemType::WEAPON_OR_SHIELD_ITEM).clear();
  record.LoadPlayerFromData();
  EXPECT_EQ(scene.Gear().GetShopItemSeeds(CustomSellingItemType::WEAPON_OR_SHIELD_ITEM), *weapons);
  // The restore also writes the new stock back into the record it was called on, so the list is
  // present again and matches the shop.
  ASSERT_TRUE(record.shopScrollsOrOtherSeeds.has_value());
  EXPECT_EQ(scene.Gear().GetShopItemSeeds(CustomSellingItemType::SCROLLS_OTHER), *record.shopScrollsOrOtherSeeds);
}

}  // namespace
}  // namespace game
