/*
 * Turns composite format strings into text and supplies the trimming, casing, comparison,
 * splitting, padding and regex helpers for UTF-8 strings. FormatList walks the format once and
 * hands the part after a placeholder's colon to FormatArg::ToText, which picks the conversion by
 * the type stored in the argument. The casing functions and the ignore-case comparisons go through
 * the same code point tables, so a change to a table shifts both. Functions that work by code
 * point rely on DecodeUtf8 moving the position they pass in, which is why their loops have no
 * increment. The tables are constants and no state is kept between calls.
 */
#include "engine/services/Text.h"

#include <regex>
#include <stdexcept>

#include "engine/services/Utf.h"

namespace engine {

// ---- composite formatting ----

std::string FormatArg::ToText(std::string_view format, const Culture& culture) const {
  // One overload for each alternative of value_; std::visit does not compile if a type added to
  // the variant is left without one. Signed integers also pass on their original byte width, which
  // the widening to 64 bits would otherwise lose.
  struct Visitor {
    std::string_view format;
    const Culture& culture;
    std::string operator()(const SignedValue& v) const {
      return number_detail::FormatSigned(v.value, v.byteWidth, format, culture);
    }
    std::string operator()(std::uint64_t v) const { return number_detail::FormatUnsigned(v, format, culture); }
    std::string operator()(float v) const { return ToString(v, format, culture); }
    std::string operator()(double v) const { return ToString(v, format, culture); }
    std::string operator()(bool v) const { return ToString(v); }
    std::string operator()(const std::string& v) const { return v; }
  };
  return std::visit(Visitor{format, culture}, value_);
}

namespace {

// Both limits are tested after each digit, so the running value is at most 999999 before the next
// step and 9999999 after it, which an int holds.
constexpr int kMaxIndex = 1000000;
constexpr int kMaxAlignment = 1000000;

// The position reported is the opening brace of the faulty placeholder, or the lone closing brace
// itself.
[[noreturn]] void FormatError(std::string_view format, std::size_t position, const std::string& why) {
  throw FormatException("Format error at position " + std::to_string(position) + " of \"" + std::string(format) +
                        "\": " + why);
}

}  // namespace

// Text is built up as the format is read, so an error late in the format throws and the part
// already built is dropped. The 16 bytes reserved per argument are a starting capacity and not a
// limit.
std::string FormatList(const Culture& culture, std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  const std::size_t n = format.size();
  std::size_t pos = 0;
  while (pos < n) {
    const char c = format[pos];
    // Closing braces that end a placeholder are consumed further down, so one met here is plain
    // text and must be doubled.
    if (c == '}') {
      if (pos + 1 < n && format[pos + 1] == '}') {
        out.push_back('}');
        pos += 2;
        continue;
      }
      FormatError(format, pos, "a closing brace without an opening one (write }} for a brace)");
    }
    if (c != '{') {  // a run of plain text up to the next brace
      std::size_t stop = pos + 1;
      while (stop < n && format[stop] != '{' && format[stop] != '}') ++stop;
      out.append(format.substr(pos, stop - pos));
      pos = stop;
      continue;
    }
    // Tested before placeholder parsing, so "{{0}}" comes out as "{0}": the pair gives a brace,
    // "0" is plain text, and the closing pair gives the other brace.
    if (pos + 1 < n && format[pos + 1] == '{') {
      out.push_back('{');
      pos += 2;
      continue;
    }
    const std::size_t start = pos;
    ++pos;
    // Spaces are accepted after the index, after the comma and after the alignment digits, as in
    // "{0 , -5 :F2}". They are not accepted before the index or between the minus sign and its
    // digits.
    auto skipSpaces = [&] {
      while (pos < n && format[pos] == ' ') ++pos;
    };
    if (pos >= n || format[pos] < '0' || format[pos] > '9') {
      FormatError(format, start, "a placeholder must start with an argument index");
    }
    int index = 0;
    while (pos < n && format[pos] >= '0' && format[pos] <= '9') {
      index = index * 10 + (format[pos] - '0');
      if (index >= kMaxIndex) FormatError(format, start, "argument index too large");
      ++pos;
    }
    skipSpaces();
    int alignment = 0;
    if (pos < n && format[pos] == ',') {
      ++pos;
      skipSpaces();
      bool left = false;
      if (pos < n && format[pos] == '-') {
        left = true;
        ++pos;
      }
      if (pos >= n || format[pos] < '0' || format[pos] > '9') FormatError(format, start, "alignment must be a number");
      while (pos < n && format[pos] >= '0' && format[pos] <= '9') {
        alignment = alignment * 10 + (format[pos] - '0');
        if (alignment >= kMaxAlignment) FormatError(format, start, "alignment too large");
        ++pos;
      }
      if (left) alignment = -alignment;
      skipSpaces();
    }
    // Stays empty without a colon, so "{0}" and "{0:}" format alike. The text after the colon is
    // passed on verbatim, spaces included, and ends at the first closing brace; a second brace
    // right behind it is read as plain text and must itself be doubled.
    std::string_view itemFormat;
    if (pos < n && format[pos] == ':') {
      const std::size_t formatStart = ++pos;
      while (pos < n && format[pos] != '}') {
        if (format[pos] == '{') FormatError(format, start, "an opening brace inside a placeholder's format");
        ++pos;
      }
      itemFormat = format.substr(formatStart, pos - formatStart);
    }
    // Catches both the end of the text and a stray character, as in "{0x}".
    if (pos >= n || format[pos] != '}') FormatError(format, start, "placeholder is not closed");
    ++pos;
    // Checked after the whole placeholder has been read, so a malformed placeholder reports its
    // syntax error even when its index is out of range too.
    if (index >= static_cast<int>(args.size())) {
      FormatError(format, start,
                  "placeholder {" + std::to_string(index) + "} has no argument (" + std::to_string(args.size()) +
                      " given)");
    }
    std::string text = args[static_cast<std::size_t>(index)].ToText(itemFormat, culture);
    // Alignment is a minimum width: "abc" under {0,5} gets two spaces in front, under {0,-5} two
    // behind, and under {0,2} it is written whole. The length is in UTF-16 units, so a code point
    // above U+FFFF counts as two.
    const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
    const std::size_t length = Utf16Length(text);
    if (length < width && alignment > 0) out.append(width - length, ' ');
    out += text;
    if (length < width && alignment < 0) out.append(width - length, ' ');
  }
  return out;
}

// ---- white space and trimming ----

bool Text::IsWhiteSpace(char32_t c) {
  if (c == U' ' || (c >= U'\t' && c <= U'\r')) return true;
  // The remaining ASCII characters are settled here, without running through the list below.
  if (c < 0x80) return false;
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

// Empty text runs through no iteration and counts as blank.
bool Text::IsNullOrWhiteSpace(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    if (!IsWhiteSpace(DecodeUtf8(text, pos))) return false;
  }
  return true;
}

namespace {

std::size_t WhiteSpacePrefix(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Decoding moves a copy of the position, so pos still points at the start of the first code
    // point that is not white space when the loop stops.
    std::size_t next = pos;
    if (!Text::IsWhiteSpace(DecodeUtf8(text, next))) break;
    pos = next;
  }
  return pos;
}

// Byte length of the text without its trailing white space. An ASCII byte is always a code point
// of its own (no sequence takes it as a continuation, a broken one ends before it), so a text that
// ends in ASCII is cut from its end; only what lies before its last non-ASCII byte is decoded, and
// only when the ASCII after it is all white space.
std::size_t WithoutWhiteSpaceSuffix(std::string_view text) {
  std::size_t tail = text.size();
  for (; tail > 0; --tail) {
    const auto byte = static_cast<unsigned char>(text[tail - 1]);
    if (byte >= 0x80) break;
    // An ASCII byte that is not white space ends the text, so the cut falls right after it and
    // nothing needs decoding.
    if (!Text::IsWhiteSpace(byte)) return tail;
  }
  text = text.substr(0, tail);
  // The end moves up past each code point that is not white space, so the last such one decides.
  // For "a", U+00A0 and a space (4 bytes), the loop above drops the space, leaving 3 bytes, and
  // this one stops the end at 1.
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    if (!Text::IsWhiteSpace(DecodeUtf8(text, pos))) end = pos;
  }
  return end;
}

}  // namespace

