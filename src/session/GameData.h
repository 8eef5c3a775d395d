#pragma once
// The state shared across scenes: which character the front end selected and how to load it, the
// current player record and the account-wide shared record, the texts of the last save, flags
// that hand decisions from one scene to the next, reward amounts for the level-complete dialog,
// ad counters, build and development switches set on the placed object, and the scheme-eight
// turn tuning. A scene singleton that survives scene loads.
//
// Its members are split over several sources by topic: GameData.cpp (start-up repair, focus,
// small queries), GameDataRecords.cpp (reading and upgrading records, escape repair),
// GameDataLoading.cpp (finding and loading a character's save), GameDataSaving.cpp (saving) and
// GameDataShared.cpp (the shared record).
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "types/CharacterClass.h"
#include "types/CustomLocation.h"
#include "types/DifficultyFwd.h"
#include "types/DungeonFloor.h"
#include "types/SaveReason.h"
#include "foundation/Singleton.h"
#include "platform/input/ControllerType.h"
#include "platform/services/Leaderboards.h"
#include "records/IPlayerData.h"
#include "session/SaveIoWorker.h"
#include "session/SharedText.h"

namespace game {

class EncryptionUtils;
class ISharedData;

// Where the screen's safe-area insets were found.
enum class SafeAreaLocation { NONE = 0, LEFT = 1, RIGHT = 2, BOTH = 3 };

// A record read from a save announces a newer layout than this build knows. Such a save belongs
// to a newer build: it is refused, never replaced by an older backup.
class NewerSaveVersionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What became of a save request that was not skipped as unchanged: refused before anything was
// handed to the writer (with the reason), queued (the writer's request, to poll), or written
// synchronously (neither).
struct SaveOutcome {
  std::string reason;  // the save reason ("LEVEL_COMPLETED")
  std::optional<std::string> refusal;
  SaveIoWorker::RequestState commit;
  bool failureTold = false;  // the log and the player were told that the save did not reach the disk
};

class GameData : public Singleton<GameData> {
 public:
  // ---- Versions ----
  static constexpr std::int32_t VERSION_1 = 1, VERSION_2 = 2, VERSION_3 = 3, VERSION_4 = 4, VERSION_5 = 5,
                                VERSION_6 = 6, VERSION_7 = 7, VERSION_8 = 8, VERSION_9 = 9, VERSION_10 = 10,
                                VERSION_11 = 11, VERSION_12 = 12, VERSION_13 = 13, VERSION_14 = 14,
                                VERSION_15 = 15, VERSION_16 = 16, VERSION_17 = 17, VERSION_18 = 18,
                                VERSION_19 = 19, VERSION_20 = 20, VERSION_21 = 21, VERSION_22 = 22,
                                VERSION_23 = 23, VERSION_24 = 24;
  static inline std::int32_t currentSharedDataVersion = 1;
  static inline std::int32_t currentPlayerDataVersion = 24;
  // What the run remembers; it lives with the runtime, so a new one starts afresh.
  struct RuntimeState {
    // Escape repairs tried this run by ConvertToCurrentPlayerData and by LoadFromJson.
    std::atomic<std::int32_t> sanitizeAttemptCountThisSession{0};
    std::atomic<std::int32_t> loadFromJsonSanitizeCountThisSession{0};
    // The controller used last (written by the menu navigation, read by controls and bug reports).
    platform::ControllerType lastActiveControllerType = platform::ControllerType::Mouse;
    std::optional<std::string> lastActiveControllerJoystickName;
    std::optional<std::string> lastActiveControllerJoystickHardwareName;
  };
  // The current runtime's; raises std::logic_error while none is current.
  static RuntimeState& State();

  GameData();

 private:
  std::shared_ptr<ISharedData> savedSharedData_1;

 public:
  // The current player record; replaced by loading and by ClearPlayerData. Public so that the
  // tests of other subsystems can place a record.
  std::shared_ptr<IPlayerData> playerData;

