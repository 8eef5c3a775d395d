/*
 * Tests the static helpers of CustomUtils: object activation and delayed destruction, phase
 * logging, content checks for text and bytes, string and date helpers, rounding, online state and
 * screen fades. Tests that need engine state create their own Runtime and move time on with Step
 * or StepFrames, so delays and fades are exact sums of frame times. LogCapture reads back what a
 * helper logged, which tells apart refusals that return the same false. The text check is also
 * compared with content_check::ValidUnitByUnit, a plain walk over UTF-16 units that serves as the
 * expected answer for generated texts.
 */
#include "foundation/CustomUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/Base64.h"
#include "engine/services/NumberFormat.h"
#include "engine/services/Utf.h"
#include "foundation/tests/ContentCheckReference.h"
#include "platform/services/CrashReportBreadcrumbs.h"
#include "platform/services/NetworkReachability.h"
#include "session/ScreenFade.h"

namespace {

using game::CustomUtils;
using engine::LogLevel;

// Counts the engine's enable and disable callbacks, so a redundant SetActive shows up even though
// the flag looks the same afterwards.
class Counter : public engine::Component {
 public:
  int enables = 0, disables = 0;

 protected:
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

TEST(CustomUtils, SetActiveChangesOnlyAFlagThatDiffers) {
  engine::Runtime rt;
  auto& o = rt.CreateObject("door");
  auto& counter = o.AddComponent<Counter>();
  // Adding the component to an active object already enabled it once; the later counts build on
  // this 1.
  ASSERT_EQ(counter.enables, 1);

  CustomUtils::Activate(&o);  // already active: no callbacks
  EXPECT_EQ(counter.enables, 1);
  EXPECT_EQ(counter.disables, 0);
  CustomUtils::Deactivate(&o);
  EXPECT_FALSE(o.activeSelf());
  EXPECT_EQ(counter.disables, 1);
  // The object is already inactive, so the count of disables must stay at 1.
  CustomUtils::SetActive(&o, false);
  EXPECT_EQ(counter.disables, 1);
  CustomUtils::SetActive(&o, true);
  EXPECT_EQ(counter.enables, 2);

  CustomUtils::SetActive(nullptr, true);  // nothing to do
  rt.DestroyImmediate(&o);
}

TEST(CustomUtils, DestroyAtOnceOrAfterAGameTimeDelay) {
  engine::Runtime rt;
  auto& now = rt.CreateObject("now");
  auto& later = rt.CreateObject("later");
  auto& holder = rt.CreateObject("holder");
  auto& part = holder.AddComponent<Counter>();
  auto& gone = rt.CreateObject("gone early");
  // These references compare equal to nullptr once their target is destroyed, so they can be asked
  // after the raw pointers have become invalid.
  engine::Ref<engine::SceneObject> nowRef(now), laterRef(later), goneRef(gone);
  engine::Ref<Counter> partRef(part);

  CustomUtils::DestroyAndNullObject(&now, 0.0f);  // requested in the same call
  EXPECT_TRUE(rt.IsPendingDestroy(&now));
  CustomUtils::DestroyAndNullObject(&later, 1.0f);
  EXPECT_FALSE(rt.IsPendingDestroy(&later));
  CustomUtils::DestroyAndNullObject(&part, 0.5f);
  CustomUtils::DestroyAndNullObject(&gone, 0.5f);
  rt.DestroyImmediate(&gone);  // other code is faster: the routine later finds nothing
  // The cast gives the call a pointer type, which a bare nullptr lacks; a null object is accepted
  // and nothing is scheduled that could fail later.
  CustomUtils::DestroyAndNullObject(static_cast<engine::SceneObject*>(nullptr), 1.0f);

  // Destruction requested above is carried out during a step, so nowRef becomes null only here.
  // This step also uses up 0.1 s of the two running delays.
  rt.Step(0.1f);
  EXPECT_EQ(nowRef, nullptr);
  EXPECT_NE(laterRef, nullptr);

  // Paused play stops the wait: it counts game time.
  rt.SetTimeScale(0.0f);
  // Twenty frames of 0.1 s are 2 s of real time, longer than both delays, but no game time passes
  // at scale 0.
  rt.StepFrames(20, 0.1f);
  EXPECT_NE(partRef, nullptr);
  EXPECT_NE(laterRef, nullptr);

  rt.SetTimeScale(1.0f);
  rt.StepFrames(5, 0.1f);  // 0.6 s of game time
  EXPECT_EQ(partRef, nullptr);
  EXPECT_TRUE(holder.IsAlive());  // only the component went
  EXPECT_NE(laterRef, nullptr);
  // Game time is now 0.1 + 0.5 + 0.5 = 1.1 s, past the 1 s delay; at 0.6 s only the 0.5 s one had
  // run out.
  rt.StepFrames(5, 0.1f);
  EXPECT_EQ(laterRef, nullptr);
  EXPECT_EQ(goneRef, nullptr);
}

TEST(CustomUtils, ProgramPhasesReachLogAndBreadcrumbsEvenWithLoggingOff) {
  engine::Runtime rt;
  engine::LogCapture log;
  // With logging off the ordinary line must vanish while the phase line still gets through, so the
  // helper has to switch logging on for its own line and then restore the flag.
  engine::Log::SetEnabled(false);
  CustomUtils::LogImportantProgramPhase("LOADING SAVE");
  engine::Log::Info("ordinary line");
  EXPECT_FALSE(engine::Log::IsEnabled());  // switched off again afterwards
  engine::Log::SetEnabled(true);
  CustomUtils::LogFormatImportantProgramPhase("SAVED {0} in {1} ms", "Hero", 12);

  // Comparing the whole list also proves that the ordinary line is absent. The log lines carry the
  // PHASE prefix, the breadcrumbs only the bare message.
  EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"PHASE: LOADING SAVE", "PHASE: SAVED Hero in 12 ms"}));
  const auto& crumbs = platform::CrashReportBreadcrumbs::StandIn().Messages();
  EXPECT_EQ(std::vector<std::string>(crumbs.begin(), crumbs.end()),
            (std::vector<std::string>{"LOADING SAVE", "SAVED Hero in 12 ms"}));
  // One argument fills only {0}, so {1} has nothing to refer to and the format call throws.
  EXPECT_THROW(CustomUtils::LogFormatImportantProgramPhase("{1}", "only one"), engine::FormatException);
}

