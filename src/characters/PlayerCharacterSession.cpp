// The hero's part in a floor visit: taking the selected character when it starts, its notices and
// a pending starter pack, the played time, and the saves when the application pauses, resumes or
// quits.
#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <optional>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomEffect.h"
#include "engine/core/Log.h"
#include "engine/services/Files.h"
#include "engine/services/Guid.h"
#include "dungeon/LevelManager.h"
#include "foundation/CustomUtils.h"
#include "items/PlayerEquipment.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/MultiAdManager.h"
#include "online/services/CustomAnalyticsSender.h"
#include "platform/scheduler/Scheduler.h"
#include "records/IPlayerData.h"
#include "session/GamePrefs.h"
#include "session/SaveIoWorker.h"
#include "session/ScreenFade.h"
#include "stats/CharacterStats.h"
#include "stats/Health.h"
#include "types/GamePrefKey.h"
#include "ui/screens/combat/DeathGreyOutScript.h"
#include "session/ApplicationManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/GameSave.h"
#include "types/CustomConstants.h"
#include "ui/screens/GuiManager.h"
#ifdef DUNGEON_DEVELOPER_BUILD
#include "player/ButtonController.h"
#endif

namespace game {

void PlayerCharacter::RemoveAllEffects() {
  // The loop runs over a copy whose shared pointers keep each effect alive during its own Remove,
  // so an effect that takes itself out of the live list cannot upset the iteration.
  const std::vector<std::shared_ptr<CustomEffect>> copy = Effects();
  for (const auto& effect : copy)
    if (effect) effect->Remove();
}

namespace {

// Gives the registered instance when there is one. Otherwise Instance() is called only after the
// scene search has found a T, so a scene without that manager yields null and callers have to test
// for it.
template <class T>
T* FindManager() {
  if (T* found = T::InstanceIfSet()) return found;
  return engine::Runtime::Current().FindFirst<T>() ? &T::Instance() : nullptr;
}

// Empty text counts as blank, because all_of holds for an empty range. The lambda takes unsigned
// char because isspace is undefined for negative values, which a plain char can have in non-ASCII
// text.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The cast drops the fraction, so 12.9 seconds gives 12. Stamps taken from this clock can only be
// compared within one run of the game.
std::int64_t WholeSecondsSinceStart() {
  return static_cast<std::int64_t>(engine::Runtime::Current().realtimeSinceStartup());
}

}  // namespace

void PlayerCharacter::Awake() {
  deathGreyOutScript = GetComponentInChildren<DeathGreyOutScript>(true);
  if (engine::SceneObject* rear = cameraBack.Get()) rear->SetActive(false);
  // Inside the gameplay scene the screen stays black until the level is shown.
  if (GameManager* manager = FindManager<GameManager>()) {
    CustomUtils::Activate(manager->loadingCamera.Get());
    ScreenFade::ChangeColor(engine::Color{0.0f, 0.0f, 0.0f, 1.0f}, false);
  }
  CustomCharacter::Awake();
}

// The order matters: id, name and hardcore flag are taken from the game data before
// CheckPlayerState runs, and before the ankh check and the starter pack compare them with stored
// values.
void PlayerCharacter::Start() {
  CustomCharacter::Start();
  // A hero outside a floor visit (no game data: a test scene) only joins its registry.
  GameData* data = FindManager<GameData>();
  if (data) {
    name = data->loadedCharacterName;
    hardcore = data->loadHardcore;
    // Here -1 means that no power level was requested. The request is used up by setting it back
    // to -1, so a later hero start with the same game data keeps its own level.
    if (data->loadEnemyPowerLevelIndex != -1) {
      enemyPowerLevelIndex = data->loadEnemyPowerLevelIndex;
      data->loadEnemyPowerLevelIndex = -1;
    }
    // An id the hero already has is left alone. A blank one is filled from the loaded id, and a
    // new id is made only when that is missing or blank too.
    if (IsBlank(playerId)) {
      const std::string loaded = data->loadPlayerId.value_or(std::string());
      playerId = IsBlank(loaded) ? engine::Guid::NewText() : loaded;
    }
  }
  if (CharacterManager* registry = FindManager<CharacterManager>()) registry->friendlyCharacters.emplace_back(this);
  if (GameManager* manager = data ? FindManager<GameManager>() : nullptr) manager->CheckPlayerState();
  if (CharacterModel* m = model.Get()) m->ReloadModel();

  // Registered with this hero as owner, which is how OnDestroy finds it again through RemoveOwner.
  // The damage handler below is removed by its token instead.
  OnCombatStateChange.Add([this](CustomCharacter* sender) { CombatStateChange(sender); }, this);
  if (CharacterStats* collection = Stats())
    if (Health* health = collection->HealthStat()) {
      // The collection is remembered so that OnDestroy unsubscribes from the one used here,
      // whatever Stats() returns by then.
      subscribedStats_ = collection;
      damageReceivedToken_ = health->OnDamageReceived.Add(
          [this](Health* sender, const DamageReceivedEventArgs& args) { OnDamageReceived(sender, args); });
    }

  const std::string pendingAnkhId = GamePrefs::LoadString(GamePrefKey::ANKH_RESURRECTION_PENDING_MESSAGE_PLAYER_ID, "");
  // Either the in-memory flag or a stored id equal to this hero's triggers the notice. A hero with
  // an empty id cannot match through the stored id. Both triggers are cleared before the routine
  // starts, so one resurrection gives one notice.
  if (ShowAnkhMessage() || (!playerId.empty() && playerId == pendingAnkhId)) {
    ShowAnkhMessage() = false;
    GamePrefs::SaveString(GamePrefKey::ANKH_RESURRECTION_PENDING_MESSAGE_PLAYER_ID, "");
    platform::Scheduler::RunBound(ShowAnkhResurrectionMessage(), sceneObject());
  }
  if (data && data->staleSaveNoticePending) {
    data->staleSaveNoticePending = false;
    platform::Scheduler::RunBound(ShowStaleSaveMessage(), sceneObject());
  }
  // The flag stays set during the 0.1 second delay; EquipOnStart clears it once the equipment has
  // been handed out.
  if (data && data->cheatEquipOnStart) Invoke("EquipOnStart", 0.1f, [this] { EquipOnStart(); });
  DeliverPendingStarterPack();
  if (LevelManager* levels = LevelManager::InstanceIfSet()) levels->levelFinished = false;
}

// Decides whether the waiting pack belongs to this hero. A stored id decides alone, a stored name
// counts only when there is no id, and with neither the first hero to start may take it. If no
// store is found, the pending preference is left untouched, so a later start can try again.
void PlayerCharacter::DeliverPendingStarterPack() {
  if (!GamePrefs::LoadBool(GamePrefKey::STARTER_PACK_GIVE_REWARDS_LATER, false)) return;
  const std::string pendingId = GamePrefs::LoadString(GamePrefKey::STARTER_PACK_PENDING_PLAYER_ID, "");
  const std::string pendingName = GamePrefs::LoadString(GamePrefKey::STARTER_PACK_PENDING_CHARACTER_NAME, "");
  bool mine;
  // With a stored id the name is not consulted: a pack for id A is not given to a hero with id B,
  // even when both have the same name.
  if (!IsBlank(pendingId)) mine = !IsBlank(playerId) && playerId == pendingId;
  else if (IsBlank(pendingName)) mine = true;
  else mine = !IsBlank(name) && name == pendingName;
  if (!mine) return;
  if (InAppPurchaseManager* store = FindManager<InAppPurchaseManager>()) store->GiveStarterPackRewards(this);
}

void PlayerCharacter::EquipOnStart() {
#ifdef DUNGEON_DEVELOPER_BUILD
  // The test panel's full test hero first: its levels, points and kit.
  if (GuiManager* gui = GuiManager::InstanceIfSet())
    if (ButtonController* buttons = gui->buttonController.Get()) buttons->TestFull(true);
#endif
  // The developer test button of the hero controller comes with it; the test equipment is here.
  if (PlayerEquipment* gear = equipment.Get()) gear->EquipTestEquip();
  // Cleared after use, so the next hero start with the same game data does not equip the test
  // items again.
  if (GameData* data = GameData::InstanceIfSet()) data->cheatEquipOnStart = false;
}

engine::Routine PlayerCharacter::ShowAnkhResurrectionMessage() {
  co_await platform::Scheduler::WaitForSeconds(3.0f);
  // The GUI is looked up after the wait, because it may have gone or been replaced in those three
  // seconds.
  if (GuiManager* gui = GuiManager::InstanceIfSet())
    gui->ShowImportantMessage("item__ankh_resurrection_used", InfoPanelScript::InfoPanelMessageDuration::LONG,
                              InfoPanelScript::InfoPanelMessagePriority::HIGH);
}

engine::Routine PlayerCharacter::ShowStaleSaveMessage() {
  // One second longer than the ankh notice, so when Start launches both, the ankh message comes
  // first.
  co_await platform::Scheduler::WaitForSeconds(4.0f);
  if (GuiManager* gui = GuiManager::InstanceIfSet())
    gui->ShowImportantMessage("stale_save_replay_rewards", InfoPanelScript::InfoPanelMessageDuration::LONG,
                              InfoPanelScript::InfoPanelMessagePriority::HIGH);
}

// Undoes the subscriptions made in Start before the base class tears down, so neither event can
// call into a destroyed hero.
void PlayerCharacter::OnDestroy() {
  CustomUtils::ClearCameraCenteredBowTarget(this);
  // The remembered collection may be gone already; Get() then gives null and there is no
  // subscription left to remove.
  if (CharacterStats* collection = subscribedStats_.Get())
    if (Health* health = collection->HealthStat()) health->OnDamageReceived.Remove(damageReceivedToken_);
  OnCombatStateChange.RemoveOwner(this);
  CustomCharacter::OnDestroy();
}

// Adds the seconds since the last stamp and moves the stamp to now. With a stamp of 100 and a
// clock of 160 it adds 60; a second call at 160 adds 0. With a stamp of 5000 and a clock of 30 it
// adds 0 and restarts from 30.
void PlayerCharacter::RefreshCharPlayedTime() {
  const std::int64_t now = WholeSecondsSinceStart();
  // Without a stored stamp the default of 0 counts the whole time since this run began.
  const std::int64_t last = GamePrefs::LoadLong(GamePrefKey::CHAR_TIME_PLAYED_IN_SECONDS_LAST_SAVED_TIME, 0);
  // The stamp is a preference read against this runtime's clock since its start: one left by an
  // earlier run of the game (a hero loaded without the load window's fresh stamp) can stand
  // ahead of the clock. Such a stamp counts nothing, so the played time never falls below what
  // the hero had; counting goes on from now.
  const std::int64_t played = std::max<std::int64_t>(0, now - last);
  charTimePlayedInSeconds += played;
  engine::Log::Info("RefreshCharPlayedTime: " + std::to_string(charTimePlayedInSeconds) + "s CHANGE: +" +
                    std::to_string(played) + "s");
  // Without this step the next call would count the same seconds again.
  GamePrefs::SaveLong(GamePrefKey::CHAR_TIME_PLAYED_IN_SECONDS_LAST_SAVED_TIME, now);
}

// Not a plain getter: each call advances the total and rewrites the stored stamp.
std::int64_t PlayerCharacter::GetCharPlayedTimeInSeconds() {
  RefreshCharPlayedTime();
  return charTimePlayedInSeconds;
}

// Called for both directions. Resuming restamps the clocks and retries a pending save; pausing
// saves the hero if something has changed.
void PlayerCharacter::OnApplicationPause(bool paused) {
  engine::Log::Info(std::string("Application pause: ") + (paused ? "True" : "False"));
  if (!paused) {
    // Time spent paused does not count as played.
    const std::int64_t now = WholeSecondsSinceStart();
    GamePrefs::SaveLong(GamePrefKey::CHAR_TIME_PLAYED_IN_SECONDS_LAST_SAVED_TIME, now);
    GamePrefs::SaveLong(GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS_SAVED_TIME, now);
    HandlePendingSaveIoFlushOnResume();
  }
  // This check follows the resume work on purpose of order: the stamps are renewed even while an
  // ad is showing, but no save is made then.
  if (MultiAdManager* ads = MultiAdManager::InstanceIfSet(); ads && ads->IsShowAdInProgress()) return;
  // Everything below is for pausing only. A dead hardcore hero is not saved, nor is one whose exit
  // cloud save has already been made.
  if (!paused || IsHardcoreCharacterAndDead() || ApplicationManager::State().isExitCloudSaveAlreadyDone) return;
  if (!saveRequiredPlayerModified) {
    engine::Log::Info("Application pause - saving skipped");
    return;
  }
  engine::Log::Info("Application pause - saving game");
  if (GameManager* manager = GameManager::InstanceIfSet())
    manager->SavePlayerToSaveGame(false, true, SaveReason::ON_APPLICATION_PAUSED);
  // A following pause or quit now skips its save until something sets the flag again.
  saveRequiredPlayerModified = false;
}

// Runs when the stored marker says that save writing was still pending. It saves the current
// record locally, flushes the worker and logs the failures it reports; the marker itself is not
// changed here.
void PlayerCharacter::HandlePendingSaveIoFlushOnResume() {
  if (!GamePrefs::LoadBool(GamePrefKey::SAVE_IO_PENDING_FLUSH, false)) return;
  engine::Log::Info("Pending save IO flush marker found on resume. Triggering local recovery save.");
  constexpr const char* kNotAttempted = "Resume recovery save was not attempted. Keeping pending save IO marker set.";
  try {
    GameData* data = GameData::InstanceIfSet();
    // The shared pointer keeps the record alive until the save and the flush are over.
    std::shared_ptr<IPlayerData> record = data ? data->GetCurrentPlayerDataShared() : nullptr;
    if (!record) {
      engine::Log::Warning(kNotAttempted);
      return;
    }
    record->SavePlayerToData();
    data->SavePlayerData(record, false, false, SaveReason::RESUME_PENDING_SAVE_IO_FLUSH);
    // Flushed before the loop below, so that failures from the save just requested can be
    // collected in this call.
    SaveIoWorker::Flush(500);
    std::string message;
    bool critical = false;
    while (SaveIoWorker::TryConsumeFailure(message, critical)) {
      if (critical) engine::Log::Error("Resume recovery save IO failure: " + message);
      else engine::Log::Warning("Resume recovery save IO failure (best-effort): " + message);
    }
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Failed to trigger resume recovery save: ") + e.what());
    engine::Log::Warning(kNotAttempted);
  }
}

// The save depends on the hero's state, but the temporary folder is cleared on each quit, after
// the save step.
void PlayerCharacter::OnApplicationQuit() {
  engine::Log::Info("Application quit - PlayerCharacter");
  CustomAnalyticsSender::SendGameOver();
  if (!IsHardcoreCharacterAndDead()) {
    if (saveRequiredPlayerModified && !ApplicationManager::State().isExitCloudSaveAlreadyDone) {
      engine::Log::Info("Application quit - saving game");
      if (GameManager* manager = GameManager::InstanceIfSet())
        manager->SavePlayerToSaveGame(false, false, SaveReason::ON_APPLICATION_QUIT);
      saveRequiredPlayerModified = false;
    } else {
      engine::Log::Info("Application quit - saving skipped");
    }
  }
  // A path set on the hero takes precedence over the default one; ClearTemporaryFolder checks both
  // in the same way.
  ClearTemporaryFolder(temporaryFolderPath ? *temporaryFolderPath : CustomConstants::TEMPORARY_FOLDER_PATH.str());
}

namespace {

// Why `path` must not be emptied, or none when it is the game's own temporary folder. The path
// comes from configuration, so a wrong one must never take saves or anything else with it.
std::optional<std::string> TemporaryFolderProblem(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // symlink_status looks at the entry itself and not at its target, so a link is recognised as
  // one. A path that does not exist fails the folder test below.
  const fs::file_status own = fs::symlink_status(path, ec);
  if (fs::is_symlink(own)) return "it is a link";
  if (!fs::is_directory(own)) return "it is not a folder";
  // Resolving both paths removes dot segments and links in parent folders, so the comparison below
  // is between real locations and not spellings.
  const fs::path resolved = fs::canonical(path, ec);
  if (ec) return "it cannot be resolved";
  const fs::path dataFolder = fs::canonical(engine::Paths::PersistentDataPath(), ec);
  if (ec) return "the data folder cannot be resolved";
  // Exactly one location passes. If the data folder were /data and the folder name tmp, then
  // /data/tmp would be accepted, while /data and /data/tmp/old would be refused.
  if (resolved != dataFolder / std::string(CustomConstants::TEMPORARY_FOLDER_PATH.folderName()))
    return "it is not the temporary folder of the data folder";
  // Even the right location is refused if saves, backups or recovery data are configured to lie
  // inside it, since deleting it would take them along.
  for (const PersistentFolder* kept : {&CustomConstants::SAVE_FOLDER_PATH, &CustomConstants::BACKUP_FOLDER_PATH,
                                       &CustomConstants::SHARED_DATA_RECOVERY_FOLDER_PATH})
    if (GameSave::IsInsideFolder(kept->str(), resolved.string()))
      return "it holds the folder " + std::string(kept->folderName());
  return std::nullopt;
}

}  // namespace

// Empties the folder by deleting and recreating it, once the path has passed its checks.
// Exceptions are logged and not passed on, so a failed cleanup does not interrupt quitting.
void PlayerCharacter::ClearTemporaryFolder(const std::string& path) {
  try {
    if (path.empty()) {
      engine::Log::Error("Refused to clear temporary path: the path is empty");
      return;
    }
    std::error_code ec;
    // A missing folder ends quietly here instead of being logged as a refusal. As links are not
    // followed, a link with a missing target still counts as existing and is refused below.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return;  // nothing to clear
    if (const std::optional<std::string> problem = TemporaryFolderProblem(path)) {
      engine::Log::Error("Refused to clear temporary path " + path + ": " + *problem);
      return;
    }
    engine::Log::Info("Clearing temporary path");
    engine::Directories::Delete(path);
    engine::Directories::Create(path);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Exception during clear of temporary path: ") + e.what());
  }
}

}  // namespace game
