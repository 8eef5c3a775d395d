#include "engine/services/Utf.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/core/VectorWidth.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace engine {

namespace {

bool InRange(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// Whether the U+FFFD decoded from text[pos, next) is written out in the text (valid), not the
// stand-in for an ill-formed subpart.
bool IsWrittenReplacement(std::string_view text, std::size_t pos, std::size_t next) {
  return next - pos == 3 && text.substr(pos, 3) == "\xEF\xBF\xBD";
}

// Walks the text as runs of ASCII bytes (handed over whole) and the code points between them
// (decoded one by one, ill-formed subparts as U+FFFD), so ASCII costs no decoding.
template <class OnAscii, class OnCodePoint>
void Walk(std::string_view text, OnAscii&& onAscii, OnCodePoint&& onCodePoint) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t run = AsciiPrefixLength(text.substr(pos));
    if (run > 0) {
      onAscii(text.substr(pos, run));
      pos += run;
      if (pos == text.size()) break;
    }
    onCodePoint(DecodeUtf8(text, pos));
  }
}

}  // namespace

std::size_t AsciiPrefixLength(std::string_view text) {
  const char* p = text.data();
  const std::size_t size = text.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  // 64 bytes a step while no byte has its top bit set; then the first that has, 16 at a time.
  const auto topBits = [p](std::size_t at) {
    return _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)));
  };
  for (; i + 64 <= size; i += 64) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 32));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 48));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0) break;
  }
  for (; i + 16 <= size; i += 16)
    if (const int mask = topBits(i)) return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
#else
  // Eight bytes a step while no byte has its top bit set; the first that has is found in its word.
  constexpr std::uint64_t kTopBits = 0x8080808080808080ull;
  for (std::uint64_t word; i + 8 <= size; i += 8) {
    std::memcpy(&word, p + i, 8);
    if (word & kTopBits) break;
  }
#endif
  while (i < size && static_cast<unsigned char>(p[i]) < 0x80) ++i;
  return i;
}

namespace {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define UTF_AVX2 1

// Classes of two-byte patterns, one bit each; a byte pair is ill-formed where the classes of the
// first byte's high and low half and of the second byte's high half share a bit.
constexpr std::uint8_t kTooShort = 1 << 0;      // a lead, then a lead or ASCII
constexpr std::uint8_t kTooLong = 1 << 1;       // ASCII, then a continuation
constexpr std::uint8_t kOverlong3 = 1 << 2;     // E0, then 80..9F
constexpr std::uint8_t kTooLarge = 1 << 3;      // F4, then 90..BF; F5..FF, then 80..BF
constexpr std::uint8_t kSurrogate = 1 << 4;     // ED, then A0..BF
constexpr std::uint8_t kOverlong2 = 1 << 5;     // C0 or C1, then a continuation
constexpr std::uint8_t kTooLarge1000 = 1 << 6;  // F5..FF, then 80..8F
constexpr std::uint8_t kOverlong4 = 1 << 6;     // F0, then 80..8F
constexpr std::uint8_t kTwoConts = 1 << 7;      // a continuation, then one: right only as a third or fourth byte
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

// The three tables of the check, by a byte's high or low half.
constexpr std::uint8_t kFirstHigh[16] = {kTooLong,
                                         kTooLong,
                                         kTooLong,
                                         kTooLong,
                                         kTooLong,
                                         kTooLong,
                                         kTooLong,
                                         kTooLong,  // ASCII
                                         kTwoConts,
                                         kTwoConts,
                                         kTwoConts,
                                         kTwoConts,                                            // continuations
                                         kTooShort | kOverlong2,                               // C0..CF
                                         kTooShort,                                            // D0..DF
                                         kTooShort | kOverlong3 | kSurrogate,                  // E0..EF
                                         kTooShort | kTooLarge | kTooLarge1000 | kOverlong4};  // F0..FF
constexpr std::uint8_t kFirstLow[16] = {kCarry | kOverlong3 | kOverlong2 | kOverlong4,         // _0
                                        kCarry | kOverlong2,                                   // _1
                                        kCarry,
                                        kCarry,                              // _2, _3
                                        kCarry | kTooLarge,                  // _4
                                        kCarry | kTooLarge | kTooLarge1000,  // _5
                                        kCarry | kTooLarge | kTooLarge1000,
                                        kCarry | kTooLarge | kTooLarge1000,
                                        kCarry | kTooLarge | kTooLarge1000,
                                        kCarry | kTooLarge | kTooLarge1000,
                                        kCarry | kTooLarge | kTooLarge1000,
                                        kCarry | kTooLarge | kTooLarge1000,
                                        kCarry | kTooLarge | kTooLarge1000,
                                        kCarry | kTooLarge | kTooLarge1000 | kSurrogate,  // _D
                                        kCarry | kTooLarge | kTooLarge1000,
                                        kCarry | kTooLarge | kTooLarge1000};
constexpr std::uint8_t kSecondHigh[16] = {
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,                                                                    // ASCII
    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4,  // 80..8F
    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge,                   // 90..9F
    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,                   // A0..AF
    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,                   // B0..BF
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort};  // leads

__attribute__((target("avx2"))) inline __m256i Table(const std::uint8_t (&t)[16]) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t)));
}

