/*
 * Implements calendar arithmetic, formatting and exact parsing of dates and durations on one
 * 64-bit tick count. Constructors turn civil fields into ticks through DateToTicks and
 * TimeToTicks; the date getters and ToString go back through ToCivil, so no fields are cached. The
 * Add methods funnel into AddTicks or AddMonths, which throw when a result leaves the calendar,
 * while clock reads and zone conversions clamp instead. ToString and ParseWith walk the same
 * pattern language, both starting with ExpandStandard. The only shared state is the current
 * runtime, which supplies the clock and the local offset.
 */
#include "engine/services/DateTime.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Days before each month, with a closing total. Entry month - 1 is the offset of the month's first
// day, and entry month minus entry month - 1 is its length: February in a leap year is 60 - 31 =
// 29.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
// Cycle lengths with their leap days: 400 * 365 + 97, 100 * 365 + 24 and 4 * 365 + 1. The last
// century of a 400-year cycle has one day more than kDaysPer100Years, which ToCivil has to allow
// for.
constexpr std::int64_t kDaysPer400Years = 146097;
constexpr std::int64_t kDaysPer100Years = 36524;
constexpr std::int64_t kDaysPer4Years = 1461;

const char* const kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// Days from 1 January of year 1 to 1 January of the given year, adding a leap day for each
// completed leap year. For 1970, y is 1969: 718685 + 492 - 19 + 4 = 719162 days, which times
// TicksPerDay is UnixEpochTicks.
std::int64_t DaysBeforeYear(int year) {
  const std::int64_t y = year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400;
}

std::int64_t DateToTicks(int year, int month, int day) {
  // The month must be checked before the day, because it indexes the month table on the next
  // lines.
  if (year < 1 || year > 9999 || month < 1 || month > 12) throw std::out_of_range("date outside the calendar");
  const int* days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  if (day < 1 || day > days[month] - days[month - 1]) throw std::out_of_range("day outside the month");
  return (DaysBeforeYear(year) + days[month - 1] + day - 1) * TimeSpan::TicksPerDay;
}

// The bounds keep the result below one day, so adding it to a valid date cannot pass MaxTicks. A
// leap second (second 60) is refused.
std::int64_t TimeToTicks(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999) {
    throw std::out_of_range("time of day outside its range");
  }
  return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
         millisecond * TimeSpan::TicksPerMillisecond;
}

struct Civil {
  int year;
  int month;
  int day;
  int dayOfYear;
};

// Inverse of DateToTicks for the date part: peels off 400-, 100-, 4- and 1-year cycles from the
// zero-based day number. Day 146096 shows why two quotients are capped: 146096 / 36524 is 4,
// capped to 3, leaving 36524; that holds 24 four-year cycles, leaving 1460; 1460 / 365 is 4,
// capped to 3, leaving 365. The year is 300 + 96 + 3 + 1 = 400 and the date 31 December. Without
// the caps it would come out as a day in year 401.
Civil ToCivil(std::int64_t ticks) {
  std::int64_t n = ticks / TimeSpan::TicksPerDay;
  const std::int64_t y400 = n / kDaysPer400Years;
  n -= y400 * kDaysPer400Years;
  std::int64_t y100 = n / kDaysPer100Years;
  if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
  n -= y100 * kDaysPer100Years;
  const std::int64_t y4 = n / kDaysPer4Years;
  n -= y4 * kDaysPer4Years;
  std::int64_t y1 = n / 365;
  if (y1 == 4) y1 = 3;  // the last day of a leap year
  n -= y1 * 365;
  Civil c{};
  c.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
  c.dayOfYear = static_cast<int>(n + 1);
  // The fourth year of a four-year cycle is leap, except when it closes a century that does not
  // also close the 400 years. 1900 gives y1 = 3, y4 = 24, y100 = 2, so it is common; 2000 gives
  // y100 = 3, so it is leap.
  const bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
  const int* days = leap ? kDaysToMonth366 : kDaysToMonth365;
  // The search ends by month 12 at the latest, because n is at most 364 in a common year and 365
  // in a leap year, below the table's last entry.
  int m = 1;
  while (n >= days[m]) ++m;
  c.month = m;
  c.day = static_cast<int>(n - days[m - 1] + 1);
  return c;
}

