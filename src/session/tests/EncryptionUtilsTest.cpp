#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <vector>

#include "engine/core/tests/AtVectorWidth.h"
#include "engine/services/Utf.h"
#include "foundation/BuildSettings.h"
#include "foundation/CustomUtils.h"
#include "session/EncryptionUtils.h"
#include "types/GamePrefKey.h"

namespace game {
namespace {

Bytes Seq(std::uint8_t start, std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(start + i);
  return b;
}

EncryptionUtils MakeCipher(int shift = 7919) { return EncryptionUtils(Seq(1, 32), Seq(100, 16), shift); }

TEST(EncryptionUtils, DigitTextIsThreeDigitsPerByteAndParsesBack) {
  Bytes bytes{0, 9, 10, 99, 100, 255};
  std::string text = EncryptionUtils::ByteArrToStringOld(bytes);
  EXPECT_EQ(text, "000009010099100255");
  EXPECT_EQ(EncryptionUtils::StrToByteArrayOld(text), bytes);
}

TEST(EncryptionUtils, DigitParseRefusesMalformedText) {
  EXPECT_EQ(EncryptionUtils::StrToByteArrayOld(std::nullopt), std::nullopt);
  try {
    EncryptionUtils::StrToByteArrayOld(std::string());
    FAIL() << "empty text must raise";
  } catch (const DigitTextError& e) {
    EXPECT_STREQ(e.what(), "Invalid string value in StrToByteArray");
  }
  for (const char* bad : {"1234", "12a", "256", "-01", " 01"})
    EXPECT_THROW(EncryptionUtils::StrToByteArrayOld(std::string(bad)), DigitTextError) << bad;
}

// Three digits per byte written one by one: what the digit text must be.
std::string DigitsOneByOne(const Bytes& bytes) {
  std::string out;
  for (std::uint8_t b : bytes) {
    const std::string digits = std::to_string(b);
    out += std::string(3 - digits.size(), '0') + digits;
  }
  return out;
}

Bytes EveryValueShifted(std::size_t n, std::size_t shift) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 97 + shift);
  return b;
}

std::string DigitError(const std::string& text) {
  try {
    EncryptionUtils::StrToByteArrayOld(text);
  } catch (const DigitTextError& e) {
    return e.what();
  }
  return "no error";
}

constexpr const char* kNotDigit = "Digit text holds a character that is not a digit";
constexpr const char* kAbove255 = "Digit text holds a value above 255";

class DigitTextAtWidth : public engine::testing::AtVectorWidth {};

INSTANTIATE_TEST_SUITE_P(Widths, DigitTextAtWidth, engine::testing::EveryVectorWidth(),
                         engine::testing::VectorWidthParamName);

TEST_P(DigitTextAtWidth, DigitTextOfEveryLengthAndValueRoundTrips) {
  // Lengths around the 32- and 64-byte groups the conversions take at once, and every byte value
  // in every position of a group.
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 140; ++n) lengths.push_back(n);
  for (std::size_t n : {255u, 256u, 257u, 1023u, 1024u, 1025u, 4099u}) lengths.push_back(n);
  for (std::size_t n : lengths) {
    for (std::size_t shift : {0u, 1u, 128u, 255u}) {
      const Bytes bytes = EveryValueShifted(n, shift);
      const std::string text = EncryptionUtils::ByteArrToStringOld(bytes);
      ASSERT_EQ(text, DigitsOneByOne(bytes)) << n << " bytes, shift " << shift;
      if (n > 0) {
        ASSERT_EQ(EncryptionUtils::StrToByteArrayOld(text), bytes) << n << " bytes, shift " << shift;
      }
    }
  }
}

