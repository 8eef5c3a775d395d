// The hero through its save file and back, the way the game runs: a booted game plays a new
// character into the city, dresses and loads it fully, saves, and a new runtime on the same data
// folder loads the character again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/PlayerSkills.h"
#include "engine/Engine.h"
#include "engine/services/JsonDiff.h"
#include "foundation/CustomPlatformUtils.h"
#include "items/CustomEquipment.h"
#include "items/CustomItemGenerator.h"
#include "items/CustomPotion.h"
#include "items/PlayerEquipment.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "records/PlayerData_24.h"
#include "session/CustomSceneManager.h"
#include "session/GameBoot.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/GamePrefs.h"
#include "session/HeadlessSession.h"
#include "session/ManagerLookup.h"
#include "session/SaveIoWorker.h"
#include "session/tests/SaveTestWorld.h"
#include "session/tests/SessionScratch.h"
#include "stats/PlayerStats.h"
#include "stats/RPGConst.h"
#include "types/CustomScene.h"
#include "types/GamePrefKey.h"

namespace game {
namespace {

constexpr float kDelta = 0.02f;
const std::string kName = "Keeper";

// One run of the game on a data folder; leaving it without a quit is the game being killed.
struct GameRun {
  engine::Runtime rt;
  explicit GameRun(const std::string& path) : rt(save_test::OptionsFor(path)) {
    BootGame(rt);
    rt.StepFrames(3, kDelta);
  }
  void StepUntil(const std::function<bool()>& done, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames && !done(); ++i) rt.Step(kDelta);
  }
  static bool Playing() { return GameManager::IsInstanceSet() && GameManager::Instance().levelLoaded; }
  static PlayerCharacter* Hero() { return Playing() ? CharacterManager::GetPlayerCharacter() : nullptr; }

