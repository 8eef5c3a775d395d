// The gem wallet's ledger: compaction of older entries into day and month buckets, and the merge
// of two ledgers that keeps the larger old bucket and unites recent entries by their time stamp.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/Engine.h"
#include "engine/services/tests/ScratchFolder.h"
#include "online/cloud/CloudSaveManager.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "session/GamePrefsObjects.h"

namespace game {
namespace {

const engine::DateTime kNow(2025, 12, 18, 10, 30, 0, engine::DateTimeKind::Utc);

GemOperation At(double daysAgo, std::int64_t value) { return GemOperation(kNow.AddDays(-daysAgo), value); }
GemOperation Dated(const char* stamp, std::int64_t value) {
  GemOperation operation;
  operation.dateUTCKey = stamp;
  operation.value = value;
  return operation;
}

// Each test on a fresh data folder, so that no stored value of another test shows.
class GemLedger : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.manualClock()->SetUtcTicks(kNow.Ticks());
    wallet = &rt.CreateObject("InAppPurchaseManager").AddComponent<InAppPurchaseManager>();
  }
  std::vector<GemOperation> Stored() {
    auto list = GamePrefs::LoadObject<GemOperationList>(GamePrefKey::MONETIZATION_GEM_OPERATIONS);
    return list ? list->gemOperations : std::vector<GemOperation>{};
  }

  engine::testing::ScratchFolder scratch;
  engine::Runtime rt{Options(scratch.path())};
  InAppPurchaseManager* wallet = nullptr;

 private:
  static engine::RuntimeOptions Options(const std::string& path) {
    engine::RuntimeOptions options;
    options.persistentDataPath = path;
    return options;
  }
};

TEST_F(GemLedger, CompactsOldEntriesPerDayAndPerMonthInOrderOfFirstAppearance) {
  const std::vector<GemOperation> ledger{
      At(1, 10),                          // recent: kept as it is
      Dated("05_12_2025_08_00_00", 20),   // 13 days ago: day bucket
      Dated("05_12_2025_22_15_09", 5),    // the same day
      Dated("03_10_2025_12_00_00", 100),  // older than 32 days: month bucket
      Dated("28_10_2025_01_00_00", -40),  // the same month
      Dated("not a date", 999),           // left out of a rebuilt ledger
      At(0.5, 1),
  };
  bool compacted = false;
  const auto result = wallet->HistorizeGemOperations(&ledger, compacted);
  EXPECT_TRUE(compacted);
  EXPECT_EQ(result, (std::vector<GemOperation>{At(1, 10), Dated("05_12_2025_00_00_00", 25),
                                               Dated("01_10_2025_00_00_00", 60), At(0.5, 1)}));
  // Compacting again keeps the values, still as a rebuilt list.
  EXPECT_EQ(wallet->HistorizeGemOperations(&result, compacted), result);
  EXPECT_TRUE(compacted);

  const std::vector<GemOperation> recent{At(1, 10), Dated("bad", 3)};
  EXPECT_EQ(wallet->HistorizeGemOperations(&recent, compacted), recent);  // nothing old: the input itself
  EXPECT_FALSE(compacted);
  EXPECT_TRUE(wallet->HistorizeGemOperations(nullptr, compacted).empty());
}

