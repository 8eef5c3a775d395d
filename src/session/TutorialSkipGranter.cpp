/*
 * Brings a hero who skipped the tutorial to the state of one who finished it. Run waits out a
 * pause, finds the hero and hands it to Grant, which changes gear, money, experience and progress
 * and saves at the end, so the save holds all of it. GiveItem sorts each piece of loot into money,
 * worn gear or inventory. A manager that is absent only drops the steps that depend on it.
 * MarkTipsDone works apart from this chain and touches only the tips.
 */
#include "session/TutorialSkipGranter.h"

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerModel.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "items/CustomEquipment.h"
#include "items/ItemManager.h"
#include "items/PlayerEquipment.h"
#include "online/services/CustomAnalyticsSender.h"
#include "online/services/RemoteConfigManager.h"
#include "session/GameManager.h"
#include "session/ManagerLookup.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "stats/PlayerLevel.h"
#include "stats/PlayerStats.h"
#include "stats/RPGConst.h"
#include "world/QuestManager.h"
#include "world/TipManager.h"

namespace game {

namespace {

constexpr CustomLootType kTutorialLoot[] = {CustomLootType::TUTORIAL_LOOT_01, CustomLootType::TUTORIAL_LOOT_02,
                                            CustomLootType::TUTORIAL_LOOT_03, CustomLootType::TUTORIAL_LOOT_04};

}  // namespace

void TutorialSkipGranter::MarkTipsDone() {
  TipManager* tips = FindManager<TipManager>();
  if (!tips) return;
  for (TipManager::Tip& tip : tips->tips) {
    // The city's elixir tip stays open: it can still appear.
    if (tip.id == TipId::CITY__ELIXIRS_FOR_SALE) continue;
    tip.shown = true;
    tip.completed = true;
  }
}

engine::Routine TutorialSkipGranter::Run() {
  // The loop tests the pause before it yields, so an unpaused game goes on without losing a frame.
  for (int waited = 0; GameManager::IsGamePaused() && waited < MAX_WAIT_FRAMES; ++waited)
    co_await engine::NextFrame{};
  // Without a manager, a hero or its equipment the routine ends and nothing is granted or saved.
  if (!FindManager<CharacterManager>()) co_return;
  PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  if (hero && hero->equipment) Grant(*hero);
}

void TutorialSkipGranter::Grant(PlayerCharacter& player) {
  PlayerEquipment& equipment = *player.equipment;
  equipment.money = 0;  // directly: no money event

  ItemManager* items = FindManager<ItemManager>();
  CustomItemGenerator* generator = items ? items->generator.Get() : nullptr;
  if (generator) {
    const CustomArmorType armor = CustomItemGenerator::GetArmorTypeBasedOnClass();
    // Only an empty slot gets a basic piece. This runs before the loot is given, so a loot piece
    // for the same slot takes its place.
    if (!equipment.EquippedItem(CustomSlotType::BOOTS)) equipment.EquipItem(generator->GenerateBasicBoots(armor));
    if (!equipment.EquippedItem(CustomSlotType::GLOVES)) equipment.EquipItem(generator->GenerateBasicGloves(armor));
  }
  if (const CustomLootTypeGenerator* loot = items ? items->lootGenerator.Get() : nullptr) {
    for (CustomLootType kind : kTutorialLoot) {
      for (const auto& item : loot->GenerateItems(nullptr, kind)) GiveItem(equipment, item);
    }
  }

  if (PlayerStats* stats = player.Stats()) stats->IncreaseExperience(PlayerLevel::GetExpRequiredForLevel(2), false);
  equipment.ReceiveMoney(RPGConst::TUTORIAL_URN_MONEY);
  equipment.ReceiveMoney(RPGConst::START_BONUS_MONEY);
  equipment.GenerateNewShopItems(false);
  // Cleared after the new stock is made, so the count is zero whatever the generation did to it.
  equipment.reloadShopItemCount = 0;
  if (LevelManager* levels = FindManager<LevelManager>()) levels->lastDungeonLocation = CustomLocation::DUNGEON;
  ++player.charLevelsFinished;
  GamePrefs::IncrementInt(GamePrefKey::TOTAL_LEVELS_FINISHED);
  if (PlayerModel* model = player.Model()) model->ReloadModel();
  CustomAnalyticsSender::SendTutorialSkipped();
  if (QuestManager* quests = FindManager<QuestManager>()) quests->UpdateQuestStates();

  RemoteConfigManager* remote = FindManager<RemoteConfigManager>();
  // Without a remote configuration manager this is false, and the save below still happens with
  // both flags off.
  const bool cloud = remote && remote->GetSaveToCloudOnTutorialEnabled();
  if (GameManager* manager = FindManager<GameManager>())
    manager->SavePlayerToSaveGame(cloud, cloud, SaveReason::TUTORIAL_SKIPPED);
}

void TutorialSkipGranter::GiveItem(PlayerEquipment& equipment, const std::shared_ptr<CustomItem>& item) {
  if (!item) return;
  // Money is credited by its price and never takes up an inventory place.
  if (item->itemType == CustomItemType::MONEY) {
    equipment.ReceiveMoney(item->price);
    return;
  }
  if (auto wearable = std::dynamic_pointer_cast<CustomEquipment>(item)) {
    // The slot is emptied before the new piece goes on, so the loot replaces worn gear even if
    // that was better.
    if (equipment.EquippedItem(wearable->slotType)) equipment.UnequipItem(wearable->slotType);
    equipment.EquipItem(wearable);
    return;
  }
  // An item the inventory refuses is handed over as loot instead of being dropped here.
  if (!equipment.AddItemToInventory(item)) equipment.AddLoot(item);
}

}  // namespace game
