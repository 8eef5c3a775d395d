#pragma once
// Settings of the build: secrets and endpoints that must not be compiled into the code. They come
// from the build's settings file (assets/settings/build.settings, "name = value" lines) and can be
// overridden from the environment (DUNGEON_<NAME>) or, in tests, directly. Values are never logged.
// What was read from the file and every override are forgotten when a runtime ends.
#include <optional>
#include <string>

namespace game {

class BuildSettings {
 public:
  // The value of a setting; empty when it is set nowhere.
  static std::optional<std::string> Get(const std::string& name);
  static std::string GetOr(const std::string& name, const std::string& fallback);

  // Test hooks: a value that wins over file and environment; Reset forgets overrides and the file.
  static void Override(const std::string& name, const std::string& value);
  static void Reset();
  // Reads settings from this file instead of the build's own.
  static void UseFile(const std::string& path);

  // Where the build's settings file is: under the application data path.
  static std::string DefaultFilePath();
  // The file settings are read from (the one UseFile named, else the default), and whether it
  // could be read.
  static std::string FilePath();
  static bool FileFound();
  // The environment variable that overrides a setting: DUNGEON_ and the name in upper case.
  static std::string EnvironmentName(const std::string& name);
  // Where the value of a setting comes from, for messages: "the environment variable DUNGEON_X",
  // the settings file's path, or "an override"; empty when it is set nowhere.
  static std::string SourceOf(const std::string& name);
};

}  // namespace game
