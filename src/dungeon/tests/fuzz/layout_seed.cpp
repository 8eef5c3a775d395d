// Layout seeds come from level definitions and stored floors: the reader must take any text and
// either refuse it or give a layout whose own seed reads back to the same layout and text.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "dungeon/GeneratedLevel.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<game::GeneratedLevel> level = game::GeneratedLevel::FromSeed(text, error);
  if (!level) {
    if (error.empty()) std::abort();  // a refusal always names its reason
    return 0;
  }
  // Everything the reader accepts fits the writer's fields.
  const std::optional<std::string> seed = level->GetSeed(&error);
  if (!seed) std::abort();
  const std::optional<game::GeneratedLevel> back = game::GeneratedLevel::FromSeed(*seed, error);
  if (!back || back->GetRows() != level->GetRows() || back->GetColumns() != level->GetColumns()) std::abort();
  for (std::size_t i = 0; i < level->GetTiles().size(); ++i) {
    const game::CustomTile& a = level->GetTiles()[i];
    const game::CustomTile& b = back->GetTiles()[i];
    if (a.IsEmpty() != b.IsEmpty() || (!a.IsEmpty() && !(a == b))) std::abort();
  }
  if (back->GetSeed() != seed) std::abort();
  return 0;
}
