/*
 * Holds one snapshot of a player's lifetime progress and purchase state, and declares how that
 * snapshot is reconciled with the local preference store and with another snapshot. Outside code
 * reaches the values through the ISharedData getters, while the private static helpers are grouped
 * by direction: store to record, record to store, record with record. Most values are merged by
 * rules that give the same answer when repeated, such as a maximum or an OR, so syncing twice
 * doesn't inflate a counter. The gem ledger and the watch-ad count need more than that, hence
 * their own state and helper overloads.
 */
#pragma once
// Shared record version 1 (the only one so far). Its fields, in this order, are the members of
// its JSON; the merges carry values between the record and the preference store field by field:
// counters keep the higher value, flags OR, the first build number keeps the lower value above a
// floor, the watch-ad count follows the newer reset generation, dead hardcore ids are united,
// ledger positions keep the maximum and the gem ledgers are merged by the gem wallet.
#include <cstdint>
#include <memory>
#include <string>

#include "session/ISharedData.h"

namespace game {

// Adding a value to this record touches several places that must agree: the member, the
// JSON_FIELDS list, a getter if the interface exposes it, and the three merge methods. A value
// missing from one merge direction would stay stale on that side without a compile error.
class SharedData_1 : public ISharedData {
 public:
  // Static, so it is no part of a record's own state and is absent from the JSON_FIELDS list;
  // callers holding only the interface read it through GetDataVersion.
  static constexpr std::int32_t VERSION = 1;

  // Starts as a present but empty list, not as an absent one. A new record therefore has
  // has_value() true while HasGemOperations() is false and the count is 0.
  GemOperations gemOperations = std::vector<GemOperation>{};
  LongRecord monetizationProductLastWatchAdGemsLocalTime;
  LongRecord monetizationProductLastWatchAdGemsNetworkTime;
  // Unlike the lifetime totals, this count can go down when it is reset, so a plain maximum would
  // bring back a value from before the reset. It has to be read and written together with the
  // generation in the next field.
  IntRecord monetizationProductWatchAdGemsCount;
  // Reset generation of the count above. It is a plain integer starting at 0, not a record type,
  // so it has no absent state. Example: count 5 at generation 2 merged with count 1 at the newer
  // generation 3 gives count 1, generation 3, although 5 is higher.
  std::int64_t monetizationProductWatchAdGemsIncrementCheck = 0;
  LongRecord monetizationDailyGemsFirstBuyLocalTime;
  LongRecord monetizationDailyGemsFirstBuyNetworkTime;
  LongRecord monetizationDailyGemsLastReceiveLocalTime;
  LongRecord monetizationDailyGemsLastReceiveNetworkTime;
  LongRecord monetizationDailyGemsDayOfYearLastReceived;
  LongRecord monetizationStarterPackFirstOfferTime;
  // Merged with OR: once either side has true the result is true, so a merge can't take the flag
  // back to false.
  BoolRecord monetizationStarterPackBought;
  LongRecord monetizationNextPurchaseBonusFirstOfferTime;
  BoolRecord monetizationNextPurchaseBonusUsed;
  LongRecord monetizationTotalGemsFromPlay;
  LongRecord monetizationTotalGemsFromAds;
  LongRecord monetizationTotalGemsFromNoAds;
  LongRecord monetizationTotalGemsFromDailyGems;
  LongRecord monetizationTotalGemsBought;
  LongRecord monetizationTotalGemsSpent;
  LongRecord monetizationTotalWatchAds;
  LongRecord monetizationTotalWatchForcedInterstitialAds;
  LongRecord monetizationTotalWatchOptionalInterstitialAds;
  LongRecord monetizationTotalWatchRewardedAds;
  LongRecord monetizationTotalConsumableBuys;
  LongRecord monetizationTotalLongTermConsumableBuys;
  LongRecord monetizationTotalPermanentBuys;
  LongRecord monetizationTotalLowPackageBuys;
  // Totals keep the higher side and are not added up. With 40 in the record and 55 in the store
  // the result is 55, not 95, because both sides may already contain the same kills.
  LongRecord totalKills;
  LongRecord totalBossKills;
  LongRecord totalLevelsFinished;
  LongRecord totalPlaythroughsFinished;
  LongRecord totalTimePlayedInSeconds;
  IntRecord totalMaxCharacterLevel;
  IntRecord totalDeaths;
  // The one number here where the smaller side wins. Between 1200 and 1100 the merge settles on
  // 1100, provided that lies above FirstBuildNumberFloor(); the floor keeps a very low value from
  // winning every later merge.
  LongRecord firstPlayedGameBuildNumber;
  // Merged as a union: {a, b} with {b, c} gives a, b and c. An id present on either side survives,
  // so deleting it from one side alone doesn't last past the next merge.
  TextList deadHardcoreCharacterIds = std::vector<std::string>{};
  TextList characterProgressLedger = std::vector<std::string>{};

