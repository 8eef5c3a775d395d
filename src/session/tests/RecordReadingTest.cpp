// Reading player records: the two stored-text encodings, the repair of invalid JSON escapes with
// its retry and telemetry, and the upgrade chain with the rule that the version inside the JSON
// wins over the one in the file name.
#include <gtest/gtest.h>

#include "engine/services/Base64.h"
#include "engine/services/Json.h"
#include "records/PlayerDataVersions.h"
#include "session/EncryptionUtils.h"
#include "session/GamePrefs.h"
#include "session/tests/SaveTestWorld.h"

namespace game {
namespace {

using engine::LogLevel;

// ---- Encodings ----

TEST(SaveEncoding, Version8AndAboveAreDigitTextOlderOnesBase64) {
  save_test::World world;
  GameSave save(save_test::Hero());
  const std::string json = save.jsonContent;
  // An empty text would meet the length and digit checks below without proving anything, so the
  // test stops here.
  ASSERT_FALSE(json.empty());
  EncryptionUtils& cipher = GamePrefs::encryptionUtils();

  // 8 is the lowest version stored as digit text and 7 in the next loop the highest stored as
  // Base64, so the two loops meet at the boundary.
  for (int version : {8, 22, 24}) {
    SCOPED_TRACE(version);
    const std::string stored = save.EncryptData(version);
    EXPECT_EQ(stored, cipher.EncryptToString(json));
    // Each byte takes exactly three digits and nothing separates the groups, so the reader can cut
    // the text by position alone.
    EXPECT_EQ(stored.size() % 3, 0u);
    EXPECT_EQ(stored.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(save.DecryptData(version, stored), json);
  }
  for (int version : {1, 7}) {
    SCOPED_TRACE(version);
    const std::string stored = save.EncryptData(version);
    EXPECT_EQ(stored, engine::Base64::Encode(json));
    EXPECT_EQ(save.DecryptData(version, stored), json);
  }
  // The record's own version decides what a new save holds.
  EXPECT_EQ(save.encryptedFileContent, cipher.EncryptToString(json));
  // Cloud copies are the raw cipher bytes.
  EXPECT_EQ(save.DecryptData(24, cipher.Encrypt(json)), json);
}

TEST(SaveEncoding, PlainJsonFilesAreReadUnchangedWhenSwitchedOn) {
  save_test::World world;
  world.data().loadSaveAsUnencrypted = true;
  GameSave save(save_test::Hero());
  const std::string plain = R"({"playerName": "Hero"})";
  // One version of each encoding, through both the text and the byte overload: the switch has to
  // win over the choice by version. The brace that opens the text is neither a digit nor a Base64
  // character, so decoding it anyway could not give it back.
  for (int version : {7, 24}) {
    EXPECT_EQ(save.DecryptData(version, plain), plain);
    EXPECT_EQ(save.DecryptData(version, std::vector<std::uint8_t>(plain.begin(), plain.end())), plain);
  }
}

TEST(SaveEncoding, MalformedStoredTextRaisesForTheRecoveryToHandle) {
  save_test::World world;
  GameSave save(save_test::Hero());
  // Starting from a valid cipher text gives each of the first four rows a single defect; the two
  // that replace the first group keep the length right.
  const std::string digits = save.encryptedFileContent;
  const std::string malformed[] = {
      digits.substr(0, digits.size() - 1),   // not three digits per byte
      digits.substr(0, digits.size() - 3),   // a byte short of a cipher block
      "999" + digits.substr(3),              // a group above 255
      "12a" + digits.substr(3),              // not a digit
      std::string(48, '0'),                  // a whole block of zero bytes: bad padding
  };
  // The rows break at different stages of decoding, so only the raising is checked, not the
  // exception type.
  for (const std::string& text : malformed) EXPECT_ANY_THROW(save.DecryptData(24, text)) << text.substr(0, 12);
  EXPECT_THROW(save.DecryptData(7, "not*base64"), engine::Base64Error);
}

// ---- Repair of invalid JSON escapes ----

TEST(JsonEscapeRepair, DoublesOnlyBackslashesThatStartNoValidEscape) {
  // Both columns hold the JSON as it stands in a file: in the raw strings a backslash is one
  // character, so the first row turns one backslash before the q into two.
  struct Row {
    const char* in;
    const char* out;
  };
  const Row rows[] = {
      {R"({"n":"a\qb"})", R"({"n":"a\\qb"})"},
      {R"({"n":"a\nb\tc\"d\/e\bf\fg\rh\\i"})", R"({"n":"a\nb\tc\"d\/e\bf\fg\rh\\i"})"},
      {R"({"n":"\u00e9\u00C9"})", R"({"n":"\u00e9\u00C9"})"},
      {R"({"n":"\u12"})", R"({"n":"\\u12"})"},      // fewer than four hexadecimal digits
      {R"({"n":"\u12G4"})", R"({"n":"\\u12G4"})"},  // a non-hexadecimal one
      {R"({"n":"a\"b\qc"})", R"({"n":"a\"b\\qc"})"},  // an escaped quote keeps the string open
      {R"({"C:\Saves":"x"})", R"({"C:\\Saves":"x"})"},  // names are strings too
      {R"({\ "n":1})", R"({\ "n":1})"},                // outside strings nothing changes
      {"{\"n\":\"x\\", "{\"n\":\"x\\\\"},              // a backslash at the very end
      {"", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(GameData::SanitizeInvalidJsonEscapes(row.in), row.out) << row.in;
}

TEST(JsonEscapeRepair, EscapeTestAndHexDigits) {
  struct Row {
    const char* json;
    int index;
    bool valid;
  };
  // The index is the position of the backslash, as in the row with index 2. An index before the
  // start, past the end or into an empty text must give false, not an outside read.
  const Row rows[] = {
      {R"(\n)", 0, true},       {R"(\")", 0, true},      {R"(\/)", 0, true},      {R"(\u00aF)", 0, true},
      {R"(\u00a)", 0, false},   {R"(\u00ag)", 0, false}, {R"(\x)", 0, false},     {"\\", 0, false},
      {R"(ab\t)", 2, true},     {R"(\n)", -1, false},    {"", 0, false},          {R"(\n)", 5, false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(GameData::IsValidJsonEscapeSequence(row.json, row.index), row.valid) << row.json << " @" << row.index;
  for (char c : std::string("0123456789abcdefABCDEF")) EXPECT_TRUE(GameData::IsHexDigit(c)) << c;
  // Most of these are the direct neighbours of the accepted ranges: / and : enclose the digits, @
  // and G the capitals, ` and g the small letters. An off-by-one bound in the range checks shows
  // up here.
  for (char c : std::string("gG-x /:@`")) EXPECT_FALSE(GameData::IsHexDigit(c)) << c;
}

// The \q is the only defect, so a single repair makes the record readable. The repaired name holds
// one real backslash, which the tests write as "He\\qro".
const char* kBadEscapeRecord = R"({"dataVersion": 24, "playerName": "He\qro", "currentLevel": 12})";

TEST(JsonEscapeRepair, ReadingRepairsOnceAndLogsTelemetryForTheFirstThreeRepairs) {
  save_test::World world;
  for (int attempt = 1; attempt <= 4; ++attempt) {
    SCOPED_TRACE(attempt);
    // A new capture for each attempt, or the telemetry lines of the first three would still be
    // found in the fourth.
    engine::LogCapture log;
    auto record = world.data().ConvertToCurrentPlayerData(24, kBadEscapeRecord);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetPlayerName(), "He\\qro");
    EXPECT_EQ(record->GetPlayerLevel(), 12);
    // Unlike LoadFromJson, this call also makes the record it returns the current one.
    EXPECT_EQ(world.data().GetCurrentPlayerData(), record.get());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Invalid escape sequence detected in save JSON. Attempting sanitization..."));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "JSON sanitized. Retrying deserialization..."));
    // The limit covers the telemetry only: the fourth repair still succeeds and still logs both
    // warnings.
    EXPECT_EQ(log.Contains(LogLevel::Info, "PHASE: [TELEMETRY] sanitize-attempt"), attempt <= 3);
    EXPECT_EQ(log.Contains(LogLevel::Info, "PHASE: [TELEMETRY] sanitize-success"), attempt <= 3);
  }
  // The counter runs on past the telemetry limit, so it holds the number of repairs and not of
  // logged ones.
  EXPECT_EQ(GameData::State().sanitizeAttemptCountThisSession.load(), 4);
  EXPECT_EQ(GameData::State().loadFromJsonSanitizeCountThisSession.load(), 0);
}

TEST(JsonEscapeRepair, LoadFromJsonRepairsWithItsOwnCounterAndTexts) {
  save_test::World world;
  auto current = world.data().GetCurrentPlayerData();
  engine::LogCapture log;
  auto record = GameData::LoadFromJson(kBadEscapeRecord);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetPlayerName(), "He\\qro");
  EXPECT_EQ(world.data().GetCurrentPlayerData(), current);  // parse only: the current record stays
  EXPECT_TRUE(log.Contains(LogLevel::Info, "PHASE: [TELEMETRY] sanitize-attempt (LoadFromJson)"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "LoadFromJson: Invalid escape sequence detected. Attempting sanitization..."));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "LoadFromJson: JSON sanitized. Retrying deserialization..."));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "PHASE: [TELEMETRY] sanitize-success (LoadFromJson)"));
  EXPECT_EQ(GameData::State().loadFromJsonSanitizeCountThisSession.load(), 1);
  EXPECT_EQ(GameData::State().sanitizeAttemptCountThisSession.load(), 0);
}