// The count is in units, not bytes: a two-byte letter repeated 100 times gives 200 bytes but 100
// UTF-16 units.
std::string Repeat(const std::string& unit, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += unit;
  return out;
}

// A text is refused when it is blank, when its first 1001 bytes are all zero, or when 100 equal
// UTF-16 units that are not white space follow each other. Only the last reason logs the repeat
// warning, so each case states both the answer and the warning.
TEST(CustomUtils, TextContentTest) {
  const std::string nbsp = "\xC2\xA0";
  struct Case {
    const char* what;
    std::string text;
    bool valid;
    bool repeatWarning;
  };
  // Runs are counted in UTF-16 units. Eighty characters above U+FFFF make 160 units, but the two
  // halves of each pair alternate, so no neighbours are equal. With 1000 zero bytes and an "a",
  // the letter is byte 1001 and still inside the head, so the head is not all zero and the run is
  // what refuses the text.
  const Case cases[] = {
      {"empty", "", false, false},
      {"blanks", " \t\r\n", false, false},
      {"no-break spaces only", Repeat(nbsp, 150), false, false},
      {"one letter", "a", true, false},
      {"99 equal letters", Repeat("a", 99), true, false},
      {"100 equal letters", Repeat("a", 100), false, true},
      {"100 equal letters late in the text", "{\"k\":\"" + Repeat("b", 99) + "c" + Repeat("z", 100) + "\"}", false,
       true},
      {"99 letters, a break, 99 letters", Repeat("a", 99) + "b" + Repeat("a", 99), true, false},
      {"100 spaces", "x" + Repeat(" ", 100) + "y", true, false},
      {"150 no-break spaces then text", Repeat(nbsp, 150) + "x", true, false},
      {"100 equal two-byte letters", Repeat("\xC3\xA9", 100), false, true},
      {"surrogate pairs alternate", Repeat("\xF0\x9F\x98\x80", 80), true, false},
      {"1001 zero bytes first", std::string(1001, '\0') + "abc", false, false},
      {"1000 zero bytes then text", std::string(1000, '\0') + "a", false, true},  // the run, not the head
      {"only 1000 zero bytes", std::string(1000, '\0'), false, false},
      {"50 zero bytes then text", std::string(50, '\0') + "abc", true, false},
      {"100 zero bytes then text", std::string(100, '\0') + "abc", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case keeps an earlier case's warning from counting here.
    engine::LogCapture log;
    EXPECT_EQ(CustomUtils::IsByteContentValid(c.text), c.valid);
    EXPECT_EQ(CustomUtils::IsByteContentCorrupted(c.text), !c.valid);
    EXPECT_EQ(log.Contains(LogLevel::Warning, "REPEATED characters found in the byte content."), c.repeatWarning);
  }
}

TEST(CustomUtils, TextContentTestAtEveryWordEdge) {
  // Runs of 99 and 100 equal units starting at every offset of two 16-byte blocks, after ASCII,
  // after a multi-byte character, and broken or continued in every way the scan must follow.
  const std::string e = "\xC3\xA9", fffd = "\xEF\xBF\xBD";
  const struct Run {
    const char* what;
    std::string unit;
  } runs[] = {{"letter", "x"}, {"zero byte", std::string(1, '\0')}, {"two-byte letter", e},
              {"ill-formed byte", "\xFF"}, {"written U+FFFD", fffd}, {"space", " "}, {"tab", "\t"}};
  // Some leads are equal to the unit of a run and lengthen it: "x" before 99 letters x makes 100.
  // A \xFF lead does the same for both kinds of U+FFFD.
  const std::string leads[] = {"", "{", "ab", e, "a" + e, "\xF0\x9F\x98\x80", "\xFF", "x"};
  for (const Run& r : runs) {
    for (const std::string& lead : leads) {
      // Offsets 0 to 33 pass through two whole 16-byte blocks and two bytes more, so a run starts
      // at every position within a block. The loops make 7 * 8 * 34 * 4 * 4 = 30464 texts.
      for (std::size_t offset = 0; offset <= 33; ++offset) {
        for (int count : {98, 99, 100, 101}) {
          // The tail ends the text with the run, breaks the run, adds a short second run, or
          // continues a run of the two-byte letter: 98 of them between an equal lead and an equal
          // tail count as 100.
          for (const std::string& tail : {std::string(), std::string("y"), std::string(9, 'z'), e}) {
            std::string text = std::string(offset, 'q') + lead + Repeat(r.unit, count) + tail;
            SCOPED_TRACE(std::string(r.what) + " x" + std::to_string(count) + " after " + std::to_string(offset) +
                         " bytes and " + testing::PrintToString(lead) + ", then " + testing::PrintToString(tail));
            ASSERT_EQ(CustomUtils::IsByteContentValid(text), content_check::ValidUnitByUnit(text));
          }
        }
      }
    }
  }
  // A run made of both kinds of U+FFFD, and one split by a character of another kind.
  EXPECT_FALSE(CustomUtils::IsByteContentValid("a" + Repeat("\xFF", 50) + Repeat(fffd, 50)));
  // Joined, the two parts would be 120 equal letters; the one character between them restarts the
  // count, and so does a space in the next check.
  EXPECT_TRUE(CustomUtils::IsByteContentValid(Repeat("a", 60) + e + Repeat("a", 60)));
  EXPECT_TRUE(CustomUtils::IsByteContentValid(Repeat("a", 60) + " " + Repeat("a", 60)));
}

TEST(CustomUtils, TextContentTestMatchesTheUnitByUnitWalkOnMixedTexts) {
  // The last three pieces, an ill-formed byte, a cut-off sequence and the written character, all
  // decode to U+FFFD, so a run can go on across different bytes.
  const std::string pieces[] = {"a", "b", " ", "\t", "\n", std::string(1, '\0'), "\xC3\xA9", "\xC2\xA0",
                                "\xE2\x80\x83" /* em space */, "\xF0\x9F\x98\x80", "\xFF", "\xE2\x82",
                                "\xEF\xBF\xBD"};
  // The standard fixes the output of mt19937 for a given seed, so every run tests the same texts
  // and a mismatch can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    while (text.size() < 400) {
      const std::string& piece = pieces[random() % std::size(pieces)];
      // Between 1 and 130 copies puts some pieces above the limit of 100 by themselves; shorter
      // ones can still reach it when the same piece is drawn again.
      text += Repeat(piece, 1 + static_cast<int>(random() % 130));
    }
    engine::LogCapture log;
    const bool expected = content_check::ValidUnitByUnit(text);
    ASSERT_EQ(CustomUtils::IsByteContentValid(text), expected) << testing::PrintToString(text);
  }
}

