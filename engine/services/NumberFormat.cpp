/*
 * Turns numbers into text and text into numbers under a culture's signs and separators. For
 * formatting, the public functions wrap the argument in one common value, a format string selects
 * a standard letter or a custom pattern, and the value becomes a string of decimal digits with a
 * scale, on which rounding and layout work. For parsing, the text is first split into sign, digits
 * and exponent as the styles allow, and those parts are then converted with range checks. The two
 * directions share no mutable state, so calls do not depend on each other.
 */
#include "engine/services/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// Decimal digits of a magnitude: value = 0.d1 d2 ... dn x 10^scale. No leading zero; an empty
// digit string is zero.
struct Digits {
  // 123.45 is held as "12345" with scale 3, and 0.00123 as "123" with scale -2.
  std::string digits;
  int scale = 0;

  bool IsZero() const { return digits.empty(); }
  void TrimTrailingZeros() {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    // Gives zero a single form, so digits that were all rounded away leave no stale scale behind.
    if (digits.empty()) scale = 0;
  }
};

// The value being formatted: an exact integer or a binary floating-point number.
struct Value {
  bool negative = false;
  bool isFloat = false;
  bool singlePrecision = false;
  double magnitude = 0.0;     // floats: |value|, finite
  std::uint64_t integer = 0;  // integers: |value|
  std::uint64_t rawBits = 0;  // integers: two's complement bits for hexadecimal
  // Size of the source type; hexadecimal output cuts the sign-extended bits to this many bytes.
  int byteWidth = 8;
};

Digits FromPlainText(std::string_view text) {
  // text: digits with an optional '.', as printed by the C library's fixed form.
  Digits d;
  const std::size_t point = text.find('.');
  const std::size_t intLength = point == std::string_view::npos ? text.size() : point;
  d.scale = static_cast<int>(intLength);
  for (char c : text) {
    if (c == '.') continue;
    if (d.digits.empty() && c == '0') {
      // A leading zero is dropped by moving the scale instead. "0.0050" starts at scale 1, loses
      // three zeros and ends as "5" with scale -2.
      --d.scale;
      continue;
    }
    d.digits.push_back(c);
  }
  d.TrimTrailingZeros();
  return d;
}

Digits FromScientificText(std::string_view text) {
  // text: "d.ddde+XX" or "de-XX".
  Digits d;
  const std::size_t e = text.find_first_of("eE");
  for (char c : text.substr(0, e)) {
    if (c != '.') d.digits.push_back(c);
  }
  int exponent = 0;
  std::string_view exp = text.substr(e + 1);
  // std::from_chars accepts a minus but no plus, so the plus of "e+03" has to go first.
  if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
  // Scientific form has one digit before the point and Digits has none, hence the one more:
  // "1.25e+03" gives "125" with scale 4.
  d.scale = exponent + 1;
  std::size_t lead = 0;
  while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
  d.digits.erase(0, lead);
  // Dropped leading zeros lower the scale by the same count, which leaves the value unchanged.
  d.scale -= static_cast<int>(lead);
  d.TrimTrailingZeros();
  return d;
}

// Keeps the first `keep` digits of exact digits, rounding half away from zero.
void RoundExact(Digits& d, int keep) {
  // Nothing lies beyond the kept digits, so the value is already exact at this length.
  if (keep >= static_cast<int>(d.digits.size())) return;
  // The cut lies at least one place above the first digit, so the value is under a tenth of the
  // rounding unit and becomes zero. With keep 0 the first digit still decides.
  if (keep < 0) {
    d = Digits{};
    return;
  }
  // One digit is enough to decide, because the input digits are exact. Digits that were already
  // rounded could be rounded twice here.
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    // Carries through nines: 9.96 kept to two digits turns "99" into "00" on the way to 10.
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
      d.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++d.digits[static_cast<std::size_t>(i)];
    } else {
      // The carry left the front, or keep was 0 and no digit remained. A new leading 1 moves the
      // point: "996" with scale 1 becomes "1" with scale 2.
      d.digits.insert(d.digits.begin(), '1');
      ++d.scale;
    }
  }
  d.TrimTrailingZeros();
}

// Formats into a stack buffer and falls back to the heap for long results, such as a large double
// in fixed form or a precision of several hundred. The format must take a precision and a double,
// in that order.
std::string Printf(const char* format, int precision, double x) {
  char small[512];
  const int n = std::snprintf(small, sizeof small, format, precision, x);
  if (n < static_cast<int>(sizeof small)) return std::string(small, static_cast<std::size_t>(n));
  // snprintf returned the full length without the terminator, so one more byte is needed for the
  // second call and is cut off after it.
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), format, precision, x);
  big.resize(static_cast<std::size_t>(n));
  return big;
}

// Number of integer digits of x > 0 (its scale). Seventeen significant digits never round up
// across a power of ten, so the printed exponent is the true one.
int DecimalScale(double x) {
  const std::string text = Printf("%.*e", 16, x);
  const std::size_t e = text.find('e');
  int exponent = 0;
  std::string_view exp = std::string_view(text).substr(e + 1);
  if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
  return exponent + 1;
}

