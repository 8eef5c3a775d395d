// The account-wide shared record: its three merges with the preferences and with another record,
// field kind by field kind, and its JSON.
#include <gtest/gtest.h>

#include "engine/services/Json.h"
#include "engine/services/JsonDiff.h"

#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "session/SharedData_1.h"
#include "session/tests/SaveTestWorld.h"

namespace game {
namespace {

using engine::LogLevel;
using Long = GamePrefSharedDataLong;
using Int = GamePrefSharedDataInt;
using Bool = GamePrefSharedDataBool;

// A fixed "now" and an older date for records.
const engine::DateTime kNow(2025, 12, 18, 10, 30, 0, engine::DateTimeKind::Utc);
const engine::DateTime kEarlier(2025, 1, 2, 3, 4, 5, engine::DateTimeKind::Utc);
// The stored date form runs day, month, year, hour, minute, second, joined by underscores.
const std::string kNowText = "18_12_2025_10_30_00";
const std::string kEarlierText = "02_01_2025_03_04_05";
// Build numbers in the tests are written relative to this floor, so the cases keep their meaning
// if the floor moves.
const std::int64_t F = SharedData_1::FirstBuildNumberFloor();
const std::int64_t kRunningBuild = 100663;

class SharedRecord : public ::testing::Test {
 protected:
  // The clock is set by hand to kNow, so a field stamped during a merge carries exactly kNowText,
  // while one left alone keeps kEarlierText. That is how the tests tell a rewritten field from an
  // untouched one.
  void SetUp() override {
    world.AddWallet();
    world.rt().manualClock()->SetUtcTicks(kNow.Ticks());
  }
  GameData& data() { return world.data(); }
  SharedData_1& current() { return static_cast<SharedData_1&>(*data().GetCurrentSharedData()); }

  save_test::World world;
};

// Each row runs both directions in turn. With preference 10 and record 12 the first merge leaves
// the record and its date alone, and the second raises the preference to 12. With 15 against 12
// the record takes 15 and today's stamp. Equal values do not count as a change, so the old date
// stays.
TEST_F(SharedRecord, PrefsToRecordAndBackKeepTheHigherCounter) {
  struct Row {
    const char* name;
    std::int64_t pref;
    std::optional<std::int64_t> record;
    std::int64_t recordAfter;
    bool stamped;
    std::int64_t prefAfterFromData;
  };
  const Row rows[] = {
      {"record higher", 10, 12, 12, false, 12},
      {"preference higher", 15, 12, 15, true, 15},
      {"equal", 12, 12, 12, false, 12},
      {"no record yet", 7, std::nullopt, 7, true, 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GamePrefs::SaveLong(GamePrefKey::TOTAL_KILLS, row.pref);
    SharedData_1 record;
    if (row.record) record.totalKills = std::make_shared<Long>(kEarlier, GamePrefKey::TOTAL_KILLS, *row.record);
    record.MergePrefsToData();
    // The row without a record starts with a null field, which the merge has to create; stopping
    // here keeps the lines below from dereferencing null.
    ASSERT_NE(record.totalKills, nullptr);
    EXPECT_EQ(record.totalKills->value, row.recordAfter);
    EXPECT_EQ(record.totalKills->dateUTCKey, row.stamped ? kNowText : kEarlierText);
    record.MergePrefsFromData();
    EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::TOTAL_KILLS), row.prefAfterFromData);
  }
}

// The preference is false and the record true, so the result can only come from the record. The
// flag is stamped with the current date all the same, unlike a counter whose record was already
// the higher one.
TEST_F(SharedRecord, FlagsAreCombinedWithOr) {
  GamePrefs::SaveBool(GamePrefKey::STARTER_PACK_BOUGHT, false);
  SharedData_1 record;
  record.monetizationStarterPackBought = std::make_shared<Bool>(kEarlier, GamePrefKey::STARTER_PACK_BOUGHT, true);
  record.MergePrefsToData();
  EXPECT_TRUE(record.monetizationStarterPackBought->value);
  EXPECT_EQ(record.monetizationStarterPackBought->dateUTCKey, kNowText);  // stamped
  record.MergePrefsFromData();
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::STARTER_PACK_BOUGHT));

  // Record with record: a true on either side stays true.
  SharedData_1 other;
  other.monetizationNextPurchaseBonusUsed = std::make_shared<Bool>(kEarlier, GamePrefKey::NEXT_PURCHASE_BONUS_USED, true);
  record.monetizationNextPurchaseBonusUsed = std::make_shared<Bool>(kNow, GamePrefKey::NEXT_PURCHASE_BONUS_USED, false);
  record.MergeWithSharedData(&other);
  EXPECT_TRUE(record.monetizationNextPurchaseBonusUsed->value);
  EXPECT_EQ(record.monetizationNextPurchaseBonusUsed->dateUTCKey, kEarlierText);  // the other's date
  // The reverse case: a false from the other side must not clear a flag that is already true.
  other.monetizationStarterPackBought = std::make_shared<Bool>(kEarlier, GamePrefKey::STARTER_PACK_BOUGHT, false);
  record.MergeWithSharedData(&other);
  EXPECT_TRUE(record.monetizationStarterPackBought->value);
}