TEST_F(GemLedger, MergesTwoLedgers) {
  struct Row {
    const char* name;
    std::optional<std::vector<GemOperation>> first;
    std::optional<std::vector<GemOperation>> second;
    bool saveToPrefs;
    bool saveAlways;
    std::vector<GemOperation> merged;
    bool stored;
  };
  const GemOperation recentA = At(1, 30), recentB = At(2, -10), recentC = At(3, 7);
  const Row rows[] = {
      {"both missing", std::nullopt, std::nullopt, true, true, {}, false},
      {"both empty", std::vector<GemOperation>{}, std::vector<GemOperation>{}, true, true, {}, false},
      {"only the first, saved always", std::vector<GemOperation>{recentA}, std::nullopt, false, true, {recentA}, true},
      {"only the first, nothing compacted, not saved", std::vector<GemOperation>{recentA}, std::nullopt, true, false,
       {recentA}, false},
      {"only the second, compacted and saved", std::nullopt,
       std::vector<GemOperation>{Dated("05_12_2025_08_00_00", 4)}, true, false, {Dated("05_12_2025_00_00_00", 4)},
       true},
      {"recent entries united by their time stamp", std::vector<GemOperation>{recentA, recentB},
       std::vector<GemOperation>{recentB, recentC}, true, false, {recentA, recentB, recentC}, true},
      {"nothing new, not saved", std::vector<GemOperation>{recentA, recentB}, std::vector<GemOperation>{recentB}, true,
       false, {recentA, recentB}, false},
      {"old buckets take the larger value",
       std::vector<GemOperation>{Dated("05_12_2025_08_00_00", 20), recentA},
       std::vector<GemOperation>{Dated("05_12_2025_09_00_00", 50), Dated("04_12_2025_09_00_00", 0),
                                 Dated("03_12_2025_00_00_00", 8)},
       true, false,
       {Dated("05_12_2025_00_00_00", 50), recentA, Dated("04_12_2025_00_00_00", 0), Dated("03_12_2025_00_00_00", 8)},
       true},
      {"a zero bucket never lowers", std::vector<GemOperation>{Dated("05_12_2025_08_00_00", 20)},
       std::vector<GemOperation>{Dated("05_12_2025_10_00_00", 0), Dated("05_12_2025_11_00_00", 0)}, false, false,
       {Dated("05_12_2025_00_00_00", 20)}, false},
      {"a smaller bucket never lowers", std::vector<GemOperation>{Dated("01_09_2025_00_00_00", 90)},
       std::vector<GemOperation>{Dated("12_09_2025_00_00_00", 30)}, true, false, {Dated("01_09_2025_00_00_00", 90)},
       true},
      // A cloud copy's entry without a readable date (nothing compacted keeps it) is left out.
      {"an entry of the second without a readable date", std::vector<GemOperation>{recentA},
       std::vector<GemOperation>{Dated("", 7), recentC, Dated("32_13_2025_00_00_00", 9)}, true, false,
       {recentA, recentC}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GamePrefs::DeleteKey(GamePrefKey::MONETIZATION_GEM_OPERATIONS);
    const auto first = row.first;
    const auto second = row.second;
    const auto merged = wallet->MergeGemOperationLists(first ? &*first : nullptr, second ? &*second : nullptr,
                                                       row.saveToPrefs, row.saveAlways);
    EXPECT_EQ(merged, row.merged);
    EXPECT_EQ(first, row.first);  // the inputs are left alone
    EXPECT_EQ(second, row.second);
    EXPECT_EQ(Stored(), row.stored ? row.merged : std::vector<GemOperation>{});
  }
}

TEST_F(GemLedger, TheBalanceFollowsTheLedgerWhenSet) {
  const std::vector<GemOperation> ledger{At(1, 300), At(0.1, -120)};
  wallet->SaveGemOperations(&ledger);
  EXPECT_EQ(wallet->GetTotalOperationGemCount(), 180);
  std::int64_t raised = 0;
  wallet->OnGemChange.Add([&](InAppPurchaseManager&, const GemChangedEventArgs& e) { raised = e.GemChange; });
  wallet->SetCurrentGemCount(wallet->GetTotalOperationGemCount());
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 180);
  EXPECT_EQ(raised, 180);
  const std::vector<GemOperation> none;
  wallet->SaveGemOperations(&none);  // an empty ledger is never written
  EXPECT_EQ(Stored(), ledger);
}

