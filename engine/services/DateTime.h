#pragma once
// Dates and durations as 64-bit ticks (100 ns); dates count from 1 January of year 1 in the
// proleptic Gregorian calendar, up to 31 December 9999.
//
// A date carries a kind. Conversion rules:
// - ToUniversalTime: Utc stays; Local and Unspecified are taken as local time and move by the
//   local offset.
// - ToLocalTime: Local stays; Utc and Unspecified are taken as UTC and move by the local offset.
// Results outside the calendar are clamped to its ends. The local offset is the current
// runtime's (Runtime::LocalTimeOffsetTicks), 0 without a runtime. Now and UtcNow come from the
// runtime's clock, so tests control them.
//
// Comparisons and differences use the ticks only, whatever the kinds.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/services/Culture.h"
#include "engine/services/NumberFormat.h"

namespace engine {

class TimeSpan {
 public:
  static constexpr std::int64_t TicksPerMillisecond = 10'000;
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerMinute = 600'000'000;
  static constexpr std::int64_t TicksPerHour = 36'000'000'000;
  static constexpr std::int64_t TicksPerDay = 864'000'000'000;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
  TimeSpan(int hours, int minutes, int seconds);
  TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

  static constexpr TimeSpan Zero() { return TimeSpan(0); }
  static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
  static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
  static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
  // Fractions below one tick are cut off; NaN raises std::invalid_argument, values beyond the
  // range std::overflow_error.
  static TimeSpan FromMilliseconds(double value);
  static TimeSpan FromSeconds(double value);
  static TimeSpan FromMinutes(double value);
  static TimeSpan FromHours(double value);
  static TimeSpan FromDays(double value);

  constexpr std::int64_t Ticks() const { return ticks_; }
  // Components truncate toward zero: -90 s has Minutes -1 and Seconds -30.
  int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
  int Hours() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
  int Minutes() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
  int Seconds() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
  int Milliseconds() const { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }
  double TotalDays() const { return static_cast<double>(ticks_) / static_cast<double>(TicksPerDay); }
  double TotalHours() const { return static_cast<double>(ticks_) / static_cast<double>(TicksPerHour); }
  double TotalMinutes() const { return static_cast<double>(ticks_) / static_cast<double>(TicksPerMinute); }
  double TotalSeconds() const { return static_cast<double>(ticks_) / static_cast<double>(TicksPerSecond); }
  double TotalMilliseconds() const { return static_cast<double>(ticks_) / static_cast<double>(TicksPerMillisecond); }

  TimeSpan Duration() const { return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_); }
  TimeSpan operator-() const { return TimeSpan(-ticks_); }
  TimeSpan operator+(TimeSpan other) const { return TimeSpan(ticks_ + other.ticks_); }
  TimeSpan operator-(TimeSpan other) const { return TimeSpan(ticks_ - other.ticks_); }
  TimeSpan& operator+=(TimeSpan other) { ticks_ += other.ticks_; return *this; }
  TimeSpan& operator-=(TimeSpan other) { ticks_ -= other.ticks_; return *this; }
  constexpr auto operator<=>(const TimeSpan&) const = default;

  // "[-][d.]hh:mm:ss[.fffffff]"
  std::string ToString() const;

 private:
  std::int64_t ticks_ = 0;
};

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday = 0, Monday = 1, Tuesday = 2, Wednesday = 3, Thursday = 4, Friday = 5, Saturday = 6 };

class DateTime {
 public:
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01
  static constexpr std::int64_t UnixEpochSeconds = UnixEpochTicks / TimeSpan::TicksPerSecond;

  constexpr DateTime() = default;  // MinValue, Unspecified
  // Raise std::out_of_range for ticks or fields outside the calendar.
  explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second,
           DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind);

  static constexpr DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return DateTime(MaxTicks); }
  static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }
  // The runtime's clock (a runtime must be current).
  static DateTime UtcNow();
  static DateTime Now();
  static DateTime Today();  // Now at midnight, Local
  static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);

  std::int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int DayOfYear() const;
  engine::DayOfWeek DayOfWeek() const;
  int Hour() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
  int Minute() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
  int Second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
  int Millisecond() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000); }
  DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
  TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

  // Raise std::out_of_range when the result leaves the calendar. The double forms keep the
  // fraction to the tick, truncated.
  DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
  DateTime AddTicks(std::int64_t ticks) const;
  DateTime AddMilliseconds(double value) const;
  DateTime AddSeconds(double value) const;
  DateTime AddMinutes(double value) const;
  DateTime AddHours(double value) const;
  DateTime AddDays(double value) const;
  // The day is clamped to the target month's length (31 January + 1 month = 28/29 February).
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const;

  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;

  // Seconds / milliseconds since 1970-01-01 UTC of this instant (converted to UTC first),
  // rounded down.
  std::int64_t ToUnixTimeSeconds() const;
  std::int64_t ToUnixTimeMilliseconds() const;
  // A UTC date; raises std::out_of_range outside the calendar.
  static DateTime FromUnixTimeSeconds(std::int64_t seconds);
  static DateTime FromUnixTimeMilliseconds(std::int64_t milliseconds);

  TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
  DateTime operator+(TimeSpan span) const { return Add(span); }
  DateTime operator-(TimeSpan span) const { return AddTicks(-span.Ticks()); }
  bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
  auto operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

  // Formats: "o"/"O" round trip ("2024-03-05T14:07:09.0000000Z"; "+01:00" for local dates,
  // nothing for unspecified ones), "s" sortable, "u" universal sortable, "d" short date,
  // "T" long time, "G" (and the empty format) short date and long time; otherwise a custom
  // pattern of d, dd, ddd, dddd, M, MM, MMM, MMMM, y, yy, yyyy, h, hh, H, HH, m, mm, s, ss,
  // f..fffffff, F..FFFFFFF, t, tt, K, z, zz, zzz, ':' and '/' separators, quoted literals and
  // '\' escapes. Day and month names are English.
  std::string ToString(std::string_view format = {}, const Culture& culture = Culture::Current()) const;

  // Exact parse against a pattern of the numeric fields above (d, dd, M, MM, yy, yyyy, h, hh,
  // H, HH, m, mm, s, ss, f.., F.., t, tt, K, zzz) and literals, or "o". No white space is
  // skipped. A zone designator gives a Utc ("Z") or Local (offset) date, else Unspecified.
  // Raises FormatException when the text does not fit or a field is out of range.
  static DateTime ParseExact(std::string_view text, std::string_view format,
                             const Culture& culture = Culture::Invariant());
  static bool TryParseExact(std::string_view text, std::string_view format, DateTime& out,
                            const Culture& culture = Culture::Invariant());

 private:
  std::int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

// The local offset that conversions use: the current runtime's, 0 without a runtime.
std::int64_t LocalTimeOffsetTicks();

}  // namespace engine
