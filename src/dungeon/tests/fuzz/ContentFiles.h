#pragma once
// The level content targets' input: the three content files one after the other, split at the
// byte 0x01 (a missing file is empty).
#include <algorithm>
#include <string>

#include "engine/services/Files.h"

namespace content_fuzz {

inline void WriteContentFiles(const std::string& input, const std::string& folder) {
  std::size_t start = 0;
  for (const char* name : {"themes.txt", "tiles.txt", "levels.txt"}) {
    std::size_t end = input.find('\x01', start);
    if (end == std::string::npos) end = input.size();
    start = std::min(start, input.size());
    engine::Files::WriteAllText(folder + "/" + name, input.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace content_fuzz
