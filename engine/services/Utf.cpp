#include "engine/services/Utf.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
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

std::size_t ValidUtf8PrefixLength(std::string_view text) {
  for (std::size_t pos = 0;;) {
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

}  // namespace engine