TEST_P(DigitTextAtWidth, DigitParseNamesTheFirstMalformedBlockWhereverItIs) {
  // Texts of 1 to 200 blocks, and long ones; one bad block at the first, a middle and the last
  // block, at the ends of 32- and 64-block groups and in the characters read past a group.
  const struct Bad {
    const char* chars;  // three characters replacing one block
    const char* message;
  } bads[] = {
      {"a00", kNotDigit}, {"0/0", kNotDigit}, {"00:", kNotDigit}, {" 12", kNotDigit}, {"1\xFF" "2", kNotDigit},
      {"256", kAbove255}, {"300", kAbove255}, {"999", kAbove255}, {"-01", kNotDigit},
  };
  for (std::size_t blocks :
       {1u, 2u, 31u, 32u, 33u, 34u, 35u, 63u, 64u, 65u, 66u, 69u, 70u, 71u, 100u, 133u, 134u, 200u, 1000u}) {
    const std::string good = EncryptionUtils::ByteArrToStringOld(EveryValueShifted(blocks, 3));
    std::vector<std::size_t> where = {0, blocks / 2, blocks - 1};
    for (std::size_t edge : {31u, 32u, 33u, 34u, 63u, 64u, 65u, 69u, 70u, 127u, 128u, 129u, 133u, 191u, 192u})
      if (edge < blocks) where.push_back(edge);
    for (std::size_t at : where) {
      for (const Bad& bad : bads) {
        std::string text = good;
        text.replace(at * 3, 3, std::string(bad.chars, 3));
        EXPECT_EQ(DigitError(text), bad.message) << blocks << " blocks, block " << at << ": " << bad.chars;
      }
    }
  }
  // Two bad blocks: the earlier one's error, as the block-by-block reading meets it.
  std::string text = EncryptionUtils::ByteArrToStringOld(EveryValueShifted(200, 9));
  text.replace(10 * 3, 3, "256");
  text.replace(150 * 3, 3, "x00");
  EXPECT_EQ(DigitError(text), kAbove255);
  text.replace(5 * 3, 3, "00x");
  EXPECT_EQ(DigitError(text), kNotDigit);
}

TEST(EncryptionUtils, DigitParseRefusesLengthsThatAreNotWholeBlocks) {
  const std::string good = EncryptionUtils::ByteArrToStringOld(EveryValueShifted(400, 0));
  for (std::size_t length : {1u, 2u, 4u, 5u, 95u, 97u, 98u, 100u, 1199u}) {
    EXPECT_EQ(DigitError(good.substr(0, length)), "Digit text length is not a multiple of three") << length;
  }
  // The length is checked before the characters.
  EXPECT_EQ(DigitError("abcd"), "Digit text length is not a multiple of three");
}

TEST(EncryptionUtils, SaveCipherIsDeterministicAndRoundTrips) {
  EncryptionUtils cipher = MakeCipher();
  EXPECT_EQ(cipher.EncryptToString("hello"), cipher.EncryptToString("hello"));
  EXPECT_EQ(cipher.EncryptToString("").size(), 48u);  // one padded block
  for (const std::string& text : std::initializer_list<std::string>{"", "a", "0123456789abcdef", "{\"playerName\": \"Ærïn 竜\"}", std::string(1000, 'x')}) {
    EXPECT_EQ(cipher.DecryptString(cipher.EncryptToString(text)), text);
    EXPECT_EQ(cipher.Decrypt(cipher.Encrypt(text)), text);
    EXPECT_EQ(cipher.Encrypt(text).size(), 16 * (text.size() / 16 + 1));
  }
}

TEST(EncryptionUtils, DecipheredTextIsMadeValidUtf8LikeGetString) {
  EncryptionUtils cipher = MakeCipher();
  for (const std::string& plain : std::initializer_list<std::string>{
           "ok", "\xFF", std::string(40, 'a') + "\xC0\xAF" + std::string(20, 'b'), "end cut \xF0\x9F\x98",
           "\xED\xA0\x80 surrogate", std::string(1000, 'z') + "\xE2\x82"}) {
    const Bytes enciphered = cipher.Encrypt(plain);
    const std::string expected = EncryptionUtils::GetString(Bytes(plain.begin(), plain.end()));
    EXPECT_EQ(cipher.Decrypt(enciphered), expected);
    EXPECT_EQ(cipher.DecryptString(EncryptionUtils::ByteArrToStringOld(enciphered)), expected);
    EXPECT_EQ(expected, engine::SanitizeUtf8(plain));
  }
}