// Whether x * 10^q has a fractional part of exactly one half. With x = m * 2^E (m odd), that
// needs E + q + 1 == 0 and, for negative q, m divisible by 5^-q.
bool IsTieAt(double x, int q) {
  int e = 0;
  const double m = std::frexp(x, &e);
  // frexp gives a fraction in [0.5, 1), and a double has 53 significant bits, so scaling by 2^53
  // yields an exact integer.
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(m, 53));
  int exponent = e - 53;
  // Without this check the loop below would shift a zero forever.
  if (mantissa == 0) return false;
  while ((mantissa & 1u) == 0) {
    mantissa >>= 1;
    ++exponent;
  }
  // For 0.125 and q = 2 the odd mantissa is 1 and the exponent -3, so -3 + 2 + 1 is 0: 12.5 is a
  // tie. The decimal 2.675 has no exact binary form and is no tie at q = 2.
  if (exponent + q + 1 != 0) return false;
  if (q >= 0) return true;
  std::uint64_t power = 1;
  for (int i = 0; i < -q; ++i) {
    // The next power of five would exceed the mantissa and could not divide it. Stopping here also
    // keeps the multiplication from overflowing.
    if (power > mantissa / 5) return false;
    power *= 5;
  }
  // For 250 and q = -2 the mantissa is 125 and the power 25, which divides it: 2.5 is a tie.
  return mantissa % power == 0;
}

// n >= 1 significant digits of x > 0.
Digits SignificantOfFloat(double x, int n) {
  // Multiplying by 10^q puts the n-th significant digit in the units place, so the tie test looks
  // at what follows it.
  const int q = n - DecimalScale(x);
  // printf may round an exact tie to even, giving 2 for 2.5 with one digit. Ties are therefore
  // printed in full and rounded here, which gives 3.
  if (IsTieAt(x, q)) {
    Digits d = FromScientificText(Printf("%.*e", n, x));  // exact: one more digit ends in 5
    RoundExact(d, n);
    return d;
  }
  // Away from a tie printf's rounding gives the nearest digits. It counts digits after the point,
  // hence n - 1.
  return FromScientificText(Printf("%.*e", n - 1, x));
}

// x >= 0 rounded to `decimals` digits after the point (negative: before it).
Digits FixedOfFloat(double x, int decimals) {
  if (x == 0.0) return Digits{};
  if (decimals < 0) {
    const int scale = DecimalScale(x);
    // Digits left of the rounding place: 1234 with decimals -2 has scale 4, keeps two digits and
    // becomes 1200.
    const int n = scale + decimals;
    if (n >= 1) return SignificantOfFloat(x, n);
    // The rounding unit is one place above the first digit, so that digit alone decides: 60
    // rounded to hundreds becomes 100, 40 becomes zero.
    if (n == 0 && Printf("%.*e", 16, x)[0] >= '5') return Digits{"1", scale + 1};
    return Digits{};
  }
  // A tie has its last non-zero digit one place after the cut, so decimals + 1 places print it
  // exactly. 0.125 to two places is cut from "125" to "13", that is 0.13.
  if (IsTieAt(x, decimals)) {
    Digits d = FromPlainText(Printf("%.*f", decimals + 1, x));
    RoundExact(d, d.scale + decimals);
    return d;
  }
  return FromPlainText(Printf("%.*f", decimals, x));
}

// Trailing zeros move into the scale: 1200 is "12" with scale 4. Zero is the empty digit string
// with scale 0.
Digits IntegerDigits(std::uint64_t value) {
  Digits d;
  d.digits = std::to_string(value);
  if (value == 0) {
    d.digits.clear();
    return d;
  }
  d.scale = static_cast<int>(d.digits.size());
  d.TrimTrailingZeros();
  return d;
}

// Decimal digits times 10^shift rounded to `decimals` digits after the point.
Digits ShiftAndRound(Digits d, int shift, int decimals) {
  if (d.IsZero()) return d;
  d.scale += shift;
  // The scale counts the digits before the point, so scale + decimals is how many to keep. 12345
  // with shift -3 and one decimal has scale 2, keeps "123" and reads 12.3.
  RoundExact(d, d.scale + decimals);
  return d;
}

// The value times 10^shift rounded to `decimals` digits after the point.
Digits Fixed(const Value& v, int shift, int decimals) {
  if (v.isFloat) {
    // The shift goes into the rounding position and then the scale, not into a multiplication,
    // which could add binary error. 0.125 as a percentage without decimals is rounded at two
    // places to 0.13 and then reads 13.
    Digits d = FixedOfFloat(v.magnitude, decimals + shift);
    if (!d.IsZero()) d.scale += shift;
    return d;
  }
  return ShiftAndRound(IntegerDigits(v.integer), shift, decimals);
}

Digits Significant(const Value& v, int n) {
  // Zero has no first significant digit to count from, so it is answered before the scale is
  // computed.
  if (v.isFloat) return v.magnitude == 0.0 ? Digits{} : SignificantOfFloat(v.magnitude, n);
  Digits d = IntegerDigits(v.integer);
  RoundExact(d, n);
  return d;
}

// Custom patterns see a float as its 7 significant digits and a double as its 15, so 1.005f
// under "0.00" is "1.01" although the stored value lies just below 1.005; integers stay exact.
constexpr int kCustomSingleDigits = 7;
constexpr int kCustomDoubleDigits = 15;

