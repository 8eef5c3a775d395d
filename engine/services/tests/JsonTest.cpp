/*
 * Checks how C++ records become JSON text and come back. A record lists its members in a
 * JSON_FIELDS macro; ToJson writes them in that order, while FromJson and FromJsonOverwrite find
 * them by name. Reading is lenient about members that are missing, unknown or of the wrong kind,
 * but text that is broken or holds no object raises JsonException. Most expectations are exact
 * texts, so a change of layout, number format or field order shows here. SampleHero, the fixture
 * hero_indented.json and the compact text in the tests describe the same record and must change
 * together.
 */
#include "engine/services/Json.h"

#include "engine/services/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::JsonException;
using engine::JsonRecords;

// Enums are written as their numbers. LEGENDARY is 50 and not 2, so writing an enumerator's
// position instead of its value would be noticed.
enum class Rarity : int { NONE = 0, COMMON = 1, LEGENDARY = 50 };
// The 8-bit base type holds -128 to 127, which makes 128 and -129 the nearest numbers that do not
// fit.
enum class Small : std::int8_t { Low = -3, High = 100 };

// The level starts at 1, so a default that was kept can be told from a member that was merely
// zeroed.
struct Stat {
  std::string key;
  std::int64_t value = 0;
  int level = 1;
  JSON_FIELDS(Stat, key, value, level)
};

// A record without members is written as {}, not as null.
struct Empty {
  JSON_FIELDS(Empty)
};

// Holds a member of nearly every supported kind. The order in JSON_FIELDS is the order of the
// text, so moving a name there changes the fixture and the compact expectation.
struct Hero {
  int dataVersion = 0;
  std::string playerName = "Nobody";
  std::int64_t kills = 0;
  float speed = 1.5f;
  bool hardcore = false;
  Rarity rarity = Rarity::COMMON;
  std::vector<std::string> seeds;
  std::vector<int> levels;
  Stat main;
  std::optional<Stat> bonus;
  std::vector<Stat> stats;
  std::optional<std::string> title;
  Empty extra;
  JSON_FIELDS(Hero, dataVersion, playerName, kills, speed, hardcore, rarity, seeds, levels, main, bonus, stats, title,
              extra)
};

// The seeds, bonus, title and extra are left alone on purpose of coverage: they give [], null,
// null and {} in the text. The kills need more than 32 bits, and the name carries quotes and a
// final backslash that must be escaped.
Hero SampleHero() {
  Hero h;
  h.dataVersion = 3;
  h.playerName = "Ann \"the\" Bold\\";
  h.kills = 9000000000LL;
  h.speed = 0.1f;
  h.hardcore = true;
  h.rarity = Rarity::LEGENDARY;
  h.levels = {1, -2};
  h.main = Stat{"STR", 7, 1};
  h.stats = {Stat{"a", -1, 2}, Stat{"b\nc", 0, 1}};
  return h;
}

// Opened as binary so that line ends arrive unchanged. One final newline is dropped because the
// writer adds none. A file that cannot be opened gives an empty text, which then fails in the
// calling test.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(DUNGEON_TEST_DATA) + "/json/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

TEST(JsonRecords, IndentedLayoutMatchesFixture) {
  EXPECT_EQ(JsonRecords::ToJson(SampleHero(), true), ReadFixture("hero_indented.json"));
}

struct StringList {
  std::vector<std::string> stringList;
  JSON_FIELDS(StringList, stringList)
};

// Without the second argument ToJson writes the compact layout. Unset optionals still appear, as
// null, so the set of members in the text stays the same whatever the values.
TEST(JsonRecords, CompactLayoutHasNoWhiteSpace) {
  EXPECT_EQ(JsonRecords::ToJson(StringList{{"a", "b"}}), R"({"stringList":["a","b"]})");
  EXPECT_EQ(JsonRecords::ToJson(StringList{}), R"({"stringList":[]})");
  EXPECT_EQ(JsonRecords::ToJson(SampleHero()),
            R"({"dataVersion":3,"playerName":"Ann \"the\" Bold\\","kills":9000000000,"speed":0.1,"hardcore":true,)"
            R"("rarity":50,"seeds":[],"levels":[1,-2],"main":{"key":"STR","value":7,"level":1},"bonus":null,)"
            R"("stats":[{"key":"a","value":-1,"level":2},{"key":"b\nc","value":0,"level":1}],"title":null,"extra":{}})");
}