// Throws where Clamp saturates: used for ticks given by a caller, where a value outside the
// calendar is an error.
std::int64_t CheckedTicks(std::int64_t ticks) {
  if (ticks < 0 || ticks > DateTime::MaxTicks) throw std::out_of_range("ticks outside the calendar");
  return ticks;
}

// Used where a clock reading or a local offset may push a time just past the calendar's ends, so
// that the DateTime constructor does not throw.
std::int64_t Clamp(std::int64_t ticks) {
  if (ticks < 0) return 0;
  if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
  return ticks;
}

std::int64_t SpanTicks(double value, std::int64_t scale) {
  if (std::isnan(value)) throw std::invalid_argument("a time span cannot be NaN");
  const double ticks = value * static_cast<double>(scale);
  // The literal is 2^63, the first double too large for int64, hence >= above but < below: -2^63
  // itself still fits. Converting a double outside this range is undefined behaviour, so the test
  // must come before the cast. Infinities are caught here too.
  if (ticks >= 9.2233720368547758e18 || ticks < -9.2233720368547758e18) {
    throw std::overflow_error("time span too long");
  }
  return static_cast<std::int64_t>(ticks);
}

// Whole units and the fraction separately, so large values keep their exact whole part.
std::int64_t UnitsToTicks(double value, std::int64_t ticksPerUnit) {
  if (!std::isfinite(value)) throw std::out_of_range("value is not finite");
  // A coarse bound, at most about one unit past the calendar, that keeps the multiplication below
  // from overflowing. AddTicks makes the exact check against the date being moved.
  const double limit = static_cast<double>(DateTime::MaxTicks / ticksPerUnit) + 1.0;
  if (value >= limit || value <= -limit) throw std::out_of_range("value too large");
  const double whole = std::trunc(value);
  const double fraction = value - whole;
  // For 1.5 days this gives 1 * 864000000000 + 432000000000 ticks. Both parts carry the sign of
  // the value, so negative input is truncated toward zero as well.
  return static_cast<std::int64_t>(whole) * ticksPerUnit +
         static_cast<std::int64_t>(fraction * static_cast<double>(ticksPerUnit));
}

// The width is a minimum and nothing is cut: year 2024 with width 3 stays "2024", with width 5 it
// becomes "02024". Values must not be negative, since the zeros would go before the minus sign.
void AppendPadded(std::string& out, std::int64_t value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) out.append(static_cast<std::size_t>(width) - digits.size(), '0');
  out += digits;
}

// "+hh:mm" of an offset in ticks (minutes and above).
void AppendOffset(std::string& out, std::int64_t offsetTicks, int form) {
  out.push_back(offsetTicks < 0 ? '-' : '+');
  const std::int64_t minutesTotal = (offsetTicks < 0 ? -offsetTicks : offsetTicks) / TimeSpan::TicksPerMinute;
  const std::int64_t hours = minutesTotal / 60;
  const std::int64_t minutes = minutesTotal % 60;
  if (form == 1) {
    AppendPadded(out, hours, 1);
  } else if (form == 2) {
    AppendPadded(out, hours, 2);
  } else {
    AppendPadded(out, hours, 2);
    out.push_back(':');
    AppendPadded(out, minutes, 2);
  }
}

// Length of the run of equal characters starting at pos, which must lie inside the format. It is
// at least 1, so a caller that advances by it always makes progress.
int RepeatCount(std::string_view format, std::size_t pos) {
  std::size_t end = pos;
  while (end < format.size() && format[end] == format[pos]) ++end;
  return static_cast<int>(end - pos);
}