// The bytes of `input` moved up by N, the last N bytes of `previous` coming in below.
template <int N>
__attribute__((target("avx2"))) inline __m256i Before(__m256i input, __m256i previous) {
  return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(previous, input, 0x21), 16 - N);
}

// The check of 32-byte blocks in order: `Errors` gives a block's flags (none when its sequences
// are well-formed as far as the block shows), each block seen with the three bytes before it.
class BlockCheck {
 public:
  __attribute__((target("avx2"))) BlockCheck()
      : firstHigh_(Table(kFirstHigh)), firstLow_(Table(kFirstLow)), secondHigh_(Table(kSecondHigh)) {}

  __attribute__((target("avx2"))) __m256i Errors(__m256i input) {
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i prev1 = Before<1>(input, previous_);
    const __m256i special = _mm256_and_si256(
        _mm256_and_si256(_mm256_shuffle_epi8(firstHigh_, _mm256_and_si256(_mm256_srli_epi16(prev1, 4), nibble)),
                         _mm256_shuffle_epi8(firstLow_, _mm256_and_si256(prev1, nibble))),
        _mm256_shuffle_epi8(secondHigh_, _mm256_and_si256(_mm256_srli_epi16(input, 4), nibble)));
    // A continuation after a continuation is right where it is the third or fourth byte.
    const __m256i third = _mm256_subs_epu8(Before<2>(input, previous_), _mm256_set1_epi8(0xE0 - 0x80));
    const __m256i fourth = _mm256_subs_epu8(Before<3>(input, previous_), _mm256_set1_epi8(0xF0 - 0x80));
    const __m256i must23 = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
    previous_ = input;
    return _mm256_xor_si256(must23, special);
  }

  // An ASCII block: its bytes before the next block are as good as zeros to the tables.
  __attribute__((target("avx2"))) void PassAscii() { previous_ = _mm256_setzero_si256(); }

 private:
  __m256i firstHigh_, firstLow_, secondHigh_;
  __m256i previous_ = _mm256_setzero_si256();
};

// Non-zero bytes where the block's last bytes start a sequence that must go on past it.
__attribute__((target("avx2"))) inline __m256i CutAtEnd(__m256i block) {
  // Above 0xEF, 0xDF, 0xBF from the end.
  const __m256i lastLeads = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  //
                                             -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                             static_cast<char>(0xEF), static_cast<char>(0xDF), static_cast<char>(0xBF));
  return _mm256_subs_epu8(block, lastLeads);
}

// The bytes before the first 32-byte block in which the check finds an ill-formed sequence, or
// an ASCII block after a cut one: a multiple of 32, the size rounded down to 32 when every whole
// block passes. The bytes after that and the sequence that ends the last block passed are the
// caller's to check. Texts are mostly ASCII with letters of other scripts here and there, so the
// ASCII test takes 64 bytes at once: a branch per 32 bytes costs more in mispredictions than the
// check of an ASCII half saves.
__attribute__((target("avx2"))) std::size_t FirstFlaggedBlock(const unsigned char* p, std::size_t size) {
  BlockCheck check;
  __m256i previousCut = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; i + 64 <= size; i += 64) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32));
    if (_mm256_movemask_epi8(_mm256_or_si256(low, high)) == 0) {
      if (!_mm256_testz_si256(previousCut, previousCut)) return i;  // ASCII after a sequence that had to go on
      check.PassAscii();
      continue;
    }
    const __m256i lowErrors = check.Errors(low);
    if (!_mm256_testz_si256(lowErrors, lowErrors)) return i;
    const __m256i highErrors = check.Errors(high);
    if (!_mm256_testz_si256(highErrors, highErrors)) return i + 32;
    previousCut = CutAtEnd(high);
  }
  if (i + 32 <= size) {
    const __m256i last = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m256i errors = _mm256_movemask_epi8(last) == 0 ? previousCut : check.Errors(last);
    if (_mm256_testz_si256(errors, errors)) i += 32;
  }
  return i;
}

#define UTF_AVX512 __attribute__((target("avx512f,avx512bw")))

// The zero-masked forms with every lane kept: the plain ones start from an undefined vector, which
// this compiler takes for an uninitialised read.
constexpr __mmask64 kAllBytes = ~0ull;