TEST(JsonEscapeRepair, OtherErrorsAndFailedRetriesReachTheCaller) {
  save_test::World world;
  engine::LogCapture log;
  // Not an escape problem: no repair is tried.
  EXPECT_THROW(world.data().ConvertToCurrentPlayerData(24, R"({"playerName": "Hero")"), engine::JsonException);
  // These two checks must come before the second half of the test, which does log a repair and
  // raise the counter in the same world and capture.
  EXPECT_FALSE(log.ContainsSubstring(LogLevel::Warning, "Attempting sanitization"));
  EXPECT_EQ(GameData::State().sanitizeAttemptCountThisSession.load(), 0);

  // The repair helps, but the document is broken elsewhere too: the second error is raised.
  try {
    // Two defects: the \q and the missing closing brace. The first parse stops at the escape; the
    // retry gets past it and fails at the end of the text.
    world.data().ConvertToCurrentPlayerData(24, R"({"playerName": "He\qro")");
    FAIL() << "the retry must fail";
  } catch (const engine::JsonException& e) {
    // A message without the escape text shows that the caller gets the error of the retry, not the
    // first one.
    EXPECT_EQ(std::string(e.what()).find("Invalid escape"), std::string::npos) << e.what();
    EXPECT_TRUE(log.Contains(LogLevel::Info, std::string("PHASE: [TELEMETRY] sanitize-failed: retry parse failed - ") +
                                                 e.what()));
  }
  EXPECT_FALSE(log.ContainsSubstring(LogLevel::Info, "sanitize-success"));
}

