// The digit text of the save cipher: three decimal digits per byte. Save texts are hundreds of
// kilobytes and are converted on every save and load, so both directions work on 32 bytes at a
// time where the processor can (AVX2, chosen at run time), the parse on 64 where it has the 64-byte
// byte permute and dot product, and a block at a time elsewhere and for the ends. The block path
// is the reference: all give the same text and the same errors.
#include <algorithm>
#include <array>
#include <cstring>

#include "engine/core/VectorWidth.h"
#include "engine/services/Utf.h"
#include "session/EncryptionUtils.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define DIGIT_TEXT_AVX2 1
#include <immintrin.h>
#endif

namespace game {
namespace {

constexpr std::size_t kDigitsPerByte = 3;

// ---- One block at a time ----

struct DigitTables {
  std::array<char, 256 * 3> digits{};  // the three digits of every byte value
  // Weighted digit values of a character in each place of a block; a character that is not a
  // digit weighs kNotDigit, so one comparison of the sum with 255 checks the whole block.
  std::array<std::uint16_t, 256> hundreds{}, tens{}, ones{};
};

constexpr std::uint16_t kNotDigit = 1000;

constexpr DigitTables MakeDigitTables() {
  DigitTables t{};
  for (int b = 0; b < 256; ++b) {
    t.digits[b * 3] = static_cast<char>('0' + b / 100);
    t.digits[b * 3 + 1] = static_cast<char>('0' + b / 10 % 10);
    t.digits[b * 3 + 2] = static_cast<char>('0' + b % 10);
    const bool digit = b >= '0' && b <= '9';
    t.hundreds[b] = digit ? static_cast<std::uint16_t>((b - '0') * 100) : kNotDigit;
    t.tens[b] = digit ? static_cast<std::uint16_t>((b - '0') * 10) : kNotDigit;
    t.ones[b] = digit ? static_cast<std::uint16_t>(b - '0') : kNotDigit;
  }
  return t;
}

constexpr DigitTables kTables = MakeDigitTables();

void FormatBlocks(const std::uint8_t* in, std::size_t count, char* out) {
  for (std::size_t i = 0; i < count; ++i, out += kDigitsPerByte) std::memcpy(out, &kTables.digits[in[i] * 3], 3);
}

// Above 255 when the block is not three digits of a value up to 255.
unsigned BlockValue(const unsigned char* p) { return kTables.hundreds[p[0]] + kTables.tens[p[1]] + kTables.ones[p[2]]; }

// False when a block is malformed; `out` then holds partial results.
bool ParseBlocks(const unsigned char* in, std::size_t count, std::uint8_t* out) {
  unsigned worst = 0;
  for (std::size_t i = 0; i < count; ++i, in += kDigitsPerByte) {
    const unsigned value = BlockValue(in);
    worst |= value;  // any value above 255 sets a bit above the low eight
    out[i] = static_cast<std::uint8_t>(value);
  }
  return worst <= 255;
}

// The error of the first malformed block, as the block-by-block reading meets it.
[[noreturn]] void ThrowFirstBlockError(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0; i + kDigitsPerByte <= text.size(); i += kDigitsPerByte) {
    if (BlockValue(p + i) <= 255) continue;
    for (std::size_t k = 0; k < kDigitsPerByte; ++k)
      if (p[i + k] < '0' || p[i + k] > '9') throw DigitTextError("Digit text holds a character that is not a digit");
    throw DigitTextError("Digit text holds a value above 255");
  }
  throw DigitTextError("Digit text is malformed");  // not reached: a caller found a malformed block
}

// ---- Thirty-two bytes at a time ----

#ifdef DIGIT_TEXT_AVX2

// The same sixteen bytes in both 128-bit lanes (AVX2 shuffles work within each lane).
__attribute__((target("avx2"))) inline __m256i BothLanes(const std::int8_t (&bytes)[16]) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
}

// Byte j of the 48 digits of sixteen bytes is digit j % 3 of byte j / 3: each 16-digit part of
// the output picks from the hundreds, tens and ones with one shuffle each.
struct PickMasks {
  std::int8_t mask[3][3][16];  // [part][place]
};