  // ---- Selection of the character to load ----
  std::string loadedCharacterName;
  CharacterClass loadCharacterClass = CharacterClass::NONE;
  Difficulty loadDifficulty = static_cast<Difficulty>(0);  // 0 is no member: not set yet
  CustomLocation loadLocation = CustomLocation::NONE;
  DungeonFloor loadFloorNumber = DungeonFloor::TUTORIAL;
  CustomLocation originalLocation = CustomLocation::NONE;
  DungeonFloor lastLevelCompleteFloor = DungeonFloor::TUTORIAL;  // the floor last completed

  // ---- Build switches (set per build on the placed object; the code never writes them) ----
  bool useTestLevel = false;     // play a test level scene instead of the selected floor
  bool testLevelOutside = false;
  bool betaTest = false;
  bool pcTest = false;           // behave as the desktop version
  bool steamdeckTest = false;    // behave as a handheld PC
  bool steamVersion = false;     // desktop store build
  bool playTestVersion = false;  // play-test build

  // ---- Loading and flow flags ----
  bool loadHardcore = false;
  std::optional<std::string> loadPlayerId;
  std::int32_t loadPlayerDataVersion = 0;
  bool playerDataLoadingNeeded = false;
  bool skipPlayerSave = false;  // the record just read was already of the newest version
  bool levelRepeated = false;
  // The developer cohort override of this run (CohortManager::DevelopmentCohortOverrideMode: 0 Auto,
  // 1 ForceA, 2 ForceB); never saved.
  int developmentCohortOverride = 0;
  bool showLoadingFailed = false;
  bool showLoadingFailedHardcoreChar = false;
  bool wasTutorialLevel = false;
  bool showEndDialog = false;
  bool isBossDefeated = false;
  bool showReviewDialog = false;  // a store review is due; the loading screen asks for it
  std::int32_t tutorialGemRewardForCurrentCompletion = 0;
  std::int32_t dungeonGemRewardForCurrentCompletion = -1;
  std::int32_t dungeonFullGemRewardForCurrentCompletion = -1;
  bool staleSaveNoticePending = false;
  bool skipTutorialPending = false;
  bool dontShowGemWatchAdImportant = false;
  bool didntPlayNotificationSent = false;

  // ---- Save texts ----
  // The stored text of the last save written; a save of the same text may be skipped. None or
  // empty never matches. Shared with that save's writes and with lastSaveEncryptedContent.
  std::optional<SharedText> lastSaveHash = SharedText();
  // The last save request that was not skipped; none before the first.
  std::optional<SaveOutcome> lastSaveOutcome;

 private:
  EncryptionUtils* encryptionUtils = nullptr;

 public:
  SharedText lastSaveEncryptedContent;
  bool iosDelayedHomeSwipe = false;
  bool loadSaveAsUnencrypted = false;  // save files hold plain JSON
  bool isInForeground = true;
  SafeAreaLocation safeAreaLocation = SafeAreaLocation::NONE;
  std::int32_t loadEnemyPowerLevelIndex = -1;
  // The JSON of the last save written or loaded, shared with that save.
  SharedText lastSaveJsonContent;

  // The profiles of the own row's last successful profile load; they last for the run.
  std::vector<platform::LeaderboardProfile> leaderboardCurrentUserProfiles;

  // ---- Ads ----
  std::int32_t finishedFloorsBetweenInterstitialAds = 0;
  bool interstitialRequestLoadingSetCalled = false;
  bool forcedAdsTipShown = false;
  std::int32_t finishedFloorsThisSession = 0;

  // ---- Development switches (set on the placed object; cleared when a character is loaded) ----
  bool cheatsEnabled = false;            // developer buttons work; reset, bag and shop gems cost 0
  bool cheatEquipOnStart = false;        // the hero gets developer equipment when it starts
  bool immortal = false;                 // a hit never brings the hero below 1 health
  bool fastRun = false;                  // grid steps, strafes and turns take a third of the time
  bool instaKill = false;                // damage dealt by the hero is multiplied by 100
  bool keepCheatGuiAfterLoad = false;    // keep the developer buttons after a load
  bool screenshotRecordingMode = false;  // no in-game messages, no music
  bool videoRecordingMode = false;       // as screenshot mode; the music level defaults to 0
  bool disableSpawnEnemies = false;
  bool disableDistantTilesOptimization = false;
  bool disableFog = false;
  bool revealMinimap = false;
  bool drawMapInEditor = false;
  bool drawDataModelInEditor = false;
  bool drawPathfinding = false;
  std::int32_t overrideDungeonSize = 0;