Digits CustomFixed(const Value& v, int shift, int decimals) {
  // The value is rounded twice for floats: first to the type's digits, then in decimal to the
  // pattern's places.
  const Digits d = v.isFloat ? Significant(v, v.singlePrecision ? kCustomSingleDigits : kCustomDoubleDigits)
                             : IntegerDigits(v.integer);
  return ShiftAndRound(d, shift, decimals);
}

// The fewest digits that read back as the same value.
Digits Shortest(const Value& v) {
  if (!v.isFloat) return IntegerDigits(v.integer);
  if (v.magnitude == 0.0) return Digits{};
  char buffer[64];
  // The conversion must run in the value's own type. As a double, 0.1f would need many more digits
  // than "0.1" to read back exactly.
  const auto result = v.singlePrecision
                          ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(v.magnitude),
                                          std::chars_format::scientific)
                          : std::to_chars(buffer, buffer + sizeof buffer, v.magnitude, std::chars_format::scientific);
  return FromScientificText(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// Inserts the separator wherever a multiple of three digits remains: "1234567" becomes "1,234,567"
// with a comma. A null group means no grouping.
void AppendGrouped(std::string& out, const std::string& intDigits, const std::string* group) {
  if (group == nullptr) {
    out += intDigits;
    return;
  }
  const std::size_t n = intDigits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The test on i keeps a separator from standing in front of "123".
    if (i > 0 && (n - i) % 3 == 0) out += *group;
    out.push_back(intDigits[i]);
  }
}

// Digits before the point, with zeros where the digit string has ended: "12" with scale 4 gives
// "1200". A value below 1 gives an empty string unless minDigits asks for zeros.
std::string IntegerPart(const Digits& d, std::size_t minDigits) {
  std::string s;
  for (int j = 0; j < d.scale; ++j) {
    s.push_back(j < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(j)] : '0');
  }
  if (s.size() < minDigits) s.insert(0, minDigits - s.size(), '0');
  return s;
}

std::string FractionPart(const Digits& d, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    // A negative index stands for a zero between the point and the first digit, and an index past
    // the end for a trimmed one. "5" with scale -2 and count 4 gives "0050".
    const int j = d.scale + i;
    s.push_back(j >= 0 && j < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(j)] : '0');
  }
  return s;
}

// Expects digits already rounded to `decimals` places, since digits further right are cut off and
// not rounded.
std::string FixedText(const Digits& d, int decimals, const std::string* group, const Culture& culture) {
  std::string out;
  // At least one integer digit, so one half reads 0.5 and not .5.
  AppendGrouped(out, IntegerPart(d, 1), group);
  if (decimals > 0) {
    out += culture.DecimalSeparator();
    out += FractionPart(d, decimals);
  }
  return out;
}

// minDigits pads the number without its sign: exponent 5 with three digits and a plus sign gives
// E+005.
void AppendExponent(std::string& out, int exponent, char expChar, int minDigits, bool plusSign,
                    const Culture& culture) {
  out.push_back(expChar);
  if (exponent < 0) {
    out += culture.NegativeSign();
    exponent = -exponent;
  } else if (plusSign) {
    out += culture.Data().positiveSign;
  }
  std::string digits = std::to_string(exponent);
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
  out += digits;
}

// General form: plain digits unless the exponent is above maxDigits or the value is below 0.0001.
std::string GeneralText(const Digits& d, int maxDigits, char expChar, const Culture& culture) {
  if (d.IsZero()) return "0";
  int pos = d.scale;
  bool scientific = false;
  // Scale -3 is 0.0001 and stays plain, while 0.00001 has scale -4 and becomes 1E-05. At the upper
  // end the scale is compared with the digits allowed.
  if (pos > maxDigits || pos < -3) {
    pos = 1;
    scientific = true;
  }
  std::string out;
  std::size_t j = 0;
  if (pos > 0) {
    // Digits that run out before the point are replaced by zeros, so "12" with scale 4 writes
    // 1200.
    for (int i = 0; i < pos; ++i) out.push_back(j < d.digits.size() ? d.digits[j++] : '0');
  } else {
    out.push_back('0');
  }
  if (j < d.digits.size() || pos < 0) {
    out += culture.DecimalSeparator();
    // Zeros between the point and the first digit: scale -2 writes two of them, so "123" becomes
    // 0.00123.
    for (; pos < 0; ++pos) out.push_back('0');
    out.append(d.digits, j, std::string::npos);
  }
  // d.scale is still the true scale, as only pos was set to 1 above. 1234567 to three digits is
  // "123" with scale 7 and reads 1.23E+06.
  if (scientific) AppendExponent(out, d.scale - 1, expChar, 2, true, culture);
  return out;
}

std::string ShortestText(const Value& v, const Culture& culture) {
  const Digits d = Shortest(v);
  // The limit grows with the digit count, so a 17-digit double of scale 17 still prints as a plain
  // integer. The double 1e15 has scale 16 and prints as 1E+15.
  const int maxDigits = std::max(static_cast<int>(d.digits.size()), v.singlePrecision ? 9 : 15);
  // The sign comes from the sign bit, so negative zero reads as a minus followed by 0.
  std::string out = v.negative ? culture.NegativeSign() : std::string();
  return out + GeneralText(d, maxDigits, 'E', culture);
}