constexpr std::string_view kRoundTripPattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";

// Turns a one-letter standard format into its pattern; longer formats pass through unchanged. The
// result is a view into a literal, the culture, the caller's format or storage, so all of these
// must outlive its use. Only "G" needs storage, because its pattern is joined at run time.
std::string_view ExpandStandard(std::string_view format, const Culture& culture, std::string& storage) {
  if (format.size() != 1) return format;
  switch (format[0]) {
    case 'o':
    case 'O': return kRoundTripPattern;
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'd': return culture.Data().shortDatePattern;
    case 'T': return culture.Data().longTimePattern;
    case 'G':
      storage = culture.Data().shortDatePattern + " " + culture.Data().longTimePattern;
      return storage;
    default: return format;  // a single other letter is read as a custom pattern
  }
}

}  // namespace

// ---- TimeSpan ----

TimeSpan::TimeSpan(int hours, int minutes, int seconds)
    : ticks_(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}

// The fields are not limited to their usual ranges and simply add up: 0 days and 25 hours is a
// span of 1 day and 1 hour, and negative fields subtract.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : ticks_(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond +
             milliseconds * TicksPerMillisecond) {}

TimeSpan TimeSpan::FromMilliseconds(double value) { return TimeSpan(SpanTicks(value, TicksPerMillisecond)); }
TimeSpan TimeSpan::FromSeconds(double value) { return TimeSpan(SpanTicks(value, TicksPerSecond)); }
TimeSpan TimeSpan::FromMinutes(double value) { return TimeSpan(SpanTicks(value, TicksPerMinute)); }
TimeSpan TimeSpan::FromHours(double value) { return TimeSpan(SpanTicks(value, TicksPerHour)); }
TimeSpan TimeSpan::FromDays(double value) { return TimeSpan(SpanTicks(value, TicksPerDay)); }

// Days appear only when there are any, and the fraction, when not zero, has all seven digits: 36
// hours is "1.12:00:00", -90 seconds is "-00:01:30" and 1.5 seconds is "00:00:01.5000000".
std::string TimeSpan::ToString() const {
  std::string out;
  // The magnitude as unsigned so that the minimum span has one too.
  std::uint64_t t = ticks_ < 0 ? 0 - static_cast<std::uint64_t>(ticks_) : static_cast<std::uint64_t>(ticks_);
  if (ticks_ < 0) out.push_back('-');
  const std::uint64_t days = t / TicksPerDay;
  t %= TicksPerDay;
  if (days > 0) out += std::to_string(days) + ".";
  AppendPadded(out, static_cast<std::int64_t>(t / TicksPerHour), 2);
  out.push_back(':');
  AppendPadded(out, static_cast<std::int64_t>((t / TicksPerMinute) % 60), 2);
  out.push_back(':');
  AppendPadded(out, static_cast<std::int64_t>((t / TicksPerSecond) % 60), 2);
  const std::uint64_t fraction = t % TicksPerSecond;
  if (fraction != 0) {
    out.push_back('.');
    AppendPadded(out, static_cast<std::int64_t>(fraction), 7);
  }
  return out;
}

// ---- DateTime ----

std::int64_t LocalTimeOffsetTicks() { return Runtime::HasCurrent() ? Runtime::Current().LocalTimeOffsetTicks() : 0; }

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(CheckedTicks(ticks)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind) : ticks_(DateToTicks(year, month, day)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, 0)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, millisecond)), kind_(kind) {}

// The clock reading is clamped, so a clock set outside the calendar gives its first or last tick
// and no exception.
DateTime DateTime::UtcNow() { return DateTime(Clamp(Time::UtcNowTicks()), DateTimeKind::Utc); }

DateTime DateTime::Now() { return DateTime(Clamp(Time::LocalNowTicks()), DateTimeKind::Local); }

DateTime DateTime::Today() { return Now().Date(); }

bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DateTime::DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) throw std::out_of_range("month outside 1 to 12");
  const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  return days[month] - days[month - 1];
}

int DateTime::Year() const { return ToCivil(ticks_).year; }
int DateTime::Month() const { return ToCivil(ticks_).month; }
int DateTime::Day() const { return ToCivil(ticks_).day; }
int DateTime::DayOfYear() const { return ToCivil(ticks_).dayOfYear; }

// Tick 0 gives (0 + 1) % 7 = 1, Monday. 5 March 2024 is day 738949, and 738950 % 7 = 2, Tuesday.
// The enum needs its engine:: prefix in the body because this method's name hides it there.
DayOfWeek DateTime::DayOfWeek() const {
  // 1 January of year 1 was a Monday.
  return static_cast<engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
  // Compares against the room left on each side rather than adding first, so a huge argument
  // cannot overflow. As ticks_ lies between 0 and MaxTicks, neither MaxTicks - ticks_ nor -ticks_
  // can overflow.
  if ((ticks > 0 && ticks > MaxTicks - ticks_) || (ticks < 0 && ticks < -ticks_)) {
    throw std::out_of_range("date outside the calendar");
  }
  return DateTime(ticks_ + ticks, kind_);
}

DateTime DateTime::AddMilliseconds(double value) const { return AddTicks(UnitsToTicks(value, TimeSpan::TicksPerMillisecond)); }
DateTime DateTime::AddSeconds(double value) const { return AddTicks(UnitsToTicks(value, TimeSpan::TicksPerSecond)); }
DateTime DateTime::AddMinutes(double value) const { return AddTicks(UnitsToTicks(value, TimeSpan::TicksPerMinute)); }
DateTime DateTime::AddHours(double value) const { return AddTicks(UnitsToTicks(value, TimeSpan::TicksPerHour)); }
DateTime DateTime::AddDays(double value) const { return AddTicks(UnitsToTicks(value, TimeSpan::TicksPerDay)); }

DateTime DateTime::AddMonths(int months) const {
  // The limit is 10000 years, more than the calendar's length, and keeps the int sum below from
  // overflowing.
  if (months < -120000 || months > 120000) throw std::out_of_range("months outside the calendar");
  const Civil c = ToCivil(ticks_);
  // Counts months from zero so that carrying into the year is plain division. January 2024 plus 1
  // is 24289, which gives year 2024, remainder 1, so February; 31 is then cut to 29.
  const int total = c.year * 12 + (c.month - 1) + months;
  const int year = total / 12;
  const int month = total % 12 + 1;
  // Must come before DaysInMonth: a negative total gives a month below 1, but also a year below 1,
  // so it is stopped here.
  if (year < 1 || year > 9999) throw std::out_of_range("date outside the calendar");
  const int day = std::min(c.day, DaysInMonth(year, month));
  return DateTime(DateToTicks(year, month, day) + ticks_ % TimeSpan::TicksPerDay, kind_);
}

// Goes through AddMonths for the day clamp: 29 February 2024 plus 1 year is 28 February 2025. The
// range check comes first so that years * 12 stays within what AddMonths accepts.
DateTime DateTime::AddYears(int years) const {
  if (years < -10000 || years > 10000) throw std::out_of_range("years outside the calendar");
  return AddMonths(years * 12);
}

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  // Clamping loses the distance past the end: with an offset of +1 hour, local midnight on 1
  // January of year 1 becomes tick 0 in UTC, and converting it back gives 01:00.
  return DateTime(Clamp(ticks_ - LocalTimeOffsetTicks()), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  return DateTime(Clamp(ticks_ + LocalTimeOffsetTicks()), DateTimeKind::Local);
}

// Divides before subtracting the epoch. Ticks are never negative, so the division rounds down even
// for dates before 1970: half a second before the epoch gives 62135596799 - 62135596800 = -1,
// where subtracting first would truncate to 0.
std::int64_t DateTime::ToUnixTimeSeconds() const {
  return ToUniversalTime().ticks_ / TimeSpan::TicksPerSecond - UnixEpochSeconds;
}

