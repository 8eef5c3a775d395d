// The cross-promotion catalogue comes from the network and from a cache file anyone can edit: the
// reader must take any text, and whatever list it gives must be what the filter can work on.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "online/services/SupabaseCrossPromo.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto games = game::SupabaseCrossPromo::ParseGames(text, &error);
  if (games && !error.empty()) std::abort();  // a list is never given with an error
  if (games) {
    for (const game::CrossPromoGame& g : *games) {
      (void)game::SupabaseCrossPromo::SameId(g.id, g.ios_id);
      (void)game::SupabaseCrossPromo::StableHash(g.thumbnail_url);
    }
  }
  (void)game::SupabaseCrossPromo::EscapeJson(text);
  return 0;
}