std::string Text::Trim(std::string_view text) {
  // The prefix goes first, so text made up of white space is already empty when the suffix is
  // measured.
  const std::size_t start = WhiteSpacePrefix(text);
  text.remove_prefix(start);
  return std::string(text.substr(0, WithoutWhiteSpaceSuffix(text)));
}

std::string Text::TrimStart(std::string_view text) { return std::string(text.substr(WhiteSpacePrefix(text))); }

std::string Text::TrimEnd(std::string_view text) { return std::string(text.substr(0, WithoutWhiteSpaceSuffix(text))); }

// The set is matched byte by byte. A multi-byte character in it would be taken as separate bytes
// and could cut through other characters that share one of them.
std::string Text::Trim(std::string_view text, std::string_view asciiChars) {
  const std::size_t start = text.find_first_not_of(asciiChars);
  // Nothing is left to keep, which includes empty input. Past this point the search from the end
  // finds at least the byte at start.
  if (start == std::string_view::npos) return std::string();
  const std::size_t end = text.find_last_not_of(asciiChars);
  return std::string(text.substr(start, end - start + 1));
}

// ---- casing ----

namespace {

// Blocks where upper and lower case letters alternate (upper at even code points, or at odd ones).
struct PairedRange {
  char32_t first;
  char32_t last;
  // With true, U+0100 is the capital of U+0101; with false, U+0139 is the capital of U+013A.
  bool upperIsEven;
};
// A range must start on a capital and end on a small letter, so that a step of one from either
// stays within the range. The gaps matter: U+0130 and U+0131 would be taken for a pair if the
// first two ranges were joined.
constexpr PairedRange kPairedRanges[] = {
    {0x0100, 0x012F, true},  {0x0132, 0x0137, true},  {0x0139, 0x0148, false}, {0x014A, 0x0177, true},
    {0x0179, 0x017E, false}, {0x01CD, 0x01DC, false}, {0x01DE, 0x01EF, true},  {0x01F8, 0x021F, true},
    {0x0222, 0x0233, true},  {0x0460, 0x0481, true},  {0x048A, 0x04BF, true},  {0x04C1, 0x04CE, false},
    {0x04D0, 0x052F, true},  {0x1E00, 0x1E95, true},  {0x1EA0, 0x1EFF, true},
};

// Runs of lower-case letters whose capitals lie a fixed distance below.
struct ShiftedRange {
  // The bounds are those of the small letters; ToLower subtracts the distance to get the range of
  // the capitals. U+0430 to U+044F with 32 gives U+0410 to U+042F.
  char32_t lowerFirst;
  char32_t lowerLast;
  char32_t distance;
};
// The first two entries leave out U+00F7, the division sign, and with it U+00D7, the
// multiplication sign. The gap at U+03C2 leaves final sigma to kUpperOnly.
constexpr ShiftedRange kShiftedRanges[] = {
    {0x00E0, 0x00F6, 32}, {0x00F8, 0x00FE, 32}, {0x03AD, 0x03AF, 37}, {0x03B1, 0x03C1, 32},
    {0x03C3, 0x03CB, 32}, {0x03CD, 0x03CE, 63}, {0x0430, 0x044F, 32}, {0x0450, 0x045F, 80},
    {0x0561, 0x0586, 48}, {0xFF41, 0xFF5A, 32},
};

struct CasePair {
  char32_t lower;
  char32_t upper;
};
// Exact pairs used in both directions, for letters that fit neither kind of range.
constexpr CasePair kBothWays[] = {{0xFF, 0x178}, {0x3AC, 0x386}, {0x3CC, 0x38C}, {0x4CF, 0x4C0}};
// Mappings without a way back: micro sign, dotless i, long s and final sigma upper-case to
// letters whose lower case is another letter; the dotted capital I lower-cases to i.
constexpr CasePair kUpperOnly[] = {{0xB5, 0x39C}, {0x131, U'I'}, {0x17F, U'S'}, {0x3C2, 0x3A3}};
constexpr CasePair kLowerOnly[] = {{U'i', 0x130}};

}  // namespace