std::int64_t DateTime::ToUnixTimeMilliseconds() const {
  return ToUniversalTime().ticks_ / TimeSpan::TicksPerMillisecond - UnixEpochTicks / TimeSpan::TicksPerMillisecond;
}

namespace {

// The limits are worked out in the caller's unit, so the count is tested before the multiplication
// could overflow. For seconds they are -62135596800 and 253402300799, the first and last whole
// seconds of the calendar.
DateTime FromUnixUnits(std::int64_t count, std::int64_t ticksPerUnit) {
  const std::int64_t min = -DateTime::UnixEpochTicks / ticksPerUnit;
  const std::int64_t max = DateTime::MaxTicks / ticksPerUnit - DateTime::UnixEpochTicks / ticksPerUnit;
  if (count < min || count > max) throw std::out_of_range("Unix time outside the calendar");
  return DateTime(DateTime::UnixEpochTicks + count * ticksPerUnit, DateTimeKind::Utc);
}

}  // namespace

DateTime DateTime::FromUnixTimeSeconds(std::int64_t seconds) { return FromUnixUnits(seconds, TimeSpan::TicksPerSecond); }

DateTime DateTime::FromUnixTimeMilliseconds(std::int64_t milliseconds) {
  return FromUnixUnits(milliseconds, TimeSpan::TicksPerMillisecond);
}

// ---- formatting ----