constexpr PickMasks MakePickMasks() {
  PickMasks m{};
  for (int part = 0; part < 3; ++part)
    for (int place = 0; place < 3; ++place)
      for (int b = 0; b < 16; ++b) {
        const int j = part * 16 + b;
        m.mask[part][place][b] = static_cast<std::int8_t>(j % 3 == place ? j / 3 : -128);  // -128: a zero byte
      }
  return m;
}

constexpr PickMasks kPicks = MakePickMasks();
constexpr std::int8_t kHundredsTimes100[16] = {0, 100, -56 /* 200 */};
constexpr std::int8_t kHundredsDigit[16] = {'0', '1', '2'};
// 10 t - '0' as a byte: r minus it is the ones digit as a character.
constexpr std::int8_t kTensTimes10LessZero[16] = {-48, -38, -28, -18, -8, 2, 12, 22, 32, 42};

// Formats whole groups of 32 bytes; returns how many bytes it formatted.
__attribute__((target("avx2"))) std::size_t FormatAvx2(const std::uint8_t* in, std::size_t count, char* out) {
  __m256i picks[3][3];
  for (int part = 0; part < 3; ++part)
    for (int place = 0; place < 3; ++place) picks[part][place] = BothLanes(kPicks.mask[part][place]);
  const __m256i times100 = BothLanes(kHundredsTimes100), hundredsDigit = BothLanes(kHundredsDigit);
  const __m256i tensLessZero = BothLanes(kTensTimes10LessZero);
  const __m256i zero = _mm256_setzero_si256(), ascii = _mm256_set1_epi8('0');
  const __m256i c100 = _mm256_set1_epi8(100), c200 = _mm256_set1_epi8(static_cast<char>(200));
  const __m256i by10 = _mm256_set1_epi16(6554);  // r / 10 for r <= 99 as the high half of r * 6554
  std::size_t i = 0;
  for (; i + 32 <= count; i += 32, out += 96) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    // Hundreds by two unsigned comparisons: 0xFF (-1) for each threshold reached.
    const __m256i h = _mm256_sub_epi8(_mm256_sub_epi8(zero, _mm256_cmpeq_epi8(_mm256_max_epu8(x, c100), x)),
                                      _mm256_cmpeq_epi8(_mm256_max_epu8(x, c200), x));
    const __m256i r = _mm256_sub_epi8(x, _mm256_shuffle_epi8(times100, h));
    const __m256i t = _mm256_packus_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(r, zero), by10),
                                          _mm256_mulhi_epu16(_mm256_unpackhi_epi8(r, zero), by10));
    const __m256i place[3] = {_mm256_shuffle_epi8(hundredsDigit, h), _mm256_add_epi8(t, ascii),
                              _mm256_sub_epi8(r, _mm256_shuffle_epi8(tensLessZero, t))};
    __m256i parts[3];
    for (int part = 0; part < 3; ++part)
      parts[part] = _mm256_or_si256(
          _mm256_or_si256(_mm256_shuffle_epi8(place[0], picks[part][0]), _mm256_shuffle_epi8(place[1], picks[part][1])),
          _mm256_shuffle_epi8(place[2], picks[part][2]));
    // Lane 0 holds the three parts of bytes 0..15, lane 1 those of bytes 16..31.
    auto* o = reinterpret_cast<__m256i*>(out);
    _mm256_storeu_si256(o, _mm256_permute2x128_si256(parts[0], parts[1], 0x20));
    _mm256_storeu_si256(o + 1, _mm256_permute2x128_si256(parts[2], parts[0], 0x30));
    _mm256_storeu_si256(o + 2, _mm256_permute2x128_si256(parts[1], parts[2], 0x31));
  }
  return i;
}

