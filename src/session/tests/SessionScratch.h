#pragma once
// Test support: a fresh scratch folder, and small file helpers that read what is on disk without
// the engine's own readers.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "engine/services/tests/ScratchFolder.h"

namespace session_test {

using Scratch = engine::testing::ScratchFolder;

inline bool Exists(const std::string& path) { return std::filesystem::is_regular_file(path); }

// The names of the entries directly in a folder; none for a missing folder.
inline std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The raw bytes of a file; none when it does not exist.
inline std::optional<std::string> Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file's text without a leading UTF-8 byte-order mark.
inline std::optional<std::string> ReadText(const std::string& path) {
  auto bytes = Read(path);
  if (bytes && bytes->rfind("\xEF\xBB\xBF", 0) == 0) bytes->erase(0, 3);
  return bytes;
}

inline void Write(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace session_test
