#pragma once
// The interface of a shared-record version: the account-wide state that follows the player across
// devices (gem ledger, monetization and statistics totals, offer states, first build number, dead
// hardcore ids, paid-progress ledger). The getters hand out the record's own objects, not copies.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/GamePrefSharedData.h"

namespace game {

class ISharedData {
 public:
  using LongRecord = std::shared_ptr<GamePrefSharedDataLong>;
  using IntRecord = std::shared_ptr<GamePrefSharedDataInt>;
  using BoolRecord = std::shared_ptr<GamePrefSharedDataBool>;
  using GemOperations = std::optional<std::vector<GemOperation>>;
  using TextList = std::optional<std::vector<std::string>>;

  virtual ~ISharedData() = default;

  virtual std::int32_t GetDataVersion() const = 0;
  virtual std::shared_ptr<ISharedData> ConvertToNextVersion() = 0;
  // Preferences into the record (before every serialisation).
  virtual void MergePrefsToData() = 0;
  // The record into the preferences (after a restore from the cloud or the local backup).
  virtual void MergePrefsFromData() = 0;
  // Another record into this one (on a cloud conflict); true in every case.
  virtual bool MergeWithSharedData(ISharedData* other) = 0;

  virtual GemOperations& GetGemOperationList() = 0;
  virtual LongRecord GetMonetizationProductLastWatchAdGemsLocalTime() const = 0;
  virtual LongRecord GetMonetizationProductLastWatchAdGemsNetworkTime() const = 0;
  virtual IntRecord GetMonetizationProductWatchAdGemsCount() const = 0;
  virtual std::int64_t GetMonetizationProductWatchAdGemsIncrementCheck() const = 0;
  virtual LongRecord GetMonetizationDailyGemsFirstBuyLocalTime() const = 0;
  virtual LongRecord GetMonetizationDailyGemsFirstBuyNetworkTime() const = 0;
  virtual LongRecord GetMonetizationDailyGemsLastReceiveLocalTime() const = 0;
  virtual LongRecord GetMonetizationDailyGemsLastReceiveNetworkTime() const = 0;
  virtual LongRecord GetMonetizationDailyGemsDayOfYearLastReceived() const = 0;
  virtual LongRecord GetMonetizationStarterPackOfferedTime() const = 0;
  virtual BoolRecord GetMonetizationStarterPackBought() const = 0;
  virtual LongRecord GetMonetizationNextPurchaseBonusOfferedTime() const = 0;
  virtual BoolRecord GetMonetizationNextPurchaseBonusUsed() const = 0;
  virtual LongRecord GetMonetizationTotalGemsFromPlay() const = 0;
  virtual LongRecord GetMonetizationTotalGemsFromAds() const = 0;
  virtual LongRecord GetMonetizationTotalGemsFromNoAds() const = 0;
  virtual LongRecord GetMonetizationTotalGemsFromDailyGems() const = 0;
  virtual LongRecord GetMonetizationTotalGemsBought() const = 0;
  virtual LongRecord GetMonetizationTotalGemsSpent() const = 0;
  virtual LongRecord GetMonetizationTotalWatchAds() const = 0;
  virtual LongRecord GetMonetizationTotalWatchForcedInterstitialAds() const = 0;
  virtual LongRecord GetMonetizationTotalWatchOptionalInterstitialAds() const = 0;
  virtual LongRecord GetMonetizationTotalWatchRewardedAds() const = 0;
  virtual LongRecord GetMonetizationTotalConsumableBuys() const = 0;
  virtual LongRecord GetMonetizationTotalLongTermConsumableBuys() const = 0;
  virtual LongRecord GetMonetizationTotalPermanentBuys() const = 0;
  virtual LongRecord GetMonetizationTotalLowPackageBuys() const = 0;
  virtual LongRecord GetFirstPlayedBuildNumberVersion() const = 0;
  virtual LongRecord GetTotalKills() const = 0;
  virtual LongRecord GetTotalBossKills() const = 0;
  virtual LongRecord GetTotalLevelsFinished() const = 0;
  virtual LongRecord GetTotalPlaythroughsFinished() const = 0;
  virtual LongRecord GetTotalTimePlayed() const = 0;
  virtual IntRecord GetTotalMaxCharacterLevel() const = 0;
  virtual IntRecord GetTotalDeaths() const = 0;
  virtual TextList& GetDeadHardcoreCharacterIds() = 0;
  virtual TextList& GetCharacterProgressLedger() = 0;
  virtual bool HasGemOperations() const = 0;

  // The record as the engine's JSON utility writes it, members in field order.
  virtual std::string ToJson(bool prettyPrint) const = 0;
  virtual std::string ToString() const = 0;

  // The control settings the text this record was read from carried; held for the settings
  // bridge, which alone knows the type. Lives and dies with the record.
  std::shared_ptr<const void> controlSettingsAttachment;
};

}  // namespace game
