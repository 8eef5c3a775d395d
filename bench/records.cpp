// Player record costs beside a plain JSON parse and dump of the same record: a version-1 record
// read and climbed through every layout to the newest (goal: at most 1 ms), and a fully equipped
// hero saved into the newest record and restored from it (goal: at most 0.2 ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ScratchFolder.h"
#include "SideBySide.h"
#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "engine/services/Json.h"
#include "items/CustomItemGenerator.h"
#include "items/CustomPotion.h"
#include "items/ItemManager.h"
#include "items/PlayerEquipment.h"
#include "records/PlayerDataLayouts.h"
#include "records/PlayerDataVersions.h"
#include "session/CustomSceneManager.h"
#include "session/GameBoot.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/HeadlessSession.h"
#include "session/SaveIoWorker.h"
#include "types/CustomScene.h"
#include "world/TipManager.h"

namespace {

// Times two uses of a player record, each in rounds against a JSON parse and dump of the same
// text. The first turns one old record's text into an object and converts it step by step, needing
// a few components but no played level. The second boots the game, plays into the city and dresses
// a hero, then saves that live hero into a record and restores it. Set-up runs before the rounds,
// so its cost stays out of the figures.
constexpr float kDelta = 0.02f;

using bench::ScratchFolder;

// A level-27 hero of version 1 with its skills, gold, worn seeds and bags of items.
std::string VersionOneRecord() {
  // Seeds are 80 equal digits. The bag loop takes i % 10, so items 3 and 13 both get eighty '3's
  // and each seed occurs twice.
  game::PlayerData_1 record;
  record.dataVersion = 1;
  record.playerName = "Oldtimer";
  record.playerClass = game::CharacterClass::WARDEN;
  record.currentLevel = 27;
  record.skill1_1_unlocked = record.skill2_3_unlocked = record.skill2_3_selected = true;
  record.money = 9000;
  record.helmetSeed = std::string(80, '1');
  record.ringSeed = std::string(80, '2');
  for (int i = 0; i < 20; ++i) record.inventoryItemsSeeds->push_back(std::string(80, static_cast<char>('0' + i % 10)));
  return record.ToJson(true);
}

void BM_VersionOneRecordClimbsToTheNewest(benchmark::State& state) {
  engine::Runtime runtime;
  // The switch is static and outlives this runtime, so it is turned back on at the end for
  // whatever runs next.
  engine::Log::SetEnabled(false);
  runtime.CreateObject("GameData").AddComponent<game::GameData>();
  game::ItemManager& items = runtime.CreateObject("ItemManager").AddComponent<game::ItemManager>();
  items.generator = engine::Ref<game::CustomItemGenerator>(&items.sceneObject().AddComponent<game::CustomItemGenerator>());
  runtime.CreateObject("TipManager").AddComponent<game::TipManager>();
  const std::string json = VersionOneRecord();
  bench::SideBySide::Compare(
      state,
      [&] {
        // The loop ends when the record reports version 24, so each conversion has to raise the
        // number. Parsing is inside the timing, as it is on the baseline's side.
        std::shared_ptr<game::IPlayerData> record = game::PlayerDataVersions::Parse(1, json);
        while (record->GetDataVersion() < 24) record = record->ConvertToNextVersion();
        benchmark::DoNotOptimize(record);
      },
      [&] { benchmark::DoNotOptimize(engine::JsonRecords::Dump(engine::JsonRecords::Parse(json))); }, "us", 25.0);
  engine::Log::SetEnabled(true);
}
BENCHMARK(BM_VersionOneRecordClimbsToTheNewest)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The booted game's hero in the city, wearing twelve items, three bags and carrying twenty more.
game::PlayerCharacter* DressedHeroInTheCity(engine::Runtime& runtime) {
  // Runs at most 3000 frames, 60 s of game time at 0.02 s each. The condition is tested before
  // each frame, so one that already holds costs none. Giving up looks the same as success, hence
  // the fresh playing() tests below.
  auto stepUntil = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); ++i) runtime.Step(kDelta);
  };
  // IsInstanceSet comes first, so Instance() is not touched while no manager exists.
  auto playing = [] { return game::GameManager::IsInstanceSet() && game::GameManager::Instance().levelLoaded; };
  game::BootGame(runtime);
  runtime.StepFrames(3, kDelta);
  // A true result counts as failure here.
  if (game::SelectNewCharacter(game::GameData::Instance(), "Bench", game::CharacterClass::WARDEN, false)) return nullptr;
  game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
  stepUntil(playing);
  if (!playing()) return nullptr;
  game::GameManager::Instance().CompleteLevel();
  // The old manager has to be gone before the next wait: while it stands with its level loaded,
  // playing() holds at once and no frame would run.
  stepUntil([] { return !game::GameManager::IsInstanceSet(); });
  game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
  stepUntil(playing);
  game::PlayerCharacter* hero = playing() ? game::CharacterManager::GetPlayerCharacter() : nullptr;
  if (!hero || !hero->equipment) return nullptr;
  using G = game::CustomItemGenerator;
  using S = game::CustomSlotType;
  const game::CustomRarity r = game::CustomRarity::EPIC;
  const game::CustomArmorType heavy = game::CustomArmorType::HEAVY;
  game::PlayerEquipment& gear = *hero->equipment;
  gear.EquipItem(G::GenerateBow(r), S::RANGED_WEAPON);
  gear.EquipItem(G::GenerateHelmet(r, heavy), S::HELMET);
  gear.EquipItem(G::GenerateAmulet(r), S::AMULET);
  gear.EquipItem(G::GenerateSword(r), S::MAIN_WEAPON);
  gear.EquipItem(G::GenerateChest(r, heavy), S::ARMOR);
  gear.EquipItem(G::GenerateShield(r), S::OFFHAND);
  gear.EquipItem(G::GenerateGloves(r, heavy), S::GLOVES);
  gear.EquipItem(G::GenerateBoots(r, heavy), S::BOOTS);
  gear.EquipItem(G::GenerateBelt(r, heavy), S::BELT);
  gear.EquipItem(G::GenerateRing(r), S::RING);
  gear.EquipItem(G::GeneratePotion(r), S::POTION);
  gear.EquipItem(G::GenerateShoulders(r, heavy), S::SHOULDERS);
  gear.bag1Unlocked = gear.bag2Unlocked = gear.bag3Unlocked = true;
  // Bag positions count from 1, matching the three flags set just before.
  for (int position = 1; position <= 3; ++position) gear.EquipBag(G::GenerateBag(r), position);
  for (int i = 0; i < 20; ++i) gear.AddItemToInventory(G::GenerateAxe(game::CustomRarity::RARE));
  return hero;
}