// Long texts are deciphered a part at a time, each part's plain bytes checked as UTF-8 as they
// come: a character cut by the end of a part, or an ill-formed one there, reads as in one piece.
TEST_P(DigitTextAtWidth, LongTextsDecipherAlikeAcrossTheirParts) {
  EncryptionUtils cipher = MakeCipher();
  constexpr std::size_t part = engine::Aes256Cbc::kPartSize;
  constexpr std::size_t firstPlain = part - 16;  // the plain bytes known after the first part
  const std::string pieces[] = {"\xE2\x82\xAC", "\xF0\x9F\xAA\x93", "\xE2\x82x", "\xFF", "\xC0\xAF", "\xED\xA0\x80"};
  for (std::size_t length : {part - 17, part - 16, part, part + 1, 2 * part + 5, 3 * part - 1}) {
    for (std::size_t at : {firstPlain - 3, firstPlain - 2, firstPlain - 1, firstPlain, part - 1, part, part + 1}) {
      for (const std::string& piece : pieces) {
        if (at + piece.size() > length) continue;
        std::string plain(length, 'a');
        plain.replace(at, piece.size(), piece);
        EXPECT_EQ(cipher.DecryptString(cipher.EncryptToString(plain)), engine::SanitizeUtf8(plain))
            << length << " bytes, piece at " << at;
      }
    }
  }
  // A malformed block in a later part: the first one's error, as the separate parse gives it.
  std::string digits = cipher.EncryptToString(std::string(3 * part, 'q'));
  digits.replace((2 * part + 7) * 3, 3, "x00");
  EXPECT_THROW(cipher.DecryptString(digits), DigitTextError);
  EXPECT_EQ(DigitError(digits), kNotDigit);
  digits.replace((part + 3) * 3, 3, "256");
  try {
    cipher.DecryptString(digits);
    ADD_FAILURE() << "deciphered";
  } catch (const DigitTextError& e) {
    EXPECT_EQ(std::string(e.what()), kAbove255);
  }
}

// The digit text made as the cipher hands over its parts is the digit text of the whole
// enciphered text, at every length around the part size, and the uniform-block answer is that of
// the whole enciphered text.
TEST(EncryptionUtils, DigitTextMadeByPartsIsThatOfTheWholeCipherText) {
  EncryptionUtils cipher = MakeCipher();
  constexpr std::size_t part = engine::Aes256Cbc::kEncipherPartSize;
  for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{15}, std::size_t{16}, part - 17, part - 16,
                             part - 1, part, part + 1, part + 15, part + 16, 2 * part, 5 * part + 7, std::size_t{22000}}) {
    std::string plain(length, '\0');
    for (std::size_t i = 0; i < length; ++i) plain[i] = static_cast<char>('a' + i * 7 % 26);
    const Bytes whole = cipher.Encrypt(plain);
    const EncryptionUtils::DigitCipherText digits = cipher.EncryptToDigitText(plain);
    EXPECT_EQ(digits.text, EncryptionUtils::ByteArrToStringOld(whole)) << length << " bytes";
    EXPECT_EQ(digits.uniformBlock, EncryptionUtils::HasUniformBlock(whole.data(), whole.size())) << length;
    EXPECT_EQ(cipher.EncryptToString(plain), digits.text);
  }
}