// An edited ledger in the preferences can hold values whose sum does not fit: it wraps around like
// the stored counters instead of overflowing.
TEST_F(GemLedger, TheSumOfAnEditedLedgerWrapsAround) {
  GamePrefs::SaveString(GamePrefKey::MONETIZATION_GEM_OPERATIONS,
                        R"({"gemOperations":[{"dateUTCKey":"18_12_2025_10_30_00","value":5},)"
                        R"({"dateUTCKey":"02_01_2025_03_04_05","value":9223372036854775807}]})");
  EXPECT_EQ(wallet->GetGemOperations().size(), 2u);
  EXPECT_EQ(wallet->GetTotalOperationGemCount(), std::numeric_limits<std::int64_t>::min() + 4);
}

// Edited values at the edge of the range wrap around in the compaction's buckets, the balance and
// the totals too.
TEST_F(GemLedger, BucketsBalanceAndTotalsOfEditedValuesWrapAround) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  const std::vector<GemOperation> ledger{Dated("03_10_2025_12_00_00", kMax), Dated("28_10_2025_01_00_00", 5)};
  bool compacted = false;
  EXPECT_EQ(wallet->HistorizeGemOperations(&ledger, compacted),
            (std::vector<GemOperation>{Dated("01_10_2025_00_00_00", kMin + 4)}));

  for (const std::string key :
       {GamePrefKey::MONETIZATION_GEMS, GamePrefKey::TOTAL_GEMS_FROM_PLAY, GamePrefKey::TOTAL_GEMS_SPENT})
    GamePrefs::SaveLong(key, kMax);
  wallet->AddGems(5, true, GemPurpose::PLAY);
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), kMin + 4);
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::TOTAL_GEMS_FROM_PLAY, 0), kMin + 4);
  wallet->RemoveGems(5, true, GemPurpose::PLAY);
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), kMax);
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::TOTAL_GEMS_SPENT, 0), kMin + 4);
}

// A forged negative entry is refused whichever list holds it (the shared record is list 1 when
// the preferences take it in, list 2 when it takes the preferences in): the wallet that the
// stored ledger gives never goes below zero.
TEST_F(GemLedger, AForgedDebtIsRefusedInEitherDirection) {
  const GemOperation earned = At(3, 21), forged = At(2, -1000), spent = At(1, -20);
  struct Row {
    const char* name;
    std::optional<std::vector<GemOperation>> first;
    std::optional<std::vector<GemOperation>> second;
    std::vector<GemOperation> merged;
    const char* refusal;
  };
  const Row rows[] = {
      {"forged in list 2", std::vector<GemOperation>{earned}, std::vector<GemOperation>{earned, forged}, {earned},
       "refused list 2 entry, it would leave the ledger's total negative"},
      {"forged in list 1", std::vector<GemOperation>{earned, forged}, std::vector<GemOperation>{earned}, {earned},
       "refused list 1 entry, it would leave the ledger's total negative"},
      {"forged in list 1 alone", std::vector<GemOperation>{earned, forged}, std::nullopt, {earned},
       "refused list 1 entry, it would leave the ledger's total negative"},
      {"forged in list 2 alone", std::nullopt, std::vector<GemOperation>{forged, earned}, {earned},
       "refused list 2 entry, it would leave the ledger's total negative"},
      {"a spend within the total, in list 1", std::vector<GemOperation>{earned, spent}, std::vector<GemOperation>{earned},
       {earned, spent}, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GamePrefs::DeleteKey(GamePrefKey::MONETIZATION_GEM_OPERATIONS);
    engine::LogCapture log;
    const auto first = row.first;
    const auto second = row.second;
    EXPECT_EQ(wallet->MergeGemOperationLists(first ? &*first : nullptr, second ? &*second : nullptr, true, true),
              row.merged);
    EXPECT_EQ(Stored(), row.merged);
    if (row.refusal) {
      EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, row.refusal));
    }
    wallet->SyncCurrentGemCountFromOperations();
    EXPECT_GE(InAppPurchaseManager::GetCurrentGemCount(), 0);
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The shared record goes up alone only when asked so or outside a game; in a game the hero's save
// is made, which carries the shared record with it.
TEST(GemWalletCloud, SharedRecordAloneOnlyOutsideAGameOrWhenAsked) {
  engine::Runtime rt;
  auto& cloud = rt.CreateObject("CloudSaveManager").AddComponent<CloudSaveManager>();
  auto& wallet = rt.CreateObject("InAppPurchaseManager").AddComponent<InAppPurchaseManager>();

  wallet.SaveGameToCloud(false, SaveReason::GEMS_ADDED);   // outside a game
  wallet.SaveGameToCloud(true, SaveReason::GEMS_REMOVED);  // asked for the shared record only
  // The first request is the wallet's own at start-up, when it re-derives the balance.
  EXPECT_EQ(cloud.sharedDataUploadReasons(),
            (std::vector<std::string>{"GEMS_SET_CURRENT_COUNT", "GEMS_ADDED", "GEMS_REMOVED"}));

  rt.CreateObject("GameData").AddComponent<GameData>();
  rt.CreateObject("GameManager").AddComponent<GameManager>();
  engine::LogCapture log;
  wallet.SaveGameToCloud(false, SaveReason::SHOP_ITEM_BOUGHT);  // in a game
  EXPECT_EQ(cloud.sharedDataUploadReasons().size(), 3u);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "SHOP_ITEM_BOUGHT") ||
              log.ContainsSubstring(engine::LogLevel::Warning, "SHOP_ITEM_BOUGHT") ||
              log.ContainsSubstring(engine::LogLevel::Error, "SHOP_ITEM_BOUGHT"));
}

}  // namespace
}  // namespace game

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "platform/analytics/AnalyticsService.h"

