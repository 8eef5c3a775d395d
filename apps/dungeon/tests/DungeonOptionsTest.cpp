// The executable's command line: what it accepts, and that every refusal names the option and the
// value given.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "apps/dungeon/DungeonOptions.h"

namespace dungeon_app {
namespace {

// Feeds literal arguments and file texts to the parsers and compares what comes back with values
// written out by hand. Most cases go through one helper that supplies the same default folders on
// every call, so a different folder can only come from an argument. An accepted result is judged
// by its options, a refused one by its error text. The last two tests first check that an option
// stores a file name, then hand text straight to the matching line parser; they create no file. No
// state passes from one test to another.
Options Defaults() {
  Options o;
  o.dataDir = "/default/data";
  o.assetsDir = "/default/assets";
  return o;
}

// The defaults are built afresh for every call, so no case can see what an earlier one changed.
// Taking the vector by value lets callers write a braced list of arguments.
ParsedOptions Parse(std::vector<std::string> args) { return ParseOptions(args, Defaults()); }

TEST(DungeonOptions, AcceptsEveryOptionAndKeepsTheDefaultFolders) {
  // This result is the baseline that the rest of the test reads again beside the runs that do set
  // options. It is asserted, since the options of a refused command line would say nothing about
  // defaults.
  const ParsedOptions none = Parse({});
  ASSERT_TRUE(none.Accepted()) << none.error;
  // An option that was not given is empty, which differs from zero: "--frames 0" below must come
  // back as a held 0, and an empty optional does not compare equal to 0.
  EXPECT_FALSE(none.options.frames);
  EXPECT_FALSE(none.options.seed);
  EXPECT_EQ(none.options.dataDir, "/default/data");
  EXPECT_EQ(none.options.assetsDir, "/default/assets");

  // The class is spelled "mAgE" to show that letter case does not matter there; log levels are
  // stricter, and the refusal table below rejects "INFO".
  const ParsedOptions all = Parse({"--frames", "0", "--headless", "--seed", "4294967295", "--data-dir", "/d",
                                   "--cloud-dir", "/c", "--assets", "/a", "--new-character", "Hero", "--class", "mAgE",
                                   "--log-level", "debug", "--analytics-log", "--no-ad-fill"});
  ASSERT_TRUE(all.Accepted()) << all.error;
  EXPECT_EQ(all.options.frames, 0);
  EXPECT_TRUE(all.options.headless);
  // 4294967295 is 2^32 - 1, the largest seed; the refusal table holds its neighbour 4294967296.
  EXPECT_EQ(all.options.seed, 4294967295u);
  EXPECT_EQ(all.options.dataDir, "/d");
  EXPECT_EQ(all.options.cloudDir, "/c");
  EXPECT_EQ(none.options.cloudDir, "");  // signed out, no cloud copies
  EXPECT_EQ(all.options.assetsDir, "/a");
  EXPECT_EQ(all.options.newCharacterName, "Hero");
  EXPECT_EQ(all.options.newCharacterClass, game::CharacterClass::MAGE);
  EXPECT_EQ(all.options.logLevel, engine::LogLevel::Debug);
  EXPECT_EQ(none.options.logLevel, engine::LogLevel::Info);
  EXPECT_TRUE(all.options.analyticsLog);
  EXPECT_FALSE(none.options.analyticsLog);
  // This flag works in reverse: the setting is on by default and "--no-ad-fill" turns it off.
  EXPECT_FALSE(all.options.adFill);
  EXPECT_TRUE(none.options.adFill);
  EXPECT_EQ(Parse({"--log-level", "error"}).options.logLevel, engine::LogLevel::Error);
  // A headless run needs an end: a frame count or a floor visit.
  EXPECT_TRUE(Parse({"--headless", "--frames", "10"}).Accepted());
  // The name and the class go together: the refusal table shows that either one alone is rejected.
  EXPECT_TRUE(Parse({"--headless", "--new-character", "Hero", "--class", "ranger"}).Accepted());
  // The self-checks end the run themselves.
  const ParsedOptions checks = Parse({"--headless", "--self-checks"});
  ASSERT_TRUE(checks.Accepted()) << checks.error;
  EXPECT_TRUE(checks.options.selfChecks);
  EXPECT_FALSE(none.options.selfChecks);
  // So does the tour.
  const ParsedOptions tour = Parse({"--headless", "--tour"});
  ASSERT_TRUE(tour.Accepted()) << tour.error;
  EXPECT_TRUE(tour.options.tour);
  EXPECT_FALSE(none.options.tour);

  // These options depend on one another: hardcore and autoplay need a new character, and the test
  // health needs autoplay. Dropping "--autoplay" here would turn the line into a refusal. A health
  // of 1 is the lowest value accepted.
  const ParsedOptions autoplay = Parse({"--headless", "--new-character", "Hero", "--class", "warden", "--hardcore",
                                        "--autoplay", "--test-hero-health", "1"});
  ASSERT_TRUE(autoplay.Accepted()) << autoplay.error;
  EXPECT_TRUE(autoplay.options.autoplay);
  EXPECT_TRUE(autoplay.options.hardcore);
  EXPECT_EQ(autoplay.options.testHeroHealth, 1);
  EXPECT_FALSE(all.options.autoplay || all.options.hardcore || all.options.testHeroHealth);
  // One floor unless more are asked for.
  EXPECT_EQ(autoplay.options.floors, 1);
  // 99 is the upper end of the range; 0 and 100 are both refused below.
  EXPECT_EQ(Parse({"--new-character", "Hero", "--class", "mage", "--autoplay", "--floors", "99"}).options.floors, 99);
  // The scheme the player chooses; none given: the stored choice, else the default.
  EXPECT_FALSE(autoplay.options.controlScheme);
  // The number on the command line selects a named scheme, for example "2" gives
  // BUTTONS_STRAFING_BOTTOM. Scheme 7 cannot join this list because every entry runs with
  // "--autoplay", which refuses it.
  for (const auto& [given, scheme] : {std::pair{"2", game::ControlScheme::BUTTONS_STRAFING_BOTTOM},
                                      std::pair{"8", game::ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE},
                                      std::pair{"6", game::ControlScheme::JOYSTICK_STRAFING_RIGHT}})
    EXPECT_EQ(Parse({"--new-character", "Hero", "--class", "mage", "--autoplay", "--control-scheme", given})
                  .options.controlScheme,
              scheme)
        << given;
  // Without "--autoplay" scheme 7 is valid; the last refusal case adds that flag to the same
  // arguments and expects an error.
  EXPECT_TRUE(Parse({"--new-character", "Hero", "--class", "mage", "--control-scheme", "7"}).Accepted());

  // 2147483647 is 2^31 - 1, the largest frame count; one more is refused, not wrapped to a
  // negative number.
  EXPECT_EQ(Parse({"--frames", "2147483647"}).options.frames, 2147483647);
  // Leading zeros do not make a number malformed.
  EXPECT_EQ(Parse({"--seed", "007"}).options.seed, 7u);
  EXPECT_TRUE(Parse({"--help"}).options.help);
  EXPECT_TRUE(Parse({"-h", "--class", "warden"}).options.help);  // help needs no character
  EXPECT_NE(UsageText("/default/data").find("--cloud-dir DIR"), std::string::npos);
}

// A refusal is the reason on one line and a pointer to --help, not the whole usage.
TEST(DungeonOptions, ARefusalPrintsItsReasonAndPointsAtHelp) {
  // One sample of each kind of refusal: a bad value, an unknown option, and an option that lacks
  // what it depends on.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--seed", "-1"},
                                               std::vector<std::string>{"--bogus"},
                                               std::vector<std::string>{"--headless"}}) {
    const ParsedOptions parsed = Parse(args);
    ASSERT_FALSE(parsed.Accepted()) << args[0];
    EXPECT_EQ(RefusalText(parsed.error), "dungeon: " + parsed.error + "\nRun \"dungeon --help\" for the options.\n");
    // The reason must hold no line end of its own, because RefusalText adds the one that separates
    // it from the pointer to help.
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
  }
}