// A small letter is listed in one table at most, so the order of the lookups does not affect the
// result. A code point found in none comes back unchanged.
char32_t Text::ToUpper(char32_t c) {
  if (c < 0x80) return (c >= U'a' && c <= U'z') ? c - 32 : c;
  for (const ShiftedRange& r : kShiftedRanges) {
    if (c >= r.lowerFirst && c <= r.lowerLast) return c - r.distance;
  }
  for (const PairedRange& r : kPairedRanges) {
    // A capital is kept and a small letter steps down by one: U+0101 is odd in a range with even
    // capitals, so it becomes U+0100.
    if (c >= r.first && c <= r.last) return ((c % 2 == 0) == r.upperIsEven) ? c : c - 1;
  }
  for (const CasePair& p : kBothWays) {
    if (c == p.lower) return p.upper;
  }
  for (const CasePair& p : kUpperOnly) {
    if (c == p.lower) return p.upper;
  }
  return c;
}

char32_t Text::ToLower(char32_t c) {
  if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 32 : c;
  for (const ShiftedRange& r : kShiftedRanges) {
    // The table holds small letters, so both bounds are moved down to the capitals before the
    // test.
    if (c >= r.lowerFirst - r.distance && c <= r.lowerLast - r.distance) return c + r.distance;
  }
  for (const PairedRange& r : kPairedRanges) {
    if (c >= r.first && c <= r.last) return ((c % 2 == 0) == r.upperIsEven) ? c + 1 : c;
  }
  for (const CasePair& p : kBothWays) {
    if (c == p.upper) return p.lower;
  }
  for (const CasePair& p : kLowerOnly) {
    if (c == p.upper) return p.lower;
  }
  return c;
}

