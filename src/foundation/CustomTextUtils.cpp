/*
 * Wraps values in rich-text tags, adds or strips single line breaks, and reads numbers out of
 * loosely formatted text. The tag functions turn their argument into text in the current culture,
 * return blank text untouched and otherwise fill a template through one shared helper. The parsers
 * first filter the characters, then parse with the invariant culture, so the device's language
 * does not change the result. Their failures go through one helper that quotes the input as it was
 * given.
 */
#include "foundation/CustomTextUtils.h"

#include <cmath>

#include "engine/services/Utf.h"

namespace game {

namespace {

std::string TextOf(const engine::FormatArg& value) { return value.ToText({}, engine::Culture::Current()); }

std::string Wrap(std::string_view prefixTemplate, std::string_view fill, const std::string& text,
                 std::string_view suffix) {
  std::string out = engine::Text::Replace(prefixTemplate, CustomTextUtils::REPLACEMENT, fill);
  out += text;
  out += suffix;
  return out;
}

[[noreturn]] void Fail(std::string_view prefix, std::string_view value) {
  // Callers end their prefix with an opening quote; this adds the closing one.
  throw engine::FormatException(std::string(prefix) + std::string(value) + "'");
}

// The integer parsers' cleaning: digits, white space and "-" stay; trimmed; spaces removed.
std::string CleanIntegerText(std::string_view value) {
  std::string kept;
  for (std::size_t pos = 0; pos < value.size();) {
    std::size_t begin = pos;
    // Decoding moves pos past one whole character, so the slice from begin copies multi-byte white
    // space intact.
    char32_t c = engine::DecodeUtf8(value, pos);
    if ((c >= U'0' && c <= U'9') || c == U'-' || engine::Text::IsWhiteSpace(c)) kept.append(value.substr(begin, pos - begin));
  }
  // "1 234" becomes "1234", and "1,234 -" becomes "1234-", which the trailing-sign style reads as
  // -1234.
  return engine::Text::Replace(engine::Text::Trim(kept), " ", "");
}

constexpr engine::NumberStyles kSignedInteger = engine::NumberStyles::Integer | engine::NumberStyles::AllowTrailingSign;

}  // namespace

std::string CustomTextUtils::GoldText(std::int64_t gold) { return std::to_string(gold); }

std::string CustomTextUtils::Color(const engine::FormatArg& text, std::string_view hexaColor) {
  std::string s = TextOf(text);
  if (engine::Text::Trim(s).empty()) return s;
  return Wrap(TAG_COLOR_PREFIX, hexaColor, s, TAG_COLOR_SUFFIX);
}

std::string CustomTextUtils::Color(const engine::FormatArg& text, engine::Color color) {
  return Color(text, ColorToHexWithoutHash(color));
}

std::string CustomTextUtils::ColorToHexWithoutHash(engine::Color color) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string out;
  for (float channel : {color.r, color.g, color.b, color.a}) {
    float clamped = engine::Mathf::Clamp01(channel);
    // 0.5 gives 127.5, which rounds to 128 and prints as "80". The clamp above keeps the value
    // within two hex digits.
    int byte = static_cast<int>(std::nearbyint(clamped * 255.0f));  // halves to even
    out += kDigits[(byte >> 4) & 0xF];
    out += kDigits[byte & 0xF];
  }
  return out;
}

std::string CustomTextUtils::Size(const engine::FormatArg& text, int size) {
  std::string s = TextOf(text);
  if (engine::Text::Trim(s).empty()) return s;
  return Wrap(TAG_SIZE_PREFIX, std::to_string(size), s, TAG_SIZE_SUFFIX);
}

bool CustomTextUtils::ContainsRed(std::string_view text) {
  // Looks for the exact upper-case digits anywhere in the text, whether or not they stand in a
  // tag.
  return !engine::Text::IsNullOrWhiteSpace(text) && text.find(COLOR_TEXT_RED) != std::string_view::npos;
}

void CustomTextUtils::AppendNewLineIfNeeded(std::string& sb) {
  // An empty text gets a line break too; calling this twice adds just one.
  if (sb.empty() || sb.back() != '\n') sb += '\n';
}

std::string CustomTextUtils::RemoveLeadingNewLine(std::string_view input) {
  if (!input.empty() && input.front() == '\n') input.remove_prefix(1);
  return std::string(input);
}

std::string CustomTextUtils::RemoveTrailingNewLine(std::string_view input) {
  if (!input.empty() && input.back() == '\n') input.remove_suffix(1);
  return std::string(input);
}

std::string CustomTextUtils::TrimNewLine(std::string_view input) {
  // One break goes from each end at most: "\n\nA\n" becomes "\nA". A lone "\n" is emptied by the
  // first step and the second leaves it so.
  return RemoveTrailingNewLine(RemoveLeadingNewLine(input));
}

float CustomTextUtils::ParseStringToFloat(std::string_view value) {
  if (value.empty()) Fail("Cannot parse an empty or null value to float. value: '", value);
  std::string s;
  for (char c : value)
    if ((c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-') s += c;
  std::size_t lastComma = s.rfind(',');
  std::size_t lastDot = s.rfind('.');
  if (lastComma != std::string::npos && lastDot != std::string::npos) {
    // The later mark is the decimal one: "1.234,5" and "1,234.5" both become "1234.5".
    if (lastComma > lastDot) {
      s = engine::Text::Replace(engine::Text::Replace(s, ".", ""), ",", ".");
    } else {
      s = engine::Text::Replace(s, ",", "");
    }
  } else if (lastComma != std::string::npos) {
    // With no dot present, "1,234" reads as 1.234.
    s = engine::Text::Replace(s, ",", ".");
  }
  // Reached when the input had characters but none that belong to a number, such as "abc".
  if (s.empty()) Fail("Cannot parse2 an empty or null value to float. value: '", value);
  float out = 0.0f;
  constexpr auto styles = engine::NumberStyles::AllowLeadingSign | engine::NumberStyles::AllowTrailingSign |
                          engine::NumberStyles::AllowDecimalPoint;
  if (!engine::TryParseFloat(s, out, styles, engine::Culture::Invariant())) Fail("Cannot parse value to float: '", value);
  return out;
}

namespace {

// The whole-number parsers differ only in their type and its word in the messages.
template <class T, bool (*TryParse)(std::string_view, T&, engine::NumberStyles, const engine::Culture&)>
T ParseWhole(std::string_view value, const std::string& typeWord) {
  // Tested on the raw input; the check after cleaning catches texts like "abc" that hold no usable
  // character.
  if (value.empty()) Fail("Cannot parse an empty or null value to " + typeWord + ". value: '", value);
  std::string s = CleanIntegerText(value);
  if (s.empty()) Fail("Cannot parse2 an empty or null value to " + typeWord + ". value: '", value);
  T out = 0;
  if (!TryParse(s, out, kSignedInteger, engine::Culture::Invariant())) Fail("Cannot parse value to " + typeWord + ": '", value);
  return out;
}

}  // namespace

std::int64_t CustomTextUtils::ParseStringToLong(std::string_view value) {
  // The word is used only in the error messages; the template arguments choose the type and its
  // parser.
  return ParseWhole<std::int64_t, engine::TryParseInt64>(value, "long");
}

std::int32_t CustomTextUtils::ParseStringToInt(std::string_view value) {
  return ParseWhole<std::int32_t, engine::TryParseInt32>(value, "int");
}

}  // namespace game
