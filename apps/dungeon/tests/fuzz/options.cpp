// The game's command line: any arguments are either accepted or refused with a message, never a
// crash. The input holds the arguments separated by NUL bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/dungeon/DungeonOptions.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  for (std::size_t start = 0; start <= input.size();) {
    std::size_t end = input.find('\0', start);
    if (end == std::string::npos) end = input.size();
    args.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  dungeon_app::Options defaults;
  defaults.dataDir = "data";
  defaults.assetsDir = "assets";
  const dungeon_app::ParsedOptions parsed = dungeon_app::ParseOptions(args, defaults);
  if (parsed.Accepted() && parsed.options.frames && *parsed.options.frames < 0) std::abort();
  return 0;
}