namespace {

template <class Map>
std::string MapCodePoints(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t c = DecodeUtf8(text, pos);
    const char32_t mapped = map(c);
    // Unchanged code points are copied as their original bytes. U+FFFD is left out of that
    // shortcut, so whatever bytes decoded to it are written as the properly encoded character.
    if (mapped == c && c != kReplacementCharacter) {
      out.append(text.substr(start, pos - start));
    } else {
      AppendUtf8(out, mapped);
    }
  }
  return out;
}

}  // namespace

std::string Text::ToUpperInvariant(std::string_view text) { return MapCodePoints(text, [](char32_t c) { return ToUpper(c); }); }

std::string Text::ToLowerInvariant(std::string_view text) { return MapCodePoints(text, [](char32_t c) { return ToLower(c); }); }

std::string Text::ToUpper(std::string_view text, const Culture& culture) {
  if (!culture.Data().turkicCasing) return ToUpperInvariant(text);
  // Only small i needs an exception here, since the general table already maps dotless i to I.
  return MapCodePoints(text, [](char32_t c) -> char32_t { return c == U'i' ? 0x130 : ToUpper(c); });
}

std::string Text::ToLower(std::string_view text, const Culture& culture) {
  if (!culture.Data().turkicCasing) return ToLowerInvariant(text);
  return MapCodePoints(text, [](char32_t c) -> char32_t { return c == U'I' ? 0x131 : ToLower(c); });
}

// ---- comparisons ----

