#pragma once
// The engine's key-value preference store: text, 32-bit int and 32-bit float entries under text
// keys, kept in memory until Save writes them to one file.
//
// Keys and text values are sequences of 16-bit code units and round-trip exactly, lone
// surrogates and NUL units included (the game stores shifted texts here). The UTF-8 overloads
// convert at the boundary; reading a text holding a lone surrogate through them gives U+FFFD.
// A key holds one entry of one kind: setting another kind replaces it, and a typed get of an
// entry of another kind answers the default.
//
// One store per runtime (Runtime::Service), loaded on first use from "prefs.dat" in the
// persistent data folder or from the path given to SetFilePath. Main thread only.
//
// File format (little-endian throughout):
//   "DPRF"  magic, 4 bytes
//   u16     format version (1)
//   u32     entry count
//   entries in ascending order of their key's code units, each:
//     u8    kind: 1 text, 2 int, 3 float
//     u32   key length in code units, then the units (u16 each)
//     text: u32 length in code units, then the units; int: i32; float: the IEEE-754 bits as u32
//   32 bytes  SHA-256 of everything before it
// Save writes the whole file atomically (a synced temporary file renamed over the store). A file
// that does not read back whole and exact is not fatal: the store starts empty, the file is kept
// beside it as <file> + ".corrupt", and an error is logged.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Runtime;

class PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.dat";
  static constexpr const char* kCorruptSuffix = ".corrupt";
  // The store holds a few kilobytes; a larger file (or no regular file) is set aside as damaged
  // without being read.
  static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

  explicit PreferenceStore(Runtime& runtime);

  std::optional<std::u16string> FindString(const std::u16string& key);
  std::optional<std::int32_t> FindInt(const std::u16string& key);
  std::optional<float> FindFloat(const std::u16string& key);
  void SetString(const std::u16string& key, std::u16string value);
  void SetInt(const std::u16string& key, std::int32_t value);
  void SetFloat(const std::u16string& key, float value);
  bool HasKey(const std::u16string& key);
  void DeleteKey(const std::u16string& key);
  void DeleteAll();
  std::vector<std::u16string> Keys();
  // Writes every entry to the file; false (error logged) when that fails.
  bool Save();

  // Where the store lives. Setting a path drops the entries in memory; the store loads from the
  // new file at its next use.
  std::string FilePath() const;
  void SetFilePath(std::string path);
  // Successful saves since the store was made (lets tests count disk writes).
  int SaveCount() const { return saveCount_; }

  // The file form of a set of entries, and back (none when the bytes are not a whole store;
  // `reason` says why). Visible for tests and tools.
  using Value = std::variant<std::u16string, std::int32_t, float>;
  using Entries = std::map<std::u16string, Value>;
  static std::vector<std::uint8_t> Encode(const Entries& entries);
  static std::optional<Entries> Decode(const std::vector<std::uint8_t>& bytes, std::string* reason = nullptr);

  // Every entry as the store holds it now, and all of them put back at once, in memory as the
  // setters do (Save writes the file): for a runtime kept across independent runs.
  Entries Snapshot();
  void Restore(Entries entries);

 private:
  void EnsureLoaded();
  void Load();
  template <class T>
  std::optional<T> Find(const std::u16string& key);

  Runtime& runtime_;
  std::string path_;  // empty: the default file in the persistent data folder
  bool loaded_ = false;
  Entries entries_;
  int saveCount_ = 0;
};

// Static access to the current runtime's store, as game code uses it.
class Prefs {
 public:
  static std::string GetString(const std::string& key, const std::string& defaultValue = {});
  static std::u16string GetString(const std::u16string& key, const std::u16string& defaultValue = {});
  static void SetString(const std::string& key, const std::string& value);
  static void SetString(const std::u16string& key, const std::u16string& value);
  static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
  static std::int32_t GetInt(const std::u16string& key, std::int32_t defaultValue = 0);
  static void SetInt(const std::string& key, std::int32_t value);
  static void SetInt(const std::u16string& key, std::int32_t value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static float GetFloat(const std::u16string& key, float defaultValue = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static void SetFloat(const std::u16string& key, float value);
  static bool HasKey(const std::string& key);
  static bool HasKey(const std::u16string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteKey(const std::u16string& key);
  static void DeleteAll();
  static bool Save();
  static std::vector<std::u16string> Keys();
  static std::string FilePath();
  static void SetFilePath(std::string path);
  static int SaveCount();
  static PreferenceStore& Store();

  // Whether the game is running (its frames are being driven). Follows the current runtime
  // unless the app or a test has set it.
  static bool IsGameRunning();
  static void SetGameRunning(bool running);
  static void ResetGameRunning();
};

}  // namespace engine
