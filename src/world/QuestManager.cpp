/*
 * Moves quests from unavailable through available, started and finished to completed, or to
 * failed, and turns them into save strings and back. Each quest changes its own state and then
 * raises an event on the manager, which it reaches through the manager's instance.
 * UpdateQuestStates lets the quests fail, open or autostart in list order, and it runs after a
 * load, after a completion and before reward seeds are written. Saves depend on list order: quest
 * N must stand at index N - 1, with two reward entries per quest in the same order. The manager
 * also passes messages to the info panel, and a small component removes scene objects whose quest
 * is not started.
 */
#include "world/QuestManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/LevelManager.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "items/CustomItem.h"
#include "items/CustomItemGenerator.h"
#include "items/CustomLootTypeGenerator.h"
#include "items/ItemManager.h"
#include "items/PlayerEquipment.h"
#include "session/GameData.h"
#include "stats/PlayerStats.h"
#include "stats/RPGConst.h"
#include "stats/RPGEnemyStatCalculator.h"
#include "types/Difficulty.h"
#include "ui/screens/hud/InfoPanelScript.h"

namespace game {

namespace {

QuestManager* Manager() { return QuestManager::InstanceIfSet(); }

// Takes the event as a member pointer, so one helper serves all the quest events. Without a
// manager nothing is raised, but the quest's state change still stands.
void Raise(engine::Event<Quest*, const QuestEventArgs&> QuestManager::*event, Quest& quest) {
  if (QuestManager* manager = Manager()) (manager->*event).Raise(&quest, QuestEventArgs{&quest});
}

PlayerEquipment* HeroEquipment() {
  PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  return hero ? hero->equipment.Get() : nullptr;
}

// The floor and location being loaded; none without game data.
const GameData* Loaded() { return GameData::InstanceIfSet(); }

void PlaySound(const char* name) {
  if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play(name);
}

// Exactly `width` decimal digits at `start`; none otherwise (signs, blanks and letters included).
std::optional<std::int32_t> Digits(const std::string& text, std::size_t start, std::size_t width) {
  // The characters are read without a bounds check, so callers must have checked the length;
  // SeedQuestNumber's test for 11 characters covers all the fields of a seed. "27" is read as 2,
  // then 2 * 10 + 7 = 27.
  std::int32_t value = 0;
  for (std::size_t i = start; i < start + width; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The quest a seed names in its first two digits; none for a seed that is not 11 characters.
std::optional<std::int32_t> SeedQuestNumber(const std::string& seed) {
  return seed.size() == 11 ? Digits(seed, 0, 2) : std::nullopt;
}

// An absent, an empty and a whitespace-only entry all count as no stored item.
bool IsBlank(const std::optional<std::string>& entry) {
  return !entry || entry->find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

// ---- Quest: start and transitions ----

void Quest::OnStart() {
  // The texts come first because UpdateQuestState may start or fail the quest and write its title
  // to the log.
  title = GetTitle();
  description = GetDescription();
  descriptionCompleted = GetDescriptionCompleted();
  objective = GetObjective();
  UpdateQuestState();
}

// The manager calls this one second after its Start. The experience depends on the hero's level at
// that moment and is not worked out again when the hero levels up later.
void Quest::LateStart() {
  if (receiveMoney) moneyReward = CalculateMoneyReward();
  experienceReward = CalculateExperienceReward();
}

std::int32_t Quest::CalculateMoneyReward() const {
  if (!receiveMoney) return 0;
  const IPlayerData* record = GameData::IsInstanceSet() ? GameData::Instance().GetCurrentPlayerData() : nullptr;
  // Takes 80 percent, cuts off the fraction and rounds up to the next ten. A count of 118 gives
  // 94, then (9 + 1) * 10 = 100; a count of 100 gives 80, which stays as it is.
  const auto base = static_cast<std::int32_t>(static_cast<float>(RPGConst::GetStaticMoneyCount(record)) * 0.8f);
  return base % 10 == 0 ? base : (base / 10 + 1) * 10;
}

std::int32_t Quest::CalculateExperienceReward() const {
  const Difficulty difficulty =
      LevelManager::IsInstanceSet() ? LevelManager::Instance().currentDifficulty : Difficulty::NORMAL;
  PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  const std::int32_t level = hero && hero->Stats() ? hero->Stats()->CurrentLevel() : 1;
  return RPGEnemyStatCalculator::CalculateSingleQuestExperience(difficulty, availableAtFloor, level, finishByInteraction);
}

// Used when a quest fails or is reset, so that neither the item it asked for nor the one it handed
// out stays with the hero.
void Quest::TakeQuestItemsBack() {
  PlayerEquipment* equipment = HeroEquipment();
  if (!equipment) return;
  if (requiresItem != CustomItemType::NONE) equipment->RemoveItemByType(requiresItem);
  if (giveOnStartItem != CustomItemType::NONE) equipment->RemoveItemByType(giveOnStartItem);
}

bool Quest::FailQuest() {
  const GameData* data = Loaded();
  if (!data) return false;
  // The floor limit is inclusive: loading failedAtFloor itself already fails the quest. A finished
  // quest is not in the list, so the hero can still collect its reward on later floors.
  if (data->loadFloorNumber >= failedAtFloor && (IsUnavailable() || IsAvailable() || IsStarted())) {
    state = QuestState::FAILED;
    TakeQuestItemsBack();
    Raise(&QuestManager::OnQuestFailed, *this);
    return true;
  }
  // The second way to fail: a quest settled by interaction is still open when its autostart
  // location is loaded. An unavailable quest does not fail this way, and no failure event is
  // raised here.
  if ((IsAvailable() || IsStarted()) && finishByInteraction && data->loadLocation == autostartLocation) {
    engine::Log::Info("FailInteractionQuest: " + title);
    TakeQuestItemsBack();
    state = QuestState::FAILED;
    return true;
  }
  return false;
}

bool Quest::IsPrerequisiteCompletedOrFailed() const {
  if (prerequisiteCompletedQuestId == QuestId::NONE) return true;
  QuestManager* manager = Manager();
  // A prerequisite that cannot be found counts as not met, so the quest stays locked. FINISHED is
  // not enough either: the earlier quest must be completed or failed.
  const Quest* prerequisite = manager ? manager->GetQuest(prerequisiteCompletedQuestId) : nullptr;
  return prerequisite && (prerequisite->IsCompleted() || prerequisite->IsFailed());
}

bool Quest::IsPrerequisiteFailed() const {
  if (prerequisiteCompletedQuestId == QuestId::NONE) return false;
  QuestManager* manager = Manager();
  const Quest* prerequisite = manager ? manager->GetQuest(prerequisiteCompletedQuestId) : nullptr;
  return prerequisite && prerequisite->IsFailed();
}

bool Quest::MakeAvailable() {
  const GameData* data = Loaded();
  // Only an unavailable quest passes, so calling this again for an open, completed or failed quest
  // changes nothing and raises no second event.
  if (!data || data->loadFloorNumber < availableAtFloor || !IsUnavailable() || !IsPrerequisiteCompletedOrFailed())
    return false;
  state = QuestState::AVAILABLE;
  // A quest whose prerequisite failed is offered without a word.
  if (!IsPrerequisiteFailed()) Raise(&QuestManager::OnQuestUpdated, *this);
  return true;
}

bool Quest::AutostartQuest() {
  const GameData* data = Loaded();
  if (data && IsAvailable() && data->loadLocation == autostartLocation) {
    engine::Log::Info("Autostarting quest: " + title);
    StartQuest();
  }
  return false;
}

// The order matters. Failing comes first so that a quest past its last floor is not offered, and
// MakeAvailable then skips it because it is no longer unavailable. Autostart comes last so that a
// quest opened in this pass can start in it.
void Quest::UpdateQuestState() {
  FailQuest();
  MakeAvailable();
  AutostartQuest();
}

bool Quest::StartQuest() {
  if (!IsAvailable()) return false;
  // The state must change before the event and before SetActiveQuest, which ignores a quest that
  // is not started.
  state = QuestState::STARTED;
  Raise(&QuestManager::OnQuestStarted, *this);
  if (QuestManager* manager = Manager()) manager->SetActiveQuest(this);
  PlaySound("QUEST_STARTED");
  if (giveOnStartItem != CustomItemType::NONE)
    if (PlayerEquipment* equipment = HeroEquipment()) equipment->AddLoot(CustomItemGenerator::GenerateQuestItem(giveOnStartItem));
  return true;
}

// With an endProgress of 3, the first two calls give 1 and 2 and raise an update here. The third
// gives 3 and goes to FinishQuest, which raises the update itself, so each step is announced once.
bool Quest::IncreaseProgress() {
  if (!IsStarted() || currentProgress >= endProgress) return false;
  ++currentProgress;
  if (currentProgress >= endProgress) return FinishQuest();
  Raise(&QuestManager::OnQuestUpdated, *this);
  return true;
}

bool Quest::FinishQuest() {
  if (!IsStarted()) return false;
  state = QuestState::FINISHED;
  // FinishQuest may be called before all the steps are done. Progress is filled up because
  // CompleteQuest refuses a quest whose progress differs from endProgress.
  currentProgress = endProgress;
  if (openExitDoorOnFinish && LevelManager::IsInstanceSet())
    if (CustomLevel* level = LevelManager::Instance().dungeonLevel.Get()) level->OpenExitInteractables();
  Raise(&QuestManager::OnQuestUpdated, *this);
  return true;
}

bool Quest::CompleteQuest() {
  engine::Log::Info("CompleteQuest: " + title);
  if (!IsFinished() || currentProgress != endProgress) return false;
  // Set before anything is paid: a second call then fails the check above and cannot pay the
  // rewards twice.
  state = QuestState::COMPLETED;
  PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr;
  // Takes a single required item, from the inventory if it is there and otherwise from the loot.
  if (equipment && requiresItem != CustomItemType::NONE) {
    if (ItemPtr item = equipment->GetInventoryItemByType(requiresItem)) equipment->RemoveItemFromInventory(item);
    else if (ItemPtr loot = equipment->GetLootItemByType(requiresItem)) equipment->RemoveItemFromLoot(loot, true);
  }
  // ALL is the choice that hands out both rewards. It sends them to the loot even if the inventory
  // has room, and it plays no completion sound.
  const bool all = itemIdSelected == QuestItemId::ALL;
  auto pay = [&](const ItemPtr& item) {
    if (!equipment || !item) return;
    if (all || !equipment->HasEmptyInventorySlot()) equipment->AddLoot(item);
    else equipment->AddItemToInventory(item);
  };
  // With reward ids 5 and 9, choosing 9 pays only the second item and ALL pays both. With no
  // choice made, the first item is the default.
  if (rewardItem1 && (itemIdSelected == rewarditemId1 || itemIdSelected == QuestItemId::NONE || all)) pay(rewardItem1);
  if (rewardItem2 && (itemIdSelected == rewarditemId2 || all)) pay(rewardItem2);
  if (equipment && moneyReward > 0) equipment->ReceiveMoney(moneyReward);
  if (hero && experienceReward > 0 && hero->Stats()) hero->Stats()->IncreaseExperience(experienceReward, false);
  if (QuestManager* manager = Manager()) {
    manager->activeQuestId = QuestId::NONE;
    // Completing this quest can open others, and one of them may autostart and become the active
    // quest. Clearing the id again afterwards makes the next GetActiveQuest pick the first started
    // quest in the list and raise its change event.
    manager->UpdateQuestStates();
    manager->activeQuestId = QuestId::NONE;
  }
  // Raised after the update, so listeners already see the quests that this completion opened.
  Raise(&QuestManager::OnQuestCompleted, *this);
  if (!all) PlaySound("QUEST_COMPLETED");
  return true;
}

void Quest::ShowCurrentQuestInfo() { Raise(&QuestManager::OnQuestUpdated, *this); }

// A choice is needed only if both rewards exist and none is picked yet; a quest with a single
// reward can be completed directly.
bool Quest::NeedsRewardSelection() const {
  return IsFinished() && rewarditemId1 != QuestItemId::NONE && rewarditemId2 != QuestItemId::NONE &&
         itemIdSelected == QuestItemId::NONE;
}

Quest::ItemPtr Quest::GetSelectedItem() const {
  if (itemIdSelected == rewarditemId1) return rewardItem1;
  if (itemIdSelected == rewarditemId2) return rewardItem2;
  return nullptr;
}

void Quest::ResetQuest() {
  currentProgress = 0;
  state = QuestState::UNAVAILABLE;
  // The old reward items must go, because LoadOrGenerateRewardItems keeps any item it finds.
  rewardItem1.reset();
  rewardItem2.reset();
  itemIdSelected = QuestItemId::NONE;
  TakeQuestItemsBack();
}

// ---- Quest: save forms ----

std::string Quest::GetSeed() const {
  // Fixed fields of 2 + 2 + 1 + 3 + 3 = 11 characters: id, progress, state and two reward
  // positions. Quest 3 with progress 1, state 2 and positions 4 and 5 gives "03012004005". A wider
  // value would shift the fields behind it, and LoadQuestFromSeed would refuse the seed for its
  // length.
  char seed[32];
  std::snprintf(seed, sizeof seed, "%02d%02d%d%03d%03d", static_cast<int>(id), static_cast<int>(currentProgress),
                static_cast<int>(state), static_cast<int>(GetRewardPositionIndex1()),
                static_cast<int>(GetRewardPositionIndex2()));
  return seed;
}

bool Quest::LoadQuestFromSeed(const std::string& seed, const RewardSeeds& rewardSeeds) {
  // Only exact, unsigned fields: a signed or padded field of an edited or damaged save would
  // turn into a negative list index or a state the game does not know.
  const auto quest = SeedQuestNumber(seed);
  // Each field is read only if the one before it was readable, so a value in index2 proves that
  // all five are there and a single test is enough.
  const auto progress = quest ? Digits(seed, 2, 2) : std::nullopt;
  const auto stateNumber = progress ? Digits(seed, 4, 1) : std::nullopt;
  const auto index1 = stateNumber ? Digits(seed, 5, 3) : std::nullopt;
  const auto index2 = index1 ? Digits(seed, 8, 3) : std::nullopt;
  // All checks come before the first assignment, so a refused seed leaves the quest exactly as it
  // was. Progress above endProgress is refused too, as no quest can reach it in play.
  if (!index2 || *stateNumber > static_cast<int>(QuestState::FAILED) || *progress > endProgress) {
    engine::Log::Warning("Unreadable quest seed \"" + seed + "\" for quest " + std::to_string(static_cast<int>(id)) +
                         "; the quest keeps its state");
    return false;
  }
  if (*quest != static_cast<int>(id)) {
    // Another quest's state would make this one skip or repeat its story.
    engine::Log::Warning("Quest seed \"" + seed + "\" names quest " + std::to_string(*quest) + " but stands at quest " +
                         std::to_string(static_cast<int>(id)) + "; the quest keeps its state");
    return false;
  }
  // Must come before the rewards are loaded, because the helper below asks IsUnavailable about the
  // state just read.
  currentProgress = *progress;
  state = static_cast<QuestState>(*stateNumber);
  auto load = [&](std::int32_t index, QuestItemId rewardId, ItemPtr& item) {
    // A position past the end of the list leaves the item alone; LoadOrGenerateRewardItems can
    // fill it in later. A negative position cannot occur, since Digits accepts no sign.
    if (index >= static_cast<std::int32_t>(rewardSeeds.size())) return;
    // A quest not yet offered gets a freshly generated reward. From then on the stored item is
    // recreated, so the hero gets the one that was saved. A blank entry leaves the current item in
    // place.
    if (IsUnavailable()) {
      item = rewardId == QuestItemId::NONE ? nullptr : CustomLootTypeGenerator::GenerateQuestItem(rewardId);
    } else if (!IsBlank(rewardSeeds[static_cast<std::size_t>(index)])) {
      item = ItemManager::CreateItemFromSeed(*rewardSeeds[static_cast<std::size_t>(index)]);
    }
  };
  load(*index1, rewarditemId1, rewardItem1);
  load(*index2, rewarditemId2, rewardItem2);
  return true;
}

void Quest::LoadOrGenerateRewardItems(const RewardSeeds& previous) {
  auto load = [&](std::int32_t index, QuestItemId rewardId, ItemPtr& item) {
    // Only gaps are filled: an item the quest already holds is never replaced, so repeated saves
    // keep the same reward.
    if (rewardId == QuestItemId::NONE || item) return;
    // The stored seed is preferred, and a new item is generated only when the entry is out of
    // range or blank.
    const bool stored = index >= 0 && index < static_cast<std::int32_t>(previous.size()) &&
                        !IsBlank(previous[static_cast<std::size_t>(index)]);
    item = stored ? ItemManager::CreateItemFromSeed(*previous[static_cast<std::size_t>(index)])
                  : CustomLootTypeGenerator::GenerateQuestItem(rewardId);
  };
  load(GetRewardPositionIndex1(), rewarditemId1, rewardItem1);
  load(GetRewardPositionIndex2(), rewarditemId2, rewardItem2);
}

// ---- QuestManager ----

void QuestManager::Start() {
  // A wrong order is only logged, and the quests still start. They run in list order, so a quest
  // sees what happened to the prerequisites that stand before it.
  CheckQuestOrder();
  for (Quest& quest : quests) quest.OnStart();
  Invoke("LateStart", 1.0f, [this] {
    for (Quest& quest : quests) quest.LateStart();
  });
}

bool QuestManager::CheckQuestOrder() const {
  bool ordered = true;
  for (std::size_t i = 0; i < quests.size(); ++i) {
    // Index 2 must hold quest 3, because quest ids start at 1.
    if (static_cast<std::size_t>(quests[i].id) == i + 1) continue;
    ordered = false;
    engine::Log::Error("Quest " + std::to_string(static_cast<int>(quests[i].id)) + " stands at position " +
                       std::to_string(i) + "; saved quests would be read into the wrong quest");
  }
  return ordered;
}

// The result points into the `quests` vector and is valid only until that list is replaced or
// resized.
QuestManager::Quest* QuestManager::GetQuest(QuestId id) {
  if (id == QuestId::NONE) return nullptr;
  for (Quest& quest : quests)
    if (quest.id == id) return &quest;
  return nullptr;
}

void QuestManager::SetActiveQuest(Quest* quest) {
  // Setting the quest that is already active does nothing, so the change event is raised only for
  // a real change.
  if (!quest || quest->id == activeQuestId || !quest->IsStarted()) return;
  activeQuestId = quest->id;
  OnActiveQuestChange.Raise(this, QuestEventArgs{quest});
}

// Looks for the quest to show, in this order: the remembered one if started, then the first
// started one, then a finished one. It may update activeQuestId along the way, so it is more than
// a plain getter. Only a switch to another started quest raises the change event.
QuestManager::Quest* QuestManager::GetActiveQuest() {
  Quest* remembered = GetQuest(activeQuestId);
  if (remembered && remembered->IsStarted()) return remembered;
  for (Quest& quest : quests) {
    if (!quest.IsStarted()) continue;
    activeQuestId = quest.id;
    OnActiveQuestChange.Raise(this, QuestEventArgs{&quest});
    return &quest;
  }
  // Other finished quests are considered only when no quest is remembered. Otherwise the
  // remembered one is kept as long as it is finished and waits to be completed.
  if (!remembered) {
    for (Quest& quest : quests) {
      if (!quest.IsFinished()) continue;
      activeQuestId = quest.id;
      return &quest;
    }
  } else if (remembered->IsFinished()) {
    return remembered;
  }
  activeQuestId = QuestId::NONE;
  return nullptr;
}

void QuestManager::UpdateQuestStates() {
  // One pass in list order. If quest 3 fails here, quest 4 waiting for it can open in the same
  // pass, while a quest that waits for a later one opens only in the next pass.
  for (Quest& quest : quests) quest.UpdateQuestState();
}

QuestManager::Quest* QuestManager::GetFirstQuestWithState(QuestState state, QuestNPC npcAssigned,
                                                          bool finishByInteraction) {
  for (Quest& quest : quests) {
    if (quest.state != state) continue;
    // Without a character the first quest in the state is taken, and finishByInteraction is not
    // looked at.
    if (npcAssigned == QuestNPC::NONE) return &quest;
    // The state decides who matters: the receiver for started and finished quests, the giver for
    // available ones. Only started quests are also matched by finishByInteraction, and for any
    // other state a named character finds nothing.
    switch (state) {
      case QuestState::STARTED:
        if (quest.npcReceiver == npcAssigned && quest.finishByInteraction == finishByInteraction) return &quest;
        break;
      case QuestState::FINISHED:
        if (quest.npcReceiver == npcAssigned) return &quest;
        break;
      case QuestState::AVAILABLE:
        if (quest.npcGiver == npcAssigned) return &quest;
        break;
      default: break;
    }
  }
  return nullptr;
}

// Old business comes before new: first a started quest that talking to this character settles,
// then a finished one to hand in, and only then one to offer.
QuestManager::Quest* QuestManager::GetNPCOpenQuest(QuestNPC npc) {
  if (Quest* quest = GetFirstQuestWithState(QuestState::STARTED, npc, true)) return quest;
  if (Quest* quest = GetFirstQuestWithState(QuestState::FINISHED, npc, false)) return quest;
  return GetFirstQuestWithState(QuestState::AVAILABLE, npc, false);
}

std::vector<QuestManager::Quest*> QuestManager::GetQuests(QuestState state) {
  std::vector<Quest*> found;
  for (Quest& quest : quests)
    if (quest.state == state) found.push_back(&quest);
  return found;
}

std::vector<QuestManager::Quest*> QuestManager::GetQuestsAvailableAtFloor(DungeonFloor floor) {
  std::vector<Quest*> found;
  for (Quest& quest : quests)
    if (quest.availableAtFloor == floor) found.push_back(&quest);
  return found;
}

std::int32_t QuestManager::GetNumberOfQuestsAtFloor(DungeonFloor floor) const {
  std::int32_t count = 0;
  for (const Quest& quest : quests)
    if (quest.availableAtFloor == floor) ++count;
  return count;
}

std::int32_t QuestManager::GetNumberOfQuestsFinishByInteractionAtFloor(DungeonFloor floor) const {
  std::int32_t count = 0;
  for (const Quest& quest : quests)
    if (quest.availableAtFloor == floor && quest.finishByInteraction) ++count;
  return count;
}

bool QuestManager::HasState(QuestState state) const {
  for (const Quest& quest : quests)
    if (quest.state == state) return true;
  return false;
}

bool QuestManager::HasOpenQuestWithItemRequired(CustomItemType item) const {
  for (const Quest& quest : quests) {
    // A finished quest counts as open, because its required item is not taken until it is
    // completed.
    if (quest.state != QuestState::STARTED && quest.state != QuestState::FINISHED) continue;
    if (quest.giveOnStartItem == item || quest.requiresItem == item) return true;
  }
  return false;
}

void QuestManager::ReloadQuestOnStart(QuestId questId, CustomItemType droppedItemType, engine::SceneObject* questObject) {
  if (!questObject) return;
  const Quest* quest = GetQuest(questId);
  const bool bossDefeated = GameData::IsInstanceSet() && GameData::Instance().isBossDefeated;
  // Here the object goes away. If the boss is already beaten, the exit is opened too, so that a
  // reload after the fight does not leave the hero behind a closed door.
  if (!quest || !quest->IsStarted()) {
    CustomUtils::Deactivate(questObject);
    if (bossDefeated && LevelManager::IsInstanceSet())
      if (CustomLevel* level = LevelManager::Instance().dungeonLevel.Get()) level->OpenExitInteractables();
    return;
  }
  // After a reload with the boss already beaten, the hero gets the quest's drop again as loot, but
  // only if it is not held yet, so repeated reloads do not pile up copies.
  if (bossDefeated && droppedItemType != CustomItemType::NONE)
    if (PlayerEquipment* equipment = HeroEquipment(); equipment && !equipment->HasItemType(droppedItemType))
      equipment->AddLoot(CustomItemGenerator::GenerateQuestItem(droppedItemType));
  CustomUtils::Activate(questObject);
}

void QuestManager::ResetQuests() {
  for (Quest& quest : quests) quest.ResetQuest();
  activeQuestId = QuestId::NONE;
  // Seeds kept from an earlier save must not be written into the save of a new game.
  unheldQuestSeeds_.clear();
}

std::vector<std::string> QuestManager::GetQuestSeeds() const {
  std::vector<std::string> seeds;
  seeds.reserve(quests.size());
  for (const Quest& quest : quests) seeds.push_back(quest.GetSeed());
  // Seeds that LoadDataFromSeeds had no quest for go back behind the held ones. With 27 quests and
  // 30 loaded seeds, the last three return to their old positions.
  seeds.insert(seeds.end(), unheldQuestSeeds_.begin(), unheldQuestSeeds_.end());
  return seeds;
}

Quest::RewardSeeds QuestManager::GetQuestRewardItemSeeds(const Quest::RewardSeeds& previous) {
  // States are brought up to date first, as this is called to write the rewards. Missing items are
  // then filled in from `previous` or generated.
  UpdateQuestStates();
  Quest::RewardSeeds seeds;
  seeds.reserve(quests.size() * 2);
  for (Quest& quest : quests) {
    quest.LoadOrGenerateRewardItems(previous);
    // Each quest writes two entries, an empty one where it has no item. The quest at index 2 thus
    // fills entries 4 and 5, and leaving an empty one out would shift the entries of the quests
    // after it.
    for (const Quest::ItemPtr& item : {quest.rewardItem1, quest.rewardItem2})
      seeds.push_back(item ? std::optional<std::string>(item->GetSeed()) : std::nullopt);
  }
  // Entries beyond the held quests are carried over unchanged: 27 quests write 54 entries, so of
  // 60 earlier ones the last six are appended.
  if (previous.size() > seeds.size()) seeds.insert(seeds.end(), previous.begin() + static_cast<std::ptrdiff_t>(seeds.size()), previous.end());
  return seeds;
}

void QuestManager::LoadDataFromSeeds(const std::vector<std::string>& questSeeds, const Quest::RewardSeeds& rewardSeeds) {
  // Either list may be the shorter one; only positions that exist in both are read here.
  const std::size_t held = std::min(quests.size(), questSeeds.size());
  const auto named = [&](std::size_t i) { return SeedQuestNumber(questSeeds[i]); };
  // A seed standing at its own quest is that quest's; a seed standing elsewhere (an edited or
  // damaged list) goes to the quest it names, unless that quest has read its own: a quest never
  // takes another quest's state.
  std::vector<bool> hasSeed(quests.size(), false);
  std::vector<bool> stray(held, false);
  // All seeds in their right place are read before any stray one. If index 0 names quest 3 and
  // index 2 holds quest 3's own seed, the own seed wins and the stray one is dropped in the second
  // pass.
  for (std::size_t i = 0; i < held; ++i) {
    const std::optional<std::int32_t> number = named(i);
    stray[i] = number && *number != static_cast<std::int32_t>(quests[i].id);
    // An unreadable seed is logged there and leaves the quest free for a stray one.
    if (!stray[i]) hasSeed[i] = quests[i].LoadQuestFromSeed(questSeeds[i], rewardSeeds);
  }
  for (std::size_t i = 0; i < held; ++i) {
    if (!stray[i]) continue;
    const std::optional<std::int32_t> number = named(i);
    const auto owner = std::find_if(quests.begin(), quests.end(),
                                    [&](const Quest& q) { return static_cast<std::int32_t>(q.id) == *number; });
    const std::size_t at = static_cast<std::size_t>(owner - quests.begin());
    const std::string warning = "Quest seed \"" + questSeeds[i] + "\" names quest " + std::to_string(*number) +
                                " but stands at quest " + std::to_string(static_cast<int>(quests[i].id));
    // The test for the end must come first: if no quest has the number, `at` equals the list's
    // size and hasSeed[at] would read past its end.
    if (owner == quests.end() || hasSeed[at]) {
      engine::Log::Warning(warning + "; dropped, the quests keep their own state");
      continue;
    }
    engine::Log::Warning(warning + "; read into quest " + std::to_string(*number));
    hasSeed[at] = owner->LoadQuestFromSeed(questSeeds[i], rewardSeeds);  // a second stray one is dropped
  }
  // Keeps the seeds that have no quest, for GetQuestSeeds to write back. The minimum keeps the
  // start within a short list: with 10 seeds for 27 quests the range is empty.
  unheldQuestSeeds_.assign(questSeeds.begin() + static_cast<std::ptrdiff_t>(std::min(questSeeds.size(), quests.size())),
                           questSeeds.end());
  // Runs only after all seeds are read, because opening a quest depends on the loaded state of its
  // prerequisite.
  UpdateQuestStates();
  SetActiveQuest(GetActiveQuest());
}

// ---- Messages ----

void QuestManager::ShowMessage(const std::string& textKey, const TextArgs& arguments) {
  ShowMessage(textKey, Duration::NORMAL, Priority::NORMAL, true, arguments);
}

void QuestManager::ShowMessage(const std::string& textKey, Duration duration, Priority priority,
                               bool hidePreviousMessage, const TextArgs& arguments) {
  if (InfoPanelScript* panel = questPanel.Get())
    panel->ShowMessage(textKey, duration, priority, hidePreviousMessage, arguments);
}

void QuestManager::ShowMessage(const std::string& textKey, Priority priority, const TextArgs& arguments) {
  ShowMessage(textKey, Duration::NORMAL, priority, true, arguments);
}

void QuestManager::ShowTwoLineMessage(const std::string& firstLineKey, const std::string& secondLineKey,
                                      Duration duration, Priority priority, bool hidePreviousMessage,
                                      const TextArgs& arguments) {
  // Both lines are translated here, each with the same arguments, because the panel receives one
  // finished text with markup and not two keys.
  if (InfoPanelScript* panel = questPanel.Get())
    panel->ShowMessage(CreateTwoLineMessage(TomeLocalization::GetTranslationText(firstLineKey, arguments),
                                            TomeLocalization::GetTranslationText(secondLineKey, arguments)),
                       duration, priority, hidePreviousMessage);
}

void QuestManager::HideMessage() {
  if (InfoPanelScript* panel = questPanel.Get()) panel->HideText();
}

bool QuestManager::IsShowingMessage(const std::string& text) const {
  // Without a panel nothing can be showing, so the answer is false.
  const InfoPanelScript* panel = questPanel.Get();
  return panel && panel->IsDisplayingMessage(text);
}

std::string QuestManager::CreateTwoLineMessage(const std::string& firstLine, const std::string& secondLine) {
  // The first line is larger and golden, the second light grey. The texts go in as they are, so
  // markup inside them takes effect as well.
  return "<color=#E4C246FF><size=28>" + firstLine + "</size></color>\n<color=#DADADAFF>" + secondLine + "</color>";
}

// ---- DestroyObjectIfQuestNotStarted ----

void DestroyObjectIfQuestNotStarted::Start() {
  // Without a quest id the object is left alone.
  if (questId == QuestId::NONE) return;
  // Only a quest in the started state keeps the object; one already finished or completed removes
  // it too. The check runs once, so starting the quest later does not bring the object back.
  QuestManager* manager = Manager();
  const Quest* quest = manager ? manager->GetQuest(questId) : nullptr;
  // An id without a quest destroys the object too: its quest can never be started.
  if (!quest || !quest->IsStarted()) engine::Destroy(&sceneObject());
}

}  // namespace game