// A save's digit text passes the content check without a scan when its enciphered bytes hold no
// uniform block: the check must then find nothing. The rows place runs of equal bytes, the
// values whose triplets repeat one digit (0, 111, 222) and others, against the 16-byte grid and
// between neighbours that lengthen the digit run by two on each side.
TEST(EncryptionUtils, NoUniformBlockMeansTheDigitTextPassesTheContentCheck) {
  struct Row {
    const char* name;
    std::uint8_t value;
    std::size_t at, run;
    std::uint8_t before, after;  // the bytes around the run
    bool uniform, corrupted;
  };
  const Row rows[] = {
      {"32 zeros widened to 100 zero digits", 0, 40, 32, 100, 5, true, true},
      {"32 zeros widened to 100 zero digits off the grid", 0, 41, 32, 200, 9, true, true},
      {"31 zeros on the grid", 0, 48, 31, 100, 5, true, false},
      {"30 zeros widened to 94 digits off the grid", 0, 49, 30, 200, 9, false, false},
      {"33 zeros", 0, 7, 33, 1, 1, true, true},
      {"33 of 111", 111, 100, 33, 1, 1, true, true},
      {"34 of 222", 222, 3, 34, 7, 7, true, true},
      {"32 of 111 widened by one digit each side", 111, 65, 32, 21, 100, true, false},
      {"32 of 111 widened by two digits each side", 111, 65, 32, 211, 119, true, true},
      {"40 of 5", 5, 30, 40, 1, 1, true, false},
      {"16 zeros on the grid", 0, 32, 16, 1, 1, true, false},
      {"16 zeros off the grid", 0, 33, 16, 1, 1, false, false},
      {"no run", 0, 0, 0, 1, 1, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Neighbours that differ and whose digits make no run: 3 + i % 90 takes the values 3..92.
    Bytes bytes(256);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(3 + i % 90);
    if (row.run > 0) {
      std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(row.at), row.run, row.value);
      bytes[row.at - 1] = row.before;
      bytes[row.at + row.run] = row.after;
    }
    const std::string digits = EncryptionUtils::ByteArrToStringOld(bytes);
    const bool uniform = EncryptionUtils::HasUniformBlock(bytes.data(), bytes.size());
    const bool corrupted = CustomUtils::IsByteContentCorrupted(digits);
    EXPECT_EQ(uniform, row.uniform);
    EXPECT_EQ(corrupted, row.corrupted);
    EXPECT_TRUE(uniform || !corrupted) << "a refused digit text without a uniform block";
  }
}

TEST(EncryptionUtils, DigitTextErrorsComeBeforeCipherErrors) {
  EncryptionUtils cipher = MakeCipher();
  const std::string good = cipher.EncryptToString(std::string(100, 'p'));  // 112 bytes
  auto kind = [&](const std::string& digits) -> std::string {
    try {
      cipher.DecryptString(digits);
    } catch (const DigitTextError& e) {
      return e.what();
    } catch (const engine::CryptoError& e) {
      return e.kind() == engine::CryptoFailure::BadLength ? "bad length" : "bad padding";
    }
    return "deciphered";
  };
  EXPECT_EQ(kind(good), "deciphered");
  EXPECT_EQ(kind(good.substr(0, 111 * 3)), "bad length");  // whole digits, a ragged cipher block
  EXPECT_EQ(kind(good.substr(0, 111 * 3 - 3) + "x00"), kNotDigit);
  EXPECT_EQ(kind(good.substr(0, 111 * 3 - 3) + "256"), kAbove255);
  EXPECT_EQ(kind(good.substr(0, 111 * 3 - 1)), "Digit text length is not a multiple of three");
  EXPECT_EQ(kind(""), "Invalid string value in StrToByteArray");
  std::string tampered = good;
  tampered.replace(tampered.size() - 3, 3, tampered.substr(tampered.size() - 3) == "000" ? "001" : "000");
  EXPECT_EQ(kind(tampered), "bad padding");
  tampered.replace(0, 3, "a00");
  EXPECT_EQ(kind(tampered), kNotDigit);
}

TEST(EncryptionUtils, ForeignBytesRaiseTheCipherError) {
  EncryptionUtils cipher = MakeCipher();
  EncryptionUtils other(Seq(2, 32), Seq(100, 16), 5);
  Bytes enciphered = other.Encrypt("some text that is long enough");
  EXPECT_THROW(cipher.Decrypt(enciphered), engine::CryptoError);
  EXPECT_THROW(cipher.Decrypt(Bytes(15, 1)), engine::CryptoError);
}

TEST(EncryptionUtils, ShiftRoundTripsEveryUnitForEveryShift) {
  std::u16string text{u'a', 0x0000, 0xD800, 0xDFFF, 0xFFFF, u'Z'};  // lone surrogates included
  for (int s = -65535; s <= 65535; s += 257) {
    if (s == 0) continue;
    auto shifted = EncryptionUtils::CaesarCipher(text, s);
    ASSERT_EQ(shifted->size(), text.size());
    ASSERT_EQ(EncryptionUtils::CaesarCipher(shifted, -s), text) << s;
  }
  EXPECT_EQ(EncryptionUtils::CaesarCipher(std::u16string(u"A"), 65535), std::u16string(u"@"));
}