// The lowest build number wins, provided that it is not below the floor. For example, F + 7
// replaces F + 37, but F - 363 is refused although it is lower. When the preference is refused and
// there is no record to fall back on, the running build is used.
TEST_F(SharedRecord, TheFirstBuildNumberGoesDownButNotBelowTheFloor) {
  struct Row {
    const char* name;
    std::optional<std::int64_t> record;
    std::int64_t pref;
    std::int64_t expected;
  };
  const Row rows[] = {
      {"lower preference taken", F + 37, F + 7, F + 7},
      {"below the floor: the record's value stays", F + 37, F - 363, F + 37},
      {"no record, below the floor: the running build", std::nullopt, F - 363, kRunningBuild},
      {"higher preference skipped", F + 37, F + 100, F + 37},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GamePrefs::SaveLong(GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER, row.pref);
    SharedData_1 record;
    if (row.record)
      record.firstPlayedGameBuildNumber =
          std::make_shared<Long>(kEarlier, GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER, *row.record);
    engine::LogCapture log;
    record.MergePrefsToData();
    EXPECT_EQ(record.firstPlayedGameBuildNumber->value, row.expected);
    // The line is logged in every row, also where the record's value stays as it was.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "MERGE1 - merging:FIRST_PLAYED_GAME_BUILD_NUMBER"));
  }

  // Record with record, the same rule.
  SharedData_1 mine, theirs;
  mine.firstPlayedGameBuildNumber = std::make_shared<Long>(kEarlier, "FIRST_PLAYED_GAME_BUILD_NUMBER", F + 50);
  theirs.firstPlayedGameBuildNumber = std::make_shared<Long>(kEarlier, "FIRST_PLAYED_GAME_BUILD_NUMBER", F + 10);
  mine.MergeWithSharedData(&theirs);
  EXPECT_EQ(mine.firstPlayedGameBuildNumber->value, F + 10);
  // One below the floor is enough to be refused, so the F + 10 from the previous merge stays.
  theirs.firstPlayedGameBuildNumber->value = F - 1;
  mine.MergeWithSharedData(&theirs);
  EXPECT_EQ(mine.firstPlayedGameBuildNumber->value, F + 10);

  // Record to preferences: only a lower number is saved.
  GamePrefs::SaveLong(GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER, F + 40);
  mine.MergePrefsFromData();
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER), F + 10);
}