// ASCII texts such as a save's JSON: runs of some tens of equal bytes, long and short, of one
// byte or of two bytes one after the other, against every placement on the 32-byte grid.
TEST(CustomUtils, TextContentTestMatchesTheUnitByUnitWalkOnAsciiTexts) {
  // "0" is listed twice to be drawn more often, which makes joined runs likelier. Space and line
  // feed never form a counted run, however long they are.
  const std::string pieces[] = {"0", "0", "a", " ", "\n", "{"};
  // The lengths lie just below, on and above 32, 64 and 96, where a run covers whole 32-byte
  // blocks, and around the limit of 100.
  const int counts[] = {1, 2, 31, 32, 33, 63, 64, 65, 70, 95, 96, 97, 98, 99, 100, 101, 130};
  std::mt19937 random(11);
  int refused = 0;
  for (int round = 0; round < 6000; ++round) {
    // Zero to 39 filler bytes move the first run across the block grid; they are too few to form a
    // refused run.
    std::string text(random() % 40, 'q');
    while (text.size() < 300) {
      text += Repeat(pieces[random() % std::size(pieces)], counts[random() % std::size(counts)]);
      // Without a separator, equal neighbours add up: 70 and 31 zeros make a run of 101, though
      // neither part would be refused alone.
      if (random() % 2) text += static_cast<char>('A' + random() % 3);  // else runs may join
    }
    // Every third text stops being ASCII near its end, and the zeros after that point can number
    // up to 119, enough for a refusal that lies wholly behind the two-byte letter.
    if (round % 3 == 0) text += "\xC3\xA9" + std::string(random() % 120, '0');  // not ASCII past the runs
    engine::LogCapture log;
    const bool expected = content_check::ValidUnitByUnit(text);
    ASSERT_EQ(CustomUtils::IsByteContentValid(text), expected) << testing::PrintToString(text);
    refused += expected ? 0 : 1;
  }
  // If almost all texts got one answer, the comparison above would prove little; these bounds keep
  // at least about a sixth of the 6000 rounds on each side.
  EXPECT_GT(refused, 1000);  // both answers are well represented
  EXPECT_LT(refused, 5000);
}

