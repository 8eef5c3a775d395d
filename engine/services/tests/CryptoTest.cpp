#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <thread>

#include "FailureKind.h"
#include "engine/core/tests/AtVectorWidth.h"
#include "engine/services/Base64.h"
#include "engine/services/Crypto.h"
#include "engine/services/Guid.h"
#include "engine/services/Hash.h"
#include "engine/services/Random.h"
#include "engine/services/VectorAes.h"

namespace engine {
namespace {

Bytes FromHex(std::string_view hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

CryptoFailure FailureOf(const std::function<void()>& action) { return testing::FailureKind<CryptoError>(action); }

// The CBC-AES256 example of NIST SP 800-38A (F.2.5 and F.2.6): four blocks without padding.
const Bytes kKey = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const Bytes kIv = FromHex("000102030405060708090a0b0c0d0e0f");
const Bytes kPlain = FromHex(
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
const Bytes kCipher = FromHex(
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");

// DecryptParts with every part copied from `data`; `ends` records what each part made final.
std::size_t DecryptByParts(const Aes256Cbc& aes, const Bytes& data, Bytes& plain,
                           std::vector<std::size_t>* ends = nullptr) {
  plain.assign(data.size(), 0);
  return aes.DecryptParts(
      data.size(), plain.data(),
      [&](std::uint8_t* part, std::size_t offset, std::size_t length) {
        std::copy(data.begin() + static_cast<std::ptrdiff_t>(offset),
                  data.begin() + static_cast<std::ptrdiff_t>(offset + length), part);
      },
      [&](std::size_t end) {
        if (ends) ends->push_back(end);
      });
}

// The cipher's tests run at every vector width: the widest deciphers on the vector AES
// instructions where the processor has them, the scalar one through the library alone.
class Aes256CbcAtWidth : public testing::AtVectorWidth {};
INSTANTIATE_TEST_SUITE_P(Widths, Aes256CbcAtWidth, testing::EveryVectorWidth(), testing::VectorWidthParamName);

TEST_P(Aes256CbcAtWidth, MatchesTheKnownAnswerVector) {
  Aes256Cbc aes(kKey, kIv);
  Bytes enciphered = aes.Encrypt(kPlain);
  // Whole blocks gain one block of padding; the blocks before it are the vector's.
  ASSERT_EQ(enciphered.size(), 80u);
  EXPECT_EQ(Bytes(enciphered.begin(), enciphered.begin() + 64), kCipher);
  EXPECT_EQ(aes.Decrypt(enciphered), kPlain);
  // The vector's own last block ends in 0x10 followed by no padding block: not valid padding.
  EXPECT_EQ(FailureOf([&] { aes.Decrypt(kCipher); }), CryptoFailure::BadPadding);
}

TEST_P(Aes256CbcAtWidth, PaddingGrowsToTheNextWholeBlock) {
  Aes256Cbc aes(kKey, kIv);
  for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 1000u}) {
    Bytes plain(n, 0xA5);
    Bytes enciphered = aes.Encrypt(plain);
    EXPECT_EQ(enciphered.size(), 16 * (n / 16 + 1)) << n;
    EXPECT_EQ(aes.Decrypt(enciphered), plain) << n;
    EXPECT_EQ(aes.DecryptText(enciphered.data(), enciphered.size()), std::string(plain.begin(), plain.end())) << n;
    Bytes inPlace = enciphered;
    inPlace.resize(aes.DecryptInPlace(inPlace.data(), inPlace.size()));
    EXPECT_EQ(inPlace, plain) << n;
  }
  // By parts: the same plain bytes, each part's known as soon as it is deciphered (the library
  // holds back its last block until the next part; the vector decipher does not).
  constexpr std::size_t part = Aes256Cbc::kPartSize;
  for (std::size_t n :
       {std::size_t{0}, std::size_t{15}, part - 17, part - 16, part - 1, part, part + 16, 3 * part + 5}) {
    Bytes plain(n);
    for (std::size_t i = 0; i < n; ++i) plain[i] = static_cast<std::uint8_t>(i * 7);
    Bytes byParts;
    std::vector<std::size_t> ends;
    byParts.resize(DecryptByParts(aes, aes.Encrypt(plain), byParts, &ends));
    EXPECT_EQ(byParts, plain) << n;
    const std::size_t size = 16 * (n / 16 + 1);
    ASSERT_EQ(ends.size(), (size + part - 1) / part) << n;
    for (std::size_t k = 0; k < ends.size(); ++k) {
      const std::size_t partEnd = std::min(size, (k + 1) * part);
      EXPECT_GE(ends[k], partEnd - 16) << n;
      EXPECT_LE(ends[k], std::min(partEnd, size - 16)) << n;
    }
  }
  EXPECT_EQ(aes.Encrypt(std::string_view("same")), aes.Encrypt(std::string_view("same")));  // fixed key and vector
}

TEST_P(Aes256CbcAtWidth, DecryptFailuresTellLengthFromPadding) {
  Aes256Cbc aes(kKey, kIv);
  Bytes good = aes.Encrypt(std::string_view("{\"characterName\":\"Hero\"}"));
  Bytes tampered = good;
  tampered.back() ^= 0x01;
  Bytes otherKey = kKey;
  otherKey[0] ^= 0xFF;
  struct Case {
    const char* name;
    Bytes data;
    CryptoFailure kind;
  } cases[] = {
      {"empty", {}, CryptoFailure::BadLength},
      {"short", Bytes(15, 1), CryptoFailure::BadLength},
      {"ragged", Concat(good, {1}), CryptoFailure::BadLength},
      {"tampered last byte", tampered, CryptoFailure::BadPadding},
  };
  for (auto& c : cases) {
    EXPECT_EQ(FailureOf([&] { aes.Decrypt(c.data); }), c.kind) << c.name;
    EXPECT_EQ(FailureOf([&] { aes.DecryptText(c.data.data(), c.data.size()); }), c.kind) << c.name;
    Bytes inPlace = c.data;
    EXPECT_EQ(FailureOf([&] { aes.DecryptInPlace(inPlace.data(), inPlace.size()); }), c.kind) << c.name;
    Bytes byParts;
    EXPECT_EQ(FailureOf([&] { DecryptByParts(aes, c.data, byParts); }), c.kind) << c.name;
    EXPECT_EQ(byParts, Bytes(c.data.size(), 0)) << c.name << ": the plain bytes are wiped";
  }
  // Over several parts, a bad padding wipes every plain byte made before it was found.
  Bytes longTampered = aes.Encrypt(Bytes(3 * Aes256Cbc::kPartSize, 0x5A));
  longTampered.back() ^= 0x01;
  Bytes byParts;
  EXPECT_EQ(FailureOf([&] { DecryptByParts(aes, longTampered, byParts); }), CryptoFailure::BadPadding);
  EXPECT_EQ(byParts, Bytes(longTampered.size(), 0));
  EXPECT_EQ(FailureOf([&] { Aes256Cbc(otherKey, kIv).Decrypt(good); }), CryptoFailure::BadPadding);
  EXPECT_EQ(FailureOf([&] { Aes256Cbc(Bytes(16, 0), kIv); }), CryptoFailure::BadKey);
  EXPECT_EQ(FailureOf([&] { Aes256Cbc(kKey, Bytes(8, 0)); }), CryptoFailure::BadKey);
}

// Each direction's context is kept between calls and given only the vector again: every call
// starts the chain afresh, also after a failed one, in any order of directions and entry points,
// and calls from two threads at once (one of them on a context of its own) agree.
TEST_P(Aes256CbcAtWidth, KeptContextsStartEveryCallAfresh) {
  Aes256Cbc aes(kKey, kIv);
  const Bytes first = aes.Encrypt(kPlain);
  ASSERT_EQ(Bytes(first.begin(), first.begin() + 64), kCipher);
  const Bytes longPlain(3 * Aes256Cbc::kEncipherPartSize + 5, 0x3C);
  const Bytes longCipher = Aes256Cbc(kKey, kIv).Encrypt(longPlain);
  Bytes tampered = first;
  tampered.back() ^= 0x01;
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(FailureOf([&] { aes.Decrypt(tampered); }), CryptoFailure::BadPadding) << round;
    EXPECT_EQ(FailureOf([&] { aes.Decrypt(Bytes(15, 1)); }), CryptoFailure::BadLength) << round;
    EXPECT_EQ(aes.Encrypt(kPlain), first) << round;
    Bytes byParts;
    aes.EncryptParts(longPlain.data(), longPlain.size(),
                     [&](const std::uint8_t* part, std::size_t offset, std::size_t n) {
                       EXPECT_EQ(offset, byParts.size());
                       byParts.insert(byParts.end(), part, part + n);
                     });
    EXPECT_EQ(byParts, longCipher) << round;
    EXPECT_EQ(aes.Decrypt(longCipher), longPlain) << round;
    Bytes plainByParts;
    plainByParts.resize(DecryptByParts(aes, first, plainByParts));
    EXPECT_EQ(plainByParts, kPlain) << round;
  }
  std::vector<Bytes> seen(2);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < seen.size(); ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        Bytes out = aes.Decrypt(aes.Encrypt(longPlain));
        if (out != longPlain || i == 0) seen[t] = std::move(out);
      }
    });
  for (std::thread& thread : threads) thread.join();
  for (const Bytes& out : seen) EXPECT_EQ(out, longPlain);
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// The processor check reads VAES from its CPUID bit: it must agree with the compiler's own name
// for it where the compiler knows the name, so that every build takes the same path.
TEST(Aes256Cbc, TheVectorPathIsOfferedWhereTheCompilerSeesItsFeatures) {
  EXPECT_EQ(vector_aes::Offered(),
            __builtin_cpu_supports("avx2") && __builtin_cpu_supports("aes") && __builtin_cpu_supports("vaes"));
}
#endif