// The count may fall as well as rise, so the higher value alone cannot decide. The increment check
// acts as a generation number next to it: a side with a newer generation brings its count along
// even when that count is lower. The two fields therefore have to be read and written as a pair.
TEST_F(SharedRecord, TheWatchAdCountFollowsTheNewerResetGeneration) {
  using K = GamePrefKey;
  {
    SCOPED_TRACE("preferences to record");
    // The preferences hold count 0 at generation 5, the record count 3 at generation 4. Taking the
    // higher count would bring back the 3 from before the reset.
    GamePrefs::SaveInt(K::MONETIZATION_PRODUCT_WATCH_AD_GEMS_COUNT, 0);
    GamePrefs::SaveLong(K::MONETIZATION_PRODUCT_WATCH_AD_GEMS_INCREMENT_CHECK, 5);
    SharedData_1 record;
    record.monetizationProductWatchAdGemsCount = std::make_shared<Int>(kEarlier, K::MONETIZATION_PRODUCT_WATCH_AD_GEMS_COUNT, 3);
    record.monetizationProductWatchAdGemsIncrementCheck = 4;
    record.MergePrefsToData();
    EXPECT_EQ(record.monetizationProductWatchAdGemsCount->value, 0);
    EXPECT_EQ(record.monetizationProductWatchAdGemsIncrementCheck, 5);
  }
  {
    SCOPED_TRACE("record to preferences");
    // Now the record has the newer generation, 5 against 4, so its count of 3 and its generation
    // both reach the preferences.
    GamePrefs::SaveInt(K::MONETIZATION_PRODUCT_WATCH_AD_GEMS_COUNT, 0);
    GamePrefs::SaveLong(K::MONETIZATION_PRODUCT_WATCH_AD_GEMS_INCREMENT_CHECK, 4);
    SharedData_1 record;
    record.monetizationProductWatchAdGemsCount = std::make_shared<Int>(kEarlier, K::MONETIZATION_PRODUCT_WATCH_AD_GEMS_COUNT, 3);
    record.monetizationProductWatchAdGemsIncrementCheck = 5;
    record.MergePrefsFromData();
    EXPECT_EQ(GamePrefs::LoadInt(K::MONETIZATION_PRODUCT_WATCH_AD_GEMS_COUNT), 3);
    EXPECT_EQ(GamePrefs::LoadLong(K::MONETIZATION_PRODUCT_WATCH_AD_GEMS_INCREMENT_CHECK), 5);
  }
  struct Row {
    int count;
    std::int64_t generation;
    int otherCount;
    std::int64_t otherGeneration;
    int expectedCount;
    std::int64_t expectedGeneration;
  };
  const Row rows[] = {
      {0, 5, 3, 4, 3, 5},  // the higher count wins, the newer generation stays
      {0, 4, 0, 5, 0, 5},  // equal counts: the count stays, the newer generation is taken
      {5, 4, 1, 6, 1, 6},  // a newer reset generation brings its lower count
  };
  for (const Row& row : rows) {
    // The label joins both counts into one number that differs for each row: 3, 0 and 5001.
    SCOPED_TRACE(row.count * 1000 + row.otherCount);
    SharedData_1 mine, theirs;
    mine.monetizationProductWatchAdGemsCount = std::make_shared<Int>(kEarlier, K::MONETIZATION_PRODUCT_WATCH_AD_GEMS_COUNT, row.count);
    mine.monetizationProductWatchAdGemsIncrementCheck = row.generation;
    theirs.monetizationProductWatchAdGemsCount =
        std::make_shared<Int>(kEarlier, K::MONETIZATION_PRODUCT_WATCH_AD_GEMS_COUNT, row.otherCount);
    theirs.monetizationProductWatchAdGemsIncrementCheck = row.otherGeneration;
    mine.MergeWithSharedData(&theirs);
    EXPECT_EQ(mine.monetizationProductWatchAdGemsCount->value, row.expectedCount);
    EXPECT_EQ(mine.monetizationProductWatchAdGemsIncrementCheck, row.expectedGeneration);
  }
}

