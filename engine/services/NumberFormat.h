#pragma once
// Number texts and number parsing by culture.
//
// Default texts: integers in decimal; float and double in the shortest text that reads back as
// the same value (float: 0.1f -> "0.1", 1.0f -> "1", 1e-7f -> "1E-07", 3.4028235e38f ->
// "3.4028235E+38"; exponent form below 0.0001 and above 9 digits for float, 15 for double);
// negative zero keeps its sign ("-0"); NaN and infinities are "NaN", "Infinity", "-Infinity".
//
// Format strings:
// - standard: a letter and an optional precision (up to 1000): D (integers: at least n digits), X (integers:
//   hexadecimal, at least n digits), F (n decimals, default 2), N (F with group separators),
//   P (times 100 with the culture's percent pattern, default 2 decimals), E (scientific, default
//   6 decimals, exponent of at least 3 digits), G (n significant digits; no precision: the
//   default text), R (the default text);
// - custom: "0" and "#" digit placeholders, "." decimal point, "," grouping between integer
//   placeholders or, right before the point, scaling by 1000, "%" and "\u2030" (per mille),
//   quoted literals ('..' and ".."), "\" escapes, and up to three ";"-separated sections
//   (positive; negative; zero). Scientific custom formats ("0.0E+0") are not supported.
// Standard formats round the exact binary value, with halves away from zero ("F1" of 0.25 is
// "0.3", "F1" of 0.35f is "0.3" since 0.35f lies just below). Custom formats first round a float
// to 7 significant digits and a double to 15, then round that decimal for the pattern, halves
// away from zero both times ("0.0" of 0.35f is "0.4", "0.00" of 2.675 is "2.68"). Standard
// formats keep the sign of a negative value that rounds to zero ("-0.00"); custom formats drop
// it ("0.00"). A malformed or unsupported format raises FormatException.
#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/services/Culture.h"

namespace engine {

// A text that does not fit the expected format (composite format, number format, date text).
class FormatException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace number_detail {
std::string FormatSigned(std::int64_t value, int byteWidth, std::string_view format, const Culture& culture);
std::string FormatUnsigned(std::uint64_t value, std::string_view format, const Culture& culture);
}  // namespace number_detail

template <class T>
concept FormattableInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                             !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t> &&
                             !std::same_as<T, wchar_t>;

template <FormattableInteger T>
std::string ToString(T value, std::string_view format = {}, const Culture& culture = Culture::Current()) {
  if constexpr (std::is_signed_v<T>) {
    return number_detail::FormatSigned(value, static_cast<int>(sizeof(T)), format, culture);
  } else {
    return number_detail::FormatUnsigned(value, format, culture);
  }
}
std::string ToString(float value, std::string_view format = {}, const Culture& culture = Culture::Current());
std::string ToString(double value, std::string_view format = {}, const Culture& culture = Culture::Current());
// "True" or "False".
std::string ToString(bool value);

template <class T>
std::string ToStringInvariant(T value, std::string_view format = {}) {
  return ToString(value, format, Culture::Invariant());
}

// What a number text may contain besides digits.
enum class NumberStyles : unsigned {
  None = 0,
  AllowLeadingWhite = 1,
  AllowTrailingWhite = 2,
  AllowLeadingSign = 4,
  AllowTrailingSign = 8,
  AllowParentheses = 16,
  AllowDecimalPoint = 32,
  AllowThousands = 64,
  AllowExponent = 128,
  Integer = 7,    // white space around, leading sign
  Number = 111,   // Integer + trailing sign, decimal point, thousands
  Float = 167,    // Integer + decimal point, exponent
  Any = 255,      // everything above
};
constexpr NumberStyles operator|(NumberStyles a, NumberStyles b) {
  return static_cast<NumberStyles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasStyle(NumberStyles styles, NumberStyles flag) {
  return (static_cast<unsigned>(styles) & static_cast<unsigned>(flag)) != 0;
}

// Parsing: white space is tab to carriage return and the space; signs and marks are the
// culture's. An integer text with a decimal point parses only when its fraction is zero.
// Out-of-range integers fail; out-of-range floats give infinity (and tiny ones zero).
// "NaN", "Infinity" and "-Infinity" (any case) parse as floats.
bool TryParseInt32(std::string_view text, std::int32_t& out, NumberStyles styles = NumberStyles::Integer,
                   const Culture& culture = Culture::Current());
bool TryParseInt64(std::string_view text, std::int64_t& out, NumberStyles styles = NumberStyles::Integer,
                   const Culture& culture = Culture::Current());
bool TryParseFloat(std::string_view text, float& out, NumberStyles styles = NumberStyles::Float | NumberStyles::AllowThousands,
                   const Culture& culture = Culture::Current());
bool TryParseDouble(std::string_view text, double& out,
                    NumberStyles styles = NumberStyles::Float | NumberStyles::AllowThousands,
                    const Culture& culture = Culture::Current());
// Case-insensitive "True"/"False" with white space around.
bool TryParseBool(std::string_view text, bool& out);

}  // namespace engine