// The vector decipher gives the library's plain bytes for random keys, vectors and lengths around
// its group sizes (16 blocks, then 8, 4, 2 and 1) and the part size: whole, in place and by parts.
// A byte flipped in an earlier block garbles the same plain bytes in both.
TEST(Aes256Cbc, VectorDecipherMatchesTheLibrary) {
  if (!vector_aes::Offered()) GTEST_SKIP() << "the processor lacks the vector AES instructions";
  ASSERT_TRUE(vector_aes::Usable());
  RandomGenerator random(20261230);
  auto randomBytes = [&](std::size_t n) {
    Bytes out(n);
    for (auto& b : out) b = static_cast<std::uint8_t>(random.Next(256));
    return out;
  };
  constexpr std::size_t part = Aes256Cbc::kPartSize;
  for (std::size_t n : {std::size_t{0}, std::size_t{16}, std::size_t{31}, std::size_t{255}, std::size_t{256},
                        std::size_t{257}, std::size_t{16 * 31}, std::size_t{16 * 31 + 8}, part - 32, part - 16,
                        part + 256 + 240, 3 * part + 100}) {
    const Aes256Cbc aes(randomBytes(32), randomBytes(16));
    const Bytes plain = randomBytes(n);
    std::vector<Bytes> inputs{aes.Encrypt(plain)};
    if (inputs[0].size() >= 48) {
      inputs.push_back(inputs[0]);
      inputs[1][inputs[1].size() - 48] ^= 0x40;  // the third block from the end: the padding stays
    }
    for (const Bytes& enciphered : inputs) {
      Bytes expected;
      {
        ScopedVectorWidthCap scalar(VectorWidth::Scalar);
        expected = aes.Decrypt(enciphered);
      }
      EXPECT_EQ(aes.Decrypt(enciphered), expected) << n;
      Bytes inPlace = enciphered;
      inPlace.resize(aes.DecryptInPlace(inPlace.data(), inPlace.size()));
      EXPECT_EQ(inPlace, expected) << n;
      Bytes byParts;
      byParts.resize(DecryptByParts(aes, enciphered, byParts));
      EXPECT_EQ(byParts, expected) << n;
    }
  }
}