// The receiving side keeps its own order and appends the ids it lacks. That is why the record ends
// as a, b, c while the preferences, which started as b, c, end as b, c, a. An id on both sides
// appears once.
TEST_F(SharedRecord, DeadHardcoreIdsAreUnited) {
  GamePrefs::SaveStringList(GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST, {"b", "c"});
  SharedData_1 record;
  record.deadHardcoreCharacterIds = std::vector<std::string>{"a", "b"};
  record.MergePrefsToData();
  EXPECT_EQ(record.deadHardcoreCharacterIds, (std::vector<std::string>{"a", "b", "c"}));
  record.MergePrefsFromData();
  EXPECT_EQ(GamePrefs::LoadStringList(GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST), (std::vector<std::string>{"b", "c", "a"}));
  SharedData_1 other;
  other.deadHardcoreCharacterIds = std::vector<std::string>{"d", "a"};
  record.MergeWithSharedData(&other);
  EXPECT_EQ(record.deadHardcoreCharacterIds, (std::vector<std::string>{"a", "b", "c", "d"}));
}

// The value decides and not the date: 80 from the earlier record replaces 50 dated now, and its
// older date comes with it. A counter missing on this side is taken over, as with the 4 deaths.
TEST_F(SharedRecord, RecordWithRecordTakesCopiesOfTheHigherCounters) {
  SharedData_1 mine, theirs;
  mine.totalKills = std::make_shared<Long>(kNow, "TOTAL_KILLS", 50);
  theirs.totalKills = std::make_shared<Long>(kEarlier, "TOTAL_KILLS", 80);
  mine.totalBossKills = std::make_shared<Long>(kNow, "TOTAL_BOSS_KILLS", 9);
  theirs.totalBossKills = std::make_shared<Long>(kEarlier, "TOTAL_BOSS_KILLS", 3);
  theirs.totalDeaths = std::make_shared<Int>(kEarlier, "TOTAL_DEATHS", 4);
  theirs.totalLevelsFinished = std::make_shared<Long>();  // present but not set: ignored
  // Keeps the pointer to show that a counter which is already higher, 9 against 3, is left as the
  // same object and not rebuilt.
  const auto kept = mine.totalBossKills;
  EXPECT_TRUE(mine.MergeWithSharedData(&theirs));
  EXPECT_EQ(mine.totalKills->value, 80);
  EXPECT_EQ(mine.totalKills->dateUTCKey, kEarlierText);
  // With a shared object, a later change to one record would show up in the other.
  EXPECT_NE(mine.totalKills, theirs.totalKills);  // a copy
  EXPECT_EQ(mine.totalBossKills, kept);
  EXPECT_EQ(mine.totalDeaths->value, 4);
  EXPECT_EQ(mine.totalLevelsFinished, nullptr);
  // Merging with no record at all counts as success.
  EXPECT_TRUE(mine.MergeWithSharedData(nullptr));

  // A date that does not parse cannot be copied: the error reaches the caller.
  theirs.totalKills = std::make_shared<Long>(kEarlier, "TOTAL_KILLS", 90);
  // The value of 90 has to exceed the 80 now held, or the merge would have no reason to copy this
  // counter and its date.
  theirs.totalKills->dateUTCKey = "yesterday";
  EXPECT_ANY_THROW(mine.MergeWithSharedData(&theirs));
}