  // The macro receives only identifiers, so a member has to be named here to take part in the
  // JSON. Keep the list in the same order as the declarations above.
  JSON_FIELDS(SharedData_1, gemOperations, monetizationProductLastWatchAdGemsLocalTime,
              monetizationProductLastWatchAdGemsNetworkTime, monetizationProductWatchAdGemsCount,
              monetizationProductWatchAdGemsIncrementCheck, monetizationDailyGemsFirstBuyLocalTime,
              monetizationDailyGemsFirstBuyNetworkTime, monetizationDailyGemsLastReceiveLocalTime,
              monetizationDailyGemsLastReceiveNetworkTime, monetizationDailyGemsDayOfYearLastReceived,
              monetizationStarterPackFirstOfferTime, monetizationStarterPackBought,
              monetizationNextPurchaseBonusFirstOfferTime, monetizationNextPurchaseBonusUsed,
              monetizationTotalGemsFromPlay, monetizationTotalGemsFromAds, monetizationTotalGemsFromNoAds,
              monetizationTotalGemsFromDailyGems, monetizationTotalGemsBought, monetizationTotalGemsSpent,
              monetizationTotalWatchAds, monetizationTotalWatchForcedInterstitialAds,
              monetizationTotalWatchOptionalInterstitialAds, monetizationTotalWatchRewardedAds,
              monetizationTotalConsumableBuys, monetizationTotalLongTermConsumableBuys,
              monetizationTotalPermanentBuys, monetizationTotalLowPackageBuys, totalKills, totalBossKills,
              totalLevelsFinished, totalPlaythroughsFinished, totalTimePlayedInSeconds, totalMaxCharacterLevel,
              totalDeaths, firstPlayedGameBuildNumber, deadHardcoreCharacterIds, characterProgressLedger)

  // The floor below which a merged first build number is not taken.
  static std::int64_t FirstBuildNumberFloor();

  // ---- ISharedData ----
  std::int32_t GetDataVersion() const override { return VERSION; }
  // A record of the next version holding the same objects (never called while 1 is current).
  std::shared_ptr<ISharedData> ConvertToNextVersion() override;
  // Store into record: the preferences are the source and this object is changed. For a counter at
  // 40 here and 55 in the store, the record ends at 55.
  void MergePrefsToData() override;
  // Record into store, the opposite direction. It still compares before writing, so a counter at
  // 40 here doesn't lower a stored 55. Running both directions leaves a counter equal on both
  // sides.
  void MergePrefsFromData() override;
  // Takes the other record through the interface, so its values are available from the getters
  // without knowing its concrete version. The pointer is non-const because the list getters are
  // non-const and couldn't be called otherwise.
  bool MergeWithSharedData(ISharedData* other) override;

