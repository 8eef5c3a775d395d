#pragma once
// The interface of every saved player record layout. A save file holds one record; the layouts
// PlayerData_1 ... PlayerData_24 each implement this interface, and the save store upgrades an
// older one step by step (ConvertToNextVersion) until it reports the newest version.
//
// The bodies here are the answers of a layout that lacks the field (an older layout, or a test
// double that stores nothing); each layout overrides what it stores. So a new older layout only
// writes the operations its fields answer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "types/CharacterClass.h"
#include "types/CustomLocation.h"
#include "types/DifficultyFwd.h"
#include "types/DungeonFloor.h"
#include "stats/RPGConst.h"

namespace game {

class IPlayerData : public std::enable_shared_from_this<IPlayerData> {
 public:
  virtual ~IPlayerData() = default;

  virtual std::optional<std::string> GetPlayerId() const { return std::nullopt; }
  // The stored version, or the layout's own number when the record stores 0.
  virtual std::int32_t GetDataVersion() const { return GetRealDataVersion(); }
  // The stored version as it is; 0 when the record never carried one.
  virtual std::int32_t GetRealDataVersion() const { return 0; }
  // A new record of the next layout; the newest layout returns itself. None when the record is
  // not held by a shared pointer (it cannot hand itself on then).
  virtual std::shared_ptr<IPlayerData> ConvertToNextVersion() { return nullptr; }
  // The transfer between the record and the live hero (nothing for layouts that cannot).
  virtual void LoadPlayerFromData() {}
  virtual void SavePlayerToData() {}

  virtual std::optional<std::string> GetPlayerName() const { return std::nullopt; }
  virtual CharacterClass GetPlayerClass() const { return CharacterClass::NONE; }
  // The level stored in the record.
  virtual std::int32_t GetPlayerLevel() const = 0;
  virtual Difficulty GetDifficulty() const;  // NORMAL
  virtual CustomLocation GetLocation() const { return CustomLocation::DUNGEON; }
  virtual void SetLocation(CustomLocation /*location*/) {}
  virtual DungeonFloor GetFloorLevel() const { return DungeonFloor::TUTORIAL; }
  virtual bool GetHardcore() const { return false; }
  virtual std::int32_t GetMoney() const { return 0; }
  virtual void SetMoney(std::int32_t /*money*/) {}
  virtual void ResetForNextDifficulty() {}
  virtual bool HasAvailableQuests() const { return false; }
  virtual bool HasFinishedQuests() const { return false; }

  virtual std::int64_t GetCharKills() const { return 0; }
  virtual std::int64_t GetCharBossKills() const { return 0; }
  virtual std::int64_t GetCharLevelsFinished() const { return 0; }
  virtual std::int64_t GetCharPlaythroughsFinished() const { return 0; }
  virtual std::int64_t GetCharTimePlayedInSeconds() const { return 0; }
  virtual std::int32_t GetCharDeaths() const { return 0; }
  virtual std::int64_t GetCharGemsFromAds() const { return 0; }
  virtual std::int64_t GetCharGemsFromNoAds() const { return 0; }
  virtual std::int64_t GetCharGemsFromDaily() const { return 0; }
  virtual std::int64_t GetCharGemsBought() const { return 0; }
  virtual std::int64_t GetCharGemsSpent() const { return 0; }
  virtual std::int64_t GetCharWatchAds() const { return 0; }
  virtual std::int64_t GetCharConsumableBuys() const { return 0; }
  virtual std::int64_t GetCharLongTermConsumableBuys() const { return 0; }
  virtual std::int64_t GetCharPermanentBuys() const { return 0; }
  virtual void IncrementWatchAds() {}
  virtual std::int32_t GetEnemyPowerLevelIndex() const { return RPGConst::POWER_LEVEL_DEFAULT_INDEX; }

  // The record as the engine's JSON utility writes its layout: one member per field, in field
  // order (indented for save files). The save store needs it through the interface.
  virtual std::string ToJson(bool /*prettyPrint*/) const { return "{}"; }
};

}  // namespace game