TEST(EncryptionUtils, ShiftRefusesZeroAndOutOfRange) {
  struct Case {
    int shift;
    const char* message;
  } cases[] = {{0, "Must not be zero."}, {65536, "Out of range."}, {-65536, "Out of range."}};
  for (const Case& c : cases) {
    try {
      EncryptionUtils::CaesarCipher(std::u16string(u"x"), c.shift);
      ADD_FAILURE() << c.shift;
    } catch (const ArgumentError& e) {
      EXPECT_STREQ(e.what(), c.message);
      EXPECT_EQ(e.ParamName(), "shiftOrUnshift");
    }
  }
}

TEST(EncryptionUtils, AbsentAndEmptyTexts) {
  EncryptionUtils cipher = MakeCipher();
  EXPECT_EQ(cipher.CaesarEncrypt(std::nullopt), std::nullopt);
  EXPECT_EQ(cipher.CaesarEncrypt(std::u16string()), std::u16string());
  for (const std::u16string& blank : {std::u16string(u"  "), std::u16string(u"\t\r\n"), std::u16string(u"\u00A0\u3000")}) {
    EXPECT_EQ(cipher.EncryptIOS(blank), std::nullopt);
    EXPECT_EQ(cipher.DecryptIOS(std::optional<std::u16string>(blank)), std::nullopt);
  }
  EXPECT_EQ(cipher.DecryptIOS(std::optional<Bytes>(Bytes{})), std::nullopt);
  auto bytes = cipher.EncryptIOS(std::u16string(u"key"));
  EXPECT_EQ(cipher.DecryptIOS(bytes), std::u16string(u"key"));
}

TEST(EncryptionUtils, KeyMaterialComesFromTheBuildSettings) {
  BuildSettings::Reset();
  // No runtime ends here to forget the overrides: the tests after this one get the build's own.
  struct ForgetOverrides {
    ~ForgetOverrides() { BuildSettings::Reset(); }
  } forget;
  BuildSettings::Override("save_cipher_key", std::string(64, 'a'));
  BuildSettings::Override("save_cipher_vector", std::string(32, '0'));
  BuildSettings::Override("pref_shift", "3");
  EncryptionUtils fromSettings;
  EncryptionUtils direct(Bytes(32, 0xaa), Bytes(16, 0), 3);
  EXPECT_EQ(fromSettings.EncryptToString("x"), direct.EncryptToString("x"));
  EXPECT_EQ(fromSettings.CaesarEncrypt(std::u16string(u"a")), std::u16string(u"d"));

  BuildSettings::Override("save_cipher_key", "short");
  EXPECT_THROW(EncryptionUtils(), std::runtime_error);
  BuildSettings::Override("save_cipher_key", std::string(64, 'a'));
  BuildSettings::Override("pref_shift", "0");
  EXPECT_THROW(EncryptionUtils(), std::runtime_error);
  BuildSettings::Reset();  // later tests of this process read the build's own settings
}

TEST(EncryptionUtils, TheBuildsOwnSettingsFileIsComplete) {
  BuildSettings::Reset();
  EXPECT_NO_THROW(EncryptionUtils());
}

// Bad cipher settings are refused with a message that names the setting and where it came from,
// never the value (a secret).
class CipherSettings : public ::testing::Test {
 protected:
  void SetUp() override { BuildSettings::Reset(); }
  void TearDown() override {
    unsetenv("DUNGEON_PREF_SHIFT");
    BuildSettings::Reset();
  }
  // The refusal of the current settings; fails the test when they are accepted.
  static CipherSettingError Refusal() {
    try {
      EncryptionUtils::CheckSettings();
    } catch (const CipherSettingError& e) {
      EXPECT_THROW(EncryptionUtils(), CipherSettingError);  // the constructor reads them alike
      return e;
    }
    ADD_FAILURE() << "the settings were accepted";
    return CipherSettingError("", "");
  }
};

