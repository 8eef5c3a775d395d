/*
 * Checks dates and time spans against tables of fixed tick counts, field values and texts, often
 * in both directions, so that a value is built, written out and read back. A tick is 100
 * nanoseconds, counted from 1 January of year 1. Tests that depend on a local offset or on the
 * current time first make a Runtime, which supplies both. That Runtime is a local of its test, so
 * its settings end there and the next test starts without them. Without a Runtime the local offset
 * is zero, so a test that needs another one must set it before it converts.
 */
#include "engine/services/DateTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

// Day comes before month, so 05_03_2024 is 5 March. Every field has a fixed width and the
// underscores are plain text, which leaves nothing for a culture to change.
constexpr const char* kStamp = "dd_MM_yyyy_HH_mm_ss";
constexpr std::int64_t kHour = TimeSpan::TicksPerHour;

// Each row is checked both ways: fields to ticks, then ticks back to fields. The 1600 row is the
// last second of a 400-year cycle: four cycles of 146097 days are 504911232000000000 ticks, and
// one second (10000000 ticks) less gives the value in the table.
TEST(DateTime, TicksOfKnownDates) {
  const struct {
    int year, month, day, hour, minute, second;
    std::int64_t ticks;
  } cases[] = {
      {1, 1, 1, 0, 0, 0, 0},
      {1970, 1, 1, 0, 0, 0, 621355968000000000},
      {2000, 2, 29, 0, 0, 0, 630873792000000000},
      {2024, 3, 5, 14, 7, 9, 638452444290000000},
      {2026, 1, 1, 0, 0, 0, engine::ManualClock::kDefaultUtcTicks},
      {1600, 12, 31, 23, 59, 59, 504911231990000000},
  };
  for (const auto& c : cases) {
    const DateTime d(c.year, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_EQ(d.Ticks(), c.ticks) << c.year << "-" << c.month << "-" << c.day;
    const DateTime back(c.ticks);
    EXPECT_EQ(back.Year(), c.year);
    EXPECT_EQ(back.Month(), c.month);
    EXPECT_EQ(back.Day(), c.day);
    EXPECT_EQ(back.Hour(), c.hour);
    EXPECT_EQ(back.Minute(), c.minute);
    EXPECT_EQ(back.Second(), c.second);
  }
  // A millisecond is 10000 ticks, so the last whole millisecond of year 9999 lies 9999 ticks below
  // the greatest tick count.
  EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999, DateTimeKind::Unspecified).Ticks() + 9999, DateTime::MaxTicks);
  EXPECT_EQ(DateTime(2024, 3, 5).DayOfWeek(), engine::DayOfWeek::Tuesday);
  EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
  EXPECT_EQ(DateTime(2023, 12, 31).DayOfYear(), 365);
}

// Taking a date apart and rebuilding it must give the same ticks. With a step of 97 days this
// makes 37651 dates, and the assertion ends the test at the first wrong one instead of reporting
// thousands.
TEST(DateTime, CalendarFieldsRoundTripAcrossTheWholeRange) {
  // Every 97th day from year 1 to 9999 (covers leap days, century and 400-year boundaries).
  for (std::int64_t day = 0; day * TimeSpan::TicksPerDay <= DateTime::MaxTicks; day += 97) {
    const DateTime d(day * TimeSpan::TicksPerDay);
    const DateTime rebuilt(d.Year(), d.Month(), d.Day());
    ASSERT_EQ(rebuilt.Ticks(), d.Ticks()) << d.ToString("o");
  }
  // The loop's last step is day 3652050, eight days short of the last day, so the end of the range
  // is checked by itself. Its ticks also hold a time of day, which must not push the date into
  // year 10000.
  const DateTime last(DateTime::MaxTicks);
  EXPECT_EQ(last.Year(), 9999);
  EXPECT_EQ(last.Month(), 12);
  EXPECT_EQ(last.Day(), 31);
}