  // A new Warden through the tutorial floor into the city.
  PlayerCharacter* NewHeroInTheCity() {
    if (SelectNewCharacter(GameData::Instance(), kName, CharacterClass::WARDEN, false)) return nullptr;
    CustomSceneManager::LoadScene(CustomScene::GAME_MAIN);
    StepUntil(Playing);
    if (!Playing()) return nullptr;
    GameManager::Instance().CompleteLevel();
    StepUntil([] { return !GameManager::IsInstanceSet(); });
    CustomSceneManager::LoadScene(CustomScene::GAME_MAIN);
    StepUntil(Playing);
    return Hero();
  }
  // The character chosen on the load-game screen; play starts where its save says.
  PlayerCharacter* LoadHero() {
    GameData& data = GameData::Instance();
    data.loadedCharacterName = kName;
    data.loadCharacterClass = CharacterClass::WARDEN;
    data.playerDataLoadingNeeded = true;
    CustomSceneManager::LoadScene(CustomScene::GAME_MAIN);
    StepUntil(Playing);
    return Hero();
  }
  static void Save() {
    GameManager::Instance().SavePlayerToSaveGame(false, false, SaveReason::LOAD_MAIN_MENU);
    ASSERT_TRUE(SaveIoWorker::Flush(30000));
  }
};

// What the hero would save now into the current record, without the play time (it runs on) and
// the quests' reward items (the quest log rolls those of quests not yet given anew on a load).
std::string Snapshot() {
  PlayerData_24 record = static_cast<const PlayerData_24&>(*GameData::Instance().GetCurrentPlayerData());
  record.SavePlayerToData();
  record.charTimePlayedInSeconds = 0;
  record.questRewardItemSeeds.reset();
  return record.ToJson(true);
}

std::shared_ptr<CustomEnchantScroll> EffectlessScroll() {
  return std::make_shared<CustomEnchantScroll>(ItemBonuses{}, CustomRarity::EPIC, CustomItemType::ENCHANT_SCROLL, 50);
}

// Worn in all twelve slots, three bags, carried and looted items, stats, elixirs and a skill.
void DressFully(PlayerCharacter& hero) {
  PlayerStats& stats = *hero.Stats();
  for (int level = stats.CurrentLevel(); level < 41; ++level) stats.LevelUp();
  stats.pointsToSpent = 7;
  stats.StrengthStat()->SetRealBaseValue(33);
  stats.VitalityStat()->SetRealBaseValue(21);
  stats.SetPermanentStatElixirBonuses(3, 2, 5, 1);
  CustomSkill* skill = hero.skills->BlockSkill(1, 2)->Get();
  skill->unlocked = true;
  skill->rank = 4;
  skill->SetSlot(2);
  hero.skills->pointsToSpent = 5;

  PlayerEquipment& gear = *hero.equipment;
  const CustomRarity r = CustomRarity::EPIC;
  const CustomArmorType heavy = CustomArmorType::HEAVY;
  gear.EquipItem(CustomItemGenerator::GenerateBow(r), CustomSlotType::RANGED_WEAPON);
  gear.EquipItem(CustomItemGenerator::GenerateHelmet(r, heavy), CustomSlotType::HELMET);
  gear.EquipItem(CustomItemGenerator::GenerateAmulet(r), CustomSlotType::AMULET);
  gear.EquipItem(CustomItemGenerator::GenerateSword(r), CustomSlotType::MAIN_WEAPON);
  gear.EquipItem(CustomItemGenerator::GenerateChest(r, heavy), CustomSlotType::ARMOR);
  gear.EquipItem(CustomItemGenerator::GenerateShield(r), CustomSlotType::OFFHAND);
  gear.EquipItem(CustomItemGenerator::GenerateGloves(r, heavy), CustomSlotType::GLOVES);
  gear.EquipItem(CustomItemGenerator::GenerateBoots(r, heavy), CustomSlotType::BOOTS);
  gear.EquipItem(CustomItemGenerator::GenerateBelt(r, heavy), CustomSlotType::BELT);
  gear.EquipItem(CustomItemGenerator::GenerateRing(r), CustomSlotType::RING);
  gear.EquipItem(CustomItemGenerator::GeneratePotion(r), CustomSlotType::POTION);
  gear.EquipItem(CustomItemGenerator::GenerateShoulders(r, heavy), CustomSlotType::SHOULDERS);
  gear.bag1Unlocked = gear.bag2Unlocked = gear.bag3Unlocked = true;
  for (int position = 1; position <= 3; ++position) gear.EquipBag(CustomItemGenerator::GenerateBag(r), position);
  for (int i = 0; i < 4; ++i) gear.AddItemToInventory(CustomItemGenerator::GenerateAxe(CustomRarity::RARE));
  gear.AddLoot(CustomItemGenerator::GenerateRing(CustomRarity::RARE));
  gear.money = 123456;
  gear.reloadShopItemCount = 2;
  CharacterManager::Instance().enemyLevels[7] = 12;
  CharacterManager::Instance().enemyLevels[199] = 40;
  hero.charKills = 321;
  hero.hardcore = false;
}

TEST(HeroTransfer, AFullyEquippedHeroComesBackIdenticalFromItsSaveFile) {
  session_test::Scratch scratch;
  std::string saved;
  std::int32_t maxHealth = 0, strength = 0, armor = 0;
  std::size_t carried = 0;
  {
    GameRun first(scratch.path());
    PlayerCharacter* hero = first.NewHeroInTheCity();
    ASSERT_TRUE(hero && hero->Stats() && hero->equipment && hero->skills);
    DressFully(*hero);
    ASSERT_EQ(hero->equipment->WornItems().size(), 12u);
    GameRun::Save();
    saved = Snapshot();
    maxHealth = hero->Stats()->MaxHealth();
    strength = hero->Stats()->StrengthStat()->Value();
    armor = hero->Stats()->ArmorStat()->Value();
    carried = hero->equipment->inventoryItems.size();  // the axes and the first boots and gloves
  }
  GameRun second(scratch.path());
  PlayerCharacter* hero = second.LoadHero();
  ASSERT_TRUE(hero && hero->Stats() && hero->equipment);
  EXPECT_EQ(engine::JsonDiff(saved, Snapshot()), "");
  EXPECT_EQ(hero->equipment->WornItems().size(), 12u);
  EXPECT_EQ(hero->Stats()->MaxHealth(), maxHealth);
  EXPECT_EQ(hero->Stats()->StrengthStat()->Value(), strength);
  EXPECT_EQ(hero->Stats()->ArmorStat()->Value(), armor);
  EXPECT_EQ(hero->Stats()->CurrentHealth(), maxHealth);
  EXPECT_EQ(hero->Stats()->PermanentVitalityElixirBonus(), 5);
  EXPECT_EQ(CharacterManager::Instance().enemyLevels[199], 40);
  EXPECT_EQ(hero->equipment->inventoryItems.size(), carried);
  EXPECT_EQ(hero->equipment->lootedItems.size(), 1u);
}

// The record restored onto the hero that wears it, with full bags: what the hero wore (items and
// bags) is taken off, not carried on, so nothing passes through the loot (nor its badge) on the
// way, and the hero is as saved.
TEST(HeroTransfer, ARestoreOntoTheDressedHeroPassesNothingThroughTheLoot) {
  session_test::Scratch scratch;
  GameRun run(scratch.path());
  PlayerCharacter* hero = run.NewHeroInTheCity();
  ASSERT_TRUE(hero && hero->equipment);
  DressFully(*hero);
  PlayerEquipment& gear = *hero->equipment;
  for (int i = 0; i < 200 && gear.HasEmptyInventorySlot(); ++i)
    gear.AddItemToInventory(CustomItemGenerator::GenerateAxe(CustomRarity::RARE));
  ASSERT_FALSE(gear.HasEmptyInventorySlot());
  const std::string before = Snapshot();
  PlayerData_24 record = static_cast<const PlayerData_24&>(*GameData::Instance().GetCurrentPlayerData());
  record.SavePlayerToData();
  int lootChanges = 0;
  const int owner = 0;
  gear.OnLootedItemsChange.Add([&lootChanges](PlayerEquipment*, const ItemDropEventArgs*) { ++lootChanges; }, &owner);
  record.LoadPlayerFromData();
  gear.OnLootedItemsChange.RemoveOwner(&owner);
  EXPECT_EQ(lootChanges, 0);
  EXPECT_EQ(engine::JsonDiff(before, Snapshot()), "");
  EXPECT_EQ(gear.WornItems().size(), 12u);
  EXPECT_EQ(gear.lootedItems.size(), 1u);
}

// A save of another build brings new stock in all four shops, for the restored level; the rest of
// the hero is as saved.
TEST(HeroTransfer, ASaveOfAnotherBuildRestocksTheShops) {
  session_test::Scratch scratch;
  PlayerData_24 before;
  {
    GameRun first(scratch.path());
    PlayerCharacter* hero = first.NewHeroInTheCity();
    ASSERT_TRUE(hero && hero->equipment);
    DressFully(*hero);
    GameRun::Save();
    before.SavePlayerToData();
  }
  GameRun second(scratch.path());
  // The file as the older build wrote it.
  {
    GameData& data = GameData::Instance();
    std::shared_ptr<IPlayerData> stored = data.LoadPlayerData(kName, false);
    ASSERT_TRUE(stored);
    auto& record = static_cast<PlayerData_24&>(*stored);
    record.appVersion = 100001;
    data.SavePlayerData(stored, false, false, SaveReason::LOAD_MAIN_MENU);
    ASSERT_TRUE(SaveIoWorker::Flush(30000));
  }
  PlayerCharacter* hero = second.LoadHero();
  ASSERT_TRUE(hero && hero->equipment);
  PlayerData_24 after;
  after.SavePlayerToData();
  EXPECT_NE(after.shopWeaponOrShieldSeeds, before.shopWeaponOrShieldSeeds);
  EXPECT_NE(after.shopArmorSeeds, before.shopArmorSeeds);
  EXPECT_NE(after.shopAccessoryOrPotionSeeds, before.shopAccessoryOrPotionSeeds);
  EXPECT_EQ(after.inventoryItemsSeeds, before.inventoryItemsSeeds);
  EXPECT_EQ(after.helmetSeed, before.helmetSeed);
  EXPECT_EQ(after.appVersion, CustomPlatformUtils::GetGameBuildNumberVersion());
}

// An effect-less scroll in the bags is paid out in gems once: the game killed right after the load
// that paid it finds no scroll and pays nothing on the next load.
TEST(HeroTransfer, AnEffectlessScrollIsPaidOnceAlsoWhenTheGameIsKilledAfterThePayment) {
  session_test::Scratch scratch;
  {
    GameRun first(scratch.path());
    PlayerCharacter* hero = first.NewHeroInTheCity();
    ASSERT_TRUE(hero && hero->equipment);
    hero->equipment->AddItemToInventory(EffectlessScroll());
    GameRun::Save();
  }
  const std::int32_t price = RPGConst::GetGemItemPrice(EffectlessScroll().get());
  ASSERT_GE(price, 1);
  {
    GameRun second(scratch.path());
    PlayerCharacter* hero = second.LoadHero();
    ASSERT_TRUE(hero && hero->equipment);
    EXPECT_TRUE(hero->equipment->inventoryItems.empty());
    InAppPurchaseManager* wallet = FindManager<InAppPurchaseManager>();
    ASSERT_TRUE(wallet);
    ASSERT_EQ(wallet->gemAdds().size(), 1u);
    EXPECT_EQ(wallet->gemAdds()[0].gems, price);
    EXPECT_TRUE(wallet->gemAdds()[0].cloudSaveOnly);
  }  // killed: no quit, no further save
  GameRun third(scratch.path());
  PlayerCharacter* hero = third.LoadHero();
  ASSERT_TRUE(hero && hero->equipment);
  EXPECT_TRUE(hero->equipment->inventoryItems.empty());
  InAppPurchaseManager* wallet = FindManager<InAppPurchaseManager>();
  ASSERT_TRUE(wallet);
  EXPECT_TRUE(wallet->gemAdds().empty()) << "the scroll was paid again";
}

// One item of every kind the game makes: equipment of every type and weight, a potion and a bag,
// the enchant scrolls (a plain one and one of every effect), the disenchant scroll, the ankh, the
// four elixirs, every quest object and every key.
std::vector<PlayerEquipment::ItemPtr> OneOfEveryKind() {
  using Gen = CustomItemGenerator;
  using T = CustomItemType;
  const CustomRarity r = CustomRarity::RARE;
  std::vector<PlayerEquipment::ItemPtr> items = {
      Gen::GenerateSword(r),  Gen::GenerateAxe(r),    Gen::GenerateMace(r),   Gen::GenerateTwoHandedSword(r),
      Gen::GenerateTwoHandedHammer(r), Gen::GenerateTwoHandedAxe(r), Gen::GenerateBow(r), Gen::GenerateWand(r),
      Gen::GenerateShield(r), Gen::GenerateBook(r),   Gen::GenerateAmulet(r), Gen::GenerateRing(r),
      Gen::GeneratePotion(r), Gen::GenerateBag(r),    Gen::GenerateEnchantScroll(r), Gen::GenerateDisenchantScroll(),
      Gen::GenerateAnkhOfResurrection()};
  for (CustomArmorType weight : {CustomArmorType::LIGHT, CustomArmorType::MEDIUM, CustomArmorType::HEAVY})
    for (auto make : {&Gen::GenerateHelmet, &Gen::GenerateChest, &Gen::GenerateGloves, &Gen::GenerateBelt,
                      &Gen::GenerateBoots, &Gen::GenerateShoulders})
      items.push_back(make(r, weight, nullptr));
  for (const auto& scroll : Gen::GenerateAllRandomUniqueScrolls()) items.push_back(scroll);
  for (CustomItemType elixir : CustomPermanentStatElixir::AllElixirTypes())
    items.push_back(CustomPermanentStatElixir::CreateShopOffer(elixir));
  for (T quest : {T::QUEST_CHRONICLE_PAGE, T::QUEST_DWARVEN_CHRONICLE, T::QUEST_POWER_CRYSTAL, T::QUEST_BONE_SKULL,
                  T::QUEST_ORB_EMPTY, T::QUEST_ORB_LIVING_FLAME, T::QUEST_NECRO_SCROLL, T::QUEST_DRAGON_HEART,
                  T::QUEST_MOLTEN_CORE, T::QUEST_STONE_SHARD, T::QUEST_CYCLOPS_EYE, T::QUEST_CYCLOPS_EYE_CAPSULE,
                  T::QUEST_TEMPLE_MAP, T::QUEST_CUP_OF_BLOOD, T::QUEST_HORN_OF_MINOTAUR, T::QUEST_BLOOD_TALISMAN})
    items.push_back(Gen::GenerateQuestItem(quest));
  for (T key : {T::KEY_EXIT, T::KEY_GOLD, T::KEY_SILVER, T::KEY_BRONZE}) items.push_back(Gen::GenerateKey(key));
  return items;
}

std::vector<std::string> Seeds(const PlayerData_24::TextList& list) { return list.value_or(std::vector<std::string>{}); }

// Two lists of save strings alike, each difference named by its position.
void ExpectSameSeeds(const std::vector<std::string>& after, const std::vector<std::string>& before, const char* list) {
  EXPECT_EQ(after.size(), before.size()) << list;
  for (std::size_t i = 0; i < std::min(after.size(), before.size()); ++i)
    EXPECT_EQ(after[i], before[i]) << list << " [" << i << "]";
  for (std::size_t i = after.size(); i < before.size(); ++i) ADD_FAILURE() << list << " lost " << before[i];
}

// Everything a hero owns comes back from its save in a new runtime, each item with the very text
// it was saved with: in the bags, and in the shops' stock (restored from the saved strings).
TEST(HeroTransfer, AnItemOfEveryKindInTheBagsAndTheShopsComesBackWithItsSaveString) {
  session_test::Scratch scratch;
  PlayerData_24 before;
  {
    GameRun first(scratch.path());
    PlayerCharacter* hero = first.NewHeroInTheCity();
    ASSERT_TRUE(hero && hero->equipment);
    PlayerEquipment& gear = *hero->equipment;
    for (const auto& item : OneOfEveryKind()) {
      ASSERT_FALSE(item->icon.empty()) << item->GetSeed() << " has no look in the game's content";
      gear.AddItemToInventory(item);
    }
    std::vector<PlayerEquipment::ItemPtr>& shop = gear.GetShopItems(CustomSellingItemType::SCROLLS_OTHER);
    for (const auto& item : OneOfEveryKind()) shop.push_back(item);
    GameRun::Save();
    before.SavePlayerToData();
  }
  ASSERT_EQ(Seeds(before.inventoryItemsSeeds).size(), OneOfEveryKind().size());
  engine::LogCapture log;
  GameRun second(scratch.path());
  PlayerCharacter* hero = second.LoadHero();
  ASSERT_TRUE(hero && hero->equipment);
  PlayerData_24 after;
  after.SavePlayerToData();
  // Keys open the floor they were found on: a load takes them from the bags by the game's rule
  // (the shops' copies show they are read back all the same).
  std::vector<std::string> bags = Seeds(before.inventoryItemsSeeds);
  std::erase_if(bags, [](const std::string& seed) { return seed.starts_with("3") && seed[1] <= '3'; });
  ASSERT_EQ(bags.size() + 4, Seeds(before.inventoryItemsSeeds).size());
  ExpectSameSeeds(Seeds(after.inventoryItemsSeeds), bags, "bags");
  const std::pair<const char*, PlayerData_24::TextList PlayerData_24::*> shops[] = {
      {"weapon shop", &PlayerData_24::shopWeaponOrShieldSeeds},
      {"armour shop", &PlayerData_24::shopArmorSeeds},
      {"accessory shop", &PlayerData_24::shopAccessoryOrPotionSeeds},
      {"scroll shop", &PlayerData_24::shopScrollsOrOtherSeeds}};
  for (const auto& [name, list] : shops) ExpectSameSeeds(Seeds(after.*list), Seeds(before.*list), name);
  EXPECT_GT(Seeds(after.shopScrollsOrOtherSeeds).size(), OneOfEveryKind().size());
  for (const std::string& error : log.Texts(engine::LogLevel::Error))
    EXPECT_EQ(error.find("seed"), std::string::npos) << error;
}

// The played time is counted against a stamp that outlives the runtime whose clock it read: a
// game that ran longer before its save than the next one runs before its own must not make the
// hero's played time go back.
TEST(HeroTransfer, ThePlayedTimeNeverFallsBelowItsStoredValueInALaterRun) {
  session_test::Scratch scratch;
  const auto stored = [] {
    std::shared_ptr<IPlayerData> record = GameData::Instance().LoadPlayerData(kName, false);
    return record ? record->GetCharTimePlayedInSeconds() : -1;
  };
  std::int64_t first = -1;
  {
    GameRun run(scratch.path());
    PlayerCharacter* hero = run.NewHeroInTheCity();
    ASSERT_TRUE(hero);
    hero->SetCharPlayedTimeInSeconds(4);
    GamePrefs::SaveLong(GamePrefKey::CHAR_TIME_PLAYED_IN_SECONDS_LAST_SAVED_TIME,
                        static_cast<std::int64_t>(run.rt.realtimeSinceStartup()));
    run.rt.AdvanceRealTime(600.0);  // ten minutes in the city
    GameRun::Save();
    first = stored();
    ASSERT_GE(first, 604);
  }
  for (int later = 0; later < 2; ++later) {
    GameRun run(scratch.path());
    PlayerCharacter* hero = run.LoadHero();
    ASSERT_TRUE(hero);
    // The case itself: the stamp the earlier run left stands ahead of this runtime's clock.
    if (later == 0) {
      ASSERT_GT(GamePrefs::LoadLong(GamePrefKey::CHAR_TIME_PLAYED_IN_SECONDS_LAST_SAVED_TIME, 0),
                static_cast<std::int64_t>(run.rt.realtimeSinceStartup()));
    }
    GameRun::Save();
    const std::int64_t again = stored();
    EXPECT_GE(again, first) << "run " << later + 2;
    EXPECT_LT(again, first + 600) << "run " << later + 2 << " counted time it did not run";
    first = again;
  }
}

}  // namespace
}  // namespace game