// The values of the eight blocks at p, one per 32-bit lane. Reads 32 characters from p - 4 on,
// four before and four past the blocks, so that each 128-bit lane begins with whole blocks and no
// shuffle needs to cross lanes: blocks 0-3 are characters 4..15 of the low lane, blocks 4-7
// characters 0..11 of the high one. `largestDigit` keeps the largest character minus '0' of all
// those read (a non-digit wraps above 9).
__attribute__((target("avx2"))) inline __m256i EightBlocks(const unsigned char* p, __m256i& largestDigit) {
  const __m256i spread = _mm256_setr_epi8(4, 5, 6, -128, 7, 8, 9, -128, 10, 11, 12, -128, 13, 14, 15, -128,  //
                                          0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
  const __m256i weights = _mm256_setr_epi8(100, 10, 1, 0, 100, 10, 1, 0, 100, 10, 1, 0, 100, 10, 1, 0,  //
                                           100, 10, 1, 0, 100, 10, 1, 0, 100, 10, 1, 0, 100, 10, 1, 0);
  const __m256i chars = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - 4));
  const __m256i d = _mm256_sub_epi8(chars, _mm256_set1_epi8('0'));
  largestDigit = _mm256_max_epu8(largestDigit, d);
  return _mm256_madd_epi16(_mm256_maddubs_epi16(_mm256_shuffle_epi8(d, spread), weights), _mm256_set1_epi16(1));
}

// Parses whole groups of 32 blocks while the four characters past a group may be read (`readable`
// from `in` on; the four before `in` must be readable too); returns how many blocks it parsed, or
// `count` + 1 when one of them is malformed.
__attribute__((target("avx2"))) std::size_t ParseAvx2(const unsigned char* in, std::size_t count, std::size_t readable,
                                                      std::uint8_t* out) {
  // The packs interleave the lanes: dwords 0..7 then hold blocks 0-3, 8-11, 16-19, 24-27, 4-7, ...
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  __m256i largestDigit = _mm256_setzero_si256(), largestValue = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; i + 32 <= count && (i + 32) * 3 + 4 <= readable; i += 32) {
    const unsigned char* p = in + i * 3;
    const __m256i first = _mm256_packs_epi32(EightBlocks(p, largestDigit), EightBlocks(p + 24, largestDigit));
    const __m256i second = _mm256_packs_epi32(EightBlocks(p + 48, largestDigit), EightBlocks(p + 72, largestDigit));
    largestValue = _mm256_max_epu16(largestValue, _mm256_max_epu16(first, second));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                        _mm256_permutevar8x32_epi32(_mm256_packus_epi16(first, second), order));
  }
  const __m256i nine = _mm256_set1_epi8(9);
  const bool allDigits = _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(largestDigit, nine), nine)) == -1;
  const __m256i byteMax = _mm256_set1_epi16(255);
  if (!allDigits || _mm256_movemask_epi8(_mm256_cmpgt_epi16(largestValue, byteMax)) != 0) return count + 1;
  return i;
}

// ---- Sixty-four bytes at a time ----

#define DIGIT_TEXT_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vnni")))
// The zero-masked forms with every lane kept: the plain ones start from an undefined vector, which
// this compiler takes for an uninitialised read.

// The values of the sixteen blocks of the 48 characters at p, one per 32-bit lane; reads 64
// characters. A byte permute gathers each block's digits into its lane (the fourth byte repeats
// the first and weighs nothing), and one dot product weighs them. `largestDigit` keeps the largest
// gathered character minus '0' (a non-digit wraps above 9).
DIGIT_TEXT_AVX512 inline __m512i SixteenBlocks(const unsigned char* p, __m512i& largestDigit) {
  const __m512i gather = _mm512_set_epi8(45, 47, 46, 45, 42, 44, 43, 42, 39, 41, 40, 39, 36, 38, 37, 36,  //
                                         33, 35, 34, 33, 30, 32, 31, 30, 27, 29, 28, 27, 24, 26, 25, 24,  //
                                         21, 23, 22, 21, 18, 20, 19, 18, 15, 17, 16, 15, 12, 14, 13, 12,  //
                                         9, 11, 10, 9, 6, 8, 7, 6, 3, 5, 4, 3, 0, 2, 1, 0);
  const __m512i weights = _mm512_set1_epi32(0x00010A64);  // 100, 10, 1, 0 from the lowest byte
  const __m512i d =
      _mm512_sub_epi8(_mm512_maskz_permutexvar_epi8(~0ull, gather, _mm512_loadu_si512(p)), _mm512_set1_epi8('0'));
  largestDigit = _mm512_max_epu8(largestDigit, d);
  return _mm512_dpbusd_epi32(_mm512_setzero_si512(), d, weights);
}

