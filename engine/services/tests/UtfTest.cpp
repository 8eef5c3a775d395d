#include "engine/services/Utf.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/tests/AtVectorWidth.h"

namespace {

// The conversions as one DecodeUtf8 call per code point, the way the fast paths must answer.
struct Decoded {
  std::u16string utf16;
  std::string sanitized;
  std::size_t codePoints = 0;
  std::size_t validPrefix = 0;
  bool valid = true;
};

Decoded DecodeOneByOne(std::string_view text) {
  Decoded d;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t cp = engine::DecodeUtf8(text, pos);
    if (cp == engine::kReplacementCharacter && text.substr(start, pos - start) != "\xEF\xBF\xBD" && d.valid) {
      d.valid = false;
      d.validPrefix = start;
    }
    engine::AppendUtf16(d.utf16, cp);
    engine::AppendUtf8(d.sanitized, cp);
    ++d.codePoints;
  }
  if (d.valid) d.validPrefix = text.size();
  return d;
}

void ExpectSameAsOneByOne(const std::string& text) {
  const Decoded d = DecodeOneByOne(text);
  EXPECT_EQ(engine::Utf8ToUtf16(text), d.utf16);
  EXPECT_EQ(engine::Utf16Length(text), d.utf16.size());
  EXPECT_EQ(engine::CodePointCount(text), d.codePoints);
  EXPECT_EQ(engine::IsValidUtf8(text), d.valid);
  EXPECT_EQ(engine::ValidUtf8PrefixLength(text), d.validPrefix);
  EXPECT_EQ(engine::SanitizeUtf8(text), d.sanitized);
  std::string inPlace = text;
  engine::MakeValidUtf8(inPlace);
  EXPECT_EQ(inPlace, d.sanitized);
  std::size_t ascii = 0;
  while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
  EXPECT_EQ(engine::AsciiPrefixLength(text), ascii);
}

// Sequences the ASCII fast paths must hand to the decoder intact, wherever they fall.
const struct Piece {
  const char* name;
  std::string bytes;
} kPieces[] = {
    {"two bytes", "\xC3\xA9"},
    {"three bytes", "\xE2\x82\xAC"},
    {"four bytes", "\xF0\x9F\x98\x80"},
    {"replacement char itself", "\xEF\xBF\xBD"},
    {"lone continuation", "\x80"},
    {"overlong two", "\xC0\xAF"},
    {"overlong three", "\xE0\x80\xAF"},
    {"overlong four", "\xF0\x8F\xBF\xBF"},
    {"encoded surrogate", "\xED\xA0\x80"},
    {"above U+10FFFF", "\xF4\x90\x80\x80"},
    {"never a lead", "\xFF"},
    {"truncated three", "\xE2\x82"},
    {"truncated four", "\xF0\x9F\x98"},
};

class UtfAtWidth : public engine::testing::AtVectorWidth {};

// The whole-block checks only: the scalar walk is the one-by-one decoding itself.
class UtfBlockCheckAtWidth : public engine::testing::AtVectorWidth {};

INSTANTIATE_TEST_SUITE_P(Widths, UtfAtWidth, engine::testing::EveryVectorWidth(), engine::testing::VectorWidthParamName);
INSTANTIATE_TEST_SUITE_P(Widths, UtfBlockCheckAtWidth,
                         testing::Values(engine::VectorWidth::Avx2, engine::VectorWidth::Avx512),
                         engine::testing::VectorWidthParamName);

TEST_P(UtfAtWidth, FastPathsMatchDecodingOneByOneAtEveryBlockEdge) {
  // The pieces start at every offset across the 8-, 16- and 64-byte steps and end at, before and
  // after a step's end, or at the very end of the text (the truncated ones then are cut off by it).
  for (const Piece& piece : kPieces) {
    for (std::size_t before = 0; before <= 136; ++before) {
      for (std::size_t after : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 63u, 64u, 65u}) {
        const std::string text = std::string(before, 'a') + piece.bytes + std::string(after, 'b');
        SCOPED_TRACE(std::string(piece.name) + " after " + std::to_string(before) + " bytes, " + std::to_string(after) +
                     " follow");
        ExpectSameAsOneByOne(text);
        ExpectSameAsOneByOne(text + piece.bytes);  // twice, the second right after the ASCII
      }
    }
  }
}