// The number arrives without a sign; the minus goes in front of the finished pattern, symbol
// included.
std::string ApplyPercentPattern(const std::string& number, bool negative, const Culture& culture) {
  const CultureData& c = culture.Data();
  std::string body;
  switch (c.percentPattern) {
    case PercentPattern::NumberSpacePercent: body = number + c.percentSpace + c.percentSymbol; break;
    case PercentPattern::NumberPercent: body = number + c.percentSymbol; break;
    case PercentPattern::PercentNumber: body = c.percentSymbol + number; break;
    case PercentPattern::PercentSpaceNumber: body = c.percentSymbol + c.percentSpace + number; break;
  }
  return negative ? c.negativeSign + body : body;
}

[[noreturn]] void BadFormat(std::string_view format, const char* why) {
  throw FormatException("Invalid number format \"" + std::string(format) + "\": " + why);
}

constexpr int kMaxPrecision = 1000;

// A standard format is one letter and at most nine digits; anything else is custom.
bool ParseStandard(std::string_view format, char& letter, int& precision) {
  // Nine digits at most keep p below 10^9, so the sum cannot overflow an int.
  if (format.empty() || format.size() > 10) return false;
  const char c = format[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  // -1 means that no precision was written, which Standard tells apart from an explicit 0.
  precision = -1;
  if (format.size() > 1) {
    int p = 0;
    for (char digit : format.substr(1)) {
      // Not an error: a letter followed by something else is a custom pattern.
      if (digit < '0' || digit > '9') return false;
      p = p * 10 + (digit - '0');
    }
    // Far more digits than any number has; a bound keeps a typo from asking for gigabytes.
    if (p > kMaxPrecision) BadFormat(format, "precision above 1000");
    precision = p;
  }
  letter = c;
  return true;
}

std::string Hex(const Value& v, bool upper, int precision) {
  static const char* kUpper = "0123456789ABCDEF";
  static const char* kLower = "0123456789abcdef";
  std::uint64_t bits = v.rawBits;
  // A 32-bit -1 arrives as 64 one-bits and is cut to FFFFFFFF. Width 8 is left out because a shift
  // by 64 is undefined.
  if (v.byteWidth < 8) bits &= (std::uint64_t{1} << (8 * v.byteWidth)) - 1;
  std::string s;
  // Runs at least once, so zero is written as 0 and not as an empty string.
  do {
    s.insert(s.begin(), (upper ? kUpper : kLower)[bits & 0xF]);
    bits >>= 4;
  } while (bits != 0);
  if (static_cast<int>(s.size()) < precision) s.insert(0, static_cast<std::size_t>(precision) - s.size(), '0');
  return s;
}

std::string Standard(char letter, int precision, std::string_view format, const Value& v, const Culture& culture) {
  const std::string& minus = culture.NegativeSign();
  // Floats keep the sign of a value that rounds to zero; integers have no negative zero.
  auto sign = [&](const Digits& d) { return (v.negative && (v.isFloat || !d.IsZero())) ? minus : std::string(); };
  const bool upper = letter >= 'A' && letter <= 'Z';
  switch (upper ? letter : static_cast<char>(letter - 'a' + 'A')) {
    case 'D': {
      // BadFormat throws, so control does not pass on to the integer code.
      if (v.isFloat) BadFormat(format, "D needs an integer");
      std::string digits = std::to_string(v.integer);
      if (static_cast<int>(digits.size()) < precision) digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
      return (v.negative ? minus : std::string()) + digits;
    }
    case 'X':
      if (v.isFloat) BadFormat(format, "X needs an integer");
      return Hex(v, upper, precision);
    case 'F':
    case 'N': {
      const int decimals = precision < 0 ? 2 : precision;
      const Digits d = Fixed(v, 0, decimals);
      const bool grouped = letter == 'N' || letter == 'n';
      return sign(d) + FixedText(d, decimals, grouped ? &culture.GroupSeparator() : nullptr, culture);
    }
    case 'P': {
      const int decimals = precision < 0 ? 2 : precision;
      // Shift 2 multiplies by 100 in decimal, and the decimals count in the percentage: 0.1234
      // with one decimal reads 12.3.
      const Digits d = Fixed(v, 2, decimals);
      const std::string number = FixedText(d, decimals, &culture.GroupSeparator(), culture);
      return ApplyPercentPattern(number, !sign(d).empty(), culture);
    }
    case 'E': {
      const int decimals = precision < 0 ? 6 : precision;
      // One digit before the point plus the decimals. 1234.5 under E2 keeps "123" and reads
      // 1.23E+003.
      const Digits d = Significant(v, decimals + 1);
      std::string out = sign(d);
      out.push_back(d.IsZero() ? '0' : d.digits[0]);
      if (decimals > 0) {
        out += culture.DecimalSeparator();
        for (int i = 1; i <= decimals; ++i) {
          // Trailing zeros were trimmed from the digits and have to be written back up to the
          // precision.
          out.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0');
        }
      }
      AppendExponent(out, d.IsZero() ? 0 : d.scale - 1, upper ? 'E' : 'e', 3, true, culture);
      return out;
    }
    case 'G': {
      const char expChar = upper ? 'E' : 'e';
      // G and G0 both mean shortest form for floats and all digits for integers.
      if (precision <= 0) {
        if (!v.isFloat) return (v.negative ? minus : std::string()) + std::to_string(v.integer);
        const Digits d = Shortest(v);
        const int maxDigits = std::max(static_cast<int>(d.digits.size()), v.singlePrecision ? 9 : 15);
        return sign(d) + GeneralText(d, maxDigits, expChar, culture);
      }
      const Digits d = Significant(v, precision);
      // The precision is also the limit for plain notation: the integer 12345 under G3 has scale 5
      // and reads 1.23E+04.
      return sign(d) + GeneralText(d, precision, expChar, culture);
    }
    case 'R':
      if (!v.isFloat) BadFormat(format, "R needs a floating-point number");
      // Ignores a precision and the letter's case; the exponent letter is E for r as well.
      return ShortestText(v, culture);
    case 'C':
      BadFormat(format, "the currency format is not supported");
    default:
      BadFormat(format, "unknown standard format");
  }
}

// ---- custom formats ----

struct Section {
  std::string_view text;
  int intPlaceholders = 0;
  int minIntDigits = 0;
  // Places after the point; the value is rounded to this many before rendering.
  int fracPlaceholders = 0;
  int minFracDigits = 0;
  bool grouping = false;
  int shift = 0;  // power of ten applied to the value (percent, per mille, scaling commas)
};

// Splits on ';' outside quotes and escapes.
std::vector<std::string_view> SplitSections(std::string_view format) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  char quote = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\\') {
      // Skips the escaped character, so neither an escaped ';' nor an escaped quote has an effect.
      ++i;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(format.substr(start));
  return sections;
}