TEST(JsonRecords, RecordSurvivesRoundTripInBothLayouts) {
  for (bool pretty : {false, true}) {
    // Hero has no equality operator, so the copy is compared through its compact text. The direct
    // checks on two members keep an escaping mistake made alike in both directions from passing.
    const Hero back = JsonRecords::FromJson<Hero>(JsonRecords::ToJson(SampleHero(), pretty));
    EXPECT_EQ(JsonRecords::ToJson(back), JsonRecords::ToJson(SampleHero())) << "pretty " << pretty;
    EXPECT_EQ(back.stats[1].key, "b\nc");
    EXPECT_EQ(back.playerName, "Ann \"the\" Bold\\");
  }
}

struct FloatBox {
  float value = 0.0f;
  JSON_FIELDS(FloatBox, value)
};

// The expected texts also fix where the exponent form begins: 0.0001 is plain but 0.00001 is
// 1E-05, and nine digits are plain but 1e9 is 1E+09. 123456789 is stored as the float 123456792;
// eight digits are enough to identify it, so the text is 123456790.
TEST(JsonRecords, FloatsUseTheShortestTextThatReadsBackExactly) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.1f, "0.1"},
      {1.0f, "1"},
      {1e-7f, "1E-07"},
      {3.4028235e38f, "3.4028235E+38"},
      {0.3f, "0.3"},
      {-0.0f, "-0.0"},  // "-0" would read back as the integer 0
      {100.0f, "100"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {16777216.0f, "16777216"},
      {123456789.0f, "123456790"},
      {1e9f, "1E+09"},
      {-2.5f, "-2.5"},
      {1.0f / 3.0f, "0.33333334"},
      {std::numeric_limits<float>::min(), "1.1754944E-38"},
      {std::numeric_limits<float>::denorm_min(), "1E-45"},
  };
  for (const auto& c : cases) {
    const std::string json = JsonRecords::ToJson(FloatBox{c.value});
    EXPECT_EQ(json, std::string(R"({"value":)") + c.text + "}");
    const float back = JsonRecords::FromJson<FloatBox>(json).value;
    // Compares the bits, since == would accept 0.0 in place of -0.0.
    EXPECT_EQ(std::memcmp(&back, &c.value, sizeof(float)), 0) << c.text;
  }
}

TEST(JsonRecords, FloatsWhoseShortestTextDoesNotSurviveTheReaderGetMoreDigits) {
  // The reader goes through double; this float's shortest text, 7.038531E-26, lands on a
  // midpoint between two floats there and would read back one step off.
  for (const float value : {7.038531e-26f, -7.038531e-26f}) {
    const std::string json = JsonRecords::ToJson(FloatBox{value});
    // Only the short text is ruled out. Which longer one is written stays open, as long as it
    // reads back to the same bits.
    EXPECT_NE(json, value > 0 ? R"({"value":7.038531E-26})" : R"({"value":-7.038531E-26})");
    const float back = JsonRecords::FromJson<FloatBox>(json).value;
    EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << json;
  }
}

// A fixed start value and unsigned arithmetic that wraps at 32 bits give the same patterns on
// every run, so a failure can be repeated.
TEST(JsonRecords, ScatteredFloatBitPatternsRoundTrip) {
  std::uint32_t state = 12345;
  int checked = 0;
  for (int i = 0; i < 200000; ++i) {
    state = state * 1664525u + 1013904223u;
    float f;
    std::memcpy(&f, &state, sizeof f);
    // A pattern whose eight exponent bits are all set is an infinity or a NaN, which has no JSON
    // number. That is about one in 256, or some 780 of the 200000.
    if (!std::isfinite(f)) continue;
    const float back = JsonRecords::FromJson<FloatBox>(JsonRecords::ToJson(FloatBox{f})).value;
    // An assertion ends the test at the first mismatch instead of reporting thousands of them.
    ASSERT_EQ(std::memcmp(&back, &f, sizeof f), 0) << JsonRecords::ToJson(FloatBox{f});
    ++checked;
  }
  // Guards the loop itself: if the filter skipped far more than the non-finite patterns, the test
  // would otherwise pass while checking little.
  EXPECT_GT(checked, 190000);
}