TEST_P(UtfAtWidth, FastPathsMatchDecodingOneByOneOnMixedTexts) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int parts = static_cast<int>(random() % 12);
    for (int p = 0; p < parts; ++p) {
      if (random() % 2) {
        text.append(random() % 40, static_cast<char>(' ' + random() % 95));
      } else {
        text += kPieces[random() % std::size(kPieces)].bytes;
      }
    }
    SCOPED_TRACE(testing::PrintToString(text));
    ExpectSameAsOneByOne(text);
  }
}

// The check of whole blocks (32 or 64 bytes) against the decoder: every pair of bytes, and the
// three- and four-byte sequences of every lead with every second byte and the edge values of the
// later ones, among valid multi-byte characters, across a 16-, 32- and 64-byte edge and at the end
// of the text.
TEST_P(UtfBlockCheckAtWidth, ValidPrefixMatchesDecodingOneByOneForEveryByteSequence) {
  const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2, 0xE0, 0xF0, 0xFF};
  std::vector<std::string> sequences;
  for (int a = 0x80; a < 0x100; ++a)
    for (int b = 0; b < 0x100; ++b) sequences.push_back({static_cast<char>(a), static_cast<char>(b)});
  for (int lead = 0xE0; lead <= 0xF4; ++lead)
    for (int second = 0x80; second < 0xC0; ++second)
      for (unsigned char third : edges) {
        sequences.push_back({static_cast<char>(lead), static_cast<char>(second), static_cast<char>(third)});
        if (lead >= 0xF0)
          for (unsigned char fourth : edges)
            sequences.push_back({static_cast<char>(lead), static_cast<char>(second), static_cast<char>(third),
                                 static_cast<char>(fourth)});
      }
  const std::string before = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" + std::string(21, 'a');  // 30 bytes
  const std::string after = std::string(3, 'b') + "\xE2\x82\xAC" + std::string(60, 'c');
  for (const std::string& sequence : sequences) {
    for (std::size_t shift : {0u, 1u, 2u, 3u}) {
      const std::string text = before.substr(shift) + sequence;
      for (const std::string& whole : {text, text + after, after + text, std::string(34, 'd') + text + after}) {
        const std::size_t expected = DecodeOneByOne(whole).validPrefix;
        if (engine::ValidUtf8PrefixLength(whole) != expected) {
          ADD_FAILURE() << testing::PrintToString(whole) << " expected " << expected;
          return;
        }
      }
    }
  }
}

