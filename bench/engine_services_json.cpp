// Costs of the JSON utility on a record the size of the newest player record (150 members,
// lists of 500 elements), and of composite formatting and date stamps.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/DateTime.h"
#include "engine/services/Json.h"
#include "engine/services/Text.h"

namespace {

// Shared by the ten lists of BenchRecord, so a full record holds 5000 list elements. Raising it
// makes the four JSON benchmarks heavier and their figures no longer comparable with earlier ones.
constexpr int kListLength = 500;

// Element type of itemList0. MakeRecord fills it by position (key, value, level), so a change in
// member order has to be made there too.
struct BenchItem {
  std::string key;
  std::int64_t value = 0;
  int level = 1;
  // The members are named by hand: one added above is not handed to the macro until it is listed
  // here as well.
  JSON_FIELDS(BenchItem, key, value, level)
};

// The 150 members are 60 ints, 25 longs, 20 floats, 20 flags, 15 texts and 10 lists. The first 140
// get their values from the initializers here, so MakeRecord only has to fill the lists.
struct BenchRecord {
  int intValue00 = 0;
  int intValue01 = 1;
  int intValue02 = 2;
  int intValue03 = 3;
  int intValue04 = 4;
  int intValue05 = 5;
  int intValue06 = 6;
  int intValue07 = 7;
  int intValue08 = 8;
  int intValue09 = 9;
  int intValue10 = 10;
  int intValue11 = 11;
  int intValue12 = 12;
  int intValue13 = 13;
  int intValue14 = 14;
  int intValue15 = 15;
  int intValue16 = 16;
  int intValue17 = 17;
  int intValue18 = 18;
  int intValue19 = 19;
  int intValue20 = 20;
  int intValue21 = 21;
  int intValue22 = 22;
  int intValue23 = 23;
  int intValue24 = 24;
  int intValue25 = 25;
  int intValue26 = 26;
  int intValue27 = 27;
  int intValue28 = 28;
  int intValue29 = 29;
  int intValue30 = 30;
  int intValue31 = 31;
  int intValue32 = 32;
  int intValue33 = 33;
  int intValue34 = 34;
  int intValue35 = 35;
  int intValue36 = 36;
  int intValue37 = 37;
  int intValue38 = 38;
  int intValue39 = 39;
  int intValue40 = 40;
  int intValue41 = 41;
  int intValue42 = 42;
  int intValue43 = 43;
  int intValue44 = 44;
  int intValue45 = 45;
  int intValue46 = 46;
  int intValue47 = 47;
  int intValue48 = 48;
  int intValue49 = 49;
  int intValue50 = 50;
  int intValue51 = 51;
  int intValue52 = 52;
  int intValue53 = 53;
  int intValue54 = 54;
  int intValue55 = 55;
  int intValue56 = 56;
  int intValue57 = 57;
  int intValue58 = 58;
  int intValue59 = 59;
  // Steps of one billion: from longValue03 (3000000000) on, the values exceed the 32-bit maximum
  // of 2147483647 and need the full 64-bit path. The zeros of the first literal make it octal,
  // which is still 0.
  std::int64_t longValue00 = 0000000000LL;
  std::int64_t longValue01 = 1000000000LL;
  std::int64_t longValue02 = 2000000000LL;
  std::int64_t longValue03 = 3000000000LL;
  std::int64_t longValue04 = 4000000000LL;
  std::int64_t longValue05 = 5000000000LL;
  std::int64_t longValue06 = 6000000000LL;
  std::int64_t longValue07 = 7000000000LL;
  std::int64_t longValue08 = 8000000000LL;
  std::int64_t longValue09 = 9000000000LL;
  std::int64_t longValue10 = 10000000000LL;
  std::int64_t longValue11 = 11000000000LL;
  std::int64_t longValue12 = 12000000000LL;
  std::int64_t longValue13 = 13000000000LL;
  std::int64_t longValue14 = 14000000000LL;
  std::int64_t longValue15 = 15000000000LL;
  std::int64_t longValue16 = 16000000000LL;
  std::int64_t longValue17 = 17000000000LL;
  std::int64_t longValue18 = 18000000000LL;
  std::int64_t longValue19 = 19000000000LL;
  std::int64_t longValue20 = 20000000000LL;
  std::int64_t longValue21 = 21000000000LL;
  std::int64_t longValue22 = 22000000000LL;
  std::int64_t longValue23 = 23000000000LL;
  std::int64_t longValue24 = 24000000000LL;
  // None of the x.1 values has an exact binary form, so writing them takes real digit conversion,
  // unlike whole numbers.
  float floatValue00 = 0.1f;
  float floatValue01 = 1.1f;
  float floatValue02 = 2.1f;
  float floatValue03 = 3.1f;
  float floatValue04 = 4.1f;
  float floatValue05 = 5.1f;
  float floatValue06 = 6.1f;
  float floatValue07 = 7.1f;
  float floatValue08 = 8.1f;
  float floatValue09 = 9.1f;
  float floatValue10 = 10.1f;
  float floatValue11 = 11.1f;
  float floatValue12 = 12.1f;
  float floatValue13 = 13.1f;
  float floatValue14 = 14.1f;
  float floatValue15 = 15.1f;
  float floatValue16 = 16.1f;
  float floatValue17 = 17.1f;
  float floatValue18 = 18.1f;
  float floatValue19 = 19.1f;
  bool flag00 = false;
  bool flag01 = true;
  bool flag02 = false;
  bool flag03 = true;
  bool flag04 = false;
  bool flag05 = true;
  bool flag06 = false;
  bool flag07 = true;
  bool flag08 = false;
  bool flag09 = true;
  bool flag10 = false;
  bool flag11 = true;
  bool flag12 = false;
  bool flag13 = true;
  bool flag14 = false;
  bool flag15 = true;
  bool flag16 = false;
  bool flag17 = true;
  bool flag18 = false;
  bool flag19 = true;
  // Short texts of 12 or 13 characters with nothing to escape; the costlier case, quotes inside a
  // text, is in seedList1.
  std::string text00 = "text value 0";
  std::string text01 = "text value 1";
  std::string text02 = "text value 2";
  std::string text03 = "text value 3";
  std::string text04 = "text value 4";
  std::string text05 = "text value 5";
  std::string text06 = "text value 6";
  std::string text07 = "text value 7";
  std::string text08 = "text value 8";
  std::string text09 = "text value 9";
  std::string text10 = "text value 10";
  std::string text11 = "text value 11";
  std::string text12 = "text value 12";
  std::string text13 = "text value 13";
  std::string text14 = "text value 14";
  std::vector<int> intList0;
  std::vector<int> intList1;
  std::vector<int> intList2;
  std::vector<std::string> seedList0;
  std::vector<std::string> seedList1;
  std::vector<std::string> seedList2;
  std::vector<float> floatList0;
  std::vector<float> floatList1;
  // std::vector<bool> packs its elements into bits and hands out proxies, so code that walks the
  // lists generically cannot bind a bool& to an element here.
  std::vector<bool> flagList0;
  std::vector<BenchItem> itemList0;
  // Names the same 150 members in the order of their declaration. Keep the two in step: the size
  // of the record being measured depends on this list, not on the declarations alone.
  JSON_FIELDS(BenchRecord,
              intValue00, intValue01, intValue02, intValue03, intValue04, intValue05, intValue06,
              intValue07, intValue08, intValue09, intValue10, intValue11, intValue12, intValue13,
              intValue14, intValue15, intValue16, intValue17, intValue18, intValue19, intValue20,
              intValue21, intValue22, intValue23, intValue24, intValue25, intValue26, intValue27,
              intValue28, intValue29, intValue30, intValue31, intValue32, intValue33, intValue34,
              intValue35, intValue36, intValue37, intValue38, intValue39, intValue40, intValue41,
              intValue42, intValue43, intValue44, intValue45, intValue46, intValue47, intValue48,
              intValue49, intValue50, intValue51, intValue52, intValue53, intValue54, intValue55,
              intValue56, intValue57, intValue58, intValue59, longValue00, longValue01, longValue02,
              longValue03, longValue04, longValue05, longValue06, longValue07, longValue08,
              longValue09, longValue10, longValue11, longValue12, longValue13, longValue14,
              longValue15, longValue16, longValue17, longValue18, longValue19, longValue20,
              longValue21, longValue22, longValue23, longValue24, floatValue00, floatValue01,
              floatValue02, floatValue03, floatValue04, floatValue05, floatValue06, floatValue07,
              floatValue08, floatValue09, floatValue10, floatValue11, floatValue12, floatValue13,
              floatValue14, floatValue15, floatValue16, floatValue17, floatValue18, floatValue19,
              flag00, flag01, flag02, flag03, flag04, flag05, flag06, flag07, flag08, flag09,
              flag10, flag11, flag12, flag13, flag14, flag15, flag16, flag17, flag18, flag19,
              text00, text01, text02, text03, text04, text05, text06, text07, text08, text09,
              text10, text11, text12, text13, text14, intList0, intList1, intList2, seedList0,
              seedList1, seedList2, floatList0, floatList1, flagList0, itemList0)
};

// Builds the same record on every call, with no random input, so the read, write and round-trip
// benchmarks all work on identical data.
BenchRecord MakeRecord() {
  BenchRecord r;
  // Each pass appends one element to each of the ten lists, which keeps their lengths equal.
  for (int i = 0; i < kListLength; ++i) {
    r.intList0.push_back(i);
    // Runs from 0 down to -499000, which brings in signs and numbers of differing length; intList2
    // beside it stays at one digit, 0 to 6.
    r.intList1.push_back(-i * 1000);
    r.intList2.push_back(i % 7);
    // Digits kept as text, since the leading zero would be lost in a number and the length is
    // beyond 64 bits. The index is not padded, so the texts grow from one to three index digits.
    r.seedList0.push_back("0" + std::to_string(i) + "01120503000000000000000000");
    // The inner quotes have to be escaped in JSON: for i = 12 the text seed "12" gains two
    // backslashes when written, and the reader has to remove them again.
    r.seedList1.push_back("seed \"" + std::to_string(i) + "\"");
    r.seedList2.push_back(std::string());
    r.floatList0.push_back(static_cast<float>(i) * 0.1f);
    // The + 1 keeps the divisor from being zero at i = 0; the values fall from 1 to 0.002.
    r.floatList1.push_back(1.0f / static_cast<float>(i + 1));
    // True for 0, 3, 6 and so on up to 498, which is 167 of the 500.
    r.flagList0.push_back(i % 3 == 0);
    // The LL suffix makes the product 64-bit, as the member is. For i = 100 the item is "item100",
    // 1234500, 1, because the level starts again at 0 after 98.
    r.itemList0.push_back(BenchItem{"item" + std::to_string(i), i * 12345LL, i % 99});
  }
  return r;
}

void BM_JsonWriteIndented(benchmark::State& state) {
  const BenchRecord record = MakeRecord();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string json = engine::JsonRecords::ToJson(record, true);
    // The record is const, so the length is the same in each pass and the last one can stand for
    // all of them below.
    bytes = json.size();
    benchmark::DoNotOptimize(json);
  }
  // Counts the bytes of text produced, indentation included, so the rate describes output rather
  // than the record's size in memory.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_JsonWriteIndented);

// Leaves out the indent argument and sets no byte rate; compare it with the indented write by time
// per record.
void BM_JsonWriteCompact(benchmark::State& state) {
  const BenchRecord record = MakeRecord();
  for (auto _ : state) benchmark::DoNotOptimize(engine::JsonRecords::ToJson(record));
}
BENCHMARK(BM_JsonWriteCompact);

void BM_JsonRead(benchmark::State& state) {
  // The text is made once, outside the timed loop, and indented as in the round trip.
  const std::string json = engine::JsonRecords::ToJson(MakeRecord(), true);
  // The result is a temporary, so the timed pass covers building the record with its lists and
  // also freeing it.
  for (auto _ : state) benchmark::DoNotOptimize(engine::JsonRecords::FromJson<BenchRecord>(json));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_JsonRead);

// What a save costs: the indented text, then reading it back once as the saver does.
void BM_JsonRoundTrip(benchmark::State& state) {
  // Only the record is made beforehand; text and parsed result are both created and freed inside
  // each pass.
  const BenchRecord record = MakeRecord();
  for (auto _ : state) {
    const std::string json = engine::JsonRecords::ToJson(record, true);
    benchmark::DoNotOptimize(engine::JsonRecords::FromJson<BenchRecord>(json));
  }
}
BENCHMARK(BM_JsonRoundTrip);

void BM_CompositeFormat(benchmark::State& state) {
  const std::string name = "Hero";
  int i = 0;
  for (auto _ : state) {
    // The arguments follow i, so the passes do not all format the same values: i = 65 gives floor
    // 17, 62.25 percent, 5, 7 and 1234632 gold. The percentage always ends in .25, which a float
    // holds exactly, so one decimal place has to round a tie.
    benchmark::DoNotOptimize(engine::Format("{0} reached floor {1,3} with {2:F1} % in {3:D2}:{4:D2} ({5:N0} gold)",
                                            name, i % 24, 57.25f + static_cast<float>(i % 10), i % 60, 7,
                                            1234567 + i));
    ++i;
  }
}
BENCHMARK(BM_CompositeFormat);

void BM_DefaultFloatText(benchmark::State& state) {
  float f = 0.1f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::ToString(f));
    // Moves on to another value (0.1, about 0.47, about 0.84), so the figure is not that of one
    // number's digits.
    f += 0.37f;
  }
}
BENCHMARK(BM_DefaultFloatText);

void BM_DateStampFormatAndParse(benchmark::State& state) {
  // Month, day, minute and second are single digits, so the two-digit fields of the stamp have to
  // be padded.
  const engine::DateTime date(2024, 3, 5, 14, 7, 9, engine::DateTimeKind::Utc);
  for (auto _ : state) {
    // Gives 05_03_2024_14_07_09; MM is the month and mm the minute. The parse below needs the same
    // pattern, so change both together. The stamp has no zone field, so the Utc kind is not
    // carried in the text.
    const std::string text = date.ToString("dd_MM_yyyy_HH_mm_ss", engine::Culture::Invariant());
    benchmark::DoNotOptimize(engine::DateTime::ParseExact(text, "dd_MM_yyyy_HH_mm_ss"));
  }
}
BENCHMARK(BM_DateStampFormatAndParse);

}  // namespace