constexpr std::string_view kPerMille = "\u2030";

// Collects what must be known before the first character is written: how far to shift, where to
// round and how many zeros to force. It reads quotes and escapes as RenderCustom does; the two
// have to stay in step. `format` serves the error text alone.
Section Analyse(std::string_view text, std::string_view format) {
  Section s;
  s.text = text;
  bool afterPoint = false;
  int firstZero = -1;      // placeholder index of the first '0' before the point
  int pendingCommas = 0;   // commas since the last integer placeholder
  char quote = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
      continue;
    }
    switch (c) {
      case '\\': ++i; break;
      case '\'':
      case '"': quote = c; break;
      case '0':
      case '#':
        if (afterPoint) {
          ++s.fracPlaceholders;
          // The last '0' sets the minimum, so "0.0#0" requires three fraction digits although a
          // '#' stands among them.
          if (c == '0') s.minFracDigits = s.fracPlaceholders;
        } else {
          // A comma between integer placeholders asks for grouping, as in "#,##0". Commas that are
          // followed by no further integer placeholder scale instead.
          if (pendingCommas > 0 && s.intPlaceholders > 0) s.grouping = true;
          pendingCommas = 0;
          if (c == '0' && firstZero < 0) firstZero = s.intPlaceholders;
          ++s.intPlaceholders;
        }
        break;
      case '.':
        if (!afterPoint) {
          afterPoint = true;
          s.shift -= 3 * pendingCommas;  // commas right before the point scale by 1000
          pendingCommas = 0;
        }
        break;
      case ',':
        if (!afterPoint) ++pendingCommas;
        break;
      case '%': s.shift += 2; break;
      case 'E':
      case 'e':
        // An E not followed by zeros, as in a word, remains literal text.
        if (i + 1 < text.size() && (text[i + 1] == '0' || ((text[i + 1] == '+' || text[i + 1] == '-') &&
                                                           i + 2 < text.size() && text[i + 2] == '0'))) {
          BadFormat(format, "scientific custom formats are not supported");
        }
        break;
      default:
        // Compares the whole multi-byte sign at its first byte; its later bytes do not match, so
        // it counts once.
        if (text.substr(i, kPerMille.size()) == kPerMille) s.shift += 3;
        break;
    }
  }
  // "0,," has two pending commas and shift -6, so 5000000 reads 5.
  if (!afterPoint) s.shift -= 3 * pendingCommas;  // trailing commas scale too
  // From the first '0' up to the point every placeholder forces a digit: in "#,##0" that is one of
  // four, in "0###" all four.
  s.minIntDigits = firstZero < 0 ? 0 : s.intPlaceholders - firstZero;
  return s;
}

std::string RenderCustom(const Section& s, const Digits& d, bool withSign, const Culture& culture) {
  std::string intDigits = IntegerPart(d, static_cast<std::size_t>(s.minIntDigits));
  // Fraction digits without trailing zeros, then padded to the required zeros.
  std::string frac = FractionPart(d, s.fracPlaceholders);
  while (static_cast<int>(frac.size()) > s.minFracDigits && !frac.empty() && frac.back() == '0') frac.pop_back();

  // The sign comes before literal text too: -5 under "$0" reads -$5.
  std::string out = withSign ? culture.NegativeSign() : std::string();
  const int length = static_cast<int>(intDigits.size());
  int intSeen = 0;   // integer placeholders passed
  int digitPos = 0;  // next integer digit to write
  int fracSeen = 0;
  bool afterPoint = false;
  // Writes the digits not yet written up to an index. digitPos moves forward alone, so no digit
  // appears twice however often this is called.
  auto writeIntDigits = [&](int upTo) {
    for (; digitPos < upTo; ++digitPos) {
      // Counts from the right end, so groups stay correct even when literals split the digits.
      if (s.grouping && digitPos > 0 && (length - digitPos) % 3 == 0) out += culture.GroupSeparator();
      out.push_back(intDigits[static_cast<std::size_t>(digitPos)]);
    }
  };
  char quote = 0;
  for (std::size_t i = 0; i < s.text.size(); ++i) {
    const char c = s.text[i];
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        out.push_back(c);
      }
      continue;
    }
    switch (c) {
      case '\\':
        if (i + 1 < s.text.size()) out.push_back(s.text[++i]);
        break;
      case '\'':
      case '"': quote = c; break;
      case '0':
      case '#':
        if (afterPoint) {
          // Places whose optional zeros were trimmed write nothing.
          if (fracSeen < static_cast<int>(frac.size())) out.push_back(frac[static_cast<std::size_t>(fracSeen)]);
          ++fracSeen;
        } else {
          ++intSeen;
          // Placeholder k (from the left) shows digit k - (placeholders - length); the first
          // one also shows every digit that has no placeholder of its own.
          writeIntDigits(std::max(0, length - (s.intPlaceholders - intSeen)));
        }
        break;
      case '.':
        if (!afterPoint) {
          afterPoint = true;
          // Covers patterns without an integer placeholder: 12.5 under ".00" still reads 12.50.
          writeIntDigits(length);
          // With no fraction digits left the separator goes as well, so 5 under "0.##" reads 5.
          if (!frac.empty()) out += culture.DecimalSeparator();
        }
        break;
      case ',': break;
      // The factor of 100 is already in the digits through Section::shift; only the symbol is
      // written here.
      case '%': out += culture.Data().percentSymbol; break;
      default: out.push_back(c); break;
    }
  }
  return out;
}