void BM_HeroRoundTripThroughTheRecord(benchmark::State& state) {
  // Declared ahead of the runtime, so it is destroyed after it and the runtime's data path
  // outlasts its user.
  ScratchFolder dir;
  if (dir.path().empty()) return state.SkipWithError("no scratch folder");
  engine::RuntimeOptions options;
  options.persistentDataPath = dir.path();
  engine::Runtime runtime(std::move(options));
  engine::Log::SetEnabled(false);
  if (!DressedHeroInTheCity(runtime)) {
    engine::Log::SetEnabled(true);
    return state.SkipWithError("no hero in the city");
  }
  // The cast is unchecked: the current record must really be a PlayerData_24. The rounds write
  // into this copy, not into the object GameData holds.
  auto record = std::make_shared<game::PlayerData_24>(
      static_cast<const game::PlayerData_24&>(*game::GameData::Instance().GetCurrentPlayerData()));
  // Fills the copy from the dressed hero before the text is taken, so the baseline handles the
  // same equipment.
  record->SavePlayerToData();
  const std::string json = record->ToJson(true);
  // A frame between rounds, outside the timing, as the game has between two restores: what a
  // restore starts on the screens (the bars' tweens) ends there instead of piling up.
  bench::SideBySide sides;
  for (auto _ : state) {
    sides.Round(
        state,
        [&] {
          // Saving first means the restore gives the hero back what was just read from it, so its
          // load stays alike from round to round.
          record->SavePlayerToData();
          record->LoadPlayerFromData();
        },
        [&] { benchmark::DoNotOptimize(engine::JsonRecords::Dump(engine::JsonRecords::Parse(json))); });
    runtime.Step(kDelta);
  }
  sides.Report(state, "us", 5.0);
  // Waits for queued writes while the runtime and its folder still exist.
  game::SaveIoWorker::Flush(10000);
  engine::Log::SetEnabled(true);
}
// With manual time the benchmark counts what the round reports, which keeps the frame stepped
// between rounds out of the result.
BENCHMARK(BM_HeroRoundTripThroughTheRecord)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