TEST(JsonRecords, NonFiniteFloatsAreWrittenAsNullAndKeepTheDefaultOnReading) {
  EXPECT_EQ(JsonRecords::ToJson(FloatBox{std::numeric_limits<float>::quiet_NaN()}), R"({"value":null})");
  EXPECT_EQ(JsonRecords::ToJson(FloatBox{-std::numeric_limits<float>::infinity()}), R"({"value":null})");
  // Starts at 2 rather than the member's default of 0, which shows that null leaves the present
  // value alone and does not reset it.
  FloatBox box{2.0f};
  JsonRecords::FromJsonOverwrite(R"({"value":null})", box);
  EXPECT_EQ(box.value, 2.0f);
}

TEST(JsonRecords, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
  // FromJson begins with a default record, so what the text leaves out shows Hero's own initial
  // values. FromJsonOverwrite further down begins with the object it is given and keeps that
  // object's values.
  const Hero h = JsonRecords::FromJson<Hero>(
      R"({"unknownNumber":5,"kills":12,"unknownObject":{"a":[1,{"b":2}]},"playerName":"Bo","zz":null})");
  EXPECT_EQ(h.kills, 12);
  EXPECT_EQ(h.playerName, "Bo");
  EXPECT_EQ(h.speed, 1.5f);
  EXPECT_EQ(h.rarity, Rarity::COMMON);
  EXPECT_EQ(h.main.level, 1);
  EXPECT_FALSE(h.bonus.has_value());

  Hero existing = SampleHero();
  JsonRecords::FromJsonOverwrite(R"({"kills":1,"main":{"value":99}})", existing);
  EXPECT_EQ(existing.kills, 1);
  EXPECT_EQ(existing.playerName, "Ann \"the\" Bold\\");
  EXPECT_EQ(existing.main.value, 99);
  EXPECT_EQ(existing.main.key, "STR");  // a nested record is overwritten member by member
}

// The text runs in the reverse of the declared order; that order matters for writing only.
TEST(JsonRecords, MembersOutOfOrderAreStillFound) {
  const Stat s = JsonRecords::FromJson<Stat>(R"({"level":4,"value":-8,"key":"K"})");
  EXPECT_EQ(s.key, "K");
  EXPECT_EQ(s.value, -8);
  EXPECT_EQ(s.level, 4);
}

// Three ways to hold a nested record that may be absent. The unique_ptr makes the type movable but
// not copyable.
struct Holder {
  std::optional<Stat> maybe;
  std::unique_ptr<Stat> owned;
  std::shared_ptr<Stat> shared;
  JSON_FIELDS(Holder, maybe, owned, shared)
};

TEST(JsonRecords, NestedRecordsReadAsAbsentWhenMissingOrNull) {
  const struct {
    const char* json;
    bool present;
  } cases[] = {
      {R"({})", false},
      {R"({"maybe":null,"owned":null,"shared":null})", false},
      {R"({"maybe":5,"owned":"x","shared":[1]})", false},  // wrong kinds are skipped
      {R"({"maybe":{"key":"m"},"owned":{"key":"m"},"shared":{"key":"m"}})", true},
  };
  for (const auto& c : cases) {
    const Holder h = JsonRecords::FromJson<Holder>(c.json);
    EXPECT_EQ(h.maybe.has_value(), c.present) << c.json;
    EXPECT_EQ(h.owned != nullptr, c.present) << c.json;
    EXPECT_EQ(h.shared != nullptr, c.present) << c.json;
    if (c.present) {
      EXPECT_EQ(h.maybe->key, "m");
      EXPECT_EQ(h.owned->level, 1);  // unmentioned members of a new nested record keep its defaults
    }
  }
  Holder h;
  h.owned = std::make_unique<Stat>(Stat{"o", 2, 3});
  EXPECT_EQ(JsonRecords::ToJson(h), R"({"maybe":null,"owned":{"key":"o","value":2,"level":3},"shared":null})");
  // Null clears a pointer that is already set, unlike null for a float, which keeps the old value.
  JsonRecords::FromJsonOverwrite(R"({"owned":null})", h);
  EXPECT_EQ(h.owned, nullptr);
}