namespace {

// The culture forms fold case through the same invariant tables; the current culture is not
// consulted.
bool IgnoresCase(StringComparison comparison) {
  return comparison == StringComparison::OrdinalIgnoreCase ||
         comparison == StringComparison::InvariantCultureIgnoreCase ||
         comparison == StringComparison::CurrentCultureIgnoreCase;
}

// A key whose order is the order of the code point's UTF-16 units: supplementary planes sort
// between U+D7FF and U+E000.
std::uint32_t Utf16OrderKey(char32_t c) {
  // Supplementary code points get keys from 0xD800 to 0x10D7FF, and U+E000 upwards gets keys from
  // 0x10E000, so the two groups do not overlap. U+1F600 gets 0x1CE00 and sorts before U+FF5E with
  // 0x10FF5E, although its code point is larger.
  if (c >= 0x10000) return 0xD800 + (c - 0x10000);
  if (c >= 0xE000) return c + 0x100000;
  return c;
}

int CompareCodePoints(std::string_view a, std::string_view b, bool ignoreCase) {
  // Each side has its own byte position, because code points that match after folding can differ
  // in encoded length.
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t x = DecodeUtf8(a, i);
    char32_t y = DecodeUtf8(b, j);
    if (ignoreCase) {
      x = Text::ToUpper(x);
      y = Text::ToUpper(y);
    }
    if (x != y) return Utf16OrderKey(x) < Utf16OrderKey(y) ? -1 : 1;
  }
  // All code points compared so far are equal, so the text with something left over is the longer
  // one and sorts last.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace

int Text::Compare(std::string_view a, std::string_view b, StringComparison comparison) {
  return CompareCodePoints(a, b, IgnoresCase(comparison));
}

bool Text::Equals(std::string_view a, std::string_view b, StringComparison comparison) {
  if (!IgnoresCase(comparison)) return a == b;
  return CompareCodePoints(a, b, true) == 0;
}

bool Text::StartsWith(std::string_view text, std::string_view prefix, StringComparison comparison) {
  // substr clamps to the length of the text, so a text shorter than the prefix compares unequal
  // instead of throwing.
  if (!IgnoresCase(comparison)) return text.substr(0, prefix.size()) == prefix;
  return ToUpperInvariant(text).starts_with(ToUpperInvariant(prefix));
}

bool Text::EndsWith(std::string_view text, std::string_view suffix, StringComparison comparison) {
  // The size test must come first: without it the subtraction would wrap around for a suffix
  // longer than the text.
  if (!IgnoresCase(comparison)) return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
  return ToUpperInvariant(text).ends_with(ToUpperInvariant(suffix));
}

bool Text::Contains(std::string_view text, std::string_view part, StringComparison comparison) {
  return IndexOf(text, part, comparison) != std::string_view::npos;
}

std::size_t Text::IndexOf(std::string_view text, std::string_view part, StringComparison comparison) {
  if (!IgnoresCase(comparison)) return text.find(part);
  // Upper-casing may change byte lengths (dotless i, long s), so search code point by code point.
  const std::string needle = ToUpperInvariant(part);
  // The end of the text is a valid start too, which lets an empty part match at offset 0 even in
  // empty text. Searching for "ix" in "a", dotless i, "x" folds the needle to "IX", fails at 0 and
  // returns 1, an offset into the text as given and not into its upper-cased form.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t pos = start, k = 0;
    bool matched = true;
    while (k < needle.size()) {
      if (pos >= text.size()) {
        matched = false;
        break;
      }
      std::string upper;
      AppendUtf8(upper, ToUpper(DecodeUtf8(text, pos)));
      // k is below the needle's size here, and compare clamps the length at the needle's end, so
      // an upper-cased code point longer than the rest of the needle is a mismatch.
      if (needle.compare(k, upper.size(), upper) != 0) {
        matched = false;
        break;
      }
      k += upper.size();
    }
    if (matched) return start;
    if (start == text.size()) break;
    // Called for its effect on start alone: the next attempt begins at the following code point
    // and not in the middle of one.
    DecodeUtf8(text, start);
  }
  return std::string_view::npos;
}

// An empty part is found at the end, so the result is then text.size().
std::size_t Text::LastIndexOf(std::string_view text, std::string_view part) { return text.rfind(part); }

// ---- split, join, replace, pad ----

namespace {

// Neighbouring separators give empty entries: "a,,b" gives "a", "" and "b". Empty text gives a
// single empty entry, or none with RemoveEmptyEntries.
std::vector<std::string> SplitBy(std::string_view text, std::string_view separator, SplitOptions options) {
  const bool removeEmpty = (static_cast<unsigned>(options) & static_cast<unsigned>(SplitOptions::RemoveEmptyEntries)) != 0;
  const bool trim = (static_cast<unsigned>(options) & static_cast<unsigned>(SplitOptions::TrimEntries)) != 0;
  std::vector<std::string> parts;
  auto add = [&](std::string_view part) {
    std::string entry = trim ? Text::Trim(part) : std::string(part);
    if (removeEmpty && entry.empty()) return;
    parts.push_back(std::move(entry));
  };
  // An empty separator would be found at start again and again without moving on, so the whole
  // text becomes one entry, still subject to the options.
  if (separator.empty()) {
    add(text);
    return parts;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      // Runs after a trailing separator as well, where start equals the text's size and the entry
      // is empty.
      add(text.substr(start));
      break;
    }
    add(text.substr(start, at - start));
    start = at + separator.size();
  }
  return parts;
}

}  // namespace

