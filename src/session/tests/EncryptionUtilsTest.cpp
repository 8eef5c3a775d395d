#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "foundation/BuildSettings.h"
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
}

TEST(EncryptionUtils, TheBuildsOwnSettingsFileIsComplete) {
  BuildSettings::Reset();
  EXPECT_NO_THROW(EncryptionUtils());
}

TEST(GamePrefKey, KeyTextsAreTheFieldNamesAndDistinct) {
  EXPECT_EQ(GamePrefKey::All.size(), 133u);
  EXPECT_STREQ(GamePrefKey::LAST_CACHED_USER_SCORE, "LAST_CACHED_SCORE");
  EXPECT_STREQ(GamePrefKey::TOTAL_KILLS, "TOTAL_KILLS");
  EXPECT_STREQ(GamePrefKey::NEW_CHARACTER_SKIP_TUTORIAL, "NEW_CHARACTER_SKIP_TUTORIAL");
  std::set<std::string_view> distinct(GamePrefKey::All.begin(), GamePrefKey::All.end());
  EXPECT_EQ(distinct.size(), 133u);
  EXPECT_EQ(GamePrefKey::All.front(), "PERSONALIZED_ADS");
  EXPECT_EQ(GamePrefKey::All.back(), "FRESH_DEVELOPMENT_INSTALL");
}

}  // namespace
}  // namespace game
