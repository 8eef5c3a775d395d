// Death of a character: the ordinary death after a killing blow with its rewards and corpse, and
// the silent kill without any.
#include <array>
#include <utility>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "combat/FrostStateScript.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/LevelManager.h"
#include "enemies/EnemyCharacter.h"
#include "enemies/EnemyStats.h"
#include "engine/core/Log.h"
#include "foundation/CustomUtils.h"
#include "platform/services/MobileServices.h"
#include "player/PlayerController.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "stats/CharacterStats.h"
#include "stats/Health.h"
#include "stats/PlayerStats.h"
#include "types/GamePrefKey.h"
#include "types/QuestId.h"
#include "world/QuestManager.h"

namespace game {

namespace {

// The boss achievement of each area's last floor.
const char* BossAchievement(DungeonFloor floor) {
  // Floors 2, 5, 8 and so on up to 23 have an entry, one in every three. Floor 5 gives
  // SECOND_BOSS_DEFEATED, while floor 4 gives null, which the caller takes as nothing to unlock.
  switch (static_cast<std::int32_t>(floor)) {
    case 2: return "FIRST_BOSS_DEFEATED";
    case 5: return "SECOND_BOSS_DEFEATED";
    case 8: return "THIRD_BOSS_DEFEATED";
    case 11: return "FOURTH_BOSS_DEFEATED";
    case 14: return "FIFTH_BOSS_DEFEATED";
    case 17: return "SIXTH_BOSS_DEFEATED";
    case 20: return "SEVENTH_BOSS_DEFEATED";
    case 23: return "EIGHTH_BOSS_DEFEATED";
    default: return nullptr;
  }
}

// Quests whose story keeps the exit shut after the elite or boss fell, with their location.
constexpr std::array<std::pair<CustomLocation, QuestId>, 5> kExitKeptShut = {{
    {CustomLocation::DUNGEON_BOSS, QuestId::QUEST_17_ACT5_BLOOD_PORTAL},
    {CustomLocation::DUNGEON, QuestId::QUEST_13_ACT4_LIVING_FLAME},
    {CustomLocation::DUNGEON, QuestId::QUEST_25_ACT7_TEMPLE_EXPLORATION},
    {CustomLocation::DUNGEON_BOSS, QuestId::QUEST_07_ACT2_DWARVEN_CHRONICLE},
    {CustomLocation::DUNGEON_BOSS, QuestId::QUEST_21_ACT6_EYE_OF_THE_ORACLE},
}};

// Without a quest manager, or with a quest it cannot find, the answer is false, so such a quest
// never keeps an exit shut.
bool QuestStarted(QuestId id) {
  if (!QuestManager::IsInstanceSet()) return false;
  const Quest* quest = QuestManager::Instance().GetQuest(id);
  return quest && quest->IsStarted();
}

// Erases every entry that points to the character, so duplicates go too and a character that is
// not listed changes nothing.
template <class List>
void Unlist(List& list, const CustomCharacter* character) {
  std::erase_if(list, [character](const auto& r) { return static_cast<const CustomCharacter*>(r.Get()) == character; });
}

// Takes the character off the registry's living lists.
void UnlistLiving(CustomCharacter& character) {
  if (!CharacterManager::IsInstanceSet()) return;
  CharacterManager& registry = CharacterManager::Instance();
  // The friendly flag is tested first, so an enemy fighting on the friendly side leaves the
  // friendly list and not the enemy one.
  if (character.friendly) Unlist(registry.friendlyCharacters, &character);
  else if (character.AsEnemy()) Unlist(registry.enemyCharacters, &character);
}

}  // namespace

// Does not look at isAlive itself; Death and Kill clear it before they call here. Characters that
// are neither elite nor boss change nothing.
void CustomCharacter::OpenExitDoorsIfDead() {
  if (!IsEliteEnemy() && !IsBossEnemy()) return;
  if (!LevelManager::IsInstanceSet()) return;
  LevelManager& manager = LevelManager::Instance();
  // Location and quest must both match. QUEST_13 started keeps the exit shut in DUNGEON, but the
  // same quest has no effect in DUNGEON_BOSS.
  for (const auto& [location, quest] : kExitKeptShut)
    if (manager.currentLocation == location && QuestStarted(quest)) return;
  if (CustomLevel* level = manager.dungeonLevel.Get()) level->OpenExitInteractables();
}

void CustomCharacter::Death(const std::string& /*attackerName*/) {
  // Cleared at once, not in the deferred part, so the movement routines, which test this flag
  // every frame, stop without waiting for DoOnDeath.
  isAlive = false;
  OpenExitDoorsIfDead();
  // After the current hit has been fully handled.
  Invoke("DoOnDeath", 0.0f, [this] { DoOnDeath(); });
}

void CustomCharacter::DoOnDeath() {
  // Several killing blows can each queue a DoOnDeath; only the first gets past this test, so
  // kills, experience and loot are counted once. Kill sets the same flag, which also turns a
  // DoOnDeath still waiting into a no-op.
  if (deathStarted) return;
  deathStarted = true;
  stunned = false;
  RefreshAnimatorSpeed();
  CharacterModel* m = model.Get();
  if (m) m->AnimationStart(m->A__DEATH_STARTED);
  // Repeats what Death did, which matters when DoOnDeath is reached by a direct call.
  isAlive = false;
  interruptable = false;
  SetInCombat(false);
  CustomUtils::ExecuteTrigger(&deathTriggers);

  auto* self = AsHero();
  // Rewards and the release of the cell are for characters other than the hero. The counters and
  // loot further need an enemy and an existing hero to credit.
  if (!self) {
    PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
    if (auto* enemy = AsEnemy(); enemy && hero) {
      const bool boss = IsBossEnemy();
      if (boss) {
        // Boss kills are counted before the friendly test below, so a boss on the friendly side
        // raises this counter but not the general kill count.
        ++hero->charBossKills;
        GamePrefs::IncrementLong(GamePrefKey::TOTAL_BOSS_KILLS);
        if (LevelManager::IsInstanceSet())
          if (const char* achievement = BossAchievement(LevelManager::Instance().currentFloor))
            platform::MobileServices::Get().UnlockAchievement(achievement);
      }
      if (!friendly) {
        ++hero->charKills;
        CharacterManager* registry = CharacterManager::InstanceIfSet();
        if (registry) registry->RegisterCountedKill(enemy);
        if (PlayerController* heroController = hero->Controller()) heroController->OnSchemeEightEnemyDefeated();
        GamePrefs::IncrementLong(GamePrefKey::TOTAL_KILLS);
        // The hero leaves combat only when no other enemy keeps up the fight. The dying enemy is
        // still in enemyCharacters at this point, but its own combat state was cleared above.
        if (registry && !registry->AreEnemiesAttackingOrSearchingForPlayer()) hero->SetInCombat(false);
      }
      GameData* data = GameData::InstanceIfSet();
      // Once a boss has paid, a further boss gives neither experience nor loot while
      // isBossDefeated stays set, although its kill was already counted above. Ordinary enemies
      // are not held back by the flag.
      const bool bossAlreadyPaid = boss && data && data->isBossDefeated;
      if (hero->isAlive && !bossAlreadyPaid) {
        PlayerStats* heroStats = hero->Stats();
        const EnemyStats* enemyStats = enemy->Stats();
        // On the start level a hero of level 3 or higher earns no experience, while one of level 2
        // still does. Loot drops in both cases.
        const bool startLevelVeteran = LevelManager::IsStartLevel() && heroStats && heroStats->CurrentLevel() > 2;
        if (heroStats && enemyStats && !startLevelVeteran) heroStats->IncreaseExperience(enemyStats->experience, true);
        DropLootOnDeath();
        // Set after the payment, because bossAlreadyPaid was read from the same flag.
        if (boss && data) data->isBossDefeated = true;
      }
    }
    RemoveLastOccupiedCell();
  }

  if (CharacterManager::IsInstanceSet()) {
    CharacterManager& registry = CharacterManager::Instance();
    // A friendly character only leaves its list. The others are also entered among the corpses,
    // after leaving the living enemies, so an enemy is not in both lists.
    if (friendly) {
      Unlist(registry.friendlyCharacters, this);
    } else {
      if (AsEnemy()) Unlist(registry.enemyCharacters, this);
      registry.corpseCharacters.emplace_back(this);
    }
  }

  // A frozen death is handed to the frost script and the normal model is hidden, so neither the
  // death animation nor its sound is played. The pending flag takes the same path when frozen is
  // no longer set.
  if (frozen || frostDeathPending) {
    frostDeathPending = false;
    if (FrostStateScript* frost = frostScript.Get()) frost->OnDeath();
    if (m) m->sceneObject().SetActive(false);
  } else if (m) {
    m->Animation_DEATH_RANDOM();
    m->Play(m->S__CHARACTER_DEATH);
  } else {
    engine::Log::Info("model is null");
  }

  if (CustomController* c = controller.Get()) {
    if (engine::Collider* forward = c->forwardCollider.Get()) forward->SetEnabled(false);
    c->DisableCharacterColliders();
  }
  // Listeners run before deathFinished is set, so one that reads it here still sees the earlier
  // value.
  OnStateChange.Raise(this);
  deathFinished = true;
  StartTurnOffAI();
}

// Runs at once instead of through Invoke, and reaches neither the death triggers nor the corpse
// list. It frees the cell and opens the exit itself, since DoOnDeath will not run its body
// afterwards.
void CustomCharacter::Kill() {
  UnlistLiving(*this);
  if (CharacterStats* collection = Stats())
    if (Health* health = collection->HealthStat()) health->SetStatCurrentValue(0);
  isAlive = false;
  deathStarted = true;
  RefreshAnimatorSpeed();
  if (CharacterModel* m = model.Get()) m->Animation_DEATH_RANDOM();
  OnStateChange.Raise(this);
  RemoveLastOccupiedCell();
  OpenExitDoorsIfDead();
}

}  // namespace game