  // ---- Scheme-eight automatic turns ----
  float schemeEightAutoTurnFlowMargin = 0.15f;
  bool schemeEightCenterAutomaticTurns = false;
  bool schemeEightAutoTurnOnCombatEntry = true;
  bool schemeEightAutoTurnAfterMovement = true;
  float schemeEightStopTurnDelay = 0.0f;
  float schemeEightStopTurnMaxSpeed = 180.0f;
  float schemeEightStopTurnOffScreenHalfWidth = 0.07f;
  bool schemeEightStopTurnInCombatWithoutTarget = true;
  bool schemeEightAutoTurnToNewTargetAfterLoss = true;

  // ---- Accessors ----
  IPlayerData* GetCurrentPlayerData() const { return playerData.get(); }
  std::shared_ptr<IPlayerData> GetCurrentPlayerDataShared() const { return playerData; }
  void ClearPlayerData();
  static bool IsCharacterClass(CharacterClass characterClass);
  static bool IsLevelRepeated();
  // The highest character level.
  static constexpr std::int32_t MaxPlayerLevel() { return 99; }

  // ---- Start-up repair and application state ----
  // Each step touches only the store's own names (GameSave::IsCompanionName) and nothing in a
  // folder reached through a link that leaves the data folder. After the companions, it finishes
  // a save that was stopped between its commit and its clean-up: the older primaries its save
  // order note accounts for go (SaveOrderNote), and each backup folder is trimmed to its limit.
  static void CleanupStaleSaveFiles();
  static void RecoverRollbackFiles(const std::string& directoryPath);
  static void CleanupStaleTmpFiles(const std::string& directoryPath);
  // Removes each ".bak" whose save beside it loads (a write was stopped between its replace and
  // the removal of the previous content); one without a loadable save stays for the loading chain.
  static void CleanupSettledBakFiles(const std::string& directoryPath);
  static std::string GetLastActiveControllerTypeName();
  void SetShowReviewDialog(bool showReviewDialog);

  // ---- Reading and upgrading player records ----
  // The record upgraded to the newest layout. A record whose class, difficulty, floor or
  // location holds no member of its enumeration (forged or damaged: whichever way it came, a
  // local save, a backup or a cloud copy) is refused with a warning naming the field, and raises.
  std::shared_ptr<IPlayerData> ConvertToCurrentPlayerData(std::int32_t savedDataVersion,
                                                          const std::string& savedDataJson);
  // The field of a record whose enumeration holds no member, with its value ("playerClass 99");
  // none when every one holds a member. A difficulty of 0 is a record's "not set".
  static std::optional<std::string> ForeignEnumerationField(const IPlayerData& record);
  std::shared_ptr<IPlayerData> DeserializePlayerData(std::int32_t savedDataVersion, const std::string& savedDataJson);
  static std::shared_ptr<IPlayerData> ParsePlayerDataByVersion(std::int32_t savedDataVersion,
                                                              std::string_view savedDataJson);
  static std::shared_ptr<IPlayerData> LoadFromJson(std::int32_t savedDataVersion, const std::string& savedDataJson);
  static std::shared_ptr<IPlayerData> LoadFromJson(const std::string& savedDataJson) {
    return LoadFromJson(24, savedDataJson);
  }
  std::shared_ptr<IPlayerData> GetNewestVersionOfData(std::shared_ptr<IPlayerData> savedPlayerData);

  // ---- Repair of invalid JSON escapes ----
  static std::string SanitizeInvalidJsonEscapes(const std::string& json);
  static bool IsValidJsonEscapeSequence(std::string_view json, std::int32_t slashIndex);
  static bool IsHexDigit(char c);