std::string DateTime::ToString(std::string_view format, const Culture& culture) const {
  // Declared ahead of the pattern because the pattern may be a view into it.
  std::string storage;
  const std::string_view pattern = ExpandStandard(format.empty() ? std::string_view("G") : format, culture, storage);
  const Civil c = ToCivil(ticks_);
  const CultureData& data = culture.Data();
  std::string out;
  // The loop has no step of its own: each case must advance i past what it used, or the loop would
  // not end.
  for (std::size_t i = 0; i < pattern.size();) {
    const char ch = pattern[i];
    const int count = RepeatCount(pattern, i);
    switch (ch) {
      case 'd':
        if (count <= 2) {
          AppendPadded(out, c.day, count);
        } else {
          const std::string name = kDayNames[static_cast<int>(DayOfWeek())];
          out += count == 3 ? name.substr(0, 3) : name;
        }
        i += static_cast<std::size_t>(count);
        break;
      case 'M':
        if (count <= 2) {
          AppendPadded(out, c.month, count);
        } else {
          const std::string name = kMonthNames[c.month - 1];
          out += count == 3 ? name.substr(0, 3) : name;
        }
        i += static_cast<std::size_t>(count);
        break;
      case 'y':
        if (count <= 2) {
          // Year 2005 gives "5" for y and "05" for yy; three or more letters write the whole year.
          AppendPadded(out, c.year % 100, count);
        } else {
          AppendPadded(out, c.year, count);
        }
        i += static_cast<std::size_t>(count);
        break;
      case 'h': {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        const int hour12 = Hour() % 12 == 0 ? 12 : Hour() % 12;
        AppendPadded(out, hour12, std::min(count, 2));
        i += static_cast<std::size_t>(count);
        break;
      }
      case 'H': AppendPadded(out, Hour(), std::min(count, 2)); i += static_cast<std::size_t>(count); break;
      case 'm': AppendPadded(out, Minute(), std::min(count, 2)); i += static_cast<std::size_t>(count); break;
      case 's': AppendPadded(out, Second(), std::min(count, 2)); i += static_cast<std::size_t>(count); break;
      case 'f':
      case 'F': {
        // A tick is a ten-millionth of a second, so there are only seven digits to show.
        if (count > 7) throw FormatException("Invalid date format \"" + std::string(format) + "\": too many fraction digits");
        std::string digits;
        // Writes all seven digits, then cuts, so the fraction is truncated and not rounded:
        // 1999999 ticks with fff gives "199".
        AppendPadded(digits, ticks_ % TimeSpan::TicksPerSecond, 7);
        digits.resize(static_cast<std::size_t>(count));
        if (ch == 'F') {
          while (!digits.empty() && digits.back() == '0') digits.pop_back();
          // A dropped fraction also drops a '.' written right before it.
          if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
        }
        out += digits;
        i += static_cast<std::size_t>(count);
        break;
      }
      case 't': {
        const std::string& designator = Hour() < 12 ? data.amDesignator : data.pmDesignator;
        out += count == 1 ? designator.substr(0, designator.empty() ? 0 : 1) : designator;
        i += static_cast<std::size_t>(count);
        break;
      }
      case 'K':
        if (kind_ == DateTimeKind::Utc) {
          out.push_back('Z');
        } else if (kind_ == DateTimeKind::Local) {
          // A date stores no offset of its own, so this writes the runtime's offset at the time of
          // the call. The same date can therefore format differently under another offset.
          AppendOffset(out, LocalTimeOffsetTicks(), 3);
        }
        ++i;
        break;
      case 'z':
        // Unlike K, this also writes the local offset for an unspecified date, and "+0", "+00" or
        // "+00:00" for a UTC one.
        AppendOffset(out, kind_ == DateTimeKind::Utc ? 0 : LocalTimeOffsetTicks(), std::min(count, 3));
        i += static_cast<std::size_t>(count);
        break;
      case ':': out.push_back(':'); ++i; break;
      case '/': out += data.dateSeparator; ++i; break;
      case '\'':
      case '"': {
        // The closing mark must be the same kind as the opening one, so one kind can enclose the
        // other. Text between them is copied as it is, with no escapes.
        const std::size_t close = pattern.find(ch, i + 1);
        if (close == std::string_view::npos) {
          throw FormatException("Invalid date format \"" + std::string(format) + "\": unclosed quote");
        }
        out.append(pattern.substr(i + 1, close - i - 1));
        i = close + 1;
        break;
      }
      case '\\':
        if (i + 1 >= pattern.size()) throw FormatException("Invalid date format \"" + std::string(format) + "\": lone escape");
        out.push_back(pattern[i + 1]);
        i += 2;
        break;
      // Needed because a lone "d" means the short date pattern: "%d" is two characters long, so
      // ExpandStandard leaves it alone and the day number is written.
      case '%': ++i; break;  // marks a one-letter custom pattern
      default: out.push_back(ch); ++i; break;
    }
  }
  return out;
}

// ---- parsing ----