TEST_F(CipherSettings, MalformedValuesAreRefusedByName) {
  struct Case {
    const char* setting;
    std::string value;
  };
  const Case cases[] = {
      {"pref_shift", "abc"},
      {"pref_shift", "12x"},
      {"pref_shift", "99999"},
      {"pref_shift", "-70000"},
      {"pref_shift", "98765432109876"},
      {"save_cipher_key", "d39e2433298dba64"},
      {"save_cipher_key", std::string(63, 'a') + "g"},
      {"save_cipher_key", std::string(66, 'a')},
      {"save_cipher_vector", "zz158a2ddd04578e7dea4e17dfc26af3"},
      {"save_cipher_vector", std::string(31, 'b')},
  };
  for (const Case& c : cases) {
    BuildSettings::Reset();
    BuildSettings::Override(c.setting, c.value);
    const CipherSettingError e = Refusal();
    const std::string message = e.what();
    EXPECT_EQ(e.Setting(), c.setting) << message;
    EXPECT_NE(message.find(std::string("\"") + c.setting + "\""), std::string::npos) << message;
    EXPECT_EQ(message.find(c.value), std::string::npos) << message;
  }
}

TEST_F(CipherSettings, TheMessageSaysWhereTheValueCameFrom) {
  setenv("DUNGEON_PREF_SHIFT", "abc", 1);
  EXPECT_NE(std::string(Refusal().what()).find("the environment variable DUNGEON_PREF_SHIFT"), std::string::npos);
  unsetenv("DUNGEON_PREF_SHIFT");

  // A settings folder without the file: the first setting is missing, and the message says where
  // it may be set.
  BuildSettings::UseFile("/nonexistent/settings/build.settings");
  const CipherSettingError missing = Refusal();
  EXPECT_EQ(missing.Setting(), "save_cipher_key");
  EXPECT_STREQ(missing.what(),
               "build setting \"save_cipher_key\" is missing: set it in /nonexistent/settings/build.settings (not "
               "found) or in the environment variable DUNGEON_SAVE_CIPHER_KEY");
}

// An empty override in the environment (DUNGEON_SAVE_CIPHER_KEY=) is no override: the build's own
// value stays, so no save is ever enciphered with an empty key; a blank one is refused by name.
TEST_F(CipherSettings, AnEmptyEnvironmentOverrideLeavesTheBuildsValue) {
  const std::string stored = EncryptionUtils().EncryptToString("{\"gold\": 5}");
  for (const char* setting : {"DUNGEON_SAVE_CIPHER_KEY", "DUNGEON_SAVE_CIPHER_VECTOR", "DUNGEON_PREF_SHIFT"}) {
    SCOPED_TRACE(setting);
    setenv(setting, "", 1);
    EXPECT_NO_THROW(EncryptionUtils::CheckSettings());
    EXPECT_EQ(EncryptionUtils().EncryptToString("{\"gold\": 5}"), stored);
    EXPECT_EQ(BuildSettings::SourceOf("save_cipher_key"), BuildSettings::FilePath());
    setenv(setting, " ", 1);
    const std::string message = Refusal().what();
    EXPECT_NE(message.find(std::string("the environment variable ") + setting), std::string::npos) << message;
    unsetenv(setting);
  }
}

TEST_F(CipherSettings, TheBuildsOwnSettingsAreAccepted) {
  EXPECT_NO_THROW(EncryptionUtils::CheckSettings());
  EXPECT_TRUE(BuildSettings::FileFound());
}

TEST(GamePrefKey, KeyTextsAreTheFieldNamesAndDistinct) {
  EXPECT_EQ(GamePrefKey::All.size(), 134u);
  EXPECT_STREQ(GamePrefKey::LAST_CACHED_USER_SCORE, "LAST_CACHED_SCORE");
  EXPECT_STREQ(GamePrefKey::TOTAL_KILLS, "TOTAL_KILLS");
  EXPECT_STREQ(GamePrefKey::NEW_CHARACTER_SKIP_TUTORIAL, "NEW_CHARACTER_SKIP_TUTORIAL");
  std::set<std::string_view> distinct(GamePrefKey::All.begin(), GamePrefKey::All.end());
  EXPECT_EQ(distinct.size(), 134u);
  EXPECT_EQ(GamePrefKey::All.front(), "PERSONALIZED_ADS");
  EXPECT_EQ(GamePrefKey::All.back(), "FRESH_DEVELOPMENT_INSTALL");
}

}  // namespace
}  // namespace game