  // Returns a reference to the member itself, so changes made by the caller land in this record,
  // and the reference must not outlive it.
  GemOperations& GetGemOperationList() override { return gemOperations; }
  // The record-typed getters return by value: assigning to the result doesn't change the member.
  LongRecord GetMonetizationProductLastWatchAdGemsLocalTime() const override {
    return monetizationProductLastWatchAdGemsLocalTime;
  }
  LongRecord GetMonetizationProductLastWatchAdGemsNetworkTime() const override {
    return monetizationProductLastWatchAdGemsNetworkTime;
  }
  IntRecord GetMonetizationProductWatchAdGemsCount() const override { return monetizationProductWatchAdGemsCount; }
  // Needed by whoever compares GetMonetizationProductWatchAdGemsCount between two records, since
  // the counts alone don't tell which one is newer.
  std::int64_t GetMonetizationProductWatchAdGemsIncrementCheck() const override {
    return monetizationProductWatchAdGemsIncrementCheck;
  }
  LongRecord GetMonetizationDailyGemsFirstBuyLocalTime() const override { return monetizationDailyGemsFirstBuyLocalTime; }
  LongRecord GetMonetizationDailyGemsFirstBuyNetworkTime() const override {
    return monetizationDailyGemsFirstBuyNetworkTime;
  }
  LongRecord GetMonetizationDailyGemsLastReceiveLocalTime() const override {
    return monetizationDailyGemsLastReceiveLocalTime;
  }
  LongRecord GetMonetizationDailyGemsLastReceiveNetworkTime() const override {
    return monetizationDailyGemsLastReceiveNetworkTime;
  }
  LongRecord GetMonetizationDailyGemsDayOfYearLastReceived() const override {
    return monetizationDailyGemsDayOfYearLastReceived;
  }
  // Returns the field named FirstOfferTime; interface and JSON use different names for the same
  // value, as with the next purchase bonus below.
  LongRecord GetMonetizationStarterPackOfferedTime() const override { return monetizationStarterPackFirstOfferTime; }
  BoolRecord GetMonetizationStarterPackBought() const override { return monetizationStarterPackBought; }
  LongRecord GetMonetizationNextPurchaseBonusOfferedTime() const override {
    return monetizationNextPurchaseBonusFirstOfferTime;
  }
  BoolRecord GetMonetizationNextPurchaseBonusUsed() const override { return monetizationNextPurchaseBonusUsed; }
  LongRecord GetMonetizationTotalGemsFromPlay() const override { return monetizationTotalGemsFromPlay; }
  LongRecord GetMonetizationTotalGemsFromAds() const override { return monetizationTotalGemsFromAds; }
  LongRecord GetMonetizationTotalGemsFromNoAds() const override { return monetizationTotalGemsFromNoAds; }
  LongRecord GetMonetizationTotalGemsFromDailyGems() const override { return monetizationTotalGemsFromDailyGems; }
  LongRecord GetMonetizationTotalGemsBought() const override { return monetizationTotalGemsBought; }
  LongRecord GetMonetizationTotalGemsSpent() const override { return monetizationTotalGemsSpent; }
  LongRecord GetMonetizationTotalWatchAds() const override { return monetizationTotalWatchAds; }
  LongRecord GetMonetizationTotalWatchForcedInterstitialAds() const override {
    return monetizationTotalWatchForcedInterstitialAds;
  }
  LongRecord GetMonetizationTotalWatchOptionalInterstitialAds() const override {
    return monetizationTotalWatchOptionalInterstitialAds;
  }
  LongRecord GetMonetizationTotalWatchRewardedAds() const override { return monetizationTotalWatchRewardedAds; }
  LongRecord GetMonetizationTotalConsumableBuys() const override { return monetizationTotalConsumableBuys; }
  LongRecord GetMonetizationTotalLongTermConsumableBuys() const override {
    return monetizationTotalLongTermConsumableBuys;
  }
  LongRecord GetMonetizationTotalPermanentBuys() const override { return monetizationTotalPermanentBuys; }
  LongRecord GetMonetizationTotalLowPackageBuys() const override { return monetizationTotalLowPackageBuys; }
  LongRecord GetFirstPlayedBuildNumberVersion() const override { return firstPlayedGameBuildNumber; }
  LongRecord GetTotalKills() const override { return totalKills; }
  LongRecord GetTotalBossKills() const override { return totalBossKills; }
  LongRecord GetTotalLevelsFinished() const override { return totalLevelsFinished; }
  LongRecord GetTotalPlaythroughsFinished() const override { return totalPlaythroughsFinished; }
  // The unit is seconds, which only the field name tells.
  LongRecord GetTotalTimePlayed() const override { return totalTimePlayedInSeconds; }
  IntRecord GetTotalMaxCharacterLevel() const override { return totalMaxCharacterLevel; }
  IntRecord GetTotalDeaths() const override { return totalDeaths; }
  // This list and the ledger below are handed out by reference, like the gem operations, so a
  // caller can edit them in place.
  TextList& GetDeadHardcoreCharacterIds() override { return deadHardcoreCharacterIds; }
  TextList& GetCharacterProgressLedger() override { return characterProgressLedger; }
  // An absent list and an empty one both answer false. The presence test must come first, as the
  // size of an absent list can't be asked for.
  bool HasGemOperations() const override { return gemOperations.has_value() && !gemOperations->empty(); }

  std::string ToJson(bool prettyPrint) const override;
  std::string ToString() const override;

