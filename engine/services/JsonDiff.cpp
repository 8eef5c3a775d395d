/*
 * Compares two JSON texts by value and reports where they disagree, in lines meant for reading.
 * Equal texts end the work at once; otherwise both are parsed and a recursive walk collects one
 * line per difference up to a limit, handing the JSON pointer of the current place down as it
 * descends. When the walk finds nothing although the texts differ, the difference lies in the
 * writing, so the texts themselves are compared. Parse errors replace the whole report.
 */
#include "engine/services/JsonDiff.h"

#include <algorithm>
#include <vector>

#include "engine/services/Json.h"

namespace engine {
namespace {

// Escapes a member name for a JSON pointer: "a/b~c" becomes "a~1b~0c". One pass does both
// replacements, so the '~' of a fresh "~1" is not escaped again.
std::string PointerToken(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

std::string Shown(const JsonValue& value) {
  std::string text = value.dump();
  constexpr std::size_t kLongest = 80;
  if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
  return text;
}

class Differ {
 public:
  explicit Differ(int most) : most_(most) {}

  void Compare(const JsonValue& expected, const JsonValue& actual, const std::string& at) {
    // Past the limit the subtree is not walked; one whole-value comparison decides whether
    // something was left out.
    if (Full()) {
      cut_ = cut_ || expected != actual;
      return;
    }
    if (expected.is_object() && actual.is_object()) return CompareObjects(expected, actual, at);
    if (expected.is_array() && actual.is_array()) return CompareArrays(expected, actual, at);
    // Same value but another type counts too (1 and 1.0 are written differently).
    if (expected.type() != actual.type() || expected != actual)
      Add(Where(at) + ": expected " + Shown(expected) + ", actual " + Shown(actual));
  }

  const std::vector<std::string>& lines() const { return lines_; }
  bool cut() const { return cut_; }

 private:
  static std::string Where(const std::string& at) { return at.empty() ? "(root)" : at; }
  bool Full() const { return static_cast<int>(lines_.size()) >= most_; }
  void Add(std::string line) {
    if (Full()) {
      cut_ = true;
      return;
    }
    lines_.push_back(std::move(line));
  }

  void CompareObjects(const JsonValue& expected, const JsonValue& actual, const std::string& at) {
    std::vector<std::string> shared;
    for (const auto& [key, value] : expected.items()) {
      const std::string path = at + "/" + PointerToken(key);
      if (!actual.contains(key)) {
        Add(path + ": missing (expected " + Shown(value) + ")");
        continue;
      }
      shared.push_back(key);
      Compare(value, actual.at(key), path);
    }
    std::vector<std::string> actualShared;
    for (const auto& [key, value] : actual.items()) {
      if (!expected.contains(key)) Add(at + "/" + PointerToken(key) + ": unexpected " + Shown(value));
      else actualShared.push_back(key);
    }
    if (shared != actualShared) {
      // Both lists hold the same names, so they have equal length and, being unequal here,
      // mismatch stops at a real element in both.
      auto [e, a] = std::mismatch(shared.begin(), shared.end(), actualShared.begin());
      Add(Where(at) + ": member order differs from \"" + *e + "\" on (actual has \"" + *a + "\" there)");
    }
  }

  void CompareArrays(const JsonValue& expected, const JsonValue& actual, const std::string& at) {
    if (expected.size() != actual.size())
      Add(Where(at) + ": expected " + std::to_string(expected.size()) + " elements, actual " +
          std::to_string(actual.size()));
    // Elements pair up by index, so an insertion at the front can make later places differ too.
    const std::size_t n = std::min(expected.size(), actual.size());
    for (std::size_t i = 0; i < n; ++i) Compare(expected[i], actual[i], at + "/" + std::to_string(i));
  }

  int most_;
  bool cut_ = false;
  std::vector<std::string> lines_;
};

// The first line where two texts differ, for texts whose values agree.
std::string FirstDifferingLine(std::string_view expected, std::string_view actual) {
  std::size_t lineStart = 0, line = 1, i = 0;
  const std::size_t n = std::min(expected.size(), actual.size());
  // Everything before i is equal, so lineStart and the line number hold for both texts, even when
  // one is a prefix of the other.
  for (; i < n && expected[i] == actual[i]; ++i) {
    if (expected[i] == '\n') {
      lineStart = i + 1;
      ++line;
    }
  }
  auto lineOf = [lineStart](std::string_view text) {
    const std::size_t end = text.find('\n', lineStart);
    return std::string(text.substr(lineStart, end == std::string_view::npos ? std::string_view::npos : end - lineStart));
  };
  return "same values, written differently at line " + std::to_string(line) + ": expected \"" + lineOf(expected) +
         "\", actual \"" + lineOf(actual) + "\"";
}

JsonValue ParseOrNote(std::string_view text, const char* which, std::string& note) {
  try {
    return JsonValue::parse(text);
  } catch (const std::exception& e) {
    note += std::string(which) + " is not JSON: " + e.what() + "\n";
    return JsonValue();
  }
}

}  // namespace

std::string JsonDiff(std::string_view expected, std::string_view actual, int maxDifferences) {
  if (expected == actual) return std::string();
  std::string notes;
  const JsonValue e = ParseOrNote(expected, "expected", notes);
  const JsonValue a = ParseOrNote(actual, "actual", notes);
  // A failed parse still returns a value, so the notes are what signal failure. Checking them
  // after both parses lets two errors appear together.
  if (!notes.empty()) return notes;
  // With a limit of 0 no line could be collected, and the empty list would be taken below for
  // equal values.
  Differ differ(std::max(1, maxDifferences));
  differ.Compare(e, a, "");
  if (differ.lines().empty()) return FirstDifferingLine(expected, actual);
  std::string out;
  for (const std::string& line : differ.lines()) out += line + "\n";
  if (differ.cut()) out += "(more differences not shown)\n";
  return out;
}

}  // namespace engine