TEST(CustomUtils, ByteContentTest) {
  auto bytes = [](std::initializer_list<std::pair<int, int>> runs) {  // {value, count}...
    std::vector<std::uint8_t> out;
    for (auto [value, count] : runs) out.insert(out.end(), static_cast<std::size_t>(count), std::uint8_t(value));
    return out;
  };
  // Values 1 and 2 in turn fill indices 0 to 4900 without a run and without zeros. The check looks
  // at the first 5000 bytes, so sevens from index 4901 on show only 99 of their 150 copies.
  std::vector<std::uint8_t> alternating;
  for (int i = 0; i < 4901; ++i) alternating.push_back(static_cast<std::uint8_t>(i % 2 + 1));
  std::vector<std::uint8_t> lateRun = alternating;  // the run starts at byte 4901: only 99 are seen
  lateRun.insert(lateRun.end(), 150, 7);
  // One filler byte fewer moves the sevens to index 4900, and 4900 to 4999 are exactly the 100
  // copies that lead to refusal.
  std::vector<std::uint8_t> seenRun(alternating.begin(), alternating.end() - 1);  // starts at 4900
  seenRun.insert(seenRun.end(), 150, 7);

  struct Case {
    const char* what;
    std::vector<std::uint8_t> data;
    bool valid;
    bool repeatWarning;
  };
  // Unlike the text check, this one counts raw bytes and makes no exception for spaces. Data of
  // nothing but zeros is refused without a warning while it is shorter than a run; from 100 equal
  // bytes on, the run is reported.
  const Case cases[] = {
      {"empty", {}, false, false},
      {"one byte", bytes({{65, 1}}), true, false},
      {"zeros", bytes({{0, 10}}), false, false},
      {"99 equal", bytes({{9, 99}}), true, false},
      {"100 equal", bytes({{9, 100}}), false, true},
      {"100 spaces", bytes({{1, 1}, {32, 100}}), false, true},  // white space is not special here
      {"99 zeros", bytes({{0, 99}}), false, false},  // no run reached, but nothing but zeros
      {"5000 zeros then data", bytes({{0, 5000}, {1, 1}, {2, 1}}), false, true},
      {"run starting after byte 4900", lateRun, true, false},
      {"run starting at byte 4900", seenRun, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture log;
    EXPECT_EQ(CustomUtils::IsByteContentValid(c.data), c.valid);
    EXPECT_EQ(log.Contains(LogLevel::Warning, "REPEATED bytes found in the byte content."), c.repeatWarning);
  }
}

// Only the envelope is tested: after trimming, the text must start with { and end with }. What
// lies between is not parsed, so even an ill-formed sequence inside the braces passes.
TEST(CustomUtils, JsonEnvelope) {
  struct Case {
    std::string text;
    bool valid;
    const char* warning;  // nullptr: no warning
  };
  // Lengths are taken after trimming and in UTF-16 units: " x{} " counts 3, and the text ending in
  // the euro sign counts 13 although it has 16 bytes. A trimmed text of fewer than two units is
  // refused without a warning.
  const Case cases[] = {
      {"  {}  ", true, nullptr},
      {"{\"a\":1}\n", true, nullptr},
      {"{", false, nullptr},  // too short, no warning
      {"", false, nullptr},
      {"   ", false, nullptr},
      {"[1]", false,
       "IsValidJsonStructure: content does not have valid JSON object envelope. First char: U+005B Last char: "
       "U+005D Length: 3"},
      {" x{} ", false,
       "IsValidJsonStructure: content does not have valid JSON object envelope. First char: U+0078 Last char: "
       "U+007D Length: 3"},
      {"{\"name\":\"\xC3\xA9\"}\xE2\x82\xAC", false,  // the length counts UTF-16 units
       "IsValidJsonStructure: content does not have valid JSON object envelope. First char: U+007B Last char: "
       "U+20AC Length: 13"},
      {"\xF0\x9F\x98\x80{}", false,  // a character above U+FFFF is two units; the first is named
       "IsValidJsonStructure: content does not have valid JSON object envelope. First char: U+D83D Last char: "
       "U+007D Length: 4"},
      {"{\xF0\x9F\x98\x80", false,
       "IsValidJsonStructure: content does not have valid JSON object envelope. First char: U+007B Last char: "
       "U+DE00 Length: 3"},
      {"\xFF{}\xE2\x82", false,  // ill-formed bytes count as U+FFFD
       "IsValidJsonStructure: content does not have valid JSON object envelope. First char: U+FFFD Last char: "
       "U+FFFD Length: 4"},
      {"{\xE2\x82}", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::LogCapture log;
    EXPECT_EQ(CustomUtils::IsValidJsonStructure(c.text), c.valid);
    if (c.warning) {
      EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning)) << testing::PrintToString(log.Texts(LogLevel::Warning));
    } else {
      // Without an expected text the log must hold no warning at all, which also covers refusals
      // for being too short.
      EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    }
  }
}