 private:
  // Counts an absent list as 0, so callers needn't test for presence. The cast turns the unsigned
  // size into a signed number, which keeps differences between two counts from wrapping around.
  std::int64_t GemOperationCount() const { return gemOperations ? static_cast<std::int64_t>(gemOperations->size()) : 0; }
  void LogGemCounts(const std::string& prefix) const;

  // ---- Preference to record ----
  static LongRecord MergeGamePrefSharedDataLongToData(LongRecord sharedDataObject, const std::string& key,
                                                     bool higherValueOnly, std::int64_t defaultValue);
  static IntRecord MergeGamePrefSharedDataIntToData(IntRecord sharedDataObject, const std::string& key,
                                                   bool higherValueOnly, std::int32_t defaultValue);
  // Has no higherValueOnly switch, unlike the number helpers, because flags are combined with OR.
  static BoolRecord MergeGamePrefSharedDataBoolToData(BoolRecord sharedDataObject, const std::string& key,
                                                     bool defaultValue);
  // The watch-ad count and its reset generation (field 5, written through `sharedDataObjectIncrementCheck`).
  static IntRecord MergeGamePrefSharedDataIntToData(IntRecord sharedDataObject, const std::string& key,
                                                   std::int64_t& sharedDataObjectIncrementCheck,
                                                   const std::string& keyIncrementCheck, std::int32_t defaultValue);
  // Overload for a plain integer that can't be absent; the type of the first argument selects it
  // over the LongRecord one. Like its neighbours it is static and returns the merged value, so the
  // caller has to store the result in the member.
  static std::int64_t MergeGamePrefSharedDataLongToData(std::int64_t originalValue, const std::string& key,
                                                        bool higherValueOnly, std::int64_t defaultValue);
  static LongRecord MergeGamePrefSharedDataLongToDataLowerValueOnly(LongRecord sharedDataObject,
                                                                   const std::string& key, std::int64_t defaultValue);

  // ---- Record to preference ----
  static void MergeGamePrefSharedDataLongFromData(const LongRecord& sharedDataObject, const std::string& key,
                                                  bool higherValueOnly, std::int64_t defaultValue);
  static void MergeGamePrefSharedDataIntFromData(const IntRecord& sharedDataObject, const std::string& key,
                                                 bool higherValueOnly, std::int32_t defaultValue);
  static void MergeGamePrefSharedDataBoolFromData(const BoolRecord& sharedDataObject, const std::string& key,
                                                  bool defaultValue);
  // Here the generation comes by value, since the record is the source and stays unchanged; both
  // keys are passed so that count and generation can be kept in step in the store.
  static void MergeGamePrefSharedDataIntFromData(const IntRecord& sharedDataObject, const std::string& key,
                                                 std::int64_t sharedDataObjectIncrementCheck,
                                                 const std::string& keyIncrementCheck, std::int32_t defaultValue);
  static void MergeGamePrefSharedDataLongFromData(std::int64_t newValue, const std::string& key, bool higherValueOnly,
                                                  std::int64_t defaultValue);
  static void MergeGamePrefSharedDataLongFromDataLowerValueOnly(const LongRecord& sharedDataObject,
                                                                const std::string& key, std::int64_t defaultValue);

  // ---- Record with record ----
  static LongRecord MergeGamePrefSharedDataLongWithData(const LongRecord& originalDataObject,
                                                       const LongRecord& newDataObject, bool higherValueOnly);
  static IntRecord MergeGamePrefSharedDataIntWithData(const IntRecord& originalDataObject,
                                                     const IntRecord& newDataObject, bool higherValueOnly);
  static BoolRecord MergeGamePrefSharedDataBoolWithData(const BoolRecord& originalDataObject,
                                                       const BoolRecord& newDataObject);
  // The original's generation is a non-const reference because the merge yields two results: the
  // count is returned and the generation is updated through the reference. Assigning only one of
  // them would pair a count with the wrong generation.
  static IntRecord MergeGamePrefSharedDataIntWithData(const IntRecord& originalDataObject,
                                                     const IntRecord& newDataObject,
                                                     std::int64_t& originalIncrementCheck,
                                                     std::int64_t newIncrementCheck);
  // Takes no key or default, since both values come from records and the preference store isn't
  // involved.
  static LongRecord MergeGamePrefSharedDataLongWithDataLowerValueOnly(const LongRecord& originalDataObject,
                                                                     const LongRecord& newDataObject);
};

}  // namespace game