// ---- Upgrade chain ----

// A stand-in for the layout of version 23: the real older layouts come with their own issue.
// It upgrades to the newest layout, counting the steps.
struct Layout23 : IPlayerData {
  std::int32_t dataVersion = 0;
  std::optional<std::string> playerName;
  std::int32_t currentLevel = 0;
  JSON_FIELDS(Layout23, dataVersion, playerName, currentLevel)

  static inline int conversions = 0;
  // 0 means the JSON carried no version, and the layout then answers with its own.
  // GetRealDataVersion keeps the 0, so the two cases can still be told apart.
  std::int32_t GetDataVersion() const override { return dataVersion == 0 ? 23 : dataVersion; }
  std::int32_t GetRealDataVersion() const override { return dataVersion; }
  std::int32_t GetPlayerLevel() const override { return currentLevel; }
  std::optional<std::string> GetPlayerName() const override { return playerName; }
  std::shared_ptr<IPlayerData> ConvertToNextVersion() override {
    ++conversions;
    auto next = std::make_shared<PlayerData_24>();
    next->dataVersion = 24;
    next->playerName = playerName;
    next->currentLevel = currentLevel;
    return next;
  }
};

// A layout whose upgrade step does not advance.
struct StuckLayout22 : Layout23 {
  std::int32_t GetDataVersion() const override { return dataVersion == 0 ? 22 : dataVersion; }
  // Returns the same object, so the version stays 22 after the step and a loop without a progress
  // check would never end. The lock succeeds because Reader creates the record in a shared_ptr.
  std::shared_ptr<IPlayerData> ConvertToNextVersion() override { return weak_from_this().lock(); }
};

template <class Layout>
PlayerDataVersions::Parser Reader() {
  return [](std::string_view json) -> std::shared_ptr<IPlayerData> {
    auto record = std::make_shared<Layout>();
    // The JSON fields are declared on Layout23 alone, so a StuckLayout22 is filled through its
    // base part. The object keeps its own type, and with it its own version and upgrade step.
    engine::JsonRecords::FromJsonOverwrite(json, static_cast<Layout23&>(*record));
    return record;
  };
}

