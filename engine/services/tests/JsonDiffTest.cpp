// The differences of two JSON texts name the member where each one is.
#include <gtest/gtest.h>

#include "engine/services/JsonDiff.h"

namespace engine {
namespace {

// Each row gives the whole report, so a surplus line fails as surely as a missing one. Paths count
// list elements from 0: /b/c/1 is the middle of [1,2,3], where 2 meets 5.
TEST(JsonDiff, NamesEachDifferenceByItsPointer) {
  struct Row {
    const char* what;
    const char* expected;
    const char* actual;
    const char* diff;
  };
  const Row rows[] = {
      {"same text", R"({"a":1})", R"({"a":1})", ""},
      {"a value", R"({"a":1,"b":{"c":[1,2,3]}})", R"({"a":1,"b":{"c":[1,5,3]}})", "/b/c/1: expected 2, actual 5\n"},
      {"a missing and an unexpected member", R"({"a":1,"b":2})", R"({"a":1,"z":true})",
       "/b: missing (expected 2)\n/z: unexpected true\n"},
      {"member order", R"({"a":1,"b":2})", R"({"b":2,"a":1})",
       "(root): member order differs from \"a\" on (actual has \"b\" there)\n"},
      {"list length", R"({"l":[1,2]})", R"({"l":[1]})", "/l: expected 2 elements, actual 1\n"},
      {"integer against float", R"({"m":1})", R"({"m":1.0})", "/m: expected 1, actual 1.0\n"},
      {"null against a text", R"({"s":null})", R"({"s":"x"})", "/s: expected null, actual \"x\"\n"},
      {"pointer escapes", R"({"a/b~c":1})", R"({"a/b~c":2})", "/a~1b~0c: expected 1, actual 2\n"},
      {"spacing only", "{\n    \"a\": 1\n}", "{\n  \"a\": 1\n}",
       "same values, written differently at line 2: expected \"    \"a\": 1\", actual \"  \"a\": 1\"\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string diff = JsonDiff(row.expected, row.actual);
    // A non-empty report is given a closing newline if it lacks one, so the rows hold whether or
    // not the last line is terminated.
    if (!diff.empty() && diff.back() != '\n') diff += '\n';
    EXPECT_EQ(diff, row.diff);
  }
}

TEST(JsonDiff, TextsThatAreNotJsonAndLongListsOfDifferences) {
  // With a start of 0, rfind can match only at the front, so this checks the prefix and leaves the
  // parser's own wording open.
  EXPECT_EQ(JsonDiff("{", "{}").rfind("expected is not JSON: ", 0), 0u);
  std::string expected = "[", actual = "[";
  // All 30 elements differ, by 100 each.
  for (int i = 0; i < 30; ++i) {
    expected += (i ? "," : "") + std::to_string(i);
    actual += (i ? "," : "") + std::to_string(i + 100);
  }
  // The limit of 3 lets /0 to /2 through, and one closing line stands for the other 27.
  const std::string diff = JsonDiff(expected + "]", actual + "]", 3);
  EXPECT_EQ(diff, "/0: expected 0, actual 100\n/1: expected 1, actual 101\n/2: expected 2, actual 102\n"
                  "(more differences not shown)\n");
}

}  // namespace
}  // namespace engine