// Only parts of each message are compared, so its wording can change as long as the option, the
// quoted value and, where listed, the allowed range or the other option involved stay in it.
TEST(DungeonOptions, RefusalsNameTheOptionAndTheValue) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> named;  // parts the message must hold
  };
  // Values are expected in quotes so that empty or blank ones can be seen, and control characters
  // are escaped: two spaces and a tab must show as two spaces and \x09. Numbers take digits only,
  // so "+5", " 12" and "12x" fail. "--frame" must be reported as unknown, not taken as short for
  // "--frames".
  const Case cases[] = {
      {{"--new-character", ""}, {"--new-character", "\"\""}},
      {{"--new-character", "  \t"}, {"--new-character", "\"  \\x09\""}},
      {{"--class", "mage"}, {"--class", "\"mage\"", "--new-character"}},
      {{"--new-character", "Hero"}, {"--new-character", "\"Hero\"", "--class"}},
      {{"--new-character", "Hero", "--class", "knight"}, {"--class", "\"knight\"", "ranger, mage or warden"}},
      {{"--new-character", "Hero", "--class", ""}, {"--class", "\"\""}},
      {{"--frames", ""}, {"--frames", "\"\""}},
      {{"--frames", "-1"}, {"--frames", "\"-1\""}},
      {{"--frames", "12x"}, {"--frames", "\"12x\""}},
      {{"--frames", " 12"}, {"--frames", "\" 12\""}},
      {{"--frames", "2147483648"}, {"--frames", "\"2147483648\"", "2147483647"}},
      {{"--frames", "99999999999999999999999"}, {"--frames", "\"99999999999999999999999\""}},
      {{"--seed", ""}, {"--seed", "\"\""}},
      {{"--seed", "-1"}, {"--seed", "\"-1\"", "4294967295"}},
      {{"--seed", "+5"}, {"--seed", "\"+5\""}},
      {{"--seed", "4294967296"}, {"--seed", "\"4294967296\""}},
      {{"--data-dir", ""}, {"--data-dir", "\"\""}},
      {{"--cloud-dir", ""}, {"--cloud-dir", "\"\""}},
      {{"--assets", ""}, {"--assets", "\"\""}},
      {{"--frame", "5"}, {"\"--frame\""}},
      {{"--seed"}, {"--seed", "needs a value"}},
      {{"--log-level", "verbose"}, {"--log-level", "\"verbose\"", "debug, info, warning or error"}},
      {{"--log-level", "INFO"}, {"--log-level", "\"INFO\""}},
      {{"--headless"}, {"--headless", "--frames N", "--new-character"}},
      {{"--seed", "3", "--headless", "--log-level", "debug"}, {"--headless needs an end"}},
      {{"--autoplay"}, {"--autoplay", "--new-character"}},
      {{"--self-checks", "--new-character", "Hero", "--class", "mage"}, {"--self-checks", "--new-character"}},
      {{"--hardcore"}, {"--hardcore", "--new-character"}},
      {{"--tour", "--new-character", "Hero", "--class", "mage"}, {"--tour", "--new-character"}},
      {{"--tour", "--self-checks"}, {"--tour", "--self-checks"}},
      {{"--new-character", "Hero", "--class", "mage", "--test-hero-health", "5"}, {"--test-hero-health", "--autoplay"}},
      {{"--new-character", "Hero", "--class", "mage", "--autoplay", "--test-hero-health", "0"},
       {"--test-hero-health", "\"0\"", "from 1"}},
      {{"--new-character", "Hero", "--class", "mage", "--autoplay", "--test-hero-health", "2147483648"},
       {"--test-hero-health", "\"2147483648\""}},
      {{"--new-character", "Hero", "--class", "mage", "--floors", "3"}, {"--floors", "--autoplay"}},
      {{"--new-character", "Hero", "--class", "mage", "--autoplay", "--floors", "0"}, {"--floors", "\"0\"", "1 to 99"}},
      {{"--new-character", "Hero", "--class", "mage", "--autoplay", "--floors", "100"}, {"--floors", "\"100\""}},
      {{"--control-scheme", "2"}, {"--control-scheme", "--new-character"}},
      {{"--new-character", "Hero", "--class", "mage", "--control-scheme", "0"}, {"--control-scheme", "\"0\"", "1 to 8"}},
      {{"--new-character", "Hero", "--class", "mage", "--control-scheme", "9"}, {"--control-scheme", "\"9\""}},
      {{"--new-character", "Hero", "--class", "mage", "--control-scheme", "eight"}, {"--control-scheme", "\"eight\""}},
      {{"--new-character", "Hero", "--class", "mage", "--autoplay", "--control-scheme", "7"},
       {"--control-scheme", "\"7\"", "--autoplay"}},
  };
  for (const Case& c : cases) {
    std::string shown;
    // Brackets keep empty arguments visible in a failure message: "--seed" with an empty value
    // prints as [--seed][].
    for (const std::string& a : c.args) shown += "[" + a + "]";
    const ParsedOptions parsed = Parse(c.args);
    // A wrongly accepted case stops the whole test here, as there would be no error text to
    // search; the cases after it do not run.
    ASSERT_FALSE(parsed.Accepted()) << shown;
    for (const std::string& part : c.named)
      EXPECT_NE(parsed.error.find(part), std::string::npos) << shown << ": " << parsed.error << " lacks " << part;
  }
}

}  // namespace
}  // namespace dungeon_app