namespace {

// Fields collected while matching. The defaults matter: a part the pattern does not mention stays
// at 1 January of year 1, midnight, so "HH:mm" parses to a time on that day. A "Z" sets both
// hasOffset and utc, a numeric offset only hasOffset.
struct ParseState {
  std::string_view text;
  std::size_t pos = 0;
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  std::int64_t fraction = 0;  // ticks
  int pm = -1;                // -1 none, 0 am, 1 pm
  bool hour12 = false;
  bool hasOffset = false;
  bool utc = false;
  std::int64_t offsetTicks = 0;
};

// Reads between minDigits and maxDigits ASCII digits.
bool ReadDigits(ParseState& s, int minDigits, int maxDigits, int& value) {
  int n = 0;
  value = 0;
  // Takes as many digits as allowed: the pattern "dM" reads "123" as day 12, month 3. On failure
  // the position may already have moved, so callers give up the whole parse and do not retry.
  while (n < maxDigits && s.pos < s.text.size() && s.text[s.pos] >= '0' && s.text[s.pos] <= '9') {
    value = value * 10 + (s.text[s.pos] - '0');
    ++s.pos;
    ++n;
  }
  return n >= minDigits;
}

bool ReadLiteral(ParseState& s, std::string_view literal) {
  // Near the end of the text substr returns a shorter piece, which then fails to match. An empty
  // literal matches anywhere and uses up nothing.
  if (s.text.substr(s.pos, literal.size()) != literal) return false;
  s.pos += literal.size();
  return true;
}

// Accepts "Z" or a sign with exactly two hour digits and an optional ":mm". "-05:30" gives
// -198000000000 ticks. In "+0530" only "+05" is used, and the rest is left for the pattern to
// match.
bool ReadOffset(ParseState& s) {
  if (s.pos < s.text.size() && s.text[s.pos] == 'Z') {
    ++s.pos;
    s.utc = s.hasOffset = true;
    return true;
  }
  if (s.pos >= s.text.size() || (s.text[s.pos] != '+' && s.text[s.pos] != '-')) return false;
  const bool negative = s.text[s.pos] == '-';
  ++s.pos;
  int hours = 0, minutes = 0;
  if (!ReadDigits(s, 2, 2, hours)) return false;
  if (s.pos < s.text.size() && s.text[s.pos] == ':') {
    ++s.pos;
    if (!ReadDigits(s, 2, 2, minutes)) return false;
  }
  if (hours > 14 || minutes > 59) return false;
  s.offsetTicks = (hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute) * (negative ? -1 : 1);
  s.hasOffset = true;
  return true;
}

// Returns false for any mismatch, and assigns out only on success. An empty format is not replaced
// by "G" as in ToString; it matches only empty text.
bool ParseWith(std::string_view text, std::string_view format, const Culture& culture, DateTime& out) {
  std::string storage;
  const std::string_view pattern = ExpandStandard(format, culture, storage);
  ParseState s;
  s.text = text;
  for (std::size_t i = 0; i < pattern.size();) {
    const char ch = pattern[i];
    const int count = RepeatCount(pattern, i);
    const int width = count == 1 ? 2 : count;  // one letter: one or two digits; else exactly that many
    const int minimum = count == 1 ? 1 : count;
    int value = 0;
    // The plain numeric fields share one reading path. Their ranges are checked after the whole
    // pattern has matched, because a day's limit depends on a month and year that may come later.
    int* field = ch == 'd' ? &s.day
                 : ch == 'M' ? &s.month
                 : (ch == 'H' || ch == 'h') ? &s.hour
                 : ch == 'm' ? &s.minute
                 : ch == 's' ? &s.second
                             : nullptr;
    if (field != nullptr) {  // the one- and two-digit fields
      // More than two letters would mean a day or month name, which can be formatted but not
      // parsed.
      if (count > 2 || !ReadDigits(s, minimum, width, *field)) return false;
      if (ch == 'h') s.hour12 = true;
      i += static_cast<std::size_t>(count);
      continue;
    }
    switch (ch) {
      case 'y':
        if (count <= 2) {
          if (!ReadDigits(s, minimum, 2, value)) return false;
          // 49 becomes 2049 and 50 becomes 1950.
          s.year = value + (value < 50 ? 2000 : 1900);  // two-digit years up to 2049
        } else if (!ReadDigits(s, count, count, s.year)) {
          return false;
        }
        break;
      case 'f':
      case 'F': {
        if (count > 7) return false;
        const std::size_t start = s.pos;
        // With F the digits may be missing altogether, but a '.' before it in the pattern must
        // still be present in the text.
        if (!ReadDigits(s, ch == 'f' ? count : 0, count, value)) return false;
        const int read = static_cast<int>(s.pos - start);
        std::int64_t ticks = value;
        // Scales by the digits actually read, not the letters: "25" is multiplied by ten five
        // times, giving 2500000 ticks, a quarter of a second.
        for (int k = read; k < 7; ++k) ticks *= 10;
        s.fraction = ticks;
        break;
      }
      case 't': {
        const CultureData& d = culture.Data();
        const std::string am = count == 1 ? d.amDesignator.substr(0, 1) : d.amDesignator;
        const std::string pm = count == 1 ? d.pmDesignator.substr(0, 1) : d.pmDesignator;
        // Empty designators must be skipped, since an empty literal would match any text and be
        // taken as AM. A culture with neither designator cannot parse t.
        if (!am.empty() && ReadLiteral(s, am)) {
          s.pm = 0;
        } else if (!pm.empty() && ReadLiteral(s, pm)) {
          s.pm = 1;
        } else {
          return false;
        }
        break;
      }
      case 'K':
        // An absent zone is allowed: the date is then unspecified.
        if (s.pos < s.text.size() && (s.text[s.pos] == 'Z' || s.text[s.pos] == '+' || s.text[s.pos] == '-') &&
            !ReadOffset(s)) {
          return false;
        }
        break;
      case 'z':
        // ReadOffset also takes "Z", which z does not allow, hence the utc test. The number of z
        // letters makes no difference here.
        if (!ReadOffset(s) || s.utc) return false;
        break;
      case '\'':
      case '"': {
        const std::size_t close = pattern.find(ch, i + 1);
        if (close == std::string_view::npos || !ReadLiteral(s, pattern.substr(i + 1, close - i - 1))) return false;
        i = close + 1;
        continue;
      }
      case '\\':
        if (i + 1 >= pattern.size() || !ReadLiteral(s, pattern.substr(i + 1, 1))) return false;
        i += 2;
        continue;
      case '/':
        if (!ReadLiteral(s, culture.Data().dateSeparator)) return false;
        ++i;
        continue;
      case '%': ++i; continue;
      default:
        if (!ReadLiteral(s, pattern.substr(i, 1))) return false;
        ++i;
        continue;
    }
    // Reached only by the cases that break; those that continue have already moved i. K counts as
    // one letter, as in ToString.
    i += static_cast<std::size_t>(ch == 'K' ? 1 : count);
  }
  if (s.pos != text.size()) return false;
  // Runs after the loop because the designator may come before or after the hour. 3 PM becomes 15
  // and 12 AM becomes 0; without a designator the hour stays as read. With H the designator is
  // matched but does not change the hour.
  if (s.hour12) {
    if (s.hour < 1 || s.hour > 12) return false;
    if (s.pm == 1 && s.hour != 12) s.hour += 12;
    if (s.pm == 0 && s.hour == 12) s.hour = 0;
  }
  // The month test must stand before the DaysInMonth call, which throws for a bad month; the ||
  // order ensures a plain false instead.
  if (s.month < 1 || s.month > 12 || s.year < 1 || s.year > 9999 || s.day < 1 ||
      s.day > DateTime::DaysInMonth(s.year, s.month) || s.hour > 23 || s.minute > 59 || s.second > 59) {
    return false;
  }
  const std::int64_t ticks = DateTime(s.year, s.month, s.day, s.hour, s.minute, s.second).Ticks() + s.fraction;
  if (!s.hasOffset) {
    out = DateTime(ticks, DateTimeKind::Unspecified);
  } else {
    // The offset in the text is used to find the instant and is then dropped: 14:07 with "+01:00"
    // is 13:07 UTC, returned in the device's own local time, which need not be 14:07.
    const std::int64_t utcTicks = ticks - s.offsetTicks;
    if (utcTicks < 0 || utcTicks > DateTime::MaxTicks) return false;
    const DateTime utc(utcTicks, DateTimeKind::Utc);
    out = s.utc ? utc : utc.ToLocalTime();
  }
  return true;
}

}  // namespace

// On failure out keeps the value the caller gave it.
bool DateTime::TryParseExact(std::string_view text, std::string_view format, DateTime& out, const Culture& culture) {
  return ParseWith(text, format, culture, out);
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format, const Culture& culture) {
  DateTime result;
  if (!ParseWith(text, format, culture, result)) {
    throw FormatException("The text \"" + std::string(text) + "\" is not a date in the form \"" + std::string(format) +
                          "\"");
  }
  return result;
}

}  // namespace engine