UTF_AVX512 inline __m512i Table512(const std::uint8_t (&t)[16]) {
  return _mm512_maskz_broadcast_i32x4(0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(t)));
}

UTF_AVX512 inline __m512i HighNibbles(__m512i v) {
  return _mm512_and_si512(_mm512_maskz_srli_epi16(0xFFFFFFFF, v, 4), _mm512_set1_epi8(0x0F));
}

// As Before, over the four 128-bit lanes of a 64-byte block.
template <int N>
UTF_AVX512 inline __m512i Before512(__m512i input, __m512i previous) {
  return _mm512_alignr_epi8(input, _mm512_maskz_alignr_epi32(0xFFFF, input, previous, 12), 16 - N);
}

// FirstFlaggedBlock 64 bytes at a time, the last part block read with the bytes past the end as
// zeros: a multiple of 64, or `size` when every byte passes.
UTF_AVX512 std::size_t FirstFlaggedBlock64(const unsigned char* p, std::size_t size) {
  const __m512i firstHigh = Table512(kFirstHigh), firstLow = Table512(kFirstLow), secondHigh = Table512(kSecondHigh);
  const __m512i nibble = _mm512_set1_epi8(0x0F);
  alignas(64) std::uint8_t lastLeadBytes[64];
  std::memset(lastLeadBytes, 0xFF, sizeof lastLeadBytes);
  lastLeadBytes[61] = 0xEF;
  lastLeadBytes[62] = 0xDF;
  lastLeadBytes[63] = 0xBF;
  const __m512i lastLeads = _mm512_load_si512(lastLeadBytes);
  __m512i previous = _mm512_setzero_si512(), previousCut = _mm512_setzero_si512();
  for (std::size_t i = 0; i < size; i += 64) {
    const __m512i input =
        size - i >= 64 ? _mm512_loadu_si512(p + i) : _mm512_maskz_loadu_epi8((1ull << (size - i)) - 1, p + i);
    __m512i error;
    if (_mm512_movepi8_mask(input) == 0) {
      error = previousCut;  // ASCII after a sequence that had to go on
    } else {
      const __m512i prev1 = Before512<1>(input, previous);
      const __m512i special = _mm512_and_si512(
          _mm512_and_si512(_mm512_maskz_shuffle_epi8(kAllBytes, firstHigh, HighNibbles(prev1)),
                           _mm512_maskz_shuffle_epi8(kAllBytes, firstLow, _mm512_and_si512(prev1, nibble))),
          _mm512_maskz_shuffle_epi8(kAllBytes, secondHigh, HighNibbles(input)));
      // A continuation after a continuation is right where it is the third or fourth byte.
      const __m512i third = _mm512_subs_epu8(Before512<2>(input, previous), _mm512_set1_epi8(0xE0 - 0x80));
      const __m512i fourth = _mm512_subs_epu8(Before512<3>(input, previous), _mm512_set1_epi8(0xF0 - 0x80));
      const __m512i must23 =
          _mm512_and_si512(_mm512_or_si512(third, fourth), _mm512_set1_epi8(static_cast<char>(0x80)));
      error = _mm512_xor_si512(must23, special);
      previousCut = _mm512_subs_epu8(input, lastLeads);
    }
    if (_mm512_test_epi8_mask(error, error) != 0) return i;
    previous = input;
  }
  return size;
}

#endif

}  // namespace

std::size_t ValidUtf8PrefixLength(std::string_view text) {
  std::size_t start = 0;
#ifdef UTF_AVX2
  const VectorWidth width = text.size() >= 64 ? UsableVectorWidth() : VectorWidth::Scalar;
  if (width != VectorWidth::Scalar) {
    // The whole blocks before the first flagged one are valid up to their last sequence, which
    // may be cut or run on past them: the walk below goes on from the start of that sequence.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    start = width == VectorWidth::Avx512 ? FirstFlaggedBlock64(p, text.size()) : FirstFlaggedBlock(p, text.size());
    if (start > 0) --start;
    while (start > 0 && (p[start] & 0xC0) == 0x80) --start;
  }
#endif
  for (std::size_t pos = start;;) {
    pos += AsciiPrefixLength(text.substr(pos));
    if (pos == text.size()) return pos;
    std::size_t next = pos;
    if (DecodeUtf8(text, next) == kReplacementCharacter && !IsWrittenReplacement(text, pos, next)) return pos;
    pos = next;
  }
}