namespace {

TEST(DungeonOptions, RemoteValuesTakeKeyValueLinesAndNameAMalformedLine) {
  const dungeon_app::ParsedOptions parsed = dungeon_app::ParseOptions({"--remote-values", "values.txt"}, {});
  ASSERT_TRUE(parsed.Accepted()) << parsed.error;
  EXPECT_EQ(parsed.options.remoteValuesFile, "values.txt");
  EXPECT_FALSE(dungeon_app::ParseOptions({"--remote-values", ""}, {}).Accepted());
  // Blank lines and lines starting with # are skipped but still counted. Spaces and a carriage
  // return around key and value are dropped, and only the first equals sign splits, so "C = a = b"
  // gives C the value "a = b". A repeated key keeps its last value. A line without an equals sign
  // or without a key is malformed.
  const struct Case {
    const char* text;
    std::map<std::string, std::string> values;
    const char* error;
  } cases[] = {
      {"", {}, ""},
      {"# a comment\n\n  A = true \r\nB=12\nC = a = b\n", {{"A", "true"}, {"B", "12"}, {"C", "a = b"}}, ""},
      {"A = 1\nA = 2", {{"A", "2"}}, ""},
      {"A = 1\nno equals sign\n", {{"A", "1"}}, "line 2: \"key = value\" expected"},
      {" = value", {}, "line 1: \"key = value\" expected"},
  };
  for (const Case& c : cases) {
    std::map<std::string, std::string> values;
    EXPECT_EQ(dungeon_app::ParseRemoteValues(c.text, values), c.error) << c.text;
    EXPECT_EQ(values, c.values) << c.text;
  }
}

TEST(DungeonOptions, StoreOutcomesTakeOneAnswerALineInOrderAndNameAMalformedLine) {
  const dungeon_app::ParsedOptions parsed = dungeon_app::ParseOptions({"--store-outcomes", "store.txt"}, {});
  ASSERT_TRUE(parsed.Accepted()) << parsed.error;
  EXPECT_EQ(parsed.options.storeOutcomesFile, "store.txt");
  EXPECT_FALSE(dungeon_app::ParseOptions({"--store-outcomes", ""}, {}).Accepted());
  using Outcome = platform::StoreClientStandIn::Outcome;
  // A bare "failed" gets the reason PaymentDeclined and a bare "restore fails" gets NotSupported;
  // one word after either replaces it. "owned" takes the rest of its line, so "No Ads" is one
  // product. Extra words, a missing product and "restore failsafe" are refused.
  const struct Case {
    const char* text;
    std::vector<Outcome> purchases;
    std::string lastFailure;  // of the last failed purchase
    bool restoreFails;
    std::string restoreFailure;
    std::vector<std::string> owned;
    const char* error;
  } cases[] = {
      {"", {}, "", false, "", {}, ""},
      {"# buys\ncompleted\n\n  cancelled \r\nfailed\npending\n",
       {Outcome::Completed, Outcome::Cancelled, Outcome::Failed, Outcome::Deferred}, "PaymentDeclined", false, "", {}, ""},
      {"failed DuplicateTransaction\nrestore fails\nowned No Ads\n", {Outcome::Failed}, "DuplicateTransaction", true,
       "NotSupported", {"No Ads"}, ""},
      {"restore fails Unknown", {}, "", true, "Unknown", {}, ""},
      {"completed\nbought\n", {Outcome::Completed}, "", false, "", {}, "line 2: "},
      {"completed twice", {}, "", false, "", {}, "line 1: "},
      {"failed two words", {}, "", false, "", {}, "line 1: "},
      {"owned", {}, "", false, "", {}, "line 1: "},
      {"restore failsafe", {}, "", false, "", {}, "line 1: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    dungeon_app::StoreOutcomes outcomes;
    const std::string error = dungeon_app::ParseStoreOutcomes(c.text, outcomes);
    if (*c.error) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test:
      // the message goes on after the line number with the list of accepted answers checked next.
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
      EXPECT_NE(error.find("completed, cancelled, failed [REASON], pending"), std::string::npos) << error;
    } else {
      EXPECT_EQ(error, "");
    }
    // The scripted purchases are reduced to their outcomes in order, plus the reason of the last
    // failed one, so that they can be compared with the table.
    std::vector<Outcome> kinds;
    std::string lastFailure;
    for (const auto& script : outcomes.purchases) {
      kinds.push_back(script.outcome);
      if (script.outcome == Outcome::Failed) lastFailure = script.failureReason;
    }
    EXPECT_EQ(kinds, c.purchases);
    EXPECT_EQ(lastFailure, c.lastFailure);
    EXPECT_EQ(outcomes.restoreFails, c.restoreFails);
    EXPECT_EQ(outcomes.restoreFailure, c.restoreFailure);
    EXPECT_EQ(outcomes.owned, c.owned);
  }
}

}  // namespace
