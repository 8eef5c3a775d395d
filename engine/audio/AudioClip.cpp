/*
 * Turns text tables of clip names and lengths into shared clip objects, kept in a map that belongs
 * to the current runtime. Both loaders feed the same line walker, which parses a line, notes what
 * is wrong with it and hands it to a callback whose answer decides whether the walk goes on. The
 * lenient loader registers clips as it meets them and logs the lines it skips. The strict one
 * gathers clips in a local map and touches the registry only after the whole text has passed.
 */
#include "engine/audio/AudioClip.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Utf.h"

namespace engine {

namespace {

// Text made only of blanks ends with b == e and gives an empty string.
std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// Strict decimal parse in the C locale: the whole text must be the number.
bool ParseSeconds(const std::string& text, float& out) {
  if (text.empty()) return false;
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double v = 0.0;
  in >> v;
  // Reading stops at the first character that cannot belong to a number, so "1.5s" leaves the "s"
  // unread, the end is not reached and the text is refused.
  if (in.fail() || !in.eof()) return false;
  if (!std::isfinite(v) || v < 0.0) return false;
  out = static_cast<float>(v);
  // 1e39 is finite as a double but too large for a float, so the narrowed value is tested again.
  return std::isfinite(out);
}

// One line of a table that is not blank or a comment: the clip it holds, or what is wrong with it.
struct TableLine {
  int number = 0;
  std::string text;  // trimmed
  std::string name;
  float seconds = 0.0f;
  std::string problem;  // empty for a clip
};

// Calls `each` for every line that is not blank or a comment, in order, until it answers false.
template <class Each>
void WalkTable(const std::string& text, Each&& each) {
  int lineNumber = 0;
  std::size_t pos = 0;
  // A byte-order mark at the start belongs to the file, not to the first name.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
  // The last line needs no newline: for "a = 1" (size 5) end becomes 5 and pos 6, which ends the
  // loop. Text that does end in a newline yields one more empty line, skipped as blank.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    TableLine line;
    line.text = Trim(text.substr(pos, end - pos));
    // Counted before blank lines and comments are skipped, so the number matches what an editor
    // shows.
    line.number = ++lineNumber;
    pos = end + 1;
    if (line.text.empty() || line.text[0] == '#') continue;
    // The first "=" splits the line: "a = b = 2" gives the name "a" and the value "b = 2", which
    // then fails as a length.
    const std::size_t eq = line.text.find('=');
    if (eq == std::string::npos) {
      line.problem = "expected \"name = seconds\"";
    } else {
      line.name = Trim(line.text.substr(0, eq));
      const std::string value = Trim(line.text.substr(eq + 1));
      if (line.name.empty())
        line.problem = "empty clip name";
      else if (!ParseSeconds(value, line.seconds))
        line.problem = "bad length \"" + value + "\" for " + line.name;
    }
    if (!each(line)) return;
  }
}

}  // namespace

AudioClipRegistry& AudioClipRegistry::Get() { return Runtime::Current().Service<AudioClipRegistry>(); }

AudioClipPtr AudioClipRegistry::Register(const std::string& name, float length) {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  auto clip = AudioClip::Create(name, length);
  clips_.emplace(name, clip);
  return clip;
}

AudioClipPtr AudioClipRegistry::Find(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

// The names come out sorted, in the order of the map.
std::vector<std::string> AudioClipRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [name, clip] : clips_) out.push_back(name);
  return out;
}

int AudioClipRegistry::LoadTable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Audio clip table cannot be read: " + path);
    return -1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return LoadTableText(text.str(), path);
}

int AudioClipRegistry::LoadTableText(const std::string& text, const std::string& source) {
  int added = 0;
  WalkTable(text, [&](const TableLine& line) {
    const std::string where = source + ":" + std::to_string(line.number);
    if (!line.problem.empty()) {
      // A problem is looked at first because a faulty line may have no name to look up.
      Log::Warning("Audio clip table " + where + ": " + ShownMessage(line.problem));
    } else if (Has(line.name)) {
      Log::Warning("Audio clip table " + where + ": " + ShownMessage("clip " + line.name + " is already defined"));
    } else {
      Register(line.name, line.seconds);
      ++added;
    }
    return true;
  });
  return added;
}

std::optional<std::string> AudioClipRegistry::LoadTableStrict(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + ": cannot be read";
  std::ostringstream read;
  read << in.rdbuf();
  const std::string text = read.str();
  std::map<std::string, float> clips;
  std::optional<std::string> problem;
  WalkTable(text, [&](const TableLine& line) {
    std::string wrong = line.problem;
    if (wrong.empty() && !IsValidUtf8(line.text)) wrong = "is not UTF-8 text: \"" + line.text + "\"";
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 letters, would be
    // negative there and count as control characters.
    if (wrong.empty())
      for (const char c : line.text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) {
          wrong = "holds a control character: \"" + line.text + "\"";
          break;
        }
    // This test also stores the clip, so it comes last, when the line has passed the others; a
    // failed emplace means the name came earlier in this file.
    if (wrong.empty() && !clips.emplace(line.name, line.seconds).second) wrong = "clip " + line.name + " is already defined";
    if (wrong.empty()) return true;
    problem = path + ":" + std::to_string(line.number) + ": " + ShownMessage(wrong);
    return false;
  });
  if (problem) return problem;
  if (clips.empty()) return path + ": holds no clip";
  for (const auto& [name, seconds] : clips) Register(name, seconds);
  return std::nullopt;
}

}  // namespace engine