// The vector of bool needs its own case: its elements are packed bits behind a proxy, so no bool&
// can refer to one.
struct Lists {
  std::vector<Stat> stats;
  std::vector<bool> flags;
  std::vector<std::optional<std::string>> seeds;
  std::vector<Rarity> rarities;
  std::optional<std::vector<int>> maybeList;
  JSON_FIELDS(Lists, stats, flags, seeds, rarities, maybeList)
};

TEST(JsonRecords, ListsOfRecordsAndValuesAreReplacedWhole) {
  Lists l;
  // Three old entries meet a list of two. The result has two, and the second has an empty key
  // instead of "old2", so elements are built anew and not merged with those at the same place.
  l.stats = {Stat{"old", 1, 1}, Stat{"old2", 1, 1}, Stat{"old3", 1, 1}};
  JsonRecords::FromJsonOverwrite(
      R"({"stats":[{"key":"x"},{"value":5}],"flags":[true,false,true],"seeds":["a",null,"c"],)"
      R"("rarities":[50,0,1],"maybeList":[3]})",
      l);
  ASSERT_EQ(l.stats.size(), 2u);
  EXPECT_EQ(l.stats[0].key, "x");
  EXPECT_EQ(l.stats[0].level, 1);
  EXPECT_EQ(l.stats[1].key, "");
  EXPECT_EQ(l.stats[1].value, 5);
  EXPECT_EQ(l.flags, (std::vector<bool>{true, false, true}));
  ASSERT_EQ(l.seeds.size(), 3u);
  EXPECT_FALSE(l.seeds[1].has_value());
  EXPECT_EQ(*l.seeds[2], "c");
  EXPECT_EQ(l.rarities, (std::vector<Rarity>{Rarity::LEGENDARY, Rarity::NONE, Rarity::COMMON}));
  EXPECT_EQ(*l.maybeList, std::vector<int>{3});
  EXPECT_EQ(JsonRecords::ToJson(l),
            R"({"stats":[{"key":"x","value":0,"level":1},{"key":"","value":5,"level":1}],"flags":[true,false,true],)"
            R"("seeds":["a",null,"c"],"rarities":[50,0,1],"maybeList":[3]})");
  // An element of the wrong type becomes a default element; the list keeps its length.
  JsonRecords::FromJsonOverwrite(R"({"flags":[true,"no",1]})", l);
  // The number 1 does not count as true; like the text "no" it leaves a default element, false.
  EXPECT_EQ(l.flags, (std::vector<bool>{true, false, false}));
}

// The defaults differ from zero, so a skipped member is seen to keep its value.
struct Extremes {
  std::int32_t i32 = 7;
  std::int64_t i64 = 7;
  std::uint64_t u64 = 7;
  Small small = Small::High;
  JSON_FIELDS(Extremes, i32, i64, u64, small)
};