char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  // The allowed range of the second byte depends on the lead byte; it is what rules out
  // overlong forms, encoded surrogates and values above U+10FFFF.
  int length = 0;
  unsigned char secondLow = 0x80, secondHigh = 0xBF;
  char32_t value = 0;
  if (InRange(lead, 0xC2, 0xDF)) {
    length = 2;
    value = lead & 0x1F;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) secondLow = 0xA0;
    if (lead == 0xED) secondHigh = 0x9F;
  } else if (InRange(lead, 0xF0, 0xF4)) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) secondLow = 0x90;
    if (lead == 0xF4) secondHigh = 0x8F;
  } else {
    ++pos;  // a continuation byte or a byte that never starts a sequence
    return kReplacementCharacter;
  }
  std::size_t next = pos + 1;
  for (int i = 1; i < length; ++i, ++next) {
    if (next >= text.size()) {
      pos = next;
      return kReplacementCharacter;
    }
    const auto byte = static_cast<unsigned char>(text[next]);
    const unsigned char low = i == 1 ? secondLow : 0x80;
    const unsigned char high = i == 1 ? secondHigh : 0xBF;
    if (!InRange(byte, low, high)) {
      pos = next;  // the offending byte starts the next sequence
      return kReplacementCharacter;
    }
    value = (value << 6) | (byte & 0x3F);
  }
  pos = next;
  return value;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacementCharacter;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacementCharacter;
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  Walk(
      utf8, [&](std::string_view ascii) { out.append(ascii.begin(), ascii.end()); },
      [&](char32_t cp) { AppendUtf16(out, cp); });
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      const char32_t cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      AppendUtf8(out, cp);
      ++i;
    } else {
      AppendUtf8(out, unit);  // a lone surrogate becomes U+FFFD here
    }
  }
  return out;
}

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  Walk(
      utf8, [&](std::string_view ascii) { units += ascii.size(); },
      [&](char32_t cp) { units += cp >= 0x10000 ? 2 : 1; });
  return units;
}

bool IsValidUtf8(std::string_view text) { return ValidUtf8PrefixLength(text) == text.size(); }

namespace {

// The text from `validPrefix` on with every ill-formed subpart replaced, after the valid prefix.
std::string SanitizeFrom(std::string_view text, std::size_t validPrefix) {
  std::string out;
  out.reserve(text.size() + 8);
  out.append(text.substr(0, validPrefix));
  Walk(
      text.substr(validPrefix), [&](std::string_view ascii) { out.append(ascii); },
      [&](char32_t cp) { AppendUtf8(out, cp); });
  return out;
}

}  // namespace

std::string SanitizeUtf8(std::string_view text) {
  const std::size_t valid = ValidUtf8PrefixLength(text);
  if (valid == text.size()) return std::string(text);
  return SanitizeFrom(text, valid);
}

void MakeValidUtf8(std::string& text) {
  const std::size_t valid = ValidUtf8PrefixLength(text);
  if (valid != text.size()) text = SanitizeFrom(text, valid);
}

std::size_t CodePointCount(std::string_view utf8) {
  std::size_t count = 0;
  Walk(
      utf8, [&](std::string_view ascii) { count += ascii.size(); }, [&](char32_t) { ++count; });
  return count;
}

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr const char* kEllipsis = "\u2026";

// Control characters a terminal acts on or hides: C0, DEL, C1, and the format controls that
// reorder or hide what follows them.
bool IsShownAsEscape(char32_t c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
}

void AppendByteEscape(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 15];
}

void AppendCodePointEscape(std::string& out, char32_t c) {
  if (c < 0x80) {
    AppendByteEscape(out, static_cast<unsigned char>(c));
    return;
  }
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(c >> shift) & 15];
}

}  // namespace

std::string ShownMessage(std::string_view message, std::size_t maxWord, std::size_t maxCharacters) {
  std::string out;
  std::size_t total = 0;
  std::size_t inWord = 0;
  bool wordCut = false;
  for (std::size_t pos = 0; pos < message.size();) {
    const std::size_t start = pos;
    const char32_t c = DecodeUtf8(message, pos);
    if (c == U' ') {
      inWord = 0;
      wordCut = false;
    } else if (wordCut) {
      continue;
    } else if (inWord == maxWord) {
      out += kEllipsis;
      wordCut = true;
      continue;
    }
    if (total == maxCharacters) {
      out += kEllipsis;
      break;
    }
    const std::string_view bytes = message.substr(start, pos - start);
    if (c == kReplacementCharacter && bytes != "\xEF\xBF\xBD") {
      for (const char b : bytes) AppendByteEscape(out, static_cast<unsigned char>(b));
    } else if (IsShownAsEscape(c)) {
      AppendCodePointEscape(out, c);
    } else if (c == U'\\') {
      out += "\\\\";
    } else {
      out += bytes;
    }
    ++total;
    if (c != U' ') ++inWord;
  }
  return out;
}

std::string ShownText(std::string_view text, std::size_t maxCharacters) {
  return ShownMessage(text, std::string_view::npos, maxCharacters);
}

}  // namespace engine
