/*
 * Looks up a setting by name in three layers: an override first, then an environment variable,
 * then the settings file. All of them work on one static State, and the file is read lazily, at
 * the first lookup that gets as far as the third layer or at FileFound. UseFile and Reset clear
 * the loaded flag, so the next such call reads again.
 */
#include "foundation/BuildSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "foundation/ContentReader.h"

namespace game {
namespace {

struct State {
  bool loaded = false;
  bool fileFound = false;
  std::string file;
  std::map<std::string, std::string> fromFile;
  std::map<std::string, std::string> overrides;
};

State& S() {
  static State s;
  // The file is the one of the runtime's data folder, and overrides are for the runtime (or the
  // test) that set them: both are forgotten when a runtime ends.
  static const bool resetWithRuntime = [] {
    engine::Runtime::AddEndHook([] { s = State{}; });
    return true;
  }();
  (void)resetWithRuntime;
  return s;
}

std::string Trim(const std::string& t) {
  std::size_t b = t.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  std::size_t e = t.find_last_not_of(" \t\r");
  return t.substr(b, e - b + 1);
}

void Load() {
  State& s = S();
  if (s.loaded) return;
  // Set before the file is opened, so a missing file is warned about once and not at every lookup.
  s.loaded = true;
  const std::string path = BuildSettings::FilePath();
  std::ifstream in(path);
  if (!in) {
    engine::Log::Warning("Build settings file not found: " + path);
    return;
  }
  s.fileFound = true;
  std::string line;
  while (std::getline(in, line)) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    // Split at the first equals sign: "a = b=c" stores "b=c" under "a". A name given twice keeps
    // its last value, and "a =" stores an empty value that still counts as set.
    std::size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    s.fromFile[Trim(t.substr(0, eq))] = Trim(t.substr(eq + 1));
  }
}

}  // namespace

std::string BuildSettings::DefaultFilePath() { return AssetsFolder() + "/settings/build.settings"; }

std::string BuildSettings::FilePath() {
  const State& s = S();
  return s.file.empty() ? DefaultFilePath() : s.file;
}

bool BuildSettings::FileFound() {
  Load();
  return S().fileFound;
}

std::string BuildSettings::EnvironmentName(const std::string& name) {
  std::string env = "DUNGEON_" + name;
  std::transform(env.begin(), env.end(), env.begin(), [](unsigned char c) { return std::toupper(c); });
  return env;
}

std::optional<std::string> BuildSettings::Get(const std::string& name) {
  State& s = S();
  if (auto it = s.overrides.find(name); it != s.overrides.end()) return it->second;
  // An empty variable counts as unset and falls through to the file, while an empty override above
  // is returned as it is.
  if (const char* v = std::getenv(EnvironmentName(name).c_str()); v && *v) return std::string(v);
  Load();
  if (auto it = s.fromFile.find(name); it != s.fromFile.end()) return it->second;
  return std::nullopt;
}

// Must test the layers in the same order and with the same conditions as Get, or messages would
// name the wrong source.
std::string BuildSettings::SourceOf(const std::string& name) {
  State& s = S();
  if (s.overrides.contains(name)) return "an override";
  const std::string env = EnvironmentName(name);
  if (const char* v = std::getenv(env.c_str()); v && *v) return "the environment variable " + env;
  Load();
  if (s.fromFile.contains(name)) return FilePath();
  return {};
}

std::string BuildSettings::GetOr(const std::string& name, const std::string& fallback) {
  auto v = Get(name);
  return v ? *v : fallback;
}

void BuildSettings::Override(const std::string& name, const std::string& value) { S().overrides[name] = value; }

void BuildSettings::Reset() { S() = State{}; }

void BuildSettings::UseFile(const std::string& path) {
  // Overrides stay in force; only what came from the previous file is dropped.
  State& s = S();
  s.file = path;
  s.loaded = false;
  s.fileFound = false;
  s.fromFile.clear();
}

}  // namespace game
