// Save file names from outside (listed folders, cloud copies): the parser, the character-name and
// version readers and the path checks must take any text.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/Files.h"
#include "session/GameSave.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);
  std::optional<game::GameSave::SaveFilenameData> parsed;
  if (game::GameSave::TryParseFileName(name, parsed)) {
    if (!parsed || parsed->characterName.empty()) std::abort();
    // A parsed name always gives its own character name back.
    if (game::GameSave::GetCharacterName(name) != parsed->characterName && name.find("__") == std::string::npos &&
        name.find('/') == std::string::npos)
      std::abort();
  } else if (parsed) {
    std::abort();
  }
  (void)game::GameSave::GetCharacterName(name);
  (void)game::GameSave::GetDataVersion(name);
  const bool safe = game::GameSave::IsSafeCharacterName(name);
  const std::optional<std::string> path = game::GameSave::SafeChildPath("root/Saves", name);
  // A safe name is a single segment directly inside its folder.
  if (safe && path != "root/Saves/" + name) std::abort();
  if (path && engine::Paths::GetDirectoryName(*path) != "root/Saves") std::abort();
  return 0;
}