TEST(DateTime, InvalidFieldsAndTicksRaise) {
  // Century years are leap years only when 400 divides them: 1900 and 2100 have no 29 February,
  // while 2000 has one.
  EXPECT_THROW(DateTime(1900, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime(2100, 2, 29), std::out_of_range);
  EXPECT_NO_THROW(DateTime(2000, 2, 29));
  EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
  EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
  // Hour 24 is refused rather than carried into the next day.
  EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
  EXPECT_THROW(DateTime(-1), std::out_of_range);
  EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
}

TEST(DateTime, KindConversionsFollowTheLocalOffsetOfTheRuntime) {
  engine::Runtime rt;
  // The offset is what is added to UTC to get local time. With two hours, 12:00 taken as UTC is
  // 14:00 local, and 12:00 taken as local is 10:00 UTC.
  rt.SetLocalTimeOffsetTicks(2 * kHour);
  const std::int64_t t = DateTime(2024, 3, 5, 12, 0, 0).Ticks();
  const struct {
    DateTimeKind kind;
    std::int64_t toUniversal;  // expected ticks after ToUniversalTime
    std::int64_t toLocal;      // expected ticks after ToLocalTime
  } cases[] = {
      {DateTimeKind::Utc, t, t + 2 * kHour},
      {DateTimeKind::Local, t - 2 * kHour, t},
      {DateTimeKind::Unspecified, t - 2 * kHour, t + 2 * kHour},  // local one way, UTC the other
  };
  for (const auto& c : cases) {
    const DateTime d(t, c.kind);
    EXPECT_EQ(d.ToUniversalTime().Ticks(), c.toUniversal);
    EXPECT_EQ(d.ToUniversalTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(d.ToLocalTime().Ticks(), c.toLocal);
    EXPECT_EQ(d.ToLocalTime().Kind(), DateTimeKind::Local);
  }
  // Conversions past the ends of the calendar stop there.
  EXPECT_EQ(DateTime(0, DateTimeKind::Local).ToUniversalTime().Ticks(), 0);
  // Adding the two hours here would pass the greatest tick count, so the result is held at that
  // count instead of raising, unlike the arithmetic methods.
  EXPECT_EQ(DateTime(DateTime::MaxTicks, DateTimeKind::Utc).ToLocalTime().Ticks(), DateTime::MaxTicks);
  // A stamp of a local date is written in UTC by the caller converting first.
  EXPECT_EQ(DateTime(t, DateTimeKind::Local).ToUniversalTime().ToString(kStamp, engine::Culture::Invariant()),
            "05_03_2024_10_00_00");
}

// An unspecified date is taken as local when converted to UTC, so equal ticks before and after
// show that the offset used was zero. No Runtime may be alive here, or its offset would count.
TEST(DateTime, WithoutARuntimeTheLocalOffsetIsZero) {
  const DateTime d(2024, 3, 5, 12, 0, 0, DateTimeKind::Unspecified);
  EXPECT_EQ(engine::LocalTimeOffsetTicks(), 0);
  EXPECT_EQ(d.ToUniversalTime().Ticks(), d.Ticks());
}

// Time moves when frames are stepped, not with the machine's clock, so the expected values can be
// exact dates. The start is the manual clock's default, 1 January 2026 00:00 UTC.
TEST(DateTime, NowFollowsTheRuntimeClockAsFramesPass) {
  engine::Runtime rt;
  rt.SetLocalTimeOffsetTicks(-5 * kHour);
  const DateTime start = DateTime::UtcNow();
  EXPECT_EQ(start.Ticks(), engine::ManualClock::kDefaultUtcTicks);
  EXPECT_EQ(start.Kind(), DateTimeKind::Utc);
  rt.StepFrames(50, 0.02f);
  const TimeSpan passed = DateTime::UtcNow() - start;
  // Fifty frames of 0.02 s make one second, but 0.02f is not exactly 0.02, so the sum is compared
  // with a tolerance of ten ticks.
  EXPECT_NEAR(passed.TotalSeconds(), 1.0, 1e-6);
  const DateTime local = DateTime::Now();
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  // This reads the clock a second time and still expects an exact five-hour difference, which
  // holds because no frame passes between the two readings.
  EXPECT_EQ(local.Ticks(), DateTime::UtcNow().Ticks() - 5 * kHour);
  EXPECT_EQ(DateTime::Today().Hour(), 0);
  EXPECT_EQ(DateTime::Today().Day(), 31);  // 1 January 00:00 UTC is still 31 December five hours west
  // Setting the clock directly replaces the time reached by stepping; the stamp below then shows
  // the new date without any part of the old one.
  rt.manualClock()->SetUtcTicks(DateTime(2024, 3, 5, 14, 7, 9).Ticks());
  EXPECT_EQ(DateTime::UtcNow().ToString(kStamp, engine::Culture::Invariant()), "05_03_2024_14_07_09");
}

TEST(DateTime, StampFormRoundTrips) {
  const DateTime d(2024, 3, 5, 14, 7, 9, DateTimeKind::Utc);
  const std::string text = d.ToString(kStamp, engine::Culture::Invariant());
  EXPECT_EQ(text, "05_03_2024_14_07_09");
  const DateTime back = DateTime::ParseExact(text, kStamp);
  // The text holds whole seconds, and the date was built without a fraction, so the ticks come
  // back exactly. A date with a fraction would lose it here.
  EXPECT_EQ(back.Ticks(), d.Ticks());
  EXPECT_EQ(back.Kind(), DateTimeKind::Unspecified);  // the caller marks it UTC
  EXPECT_EQ(DateTime::ParseExact("31_12_9999_23_59_59", kStamp).Year(), 9999);
  EXPECT_EQ(DateTime::ParseExact("01_01_0001_00_00_00", kStamp).Ticks(), 0);
  // Small values are padded with zeros to the full field width: day 2, month 1, year 5 becomes
  // 02_01_0005. The parser relies on that, since it refuses shorter fields.
  EXPECT_EQ(DateTime(5, 1, 2).ToString(kStamp, engine::Culture::Invariant()), "02_01_0005_00_00_00");
  // The stamp form is culture independent even when written under another culture.
  EXPECT_EQ(d.ToString(kStamp, engine::Culture::Get("de-DE")), text);
}

TEST(DateTime, StampParseRejectsEverythingElse) {
  const char* bad[] = {
      "5_03_2024_14_07_09",    // one-digit day
      "05_03_2024_14_07_9",    // one-digit second
      "05_03_24_14_07_09",     // two-digit year
      "05_03_2024_14_07_09 ",  // trailing space
      " 05_03_2024_14_07_09",  // leading space
      "05-03-2024_14_07_09",   // other separators
      "05_03_2024_14_07",      // missing second
      "05_03_2024_14_07_09_1", // extra field
      "31_02_2024_00_00_00",   // no such day
      "29_02_2023_00_00_00",
      "05_13_2024_00_00_00",   // no such month
      "00_01_2024_00_00_00",
      "05_03_2024_24_00_00",   // no such hour
      "05_03_2024_12_60_00",
      "05_03_2024_12_00_60",
      "05_03_0000_12_00_00",
      "aa_03_2024_12_00_00",
      "",
  };
  // Both entry points must agree on each text: the Try form answers false, and the other raises
  // FormatException. A new row therefore tests both.
  for (const char* text : bad) {
    DateTime out;
    EXPECT_FALSE(DateTime::TryParseExact(text, kStamp, out)) << text;
    EXPECT_THROW(DateTime::ParseExact(text, kStamp), engine::FormatException) << text;
  }
  // The counterpart of the refused 29_02_2023: the same day is accepted in a leap year, so the day
  // limit depends on the year.
  EXPECT_TRUE(DateTime::ParseExact("29_02_2024_00_00_00", kStamp).Day() == 29);
}

TEST(DateTime, RoundTripFormKeepsTicksAndKind) {
  engine::Runtime rt;
  rt.SetLocalTimeOffsetTicks(90 * TimeSpan::TicksPerMinute);
  // The extra 1234567 ticks are 0.1234567 s, which fills all seven decimals with different digits,
  // so a dropped or swapped decimal shows.
  const std::int64_t t = DateTime(2024, 3, 5, 14, 7, 9).Ticks() + 1234567;
  const struct {
    DateTimeKind kind;
    const char* text;
  } cases[] = {
      {DateTimeKind::Utc, "2024-03-05T14:07:09.1234567Z"},
      {DateTimeKind::Local, "2024-03-05T14:07:09.1234567+01:30"},
      {DateTimeKind::Unspecified, "2024-03-05T14:07:09.1234567"},
  };
  for (const auto& c : cases) {
    const DateTime d(t, c.kind);
    EXPECT_EQ(d.ToString("o"), c.text);
    // The suffix carries the kind: Z for UTC, an offset for local, nothing for unspecified. The
    // local row's +01:30 equals the Runtime's offset, so its ticks come back unchanged.
    const DateTime back = DateTime::ParseExact(c.text, "o");
    EXPECT_EQ(back.Ticks(), t) << c.text;
    EXPECT_EQ(back.Kind(), c.kind) << c.text;
  }
  // An offset other than the device's converts to the device's local time.
  const DateTime other = DateTime::ParseExact("2024-03-05T14:07:09.0000000-02:00", "o");
  EXPECT_EQ(other.Kind(), DateTimeKind::Local);
  // 14:07 at two hours behind UTC is 16:07 UTC, and the device's hour and a half ahead makes that
  // 17:37.
  EXPECT_EQ(other.Hour(), 17);
  EXPECT_EQ(other.Minute(), 37);
  DateTime out;
  EXPECT_FALSE(DateTime::TryParseExact("2024-03-05T14:07:09Z", "o", out));  // the round-trip form has 7 decimals
}

TEST(DateTime, OtherFormats) {
  const DateTime d(2024, 3, 5, 14, 7, 9, 45, DateTimeKind::Unspecified);
  const engine::Culture& inv = engine::Culture::Invariant();
  EXPECT_EQ(d.ToString("s", inv), "2024-03-05T14:07:09");
  // An empty format means the culture's general form, so field order, padding, separators and the
  // 12-hour clock all come from the culture in the next three checks.
  EXPECT_EQ(d.ToString("", inv), "03/05/2024 14:07:09");
  EXPECT_EQ(d.ToString("", engine::Culture::Get("en-US")), "3/5/2024 2:07:09 PM");
  EXPECT_EQ(d.ToString("", engine::Culture::Get("de-DE")), "05.03.2024 14:07:09");
  EXPECT_EQ(d.ToString("ddd d MMM yy, h:mm tt", inv), "Tue 5 Mar 24, 2:07 PM");
  // Quoted text and the character after a backslash are copied as they stand; without the
  // backslash, h would be read as the 12-hour field.
  EXPECT_EQ(d.ToString("dddd MMMM yyyy 'at' HH\\h mm.fff", inv), "Tuesday March 2024 at 14h 07.045");
  // F drops trailing zeros where f keeps them, so .045 reads the same with three or seven letters.
  // When the whole fraction is zero, the point before it goes too, as the next check shows.
  EXPECT_EQ(d.ToString("ss.FFF|ss.FFFFFFF", inv), "09.045|09.045");
  EXPECT_EQ(DateTime(2024, 3, 5).ToString("ss.FFF", inv), "00");
  EXPECT_EQ(DateTime::ParseExact("3/5/2024 2:07:09 PM", "M/d/yyyy h:mm:ss tt", engine::Culture::Get("en-US")).Hour(),
            14);
  // On the 12-hour clock 12 AM is hour 0, so the parser must not just keep the number 12.
  EXPECT_EQ(DateTime::ParseExact("12:00 AM", "hh:mm tt", engine::Culture::Get("en-US")).Hour(), 0);
  // The slash in the format stands for the culture's date separator, which is a point in German,
  // and the two-digit year 24 is read as 2024.
  EXPECT_EQ(DateTime::ParseExact("05.03.24", "dd/MM/yy", engine::Culture::Get("de-DE")).Year(), 2024);
}

TEST(DateTime, ArithmeticAndDifferences) {
  // The 31st at 23:00 is chosen so that adding a month has to clamp the day and adding an hour has
  // to cross into the next month.
  const DateTime d(2024, 1, 31, 23, 0, 0, DateTimeKind::Utc);
  EXPECT_EQ(d.AddMonths(1).Day(), 29);  // clamped to the end of February of a leap year
  EXPECT_EQ(d.AddMonths(13).Month(), 2);
  EXPECT_EQ(d.AddMonths(13).Day(), 28);
  EXPECT_EQ(d.AddMonths(-1).Month(), 12);
  EXPECT_EQ(d.AddYears(1).Year(), 2025);
  EXPECT_EQ(d.AddDays(1.5).Ticks() - d.Ticks(), 36 * kHour);
  EXPECT_EQ(d.AddHours(1).Day(), 1);
  EXPECT_EQ(d.AddSeconds(-0.5).Ticks() - d.Ticks(), -TimeSpan::TicksPerSecond / 2);
  EXPECT_EQ(d.AddMilliseconds(1.25).Ticks() - d.Ticks(), 12500);
  EXPECT_EQ(d.AddMinutes(60).Kind(), DateTimeKind::Utc);
  EXPECT_THROW(DateTime::MaxValue().AddSeconds(1), std::out_of_range);
  EXPECT_THROW(DateTime::MinValue().AddTicks(-1), std::out_of_range);
  // A value far beyond the tick range must raise before it is turned into an integer, since
  // converting such a double is undefined in C++.
  EXPECT_THROW(d.AddDays(1e300), std::out_of_range);
  const TimeSpan span = DateTime(2024, 3, 1) - DateTime(2024, 2, 1);
  EXPECT_EQ(span.Days(), 29);
  EXPECT_DOUBLE_EQ(span.TotalDays(), 29.0);
  // Equality looks at the ticks and ignores the kind: the same clock reading in UTC and in local
  // time compares equal, although the moments may differ.
  EXPECT_TRUE(DateTime(2024, 3, 1, DateTimeKind::Utc) == DateTime(2024, 3, 1, DateTimeKind::Local));
  EXPECT_LT(DateTime(2024, 2, 1), DateTime(2024, 3, 1));
}

// The parts of a span share its sign: -90 s is -1 minute and -30 seconds, not -2 minutes and 30.
// Parts of a tick are cut off: 1.00009 ms is 10000.9 ticks and becomes 10000, hence the text
// .0010000.
TEST(TimeSpan, ComponentsTotalsAndText) {
  const struct {
    TimeSpan span;
    int days, hours, minutes, seconds, milliseconds;
    double totalSeconds;
    const char* text;
  } cases[] = {
      {TimeSpan::FromSeconds(90061.5), 1, 1, 1, 1, 500, 90061.5, "1.01:01:01.5000000"},
      {TimeSpan::FromSeconds(-90), 0, 0, -1, -30, 0, -90.0, "-00:01:30"},
      {TimeSpan(0, 23, 59, 59, 999), 0, 23, 59, 59, 999, 86399.999, "23:59:59.9990000"},
      {TimeSpan::FromMinutes(2.5), 0, 0, 2, 30, 0, 150.0, "00:02:30"},
      {TimeSpan::FromHours(49), 2, 1, 0, 0, 0, 176400.0, "2.01:00:00"},
      {TimeSpan::FromDays(0.5), 0, 12, 0, 0, 0, 43200.0, "12:00:00"},
      {TimeSpan::FromMilliseconds(1.00009), 0, 0, 0, 0, 1, 0.0010000, "00:00:00.0010000"},
      {TimeSpan::Zero(), 0, 0, 0, 0, 0, 0.0, "00:00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.span.Days(), c.days) << c.text;
    EXPECT_EQ(c.span.Hours(), c.hours) << c.text;
    EXPECT_EQ(c.span.Minutes(), c.minutes) << c.text;
    EXPECT_EQ(c.span.Seconds(), c.seconds) << c.text;
    EXPECT_EQ(c.span.Milliseconds(), c.milliseconds) << c.text;
    EXPECT_NEAR(c.span.TotalSeconds(), c.totalSeconds, 1e-9) << c.text;
    EXPECT_NEAR(c.span.TotalMinutes(), c.totalSeconds / 60.0, 1e-9) << c.text;
    EXPECT_NEAR(c.span.TotalHours(), c.totalSeconds / 3600.0, 1e-9) << c.text;
    EXPECT_EQ(c.span.ToString(), c.text);
  }
  // The smallest span has no positive counterpart in 64 bits, so the text cannot be made by simply
  // negating the ticks and writing the result.
  EXPECT_EQ(TimeSpan::MinValue().ToString(), "-10675199.02:48:05.4775808");
  EXPECT_THROW(TimeSpan::FromSeconds(1e300), std::overflow_error);
  EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::invalid_argument);
  EXPECT_EQ((TimeSpan::FromSeconds(-3)).Duration(), TimeSpan::FromSeconds(3));
}

TEST(DateTime, UnixSeconds) {
  const struct {
    std::int64_t seconds;
    int year, month, day, hour, minute, second;
  } cases[] = {
      {0, 1970, 1, 1, 0, 0, 0},
      {1709647629, 2024, 3, 5, 14, 7, 9},
      {-1, 1969, 12, 31, 23, 59, 59},
      {-62135596800, 1, 1, 1, 0, 0, 0},
      {253402300799, 9999, 12, 31, 23, 59, 59},
  };
  for (const auto& c : cases) {
    // The first and last seconds of the calendar are in the table; the two checks after the loop
    // go one second beyond each and must raise.
    const DateTime d = DateTime::FromUnixTimeSeconds(c.seconds);
    EXPECT_EQ(d.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(d.Ticks(), DateTime(c.year, c.month, c.day, c.hour, c.minute, c.second).Ticks()) << c.seconds;
    EXPECT_EQ(d.ToUnixTimeSeconds(), c.seconds);
  }
  EXPECT_THROW(DateTime::FromUnixTimeSeconds(-62135596801), std::out_of_range);
  EXPECT_THROW(DateTime::FromUnixTimeSeconds(253402300800), std::out_of_range);
  // Fractions of a second are dropped; times before 1970 round down, not toward zero.
  EXPECT_EQ(DateTime(DateTime::UnixEpochTicks + 19999999, DateTimeKind::Utc).ToUnixTimeSeconds(), 1);
  // One tick before 1970 is -0.0000001 s and gives -1; an integer division that cuts toward zero
  // would give 0.
  EXPECT_EQ(DateTime(DateTime::UnixEpochTicks - 1, DateTimeKind::Utc).ToUnixTimeSeconds(), -1);
  EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(1500).ToUnixTimeMilliseconds(), 1500);
  // A local date is converted to UTC first.
  engine::Runtime rt;
  // One hour ahead of UTC, the local time 01:00 on 1 January 1970 is the epoch itself, so the
  // expected count is 0.
  rt.SetLocalTimeOffsetTicks(kHour);
  EXPECT_EQ(DateTime(DateTime::UnixEpochTicks + kHour, DateTimeKind::Local).ToUnixTimeSeconds(), 0);
}

}  // namespace