TEST(CustomUtils, TextHelpers) {
  EXPECT_EQ(CustomUtils::Concat({"INAPP_", "OWNED_", "no_ads"}), "INAPP_OWNED_no_ads");
  EXPECT_EQ(CustomUtils::Concat({}), "");
  EXPECT_EQ(CustomUtils::Concat("INAPP_GEM_PRODUCT_VISIBLE_", 1200), "INAPP_GEM_PRODUCT_VISIBLE_1200");
  EXPECT_EQ(CustomUtils::Concat("x", -5), "x-5");
  EXPECT_EQ(CustomUtils::GetListString({"a", "b", "c"}), "a,b,c");
  EXPECT_EQ(CustomUtils::GetListString({}), "");

  std::vector<std::string> target{"a", "b"};
  const std::vector<std::string> additions{"b", "c", "d", "c"};
  // "b" is already in the target and the second "c" was added a moment before, so only "c" and "d"
  // are appended, in the order they come.
  CustomUtils::MergeStringList(&target, &additions);
  EXPECT_EQ(target, (std::vector<std::string>{"a", "b", "c", "d"}));
  // A null list on either side leaves the target as it was.
  CustomUtils::MergeStringList(&target, nullptr);
  CustomUtils::MergeStringList(nullptr, &additions);
  EXPECT_EQ(target.size(), 4u);

  EXPECT_EQ(CustomUtils::PrintBytes({1, 2, 255}), "new byte[] { 1, 2, 255 }");
  // With no elements the spaces inside both braces remain, hence two in a row.
  EXPECT_EQ(CustomUtils::PrintBytes({}), "new byte[] {  }");

  EXPECT_EQ(CustomUtils::DecodeFromBase64(engine::Base64::Encode(std::string_view("h\xC3\xA9ro"))), "h\xC3\xA9ro");
  // Valid Base64 with bytes that are not UTF-8 gives a replacement character; only malformed
  // Base64 throws.
  EXPECT_EQ(CustomUtils::DecodeFromBase64("/w=="), "\xEF\xBF\xBD");  // a lone 0xFF byte is not UTF-8
  EXPECT_THROW(CustomUtils::DecodeFromBase64("not base64!"), engine::Base64Error);
}