// The union starts with the record's entries and appends what only the wallet has, so the result
// is not sorted by date: walletOnly is the oldest entry and comes last. The entry known to both
// sides must be counted once, giving 40 - 30 + 100 = 110; counted twice it would give 150.
TEST_F(SharedRecord, GemLedgersAreMergedAndTheBalanceFollowsTheirSum) {
  InAppPurchaseManager& wallet = InAppPurchaseManager::Instance();
  const GemOperation walletOnly(kNow.AddMinutes(-5), 100);
  const GemOperation both(kNow.AddMinutes(-3), 40);
  const GemOperation recordOnly(kNow.AddMinutes(-1), -30);
  const std::vector<GemOperation> ledger{walletOnly, both};
  wallet.SaveGemOperations(&ledger);
  SharedData_1 record;
  record.gemOperations = std::vector<GemOperation>{both, recordOnly};
  record.MergePrefsToData();
  EXPECT_EQ(record.gemOperations, (std::vector<GemOperation>{both, recordOnly, walletOnly}));
  EXPECT_EQ(wallet.GetGemOperations(), (std::vector<GemOperation>{both, recordOnly, walletOnly}));  // stored too

  // A balance that does not fit the ledger, so that the 110 below can only come from summing the
  // entries.
  GamePrefs::SaveLong(GamePrefKey::MONETIZATION_GEMS, 5);
  record.MergePrefsFromData();
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 110);
}

// A cloud copy's ledger entries whose dates cannot be read are refused, with an error each, when
// the copy is merged into the wallet; the next merge then has nothing to leave out.
TEST_F(SharedRecord, LedgerEntriesWithoutAReadableDateAreRefusedByTheMerge) {
  InAppPurchaseManager& wallet = InAppPurchaseManager::Instance();
  const GemOperation walletOnly(kNow.AddMinutes(-5), 100);
  const GemOperation recordOnly(kNow.AddMinutes(-1), -30);
  const std::vector<GemOperation> ledger{walletOnly};
  wallet.SaveGemOperations(&ledger);
  // The first entry has no date and the second a malformed one. Loading accepts both, as the
  // result is not null; they are turned away only when the record is merged.
  const std::shared_ptr<ISharedData> restored = data().LoadSharedDataFromJson(
      R"({"gemOperations":[{"value":7},{"dateUTCKey":"2010__3025_03_04_05","value":9}]})");
  ASSERT_NE(restored, nullptr);
  {
    engine::LogCapture log;
    restored->MergePrefsFromData();
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
  }
  EXPECT_EQ(wallet.GetGemOperations(), ledger);

  SharedData_1 record;
  record.gemOperations = std::vector<GemOperation>{recordOnly};
  engine::LogCapture log;
  // The wallet's ledger is read again here. An undated entry left in it by the merge above would
  // show up as an error or in the united list.
  ASSERT_NO_THROW(record.MergePrefsToData());
  EXPECT_EQ(record.gemOperations, (std::vector<GemOperation>{recordOnly, walletOnly}));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Guards the layout of the stored text as well as its values. A field added to the record, removed
// or moved changes the count of 38 or the positions checked here, so this test has to be updated
// with it.
TEST_F(SharedRecord, ItsJsonHoldsEveryFieldInOrderAndReadsBack) {
  GamePrefs::SaveLong(GamePrefKey::TOTAL_KILLS, 33);
  GamePrefs::SaveStringList(GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST, {"dead-1"});
  // Starts at 7 so that the 0 expected below proves the call wrote to it.
  std::int64_t revision = 7;
  const std::string json = data().GetCurrentSharedDataJson(revision);
  EXPECT_EQ(revision, 0);  // no control settings: the core text, standing for settings revision 0
  const engine::JsonValue parsed = engine::JsonRecords::ParseObject(json);
  std::vector<std::string> names;
  // The position checks rely on the parser handing out the keys in the order of the text.
  for (const auto& [key, value] : parsed.items()) names.push_back(key);
  ASSERT_EQ(names.size(), 38u);
  EXPECT_EQ(names.front(), "gemOperations");
  EXPECT_EQ(names[4], "monetizationProductWatchAdGemsIncrementCheck");
  EXPECT_EQ(names[35], "firstPlayedGameBuildNumber");
  EXPECT_EQ(names.back(), "characterProgressLedger");
  // The merge before writing creates every dated record.
  for (const auto& [key, value] : parsed.items()) EXPECT_FALSE(value.is_null()) << key;
  EXPECT_EQ(parsed["totalKills"]["value"], 33);
  EXPECT_EQ(parsed["totalKills"]["key"], "TOTAL_KILLS");
  EXPECT_EQ(parsed["totalKills"]["dateUTCKey"], kNowText);

  auto back = data().LoadSharedDataFromJson(json);
  ASSERT_NE(back, nullptr);
  // Compares the original text with what the reloaded record writes, so a field lost or altered on
  // the way through would show up as a difference.
  EXPECT_EQ(engine::JsonDiff(json, back->ToJson(true)), "");
  EXPECT_EQ(back->GetDeadHardcoreCharacterIds(), std::vector<std::string>{"dead-1"});
}

// Blank text counts as no data and gives null without a log entry, while text that is not JSON
// gives null and an error that quotes the content. The object {} parses, but is still refused with
// 2 or 0 as the first argument.
TEST_F(SharedRecord, ReadingBadJsonGivesNothing) {
  engine::LogCapture log;
  EXPECT_EQ(data().LoadSharedDataFromJson("   "), nullptr);
  EXPECT_EQ(log.Entries().size(), 0u);
  EXPECT_EQ(data().LoadSharedDataFromJson("not json"), nullptr);
  EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "ErrorMessage: "));
  EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "\n jsonContent:\nnot json"));
  EXPECT_EQ(GameData::LoadSharedDataFromJson(2, "{}"), nullptr);
  EXPECT_EQ(data().ConvertToCurrentSharedData(0, "{}"), nullptr);

  // Without a current record the getter gives null and the JSON call an empty text, so callers
  // have to expect both.
  data().Debug_InvalidateSharedDataForTest();
  EXPECT_EQ(data().GetCurrentSharedData(), nullptr);
  EXPECT_EQ(data().GetCurrentSharedDataJson(), "");
  data().Debug_ReinitializeSharedDataForTest();
  EXPECT_NE(data().GetCurrentSharedData(), nullptr);
}

