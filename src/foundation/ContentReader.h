#pragma once
// One content text file read line by line, as the editor's data is written: UTF-8 with an
// optional byte-order mark, LF or CRLF line ends, blank lines and lines whose first word starts
// with '#' skipped, words separated by spaces. Every error raises `Error` naming the file and
// the line; what the message quotes of the file is shown escaped and cut (engine::ShownMessage),
// so no byte of a broken file reaches a terminal as it stands.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/NumberFormat.h"
#include "engine/services/Utf.h"

namespace game {

// The folder of the game's data: the runtime's data path, else the build's own assets.
std::string AssetsFolder();

template <class Error>
class ContentReader {
 public:
  explicit ContentReader(std::string path) : path_(std::move(path)), in_(path_) {
    if (!in_) throw Error(path_ + ": cannot be read");
  }
  // The next line that is not blank or a comment, split into words; false at the end.
  bool Next(std::vector<std::string>& words) {
    std::string raw;
    while (std::getline(in_, raw)) {
      ++line_;
      if (line_ == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
      if (!raw.empty() && raw.back() == '\r') raw.pop_back();
      last_ = raw;
      words.clear();
      std::istringstream split(raw);
      for (std::string w; split >> w;) {
        if (w[0] == '#' && words.empty()) break;
        words.push_back(w);
      }
      if (!words.empty()) {
        key_ = words[0];
        return true;
      }
    }
    return false;
  }
  // The next raw line (template rows keep their characters); false at the end.
  bool NextRaw(std::string& out) {
    if (!std::getline(in_, out)) return false;
    ++line_;
    if (!out.empty() && out.back() == '\r') out.pop_back();
    const auto start = out.find_first_not_of(" \t");
    out = start == std::string::npos ? std::string() : out.substr(start);
    return true;
  }
  [[noreturn]] void Fail(const std::string& message) const {
    throw Error(path_ + ":" + std::to_string(line_) + ": " + engine::ShownMessage(message));
  }
  int Int(const std::string& word) const {
    std::int32_t value = 0;
    if (!engine::TryParseInt32(word, value, engine::NumberStyles::AllowLeadingSign, engine::Culture::Invariant()))
      Fail("\"" + word + "\" is not a whole number");
    return value;
  }
  float Float(const std::string& word) const {
    float value = 0;
    if (!engine::TryParseFloat(word, value, engine::NumberStyles::Float, engine::Culture::Invariant()))
      Fail("\"" + word + "\" is not a number");
    return value;
  }
  // A value of the line's setting within the range the game reads it in (inclusive); outside it,
  // and for a number that is none (NaN), the error names the setting and the range.
  int Int(const std::string& word, int least, int most) const {
    const int value = Int(word);
    if (value < least || value > most) OutOfRange(word, std::to_string(least), std::to_string(most));
    return value;
  }
  float Float(const std::string& word, float least, float most) const {
    const float value = Float(word);
    if (!(value >= least && value <= most)) OutOfRange(word, Shown(least), Shown(most));
    return value;
  }
  bool Switch(const std::string& word) const {
    if (word == "on") return true;
    if (word == "off") return false;
    Fail("\"" + word + "\" is neither on nor off");
  }
  void Count(const std::vector<std::string>& words, std::size_t least, std::size_t most = 0) const {
    if (words.size() < least || (most && words.size() > most))
      Fail("\"" + words[0] + "\" takes " + (most == least ? std::to_string(least - 1) : "at least " + std::to_string(least - 1)) +
           " value(s)");
  }
  const std::string& path() const { return path_; }
  int line() const { return line_; }

 private:
  [[noreturn]] void OutOfRange(const std::string& word, const std::string& least, const std::string& most) const {
    Fail(key_ + " " + word + " is outside " + least + " to " + most);
  }
  static std::string Shown(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
  }

  std::string path_;
  std::ifstream in_;
  int line_ = 0;
  std::string last_;
  std::string key_;  // the first word of the current line
};

}  // namespace game
