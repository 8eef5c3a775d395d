/*
 * Reconciles three holders of the player's lifetime data: this record, the local preferences with
 * the gem wallet, and another record. MergePrefsToData pulls the preferences into the record,
 * MergePrefsFromData pushes the record out to them, and MergeWithSharedData takes in another
 * record. They walk the same fields with matching helpers: the higher number wins, a flag is true
 * once either side has it, the first build number goes to the lower value, and a resettable count
 * follows its generation number. Gem operations, dead character ids and the progress ledger are
 * lists handed to merge routines of their own.
 */
#include "session/SharedData_1.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/services/Json.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "session/ProgressLedger.h"
#include "stats/RPGConst.h"
#include "ui/framework/ControlSettingsSharedData.h"

namespace game {

namespace {

// Every call of the merges takes the higher value; with false any differing value would be taken.
constexpr bool kHigherValueOnly = true;

// Serves the first played build number twice: as the default for a missing preference and as the
// fallback when there is no set record to return to.
std::int64_t RunningBuildNumber() { return CustomPlatformUtils::GetGameBuildNumberVersion(); }

// Decides whether a candidate replaces the current value. Equal values are not taken, so a tie
// neither restamps a record nor rewrites a preference. With the higher value only, 7 replaces 5
// but 5 does not replace 7; without it, both would.
template <class Value>
bool Takes(Value candidate, Value current, bool higherValueOnly) {
  return candidate != current && (!higherValueOnly || candidate > current);
}

// A copy of a dated record goes through its date: a date text that does not parse raises.
template <class Record>
std::shared_ptr<Record> CopyOf(const Record& original) {
  // The copy is a separate object, so a later change to the merged record cannot reach the record
  // it came from. A missing key becomes an empty one.
  return std::make_shared<Record>(original.GetDateUTC(), original.key.value_or(""), original.value);
}

// A missing record and one that reports itself unset are treated alike. The null test comes first,
// so callers may pass either.
template <class Record>
bool IsSetRecord(const std::shared_ptr<Record>& record) {
  return record && record->IsSet();
}

// A missing record is printed as null, which lets ToString run on a record that was never filled.
template <class Record>
std::string Text(const std::shared_ptr<Record>& record) {
  return record ? record->ToString() : "null";
}

// These four overloads let the number templates below serve both widths: the type of the value
// picks the long or the int preference call. A default passed to the templates therefore has to
// have the width in which the preference is stored.
std::int64_t LoadValue(const std::string& key, std::int64_t defaultValue) { return GamePrefs::LoadLong(key, defaultValue); }
std::int32_t LoadValue(const std::string& key, std::int32_t defaultValue) { return GamePrefs::LoadInt(key, defaultValue); }
void SaveValue(const std::string& key, std::int64_t value) { GamePrefs::SaveLong(key, value); }
void SaveValue(const std::string& key, std::int32_t value) { GamePrefs::SaveInt(key, value); }

// Preference to record for a number: a missing record is created from the preference, a taken
// value is stamped now.
template <class Record, class Value>
std::shared_ptr<Record> NumberToData(std::shared_ptr<Record> record, const std::string& key, bool higherValueOnly,
                                     Value defaultValue) {
  // With a record at 10, a preference of 12 makes it 12 with a new stamp, while a preference of 8
  // leaves value and date alone. The record is changed in place, so another holder of the same
  // pointer sees the new value.
  const Value value = LoadValue(key, defaultValue);
  // A missing preference still yields a record here, one that holds the default value.
  if (!record) return std::make_shared<Record>(key, value);
  if (Takes(value, record->value, higherValueOnly)) {
    record->value = value;
    record->Stamp();
  }
  return record;
}

// Record to preference for a number: the record's value is saved when taken.
template <class Record, class Value>
void NumberFromData(const Record& record, const std::string& key, bool higherValueOnly, Value defaultValue) {
  // The default stands in for a missing preference and so decides what gets saved: a record of 0
  // is saved against a default of -1, but not against a default of 0.
  if (Takes(record.value, LoadValue(key, defaultValue), higherValueOnly)) SaveValue(key, record.value);
}

// Record with record for a number: the other's value, as a copy, when it is set and taken.
template <class Record>
std::shared_ptr<Record> NumberWithData(const std::shared_ptr<Record>& original, const std::shared_ptr<Record>& other,
                                       bool higherValueOnly) {
  // When neither side has a set record the result stays null, so the field remains missing instead
  // of holding a made-up value.
  if (!original) return IsSetRecord(other) ? CopyOf(*other) : nullptr;
  // On a tie the original stays, with its own date. Original 10 against other 10 or 8 returns the
  // original pointer; against other 12 it returns a copy holding 12 and the other's date.
  if (!IsSetRecord(other) || !Takes(other->value, original->value, higherValueOnly)) return original;
  return CopyOf(*other);
}

}  // namespace

// The lowest first build number that a merge into a record accepts, two below the constant. Were
// the constant 100, the floor would be 98: a merged 98 passes and 97 is turned down.
std::int64_t SharedData_1::FirstBuildNumberFloor() {
  return RPGConst::DEFAULT_IINTERSTITIAL_FORCED_FIRST_ALLOWED_BUILD_NUMBER - 2;
}

// The next version is represented by a copy in this same class; the object it is called on stays
// as it was.
std::shared_ptr<ISharedData> SharedData_1::ConvertToNextVersion() {
  engine::Log::Info("Converting shared data older save from version 1 to 2");
  return std::make_shared<SharedData_1>(*this);
}

std::string SharedData_1::ToJson(bool prettyPrint) const { return engine::JsonRecords::ToJson(*this, prettyPrint); }

// Puts three numbers side by side: the wallet's gem count, the number of operations in this record
// and the number in the wallet. A difference between record and wallet before a merge can then be
// seen in the log.
void SharedData_1::LogGemCounts(const std::string& prefix) const {
  InAppPurchaseManager& wallet = InAppPurchaseManager::Instance();
  engine::Log::Info(prefix + std::to_string(InAppPurchaseManager::GetCurrentGemCount()) +
                    " gemOperationsCount: " + std::to_string(GemOperationCount()) + " prefsGemOperationsCount: " +
                    std::to_string(wallet.GetGemOperations().size()));
}

// ---- Preferences to record ----

SharedData_1::LongRecord SharedData_1::MergeGamePrefSharedDataLongToData(LongRecord sharedDataObject,
                                                                         const std::string& key,
                                                                         bool higherValueOnly,
                                                                         std::int64_t defaultValue) {
  // The caller has to assign the result back to its field: when there was no record, the return
  // value is the only way to the new one.
  return NumberToData(std::move(sharedDataObject), key, higherValueOnly, defaultValue);
}

SharedData_1::IntRecord SharedData_1::MergeGamePrefSharedDataIntToData(IntRecord sharedDataObject,
                                                                       const std::string& key, bool higherValueOnly,
                                                                       std::int32_t defaultValue) {
  return NumberToData(std::move(sharedDataObject), key, higherValueOnly, defaultValue);
}

// Combines both sides with a logical or, so this merge never turns a true flag back to false. A
// true record against a false preference also counts as a difference: the value stays true, but
// the record gets a new stamp.
SharedData_1::BoolRecord SharedData_1::MergeGamePrefSharedDataBoolToData(BoolRecord sharedDataObject,
                                                                         const std::string& key, bool defaultValue) {
  const bool value = GamePrefs::LoadBool(key, defaultValue);
  if (!sharedDataObject) return std::make_shared<GamePrefSharedDataBool>(key, value);
  if (value != sharedDataObject->value) {
    // One side holds true, so the result is true, stamped now.
    sharedDataObject->value = sharedDataObject->value || value;
    sharedDataObject->Stamp();
  }
  return sharedDataObject;
}

// For a count that can be reset, where a plain maximum would bring an old, larger count back. The
// generation stored beside the count tells which side is newer. Record 7 at generation 3 with
// preference 1 at generation 4 becomes 1 at generation 4; a preference of 9 at generation 2 leaves
// the record at 7. The count comes back as the result, the generation through the reference.
SharedData_1::IntRecord SharedData_1::MergeGamePrefSharedDataIntToData(IntRecord sharedDataObject,
                                                                       const std::string& key,
                                                                       std::int64_t& sharedDataObjectIncrementCheck,
                                                                       const std::string& keyIncrementCheck,
                                                                       std::int32_t defaultValue) {
  const std::int32_t count = GamePrefs::LoadInt(key, defaultValue);
  // A missing generation reads as -1, so such a preference cannot win over an existing record
  // whose generation is 0 or higher.
  const std::int64_t generation = GamePrefs::LoadLong(keyIncrementCheck, -1);
  if (!sharedDataObject) {
    // With no record to compare against, the preference's count is taken whatever the generations
    // are; the statement after the branches settles the generation.
    sharedDataObject = std::make_shared<GamePrefSharedDataInt>(key, count);
  } else if (sharedDataObjectIncrementCheck < generation && count != sharedDataObject->value) {
    // The preference's count belongs to a newer reset generation: it wins whatever its size.
    sharedDataObject->value = count;
    sharedDataObject->Stamp();
    sharedDataObjectIncrementCheck = generation;
  }
  // Needed also when the counts were equal or the record was just created: the generation still
  // has to rise to the higher of the two, or a later merge would judge this count older than it
  // is.
  sharedDataObjectIncrementCheck =
      MergeGamePrefSharedDataLongToData(sharedDataObjectIncrementCheck, keyIncrementCheck, kHigherValueOnly, -1);
  return sharedDataObject;
}

// The merge for a plain number without a record around it: it returns the winner and has no date
// to stamp. The type of the first argument selects between this overload and the one for records.
std::int64_t SharedData_1::MergeGamePrefSharedDataLongToData(std::int64_t originalValue, const std::string& key,
                                                             bool higherValueOnly, std::int64_t defaultValue) {
  const std::int64_t value = GamePrefs::LoadLong(key, defaultValue);
  return Takes(value, originalValue, higherValueOnly) ? value : originalValue;
}

// Here the lower value wins. Suppose the floor is 98: a record of 120 with a preference of 110
// becomes 110, but with a preference of 50 it goes back to 120. With no record and a preference of
// 50, a set result ends as the running build number.
SharedData_1::LongRecord SharedData_1::MergeGamePrefSharedDataLongToDataLowerValueOnly(LongRecord sharedDataObject,
                                                                                       const std::string& key,
                                                                                       std::int64_t defaultValue) {
  // Must be read before the merge changes the record, as it is the value the floor check at the
  // end restores. The messages in between are logged before that check, so they can show a number
  // that is then replaced.
  const std::int64_t keep = IsSetRecord(sharedDataObject) ? sharedDataObject->value : RunningBuildNumber();
  engine::Log::Info("MERGE1 - merging:" + key);
  const std::int64_t value = GamePrefs::LoadLong(key, defaultValue);
  if (!sharedDataObject) {
    sharedDataObject = std::make_shared<GamePrefSharedDataLong>(key, value);
    engine::Log::Info("MERGE1 - added new shared data object:" + sharedDataObject->ToString());
  } else if (value < sharedDataObject->value) {
    sharedDataObject->value = value;
    sharedDataObject->Stamp();
    engine::Log::Info("MERGE1 - updated shared data object:" + sharedDataObject->ToString());
  } else {
    engine::Log::Info("MERGE1 - SKIP key:" + key + " newValue: " + std::to_string(value) +
                      " oldValue: " + std::to_string(sharedDataObject->value));
  }
  // A merge may lower the first build number, never below the floor.
  if (sharedDataObject->IsSet() && sharedDataObject->value < FirstBuildNumberFloor()) sharedDataObject->value = keep;
  return sharedDataObject;
}

// Fills this record from the wallet and the preferences. Afterwards all its number and flag
// records exist, because each helper used here creates a missing one, if need be from the default.
void SharedData_1::MergePrefsToData() {
  InAppPurchaseManager& wallet = InAppPurchaseManager::Instance();
  LogGemCounts("MergePrefsToData-started gems: ");
  // Held in a local because the merge takes its lists by address. A null pointer stands for a
  // record that has no operation list yet.
  const std::vector<GemOperation> walletOperations = wallet.GetGemOperations();
  gemOperations = wallet.MergeGemOperationLists(gemOperations ? &*gemOperations : nullptr, &walletOperations, true, true);

  // Reduces the long run of calls below to field, key and default, and fixes one rule for all of
  // them: the higher value wins.
  auto longToData = [](LongRecord& field, const char* key, std::int64_t defaultValue) {
    field = MergeGamePrefSharedDataLongToData(field, key, kHigherValueOnly, defaultValue);
  };
  auto boolToData = [](BoolRecord& field, const char* key) {
    field = MergeGamePrefSharedDataBoolToData(field, key, false);
  };
  // These fields default to -1, so a missing preference loses to a value from 0 up that the record
  // already holds.
  longToData(monetizationProductLastWatchAdGemsLocalTime, GamePrefKey::MONETIZATION_PRODUCT_LAST_WATCH_AD_GEMS_LOCAL_TIME, -1);
  longToData(monetizationProductLastWatchAdGemsNetworkTime,
             GamePrefKey::MONETIZATION_PRODUCT_LAST_WATCH_AD_GEMS_NETWORK_TIME, -1);
  longToData(monetizationDailyGemsFirstBuyLocalTime, GamePrefKey::MONETIZATION_DAILY_GEMS_FIRST_BUY_LOCAL_TIME, -1);
  longToData(monetizationDailyGemsFirstBuyNetworkTime, GamePrefKey::MONETIZATION_DAILY_GEMS_FIRST_BUY_NETWORK_TIME, -1);
  longToData(monetizationDailyGemsLastReceiveLocalTime, GamePrefKey::MONETIZATION_DAILY_GEMS_LAST_RECEIVE_LOCAL_TIME, -1);
  longToData(monetizationDailyGemsLastReceiveNetworkTime,
             GamePrefKey::MONETIZATION_DAILY_GEMS_LAST_RECEIVE_NETWORK_TIME, -1);
  longToData(monetizationDailyGemsDayOfYearLastReceived,
             GamePrefKey::MONETIZATION_DAILY_GEMS_DAY_OF_YEAR_LAST_RECEIVED, -1);
  // The offer times and the totals default to 0 instead: a missing preference creates a record of
  // 0, but does not displace an existing value of 0 or more.
  longToData(monetizationStarterPackFirstOfferTime, GamePrefKey::STARTER_PACK_OFFERED_TIME, 0);
  boolToData(monetizationStarterPackBought, GamePrefKey::STARTER_PACK_BOUGHT);
  longToData(monetizationNextPurchaseBonusFirstOfferTime, GamePrefKey::NEXT_PURCHASE_BONUS_OFFERED_TIME, 0);
  boolToData(monetizationNextPurchaseBonusUsed, GamePrefKey::NEXT_PURCHASE_BONUS_USED);
  // Totals are merged by maximum, not by sum: 40 on one side and 55 on the other give 55. Adding
  // them would count the shared history again on each merge.
  longToData(monetizationTotalGemsFromPlay, GamePrefKey::TOTAL_GEMS_FROM_PLAY, 0);
  longToData(monetizationTotalGemsFromAds, GamePrefKey::TOTAL_GEMS_FROM_ADS, 0);
  longToData(monetizationTotalGemsFromNoAds, GamePrefKey::TOTAL_GEMS_FROM_NO_ADS, 0);
  longToData(monetizationTotalGemsFromDailyGems, GamePrefKey::TOTAL_GEMS_FROM_DAILY_GEMS, 0);
  longToData(monetizationTotalGemsBought, GamePrefKey::TOTAL_GEMS_BOUGHT, 0);
  longToData(monetizationTotalGemsSpent, GamePrefKey::TOTAL_GEMS_SPENT, 0);
  longToData(monetizationTotalWatchAds, GamePrefKey::TOTAL_WATCH_ADS, 0);
  longToData(monetizationTotalWatchForcedInterstitialAds, GamePrefKey::TOTAL_WATCH_FORCED_INTERSTITIAL_ADS, 0);
  longToData(monetizationTotalWatchOptionalInterstitialAds, GamePrefKey::TOTAL_WATCH_OPTIONAL_INTERSTITIAL_ADS, 0);
  longToData(monetizationTotalWatchRewardedAds, GamePrefKey::TOTAL_WATCH_REWARDED_ADS, 0);
  longToData(monetizationTotalConsumableBuys, GamePrefKey::TOTAL_CONSUMABLE_BUYS, 0);
  longToData(monetizationTotalLongTermConsumableBuys, GamePrefKey::TOTAL_LONG_TERM_CONSUMABLE_BUYS, 0);
  longToData(monetizationTotalPermanentBuys, GamePrefKey::TOTAL_PERMANENT_BUYS, 0);
  longToData(monetizationTotalLowPackageBuys, GamePrefKey::TOTAL_LOW_PACKAGE_BUYS, 0);

  // Count and generation are merged by one call, because neither means much without the other. The
  // generation field is updated through its reference argument, the count through the assignment.
  monetizationProductWatchAdGemsCount = MergeGamePrefSharedDataIntToData(
      monetizationProductWatchAdGemsCount, GamePrefKey::MONETIZATION_PRODUCT_WATCH_AD_GEMS_COUNT,
      monetizationProductWatchAdGemsIncrementCheck, GamePrefKey::MONETIZATION_PRODUCT_WATCH_AD_GEMS_INCREMENT_CHECK, 0);

  longToData(totalKills, GamePrefKey::TOTAL_KILLS, 0);
  longToData(totalBossKills, GamePrefKey::TOTAL_BOSS_KILLS, 0);
  longToData(totalLevelsFinished, GamePrefKey::TOTAL_LEVELS_FINISHED, 0);
  longToData(totalPlaythroughsFinished, GamePrefKey::TOTAL_PLAYTHROUGHS_FINISHED, 0);
  // Has to come before the next statement reads the played-time preference, so that the merge
  // works with the refreshed total.
  GamePrefs::RefreshTotalPlayedTime();
  longToData(totalTimePlayedInSeconds, GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS, 0);
  totalMaxCharacterLevel =
      MergeGamePrefSharedDataIntToData(totalMaxCharacterLevel, GamePrefKey::TOTAL_MAX_CHARACTER_LEVEL, kHigherValueOnly, 0);
  totalDeaths = MergeGamePrefSharedDataIntToData(totalDeaths, GamePrefKey::TOTAL_DEATHS, kHigherValueOnly, 0);

  // The default is the running build number: without a preference a new record starts at the
  // current build, while a lower number already in the record stays.
  firstPlayedGameBuildNumber = MergeGamePrefSharedDataLongToDataLowerValueOnly(
      firstPlayedGameBuildNumber, GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER, RunningBuildNumber());

  const std::vector<std::string> deadIds = GamePrefs::LoadStringList(GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST);
  CustomUtils::MergeStringList(deadHardcoreCharacterIds ? &*deadHardcoreCharacterIds : nullptr, &deadIds);

  // Created empty when missing, so that the ledger merge is given a real list to write into and
  // not a null pointer.
  if (!characterProgressLedger) characterProgressLedger = std::vector<std::string>{};
  ProgressLedger::MergePrefsIntoEntries(&*characterProgressLedger);

  engine::Log::Info("MergePrefsToData-finished gems: " + std::to_string(InAppPurchaseManager::GetCurrentGemCount()) +
                    " gemOperationsCount: " + std::to_string(GemOperationCount()));
}

// ---- Record to preferences ----

void SharedData_1::MergeGamePrefSharedDataLongFromData(const LongRecord& sharedDataObject, const std::string& key,
                                                       bool higherValueOnly, std::int64_t defaultValue) {
  // A missing or unset record is passed over, and the preference stays as it is.
  if (IsSetRecord(sharedDataObject)) NumberFromData(*sharedDataObject, key, higherValueOnly, defaultValue);
}

void SharedData_1::MergeGamePrefSharedDataIntFromData(const IntRecord& sharedDataObject, const std::string& key,
                                                      bool higherValueOnly, std::int32_t defaultValue) {
  if (sharedDataObject) NumberFromData(*sharedDataObject, key, higherValueOnly, defaultValue);
}

void SharedData_1::MergeGamePrefSharedDataBoolFromData(const BoolRecord& sharedDataObject, const std::string& key,
                                                       bool defaultValue) {
  const bool value = GamePrefs::LoadBool(key, defaultValue);
  // The two values differ, so one of them is true and the merged flag is true either way; that is
  // why the constant is saved and not the record's value. False is never written: a true
  // preference stays true against a false record.
  if (IsSetRecord(sharedDataObject) && sharedDataObject->value != value) GamePrefs::SaveBool(key, true);
}

// The mirror image of the resettable count merge into the record. A preference of 9 at generation
// 3 against a record of 1 at generation 4 becomes 1 at generation 4. When the preference's
// generation is equal or newer, its count is left alone.
void SharedData_1::MergeGamePrefSharedDataIntFromData(const IntRecord& sharedDataObject, const std::string& key,
                                                      std::int64_t sharedDataObjectIncrementCheck,
                                                      const std::string& keyIncrementCheck,
                                                      std::int32_t defaultValue) {
  const std::int32_t count = GamePrefs::LoadInt(key, defaultValue);
  const std::int64_t generation = GamePrefs::LoadLong(keyIncrementCheck, -1);
  if (generation < sharedDataObjectIncrementCheck && sharedDataObject && count != sharedDataObject->value) {
    // The record's count belongs to a newer reset generation.
    GamePrefs::SaveInt(key, sharedDataObject->value);
    GamePrefs::SaveLong(keyIncrementCheck, sharedDataObjectIncrementCheck);
  }
  // Raises a lower stored generation also where the count needed no change, for example when both
  // counts were equal. After the branch above it finds equal numbers and saves nothing.
  MergeGamePrefSharedDataLongFromData(sharedDataObjectIncrementCheck, keyIncrementCheck, kHigherValueOnly, -1);
}

// A plain number has no set or unset state to test, so the comparison alone decides: a value of -1
// is not above a missing generation's default of -1 and is not saved.
void SharedData_1::MergeGamePrefSharedDataLongFromData(std::int64_t newValue, const std::string& key,
                                                       bool higherValueOnly, std::int64_t defaultValue) {
  if (Takes(newValue, GamePrefs::LoadLong(key, defaultValue), higherValueOnly)) GamePrefs::SaveLong(key, newValue);
}

// Saves a lower build number only: against a preference of 120, a record of 110 is saved and one
// of 130 is skipped. A missing preference reads as the running build. The floor is not tested
// here; it is applied where a record itself is merged.
void SharedData_1::MergeGamePrefSharedDataLongFromDataLowerValueOnly(const LongRecord& sharedDataObject,
                                                                     const std::string& key,
                                                                     std::int64_t defaultValue) {
  engine::Log::Info("MERGE3 - merging:" + key);
  if (!IsSetRecord(sharedDataObject)) return;
  const std::int64_t value = GamePrefs::LoadLong(key, defaultValue);
  if (sharedDataObject->value < value) {
    GamePrefs::SaveLong(key, sharedDataObject->value);
    engine::Log::Info("MERGE3 - saving shared data object to prefs:" + sharedDataObject->ToString());
  } else {
    engine::Log::Info("MERGE3 - SKIP key:" + key + " newValue: " + std::to_string(sharedDataObject->value) +
                      " oldValue: " + std::to_string(value));
  }
}

// Pushes the record's winning values out to the preferences. Control settings are reconciled with
// this record first, before the wallet and the other fields are handled.
void SharedData_1::MergePrefsFromData() {
  ControlSettingsSharedData::Reconcile(this);
  InAppPurchaseManager& wallet = InAppPurchaseManager::Instance();
  LogGemCounts("MergePrefsFromData-started gems: ");
  const std::vector<GemOperation> walletOperations = wallet.GetGemOperations();
  // The returned list is not stored here, unlike in the other two merges; the total is then asked
  // from the wallet, not summed from that list.
  wallet.MergeGemOperationLists(gemOperations ? &*gemOperations : nullptr, &walletOperations, true, true);
  const std::int64_t total = wallet.GetTotalOperationGemCount();
  engine::Log::Info("Total gemCount from gem operation data: " + std::to_string(total));

  // Keys and defaults below have to pair up with those in MergePrefsToData. A field with a
  // different key would send its value into another field's preference, and the next pull would
  // then carry it into the wrong record.
  auto longFromData = [](const LongRecord& field, const char* key, std::int64_t defaultValue) {
    MergeGamePrefSharedDataLongFromData(field, key, kHigherValueOnly, defaultValue);
  };
  longFromData(monetizationProductLastWatchAdGemsLocalTime,
               GamePrefKey::MONETIZATION_PRODUCT_LAST_WATCH_AD_GEMS_LOCAL_TIME, -1);
  longFromData(monetizationProductLastWatchAdGemsNetworkTime,
               GamePrefKey::MONETIZATION_PRODUCT_LAST_WATCH_AD_GEMS_NETWORK_TIME, -1);
  longFromData(monetizationDailyGemsFirstBuyLocalTime, GamePrefKey::MONETIZATION_DAILY_GEMS_FIRST_BUY_LOCAL_TIME, -1);
  longFromData(monetizationDailyGemsFirstBuyNetworkTime, GamePrefKey::MONETIZATION_DAILY_GEMS_FIRST_BUY_NETWORK_TIME,
               -1);
  longFromData(monetizationDailyGemsLastReceiveLocalTime, GamePrefKey::MONETIZATION_DAILY_GEMS_LAST_RECEIVE_LOCAL_TIME,
               -1);
  longFromData(monetizationDailyGemsLastReceiveNetworkTime,
               GamePrefKey::MONETIZATION_DAILY_GEMS_LAST_RECEIVE_NETWORK_TIME, -1);
  longFromData(monetizationDailyGemsDayOfYearLastReceived,
               GamePrefKey::MONETIZATION_DAILY_GEMS_DAY_OF_YEAR_LAST_RECEIVED, -1);
  longFromData(monetizationStarterPackFirstOfferTime, GamePrefKey::STARTER_PACK_OFFERED_TIME, 0);
  longFromData(monetizationNextPurchaseBonusFirstOfferTime, GamePrefKey::NEXT_PURCHASE_BONUS_OFFERED_TIME, 0);
  // Because of the maximum rule, a second push of the same record finds equal values in these
  // totals and saves nothing.
  longFromData(monetizationTotalGemsFromPlay, GamePrefKey::TOTAL_GEMS_FROM_PLAY, 0);
  longFromData(monetizationTotalGemsFromAds, GamePrefKey::TOTAL_GEMS_FROM_ADS, 0);
  longFromData(monetizationTotalGemsFromNoAds, GamePrefKey::TOTAL_GEMS_FROM_NO_ADS, 0);
  longFromData(monetizationTotalGemsFromDailyGems, GamePrefKey::TOTAL_GEMS_FROM_DAILY_GEMS, 0);
  longFromData(monetizationTotalGemsBought, GamePrefKey::TOTAL_GEMS_BOUGHT, 0);
  longFromData(monetizationTotalGemsSpent, GamePrefKey::TOTAL_GEMS_SPENT, 0);
  longFromData(monetizationTotalWatchAds, GamePrefKey::TOTAL_WATCH_ADS, 0);
  longFromData(monetizationTotalWatchForcedInterstitialAds, GamePrefKey::TOTAL_WATCH_FORCED_INTERSTITIAL_ADS, 0);
  longFromData(monetizationTotalWatchOptionalInterstitialAds, GamePrefKey::TOTAL_WATCH_OPTIONAL_INTERSTITIAL_ADS, 0);
  longFromData(monetizationTotalWatchRewardedAds, GamePrefKey::TOTAL_WATCH_REWARDED_ADS, 0);
  longFromData(monetizationTotalConsumableBuys, GamePrefKey::TOTAL_CONSUMABLE_BUYS, 0);
  longFromData(monetizationTotalLongTermConsumableBuys, GamePrefKey::TOTAL_LONG_TERM_CONSUMABLE_BUYS, 0);
  longFromData(monetizationTotalPermanentBuys, GamePrefKey::TOTAL_PERMANENT_BUYS, 0);
  longFromData(monetizationTotalLowPackageBuys, GamePrefKey::TOTAL_LOW_PACKAGE_BUYS, 0);
  longFromData(totalKills, GamePrefKey::TOTAL_KILLS, 0);
  longFromData(totalBossKills, GamePrefKey::TOTAL_BOSS_KILLS, 0);
  longFromData(totalLevelsFinished, GamePrefKey::TOTAL_LEVELS_FINISHED, 0);
  longFromData(totalPlaythroughsFinished, GamePrefKey::TOTAL_PLAYTHROUGHS_FINISHED, 0);
  longFromData(totalTimePlayedInSeconds, GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS, 0);

  MergeGamePrefSharedDataBoolFromData(monetizationStarterPackBought, GamePrefKey::STARTER_PACK_BOUGHT, false);
  MergeGamePrefSharedDataBoolFromData(monetizationNextPurchaseBonusUsed, GamePrefKey::NEXT_PURCHASE_BONUS_USED, false);

  // The generation is passed by value in this direction: the push may raise the preference's
  // number, but it leaves the record's own as it is.
  MergeGamePrefSharedDataIntFromData(monetizationProductWatchAdGemsCount,
                                     GamePrefKey::MONETIZATION_PRODUCT_WATCH_AD_GEMS_COUNT,
                                     monetizationProductWatchAdGemsIncrementCheck,
                                     GamePrefKey::MONETIZATION_PRODUCT_WATCH_AD_GEMS_INCREMENT_CHECK, 0);

  // Without a generation argument these two calls go to the plain overload, so the stored highest
  // level and number of deaths can only rise.
  MergeGamePrefSharedDataIntFromData(totalMaxCharacterLevel, GamePrefKey::TOTAL_MAX_CHARACTER_LEVEL, kHigherValueOnly, 0);
  MergeGamePrefSharedDataIntFromData(totalDeaths, GamePrefKey::TOTAL_DEATHS, kHigherValueOnly, 0);

  MergeGamePrefSharedDataLongFromDataLowerValueOnly(firstPlayedGameBuildNumber,
                                                    GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER, RunningBuildNumber());

  // The gem count is replaced by the total of the operations, not merged by maximum, so it can
  // also go down: a count of 80 with a total of 60 becomes 60. The total was taken before the
  // preference merges above.
  wallet.SetCurrentGemCount(total);

  // Loaded into a list that may be changed, because this time the preference side is the target:
  // the record's ids are merged into it, and the whole list is saved back.
  std::vector<std::string> deadIds = GamePrefs::LoadStringList(GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST);
  CustomUtils::MergeStringList(&deadIds, deadHardcoreCharacterIds ? &*deadHardcoreCharacterIds : nullptr);
  GamePrefs::SaveStringList(GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST, deadIds);

  // Pushing out creates no ledger: a record without one hands over a null pointer, unlike
  // MergePrefsToData, which makes an empty list first.
  ProgressLedger::MergeEntriesIntoPrefs(characterProgressLedger ? &*characterProgressLedger : nullptr);

  engine::Log::Info("MergePrefsFromData-finished gems: " + std::to_string(InAppPurchaseManager::GetCurrentGemCount()) +
                    " gemOperationsCount: " + std::to_string(GemOperationCount()));
}

// ---- Record with record ----

SharedData_1::LongRecord SharedData_1::MergeGamePrefSharedDataLongWithData(const LongRecord& originalDataObject,
                                                                           const LongRecord& newDataObject,
                                                                           bool higherValueOnly) {
  // Neither input is changed. The result is the original pointer, a new copy of the other record,
  // or null, and the caller has to store it.
  return NumberWithData(originalDataObject, newDataObject, higherValueOnly);
}

SharedData_1::IntRecord SharedData_1::MergeGamePrefSharedDataIntWithData(const IntRecord& originalDataObject,
                                                                         const IntRecord& newDataObject,
                                                                         bool higherValueOnly) {
  return NumberWithData(originalDataObject, newDataObject, higherValueOnly);
}

SharedData_1::BoolRecord SharedData_1::MergeGamePrefSharedDataBoolWithData(const BoolRecord& originalDataObject,
                                                                           const BoolRecord& newDataObject) {
  if (!originalDataObject) return IsSetRecord(newDataObject) ? CopyOf(*newDataObject) : nullptr;
  // Equal flags keep the original with its own date, and an unset other record has no say.
  if (!IsSetRecord(newDataObject) || newDataObject->value == originalDataObject->value) return originalDataObject;
  // The copy starts from the other record and so carries its date. With original true and other
  // false the result is true under the other's date, and both inputs stay as they were.
  auto merged = CopyOf(*newDataObject);
  merged->value = newDataObject->value || originalDataObject->value;
  return merged;
}

// Joins two resettable counts, each with its generation. The original's generation is updated
// through the reference; the other's comes by value and stays as it is.
SharedData_1::IntRecord SharedData_1::MergeGamePrefSharedDataIntWithData(const IntRecord& originalDataObject,
                                                                         const IntRecord& newDataObject,
                                                                         std::int64_t& originalIncrementCheck,
                                                                         std::int64_t newIncrementCheck) {
  // The plain maximum settles the case of equal generations: counts of 5 and 9 at the same
  // generation give 9.
  IntRecord result = MergeGamePrefSharedDataIntWithData(originalDataObject, newDataObject, kHigherValueOnly);
  const bool otherSet = IsSetRecord(newDataObject);
  // A newer generation overrides that maximum. Original 9 at generation 3 and other 1 at
  // generation 4: the step above keeps 9, this one takes 1 and generation 4. The result is read
  // only when it exists, since a null result with a set other record already satisfies the first
  // half.
  if ((!result && otherSet) ||
      (otherSet && originalIncrementCheck < newIncrementCheck && result->value != newDataObject->value)) {
    // The other count belongs to a newer reset generation.
    result = CopyOf(*newDataObject);
    originalIncrementCheck = newIncrementCheck;
  }
  // Lifts the generation also when the counts agreed and the branch was skipped; a higher number
  // on the original's side stays.
  originalIncrementCheck = std::max(originalIncrementCheck, newIncrementCheck);
  return result;
}

SharedData_1::LongRecord SharedData_1::MergeGamePrefSharedDataLongWithDataLowerValueOnly(
    const LongRecord& originalDataObject, const LongRecord& newDataObject) {
  // The value to return to when the merged number falls below the floor: the original's own, or
  // the running build if there is no set original.
  const std::int64_t keep = IsSetRecord(originalDataObject) ? originalDataObject->value : RunningBuildNumber();
  LongRecord result = originalDataObject;
  if (!originalDataObject) {
    if (IsSetRecord(newDataObject)) result = CopyOf(*newDataObject);
  } else if (IsSetRecord(newDataObject) && newDataObject->value < originalDataObject->value) {
    // Has to be a copy, as the floor check below may write into the result; without it that write
    // would change the other record.
    result = CopyOf(*newDataObject);
  }
  // Suppose the floor is 98, the original 120 and the other 50: the copy holding 50 is set back to
  // 120. If the result is still the original, the fallback is its own value and the write changes
  // nothing.
  if (IsSetRecord(result) && result->value < FirstBuildNumberFloor()) result->value = keep;
  return result;
}

// Takes another record's data into this one. The number fields are merged in memory only; writing
// the winners to the preferences is the work of MergePrefsFromData. Without another record nothing
// is merged, and the answer is still true.
bool SharedData_1::MergeWithSharedData(ISharedData* other) {
  if (!other) return true;
  // The control settings are reconciled with the other record here, whereas MergePrefsFromData
  // passes this one.
  ControlSettingsSharedData::Reconcile(other);
  InAppPurchaseManager& wallet = InAppPurchaseManager::Instance();
  LogGemCounts("MergeWithSharedData-started gems: ");
  const std::vector<GemOperation> walletOperations = wallet.GetGemOperations();
  GemOperations& otherOperations = other->GetGemOperationList();
  // The operations are joined in two stages: first the wallet's with the other record's, then that
  // result with this record's own list. So all three sources feed the list that is stored.
  const std::vector<GemOperation> merged = wallet.MergeGemOperationLists(
      &walletOperations, otherOperations ? &*otherOperations : nullptr, false, false);
  gemOperations = wallet.MergeGemOperationLists(gemOperations ? &*gemOperations : nullptr, &merged, true, true);

  // The other's field is only read. This record either keeps its own object or gets a copy, so a
  // later stamp on one side does not show up on the other.
  auto longWith = [](LongRecord& field, const LongRecord& otherField) {
    field = MergeGamePrefSharedDataLongWithData(field, otherField, kHigherValueOnly);
  };
  longWith(monetizationProductLastWatchAdGemsLocalTime, other->GetMonetizationProductLastWatchAdGemsLocalTime());
  longWith(monetizationProductLastWatchAdGemsNetworkTime, other->GetMonetizationProductLastWatchAdGemsNetworkTime());
  longWith(monetizationDailyGemsFirstBuyLocalTime, other->GetMonetizationDailyGemsFirstBuyLocalTime());
  longWith(monetizationDailyGemsFirstBuyNetworkTime, other->GetMonetizationDailyGemsFirstBuyNetworkTime());
  longWith(monetizationDailyGemsLastReceiveLocalTime, other->GetMonetizationDailyGemsLastReceiveLocalTime());
  longWith(monetizationDailyGemsLastReceiveNetworkTime, other->GetMonetizationDailyGemsLastReceiveNetworkTime());
  longWith(monetizationDailyGemsDayOfYearLastReceived, other->GetMonetizationDailyGemsDayOfYearLastReceived());
  // The getters for the two offer times say OfferedTime where the fields say FirstOfferTime; the
  // pairing of field and getter in this list has to be kept by hand.
  longWith(monetizationStarterPackFirstOfferTime, other->GetMonetizationStarterPackOfferedTime());
  longWith(monetizationNextPurchaseBonusFirstOfferTime, other->GetMonetizationNextPurchaseBonusOfferedTime());
  longWith(monetizationTotalGemsFromPlay, other->GetMonetizationTotalGemsFromPlay());
  longWith(monetizationTotalGemsFromAds, other->GetMonetizationTotalGemsFromAds());
  longWith(monetizationTotalGemsFromNoAds, other->GetMonetizationTotalGemsFromNoAds());
  longWith(monetizationTotalGemsFromDailyGems, other->GetMonetizationTotalGemsFromDailyGems());
  longWith(monetizationTotalGemsBought, other->GetMonetizationTotalGemsBought());
  longWith(monetizationTotalGemsSpent, other->GetMonetizationTotalGemsSpent());
  longWith(monetizationTotalWatchAds, other->GetMonetizationTotalWatchAds());
  longWith(monetizationTotalWatchForcedInterstitialAds, other->GetMonetizationTotalWatchForcedInterstitialAds());
  longWith(monetizationTotalWatchOptionalInterstitialAds, other->GetMonetizationTotalWatchOptionalInterstitialAds());
  longWith(monetizationTotalWatchRewardedAds, other->GetMonetizationTotalWatchRewardedAds());
  longWith(monetizationTotalConsumableBuys, other->GetMonetizationTotalConsumableBuys());
  longWith(monetizationTotalLongTermConsumableBuys, other->GetMonetizationTotalLongTermConsumableBuys());
  longWith(monetizationTotalPermanentBuys, other->GetMonetizationTotalPermanentBuys());
  longWith(monetizationTotalLowPackageBuys, other->GetMonetizationTotalLowPackageBuys());

  monetizationStarterPackBought =
      MergeGamePrefSharedDataBoolWithData(monetizationStarterPackBought, other->GetMonetizationStarterPackBought());
  monetizationNextPurchaseBonusUsed = MergeGamePrefSharedDataBoolWithData(monetizationNextPurchaseBonusUsed,
                                                                          other->GetMonetizationNextPurchaseBonusUsed());

  // The generation field goes in by reference beside the count it belongs to. Merging it
  // separately beforehand would hide that the other count is newer, and that count would then lose
  // to a larger old one.
  monetizationProductWatchAdGemsCount = MergeGamePrefSharedDataIntWithData(
      monetizationProductWatchAdGemsCount, other->GetMonetizationProductWatchAdGemsCount(),
      monetizationProductWatchAdGemsIncrementCheck, other->GetMonetizationProductWatchAdGemsIncrementCheck());

  longWith(totalKills, other->GetTotalKills());
  longWith(totalBossKills, other->GetTotalBossKills());
  longWith(totalLevelsFinished, other->GetTotalLevelsFinished());
  longWith(totalPlaythroughsFinished, other->GetTotalPlaythroughsFinished());
  longWith(totalTimePlayedInSeconds, other->GetTotalTimePlayed());
  totalMaxCharacterLevel =
      MergeGamePrefSharedDataIntWithData(totalMaxCharacterLevel, other->GetTotalMaxCharacterLevel(), kHigherValueOnly);
  totalDeaths = MergeGamePrefSharedDataIntWithData(totalDeaths, other->GetTotalDeaths(), kHigherValueOnly);

  // This field must not go through the helper used above, which would replace an early first build
  // with a later one.
  firstPlayedGameBuildNumber =
      MergeGamePrefSharedDataLongWithDataLowerValueOnly(firstPlayedGameBuildNumber, other->GetFirstPlayedBuildNumberVersion());

  // Bound as a reference, so that the address taken in the next statement is that of the other
  // record's own list and not of a local copy.
  TextList& otherDeadIds = other->GetDeadHardcoreCharacterIds();
  CustomUtils::MergeStringList(deadHardcoreCharacterIds ? &*deadHardcoreCharacterIds : nullptr,
                               otherDeadIds ? &*otherDeadIds : nullptr);

  // As in the merge from the preferences, a missing ledger is created first, so that the other's
  // entries have a list to go into.
  if (!characterProgressLedger) characterProgressLedger = std::vector<std::string>{};
  TextList& otherLedger = other->GetCharacterProgressLedger();
  ProgressLedger::MergeEntryLists(&*characterProgressLedger, otherLedger ? &*otherLedger : nullptr);

  engine::Log::Info("MergeWithSharedData-finished gems: " + std::to_string(InAppPurchaseManager::GetCurrentGemCount()) +
                    " gemOperationsCount: " + std::to_string(GemOperationCount()));
  // Both ways out return true, so the result does not tell a finished merge from a call with null.
  return true;
}

// ---- Log text ----

std::string SharedData_1::ToString() const {
  // Builds the text for the log. A missing list leaves its braces empty, so it looks the same as
  // an empty list. The progress ledger is not part of the text.
  std::string out = "Shared data TO STRING. GemOperations {\n";
  if (gemOperations)
    for (const GemOperation& operation : *gemOperations) out += operation.ToString() + "\n";
  out += "}\n";
  // Writes one field per line as label, space and value. The text is captured by reference, so the
  // lines land in the output in the order of the calls below.
  auto line = [&out](const char* label, const std::string& value) { out += std::string(label) + " " + value + "\n"; };
  line("monetizationProductLastWatchAdGemsLocalTime", Text(monetizationProductLastWatchAdGemsLocalTime));
  line("monetizationProductLastWatchAdGemsNetworkTime", Text(monetizationProductLastWatchAdGemsNetworkTime));
  line("monetizationProductWatchAdGemsCount", Text(monetizationProductWatchAdGemsCount));
  line("monetizationProductWatchAdGemsIncrementCheck", std::to_string(monetizationProductWatchAdGemsIncrementCheck));
  line("monetizationDailyGemsFirstBuyLocalTime", Text(monetizationDailyGemsFirstBuyLocalTime));
  line("monetizationDailyGemsFirstBuyNetworkTime", Text(monetizationDailyGemsFirstBuyNetworkTime));
  line("monetizationDailyGemsLastReceiveLocalTime", Text(monetizationDailyGemsLastReceiveLocalTime));
  line("monetizationDailyGemsLastReceiveNetworkTime", Text(monetizationDailyGemsLastReceiveNetworkTime));
  line("monetizationDailyGemsDayOfYearLastReceived", Text(monetizationDailyGemsDayOfYearLastReceived));
  line("monetizationStarterPackFirstOfferTime", Text(monetizationStarterPackFirstOfferTime));
  line("monetizationStarterPackBought", Text(monetizationStarterPackBought));
  out += "\n";
  line("monetizationNextPurchaseBonusFirstOfferTime", Text(monetizationNextPurchaseBonusFirstOfferTime));
  line("monetizationNextPurchaseBonusUsed", Text(monetizationNextPurchaseBonusUsed));
  line("monetizationTotalGemsFromPlay", Text(monetizationTotalGemsFromPlay));
  line("monetizationTotalGemsFromAds", Text(monetizationTotalGemsFromAds));
  line("monetizationTotalGemsFromNoAds", Text(monetizationTotalGemsFromNoAds));
  line("monetizationTotalGemsFromDailyGems", Text(monetizationTotalGemsFromDailyGems));
  line("monetizationTotalGemsBought", Text(monetizationTotalGemsBought));
  line("monetizationTotalGemsSpent", Text(monetizationTotalGemsSpent));
  line("monetizationTotalWatchAds", Text(monetizationTotalWatchAds));
  line("monetizationTotalWatchForcedInterstitialAds", Text(monetizationTotalWatchForcedInterstitialAds));
  line("monetizationTotalWatchOptionalInterstitialAds", Text(monetizationTotalWatchOptionalInterstitialAds));
  line("monetizationTotalWatchRewardedAds", Text(monetizationTotalWatchRewardedAds));
  line("monetizationTotalConsumableBuys", Text(monetizationTotalConsumableBuys));
  line("monetizationTotalLongTermConsumableBuys", Text(monetizationTotalLongTermConsumableBuys));
  line("monetizationTotalPermanentBuys", Text(monetizationTotalPermanentBuys));
  line("monetizationTotalLowPackageBuys", Text(monetizationTotalLowPackageBuys));
  // This label and the one for the played time differ from their field names, so a search through
  // a log has to use the label.
  line("firstPlayedBuildNumberVersion", Text(firstPlayedGameBuildNumber));
  line("totalKills", Text(totalKills));
  line("totalBossKills", Text(totalBossKills));
  line("totalLevelsFinished", Text(totalLevelsFinished));
  line("totalPlaythroughsFinished", Text(totalPlaythroughsFinished));
  line("totalTimePlayed", Text(totalTimePlayedInSeconds));
  line("totalMaxCharacterLevel", Text(totalMaxCharacterLevel));
  line("totalDeaths", Text(totalDeaths));
  out += "deadHardcoreCharacterIds {\n";
  if (deadHardcoreCharacterIds)
    for (const std::string& id : *deadHardcoreCharacterIds) out += id + "\n";
  // The text ends without a line break, unlike the closing brace of the gem operations above.
  out += "}";
  return out;
}

}  // namespace game