TEST(JsonRecords, IntegerExtremesRoundTripAndOutOfRangeValuesAreSkipped) {
  Extremes e;
  e.i32 = std::numeric_limits<std::int32_t>::min();
  e.i64 = std::numeric_limits<std::int64_t>::min();
  e.u64 = std::numeric_limits<std::uint64_t>::max();
  e.small = Small::Low;
  const std::string json = JsonRecords::ToJson(e);
  EXPECT_EQ(json, R"({"i32":-2147483648,"i64":-9223372036854775808,"u64":18446744073709551615,"small":-3})");
  const Extremes back = JsonRecords::FromJson<Extremes>(json);
  EXPECT_EQ(back.i32, e.i32);
  EXPECT_EQ(back.i64, e.i64);
  EXPECT_EQ(back.u64, e.u64);
  EXPECT_EQ(back.small, Small::Low);
  // This number has no exact double: it would round up to 9223372036854775808, which is out of
  // range. Integers therefore have to be read without passing through floating point.
  EXPECT_EQ(JsonRecords::FromJson<Extremes>(R"({"i64":9223372036854775807})").i64,
            std::numeric_limits<std::int64_t>::max());

  // 2147483648 and 128 are one above the largest values of their types. They must leave the
  // defaults in place, not wrap round to negative numbers.
  const struct {
    const char* json;
    std::int32_t i32;
    Small small;
  } cases[] = {
      {R"({"i32":2147483648,"small":128})", 7, Small::High},   // out of range: skipped
      {R"({"i32":-2147483649,"small":-129})", 7, Small::High},
      {R"({"i32":"12","small":true})", 7, Small::High},        // wrong kinds: skipped
      {R"({"i32":12.9,"small":-3.7})", 12, Small::Low},        // float texts truncate toward zero
      {R"({"i32":1e3})", 1000, Small::High},
  };
  for (const auto& c : cases) {
    const Extremes r = JsonRecords::FromJson<Extremes>(c.json);
    EXPECT_EQ(r.i32, c.i32) << c.json;
    EXPECT_EQ(r.small, c.small) << c.json;
  }
}

TEST(JsonRecords, InvalidEscapesRaiseTheInvalidEscapeMessage) {
  // In turn: a letter that is no JSON escape, a digit that is not hexadecimal, the C-style \x, and
  // a text that stops right after the backslash.
  const char* badEscapes[] = {
      R"({"key":"C:\Users"})",
      R"({"key":"\u12G4"})",
      R"({"key":"\x41"})",
      "{\"key\":\"ends with a backslash\\",
  };
  for (const char* json : badEscapes) {
    try {
      JsonRecords::FromJson<Stat>(json);
      // Reached only when nothing was thrown. It records a failure without ending the test, so the
      // remaining texts are still tried.
      ADD_FAILURE() << "no error for " << json;
    } catch (const JsonException& e) {
      EXPECT_NE(std::string(e.what()).find("Invalid escape character"), std::string::npos) << e.what();
    }
  }
  // Errors of other kinds, among them a raw line break inside a text. Their messages must not
  // contain the escape wording, so that it remains a reliable sign of a bad escape.
  const char* otherErrors[] = {R"({"key":"a")", "", "   ", R"({"key":})", R"({"key":"a"} trailing)", "{\"k\":\"a\nb\"}"};
  for (const char* json : otherErrors) {
    try {
      JsonRecords::FromJson<Stat>(json);
      ADD_FAILURE() << "no error for [" << json << "]";
    } catch (const JsonException& e) {
      const std::string message = e.what();
      EXPECT_FALSE(message.empty());
      EXPECT_EQ(message.find("Invalid escape character"), std::string::npos) << message;
    }
  }
}

TEST(JsonRecords, EscapesDecodeToUtf8AndControlCharactersAreEscapedOnWriting) {
  const Stat s = JsonRecords::FromJson<Stat>(R"({"key":"\u00e9\ud83d\ude00\/\t\"\\"})");
  // The surrogate pair d83d de00 joins into the single code point U+1F600, four bytes in UTF-8,
  // and not two separate sequences.
  EXPECT_EQ(s.key, "\xC3\xA9\xF0\x9F\x98\x80/\t\"\\");
  // The length 5 counts bytes, with é taking two. The writer escapes the characters below 0x20 but
  // leaves 0x7f and non-ASCII text as they are.
  EXPECT_EQ(JsonRecords::ToJson(Stat{std::string("\x01\x1f\x7f\xC3\xA9", 5), 0, 1}),
            "{\"key\":\"\\u0001\\u001f\x7f\xC3\xA9\",\"value\":0,\"level\":1}");
  // Ill-formed UTF-8 is written as U+FFFD so that the text stays readable JSON.
  const std::string json = JsonRecords::ToJson(Stat{"a\xFF" "b", 0, 1});
  // The literals are split before the b because a hex escape takes in every hex digit that
  // follows, and b is one. The replacement is lasting: the original byte 0xFF does not come back
  // on reading.
  EXPECT_EQ(json, "{\"key\":\"a\xEF\xBF\xBD" "b\",\"value\":0,\"level\":1}");
  EXPECT_EQ(JsonRecords::FromJson<Stat>(json).key, "a\xEF\xBF\xBD" "b");
}