TEST(Digests, KnownValues) {
  EXPECT_EQ(Sha256::Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256::Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Md5::Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Md5::Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  auto raw = Sha256::Digest(std::string_view("abc"));
  EXPECT_EQ(raw[0], 0xBA);
  EXPECT_EQ(raw[31], 0xAD);
  EXPECT_EQ(Md5::Digest(Bytes{'a', 'b', 'c'})[15], 0x72);
}

TEST(SecureRandom, FillsFreshBytes) {
  Bytes a = SecureRandom::Generate(32), b = SecureRandom::Generate(32);
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);
  EXPECT_NE(a, Bytes(32, 0));
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (auto& [plain, text] : cases) {
    EXPECT_EQ(Base64::Encode(std::string_view(plain)), text);
    EXPECT_EQ(Base64::DecodeToString(text), plain);
  }
  Bytes all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
  EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
  EXPECT_EQ(Base64::Encode(Bytes{0xFB, 0xFF}), "+/8=");
  EXPECT_EQ(Base64::DecodeToString("Zm9v\r\nYmFy "), "foobar");  // line breaks are allowed
}

TEST(Base64, RefusesInvalidText) {
  for (const char* text : {"Zg=", "Zg", "Z===", "====", "Zm9v!", "Zm9v-_", "Zg==Zg==", "=Zg=", "Zm=v", "Zm9\xC3\xA4"}) {
    EXPECT_FALSE(Base64::TryDecode(text).has_value()) << text;
    EXPECT_THROW(Base64::Decode(text), Base64Error) << text;
  }
}

TEST(Guid, TextFormIsVersionFourLowerCase) {
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    Guid g = Guid::NewGuid();
    std::string text = g.ToString();
    EXPECT_TRUE(std::regex_match(text, form)) << text;
    std::string compact = text;
    std::erase(compact, '-');
    EXPECT_EQ(g.ToCompactString(), compact);
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 50u);
  EXPECT_EQ(Guid::NewCompactText().size(), 32u);
}

TEST(StringHash32, IsFnv1a) {
  static_assert(StringHash32("") == 0x811c9dc5u);
  EXPECT_EQ(StringHash32("a"), 0xe40c292cu);
  EXPECT_EQ(StringHash32("foobar"), 0xbf9cf968u);
  EXPECT_EQ(StringHashInt("foobar"), static_cast<std::int32_t>(0xbf9cf968u));
  EXPECT_NE(StringHash32("Attack"), StringHash32("attack"));
}

}  // namespace
}  // namespace engine
