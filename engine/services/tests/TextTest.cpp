/*
 * Checks culture-aware formatting, number parsing and string handling, mostly by running tables of
 * inputs and expected texts through the engine's functions. The formatting tests pass each row
 * with its culture to FormatList, and a second set compares custom patterns with standard formats
 * on the same values. The parsing tests pair a success flag with the parsed value, and some feed
 * formatted text back in. Current culture is shared state, so tests that change it do so inside a
 * Runtime scope, whose end restores the defaults that other tests count on. Expected texts are
 * written as UTF-8 bytes, while widths are counted in UTF-16 units.
 */
#include "engine/services/Text.h"

#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <regex>
#include <string>
#include <variant>
#include <vector>

namespace {

using engine::Culture;
using engine::FormatArg;
using engine::FormatException;
using engine::Text;

// The function-local static is built on the first call and lives until the program ends. Test
// tables store its address, so returning a temporary or a per-call object here would leave them
// with dangling pointers.
const Culture& German() {
  static const Culture c = Culture::Get("de-DE");
  return c;
}
const Culture& English() {
  static const Culture c = Culture::Get("en-US");
  return c;
}
const Culture& Turkish() {
  static const Culture c = Culture::Get("tr-TR");
  return c;
}

// One row of the formatting table. The culture is held by pointer and not owned, so it must
// outlive the row; the invariant culture and the static helpers above do.
struct FormatCase {
  const char* format;
  std::vector<FormatArg> args;
  const Culture* culture;
  const char* expected;
};

// Covers the path from placeholder to padded text. In "{0 , -3 :D2}|" the value 5 first becomes
// "05" and is then padded on the right to three units, giving "05 |". Spaces are accepted after
// the index and around the width, but not before the index, which the malformed cases reject.
TEST(CompositeFormat, PlaceholdersAlignmentEscapesAndNumberFormats) {
  const Culture* inv = &Culture::Invariant();
  // Argument types matter as much as values. -1 as an int gives eight hex digits and as int64
  // sixteen, and 0.35f under F1 gives 0.3 because its stored value is below the half. A trailing
  // comma in a custom pattern divides by a thousand: 1234567 under "0," becomes 1234.567 and
  // rounds to 1235. With three sections the second takes negatives without their sign, so -5 gives
  // "(5)", and the third takes zero.
  const FormatCase cases[] = {
      {"{0} of {1,5:F2}", {3, 2.5}, inv, "3 of  2.50"},
      {"[{0,-4}|{1,4}]", {"ab", "cd"}, inv, "[ab  |  cd]"},
      {"[{0,3}]", {"\xC3\xA9"}, inv, "[  \xC3\xA9]"},                      // width counts UTF-16 units
      {"[{0,3}]", {"\xF0\x9F\x98\x80"}, inv, "[ \xF0\x9F\x98\x80]"},       // a pair counts two
      {"[{0,2}]", {"long"}, inv, "[long]"},
      {"{{{0}}} {{}}", {7}, inv, "{7} {}"},
      {"{1}{0}{1}", {"a", "b"}, inv, "bab"},
      {"{0 , -3 :D2}|", {5}, inv, "05 |"},
      {"{0:D2}:{1:D2}:{2:D2}", {5, 17, 123}, inv, "05:17:123"},
      {"{0:D3}", {-5}, inv, "-005"},
      {"{0:F1} {1:F1} {2:F1}", {0.25, 0.35f, -0.05}, inv, "0.3 0.3 -0.1"},  // 0.35f is just below .35
      {"{0:F0} {1:F0} {2:F0}", {0.5, 1.5, 2.5}, inv, "1 2 3"},               // halves away from zero
      {"{0:F2}", {-0.001}, inv, "-0.00"},
      {"{0:F2} {1:F3}", {0.1f, 7}, inv, "0.10 7.000"},
      {"{0:0.00} {1:0.00}", {1.005, 2.5f}, inv, "1.01 2.50"},  // custom: 1.005 seen at 15 digits
      {"{0:0.00}", {-0.001}, inv, "0.00"},                      // custom formats drop the sign of zero
      {"{0:0.0} {1:0.#}", {4.56f, 3.0}, inv, "4.6 3"},
      {"{0:0.##} {1:0.##} {2:0.##}", {1.5, 2.0, 0.125}, inv, "1.5 2 0.13"},
      {"{0:00} {1:00} {2:000}", {7, 123, -4}, inv, "07 123 -004"},
      {"{0:#,##0} {1:#,##0}", {1234567, -1234}, inv, "1,234,567 -1,234"},
      {"{0:#,##0.0}", {1234567.25}, &German(), "1.234.567,3"},
      {"{0:N0} {1:N2}", {1234567, -1234.5}, inv, "1,234,567 -1,234.50"},
      {"{0:N0}", {1234567}, &German(), "1.234.567"},
      {"{0:P0} {1:P1}", {0.5, 0.1234}, &English(), "50% 12.3%"},
      {"{0:P0}", {0.5f}, inv, "50 %"},
      {"{0:P0}", {0.5}, &Turkish(), "%50"},
      {"{0:0%}", {0.25}, inv, "25%"},
      {"{0:0,}", {1234567}, inv, "1235"},
      {"{0:0;(0);zero}", {-5}, inv, "(5)"},
      {"{0:0;(0);zero}", {0}, inv, "zero"},
      {"{0:'#'0}", {5}, inv, "#5"},
      {"{0:abc}|{1:.00}", {5, 1.5}, inv, "abc|1.50"},
      {"{0}", {true}, inv, "True"},
      {"{0}|{1}", {false, 'x'}, inv, "False|x"},
      {"{0} {1} {2} {3}", {0.1f, 1e-7f, 3.4028235e38f, -0.0f}, inv, "0.1 1E-07 3.4028235E+38 -0"},
      {"{0} {1}", {0.1, 1e15}, inv, "0.1 1E+15"},
      {"{0} {1}", {1.0f / 3.0f, 123456789.0f}, inv, "0.33333334 123456790"},
      {"{0}", {2.5f}, &German(), "2,5"},
      {"{0:F2}", {2.5f}, &German(), "2,50"},
      {"{0} {1}", {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::uint64_t>::max()}, inv,
       "-9223372036854775808 18446744073709551615"},
      {"{0:X} {1:x4} {2:X}", {255, 10, -1}, inv, "FF 000a FFFFFFFF"},
      {"{0:X}", {std::int64_t{-1}}, inv, "FFFFFFFFFFFFFFFF"},
      {"{0:E2} {1:e0}", {12345.678, 0.0}, inv, "1.23E+004 0e+000"},
      {"{0:G3} {1:G3} {2:G}", {12345.678, 0.000012345, 12345}, inv, "1.23E+04 1.23E-05 12345"},
      {"{0:R}", {0.3f}, inv, "0.3"},
      {"{0:F2}", {"text"}, inv, "text"},
      {"{0} {1} {2}", {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<double>::infinity()},
       inv, "NaN Infinity -Infinity"},
      {"no placeholders", {}, inv, "no placeholders"},
  };
  for (const FormatCase& c : cases) {
    // The format text is added to the failure output because every row fails on this same line,
    // and EXPECT rather than ASSERT lets the remaining rows run.
    EXPECT_EQ(engine::FormatList(*c.culture, c.format, c.args), c.expected) << c.format;
  }
}

// Custom patterns round a float to 7 significant digits and a double to 15 before the pattern
// rounds; each case here lies where that differs from rounding the stored binary value.
TEST(CompositeFormat, CustomPatternsRoundFloatsAtSevenAndDoublesAtFifteenDigits) {
  // The variant keeps float and double apart, since the type decides the digit limit. 1234567.891f
  // gives 1,234,568.00 under "#,##0.00", while the double 1234567.891 gives 1,234,567.89.
  struct CustomCase {
    std::variant<float, double> value;
    const char* pattern;
    const char* expected;
  };
  // The pattern rounds the 7- or 15-digit value once, not digit by digit. 0.45f becomes 0.45,
  // which gives 0.5 with one decimal but 0 with none; going through 0.5 would wrongly give 1.
  // Percent scaling comes before the pattern's rounding too: 0.0045f is 0.0045 at seven digits,
  // scales to 0.45 and shows as 0.5%.
  const CustomCase cases[] = {
      {1.005f, "0.00", "1.01"},  // stored 1.00499999523...
      {1.005f, "0.0", "1.0"},
      {1.005f, "0", "1"},
      {0.35f, "0.0", "0.4"},  // stored 0.34999999403...
      {0.35f, "0.00", "0.35"},
      {0.45f, "0.0", "0.5"},
      {0.45f, "0", "0"},
      {9.995f, "0.00", "10.00"},  // the carry crosses a power of ten
      {2.675, "0.00", "2.68"},    // stored 2.67499999999999982...
      {1.005, "0.00", "1.01"},
      {0.15, "0.0", "0.2"},
      {1234567.891f, "0.00", "1234568.00"},  // stored 1234567.875
      {1234567.891f, "0.0", "1234568.0"},
      {1234567.891f, "0", "1234568"},
      {1234567.891f, "#,##0.00", "1,234,568.00"},
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {123456789.0f, "0", "123456800"},  // stored 123456792
      {12345678901234567.0, "0", "12345678901234600"},
      {1.0f / 3.0f, "0.0000000000", "0.3333333000"},
      {1.0 / 3.0, "0.000000000000000000", "0.333333333333333000"},
      {0.0045f, "0.0%", "0.5%"},
      // just under a half: the largest values below 0.5 reach it at 7 or 15 digits, others stay under
      {0.49999997f, "0", "1"},
      {0.49999999999999994, "0", "1"},
      {0.499999f, "0", "0"},
      {0.499999f, "0.000000", "0.499999"},
      {0.4999999999999, "0", "0"},
      // negative values round the magnitude; a sign shows only when something non-zero remains
      {-1.005f, "0.00", "-1.01"},
      {-0.35f, "0.0", "-0.4"},
      {-0.35f, "0.0;(0.0)", "(0.4)"},
      {-2.675, "#,##0.00", "-2.68"},
      {-0.49999997f, "0", "-1"},
      {-0.005f, "0.00", "-0.01"},  // stored -0.00499999988...
      {-0.004f, "0.00", "0.00"},
      {-0.004f, "0.0;(0.0);zero", "zero"},
      // zero and negative zero
      {0.0f, "0.00", "0.00"},
      {-0.0f, "0.00", "0.00"},
      {-0.0, "0", "0"},
      {0.0, "#,##0.00", "0.00"},
      {-0.0f, "0;(0);zero", "zero"},
      // values that need no rounding are unchanged
      {2.5f, "0", "3"},
      {0.125, "0.00", "0.13"},
  };
  for (const CustomCase& c : cases) {
    // The generic lambda is instantiated once for float and once for double, so the value reaches
    // both calls below with its own type. Converting it to double first would select the 15-digit
    // limit for floats and change the results.
    std::visit(
        [&](auto value) {
          EXPECT_EQ(engine::ToStringInvariant(value, c.pattern), c.expected) << c.pattern << " of " << value;
          // The same pattern is wrapped as a placeholder, "0.00" becoming "{0:0.00}", so that
          // direct conversion and composite formatting must agree. This works because no pattern
          // in the table contains a brace.
          const std::string composite = std::string("{0:") + c.pattern + "}";
          const std::vector<FormatArg> args = {value};
          EXPECT_EQ(engine::FormatList(Culture::Invariant(), composite, args), c.expected) << composite;
        },
        c.value);
  }
  // The culture changes only the separators, not the rounding: the float is still cut to seven
  // digits, 1234568, before grouping.
  EXPECT_EQ(engine::Format(German(), "{0:#,##0.00}", 1234567.891f), "1.234.568,00");

  // Standard formats and the default text still read the stored value.
  EXPECT_EQ(engine::ToStringInvariant(1.005f, "F2"), "1.00");
  // The counterpart of the custom pattern "0.0", which turns the same float into 0.4. F1 sees the
  // stored 0.34999999403 and rounds down.
  EXPECT_EQ(engine::ToStringInvariant(0.35f, "F1"), "0.3");
  EXPECT_EQ(engine::ToStringInvariant(2.675, "F2"), "2.67");
  // The stored value is 1234567.875, an exact half at two decimals, so F2 rounds it away from zero
  // to .88.
  EXPECT_EQ(engine::ToStringInvariant(1234567.891f, "F2"), "1234567.88");
  // R writes just enough digits to identify the float. Neighbouring floats are 0.125 apart at this
  // size, so one decimal is enough.
  EXPECT_EQ(engine::ToStringInvariant(1234567.891f, "R"), "1234567.9");
  EXPECT_EQ(engine::ToStringInvariant(1234567.891f), "1234567.9");
}

// The single argument is a double, which makes some rows fail on type or index rather than on
// syntax: "{1}" has no argument to take, and "{0:D2}", valid for integers, is refused for 1.5.
TEST(CompositeFormat, MalformedTextsAndMissingArgumentsRaise) {
  const char* bad[] = {"{1}",   "{0",     "{a}",      "}",     "x } y", "{0,}",   "{0:F2", "{ 0}", "{-1}",
                       "{0:{}", "{0,-}",  "{0 x}",    "{",     "{0,5",  "{0:D2}", "{0:C}", "{0:Q}", "{0:0.0E+0}", "{0:F1001}"};
  const std::vector<FormatArg> args = {1.5};
  for (const char* format : bad) {
    EXPECT_THROW(engine::FormatList(Culture::Invariant(), format, args), FormatException) << format;
  }
  // A try block is used instead of EXPECT_THROW so that the message can be read: it has to name
  // the placeholder that lacks an argument. ADD_FAILURE is reached only if nothing was thrown.
  try {
    engine::Format("{0} and {1}", 1);
    ADD_FAILURE();
  } catch (const FormatException& e) {
    EXPECT_NE(std::string(e.what()).find("{1}"), std::string::npos) << e.what();
  }
}

// Calls without a culture argument follow the current culture, while an explicit culture or the
// Invariant form ignores it. The first and last checks bracket the runtime and show the German
// setting does not leak out of it.
TEST(CompositeFormat, VariadicFormUsesTheCurrentCulture) {
  EXPECT_EQ(engine::Format("{0}/{1}", 1.5f, std::string("x")), "1.5/x");
  {
    engine::Runtime rt;  // the culture it sets ends with it
    Culture::SetCurrent(German());
    EXPECT_EQ(engine::Format("{0}", 1.5f), "1,5");
    EXPECT_EQ(engine::Format(Culture::Invariant(), "{0}", 1.5f), "1.5");
    EXPECT_EQ(engine::ToString(1234.5, "N1"), "1.234,5");
    EXPECT_EQ(engine::ToStringInvariant(1234.5, "N1"), "1,234.5");
  }
  EXPECT_EQ(engine::Format("{0}", 1.5f), "1.5");

  // A type of the caller's own can be an argument when it has a const ToString returning a string.
  // Its ToString calls Format itself, so formatting must also work when nested in the preparation
  // of another call.
  struct Point {
    int x, y;
    std::string ToString() const { return engine::Format("({0}, {1})", x, y); }
  };
  EXPECT_EQ(engine::Format("at {0}", Point{2, -3}), "at (2, -3)");
}

// The opening checks expect untouched defaults, so this test depends on no earlier test leaving a
// culture or system language set outside a runtime.
TEST(Culture, DeviceDefaultsCanBeChangedAndEndWithTheRuntime) {
  EXPECT_EQ(Culture::Current().Name(), "en-US");
  EXPECT_EQ(Culture::CurrentUI().Name(), "en-US");
  EXPECT_EQ(Culture::SystemLanguage(), "English");
  EXPECT_TRUE(Culture::Invariant().IsInvariant());
  EXPECT_EQ(Culture::Invariant().Name(), "");

  // Taken before the runtime starts, so the later check can tell whether SetCurrent switches to
  // another culture object or overwrites the one this reference names.
  const Culture& before = Culture::Current();
  {
    engine::Runtime rt;
    Culture::SetCurrent(Culture::Get("fr-FR"));
    Culture::SetCurrentUI(German());
    Culture::SetSystemLanguage("German");
    EXPECT_EQ(Culture::Current().Name(), "fr-FR");
    EXPECT_EQ(before.Name(), "en-US");  // earlier references stay valid and unchanged
    EXPECT_EQ(Culture::CurrentUI().Name(), "de-DE");
    EXPECT_EQ(Culture::SystemLanguage(), "German");
  }
  EXPECT_EQ(Culture::Current().Name(), "en-US");
  EXPECT_EQ(Culture::SystemLanguage(), "English");

  // Lookup ignores case and takes an underscore for the hyphen, yet the culture found reports its
  // canonical name. A language without a region, such as "pl", is a culture of its own. For an
  // unknown name Find returns an empty optional, whereas Get throws.
  EXPECT_EQ(Culture::Find("DE_de")->Name(), "de-DE");
  EXPECT_EQ(Culture::Find("pl")->Name(), "pl");
  EXPECT_EQ(Culture::Find("pl")->DecimalSeparator(), ",");
  EXPECT_FALSE(Culture::Find("xx-YY").has_value());
  EXPECT_THROW(Culture::Get("nope"), std::invalid_argument);
}

// The style decides which decorations are allowed, and the result must still be a whole number
// within 32 bits. "12.00" passes under Number because its fraction is zero, "12.5" does not, and
// "1e3" passes under Float as 1000. Values one past either limit fail instead of wrapping.
TEST(NumberParse, IntegersByStyle) {
  using engine::NumberStyles;
  const struct {
    const char* text;
    NumberStyles styles;
    bool ok;
    std::int32_t value;
  } cases[] = {
      {" 42 ", NumberStyles::Integer, true, 42},
      {"+5", NumberStyles::Integer, true, 5},
      {"-2147483648", NumberStyles::Integer, true, std::numeric_limits<std::int32_t>::min()},
      {"2147483647", NumberStyles::Integer, true, std::numeric_limits<std::int32_t>::max()},
      {"2147483648", NumberStyles::Integer, false, 0},
      {"-2147483649", NumberStyles::Integer, false, 0},
      {"99999999999999999999999", NumberStyles::Integer, false, 0},
      {"1,000", NumberStyles::Integer, false, 0},
      {"1,000", NumberStyles::Number, true, 1000},
      {"12.00", NumberStyles::Number, true, 12},
      {"12.5", NumberStyles::Number, false, 0},
      {"5-", NumberStyles::Number, true, -5},
      {"5-", NumberStyles::Integer, false, 0},
      {"(5)", NumberStyles::Any, true, -5},
      {"1e3", NumberStyles::Float, true, 1000},
      {"", NumberStyles::Integer, false, 0},
      {"   ", NumberStyles::Integer, false, 0},
      {"--5", NumberStyles::Integer, false, 0},
      {"- 5", NumberStyles::Integer, false, 0},
      {"5 5", NumberStyles::Integer, false, 0},
      {"0x10", NumberStyles::Integer, false, 0},
      {"007", NumberStyles::Integer, true, 7},
  };
  for (const auto& c : cases) {
    // No row expects -99, so a parse that reports success without writing its result is caught. On
    // failure the value is not compared, so these rows set no rule for what it then holds.
    std::int32_t value = -99;
    EXPECT_EQ(engine::TryParseInt32(c.text, value, c.styles, Culture::Invariant()), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  std::int64_t big = 0;
  // The minimum's magnitude is one more than the largest int64, so a parser that reads the digits
  // as a positive int64 and negates afterwards would fail here. The same digits without the sign
  // must be refused.
  EXPECT_TRUE(engine::TryParseInt64("-9223372036854775808", big));
  EXPECT_EQ(big, std::numeric_limits<std::int64_t>::min());
  EXPECT_FALSE(engine::TryParseInt64("9223372036854775808", big));
}

TEST(NumberParse, FloatsByCulture) {
  const struct {
    const char* text;
    const Culture* culture;
    bool ok;
    float value;
  } cases[] = {
      {"1.5", &Culture::Invariant(), true, 1.5f},
      {" 0.1 ", &Culture::Invariant(), true, 0.1f},
      {"1,234.5", &Culture::Invariant(), true, 1234.5f},
      {"1,5", &German(), true, 1.5f},
      {"1.234,5", &German(), true, 1234.5f},
      {"-1e3", &Culture::Invariant(), true, -1000.0f},
      {"1E-07", &Culture::Invariant(), true, 1e-7f},
      {".5", &Culture::Invariant(), true, 0.5f},
      {"1e39", &Culture::Invariant(), true, std::numeric_limits<float>::infinity()},
      {"1e-60", &Culture::Invariant(), true, 0.0f},
      {"-Infinity", &Culture::Invariant(), true, -std::numeric_limits<float>::infinity()},
      {"abc", &Culture::Invariant(), false, 0.0f},
      {"1.2.3", &Culture::Invariant(), false, 0.0f},
      {"", &Culture::Invariant(), false, 0.0f},
  };
  for (const auto& c : cases) {
    float value = -99.0f;
    // Thousands separators are not part of the Float style, so the flag is added for rows such as
    // "1,234.5".
    EXPECT_EQ(engine::TryParseFloat(c.text, value, engine::NumberStyles::Float | engine::NumberStyles::AllowThousands,
                                    *c.culture),
              c.ok)
        << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  float nan = 0.0f;
  EXPECT_TRUE(engine::TryParseFloat("nan", nan));
  // NaN compares unequal to everything, itself included, so isnan is needed in place of EXPECT_EQ.
  EXPECT_TRUE(std::isnan(nan));
  // The default text of every float parses back to the same float.
  for (float f : {0.1f, 1e-7f, 3.4028235e38f, 1.0f / 3.0f, -2.5e-30f}) {
    float back = 0.0f;
    // ASSERT stops the test at a failed parse, because comparing the untouched zero afterwards
    // would only add a misleading second failure.
    ASSERT_TRUE(engine::TryParseFloat(engine::ToString(f), back));
    EXPECT_EQ(back, f);
  }
  // The flag goes from false to true and back to false, so each successful parse has to write its
  // result to pass. Surrounding spaces and letter case are ignored, but only the words true and
  // false count.
  bool flag = false;
  EXPECT_TRUE(engine::TryParseBool(" true ", flag));
  EXPECT_TRUE(flag);
  EXPECT_TRUE(engine::TryParseBool("FALSE", flag));
  EXPECT_FALSE(flag);
  EXPECT_FALSE(engine::TryParseBool("yes", flag));
}

TEST(Text, TrimmingAndWhiteSpace) {
  // Trimming covers Unicode white space as well as ASCII: the text ends in a no-break space and an
  // ideographic space. The space between x and y stays.
  EXPECT_EQ(Text::Trim(" \t\r\n x y \xC2\xA0\xE3\x80\x80"), "x y");
  EXPECT_EQ(Text::TrimStart("  a  "), "a  ");
  EXPECT_EQ(Text::TrimEnd("  a  "), "  a");
  // The literal is split because a hex escape takes in every hex digit that follows it, and the
  // letter a is one.
  EXPECT_EQ(Text::Trim("\xE2\x80\x8B" "a"), "\xE2\x80\x8B" "a");  // a zero-width space is no white space
  EXPECT_EQ(Text::Trim("--a-b--", "-"), "a-b");
  EXPECT_EQ(Text::Trim("----", "-"), "");
  // The end is cut byte by byte while it is ASCII, decoded from the start once it is not: a broken
  // sequence before ASCII white space, a white space or a letter of several bytes before it.
  const std::pair<std::string, std::string> ends[] = {
      {"a \xE3\x80\x80 \t", "a"},
      {"a \xC2\xA0", "a"},
      {"\xC3\xA9 ", "\xC3\xA9"},
      {"x\xE3\x80", "x\xE3\x80"},
      {"x\xE3\x80 ", "x\xE3\x80"},
      {"x\xE3 \xC2\xA0 ", "x\xE3"},
      {"\xC2\xA0 \xE2\x80\xA8\r\n", ""},
      {" \t ", ""},
      {"", ""},
      {"\xFF", "\xFF"},
  };
  for (const auto& [text, trimmed] : ends) {
    EXPECT_EQ(Text::TrimEnd(text), trimmed) << text;
    // The added leading space makes Trim work on both ends, and the expected text stays the same
    // because none of the results begins with white space.
    EXPECT_EQ(Text::Trim(" " + text), trimmed) << text;
  }
  EXPECT_TRUE(Text::IsNullOrWhiteSpace(""));
  EXPECT_TRUE(Text::IsNullOrWhiteSpace(" \xE2\x80\xA8\t"));
  EXPECT_FALSE(Text::IsNullOrWhiteSpace(" . "));
  // An empty optional plays the part of null and counts as blank.
  EXPECT_TRUE(Text::IsNullOrWhiteSpace(std::optional<std::string>{}));
}

TEST(Text, CasingIsCultureIndependentUnlessAskedForATurkicCulture) {
  const struct {
    const char* text;
    const char* upper;
    const char* lower;
  } cases[] = {
      {"hero", "HERO", "hero"},
      {"Stra\xC3\x9F" "e", "STRA\xC3\x9F" "E", "stra\xC3\x9F" "e"},        // sharp s has no single capital
      {"\xC3\xA9\xC3\xA0\xC3\xBF", "\xC3\x89\xC3\x80\xC5\xB8", "\xC3\xA9\xC3\xA0\xC3\xBF"},  // éàÿ
      {"\xC5\x82\xC3\xB3\xC5\xBC", "\xC5\x81\xC3\x93\xC5\xBB", "\xC5\x82\xC3\xB3\xC5\xBC"},  // łóż
      {"\xC4\xB1i", "II", "ii"},                                            // dotless i upper-cases to I
      {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2",
       "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},                // привет
      {"\xCE\xB1\xCF\x82\xCF\x8E", "\xCE\x91\xCE\xA3\xCE\x8F", "\xCE\xB1\xCF\x83\xCF\x8E"},  // αςώ -> ΑΣΏ, ασώ
      {"\xC8\x99\xC8\x9B", "\xC8\x98\xC8\x9A", "\xC8\x99\xC8\x9B"},         // șț
      {"a1-\xE6\x97\xA5", "A1-\xE6\x97\xA5", "a1-\xE6\x97\xA5"},            // no case: unchanged
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Text::ToUpperInvariant(c.text), c.upper) << c.text;
    EXPECT_EQ(Text::ToLowerInvariant(c.upper), c.lower) << c.upper;
  }
  EXPECT_EQ(Text::ToUpper("istanbul", Turkish()), "\xC4\xB0STANBUL");
  EXPECT_EQ(Text::ToLower("I\xC4\xB0", Turkish()), "\xC4\xB1i");
  EXPECT_EQ(Text::ToUpper("istanbul", German()), "ISTANBUL");
}

// Only the sign of Compare is checked, not its size. UTF-16 order differs from byte order for
// characters beyond U+FFFF: the emoji starts with unit D83D, below FF21, although its first UTF-8
// byte F0 is above EF.
TEST(Text, ComparisonsOrdinalAndIgnoringCase) {
  using engine::StringComparison;
  EXPECT_TRUE(Text::EqualsIgnoreCase("Hero", "hERO"));
  EXPECT_TRUE(Text::EqualsIgnoreCase("\xC3\x89mile", "\xC3\xA9MILE"));
  EXPECT_FALSE(Text::Equals("Hero", "hero"));
  EXPECT_TRUE(Text::Equals("Hero", "hero", StringComparison::InvariantCultureIgnoreCase));
  // Ordinal order goes by code value, so B (0x42) precedes a (0x61). Ignoring case reverses the
  // result in the next line.
  EXPECT_LT(Text::Compare("B", "a"), 0);
  EXPECT_GT(Text::Compare("B", "a", StringComparison::OrdinalIgnoreCase), 0);
  EXPECT_LT(Text::Compare("ab", "abc"), 0);
  EXPECT_EQ(Text::Compare("abc", "abc"), 0);
  // Ordinal order is UTF-16 order: a supplementary character sorts below U+FF21.
  EXPECT_GT(Text::Compare("\xEF\xBC\xA1", "\xF0\x9F\x98\x80"), 0);
  EXPECT_TRUE(Text::StartsWith("Hero_2_12.save", "hero", StringComparison::OrdinalIgnoreCase));
  EXPECT_FALSE(Text::StartsWith("Hero_2_12.save", "hero"));
  EXPECT_TRUE(Text::EndsWith("a.save", ".save"));
  // A suffix longer than the text is simply no match; the length has to be compared before the
  // start offset is subtracted.
  EXPECT_FALSE(Text::EndsWith("save", "a.save"));
  EXPECT_TRUE(Text::EndsWith("A.SAVE", ".save", StringComparison::OrdinalIgnoreCase));
  EXPECT_TRUE(Text::Contains("Invalid Escape Character here", "invalid escape character",
                             StringComparison::OrdinalIgnoreCase));
  // The result is a byte offset into the original text. Dotless i matches i because both have the
  // capital I, so the match covers three bytes although the searched text has two.
  EXPECT_EQ(Text::IndexOf("xx\xC4\xB1Xy", "ix", StringComparison::OrdinalIgnoreCase), 2u);
  EXPECT_EQ(Text::IndexOf("abc", "d", StringComparison::OrdinalIgnoreCase), std::string::npos);
  // An empty search text is found at the start.
  EXPECT_EQ(Text::IndexOf("abc", "", StringComparison::OrdinalIgnoreCase), 0u);
  EXPECT_EQ(Text::LastIndexOf("a_b_c", "_"), 3u);
}

TEST(Text, SplitJoinReplacePad) {
  using engine::SplitOptions;
  // Three separators give four pieces, including the empty one after the last comma.
  EXPECT_EQ(Text::Split("a,,b,", ','), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(Text::Split("a,,b,", ',', SplitOptions::RemoveEmptyEntries), (std::vector<std::string>{"a", "b"}));
  // Pieces are trimmed before empty ones are dropped; in the other order the piece holding a
  // single space would survive as an empty string.
  EXPECT_EQ(Text::Split(" a | |b ", '|', SplitOptions::RemoveEmptyEntries | SplitOptions::TrimEntries),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Text::Split("id|17", "|"), (std::vector<std::string>{"id", "17"}));
  // Empty text still gives one empty piece, so without options the caller gets at least one
  // element.
  EXPECT_EQ(Text::Split("", ','), (std::vector<std::string>{""}));
  const std::vector<std::string> parts = {"x", "y", "z"};
  EXPECT_EQ(Text::Join(",", parts), "x,y,z");
  EXPECT_EQ(Text::Join(" - ", {"a", "b"}), "a - b");
  EXPECT_EQ(Text::Replace("a.b.c", ".", "::"), "a::b::c");
  // Matches are taken from the left without overlapping: the first two letters become b and the
  // third is left over.
  EXPECT_EQ(Text::Replace("aaa", "aa", "b"), "ba");
  // An empty search text would match at every position without moving on, so it is refused with an
  // exception.
  EXPECT_THROW(Text::Replace("a", "", "b"), std::invalid_argument);
  EXPECT_EQ(Text::PadLeft("7", 3, '0'), "007");
  // The two-byte letter counts as one unit of width, so two spaces are added, not one. Text
  // already wider than the target comes back whole.
  EXPECT_EQ(Text::PadRight("\xC3\xA9", 3), "\xC3\xA9  ");
  EXPECT_EQ(Text::PadLeft("long", 2), "long");
}

TEST(Text, RegexReplace) {
  // The optional \n after \r makes a CR LF pair one match, so it turns into one space and not two.
  EXPECT_EQ(Text::RegexReplace("a\r\nb\nc\rd", "\\r\\n?|\\n", " "), "a b c d");
  EXPECT_EQ(Text::RegexReplace("x12y345", "[0-9]+", "<$0>"), "x<12>y<345>");
  // In the replacement, $1 and $2 insert captured groups, $0 the whole match, and $$ a literal
  // dollar sign.
  EXPECT_EQ(Text::RegexReplace("key=value", "(\\w+)=(\\w+)", "$2=$1 $$"), "value=key $");
  // The pattern may match any part of the text; only its $ ties it to the end, so "PlayerData" in
  // front does not prevent a match.
  EXPECT_TRUE(Text::RegexIsMatch("PlayerData_24", "_[0-9]+$"));
  EXPECT_FALSE(Text::RegexIsMatch("PlayerData", "_[0-9]+$"));
  // An invalid pattern surfaces as the standard library's own regex_error, so callers that take
  // patterns from elsewhere must be ready to catch it.
  EXPECT_THROW(Text::RegexReplace("a", "(", ""), std::regex_error);
}

}  // namespace