TEST(CustomUtils, ClearDirectoryLeavesAnEmptyFolder) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "custom-utils-clear";
  // Removes what an interrupted earlier run may have left, so the folder contents are known.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "Tmp" / "nested");
  std::ofstream(root / "Tmp" / "nested" / "a.tmp") << "x";
  std::ofstream(root / "Tmp" / "b.tmp") << "y";

  // Files and nested folders go, but the folder itself must exist afterwards.
  CustomUtils::ClearDirectory((root / "Tmp").string());
  EXPECT_TRUE(std::filesystem::is_directory(root / "Tmp"));
  EXPECT_TRUE(std::filesystem::is_empty(root / "Tmp"));

  CustomUtils::ClearDirectory((root / "Missing").string());  // created when absent
  EXPECT_TRUE(std::filesystem::is_directory(root / "Missing"));
  std::filesystem::remove_all(root);
}

TEST(CustomUtils, DateStampsInUtc) {
  engine::Runtime rt;
  // The offset makes local and UTC hours differ, so a missing or doubled conversion shows up:
  // 16:07 local has to be printed as 14:07.
  rt.SetLocalTimeOffsetTicks(2 * engine::TimeSpan::TicksPerHour);  // the device is two hours ahead

  const engine::DateTime utc(2024, 3, 5, 14, 7, 9, engine::DateTimeKind::Utc);
  EXPECT_EQ(CustomUtils::DateTimeToUTCString(utc), "05_03_2024_14_07_09");
  const engine::DateTime local(2024, 3, 5, 16, 7, 9, engine::DateTimeKind::Local);
  EXPECT_EQ(CustomUtils::DateTimeToUTCString(local), "05_03_2024_14_07_09");
  // A date without a kind is read as local time, and so is a bare tick count below; both lose the
  // two hours.
  const engine::DateTime unmarked(2024, 3, 5, 16, 7, 9);
  EXPECT_EQ(CustomUtils::DateTimeToUTCString(unmarked), "05_03_2024_14_07_09");
  EXPECT_EQ(CustomUtils::DateTimeToUTCString(unmarked.Ticks()), "05_03_2024_14_07_09");

  const engine::DateTime parsed = CustomUtils::DateTimeFromUTCString("05_03_2024_14_07_09");
  EXPECT_EQ(parsed, utc);
  // The kind is checked by itself, because a date read back as local would be shifted when it is
  // printed again.
  EXPECT_EQ(parsed.Kind(), engine::DateTimeKind::Utc);
  EXPECT_EQ(CustomUtils::DateTimeToUTCString(parsed), "05_03_2024_14_07_09");
  EXPECT_THROW(CustomUtils::DateTimeFromUTCString("2024-03-05 14:07:09"), engine::FormatException);
  EXPECT_THROW(CustomUtils::DateTimeFromUTCString("32_03_2024_14_07_09"), engine::FormatException);

  // The clock is set in UTC, so the current stamp needs no offset; the network time is expected to
  // give the same moment.
  rt.manualClock()->SetUtcTicks(utc.Ticks());
  EXPECT_EQ(CustomUtils::DateTimeCurrentToUTCString(), "05_03_2024_14_07_09");
  EXPECT_EQ(CustomUtils::DateTimeUTCCurrentFromNetwork(), utc);

  // With five numbers the first is the day of the month; with four, as below, the day stays and
  // the numbers start at the hour. Both keep the kind of the date they get.
  const engine::DateTime moved = CustomUtils::ChangeTimeInDate(local, 28, 1, 2, 3, 4);
  EXPECT_EQ(moved, engine::DateTime(2024, 3, 28, 1, 2, 3, 4, engine::DateTimeKind::Local));
  EXPECT_EQ(moved.Kind(), engine::DateTimeKind::Local);
  const engine::DateTime sameDay = CustomUtils::ChangeTimeInDate(utc, 23, 59, 58, 999);
  EXPECT_EQ(sameDay, engine::DateTime(2024, 3, 5, 23, 59, 58, 999, engine::DateTimeKind::Utc));
  EXPECT_EQ(sameDay.Kind(), engine::DateTimeKind::Utc);
}