std::string Custom(std::string_view format, const Value& v, const Culture& culture) {
  const std::vector<std::string_view> sections = SplitSections(format);
  if (sections.size() > 3) BadFormat(format, "more than three sections");
  const bool isZero = v.isFloat ? v.magnitude == 0.0 : v.integer == 0;
  std::string_view chosen = sections[0];
  bool ownSign = false;  // the negative section writes its own sign
  // An empty negative section falls back to the first one, which then gets a leading minus.
  if (v.negative && !isZero && sections.size() >= 2 && !sections[1].empty()) {
    chosen = sections[1];
    ownSign = true;
  } else if (isZero && sections.size() == 3 && !sections[2].empty()) {
    chosen = sections[2];
  }
  const Section s = Analyse(chosen, format);
  const Digits d = CustomFixed(v, s.shift, s.fracPlaceholders);
  // 0.001 under "0.00;-0.00;none" rounds to zero in the first section and takes the third. That
  // section is analysed anew because its shift and places may differ.
  if (d.IsZero() && sections.size() == 3 && !sections[2].empty() && chosen != sections[2]) {
    // Rounded to zero: the zero section applies.
    const Section zero = Analyse(sections[2], format);
    return RenderCustom(zero, CustomFixed(v, zero.shift, zero.fracPlaceholders), false, culture);
  }
  // A value that rounds to zero loses its minus here, so -0.001 under "0.00" reads 0.00, while
  // standard F2 keeps it for floats.
  return RenderCustom(s, d, v.negative && !ownSign && !d.IsZero(), culture);
}

std::string FormatValue(const Value& v, std::string_view format, const Culture& culture) {
  // Integers skip the digit form here, and floats take their shortest form.
  if (format.empty()) {
    if (v.isFloat) return ShortestText(v, culture);
    return (v.negative ? culture.NegativeSign() : std::string()) + std::to_string(v.integer);
  }
  char letter = 0;
  int precision = -1;
  if (ParseStandard(format, letter, precision)) return Standard(letter, precision, format, v, culture);
  return Custom(format, v, culture);
}

std::string FormatFloating(double value, bool single, std::string_view format, const Culture& culture) {
  // NaN and infinities have no digits, so they are answered before the format is looked at; even
  // an invalid format does not throw for them.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? culture.NegativeSign() + "Infinity" : "Infinity";
  Value v;
  v.isFloat = true;
  v.singlePrecision = single;
  // signbit also sees negative zero, which a comparison with 0 would miss.
  v.negative = std::signbit(value);
  v.magnitude = std::fabs(value);
  return FormatValue(v, format, culture);
}

}  // namespace

namespace number_detail {

std::string FormatSigned(std::int64_t value, int byteWidth, std::string_view format, const Culture& culture) {
  Value v;
  v.negative = value < 0;
  // Negating in unsigned arithmetic gives the smallest int64 its magnitude 2^63, which a signed
  // negation would overflow.
  v.integer = v.negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  v.rawBits = static_cast<std::uint64_t>(value);
  v.byteWidth = byteWidth;
  return FormatValue(v, format, culture);
}

std::string FormatUnsigned(std::uint64_t value, std::string_view format, const Culture& culture) {
  Value v;
  // Width stays 8: the value carries no sign extension, so there are no upper bits to cut.
  v.integer = value;
  v.rawBits = value;
  return FormatValue(v, format, culture);
}

}  // namespace number_detail

std::string ToString(float value, std::string_view format, const Culture& culture) {
  return FormatFloating(value, true, format, culture);
}

std::string ToString(double value, std::string_view format, const Culture& culture) {
  return FormatFloating(value, false, format, culture);
}

std::string ToString(bool value) { return value ? "True" : "False"; }

// ---- parsing ----

