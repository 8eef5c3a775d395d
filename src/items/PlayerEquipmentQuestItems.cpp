// Quest objects reaching the loot: each advances its quest by one step, and some open the exits
// of the current level.
#include <array>

#include "characters/CharacterManager.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/LevelManager.h"
#include "enemies/EnemyCharacter.h"
#include "items/PlayerEquipment.h"
#include "world/QuestManager.h"

namespace game {

namespace {

// Listens to the hero's loot event and, when a listed quest object arrives, advances its quest by
// one step and may open the exits of the level. OnEnable registers the handler and OnDisable takes
// it away again. The table decides both the quest and the treatment of the exits, so a new quest
// object needs a row there and no new code.
enum class Exits { KEEP, OPEN, OPEN_UNLESS_BOSS_ALIVE };

struct QuestObject {
  CustomItemType item;
  QuestId quest;
  Exits exits;
};

// Quest objects missing here (the empty orb, the dragon heart, ...) advance no quest when looted.
constexpr std::array<QuestObject, 12> kQuestObjects = {{
    {CustomItemType::QUEST_CHRONICLE_PAGE, QuestId::QUEST_06_ACT2_SEARCHING_FOR_EVIDENCE, Exits::KEEP},
    {CustomItemType::QUEST_DWARVEN_CHRONICLE, QuestId::QUEST_07_ACT2_DWARVEN_CHRONICLE, Exits::OPEN_UNLESS_BOSS_ALIVE},
    {CustomItemType::QUEST_POWER_CRYSTAL, QuestId::QUEST_09_ACT3_CRYSTAL_CAVE, Exits::KEEP},
    {CustomItemType::QUEST_BONE_SKULL, QuestId::QUEST_12_ACT4_FINDING_WEAKNESS, Exits::KEEP},
    {CustomItemType::QUEST_ORB_LIVING_FLAME, QuestId::QUEST_13_ACT4_LIVING_FLAME, Exits::KEEP},
    {CustomItemType::QUEST_NECRO_SCROLL, QuestId::QUEST_14_ACT4_NECROMANCERS_DEMISE, Exits::KEEP},
    {CustomItemType::QUEST_MOLTEN_CORE, QuestId::QUEST_16_ACT5_MOLTEN_CORE, Exits::KEEP},
    {CustomItemType::QUEST_STONE_SHARD, QuestId::QUEST_20_ACT6_ESSENCE_OF_POWER, Exits::KEEP},
    {CustomItemType::QUEST_CYCLOPS_EYE, QuestId::QUEST_21_ACT6_EYE_OF_THE_ORACLE, Exits::OPEN},
    {CustomItemType::QUEST_TEMPLE_MAP, QuestId::QUEST_23_ACT7_RATKIN_STRONGHOLD, Exits::OPEN},
    {CustomItemType::QUEST_CUP_OF_BLOOD, QuestId::QUEST_25_ACT7_TEMPLE_EXPLORATION, Exits::OPEN},
    {CustomItemType::QUEST_HORN_OF_MINOTAUR, QuestId::QUEST_26_ACT7_PROTECTIVE_TALISMAN, Exits::OPEN},
}};

// No manager and no boss both count as no living boss, which lets the exits open.
bool BossAlive() {
  if (!CharacterManager::IsInstanceSet()) return false;
  const EnemyCharacter* boss = CharacterManager::Instance().GetBoss();
  return boss && boss->isAlive;
}

void OpenLevelExits() {
  if (!LevelManager::IsInstanceSet()) return;
  if (CustomLevel* level = LevelManager::Instance().dungeonLevel.Get()) level->OpenExitInteractables();
}

}  // namespace

void PlayerEquipment::OnEnable() {
  // The handler captures this object, so the token must be kept to remove it before the object
  // goes away.
  lootedItemsToken_ =
      OnLootedItemsChange.Add([this](PlayerEquipment* sender, const ItemDropEventArgs* args) {
        OnLootedItemsChanged(sender, args);
      });
}

void PlayerEquipment::OnDisable() {
  OnLootedItemsChange.Remove(lootedItemsToken_);
  lootedItemsToken_ = 0;
}

void PlayerEquipment::OnLootedItemsChanged(PlayerEquipment*, const ItemDropEventArgs* args) {
  // Null arguments mean that loot was removed, so taking or selling an object does not advance its
  // quest again.
  if (!args || !args->Item || !args->Item->IsQuestItem()) return;
  for (const QuestObject& object : kQuestObjects) {
    if (object.item != args->Item->itemType) continue;
    if (QuestManager::IsInstanceSet())
      if (Quest* quest = QuestManager::Instance().GetQuest(object.quest)) quest->IncreaseProgress();
    // Independent of the quest step: a dwarven chronicle found while the boss lives advances its
    // quest but leaves the exits as they are.
    if (object.exits == Exits::OPEN || (object.exits == Exits::OPEN_UNLESS_BOSS_ALIVE && !BossAlive()))
      OpenLevelExits();
    // One row per item type is assumed; a second row for the same type would never be reached.
    return;
  }
}

}  // namespace game