TEST(Utf, Utf8ToUtf16ReplacesEachIllFormedSubpart) {
  const struct {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"ascii", "Hero", u"Hero"},
      {"two bytes", "\xC3\xA9", u"\u00E9"},
      {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
      {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"empty", "", u""},
      {"nul kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"lone continuation", "\x80" "a", u"\uFFFDa"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"truncated three", "\xE2\x82" "a", u"\uFFFDa"},
      {"truncated at end", "a\xF0\x9F\x98", u"a\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"never a lead", "\xFF\xFE", u"\uFFFD\uFFFD"},
      {"replacement char itself", "\xEF\xBF\xBD", u"\uFFFD"},
      {"largest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::Utf8ToUtf16(c.utf8), c.utf16) << c.name;
    EXPECT_EQ(engine::Utf16Length(c.utf8), c.utf16.size()) << c.name;
    const bool valid = engine::Utf16ToUtf8(c.utf16) == c.utf8;
    EXPECT_EQ(engine::IsValidUtf8(c.utf8), valid) << c.name;
    EXPECT_EQ(engine::SanitizeUtf8(c.utf8), engine::Utf16ToUtf8(c.utf16)) << c.name;
  }
}

TEST(Utf, LoneSurrogatesBecomeReplacementCharactersOnlyInUtf8) {
  const std::u16string units = {u'a', 0xD800, u'b', 0xDC00, 0xD83D, 0xDE00, 0xDBFF};
  EXPECT_EQ(engine::Utf16ToUtf8(units), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xF0\x9F\x98\x80\xEF\xBF\xBD");
  // A reversed pair is two lone surrogates.
  EXPECT_EQ(engine::Utf16ToUtf8(std::u16string{0xDE00, 0xD83D}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf, EveryCodePointRoundTrips) {
  std::u16string all;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    engine::AppendUtf16(all, cp);
  }
  const std::string utf8 = engine::Utf16ToUtf8(all);
  EXPECT_TRUE(engine::IsValidUtf8(utf8));
  EXPECT_EQ(engine::Utf8ToUtf16(utf8), all);
  EXPECT_EQ(engine::Utf16Length(utf8), all.size());
  EXPECT_EQ(engine::CodePointCount(utf8), 0x110000u - 0x800u);
}

// Outside text as a message shows it: nothing a terminal acts on or hides passes as it stands,
// every escape reads back to the bytes it stands for, and a long text is cut with an ellipsis.
TEST(Utf, ShownTextEscapesControlAndInvalidBytesAndCutsLongText) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  };
  const std::string eighty(80, 'a');
  const Case cases[] = {
      {"plain", "tip 18 tip__18", "tip 18 tip__18"},
      {"letters beyond ASCII stay", "Gr\u00fc\u00dfe \u4e16", "Gr\u00fc\u00dfe \u4e16"},
      {"escape and bell", "a\x1B[31mb\x07", "a\\x1B[31mb\\x07"},
      {"tab, line end and DEL", "a\tb\nc\x7F", "a\\x09b\\x0Ac\\x7F"},
      {"a NUL byte", std::string("a\0b", 3), "a\\x00b"},
      {"C1 control", "a\u0085b", "a\\u0085b"},
      {"bidirectional override", "abc\u202Eevil", "abc\\u202Eevil"},
      {"zero-width space and byte-order mark", "a\u200Bb\uFEFF", "a\\u200Bb\\uFEFF"},
      {"invalid bytes", "a\xFF\xC3(b", "a\\xFF\\xC3(b"},
      {"a truncated sequence", "ab\xE2\x82", "ab\\xE2\\x82"},
      {"the replacement character itself stays", "a\uFFFDb", "a\uFFFDb"},
      {"a backslash", "a\\x41", "a\\\\x41"},
      {"eighty characters stay whole", eighty, eighty},
      {"the eighty-first is cut", eighty + "bc", eighty + "\u2026"},
      {"an escape counts as one character", std::string(79, 'a') + "\x01\x02", std::string(79, 'a') + "\\x01\u2026"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::ShownText(c.text), c.shown) << c.name;
}

// A message keeps its own words and cuts each quoted word, and the whole, so that a broken line of
// any length gives a message of bounded length.
TEST(Utf, ShownMessageCutsEachWordAndTheWhole) {
  const std::string word(200, 'x');
  EXPECT_EQ(engine::ShownMessage("unknown skill \"" + word + "\" here"),
            "unknown skill \"" + std::string(79, 'x') + "\u2026 here");
  EXPECT_EQ(engine::ShownMessage("unknown \"\x1B\""), "unknown \"\\x1B\"");
  std::string many;
  for (int i = 0; i < 100; ++i) many += "word ";
  const std::string shown = engine::ShownMessage(many);
  EXPECT_EQ(engine::CodePointCount(shown), engine::kShownMessageCharacters + 1);
  EXPECT_TRUE(shown.ends_with("\u2026"));
  EXPECT_EQ(shown.substr(0, 10), "word word ");
}

}  // namespace