  // ---- Finding and loading a character's save ----
  std::shared_ptr<IPlayerData> LoadPlayerData(const std::string& playerName, bool backupBeforeLoad);
  static std::string FindNewestSavePathForPlayer(const std::string& characterName);
  static bool IsTheSamePlayerName(const std::string& savePath, const std::string& characterName);
  static std::string FindNewestBackupSavePathForPlayer(const std::string& characterName);
  static std::string RestorePrimarySaveFromBackupFile(const std::string& backupFullPath);
  // The name of an existing character that `name` matches as save names are compared (ignoring
  // letter case): one with a save, or with backups in its folder. None when there is none;
  // raises engine::FileError when a folder cannot be read.
  static std::optional<std::string> FindExistingCharacterName(const std::string& name);
  // The file name of a dead hardcore hero's save set aside (".deleted") under `name`, when no
  // live save of that name is left; its backups keep the name taken. None otherwise; raises
  // engine::FileError when the save folder cannot be read.
  static std::optional<std::string> FindSetAsideHardcoreSave(const std::string& name);
  // Why no new character may be made with this name, as a message for the player; none when it
  // may. Refused: a name a save cannot store and read back (GameSave::StoredNameProblem), and
  // the name of an existing character, whose files a new one would take over.
  static std::optional<std::string> RefuseNewCharacterName(const std::string& name);

  // ---- Saving ----
  void SavePlayerData(std::shared_ptr<IPlayerData> playerData, SaveReason reason) {
    SavePlayerData(std::move(playerData), true, true, reason);
  }
  void SavePlayerData(std::shared_ptr<IPlayerData> playerData, bool saveToCloud, SaveReason reason) {
    SavePlayerData(std::move(playerData), saveToCloud, true, reason);
  }
  void SavePlayerData(std::shared_ptr<IPlayerData> playerData, bool saveToCloud, bool saveToBackup,
                      SaveReason reason);
  static std::vector<std::string> GetCurrentSaves(const std::string& name);
  // Why the last save did not reach the disk: refused (a synchronous write that failed among
  // them), or its queued write ended failed; none while the write is pending, once it is
  // written, and before the first save.
  std::optional<std::string> LastSaveFailure() const;
  // Tells every save that did not reach the disk, once: a refusal or a failed synchronous write
  // of the last save, and each queued write that has ended failed since (a newer save asked for
  // meanwhile hides none). Each gets the phase "Saving player data failed : REASON : why" and the
  // player's message (kSaveFailedPhrase on the message panel, when there is one), and becomes
  // lastFailedSave. True when this call told one. Runs every frame.
  bool TellSaveFailure();
  static constexpr const char* kSaveFailedPhrase = "general__save_failed";
  // "REASON: why" of the last save told as failed; none while every save reached the disk.
  std::optional<std::string> lastFailedSave;
  // Queued writes of saves not yet seen ended, oldest first.
  std::vector<SaveOutcome> savesInFlight;
  void Update() override;  // TellSaveFailure

  // ---- Shared record ----
  ISharedData* GetCurrentSharedData() const;
  std::string GetCurrentSharedDataJson(std::int64_t& settingsRevision);
  std::string GetCurrentSharedDataJson();
  std::shared_ptr<ISharedData> LoadSharedDataFromJson(const std::string& jsonContent);
  static std::shared_ptr<ISharedData> LoadSharedDataFromJson(std::int32_t savedDataVersion,
                                                             const std::string& savedDataJson);
  std::shared_ptr<ISharedData> ConvertToCurrentSharedData(std::int32_t savedDataVersion,
                                                          const std::string& savedDataJson);
  static std::shared_ptr<ISharedData> GetNewestVersionOfData(std::shared_ptr<ISharedData> savedSharedData);
  void Debug_InvalidateSharedDataForTest();
  void Debug_ReinitializeSharedDataForTest();

  // The shared cipher (the preference store's instance, taken at initialisation).
  EncryptionUtils* GetEncryptionUtils() const { return encryptionUtils; }

 protected:
  void InitializeSingleton() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationQuit() override;
};

}  // namespace game