// The wording is compared literally, line breaks included, so a change to any of these forms has
// to be made here too. Fields that were never set are printed as null and not left out.
TEST_F(SharedRecord, TextFormsForLogs) {
  Long record(kEarlier, "TOTAL_KILLS", 12);
  EXPECT_EQ(record.ToString(), "Game Pref Long[DateUTC: 02_01_2025_03_04_05, key TOTAL_KILLS, value: 12]");
  EXPECT_EQ(GemOperation(kEarlier, -40).ToString(), "GemOperation[DateUTC: 02_01_2025_03_04_05, operation: -40]");
  EXPECT_TRUE(record.IsSet());
  EXPECT_FALSE(Long().IsSet());
  // The date is held as text with whole seconds, and reading it back gives the same moment.
  EXPECT_EQ(record.GetDateUTC(), kEarlier);
  SharedData_1 shared;
  shared.gemOperations = std::vector<GemOperation>{GemOperation(kEarlier, 5)};
  shared.deadHardcoreCharacterIds = std::vector<std::string>{"x"};
  const std::string text = shared.ToString();
  // Searching backwards from position 0 can match only at the very start, so this checks the
  // opening of the text.
  EXPECT_EQ(text.rfind("Shared data TO STRING. GemOperations {\nGemOperation[DateUTC: 02_01_2025_03_04_05, operation: 5]\n}\n", 0), 0u);
  EXPECT_NE(text.find("monetizationStarterPackBought null\n\nmonetizationNextPurchaseBonusFirstOfferTime"), std::string::npos);
  EXPECT_NE(text.find("firstPlayedBuildNumberVersion null\ntotalKills"), std::string::npos);
  EXPECT_NE(text.find("totalTimePlayed null"), std::string::npos);
  const std::string tail = "deadHardcoreCharacterIds {\nx\n}";
  // The subtraction below is unsigned; with a text shorter than the tail it would wrap around and
  // substr would throw.
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

}  // namespace
}  // namespace game