namespace game {
namespace {

int GemEvents(const std::string& name) {
  int count = 0;
  for (const platform::AnalyticsEvent& event : platform::AnalyticsService::StandIn().events)
    if (event.name == name) ++count;
  return count;
}

// Each purpose counts into its own total and, where it has one, into the hero's counter; gems
// from play and the developer clear send no analytics.
TEST_F(GemLedger, AddedAndRemovedGemsCountPerPurposeForTheDeviceAndTheHero) {
  rt.CreateObject("CharacterManager").AddComponent<CharacterManager>();
  engine::SceneObject& heroObject = rt.CreateObject("Hero");
  heroObject.SetTag("Player");
  PlayerCharacter& hero = heroObject.AddComponent<PlayerCharacter>();
  struct Row {
    GemPurpose purpose;
    const char* total;
    std::int64_t PlayerCharacter::*counter;
    bool analytics;
  };
  const Row rows[] = {
      {GemPurpose::PLAY, GamePrefKey::TOTAL_GEMS_FROM_PLAY, nullptr, false},
      {GemPurpose::WATCH_AD, GamePrefKey::TOTAL_GEMS_FROM_ADS, &PlayerCharacter::charGemsFromAds, true},
      {GemPurpose::NO_AD, GamePrefKey::TOTAL_GEMS_FROM_NO_ADS, &PlayerCharacter::charGemsFromNoAds, true},
      {GemPurpose::BOUGHT, GamePrefKey::TOTAL_GEMS_BOUGHT, &PlayerCharacter::charGemsBought, true},
      {GemPurpose::DAILY, GamePrefKey::TOTAL_GEMS_FROM_DAILY_GEMS, &PlayerCharacter::charGemsFromDaily, true},
  };
  std::int64_t balance = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(ToString(row.purpose));
    const int events = GemEvents("earn_virtual_currency");
    const std::size_t entries = wallet->GetGemOperations().size();
    std::int64_t raised = 0;
    auto token = wallet->OnGemChange.Add([&](InAppPurchaseManager&, const GemChangedEventArgs& e) { raised = e.GemChange; });
    wallet->AddGems(500, true, row.purpose);
    wallet->OnGemChange.Remove(token);
    balance += 500;
    EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), balance);
    EXPECT_EQ(GamePrefs::LoadLong(row.total, 0), 500);
    if (row.counter) {
      EXPECT_EQ(hero.*row.counter, 500);
    }
    EXPECT_EQ(raised, 500);
    ASSERT_EQ(wallet->GetGemOperations().size(), entries + 1);
    EXPECT_EQ(wallet->GetGemOperations().back(), GemOperation(kNow, 500));
    EXPECT_EQ(GemEvents("earn_virtual_currency") - events, row.analytics ? 1 : 0);
  }
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::TOTAL_GEMS_SPENT, 0), 0);
  wallet->RemoveGems(100, true, GemPurpose::RESET_SKILL);
  wallet->RemoveGems(InAppPurchaseManager::GetCurrentGemCount(), true, GemPurpose::NONE);  // the developer clear
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 0);
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::TOTAL_GEMS_SPENT, 0), balance);
  EXPECT_EQ(hero.charGemsSpent, balance);
  EXPECT_EQ(GemEvents("spend_virtual_currency"), 1);
  EXPECT_EQ(wallet->GetTotalOperationGemCount(), 0);
}