namespace {

// Space and the range from tab to carriage return, independent of the C locale.
bool IsParseWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Digits stay text so that no precision is lost before the target type is known. The value is
// intDigits.fracDigits times 10^exponent.
struct ParsedNumber {
  bool negative = false;
  std::string intDigits;
  std::string fracDigits;
  long exponent = 0;
};

bool Match(std::string_view text, std::size_t& pos, std::string_view what) {
  // An empty separator or sign must not match: it would report success without moving pos, and the
  // digit loop would then not end.
  if (what.empty() || text.substr(pos, what.size()) != what) return false;
  pos += what.size();
  return true;
}

// Reads strictly from left to right, and each part is taken only if its style is set. On failure
// `out` may be half filled, so callers pass a local and drop it.
bool ParseParts(std::string_view text, NumberStyles styles, const Culture& culture, ParsedNumber& out) {
  std::size_t pos = 0;
  const std::size_t end = text.size();
  auto skipWhite = [&] {
    while (pos < end && IsParseWhite(text[pos])) ++pos;
  };
  if (HasStyle(styles, NumberStyles::AllowLeadingWhite)) skipWhite();
  bool signSeen = false;
  bool parenthesis = false;
  if (HasStyle(styles, NumberStyles::AllowLeadingSign)) {
    if (Match(text, pos, culture.NegativeSign())) {
      out.negative = signSeen = true;
    } else if (Match(text, pos, culture.Data().positiveSign)) {
      signSeen = true;
    }
  }
  // A sign already read rules out the parenthesis, and the parenthesis counts as a sign, so
  // neither combines with a trailing one.
  if (!signSeen && HasStyle(styles, NumberStyles::AllowParentheses) && pos < end && text[pos] == '(') {
    ++pos;
    parenthesis = out.negative = signSeen = true;
  }
  bool anyDigit = false;
  bool inFraction = false;
  while (pos < end) {
    const char c = text[pos];
    if (c >= '0' && c <= '9') {
      (inFraction ? out.fracDigits : out.intDigits).push_back(c);
      anyDigit = true;
      ++pos;
    } else if (!inFraction && HasStyle(styles, NumberStyles::AllowDecimalPoint) &&
               Match(text, pos, culture.DecimalSeparator())) {
      // From here a second decimal separator or a group separator ends the number, and the final
      // check rejects what remains.
      inFraction = true;
    } else if (!inFraction && anyDigit && HasStyle(styles, NumberStyles::AllowThousands) &&
               Match(text, pos, culture.GroupSeparator())) {
      // group separators may stand anywhere among the integer digits
    } else {
      break;
    }
  }
  // Rejects a lone sign or point, while ".5" and "5." both pass.
  if (!anyDigit) return false;
  if (HasStyle(styles, NumberStyles::AllowExponent) && pos < end && (text[pos] == 'e' || text[pos] == 'E')) {
    std::size_t p = pos + 1;
    bool negativeExponent = false;
    if (Match(text, p, culture.NegativeSign())) {
      negativeExponent = true;
    } else {
      Match(text, p, culture.Data().positiveSign);
    }
    // Without a digit after the 'e' pos stays in front of it, so "12e" fails at the end of the
    // text.
    if (p < end && text[p] >= '0' && text[p] <= '9') {
      long exponent = 0;
      for (; p < end && text[p] >= '0' && text[p] <= '9'; ++p) {
        // Stops growing below 10^9, which fits a 32-bit long. Further digits are still consumed,
        // and such an exponent is far out of range anyway.
        if (exponent < 100000000) exponent = exponent * 10 + (text[p] - '0');
      }
      out.exponent = negativeExponent ? -exponent : exponent;
      pos = p;
    }
  }
  if (!signSeen && HasStyle(styles, NumberStyles::AllowTrailingSign)) {
    if (Match(text, pos, culture.NegativeSign())) {
      out.negative = true;
    } else {
      Match(text, pos, culture.Data().positiveSign);
    }
  }
  if (parenthesis) {
    if (pos >= end || text[pos] != ')') return false;
    ++pos;
  }
  if (HasStyle(styles, NumberStyles::AllowTrailingWhite)) skipWhite();
  while (pos < end && text[pos] == '\0') ++pos;
  // Unread text makes the whole parse fail; no prefix is accepted. Trailing null characters were
  // passed over after the white space.
  return pos == end;
}

// |value| as an unsigned integer; false when it has a non-zero fraction or does not fit.
bool ToMagnitude(const ParsedNumber& n, std::uint64_t& out) {
  std::string digits = n.intDigits + n.fracDigits;
  // Treats all digits as one integer: "1.50e1" is "150" with shift 1 - 2 = -1.
  long shift = n.exponent - static_cast<long>(n.fracDigits.size());
  if (shift < 0) {
    const std::size_t drop = static_cast<std::size_t>(-shift);
    if (drop >= digits.size()) {
      if (digits.find_first_not_of('0') != std::string::npos) return false;
      digits = "0";
    } else {
      // Dropped digits must be zeros. "150" with shift -1 becomes 15, while 1.5 fails.
      if (digits.find_first_not_of('0', digits.size() - drop) != std::string::npos) return false;
      digits.resize(digits.size() - drop);
    }
  } else if (shift > 0 && digits.find_first_not_of('0') != std::string::npos) {
    // A non-zero number followed by more than 25 zeros exceeds 64 bits, and the limit keeps a huge
    // exponent from building a huge string. Zero skips this branch, so 0e999 is valid.
    if (shift > 25) return false;
    digits.append(static_cast<std::size_t>(shift), '0');
  }
  std::uint64_t value = 0;
  for (char c : digits) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before the multiplication, because the product itself would wrap around unnoticed.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
    value = value * 10 + digit;
  }
  out = value;
  return true;
}

