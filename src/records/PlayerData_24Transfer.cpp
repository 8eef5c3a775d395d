// The transfer between the newest record and the live hero.
#include <algorithm>
#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/PlayerSkills.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Log.h"
#include "items/PlayerEquipment.h"
#include "records/PlayerData_24.h"
#include "session/GameData.h"
#include "stats/PlayerStats.h"
#include "world/QuestManager.h"
#include "world/TipManager.h"

namespace game {

namespace {

PlayerCharacter* Hero() {
  if (!CharacterManager::IsInstanceSet() && !engine::Runtime::Current().FindFirst<CharacterManager>()) return nullptr;
  return CharacterManager::GetPlayerCharacter();
}

// The character's counters, the same fields on the record and the hero, in the record's order;
// the played time is refreshed on its own before it is saved.
template <class Record, class Character, class Copy>
void EachCounter(Record& record, Character& hero, Copy copy) {
  copy(record.charKills, hero.charKills);
  copy(record.charBossKills, hero.charBossKills);
  copy(record.charLevelsFinished, hero.charLevelsFinished);
  copy(record.charPlaythroughsFinished, hero.charPlaythroughsFinished);
  copy(record.charDeaths, hero.charDeaths);
  copy(record.charGemsFromAds, hero.charGemsFromAds);
  copy(record.charGemsFromNoAds, hero.charGemsFromNoAds);
  copy(record.charGemsFromDaily, hero.charGemsFromDaily);
  copy(record.charGemsBought, hero.charGemsBought);
  copy(record.charGemsSpent, hero.charGemsSpent);
  copy(record.charWatchAds, hero.charWatchAds);
  copy(record.charConsumableBuys, hero.charConsumableBuys);
  copy(record.charLongTermConsumableBuys, hero.charLongTermConsumableBuys);
  copy(record.charPermanentBuys, hero.charPermanentBuys);
}

// The sixteen tree skills' learning state: the record's fields of each block position.
struct SkillFields {
  std::int32_t block, position;
  bool PlayerData_24::*unlocked;
  std::int32_t PlayerData_24::*slot;
  std::int32_t PlayerData_24::*rank;
};

constexpr SkillFields kSkillFields[] = {
      {1, 1, &PlayerData_24::skill1_1_unlocked, &PlayerData_24::skill1_1_slot, &PlayerData_24::skill1_1_rank},
      {1, 2, &PlayerData_24::skill1_2_unlocked, &PlayerData_24::skill1_2_slot, &PlayerData_24::skill1_2_rank},
      {1, 3, &PlayerData_24::skill1_3_unlocked, &PlayerData_24::skill1_3_slot, &PlayerData_24::skill1_3_rank},
      {1, 4, &PlayerData_24::skill1_4_unlocked, &PlayerData_24::skill1_4_slot, &PlayerData_24::skill1_4_rank},
      {2, 1, &PlayerData_24::skill2_1_unlocked, &PlayerData_24::skill2_1_slot, &PlayerData_24::skill2_1_rank},
      {2, 2, &PlayerData_24::skill2_2_unlocked, &PlayerData_24::skill2_2_slot, &PlayerData_24::skill2_2_rank},
      {2, 3, &PlayerData_24::skill2_3_unlocked, &PlayerData_24::skill2_3_slot, &PlayerData_24::skill2_3_rank},
      {2, 4, &PlayerData_24::skill2_4_unlocked, &PlayerData_24::skill2_4_slot, &PlayerData_24::skill2_4_rank},
      {3, 1, &PlayerData_24::skill3_1_unlocked, &PlayerData_24::skill3_1_slot, &PlayerData_24::skill3_1_rank},
      {3, 2, &PlayerData_24::skill3_2_unlocked, &PlayerData_24::skill3_2_slot, &PlayerData_24::skill3_2_rank},
      {3, 3, &PlayerData_24::skill3_3_unlocked, &PlayerData_24::skill3_3_slot, &PlayerData_24::skill3_3_rank},
      {3, 4, &PlayerData_24::skill3_4_unlocked, &PlayerData_24::skill3_4_slot, &PlayerData_24::skill3_4_rank},
      {4, 1, &PlayerData_24::skill4_1_unlocked, &PlayerData_24::skill4_1_slot, &PlayerData_24::skill4_1_rank},
      {4, 2, &PlayerData_24::skill4_2_unlocked, &PlayerData_24::skill4_2_slot, &PlayerData_24::skill4_2_rank},
      {4, 3, &PlayerData_24::skill4_3_unlocked, &PlayerData_24::skill4_3_slot, &PlayerData_24::skill4_3_rank},
      {4, 4, &PlayerData_24::skill4_4_unlocked, &PlayerData_24::skill4_4_slot, &PlayerData_24::skill4_4_rank},
};

template <class Record, class Tree, class Copy>
void EachSkillCounter(Record& record, Tree& tree, Copy copy) {
  copy(record.skillPointsToSpent, tree.pointsToSpent);
  copy(record.skill1pointsSpent, tree.skill1pointsSpent);
  copy(record.skill2pointsSpent, tree.skill2pointsSpent);
  copy(record.skill3pointsSpent, tree.skill3pointsSpent);
  copy(record.skill4pointsSpent, tree.skill4pointsSpent);
  copy(record.skill5pointsSpent, tree.skill5pointsSpent);
}

// A damaged or edited record's value outside what the game plays with is read as the nearest it
// takes (warned, naming the field), so the record heals on its next save.
std::int32_t Healed(const std::string& field, std::int32_t stored, std::int32_t healed,
                    const char* why = "is out of range") {
  if (healed != stored)
    engine::Log::Warning("Saved " + field + " " + std::to_string(stored) + " " + why + "; it is read as " +
                         std::to_string(healed));
  return healed;
}

std::string SkillField(const SkillFields& f, const char* what) {
  return "skill" + std::to_string(f.block) + "_" + std::to_string(f.position) + "_" + what;
}

constexpr std::int32_t kMostSkillPoints = 100000;
constexpr std::int32_t kSlotCount = 5;   // the HUD's skill slots; 0 and -1 are none
constexpr std::int32_t kPotionSlot = 6;  // the healing button, the potion's home

}  // namespace

void PlayerData_24::LoadSkills(PlayerSkills& tree) {
  const char* const pointFields[] = {"skillPointsToSpent", "skill1pointsSpent", "skill2pointsSpent",
                                     "skill3pointsSpent",  "skill4pointsSpent", "skill5pointsSpent"};
  int counter = 0;
  EachSkillCounter(*this, tree, [&](const auto& stored, auto& live) {
    live = Healed(pointFields[counter++], stored, std::clamp(stored, 0, kMostSkillPoints));
  });
  bool slotTaken[kSlotCount + 1] = {};
  for (const SkillFields& f : kSkillFields) {
    CustomSkill* skill = tree.BlockSkill(f.block, f.position)->Get();
    if (!skill) continue;
    skill->unlocked = this->*f.unlocked;
    const std::int32_t slot = this->*f.slot;
    const bool inRange = slot >= -1 && slot <= kSlotCount;
    const bool taken = inRange && slot >= 1 && slotTaken[slot];
    skill->slot = Healed(SkillField(f, "slot"), slot, inRange && !taken ? slot : -1,
                         taken ? "is the slot of another skill" : "is out of range");
    if (skill->slot >= 1) slotTaken[skill->slot] = true;
    skill->rank = Healed(SkillField(f, "rank"), this->*f.rank, std::clamp(this->*f.rank, 0, skill->maxRank));
  }
  if (CustomSkill* potion = tree.skill5.Get()) {
    potion->unlocked = skill5_unlocked;
    const bool placeable = skill5_slot == -1 || skill5_slot == 0 || skill5_slot == kPotionSlot;
    potion->slot = Healed("skill5_slot", skill5_slot, placeable ? skill5_slot : kPotionSlot);
  }
}

void PlayerData_24::SaveSkills(PlayerSkills& tree) {
  EachSkillCounter(*this, tree, [](auto& stored, const auto& live) { stored = live; });
  for (const SkillFields& f : kSkillFields) {
    const CustomSkill* skill = tree.BlockSkill(f.block, f.position)->Get();
    if (!skill) continue;
    this->*f.unlocked = skill->unlocked;
    this->*f.slot = skill->slot;
    this->*f.rank = skill->rank;
  }
  if (const CustomSkill* potion = tree.skill5.Get()) {
    skill5_unlocked = potion->unlocked;
    skill5_slot = potion->slot;
  }
}

void PlayerData_24::LoadPlayerFromData() {
  if (LevelManager::IsInstanceSet()) LevelManager::Instance().lastDungeonLocation = lastDungeonLocation;
  // The active quest id first, then the tips, then the quests.
  QuestManager* quests = QuestManager::InstanceIfSet();
  if (quests) quests->SetActiveQuest(static_cast<QuestId>(activeQuestId));
  if (TipManager* tips = TipManager::InstanceIfSet(); tips && tipCompletedSeeds) tips->LoadDataFromSeeds(*tipCompletedSeeds);
  if (quests) quests->LoadDataFromSeeds(questSeeds.value_or(std::vector<std::string>{}), questRewardItemSeeds.value_or(std::vector<Text>{}));
  PlayerCharacter* hero = Hero();
  if (!hero) return;
  if (playerName) hero->name = *playerName;
  if (playerClass != CharacterClass::NONE) hero->characterClass = playerClass;
  hero->hardcore = hardcore;
  if (playerId) hero->playerId = *playerId;
  hero->enemyPowerLevelIndex = enemyPowerLevelIndex;
  EachCounter(*this, *hero, [](const auto& stored, auto& live) { live = stored; });
  hero->charTimePlayedInSeconds = charTimePlayedInSeconds;
  if (PlayerEquipment* equipment = hero->equipment.Get()) {
    equipment->money = money;
    equipment->reloadShopItemCount = reloadShopItemCount;
  }
  if (PlayerStats* stats = hero->Stats(); stats && stats->level && currentLevel > 0) {
    stats->level->SetLevel(currentLevel);
    stats->level->SetCurrentExp(currentExp);
  }
  if (PlayerSkills* tree = hero->skills.Get()) {
    LoadSkills(*tree);
    // Every skill takes the values of its restored rank.
    tree->SkillsUpdated(tree);
  }
}

void PlayerData_24::SavePlayerToData() {
  dataVersion = VERSION;
  if (GameData::IsInstanceSet()) {
    const GameData& data = GameData::Instance();
    location = data.loadLocation;
    gameLevel = data.loadFloorNumber;
    if (static_cast<int>(data.loadDifficulty) != 0) difficulty = data.loadDifficulty;
  }
  if (LevelManager::IsInstanceSet()) {
    const LevelManager& levels = LevelManager::Instance();
    lastDungeonLocation = levels.lastDungeonLocation;
  }
  if (static_cast<int>(difficulty) == 0) difficulty = Difficulty::NORMAL;
  if (QuestManager* quests = QuestManager::InstanceIfSet()) {
    activeQuestId = static_cast<std::int32_t>(quests->activeQuestId);
    questSeeds = quests->GetQuestSeeds();
    // Re-evaluates the quest states; rolled reward items keep their stats through the old list.
    questRewardItemSeeds = quests->GetQuestRewardItemSeeds(questRewardItemSeeds.value_or(std::vector<Text>{}));
    hasAvailableQuests = quests->HasAvailableQuests();
    hasFinishedQuests = quests->HasFinishedQuests();
  }
  if (TipManager* tips = TipManager::InstanceIfSet()) tipCompletedSeeds = tips->GetDataSeeds();
  PlayerCharacter* hero = Hero();
  if (!hero) return;
  playerName = hero->name;
  playerClass = hero->characterClass;
  hardcore = hero->hardcore;
  playerId = hero->playerId;
  enemyPowerLevelIndex = hero->enemyPowerLevelIndex;
  EachCounter(*this, *hero, [](auto& stored, const auto& live) { stored = live; });
  charTimePlayedInSeconds = hero->GetCharPlayedTimeInSeconds();
  if (const PlayerEquipment* equipment = hero->equipment.Get()) {
    money = static_cast<std::int32_t>(equipment->money);
    reloadShopItemCount = equipment->reloadShopItemCount;
  }
  if (PlayerStats* stats = hero->Stats()) {
    currentLevel = stats->CurrentLevel();
    if (stats->level) currentExp = stats->level->ExpCurrent();
  } else if (currentLevel == 0) {
    currentLevel = 1;
  }
  if (PlayerSkills* tree = hero->skills.Get()) SaveSkills(*tree);
}

}  // namespace game