// Texts are scanned sixteen and eight bytes at a time: a byte that needs an escape, or one above
// ASCII, is found at every position of a block, a word and the tail, and what follows it is
// written as before; in member names too (short ones are written by a quicker path).
TEST(JsonRecords, TextsAreWrittenAlikeWhereverTheirSpecialBytesFall) {
  // The zero byte is built by length, as a plain literal would end at it. The last two are
  // ill-formed UTF-8: a byte that cannot occur there, and a three-byte sequence cut off after two.
  const std::string specials[] = {"\"", "\\", std::string(1, '\0'), "\n", "\x1f", "\xC3\xA9", "\xFF", "\xE2\x82"};
  for (const std::string& special : specials) {
    // Goes through every length from 0 to 40, then 55 and 70, which covers several blocks without
    // the cost of trying each length.
    for (std::size_t length = 0; length <= 70; length += length < 40 ? 1 : 15) {
      // Includes the position equal to the length, where the special bytes end the text.
      for (std::size_t at = 0; at <= length; ++at) {
        std::string text(length, 'x');
        for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
        text.insert(at, special);
        if (at % 3 == 0) text += "\t";  // a second escape after the first
        SCOPED_TRACE(testing::PrintToString(text));
        // The plain rule: ill-formed UTF-8 as U+FFFD, then the library's own escaping.
        const std::string expected = engine::JsonValue(engine::SanitizeUtf8(text)).dump();
        EXPECT_EQ(JsonRecords::ToJson(Stat{text, 0, 1}), "{\"key\":" + expected + ",\"value\":0,\"level\":1}");
        EXPECT_EQ(JsonRecords::Dump(engine::JsonValue::object({{text, 1}})), "{" + expected + ":1}");
        // Also writes a name in which nothing needs an escape, so that it must come out unchanged.
        // The test for the high bit catches non-ASCII bytes where char is unsigned; where it is
        // signed they are already below 0x20.
        std::string plain = text;
        std::replace_if(
            plain.begin(), plain.end(), [](char c) { return c < 0x20 || c == '"' || c == '\\' || c & 0x80; }, '_');
        EXPECT_EQ(JsonRecords::Dump(engine::JsonValue::object({{plain, 1}}), true), "{\n    \"" + plain + "\": 1\n}");
      }
    }
  }
}

TEST(JsonRecords, TextsThatHoldNoObjectAreRefused) {
  // Each text is valid JSON, but its root has no members to fill a record from. Even null is
  // refused here, although it is accepted for a member.
  for (const char* json : {"[1,2]", "5", "\"text\"", "null"}) {
    EXPECT_THROW(JsonRecords::FromJson<Stat>(json), JsonException) << json;
  }
}

TEST(JsonRecords, DeepNestingIsRefusedBeforeParsing) {
  // The limit is only bracketed here: 600 levels are refused and 100 are accepted.
  const std::string deep = std::string(600, '[') + std::string(600, ']');
  EXPECT_THROW(JsonRecords::Parse(deep), JsonException);
  // Brackets inside a text are not nesting. A depth count that ignored quotes would refuse this
  // flat record.
  const std::string inString = "{\"key\":\"" + std::string(600, '[') + "\"}";
  EXPECT_EQ(JsonRecords::FromJson<Stat>(inString).key, std::string(600, '['));
  const std::string fine = std::string(100, '[') + std::string(100, ']');
  EXPECT_NO_THROW(JsonRecords::Parse(fine));
}

// Version() has no part in the JSON; only the dataVersion member is written and read, and the test
// below sets it by hand.
struct RecordInterface {
  int dataVersion = 0;
  virtual ~RecordInterface() = default;
  virtual int Version() const { return 0; }
  JSON_FIELDS(RecordInterface, dataVersion)
};