// Parses whole groups of 64 blocks while the sixteen characters past a group may be read
// (`readable` from `in` on); returns how many blocks it parsed, or `count` + 1 when one of them is
// malformed.
DIGIT_TEXT_AVX512 std::size_t ParseAvx512(const unsigned char* in, std::size_t count, std::size_t readable,
                                          std::uint8_t* out) {
  // The packs work within 128-bit lanes: dword m of lane L then holds blocks 16 m + 4 L to
  // 16 m + 4 L + 3, and belongs at dword 4 m + L.
  const __m512i order = _mm512_setr_epi32(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
  __m512i largestDigit = _mm512_setzero_si512(), anyValue = _mm512_setzero_si512();
  std::size_t i = 0;
  for (; i + 64 <= count && (i + 64) * 3 + 16 <= readable; i += 64) {
    const unsigned char* p = in + i * 3;
    // A block weighs at most 28305 (three bytes of 255), so the packs to words keep it whole.
    const __m512i ab = _mm512_packus_epi32(SixteenBlocks(p, largestDigit), SixteenBlocks(p + 48, largestDigit));
    const __m512i cd = _mm512_packus_epi32(SixteenBlocks(p + 96, largestDigit), SixteenBlocks(p + 144, largestDigit));
    anyValue = _mm512_ternarylogic_epi32(anyValue, ab, cd, 0xFE);  // 0xFE: x | y | z
    _mm512_storeu_si512(out + i, _mm512_maskz_permutexvar_epi32(0xFFFF, order, _mm512_packus_epi16(ab, cd)));
  }
  const bool allDigits = _mm512_cmpgt_epu8_mask(largestDigit, _mm512_set1_epi8(9)) == 0;
  // A value above 255 sets a bit of its word's high byte.
  if (!allDigits || _mm512_test_epi16_mask(anyValue, _mm512_set1_epi16(static_cast<short>(0xFF00))) != 0)
    return count + 1;
  return i;
}

#endif

}  // namespace

namespace {

// The digits of `count` bytes, into `out` (room for count * 3).
void FormatDigits(const std::uint8_t* in, std::size_t count, char* out) {
  std::size_t done = 0;
#ifdef DIGIT_TEXT_AVX2
  if (engine::UsableVectorWidth() != engine::VectorWidth::Scalar) done = FormatAvx2(in, count, out);
#endif
  FormatBlocks(in + done, count - done, out + done * kDigitsPerByte);
}

}  // namespace

std::string EncryptionUtils::ByteArrToStringOld(const Bytes& byteArr) {
  std::string out(byteArr.size() * kDigitsPerByte, '0');
  FormatDigits(byteArr.data(), byteArr.size(), out.data());
  return out;
}

bool EncryptionUtils::HasUniformBlock(const std::uint8_t* bytes, std::size_t size) {
  constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;
  for (std::size_t i = 0; i + 16 <= size; i += 16) {
    std::uint64_t low = 0, high = 0;
    std::memcpy(&low, bytes + i, 8);
    std::memcpy(&high, bytes + i + 8, 8);
    if (low == high && low == bytes[i] * kEveryByte) return true;
  }
  return false;
}

EncryptionUtils::DigitCipherText EncryptionUtils::EncryptToDigitText(std::string_view textValue) const {
  const std::size_t enciphered = (textValue.size() / engine::Aes256Cbc::kBlockSize + 1) * engine::Aes256Cbc::kBlockSize;
  DigitCipherText result;
  // The text is written once: each part's digits go to the first-level cache and are appended
  // from there, instead of the whole text being filled first and written over.
  result.text.reserve(enciphered * kDigitsPerByte);
  char digits[(engine::Aes256Cbc::kEncipherPartSize + engine::Aes256Cbc::kBlockSize) * kDigitsPerByte];
  cipher_->EncryptParts(reinterpret_cast<const std::uint8_t*>(textValue.data()), textValue.size(),
                        [&](const std::uint8_t* part, std::size_t, std::size_t size) {
                          // Parts start at multiples of 16, so their blocks are the whole text's.
                          result.uniformBlock = result.uniformBlock || HasUniformBlock(part, size);
                          FormatDigits(part, size, digits);
                          result.text.append(digits, size * kDigitsPerByte);
                        });
  return result;
}

