#pragma once
// A level-99 hero with every item slot, bag, shop list and quest filled: the largest record a
// save usually holds (22 kB of indented JSON, 67 kB stored). The save tests pin its stored text;
// the save benchmarks time it.
#include <memory>
#include <optional>
#include <string>

#include "records/PlayerData_24.h"
#include "types/Difficulty.h"

namespace save_test {

// A fixed-width item save string of the given number.
inline std::string ItemSeed(int n) {
  std::string seed = "0" + std::to_string(n % 10) + std::string(70, '0');
  const std::string digits = std::to_string(100000 + n * 7919);
  seed.replace(10, digits.size(), digits);
  return seed;
}

inline std::shared_ptr<game::PlayerData_24> FullHero(const std::string& name) {
  auto hero = std::make_shared<game::PlayerData_24>();
  hero->dataVersion = 24;
  hero->playerName = name;
  hero->playerClass = game::CharacterClass::WARDEN;
  hero->currentLevel = 99;
  hero->difficulty = game::Difficulty::HELL_10;
  hero->gameLevel = game::DungeonFloor::TEMPLE_3;
  hero->location = game::CustomLocation::DUNGEON;
  hero->money = 9'876'543;
  int n = 0;
  for (auto* slot : {&hero->rangedWeaponSeed, &hero->helmetSeed, &hero->amuletSeed, &hero->mainWeaponSeed,
                     &hero->armorSeed, &hero->offHandSeed, &hero->glovesSeed, &hero->bootsSeed, &hero->beltSeed,
                     &hero->shouldersSeed, &hero->ringSeed, &hero->potionSeed, &hero->bag1Seed, &hero->bag2Seed,
                     &hero->bag3Seed})
    *slot = ItemSeed(n++);
  for (int i = 0; i < 40; ++i) hero->inventoryItemsSeeds->push_back(ItemSeed(n++));
  for (int i = 0; i < 20; ++i) hero->lootedItemsSeeds->push_back(ItemSeed(n++));
  for (auto* shop : {&hero->shopWeaponOrShieldSeeds, &hero->shopArmorSeeds, &hero->shopAccessoryOrPotionSeeds,
                     &hero->shopScrollsOrOtherSeeds})
    for (int i = 0; i < 12; ++i) (*shop)->push_back(ItemSeed(n++));
  for (int i = 0; i < 200; ++i) hero->enemyLevelSeeds->push_back(i % 3 == 0 ? 0 : 1 + i % 99);
  for (int i = 0; i < 60; ++i) hero->tipCompletedSeeds->push_back(i % 4 != 0);
  for (int i = 0; i < 30; ++i) {
    hero->questSeeds->push_back("0" + std::to_string(i % 10) + "0512001002");
    hero->questRewardItemSeeds->push_back(ItemSeed(n++));
    hero->questRewardItemSeeds->push_back(i % 2 ? std::optional<std::string>() : ItemSeed(n++));
  }
  hero->charKills = 123456;
  hero->charTimePlayedInSeconds = 3'600'000;
  hero->playerId = "2f0c6a9e-1234-4000-8000-000000000099";
  hero->appVersion = 100663;
  return hero;
}

}  // namespace save_test
