// The record rules of the control settings: valid keys, sanitizing, canonical texts, precedence
// and merging a batch into a keyed set.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ui/framework/ControlSettingsMerge.h"

namespace {

using game::ControlSettingsMerge;
using game::SettingOrigin;
using game::SettingPosition;
using game::SettingRecord;

// The origin is a plain integer here so that a test can pass values outside the valid ones, such
// as 0, 3 or -1. The reset flag and the positions keep their defaults; a test that needs them sets
// them on the returned record.
SettingRecord Make(std::string key, std::int32_t origin, std::int64_t ms, std::string changeId, std::int32_t value = 0) {
  SettingRecord r;
  r.key = std::move(key);
  r.origin = origin;
  r.modifiedMs = ms;
  r.changeId = std::move(changeId);
  r.value = value;
  return r;
}

TEST(ControlSettingsMerge, KeysAreTheFourFixedOnesAndCanonicalLayoutNumbers) {
  // A layout number is valid from 0 to 255 and only in its shortest decimal form. If "layout:08"
  // or "layout:+8" were accepted next to "layout:8", one layout could hold two records under
  // different keys.
  const struct {
    const char* key;
    bool valid;
  } cases[] = {{"scheme", true},       {"sensitivity", true}, {"autoRotate", true},  {"autoRotateIdle", true},
               {"Scheme", false},      {"", false},           {"layout:0", true},    {"layout:8", true},
               {"layout:255", true},   {"layout:256", false}, {"layout:08", false},  {"layout:+8", false},
               {"layout:-1", false},   {"layout: 8", false},  {"layout:", false},    {"layout:1000", false},
               {"Layout:8", false},    {"layout:8 ", false}};
  for (const auto& c : cases) EXPECT_EQ(ControlSettingsMerge::IsValidKey(c.key), c.valid) << c.key;
  EXPECT_EQ(ControlSettingsMerge::LayoutKey(8), "layout:8");
  EXPECT_EQ(ControlSettingsMerge::LayoutSchemeOf("layout:17"), 17);
}

TEST(ControlSettingsMerge, SanitizingRejectsBadOriginsIdsAndKeys) {
  // One character over the limit: a change id may have 1 to 64 characters, and the last check of
  // this test accepts exactly 64.
  const std::string longId(65, 'c');
  const SettingRecord rejected[] = {Make("scheme", 0, 0, "a"),       Make("scheme", 3, 0, "a"),
                                    Make("scheme", -1, 0, "a"),      Make("scheme", 2, 0, ""),
                                    Make("scheme", 2, 0, longId),    Make("layout:256", 2, 0, "a"),
                                    Make("SCHEME", 2, 0, "a")};
  for (const SettingRecord& r : rejected) {
    EXPECT_FALSE(ControlSettingsMerge::Sanitize(r)) << r.key << " " << r.origin << " " << r.changeId.size();
    // The target is empty, so an accepted record would be reported as changed whatever its rank.
    // The empty result therefore shows that merging applies the same rejection as Sanitize.
    ControlSettingsMerge::RecordMap target;
    EXPECT_TRUE(ControlSettingsMerge::MergeInto(target, {r}).empty());
  }
  EXPECT_TRUE(ControlSettingsMerge::Sanitize(Make("scheme", 2, 0, std::string(64, 'c'))));
}

TEST(ControlSettingsMerge, SanitizingFixesStampsAndValues) {
  const std::int64_t lo = ControlSettingsMerge::MinValidMs, hi = ControlSettingsMerge::MaxValidMs;
  // A stamp outside the bounds does not reject the record; it becomes 0, the lowest rank among
  // stamps. Both bounds themselves are valid. The first row has a good stamp but origin 1
  // (Legacy), and that alone sets it to 0.
  const struct {
    std::int32_t origin;
    std::int64_t in, out;
  } stamps[] = {{1, lo + 5, 0}, {2, lo, lo}, {2, hi, hi}, {2, lo - 1, 0}, {2, hi + 1, 0}, {2, -7, 0}};
  for (const auto& c : stamps) {
    const auto clean = ControlSettingsMerge::Sanitize(Make("scheme", c.origin, c.in, "id"));
    ASSERT_TRUE(clean);
    EXPECT_EQ(clean->modifiedMs, c.out) << c.in;
    EXPECT_EQ(clean->origin, c.origin);
  }
  // The two rotation keys are flags, so 5 and -3 both become 1 and 0 stays 0. Sensitivity is not
  // limited at this level: 40 passes unchanged, and the service clamps it when it is read.
  EXPECT_EQ(ControlSettingsMerge::Sanitize(Make("autoRotate", 2, 0, "id", 5))->value, 1);
  EXPECT_EQ(ControlSettingsMerge::Sanitize(Make("autoRotateIdle", 2, 0, "id", -3))->value, 1);
  EXPECT_EQ(ControlSettingsMerge::Sanitize(Make("autoRotate", 2, 0, "id", 0))->value, 0);
  EXPECT_EQ(ControlSettingsMerge::Sanitize(Make("sensitivity", 2, 0, "id", 40))->value, 40);

  SettingRecord reset = Make("layout:3", 2, lo, "id");
  reset.reset = true;
  // These positions would be valid in an ordinary layout record. The reset flag empties the list,
  // so a reset has one content whatever came with it.
  for (int i = 0; i < 10; ++i) reset.positions.emplace_back("p" + std::to_string(i), 0, 1.0f, 2.0f);
  EXPECT_TRUE(ControlSettingsMerge::Sanitize(reset)->positions.empty());
}

TEST(ControlSettingsMerge, PositionsAreFilteredDeduplicatedSortedAndCapped) {
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  SettingRecord r = Make("layout:1", 2, 0, "id");
  // Two of the ten entries survive. The others fail on an empty id, an id of 65 characters, a
  // second field of 2, a NaN or infinite coordinate, or a coordinate beyond 100000 in either
  // direction; 100000 itself is still allowed. The duplicate "b" is reduced to one.
  r.positions = {{"b", 0, 5, 5},       {"a", 1, -0.0f, 100000.0f}, {"b", 0, 4, 5},       {"", 0, 1, 1},
                 {std::string(65, 'x'), 0, 1, 1}, {"c", 2, 1, 1}, {"d", 0, nan, 1},    {"e", 0, 1, inf},
                 {"f", 0, 100000.5f, 1}, {"g", 0, 1, -100001.0f}};
  const auto clean = ControlSettingsMerge::Sanitize(r);
  ASSERT_TRUE(clean);
  ASSERT_EQ(clean->positions.size(), 2u);
  EXPECT_EQ(clean->positions[0].id, "a");
  // Negative zero compares equal to zero but keeps its sign bit. Sanitizing clears it, so that
  // equal positions also have equal canonical texts.
  EXPECT_FALSE(std::signbit(clean->positions[0].x));
  EXPECT_EQ(ControlSettingsMerge::Canon(clean->positions[0]), "a,1,0,100000");
  // Of the two "b" the ordinally smaller canonical text stays, whatever their order.
  EXPECT_EQ(ControlSettingsMerge::Canon(clean->positions[1]), "b,0,4,5");

  SettingRecord many = Make("layout:1", 2, 0, "id");
  // The ids go in backwards, from id169 to id100. Keeping id100 to id163 shows that the list is
  // sorted before it is cut to 64; cutting first would have kept id169 down to id106.
  for (int i = 69; i >= 0; --i) many.positions.emplace_back("id" + std::to_string(100 + i), 0, 1.0f, 1.0f);
  const auto capped = ControlSettingsMerge::Sanitize(many);
  ASSERT_EQ(capped->positions.size(), 64u);
  EXPECT_EQ(capped->positions.front().id, "id100");
  EXPECT_EQ(capped->positions.back().id, "id163");
}

TEST(ControlSettingsMerge, ScalesNormalizeToTwoDecimalsHalvesToEven) {
  // A result of 0 covers scales that round to 1.00 or 0.00, negative ones and NaN; 25 is limited
  // to 10. The near halves depend on the stored float: 2.345f lies slightly above 2.345 and gives
  // 2.35, while 9.995f lies slightly below 9.995 and gives 9.99.
  const struct {
    float in, out;
  } cases[] = {{1.004f, 0},  {0.9995f, 0}, {1.005f, 0}, {2.345f, 2.35f}, {9.995f, 9.99f},
               {0.004f, 0},  {25.0f, 10},  {-3.0f, 0},  {std::nanf(""), 0}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(SettingPosition::NormalizeScale(c.in), c.out) << c.in;
}

TEST(ControlSettingsMerge, CanonicalTexts) {
  EXPECT_EQ(ControlSettingsMerge::Canon(SettingPosition("A", 1, 120, 85.5f, 1.25f)), "A,1,120,85.5,s1.25");
  EXPECT_EQ(ControlSettingsMerge::Canon(SettingPosition("A", 1, 120, 85.5f)), "A,1,120,85.5");
  SettingRecord r = Make("layout:2", 2, 0, "id", 0);
  r.positions = {SettingPosition("A", 0, 0.1f, 2)};
  // A record's text holds the value, the reset flag and then the positions. Key, origin, stamp and
  // change id are left out, so the text compares content only. The float 0.1f is written as 0.1,
  // without its binary tail.
  EXPECT_EQ(ControlSettingsMerge::Canon(r), "0|0|A,0,0.1,2");
  r.reset = true;
  r.positions.clear();
  EXPECT_EQ(ControlSettingsMerge::Canon(r), "0|1");
  // The id is built from key and value alone, so importing the same old value twice, or on two
  // devices, gives the same change id.
  EXPECT_EQ(ControlSettingsMerge::MakeLegacy("scheme", 2).changeId, "legacy:scheme:2");
}

TEST(ControlSettingsMerge, PrecedenceOriginThenStampThenChangeIdThenContent) {
  const std::int64_t t = ControlSettingsMerge::MinValidMs + 1000;
  // In the first two rows a later criterion points the other way: "z" is the greater change id,
  // yet it loses to the higher origin and then to the later stamp. The fourth row ties on all but
  // the content, where "3|0" is greater than "2|0".
  const struct {
    SettingRecord a, b;
    int expected;
  } cases[] = {
      {Make("scheme", 2, t, "a"), Make("scheme", 1, 0, "z"), 1},
      {Make("scheme", 2, t - 1, "z"), Make("scheme", 2, t, "a"), -1},
      {Make("scheme", 2, t, "b"), Make("scheme", 2, t, "a"), 1},
      {Make("scheme", 2, t, "a", 3), Make("scheme", 2, t, "a", 2), 1},
      {Make("scheme", 2, t, "a", 2), Make("scheme", 2, t, "a", 2), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ControlSettingsMerge::Compare(&c.a, &c.b), c.expected) << c.a.changeId << " " << c.b.changeId;
    // Swapping the arguments must flip the sign. Otherwise two devices that merge the same pair in
    // opposite order could keep different records.
    EXPECT_EQ(ControlSettingsMerge::Compare(&c.b, &c.a), -c.expected);
  }
  const SettingRecord some = Make("scheme", 1, 0, "a");
  // A missing record ranks below an existing one, and two missing ones are equal.
  EXPECT_EQ(ControlSettingsMerge::Compare(nullptr, nullptr), 0);
  EXPECT_LT(ControlSettingsMerge::Compare(nullptr, &some), 0);
  EXPECT_GT(ControlSettingsMerge::Compare(&some, nullptr), 0);
}

TEST(ControlSettingsMerge, MergingKeepsTheWinnerAndTwiceChangesNothing) {
  const std::int64_t t = ControlSettingsMerge::MinValidMs + 1000;
  ControlSettingsMerge::RecordMap target;
  target.emplace("scheme", *ControlSettingsMerge::Sanitize(ControlSettingsMerge::MakeLegacy("scheme", 2)));
  // A Deliberate record stamped before nothing at all still beats a Legacy one.
  const std::vector<SettingRecord> batch = {Make("scheme", 2, 0, "early", 8), Make("scheme", 2, t, "b", 3),
                                            Make("scheme", 2, t, "a", 5), Make("sensitivity", 2, t, "s", 9),
                                            Make("bogus", 2, t, "x", 1)};
  // The result names a key once for each record that replaced the current one, in batch order.
  // "early" beats the Legacy record by origin, "b" beats "early" by stamp, "a" loses to "b" by
  // change id, and the unknown key is dropped.
  EXPECT_EQ(ControlSettingsMerge::MergeInto(target, batch),
            (std::vector<std::string>{"scheme", "scheme", "sensitivity"}));
  EXPECT_EQ(target.at("scheme").value, 3);
  EXPECT_EQ(target.at("scheme").changeId, "b");
  // On the second pass "early" and "a" lose to the stored "b", and "b" meets itself. A tie is not
  // a change, which is what makes merging repeatable.
  EXPECT_TRUE(ControlSettingsMerge::MergeInto(target, batch).empty());
  EXPECT_TRUE(ControlSettingsMerge::MergeInto(target, {}).empty());
  EXPECT_EQ(target.size(), 2u);
}

TEST(ControlSettingsMerge, SameContentComparesValueResetAndPositions) {
  // Origin, stamp and change id differ on purpose. The first comparison still finds the same
  // content, because these fields decide only which record wins.
  SettingRecord a = Make("layout:1", 2, 1, "a"), b = Make("layout:1", 1, 0, "b");
  a.positions = b.positions = {SettingPosition("m", 0, 1, 2)};
  EXPECT_TRUE(ControlSettingsMerge::SameContent(&a, &b));
  b.positions[0].y = 3;
  EXPECT_FALSE(ControlSettingsMerge::SameContent(&a, &b));
  EXPECT_TRUE(ControlSettingsMerge::SameContent(nullptr, nullptr));
  EXPECT_FALSE(ControlSettingsMerge::SameContent(&a, nullptr));
}

}  // namespace
