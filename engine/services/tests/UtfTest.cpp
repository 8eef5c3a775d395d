#include "engine/services/Utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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

}  // namespace