TEST(CustomUtils, RoundingWithHalvesToEven) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct IntCase {
    float value;
    int expected;
  };
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Values outside the int range end
  // at INT_MAX or INT_MIN, and NaN becomes 0.
  const IntCase toInt[] = {{2.5f, 2},  {3.5f, 4},      {-2.5f, -2},     {-3.5f, -4},     {2.6f, 3},
                           {-2.6f, -3}, {0.5f, 0},     {7.0f, 7},       {-0.4f, 0},      {1e10f, INT_MAX},
                           {-1e10f, INT_MIN}, {inf, INT_MAX}, {nan, 0}};
  for (const IntCase& c : toInt) EXPECT_EQ(CustomUtils::RoundToInt(c.value), c.expected) << c.value;

  struct FloatCase {
    float value;
    float expected;
  };
  const FloatCase whole[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {1.49f, 1}, {8.0f, 8}, {-0.5f, -0.0f}};
  for (const FloatCase& c : whole) EXPECT_EQ(CustomUtils::Round(c.value), c.expected) << c.value;

  // 0.125 and 0.375 are exact in binary, so these are true halves: 12.5 hundredths go to 12 and
  // 37.5 go to 38.
  EXPECT_EQ(CustomUtils::Round(0.125f, 2), 0.12f);
  EXPECT_EQ(CustomUtils::Round(0.375f, 2), 0.38f);
  EXPECT_EQ(CustomUtils::Round(12.5f, 0), 12.0f);

  using R = CustomUtils::ROUNDING;
  struct MultipleCase {
    int value, step;
    R rounding;
    int expected;
  };
  // The quotient is rounded and multiplied back: 25 / 10 = 2.5 goes to 2 and gives 20, while 35 /
  // 10 = 3.5 goes to 4 and gives 40. UP and DOWN follow the number line, not the distance from
  // zero, so -21 goes up to -20 and down to -30.
  const MultipleCase multiples[] = {
      {25, 10, R::CLOSEST, 20}, {35, 10, R::CLOSEST, 40}, {21, 10, R::UP, 30},     {29, 10, R::DOWN, 20},
      {26, 10, R::CLOSEST, 30}, {-25, 10, R::CLOSEST, -20}, {-21, 10, R::UP, -20}, {-21, 10, R::DOWN, -30},
      {7, 0, R::CLOSEST, 0},  // no multiple of nothing: NaN converts to 0, not an undefined cast
  };
  for (const MultipleCase& c : multiples)
    EXPECT_EQ(CustomUtils::ToNearestMultiple(c.value, c.step, c.rounding), c.expected)
        << c.value << " step " << c.step << " rounding " << static_cast<int>(c.rounding);
  // The float form follows the same steps: 0.75 / 0.5 = 1.5 goes to 2 and gives 1.0, and 0.3 /
  // 0.25 = 1.2 goes up to 2 and gives 0.5.
  EXPECT_EQ(CustomUtils::ToNearestMultiple(0.75f, 0.5f, R::CLOSEST), 1.0f);
  EXPECT_EQ(CustomUtils::ToNearestMultiple(0.25f, 0.5f, R::CLOSEST), 0.0f);
  EXPECT_EQ(CustomUtils::ToNearestMultiple(0.3f, 0.25f, R::UP), 0.5f);

  struct ParityCase {
    int value;
    bool odd, even;
  };
  const ParityCase parity[] = {{3, true, false}, {-3, false, false}, {-4, false, true}, {0, false, true}};
  for (const ParityCase& c : parity) {
    EXPECT_EQ(CustomUtils::IsOdd(c.value), c.odd) << c.value;
    EXPECT_EQ(CustomUtils::IsEven(c.value), c.even) << c.value;
  }
}