TEST_F(GemLedger, SpendingDoesNotCheckTheBalance) {
  wallet->AddGems(10, true, GemPurpose::PLAY);
  EXPECT_FALSE(InAppPurchaseManager::HasEnoughGems(25));
  wallet->RemoveGems(25, true, GemPurpose::SCROLL);
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), -15);
}

// At start-up the balance is the ledger's sum: a stored balance without a ledger does not count.
TEST(GemWalletStartUp, TheBalanceIsReDerivedFromTheLedger) {
  engine::testing::ScratchFolder scratch;
  engine::RuntimeOptions options;
  options.persistentDataPath = scratch.path();
  engine::Runtime rt(std::move(options));
  GamePrefs::SaveLong(GamePrefKey::MONETIZATION_GEMS, 120);
  auto& wallet = rt.CreateObject("InAppPurchaseManager").AddComponent<InAppPurchaseManager>();
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 0);
  const std::vector<GemOperation> ledger{GemOperation(40), GemOperation(-2)};
  wallet.SaveGemOperations(&ledger);
  GamePrefs::SaveLong(GamePrefKey::MONETIZATION_GEMS, 999);
  wallet.SyncCurrentGemCountFromOperations();
  EXPECT_EQ(InAppPurchaseManager::GetCurrentGemCount(), 38);
}

// A merged ledger comes from outside: entries dated ahead of the clock beyond a day, worth more
// than the cap, or that would take the total below zero or out of range are refused and logged.
TEST_F(GemLedger, AMergeRefusesEntriesOutOfRange) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  const GemOperation mine = At(1, 100);
  struct Row {
    const char* name;
    GemOperation outside;
    bool kept;
    const char* refusal;
  };
  const Row rows[] = {
      {"a day ahead is clock skew", GemOperation(kNow.AddHours(23), 5), true, ""},
      {"two days ahead", GemOperation(kNow.AddDays(2), 5), false, "dated in the future"},
      {"a huge amount", At(2, 2'000'000'000), false, "value out of range"},
      {"a huge debt", At(2, -2'000'000'000), false, "value out of range"},
      {"the edge of the range", At(2, kMax), false, "value out of range"},
      {"a spend within the total", At(2, -100), true, ""},
      {"a spend beyond the total", At(2, -101), false, "negative or out of range"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<GemOperation> local{mine}, outside{row.outside};
    engine::LogCapture log;
    const auto merged = wallet->MergeGemOperationLists(&local, &outside, false, false);
    EXPECT_EQ(merged.size(), row.kept ? 2u : 1u);
    if (!row.kept) {
      EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, row.refusal));
    }
  }
  // The record's own list (list 1) is checked too.
  const std::vector<GemOperation> recordList{GemOperation(kNow.AddDays(3), 7), mine};
  const std::vector<GemOperation> empty;
  EXPECT_EQ(wallet->MergeGemOperationLists(&recordList, &empty, false, false), std::vector<GemOperation>{mine});
}

}  // namespace
}  // namespace game
