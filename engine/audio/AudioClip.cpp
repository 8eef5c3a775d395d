#include "engine/audio/AudioClip.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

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
  if (in.fail() || !in.eof()) return false;
  if (!std::isfinite(v) || v < 0.0) return false;
  out = static_cast<float>(v);
  return std::isfinite(out);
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
  int lineNumber = 0;
  std::size_t pos = 0;
  // A byte-order mark at the start belongs to the file, not to the first name.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = Trim(text.substr(pos, end - pos));
    ++lineNumber;
    pos = end + 1;
    if (line.empty() || line[0] == '#') continue;
    const std::string where = source + ":" + std::to_string(lineNumber);
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
      Log::Warning("Audio clip table " + where + ": expected \"name = seconds\"");
      continue;
    }
    std::string name = Trim(line.substr(0, eq));
    std::string value = Trim(line.substr(eq + 1));
    float seconds = 0.0f;
    if (name.empty()) {
      Log::Warning("Audio clip table " + where + ": empty clip name");
      continue;
    }
    if (!ParseSeconds(value, seconds)) {
      Log::Warning("Audio clip table " + where + ": bad length \"" + value + "\" for " + name);
      continue;
    }
    if (Has(name)) {
      Log::Warning("Audio clip table " + where + ": clip " + name + " is already defined");
      continue;
    }
    Register(name, seconds);
    ++added;
  }
  return added;
}

}  // namespace engine
