#pragma once
// Text services: composite formatting, culture-independent casing, trimming, comparisons and
// the small string helpers game code uses. Texts are UTF-8; casing and white space work on
// code points, padding counts UTF-16 code units (the unit every width in the game is given in).
//
// Composite formatting: "{index[,alignment][:format]}" placeholders, "{{" and "}}" for braces.
// A positive alignment pads on the left, a negative one on the right. Numbers take the format
// (see NumberFormat.h) and the culture; texts and bools ignore the format. A missing argument,
// a malformed placeholder or a lone brace raises FormatException.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/services/Culture.h"
#include "engine/services/NumberFormat.h"

namespace engine {

// One argument of a composite format, held by value (argument lists can be kept and reused).
class FormatArg {
 public:
  template <FormattableInteger T>
  FormatArg(T value) {  // NOLINT(google-explicit-constructor)
    if constexpr (std::is_signed_v<T>) {
      value_ = SignedValue{static_cast<std::int64_t>(value), static_cast<int>(sizeof(T))};
    } else {
      value_ = static_cast<std::uint64_t>(value);
    }
  }
  FormatArg(float value) : value_(value) {}    // NOLINT(google-explicit-constructor)
  FormatArg(double value) : value_(value) {}   // NOLINT(google-explicit-constructor)
  FormatArg(bool value) : value_(value) {}     // NOLINT(google-explicit-constructor)
  FormatArg(char value) : value_(std::string(1, value)) {}  // NOLINT(google-explicit-constructor)
  FormatArg(const char* text) : value_(std::string(text ? text : "")) {}  // NOLINT(google-explicit-constructor)
  FormatArg(std::string_view text) : value_(std::string(text)) {}        // NOLINT(google-explicit-constructor)
  FormatArg(const std::string& text) : value_(text) {}                    // NOLINT(google-explicit-constructor)
  FormatArg(std::string&& text) : value_(std::move(text)) {}              // NOLINT(google-explicit-constructor)
  // An absent text formats as the empty text.
  FormatArg(const std::optional<std::string>& text) : value_(text.value_or(std::string())) {}  // NOLINT
  // Anything with a ToString() member formats as that text.
  template <class T>
    requires requires(const T& t) {
      { t.ToString() } -> std::convertible_to<std::string>;
    }
  FormatArg(const T& object) : value_(std::string(object.ToString())) {}  // NOLINT(google-explicit-constructor)

  // The argument's text under a format string and culture (the placeholder's part after ':').
  std::string ToText(std::string_view format, const Culture& culture) const;

 private:
  struct SignedValue {
    std::int64_t value;
    int byteWidth;
  };
  std::variant<SignedValue, std::uint64_t, float, double, bool, std::string> value_;
};

std::string FormatList(const Culture& culture, std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};  // trailing entry keeps the array non-empty
  return FormatList(Culture::Current(), format, std::span<const FormatArg>(list, sizeof...(Args)));
}

template <class... Args>
std::string Format(const Culture& culture, std::string_view format, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
  return FormatList(culture, format, std::span<const FormatArg>(list, sizeof...(Args)));
}

enum class StringComparison {
  Ordinal = 0,
  OrdinalIgnoreCase = 1,
  // Linguistic ordering is not modelled: the culture comparisons compare like their ordinal forms.
  InvariantCulture = 2,
  InvariantCultureIgnoreCase = 3,
  CurrentCulture = 4,
  CurrentCultureIgnoreCase = 5,
};

enum class SplitOptions : unsigned {
  None = 0,
  RemoveEmptyEntries = 1,
  TrimEntries = 2,  // trims each entry before the empty test
};
constexpr SplitOptions operator|(SplitOptions a, SplitOptions b) {
  return static_cast<SplitOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

struct Text {
  // White space as the game's platform defines it: tab to carriage return, space, U+0085,
  // U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F and U+3000.
  static bool IsWhiteSpace(char32_t c);
  static bool IsNullOrWhiteSpace(std::string_view text);
  // An absent text counts as blank.
  template <class T>
    requires std::same_as<T, std::optional<std::string>>
  static bool IsNullOrWhiteSpace(const T& text) {
    return !text.has_value() || IsNullOrWhiteSpace(std::string_view(*text));
  }

  static std::string Trim(std::string_view text);
  static std::string TrimStart(std::string_view text);
  static std::string TrimEnd(std::string_view text);
  // Trims the given ASCII characters instead of white space.
  static std::string Trim(std::string_view text, std::string_view asciiChars);

  // Simple (one-to-one) case mapping of Latin, Greek, Cyrillic and Armenian letters; other
  // code points stay. The culture forms add the Turkic dotted and dotless i.
  static char32_t ToUpper(char32_t c);
  static char32_t ToLower(char32_t c);
  static std::string ToUpperInvariant(std::string_view text);
  static std::string ToLowerInvariant(std::string_view text);
  static std::string ToUpper(std::string_view text, const Culture& culture);
  static std::string ToLower(std::string_view text, const Culture& culture);

  // Ordinal order is the order of UTF-16 code units; the ignore-case forms compare upper-cased
  // code points. Compare answers < 0, 0 or > 0.
  static int Compare(std::string_view a, std::string_view b,
                     StringComparison comparison = StringComparison::Ordinal);
  static bool Equals(std::string_view a, std::string_view b,
                     StringComparison comparison = StringComparison::Ordinal);
  static bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return Equals(a, b, StringComparison::OrdinalIgnoreCase);
  }
  static bool StartsWith(std::string_view text, std::string_view prefix,
                         StringComparison comparison = StringComparison::Ordinal);
  static bool EndsWith(std::string_view text, std::string_view suffix,
                       StringComparison comparison = StringComparison::Ordinal);
  static bool Contains(std::string_view text, std::string_view part,
                       StringComparison comparison = StringComparison::Ordinal);
  // Byte offset of the first / last occurrence, npos when none.
  static std::size_t IndexOf(std::string_view text, std::string_view part,
                             StringComparison comparison = StringComparison::Ordinal);
  static std::size_t LastIndexOf(std::string_view text, std::string_view part);

  static std::vector<std::string> Split(std::string_view text, char separator,
                                        SplitOptions options = SplitOptions::None);
  static std::vector<std::string> Split(std::string_view text, std::string_view separator,
                                        SplitOptions options = SplitOptions::None);
  static std::string Join(std::string_view separator, std::span<const std::string> parts);
  static std::string Join(std::string_view separator, std::initializer_list<std::string_view> parts);
  // Every ordinal occurrence of `from` replaced; raises std::invalid_argument for an empty `from`.
  static std::string Replace(std::string_view text, std::string_view from, std::string_view to);

  // Pads with a character to a width in UTF-16 code units.
  static std::string PadLeft(std::string_view text, std::size_t width, char pad = ' ');
  static std::string PadRight(std::string_view text, std::size_t width, char pad = ' ');

  // Regular expressions (ECMAScript grammar, over bytes). In the replacement, $1..$99 are
  // groups, $0 and $& the whole match, $$ a dollar sign. A bad pattern raises std::regex_error.
  static std::string RegexReplace(std::string_view input, std::string_view pattern, std::string_view replacement);
  static bool RegexIsMatch(std::string_view input, std::string_view pattern);
};

}  // namespace engine
