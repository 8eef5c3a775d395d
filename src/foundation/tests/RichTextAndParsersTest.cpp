// Rich-text tags, line-break trimming and the culture-tolerant number parsers with their messages.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/services/Culture.h"
#include "foundation/CustomTextUtils.h"

namespace {

using game::CustomTextUtils;

// Blank texts come back exactly as given, so no empty tags reach the screen. Other texts keep
// their outer spaces, as " a " does inside its size tag. In the combined styles the size tag
// encloses the colour tag.
TEST(RichText, TagsWrapNonBlankTextsOnly) {
  EXPECT_EQ(CustomTextUtils::Color("   ", "AB4949FF"), "   ");
  EXPECT_EQ(CustomTextUtils::Red(""), "");
  EXPECT_EQ(CustomTextUtils::Red("Fire"), "<color=#AB4949FF>Fire</color>");
  EXPECT_EQ(CustomTextUtils::NormalRed("word"), "<size=30><color=#AB4949FF>word</color></size>");
  EXPECT_EQ(CustomTextUtils::SmallGrey("x"), "<size=25><color=#666666>x</color></size>");
  EXPECT_EQ(CustomTextUtils::Green(12), "<color=#008000ff>12</color>");
  EXPECT_EQ(CustomTextUtils::VeryBig(" a "), "<size=50> a </size>");
  EXPECT_EQ(CustomTextUtils::VerySmall("\t"), "\t");
  // The red tag is found although it sits inside a size tag, so the search is not limited to the
  // start of the text.
  EXPECT_TRUE(CustomTextUtils::ContainsRed(CustomTextUtils::NormalRed("x")));
  EXPECT_FALSE(CustomTextUtils::ContainsRed(CustomTextUtils::NormalBlue("x")));
  EXPECT_FALSE(CustomTextUtils::ContainsRed("  "));
}

// A number is formatted by the culture in force at the time of the call: 1.5 gets a comma under
// de-DE, and a point again once the runtime that held this culture is gone.
TEST(RichText, ValuesUseTheCurrentCulture) {
  {
    engine::Runtime rt;  // the culture it sets ends with it
    engine::Culture::SetCurrent(engine::Culture::Get("de-DE"));
    EXPECT_EQ(CustomTextUtils::White(1.5f), "<color=#8E8E8EFF>1,5</color>");
  }
  EXPECT_EQ(CustomTextUtils::White(1.5f), "<color=#8E8E8EFF>1.5</color>");
}

// Gold reads the same on every screen and in every culture: digits only, a minus when owed.
TEST(GoldText, WholeDigitsInEveryCulture) {
  // The last amount does not fit in 32 bits, and the seven-digit one would show a group separator
  // if the culture's number format were used.
  const struct {
    std::int64_t gold;
    const char* text;
  } cases[] = {{0, "0"}, {7, "7"}, {1234567, "1234567"}, {-250, "-250"}, {9000000000LL, "9000000000"}};
  for (const char* culture : {"en-US", "de-DE"}) {
    engine::Runtime rt;
    engine::Culture::SetCurrent(engine::Culture::Get(culture));
    for (const auto& c : cases) EXPECT_EQ(CustomTextUtils::GoldText(c.gold), c.text) << culture << " " << c.gold;
  }
}

TEST(RichText, ColourChannelsAreClampedAndRoundedToBytes) {
  EXPECT_EQ(CustomTextUtils::ColorToHexWithoutHash(engine::Color(1, 0, 0, 1)), "FF0000FF");
  // Each channel is clamped to 0..1 and then scaled to a byte: 2 becomes FF, -1 becomes 00, 0.5
  // gives 127.5 and rounds up to 128, which is 80 in hex, and 0.2 gives 51, which is 33.
  EXPECT_EQ(CustomTextUtils::ColorToHexWithoutHash(engine::Color(2, -1, 0.5f, 0.2f)), "FF008033");
  EXPECT_EQ(CustomTextUtils::Color("x", engine::Color(0, 0, 1, 1)), "<color=#0000FFFF>x</color>");
}

// A trimming call removes at most one line break from each side it handles, so a second one stays.
TEST(RichText, LineBreakTrimming) {
  EXPECT_EQ(CustomTextUtils::RemoveLeadingNewLine("\n\na"), "\na");
  EXPECT_EQ(CustomTextUtils::RemoveTrailingNewLine("a\n\n"), "a\n");
  EXPECT_EQ(CustomTextUtils::TrimNewLine("\na\n"), "a");
  EXPECT_EQ(CustomTextUtils::TrimNewLine(""), "");
  std::string sb;
  // An empty text counts as needing a break. A text that already ends in one is left alone, so
  // repeated calls do not add blank lines.
  CustomTextUtils::AppendNewLineIfNeeded(sb);
  EXPECT_EQ(sb, "\n");
  CustomTextUtils::AppendNewLineIfNeeded(sb);
  EXPECT_EQ(sb, "\n");
  sb += "x";
  CustomTextUtils::AppendNewLineIfNeeded(sb);
  EXPECT_EQ(sb, "\nx\n");
}

// Returns the message of the FormatException, or "(parsed)", which equals none of the expected
// messages and so makes an unexpected success visible. Exceptions of other types pass through.
template <class F>
std::string FailureOf(F&& parse) {
  try {
    parse();
  } catch (const engine::FormatException& e) {
    return e.what();
  }
  return "(parsed)";
}

// Characters other than digits, marks and the minus are dropped, so "1e3" is 13 and not 1000. When
// both marks occur, the later one is the decimal mark: "1.234,5" and "1,234.5" are both 1234.5. A
// minus at the end counts as a sign.
TEST(NumberParsing, FloatsWrittenInAnyCulture) {
  const std::pair<const char*, float> ok[] = {
      {"1,5", 1.5f},     {"1.5", 1.5f},      {"1.234,5", 1234.5f}, {"1,234.5", 1234.5f}, {"1e3", 13.0f},
      {"-2,25", -2.25f}, {"3-", -3.0f},      {" 7 ", 7.0f},        {"12 %", 12.0f},      {",5", 0.5f},
      {"0.1", 0.1f},     {"1 000,75", 1000.75f},
  };
  for (auto [text, value] : ok) EXPECT_EQ(CustomTextUtils::ParseStringToFloat(text), value) << text;

  // The "parse2" wording belongs to texts of which nothing is left after the dropping, such as
  // "abc". A lone "-" survives that step and fails later with the other message. Messages quote
  // the text as it was passed in.
  const std::pair<const char*, const char*> failures[] = {
      {"", "Cannot parse an empty or null value to float. value: ''"},
      {"abc", "Cannot parse2 an empty or null value to float. value: 'abc'"},
      {"1,234,567", "Cannot parse value to float: '1,234,567'"},
      {"--1", "Cannot parse value to float: '--1'"},
      {"-", "Cannot parse value to float: '-'"},
      {"1.2.3", "Cannot parse value to float: '1.2.3'"},
  };
  // The capture text = text makes a copy because a structured binding cannot be captured directly
  // by a lambda before C++20.
  for (auto [text, message] : failures)
    EXPECT_EQ(FailureOf([&, text = text] { CustomTextUtils::ParseStringToFloat(text); }), message) << text;
}

// Points and commas are removed, not read as decimal marks, so "12.5" becomes 125 and not 12.
TEST(NumberParsing, WholeNumbersDropMarksAndSeparators) {
  const std::pair<const char*, std::int32_t> ints[] = {
      {"1 000", 1000}, {"12.5", 125}, {"5-", -5}, {"-42", -42}, {"1,234,567", 1234567}, {"x7y", 7}, {"2147483647", 2147483647},
  };
  for (auto [text, value] : ints) EXPECT_EQ(CustomTextUtils::ParseStringToInt(text), value) << text;
  EXPECT_EQ(CustomTextUtils::ParseStringToLong("9 223 372 036 854 775 807"), INT64_MAX);
  EXPECT_EQ(CustomTextUtils::ParseStringToLong("-5000000000"), -5000000000LL);

  // One above the largest 32-bit value is reported as a failure and does not wrap round. A tab
  // between digits also fails, whereas a space is dropped.
  const std::pair<const char*, const char*> intFailures[] = {
      {"", "Cannot parse an empty or null value to int. value: ''"},
      {"abc", "Cannot parse2 an empty or null value to int. value: 'abc'"},
      {"--5", "Cannot parse value to int: '--5'"},
      {"-5-", "Cannot parse value to int: '-5-'"},
      {"2147483648", "Cannot parse value to int: '2147483648'"},
      {"1\t000", "Cannot parse value to int: '1\t000'"},
  };
  for (auto [text, message] : intFailures)
    EXPECT_EQ(FailureOf([&, text = text] { CustomTextUtils::ParseStringToInt(text); }), message) << text;

  // "--" still holds its minus signs after the clean-up and gets the plain message, while "no
  // digits" is reduced to nothing and gets the "parse2" one.
  const std::pair<const char*, const char*> longFailures[] = {
      {"", "Cannot parse an empty or null value to long. value: ''"},
      {"--", "Cannot parse value to long: '--'"},
      {"no digits", "Cannot parse2 an empty or null value to long. value: 'no digits'"},
      {"99999999999999999999", "Cannot parse value to long: '99999999999999999999'"},
  };
  for (auto [text, message] : longFailures)
    EXPECT_EQ(FailureOf([&, text = text] { CustomTextUtils::ParseStringToLong(text); }), message) << text;
}

}  // namespace