TEST(CustomUtils, OnlineStateFollowsTheReachabilityVerifier) {
  engine::Runtime rt;
  engine::LogCapture log;
  // Without a verifier both questions answer false, so "not online" must not be read as "offline";
  // each question logs its own warning.
  EXPECT_FALSE(CustomUtils::IsOnline());  // no verifier in the scene
  EXPECT_FALSE(CustomUtils::isOfflineOnly());
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No NetworkReachabilityVerifier found in the scene!"));

  auto& verifier = rt.CreateObject("Reachability").AddComponent<platform::NetworkReachabilityVerifier>();
  verifier.SetStatus(platform::NetworkStatus::Mismatch);
  log.Clear();
  EXPECT_FALSE(CustomUtils::IsOnline());  // mismatch is where the memory starts: nothing logged
  EXPECT_EQ(log.Count(LogLevel::Info), 0);

  verifier.SetStatus(platform::NetworkStatus::Verified);
  EXPECT_TRUE(CustomUtils::IsOnline());
  // The second question finds the state it remembered and logs nothing, so Verified appears only
  // once in the list below.
  EXPECT_TRUE(CustomUtils::IsOnline());
  verifier.SetStatus(platform::NetworkStatus::Offline);
  // Had this call stored the state, the next IsOnline would see no change and the Offline line
  // would be missing.
  EXPECT_TRUE(CustomUtils::isOfflineOnly());  // asks without remembering
  EXPECT_FALSE(CustomUtils::IsOnline());
  EXPECT_EQ(log.Texts(LogLevel::Info),
            (std::vector<std::string>{"Online Status Changed:Verified", "Online Status Changed:Offline"}));
  EXPECT_EQ(CustomUtils::State().lastOnlineState, platform::NetworkStatus::Offline);
}

TEST(CustomUtils, TheOnlineStateSeenEndsWithItsRuntime) {
  {
    // The inner block ends this runtime before the second begins. A remembered Verified that
    // outlived it would match the new state, and no change would be logged.
    engine::Runtime first;
    first.CreateObject("Reachability").AddComponent<platform::NetworkReachabilityVerifier>().SetStatus(
        platform::NetworkStatus::Verified);
    EXPECT_TRUE(CustomUtils::IsOnline());
  }
  engine::Runtime second;
  engine::LogCapture log;
  auto& verifier = second.CreateObject("Reachability").AddComponent<platform::NetworkReachabilityVerifier>();
  verifier.SetStatus(platform::NetworkStatus::Verified);
  EXPECT_TRUE(CustomUtils::IsOnline());  // a change for this runtime, whatever the first one saw
  EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"Online Status Changed:Verified"}));
}

TEST(CustomUtils, ScreenFadeShortcutsRunOnRealTime) {
  engine::Runtime rt;
  engine::LogCapture log;
  CustomUtils::ScreenFadeOutToBlack(1.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Screen FADE_OUT: From Transparent to Black"));
  rt.SetTimeScale(0.0f);  // paused: the fade still plays
  // 30 frames of 0.02 s are 0.6 s of a 1 s fade, so the alpha lies strictly between its ends; 25
  // more bring it to 1.1 s and full black.
  rt.StepFrames(30, 0.02f);
  EXPECT_GT(game::ScreenFade::CurrentAlpha(), 0.0f);
  EXPECT_LT(game::ScreenFade::CurrentAlpha(), 1.0f);
  rt.StepFrames(25, 0.02f);
  EXPECT_EQ(game::ScreenFade::CurrentColor(), engine::Color::black());

  CustomUtils::ScreenFadeInToTransparent(0.5f);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Screen FADE_IN: From Black to Transparent"));
  rt.StepFrames(30, 0.02f);
  EXPECT_EQ(game::ScreenFade::CurrentAlpha(), 0.0f);

  // From black whatever the current alpha: the first frame draws full black.
  CustomUtils::ScreenFadeInFromBlackToTransparent(1.0f);
  // The last fade ended at alpha 0, so a value above 0.9 after one frame shows that this fade
  // starts from black and not from the current alpha.
  rt.Step(0.02f);
  EXPECT_GT(game::ScreenFade::CurrentAlpha(), 0.9f);
  // 60 frames are 1.2 s, past the end of the 1 s fade, so the alpha is exactly 0.
  rt.StepFrames(60, 0.02f);
  EXPECT_EQ(game::ScreenFade::CurrentAlpha(), 0.0f);
  EXPECT_NE(rt.FindByName("Screen Fade"), nullptr);
}

}  // namespace