namespace {

// Bytes [first, first + count) of a digit text whose length has been checked, into `out`.
void ParseDigitRange(std::string_view text, std::size_t first, std::size_t count, std::uint8_t* out) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data()) + first * kDigitsPerByte;
  std::size_t done = 0;
  bool wellFormed = true;
#ifdef DIGIT_TEXT_AVX2
  const engine::VectorWidth width = engine::UsableVectorWidth();
  if (width == engine::VectorWidth::Avx512) {
    done = ParseAvx512(in, count, text.size() - first * kDigitsPerByte, out);
    if (done > count) ThrowFirstBlockError(text);
  }
  if (width != engine::VectorWidth::Scalar) {
    // The vector loads read four characters before their blocks: two blocks first at the start.
    if (first == 0 && done == 0) wellFormed = ParseBlocks(in, done = std::min<std::size_t>(count, 2), out);
    const std::size_t rest = count - done;
    const std::size_t parsed =
        ParseAvx2(in + done * kDigitsPerByte, rest, text.size() - (first + done) * kDigitsPerByte, out + done);
    if (parsed > rest)
      wellFormed = false;
    else
      done += parsed;
  }
#endif
  if (!wellFormed || !ParseBlocks(in + done * kDigitsPerByte, count - done, out + done)) ThrowFirstBlockError(text);
}

// The bytes of a digit text whose length has been checked, into `out` (room for length / 3).
void ParseDigitText(std::string_view text, std::uint8_t* out) {
  ParseDigitRange(text, 0, text.size() / kDigitsPerByte, out);
}

void CheckDigitTextLength(std::string_view text) {
  if (text.empty()) throw DigitTextError("Invalid string value in StrToByteArray");
  if (text.size() % kDigitsPerByte != 0) throw DigitTextError("Digit text length is not a multiple of three");
}

}  // namespace

std::optional<Bytes> EncryptionUtils::StrToByteArrayOld(std::optional<std::string_view> str) {
  if (!str) return std::nullopt;
  CheckDigitTextLength(*str);
  Bytes out(str->size() / kDigitsPerByte);
  ParseDigitText(*str, out.data());
  return out;
}

std::string EncryptionUtils::DecryptString(const std::string& encryptedString) const {
  // DecryptOld of StrToByteArrayOld in one pass: each part of the digits is parsed just before it
  // is deciphered, and its plain bytes are checked as UTF-8 just after, while both are in the
  // cache. The errors are those of the separate steps in their order: a malformed digit text
  // before a length the cipher refuses (that case takes the separate steps).
  CheckDigitTextLength(encryptedString);
  const std::size_t count = encryptedString.size() / kDigitsPerByte;
  std::string text(count, '\0');
  auto* bytes = reinterpret_cast<std::uint8_t*>(text.data());
  if (count % engine::Aes256Cbc::kBlockSize != 0) {
    ParseDigitText(encryptedString, bytes);
    text.resize(cipher_->DecryptInPlace(bytes, text.size()));
    engine::MakeValidUtf8(text);
    return text;
  }
  // The plain bytes before `checked` are valid UTF-8; a sequence cut by the end of a part is
  // checked again with the next. `invalid`: the text holds an ill-formed sequence.
  std::size_t checked = 0;
  bool invalid = false;
  auto check = [&](std::size_t end) {
    if (invalid || end <= checked) return;
    const std::size_t valid =
        checked + engine::ValidUtf8PrefixLength(std::string_view(text).substr(checked, end - checked));
    invalid = end - valid >= 4;  // more than a cut sequence is left
    checked = valid;
  };
  const std::size_t length = cipher_->DecryptParts(
      count, bytes,
      [&](std::uint8_t* part, std::size_t offset, std::size_t size) {
        ParseDigitRange(encryptedString, offset, size, part);
      },
      check);
  text.resize(length);
  checked = std::min(checked, length);
  if (!invalid) check(length);
  if (invalid || checked != length) engine::MakeValidUtf8(text);
  return text;
}

}  // namespace game