template <class T>
bool ParseInteger(std::string_view text, T& out, NumberStyles styles, const Culture& culture) {
  ParsedNumber n;
  std::uint64_t magnitude = 0;
  if (!ParseParts(text, styles, culture, n) || !ToMagnitude(n, magnitude)) return false;
  const auto limit = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
  if (n.negative) {
    // The negative range reaches one further: for 32 bits 2147483648 is valid with a minus and too
    // large without.
    if (magnitude > limit + 1) return false;
    // The minimum needs its own case, since its magnitude does not fit T before the negation.
    out = magnitude == limit + 1 ? std::numeric_limits<T>::min() : -static_cast<T>(magnitude);
  } else {
    if (magnitude > limit) return false;
    out = static_cast<T>(magnitude);
  }
  return true;
}

// Folds A to Z only, so the bytes of non-ASCII text have to match exactly and no locale is
// involved.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string_view TrimParseWhite(std::string_view text, NumberStyles styles) {
  if (HasStyle(styles, NumberStyles::AllowLeadingWhite)) {
    while (!text.empty() && IsParseWhite(text.front())) text.remove_prefix(1);
  }
  if (HasStyle(styles, NumberStyles::AllowTrailingWhite)) {
    while (!text.empty() && IsParseWhite(text.back())) text.remove_suffix(1);
  }
  return text;
}

template <class T>
bool ParseFloating(std::string_view text, T& out, NumberStyles styles, const Culture& culture) {
  // The trimmed text serves the special words; ParseParts gets the original text and applies the
  // styles itself.
  const std::string_view core = TrimParseWhite(text, styles);
  const std::string& minus = culture.NegativeSign();
  if (EqualsIgnoreAsciiCase(core, "NaN")) {
    out = std::numeric_limits<T>::quiet_NaN();
    return true;
  }
  // The words are accepted whatever the sign styles say, with a plain '+' or the culture's
  // negative sign in front.
  for (std::string_view infinity : {std::string_view("Infinity"), std::string_view("\u221E")}) {
    if (EqualsIgnoreAsciiCase(core, infinity) ||
        (core.size() > 1 && core[0] == '+' && EqualsIgnoreAsciiCase(core.substr(1), infinity))) {
      out = std::numeric_limits<T>::infinity();
      return true;
    }
    if (core.size() > minus.size() && core.substr(0, minus.size()) == minus &&
        EqualsIgnoreAsciiCase(core.substr(minus.size()), infinity)) {
      out = -std::numeric_limits<T>::infinity();
      return true;
    }
  }
  ParsedNumber n;
  if (!ParseParts(text, styles, culture, n)) return false;
  // Rebuilds the number with '.' and without group separators, the form std::from_chars reads
  // under every culture. The sign is left out and applied at the end.
  std::string canonical = n.intDigits;
  if (!n.fracDigits.empty()) canonical += "." + n.fracDigits;
  canonical += "e" + std::to_string(n.exponent);
  T value{};
  const auto result = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
  // Out of range is not a failure: too large becomes infinity and too small becomes zero.
  if (result.ec == std::errc::result_out_of_range) {
    // Decide between overflow and underflow from where the first significant digit stands.
    const std::string all = n.intDigits + n.fracDigits;
    const std::size_t first = all.find_first_not_of('0');
    // Place of the first significant digit relative to the point: 1e400 gives 1 - 0 + 400, an
    // overflow, and 1e-400 gives -399, an underflow.
    const long magnitude = static_cast<long>(n.intDigits.size()) - static_cast<long>(first) + n.exponent;
    value = magnitude > 0 ? std::numeric_limits<T>::infinity() : T(0);
  } else if (result.ec != std::errc()) {
    return false;
  }
  // Negating the finished value keeps the sign of "-0".
  out = n.negative ? -value : value;
  return true;
}

}  // namespace

// `out` is written on success alone, so a caller's default survives a failed parse; the other
// TryParse functions do the same.
bool TryParseInt32(std::string_view text, std::int32_t& out, NumberStyles styles, const Culture& culture) {
  return ParseInteger(text, out, styles, culture);
}

bool TryParseInt64(std::string_view text, std::int64_t& out, NumberStyles styles, const Culture& culture) {
  return ParseInteger(text, out, styles, culture);
}

bool TryParseFloat(std::string_view text, float& out, NumberStyles styles, const Culture& culture) {
  return ParseFloating(text, out, styles, culture);
}

bool TryParseDouble(std::string_view text, double& out, NumberStyles styles, const Culture& culture) {
  return ParseFloating(text, out, styles, culture);
}

bool TryParseBool(std::string_view text, bool& out) {
  // White space is allowed at both ends here without a style argument. Numbers such as 1 and 0 are
  // not accepted as truth values.
  const std::string_view core = TrimParseWhite(text, NumberStyles::AllowLeadingWhite | NumberStyles::AllowTrailingWhite);
  if (EqualsIgnoreAsciiCase(core, "True")) {
    out = true;
    return true;
  }
  if (EqualsIgnoreAsciiCase(core, "False")) {
    out = false;
    return true;
  }
  return false;
}

}  // namespace engine