class RecordUpgrade : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerDataVersions::RegisterForTest(23, Reader<Layout23>());
    PlayerDataVersions::RegisterForTest(22, Reader<StuckLayout22>());
    // The count is static and shared by all records, so it must be cleared before each test, and
    // again for each row in the table test.
    Layout23::conversions = 0;
  }
  // Registrations outlive the fixture; without the reset, later tests would read versions 22 and
  // 23 with these layouts.
  void TearDown() override { PlayerDataVersions::ResetRegistrations(); }
};

TEST_F(RecordUpgrade, TheVersionInsideTheJsonWinsAndOlderRecordsAreUpgradedStepByStep) {
  struct Row {
    const char* name;
    int fileVersion;
    const char* json;
    bool hasRecord;
    int conversions;
    bool skipPlayerSave;
  };
  // skipPlayerSave ends true for a record already at version 24 and false for an upgraded one. In
  // the row with version 21 the count stays 0 because the step of Layout23 takes no part in that
  // climb.
  const Row rows[] = {
      {"newest stays", 24, R"({"dataVersion": 24, "currentLevel": 12})", true, 0, true},
      {"unstamped newest", 24, R"({"currentLevel": 12})", true, 0, true},
      {"embedded 23 under a 24 name", 24, R"({"dataVersion": 23, "currentLevel": 12})", true, 1, false},
      {"file name 23 without embedded version", 23, R"({"currentLevel": 12})", true, 1, false},
      {"embedded 24 under a 23 name", 23, R"({"dataVersion": 24, "currentLevel": 12})", true, 0, true},
      {"embedded 21 under a 24 name: the built layouts climb", 24, R"({"dataVersion": 21, "currentLevel": 12})", true,
       0, false},
      {"no layout for the file's version", 25, R"({"currentLevel": 12})", false, 0, false},
      {"version 0", 0, R"({"currentLevel": 12})", false, 0, false},
      {"negative version", -3, R"({"currentLevel": 12})", false, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    save_test::World world;
    Layout23::conversions = 0;
    // Starts from the opposite of the expected value, so the check below passes only if the call
    // really set the flag.
    world.data().skipPlayerSave = !row.skipPlayerSave;
    auto previous = world.data().GetCurrentPlayerDataShared();
    auto record = world.data().ConvertToCurrentPlayerData(row.fileVersion, row.json);
    ASSERT_EQ(record != nullptr, row.hasRecord);
    EXPECT_EQ(Layout23::conversions, row.conversions);
    if (!row.hasRecord) {
      EXPECT_EQ(world.data().GetCurrentPlayerDataShared(), previous);  // the current record stays
      continue;
    }
    EXPECT_EQ(record->GetDataVersion(), 24);
    EXPECT_EQ(record->GetPlayerLevel(), 12);
    EXPECT_EQ(world.data().skipPlayerSave, row.skipPlayerSave);
    EXPECT_EQ(world.data().GetCurrentPlayerData(), record.get());
  }
}

TEST_F(RecordUpgrade, BrokenChainsRaise) {
  save_test::World world;
  struct Row {
    int fileVersion;
    const char* json;
    const char* message;
    bool newerBuild;
  };
  // 25 is one above the newest layout, and 2147483647 is the largest 32-bit value, where adding
  // one would overflow. The last row has no embedded version, so the 22 in its message comes from
  // the layout itself.
  const Row rows[] = {
      {24, R"({"dataVersion": 25})", "Unsupported embedded player save version 25", true},
      {24, R"({"dataVersion": 2147483647})", "Unsupported embedded player save version 2147483647", true},
      {22, R"({"currentLevel": 1})", "Player save migration did not advance from version 22", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    // Handlers are tried in order, so the one for NewerSaveVersionError has to stay ahead of the
    // general one; each then checks that the row expected its kind.
    try {
      world.data().ConvertToCurrentPlayerData(row.fileVersion, row.json);
      FAIL() << "must raise";
    } catch (const NewerSaveVersionError& e) {
      EXPECT_TRUE(row.newerBuild);
      EXPECT_STREQ(e.what(), row.message);
    } catch (const std::runtime_error& e) {
      EXPECT_FALSE(row.newerBuild);
      EXPECT_STREQ(e.what(), row.message);
    }
  }
}

TEST_F(RecordUpgrade, LoadFromJsonParsesWithoutUpgrading) {
  save_test::World world;
  auto record = GameData::LoadFromJson(23, R"({"dataVersion": 23, "currentLevel": 7})");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetDataVersion(), 23);
  EXPECT_EQ(Layout23::conversions, 0);
  // A version without a layout gives null here, not an exception, so callers have to test the
  // result.
  EXPECT_EQ(GameData::LoadFromJson(25, "{}"), nullptr);
}

}  // namespace
}  // namespace game