std::vector<std::string> Text::Split(std::string_view text, char separator, SplitOptions options) {
  // The view points at the local parameter, which is enough because SplitBy copies its entries
  // into strings before it returns.
  return SplitBy(text, std::string_view(&separator, 1), options);
}

std::vector<std::string> Text::Split(std::string_view text, std::string_view separator, SplitOptions options) {
  return SplitBy(text, separator, options);
}

std::string Text::Join(std::string_view separator, std::span<const std::string> parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

std::string Text::Join(std::string_view separator, std::initializer_list<std::string_view> parts) {
  std::string out;
  // A flag is needed because an empty out does not mean that no part was added: "" and "a" joined
  // with "," must give ",a".
  bool first = true;
  for (std::string_view part : parts) {
    if (!first) out += separator;
    out += part;
    first = false;
  }
  return out;
}

std::string Text::Replace(std::string_view text, std::string_view from, std::string_view to) {
  // An empty text would match at the same place forever, since start moves on by its size.
  if (from.empty()) throw std::invalid_argument("Text::Replace needs a non-empty text to replace");
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(from, start);
    if (at == std::string_view::npos) break;
    out.append(text.substr(start, at - start));
    out.append(to);
    // The search continues behind the match in the source text, so inserted text is not searched
    // again: replacing "a" by "aa" in "aba" gives "aabaa".
    start = at + from.size();
  }
  out.append(text.substr(start));
  return out;
}

// Text already at or over the width is returned whole. The pad is one byte, so it has to be ASCII
// for the result to remain UTF-8.
std::string Text::PadLeft(std::string_view text, std::size_t width, char pad) {
  const std::size_t length = Utf16Length(text);
  std::string out;
  if (length < width) out.assign(width - length, pad);
  out += text;
  return out;
}

std::string Text::PadRight(std::string_view text, std::size_t width, char pad) {
  const std::size_t length = Utf16Length(text);
  std::string out(text);
  if (length < width) out.append(width - length, pad);
  return out;
}

// ---- regular expressions ----

std::string Text::RegexReplace(std::string_view input, std::string_view pattern, std::string_view replacement) {
  // The pattern is compiled anew for each call, which is costly in a loop.
  const std::regex re{std::string(pattern), std::regex::ECMAScript};
  // "$0" means the whole match here; the ECMAScript form of that is "$&".
  std::string format;
  for (std::size_t i = 0; i < replacement.size(); ++i) {
    if (replacement[i] == '$' && i + 1 < replacement.size()) {
      // The pair is copied and skipped as a unit. Otherwise the second dollar of "$$0" would be
      // read as the start of "$0", and the result would lose its literal "$0".
      if (replacement[i + 1] == '$') {
        format += "$$";
        ++i;
        continue;
      }
      // A digit after the zero makes it a two-digit group number, so "$01" is passed on unchanged.
      if (replacement[i + 1] == '0' && (i + 2 >= replacement.size() || replacement[i + 2] < '0' || replacement[i + 2] > '9')) {
        format += "$&";
        ++i;
        continue;
      }
    }
    format.push_back(replacement[i]);
  }
  return std::regex_replace(std::string(input), re, format);
}

bool Text::RegexIsMatch(std::string_view input, std::string_view pattern) {
  const std::regex re{std::string(pattern), std::regex::ECMAScript};
  // Searches for a match anywhere in the input; a pattern has to carry its own ^ and $ to cover
  // the whole text.
  return std::regex_search(input.begin(), input.end(), re);
}

}  // namespace engine
