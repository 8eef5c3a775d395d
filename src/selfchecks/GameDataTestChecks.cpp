// The number-parsing, save-upgrade, leaderboard and gem-history checks of the self-check host.
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeName.h"
#include "engine/services/DateTime.h"
#include "engine/services/NumberFormat.h"
#include "foundation/CustomTextUtils.h"
#include "online/cloud/LeaderboardScoreReporter.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "selfchecks/GameDataTest.h"
#include "selfchecks/SelfCheckIsolation.h"
#include "session/GamePrefs.h"
#include "session/GameSave.h"
#include "types/GamePrefKey.h"

namespace game {

namespace {

using engine::Log;

std::string Flag(bool value) { return value ? "True" : "False"; }

// ---- Number parsing ----

struct FloatCase {
  const char* source;
  float expected;
};

// Decimal comma and point, thousands separators of both kinds and values at 2^32 (the float
// nearest to 4294967295). A lone separator is the decimal mark; with both, the later one is.
constexpr FloatCase kFloatCases[] = {
    {"0.125", 0.125f},
    {"0,125", 0.125f},
    {"1.234", 1.234f},
    {"12.345", 12.345f},
    {"123.456", 123.456f},
    {"1234.567", 1234.567f},
    {"1234,567", 1234.567f},
    {"1,000,000.00", 1000000.0f},
    {"1.000.000,00", 1000000.0f},
    {"4,294,967,295.00", 4294967296.0f},
    {"4.294.967.295,000", 4294967296.0f},
    {"2,000", 2.0f},
    {"3.000", 3.0f},
};

// ---- Leaderboard ----

constexpr const char* kSeasonLeaderboard = "LEADERBOARD_SEASON_2";
constexpr const char* kBestPlayerLeaderboard = "BEST_PLAYER";
// Used only by the raw-report probe; it differs from both boards above, whose cached scores the
// cache check writes.
constexpr const char* kRawReportLeaderboard = "REGRESSION_TEST_LEADERBOARD";

// One table serves both halves of the raw-report check: it is written into the reporter before the
// probe and compared field by field afterwards, so an entry added here is covered by both loops.
struct Sentinel {
  const char* field;
  // Variant equality compares the held type as well as the value. The numbers are therefore
  // spelled as std::int64_t and the board name as std::string, to match what the reporter's getter
  // yields.
  PrivateFieldValue value;
};

// In table order; syncInFlight is only read.
const Sentinel kSentinels[] = {
    {"reportInFlight", true},
    {"pendingReportedScore", std::int64_t{7777777}},
    {"pendingBonusToRestore", std::int64_t{3333}},
    {"pendingLeaderboardId", std::string("SENTINEL_LEADERBOARD")},
    {"pendingHasRollback", true},
    {"pendingPrevCachedUserScore", std::int64_t{8888888}},
    {"pendingPrevBonus", std::int64_t{4444}},
};

// A field of another kind throws instead of reading as false. The raw-report check catches this
// and returns a failure, not a skip.
bool AsBool(const PrivateFieldValue& value, const std::string& field) {
  if (const bool* flag = std::get_if<bool>(&value)) return *flag;
  throw std::runtime_error("Field '" + field + "' is not of type bool.");
}

// ---- Gem history ----

struct GemFixtureEntry {
  int year, month, day, hour, minute, second;
  std::int64_t amount;
};

// The five entries are near misses of each other: A and D share a time of day one day apart, C and
// E differ by exactly one minute, and B and C fall on the same day. Amounts are all different, so
// an entry can be told from its amount alone.
constexpr GemFixtureEntry kGemA{2022, 5, 31, 21, 49, 14, 300};
constexpr GemFixtureEntry kGemB{2022, 3, 13, 22, 19, 16, 10};
constexpr GemFixtureEntry kGemC{2022, 3, 13, 19, 55, 42, 15};
constexpr GemFixtureEntry kGemD{2022, 5, 30, 21, 49, 14, 200};
constexpr GemFixtureEntry kGemE{2022, 3, 13, 19, 56, 42, 20};

// The dates are marked as UTC, so the fixture does not depend on the time zone of the machine.
void Append(std::vector<GemOperation>& list, const GemFixtureEntry& entry) {
  const engine::DateTime date(entry.year, entry.month, entry.day, entry.hour, entry.minute, entry.second,
                              engine::DateTimeKind::Utc);
  list.emplace_back(date, entry.amount);
}

}  // namespace

// ---- Number parsing ----

void GameDataTest::RunFloatParseHighRiskRegressionTests() {
  for (const FloatCase& c : kFloatCases) AssertParsedFloatEquals(c.source, c.expected);
}

void GameDataTest::AssertParsedFloatEquals(const std::string& source, float expected) {
  const float parsed = CustomTextUtils::ParseStringToFloat(source);
  const float tolerance = std::max(0.0001f, 0.00001f * std::fabs(expected));
  if (std::fabs(parsed - expected) > tolerance) {
    Log::Error("[FLOAT_PARSE_TEST] FAIL source: " + source + " expected: " + engine::ToString(expected) +
               " parsed: " + engine::ToString(parsed));
  } else {
    Log::Info("[FLOAT_PARSE_TEST] PASS source: " + source + " parsed: " + engine::ToString(parsed));
  }
}

// ---- Old saves ----

void GameDataTest::TestGameSave(const std::string& fileNameWithSuffix, const std::string& encodedContent) {
  Log::Info("GAME SAVE TEST VERSION STARTED for save: " + fileNameWithSuffix);
  const std::string failed = "GAME SAVE TEST VERSION FAILED for save: " + fileNameWithSuffix;
  // Declared outside the try, so it is destroyed only when the function returns, after the save
  // object is gone, whether the load succeeded, gave no player data or threw.
  SelfCheckIsolation isolation;
  try {
    const GameSave save(fileNameWithSuffix, encodedContent);
    // A load can fail without throwing: a save without player data is reported as failed here,
    // before its version is read.
    if (!save.playerData) {
      Log::Error(failed);
      return;
    }
    Log::Info("GAME SAVE TEST VERSION FINISHED for save: " + fileNameWithSuffix +
              " New version: " + std::to_string(save.playerData->GetDataVersion()));
  } catch (const std::exception& e) {
    // The cause comes first, then the same failure line as for missing player data, so one search
    // finds both kinds of failure.
    Log::Error(e.what());
    Log::Error(failed);
  }
}

// Each fixture gets its own isolation inside TestGameSave, and a std::exception from one save is
// logged there, so the remaining fixtures still run.
void GameDataTest::TestEverySaveFixture() {
  for (const SaveFixture& fixture : saveFixtures_) TestGameSave(fixture.fileName, fixture.content);
}

// ---- Leaderboard ----

PrivateFieldType<LeaderboardScoreReporter> GameDataTest::ReporterFieldType() {
  PrivateFieldType<LeaderboardScoreReporter> type;
  type.fullName = "game::" + engine::TypeName<LeaderboardScoreReporter>();  // with its namespace
  // The names come from the reporter itself, the same list the raw-report check walks for its
  // snapshot. An entry taken out of reporterType therefore makes that snapshot throw.
  for (const std::string& name : LeaderboardScoreReporter::TestFieldNames()) {
    const std::string where = type.fullName + "." + name;
    // Both lambdas capture the name and the message text by value, because they are stored in the
    // returned table and outlive this loop.
    type.fields[name] = {
        [name, where](const LeaderboardScoreReporter& reporter) {
          // Field::get hands over a const reporter; the cast drops that const for the GetTestField
          // call. An empty answer becomes a MissingFieldError, so callers never see a missing
          // field as a default value.
          std::optional<PrivateFieldValue> value = const_cast<LeaderboardScoreReporter&>(reporter).GetTestField(name);
          if (!value) throw MissingFieldError("Field not found: '" + where + "'.");
          return *value;
        },
        [name, where](LeaderboardScoreReporter& reporter, const PrivateFieldValue& value) {
          if (!reporter.SetTestField(name, value))
            throw MissingFieldError("Field '" + where + "' cannot take a value of another type.");
        }};
  }
  return type;
}

void GameDataTest::RunLeaderboardSeason2RegressionTests() {
  const std::string prefix = "[LEADERBOARD_TEST]";
  int passed = 0;
  // Only the cache check is certain to count. The raw check raises the total to 2 when it gives a
  // verdict: a pass and a fail print "1/2", a pass and a skip print "1/1 (skipped: 1)".
  int total = 1;
  int skipped = 0;
  if (RunLeaderboardCacheIsolationRegression(prefix)) passed = 1;
  // The condition asks whether there is a verdict, not whether it is true: a failed check enters
  // this branch too and raises the total without raising the passes.
  if (const std::optional<bool> raw = RunLeaderboardReporterRawIsolationRegression(prefix)) {
    total = 2;
    if (*raw) ++passed;
  } else {
    skipped = 1;
  }
  std::string line = prefix + " RESULT: " + std::to_string(passed) + "/" + std::to_string(total);
  if (skipped >= 1) line += " (skipped: " + std::to_string(skipped) + ")";
  Log::Info(line);
}

bool GameDataTest::RunLeaderboardCacheIsolationRegression(const std::string& logPrefix) {
  // The order matters, as the code below uses the indices: 0 is the global score key, 1 the season
  // board's and 2 the best-player board's.
  const std::string keys[] = {GamePrefKey::LAST_CACHED_USER_SCORE,
                              LeaderboardScoreReporter::GetCachedUserScoreKey(kSeasonLeaderboard),
                              LeaderboardScoreReporter::GetCachedUserScoreKey(kBestPlayerLeaderboard)};
  // An empty optional means the key did not exist, which differs from a stored 0: the first is
  // deleted again at the end, the second is written back.
  std::optional<std::int64_t> before[3];
  for (int i = 0; i < 3; ++i)
    if (GamePrefs::HasKey(keys[i])) before[i] = GamePrefs::LoadLong(keys[i], 0);

  bool pass = false;
  try {
    // With the global key filled and both board keys gone, a load that fell back to the global
    // score would return 22727 instead of the default -1.
    GamePrefs::SaveLong(keys[0], 22727);
    GamePrefs::DeleteKey(keys[1]);
    GamePrefs::DeleteKey(keys[2]);
    // Must run before the saves below, which create the board's own key and would hide a fallback.
    const bool noLegacyLeak = LeaderboardScoreReporter::LoadCachedUserScore(kSeasonLeaderboard, -1) == -1;
    // The two scores differ, so boards sharing one key would show up: both loads would then return
    // 99001.
    LeaderboardScoreReporter::SaveCachedUserScore(kSeasonLeaderboard, 13001);
    LeaderboardScoreReporter::SaveCachedUserScore(kBestPlayerLeaderboard, 99001);
    const std::int64_t season2 = LeaderboardScoreReporter::LoadCachedUserScore(kSeasonLeaderboard, -1);
    const std::int64_t bestPlayer = LeaderboardScoreReporter::LoadCachedUserScore(kBestPlayerLeaderboard, -1);
    // Read after both saves, to show that saving a board's score leaves the global one at 22727.
    const std::int64_t legacyGlobal = GamePrefs::LoadLong(keys[0], -1);
    pass = legacyGlobal == 22727 && noLegacyLeak && season2 == 13001 && bestPlayer == 99001;
    if (pass) {
      Log::Info(logPrefix + " PASS CacheIsolation");
    } else {
      Log::Error(logPrefix + " FAIL CacheIsolation: noLegacyLeak=" + Flag(noLegacyLeak) +
                 " season2=" + std::to_string(season2) + " bestPlayer=" + std::to_string(bestPlayer) +
                 " legacyGlobal=" + std::to_string(legacyGlobal));
    }
  } catch (const std::exception& e) {
    Log::Error(logPrefix + " FAIL CacheIsolation exception: " + e.what());
    pass = false;
  }
  // Runs after a pass, a failure or a caught exception alike, so the player's real cached scores
  // come back in each case.
  for (int i = 0; i < 3; ++i) {
    if (before[i]) {
      GamePrefs::SaveLong(keys[i], *before[i]);
    } else {
      GamePrefs::DeleteKey(keys[i]);
    }
  }
  return pass;
}

std::optional<bool> GameDataTest::RunLeaderboardReporterRawIsolationRegression(const std::string& logPrefix) {
  // These live outside the try because the restore and the cleanup after it need them even when
  // the check stops halfway.
  engine::Ref<LeaderboardScoreReporter> reporter;
  engine::Ref<engine::SceneObject> madeHere;
  std::vector<std::pair<std::string, PrivateFieldValue>> snapshot;
  bool snapshotTaken = false;
  std::optional<bool> outcome;
  try {
    // A registered reporter is borrowed and later restored; a temporary one is made only when
    // there is none, and madeHere remembers that it must be destroyed.
    if (LeaderboardScoreReporter* registered = LeaderboardScoreReporter::InstanceIfSet()) {
      reporter = engine::Ref<LeaderboardScoreReporter>(registered);
    } else {
      engine::SceneObject& object = engine::Runtime::Current().CreateObject("LeaderboardScoreReporterRegressionTest");
      madeHere = engine::Ref<engine::SceneObject>(&object);
      reporter = engine::Ref<LeaderboardScoreReporter>(&object.AddComponent<LeaderboardScoreReporter>());
    }
    // The whole snapshot before anything is written: a missing field stops the check untouched.
    std::vector<std::pair<std::string, PrivateFieldValue>> taken;
    for (const std::string& field : LeaderboardScoreReporter::TestFieldNames())
      taken.emplace_back(field, GetPrivateField(reporterType, *reporter, field));
    // Published only once complete. If reading a field throws, snapshotTaken stays false and the
    // restore is passed over, as nothing has been written yet.
    snapshot = std::move(taken);
    snapshotTaken = true;
    const bool reportBusy = AsBool(GetPrivateField(reporterType, *reporter, "reportInFlight"), "reportInFlight");
    const bool syncBusy = AsBool(GetPrivateField(reporterType, *reporter, "syncInFlight"), "syncInFlight");
    // Has to be decided before the sentinels go in, since they overwrite reportInFlight. On a busy
    // reporter the outcome stays empty, which the caller counts as skipped.
    if (reportBusy || syncBusy) {
      Log::Warning(logPrefix + " SKIP ReportScoreRawIsolation: reporter busy (reportInFlight=" + Flag(reportBusy) +
                   ", syncInFlight=" + Flag(syncBusy) + ").");
    } else {
      // Makes the reporter look as if a report with a rollback were pending, in values easy to
      // recognise if the probe disturbs them.
      for (const Sentinel& sentinel : kSentinels) SetPrivateField(reporterType, *reporter, sentinel.field, sentinel.value);
      try {
        reporter->ReportScoreRaw(0, kRawReportLeaderboard, nullptr);
      } catch (const std::exception& e) {
        // An exception from the probe is only noted; the verdict rests on whether the pending
        // fields kept their values.
        Log::Info(logPrefix + " INFO ReportScoreRaw probe threw: " + e.what());
      }
      bool unchanged = true;
      for (const Sentinel& sentinel : kSentinels) {
        // The reference is tested again after the probe; an empty one counts as a change and is
        // not dereferenced.
        if (!reporter || GetPrivateField(reporterType, *reporter, sentinel.field) != sentinel.value) {
          unchanged = false;
          break;
        }
      }
      if (unchanged) {
        Log::Info(logPrefix + " PASS ReportScoreRawIsolation");
      } else {
        Log::Error(logPrefix + " FAIL ReportScoreRawIsolation: raw report modified optimistic pending state.");
      }
      outcome = unchanged;
    }
  } catch (const std::exception& e) {
    Log::Error(logPrefix + " FAIL ReportScoreRawIsolation exception: " + e.what());
    outcome = false;
  }
  if (snapshotTaken && reporter) {
    // Writes back the whole snapshot, not just the sentinel fields, so other listed fields the
    // probe may have changed are reset too. syncInFlight is left out because the check never
    // writes it.
    for (const auto& [field, value] : snapshot)
      if (field != "syncInFlight") SetPrivateField(reporterType, *reporter, field, value);
  }
  // Comes after the restore, which still needs the component. With a borrowed reporter madeHere is
  // empty and nothing is destroyed.
  if (engine::SceneObject* object = madeHere.Get()) engine::Runtime::Current().Destroy(object);
  return outcome;
}

// ---- Gem history ----

void GameDataTest::TestHistorizingGemData() {
  // Ten blocks of 54: eight times A, B, C; ten times A, B; ten times C.
  for (int block = 0; block < 10; ++block) {
    // Per block this gives 24 interleaved entries, then 20, then 10, with A, B and C 18 times
    // each; the full list holds 540 entries, 180 of each.
    for (int i = 0; i < 8; ++i)
      for (const GemFixtureEntry* entry : {&kGemA, &kGemB, &kGemC}) Append(gemOperationList, *entry);
    for (int i = 0; i < 10; ++i)
      for (const GemFixtureEntry* entry : {&kGemA, &kGemB}) Append(gemOperationList, *entry);
    for (int i = 0; i < 10; ++i) Append(gemOperationList, kGemC);
  }
  // Adds 1188 entries. B and C occur in both lists with equal dates and amounts, 180 times in the
  // first and 297 in the second, while A is only in the first and D and E only in the second.
  for (int i = 0; i < 297; ++i)
    for (const GemFixtureEntry* entry : {&kGemD, &kGemB, &kGemC, &kGemE}) Append(gemOperationList2, *entry);
  // A failure of the scheduled step is logged, as the engine logs one of any delayed call; it
  // must not end the frame.
  Invoke("MergeGemOperationLists", 1.0f, [this] {
    try {
      MergeGemOperationLists();
    } catch (const std::exception& e) {
      Log::Error(e.what());
    }
  });
}

// Can also be called directly, without the delay; an exception then reaches the caller, as only
// the scheduled call catches it.
void GameDataTest::MergeGemOperationLists() {
  Log::Info("Merge gem operations");
  // Passes the addresses of the member lists, not copies, so the wallet works on the same lists
  // that gemOperations1 and gemOperations2 expose.
  InAppPurchaseManager::Instance().MergeGemOperationLists(&gemOperationList, &gemOperationList2, false, false);
}

}  // namespace game
