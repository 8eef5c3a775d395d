// What a monster leaves when it dies: items of its loot tables, a gem by chance and its gold, in
// a loot bag, or its gold alone in a money bag.
#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "enemies/EnemyCharacter.h"
#include "enemies/EnemyStats.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/Probability.h"
#include "items/CustomItem.h"
#include "items/CustomItemGenerator.h"
#include "items/CustomLootTypeGenerator.h"
#include "items/ItemManager.h"
#include "items/PlayerEquipment.h"
#include "session/ProgressLedger.h"
#include "stats/CharacterStats.h"
#include "world/StepTriggers.h"

namespace game {

namespace {

using ItemList = CustomLootTypeGenerator::ItemList;

LootDropTrigger* PlaceBag(const engine::SceneObject* bagTemplate, engine::Vec3 at) {
  if (!bagTemplate) return nullptr;
  engine::SceneObject& bag = engine::Runtime::Current().Instantiate(*bagTemplate, at, engine::Quat::identity());
  return bag.GetComponent<LootDropTrigger>();
}

}  // namespace

void EnemyCharacter::DropLootOnDeath() {
  // The dead enemy no longer holds its cell: the hunters look for new routes.
  if (CharacterManager::IsInstanceSet()) CharacterManager::Instance().RecalculateAIPathfinding();
  EnemyStats* enemyStats = Stats();
  if (enemyStats && !enemyStats->dropForbidden) DropItemsGemAndGold(*enemyStats);
  // A boss ends the combat music even when it drops nothing.
  if (IsBossEnemy() && AudioManager::IsInstanceSet()) AudioManager::Instance().StopCombatMusic();
}

void EnemyCharacter::DropItemsGemAndGold(EnemyStats& enemyStats) {
  // Without the item services there are no tables and no bags: nothing to drop.
  if (!ItemManager::IsInstanceSet()) return;
  ItemManager* items = &ItemManager::Instance();
  const CustomLootTypeGenerator* tables = items->lootGenerator.Get();
  ItemList loot = tables ? tables->GenerateItems(this, lootType) : ItemList{};

  PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  CharacterStats* heroStats = hero ? hero->Stats() : nullptr;
  const float magicFind =
      heroStats && heroStats->MagicFindStat() ? static_cast<float>(heroStats->MagicFindStat()->Value()) : 0.0f;
  const float normalChance = CustomPlatformUtils::IsMobile()
                                 ? CustomLootTypeGenerator::DROP_CHANCE__GEM__NORMAL_ENEMY_MOBILE
                                 : CustomLootTypeGenerator::DROP_CHANCE__GEM__NORMAL_ENEMY_NON_MOBILE;
  if (!ProgressLedger::IsReplayNow()) {
    bool gem = false;
    if (IsEliteEnemy())
      gem = Probability::RollPercent(CustomLootTypeGenerator::DROP_CHANCE__GEM__BOSS_OR_ELITE_ENEMY, magicFind);
    else if (IsBossEnemy())
      gem = true;
    else if (!LevelManager::IsStartLevel())
      gem = Probability::RollPercent(normalChance, magicFind);
    if (gem) loot.push_back(CustomItemGenerator::GenerateMoney(CustomItemType::GEM, 0));
  }

  std::int32_t amount = CustomItemGenerator::GenerateMoneyCount(enemyStats.money);
  PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr;
  auto doubled = [equipment] { return equipment && equipment->TestDoubleMoneyChance(); };
  const engine::Vec3 at = transform().position();
  if (loot.empty() && enemyStats.money > 0) {
    if (LootDropTrigger* bag = PlaceBag(items->moneyDrop.Get(), at)) {
      bag->lootSourceCharacter = this;
      bag->money = doubled() ? amount * 2 : amount;
    }
    return;
  }
  if (enemyStats.money > 0) {
    // Gold the hero already carries grows; only a doubling puts more gold into the bag.
    if (std::shared_ptr<CustomItem> carried = equipment ? equipment->GetItemByType(CustomItemType::MONEY) : nullptr) {
      carried->price += amount;
      if (doubled()) loot.push_back(CustomItemGenerator::GenerateMoney(CustomItemType::MONEY, amount));
    } else {
      if (doubled()) amount *= 2;
      loot.push_back(CustomItemGenerator::GenerateMoney(CustomItemType::MONEY, amount));
    }
  }
  if (loot.empty()) return;
  if (LootDropTrigger* bag = PlaceBag(items->lootDrop.Get(), at)) {
    bag->lootItems = loot;
    bag->lootSourceCharacter = this;
  }
}

}  // namespace game