// Naming the base in the macro brings in its fields ahead of the record's own.
struct RecordV1 : RecordInterface {
  std::string playerName;
  int Version() const override { return 1; }
  JSON_FIELDS_DERIVED(RecordV1, RecordInterface, playerName)
};

// Names its direct base, RecordV1, and so gets the whole chain: dataVersion, playerName, then the
// seeds. The default of two zeros tells a kept default from an emptied list.
struct RecordV2 : RecordV1 {
  std::vector<int> enemyLevelSeeds{0, 0};
  int Version() const override { return 2; }
  JSON_FIELDS_DERIVED(RecordV2, RecordV1, enemyLevelSeeds)
};

TEST(JsonRecords, DerivedRecordsWriteBaseFieldsFirst) {
  RecordV2 r;
  r.dataVersion = 2;
  r.playerName = "Hero";
  r.enemyLevelSeeds = {4, 5};
  EXPECT_EQ(JsonRecords::ToJson(r), R"({"dataVersion":2,"playerName":"Hero","enemyLevelSeeds":[4,5]})");
  // Text of an older layout read with the newer record: shared members by name, the rest default.
  const RecordV2 fromV1 = JsonRecords::FromJson<RecordV2>(R"({"dataVersion":1,"playerName":"Old"})");
  EXPECT_EQ(fromV1.dataVersion, 1);
  EXPECT_EQ(fromV1.playerName, "Old");
  EXPECT_EQ(fromV1.enemyLevelSeeds, (std::vector<int>{0, 0}));
  // And the base alone reads just the version, as the loader does to learn it.
  EXPECT_EQ(JsonRecords::FromJson<RecordInterface>(JsonRecords::ToJson(r)).dataVersion, 2);
}

}  // namespace

namespace outside {

// The record itself carries no JSON code. Its fields are declared after it, in the same namespace.
struct Plain {
  int a = 1;
  std::vector<double> b;
};
JSON_FIELDS_EXTERNAL(Plain, a, b)

}  // namespace outside

namespace {

TEST(JsonRecords, FieldsCanBeDeclaredBesideTheRecord) {
  outside::Plain p;
  // 1e300 is far above the largest float, about 3.4e38, so the test fails if doubles are narrowed
  // on the way.
  p.b = {0.1, 1e300};
  EXPECT_EQ(JsonRecords::ToJson(p), R"({"a":1,"b":[0.1,1E+300]})");
  EXPECT_EQ(JsonRecords::FromJson<outside::Plain>(R"({"b":[2.5]})").b, std::vector<double>{2.5});
}

// Sends the fixture through the generic document type. It must keep the members in their written
// order, as sorting would put "bonus" first, and must format numbers as the record writer does.
TEST(JsonRecords, DumpWritesParsedDocumentsInTheSameLayout) {
  const std::string pretty = ReadFixture("hero_indented.json");
  EXPECT_EQ(JsonRecords::Dump(JsonRecords::Parse(pretty), true), pretty);
  EXPECT_EQ(JsonRecords::Dump(JsonRecords::Parse(pretty)), JsonRecords::ToJson(SampleHero()));
}

// A JsonValue member takes in whatever JSON stands there, without a record type to describe it.
struct WithRaw {
  int schemaVersion = 1;
  engine::JsonValue unsupportedSections;
  JSON_FIELDS(WithRaw, schemaVersion, unsupportedSections)
};

TEST(JsonRecords, RawValuesAreKeptAsTheyAre) {
  // Here "z" stands before "b", so a container that sorts its keys would change the text written
  // back.
  const WithRaw r = JsonRecords::FromJson<WithRaw>(R"({"schemaVersion":2,"unsupportedSections":{"z":[1,"a"],"b":true}})");
  EXPECT_EQ(r.schemaVersion, 2);
  EXPECT_EQ(JsonRecords::ToJson(r), R"({"schemaVersion":2,"unsupportedSections":{"z":[1,"a"],"b":true}})");
}

}  // namespace
